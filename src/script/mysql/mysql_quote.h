#pragma once
// How names and texts reach MySQL script text: identifiers between back-quotes with inner
// back-quotes doubled, literal bodies with ' and \ doubled and line breaks as escapes (scripts
// run with SQL_MODE = '', where a backslash escapes the character after it).

#include "core/line_text.h"

#include <string>
#include <string_view>

namespace orv {

/// Name between back-quotes, inner back-quotes doubled.
std::string MySQLQuoteIdent(std::string_view Name);
/// Text for the inside of a '...' literal: ' and \ doubled, CR and LF as \r and \n.
std::string MySQLEscapeLiteral(std::string_view Text);
/// Text as a complete '...' literal.
inline std::string MySQLLiteral(std::string_view Text) {
  return "'" + MySQLEscapeLiteral(Text) + "'";
}

/// Text for a "--" comment line: a line break would end the comment and run the rest of the
/// text as a statement (VisibleText).
inline std::string MySQLCommentText(std::string_view Text) { return VisibleText(Text); }

/// Text without trailing blanks and line breaks.
inline std::string MySQLTrimRight(std::string Text) {
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t' || Text.back() == '\r' ||
                           Text.back() == '\n'))
    Text.pop_back();
  return Text;
}

} // namespace orv
