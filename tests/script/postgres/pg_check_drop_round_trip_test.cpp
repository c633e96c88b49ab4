// A column that goes takes the CHECK constraints over it: the target holds a column the source
// lacks, with checks on it alone (named, and written with the column) and on it with a kept
// column. The script, applied with psql, drops each once and leaves no difference; the other
// way round it makes the column and its checks.

#include "pg_live_round_trip.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

const char* const kWithoutTheColumn =
    "create table t (id integer primary key, a integer, b integer, constraint ck_a check (a >= 0));";
const char* const kWithTheColumn =
    "create table t (id integer primary key, a integer, b integer, x integer check (x < 100), "
    "constraint ck_a check (a >= 0), constraint ck_x check (x > 0), constraint ck_xa check (x > a));";

int Drops(const std::string& Script, const std::string& Name) {
  const std::regex drop("drop constraint (if exists )?\"?" + Name + "\"?[ ;\\n]", std::regex::icase);
  return static_cast<int>(std::distance(std::sregex_iterator(Script.begin(), Script.end(), drop),
                                        std::sregex_iterator()));
}

TEST(PostgreSQLCheckDropTest, ChecksOverADroppedColumnAreDroppedOnce) {
  ORV_REQUIRE_POSTGRES(server);
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterPostgreSQLLoader();
  const std::string tag = "orv_ck_" + std::to_string(::getpid());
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
  for (const bool target_has_column : {true, false}) {
    SCOPED_TRACE(target_has_column ? "the target has the column" : "the source has the column");
    for (const std::string& db : {source, target}) {
      admin("drop database if exists " + db + " with (force)");
      admin("create database " + db);
    }
    run(source, target_has_column ? kWithoutTheColumn : kWithTheColumn);
    run(target, target_has_column ? kWithTheColumn : kWithoutTheColumn);
    const fs::path script = work / "script.sql";
    const test::TRoundTripOutcome outcome = test::RunLiveRoundTrip(server, source, target, "public", false, script);
    EXPECT_TRUE(outcome.Converged) << outcome.Refusal;
    std::ifstream in(script, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex column(target_has_column ? "drop column \"?x\"?" : "add column \"?x\"?", std::regex::icase);
    EXPECT_TRUE(std::regex_search(text, column)) << text;
    for (const char* check : {"ck_x", "ck_xa", "t_x_check"})
      EXPECT_LE(Drops(text, check), 1) << check << "\n" << text;
    EXPECT_EQ(Drops(text, "ck_a"), 0) << text;
  }
  for (const std::string& db : {source, target})
    admin("drop database if exists " + db + " with (force)");
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

} // namespace
} // namespace orv
