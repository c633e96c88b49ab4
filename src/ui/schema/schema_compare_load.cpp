#include "ui/schema/schema_compare.h"

#include "app/control_unit.h"
#include "app/tab_closer.h"
#include "core/diagnostics.h"
#include "core/preferences.h"
#include "model/connection.h"
#include "model/filter_list.h"
#include "model/on_completion.h"
#include "model/schema.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/run_flow.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <memory>
#include <string>

namespace orv::ui {

// The schema compare tab's load and refresh: the wait while a command runs, its progress and
// its end, the load of a finished comparison into the views, the lock while On Completion
// steps run, and the refresh that runs the comparison again.

namespace {

constexpr int kLoadToastMs = 6000;

// A snapshot, a backup or a script folder: a target that no script is run against.
bool IsFileTarget(const TBaseConnection* Connection) {
  if (!Connection)
    return false;
  const TConnectType kind = Connection->ConnectType();
  return kind == TConnectType::ctSnapshot || kind == TConnectType::ctBackup || kind == TConnectType::ctFolder;
}

bool IsLiveConnect(const TBaseConnection* Connection) {
  if (!Connection)
    return false;
  switch (Connection->ConnectType()) {
  case TConnectType::ctSQLServer:
  case TConnectType::ctOracle:
  case TConnectType::ctMySQL:
  case TConnectType::ctPostgres: return true;
  default: return false;
  }
}

// A snapshot save fails only as a command: its other statuses tell of no failure.
bool IsCommandFailure(TStatusResult Status) {
  return Status == TStatusResult::srCmdFail || Status == TStatusResult::srCmdFailErr;
}

// The hourglass for as long as the scope lasts, restored on every path out of it.
class TCompareWaitCursor {
public:
  TCompareWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCompareWaitCursor() { QApplication::restoreOverrideCursor(); }
  TCompareWaitCursor(const TCompareWaitCursor&) = delete;
  TCompareWaitCursor& operator=(const TCompareWaitCursor&) = delete;
};

} // namespace

void TfSchemaCompare::Pending(bool AsRefresh) {
  TDlg::HideButtons(FPM, true);
  SetActionsEnabled(false);
  FDimmer = DimForRun(FDimmer, FRoot, "Waiting for compare...");
  FPending = true;
  FNoSync = false;
  // The switched direction's warning comes back with the load that follows.
  if (FWarnIcon)
    FWarnIcon->hide();
  SetToolStates();
  if (AsRefresh) {
    FWaitingRefresh = true;
    ClearResultsView(true, true);
    if (FEntry) {
      if (!FEntry->SwitchActive)
        FEntry->DidSwitch = false;
      FEntry->ResetVariables(true);
    }
    return;
  }
  FInfo->hide();
  FTree->hide();
  FDetails->hide();
  UpdateCaption();
}

void TfSchemaCompare::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                           TStatusResult AStatus, bool& DoCancel, int64_t CurPos, int64_t TotalCount) {
  AnswerRunFlow({.Tabs = FTabs, .Entry = FEntry, .Dimmer = FDimmer, .Closing = FClosing, .Cancelling = FCancelCmd},
                Msg, AStatus, DoCancel, CurPos, TotalCount);
}

void TfSchemaCompare::FailurePath(TCUAction Action, const std::string& Text, TStatusResult Status) {
  if (Action == TCUAction::taSwitch && FSwitchRequestPending && FEntry) {
    FEntry->SwitchActive = FSwitchRequestPriorState;
    ApplySwitchState();
    FSwitchRequestPending = false;
  }
  if (!FEntry)
    return;
  if (!Text.empty()) {
    FEntry->SetStatus(TItemStatus::psLoadFailed, Text);
    FTabs.ShowPMAlert(FEntry, Text, Status, TTabAction::taClose, TTabType::ttNA);
  } else {
    FTabs.ShowPMAlert(FEntry, "Internal error", Status, TTabAction::taClose, TTabType::ttNA);
  }
}

void TfSchemaCompare::ThreadDone(int, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                                 const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  if (Action == TCUAction::taSaveSnapshot) {
    // A snapshot runs beside nothing else and its end only tells how it went: it never ends
    // the waiting of another command.
    FSnapshotRunning = false;
    if (FClosing)
      return;
    ToastSnapshotEnd(Data, ConnectSide, AStatus, IsCommandFailure, kLoadToastMs);
    UpdateCommandActions();
    return;
  }
  FThreadRunning = false;
  if (FClosing)
    return;
  // Whatever showing the finished run raises (the tabs, the load of its results) ends there:
  // the entry keeps what it had and the user is told the results are not all shown.
  GuardRunEnd("schema compare", "Showing a finished comparison failed", "The comparison's results could not be shown: ",
              kLoadToastMs, [&] {
    DoCancel = FCancelCmd;
    if (!FEntry) {
      Dlg().Toast("Missing project manager item after finishing Schema Compare", kLoadToastMs);
      return;
    }
    const std::string text = CommandText(Data);
    EndRunWait(FDimmer);
    TDlg::HideButtons(FPM, false);
    // Log and Alerts come back only for a load that has log lines or alerts.
    ShowToolCommand("bLog", false);
    ShowToolCommand("bAlerts", false);
    SetActionsEnabled(true);
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
    if (!AProject || !Project() || FCancelCmd) {
      FailurePath(Action, text, AStatus);
      return;
    }
    MarkRunOver(*FEntry);
    if (Action == TCUAction::taEditProject) {
      FTabs.Closer().CloseTabByItem(FEntry, TTabType::ttSchemaCompare);
      FTabs.EditProjectEditTab(FEntry);
      return;
    }
    if (IsFailureStatus(AStatus)) {
      FailurePath(Action, text, AStatus);
      return;
    }
    MarkRunLoaded(*FEntry);
    const bool single = FSystemSettings && FSystemSettings->GeneralSettings()->AllowSingleFeature;
    this->Action("aSingleScript")->setVisible(single);
    FActions.Button("bSingleScript")->setVisible(single);
    FLoaded = true;
    if (Action == TCUAction::taSwitch)
      FSwitchRequestPending = false;
    Load();
    SelectLoadedRun(FTabs, FEntry, FRoot, text, AStatus);
    if (FResumeSwitch && Action != TCUAction::taSwitch) {
      FResumeSwitch = false;
      ChangeDirection();
    }
  });
}

void TfSchemaCompare::Load() {
  if (!FRoot)
    return;
  FRoot->setUpdatesEnabled(false);
  try {
    FPM->show();
    TSchemaCompareProject* project = Project();
    if (!FEntry || !project) {
      FRoot->setUpdatesEnabled(true);
      return;
    }
    if (!project->SourceSchema() || !project->TargetSchema()) {
      FEntry->SetStatus(TItemStatus::psLoadFailed,
                        !project->SourceSchema() ? "Source Schema failed to load" : "Target Schema failed to load");
      FRoot->setUpdatesEnabled(true);
      return;
    }
    FNoSync = false;
    FActiveSortCol = 0;
    FActiveSortDir = false;
    FResultsCaption->hide();
    FEntry->Updated = false;

    FLayout = LoadedRunLayout(FTabs, *FEntry, FOwnLayout);
    FCompareFilter = FEntry->FilterList();
    if (FCompareFilter) {
      if (!FEntry->FilterListUsed) {
        FEntry->FilterListUsed = true;
        if (!FCompareFilter->Persist) {
          FCompareFilter->Persist = FSystemSettings && FSystemSettings->GeneralSettings()->AutoPersistFilters;
          FCompareFilter->Reset();
        }
      }
      if (!FCompareFilter->Persist && !FWaitingRefresh)
        FCompareFilter->Reset();
    }
    FCurrentTotalSelected = 0;
    FPending = false;
    FIsOnCompletion = false;
    FDispOnComp = false;

    if (FTree->viewport()->width() > FSessionColZeroSize)
      FSessionColZeroSize = 140;
    FInfo->show();
    FTree->show();
    FDetails->show();
    Action("aIgnoreDepend")->setChecked(FEntry->IgnoreDependents);
    Action("aAllowDrop")->setChecked(FEntry->AllowDependDrops);
    // Leaving the switched mode ends a history run's automatic script; a run that was never
    // switched keeps it, or no run from the history would ever script its differences.
    const bool history = FEntry->AsHistory;
    ApplySwitchState();
    if (!FEntry->SwitchActive)
      FEntry->AsHistory = history;
    Action("aSaveSrcSnap")->setEnabled(IsLiveConnect(project->SourceConnection()));
    Action("aSaveTgtSnap")->setEnabled(IsLiveConnect(project->TargetConnection()));
    FDefinitions.Make(Project(), FSystemSettings);
    FReports->MakeWriter(FSystemSettings);
    LoadAlerts();
    SetGridColours();
    MakeDisplay(true);
    UpdateCaption();

    RebuildResults();
    {
      // The note says what the wait is for; the filter run's own count replaces it.
      TCompareWaitCursor wait;
      ShowPreparingFilters();
      ReinstateUnSelected(FRows, FEntry);
      FFilterBar->Loaded();
      ApplyRowVisibility();
      SetFilterNote(FFilterBar->TotalFiltered());
    }
    if (FLayout->ExpandAll)
      ExpandContract(0);
    if (FLayout->SaveSort)
      GoSort(std::abs(FLayout->ResultsSort) - 1, FLayout->ResultsSort < 0, false);
    DisplayTotalChecked();
    SetStatus();
    MakeFirstFocusNode(false);
    FWaitingRefresh = false;
    UpdateCommandActions();
    TOnCompletion* completion = project->OnCompletion();
    if (!FEntry->PreventOnComp && completion && completion->Active && !FEntry->IsOnCComplete)
      LockForOmComp(false);
    if (!FEntry->PreventOnComp && !FEntry->IsOnCComplete && FEntry->RunStyle == TRunStyle::rsNormal) {
      GenerateLog(false);
      FEntry->ErrorState = FRows.Total - FRows.TotalSame;
    }
    SetToolStates();
    // A run asked for from the history scripts its checked rows at once, unless On Completion
    // takes over; a target that is a file takes no script, and the load ends there.
    if (!FEntry->SwitchActive && FEntry->AsHistory && !(completion && completion->Active) &&
        Action("aScript")->isEnabled() && FCurrentTotalSelected > 0) {
      if (IsFileTarget(project->TargetConnection())) {
        FRoot->setUpdatesEnabled(true);
        return;
      }
      GenSync();
    }
    if (FCurrentTotalSelected == 0)
      FEntry->AsHistory = false;
    // A refresh a command-line request asked for adds its log to the one already written.
    if (FEntry->RunStyle == TRunStyle::rsRefreshSchema && !FEntry->IsOnCComplete && FEntry->AsCmdDone) {
      const bool append = completion && completion->AppendLog;
      if (completion)
        completion->AppendLog = true;
      GenerateLog(false);
      if (completion)
        completion->AppendLog = append;
    }
    FLastKnownWidth = FRoot->width();
  } catch (const std::exception&) {
    // Whatever filling the results raises: a load that fails leaves the tab as far as it
    // came, and the window must be unlocked below, so it goes no further than the record.
    AddCaughtDiagnostic("schema compare", "Loading the comparison's results failed",
                        TDiagnosticTell::dtTellUser);
  }
  FRoot->setUpdatesEnabled(true);
}

void TfSchemaCompare::LockForOmComp(bool DoRelease) {
  // Every tool that changes the results or starts a command; the ones a build lacks are left out.
  static const char* const kButtons[] = {"bPrint",  "bSnapshot",       "bEditProject", "bIgnoreDep", "bAllowDrops",
                                         "bCheck",  "bUnCheck",        "bDisplayOptions", "bFilter", "bNext",
                                         "bPrev",   "iSum",            "iDelete",      "iDiff",      "iAdded",
                                         "bDirection"};
  if (!DoRelease) {
    Action("aSingleScript")->setEnabled(false);
    Action("aScript")->setEnabled(false);
    Action("aRefresh")->setEnabled(false);
    for (const char* name : kButtons)
      if (QToolButton* button = Button(name))
        button->setEnabled(false);
    SetDoingOCColour();
    FDoingOC->setText("Running On Completion Events");
    FDoingOC->show();
    FDispOnComp = true;
    SetInfoLayoutSizes();
    FInfo->repaint();
    return;
  }
  if (!FNoSync) {
    Action("aScript")->setEnabled(true);
    Action("aSingleScript")->setEnabled(!(FEntry && FEntry->SwitchActive));
  }
  Action("aRefresh")->setEnabled(true);
  for (const char* name : kButtons)
    if (QToolButton* button = Button(name))
      button->setEnabled(true);
  FActions.Button("bPrint")->setEnabled(FReports->Writer() != nullptr);
  FDoingOC->hide();
  FDispOnComp = false;
  SetInfoLayoutSizes();
}

void TfSchemaCompare::SetDoingOCColour() {
  // Red that reads on the look's background.
  FDoingOC->setStyleSheet(FRoot->palette().color(QPalette::Window).lightness() < 128 ? "color: #FF7A7A;"
                                                                                    : "color: #C00000;");
}

void TfSchemaCompare::Refresh() {
  if (FClosing || FCancelCmd || !FEntry || FPending || FThreadRunning || !Action("aRefresh")->isEnabled() ||
      FTabs.ClosingApplication())
    return;
  if (FEntry->Scripting) {
    Dlg().MsgOk(FRoot,
                "A script is currently executing and refresh may result in unexpected data loss. Either wait for "
                "the script to finish or close the active script tab",
                mtWarning, "Script Running");
    return;
  }
  TTabBarItem* bar = FTabs.FindActiveTabBarItem(FEntry, {TTabType::ttSchemaCompare});
  if (!bar)
    return;
  FEntry->RunStyle = TRunStyle::rsRefreshSchema;
  Pending(true);
  if (FClosing || FCancelCmd)
    return;
  FLoaded = true;
  try {
    FTabs.RefreshProjectTab(bar);
  } catch (const std::exception& e) {
    // The tabs refuse or fail to start the refresh (a command action, from Qt): the user is
    // told why, and the tab stays as it is.
    Dlg().Toast(e.what(), kLoadToastMs);
  }
}

} // namespace orv::ui
