#include "app/tab_model.h"

#include "app/action_thread.h"
#include "app/tab_closer.h"
#include "app/control_unit.h"
#include "app/on_completion_standin.h"

#include "compare/compare_results.h"
#include "script/recreate_check.h"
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

bool OnCompletionActive(const TBaseProject& Project) {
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
  // A new run of the project: what its script says is said afresh.
  const std::string said_prefix = "Project \"" + AProject->ProjectName() + "\":";
  std::erase_if(FScriptAlertsSaid, [&](const std::string& Line) { return Line.rfind(said_prefix, 0) == 0; });
  ReportLoadWarnings(*AProject);
  for (const std::string& line : LeftOutOfTheComparison(*AProject)) {
    if (OnError)
      OnError(line);
    WriteCmdLogLine(AProject, line, 0);
  }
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
      // What a script would do with a table is no load warning: a script made in the run says
      // it among its own alerts.
      if (IsTableRebuildAlert(*alert))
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

void TTabManager::NoteScriptAlertsSaid(const std::vector<std::string>& Lines) {
  FScriptAlertsSaid.insert(Lines.begin(), Lines.end());
}

void TTabManager::ReportScriptAlerts(const TBaseProject& Project, const TAlertList* Alerts) {
  for (const std::string& line : ScriptAlertLines(Project.ProjectName(), Alerts)) {
    if (FScriptAlertsSaid.count(line))
      continue;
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

} // namespace orv
