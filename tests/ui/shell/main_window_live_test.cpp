// Runs from the main window's tabs against the test servers: a MariaDB schema comparison runs
// through the controller with its busy mark, and a tab closed mid-run is hidden, cancelled and
// freed once its thread has ended; a PostgreSQL schema view reads its source alone.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "app/tab_closer.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "support/settings_home_test.h"
#include "support/test_servers.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Drives a real TfMainWindow against live database servers. A test creates its tables, writes a
// project file, calls Start, adds a list entry for that file and hands it to RunProjectTab. The
// run then advances only while the test pumps, because nothing else here serves FQueue or the Qt
// event loop. Entry needs the window that Start makes, and Tabs() is usable only after the pump
// inside Start. The password key is process-wide state, set before and cleared after each test.
class MainWindowLiveTest : public orv::test::TSettingsHomeTest {
protected:
  void SetUp() override {
    InstallRunServices();
    Crypto::SetPasswordKeyText(std::string("main-window-live-test-key"));
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
  }
  // The window goes first: it was given raw pointers to FQueue, FCmd and the base class's
  // FManager, so it must not outlive them.
  void TearDown() override {
    FMaster.reset();
    Crypto::SetPasswordKeyText(std::nullopt);
  }

  std::string SaveProject(const std::string& Name, const orv::test::TTestServer& Server,
                          const std::string& SourceDb, const std::string& TargetDb) {
    return SaveLiveProject(Name, "TMySQLConnection", Server, SourceDb, TargetDb,
                           {.StoredPassword = Server.Password});
  }

  // Terminate is replaced by an empty function so that a forced end requested by the window cannot
  // stop the test process. The closing Pump delivers the start the window posts to itself, which
  // creates the tab manager.
  void Start() {
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    FMaster->show();
    Pump();
  }
  void Pump() {
    FQueue.ProcessPending();
    QCoreApplication::processEvents();
  }
  /// Pumps until Done or a minute has passed; Done's last answer.
  bool PumpUntil(const std::function<bool()>& Done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(20);
      QCoreApplication::processEvents();
    }
    // Asks once more, so a condition met in the last pass before the deadline still counts. Done
    // therefore runs at least twice and must bear repeated calls, even after it has returned true.
    return Done();
  }
  // The list keeps the entry and the caller only borrows the pointer. The type is a schema
  // comparison unless the caller changes it before the run.
  TProjectListItem* Entry(const std::string& Name, const std::string& File) {
    TProjectList* list = FMaster->ProjectFiles()->ProjectList();
    TProjectListItem* entry = list->Add();
    entry->ProjectName = Name;
    entry->ProjectFilename = File;
    entry->ProjectType = TProjectType::ptSchemaCompare;
    return entry;
  }

  // Members are destroyed in reverse order, so FMaster stays last, after the queue and command
  // line it points to.
  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<TfMainWindow> FMaster;
};

TEST_F(MainWindowLiveTest, ASchemaComparisonRunsInItsTabAndAClosedRunIsFreedAfterItsThread) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_s");
  orv::test::TMySQLTestDatabase target(server, "_t");
  source.Exec("create table t (id integer primary key, v varchar(10))");
  // Column w exists only in the target, so table t differs and the results tree has something to
  // show.
  target.Exec("create table t (id integer primary key, v varchar(10), w integer)");
  const std::string file = SaveProject("LiveWindow", server, source.Name, target.Name);
  Start();
  ASSERT_NE(nullptr, FMaster->Tabs());
  TTabManager& tabs = *FMaster->Tabs();

  TTabItem* tab = tabs.RunProjectTab(*Entry("LiveWindow", file), false);
  ASSERT_NE(nullptr, tab);
  TTabBarItem* item = tabs.FindTab(tab);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(20, item->Tag) << "busy while it runs";
  auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
  ASSERT_NE(nullptr, form);
  TProjectListItem* first = tab->PMItem;
  ASSERT_TRUE(PumpUntil([form] { return !form->IsPending(); }));
  EXPECT_EQ(TItemStatus::psLoadDone, first->ItemStatus) << first->AlertMsg;
  EXPECT_GT(form->Model()->rowCount(), 0) << "the results tree shows the comparison";
  // Waited for separately, since the form can stop being pending before the tab bar item loses its
  // tag of 20.
  EXPECT_TRUE(PumpUntil([item] { return item->Tag != 20; })) << "the busy mark goes with the run";

  // A second run, closed as soon as it started.
  TTabItem* second = tabs.RunProjectTab(*Entry("LiveWindow2", file), false);
  ASSERT_NE(nullptr, second);
  // The tab is freed later in this test, so from the close on it is looked up by id; second would
  // dangle.
  const int id = second->TabID;
  TTabBarItem* secondItem = tabs.FindTab(second);
  // Either state proves the run is still under way, without which the close would not have to wait
  // for anything.
  ASSERT_TRUE(second->CommandRunning() || (second->Form && second->Form->ThreadRunning()));
  tabs.Closer().DoCloseTab(secondItem);
  EXPECT_FALSE(secondItem->Visible) << "hidden at once";
  ASSERT_NE(nullptr, tabs.FindTab(id)) << "kept while its thread may run";
  // The clean-up pass cancels what still runs, and waits for it.
  tabs.Closer().Timer()->Fire();
  // The pass just fired may already have freed the tab, so the cancel check applies only if it is
  // still found.
  if (TTabItem* kept = tabs.FindTab(id)) {
    EXPECT_TRUE(!kept->Form || kept->Form->CancelCmd()) << "the run is asked to stop";
  }
  ASSERT_TRUE(PumpUntil([&] {
    // While the command runs, only pumping continues. After that each poll fires the clean-up
    // timer by hand, rather than waiting for its interval, until the id is no longer found.
    if (TTabItem* t = tabs.FindTab(id); t && t->CommandRunning())
      return false;
    tabs.Closer().Timer()->Fire();
    return tabs.FindTab(id) == nullptr;
  }));
  EXPECT_EQ(nullptr, tabs.FindTab(id)) << "freed in the pass after its thread ended";
}

// A schema view has only a source: it runs with the source's password alone and never reaches
// for a target (which here names no server at all).
TEST_F(MainWindowLiveTest, APostgreSQLSchemaViewRunsOnItsSourceAlone) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase database(server, "orv_view");
  database.Exec("create table orders (id integer primary key, placed date not null)");
  // p owns the project; project and side below are borrowed from it.
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaView, p, FManager->Preferences());
  auto* project = dynamic_cast<TSchemaViewProject*>(p.get());
  ASSERT_NE(nullptr, project);
  project->SetProjectName("LiveView");
  project->SetFilePath(FProjects);
  project->SetSourceType("TPGConnection");
  TBaseConnection* side = project->SourceConnection();
  ASSERT_NE(nullptr, side);
  side->SetServerName(server.Host);
  // A cast to a reference throws std::bad_cast if the connection has no link settings, so a wrong
  // type fails the test here.
  dynamic_cast<TLinkSettings&>(*side).Port = server.Port;
  side->SetUserName(server.User);
  side->SetDatabase(database.Name());
  // The list entry carries only a name, a file path and a type, so the password has to be saved
  // with the project for the run to have it.
  side->SetSavePassword(true);
  side->SetPassword(server.Password);
  project->CreateOptions();
  ASSERT_TRUE(project->SaveProject(false)) << project->ProcessError();
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  Start();
  ASSERT_NE(nullptr, FMaster->Tabs());
  TProjectListItem* entry = Entry("LiveView", project->FullFileName());
  // Entry set the comparison type; it must be changed before RunProjectTab for the view's form to
  // open.
  entry->ProjectType = TProjectType::ptSchemaView;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  ASSERT_NE(nullptr, tab);
  auto* form = dynamic_cast<TfSchemaView*>(tab->Form.get());
  ASSERT_NE(nullptr, form) << "a schema view opens in its own tab";
  ASSERT_TRUE(PumpUntil([form] { return !form->IsPending(); }));
  EXPECT_EQ(TItemStatus::psLoadDone, entry->ItemStatus);
  ASSERT_NE(nullptr, form->Tree());
  // FindItem gives an index, so 0 or more means found. The table was created without a schema
  // name, and PostgreSQL puts it in public by default, hence "public.orders".
  EXPECT_GE(form->Tree()->Nodes().FindItem("public.orders"), 0);
}

} // namespace
} // namespace orv::ui
