// A column that goes takes the CHECK constraints over it: the target holds a column the source
// lacks, with checks on it alone and on it with a kept column. orvmain compares the pair and
// saves the script through its On Completion step, from the live source and from a snapshot
// of it; each script goes through the `mariadb` client, drops every check once, and leaves no
// difference. The other way round the column and its checks are made.

#include "mysql_client.h"
#include "mysql_round_trip.h"
#include "orvmain_runs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kWithoutTheColumn = {
    "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, a INT, b INT, CONSTRAINT ck_a CHECK (a >= 0))",
};

// A check on the column alone, a check over it and a kept column, and a check written with
// the column (MariaDB names that one after the column and drops it only with the column).
const std::vector<std::string> kWithTheColumn = {
    "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, a INT, b INT, x INT CHECK (x < 100), "
    "CONSTRAINT ck_a CHECK (a >= 0), CONSTRAINT ck_x CHECK (x > 0), CONSTRAINT ck_xa CHECK (x > a))",
};

class MySQLCheckDropRoundTripTest : public ::testing::TestWithParam<bool>, protected TOrvmainRuns {
protected:
  void SetUp() override {
    FServer = MariaDBTestServer();
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
  }

  std::string Left(TMySQLTestDatabase& Source, TMySQLTestDatabase& Target) {
    auto project = MySQLScriptProject();
    std::string left;
    TScriptOutcome outcome = MakeScript(*project, Source, Target, &left);
    EXPECT_TRUE(outcome.Succeeded) << outcome.Message;
    return left;
  }

  std::optional<TTestServer> FServer;
};

/// How often the script drops the check Name.
int Drops(const std::string& Script, const std::string& Name) {
  const std::regex drop("DROP (CONSTRAINT|CHECK) (IF EXISTS )?`" + Name + "`", std::regex::icase);
  return static_cast<int>(std::distance(std::sregex_iterator(Script.begin(), Script.end(), drop),
                                        std::sregex_iterator()));
}

// Named after the fault: the compare's drop of a check and the drop that the column's own
// drop asks for came out as two statements, and the server refused the second; a check
// written with its column was dropped by name, which MariaDB refuses as well.
TEST_P(MySQLCheckDropRoundTripTest, ChecksOverADroppedColumnAreDroppedOnce) {
  const bool target_has_column = GetParam();
  TMySQLTestDatabase source(*FServer, "_s");
  TMySQLTestDatabase live_target(*FServer, "_l");
  TMySQLTestDatabase snap_target(*FServer, "_n");
  source.ExecAll(target_has_column ? kWithoutTheColumn : kWithTheColumn);
  for (TMySQLTestDatabase* target : {&live_target, &snap_target})
    target->ExecAll(target_has_column ? kWithTheColumn : kWithoutTheColumn);

  const fs::path snapshot = FFolder / "source-snapshot.xml";
  const fs::path live_script = FFolder / "live.sql";
  const fs::path snap_script = FFolder / "snapshot.sql";
  EXPECT_EQ(RunProject(SaveProject("CheckDropLive", source.Connection().get(), live_target,
                                   {{TCompAction::caSaveSrcSnap, snapshot}, {TCompAction::caSyncSave, live_script}})),
            5);
  ASSERT_TRUE(fs::exists(snapshot)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  TSnapshotConnection from_snapshot;
  from_snapshot.Filename = snapshot.string();
  EXPECT_EQ(RunProject(SaveProject("CheckDropSnapshot", &from_snapshot, snap_target,
                                   {{TCompAction::caSyncSave, snap_script}})),
            5);

  const std::pair<TMySQLTestDatabase*, fs::path> runs[] = {{&live_target, live_script},
                                                           {&snap_target, snap_script}};
  for (const auto& [target, script] : runs) {
    SCOPED_TRACE(script.filename().string());
    ASSERT_TRUE(fs::exists(script)) << ReadFileText(FFolder / "orv" / "stderr.txt");
    const std::string text = ReadFileText(script);
    for (const char* check : {"ck_x", "ck_xa"})
      EXPECT_EQ(Drops(text, check), target_has_column ? 1 : 0) << check << "\n" << text;
    EXPECT_EQ(Drops(text, "ck_a"), 0) << text;
    EXPECT_EQ(Drops(text, "x"), 0) << "a check written with its column goes with it\n" << text;
    const TClientRun applied = RunMariaDBClient(*FServer, target->Name, script);
    ASSERT_TRUE(applied.Ok()) << applied.Errors << "\nscript:\n" << text;
    EXPECT_EQ(Left(source, *target), "") << "script:\n" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(BothWays, MySQLCheckDropRoundTripTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("TargetHasTheColumn") : std::string("SourceHasTheColumn");
                         });

} // namespace
} // namespace orv::test
