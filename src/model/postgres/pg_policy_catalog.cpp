/*
 * Builds the query for row-level security policies and turns its rows into policies with a decoded
 * command. The path is PolicyCatalogQuery, then PolicyRowFromResult for each result row, then
 * PolicyFromRow. The query and the reader share kColumns, so both follow a change to it.
 */
#include "model/postgres/pg_policy_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

#include <stdexcept>

namespace orv {

// The switch covers the whole enum; the last return serves a value cast from outside it.
std::string TPostgreSQLPolicy::CommandName() const {
  switch (Command) {
  case TPostgreSQLPolicyCommand::pgpcAll: return "ALL";
  case TPostgreSQLPolicyCommand::pgpcSelect: return "SELECT";
  case TPostgreSQLPolicyCommand::pgpcInsert: return "INSERT";
  case TPostgreSQLPolicyCommand::pgpcUpdate: return "UPDATE";
  case TPostgreSQLPolicyCommand::pgpcDelete: return "DELETE";
  }
  return "ALL";
}

namespace PostgreSQL::PolicyCatalog {

using R = TPostgreSQLPolicyRow;
// Each entry joins a result name, its SQL expression and the member it fills. PostgreSQL stores
// PUBLIC as role oid 0, which matches no row of pg_roles, so the aggregate is null and coalesce
// gives 'PUBLIC'. A missing expression becomes an empty string in the same way.
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "pol.oid", &R::Oid},
    {"relation_oid", "pol.polrelid", &R::RelationOid},
    {"schema_name", "n.nspname", &R::SchemaName},
    {"relation_name", "c.relname", &R::RelationName},
    {"policy_name", "pol.polname", &R::Name},
    {"polcmd", "pol.polcmd", &R::CommandCode},
    // Before restrictive policies existed every policy was permissive.
    {"permissive", "pol.polpermissive", &R::Permissive,
     TPostgreSQLCapability::pgcRestrictivePolicies, "true"},
    {"roles",
     "coalesce((select pg_catalog.string_agg(pg_catalog.quote_ident(r.rolname), ', ' "
     "order by r.rolname) from pg_catalog.pg_roles r where r.oid = any(pol.polroles)), "
     "'PUBLIC')",
     &R::Roles},
    {"using_expression", "coalesce(pg_catalog.pg_get_expr(pol.polqual, pol.polrelid, true), '')",
     &R::UsingExpression},
    {"check_expression",
     "coalesce(pg_catalog.pg_get_expr(pol.polwithcheck, pol.polrelid, true), '')",
     &R::CheckExpression},
};

// The "order by" follows the schema clauses directly, so their text has to end with a space. Kinds
// 'r' and 'p' are ordinary and partitioned tables.
std::string PolicyCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  return "select " + Columns::SelectList(kColumns, Capabilities) +
         " from pg_catalog.pg_policy pol "
         "join pg_catalog.pg_class c on c.oid = pol.polrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where c.relkind in ('r', 'p') and " +
         Sql::SystemSchemaClauses("n") + "order by n.nspname, c.relname, pol.polname, pol.oid";
}

TPostgreSQLPolicyRow PolicyRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

// The letters follow PostgreSQL's privilege codes: 'r' reads, 'a' appends and 'w' writes. An
// unlisted code, including the '\0' of an unfilled row, throws instead of passing as ALL.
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

// The row becomes the base part of the policy, and Command is then set from it: 'w' gives
// pgpcUpdate, which CommandName shows as "UPDATE".
TPostgreSQLPolicy PolicyFromRow(TPostgreSQLPolicyRow Row) {
  auto policy = Columns::Embedded<TPostgreSQLPolicy>(std::move(Row));
  policy.Command = PolicyCommandFromCode(policy.CommandCode);
  return policy;
}

} // namespace PostgreSQL::PolicyCatalog

} // namespace orv
