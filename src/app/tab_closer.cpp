#include "app/tab_closer.h"

#include "app/tab_model.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"

#include <algorithm>
#include <filesystem>

namespace orv {

namespace {

/// Sets a flag for one scope and gives it back its value however the scope ends, a failure of
/// a form included.
class TFlagScope {
public:
  explicit TFlagScope(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = FWas; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FWas;
};

} // namespace

TTabCloser::TTabCloser(TTabManager& Tabs)
    : FTabs(Tabs), FSelf(std::make_shared<TTabCloser*>(this)), FTimer(std::make_unique<TTabTimer>()) {
  FTimer->SetInterval(kClearTimerMs);
  FTimer->OnTimer = [this] { DoClearClosed(); };
}

TTabCloser::~TTabCloser() {
  FSelf.reset();
  if (FTimer)
    FTimer->OnTimer = nullptr;
}

void TTabCloser::ShutDown() {
  OnAllClosed = nullptr;
  if (FTimer) {
    FTimer->SetEnabled(false);
    FTimer->OnTimer = nullptr;
  }
  // A last clean-up pass: what it cannot close goes with the manager's lists.
  if (FTabs.TabBar())
    ClearClosedTabs();
}

std::chrono::steady_clock::time_point TTabCloser::Now() const {
  return FTabs.Clock ? FTabs.Clock() : std::chrono::steady_clock::now();
}

void TTabCloser::SetTimer(std::unique_ptr<TTabTimer> Timer) {
  if (!Timer)
    return;
  FTimer = std::move(Timer);
  FTimer->SetInterval(kClearTimerMs);
  FTimer->OnTimer = [this] { DoClearClosed(); };
}

void TTabCloser::EnableTimer(bool Value) {
  if (FTimer)
    FTimer->SetEnabled(Value);
}

void TTabCloser::RestartTimer() {
  EnableTimer(false);
  EnableTimer(true);
}

void TTabCloser::TimeTheNextPass() {
  if (!FTimer)
    return;
  const int interval = FAwaited.empty() ? kClearTimerMs : kRetryTimerMs;
  if (FTimer->Interval() == interval && FTimer->Enabled())
    return;
  FTimer->SetEnabled(false);
  FTimer->SetInterval(interval);
  FTimer->SetEnabled(true);
}

// ---- The user's close ----

void TTabCloser::DoTabCloseQuery(TTabBarItem* Item, bool& CanClose) {
  CanClose = true;
  EnableTimer(false);
  TTabBarView* bar = FTabs.TabBar();
  if (!Item || !bar)
    return;
  if (bar->IndexOf(Item) == 0) {
    CanClose = false;
    EnableTimer(true);
    return;
  }
  TTabItem* tab = FTabs.FindTabItemByBarItem(Item, false);
  if (tab && tab->Form && !tab->Form->IsBrowser() && !tab->Form->CloseQuery()) {
    CanClose = false;
    EnableTimer(true);
  }
}

void TTabCloser::DoTabClosed(TTabBarItem* Item) {
  TTabBarView* bar = FTabs.TabBar();
  if (!Item || !bar || bar->IndexOf(Item) <= 0)
    return;
  EnableTimer(false);
  Item->Visible = false;
  bar->ItemChanged(Item);
  TTabItem* tab = FTabs.FindTabItemByBarItem(Item, false);
  if (!tab) {
    FTabs.ForgetInHistory(Item);
    EnableTimer(true);
    return;
  }
  TProjectListItem* entry = tab->PMItem;
  const bool preserve = entry && entry->IsActive();
  if (kWorkTabs.Contains(tab->TabType))
    FTabs.ResetRunState(entry);
  if (kRunTabs.Contains(tab->TabType) && !preserve && entry)
    entry->PreventOnComp = entry->IsOnCComplete = false;
  if (tab->Form && tab->Form->IsScriptForm() && tab->Form->OnSyncTabClose && entry) {
    try {
      tab->Form->OnSyncTabClose(entry->Updated || entry->DataUpdated, entry->AutoRefresh,
                                entry->AutoDeleteDS);
    } catch (...) {
      // Whatever the comparison tab's form (another area's) raises as it takes the script
      // tab's answer: the script tab closes all the same, so the failure is only noted.
      AddCaughtDiagnostic("tabs", "A comparison tab failed to answer its script tab's close");
    }
  }
  if (std::find(FTabRemove.begin(), FTabRemove.end(), Item) == FTabRemove.end()) {
    tab->Closed = true;
    FTabRemove.push_back(Item);
    if (tab->ParentTab && !tab->ParentTab->Closed)
      if (TTabBarItem* parent = FTabs.FindTab(tab->ParentTab))
        bar->SetSelectedTab(parent);
  }
  FTabs.ForgetInHistory(Item);
  DropUnsavedImport(tab->TabType, entry);
  if (kRunTabs.Contains(tab->TabType) && tab->Form)
    CloseRelatedTabs(entry, false, false);
  if (entry && kWorkTabs.Contains(tab->TabType) && !entry->IsActive() &&
      !FTabs.FindActiveTab(entry, kWorkTabs)) {
    entry->CompletedStatusMsg.clear();
    TProjectManagerForm* manager = FTabs.ProjectMgr();
    if (manager && !manager->IsDestroying()) {
      TPostedMessage message;
      message.Message = TTabMessage::PMUpdateItem;
      message.Target = manager;
      message.LParam = entry->ID;
      FTabs.Post(message);
    }
  }
  EnableTimer(true);
}

void TTabCloser::DropUnsavedImport(TTabType Type, TProjectListItem* Entry) {
  // An import closed before its project was saved leaves nothing behind: its entry names the
  // project's own file (named after the project), which only a save writes, and Edit or Run
  // would find no file there. The file imported stays as it was.
  if (Type != TTabType::ttProjectImport || !Entry || Entry->Saved() || Entry->ProjectFilename.empty())
    return;
  std::error_code error;
  if (std::filesystem::exists(Entry->ProjectFilename, error))
    return;
  Entry->ScheduleForDelete = true;
  if (FTabs.ProjectFilesMgr)
    FTabs.ProjectFilesMgr->SetHasChanged();
  if (TProjectManagerForm* manager = FTabs.ProjectMgr(); manager && !manager->IsDestroying())
    manager->RefreshProjectList();
}

void TTabCloser::DoCloseTab(TTabBarItem* Item) {
  bool allow = true;
  if (FClosingRelated)
    if (TTabItem* tab = FTabs.FindTabItemByBarItem(Item, false); tab && tab->Form && tab->Form->IsEditor())
      tab->Form->StopAutoSave();
  DoTabCloseQuery(Item, allow);
  if (allow)
    DoTabClosed(Item);
}

void TTabCloser::CloseSelectedTab() {
  TTabBarView* bar = FTabs.TabBar();
  if (!bar || !bar->SelectedTab())
    return;
  TTabItem* tab = FTabs.FindTabItemByBarItem(bar->SelectedTab(), false);
  if (tab && tab->TabType != TTabType::ttProjectMgr)
    DoCloseTab(bar->SelectedTab());
}

void TTabCloser::CloseTabByItem(TProjectListItem* AProjectItem, TTabType ATabType) {
  if (!AProjectItem)
    return;
  if (ATabType == TTabType::ttNA) {
    CloseRelatedTabs(AProjectItem, false, true);
    return;
  }
  TTabBarItem* item = FTabs.FindActiveTabBarItem(AProjectItem, {ATabType});
  const TTabItem* tab = item ? FTabs.FindTabItemByBarItem(item, false) : nullptr;
  if (tab && tab->TabType == ATabType)
    DoCloseTab(item);
}

void TTabCloser::CloseFirstOfType(TProjectListItem* Entry, TTabType Type) {
  if (TTabBarItem* item = FTabs.FindActiveTabBarItem(Entry, {Type}))
    DoCloseTab(item);
}

void TTabCloser::CloseRelatedTabs(TProjectListItem* AProjectItem, bool IncEdit, bool DoAll) {
  if (!AProjectItem)
    return;
  TFlagScope related(FClosingRelated);
  for (TTabType type : {TTabType::ttScript, TTabType::ttDataScript, TTabType::ttSingleScript})
    CloseFirstOfType(AProjectItem, type);
  // Every report tab of the project; a tab that refuses ends the loop.
  for (TTabBarItem* last = nullptr;;) {
    TTabBarItem* item = FTabs.FindActiveTabBarItem(AProjectItem, {TTabType::ttPrint});
    if (!item || item == last)
      break;
    last = item;
    DoCloseTab(item);
  }
  if (IncEdit || DoAll)
    for (TTabType type : {TTabType::ttProjectEdit, TTabType::ttProjectDup, TTabType::ttProjectImport})
      CloseFirstOfType(AProjectItem, type);
  // A data comparison stays open: its results are the user's work.
  if (DoAll)
    for (TTabType type : {TTabType::ttSchemaCompare, TTabType::ttSchemaView})
      CloseFirstOfType(AProjectItem, type);
}

// ---- Closing from code ----

bool TTabCloser::FormMayClose(TTabItem& Tab) {
  TTabForm* form = Tab.Form.get();
  if (!form)
    return !Tab.CommandRunning();
  // The command is asked to stop; its end arrives later as a report, not by waiting here.
  if (FTabs.StopForm(form))
    return false;
  if (!form->IsVisible())
    return true;
  return form->CloseQuery();
}

bool TTabCloser::IsAwaited(const TTabBarItem* Item) const {
  return std::find(FAwaited.begin(), FAwaited.end(), Item) != FAwaited.end();
}

void TTabCloser::Await(TTabBarItem* Item) {
  if (!IsAwaited(Item))
    FAwaited.push_back(Item);
  if (std::find(FTabRemove.begin(), FTabRemove.end(), Item) == FTabRemove.end())
    FTabRemove.push_back(Item);
  TimeTheNextPass();
}

void TTabCloser::Forget(const TTabBarItem* Item, const TTabItem* Tab) {
  std::erase(FTabRemove, Item);
  std::erase(FAwaited, Item);
  FBrowserDeadlines.erase(Tab);
}

TTabCloser::TOutcome TTabCloser::CloseBrowser(TTabBarItem* Item, TTabItem& Tab) {
  auto deadline = FBrowserDeadlines.find(&Tab);
  if (deadline == FBrowserDeadlines.end()) {
    try {
      Tab.Form->Close();
    } catch (...) {
      // Whatever the browser form raises as it is asked to close: the tab goes all the same
      // (at once, or at the deadline), so the failure is only noted.
      AddCaughtDiagnostic("tabs", "A browser tab failed to close");
    }
    deadline = FBrowserDeadlines.emplace(&Tab, Now() + std::chrono::milliseconds(kBrowserCloseWaitMs)).first;
  }
  // The browser ends on its own time and reports it; one that never does loses its tab at the
  // deadline all the same.
  if (Tab.Form && Tab.Form->ReadyState() != TReadyState::rsClosed && Now() < deadline->second) {
    Await(Item);
    return TOutcome::oWaiting;
  }
  FTabs.RemoveTab(Item, &Tab);
  return TOutcome::oGone;
}

TTabCloser::TOutcome TTabCloser::TryClose(TTabBarItem* Item, TTabItem& Tab, bool Wait) {
  if (Tab.Form && Tab.Form->IsBrowser())
    return CloseBrowser(Item, Tab);
  if (!ForceShutdown && !FormMayClose(Tab)) {
    if (!Wait)
      return TOutcome::oRefused;
    // The form's end report (a command's result, a browser's close) tries again; the timer
    // does, should it never come.
    Await(Item);
    return TOutcome::oWaiting;
  }
  FTabs.FreeTab(Item, &Tab);
  return TOutcome::oGone;
}

bool TTabCloser::CloseTabItem(TTabBarItem* ATabItem, bool DoWait) {
  if (!ATabItem)
    return true;
  TTabItem* tab = FTabs.FindTabItemByBarItem(ATabItem, false);
  if (!tab)
    return true;
  const bool awaited = IsAwaited(ATabItem);
  // A close of this tab is under way further up (a form's callback as it closes): that one
  // finishes it.
  if (tab->Closing && !awaited)
    return true;
  tab->Closing = true;
  switch (TryClose(ATabItem, *tab, DoWait || awaited)) {
  case TOutcome::oGone: return true;
  case TOutcome::oWaiting: return false;
  case TOutcome::oRefused:
    tab->Closing = false;
    return false;
  }
  return false;
}

void TTabCloser::DoClearClosed() {
  EnableTimer(false);
  ClearClosedTabs();
  // While a tab waits for its form, the timer keeps trying.
  if (!FAwaited.empty())
    TimeTheNextPass();
}

void TTabCloser::ClearClosedTabs() {
  if (FPassRunning) {
    FPassAgain = true;
    return;
  }
  {
    TFlagScope pass(FPassRunning);
    do {
      FPassAgain = false;
      size_t i = 0;
      while (i < FTabRemove.size()) {
        TTabBarItem* item = FTabRemove[i];
        if (CloseTabItem(item, /*DoWait=*/false)) {
          // A close that found nothing to remove still takes the entry off the list.
          if (i < FTabRemove.size() && FTabRemove[i] == item)
            FTabRemove.erase(FTabRemove.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    } while (FPassAgain);
  }
  if (FAwaited.empty() && FTimer && FTimer->Interval() != kClearTimerMs)
    FTimer->SetInterval(kClearTimerMs);
  if (FClosingAll)
    ContinueClosingAll();
}

void TTabCloser::ReportEnded() {
  std::weak_ptr<TTabCloser*> self = FSelf;
  FTabs.Queue().Post([self] {
    if (const std::shared_ptr<TTabCloser*> closer = self.lock())
      (*closer)->FormEnded();
  });
}

void TTabCloser::FormEnded() {
  if (FAwaited.empty())
    return;
  ClearClosedTabs();
}

bool TTabCloser::CloseActiveTabs() {
  TTabBarView* bar = FTabs.TabBar();
  if (!FTimer || !bar)
    return true;
  EnableTimer(false);
  while (bar->Count() > 1) {
    const int before = bar->Count();
    TTabBarItem* last = bar->Item(before - 1);
    if (!CloseTabItem(last, /*DoWait=*/false))
      return false;
    if (bar->Count() == before)
      bar->Delete(last); // an item without a tab of its own
  }
  return true;
}

bool TTabCloser::CloseAll() {
  TTabBarView* bar = FTabs.TabBar();
  if (!FTimer || !bar)
    return true;
  if (FClosingAll) {
    // Asked again (the user's second close, perhaps forced now): the tabs are tried again.
    ClearClosedTabs();
    return bar->Count() == 0;
  }
  FClosingAll = true;
  EnableTimer(false);
  ClearClosedTabs();
  return bar->Count() == 0;
}

void TTabCloser::ContinueClosingAll() {
  TTabBarView* bar = FTabs.TabBar();
  if (!bar)
    return;
  // Last first, the project manager's tab after every other; a tab that still works is waited
  // for, and the ones before it are closed meanwhile.
  for (int index = bar->Count() - 1; index >= 0; --index) {
    if (index >= bar->Count())
      continue;
    TTabBarItem* item = bar->Item(index);
    if (index == 0 && bar->Count() > 1)
      break;
    if (IsAwaited(item))
      continue;
    const int before = bar->Count();
    const bool gone = CloseTabItem(item, /*DoWait=*/true);
    if (gone && bar->Count() == before && bar->IndexOf(item) >= 0)
      bar->Delete(item); // an item without a tab of its own
  }
  if (bar->Count() > 0)
    return;
  FClosingAll = false;
  std::function<void()> done = std::move(OnAllClosed);
  OnAllClosed = nullptr;
  if (done)
    done();
}

bool TTabCloser::CheckApplicationCanClose() {
  // A form's answer (a dialog) may close tabs: each is looked up again before it is asked.
  std::vector<int> ids;
  for (TTabItem* tab : FTabs.Tabs())
    ids.insert(ids.begin(), tab->TabID);
  for (int id : ids) {
    TTabItem* tab = FTabs.FindTab(id);
    if (!tab || !tab->Form || !FTabs.StopForm(tab->Form.get()))
      continue;
    if (!kWorkTabs.Contains(tab->TabType))
      continue;
    if (kScriptTabs.Contains(tab->TabType))
      FTabs.SelectTabByItem(tab);
    if (tab->Form && !tab->Form->CloseQuery())
      return false;
  }
  return true;
}

bool TTabCloser::SetApplicationClosed() {
  FClosingApplication = true;
  if (TProjectManagerForm* manager = FTabs.ProjectMgr())
    manager->StopSaveTimer();
  return true;
}

} // namespace orv
