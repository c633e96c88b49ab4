#pragma once
// Folding of names and values to lower case under the user's locale, with a fast path for
// plain ASCII text where the locale lower-cases ASCII as the C locale does.

#include <string>
#include <string_view>

namespace orv {

/// Text lower-cased under the user's locale; ASCII text outside the Turkic and Lithuanian
/// locales (whose casing of I differs) is folded without the Unicode machinery.
std::string FoldLower(std::string_view Text);

} // namespace orv
