#pragma once
// TOracleVersion: the version classes of Oracle servers, in release order, as the loader
// chooses its catalog queries and schema class by them.

#include "core/enum_info.h"

#include <string_view>

namespace orv {

/// svoNA counts as older than every real version; 21c is handled as 19.
ORV_ENUM(TOracleVersion, svoNA, svo8i, svo9i, svo10i, svo11i, svo11_2i, svo12, svo18, svo19)

/// The class of a version text read from product_component_version ("11.2.0.4.0" gives
/// svo11_2i); svoNA for 7.x, 11.0, 20.x, 23.x, an empty text and everything else.
TOracleVersion OracleVersionOf(std::string_view VersionText);

} // namespace orv
