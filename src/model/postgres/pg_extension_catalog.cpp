#include "model/postgres/pg_extension_catalog.h"

namespace orv::PostgreSQL::ExtensionCatalog {

std::string ExtensionCatalogQuery() {
  return "select e.oid, e.extname as extension_name, o.rolname as owner_name, "
         "n.nspname as schema_name, e.extversion, e.extrelocatable, "
         "coalesce(pg_catalog.obj_description(e.oid, 'pg_extension'), '') as description "
         "from pg_catalog.pg_extension e "
         "join pg_catalog.pg_roles o on o.oid = e.extowner "
         "join pg_catalog.pg_namespace n on n.oid = e.extnamespace "
         "where e.extname <> 'plpgsql' "
         "order by e.extname, e.oid";
}

TPostgreSQLExtensionRow ExtensionRowFromResult(const TPostgreSQLResultRow& Row) {
  return {Row.Oid("oid"),          Row.Text("extension_name"), Row.Text("owner_name"),
          Row.Text("schema_name"), Row.Text("extversion"),     Row.Bool("extrelocatable"),
          Row.Text("description")};
}

TPostgreSQLExtension ExtensionFromRow(const TPostgreSQLExtensionRow& Row) {
  return {Row.Oid,     Row.Name,        Row.OwnerName,  Row.SchemaName,
          Row.Version, Row.Relocatable, Row.Description};
}

} // namespace orv::PostgreSQL::ExtensionCatalog
