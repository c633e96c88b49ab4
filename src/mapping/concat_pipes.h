#pragma once
// Oracle's "||" concatenation rewritten as MySQL's CONCAT(...).

#include <string>
#include <string_view>

namespace orv {

/// Text with every chain a || b || c written CONCAT(a, b, c); strings, quoted names and
/// comments are read as such, and nothing else changes.
std::string ConcatPipesToMySQL(std::string_view Text);

} // namespace orv
