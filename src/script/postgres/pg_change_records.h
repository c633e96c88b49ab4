#pragma once
// The change records of the clean PostgreSQL preview: what a collector accepted from one
// selected comparison result, before any statement is written. Records borrow model objects;
// the lists of the preview own the records.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

class TBaseObject;
class TPostgreSQLModelColumn;
class TPostgreSQLModelConstraint;
class TPostgreSQLModelForeignKey;
class TPostgreSQLModelIndex;
class TPostgreSQLModelSequence;
class TPostgreSQLModelTable;
class TPostgreSQLModelType;
class TPostgreSQLModelView;

/// A selected change that the clean PostgreSQL preview refuses; the message names the object.
class EPostgreSQLScriptManagerAdapter : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

template <class T> using TChangeList = std::vector<std::unique_ptr<T>>;

struct TPostgreSQLSequenceAlteration {
  const TPostgreSQLModelSequence* SourceSequence = nullptr;
  const TPostgreSQLModelSequence* TargetSequence = nullptr;
  bool SettingsChanged = false;
  bool OwnershipChanged = false;
  bool RoleOwnerChanged = false;
};

struct TPostgreSQLMaterializedRefresh {
  const TPostgreSQLModelView* View = nullptr;
};

struct TPostgreSQLOwnerChange {
  const TBaseObject* SourceObject = nullptr;
};

struct TPostgreSQLObjectRename {
  const TBaseObject* SourceObject = nullptr;
  const TBaseObject* TargetObject = nullptr;
};

struct TPostgreSQLViewReplacement {
  const TPostgreSQLModelView* View = nullptr;
  const TPostgreSQLModelView* TargetView = nullptr;
  bool RequiresRebuild = false;
};

struct TPostgreSQLViewOptionChange {
  const TPostgreSQLModelView* SourceView = nullptr;
  const TPostgreSQLModelView* TargetView = nullptr;
};

struct TPostgreSQLRoutineReplacement {
  const TBaseObject* Routine = nullptr;
  const TBaseObject* TargetRoutine = nullptr;
  bool SignatureChanged = false;
  /// The source declares fewer parameter defaults than the target: CREATE OR REPLACE cannot
  /// remove a default, so the routine is dropped and created again like a changed signature.
  bool DefaultsRemoved = false;
  /// Dropped and created again rather than replaced.
  bool Recreated() const { return SignatureChanged || DefaultsRemoved; }
};

struct TPostgreSQLEnumAddition {
  const TPostgreSQLModelType* TypeItem = nullptr;
  std::string Value;
  std::string BeforeValue;
  bool HasBeforeValue = false;
  int32_t SequenceOrder = 0;
};

struct TPostgreSQLDomainAlteration {
  const TPostgreSQLModelType* SourceType = nullptr;
  bool DefaultChanged = false;
  bool NullabilityChanged = false;
};

enum class TPostgreSQLDomainConstraintChangeKind { pgdccDrop, pgdccAdd, pgdccValidate };

struct TPostgreSQLDomainConstraintChange {
  const TPostgreSQLModelType* TypeItem = nullptr;
  std::string Name;
  std::string Definition;
  TPostgreSQLDomainConstraintChangeKind Kind = TPostgreSQLDomainConstraintChangeKind::pgdccDrop;
};

enum class TPostgreSQLCompositeChangeKind { pgccDrop, pgccRename, pgccAlter, pgccAdd };

struct TPostgreSQLCompositeChange {
  const TPostgreSQLModelType* TypeItem = nullptr;
  std::string Name;
  std::string NewName;
  std::string Definition;
  TPostgreSQLCompositeChangeKind Kind = TPostgreSQLCompositeChangeKind::pgccDrop;
  int32_t SequenceOrder = 0;
};

struct TPostgreSQLConstraintRemoval {
  const TPostgreSQLModelTable* Table = nullptr;
  std::string ConstraintName;
  /// Lower first: 0 foreign keys, 1 checks, 2 key constraints.
  int32_t DependencyOrder = 0;
  /// The constraint goes before any table is dropped.
  bool BeforeTableDrops = false;
};

// Table changes; Table is the source table (as it should be) unless said otherwise.

struct TPostgreSQLColumnAddition {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelColumn* Column = nullptr;
};

struct TPostgreSQLColumnAlteration {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelColumn* SourceColumn = nullptr;
  const TPostgreSQLModelColumn* TargetColumn = nullptr;
  bool TypeChanged = false;
};

struct TPostgreSQLColumnRename {
  const TPostgreSQLModelTable* Table = nullptr;
  std::string OldName;
  std::string NewName;
  int32_t Position = 0;
};

struct TPostgreSQLColumnRemoval {
  const TPostgreSQLModelTable* Table = nullptr;
  std::string ColumnName;
};

struct TPostgreSQLKeyConstraintAddition {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelConstraint* Constraint = nullptr;
};

struct TPostgreSQLCheckAddition {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelConstraint* Constraint = nullptr;
};

struct TPostgreSQLCheckReplacement {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelConstraint* SourceConstraint = nullptr;
  const TPostgreSQLModelConstraint* TargetConstraint = nullptr;
};

struct TPostgreSQLForeignKeyAddition {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelForeignKey* ForeignKey = nullptr;
  const TPostgreSQLModelTable* ReferenceTable = nullptr;
};

struct TPostgreSQLForeignKeyReplacement {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelForeignKey* SourceForeignKey = nullptr;
  const TPostgreSQLModelForeignKey* TargetForeignKey = nullptr;
};

struct TPostgreSQLConstraintValidation {
  const TPostgreSQLModelTable* Table = nullptr;
  std::string ConstraintName;
};

struct TPostgreSQLIndexAddition {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelIndex* Index = nullptr;
};

/// Table is the target table here.
struct TPostgreSQLIndexDrop {
  const TPostgreSQLModelTable* Table = nullptr;
  const TPostgreSQLModelIndex* Index = nullptr;
};

struct TPostgreSQLRowSecurityChange {
  const TPostgreSQLModelTable* SourceTable = nullptr;
  const TPostgreSQLModelTable* TargetTable = nullptr;
};

struct TPostgreSQLPersistenceChange {
  const TPostgreSQLModelTable* SourceTable = nullptr;
  const TPostgreSQLModelTable* TargetTable = nullptr;
};

} // namespace orv
