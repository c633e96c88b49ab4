// The script tab on the test servers: a MariaDB comparison's script executed from its tab
// converges the target; a long script is stopped by the stop message, and a close answered
// Yes cancels it while the form lives on until the run has ended; a PostgreSQL target cannot
// be executed against.

#include "script_tab_fixture.h"
#include "app/tab_closer.h"
#include "app/on_completion_host.h"
#include "model/on_completion.h"

#include "exec/result_rows.h"
#include "exec/result_view.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "support/file_text.h"
#include "support/test_servers.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace orv::ui::test_script {
namespace {

class ScriptTabLiveTest : public ScriptTabFixture {
protected:
  std::string SaveProject(const std::string& Name, const std::string& Type, const orv::test::TTestServer& Server,
                          const std::string& SourceDb, const std::string& TargetDb,
                          const std::vector<TCompAction>& Steps = {}) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    auto* project = static_cast<TSchemaCompareProject*>(p.get());
    project->SetProjectName(Name);
    project->SetFilePath(FProjects);
    project->SetSourceType(Type);
    project->SetTargetType(Type);
    const std::pair<TBaseConnection*, std::string> sides[] = {
        {project->SourceConnection(), SourceDb}, {project->TargetConnection(), TargetDb}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(Server.Host);
      dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
      side->SetUserName(Server.User);
      side->SetDatabase(database);
      side->SetSavePassword(true);
      side->SetPassword(Server.Password);
    }
    project->CreateOptions();
    if (!Steps.empty())
      project->OnCompletion()->Active = true;
    for (TCompAction action : Steps)
      project->OnCompletion()->Add()->SetAnAction(action);
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }
  /// An entry whose saved passwords are known, as the project manager lists one.
  TProjectListItem* LiveEntry(const std::string& Name, const std::string& File) {
    TProjectListItem* entry = Entry(Name, File);
    entry->SetAskSrcPassword(false);
    entry->SetAskTgtPassword(false);
    return entry;
  }
  static bool LastIsCompletion(TfSvrSync& Form) {
    const TResultRows* rows = Form.Runner()->Runner().Runner();
    return rows && !rows->RowList.empty() && IsCompletionRecord(*rows->RowList.back());
  }
};

TEST_F(ScriptTabLiveTest, AMariaDBScriptExecutedFromItsTabConvergesTheTarget) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_ss");
  orv::test::TMySQLTestDatabase target(server, "_st");
  source.Exec("create table t (id integer primary key, v varchar(10), w integer)");
  source.Exec("create table extra (id integer primary key)");
  target.Exec("create table t (id integer primary key, v varchar(10))");
  const std::string file = SaveProject("LiveScript", "TMySQLConnection", server, source.Name, target.Name);
  Start();
  TProjectListItem* entry = LiveEntry("LiveScript", file);
  TfSvrSync* form = OpenScriptTab(*entry);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->ExecuteButton()->isEnabled()) << "a MariaDB target can be run against";
  // Shown as the window shows a selected tab: its page, then the form.
  FMaster->ShowTabForm(form);
  form->Show();
  QTest::keyClick(form, Qt::Key_F6);
  // F6 is the Execute button's shortcut: the button's click follows after its animation.
  EXPECT_TRUE(PumpUntil([&] { return form->IsScripting() || LastIsCompletion(*form); }, 5)) << "F6 executes";
  ASSERT_TRUE(PumpUntil([&] { return !form->Runner()->Running() && !form->IsScripting(); }));
  ASSERT_TRUE(LastIsCompletion(*form)) << ::testing::PrintToString(FServices.Toasts);
  EXPECT_EQ(form->Runner()->Runner().Runner()->FTotalErrors, 0);
  EXPECT_TRUE(form->ExecuteButton()->isEnabled()) << "the end of the run enables the actions again";

  // Comparing again finds nothing left to do.
  TTabItem* again = Tabs().RunProjectTab(*Entry("LiveScriptAgain", file), true);
  ASSERT_NE(again, nullptr);
  auto* run = dynamic_cast<TfSchemaCompare*>(again->Form.get());
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(PumpUntil([run] { return !run->IsPending(); }));
  ASSERT_NE(run->GetCurrentProject(), nullptr);
  const TResultTotals totals = run->GetCurrentProject()->GetCompareTotals();
  EXPECT_EQ(totals.FInSource + totals.FDifferent + totals.FInTarget, 0);
}

/// The window's tab bar, with every tag it is told to show recorded on the way.
class TTagRecordingBar : public TTabBarView {
public:
  explicit TTagRecordingBar(TTabBarView& Bar) : FBar(Bar) {}
  void SetEvents(TTabBarEvents* Events) override { FBar.SetEvents(Events); }
  int Count() const override { return FBar.Count(); }
  TTabBarItem* Item(int Index) const override { return FBar.Item(Index); }
  int IndexOf(const TTabBarItem* Item) const override { return FBar.IndexOf(Item); }
  TTabBarItem* AddTab(const std::string& Caption, int Position) override { return FBar.AddTab(Caption, Position); }
  void Delete(TTabBarItem* Item) override { FBar.Delete(Item); }
  TTabBarItem* SelectedTab() const override { return FBar.SelectedTab(); }
  void SetSelectedTab(TTabBarItem* Item) override { FBar.SetSelectedTab(Item); }
  void ItemChanged(TTabBarItem* Item) override {
    Tags[Item].push_back(Item->Tag);
    FBar.ItemChanged(Item);
  }
  void Repaint() override { FBar.Repaint(); }
  std::map<const TTabBarItem*, std::vector<int>> Tags;

private:
  TTabBarView& FBar;
};

// An execute step of a MariaDB comparison run in the window deploys its script to the target;
// while the script runs the comparison's tab shows the busy mark of a running script (tag 21)
// on the window's tab bar, and the mark goes once the script has ended.
TEST_F(ScriptTabLiveTest, AnExecuteStepRunInTheWindowDeploysItsScript) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_es");
  orv::test::TMySQLTestDatabase target(server, "_et");
  source.Exec("create table t (id integer primary key, v varchar(10), w integer)");
  target.Exec("create table t (id integer primary key, v varchar(10))");
  const std::string file =
      SaveProject("StepRun", "TMySQLConnection", server, source.Name, target.Name, {TCompAction::caExecuteSync});
  InstallOnCompletionHost(*FManager);
  Start();
  TProjectListItem* entry = LiveEntry("StepRun", file);
  TTabBarView* window_bar = Tabs().TabBar();
  ASSERT_NE(window_bar, nullptr);
  TTagRecordingBar bar(*window_bar);
  Tabs().SetTabBar(&bar);
  TTabItem* run = Tabs().RunProjectTab(*entry, false);
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return entry->IsOnCComplete && !entry->IsActive(); }, 60));
  TTabBarItem* run_bar = Tabs().FindTab(run);
  ASSERT_NE(run_bar, nullptr);
  const std::vector<int>& told = bar.Tags[run_bar];
  const auto marked = std::find(told.begin(), told.end(), 21);
  EXPECT_NE(marked, told.end()) << ::testing::PrintToString(told);
  EXPECT_NE(std::find(marked, told.end(), 0), told.end()) << "the mark goes after the script";
  EXPECT_NE(run_bar->Tag, 21) << "the mark of a running script stays after it";
  Tabs().SetTabBar(window_bar);
  auto query = target.Admin().CreateQuery();
  query->SetSQL("select count(*) from information_schema.columns where table_schema = database() "
                "and table_name = 't' and column_name = 'w'");
  query->Open();
  EXPECT_EQ(query->AsString(0), "1") << "the step's script reached the target";
  FMaster.reset();
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
}

// The script a save step shows in its "Script <project>" tab has the header of the
// comparison's own script tab: Save writes it where the user says, Execute runs it on the
// target; and once that tab is closed the comparison's Script can make the script again.
TEST_F(ScriptTabLiveTest, AStepsScriptTabSavesAndExecutesAsTheComparisonsOwnDoes) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_os");
  orv::test::TMySQLTestDatabase target(server, "_ot");
  source.Exec("create table t (id integer primary key, v varchar(10), w integer)");
  target.Exec("create table t (id integer primary key, v varchar(10))");
  const std::string file =
      SaveProject("StepTab", "TMySQLConnection", server, source.Name, target.Name, {TCompAction::caSyncSave});
  InstallOnCompletionHost(*FManager);
  Start();
  TProjectListItem* entry = LiveEntry("StepTab", file);
  TTabItem* run = Tabs().RunProjectTab(*entry, false);
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return entry->IsOnCComplete && !entry->IsActive(); }, 60));
  TTabItem* step_tab = nullptr;
  for (TTabItem* tab : Tabs().Tabs())
    if (!tab->Closed && tab->TabType == TTabType::ttScript && tab->TabCaption == "Script StepTab")
      step_tab = tab;
  ASSERT_NE(step_tab, nullptr) << "the save step showed no script tab";
  auto* page = dynamic_cast<QWidget*>(step_tab->Form.get());
  ASSERT_NE(page, nullptr);
  auto* runner = page->findChild<TfStdDataDisplay*>();
  ASSERT_NE(runner, nullptr);
  const std::string script = runner->Runner().ScriptText;
  ASSERT_NE(script.find("ADD COLUMN"), std::string::npos) << script;
  auto* execute = page->findChild<QToolButton*>("bSync");
  auto* save = page->findChild<QToolButton*>("bSave");
  ASSERT_TRUE(execute && save) << "the step's script tab has no Execute or Save";
  EXPECT_EQ(execute->text().toStdString(), "Execute");
  EXPECT_TRUE(execute->isEnabled()) << "a MariaDB target can be run against";
  EXPECT_TRUE(save->isEnabled());

  // Save: the box's file gets the script.
  const std::filesystem::path saved = FHome.Root() / "step-tab-copy.sql";
  FServices.SaveAnswer = saved.string();
  QTest::mouseClick(save, Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(saved); }, 20)) << ::testing::PrintToString(FServices.Toasts);
  EXPECT_NE(orv::test::ReadText(saved).find("ADD COLUMN"), std::string::npos);

  // Execute: the target takes the script, and the buttons come back at the run's end.
  QTest::mouseClick(execute, Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return !runner->Running() && execute->isEnabled(); }, 60));
  auto query = target.Admin().CreateQuery();
  query->SetSQL("select count(*) from information_schema.columns where table_schema = database() "
                "and table_name = 't' and column_name = 'w'");
  query->Open();
  EXPECT_EQ(query->AsString(0), "1") << "the tab's script reached the target";
  query->Close();

  // Closed, the step's tab leaves the comparison's Script usable.
  auto* compare = dynamic_cast<TfSchemaCompare*>(run->Form.get());
  ASSERT_NE(compare, nullptr);
  TTabBarItem* bar = Tabs().FindTab(step_tab);
  ASSERT_NE(bar, nullptr);
  Tabs().Closer().DoCloseTab(bar);
  PumpUntil([&] {
    Tabs().Closer().Timer()->Fire();
    return false;
  }, 1);
  EXPECT_TRUE(compare->Action("aScript")->isEnabled()) << "Script stays disabled after the step's tab closed";
  FMaster.reset();
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
}

TEST_F(ScriptTabLiveTest, ALongScriptStopsOnRequestAndACloseAnsweredYesCancelsIt) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_ls");
  orv::test::TMySQLTestDatabase target(server, "_lt");
  source.Exec("create table t (id integer primary key, w integer)");
  target.Exec("create table t (id integer primary key)");
  const std::string file = SaveProject("LongScript", "TMySQLConnection", server, source.Name, target.Name);
  Start();
  TProjectListItem* entry = LiveEntry("LongScript", file);
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  std::string script;
  for (int i = 0; i < 300; ++i)
    script += "select sleep(0.1);\n";
  form->Runner()->Editor().SetText(script);
  form->StartScriptExecution();
  ASSERT_TRUE(form->Runner()->Running()) << ::testing::PrintToString(FServices.Toasts);
  ASSERT_TRUE(PumpUntil([&] { return form->Runner()->Runner().Runner()->RowList.size() >= 2; }));
  // The stop message names the tab's entry.
  PostWindowMessage(form, wmStopScripting, std::intptr_t(0), reinterpret_cast<std::intptr_t>(entry));
  ASSERT_TRUE(PumpUntil([&] { return !form->Runner()->Running(); }, 20));
  EXPECT_EQ(form->Runner()->Runner().Runner()->RowList.back()->ColData[0], "*** Script stopped by request ***");

  // Again, and this time the tab is closed mid-run.
  form->StartScriptExecution();
  ASSERT_TRUE(form->Runner()->ThreadRunning());
  const int id = tab->TabID;
  TTabBarItem* bar = Tabs().FindTab(tab);
  QPointer<TfStdDataDisplay> runner = form->Runner();
  // Answered No: the tab stays, and its run goes on uncancelled.
  FServices.Yes = false;
  Tabs().Closer().DoCloseTab(bar);
  ASSERT_EQ(FServices.Questions.size(), 1u) << "closing a running script asks";
  EXPECT_EQ(FServices.Questions[0],
            "A script is currently executing and closing this tab will terminate the script possibly leaving "
            "your database in an unexpected state. Are you sure you want to close now?");
  EXPECT_TRUE(bar->Visible) << "No keeps the tab";
  EXPECT_FALSE(form->CancelCmd());
  const size_t rows = form->Runner()->Runner().Runner()->RowList.size();
  ASSERT_TRUE(PumpUntil([&] { return form->Runner()->Runner().Runner()->RowList.size() > rows + 1; }, 20))
      << "the run goes on";
  EXPECT_TRUE(form->Runner()->ThreadRunning());
  FServices.Questions.clear();
  FServices.Yes = true;
  Tabs().Closer().DoCloseTab(bar);
  EXPECT_EQ(FServices.Questions.size(), 1u) << "closing a running script asks";
  EXPECT_FALSE(bar->Visible) << "the tab leaves the bar at once";
  ASSERT_NE(Tabs().FindTab(id), nullptr) << "the form lives while its run reports";
  ASSERT_TRUE(PumpUntil(
      [&] {
        Tabs().Closer().Timer()->Fire();
        return Tabs().FindTab(id) == nullptr;
      },
      30))
      << "the cancelled run ends and the tab is freed";
  EXPECT_TRUE(runner.isNull());
}

TEST_F(ScriptTabLiveTest, APostgreSQLTargetLeavesExecuteDisabled) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_ss");
  orv::test::TPgTestDatabase target(server, "orv_st");
  source.Exec("create table t (id integer primary key, w integer)");
  target.Exec("create table t (id integer primary key)");
  const std::string file = SaveProject("PgScript", "TPGConnection", server, source.Name(), target.Name());
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  Start();
  TfSvrSync* form = OpenScriptTab(*Entry("PgScript", file));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->ExecuteButton()->isEnabled());
  EXPECT_FALSE(form->CanRunScript());
}

} // namespace
} // namespace orv::ui::test_script
