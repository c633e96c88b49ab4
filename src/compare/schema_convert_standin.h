#pragma once
// Stand-in for the schema conversion that runs before a comparison: until it is built, a pair
// that would need converting is refused instead of being compared unconverted.

#include <optional>
#include <string>

namespace orv {

class TSchema;

/// The refusal message when Source must be converted to Target's kind or level before the two
/// can be compared (another dialect, a higher SQL Server level, another MySQL version); nothing
/// for a pair of one kind.
std::optional<std::string> SchemaConversionRefusalStandIn(const TSchema& Source,
                                                          const TSchema& Target);

} // namespace orv
