#include "script/mysql/mysql_quote.h"

#include "db/dialect_traits.h"

namespace orv {

std::string MySQLQuoteIdent(std::string_view Name) {
  return db::QuoteScriptIdentifierFor(db::TDbProvider::dpMySQL, Name);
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
