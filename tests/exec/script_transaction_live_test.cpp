// A MariaDB script's own transaction through the runner, as PostgreSQL's server keeps one: a
// statement that fails inside it ends the run and rolls it back whole, whatever the run would
// allow next, and the failure says that the target was left as it was. The failures are those
// of a deployment on a shared server: a CHECK or a unique key that refuses the last row, a
// user without UPDATE, a row another session holds past the lock wait, a deadlock whose victim
// the server rolls back itself. A script that drops objects before its rows and marks where
// it makes them again has them made again when it stops, by a failure or a cancel.

#include "exec/interactive_worker.h"

#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "db/db_query.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/physical_connect.h"
#include "model/model_classes.h"
#include "model/mysql_connection.h"
#include "project_test_support.h"
#include "script_run_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

struct TRunReports {
  std::vector<std::string> Errors;
  TDataStatus End = TDataStatus::dsBreak;
  std::string EndText;
};

class ScriptTransactionLiveTest : public test::TProjectFolderTest {
protected:
  void SetUp() override {
    TProjectFolderTest::SetUp();
    RegisterModelClasses();
    RegisterMySQLLoader();
  }

  /// Runs Script on Connection through the worker; Hook sees each report on the main thread
  /// and may ask to cancel; Beside runs on a thread of its own while the script runs, with the
  /// worker, as a user's Cancel button does (the run stops at once, whatever its reports).
  TRunReports Run(TMySQLConnection& Connection, const std::string& Script,
                  const std::function<bool(const TInteractReport&)>& Cancel = {},
                  const std::function<void(TInteractiveWorker&)>& Beside = {}) {
    TRunReports reports;
    Connection.ObjectQuery = Script;
    Connection.MaxRecords = -1;
    TMainThreadQueue queue;
    TInteractiveWorker worker(queue, FManager.get());
    std::thread beside;
    struct TJoin {
      std::thread& Thread;
      ~TJoin() {
        if (Thread.joinable())
          Thread.join();
      }
    } join{beside};
    bool ended = false;
    worker.Interact(1, Connection, "", [&](int, TInteractReport& Report, bool& DoCancel) {
      if (Report.Status == TDataStatus::dsError && Report.Msg)
        reports.Errors.push_back(*Report.Msg);
      if (Report.IsEnd() || Report.Status == TDataStatus::dsCancelDone) {
        reports.End = Report.Status;
        reports.EndText = Report.Msg.value_or("");
        ended = true;
      }
      if (Cancel && Cancel(Report))
        DoCancel = true;
    });
    if (Beside)
      beside = std::thread([&] { Beside(worker); });
    test::PumpScriptRunsUntil(queue, [&] { return ended && worker.Idle(); }, 60000);
    if (beside.joinable())
      beside.join();
    EXPECT_TRUE(ended) << "the run ends";
    return reports;
  }

  static std::string Value(test::TMySQLTestDatabase& Db, const std::string& Sql) {
    std::unique_ptr<db::TDbQuery> query = Db.Admin().CreateQuery();
    query->SetSQL(Sql);
    query->Open();
    const std::string value = query->Eof() || query->IsNull(0) ? std::string("NULL") : query->AsString(0);
    query->Close();
    return value;
  }

  /// A session of the test's own on Db, with a statement that it runs in a thread of its own
  /// (a lock it holds, an update that waits).
  static std::unique_ptr<db::TDbConnection> Session(const test::TTestServer& Server, const std::string& Database) {
    return test::MariaDBSession(Server, Database);
  }

  static void HoldRows(db::TDbConnection& Session, const std::string& Sql) { test::HoldRows(Session, Sql); }

  /// Waits until a statement of another session that begins with Start waits for a row lock.
  static bool WaitsForLock(test::TMySQLTestDatabase& Db, const std::string& Start) {
    for (int i = 0; i < 500; ++i) {
      // MariaDB shows a statement that waits for a row lock as "Updating".
      if (Value(Db, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE COMMAND = 'Query' AND STATE = "
                    "'Updating' AND INFO LIKE '" + Start + "%'") != "0")
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

const char* const kTable = "CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(10), n INT, UNIQUE KEY uv (v), "
                           "CONSTRAINT positive CHECK (n > 0))";
const char* const kRows = "INSERT INTO t VALUES (1, 'a', 1), (2, 'b', 2)";
const char* const kState = "SELECT GROUP_CONCAT(CONCAT(id, v, n) ORDER BY id) FROM t";

// The last statement of a transaction is refused: every earlier one of it is undone, and the
// statements after it (some in no transaction) are not run, though the run would go past an
// ordinary failure.
TEST_F(ScriptTransactionLiveTest, AStatementThatFailsInsideTheScriptsTransactionRollsItBackWhole) {
  ORV_REQUIRE_MARIADB(server);
  struct TCase {
    const char* Name;
    const char* Failing;
    const char* Refusal;
  };
  const TCase cases[] = {
      {"a CHECK refuses the last row", "INSERT INTO t VALUES (5, 'e', -1)", "positive"},
      {"a unique key refuses the last row", "INSERT INTO t VALUES (5, 'a', 5)", "uv"},
      {"a key refuses an update", "UPDATE t SET id = 3 WHERE id = 1", "PRIMARY"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TMySQLTestDatabase db(server);
    db.ExecAll({kTable, kRows});
    const TRunReports reports = Run(*db.Connection(), std::string("UPDATE t SET n = 10 WHERE id = 1;\n"
                                                                  "START TRANSACTION;\n"
                                                                  "DELETE FROM t WHERE id = 2;\n"
                                                                  "INSERT INTO t VALUES (3, 'c', 3), (4, 'd', 4);\n") +
                                                          c.Failing + ";\nINSERT INTO t VALUES (6, 'f', 6);\nCOMMIT;\n"
                                                                      "INSERT INTO t VALUES (7, 'g', 7);\n");
    ASSERT_EQ(reports.Errors.size(), 1u) << ::testing::PrintToString(reports.Errors);
    EXPECT_NE(reports.Errors[0].find(c.Refusal), std::string::npos) << reports.Errors[0];
    EXPECT_NE(reports.Errors[0].find(kRolledBackText), std::string::npos) << reports.Errors[0];
    // The update before the transaction was committed on its own: the message does not claim
    // an untouched target.
    EXPECT_NE(reports.Errors[0].find("what it changed before that transaction stays on the target"),
              std::string::npos)
        << reports.Errors[0];
    EXPECT_EQ(Value(db, kState), "1a10,2b2");
    EXPECT_EQ(reports.End, TDataStatus::dsDone);
  }
}

// The failures another session or the server's rights bring: the target is left as it was, and
// the message says so.
TEST_F(ScriptTransactionLiveTest, LocksDeadlocksAndMissingRightsLeaveTheTargetAsItWas) {
  ORV_REQUIRE_MARIADB(server);
  const std::string script = "SET SESSION innodb_lock_wait_timeout = 2;\n"
                             "START TRANSACTION;\n"
                             "INSERT INTO t VALUES (3, 'c', 3);\n"
                             "UPDATE t SET n = 11 WHERE id = 1;\n"
                             "UPDATE t SET n = 12 WHERE id = 2;\n"
                             "INSERT INTO t VALUES (4, 'd', 4);\n"
                             "COMMIT;\n";
  const auto expect_untouched = [](test::TMySQLTestDatabase& Db, const TRunReports& Reports, const char* Words,
                                   const char* Rows = "1a1,2b2") {
    ASSERT_EQ(Reports.Errors.size(), 1u) << ::testing::PrintToString(Reports.Errors);
    EXPECT_NE(Reports.Errors[0].find(Words), std::string::npos) << Reports.Errors[0];
    EXPECT_NE(Reports.Errors[0].find(std::string(kRolledBackText) + ": the target was left as it was."),
              std::string::npos)
        << Reports.Errors[0];
    EXPECT_EQ(Value(Db, "SELECT GROUP_CONCAT(CONCAT(id, v, n) ORDER BY id) FROM t WHERE id < 100"), Rows);
  };
  {
    SCOPED_TRACE("another session holds a row past the lock wait");
    test::TMySQLTestDatabase db(server);
    db.ExecAll({kTable, kRows});
    auto holder = Session(server, db.Name);
    HoldRows(*holder, "SELECT n FROM t WHERE id = 2 FOR UPDATE");
    const TRunReports reports = Run(*db.Connection(), script);
    holder->ExecSQL("ROLLBACK");
    expect_untouched(db, reports, "Lock wait timeout");
  }
  {
    SCOPED_TRACE("the script's transaction is the victim of a deadlock");
    test::TMySQLTestDatabase db(server);
    db.ExecAll({kTable, kRows, "INSERT INTO t SELECT seq, CONCAT('x', seq), 1 FROM seq_100_to_400"});
    // The other session has changed many rows, the script one: the server rolls the script's
    // transaction back, and its next statements would run without one.
    auto other = Session(server, db.Name);
    other->ExecSQL("START TRANSACTION");
    other->ExecSQL("UPDATE t SET n = n + 1 WHERE id = 2 OR id >= 100");
    std::thread closing([&] {
      if (!WaitsForLock(db, "UPDATE t SET n = 12"))
        return;
      try {
        other->ExecSQL("UPDATE t SET n = 99 WHERE id = 1");
      } catch (const std::exception&) {
        // Had the server chosen this session, the script would run on: the test says so below.
      }
      other->ExecSQL("ROLLBACK");
    });
    const TRunReports reports = Run(*db.Connection(), script);
    closing.join();
    expect_untouched(db, reports, "Deadlock", "1a1,2b2");
    EXPECT_EQ(Value(db, "SELECT SUM(n) FROM t WHERE id >= 100"), "301") << "the other session rolled back";
  }
  {
    SCOPED_TRACE("the user may insert but not update");
    test::TMySQLTestDatabase db(server);
    db.ExecAll({kTable, kRows});
    const std::string user = "orv_noupd_" + std::to_string(::getpid());
    db.Exec("CREATE USER '" + user + "'@'%' IDENTIFIED BY 'Pw-12345'");
    db.AtEnd("DROP USER IF EXISTS '" + user + "'@'%'");
    db.Exec("GRANT SELECT, INSERT ON `" + db.Name + "`.* TO '" + user + "'@'%'");
    std::unique_ptr<TMySQLConnection> connection = db.Connection();
    connection->SetUserName(user);
    connection->SetPassword("Pw-12345");
    const TRunReports reports = Run(*connection, script);
    expect_untouched(db, reports, "UPDATE command denied");
  }
}

// The drops a script marks are made again when it stops after them: by a failed statement
// inside its transaction, or by a cancel while a row lock holds it. The statements after the
// restores do not run.
TEST_F(ScriptTransactionLiveTest, WhatAScriptDroppedBeforeItsRowsIsMadeAgainWhenItStops) {
  ORV_REQUIRE_MARIADB(server);
  const auto script = [](const std::string& Failing) {
    return std::string(kRestoreDueStatement) + ";\n" +
           "DROP TRIGGER IF EXISTS tr;\n"
           "START TRANSACTION;\n"
           "INSERT INTO t VALUES (3, 'c', 3);\n"
           "UPDATE t SET n = 22 WHERE id = 2;\n" +
           Failing + ";\nINSERT INTO t VALUES (8, 'h', 8);\nCOMMIT;\n" + kRestoreBeginStatement + ";\n" +
           "CREATE TRIGGER IF NOT EXISTS tr BEFORE INSERT ON t FOR EACH ROW SET NEW.n = NEW.n + 100;\n" +
           kRestoreEndStatement + ";\n" + "INSERT INTO t VALUES (9, 'i', 9);\n";
  };
  const std::string trigger = "SELECT GROUP_CONCAT(TRIGGER_NAME, ' ', ACTION_STATEMENT) FROM "
                              "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()";
  const std::string before = "tr SET NEW.n = NEW.n + 100";
  {
    SCOPED_TRACE("a failed statement");
    test::TMySQLTestDatabase db(server);
    db.ExecAll({kTable, kRows, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.n = NEW.n + 100"});
    const TRunReports reports = Run(*db.Connection(), script("INSERT INTO t VALUES (4, 'a', 4)"));
    ASSERT_EQ(reports.Errors.size(), 1u) << ::testing::PrintToString(reports.Errors);
    EXPECT_NE(reports.Errors[0].find("the target was left as it was"), std::string::npos) << reports.Errors[0];
    EXPECT_EQ(Value(db, kState), "1a1,2b2");
    EXPECT_EQ(Value(db, trigger), before);
  }
  {
    SCOPED_TRACE("a cancel");
    test::TMySQLTestDatabase db(server);
    db.ExecAll({kTable, kRows, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.n = NEW.n + 100",
                "CREATE TABLE w (id INT PRIMARY KEY, n INT)", "INSERT INTO w VALUES (1, 1)"});
    // A session of the test's holds a row of another table until the cancel is given: the run
    // cannot get past its update of that row before the cancel, however fast the machine is.
    // (A lock on t would hold the trigger's drop, which waits for every transaction on t.) The
    // row is let go only once the cancel stands, or the run could reach its end first.
    auto holder = Session(server, db.Name);
    HoldRows(*holder, "SELECT n FROM w WHERE id = 1 FOR UPDATE");
    const TRunReports reports =
        Run(*db.Connection(), script("UPDATE w SET n = 23 WHERE id = 1"), {}, [&](TInteractiveWorker& Worker) {
          const bool waited = WaitsForLock(db, "UPDATE w SET n = 23");
          Worker.CancelAll();
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          holder->ExecSQL("ROLLBACK");
          EXPECT_TRUE(waited) << "the script's update waits for the row";
        });
    EXPECT_EQ(reports.End, TDataStatus::dsCancelDone);
    EXPECT_NE(reports.EndText.find("the open transaction was rolled back"), std::string::npos) << reports.EndText;
    EXPECT_NE(reports.EndText.find("what the script had set aside for its rows was put back as it was"), std::string::npos)
        << reports.EndText;
    EXPECT_EQ(Value(db, kState), "1a1,2b2");
    EXPECT_EQ(Value(db, "SELECT n FROM w"), "1");
    EXPECT_EQ(Value(db, trigger), before);
  }
}

// A cancel that comes after the rows' COMMIT, while the script makes again what it had set
// aside, does not leave the rest set aside: the restores still to come run, and the statements
// after them do not. (The restores' first statement waits for a row the test holds, so that the
// cancel lands there however fast the machine is.)
TEST_F(ScriptTransactionLiveTest, ACancelAfterTheCommitStillMakesEverythingAgain) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase db(server);
  db.ExecAll({kTable, kRows, "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.n = NEW.n + 100",
              "CREATE TABLE w (id INT PRIMARY KEY, n INT)", "INSERT INTO w VALUES (1, 1)"});
  const std::string script =
      std::string(kRestoreDueStatement) + ";\n" +
      "SET @larch_data_deployment = 1;\n"
      "DELIMITER $$\n"
      "CREATE OR REPLACE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW IF @larch_data_deployment IS NULL THEN\n"
      "SET NEW.n = NEW.n + 100\n; END IF$$\n"
      "DELIMITER ;\n"
      "START TRANSACTION;\n"
      "INSERT INTO t VALUES (3, 'c', 3);\n"
      "COMMIT;\n" +
      kRestoreBeginStatement + ";\n" +
      "UPDATE w SET n = 24 WHERE id = 1;\n"
      "CREATE OR REPLACE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.n = NEW.n + 100;\n"
      "SET @larch_data_deployment = NULL;\n" +
      kRestoreEndStatement + ";\n" + "INSERT INTO t VALUES (9, 'i', 9);\n";
  auto holder = Session(server, db.Name);
  HoldRows(*holder, "SELECT n FROM w WHERE id = 1 FOR UPDATE");
  // The cancel is given once the restores' update waits; the row goes back after it.
  const TRunReports reports = Run(*db.Connection(), script, {}, [&](TInteractiveWorker& Worker) {
    const bool waited = WaitsForLock(db, "UPDATE w SET n = 24");
    Worker.CancelAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder->ExecSQL("ROLLBACK");
    EXPECT_TRUE(waited) << "the restores' update waits for the row";
  });
  EXPECT_EQ(Value(db, kState), "1a1,2b2,3c3") << "the rows were committed, the trigger kept off them";
  EXPECT_EQ(Value(db, "SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"),
            "SET NEW.n = NEW.n + 100");
  db.Exec("INSERT INTO t VALUES (5, 'e', 5)");
  EXPECT_EQ(Value(db, "SELECT n FROM t WHERE id = 5"), "105") << "the trigger fires again";
  EXPECT_EQ(Value(db, "SELECT COUNT(*) FROM t WHERE id = 9"), "0") << "the statements after the restores did not run";
  EXPECT_EQ(reports.End, TDataStatus::dsCancelDone) << reports.EndText;
  for (const char* words : {"no transaction was open: what they changed stays on the target",
                            "what the script had set aside for its rows was put back as it was"})
    EXPECT_NE(reports.EndText.find(words), std::string::npos) << reports.EndText;
}

} // namespace
} // namespace orv
