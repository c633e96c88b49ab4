#include "app/cmd_line_run.h"

#include "app/action_thread.h"
#include "app/control_unit.h"
#include "app/on_completion_standin.h"
#include "app/tab_model.h"

#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/visible_text.h"
#include "exec/data_run_log.h"
#include "exec/on_completion.h"
#include "exec/schema_run_log.h"
#include "exec/script_run_texts.h"
#include "model/base_schema.h"
#include "model/on_completion.h"
#include "model/schema.h"
#include "platform/cancel_signals.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "script/recreate_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv {

namespace {

/// The local date and time as the command-line log writes it.
std::string CmdLogTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  // The locale's short date and long time.
  const size_t size = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, size);
}

/// Whether a project's On Completion steps are switched on and hold a step.
bool OnCompletionActive(const TBaseProject& Project) {
  const TOnCompletion* steps = Project.OnCompletion();
  return steps && steps->Active && steps->Count() > 0;
}

} // namespace

TCmdLineRun::TCmdLineRun(TCmdLineTabs& Tabs, TControlUnit& Control, TMainThreadQueue& Queue,
                         TManagePreferences& Preferences, TProjectList* ProjectList)
    : FTabs(Tabs), FControl(Control), FQueue(Queue), FPreferences(Preferences), FProjectList(ProjectList),
      FSelf(std::make_shared<TCmdLineRun*>(this)) {}

TCmdLineRun::~TCmdLineRun() { Abandon(); }

void TCmdLineRun::Abandon() {
  FSelf.reset();
  FSteps.clear();
  FGroupTabs.clear();
  FFinished = nullptr;
}

// ---- Exit codes ----

void TCmdLineRun::UpdateCmdLineExitCode(int32_t AValue, const std::string& AProjectFile, bool AllowSoftReset) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->MergeExitCode(AValue, AProjectFile, AllowSoftReset);
}

void TCmdLineRun::UpdateCmdLineScriptErrors(int64_t Count, const std::string& AProjectFile) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->MergeScriptErrors(Count, AProjectFile);
}

void TCmdLineRun::NoteStoppedScript(const TBaseProject& Project, const std::string& How) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->StoppedScripts.push_back("project \"" + Project.ProjectName() + "\": " + How);
}

void TCmdLineRun::UpdateCmdLineCompareExitCode(const TBaseProject* AProject) {
  if (!FCurrentCmdLineData || !AProject)
    return;
  int32_t code = kExitNoDifferences;
  if (AProject->ProjectType() == TProjectType::ptSchemaView && !OnCompletionActive(*AProject)) {
    code = kExitNothingCompared;
  } else if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(AProject);
             compare && dynamic_cast<const TCompareResults*>(compare->CompareResults())) {
    code = static_cast<const TCompareResults*>(compare->CompareResults())->HasDifference()
               ? kExitDifferencesFound
               : kExitNoDifferences;
  } else {
    // A table the comparison left out may hold differences: the run never reads as the same.
    const TResultTotals totals = AProject->GetCompareTotals();
    code = totals.FInSource + totals.FDifferent + totals.FInTarget + totals.FNumNotCompared <= 0
               ? kExitNoDifferences
               : kExitDifferencesFound;
  }
  UpdateCmdLineExitCode(code, AProject->FullFileName(), false);
}

void TCmdLineRun::WriteExitStatus() {
  if (!FCurrentCmdLineData)
    return;
  // The status is decided here, once, and the logs say the one the process ends with: a run a
  // signal cancelled ends with 128 + the signal, whatever its code was.
  TCmdLineData& data = *FCurrentCmdLineData;
  const int signal = platform::CancelSignal();
  data.EndStatus = RunProcessStatus(data.ExitErrorCode, signal);
  if (!data.IsAutoLog)
    return;
  const std::string line =
      CmdLogTimeStamp() + " CLI " + ExitStatusLogText(data.ExitErrorCode, data.ScriptErrorCount, signal);
  for (const std::string& log : LogFiles())
    AppendLine(log, line);
}

// ---- The run's log ----

void TCmdLineRun::RecordLogFile(const std::string& ALogName) {
  const std::string name = TrimmedText(ALogName);
  std::lock_guard guard(FLogLock);
  if (name.empty() || std::find(FLogFiles.begin(), FLogFiles.end(), name) != FLogFiles.end())
    return;
  FLogFiles.push_back(name);
}

void TCmdLineRun::RecordLogFile(const TBaseProject& AProject) { RecordLogFile(AProject.LogFileName()); }

std::vector<std::string> TCmdLineRun::LogFiles() const {
  std::lock_guard guard(FLogLock);
  return FLogFiles;
}

void TCmdLineRun::AppendLine(const std::string& LogFile, const std::string& Line) {
  if (LogFile.empty())
    return;
  std::lock_guard guard(FLogLock);
  // The same writer as the On Completion lines, so that one log never mixes encodings. A log
  // that cannot be opened or written gets no line (the writer takes back a part-line); the run
  // goes on, its exit code unchanged.
  TLogFile log;
  if (!log.Open(LogFile, /*Append=*/true, /*NoHeader=*/true))
    return;
  std::string_view rest = Line;
  if (!rest.empty() && rest.back() == '\n')
    rest.remove_suffix(1);
  for (;;) {
    const size_t end = rest.find('\n');
    log.WriteLine(rest.substr(0, end), end == std::string_view::npos);
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
}

void TCmdLineRun::WriteCmdLogLine(const TBaseProject* AProject, const std::string& AText, int ALevel) {
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->IsAutoLog || FCurrentCmdLineData->CmdLogLevel < ALevel ||
      !AProject)
    return;
  const std::string log = TrimmedText(AProject->LogFileName());
  if (log.empty())
    return;
  // One entry, one line: what the text carries from a server or a file breaks none.
  AppendLine(log, CmdLogTimeStamp() + " CLI " + VisibleText(AText));
}

void TCmdLineRun::Tell(const TBaseProject* Project, const std::string& Line) {
  FTabs.TellError(Line);
  WriteCmdLogLine(Project, Line, 0);
}

void TCmdLineRun::FileError(const std::string& LogFile, const std::string& Text) {
  FTabs.TellError(Text);
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->IsAutoLog)
    return;
  RecordLogFile(LogFile);
  AppendLine(LogFile, Text);
}

std::string TCmdLineRun::ProjectFileOf(const TBaseProject& Project) const {
  // The file the run read, not the name the project's own name would give it.
  for (const TTabItem* tab : FTabs.Tabs())
    if (tab->Form && tab->Form->GetCurrentProject() == &Project && tab->PMItem &&
        !tab->PMItem->ProjectFilename.empty())
      return tab->PMItem->ProjectFilename;
  return Project.FullFileName();
}

void TCmdLineRun::RunFailed(const TBaseProject* Project, const std::string& Text) {
  if (Project)
    Tell(Project, "Project \"" + Project->ProjectName() + "\" (" + ProjectFileOf(*Project) + ") failed: " + Text);
  else
    Tell(Project, Text);
}

void TCmdLineRun::NoteDiagnostic(const std::string& Category, const std::string& Text) {
  std::lock_guard guard(FDiagnosticLock);
  // A flood of the same failure is kept to a bounded number of lines.
  if (FDiagnostics.size() < 200)
    FDiagnostics.push_back("Caught failure [" + Category + "]: " + Text);
}

void TCmdLineRun::WriteDiagnostics(const TBaseProject& Project) {
  std::vector<std::string> lines;
  {
    std::lock_guard guard(FDiagnosticLock);
    lines.swap(FDiagnostics);
  }
  for (const std::string& line : lines)
    WriteCmdLogLine(&Project, line, 0);
}

void TCmdLineRun::ReportPasswordNotice(const TBaseProject& Project) {
  const std::string& notice = Project.PasswordNotice();
  if (notice.empty() || !FPasswordNoticesSaid.insert(Project.FullFileName()).second)
    return;
  Tell(&Project, "Project \"" + Project.ProjectName() + "\": " + notice);
}

void TCmdLineRun::ReportProjectFileWarnings(const TBaseProject& Project) {
  if (Project.FileWarnings().empty() || !FFileWarningsSaid.insert(Project.FullFileName()).second)
    return;
  for (const std::string& warning : Project.FileWarnings())
    Tell(&Project, "Project \"" + Project.ProjectName() + "\" (" + ProjectFileOf(Project) + "): " + warning);
}

void TCmdLineRun::ReportTablesNotCompared(const TBaseProject& Project) {
  const auto* data = dynamic_cast<const TDataCompareProject*>(&Project);
  if (!data)
    return;
  // What the map's refresh took away or warned of (a table gone since the setup) is said too.
  if (const auto* target = dynamic_cast<const TSchema*>(data->TargetDataSchema())) {
    const TAlertList& alerts = target->SchemaAlerts();
    for (int i = 0; i < alerts.Count(); ++i)
      if (alerts.Items(i)->Header == "Data Map")
        Tell(&Project, fmt::format("Project \"{}\": data map warning: {}", Project.ProjectName(), alerts.Items(i)->Msg));
  }
  const TBaseList* results = data->DataCompareResults();
  for (int i = 0; results && i < results->Count(); ++i) {
    const auto* result = dynamic_cast<const TDC_Result*>(results->Get(i));
    if (!result)
      continue;
    // A column a side's query did not return was left out of its table's comparison: "no
    // differences" then holds for the other columns only, and the run says so.
    for (int k = 0; k < result->ConvertError().Count(); ++k)
      Tell(&Project, fmt::format("Project \"{}\": data compare alert: {}: {}, not compared", Project.ProjectName(),
                                 result->DisplayTarget(), result->ConvertError()[k]));
    if (result->Completed)
      continue;
    const std::string why =
        result->LastErrMsg.empty() ? result->DisplayTarget() + " was not compared to its end" : result->LastErrMsg;
    Tell(&Project, fmt::format("Project \"{}\": data compare alert: {}", Project.ProjectName(), why));
  }
}

void TCmdLineRun::ReportLoadWarnings(const TBaseProject& Project) {
  // What a side could not read (routines whose text the server hides from the loading user)
  // is compared as far as it could be read: an unattended run says so, it never reads as
  // complete.
  const auto* compare = dynamic_cast<const TSchemaCompareProject*>(&Project);
  const std::pair<const TSchema*, const char*> sides[] = {
      {Project.SourceSchema(), "Source"}, {compare ? compare->TargetSchema() : nullptr, "Target"}};
  for (const auto& [schema, side] : sides) {
    if (!schema)
      continue;
    const TAlertList& alerts = schema->SchemaAlerts();
    for (int i = 0; i < alerts.Count(); ++i) {
      const TAlertListItem* alert = alerts.Items(i);
      if (alert->AlertType != TErrorState::esWarning && alert->AlertType != TErrorState::esBad &&
          alert->AlertType != TErrorState::esFatal)
        continue;
      // What a script would do with a table is no load warning: a script made in the run says
      // it among its own alerts.
      if (IsTableRebuildAlert(*alert))
        continue;
      Tell(&Project, fmt::format("Project \"{}\": {} load warning: {}", Project.ProjectName(), side, alert->Msg));
    }
  }
}

void TCmdLineRun::NoteScriptAlertsSaid(const std::vector<std::string>& Lines) {
  FScriptAlertsSaid.insert(Lines.begin(), Lines.end());
}

void TCmdLineRun::ReportScriptAlerts(const TBaseProject& Project, const TAlertList* Alerts) {
  for (const std::string& line : ScriptAlertLines(Project.ProjectName(), Alerts))
    if (!FScriptAlertsSaid.count(line))
      Tell(&Project, line);
}

// ---- A run's end ----

void TCmdLineRun::RunProgress(TTabItem& Tab, const std::string& Msg) {
  // The progress of a run reaches the log only at the most verbose level.
  if (Tab.Form && Tab.Form->GetCurrentProject() && !Msg.empty())
    WriteCmdLogLine(Tab.Form->GetCurrentProject(), "Progress: " + Msg, 3);
}

void TCmdLineRun::TabResult(TTabItem* Tab, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  // A run of the command line ends as the runner's own runs do: a failure exits with 2 and
  // hands nothing on, whether or not its tab is still open; a success goes on to its steps or
  // its deployment and records its exit code.
  if (Tab && !Tab->Closed && kRunTabs.Contains(Tab->TabType) && Action != TCUAction::taPrint)
    RunEnded(*Tab, Action, ConnectSide, Data, const_cast<TBaseProject*>(AProject), AStatus, DoCancel);
  else if (IsFailureStatus(AStatus))
    UpdateCmdLineExitCode(kExitCannotProcess, AProject ? AProject->FullFileName() : std::string(), false);
}

void TCmdLineRun::RunEnded(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide, const TCommandData& Data,
                           TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  if (Tab.PMItem)
    Tab.PMItem->Running = false;
  if (!Active())
    return;
  if (AProject) {
    ReportProjectFileWarnings(*AProject);
    ReportPasswordNotice(*AProject);
    WriteDiagnostics(*AProject);
  }
  if (IsFailureStatus(AStatus)) {
    const std::string why = CommandText(Data, "the run failed");
    const std::string file = AProject ? AProject->FullFileName()
                                      : (Tab.PMItem ? Tab.PMItem->ProjectFilename : std::string());
    // A data comparison whose sides have no table in common compared nothing: its own code,
    // with the reason, never one of a run that broke.
    if (const auto* data = dynamic_cast<const TDataCompareProject*>(AProject); data && data->NothingToCompare) {
      if (FCurrentCmdLineData->IsAutoLog)
        RecordLogFile(*AProject);
      Tell(AProject, "Project \"" + AProject->ProjectName() + "\" (" + ProjectFileOf(*AProject) +
                         "): nothing was compared: " + why);
      UpdateCmdLineExitCode(kExitNothingCompared, file, false);
      return;
    }
    if (AProject) {
      if (FCurrentCmdLineData->IsAutoLog)
        RecordLogFile(*AProject);
      RunFailed(AProject, why);
    } else {
      const std::string text = "Cannot process project file " + file + ": " + why;
      FileError(fs::path(file).replace_extension(".log").string(), text);
    }
    UpdateCmdLineExitCode(kExitCannotProcess, file, false);
    return;
  }
  if (AStatus != TStatusResult::srProjectDone || !AProject)
    return;
  // A new run of the project: what its script says is said afresh.
  const std::string said_prefix = "Project \"" + AProject->ProjectName() + "\":";
  std::erase_if(FScriptAlertsSaid, [&](const std::string& Line) { return Line.rfind(said_prefix, 0) == 0; });
  ReportLoadWarnings(*AProject);
  // A comparison run for a log adds its summary to the lines the run has written so far.
  if (Tab.PMItem && Tab.PMItem->DoDefaultLog && AProject->ProjectType() == TProjectType::ptSchemaCompare)
    BuildLog(false, *AProject, AProject->GetCompareTotals(), /*ForceAppend=*/true);
  if (Tab.PMItem && Tab.PMItem->DoDefaultLog && AProject->ProjectType() == TProjectType::ptDataCompare)
    BuildDataCompareLog(*AProject, AProject->GetCompareTotals(), /*ForceAppend=*/true);
  ReportTablesNotCompared(*AProject);
  // After the comparison's summary: what it left out that its options ask for.
  for (const std::string& line : LeftOutOfTheComparison(*AProject))
    Tell(AProject, line);
  const TOnCompletion* steps = AProject->OnCompletion();
  if (FCurrentCmdLineData->IsAutoLog || (steps && steps->Active && steps->ActiveLog))
    RecordLogFile(*AProject);
  if (OnCompletionActive(*AProject) && !FControl.IgnoreOnCompletion) {
    WriteCmdLogLine(AProject, "On Completion starting with " + std::to_string(steps->Count()) + " step(s)", 2);
    // The comparison's own outcome counts with steps as without: a run whose steps save the
    // script still says that differences were found; a failing step merges its 2 over it.
    UpdateCmdLineCompareExitCode(AProject);
    Tab.OnCThreading = true;
    // Only a command line that deploys asks the steps for the automatic deployment after them
    // (and skips their display step); any other run hands its own command on.
    FTabs.PostPassThrough(Tab,
                          AStatus == TStatusResult::srProjectDone && FCurrentCmdLineData->IsAutoRun
                              ? TCUAction::taRunWithCompletion
                              : Action,
                          ConnectSide, AProject, AStatus, DoCancel);
    return;
  }
  WriteCmdLogLine(AProject, "Compare completed for project \"" + AProject->ProjectName() + "\"", 2);
  if (FCurrentCmdLineData->IsAutoRun) {
    FCmdScriptRun = true;
    WriteCmdLogLine(AProject, "Starting deployment script execution", 2);
    if (FCurrentCmdLineData->IsAutoLog && FCurrentCmdLineData->CmdLogLevel > 0)
      AppendLine(TrimmedText(AProject->LogFileName()), "Starting Deployment Script execution at " + CmdLogTimeStamp());
    FTabs.PostPassThrough(Tab, TCUAction::taMakeScriptAndRun, ConnectSide, AProject, AStatus, DoCancel);
  }
  UpdateCmdLineCompareExitCode(AProject);
}

void TCmdLineRun::StartDeployment(TTabItem* Tab, TBaseProject* Project) {
  if (Tab)
    Tab->OnCThreading = true;
  FControl.ReplayCmd(Tab ? Tab->TabID : -1, TCUAction::taMakeScriptAndRun, Project, TConnectSide::csiBoth,
                     [this](int AID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
                       CmdLineThreadDone(AID, Action, Side, Data, AProject, AStatus, DoCancel);
                     },
                     nullptr);
}

std::shared_ptr<TActionThread> TCmdLineRun::StartStepsDeployment(int TabID, TBaseProject& Project,
                                                                 std::function<void()> OnFinished) {
  // The deployment a command line asks for after a run's completion steps: logged and ended
  // as the deployment of a run without steps, its result merged the same way.
  if (Active()) {
    WriteCmdLogLine(&Project, "Starting deployment script execution", 2);
    if (FCurrentCmdLineData->IsAutoLog && FCurrentCmdLineData->CmdLogLevel > 0)
      AppendLine(TrimmedText(Project.LogFileName()), "Starting Deployment Script execution at " + CmdLogTimeStamp());
  }
  return FControl.ReplayCmdWaitable(
      TabID, TCUAction::taMakeScriptAndRun, &Project, TConnectSide::csiBoth,
      [this](int AID, TCUAction Action, TConnectSide Side, TCommandData& Data, const TBaseProject* AProject,
             TStatusResult AStatus, bool& DoCancel) {
        CmdLineThreadDone(AID, Action, Side, Data, AProject, AStatus, DoCancel);
      },
      nullptr, std::move(OnFinished));
}

void TCmdLineRun::CmdLineThreadDone(int AID, TCUAction Action, TConnectSide, TCommandData& Data,
                                    const TBaseProject* AProject, TStatusResult AStatus, bool&) {
  TTabItem* tab = AID >= 0 ? FTabs.FindTab(AID) : nullptr;
  if (FCurrentCmdLineData && AProject && Action == TCUAction::taMakeScriptAndRun) {
    if (IsFailureStatus(AStatus)) {
      // A deployment that could not run counts as a failure, never as "0 errors"; one that
      // stopped part-way (its server went away, a cancel) says how far it got.
      const std::string why = CommandText(Data, "failed");
      RunFailed(AProject, "Deployment script: " + why);
      UpdateCmdLineExitCode(kExitCannotProcess, AProject->FullFileName(), false);
      if (const std::string stopped = AProject->ScriptErrors().FStopped; !stopped.empty())
        NoteStoppedScript(*AProject, stopped);
    } else {
      // What the deployed script left out is said, whatever its run gave.
      const auto* script = std::get_if<std::unique_ptr<TMakeScriptResult>>(&Data);
      const TAlertList* alerts = script && *script ? (*script)->FAlerts.get() : nullptr;
      ReportScriptAlerts(*AProject, alerts);
      // A script that left something out leaves that difference on the target: its clean run
      // still ends as one with differences, never as 0.
      const bool incomplete = ScriptIsIncomplete(alerts);
      const TCmdErrors errors = AProject->ScriptErrors();
      const int32_t count = errors.FScriptErrorCount;
      if (count == 0 && incomplete)
        UpdateCmdLineExitCode(kExitDifferencesFound, AProject->FullFileName(), false);
      else if (count == 0)
        UpdateCmdLineExitCode(0, AProject->FullFileName(), true);
      else
        UpdateCmdLineScriptErrors(count, AProject->FullFileName());
      // The run's console says what failed, as its log does.
      if (count > 0)
        Tell(AProject, FailedStatementsLine(AProject->ProjectName(), count, errors.FFirstMsg));
      if (tab && tab->PMItem) {
        // The deployment is over: the tab no longer shows a running command.
        FTabs.SetTabAsActionDone(tab->PMItem, TTabType::ttNA);
        tab->PMItem->RunStyle = TRunStyle::rsNormal;
        tab->PMItem->Running = tab->PMItem->GeneratingScript = tab->PMItem->Scripting =
            tab->PMItem->DataScripting = false;
        tab->PMItem->ItemStatus = TItemStatus::psNone;
      }
      if (FCurrentCmdLineData->IsAutoLog) {
        const std::string log = TrimmedText(AProject->LogFileName());
        RecordLogFile(log);
        const std::string summary = "Completed Deployment Script at " + CmdLogTimeStamp() + "\n" +
                                    DeploymentLogSummary(count, errors.FLastMsg, LogScriptErrorsOption(*AProject));
        if (!log.empty())
          AppendLine(log, summary);
        WriteCmdLogLine(AProject, "Deployment script completed with " + std::to_string(count) + " error(s)", 2);
      }
    }
    FCurrentCmdLineData->ThreadRunnig = false;
  }
  if (AProject)
    WriteDiagnostics(*AProject);
  if (tab)
    tab->OnCThreading = false;
  FCmdScriptRun = false;
  FTabs.NoteMaybeIdle();
}

void TCmdLineRun::OnCompletionUnavailable(const TOnCPassThru& PassThru, const std::string& Why) {
  if (PassThru.AProject) {
    RunFailed(PassThru.AProject, Why);
    UpdateCmdLineExitCode(kExitCannotProcess, PassThru.AProject->FullFileName(), false);
  }
  if (PassThru.ATabItem)
    PassThru.ATabItem->OnCThreading = false;
  FTabs.NoteMaybeIdle();
}

// ---- The entries the run overrides or makes ----

void TCmdLineRun::ApplyPasswords(bool SourceOnly) {
  if (!Active())
    return;
  if (!FCurrentCmdLineData->SrcPass.empty()) {
    FControl.TempPassword.Src = FCurrentCmdLineData->SrcPass;
    FControl.TempPassword.IsSrcSet = true;
  }
  if (!SourceOnly && !FCurrentCmdLineData->TgtPass.empty()) {
    FControl.TempPassword.Tgt = FCurrentCmdLineData->TgtPass;
    FControl.TempPassword.IsTgtSet = true;
  }
}

void TCmdLineRun::ApplyCmdLineOverrides(TProjectListItem* Entry) {
  if (!Entry || !FCurrentCmdLineData)
    return;
  Entry->ClearConnectionOverrides();
  if (!FCurrentCmdLineData->IsTmpProject)
    return;
  const TCmdLineData& d = *FCurrentCmdLineData;
  Entry->OverrideSrcServer = d.SrcServer;
  Entry->OverrideTgtServer = d.TgtServer;
  Entry->OverrideSrcUser = d.SrcUser;
  Entry->OverrideTgtUser = d.TgtUser;
  Entry->OverrideSrcDB = d.SrcDB;
  Entry->OverrideTgtDB = d.TgtDB;
  Entry->OverrideSrcPassword = d.SrcPass;
  Entry->OverrideTgtPassword = d.TgtPass;
  if (!Entry->IsTemporary && Entry->HasConnectionOverrides() &&
      std::find(FOverrideItems.begin(), FOverrideItems.end(), Entry) == FOverrideItems.end())
    FOverrideItems.push_back(Entry);
}

void TCmdLineRun::CleanUpCmdLineItems() {
  for (TProjectListItem* entry : FOverrideItems)
    entry->ClearConnectionOverrides();
  FOverrideItems.clear();
  ReleaseTemporaryItems();
}

void TCmdLineRun::ReleaseTemporaryItems() {
  if (FTemporaryItems.empty())
    return;
  if (!FProjectList) {
    FTemporaryItems.clear();
    return;
  }
  // A tab that still refers to its entry (one the user closed during the run, waiting for the
  // clean-up pass; a result that arrives later) keeps it until that tab has gone.
  std::vector<TProjectListItem*> freeing;
  std::vector<TProjectListItem*> kept;
  for (TProjectListItem* entry : FTemporaryItems) {
    if (FProjectList->IndexOf(entry) < 0)
      continue;
    (FTabs.RefersToProjectItem(entry) ? kept : freeing).push_back(entry);
  }
  FTemporaryItems = std::move(kept);
  if (freeing.empty())
    return;
  // The project manager's rows point at the entries they show, and the run put a row up for
  // this one: the rows go first and are built again once the entries have gone, so that no
  // paint in between reaches a freed entry.
  TProjectManagerForm* manager = FTabs.ProjectMgr();
  if (manager)
    manager->ClearList();
  for (TProjectListItem* entry : freeing)
    FProjectList->RemoveEntry(FProjectList->IndexOf(entry));
  if (manager && !manager->IsDestroying() && !FTabs.ClosingApplication())
    manager->RefreshProjectList();
}

void TCmdLineRun::ForgetTemporaryItem(const TProjectListItem* Entry) {
  if (!Entry)
    FTemporaryItems.clear();
  else
    std::erase(FTemporaryItems, Entry);
}

// ---- The walk over the record's projects ----

void TCmdLineRun::RunOrStart(TProjectListItem& Entry, bool AsGroup) {
  if (FCurrentCmdLineData && FCurrentCmdLineData->IsAutoLog)
    Entry.DoDefaultLog = true;
  if (Entry.IsTemporary &&
      std::find(FTemporaryItems.begin(), FTemporaryItems.end(), &Entry) == FTemporaryItems.end())
    FTemporaryItems.push_back(&Entry);
  TTabItem* tab = FTabs.RunProjectTab(Entry, true);
  if (AsGroup) {
    StepDone(AsGroup);
    return;
  }
  // A completion step, or the user, may close the tab meanwhile: it is found again by its
  // identity once nothing runs, and the next project starts once it has gone.
  const int id = tab ? tab->TabID : -1;
  FTabs.WhenIdle([this, id] {
    GuardCmdLine([&] {
      TTabItem* still = id >= 0 ? FTabs.FindTab(id) : nullptr;
      if (!still) {
        StepDone(false);
        return;
      }
      FTabs.CloseTabItem(still, /*DoWait=*/true, [this] { GuardCmdLine([this] { StepDone(false); }); });
    });
  });
}

void TCmdLineRun::RunNamedProject(const std::string& Name, bool AsGroup) {
  TProjectListItem* entry = FProjectList ? FProjectList->FindByName(Name) : nullptr;
  if (!entry) {
    RunProjectFile(Name, AsGroup);
    return;
  }
  ApplyCmdLineOverrides(entry);
  RunOrStart(*entry, AsGroup);
}

void TCmdLineRun::RunProjectFile(const std::string& Name, bool AsGroup) {
  fs::path path = TrimmedText(Name);
  if (!path.has_extension())
    path += kProjectFileExt;
  std::error_code ec;
  // A bare name is the file in the current folder when there is one there, else the one in the
  // project folder; a failure names every file looked for.
  std::string tried;
  if (!path.has_parent_path()) {
    const fs::path here = fs::absolute(path, ec);
    std::error_code missing;
    if (!ec && fs::is_regular_file(here, missing)) {
      path = here;
    } else {
      if (!ec)
        tried = " (nor " + here.string() + ")";
      path = fs::path(FPreferences.Preferences()->LarchFolders()->ProjectFolder) / path;
    }
  }
  const std::string file = path.string();
  if (fs::exists(path, ec)) {
    TProjectListItem* entry = nullptr;
    std::string error;
    // A new temporary entry for the file, or the listed entry of the same project name.
    if (FProjectList)
      FProjectList->ImportV6Project(file, entry, error, false);
    if (entry) {
      ApplyCmdLineOverrides(entry);
      RunOrStart(*entry, AsGroup);
    } else {
      UpdateCmdLineExitCode(kExitCannotProcess, file, false);
      FileError(fs::path(path).replace_extension(".log").string(),
                "Cannot process project file " + file + (error.empty() ? "" : ": " + error));
      StepDone(AsGroup);
    }
    return;
  }
  const std::string stem = path.stem().string();
  TProjectListItem* entry = stem.empty() || !FProjectList ? nullptr : FProjectList->FindByName(stem);
  if (!entry) {
    UpdateCmdLineExitCode(kExitFileNotFound, file, false);
    FileError(fs::path(path).replace_extension(".log").string(), "Cannot find project file " + file + tried);
    StepDone(AsGroup);
    return;
  }
  ApplyCmdLineOverrides(entry);
  RunOrStart(*entry, AsGroup);
}

void TCmdLineRun::WaitForGroup() {
  FTabs.WhenIdle([this] {
    GuardCmdLine([this] {
      // The group's tabs (every open tab after the project manager's) close one after the
      // other, each once the one before it has gone.
      FGroupTabs.clear();
      const std::vector<TTabItem*> tabs = FTabs.Tabs();
      for (size_t i = 1; i < tabs.size(); ++i)
        if (!tabs[i]->Closing && !tabs[i]->Closed)
          FGroupTabs.push_back(tabs[i]->TabID);
      CloseNextGroupTab();
    });
  });
}

void TCmdLineRun::CloseNextGroupTab() {
  while (!FGroupTabs.empty()) {
    const int id = FGroupTabs.front();
    FGroupTabs.pop_front();
    if (TTabItem* tab = FTabs.FindTab(id)) {
      FTabs.CloseTabItem(tab, /*DoWait=*/true, [this] { GuardCmdLine([this] { CloseNextGroupTab(); }); });
      return;
    }
  }
  StepDone(false);
}

bool TCmdLineRun::QuitNotice(const std::string& Name) {
  if (!FQuitRequested)
    return false;
  // A quit step ended the program: what was still to run is said, never skipped quietly.
  FTabs.TellError("A quit step of the On Completion steps ended the run before " + Name + " ran");
  return true;
}

void TCmdLineRun::GuardCmdLine(const std::function<void()>& Then) {
  try {
    Then();
  } catch (const std::exception& e) {
    CmdLineStopped(e.what());
  }
}

void TCmdLineRun::CmdLineStopped(const std::string& Why) {
  // Nothing a run throws may leave the command line waiting for ever or read as success.
  FSteps.clear();
  if (FCurrentCmdLineData) {
    UpdateCmdLineExitCode(kExitCannotProcess, "", false);
    FCurrentCmdLineData->HasCmdLine = false;
  }
  FTabs.TellError("The command line stopped: " + Why);
  const std::function<void()> finished = std::move(FFinished);
  FFinished = nullptr;
  if (finished)
    finished();
}

void TCmdLineRun::StepDone(bool AsGroup) {
  if (!AsGroup)
    CleanUpCmdLineItems();
  NextCmdLineStep();
}

void TCmdLineRun::NextCmdLineStep() {
  if (FSteps.empty())
    return;
  const TStep step = std::move(FSteps.front());
  FSteps.pop_front();
  GuardCmdLine([&] {
    switch (step.Kind) {
    case TStepKind::skRun:
      // A quit step stops each list at its next name, with a line saying so; the rest of that
      // list goes unsaid.
      if (QuitNotice(step.Name)) {
        while (!FSteps.empty() && FSteps.front().Kind == TStepKind::skRun && FSteps.front().List == step.List)
          FSteps.pop_front();
        NextCmdLineStep();
      } else if (step.Named) {
        RunNamedProject(step.Name, /*AsGroup=*/false);
      } else {
        RunProjectFile(step.Name, /*AsGroup=*/false);
      }
      break;
    case TStepKind::skStart: RunNamedProject(step.Name, /*AsGroup=*/true); break;
    case TStepKind::skWaitGroup: WaitForGroup(); break;
    case TStepKind::skEnd: EndCmdLine(); break;
    }
  });
}

void TCmdLineRun::EndCmdLine() {
  WriteExitStatus();
  if (FRecord)
    FRecord->HasCmdLine = false;
  CleanUpCmdLineItems();
  const std::function<void()> finished = std::move(FFinished);
  FFinished = nullptr;
  if (finished)
    finished();
}

bool TCmdLineRun::HandleCmdLine(TCmdLineData* CmdLineData, std::function<void()> Finished) {
  if (!CmdLineData || !CmdLineData->HasCmdLine) {
    CleanUpCmdLineItems();
    if (Finished)
      Finished();
    return true;
  }
  FCurrentCmdLineData = FRecord = CmdLineData;
  // The window moves to the monitor the command line names before anything runs: the first
  // project starts on a later turn, after the move.
  if (CmdLineData->IsChangeMonitor)
    FTabs.MoveToMonitor(CmdLineData->NewMonitor);
  // The passwords given for the run are used as typed ones: for that side's connection of any
  // kind, without being stored.
  FControl.TempPassword.Src = CmdLineData->SrcPass;
  FControl.TempPassword.IsSrcSet = !CmdLineData->SrcPass.empty();
  FControl.TempPassword.Tgt = CmdLineData->TgtPass;
  FControl.TempPassword.IsTgtSet = !CmdLineData->TgtPass.empty();
  FFinished = std::move(Finished);
  FSteps.clear();
  // Each project of a list runs once the one before it has ended and its tab has gone; a
  // bracketed group's projects start at once and their tabs close once nothing runs.
  if (CmdLineData->ProjectListIsGroup) {
    for (const std::string& name : CmdLineData->ProjectList)
      FSteps.push_back({TStepKind::skStart, name, true, 0});
    if (!CmdLineData->ProjectList.empty())
      FSteps.push_back({TStepKind::skWaitGroup, {}, false, 0});
  } else {
    for (const std::string& name : CmdLineData->ProjectList)
      FSteps.push_back({TStepKind::skRun, name, true, 0});
  }
  for (const std::string& name : CmdLineData->FileList)
    FSteps.push_back({TStepKind::skRun, name, false, 1});
  FSteps.push_back({TStepKind::skEnd, {}, false, 0});
  FQueue.Post([self = std::weak_ptr<TCmdLineRun*>(FSelf)] {
    if (const std::shared_ptr<TCmdLineRun*> run = self.lock())
      (*run)->NextCmdLineStep();
  });
  return true;
}

} // namespace orv
