#pragma once
// A small T-SQL lexer for tests: it walks a script as the server reads it (strings with ''
// escapes, [names] with ]] escapes, "names", -- and nested /* */ comments, GO lines) and
// reports where a marker text stands outside a string, name or comment. Statements run
// through exec('...') or sp_executesql N'...' are taken out of their literal and walked as
// scripts of their own, so a value quoted once too few inside them is found too.

#include <cctype>
#include <string>
#include <vector>

namespace orv::test {

struct TTSqlScan {
  /// Problems found: a marker in code, a string, name or comment left open at a GO or at the
  /// end of the text.
  std::vector<std::string> Problems;
};

namespace tsql_scan_detail {

inline bool StartsAt(const std::string& Text, std::size_t At, const char* What) {
  return Text.compare(At, std::char_traits<char>::length(What), What) == 0;
}

inline bool IsGoLine(const std::string& Text, std::size_t LineStart, std::size_t& LineEnd) {
  LineEnd = Text.find('\n', LineStart);
  std::string line = Text.substr(LineStart, LineEnd == std::string::npos ? std::string::npos
                                                                          : LineEnd - LineStart);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && (line.substr(first) == "GO" || line.substr(first) == "go");
}

inline std::string LowerTail(const std::string& Text, std::size_t End, std::size_t Count) {
  std::size_t start = End > Count ? End - Count : 0;
  std::string tail = Text.substr(start, End - start);
  for (char& c : tail)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail;
}

inline void Scan(const std::string& Text, const std::string& Marker, TTSqlScan& Out, int Depth) {
  enum class S { Code, Str, Bracket, Quote, Line, Block };
  S state = S::Code;
  int nesting = 0;
  std::size_t stringStart = 0;
  bool lineStart = true;
  for (std::size_t i = 0; i < Text.size();) {
    if (lineStart) {
      std::size_t end = 0;
      if (IsGoLine(Text, i, end)) {
        if (state != S::Code && state != S::Line)
          Out.Problems.push_back("open string, name or comment at GO (depth " +
                                 std::to_string(Depth) + ")");
        state = S::Code;
        i = end == std::string::npos ? Text.size() : end + 1;
        continue;
      }
    }
    const char c = Text[i];
    lineStart = c == '\n';
    switch (state) {
    case S::Code:
      if (!Marker.empty() && StartsAt(Text, i, Marker.c_str())) {
        Out.Problems.push_back("marker in code at depth " + std::to_string(Depth) + ": " +
                               Text.substr(i > 20 ? i - 20 : 0, 60));
        i += Marker.size();
        continue;
      }
      if (StartsAt(Text, i, "--")) {
        state = S::Line;
        i += 2;
        continue;
      }
      if (StartsAt(Text, i, "/*")) {
        state = S::Block;
        nesting = 1;
        i += 2;
        continue;
      }
      if (c == '\'') {
        state = S::Str;
        stringStart = i;
      } else if (c == '[') {
        state = S::Bracket;
      } else if (c == '"') {
        state = S::Quote;
      }
      ++i;
      break;
    case S::Str:
      if (c == '\'') {
        if (i + 1 < Text.size() && Text[i + 1] == '\'') {
          i += 2;
          continue;
        }
        // A literal that is itself run as a script is walked as one.
        std::string prefix = LowerTail(Text, stringStart, 16);
        if (!prefix.empty() && (prefix.back() == 'n' || prefix.back() == 'N'))
          prefix.pop_back();
        while (!prefix.empty() && prefix.back() == ' ')
          prefix.pop_back();
        const bool runs = prefix.size() >= 5 && (prefix.substr(prefix.size() - 5) == "exec(" ||
                                                 (prefix.size() >= 13 &&
                                                  prefix.substr(prefix.size() - 13) ==
                                                      "sp_executesql"));
        if (runs) {
          std::string inner;
          const std::string body = Text.substr(stringStart + 1, i - stringStart - 1);
          for (std::size_t k = 0; k < body.size(); ++k) {
            inner += body[k];
            if (body[k] == '\'' && k + 1 < body.size() && body[k + 1] == '\'')
              ++k;
          }
          Scan(inner, Marker, Out, Depth + 1);
        }
        state = S::Code;
      }
      ++i;
      break;
    case S::Bracket:
      if (c == ']') {
        if (i + 1 < Text.size() && Text[i + 1] == ']') {
          i += 2;
          continue;
        }
        state = S::Code;
      }
      ++i;
      break;
    case S::Quote:
      if (c == '"') {
        if (i + 1 < Text.size() && Text[i + 1] == '"') {
          i += 2;
          continue;
        }
        state = S::Code;
      }
      ++i;
      break;
    case S::Line:
      // The server ends a comment at either of CR and LF.
      if (c == '\n' || c == '\r')
        state = S::Code;
      ++i;
      break;
    case S::Block:
      if (StartsAt(Text, i, "/*")) {
        ++nesting;
        i += 2;
        continue;
      }
      if (StartsAt(Text, i, "*/")) {
        if (--nesting == 0)
          state = S::Code;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
  }
  if (state != S::Code && state != S::Line)
    Out.Problems.push_back("open string, name or comment at the end (depth " +
                           std::to_string(Depth) + ")");
}

} // namespace tsql_scan_detail

/// Walks Text; Marker is a text that must never stand in code.
inline TTSqlScan ScanTSql(const std::string& Text, const std::string& Marker) {
  TTSqlScan scan;
  tsql_scan_detail::Scan(Text, Marker, scan, 0);
  return scan;
}

/// The PRINT lines of Text whose literal a line break cuts (an odd count of quotes): sqlcmd
/// reads each line of a literal as a line of its own, where "!!" and ":r" are commands.
inline std::vector<std::string> CutPrintLines(const std::string& Text) {
  std::vector<std::string> cut;
  for (std::size_t at = 0; at < Text.size();) {
    std::size_t end = Text.find_first_of("\r\n", at);
    if (end == std::string::npos)
      end = Text.size();
    const std::string line = Text.substr(at, end - at);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 6, "PRINT ") == 0) {
      int quotes = 0;
      for (const char c : line)
        quotes += c == '\'' ? 1 : 0;
      if (quotes % 2 != 0)
        cut.push_back(line);
    }
    at = end + 1;
  }
  return cut;
}

} // namespace orv::test
