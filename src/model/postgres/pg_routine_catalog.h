#pragma once
// The PostgreSQL catalog of functions, procedures and plain aggregates with their full
// definition texts.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"

#include <cstdint>
#include <string>

namespace orv {

/// pg_proc.prokind of the routines that are read.
enum class TPostgreSQLRoutineKind { pgrkFunction, pgrkProcedure, pgrkAggregate };

struct TPostgreSQLRoutineRow {
  uint64_t Oid = 0;
  std::string SchemaName;
  std::string Name;
  std::string OwnerName;
  char KindCode = '\0';
  std::string IdentityArguments;
  std::string ResultType;
  std::string LanguageName;
  std::string Definition;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLRoutine : TPostgreSQLRoutineRow {
  TPostgreSQLRoutineKind Kind = TPostgreSQLRoutineKind::pgrkFunction;

  /// schema.name(arguments), names not quoted.
  std::string DisplayIdentity() const;
  bool IsAggregate() const { return Kind == TPostgreSQLRoutineKind::pgrkAggregate; }
  bool IsProcedure() const { return Kind == TPostgreSQLRoutineKind::pgrkProcedure; }
};

namespace PostgreSQL::RoutineCatalog {

std::string RoutineCatalogQuery(TPostgreSQLCapabilitySet Capabilities);
TPostgreSQLRoutineRow RoutineRowFromResult(const TPostgreSQLResultRow& Row);
/// Throws std::out_of_range for a kind code other than f, p and a.
TPostgreSQLRoutine RoutineFromRow(TPostgreSQLRoutineRow Row);
TPostgreSQLRoutineKind RoutineKindFromCode(char Code);

} // namespace PostgreSQL::RoutineCatalog

} // namespace orv
