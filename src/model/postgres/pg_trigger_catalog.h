#pragma once
// The PostgreSQL catalog of table triggers and of database event triggers, and the text of their
// enabled codes.

#include "model/postgres/pg_catalog_reader.h"

#include <cstdint>
#include <string>

namespace orv {

struct TPostgreSQLTriggerRow {
  uint64_t Oid = 0;
  uint64_t RelationOid = 0;
  std::string SchemaName;
  std::string Name;
  std::string RelationName;
  char EnabledCode = 'O';
  std::string Definition;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLTrigger : TPostgreSQLTriggerRow {
  /// "origin", "disabled", "replica", "always" or "unknown".
  std::string EnabledMode() const;
  bool IsEnabled() const { return EnabledCode != 'D'; }
};

struct TPostgreSQLEventTriggerRow {
  uint64_t Oid = 0;
  std::string Name;
  std::string EventName;
  char EnabledCode = 'O';
  std::string OwnerName;
  std::string FunctionSchema;
  std::string FunctionName;
  std::string TagsJSON;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLEventTrigger : TPostgreSQLEventTriggerRow {
  std::string EnabledMode() const;
};

namespace PostgreSQL::TriggerCatalog {

/// The text of an enabled code (O, D, R, A); "unknown" for any other.
std::string EnabledModeName(char Code);

std::string TriggerCatalogQuery();
TPostgreSQLTriggerRow TriggerRowFromResult(const TPostgreSQLResultRow& Row);
/// Throws std::out_of_range for an enabled code other than O, D, R and A.
TPostgreSQLTrigger TriggerFromRow(TPostgreSQLTriggerRow Row);

} // namespace PostgreSQL::TriggerCatalog

namespace PostgreSQL::EventTriggerCatalog {

std::string EventTriggerCatalogQuery();
TPostgreSQLEventTriggerRow EventTriggerRowFromResult(const TPostgreSQLResultRow& Row);
/// Throws std::out_of_range for an enabled code other than O, D, R and A.
TPostgreSQLEventTrigger EventTriggerFromRow(TPostgreSQLEventTriggerRow Row);

} // namespace PostgreSQL::EventTriggerCatalog

} // namespace orv
