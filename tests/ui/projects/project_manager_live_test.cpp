// The project manager in the main window against the test servers: a MariaDB comparison whose
// source password is not saved asks for it and runs once it is given; a PostgreSQL project that
// cannot connect shows its alert in a grown row.

#include "ui/schema/schema_compare.h"
#include "ui/projects/project_manager_form.h"

#include "ui/projects/pm_panels.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"
#include "ui/shell/master_forms.h"
#include "ui/widgets/row_list.h"

#include "app/run_services.h"
#include "app/tab_model.h"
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
#include "support/test_servers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Drives a saved schema comparison through the running main window and checks what the project
// list, the password panel and the tabs show. SaveProject writes the project file through FManager
// before the window is started; Start then brings the window up, and Entry adds a list item that
// points at the file. PM and RunTabs reach the project manager and the open tabs through FMaster,
// so they too are used after Start. Runs finish asynchronously, so the tests pump events until the
// item is inactive before they read its alert, its text or its row height.
class ProjectManagerLiveTest : public test::TMasterWindowTest {
protected:
  void SetUp() override {
    Crypto::SetPasswordKeyText(std::string("project-manager-live-test-key"));
    // A fatal failure in the base setup only returns from that function; the macro makes this one
    // return as well. The key is already set at this point, so it covers all that the base setup
    // builds.
    ASSERT_NO_FATAL_FAILURE(TMasterWindowTest::SetUp());
  }
  void TearDown() override {
    TMasterWindowTest::TearDown();
    // The key is not held by the fixture object, so it would outlive the test unless reset here,
    // after the base teardown has run.
    Crypto::SetPasswordKeyText(std::nullopt);
  }

  /// A saved comparison; the source password is saved only with ASourcePassword.
  std::string SaveProject(const std::string& AName, const char* AConnection, const orv::test::TTestServer& AServer,
                          const std::string& ASourceDb, const std::string& ATargetDb, bool ASourcePassword,
                          const std::string& APassword) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    // The static_cast relies on ptSchemaCompare having been requested just above. The project
    // stays owned by p and is destroyed on return, so only the file and its name outlive the call.
    auto* project = static_cast<TSchemaCompareProject*>(p.get());
    project->SetProjectName(AName);
    project->SetFilePath(FProjects);
    project->SetSourceType(AConnection);
    project->SetTargetType(AConnection);
    const std::pair<TBaseConnection*, std::string> sides[] = {
        {project->SourceConnection(), ASourceDb}, {project->TargetConnection(), ATargetDb}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(AServer.Host);
      // Casting to a reference throws std::bad_cast if a connection has no TLinkSettings, which
      // fails the test at once.
      dynamic_cast<TLinkSettings&>(*side).Port = AServer.Port;
      side->SetUserName(AServer.User);
      side->SetDatabase(database);
      // The target always keeps its password. With ASourcePassword false, the source gets keep ==
      // false and an empty password, while the target gets keep == true and APassword.
      const bool keep = side != project->SourceConnection() || ASourcePassword;
      side->SetSavePassword(keep);
      side->SetPassword(keep ? APassword : std::string());
    }
    project->CreateOptions();
    // ASSERT macros need a function returning void, so a failed save is reported here and the file
    // name is still returned.
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  void Start() {
    StartMaster(1200, 700);
    // An empty list opens a new project's editor, which takes the front once it has loaded;
    // these tests work in the project manager.
    FMaster->Tabs()->SelectFirstTab();
    Pump();
    PM().Services.Toast = [](const std::string&) {};
  }
  TfProjectManager& PM() { return *dynamic_cast<TfProjectManager*>(FMaster->Tabs()->ProjectMgr()); }
  // AAskSource is set by hand and has to be the opposite of the ASourcePassword given to
  // SaveProject. The list is refreshed last, once the fields are filled in.
  TProjectListItem* Entry(const std::string& AName, const std::string& AFile, TConnectType AType, bool AAskSource) {
    TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
    entry->ProjectName = AName;
    entry->ProjectFilename = AFile;
    entry->ProjectType = TProjectType::ptSchemaCompare;
    entry->SourceType = entry->TargetType = AType;
    entry->SetAskSrcPassword(AAskSource);
    entry->SetAskTgtPassword(false);
    entry->IsNew = false;
    PM().RefreshProjectList();
    return entry;
  }
  // Tells whether a run has opened its tab: 0 while the password is still being asked for, 1 after
  // Accept.
  int RunTabs() {
    int n = 0;
    for (TTabItem* tab : FMaster->Tabs()->Tabs())
      n += tab->TabType == TTabType::ttSchemaCompare ? 1 : 0;
    return n;
  }
};

TEST_F(ProjectManagerLiveTest, AMariaDBRunWithoutASavedPasswordAsksAndRunsOnAccept) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_s");
  orv::test::TMySQLTestDatabase target(server, "_t");
  // The target has one more column, w, so the two tables differ.
  source.Exec("create table t (id integer primary key, v varchar(10))");
  target.Exec("create table t (id integer primary key, v varchar(10), w integer)");
  const std::string file = SaveProject("AskFirst", "TMySQLConnection", server, source.Name, target.Name,
                                       /*ASourcePassword=*/false, server.Password);
  Start();
  TProjectListItem* entry = Entry("AskFirst", file, TConnectType::ctMySQL, true);
  // Shares the first entry's file; it is here only to give the focus somewhere to go.
  TProjectListItem* other = Entry("Other", file, TConnectType::ctMySQL, true);

  // A focus move before Accept drops the pending run.
  PM().FocusNode(entry, true);
  // False means that the run did not start right away, because the password panel has to be
  // answered first.
  EXPECT_FALSE(PM().RunProject(entry, false, false));
  Pump();
  ASSERT_TRUE(PM().PasswordPanel()->isVisible());
  PM().FocusNode(other, true);
  Pump();
  EXPECT_FALSE(PM().PasswordPanel()->isVisible());
  EXPECT_EQ(0, RunTabs());

  PM().FocusNode(entry, true);
  EXPECT_FALSE(PM().RunProject(entry, false, false));
  Pump();
  ASSERT_TRUE(PM().PasswordPanel()->isVisible());
  EXPECT_EQ(0, RunTabs());
  PM().PasswordPanel()->FSrcEdit->setText(QString::fromStdString(server.Password));
  PM().PasswordPanel()->Accept();
  // Checked without pumping, so Accept itself must open the tab. The loop below has no break and
  // relies on there being exactly one match.
  ASSERT_EQ(1, RunTabs());
  // Position 0 means that the text begins with "Run Started: ", not merely that it contains it.
  EXPECT_EQ(0u, LastRunText(*entry, true).find("Run Started: ")) << LastRunText(*entry, true);
  TTabItem* tab = nullptr;
  for (TTabItem* t : FMaster->Tabs()->Tabs())
    if (t->TabType == TTabType::ttSchemaCompare)
      tab = t;
  ASSERT_NE(nullptr, tab);
  auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([form] { return !form->IsPending(); }));
  EXPECT_NE(TItemStatus::psLoadFailed, entry->ItemStatus) << entry->AlertMsg;
  ASSERT_TRUE(PumpUntil([entry] { return !entry->IsActive(); }));
  Pump();
  EXPECT_TRUE(entry->AlertMsg.empty()) << entry->AlertMsg;
  const std::string shown = LastRunText(*entry, true);
  EXPECT_EQ(std::string::npos, shown.find("Run Started")) << shown;
  // The run timer stops at its first tick after the last run ended.
  EXPECT_TRUE(PumpUntil([this] { return !PM().RunTimer()->isActive(); }));
}

TEST_F(ProjectManagerLiveTest, AFailingPostgreSQLConnectionGrowsTheRowWithItsAlert) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase database(server, "orv_pm_alert");
  // Both sides name the same database and save the same wrong password, so nothing is asked and
  // RunProject returns true below.
  const std::string file = SaveProject("WrongPassword", "TPGConnection", server, database.Name(), database.Name(),
                                       /*ASourcePassword=*/true, "not-the-password");
  Start();
  TProjectListItem* entry = Entry("WrongPassword", file, TConnectType::ctPostgres, false);
  PM().FocusNode(entry, true);
  ASSERT_TRUE(PM().RunProject(entry, false, false));
  // Being inactive is not enough, as an item can be inactive with no alert; waiting for both shows
  // that the run ended in a failure.
  ASSERT_TRUE(PumpUntil([entry] { return !entry->IsActive() && !entry->AlertMsg.empty(); }))
      << "status " << static_cast<int>(entry->ItemStatus);
  Pump();
  const int32_t row = PM().RowIndexOfItem(entry);
  // Fatal, because the row number is used as an index on the next line.
  ASSERT_GE(row, 0);
  EXPECT_EQ(84, PM().List()->GetRow(row).Height) << entry->AlertMsg;
  EXPECT_FALSE(CleanAlertText(entry->AlertMsg).empty());
}

} // namespace
} // namespace orv::ui
