/*
 * Builds the query that lists the relations of a database and turns its rows into catalog objects
 * with a decoded kind and persistence. RelationCatalogQuery and RelationRowFromResult share
 * kColumns, and CatalogObjectFromRow decodes the one-letter codes. IsUserVisible and IsSupported
 * then answer from the decoded values, so they mean nothing for an object whose codes were not
 * decoded.
 */
#include "model/postgres/pg_relation_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"
#include "model/postgres/pg_identifier.h"

#include <stdexcept>

namespace orv {

using K = TPostgreSQLRelationKind;

// Only TOAST tables are hidden, so a foreign table or an unknown kind is visible yet not
// supported.
bool TPostgreSQLCatalogObject::IsUserVisible() const { return Kind != K::pgrkToastTable; }

// An unknown kind is refused, but an unknown persistence is not: only temporary relations fail on
// that part.
bool TPostgreSQLCatalogObject::IsSupported() const {
  return Kind != K::pgrkUnknown && Kind != K::pgrkToastTable &&
         Kind != K::pgrkForeignTable && Persistence != TPostgreSQLPersistence::pgpTemporary;
}

std::string TPostgreSQLCatalogObject::QualifiedSQLName() const {
  return TPostgreSQLQualifiedName::Create(SchemaName, Name).ToSQL();
}

namespace PostgreSQL::Catalog {

using R = TPostgreSQLRelationRow;
// The partition entries come from outer joins or apply to some relations only, so each falls back
// to '' or oid 0 and gives no null. The key definition is asked for partitioned tables alone and
// the bound for partitions alone. A parent oid of 0 therefore means no partition parent.
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "c.oid", &R::Oid},
    {"schema_name", "n.nspname", &R::SchemaName},
    {"relation_name", "c.relname", &R::Name},
    {"owner_name", "o.rolname", &R::OwnerName},
    {"relkind", "c.relkind", &R::RelKind},
    {"relpersistence", "c.relpersistence", &R::RelPersistence},
    {"relispartition", "c.relispartition", &R::IsPartition},
    {"relrowsecurity", "c.relrowsecurity", &R::RowSecurity},
    {"relforcerowsecurity", "c.relforcerowsecurity", &R::ForceRowSecurity},
    {"partition_strategy", "coalesce(pt.partstrat::pg_catalog.text, '')", &R::PartitionStrategy},
    {"partition_key_definition",
     "case when c.relkind = 'p' then coalesce(pg_catalog.pg_get_partkeydef(c.oid), '') else '' end",
     &R::PartitionKeyDefinition},
    {"partition_parent_oid", "coalesce(pc.oid, 0::pg_catalog.oid)", &R::PartitionParentOid},
    {"partition_parent_schema", "coalesce(pn.nspname::pg_catalog.text, '')",
     &R::PartitionParentSchema},
    {"partition_parent_name", "coalesce(pc.relname::pg_catalog.text, '')",
     &R::PartitionParentName},
    {"partition_bound",
     "case when c.relispartition then "
     "coalesce(pg_catalog.pg_get_expr(c.relpartbound, c.oid, true), '') else '' end",
     &R::PartitionBound},
};

// The pg_inherits join is limited to partitions. A table using plain inheritance may have several
// parents and would otherwise come back once for each; a partition has one. The other outer joins
// keep relations that are not partitioned or have no parent. The oid at the end of the ordering
// settles any tie.
std::string RelationCatalogQuery() {
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_class c "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "join pg_catalog.pg_roles o on o.oid = c.relowner "
         "left join pg_catalog.pg_partitioned_table pt on pt.partrelid = c.oid "
         "left join pg_catalog.pg_inherits inh on inh.inhrelid = c.oid and c.relispartition "
         "left join pg_catalog.pg_class pc on pc.oid = inh.inhparent "
         "left join pg_catalog.pg_namespace pn on pn.oid = pc.relnamespace "
         "where " +
         Sql::SystemSchemaClauses("n") +
         "and c.relkind <> 'f' and c.relpersistence <> 't' "
         "order by n.nspname, c.relname, c.oid";
}

TPostgreSQLRelationRow RelationRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

// Both codes are read from the new object, since the row has been moved into it. RelKind 'm' with
// RelPersistence 'p' gives a permanent materialized view.
TPostgreSQLCatalogObject CatalogObjectFromRow(TPostgreSQLRelationRow Row) {
  auto object = Columns::Embedded<TPostgreSQLCatalogObject>(std::move(Row));
  object.Kind = RelationKindFromCode(object.RelKind);
  object.Persistence = PersistenceFromCode(object.RelPersistence);
  return object;
}

// Case matters: 'i' is an index and 'I' a partitioned one, and a sequence is a capital 'S'. Unlike
// policy commands, an unlisted code does not throw; it becomes pgrkUnknown, which IsSupported
// refuses.
TPostgreSQLRelationKind RelationKindFromCode(char Code) {
  switch (Code) {
  case 'r': return K::pgrkTable;
  case 'i': return K::pgrkIndex;
  case 'S': return K::pgrkSequence;
  case 't': return K::pgrkToastTable;
  case 'v': return K::pgrkView;
  case 'm': return K::pgrkMaterializedView;
  case 'c': return K::pgrkCompositeType;
  case 'f': return K::pgrkForeignTable;
  case 'p': return K::pgrkPartitionedTable;
  case 'I': return K::pgrkPartitionedIndex;
  default: return K::pgrkUnknown;
  }
}

// These letters have their own meaning: 'p' is permanent here but a partitioned table as a kind,
// and 't' is temporary here but a TOAST table there.
TPostgreSQLPersistence PersistenceFromCode(char Code) {
  switch (Code) {
  case 'p': return TPostgreSQLPersistence::pgpPermanent;
  case 'u': return TPostgreSQLPersistence::pgpUnlogged;
  case 't': return TPostgreSQLPersistence::pgpTemporary;
  default: return TPostgreSQLPersistence::pgpUnknown;
  }
}

// pgrkUnknown has a name of its own. The throw is reached only by a value outside the enum, and a
// new kind needs a case here to avoid it.
std::string RelationKindName(TPostgreSQLRelationKind Kind) {
  switch (Kind) {
  case K::pgrkUnknown: return "unknown";
  case K::pgrkTable: return "table";
  case K::pgrkIndex: return "index";
  case K::pgrkSequence: return "sequence";
  case K::pgrkToastTable: return "toast-table";
  case K::pgrkView: return "view";
  case K::pgrkMaterializedView: return "materialized-view";
  case K::pgrkCompositeType: return "composite-type";
  case K::pgrkForeignTable: return "foreign-table";
  case K::pgrkPartitionedTable: return "partitioned-table";
  case K::pgrkPartitionedIndex: return "partitioned-index";
  }
  throw std::out_of_range("Unknown PostgreSQL relation kind");
}

} // namespace PostgreSQL::Catalog

} // namespace orv
