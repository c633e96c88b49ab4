#pragma once
// Text helpers shared by the PostgreSQL statement builders of this folder.

#include "model/postgres/pg_ddl.h"
#include "model/postgres/pg_identifier.h"

#include <string>
#include <string_view>

namespace orv::PostgreSQL::DDL::Text {

inline constexpr const char* kCRLF = "\r\n";

/// Q(x): the name in double quotes, inner quotes doubled; throws EPostgreSQLIdentifier.
inline std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

inline char AsciiLowerChar(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; }
inline char AsciiUpperChar(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }

inline std::string AsciiLower(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    c = AsciiLowerChar(c);
  return result;
}

inline std::string AsciiUpper(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    c = AsciiUpperChar(c);
  return result;
}

inline bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size())
    return false;
  for (size_t pos = 0; pos < A.size(); ++pos)
    if (AsciiLowerChar(A[pos]) != AsciiLowerChar(B[pos]))
      return false;
  return true;
}

inline bool StartsWithAscii(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && SameTextAscii(Text.substr(0, Prefix.size()), Prefix);
}

inline bool EndsWithAscii(std::string_view Text, std::string_view Suffix) {
  return Text.size() >= Suffix.size() &&
         SameTextAscii(Text.substr(Text.size() - Suffix.size()), Suffix);
}

inline bool IsBlank(const std::string& Text) { return TrimSQLText(Text).empty(); }

/// Pattern with its one "%s" (or each "%s", in order) replaced by the values.
std::string FormatMessage(std::string_view Pattern, std::string_view First,
                          std::string_view Second = {});

/// The text with ";" appended unless it already ends with one.
inline std::string Terminated(std::string Text) {
  if (Text.empty() || Text.back() != ';')
    Text += ';';
  return Text;
}

} // namespace orv::PostgreSQL::DDL::Text
