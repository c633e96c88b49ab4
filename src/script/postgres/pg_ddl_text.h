#pragma once
// Text helpers shared by the PostgreSQL statement builders of this folder.

#include "core/text_compare.h"
#include "model/postgres/pg_ddl.h"
#include "model/postgres/pg_identifier.h"

#include <string>
#include <string_view>

namespace orv::PostgreSQL::DDL::Text {

inline constexpr const char* kCRLF = "\r\n";

/// Q(x): the name in double quotes, inner quotes doubled; throws EPostgreSQLIdentifier.
inline std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

inline bool StartsWithAscii(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && SameText(Text.substr(0, Prefix.size()), Prefix);
}

inline bool EndsWithAscii(std::string_view Text, std::string_view Suffix) {
  return Text.size() >= Suffix.size() &&
         SameText(Text.substr(Text.size() - Suffix.size()), Suffix);
}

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
