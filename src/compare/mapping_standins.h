#pragma once
// Stand-ins for two services of the dialect translator that the comparison calls, until the
// translator provides them: both hand their text back unchanged.

#include <string>

namespace orv {

/// Stand-in for the translator's mapping of names in a definition: returns Value unchanged.
std::string ConvertForMapStandIn(const std::string& Value);
/// Stand-in for removing a routine's encryption clause: returns Value unchanged.
std::string RemoveWithEncryptionStandIn(const std::string& Value, int Kind);
/// Stand-in for mapping the schema names inside a PostgreSQL definition through the map list:
/// returns Value unchanged.
std::string MapDefinitionSchemasStandIn(const std::string& Value);
/// Stand-in for mapping a PostgreSQL schema or qualified name: returns Value unchanged.
std::string MapQualifiedNameStandIn(const std::string& Value);

} // namespace orv
