#pragma once
// Text read from a server or a file, made fit for a place in a line where it is read as plain
// text (a script's comment, header or progress message): it can end no line and start no
// client command.

#include <string>
#include <string_view>

namespace orv {

/// Text that stays on its line whoever reads it: every character that ends a line for some
/// reader (LF, CR, VT, FF, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR) or that a terminal acts on
/// (the other C0 controls but TAB, DEL, the other C1 controls), and every byte that is no part of
/// valid UTF-8, is written as a visible escape: "\n" and "\r", "\xHH" for any other byte, "\uHHHH"
/// for a code point. Everything else, a backslash and a TAB included, stays as it is, so a text
/// without such characters comes back unchanged.
std::string OneLineText(std::string_view Text);

/// OneLineText for the inside of a block comment "/* ... */": "*/" (which would end it) and "/*"
/// (which opens one more where comments nest) are broken apart by a blank.
std::string BlockCommentText(std::string_view Text);

/// A whole comment line: "-- " and OneLineText of Text.
inline std::string CommentLine(std::string_view Text) { return "-- " + OneLineText(Text); }

} // namespace orv
