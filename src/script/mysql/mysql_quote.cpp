#include "script/mysql/mysql_quote.h"

namespace orv {

std::string MySQLQuoteIdent(std::string_view Name) {
  std::string out = "`";
  for (char c : Name) {
    out += c;
    if (c == '`')
      out += '`';
  }
  return out + "`";
}

std::string MySQLEscapeLiteral(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    // Line breaks are written as escapes: the script's line ends may be converted on the way
    // to the server (CR LF for a lone CR), which would change the text.
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
    if (c == '\'' || c == '\\')
      out += c;
  }
  return out;
}

} // namespace orv
