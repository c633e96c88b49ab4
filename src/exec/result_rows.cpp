/*
 * Runs a script for one project entry and stores what the worker reports. ExecQuery and
 * ExecFileQuery go through StartChecks and ResolveRunConnection, then Start hands the service a
 * callback that leads into InteractFlow. InteractFlow passes reports with a record to ListRecord
 * and handles the end of the run itself. FThreadRunning marks the tab as busy, while FCancelCmd
 * makes the next report answer with a cancel. ErrorRows holds positions in RowList, so the two
 * lists must change together.
 */
#include "exec/result_rows.h"

#include "core/diagnostics.h"
#include "exec/script_run_texts.h"
#include "model/connection.h"
#include "project/base_project.h"
#include "project/project_list.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace orv {

static TRunPlatform& NoPlatform() {
  static TRunPlatform none;
  return none;
}

static std::atomic<TRunPlatform*>& PlatformSlot() {
  static std::atomic<TRunPlatform*> slot{nullptr};
  return slot;
}

TRunPlatform& RunPlatform() {
  TRunPlatform* installed = PlatformSlot().load();
  return installed ? *installed : NoPlatform();
}

void SetRunPlatform(TRunPlatform* Platform) { PlatformSlot() = Platform; }

static TDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The whole part counts days and the fraction is the time of day: Unix second 43200 at offset 0
  // gives 25569.5. Adding tm_gmtoff first turns the UTC count into local time.
  return (static_cast<double>(now) + static_cast<double>(local.tm_gmtoff)) / 86400.0 + 25569.0;
}

TResultRows::TResultRows(TProjectListItem* APMItem, TBaseProject* AProject)
    : Now(LocalNow), CurPMItem(APMItem), Project(AProject) {}

TResultRows::~TResultRows() {
  Stopping();
  Clear();
}

// Both lists go together, since an index left in ErrorRows would point past the emptied RowList.
// Counters and run flags keep their values.
void TResultRows::Clear() {
  RowList.clear();
  ErrorRows.clear();
}

// Result 3 leaves Connection set, so callers must test the result and not the pointer.
int TResultRows::ResolveRunConnection(bool UseTempCon, TBaseConnection*& Connection) const {
  Connection = nullptr;
  // Without a current project the temporary connection is used even when UseTempCon is false.
  if (UseTempCon || !FCurProject) {
    Connection = CurPMItem ? CurPMItem->TmpConnect : nullptr;
    if (!Connection)
      return 2;
    return CurPMItem->HasSourcePassword() ? 0 : 3;
  }
  Connection = FCurProject->TargetConnection();
  if (!Connection)
    return 1;
  const bool known = CurPMItem->SwitchActive ? CurPMItem->HasSourcePassword()
                                             : CurPMItem->HasTargetPassword();
  return known ? 0 : 3;
}

// A missing entry is refused without a toast. Passing this check is also what lets
// ResolveRunConnection read CurPMItem on its project path.
bool TResultRows::StartChecks() {
  if (FThreadRunning) {
    if (OnToast)
      OnToast("A script is already running. Please wait or cancel.");
    return false;
  }
  return CurPMItem != nullptr;
}

static void ToastForConnection(const std::function<void(const std::string&)>& Toast, int Result) {
  // Indexed by the result of ResolveRunConnection; entry 0 only fills the place of "ready" and is
  // never shown.
  static const char* const kTexts[] = {"", "Cannot locate the conection details",
                                       "Internal error, connection to server incorrectly defined",
                                       "There is no password for this connection"};
  if (Toast && Result > 0 && Result < 4)
    Toast(kTexts[Result]);
}

void TResultRows::Start(TBaseConnection& Connection, const std::string& Filename) {
  Connection.ExecScriptWorkflow = TExecScriptWorkflow::eswScriptBatch;
  Connection.MaxRecords = FMaxRows;
  // Scripts may run long: at least 10 minutes per statement of a text, 30 of a file.
  const int32_t least = Filename.empty() ? 600 : 1800;
  // The timeout is only ever raised: 900 seconds stays for a query text but becomes 1800 for a
  // file.
  if (Connection.CommandTimeout() < least)
    Connection.SetCommandTimeout(least);
  // Set before Interact, so that a report delivered during that call can clear the flags without
  // having them set again afterwards.
  FLoadStarted = true;
  FThreadRunning = true;
  // Both callers catch this, clear FThreadRunning and show the message as a toast.
  if (!Service)
    throw std::runtime_error("No script execution service is available.");
  // Reports may still arrive after the runner is gone (its tab closed mid-run): they go
  // nowhere, and the worker is told to stop.
  std::weak_ptr<bool> alive = FAlive;
  Service->Interact(1, Connection, Filename,
                    [this, alive](int AID, TInteractReport& Report, bool& DoCancel) {
                      if (!alive.lock()) {
                        DoCancel = true;
                        return;
                      }
                      InteractFlow(AID, Report, DoCancel);
                    });
}

void TResultRows::ExecQuery(const std::string& Qry, bool UseTempCon) {
  if (!StartChecks())
    return;
  TBaseConnection* connection = nullptr;
  const int resolved = ResolveRunConnection(UseTempCon, connection);
  if (resolved != 0) {
    ToastForConnection(OnToast, resolved);
    return;
  }
  FActiveQuery = Qry;
  connection->ObjectQuery = Qry;
  connection->ExecScriptAction = TExecScriptAction::esaRunQuery;
  try {
    Start(*connection, std::string());
  } catch (const std::exception& e) {
    // The query's thread cannot start (the connection's set-up, the thread itself): nothing
    // runs, so the tab is free again and the user is told why.
    FThreadRunning = false;
    if (OnToast)
      OnToast(e.what());
  }
}

void TResultRows::ExecFileQuery(const std::string& Filename) {
  if (!StartChecks())
    return;
  TBaseConnection* connection = nullptr;
  const int resolved = ResolveRunConnection(/*UseTempCon=*/false, connection);
  if (resolved != 0) {
    ToastForConnection(OnToast, resolved);
    return;
  }
  FActiveQuery.clear();
  connection->ObjectQuery.clear();
  connection->QueryFileName = Filename;
  connection->ExecScriptAction = TExecScriptAction::esaRunQryFile;
  try {
    Start(*connection, Filename);
  } catch (const std::exception& e) {
    // As for a query: the file's run cannot start, the tab is free again and the user is told
    // why (a run that never started must not read as one that found nothing).
    FThreadRunning = false;
    AddCaughtDiagnostic("script", "A script file's run could not start");
    if (OnToast)
      OnToast(e.what());
  }
}

// A report without a record that does not end the run (the connection data failed validation,
// the worker stopped): it is listed as an error and the run ends as failed, so that nothing is
// left looking busy and the failure is never read as a clean run.
void TResultRows::ListNoRecordFailure(TInteractReport& Report) {
  std::string text = Report.Msg.value_or(std::string());
  if (text.empty())
    text = Report.Status == TDataStatus::dsStopped ? "The script run was stopped"
                                                   : "The script run was cancelled";
  auto row = std::make_unique<TRowData>();
  row->ColData = {MaskSecrets(text), "1"};
  row->Status = static_cast<int32_t>(TDataStatus::dsError);
  // Taken before the push, so the size is the index the new row will get: with 4 rows listed it is
  // 4.
  ErrorRows.push_back(static_cast<int32_t>(RowList.size()));
  RowList.push_back(std::move(row));
  // Counted before AddFinishedStatement, which writes the total into its text.
  ++FTotalErrors;
  if (OnRowUpdate)
    OnRowUpdate(0, TDataStatus::dsError, RowList.back().get());
  FThreadRunning = false;
  FLoadStarted = false;
  // Any later report is now cancelled at the top of InteractFlow, so the end is not announced a
  // second time.
  FCancelCmd = true;
  AddFinishedStatement();
  if (OnRowUpdate)
    OnRowUpdate(0, TDataStatus::dsDone, nullptr);
  if (Report.Status == TDataStatus::dsStopped && OnStopped)
    OnStopped();
  if (OnDone)
    OnDone();
}

void TResultRows::InteractFlow(int, TInteractReport& Report, bool& DoCancel) {
  if (DoCancel)
    return;
  if (FCancelCmd) {
    FThreadRunning = false;
    DoCancel = true;
    return;
  }
  // Only the two end statuses may come without data; any other empty report counts as a failed
  // run.
  if (!Report.HasData() && Report.Status != TDataStatus::dsDone &&
      Report.Status != TDataStatus::dsPleaseStop) {
    DoCancel = true;
    ListNoRecordFailure(Report);
    return;
  }
  RunPlatform().KeepSystemAwake();
  // Lends the worker's cancel flag to StopRun for the length of this call. It is reset below
  // because the reference means nothing after the return.
  FDoCancel = &DoCancel;
  switch (Report.Status) {
  case TDataStatus::dsHeader:
    Report.Header.reset();
    break;
  case TDataStatus::dsDone:
    // A done report that still carries a row does not end the run; the row is dropped and the
    // flags stay. Only one without a row falls through to the end.
    if (Report.Row) {
      Report.Row.reset();
      break;
    }
    [[fallthrough]];
  case TDataStatus::dsPleaseStop:
    FThreadRunning = false;
    FLoadStarted = false;
    AddFinishedStatement();
    if (OnRowUpdate)
      OnRowUpdate(0, Report.Status, nullptr);
    if (OnDone)
      OnDone();
    break;
  case TDataStatus::dsStopped:
    if (OnStopped)
      OnStopped();
    break;
  case TDataStatus::dsError:
  case TDataStatus::dsRow:
  case TDataStatus::dsExecute:
  case TDataStatus::dsPrint:
  case TDataStatus::dsBatchPrint:
    // ListRecord reads the row without a check, so a report without one must not get there.
    if (Report.Row)
      ListRecord(Report);
    break;
  default:
    break;
  }
  FDoCancel = nullptr;
}

// Takes the row out of the report. A clean batch's row is freed on return, so OnDataExecute must
// not keep the pointer.
void TResultRows::ListRecord(TInteractReport& Report) {
  std::unique_ptr<TRowData> row = std::move(Report.Row);
  const TDataStatus status = Report.Status;
  if (static_cast<TDataStatus>(row->Status) == TDataStatus::dsExecute &&
      status == TDataStatus::dsExecute) {
    // Clean batches are counted, never kept.
    ++FActiveValidCount;
    // Clean batches do not break an error streak at once: after 3 errors the count stays 3 until
    // the 21st clean batch in a row sets it to 0.
    if (FActiveValidCount > 20 && FActiveErrorCount > 0)
      FActiveErrorCount = 0;
    if (OnDataExecute)
      OnDataExecute(Report.RowsProcessed, status, row.get());
    return;
  }
  // Passwords written in a batch never reach a record, the log, the error file or mail.
  if (status != TDataStatus::dsRow && !row->ColData.empty())
    row->ColData[0] = MaskSecrets(row->ColData[0]);
  // A printed record flagged "1" is indexed as an error too, but only dsError raises the counters
  // and can stop the run.
  const bool is_error = status == TDataStatus::dsError ||
                        (status != TDataStatus::dsRow && row->ColData.size() > 1 &&
                         row->ColData[1] == "1");
  row->RowNum = Report.RowsProcessed;
  if (is_error)
    ErrorRows.push_back(static_cast<int32_t>(RowList.size()));
  RowList.push_back(std::move(row));
  // The row itself lives on the heap, so this pointer stays good when RowList grows.
  const TRowData* listed = RowList.back().get();
  std::string stop_text;
  if (status == TDataStatus::dsError) {
    ++FActiveErrorCount;
    FActiveValidCount = 0;
    ++FTotalErrors;
    const std::string message =
        !listed->ColData.empty() ? listed->ColData[0] : Report.Msg.value_or(std::string());
    // A fatal error stops the run whatever the limit. Otherwise, with a limit of 5, the fifth
    // counted error does.
    if (IsFatalScriptError(message))
      stop_text = kFatalStopText;
    else if (FErrorStopValue > 0 && FActiveErrorCount >= FErrorStopValue)
      stop_text = ConsecutiveErrorsStopText(FActiveErrorCount);
  }
  if (FDataCompareScript && status == TDataStatus::dsPrint) {
    FActiveErrorCount = 0;
    FActiveValidCount = 0;
  }
  if (OnRowUpdate)
    OnRowUpdate(Report.RowsProcessed, status, listed);
  // Comes last, so that listeners see the error record before the stop record.
  if (!stop_text.empty())
    StopRun(stop_text);
}

void TResultRows::StopRun(const std::string& Text) {
  if (FCancelCmd)
    return;
  FThreadRunning = false;
  FLoadStarted = false;
  FCancelCmd = true;
  // Null outside InteractFlow; FCancelCmd then cancels at the next report instead.
  if (FDoCancel)
    *FDoCancel = true;
  auto row = std::make_unique<TRowData>();
  row->ColData = {Text, "1"};
  row->Status = static_cast<int32_t>(TDataStatus::dsPleaseStop);
  RowList.push_back(std::move(row));
  if (OnRowUpdate)
    OnRowUpdate(0, TDataStatus::dsPleaseStop, nullptr);
  if (OnDone)
    OnDone();
}

void TResultRows::AddFinishedStatement() {
  auto row = std::make_unique<TRowData>();
  const TDateTime started = CurPMItem ? CurPMItem->StartedRun : 0;
  // IsCompletionRecord recognises this record by the start of its text, so a change of wording
  // here must be matched there.
  row->ColData = {"*** " + ScriptCompletedText(FTotalErrors, RunElapsedText(started, Now())) +
                      " ***",
                  FTotalErrors > 0 ? "1" : "0"};
  row->Status = static_cast<int32_t>(TDataStatus::dsExecute);
  RowList.push_back(std::move(row));
  // The project given at construction wins over the current one.
  const TBaseProject* project = Project ? Project : FCurProject;
  if (project && (project->SoundOnDone() == TSoundOnDone::sodALL ||
                  project->SoundOnDone() == TSoundOnDone::sodScriptDone)) {
    RunPlatform().Beep(1400, 250);
    RunPlatform().Pause(250);
    RunPlatform().Beep(1200, 250);
  }
}

} // namespace orv
