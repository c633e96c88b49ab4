#pragma once
// The PostgreSQL catalog of row-level security policies on tables.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"

#include <cstdint>
#include <string>

namespace orv {

/// pg_policy.polcmd.
enum class TPostgreSQLPolicyCommand { pgpcAll, pgpcSelect, pgpcInsert, pgpcUpdate, pgpcDelete };

struct TPostgreSQLPolicyRow {
  uint64_t Oid = 0;
  uint64_t RelationOid = 0;
  std::string SchemaName;
  std::string RelationName;
  std::string Name;
  char CommandCode = '\0';
  bool Permissive = true;
  /// Quoted role names sorted and joined by ", ", or "PUBLIC".
  std::string Roles;
  std::string UsingExpression;
  std::string CheckExpression;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLPolicy : TPostgreSQLPolicyRow {
  TPostgreSQLPolicyCommand Command = TPostgreSQLPolicyCommand::pgpcAll;

  /// "ALL", "SELECT", "INSERT", "UPDATE" or "DELETE".
  std::string CommandName() const;
};

namespace PostgreSQL::PolicyCatalog {

std::string PolicyCatalogQuery(TPostgreSQLCapabilitySet Capabilities);
TPostgreSQLPolicyRow PolicyRowFromResult(const TPostgreSQLResultRow& Row);
/// Throws std::out_of_range for a command code other than *, r, a, w and d.
TPostgreSQLPolicy PolicyFromRow(TPostgreSQLPolicyRow Row);
TPostgreSQLPolicyCommand PolicyCommandFromCode(char Code);

} // namespace PostgreSQL::PolicyCatalog

} // namespace orv
