// The project editor's Run on the MariaDB test server: the project is saved through the
// controller, then runs in its run tab (busy while it runs); a cancel stops the run; a save
// that fails (its folder is a file) runs nothing.

#include "app/tab_standins.h"
#include "app/support/tab_doubles.h"
#include "core/base_object.h"
#include "core/preferences.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/map_list.h"
#include "model/schema.h"
#include "model/link_settings.h"
#include "project/project_files_manager.h"
#include "project/schema_compare_project.h"
#include "support/test_servers.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/click_label.h"
#include "ui/projects/mysql_connect.h"

#include <QtTest/QTest>
#include <gmock/gmock.h>
#include <QtWidgets/QPushButton>

#include "edit_project_fixture.h"
#include "ui/support/hosted_page.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv::ui {
namespace {

class EditProjectLiveTest : public test::EditProjectTest {
protected:
  void StartLive() {
    ASSERT_NO_FATAL_FAILURE(StartEditorViews(/*RealCommands=*/true));
    FFactory = std::make_unique<TStandInFormFactory>(*FTabs);
    FTabs->SetTabBar(&FBar);
    FTabs->SetShell(&FShell);
    FTabs->SetFormFactory(FFactory.get());
  }
  // The guard covers a test that is skipped before StartLive. The wait lets a run that is still
  // going wind down before the fixture is torn down. Its result is ignored, so reaching the limit
  // does not fail the test here.
  void TearDown() override {
    if (FTabs)
      PumpUntil([this] { return !FTabs->AnyRunning(); }, 3);
    test::EditProjectTest::TearDown();
  }
  // Builds an unsaved project with complete login details on both sides. Source and Target are
  // database names on the same server, and they may be equal when a test needs only one database.
  std::unique_ptr<TBaseProject> MariaProject(const orv::test::TTestServer& Server, const std::string& Source,
                                             const std::string& Target) {
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, FManager->Preferences());
    // The cast relies on the ptSchemaCompare passed just above.
    auto& compare = static_cast<TSchemaCompareProject&>(*project);
    compare.SetProjectName("Maria run");
    // The kinds are set before the connections are fetched below, because the port is reached by
    // casting each connection to TLinkSettings. That reference cast throws std::bad_cast if a side
    // is of another kind.
    compare.SetSourceType("TMySQLConnection");
    compare.SetTargetType("TMySQLConnection");
    const std::pair<TBaseConnection*, std::string> sides[] = {{compare.SourceConnection(), Source},
                                                              {compare.TargetConnection(), Target}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(Server.Host);
      dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
      side->SetUserName(Server.User);
      side->SetSavePassword(true);
      side->SetPassword(Server.Password);
      side->SetDatabase(database);
    }
    return project;
  }
  // Takes ownership of the project. The entry is made from the project's name first, since Project
  // is empty once it has been moved into DeliverLoad. The editor is initialised and shown before
  // the project reaches it.
  void Open(std::unique_ptr<TBaseProject> Project) {
    FEntry = Entry(Project->ProjectName());
    NewEditor(FEntry);
    Editor->FormInit(FEntry, FManager.get());
    test::ShowHostedForm(*Editor);
    DeliverLoad(std::move(Project));
  }
  /// The newest run tab of the entry, or nil.
  TTabItem* RunTab() const {
    // The loop does not stop at a match, so the last open tab in the list wins. Closed tabs are
    // passed over, which lets a second run be told from the one it replaced.
    TTabItem* found = nullptr;
    for (TTabItem* tab : FTabs->Tabs())
      if (tab->TabType == TTabType::ttSchemaCompare && tab->PMItem == FEntry && !tab->Closed)
        found = tab;
    return found;
  }

  std::unique_ptr<TStandInFormFactory> FFactory;
  orv::test::TFakeTabBar FBar;
  orv::test::TFakeShell FShell;
  // Not owned here; null until Open sets it, and replaced by each further Open.
  TProjectListItem* FEntry = nullptr;
};

TEST_F(EditProjectLiveTest, RunSavesThenRunsInTheRunTabAndACancelStopsIt) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_es");
  orv::test::TMySQLTestDatabase target(server, "_et");
  source.Exec("create table t (id integer primary key, v varchar(10))");
  // The extra column w makes the two sides differ, so the comparison has something to find.
  target.Exec("create table t (id integer primary key, v varchar(10), w integer)");
  StartLive();
  Open(MariaProject(server, source.Name, target.Name));
  TBaseProject& project = *Editor->GetCurrentProject();
  // Set before the run, because the run saves first and the file is expected under this folder.
  project.SetFilePath(FProjects);
  Editor->aRunEditExecute();
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }, 120));
  EXPECT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
  EXPECT_TRUE(std::filesystem::exists(project.FullFileName()));
  TTabItem* run = RunTab();
  ASSERT_NE(run, nullptr);
  TTabBarItem* item = FTabs->FindTab(run);
  ASSERT_NE(item, nullptr);
  // Read before events are pumped again, while the run that followed the save is still under way.
  EXPECT_EQ(item->Tag, 20) << "busy while it runs";
  auto* form = dynamic_cast<TRunTabStandIn*>(run->Form.get());
  ASSERT_NE(form, nullptr);
  // srNone means that no result has arrived yet; any other status ends the wait, and the next line
  // tells success from failure.
  ASSERT_TRUE(PumpUntil([form] { return form->Result() != TStatusResult::srNone; }, 120));
  EXPECT_FALSE(IsFailureStatus(form->Result())) << (form->Lines().empty() ? "" : form->Lines().back());
  // The entry has to be free again before the second run is started.
  ASSERT_TRUE(PumpUntil([this] { return !FEntry->IsActive(); }));

  // A second run, cancelled at once, ends without a comparison.
  Editor->aRunEditExecute();
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }, 120));
  TTabItem* again = RunTab();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, run) << "a forced run replaces the tab";
  // The cancel is set right after the save wait ends, with no pumping in between, to reach the run
  // before it can finish.
  again->Form->SetCancelCmd(true);
  ASSERT_TRUE(PumpUntil([again] { return !again->CommandRunning(); }, 120));
  auto* stopped = dynamic_cast<TRunTabStandIn*>(again->Form.get());
  ASSERT_NE(stopped, nullptr);
  // Only a completed comparison is ruled out; the exact status of a cancelled run is left open.
  EXPECT_NE(stopped->Result(), TStatusResult::srProjectDone);
}

TEST_F(EditProjectLiveTest, TestOfTheSourceThroughTheMySQLFrameEndsAndFreesTheSide) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_ts");
  StartLive();
  Open(MariaProject(server, source.Name, source.Name));
  ASSERT_NE(Editor->Source->ActiveConnectForm, nullptr);
  Editor->TestConnectButton(TSide::tsSource);
  // The flag is up as soon as the call returns, before any event is pumped, so the second click
  // below meets a test in progress.
  EXPECT_TRUE(Editor->RunningTestSrc);
  Editor->TestConnectButton(TSide::tsSource); // a second click while it runs does nothing
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunningTestSrc; }));
  const std::string result = Editor->Source->ActiveConnectForm->ConnectError();
  // rfind with position 0 is a prefix test: it gives 0 for a text that starts with "OK" and npos
  // for one such as "not OK".
  EXPECT_EQ(result.rfind("OK", 0), 0u) << result;
  EXPECT_FALSE(Editor->RunningTestTgt);
}

TEST_F(EditProjectLiveTest, AFailedSaveRunsNothing) {
  ORV_REQUIRE_MARIADB(server);
  StartLive();
  // These databases are not created by the test, as the run must stop at the save, before it needs
  // them.
  Open(MariaProject(server, "orv_none_s", "orv_none_t"));
  const std::string blocker = FProjects + "not_a_folder";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // save tries to use its path as a folder.
  std::ofstream(blocker) << "x";
  TBaseProject& project = *Editor->GetCurrentProject();
  project.SetFilePath(blocker);
  Editor->aRunEditExecute();
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }, 120));
  EXPECT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaveFailed);
  EXPECT_EQ(LastToast(), "Your project " + project.FullFileName() + " failed to save");
  EXPECT_EQ(RunTab(), nullptr);
  EXPECT_FALSE(FEntry->IsActive());
}

TEST_F(EditProjectLiveTest, APostgreSQLMapUsedAsAFilterLoadsOnlyItsCaseSensitiveSchema) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase database(server, "orv_edit_map");
  // PostgreSQL folds unquoted names to lower case, so the quotes are what keep the capital in
  // "Sales". The schema other is there to show up in the result if the filter does not work.
  database.Exec("create schema \"Sales\"; create table \"Sales\".s_t (id int); "
                "create schema other; create table other.o_t (id int)");
  StartLive();
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, FManager->Preferences());
  auto& compare = static_cast<TSchemaCompareProject&>(*project);
  compare.SetProjectName("Pg map");
  compare.SetSourceType("TPGConnection");
  compare.SetTargetType("TPGConnection");
  for (TBaseConnection* side : {compare.SourceConnection(), compare.TargetConnection()}) {
    side->SetServerName(server.Host);
    dynamic_cast<TLinkSettings&>(*side).Port = server.Port;
    side->SetUserName(server.User);
    side->SetSavePassword(true);
    side->SetPassword(server.Password);
    side->SetDatabase(database.Name());
  }
  Open(std::move(project));
  TBaseProject& edited = *Editor->GetCurrentProject();
  // The map has to be both active and applied as a filter for its names to limit what is loaded.
  edited.MapList()->SetActive(true);
  edited.MapList()->ApplyAsFilter = true;
  TMapItem* item = edited.MapList()->Add();
  item->SetSourceName("Sales");
  item->SetTargetName("Sales");
  Editor->SetConnection(true);
  // The name arrives quoted and with its capital kept; a lower-case 'sales' would match no schema
  // on the server.
  ASSERT_EQ(edited.SourceConnection()->GetSchemaToInclude(), "'Sales'");

  std::vector<std::string> tables;
  bool done = false;
  // The callback can be called with no final status yet, so it gathers tables whenever a schema
  // comes and sets done only for a status other than srNone.
  FControl->ReplayCmd(-1, TCUAction::taLoadSchema, &edited, TConnectSide::csiSource,
                      [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
                        if (TSchema* schema = CommandSchema(Data))
                          for (int i = 0; i < schema->Tables().Count(); ++i)
                            tables.push_back(schema->Tables().As<TBaseObject>(i)->GetName());
                        if (Status != TStatusResult::srNone)
                          done = true;
                      },
                      nullptr);
  // The callback holds references to tables and done, so the test also waits until no command is
  // running; a late call would otherwise write to locals that are gone.
  ASSERT_TRUE(PumpUntil([&] { return done && FControl->RunningCount() == 0; }));
  // The exact match proves both that s_t was loaded and that o_t was left out.
  EXPECT_EQ(tables, (std::vector<std::string>{"s_t"}));
}

/// Types Text into Edit as a user does: all of it selected, then the keys.
static void TypeOver(QLineEdit* Edit, const std::string& Text) {
  // Key events make the edit emit textEdited, which setText does not, so handlers of user input
  // run too. An empty Text leaves the field cleared.
  Edit->setFocus();
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_Backspace);
  QTest::keyClicks(Edit, QString::fromStdString(Text));
}

// Gives an empty string when the file can't be opened.
static std::string FileText(const std::string& Path) {
  std::ifstream in(Path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A wrong password typed after a run fails the test, naming where it went; the right one typed
// next passes; nothing of the failed test is saved or remembered. Before, the passwords of the
// last run replaced the typed one in every test and database list.
TEST_F(EditProjectLiveTest, ATypedPasswordIsTakenEveryTimeItChangesOnBothServers) {
  const auto maria = orv::test::MariaDBTestServer();
  const auto pg = orv::test::PostgresTestServer();
  if (!maria || !pg)
    GTEST_SKIP() << "no MariaDB or PostgreSQL test server: run through scripts/test";
  orv::test::TMySQLTestDatabase source(*maria, "_pw");
  orv::test::TPgTestDatabase pg_source(*pg, "orv_edit_pw");
  StartLive();
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  // Project is a factory, so each project is built only when its turn comes. Server refers to
  // maria or pg above, which outlive the cases.
  struct TCase {
    const char* Kind;
    std::function<std::unique_ptr<TBaseProject>()> Project;
    const orv::test::TTestServer& Server;
    std::string Database;
  };
  // Starts from the MariaDB project and overwrites it. The kinds change first, and the connections
  // are fetched after that, so the details land on the PostgreSQL sides.
  auto pg_project = [&] {
    std::unique_ptr<TBaseProject> project = MariaProject(*maria, source.Name, source.Name);
    auto& compare = static_cast<TSchemaCompareProject&>(*project);
    compare.SetProjectName("Pg password");
    compare.SetSourceType("TPGConnection");
    compare.SetTargetType("TPGConnection");
    for (TBaseConnection* side : {compare.SourceConnection(), compare.TargetConnection()}) {
      side->SetServerName(pg->Host);
      dynamic_cast<TLinkSettings&>(*side).Port = pg->Port;
      side->SetUserName(pg->User);
      side->SetSavePassword(false);
      side->SetPassword(pg->Password);
      side->SetDatabase(pg_source.Name());
    }
    return project;
  };
  auto maria_project = [&] {
    std::unique_ptr<TBaseProject> project = MariaProject(*maria, source.Name, source.Name);
    for (TBaseConnection* side : {project->SourceConnection(), project->TargetConnection()})
      side->SetSavePassword(false);
    return project;
  };
  const TCase cases[] = {{"MariaDB", maria_project, *maria, source.Name},
                         {"PostgreSQL", pg_project, *pg, pg_source.Name()}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    // The first case's editor goes before the next one is opened; the controller, tabs and
    // preferences carry over from case to case.
    Editor.reset();
    Open(c.Project());
    TBaseProject& project = *Editor->GetCurrentProject();
    project.SetFilePath(FProjects);
    // A run first: it leaves the run's passwords with the controller.
    Editor->aRunEditExecute();
    ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }, 120));
    ASSERT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
    TTabItem* run = RunTab();
    ASSERT_NE(run, nullptr);
    auto* form = dynamic_cast<TRunTabStandIn*>(run->Form.get());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(PumpUntil([form] { return form->Result() != TStatusResult::srNone; }, 120));
    ASSERT_TRUE(PumpUntil([this] { return !FEntry->IsActive(); }));
    // The file and the server count are taken once the run has ended, so that its own writes are
    // not blamed on the failed test below.
    const std::string saved = FileText(project.FullFileName());
    TServerList* servers = FFiles->ServersList();
    const int remembered = servers ? servers->Count() : 0;

    // Both kinds go through this cast, so the PostgreSQL frame must be a TfMySQLConnect as well.
    auto* frame = dynamic_cast<TfMySQLConnect*>(Editor->Source->ActiveConnectForm);
    ASSERT_NE(frame, nullptr);
    // Clicks the source's test button, waits for the end and returns the frame's message. It uses
    // EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    auto test = [&] {
      QTest::mouseClick(Editor->bSourceTest, Qt::LeftButton);
      EXPECT_TRUE(PumpUntil([this] { return !Editor->RunningTestSrc; }));
      return frame->ConnectError();
    };
    // A new password empties the database box: the user names the database again.
    TypeOver(frame->ePassword, "wrong " + c.Server.Password);
    TypeOver(frame->cbDatabase, c.Database);
    const std::string failed = test();
    EXPECT_NE(failed.rfind("OK", 0), 0u) << "a wrong password passed: " << failed;
    // The message must name the place as host and port, so host "db" with port 3306 has to appear
    // as "db:3306", and the database in double quotes.
    EXPECT_THAT(failed, ::testing::HasSubstr(c.Server.Host + ":" + std::to_string(c.Server.Port)));
    EXPECT_THAT(failed, ::testing::HasSubstr("\"" + c.Database + "\""));
    EXPECT_NE(frame->lError->text().toStdString(), "Test connection successful");
    EXPECT_TRUE(frame->lError->isVisible()) << "the result is shown";
    EXPECT_EQ(FileText(project.FullFileName()), saved) << "a failed test saves nothing";
    EXPECT_EQ(servers ? servers->Count() : 0, remembered) << "a failed test remembers nothing";

    TypeOver(frame->ePassword, c.Server.Password);
    TypeOver(frame->cbDatabase, c.Database);
    const std::string passed = test();
    EXPECT_EQ(passed.rfind("OK", 0), 0u) << passed;
    EXPECT_EQ(frame->lError->text().toStdString(), "Test connection successful");

    // Wrong, right, wrong: the last step shows that a password that has just passed is not reused
    // in place of the newly typed one.
    TypeOver(frame->ePassword, "wrong again");
    EXPECT_NE(test().rfind("OK", 0), 0u) << "a second wrong password passed";
  }
}

} // namespace
} // namespace orv::ui
