/*
 * Pairs a readable label with the SQL text of each catalog query, taking the text from the query
 * builders of the model. Nothing here connects or executes: the caller receives a finished list
 * and runs it in sequence. The server's capability set has to be known before the call, because
 * some builders shape their SQL by it.
 */
#pragma once
// The catalog statements of a PostgreSQL load, in the order the probe runs them: the benchmarks
// run them bare beside the loader to show what the server alone costs.

#include "model/postgres/pg_extension_catalog.h"
#include "model/postgres/pg_policy_catalog.h"
#include "model/postgres/pg_relation_catalog.h"
#include "model/postgres/pg_role_catalog.h"
#include "model/postgres/pg_routine_catalog.h"
#include "model/postgres/pg_rule_catalog.h"
#include "model/postgres/pg_structure_catalog.h"
#include "model/postgres/pg_table_catalog.h"
#include "model/postgres/pg_trigger_catalog.h"
#include "model/postgres/pg_type_catalog.h"
#include "model/postgres/pg_view_catalog.h"
#include "model/postgres/pg_catalog_reader.h"

#include <string>
#include <utility>
#include <vector>

namespace orv::bench {

// Caps goes to the column, index, routine, user type and policy queries; the other texts are the
// same for every server. The list holds the capability query too, but its answer cannot shape this
// list, whose texts are already built by then.
inline std::vector<std::pair<std::string, std::string>> CatalogStatements(TPostgreSQLCapabilitySet Caps) {
  namespace pg = PostgreSQL;
  // A vector keeps the entries in the order written here, which a map sorted by label would lose.
  return {
      {"identity", pg::TableCatalog::ServerIdentityQuery()},
      {"capabilities", pg::TableCatalog::CapabilityQuery()},
      {"schemas", pg::TableCatalog::SchemaCatalogQuery()},
      {"relations", pg::Catalog::RelationCatalogQuery()},
      {"columns", pg::TableCatalog::ColumnCatalogQuery(Caps)},
      {"views", pg::ViewCatalog::ViewCatalogQuery()},
      {"view dependencies", pg::ViewCatalog::ViewDependencyQuery()},
      {"constraints", pg::StructureCatalog::ConstraintCatalogQuery()},
      {"indexes", pg::StructureCatalog::IndexCatalogQuery(Caps)},
      {"sequences", pg::StructureCatalog::SequenceCatalogQuery()},
      {"routines", pg::RoutineCatalog::RoutineCatalogQuery(Caps)},
      {"rules", pg::RuleCatalog::RuleCatalogQuery()},
      {"event triggers", pg::EventTriggerCatalog::EventTriggerCatalogQuery()},
      {"triggers", pg::TriggerCatalog::TriggerCatalogQuery()},
      {"user types", pg::TypeCatalog::UserTypeCatalogQuery(Caps)},
      {"extensions", pg::ExtensionCatalog::ExtensionCatalogQuery()},
      {"policies", pg::PolicyCatalog::PolicyCatalogQuery(Caps)},
      {"roles", pg::RoleCatalog::RoleCatalogQuery()},
      {"grants", pg::GrantCatalog::GrantCatalogQuery()},
  };
}

} // namespace orv::bench
