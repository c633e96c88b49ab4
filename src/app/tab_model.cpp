// The tab manager's life and its tab list: finding tabs, a run tab without a window, the waits
// for what the tabs run, the close of a tab without a bar, and the hand-off of a run's end to
// its completion steps.

#include "app/tab_model.h"

#include "app/action_thread.h"
#include "app/control_unit.h"
#include "app/headless_run_form.h"
#include "app/on_completion_standin.h"
#include "app/tab_closer.h"

#include "core/main_thread_queue.h"
#include "project/base_project.h"
#include "project/project_list.h"

#include <algorithm>

namespace orv {

// ---- TTabManager ----

TTabManager::TTabManager(TControlUnit& Control, TMainThreadQueue& Queue,
                         TManagePreferences& Preferences, TProjectList* ProjectList)
    : FControl(Control), FQueue(Queue), FPreferences(Preferences), FProjectList(ProjectList),
      FCloser(std::make_unique<TTabCloser>(*this)), FSelf(std::make_shared<TTabManager*>(this)),
      FRun(std::make_unique<TCmdLineRun>(*this, Control, Queue, Preferences, ProjectList)) {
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
  FRun->Abandon();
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
  FRun->CleanUpCmdLineItems();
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
  auto form = std::make_unique<THeadlessRunForm>(FControl, *FRun, *tab);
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
  if (FRun->DeploymentRunning())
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
    FRun->StartDeployment(PassThru.ATabItem, PassThru.AProject);
  else
    OnCompletionService().Run(PassThru, *this);
  // The hand-off's flag has cleared (a window message brings it, not the queue).
  NoteMaybeIdle();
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

void TTabManager::MoveToMonitor(int Monitor) {
  if (!FShell)
    return;
  TPostedMessage message;
  message.Message = TTabMessage::ChangeMonitor;
  message.WParam = Monitor;
  Post(message);
}

void TTabManager::QuitFromSteps() {
  FRun->NoteQuit();
  // With a window the program closes as if the user had closed the main window; without one
  // the command line starts no further project and ends once what runs has ended.
  if (FShell)
    FShell->CloseMainWindow();
}

} // namespace orv
