// Column positions with the column order kept: positions are the server's attribute numbers,
// with the gap a column dropped earlier leaves (a column the server appends takes the number
// after the last one ever used); the gap itself is no difference, a table whose order survives
// dropping and appending columns is altered in place, and one whose order does not is rebuilt.

#include "pg_live_round_trip.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

TEST(PostgreSQLColumnOrderTest, PositionsAreAttributeNumbersAndKeptOrderConverges) {
  ORV_REQUIRE_POSTGRES(server);
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterPostgreSQLLoader();
  const std::string tag = "orv_co_" + std::to_string(::getpid());
  const fs::path work = fs::temp_directory_path() / tag;
  fs::create_directories(work);
  std::string output;
  auto admin = [&](const std::string& SQL) {
    ASSERT_EQ(test::RunPsql(server, server.Database, "-c " + test::ShellQuoted(SQL), output), 0) << output;
  };
  auto run = [&](const std::string& Database, const std::string& SQL) {
    const fs::path file = work / "edit.sql";
    std::ofstream(file, std::ios::binary) << SQL;
    ASSERT_NO_THROW(test::ApplyWithPsql(server, Database, file));
  };
  const std::string source = tag + "_s", target = tag + "_t";
  struct TCase {
    const char* Label;
    const char* SourceSQL;
    const char* TargetSQL;
    bool Converges;
  };
  const TCase cases[] = {
      // The target's gap (b dropped long ago) is no difference; its extra last column goes.
      {"gap and a column dropped at the end", "create table t (a integer, c integer, d integer);",
       "create table t (a integer, b integer, c integer, d integer, e text); alter table t drop column b;", true},
      {"column appended at the end", "create table t (a integer, c integer, d integer);",
       "create table t (a integer, c integer);", true},
      // Inserting in the middle needs a rebuild, which this table (a new NOT NULL column) refuses.
      {"column inserted in the middle", "create table t (a integer, m integer not null, c integer);",
       "create table t (a integer, c integer);", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    for (const std::string& db : {source, target}) {
      admin("drop database if exists " + db + " with (force)");
      admin("create database " + db);
    }
    run(source, c.SourceSQL);
    run(target, c.TargetSQL);
    if (std::string(c.Label) == "gap and a column dropped at the end") {
      std::unique_ptr<TPostgreSQLSchemaModel> model = test::LoadLiveModel(server, target, "public");
      ASSERT_TRUE(model);
      const auto* table = model->Tables().As<const TPostgreSQLModelTable>(0);
      ASSERT_TRUE(table);
      std::string positions;
      for (TObject* item : table->Columns())
        if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item))
          positions += column->ColName + std::to_string(column->ColPos) + " ";
      EXPECT_EQ(positions, "a1 c3 d4 e5 ");
    }
    const test::TRoundTripOutcome outcome = test::RunLiveRoundTrip(server, source, target, "public", true,
                                                                   work / "script.sql");
    if (c.Converges) {
      EXPECT_TRUE(outcome.Converged) << outcome.Refusal;
    }
    else
      EXPECT_NE(outcome.Refusal.find("public.t.m"), std::string::npos) << outcome.Refusal;
  }
  for (const std::string& db : {source, target})
    admin("drop database if exists " + db + " with (force)");
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

} // namespace
} // namespace orv
