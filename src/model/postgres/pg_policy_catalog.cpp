#include "model/postgres/pg_policy_catalog.h"

#include "model/postgres/pg_catalog_sql.h"

#include <stdexcept>

namespace orv {

std::string TPostgreSQLPolicy::CommandName() const {
  switch (FCommand) {
  case TPostgreSQLPolicyCommand::pgpcAll: return "ALL";
  case TPostgreSQLPolicyCommand::pgpcSelect: return "SELECT";
  case TPostgreSQLPolicyCommand::pgpcInsert: return "INSERT";
  case TPostgreSQLPolicyCommand::pgpcUpdate: return "UPDATE";
  case TPostgreSQLPolicyCommand::pgpcDelete: return "DELETE";
  }
  return "ALL";
}

namespace PostgreSQL::PolicyCatalog {

std::string PolicyCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  // Before restrictive policies existed every policy was permissive.
  const std::string permissive =
      Capabilities.Contains(TPostgreSQLCapability::pgcRestrictivePolicies) ? "pol.polpermissive"
                                                                           : "true";
  return "select pol.oid, pol.polrelid as relation_oid, n.nspname as schema_name, "
         "c.relname as relation_name, pol.polname as policy_name, pol.polcmd, " +
         permissive +
         " as permissive, "
         "coalesce((select pg_catalog.string_agg(pg_catalog.quote_ident(r.rolname), ', ' "
         "order by r.rolname) from pg_catalog.pg_roles r where r.oid = any(pol.polroles)), "
         "'PUBLIC') as roles, "
         "coalesce(pg_catalog.pg_get_expr(pol.polqual, pol.polrelid, true), '') "
         "as using_expression, "
         "coalesce(pg_catalog.pg_get_expr(pol.polwithcheck, pol.polrelid, true), '') "
         "as check_expression "
         "from pg_catalog.pg_policy pol "
         "join pg_catalog.pg_class c on c.oid = pol.polrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where c.relkind in ('r', 'p') and " +
         Sql::SystemSchemaClauses("n") + "order by n.nspname, c.relname, pol.polname, pol.oid";
}

TPostgreSQLPolicyRow PolicyRowFromResult(const TPostgreSQLResultRow& Row) {
  return {Row.Oid("oid"),          Row.Oid("relation_oid"),   Row.Text("schema_name"),
          Row.Text("relation_name"), Row.Text("policy_name"), Row.Code("polcmd"),
          Row.Bool("permissive"),  Row.Text("roles"),         Row.Text("using_expression"),
          Row.Text("check_expression")};
}

TPostgreSQLPolicyCommand PolicyCommandFromCode(char Code) {
  switch (Code) {
  case '*': return TPostgreSQLPolicyCommand::pgpcAll;
  case 'r': return TPostgreSQLPolicyCommand::pgpcSelect;
  case 'a': return TPostgreSQLPolicyCommand::pgpcInsert;
  case 'w': return TPostgreSQLPolicyCommand::pgpcUpdate;
  case 'd': return TPostgreSQLPolicyCommand::pgpcDelete;
  default:
    throw std::out_of_range("Unsupported PostgreSQL policy command code: " + CodeText(Code));
  }
}

TPostgreSQLPolicy PolicyFromRow(const TPostgreSQLPolicyRow& Row) {
  return {Row.Oid,        Row.RelationOid,
          Row.SchemaName, Row.RelationName,
          Row.Name,       PolicyCommandFromCode(Row.CommandCode),
          Row.Permissive, Row.Roles,
          Row.UsingExpression, Row.CheckExpression};
}

} // namespace PostgreSQL::PolicyCatalog

} // namespace orv
