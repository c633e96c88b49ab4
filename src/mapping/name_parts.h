#pragma once
// Small helpers of the translator for the parts of names: quote characters stripped, a name
// part put between quotes, a dotted name split outside its quoted parts.

#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// Name without "[", "]", back quotes and double quotes.
std::string StripQuoteChars(std::string_view Name);
/// Name with every Close doubled, ready to stand between a quote pair.
std::string QuoteInner(std::string_view Name, char Close);
/// The parts of Name at every "." outside bracketed, back-quoted and double-quoted parts (a
/// doubled closing character inside a part does not close it); the quotes stay in the parts.
std::vector<std::string> SplitDottedName(std::string_view Name);
/// Whether Name can stand unquoted in any dialect: letters, digits, "_", "@", "#" and "$".
bool IsPlainName(std::string_view Name);

} // namespace orv
