#pragma once
// TScriptExec2: cuts a SQL script into the batches a connection runs one at a time, by the
// rules of the target's dialect, and reports the messages the script prints.

#include "core/core_types.h"
#include "sqltext/poplist_mgr.h"
#include "sqltext/token_kinds.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

ORV_ENUM(TScriptExecMode, semScriptBatch, semAdHocQuery)

class TScriptExec2;

/// One batch to run: its text, whether it returns rows, and the 0-based line of the loaded
/// text its first statement word stands on. Set Continue false to stop the run.
using TRunScriptEvent = std::function<void(TScriptExec2& Sender, const std::string& Script,
                                           bool Select, bool& Continue, int32_t RowsProcessed,
                                           std::string& ErrMsg)>;
/// A message the script prints (PRINT, REM, a MySQL SELECT of one literal), already unquoted.
using TPrintEvent = std::function<void(TScriptExec2& Sender, const std::string& Statement,
                                       bool InIfBlock, bool& Continue, int32_t RowsProcessed)>;
/// A failure while cutting or while a batch ran; Continue decides whether cutting goes on.
using TScriptErrorEvent =
    std::function<void(TScriptExec2& Sender, const std::string& ErrorMsg,
                       const std::string& Statement, bool& Continue, int32_t RowsProcessed)>;

/// One element of the script as the splitter sees it.
struct TScriptElement {
  std::string Text;   // as the element reader gives it (true/false quoted)
  std::string Source; // as written
  std::string Ending; // the break after it, as written
  std::uint16_t Token = tkEOF;
  TExtractState State = TExtractState::exsNone;
  TTokenBreak Break = TTokenBreak::tbNone;
  bool Dotted = false;
  /// 0-based line the element starts on.
  std::int32_t Line = 0;
  /// Only blanks stand before it on its line.
  bool AtLineStart = false;

  bool IsEof() const { return Token == tkEOF; }
  bool IsBlank() const { return Token == tkWhiteSpace || Token == '\t'; }
  bool IsComment() const { return Token == tkLineComment || Token == tkBlockComment; }
  bool IsString() const { return Token == tkString; }
  /// A plain word (not dotted, not quoted) whose text is Word, case ignored.
  bool Is(std::string_view Word) const;
  bool IsWord() const { return Token == tkSymbol && !Dotted; }
  /// A ";" element, or an element directly followed by ";".
  bool EndsWithSemicolon() const {
    return Token == ';' || Break == TTokenBreak::tbSemiColon;
  }
  /// The element ends its line (its break, or a line-break element).
  bool EndsLine() const;
};

/// The splitter. One object serves one run: Load or LoadFromFile, ProcessScript, Finish.
/// Batches are copies of the script as written (only separators, delimiter commands, printed
/// messages and the final semicolons of Oracle statements are left out), so that a batch's text
/// is exactly what the user wrote. Every event is raised on the thread that calls
/// ProcessScript; only Cancel may be set from another thread.
class TScriptExec2 : public TPoplistMgr {
public:
  TScriptExec2();
  ~TScriptExec2() override;

  TRunScriptEvent OnRunScript;
  TPrintEvent OnPrint;
  TScriptErrorEvent OnScriptError;

  /// The batch separator word ("go"); Oracle uses "/" and MySQL ";" whatever is set here.
  std::string ExecDelimiter = "go";
  TProcessStyle Lang = TProcessStyle::psSQLServer;
  /// Data-change statements merged into one SQL Server batch (the first batch of a run holds
  /// two more, each later one more: 502, 501, ... with 500).
  int32_t BufferDMLRows = 500;
  /// Size in bytes at which a merged data-change batch is sent before its next statement.
  int32_t MaxDMLBuffer = 4 * 1024 * 1024;
  /// Oracle: after a program unit holding more than BufferDMLRows data-change statements has
  /// run, a note "-- Processed N rows of a batch DML statement" reaches OnPrint.
  bool PrintMsgOnBuffer = true;
  TScriptExecMode ExecutionMode = TScriptExecMode::semScriptBatch;
  /// Set from any thread to stop before the next element or batch.
  std::atomic<bool> Cancel{false};
  /// The last run reached the end of the text and ran what was left.
  bool IsFinished = false;

  void SetLang(int Value) { Lang = static_cast<TProcessStyle>(Value); }

  /// Prepares a run over Text (UTF-8).
  void Load(const std::string& Script);
  /// Prepares a run over a file, read block by block; its encoding follows its byte-order
  /// mark, else its content. Throws std::runtime_error naming the file when it cannot be opened.
  void LoadFromFile(const std::filesystem::path& ScriptFilename);
  /// Runs the loaded script. False when nothing is loaded, when a handler stopped the run or
  /// when it was cancelled. Throws std::logic_error when OnRunScript is not set.
  bool ProcessScript();
  /// Frees the text and the lexer.
  void Finish();

  /// The text of the batch being collected.
  const std::string& ProcessedText() const { return FBatch; }
  /// Line breaks passed so far.
  int32_t RowsRead() const { return FLine; }

private:
  enum class TStmtKind { skNone, skUndecided, skRoutine, skOther };

  // Reading.
  TScriptElement Read();
  void Unread(TScriptElement Element) { FPending.push_front(std::move(Element)); }
  /// Reads the elements to the end of the line (the line break included) into Line; false at
  /// the end of the text before any line break.
  void ReadRestOfLine(std::vector<TScriptElement>& Line);
  void Append(const TScriptElement& Element);
  void AppendText(std::string_view Text);
  void StartLexer();

  // The main loop and its parts (script_exec_rules.cpp).
  bool RunLoop();
  bool HandleElement(TScriptElement& Element);
  bool TrySeparatorLine(const TScriptElement& Element, bool& Handled);
  bool TryOracleSlash(const TScriptElement& Element, bool& Handled);
  bool TryDelimiterCommand(const TScriptElement& Element, bool& Handled);
  bool TryPrint(const TScriptElement& Element, bool& Handled);
  bool TryRemark(const TScriptElement& Element, bool& Handled);
  bool TrySqlPlusSet(const TScriptElement& Element, bool& Handled);
  bool HandleStatementEnd(const TScriptElement& Element);
  bool HandleDelimiterMode(const TScriptElement& Element);
  bool ReadDelimiterOnNextLine(std::string& Delimiter);
  bool EndInDelimiterMode();
  void TrackWord(const TScriptElement& Element);
  void DecideStatementKind(const TScriptElement& Element);
  bool StatementEndsAtSemicolon() const;
  bool BeforeDataChangeWord(const TScriptElement& Element, bool& Split);
  void ResolveEnd(const TScriptElement& Next);
  bool IsExecComment(const TScriptElement& Element) const;
  bool IsSignificant(const TScriptElement& Element) const;
  bool RaiseError(const std::string& Message, const std::string& Statement);

  // Batches.
  bool RunBatch(bool Select, int32_t Times = 1);
  bool EndBatch();
  void DropPendingComments();
  void ResetStatement();
  bool RaisePrint(const std::string& Text, std::int32_t Line);
  /// The note after an Oracle program unit that carried a long run of data changes.
  void ReportMergedRows(std::int32_t Rows, std::int32_t Line);
  int32_t BatchLine() const;

  // Dialect switches.
  bool IsSqlServer() const;
  bool IsMySql() const { return Lang == TProcessStyle::psMySQL; }
  bool IsOracle() const { return Lang == TProcessStyle::psOracle; }
  bool SemicolonEnds() const { return !IsSqlServer(); }

  std::string FBatch;
  std::int32_t FLine = 0;
  std::int32_t FBatchLine = -1;
  std::string FSourceName;
  std::deque<TScriptElement> FPending;
  bool FLexAtLineStart = true;
  bool FLoaded = false;

  // The statement being collected.
  std::string FStmtFirst;
  std::string FStmtFirstSource;
  TStmtKind FStmtKind = TStmtKind::skNone;
  std::int32_t FStmtWords = 0;
  std::string FStmtLiteral;
  std::string FPrevWord;
  bool FSelect = false;
  bool FWithDataChange = false;
  bool FPlSqlUnit = false;
  bool FCallSpec = false;
  bool FAfterAsIs = false;
  bool FInBody = false;
  std::int32_t FDepth = 0;

  // Data-change merging (SQL Server).
  bool FDmlRun = false;
  bool FInMerge = false;
  std::int32_t FDmlCount = 0;
  bool FPendingEnd = false;

  // Data-change statements inside the Oracle program unit being collected. The unit is sent
  // whole (a part of a PL/SQL body cannot compile); a long run is reported after it ran.
  std::int32_t FUnitDmlCount = 0;

  // MySQL delimiter mode.
  std::string FMySQLDelim;
};

/// Whether Text holds only characters of code 0 to 32, line comments and closed block comments.
/// With ExecComments, MySQL's executable comments "/*!...*/" and "/*M!...*/" are statements.
bool IsCommentOnly(std::string_view Text, bool ExecComments = false);
/// Line breaks in Text: each LF, each CR not followed by LF.
std::int32_t CountLineBreaks(std::string_view Text);
/// A quoted literal ('..', N'..', ".."), its doubled quotes made single; nullopt when Text is
/// not exactly one such literal.
std::optional<std::string> UnquoteLiteral(std::string_view Text);

} // namespace orv
