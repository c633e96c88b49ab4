#pragma once
// TfDataCompare: the tab in which one data comparison runs and its tables are reviewed. The tab
// manager makes it, starts the run and hands it the progress and the end; the tab then shows a
// summary row per compared table (counts of each outcome and what is chosen for the script),
// filters and finds them, exports their rows, writes the run log and starts the data script.

#include "app/tab_model.h"
#include "exec/on_completion_controller.h"
#include "project/project_list.h"
#include "project/project_types.h"
#include "ui/base/form_actions.h"
#include "ui/base/hosted_form.h"
#include "ui/data/data_compare_summary.h"
#include "ui/widgets/cmp_notice.h"

#include <QtCore/QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The summary's header declares the grid's widgets and the run's types this tab shares with it.
class QAction;
class QEvent;
class QLabel;
class QSplitter;
class QToolButton;

namespace orv {
class TPreferences;
} // namespace orv

namespace orv::ui {

class TLTabBar;
class TLTabBarItem;

class TfAlerts;
class TfBulkDataExport;
class TfDCItem;
class TfDataCmp;
class TfDimmer;
class TSummaryModel;

class TfDataCompare : public TTabForm,
                      public TOncCompareForm,
                      public THostedForm,
                      private TDataCompareSummaryHost {
public:
  TfDataCompare(TTabManager& Tabs, TTabItem& Tab, QWidget* Host);
  ~TfDataCompare() override;

  // ---- What the tab manager calls ----
  void FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) override;
  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  void ScriptFlow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
                  int64_t TotalCount) override;
  void ScriptThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                        const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override;
  void SetCancelCmd(bool Value) override;
  void Show() override;
  void Hide() override;
  bool IsDestroying() const override { return FDestroying; }
  bool CloseQuery() override;
  /// Its own command, or, once closed while its data script ran, that script's command.
  bool ThreadRunning() const override;
  void Close() override;
  void FocusFirst() override { PMSelected(); }
  std::vector<std::string> Menus() const override { return {"&File", "&Edit", "&Search", "Filter"}; }
  QList<QMenu*> MainMenus() const override { return FMainMenus; }
  QWidget* RootWidget() const override { return Widget(); }

  // ---- What the On Completion steps call ----
  TProjectType Kind() const override { return TProjectType::ptDataCompare; }
  int64_t CurrentTotalSelected() const override { return FCurrentTotalSelected; }
  bool ScriptExecute() override;
  void ShowOnCStatus(const std::string& Text, bool End) override;
  void ScriptExecuted() override;
  bool ProcessBulkDataOnC(TCompleteItem& Step, std::string& Error) override;

  // ---- The tab's own operations ----
  void Pending(bool AsRefresh);
  void Load();
  void PMSelected();
  void LockForOmComp(bool DoRelease, bool ShowOnC);
  void Refresh();
  void Edit();
  void DoSync(TSyncOnComp OnComp);
  /// The script waits for the row grid's selection changes to be written.
  bool SyncWaiting() const { return FSyncWaiting; }
  /// The script tab of the entry closed.
  void SyncTabClosed(bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete);
  void RefreshTotals();
  /// The counter buttons' captions ("  n") and hints ("Rows: n"); -1 everywhere only shows them.
  void SetStatus(int64_t NumNotDiff, int64_t NumDiff, int64_t NumNIS, int64_t NumNIT, int64_t TotalDiff,
                 int64_t Total, int64_t TotalNIS, int64_t TotalNIT);
  void SetInfoLayout();
  /// The summary grid: its filter, find, choices, sort and columns.
  TDataCompareSummary& Summary() const { return *FSummary; }
  /// Toggles one of the four result filters: 1 in source, 2 in target, 3 different, 4 equal.
  void ToggleResultFilter(int Filter);
  void SyncFilterButtons();
  /// F7: the focus goes from the summary to the row grid and back.
  void SwitchFocus();
  /// The info strip's label colours and the grid's, for the current look.
  void SetAllColors();
  /// The summary's columns (see TDataCompareSummary::ApplyColumns) and the grid's height, from
  /// the compare layout.
  void SetLayout();
  /// Writes the columns, the heights and the record tabs' order into the compare layout.
  void SaveLayout();
  /// Groups the summary by style code (0 none, 1 by object, 2 by difference; any other code
  /// leaves it); a new style fills the grid again. The tables' choices are kept.
  void ChangeGroupStyle(int NewStyle);
  /// Fills the grid again in the layout's current style.
  void ChangeLayout(int Mode);
  /// The tab was resized: a shown bulk dialog takes its place again, the summary its widths.
  void FormResize();
  /// Shares the splitter half and half once it has a height to share, if that is still owed.
  void ShareSplitWhenSized();
  /// The focused summary row changed: its rows are shown when the focus timer ends.
  void StartFocusTimer();
  void FocusTimerTimer();
  /// Makes the focus timer (15 ms, once); the Qt timer when empty. Tests put their own.
  TNoticeTimerFactory FocusTimerFactory;
  /// The focus timer, nil before the first focus change.
  TNoticeTimer* FocusTimer() const { return FFocusTimer.get(); }
  /// The compare layout in use, nil before the first load.
  TCompareLayout* CompareLayout() const { return FLayout; }
  /// Shows the rows of summary row Row in the row grid.
  void DisplayCompare(int Row);
  /// The row grid, nil until a table is shown.
  TfDataCmp* RowGrid() const { return FCD.get(); }
  /// Export of one kind of the focused table (0 all, 1 in source, 2 in target, 3 different,
  /// 5 all not equal); the bulk kind (4) opens the bulk export dialog.
  void ExportCommand(int Kind);
  /// The files the bulk dialog's plan hands out (Mode 0), then "Bulk Data Export complete", or
  /// "Export failed with" the first table's failure; a cancelled tab writes none, untold. The
  /// files are written on the main thread: what comes meanwhile is handled after them.
  void ProcessBulkData(int Mode);
  /// The bulk export dialog, nil before its first use.
  TfBulkDataExport* BulkDialog() const { return FBulkData.get(); }
  /// The bulk dialog's folder dialog (tests put their own).
  std::function<std::string(const std::string& Start)> AskBulkFolder;
  void PrintDataCompare(bool Details);
  /// Deletes the detail pages of the reports printed from this tab (message 11112, sent when
  /// the report tab deleted its page).
  void ClearPrintData();
  /// The detail pages the tab's reports wrote and it has not deleted yet.
  const std::shared_ptr<TReportDetailPages>& ReportPages() const { return FReportPages; }
  /// Drops the display-options panel under its button; closing it writes the choices back.
  void ShowDisplayOptions();
  void DisplayOptionsClosed();
  /// Shows or hides the alerts panel (the target schema's alerts and the conversion errors).
  void ShowAlerts();
  TfDCItem* ItemPanel() const { return FDCItems.get(); }
  TfAlerts* AlertsPanel() const;
  void WriteRunLog();
  void WriteNothingToScriptLog();
  /// Handles the tab's posted messages; true when it was one of them.
  bool HandleMessage(QEvent* Event);

  // ---- For the views and the tests ----
  QWidget* Widget() const;
  QTreeView* Tree() const { return FSummary->Tree(); }
  TSummaryModel* Model() const { return FSummary->Model(); }
  QAction* Action(const std::string& Name) const;
  QToolButton* Button(const std::string& Name) const;
  /// The record tabs ("All Records", "Different", "In Source", "In Target").
  TLTabBar* RecordTabs() const { return FRecordTabs; }
  /// The page the selected record tab shows: its creation index (0 with none selected).
  int RecordPage() const;
  QLineEdit* FindBox() const { return FFind; }
  TProjectListItem* Entry() const { return FEntry; }
  TDataCompareProject* Project() const;
  TDC_Result* CurrentResult(int Row) const { return FSummary->CurrentResult(Row); }
  int FocusedRow() const { return FSummary->FocusedRow(); }
  bool IsPending() const { return FPending; }
  bool ScriptingActive() const { return FScriptingActive; }
  bool DispOnComp() const { return FDispOnComp; }
  std::string WaitText() const;
  std::string Caption() const { return FCaption; }
  std::string FilterText() const;
  std::string OnCText() const;
  std::string StatusText() const;
  /// The folder dialog of the exports: the starting folder; empty cancels. Tests put their own.
  std::function<std::string(const std::string& Start)> AskFolder;
  /// Export options of the Export menu.
  bool SaveAsHtml = false;
  bool SideBySide = false;
  bool OnlyChecked = false;

private:
  void BuildWidgets(QWidget* Host);
  void BuildMainMenus();
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                     std::function<void()> Handler);
  QToolButton* AddButton(const char* Name, QAction* Action);
  void SetActionsEnabled(bool Value);
  void FailurePath(const std::string& Text, TStatusResult Status);
  /// DoSync once the row choices are written: the script tab opens, or a failed write refuses it.
  void ContinueSync(TSyncOnComp OnComp, bool AutoRun, const std::vector<std::string>& Failed);
  /// A cancelled run's results: their files are deleted and the list freed.
  void DropDeliveredResults(const TBaseProject* AProject);
  /// The owner and name of the table whose result file is File; File itself when none is.
  std::string ResultNameOfFile(const std::string& File) const;
  /// The item panel's layout state and conversion alerts, and the Alerts button.
  void LoadItemPanel(TDataCompareProject& AProject, const TBaseList& Results);
  void UpdateCaption();
  /// Shows or removes the Script button's red frame.
  void SetScriptFrame(bool Frame);
  /// The Script action's picture (its ImageIndex).
  void SetScriptImage(int Image);
  /// A shown bulk export dialog takes its size and place in the results panel.
  void PlaceBulkDialog();
  /// The summary filled again from the same results: the row grid waits for the focus.
  void RefillSummary(bool Filter);

  // TDataCompareSummaryHost
  bool SummaryIdle() const override { return !FEntry || FPending; }
  bool SummaryReadOnly() const override { return FScriptingActive; }
  TDataCompareProject* SummaryProject() const override { return Project(); }
  TFilterList* ResultFilter() const override { return FCompareFilter; }
  TCompareLayout* SummaryLayout() const override { return FLayout; }
  void ChoiceChanged(const TDC_Result* Result, int Kind, bool Chosen) override;
  void ChoicesCounted() override { RefreshTotals(); }
  void SummaryFiltered() override;
  void SummaryColumnsChanged() override { SaveLayout(); }
  void SummaryResized() override { FormResize(); }
  void SummaryFocusChanged() override;

  TTabManager& FTabs;
  TTabItem& FTab;
  QPointer<QWidget> FRoot;
  QWidget* FPM = nullptr;
  QWidget* FInfo = nullptr;
  QLabel* FProjectLabel = nullptr;
  QLabel* FSourceLabel = nullptr;
  QLabel* FTargetLabel = nullptr;
  QLabel* FFilterLabel = nullptr;
  QLabel* FDoingOC = nullptr;
  QLabel* FStatus = nullptr;
  QWidget* FDetails = nullptr;
  std::unique_ptr<TfDataCmp> FCD;
  std::unique_ptr<TfBulkDataExport> FBulkData;
  std::unique_ptr<TfDCItem> FDCItems;
  QPointer<TfAlerts> FAlerts;
  QLineEdit* FFind = nullptr;
  std::unique_ptr<TDataCompareSummary> FSummary;
  TLTabBar* FRecordTabs = nullptr;
  /// The record tabs by creation index (the page each shows), wherever they were moved to.
  std::vector<TLTabBarItem*> FRecordItems;
  TFormActions FActions;
  QList<QMenu*> FMainMenus;
  /// The export commands, dropped from the Export button and a submenu of File.
  QMenu* FExportMenu = nullptr;
  TfDimmer* FDimmer = nullptr;

  TProjectListItem* FEntry = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TCompareLayout* FLayout = nullptr;
  std::unique_ptr<TCompareLayout> FOwnLayout;
  TFilterList* FCompareFilter = nullptr;
  std::string FCaption = "DC";
  std::string FBulkFolder;
  std::string FLastExportName;
  /// The table of which a row selection could not be written; the script waits for a refresh.
  std::string FSelectionWriteFailure;
  bool FPending = false;
  bool FLoaded = false;
  bool FClosing = false;
  bool FDestroying = false;
  bool FScriptingActive = false;
  /// DoSync waits for the row grid's writes; a second script and a refresh are refused.
  bool FSyncWaiting = false;
  bool FNoSync = false;
  bool FDispOnComp = false;
  bool FWhenSyncAutoRun = false;
  /// The script tab whose command was cancelled as this tab closed; 0 for none.
  int FClosingScriptTab = 0;
  bool FChangingFocus = false;
  std::unique_ptr<TNoticeTimer> FFocusTimer;
  QSplitter* FSplitter = nullptr;
  /// The splitter has its share: the stored heights, or half and half on the first load.
  bool FSplitShared = false;
  /// The even split waits for the splitter's first real height.
  bool FSplitOwed = false;
  int FTotal = 0;
  int64_t FTotInSrc = 0;
  int64_t FTotDiff = 0;
  int64_t FTotInTgt = 0;
  int64_t FNumInSrc = 0;
  int64_t FNumDiff = 0;
  int64_t FNumInTgt = 0;
  int64_t FNumSame = 0;
  int64_t FCurrentTotalSelected = 0;
  std::shared_ptr<TReportDetailPages> FReportPages = std::make_shared<TReportDetailPages>();
  /// Cleared when the form goes: callbacks that outlive it (the script tab's close) do nothing.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

/// Message 11112 to the entry's data comparison tab, when it has one: its report's detail pages
/// are deleted (the report tab's Auto Delete).
void DropReportDataOfEntry(TTabManager& Tabs, TProjectListItem* Item);

} // namespace orv::ui
