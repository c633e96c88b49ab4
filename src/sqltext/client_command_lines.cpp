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

} // namespace

/// The scan's state between pieces: the token a line begins in and, for SQL*Plus, the
/// statement it belongs to.
class TClientCommandScan::TState {
public:
  explicit TState(TLineClient Client) : C(Client) {}
  std::optional<TClientCommandLine> Feed(std::string_view Text);

private:
  enum class S { Code, Str, QStr, Bracket, Quote, Line, Block };

  bool Oracle() const { return C == TLineClient::lcSqlPlus; }
  bool InToken() const { return State != S::Code && State != S::Line; }
  void FeedLine(std::string_view Line, std::string_view BreakBefore);
  std::optional<std::string> CheckTokenLine(std::string_view Line);
  void ScanChars(std::string_view Line);
  void Open(S Kind, std::string_view Line, size_t At);
  /// One more word of a statement's start: whether it is a PL/SQL unit, which SQL*Plus reads
  /// up to a "/" or "." line (a blank line or a ";" ends none of it), is decided once a word
  /// past CREATE's modifiers is read.
  void NoteWord(std::string_view Word);
  /// SET SQLBLANKLINES (SQLBL) ON or OFF: whether SQL*Plus keeps blank lines inside a statement.
  void NoteBlankLinesSetting(std::string_view Line);

  static constexpr size_t kShown = 120;
  /// Appends What to To, keeping no more than one character past what a refusal shows.
  static void AppendShown(std::string& To, std::string_view What) {
    if (To.size() <= kShown)
      To += What.substr(0, kShown + 1 - To.size());
  }
  TLineClient C;
  bool BlankLinesKept = false;
  S State = S::Code;
  int Depth = 0;
  char QClose = 0;
  int LineNo = 0;
  // The token's text so far (cut at kShown), for the refusal.
  std::string TokenText;
  // SQL*Plus: where a statement starts, the words that decide whether it is a PL/SQL unit, and
  // the line at which SQL*Plus ended it inside a token (0: it did not).
  bool AtStatementStart = true;
  bool Deciding = false;
  std::vector<std::string> Words;
  bool PlSql = false;
  int EndedAt = 0;
  char LastCodeChar = 0;
  // The refusal, once found; the rest of its token is still added to its text.
  std::optional<TClientCommandLine> Refused;
  bool Extending = false;
  // Where in the current line its token closed (npos: it did not), and the break before the
  // next line.
  size_t ClosedAt = std::string_view::npos;
  std::string LastBreak;
};

void TClientCommandScan::TState::NoteBlankLinesSetting(std::string_view Line) {
  std::string words;
  for (char c : ClientLineUpper(ClientLineTrim(Line)))
    if (c != ';' && !(IsClientBlank(c) && !words.empty() && words.back() == ' '))
      words += IsClientBlank(c) ? ' ' : c;
  if (words == "SET SQLBLANKLINES ON" || words == "SET SQLBL ON")
    BlankLinesKept = true;
  else if (words == "SET SQLBLANKLINES OFF" || words == "SET SQLBL OFF")
    BlankLinesKept = false;
}

void TClientCommandScan::TState::NoteWord(std::string_view Word) {
  Words.push_back(ClientLineUpper(Word));
  const std::string& first = Words.front();
  const std::string& w = Words.back();
  if (first != "CREATE") {
    PlSql = first == "DECLARE" || first == "BEGIN";
    Deciding = false;
    return;
  }
  if (Words.size() == 1 || w == "OR" || w == "REPLACE" || w == "EDITIONABLE" || w == "NONEDITIONABLE" ||
      w == "AND" || w == "COMPILE" || w == "RESOLVE" || w == "NOFORCE" || w == "FORCE")
    return;
  PlSql = w == "FUNCTION" || w == "PROCEDURE" || w == "PACKAGE" || w == "TRIGGER" || w == "TYPE" ||
          w == "LIBRARY" || w == "JAVA";
  Deciding = false;
}

void TClientCommandScan::TState::Open(S Kind, std::string_view Line, size_t At) {
  State = Kind;
  TokenText.clear();
  AppendShown(TokenText, Line.substr(At));
}

std::optional<std::string> TClientCommandScan::TState::CheckTokenLine(std::string_view Line) {
  if (!Oracle()) {
    const std::string command = SqlCmdCommand(Line);
    if (command.empty())
      return std::nullopt;
    if (ClientLineUpper(command) == "GO")
      return fmt::format("with \"{}\", at which sqlcmd ends the batch and runs what follows as a batch of its own",
                         command);
    return fmt::format("with \"{}\", which sqlcmd runs as a command of its own", command);
  }
  const std::string_view text = ClientLineTrim(Line);
  if (text == "." || text == "/")
    return fmt::format("with the line \"{}\", at which SQL*Plus ends the statement and reads the lines after it "
                       "as commands of its own",
                       text);
  if (!text.empty() && text[0] == '#')
    return std::string("with \"#\", which SQL*Plus runs as a command of its own even inside a statement");
  if (EndedAt > 0 && !text.empty())
    return fmt::format("after SQL*Plus ended the statement at line {} (a blank line or a line ending in \";\"), "
                       "so that SQL*Plus reads it as a command of its own",
                       EndedAt);
  if (text.empty() && !PlSql && !BlankLinesKept)
    EndedAt = LineNo;
  return std::nullopt;
}

void TClientCommandScan::TState::ScanChars(std::string_view Line) {
  const size_t end = Line.size();
  for (size_t i = 0; i < end; ++i) {
    const char c = Line[i];
    const char next = i + 1 < end ? Line[i + 1] : '\0';
    switch (State) {
    case S::Code:
      if (c == '-' && next == '-') {
        State = S::Line;
        ++i;
        continue;
      }
      if (c == '/' && next == '*') {
        Open(S::Block, Line, i);
        Depth = 1;
        ++i;
        continue;
      }
      if (IsClientBlank(c))
        continue;
      if (Oracle() && AtStatementStart) {
        AtStatementStart = false;
        Deciding = true;
        Words.clear();
        PlSql = false;
      }
      LastCodeChar = c;
      if (c == '\'') {
        Open(S::Str, Line, i);
      } else if (c == '"') {
        Open(S::Quote, Line, i);
      } else if (c == '[' && !Oracle()) {
        Open(S::Bracket, Line, i);
      } else if (Oracle() && (c == 'q' || c == 'Q') && next == '\'' && i + 2 < end &&
                 (i == 0 || !IsClientWordChar(Line[i - 1]) ||
                  ((Line[i - 1] == 'n' || Line[i - 1] == 'N') && (i == 1 || !IsClientWordChar(Line[i - 2]))))) {
        Open(S::QStr, Line, i);
        QClose = QuoteCloser(Line[i + 2]);
        i += 2;
      } else if (IsClientWordChar(c)) {
        // A word is read whole, so that a q inside it opens nothing.
        const size_t word = i;
        while (i + 1 < end && IsClientWordChar(Line[i + 1]))
          ++i;
        LastCodeChar = Line[i];
        if (Deciding)
          NoteWord(Line.substr(word, i + 1 - word));
      } else if (Deciding) {
        NoteWord(std::string_view(&c, 1));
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
      if (ClosedAt == std::string_view::npos)
        ClosedAt = i;
      continue;
    }
    case S::QStr:
      if (c == QClose && next == '\'') {
        State = S::Code;
        LastCodeChar = '\'';
        ++i;
        if (ClosedAt == std::string_view::npos)
          ClosedAt = i;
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
        if (--Depth == 0 || Oracle()) {
          State = S::Code;
          if (ClosedAt == std::string_view::npos)
            ClosedAt = i;
        }
      }
      continue;
    }
  }
}

void TClientCommandScan::TState::FeedLine(std::string_view Line, std::string_view BreakBefore) {
  ++LineNo;
  const bool began_in_token = InToken();
  const size_t shown_before = TokenText.size();
  if (began_in_token) {
    AppendShown(TokenText, BreakBefore);
    AppendShown(TokenText, Line);
    if (!Refused)
      if (std::optional<std::string> reason = CheckTokenLine(Line)) {
        Refused = TClientCommandLine{LineNo, "", "", *std::move(reason)};
        switch (State) {
        case S::Str:
        case S::QStr: Refused->Kind = "literal"; break;
        case S::Bracket:
        case S::Quote: Refused->Kind = "quoted name"; break;
        case S::Block:
        case S::Code:
        case S::Line: Refused->Kind = "comment"; break;
        }
        Extending = true;
      }
  } else if (Oracle()) {
    EndedAt = 0;
    const std::string_view text = ClientLineTrim(Line);
    const bool ends_statement =
        text == "/" || text == "." || (text.empty() && !PlSql && !BlankLinesKept && !AtStatementStart);
    const bool line_command = AtStatementStart && IsSqlPlusLineCommand(Line);
    if (line_command)
      NoteBlankLinesSetting(Line);
    if (ends_statement || line_command) {
      if (ends_statement)
        AtStatementStart = true, PlSql = false, Deciding = false;
      return;
    }
  }
  // The text of the token the line began in, up to its closing quote when it closes here.
  std::string began_token = began_in_token && Extending ? TokenText : std::string();
  LastCodeChar = 0;
  ClosedAt = std::string_view::npos;
  ScanChars(Line);
  if (State == S::Line)
    State = S::Code;
  if (Extending && began_in_token) {
    const bool closed = ClosedAt != std::string_view::npos;
    if (closed && shown_before + BreakBefore.size() + ClosedAt + 1 < began_token.size())
      began_token.resize(shown_before + BreakBefore.size() + ClosedAt + 1);
    Refused->Inside = began_token.substr(0, kShown);
    if (closed || began_token.size() > kShown) {
      if (!closed || began_token.size() > kShown)
        Refused->Inside += "...";
      Extending = false;
    }
  }
  if (Oracle() && !PlSql) {
    // SQL*Plus ends a SQL statement at a line ending in ";", inside quotes or not.
    const std::string_view text = ClientLineTrim(Line);
    const bool semicolon = !text.empty() && text.back() == ';';
    if (State == S::Code && LastCodeChar == ';')
      AtStatementStart = true, Deciding = false;
    else if (InToken() && semicolon && EndedAt == 0)
      EndedAt = LineNo;
  }
}

std::optional<TClientCommandLine> TClientCommandScan::TState::Feed(std::string_view Text) {
  size_t begin = 0;
  for (;;) {
    size_t end = begin;
    while (end < Text.size() && !IsClientBreak(Text[end]))
      ++end;
    FeedLine(Text.substr(begin, end - begin), LastBreak);
    if (end >= Text.size()) {
      // The piece ends a line: the next piece begins the next one.
      LastBreak = "\r\n";
      break;
    }
    const size_t length = end + 1 < Text.size() && Text[end] == '\r' && Text[end + 1] == '\n' ? 2 : 1;
    LastBreak = std::string(Text.substr(end, length));
    begin = end + length;
    if (begin >= Text.size())
      break;
  }
  return Refused;
}

TClientCommandScan::TClientCommandScan(TLineClient Client) : FState(std::make_unique<TState>(Client)) {}
TClientCommandScan::~TClientCommandScan() = default;

std::optional<TClientCommandLine> TClientCommandScan::Feed(std::string_view Text) { return FState->Feed(Text); }

std::optional<TClientCommandLine> FindClientCommandLine(std::string_view Script, TLineClient Client) {
  return TClientCommandScan(Client).Feed(Script);
}

std::string ClientCommandRefusal(const TClientCommandLine& Found, TLineClient Client) {
  const char* client = Client == TLineClient::lcSqlCmd ? "sqlcmd" : "SQL*Plus";
  return fmt::format("line {} begins inside the {} {} {}; {} reads a script line by line and does not "
                     "respect quotes, so a name or text from the source could run commands on the "
                     "machine that applies the script",
                     Found.Line, Found.Kind, VisibleText(Found.Inside), Found.Reason, client);
}

} // namespace orv
