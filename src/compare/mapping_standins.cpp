#include "compare/mapping_standins.h"

namespace orv {

std::string ConvertForMapStandIn(const std::string& Value) { return Value; }
std::string RemoveWithEncryptionStandIn(const std::string& Value, int) { return Value; }
std::string MapDefinitionSchemasStandIn(const std::string& Value) { return Value; }
std::string MapQualifiedNameStandIn(const std::string& Value) { return Value; }

} // namespace orv
