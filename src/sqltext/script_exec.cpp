/*
 * Reads loaded SQL text element by element, collects it in FBatch and hands each finished batch to
 * the owner's OnRunScript. ProcessScript drives the loop: Read serves elements that were put back
 * before it asks the lexer for more, Append copies them as written, and RunBatch empties FBatch
 * and calls the handler. Two line counters are shared: FLine follows the reader, FBatchLine
 * remembers where the batch's first statement element stood. Failures go through RaiseError, which
 * asks the owner whether to go on, or throws when no handler is set. A load has to come before
 * ProcessScript, and Finish frees the text.
 */
#include "sqltext/script_exec.h"

#include "core/larch_stream.h"
#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orv {

bool TScriptElement::Is(std::string_view Word) const {
  return Token == tkSymbol && !Dotted && SameText(Text, Word);
}

// Some elements, such as a line comment or white space, can carry the line break inside Source
// instead of in Break, so both are checked.
bool TScriptElement::EndsLine() const {
  if (Break == TTokenBreak::tbCRLF)
    return true;
  return !Source.empty() && Source.back() == '\n';
}

static std::int32_t CountLF(std::string_view Text) {
  return static_cast<std::int32_t>(std::count(Text.begin(), Text.end(), '\n'));
}

// CRLF counts once, at its LF: "a\r\nb\rc\n" gives 3. FLine is advanced by CountLF instead, which
// ignores a lone CR.
std::int32_t CountLineBreaks(std::string_view Text) {
  std::int32_t count = 0;
  for (std::size_t index = 0; index < Text.size(); ++index) {
    if (Text[index] == '\n')
      ++count;
    else if (Text[index] == '\r' && (index + 1 >= Text.size() || Text[index + 1] != '\n'))
      ++count;
  }
  return count;
}

bool IsCommentOnly(std::string_view Text, bool ExecComments) {
  std::size_t at = 0;
  while (at < Text.size()) {
    const auto c = static_cast<unsigned char>(Text[at]);
    if (c <= 32) {
      ++at;
      continue;
    }
    if (Text.compare(at, 2, "--") == 0) {
      const std::size_t end = Text.find_first_of("\r\n", at);
      if (end == std::string_view::npos)
        return true;
      at = end;
      continue;
    }
    if (Text.compare(at, 2, "/*") == 0) {
      if (ExecComments && (Text.compare(at, 3, "/*!") == 0 || Text.compare(at, 4, "/*M!") == 0))
        return false;
      const std::size_t end = Text.find("*/", at + 2);
      if (end == std::string_view::npos)
        return false;
      at = end + 2;
      continue;
    }
    return false;
  }
  return true;
}

// 'it''s' becomes it's, while 'a' 'b' gives nullopt because the quote after a is followed by a
// space. The length check keeps a lone quote from serving as both opening and closing quote.
std::optional<std::string> UnquoteLiteral(std::string_view Text) {
  if (!Text.empty() && (Text[0] == 'N' || Text[0] == 'n') && Text.size() > 1 && Text[1] == '\'')
    Text.remove_prefix(1);
  if (Text.size() < 2)
    return std::nullopt;
  const char quote = Text[0];
  if ((quote != '\'' && quote != '"') || Text.back() != quote)
    return std::nullopt;
  std::string out;
  for (std::size_t at = 1; at + 1 < Text.size(); ++at) {
    if (Text[at] == quote) {
      // Inside the literal a quote stands only doubled; a single one means two literals.
      if (at + 2 >= Text.size() || Text[at + 1] != quote)
        return std::nullopt;
      ++at;
    }
    out += Text[at];
  }
  return out;
}

// The cast to unsigned keeps UTF-8 bytes above 127 from comparing as negative and being cut off.
// The result points into the caller's text and must not outlive it.
static std::string_view TrimView(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= 32)
    Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= 32)
    Text.remove_suffix(1);
  return Text;
}

// Batches must repeat the script exactly, so the base reader may not drop a dotted prefix that
// runs into another token.
TScriptExec2::TScriptExec2() { FKeepDottedPrefix = true; }

TScriptExec2::~TScriptExec2() = default;

// Needs FProcStream to be set. FLoaded becomes true last, so after LoadFromFile has cleared it, a
// failure in here leaves nothing to run. The statement fields are not touched; ProcessScript
// resets them.
void TScriptExec2::StartLexer() {
  FLex = std::make_unique<TLexor>(*FProcStream);
  FLex->SetLanguage(Lang);
  FLex->SetAllowInlineComments(true);
  FLex->SetAllowComments(true);
  FLex->SetIsXMLStyle(false);
  FLex->SetAllowSpaceToBracket(false);
  FLex->SetDollarQuotes(true);
  FLex->Initialize();
  SetFastMode(false);
  SetEof(false);
  SetBracketOpenCount(0);
  FBatch.clear();
  FLine = 0;
  FBatchLine = -1;
  FPending.clear();
  FLexAtLineStart = true;
  PopOffAll("");
  FLoaded = true;
}

void TScriptExec2::Load(const std::string& Script) {
  // The lexer was built over the old stream, so it goes before that stream is replaced.
  FLex.reset();
  FSourceName.clear();
  FProcStream = std::make_unique<TLarchStream>(TLarchStream::FromText(Script));
  StartLexer();
}

void TScriptExec2::LoadFromFile(const std::filesystem::path& ScriptFilename) {
  FLex.reset();
  FProcStream.reset();
  FLoaded = false;
  FSourceName = ScriptFilename.string();
  try {
    FProcStream = std::make_unique<TLarchStream>(ScriptFilename, TFileMode::fmOpenRead);
    StartLexer();
  } catch (const std::exception& e) {
    FLex.reset();
    FProcStream.reset();
    throw std::runtime_error("script file \"" + FSourceName + "\" cannot be read: " + e.what());
  }
}

void TScriptExec2::Finish() {
  PopOffAll("");
  FBatch.clear();
  FPending.clear();
  CloseText();
  FLoaded = false;
}

// Line and AtLineStart are fixed when an element leaves the lexer. One that was put back returns
// with both unchanged and is not counted again, so FLine can be ahead of the element being
// handled.
TScriptElement TScriptExec2::Read() {
  if (!FPending.empty()) {
    TScriptElement element = std::move(FPending.front());
    FPending.pop_front();
    return element;
  }
  TScriptElement element;
  element.Line = FLine;
  if (Eof() || !Lex())
    return element;
  NextToken();
  if (Eof() && Element().empty())
    return element;
  element.Text = Element();
  element.Source = SourceElement();
  element.Token = Eof() ? static_cast<std::uint16_t>(tkSymbol) : Token();
  element.State = State();
  element.Dotted = HasFullStop();
  if (!Eof()) {
    element.Break = Lex()->EndsWith();
    element.Ending = Lex()->WrittenEnding();
  }
  // A dotted name cut off by the end of the text still is text of the script.
  if (element.Token == tkEOF)
    element.Token = tkSymbol;
  // The flag is stored before this element changes it. Blanks without a line break leave it alone,
  // so an indented "go" still counts as first on its line.
  element.AtLineStart = FLexAtLineStart;
  FLine += CountLF(element.Source) + CountLF(element.Ending);
  if (element.EndsLine())
    FLexAtLineStart = true;
  else if (!element.IsBlank())
    FLexAtLineStart = false;
  return element;
}

// Call this only when the current element does not end its line, or the whole next line is
// swallowed. At least one element is added, and at the end of the text the last one is the EOF
// element, which callers test for.
void TScriptExec2::ReadRestOfLine(std::vector<TScriptElement>& Line) {
  for (;;) {
    TScriptElement element = Read();
    if (element.IsEof()) {
      Line.push_back(std::move(element));
      return;
    }
    const bool ends = element.EndsLine();
    Line.push_back(std::move(element));
    if (ends)
      return;
  }
}

bool TScriptExec2::IsExecComment(const TScriptElement& Element) const {
  return IsMySql() && Element.Token == tkBlockComment &&
         (Element.Source.rfind("/*!", 0) == 0 || Element.Source.rfind("/*M!", 0) == 0);
}

bool TScriptExec2::IsSignificant(const TScriptElement& Element) const {
  if (Element.IsBlank())
    return false;
  return !Element.IsComment() || IsExecComment(Element);
}

void TScriptExec2::Append(const TScriptElement& Element) {
  if (FBatchLine < 0 && IsSignificant(Element))
    FBatchLine = Element.Line;
  FBatch += Element.Source;
  FBatch += Element.Ending;
}

void TScriptExec2::AppendText(std::string_view Text) { FBatch += Text; }

int32_t TScriptExec2::BatchLine() const {
  if (FBatchLine >= 0)
    return FBatchLine;
  return FLine >= 2 ? FLine - 1 : 1;
}

// Without a handler, a throw from RunBatch is caught in ProcessScript, which calls this again, so
// the error leaves ProcessScript as std::runtime_error. The line passed on is the reader's
// position, not the start of the statement.
bool TScriptExec2::RaiseError(const std::string& Message, const std::string& Statement) {
  if (!OnScriptError)
    throw std::runtime_error(Message);
  bool go_on = true;
  OnScriptError(*this, Message, Statement, go_on, std::max(FLine, 1));
  return go_on;
}

// Does not reset the statement state; callers follow it with ResetStatement. A Times of 0 or less
// runs the batch once, and when the error handler lets the run go on after a failure, the
// remaining repeats still run.
bool TScriptExec2::RunBatch(bool Select, int32_t Times) {
  if (Cancel)
    return false;
  std::string text;
  text.swap(FBatch);
  // Has to be taken before FBatchLine is cleared, or the fallback based on FLine would be used.
  const std::int32_t line = BatchLine();
  FBatchLine = -1;
  PopOffAll("");
  const std::string_view trimmed = TrimView(text);
  if (trimmed.empty() || trimmed == ";" || trimmed == ExecDelimiter ||
      IsCommentOnly(text, /*ExecComments=*/IsMySql()))
    return true;
  // Blank lines around a statement are not part of it: the server's error then shows where the
  // statement starts.
  text = std::string(trimmed);
  bool go_on = true;
  for (std::int32_t run = 0; run < std::max(Times, 1) && go_on && !Cancel; ++run) {
    std::string error;
    try {
      OnRunScript(*this, text, Select, go_on, line, error);
    } catch (const std::exception& e) {
      go_on = RaiseError(e.what(), text);
    }
  }
  return go_on && !Cancel;
}

// A missing handler drops the message and the run goes on. Cancel also yields true here, because
// RunLoop tests it before the next element.
bool TScriptExec2::RaisePrint(const std::string& Text, std::int32_t Line) {
  if (Cancel || !OnPrint)
    return true;
  bool go_on = true;
  OnPrint(*this, Text, /*InIfBlock=*/false, go_on, Line);
  return go_on;
}

void TScriptExec2::ReportMergedRows(std::int32_t Rows, std::int32_t Line) {
  // A note only: the run goes on whatever the owner answers.
  (void)RaisePrint("-- Processed " + std::to_string(Rows) + " rows of a batch DML statement",
                   Line);
}

// A MySQL script that ends while its own delimiter is in force: the text after the last
// delimiter was never ended, so it is not run (a half-written routine must not reach the
// server), the run is not finished, and the owner is told what was left out.
bool TScriptExec2::EndInDelimiterMode() {
  std::string rest;
  rest.swap(FBatch);
  FBatchLine = -1;
  ResetStatement();
  // With only blanks or comments left there is nothing to report, but the run still counts as
  // unfinished.
  if (IsCommentOnly(rest, /*ExecComments=*/true))
    return false;
  const std::string_view trimmed = TrimView(rest);
  (void)RaiseError("The script ends before its delimiter \"" + FMySQLDelim +
                       "\": the text after the last one was not run",
                   std::string(trimmed));
  return false;
}

bool TScriptExec2::ProcessScript() {
  IsFinished = false;
  if (!FLoaded || !Lex())
    return false;
  if (!OnRunScript)
    throw std::logic_error(
        "OnRunScript must be set before TScriptExec.ProcessScript can be called.");
  // Other dialects keep the ExecDelimiter the owner has set.
  if (Lang == TProcessStyle::psSQLServer)
    ExecDelimiter = "go";
  else if (IsMySql())
    ExecDelimiter = ";";
  else if (IsOracle())
    ExecDelimiter = "/";
  // Lang may have been changed since the text was loaded.
  Lex()->SetLanguage(Lang);
  FMySQLDelim.clear();
  ResetStatement();
  try {
    if (!RunLoop())
      return false;
  } catch (const std::exception& e) {
    return RaiseError(e.what(), FBatch);
  }
  if (Cancel)
    return false;
  if (!FMySQLDelim.empty())
    return EndInDelimiterMode();
  // Text after the last separator still forms a batch.
  EndBatch();
  IsFinished = !Cancel;
  return IsFinished;
}

} // namespace orv
