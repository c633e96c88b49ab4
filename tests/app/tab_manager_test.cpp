// The tab manager over a fake tab bar, window and controller: ids, keyboard switching,
// captions, busy marks, the two-stage close, runs and their results, and the results of
// connection commands for owner forms.

#include "app/control_unit.h"
#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "app/tab_standins.h"
#include "app/tab_closer.h"

#include "core/base_list.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "model/on_completion.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "support/tab_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace orv {
namespace {

using test::TFakeCommands;
using test::TFakeShell;
using test::TFakeTabBar;
using test::TTestFactory;
using test::TTestForm;

class TabManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FProjects = (FHome.Documents() / "SQL Orv").string() + "/";
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    FControl = std::make_unique<TControlUnit>(FQueue, FCore.get(), FManager.get());
    FList = std::make_unique<TProjectList>(FManager.get());
    FCommands = std::make_unique<TFakeCommands>(*FControl);
    Start(FFactory);
  }
  void TearDown() override {
    FTabs.reset();
    FControl.reset();
  }

  void Start(TTabFormFactory& Factory) {
    MakeTabs();
    Attach(Factory);
  }
  // The stand-in forms work on the tab manager they are made for: a factory of the manager
  // that Start replaces would reach a freed one.
  void StartStandIns() {
    MakeTabs();
    FStandIns = std::make_unique<TStandInFormFactory>(*FTabs);
    Attach(*FStandIns);
  }
  void MakeTabs() {
    FTabs.reset();
    FTabs = std::make_unique<TTabManager>(*FControl, FQueue, *FManager, FList.get());
    FTabs->SetTabBar(&FBar);
    FTabs->SetShell(&FShell);
  }
  void Attach(TTabFormFactory& Factory) {
    FTabs->SetFormFactory(&Factory);
    FTabs->SetCommandPort(FCommands.get());
    FTabs->CreateProjectManager();
  }

  TGeneralSettings& General() { return *FManager->Preferences()->GeneralSettings(); }

  TProjectListItem* Entry(const std::string& Name, TProjectType Type = TProjectType::ptSchemaCompare) {
    TProjectListItem* entry = FList->Add();
    entry->ProjectName = Name;
    entry->ProjectFilename = FProjects + Name + ".orvp";
    entry->ProjectType = Type;
    return entry;
  }
  TTestForm* FormOf(TTabItem* Tab) { return Tab ? dynamic_cast<TTestForm*>(Tab->Form.get()) : nullptr; }
  TTabBarItem* BarOf(TTabItem* Tab) { return FTabs->FindTab(Tab); }
  /// A run tab whose command has ended, shown.
  TTabItem* IdleRunTab(const std::string& Name) {
    TTabItem* tab = FTabs->RunProjectTab(*Entry(Name), false);
    FormOf(tab)->SetThreadRunning(false);
    FormOf(tab)->Show();
    return tab;
  }
  void Select(TTabItem* Tab) {
    FBar.SetSelectedTab(BarOf(Tab));
    FShell.DeliverSelections(*FTabs);
  }

  test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  std::unique_ptr<TControlUnit> FControl;
  std::unique_ptr<TProjectList> FList;
  std::unique_ptr<TFakeCommands> FCommands;
  TFakeTabBar FBar;
  TFakeShell FShell;
  TTestFactory FFactory;
  // Before the tab manager, so that it outlives the manager's forms.
  std::unique_ptr<TStandInFormFactory> FStandIns;
  std::unique_ptr<TTabManager> FTabs;
};

TEST_F(TabManagerTest, IdsAreNeverReusedAndProjectTabsCountWithoutTheManagerOrHelp) {
  TTabItem* manager = FTabs->FindTabItemByBarItem(FBar.Item(0), false);
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ(1, manager->TabID);
  EXPECT_EQ(1, FBar.Item(0)->Tag) << "the project manager's tab has no close button";
  EXPECT_EQ("Project Manager", FBar.Item(0)->Caption);
  EXPECT_EQ("Showing SQL Larch Projects (Quick switch with Alt+0)", FBar.Item(0)->Hint);
  EXPECT_EQ(0, FTabs->ProjectTabCount());

  TTabItem* first = IdleRunTab("A");
  EXPECT_EQ(2, first->TabID);
  EXPECT_EQ(1, FTabs->ProjectTabCount());
  ASSERT_TRUE(FBar.UserClose(BarOf(first)));
  EXPECT_EQ(0, FTabs->ProjectTabCount()) << "a closed tab waiting for clean-up does not count";
  FTabs->Closer().Timer()->Fire();
  EXPECT_EQ(1, FBar.Count());

  EXPECT_EQ(3, IdleRunTab("B")->TabID);
  FTabs->HelpTab();
  EXPECT_EQ(3, FBar.Count());
  EXPECT_EQ(1, FTabs->ProjectTabCount()) << "the help tab is not a project tab";

  // Without a tab bar there is nothing to count.
  TControlUnit control(FQueue, FCore.get(), FManager.get());
  TTabManager bare(control, FQueue, *FManager, FList.get());
  EXPECT_EQ(-1, bare.ProjectTabCount());
}

TEST_F(TabManagerTest, ABlankTabFollowsTheTabItNamesOrGoesLast) {
  // Five tabs: the project manager and four more.
  for (const char* caption : {"t1", "t2", "t3", "t4"})
    FTabs->CreateBlankTab(caption, -1, TTabType::ttPrint);
  ASSERT_EQ(5, FBar.Count());
  struct TCase {
    int Position;
    int Index; // -1: last
  } cases[] = {{2, 3}, {0, -1}, {-1, -1}, {5, -1}, {9, -1}, {1, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Position);
    TTabItem* tab = FTabs->CreateBlankTab("new", c.Position, TTabType::ttPrint);
    const int expected = c.Index < 0 ? FBar.Count() - 1 : c.Index;
    EXPECT_EQ(expected, FBar.IndexOf(BarOf(tab)));
    EXPECT_EQ("Project Manager", FBar.Item(0)->Caption) << "the project manager's tab stays first";
    // Each case starts from the same five tabs.
    FBar.Delete(BarOf(tab));
  }
  // The picture of the kind comes with it; a kind without one shows none.
  EXPECT_EQ(52, BarOf(FTabs->CreateBlankTab("p", -1, TTabType::ttPrint))->ImageIndex);
  EXPECT_EQ(-1, BarOf(FTabs->CreateBlankTab("e", -1, TTabType::ttError))->ImageIndex);
}

TEST_F(TabManagerTest, TwoSelectionsBeforeTheFirstIsHandledLeaveOnlyTheLastFormShown) {
  // As on a first start: the manager shows, then a new tab is selected and another selection
  // follows before the window has handled the first one's message.
  TTabItem* manager = FTabs->FindTabItemByBarItem(FBar.Item(0), false);
  Select(manager);
  ASSERT_TRUE(manager->Form->IsVisible());
  TTabItem* a = IdleRunTab("A");
  TTabItem* b = IdleRunTab("B");
  a->Form->Hide();
  b->Form->Hide();
  FBar.SetSelectedTab(BarOf(a));
  FBar.SetSelectedTab(BarOf(b));
  FShell.DeliverSelections(*FTabs);
  EXPECT_FALSE(manager->Form->IsVisible()) << "the tab left first is hidden too";
  EXPECT_FALSE(a->Form->IsVisible());
  EXPECT_TRUE(b->Form->IsVisible());
  // Handled in the other order, the tab the bar shows selected is the one whose form shows.
  FBar.SetSelectedTab(BarOf(manager));
  FBar.SetSelectedTab(BarOf(a));
  std::reverse(FShell.Posted.begin(), FShell.Posted.end());
  FShell.DeliverSelections(*FTabs);
  EXPECT_TRUE(a->Form->IsVisible());
  EXPECT_FALSE(manager->Form->IsVisible());
  EXPECT_FALSE(b->Form->IsVisible());
}

TEST_F(TabManagerTest, CtrlTabWalksTheHistoryThenTheBarAndReleasingCtrlRecordsTheTab) {
  General().TabHistoryAsLastFocus = true;
  TTabItem* a = IdleRunTab("A");
  TTabItem* b = IdleRunTab("B");
  TTabItem* c = IdleRunTab("C");
  Select(b);
  Select(a);
  Select(c);
  ASSERT_EQ((std::vector<TTabBarItem*>{BarOf(c), BarOf(a), BarOf(b)}), FTabs->TabHistory());

  FShell.CtrlDown = true;
  FTabs->KeyboardNextTab(false);
  FShell.DeliverSelections(*FTabs);
  EXPECT_EQ(BarOf(a), FBar.SelectedTab()) << "the first press goes to the tab used before";
  FTabs->KeyboardNextTab(true);
  FShell.DeliverSelections(*FTabs);
  EXPECT_EQ(BarOf(b), FBar.SelectedTab()) << "a repeat while Ctrl is down steps in bar order";
  EXPECT_EQ(BarOf(c), FTabs->TabHistory().front()) << "the history waits for Ctrl to go up";
  FShell.CtrlDown = false;
  FTabs->MakeTabHistory(FBar.SelectedTab());
  EXPECT_EQ((std::vector<TTabBarItem*>{BarOf(b), BarOf(c), BarOf(a)}), FTabs->TabHistory());

  General().TabHistoryAsLastFocus = false;
  Select(c);
  FTabs->KeyboardNextTab(false);
  EXPECT_EQ(FBar.Item(0), FBar.SelectedTab()) << "from the last tab, bar order wraps to the first";
  FTabs->KeyboardPreviousTab(false);
  EXPECT_EQ(BarOf(c), FBar.SelectedTab());

  FTabs->KeyboardNumberTab(9);
  EXPECT_EQ(BarOf(c), FBar.SelectedTab());
  FTabs->KeyboardNumberTab(2);
  EXPECT_EQ(BarOf(b), FBar.SelectedTab());
}

TEST_F(TabManagerTest, CaptionsAndHintsByDisplaySettingAndTabType) {
  struct TCase {
    int TabDisplay;
    TTabType Type;
    std::string Target;
    std::string Caption;
    std::string Hint;
  };
  const TCase cases[] = {
      {0, TTabType::ttSchemaCompare, "T1", "SC: s1 - t1", "Compare S1 T1"},
      {0, TTabType::ttSchemaCompare, "", "SC: P1", "Compare S1 "},
      {1, TTabType::ttSchemaCompare, "T1", "SC: P1", "Comparing two schema s1 - t1"},
      {0, TTabType::ttDataCompare, "T1", "DC: s1 - t1", "Compare S1 T1"},
      {0, TTabType::ttSchemaView, "", "SV: s1", "View S1"},
      {1, TTabType::ttSchemaView, "", "SV: P1", "Viewing the schema s1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption + " / " + c.Hint);
    TProjectListItem* entry = Entry("P1");
    entry->SetSource("S1");
    entry->SetTarget(c.Target);
    entry->SetShortForms("s1", c.Target.empty() ? "" : "t1");
    General().TabDisplay = c.TabDisplay;
    EXPECT_EQ(c.Caption, FTabs->MakeTabCaption(entry, c.Type));
    EXPECT_EQ(c.Hint, FTabs->CaptionHint());
  }

  // A run tab carries them on its bar item.
  General().TabDisplay = 0;
  TProjectListItem* entry = Entry("P2");
  entry->SetSource("S1");
  entry->SetTarget("T1");
  entry->SetShortForms("s1", "t1");
  TTabBarItem* item = BarOf(FTabs->RunProjectTab(*entry, false));
  EXPECT_EQ("SC: s1 - t1", item->Caption);
  EXPECT_EQ("Compare S1 T1", item->Hint);
  EXPECT_EQ(20, item->Tag) << "busy while it runs";
}

TEST_F(TabManagerTest, RunTabsStartTheirCommandAndAnOpenTabIsReused) {
  TProjectListItem* view = Entry("V", TProjectType::ptSchemaView);
  view->SourcePassword = "src-pw";
  view->TargetPassword = "tgt-pw";
  TTabItem* tab = FTabs->RunProjectTab(*view, false);
  ASSERT_EQ(1u, FCommands->Calls.size());
  EXPECT_EQ(TCUAction::taLoadProject, FCommands->Calls[0].Action) << "the tab keeps the project it loads";
  EXPECT_EQ(tab->TabID, FCommands->Calls[0].TabID);
  EXPECT_EQ("src-pw", FControl->TempPassword.Src);
  EXPECT_FALSE(FControl->TempPassword.IsTgtSet);
  EXPECT_TRUE(view->Running);
  EXPECT_TRUE(FormOf(tab)->ThreadRunning());
  std::unique_ptr<TBaseProject> loaded;
  TBaseProject::CreateProject(TProjectType::ptSchemaView, loaded, FManager->Preferences());
  TBaseProject* project = loaded.get();
  FCommands->Deliver(0, TStatusResult::srCmdSuccess, project, std::move(loaded));
  ASSERT_EQ(2u, FCommands->Calls.size());
  EXPECT_EQ(TCUAction::taRunProject, FCommands->Calls[1].Action);
  // A run asks for both sides; the thread narrows a schema view to its source (the window's
  // live test runs one against PostgreSQL), and only the source password was handed over.
  EXPECT_EQ(TConnectSide::csiBoth, FCommands->Calls[1].Side) << "a one-sided run is refused by the thread";
  EXPECT_EQ(project, FCommands->Calls[1].Project);
  EXPECT_EQ(project, tab->Project.get());

  EXPECT_EQ(tab, FTabs->RunProjectTab(*view, false)) << "the open tab is selected, not a second one";
  EXPECT_EQ(BarOf(tab), FBar.SelectedTab());
  EXPECT_EQ(2u, FCommands->Calls.size());

  // With AutoJumpToRun off a new run tab leaves the selection where it was.
  General().AutoJumpToRun = false;
  TTabItem* other = FTabs->RunProjectTab(*Entry("W"), false);
  EXPECT_NE(BarOf(other), FBar.SelectedTab());
  // The bar shows each tab's kind: a schema view, a schema comparison.
  EXPECT_EQ(36, BarOf(tab)->ImageIndex);
  EXPECT_EQ(34, BarOf(other)->ImageIndex);
  General().AutoJumpToRun = true;
  TTabItem* jumped = FTabs->RunProjectTab(*Entry("X"), false);
  EXPECT_EQ(BarOf(jumped), FBar.SelectedTab());
  // Nor does a run started while a pop-up dialog is up take the selection from under it.
  FShell.DimActive = true;
  TTabItem* under_dialog = FTabs->RunProjectTab(*Entry("Y"), false);
  EXPECT_NE(BarOf(under_dialog), FBar.SelectedTab());
  EXPECT_EQ(BarOf(jumped), FBar.SelectedTab());
  FShell.DimActive = false;

  // ForceRun closes the open tab and runs in a new one.
  FormOf(tab)->SetThreadRunning(false);
  TTabItem* again = FTabs->RunProjectTab(*view, true);
  EXPECT_NE(tab->TabID, again->TabID);
  EXPECT_TRUE(tab->Closed);
}

TEST_F(TabManagerTest, BusyMarksByTabType) {
  TProjectListItem* entry = Entry("A");
  TTabItem* run = IdleRunTab("B");
  TTabItem* print = FTabs->CreateBlankTab("Print A", -1, TTabType::ttPrint);
  print->PMItem = entry;
  TTabItem* compare = FTabs->CreateBlankTab("SC", -1, TTabType::ttSchemaCompare);
  compare->PMItem = entry;
  FTabs->SetTabAction(entry, TTabType::ttPrint);
  EXPECT_EQ(0, BarOf(print)->Tag) << "a report tab is never marked busy";
  FTabs->SetTabAction(entry, TTabType::ttNA);
  EXPECT_EQ(20, BarOf(compare)->Tag);
  FTabs->SetTabAsActionDone(entry, TTabType::ttNA);
  EXPECT_EQ(0, BarOf(compare)->Tag);
  EXPECT_EQ(20, BarOf(run)->Tag) << "another project's mark is left alone";
}

TEST_F(TabManagerTest, ClosingHidesAtOnceAndTheCleanUpPassFreesOnceTheThreadEnded) {
  // The project manager's tab never closes.
  EXPECT_FALSE(FBar.UserClose(FBar.Item(0)));
  Select(FTabs->FindTabItemByBarItem(FBar.Item(0), false));
  FTabs->Closer().CloseSelectedTab();
  EXPECT_TRUE(FTabs->Closer().TabRemove().empty());

  TProjectListItem* running = Entry("A");
  TTabItem* tab = FTabs->RunProjectTab(*running, false);
  TTestForm* form = FormOf(tab);
  TTabBarItem* item = BarOf(tab);
  // A project still at work keeps its On Completion marks as its tab closes; its run state goes.
  running->PreventOnComp = running->IsOnCComplete = true;
  ASSERT_TRUE(FBar.UserClose(item));
  EXPECT_TRUE(running->PreventOnComp);
  EXPECT_TRUE(running->IsOnCComplete);
  EXPECT_FALSE(running->Running);
  EXPECT_FALSE(item->Visible);
  EXPECT_TRUE(tab->Closed);
  EXPECT_TRUE(FTabs->Closer().Timer()->Enabled());
  EXPECT_EQ(TTabCloser::kClearTimerMs, FTabs->Closer().Timer()->Interval());

  FTabs->Closer().Timer()->Fire();
  EXPECT_EQ(2, FBar.Count()) << "a running command keeps the tab for a later pass";
  EXPECT_TRUE(form->CancelCmd()) << "the pass asks the command to stop";
  EXPECT_EQ(1u, FTabs->Closer().TabRemove().size());

  form->SetThreadRunning(false);
  FTabs->Closer().Timer()->Fire();
  EXPECT_EQ(1, FBar.Count());
  EXPECT_TRUE(FTabs->Closer().TabRemove().empty());
  EXPECT_EQ(nullptr, FTabs->FindTabItemByID(2));

  // An idle project's marks go with its run tab, so that its next run may start its steps.
  TProjectListItem* idle = Entry("B");
  TTabItem* done = IdleRunTab("B-tab");
  done->PMItem = idle;
  idle->PreventOnComp = idle->IsOnCComplete = true;
  ASSERT_TRUE(FBar.UserClose(BarOf(done)));
  EXPECT_FALSE(idle->PreventOnComp);
  EXPECT_FALSE(idle->IsOnCComplete);
}

TEST_F(TabManagerTest, CloseActiveTabsStopsAtTheFirstRefusalAndCanBeTriedAgain) {
  TTabItem* middle = IdleRunTab("A");
  IdleRunTab("B");
  FormOf(middle)->RefuseClose = true;
  EXPECT_FALSE(FTabs->Closer().CloseActiveTabs());
  EXPECT_EQ(2, FBar.Count()) << "the last tab went, the refusing one stays";
  EXPECT_EQ(BarOf(middle), FBar.Item(1));
  EXPECT_FALSE(middle->Closing) << "a refused close can be tried again";

  FormOf(middle)->RefuseClose = false;
  EXPECT_TRUE(FTabs->Closer().CloseActiveTabs());
  EXPECT_EQ(1, FBar.Count());
}

bool DiagnosedWith(const std::string& Text) {
  for (const TDiagnosticLine& line : DiagnosticLines())
    if (line.Category == "tabs" && line.Text == Text)
      return true;
  return false;
}

// A form of another area that raises never stops the tab manager: the failure is noted with
// its text, and the selection, the progress and the close go on.
TEST_F(TabManagerTest, AFormThatRaisesIsNotedAndTheTabSetGoesOn) {
  ClearDiagnostics();
  TTabItem* tab = IdleRunTab("A");
  TTestForm* form = FormOf(tab);
  bool cancel = false;

  form->FailIn = "Flow";
  FTabs->TabFlow(tab->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, "Loading", nullptr,
                 TStatusResult::srFlowProgress, cancel, 0, 0);
  FTabs->ScriptTabFlow(tab->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, "Scripting", nullptr,
                       TStatusResult::srFlowProgress, cancel, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"Loading", "Scripting"}), form->Flows);
  EXPECT_FALSE(cancel) << "a failing form's cancel request does not stand";
  EXPECT_TRUE(DiagnosedWith("A tab's form failed to show a run's progress: the form's label is gone"));
  EXPECT_TRUE(DiagnosedWith("A tab's form failed to show a script's progress: the form's label is gone"));

  // Leaving it for another tab.
  form->FailIn = "Hide";
  TTabItem* other = IdleRunTab("B");
  Select(tab);
  Select(other);
  EXPECT_EQ(BarOf(other), FBar.SelectedTab());
  EXPECT_TRUE(DiagnosedWith("A tab's form failed as it was left: the form could not hide"));

  // A form that cannot say whether it runs is not waited for.
  form->FailIn = "ThreadRunning";
  EXPECT_FALSE(FTabs->IsFormThreadRunning(form, false));
  EXPECT_FALSE(FTabs->IsFormThreadRunning(form, true));
  EXPECT_TRUE(DiagnosedWith("A tab's form failed to say whether its command runs: the form's thread state is gone"));

  // Nor one that fails as it closes: the tab goes all the same.
  form->FailIn = "Close";
  const int closedID = tab->TabID; // the tab item is freed as the tab goes
  ASSERT_TRUE(FBar.UserClose(BarOf(tab)));
  FTabs->Closer().Timer()->Fire();
  EXPECT_EQ(nullptr, FTabs->FindTabItemByID(closedID));
  EXPECT_EQ(2, FBar.Count());
  EXPECT_TRUE(DiagnosedWith("A tab's form failed while it was freed: the form could not close"));
}

/// The hint controller as the tab manager tells it.
struct THintRecorder : TTabHintHook {
  void DoActiveForm(TTabForm* Form) override { Forms.push_back(Form); }
  std::vector<TTabForm*> Forms;
};

TEST_F(TabManagerTest, TheHintControllerHearsOfSelectedFormsWhoseCommandsHaveEnded) {
  TTabItem* idle = IdleRunTab("A");
  TTabItem* busy = IdleRunTab("B");
  Select(idle);
  // Without a controller (a command-line start) nothing is told.
  THintRecorder hints;
  FTabs->SetHintController(&hints);
  EXPECT_EQ(&hints, FTabs->HintController());
  FormOf(busy)->SetThreadRunning(true);
  Select(busy);
  EXPECT_TRUE(hints.Forms.empty()) << "no hint over a running command";
  Select(idle);
  EXPECT_EQ(std::vector<TTabForm*>{idle->Form.get()}, hints.Forms);
  FormOf(busy)->SetThreadRunning(false);
  Select(busy);
  EXPECT_EQ((std::vector<TTabForm*>{idle->Form.get(), busy->Form.get()}), hints.Forms);

  // A tab selected while its command ran hears of it once the command has ended; another
  // tab's end tells nothing.
  hints.Forms.clear();
  FormOf(busy)->SetThreadRunning(true);
  Select(busy);
  EXPECT_TRUE(hints.Forms.empty());
  TCommandData data;
  bool cancel = false;
  FormOf(busy)->SetThreadRunning(false);
  FTabs->TabThreadDone(busy->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, data, nullptr,
                       TStatusResult::srProjectDone, cancel);
  EXPECT_TRUE(hints.Forms.empty()) << "not while the result is delivered";
  FQueue.ProcessPending();
  EXPECT_EQ(std::vector<TTabForm*>{busy->Form.get()}, hints.Forms);
  FTabs->TabThreadDone(idle->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, data, nullptr,
                       TStatusResult::srProjectDone, cancel);
  FQueue.ProcessPending();
  EXPECT_EQ(std::vector<TTabForm*>{busy->Form.get()}, hints.Forms) << "the tab not selected is not told";
  // The end of a script's run in the selected tab tells it too.
  hints.Forms.clear();
  FTabs->ScriptTabThreadDone(busy->TabID, TCUAction::taMakeScriptAndRun, TConnectSide::csiBoth, data, nullptr,
                             TStatusResult::srProjectDone, cancel);
  FQueue.ProcessPending();
  EXPECT_EQ(std::vector<TTabForm*>{busy->Form.get()}, hints.Forms);
  FTabs->SetHintController(nullptr);
}

TEST_F(TabManagerTest, TheRunningStepsAreCountedAndActionListsSwitchedAsOne) {
  struct TCounting : TOnCompletionService {
    void Run(const TOnCPassThru&, TTabManager&) override {}
    int ActiveOnC() const override { return 2; }
  };
  EXPECT_EQ(0, FTabs->TotalActiveOnC()) << "the stand-in runs no steps";
  SetOnCompletionService(std::make_shared<TCounting>());
  EXPECT_EQ(2, FTabs->TotalActiveOnC());
  SetOnCompletionService(nullptr);

  struct TAction {
    bool Enabled = true;
    void setEnabled(bool Value) { Enabled = Value; }
  };
  TAction a, b;
  const std::vector<TAction*> list{&a, nullptr, &b};
  TTabManager::ChangeActionState(list, false);
  EXPECT_FALSE(a.Enabled);
  EXPECT_FALSE(b.Enabled);
  TTabManager::ChangeActionState(list, true);
  EXPECT_TRUE(a.Enabled && b.Enabled);
}

/// A form that knows whether it still exists when it is asked, and whose cancel request lets
/// the queue close its tab.
class TVanishingForm : public TTestForm {
public:
  using TTestForm::TTestForm;
  ~TVanishingForm() override { Live().erase(this); }
  static std::set<const TTabForm*>& Live() {
    static std::set<const TTabForm*> live;
    return live;
  }
  static inline bool AskedWhenGone = false;
  bool ThreadRunning() const override {
    if (!Live().count(this))
      AskedWhenGone = true;
    return TTestForm::ThreadRunning();
  }
  void SetCancelCmd(bool Value) override {
    TTestForm::SetCancelCmd(Value);
    if (Value && OnCancel)
      std::exchange(OnCancel, nullptr)();
  }
  std::function<void()> OnCancel;
};

class TVanishingFactory : public TTestFactory {
public:
  std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) override {
    if (Type == TTabType::ttProjectMgr)
      return TTestFactory::MakeForm(Type, Tab);
    auto form = std::make_unique<TVanishingForm>(Type);
    TVanishingForm::Live().insert(form.get());
    return form;
  }
};

TEST_F(TabManagerTest, AFormFreedWhileItsCancelIsHandledIsNotAskedAgain) {
  TVanishingFactory factory;
  Start(factory);
  TTabItem* tab = FTabs->CreateBlankTab("A", -1, TTabType::ttSchemaCompare);
  auto* form = dynamic_cast<TVanishingForm*>(tab->Form.get());
  ASSERT_NE(nullptr, form);
  form->SetThreadRunning(true);
  TTabBarItem* item = BarOf(tab);
  // The command's end arrives with the cancel and closes the tab at once.
  form->OnCancel = [this, form, item] {
    FQueue.Post([this, form, item] {
      form->SetThreadRunning(false);
      FTabs->Closer().CloseTabItem(item, false);
    });
  };
  TVanishingForm::AskedWhenGone = false;
  // The answer is the state as the cancel is asked: the end arrives later, as its report,
  // never run inside the question.
  EXPECT_TRUE(FTabs->IsFormThreadRunning(form, true));
  EXPECT_TRUE(FQueue.HasPending());
  FQueue.ProcessPending();
  EXPECT_FALSE(TVanishingForm::AskedWhenGone);
  EXPECT_FALSE(FQueue.HasPending());
  EXPECT_EQ(1, FBar.Count());
  FTabs.reset();
}

// The command line in the window: each project of its list starts once the one before it has
// ended and its tab has gone; what arrives while a project runs is handled before the next one
// starts, in the order it came.
TEST_F(TabManagerTest, ACommandLineListStartsEachProjectOnceTheTabBeforeItHasGone) {
  Entry("First");
  Entry("Second");
  std::vector<std::string> events;
  FTabs->OnRunState = [&](const std::string& File, bool Started) {
    events.push_back(fs::path(File).stem().string() + (Started ? " started" : " ended"));
  };
  TCmdLineData data;
  data.HasCmdLine = true;
  data.ProjectList = {"First", "Second"};
  bool finished = false;
  FTabs->HandleCmdLine(&data, [&] {
    finished = true;
    events.push_back("finished");
  });
  EXPECT_TRUE(FCommands->Calls.empty()) << "the first project starts on a later turn";
  FQueue.ProcessPending();
  ASSERT_EQ(1u, FCommands->Calls.size());
  TTabItem* tab = FTabs->FindTab(FCommands->Calls[0].TabID);
  ASSERT_NE(nullptr, tab);
  const int id = tab->TabID;
  // Shown, its form refuses to close for now.
  TTestForm* form = FormOf(tab);
  form->Show();
  form->RefuseClose = true;
  // Its load fails (the run's end), and another report comes right after it.
  FQueue.Post([&] {
    FCommands->Deliver(0, TStatusResult::srCmdFail, nullptr, TCommandData(std::string("no such file")));
    events.push_back("First's result");
  });
  FQueue.Post([&] { events.push_back("a report meanwhile"); });
  FQueue.ProcessPending();
  EXPECT_NE(nullptr, FTabs->FindTab(id)) << "its close waits for its form";
  EXPECT_EQ(1u, FCommands->Calls.size()) << "the second waits for the first's tab to go";
  EXPECT_FALSE(finished);
  // The clean-up pass frees it once its form allows; the second starts after that.
  form->RefuseClose = false;
  FTabs->Closer().Timer()->Fire();
  EXPECT_EQ(nullptr, FTabs->FindTab(id));
  EXPECT_EQ(1u, FCommands->Calls.size()) << "never inside the pass that freed the tab";
  FQueue.ProcessPending();
  ASSERT_EQ(2u, FCommands->Calls.size());
  EXPECT_NE(id, FCommands->Calls[1].TabID);
  FQueue.Post([&] {
    FCommands->Deliver(1, TStatusResult::srCmdFail, nullptr, TCommandData(std::string("no such file")));
  });
  FQueue.ProcessPending();
  EXPECT_EQ(nullptr, FTabs->FindTab(FCommands->Calls[1].TabID)) << "a hidden form closes at once";
  EXPECT_TRUE(finished);
  EXPECT_EQ(kExitCannotProcess, data.ExitErrorCode);
  EXPECT_FALSE(data.HasCmdLine);
  EXPECT_EQ((std::vector<std::string>{"First started", "First ended", "First's result", "a report meanwhile",
                                      "Second started", "Second ended", "finished"}),
            events);
  EXPECT_EQ(1, FBar.Count());
}

// A tab the user closes while the command line waits for it goes once its command has ended;
// the command line goes on without it, and a result that comes for it afterwards reaches
// nothing.
TEST_F(TabManagerTest, ATabClosedWhileTheCommandLineWaitsForItIsNeverUsedAfterItHasGone) {
  Entry("First");
  Entry("Second");
  TCmdLineData data;
  data.HasCmdLine = true;
  data.ProjectList = {"First", "Second"};
  bool finished = false;
  FTabs->HandleCmdLine(&data, [&] { finished = true; });
  FQueue.ProcessPending();
  ASSERT_EQ(1u, FCommands->Calls.size());
  TTabItem* tab = FTabs->FindTab(FCommands->Calls[0].TabID);
  ASSERT_NE(nullptr, tab);
  const int id = tab->TabID;
  ASSERT_TRUE(FBar.UserClose(BarOf(tab)));
  FTabs->Closer().Timer()->Fire();
  FQueue.ProcessPending();
  EXPECT_NE(nullptr, FTabs->FindTab(id)) << "its command still runs";
  EXPECT_EQ(1u, FCommands->Calls.size());
  // The command's thread ends; the clean-up pass frees the tab.
  FormOf(tab)->SetThreadRunning(false);
  FTabs->Closer().Timer()->Fire();
  ASSERT_EQ(nullptr, FTabs->FindTab(id));
  // The load's result arrives after the tab has gone, in the same turn as the next start.
  FQueue.Post([&] { FCommands->Deliver(0, TStatusResult::srCmdSuccess); });
  FQueue.ProcessPending();
  ASSERT_EQ(2u, FCommands->Calls.size()) << "the second runs once the first's tab has gone";
  TTabItem* second = FTabs->FindTab(FCommands->Calls[1].TabID);
  ASSERT_NE(nullptr, second);
  FQueue.Post([&] {
    FCommands->Deliver(1, TStatusResult::srCmdFail, nullptr, TCommandData(std::string("no such file")));
  });
  FQueue.ProcessPending();
  FTabs->Closer().Timer()->Fire();
  FQueue.ProcessPending();
  EXPECT_TRUE(finished);
  EXPECT_EQ(kExitCannotProcess, data.ExitErrorCode);
  EXPECT_EQ(1, FBar.Count());
}

TEST_F(TabManagerTest, ClosingAProjectsTabsLeavesItsDataComparisonOpen) {
  TProjectListItem* entry = Entry("A");
  const TTabType types[] = {TTabType::ttSchemaCompare, TTabType::ttSchemaView, TTabType::ttDataCompare,
                            TTabType::ttProjectEdit,   TTabType::ttScript,     TTabType::ttPrint,
                            TTabType::ttPrint};
  TTestForm* editor = nullptr;
  for (TTabType type : types) {
    TTabItem* tab = FTabs->CreateBlankTab("tab", -1, type);
    tab->PMItem = entry;
    if (type == TTabType::ttProjectEdit)
      editor = FormOf(tab);
  }
  ASSERT_NE(nullptr, editor);
  FTabs->Closer().CloseTabByItem(entry, TTabType::ttScript);
  EXPECT_EQ(nullptr, FTabs->FindActiveTab(entry, {TTabType::ttScript}));
  EXPECT_NE(nullptr, FTabs->FindActiveTab(entry, {TTabType::ttPrint})) << "one type only";

  FTabs->Closer().CloseTabByItem(entry, TTabType::ttNA);
  for (TTabType type : types)
    EXPECT_EQ(type == TTabType::ttDataCompare, FTabs->FindActiveTab(entry, {type}) != nullptr)
        << static_cast<int>(type);
  EXPECT_EQ(6u, FTabs->Closer().TabRemove().size());
  // The project's editor closed with its related tabs does not save itself as it goes; one the
  // user closes does (as its own setting says).
  EXPECT_EQ(1, editor->AutoSaveStops);
  TTabItem* own = FTabs->CreateBlankTab("edit", -1, TTabType::ttProjectEdit);
  own->PMItem = entry;
  ASSERT_TRUE(FBar.UserClose(BarOf(own)));
  EXPECT_EQ(0, FormOf(own)->AutoSaveStops);
}

TEST_F(TabManagerTest, ClosingAComparisonClosesItsScriptAndReportTabsButNotItsEditor) {
  TProjectListItem* entry = Entry("A");
  TTabItem* compare = FTabs->RunProjectTab(*entry, false);
  FormOf(compare)->SetThreadRunning(false);
  TTabItem* first_script = FTabs->CreateBlankTab("tab", -1, TTabType::ttScript);
  first_script->PMItem = entry;
  first_script->ParentTab = compare;
  ASSERT_TRUE(FBar.UserClose(BarOf(first_script)));
  EXPECT_EQ(0, FShell.Count(TTabMessage::PMUpdateItem)) << "the comparison is still open";
  EXPECT_EQ(BarOf(compare), FBar.SelectedTab()) << "the script tab's comparison is selected";

  for (TTabType type : {TTabType::ttScript, TTabType::ttPrint, TTabType::ttPrint, TTabType::ttProjectEdit})
    FTabs->CreateBlankTab("tab", -1, type)->PMItem = entry;
  ASSERT_TRUE(FBar.UserClose(BarOf(compare)));
  EXPECT_EQ(nullptr, FTabs->FindActiveTab(entry, {TTabType::ttScript, TTabType::ttPrint}));
  EXPECT_NE(nullptr, FTabs->FindActiveTab(entry, {TTabType::ttProjectEdit}));
  ASSERT_LE(1, FShell.Count(TTabMessage::PMUpdateItem)) << "the project's last work tab closed";
  EXPECT_EQ(entry->ID, FShell.Posted.back().LParam);
}

// A browser tab's close waits for the browser's end without holding the program up: the
// clean-up timer tries again at a short pace, and a browser that never ends loses its tab
// after ten seconds all the same.
TEST_F(TabManagerTest, ABrowserThatNeverEndsLosesItsTabAfterTenSeconds) {
  // The clock owns its time: the tab manager still asks it when it is torn down after the test.
  auto now = std::make_shared<std::chrono::steady_clock::time_point>();
  FTabs->Clock = [now] { return *now; };
  TTabItem* report = FTabs->CreateBlankTab("Print A", -1, TTabType::ttPrint);
  FormOf(report)->State = TReadyState::rsClosing;
  TTabCloser& closer = FTabs->Closer();
  EXPECT_FALSE(closer.CloseTabItem(BarOf(report), /*DoWait=*/false)) << "the close waits for the browser";
  EXPECT_EQ(2, FBar.Count());
  EXPECT_EQ(1, FormOf(report)->Closes);
  EXPECT_TRUE(closer.Timer()->Enabled());
  EXPECT_EQ(TTabCloser::kRetryTimerMs, closer.Timer()->Interval());
  *now += std::chrono::seconds(9);
  closer.Timer()->Fire();
  EXPECT_EQ(2, FBar.Count()) << "before the deadline";
  EXPECT_EQ(1, FormOf(report)->Closes) << "the browser is asked once";
  *now += std::chrono::seconds(2);
  closer.Timer()->Fire();
  EXPECT_EQ(1, FBar.Count());
  EXPECT_TRUE(closer.TabRemove().empty());
  EXPECT_EQ(TTabCloser::kClearTimerMs, closer.Timer()->Interval()) << "back to the clean-up pace";
}

// What a close waits for is the form's report of its end, on a later turn of the main thread:
// a browser that reports its close loses its tab then, with no timer and no wait.
TEST_F(TabManagerTest, ABrowserThatReportsItsEndLosesItsTabOnTheReport) {
  TTabItem* report = FTabs->CreateBlankTab("Print A", -1, TTabType::ttPrint);
  TTestForm* form = FormOf(report);
  form->State = TReadyState::rsClosing;
  EXPECT_FALSE(FTabs->Closer().CloseTabItem(BarOf(report), /*DoWait=*/false));
  form->State = TReadyState::rsClosed;
  form->ReportEnded();
  EXPECT_EQ(2, FBar.Count()) << "the report is handled later, never inside the form";
  FQueue.ProcessPending();
  EXPECT_EQ(1, FBar.Count());
  EXPECT_TRUE(FTabs->Closer().TabRemove().empty());
}

// The program's close waits for a tab whose command still runs by its command's result, not by
// running the event loop: the other tabs go at once, the project manager's after the last, and
// the close is told once every tab has gone.
TEST_F(TabManagerTest, TheProgramsCloseFinishesOnTheLastCommandsEnd) {
  TTabItem* running = IdleRunTab("A");
  IdleRunTab("B");
  FormOf(running)->SetThreadRunning(true);
  int told = 0;
  TTabCloser& closer = FTabs->Closer();
  closer.OnAllClosed = [&told] { ++told; };
  EXPECT_FALSE(closer.CloseAll());
  EXPECT_EQ(2, FBar.Count()) << "the project manager's tab and the running one stay";
  EXPECT_EQ(BarOf(running), FBar.Item(1));
  EXPECT_TRUE(FormOf(running)->CancelCmd());
  EXPECT_EQ(0, told);

  TCommandData data;
  bool cancel = false;
  FTabs->TabThreadDone(running->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, data, nullptr,
                       TStatusResult::srCmdFail, cancel);
  FQueue.ProcessPending();
  EXPECT_EQ(0, FBar.Count());
  EXPECT_EQ(1, told);
  EXPECT_EQ(nullptr, FTabs->ProjectMgr());
}

class TabResultTest : public TabManagerTest {
protected:
  /// A project with an active On Completion list of two steps.
  std::unique_ptr<TBaseProject> ProjectWithSteps() {
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, FManager->Preferences());
    if (!project->OnCompletion())
      project->CreateOptions();
    TOnCompletion* steps = project->OnCompletion();
    steps->Active = true;
    steps->Add();
    steps->Add();
    return project;
  }
  void Done(TTabItem* Tab, TStatusResult Status, const TBaseProject* Project) {
    TCommandData data;
    bool cancel = false;
    FTabs->TabThreadDone(Tab->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, data, Project, Status,
                         cancel);
  }
};

TEST_F(TabResultTest, ASuccessfulRunWithStepsPostsOneHandOverAndNoneWhenIgnored) {
  auto project = ProjectWithSteps();
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  Done(tab, TStatusResult::srProjectDone, project.get());
  ASSERT_EQ(1, FShell.Count(TTabMessage::PMOnComplete));
  const TPostedMessage& posted = FShell.Posted.back();
  ASSERT_TRUE(posted.PassThru);
  EXPECT_EQ(tab->TabID, posted.PassThru->AID);
  EXPECT_EQ(project.get(), posted.PassThru->AProject);
  EXPECT_EQ(FTabs->ProjectMgr(), posted.Target);
  EXPECT_EQ((std::vector<TStatusResult>{TStatusResult::srProjectDone}), FormOf(tab)->Results);

  FShell.Posted.clear();
  FControl->IgnoreOnCompletion = true;
  Done(FTabs->RunProjectTab(*Entry("B"), false), TStatusResult::srProjectDone, project.get());
  EXPECT_EQ(0, FShell.Count(TTabMessage::PMOnComplete));
}

// A column a side's query did not return was left out of its table's comparison: a run that
// finished is told so on the error lines, whatever differences it found in the other columns.
TEST_F(TabResultTest, AColumnLeftOutOfATablesComparisonIsTold) {
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(TProjectType::ptDataCompare, project, FManager->Preferences());
  auto* data = dynamic_cast<TDataCompareProject*>(project.get());
  ASSERT_NE(nullptr, data);
  project->SetProjectName("Lost");
  auto results = std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass());
  auto result = std::make_unique<TDC_Result>();
  result->SrcName = result->TgtName = "T";
  result->SrcOwner = result->TgtOwner = "dbo";
  result->Completed = true;
  result->ConvertError().Add("Target Column Gone not found");
  results->AddItem(std::move(result));
  data->SetDataCompareResults(std::move(results));
  std::vector<std::string> lines;
  FTabs->OnError = [&](const std::string& Line) { lines.push_back(Line); };
  TCmdLineData command_line;
  command_line.HasCmdLine = true;
  FTabs->SetCurrentCmdLineData(&command_line);
  Done(FTabs->RunProjectTab(*Entry("A"), false), TStatusResult::srProjectDone, project.get());
  FTabs->SetCurrentCmdLineData(nullptr);
  const auto told = std::find_if(lines.begin(), lines.end(), [](const std::string& Line) {
    return Line.find("data compare alert") != std::string::npos;
  });
  ASSERT_NE(lines.end(), told) << "no line told of the column";
  EXPECT_EQ("Project \"Lost\": data compare alert: dbo.T: Target Column Gone not found, not compared", *told);
}

/// The project manager's rows as the completion steps' host reaches them.
class TRecordingManager : public TProjectManagerForm {
public:
  void ProcessingError(const std::string& Msg, TProjectListItem* Entry) override {
    Errors.push_back(Entry ? Entry->ProjectName + ": " + Msg : Msg);
  }
  void Processing(const std::string& Msg, TProjectListItem* Entry) override {
    Progress.push_back(Entry ? Entry->ProjectName + ": " + Msg : Msg);
  }
  void StopItemRun(TProjectListItem* Entry) override { Stopped.push_back(Entry); }
  void UpdateVisibleRows(TProjectListItem* Entry) override { Updated.push_back(Entry); }
  std::vector<std::string> Errors;
  std::vector<std::string> Progress;
  std::vector<TProjectListItem*> Stopped;
  std::vector<TProjectListItem*> Updated;
};

class TRecordingManagerFactory : public TTestFactory {
public:
  std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) override {
    if (Type != TTabType::ttProjectMgr)
      return TTestFactory::MakeForm(Type, Tab);
    auto form = std::make_unique<TRecordingManager>();
    Manager = form.get();
    return form;
  }
  TRecordingManager* Manager = nullptr;
};

/// The window's completion steps through the program's own host: each step's callback reaches
/// the tab bar, the window or the project manager's row.
class TabStepsTest : public TabResultTest {
protected:
  void SetUp() override {
    TabResultTest::SetUp();
    InstallOnCompletionHost(*FManager);
    Start(FRecording);
  }
  void TearDown() override {
    FTabs.reset();
    SetOnCompletionService(nullptr);
    SetReportService(nullptr);
    TabResultTest::TearDown();
  }
  /// A comparison of the entry's tab that has finished, with the steps given.
  std::unique_ptr<TBaseProject> Finished(TTabItem* Tab, const std::vector<TCompAction>& Steps) {
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, FManager->Preferences());
    project->CreateOptions();
    project->OnCompletion()->Active = true;
    for (TCompAction action : Steps)
      project->OnCompletion()->Add()->SetAnAction(action).ItemName = "Next";
    FormOf(Tab)->Project = project.get();
    return project;
  }
  /// Hands the posted end of the run to the steps, as the project manager's handler does.
  void RunSteps() {
    std::vector<TPostedMessage> posted;
    posted.swap(FShell.Posted);
    for (const TPostedMessage& message : posted)
      if (message.Message == TTabMessage::PMOnComplete && message.PassThru)
        FTabs->ProcessPassThrough(*message.PassThru);
    FQueue.ProcessPending();
  }
  TRecordingManagerFactory FRecording;
};

TEST_F(TabStepsTest, AThresholdReachedBeforeTheNextProjectShowsOnTheProjectsRow) {
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  auto project = Finished(tab, {TCompAction::caRunProject});
  TCompleteItem* step = project->OnCompletion()->GetItem(0);
  step->ErrorThreshold = 0;
  step->ErrorAction = TCompErrorAction::caStopOnError;
  // Two statements of this run's scripts failed.
  tab->OnC.OnCScriptErrors = 2;
  Done(tab, TStatusResult::srProjectDone, project.get());
  RunSteps();
  ASSERT_NE(FRecording.Manager, nullptr);
  EXPECT_EQ(FRecording.Manager->Errors,
            (std::vector<std::string>{"A: Error threshold reached and On Completion stopped (2)"}));
  EXPECT_EQ(FTabs->FindActiveTab(nullptr, {TTabType::ttSchemaCompare}), tab) << "the next project started all the same";
}

TEST_F(TabStepsTest, ACloseTabStepClosesTheTabAfterStartingTheNextProjectAndAQuitClosesTheWindow) {
  TProjectListItem* next = Entry("Next");
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  FormOf(tab)->Show();
  const int id = tab->TabID;
  auto project = Finished(tab, {TCompAction::caCloseTab, TCompAction::caRunProject});
  Done(tab, TStatusResult::srProjectDone, project.get());
  RunSteps();
  EXPECT_NE(FTabs->FindActiveTab(next, {TTabType::ttSchemaCompare}), nullptr) << "the next project did not start";
  TTabItem* closed = FTabs->FindTab(id);
  EXPECT_TRUE(!closed || closed->Closed) << "the close-tab step left its tab open";
  EXPECT_EQ(FShell.MainWindowCloses, 0);

  TTabItem* quitting = FTabs->RunProjectTab(*Entry("Q"), false);
  auto quits = Finished(quitting, {TCompAction::caQuit});
  Done(quitting, TStatusResult::srProjectDone, quits.get());
  RunSteps();
  EXPECT_EQ(FShell.MainWindowCloses, 1) << "the quit step left the window open";
  EXPECT_TRUE(FTabs->QuitRequested());
}

// A tab whose form asked its command to stop runs no further step: the project manager's Stop
// reaches the steps as the cancelling signal does.
TEST_F(TabStepsTest, ATabThatAskedToStopRunsNoFurtherStep) {
  TProjectListItem* next = Entry("Next");
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  auto project = Finished(tab, {TCompAction::caRunProject});
  Done(tab, TStatusResult::srProjectDone, project.get());
  FormOf(tab)->SetCancelCmd(true);
  RunSteps();
  EXPECT_EQ(FTabs->FindActiveTab(next, {TTabType::ttSchemaCompare}), nullptr) << "the next project started";
}

TEST_F(TabResultTest, AFailedCommandLineRunEndsWithTwoAndHandsNothingOver) {
  TCmdLineData data;
  data.HasCmdLine = true;
  FTabs->SetCurrentCmdLineData(&data);
  auto project = ProjectWithSteps();
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  Done(tab, TStatusResult::srCmdFail, project.get());
  EXPECT_EQ(2, data.ExitErrorCode);
  EXPECT_EQ(0, FShell.Count(TTabMessage::PMOnComplete));

  // A result for a tab that was closed reaches no form, yet still fails the run.
  TCmdLineData second;
  second.HasCmdLine = true;
  FTabs->SetCurrentCmdLineData(&second);
  TTabItem* closed = FTabs->RunProjectTab(*Entry("B"), false);
  TTestForm* form = FormOf(closed);
  FBar.UserClose(BarOf(closed));
  Done(closed, TStatusResult::srConnectFail, nullptr);
  EXPECT_TRUE(form->Results.empty());
  EXPECT_EQ(2, second.ExitErrorCode);
  FTabs->SetCurrentCmdLineData(nullptr);
}

TEST_F(TabResultTest, ACleanCommandLineDeploymentClearsItsTabsBusyMarkAndTheEntrysRunState) {
  TCmdLineData data;
  data.HasCmdLine = true;
  data.ExitErrorCode = kExitDifferencesFound;
  FTabs->SetCurrentCmdLineData(&data);
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, FManager->Preferences());
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  ASSERT_NE(tab->PMItem, nullptr);
  BarOf(tab)->Tag = 20;
  tab->PMItem->Running = tab->PMItem->Scripting = true;
  tab->PMItem->RunStyle = TRunStyle::rsRefreshSchema;
  tab->OnCThreading = true;
  TCommandData none;
  bool cancel = false;
  FTabs->CmdLineThreadDone(tab->TabID, TCUAction::taMakeScriptAndRun, TConnectSide::csiBoth, none,
                           project.get(), TStatusResult::srProjectDone, cancel);
  EXPECT_EQ(0, BarOf(tab)->Tag) << "the tab still shows a running command";
  EXPECT_FALSE(tab->PMItem->Running);
  EXPECT_FALSE(tab->PMItem->Scripting);
  EXPECT_EQ(TRunStyle::rsNormal, tab->PMItem->RunStyle);
  EXPECT_FALSE(tab->OnCThreading);
  // The soft 5 of the same project gives way to the clean deployment.
  EXPECT_EQ(0, data.ExitErrorCode);
  FTabs->SetCurrentCmdLineData(nullptr);
}

TEST_F(TabResultTest, ScriptTabsOpenOnceBesideTheirComparison) {
  auto project = ProjectWithSteps();
  TTabItem* compare = IdleRunTab("A");
  FormOf(compare)->Project = project.get();
  const size_t before = FCommands->Calls.size();
  TTabItem* script = FTabs->ScriptProjectTab(compare, nullptr, false);
  ASSERT_NE(nullptr, script);
  EXPECT_EQ(FBar.IndexOf(BarOf(compare)) + 1, FBar.IndexOf(BarOf(script)));
  EXPECT_EQ(21, BarOf(script)->Tag);
  EXPECT_EQ(compare, script->ParentTab);
  ASSERT_EQ(before + 1, FCommands->Calls.size());
  EXPECT_EQ(TCUAction::taMakeScript, FCommands->Calls.back().Action);

  EXPECT_EQ(nullptr, FTabs->ScriptProjectTab(compare, nullptr, false));
  EXPECT_EQ(BarOf(script), FBar.SelectedTab()) << "the open script tab is selected instead";
  EXPECT_EQ(before + 1, FCommands->Calls.size());

  // A comparison form has no script progress of its own: passing it on is no error.
  bool cancel = false;
  FTabs->ScriptTabFlow(script->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, "step", project.get(),
                       TStatusResult::srFlowProgress, cancel, 1, 2);
  EXPECT_EQ((std::vector<std::string>{"step"}), FormOf(script)->Flows);

  EXPECT_THROW(FTabs->ScriptProjectTab(nullptr, nullptr, false), std::logic_error);

  // Closing the script tab goes back to the comparison that opened it.
  FormOf(script)->SetThreadRunning(false);
  FBar.SetSelectedTab(FBar.Item(0));
  ASSERT_TRUE(FBar.UserClose(BarOf(script)));
  EXPECT_EQ(BarOf(compare), FBar.SelectedTab());
}

// A script tab tells the comparison that opened it how the sync went as it closes, from the
// entry's state; once the comparison has gone first, nothing reaches it any more.
TEST_F(TabResultTest, AClosingScriptTabTellsItsComparisonUnlessTheComparisonWentFirst) {
  auto project = ProjectWithSteps();
  struct TAnswer {
    bool Complete, Refresh, Delete;
  };
  std::vector<TAnswer> answers;
  auto record = [&answers](bool IsSyncComplete, bool HasAutoRefresh, bool HasAutoDelete) {
    answers.push_back({IsSyncComplete, HasAutoRefresh, HasAutoDelete});
  };
  TTabItem* compare = IdleRunTab("A");
  FormOf(compare)->Project = project.get();
  TProjectListItem* entry = compare->PMItem;
  TTabItem* script = FTabs->ScriptProjectTab(compare, record, false);
  ASSERT_NE(nullptr, script);
  FormOf(script)->SetThreadRunning(false);
  entry->Updated = true;
  entry->AutoRefresh = true;
  entry->AutoDeleteDS = false;
  ASSERT_TRUE(FBar.UserClose(BarOf(script)));
  ASSERT_EQ(1u, answers.size());
  EXPECT_TRUE(answers[0].Complete);
  EXPECT_TRUE(answers[0].Refresh);
  EXPECT_FALSE(answers[0].Delete);
  FTabs->Closer().Timer()->Fire();

  // The comparison closes for good before its script tab: the script tab's close is no longer
  // passed to a form that has gone.
  answers.clear();
  TTabItem* second = FTabs->ScriptProjectTab(compare, record, false);
  ASSERT_NE(nullptr, second);
  FormOf(second)->SetThreadRunning(false);
  ASSERT_TRUE(FTabs->Closer().CloseTabItem(BarOf(compare), /*DoWait=*/false));
  EXPECT_EQ(nullptr, second->ParentTab);
  ASSERT_TRUE(FBar.UserClose(BarOf(second)));
  EXPECT_TRUE(answers.empty());
}

TEST_F(TabResultTest, WithoutABrowserReportsAndHelpToastOnceAndDoNothingAfter) {
  FShell.BrowserAvailable = false;
  TTabItem* compare = IdleRunTab("A");
  auto project = ProjectWithSteps();
  FormOf(compare)->Project = project.get();
  EXPECT_EQ(nullptr, FTabs->PrintProjectTab(compare));
  EXPECT_EQ(nullptr, FTabs->PrintProjectTab(compare));
  FTabs->HelpTab();
  EXPECT_EQ((std::vector<std::string>{"Embedded browser components are not available"}), FShell.Toasts);
  EXPECT_EQ(1, FShell.BrowserStarts);
  EXPECT_EQ(2, FTabs->IsChromeFound());
  EXPECT_EQ(2, FBar.Count());

  // With one, a report of a hidden comparison is refused with a toast.
  FShell.BrowserAvailable = true;
  Start(FFactory);
  TTabItem* hidden = IdleRunTab("B");
  FormOf(hidden)->Project = project.get();
  FormOf(hidden)->Hide();
  FShell.Toasts.clear();
  EXPECT_EQ(nullptr, FTabs->PrintProjectTab(hidden));
  EXPECT_EQ((std::vector<std::string>{"Print failed: Attempting to print using closed tab"}), FShell.Toasts);
  FormOf(hidden)->Show();
  TTabItem* report = FTabs->PrintProjectTab(hidden);
  ASSERT_NE(nullptr, report);
  EXPECT_EQ("Print B", report->TabCaption);
  EXPECT_EQ(TCUAction::taPrint, FCommands->Calls.back().Action);
}

TEST_F(TabResultTest, RefreshAndSwitchReplayTheTabsOwnProject) {
  auto project = ProjectWithSteps();
  TTabItem* compare = IdleRunTab("A");
  TProjectListItem* entry = compare->PMItem;
  FormOf(compare)->Project = project.get();
  BarOf(compare)->Tag = 0;
  TTabItem* script = FTabs->CreateBlankTab("Script A", -1, TTabType::ttScript);
  script->PMItem = entry;

  FTabs->RefreshProjectTab(BarOf(compare));
  EXPECT_TRUE(script->Closed) << "a refresh closes the old script";
  EXPECT_EQ(20, BarOf(compare)->Tag);
  EXPECT_TRUE(entry->Running);
  EXPECT_EQ(TCUAction::taRunProject, FCommands->Calls.back().Action);
  EXPECT_EQ(project.get(), FCommands->Calls.back().Project);

  BarOf(compare)->Tag = 0;
  FTabs->SwitchSchemaProject(entry);
  EXPECT_EQ(TCUAction::taSwitch, FCommands->Calls.back().Action);
  EXPECT_EQ(0, BarOf(compare)->Tag) << "a switch sets no busy mark";

  // A form that asked to cancel starts nothing; one that lost its project says so.
  const size_t calls = FCommands->Calls.size();
  FormOf(compare)->SetCancelCmd(true);
  FTabs->RefreshProjectTab(BarOf(compare));
  EXPECT_EQ(calls, FCommands->Calls.size());
  FormOf(compare)->SetCancelCmd(false);
  FormOf(compare)->Project = nullptr;
  try {
    FTabs->RefreshProjectTab(BarOf(compare));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("The required project is no longer available", e.what());
  }
}

TEST_F(TabResultTest, AProjectWhoseStepsRanStartsThemNoMoreOnARefresh) {
  auto project = ProjectWithSteps();
  TTabItem* tab = FTabs->RunProjectTab(*Entry("A"), false);
  tab->PMItem->IsOnCComplete = true;
  Done(tab, TStatusResult::srProjectDone, project.get());
  EXPECT_EQ(0, FShell.Count(TTabMessage::PMOnComplete));
}

TEST_F(TabManagerTest, TheProgramsCloseShowsARunningScriptAndWaitsForTheUser) {
  TTabItem* compare = IdleRunTab("A");
  TTabItem* script = FTabs->CreateBlankTab("Script A", -1, TTabType::ttScript);
  script->PMItem = compare->PMItem;
  FormOf(script)->SetThreadRunning(true);
  FormOf(script)->RefuseClose = true;
  Select(compare);
  EXPECT_FALSE(FTabs->Closer().CheckApplicationCanClose());
  EXPECT_EQ(BarOf(script), FBar.SelectedTab()) << "the user sees the running script before answering";
  EXPECT_TRUE(FormOf(script)->CancelCmd());

  FormOf(script)->RefuseClose = false;
  EXPECT_TRUE(FTabs->Closer().CheckApplicationCanClose());
  EXPECT_TRUE(FTabs->Closer().SetApplicationClosed());
  EXPECT_TRUE(FTabs->ClosingApplication());
  EXPECT_EQ(nullptr, FTabs->RunProjectTab(*Entry("B"), false)) << "nothing new starts while closing";

  // A forced shutdown closes a tab whose thread still runs; the project manager goes last.
  FTabs->Closer().ForceShutdown = true;
  FTabs->Closer().CloseAll();
  EXPECT_EQ(0, FBar.Count());
  EXPECT_EQ(nullptr, FTabs->ProjectMgr());
}

/// An owner form of connection commands: every frame of this class gives the same callback.
class TFrame : public TCmdActionOwner {
public:
  bool OwnerVisible() const override { return Visible; }
  TControlCallback CallBack() {
    return [this](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*, TStatusResult,
                  bool&) { Got.push_back(CommandText(Data)); };
  }
  bool Visible = true;
  std::vector<std::string> Got;
};

TEST_F(TabManagerTest, ConnectionResultsReachOnlyTheirOwnRegisteredVisibleOwner) {
  TFrame a, b;
  FTabs->RunCmdAction(&a, TCUAction::taLoadDatabases, nullptr, a.CallBack());
  FTabs->RunCmdAction(&b, TCUAction::taLoadDatabases, nullptr, b.CallBack());
  // Results in the other order: each still goes to the frame that asked.
  FCommands->Deliver(1, TStatusResult::srCmdSuccess, nullptr, std::string("for b"));
  FCommands->Deliver(0, TStatusResult::srCmdSuccess, nullptr, std::string("for a"));
  EXPECT_EQ((std::vector<std::string>{"for a"}), a.Got);
  EXPECT_EQ((std::vector<std::string>{"for b"}), b.Got);
  EXPECT_EQ(0u, FTabs->RunCmdCount());

  // A hidden owner gets nothing, and its result goes to no one else.
  a.Visible = false;
  FTabs->RunCmdAction(&a, TCUAction::taLoadDatabases, nullptr, a.CallBack());
  FTabs->RunCmdAction(&b, TCUAction::taLoadDatabases, nullptr, b.CallBack());
  FCommands->Deliver(2, TStatusResult::srCmdSuccess, nullptr, std::string("hidden a"));
  FCommands->Deliver(3, TStatusResult::srCmdSuccess, nullptr, std::string("second b"));
  EXPECT_EQ(1u, a.Got.size());
  EXPECT_EQ((std::vector<std::string>{"for b", "second b"}), b.Got);

  // A cancelled owner gets nothing either.
  FTabs->RunCmdAction(&b, TCUAction::taTestConnect, nullptr, b.CallBack());
  FTabs->CancelRunCmd(&b);
  FCommands->Deliver(4, TStatusResult::srCmdSuccess, nullptr, std::string("cancelled"));
  EXPECT_EQ(2u, b.Got.size());

  // A command that cannot start leaves nothing waiting.
  struct TRefusing : TFakeCommands {
    using TFakeCommands::TFakeCommands;
    void ConnectCommand(TCUAction, const TObject*, TControlCallback) override {
      throw std::logic_error("ConnectCmd must send through a connection");
    }
  } throwing(*FControl);
  FTabs->SetCommandPort(&throwing);
  EXPECT_THROW(FTabs->RunCmdAction(&b, TCUAction::taTestConnect, nullptr, b.CallBack()), std::logic_error);
  EXPECT_EQ(0u, FTabs->RunCmdCount());
  FTabs->SetCommandPort(FCommands.get());

  // Once the program closes, a result asks its command to stop.
  FTabs->RunCmdAction(&b, TCUAction::taTestConnect, nullptr, b.CallBack());
  FTabs->Closer().SetApplicationClosed();
  EXPECT_TRUE(FCommands->Deliver(5, TStatusResult::srCmdSuccess, nullptr, std::string("late")));
  EXPECT_EQ(2u, b.Got.size());
}

TEST_F(TabManagerTest, StandInFormsShowARunsResultInTheTabAndTheProjectManager) {
  StartStandIns();
  TProjectListItem* entry = Entry("Vanished");
  auto* manager = dynamic_cast<TProjectManagerStandIn*>(FTabs->ProjectMgr());
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ(TProjectManagerStandIn::kCaption, FBar.Item(0)->Caption);
  TTabItem* tab = FTabs->RunProjectTab(*entry, false);
  auto* run = dynamic_cast<TRunTabStandIn*>(tab->Form.get());
  ASSERT_NE(nullptr, run);
  EXPECT_EQ(20, BarOf(tab)->Tag);

  bool cancel = false;
  FTabs->TabFlow(tab->TabID, TCUAction::taRunProject, TConnectSide::csiBoth, "Loading source",
                 nullptr, TStatusResult::srFlowProgress, cancel, 1, 3);
  EXPECT_EQ("Loading source", manager->ShownFor(entry));
  // The project file went away before the run: the controller's failure is what both show.
  FCommands->Deliver(0, TStatusResult::srCmdFail, nullptr, std::string("Cannot find project file x.orvp"));
  EXPECT_EQ((std::vector<std::string>{"Loading source", "Cannot find project file x.orvp"}), run->Lines());
  EXPECT_EQ("Cannot find project file x.orvp", manager->ShownFor(entry));
  EXPECT_EQ(0, BarOf(tab)->Tag) << "no longer busy";
  EXPECT_FALSE(entry->Running);
  EXPECT_FALSE(run->ThreadRunning());

  // The editor stand-in shows the load error too.
  TTabItem* edit = FTabs->EditProjectEditTab(entry);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(TCUAction::taEditProject, FCommands->Calls.back().Action);
  EXPECT_EQ(nullptr, FTabs->EditProjectEditTab(entry)) << "the open editor is selected instead";
  FCommands->Deliver(FCommands->Calls.size() - 1, TStatusResult::srCmdFail, nullptr, std::string("gone"));
  EXPECT_EQ("gone", dynamic_cast<TEditTabStandIn*>(edit->Form.get())->Text());
  EXPECT_THROW(FTabs->EditProjectEditTab(nullptr), std::runtime_error);
}

// A run's outcome reaches the project manager and an open editor of the project: failures as
// errors, progress as progress, anything else not at all; the tab is then closed or selected as
// asked. An edit renames the project's open tab.
TEST_F(TabManagerTest, RunOutcomesReachTheProjectManagerAndAnEditRenamesTheTab) {
  StartStandIns();
  auto* manager = dynamic_cast<TProjectManagerStandIn*>(FTabs->ProjectMgr());
  ASSERT_NE(nullptr, manager);
  TProjectListItem* entry = Entry("Outcome");
  TTabItem* run = FTabs->RunProjectTab(*entry, false);
  TTabItem* edit = FTabs->EditProjectEditTab(entry);
  ASSERT_NE(nullptr, run);
  ASSERT_NE(nullptr, edit);
  auto* editor = dynamic_cast<TEditTabStandIn*>(edit->Form.get());
  ASSERT_NE(nullptr, editor);
  FTabs->ShowPMAlert(entry, "Loading target", TStatusResult::srFlowProgress, TTabAction::taNone, TTabType::ttNA);
  EXPECT_EQ("Loading target", manager->ShownFor(entry));
  EXPECT_EQ("", editor->Text()) << "progress is not the editor's";
  FTabs->ShowPMAlert(entry, "Login failed", TStatusResult::srConnectFail, TTabAction::taNone, TTabType::ttNA);
  EXPECT_EQ("Login failed", manager->ShownFor(entry));
  EXPECT_EQ("Login failed", editor->Text()) << "the open editor shows the failure";
  FTabs->ShowPMAlert(entry, "all fine", TStatusResult::srCmdSuccess, TTabAction::taSelect, TTabType::ttNA);
  EXPECT_EQ("Login failed", manager->ShownFor(entry)) << "a success shows nothing";
  EXPECT_EQ(BarOf(run), FBar.SelectedTab()) << "but its tab is selected";

  entry->ProjectName = "Renamed";
  FTabs->UpdateTab(entry, kEditTabs);
  EXPECT_EQ("Edit Renamed", BarOf(edit)->Caption);
  General().TabDisplay = 1;
  FTabs->UpdateTab(entry, kRunTabs);
  EXPECT_EQ("SC: Renamed", BarOf(run)->Caption);
  // An edit that moved the project to another group has the whole list refreshed, once.
  FShell.Posted.clear();
  entry->IsGroupChanged = true;
  FTabs->UpdateTab(entry, kEditTabs);
  const auto refreshes = std::count_if(FShell.Posted.begin(), FShell.Posted.end(), [&](const TPostedMessage& M) {
    return M.Message == TTabMessage::PMRefresh && M.Target == FTabs->ProjectMgr();
  });
  EXPECT_EQ(1, refreshes);
  EXPECT_FALSE(entry->IsGroupChanged);

  FTabs->ShowPMAlert(entry, "", TStatusResult::srCmdSuccess, TTabAction::taClose, TTabType::ttNA);
  EXPECT_TRUE(run->Closed) << "closed without a close query";
  EXPECT_FALSE(BarOf(run) && BarOf(run)->Visible);
  // Without an open tab of its own kind the project shows nothing.
  FTabs->ShowPMAlert(entry, "late", TStatusResult::srCmdFail, TTabAction::taNone, TTabType::ttNA);
  EXPECT_EQ("Login failed", manager->ShownFor(entry));
}

TEST_F(TabManagerTest, EditorTabsTakeTheirTextsAndMisdirectedRequestsNameTheirReason) {
  StartStandIns();
  struct TCase {
    std::function<TTabItem*(TProjectListItem*)> Open;
    std::string Caption, Hint;
  };
  const TCase cases[] = {
      {[this](TProjectListItem* E) { return FTabs->NewProjectEditTab(E); }, "Edit P0", "New unsaved project"},
      {[this](TProjectListItem* E) { return FTabs->EditProjectEditTab(E); }, "Edit P1", ""},
      {[this](TProjectListItem* E) { return FTabs->ImportProjectTab(E); }, "Edit P2", "Import P2"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    TProjectListItem* entry = Entry("P" + std::to_string(n++));
    TTabItem* tab = c.Open(entry);
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(c.Caption, BarOf(tab)->Caption);
    EXPECT_EQ(c.Hint, BarOf(tab)->Hint);
    // A save (before a run) updates the tab: an edited or imported project's tab keeps its
    // caption.
    if (!c.Hint.empty() && c.Hint.rfind("Import ", 0) == 0) {
      FTabs->UpdateTab(entry, kEditTabs);
      EXPECT_EQ(c.Caption, BarOf(tab)->Caption) << "an imported project's editor was renamed";
      EXPECT_EQ(c.Hint, BarOf(tab)->Hint);
    }
  }
  auto message = [](const std::function<void()>& Call) {
    try {
      Call();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("(nothing raised)");
  };
  EXPECT_EQ("Just must have a project selected to edit", message([this] { FTabs->EditProjectEditTab(nullptr); }));
  EXPECT_EQ("You must provide a tabitem", message([this] { FTabs->ScriptProjectTab(nullptr, nullptr, false); }));
  EXPECT_EQ("You must provide a tabitem", message([this] { FTabs->PrintProjectTab(nullptr); }));
  TTabItem* manager = FTabs->FindTabItemByBarItem(FBar.Item(0), false);
  EXPECT_EQ("You have selected the project manager to refresh",
            message([&] { FTabs->ScriptProjectTab(manager, nullptr, false); }));
  EXPECT_EQ("You have selected the project manager to refresh", message([&] { FTabs->PrintProjectTab(manager); }));
}

// A duplicate is listed at once, untitled, before the editor has loaded what it copies; the
// command loads the original's file.
TEST_F(TabManagerTest, ADuplicateIsListedUntitledBeforeItsEditorLoadsTheOriginal) {
  StartStandIns();
  TProjectListItem* entry = Entry("Orig");
  const int listed = FList->Count();
  TTabItem* copy_tab = FTabs->DuplicateProjectEditTab(entry);
  ASSERT_NE(nullptr, copy_tab);
  EXPECT_EQ(listed + 1, FList->Count());
  TProjectListItem* copy = copy_tab->PMItem;
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(entry, copy);
  EXPECT_TRUE(copy->IsDup);
  EXPECT_NE(entry->ProjectName, copy->ProjectName) << "the copy has an untitled name of its own";
  EXPECT_NE(entry->ID, copy->ID) << "layouts and history find a project by its ID";
  EXPECT_EQ(copy, FList->FindByID(copy->ID));
  EXPECT_EQ("Edit " + entry->ProjectName, copy_tab->TabCaption);
  EXPECT_EQ("Copy of " + entry->ProjectName, copy_tab->TabHint);
  EXPECT_EQ(15, BarOf(copy_tab)->ImageIndex);
  EXPECT_EQ(TCUAction::taDupProject, FCommands->Calls.back().Action);
  EXPECT_EQ(entry->ProjectFilename, FCommands->Calls.back().File);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

bool PumpUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    Queue.WaitAndProcess(20);
  }
  return true;
}

/// The stand-in forms over the real controller, on a saved project with snapshot sides.
class TabRunLiveTest : public TabManagerTest {
protected:
  void SetUp() override {
    TabManagerTest::SetUp();
    InstallRunServices();
    StartStandIns();
    FTabs->SetCommandPort(nullptr);
  }
  void TearDown() override {
    FTabs.reset();
    TabManagerTest::TearDown();
  }
  TProjectListItem* SavedEntry(const std::string& Name) {
    const fs::path examples = test::FixturesDir().parent_path().parent_path() / "examples";
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    p->SetProjectName(Name);
    p->SetFilePath(FProjects);
    p->SetSourceType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename = (examples / "source.xml").string();
    auto* compare = static_cast<TSchemaCompareProject*>(p.get());
    compare->SetTargetType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(compare->TargetConnection())->Filename = (examples / "target.xml").string();
    p->CreateOptions();
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
    TProjectListItem* entry = Entry(Name);
    entry->ProjectFilename = p->FullFileName();
    return entry;
  }
};

TEST_F(TabRunLiveTest, ARunGoesThroughTheControllerAndEndsItsBusyMark) {
  TProjectListItem* entry = SavedEntry("Live");
  TTabItem* tab = FTabs->RunProjectTab(*entry, false);
  auto* run = dynamic_cast<TRunTabStandIn*>(tab->Form.get());
  ASSERT_NE(nullptr, run);
  EXPECT_EQ(20, BarOf(tab)->Tag);
  ASSERT_TRUE(PumpUntil(FQueue, [&] { return run->Result() != TStatusResult::srNone; }));
  EXPECT_EQ(TStatusResult::srProjectDone, run->Result()) << run->Lines().back();
  EXPECT_NE(nullptr, run->GetCurrentProject()) << "the tab keeps the project it ran";
  EXPECT_EQ(0, BarOf(tab)->Tag);
  EXPECT_FALSE(entry->Running);
  EXPECT_FALSE(FTabs->AnyRunning());
}

TEST_F(TabRunLiveTest, ClosingMidRunHidesCancelsAndFreesOnceTheThreadEnded) {
  TTabItem* tab = FTabs->RunProjectTab(*SavedEntry("Closing"), false);
  TTabBarItem* item = BarOf(tab);
  TTabForm* form = tab->Form.get();
  ASSERT_TRUE(FBar.UserClose(item));
  EXPECT_FALSE(item->Visible);
  // The pass asks the command to stop and tries again until the thread has gone.
  ASSERT_TRUE(PumpUntil(FQueue, [&] {
    FTabs->Closer().Timer()->Fire();
    return FBar.Count() == 1;
  }));
  EXPECT_TRUE(FTabs->Closer().TabRemove().empty());
  (void)form;
}

TEST_F(TabRunLiveTest, ACommandLineRunInTheWindowEndsWithItsExitCode) {
  TProjectListItem* entry = SavedEntry("FromCmdLine");
  TCmdLineData data;
  data.HasCmdLine = true;
  data.ProjectList = {entry->ProjectName};
  data.IsChangeMonitor = true;
  data.NewMonitor = 2;
  // The command line's passwords go with its run in the window as they do unattended, over
  // what the entry was given.
  data.SrcPass = "cli-source";
  data.TgtPass = "cli-target";
  entry->SourcePassword = "typed-source";
  bool finished = false;
  FTabs->HandleCmdLine(&data, [&finished] { finished = true; });
  // The run goes on from its reports: the test waits for the command line's end.
  ASSERT_TRUE(PumpUntil(FQueue, [&] { return finished; }));
  EXPECT_EQ(kExitDifferencesFound, data.ExitErrorCode);
  EXPECT_EQ("cli-source", FControl->TempPassword.Src);
  EXPECT_TRUE(FControl->TempPassword.IsSrcSet);
  EXPECT_EQ("cli-target", FControl->TempPassword.Tgt);
  EXPECT_TRUE(FControl->TempPassword.IsTgtSet);
  ASSERT_EQ(1, FShell.Count(TTabMessage::ChangeMonitor));
  EXPECT_EQ(2, std::find_if(FShell.Posted.begin(), FShell.Posted.end(), [](const TPostedMessage& M) {
                 return M.Message == TTabMessage::ChangeMonitor;
               })->WParam);
  EXPECT_FALSE(data.HasCmdLine);
  EXPECT_EQ(1, FBar.Count()) << "the run's tab is closed again";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(TabRunLiveTest, ConnectionCommandsOfTwoFramesOfOneKindReachEachItsOwn) {
  const fs::path examples = test::FixturesDir().parent_path().parent_path() / "examples";
  TSnapshotConnection source, target;
  source.Filename = (examples / "source.xml").string();
  target.Filename = (examples / "target.xml").string();
  TFrame a, b, hidden;
  hidden.Visible = false;
  FTabs->RunCmdAction(&a, TCUAction::taTestConnect, &source, a.CallBack());
  FTabs->RunCmdAction(&b, TCUAction::taTestConnect, &target, b.CallBack());
  FTabs->RunCmdAction(&hidden, TCUAction::taTestConnect, &source, hidden.CallBack());
  ASSERT_TRUE(PumpUntil(FQueue, [&] { return FTabs->RunCmdCount() == 0 && FControl->RunningCount() == 0; }));
  // One result each, none lost and none twice; the hidden frame's is dropped.
  EXPECT_EQ(1u, a.Got.size());
  EXPECT_EQ(1u, b.Got.size());
  EXPECT_TRUE(hidden.Got.empty());
}

} // namespace
} // namespace orv
