// Round trips of table pairs on both test servers: compare, save the data script, apply it with
// the plain client (psql with ON_ERROR_STOP, the mariadb client), compare again: nothing is
// left. One pair per fault that once broke a comparison or its script.

#include "dc_live_support.h"

#include "datacompare/mysql_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"

#include "db/connection_factory.h"
#include "project/data_option_families.h"

#include "support/shell_text.h"
#include "support/unattended_run.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace orv {
namespace {

using C = test::TTableCounts;

using TClientRun = test::TShellRun;

/// Runs a shell command with its output (both streams) caught.
TClientRun RunCommand(const std::string& Command) { return test::RunShell(Command); }

// Binary mode keeps the bytes as written, so the byte-order mark check and the searches see what
// the client will read. A file that cannot be opened gives an empty string.
std::string FileText(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// What a round trip leaves for checks of its own.
struct TTrip {
  // Counts of the comparison made before the script ran, keyed by source table name.
  std::map<std::string, C> First;
  std::string Script;
  std::string ScriptAlerts;
  std::string CompareAlerts;
};

/// One table pair: the statements of both sides, the counts of the first comparison, and
/// whether the script makes the target equal (a refused table does not).
struct TPairCase {
  std::string Source;
  std::string Target;
  // Compared as a whole map with the first counts, so a table missing here, or one too many, fails
  // the test just as a wrong count does.
  std::map<std::string, C> Expected;
  // When false, the second comparison is skipped altogether; the script must still run without an
  // error.
  bool Converges = true;
  // Called by MapProject once the options exist but before schemas are loaded and tables mapped,
  // so that a changed option can affect both. It may be left empty.
  std::function<void(TDataCompareProject&)> Adjust;
};

// Checks for the UTF-8 mark and the little-endian UTF-16 mark, which would otherwise reach the
// client as part of the first statement.
void ExpectNoBom(const std::string& Text) {
  EXPECT_FALSE(Text.starts_with("\xEF\xBB\xBF") || Text.starts_with("\xFF\xFE"))
      << "the plain clients read UTF-8 without a byte-order mark";
}

// An empty map would pass the loop without checking anything, hence the assertion first. Completed
// is checked as well, because a table whose comparison broke off could show no differences merely
// for want of rows.
void ExpectConverged(const std::map<std::string, C>& After, const std::string& Alerts) {
  ASSERT_FALSE(After.empty());
  for (const auto& [table, count] : After) {
    SCOPED_TRACE(table);
    EXPECT_EQ(0, count.InSource + count.InTarget + count.Different) << count << Alerts;
    EXPECT_TRUE(count.Completed);
  }
}

// ---- PostgreSQL ----

class PgRoundTripTest : public ::testing::Test {
protected:
  // The loader and the option classes are registered before a test creates a project, since
  // MapProject names its connection types as strings and then asks the project to create its
  // options.
  void SetUp() override {
    RegisterPostgreSQLLoader();
    RegisterOptionClasses();
    InstallDatacompareServices();
  }

  // The order is fixed: connection types, then options, then the case's adjustment, then the
  // schemas, and the mapping last, because the mapper works on what the project holds by then.
  // RoundTrip calls this again with a fresh project for the second comparison.
  void MapProject(TDataCompareProject& Project, const test::TTestServer& Server, const std::string& Source,
                  const std::string& Target, const TPairCase& Case) {
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TPGConnection");
    Project.CreateOptions();
    if (Case.Adjust)
      Case.Adjust(Project);
    Project.SetSourceDataSchema(test::LoadPgSchema(Server, Source));
    Project.SetTargetDataSchema(test::LoadPgSchema(Server, Target));
    ASSERT_TRUE(Project.SourceDataSchema() && Project.TargetDataSchema());
    TDC_DataMapper mapper(&Project);
    ASSERT_TRUE(mapper.Map(false));
  }

  // Builds new readers, with connections of their own, at every call, since RunCompare takes
  // ownership of them. The connections are already made, so the parameter structs stay at their
  // defaults.
  std::map<std::string, C> Compare(TDataCompareProject& Project, const test::TPgTestDatabase& Source,
                                   const test::TPgTestDatabase& Target, std::string* Alerts) {
    return test::RunCompare(Project, std::make_unique<TPGDataReader>(Source.Connect(Source.Name()), db::TDbConnectParams{}),
                            std::make_unique<TPGDataReader>(Target.Connect(Target.Name()), db::TDbConnectParams{}),
                            Folder.Path(), Alerts);
  }

  // -X keeps a user's psqlrc from changing the session, and ON_ERROR_STOP makes psql stop at the
  // first failed statement with a non-zero status; otherwise it would go on and could still return
  // 0. The password travels in the environment, so it does not appear in the command line.
  TClientRun Psql(const test::TTestServer& Server, const std::string& Database, const std::string& File) {
    ::setenv("PGPASSWORD", Server.Password.c_str(), 1);
    return RunCommand(fmt::format("psql -X -q -v ON_ERROR_STOP=1 -h {} -p {} -U {} -d {} -f {}", test::ShellQuoted(Server.Host),
                                  Server.Port, test::ShellQuoted(Server.User), test::ShellQuoted(Database), test::ShellQuoted(File)));
  }

  // Creates both databases, compares them, writes the script, applies it to the target with psql
  // and compares again. Most checks are EXPECTs, so a wrong count does not stop the trip and the
  // later steps can still show what the script did.
  TTrip RoundTrip(const test::TTestServer& Server, const TPairCase& Case) {
    TTrip trip;
    test::TPgTestDatabase source(Server, "orv_rt_src");
    test::TPgTestDatabase target(Server, "orv_rt_tgt");
    source.Exec(Case.Source);
    target.Exec(Case.Target);
    TDataCompareProject project;
    MapProject(project, Server, source.Name(), target.Name(), Case);
    trip.First = Compare(project, source, target, &trip.CompareAlerts);
    EXPECT_EQ(Case.Expected, trip.First) << trip.CompareAlerts;

    TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
    const std::string file = test::WriteDataScript(engine, project, Folder / "sync.sql", &trip.ScriptAlerts);
    EXPECT_FALSE(file.empty()) << trip.ScriptAlerts;
    // Without a file there is nothing to apply; the caller gets the counts and alerts gathered so
    // far, with Script empty.
    if (file.empty())
      return trip;
    trip.Script = FileText(file);
    ExpectNoBom(trip.Script);
    const TClientRun run = Psql(Server, target.Name(), file);
    EXPECT_EQ(0, run.Status) << run.Output << "\n" << trip.Script;
    if (Case.Converges) {
      // A fresh project loads both schemas again and holds no results of the first run, so the
      // second verdict rests on what is in the databases now.
      TDataCompareProject again;
      MapProject(again, Server, source.Name(), target.Name(), Case);
      std::string alerts;
      ExpectConverged(Compare(again, source, target, &alerts), alerts + "\n" + trip.Script);
    }
    // Runs after the second comparison on purpose: the hooks insert rows into the target, which
    // would otherwise be counted as differences.
    if (AfterApply)
      AfterApply(target);
    // HasFailure covers the whole test so far, so any earlier failed check also brings the full
    // script and the alerts into the log.
    if (HasFailure())
      ADD_FAILURE() << "the script:\n" << trip.Script << "\ncompare alerts:\n" << trip.CompareAlerts;
    return trip;
  }

  // Optional extra checks on the target. GoogleTest builds a new fixture for each test, so a hook
  // set in one test is not seen by the next.
  std::function<void(const test::TPgTestDatabase&)> AfterApply;
  test::TTempFolder Folder;
};

// Returns the first column of the first row, with NULL mapped to -1, so it suits queries whose
// real answer is never -1. The SQL may also be an INSERT with RETURNING, which changes the
// database as it reads.
int64_t PgValue(const test::TPgTestDatabase& Database, const std::string& Sql) {
  auto connection = Database.Connect(Database.Name());
  auto query = connection->CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  return query->IsNull(0) ? -1 : query->AsInt64(0);
}

// Row 4 is the same on both sides and gives the single identical row. Rows 1 and 2 differ plainly
// in r, while row 3 differs by one unit in the last place of d, which a comparison through rounded
// text would miss. Row 5 differs in r (1.1754944e-38 against 1.1754942e-38), so it counts as
// different whatever is made of -0.0 against 0.
TEST_F(PgRoundTripTest, FloatsAreComparedByTheirExactStoredValue) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string table = "create table f (id integer primary key, r real, d double precision);";
  TPairCase pair;
  pair.Source = table + "insert into f values (1, 1, 1), (2, -0.25, 0.1), (3, 0.1, 1.0000000000000002), "
                        "(4, 3.4028235e38, 5e-324), (5, 1.1754944e-38, -0.0);";
  // Real 1 to 2, -0.25 to 0.75, doubles one unit in the last place apart, and the same values.
  pair.Target = table + "insert into f values (1, 2, 1), (2, 0.75, 0.1), (3, 0.1, 1), "
                        "(4, 3.4028235e38, 5e-324), (5, 1.1754942e-38, 0);";
  pair.Expected = {{"f", C{1, 0, 0, 4, true}}};
  RoundTrip(server, pair);
}

TEST_F(PgRoundTripTest, IdentityAlwaysColumnsAreInsertedWithOverridingAndTheSequenceMoves) {
  ORV_REQUIRE_POSTGRES(server);
  // The len column is computed by the server from v, so a script that tried to insert it would be
  // rejected by PostgreSQL.
  const std::string tables =
      "create table ident (id integer generated always as identity primary key, v text not null, "
      "len integer generated always as (length(v)) stored);"
      "create table by_default (id bigint generated by default as identity primary key, v text);"
      // An identity outside the key: a changed value is written as a delete and an insert.
      "create table moved (code text primary key, id integer generated always as identity, v text);";
  TPairCase pair;
  pair.Source = tables + "insert into ident (v) select 'v' || g from generate_series(1, 5) g;"
                         "insert into by_default (v) select 'w' || g from generate_series(1, 4) g;"
                         "insert into moved (code, v) values ('a', 'x');"
                         "insert into moved (code, id, v) overriding system value values ('b', 10, 'y');";
  pair.Target = tables + "insert into ident (v) values ('v1'), ('changed');"
                         "insert into by_default (v) values ('w1');"
                         "insert into moved (code, v) values ('a', 'x'), ('b', 'y');";
  // In ident, id 1 matches, id 2 holds 'v2' against 'changed', and ids 3 to 5 are missing in the
  // target: 1, 3, 0, 1. In moved, row 'b' has the same v but id 10 against 2, so the identity
  // value alone makes it different.
  pair.Expected = {{"ident", C{1, 3, 0, 1, true}}, {"by_default", C{1, 3, 0, 0, true}}, {"moved", C{1, 0, 0, 1, true}}};
  // Rows inserted with explicit ids do not advance an identity sequence. Left alone, the target's
  // next id in ident would be 3, which the script has just used, and the insert would break the
  // primary key. The expected values are one above the highest id: 6 after 5, 5 after 4, 11 after
  // 10.
  AfterApply = [](const test::TPgTestDatabase& Target) {
    // The next identity values come after the rows the script brought, inserted or re-inserted
    // for a changed identity value.
    EXPECT_EQ(6, PgValue(Target, "insert into ident (v) values ('next') returning id"));
    EXPECT_EQ(5, PgValue(Target, "insert into by_default (v) values ('next') returning id"));
    EXPECT_EQ(11, PgValue(Target, "insert into moved (code, v) values ('next', 'z') returning id"));
    EXPECT_EQ(4, PgValue(Target, "select len from ident where v = 'next'")) << "the generated column is the server's";
  };
  const TTrip trip = RoundTrip(server, pair);
  // PostgreSQL refuses an explicit value for a GENERATED ALWAYS identity unless the INSERT carries
  // this clause.
  EXPECT_NE(std::string::npos, trip.Script.find("OVERRIDING SYSTEM VALUE")) << trip.Script;
  EXPECT_EQ(std::string::npos, trip.Script.find("\"len\"")) << "a generated column is never written";
}

TEST_F(PgRoundTripTest, ATargetOnlyNotNullColumnWithoutDefaultRefusesItsTable) {
  ORV_REQUIRE_POSTGRES(server);
  TPairCase pair;
  pair.Source = "create table needs (id integer primary key, v text);"
                "create table defaults (id integer primary key, v text);"
                "insert into needs values (1, 'a'), (2, 'b'); insert into defaults values (1, 'a'), (2, 'b');";
  pair.Target = "create table needs (id integer primary key, v text, extra integer not null);"
                "create table defaults (id integer primary key, v text, extra integer not null default 7);"
                "insert into needs values (1, 'a', 1); insert into defaults values (1, 'a', 1);";
  // Both tables count alike, because extra exists only in the target and does not enter the
  // comparison: row 1 is identical, row 2 is missing. They part ways only when the script is made,
  // where an INSERT without extra would fail in needs but take the default 7 in defaults.
  pair.Expected = {{"needs", C{1, 1, 0, 0, true}}, {"defaults", C{1, 1, 0, 0, true}}};
  pair.Converges = false; // the refused table keeps its difference
  const TTrip trip = RoundTrip(server, pair);
  // The refusal has to name both the table and the column, and must not cost the other table its
  // rows: the script still inserts into defaults.
  EXPECT_NE(std::string::npos, trip.ScriptAlerts.find("public.needs is not scripted")) << trip.ScriptAlerts;
  EXPECT_NE(std::string::npos, trip.ScriptAlerts.find("without a default: extra")) << trip.ScriptAlerts;
  EXPECT_EQ(std::string::npos, trip.Script.find("INSERT INTO \"public\".\"needs\"")) << trip.Script;
  EXPECT_NE(std::string::npos, trip.Script.find("INSERT INTO \"public\".\"defaults\"")) << trip.Script;
}

TEST_F(PgRoundTripTest, KeylessTablesCountDuplicatesAsRows) {
  ORV_REQUIRE_POSTGRES(server);
  // With no key, whole rows are matched copy by copy, and NULLs have to match each other. For each
  // distinct row the smaller number of copies is identical and the surplus belongs to one side, so
  // (1, 'x', 0.1) with 3 copies against 1 gives 1 identical and 2 in the source.
  const std::string table = "create table bag (a integer, b text, r real);";
  TPairCase pair;
  pair.Source = table + "insert into bag values (1, 'x', 0.1), (1, 'x', 0.1), (1, 'x', 0.1), (2, 'y', 1), "
                        "(3, null, null), (3, null, null);";
  pair.Target = table + "insert into bag values (1, 'x', 0.1), (2, 'y', 1), (2, 'y', 1), (2, 'y', 1), "
                        "(3, null, null), (4, 'z', 2);";
  // Two more (1, x), one more (3, NULL) in the source; two more (2, y) and (4, z) in the target.
  pair.Expected = {{"bag", C{3, 3, 3, 0, true}}};
  RoundTrip(server, pair);
}

// A unique key with a nullable column lets equal rows repeat: a delete removes one copy.
TEST_F(PgRoundTripTest, AUniqueKeyOverANullableColumnDeletesOneOfTwoEqualRows) {
  ORV_REQUIRE_POSTGRES(server);
  // NULLs do not collide in a unique constraint, so (3, null) may occur twice although (a, b) is
  // unique.
  const std::string table = "create table t (a integer not null, b integer, c text, unique (a, b));";
  TPairCase pair;
  pair.Source = table + "insert into t values (1, null, 'x'), (1, null, 'y'), (2, 1, 'z'), (3, null, 'w'), (5, 5, 'same');";
  pair.Target = table + "insert into t values (1, null, 'x'), (3, null, 'w'), (3, null, 'w'), (4, null, 'q'), (5, 5, 'same');";
  // Identical are (1, null, 'x'), one (3, null, 'w') and (5, 5, 'same'). Only in the source are
  // (1, null, 'y') and (2, 1, 'z'); only in the target are the second 'w' and (4, null, 'q'). Had
  // the script's delete removed both copies of 'w', the second comparison would find one missing.
  pair.Expected = {{"t", C{3, 2, 2, 0, true}}};
  RoundTrip(server, pair);
}

TEST_F(PgRoundTripTest, IgnoreTimestampsKeepsTheTimestampInTheKey) {
  ORV_REQUIRE_POSTGRES(server);
  // The three rows share id 1, so ts is what tells them apart. If the option dropped ts from the
  // key as well, the rows could no longer be paired one to one.
  const std::string table = "create table events (ts timestamp, id integer, v text, primary key (ts, id));";
  TPairCase pair;
  pair.Source = table + "insert into events values ('2024-01-01', 1, 'a'), ('2024-01-02', 1, 'b'), "
                        "('2024-01-03', 1, 'c');";
  pair.Target = table + "insert into events values ('2024-01-01', 1, 'x'), ('2024-01-02', 1, 'b'), "
                        "('2024-01-03', 1, 'z');";
  pair.Adjust = [](TDataCompareProject& Project) { Project.Options()->DataMapOptions()->IgnoreTimestamps = true; };
  pair.Expected = {{"events", C{1, 0, 0, 2, true}}};
  const TTrip trip = RoundTrip(server, pair);
  // The updates of rows 1 and 3 have to name ts in their condition; with id alone they would hit
  // all three rows.
  EXPECT_NE(std::string::npos, trip.Script.find("WHERE \"ts\"=")) << trip.Script;
}

TEST_F(PgRoundTripTest, TextKeysNullsNumbersBinaryJsonEnumsAndLongTexts) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string tables =
      "create type mood as enum ('sad', 'ok', 'happy');"
      "create table mixed (k text primary key, n numeric(30,10), i bigint, b bytea, j jsonb, m mood, "
      "t text, ts timestamptz, u uuid, flag boolean);";
  // The values sit at edges: the smallest bigint, 20 digits before the decimal point, NaN,
  // infinity, an empty bytea next to NULL, a JSON null next to an SQL NULL, quotes, a backslash
  // and line breaks inside texts, and a text of 200000 characters (5 times 40000).
  const std::string rows =
      "insert into mixed values ('a', 1.5, 1, '\\x00ff', '{\"a\": [1, 2]}', 'ok', 'plain', '2024-01-01 10:00+02', "
      "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', true), ('B', -0.0000000001, -9223372036854775808, '', 'null', 'sad', "
      "'it''s \\ a \"q\"', null, null, false), ('é', null, null, null, null, null, null, null, null, null), "
      "('😀', 'NaN', 0, '\\x0d0a', '[]', 'happy', repeat('long ', 40000), 'infinity', null, null), "
      "(' a', 12345678901234567890.1234567890, 2, '\\x41', '{\"k\": \"é\"}', 'ok', E'line\\r\\nbreak\\ttab', "
      "'2024-02-29 23:59:59.999999+00', null, true);";
  TPairCase pair;
  pair.Source = tables + rows;
  // The target starts as a copy and is then changed. 'b' and 'A' are new keys that differ from the
  // existing 'B' and 'a' in case only, so a comparison that ignored case would pair the wrong
  // rows. The long text differs just by its final '!'.
  pair.Target = tables + rows +
                "delete from mixed where k = 'é';"
                "insert into mixed (k, t) values ('b', 'only in the target'), ('A', null);"
                "update mixed set n = 1.5000000001, j = '{\"a\": [2, 1]}', b = '\\x00fe' where k = 'a';"
                "update mixed set t = repeat('long ', 40000) || '!', m = 'sad' where k = '😀';"
                "update mixed set t = null, flag = null where k = 'B';";
  // Only ' a' is left untouched, 'é' is missing in the target, 'b' and 'A' are extra there, and
  // 'a', 'B' and '😀' were changed.
  pair.Expected = {{"mixed", C{1, 1, 2, 3, true}}};
  RoundTrip(server, pair);
}

// Escapes the COPY stream writes far into a long field (a tab, a backslash, a newline after
// the first 64 bytes), long fields without any and long bytea read as their characters, so
// the script writes them back as they are stored.
TEST_F(PgRoundTripTest, EscapesFarIntoLongFieldsReadAsTheirCharacters) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string table = "create table esc (k integer primary key, t text, b bytea);";
  // In row 1 the tab and the backslash follow 70 plain characters, so they lie beyond the first 64
  // bytes. Row 3 is the counterpart: a long text with nothing to escape, beside a bytea of 50
  // backslash bytes (5c).
  const std::string shared =
      "insert into esc values (1, repeat('x', 70) || E'\\t\\\\' || repeat('y', 70), "
      "decode(repeat('ab', 40), 'hex')), (3, repeat('q', 80), decode(repeat('5c', 50), 'hex'));";
  TPairCase pair;
  pair.Source = table + shared +
                "insert into esc values (2, repeat('z', 100) || E'\\n' || 'end', null), (4, E'a\\\\b', '\\x09');";
  // Row 1 now has a slash where the source has a backslash, a difference of one character at
  // position 72. With row 3 equal, rows 2 and 4 only in the source and row 5 only in the target,
  // the counts are 1, 2, 1, 1.
  pair.Target = table + shared +
                "update esc set t = repeat('x', 70) || E'\\t/' || repeat('y', 70) where k = 1;"
                "insert into esc values (5, repeat('w', 65) || E'\\r\\\\', '\\x5c');";
  pair.Expected = {{"esc", C{1, 2, 1, 1, true}}};
  RoundTrip(server, pair);
}

TEST_F(PgRoundTripTest, ASideThatStopsNamesItselfTheTableAndTheServersMessage) {
  ORV_REQUIRE_POSTGRES(server);
  // Over TLS (libpq's default "prefer" where the server offers it) the end of a terminated
  // session may reach the client as the channel's EOF before the server's notice is read:
  // the sessions here go without, so that the server's own words are there to be passed on.
  const char* const was = std::getenv("PGSSLMODE");
  // The value is copied because setenv may overwrite or free the memory getenv pointed to. An
  // empty optional records that the variable was not set, which is not the same as set to an empty
  // text.
  const std::optional<std::string> before = was ? std::optional<std::string>(was) : std::nullopt;
  ::setenv("PGSSLMODE", "disable", 1);
  // Restoring in a destructor also covers an early return or an exception, so later tests in the
  // process see the setting as it was. It is declared before the databases and so runs after they
  // are destroyed.
  struct TRestore {
    const std::optional<std::string>& Before;
    ~TRestore() { Before ? (void)::setenv("PGSSLMODE", Before->c_str(), 1) : (void)::unsetenv("PGSSLMODE"); }
  } restore{before};
  test::TPgTestDatabase source(server, "orv_rt_stop_src");
  test::TPgTestDatabase target(server, "orv_rt_stop_tgt");
  // About 40 million characters of text on each side, so that the target is still being read when
  // its session is ended.
  for (const auto* database : {&source, &target})
    database->Exec("create table wide (id integer primary key, v text);"
                   "insert into wide select g, repeat('v', 200) from generate_series(1, 200000) g;");
  TDataCompareProject project;
  // An empty case will do, since MapProject uses nothing of it but Adjust.
  MapProject(project, server, source.Name(), target.Name(), {});
  // The engine is set up by hand here, since RunCompare offers no way to set OnProcess or to read
  // FatalErrorMsg.
  TBaseDCEngine engine;
  auto target_reader = std::make_unique<TPGDataReader>(target.Connect(target.Name()), db::TDbConnectParams{});
  target_reader->IsTgt = true;
  engine.SetSrcReader(std::make_unique<TPGDataReader>(source.Connect(source.Name()), db::TDbConnectParams{}));
  engine.SetTgtReader(std::move(target_reader));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = Folder.Path();
  bool stopped = false;
  // Called during the comparison. The flag makes the sessions end once, at the first text that
  // starts with "Comparing"; later calls do nothing.
  engine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    if (!stopped && Text.starts_with("Comparing")) {
      stopped = true; // the target's server ends its session, as a stopped server would
      // The condition on pg_backend_pid() spares the session that runs this statement; the others
      // connected to the target database are ended, the reader's among them.
      test::TPgTestDatabase::ExecOn(server, fmt::format("select pg_terminate_backend(pid) from pg_stat_activity "
                                                        "where datname = '{}' and pid <> pg_backend_pid()",
                                                        target.Name()));
    }
    return false;
  };
  // A lost side must make Compare return false and not pass for a table that simply ended early,
  // for then the missing rows would look like differences.
  EXPECT_FALSE(engine.Compare());
  const std::string why = engine.FatalErrorMsg();
  EXPECT_NE(std::string::npos, why.find("The target side failed while reading wide")) << why;
  // The fragment fits PostgreSQL's "terminating connection due to administrator command", so the
  // message has to come from the server and not be a general text about a lost connection.
  EXPECT_NE(std::string::npos, why.find("terminat")) << "the server's own words: " << why;
}

// ---- MariaDB ----

class MariaDBRoundTripTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMySQLLoader();
    RegisterOptionClasses();
    InstallDatacompareServices();
  }

  // Differs from the PostgreSQL fixture in that the loader is given the project's options, so
  // these must have been created and adjusted before either schema is loaded.
  void MapProject(TDataCompareProject& Project, test::TMySQLTestDatabase& Source, test::TMySQLTestDatabase& Target,
                  const TPairCase& Case) {
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    if (Case.Adjust)
      Case.Adjust(Project);
    // Held in locals because LoadMySchema takes the connection by reference and uses it throughout
    // the load.
    auto source = Source.Connection();
    auto target = Target.Connection();
    Project.SetSourceDataSchema(test::LoadMySchema(*source, *Project.Options()));
    Project.SetTargetDataSchema(test::LoadMySchema(*target, *Project.Options()));
    ASSERT_TRUE(Project.SourceDataSchema() && Project.TargetDataSchema());
    TDC_DataMapper mapper(&Project);
    ASSERT_TRUE(mapper.Map(false));
  }

  // The database name is put into the parameters here, as the reader gets a newly created
  // connection together with the parameters for it.
  std::unique_ptr<TSqlDataReader> Reader(const test::TTestServer& Server, const std::string& Database) {
    db::TDbConnectParams params = test::MariaDBParams(Server);
    params.Database = Database;
    return std::make_unique<TMySQLDataReader>(db::CreateConnection(db::TDbProvider::dpMySQL), params);
  }

  std::map<std::string, C> Compare(TDataCompareProject& Project, const test::TTestServer& Server,
                                   const std::string& Source, const std::string& Target, std::string* Alerts) {
    return test::RunCompare(Project, Reader(Server, Source), Reader(Server, Target), Folder.Path(), Alerts);
  }

  // --no-defaults shuts out option files and --protocol=tcp keeps the client from using a local
  // socket when the host is localhost. Reading the script from standard input puts the client in
  // batch mode, where it stops at the first error with a non-zero status. The password is passed
  // in the environment.
  TClientRun Client(const test::TTestServer& Server, const std::string& Database, const std::string& File) {
    ::setenv("MYSQL_PWD", Server.Password.c_str(), 1);
    return RunCommand(fmt::format("mariadb --no-defaults --protocol=tcp -h {} -P {} -u {} {} < {}",
                                  test::ShellQuoted(Server.Host), Server.Port, test::ShellQuoted(Server.User),
                                  test::ShellQuoted(Database), test::ShellQuoted(File)));
  }

  // The same course as for PostgreSQL, with the statements sent one at a time after Split and the
  // script applied by the mariadb client.
  TTrip RoundTrip(const test::TTestServer& Server, const TPairCase& Case) {
    TTrip trip;
    test::TMySQLTestDatabase source(Server, "_rs");
    test::TMySQLTestDatabase target(Server, "_rt");
    // Zero dates go in as the servers of old took them.
    source.Exec("SET SESSION sql_mode = ''");
    // This must come before the inserts: strict modes with NO_ZERO_DATE would reject '0000-00-00'.
    // It holds for this session only, so the script, run in the client's own session, has to
    // manage without it.
    target.Exec("SET SESSION sql_mode = ''");
    source.ExecAll(Split(Case.Source));
    target.ExecAll(Split(Case.Target));
    TDataCompareProject project;
    MapProject(project, source, target, Case);
    trip.First = Compare(project, Server, source.Name, target.Name, &trip.CompareAlerts);
    EXPECT_EQ(Case.Expected, trip.First) << trip.CompareAlerts;

    TMySQL_Data_MakeScriptEngine engine(nullptr);
    const std::string file = test::WriteDataScript(engine, project, Folder / "sync.sql", &trip.ScriptAlerts);
    EXPECT_FALSE(file.empty()) << trip.ScriptAlerts;
    if (file.empty())
      return trip;
    trip.Script = FileText(file);
    ExpectNoBom(trip.Script);
    const TClientRun run = Client(Server, target.Name, file);
    EXPECT_EQ(0, run.Status) << run.Output << "\n" << trip.Script;
    if (Case.Converges) {
      TDataCompareProject again;
      MapProject(again, source, target, Case);
      std::string alerts;
      ExpectConverged(Compare(again, Server, source.Name, target.Name, &alerts), alerts + "\n" + trip.Script);
    }
    if (AfterApply)
      AfterApply(target);
    if (HasFailure())
      ADD_FAILURE() << "the script:\n" << trip.Script << "\ncompare alerts:\n" << trip.CompareAlerts;
    return trip;
  }

  /// Statements separated by ";" and a line end.
  static std::vector<std::string> Split(const std::string& Sql) {
    // A semicolon counts as an end only with a line break right after it, so one inside a trigger
    // body or on the same line does not split. "a;\nb;\n" gives "a" (end 1, next start 3) and "b"
    // (end 4, next start 6, which is the size and ends the loop).
    std::vector<std::string> statements;
    size_t start = 0;
    for (size_t at = Sql.find(";\n"); start < Sql.size(); at = Sql.find(";\n", start)) {
      // With no further separator, the rest of the text is the last statement, and the start moves
      // to the end so that the loop stops.
      const size_t end = at == std::string::npos ? Sql.size() : at;
      // Skips the empty piece that two separators in a row would give.
      if (end > start)
        statements.push_back(Sql.substr(start, end - start));
      start = at == std::string::npos ? Sql.size() : at + 2;
    }
    return statements;
  }

  // Takes the database by non-const reference, unlike the PostgreSQL hook, because MyValue and
  // Exec are called on it.
  std::function<void(test::TMySQLTestDatabase&)> AfterApply;
  test::TTempFolder Folder;
};

// The same contract as PgValue, -1 for NULL, but over the test database's Admin connection instead
// of a new one.
int64_t MyValue(test::TMySQLTestDatabase& Database, const std::string& Sql) {
  auto query = Database.Admin().CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  return query->IsNull(0) ? -1 : query->AsInt64(0);
}

TEST_F(MariaDBRoundTripTest, FloatsAreComparedByTheirExactStoredValue) {
  ORV_REQUIRE_MARIADB(server);
  // Rows 1 and 2 differ in r by whole units, row 3 by the last place of a DOUBLE. In row 4,
  // 1.0000001 is stored as the FLOAT next above 1, which MariaDB's usual six-digit display also
  // shows as 1, so comparing displayed texts would call the row identical.
  const std::string table = "CREATE TABLE f (id INT PRIMARY KEY, r FLOAT, d DOUBLE);\n";
  TPairCase pair;
  pair.Source = table + "INSERT INTO f VALUES (1, 1, 1), (2, -0.25, 0.1), (3, 0.1, 1.0000000000000002), "
                        "(4, 1.0000001, 5e-324);\n";
  pair.Target = table + "INSERT INTO f VALUES (1, 2, 1), (2, 0.75, 0.1), (3, 0.1, 1), (4, 1, 5e-324);\n";
  pair.Expected = {{"f", C{0, 0, 0, 4, true}}};
  RoundTrip(server, pair);
}

TEST_F(MariaDBRoundTripTest, ZeroDatesAreValuesNotNull) {
  ORV_REQUIRE_MARIADB(server);
  // The columns are declared NULL so that both a zero date and a real NULL can be stored, and the
  // test can tell one from the other.
  const std::string table = "CREATE TABLE zd (id INT PRIMARY KEY, d DATE NULL, dt DATETIME NULL, ts TIMESTAMP NULL);\n";
  TPairCase pair;
  pair.Source = table + "INSERT INTO zd VALUES (1, '0000-00-00', '0000-00-00 00:00:00', '0000-00-00 00:00:00'), "
                        "(2, '2024-01-31', '2024-01-31 10:00:00', NULL), (3, '0000-00-00', NULL, NULL);\n";
  pair.Target = table + "INSERT INTO zd VALUES (1, NULL, NULL, NULL), (2, '2024-01-31', '2024-01-31 10:00:00', NULL);\n";
  // TIMESTAMP columns take part only when the factory's IgnoreTimestamps is off.
  pair.Adjust = [](TDataCompareProject& Project) { Project.Options()->DataMapOptions()->IgnoreTimestamps = false; };
  // Row 1 has zero dates against NULLs and must count as different, row 2 is the same, and row 3
  // exists only in the source. If zero dates were read as NULL, row 1 would count as identical.
  pair.Expected = {{"zd", C{1, 1, 0, 1, true}}};
  AfterApply = [](test::TMySQLTestDatabase& Target) {
    // Rows 1 and 3 must hold the zero date after the script, and row 1 must have no NULL left in
    // its three date columns. This asks the server directly, since a reader that took both for
    // NULL would report the sides as equal.
    EXPECT_EQ(2, MyValue(Target, "SELECT COUNT(*) FROM zd WHERE d = '0000-00-00'"));
    EXPECT_EQ(0, MyValue(Target, "SELECT COUNT(*) FROM zd WHERE id = 1 AND (d IS NULL OR dt IS NULL OR ts IS NULL)"));
  };
  RoundTrip(server, pair);
}

TEST_F(MariaDBRoundTripTest, ATargetOnlyNotNullColumnWithoutDefaultRefusesItsTable) {
  ORV_REQUIRE_MARIADB(server);
  TPairCase pair;
  pair.Source = "CREATE TABLE needs (id INT PRIMARY KEY, v TEXT);\n"
                "CREATE TABLE defaults (id INT PRIMARY KEY, v TEXT);\n"
                "INSERT INTO needs VALUES (1, 'a'), (2, 'b');\nINSERT INTO defaults VALUES (1, 'a'), (2, 'b');\n";
  pair.Target = "CREATE TABLE needs (id INT PRIMARY KEY, v TEXT, extra INT NOT NULL);\n"
                "CREATE TABLE defaults (id INT PRIMARY KEY, v TEXT, extra INT NOT NULL DEFAULT 7);\n"
                "INSERT INTO needs VALUES (1, 'a', 1);\nINSERT INTO defaults VALUES (1, 'a', 1);\n";
  // Row 2 is missing in both targets. The column extra is not part of the comparison, so row 1 is
  // identical in spite of it.
  pair.Expected = {{"needs", C{1, 1, 0, 0, true}}, {"defaults", C{1, 1, 0, 0, true}}};
  pair.Converges = false;
  const TTrip trip = RoundTrip(server, pair);
  EXPECT_NE(std::string::npos, trip.ScriptAlerts.find("needs is not scripted")) << trip.ScriptAlerts;
  EXPECT_NE(std::string::npos, trip.ScriptAlerts.find("without a default: extra")) << trip.ScriptAlerts;
  // No rows may be written to the refused table, while the table whose extra column has a default
  // still gets its row.
  EXPECT_EQ(std::string::npos, trip.Script.find("INSERT INTO `needs`")) << trip.Script;
  EXPECT_NE(std::string::npos, trip.Script.find("INSERT INTO `defaults`")) << trip.Script;
}

TEST_F(MariaDBRoundTripTest, KeylessTablesCountDuplicatesAsRows) {
  ORV_REQUIRE_MARIADB(server);
  // No key and no unique index, so the rows are counted by copies. The FLOAT column holds 0.1,
  // which has no exact binary form, so finding equal rows must not depend on comparing it with a
  // decimal literal.
  const std::string table = "CREATE TABLE bag (a INT, b VARCHAR(10), r FLOAT);\n";
  TPairCase pair;
  pair.Source = table + "INSERT INTO bag VALUES (1, 'x', 0.1), (1, 'x', 0.1), (1, 'x', 0.1), (2, 'y', 1), "
                        "(3, NULL, NULL), (3, NULL, NULL);\n";
  pair.Target = table + "INSERT INTO bag VALUES (1, 'x', 0.1), (2, 'y', 1), (2, 'y', 1), (2, 'y', 1), "
                        "(3, NULL, NULL), (4, 'z', 2);\n";
  // Identical is one copy each of 1, 2 and 3. The source has two more of 1 and one more of 3; the
  // target has two more of 2 and the single row 4.
  pair.Expected = {{"bag", C{3, 3, 3, 0, true}}};
  RoundTrip(server, pair);
}

TEST_F(MariaDBRoundTripTest, AUniqueKeyOverANullableColumnDeletesOneOfTwoEqualRows) {
  ORV_REQUIRE_MARIADB(server);
  // A UNIQUE KEY in MariaDB also admits repeated NULLs, so (3, NULL) can be stored twice although
  // the index covers both columns.
  const std::string table = "CREATE TABLE t (a INT NOT NULL, b INT, c VARCHAR(10), UNIQUE KEY u (a, b));\n";
  TPairCase pair;
  pair.Source = table + "INSERT INTO t VALUES (1, NULL, 'x'), (1, NULL, 'y'), (2, 1, 'z'), (3, NULL, 'w'), (5, 5, 'same');\n";
  pair.Target = table + "INSERT INTO t VALUES (1, NULL, 'x'), (3, NULL, 'w'), (3, NULL, 'w'), (4, NULL, 'q'), (5, 5, 'same');\n";
  // The second (3, NULL, 'w') and (4, NULL, 'q') are the two surplus rows of the target. Deleting
  // by values must take away one 'w' and leave the other, or the second comparison fails.
  pair.Expected = {{"t", C{3, 2, 2, 0, true}}};
  RoundTrip(server, pair);
}

TEST_F(MariaDBRoundTripTest, IgnoreTimestampsKeepsTheTimestampInTheKey) {
  ORV_REQUIRE_MARIADB(server);
  // The explicit default matters: the first TIMESTAMP column of a table may otherwise be given ON
  // UPDATE CURRENT_TIMESTAMP by the server, and updating v would then change the key.
  const std::string table = "CREATE TABLE events (ts TIMESTAMP NOT NULL DEFAULT '2000-01-01 00:00:00', id INT, "
                            "v TEXT, PRIMARY KEY (ts, id));\n";
  TPairCase pair;
  pair.Source = table + "INSERT INTO events VALUES ('2024-01-01', 1, 'a'), ('2024-01-02', 1, 'b'), "
                        "('2024-01-03', 1, 'c');\n";
  pair.Target = table + "INSERT INTO events VALUES ('2024-01-01', 1, 'x'), ('2024-01-02', 1, 'b'), "
                        "('2024-01-03', 1, 'z');\n";
  pair.Adjust = [](TDataCompareProject& Project) { Project.Options()->DataMapOptions()->IgnoreTimestamps = true; };
  pair.Expected = {{"events", C{1, 0, 0, 2, true}}};
  const TTrip trip = RoundTrip(server, pair);
  // The id is 1 in all three rows, so an update has to include ts to reach a single row.
  EXPECT_NE(std::string::npos, trip.Script.find("WHERE `ts`=")) << trip.Script;
}

TEST_F(MariaDBRoundTripTest, TriggersHeldByTheScriptAreAllBackAfterIt) {
  ORV_REQUIRE_MARIADB(server);
  // In the second trigger the semicolon inside the body is followed by a space, not a line break,
  // so Split sends the BEGIN ... END block as one statement.
  const std::string tables =
      "CREATE TABLE shout (id INT PRIMARY KEY, v VARCHAR(40));\n"
      "CREATE TABLE audit (n INT);\n"
      "CREATE TRIGGER shout_mark BEFORE INSERT ON shout FOR EACH ROW SET NEW.v = CONCAT(NEW.v, '!');\n"
      "CREATE TRIGGER shout_audit AFTER UPDATE ON shout FOR EACH ROW BEGIN INSERT INTO audit VALUES (NEW.id); "
      "END;\n";
  TPairCase pair;
  // Had the target's triggers run during the script, the inserted rows would carry a mark and
  // the audit table a row.
  pair.Source = "CREATE TABLE shout (id INT PRIMARY KEY, v VARCHAR(40));\nCREATE TABLE audit (n INT);\n"
                "INSERT INTO shout VALUES (1, 'one'), (2, 'two'), (3, 'three');\n";
  // The triggers exist already when these rows go in, so the target stores 'uno!' and 'nine!'.
  pair.Target = tables + "INSERT INTO shout VALUES (1, 'uno'), (9, 'nine');\n";
  pair.Adjust = [](TDataCompareProject& Project) { Project.Options()->GetDataScriptOptions()->DisableTriggers = true; };
  // Row 1 differs, 2 and 3 are missing in the target and 9 is extra. Both audit tables are empty,
  // and must still be equal in the second comparison, which an update firing shout_audit would
  // prevent.
  pair.Expected = {{"shout", C{0, 2, 1, 1, true}}, {"audit", C{0, 0, 0, 0, true}}};
  AfterApply = [](test::TMySQLTestDatabase& Target) {
    EXPECT_EQ(2, MyValue(Target, "SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = DATABASE() "
                                 "AND trigger_name IN ('shout_mark', 'shout_audit')"));
    // Finding the triggers in the catalogue shows that they exist; this insert shows that the
    // BEFORE INSERT one also fires, turning 'ten' into 'ten!'.
    Target.Exec("INSERT INTO shout VALUES (10, 'ten')");
    EXPECT_EQ(1, MyValue(Target, "SELECT COUNT(*) FROM shout WHERE id = 10 AND v = 'ten!'"))
        << "the trigger works again";
  };
  const TTrip trip = RoundTrip(server, pair);
  // The triggers are put back by replacing them, with their definer named, and the script contains
  // no DROP TRIGGER. The last check guards the client's DELIMITER command, which needs a space
  // before its argument.
  EXPECT_NE(std::string::npos, trip.Script.find("CREATE OR REPLACE DEFINER=")) << trip.Script;
  EXPECT_EQ(std::string::npos, trip.Script.find("DROP TRIGGER")) << trip.Script;
  EXPECT_EQ(std::string::npos, trip.Script.find("DELIMITER;")) << trip.Script;
}

TEST_F(MariaDBRoundTripTest, TextKeysNullsNumbersBinaryJsonEnumsAndLongTexts) {
  ORV_REQUIRE_MARIADB(server);
  const std::string table =
      "CREATE TABLE mixed (k VARCHAR(20) PRIMARY KEY, n DECIMAL(30,10), i BIGINT, b VARBINARY(20), j JSON, "
      "m ENUM('sad','ok','happy'), t LONGTEXT, u BIGINT UNSIGNED, bits BIT(8)) CHARACTER SET utf8mb4;\n";
  // The value of u in row 'a' is 2^64 - 1, which does not fit a signed 64-bit integer, and i in
  // row 'B' is the smallest signed one. After C++ unescaping, the text in row 'B' has two
  // backslashes, which the server's literal rules reduce to one.
  const std::string rows =
      "INSERT INTO mixed VALUES ('a', 1.5, 1, 0x00ff, '{\"a\": [1, 2]}', 'ok', 'plain', 18446744073709551615, b'101'), "
      "('B', -0.0000000001, -9223372036854775808, '', 'null', 'sad', 'it''s \\\\ a \"q\"', 0, NULL), "
      "('é', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
      "('😀', 0, 0, 0x0d0a, '[]', 'happy', REPEAT('long ', 40000), 1, b'0'), "
      "(' a', 12345678901234567890.1234567890, 2, 0x41, '{\"k\": \"é\"}', 'ok', 'line\\r\\nbreak\\ttab', 2, b'11111111');\n";
  TPairCase pair;
  pair.Source = table + rows;
  // The added keys are 'c' and 'Z', not 'b' and 'A' as in the PostgreSQL test: the default utf8mb4
  // collations ignore case, so those would break the primary key against 'B' and 'a'.
  pair.Target = table + rows +
                "DELETE FROM mixed WHERE k = 'é';\n"
                "INSERT INTO mixed (k, t) VALUES ('c', 'only in the target'), ('Z', NULL);\n"
                "UPDATE mixed SET n = 1.5000000001, j = '{\"a\": [2, 1]}', b = 0x00fe WHERE k = 'a';\n"
                "UPDATE mixed SET t = CONCAT(REPEAT('long ', 40000), '!'), m = 'sad' WHERE k = '😀';\n"
                "UPDATE mixed SET t = NULL, bits = b'1' WHERE k = 'B';\n";
  // Only ' a' is unchanged, 'é' is missing in the target, 'c' and 'Z' are extra, and 'a', '😀' and
  // 'B' were updated.
  pair.Expected = {{"mixed", C{1, 1, 2, 3, true}}};
  RoundTrip(server, pair);
}

TEST_F(MariaDBRoundTripTest, ASideThatStopsNamesItselfTheTableAndTheServersMessage) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_ss");
  test::TMySQLTestDatabase target(server, "_st");
  for (auto* database : {&source, &target}) {
    database->Exec("CREATE TABLE wide (id INT PRIMARY KEY, v VARCHAR(200))");
    // seq_1_to_200000 is a virtual table of MariaDB's Sequence engine, giving 200000 rows in one
    // statement without a loop.
    database->Exec("INSERT INTO wide SELECT seq, REPEAT('v', 200) FROM seq_1_to_200000");
  }
  TDataCompareProject project;
  MapProject(project, source, target, {});
  TBaseDCEngine engine;
  auto target_reader = Reader(server, target.Name);
  // Set by hand because this test does not go through RunCompare, which would do it.
  target_reader->IsTgt = true;
  engine.SetSrcReader(Reader(server, source.Name));
  engine.SetTgtReader(std::move(target_reader));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = Folder.Path();
  bool stopped = false;
  // Acts at the first "Comparing" text and not again. It works through the source database's
  // connection, so the statements do not depend on a session that is about to be killed.
  engine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    if (!stopped && Text.starts_with("Comparing")) {
      stopped = true;
      auto query = source.Admin().CreateQuery();
      query->SetSQL("SELECT id FROM information_schema.processlist WHERE db = '" + target.Name +
                    "' AND id <> CONNECTION_ID()");
      query->Open();
      // The ids are collected and the query closed before the first KILL, so that no result is
      // still open while those statements run.
      std::vector<int64_t> ids;
      for (; !query->Eof(); query->Next())
        ids.push_back(query->AsInt64(0));
      query->Close();
      for (int64_t id : ids)
        source.Exec(fmt::format("KILL {}", id));
    }
    return false;
  };
  EXPECT_FALSE(engine.Compare());
  const std::string why = engine.FatalErrorMsg();
  // Checks the side and the table but, unlike the PostgreSQL test, not the server's wording.
  EXPECT_NE(std::string::npos, why.find("The target side failed while reading wide")) << why;
}

} // namespace
} // namespace orv
