#pragma once
// Outside text (names, statements, server messages, file contents) made fit for a terminal and
// a log line: no control character reaches either as it stands.

#include <string>
#include <string_view>

namespace orv {

/// Whether VisibleText keeps line feeds: a log line must hold none, while a message on a
/// terminal may go on over several lines (a line feed there moves the cursor and does no more).
enum class TLineBreaks { lbEscape, lbKeep };

/// Text with every control character (C0 but the tab, DEL, C1) and the Unicode line and
/// paragraph separators written as a backslash and four hex digits of their code, the form the
/// MariaDB server shows them in ("esc\001B]0;"): the result ends no line and starts no
/// terminal sequence. With lbKeep a line feed, and a carriage return just before one, stay as
/// they are. Other text, a backslash and bytes that are no UTF-8 stay as they are.
/// The one escaper of everything the program prints or logs from a server or a file.
std::string VisibleText(std::string_view Text, TLineBreaks Breaks = TLineBreaks::lbEscape);

/// VisibleText of Text laid out on one line: each run of line breaks becomes one space first,
/// as a statement's own layout reads best on a console line.
std::string OneLineText(std::string_view Text);

} // namespace orv
