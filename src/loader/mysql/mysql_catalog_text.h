#pragma once
// Text routines the MySQL loader applies to catalog values: option lists, type texts, CREATE
// statements and line breaks.

#include <string>
#include <string_view>

namespace orv {

/// Where a text routine cuts relative to the part it finds.
enum class TCutMode { cmExclusive, cmInclusive };

/// The text of Source before the first Part (ASCII case ignored), or up to and including it
/// with cmInclusive; Source unchanged when Part does not occur.
std::string TextBefore(std::string_view Source, std::string_view Part, TCutMode Mode);
/// The text of Source after the first Part (ASCII case ignored), or from it on with
/// cmInclusive; Source unchanged when Part does not occur.
std::string TextAfter(std::string_view Source, std::string_view Part, TCutMode Mode);
/// The option Key of a blank-separated option text ("checksum=1 partitioned"), as written
/// there: the name alone or "name=value"; empty when Options lacks it or is empty.
std::string FindCreateOption(std::string_view Key, std::string_view Options);
/// Text with every LF that no CR precedes turned into CR LF, but for those inside a literal or a
/// quoted name ('...', "...", `...`), which stay as they are.
std::string NormalizeLineBreaks(std::string_view Text);
/// The first number between the parentheses of a column type ("decimal(10,2)" gives 10);
/// 0 without one or when it is not a number.
int ColumnTypeLength(std::string_view ColumnType);
/// A view's query with the leading blanks of every column alias taken out ("AS ` c`" gives
/// "AS `c`"): the server names the view's columns so and reports the query it was given, so
/// the query of a view made again from it would differ from its source's.
std::string TrimViewAliases(std::string_view Query);

} // namespace orv
