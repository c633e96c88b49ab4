#include "compare/mapping_standins.h"

namespace orv {

std::string ConvertForMapStandIn(const std::string& Value) { return Value; }
std::string RemoveWithEncryptionStandIn(const std::string& Value, int) { return Value; }

} // namespace orv
