/*
 * Lists the installed extensions by building a query from a column table and reading each result
 * row back through that same table.
 */
#include "model/postgres/pg_extension_catalog.h"

#include "model/postgres/pg_catalog_columns.h"

namespace orv::PostgreSQL::ExtensionCatalog {

using R = TPostgreSQLExtensionRow;
// Each entry ties a result name to its SQL expression and the field it fills, so select list and
// reader cannot drift apart. The aliases e, o and n are defined in the query's from clause.
// obj_description gives NULL for an extension without a comment, hence the coalesce.
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "e.oid", &R::Oid},
    {"extension_name", "e.extname", &R::Name},
    {"owner_name", "o.rolname", &R::OwnerName},
    {"schema_name", "n.nspname", &R::SchemaName},
    {"extversion", "e.extversion", &R::Version},
    {"extrelocatable", "e.extrelocatable", &R::Relocatable},
    {"description", "coalesce(pg_catalog.obj_description(e.oid, 'pg_extension'), '')",
     &R::Description},
};

std::string ExtensionCatalogQuery() {
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_extension e "
         "join pg_catalog.pg_roles o on o.oid = e.extowner "
         "join pg_catalog.pg_namespace n on n.oid = e.extnamespace "
         "where e.extname <> 'plpgsql' "
         "order by e.extname, e.oid";
}

TPostgreSQLExtensionRow ExtensionRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

TPostgreSQLExtension ExtensionFromRow(TPostgreSQLExtensionRow Row) {
  return Row;
}

} // namespace orv::PostgreSQL::ExtensionCatalog
