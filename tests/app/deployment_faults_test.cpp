// orvmain deploying scripts to targets that fail as production servers do: statements that
// fail (the run ends with 3 whatever their count), a server that goes away mid-script (the run
// stops there, names the server, says how far it got and what became of its transaction), and
// another session's lock (the wait ends at the project's command time-out and is named).

#include "core/log_file.h"
#include "core/settings_env.h"
#include "db/db_connection.h"
#include "db/db_query.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/project_classes.h"
#include "project/project_list.h"

#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

using test::ReadText;

// Returns the first column of the first row, or -1 when the query yields no row, so an empty
// result can't be taken for a count of 0. Callers that test for "> 0" or ">= 20" read -1 as "not
// yet".
int64_t Count(db::TDbConnection& Connection, const std::string& Sql) {
  std::unique_ptr<db::TDbQuery> query = Connection.CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  const int64_t count = query->Eof() ? -1 : query->AsInt64(0);
  query->Close();
  return count;
}

/// How a project deploys its script: /R after the comparison, or an On Completion step.
enum class TDeploy { dpAutoRun, dpCompletionStep };

// Fixture for runs of the real program: Save writes a project file, Start launches the process on
// it, and Err and ProjectLog read back what it wrote. All runs of one test use the same
// stderr.txt, so a case has to read Err() before the next one starts.
class DeploymentFaultTest : public test::TSettingsHomeTest {
protected:
  // The settings and project classes are registered before settings or projects are loaded.
  // ASSERT_NO_FATAL_FAILURE leaves SetUp when loading fails, so FManager is used only after a load
  // without a fatal failure.
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  /// A saved project of two live sides; Deploy adds the execute step, CommandTimeout (seconds,
  /// 0: the default) goes to both sides.
  std::string Save(const std::string& Name, const std::string& Kind, const test::TTestServer& Server,
                   const std::string& Source, const std::string& Target, TDeploy Deploy,
                   const test::TLiveProject& How = {}, int CommandTimeout = 0) {
    // The helper writes a plain project first. It is then loaded again to set what the helper
    // takes no argument for, the completion step and the time-out, and saved once more before the
    // path is returned.
    const std::string file = SaveLiveProject(Name, Kind, Server, Source, Target, How);
    std::unique_ptr<TBaseProject> p;
    EXPECT_EQ(LoadProjectFile(file, How.Type, p, *FManager), TItemStatus::psNone);
    // dpAutoRun changes nothing in the project: for that way of deploying the test itself has to
    // add /R to the arguments. Forgetting it would leave a run that only compares.
    if (Deploy == TDeploy::dpCompletionStep) {
      p->OnCompletion()->Active = true;
      p->OnCompletion()->Add()->SetAnAction(TCompAction::caExecuteSync);
    }
    // 0 leaves the time-out the project already has. Any other value goes to both connections.
    if (CommandTimeout > 0)
      for (TBaseConnection* side : {p->SourceConnection(), p->TargetConnection()})
        side->SetCommandTimeout(CommandTimeout);
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
    return file;
  }

  // Starts the program without waiting for it. The caller owns the returned pid and must reap it
  // exactly once, through Wait or through a waitpid that returns it.
  pid_t Start(const std::vector<std::string>& Args, const std::vector<std::string>& Extra = {}) {
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "SQLLARCH_USE_CLEAN_PG_LOADER=1"};
    for (const auto& [name, value] : HomeVariables())
      env.push_back(name + "=" + value);
    env.insert(env.end(), Extra.begin(), Extra.end());
    return test::StartOrvmain(Args, env, FHome.Root() / "stderr.txt");
  }

  static int Wait(pid_t Child) { return test::WaitStatus(Child); }

  /// Runs the deployment and calls Act once Trigger holds (at most three minutes); the status.
  int RunAndAct(const std::vector<std::string>& Args, const std::function<bool()>& Trigger,
                const std::function<void()>& Act, bool& Acted) {
    const pid_t run = Start(Args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // Stays false when the run ends by itself or the deadline passes before the trigger holds, so
    // the caller can tell a run that was disturbed from one that was not.
    Acted = false;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      // Checked before the trigger, without blocking. A finished run is reaped right here, so its
      // status is returned directly: a second wait for the same pid would fail. A run killed by a
      // signal gives 128 plus the signal number, for example 137 for SIGKILL (9).
      if (::waitpid(run, &status, WNOHANG) == run)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (Trigger()) {
        Act();
        Acted = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reached after Act or after the deadline. The three minutes limit only the wait for the
    // trigger; this wait lasts until the process ends.
    return Wait(run);
  }

  std::string Err() const { return ReadText(FHome.Root() / "stderr.txt"); }

  // Carriage returns are dropped so that searches in the log do not depend on its line endings.
  std::string ProjectLog(const std::string& Name) const {
    std::string text = test::ProjectLogUnder(FHome.Root(), Name);
    std::erase(text, '\r');
    return text;
  }
};

// Creates t0 to t(Count-1), so 5 gives t0 to t4. The key is declared inside the table, which lets
// a test use the number of tables as the number of create statements it expects to fail. The
// parameter hides the function Count in here.
void CreateTables(const std::function<void(const std::string&)>& Exec, int Count) {
  for (int i = 0; i < Count; ++i)
    Exec("create table t" + std::to_string(i) + " (id int primary key, a varchar(20), b int)");
}

} // namespace

// One failed statement read as "a project file was not found" (1), five as "differences were
// found" (5): every run whose script had errors ends with 3, the count in the log.
TEST_F(DeploymentFaultTest, EveryDeploymentWithScriptErrorsEndsWithThree) {
  // Introduces the variable server used below.
  ORV_REQUIRE_MARIADB(server);
  // A database user belongs to the whole server, not to one database. The process id in the name
  // keeps simultaneous runs of this test on one server from sharing or dropping each other's user.
  const std::string reader = "orv_ro3_" + std::to_string(::getpid());
  const std::string reader_password = "ro-" + std::to_string(::getpid());
  struct TCase {
    int Errors;
    TDeploy Deploy;
  };
  // A count of 1 also covers the singular wording of the message, 2 and 5 the plural one.
  const TCase cases[] = {{1, TDeploy::dpAutoRun},
                         {2, TDeploy::dpAutoRun},
                         {5, TDeploy::dpAutoRun},
                         {1, TDeploy::dpCompletionStep},
                         {5, TDeploy::dpCompletionStep}};
  int index = 0;
  for (const TCase& c : cases) {
    // The name takes index before the increment and the databases take it after: the first case is
    // Errors0 with the suffixes _s1 and _t1.
    const std::string name = "Errors" + std::to_string(index++);
    SCOPED_TRACE(name);
    test::TMySQLTestDatabase source(server, "_s" + std::to_string(index));
    test::TMySQLTestDatabase target(server, "_t" + std::to_string(index));
    CreateTables([&](const std::string& Sql) { source.Exec(Sql); }, c.Errors);
    // A target user who may read the target but not change it: every create fails.
    source.Exec("CREATE USER IF NOT EXISTS '" + reader + "'@'127.0.0.1' IDENTIFIED BY '" + reader_password + "'");
    // Registered right after the user is created, before the grant or the run can fail. The five
    // cases reuse one user name, hence IF EXISTS here and IF NOT EXISTS on the create.
    source.AtEnd("DROP USER IF EXISTS '" + reader + "'@'127.0.0.1'");
    source.Exec("GRANT SELECT ON `" + target.Name + "`.* TO '" + reader + "'@'127.0.0.1'");
    const std::string file = Save(name, "TMySQLConnection", server, source.Name, target.Name, c.Deploy,
                                  {.TargetUser = reader});
    // The two passwords differ in this test because the target side logs in as the reader while
    // the source side keeps the server's own login.
    std::vector<std::string> args{"/Q:2", "/SP:" + server.Password, "/TP:" + reader_password};
    if (c.Deploy == TDeploy::dpAutoRun)
      args.push_back("/R");
    args.push_back(file);
    EXPECT_EQ(Wait(Start(args)), 3) << Err();
    const std::string failed = std::to_string(c.Errors) + (c.Errors == 1 ? " statement" : " statements") +
                               " of the script failed";
    EXPECT_NE(Err().find("Project \"" + name + "\": " + failed), std::string::npos) << Err();
    const std::string log = ProjectLog(name);
    // The text stops at "failed statement" so that it matches both the singular and the plural.
    EXPECT_NE(log.find("Exit code 3 returned as process status 3 (" + std::to_string(c.Errors) + " failed statement"),
              std::string::npos)
        << log;
    // This line of the log is expected only for /R; the completion step is judged by the exit
    // status and the two messages above.
    if (c.Deploy == TDeploy::dpAutoRun) {
      EXPECT_NE(log.find("Deployment script completed with " + std::to_string(c.Errors) + " error(s)"),
                std::string::npos)
          << log;
    }
  }
}

// The server goes away while the script runs (here: its session is ended by the server, as a
// restart or a failover ends it): the run stops at that statement instead of failing every
// statement after it, names the server, says how far the script got and whether the server
// rolled it back, and fails with 2.
TEST_F(DeploymentFaultTest, AServerLostMidScriptStopsTheRunAndSaysWhere) {
  // Large enough that the script is still busy when the trigger fires: at 20 tables seen, up to
  // 380 creates are left.
  constexpr int kTables = 400;
  struct TCase {
    std::string Name;
    bool Postgres;
    TProjectType Type;
    TDeploy Deploy;
    /// What became of the script's changes.
    std::string Says;
  };
  // The expected text follows from how each server treats the script. MariaDB commits implicitly
  // at every create table, so no transaction is open to roll back. PostgreSQL can create tables
  // inside a transaction, so there the schema script is undone as a whole, like the data scripts
  // on both servers.
  const TCase cases[] = {
      {"LostMySchema", false, TProjectType::ptSchemaCompare, TDeploy::dpAutoRun,
       "no transaction was open: what the statements before it changed stays on the target"},
      {"LostMyData", false, TProjectType::ptDataCompare, TDeploy::dpAutoRun,
       "the server rolls back the transaction the script had open"},
      {"LostPgSchema", true, TProjectType::ptSchemaCompare, TDeploy::dpCompletionStep,
       "the server rolls back the transaction the script had open"},
      {"LostPgData", true, TProjectType::ptDataCompare, TDeploy::dpAutoRun,
       "the server rolls back the transaction the script had open"},
  };
  // One reachable server is enough for the test to count: the cases of the other are passed over,
  // and the test is skipped only when neither is there.
  bool any = false;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<test::TTestServer> server = c.Postgres ? test::PostgresTestServer() : test::MariaDBTestServer();
    if (!server)
      continue;
    any = true;
    const bool data = c.Type == TProjectType::ptDataCompare;
    std::unique_ptr<test::TMySQLTestDatabase> my_source, my_target;
    std::unique_ptr<test::TPgTestDatabase> pg_source, pg_target;
    // Declared after the databases and therefore destroyed before them. PostgreSQL refuses a plain
    // drop of a database while another session is connected to it.
    std::unique_ptr<db::TDbConnection> watch;
    std::string source_name, target_name;
    std::function<void(const std::string&)> source_exec, target_exec;
    if (c.Postgres) {
      pg_source = std::make_unique<test::TPgTestDatabase>(*server, "orv_lost_s");
      pg_target = std::make_unique<test::TPgTestDatabase>(*server, "orv_lost_t");
      source_name = pg_source->Name();
      target_name = pg_target->Name();
      source_exec = [&](const std::string& Sql) { pg_source->Exec(Sql); };
      target_exec = [&](const std::string& Sql) { pg_target->Exec(Sql); };
      watch = pg_target->Connect(pg_target->Name());
    } else {
      my_source = std::make_unique<test::TMySQLTestDatabase>(*server, "_s");
      my_target = std::make_unique<test::TMySQLTestDatabase>(*server, "_t");
      source_name = my_source->Name;
      target_name = my_target->Name;
      source_exec = [&](const std::string& Sql) { my_source->Exec(Sql); };
      target_exec = [&](const std::string& Sql) { my_target->Exec(Sql); };
    }
    // The test's own session on the target, for watching, for ending the run's sessions and for
    // checking the result. It has to survive the kill, which is why the queries below exclude its
    // own id.
    db::TDbConnection& target_session = c.Postgres ? *watch : my_target->Admin();
    if (data) {
      const std::string fill = c.Postgres ? "insert into t select g, 'value ' || g from generate_series(1, 60000) g"
                                          : "insert into t select seq, concat('value ', seq) from seq_1_to_60000";
      for (const auto& exec : {source_exec, target_exec}) {
        exec("create table t (id int primary key, v varchar(20))");
        exec(fill);
      }
      // Changes the 30000 even ids, so the script has 30000 rows to set back to 'value N'. That
      // keeps it running long enough to be caught, and any row it managed to commit would show as
      // no longer 'changed'.
      target_exec("update t set v = 'changed' where id % 2 = 0");
    } else {
      CreateTables(source_exec, kTables);
    }
    const std::string file = Save(c.Name, c.Postgres ? "TPGConnection" : "TMySQLConnection", *server, source_name,
                                  target_name, c.Deploy, {.Type = c.Type});
    // Changing statements of the run's own session show in the server's list of sessions.
    const std::string running =
        c.Postgres ? "select count(*) from pg_stat_activity where datname = '" + target_name +
                         "' and pid <> pg_backend_pid() and (backend_xid is not null or upper(left(query, 6)) in "
                         "('UPDATE', 'INSERT', 'DELETE'))"
                   : "select count(*) from information_schema.processlist where db = '" + target_name +
                         "' and id <> connection_id() and command = 'Query' and upper(left(trim(info), 6)) = 'UPDATE'";
    // Serves as trigger for MariaDB and as final check for both. Afterwards PostgreSQL must show
    // 0, since the target began empty and the creates were rolled back; MariaDB must show at least
    // the 20 already seen, possibly more made before the kill.
    const std::string tables = c.Postgres ? "select count(*) from pg_tables where schemaname = 'public'"
                                          : "select count(*) from information_schema.tables where table_schema = '" +
                                                target_name + "'";
    // Tables made by MariaDB are committed one by one, so another session can count them as
    // progress. Uncommitted PostgreSQL tables and changed rows are invisible from outside, so
    // those cases look at the run's session instead: in PostgreSQL backend_xid is set once a
    // transaction has begun to write.
    auto trigger = [&] {
      return data || c.Postgres ? Count(target_session, running) > 0 : Count(target_session, tables) >= 20;
    };
    auto end_sessions = [&] {
      if (c.Postgres) {
        target_session.ExecSQL("select pg_terminate_backend(pid) from pg_stat_activity where datname = '" +
                               target_name + "' and pid <> pg_backend_pid()");
        return;
      }
      std::unique_ptr<db::TDbQuery> query = target_session.CreateQuery();
      query->SetSQL("select id from information_schema.processlist where db = '" + target_name +
                    "' and id <> connection_id()");
      query->Open();
      // The ids are collected and the query closed before the first KILL, because the same
      // connection sends both. KILL takes one id at a time, unlike the PostgreSQL call that ends
      // all matching sessions in one select.
      std::vector<std::string> ids;
      for (; !query->Eof(); query->Next())
        ids.push_back(query->AsString(0));
      query->Close();
      for (const std::string& id : ids)
        try {
          target_session.ExecSQL("KILL CONNECTION " + id);
        } catch (const std::exception&) {
          // The session ended meanwhile.
        }
    };
    std::vector<std::string> args{"/Q:2", "/SP:" + server->Password, "/TP:" + server->Password};
    if (c.Deploy == TDeploy::dpAutoRun)
      args.push_back("/R");
    args.push_back(file);
    bool acted = false;
    const int status = RunAndAct(args, trigger, end_sessions, acted);
    // Without the kill in mid-script the checks below would prove nothing, so the test stops here.
    ASSERT_TRUE(acted) << "the script was running when its session ended\n" << Err();
    const std::string err = Err();
    // 2 marks the lost server; 3 would mean that the loss was counted as ordinary failed
    // statements.
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("The connection to the server " + server->Host + ":" + std::to_string(server->Port) +
                       " was lost after "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(c.Says), std::string::npos) << err;
    EXPECT_EQ(err.find("statements of the script failed"), std::string::npos) << "no count of dead statements\n"
                                                                             << err;
    EXPECT_NE(ProjectLog(c.Name).find(" was lost after "), std::string::npos) << ProjectLog(c.Name);
    // What the target holds is what the message says.
    if (data) {
      // All 30000 rows still differ from the source: none of the script's updates survived.
      EXPECT_EQ(Count(target_session, "select count(*) from t where v = 'changed'"), 30000) << err;
    }
    else if (c.Postgres)
      EXPECT_EQ(Count(target_session, tables), 0) << err;
    else
      EXPECT_GE(Count(target_session, tables), 20) << err;
  }
  if (!any)
    GTEST_SKIP() << "no test server: run through scripts/test to start the test servers";
}

// Another session holds a lock the script needs: the statement gives up at the project's
// command time-out instead of waiting for ever, and the run says that it waited for a lock.
TEST_F(DeploymentFaultTest, ALockWaitEndsAtTheCommandTimeoutAndIsNamed) {
  constexpr int kTimeout = 3;
  struct TCase {
    std::string Name;
    bool Postgres;
    TProjectType Type;
    TDeploy Deploy;
    /// What the test's own session holds while the run goes.
    std::vector<std::string> Hold;
  };
  // Each lock lets the comparison read the table and blocks only the deployment. Share mode
  // conflicts with the update's row exclusive lock, access share only with the access exclusive
  // lock that adding a column takes, and "for update" locks the rows while plain selects in
  // MariaDB still read them.
  const TCase cases[] = {
      {"LockPgData", true, TProjectType::ptDataCompare, TDeploy::dpAutoRun,
       {"begin", "lock table t in share mode"}},
      {"LockPgSchema", true, TProjectType::ptSchemaCompare, TDeploy::dpCompletionStep,
       {"begin", "lock table t in access share mode"}},
      {"LockMyData", false, TProjectType::ptDataCompare, TDeploy::dpAutoRun,
       {"start transaction", "select * from t for update"}},
  };
  bool any = false;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<test::TTestServer> server = c.Postgres ? test::PostgresTestServer() : test::MariaDBTestServer();
    if (!server)
      continue;
    any = true;
    std::unique_ptr<test::TMySQLTestDatabase> my_source, my_target;
    std::unique_ptr<test::TPgTestDatabase> pg_source, pg_target;
    std::unique_ptr<db::TDbConnection> holder;
    std::string source_name, target_name;
    std::function<void(const std::string&)> source_exec, target_exec;
    if (c.Postgres) {
      pg_source = std::make_unique<test::TPgTestDatabase>(*server, "orv_lock_s");
      pg_target = std::make_unique<test::TPgTestDatabase>(*server, "orv_lock_t");
      source_name = pg_source->Name();
      target_name = pg_target->Name();
      source_exec = [&](const std::string& Sql) { pg_source->Exec(Sql); };
      target_exec = [&](const std::string& Sql) { pg_target->Exec(Sql); };
      holder = pg_target->Connect(pg_target->Name());
    } else {
      my_source = std::make_unique<test::TMySQLTestDatabase>(*server, "_s");
      my_target = std::make_unique<test::TMySQLTestDatabase>(*server, "_t");
      source_name = my_source->Name;
      target_name = my_target->Name;
      source_exec = [&](const std::string& Sql) { my_source->Exec(Sql); };
      target_exec = [&](const std::string& Sql) { my_target->Exec(Sql); };
    }
    if (c.Type == TProjectType::ptDataCompare) {
      for (const auto& exec : {source_exec, target_exec}) {
        exec("create table t (id int primary key, v varchar(20))");
        exec("insert into t values (1, 'a'), (2, 'b'), (3, 'c')");
      }
      // Only row 2 differs ('b' against 'x'), so the script needs a single update, and that one
      // meets the lock.
      target_exec("update t set v = 'x' where id = 2");
    } else {
      // The column extra is missing on the target, so the script has to alter the locked table.
      source_exec("create table t (id int primary key, v varchar(20), extra int)");
      target_exec("create table t (id int primary key, v varchar(20))");
    }
    // The lock is taken after the tables are filled and before the run starts, and lives as long
    // as this session's transaction, up to the rollback below.
    db::TDbConnection& session = c.Postgres ? *holder : my_target->Admin();
    for (const std::string& sql : c.Hold)
      session.ExecSQL(sql);
    const std::string file = Save(c.Name, c.Postgres ? "TPGConnection" : "TMySQLConnection", *server, source_name,
                                  target_name, c.Deploy, {.Type = c.Type}, kTimeout);
    std::vector<std::string> args{"/Q:2", "/SP:" + server->Password, "/TP:" + server->Password};
    if (c.Deploy == TDeploy::dpAutoRun)
      args.push_back("/R");
    args.push_back(file);
    const auto started = std::chrono::steady_clock::now();
    const pid_t run = Start(args);
    int status = -1;
    // Polls instead of calling Wait so that a run stuck on the lock becomes a test failure after
    // 90 s and does not hang the test. With a time-out of 3 s a working run ends long before that.
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(90)) {
      int raw = 0;
      if (::waitpid(run, &raw, WNOHANG) == run) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // -1 can only mean that the run was never reaped, as exit codes and 128 plus a signal are not
    // negative. It is killed and then reaped, so no process is left behind.
    if (status < 0) {
      ::kill(run, SIGKILL);
      Wait(run);
    }
    // Comes before the assertion, which may leave the test: the lock must be gone before the
    // databases are cleaned up.
    session.ExecSQL("rollback");
    const std::string err = Err();
    ASSERT_GE(status, 0) << "the run still waited after 90 s\n" << err;
    // A lock time-out counts as a failed statement (3), not as a lost server (2).
    EXPECT_EQ(status, 3) << err;
    EXPECT_NE(err.find("the statement waited longer than the command time-out of " + std::to_string(kTimeout) +
                       " s for a lock another session holds"),
              std::string::npos)
        << err;
    // The MySQL client reports "Lost connection" when it gives up on a reply by itself. The wait
    // has to end as an error of the statement, with the session still alive.
    EXPECT_EQ(err.find("Lost connection"), std::string::npos) << err;
  }
  if (!any)
    GTEST_SKIP() << "no test server: run through scripts/test to start the test servers";
}

} // namespace orv
