// MariaDB data deployments as a user runs them on a production-shaped pair, and what the target
// keeps when they go wrong: `orvmain /Q:2` compares a saved data project and saves the script,
// which the plain `mariadb` client applies, or `orvmain /R` deploys it itself. Whatever stops the
// script (a row the target's column cannot hold, a duplicate under a unique key of the target's
// own, a CHECK, a user without a right, a row another session holds, Ctrl+C), the target keeps
// every key, index, foreign key and trigger it had, read back with SHOW CREATE TABLE and the
// catalog, and no part of the rows stays changed.

#include "core/log_file.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/project_classes.h"

#include "loader/mysql/mysql_test_database.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"
#include "db/connection_factory.h"
#include "db/db_query.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

using test::TShellRun;

TShellRun Shell(const std::string& Command) { return test::RunShell(Command); }

/// What one run of orvmain left.
struct TDeployRun {
  int Exit = -1;
  std::string StdErr;
  std::string Log;
  std::string Script;
  std::string ScriptFile;
};

class MySQLDataDeployTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  /// A data project of the pair with every hold of the factory options (keys, triggers,
  /// indexes) and transactions; without /R its On Completion step saves the script.
  std::string SaveProject(const test::TTestServer& Server, const std::string& Source, const std::string& Target,
                          bool Deploys, const std::string& TargetUser = {},
                          const std::function<void(TDataCompareProject&)>& Adjust = {}) {
    FScriptFile = (FHome.Root() / "sync.sql").string();
    fs::remove(FScriptFile);
    FName = "Deploy" + std::to_string(++FRuns);
    test::TLiveProject how;
    how.Type = TProjectType::ptDataCompare;
    how.TargetUser = TargetUser;
    how.Adjust = [&](TBaseProject& Project) {
      Project.OnCompletion()->Active = !Deploys;
      Project.OnCompletion()->ActiveLog = true;
      if (!Deploys)
        Project.OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = FScriptFile;
      auto& data = dynamic_cast<TDataCompareProject&>(Project);
      auto* options = dynamic_cast<TBaseDataScriptOptions*>(data.Options()->GetDataScriptOptions());
      options->AddTransactions_toScript = true;
      if (Adjust)
        Adjust(data);
    };
    return SaveLiveProject(FName, "TMySQLConnection", Server, Source, Target, how);
  }

  std::vector<std::string> Environment(const test::TTestServer& Server, const std::string& TargetPassword) const {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "ORV_SRC_PASSWORD=" + Server.Password,
                                    "ORV_TGT_PASSWORD=" + TargetPassword};
    for (const auto& [name, value] : HomeVariables())
      env.push_back(name + "=" + value);
    return env;
  }

  /// orvmain /Q:2 (with /R when Deploys) on the project file, started and not waited for.
  pid_t Start(const std::string& File, bool Deploys, const std::vector<std::string>& Env) {
    std::vector<std::string> args = {"/Q:2"};
    if (Deploys)
      args.push_back("/R");
    args.push_back(File);
    return test::StartOrvmain(args, Env, FHome.Root() / "stderr.txt");
  }

  static int Wait(pid_t Child) { return test::WaitStatus(Child); }

  TDeployRun Finish(pid_t Child) {
    TDeployRun run;
    run.Exit = Wait(Child);
    run.StdErr = test::ReadText(FHome.Root() / "stderr.txt");
    run.Log = test::ProjectLogUnder(FHome.Root(), FName);
    std::erase(run.Log, '\r');
    run.ScriptFile = FScriptFile;
    if (fs::exists(FScriptFile))
      run.Script = test::ReadText(FScriptFile);
    return run;
  }

  TDeployRun Run(const test::TTestServer& Server, const std::string& File, bool Deploys,
                 const std::string& TargetPassword = {}) {
    return Finish(Start(File, Deploys, Environment(Server, TargetPassword.empty() ? Server.Password : TargetPassword)));
  }

  static TShellRun Mariadb(const test::TTestServer& Server, const std::string& Database, const std::string& Arguments,
                           const std::string& User = {}, const std::string& Password = {}) {
    return Shell("MYSQL_PWD=" + test::ShellQuoted(Password.empty() ? Server.Password : Password) +
                 " mariadb --no-defaults --protocol=tcp -h " + test::ShellQuoted(Server.Host) + " -P " +
                 std::to_string(Server.Port) + " -u " + test::ShellQuoted(User.empty() ? Server.User : User) + " " +
                 Arguments + " " + test::ShellQuoted(Database));
  }

  static std::string Rows(const test::TTestServer& Server, const std::string& Database, const std::string& Sql) {
    const TShellRun run = Mariadb(Server, Database, "-N -B -e " + test::ShellQuoted(Sql));
    EXPECT_EQ(0, run.Status) << Sql << "\n" << run.Output;
    return run.Output;
  }

  /// Every table's definition: its keys, indexes and foreign keys.
  static std::string TableTexts(const test::TTestServer& Server, const std::string& Database,
                                const std::vector<std::string>& Tables) {
    std::string text;
    for (const std::string& table : Tables)
      text += Rows(Server, Database, "SHOW CREATE TABLE `" + table + "`");
    return text;
  }

  /// Every table's definition (its keys, indexes and foreign keys) and every trigger of the
  /// database with its event, timing, place, body, sql_mode and account, as the server lists
  /// them: what a deployment must leave as it was.
  static std::string Keys(const test::TTestServer& Server, const std::string& Database,
                          const std::vector<std::string>& Tables) {
    return TableTexts(Server, Database, Tables) + Rows(Server, Database,
                       "SELECT TRIGGER_NAME, EVENT_MANIPULATION, ACTION_TIMING, EVENT_OBJECT_TABLE, ACTION_ORDER, "
                       "ACTION_STATEMENT, SQL_MODE, DEFINER, COLLATION_CONNECTION FROM information_schema.TRIGGERS "
                       "WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME");
  }

  std::string FScriptFile, FName;
  int FRuns = 0;
};

// ---- A row the target cannot hold ----

// A 4-byte character into a utf8mb3 column beside a foreign key whose child changed once made
// the client stop with ERROR 1366, the target's foreign keys and their indexes dropped for good.
// The row is now found as the script is written: it is left out and named, with the child row
// that refers to it, and the script runs whole with every key in place.
TEST_F(MySQLDataDeployTest, ARowTheTargetCannotHoldIsLeftOutByNameAndTheKeysStay) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_bs");
  test::TMySQLTestDatabase target(server, "_bt");
  const auto tables = [](const char* CharSet) {
    return std::vector<std::string>{
        fmt::format("CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(40) CHARACTER SET {} NOT NULL, "
                    "UNIQUE KEY uq_name (name)) ENGINE=InnoDB",
                    CharSet),
        "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT NOT NULL, note VARCHAR(20), KEY ix_customer "
        "(customer_id), CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customers (id)) "
        "ENGINE=InnoDB",
        "CREATE TRIGGER orders_stamp BEFORE UPDATE ON orders FOR EACH ROW SET NEW.note = CONCAT(NEW.note, '*')"};
  };
  source.ExecAll(tables("utf8mb4"));
  target.ExecAll(tables("utf8mb3"));
  source.ExecAll({"INSERT INTO customers VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Smile 😀')",
                  "INSERT INTO orders VALUES (10, 1, 'changed'), (11, 2, 'new'), (12, 3, 'smiles')"});
  target.ExecAll({"INSERT INTO customers VALUES (1, 'Ann')", "INSERT INTO orders VALUES (10, 1, 'old')"});
  const std::vector<std::string> names = {"customers", "orders"};
  const std::string keys = Keys(server, target.Name, names);

  const TDeployRun run = Run(server, SaveProject(server, source.Name, target.Name, /*Deploys=*/false), false);
  EXPECT_EQ(5, run.Exit) << run.StdErr << run.Log;
  ASSERT_FALSE(run.Script.empty()) << run.StdErr;
  EXPECT_NE(std::string::npos, run.StdErr.find("holds the character U+1F600, which its character set utf8mb3 cannot "
                                               "store"))
      << run.StdErr;
  const TShellRun client = Mariadb(server, target.Name, "< " + test::ShellQuoted(run.ScriptFile));
  EXPECT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
  EXPECT_EQ(keys, Keys(server, target.Name, names));
  EXPECT_EQ("1\tAnn\n2\tBob\n", Rows(server, target.Name, "SELECT id, name FROM customers ORDER BY id"));
  EXPECT_EQ("10\t1\tchanged\n11\t2\tnew\n", Rows(server, target.Name, "SELECT * FROM orders ORDER BY id"))
      << "the trigger did not fire; the order of the row left out is left out too";
}

// ---- A statement the server refuses ----

// Refusals the script's checks cannot see before it runs: a duplicate under a unique key the
// source lacks (the source's rows repeat a value), a CHECK of the target's own that refuses the
// last row. The plain client stops there and the server rolls the one transaction back; the
// program's own run stops there too, whatever its error threshold, rolls back and gives the
// triggers back their text. Either way the target keeps its rows, every key and its trigger.
TEST_F(MySQLDataDeployTest, ARowTheServerRefusesUndoesEveryRowAndTheKeysStay) {
  ORV_REQUIRE_MARIADB(server);
  struct TCase {
    const char* Name;
    const char* Target;
    const char* Refusal;
  };
  const TCase cases[] = {
      {"a unique key the source lacks",
       "CREATE TABLE items (id INT PRIMARY KEY, a VARCHAR(10), n INT, UNIQUE KEY ua (a), KEY ix_n (n))", "ua"},
      {"a check the source lacks",
       "CREATE TABLE items (id INT PRIMARY KEY, a VARCHAR(10), n INT, KEY ix_n (n), CONSTRAINT positive CHECK "
       "(n > 0))",
       "positive"},
  };
  for (const TCase& c : cases) {
    for (const bool deploys : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (deploys ? ", orvmain /R" : ", the plain client"));
      test::TMySQLTestDatabase source(server, "_rs");
      test::TMySQLTestDatabase target(server, "_rt");
      source.ExecAll({"CREATE TABLE items (id INT PRIMARY KEY, a VARCHAR(10), n INT, KEY ix_n (n))",
                      "CREATE TABLE log (id INT PRIMARY KEY, v VARCHAR(10))",
                      "INSERT INTO items VALUES (1, 'x', 1), (2, 'y', 2), (3, 'x', -3)",
                      "INSERT INTO log VALUES (1, 'one'), (2, 'two')"});
      target.ExecAll({c.Target, "CREATE TABLE log (id INT PRIMARY KEY, v VARCHAR(10))",
                      "INSERT INTO items VALUES (1, 'x', 1), (2, 'z', 5)", "INSERT INTO log VALUES (1, 'uno')"});
      target.Exec("CREATE TRIGGER items_mark BEFORE INSERT ON items FOR EACH ROW SET NEW.a = UPPER(NEW.a)");
      const std::vector<std::string> names = {"items", "log"};
      // The plain client, stopped, leaves the trigger guarded (the trigger tests below show it
      // firing as before); the program's own run gives it back its text.
      const std::string keys = deploys ? Keys(server, target.Name, names) : TableTexts(server, target.Name, names);
      const std::string rows = "SELECT * FROM items ORDER BY id";
      const std::string before = Rows(server, target.Name, rows) + Rows(server, target.Name, "SELECT * FROM log");
      const std::string file = SaveProject(server, source.Name, target.Name, deploys);
      const TDeployRun run = Run(server, file, deploys);
      if (deploys) {
        EXPECT_NE(0, run.Exit) << run.StdErr << run.Log;
        EXPECT_NE(std::string::npos, run.StdErr.find("its transaction was rolled back: the target was left as it was"))
            << run.StdErr << run.Log;
        EXPECT_NE(std::string::npos, run.StdErr.find(c.Refusal)) << run.StdErr;
      } else {
        EXPECT_EQ(5, run.Exit) << run.StdErr;
        const TShellRun client = Mariadb(server, target.Name, "< " + test::ShellQuoted(run.ScriptFile));
        EXPECT_NE(0, client.Status) << client.Output;
        EXPECT_NE(std::string::npos, client.Output.find(c.Refusal)) << client.Output;
      }
      EXPECT_EQ(keys, deploys ? Keys(server, target.Name, names) : TableTexts(server, target.Name, names));
      EXPECT_EQ("1\n", Rows(server, target.Name, "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE "
                                                 "TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME = 'items_mark'"));
      EXPECT_EQ(before, Rows(server, target.Name, rows) + Rows(server, target.Name, "SELECT * FROM log"));
    }
  }
}

// ---- Unique values that pass between rows ----

// Two parents swap their codes under a unique key. With the session's key checks off the two
// rows move (deleted and inserted again) and the child that refers to one of them stays. With
// the project's key holds off the key checks stay on, and a moved parent would take its child
// with it (ON DELETE CASCADE): the rows are updated in place, the server refuses the swap and
// the whole script is undone, the child still there.
TEST_F(MySQLDataDeployTest, RowsThatSwapAUniqueValueMoveOnlyWhereNoKeyCanCascade) {
  ORV_REQUIRE_MARIADB(server);
  for (const bool hold_keys : {true, false}) {
    SCOPED_TRACE(hold_keys ? "key checks off" : "key checks on");
    test::TMySQLTestDatabase source(server, "_ws");
    test::TMySQLTestDatabase target(server, "_wt");
    for (auto* db : {&source, &target})
      db->ExecAll({"CREATE TABLE parent (id INT PRIMARY KEY, code VARCHAR(5) NOT NULL, UNIQUE KEY uq_code (code))",
                   "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, CONSTRAINT fk_child FOREIGN KEY "
                   "(parent_id) REFERENCES parent (id) ON DELETE CASCADE)"});
    source.ExecAll({"INSERT INTO parent VALUES (1, 'a'), (2, 'b')", "INSERT INTO child VALUES (10, 1)"});
    target.ExecAll({"INSERT INTO parent VALUES (1, 'b'), (2, 'a')", "INSERT INTO child VALUES (10, 1)"});
    const std::string file = SaveProject(server, source.Name, target.Name, /*Deploys=*/false, {},
                                         [&](TDataCompareProject& P) {
                                           P.Options()->GetDataScriptOptions()->DisableForeignKeys = hold_keys;
                                         });
    const TDeployRun run = Run(server, file, false);
    ASSERT_EQ(5, run.Exit) << run.StdErr;
    const TShellRun client = Mariadb(server, target.Name, "< " + test::ShellQuoted(run.ScriptFile));
    EXPECT_EQ(hold_keys, client.Status == 0) << client.Output << "\n" << run.Script;
    EXPECT_EQ(hold_keys ? "1\ta\n2\tb\n" : "1\tb\n2\ta\n",
              Rows(server, target.Name, "SELECT id, code FROM parent ORDER BY id"));
    EXPECT_EQ("10\t1\n", Rows(server, target.Name, "SELECT * FROM child"));
  }
}

// ---- A user without a right ----

// A deploy user who may insert and delete but not update once got the inserts committed and
// the updates refused. The script tries each statement its rows need on no row before it
// changes anything, and stops there, naming the table and the right, for the plain client and
// the program's run alike.
TEST_F(MySQLDataDeployTest, AUserWithoutARightStopsTheScriptBeforeItChangesAnything) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_us");
  test::TMySQLTestDatabase target(server, "_ut");
  for (auto* db : {&source, &target})
    db->Exec("CREATE TABLE stock (id INT PRIMARY KEY, qty INT, KEY ix_qty (qty))");
  source.Exec("INSERT INTO stock SELECT seq, seq FROM seq_1_to_100");
  target.Exec("INSERT INTO stock SELECT seq, 0 FROM seq_1_to_50");
  const std::string user = "orv_deployer_" + std::to_string(::getpid());
  const std::string password = "Deploy-1234";
  target.Exec("CREATE USER '" + user + "'@'%' IDENTIFIED BY '" + password + "'");
  target.AtEnd("DROP USER IF EXISTS '" + user + "'@'%'");
  target.Exec("GRANT SELECT, INSERT, DELETE ON `" + target.Name + "`.* TO '" + user + "'@'%'");
  const std::string state = "SELECT COUNT(*), SUM(qty) FROM stock";
  for (const bool deploys : {false, true}) {
    SCOPED_TRACE(deploys ? "orvmain /R" : "the plain client");
    const std::string file = SaveProject(server, source.Name, target.Name, deploys, user);
    const TDeployRun run = Run(server, file, deploys, password);
    std::string said;
    if (deploys) {
      EXPECT_NE(0, run.Exit) << run.StdErr << run.Log;
      said = run.StdErr;
    } else {
      const TShellRun client = Mariadb(server, target.Name, "< " + test::ShellQuoted(run.ScriptFile), user, password);
      EXPECT_NE(0, client.Status) << client.Output;
      said = client.Output;
    }
    EXPECT_NE(std::string::npos, said.find("stock: the script changes rows of it, which the server refuses: UPDATE "
                                           "command denied"))
        << said;
    EXPECT_NE(std::string::npos, said.find("the script stopped before changing anything")) << said;
    EXPECT_EQ("50\t0\n", Rows(server, target.Name, state));
  }
}

// ---- Another session's lock ----

// Another session holds one of the rows the script changes past the connection's command
// time-out (5 s, the session's lock wait too): the statement fails, and the whole transaction
// is rolled back, where 3,099 of 3,100 changes once stayed.
TEST_F(MySQLDataDeployTest, ARowAnotherSessionHoldsRollsTheDeploymentBack) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_ls");
  test::TMySQLTestDatabase target(server, "_lt");
  for (auto* db : {&source, &target})
    db->Exec("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20), UNIQUE KEY uq_v (v))");
  source.Exec("INSERT INTO t SELECT seq, CONCAT('v', seq) FROM seq_1_to_3100");
  target.Exec("INSERT INTO t SELECT seq, CONCAT('old', seq) FROM seq_1_to_3000");
  const std::string file = SaveProject(server, source.Name, target.Name, /*Deploys=*/true, {},
                                       [](TDataCompareProject& P) { P.TargetConnection()->SetCommandTimeout(5); });
  std::unique_ptr<db::TDbConnection> holder =
      test::MariaDBRowHolder(server, target.Name, "SELECT v FROM t WHERE id = 1500 FOR UPDATE");
  const TDeployRun run = Run(server, file, true);
  holder->ExecSQL("ROLLBACK");
  EXPECT_NE(0, run.Exit) << run.StdErr << run.Log;
  EXPECT_NE(std::string::npos, run.StdErr.find("for a lock another session holds")) << run.StdErr;
  EXPECT_NE(std::string::npos, run.StdErr.find("its transaction was rolled back: the target was left as it was"))
      << run.StdErr;
  EXPECT_EQ("3000\t0\n", Rows(server, target.Name, "SELECT COUNT(*), SUM(v LIKE 'v%') FROM t"));
  EXPECT_NE(std::string::npos, Rows(server, target.Name, "SHOW CREATE TABLE t").find("UNIQUE KEY `uq_v`"));
}

// ---- Ctrl+C ----

// Ctrl+C during `orvmain /R` on a 300,000-row insert once left the target's table with its
// primary key alone. The run now ends 130 with the one transaction rolled back, every index of
// the table in place and its trigger made again.
TEST_F(MySQLDataDeployTest, CtrlCDuringALargeInsertLeavesEveryKeyAndTrigger) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_cs");
  test::TMySQLTestDatabase target(server, "_ct");
  for (auto* db : {&source, &target})
    db->ExecAll({"CREATE TABLE kinds (id INT PRIMARY KEY, name VARCHAR(20))",
                 "CREATE TABLE events (id INT PRIMARY KEY, payload_id INT NOT NULL, kind INT, "
                 "UNIQUE KEY uq_payload_id (payload_id), KEY ix_kind (kind), CONSTRAINT fk_kind FOREIGN KEY (kind) "
                 "REFERENCES kinds (id))",
                 "INSERT INTO kinds VALUES (1, 'a'), (2, 'b')"});
  target.Exec("CREATE TRIGGER events_count AFTER INSERT ON events FOR EACH ROW SET @events = IFNULL(@events, 0) + 1");
  source.Exec("INSERT INTO events SELECT seq, seq + 7, 1 + seq % 2 FROM seq_1_to_300000");
  const std::vector<std::string> names = {"kinds", "events"};
  const std::string keys = Keys(server, target.Name, names);
  const std::string file = SaveProject(server, source.Name, target.Name, /*Deploys=*/true);
  const pid_t run = Start(file, true, Environment(server, server.Password));
  // The signal comes once the run's own session inserts rows.
  const std::string inserting = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + target.Name +
                                "' AND INFO LIKE 'INSERT INTO `events`%'";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    seen = Rows(server, target.Name, inserting) != "0\n";
    if (!seen)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(run, SIGINT);
  ASSERT_TRUE(seen) << "the deployment never inserted";
  const TDeployRun done = Finish(run);
  EXPECT_EQ(128 + SIGINT, done.Exit) << done.StdErr;
  EXPECT_NE(std::string::npos, done.StdErr.find("the open transaction was rolled back")) << done.StdErr;
  EXPECT_NE(std::string::npos, done.StdErr.find("what the script had set aside for its rows was put back as it was"))
      << done.StdErr;
  EXPECT_EQ("0\n", Rows(server, target.Name, "SELECT COUNT(*) FROM events"));
  EXPECT_EQ(keys, Keys(server, target.Name, names));
  EXPECT_EQ("ix_kind\nPRIMARY\nuq_payload_id\n",
            Rows(server, target.Name, "SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE "
                                      "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'events' ORDER BY 1"));
}

// ---- What comes back ----

// What the script must still drop and make again comes back as it was: the triggers (their
// account, sql_mode, collation, places among their table's triggers and bodies), and the indexes the
// script no longer touches (IGNORED, with a comment, a prefix, a full-text and a hash one) stay.
TEST_F(MySQLDataDeployTest, TriggersComeBackAsTheyWereAndIndexesStayAsTheyAre) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_ws");
  test::TMySQLTestDatabase target(server, "_wt");
  const std::string table =
      "CREATE TABLE notes (id INT PRIMARY KEY, title VARCHAR(200), body TEXT, code CHAR(8), n INT, "
      "KEY ix_title (title(20)) COMMENT 'by the first words', KEY ix_n (n) IGNORED, "
      "UNIQUE KEY uq_code (code) USING HASH, FULLTEXT KEY ft_body (body)) ENGINE=InnoDB";
  source.Exec(table);
  target.Exec(table);
  source.Exec("INSERT INTO notes VALUES (1, 'one', 'first', 'A', 1), (2, 'two', 'second', 'B', 2), "
              "(3, 'three', 'third', 'C', 3)");
  target.Exec("INSERT INTO notes VALUES (1, 'uno', 'first', 'B', 1), (2, 'two', 'second', 'A', 2), "
              "(9, 'nine', 'ninth', 'Z', 9)");
  target.ExecAll(
      {"SET SESSION sql_mode = 'ANSI_QUOTES,STRICT_ALL_TABLES'",
       "CREATE DEFINER = CURRENT_USER TRIGGER notes_first BEFORE INSERT ON notes FOR EACH ROW SET NEW.n = NEW.n + 1",
       "SET SESSION sql_mode = DEFAULT",
       "CREATE TRIGGER notes_second BEFORE INSERT ON notes FOR EACH ROW FOLLOWS notes_first SET NEW.n = NEW.n * 10",
       "CREATE TRIGGER notes_zero BEFORE INSERT ON notes FOR EACH ROW PRECEDES notes_first SET NEW.title = "
       "CONCAT('[', NEW.title, ']')",
       "CREATE TRIGGER notes_gone AFTER DELETE ON notes FOR EACH ROW BEGIN SET @gone = OLD.id; END",
       // As this program's earlier data scripts made a trigger again: CREATE OR REPLACE refuses
       // the IF NOT EXISTS its statement keeps.
       "CREATE TRIGGER IF NOT EXISTS notes_again AFTER UPDATE ON notes FOR EACH ROW SET @again = OLD.id",
       "SET collation_connection = 'latin1_bin'",
       "CREATE TRIGGER notes_case AFTER INSERT ON notes FOR EACH ROW SET @same = ('a' = 'A')",
       "SET NAMES utf8mb4"});
  const std::vector<std::string> names = {"notes"};
  const std::string keys = Keys(server, target.Name, names);
  for (const bool deploys : {false, true}) {
    SCOPED_TRACE(deploys ? "orvmain /R" : "the plain client");
    // The target differs again (the first run made it the source's): two codes swapped, a row
    // to insert.
    if (deploys)
      target.ExecAll({"DELETE FROM notes WHERE id = 3", "UPDATE notes SET code = 'T' WHERE id = 1",
                      "UPDATE notes SET code = 'A' WHERE id = 2", "UPDATE notes SET code = 'B', title = 'uno' WHERE id = 1"});
    const TDeployRun run = Run(server, SaveProject(server, source.Name, target.Name, deploys), deploys);
    if (deploys) {
      EXPECT_EQ(0, run.Exit) << run.StdErr << run.Log;
    } else {
      const TShellRun client = Mariadb(server, target.Name, "< " + test::ShellQuoted(run.ScriptFile));
      EXPECT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
      EXPECT_EQ(std::string::npos, run.Script.find("DROP INDEX")) << run.Script;
    }
    EXPECT_EQ(keys, Keys(server, target.Name, names));
    EXPECT_EQ(Rows(server, source.Name, "SELECT * FROM notes ORDER BY id"),
              Rows(server, target.Name, "SELECT * FROM notes ORDER BY id"))
        << "the triggers did not run on the script's rows; the codes that swapped moved";
  }
  // The triggers work again, in their order.
  target.Exec("INSERT INTO notes VALUES (20, 't', 'b', 'Q', 1)");
  EXPECT_EQ("[t]\t20\n", Rows(server, target.Name, "SELECT title, n FROM notes WHERE id = 20"));
}

// ---- Triggers through a stop ----

// The triggers of the target's orders, made by a user's client as users type them (lower case,
// a place given by PRECEDES, other character sets, a sql_mode of its own, a label, END IF in a
// literal): two change the NEW values (in an order that shows), two write an audit row.
const char* const kOrderTriggers =
    "SET NAMES latin1;\n"
    "create trigger orders_note before insert on orders for each row set NEW.note = concat(ifnull(NEW.note, ''), "
    "'+');\n"
    "SET NAMES utf8mb3;\n"
    "DELIMITER //\n"
    "CREATE TRIGGER orders_first BEFORE INSERT ON orders FOR EACH ROW PRECEDES orders_note\n"
    "lbl: BEGIN IF NEW.qty IS NULL THEN LEAVE lbl; END IF; SET NEW.note = CONCAT('[', IFNULL(NEW.note, ''), ']'), "
    "NEW.qty = NEW.qty * 10; END lbl//\n"
    "DELIMITER ;\n"
    "SET NAMES utf8mb4;\n"
    "CREATE TRIGGER  orders_audit  AFTER INSERT ON orders FOR EACH ROW INSERT INTO audit (what) VALUES "
    "(CONCAT('insert ', NEW.id, ' END IF'));\n"
    "SET SESSION sql_mode = 'PIPES_AS_CONCAT';\n"
    "CREATE TRIGGER orders_touch BEFORE UPDATE ON orders FOR EACH ROW SET NEW.note = NEW.note || '*';\n"
    "SET SESSION sql_mode = DEFAULT;\n"
    "CREATE TRIGGER orders_gone AFTER DELETE ON orders FOR EACH ROW INSERT INTO audit (what) VALUES "
    "(CONCAT('delete ', OLD.id));\n";

// What another session's insert, update and delete of an order do, undone after: the row as the
// two insert triggers leave it (in their order), the update trigger's mark (under its own
// sql_mode), and the audit rows the others write.
const char* const kTriggerProbe =
    "START TRANSACTION; INSERT INTO orders (id, qty, note) VALUES (100, 3, 'x'); "
    "SELECT qty, note FROM orders WHERE id = 100; UPDATE orders SET note = 'y' WHERE id = 100; "
    "SELECT note FROM orders WHERE id = 100; DELETE FROM orders WHERE id = 100; "
    "SELECT GROUP_CONCAT(what ORDER BY n SEPARATOR '|') FROM audit; ROLLBACK";
const char* const kTriggersFire = "30\t[x]+\ny*\ninsert 100 END IF|delete 100\n";

class MySQLDataDeployTriggerTest : public MySQLDataDeployTest {
protected:
  /// Every trigger as SHOW CREATE TRIGGER gives it (its statement, sql_mode, character set and
  /// collations; not the time it was made) with its place among its table's triggers.
  static std::string TriggerTexts(const test::TTestServer& Server, const std::string& Database) {
    std::string text;
    const std::string names = Rows(Server, Database,
                                   "SELECT TRIGGER_NAME, ACTION_ORDER FROM information_schema.TRIGGERS WHERE "
                                   "TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME");
    std::istringstream lines(names);
    for (std::string line; std::getline(lines, line);) {
      const std::string name = line.substr(0, line.find('\t'));
      std::string shown = Rows(Server, Database, "SHOW CREATE TRIGGER `" + name + "`");
      shown = shown.substr(0, shown.rfind('\t')); // the time it was made
      text += line + "\t" + shown + "\n";
    }
    return text;
  }

  /// The same without the trigger's statement: what a trigger the plain client's stopped script
  /// left guarded keeps as it was.
  static std::string TriggerPlaces(const test::TTestServer& Server, const std::string& Database) {
    return Rows(Server, Database,
                "SELECT TRIGGER_NAME, EVENT_MANIPULATION, ACTION_TIMING, EVENT_OBJECT_TABLE, ACTION_ORDER, SQL_MODE, "
                "DEFINER, CHARACTER_SET_CLIENT, COLLATION_CONNECTION FROM information_schema.TRIGGERS WHERE "
                "TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME");
  }

  /// The plain client applying Script to Database, started and not waited for; its output in
  /// client.txt.
  pid_t StartClient(const test::TTestServer& Server, const std::string& Database, const std::string& Script,
                    const std::string& InitCommand) {
    const std::string out = (FHome.Root() / "client.txt").string();
    std::vector<std::string> args = {"mariadb", "--no-defaults", "--protocol=tcp", "-h", Server.Host, "-P",
                                     std::to_string(Server.Port), "-u", Server.User};
    if (!InitCommand.empty())
      args.push_back("--init-command=" + InitCommand);
    args.push_back(Database);
    const std::string password = "MYSQL_PWD=" + Server.Password;
    const pid_t child = ::fork();
    if (child == 0) {
      std::vector<char*> argv;
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>(password.c_str()), nullptr};
      if (std::FILE* in = std::fopen(Script.c_str(), "r"))
        ::dup2(::fileno(in), 0);
      if (std::FILE* output = std::fopen(out.c_str(), "w")) {
        ::dup2(::fileno(output), 1);
        ::dup2(::fileno(output), 2);
      }
      ::execve("/usr/bin/mariadb", argv.data(), envp);
      ::_exit(127);
    }
    return child;
  }

  TShellRun FinishClient(pid_t Child) {
    TShellRun run;
    int status = 0;
    ::waitpid(Child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Output = test::ReadText(FHome.Root() / "client.txt");
    return run;
  }

  /// Waits until a session of Database other than the test's own has run one statement for
  /// 300 ms: the script waits there for the lock the test holds.
  static bool WaitsForTheLock(const test::TTestServer& Server, const std::string& Database) {
    const std::string waiting = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + Database +
                                "' AND ID <> CONNECTION_ID() AND COMMAND = 'Query' AND TIME_MS > 300 AND INFO LIKE "
                                "'UPDATE `lines`%'";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Rows(Server, Database, waiting) != "0\n")
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

// A script stopped after it has set the triggers of its rows aside once left the plain client's
// target without them. Whatever stops it now (a row the server refuses, a lock another session
// holds past the lock wait, Ctrl+C while a statement waits), and whoever runs it, the triggers
// fire for every other session exactly as before; the program's own run gives them back their
// text as it stops, the plain client's leaves them guarded (named as such by the next load) until
// the next deployment, which, like every run that ends well, leaves SHOW CREATE TRIGGER as it was.
TEST_F(MySQLDataDeployTriggerTest, AStoppedDeploymentLeavesEveryTriggerFiringAsBefore) {
  ORV_REQUIRE_MARIADB(server);
  enum class TStop { Refused, LockWait, Signal };
  struct TCase {
    const char* Name;
    TStop Stop;
  };
  const TCase cases[] = {{"a row the server refuses", TStop::Refused},
                         {"a lock wait past its time-out", TStop::LockWait},
                         {"Ctrl+C while a statement waits", TStop::Signal}};
  const std::vector<std::string> tables = {
      "CREATE TABLE orders (id INT PRIMARY KEY, qty INT, note VARCHAR(40), KEY ix_qty (qty))",
      "CREATE TABLE `lines` (id INT PRIMARY KEY, v VARCHAR(20))",
      "CREATE TABLE audit (n INT AUTO_INCREMENT PRIMARY KEY, what VARCHAR(80))"};
  for (const TCase& c : cases) {
    for (const bool deploys : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (deploys ? ", orvmain /R" : ", the plain client"));
      test::TMySQLTestDatabase source(server, "_gs");
      test::TMySQLTestDatabase target(server, "_gt");
      source.ExecAll(tables);
      target.ExecAll(tables);
      source.ExecAll({"INSERT INTO orders VALUES (1, 1, 'a'), (2, 2, 'b'), (3, 3, 'c')",
                      "INSERT INTO `lines` VALUES (1, 'x'), (2, 'y')"});
      target.ExecAll({"INSERT INTO orders VALUES (1, 1, 'a'), (2, 2, 'old'), (4, 4, 'd')",
                      "INSERT INTO `lines` VALUES (1, 'x'), (2, 'old')"});
      // The CHECK refuses the insert of order 3, the last of the script's statements.
      if (c.Stop == TStop::Refused)
        target.Exec("ALTER TABLE orders ADD CONSTRAINT no_c CHECK (note <> 'c')");
      const TShellRun made = Mariadb(server, target.Name, "-e " + test::ShellQuoted(kOrderTriggers));
      ASSERT_EQ(0, made.Status) << made.Output;
      const std::string triggers = TriggerTexts(server, target.Name);
      const std::string places = TriggerPlaces(server, target.Name);
      const std::string keys = TableTexts(server, target.Name, {"orders", "lines"});
      const std::string rows = "SELECT * FROM orders ORDER BY id; SELECT * FROM `lines` ORDER BY id; SELECT COUNT(*) "
                               "FROM audit";
      const std::string before = Rows(server, target.Name, rows);
      ASSERT_EQ(kTriggersFire, Rows(server, target.Name, kTriggerProbe));

      // Another session holds the row of `lines` the script updates, which it meets after it
      // has set the triggers of orders aside.
      std::unique_ptr<db::TDbConnection> holder;
      if (c.Stop != TStop::Refused) {
        holder = test::MariaDBRowHolder(server, target.Name, "SELECT v FROM `lines` WHERE id = 2 FOR UPDATE");
      }
      const std::string file = SaveProject(server, source.Name, target.Name, deploys, {}, [&](TDataCompareProject& P) {
        if (c.Stop == TStop::LockWait)
          P.TargetConnection()->SetCommandTimeout(3);
      });
      std::string said;
      if (deploys) {
        const pid_t run = Start(file, true, Environment(server, server.Password));
        if (c.Stop == TStop::Signal) {
          EXPECT_TRUE(WaitsForTheLock(server, target.Name));
          ::kill(run, SIGINT);
        }
        const TDeployRun done = Finish(run);
        EXPECT_NE(0, done.Exit) << done.StdErr << done.Log;
        if (c.Stop == TStop::Signal) {
          EXPECT_EQ(128 + SIGINT, done.Exit) << done.StdErr;
        }
        said = done.StdErr;
      } else {
        const TDeployRun saved = Run(server, file, false);
        ASSERT_EQ(5, saved.Exit) << saved.StdErr;
        const pid_t client = StartClient(server, target.Name, saved.ScriptFile,
                                         c.Stop == TStop::LockWait ? "SET SESSION innodb_lock_wait_timeout = 2" : "");
        if (c.Stop == TStop::Signal) {
          EXPECT_TRUE(WaitsForTheLock(server, target.Name));
          ::kill(client, SIGINT);
        }
        const TShellRun applied = FinishClient(client);
        EXPECT_NE(0, applied.Status) << applied.Output;
        said = applied.Output;
      }
      if (holder)
        holder->ExecSQL("ROLLBACK");
      if (c.Stop == TStop::Refused) {
        EXPECT_NE(std::string::npos, said.find("no_c")) << said;
      }

      // The target as it was, its triggers firing for another session as before; the
      // program's own run gave them back their text too.
      EXPECT_EQ(before, Rows(server, target.Name, rows));
      EXPECT_EQ(keys, TableTexts(server, target.Name, {"orders", "lines"}));
      EXPECT_EQ(places, TriggerPlaces(server, target.Name));
      EXPECT_EQ(kTriggersFire, Rows(server, target.Name, kTriggerProbe));
      if (deploys) {
        EXPECT_EQ(triggers, TriggerTexts(server, target.Name));
      } else {
        // A schema comparison of the pair names each trigger left guarded.
        test::TLiveProject how;
        const std::string compare =
            SaveLiveProject("Schema" + std::to_string(++FRuns), "TMySQLConnection", server, source.Name, target.Name,
                            how);
        const TDeployRun compared = Run(server, compare, false);
        for (const char* name : {"orders_note", "orders_first", "orders_audit", "orders_touch", "orders_gone"})
          EXPECT_NE(std::string::npos, compared.StdErr.find(fmt::format("Target load warning: Within:Triggers - The "
                                                                        "trigger {} of table orders carries the guard "
                                                                        "left by an interrupted data deployment",
                                                                        name)))
              << name << "\n" << compared.StdErr;
      }

      // Nothing in the way, the deployment ends well, and the triggers are as they were, text
      // and all: the plain client's run is of a new script, written from the target as the
      // stopped one left it.
      if (c.Stop == TStop::Refused)
        target.Exec("ALTER TABLE orders DROP CONSTRAINT no_c");
      if (deploys) {
        const TDeployRun done = Run(server, SaveProject(server, source.Name, target.Name, true), true);
        EXPECT_EQ(0, done.Exit) << done.StdErr << done.Log;
      } else {
        const TDeployRun saved = Run(server, SaveProject(server, source.Name, target.Name, false), false);
        ASSERT_EQ(5, saved.Exit) << saved.StdErr;
        EXPECT_NE(std::string::npos, saved.StdErr.find("left by an interrupted data deployment")) << saved.StdErr;
        const TShellRun applied = Mariadb(server, target.Name, "< " + test::ShellQuoted(saved.ScriptFile));
        EXPECT_EQ(0, applied.Status) << applied.Output << "\n" << saved.Script;
      }
      EXPECT_EQ(Rows(server, source.Name, "SELECT * FROM orders ORDER BY id; SELECT * FROM `lines` ORDER BY id"),
                Rows(server, target.Name, "SELECT * FROM orders ORDER BY id; SELECT * FROM `lines` ORDER BY id"))
          << "the triggers ran on the script's own rows";
      EXPECT_EQ("0\n", Rows(server, target.Name, "SELECT COUNT(*) FROM audit"));
      EXPECT_EQ(triggers, TriggerTexts(server, target.Name));
      EXPECT_EQ(kTriggersFire, Rows(server, target.Name, kTriggerProbe));
    }
  }
}

// A trigger an earlier script left guarded, stopped after its COMMIT, has an event the new rows do
// not fire (a delete trigger, the rows only inserted): the next data script still makes it
// again without its guard, as the load's warning says, and leaves the others alone.
TEST_F(MySQLDataDeployTriggerTest, ATriggerLeftGuardedIsMadeAgainByTheNextScriptWhateverItsEvent) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_ls");
  test::TMySQLTestDatabase target(server, "_lt");
  for (test::TMySQLTestDatabase* database : {&source, &target})
    database->ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, v INT)", "INSERT INTO t VALUES (1, 1)"});
  source.Exec("INSERT INTO t VALUES (2, 2)");
  const TShellRun made = Mariadb(server, target.Name, "-e " + test::ShellQuoted(
      "DELIMITER $$\nCREATE TRIGGER t_keep BEFORE DELETE ON t FOR EACH ROW IF @larch_data_deployment IS NULL THEN\n"
      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'\n; END IF$$\nDELIMITER ;\n"
      "CREATE TRIGGER t_plain AFTER UPDATE ON t FOR EACH ROW SET @touched = 1;"));
  ASSERT_EQ(0, made.Status) << made.Output;
  const std::string statements = "SELECT TRIGGER_NAME, ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE "
                                 "TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME";
  const TDeployRun saved = Run(server, SaveProject(server, source.Name, target.Name, false), false);
  ASSERT_EQ(5, saved.Exit) << saved.StdErr;
  EXPECT_NE(std::string::npos, saved.StdErr.find("The trigger t_keep of table t carries the guard")) << saved.StdErr;
  EXPECT_EQ(std::string::npos, saved.Script.find("`t_plain`")) << saved.Script;
  const TShellRun applied = Mariadb(server, target.Name, "< " + test::ShellQuoted(saved.ScriptFile));
  ASSERT_EQ(0, applied.Status) << applied.Output << "\n" << saved.Script;
  EXPECT_EQ("t_keep\tSIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'\nt_plain\tSET @touched = 1\n",
            Rows(server, target.Name, statements));
  EXPECT_EQ("1\n2\n", Rows(server, target.Name, "SELECT id FROM t ORDER BY id"));
}

} // namespace
} // namespace orv
