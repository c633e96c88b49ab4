// The data compare tab's commands: refresh, the data script and the script tab's close, the On
// Completion lock, and the run log.
#include "ui/data/data_compare.h"

#include "app/tab_model.h"
#include "core/diagnostics.h"
#include "exec/data_run_log.h"
#include "exec/run_log_lines.h"
#include "model/filter_list.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/project_list.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/data_cmp.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <fmt/format.h>

#include <filesystem>

namespace orv::ui {

namespace {
QString CommandQS(const std::string& Text) { return QString::fromStdString(Text); }
constexpr int kCommandToastMs = 6000;
} // namespace

// ---- Commands ----

void TfDataCompare::Refresh() {
  // A refresh waits for a script that waits for the row choices to be written: it would take
  // the rows away under it.
  if (FClosing || FCancelCmd || !FEntry || FPending || FThreadRunning || FSyncWaiting || FTabs.ClosingApplication())
    return;
  if (QAction* refresh = Action("aDataRefresh"); refresh && !refresh->isEnabled())
    return;
  if (FEntry->DataScripting || FEntry->DataRunning) {
    Dlg().MsgOk(FRoot,
                "A script is currently executing and refresh may result in unexpected data loss. Either wait for the "
                "script to finish or close the active script tab",
                mtWarning, "Script Running");
    return;
  }
  SaveLayout();
  FEntry->ScriptDisplay = TScriptDisplay::sdAlways;
  FEntry->RunStyle = TRunStyle::rsRefreshData;
  TTabBarItem* bar = FTabs.FindActiveTabBarItem(FEntry, {TTabType::ttDataCompare});
  if (!bar)
    return;
  Pending(true);
  if (FClosing || FCancelCmd || FTabs.ClosingApplication())
    return;
  try {
    FTabs.RefreshProjectTab(bar);
  } catch (const std::exception& e) {
    // The tabs refuse or fail to start the refresh (a command action, from Qt): the user is
    // told why, and the tab waits as it is.
    Dlg().Toast(e.what(), kCommandToastMs);
  }
}

void TfDataCompare::Edit() {
  if (!FPending && FEntry)
    FTabs.EditProjectEditTab(FEntry);
}

void TfDataCompare::DoSync(TSyncOnComp OnComp) {
  // A script asked for while the last one waits for the row choices to be written is refused:
  // that one opens its script tab once they are.
  if (!FEntry || FPending || FSyncWaiting)
    return;
  const bool quiet = OnComp == TSyncOnComp::socRun || OnComp == TSyncOnComp::socSave || OnComp == TSyncOnComp::socPrint;
  FEntry->ScriptDisplay = quiet ? TScriptDisplay::sdNever : TScriptDisplay::sdAlways;
  FEntry->DataUpdated = false;
  // Differences the user has all unchecked give a script with nothing in it: that is no script.
  if (FCurrentTotalSelected == 0 || !Project() || RowsCheckedForScript(*Project()) == 0) {
    Dlg().Toast("Please select one or more objects to script", kCommandToastMs);
    WriteNothingToScriptLog();
    return;
  }
  FScriptingActive = true;
  SetInfoLayout();
  // The script reads the selections from the index files: it goes on once every queued change
  // is written, which the row grid says from the indexer's report. A tab gone by then is not
  // used; the history run's auto-run choice is the one of this request.
  const bool auto_run = FWhenSyncAutoRun;
  if (!FCD) {
    ContinueSync(OnComp, auto_run, {});
    return;
  }
  FSyncWaiting = true;
  std::weak_ptr<bool> alive = FAlive;
  FCD->WhenIndexerIdle([this, alive, OnComp, auto_run](std::vector<std::string> Failed) {
    if (auto live = alive.lock(); !live || !*live)
      return;
    FSyncWaiting = false;
    ContinueSync(OnComp, auto_run, Failed);
  });
}

void TfDataCompare::ContinueSync(TSyncOnComp OnComp, bool AutoRun, const std::vector<std::string>& Failed) {
  // A run started meanwhile (from the project manager, say) took the rows away: no script.
  if (FClosing || !FEntry || FPending) {
    FScriptingActive = false;
    return;
  }
  // A choice that never reached its index file would be scripted as it was before: the script
  // waits for a refresh, which reads the files again.
  if (FSelectionWriteFailure.empty() && !Failed.empty())
    FSelectionWriteFailure = ResultNameOfFile(Failed.front());
  if (!FSelectionWriteFailure.empty()) {
    FScriptingActive = false;
    SetInfoLayout();
    AddDiagnostic("data compare", "The row selection of " + FSelectionWriteFailure + " could not be saved");
    Dlg().Toast(fmt::format("The row selection of {} could not be saved. Refresh the comparison before making "
                            "the script.",
                            FSelectionWriteFailure),
                kCommandToastMs);
    return;
  }
  if (AutoRun)
    FEntry->AutoRunScript = true;
  TTabItem* tab = FTabs.FindActiveTab(FEntry, {TTabType::ttDataCompare});
  if (!tab) {
    FScriptingActive = false;
    SetInfoLayout();
    return;
  }
  std::weak_ptr<bool> alive = FAlive;
  try {
    FTabs.ScriptProjectTab(tab, [this, alive](bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete) {
      if (auto live = alive.lock(); live && *live)
        SyncTabClosed(IsSyncComplete, HasAutoRefresh, HasAutoDelete);
    }, false);
  } catch (const std::exception& e) {
    // The script tab cannot be opened (a command action, from Qt): the user is told why and
    // the results are no longer read-only.
    FScriptingActive = false;
    SetInfoLayout();
    Dlg().Toast(e.what(), kCommandToastMs);
    return;
  }
  Action("aDataScript")->setEnabled(false);
  if (OnComp == TSyncOnComp::socRun)
    FNoSync = true;
}

void TfDataCompare::ScriptFlow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                               TStatusResult, bool& DoCancel, int64_t, int64_t) {
  DoCancel = FCancelCmd;
  if (!FScriptingActive || FClosing || Msg.empty())
    return;
  FStatus->setText(CommandQS(Msg));
  FStatus->show();
}

void TfDataCompare::ScriptThreadDone(int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*, TStatusResult,
                                     bool& DoCancel) {
  DoCancel = FCancelCmd;
  if (!FScriptingActive || FClosing)
    return;
  FScriptingActive = false;
  FStatus->clear();
  FStatus->hide();
  FPM->setFixedHeight(70);
  SetInfoLayout();
}

void TfDataCompare::SyncTabClosed(bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete) {
  if (FClosing || !FEntry)
    return;
  FScriptingActive = false;
  SetInfoLayout();
  // A script tab closed unrun leaves Script usable: the user may make the script again without
  // a refresh (only an On Completion run that asked for none keeps it off).
  Action("aDataScript")->setEnabled(IsSyncComplete || !FNoSync);
  if (HasAutoDelete && !FEntry->ScriptFilename.empty()) {
    std::error_code gone;
    std::filesystem::remove(FEntry->ScriptFilename, gone);
    FEntry->ScriptFilename.clear();
  }
  if (!IsSyncComplete)
    return;
  SetScriptImage(kScriptImageDone);
  if (FEntry->SOC == TSyncOnComp::socRun) {
    FEntry->SOC = TSyncOnComp::socNone;
    return;
  }
  if (!FCancelCmd && !FPending && (HasAutoRefresh || FEntry->AsCmdDone))
    Refresh();
}

void TfDataCompare::LockForOmComp(bool DoRelease, bool ShowOnC) {
  static const char* const kLocked[] = {"aDataRefresh",  "aDataPrint",   "aPrintSummary", "aPrintDetails",
                                        "aDataEdit",     "aDisplayOptions", "aExport",    "aExportAll",
                                        "aExportInSrc",  "aExportInTgt", "aExportDiff",   "aExportBulk",
                                        "aExportNotEq",  "aSelectAll",   "aSelectNone"};
  for (const char* name : kLocked)
    if (QAction* action = Action(name))
      action->setEnabled(DoRelease);
  // On Completion can end while the tab takes its tools down (a close during the steps).
  if (QAction* script = Action("aDataScript"))
    script->setEnabled(DoRelease && !FNoSync);
  if (!FDoingOC)
    return;
  if (DoRelease) {
    FDoingOC->hide();
    FDispOnComp = false;
  } else if (ShowOnC) {
    FDoingOC->setText("Running On Completion Events");
    FDoingOC->show();
    FDispOnComp = true;
  }
  SetInfoLayout();
}

void TfDataCompare::SetScriptFrame(bool Frame) {
  QToolButton* script = Button("bScript");
  if (!script)
    return;
  // The frame stands in for the button's own border while it shows.
  script->setProperty("ShowFrame", Frame);
  script->setStyleSheet(Frame ? QStringLiteral("QToolButton#bScript { border: 2px solid #FF0000; }") : QString());
}

void TfDataCompare::SetScriptImage(int Image) {
  if (QAction* script = Action("aDataScript"))
    script->setProperty("ImageIndex", Image);
}

void TfDataCompare::PMSelected() {
  if (FPending || !FRoot)
    return;
  if (Tree())
    SetScriptFrame(ScriptButtonLookOnSelect(FEntry != nullptr, FEntry && FEntry->DataScripting,
                                            FEntry && FEntry->DataUpdated)
                       .Frame);
  if (Model()->rowCount() > 0)
    FSummary->MakeFirstFocusNode(false);
}

void TfDataCompare::WriteRunLog() {
  TDataCompareProject* project = Project();
  if (!FEntry || FPending || !project)
    return;
  TOnCompletion* completion = project->OnCompletion();
  if (!FEntry->DoDefaultLog && !(completion && completion->Active && completion->ActiveLog))
    return;
  if (completion)
    completion->LastDErrorCount = FCurrentTotalSelected;
  BuildDataCompareLog(*project, project->GetCompareTotals());
}

void TfDataCompare::WriteNothingToScriptLog() {
  TDataCompareProject* project = Project();
  if (!FEntry || FPending || !project)
    return;
  TOnCompletion* completion = project->OnCompletion();
  if (!FEntry->DoDefaultLog && !(completion && completion->Active && completion->ActiveLog))
    return;
  TNothingToScriptCounts counts;
  counts.Source = FEntry->Source();
  counts.Target = FEntry->Target();
  counts.Tables = FNumInSrc + FNumDiff + FNumInTgt + FNumSame;
  counts.Differences = FCurrentTotalSelected;
  WriteRunLogLines(*project, NothingToScriptLogLines(*project, counts), false);
}

// ---- The summary's toolbar: filter buttons, colours, focus ----

void TfDataCompare::SwitchFocus() {
  QWidget* rows = FCD && FCD->Tree() && FCD->Widget()->isVisible() ? FCD->Tree() : nullptr;
  QTreeView* summary = Tree();
  if (summary && summary->hasFocus() && rows && rows->focusPolicy() != Qt::NoFocus)
    rows->setFocus();
  else if (summary && summary->isVisible())
    summary->setFocus();
}

void TfDataCompare::SetAllColors() {
  // The sides' colours as the program gives them (blue in the high byte).
  const QColor source = ToQColor(TColorList::AsColor(TColor(0x006600), TColor(0x96D696)));
  const QColor target = ToQColor(TColorList::AsColor(TColor(0xCC6600), TColor(0xFFBE89)));
  if (FSourceLabel)
    FSourceLabel->setStyleSheet(QString("color: %1;").arg(source.name()));
  if (FTargetLabel)
    FTargetLabel->setStyleSheet(QString("color: %1;").arg(target.name()));
  // The summary grid in the layout's "Grid" colours; the bulk dialog's grid follows the look.
  if (QTreeView* summary = Tree()) {
    if (const TColorList* colours = ColorList())
      colours->GridColor("Grid", summary);
    summary->viewport()->update();
  }
  if (FBulkData)
    FBulkData->SetAllColors();
}

void TfDataCompare::SyncFilterButtons() {
  static const std::pair<const char*, int> kFilters[] = {
      {"aInSourceFilter", 1}, {"aInTargetFilter", 2}, {"aDiffFilter", 3}, {"aEqualFilter", 4}};
  TFilterItem* item = FCompareFilter && FCompareFilter->Count() > 0 ? FCompareFilter->GetItem(0) : nullptr;
  if (item)
    FCompareFilter->Persist = true;
  for (const auto& [name, filter] : kFilters) {
    QAction* action = Action(name);
    const QSignalBlocker quiet(action);
    action->setChecked(item && item->GetResultFilters(filter));
  }
  SetScriptFrame(false);
  FActions.SetButtonHint("bScript", "Generate data deployment script for the target database.");
}

void TfDataCompare::ToggleResultFilter(int Filter) {
  if (!FCompareFilter)
    return;
  if (FCompareFilter->Count() == 0) {
    FCompareFilter->Add();
    FCompareFilter->Persist = true;
  }
  static const char* const kActions[] = {"", "aInSourceFilter", "aInTargetFilter", "aDiffFilter", "aEqualFilter"};
  if (Filter < 1 || Filter > 4)
    return;
  FCompareFilter->GetItem(0)->SetResultFilters(Filter, Action(kActions[Filter])->isChecked());
  FSummary->ApplyFilter();
}

} // namespace orv::ui
