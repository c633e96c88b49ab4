// Project runs from tabs: opening editor, run, script, report and help tabs, the commands they
// start, and the progress and results the controller brings back to them.

#include "app/tab_model.h"

#include "app/action_thread.h"
#include "app/tab_closer.h"
#include "app/control_unit.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/history_list.h"
#include "project/project_list.h"

#include <stdexcept>

namespace orv {

TControlCallback TTabManager::DoneCallback() {
  return [this](int AID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
    TabThreadDone(AID, Action, Side, Data, AProject, AStatus, DoCancel);
  };
}

TFlowControlCallback TTabManager::FlowCallback() {
  return [this](int AID, TCUAction Action, TConnectSide Side, const std::string& Msg,
                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
                int64_t Total) { TabFlow(AID, Action, Side, Msg, AProject, AStatus, DoCancel, CurPos, Total); };
}

static void ClearAlerts(TProjectListItem& Entry) {
  Entry.AlertMsg.clear();
  Entry.AlertMsgTarget.clear();
  Entry.ItemStatus = TItemStatus::psNone;
  Entry.DataItemStatus = TItemStatus::psNone;
}

TTabItem* TTabManager::GeneralTabCreation(TProjectListItem* AProjectItem, TTabType ATabType,
                                          const std::string& ATitle, const std::string& AHint) {
  TTabItem* tab = MakeTabItem(ATabType, ATitle, AHint);
  TTabForm* form = MakeForm(ATabType, *tab);
  tab->PMItem = AProjectItem;
  if (AProjectItem) {
    ClearAlerts(*AProjectItem);
    AProjectItem->IsOnCComplete = false;
    if (FProjectManager && !FProjectManager->IsDestroying())
      FProjectManager->UpdateVisibleRows(AProjectItem);
  }
  TTabBarItem* item = MakeTab(*tab, -1);
  FRecentTab = item;
  TabActionHappened = true;
  const int id = tab->TabID;
  // The editor's result goes to the editor of this tab while it exists.
  auto editor_done = [this, id](int AID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
    TTabItem* t = FindTab(id);
    if (t && t->Form && !t->Closed)
      t->Form->ThreadDone(AID, Action, Side, Data, AProject, AStatus, DoCancel);
  };
  auto set_running = [form] {
    if (form)
      form->SetThreadRunning(true);
  };
  TProjectListItem* e = AProjectItem;
  switch (ATabType) {
  case TTabType::ttProjectEdit:
  case TTabType::ttProjectImport:
    if (form)
      form->FormInit(e, &FPreferences);
    set_running();
    Watch(*tab, Commands().CmdEvent(id,
                        ATabType == TTabType::ttProjectEdit ? TCUAction::taEditProject
                                                            : TCUAction::taImportProject,
                        e ? e->ProjectFilename : std::string(),
                        e ? e->ProjectType : TProjectType::ptSchemaCompare, TConnectSide::csiBoth,
                        editor_done, nullptr));
    break;
  case TTabType::ttProjectDup: {
    set_running();
    // The copy is listed at once under an untitled name; the editor fills it from the project
    // it loads.
    TProjectListItem* copy = FProjectList && e ? FProjectList->Add() : nullptr;
    if (copy) {
      // The copy keeps the ID the list gave it: layouts and history find a project by its ID,
      // so an ID shared with the original would give the copy the original's.
      const int32_t own_id = copy->ID;
      copy->Assign(e);
      copy->ID = own_id;
      copy->SetUntitledName();
      copy->IsDup = true;
      copy->LastRun = 0;
      copy->SetLastSaved(0);
      copy->Running = copy->DataRunning = false;
      copy->SetSaved(false);
      copy->StartedRun = 0;
      if (FProjectManager)
        FProjectManager->FocusNode(copy, true);
    }
    if (form)
      form->FormInit(e, &FPreferences);
    tab->PMItem = copy ? copy : e;
    Watch(*tab, Commands().CmdEvent(id, TCUAction::taDupProject, e ? e->ProjectFilename : std::string(),
                                    e ? e->ProjectType : TProjectType::ptSchemaCompare, TConnectSide::csiBoth,
                                    editor_done, nullptr));
    break;
  }
  case TTabType::ttSchemaCompare:
  case TTabType::ttSchemaView:
  case TTabType::ttDataCompare: {
    if (!e)
      break;
    tab->TabCaption = MakeTabCaption(e, ATabType);
    tab->TabHint = FCaptionHint;
    const bool view = ATabType == TTabType::ttSchemaView;
    if (ATabType == TTabType::ttDataCompare)
      e->DataRunning = true;
    else
      e->Running = true;
    e->StartedRun = NowDateTime();
    if (form)
      form->FormInit(e, &FPreferences);
    set_running();
    // A view reads the source alone: only its password goes with the run.
    FControl.TempPassword.Src = e->SourcePassword;
    FControl.TempPassword.IsSrcSet = !e->SourcePassword.empty();
    FControl.TempPassword.Tgt = view ? std::string() : e->TargetPassword;
    FControl.TempPassword.IsTgtSet = !view && !e->TargetPassword.empty();
    // A command line run in the window passes its own passwords (/SP, /TP) as the unattended
    // run does: they are the run's explicit ones and win over what the entry holds.
    FRun->ApplyPasswords(/*SourceOnly=*/view);
    if (item) {
      item->Caption = tab->TabCaption;
      item->Hint = tab->TabHint;
      item->Tag = 20;
      FTabBar->ItemChanged(item);
    }
    LoadAndRun(*tab);
    break;
  }
  default:
    break;
  }
  if (FTabBar)
    FTabBar->Repaint();
  return tab;
}

void TTabManager::LoadAndRun(TTabItem& Tab) {
  // The controller's run of a file keeps the project it loads to itself; the tab loads it
  // first so that the project stays with the tab (for its refresh, script and report), then
  // runs it.
  const int id = Tab.TabID;
  TProjectListItem* e = Tab.PMItem;
  auto loaded = [this, id](int AID, TCUAction, TConnectSide ConnectSide, TCommandData& Data,
                                 const TBaseProject*, TStatusResult AStatus, bool& DoCancel) {
    TTabItem* tab = FindTab(id);
    if (!tab)
      return;
    if (IsFailureStatus(AStatus)) {
      TabThreadDone(AID, TCUAction::taRunProject, ConnectSide, Data, nullptr, AStatus, DoCancel);
      return;
    }
    std::unique_ptr<TBaseProject> project = TakeProject(Data);
    if (AStatus != TStatusResult::srCmdSuccess || !project)
      return;
    if (tab->Closed || ClosingApplication() || (tab->Form && tab->Form->CancelCmd())) {
      DoCancel = true;
      return;
    }
    tab->Project = std::move(project);
    if (tab->PMItem)
      TActionThread::ApplyEntryOverrides(*tab->Project, *tab->PMItem);
    // The callbacks keep the project alive for as long as the command may report on it.
    std::shared_ptr<TBaseProject> keep = tab->Project;
    // A run always asks for both sides, as the controller's own run of a file does: the
    // thread narrows a schema view to the side it has. Asking for one side is refused.
    Watch(*tab, Commands().ReplayCmd(
                    id, TCUAction::taRunProject, keep.get(), TConnectSide::csiBoth,
                    [this, keep](int I, TCUAction A, TConnectSide S, TCommandData& D, const TBaseProject* P,
                                 TStatusResult R, bool& C) { TabThreadDone(I, A, S, D, P, R, C); },
                    [this, keep](int I, TCUAction A, TConnectSide S, const std::string& M, const TBaseProject* P,
                                 TStatusResult R, bool& C, int64_t Pos, int64_t Total) {
                      TabFlow(I, A, S, M, P, R, C, Pos, Total);
                    }));
  };
  Watch(Tab, Commands().CmdEvent(id, TCUAction::taLoadProject, e ? e->ProjectFilename : std::string(),
                                 e ? e->ProjectType : TProjectType::ptSchemaCompare, TConnectSide::csiBoth,
                                 loaded, FlowCallback()));
}

TTabItem* TTabManager::NewProjectEditTab(TProjectListItem* AProjectItem) {
  if (!AProjectItem)
    return nullptr;
  return GeneralTabCreation(AProjectItem, TTabType::ttProjectEdit, "Edit " + AProjectItem->ProjectName,
                            "New unsaved project");
}

TTabItem* TTabManager::EditProjectEditTab(TProjectListItem* AProjectItem) {
  if (!AProjectItem)
    throw std::runtime_error("Just must have a project selected to edit");
  if (IsProjectItemTabbed(AProjectItem, kEditTabs))
    return nullptr;
  return GeneralTabCreation(AProjectItem, TTabType::ttProjectEdit, "Edit " + AProjectItem->ProjectName,
                            std::string());
}

TTabItem* TTabManager::DuplicateProjectEditTab(TProjectListItem* AProjectItem) {
  if (!AProjectItem)
    return nullptr;
  return GeneralTabCreation(AProjectItem, TTabType::ttProjectDup, "Edit " + AProjectItem->ProjectName,
                            "Copy of " + AProjectItem->ProjectName);
}

TTabItem* TTabManager::ImportProjectTab(TProjectListItem* AProjectItem) {
  if (!AProjectItem)
    return nullptr;
  return GeneralTabCreation(AProjectItem, TTabType::ttProjectImport,
                            "Edit " + AProjectItem->ProjectName, "Import " + AProjectItem->ProjectName);
}

TTabItem* TTabManager::WindowRunProjectTab(TProjectListItem& Entry, bool ForceRun) {
  if (ClosingApplication())
    return nullptr;
  const TTabType type = Entry.TabType();
  if (TTabBarItem* open = FindActiveTabBarItem(&Entry, {type})) {
    if (!ForceRun) {
      FTabBar->SetSelectedTab(open);
      TTabItem* tab = FindTabItemByBarItem(open, false);
      if (tab && tab->Form)
        tab->Form->Repaint();
      return tab;
    }
    FCloser->DoCloseTab(open);
  }
  if (!kRunTabs.Contains(type))
    return nullptr;
  TTabItem* tab = GeneralTabCreation(&Entry, type, MakeTabCaption(&Entry, type), FCaptionHint);
  if (OnRunState)
    OnRunState(Entry.ProjectFilename, true);
  if (tab && Prefs()->GeneralSettings()->AutoJumpToRun && !(FShell && FShell->IsDimActive())) {
    SetRecentActiveTab();
    if (tab->Form)
      tab->Form->Repaint();
  }
  return tab;
}

void TTabManager::RefreshProjectTab(TTabBarItem* ATab) {
  if (!ATab && FTabBar)
    ATab = FTabBar->SelectedTab();
  TTabItem* tab = FindTabItemByBarItem(ATab, false);
  if (!tab || ClosingApplication() || tab->Closing || tab->Closed || !tab->Form ||
      tab->Form->IsDestroying() || tab->Form->CancelCmd())
    return;
  TBaseProject* project = tab->Form->GetCurrentProject();
  if (!project)
    throw std::runtime_error("The required project is no longer available");
  tab->Form->SetThreadRunning(true);
  if (kRunTabs.Contains(tab->TabType)) {
    TProjectListItem* e = tab->PMItem;
    FCloser->CloseRelatedTabs(e, false, false);
    ATab->Tag = 20;
    FTabBar->ItemChanged(ATab);
    if (tab->TabType == TTabType::ttDataCompare)
      if (auto* data = dynamic_cast<TDataCompareProject*>(project))
        data->PreserveSessionMapOnRefresh = e && e->RunStyle == TRunStyle::rsRefreshData;
    if (e) {
      if (tab->TabType == TTabType::ttDataCompare)
        e->DataRunning = true;
      else
        e->Running = true;
      e->ProgressPosition = e->ProgressTotal = 0;
      e->UpdateMsg.clear();
    }
    Watch(*tab, Commands().ReplayCmd(tab->TabID, TCUAction::taRunProject, project, TConnectSide::csiBoth,
                                     DoneCallback(), FlowCallback()));
  }
  if (FTabBar)
    FTabBar->Repaint();
}

void TTabManager::SwitchSchemaProject(TProjectListItem* AProjectItem) {
  if (!AProjectItem || ClosingApplication())
    return;
  TTabItem* tab = FindActiveTab(AProjectItem, {TTabType::ttSchemaCompare});
  if (!tab || !tab->Form || tab->Form->IsDestroying())
    return;
  TBaseProject* project = tab->Form->GetCurrentProject();
  if (!project)
    throw std::runtime_error("The required project is no longer available");
  tab->Form->SetThreadRunning(true);
  FCloser->CloseRelatedTabs(AProjectItem, false, false);
  Watch(*tab, Commands().ReplayCmd(tab->TabID, TCUAction::taSwitch, project, TConnectSide::csiBoth,
                                   DoneCallback(), FlowCallback()));
}

TTabItem* TTabManager::ScriptProjectTab(TTabItem* ATabItem, TTabCloseEvent ACloseEvent, bool) {
  if (ClosingApplication())
    return nullptr;
  if (!ATabItem)
    throw std::logic_error("You must provide a tabitem");
  if (ATabItem->TabID == 0 || ATabItem->TabType == TTabType::ttProjectMgr)
    throw std::logic_error("You have selected the project manager to refresh");
  TProjectListItem* e = ATabItem->PMItem;
  if (e && IsProjectItemTabbed(e, {TTabType::ttScript}))
    return nullptr;
  if (!ATabItem->Form || ATabItem->Form->IsDestroying() || ATabItem->Closed ||
      ATabItem->Form->CancelCmd())
    return nullptr;
  TTabType type;
  TCUAction action;
  if (ATabItem->TabType == TTabType::ttSchemaCompare) {
    type = TTabType::ttScript;
    action = TCUAction::taMakeScript;
  } else if (ATabItem->TabType == TTabType::ttDataCompare) {
    type = TTabType::ttDataScript;
    action = TCUAction::taGenDataScript;
  } else {
    return nullptr;
  }
  // Checked before the tab is made, so that a failure leaves no empty script tab behind.
  TBaseProject* project = ATabItem->Form->GetCurrentProject();
  if (!project)
    throw std::logic_error("Script for " + ATabItem->TabCaption + " failed due to nil project");
  const std::string caption = "Script " + (e ? e->ProjectName : std::string());
  TTabItem* tab = MakeTabItem(type, caption, caption);
  TTabForm* form = MakeForm(type, *tab);
  tab->PMItem = e;
  tab->ParentTab = ATabItem;
  if (form) {
    form->FormInit(e, &FPreferences);
    form->OnSyncTabClose = std::move(ACloseEvent);
    form->SetThreadRunning(true);
  }
  if (type == TTabType::ttScript && e) {
    project->SetIgnoreDependents(e->IgnoreDependents);
    project->AllowDependDrop = e->AllowDependDrops;
  }
  if (e)
    ClearAlerts(*e);
  TTabBarItem* parent = FindTab(ATabItem);
  TTabBarItem* item = MakeTab(*tab, parent ? FTabBar->IndexOf(parent) + 1 : -1);
  FRecentTab = item;
  if (item) {
    item->Tag = 21;
    FTabBar->ItemChanged(item);
  }
  const int id = tab->TabID;
  // The comparison's project outlives its tab while the script is made from it.
  std::shared_ptr<TBaseProject> keep = ATabItem->Project;
  Watch(*tab, Commands().ReplayCmd(
      id, action, project, TConnectSide::csiBoth,
      [this, keep](int AID, TCUAction A, TConnectSide Side, TCommandData& Data, const TBaseProject* P,
             TStatusResult S, bool& DoCancel) { ScriptTabThreadDone(AID, A, Side, Data, P, S, DoCancel); },
      [this, keep](int AID, TCUAction A, TConnectSide Side, const std::string& Msg, const TBaseProject* P,
                   TStatusResult S, bool& DoCancel, int64_t Pos, int64_t Total) {
        ScriptTabFlow(AID, A, Side, Msg, P, S, DoCancel, Pos, Total);
      }));
  return tab;
}

TTabItem* TTabManager::PrintProjectTab(TTabItem* ATabItem, const TPrintData* Request) {
  if (!ATabItem)
    throw std::logic_error("You must provide a tabitem");
  if (ATabItem->TabID == 0 || ATabItem->TabType == TTabType::ttProjectMgr)
    throw std::logic_error("You have selected the project manager to refresh");
  if (ClosingApplication() || FIsChromeFound == 2)
    return nullptr;
  TProjectListItem* e = ATabItem->PMItem;
  if (e)
    IsProjectItemTabbed(e, {TTabType::ttPrint});
  if (!ATabItem->Form || ATabItem->Form->IsDestroying() || !ATabItem->Form->IsVisible()) {
    if (FShell)
      FShell->Toast("Print failed: Attempting to print using closed tab", 6000);
    return nullptr;
  }
  if (!EnsureBrowser())
    return nullptr;
  TBaseProject* project = ATabItem->Form->GetCurrentProject();
  if (!project)
    throw std::logic_error("Print for " + ATabItem->TabCaption + " failed due to nil project");
  const std::string caption = "Print " + (e ? e->ProjectName : std::string());
  TTabItem* tab = MakeTabItem(TTabType::ttPrint, caption, caption);
  TTabForm* form = MakeForm(TTabType::ttPrint, *tab);
  tab->PMItem = e;
  if (e)
    ClearAlerts(*e);
  TTabBarItem* parent = FindTab(ATabItem);
  FRecentTab = MakeTab(*tab, parent ? FTabBar->IndexOf(parent) + 1 : -1);
  if (form) {
    form->SetThreadRunning(true);
    form->FormInit(e, &FPreferences);
  }
  if (Request)
    project->AddPrintItem(*Request);
  std::shared_ptr<TBaseProject> keep = ATabItem->Project;
  Watch(*tab, Commands().ReplayCmd(tab->TabID, TCUAction::taPrint, project, TConnectSide::csiBoth,
                                   [this, keep](int I, TCUAction A, TConnectSide S, TCommandData& D,
                                                const TBaseProject* P, TStatusResult R,
                                                bool& C) { TabThreadDone(I, A, S, D, P, R, C); },
                                   nullptr));
  return tab;
}

bool TTabManager::EnsureBrowser() {
  if (FShell && FShell->BrowserInitialized())
    return true;
  if (!FShell || !FShell->InitializeBrowser()) {
    FIsChromeFound = 2;
    if (FShell)
      FShell->Toast("Embedded browser components are not available", 6000);
    return false;
  }
  FIsChromeFound = 1;
  return true;
}

void TTabManager::HelpTab() {
  if (ClosingApplication() || FIsChromeFound == 2)
    return;
  if (IsProjectItemTabbed(nullptr, {TTabType::ttHelp}))
    return;
  if (!EnsureBrowser())
    return;
  TTabItem* tab = GeneralTabCreation(nullptr, TTabType::ttHelp, "Help", std::string());
  SetRecentActiveTab();
  TPostedMessage message;
  message.Message = TTabMessage::LoadHelp;
  message.Target = tab->Form.get();
  Post(message);
}

TTabItem* TTabManager::FlowTab(int AID, bool& DoCancel) {
  if (ClosingApplication()) {
    DoCancel = true;
    return nullptr;
  }
  TTabItem* tab = AID >= 0 ? FindTab(AID) : nullptr;
  return tab && tab->Form ? tab : nullptr;
}

/// Hands a run's progress to the forms Show reaches. Whatever the form of another area raises
/// as it shows progress stays here: a progress report is a posted call that nobody waits for,
/// so a failure passed up would vanish in the queue unrecorded, and the run goes on either way.
/// The failure is noted; the cancel request stays as it was before the form failed.
template <typename TShow>
static void ShowProgress(const char* Where, bool& DoCancel, TShow&& Show) {
  bool cancel = DoCancel;
  try {
    Show(cancel);
    DoCancel = cancel;
  } catch (...) {
    AddCaughtDiagnostic("tabs", Where);
  }
}

void TTabManager::TabFlow(int AID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                          const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                          int64_t CurPos, int64_t TotalCount) {
  TTabItem* tab = FlowTab(AID, DoCancel);
  if (!tab)
    return;
  ShowProgress("A tab's form failed to show a run's progress", DoCancel, [&](bool& Cancel) {
    tab->Form->Flow(AID, Action, ConnectSide, Msg, AProject, AStatus, Cancel, CurPos, TotalCount);
  });
}

static bool OnCompletionDue(const TBaseProject* Project) {
  const TOnCompletion* steps = Project ? Project->OnCompletion() : nullptr;
  return steps && steps->Active && steps->Count() > 0;
}

void TTabManager::TabThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  // A close that waits for this command goes on once the result has been handled.
  FCloser->ReportEnded();
  if (Action == TCUAction::taPrint && FShell)
    FShell->RestoreCursor();
  const bool cmd_line = FRun->Active();
  TTabItem* tab = AID >= 0 ? FindTab(AID) : nullptr;
  if (OnRunState && tab && tab->PMItem && (IsFailureStatus(AStatus) || AStatus == TStatusResult::srProjectDone))
    OnRunState(tab->PMItem->ProjectFilename, false);
  if (tab && tab->Form && !tab->Closed) {
    tab->Form->ThreadDone(AID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
    if (Action == TCUAction::taPrint && AProject && AProject->ProjectType() == TProjectType::ptDataCompare &&
        tab->PMItem)
      if (TTabItem* data = FindActiveTab(tab->PMItem, {TTabType::ttDataCompare}); data && data->Form)
        data->Form->ThreadDone(AID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
  }
  if (cmd_line) {
    FRun->TabResult(tab, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
    return;
  }
  if (FHintController && tab && tab->Form && !tab->Closed)
    HintsAfterWork(tab->TabID);
  if (IsFailureStatus(AStatus) || !tab || !tab->Form || tab->Closed || !tab->PMItem)
    return;
  const TProjectListItem& e = *tab->PMItem;
  const bool run_action = Action == TCUAction::taRunProject || Action == TCUAction::taRunWithCompletion;
  if (!DoCancel && Action != TCUAction::taSwitch && !e.PreventOnComp && !(e.IsOnCComplete && run_action) &&
      !FControl.IgnoreOnCompletion && AProject && OnCompletionDue(AProject))
    PostPassThrough(*tab, Action, ConnectSide, const_cast<TBaseProject*>(AProject), AStatus, DoCancel);
}

void TTabManager::HintsAfterWork(int ATabID) {
  // A tab selected while its command ran was given no hints; they are due once its work has
  // ended. Queued: the command counts as running until its result has been delivered.
  FQueue.Post([this, ATabID] {
    TTabItem* tab = FindTab(ATabID);
    if (!FHintController || !tab || !tab->Form || tab->Closed || !FTabBar || !FTabBar->SelectedTab() ||
        FTabBar->SelectedTab() != FindTab(tab) || IsFormThreadRunning(tab->Form.get(), false))
      return;
    FHintController->DoActiveForm(tab->Form.get());
  });
}

void TTabManager::ScriptTabFlow(int AID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                                int64_t CurPos, int64_t TotalCount) {
  TTabItem* tab = FlowTab(AID, DoCancel);
  if (!tab)
    return;
  ShowProgress("A tab's form failed to show a script's progress", DoCancel, [&](bool& Cancel) {
    tab->Form->Flow(AID, Action, ConnectSide, Msg, AProject, AStatus, Cancel, CurPos, TotalCount);
    if (tab->ParentTab && tab->ParentTab->Form)
      tab->ParentTab->Form->ScriptFlow(AID, Action, ConnectSide, Msg, AProject, AStatus, Cancel, CurPos,
                                       TotalCount);
  });
}

void TTabManager::ScriptTabThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                                      const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  // The window's events that came meanwhile run after this result, in their order, from the
  // event loop: none runs inside it.
  FCloser->ReportEnded();
  FRun->ScriptEnded();
  if (AID < 0)
    return;
  TTabItem* tab = FindTab(AID);
  if (!tab || !tab->Form || tab->Closed)
    return;
  tab->Form->ThreadDone(AID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
  if (FHintController)
    HintsAfterWork(AID);
  // The parent may have closed meanwhile: it is looked up again.
  TTabItem* parent = tab->ParentTab;
  for (const auto& t : FTabs)
    if (t.get() == parent && parent->Form) {
      parent->Form->ScriptThreadDone(AID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
      break;
    }
}

} // namespace orv
