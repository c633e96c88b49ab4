// The data page against the test servers through the interactive worker: a PostgreSQL table
// of 250 rows, views with a blank and a semicolon in their names, and on MariaDB two result
// sets and a cancelled sleep.

#include "ui/schema/data_page.h"

#include "ui/widgets/syn_edit.h"

#include "app/run_services.h"
#include "core/base_object.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "exec/interactive_worker.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"
#include "project/project_list.h"
#include "support/test_servers.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Drives a TDataPage whose loads go out through a real worker and come back by way of FQueue,
// which the tests drain on their own thread. Nothing arrives on its own: a test binds a
// connection, sets a table, view or query, starts the load, calls PumpUntil and only then reads
// row counts and texts. Lambdas connected to the page's signals append to the fixture's vectors as
// it works, so a test can look back at statuses that later ones have replaced. The page gets raw
// pointers to the item and the worker, so both have to outlive it.
class DataPageLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = FHome.SuggestedProjectFolder();
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
    FWorker = std::make_unique<TInteractiveWorker>(FQueue, FManager.get());
    // With this set to true, a run is refused with "There is no password for this connection" and
    // never reaches the worker.
    FItem.SetAskSrcPassword(false);
    FPage = std::make_unique<TDataPage>();
    FPage->resize(1000, 600);
    QObject::connect(FPage.get(), &TDataPage::StatusTextChanged,
                     [this](const QString& Text) { FStatuses.push_back(Text.toStdString()); });
    QObject::connect(FPage.get(), &TDataPage::LoadsChanged, [this](int) {
      FShownCounts.push_back(FPage->ShownRowCount());
    });
  }
  void TearDown() override {
    // Googletest calls TearDown even when the ASSERT in SetUp ended it early, so the page and the
    // worker may still be null here. The page closes its data first, so that loads under way are
    // told to cancel before the wait for the worker, and it goes before the worker it points to.
    if (FPage)
      FPage->CloseData();
    FPage.reset();
    if (FWorker)
      FWorker->WaitIdle(60000);
    FWorker.reset();
    FItem.TmpConnect = nullptr;
  }
  void Bind(TBaseConnection& Connection) {
    FItem.TmpConnect = &Connection;
    FPage->Bind(&FItem, nullptr, FWorker.get());
  }
  /// Pumps until Done or 90 s; records the grid's row count whenever it changes.
  bool PumpUntil(const std::function<bool()>& Done) {
    // A steady clock keeps the limit right when the system time is changed during a test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      // This runs the work handed to the test's thread, waiting briefly if there is none;
      // processEvents then serves Qt's own events, such as timers and repaints.
      FQueue.WaitAndProcess(20);
      QCoreApplication::processEvents();
      // The count is sampled once a turn, so several refreshes within one turn leave only the last
      // of them in FRowSteps.
      if (FRowSteps.empty() || FRowSteps.back() != FPage->ShownRowCount())
        FRowSteps.push_back(FPage->ShownRowCount());
    }
    // Done is asked once more, so a condition met on the very last turn still counts; false means
    // the time ran out.
    return Done();
  }
  bool Idle() { return !FPage->AnyActiveDataRows(); }
  bool Saw(const std::string& Text) const {
    return std::find(FStatuses.begin(), FStatuses.end(), Text) != FStatuses.end();
  }
  std::unique_ptr<TBaseObject> Object(TObjectType Type, const std::string& Owner,
                                      const std::string& Name) {
    auto object = std::make_unique<TBaseObject>();
    object->SetObjectType(Type);
    object->SetOwner(Owner);
    object->SetName(Name);
    return object;
  }

  orv::test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  // Declared ahead of FWorker, which is built on it, so that it is destroyed later.
  TMainThreadQueue FQueue;
  std::unique_ptr<TInteractiveWorker> FWorker;
  TProjectListItem FItem;
  std::unique_ptr<TDataPage> FPage;
  std::vector<std::string> FStatuses;
  std::vector<int> FRowSteps, FShownCounts;
};

std::unique_ptr<TPGConnection> PgConnection(const orv::test::TTestServer& Server,
                                            const std::string& Database) {
  auto connection = std::make_unique<TPGConnection>();
  connection->SetServerName(Server.Host);
  connection->Port = Server.Port;
  connection->SetUserName(Server.User);
  connection->SetPassword(Server.Password);
  connection->SetSavePassword(true);
  connection->SetDatabase(Database);
  return connection;
}

TEST_F(DataPageLiveTest, APostgreSQLTableOf250RowsShowsOneThenAHundredThenAll) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_data_page");
  db.Exec("CREATE TABLE orders (id int PRIMARY KEY, note text);"
          "INSERT INTO orders SELECT g, 'n' || g FROM generate_series(1, 250) g;");
  auto connection = PgConnection(server, db.Name());
  Bind(*connection);
  auto orders = Object(TObjectType::otTable, "public", "orders");
  FPage->SetDetails(orders.get());
  EXPECT_EQ(FPage->DataSQLText(), "SELECT * FROM \"public\".\"orders\"\r\n");
  // This starts the load; false would show rows already held for the object, while true discards
  // them and loads again. PumpUntil tests Idle before its first turn, so the load has to be active
  // by the time this returns.
  FPage->SetDataLoadFocus(false);
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(FPage->ShownRowCount(), 250) << FPage->Messages().toStdString();
  EXPECT_EQ(FPage->RowCountText(), "Rows: 250");
  EXPECT_TRUE(Saw("Loading orders..."));
  EXPECT_EQ(FStatuses.back(), "Finished loading orders");
  // The grid grew at its refreshes only: 1, then 100, then all (a fast server may deliver a
  // whole pass at once, so the steps seen are a subset, in this order).
  std::vector<int> steps;
  // Zeros are the empty grid before the first row came.
  for (int n : FRowSteps)
    if (n != 0)
      steps.push_back(n);
  for (int n : steps)
    EXPECT_TRUE(n == 1 || n == 100 || n == 250) << n;
  EXPECT_EQ(steps.back(), 250);
}

// A view's select text once pasted the bare name: a blank failed, and a crafted name ran as
// SQL of its own.
TEST_F(DataPageLiveTest, ViewsWithABlankOrASemicolonInTheirNameShowTheirRows) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_data_views");
  db.Exec("CREATE TABLE t (id int);"
          "INSERT INTO t VALUES (1), (2);"
          "CREATE VIEW \"v x\" AS SELECT id FROM t;"
          "CREATE VIEW \"v;drop table t\" AS SELECT id * 10 AS id FROM t;");
  auto connection = PgConnection(server, db.Name());
  Bind(*connection);
  // Pasted without quotes, the second name would split the text into two statements, the latter
  // being "drop table t".
  for (const char* name : {"v x", "v;drop table t"}) {
    SCOPED_TRACE(name);
    auto view = Object(TObjectType::otView, "public", name);
    FPage->SetDetails(view.get());
    // MakeNewQuery writes only into an empty editor, so the previous view's text has to go first.
    FPage->SetDataSQLText("", TDataTextPlace::dtpWhole, true);
    FPage->MakeNewQuery(view.get());
    FPage->SetDataLoadFocus(true);
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    EXPECT_EQ(FPage->ShownRowCount(), 2) << FPage->Messages().toStdString();
    EXPECT_EQ(FStatuses.back(), std::string("Finished loading ") + name);
  }
  auto check = db.Connect(db.Name());
  auto query = check->CreateQuery();
  query->SetSQL("SELECT count(*) FROM t");
  query->Open();
  EXPECT_EQ(query->AsString(0), "2");
}

TEST_F(DataPageLiveTest, MariaDBTwoResultSetsOfferTheSecond) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase db(server);
  auto connection = db.Connection();
  Bind(*connection);
  // The first result set has one row and the second two, (2, 3) and (4, 5), so a count of 2 after
  // the switch shows that the grid really changed.
  FPage->SetQuery("SELECT 1 AS a;\nSELECT 2 AS b, 3 AS c UNION ALL SELECT 4, 5;\n", false);
  FPage->RunQuery();
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(FPage->LayerCaption(), "2");
  FPage->SelectDataset(2);
  EXPECT_EQ(FPage->ShownRowCount(), 2);
  EXPECT_EQ(FPage->LayerHint(), "Dataset 2 Active - Click to change");
}

TEST_F(DataPageLiveTest, MariaDBSleepCancelledAndARunMeanwhileIsRefused) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase db(server);
  auto connection = db.Connection();
  Bind(*connection);
  FPage->SetQuery("SELECT SLEEP(30)", false);
  FPage->RunQuery();
  ASSERT_TRUE(FPage->AnyActiveDataRows());
  QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
  // sendEvent returns after the key has been handled, so the refusal can be read without pumping.
  QApplication::sendEvent(&FPage->Editor(), &f6);
  EXPECT_EQ(FStatuses.back(),
            "A query is already running. Cancel it or wait for it to finish before running again.");
  // This only asks for the cancel; the load stays active until the worker reports its end, hence
  // the pumping below.
  FPage->CancelLoad();
  EXPECT_EQ(FStatuses.back(), "Cancelling query...");
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  // The 30 second sleep would also end within PumpUntil's 90 seconds, so it is this text, not
  // Idle, that proves the cancel.
  EXPECT_EQ(FStatuses.back(), "Query execution cancelled");
}

} // namespace
} // namespace orv::ui
