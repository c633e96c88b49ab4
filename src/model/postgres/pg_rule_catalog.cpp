#include "model/postgres/pg_rule_catalog.h"

#include "model/postgres/pg_catalog_sql.h"

namespace orv::PostgreSQL::RuleCatalog {

std::string RuleCatalogQuery() {
  return "select rw.oid, rw.ev_class as relation_oid, n.nspname as schema_name, "
         "c.relname as relation_name, rw.rulename as rule_name, "
         "pg_catalog.pg_get_ruledef(rw.oid, true) as definition "
         "from pg_catalog.pg_rewrite rw "
         "join pg_catalog.pg_class c on c.oid = rw.ev_class "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where rw.rulename <> '_RETURN' and c.relkind in ('r', 'p', 'v', 'm') and " +
         Sql::SystemSchemaClauses("n") + "and " +
         Sql::NotExtensionMember("pg_rewrite", "rw.oid", "'e', 'i'") +
         "order by n.nspname, c.relname, rw.rulename, rw.oid";
}

TPostgreSQLRuleRow RuleRowFromResult(const TPostgreSQLResultRow& Row) {
  return {Row.Oid("oid"),          Row.Oid("relation_oid"), Row.Text("schema_name"),
          Row.Text("relation_name"), Row.Text("rule_name"),  Row.Text("definition")};
}

TPostgreSQLRule RuleFromRow(const TPostgreSQLRuleRow& Row) {
  return {Row.Oid, Row.RelationOid, Row.SchemaName, Row.RelationName, Row.Name, Row.Definition};
}

} // namespace orv::PostgreSQL::RuleCatalog
