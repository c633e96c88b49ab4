// Small PostgreSQL pairs run as a user runs them: `orvmain /Q:2` saves the script, psql applies
// it, orvmain runs again and finds nothing. Each case is a fault a script once had on schemas
// edited the way migrations edit them, or a fault the generated round trips found.

#include "pg_orvmain_pair.h"

#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

class PostgreSQLOrvmainRoundTripTest : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = test::PostgresTestServer();
    if (!FServer)
      GTEST_SKIP() << "no PostgreSQL test server: run through scripts/test";
    FTag = "orv_om_" + std::to_string(::getpid());
    FFolder = fs::temp_directory_path() / FTag;
    FOwner = FTag + "_owner";
    FReader = FTag + "_reader";
    for (const std::string& role : {FOwner, FReader}) {
      Sql("drop role if exists \"" + role + "\"");
      Sql("create role \"" + role + "\"");
    }
  }

  void TearDown() override {
    if (!FServer)
      return;
    for (auto& runner : FRunners)
      runner->DropDatabases();
    FRunners.clear();
    for (const std::string& role : {FOwner, FReader})
      Sql("drop role if exists \"" + role + "\"");
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }

  std::string Sql(const std::string& SQL, const std::string& Database = {}) {
    std::string output;
    EXPECT_EQ(test::PgPairSql(*FServer, Database.empty() ? FServer->Database : Database, SQL, output), 0)
        << SQL << "\n" << output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
      output.pop_back();
    return output;
  }

  /// A pair runner under the factory options, or with permissions compared.
  test::TPgPairRunner& Runner(bool ComparePermissions, bool KeepColumnOrder = false) {
    const std::string name = FTag + "_" + std::to_string(FRunners.size());
    FRunners.push_back(std::make_unique<test::TPgPairRunner>(
        *FServer, FFolder / name, name, [=](TOptions& Options) {
          if (ComparePermissions) {
            Options.GetCompareOptions()->IgnorePermissions = false;
            Options.IgnorePermissions = false;
          }
          if (KeepColumnOrder)
            Options.GetTableOptions()->PreserveColumnOrder = true;
        }));
    return *FRunners.back();
  }

  /// Replaces each {O} and {R} by the test's owner and reader roles, quoted, and each {o} and {r}
  /// by their names as they stand (in a query's answer).
  std::string Roles(std::string Text) const {
    for (const auto& [mark, role] : {std::pair{std::string("{O}"), "\"" + FOwner + "\""},
                                     std::pair{std::string("{R}"), "\"" + FReader + "\""},
                                     std::pair{std::string("{o}"), FOwner}, std::pair{std::string("{r}"), FReader}})
      for (size_t at = Text.find(mark); at != std::string::npos; at = Text.find(mark, at + role.size()))
        Text.replace(at, mark.size(), role);
    return Text;
  }

  /// Where Refusal names a reason, that the preview refused with it and saved no script (the case
  /// has nothing more to check: false); else that the pair converged (true).
  bool ConvergedUnlessRefused(const test::TPgPairRunner& Runner, const test::TPgPairOutcome& Outcome,
                              const char* Refusal) {
    if (*Refusal) {
      EXPECT_TRUE(Outcome.Refused) << Outcome.Failure << "\n" << Outcome.Script;
      EXPECT_NE(Outcome.Refusal.find(Refusal), std::string::npos) << Outcome.Refusal;
      EXPECT_FALSE(fs::exists(Runner.ScriptFile()));
      return false;
    }
    EXPECT_TRUE(Outcome.Converged) << Outcome.Failure << Outcome.Refusal << "\n" << Outcome.Script;
    return true;
  }

  /// One side saved as a snapshot by an On Completion step, then the pair compared with that
  /// snapshot in the side's place: the script saved and applied to the target with psql, and
  /// the two live databases compared again. Empty when each step did as it should, else what
  /// went wrong.
  std::string DeployThroughSnapshot(test::TPgPairRunner& Runner, const std::string& Name, bool TargetSide) {
    const fs::path folder = FFolder / Name;
    fs::create_directories(folder);
    const fs::path snapshot = folder / "side.xml", script = folder / "script.sql", home = folder / "orv";
    const auto live = [&](const char* Element, const std::string& Database) {
      return std::string("<") + Element + " Class=\"PGConnection\"><ServerName>" + FServer->Host +
             "</ServerName><UserName>" + FServer->User + "</UserName><SavePassword>0</SavePassword><Database>" +
             Database + "</Database><Port>" + std::to_string(FServer->Port) + "</Port></" + Element + ">";
    };
    const auto saved = [&](const char* Element) {
      return std::string("<") + Element + " Class=\"SnapshotConnection\"><Filename>" + snapshot.string() +
             "</Filename><LoadType>3</LoadType></" + Element + ">";
    };
    const auto project = [&](const std::string& Project, bool SavedSource, bool SavedTarget, int Action,
                             const fs::path& Output) {
      const fs::path file = folder / (Project + ".xlp");
      test::PgPairWriteFile(
          file, "<Project><ProjectName>" + Name + "_" + Project + "</ProjectName><ProjectType>0</ProjectType>"
                "<SourceType>" + (SavedSource ? "TSnapshotConnection" : "TPGConnection") + "</SourceType>" +
                    (SavedSource ? saved("SourceConnection") : live("SourceConnection", Runner.SourceDb())) +
                    "<TargetType>" + (SavedTarget ? "TSnapshotConnection" : "TPGConnection") + "</TargetType>" +
                    (SavedTarget ? saved("TargetConnection") : live("TargetConnection", Runner.TargetDb())) +
                    "<OnCompletion Class=\"OnCompletion\"><OnCompletion><Active>1</Active></OnCompletion>"
                    "<OnCompletionItem Class=\"CompleteItem\"><ActionID>" + std::to_string(Action) +
                    "</ActionID><ItemName>" + Output.string() + "</ItemName></OnCompletionItem></OnCompletion>"
                    "</Project>");
      return file.string();
    };
    const auto errors = [&] { return test::PgPairReadFile(home / "stderr.txt"); };
    // Action 11 saves the source's snapshot, 12 the target's, 1 the synchronisation script.
    const std::string save = project("save", false, false, TargetSide ? 12 : 11, snapshot);
    if (const int status = test::RunPgPairOrvmain(home, *FServer, save); status != 5 || !fs::exists(snapshot))
      return "saving the snapshot: exit status " + std::to_string(status) + "\n" + errors();
    const std::string deploy = project("deploy", !TargetSide, TargetSide, 1, script);
    if (const int status = test::RunPgPairOrvmain(home, *FServer, deploy); status != 5 || !fs::exists(script))
      return "scripting with the snapshot: exit status " + std::to_string(status) + "\n" + errors();
    std::string output;
    if (test::PgPairFile(*FServer, Runner.TargetDb(), script, output) != 0)
      return "psql refused the script:\n" + output + "\n" + test::PgPairReadFile(script);
    fs::remove(script);
    const std::string again = project("again", false, false, 1, script);
    if (const int status = test::RunPgPairOrvmain(home, *FServer, again); status != 0 || fs::exists(script))
      return "the live pair still differs: exit status " + std::to_string(status) + "\n" + errors() +
             (fs::exists(script) ? test::PgPairReadFile(script) : std::string());
    return {};
  }

  std::optional<test::TTestServer> FServer;
  std::string FTag, FOwner, FReader;
  fs::path FFolder;
  std::vector<std::unique_ptr<test::TPgPairRunner>> FRunners;
};

// The script once took the table owner's own privileges away (eight REVOKEs, seven from the
// owner) while it only had a column to add: under the factory options permissions are not
// compared at all, and with them compared the owner's default privileges (a NULL ACL) are the
// owner's, not "no privileges".
TEST_F(PostgreSQLOrvmainRoundTripTest, TheOwnersOwnPrivilegesAreNeverRevoked) {
  const std::string source = Roles("create table t (id integer, v integer); alter table t owner to {O};");
  const std::string target =
      Roles("create table t (id integer); alter table t owner to {O}; grant select on t to {R};");
  for (bool compare_permissions : {false, true}) {
    SCOPED_TRACE(compare_permissions ? "permissions compared" : "factory options");
    test::TPgPairRunner& runner = Runner(compare_permissions);
    ASSERT_EQ(runner.Prepare(source, target), "");
    const test::TPgPairOutcome outcome = runner.Run();
    EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
    EXPECT_EQ(outcome.Script.find("REVOKE ALL"), std::string::npos) << outcome.Script;
    EXPECT_EQ(outcome.Script.find("FROM \"" + FOwner + "\""), std::string::npos) << outcome.Script;
    if (compare_permissions) {
      // The reader's grant is the only difference in privileges.
      EXPECT_NE(outcome.Script.find("REVOKE SELECT ON TABLE \"public\".\"t\" FROM \"" + FReader + "\";"), std::string::npos)
          << outcome.Script;
      EXPECT_EQ(Sql("select has_table_privilege('" + FReader + "', 'public.t', 'select')", runner.TargetDb()), "f");
    } else {
      EXPECT_EQ(outcome.Script.find("GRANT "), std::string::npos) << outcome.Script;
      EXPECT_EQ(outcome.Script.find("REVOKE "), std::string::npos) << outcome.Script;
      EXPECT_EQ(Sql("select has_table_privilege('" + FReader + "', 'public.t', 'select')", runner.TargetDb()), "t");
    }
    for (const char* privilege : {"select", "insert", "update", "delete", "truncate", "references", "trigger"})
      EXPECT_EQ(Sql("select has_table_privilege('" + FOwner + "', 'public.t', '" + privilege + "')", runner.TargetDb()),
                "t")
          << privilege;
    EXPECT_EQ(Sql("select count(*) from public.t", runner.TargetDb()), "0");
  }
}

// An object handed to a role that held grants on it: the new owner's grants merge into its own
// rights, so the script revokes none of them (once it revoked them after the ALTER ... OWNER and
// left the owner without them); the old owner gets the grants the source gives it. An owner
// changed together with grants was once refused for every kind but tables.
TEST_F(PostgreSQLOrvmainRoundTripTest, AnObjectHandedToANewOwnerKeepsThatOwnersRights) {
  struct TCase {
    const char* Kind;
    const char* Make;   // makes the object
    const char* Owner;  // hands it to {}
    const char* Grant;  // grants on it to {}
  };
  const std::vector<TCase> cases = {
      {"table", "create table t (id integer);", "alter table t owner to {}", "grant select, insert on t to {}"},
      {"view", "create view v as select 1 as x;", "alter view v owner to {}", "grant select on v to {}"},
      {"sequence", "create sequence q;", "alter sequence q owner to {}", "grant usage, select on sequence q to {}"},
      {"function", "create function f() returns integer language sql as 'select 1';", "alter function f() owner to {}",
       "grant execute on function f() to {}"},
      {"schema", "create schema s;", "alter schema s owner to {}", "grant usage, create on schema s to {}"},
      {"domain", "create domain d as integer;", "alter domain d owner to {}", "grant usage on type d to {}"},
  };
  auto with = [](std::string Text, const std::string& Role) {
    return Text.replace(Text.find("{}"), 2, Role) + ";";
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    // The source: the owner's, the reader granted; the target: the reader's, the owner granted.
    const std::string source = std::string(c.Make) + with(c.Owner, "{O}") + with(c.Grant, "{R}");
    const std::string target = std::string(c.Make) + with(c.Owner, "{R}") + with(c.Grant, "{O}");
    test::TPgPairRunner& runner = Runner(true);
    ASSERT_EQ(runner.Prepare(Roles(source), Roles(target)), "");
    const test::TPgPairOutcome outcome = runner.Run();
    EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
    EXPECT_EQ(outcome.Script.find("FROM \"" + FOwner + "\""), std::string::npos) << outcome.Script;
    EXPECT_EQ(test::PgPairPrivilegeDifferences(*FServer, runner.SourceDb(), runner.TargetDb()), "") << outcome.Script;
    EXPECT_EQ(Sql(test::PgPairOwnerRightsQuery(), runner.TargetDb()), "") << outcome.Script;
  }
}

// Privileges the source grants reach the target, and a created table gets its owner and
// grants; the privileges compared are those past the owner's own.
TEST_F(PostgreSQLOrvmainRoundTripTest, GrantsAndOwnersFollowTheSourceWhenPermissionsAreCompared) {
  const std::string source = Roles(
      "create table t (id integer); alter table t owner to {O}; grant select, insert on t to {R};"
      "create table u (id integer); alter table u owner to {O}; grant update (id) on u to {R};"
      "create function f(x integer) returns integer language sql as 'select x'; revoke execute on function "
      "f(integer) from public;");
  const std::string target = Roles(
      "create table t (id integer); alter table t owner to {O}; grant delete on t to {R};"
      "create function f(x integer) returns integer language sql as 'select x';");
  test::TPgPairRunner& runner = Runner(true);
  ASSERT_EQ(runner.Prepare(source, target), "");
  const test::TPgPairOutcome outcome = runner.Run();
  EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
  std::string wanted, got;
  test::PgPairSql(*FServer, runner.SourceDb(), test::PgPairPrivilegeQuery(), wanted);
  test::PgPairSql(*FServer, runner.TargetDb(), test::PgPairPrivilegeQuery(), got);
  EXPECT_EQ(got, wanted) << outcome.Script;
  EXPECT_EQ(Sql("select has_function_privilege('" + FReader + "', 'public.f(integer)', 'execute')", runner.TargetDb()),
            "f");
}

// Column positions are the attribute numbers, gaps left by dropped columns and all: y lies past
// every column of the target, so x is dropped and y added, where positions counted among the
// live columns refused the pair ("can only add columns at the end").
TEST_F(PostgreSQLOrvmainRoundTripTest, AColumnPastADroppedOneIsAddedAtTheEnd) {
  struct TCase {
    const char* Label;
    const char* Source;
    const char* Target;
  };
  const std::vector<TCase> cases = {
      {"dropped in the source", "create table t (id integer, x text, y text); alter table t drop column x;",
       "create table t (id integer, x text not null);"},
      {"dropped in both", "create table t (id integer, g integer, x text, y text); alter table t drop column g;",
       "create table t (id integer, g integer, x text); alter table t drop column g;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TPgPairRunner& runner = Runner(false);
    ASSERT_EQ(runner.Prepare(c.Source, c.Target), "");
    const test::TPgPairOutcome outcome = runner.Run();
    EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
  }
}

// Schemas whose names begin or end with a blank are created and dropped under their own names.
TEST_F(PostgreSQLOrvmainRoundTripTest, SchemasNamedWithLeadingOrTrailingBlanksAreCreatedAndDropped) {
  const std::string blanks = "create schema \" lead\"; create schema \"trail \"; create table \" lead\".t (id integer);";
  for (bool drop : {true, false}) {
    SCOPED_TRACE(drop ? "dropped" : "created");
    test::TPgPairRunner& runner = Runner(false);
    ASSERT_EQ(runner.Prepare(drop ? "" : blanks, drop ? blanks : ""), "");
    const test::TPgPairOutcome outcome = runner.Run();
    EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
    EXPECT_EQ(Sql("select count(*) from pg_namespace where nspname in (' lead', 'trail ')", runner.TargetDb()),
              drop ? "0" : "2");
  }
}

// A snapshot of the source deploys as the source itself does: views over views are created in
// the order the catalog's dependencies give, which the snapshot keeps (a snapshot without them
// could not create two views at all).
TEST_F(PostgreSQLOrvmainRoundTripTest, ASnapshotOfTheSourceCreatesItsViewsInDependencyOrder) {
  test::TPgPairRunner& runner = Runner(false);
  ASSERT_EQ(runner.Prepare("create table t (id integer); create view c0 as select id from t;"
                           "create view b1 as select id from c0; create view a2 as select id from b1;",
                           ""),
            "");
  EXPECT_EQ(DeployThroughSnapshot(runner, "snapshot_views", false), "");
  EXPECT_EQ(Sql("select string_agg(viewname, ',' order by viewname) from pg_views where schemaname = 'public'",
                runner.TargetDb()),
            "a2,b1,c0");
}

// A snapshot of the target is scripted against as the live target is: a column retyped under a
// view is rebuilt with the views over it, whose order only the target's dependency rows give.
TEST_F(PostgreSQLOrvmainRoundTripTest, ASnapshotOfTheTargetRebuildsTheViewsOverARetypedColumn) {
  test::TPgPairRunner& runner = Runner(false);
  ASSERT_EQ(runner.Prepare("create table t (id bigint); create view v1 as select id from t;"
                           "create view v2 as select id from v1;",
                           "create table t (id integer); create view v1 as select id from t;"
                           "create view v2 as select id from v1; insert into t values (1);"),
            "");
  EXPECT_EQ(DeployThroughSnapshot(runner, "snapshot_target", true), "");
  EXPECT_EQ(Sql("select format_type(atttypid, atttypmod) || ' ' || (select count(*) from t) from pg_attribute "
                "where attrelid = 't'::regclass and attname = 'id'",
                runner.TargetDb()),
            "bigint 1");
}

// The server names a partition's indexes after its columns, numbering a second name in the order
// the parent indexes were made: a snapshot keeps that order, so the target's partition indexes
// carry the source's names (made in name order, zz's and aa's swapped theirs and the pair could
// not converge).
TEST_F(PostgreSQLOrvmainRoundTripTest, ASnapshotOfTheSourceNamesPartitionIndexesAsTheSourceDoes) {
  test::TPgPairRunner& runner = Runner(false);
  const std::string names = "select string_agg(indexrelid::regclass::text || ' ' || coalesce(pg_get_expr(indpred, "
                            "indrelid), '-'), ', ' order by 1) from pg_index where indrelid = 'p1'::regclass";
  ASSERT_EQ(runner.Prepare("create table p (a integer, b integer) partition by range (a);"
                           "create table p1 partition of p for values from (0) to (10);"
                           "create index zz on p (a); create index aa on p (a) where b > 0;",
                           ""),
            "");
  EXPECT_EQ(DeployThroughSnapshot(runner, "snapshot_partition_indexes", false), "");
  EXPECT_EQ(Sql(names, runner.TargetDb()), Sql(names, runner.SourceDb()));
}

// Faults the generated round trips found, each a pair that must converge when its script runs
// with the plain psql, and what the target must hold afterwards.
TEST_F(PostgreSQLOrvmainRoundTripTest, PairsTheGeneratedRoundTripsFoundConverge) {
  struct TCase {
    const char* Label;
    bool ComparePermissions, KeepColumnOrder;
    const char* Source;
    const char* Target;
    const char* Check; // a query on the target after the script, and the answer it must give
    const char* Answer;
  };
  const std::vector<TCase> cases = {
      // The rebuild's LOCK TABLE needs a transaction: the saved script opens its own.
      {"columns reordered, order kept: the table is rebuilt", false, true,
       "create table t (id integer primary key, b text, a integer);",
       "create table t (id integer primary key, a integer, b text);",
       "select string_agg(attname, ',' order by attnum) from pg_attribute where attrelid = 't'::regclass and "
       "attnum > 0 and not attisdropped",
       "id,b,a"},
      // A retyped column keeps its collation.
      {"a column with a collation retyped", false, false,
       "create table t (id integer, f varchar(30) collate \"C\" default '');",
       "create table t (id integer, f varchar(20) collate \"C\" default '');",
       "select collname from pg_attribute a join pg_collation c on c.oid = a.attcollation where attrelid = "
       "'t'::regclass and attname = 'f'",
       "C"},
      // Owner and grants changed together: both reach the target.
      {"owner and grant changed together", true, false,
       "create table t (id integer); alter table t owner to {O}; grant select on t to {R};",
       "create table t (id integer);",
       "select pg_get_userbyid(relowner) || ' ' || has_table_privilege('{r}', 't', 'select') from pg_class where "
       "oid = 't'::regclass",
       "{o} true"},
      // Grants and a new column on one table: the grant changes are no refusal.
      {"grant and column changed together", true, false,
       "create table t (id integer, v integer); grant insert on t to {R};",
       "create table t (id integer); grant select on t to {R};",
       "select has_table_privilege('{r}', 't', 'insert')::text || has_table_privilege('{r}', 't', 'select')::text",
       "truefalse"},
      // Permissions not compared: a view made again keeps the target's grants, a new one gets none.
      {"a view made again under the factory options", false, false,
       "create table t (id integer, v varchar(30)); create view w as select id, v from t; grant select on w to {R};",
       "create table t (id integer, v varchar(20)); create view w as select id, v from t; grant insert on w to {R};",
       "select has_table_privilege('{r}', 'w', 'select')::text || has_table_privilege('{r}', 'w', 'insert')::text",
       "falsetrue"},
      {"a view created under the factory options", false, false,
       "create table t (id integer); create view n as select id from t; grant select on n to {R};",
       "create table t (id integer);", "select has_table_privilege('{r}', 'n', 'select')::text", "false"},
      // A partitioned table made with two indexes on one column, made against the order of
      // their names: the partitions' index names follow the order the parents are made in.
      {"a partitioned table's indexes made in the source's order", false, false,
       "create table t (id integer, v integer) partition by range (id); create table t_p1 partition of t for "
       "values from (0) to (10); create index zz on t (v); create index aa on t (v);",
       "create table other (id integer);",
       "select string_agg(c.relname || '<' || p.relname, ',' order by c.relname) from pg_inherits i join pg_class c "
       "on c.oid = i.inhrelid join pg_class p on p.oid = i.inhparent where c.relkind = 'i'",
       "t_p1_v_idx<zz,t_p1_v_idx1<aa"},
      // A partitioned table's grants are compared as a plain table's are: granted, and taken away.
      {"a grant on a partitioned table", true, false,
       "create table t (id integer) partition by range (id); create table t_p0 partition of t for values from "
       "(0) to (10); grant select on t to {R};",
       "create table t (id integer) partition by range (id); create table t_p0 partition of t for values from "
       "(0) to (10); grant insert on t to {R};",
       "select has_table_privilege('{r}', 't', 'select')::text || has_table_privilege('{r}', 't', 'insert')::text",
       "truefalse"},
      // A new view that reads a materialized view made again in the same script comes after it.
      {"a new view over a rebuilt materialized view", false, false,
       "create table t (id integer, a integer); create materialized view m as select id, a from t; create index "
       "m_i on m (id); create view reader as select a from m;",
       "create table t (id integer, a integer); create materialized view m as select id from t; create index m_i "
       "on m (id);",
       "select string_agg(attname, ',' order by attnum) from pg_attribute where attrelid = 'reader'::regclass and "
       "attnum > 0",
       "a"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TPgPairRunner& runner = Runner(c.ComparePermissions, c.KeepColumnOrder);
    ASSERT_EQ(runner.Prepare(Roles(c.Source), Roles(c.Target)), "");
    const test::TPgPairOutcome outcome = runner.Run();
    EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
    EXPECT_EQ(Sql(Roles(c.Check), runner.TargetDb()), Roles(c.Answer)) << outcome.Script;
    if (!c.ComparePermissions) {
      EXPECT_EQ(outcome.Script.find("REVOKE "), std::string::npos) << outcome.Script;
    }
  }
}

// A rebuild copies its rows with INSERT ... SELECT, which converts a column only by the
// server's implicit and assignment casts. Without one (text to bigint) the script once began
// and the server refused the copy; now the preview refuses with the reason and writes nothing.
// With one the copy converts the rows.
TEST_F(PostgreSQLOrvmainRoundTripTest, ARebuildCopiesARetypedColumnOnlyByACastTheServerApplies) {
  struct TCase {
    const char* Label;
    const char* Source;
    const char* Target;
    bool KeepColumnOrder;
    /// The refusal's words; empty when the pair converges with the rows kept.
    const char* Refusal;
  };
  const TCase cases[] = {
      {"text to bigint", "create table t_a (id bigint primary key, c1 bigint);",
       "create table t_a (id bigint primary key, c1 text); insert into t_a values (1, '42'), (2, null);", false,
       "PostgreSQL table rebuild cannot copy public.t_a.c1 from text to bigint: no implicit or assignment cast"},
      {"text to bigint, order kept", "create table t_a (id bigint primary key, m integer, c1 bigint);",
       "create table t_a (id bigint primary key, c1 text); insert into t_a values (1, '42'), (2, null);", true,
       "PostgreSQL table rebuild cannot copy public.t_a.c1 from text to bigint: no implicit or assignment cast"},
      {"integer to bigint, order kept", "create table t_a (id bigint primary key, m integer, c1 bigint);",
       "create table t_a (id bigint primary key, c1 integer); insert into t_a values (1, 42), (2, null);", true, ""},
      {"bigint to text, order kept", "create table t_a (id bigint primary key, m integer, c1 text);",
       "create table t_a (id bigint primary key, c1 bigint); insert into t_a values (1, 42), (2, null);", true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TPgPairRunner& runner = Runner(/*ComparePermissions=*/false, c.KeepColumnOrder);
    ASSERT_EQ(runner.Prepare(c.Source, c.Target), "");
    const test::TPgPairOutcome outcome = runner.Run();
    if (!ConvergedUnlessRefused(runner, outcome, c.Refusal))
      continue;
    EXPECT_NE(outcome.Script.find("__sqllarch_rebuild_"), std::string::npos) << "no rebuild:\n" << outcome.Script;
    EXPECT_EQ(Sql("select string_agg(id || ':' || coalesce(c1::text, 'null'), ',' order by id) from t_a",
                  runner.TargetDb()),
              "1:42,2:null");
  }
}

// The server refuses to change a composite attribute's type while a column stores the type
// ("cannot alter type ... because column ... uses it"): the script once began and stopped there;
// now the preview refuses with the reason and writes nothing. Attributes dropped and appended
// are what the server allows on a stored type, and converge.
TEST_F(PostgreSQLOrvmainRoundTripTest, ACompositeTypeAColumnStoresIsRetypedOnlyWhereTheServerCan) {
  struct TCase {
    const char* Label;
    const char* Source;
    const char* Target;
    /// The refusal's words; empty when the pair converges.
    const char* Refusal;
  };
  const TCase cases[] = {
      {"retyped, stored by a column", "create type pair as (x bigint); create table t (id integer, p pair);",
       "create type pair as (x integer); create table t (id integer, p pair);",
       "Clean PostgreSQL preview cannot change the type of attribute x of public.pair while column public.t.p "
       "stores the type"},
      {"retyped, stored in arrays", "create type pair as (x bigint); create table t (id integer, ps pair[]);",
       "create type pair as (x integer); create table t (id integer, ps pair[]);",
       "Clean PostgreSQL preview cannot change the type of attribute x of public.pair while column public.t.ps "
       "stores the type"},
      // The view's text differs with the attribute's type, so the script drops it before the change.
      {"retyped, stored by a materialized view the script makes again",
       "create type pair as (x bigint); create table t (id integer); create materialized view mv as select id, "
       "row(id)::pair as p from t;",
       "create type pair as (x integer); create table t (id integer); create materialized view mv as select id, "
       "row(id)::pair as p from t;",
       ""},
      {"retyped, not stored", "create type pair as (x bigint); create table t (id integer);",
       "create type pair as (x integer); create table t (id integer);", ""},
      {"dropped and appended, stored", "create type pair as (y text); create table t (id integer, p pair);",
       "create type pair as (x integer); create table t (id integer, p pair);", ""},
      {"renamed, stored", "create type pair as (k integer, y text); create table t (id integer, p pair);",
       "create type pair as (k integer, x text); create table t (id integer, p pair); insert into t values "
       "(1, row(7, 'a'));",
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TPgPairRunner& runner = Runner(/*ComparePermissions=*/false);
    ASSERT_EQ(runner.Prepare(c.Source, c.Target), "");
    const test::TPgPairOutcome outcome = runner.Run();
    if (!ConvergedUnlessRefused(runner, outcome, c.Refusal))
      continue;
  }
}

// A function or procedure that CREATE OR REPLACE cannot change (another signature, or a
// parameter default taken away, which the server refuses: "cannot remove parameter defaults")
// is dropped and created again. The drop took its owner and grants: both come back, the owner
// always, the grants as the source has them when permissions are compared, else the target's,
// written for the routine as it is made. The script once left such a routine to the script's
// role (the second run found the owner changed), lost its EXECUTE grants and let PUBLIC run
// it. (With permissions compared, grants that differ as well refuse the replacement; here
// they agree.)
TEST_F(PostgreSQLOrvmainRoundTripTest, ARoutineDroppedAndMadeAgainKeepsItsOwnerAndGrants) {
  struct TCase {
    const char* Label;
    bool ComparePermissions;
    const char* Source;
    const char* Target;
    const char* Check; // on the target afterwards
    const char* Answer;
  };
  const TCase cases[] = {
      {"a parameter default removed", false,
       "create function f(a integer) returns integer language sql as 'select a'; alter function f(integer) owner "
       "to {O}; revoke execute on function f(integer) from public;",
       "create function f(a integer default 1) returns integer language sql as 'select a'; alter function "
       "f(integer) owner to {O}; revoke execute on function f(integer) from public; grant execute on function "
       "f(integer) to {R};",
       "select pg_get_userbyid(proowner) || ' ' || has_function_privilege('{r}', oid, 'execute') || ' ' || "
       "pronargdefaults from pg_proc where proname = 'f'",
       "{o} true 0"},
      {"a parameter default removed, permissions compared", true,
       "create function f(a integer) returns integer language sql as 'select a'; alter function f(integer) owner "
       "to {O}; revoke execute on function f(integer) from public; grant execute on function f(integer) to {R};",
       "create function f(a integer default 1) returns integer language sql as 'select a'; alter function "
       "f(integer) owner to {O}; revoke execute on function f(integer) from public; grant execute on function "
       "f(integer) to {R};",
       "select pg_get_userbyid(proowner) || ' ' || has_function_privilege('{r}', oid, 'execute') || ' ' || "
       "pronargdefaults from pg_proc where proname = 'f'",
       "{o} true 0"},
      {"a parameter renamed", false,
       "create function f(b integer) returns integer language sql as 'select b'; alter function f(integer) owner "
       "to {O};",
       "create function f(a integer) returns integer language sql as 'select a'; alter function f(integer) owner "
       "to {O};",
       "select pg_get_userbyid(proowner) || ' ' || proargnames::text from pg_proc where proname = 'f'", "{o} {b}"},
      // Under another signature the target's rights are written for the new one: PUBLIC, which
      // the target kept out, is not let in.
      {"another signature", false,
       "create function f(b bigint) returns integer language sql as 'select 1'; alter function f(bigint) owner to "
       "{O};",
       "create function f(a integer) returns integer language sql as 'select 1'; alter function f(integer) owner "
       "to {O}; revoke execute on function f(integer) from public; grant execute on function f(integer) to {R};",
       "select pg_get_userbyid(proowner) || ' ' || has_function_privilege('{r}', oid, 'execute') || ' ' || "
       "pg_get_function_identity_arguments(oid) || ' ' || (select count(*) from pg_catalog.aclexplode(proacl) a "
       "where a.grantee = 0) from pg_proc where proname = 'f'",
       "{o} true b bigint 0"},
      {"a procedure's parameter renamed", false,
       "create procedure p(b integer) language sql as 'select b'; alter procedure p(integer) owner to {O};",
       "create procedure p(a integer) language sql as 'select a'; alter procedure p(integer) owner to {O};",
       "select pg_get_userbyid(proowner) from pg_proc where proname = 'p'", "{o}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TPgPairRunner& runner = Runner(c.ComparePermissions);
    ASSERT_EQ(runner.Prepare(Roles(c.Source), Roles(c.Target)), "");
    const test::TPgPairOutcome outcome = runner.Run();
    EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
    EXPECT_EQ(Sql(Roles(c.Check), runner.TargetDb()), Roles(c.Answer)) << outcome.Script;
  }
}

// A view replaced in place reads the table's old columns until CREATE OR REPLACE runs, and the
// script drops columns before that: the server refused the DROP COLUMN ("other objects depend
// on it"). Such a view is made again around the drop, with its owner; a view reading it would
// have to go too, and the preview says so instead of writing a script that stops.
TEST_F(PostgreSQLOrvmainRoundTripTest, AViewThatReadADroppedColumnIsMadeAgainAroundTheDrop) {
  test::TPgPairRunner& runner = Runner(/*ComparePermissions=*/false);
  ASSERT_EQ(runner.Prepare(Roles("create table t (id integer); create view v as select id from t; alter view v owner "
                                 "to {O};"),
                           Roles("create table t (id integer, c integer); insert into t values (1, 1); create view v "
                                 "as select id from t where c > 0; alter view v owner to {O};")),
            "");
  const test::TPgPairOutcome outcome = runner.Run();
  EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
  EXPECT_EQ(Sql("select pg_get_userbyid(relowner) from pg_class where relname = 'v'", runner.TargetDb()), FOwner);
  EXPECT_EQ(Sql("select count(*) from t", runner.TargetDb()), "1");

  test::TPgPairRunner& read = Runner(/*ComparePermissions=*/false);
  ASSERT_EQ(read.Prepare("create table t (id integer); create view v as select id from t; create view r as select id "
                         "from v;",
                         "create table t (id integer, c integer); create view v as select id from t where c > 0; "
                         "create view r as select id from v;"),
            "");
  const test::TPgPairOutcome refused = read.Run();
  EXPECT_FALSE(refused.Converged);
  EXPECT_NE(refused.Failure.find("Select dependent view public.r before dropping public.v"), std::string::npos)
      << refused.Failure;
  EXPECT_FALSE(fs::exists(read.ScriptFile()));
}

// CREATE FUNCTION, PROCEDURE and TYPE let PUBLIC execute or use the new object. A source that
// keeps PUBLIC out once got a target open to everyone (and, with permissions compared, a second
// run that still differed); now the script takes PUBLIC's right again where the source's grants
// hold none, and leaves it where they do.
TEST_F(PostgreSQLOrvmainRoundTripTest, NewRoutinesAndTypesAreOpenToPublicOnlyWhereTheSourceIs) {
  test::TPgPairRunner& runner = Runner(/*ComparePermissions=*/true);
  ASSERT_EQ(runner.Prepare(Roles("create function f() returns integer language sql as 'select 1'; revoke execute on "
                                 "function f() from public; grant execute on function f() to {R}; create procedure "
                                 "p() language sql as 'select 1'; create type mood as enum ('a'); revoke usage on "
                                 "type mood from public; create domain d as integer;"),
                           "create table other (id integer);"),
            "");
  const test::TPgPairOutcome outcome = runner.Run();
  EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
  const auto public_holds = [&](const std::string& ACatalog, const std::string& AAcl, const std::string& AName) {
    return Sql("select count(*) from " + ACatalog + " o, pg_catalog.aclexplode(coalesce(o." + AAcl +
                   ", pg_catalog.acldefault('" + (ACatalog == "pg_proc" ? "f" : "T") + "', o." +
                   (ACatalog == "pg_proc" ? "proowner" : "typowner") + "))) a where a.grantee = 0 and o." +
                   (ACatalog == "pg_proc" ? "proname" : "typname") + " = '" + AName + "'",
               runner.TargetDb());
  };
  EXPECT_EQ(public_holds("pg_proc", "proacl", "f"), "0");
  EXPECT_EQ(public_holds("pg_proc", "proacl", "p"), "1");
  EXPECT_EQ(public_holds("pg_type", "typacl", "mood"), "0");
  EXPECT_EQ(public_holds("pg_type", "typacl", "d"), "1");
  EXPECT_EQ(Sql("select has_function_privilege('" + FReader + "', 'f()', 'execute')", runner.TargetDb()), "t");
}

// A table that must be rebuilt (a column inserted while the column order is kept) is scripted
// alone: orvmain selects every difference, so a new table beside it refuses the whole script,
// naming both, and nothing is written. The rebuild alone converges with its rows.
TEST_F(PostgreSQLOrvmainRoundTripTest, ARebuildIsScriptedOnlyWithoutUnrelatedChanges) {
  const char* target = "create table t_a (id bigint primary key, c1 bigint); insert into t_a values (1, 5);";
  test::TPgPairRunner& mixed = Runner(/*ComparePermissions=*/false, /*KeepColumnOrder=*/true);
  ASSERT_EQ(mixed.Prepare("create table t_a (id bigint primary key, m integer, c1 bigint); create table u (id "
                          "integer);",
                          target),
            "");
  const test::TPgPairOutcome refused = mixed.Run();
  EXPECT_TRUE(refused.Refused) << refused.Failure << "\n" << refused.Script;
  EXPECT_NE(refused.Refusal.find("PostgreSQL rebuild cannot be combined with unrelated selection public.u; table "
                                 "public.t_a must be rebuilt in a script of its own"),
            std::string::npos)
      << refused.Refusal;
  EXPECT_FALSE(fs::exists(mixed.ScriptFile()));

  test::TPgPairRunner& alone = Runner(/*ComparePermissions=*/false, /*KeepColumnOrder=*/true);
  ASSERT_EQ(alone.Prepare("create table t_a (id bigint primary key, m integer, c1 bigint);", target), "");
  const test::TPgPairOutcome outcome = alone.Run();
  EXPECT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
  EXPECT_EQ(Sql("select id || ':' || coalesce(m::text, 'null') || ':' || c1 from t_a", alone.TargetDb()), "1:null:5");
}

// Against an empty source every target object goes, through the whole-schema drop plan: event
// triggers and rules first, views readers first, policies, triggers and foreign keys before
// the tables, partitions before their parent, the free sequence after the tables, procedures,
// aggregates, then functions, then types, the schema last; nothing with CASCADE, so an order
// the server would not accept stops the script instead of taking more than the plan names.
// The source is blank (not even the public schema); with a schema left in it the objects go one
// by one through the preview's own drops instead.
TEST_F(PostgreSQLOrvmainRoundTripTest, AnEmptySourceWipesEveryKindOfTargetObjectInADropOrderTheServerAccepts) {
  test::TPgPairRunner& runner = Runner(/*ComparePermissions=*/false);
  ASSERT_EQ(runner.Prepare("drop schema public;", R"(
drop schema public;
create schema w;
create type w.mood as enum ('a');
create domain w.posint as integer check (value > 0);
create sequence w.free_seq;
create table w.parent (id integer primary key, m w.mood, n integer default nextval('w.free_seq'));
create table w.child (id integer references w.parent (id), v w.posint);
create table w.events (id integer) partition by list (id);
create table w.events_a partition of w.events for values in (1);
create table w.events_b partition of w.events for values in (2);
create table w.ident (id integer generated always as identity, s serial);
create view w.base as select id from w.parent;
create view w.a_reader as select id from w.base;
create materialized view w.mv as select id from w.parent;
create rule r as on insert to w.base do instead nothing;
create function w.f(integer) returns integer language sql as 'select $1';
create aggregate w.total(integer) (sfunc = int4pl, stype = integer);
create procedure w.p() language sql as 'select 1';
create function w.tf() returns trigger language plpgsql as 'begin return new; end';
create trigger trg before insert on w.parent for each row execute function w.tf();
create policy pol on w.parent using (true);
create function w.evf() returns event_trigger language plpgsql as 'begin end';
create event trigger orv_wipe_evt on ddl_command_start execute function w.evf();
)"),
            "");
  const test::TPgPairOutcome outcome = runner.Run();
  ASSERT_TRUE(outcome.Converged) << outcome.Failure << outcome.Refusal << "\n" << outcome.Script;
  EXPECT_EQ(outcome.Script.find("CASCADE"), std::string::npos) << outcome.Script;
  const std::vector<std::string> order = {
      "DROP EVENT TRIGGER", "DROP RULE", "DROP VIEW \"w\".\"a_reader\"", "DROP VIEW \"w\".\"base\"",
      "DROP POLICY", "DROP TRIGGER", "DROP CONSTRAINT", "DROP TABLE \"w\".\"events_b\"",
      "DROP TABLE \"w\".\"events\"", "DROP SEQUENCE \"w\".\"free_seq\"", "DROP PROCEDURE",
      "DROP AGGREGATE", "DROP FUNCTION", "DROP TYPE", "DROP SCHEMA \"w\""};
  size_t at = 0;
  for (const std::string& statement : order) {
    const size_t found = outcome.Script.find(statement, at);
    ASSERT_NE(found, std::string::npos) << statement << " after offset " << at << ":\n" << outcome.Script;
    at = found;
  }
  EXPECT_EQ(Sql("select count(*) from pg_namespace where nspname = 'w'", runner.TargetDb()), "0");
  EXPECT_EQ(Sql("select count(*) from pg_event_trigger", runner.TargetDb()), "0");
}

} // namespace
} // namespace orv
