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
    out += c;
    if (c == '\'' || c == '\\')
      out += c;
  }
  return out;
}

} // namespace orv
