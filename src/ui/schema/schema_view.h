#pragma once
// TfSchemaView: the tab that shows one project's source schema for browsing: the object tree
// on the left, the details panel (or a group's list) on the right. The tab manager makes it
// and runs the project for the source side; the tab waits, loads, refreshes, saves a snapshot
// (tracked: nothing reloads the schema while it is written), holds the On Completion lock
// (messages 11111 and 11089) and writes the log header.
// Its search is TSchemaViewSearch's, its custom tabs TSchemaViewCustomTabs's.

#include "app/tab_model.h"
#include "ui/base/form_actions.h"
#include "ui/base/hosted_form.h"
#include "exec/on_completion_controller.h"
#include "ui/schema/schema_view_custom_tabs.h"
#include "ui/schema/schema_view_search.h"

#include <QtCore/QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;
class QWidget;

namespace orv {
class TBaseObject;
class TBaseSchema;
class TFilterList;
class TFilterManager;
class TPreferences;
class TScriptManager;
class TViewLayout;
class TCustomTabMgr;
class TCustomTabsRunner;
} // namespace orv

namespace orv::ui {

class TfAlerts;
class TfDimmer;
class TfSchemaDetails;
class TfSchemaTree;
class TfSchemaViewPanels;
class TGroupInfoView;
class TKivoPanelButton;
class TLTabBar;
class TLTabBarItem;
class TSchemaViewWidget;
class TTabsMgmtPanel;

class TfSchemaView : public TTabForm,
                     public TOncCompareForm,
                     public THostedForm,
                     private TSchemaViewSearchHost,
                     private TSchemaViewCustomTabsHost {
public:
  TfSchemaView(TTabManager& Tabs, TTabItem& Tab, QWidget* Host);
  ~TfSchemaView() override;

  // ---- What the tab manager calls ----
  void FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) override;
  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override;
  void Show() override;
  void Hide() override;
  bool IsDestroying() const override { return FDestroying; }
  bool CloseQuery() override;
  void Close() override;
  void FocusFirst() override { PMSelected(); }

  // ---- What the On Completion steps call ----
  TProjectType Kind() const override { return TProjectType::ptSchemaView; }
  int64_t CurrentTotalSelected() const override { return 0; }
  bool ScriptExecute() override { return false; }
  /// Posted to the tab as message 11111, which owns the text.
  void ShowOnCStatus(const std::string& Text, bool End) override;
  /// Posted to the tab as message 11089.
  void ScriptExecuted() override;

  // ---- The tab's own operations ----
  void Pending(bool AsRefresh);
  void EndRun();
  void Load();
  void UpdateCaption();
  void LockForOmComp(bool DoRelease);
  void GenerateLog();
  void SaveLayout();
  void PMSelected();
  void Refresh();
  void EditProject();
  /// Saves the source schema as a snapshot; the name comes from AskSaveFile.
  void Snapshot();
  bool IsTreeReady(bool CheckPending) const;
  /// The tree's selection: an object (or a column's table) goes to the details panel, a group
  /// or owner to the group list. CtrlOnly keeps the current details.
  void NodeSelected(const std::string& ItemName, TBaseObject* ItemObject, int Node, bool CtrlOnly);
  void ShowGroupLevel(const std::string& ItemName);
  void BuildObjectDisplay(const std::string& ObjectName, const std::string& ItemFilter);
  std::string CalcDropNodeText(int Node) const;
  /// The search box, its switches and the filter runs.
  TSchemaViewSearch& Search() const { return *FSearch; }
  bool FormKeyDown(QKeyEvent* Event);
  void AddBack(const std::string& Text);
  std::string GetBack();
  /// Handles the tab's posted messages (11037, 11089, 11111, 35073).
  bool HandleMessage(QEvent* Event);

  // ---- For the views and the tests ----
  QWidget* Widget() const;
  QAction* Action(const std::string& Name) const;
  QToolButton* Button(const std::string& Name) const;
  TfSchemaTree* Tree() const { return FTree; }
  TfSchemaDetails* Details() const { return FDetailsPanel; }
  TfAlerts* AlertsPanel() const { return FAlerts; }
  TLTabBar* TabBar() const { return FTabBar; }
  /// The item filter panel and group list; nil before the first load and after a refresh.
  TfSchemaViewPanels* Panels() const { return FPanels; }
  /// The group list; nil while there is no item filter panel.
  TGroupInfoView* GroupInfo() const;
  /// The filter drop-down button (the item filter panel's filter settings).
  TKivoPanelButton* FilterButton() const { return FFilterButton; }
  /// The print drop-down button (the item filter panel's print choices).
  TKivoPanelButton* PrintButton() const { return FPrintButton; }
  /// The custom-tab management drop-down button.
  TKivoPanelButton* DisplayOptionsButton() const { return FDisplayOptionsButton; }
  /// The tree, the item filter panel, the details panel and every query, document and text
  /// tab's panel take the colours of the current look.
  void SetAllColors();
  const std::vector<std::string>& GroupList() const { return FGroupList; }
  QLabel* SourceLabel() const { return FSourceLabel; }
  QLineEdit* FindEdit() const { return FSearch->FindEdit(); }
  TProjectListItem* Entry() const { return FEntry; }
  TBaseSchema* Schema() const { return FSchema; }
  TScriptManager* DisplayScriptManager();
  bool IsPending() const { return FPending; }
  bool SnapshotRunning() const { return FSnapshotRunning; }
  std::string WaitText() const;
  std::string Caption() const { return FCaption; }
  std::string OnCText() const;
  /// The save dialog of the snapshot: the proposed name; empty cancels. Tests put their own.
  std::function<std::string(const std::string& Proposed)> AskSaveFile;
  /// The refresh question while data loads: true for OK. Tests put their own.
  std::function<bool(const std::string& Text)> AskRefresh;

  // ---- Commands: actions and menus, tabs, search and filter, the actions menu, printing ----
  /// menuPM: merged into the window's menu bar while the tab is active.
  std::vector<std::string> Menus() const override { return {"&File", "&Edit", "&Search", "Query"}; }
  QList<QMenu*> MainMenus() const override { return FMainMenus; }
  QWidget* RootWidget() const override { return Widget(); }
  /// The main menu of that title ("&File" ...), nil for none.
  QMenu* MainMenu(const std::string& Title) const;
  QMenu* ActionsMenu() const { return FActionsMenu; }
  QMenu* FilterMenu() const { return FFilterMenu; }

  void NewQry(const std::string& Qry);
  /// A drop from the tree into a query editor takes the object of the focused node.
  void BindTreeDrops(TfSchemaDetails& Details);
  void NewDoc(const std::string& Title, const std::string& TxtData);
  void NewTxtPanel(const std::string& Title, const std::string& TxtData);
  /// The first tab whose tag is TagValue takes the text (its caption stays) and is selected;
  /// without one a new text panel opens.
  void UpdateTxtPanel(int TagValue, const std::string& Title, const std::string& TxtData);
  void ShowQueryButtons(bool On);
  /// ByUser: the user selected the tab (not the view itself).
  void TabBarTabSelected(TLTabBarItem* Item, bool ByUser);
  void TabBarDblClick();
  /// Whether the tab may close; a query, document or text tab's form goes with it.
  bool TabBarTabCloseQuery(TLTabBarItem& Item);
  void CloseAllQueryTabs();
  /// The details form a query, document or text tab holds; nil for others.
  TfSchemaDetails* TabForm(const TLTabBarItem* Item) const;
  /// The tab's item ID, its creation order on the bar; -1 for none.
  int TabItemID(const TLTabBarItem* Item) const;
  TLTabBarItem* DetailsTab() const { return FDetailsTab; }
  void MakeQuery();
  void RunQuery();
  /// F7: the focus goes between the two panes of the selected tab.
  void SwitchPane();

  void GenerateDependsList();
  void GenerateStarViewList();
  void GenerateArticles();
  /// "Generate Laravel Migration": with Shift down the table's JSON layout instead.
  void GenerateLaravelMigration(bool ShiftDown);
  void MakeJsonTable();
  void MakeLaravelTable();
  void FixDatabase();
  /// The one-line input dialog: the answer, nothing for Cancel. Tests put their own.
  std::function<std::optional<std::string>(const std::string& Caption, const std::string& Prompt,
                                           const std::string& Value)>
      AskText;

  void PrintReport(TTabPrintAction AReportType);
  /// A print started here is still being made: the schema must stay as it is.
  bool PrintRunning() const;



  // ---- Custom tabs: TSchemaViewCustomTabs ----
  /// The query and document tabs the project keeps.
  TSchemaViewCustomTabs& ViewCustomTabs() const { return *FViewCustomTabs; }
  void SetupCustomTabs() { FViewCustomTabs->Setup(); }
  void SaveCustomTabsBeforeRefresh() { FViewCustomTabs->SaveBeforeRefresh(); }
  void DoLoadCustomTabs() { FViewCustomTabs->DoLoad(); }
  void DoSaveCustomTabs() { FViewCustomTabs->DoSave(); }
  void DoClearAllTabs() { FViewCustomTabs->DoClearAll(); }
  void SetPersistTabs(bool TurnOn) { FViewCustomTabs->SetPersist(TurnOn); }
  void CustomTabsTimerTick() { FViewCustomTabs->TimerTick(); }
  TCustomTabMgr* CustomTabs() const { return FViewCustomTabs->Manager(); }
  TCustomTabsRunner* CustomTabsRunner() const { return FViewCustomTabs->Runner(); }
  bool CustomTabsRunning() const { return FViewCustomTabs->Running(); }
  TTabsMgmtPanel* TabsMgmtPanel() const { return FViewCustomTabs->MgmtPanel(); }
  TLTabBarItem* CustomBarTab(int TabID) const { return FViewCustomTabs->BarTab(TabID); }
  TfSchemaDetails* CustomTabPanel(int TabID) const { return FViewCustomTabs->Panel(TabID); }
  int CustomTabID(const TLTabBarItem* Item) const { return FViewCustomTabs->IDOf(Item); }
  void SelectBarTab(int TabID) { FViewCustomTabs->SelectBarTab(TabID); }
  /// The automatic save's clock in milliseconds; a steady clock unless set (tests put theirs).
  std::function<int64_t()> CustomTabsClock;


private:
  void BuildCommands();
  void WireTabBar();
  void BuildMainMenus();
  void BuildPopups();
  QAction* MenuItem(QMenu* Menu, const char* Caption, const char* ActionName);
  void ShowQueryTab(TLTabBarItem& Item);
  void SelectBarTab(TLTabBarItem* Item);
  TfSchemaDetails* MakeTabForm(bool Query);
  TLTabBarItem& AddFormTab(const std::string& Caption, int Tag, TfSchemaDetails* Form);
  void Toast(const std::string& Text);
  void WatchPrint(TTabItem* PrintTab);

  void BuildWidgets(QWidget* Host);
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                     std::function<void()> Handler);
  QToolButton* AddButton(const char* Name, QAction* Action);
  void SetActionsEnabled(bool Value);
  /// Runs a step of the walking keys (Ctrl+Up, Ctrl+Down ...), whose selections are no Ctrl+click.
  void Walk(const std::function<void()>& Step);
  void BindDisplayScriptManager();
  void FreeDisplayScriptManager();
  void TearDownForms();
  /// The filter drop-down button of the button row.
  void BuildFilterButton();
  /// Makes the item filter panel on the first load and binds it to this load's project.
  void LoadPanels();
  /// The item filter panel's filters changed: applies them, and a group list on show follows.
  void ApplyItemFilter();
  /// The item filter panel's group list panel; nil before the first load.
  QWidget* GroupPanel() const;
  void SetSourceInfo();
  void ShowAlerts();
  void UpdateCommandActions();
  /// The style-changed notification: the first tab, the colours, then that tab shown again.
  void LookChanged();
  std::string ObjectText(TBaseObject& Object);

  // TSchemaViewSearchHost
  bool SearchReady() const override { return IsTreeReady(true); }
  bool SearchGone() const override { return FDestroying; }
  TfSchemaTree* SearchTree() const override { return FTree; }
  TFilterList* SearchFilter() const override { return FSchemaFilter; }
  TBaseProject* SearchProject() const override { return GetCurrentProject(); }
  QAction* SearchOption(const char* Name) const override { return Action(Name); }
  QToolButton* RegExButton() const override { return Button("bRegEx"); }
  QWidget* SearchWidget() const override { return Widget(); }
  void WalkTree(const std::function<void()>& Step) override { Walk(Step); }
  void FilterApplied() override;
  void RegExSwitched(bool On) override;

  // TSchemaViewCustomTabsHost
  bool TabsViewGone() const override { return FDestroying; }
  bool TabsViewClosing() const override { return FClosing; }
  bool TabsTreeReady(bool CheckPending) const override { return IsTreeReady(CheckPending); }
  bool TabsRefreshing() const override { return FDoingRefresh; }
  TfSchemaDetails* MakeTabPanel(bool Query) override { return MakeTabForm(Query); }
  TLTabBarItem& AddPanelTab(const std::string& Caption, int Tag, TfSchemaDetails* Panel) override {
    return AddFormTab(Caption, Tag, Panel);
  }
  void ForgetPanelTab(const TLTabBarItem* Item) override { FViewTabs.erase(Item); }
  TLTabBarItem* DetailsBarTab() const override { return FDetailsTab; }
  TBaseSchema* TabsSchema() const override { return FSchema; }
  TBaseProject* TabsProject() const override { return GetCurrentProject(); }
  TPreferences* TabsSettings() const override { return FSystemSettings; }
  void FocusTree() override;
  int64_t TabsClockMs() const override;

  TTabManager& FTabs;
  TTabItem& FTab;
  QPointer<TSchemaViewWidget> FRoot;
  TProjectListItem* FEntry = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TBaseSchema* FSchema = nullptr;
  TFilterList* FSchemaFilter = nullptr;
  TViewLayout* FViewLayout = nullptr;
  std::unique_ptr<TViewLayout> FOwnLayout;
  std::unique_ptr<TScriptManager> FDisplayScriptManager;
  std::vector<std::string> FGroupList;
  std::vector<std::string> FBackList;
  QPointer<TfDimmer> FDimmer;
  TFormActions FActions;
  QWidget* FPM = nullptr;
  QWidget* FInfo = nullptr;
  QWidget* FBase = nullptr;
  QWidget* FLeft = nullptr;
  QWidget* FTreeHost = nullptr;
  QWidget* FSchemaInfo = nullptr;
  QSplitter* FSplit = nullptr;
  QLabel* FSourceIcon = nullptr;
  QLabel* FSourceLabel = nullptr;
  QLabel* FFilterLabel = nullptr;
  QLabel* FDoingOC = nullptr;
  TLTabBar* FTabBar = nullptr;
  /// "Schema Details", the tab made first, wherever the user moved it.
  TLTabBarItem* FDetailsTab = nullptr;
  TfSchemaTree* FTree = nullptr;
  TfSchemaDetails* FDetailsPanel = nullptr;
  TfSchemaViewPanels* FPanels = nullptr;
  TKivoPanelButton* FFilterButton = nullptr;
  /// bPrint drops the item filter panel's print choices; bDisplayOptions the custom-tab panel.
  TKivoPanelButton* FPrintButton = nullptr;
  TKivoPanelButton* FDisplayOptionsButton = nullptr;
  /// The source schema's alerts, made on the first load that has any.
  TfAlerts* FAlerts = nullptr;
  std::string FCaption = "SV";
  bool FPending = true;
  bool FInLoad = false;
  bool FDoingRefresh = false;
  bool FClosing = false;
  bool FDestroying = false;
  bool FLockedForOnC = false;
  bool FWalking = false;
  QList<QMenu*> FMainMenus;
  QMenu* FActionsMenu = nullptr;
  QMenu* FFilterMenu = nullptr;
  /// The look changed: the colours are applied once the switch has ended.
  bool FLookChangePosted = false;
  /// A refresh asked the data loads to stop and goes on on the window's next turn.
  bool FRefreshAwaitsStop = false;
  void RefreshOnceStopped();
  void StartRefresh();
  /// The window colour of the look the colours were last applied for.
  unsigned FAppliedLook = 0;
  QWidget* FFilterBar = nullptr;
  /// Above the tree: the filter's summary, which the search writes.
  QLabel* FFilterSummary = nullptr;
  std::unique_ptr<TSchemaViewSearch> FSearch;
  /// The forms of the query, document and text tabs, and every tab's item ID.
  struct TViewTab {
    int ID = 0;
    QPointer<TfSchemaDetails> Form;
    /// A text panel of the view (never saved), not a custom document tab.
    bool TextPanel = false;
  };
  std::map<const TLTabBarItem*, TViewTab> FViewTabs;
  int FNextTabID = 1;
  /// The view itself selects a tab (not the user).
  bool FTabSelectByView = false;
  /// The first tab showed the group list when another tab was selected.
  bool FGroupShownBeforeTab = false;
  /// The print command of the last print, while it runs.
  std::shared_ptr<TActionThread> FPrintCommand;
  /// A snapshot of the source is being written: the schema must stay as it is until it ends.
  bool FSnapshotRunning = false;
  /// The snapshot file chosen last: the save dialog offers it again.
  std::string FSnapshotFile;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  /// The custom tabs, made once the tab bar and the drop-down button are.
  std::unique_ptr<TSchemaViewCustomTabs> FViewCustomTabs;

};

} // namespace orv::ui
