#pragma once
// Stand-ins for two services of the dialect translator that the comparison calls, until the
// translator provides them: both hand their text back unchanged.

#include <string>

namespace orv {

/// Stand-in for the translator's mapping of names in a definition: returns Value unchanged.
std::string ConvertForMapStandIn(const std::string& Value);
/// Stand-in for removing a routine's encryption clause: returns Value unchanged.
std::string RemoveWithEncryptionStandIn(const std::string& Value, int Kind);

} // namespace orv
