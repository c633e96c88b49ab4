#include "loader/physical_connect.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "db/db_error.h"
#include "db/dialect_traits.h"
#include "model/connection.h"
#include "sqltext/script_exec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

namespace orv {

ORV_IMPLEMENT_CLASS(TBasePhysicalConnect)
void TBasePhysicalConnect::DeclareProperties(TClassBuilder<TBasePhysicalConnect>&) {}

static uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TBasePhysicalConnect::TBasePhysicalConnect(std::unique_ptr<db::TDbConnection> DB)
    : TickCount(SteadyMilliseconds), FDB(std::move(DB)) {}

TBasePhysicalConnect::~TBasePhysicalConnect() {
  // Break off whatever still runs, then close; nothing here may throw.
  // A query still running on another thread is cancelled through the driver, and the
  // connection waits for it to end before it is freed.
  try {
    if (FDB && DataLoadActive)
      FDB->Cancel();
  } catch (...) {
    // See above: the destructor must not throw; the close below still runs.
    AddCaughtDiagnostic("load", "A running data load could not be cancelled as its connection went");
  }
  for (int waited = 0; DataLoadActive && waited < 2000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  FRowQuery.reset();
  FCatalogQuery.reset();
  if (FDB)
    FDB->Close();
}

std::string TBasePhysicalConnect::TruncateForMessage(const std::string& Text) const {
  constexpr size_t kKept = 500;
  std::string first = FirstCharacters(Text, kKept);
  if (first.size() == Text.size())
    return Text;
  return first + "\r\n...[truncated]...\r\n" + LastCharacters(Text, kKept);
}

void TBasePhysicalConnect::SetErrorMsg(const std::string& Value) {
  FErrorMsg = Value;
  if (FConnectInfo)
    FConnectInfo->SetError(Value);
}

void TBasePhysicalConnect::SetConnection(TBaseConnection* AConnection) {
  FConnectInfo = AConnection;
  SchemaToInclude = AConnection ? AConnection->GetSchemaToInclude() : std::string();
  CloseConnection();
  FCatalogQuery = CreateQuery();
}

bool TBasePhysicalConnect::OpenConnection(TBaseConnection*) {
  SetErrorMsg("");
  DataLoadFailed = false;
  FStopDataLoad = false;
  return false;
}

bool TBasePhysicalConnect::CloseConnection() { return false; }

bool TBasePhysicalConnect::CloseQueryAndDatabase(bool DriverMessageOnly) {
  // The connection layer closes without throwing (a driver's own close failure is its to log),
  // so the failure text below is met only by a connection class that does throw.
  try {
    if (FQ())
      FQ()->Close();
    if (DB())
      DB()->Close();
    return true;
  } catch (const std::exception& e) {
    SetErrorMsg(fmt::format("Failure during Load Close|Error : {}",
                            DriverMessageOnly ? db::ErrorMessageOf(e) : e.what()));
    return false;
  }
}

std::unique_ptr<db::TDbConnection> TBasePhysicalConnect::TakeDB() {
  // The queries made on the connection give their lines back to it first: they would
  // otherwise outlive it once the new owner lets it go.
  FRowQuery.reset();
  FCatalogQuery.reset();
  return std::move(FDB);
}

std::unique_ptr<TGeneralQuery> TBasePhysicalConnect::CreateQuery() {
  if (!FDB)
    return nullptr;
  return std::make_unique<TGeneralQuery>(FDB->CreateQuery());
}

bool TBasePhysicalConnect::IsStopLoad(const std::string& LoadName) const {
  return FObjFilterList.IndexOf("{" + LoadName + "}") >= 0;
}

void TBasePhysicalConnect::SetObjFilter(const std::string& Value) {
  FObjFilter = Value;
  FObjFilterList.SetCommaText(Value);
}

void TBasePhysicalConnect::SetColFilter(const std::string& Value) {
  FColFilter = Value;
  FColFilterList.SetCommaText(Value);
}

std::string TBasePhysicalConnect::Literal(const std::string& Value) const {
  // Patterns come from project files: they reach SQL only as literals escaped by the
  // connection's own rules (MySQL escapes backslashes too, or a pattern could end the string).
  if (FDB) {
    if (FDB->Connected()) {
      try {
        return FDB->QuoteLiteral(Value);
      } catch (const db::EDbError&) {
        // The driver could not quote (the session went meanwhile): the dialect's rules below do.
        AddCaughtDiagnostic("load", "The driver could not quote a literal");
      }
    }
    return db::QuoteLiteralFor(FDB->Dialect(), Value);
  }
  std::string out = "'";
  for (char c : Value) {
    out += c;
    if (c == '\'')
      out += '\'';
  }
  return out + "'";
}

std::string TBasePhysicalConnect::SchemaListLiterals() const {
  // The list is written with doubled quotes only; on MySQL a backslash inside a name would
  // escape the closing quote, so every name is read back and quoted again by the
  // connection's rules.
  std::string out, name;
  bool in_quote = false;
  for (size_t i = 0; i < SchemaToInclude.size(); ++i) {
    const char c = SchemaToInclude[i];
    if (!in_quote) {
      if (c == '\'') {
        in_quote = true;
        name.clear();
      }
      continue;
    }
    if (c != '\'') {
      name += c;
    } else if (i + 1 < SchemaToInclude.size() && SchemaToInclude[i + 1] == '\'') {
      name += c;
      ++i;
    } else {
      in_quote = false;
      out += (out.empty() ? "" : ",") + Literal(name);
    }
  }
  return out;
}

std::string TBasePhysicalConnect::GetObjFilterQuery(const std::string& ColName,
                                                    const std::string& SchemaIncName,
                                                    const std::string& AListName) const {
  if (!FConnectInfo)
    throw std::logic_error("expected FConnectInfo in the GetObjFilterQuery");
  std::string result;
  if (!ColName.empty()) {
    std::string terms;
    for (int i = 0; i < FObjFilterList.Count(); ++i) {
      const std::string& entry = FObjFilterList[i];
      if (!entry.empty() && entry[0] == '{')
        continue;
      if (entry.find('<') != std::string::npos && !ContainsText(entry, "<" + AListName + ">"))
        continue;
      size_t gt = entry.find('>');
      std::string pattern = gt == std::string::npos ? entry : entry.substr(gt + 1);
      if (!terms.empty())
        terms += " AND ";
      terms += fmt::format("{}({},{}) NOT LIKE {} ", IsNullCmd(), ColName, IsNullTxt(),
                           Literal(pattern));
    }
    if (!terms.empty())
      result = "(" + terms + ")";
  }
  if (!SchemaToInclude.empty() && !SchemaIncName.empty()) {
    if (!result.empty())
      result += " AND ";
    result += fmt::format("{}({},{}) IN ({})", IsNullCmd(), SchemaIncName, IsNullTxt(),
                          SchemaListLiterals());
  } else if (!FConnectInfo->SystemSchemaFilter.empty() && SchemaToInclude.empty() &&
             !SchemaIncName.empty()) {
    // A family without an owner column (MySQL's, within one database) has no schema term:
    // written with an empty column it would be no SQL at all.
    if (!result.empty())
      result += " AND ";
    result += fmt::format("{}({},{}) NOT IN ({})", IsNullCmd(), SchemaIncName, IsNullTxt(),
                          FConnectInfo->SystemSchemaFilter);
  }
  return result;
}

std::string TBasePhysicalConnect::GetColFilterQuery(const std::string& ColName) const {
  std::string result;
  for (int i = 0; i < FColFilterList.Count(); ++i) {
    if (!result.empty())
      result += " AND ";
    result += fmt::format(" {} NOT LIKE {} ", ColName, Literal(FColFilterList[i]));
  }
  return result;
}

std::string TBasePhysicalConnect::GetColFilterQuery(const std::string& ColName,
                                                    const std::string& SchemaIncName) const {
  std::string result = GetColFilterQuery(ColName);
  if (!SchemaToInclude.empty() && !SchemaIncName.empty()) {
    if (!result.empty())
      result += " AND ";
    result += fmt::format("{}({},{}) IN ({})", IsNullCmd(), SchemaIncName, IsNullTxt(),
                          SchemaListLiterals());
  }
  return result;
}

bool TBasePhysicalConnect::StopLoad() const {
  return FStopLoad || (InThreadStopRequested && InThreadStopRequested());
}

bool TBasePhysicalConnect::StopDataLoad() const {
  return FStopDataLoad || (InThreadStopRequested && InThreadStopRequested());
}

void TBasePhysicalConnect::SetStopDataLoad(bool Value) {
  FStopDataLoad = Value;
  std::lock_guard<std::mutex> guard(FScriptLock);
  // A run whose marked drops ran reads on past the stop, to the restores it must still run.
  if (Value && FScriptExec && FRestoreMode == TRestoreMode::rmNone)
    FScriptExec->Cancel = true;
}

namespace {

enum class TScriptMark { smNone, smDue, smBegin, smEnd };

/// The position of a batch's first word, after the blanks and comments before it (an
/// executable comment, /*! ... */, is code).
size_t FirstWordAt(const std::string& Batch) {
  size_t at = 0;
  while (at < Batch.size()) {
    const char c = Batch[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (c == '#' || (c == '-' && Batch.compare(at, 2, "--") == 0)) {
      const size_t end = Batch.find('\n', at);
      at = end == std::string::npos ? Batch.size() : end + 1;
    } else if (Batch.compare(at, 2, "/*") == 0 && Batch.compare(at, 3, "/*!") != 0 &&
               Batch.compare(at, 4, "/*M!") != 0) {
      const size_t end = Batch.find("*/", at + 2);
      at = end == std::string::npos ? Batch.size() : end + 2;
    } else {
      break;
    }
  }
  return at;
}

/// Which marker statement a batch is, if any: the statement alone, after its comments.
TScriptMark MarkOf(const std::string& Batch) {
  const size_t at = FirstWordAt(Batch);
  // A marker is short: a statement of rows is never read through.
  if (Batch.size() - at > 64)
    return TScriptMark::smNone;
  std::string_view text = TrimWhitespace(std::string_view(Batch).substr(at));
  while (!text.empty() && text.back() == ';')
    text = TrimWhitespace(text.substr(0, text.size() - 1));
  if (text == kRestoreDueStatement)
    return TScriptMark::smDue;
  if (text == kRestoreBeginStatement)
    return TScriptMark::smBegin;
  if (text == kRestoreEndStatement)
    return TScriptMark::smEnd;
  return TScriptMark::smNone;
}

/// Whether a statement keeps nothing on the target by itself: a setting of the session, a
/// query, the start or end of a transaction, a block of checks.
bool ChangesNothing(const std::string& Statement) {
  const size_t at = FirstWordAt(Statement);
  size_t end = at;
  while (end < Statement.size() && std::isalpha(static_cast<unsigned char>(Statement[end])))
    ++end;
  if (end - at > 12)
    return false;
  const std::string word = UpperCaseAscii(Statement.substr(at, end - at));
  for (const char* quiet : {"SET", "SELECT", "SHOW", "DO", "USE", "START", "BEGIN", "COMMIT", "ROLLBACK",
                            "SAVEPOINT", "RELEASE", "EXPLAIN", "DESCRIBE", "DESC", "VALUES", "WITH"})
    if (word == quiet)
      return true;
  return false;
}

} // namespace

// ---- Scripts ----------------------------------------------------------------------------------

bool TBasePhysicalConnect::ProcessScriptBlock(const std::string& Script) {
  RunScript([&](TScriptExec2& Splitter) { Splitter.Load(Script); });
  return true;
}

bool TBasePhysicalConnect::ProcessScriptFile(const std::string& Filename) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Filename, ec)) {
    SetErrorMsg("Script File \"" + Filename + "\" was not found");
    return true;
  }
  RunScript([&](TScriptExec2& Splitter) { Splitter.LoadFromFile(Filename); });
  return true;
}

void TBasePhysicalConnect::RunScript(const std::function<void(TScriptExec2&)>& LoadScript) {
  auto splitter = std::make_unique<TScriptExec2>();
  splitter->OnRunScript = [this](TScriptExec2&, const std::string& Script, bool Select,
                                 bool& Continue, int32_t Rows, std::string& ErrMsg) {
    ++FScriptStatements;
    DoRunScript(Script, Select, Continue, Rows, ErrMsg);
  };
  splitter->OnPrint = [this](TScriptExec2&, const std::string& Statement, bool InIfBlock,
                             bool& Continue,
                             int32_t Rows) { DoScriptPrint(Statement, InIfBlock, Continue, Rows); };
  splitter->OnScriptError = [this](TScriptExec2&, const std::string& Error,
                                   const std::string& Statement, bool& Continue, int32_t Rows) {
    DoScriptError(Error, Statement, Continue, Rows);
  };
  if (FConnectInfo) {
    splitter->ExecutionMode = FConnectInfo->ExecScriptWorkflow ==
                                      TExecScriptWorkflow::eswAdHocQuery
                                  ? TScriptExecMode::semAdHocQuery
                                  : TScriptExecMode::semScriptBatch;
    splitter->Lang = LoadTypeToProcessStyle(FConnectInfo->GetLoadType());
  }
  // Merged DML batches stay below the server's packet limit.
  if (MaxPacketSize > 1024 && MaxPacketSize / 10 * 9 < splitter->MaxDMLBuffer)
    splitter->MaxDMLBuffer = static_cast<int>(static_cast<int64_t>(MaxPacketSize) * 9 / 10);
  FSelects.clear();
  FRolledBackOnStop = false;
  FLostServer.reset();
  FStoppedOnError = false;
  FRestoreMode = TRestoreMode::rmNone;
  FRestoredOnStop = false;
  FRestoreFailed = false;
  FStatementInTransaction = false;
  FChangedOutsideTransaction = false;
  FScriptStatements = 0;
  FScriptRan = 0;
  FScriptReachedEnd = false;
  FRowQuery = CreateQuery();
  {
    std::lock_guard<std::mutex> guard(FScriptLock);
    FScriptExec = splitter.get();
  }
  try {
    LoadScript(*splitter);
    splitter->ExecDelimiter = ExecDelim;
    splitter->ProcessScript();
    FScriptReachedEnd = splitter->IsFinished;
  } catch (const std::exception& e) {
    // An unreadable file or a failure outside any batch is reported as one error record.
    SetErrorMsg(e.what());
    bool go_on = true;
    DoScriptError(e.what(), std::string(), go_on, 0);
  }
  if (!splitter->IsFinished && !splitter->Cancel)
    splitter->Cancel = true;
  splitter->Finish();
  {
    std::lock_guard<std::mutex> guard(FScriptLock);
    FScriptExec = nullptr;
  }
  if (FRowQuery) {
    FRowQuery->Close();
    FRowQuery.reset();
  }
  const bool stopped = StopDataLoad() || StopLoad();
  if (stopped)
    RollBackStoppedScript();
  else if (FStoppedOnError)
    RollBackFailedTransaction();
  TDataStatus status = stopped ? TDataStatus::dsCancelDone : TDataStatus::dsDone;
  if (OnDataComplete)
    OnDataComplete(this, 0, status, nullptr);
}

bool TBasePhysicalConnect::InterruptStatement() {
  if (!FDB || !DataLoadActive)
    return false;
  FDB->Cancel();
  return true;
}

void TBasePhysicalConnect::RollBackStoppedScript() {
  // The script's own BEGIN is left without its COMMIT: what it changed so far goes, rather
  // than waiting for the server to notice the closed connection.
  if (!FDB || !FDB->Connected() || !FDB->InTransaction())
    return;
  try {
    FDB->Rollback();
    FRolledBackOnStop = true;
  } catch (const std::exception& e) {
    bool go_on = false;
    DoScriptError("The open transaction could not be rolled back: " + db::ErrorMessageOf(e),
                  std::string(), go_on, 0);
  }
}

void TBasePhysicalConnect::RollBackFailedTransaction() {
  // The server refuses every statement of a transaction after its first failure: the script's
  // own transaction ends here, undone, rather than when the connection closes.
  if (!FDB || !FDB->Connected() || !FDB->InTransaction())
    return;
  try {
    FDB->Rollback();
  } catch (const std::exception& e) {
    bool go_on = false;
    DoScriptError("The failed transaction could not be rolled back: " + db::ErrorMessageOf(e), std::string(), go_on, 0);
  }
}

bool TBasePhysicalConnect::BeginRestoreOnStop() {
  const TRestoreMode mode = FRestoreMode;
  if (mode == TRestoreMode::rmSkippingAfterStop || mode == TRestoreMode::rmRestoringAfterStop)
    return true;
  if (mode == TRestoreMode::rmRestoring) {
    FRestoreMode = TRestoreMode::rmRestoringAfterStop;
    return true;
  }
  if (mode != TRestoreMode::rmDue || FLostServer)
    return false;
  // The rows' changes go first: what the restores make again commits at once.
  if (StopRequested())
    RollBackStoppedScript();
  else
    RollBackFailedTransaction();
  FRestoreMode = TRestoreMode::rmSkippingAfterStop;
  return true;
}

bool TBasePhysicalConnect::RunStoppedRestore(const std::string& Script, int64_t RowsProcessed, bool& Continue) {
  const TRestoreMode mode = FRestoreMode;
  if (mode != TRestoreMode::rmSkippingAfterStop && mode != TRestoreMode::rmRestoringAfterStop)
    return false;
  const TScriptMark mark = MarkOf(Script);
  Continue = true;
  if (mode == TRestoreMode::rmSkippingAfterStop) {
    // The statements after the stop are not run, up to the restores.
    if (mark == TScriptMark::smBegin)
      FRestoreMode = TRestoreMode::rmRestoringAfterStop;
    return true;
  }
  if (mark == TScriptMark::smEnd) {
    FRestoredOnStop = !FRestoreFailed;
    FRestoreMode = TRestoreMode::rmNone;
    Continue = false;
    return true;
  }
  // A restore that fails is reported; the others still run.
  if (!ExecuteQuery(Script, static_cast<int>(RowsProcessed)))
    FRestoreFailed = true;
  Continue = !FLostServer;
  return true;
}

void TBasePhysicalConnect::DoRunScript(const std::string& Script, bool Select, bool& Continue,
                                       int64_t RowsProcessed, std::string& ErrMsg) {
  if (RunStoppedRestore(Script, RowsProcessed, Continue))
    return;
  if (DataLoadFailed || StopRequested()) {
    Continue = false;
    if (BeginRestoreOnStop())
      RunStoppedRestore(Script, RowsProcessed, Continue);
    return;
  }
  switch (MarkOf(Script)) {
  case TScriptMark::smDue: FRestoreMode = TRestoreMode::rmDue; break;
  case TScriptMark::smBegin:
    if (FRestoreMode == TRestoreMode::rmDue)
      FRestoreMode = TRestoreMode::rmRestoring;
    break;
  case TScriptMark::smEnd: FRestoreMode = TRestoreMode::rmNone; break;
  case TScriptMark::smNone: break;
  }
  if (Select) {
    if (!OpenQuery(Script))
      FSelects.clear();
    else
      ++FScriptRan;
    // Every later statement would fail on a connection that is gone.
    if (FLostServer)
      Continue = false;
    return;
  }
  SetErrorMsg("");
  Continue = ExecuteQuery(Script, static_cast<int>(RowsProcessed));
  if (Continue)
    ++FScriptRan;
  ErrMsg = ErrorMsg();
  // A failure that ends the run after the marked drops still has their restores run.
  if (!Continue && BeginRestoreOnStop())
    Continue = true;
}

bool TBasePhysicalConnect::StopsScriptAfter(const std::exception& Error,
                                            const std::string& Message) const {
  const auto* db_error = dynamic_cast<const db::EDbError*>(&Error);
  if (Message.find(kRowCheckStopText) != std::string::npos ||
      Message.find(kCopyStopText) != std::string::npos)
    return true;
  return db_error && (db_error->ConnectionLost() || db_error->TimedOut());
}

/// Whether Statement is a COMMIT (or END) of the script's own transaction.
static bool IsCommitStatement(const std::string& Statement) {
  const std::string text = UpperCaseAscii(TrimWhitespace(Statement));
  return text.rfind("COMMIT", 0) == 0 || text == "END" || text == "END;" || text.rfind("END TRANSACTION", 0) == 0;
}

/// The driver's message on one line: libpq's runs over several, with tabs.
static std::string OneLine(const std::string& Text) {
  std::string line;
  bool blank = false;
  for (char c : Text) {
    const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (space) {
      blank = !line.empty();
      continue;
    }
    if (blank)
      line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

bool TBasePhysicalConnect::NoteLostServer(const std::exception& Error, bool TransactionOpen,
                                          const std::string& Statement) {
  const auto* db_error = dynamic_cast<const db::EDbError*>(&Error);
  if (!db_error || !(db_error->ConnectionLost() || db_error->TimedOut()))
    return false;
  TLostServer lost;
  lost.Server = db_error->Info().Server.empty() && FDB ? FDB->ServerName() : db_error->Info().Server;
  lost.Message = OneLine(db_error->Message());
  lost.TransactionOpen = TransactionOpen;
  lost.DuringCommit = TransactionOpen && IsCommitStatement(Statement);
  lost.TimedOut = db_error->TimedOut();
  lost.SetAsideLeft = FRestoreMode != TRestoreMode::rmNone;
  FLostServer = std::move(lost);
  return true;
}

std::string LostServerText(const TLostServer& Lost, int64_t Statements, int64_t Failed) {
  std::string text =
      Lost.TimedOut
          ? fmt::format("A statement on {} ran past the command time-out after {} statement{} of the script ({} "
                        "failed) and was stopped with its connection: {}",
                        Lost.Server, Statements, Statements == 1 ? "" : "s", Failed, Lost.Message)
          : fmt::format("The connection to the server {} was lost after {} statement{} of the script ({} failed): {}",
                        Lost.Server, Statements, Statements == 1 ? "" : "s", Failed, Lost.Message);
  if (Lost.DuringCommit)
    text += "; it went while the script's COMMIT ran: whether that COMMIT took effect is not known";
  else if (Lost.TransactionOpen)
    text += "; the server rolls back the transaction the script had open";
  else
    text += "; no transaction was open: what the statements before it changed stays on the target";
  if (Lost.SetAsideLeft)
    text += "; what the script had set aside for its rows could not be put back: a MariaDB data script's triggers "
            "keep its guard, and fire for every other session as before, until the script runs again or a schema "
            "synchronization makes them again";
  return text;
}

static bool AnswersStop(TDataStatus Status) {
  return Status == TDataStatus::dsPleaseStop || Status == TDataStatus::dsPause;
}

void TBasePhysicalConnect::DoScriptPrint(const std::string& Statement, bool InIfBlock,
                                         bool& Continue, int64_t RowsProcessed) {
  // After a stop, on the way to the restores, the script's messages are not told.
  const TRestoreMode mode = FRestoreMode;
  if (mode == TRestoreMode::rmSkippingAfterStop || mode == TRestoreMode::rmRestoringAfterStop) {
    Continue = true;
    return;
  }
  if (StopRequested()) {
    if (BeginRestoreOnStop()) {
      Continue = true;
      return;
    }
    SetErrorMsg("Cancelled by user");
    Continue = false;
    return;
  }
  TDataStatus status = ContainsText(Statement, "rows of a batch DML statement")
                           ? TDataStatus::dsBatchPrint
                           : TDataStatus::dsPrint;
  if (!InIfBlock)
    SetExecRow(Statement, 0, RowsProcessed, status);
  if (AnswersStop(status))
    Continue = BeginRestoreOnStop();
}

void TBasePhysicalConnect::DoScriptError(const std::string& Error, const std::string&,
                                         bool& Continue, int64_t RowsProcessed) {
  TDataStatus status = TDataStatus::dsError;
  SetExecRow(Error, 1, RowsProcessed, status);
  if (AnswersStop(status))
    Continue = false;
}

std::string TBasePhysicalConnect::StatementErrorText(const std::exception& Error) const {
  return db::ErrorMessageOf(Error);
}

bool TBasePhysicalConnect::ExecuteQuery(const std::string& Query, int ScriptRowPos) {
  if (TrimWhitespace(Query).empty())
    return false;
  const TRestoreMode mode = FRestoreMode;
  // What a stopped run makes again runs whatever the stop or the receiver says.
  const bool restoring = mode == TRestoreMode::rmRestoring || mode == TRestoreMode::rmRestoringAfterStop;
  if (StopRequested() && !restoring) {
    SetErrorMsg("Cancelled by user");
    return false;
  }
  DataLoadActive = true;
  struct TActive {
    std::atomic<bool>& Flag;
    ~TActive() { Flag = false; }
  } active{DataLoadActive};
  // Read before the statement: once the connection is gone the server no longer tells, and a
  // deadlock's victim is rolled back by the server as it fails.
  const bool transaction_open = FDB && FDB->Connected() && FDB->InTransaction();
  FStatementInTransaction = transaction_open;
  try {
    if (!FDB)
      throw std::runtime_error("no database connection");
    std::unique_ptr<db::TDbQuery> command = FDB->CreateQuery();
    command->SetSQL(Query);
    command->ExecSQL();
    // The marked drops are made again by the restores; a setting or a query keeps nothing.
    if (!transaction_open && mode == TRestoreMode::rmNone && !ChangesNothing(Query))
      FChangedOutsideTransaction = true;
    TDataStatus status = TDataStatus::dsExecute;
    SetExecRow("Command executed", 0, ScriptRowPos, status);
    return true;
  } catch (const std::exception& e) {
    const std::string message = StatementErrorText(e);
    const bool lost = NoteLostServer(e, transaction_open, Query);
    const bool stops = !restoring && StopsScriptAfter(e, message);
    std::string text = fmt::format("{} (Line:{})\r\nIn: {}", message, ScriptRowPos + 1, TruncateForMessage(Query));
    // The run ends at a statement that failed inside the script's own transaction, which is
    // rolled back whole: nothing of it stays, whatever the error threshold would allow next.
    if (stops && transaction_open && !lost)
      text += fmt::format("\r\n{}: {}.", kRolledBackText,
                          FChangedOutsideTransaction
                              ? "what it changed before that transaction stays on the target"
                              : "the target was left as it was");
    SetErrorMsg(text);
    TDataStatus status = TDataStatus::dsError;
    SetExecRow(ErrorMsg(), 1, 0, status);
    if (restoring)
      return false;
    // An ordinary SQL error lets the script go on, unless the consumer or the dialect stops it.
    if (stops)
      FStoppedOnError = true;
    return !(FStoppedOnError || AnswersStop(status) || status == TDataStatus::dsSuspendTable);
  }
}

bool TBasePhysicalConnect::OpenQuery(const std::string& Query) {
  auto cancelled = [&] {
    SetErrorMsg("Cancelled by user");
    bool go_on = true;
    DoScriptError(ErrorMsg(), Query, go_on, 0);
    return false;
  };
  if (StopRequested())
    return cancelled();
  if (TrimWhitespace(Query).empty())
    return false;
  if (!FRowQuery)
    FRowQuery = CreateQuery();
  if (!FRowQuery)
    return false;
  DataLoadActive = true;
  struct TActive {
    std::atomic<bool>& Flag;
    ~TActive() { Flag = false; }
  } active{DataLoadActive};
  const bool transaction_open = FDB && FDB->Connected() && FDB->InTransaction();
  try {
    FRowQuery->SetSQL(Query);
    FRowQuery->Open();
  } catch (const std::exception& e) {
    const std::string message = db::ErrorMessageOf(e);
    bool go_on = true;
    DoScriptError("Query Failed\r\n" + message, Query, go_on, 0);
    NoteLostServer(e, transaction_open, Query);
    FRowQuery->Close();
    return false;
  }
  if (StopRequested()) {
    FRowQuery->Close();
    return cancelled();
  }
  SetHeader(FRowQuery.get());
  const uint32_t started = TickCount();
  TDataStatus status = TDataStatus::dsRow;
  int64_t count = 0;
  const int32_t max_records = FConnectInfo ? FConnectInfo->MaxRecords : -1;
  try {
    // A limit of 0 delivers no rows; only a negative limit means no limit.
    while (!FRowQuery->Eof() && !(max_records >= 0 && count >= max_records)) {
      // A result whose first rows are slow is shown as its rows come.
      if (count < 100 && status == TDataStatus::dsRow && TickCount() - started > 2000)
        status = TDataStatus::dsHeader;
      SetRow(FRowQuery.get(), status);
      if (DataLoadFailed || StopRequested()) {
        if (StopRequested())
          SetErrorMsg("Cancelled by user");
        FRowQuery->Close();
        return false;
      }
      ++count;
      if (max_records >= 0 && count >= max_records)
        break;
      FRowQuery->Next();
    }
  } catch (const std::exception& e) {
    // A result that fails part way (a division by zero in its fourth row) is told like one
    // that could not be opened; the script goes on with its next statement.
    bool go_on = true;
    DoScriptError("Query Failed\r\n" + db::ErrorMessageOf(e), Query, go_on, 0);
    FRowQuery->Close();
    return false;
  }
  if (!DataLoadFailed && !StopRequested())
    SetRow(nullptr, TDataStatus::dsDone);
  FRowQuery->Close();
  return true;
}

void TBasePhysicalConnect::SetHeader(TGeneralQuery* RS) {
  if (!OnDataHeader)
    return;
  try {
    auto header = std::make_unique<TRowHeader>();
    header->SQLConnect = GetDriverDescription();
    if (RS) {
      const db::TDbQuery& q = RS->Query();
      for (int i = 0; i < q.FieldCount(); ++i) {
        if (StopRequested()) {
          SetErrorMsg("Cancelled by user");
          return;
        }
        const db::TFieldDef& def = q.FieldDef(i);
        TDataHeader column;
        column.ColPos = i;
        column.ColName = def.Name;
        column.ColType = static_cast<int32_t>(def.DataType);
        column.ColSize = def.Size;
        column.ColDecimal = def.Precision;
        column.DisplayWidth = -1;
        column.ColTypeString = BaseTypeToString(def.DataType);
        header->ColHeader.push_back(std::move(column));
      }
    }
    TDataStatus status = TDataStatus::dsHeader;
    OnDataHeader(this, std::move(header), status);
  } catch (...) {
    // Without a header the rows still arrive; the view then shows them without column facts.
    AddCaughtDiagnostic("load", "The data rows' header could not be passed on");
  }
}

static bool IsBinaryField(db::TFieldType Type) {
  return Type == db::TFieldType::ftBytes || Type == db::TFieldType::ftVarBytes ||
         Type == db::TFieldType::ftBlob || Type == db::TFieldType::ftGraphic;
}

void TBasePhysicalConnect::SetRow(TGeneralQuery* RS, TDataStatus Status) {
  if (!OnDataLoad)
    return;
  auto row = std::make_unique<TRowData>();
  if (RS) {
    const db::TDbQuery& q = RS->Query();
    for (int i = 0; i < q.FieldCount(); ++i) {
      if (StopRequested()) {
        SetErrorMsg("Cancelled by user");
        return;
      }
      try {
        if (q.IsNull(i)) {
          row->ColData.emplace_back("(null)");
        } else if (IsBinaryField(q.FieldDef(i).DataType)) {
          try {
            const db::TDbBytes bytes = q.AsBytes(i);
            row->ColData.push_back("0x" + BytesToHex(std::string(bytes.begin(), bytes.end()),
                                                     bytes.size()));
          } catch (const std::exception&) {
            // The cell shows the failure; the other cells of the row still read.
            row->ColData.emplace_back("#Err");
          }
        } else {
          row->ColData.push_back(FirstCharacters(q.AsString(i), static_cast<size_t>(std::max(MaxBlobSize, 0))));
        }
      } catch (const std::exception&) {
        // The cell shows the failure; the other cells of the row still read.
        row->ColData.emplace_back("<Data Read Error>");
      }
    }
  }
  row->Status = static_cast<int32_t>(Status);
  OnDataLoad(this, std::move(row), 0, Status);
}

void TBasePhysicalConnect::SetExecRow(const std::string& Msg, int Icon, int64_t RowsProcessed,
                                      TDataStatus& Status) {
  if (!OnDataExecute)
    return;
  auto row = std::make_unique<TRowData>();
  row->ColData = {Msg, std::to_string(Icon)};
  row->Status = static_cast<int32_t>(Status);
  OnDataExecute(this, Msg, RowsProcessed, Status, std::move(row));
}

// ---- Text helpers -----------------------------------------------------------------------------

std::string BaseTypeToString(db::TFieldType Type) {
  if (Type == db::TFieldType::ftLargeUint)
    return {};
  const std::string& name = EnumName(Type);
  return name.size() > 2 ? name.substr(2) : std::string();
}

std::string BytesToHex(const std::string& Bytes, size_t Count) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  const size_t n = std::min(Count, Bytes.size());
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(Bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

static bool IsContinuationByte(char Byte) { return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80; }

std::string FirstCharacters(std::string Text, size_t Max) {
  size_t chars = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (IsContinuationByte(Text[i]))
      continue;
    if (chars++ == Max) {
      Text.resize(i);
      break;
    }
  }
  return Text;
}

std::string LastCharacters(const std::string& Text, size_t Max) {
  if (Max == 0)
    return {};
  size_t chars = 0;
  for (size_t i = Text.size(); i > 0; --i) {
    if (IsContinuationByte(Text[i - 1]))
      continue;
    if (++chars == Max)
      return Text.substr(i - 1);
  }
  return Text;
}

std::string DoubleQuotes(const std::string& Text) {
  std::string out;
  for (char c : Text) {
    out += c;
    if (c == '"')
      out += '"';
  }
  return out;
}

} // namespace orv
