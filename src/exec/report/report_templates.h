#pragma once
// The five built-in report templates and the dark-mode style block every template is given.

#include <optional>
#include <string>
#include <string_view>

namespace orv {

/// The marker that shows a template already carries the dark-mode block.
inline constexpr std::string_view kDarkModeMarker = "sl7-dark-mode-theme-v1";

/// The built-in template of that name ("SchemaCompare", "SchemaCompareSum", "SchemaTree",
/// "DataCompareSum", "DataCompareDetail"), ASCII with CR LF line ends; nothing for another name.
std::optional<std::string> BuiltInTemplate(std::string_view Name);

/// The dark-mode style block: CSS lines each ending in CR LF, beginning with an empty line and
/// the marker comment.
const std::string& DarkModeBlock();

/// Text with the dark-mode block before its first "</style>" (any case); unchanged when it
/// already holds the marker (any case) or has no "</style>".
std::string AddDarkModeStyles(const std::string& Text);

} // namespace orv
