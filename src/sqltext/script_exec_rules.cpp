// The rules of TScriptExec2 that decide, element by element and per dialect, where a batch
// ends: separator lines, semicolons, blocks, delimiter commands and printed messages.

#include "sqltext/script_exec.h"

#include "core/text_compare.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace orv {

static bool IsOneOf(const TScriptElement& Element, std::initializer_list<std::string_view> Words) {
  return std::any_of(Words.begin(), Words.end(),
                     [&](std::string_view w) { return Element.Is(w); });
}

static bool IsDataChangeWord(const TScriptElement& Element) {
  return IsOneOf(Element, {"insert", "update", "delete", "merge", "bulk"});
}

// Words that begin statements a merged data-change batch must not be cut around: once one of
// them stands in a run, the rest of the batch goes to the server whole.
static bool StopsMerging(const TScriptElement& Element) {
  return IsOneOf(Element, {"if", "while", "begin", "declare", "exec", "execute", "drop",
                           "truncate", "grant", "revoke", "deny", "raiserror", "throw",
                           "return", "goto", "waitfor", "set", "select", "with", "print"});
}

// Routine kinds: their bodies hold semicolons (and, on Oracle, end only at "/").
static bool IsRoutineWord(const TScriptElement& Element, TProcessStyle Lang) {
  if (IsOneOf(Element, {"function", "procedure", "proc", "trigger"}))
    return true;
  if (Lang == TProcessStyle::psMySQL)
    return Element.Is("event");
  if (Lang == TProcessStyle::psOracle)
    return IsOneOf(Element, {"package", "type", "java", "library"});
  return false;
}

// Words after CREATE or ALTER that name some other kind of object.
static bool IsOtherObjectWord(const TScriptElement& Element) {
  return IsOneOf(Element, {"table", "view", "index", "database", "schema", "sequence", "synonym",
                           "user", "role", "tablespace", "server", "extension", "domain",
                           "materialized", "policy", "rule", "operator", "login", "logfile",
                           "collation", "statistics", "publication", "subscription", "as"});
}

bool TScriptExec2::IsSqlServer() const {
  return Lang == TProcessStyle::psSQLServer || Lang == TProcessStyle::psSQLServer25;
}

void TScriptExec2::ResetStatement() {
  FStmtFirst.clear();
  FStmtFirstSource.clear();
  FStmtKind = TStmtKind::skNone;
  FStmtWords = 0;
  FStmtLiteral.clear();
  FPrevWord.clear();
  FSelect = false;
  FWithDataChange = false;
  FPlSqlUnit = false;
  FCallSpec = false;
  FAfterAsIs = false;
  FInBody = false;
  FDepth = 0;
  FDmlRun = false;
  FInMerge = false;
  FDmlCount = 0;
  FPendingEnd = false;
  FUnitDmlCount = 0;
  PopOffAll("");
}

// Comments before a line that never reaches the server (a message, a SQL*Plus command) go
// with it, so that the next batch is the script's text from the next line on.
void TScriptExec2::DropPendingComments() {
  // A bare ";" ends no statement: it goes with the comments, so that the batch after a message
  // never starts with text from before the message.
  std::string pending = FBatch;
  std::replace(pending.begin(), pending.end(), ';', ' ');
  if (!IsCommentOnly(pending, /*ExecComments=*/IsMySql()))
    return;
  FBatch.clear();
  FBatchLine = -1;
}

bool TScriptExec2::EndBatch() {
  const std::int32_t unit_rows = FUnitDmlCount;
  const std::int32_t line = BatchLine();
  const bool result = RunBatch(FSelect);
  ResetStatement();
  if (result && PrintMsgOnBuffer && unit_rows > BufferDMLRows)
    ReportMergedRows(unit_rows, line);
  return result;
}

bool TScriptExec2::RunLoop() {
  for (;;) {
    if (Cancel)
      return false;
    TScriptElement element = Read();
    if (element.IsEof())
      return true;
    if (!HandleElement(element))
      return false;
  }
}

bool TScriptExec2::HandleElement(TScriptElement& Element) {
  if (!FMySQLDelim.empty())
    return HandleDelimiterMode(Element);
  bool handled = false;
  if (Element.AtLineStart && !Element.IsBlank()) {
    for (auto rule : {&TScriptExec2::TrySeparatorLine, &TScriptExec2::TryOracleSlash,
                      &TScriptExec2::TryDelimiterCommand}) {
      if (!(this->*rule)(Element, handled))
        return false;
      if (handled)
        return true;
    }
  }
  if (!IsSignificant(Element)) {
    Append(Element);
    return true;
  }
  for (auto rule :
       {&TScriptExec2::TryPrint, &TScriptExec2::TryRemark, &TScriptExec2::TrySqlPlusSet}) {
    if (!(this->*rule)(Element, handled))
      return false;
    if (handled)
      return true;
  }
  bool split = false;
  if (!BeforeDataChangeWord(Element, split))
    return false;
  if (IsSqlServer() && FStmtWords == 0 && Element.Is("larchexec"))
    Element.Source = "exec";
  if (Element.Token != ';')
    TrackWord(Element);
  else if (FPendingEnd)
    ResolveEnd(Element);
  if (split)
    FDmlCount = 1;
  if (Element.EndsWithSemicolon() && StatementEndsAtSemicolon())
    return HandleStatementEnd(Element);
  Append(Element);
  return true;
}

// ---- separators ----------------------------------------------------------------------------

// The separator word ("go") ends a batch only as the first word of its line, with nothing after
// it but a repeat count and comments; anything else makes it text (a column alias, say). Such a
// line ends the batch also while a BEGIN is open, as the server's own tools have it: one BEGIN
// without its END (BEGIN DISTRIBUTED TRANSACTION, a typing slip) must not join the rest of the
// script into one batch.
bool TScriptExec2::TrySeparatorLine(const TScriptElement& Element, bool& Handled) {
  Handled = false;
  if (IsMySql() || IsOracle() || ExecDelimiter.empty() || ExecDelimiter == ";" ||
      !Element.IsWord() || !SameText(Element.Text, ExecDelimiter))
    return true;
  const TTokenBreak ends = Element.Break;
  if (ends != TTokenBreak::tbCRLF && ends != TTokenBreak::tbSpace && ends != TTokenBreak::tbNone)
    return true;
  std::vector<TScriptElement> line;
  if (ends != TTokenBreak::tbCRLF)
    ReadRestOfLine(line);
  std::int32_t times = 1;
  bool counted = false, commented = false, fits = true;
  for (const TScriptElement& next : line) {
    if (next.IsEof() || next.IsBlank())
      continue;
    if (next.IsComment()) {
      commented = true;
      continue;
    }
    if (!counted && !commented && next.Token == tkInteger && next.Source.size() < 10 &&
        (next.Break == TTokenBreak::tbCRLF || next.Break == TTokenBreak::tbSpace ||
         next.Break == TTokenBreak::tbNone)) {
      times = std::max(1, std::atoi(next.Source.c_str()));
      counted = true;
      continue;
    }
    fits = false;
    break;
  }
  if (!fits) {
    for (auto it = line.rbegin(); it != line.rend(); ++it)
      Unread(std::move(*it));
    return true;
  }
  Handled = true;
  const bool result = RunBatch(FSelect, times);
  ResetStatement();
  return result;
}

// Oracle: "/" alone on its line ends the batch (a PL/SQL unit, or a statement without its
// semicolon) and is not sent; elsewhere it divides.
bool TScriptExec2::TryOracleSlash(const TScriptElement& Element, bool& Handled) {
  Handled = false;
  if (!IsOracle() || Element.Source != "/" || Element.Dotted)
    return true;
  std::vector<TScriptElement> line;
  if (!Element.EndsLine())
    ReadRestOfLine(line);
  const bool alone = std::all_of(line.begin(), line.end(), [](const TScriptElement& e) {
    return e.IsEof() || e.IsBlank() || e.Token == tkLineComment;
  });
  if (!alone || Element.Break == TTokenBreak::tbSemiColon) {
    for (auto it = line.rbegin(); it != line.rend(); ++it)
      Unread(std::move(*it));
    return true;
  }
  Handled = true;
  return EndBatch();
}

// MySQL: "DELIMITER x" at the start of a line sets the text that ends statements; ";" again
// ends delimiter mode. The command's line never reaches a batch.
bool TScriptExec2::TryDelimiterCommand(const TScriptElement& Element, bool& Handled) {
  Handled = false;
  if (!IsMySql() || !Element.Is("delimiter"))
    return true;
  std::vector<TScriptElement> line;
  std::string delimiter;
  if (Element.Break == TTokenBreak::tbSemiColon)
    delimiter = ";";
  if (!Element.EndsLine()) {
    ReadRestOfLine(line);
    bool started = !delimiter.empty();
    for (const TScriptElement& next : line) {
      if (next.IsEof())
        break;
      if (next.IsBlank() || next.IsComment()) {
        if (started)
          break;
        continue;
      }
      started = true;
      delimiter += next.Source;
      if (next.Break == TTokenBreak::tbSpace || next.EndsLine())
        break;
      delimiter += next.Ending;
    }
  }
  // Alone on its line inside a statement the word is a name (a column called delimiter).
  if (delimiter.empty() && FStmtWords != 0 && FMySQLDelim.empty()) {
    for (auto it = line.rbegin(); it != line.rend(); ++it)
      Unread(std::move(*it));
    return true;
  }
  Handled = true;
  // A DELIMITER with nothing after it at the end of the text sets nothing.
  const bool at_end = !line.empty() && line.back().IsEof();
  if (delimiter.empty() && (at_end || !ReadDelimiterOnNextLine(delimiter)))
    return true;
  bool result = true;
  // Comments before the command go with it: the batch after it starts on the next line.
  if (!IsCommentOnly(FBatch, /*ExecComments=*/true))
    result = EndBatch();
  FBatch.clear();
  FBatchLine = -1;
  ResetStatement();
  FMySQLDelim = delimiter == ";" ? std::string() : delimiter;
  return result;
}

// A DELIMITER alone on its line names its delimiter on the next line that holds any text: that
// line's text is the delimiter, and neither line reaches a batch. False at the end of the text.
bool TScriptExec2::ReadDelimiterOnNextLine(std::string& Delimiter) {
  for (;;) {
    std::vector<TScriptElement> line;
    ReadRestOfLine(line);
    std::string text;
    for (const TScriptElement& next : line)
      if (!next.IsComment())
        text += next.Source + next.Ending;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      Delimiter = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
      return true;
    }
    if (line.empty() || line.back().IsEof())
      return false;
  }
}

bool TScriptExec2::HandleDelimiterMode(const TScriptElement& Element) {
  bool handled = false;
  if (Element.AtLineStart && !TryDelimiterCommand(Element, handled))
    return false;
  if (handled)
    return true;
  if (IsSignificant(Element) && Element.Token != ';')
    TrackWord(Element);
  Append(Element);
  if (Element.IsString() || !IsSignificant(Element))
    return true;
  std::size_t end = FBatch.size();
  while (end > 0 && static_cast<unsigned char>(FBatch[end - 1]) <= 32)
    --end;
  if (end < FMySQLDelim.size() ||
      FBatch.compare(end - FMySQLDelim.size(), FMySQLDelim.size(), FMySQLDelim) != 0)
    return true;
  FBatch.resize(end - FMySQLDelim.size());
  return EndBatch();
}

// ---- messages ------------------------------------------------------------------------------


// The line break that ends Element's line ("\r\n" or "\n"), or nothing when it ends none.
static std::string LineBreakEnding(const TScriptElement& Element) {
  for (const std::string* text : {&Element.Ending, &Element.Source}) {
    const auto at = text->find('\n');
    if (at == std::string::npos)
      continue;
    return at > 0 && (*text)[at - 1] == '\r' ? "\r\n" : "\n";
  }
  return {};
}

// SQL Server: PRINT of one literal, alone on the rest of its line, at the start of a batch or
// between merged data-change statements, is a message; any other PRINT goes to the server.
bool TScriptExec2::TryPrint(const TScriptElement& Element, bool& Handled) {
  Handled = false;
  if (!IsSqlServer() || !Element.Is("print"))
    return true;
  if (FStmtWords != 0 && !(FDmlRun && !FInMerge && FDepth == 0))
    return true;
  std::vector<TScriptElement> line;
  if (!Element.EndsLine() && Element.Break == TTokenBreak::tbSpace)
    ReadRestOfLine(line);
  std::optional<std::string> message;
  bool fits = !line.empty();
  bool ended_by_semicolon = false;
  for (const TScriptElement& next : line) {
    if (next.IsEof() || next.IsBlank() || next.IsComment())
      continue;
    if (!message && next.IsString()) {
      message = UnquoteLiteral(next.Source);
      fits = message.has_value();
      if (!fits)
        break;
      ended_by_semicolon = next.EndsWithSemicolon();
      continue;
    }
    if (message && next.Token == ';') {
      ended_by_semicolon = true;
      continue;
    }
    fits = false;
    break;
  }
  // A message that runs to the end of its line keeps that line's break, as it was written.
  if (fits && message && !ended_by_semicolon)
    *message += LineBreakEnding(line.back());
  if (!fits || !message) {
    for (auto it = line.rbegin(); it != line.rend(); ++it)
      Unread(std::move(*it));
    return true;
  }
  Handled = true;
  if (FStmtWords != 0 && !EndBatch())
    return false;
  DropPendingComments();
  return RaisePrint(*message, Element.Line);
}

// Oracle: REM and REMARK at the start of a statement make the rest of their line a message.
bool TScriptExec2::TryRemark(const TScriptElement& Element, bool& Handled) {
  Handled = false;
  if (!IsOracle() || FStmtWords != 0 || !Element.AtLineStart ||
      !(Element.Is("rem") || Element.Is("remark")))
    return true;
  std::vector<TScriptElement> line;
  if (!Element.EndsLine())
    ReadRestOfLine(line);
  std::string message;
  for (const TScriptElement& next : line)
    message += next.Source + next.Ending;
  const auto first = message.find_first_not_of(" \t\r\n");
  message = first == std::string::npos
                ? std::string()
                : message.substr(first, message.find_last_not_of(" \t\r\n") - first + 1);
  Handled = true;
  DropPendingComments();
  return RaisePrint(message, Element.Line);
}

// Oracle: a SQL*Plus SET or WHENEVER command line is dropped; SET TRANSACTION, ROLE and
// CONSTRAINTS are SQL.
bool TScriptExec2::TrySqlPlusSet(const TScriptElement& Element, bool& Handled) {
  Handled = false;
  if (!IsOracle() || FStmtWords != 0 || !(Element.Is("set") || Element.Is("whenever")))
    return true;
  std::vector<TScriptElement> line;
  if (!Element.EndsLine())
    ReadRestOfLine(line);
  if (Element.Is("whenever")) {
    Handled = true;
    DropPendingComments();
    return true;
  }
  const auto next = std::find_if(line.begin(), line.end(), [](const TScriptElement& e) {
    return !e.IsBlank() && !e.IsComment();
  });
  if (next != line.end() &&
      IsOneOf(*next, {"transaction", "role", "constraint", "constraints"})) {
    for (auto it = line.rbegin(); it != line.rend(); ++it)
      Unread(std::move(*it));
    return true;
  }
  Handled = true;
  DropPendingComments();
  return true;
}

// ---- statements ----------------------------------------------------------------------------

// SQL Server: merges a run of data-change statements without separators into batches of
// BufferDMLRows statements (the first word of the run is not counted) below MaxDMLBuffer bytes.
bool TScriptExec2::BeforeDataChangeWord(const TScriptElement& Element, bool& Split) {
  Split = false;
  if (!IsSqlServer() || !FDmlRun || FDepth != 0 || FStmtWords == 0)
    return true;
  if (Element.Is("create") || Element.Is("alter")) {
    // A definition after data changes runs in a batch of its own, up to the separator.
    if (!EndBatch())
      return false;
    return true;
  }
  if (StopsMerging(Element)) {
    FDmlRun = false;
    return true;
  }
  if (!IsDataChangeWord(Element) || FInMerge || FPrevWord == "bulk")
    return true;
  if (FDmlCount > BufferDMLRows || static_cast<std::int64_t>(FBatch.size()) >= MaxDMLBuffer) {
    if (!RunBatch(/*Select=*/false))
      return false;
    ResetStatement();
    Split = true;
    return true;
  }
  ++FDmlCount;
  return true;
}

void TScriptExec2::DecideStatementKind(const TScriptElement& Element) {
  if (IsRoutineWord(Element, Lang)) {
    // Oracle's ALTER TRIGGER, ALTER TYPE, ALTER PROCEDURE ... are plain statements ended by
    // ";"; only CREATE makes a PL/SQL unit that runs to its "/" line.
    if (IsOracle() && FStmtFirst == "alter") {
      FStmtKind = TStmtKind::skOther;
      return;
    }
    FStmtKind = TStmtKind::skRoutine;
    if (IsOracle())
      FPlSqlUnit = true;
    return;
  }
  if (IsOtherObjectWord(Element) || Element.Text == "(" || FStmtWords > 12)
    FStmtKind = TStmtKind::skOther;
}

void TScriptExec2::ResolveEnd(const TScriptElement& Next) {
  FPendingEnd = false;
  if (IsOneOf(Next, {"if", "loop", "while", "repeat", "for"}))
    return;
  if (Next.Is("case")) {
    PopOff("case");
    return;
  }
  const std::string newest = FirstPopItem();
  if (newest == "case" || newest == "begin")
    PopOff(newest);
  else
    PopOff("begin");
}

void TScriptExec2::TrackWord(const TScriptElement& Element) {
  if (FPendingEnd)
    ResolveEnd(Element);
  const std::string& text = Element.Text;
  const bool opens = text == "(" || Element.Break == TTokenBreak::tbOpenBracket;
  const bool closes = text == ")" || Element.Break == TTokenBreak::tbCloseBracket;
  FDepth += (text == "(") + (Element.Break == TTokenBreak::tbOpenBracket);
  FDepth -= (text == ")") + (Element.Break == TTokenBreak::tbCloseBracket);
  FDepth = std::max(FDepth, 0);
  (void)opens;
  (void)closes;
  const bool first = FStmtWords == 0;
  ++FStmtWords;
  if (first) {
    FStmtFirst = Element.IsWord() ? LowerCaseAscii(text) : text;
    FStmtFirstSource = Element.Source;
    if (Element.Is("select") || Element.Is("with") || (IsMySql() && Element.Is("show")) ||
        (IsSqlServer() && Element.Is("larchexec")))
      FSelect = true;
    if (Element.Is("create") || Element.Is("alter"))
      FStmtKind = TStmtKind::skUndecided;
    // An anonymous block runs whole, up to its "/": cut at its first semicolon it could not
    // compile.
    if (IsOracle() && (Element.Is("declare") || Element.Is("begin")))
      FPlSqlUnit = true;
    if (IsSqlServer() && IsDataChangeWord(Element)) {
      FDmlRun = true;
      FDmlCount = 0;
      FInMerge = Element.Is("merge");
    }
  } else {
    if (FStmtWords == 2 && Element.IsString())
      FStmtLiteral = Element.Source;
    if (FStmtKind == TStmtKind::skUndecided && Element.IsWord())
      DecideStatementKind(Element);
    if (FStmtFirst == "with" && FDepth == 0 && IsDataChangeWord(Element))
      FSelect = false;
    if (FDmlRun && Element.Is("merge") && FDepth == 0)
      FInMerge = true;
  }
  if (FPlSqlUnit && FStmtKind == TStmtKind::skRoutine && Element.IsWord() &&
      IsDataChangeWord(Element) && Element.Text != "bulk")
    ++FUnitDmlCount;
  if (FPlSqlUnit && FStmtKind == TStmtKind::skRoutine && Element.IsWord()) {
    if (FAfterAsIs && (Element.Is("language") || Element.Is("external")))
      FCallSpec = true;
    // A user-defined aggregate (AGGREGATE USING its type) has no body: it ends at its ";".
    if (!FInBody && Element.Is("aggregate"))
      FCallSpec = true;
    FAfterAsIs = FDepth == 0 && (Element.Is("as") || Element.Is("is"));
    if (FAfterAsIs || Element.Is("begin") || Element.Is("declare"))
      FInBody = true;
  }
  if (FStmtKind == TStmtKind::skRoutine && (IsMySql() || !IsOracle()) && !IsSqlServer()) {
    // Blocks of routine bodies written without a delimiter (MySQL) or as a standard SQL body
    // (PostgreSQL's BEGIN ATOMIC): their semicolons end nothing until the matching END.
    if (Element.Is("begin") && IsMySql())
      PopOn("begin", TCurrentMode::cmNone, Element.Line);
    else if (Element.Is("atomic") && FPrevWord == "begin")
      PopOn("begin", TCurrentMode::cmNone, Element.Line);
    else if (Element.Is("case") && FPrevWord != "end")
      PopOn("case", TCurrentMode::cmNone, Element.Line);
    else if (Element.Is("end")) {
      if (Element.EndsWithSemicolon() || !IsMySql())
        ResolveEnd(TScriptElement{});
      else
        FPendingEnd = true;
    }
  }
  if (Element.IsWord())
    FPrevWord = LowerCaseAscii(text);
}

bool TScriptExec2::StatementEndsAtSemicolon() const {
  if (IsSqlServer())
    return FDmlRun && FDepth == 0 && !InPopList("begin", TPopScan::scAnywhere);
  if (IsOracle())
    return !FPlSqlUnit || FCallSpec;
  return !InPopList("begin", TPopScan::scAnywhere);
}

bool TScriptExec2::HandleStatementEnd(const TScriptElement& Element) {
  if (IsOracle()) {
    // Oracle refuses a statement's final semicolon; only PL/SQL keeps its own.
    if (Element.Token != ';')
      AppendText(Element.Source);
    if (FBatchLine < 0 && Element.Token != ';')
      FBatchLine = Element.Line;
  } else {
    Append(Element);
  }
  if (IsMySql() && FStmtFirst == "select" && FStmtWords == 2 && !FStmtLiteral.empty() &&
      FStmtLiteral.find_first_of("\r\n") == std::string::npos) {
    if (const std::optional<std::string> literal = UnquoteLiteral(FStmtLiteral)) {
      // A SELECT of one literal only announces progress: it is shown, not run.
      const std::int32_t line = BatchLine();
      const std::string message = FStmtFirstSource + " " + *literal;
      FBatch.clear();
      FBatchLine = -1;
      ResetStatement();
      return RaisePrint(message, line);
    }
  }
  return EndBatch();
}

} // namespace orv
