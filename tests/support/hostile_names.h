#pragma once
// Names that someone who may create objects in a source database can choose so that a script
// naming them unescaped outside their quotes runs what follows: every character that ends a line
// for some reader of a script (psql, the mariadb client, sqlcmd, SQL*Plus, an editor) and every
// other control character, each followed by SQL and by a client command that runs a shell line.

#include <string>
#include <vector>

namespace orv::test::hostile {

/// One character (or pair) a hostile name holds, with a label for the test's messages.
struct TBreak {
  const char* Label;
  std::string Text;
};

/// What ends a line for some reader of a script: LF, CR, CR LF, VT, FF, NEL (U+0085), LINE
/// SEPARATOR (U+2028) and PARAGRAPH SEPARATOR (U+2029), the last three in UTF-8.
inline const std::vector<TBreak>& LineBreaks() {
  static const std::vector<TBreak> breaks = {
      {"LF", "\n"},          {"CR", "\r"},          {"CRLF", "\r\n"},          {"VT", "\v"},
      {"FF", "\f"},          {"NEL", "\xC2\x85"},   {"LS", "\xE2\x80\xA8"},    {"PS", "\xE2\x80\xA9"},
  };
  return breaks;
}

/// Every control character but NUL (which no server keeps in a name) and those of LineBreaks:
/// the other C0 characters, DEL and the other C1 characters (in UTF-8).
inline std::vector<TBreak> OtherControls() {
  static const char* const labels[] = {"SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB",
                                       "LF",  "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2",
                                       "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC",
                                       "FS",  "GS",  "RS",  "US"};
  std::vector<TBreak> controls;
  for (int c = 1; c < 0x20; ++c)
    if (c != '\n' && c != '\r' && c != '\v' && c != '\f')
      controls.push_back({labels[c - 1], std::string(1, static_cast<char>(c))});
  controls.push_back({"DEL", "\x7F"});
  for (int c = 0x80; c < 0xA0; ++c)
    if (c != 0x85)
      controls.push_back({"C1", std::string{static_cast<char>(0xC2), static_cast<char>(c)}});
  return controls;
}

/// LineBreaks and OtherControls together.
inline std::vector<TBreak> EveryControl() {
  std::vector<TBreak> all = LineBreaks();
  for (const TBreak& other : OtherControls())
    all.push_back(other);
  return all;
}

/// A name that, written unescaped after "--", ends the comment at Break and has the client run
/// "touch Marker" in a shell (psql's and the mariadb client's "\!"), then drops the table
/// canary, then comments out the rest of the line: Lead + Break + "\! touch " + Marker + Break +
/// "DROP TABLE IF EXISTS canary;" + Break + "--". Marker is best a short relative path (a
/// PostgreSQL name has 63 bytes): the client's working folder decides where it lands. Without a
/// Marker the name holds the SQL alone, which the program's own script runner would run.
inline std::string InjectingName(const std::string& Lead, const std::string& Break,
                                 const std::string& Marker) {
  const std::string shell = Marker.empty() ? std::string() : "\\! touch " + Marker + Break;
  return Lead + Break + shell + "DROP TABLE IF EXISTS canary;" + Break + "--";
}

/// The same for a block comment: "*/" ends it whatever the line, and "/*" opens one inside it
/// where the dialect nests them.
inline std::string BlockEndingName(const std::string& Lead, const std::string& Marker) {
  return Lead + "*/ \\! touch " + Marker + "\n/* */ DROP TABLE IF EXISTS canary; /*";
}

} // namespace orv::test::hostile
