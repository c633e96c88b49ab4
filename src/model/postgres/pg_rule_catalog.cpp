/*
 * Reads the rewrite rules of tables, views and materialized views, with the server's own text as
 * each definition. One column table serves both the select list and the reading of rows, so a new
 * column is added there and in the row struct.
 */
#include "model/postgres/pg_rule_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

namespace orv::PostgreSQL::RuleCatalog {

using R = TPostgreSQLRuleRow;
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "rw.oid", &R::Oid},
    {"relation_oid", "rw.ev_class", &R::RelationOid},
    {"schema_name", "n.nspname", &R::SchemaName},
    {"relation_name", "c.relname", &R::RelationName},
    {"rule_name", "rw.rulename", &R::Name},
    {"definition", "pg_catalog.pg_get_ruledef(rw.oid, true)", &R::Definition},
};

std::string RuleCatalogQuery() {
  // "_RETURN" is the name PostgreSQL gives the select rule behind a view; it belongs to the view's
  // definition and would be a duplicate here.
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_rewrite rw "
         "join pg_catalog.pg_class c on c.oid = rw.ev_class "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where rw.rulename <> '_RETURN' and c.relkind in ('r', 'p', 'v', 'm') and " +
         Sql::SystemSchemaClauses("n") + "and " +
         Sql::NotExtensionMember("pg_rewrite", "rw.oid", "'e', 'i'") +
         "order by n.nspname, c.relname, rw.rulename, rw.oid";
}

TPostgreSQLRuleRow RuleRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

TPostgreSQLRule RuleFromRow(TPostgreSQLRuleRow Row) {
  // There are no codes to decode: the row is moved into the base part as it is.
  return Columns::Embedded<TPostgreSQLRule>(std::move(Row));
}

} // namespace orv::PostgreSQL::RuleCatalog
