// Two MariaDB databases that differ in known ways, loaded live and compared into a golden text,
// with forms the server stores differently but that are equal by rule staying the same.

#include "compare_test_support.h"

#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/table.h"
#include "model/mysql_connection.h"
#include "model/snapshot_connection.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"

#include "../loader/mysql/mysql_test_database.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace orv {
namespace {

// Creates databases on a MariaDB test server from lists of statements, loads them into schemas and
// checks what the compare engine reports. One test compares two different databases, the others
// compare a database with its saved snapshot and with a second load of itself. kCommon has to run
// first, since the foreign keys and the view in the other lists refer to its parent tables. The
// project made by MySQLProject supplies the options for loading and is then moved into the compare
// run, so the loads must come before that move.
const std::vector<std::string> kCommon = {
    "create table parent1 (id integer primary key)",
    "create table parent2 (id integer primary key)",
    "create table same_table (k integer primary key, v varchar(20) default 'x')",
    "create function f_same(a integer) returns integer deterministic return a",
};

// Each statement has a counterpart in kTarget or is missing there on purpose. A change here also
// changes the golden text, while the other two tests only need the list to load.
const std::vector<std::string> kSource = {
    "create table only_source (id integer)",
    "create table stock (id integer primary key, qty integer not null, amount integer, "
    "parent_id integer, constraint stock_qty_check check (qty > 0), "
    "constraint stock_parent_fk foreign key (parent_id) references parent1 (id))",
    "create index stock_qty_idx on stock (qty)",
    "create table layout (a integer, b text, c date)",
    "create function f_body(a integer) returns integer deterministic return a + 1",
    // Equal by rule: written differently, stored or compared alike.
    "create table by_rule (d decimal(10), n varchar(10) character set utf8mb3 collate "
    "utf8mb3_general_ci, ts timestamp not null)",
};

// In stock the type of amount, the check, the parent of the foreign key and the name of the index
// differ. In layout only the order of b and c does.
const std::vector<std::string> kTarget = {
    "create view only_target as select id from parent1",
    "create table stock (id integer primary key, qty integer not null, amount bigint, "
    "parent_id integer, constraint stock_qty_check check (qty >= 0), "
    "constraint stock_parent_fk foreign key (parent_id) references parent2 (id))",
    "create index stock_qty_renamed on stock (qty)",
    "create table layout (a integer, c date, b text)",
    "create function f_body(a integer) returns integer deterministic return a + 2",
    "create table by_rule (d decimal(10,0), n varchar(10) character set utf8 collate "
    "utf8_general_ci, ts timestamp not null default current_timestamp on update "
    "current_timestamp)",
};

class MySQLCompareLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = test::MariaDBTestServer();
    // The skip returns from SetUp and keeps the test body from running, so the bodies can
    // dereference FServer without a check.
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test "
                      "servers";
    test::RegisterCompareTestClasses();
    RegisterMySQLClasses();
    RegisterMySQLLoader();
  }

  // Loads one database over a connection of its own and hands the schema to the caller, so it
  // outlives the loader. A failed load is recorded and gives null, which callers must check; the
  // ASSERT macros can't be used here because the function returns a value.
  std::unique_ptr<TSchema> Load(const test::TMySQLTestDatabase& Database, TOptions& Options) {
    auto connection = Database.Connection();
    TMySQLPhysicalConnect physical;
    // The connection is passed as a raw pointer. It is declared first and so destroyed last, after
    // the loader and the physical connection that use it.
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    loader.LoadOptions = &Options;
    if (!loader.LoadSchema()) {
      ADD_FAILURE() << loader.ErrorMsg();
      return nullptr;
    }
    return loader.TakeSchema();
  }

  std::optional<test::TTestServer> FServer;
};

std::unique_ptr<TSchemaCompareProject> MySQLProject() {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  return project;
}

TEST_F(MySQLCompareLiveTest, KnownDifferencesGiveTheGoldenResults) {
  // Both databases exist at the same time on one server, so each gets its own suffix.
  test::TMySQLTestDatabase source_db(*FServer, "_s");
  test::TMySQLTestDatabase target_db(*FServer, "_t");
  source_db.ExecAll(kCommon);
  target_db.ExecAll(kCommon);
  source_db.ExecAll(kSource);
  target_db.ExecAll(kTarget);
  auto project = MySQLProject();
  std::unique_ptr<TSchema> source = Load(source_db, *project->Options());
  std::unique_ptr<TSchema> target = Load(target_db, *project->Options());
  ASSERT_TRUE(source && target);
  // The implicit timestamp default really is stored apart; only the rule makes it equal.
  auto ts_of = [](const TSchema& Schema) -> const TMySQLColumn* {
    // Returns a pointer into the schema, which keeps ownership, or null when the table or the
    // column is missing.
    for (TObject* item : Schema.Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(item); table && table->GetName() == "by_rule")
        for (TObject* column : table->Columns())
          if (auto* mysql = dynamic_cast<TMySQLColumn*>(column); mysql && mysql->ColName == "ts")
            return mysql;
    return nullptr;
  };
  const TMySQLColumn* ts_source = ts_of(*source);
  const TMySQLColumn* ts_target = ts_of(*target);
  ASSERT_TRUE(ts_source && ts_target);
  // Without this check by_rule could be missing from the results simply because both sides were
  // stored alike, and the rule would go untested.
  EXPECT_NE(ts_source->HasDefault, ts_target->HasDefault);
  test::TCompareRun run(std::move(source), std::move(target), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_TRUE(run.Results().HasDifference());
  const std::string text = test::ResultsText(run.Results());
  // The whole text must match, so an extra line fails too: by_rule and the objects of kCommon may
  // not appear. The moved column c is listed once as missing on each side, and so is the renamed
  // index under its two names. The type change of amount shows in the list by position and again
  // in the list by name.
  EXPECT_EQ(text, "[Tables] modified\n"
                  "  Tables | layout | Column order Different |  | \n"
                  "    Columns | c | Not in Source |  | Column\n"
                  "    Columns | c | Not in Target |  | Column\n"
                  "  Tables | only_source | Not in Target |  | \n"
                  "  Tables | stock | Modified |  | Column,Index,Check,FK\n"
                  "    Columns | amount | Modified | DataType, | Column\n"
                  "    Columns (by name) | amount | Modified | DataType, | \n"
                  "    Indexes | stock_qty_idx | Not in Target |  | Constraint\n"
                  "    Indexes | stock_qty_renamed | Not in Source |  | Constraint\n"
                  "    Foreign Keys | stock_parent_fk | Modified |  | Constraint\n"
                  "    CheckConstraints | stock_qty_check | Modified | CheckClause, | Constraint\n"
                  "[Views] modified\n"
                  "  Views | only_target | Not in Source |  | \n"
                  "[Functions] modified\n"
                  "  Functions | f_body | Modified |  | Definition\n")
      << text;
}

TEST_F(MySQLCompareLiveTest, ADatabaseEqualsItsSnapshot) {
  test::TMySQLTestDatabase database(*FServer, "_2");
  database.ExecAll(kCommon);
  database.ExecAll(kSource);
  auto project = MySQLProject();
  std::unique_ptr<TSchema> live = Load(database, *project->Options());
  ASSERT_NE(live, nullptr);
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const fs::path dir =
      fs::temp_directory_path() / ("orv-cmp-my-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto connection = database.Connection();
  connection->SnapshotName = (dir / "source.xml").string();
  bool saved = false;
  // Saving only borrows the schema, which is still needed below as the source side.
  SaveSnapshotFile(live.get(), *connection, dir.string(), saved);
  ASSERT_TRUE(saved);
  TSnapshotConnection snapshot;
  snapshot.Filename = (dir / "source.xml").string();
  // The snapshot is read back through TServer with the same project options that the live load
  // used, so the options can't cause a difference.
  TServer side(&snapshot, TConnectSide::csiTarget, nullptr, project->Options());
  side.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> reloaded = side.TakeSchema();
  // Removed before the check on the loaded schema, so the directory goes even when reloading gave
  // nothing.
  fs::remove_all(dir);
  ASSERT_NE(reloaded, nullptr);
  test::TCompareRun run(std::move(live), std::move(reloaded), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_EQ(test::ResultsText(run.Results()), "");
  EXPECT_FALSE(run.Results().HasDifference());
}

TEST_F(MySQLCompareLiveTest, ADatabaseEqualsItsSecondLoad) {
  test::TMySQLTestDatabase database(*FServer, "_1");
  database.ExecAll(kCommon);
  database.ExecAll(kSource);
  auto project = MySQLProject();
  std::unique_ptr<TSchema> first = Load(database, *project->Options());
  // The second load builds a separate schema from the unchanged database, so a reported difference
  // would come from loading or comparing and not from the data.
  std::unique_ptr<TSchema> second = Load(database, *project->Options());
  ASSERT_TRUE(first && second);
  test::TCompareRun run(std::move(first), std::move(second), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_FALSE(run.Results().HasDifference());
  EXPECT_EQ(test::ResultsText(run.Results()), "");
}

} // namespace
} // namespace orv
