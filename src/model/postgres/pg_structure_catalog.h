#pragma once
// The PostgreSQL catalog of the structure that hangs on tables: constraints, indexes and
// sequences.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"

#include <cstdint>
#include <string>

namespace orv {

/// pg_constraint.contype.
enum class TPostgreSQLConstraintKind {
  pgckUnknown,
  pgckCheck,
  pgckForeignKey,
  pgckPrimaryKey,
  pgckUnique,
  pgckExclusion,
  pgckTrigger
};

/// pg_constraint.confupdtype and confdeltype; blank for constraints that are no foreign keys.
enum class TPostgreSQLReferentialAction {
  pgraUnknown,
  pgraNoAction,
  pgraRestrict,
  pgraCascade,
  pgraSetNull,
  pgraSetDefault
};

/// pg_constraint.confmatchtype.
enum class TPostgreSQLMatchKind { pgmkUnknown, pgmkFull, pgmkPartial, pgmkSimple };

struct TPostgreSQLConstraintRow {
  uint64_t Oid = 0;
  uint64_t RelationOid = 0;
  uint64_t ReferencedRelationOid = 0;
  uint64_t SupportingIndexOid = 0;
  uint64_t ParentConstraintOid = 0;
  std::string Name;
  std::string Definition;
  std::string ColumnOrdinals;
  std::string ReferencedColumnOrdinals;
  char KindCode = '\0';
  char UpdateActionCode = '\0';
  char DeleteActionCode = '\0';
  char MatchCode = '\0';
  bool IsDeferrable = false;
  bool IsInitiallyDeferred = false;
  bool IsValidated = false;
  bool IsLocal = false;
  bool NoInherit = false;
  int32_t InheritedCount = 0;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLConstraint : TPostgreSQLConstraintRow {
  TPostgreSQLConstraintKind Kind = TPostgreSQLConstraintKind::pgckUnknown;
  TPostgreSQLReferentialAction UpdateAction = TPostgreSQLReferentialAction::pgraUnknown;
  TPostgreSQLReferentialAction DeleteAction = TPostgreSQLReferentialAction::pgraUnknown;
  TPostgreSQLMatchKind MatchKind = TPostgreSQLMatchKind::pgmkUnknown;

  /// A known kind with a definition (so a not-null constraint, code n, is not one).
  bool IsSupported() const;
};

/// One index as read; AttributeExpressions and AttributeOperatorClasses separate their columns
/// by the character of code 31. AttributeOptions holds pg_index.indoption per key column (bit 0
/// descending, bit 1 nulls first); AttributeOperatorClasses the operator class of each key
/// column, empty where it is its type's default.
struct TPostgreSQLIndexRow {
  uint64_t Oid = 0;
  uint64_t RelationOid = 0;
  uint64_t ParentIndexOid = 0;
  std::string SchemaName;
  std::string Name;
  std::string OwnerName;
  std::string AccessMethod;
  std::string TablespaceName;
  std::string Definition;
  std::string Predicate;
  std::string ParentIndexSchema;
  std::string ParentIndexName;
  std::string AttributeOrdinals;
  std::string AttributeExpressions;
  std::string AttributeOptions;
  std::string AttributeOperatorClasses;
  char PersistenceCode = '\0';
  int32_t TotalAttributeCount = 0;
  int32_t KeyAttributeCount = 0;
  bool IsUnique = false;
  bool IsPrimary = false;
  bool IsExclusion = false;
  bool IsImmediate = false;
  bool IsClustered = false;
  bool IsValid = false;
  bool IsReady = false;
  bool IsLive = false;
  bool IsReplicaIdentity = false;
  bool NullsNotDistinct = false;
  bool IsPartitioned = false;
  bool IsPartition = false;
};

struct TPostgreSQLSequenceRow {
  uint64_t Oid = 0;
  uint64_t TypeOid = 0;
  uint64_t OwnedRelationOid = 0;
  std::string SchemaName;
  std::string Name;
  std::string OwnerName;
  std::string FormattedType;
  int64_t StartValue = 0;
  int64_t IncrementValue = 0;
  int64_t MinimumValue = 0;
  int64_t MaximumValue = 0;
  int64_t CacheSize = 0;
  bool Cycles = false;
  int32_t OwnedColumnOrdinal = 0;
};

namespace PostgreSQL::StructureCatalog {

/// The predicate that leaves out the server's own schemas for the namespace alias Alias.
std::string SystemSchemaExclusion(const std::string& Alias);

std::string ConstraintCatalogQuery();
TPostgreSQLConstraintRow ConstraintRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLConstraint ConstraintFromRow(TPostgreSQLConstraintRow Row);
TPostgreSQLConstraintKind ConstraintKindFromCode(char Code);
TPostgreSQLReferentialAction ReferentialActionFromCode(char Code);
TPostgreSQLMatchKind MatchKindFromCode(char Code);

std::string IndexCatalogQuery(TPostgreSQLCapabilitySet Capabilities);
TPostgreSQLIndexRow IndexRowFromResult(const TPostgreSQLResultRow& Row);

std::string SequenceCatalogQuery();
TPostgreSQLSequenceRow SequenceRowFromResult(const TPostgreSQLResultRow& Row);

} // namespace PostgreSQL::StructureCatalog

} // namespace orv
