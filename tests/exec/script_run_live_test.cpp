// Scripts with routines, triggers and one failing statement run on the test MariaDB and
// PostgreSQL servers through the runner and the worker, with the whole report sequence checked.

#include "exec/data_rows.h"
#include "exec/interactive_worker.h"
#include "exec/std_data_display.h"

#include "core/base_object.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_test_database.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "project/options.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project_test_support.h"
#include "script_run_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace orv {
namespace {

using test::PumpScriptRunsUntil;
using test::WaitForScriptRun;
using test::WaitScriptRunsIdle;

struct TRecordingView : TRunViewObserver {
  std::vector<std::string> Toasts, Alerts;
  int Busy = 0, Idle = 0, Done = 0;
  void ShowToast(const std::string& Text) override { Toasts.push_back(Text); }
  void TabBusy(TProjectListItem*, TTabType, bool IsBusy) override { ++(IsBusy ? Busy : Idle); }
  void ProjectManagerAlert(TProjectListItem*, const std::string& Text) override {
    Alerts.push_back(Text);
  }
  void ScriptDone() override { ++Done; }
};

class ScriptRunLiveTest : public test::TProjectFolderTest {
protected:
  void SetUp() override {
    TProjectFolderTest::SetUp();
    RegisterModelClasses();
    RegisterMySQLLoader();
    RegisterPostgreSQLLoader();
    ::setenv("SQLLARCH_USE_CLEAN_PG_LOADER", "1", 1);
  }

  /// Connection aimed at Database of the test server, its password given.
  static void AimAt(TPGConnection& Connection, const test::TTestServer& Server, const std::string& Database) {
    Connection.SetServerName(Server.Host);
    Connection.Port = Server.Port;
    Connection.SetUserName(Server.User);
    Connection.SetPassword(Server.Password);
    Connection.SetDatabase(Database);
  }

  /// A project whose target is Connection, logging its deployments, error file as HTML.
  void MakeProject(const std::string& Type, const TBaseConnection& Connection) {
    project = std::make_unique<TSchemaCompareProject>(nullptr, Prefs());
    project->SetProjectName("Live <run>");
    project->SetSourceType(Type);
    project->SetTargetType(Type);
    project->TargetConnection()->Assign(&Connection);
    project->CreateOptions();
    ASSERT_NE(project->Options()->GetScriptOptions(), nullptr);
    project->Options()->GetScriptOptions()->StopOnErrors = 5;
    project->Options()->GetScriptOptions()->LogScriptErrors = 2;
    project->OnCompletion()->ActiveLog = true;
    item.ProjectName = "Live <run>";
    item.SetAskTgtPassword(false);
  }

  /// Runs Script and returns the listed records, counting executed batches.
  std::vector<std::string> Run(const std::string& Script) {
    TMainThreadQueue queue;
    TInteractiveWorker worker(queue, FManager.get());
    TStdDataDisplay display(&item, worker, &view);
    display.ScriptText = Script;
    display.PrepareRun(project.get(), /*CreateDBMode=*/false);
    auto forward = display.Runner()->OnDataExecute;
    display.Runner()->OnDataExecute = [&](int32_t Rows, TDataStatus Status, const TRowData* Row) {
      ++executed;
      forward(Rows, Status, Row);
    };
    display.StartRun(project.get(), false, Script);
    EXPECT_TRUE(WaitScriptRunsIdle(queue, worker, 60000)) << "the run ends";
    EXPECT_FALSE(display.Running());
    error_file = display.ErrorFile();
    std::vector<std::string> records;
    for (const auto& row : display.Runner()->RowList)
      records.push_back(row->ColData[0]);
    return records;
  }

  void CheckOneFailure(const std::vector<std::string>& Records, int Line,
                       const std::string& Statement) {
    ASSERT_EQ(Records.size(), 2u) << ::testing::PrintToString(Records);
    EXPECT_NE(Records[0].find("no_such_table"), std::string::npos) << Records[0];
    EXPECT_NE(Records[0].find("(Line:" + std::to_string(Line) + ")\r\nIn: " + Statement),
              std::string::npos)
        << Records[0];
    EXPECT_TRUE(std::regex_match(Records[1], std::regex(R"(\*\*\* Script completed with 1 error in \d\d:\d\d:\d\d \*\*\*)")))
        << Records[1];
    EXPECT_EQ(item.CompletedStatusMsg, Records[1].substr(4, Records[1].size() - 8));
    EXPECT_EQ(view.Alerts, (std::vector<std::string>{item.CompletedStatusMsg}));
    EXPECT_EQ(project->OnCompletion()->LastErrorCount, 1);
    EXPECT_EQ(item.ErrorState, 1);
    EXPECT_EQ(view.Busy, 1);
    EXPECT_EQ(view.Idle, 1);
    EXPECT_EQ(view.Done, 1);

    // The error file lies in the script folder, escaped.
    ASSERT_FALSE(error_file.empty());
    EXPECT_EQ(error_file.parent_path(), std::filesystem::path(Prefs()->LarchFolders()->ScriptFolder).parent_path());
    EXPECT_EQ(error_file.filename(), "Live run_larchlog.html");
    std::ifstream in(error_file);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_NE(content.str().find("no_such_table"), std::string::npos);
    EXPECT_EQ(content.str().find("<run>"), std::string::npos) << "names are escaped";

    const std::string log = ReadLogFile(project->LogFileName());
    for (const std::string& line :
         {std::string("Starting Deployment Script execution at "),
          std::string("Completed Deployment Script at "),
          std::string("1 Error occurred during deployment")})
      EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    EXPECT_EQ(log.find("See "), std::string::npos) << "the error file holds the errors; the log counts them";
  }

  std::unique_ptr<TSchemaCompareProject> project;
  TProjectListItem item;
  TRecordingView view;
  int executed = 0;
  std::filesystem::path error_file;
};

TEST_F(ScriptRunLiveTest, MariaDBDelimiterBlocksAndOneFailingStatement) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase db(server);
  MakeProject("TMySQLConnection", *db.Connection());
  const std::vector<std::string> records = Run(
      "CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20));\n"
      "DELIMITER $$\n"
      "CREATE PROCEDURE p_add(IN x INT)\n"
      "BEGIN\n"
      "  INSERT INTO t VALUES (x, 'p;x');\n"
      "END$$\n"
      "CREATE FUNCTION f_twice(x INT) RETURNS INT DETERMINISTIC\n"
      "BEGIN\n"
      "  RETURN x * 2;\n"
      "END$$\n"
      "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW\n"
      "BEGIN\n"
      "  IF NEW.v IS NULL THEN SET NEW.v = 'none'; END IF;\n"
      "END$$\n"
      "DELIMITER ;\n"
      "INSERT INTO no_such_table VALUES (1);\n"
      "CALL p_add(1); CALL p_add(2);\n"
      "INSERT INTO t (id) VALUES (3);\n"
      "CREATE PROCEDURE p_plain() BEGIN SELECT 1; SELECT 2; END;\n");
  EXPECT_EQ(executed, 8) << "one report per executed batch";
  CheckOneFailure(records, 16, "INSERT INTO no_such_table");
  db.Exec("SELECT 1"); // the database is still there
  auto check = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TDbConnectParams params = test::MariaDBParams(server);
  params.Database = db.Name;
  check->Open(params);
  auto query = check->CreateQuery();
  query->SetSQL("SELECT GROUP_CONCAT(CONCAT(id, '=', v) ORDER BY id), f_twice(21) FROM t");
  query->Open();
  EXPECT_EQ(query->AsString(0), "1=p;x,2=p;x,3=none");
  EXPECT_EQ(query->AsString(1), "42");
}

TEST_F(ScriptRunLiveTest, PostgresDollarBodiesAndOneFailingStatement) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase db(server, "orv_exec_live");
  TPGConnection connection;
  AimAt(connection, server, db.Name());
  connection.SetSavePassword(true);
  MakeProject("TPGConnection", connection);
  const std::vector<std::string> records = Run(
      "CREATE TABLE t (id int PRIMARY KEY, v text);\n"
      "CREATE FUNCTION f_twice(x int) RETURNS int AS $$ BEGIN RETURN x * 2; END; $$ LANGUAGE plpgsql;\n"
      "CREATE FUNCTION set_v() RETURNS trigger AS $body$\n"
      "BEGIN\n"
      "  IF NEW.v IS NULL THEN NEW.v := 'none'; END IF;\n"
      "  RETURN NEW;\n"
      "END;\n"
      "$body$ LANGUAGE plpgsql;\n"
      "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION set_v();\n"
      "CREATE FUNCTION f_atomic(x int) RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT x + 1; END;\n"
      "DO $$ BEGIN INSERT INTO t VALUES (1, E'a\\'b;'); END $$;\n"
      "INSERT INTO no_such_table VALUES (1);\n"
      "BEGIN;\n"
      "INSERT INTO t (id) VALUES (2);\n"
      "COMMIT;\n"
      "go\n"
      "UPDATE t SET v = v || '!' WHERE id = f_atomic(0)\n");
  EXPECT_EQ(executed, 10) << "one report per executed batch";
  CheckOneFailure(records, 12, "INSERT INTO no_such_table");
  auto check = db.Connect(db.Name());
  auto query = check->CreateQuery();
  query->SetSQL("SELECT string_agg(id || '=' || v, ',' ORDER BY id), f_twice(21) FROM t");
  query->Open();
  EXPECT_EQ(query->AsString(0), "1=a'b;!,2=none");
  EXPECT_EQ(query->AsString(1), "42");
}

TEST_F(ScriptRunLiveTest, ACancelReachesTheConnectionAndOnlyTheEndFollows) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase db(server, "orv_exec_cancel");
  TPGConnection connection;
  AimAt(connection, server, db.Name());
  // A receiver asks to stop by setting DoCancel, or by throwing: either stops the run alike.
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "the receiver throws" : "the receiver sets DoCancel");
    const std::string table = throws ? "c_thrown" : "c_flagged";
    // The run waits at its tenth statement for a lock this test holds until the cancel has
    // been given, so the cancel always comes before the rest of the script, however busy the
    // machine.
    auto check = db.Connect(db.Name());
    auto lock = check->CreateQuery();
    lock->SetSQL("SELECT pg_advisory_lock(4242)");
    lock->Open();
    std::string script = "CREATE TABLE " + table + " (n int);\n";
    for (int row = 0; row < 200; ++row) {
      if (row == 8)
        script += "SELECT pg_advisory_lock(4242);\n";
      script += "INSERT INTO " + table + " VALUES (" + std::to_string(row) + ");\n";
    }
    connection.ObjectQuery = script;
    TMainThreadQueue queue;
    TInteractiveWorker worker(queue, FManager.get());
    std::vector<TDataStatus> seen;
    std::vector<bool> cancel_on_entry;
    worker.Interact(1, connection, "", [&](int, TInteractReport& Report, bool& DoCancel) {
      seen.push_back(Report.Status);
      cancel_on_entry.push_back(DoCancel);
      if (seen.size() != 3)
        return;
      // Runs on the main thread after this delivery has passed the cancel to the connection.
      queue.Post([&] {
        lock->SetSQL("SELECT pg_advisory_unlock(4242)");
        lock->Open();
      });
      if (throws)
        throw std::runtime_error("the receiver's view is gone");
      DoCancel = true;
    });
    ASSERT_TRUE(WaitScriptRunsIdle(queue, worker, 60000));
    ASSERT_EQ(seen.size(), 4u) << "three reports, then only the end";
    EXPECT_EQ(seen.back(), TDataStatus::dsCancelDone);
    EXPECT_TRUE(cancel_on_entry.back());
    auto query = check->CreateQuery();
    query->SetSQL("SELECT count(*) FROM " + table);
    query->Open();
    EXPECT_LT(std::stoi(query->AsString(0)), 200) << "the connection stopped early";
  }
}

TEST_F(ScriptRunLiveTest, ATargetThatCannotBeReachedReportsARunThatNeverStarted) {
  // Valid connection data, nobody listening: a failed run, which the command line ends with
  // its failure code, not a script with one statement in error.
  TPGConnection connection;
  connection.SetServerName("127.0.0.1");
  connection.Port = 1;
  connection.SetUserName("nobody");
  connection.SetDatabase("none");
  connection.ObjectQuery = "select 1;";
  ASSERT_TRUE(connection.Validate(false));
  TMainThreadQueue queue;
  TInteractiveWorker worker(queue, FManager.get());
  std::vector<bool> with_record;
  std::vector<TDataStatus> seen;
  std::string why;
  worker.Interact(2, connection, "", [&](int, TInteractReport& Report, bool&) {
    seen.push_back(Report.Status);
    with_record.push_back(Report.Row != nullptr);
    if (Report.Msg)
      why = *Report.Msg;
  });
  ASSERT_TRUE(WaitScriptRunsIdle(queue, worker, 60000));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], TDataStatus::dsError);
  EXPECT_FALSE(with_record[0]) << "no statement ran, so no statement is in error";
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(seen[1], TDataStatus::dsDone);
}

TEST_F(ScriptRunLiveTest, ConnectionDataThatFailValidationEndTheRunAsFailed) {
  TPGConnection connection; // no server, no user
  MakeProject("TPGConnection", connection);
  const std::vector<std::string> records = Run("select 1;");
  ASSERT_EQ(records.size(), 2u) << ::testing::PrintToString(records);
  EXPECT_EQ(records[0], "Could not validate the connection data");
  EXPECT_EQ(records[1].rfind("*** Script completed with 1 error", 0), 0u) << records[1];
  EXPECT_EQ(view.Idle, 1) << "the tab is not left busy";
  EXPECT_EQ(item.ErrorState, 1);
}

// The forms of a run: a query text with a row limit, a run that needs its database named, one on
// the server alone, one whose reports are delivered while the worker waits, and one its caller
// waits for.
TEST_F(ScriptRunLiveTest, TheRunFormsTakeTheirQueryTheirDatabaseRuleAndTheirDelivery) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase db(server, "orv_exec_forms");
  TPGConnection connection;
  AimAt(connection, server, db.Name());
  connection.ObjectQuery = "select 'object query' as q;";
  TMainThreadQueue queue;
  TInteractiveWorker worker(queue, FManager.get());
  struct TSeen {
    std::vector<std::string> Texts;
    int Rows = 0;
    std::vector<TDataStatus> Statuses;
  };
  auto collect = [](TSeen& Seen) {
    return [&Seen](int, TInteractReport& Report, bool&) {
      Seen.Statuses.push_back(Report.Status);
      if (Report.Status == TDataStatus::dsRow && Report.Row) {
        ++Seen.Rows;
        if (!Report.Row->ColData.empty())
          Seen.Texts.push_back(Report.Row->ColData[0]);
      }
      if (Report.Status == TDataStatus::dsError && Report.Msg)
        Seen.Texts.push_back(*Report.Msg);
    };
  };

  TSeen limited;
  TInteractRequest text;
  text.QueryText = "select generate_series(1, 50) as n;";
  text.MaxRows = 5;
  auto handle = worker.Start(1, connection, text, collect(limited));
  ASSERT_TRUE(WaitForScriptRun(queue, *handle, 60000));
  EXPECT_EQ(limited.Rows, 5) << ::testing::PrintToString(limited.Texts);

  TPGConnection no_database;
  no_database.Assign(&connection);
  no_database.SetPassword(server.Password);
  no_database.SetDatabase("");
  no_database.ObjectQuery = "select 1;";
  TSeen refused;
  ASSERT_TRUE(WaitForScriptRun(queue, *worker.Start(2, no_database, TInteractRequest{}, collect(refused)), 60000));
  EXPECT_EQ(refused.Texts, std::vector<std::string>{"Could not validate the connection data"});
  TSeen server_only;
  TInteractRequest on_server;
  on_server.ServerOnly = true;
  ASSERT_TRUE(WaitForScriptRun(queue, *worker.Start(3, no_database, on_server, collect(server_only)), 60000));
  EXPECT_EQ(server_only.Rows, 1) << ::testing::PrintToString(server_only.Texts);

  TSeen synchronous;
  TInteractRequest sync;
  sync.Synchronous = true;
  ASSERT_TRUE(WaitForScriptRun(queue, *worker.Start(4, connection, sync, collect(synchronous)), 60000));
  EXPECT_EQ(synchronous.Texts, std::vector<std::string>{"object query"});
  ASSERT_FALSE(synchronous.Statuses.empty());
  EXPECT_EQ(synchronous.Statuses.back(), TDataStatus::dsDone);
  EXPECT_TRUE(WaitScriptRunsIdle(queue, worker, 60000));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A large result reaches the main thread fifty reports a pass, with the main thread free in
// between (work it queued meanwhile runs before the next fifty), and its end comes last.
TEST_F(ScriptRunLiveTest, LargeResultsArriveFiftyReportsAPassAndEndLast) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase db(server, "orv_exec_batches");
  TPGConnection connection;
  AimAt(connection, server, db.Name());
  TMainThreadQueue queue;
  TInteractiveWorker worker(queue, FManager.get());
  int rows = 0;
  int reports = 0;
  std::vector<int> between;
  TDataStatus last = TDataStatus::dsError;
  TInteractRequest request;
  request.QueryText = "select generate_series(1, 120) as n;";
  worker.Start(1, connection, request, [&](int, TInteractReport& Report, bool&) {
    // Queued behind the pass under way: it runs once that pass has handed over its fifty.
    if (reports++ == 0)
      queue.Post([&] { between.push_back(reports); });
    if (Report.Status == TDataStatus::dsRow)
      ++rows;
    last = Report.Status;
  });
  // Every report is waiting before the main thread takes the first.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(WaitScriptRunsIdle(queue, worker, 60000));
  EXPECT_EQ(rows, 120);
  EXPECT_EQ(between, std::vector<int>{TInteractiveWorker::kReportsPerPass});
  EXPECT_EQ(last, TDataStatus::dsDone) << "the end comes after the last row";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A synchronous run's worker waits for each report to be taken, yet a pass of the main thread
// takes the reports that follow at once instead of one per turn of the event loop: a loop that
// rests between its turns (as a busy window's does) must not cost a turn per row.
TEST_F(ScriptRunLiveTest, ASynchronousRunTakesFollowingReportsInTheSamePass) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase db(server, "orv_exec_sync_passes");
  TPGConnection connection;
  AimAt(connection, server, db.Name());
  TMainThreadQueue queue;
  TInteractiveWorker worker(queue, FManager.get());
  int rows = 0;
  int reports = 0;
  bool ended = false;
  TInteractRequest request;
  request.QueryText = "select generate_series(1, 3000) as n;";
  request.Synchronous = true;
  worker.Start(1, connection, request, [&](int, TInteractReport& Report, bool&) {
    ++reports;
    if (Report.Status == TDataStatus::dsRow)
      ++rows;
    ended = ended || Report.IsEnd();
  });
  int passes = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!ended && std::chrono::steady_clock::now() < give_up) {
    passes += queue.ProcessPending() > 0 ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(ended) << "the run did not end; " << rows << " rows in " << passes << " passes";
  EXPECT_EQ(rows, 3000);
  // A pass that takes one report alone is the fault: every turn would then cost a row. How
  // many a pass takes beyond that is the machine's (a busy one's worker is slower to send the
  // next within the pass's wait), so the count is held to that, not to an average.
  EXPECT_LT(passes, reports) << reports << " reports took " << passes << " passes";
  EXPECT_TRUE(WaitScriptRunsIdle(queue, worker, 60000));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The data page's rows cleared while a synchronous load waits to hand over a report: the
// clear returns without running the queue and the load, finding its rows gone at its next
// report, stops from the event loop; and a worker told to wait for its runs stops a waiting
// load and joins it, again without running the queue.
TEST_F(ScriptRunLiveTest, AClearOrAWaitWithALoadHandingOverRunsNothingOfTheQueue) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase db(server, "orv_exec_clear_in_flight");
  TPGConnection connection;
  AimAt(connection, server, db.Name());
  TMainThreadQueue queue;
  TInteractiveWorker worker(queue, FManager.get());
  TDataElementsList list;
  list.Service = &worker;
  TProjectListItem entry;
  entry.SetAskSrcPassword(false);
  std::vector<std::unique_ptr<TBaseObject>> objects;
  int heard = 0;
  auto load = [&](const std::string& Name) {
    objects.push_back(std::make_unique<TBaseObject>());
    objects.back()->SetName(Name);
    TDataRows* rows = list.GetOrNewDataRows(&entry, &connection, objects.back().get());
    rows->OnHeader = rows->OnRowUpdate = rows->OnDone = [&](TDataRows&) { ++heard; };
    ASSERT_TRUE(rows->RunQuery("select generate_series(1, 200000) as n;", -1, false));
    // Its first report waits for this thread, which runs nothing of the queue.
    while (!queue.HasPending())
      std::this_thread::yield();
  };

  load("first");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(queue.HasPending()) << "the waiting report was not taken by the clear";
  EXPECT_FALSE(worker.Idle());
  ASSERT_TRUE(WaitScriptRunsIdle(queue, worker, 60000)) << "the load stops from the event loop";
  EXPECT_EQ(heard, 0) << "no report reached the freed rows";

  load("second");
  EXPECT_TRUE(worker.WaitIdle(60000)) << "stopped and joined";
  EXPECT_TRUE(queue.HasPending()) << "the wait ran nothing of the queue";
  queue.ProcessPending();
  EXPECT_EQ(heard, 0) << "what the stopped run had queued is delivered to nobody";
  list.Clear();
}

} // namespace
} // namespace orv
