// The tab manager's window side: making, finding and selecting tabs, captions, busy marks, the
// results a run shows in the project manager, and the commands started for owner forms.

#include "app/tab_model.h"

#include "app/action_thread.h"
#include "app/control_unit.h"
#include "app/on_completion_standin.h"
#include "app/tab_closer.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace orv {

namespace {

/// The controller, as the tab manager starts commands on it.
class TControlPort : public TTabCommandPort {
public:
  explicit TControlPort(TControlUnit& Control) : FControl(Control) {}
  std::shared_ptr<TActionThread> CmdEvent(int TabID, TCUAction Action, const std::string& AProjectName,
                                          TProjectType AProjectType, TConnectSide AForSide,
                                          TControlCallback CallBack,
                                          TFlowControlCallback AFlowCallback) override {
    return FControl.CmdEventWaitable(TabID, Action, AProjectName, AProjectType, AForSide, std::move(CallBack),
                                     std::move(AFlowCallback));
  }
  std::shared_ptr<TActionThread> ReplayCmd(int AID, TCUAction Action, TBaseProject* AProject,
                                           TConnectSide AForSide, TControlCallback CallBack,
                                           TFlowControlCallback AFlowCallback) override {
    return FControl.ReplayCmdWaitable(AID, Action, AProject, AForSide, std::move(CallBack),
                                      std::move(AFlowCallback));
  }
  void ConnectCommand(TCUAction Action, const TObject* AConnect, TControlCallback CallBack) override {
    FControl.ConnectCommand(Action, AConnect, std::move(CallBack));
  }

private:
  TControlUnit& FControl;
};

} // namespace

bool TTabItem::CommandRunning() const {
  return std::any_of(Commands.begin(), Commands.end(),
                     [](const std::shared_ptr<TActionThread>& C) { return C && !C->Finished(); });
}

int TTabItem::TabImageIndex(TTabType ATabType) {
  switch (ATabType) {
  case TTabType::ttProjectMgr: return 39;
  case TTabType::ttProjectEdit:
  case TTabType::ttProjectDup: return 15;
  case TTabType::ttSchemaCompare: return 34;
  case TTabType::ttSchemaView: return 36;
  case TTabType::ttDataCompare: return 40;
  case TTabType::ttScript:
  case TTabType::ttNewDB:
  case TTabType::ttDataScript:
  case TTabType::ttSingleScript: return 41;
  case TTabType::ttPrint: return 52;
  case TTabType::ttHelp: return 53;
  default: return -1;
  }
}

void TTabManager::Watch(TTabItem& Tab, std::shared_ptr<TActionThread> Command) {
  if (!Command)
    return;
  // Ended commands go; one still delivering (the caller may be inside its callback) stays.
  Tab.Commands.erase(std::remove_if(Tab.Commands.begin(), Tab.Commands.end(),
                                    [](const std::shared_ptr<TActionThread>& C) { return !C || C->Finished(); }),
                     Tab.Commands.end());
  Tab.Commands.push_back(std::move(Command));
}

// ---- Wiring ----

void TTabManager::SetTabBar(TTabBarView* Bar) {
  if (FTabBar)
    FTabBar->SetEvents(nullptr);
  FTabBar = Bar;
  if (FTabBar)
    FTabBar->SetEvents(this);
}

void TTabManager::SetCommandPort(TTabCommandPort* Port) { FPort = Port; }

TTabCommandPort& TTabManager::Commands() {
  if (FPort)
    return *FPort;
  if (!FOwnPort)
    FOwnPort = std::make_unique<TControlPort>(FControl);
  return *FOwnPort;
}

std::chrono::steady_clock::time_point TTabManager::Now() const {
  return Clock ? Clock() : std::chrono::steady_clock::now();
}

TPreferences* TTabManager::Prefs() const { return FPreferences.Preferences(); }

void TTabManager::Post(TPostedMessage Message) {
  if (FShell)
    FShell->PostMessage(Message);
}

bool TTabManager::ClosingApplication() const { return FCloser->ClosingApplication(); }

TTabForm* TTabManager::MakeForm(TTabType Type, TTabItem& Tab) {
  if (!FFactory || Type == TTabType::ttNA)
    return nullptr;
  Tab.Form = FFactory->MakeForm(Type, Tab);
  if (!Tab.Form)
    return nullptr;
  FRecentForm = Tab.Form.get();
  // The end a form reports (a browser that has closed) goes on with a close that waits for it.
  Tab.Form->OnEnded = [this] { FCloser->ReportEnded(); };
  return Tab.Form.get();
}

// ---- Making tabs ----

TTabItem* TTabManager::MakeTabItem(TTabType ATabType, const std::string& ACaption,
                                   const std::string& AHint) {
  auto tab = std::make_unique<TTabItem>();
  tab->TabType = ATabType;
  tab->TabCaption = ACaption;
  tab->TabHint = AHint;
  tab->TabID = SetNextTabID();
  FTabs.push_back(std::move(tab));
  return FTabs.back().get();
}

TTabBarItem* TTabManager::MakeTab(TTabItem& Tab, int Position) {
  if (!FTabBar)
    return nullptr;
  TTabBarItem* item = FTabBar->AddTab(Tab.TabCaption, Position);
  if (!item)
    return nullptr;
  item->Caption = Tab.TabCaption;
  item->Hint = Tab.TabHint;
  item->ImageIndex = TTabItem::TabImageIndex(Tab.TabType);
  item->Data = &Tab;
  FTabBar->ItemChanged(item);
  return item;
}

TTabItem* TTabManager::CreateProjectManager() {
  TTabItem* tab = FTabs.front().get();
  MakeForm(TTabType::ttProjectMgr, *tab);
  FProjectManager = dynamic_cast<TProjectManagerForm*>(tab->Form.get());
  if (TTabBarItem* item = MakeTab(*tab, 0)) {
    item->Tag = 1;
    FTabBar->ItemChanged(item);
  }
  if (FProjectManager) {
    FProjectManager->FormInit(nullptr, &FPreferences);
    FProjectManager->LoadList();
    if (!(FShell && FShell->IsAppCloseRequested()))
      FProjectManager->LocateLastActive();
  }
  return tab;
}

TTabItem* TTabManager::CreateBlankTab(const std::string& ACaption, int APosition, TTabType ATabType) {
  TTabItem* tab = MakeTabItem(ATabType, ACaption, std::string());
  MakeForm(ATabType, *tab);
  // APosition names the tab the new one follows; none of the tabs (0 is the project manager's,
  // which stays first) or one beyond the bar puts it last.
  const int count_after = FTabBar ? FTabBar->Count() + 1 : 0;
  FRecentTab = MakeTab(*tab, APosition > 0 && APosition < count_after ? APosition + 1 : -1);
  return tab;
}

// ---- Finding ----

TTabItem* TTabManager::FindActiveTab(TProjectListItem* AProjectItem, TTabTypes AsTabType) const {
  for (const auto& tab : FTabs) {
    if (tab->Closed || !AsTabType.Contains(tab->TabType))
      continue;
    if (AProjectItem && (tab->PMItem != AProjectItem || !FindTab(tab.get())))
      continue;
    return tab.get();
  }
  return nullptr;
}

std::string TTabManager::RunningDataTables(TProjectListItem* AProjectItem) const {
  if (const TTabItem* tab = AProjectItem ? FindActiveTab(AProjectItem, {TTabType::ttDataCompare}) : nullptr)
    for (const auto& command : tab->Commands)
      if (command && !command->Finished())
        if (std::string tables = command->ActiveDataTables(); !tables.empty())
          return tables;
  return {};
}

bool TTabManager::RequestDataTableSkips(TProjectListItem* AProjectItem, const std::string& AList) {
  if (const TTabItem* tab = AProjectItem ? FindActiveTab(AProjectItem, {TTabType::ttDataCompare}) : nullptr)
    for (const auto& command : tab->Commands)
      if (command && !command->Finished() && command->RequestDataTableSkips(AList))
        return true;
  return false;
}

TTabBarItem* TTabManager::FindActiveTabBarItem(TProjectListItem* AProjectItem, TTabTypes AsTabType) const {
  TTabItem* tab = FindActiveTab(AProjectItem, AsTabType);
  TTabBarItem* item = tab ? FindTab(tab) : nullptr;
  return item && item->Visible ? item : nullptr;
}

bool TTabManager::IsProjectItemTabbed(TProjectListItem* AProjectItem, TTabTypes AsTabType) {
  TTabBarItem* item = FindActiveTabBarItem(AProjectItem, AsTabType);
  if (!item)
    return false;
  FTabBar->SetSelectedTab(item);
  return true;
}

bool TTabManager::RefersToProjectItem(const TProjectListItem* AProjectItem) const {
  return AProjectItem && std::any_of(FTabs.begin(), FTabs.end(), [AProjectItem](const std::unique_ptr<TTabItem>& Tab) {
           return Tab->PMItem == AProjectItem;
         });
}

TTabBarItem* TTabManager::FindTab(const TTabItem* ATabItem) const {
  if (!FTabBar || !ATabItem)
    return nullptr;
  for (int i = 0; i < FTabBar->Count(); ++i)
    if (FTabBar->Item(i)->Data == ATabItem)
      return FTabBar->Item(i);
  return nullptr;
}

TTabItem* TTabManager::FindTabItemByPItem(const TTabItem* ATabItem) const {
  for (const auto& tab : FTabs)
    if (tab->ParentTab == ATabItem)
      return tab.get();
  return nullptr;
}

TTabItem* TTabManager::FindTabItemByBarItem(const TTabBarItem* ABarItem, bool OnlyOpen) const {
  if (!ABarItem)
    return nullptr;
  for (const auto& tab : FTabs)
    if (tab.get() == ABarItem->Data)
      return OnlyOpen && tab->Closed ? nullptr : tab.get();
  return nullptr;
}

TProjectListItem* TTabManager::FindProjectItem(const std::string& AName) const {
  return FProjectList ? FProjectList->FindByName(AName) : nullptr;
}

TTabItem* TTabManager::ActiveTabItem() const {
  return FTabBar ? FindTabItemByBarItem(FTabBar->SelectedTab(), false) : nullptr;
}

int TTabManager::TabCount() const { return FTabBar ? FTabBar->Count() : 0; }

int TTabManager::ProjectTabCount() const {
  if (!FTabBar)
    return -1;
  int count = 0;
  for (int i = 1; i < FTabBar->Count(); ++i) {
    const TTabItem* tab = FindTabItemByBarItem(FTabBar->Item(i), false);
    if (tab && tab->TabType != TTabType::ttHelp && !tab->Closed)
      ++count;
  }
  return count;
}

// ---- Selecting ----

void TTabManager::DoTabSelecting(TTabBarItem* Item, bool&) {
  if (Item && FTabBar)
    FDeselectTab = FindTabItemByBarItem(FTabBar->SelectedTab(), false);
}

void TTabManager::DoTabSelected(TTabBarItem* Item) {
  if (!Item)
    return;
  if (const TTabItem* tab = FindTabItemByBarItem(Item, false); tab && tab->PMItem && FProjectManager &&
                                                               ProjectFilesMgr &&
                                                               ProjectFilesMgr->ProjectSettings())
    ProjectFilesMgr->ProjectSettings()->LastActive = tab->PMItem->ID;
  TPostedMessage message;
  message.Message = TTabMessage::SelectTab;
  message.Item = Item;
  Post(message);
}

void TTabManager::FromMasterSelectTab(TTabBarItem* Item) {
  if (!Item)
    return;
  // The bar's selection is the one shown: the message of an earlier selection handled after a
  // later one's shows the later tab all the same.
  if (FTabBar && FTabBar->SelectedTab())
    Item = FTabBar->SelectedTab();
  FCloser->RestartTimer();
  if (FDeselectTab) {
    try {
      if (FDeselectTab->Form) {
        FDeselectTab->Form->Hide();
        if (!FMergedMenus.empty() && FShell)
          FShell->UnmergeMenus(FMergedMenus);
        FMergedMenus.clear();
      }
    } catch (...) {
      // Whatever the form of another area or the window's menus raise as the tab is left
      // (their types are theirs): the selection of the next tab goes on, so it is only noted.
      AddCaughtDiagnostic("tabs", "A tab's form failed as it was left");
    }
    FDeselectTab = nullptr;
  }
  TTabItem* tab = FindOpenTabItemByBarItem(Item);
  if (tab && tab->Form) {
    try {
      TTabForm* form = tab->Form.get();
      // Two selections may both be under way before the first is handled here, and the tab
      // remembered as left is then the second one's: every other form still shown is hidden,
      // so exactly the selected tab's form is visible.
      for (const std::unique_ptr<TTabItem>& other : FTabs)
        if (other->Form && other->Form.get() != form && other->Form->IsVisible())
          other->Form->Hide();
      FMergedMenus = form->Menus();
      if (!FMergedMenus.empty() && FShell)
        FShell->MergeMenus(form, FMergedMenus);
      // The window shows the page (the page of the tab left goes as the stack changes pages);
      // the form's Show then finds its page shown, as its focus and layout want.
      if (FShell)
        FShell->ShowTabForm(form);
      form->Show();
      form->FocusFirst();
      TPostedMessage message;
      message.Message = TTabMessage::TabActivated;
      message.Target = form;
      Post(message);
      MakeTabHistory(Item);
      if (FHintController && !IsFormThreadRunning(form, false))
        FHintController->DoActiveForm(form);
    } catch (...) {
      // Whatever the form of another area or the window's menus raise as it is shown: the
      // tab stays selected (the bar already shows it so), and the failure is noted.
      AddCaughtDiagnostic("tabs", "A tab's form failed to show");
    }
  }
}

void TTabManager::RefreshMenu() {
  TTabItem* tab = ActiveTabItem();
  if (!tab || !tab->Form || tab->Form->IsDestroying() || tab->Closing || tab->Closed)
    return;
  // The form's menus as they are now: a form that gave all of its menus up takes the
  // merged ones away.
  std::vector<std::string> menus = tab->Form->Menus();
  if (FShell) {
    if (!menus.empty())
      FShell->MergeMenus(tab->Form.get(), menus);
    else if (!FMergedMenus.empty())
      FShell->UnmergeMenus(FMergedMenus);
  }
  FMergedMenus = std::move(menus);
}

void TTabManager::DoTabDblClick() {
  TTabItem* tab = ActiveTabItem();
  if (tab && !tab->Closed && FProjectManager)
    FProjectManager->FocusNode(tab->PMItem, true);
}

void TTabManager::SelectFirstTab() {
  if (!FTabBar || FTabBar->Count() == 0)
    return;
  TTabBarItem* first = FTabBar->Item(0);
  if (FTabBar->SelectedTab() == first)
    DoTabSelected(first);
  else if (first->CanSelect())
    FTabBar->SetSelectedTab(first);
}

void TTabManager::SelectTabByItem(TTabItem* ATabItem) {
  if (!ATabItem)
    throw std::logic_error("huh - no ATabItem for select tab");
  if (ATabItem->Closed)
    return;
  TTabBarItem* item = FindTab(ATabItem);
  if (item && item->CanSelect())
    FTabBar->SetSelectedTab(item);
}

void TTabManager::SetRecentActiveTab() {
  if (FRecentTab && FTabBar)
    FTabBar->SetSelectedTab(FRecentTab);
}

void TTabManager::KeyboardNumberTab(int TabNumber) {
  if (FTabBar && TabNumber >= 0 && TabNumber < FTabBar->Count())
    FTabBar->SetSelectedTab(FTabBar->Item(TabNumber));
}

void TTabManager::MakeTabHistory(TTabBarItem* NewTab) {
  if (FLockHistory || (FShell && FShell->IsCtrlDown()) || !NewTab)
    return;
  auto found = std::find(FTabHistory.begin(), FTabHistory.end(), NewTab);
  if (found == FTabHistory.begin() && found != FTabHistory.end())
    return;
  if (found != FTabHistory.end())
    FTabHistory.erase(found);
  FTabHistory.insert(FTabHistory.begin(), NewTab);
}

void TTabManager::ForgetInHistory(TTabBarItem* Item) {
  FTabHistory.erase(std::remove(FTabHistory.begin(), FTabHistory.end(), Item), FTabHistory.end());
  if (FLastTabHistory == Item)
    FLastTabHistory = nullptr;
}

void TTabManager::KeyboardStep(bool Next) {
  TTabBarItem* selected = FTabBar->SelectedTab();
  const int count = FTabBar->Count();
  const int index = selected ? FTabBar->IndexOf(selected) : -1;
  auto visible_after = [&](int From) -> TTabBarItem* {
    for (int i = From + 1; i < count; ++i)
      if (FTabBar->Item(i)->Visible)
        return FTabBar->Item(i);
    return nullptr;
  };
  auto visible_before = [&](int From) -> TTabBarItem* {
    for (int i = From - 1; i >= 0; --i)
      if (FTabBar->Item(i)->Visible)
        return FTabBar->Item(i);
    return nullptr;
  };
  TTabBarItem* target = nullptr;
  if (Next) {
    target = index < count - 1 ? visible_after(index) : FTabBar->Item(0);
    if (target == selected)
      target = visible_after(index);
    if (!target)
      target = FTabBar->Item(0);
  } else {
    target = index != 0 ? visible_before(index) : FTabBar->Item(count - 1);
    if (!target) {
      target = FTabBar->Item(count - 1);
      if (!target->Visible)
        target = visible_before(index);
    }
    if (target == selected)
      target = visible_before(index);
  }
  if (target)
    FTabBar->SetSelectedTab(target);
}

void TTabManager::KeyboardSwitch(bool Next, bool IsCtrlDown) {
  if (!FTabBar || FTabBar->Count() < 2)
    return;
  // The selections made here do not reorder the history; the window records the tab chosen
  // once Ctrl is released.
  FLockHistory = true;
  struct TUnlock {
    bool& Flag;
    ~TUnlock() { Flag = false; }
  } unlock{FLockHistory};
  (void)unlock;
  if (!Prefs()->GeneralSettings()->TabHistoryAsLastFocus) {
    KeyboardStep(Next);
    return;
  }
  if (!IsCtrlDown) {
    // The first press goes back through the history: both directions walk it alike.
    FLastTabHistory = nullptr;
    TTabBarItem* selected = FTabBar->SelectedTab();
    TTabBarItem* target = nullptr;
    if (selected && FTabHistory.size() > 1) {
      auto at = std::find(FTabHistory.begin(), FTabHistory.end(), selected);
      if (at == FTabHistory.end()) {
        if (FTabHistory.front() != selected && FTabHistory.front()->Visible)
          target = FTabHistory.front();
      } else {
        for (auto it = at + 1; it != FTabHistory.end(); ++it)
          if (*it && (*it)->Visible) {
            target = *it;
            break;
          }
      }
    }
    if (target) {
      FTabBar->SetSelectedTab(target);
      return;
    }
  }
  KeyboardStep(Next);
  FLastTabHistory = FTabBar->SelectedTab();
}

void TTabManager::KeyboardNextTab(bool IsCtrlDown) { KeyboardSwitch(true, IsCtrlDown); }

void TTabManager::KeyboardPreviousTab(bool IsCtrlDown) { KeyboardSwitch(false, IsCtrlDown); }

// ---- Captions and busy marks ----

std::string TTabManager::MakeTabCaption(TProjectListItem* AProjectItem, TTabType ATabType) {
  const std::string prefix = ATabType == TTabType::ttDataCompare  ? "DC"
                             : ATabType == TTabType::ttSchemaView ? "SV"
                                                                  : "SC";
  if (!AProjectItem)
    return prefix;
  const TPreferences* prefs = Prefs();
  const TGeneralSettings* general = prefs ? prefs->GeneralSettings() : nullptr;
  try {
    const TProjectListItem& e = *AProjectItem;
    const bool view = ATabType == TTabType::ttSchemaView;
    std::string connection;
    if (!view && !e.Source().empty() && !e.Target().empty())
      connection = e.ShortSource() + " - " + e.ShortTarget();
    else if (view && !e.Source().empty())
      connection = e.ShortSource();
    std::string caption;
    if (general && general->TabDisplay == 1) {
      caption = prefix + ": " + e.ProjectName;
      FCaptionHint = (view ? "Viewing the schema " : "Comparing two schema ") + connection;
    } else {
      caption = connection.empty() ? prefix + ": " + e.ProjectName : prefix + ": " + connection;
      FCaptionHint = view ? "View " + e.Source() : "Compare " + e.Source() + " " + e.Target();
    }
    return caption;
  } catch (const std::exception&) {
    // Only the texts' allocation can fail here. A tab without its full caption still opens
    // under its kind's prefix, which is why the failure goes no further than the log.
    AddCaughtDiagnostic("tabs", "A tab's caption could not be made");
    FCaptionHint.clear();
    return prefix;
  }
}

static TTabType FirstTypeOf(TTabTypes Types) {
  for (int i = 0; i <= static_cast<int>(TTabType::ttSingleScript); ++i)
    if (Types.Contains(static_cast<TTabType>(i)))
      return static_cast<TTabType>(i);
  return TTabType::ttNA;
}

void TTabManager::UpdateTab(TProjectListItem* AProjectItem, TTabTypes AsTabType) {
  TTabItem* tab = FindActiveTab(AProjectItem, AsTabType);
  if (!tab)
    return;
  tab->TabHint.clear();
  if (tab->TabType == TTabType::ttProjectEdit || tab->TabType == TTabType::ttProjectDup) {
    tab->TabCaption = "Edit " + (AProjectItem ? AProjectItem->ProjectName : std::string());
  } else if (tab->TabType == TTabType::ttProjectImport) {
    // An imported project's editor keeps the caption it opened with (a save or a run makes no
    // "Import <project>" tab of it); the import stays in its hint.
    const std::string name = AProjectItem ? AProjectItem->ProjectName : std::string();
    tab->TabCaption = "Edit " + name;
    tab->TabHint = "Import " + name;
  } else {
    tab->TabCaption = MakeTabCaption(AProjectItem, FirstTypeOf(AsTabType));
    tab->TabHint = FCaptionHint;
  }
  if (TTabBarItem* item = FindActiveTabBarItem(AProjectItem, AsTabType)) {
    item->Caption = tab->TabCaption;
    item->Hint = tab->TabHint;
    FTabBar->ItemChanged(item);
    FTabBar->Repaint();
  }
  if (AProjectItem && AProjectItem->IsGroupChanged) {
    if (FProjectManager) {
      TPostedMessage message;
      message.Message = TTabMessage::PMRefresh;
      message.Target = FProjectManager;
      Post(message);
    }
  } else if (FProjectManager) {
    FProjectManager->InvalidateList();
  }
  if (AProjectItem)
    AProjectItem->IsGroupChanged = false;
}

void TTabManager::UpdateEditGroups() {
  for (const auto& tab : FTabs)
    if (tab->Form && tab->Form->IsEditor())
      tab->Form->FillGroups();
}

// The bar item of an entry's open tab of the given type (the entry's own type for ttNA).
static TTabBarItem* BusyMarkItem(TTabManager& Tabs, TProjectListItem* AProjectItem, TTabType ATabType,
                                 TTabType& AType) {
  if (!AProjectItem)
    return nullptr;
  AType = ATabType == TTabType::ttNA ? AProjectItem->TabType() : ATabType;
  return Tabs.FindActiveTabBarItem(AProjectItem, {AType});
}

void TTabManager::SetTabAction(TProjectListItem* AProjectItem, TTabType ATabType) {
  TTabType type = ATabType;
  TTabBarItem* item = BusyMarkItem(*this, AProjectItem, ATabType, type);
  if (!item)
    return;
  if (kRunTabs.Contains(type))
    item->Tag = 20;
  else if (kScriptTabs.Contains(type))
    item->Tag = 21;
  FTabBar->ItemChanged(item);
  FTabBar->Repaint();
}

void TTabManager::SetTabAsActionDone(TProjectListItem* AProjectItem, TTabType ATabType) {
  TTabType type = ATabType;
  TTabBarItem* item = BusyMarkItem(*this, AProjectItem, ATabType, type);
  if (!item)
    return;
  item->Tag = 0;
  FTabBar->ItemChanged(item);
  FTabBar->Repaint();
}

void TTabManager::ResetRunState(TProjectListItem* AProjectItem) {
  if (!AProjectItem)
    return;
  AProjectItem->Running = AProjectItem->DataRunning = AProjectItem->GeneratingScript =
      AProjectItem->Scripting = AProjectItem->DataScripting = false;
  AProjectItem->UpdateMsg.clear();
  AProjectItem->ProgressPosition = AProjectItem->ProgressTotal = 0;
  if (FProjectManager)
    FProjectManager->StopItemRun(AProjectItem);
}

bool TTabManager::CheckForCancel(TTabItem* ATabItem) const {
  if (!ATabItem || !ATabItem->Form)
    return true;
  return ATabItem->Form->CancelCmd();
}

int TTabManager::TotalActiveOnC() const { return OnCompletionService().ActiveOnC(); }

void TTabManager::DoTabCloseQuery(TTabBarItem* Item, bool& CanClose) { FCloser->DoTabCloseQuery(Item, CanClose); }

void TTabManager::DoTabClosed(TTabBarItem* Item) { FCloser->DoTabClosed(Item); }

void TTabManager::FreeTab(TTabBarItem* Item, TTabItem* Tab) {
  if (Tab->Form) {
    try {
      if (Tab->TabType == TTabType::ttSchemaCompare || Tab->TabType == TTabType::ttDataCompare)
        if (TTabItem* script = FindTabItemByPItem(Tab); script && script->Form && script->Form->IsScriptForm())
          script->Form->OnSyncTabClose = nullptr;
      std::unique_ptr<TTabForm> form = std::move(Tab->Form);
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
  RemoveTab(Item, Tab);
  // A command-line entry that this tab kept goes with it, once the command line has finished
  // (while it runs, its own clean-up frees them after each run).
  if (!FRun->Active())
    FRun->ReleaseTemporaryItems();
}

void TTabManager::RemoveTab(TTabBarItem* Item, TTabItem* Tab) {
  // Steps of the tab that wait for a command end on a later turn, never using the tab.
  if (Tab)
    OnCompletionService().TabClosing(*this, Tab->TabID);
  ForgetInHistory(Item);
  FCloser->Forget(Item, Tab);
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
  if (FTabBar && FTabBar->SelectedTab() == Item && !FCloser->ClosingApplication() && !FCloser->ClosingAll())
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
  // A continuation may wait for this tab to go (the clean-up timer frees it, not the queue).
  NoteMaybeIdle();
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

bool TTabManager::StopForm(TTabForm* AForm) {
  if (!AForm)
    return false;
  // A tab whose commands are watched runs while one of them does, whatever its form says.
  for (const auto& tab : FTabs)
    if (tab->Form.get() == AForm && !tab->Commands.empty()) {
      AForm->SetCancelCmd(true);
      for (const auto& command : tab->Commands)
        if (command && !command->Finished())
          command->RequestCancel();
      return tab->CommandRunning();
    }
  try {
    AForm->SetCancelCmd(true);
    return AForm->ThreadRunning();
  } catch (...) {
    // As in IsFormThreadRunning: a form that cannot say whether it runs is not waited for.
    AddCaughtDiagnostic("tabs", "A tab's form failed to say whether its command runs");
    return false;
  }
}

bool TTabManager::IsFormThreadRunning(TTabForm* AForm, bool RequestCancel) {
  // A tab whose commands are watched runs while one of them does, whatever its form says.
  for (const auto& tab : FTabs)
    if (tab->Form.get() == AForm && AForm && !tab->Commands.empty()) {
      if (!RequestCancel)
        return tab->CommandRunning();
      AForm->SetCancelCmd(true);
      for (const auto& command : tab->Commands)
        if (command && !command->Finished())
          command->RequestCancel();
      // The command's end comes later, as its report; nothing runs here meanwhile.
      return tab->CommandRunning();
    }
  if (!AForm)
    return false;
  bool running = false;
  try {
    running = AForm->ThreadRunning();
    if (RequestCancel)
      AForm->SetCancelCmd(true);
  } catch (...) {
    // Whatever the form of another area raises when asked about its thread. A form that
    // cannot say whether it runs could never be waited for, and closing or shutting down
    // must not hang on it: it counts as not running, and the failure is noted.
    AddCaughtDiagnostic("tabs", "A tab's form failed to say whether its command runs");
    return false;
  }
  // With a cancel asked for, the answer is the state now: the command's end comes later, as
  // its report (nothing runs here meanwhile that could free the form).
  return running;
}

void TTabManager::ShowPMAlert(TProjectListItem* AProjectItem, const std::string& AMsg,
                              TStatusResult AStatus, TTabAction ATabAction, TTabType ATabType) {
  if (!AProjectItem || !FindActiveTab(AProjectItem, {AProjectItem->TabType()}))
    return;
  switch (AStatus) {
  case TStatusResult::srNotSupported:
  case TStatusResult::srConnectFail:
  case TStatusResult::srConnectError:
  case TStatusResult::srConnectInvalid:
  case TStatusResult::srCmdFail:
  case TStatusResult::srCmdFailErr:
    if (FProjectManager)
      FProjectManager->ProcessingError(AMsg, AProjectItem);
    if (TTabItem* edit = FindActiveTab(AProjectItem, kEditTabs); edit && edit->Form && !edit->Closing)
      edit->Form->SetProjectNameError(AMsg, false);
    break;
  case TStatusResult::srFlowStart:
  case TStatusResult::srFlowProgress:
  case TStatusResult::srFlowDone:
  case TStatusResult::srFlowFail:
    if (FProjectManager)
      FProjectManager->Processing(AMsg, AProjectItem);
    break;
  default:
    break;
  }
  const TTabType type = ATabType == TTabType::ttNA ? AProjectItem->TabType() : ATabType;
  if (TTabBarItem* item = FindActiveTabBarItem(AProjectItem, {type})) {
    if (ATabAction == TTabAction::taClose)
      DoTabClosed(item);
    else if (ATabAction == TTabAction::taSelect)
      FTabBar->SetSelectedTab(item);
  }
  if (FTabBar)
    FTabBar->Repaint();
}

// ---- Connection commands for owner forms ----

uint64_t TTabManager::RunCmdAction(TCmdActionOwner* AOwner, TCUAction Action, const TObject* AConnect,
                                   TControlCallback CallBack) {
  // Each command is matched to its owner by a ticket of its own: two owners of one kind that
  // give the same callback never get each other's results.
  const uint64_t ticket = ++FNextTicket;
  FRunCmdList.push_back({ticket, AOwner, std::move(CallBack)});
  try {
    Commands().ConnectCommand(Action, AConnect,
                              [this, ticket](int, TCUAction A, TConnectSide Side, TCommandData& Data,
                                             const TBaseProject* Project, TStatusResult Status,
                                             bool& DoCancel) {
                                DeliverCmdResult(ticket, A, Side, Data, Project, Status, DoCancel);
                              });
  } catch (...) {
    // Whatever the controller raises when the command cannot start (it says why): the
    // command has no result to wait for, so its ticket goes, and the failure goes on to the
    // owner that asked.
    FRunCmdList.erase(std::remove_if(FRunCmdList.begin(), FRunCmdList.end(),
                                     [ticket](const TCmdRunItem& Item) { return Item.Ticket == ticket; }),
                      FRunCmdList.end());
    throw;
  }
  return ticket;
}

void TTabManager::CmdActionDone(const TControlCallback& CallBack, TCUAction Action,
                                TConnectSide ConnectSide, TCommandData& Data,
                                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  if (ClosingApplication()) {
    DoCancel = true;
    return;
  }
  // The command's own callback carries its ticket (RunCmdAction); one that did not come
  // through here has no owner to filter for.
  if (CallBack)
    CallBack(-1, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
}

void TTabManager::DeliverCmdResult(uint64_t Ticket, TCUAction Action, TConnectSide ConnectSide,
                                   TCommandData& Data, const TBaseProject* AProject,
                                   TStatusResult AStatus, bool& DoCancel) {
  if (ClosingApplication()) {
    DoCancel = true;
    return;
  }
  auto found = std::find_if(FRunCmdList.begin(), FRunCmdList.end(),
                            [Ticket](const TCmdRunItem& Item) { return Item.Ticket == Ticket; });
  if (found == FRunCmdList.end())
    return;  // the owner cancelled it
  TCmdRunItem item = std::move(*found);
  FRunCmdList.erase(found);
  if (item.Owner && !item.Owner->OwnerVisible())
    return;  // a hidden owner gets nothing
  if (item.CallBack)
    item.CallBack(-1, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
}

void TTabManager::CancelRunCmd(TCmdActionOwner* AOwner) {
  FRunCmdList.erase(std::remove_if(FRunCmdList.begin(), FRunCmdList.end(),
                                   [AOwner](const TCmdRunItem& Item) { return Item.Owner == AOwner; }),
                    FRunCmdList.end());
}

} // namespace orv
