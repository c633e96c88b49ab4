#include "model/postgres/pg_catalog_sql.h"

#include <stdexcept>

namespace orv::PostgreSQL::Sql {

static void CheckAlias(const std::string& Alias) {
  bool ok = !Alias.empty() && !(Alias[0] >= '0' && Alias[0] <= '9');
  for (char c : Alias)
    ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok)
    throw std::invalid_argument("not a SQL alias: \"" + Alias + "\"");
}

std::string SystemSchemaClauses(const std::string& Alias) {
  CheckAlias(Alias);
  // starts_with, not LIKE: in 'pg_temp_%' the underscores would match any character and hide
  // user schemas such as "pgxtempy".
  return Alias + ".nspname not in ('pg_catalog', 'information_schema', 'pg_toast') " + "and " +
         "not pg_catalog.starts_with(" + Alias + ".nspname, 'pg_temp_') " + "and " +
         "not pg_catalog.starts_with(" + Alias + ".nspname, 'pg_toast_temp_') ";
}

std::string NotExtensionMember(const std::string& Catalog, const std::string& OidExpr,
                               const std::string& DepTypes) {
  // Only a dependency of the whole object (objsubid 0) makes it a member: a partitioned table's
  // key columns depend internally on the table itself, which leaves the table a user's own.
  return "not exists (select 1 from pg_catalog.pg_depend dep where dep.classid = "
         "'pg_catalog." +
         Catalog + "'::pg_catalog.regclass and dep.objid = " + OidExpr +
         " and dep.objsubid = 0 and dep.deptype in (" + DepTypes + ")) ";
}

std::string QuotedName(const std::string& SchemaExpr, const std::string& NameExpr) {
  return "pg_catalog.quote_ident(" + SchemaExpr + ") || '.' || pg_catalog.quote_ident(" +
         NameExpr + ")";
}

std::string FunctionNameByOid(const std::string& OidExpr) {
  return "(select " + QuotedName("fn_ns.nspname", "fn.proname") +
         " from pg_catalog.pg_proc fn join pg_catalog.pg_namespace fn_ns on fn_ns.oid = "
         "fn.pronamespace where fn.oid = " +
         OidExpr + ")";
}

} // namespace orv::PostgreSQL::Sql
