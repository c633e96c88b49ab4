/*
 * Builds the catalog queries for table triggers and for event triggers, and turns their result
 * rows into structs. Both halves work alike: a descriptor table supplies the select list and reads
 * the row, then the FromRow step checks the enabled code before building the final struct. They
 * share the code check and the mode names, while each namespace has its own R and kColumns.
 */
#include "model/postgres/pg_trigger_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

#include <stdexcept>

namespace orv {

// Lists the same letters as EnabledModeName. A code added in only one of the two would either be
// rejected on loading or be shown as "unknown".
static bool IsEnabledCode(char Code) {
  return Code == 'O' || Code == 'D' || Code == 'R' || Code == 'A';
}

std::string TPostgreSQLTrigger::EnabledMode() const {
  return PostgreSQL::TriggerCatalog::EnabledModeName(EnabledCode);
}

std::string TPostgreSQLEventTrigger::EnabledMode() const {
  return PostgreSQL::TriggerCatalog::EnabledModeName(EnabledCode);
}

namespace PostgreSQL::TriggerCatalog {

// The names follow session_replication_role: an origin trigger fires in the origin and local
// modes, a replica trigger only in replica mode, an always trigger in every mode.
std::string EnabledModeName(char Code) {
  switch (Code) {
  case 'O': return "origin";
  case 'D': return "disabled";
  case 'R': return "replica";
  case 'A': return "always";
  // FromRow rejects such codes, so this is reached only for a code that did not pass through it.
  default: return "unknown";
  }
}

using R = TPostgreSQLTriggerRow;
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "t.oid", &R::Oid},
    {"relation_oid", "t.tgrelid", &R::RelationOid},
    {"schema_name", "n.nspname", &R::SchemaName},
    {"trigger_name", "t.tgname", &R::Name},
    {"relation_name", "c.relname", &R::RelationName},
    {"tgenabled", "t.tgenabled", &R::EnabledCode},
    {"definition", "pg_catalog.pg_get_triggerdef(t.oid, true)", &R::Definition},
};

// The tgisinternal test drops triggers the server creates itself, such as those that enforce
// foreign keys. Tables, partitioned tables and views are covered, temporary ones are not.
std::string TriggerCatalogQuery() {
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_trigger t "
         "join pg_catalog.pg_class c on c.oid = t.tgrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where not t.tgisinternal and c.relkind in ('r', 'p', 'v') "
         "and c.relpersistence <> 't' and " +
         Sql::SystemSchemaClauses("n") + "and " +
         Sql::NotExtensionMember("pg_trigger", "t.oid", "'e'") +
         "order by n.nspname, c.relname, t.tgname, t.oid";
}

TPostgreSQLTriggerRow TriggerRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

TPostgreSQLTrigger TriggerFromRow(TPostgreSQLTriggerRow Row) {
  // An unfamiliar code throws here, unlike the column codes, which decode to an unknown kind. One
  // such row therefore ends a loop over the result unless the caller catches the exception.
  if (!IsEnabledCode(Row.EnabledCode))
    throw std::out_of_range("Unsupported PostgreSQL trigger enabled code: " +
                            CodeText(Row.EnabledCode));
  return Columns::Embedded<TPostgreSQLTrigger>(std::move(Row));
}

} // namespace PostgreSQL::TriggerCatalog

namespace PostgreSQL::EventTriggerCatalog {

using R = TPostgreSQLEventTriggerRow;
// An event trigger without a tag filter has null evttags, which becomes '[]', so TagsJSON is a
// JSON array either way. A filter on two tags reads ["CREATE TABLE","DROP TABLE"]. Schema and name
// are enough to identify the function, since event trigger functions take no arguments.
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "e.oid", &R::Oid},
    {"trigger_name", "e.evtname", &R::Name},
    {"event_name", "e.evtevent", &R::EventName},
    {"evtenabled", "e.evtenabled", &R::EnabledCode},
    {"owner_name", "o.rolname", &R::OwnerName},
    {"function_schema", "fn_ns.nspname", &R::FunctionSchema},
    {"function_name", "fn.proname", &R::FunctionName},
    {"tags_json", "coalesce(pg_catalog.array_to_json(e.evttags)::pg_catalog.text, '[]')",
     &R::TagsJSON},
};

std::string EventTriggerCatalogQuery() {
  // Event triggers belong to the database, not to a schema: no schema filter.
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_event_trigger e "
         "join pg_catalog.pg_roles o on o.oid = e.evtowner "
         "join pg_catalog.pg_proc fn on fn.oid = e.evtfoid "
         "join pg_catalog.pg_namespace fn_ns on fn_ns.oid = fn.pronamespace "
         "where " +
         Sql::NotExtensionMember("pg_event_trigger", "e.oid", "'e', 'i'") +
         "order by e.evtname, e.oid";
}

TPostgreSQLEventTriggerRow EventTriggerRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

TPostgreSQLEventTrigger EventTriggerFromRow(TPostgreSQLEventTriggerRow Row) {
  if (!IsEnabledCode(Row.EnabledCode))
    throw std::out_of_range("Unsupported PostgreSQL event-trigger enabled code: " +
                            CodeText(Row.EnabledCode));
  return Columns::Embedded<TPostgreSQLEventTrigger>(std::move(Row));
}

} // namespace PostgreSQL::EventTriggerCatalog

} // namespace orv
