#pragma once
// The PostgreSQL catalog of rewrite rules on tables and views (not the rules that make views).

#include "model/postgres/pg_catalog_reader.h"

#include <cstdint>
#include <string>

namespace orv {

struct TPostgreSQLRuleRow {
  uint64_t Oid = 0;
  uint64_t RelationOid = 0;
  std::string SchemaName;
  std::string RelationName;
  std::string Name;
  std::string Definition;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLRule : TPostgreSQLRuleRow {
  /// schema.relation.rule, names not quoted.
  std::string DisplayIdentity() const { return SchemaName + "." + RelationName + "." + Name; }
};

namespace PostgreSQL::RuleCatalog {

std::string RuleCatalogQuery();
TPostgreSQLRuleRow RuleRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLRule RuleFromRow(TPostgreSQLRuleRow Row);

} // namespace PostgreSQL::RuleCatalog

} // namespace orv
