#pragma once
// The PostgreSQL relation catalog: every relation (tables, views, sequences, indexes, ...) with
// its owner, persistence, row security and partitioning, as query, raw row and decoded record.

#include "model/postgres/pg_catalog_reader.h"

#include <cstdint>
#include <string>

namespace orv {

/// pg_class.relkind; the codes are case-sensitive.
enum class TPostgreSQLRelationKind {
  pgrkUnknown,
  pgrkTable,
  pgrkIndex,
  pgrkSequence,
  pgrkToastTable,
  pgrkView,
  pgrkMaterializedView,
  pgrkCompositeType,
  pgrkForeignTable,
  pgrkPartitionedTable,
  pgrkPartitionedIndex
};

/// pg_class.relpersistence.
enum class TPostgreSQLPersistence { pgpUnknown, pgpPermanent, pgpUnlogged, pgpTemporary };

struct TPostgreSQLRelationRow {
  uint64_t Oid = 0;
  std::string SchemaName;
  std::string Name;
  std::string OwnerName;
  char RelKind = '\0';
  char RelPersistence = '\0';
  bool IsPartition = false;
  bool RowSecurity = false;
  bool ForceRowSecurity = false;
  std::string PartitionStrategy;
  std::string PartitionKeyDefinition;
  uint64_t PartitionParentOid = 0;
  std::string PartitionParentSchema;
  std::string PartitionParentName;
  std::string PartitionBound;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLCatalogObject : TPostgreSQLRelationRow {
  TPostgreSQLRelationKind Kind = TPostgreSQLRelationKind::pgrkUnknown;
  TPostgreSQLPersistence Persistence = TPostgreSQLPersistence::pgpUnknown;

  /// Everything but toast tables.
  bool IsUserVisible() const;
  /// Not unknown, toast or foreign, and not temporary.
  bool IsSupported() const;
  /// "schema"."name"; throws EPostgreSQLIdentifier for an empty name.
  std::string QualifiedSQLName() const;
};

namespace PostgreSQL::Catalog {

std::string RelationCatalogQuery();
TPostgreSQLRelationRow RelationRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLCatalogObject CatalogObjectFromRow(TPostgreSQLRelationRow Row);
/// Unknown for any code outside the kind table.
TPostgreSQLRelationKind RelationKindFromCode(char Code);
TPostgreSQLPersistence PersistenceFromCode(char Code);
/// "table", "partitioned-index", ...; throws std::out_of_range for an ordinal outside the enum.
std::string RelationKindName(TPostgreSQLRelationKind Kind);

} // namespace PostgreSQL::Catalog

} // namespace orv
