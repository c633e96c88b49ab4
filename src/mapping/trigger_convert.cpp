// Triggers between dialects. A trigger whose body cannot be translated is not given back as a
// definition: a commented-out text would script as an invalid statement. The caller gets a
// remark with the source lines for manual conversion instead.

#include "mapping/map_parser.h"

namespace orv {

static std::string DialectName(TProcessStyle Style) {
  switch (Style) {
  case TProcessStyle::psSQLServer:
  case TProcessStyle::psSQLServer25:
    return "SQL Server";
  case TProcessStyle::psMySQL:
    return "MySQL";
  case TProcessStyle::psOracle:
    return "Oracle";
  case TProcessStyle::psPG:
    return "PostgreSQL";
  case TProcessStyle::psDefault:
    return "Unknown";
  }
  return "Unknown";
}

// Text as lines, each with "-- " in front, joined with CR LF, trailing blanks removed.
static std::string CommentedLines(const std::string& Text) {
  std::string out = "-- ";
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
      ++i;
    out += "\r\n-- ";
  }
  while (!out.empty() && static_cast<unsigned char>(out.back()) < 33)
    out.pop_back();
  return out;
}

bool TMapParser::CvtTrigger(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  std::string source = "CREATE ";
  if (HoldStr().find_first_not_of(" \t\r\n") != std::string::npos)
    source += HoldStr();
  HoldStr().clear();
  source += WrittenElement();
  for (;;) {
    NextElement();
    if (AtEof())
      break;
    source += WrittenElement();
  }
  AddRemark("Automatic " + DialectName(CvtFrom) + " to " + DialectName(CvtTo) +
            " trigger conversion is not implemented yet. Original definition below for manual "
            "conversion:\r\n" +
            CommentedLines(source));
  FNoDefinition = true;
  return true;
}

} // namespace orv
