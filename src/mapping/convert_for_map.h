#pragma once
// ConvertForMap as a free function: the owner and object names of one definition mapped through
// a name map and the ignore rules, for callers that keep no translator of their own.

#include "core/core_types.h"

#include <string>

namespace orv {

class TMapName;
class TStringList;

/// Script with its owner names mapped through MapNames (nil or empty: none mapped) and, with
/// IgnoreOwners, the owners before the body dropped (those in SchemaList only, when given).
/// Text that is no definition comes back element by element as it was.
std::string ConvertForMap(const std::string& Script, TProcessStyle CvtFrom, bool IgnoreOwners,
                          const TMapName* MapNames, const TStringList* SchemaList);

} // namespace orv
