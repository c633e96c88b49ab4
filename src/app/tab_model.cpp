#include "app/tab_model.h"

#include "app/action_thread.h"
#include "app/tab_closer.h"
#include "app/control_unit.h"
#include "app/on_completion_standin.h"

#include "compare/compare_results.h"
#include "exec/data_run_log.h"
#include "exec/on_completion.h"
#include "exec/schema_run_log.h"
#include "exec/script_run_texts.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/alert_list.h"
#include "core/log_file.h"
#include "core/text_compare.h"
#include "model/on_completion.h"
#include "model/base_schema.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_list.h"
#include "platform/cancel_signals.h"
#include "project/schema_compare_project.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv {

std::string CmdLogTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  // The locale's short date and long time.
  const size_t size = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, size);
}

static bool OnCompletionActive(const TBaseProject& Project) {
  const TOnCompletion* steps = Project.OnCompletion();
  return steps && steps->Active && steps->Count() > 0;
}

// ---- TTabManager ----

TTabManager::TTabManager(TControlUnit& Control, TMainThreadQueue& Queue,
                         TManagePreferences& Preferences, TProjectList* ProjectList)
    : FControl(Control), FQueue(Queue), FPreferences(Preferences), FProjectList(ProjectList),
      FCloser(std::make_unique<TTabCloser>(*this)), FSelf(std::make_shared<TTabManager*>(this)) {
  // The continuations that wait for the runs are looked at once the calls that may have ended
  // one have run; a command's worker reports its own end, and a close that waits for its form
  // tries again then.
  FQueue.SetAfterCalls(this, [this] { CheckIdle(); });
  FControl.OnCommandEnded = [queue = &FQueue, self = std::weak_ptr<TTabManager*>(FSelf)] {
    queue->Post([self] {
      if (const std::shared_ptr<TTabManager*> tabs = self.lock()) {
        (*tabs)->FCloser->FormEnded();
        (*tabs)->NoteMaybeIdle();
      }
    });
  };
  // Results of connection commands pass this filter before they reach their owners.
  FControl.DefaultCmdActionCallback = [this](const TControlCallback& CallBack, TCUAction Action,
                                             TConnectSide Side, TCommandData& Data,
                                             const TBaseProject* AProject, TStatusResult AStatus,
                                             bool& DoCancel) {
    CmdActionDone(CallBack, Action, Side, Data, AProject, AStatus, DoCancel);
  };
  // The first tab is the project manager's (id 1); it never closes. The window gives it its
  // form and bar item through CreateProjectManager.
  MakeTabItem(TTabType::ttProjectMgr, "Project Manager",
              "Showing SQL Larch Projects (Quick switch with Alt+0)");
  // A save of the list keeps the entries the tabs refer to (their results arrive later).
  if (FProjectList)
    FProjectList->EntryInUse = [this](const TProjectListItem* Entry) { return RefersToProjectItem(Entry); };
}

TTabManager::~TTabManager() {
  // Nothing waits for this manager's runs any more.
  FQueue.SetAfterCalls(this, nullptr);
  FSelf.reset();
  FIdleWaits.clear();
  FCmdLineSteps.clear();
  FCmdLineFinished = nullptr;
  FControl.OnCommandEnded = nullptr;
  // The On Completion steps' commands post to this manager's queue and stand in for its tabs:
  // they go first (the service outlives the window).
  OnCompletionService().TabsGone(*this);
  if (FProjectList)
    FProjectList->EntryInUse = nullptr;
  FRecentForm = nullptr;
  FRecentTab = nullptr;
  // A last clean-up pass: what it cannot close goes with the lists below.
  FCloser->ShutDown();
  FControl.DefaultCmdActionCallback = nullptr;
  FRunCmdList.clear();
  if (FTabBar)
    FTabBar->SetEvents(nullptr);
  while (FTabs.size() > 1) {
    TTabItem* last = FTabs.back().get();
    if (TTabBarItem* bar = FindTab(last)) {
      RemoveTab(bar, last);
    } else {
      // The form's end joins its commands; nothing is waited for on the queue.
      last->Closing = true;
      if (last->Form)
        last->Form->SetCancelCmd(true);
      FinishHeadlessClose(last->TabID);
    }
  }
  if (FTabBar && !FTabs.empty())
    if (TTabBarItem* bar = FindTab(FTabs.front().get()))
      FTabBar->Delete(bar);
  FProjectManager = nullptr;
  FTabs.clear();
  CleanUpCmdLineItems();
}

std::vector<TTabItem*> TTabManager::Tabs() const {
  std::vector<TTabItem*> tabs;
  for (const auto& tab : FTabs)
    tabs.push_back(tab.get());
  return tabs;
}

TTabItem* TTabManager::FindTab(int TabID) const {
  for (const auto& tab : FTabs)
    if (tab->TabID == TabID)
      return tab.get();
  return nullptr;
}

static TTabType RunTabType(TProjectType Type) {
  switch (Type) {
  case TProjectType::ptSchemaView: return TTabType::ttSchemaView;
  case TProjectType::ptDataCompare: return TTabType::ttDataCompare;
  default: return TTabType::ttSchemaCompare;
  }
}

TTabItem* TTabManager::HeadlessTab(TTabType Type, const std::string& Caption, TProjectListItem* Entry) {
  TTabItem* tab = MakeTabItem(Type, Caption, std::string());
  tab->PMItem = Entry;
  return tab;
}

TTabItem* TTabManager::RunProjectTab(TProjectListItem& Entry, bool ForceRun) {
  // With a window the forms come from its factory and the run from the tab manager's own
  // callbacks; without one the headless form loads and runs the project itself.
  if (FFactory)
    return WindowRunProjectTab(Entry, ForceRun);
  TTabItem* tab = HeadlessTab(RunTabType(Entry.ProjectType), Entry.ProjectName, &Entry);
  auto form = std::make_unique<THeadlessRunForm>(*this, *tab);
  THeadlessRunForm* run = form.get();
  tab->Form = std::move(form);
  Entry.Running = true;
  if (OnRunState)
    OnRunState(Entry.ProjectFilename, true);
  run->Run(Entry.ProjectFilename, Entry.ProjectType);
  return tab;
}

bool TTabManager::TabRunning(const TTabItem& Tab) const {
  return Tab.OnCThreading || Tab.OnC.OnCThreading || Tab.OnC.StepsRunning() ||
         (Tab.Form && Tab.Form->ThreadRunning());
}

bool TTabManager::AnyRunning() const {
  if (FCmdScriptRun)
    return true;
  return std::any_of(FTabs.begin(), FTabs.end(), [this](const auto& Tab) { return TabRunning(*Tab); });
}

void TTabManager::WhenIdle(std::function<void()> Then) {
  FIdleWaits.push_back(TIdleWait{TIdleKind::ikAll, 0, std::move(Then)});
  NoteMaybeIdle();
}

void TTabManager::WhenTabIdle(int TabID, std::function<void()> Then) {
  FIdleWaits.push_back(TIdleWait{TIdleKind::ikTab, TabID, std::move(Then)});
  NoteMaybeIdle();
}

void TTabManager::WhenTabGone(int TabID, std::function<void()> Then) {
  FIdleWaits.push_back(TIdleWait{TIdleKind::ikGone, TabID, std::move(Then)});
  NoteMaybeIdle();
}

void TTabManager::NoteMaybeIdle() {
  if (FIdleCheckPosted || FIdleWaits.empty())
    return;
  FIdleCheckPosted = true;
  FQueue.Post([self = std::weak_ptr<TTabManager*>(FSelf)] {
    if (const std::shared_ptr<TTabManager*> tabs = self.lock())
      (*tabs)->CheckIdle();
  });
}

bool TTabManager::IdleReady(const TIdleWait& Wait) const {
  switch (Wait.Kind) {
  case TIdleKind::ikAll: return !AnyRunning();
  case TIdleKind::ikTab: {
    const TTabItem* tab = FindTab(Wait.TabID);
    return !tab || !TabRunning(*tab);
  }
  case TIdleKind::ikGone: return !FindTab(Wait.TabID);
  }
  return false;
}

void TTabManager::CheckIdle() {
  FIdleCheckPosted = false;
  // What was queued before this look (a run's last progress, a hand-off, what a close posted)
  // runs first: the end of the queue's pass looks again.
  if (FIdleWaits.empty() || FQueue.HasPending())
    return;
  for (size_t i = 0; i < FIdleWaits.size(); ++i) {
    if (!IdleReady(FIdleWaits[i]))
      continue;
    std::function<void()> then = std::move(FIdleWaits[i].Then);
    FIdleWaits.erase(FIdleWaits.begin() + static_cast<std::ptrdiff_t>(i));
    // One per turn: the next is looked at after what this one queues.
    NoteMaybeIdle();
    if (then)
      then();
    return;
  }
}

void TTabManager::CloseTabItem(TTabItem* Tab, bool DoWait, std::function<void()> Gone) {
  const auto found = std::find_if(FTabs.begin(), FTabs.end(),
                                  [Tab](const std::unique_ptr<TTabItem>& T) { return T.get() == Tab; });
  if (found == FTabs.end() || Tab->TabType == TTabType::ttProjectMgr) {
    // Nothing to close: the tab has gone already (tab id 0 is never given).
    if (Gone)
      WhenTabGone(0, std::move(Gone));
    return;
  }
  const int id = Tab->TabID;
  // A tab on the window's bar closes as the user's close would: the closer finishes it from its
  // form's end report (its command's thread may still be ending after its result arrived).
  if (TTabBarItem* bar = FindTab(Tab)) {
    if (!DoWait && Tab->Form)
      Tab->Form->SetCancelCmd(true);
    FCloser->CloseTabItem(bar, /*DoWait=*/true);
    if (Gone)
      WhenTabGone(id, std::move(Gone));
    return;
  }
  if (!Tab->Closing) {
    Tab->Closing = true;
    // Steps of the tab that wait for a command end before it goes, with the line that says so.
    OnCompletionService().TabClosing(*this, id);
    if (Tab->Form && !DoWait)
      Tab->Form->SetCancelCmd(true);
    // It goes once its command and its steps have reported their end.
    WhenTabIdle(id, [this, id] { FinishHeadlessClose(id); });
  } else if (Tab->Form && !DoWait) {
    Tab->Form->SetCancelCmd(true);
  }
  if (Gone)
    WhenTabGone(id, std::move(Gone));
}

void TTabManager::FinishHeadlessClose(int TabID) {
  const auto found = std::find_if(FTabs.begin(), FTabs.end(),
                                  [TabID](const std::unique_ptr<TTabItem>& T) { return T->TabID == TabID; });
  if (found == FTabs.end() || (*found)->TabType == TTabType::ttProjectMgr)
    return;
  TTabItem* tab = found->get();
  if (tab->PMItem) {
    tab->PMItem->Running = false;
    if (OnRunState)
      OnRunState(tab->PMItem->ProjectFilename, false);
  }
  tab->Closed = true;
  std::unique_ptr<TTabItem> closing = std::move(*found);
  FTabs.erase(found);
  closing->Form.reset();
}

void TTabManager::HeadlessFlow(TTabItem& Tab, TCUAction, TConnectSide, const std::string& Msg,
                          TStatusResult, int64_t, int64_t) {
  // The progress of a run reaches the log only at the most verbose level.
  if (Tab.Form && Tab.Form->GetCurrentProject() && !Msg.empty())
    WriteCmdLogLine(Tab.Form->GetCurrentProject(), "Progress: " + Msg, 3);
}

std::string TTabManager::ProjectFileOf(const TBaseProject& Project) const {
  // The file the run read, not the name the project's own name would give it.
  for (const auto& tab : FTabs)
    if (tab->Form && tab->Form->GetCurrentProject() == &Project && tab->PMItem &&
        !tab->PMItem->ProjectFilename.empty())
      return tab->PMItem->ProjectFilename;
  return Project.FullFileName();
}

void TTabManager::RunFailed(const TBaseProject* Project, const std::string& Text) {
  std::string line;
  if (Project)
    line = "Project \"" + Project->ProjectName() + "\" (" + ProjectFileOf(*Project) +
           ") failed: " + Text;
  else
    line = Text;
  if (OnError)
    OnError(line);
  WriteCmdLogLine(Project, line, 0);
}

void TTabManager::HeadlessThreadDone(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide,
                                const TCommandData& Data, TBaseProject* AProject, TStatusResult AStatus,
                                bool& DoCancel) {
  if (Tab.PMItem)
    Tab.PMItem->Running = false;
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->HasCmdLine)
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
      const std::string line = "Project \"" + AProject->ProjectName() + "\" (" + ProjectFileOf(*AProject) +
                               "): nothing was compared: " + why;
      if (OnError)
        OnError(line);
      WriteCmdLogLine(AProject, line, 0);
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
  ReportLoadWarnings(*AProject);
  // A comparison run for a log adds its summary to the lines the run has written so far.
  if (Tab.PMItem && Tab.PMItem->DoDefaultLog && AProject->ProjectType() == TProjectType::ptSchemaCompare)
    BuildLog(false, *AProject, AProject->GetCompareTotals(), /*ForceAppend=*/true);
  if (Tab.PMItem && Tab.PMItem->DoDefaultLog && AProject->ProjectType() == TProjectType::ptDataCompare)
    BuildDataCompareLog(*AProject, AProject->GetCompareTotals(), /*ForceAppend=*/true);
  ReportTablesNotCompared(*AProject);
  const TOnCompletion* steps = AProject->OnCompletion();
  if (FCurrentCmdLineData->IsAutoLog || (steps && steps->Active && steps->ActiveLog))
    RecordLogFile(*AProject);
  if (OnCompletionActive(*AProject) && !FControl.IgnoreOnCompletion) {
    WriteCmdLogLine(AProject, "On Completion starting with " + std::to_string(steps->Count()) +
                                  " step(s)",
                    2);
    // The comparison's own outcome counts with steps as without: a run whose steps save the
    // script still says that differences were found; a failing step merges its 2 over it.
    UpdateCmdLineCompareExitCode(AProject);
    Tab.OnCThreading = true;
    // Only a command line that deploys asks the steps for the automatic deployment after them
    // (and skips their display step); any other run hands its own command on.
    PostPassThrough(Tab,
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
      AppendLine(TrimmedText(AProject->LogFileName()),
                 "Starting Deployment Script execution at " + CmdLogTimeStamp());
    PostPassThrough(Tab, TCUAction::taMakeScriptAndRun, ConnectSide, AProject, AStatus,
                    DoCancel);
  }
  UpdateCmdLineCompareExitCode(AProject);
}

void TTabManager::NoteDiagnostic(const std::string& Category, const std::string& Text) {
  std::lock_guard guard(FDiagnosticLock);
  // A flood of the same failure is kept to a bounded number of lines.
  if (FDiagnostics.size() < 200)
    FDiagnostics.push_back("Caught failure [" + Category + "]: " + Text);
}

void TTabManager::WriteDiagnostics(const TBaseProject& Project) {
  std::vector<std::string> lines;
  {
    std::lock_guard guard(FDiagnosticLock);
    lines.swap(FDiagnostics);
  }
  for (const std::string& line : lines)
    WriteCmdLogLine(&Project, line, 0);
}

void TTabManager::ReportPasswordNotice(const TBaseProject& Project) {
  const std::string& notice = Project.PasswordNotice();
  if (notice.empty() || !FPasswordNoticesSaid.insert(Project.FullFileName()).second)
    return;
  const std::string line = "Project \"" + Project.ProjectName() + "\": " + notice;
  if (OnError)
    OnError(line);
  WriteCmdLogLine(&Project, line, 0);
}

void TTabManager::ReportProjectFileWarnings(const TBaseProject& Project) {
  if (Project.FileWarnings().empty() || !FFileWarningsSaid.insert(Project.FullFileName()).second)
    return;
  for (const std::string& warning : Project.FileWarnings()) {
    const std::string line = "Project \"" + Project.ProjectName() + "\" (" + ProjectFileOf(Project) + "): " + warning;
    if (OnError)
      OnError(line);
    WriteCmdLogLine(&Project, line, 0);
  }
}

void TTabManager::ReportTablesNotCompared(const TBaseProject& Project) {
  const auto* data = dynamic_cast<const TDataCompareProject*>(&Project);
  if (!data)
    return;
  // What the map's refresh took away or warned of (a table gone since the setup) is said too.
  if (const auto* target = dynamic_cast<const TSchema*>(data->TargetDataSchema())) {
    const TAlertList& alerts = target->SchemaAlerts();
    for (int i = 0; i < alerts.Count(); ++i) {
      if (alerts.Items(i)->Header != "Data Map")
        continue;
      const std::string line =
          fmt::format("Project \"{}\": data map warning: {}", Project.ProjectName(), alerts.Items(i)->Msg);
      if (OnError)
        OnError(line);
      WriteCmdLogLine(&Project, line, 0);
    }
  }
  const TBaseList* results = data->DataCompareResults();
  for (int i = 0; results && i < results->Count(); ++i) {
    const auto* result = dynamic_cast<const TDC_Result*>(results->Get(i));
    if (!result)
      continue;
    // A column a side's query did not return was left out of its table's comparison: "no
    // differences" then holds for the other columns only, and the run says so.
    for (int k = 0; k < result->ConvertError().Count(); ++k) {
      const std::string line = fmt::format("Project \"{}\": data compare alert: {}: {}, not compared",
                                           Project.ProjectName(), result->DisplayTarget(), result->ConvertError()[k]);
      if (OnError)
        OnError(line);
      WriteCmdLogLine(&Project, line, 0);
    }
    if (result->Completed)
      continue;
    const std::string why =
        result->LastErrMsg.empty() ? result->DisplayTarget() + " was not compared to its end" : result->LastErrMsg;
    const std::string line = fmt::format("Project \"{}\": data compare alert: {}", Project.ProjectName(), why);
    if (OnError)
      OnError(line);
    WriteCmdLogLine(&Project, line, 0);
  }
}

void TTabManager::ReportLoadWarnings(const TBaseProject& Project) {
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
      const std::string line = fmt::format("Project \"{}\": {} load warning: {}", Project.ProjectName(), side,
                                           alert->Msg);
      if (OnError)
        OnError(line);
      WriteCmdLogLine(&Project, line, 0);
    }
  }
}

void TTabManager::PostPassThrough(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide,
                                  TBaseProject* AProject, TStatusResult AStatus,
                                  bool DoCancel) {
  TOnCPassThru pass;
  pass.AID = Tab.TabID;
  pass.ATabItem = &Tab;
  pass.Action = Action;
  pass.ConnectSide = ConnectSide;
  pass.AProject = AProject;
  pass.AStatus = AStatus;
  pass.DoCancel = DoCancel;
  // The tab stays open while the hand-off is due: OnCThreading or the deployment flag keep
  // the runner waiting. With a window the hand-off is a message to the project manager, whose
  // handler gives it back to ProcessPassThrough once the callback has returned.
  if (FShell && FProjectManager) {
    TPostedMessage message;
    message.Message = TTabMessage::PMOnComplete;
    message.Target = FProjectManager;
    message.PassThru = std::make_shared<TOnCPassThru>(pass);
    Post(message);
    return;
  }
  FQueue.Post([this, pass] { ProcessPassThrough(pass); });
}

void TTabManager::ProcessPassThrough(const TOnCPassThru& PassThru) {
  if (PassThru.Action == TCUAction::taMakeScriptAndRun)
    StartDeployment(PassThru.ATabItem, PassThru.AProject);
  else
    OnCompletionService().Run(PassThru, *this);
  // The hand-off's flag has cleared (a window message brings it, not the queue).
  NoteMaybeIdle();
}

void TTabManager::StartDeployment(TTabItem* Tab, TBaseProject* Project) {
  if (Tab)
    Tab->OnCThreading = true;
  FControl.ReplayCmd(Tab ? Tab->TabID : -1, TCUAction::taMakeScriptAndRun, Project,
                     TConnectSide::csiBoth,
                     [this](int AID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
                       CmdLineThreadDone(AID, Action, Side, Data, AProject, AStatus, DoCancel);
                     },
                     nullptr);
}

std::shared_ptr<TActionThread> TTabManager::StartStepsDeployment(int TabID, TBaseProject& Project,
                                                                 std::function<void()> OnFinished) {
  // The deployment a command line asks for after a run's completion steps: logged and ended
  // as the deployment of a run without steps, its result merged the same way.
  if (FCurrentCmdLineData && FCurrentCmdLineData->HasCmdLine) {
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

void TTabManager::CloseTabFromSteps(int TabID, TProjectListItem* Entry, TTabType Type) {
  TTabItem* tab = FindTab(TabID);
  if (tab && tab->Closed)
    return;
  if (!tab) {
    // The tab went another way; the entry's tab of that type, if one is still open, goes.
    if (Entry && FTabBar)
      FCloser->CloseTabByItem(Entry, Type);
    return;
  }
  // A tab on the bar closes as the user's close does: hidden at once, freed by the clean-up
  // pass once its form allows. Without a bar (the command line) it goes once its commands end.
  if (TTabBarItem* bar = FindTab(tab)) {
    FCloser->DoCloseTab(bar);
    FCloser->ClearClosedTabs();
    return;
  }
  CloseTabItem(tab, /*DoWait=*/true);
}

void TTabManager::QuitFromSteps() {
  FQuitRequested = true;
  // With a window the program closes as if the user had closed the main window; without one
  // the command line starts no further project and ends once what runs has ended.
  if (FShell)
    FShell->CloseMainWindow();
}

void TTabManager::CmdLineThreadDone(int AID, TCUAction Action, TConnectSide, TCommandData& Data,
                                    const TBaseProject* AProject, TStatusResult AStatus, bool&) {
  TTabItem* tab = AID >= 0 ? FindTab(AID) : nullptr;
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
      if (count > 0) {
        // The run's console says what failed, as its log does.
        const std::string line = FailedStatementsLine(AProject->ProjectName(), count, errors.FFirstMsg);
        if (OnError)
          OnError(line);
        WriteCmdLogLine(AProject, line, 0);
      }
      if (tab && tab->PMItem) {
        // The deployment is over: the tab no longer shows a running command.
        SetTabAsActionDone(tab->PMItem, TTabType::ttNA);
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
        WriteCmdLogLine(AProject, "Deployment script completed with " + std::to_string(count) +
                                      " error(s)",
                        2);
      }
    }
    FCurrentCmdLineData->ThreadRunnig = false;
  }
  if (AProject)
    WriteDiagnostics(*AProject);
  if (tab)
    tab->OnCThreading = false;
  FCmdScriptRun = false;
  NoteMaybeIdle();
}

void TTabManager::ReportScriptAlerts(const TBaseProject& Project, const TAlertList* Alerts) {
  for (const std::string& line : ScriptAlertLines(Project.ProjectName(), Alerts)) {
    if (OnError)
      OnError(line);
    WriteCmdLogLine(&Project, line, 0);
  }
}

void TTabManager::OnCompletionUnavailable(const TOnCPassThru& PassThru, const std::string& Why) {
  if (PassThru.AProject) {
    RunFailed(PassThru.AProject, Why);
    UpdateCmdLineExitCode(kExitCannotProcess, PassThru.AProject->FullFileName(), false);
  }
  if (PassThru.ATabItem)
    PassThru.ATabItem->OnCThreading = false;
  NoteMaybeIdle();
}

// ---- The command line ----

void TTabManager::UpdateCmdLineExitCode(int32_t AValue, const std::string& AProjectFile,
                                        bool AllowSoftReset) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->MergeExitCode(AValue, AProjectFile, AllowSoftReset);
}

void TTabManager::UpdateCmdLineScriptErrors(int64_t Count, const std::string& AProjectFile) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->MergeScriptErrors(Count, AProjectFile);
}

void TTabManager::NoteStoppedScript(const TBaseProject& Project, const std::string& How) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->StoppedScripts.push_back("project \"" + Project.ProjectName() + "\": " + How);
}

void TTabManager::UpdateCmdLineCompareExitCode(const TBaseProject* AProject) {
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

void TTabManager::RecordLogFile(const std::string& ALogName) {
  const std::string name = TrimmedText(ALogName);
  std::lock_guard guard(FLogLock);
  if (name.empty() || std::find(FLogFiles.begin(), FLogFiles.end(), name) != FLogFiles.end())
    return;
  FLogFiles.push_back(name);
}

void TTabManager::RecordLogFile(const TBaseProject& AProject) { RecordLogFile(AProject.LogFileName()); }

std::vector<std::string> TTabManager::LogFiles() const {
  std::lock_guard guard(FLogLock);
  return FLogFiles;
}

void TTabManager::AppendLine(const std::string& LogFile, const std::string& Line) {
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

void TTabManager::WriteCmdLogLine(const TBaseProject* AProject, const std::string& AText,
                                  int ALevel) {
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->IsAutoLog ||
      FCurrentCmdLineData->CmdLogLevel < ALevel || !AProject)
    return;
  const std::string log = TrimmedText(AProject->LogFileName());
  if (log.empty())
    return;
  AppendLine(log, CmdLogTimeStamp() + " CLI " + AText);
}

void TTabManager::FileError(const std::string& LogFile, const std::string& Text) {
  if (OnError)
    OnError(Text);
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->IsAutoLog)
    return;
  RecordLogFile(LogFile);
  AppendLine(LogFile, Text);
}

void TTabManager::WriteExitStatus() {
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

void TTabManager::ApplyCmdLineOverrides(TProjectListItem* Entry) {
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

void TTabManager::CleanUpCmdLineItems() {
  for (TProjectListItem* entry : FOverrideItems)
    entry->ClearConnectionOverrides();
  FOverrideItems.clear();
  ReleaseTemporaryItems();
}

void TTabManager::ReleaseTemporaryItems() {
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
    (RefersToProjectItem(entry) ? kept : freeing).push_back(entry);
  }
  FTemporaryItems = std::move(kept);
  if (freeing.empty())
    return;
  // The project manager's rows point at the entries they show, and the run put a row up for
  // this one: the rows go first and are built again once the entries have gone, so that no
  // paint in between reaches a freed entry.
  TProjectManagerForm* manager = FProjectManager;
  if (manager)
    manager->ClearList();
  for (TProjectListItem* entry : freeing)
    FProjectList->RemoveEntry(FProjectList->IndexOf(entry));
  if (manager && !manager->IsDestroying() && !ClosingApplication())
    manager->RefreshProjectList();
}

void TTabManager::ForgetTemporaryItem(const TProjectListItem* Entry) {
  if (!Entry)
    FTemporaryItems.clear();
  else
    std::erase(FTemporaryItems, Entry);
}

void TTabManager::RunOrStart(TProjectListItem& Entry, bool AsGroup, std::function<void()> Then) {
  if (FCurrentCmdLineData && FCurrentCmdLineData->IsAutoLog)
    Entry.DoDefaultLog = true;
  if (Entry.IsTemporary &&
      std::find(FTemporaryItems.begin(), FTemporaryItems.end(), &Entry) == FTemporaryItems.end())
    FTemporaryItems.push_back(&Entry);
  TTabItem* tab = RunProjectTab(Entry, true);
  if (AsGroup) {
    Then();
    return;
  }
  // A completion step, or the user, may close the tab meanwhile: it is found again by its
  // identity once nothing runs, and the next project starts once it has gone.
  const int id = tab ? tab->TabID : -1;
  WhenIdle([this, id, Then = std::move(Then)] {
    GuardCmdLine([&] {
      TTabItem* still = id >= 0 ? FindTab(id) : nullptr;
      if (!still) {
        Then();
        return;
      }
      CloseTabItem(still, /*DoWait=*/true, [this, Then] { GuardCmdLine(Then); });
    });
  });
}

void TTabManager::RunNamedProject(const std::string& Name, bool AsGroup, std::function<void()> Then) {
  TProjectListItem* entry = FProjectList ? FProjectList->FindByName(Name) : nullptr;
  if (!entry) {
    RunProjectFile(Name, AsGroup, std::move(Then));
    return;
  }
  ApplyCmdLineOverrides(entry);
  RunOrStart(*entry, AsGroup, std::move(Then));
}

void TTabManager::RunProjectFile(const std::string& Name, bool AsGroup, std::function<void()> Then) {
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
    const bool made = FProjectList && FProjectList->ImportV6Project(file, entry, error, false);
    if (made && entry) {
      ApplyCmdLineOverrides(entry);
      RunOrStart(*entry, AsGroup, std::move(Then));
    } else if (entry) {
      ApplyCmdLineOverrides(entry);
      RunOrStart(*entry, AsGroup, std::move(Then));
    } else {
      UpdateCmdLineExitCode(kExitCannotProcess, file, false);
      FileError(fs::path(path).replace_extension(".log").string(),
                "Cannot process project file " + file + (error.empty() ? "" : ": " + error));
      Then();
    }
    return;
  }
  const std::string stem = path.stem().string();
  TProjectListItem* entry = stem.empty() || !FProjectList ? nullptr : FProjectList->FindByName(stem);
  if (!entry) {
    UpdateCmdLineExitCode(kExitFileNotFound, file, false);
    FileError(fs::path(path).replace_extension(".log").string(),
              "Cannot find project file " + file + tried);
    Then();
    return;
  }
  ApplyCmdLineOverrides(entry);
  RunOrStart(*entry, AsGroup, std::move(Then));
}

void TTabManager::WaitForGroup(std::function<void()> Then) {
  WhenIdle([this, Then = std::move(Then)] {
    GuardCmdLine([&] {
      // The group's tabs close one after the other, each once the one before it has gone.
      auto open = std::make_shared<std::vector<int>>();
      for (size_t i = 1; i < FTabs.size(); ++i)
        if (!FTabs[i]->Closing && !FTabs[i]->Closed)
          open->push_back(FTabs[i]->TabID);
      auto close_next = std::make_shared<std::function<void()>>();
      *close_next = [this, open, close_next, Then] {
        GuardCmdLine([&] {
          while (!open->empty()) {
            const int id = open->front();
            open->erase(open->begin());
            if (TTabItem* tab = FindTab(id)) {
              CloseTabItem(tab, /*DoWait=*/true, [close_next] { (*close_next)(); });
              return;
            }
          }
          // The last one breaks the cycle the continuation holds of itself.
          const std::function<void()> then = Then;
          *close_next = nullptr;
          then();
        });
      };
      (*close_next)();
    });
  });
}

bool TTabManager::QuitNotice(const std::string& Name) {
  if (!FQuitRequested)
    return false;
  // A quit step ended the program: what was still to run is said, never skipped quietly.
  if (OnError)
    OnError("A quit step of the On Completion steps ended the run before " + Name + " ran");
  return true;
}

void TTabManager::GuardCmdLine(const std::function<void()>& Then) {
  try {
    Then();
  } catch (const std::exception& e) {
    CmdLineStopped(e.what());
  }
}

void TTabManager::CmdLineStopped(const std::string& Why) {
  // Nothing a run throws may leave the command line waiting for ever or read as success.
  FCmdLineSteps.clear();
  if (FCurrentCmdLineData) {
    UpdateCmdLineExitCode(kExitCannotProcess, "", false);
    FCurrentCmdLineData->HasCmdLine = false;
  }
  if (OnError)
    OnError("The command line stopped: " + Why);
  const std::function<void()> finished = std::move(FCmdLineFinished);
  FCmdLineFinished = nullptr;
  if (finished)
    finished();
}

void TTabManager::NextCmdLineStep() {
  if (FCmdLineSteps.empty())
    return;
  TCmdLineStep step = std::move(FCmdLineSteps.front());
  FCmdLineSteps.erase(FCmdLineSteps.begin());
  GuardCmdLine([&] { step([this] { NextCmdLineStep(); }); });
}

bool TTabManager::HandleCmdLine(TCmdLineData* CmdLineData, std::function<void()> Finished) {
  if (!CmdLineData || !CmdLineData->HasCmdLine) {
    CleanUpCmdLineItems();
    if (Finished)
      Finished();
    return true;
  }
  FCurrentCmdLineData = CmdLineData;
  // The window moves to the monitor the command line names before anything runs: the first
  // project starts on a later turn, after the move.
  if (CmdLineData->IsChangeMonitor && FShell) {
    TPostedMessage message;
    message.Message = TTabMessage::ChangeMonitor;
    message.WParam = CmdLineData->NewMonitor;
    Post(message);
  }
  // The passwords given for the run are used as typed ones: for that side's connection of any
  // kind, without being stored.
  FControl.TempPassword.Src = CmdLineData->SrcPass;
  FControl.TempPassword.IsSrcSet = !CmdLineData->SrcPass.empty();
  FControl.TempPassword.Tgt = CmdLineData->TgtPass;
  FControl.TempPassword.IsTgtSet = !CmdLineData->TgtPass.empty();
  FCmdLineFinished = std::move(Finished);
  FCmdLineSteps.clear();
  // Each project of a list runs once the one before it has ended and its tab has gone; a quit
  // step stops each list at its next name, with a line saying so.
  auto one_by_one = [this](const std::vector<std::string>& Names, bool Named) {
    auto stopped = std::make_shared<bool>(false);
    for (const std::string& name : Names)
      FCmdLineSteps.push_back([this, name, Named, stopped](std::function<void()> Next) {
        if (*stopped || QuitNotice(name)) {
          *stopped = true;
          Next();
          return;
        }
        auto then = [this, Next] {
          CleanUpCmdLineItems();
          Next();
        };
        if (Named)
          RunNamedProject(name, /*AsGroup=*/false, then);
        else
          RunProjectFile(name, /*AsGroup=*/false, then);
      });
  };
  if (!CmdLineData->ProjectList.empty()) {
    if (CmdLineData->ProjectListIsGroup) {
      for (const std::string& name : CmdLineData->ProjectList)
        FCmdLineSteps.push_back([this, name](std::function<void()> Next) {
          RunNamedProject(name, /*AsGroup=*/true, std::move(Next));
        });
      FCmdLineSteps.push_back([this](std::function<void()> Next) {
        WaitForGroup([this, Next] {
          CleanUpCmdLineItems();
          Next();
        });
      });
    } else {
      one_by_one(CmdLineData->ProjectList, /*Named=*/true);
    }
  }
  one_by_one(CmdLineData->FileList, /*Named=*/false);
  FCmdLineSteps.push_back([this, CmdLineData](std::function<void()>) {
    WriteExitStatus();
    CmdLineData->HasCmdLine = false;
    CleanUpCmdLineItems();
    const std::function<void()> finished = std::move(FCmdLineFinished);
    FCmdLineFinished = nullptr;
    if (finished)
      finished();
  });
  FQueue.Post([self = std::weak_ptr<TTabManager*>(FSelf)] {
    if (const std::shared_ptr<TTabManager*> tabs = self.lock())
      (*tabs)->NextCmdLineStep();
  });
  return true;
}

} // namespace orv
