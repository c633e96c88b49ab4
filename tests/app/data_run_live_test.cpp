// Data compare projects run by orvmain on live sides, as a user's job runs them: the script its
// save step writes is applied with the plain client (psql with ON_ERROR_STOP, mariadb), and the
// target is then checked by queries of the test's own. Each case is a kind of key or value real
// tables have: generated columns in the key, unique indexes that are no row key, tables without
// any usable key, float and numeric values the servers keep apart, serial sequences, and a script
// that must run whole or not at all.

#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/project_classes.h"

#include "core/log_file.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

/// What one orvmain run left: its status, its console, its log and the script it saved.
struct TDataRun {
  int Status = -1;
  std::string StdErr;
  std::string Log;
  /// The script's text; empty when none was saved.
  std::string Script;
  /// The plain client's status and output when the script was applied.
  int Applied = -1;
  std::string ClientOutput;
};

std::ostream& operator<<(std::ostream& Out, const TDataRun& Run) {
  return Out << "status " << Run.Status << "\n--- standard error\n"
             << Run.StdErr << "\n--- log\n"
             << Run.Log << "\n--- script\n"
             << Run.Script << "\n--- client (" << Run.Applied << ")\n"
             << Run.ClientOutput;
}

/// The sides' tables as SQL, and what to change in the project before it runs.
struct TDataPair {
  std::string Source;
  std::string Target;
  std::function<void(TBaseProject&)> Adjust{};
};

class DataRunLiveTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  /// Runs Command through the shell; its exit status, its output (both streams) in Output.
  static int Shell(const std::string& Command, std::string& Output) {
    test::TShellRun run = test::RunShell(Command);
    Output = std::move(run.Output);
    return run.Status;
  }

  /// orvmain with Args after /Q:2, with no display and the test's own home.
  int RunOrvmain(const std::vector<std::string>& Args, const std::string& Password, std::string& StdErr) {
    return RunOrvmain(Args, Password, Password, StdErr);
  }
  /// The same with a password of each side's own.
  int RunOrvmain(const std::vector<std::string>& Args, const std::string& SourcePassword,
                 const std::string& TargetPassword, std::string& StdErr) {
    std::vector<std::string> args{"/Q:2"};
    args.insert(args.end(), Args.begin(), Args.end());
    test::TUnattendedRun run =
        test::RunOrvmain(args, InHome(" SQLLARCH_USE_CLEAN_PG_LOADER=1 ORV_SRC_PASSWORD=" + test::ShellQuoted(SourcePassword) +
                                      " ORV_TGT_PASSWORD=" + test::ShellQuoted(TargetPassword)));
    StdErr = std::move(run.StdErr);
    return run.Status;
  }

  /// The project's log (every log of that name under the home), as UTF-8 without NULs.
  std::string ProjectLog(const std::string& Name) {
    std::string text = test::ProjectLogUnder(FHome.Root(), Name);
    std::erase(text, '\0');
    std::erase(text, '\r');
    return text;
  }

  /// A data project of the two databases whose save step writes the data script; its file.
  std::string SaveDataProject(const std::string& Name, const std::string& Type, const test::TTestServer& Server,
                              const std::string& Source, const std::string& Target, const TDataPair& Pair) {
    const std::string file =
        SaveLiveProject(Name, Type, Server, Source, Target, {.Type = TProjectType::ptDataCompare});
    std::unique_ptr<TBaseProject> p;
    EXPECT_EQ(LoadProjectFile(file, TProjectType::ptDataCompare, p, *FManager), TItemStatus::psNone);
    if (!p)
      return file;
    p->OnCompletion()->Active = true;
    p->OnCompletion()->ActiveLog = true;
    p->OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = ScriptPath(Name);
    if (Pair.Adjust)
      Pair.Adjust(*p);
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
    return file;
  }

  std::string ScriptPath(const std::string& Name) const { return (FHome.Root() / (Name + "-sync.sql")).string(); }

  /// Runs the saved project once (Extra: more switches) and applies its script with Client.
  TDataRun RunAndApply(const std::string& Name, const std::string& File, const std::string& Password,
                       const std::function<std::string(const std::string&)>& Client,
                       const std::vector<std::string>& Extra = {}) {
    TDataRun run;
    const std::string script = ScriptPath(Name);
    fs::remove(script);
    std::vector<std::string> args = Extra;
    args.push_back(File);
    run.Status = RunOrvmain(args, Password, run.StdErr);
    run.Log = ProjectLog(Name);
    if (!fs::exists(script))
      return run;
    run.Script = test::ReadText(script);
    run.Applied = Shell(Client(script), run.ClientOutput);
    return run;
  }

  // ---- PostgreSQL ----

  std::string PsqlPrefix(const test::TTestServer& Server, const std::string& Database) const {
    return "env PGPASSWORD=" + test::ShellQuoted(Server.Password) + " psql -X -q -v ON_ERROR_STOP=1 -h " +
           test::ShellQuoted(Server.Host) + " -p " + std::to_string(Server.Port) + " -U " +
           test::ShellQuoted(Server.User) + " -d " + test::ShellQuoted(Database);
  }

  /// The rows of Sql as psql prints them unaligned: one line a row, fields joined by "|".
  std::string PgRows(const test::TPgTestDatabase& Database, const std::string& Sql) {
    std::string output;
    EXPECT_EQ(0, Shell(PsqlPrefix(Database.Server(), Database.Name()) + " -A -t -c " + test::ShellQuoted(Sql), output))
        << output;
    return output;
  }

  /// The pair's databases, the project run by orvmain and its script applied with psql.
  TDataRun RunPg(const test::TTestServer& Server, const std::string& Name, const test::TPgTestDatabase& Source,
                 const test::TPgTestDatabase& Target, const TDataPair& Pair, const std::vector<std::string>& Extra = {}) {
    Source.Exec(Pair.Source);
    Target.Exec(Pair.Target);
    const std::string file = SaveDataProject(Name, "TPGConnection", Server, Source.Name(), Target.Name(), Pair);
    return RunAndApply(
        Name, file, Server.Password,
        [&](const std::string& Script) { return PsqlPrefix(Server, Target.Name()) + " -f " + test::ShellQuoted(Script); },
        Extra);
  }

  /// Runs the project already saved under Name again, without applying anything.
  TDataRun RunAgain(const std::string& Name, const std::string& Password) {
    TDataRun run;
    run.Status = RunOrvmain({(fs::path(FProjects) / (Name + ".xlp")).string()}, Password, run.StdErr);
    run.Log = ProjectLog(Name);
    return run;
  }

  // ---- MariaDB ----

  std::string MariaDBPrefix(const test::TTestServer& Server, const std::string& Database) const {
    return "env MYSQL_PWD=" + test::ShellQuoted(Server.Password) + " mariadb --no-defaults --protocol=tcp -h " +
           test::ShellQuoted(Server.Host) + " -P " + std::to_string(Server.Port) + " -u " +
           test::ShellQuoted(Server.User) + " " + test::ShellQuoted(Database);
  }

  std::string MyRows(const test::TTestServer& Server, const std::string& Database, const std::string& Sql) {
    std::string output;
    EXPECT_EQ(0, Shell(MariaDBPrefix(Server, Database) + " -N -B -e " + test::ShellQuoted(Sql), output)) << output;
    return output;
  }

  TDataRun RunMy(const test::TTestServer& Server, const std::string& Name, test::TMySQLTestDatabase& Source,
                 test::TMySQLTestDatabase& Target, const TDataPair& Pair) {
    Source.ExecAll(Statements(Pair.Source));
    Target.ExecAll(Statements(Pair.Target));
    const std::string file = SaveDataProject(Name, "TMySQLConnection", Server, Source.Name, Target.Name, Pair);
    return RunAndApply(Name, file, Server.Password, [&](const std::string& Script) {
      return MariaDBPrefix(Server, Target.Name) + " < " + test::ShellQuoted(Script);
    });
  }

  /// Statements separated by ";" at a line's end.
  static std::vector<std::string> Statements(const std::string& Sql) {
    std::vector<std::string> statements;
    size_t start = 0;
    while (start < Sql.size()) {
      size_t end = Sql.find(";\n", start);
      if (end == std::string::npos)
        end = Sql.size();
      if (end > start)
        statements.push_back(Sql.substr(start, end - start));
      start = end + 2;
    }
    return statements;
  }
};

constexpr int kDifferences = 5;

// ---- Keys on generated columns ----

// A key whose column the server computes is still the key: its values are read and paired, and
// the column stays out of every INSERT and UPDATE list, as the server writes it itself.
TEST_F(DataRunLiveTest, AKeyOnAGeneratedColumnPairsTheRowsByIt) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_gs");
  test::TPgTestDatabase target(server, "orv_dr_gt");
  const std::string table =
      "create table e3 (a int, b int, g int generated always as (a * 100 + b) stored primary key, v text);";
  const TDataRun run = RunPg(server, "GeneratedKey", source, target,
                             {table + "insert into e3 (a, b, v) values (1, 1, 'x'), (1, 2, 'y'), (2, 1, 'z');",
                              table + "insert into e3 (a, b, v) values (1, 1, 'changed'), (3, 3, 'only target');"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  EXPECT_NE(std::string::npos, run.Script.find("INSERT INTO \"public\".\"e3\" (\"a\",\"b\",\"v\")"))
      << "a generated column is never written\n" << run;
  EXPECT_EQ(PgRows(source, "select a, b, g, v from e3 order by g"), PgRows(target, "select a, b, g, v from e3 order by g"))
      << run;
  EXPECT_EQ(0, RunAgain("GeneratedKey", server.Password).Status);
}

TEST_F(DataRunLiveTest, AUniqueKeyOnAMariaDBGeneratedColumnPairsTheRowsByIt) {
  ORV_REQUIRE_MARIADB(server);
  for (const char* kind : {"VIRTUAL", "STORED"}) {
    SCOPED_TRACE(kind);
    test::TMySQLTestDatabase source(server, std::string("_s") + kind);
    test::TMySQLTestDatabase target(server, std::string("_t") + kind);
    const std::string table =
        std::string("CREATE TABLE g1 (a INT, b INT, s INT AS (a * 100 + b) ") + kind + ", v TEXT, UNIQUE KEY (s));\n";
    const std::string name = std::string("GeneratedMy") + kind;
    const TDataRun run = RunMy(server, name, source, target,
                               {table + "INSERT INTO g1 (a, b, v) VALUES (1, 1, 'x'), (1, 2, 'y'), (2, 1, 'z');\n",
                                table + "INSERT INTO g1 (a, b, v) VALUES (1, 1, 'changed'), (3, 3, 'only target');\n"});
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_NE(std::string::npos, run.Script.find("INSERT INTO `g1` (`a`,`b`,`v`)")) << run;
    EXPECT_EQ(MyRows(server, source.Name, "SELECT a, b, s, v FROM g1 ORDER BY s"),
              MyRows(server, target.Name, "SELECT a, b, s, v FROM g1 ORDER BY s"))
        << run;
    EXPECT_EQ(0, RunAgain(name, server.Password).Status);
  }
}

// ---- Stored maps of persistent projects ----

// A persistent project's run refreshes the map it stores: a mapped table gone from the target
// stops the run with StoponErr (and yields no script), else it is dropped and the rest compared;
// a mapped column gone from the target drops its table with IgnoreMissCol, else the table is
// compared without it.
TEST_F(DataRunLiveTest, APersistentMapStopsOrDropsAsTheProjectSays) {
  ORV_REQUIRE_POSTGRES(server);
  struct TCase {
    const char* Name;
    bool StopOnError, IgnoreMissingColumn;
  } const kCases[] = {{"StopOnMissing", true, false}, {"DropMissing", false, false}, {"IgnoreMissCol", false, true}};
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    test::TPgTestDatabase source(server, std::string("orv_dr_ms") + std::to_string(&c - kCases));
    test::TPgTestDatabase target(server, std::string("orv_dr_mt") + std::to_string(&c - kCases));
    const TDataPair pair{
        "create table a (id int primary key, v text, w int); create table b (id int primary key, v text);"
        "create table gone (id int primary key);"
        "insert into a values (1, 'one', 7); insert into b values (1, 'one'); insert into gone values (1);",
        "create table a (id int primary key, v text); create table b (id int primary key, v text);"
        "insert into a values (1, 'uno'); insert into b values (1, 'uno');",
        [&](TBaseProject& P) {
          auto& project = static_cast<TDataCompareProject&>(P);
          project.SetUpdateMode(2);
          project.SetSelectionSetting(11, c.StopOnError);
          project.SetSelectionSetting(12, c.IgnoreMissingColumn);
          for (auto [name, columns] : {std::pair<const char*, std::vector<const char*>>{"a", {"id", "v", "w"}},
                                       {"b", {"id", "v"}}, {"gone", {"id"}}}) {
            TDCTable& table = *project.MappedTables().Add();
            table.SrcTable = table.TgtTable = name;
            table.SrcOwner = table.TgtOwner = "public";
            table.MapState = TDCMapState::cmsMapped;
            for (const char* column : columns) {
              TDCColumn& mapped = *table.MappedCols().Add();
              mapped.SrcCol = mapped.TgtCol = column;
              mapped.IndexPos = std::string(column) == "id" ? 1 : -1;
              mapped.MapState = TDCMapState::cmsMapped;
              mapped.Selected = true;
            }
            table.SetSelected(true);
          }
        }};
    const TDataRun run = RunPg(server, c.Name, source, target, pair);
    if (c.StopOnError) {
      EXPECT_NE(0, run.Status) << run;
      EXPECT_NE(kDifferences, run.Status) << run;
      EXPECT_NE(std::string::npos, run.StdErr.find("Table missing, project set to stop on missing table.")) << run;
      EXPECT_TRUE(run.Script.empty()) << run;
      continue;
    }
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_EQ("1|one\n", PgRows(target, "select id, v from b")) << run;
    EXPECT_EQ(c.IgnoreMissingColumn ? "1|uno\n" : "1|one\n", PgRows(target, "select id, v from a"))
        << "a table that lost a mapped column is compared without it, or left out with IgnoreMissCol\n" << run;
  }
}

// A stored pair the refresh takes away (its target gone, or a partition whose rows its
// partitioned table holds) is named on standard error and in the log. One the run was to
// compare and cannot counts as a difference: the run never reads as "no differences" while a
// selected table was left out. A partition's rows are compared through its partitioned table,
// which is not a left-out table.
TEST_F(DataRunLiveTest, AStoredPairTheRefreshTakesAwayIsNamedAndALeftOutOneIsADifference) {
  ORV_REQUIRE_POSTGRES(server);
  for (const bool gone : {true, false}) {
    SCOPED_TRACE(gone ? "target table gone" : "a stored partition");
    const std::string name = gone ? "LeftOutGone" : "LeftOutPartition";
    test::TPgTestDatabase source(server, gone ? "orv_dr_lgs" : "orv_dr_lps");
    test::TPgTestDatabase target(server, gone ? "orv_dr_lgt" : "orv_dr_lpt");
    const std::string common = "create table a (id int primary key, v text); insert into a values (1, 'one');"
                               "create table m (id int, d date, primary key (id, d)) partition by range (d);"
                               "create table m_1 partition of m for values from ('2020-01-01') to ('2030-01-01');"
                               "insert into m values (1, '2021-01-01');";
    const TDataPair pair{common + (gone ? "create table gone (id int primary key); insert into gone values (1);" : ""),
                         common,
                         [&](TBaseProject& P) {
                           auto& project = static_cast<TDataCompareProject&>(P);
                           project.SetUpdateMode(2);
                           for (const char* table_name : {"a", gone ? "gone" : "m_1"}) {
                             TDCTable& table = *project.MappedTables().Add();
                             table.SrcTable = table.TgtTable = table_name;
                             table.SrcOwner = table.TgtOwner = "public";
                             table.MapState = TDCMapState::cmsMapped;
                             for (const char* column : {"id"}) {
                               TDCColumn& mapped = *table.MappedCols().Add();
                               mapped.SrcCol = mapped.TgtCol = column;
                               mapped.IndexPos = 1;
                               mapped.MapState = TDCMapState::cmsMapped;
                               mapped.Selected = true;
                             }
                             table.SetSelected(true);
                           }
                         }};
    const TDataRun run = RunPg(server, name, source, target, pair);
    const std::string said = gone ? "The table public.gone was removed from the data map: the target object no longer exists"
                                  : "The table public.m_1 was removed from the data map: it is a partition of";
    EXPECT_NE(std::string::npos, run.StdErr.find(said)) << run;
    EXPECT_NE(std::string::npos, run.Log.find(said)) << run;
    EXPECT_EQ(gone ? kDifferences : 0, run.Status) << run;
  }
}

// A timestamp column mapped and selected before IgnoreTimestamps was switched on: the run's
// refresh of the stored map leaves it out of the comparison, so the script touches only the
// other columns; with the option off the same map compares it.
TEST_F(DataRunLiveTest, APersistentMapLeavesAMappedTimestampOutOnceIgnoreTimestampsIsOn) {
  ORV_REQUIRE_POSTGRES(server);
  for (const bool ignore : {true, false}) {
    SCOPED_TRACE(ignore ? "ignored" : "compared");
    const std::string suffix = ignore ? "i" : "c";
    test::TPgTestDatabase source(server, "orv_dr_tss" + suffix);
    test::TPgTestDatabase target(server, "orv_dr_tst" + suffix);
    const std::string table = "create table t (id int primary key, v text, ts timestamp);";
    const TDataPair pair{
        table + "insert into t values (1, 'one', '2020-01-01 10:00'), (2, 'two', '2020-02-02 10:00');",
        table + "insert into t values (1, 'one', '2001-01-01 10:00'), (2, 'deux', '2002-02-02 10:00');",
        [&](TBaseProject& P) {
          auto& project = static_cast<TDataCompareProject&>(P);
          project.SetUpdateMode(2);
          project.Options()->DataMapOptions()->IgnoreTimestamps = ignore;
          TDCTable& mapped = *project.MappedTables().Add();
          mapped.SrcTable = mapped.TgtTable = "t";
          mapped.SrcOwner = mapped.TgtOwner = "public";
          mapped.MapState = TDCMapState::cmsMapped;
          for (const char* column : {"id", "v", "ts"}) {
            TDCColumn& pair_column = *mapped.MappedCols().Add();
            pair_column.SrcCol = pair_column.TgtCol = column;
            pair_column.IndexPos = std::string(column) == "id" ? 1 : -1;
            pair_column.MapState = TDCMapState::cmsMapped;
            pair_column.Selected = true;
          }
          mapped.SetSelected(true);
        }};
    const TDataRun run = RunPg(server, "MappedTimestamp" + suffix, source, target, pair);
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_EQ(ignore ? "1|one|2001-01-01 10:00:00\n2|two|2002-02-02 10:00:00\n"
                     : "1|one|2020-01-01 10:00:00\n2|two|2020-02-02 10:00:00\n",
              PgRows(target, "select id, v, ts from t order by id"))
        << run;
  }
}

// A persistent map whose tables are all left unselected compares nothing and says what to do;
// an adaptive project selects every table it maps, so the same map runs.
TEST_F(DataRunLiveTest, APersistentMapWithNoTableSelectedSaysSoAndAnAdaptiveOneSelectsThemAll) {
  ORV_REQUIRE_POSTGRES(server);
  for (const int mode : {2, 1}) {
    SCOPED_TRACE(mode == 2 ? "persistent" : "adaptive");
    const std::string name = mode == 2 ? "NoneSelected" : "AdaptiveSelects";
    test::TPgTestDatabase source(server, "orv_dr_ns" + std::to_string(mode));
    test::TPgTestDatabase target(server, "orv_dr_nt" + std::to_string(mode));
    const TDataPair pair{"create table a (id int primary key, v text); insert into a values (1, 'one');",
                         "create table a (id int primary key, v text); insert into a values (1, 'uno');",
                         [&](TBaseProject& P) {
                           auto& project = static_cast<TDataCompareProject&>(P);
                           project.SetUpdateMode(mode);
                           TDCTable& table = *project.MappedTables().Add();
                           table.SrcTable = table.TgtTable = "a";
                           table.SrcOwner = table.TgtOwner = "public";
                           table.MapState = TDCMapState::cmsMapped;
                           for (const char* column : {"id", "v"}) {
                             TDCColumn& mapped = *table.MappedCols().Add();
                             mapped.SrcCol = mapped.TgtCol = column;
                             mapped.IndexPos = std::string(column) == "id" ? 1 : -1;
                             mapped.MapState = TDCMapState::cmsMapped;
                             mapped.Selected = true;
                           }
                           table.SetSelected(false);
                         }};
    const TDataRun run = RunPg(server, name, source, target, pair);
    if (mode == 2) {
      EXPECT_NE(0, run.Status) << run;
      EXPECT_NE(kDifferences, run.Status) << run;
      EXPECT_NE(std::string::npos, run.StdErr.find("There are tables available but nothing selected. Edit project."))
          << run;
      EXPECT_TRUE(run.Script.empty()) << run;
    } else {
      EXPECT_EQ(kDifferences, run.Status) << run;
      EXPECT_EQ("1|one\n", PgRows(target, "select id, v from a")) << run;
    }
  }
}

// ---- Unique indexes that are no row key ----

// A unique index with a predicate or over an expression does not make rows unique by its
// columns: the table is keyed as a table without a key is, by every comparable column (texts
// included: the servers order them as the comparer does).
TEST_F(DataRunLiveTest, APartialOrExpressionUniqueIndexIsNoRowKey) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_ps");
  test::TPgTestDatabase target(server, "orv_dr_pt");
  const std::string tables = "create table e2 (code int, active boolean, v text);"
                             "create unique index e2_active on e2 (code) where active;"
                             "create table e1 (email text not null, name text);"
                             "create unique index e1_email on e1 (lower(email));"
                             "create table plain (id int primary key, v text);";
  const TDataRun run = RunPg(
      server, "PartialKey", source, target,
      {tables + "insert into e2 values (1, true, 'live'), (1, false, 'old a'), (1, false, 'old b'), (2, false, 'x');"
                "insert into e1 values ('A@x', 'a'), ('b@x', 'b'), ('c@x', null);"
                "insert into plain values (1, 'one'), (2, 'two');",
       tables + "insert into e2 values (1, true, 'live'), (1, false, 'old b'), (1, false, 'old c');"
                "insert into e1 values ('A@x', 'changed'), ('c@x', null), ('d@x', 'd');"
                "insert into plain values (1, 'uno');"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  for (const char* rows : {"select code, active, v from e2 order by 1, 2, 3", "select email, name from e1 order by 1, 2",
                           "select id, v from plain order by id"})
    EXPECT_EQ(PgRows(source, rows), PgRows(target, rows)) << rows << "\n" << run;
  EXPECT_EQ(0, RunAgain("PartialKey", server.Password).Status);
}

// ---- Tables that cannot be compared ----

// A table with no key and no column the servers can order is named with its reason on the
// console and in the log; the other tables are still compared and scripted, and the run never
// reads as one without differences.
TEST_F(DataRunLiveTest, ATableThatCannotBeKeyedIsNamedAndTheOthersAreScripted) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_ks");
  test::TPgTestDatabase target(server, "orv_dr_kt");
  const std::string tables = "create table docs (body json, at point);"
                             "create table plain (id int primary key, v text);";
  const TDataRun run = RunPg(server, "NoKey", source, target,
                             {tables + "insert into docs values ('{\"a\": 1}', '(1,2)'), ('[]', null);"
                                       "insert into plain values (1, 'one'), (2, 'two');",
                              tables + "insert into docs values ('{\"a\": 2}', '(1,2)');"
                                       "insert into plain values (1, 'uno');"});
  const std::string named = "public.docs was not compared: it has no key";
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_NE(std::string::npos, run.StdErr.find(named)) << run;
  EXPECT_NE(std::string::npos, run.Log.find(named)) << run;
  EXPECT_NE(std::string::npos, run.StdErr.find("the sync script is incomplete")) << run;
  EXPECT_EQ(0, run.Applied) << run;
  EXPECT_EQ(PgRows(source, "select * from plain order by id"), PgRows(target, "select * from plain order by id")) << run;
  EXPECT_EQ("{\"a\": 2}|(1,2)\n", PgRows(target, "select * from docs")) << run;
  // The tables that could be compared agree now; the one left out still keeps the run from
  // reading as the same.
  const TDataRun again = RunAgain("NoKey", server.Password);
  EXPECT_EQ(kDifferences, again.Status) << again;
  EXPECT_NE(std::string::npos, again.StdErr.find(named)) << again;
}

// ---- Keys of types the comparer reads as text ----

// An enum, inet, interval, array or jsonb key arrives as its text and is compared as that text:
// the server sorts it by that text too, or the rows would seem out of key order and the table
// (and with it the run) would fail.
TEST_F(DataRunLiveTest, KeysReadAsTheirTextAreOrderedByIt) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_os");
  test::TPgTestDatabase target(server, "orv_dr_ot");
  const std::string tables = "create type mood as enum ('sad', 'ok', 'happy');"
                             "create table hosts (ip inet primary key, v text);"
                             "create table moods (m mood, n int, v text, primary key (m, n));"
                             "create table spans (d interval primary key, v text);"
                             "create table lists (a int[] primary key, v text);"
                             "create table docs (j jsonb primary key, v text);"
                             // No key: every column is one, the enum included.
                             "create table feelings (m mood, v text);";
  const TDataRun run = RunPg(
      server, "TextKeys", source, target,
      {tables + "insert into hosts values ('9.0.0.1', 'a'), ('10.0.0.2', 'b'), ('::1', 'c');"
                "insert into moods values ('happy', 1, 'h'), ('sad', 2, 's'), ('ok', 1, 'o');"
                "insert into spans values ('1 day', 'a'), ('12:00:00', 'b'), ('2 mons', 'c');"
                "insert into lists values ('{1,10}', 'a'), ('{1,2}', 'b'), ('{}', 'c');"
                "insert into docs values ('{\"b\": 1}', 'a'), ('[2]', 'b'), ('10', 'c'), ('\"s\"', 'd');"
                "insert into feelings values ('happy', 'x'), ('sad', 'y'), ('sad', 'y');",
       tables + "insert into hosts values ('9.0.0.1', 'x'), ('8.8.8.8', 'z');"
                "insert into moods values ('ok', 1, 'changed'), ('happy', 2, 'gone');"
                "insert into spans values ('12:00:00', 'x');"
                "insert into lists values ('{1,2}', 'x'), ('{3}', 'y');"
                "insert into docs values ('[2]', 'x'), ('null', 'y');"
                "insert into feelings values ('ok', 'z'), ('sad', 'y');"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  for (const char* rows : {"select ip, v from hosts order by 1", "select m, n, v from moods order by 1, 2",
                           "select d, v from spans order by 1", "select a, v from lists order by 1",
                           "select j, v from docs order by 1", "select m, v from feelings order by 1, 2"})
    EXPECT_EQ(PgRows(source, rows), PgRows(target, rows)) << rows << "\n" << run;
  EXPECT_EQ(0, RunAgain("TextKeys", server.Password).Status);
}

// ---- Float and numeric values ----

// NaN equals NaN and sorts above every number, the infinities at the ends, as the server orders
// them; values the server's = calls equal but stores apart (-0 and 0, 2.50 and 2.500 in an
// unconstrained numeric) are differences, and the script writes the source's.
TEST_F(DataRunLiveTest, FloatAndNumericValuesPairAndDifferAsTheServerKeepsThem) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_fs");
  test::TPgTestDatabase target(server, "orv_dr_ft");
  const std::string tables = "create table fk (k double precision primary key, v text);"
                             "create table rk (k real primary key, v text);"
                             "create table nk (k numeric primary key, v text);"
                             "create table fv (id int primary key, d double precision, r real, n numeric, "
                             "c numeric(8, 3));";
  const TDataRun run = RunPg(
      server, "Floats", source, target,
      {tables + "insert into fk values (1, 'one'), ('NaN', 'nan'), ('Infinity', 'inf'), ('-Infinity', 'minf'), "
                "('-0', 'zero');"
                "insert into rk values (1, 'one'), ('NaN', 'nan'), ('-Infinity', 'minf');"
                "insert into nk values (2.50, 'a'), (10.0, 'b'), ('NaN', 'n');"
                "insert into fv values (1, '-0', '-0', 2.50, 1.5), (2, 'NaN', 'Infinity', 10.0, 2), "
                "(3, 1, 1, 1, 3), (4, 0, 0, 0.0, 0), (5, '-Infinity', 'NaN', 'NaN', 1);",
       tables + "insert into fk values ('NaN', 'nan changed'), ('Infinity', 'inf'), (2, 'two'), (-1, 'minus'), "
                "(0, 'zero');"
                "insert into rk values ('NaN', 'nan'), ('Infinity', 'inf');"
                "insert into nk values (2.500, 'a'), (10, 'b'), (3, 'c');"
                "insert into fv values (1, 0, 0, 2.500, 1.5), (2, 'NaN', 'Infinity', 10, 2), "
                "(3, 1, 1, 1.0, 3), (4, '-0', '-0', 0, 0), (5, '-Infinity', 'NaN', 'NaN', 1);"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  for (const char* rows : {"select k::text, v from fk order by k", "select k::text, v from rk order by k",
                           "select k::text, v from nk order by k",
                           "select id, d::text, r::text, n::text, c::text from fv order by id"})
    EXPECT_EQ(PgRows(source, rows), PgRows(target, rows)) << rows << "\n" << run;
  EXPECT_EQ(0, RunAgain("Floats", server.Password).Status);
}

// ---- Sequences ----

// Rows inserted with their own values into a serial column move the sequence the column owns to
// the table's highest value, never back below where it stood; a sequence at the top of bigint
// stays there (its next value is past the type).
TEST_F(DataRunLiveTest, SerialSequencesMoveForwardPastTheInsertedRows) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_ss");
  test::TPgTestDatabase target(server, "orv_dr_st");
  const std::string tables = "create table s (id serial primary key, v text);"
                             "create table big (id bigserial primary key, v text);"
                             "create table ahead (id smallserial primary key, v text);"
                             "create table top (id bigserial primary key, v text);"
                             // A default from a sequence the column does not own is left alone.
                             "create sequence loose_seq; create table loose (id int primary key "
                             "default nextval('loose_seq'), v text);";
  const TDataRun run =
      RunPg(server, "Serials", source, target,
            {tables + "insert into s (v) values ('a'), ('b'), ('c');"
                      "insert into big (id, v) values (7, 'x'), (9, 'y');"
                      "insert into ahead (id, v) values (1, 'p'), (2, 'q');"
                      "insert into loose (id, v) values (5, 'l');"
                      "insert into top (id, v) values (1, 't'), (9223372036854775807, 'u');",
             tables + "select setval('ahead_id_seq', 50); select setval('top_id_seq', 9223372036854775807);"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  EXPECT_EQ("4\n", PgRows(target, "insert into s (v) values ('next') returning id")) << run;
  EXPECT_EQ("10\n", PgRows(target, "insert into big (v) values ('next') returning id")) << run;
  EXPECT_EQ("51\n", PgRows(target, "insert into ahead (v) values ('next') returning id")) << "never backwards\n" << run;
  EXPECT_EQ("1\n", PgRows(target, "select nextval('loose_seq')")) << run;
  EXPECT_EQ("9223372036854775807|t\n", PgRows(target, "select last_value, is_called from top_id_seq")) << run;
  EXPECT_EQ("2\n", PgRows(target, "select count(*) from top")) << run;
}

// ---- One transaction ----

// The script holds its foreign keys, triggers and indexes and writes its rows in one
// transaction: when a statement fails (here an insert the target's own check refuses), nothing
// of it stays, keys and rows alike. Child rows whose parent the script leaves out are left out
// with it and named, so the foreign key put back at the end holds.
TEST_F(DataRunLiveTest, APostgreSQLDataScriptRunsWholeOrNotAtAll) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_ts");
  test::TPgTestDatabase target(server, "orv_dr_tt");
  const std::string lines = "create table order_line (id int primary key, order_id int references orders, q int);";
  const TDataPair pair{"create table orders (id int primary key, v text);" + lines +
                           "create table s (id serial primary key, v text);"
                           "insert into orders values (1, 'a'), (2, 'b');"
                           "insert into order_line values (10, 1, 1), (11, 2, 1), (12, 2, 5);"
                           "insert into s (v) values ('a'), ('b');",
                       // The target's parent table needs a value the source rows lack: it is left
                       // out, and its children with it. The target refuses one row of s.
                       "create table orders (id int primary key, v text, extra int not null);" + lines +
                           "create table s (id serial primary key, v text constraint s_no_b check (v <> 'b'));"
                           "insert into orders values (1, 'a', 0); insert into order_line values (10, 1, 1);"};
  const std::string before = "select (select count(*) from order_line), (select count(*) from s), "
                             "(select count(*) from pg_constraint where conname = 'order_line_order_id_fkey')";
  const TDataRun run = RunPg(server, "Whole", source, target, pair);
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_NE(std::string::npos, run.StdErr.find("rows of public.order_line are not inserted")) << run;
  EXPECT_NE(0, run.Applied) << "the target refuses a row of s\n" << run;
  EXPECT_EQ("1|0|1\n", PgRows(target, before)) << "the target is as it was\n" << run;
  const auto count = [&](const std::string& Text) {
    size_t n = 0;
    for (size_t at = run.Script.find(Text); at != std::string::npos; at = run.Script.find(Text, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(1u, count("BEGIN;")) << run;
  EXPECT_EQ(1u, count("COMMIT;")) << run;
  EXPECT_LT(run.Script.find("BEGIN;"), run.Script.find("INSERT INTO")) << run;

  // Deployed by the program itself (a project without steps, run with /R), the failure is told
  // as one and nothing of the script is applied.
  const std::string deploy = SaveLiveProject("WholeDeployed", "TPGConnection", server, source.Name(), target.Name(),
                                             {.Type = TProjectType::ptDataCompare});
  std::string stderr_text;
  const int status = RunOrvmain({"/R", deploy}, server.Password, stderr_text);
  const std::string log = ProjectLog("WholeDeployed");
  EXPECT_TRUE(status != 0 && status != kDifferences) << status << "\n" << stderr_text << log;
  EXPECT_NE(std::string::npos, stderr_text.find("s_no_b")) << stderr_text << log;
  EXPECT_EQ("1|0|1\n", PgRows(target, before)) << stderr_text << log;
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The project's choices reach the comparison: rows of a kind it de-checks start unchecked, and
// rows of a kind it does not store are not kept; neither comes into the script, and the target
// keeps such a row as it is while every other difference is mended.
TEST_F(DataRunLiveTest, DeCheckedAndUnstoredKindsStayOutOfTheScript) {
  ORV_REQUIRE_POSTGRES(server);
  const struct {
    const char* Name;
    std::function<void(TDataCompareProject&)> Adjust;
  } cases[] = {
      {"DeCheckSource",
       [](TDataCompareProject& P) {
         P.SetSelectionSetting(1, false);
         P.SetSelectionSetting(3, true);
       }},
      {"NoSourceRowsKept", [](TDataCompareProject& P) { P.StoreInSourceData = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TPgTestDatabase source(server, std::string("orv_dr_ks") + std::to_string(&c - cases));
    test::TPgTestDatabase target(server, std::string("orv_dr_kt") + std::to_string(&c - cases));
    const TDataPair pair{"create table k (id int primary key, v text);"
                         "insert into k values (1, 'one'), (2, 'two'), (4, 'source only');",
                         "create table k (id int primary key, v text);"
                         "insert into k values (1, 'uno'), (2, 'two'), (3, 'target only');",
                         [&](TBaseProject& P) { c.Adjust(static_cast<TDataCompareProject&>(P)); }};
    const TDataRun run = RunPg(server, c.Name, source, target, pair);
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_EQ(std::string::npos, run.Script.find("INSERT")) << run;
    EXPECT_EQ("1|one\n2|two\n", PgRows(target, "select id, v from k order by id")) << run;
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

/// How often Text occurs in Script.
size_t Occurrences(const std::string& Script, const std::string& Text) {
  size_t n = 0;
  for (size_t at = Script.find(Text); at != std::string::npos; at = Script.find(Text, at + 1))
    ++n;
  return n;
}

// ---- Tables without a key ----

// A target without a key has its rows told apart by their exact values: a DELETE of the script
// meets the row it names and no other, whatever the column's equality takes as equal (a
// case-blind collation, citext, 1.5 and 1.50 in an unconstrained numeric), and columns without
// any equality of their own (json, point) are matched by their text. Rows alike in every column
// stay; only the rows the source lacks go.
TEST_F(DataRunLiveTest, AKeylessRowIsMetByItsExactValues) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_xs");
  test::TPgTestDatabase target(server, "orv_dr_xt");
  const std::string tables = "create extension if not exists citext;"
                             "create collation ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);"
                             "create table c (s text collate ci);"
                             "create table ct (s citext);"
                             "create table n (n numeric, v text);"
                             "create table d (id int, j json, p point);"
                             // An update finds the row by the value it holds, 1.50, not the source's 1.5.
                             "create table u (n numeric, j json);";
  const TDataRun run =
      RunPg(server, "KeylessExact", source, target,
            {tables + "insert into c values ('A'); insert into ct values ('A');"
                      "insert into n values (1.5, 'x');"
                      "insert into d values (1, '{\"a\": 1}', '(1,2)');"
                      "insert into u values (1.5, '{\"a\": 1}');",
             tables + "insert into c values ('A'), ('a'); insert into ct values ('A'), ('a');"
                      "insert into n values (1.50, 'x'), (1.5, 'x');"
                      "insert into d values (1, '{\"a\": 1}', '(1,2)'), (1, '{\"a\":1}', '(1,2)'), "
                      "(1, '{\"a\": 1}', '(1,3)');"
                      "insert into u values (1.50, '{\"a\": 2}');"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  EXPECT_EQ(5u, Occurrences(run.Script, "DELETE FROM")) << "one delete per row the source lacks\n" << run;
  EXPECT_EQ(0u, Occurrences(run.Script, "INSERT INTO")) << run;
  EXPECT_EQ(1u, Occurrences(run.Script, "UPDATE ")) << run;
  for (const char* rows : {"select s from c", "select s from ct", "select n::text, v from n",
                           "select id, j::text, p::text from d", "select n::text, j::text from u"})
    EXPECT_EQ(PgRows(source, rows), PgRows(target, rows)) << rows << "\n" << run;
  EXPECT_EQ(0, RunAgain("KeylessExact", server.Password).Status);
}

// ---- Generated columns on one side ----

// Whether a column is written follows the target's column: one the source generates and the
// target holds plainly is compared and written like any other; one the target generates is
// the target's own, neither compared nor written.
TEST_F(DataRunLiveTest, AColumnGeneratedOnOneSideIsWrittenWhereTheTargetHoldsIt) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string generated = "create table g (id int primary key, a int, g int generated always as (a * 2) stored);";
  const std::string plain = "create table g (id int primary key, a int, g int);";
  for (const bool source_generates : {true, false}) {
    SCOPED_TRACE(source_generates ? "generated in the source" : "generated in the target");
    const std::string suffix = source_generates ? "s" : "t";
    test::TPgTestDatabase source(server, "orv_dr_g1" + suffix);
    test::TPgTestDatabase target(server, "orv_dr_g2" + suffix);
    const std::string name = "OneSideGenerated" + suffix;
    const TDataRun run =
        source_generates
            ? RunPg(server, name, source, target,
                    {generated + "insert into g (id, a) values (1, 1), (2, 2);",
                     plain + "insert into g values (1, 1, 99);"})
            : RunPg(server, name, source, target,
                    {plain + "insert into g values (1, 1, 99), (2, 2, 98);",
                     generated + "insert into g (id, a) values (1, 5);"});
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_EQ("1|1|2\n2|2|4\n", PgRows(target, "select id, a, g from g order by id")) << run;
    EXPECT_EQ(0, RunAgain(name, server.Password).Status);
  }
}

TEST_F(DataRunLiveTest, AMariaDBColumnGeneratedInTheSourceIsWrittenWhereTheTargetHoldsIt) {
  ORV_REQUIRE_MARIADB(server);
  for (const char* kind : {"VIRTUAL", "STORED"}) {
    SCOPED_TRACE(kind);
    test::TMySQLTestDatabase source(server, std::string("_gs") + kind);
    test::TMySQLTestDatabase target(server, std::string("_gt") + kind);
    const std::string name = std::string("OneSideGeneratedMy") + kind;
    const TDataRun run = RunMy(
        server, name, source, target,
        {std::string("CREATE TABLE g (id INT PRIMARY KEY, a INT, g INT AS (a * 2) ") + kind + ");\n" +
             "INSERT INTO g (id, a) VALUES (1, 1), (2, 2);\n",
         "CREATE TABLE g (id INT PRIMARY KEY, a INT, g INT);\nINSERT INTO g VALUES (1, 1, 99);\n"});
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_EQ("1\t1\t2\n2\t2\t4\n", MyRows(server, target.Name, "SELECT id, a, g FROM g ORDER BY id")) << run;
    EXPECT_EQ(0, RunAgain(name, server.Password).Status);
  }
}

// ---- Key types ----

// Every key type the catalog gives is ordered and matched as the server orders and matches
// it: addresses with their masks, money (negative amounts, 9 before 10), "char", composite
// types (whose literal names its type) and domains over them.
TEST_F(DataRunLiveTest, EveryKeyTypeIsOrderedAndMatchedAsTheServerDoes) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_ks1");
  test::TPgTestDatabase target(server, "orv_dr_kt1");
  const std::string tables = "create type pair as (n int, s text);"
                             "create domain dpair as pair check ((value).n > 0);"
                             "create domain dinet as inet; create domain dmoney as money;"
                             "create table nk (k inet primary key, v text);"
                             "create table mk (k money primary key, v text);"
                             "create table ck (k \"char\" primary key, v text);"
                             "create table pk (k pair primary key, v text);"
                             "create table dk (k dpair primary key, v text);"
                             "create table dn (k dinet primary key, v text);"
                             "create table dm (k dmoney primary key, v text);";
  const std::string inets = "('10.0.0.1/24', 'a'), ('10.0.0.1', 'b'), ('10.0.0.1/16', 'c'), ('10.0.0.1/31', 'd'), "
                            "('10.0.0.0/24', 'e'), ('9.0.0.0/8', 'f'), ('::1', 'g')";
  const std::string moneys = "(9, 'a'), (10, 'b'), (-1, 'c'), (-10.5, 'd'), (0, 'e')";
  const std::string pairs = "('(1,a)', 'a'), ('(10,a)', 'b'), ('(2,b)', 'c'), ('(1,\"a b\")', 'd'), ('(1,)', 'e')";
  const TDataRun run = RunPg(
      server, "KeyTypes", source, target,
      {tables + "insert into nk values " + inets + "; insert into dn values " + inets + ";"
                "insert into mk values " + moneys + "; insert into dm values " + moneys + ";"
                "insert into ck values ('a', 'a'), ('B', 'b'), ('z', 'c'), (' ', 'd');"
                "insert into pk values " + pairs + "; insert into dk values " + pairs + ";",
       tables + "insert into nk values ('10.0.0.1', 'x'), ('10.0.0.2/24', 'y');"
                "insert into dn values ('10.0.0.1/16', 'x');"
                "insert into mk values (9, 'x'), (11, 'y'); insert into dm values (-10.5, 'x');"
                "insert into ck values ('B', 'x'), ('y', 'y');"
                "insert into pk values ('(10,a)', 'x'), ('(3,c)', 'y'); insert into dk values ('(2,b)', 'x');"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  for (const char* table : {"nk", "mk", "ck", "pk", "dk", "dn", "dm"}) {
    const std::string rows = std::string("select k::text, v from ") + table + " order by k";
    EXPECT_EQ(PgRows(source, rows), PgRows(target, rows)) << rows << "\n" << run;
  }
  EXPECT_EQ(0, RunAgain("KeyTypes", server.Password).Status);
}

// A table whose rows do not come in the comparer's key order (here a conversion of the key
// the server does not order by) is named with its reason and counts as a difference; the run
// has not failed, and the other tables are compared and scripted.
TEST_F(DataRunLiveTest, ATableOutOfKeyOrderIsNamedAndTheOthersAreScripted) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_os2");
  test::TPgTestDatabase target(server, "orv_dr_ot2");
  const std::string tables = "create table flip (id int primary key, v text); create table plain (id int primary key, "
                             "v text);";
  const TDataPair pair{
      tables + "insert into flip values (1, 'a'), (2, 'b'), (3, 'c'); insert into plain values (1, 'one');",
      tables + "insert into flip values (1, 'x'); insert into plain values (1, 'uno');",
      [](TBaseProject& P) {
        auto& project = static_cast<TDataCompareProject&>(P);
        project.SetUpdateMode(2);
        for (const char* name : {"flip", "plain"}) {
          TDCTable& table = *project.MappedTables().Add();
          table.SrcTable = table.TgtTable = name;
          table.SrcOwner = table.TgtOwner = "public";
          table.MapState = TDCMapState::cmsMapped;
          for (const char* column : {"id", "v"}) {
            TDCColumn& mapped = *table.MappedCols().Add();
            mapped.SrcCol = mapped.TgtCol = column;
            mapped.IndexPos = std::string(column) == "id" ? 1 : -1;
            mapped.MapState = TDCMapState::cmsMapped;
            mapped.Selected = true;
            if (std::string(name) == "flip" && mapped.IndexPos == 1)
              mapped.SrcCvt = "10 - id AS flipped";
          }
          table.SetSelected(true);
        }
      }};
  const TDataRun run = RunPg(server, "OutOfOrder", source, target, pair);
  const std::string named = "The table/view public.flip was not compared: its rows do not come in key order";
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_NE(std::string::npos, run.StdErr.find(named)) << run;
  EXPECT_NE(std::string::npos, run.Log.find(named)) << run;
  EXPECT_EQ(0, run.Applied) << run;
  EXPECT_EQ("1|one\n", PgRows(target, "select id, v from plain")) << run;
  EXPECT_EQ("1|x\n", PgRows(target, "select id, v from flip")) << "the table left out is not touched\n" << run;
}

// ---- Indexes a script re-creates ----

// An index the data script drops while it writes rows comes back as it was: unique or not, a
// constraint's or its own, with its storage parameters, its INCLUDE columns, its predicate, its
// method and its deferral.
TEST_F(DataRunLiveTest, IndexesADataScriptRecreatesComeBackAsTheyWere) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_dr_is");
  test::TPgTestDatabase target(server, "orv_dr_it");
  const std::string tables = "create extension if not exists btree_gist;"
                             "create table ix (id int primary key, v int, w text, r int, "
                             "constraint ix_v unique (v) with (fillfactor = 70),"
                             "constraint ix_r unique (r) include (w) with (fillfactor = 80) deferrable initially "
                             "deferred,"
                             "constraint ix_x exclude using gist (r with =) with (fillfactor = 90) where (r > 10));"
                             "create index ix_w on ix using hash (w) with (fillfactor = 60);"
                             "create index ix_part on ix (w) with (fillfactor = 50, deduplicate_items = off) "
                             "where v > 1;";
  const std::string indexes = "select indexrelid::regclass, pg_get_indexdef(indexrelid), "
                              "coalesce(pg_get_constraintdef(c.oid), '') from pg_index i left join pg_constraint c "
                              "on c.conindid = i.indexrelid where indrelid = 'ix'::regclass "
                              "order by indexrelid::regclass::text";
  const TDataRun run = RunPg(server, "IndexParameters", source, target,
                             {tables + "insert into ix values (1, 1, 'a', 11), (2, 2, 'b', 12);",
                              tables + "insert into ix values (1, 5, 'x', 13);"});
  EXPECT_EQ(kDifferences, run.Status) << run;
  EXPECT_EQ(0, run.Applied) << run;
  EXPECT_EQ(PgRows(source, indexes), PgRows(target, indexes)) << run;
  EXPECT_EQ(PgRows(source, "select * from ix order by id"), PgRows(target, "select * from ix order by id")) << run;
}

// ---- MariaDB to PostgreSQL ----

// A MariaDB source and a PostgreSQL target: a DATETIME is read as UTC, as every reader reads
// its time, and written into a timestamptz with its zone, so that the client's own zone does
// not move it; the script is one transaction that holds the target's foreign keys and
// triggers, as a PostgreSQL-to-PostgreSQL script does.
TEST_F(DataRunLiveTest, AMariaDBToPostgreSQLMoveKeepsItsTimesAndRunsAsOneTransaction) {
  ORV_REQUIRE_MARIADB(my_server);
  ORV_REQUIRE_POSTGRES(pg_server);
  const test::TTestServer* my = &my_server;
  const test::TTestServer* pg = &pg_server;
  test::TMySQLTestDatabase source(*my, "_xk");
  test::TPgTestDatabase target(*pg, "orv_dr_xk");
  source.ExecAll(Statements("CREATE TABLE parent (id INT PRIMARY KEY, created_at DATETIME(3), at_ts TIMESTAMP NULL, "
                            "d DATE, t TIME);\n"
                            "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT);\n"
                            "INSERT INTO parent VALUES (1, '2026-01-01 10:00:00', '2026-01-01 10:00:00', "
                            "'2026-01-01', '10:00:00'), (2, '2026-07-01 23:30:00.5', NULL, NULL, NULL);\n"
                            "INSERT INTO child VALUES (10, 1), (11, 2);\n"));
  target.Exec("create table parent (id int primary key, created_at timestamptz, at_ts timestamptz, d date, t time);"
              "create table child (id int primary key, parent_id int references parent);"
              "create function refuse() returns trigger language plpgsql as $$ begin raise 'refused'; end $$;"
              "create trigger no_change before insert or update or delete on parent for each row "
              "execute function refuse();");
  // The target as each run finds it: a row an hour off, a row the source lacks, the trigger on.
  const std::string reset = "alter table parent disable trigger no_change; delete from child; delete from parent;"
                            "insert into parent values (1, '2026-01-01 10:00:00+01', null, '2026-01-01', null), "
                            "(3, '2020-01-01 00:00:00+00', null, null, null);"
                            "alter table parent enable trigger no_change;";
  const std::string name = "MariaDBToPg";
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptDataCompare, p, FManager->Preferences());
  auto* project = static_cast<TDataCompareProject*>(p.get());
  project->SetProjectName(name);
  project->SetFilePath(FProjects);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TPGConnection");
  const std::tuple<TBaseConnection*, const test::TTestServer*, std::string> sides[] = {
      {project->SourceConnection(), my, source.Name}, {project->TargetConnection(), pg, target.Name()}};
  for (const auto& [side, server, database] : sides) {
    side->SetServerName(server->Host);
    dynamic_cast<TLinkSettings&>(*side).Port = server->Port;
    side->SetUserName(server->User);
    side->SetDatabase(database);
    side->SetSavePassword(false);
  }
  project->CreateOptions();
  project->SetUpdateMode(1);
  project->OnCompletion()->Active = true;
  project->OnCompletion()->ActiveLog = true;
  project->OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = ScriptPath(name);
  ASSERT_TRUE(project->SaveProject(false)) << project->ProcessError();
  const std::string file = project->FullFileName();
  for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
    SCOPED_TRACE(zone);
    target.Exec(reset);
    TDataRun run;
    run.Status = RunOrvmain({file}, my->Password, pg->Password, run.StdErr);
    run.Log = ProjectLog(name);
    ASSERT_TRUE(fs::exists(ScriptPath(name))) << run;
    run.Script = test::ReadText(ScriptPath(name));
    run.Applied = Shell("env PGTZ=" + std::string(zone) + " " + PsqlPrefix(*pg, target.Name()) + " -f " +
                            test::ShellQuoted(ScriptPath(name)),
                        run.ClientOutput);
    EXPECT_EQ(kDifferences, run.Status) << run;
    EXPECT_EQ(0, run.Applied) << run;
    EXPECT_EQ(1u, Occurrences(run.Script, "BEGIN;")) << run;
    EXPECT_EQ(1u, Occurrences(run.Script, "COMMIT;")) << run;
    EXPECT_EQ("1|2026-01-01 10:00:00+00|2026-01-01 10:00:00+00|2026-01-01|10:00:00\n"
              "2|2026-07-01 23:30:00.5+00|||\n",
              PgRows(target, "set time zone 'UTC'; select * from parent order by id"))
        << run;
    EXPECT_EQ("10|1\n11|2\n", PgRows(target, "select * from child order by id")) << run;
    EXPECT_EQ("1\n", PgRows(target, "select count(*) from pg_trigger where tgname = 'no_change' and tgenabled = 'O'"));
    std::string again_err;
    EXPECT_EQ(0, RunOrvmain({file}, my->Password, pg->Password, again_err)) << again_err << ProjectLog(name);
  }
}

} // namespace
} // namespace orv
