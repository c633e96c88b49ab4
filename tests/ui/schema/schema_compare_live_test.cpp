// The schema compare tab against the test servers: a PostgreSQL target saved as a snapshot
// from the tab compares equal to its database, and the direction switch completes there.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/test_servers.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Creates short-lived PostgreSQL databases, saves compare projects that point at them and runs
// those projects in the main window. Save writes a project file, Run or RunProjectTab opens it in
// a tab, and PumpUntil keeps the event loop going until the load or command has finished. One test
// carries a snapshot file from a first compare into a second one, so its steps depend on each
// other. The other needs a difference between its databases, because a history run scripts the
// rows that start out checked.
class SchemaCompareLiveTest : public test::TMasterWindowTest {
protected:
  void SetUp() override {
    // The key is in place before the base SetUp and withdrawn only after the base TearDown, so it
    // covers both saving the projects with their passwords and running them from the file.
    Crypto::SetPasswordKeyText(std::string("schema-compare-live-test-key"));
    ASSERT_NO_FATAL_FAILURE(TMasterWindowTest::SetUp());
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  }
  void TearDown() override {
    TMasterWindowTest::TearDown();
    Crypto::SetPasswordKeyText(std::nullopt);
  }
  void Side(TBaseConnection* Side, const orv::test::TTestServer& Server, const std::string& Database) {
    Side->SetServerName(Server.Host);
    // The cast to a reference throws when the connection has no link settings, so this helper
    // suits server connections and not just any connection type.
    dynamic_cast<TLinkSettings&>(*Side).Port = Server.Port;
    Side->SetUserName(Server.User);
    Side->SetDatabase(Database);
    Side->SetSavePassword(true);
    Side->SetPassword(Server.Password);
  }
  std::string Save(const std::string& Name, const std::function<void(TSchemaCompareProject&)>& Sides) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    auto* project = static_cast<TSchemaCompareProject*>(p.get());
    project->SetProjectName(Name);
    project->SetFilePath(FProjects);
    // The callback chooses the connection types and fills them in before CreateOptions runs, so
    // the options are created for a project whose two sides are known.
    Sides(*project);
    project->CreateOptions();
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }
  void Start() { StartMaster(); }
  // Hides the base version and passes one fixed limit, so the waits in this fixture share it.
  bool PumpUntil(const std::function<bool()>& Done) { return TMasterWindowTest::PumpUntil(Done, 90); }
  TfSchemaCompare* Run(const std::string& Name, const std::string& File) {
    TProjectListItem* entry = AddEntry(Name, File, TProjectType::ptSchemaCompare);
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
    auto* form = tab ? dynamic_cast<TfSchemaCompare*>(tab->Form.get()) : nullptr;
    if (!form)
      return nullptr;
    const int id = tab->TabID;
    // The tab is looked up by its id on every pass because it may go away while events run. The
    // test order matters: once the tab is gone or closed, the form it owns is no longer read.
    EXPECT_TRUE(PumpUntil([&] {
      TTabItem* t = FMaster->Tabs()->FindTab(id);
      return !t || t->Closed || !form->IsPending();
    }));
    return form;
  }
  static bool Toasted(const std::string& Text) {
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* toast = TfToast::StackItem(i); toast && toast->MessageLabel()->text().toStdString() == Text)
        return true;
    return false;
  }
};

TEST_F(SchemaCompareLiveTest, APostgreSQLTargetSnapshotComparesEqualToItsDatabaseAndASwitchCompletes) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_sc_src");
  orv::test::TPgTestDatabase target(server, "orv_sc_tgt");
  // Together the statements give three kinds of difference: orders exists on both sides with other
  // columns, recent only in the source, extra only in the target.
  source.Exec("create table orders (id integer primary key, placed date not null, note varchar(20))");
  source.Exec("create view recent as select id from orders");
  target.Exec("create table orders (id integer primary key, placed date)");
  target.Exec("create table extra (k integer)");
  const std::string file = Save("PgLive", [&](TSchemaCompareProject& P) {
    P.SetSourceType("TPGConnection");
    P.SetTargetType("TPGConnection");
    Side(P.SourceConnection(), server, source.Name());
    Side(P.TargetConnection(), server, target.Name());
  });
  Start();
  TfSchemaCompare* form = Run("PgLive", file);
  ASSERT_NE(nullptr, form);
  ASSERT_FALSE(form->IsPending());
  ASSERT_GT(form->Total(), form->Rows().TotalSame) << "the two databases differ";

  std::string proposed;
  const fs::path snapshot = fs::path(FProjects) / "target-snapshot.xml";
  // The hook takes the place of the save dialog: it records the proposed name and answers with a
  // path in the test's project folder. It must be set before the action is triggered.
  form->AskSaveFile = [&](const std::string& Proposed, const std::string&, const std::string&) {
    proposed = Proposed;
    return snapshot.string();
  };
  form->Action("aSaveTgtSnap")->trigger();
  // For a server "db1" and a database "shop" the proposal would be "Snap_db1_shop".
  EXPECT_EQ("Snap_" + form->Project()->TargetSchema()->ServerName + "_" + form->Project()->TargetSchema()->DatabaseName,
            proposed);
  EXPECT_EQ(0, proposed.rfind("Snap_", 0));
  EXPECT_NE(std::string::npos, proposed.find(target.Name()));
  EXPECT_FALSE(form->Action("aRefresh")->isEnabled()) << "nothing else starts while the snapshot is written";
  // The snapshot is written after the trigger has returned, so the toast and the file can be
  // checked only once the command has ended.
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning(); }));
  EXPECT_TRUE(Toasted("Target Snapshot saved"));
  ASSERT_TRUE(fs::exists(snapshot));

  // The direction switch completes on the same project.
  const int total = form->Total();
  form->ChangeDirection();
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning(); }));
  EXPECT_TRUE(form->Entry()->SwitchActive);
  // Switching swaps the two sides but compares the same objects, so the number of rows stays while
  // the first owner column now belongs to the target.
  EXPECT_EQ(total, form->Total());
  EXPECT_EQ("Target Owner", form->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());

  // The snapshot against its database: no differences.
  const std::string check = Save("PgSnapCheck", [&](TSchemaCompareProject& P) {
    P.SetSourceType("TSnapshotConnection");
    // The filename can be set only after SetSourceType, which creates the connection that this
    // unchecked cast expects.
    static_cast<TSnapshotConnection*>(P.SourceConnection())->Filename = snapshot.string();
    P.SourceConnection()->SetLoadType(TLoadType::ltPostgres);
    P.SetTargetType("TPGConnection");
    // Nothing has altered this database since the snapshot was taken; the switch only turned the
    // compare round. That is why no difference may appear.
    Side(P.TargetConnection(), server, target.Name());
  });
  TfSchemaCompare* equal = Run("PgSnapCheck", check);
  ASSERT_NE(nullptr, equal);
  ASSERT_FALSE(equal->IsPending());
  // Guards the next check, which an empty result would pass with zero equal to zero.
  EXPECT_GT(equal->Total(), 0);
  EXPECT_EQ(equal->Total(), equal->Rows().TotalSame);
  EXPECT_EQ(std::to_string(equal->Total()) + " Objects are Equal", equal->SelectedText());
  EXPECT_EQ("Schema equal - Nothing to script", equal->Button("bDirection")->toolTip().toStdString());
  // The button's text starts with a blank: a Total of 2 gives " 2".
  EXPECT_EQ(" " + std::to_string(equal->Total()), equal->Button("iSum")->text().toStdString());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaCompareLiveTest, ARunFromTheHistoryAgainstADatabaseOpensItsScriptAtOnce) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_sch_src");
  orv::test::TPgTestDatabase target(server, "orv_sch_tgt");
  source.Exec("create table orders (id integer primary key, note varchar(20))");
  // The target lacks the note column, which supplies the one difference the history run needs to
  // have something to script.
  target.Exec("create table orders (id integer primary key)");
  const std::string file = Save("PgHistory", [&](TSchemaCompareProject& P) {
    P.SetSourceType("TPGConnection");
    P.SetTargetType("TPGConnection");
    Side(P.SourceConnection(), server, source.Name());
    Side(P.TargetConnection(), server, target.Name());
  });
  Start();
  TProjectListItem* entry = AddEntry("PgHistory", file, TProjectType::ptSchemaCompare);
  // The flag must be set before the tab runs, so the entry is added and started here by hand
  // instead of through Run, which does both in one call.
  entry->AsHistory = true;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaCompare*>(tab->Form.get()) : nullptr;
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  ASSERT_GT(form->CurrentTotalSelected(), 0) << "the difference starts checked";
  // No script action is triggered by the test: the script tab has to open by itself once the load
  // is done, and it may need further events after IsPending turns false.
  ASSERT_TRUE(PumpUntil([&] { return FMaster->Tabs()->FindActiveTab(entry, {TTabType::ttScript}) != nullptr; }))
      << "the history run scripts its checked rows";
  EXPECT_FALSE(form->Action("aScript")->isEnabled()) << "the script was asked for";
}

} // namespace
} // namespace orv::ui
