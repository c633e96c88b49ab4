#pragma once
// A PostgreSQL schema is its own model family: no translation hooks carry its
// objects into another dialect's classes, so a pair that would need converting
// is refused instead of being compared unconverted (which would give wrong
// differences and wrong scripts).

#include <optional>
#include <string>

namespace orv {

class TSchema;

/// The refusal message when one side is PostgreSQL and Source must be converted
/// to Target's kind before the two can be compared; nothing for a pair of one
/// kind.
std::optional<std::string> PostgresPairRefusal(const TSchema &Source,
                                               const TSchema &Target);

} // namespace orv
