#pragma once
// The check of a piece of SQL that a project file puts into a statement of ours (a row filter,
// a column's conversion): it must be one expression, so that it can only change what is read,
// never add a statement or hide the rest of ours.

#include "core/core_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

/// Why Text is not one expression of the dialect Style, read by the dialect's tokenizer: a ";"
/// or a comment outside literals, an unclosed literal or quoted name, unbalanced brackets, a
/// NUL character, or (for the dialects whose servers may or may not take backslash escapes) a
/// backslash before a quote inside a literal. nullopt when it is one; an empty or blank text
/// is none and passes.
std::optional<std::string> SqlExpressionFault(std::string_view Text, TProcessStyle Style);

} // namespace orv
