// A data compare project in the project editor against the PostgreSQL test server: through the
// wizard to the table card, whose real schema load fills the grid with the database's tables.

#include "app/support/tab_doubles.h"
#include "app/tab_standins.h"
#include "loader/postgres/pg_test_database.h"
#include "model/connection.h"
#include "model/link_settings.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/project_files_manager.h"
#include "support/test_servers.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_wizard.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/click_label.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/mysql_connect.h"

#include "edit_project_fixture.h"
#include "ui/support/hosted_page.h"

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <set>

namespace orv::ui {
namespace {

class EditProjectDataLiveTest : public test::EditProjectTest {
protected:
  void TearDown() override {
    if (FTabs)
      PumpUntil([this] { return FControl->RunningCount() == 0; }, 30);
    test::EditProjectTest::TearDown();
  }

  /// The views on the test servers, PostgreSQL read by the clean loader; a failure is fatal to
  /// the test (call it through ASSERT_NO_FATAL_FAILURE).
  void StartDataViews() {
    ASSERT_NO_FATAL_FAILURE(StartEditorViews(/*RealCommands=*/true));
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  }
  /// A new data compare project named Name whose two sides are PostgreSQL, with no details.
  std::unique_ptr<TBaseProject> PgDataProject(const std::string& Name) {
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(TProjectType::ptDataCompare, project, FManager->Preferences());
    auto& data = static_cast<TDataCompareProject&>(*project);
    data.SetProjectName(Name);
    data.SetSourceType("TPGConnection");
    data.SetTargetType("TPGConnection");
    return project;
  }

  /// The editor on a new data compare project of two sides on Server's Database.
  void OpenEditor(const orv::test::TTestServer& Server, const std::string& Database) {
    ASSERT_NO_FATAL_FAILURE(StartDataViews());
    std::unique_ptr<TBaseProject> project = PgDataProject("Pg rows");
    auto& data = static_cast<TDataCompareProject&>(*project);
    for (TBaseConnection* side : {data.SourceConnection(), data.TargetConnection()}) {
      side->SetServerName(Server.Host);
      dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
      side->SetUserName(Server.User);
      side->SetSavePassword(true);
      side->SetPassword(Server.Password);
      side->SetDatabase(Database);
    }
    Open(std::move(project), Entry("Pg rows", TProjectType::ptDataCompare));
  }
};

TEST_F(EditProjectDataLiveTest, TheWizardLeadsToATableCardFilledByARealSchemaLoad) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase database(server, "orv_edit_data_sel");
  database.Exec("create table orders (id int primary key, v varchar(10)); "
                "create table customers (id int primary key, name varchar(20)); "
                "create table audit_log (at int, what varchar(20))");
  OpenEditor(server, database.Name());
  TfDataWizard* wizard = Editor->FDataWizard;
  ASSERT_NE(wizard, nullptr);
  wizard->ChooseType(TDataCompareProjectType::dcptPeristent);
  while (wizard->CurrentCard() < wcConnection)
    wizard->Next();
  ASSERT_EQ(wizard->CurrentCard(), wcConnection);
  // The wizard's own completeness check, as its action update would run it.
  wizard->ConnectionComplete = [this] { return Editor->ValidateConnect(); };
  wizard->UpdateActions();
  ASSERT_TRUE(wizard->bNext->isEnabled());
  TfDataSelection* page = Editor->DataSelection;
  ASSERT_NE(page, nullptr);
  std::vector<std::string> toasts;
  page->ShowToast = [&toasts](const std::string& Text) { toasts.push_back(Text); };
  wizard->Next();
  ASSERT_EQ(wizard->CurrentCard(), wcTables);
  ASSERT_TRUE(page->ThreadRunning()) << page->lLoad->text().toStdString();
  ASSERT_TRUE(PumpUntil([page] { return !page->ThreadRunning(); }, 120));
  ASSERT_TRUE(page->Loaded) << page->lLoad->text().toStdString() << " visible " << page->isVisible()
                            << (toasts.empty() ? std::string() : toasts.back());
  std::set<std::string> names;
  const TDC_Tables& tables = static_cast<TDataCompareProject*>(Editor->GetCurrentProject())->MappedTables();
  for (int row = 0; row < tables.Count(); ++row)
    names.insert(tables.Items(row)->SrcTable);
  EXPECT_TRUE(names.count("orders") && names.count("customers")) << tables.Count();
  EXPECT_EQ(page->vtMapped->model()->rowCount(), tables.Count());
}

// The wizard's connection card gives a test's result and keeps it shown while the wizard checks
// its frames (before, each check cleared it at once, so a test seemed to do nothing).
TEST_F(EditProjectDataLiveTest, TestOnTheWizardsConnectionCardShowsItsResult) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase database(server, "orv_edit_data_test");
  OpenEditor(server, database.Name());
  TfDataWizard* wizard = Editor->FDataWizard;
  ASSERT_NE(wizard, nullptr);
  wizard->ChooseType(TDataCompareProjectType::dcptPeristent);
  while (wizard->CurrentCard() < wcConnection)
    wizard->Next();
  ASSERT_EQ(wizard->CurrentCard(), wcConnection);
  auto* frame = dynamic_cast<TfMySQLConnect*>(Editor->Target->ActiveConnectForm);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Editor->bTargetTest->isVisible());
  QTest::mouseClick(Editor->bTargetTest, Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunningTestTgt; }));
  // A second of the wizard's own checks (every 300 ms) leaves the result as it is.
  PumpUntil([] { return false; }, 1);
  EXPECT_TRUE(frame->lError->isVisible());
  EXPECT_EQ(frame->lError->text().toStdString(), "Test connection successful");
  EXPECT_EQ(frame->ConnectError().rfind("OK", 0), 0u) << frame->ConnectError();
  EXPECT_TRUE(wizard->bNext->isEnabled());
}


// A new project that was never saved: the connection details are typed into the frames (their
// working connections), and the table card loads with them, not with the project's empty ones.
TEST_F(EditProjectDataLiveTest, TheTableCardLoadsWithTheDetailsTypedBeforeAnySave) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase database(server, "orv_edit_data_typed");
  database.Exec("create table orders (id int primary key, v varchar(10))");
  ASSERT_NO_FATAL_FAILURE(StartDataViews());
  Open(PgDataProject("Typed rows"), Entry("Typed rows", TProjectType::ptDataCompare));
  TfDataWizard* wizard = Editor->FDataWizard;
  ASSERT_NE(wizard, nullptr);
  wizard->ChooseType(TDataCompareProjectType::dcptPeristent);
  while (wizard->CurrentCard() < wcConnection)
    wizard->Next();
  for (TfDataSource* panel : {Editor->Source, Editor->Target}) {
    ASSERT_NE(panel, nullptr);
    TBaseConnection* typed = panel->DSConnect();
    ASSERT_NE(typed, nullptr);
    typed->SetServerName(server.Host);
    dynamic_cast<TLinkSettings&>(*typed).Port = server.Port;
    typed->SetUserName(server.User);
    typed->SetSavePassword(true);
    typed->SetPassword(server.Password);
    typed->SetDatabase(database.Name());
    // The frame shows them as if typed; its update copies them back.
    ASSERT_NE(panel->ActiveConnectForm, nullptr);
    panel->ActiveConnectForm->RefreshData();
  }
  ASSERT_TRUE(Editor->GetCurrentProject()->SourceConnection()->ServerName().empty()) << "nothing saved yet";
  TfDataSelection* page = Editor->DataSelection;
  ASSERT_NE(page, nullptr);
  std::vector<std::string> toasts;
  page->ShowToast = [&toasts](const std::string& Text) { toasts.push_back(Text); };
  wizard->Next();
  ASSERT_EQ(wizard->CurrentCard(), wcTables);
  ASSERT_TRUE(PumpUntil([page] { return !page->ThreadRunning(); }, 120));
  ASSERT_TRUE(page->Loaded) << page->lLoad->text().toStdString() << " "
                            << (toasts.empty() ? std::string() : toasts.back());
  EXPECT_EQ(static_cast<TDataCompareProject*>(Editor->GetCurrentProject())->MappedTables().Count(), 1);
}

} // namespace
} // namespace orv::ui
