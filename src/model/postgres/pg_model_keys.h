#pragma once
// The keys and indexes of a PostgreSQL table: constraints, foreign keys and indexes with the
// server's own definition texts and flags.

#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"

#include <cstdint>
#include <string>

namespace orv {

class TPostgreSQLModelConstraint : public TConstraint {
  ORV_CLASS(TPostgreSQLModelConstraint, TConstraint)
public:
  TPostgreSQLModelConstraint() = default;

  std::string Definition;
  bool Deferrable = false;
  bool InitiallyDeferred = false;
  bool Validated = false;
  bool NoInherit = false;
};

class TPostgreSQLModelForeignKey : public TForeignKey {
  ORV_CLASS(TPostgreSQLModelForeignKey, TForeignKey)
public:
  TPostgreSQLModelForeignKey() = default;

  std::string Definition;
  bool Deferrable = false;
  bool InitiallyDeferred = false;
  bool Validated = false;
  std::string MatchKind;
};

class TPostgreSQLModelIndex : public TIndex {
  ORV_CLASS(TPostgreSQLModelIndex, TIndex)
public:
  /// Key columns are TConstraintCol items, shown in double quotes.
  TPostgreSQLModelIndex();

  std::string AccessMethod;
  std::string Definition;
  std::string Predicate;
  std::string IncludedColumns;
  std::string TablespaceName;
  bool NullsNotDistinct = false;
  bool IsValid = false;
  bool ConstraintBacked = false;
  bool Partitioned = false;
  bool Partition = false;
  std::string ParentIndexSchema;
  std::string ParentIndexName;
  /// The order the server made the index in (its catalog oid) when it was loaded live, else 0.
  /// Not compared: it only orders the indexes a script makes, because the names the server
  /// gives a partitioned table's partition indexes follow the order their parents were made in.
  /// Snapshots keep it, so a snapshot source names them as the live source does.
  uint64_t CreationOrder = 0;

  bool IsPartial() const override { return !Predicate.empty(); }
  /// A materialized view, too, becomes the index's owner: a snapshot of a view's indexes must
  /// point back to the view.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
};

} // namespace orv
