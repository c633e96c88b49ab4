#include "exec/std_data_display.h"

#include "core/log_file.h"
#include "core/text_compare.h"
#include "core/virtual_line_store.h"
#include "core/utility_helper.h"
#include "core/visible_text.h"
#include "exec/result_view.h"
#include "exec/script_run_texts.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/project_list.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace orv {

std::string ErrorFileName(const std::string& ProjectName, int LogScriptErrors) {
  return Utility::Helper::CleanFileName(ProjectName, "") + "_larchlog" + (LogScriptErrors == 1 ? ".txt" : ".html");
}


TStdDataDisplay::TStdDataDisplay(TProjectListItem* Item, TInteractService& Service,
                                 TRunViewObserver* Observer)
    : FItem(Item), FService(Service), FObserver(Observer ? Observer : &FNoObserver) {}

TStdDataDisplay::~TStdDataDisplay() {
  FAlive.reset();
  // The store lets go of the editor (and stops a background open) before anything else goes.
  FStore.reset();
  if (FSaveThread.joinable())
    FSaveThread.join();
  if (FRunner)
    FRunner->Stopping();
}

void TStdDataDisplay::RunQuery(TBaseProject* AProject, bool UseTempCon) {
  if (ScriptFromFile ? ScriptFilename.empty() && LineCount() == 0 : CurrentText().empty())
    return;
  // A file script whose file name went on the way has nothing a run could read: said, never a
  // run of nothing.
  if (ScriptFromFile && ScriptFilename.empty()) {
    FObserver->ShowToast(kLostScriptFilename);
    return;
  }
  if (FAsyncSaveInProgress) {
    FObserver->ShowToast("A script save is already in progress.");
    return;
  }
  // A run of a file script reads the file: edits made to it in the editor would silently not
  // run, so the user chooses between the edits and the file.
  if (ScriptFromFile && FStore && Modified) {
    switch (FObserver->AskYesNoCancel("Use Edited Script",
                                      "This script has been edited. Yes saves and runs the edited script\r\n"
                                      "No discards changes executes the original file.\r\n"
                                      "Cancel returns to the editor.")) {
    case TRunViewObserver::TAnswer::aYes:
      QueueVirtualScriptSave(ScriptFilename, AProject, UseTempCon, /*RunAfterSave=*/true);
      return;
    case TRunViewObserver::TAnswer::aNo: ReloadFileAndRun(AProject, UseTempCon); return;
    case TRunViewObserver::TAnswer::aCancel: return;
    }
  }
  PrepareRun(AProject, /*CreateDBMode=*/UseTempCon);
  StartRun(AProject, UseTempCon, ScriptFromFile ? std::string() : ScriptText);
}

void TStdDataDisplay::PrepareRun(TBaseProject* AProject, bool CreateDBMode) {
  try {
    FErrorLabel = "Zero Errors";
    FObserver->ErrorLabelChanged(FErrorLabel);
    if (!FRunner) {
      FRunner = std::make_unique<TResultRows>(FItem, AProject);
      FRunner->OnToast = [this](const std::string& Text) { FObserver->ShowToast(Text); };
    }
    FRunner->Service = &FService;
    FRunner->OnDone = [this] { RunDone(); };
    if (AProject) {
      TOptions* options = AProject->Options();
      if (AProject->ProjectType() == TProjectType::ptDataCompare) {
        FObserver->TabBusy(FItem, TTabType::ttDataScript, true);
        if (options && options->GetDataScriptOptions())
          FRunner->FErrorStopValue = options->GetDataScriptOptions()->StopOnErrors;
      } else if (options && options->GetScriptOptions()) {
        FObserver->TabBusy(FItem, TTabType::ttScript, true);
        FRunner->FErrorStopValue = options->GetScriptOptions()->StopOnErrors;
      }
    }
    FProject = AProject;
    FCreateDBMode = CreateDBMode;
    FRunner->FIsSyncStyle = true;
    FRunner->OnRowUpdate = [this](int32_t, TDataStatus Status, const TRowData*) {
      if (FCreateDBMode) {
        DataExecuted(Status);
        return;
      }
      RowUpdated(Status);
    };
    FRunner->OnDataExecute = [this](int32_t, TDataStatus Status, const TRowData*) {
      DataExecuted(Status);
    };
    FRunner->FCurProject = AProject;
    FRunner->FTotalErrors = 0;
    FRunner->FActiveErrorCount = 0;
    FRunner->FActiveValidCount = 0;
    FRunner->FCancelCmd = false;
    FRunner->FDataCompareScript = false;
    FStop = false;
    FCancelCmd = false;
    FErrorFile.clear();
    FRunning = true;
    if (FItem) {
      FItem->StartedRun = FRunner->Now();
      FItem->CompletedStatusMsg.clear();
    }
    FRunner->Clear();
    FObserver->RunningChanged(true);
    FObserver->RowsChanged();
  } catch (const std::exception& e) {
    // The run cannot be prepared: the user sees why, and the failure goes on to the caller.
    FObserver->ShowToast(e.what());
    throw;
  }
}

void TStdDataDisplay::StartRun(TBaseProject* AProject, bool UseTempCon, const std::string& Text) {
  if (!FRunner)
    PrepareRun(AProject, UseTempCon);
  // The script tab's opening lines of the deployment log.
  if (LogActive())
    WriteDeploymentStart();
  if (!ScriptFromFile) {
    FRunner->ExecQuery(Text, UseTempCon);
  } else {
    FRunner->FDataCompareScript = true;
    FRunner->ExecFileQuery(ScriptFilename);
  }
  // A run that could not start (no connection, no password) leaves nothing running.
  if (!FRunner->FThreadRunning && FRunning && !FRunner->FLoadStarted) {
    FRunning = false;
    FObserver->RunningChanged(false);
    if (FItem)
      FObserver->TabBusy(FItem,
                         FItem->ProjectType == TProjectType::ptDataCompare ? TTabType::ttDataScript
                                                                           : TTabType::ttScript,
                         false);
  }
}

void TStdDataDisplay::RowUpdated(TDataStatus Status) {
  if (Status == TDataStatus::dsError) {
    const int errors = FRunner ? FRunner->FTotalErrors : 0;
    FErrorLabel = fmt::format("{} Error{}", errors, errors == 1 ? "" : "s");
    FObserver->ErrorLabelChanged(FErrorLabel);
  }
  FObserver->RowsChanged();
}

void TStdDataDisplay::DataExecuted(TDataStatus& Status) {
  if (FStop) {
    Status = TDataStatus::dsPleaseStop;
    return;
  }
  FObserver->RowsChanged();
}

void TStdDataDisplay::SetStop(bool Value) {
  FStop = Value;
  // A stop request ends the run after its current batch, as a stopped run with its summary.
  if (Value && FRunner && FRunner->FThreadRunning)
    FRunner->StopRun("*** Script stopped by request ***");
}

void TStdDataDisplay::SetCancelCmd(bool Value) {
  FCancelCmd = Value;
  if (FRunner && Value)
    FRunner->FCancelCmd = true;
}

void TStdDataDisplay::RequestClose() {
  if (FRunning || ThreadRunning() || FAsyncSaveInProgress) {
    FClosePending = true;
    return;
  }
  FObserver->CloseNow();
}

void TStdDataDisplay::RunDone() {
  FRunning = false;
  FObserver->RowsChanged();
  FObserver->RunningChanged(false);
  const TDateTime started = FItem ? FItem->StartedRun : 0;
  const std::string elapsed = RunElapsedText(started, FRunner->Now());
  std::string summary =
      FRunner->RowList.empty() ? std::string() : StripStatusStars(FRunner->RowList.back()->ColData[0]);
  if (summary.empty())
    summary = ScriptCompletedText(FRunner->FTotalErrors, elapsed);
  else if (StartsText("Script stopped", summary) && !elapsed.empty())
    summary += " in " + elapsed;
  const int errors = FRunner->FTotalErrors;
  if (FItem) {
    FItem->CompletedStatusMsg = summary;
    FItem->Scripting = false;
    FItem->DataScripting = false;
    FObserver->ProjectManagerAlert(FItem, summary);
  }
  FObserver->ScriptDone();
  FErrorLabel = fmt::format("{} Error{}", errors, errors == 1 ? "" : "s");
  FObserver->ErrorLabelChanged(FErrorLabel);
  const bool data_compare = FItem && FItem->ProjectType == TProjectType::ptDataCompare;
  if (FItem) {
    FObserver->TabBusy(FItem, data_compare ? TTabType::ttDataScript : TTabType::ttScript, false);
    (data_compare ? FItem->DataUpdated : FItem->Updated) = true;
  }
  if (FProject) {
    if (TOnCompletion* completion = FProject->OnCompletion()) {
      if (FProject->ProjectType() == TProjectType::ptDataCompare)
        completion->LastDErrorCount = errors;
      else
        completion->LastErrorCount = errors;
    }
    if (FItem)
      FItem->ErrorState = errors;
  }
  const int log_errors = LogScriptErrors();
  if (log_errors > 0 && errors > 0)
    WriteErrorFile(log_errors);
  if (LogActive())
    WriteDeploymentEnd(summary);
  if (FClosePending) {
    FClosePending = false;
    FObserver->CloseNow();
  }
}

// ---- the feed of an external executor ------------------------------------------------------

void TStdDataDisplay::BeginProcessedScriptExecution(TBaseProject* AProject) {
  PrepareRun(AProject, /*CreateDBMode=*/false);
  FRunner->FLoadStarted = true;
  FRunner->FThreadRunning = true;
}

void TStdDataDisplay::AddProcessedScriptMessage(const std::string& AMessage, bool IsError,
                                                int32_t RowNumber) {
  if (!FRunner)
    return;
  TInteractReport report;
  report.Row = std::make_unique<TRowData>();
  report.Status = IsError ? TDataStatus::dsError : TDataStatus::dsPrint;
  report.Row->ColData = {AMessage, IsError ? "1" : "0"};
  report.Row->Status = static_cast<int32_t>(report.Status);
  report.Row->RowNum = RowNumber;
  report.RowsProcessed = RowNumber;
  bool cancel = false;
  FRunner->InteractFlow(1, report, cancel);
}

void TStdDataDisplay::EndProcessedScriptExecution() {
  if (!FRunner)
    return;
  TInteractReport report;
  report.Status = TDataStatus::dsDone;
  bool cancel = false;
  FRunner->InteractFlow(1, report, cancel);
}

// ---- deployment log and error file ---------------------------------------------------------

int TStdDataDisplay::LogScriptErrors() const {
  if (!FProject || !FProject->Options())
    return 0;
  TOptions* options = FProject->Options();
  if (FProject->ProjectType() == TProjectType::ptDataCompare)
    return options->GetDataScriptOptions() ? options->GetDataScriptOptions()->LogScriptErrors : 0;
  return options->GetScriptOptions() ? options->GetScriptOptions()->LogScriptErrors : 0;
}

bool TStdDataDisplay::LogActive() const {
  if (!FProject)
    return false;
  const TOnCompletion* completion = FProject->OnCompletion();
  return (completion && completion->ActiveLog) || (FItem && FItem->DoDefaultLog);
}

std::string TStdDataDisplay::DeploymentDateTime() const {
  // The locale's short date, then its long time.
  const double now = FRunner ? FRunner->Now() : 0;
  const auto seconds = static_cast<std::time_t>(std::llround((now - 25569.0) * 86400.0));
  std::tm when{};
  gmtime_r(&seconds, &when);
  char text[64];
  std::strftime(text, sizeof text, "%x %X", &when);
  return text;
}

// The deployment lines are best effort: a log that fails never fails the deployment it records.
void TStdDataDisplay::WriteDeploymentStart() {
  const std::string log = FProject->LogFileName();
  if (log.empty() || !OpenLog(log, /*Append=*/true, /*NoHeader=*/true))
    return;
  if (ScriptFromFile) {
    WriteLogLine("Generating Deployment Script file for execution. Started at " +
                     DeploymentDateTime(),
                 false);
    WriteLogLine(fmt::format("Script filename: {}", ScriptFilename), true);
    return;
  }
  WriteLogLine("Starting Deployment Script execution at " + DeploymentDateTime(), true);
}

void TStdDataDisplay::WriteDeploymentEnd(const std::string&) {
  const std::string log = FProject->LogFileName();
  if (log.empty() || !OpenLog(log, /*Append=*/true, /*NoHeader=*/true))
    return;
  const int errors = FRunner->FTotalErrors;
  WriteLogLine("Completed Deployment Script at " + DeploymentDateTime(), false);
  if (errors <= 0) {
    WriteLogLine("No Errors occurred during deployment", true);
    return;
  }
  WriteLogLine(fmt::format("{} Error{} occurred during deployment", errors, errors == 1 ? "" : "s"),
               LogScriptErrors() != 0);
  if (LogScriptErrors() != 0)
    return;
  WriteLogLine("Logging Script Errors switched off (see project options/script)", false);
  if (errors >= 10) {
    // Too many errors for the log: they go to the error file the line names (as text), so
    // that the name leads to them rather than to a file that was never written.
    if (FErrorFile.empty())
      WriteErrorFile(/*text*/ 1);
    const std::filesystem::path named = FErrorFile.empty() ? ErrorFilePath(1) : FErrorFile;
    WriteLogLine(fmt::format("See {} for script errors", named.string()), true);
    return;
  }
  WriteLogLine("Less than 10 errors and they are included the results below...", false);
  // A row a line: a row's message and statement are the server's and the script's, and what
  // breaks a line inside them must not start one in the log.
  const std::vector<std::string> rows = ResultViewRowTexts();
  for (size_t i = 0; i < rows.size(); ++i)
    WriteLogLine(OneLineText(rows[i]) + ",", i + 1 == rows.size());
  if (rows.empty())
    WriteLogLine("", true);
}

// The rows of the result view as its "Only Errors" button stands, each as the view shows it
// (the message and its script position), rebuilt from the run's records.
std::vector<std::string> TStdDataDisplay::ResultViewRowTexts() const {
  TResultListModel view;
  view.SetRows(FRunner.get());
  view.OnlyErrors = FObserver->OnlyErrorsShown();
  view.Rebuild();
  std::vector<std::string> texts;
  for (int64_t row = 0; row < view.RowCount(); ++row)
    if (const TRowData* record = view.RecordOf(row))
      texts.push_back(RecordRowText(*record));
  return texts;
}

std::filesystem::path TStdDataDisplay::ErrorFilePath(int Format) const {
  // The error file lies in the script output folder (else beside the project's log).
  std::filesystem::path folder = FProject->ScriptFolder();
  if (folder.empty())
    folder = std::filesystem::path(FProject->LogFileName()).parent_path();
  return folder / ErrorFileName(FProject->ProjectName(), Format);
}

bool TStdDataDisplay::WriteErrorFile(int Format) {
  const std::filesystem::path file = ErrorFilePath(Format);
  std::error_code ec;
  if (file.has_parent_path())
    std::filesystem::create_directories(file.parent_path(), ec);
  // The saved form of the result list, with its header, holding the error records; written
  // from the run's records, so that rows the list has not shown yet are not missing.
  std::vector<int32_t> sources(FRunner->RowList.size());
  for (size_t index = 0; index < sources.size(); ++index)
    sources[index] = static_cast<int32_t>(index);
  const std::string content =
      ResultGridText(*FRunner, sources, Format == 1 ? TSaveStyle::ssText : TSaveStyle::ssHTML,
                     /*IncHeader=*/true, /*ErrorsOnly=*/true);
  try {
    platform::WriteFileAtomic(file, content);
  } catch (const std::exception& e) {
    // The error file cannot be written: the user is told, and the answer says it failed.
    FObserver->ShowToast(fmt::format("Cannot save the file ({})", e.what()));
    return false;
  }
  FErrorFile = file;
  FObserver->ShowToast("Saved " + file.string());
  return true;
}

} // namespace orv
