#include "sqltext/client_command_lines.h"

#include "core/visible_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace orv {

namespace {

bool IsClientBlank(char C) { return C == ' ' || C == '\t'; }
bool IsClientBreak(char C) { return C == '\n' || C == '\r'; }
bool IsClientWordChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '$' || C == '#';
}

std::string ClientLineUpper(std::string_view Text) {
  std::string out(Text);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view ClientLineTrimLeft(std::string_view Text) {
  size_t at = 0;
  while (at < Text.size() && IsClientBlank(Text[at]))
    ++at;
  return Text.substr(at);
}

std::string_view ClientLineTrim(std::string_view Text) {
  Text = ClientLineTrimLeft(Text);
  while (!Text.empty() && IsClientBlank(Text.back()))
    Text.remove_suffix(1);
  return Text;
}

/// The letters that open Text (an ASCII word), upper-cased.
std::string ClientLineWord(std::string_view Text) {
  size_t end = 0;
  while (end < Text.size() && std::isalpha(static_cast<unsigned char>(Text[end])))
    ++end;
  return ClientLineUpper(Text.substr(0, end));
}

/// The sqlcmd command Line starts with, as written; empty when it starts with none. sqlcmd takes
/// "!!", ":" and a command word, and GO, ED, RESET, EXIT and QUIT without the colon, at the
/// start of any line (blanks before it are skipped).
std::string SqlCmdCommand(std::string_view Line) {
  const std::string_view text = ClientLineTrimLeft(Line);
  if (text.substr(0, 2) == "!!")
    return "!!";
  if (text.size() > 1 && text[0] == ':' && std::isalpha(static_cast<unsigned char>(text[1])))
    return ":" + std::string(text.substr(1, ClientLineWord(text.substr(1)).size()));
  const std::string word = ClientLineWord(text);
  static constexpr std::array<const char*, 5> kBare = {"GO", "ED", "RESET", "EXIT", "QUIT"};
  for (const char* bare : kBare) {
    if (word != bare)
      continue;
    const char after = text.size() > word.size() ? text[word.size()] : ' ';
    if (!IsClientBlank(after) && after != '(')
      continue;
    // GO ends a batch when it stands alone or with a count; other text after it is no GO.
    const std::string_view rest = ClientLineTrim(text.substr(word.size()));
    if (word == "GO" && rest.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    return std::string(text.substr(0, word.size()));
  }
  return {};
}

/// A SQL*Plus command that takes its whole line and no terminator, as the scripts' own REM,
/// PROMPT and SET lines do: its text is not SQL, so its quotes open nothing.
bool IsSqlPlusLineCommand(std::string_view Line) {
  const std::string_view text = ClientLineTrimLeft(Line);
  if (!text.empty() && (text[0] == '@' || text[0] == '!' || text[0] == '#'))
    return true;
  static constexpr std::array<const char*, 22> kLine = {
      "REM",  "REMARK", "PROMPT", "PRO",   "SET",    "SHOW",  "SHO",   "SPOOL",
      "SPO",  "WHENEVER", "DEFINE", "DEF", "UNDEFINE", "EXEC", "EXECUTE", "CONNECT",
      "CONN", "EXIT",   "QUIT",   "HOST",  "HO",     "START"};
  size_t end = 0;
  while (end < text.size() && IsClientWordChar(text[end]))
    ++end;
  const std::string word = ClientLineUpper(text.substr(0, end));
  for (const char* command : kLine)
    if (word == command)
      return true;
  return false;
}

/// Whether the statement whose first word stands at Text[At] is a PL/SQL unit, which SQL*Plus
/// reads up to a "/" or "." line (a blank line or a ";" ends none of it).
bool StartsPlSqlUnit(std::string_view Text, size_t At) {
  std::vector<std::string> words;
  while (words.size() < 6 && At < Text.size()) {
    while (At < Text.size() && (IsClientBlank(Text[At]) || IsClientBreak(Text[At])))
      ++At;
    size_t end = At;
    while (end < Text.size() && IsClientWordChar(Text[end]))
      ++end;
    if (end == At)
      break;
    words.push_back(ClientLineUpper(Text.substr(At, end - At)));
    At = end;
  }
  if (words.empty())
    return false;
  if (words[0] == "DECLARE" || words[0] == "BEGIN")
    return true;
  if (words[0] != "CREATE")
    return false;
  for (size_t k = 1; k < words.size(); ++k) {
    const std::string& w = words[k];
    if (w == "OR" || w == "REPLACE" || w == "EDITIONABLE" || w == "NONEDITIONABLE" || w == "AND" ||
        w == "COMPILE" || w == "RESOLVE" || w == "NOFORCE" || w == "FORCE")
      continue;
    return w == "FUNCTION" || w == "PROCEDURE" || w == "PACKAGE" || w == "TRIGGER" || w == "TYPE" ||
           w == "LIBRARY" || w == "JAVA";
  }
  return false;
}

/// The closing character of an Oracle q'X...X' literal opened by Open.
char QuoteCloser(char Open) {
  switch (Open) {
  case '[': return ']';
  case '{': return '}';
  case '<': return '>';
  case '(': return ')';
  default: return Open;
  }
}

class TLineScanner {
public:
  TLineScanner(std::string_view Text, TLineClient Client) : T(Text), C(Client) {}

  std::optional<TClientCommandLine> Run();

private:
  enum class S { Code, Str, QStr, Bracket, Quote, Line, Block };

  bool Oracle() const { return C == TLineClient::lcSqlPlus; }
  bool InToken() const { return State != S::Code && State != S::Line; }
  std::optional<TClientCommandLine> CheckTokenLine(std::string_view Line, int LineNo, size_t LineEnd);
  void ScanChars(size_t Begin, size_t End);
  TClientCommandLine Found(int LineNo, size_t LineEnd, std::string Reason) const;
  /// Where the token that opened at TokenStart ends (past its closing quote or "*/"), as the
  /// server reads it; the end of the text when it stays open.
  size_t TokenEnd() const;
  /// SET SQLBLANKLINES (SQLBL) ON or OFF: whether SQL*Plus keeps blank lines inside a statement.
  void NoteBlankLinesSetting(std::string_view Line) {
    std::string words;
    for (char c : ClientLineUpper(ClientLineTrim(Line)))
      if (c != ';' && !(IsClientBlank(c) && !words.empty() && words.back() == ' '))
        words += IsClientBlank(c) ? ' ' : c;
    if (words == "SET SQLBLANKLINES ON" || words == "SET SQLBL ON")
      BlankLinesKept = true;
    else if (words == "SET SQLBLANKLINES OFF" || words == "SET SQLBL OFF")
      BlankLinesKept = false;
  }

  std::string_view T;
  TLineClient C;
  bool BlankLinesKept = false;
  S State = S::Code;
  int Depth = 0;
  char QClose = 0;
  size_t TokenStart = 0;
  // SQL*Plus: where a statement starts, whether it is a PL/SQL unit, and the line at which
  // SQL*Plus ended it inside a token (0: it did not).
  bool AtStatementStart = true;
  bool PlSql = false;
  int EndedAt = 0;
  char LastCodeChar = 0;
};

size_t TLineScanner::TokenEnd() const {
  size_t at = TokenStart + 1;
  switch (State) {
  case S::Str:
  case S::Quote:
  case S::Bracket: {
    const char close = State == S::Str ? '\'' : State == S::Quote ? '"' : ']';
    for (; at < T.size(); ++at) {
      if (T[at] != close)
        continue;
      if (at + 1 < T.size() && T[at + 1] == close) {
        ++at;
        continue;
      }
      return at + 1;
    }
    return T.size();
  }
  case S::QStr: {
    const size_t end = T.find(std::string{QClose, '\''}, TokenStart + 3);
    return end == std::string_view::npos ? T.size() : end + 2;
  }
  case S::Block: {
    // Nesting aside: the first "*/" shows enough of a comment.
    const size_t end = T.find("*/", TokenStart + 2);
    return end == std::string_view::npos ? T.size() : end + 2;
  }
  case S::Code:
  case S::Line: return at;
  }
  return at;
}

TClientCommandLine TLineScanner::Found(int LineNo, size_t LineEnd, std::string Reason) const {
  TClientCommandLine found;
  found.Line = LineNo;
  constexpr size_t kShown = 120;
  const size_t length = std::max(TokenEnd(), LineEnd) - TokenStart;
  found.Inside = std::string(T.substr(TokenStart, std::min(length, kShown)));
  if (length > kShown)
    found.Inside += "...";
  switch (State) {
  case S::Str:
  case S::QStr: found.Kind = "literal"; break;
  case S::Bracket:
  case S::Quote: found.Kind = "quoted name"; break;
  case S::Block:
  case S::Code:
  case S::Line: found.Kind = "comment"; break;
  }
  found.Reason = std::move(Reason);
  return found;
}

std::optional<TClientCommandLine> TLineScanner::CheckTokenLine(std::string_view Line, int LineNo,
                                                               size_t LineEnd) {
  if (!Oracle()) {
    const std::string command = SqlCmdCommand(Line);
    if (command.empty())
      return std::nullopt;
    if (ClientLineUpper(command) == "GO")
      return Found(LineNo, LineEnd,
                   fmt::format("with \"{}\", at which sqlcmd ends the batch and runs what follows as a "
                               "batch of its own",
                               command));
    return Found(LineNo, LineEnd, fmt::format("with \"{}\", which sqlcmd runs as a command of its own", command));
  }
  const std::string_view text = ClientLineTrim(Line);
  if (text == "." || text == "/")
    return Found(LineNo, LineEnd,
                 fmt::format("with the line \"{}\", at which SQL*Plus ends the statement and reads the "
                             "lines after it as commands of its own",
                             text));
  if (!text.empty() && text[0] == '#')
    return Found(LineNo, LineEnd,
                 "with \"#\", which SQL*Plus runs as a command of its own even inside a statement");
  if (EndedAt > 0 && !text.empty())
    return Found(LineNo, LineEnd,
                 fmt::format("after SQL*Plus ended the statement at line {} (a blank line or a line "
                             "ending in \";\"), so that SQL*Plus reads it as a command of its own",
                             EndedAt));
  if (text.empty() && !PlSql && !BlankLinesKept)
    EndedAt = LineNo;
  return std::nullopt;
}

void TLineScanner::ScanChars(size_t Begin, size_t End) {
  for (size_t i = Begin; i < End; ++i) {
    const char c = T[i];
    const char next = i + 1 < End ? T[i + 1] : '\0';
    switch (State) {
    case S::Code:
      if (c == '-' && next == '-') {
        State = S::Line;
        ++i;
        continue;
      }
      if (c == '/' && next == '*') {
        State = S::Block, Depth = 1, TokenStart = i;
        ++i;
        continue;
      }
      if (IsClientBlank(c))
        continue;
      if (Oracle() && AtStatementStart) {
        AtStatementStart = false;
        PlSql = StartsPlSqlUnit(T, i);
      }
      LastCodeChar = c;
      if (c == '\'') {
        State = S::Str, TokenStart = i;
      } else if (c == '"') {
        State = S::Quote, TokenStart = i;
      } else if (c == '[' && !Oracle()) {
        State = S::Bracket, TokenStart = i;
      } else if (Oracle() && (c == 'q' || c == 'Q') && next == '\'' && i + 2 < End &&
                 (i == Begin || !IsClientWordChar(T[i - 1]) || ((T[i - 1] == 'n' || T[i - 1] == 'N') &&
                                                          (i - 1 == Begin || !IsClientWordChar(T[i - 2]))))) {
        State = S::QStr, QClose = QuoteCloser(T[i + 2]), TokenStart = i;
        i += 2;
      } else if (IsClientWordChar(c)) {
        // A word is read whole, so that a q inside it opens nothing.
        while (i + 1 < End && IsClientWordChar(T[i + 1]))
          ++i;
        LastCodeChar = T[i];
      }
      continue;
    case S::Str:
    case S::Quote:
    case S::Bracket: {
      const char close = State == S::Str ? '\'' : State == S::Quote ? '"' : ']';
      if (c != close)
        continue;
      if (next == close) {
        ++i;
        continue;
      }
      State = S::Code;
      LastCodeChar = c;
      continue;
    }
    case S::QStr:
      if (c == QClose && next == '\'') {
        State = S::Code;
        LastCodeChar = '\'';
        ++i;
      }
      continue;
    case S::Line: continue;
    case S::Block:
      // T-SQL nests block comments; Oracle does not.
      if (!Oracle() && c == '/' && next == '*') {
        ++Depth;
        ++i;
      } else if (c == '*' && next == '/') {
        ++i;
        if (--Depth == 0 || Oracle())
          State = S::Code;
      }
      continue;
    }
  }
}

std::optional<TClientCommandLine> TLineScanner::Run() {
  int line_no = 1;
  for (size_t begin = 0; begin <= T.size(); ++line_no) {
    size_t end = begin;
    while (end < T.size() && !IsClientBreak(T[end]))
      ++end;
    const std::string_view line = T.substr(begin, end - begin);
    if (InToken()) {
      if (auto found = CheckTokenLine(line, line_no, end))
        return found;
    } else if (Oracle()) {
      EndedAt = 0;
      const std::string_view text = ClientLineTrim(line);
      const bool ends_statement =
          text == "/" || text == "." || (text.empty() && !PlSql && !BlankLinesKept && !AtStatementStart);
      if (AtStatementStart && IsSqlPlusLineCommand(line))
        NoteBlankLinesSetting(line);
      if (ends_statement || (AtStatementStart && IsSqlPlusLineCommand(line))) {
        if (ends_statement)
          AtStatementStart = true, PlSql = false;
        begin = end + (end + 1 < T.size() && T[end] == '\r' && T[end + 1] == '\n' ? 2 : 1);
        continue;
      }
    }
    LastCodeChar = 0;
    ScanChars(begin, end);
    if (State == S::Line)
      State = S::Code;
    if (Oracle() && !PlSql) {
      // SQL*Plus ends a SQL statement at a line ending in ";", inside quotes or not.
      const std::string_view text = ClientLineTrim(line);
      const bool semicolon = !text.empty() && text.back() == ';';
      if (State == S::Code && LastCodeChar == ';')
        AtStatementStart = true;
      else if (InToken() && semicolon && EndedAt == 0)
        EndedAt = line_no;
    }
    if (end >= T.size())
      break;
    begin = end + (end + 1 < T.size() && T[end] == '\r' && T[end + 1] == '\n' ? 2 : 1);
  }
  return std::nullopt;
}

} // namespace

std::optional<TClientCommandLine> FindClientCommandLine(std::string_view Script, TLineClient Client) {
  return TLineScanner(Script, Client).Run();
}

std::string ClientCommandRefusal(const TClientCommandLine& Found, TLineClient Client) {
  const char* client = Client == TLineClient::lcSqlCmd ? "sqlcmd" : "SQL*Plus";
  return fmt::format("line {} begins inside the {} {} {}; {} reads a script line by line and does not "
                     "respect quotes, so a name or text from the source could run commands on the "
                     "machine that applies the script",
                     Found.Line, Found.Kind, VisibleText(Found.Inside), Found.Reason, client);
}

} // namespace orv
