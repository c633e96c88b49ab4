// Data projects run as a user runs them: orvmain /Q:2 compares a saved data project of two live
// databases, its On Completion step saves the data script, the plain client (mariadb, psql with
// ON_ERROR_STOP) applies it, and the test's own queries then check the target row by row.
// Each case is a kind of column or value that real tables have and that once went wrong.

#include "core/log_file.h"
#include "core/manage_preferences.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/project_classes.h"

#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

using TClientRun = test::TShellRun;

/// Runs a shell line with both output streams caught.
TClientRun Shell(const std::string& Command) { return test::RunShell(Command); }

size_t Occurrences(const std::string& Text, const std::string& What) {
  size_t count = 0;
  for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + What.size()))
    ++count;
  return count;
}

/// A MariaDB server of the test's own, for settings that are the server's (its global sql_mode,
/// its max_allowed_packet): on the shared server they would reach every other test.
class TPrivateMariaDB {
public:
  TPrivateMariaDB() {
    FPipe = ::popen(("bash tests/support/private_mariadb.sh " + std::to_string(::getpid())).c_str(), "r");
    if (!FPipe)
      return;
    std::map<std::string, std::string> vars;
    char line[4096];
    while (std::fgets(line, sizeof line, FPipe)) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
      if (text == "ready") {
        FServer = test::TTestServer{vars["ORV_MY_HOST"], std::atoi(vars["ORV_MY_PORT"].c_str()), vars["ORV_MY_USER"],
                                    vars["ORV_MY_PASSWORD"], vars["ORV_MY_DATABASE"]};
        FPid = std::atoi(vars["PID"].c_str());
        return;
      }
      if (const size_t eq = text.find('='); eq != std::string::npos)
        vars[text.substr(0, eq)] = text.substr(eq + 1);
    }
  }
  ~TPrivateMariaDB() {
    if (FPid > 0)
      ::kill(FPid, SIGTERM);
    if (FPipe)
      ::pclose(FPipe);
  }
  const std::optional<test::TTestServer>& Server() const { return FServer; }

private:
  FILE* FPipe = nullptr;
  pid_t FPid = -1;
  std::optional<test::TTestServer> FServer;
};

/// What one run of orvmain left.
struct TRun {
  int Exit = -1;
  std::string StdErr;
  std::string Log;
  /// The saved data script; empty when none was saved.
  std::string Script;
  std::string ScriptFile;
};

class DataScriptRunTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  /// Saves a data project of the two databases whose On Completion step saves the data script
  /// (none with /R among the Switches: the run deploys its script itself), runs orvmain /Q:2 on
  /// it and gives what the run left.
  TRun RunProject(const test::TTestServer& Server, const std::string& ConnectionType, const std::string& Source,
                  const std::string& Target, const std::function<void(TDataCompareProject&)>& Adjust = {},
                  const std::vector<std::string>& Switches = {}) {
    TRun run;
    run.ScriptFile = (FHome.Root() / "sync.sql").string();
    fs::remove(run.ScriptFile);
    const std::string name = "DataRun" + std::to_string(++FRuns);
    test::TLiveProject how;
    how.Type = TProjectType::ptDataCompare;
    // A deployment (/R) runs where the project has no On Completion steps of its own.
    const bool deploys = std::find(Switches.begin(), Switches.end(), "/R") != Switches.end();
    how.Adjust = [&](TBaseProject& Project) {
      Project.OnCompletion()->Active = !deploys;
      Project.OnCompletion()->ActiveLog = true;
      if (!deploys)
        Project.OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = run.ScriptFile;
      if (Adjust)
        Adjust(dynamic_cast<TDataCompareProject&>(Project));
    };
    const std::string file = SaveLiveProject(name, ConnectionType, Server, Source, Target, how);
    std::vector<std::string> args{"/Q:2"};
    args.insert(args.end(), Switches.begin(), Switches.end());
    args.push_back(file);
    test::TUnattendedRun orvmain = test::RunOrvmain(
        args, InHome(" ORV_SRC_PASSWORD=" + test::ShellQuoted(Server.Password) + " ORV_TGT_PASSWORD=" +
                     test::ShellQuoted(Server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1"));
    run.Exit = orvmain.Status;
    run.StdErr = std::move(orvmain.StdErr);
    run.Log = test::ProjectLogUnder(FHome.Root(), name);
    std::erase(run.Log, '\r');
    if (fs::exists(run.ScriptFile))
      run.Script = test::ReadText(run.ScriptFile);
    return run;
  }

  /// The plain mariadb client on Database with Arguments ("-e ..." or "< file").
  static TClientRun Mariadb(const test::TTestServer& Server, const std::string& Database, const std::string& Arguments) {
    return Shell("MYSQL_PWD=" + test::ShellQuoted(Server.Password) + " mariadb --no-defaults --protocol=tcp -h " +
                 test::ShellQuoted(Server.Host) + " -P " + std::to_string(Server.Port) + " -u " +
                 test::ShellQuoted(Server.User) + " " + Arguments + " " + test::ShellQuoted(Database));
  }

  /// The rows of a query of the test's own, one line each, as the plain client prints them.
  static std::string MyRows(const test::TTestServer& Server, const std::string& Database, const std::string& Sql) {
    const TClientRun run = Mariadb(Server, Database, "-N -B -e " + test::ShellQuoted(Sql));
    EXPECT_EQ(0, run.Status) << Sql << "\n" << run.Output;
    return run.Output;
  }

  static TClientRun Psql(const test::TTestServer& Server, const std::string& Database, const std::string& Arguments) {
    return Shell("PGPASSWORD=" + test::ShellQuoted(Server.Password) + " psql -X -q -v ON_ERROR_STOP=1 -h " +
                 test::ShellQuoted(Server.Host) + " -p " + std::to_string(Server.Port) + " -U " +
                 test::ShellQuoted(Server.User) + " -d " + test::ShellQuoted(Database) + " " + Arguments);
  }

  static std::string PgRows(const test::TTestServer& Server, const std::string& Database, const std::string& Sql) {
    const TClientRun run = Psql(Server, Database, "-A -t -c " + test::ShellQuoted(Sql));
    EXPECT_EQ(0, run.Status) << Sql << "\n" << run.Output;
    return run.Output;
  }

  /// Applies the run's script to Target with the plain client; the run is expected to have
  /// saved one.
  void ApplyMy(const test::TTestServer& Server, const std::string& Target, const TRun& Run) {
    ASSERT_FALSE(Run.Script.empty()) << "no data script was saved:\n" << Run.StdErr << Run.Log;
    const TClientRun client = Mariadb(Server, Target, "< " + test::ShellQuoted(Run.ScriptFile));
    ASSERT_EQ(0, client.Status) << client.Output << "\n" << Run.Script.substr(0, 20000);
  }

  int FRuns = 0;
};

/// Source and target hold the same rows of every query.
#define EXPECT_SAME_ROWS(Rows, Server, Source, Target, Sql)                                                      \
  EXPECT_EQ(Rows(Server, Source, Sql), Rows(Server, Target, Sql)) << (Sql)

// ---- Unsigned and 64-bit integers ----

// A full BIGINT UNSIGNED counter once ended the load of the whole run ("... is not an
// integer"), so that no table got a script. Every unsigned kind, keys above 2^63 included,
// is read, ordered, compared and written as the unsigned number it is.
TEST_F(DataScriptRunTest, UnsignedValuesAndAFullCounterAreReadAsUnsigned) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_us");
  test::TMySQLTestDatabase target(server, "_ut");
  const std::vector<std::string> tables = {
      "CREATE TABLE b (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, v TEXT)",
      "CREATE TABLE kinds (id INT UNSIGNED PRIMARY KEY, t TINYINT UNSIGNED, s SMALLINT UNSIGNED, "
      "m MEDIUMINT UNSIGNED, i INT UNSIGNED, g BIGINT UNSIGNED, bits BIT(64))",
      "CREATE TABLE kb (k BIT(64) PRIMARY KEY, v TEXT)",
      "CREATE TABLE plain (id INT PRIMARY KEY, v TEXT)"};
  source.ExecAll(tables);
  target.ExecAll(tables);
  source.ExecAll({"INSERT INTO b VALUES (1, 'one'), (9223372036854775807, 'mid'), (9223372036854775808, 'above'), "
                  "(18446744073709551615, 'max')",
                  "INSERT INTO kinds VALUES (1, 255, 65535, 16777215, 4294967295, 18446744073709551615, "
                  "b'1111111111111111111111111111111111111111111111111111111111111111'), "
                  "(2, 0, 0, 0, 0, 9223372036854775808, b'1000000000000000000000000000000000000000000000000000000000000000'), "
                  "(3, 128, 32768, 8388608, 2147483648, 0, b'0')",
                  "INSERT INTO kb VALUES (1, 'low'), (0x7FFFFFFFFFFFFFFF, 'mid'), (0x8000000000000000, 'high'), "
                  "(0xFFFFFFFFFFFFFFFF, 'top')",
                  "INSERT INTO plain VALUES (1, 'a'), (2, 'b')"});
  target.ExecAll({"INSERT INTO b VALUES (1, 'uno'), (9223372036854775808, 'above'), (18446744073709551614, 'gone')",
                  "INSERT INTO kinds VALUES (1, 254, 65534, 16777214, 4294967294, 18446744073709551614, b'0'), "
                  "(3, 128, 32768, 8388608, 2147483648, 0, b'0')",
                  "INSERT INTO kb VALUES (1, 'low'), (0x8000000000000000, 'higher'), (0x8000000000000001, 'gone')",
                  "INSERT INTO plain VALUES (1, 'x')"});
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ApplyMy(server, target.Name, run);
  for (const char* sql : {"SELECT id, v FROM b ORDER BY id", "SELECT id, t, s, m, i, g, HEX(bits) FROM kinds ORDER BY id",
                          "SELECT HEX(k), v FROM kb ORDER BY k", "SELECT id, v FROM plain ORDER BY id"})
    EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, sql);
}

// ---- The script's session ----

// A source row with id 0 in an AUTO_INCREMENT column was inserted as the next counter value,
// so that the target never converged. The script's session keeps the client's own modes and
// adds only what it needs.
TEST_F(DataScriptRunTest, IdZeroInACounterColumnIsInsertedAsZero) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_zs");
  test::TMySQLTestDatabase target(server, "_zt");
  for (auto* database : {&source, &target})
    database->Exec("CREATE TABLE z (id INT AUTO_INCREMENT PRIMARY KEY, v TEXT)");
  source.ExecAll({"SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO')",
                  "INSERT INTO z VALUES (0, 'zero'), (1, 'one'), (7, 'seven')"});
  target.Exec("INSERT INTO z VALUES (1, 'uno')");
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ASSERT_FALSE(run.Script.empty()) << run.StdErr;
  // A session of the client's own modes; the script's modes are read back at its end.
  const std::string probe = (FHome.Root() / "probe.sql").string();
  {
    std::FILE* out = std::fopen(probe.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(run.Script.c_str(), out);
    std::fputs("\nSELECT CONCAT('mode:', @@SESSION.sql_mode);\n", out);
    std::fclose(out);
  }
  const TClientRun client =
      Mariadb(server, target.Name,
              "-N -B --init-command=" + test::ShellQuoted("SET SESSION sql_mode='STRICT_ALL_TABLES,ANSI_QUOTES'") +
                  " < " + test::ShellQuoted(probe));
  ASSERT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
  EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, "SELECT id, v FROM z ORDER BY id");
  const std::string mode = client.Output.substr(client.Output.find("mode:"));
  for (const char* kept : {"STRICT_ALL_TABLES", "ANSI_QUOTES", "NO_AUTO_VALUE_ON_ZERO"})
    EXPECT_NE(std::string::npos, mode.find(kept)) << mode;
}

// With NO_BACKSLASH_ESCAPES in the server's global mode, every value holding a backslash, a
// line break or a quote once came out wrong in silence. The script's session leaves that mode
// out, whatever the server's.
TEST_F(DataScriptRunTest, EscapedValuesArriveWhateverTheServersGlobalMode) {
  TPrivateMariaDB privately;
  if (!privately.Server()) {
    ORV_REQUIRE_MARIADB(shared); // skips outside scripts/test; with the servers it is a failure
    (void)shared;
    FAIL() << "the private MariaDB server did not start";
  }
  const test::TTestServer& server = *privately.Server();
  test::TMySQLTestDatabase source(server, "_es");
  test::TMySQLTestDatabase target(server, "_et");
  const std::string table = "CREATE TABLE e (id INT PRIMARY KEY, c VARCHAR(60), t TEXT, lt LONGTEXT, b BLOB) "
                            "CHARACTER SET utf8mb4";
  source.Exec(table);
  target.Exec(table);
  // Built with CHAR() so that the rows do not depend on the mode of the session that makes them.
  source.Exec("INSERT INTO e VALUES "
              "(1, CONCAT('a', CHAR(92), 'n', CHAR(10), 'b'), CONCAT(CHAR(92), CHAR(92), CHAR(39), CHAR(34)), NULL, "
              "CONCAT(CHAR(0), CHAR(92), CHAR(26), CHAR(13))), "
              "(2, CONCAT('tab', CHAR(9), 'end', CHAR(92)), CONCAT('it', CHAR(39), 's'), "
              "REPEAT(CONCAT('x', CHAR(92), CHAR(10), 'é', CHAR(39), '😀'), 3000), NULL), "
              "(3, CHAR(92), CHAR(92, 48), CONCAT(REPEAT('y', 2047), CHAR(92), 'z'), CHAR(92, 92))");
  target.Exec("INSERT INTO e VALUES (1, 'old', 'old', 'old', 'old')");
  {
    auto admin = db::CreateConnection(db::TDbProvider::dpMySQL);
    admin->Open(test::MariaDBParams(server));
    admin->ExecSQL("SET GLOBAL sql_mode = CONCAT(@@GLOBAL.sql_mode, ',NO_BACKSLASH_ESCAPES')");
  }
  const std::string rows = "SELECT id, HEX(c), HEX(t), MD5(lt), HEX(b) FROM e ORDER BY id";
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ApplyMy(server, target.Name, run);
  EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, rows);
  // The program's own deployment (/R) runs the script in a session of the same mode.
  target.ExecAll({"DELETE FROM e", "INSERT INTO e VALUES (1, 'old', 'old', 'old', 'old')"});
  const TRun deployed = RunProject(server, "TMySQLConnection", source.Name, target.Name, {}, {"/R"});
  EXPECT_EQ(0, deployed.Exit) << deployed.StdErr << deployed.Log;
  EXPECT_NE(std::string::npos, deployed.Log.find("Deployment script completed with 0 error(s)")) << deployed.Log;
  EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, rows);
}

// ---- Columns the server writes ----

// An UPDATE of another column let the server stamp an ON UPDATE CURRENT_TIMESTAMP column with
// the time of the run. Each such column is set explicitly: to the source's value when it is
// compared, to itself when it is not.
TEST_F(DataScriptRunTest, AnUpdateSetsTheColumnsTheServerWouldStamp) {
  ORV_REQUIRE_MARIADB(server);
  struct TCase {
    const char* Name;
    bool IgnoreTimestamps;
    const char* Expected; // the target's rows after the script
  };
  const TCase cases[] = {
      // ts is left out of the comparison (the factory choice): it keeps the target's value.
      {"timestamps ignored", true,
       "1\ta\t2001-01-01 00:00:00.000000\t2020-01-01 10:00:00.000\n2\tb\t2002-01-01 00:00:00.000000\t2020-01-02 10:00:00.000\n"},
      {"timestamps compared", false,
       "1\ta\t2020-01-01 00:00:00.000000\t2020-01-01 10:00:00.000\n2\tb\t2020-01-02 00:00:00.000000\t2020-01-02 10:00:00.000\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TMySQLTestDatabase source(server, "_os");
    test::TMySQLTestDatabase target(server, "_ot");
    const std::string table =
        "CREATE TABLE u (id INT PRIMARY KEY, v TEXT, "
        "ts TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6), "
        "dt DATETIME(3) NULL ON UPDATE CURRENT_TIMESTAMP(3))";
    source.Exec(table);
    target.Exec(table);
    source.Exec("INSERT INTO u VALUES (1, 'a', '2020-01-01 00:00:00', '2020-01-01 10:00:00'), "
                "(2, 'b', '2020-01-02 00:00:00', '2020-01-02 10:00:00')");
    // Row 1 differs in v alone; row 2 in dt alone (and in ts).
    target.Exec("INSERT INTO u VALUES (1, 'x', '2001-01-01 00:00:00', '2020-01-01 10:00:00'), "
                "(2, 'b', '2002-01-01 00:00:00', '1999-01-01 00:00:00')");
    const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name, [&](TDataCompareProject& P) {
      P.Options()->DataMapOptions()->IgnoreTimestamps = c.IgnoreTimestamps;
    });
    EXPECT_EQ(5, run.Exit) << run.StdErr;
    ApplyMy(server, target.Name, run);
    EXPECT_EQ(c.Expected, MyRows(server, target.Name, "SELECT id, v, ts, dt FROM u ORDER BY id")) << run.Script;
  }
}

// With IgnoreTimestamps on (the factory value) timestamp columns were left out of the INSERTs
// as well as the comparison: an inserted row got the time of the run, and a table whose
// timestamp column is NOT NULL without a default was not scripted at all. A row the script
// inserts is the source's row, every value of it; an ignored column is only not compared.
TEST_F(DataScriptRunTest, InsertedRowsCarryTheirTimestampsOnMariaDB) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_ts");
  test::TMySQLTestDatabase target(server, "_tt");
  const std::vector<std::string> tables = {
      "CREATE TABLE customer (id INT PRIMARY KEY, name TEXT, created_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, "
      "seen TIMESTAMP(3) NULL)",
      "CREATE TABLE logged (id INT PRIMARY KEY, at TIMESTAMP NOT NULL DEFAULT '2000-01-01 00:00:00')"};
  source.ExecAll(tables);
  target.ExecAll(tables);
  source.ExecAll({"INSERT INTO customer VALUES (1, 'ann', '2019-05-01 08:00:00', NULL), "
                  "(2, 'bob', '2019-05-02 09:30:00', '2021-01-01 00:00:00.125'), (3, 'cy', '2019-05-03 10:00:00', NULL)",
                  "INSERT INTO logged VALUES (1, '2010-10-10 10:10:10'), (2, '2011-11-11 11:11:11')"});
  target.ExecAll({"INSERT INTO customer VALUES (1, 'ann', '2001-01-01 00:00:00', '2001-01-01 00:00:00'), "
                  "(3, 'cyrus', '2003-03-03 00:00:00', NULL)"});
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ApplyMy(server, target.Name, run);
  // Row 2 and the logged rows are inserted whole; rows 1 and 3 keep the target's timestamps,
  // which are not compared.
  EXPECT_EQ("1\tann\t2001-01-01 00:00:00\t2001-01-01 00:00:00.000\n2\tbob\t2019-05-02 09:30:00\t2021-01-01 00:00:00.125\n"
            "3\tcy\t2003-03-03 00:00:00\tNULL\n",
            MyRows(server, target.Name, "SELECT id, name, created_at, seen FROM customer ORDER BY id"))
      << run.Script;
  EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, "SELECT id, at FROM logged ORDER BY id");
}

TEST_F(DataScriptRunTest, InsertedRowsCarryTheirTimestampsOnPostgreSQL) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dsr_ts_src");
  test::TPgTestDatabase target(server, "orv_dsr_ts_tgt");
  const std::string tables =
      "create table customer (id integer primary key, name text, created_at timestamptz not null default now(), "
      "seen timestamp);"
      "create table events (id integer primary key, at timestamptz not null);";
  source.Exec(tables);
  target.Exec(tables);
  source.Exec("insert into customer values (1, 'ann', '2019-05-01 08:00:00+00', null), "
              "(2, 'bob', '2019-05-02 09:30:00.5+02', '2021-01-01 00:00:00.125'), (3, 'cy', '2019-05-03 10:00+00', null);"
              "insert into events values (1, '2010-10-10 10:10:10+00'), (2, '1899-12-31 23:59:59.999999+00');");
  target.Exec("insert into customer values (1, 'ann', '2001-01-01 00:00:00+00', '2001-01-01 00:00:00'), "
              "(3, 'cyrus', '2003-03-03 00:00:00+00', null);");
  const TRun run = RunProject(server, "TPGConnection", source.Name(), target.Name());
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ASSERT_FALSE(run.Script.empty()) << run.StdErr << run.Log;
  const TClientRun client = Psql(server, target.Name(), "-f " + test::ShellQuoted(run.ScriptFile));
  ASSERT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
  const std::string utc = "set time zone 'UTC'; ";
  EXPECT_EQ("1|ann|2001-01-01 00:00:00+00|2001-01-01 00:00:00\n2|bob|2019-05-02 07:30:00.5+00|2021-01-01 00:00:00.125\n"
            "3|cy|2003-03-03 00:00:00+00|\n",
            PgRows(server, target.Name(), utc + "select id, name, created_at, seen from customer order by id"))
      << run.Script;
  EXPECT_SAME_ROWS(PgRows, server, source.Name(), target.Name(), utc + "select id, at from events order by id");
}

// An empty value bound for a Boolean column (a text column of the source mapped onto it) was
// written ''::boolean, which the server refuses, and psql's stop took the whole script with it.
TEST_F(DataScriptRunTest, AnEmptyValueForABooleanColumnArrivesAsFalse) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dsr_bool_src");
  test::TPgTestDatabase target(server, "orv_dsr_bool_tgt");
  source.Exec("create table flags (id integer primary key, flag text);"
              "insert into flags values (1, ''), (2, 'true'), (3, 'f');");
  target.Exec("create table flags (id integer primary key, flag boolean);");
  const TRun run = RunProject(server, "TPGConnection", source.Name(), target.Name());
  ASSERT_FALSE(run.Script.empty()) << run.StdErr << run.Log;
  EXPECT_EQ(std::string::npos, run.Script.find("''::boolean")) << run.Script;
  const TClientRun client = Psql(server, target.Name(), "-f " + test::ShellQuoted(run.ScriptFile));
  ASSERT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
  EXPECT_EQ("1|f\n2|t\n3|f\n", PgRows(server, target.Name(), "select id, flag from flags order by id")) << run.Script;
}

// ---- Large values ----

// A 16,000,000-byte value was once written a kilobyte at a time: 15,625 statements appending
// to it, each rewriting the value so far, so that the copy's tablespace grew past 27 GB. Each
// value now goes in pieces as large as the target's max_allowed_packet allows.
TEST_F(DataScriptRunTest, LargeValuesGoInPiecesAsLargeAsThePacketAllows) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_ls");
  test::TMySQLTestDatabase target(server, "_lt");
  // A text key: its condition is written between a value's first piece and its parts.
  const std::string table = "CREATE TABLE big (id VARCHAR(20) PRIMARY KEY, x LONGBLOB, t LONGTEXT) CHARACTER SET utf8mb4";
  source.Exec(table);
  target.Exec(table);
  // Every byte value, 62,500 times; a text of quotes, backslashes, line breaks and characters
  // of two to four bytes.
  std::string all_bytes;
  for (int k = 0; k < 256; ++k)
    all_bytes += fmt::format("{:02X}", k);
  source.Exec("INSERT INTO big VALUES (1, REPEAT(UNHEX('" + all_bytes + "'), 62500), "
              "REPEAT(CONCAT('q', CHAR(39), CHAR(92), CHAR(10), 'é€😀'), 200000)), ('it''s 2', UNHEX('00FF'), 'small'), "
              "('three', REPEAT(UNHEX('" + all_bytes + "'), 35000), 'inserted in pieces')");
  target.Exec("INSERT INTO big VALUES (1, UNHEX('00'), 'old')");
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ApplyMy(server, target.Name, run);
  EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, "SELECT id, LENGTH(x), MD5(x), LENGTH(t), MD5(t) FROM big ORDER BY id");
  // Statements of up to 16 MiB (the plain client's own limit): a few for each large value.
  EXPECT_LE(Occurrences(run.Script, "UPDATE `big`"), 6u) << run.Script.size();
}

// With transactions on, a long table phase was once committed in transactions of a size limit (twice the packet, 16 to 32 MiB): a failure
// in a later one left the earlier ones committed. Every row of a script is one transaction,
// whatever its size; the client applies it whole.
TEST_F(DataScriptRunTest, ALongPhaseStaysOneTransaction) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_tx");
  test::TMySQLTestDatabase target(server, "_ty");
  const std::string table = "CREATE TABLE wide (id INT PRIMARY KEY, t LONGTEXT) CHARACTER SET latin1";
  source.Exec(table);
  target.Exec(table);
  // 40 rows of 1,000,000 characters: about 40 MB of INSERT text.
  source.Exec("INSERT INTO wide SELECT seq, REPEAT(CHAR(97 + seq % 26), 1000000) FROM seq_1_to_40");
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name, [](TDataCompareProject& P) {
    dynamic_cast<TBaseDataScriptOptions*>(P.Options()->GetDataScriptOptions())->AddTransactions_toScript = true;
  });
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  EXPECT_EQ(1u, Occurrences(run.Script, "START TRANSACTION;")) << run.Script.substr(0, 4000);
  EXPECT_EQ(1u, Occurrences(run.Script, "COMMIT;")) << run.Script.substr(0, 4000);
  ApplyMy(server, target.Name, run);
  EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, "SELECT id, LENGTH(t), MD5(t) FROM wide ORDER BY id");
}

// On a server whose max_allowed_packet is 1 MiB every statement stays within it; a value larger
// than the packet is not cut (that would store another value): its row is named and left out,
// and the other rows are still scripted.
TEST_F(DataScriptRunTest, LargeValuesKeepToASmallPacketAndALargerValueIsNamed) {
  TPrivateMariaDB privately;
  if (!privately.Server()) {
    ORV_REQUIRE_MARIADB(shared);
    (void)shared;
    FAIL() << "the private MariaDB server did not start";
  }
  const test::TTestServer& server = *privately.Server();
  test::TMySQLTestDatabase source(server, "_ps");
  test::TMySQLTestDatabase target(server, "_pt");
  const std::vector<std::string> tables = {
      "CREATE TABLE big (id INT PRIMARY KEY, x LONGBLOB, t LONGTEXT) CHARACTER SET utf8mb4",
      "CREATE TABLE big_ref (id INT PRIMARY KEY, big_id INT, FOREIGN KEY (big_id) REFERENCES big (id))"};
  source.ExecAll(tables);
  target.ExecAll(tables);
  source.Exec("INSERT INTO big VALUES (1, REPEAT(UNHEX('00FF7F80'), 200000), REPEAT(CONCAT(CHAR(39), 'é'), 150000)), "
              "(2, REPEAT('z', 2000000), 'too large'), (3, UNHEX('01'), 'small')");
  // The row that refers to the row left out follows it; the other goes in.
  source.Exec("INSERT INTO big_ref VALUES (1, 2), (2, 3)");
  {
    auto admin = db::CreateConnection(db::TDbProvider::dpMySQL);
    admin->Open(test::MariaDBParams(server));
    admin->ExecSQL("SET GLOBAL max_allowed_packet = 1048576");
  }
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ApplyMy(server, target.Name, run);
  EXPECT_EQ(MyRows(server, source.Name, "SELECT id, MD5(x), MD5(t) FROM big WHERE id <> 2 ORDER BY id"),
            MyRows(server, target.Name, "SELECT id, MD5(x), MD5(t) FROM big ORDER BY id"));
  EXPECT_EQ("2\t3\n", MyRows(server, target.Name, "SELECT id, big_id FROM big_ref ORDER BY id"));
  for (const std::string* text : {&run.StdErr, &run.Log}) {
    EXPECT_NE(std::string::npos, text->find("exceeds the target's max_allowed_packet")) << *text;
    EXPECT_NE(std::string::npos, text->find("1 row of big_ref is not inserted")) << *text;
  }
  size_t longest = 0;
  for (size_t at = 0; at < run.Script.size();) {
    const size_t end = run.Script.find('\n', at);
    longest = std::max(longest, (end == std::string::npos ? run.Script.size() : end) - at);
    at = end == std::string::npos ? run.Script.size() : end + 1;
  }
  EXPECT_LE(longest, 1048576u);
}

// ---- Foreign keys ----

// A parent table left out of the script (here: the target has a NOT NULL column without a
// default that the source cannot fill) once kept its children's rows in it: the target ended
// with orphan rows and without its foreign key. Rows that depend on rows left out are left out
// with them, down the chain, and named; the foreign keys are all there after the script.
TEST_F(DataScriptRunTest, RowsThatDependOnRowsLeftOutAreLeftOutAndNamed) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_fs");
  test::TMySQLTestDatabase target(server, "_ft");
  auto tables = [](const std::string& Extra) {
    return std::vector<std::string>{
        "CREATE TABLE orders (id INT PRIMARY KEY, note TEXT" + Extra + ")",
        "CREATE TABLE order_line (id INT PRIMARY KEY, order_id INT NOT NULL, qty INT, "
        "CONSTRAINT line_order FOREIGN KEY (order_id) REFERENCES orders (id))",
        "CREATE TABLE line_note (id INT PRIMARY KEY, line_id INT, txt TEXT, "
        "CONSTRAINT note_line FOREIGN KEY (line_id) REFERENCES order_line (id))",
        "CREATE TABLE customer (id INT PRIMARY KEY, name TEXT)",
        "CREATE TABLE invoice (id INT PRIMARY KEY, customer_id INT, total INT" + Extra + ", "
        "CONSTRAINT invoice_customer FOREIGN KEY (customer_id) REFERENCES customer (id))"};
  };
  source.ExecAll(tables(""));
  target.ExecAll(tables(", must INT NOT NULL"));
  source.ExecAll({"INSERT INTO orders VALUES (1, 'a'), (2, 'b'), (3, 'c')",
                  // Line 10 moves to order 2, which stays out: the line keeps its order.
                  "INSERT INTO order_line VALUES (10, 2, 1), (11, 2, 1), (12, 3, 5), (13, 3, 6), (14, 1, 9)",
                  "INSERT INTO line_note VALUES (100, 11, 'on a line left out'), (101, 14, 'kept'), (102, NULL, 'free')",
                  "INSERT INTO customer VALUES (1, 'ann'), (3, 'cy')",
                  "INSERT INTO invoice VALUES (1, 1, 10), (5, 3, 50)"});
  // The target's customer 2 is gone from the source, but its invoice stays: invoice is left out.
  target.ExecAll({"INSERT INTO orders VALUES (1, 'a', 0)", "INSERT INTO order_line VALUES (10, 1, 1)",
                  "INSERT INTO customer VALUES (1, 'ann'), (2, 'bo'), (4, 'dee')",
                  "INSERT INTO invoice VALUES (1, 1, 10, 0), (2, 2, 20, 0)"});
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name);
  EXPECT_EQ(5, run.Exit) << run.StdErr;
  ApplyMy(server, target.Name, run);
  EXPECT_EQ("10\t1\t1\n14\t1\t9\n", MyRows(server, target.Name, "SELECT id, order_id, qty FROM order_line ORDER BY id"));
  EXPECT_EQ("101\t14\tkept\n102\tNULL\tfree\n", MyRows(server, target.Name, "SELECT id, line_id, txt FROM line_note ORDER BY id"));
  // Customer 2 stays for its invoice; 4 is deleted and 3 inserted.
  EXPECT_EQ("1\tann\n2\tbo\n3\tcy\n", MyRows(server, target.Name, "SELECT id, name FROM customer ORDER BY id"));
  EXPECT_EQ("invoice_customer\nline_order\nnote_line\n",
            MyRows(server, target.Name,
                   "SELECT CONSTRAINT_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = "
                   "DATABASE() ORDER BY 1"));
  for (const std::string* text : {&run.StdErr, &run.Log})
    for (const char* named : {"3 rows of order_line are not inserted: they refer to rows of orders that the script "
                              "leaves out (orders is not scripted)",
                              "1 row of order_line is not updated", "1 row of line_note is not inserted",
                              "1 row of customer is not deleted: rows of invoice that the script leaves out"})
      EXPECT_NE(std::string::npos, text->find(named)) << named << "\n" << *text;
}

// ---- Table shapes ----

// A partitioned table was listed with each of its partitions, and every row was scripted
// twice, through the table and through its partition: psql stopped at a duplicate key. A
// partitioned table is compared once, through itself; a row whose partition key changes moves
// to its new partition, the default one included.
TEST_F(DataScriptRunTest, APartitionedTableIsComparedOnceAndItsRowsMoveBetweenPartitions) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dsr_part_src");
  test::TPgTestDatabase target(server, "orv_dsr_part_tgt");
  const std::string tables =
      "create table m (id int, d date, v text, primary key (id, d)) partition by range (d);"
      "create table m_2022 partition of m for values from ('2022-01-01') to ('2023-01-01');"
      "create table m_2023 partition of m for values from ('2023-01-01') to ('2024-01-01');"
      "create table m_2024 partition of m for values from ('2024-01-01') to ('2025-01-01');"
      "create table m_other partition of m default;"
      "create table l (region text, id int, v text, primary key (region, id)) partition by list (region);"
      "create table l_north partition of l for values in ('north');"
      "create table l_south partition of l for values in ('south', 'south-east');"
      "create table l_rest partition of l default;";
  source.Exec(tables);
  target.Exec(tables);
  source.Exec("insert into m values (1, '2022-05-01', 'a'), (2, '2023-06-01', 'b'), (3, '2024-07-01', 'c'), "
              "(4, '2030-01-01', 'far'), (5, '2023-02-02', 'moved in'), (6, '2022-03-03', 'moved out');"
              "insert into l values ('north', 1, 'n'), ('south-east', 2, 'se'), ('west', 3, 'w'), ('south', 4, 'moved');");
  // Row 5 lies in the default partition on the target, row 6 in 2024: each moves to the source's
  // partition. Row 2 differs, row 3 is missing, row 7 is the target's alone.
  target.Exec("insert into m values (1, '2022-05-01', 'a'), (2, '2023-06-01', 'bee'), (4, '2030-01-01', 'far'), "
              "(5, '2031-01-01', 'moved in'), (6, '2024-03-03', 'moved out'), (7, '2024-12-31', 'gone');"
              "insert into l values ('north', 1, 'nn'), ('west', 3, 'w'), ('east', 4, 'moved'), ('north', 9, 'gone');");
  const TRun run = RunProject(server, "TPGConnection", source.Name(), target.Name());
  EXPECT_EQ(5, run.Exit) << run.StdErr << run.Log;
  ASSERT_FALSE(run.Script.empty()) << run.StdErr << run.Log;
  for (const char* partition : {"m_2022", "m_2023", "m_2024", "m_other", "l_north", "l_south", "l_rest"})
    EXPECT_EQ(std::string::npos, run.Script.find(partition)) << partition << "\n" << run.Script;
  const TClientRun client = Psql(server, target.Name(), "-f " + test::ShellQuoted(run.ScriptFile));
  ASSERT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
  for (const char* sql : {"select tableoid::regclass, id, d, v from m order by id, d",
                          "select tableoid::regclass, region, id, v from l order by region, id"})
    EXPECT_SAME_ROWS(PgRows, server, source.Name(), target.Name(), sql);
  const TRun again = RunProject(server, "TPGConnection", source.Name(), target.Name());
  EXPECT_EQ(0, again.Exit) << again.StdErr << again.Log;
}

// The rows of an inheritance parent were read with its children's, so that a child's row was
// inserted into the parent and the parent's own rows deleted for it. Each table is compared and
// scripted by its own rows.
TEST_F(DataScriptRunTest, AnInheritedTableAndItsParentEachKeepTheirOwnRows) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dsr_inh_src");
  test::TPgTestDatabase target(server, "orv_dsr_inh_tgt");
  const std::string tables = "create table parent (id int primary key, v text);"
                             "create table child (extra text) inherits (parent);"
                             "create table grandchild (more int) inherits (child);";
  source.Exec(tables);
  target.Exec(tables);
  source.Exec("insert into parent values (1, 'p1'), (2, 'p2'), (3, 'p3');"
              "insert into child values (11, 'c11', 'x'), (12, 'c12', 'y'), (2, 'same id as a parent row', 'z');"
              "insert into grandchild values (21, 'g21', 'gx', 1);");
  // The target's parent lacks row 2 and holds the child's row 11; its child lacks 11, differs
  // in 12 and holds 13.
  target.Exec("insert into parent values (1, 'p1'), (3, 'P3'), (11, 'c11');"
              "insert into child values (12, 'c12', 'Y'), (13, 'c13', 'w'), (2, 'same id as a parent row', 'z');"
              "insert into grandchild values (21, 'g21', 'gx', 2), (22, 'g22', null, 3);");
  const TRun run = RunProject(server, "TPGConnection", source.Name(), target.Name(), [](TDataCompareProject& P) {
    P.Options()->GetDataCompareOptions()->IgnoreCase = false;
  });
  EXPECT_EQ(5, run.Exit) << run.StdErr << run.Log;
  ASSERT_FALSE(run.Script.empty()) << run.StdErr << run.Log;
  const TClientRun client = Psql(server, target.Name(), "-f " + test::ShellQuoted(run.ScriptFile));
  ASSERT_EQ(0, client.Status) << client.Output << "\n" << run.Script;
  for (const char* sql : {"select id, v from only parent order by id", "select id, v, extra from only child order by id, v",
                          "select id, v, extra, more from grandchild order by id",
                          "select tableoid::regclass, id, v from parent order by 1, 2"})
    EXPECT_SAME_ROWS(PgRows, server, source.Name(), target.Name(), sql);
  const TRun again = RunProject(server, "TPGConnection", source.Name(), target.Name(), [](TDataCompareProject& P) {
    P.Options()->GetDataCompareOptions()->IgnoreCase = false;
  });
  EXPECT_EQ(0, again.Exit) << again.StdErr << again.Log;
}

// A system-versioned table was not loaded for a data comparison, and the run said the sides
// were equal. Its current rows are compared and scripted as any table's; its period columns,
// implicit or named, are the server's (never compared or written), and its history stays the
// server's too. An INVISIBLE column converges as before. With indexes held, a versioned
// table's keys stay in place as any table's.
TEST_F(DataScriptRunTest, SystemVersionedTablesAreComparedByTheirCurrentRows) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_vs");
  test::TMySQLTestDatabase target(server, "_vt");
  const std::vector<std::string> tables = {
      "CREATE TABLE sv (id INT PRIMARY KEY, v TEXT) WITH SYSTEM VERSIONING",
      "CREATE TABLE named (id INT PRIMARY KEY, v TEXT, code INT, rs TIMESTAMP(6) GENERATED ALWAYS AS ROW START, "
      "re TIMESTAMP(6) GENERATED ALWAYS AS ROW END, PERIOD FOR SYSTEM_TIME (rs, re), UNIQUE KEY code_once (code), "
      "KEY by_v (v(10))) WITH SYSTEM VERSIONING",
      "CREATE TABLE hidden_period (id INT PRIMARY KEY, v TEXT, "
      "rs BIGINT UNSIGNED GENERATED ALWAYS AS ROW START INVISIBLE, "
      "re BIGINT UNSIGNED GENERATED ALWAYS AS ROW END INVISIBLE, PERIOD FOR SYSTEM_TIME (rs, re)) "
      "ENGINE=InnoDB WITH SYSTEM VERSIONING",
      "CREATE TABLE history (id INT PRIMARY KEY, v TEXT) WITH SYSTEM VERSIONING "
      "PARTITION BY SYSTEM_TIME (PARTITION p_hist HISTORY, PARTITION p_cur CURRENT)",
      "CREATE TABLE keyless (n INT, v VARCHAR(20)) WITH SYSTEM VERSIONING",
      "CREATE TABLE inv (id INT PRIMARY KEY, v TEXT, h INT INVISIBLE) WITH SYSTEM VERSIONING",
      "CREATE TABLE plain_inv (id INT PRIMARY KEY, v TEXT, h INT INVISIBLE DEFAULT 5)"};
  source.ExecAll(tables);
  target.ExecAll(tables);
  for (const char* table : {"sv", "named", "hidden_period", "history"}) {
    source.Exec(fmt::format("INSERT INTO {} (id, v) VALUES (1, 'same'), (2, 'changed'), (3, 'missing')", table));
    target.Exec(fmt::format("INSERT INTO {} (id, v) VALUES (1, 'same'), (2, 'old'), (4, 'extra')", table));
    // A history on the target: rows deleted and changed before the comparison.
    target.Exec(fmt::format("INSERT INTO {} (id, v) VALUES (9, 'deleted')", table));
    target.Exec(fmt::format("DELETE FROM {} WHERE id = 9", table));
  }
  source.Exec("INSERT INTO keyless VALUES (1, 'a'), (1, 'a'), (2, 'b')");
  target.Exec("INSERT INTO keyless VALUES (1, 'a'), (3, 'c')");
  for (const char* table : {"inv", "plain_inv"}) {
    source.Exec(fmt::format("INSERT INTO {} (id, v, h) VALUES (1, 'a', 10), (2, 'b', 20), (3, 'c', NULL)", table));
    target.Exec(fmt::format("INSERT INTO {} (id, v, h) VALUES (1, 'a', 11), (2, 'b', 20), (4, 'd', 40)", table));
  }
  const auto hold_indexes = [](TDataCompareProject& P) {
    P.Options()->GetDataScriptOptions()->DisableIndexes_andConstraints = true;
  };
  const std::string structure = MyRows(server, target.Name, "SHOW CREATE TABLE named");
  const TRun run = RunProject(server, "TMySQLConnection", source.Name, target.Name, hold_indexes);
  EXPECT_EQ(5, run.Exit) << run.StdErr << run.Log;
  // The unique key stays in place (MariaDB would commit its drop at once).
  EXPECT_EQ(std::string::npos, run.Script.find("DROP INDEX")) << run.Script;
  for (const char* table : {"`sv`", "`named`", "`hidden_period`", "`history`", "`keyless`", "`inv`"})
    EXPECT_NE(std::string::npos, run.Script.find(table)) << table << "\n" << run.Script;
  for (const char* period : {"`rs`", "`re`", "row_start", "row_end"})
    EXPECT_EQ(std::string::npos, run.Script.find(period)) << period << "\n" << run.Script;
  ApplyMy(server, target.Name, run);
  for (const char* sql : {"SELECT id, v FROM sv ORDER BY id", "SELECT id, v FROM named ORDER BY id",
                          "SELECT id, v FROM hidden_period ORDER BY id", "SELECT id, v FROM history ORDER BY id",
                          "SELECT n, v FROM keyless ORDER BY n, v", "SELECT id, v, h FROM inv ORDER BY id",
                          "SELECT id, v, h FROM plain_inv ORDER BY id"})
    EXPECT_SAME_ROWS(MyRows, server, source.Name, target.Name, sql);
  // The current rows' periods are open; the deleted and the changed rows are history.
  EXPECT_EQ("1\n", MyRows(server, target.Name, "SELECT COUNT(*) FROM named FOR SYSTEM_TIME ALL WHERE id = 9"));
  EXPECT_EQ("0\n", MyRows(server, target.Name,
                          "SELECT COUNT(*) FROM named WHERE re <> TIMESTAMP'2038-01-19 03:14:07.999999'"));
  EXPECT_EQ(structure, MyRows(server, target.Name, "SHOW CREATE TABLE named"));
  const TRun again = RunProject(server, "TMySQLConnection", source.Name, target.Name, hold_indexes);
  EXPECT_EQ(0, again.Exit) << again.StdErr << again.Log;
}

} // namespace
} // namespace orv
