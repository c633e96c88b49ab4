#include "script/sqlserver/tsql_quote.h"

namespace orv {

std::string TSqlQuoteIdent(std::string_view Name) {
  std::string result;
  result.reserve(Name.size() + 2);
  result += '[';
  for (char c : Name) {
    result += c;
    if (c == ']')
      result += ']';
  }
  result += ']';
  return result;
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
  std::size_t copies = 1;
  for (int level = 0; level < Levels; ++level)
    copies *= 2;
  std::string result;
  result.reserve(Text.size() + 8);
  for (char c : Text) {
    if (c == '\'')
      result.append(copies, '\'');
    else
      result += c;
  }
  return result;
}

} // namespace orv
