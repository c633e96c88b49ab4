// Two PostgreSQL databases that differ in known ways, loaded live and compared into a golden
// text; and a database against a second load of itself and against its own snapshot.

#include "compare_test_support.h"

#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"

#include "../loader/postgres/pg_test_database.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace orv {
namespace {

// {R} is a role of this run; the two databases share the server's roles.
const char* const kCommon = R"sql(
create table parent1 (id integer primary key);
create table parent2 (id integer primary key);
create table stock (
  id integer primary key,
  qty integer not null,
  amount integer,
  parent_id integer,
  constraint stock_qty_check check (qty > 0));
create table layout (a integer, b text, c date);
create table same_table (k integer primary key, v varchar(20) default 'x');
create function f_same(a integer) returns integer language sql immutable as 'select a';
)sql";

// Runs on the source database after kCommon, since it alters stock and refers to parent1. What it
// adds has either no counterpart in kTarget or one that differs, so each statement accounts for a
// line of the golden text.
const char* const kSource = R"sql(
create table only_source (id integer);
alter table stock add constraint stock_parent_fk foreign key (parent_id) references parent1 (id);
create index stock_qty_idx on stock (qty);
create function f_body(a integer) returns integer language sql immutable as 'select a + 1';
grant select on stock to {R};
)sql";

// The target's half of the differences, also run after kCommon. The check constraint is dropped
// before it is added again because a table cannot hold two constraints of one name, and layout is
// recreated with b and c swapped. The index covers the same column under another name, which is
// expected as two one-sided entries and not as a change.
const char* const kTarget = R"sql(
create view only_target as select id from parent1;
alter table stock alter column amount type bigint;
alter table stock drop constraint stock_qty_check;
alter table stock add constraint stock_qty_check check (qty >= 0);
alter table stock add constraint stock_parent_fk foreign key (parent_id) references parent2 (id);
create index stock_qty_renamed on stock (qty);
drop table layout;
create table layout (a integer, c date, b text);
create function f_body(a integer) returns integer language sql immutable as 'select a + 2';
grant insert on stock to {R};
)sql";

// The search resumes behind the inserted text, so a replacement that contains From is not replaced
// again. From must not be empty: an empty string is found at every position and the loop would not
// end.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

// Gives each test two databases of its own, one role and one temporary directory, and turns a
// database or a snapshot file into a schema that Compare can consume.
class PostgreSQLCompareLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = test::PostgresTestServer();
    // The skip leaves SetUp before FLock is set, and TearDown still runs after it, which is why
    // TearDown looks at FLock first.
    if (!FServer)
      GTEST_SKIP() << "no PostgreSQL test server: run through scripts/test to start the test "
                      "servers";
    test::RegisterCompareTestClasses();
    RegisterPostgreSQLLoader();
    FSource.emplace(*FServer, "orv_cmp_src");
    FTarget.emplace(*FServer, "orv_cmp_tgt");
    // Roles are cluster-wide, and other tests read them: one such fixture at a time.
    FLock = test::TPgTestDatabase::Connect(*FServer, FServer->Database);
    // Waits until any other session holding this key lets go. PostgreSQL keeps advisory locks per
    // database, so the connection goes to the server's shared database and not to one of the two
    // made above. The key must be the same as in TearDown's unlock.
    FLock->ExecSQL("select pg_catalog.pg_advisory_lock(7412019)");
    // The process id keeps concurrent runs on one machine apart. A killed run can leave its role
    // behind and ids are reused, hence the drop before the create.
    FRole = "orv_cmp_" + std::to_string(::getpid()) + "_r";
    FSource->ExecAdmin("drop role if exists " + FRole + "; create role " + FRole);
    FDir = fs::temp_directory_path() / ("orv-cmp-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
  }

  void TearDown() override {
    if (!FLock)
      return;
    // The databases are given up before the role is dropped, because PostgreSQL refuses to drop a
    // role that still holds privileges in a database, and both scripts grant on stock to it.
    FSource.reset();
    FTarget.reset();
    try {
      test::TPgTestDatabase::ExecOn(*FServer, "drop role if exists " + FRole);
      // Unlocking comes after the drop, so the next holder of the lock does not see this role. If
      // the drop throws, this line is skipped and the lock ends with the session of FLock; the
      // failure is reported and the directory is still removed.
      FLock->ExecSQL("select pg_catalog.pg_advisory_unlock(7412019)");
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
    fs::remove_all(FDir);
  }

  // SetSchemaToInclude names public, where the scripts create their objects. The same description
  // serves a live load and the saving of a snapshot.
  std::unique_ptr<TPGConnection> Description(const test::TPgTestDatabase& Database) const {
    auto connection = std::make_unique<TPGConnection>();
    connection->SetServerName(FServer->Host);
    connection->Port = FServer->Port;
    connection->SetUserName(FServer->User);
    connection->SetPassword(FServer->Password);
    connection->SetDatabase(Database.Name());
    connection->SetSchemaToInclude("public");
    return connection;
  }

  // Returns null after recording a test failure with the loader's message, so callers must check
  // the pointer before using it. The schema is taken out of the loader and outlives the
  // connection, which closes over local objects only.
  std::unique_ptr<TSchema> LoadLive(const test::TPgTestDatabase& Database) {
    auto connection = Description(Database);
    TPostgreSQLPhysicalConnect connect;
    if (!connect.OpenConnection(connection.get())) {
      ADD_FAILURE() << connect.ErrorMsg();
      return nullptr;
    }
    TPostgreSQLLoad load(&connect, nullptr);
    if (load.LoadSchema())
      return load.TakeSchema();
    ADD_FAILURE() << load.ErrorMsg();
    return nullptr;
  }

  std::unique_ptr<TSchema> LoadSnapshot(const fs::path& File) {
    TSnapshotConnection snapshot;
    snapshot.Filename = File.string();
    // The file is read as a PostgreSQL snapshot because of this type; it has to be set before the
    // server object loads.
    snapshot.SetLoadType(TLoadType::ltPostgres);
    TOptions options;
    TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
    side.LoadSchema(/*AsDataLoad=*/false);
    return side.TakeSchema();
  }

  /// Compares the two schemas; the run's results as golden text, or the error.
  std::string Compare(std::unique_ptr<TSchema> Source, std::unique_ptr<TSchema> Target,
                      bool* HasDifference = nullptr) {
    // The run takes ownership of both schemas, so a schema can be compared once only and the
    // result text has to be built before this function returns.
    test::TCompareRun run(std::move(Source), std::move(Target));
    // Grants are compared too.
    run.CompareOptions().IgnorePermissions = false;
    run.Project->Options()->IgnorePermissions = false;
    // An engine error becomes the returned text and so shows up in the caller's string comparison.
    // HasDifference is then left as the caller set it.
    if (!run.Engine->CompareSchemas())
      return "failed: " + run.Engine->ErrorMsg();
    if (HasDifference)
      *HasDifference = run.Results().HasDifference();
    return test::ResultsText(run.Results());
  }

  std::optional<test::TTestServer> FServer;
  std::optional<test::TPgTestDatabase> FSource;
  std::optional<test::TPgTestDatabase> FTarget;
  // Stays null until SetUp has connected, and TearDown takes null to mean that there is nothing to
  // undo.
  std::unique_ptr<db::TDbConnection> FLock;
  std::string FRole;
  fs::path FDir;
};

TEST_F(PostgreSQLCompareLiveTest, KnownDifferencesGiveTheGoldenResults) {
  FSource->Exec(kCommon);
  FTarget->Exec(kCommon);
  FSource->Exec(ReplaceAll(kSource, "{R}", FRole));
  FTarget->Exec(ReplaceAll(kTarget, "{R}", FRole));
  std::unique_ptr<TSchema> source = LoadLive(*FSource);
  std::unique_ptr<TSchema> target = LoadLive(*FTarget);
  ASSERT_TRUE(source && target);
  bool has_difference = false;
  // The role name contains the process id, so it is turned back into {R} to keep the golden text
  // the same from run to run.
  const std::string text =
      ReplaceAll(Compare(std::move(source), std::move(target), &has_difference), FRole, "{R}");
  EXPECT_TRUE(has_difference);
  // Objects equal on both sides, such as parent1, same_table and f_same, do not appear. For layout
  // the column orders a, b, c and a, c, b leave c as the one that moved, listed once as missing
  // from each side.
  EXPECT_EQ(text, "[Tables] modified\n"
                  "  Tables | public.layout | Column order Different |  | \n"
                  "    Columns | c | Not in Source |  | Column\n"
                  "    Columns | c | Not in Target |  | Column\n"
                  "  Tables | public.only_source | Not in Target |  | \n"
                  "  Tables | public.stock | Modified |  | Column,Index,Check,FK,Sub\n"
                  "    Columns | amount | Modified | DataType,TypeName, | Column\n"
                  "    Columns (by name) | amount | Modified | DataType,TypeName, | \n"
                  "    Indexes | stock_qty_idx | Not in Target |  | Constraint\n"
                  "    Indexes | stock_qty_renamed | Not in Source |  | Constraint\n"
                  "    CheckConstraints | stock_qty_check | Modified | CheckClause, | Constraint\n"
                  "    Foreign Keys | stock_parent_fk | Modified |  | Constraint\n"
                  "    Permissions | {R} INSERT | Not in Source |  | Sub\n"
                  "    Permissions | {R} SELECT | Not in Target |  | Sub\n"
                  "[Views] modified\n"
                  "  Views | public.only_target | Not in Source |  | \n"
                  "[Functions] modified\n"
                  "  Functions | public.f_body(a integer) | Modified |  | Definition\n")
      << text;
}

TEST_F(PostgreSQLCompareLiveTest, ADatabaseEqualsItsSecondLoadAndItsSnapshot) {
  FSource->Exec(kCommon);
  FSource->Exec(ReplaceAll(kSource, "{R}", FRole));
  // Two separate loads are needed because Compare consumes both arguments. Equal schemas give an
  // empty text.
  std::unique_ptr<TSchema> first = LoadLive(*FSource);
  std::unique_ptr<TSchema> second = LoadLive(*FSource);
  ASSERT_TRUE(first && second);
  // Starts as the opposite of what is expected, so the check below passes only if Compare really
  // wrote the flag.
  bool has_difference = true;
  EXPECT_EQ(Compare(std::move(first), std::move(second), &has_difference), "");
  EXPECT_FALSE(has_difference);

  // The first two schemas were moved into the comparison, so a third load supplies the snapshot
  // and is then compared with it.
  std::unique_ptr<TSchema> live = LoadLive(*FSource);
  ASSERT_NE(live, nullptr);
  auto connection = Description(*FSource);
  connection->SnapshotName = (FDir / "source.xml").string();
  bool saved = false;
  SaveSnapshotFile(live.get(), *connection, FDir.string(), saved);
  ASSERT_TRUE(saved);
  std::unique_ptr<TSchema> snapshot = LoadSnapshot(FDir / "source.xml");
  ASSERT_NE(snapshot, nullptr);
  has_difference = true;
  EXPECT_EQ(Compare(std::move(live), std::move(snapshot), &has_difference), "");
  EXPECT_FALSE(has_difference);
}

} // namespace
} // namespace orv
