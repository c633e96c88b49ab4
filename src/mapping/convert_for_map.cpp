/*
 * Maps the names of one definition through a TMapParser that lives for this call alone, so nothing
 * carries over.
 */
#include "mapping/convert_for_map.h"

#include "mapping/map_parser.h"

namespace orv {

std::string ConvertForMap(const std::string& Script, TProcessStyle CvtFrom, bool IgnoreOwners,
                          const TMapName* MapNames, const TStringList* SchemaList) {
  TMapParser parser;
  return parser.ConvertForMap(Script, CvtFrom, IgnoreOwners, MapNames, SchemaList);
}

} // namespace orv
