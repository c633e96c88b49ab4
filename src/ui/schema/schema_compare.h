#pragma once
// TfSchemaCompare: the tab in which one schema comparison runs and its differences are
// reviewed. The tab manager makes it, starts the run and hands it the progress and the end of
// the run; the tab then shows the results tree over the comparison's rows, the count label and
// the tools, refreshes the comparison, writes the run log and answers the On Completion steps.
// Its reports (the print panel, the Print menu, the report writer) are TSchemaComparePrint's,
// the definition texts of its results TCompareDefinitions'.

#include "app/tab_model.h"
#include "exec/on_completion_controller.h"
#include "project/project_list.h"
#include "ui/base/form_actions.h"
#include "ui/base/hosted_form.h"
#include "ui/schema/compare_definitions.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/schema_compare_print.h"
#include "ui/schema/switch_session.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QEvent;
class QKeyEvent;
class QKeySequence;
class QBoxLayout;
class QLabel;
class QModelIndex;
class QPoint;
class QMenu;
class QSplitter;
class QToolButton;
class QWidget;

namespace orv {
class TBaseConnection;
class TBasePrint;
class TCompareReportRows;
class TCompareLayout;
class TFilterList;
class TPreferences;
class TSchema;
class TSchemaCompareProject;
class TScriptManager;
} // namespace orv

namespace orv::ui {

class TCompareFilterBar;
class TCompareDisplayOptions;
class TDropDownPanel;
class TfAlerts;
class TfCompareDisplay;
class TfDimmer;
class TResultsDelegate;
class TResultsModel;
class TResultsTree;
class TSchemaCompareView;

/// The information panel's text of one side (a snapshot with its creation date, Oracle with its
/// schemas) and, for a server, its version as Hint. Throws without a connection.
std::string SideInfoText(const TBaseConnection* Connection, const TSchema* Schema, std::string& Hint);

class TfSchemaCompare : public TTabForm,
                        public TOncCompareForm,
                        public THostedForm,
                        private TSchemaComparePrintHost {
  friend class TCompareFilterBar;

public:
  TfSchemaCompare(TTabManager& Tabs, TTabItem& Tab, QWidget* Host);
  ~TfSchemaCompare() override;

  // ---- What the tab manager calls ----
  void FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) override;
  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override;
  void SetCancelCmd(bool Value) override;
  void Show() override;
  void Hide() override;
  bool IsDestroying() const override { return FDestroying; }
  bool CloseQuery() override;
  void Close() override;
  /// The tab was selected, or a run completed (message 11037).
  void FocusFirst() override { PMSelected(); }
  std::vector<std::string> Menus() const override { return {"&File", "&Edit", "&Search", "Print"}; }
  /// The tab's menus, merged into the window's while the tab is shown.
  QList<QMenu*> MainMenus() const override { return FMainMenus; }
  QWidget* RootWidget() const override { return Widget(); }
  /// The tab's menu of that title ("&File", "&Edit", "&Search", "Print"); nil for another.
  QMenu* MainMenu(const std::string& Title) const;

  // ---- What the On Completion steps call ----
  TProjectType Kind() const override { return TProjectType::ptSchemaCompare; }
  int64_t CurrentTotalSelected() const override { return FCurrentTotalSelected; }
  bool ScriptExecute() override;
  /// Posted to the tab as message 11111, which owns the text.
  void ShowOnCStatus(const std::string& Text, bool End) override;
  /// Posted to the tab as message 11089.
  void ScriptExecuted() override;
  /// A copy of the results rows for an On Completion report, kept until the next call; the
  /// tab closes only after its steps have ended.
  const TReportTree* ResultTree() const override;

  // ---- The tab's own operations ----
  void Pending(bool AsRefresh);
  void Load();
  void PMSelected();
  void LockForOmComp(bool DoRelease);
  void Refresh();
  void Edit();
  /// F7: from the tree to the display's source text (its target text when the source has
  /// none), and from either text back to the tree.
  void SwitchWindows();
  /// The checked rows go to the script tab (F9).
  void Script();
  void DoSync(TSyncOnComp OnComp);
  void GenSync();
  void SingleScript();
  /// The script tab of the entry closed.
  void SyncTabClosed(bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete);
  void SetIgnoreDepend(bool Value);
  void SetAllowDrops(bool Value);
  /// Saves one side as a snapshot file; the name comes from AskSaveFile.
  void SaveSideSnapshot(bool AsSource);
  /// Reverses the direction of the comparison.
  void ChangeDirection();
  /// The entry's switch state on the tab: the reversed direction's session, the single
  /// script command and the information panel.
  void ApplySwitchState();
  void EnableSingleScript(bool Value);
  bool SingleScriptAllowed() const;
  void SetSwitchDisplay();
  /// The On Completion note in a red that reads on the current look's background.
  void SetDoingOCColour();
  /// Whether a command of this tab's project runs (refresh, switch, snapshot).
  bool CommandRunning() const { return FPending || FThreadRunning || FSnapshotRunning || FSwitchRequestPending; }
  void RebuildResults();
  void ChangeGroupStyle(int NewStyle);
  void RevertLayoutToDefault();
  void CheckSelectedRows(int Action, int Group = -1);
  /// Checks or unchecks the row of Index by the check rule, as a click on its check cell does.
  void ToggleRowCheck(const QModelIndex& Index);
  /// A click on the check column's header at X (tree coordinates of the header).
  void HeaderCheckClick(int X, bool Ctrl);
  void CheckAll();
  void UncheckAll();
  void DisplayTotalChecked();
  /// The count buttons and the direction hint.
  void SetStatus();
  void ExpandContract(int Style);
  void ToggleExpandAll();
  void ToggleCurrentGroup();
  void FocusNextGroup();
  void FocusPreviousGroup();
  void MakeFirstFocusNode(bool Force);
  void SetNewFocusNode(const TResult* Row);
  void SetNewFocusGroup(int Group);
  void CopyGroupItemsToClip();
  void ClearResultsView(bool ClearLists, bool FreeScriptManagers);
  void ShowNoResults();
  void GoSort(int HitCol, bool Desc, bool FromClick);
  void SetEvenColumns(bool WithoutOwners);
  void SetToolStates();
  void GenerateLog(bool AsNoScript);
  /// The definition text of one side of a result, from that side's display script manager.
  std::string ObjectDefinition(const TCompareResult* Result, bool FromTarget);
  /// The singular display name of a row's object type.
  std::string RowObjectTypeName(const TResult* Row, bool FromTarget) const;
  /// Saves the comparison's log lines to FileName through a temporary file; a failure is
  /// toasted naming the file. False on failure.
  bool SaveLogTo(const std::string& FileName);
  /// The report of one button of the print panel: the request, with a copy of the rows, goes
  /// to the tab manager's print tab.
  void PrintReport(TTabPrintAction AReportType) { FReports->Print(AReportType); }

  // ---- For the views and the tests ----
  QWidget* Widget() const;
  TResultsTree* Tree() const { return FTree; }
  TResultsModel* Model() const { return FModel.get(); }
  /// The find box, the count buttons' filter and the filter drop panel.
  TCompareFilterBar* FilterBar() const { return FFilterBar; }
  /// The side-by-side display, nil until the first load.
  TfCompareDisplay* Display() const { return FCD; }
  TCompareRows& Rows() { return FRows; }
  QAction* Action(const std::string& Name) const;
  QToolButton* Button(const std::string& Name) const;
  TProjectListItem* Entry() const { return FEntry; }
  TSchemaCompareProject* Project() const;
  TCompareLayout* Layout() const { return FLayout; }
  bool IsPending() const { return FPending; }
  bool IsClosing() const { return FClosing; }
  /// The text of the dimmer while the tab waits; empty when no dimmer is up.
  std::string WaitText() const;
  std::string Caption() const { return FCaption; }
  std::string SelectedText() const;
  std::string OnCText() const;
  bool NoSync() const { return FNoSync; }
  bool DispOnComp() const { return FDispOnComp; }
  int Total() const { return FRows.Total; }
  /// How often the focused row's result was shown (the display of the focused row).
  int ShownResults() const { return FShownResults; }
  const TResult* ShownRow() const { return FShownRow; }
  /// The focused row's display waits for this timer; tests fire it themselves.
  QTimer& FocusTimer() { return FFocusTimer; }
  /// Told when the focused result is shown, with its two definition texts.
  std::function<void(const TResult&, const std::string&, const std::string&)> OnShowResult;
  /// The save dialog (log, snapshots): the proposed name, filter and extension; empty cancels.
  /// Tests put their own in its place.
  std::function<std::string(const std::string& Proposed, const std::string& Filter, const std::string& DefaultExt)>
      AskSaveFile;
  std::string WarnSwitchText() const;
  /// Told of each print request as it goes to the tab manager (tests).
  std::function<void(const TPrintData&)> OnPrintRequest;
  /// The print panel (dpPrint), its menu, and the report writer of the source's dialect (nil
  /// for PostgreSQL and before the first load).
  QWidget* PrintPanel() const { return FReports->Panel(); }
  QMenu* PrintMenu() const { return FReports->Menu(); }
  TBasePrint* ReportWriter() const { return FReports->Writer(); }
  /// Drops the display options panel under its button, or hides it when it is down (Ctrl+D).
  void ToggleDisplayOptions();
  bool DisplayOptionsDropped() const;
  TCompareDisplayOptions* DisplayOptions() const { return FDisplayOptions; }
  /// The alerts panel of the load and the comparison; nil until a load had alerts.
  TfAlerts* Alerts() const { return FAlerts; }
  /// Shows the filter note for the results a filter run hid; the note hides when it has
  /// nothing to say.
  void SetFilterNote(int TotalFiltered);
  /// The note shown while a load restores the unselected rows and applies the filters.
  void ShowPreparingFilters();
  std::string FilterNote() const;
  /// The texts and hints of the information panel.
  QLabel* SourceLabel() const { return FSourceLabel; }
  QLabel* TargetLabel() const { return FTargetLabel; }
  QLabel* ProjectLabel() const { return FProjectLabel; }
  bool WarnSwitchVisible() const;
  void SaveLog();
  /// Drops the alerts panel under its button, or takes it away when it is down.
  void ToggleAlerts();
  bool AlertsDropped() const;
  /// Handles the tab's posted messages (11089, 11111).
  bool HandleMessage(QEvent* Event);
  void Resized();

private:
  void BuildWidgets(QWidget* Host);
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                     std::function<void()> Handler);
  QToolButton* AddButton(const char* Name, QAction* Action);
  void SetActionsEnabled(bool Value);
  void FailurePath(TCUAction Action, const std::string& Text, TStatusResult Status);
  void LayoutTree();
  void ApplyRowVisibility();
  void StartFocusTimer();
  void FocusTimerTick();
  void ShowResult(const TResult* Row);
  void MakeDisplay(bool Reload = false);
  void InitialiseDisplay();
  void DisplayCompare(const std::string& DefSource, const std::string& DefTarget, const TCompareResult* CR);
  void FocusChanged();
  bool TreeKey(QKeyEvent* Event);
  void CellPress(const QModelIndex& Index, QPoint At, Qt::KeyboardModifiers Modifiers);
  void HeaderClick(int Column, int X, Qt::KeyboardModifiers Modifiers);
  void HeaderRightPress(int Column);
  void SaveLayout();
  TResult* FocusedRow() const;
  int FocusedGroup() const;
  bool ScriptRunning() const;
  static constexpr int kScriptStopWaitSeconds = 120;
  static constexpr int kScriptStopPollMs = 100;
  void AwaitScriptStop();
  bool ScriptStopWaitOver() const;
  void ScriptStopTick();
  /// Enables the project's commands when none runs, and only then.
  void UpdateCommandActions();
  std::string AskFile(const std::string& Proposed, const std::string& Filter, const std::string& DefaultExt);
  void UpdateCaption();
  void BuildPanelTools();
  void BuildMainMenus();
  /// The find and filter tools over the count buttons at the tool bar's right, so that the
  /// bar fits the window's minimum width.
  void ArrangeToolBar();
  void LoadAlerts();
  /// Shows or hides a tool button and its command together: the command's menu item
  /// follows the command, so it is offered exactly while its button is.
  void ShowToolCommand(const char* ButtonName, bool Shown);
  void SetSideIcons();
  /// The information panel's height and its warning icon, by the direction and the lock.
  void SetInfoLayoutSizes();
  void SetCountHints(bool Switched);
  /// The colour layout's grid colours on the tree, its background on the panels around it.
  void SetGridColours();

  // TSchemaComparePrintHost
  TSchemaCompareProject* PrintProject() const override { return Project(); }
  bool PrintPending() const override { return FPending; }
  bool PrintBlocked() const override { return FPending || !FEntry || !Project() || CommandRunning(); }
  const TCompareRows& PrintRows() const override { return FRows; }
  const TResult* PrintFocusedRow() const override { return FocusedRow(); }
  bool SendPrintRequest(const TPrintData& Request) override;

  TTabManager& FTabs;
  TTabItem& FTab;
  QPointer<TSchemaCompareView> FRoot;
  TProjectListItem* FEntry = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TCompareLayout* FLayout = nullptr;
  TFilterList* FCompareFilter = nullptr;
  std::unique_ptr<TCompareLayout> FOwnLayout;
  /// The display script managers of the two sides and the definition texts they make.
  TCompareDefinitions FDefinitions;
  TCompareRows FRows;
  std::unique_ptr<TResultsModel> FModel;
  TResultsTree* FTree = nullptr;
  TResultsDelegate* FDelegate = nullptr;
  QWidget* FPM = nullptr;
  QWidget* FInfo = nullptr;
  QWidget* FDetails = nullptr;
  QLabel* FResultsCaption = nullptr;
  QLabel* FSelected = nullptr;
  QLabel* FDoingOC = nullptr;
  QLabel* FDetailsCaption = nullptr;
  TfCompareDisplay* FCD = nullptr;
  /// Owned by the tab's widget.
  TCompareFilterBar* FFilterBar = nullptr;
  QPointer<TfDimmer> FDimmer;
  TFormActions FActions;
  QTimer FFocusTimer;
  /// A close the user agreed to while a script ran: it goes on once the script has stopped, or
  /// after kScriptStopWaitSeconds; the timer looks now and then, and nothing waits in between.
  QTimer FScriptStopTimer;
  bool FScriptStopAwaited = false;
  std::chrono::steady_clock::time_point FScriptStopDeadline;
  std::string FCaption;
  bool FPending = false;
  bool FClosing = false;
  bool FDestroying = false;
  bool FWaitingRefresh = false;
  bool FNoSync = false;
  bool FIsOnCompletion = false;
  bool FDispOnComp = false;
  bool FSaveLayoutOff = true;
  bool FChangingFocus = false;
  bool FReFocus = false;
  bool FSwitchRequestPending = false;
  bool FSwitchRequestPriorState = false;
  bool FLoaded = false;
  /// The entry came with its direction kept switched from an earlier tab: switched again once
  /// the first comparison has loaded.
  bool FResumeSwitch = false;
  bool FSnapshotRunning = false;
  /// What the reversed direction turned off on the entry, to give back.
  TSwitchSession FSwitchSession;
  QLabel* FSourceLabel = nullptr;
  QLabel* FTargetLabel = nullptr;
  QLabel* FProjectLabel = nullptr;
  QLabel* FWarnSwitch = nullptr;
  /// Shared with the commands the tab starts itself: their ends find the tab gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  int FCurrentTotalSelected = 0;
  int FActiveSortCol = 0;
  bool FActiveSortDir = false;
  int FSessionColZeroSize = 40;
  int FLastKnownWidth = 0;
  int FLastTreeWidth = -1;
  /// Set while the tab itself sizes or moves the columns.
  bool FApplyingColumns = false;
  QSplitter* FSplit = nullptr;
  int FShownResults = 0;
  const TResult* FShownRow = nullptr;
  /// The print panel, the Print menu and the report writer.
  std::unique_ptr<TSchemaComparePrint> FReports;
  mutable std::shared_ptr<TCompareReportRows> FOnCRows;
  TCompareDisplayOptions* FDisplayOptions = nullptr;
  TDropDownPanel* FDisplayDrop = nullptr;
  TfAlerts* FAlerts = nullptr;
  TDropDownPanel* FAlertsDrop = nullptr;
  QLabel* FSourceIcon = nullptr;
  QLabel* FTargetIcon = nullptr;
  QLabel* FFilterNote = nullptr;
  /// Depend and Allow Drop: side by side, or one over the other on a compact tool bar.
  QBoxLayout* FDependTools = nullptr;
  QLabel* FWarnIcon = nullptr;
  QList<QMenu*> FMainMenus;
};

} // namespace orv::ui
