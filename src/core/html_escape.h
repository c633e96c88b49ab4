#pragma once

#include <string>
#include <string_view>

namespace orv {

/// Text for HTML content or a quoted attribute: the characters HTML gives meaning to are written
/// as entities (& < > ", and ' unless Apostrophe is false), everything else as it stands. The
/// one escaper of reports, exported pages and data views.
std::string HtmlEscape(std::string_view Text, bool Apostrophe = true);

/// The reports' escaping of database texts: their pages have always kept ' as it is.
inline std::string ReportEscape(std::string_view Text) { return HtmlEscape(Text, /*Apostrophe=*/false); }

} // namespace orv
