#pragma once
// The tab model without a display: the tabs of the main window as objects, the one interface
// every tab form offers the tab manager (each member with a default), and the tab manager
// itself: making, finding and selecting tabs with their history, captions and busy marks, the
// run, script, report and help entry points with their callbacks, connection commands for owner
// forms, and the On Completion hand-off. Closing is the tab closer's (app/tab_closer.h), the
// command line's run of its projects the command-line run's (app/cmd_line_run.h), which the
// manager's command-line members forward to. The window implements the tab bar, its services
// and a form factory over the interfaces here; without them the tab manager runs headless
// forms (app/headless_run_form.h) for the command line.

#include "app/cmd_line_run.h"
#include "app/control_types.h"

#include "core/cmd_line_data.h"
#include "exec/on_completion_controller.h"
#include "project/project_types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orv {

class TActionThread;
class TBaseProject;
class TCompleteItem;
class TControlUnit;
class TMainThreadQueue;
class TManagePreferences;
class TObject;
class TPreferences;
class TProjectFilesManager;
class TProjectList;
class TProjectListItem;
class TTabCloser;
class TTabManager;

/// The state of a browser form (report and help tabs).
enum class TReadyState { rsNotReady, rsGettingReady, rsReady, rsFailed, rsClosing, rsClosed };

/// Told by a script tab as it closes, to the comparison tab that opened it.
using TTabCloseEvent =
    std::function<void(bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete)>;

/// What the tab manager asks of the form of a tab, whatever draws it. Every member has a
/// default, so a form that has no use for one (a comparison has no script progress of its
/// own) simply does not override it.
class TTabForm {
public:
  virtual ~TTabForm() = default;
  virtual void Flow(int /*ATabID*/, TCUAction /*Action*/, TConnectSide /*ConnectSide*/,
                    const std::string& /*Msg*/, const TBaseProject* /*AProject*/,
                    TStatusResult /*AStatus*/, bool& /*DoCancel*/, int64_t /*CurPos*/,
                    int64_t /*TotalCount*/) {}
  virtual void ThreadDone(int /*ATabID*/, TCUAction /*Action*/, TConnectSide /*ConnectSide*/,
                          TCommandData& /*Data*/, const TBaseProject* /*AProject*/,
                          TStatusResult /*AStatus*/, bool& /*DoCancel*/) {}
  virtual void ScriptFlow(int /*ATabID*/, TCUAction /*Action*/, TConnectSide /*ConnectSide*/,
                          const std::string& /*Msg*/, const TBaseProject* /*AProject*/,
                          TStatusResult /*AStatus*/, bool& /*DoCancel*/, int64_t /*CurPos*/,
                          int64_t /*TotalCount*/) {}
  virtual void ScriptThreadDone(int /*ATabID*/, TCUAction /*Action*/, TConnectSide /*ConnectSide*/,
                                TCommandData& /*Data*/, const TBaseProject* /*AProject*/,
                                TStatusResult /*AStatus*/, bool& /*DoCancel*/) {}
  /// The form wants its command cancelled.
  virtual bool CancelCmd() const { return FCancelCmd; }
  virtual void SetCancelCmd(bool Value) { FCancelCmd = Value; }
  /// A command of the form runs on a worker thread.
  virtual bool ThreadRunning() const { return FThreadRunning; }
  virtual void SetThreadRunning(bool Value) { FThreadRunning = Value; }
  /// The project the form shows.
  virtual TBaseProject* GetCurrentProject() const { return nullptr; }

  // The window side of a form; the defaults suit a form with no display.
  /// Gives the form its project list entry and the preferences, once, after it is made.
  virtual void FormInit(TProjectListItem* /*Entry*/, TManagePreferences* /*Preferences*/) {}
  virtual bool IsVisible() const { return FVisible; }
  virtual void Show() { FVisible = true; }
  virtual void Hide() { FVisible = false; }
  virtual bool IsDestroying() const { return false; }
  /// Whether the form, and every form it owns, agrees to close.
  virtual bool CloseQuery() { return true; }
  /// Closes the form; the tab manager frees it afterwards.
  virtual void Close() {}
  virtual void FocusFirst() {}
  virtual void Repaint() {}
  /// The menus the form hands over while it is shown (inserted before "Help").
  virtual std::vector<std::string> Menus() const { return {}; }

  // A browser form (report and help tabs).
  virtual bool IsBrowser() const { return false; }
  virtual TReadyState ReadyState() const { return TReadyState::rsClosed; }
  // A project editor.
  virtual bool IsEditor() const { return false; }
  virtual void SetProjectNameError(const std::string& /*Msg*/, bool /*Show*/) {}
  virtual void FillGroups() {}
  /// The editor does not save itself as it closes.
  virtual void StopAutoSave() {}
  // A script form: the comparison tab that opened it hears of its close.
  virtual bool IsScriptForm() const { return false; }
  TTabCloseEvent OnSyncTabClose;

  /// Set by the tab manager: a close that waits for this form goes on once the form reports
  /// its end (a browser that has closed).
  std::function<void()> OnEnded;
  void ReportEnded() {
    const std::function<void()> ended = OnEnded;
    if (ended)
      ended();
  }

protected:
  bool FCancelCmd = false;
  bool FThreadRunning = false;
  bool FVisible = false;
};

/// What the tab manager asks of the project manager's form beyond a tab form's members.
class TProjectManagerForm : public TTabForm {
public:
  /// The entry shows an error, or a progress text.
  virtual void ProcessingError(const std::string& /*Msg*/, TProjectListItem* /*Entry*/) {}
  virtual void Processing(const std::string& /*Msg*/, TProjectListItem* /*Entry*/) {}
  virtual void StopItemRun(TProjectListItem* /*Entry*/) {}
  virtual void UpdateVisibleRows(TProjectListItem* /*Entry*/) {}
  virtual void FocusNode(TProjectListItem* /*Entry*/, bool /*Select*/) {}
  virtual void InvalidateList() {}
  virtual void LoadList() {}
  virtual void LocateLastActive() {}
  /// The posted refresh of the whole list (11110); a form without rows of its own reloads.
  virtual void RefreshProjectList() { LoadList(); }
  /// The posted refresh of one entry's row (11039, the entry's ID).
  virtual void UpdateItemByID(int32_t /*AID*/) { InvalidateList(); }
  /// Stops the timer that saves the project list.
  virtual void StopSaveTimer() {}
  /// Starts it again (after a dialog that stopped it).
  virtual void StartSaveTimer() {}
  /// Drops every row (before the entries they show are freed).
  virtual void ClearList() {}
  /// Ends the user's deletes before the list files are saved: a deleted entry goes, its file
  /// too when asked or allowed, and a refused file is told. An entry still in use stays marked.
  virtual void PurgeDeletedEntries() {}
};

class TTabBarItem;

/// One tab.
class TTabItem {
public:
  /// The project a run tab loaded; the form shows it and its commands work on it. Declared
  /// before the form, so that the form, which reads it until it has gone, goes first.
  std::shared_ptr<TBaseProject> Project;
  std::unique_ptr<TTabForm> Form;
  std::string TabCaption;
  int TabID = 0;
  TTabType TabType = TTabType::ttNA;
  bool Pending = false;
  /// A close of this tab is under way.
  bool Closing = false;
  /// The user closed the tab; it waits for the clean-up pass.
  bool Closed = false;
  std::string TabHint;
  TProjectListItem* PMItem = nullptr;
  /// The comparison tab that opened this script tab.
  TTabItem* ParentTab = nullptr;
  TTabItem* OwnerTabItem = nullptr;
  TCompleteItem* CurrentOnC = nullptr;
  /// Set while a step of the completion actions runs on a thread: the runner keeps waiting.
  bool OnCThreading = false;
  int OnCScriptErrors = 0;
  std::string OnCErrors;
  bool OnCDoLog = false;
  std::string LogName;
  /// The tab as the On Completion steps see it while they run.
  TOncTab OnC;
  /// The commands started for the tab, while they may still run.
  std::vector<std::shared_ptr<TActionThread>> Commands;
  /// Whether a command started for the tab has not ended yet.
  bool CommandRunning() const;
  /// The picture of a tab of that kind, as an index into the tab bar's pictures; -1 for none.
  static int TabImageIndex(TTabType ATabType);
};

/// One item of the tab bar as the tab manager sees it; the bar owns it.
class TTabBarItem {
public:
  virtual ~TTabBarItem() = default;
  std::string Caption;
  std::string Hint;
  /// 1 the project manager's tab (no close button), 20 a run, 21 a script in the making.
  int Tag = 0;
  bool Visible = true;
  bool Enabled = true;
  /// The picture of the tab's kind (TTabItem::TabImageIndex), -1 for none.
  int ImageIndex = -1;
  /// The tab item this bar item shows.
  TTabItem* Data = nullptr;
  bool CanSelect() const { return Visible && Enabled; }
};

/// What the tab manager's bar handlers are; the bar calls them.
class TTabBarEvents {
public:
  virtual ~TTabBarEvents() = default;
  virtual void DoTabSelecting(TTabBarItem* Item, bool& AllowSelect) = 0;
  virtual void DoTabSelected(TTabBarItem* Item) = 0;
  virtual void DoTabCloseQuery(TTabBarItem* Item, bool& CanClose) = 0;
  virtual void DoTabClosed(TTabBarItem* Item) = 0;
  virtual void DoTabDblClick() = 0;
};

/// The tab bar of the main window, as the tab manager drives it. The window implements it
/// over its tab bar widget. Selecting an item (by the user or through SetSelectedTab) raises
/// DoTabSelecting and then DoTabSelected on the events the manager installs; the user's close
/// raises DoTabCloseQuery and, when allowed, DoTabClosed. Closed items are never freed by the
/// bar on its own: the tab manager deletes them.
class TTabBarView {
public:
  virtual ~TTabBarView() = default;
  virtual void SetEvents(TTabBarEvents* Events) = 0;
  virtual int Count() const = 0;
  virtual TTabBarItem* Item(int Index) const = 0;
  virtual int IndexOf(const TTabBarItem* Item) const = 0;
  /// Adds an item at Position (-1 or beyond the end: at the end) and returns it.
  virtual TTabBarItem* AddTab(const std::string& Caption, int Position) = 0;
  virtual void Delete(TTabBarItem* Item) = 0;
  virtual TTabBarItem* SelectedTab() const = 0;
  virtual void SetSelectedTab(TTabBarItem* Item) = 0;
  /// The caption, hint, tag or visibility of an item changed; repaint it.
  virtual void ItemChanged(TTabBarItem* /*Item*/) {}
  virtual void Repaint() {}
};

/// Messages the tab manager posts; the window turns each into a posted event.
enum class TTabMessage : int {
  SelectTab = 15028,
  TabActivated = 11037,
  PMUpdateItem = 11039,
  PMRefresh = 11110,
  PMOnComplete = 11113,
  LoadHelp = 35590,
  StartUp = 0x5220,
  UpdateCheck = 0x5221,
  ChangeMonitor = 15034,
};

/// One posted message: its number, whom it goes to (nil: the main window), its parameters.
struct TPostedMessage {
  TTabMessage Message = TTabMessage::SelectTab;
  TTabForm* Target = nullptr;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
  TTabBarItem* Item = nullptr;
  /// The end of a run handed to the project manager (11113); the receiver hands it back to
  /// TTabManager::ProcessPassThrough.
  std::shared_ptr<TOnCPassThru> PassThru;
};

/// The hint controller as the tab manager sees it: told which tab's form became active.
class TTabHintHook {
public:
  virtual ~TTabHintHook() = default;
  virtual void DoActiveForm(TTabForm* Form) = 0;
};

/// The services of the main window that the tab manager uses.
class TTabShell {
public:
  virtual ~TTabShell() = default;
  virtual void PostMessage(const TPostedMessage& Message) = 0;
  virtual bool IsCtrlDown() const { return false; }
  virtual void Toast(const std::string& /*Text*/, int /*DurationMs*/) {}
  /// True while a pop-up dialog is active.
  virtual bool IsDimActive() const { return false; }
  virtual void RestoreCursor() {}
  /// The main window's close has started.
  virtual bool IsAppCloseRequested() const { return false; }
  /// Closes the main window as the user's close would, on a later turn of the event loop.
  virtual void CloseMainWindow() {}
  /// The menus Form hands over (named by Menus) go in before "Help"; a merge replaces the
  /// menus merged before.
  virtual void MergeMenus(TTabForm* /*Form*/, const std::vector<std::string>& /*Menus*/) {}
  virtual void UnmergeMenus(const std::vector<std::string>& /*Menus*/) {}
  /// Shows Form's page as the only page of the tab area, before the form's Show (the window
  /// hosts every form's page and alone shows or hides it).
  virtual void ShowTabForm(TTabForm* /*Form*/) {}
  /// The embedded browser: already running; start it (true when it could be started).
  virtual bool BrowserInitialized() const { return false; }
  virtual bool InitializeBrowser() { return false; }
};

/// The clean-up timer: the window gives one over a real timer; Fire runs the handler.
class TTabTimer {
public:
  virtual ~TTabTimer() = default;
  virtual void SetEnabled(bool Value) { FEnabled = Value; }
  bool Enabled() const { return FEnabled; }
  int Interval() const { return FInterval; }
  void SetInterval(int Value) { FInterval = Value; }
  std::function<void()> OnTimer;
  void Fire() {
    if (OnTimer)
      OnTimer();
  }

private:
  bool FEnabled = false;
  int FInterval = 0;
};

/// Makes the form of a tab by its type; nil for a type without a form.
class TTabFormFactory {
public:
  virtual ~TTabFormFactory() = default;
  virtual std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) = 0;
};

/// The controller's commands as the tab manager starts them. The default goes to the
/// controller; tests put their own in its place.
class TTabCommandPort {
public:
  virtual ~TTabCommandPort() = default;
  /// Each gives the command's thread, or nil when it has none to watch.
  virtual std::shared_ptr<TActionThread> CmdEvent(int TabID, TCUAction Action, const std::string& AProjectName,
                                                  TProjectType AProjectType, TConnectSide AForSide,
                                                  TControlCallback CallBack,
                                                  TFlowControlCallback AFlowCallback) = 0;
  virtual std::shared_ptr<TActionThread> ReplayCmd(int AID, TCUAction Action, TBaseProject* AProject,
                                                   TConnectSide AForSide, TControlCallback CallBack,
                                                   TFlowControlCallback AFlowCallback) = 0;
  virtual void ConnectCommand(TCUAction Action, const TObject* AConnect, TControlCallback CallBack) = 0;
};

/// A form or object that starts connection commands through the tab manager.
class TCmdActionOwner {
public:
  virtual ~TCmdActionOwner() = default;
  /// A hidden owner gets no result.
  virtual bool OwnerVisible() const { return true; }
};

/// The kinds of tab the tab manager treats alike.
inline constexpr TTabTypes kRunTabs{TTabType::ttSchemaCompare, TTabType::ttSchemaView,
                                    TTabType::ttDataCompare};
inline constexpr TTabTypes kScriptTabs{TTabType::ttScript, TTabType::ttDataScript};
inline constexpr TTabTypes kWorkTabs{TTabType::ttSchemaCompare, TTabType::ttSchemaView,
                                     TTabType::ttDataCompare, TTabType::ttScript,
                                     TTabType::ttDataScript};
inline constexpr TTabTypes kEditTabs{TTabType::ttProjectEdit, TTabType::ttProjectDup,
                                     TTabType::ttProjectImport};

/// What ShowPMAlert does to the project's tab after showing the message.
enum class TTabAction { taNone, taClose, taSelect };

class TTabManager : public TTabBarEvents, public TCmdLineTabs {
public:
  TTabManager(TControlUnit& Control, TMainThreadQueue& Queue, TManagePreferences& Preferences,
              TProjectList* ProjectList);
  ~TTabManager() override;

  // ---- The window's side, installed before the project manager's tab is made ----
  /// The tab bar; the manager installs its handlers on it.
  void SetTabBar(TTabBarView* Bar);
  void SetShell(TTabShell* Shell) { FShell = Shell; }
  void SetFormFactory(TTabFormFactory* Factory) { FFactory = Factory; }
  /// The hint controller, told of each selected tab's form while no command of it runs; nil:
  /// none (command-line starts have none).
  void SetHintController(TTabHintHook* AController) { FHintController = AController; }
  TTabHintHook* HintController() const { return FHintController; }
  /// The closing of the tabs: the user's close, the clean-up pass and its timer, the close of
  /// a project's related tabs and of every tab as the program ends.
  TTabCloser& Closer() const { return *FCloser; }
  /// Puts Port in place of the controller for the commands the manager starts.
  void SetCommandPort(TTabCommandPort* Port);
  /// The clock of the waits (the browser's close, a clean-up pass).
  std::function<std::chrono::steady_clock::time_point()> Clock;
  TTabBarView* TabBar() const { return FTabBar; }

  // ---- Making and finding tabs ----
  TTabItem* MakeTabItem(TTabType ATabType, const std::string& ACaption, const std::string& AHint);
  int SetNextTabID() { return ++FCurrentTabID; }
  int CurrentTabID() const { return FCurrentTabID; }
  /// The project manager's tab: the first, Tag 1.
  TTabItem* CreateProjectManager();
  /// A tab of that type with its form and no project, right after the tab at APosition, or last
  /// when APosition is 0, negative or not below the number of tabs after the addition.
  TTabItem* CreateBlankTab(const std::string& ACaption, int APosition, TTabType ATabType);
  /// Makes the bar item of a tab at Position (-1: at the end).
  TTabBarItem* MakeTab(TTabItem& Tab, int Position);
  TTabItem* FindActiveTab(TProjectListItem* AProjectItem, TTabTypes AsTabType) const;
  TTabBarItem* FindActiveTabBarItem(TProjectListItem* AProjectItem, TTabTypes AsTabType) const;
  bool IsProjectItemTabbed(TProjectListItem* AProjectItem, TTabTypes AsTabType);
  /// The tables of the data comparison the entry's tab runs now, as "state:owner.table", comma
  /// separated; empty when none runs.
  std::string RunningDataTables(TProjectListItem* AProjectItem) const;
  /// Hands that comparison an edited list: the tables still to come are skipped (3) or compared
  /// again (0). False when no comparison of the entry runs.
  bool RequestDataTableSkips(TProjectListItem* AProjectItem, const std::string& AList);
  /// The entry (all of them, given none) is freed by its list elsewhere: it is forgotten here,
  /// so that no later pass reaches it, or another entry given its memory.
  void ForgetTemporaryItem(const TProjectListItem* Entry = nullptr) { FRun->ForgetTemporaryItem(Entry); }
  /// Whether any tab, a closed one still waiting for its thread included, refers to the entry.
  bool RefersToProjectItem(const TProjectListItem* AProjectItem) const override;
  TTabBarItem* FindTab(const TTabItem* ATabItem) const;
  TTabItem* FindTabItemByID(int AID) const { return FindTab(AID); }
  TTabItem* FindTabItemByPItem(const TTabItem* ATabItem) const;
  TTabItem* FindTabItemByBarItem(const TTabBarItem* ABarItem, bool OnlyOpen) const;
  TTabItem* FindOpenTabItemByBarItem(const TTabBarItem* ABarItem) const {
    return FindTabItemByBarItem(ABarItem, true);
  }
  TProjectListItem* FindProjectItem(const std::string& AName) const;
  TTabItem* ActiveTabItem() const;
  TProjectManagerForm* ProjectMgr() const override { return FProjectManager; }
  int TabCount() const;
  /// -1 without a tab bar, else the open tabs after the first that are not help tabs.
  int ProjectTabCount() const;

  // ---- Selecting ----
  void SelectFirstTab();
  void SelectTabByItem(TTabItem* ATabItem);
  void SetRecentActiveTab();
  void KeyboardNextTab(bool IsCtrlDown);
  void KeyboardPreviousTab(bool IsCtrlDown);
  void KeyboardNumberTab(int TabNumber);
  void MakeTabHistory(TTabBarItem* NewTab);
  /// The end of a selection: the window's handler of the posted select message calls it.
  void FromMasterSelectTab(TTabBarItem* Item);
  const std::vector<TTabBarItem*>& TabHistory() const { return FTabHistory; }
  TTabBarItem* RecentTab() const { return FRecentTab; }
  TTabForm* RecentForm() const { return FRecentForm; }
  void RefreshMenu();

  void DoTabSelecting(TTabBarItem* Item, bool& AllowSelect) override;
  void DoTabSelected(TTabBarItem* Item) override;
  void DoTabCloseQuery(TTabBarItem* Item, bool& CanClose) override;
  void DoTabClosed(TTabBarItem* Item) override;
  void DoTabDblClick() override;

  // ---- Captions, busy marks, results in the project manager ----
  /// The caption of a run tab; sets CaptionHint.
  std::string MakeTabCaption(TProjectListItem* AProjectItem, TTabType ATabType);
  const std::string& CaptionHint() const { return FCaptionHint; }
  void UpdateTab(TProjectListItem* AProjectItem, TTabTypes AsTabType);
  void UpdateEditGroups();
  void SetTabAction(TProjectListItem* AProjectItem, TTabType ATabType);
  void SetTabAsActionDone(TProjectListItem* AProjectItem, TTabType ATabType) override;
  void ResetRunState(TProjectListItem* AProjectItem);
  bool CheckForCancel(TTabItem* ATabItem) const;
  /// How many runs' On Completion steps are under way.
  int TotalActiveOnC() const;
  /// Enables or disables every action of a form's list (any list of pointers to actions
  /// with setEnabled, a form's QActions among them).
  template <typename TActions>
  static void ChangeActionState(const TActions& AsActions, bool AsEnabled) {
    for (auto* action : AsActions)
      if (action)
        action->setEnabled(AsEnabled);
  }
  void ShowPMAlert(TProjectListItem* AProjectItem, const std::string& AMsg, TStatusResult AStatus,
                   TTabAction ATabAction, TTabType ATabType);
  /// Calls the form's ThreadRunning; with RequestCancel also sets its CancelCmd (and stops the
  /// tab's watched commands). The answer is the state now: a command's end comes later, as its
  /// report.
  bool IsFormThreadRunning(TTabForm* AForm, bool RequestCancel);
  /// Asks the form's command (and the tab's watched commands) to stop, without waiting for
  /// anything; true while one still runs.
  bool StopForm(TTabForm* AForm);

  // ---- What the closer asks of the tab set ----
  /// Frees a tab whose form may close: the form is closed and freed, then the tab and its bar
  /// item go.
  void FreeTab(TTabBarItem* Item, TTabItem* Tab);
  /// The tab and its bar item go (the form with the tab); a selected one hands the selection
  /// to its neighbour.
  void RemoveTab(TTabBarItem* Item, TTabItem* Tab);
  /// The bar item leaves the selection history.
  void ForgetInHistory(TTabBarItem* Item);
  /// Hands a message to the window (nothing without one).
  void Post(TPostedMessage Message);
  /// The program's close has started: nothing new starts.
  bool ClosingApplication() const override;

  // ---- Opening and running ----
  TTabItem* GeneralTabCreation(TProjectListItem* AProjectItem, TTabType ATabType,
                               const std::string& ATitle, const std::string& AHint);
  TTabItem* NewProjectEditTab(TProjectListItem* AProjectItem);
  TTabItem* EditProjectEditTab(TProjectListItem* AProjectItem);
  TTabItem* DuplicateProjectEditTab(TProjectListItem* AProjectItem);
  TTabItem* ImportProjectTab(TProjectListItem* AProjectItem);
  void RefreshProjectTab(TTabBarItem* ATab);
  void SwitchSchemaProject(TProjectListItem* AProjectItem);
  TTabItem* ScriptProjectTab(TTabItem* ATabItem, TTabCloseEvent ACloseEvent, bool AsSingle);
  /// Opens the print tab of ATabItem's project and starts its print command. Request, when
  /// given, joins the project's print list only once the print tab is open, just before the
  /// command starts: a print refused here leaves nothing queued for the next one.
  TTabItem* PrintProjectTab(TTabItem* ATabItem, const TPrintData* Request = nullptr);
  void HelpTab();
  bool EnsureBrowser();
  /// 0 not tried, 1 available, 2 not available.
  int IsChromeFound() const { return FIsChromeFound; }
  void TabFlow(int AID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
               const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
               int64_t TotalCount);
  void TabThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                     const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  void ScriptTabFlow(int AID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                     const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                     int64_t CurPos, int64_t TotalCount);
  void ScriptTabThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                           const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// The project manager's handler of the posted hand-over: runs the On Completion steps.
  void ProcessPassThrough(const TOnCPassThru& PassThru);
  bool TabActionHappened = false;
  /// Owner of the project list files; the project manager's form sets it.
  TProjectFilesManager* ProjectFilesMgr = nullptr;

  // ---- Connection commands for owner forms ----
  /// Starts a connection command for Owner; its result reaches CallBack only while Owner is
  /// registered (not cancelled) and visible. Returns the command's ticket.
  uint64_t RunCmdAction(TCmdActionOwner* AOwner, TCUAction Action, const TObject* AConnect,
                        TControlCallback CallBack);
  /// The controller's default command callback: passes a result on to its command's own
  /// callback, which delivers it by ticket.
  void CmdActionDone(const TControlCallback& CallBack, TCUAction Action, TConnectSide ConnectSide,
                     TCommandData& Data, const TBaseProject* AProject, TStatusResult AStatus,
                     bool& DoCancel);
  void CancelRunCmd(TCmdActionOwner* AOwner);
  size_t RunCmdCount() const { return FRunCmdList.size(); }

  // The tabs.
  /// Opens (or reuses) the run tab of a project list entry and starts its run.
  TTabItem* RunProjectTab(TProjectListItem& Entry, bool ForceRun) override;
  TTabItem* FindTab(int TabID) const override;
  /// The tabs that are open, in order.
  std::vector<TTabItem*> Tabs() const override;
  /// True while a form runs a command, a tab runs a completion step on a thread, or a
  /// command-line deployment runs.
  bool AnyRunning() const;
  /// Whether the tab runs anything: its form's command, a hand-off or completion step on a
  /// thread, its On Completion steps.
  bool TabRunning(const TTabItem& Tab) const;
  /// The command line's close of a run's tab, once the run has ended. One on the bar closes
  /// through the closer, which finishes it from its form's end report; one without a bar item
  /// (a run without a window) is marked closing (its command cancelled unless DoWait) and goes
  /// once the report that its command and steps have ended arrives. Gone, when given, runs
  /// once the tab has gone (on a later turn of the main-thread queue); nothing here waits.
  void CloseTabItem(TTabItem* Tab, bool DoWait, std::function<void()> Gone = nullptr) override;
  /// Then runs once nothing runs any more (AnyRunning false), from the main-thread queue once
  /// the calls queued so far have run: never inside the caller. One continuation runs per
  /// turn: of those whose wait is over, the one given first.
  void WhenIdle(std::function<void()> Then) override;
  /// The same once the tab of that id runs nothing any more, or has gone.
  void WhenTabIdle(int TabID, std::function<void()> Then);
  /// The same once the tab of that id has gone.
  void WhenTabGone(int TabID, std::function<void()> Then);
  /// Something that kept a tab running may have ended: the waiting continuations are looked
  /// at on a later turn of the queue (main thread).
  void NoteMaybeIdle() override;

  /// Hands the end of a run to the completion actions on a later turn of the main thread.
  void PostPassThrough(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide, TBaseProject* AProject,
                       TStatusResult AStatus, bool DoCancel) override;
  /// A completion step's close of its tab (by its identity; else the entry's tab of that type).
  void CloseTabFromSteps(int TabID, TProjectListItem* Entry, TTabType Type);
  /// A completion step's quit: the window closes as the user's close; a command line starts
  /// no further project.
  void QuitFromSteps();

  // ---- The command line: its run (app/cmd_line_run.h) ----
  TCmdLineRun& CmdLine() const { return *FRun; }
  bool HandleCmdLine(TCmdLineData* CmdLineData, std::function<void()> Finished = nullptr) {
    return FRun->HandleCmdLine(CmdLineData, std::move(Finished));
  }
  void UpdateCmdLineExitCode(int32_t AValue, const std::string& AProjectFile, bool AllowSoftReset) {
    FRun->UpdateCmdLineExitCode(AValue, AProjectFile, AllowSoftReset);
  }
  void UpdateCmdLineScriptErrors(int64_t Count, const std::string& AProjectFile) {
    FRun->UpdateCmdLineScriptErrors(Count, AProjectFile);
  }
  void NoteStoppedScript(const TBaseProject& Project, const std::string& How) { FRun->NoteStoppedScript(Project, How); }
  void UpdateCmdLineCompareExitCode(const TBaseProject* AProject) { FRun->UpdateCmdLineCompareExitCode(AProject); }
  void CmdLineThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                         const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
    FRun->CmdLineThreadDone(AID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
  }
  std::shared_ptr<TActionThread> StartStepsDeployment(int TabID, TBaseProject& Project, std::function<void()> OnFinished) {
    return FRun->StartStepsDeployment(TabID, Project, std::move(OnFinished));
  }
  void OnCompletionUnavailable(const TOnCPassThru& PassThru, const std::string& Why) {
    FRun->OnCompletionUnavailable(PassThru, Why);
  }
  void RecordLogFile(const std::string& ALogName) { FRun->RecordLogFile(ALogName); }
  void RecordLogFile(const TBaseProject& AProject) { FRun->RecordLogFile(AProject); }
  void WriteCmdLogLine(const TBaseProject* AProject, const std::string& AText, int ALevel) {
    FRun->WriteCmdLogLine(AProject, AText, ALevel);
  }
  void ReportScriptAlerts(const TBaseProject& Project, const TAlertList* Alerts) { FRun->ReportScriptAlerts(Project, Alerts); }
  void NoteScriptAlertsSaid(const std::vector<std::string>& Lines) { FRun->NoteScriptAlertsSaid(Lines); }
  void NoteDiagnostic(const std::string& Category, const std::string& Text) { FRun->NoteDiagnostic(Category, Text); }
  std::vector<std::string> LogFiles() const { return FRun->LogFiles(); }
  TCmdLineData* CurrentCmdLineData() const { return FRun->CurrentCmdLineData(); }
  void SetCurrentCmdLineData(TCmdLineData* Data) { FRun->SetCurrentCmdLineData(Data); }
  bool QuitRequested() const { return FRun->QuitRequested(); }

  TControlUnit& Control() const { return FControl; }
  TProjectList* ProjectList() const { return FProjectList; }
  TManagePreferences& Preferences() const { return FPreferences; }
  TMainThreadQueue& Queue() const { return FQueue; }

  /// Every failure line of a command-line run (orvmain writes them to standard error).
  std::function<void(const std::string&)> OnError;
  /// A run tab opened (true) or closed (false), with the project file.
  std::function<void(const std::string&, bool)> OnRunState;

private:
  /// Once the tab's command has ended, the hint controller hears of its form when it is the
  /// selected tab (its hints were held back while the command ran).
  void HintsAfterWork(int ATabID);
  struct TCmdRunItem {
    uint64_t Ticket = 0;
    TCmdActionOwner* Owner = nullptr;
    TControlCallback CallBack;
  };
  TTabItem* HeadlessTab(TTabType Type, const std::string& Caption, TProjectListItem* Entry);
  TTabItem* WindowRunProjectTab(TProjectListItem& Entry, bool ForceRun);
  void DeliverCmdResult(uint64_t Ticket, TCUAction Action, TConnectSide ConnectSide,
                        TCommandData& Data, const TBaseProject* AProject, TStatusResult AStatus,
                        bool& DoCancel);
  void KeyboardStep(bool Next);
  void KeyboardSwitch(bool Next, bool IsCtrlDown);
  /// The tab that takes the selection when Item, the selected one, goes: the nearest
  /// selectable one to its left, else to its right; nil for none.
  TTabBarItem* NeighbourToSelect(const TTabBarItem* Item) const;
  /// Keeps a command of Tab to watch whether it still runs.
  void Watch(TTabItem& Tab, std::shared_ptr<TActionThread> Command);
  /// Loads a run tab's project, then runs it.
  void LoadAndRun(TTabItem& Tab);
  /// The open tab with a form that a progress report for AID goes to; none (and a cancel
  /// request while the program closes) otherwise.
  TTabItem* FlowTab(int AID, bool& DoCancel);
  TTabForm* MakeForm(TTabType Type, TTabItem& Tab);
  TControlCallback DoneCallback();
  TFlowControlCallback FlowCallback();
  TTabCommandPort& Commands();
  std::chrono::steady_clock::time_point Now() const;
  TPreferences* Prefs() const;
  /// The idle waits: the first ready one runs, one per turn.
  void CheckIdle();
  enum class TIdleKind { ikAll, ikTab, ikGone };
  struct TIdleWait {
    TIdleKind Kind = TIdleKind::ikAll;
    int TabID = 0;
    std::function<void()> Then;
  };
  bool IdleReady(const TIdleWait& Wait) const;
  /// Takes the tab off the list once its close may finish (the command line's close).
  void FinishHeadlessClose(int TabID);
  // What the command-line run asks of the tab set beyond the members above.
  void MoveToMonitor(int Monitor) override;
  void TellError(const std::string& Line) override {
    if (OnError)
      OnError(Line);
  }

  TControlUnit& FControl;
  TMainThreadQueue& FQueue;
  TManagePreferences& FPreferences;
  TProjectList* FProjectList;
  std::vector<std::unique_ptr<TTabItem>> FTabs;
  int FNextTabID = 1;

  TTabBarView* FTabBar = nullptr;
  TTabShell* FShell = nullptr;
  TTabHintHook* FHintController = nullptr;
  TTabFormFactory* FFactory = nullptr;
  std::unique_ptr<TTabCommandPort> FOwnPort;
  TTabCommandPort* FPort = nullptr;
  std::unique_ptr<TTabCloser> FCloser;
  TProjectManagerForm* FProjectManager = nullptr;
  std::vector<TTabBarItem*> FTabHistory;
  TTabForm* FRecentForm = nullptr;
  TTabBarItem* FRecentTab = nullptr;
  TTabItem* FDeselectTab = nullptr;
  std::vector<std::string> FMergedMenus;
  int FCurrentTabID = 0;
  std::string FCaptionHint;
  bool FLockHistory = false;
  TTabBarItem* FLastTabHistory = nullptr;
  int FIsChromeFound = 0;
  std::vector<TCmdRunItem> FRunCmdList;
  uint64_t FNextTicket = 0;
  std::vector<TIdleWait> FIdleWaits;
  bool FIdleCheckPosted = false;
  /// What posted checks hold of the manager: they find nothing once it has gone.
  std::shared_ptr<TTabManager*> FSelf;
  /// The command line's run; it reaches the tabs through this manager.
  std::unique_ptr<TCmdLineRun> FRun;
};

} // namespace orv
