#pragma once
// The small text rules of the servicing modules: trimming of blanks and control characters,
// ASCII letter case.

#include <string>
#include <string_view>

namespace orv::inst {

/// Text without its leading and trailing characters of code 32 or below.
std::string TrimBlanks(std::string_view Text);
/// Only the letters A to Z change.
std::string LowerAscii(std::string_view Text);
std::string UpperAscii(std::string_view Text);
bool SameTextAscii(std::string_view A, std::string_view B);
/// Text with every "\" turned into "/": how a path written for the designed-for platform reads
/// here.
std::string ForwardSlashes(std::string_view Text);

} // namespace orv::inst
