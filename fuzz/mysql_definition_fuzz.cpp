// Fuzz target: any bytes as the texts a MySQL or MariaDB server reports (CREATE statements,
// table options, column types, routine definitions, collations), read by the loader's routines.

#include "loader/mysql/mysql_catalog_text.h"
#include "model/mysql/mysql_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  // The first line is the part looked for, the rest the text it is looked for in.
  const size_t cut = text.find('\n');
  const std::string_view part = cut == std::string_view::npos ? text : text.substr(0, cut);
  const std::string_view rest = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  for (TCutMode mode : {TCutMode::cmExclusive, TCutMode::cmInclusive}) {
    (void)TextBefore(rest, part, mode);
    (void)TextAfter(rest, part, mode);
  }
  (void)FindCreateOption(part, rest);
  (void)ColumnTypeLength(text);
  const std::string lines = NormalizeLineBreaks(text);
  // It only puts a CR before line feeds (those of literals and quoted names stay bare), and a
  // second pass changes nothing.
  const auto without_crlf = [](std::string Text) {
    for (size_t at = Text.find("\r\n"); at != std::string::npos; at = Text.find("\r\n", at))
      Text.erase(at, 1);
    return Text;
  };
  if (without_crlf(lines) != without_crlf(std::string(text))) {
    std::fprintf(stderr, "mysql_definition: NormalizeLineBreaks changed more than line ends\n");
    std::abort();
  }
  if (NormalizeLineBreaks(lines) != lines) {
    std::fprintf(stderr, "mysql_definition: NormalizeLineBreaks changed its own text\n");
    std::abort();
  }
  (void)MySQLNameHash(text);
  if (ShortenMySQLName(text).size() > 64 && text.size() <= 64) {
    std::fprintf(stderr, "mysql_definition: a short name grew past 64\n");
    std::abort();
  }
  (void)DefaultCollationFor(text);
  (void)StripIntegerDisplayWidth(text);
  (void)StripRoutineQualifier(text);
  (void)EnsureTrailingSemicolon(text);
  (void)StripQualifier(rest, part);
  return 0;
}
