#include "script/sqlserver/tsql_quote.h"

#include "db/dialect_traits.h"

namespace orv {

std::string TSqlQuoteIdent(std::string_view Name) {
  return db::QuoteScriptIdentifierFor(db::TDbProvider::dpSQLServer, Name);
}

std::string TSqlPlainName(std::string_view Name) {
  if (Name.size() < 2 || Name.front() != '[' || Name.back() != ']')
    return std::string(Name);
  const std::string_view inner = Name.substr(1, Name.size() - 2);
  std::string result;
  result.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    result += inner[i];
    if (inner[i] == ']' && i + 1 < inner.size() && inner[i + 1] == ']')
      ++i;
  }
  return result;
}

std::string TSqlEscapeLiteral(std::string_view Text, int Levels) {
  // The first level is the row's own literal rule (it also refuses a NUL); each level around it
  // doubles every quote once more. No level at all is the text as it stands.
  if (Levels <= 0)
    return std::string(Text);
  const std::string literal = db::QuoteLiteralFor(db::TDbProvider::dpSQLServer, Text);
  const std::string_view inside = std::string_view(literal).substr(2, literal.size() - 3);
  std::size_t copies = 1;
  for (int level = 1; level < Levels; ++level)
    copies *= 2;
  if (copies == 1)
    return std::string(inside);
  std::string result;
  result.reserve(inside.size() + 8);
  for (char c : inside) {
    if (c == '\'')
      result.append(copies, '\'');
    else
      result += c;
  }
  return result;
}

} // namespace orv
