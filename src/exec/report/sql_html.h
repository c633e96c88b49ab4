#pragma once
// SQL text as coloured HTML for the reports: the tokenizer's tokens become spans carrying the
// report templates' "sql1-" classes, so that the templates' light and dark styles apply.

#include "core/core_types.h"
#include "core/html_escape.h"

#include <string>
#include <string_view>

namespace orv {

/// The coloured HTML of Text: "&nbsp;" for an empty text; otherwise a "<pre>" block of spans,
/// every character of Text escaped. Style picks the dialect's comment and quoting rules.
std::string SqlToHtml(std::string_view Text, TProcessStyle Style);

} // namespace orv
