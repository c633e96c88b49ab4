// Closing tabs in two stages (hidden at once, freed by a later clean-up pass once the form
// allows it), closing a project's related tabs, and the shutdown of the tab set.

#include "app/tab_model.h"
#include "core/diagnostics.h"

#include "core/main_thread_queue.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"

#include <algorithm>

namespace orv {

namespace {

/// Sets a flag of the tab manager for one scope and gives it back its value however the
/// scope ends, a failure of a form included.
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

void TTabManager::DoTabCloseQuery(TTabBarItem* Item, bool& CanClose) {
  CanClose = true;
  EnableTimer(false);
  if (!Item || !FTabBar)
    return;
  if (FTabBar->IndexOf(Item) == 0) {
    CanClose = false;
    EnableTimer(true);
    return;
  }
  TTabItem* tab = FindTabItemByBarItem(Item, false);
  if (tab && tab->Form && !tab->Form->IsBrowser() && !tab->Form->CloseQuery()) {
    CanClose = false;
    EnableTimer(true);
  }
}

void TTabManager::DoTabClosed(TTabBarItem* Item) {
  if (!Item || !FTabBar || FTabBar->IndexOf(Item) <= 0)
    return;
  EnableTimer(false);
  Item->Visible = false;
  FTabBar->ItemChanged(Item);
  TTabItem* tab = FindTabItemByBarItem(Item, false);
  if (!tab) {
    RemoveFromHistory(Item);
    EnableTimer(true);
    return;
  }
  TProjectListItem* entry = tab->PMItem;
  const bool preserve = entry && entry->IsActive();
  if (kWorkTabs.Contains(tab->TabType))
    ResetRunState(entry);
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
      if (TTabBarItem* parent = FindTab(tab->ParentTab))
        FTabBar->SetSelectedTab(parent);
  }
  RemoveFromHistory(Item);
  if (kRunTabs.Contains(tab->TabType) && tab->Form)
    CloseRelatedTabs(entry, false, false);
  if (entry && kWorkTabs.Contains(tab->TabType) && !entry->IsActive() &&
      !FindActiveTab(entry, kWorkTabs)) {
    entry->CompletedStatusMsg.clear();
    if (FProjectManager && !FProjectManager->IsDestroying()) {
      TPostedMessage message;
      message.Message = TTabMessage::PMUpdateItem;
      message.Target = FProjectManager;
      message.LParam = entry->ID;
      Post(message);
    }
  }
  EnableTimer(true);
}

void TTabManager::DoCloseTab(TTabBarItem* Item) {
  bool allow = true;
  if (FClosingRelated)
    if (TTabItem* tab = FindTabItemByBarItem(Item, false); tab && tab->Form && tab->Form->IsEditor())
      tab->Form->StopAutoSave();
  DoTabCloseQuery(Item, allow);
  if (allow)
    DoTabClosed(Item);
}

void TTabManager::CloseSelectedTab() {
  if (!FTabBar || !FTabBar->SelectedTab())
    return;
  TTabItem* tab = FindTabItemByBarItem(FTabBar->SelectedTab(), false);
  if (tab && tab->TabType != TTabType::ttProjectMgr)
    DoCloseTab(FTabBar->SelectedTab());
}

void TTabManager::CloseTabByItem(TProjectListItem* AProjectItem, TTabType ATabType) {
  if (!AProjectItem)
    return;
  if (ATabType == TTabType::ttNA) {
    CloseRelatedTabs(AProjectItem, false, true);
    return;
  }
  TTabBarItem* item = FindActiveTabBarItem(AProjectItem, {ATabType});
  const TTabItem* tab = item ? FindTabItemByBarItem(item, false) : nullptr;
  if (tab && tab->TabType == ATabType)
    DoCloseTab(item);
}

void TTabManager::CloseFirstOfType(TProjectListItem* Entry, TTabType Type) {
  if (TTabBarItem* item = FindActiveTabBarItem(Entry, {Type}))
    DoCloseTab(item);
}

void TTabManager::CloseRelatedTabs(TProjectListItem* AProjectItem, bool IncEdit, bool DoAll) {
  if (!AProjectItem)
    return;
  TFlagScope related(FClosingRelated);
  for (TTabType type : {TTabType::ttScript, TTabType::ttDataScript, TTabType::ttSingleScript})
    CloseFirstOfType(AProjectItem, type);
  // Every report tab of the project; a tab that refuses ends the loop.
  for (TTabBarItem* last = nullptr;;) {
    TTabBarItem* item = FindActiveTabBarItem(AProjectItem, {TTabType::ttPrint});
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

bool TTabManager::FormMayClose(TTabItem& Tab) {
  TTabForm* Form = Tab.Form.get();
  if (!Form)
    return !Tab.CommandRunning();
  if (IsFormThreadRunning(Form, true))
    return false;
  if (!Form->IsVisible())
    return true;
  return Form->CloseQuery();
}

void TTabManager::RemoveTab(TTabBarItem* Item, TTabItem* Tab) {
  RemoveFromHistory(Item);
  FTabRemove.erase(std::remove(FTabRemove.begin(), FTabRemove.end(), Item), FTabRemove.end());
  if (FRecentTab == Item)
    FRecentTab = nullptr;
  if (FDeselectTab == Tab)
    FDeselectTab = nullptr;
  for (const auto& other : FTabs) {
    if (other->ParentTab == Tab)
      other->ParentTab = nullptr;
    if (other->OwnerTabItem == Tab)
      other->OwnerTabItem = nullptr;
  }
  // A selected tab closed from code (a command-line run's tab once it has run, the active
  // tabs a reload closes) gives the selection to its neighbour, as a tab the user closes does:
  // else no tab would be selected and the tab area would go on showing a page no tab stands
  // for. Closing down selects nothing, so the tab last worked in stays the recorded one.
  TTabBarItem* neighbour = nullptr;
  if (FTabBar && FTabBar->SelectedTab() == Item && !FClosingApplication && !FClosingAll)
    neighbour = NeighbourToSelect(Item);
  if (FTabBar)
    FTabBar->Delete(Item);
  const auto found = std::find_if(FTabs.begin(), FTabs.end(),
                                  [Tab](const std::unique_ptr<TTabItem>& T) { return T.get() == Tab; });
  if (found != FTabs.end()) {
    std::unique_ptr<TTabItem> gone = std::move(*found);
    FTabs.erase(found);
    if (gone->Form && FRecentForm == gone->Form.get())
      FRecentForm = nullptr;
  }
  if (neighbour && FTabBar && FTabBar->IndexOf(neighbour) >= 0 && !FTabBar->SelectedTab())
    FTabBar->SetSelectedTab(neighbour);
}

TTabBarItem* TTabManager::NeighbourToSelect(const TTabBarItem* Item) const {
  const int index = FTabBar->IndexOf(Item);
  if (index < 0)
    return nullptr;
  // The tab to its left first, as the bar gives a hidden tab's selection away; else the next.
  for (int i = index - 1; i >= 0; --i)
    if (TTabBarItem* other = FTabBar->Item(i); other && other->Visible && other->CanSelect())
      return other;
  for (int i = index + 1; i < FTabBar->Count(); ++i)
    if (TTabBarItem* other = FTabBar->Item(i); other && other->Visible && other->CanSelect())
      return other;
  return nullptr;
}

bool TTabManager::CloseTabItem(TTabBarItem* ATabItem, bool DoWait) {
  if (!ATabItem)
    return true;
  TTabItem* tab = FindTabItemByBarItem(ATabItem, false);
  if (!tab || tab->Closing)
    return true;
  tab->Closing = true;
  if (tab->Form && tab->Form->IsBrowser()) {
    // The browser ends on its own time; a browser that never reports its end loses its tab
    // after a while all the same.
    TTabForm* form = tab->Form.get();
    try {
      form->Close();
    } catch (...) {
      // Whatever the browser form raises as it is asked to close: the wait below still ends
      // and the tab goes, so the failure is only noted.
      AddCaughtDiagnostic("tabs", "A browser tab failed to close");
    }
    const auto deadline = Now() + std::chrono::milliseconds(kBrowserCloseWaitMs);
    while (form->ReadyState() != TReadyState::rsClosed && Now() < deadline) {
      FQueue.WaitAndProcess(10);
      if (FShell)
        FShell->ProcessEvents();
    }
    RemoveTab(ATabItem, tab);
    return true;
  }
  for (;;) {
    if (ForceShutdown || FormMayClose(*tab))
      break;
    if (!DoWait) {
      tab->Closing = false;
      return false;
    }
    FQueue.WaitAndProcess(10);
    if (FShell)
      FShell->ProcessEvents();
  }
  tab = FindTabItemByBarItem(ATabItem, false);
  if (!tab)
    return true;
  if (tab->Form) {
    try {
      if (tab->TabType == TTabType::ttSchemaCompare || tab->TabType == TTabType::ttDataCompare)
        if (TTabItem* script = FindTabItemByPItem(tab); script && script->Form && script->Form->IsScriptForm())
          script->Form->OnSyncTabClose = nullptr;
      std::unique_ptr<TTabForm> form = std::move(tab->Form);
      if (FRecentForm == form.get())
        FRecentForm = nullptr;
      form->Close();
      if (form.get() == FProjectManager) {
        FProjectManager = nullptr;
        ProjectFilesMgr = nullptr;
      }
    } catch (...) {
      // Whatever the form of another area raises as it closes or is freed: the tab must go
      // all the same (a tab left behind would be closed again for ever), so it is only noted.
      AddCaughtDiagnostic("tabs", "A tab's form failed while it was freed");
    }
  }
  RemoveTab(ATabItem, tab);
  // A command-line entry that this tab kept goes with it, once the command line has finished
  // (while it runs, its own clean-up frees them after each run).
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->HasCmdLine)
    ReleaseTemporaryItems();
  return true;
}

void TTabManager::DoClearClosed() {
  EnableTimer(false);
  ClearClosedTabs();
}

void TTabManager::ClearClosedTabs() {
  WaitForCleaning();
  FCleaningStart = Now();
  TFlagScope cleaning(FCleaningTabs);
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
}

void TTabManager::WaitForCleaning() {
  if (Now() - FCleaningStart < std::chrono::seconds(61)) {
    while (FCleaningTabs && !ForceShutdown) {
      FQueue.WaitAndProcess(10);
      if (FShell)
        FShell->ProcessEvents();
    }
  } else {
    FCleaningTabs = false;
  }
}

bool TTabManager::CloseActiveTabs() {
  if (!FTimer || !FTabBar)
    return true;
  WaitForCleaning();
  EnableTimer(false);
  if (FShell)
    FShell->ProcessEvents();
  while (FTabBar->Count() > 1) {
    const int before = FTabBar->Count();
    TTabBarItem* last = FTabBar->Item(before - 1);
    if (!CloseTabItem(last, /*DoWait=*/false))
      return false;
    if (FTabBar->Count() == before)
      FTabBar->Delete(last);  // an item without a tab of its own
  }
  return true;
}

void TTabManager::CloseAll() {
  if (!FTimer || !FTabBar || FClosingAll)
    return;
  TFlagScope closing(FClosingAll);
  EnableTimer(false);
  WaitForCleaning();
  ProcessPending();
  DoClearClosed();
  while (FTabBar->Count() > 0) {
    FQueue.ProcessPending();
    FQueue.WaitAndProcess(200);
    const int before = FTabBar->Count();
    TTabBarItem* last = FTabBar->Item(before - 1);
    CloseTabItem(last, /*DoWait=*/true);
    if (FTabBar->Count() == before)
      FTabBar->Delete(last);
  }
}

bool TTabManager::CheckApplicationCanClose() {
  // What runs inside the waits may close tabs: each is looked up again before it is asked.
  std::vector<int> ids;
  for (auto it = FTabs.rbegin(); it != FTabs.rend(); ++it)
    ids.push_back((*it)->TabID);
  for (int id : ids) {
    TTabItem* tab = FindTab(id);
    if (!tab || !tab->Form || !IsFormThreadRunning(tab->Form.get(), true))
      continue;
    if (kWorkTabs.Contains(tab->TabType)) {
      if (kScriptTabs.Contains(tab->TabType)) {
        SelectTabByItem(tab);
        if (FShell)
          FShell->ProcessEvents();
      }
      if (tab->Form && !tab->Form->CloseQuery())
        return false;
    }
    FQueue.ProcessPending();
  }
  if (FShell)
    FShell->ProcessEvents();
  return true;
}

bool TTabManager::SetApplicationClosed() {
  FClosingApplication = true;
  ProcessPending();
  if (FProjectManager) {
    FProjectManager->StopSaveTimer();
    FQueue.ProcessPending();
  }
  WaitForCleaning();
  return true;
}

} // namespace orv
