/*
 * Turns a connection kind into its dialect style and tells which styles count as SQL Server.
 */
#include "core/core_types.h"

namespace orv {

TProcessStyle LoadTypeToProcessStyle(TLoadType LoadType) {
  switch (LoadType) {
  case TLoadType::ltSQLServer:
    return TProcessStyle::psSQLServer;
  case TLoadType::ltOracle:
    return TProcessStyle::psOracle;
  case TLoadType::ltMySQL:
    return TProcessStyle::psMySQL;
  case TLoadType::ltPostgres:
    return TProcessStyle::psPG;
  }
  // Reached only by a value cast from outside the enumeration, such as an unknown ordinal.
  return TProcessStyle::psSQLServer;
}

bool IsSQLServerStyle(TProcessStyle Style) {
  return Style == TProcessStyle::psDefault || Style == TProcessStyle::psSQLServer ||
         Style == TProcessStyle::psSQLServer25;
}

} // namespace orv
