// A column that goes takes the CHECK constraints over it: the target holds a column the source
// lacks, with checks on it alone and on it with a kept column. orvmain compares the pair and
// saves the script through its On Completion step, from the live source and from a snapshot
// of it; each script goes through the `mariadb` client, drops every check once, and leaves no
// difference. The other way round the column and its checks are made. A MariaDB check written
// with a column that stays is removed through the column, from a live target and from a
// target's snapshot alike.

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

class MySQLCheckDropRoundTripTestBase : public ::testing::Test, protected TOrvmainRuns {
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

class MySQLCheckDropRoundTripTest : public MySQLCheckDropRoundTripTestBase,
                                    public ::testing::WithParamInterface<bool> {};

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

// ---- Checks written with their column, the column kept -----------------------------------

/// Two versions of one table; each is the source once and the target once. Every version holds
/// the table-level check ck_c, which no script may touch.
struct TColumnCheckCase {
  const char* Name;
  const char* A;
  const char* B;
  /// What the script that makes the target B of A holds, and the one that makes it A of B:
  /// pieces split at '|', in this order.
  const char* IntoB;
  const char* IntoA;
};

const TColumnCheckCase kColumnCheckCases[] = {
    // MariaDB's JSON is LONGTEXT with a check json_valid(j) written with the column: the
    // retype's MODIFY takes the check along; the other way the column's definition brings it,
    // still the column's own.
    {"JsonRetypedToText",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, j JSON, c INT, CONSTRAINT ck_c CHECK (c > 0))",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, j TEXT, c INT, CONSTRAINT ck_c CHECK (c > 0))",
     "-- Check j goes with its column",
     "MODIFY COLUMN `j` longtext CHARSET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL CHECK (json_valid(`j`));"},
    // Only the check goes: the column is written again as it is, without the check; the other
    // way it is written with it.
    {"InlineCheckDroppedColumnKept",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, k INT CHECK (k > 0), c INT, "
     "CONSTRAINT ck_c CHECK (c > 0))",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, k INT, c INT, CONSTRAINT ck_c CHECK (c > 0))",
     "MODIFY COLUMN `k` int(11) DEFAULT NULL;", "MODIFY COLUMN `k` int(11) DEFAULT NULL CHECK (`k` > 0);"},
    // The check changes: the old one goes by a MODIFY, the new one comes with the column's
    // definition.
    {"InlineCheckChanged",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, k INT CHECK (k > 0), c INT, "
     "CONSTRAINT ck_c CHECK (c > 0))",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, k INT CHECK (k > 10), c INT, "
     "CONSTRAINT ck_c CHECK (c > 0))",
     "MODIFY COLUMN `k` int(11) DEFAULT NULL;|MODIFY COLUMN `k` int(11) DEFAULT NULL CHECK (`k` > 10);",
     "MODIFY COLUMN `k` int(11) DEFAULT NULL;|MODIFY COLUMN `k` int(11) DEFAULT NULL CHECK (`k` > 0);"},
    // The check changes and the column is retyped: the retype's MODIFY takes the old check.
    {"InlineCheckChangedColumnRetyped",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, k INT CHECK (k > 0), c INT, "
     "CONSTRAINT ck_c CHECK (c > 0))",
     "CREATE TABLE t (id INT NOT NULL PRIMARY KEY, k BIGINT CHECK (k > 10), c INT, "
     "CONSTRAINT ck_c CHECK (c > 0))",
     "-- Check k goes with its column", "-- Check k goes with its column"},
};

struct TColumnCheckRun {
  TColumnCheckCase Case;
  bool Forward; // A is the source
};

class MySQLColumnCheckRoundTripTest : public MySQLCheckDropRoundTripTestBase,
                                      public ::testing::WithParamInterface<TColumnCheckRun> {};

/// Whether Text holds the pieces of Pieces (split at '|') one after the other.
bool HoldsInOrder(const std::string& Text, const std::string& Pieces) {
  size_t at = 0;
  for (size_t start = 0; start <= Pieces.size();) {
    const size_t bar = std::min(Pieces.find('|', start), Pieces.size());
    at = Text.find(Pieces.substr(start, bar - start), at);
    if (at == std::string::npos)
      return false;
    start = bar + 1;
  }
  return true;
}

// Named after the fault: MariaDB refuses to drop a check written with its column by name, so
// a script that kept the column and dropped or changed its check (or retyped the column, whose
// MODIFY had already taken the check) stopped there; a target read from a snapshot did not
// know which checks these were.
TEST_P(MySQLColumnCheckRoundTripTest, ACheckWrittenWithItsKeptColumnIsRemovedThroughTheColumn) {
  const TColumnCheckRun run = GetParam();
  TMySQLTestDatabase source(*FServer, "_s");
  TMySQLTestDatabase live_target(*FServer, "_l");
  TMySQLTestDatabase snap_target(*FServer, "_n");
  source.ExecAll({run.Forward ? run.Case.A : run.Case.B});
  for (TMySQLTestDatabase* target : {&live_target, &snap_target})
    target->ExecAll({run.Forward ? run.Case.B : run.Case.A});

  const fs::path snapshot = FFolder / "target-snapshot.xml";
  const fs::path live_script = FFolder / "live.sql";
  const fs::path snap_script = FFolder / "snapshot.sql";
  // The snapshot is of the target its script is applied to: a script names its database.
  EXPECT_EQ(RunProject(SaveProject("ColumnCheckSave", source.Connection().get(), snap_target,
                                   {{TCompAction::caSaveTgtSnap, snapshot}})),
            5);
  EXPECT_EQ(RunProject(SaveProject("ColumnCheckLive", source.Connection().get(), live_target,
                                   {{TCompAction::caSyncSave, live_script}})),
            5);
  ASSERT_TRUE(fs::exists(snapshot)) << ReadFileText(FFolder / "orv" / "stderr.txt");
  // The snapshot keeps the level of the checks that have it, and only of those.
  const std::string snapshot_text = ReadFileText(snapshot);
  const bool target_has_inline = std::string(run.Forward ? run.Case.B : run.Case.A).find(" CHECK (k") !=
                                     std::string::npos ||
                                 std::string(run.Forward ? run.Case.B : run.Case.A).find(" JSON") !=
                                     std::string::npos;
  EXPECT_EQ(snapshot_text.find("<ColumnLevel>1</ColumnLevel>") != std::string::npos, target_has_inline);
  EXPECT_EQ(snapshot_text.find("<ColumnLevel>0</ColumnLevel>"), std::string::npos);
  TSnapshotConnection from_snapshot;
  from_snapshot.Filename = snapshot.string();
  EXPECT_EQ(RunProject(SaveProject("ColumnCheckSnapshot", source.Connection().get(), &from_snapshot,
                                   {{TCompAction::caSyncSave, snap_script}})),
            5);

  const std::pair<TMySQLTestDatabase*, fs::path> runs[] = {{&live_target, live_script},
                                                           {&snap_target, snap_script}};
  for (const auto& [target, script] : runs) {
    SCOPED_TRACE(script.filename().string());
    ASSERT_TRUE(fs::exists(script)) << ReadFileText(FFolder / "orv" / "stderr.txt");
    const std::string text = ReadFileText(script);
    EXPECT_EQ(Drops(text, "ck_c"), 0) << text;
    EXPECT_TRUE(HoldsInOrder(text, run.Forward ? run.Case.IntoA : run.Case.IntoB)) << text;
    for (const char* column : {"j", "k"})
      EXPECT_EQ(Drops(text, column), 0) << "no check written with its column is dropped by name\n" << text;
    const TClientRun applied = RunMariaDBClient(*FServer, target->Name, script);
    ASSERT_TRUE(applied.Ok()) << applied.Errors << "\nscript:\n" << text;
    EXPECT_EQ(Left(source, *target), "") << "script:\n" << text;
  }
  // Both scripts are one text apart from the database's name: the snapshot target knows the
  // checks' level as the live one does.
  const auto body = [](const fs::path& Script) {
    const std::string text = ReadFileText(Script);
    const size_t use = text.find("\nUSE ");
    return use == std::string::npos ? text : text.substr(text.find('\n', use + 1));
  };
  EXPECT_EQ(body(live_script), body(snap_script));
}

std::vector<TColumnCheckRun> ColumnCheckRuns() {
  std::vector<TColumnCheckRun> runs;
  for (const TColumnCheckCase& c : kColumnCheckCases)
    for (bool forward : {true, false})
      runs.push_back({c, forward});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(BothWays, MySQLColumnCheckRoundTripTest, ::testing::ValuesIn(ColumnCheckRuns()),
                         [](const ::testing::TestParamInfo<TColumnCheckRun>& Info) {
                           return std::string(Info.param.Case.Name) + (Info.param.Forward ? "Forward" : "Back");
                         });

INSTANTIATE_TEST_SUITE_P(BothWays, MySQLCheckDropRoundTripTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return Info.param ? std::string("TargetHasTheColumn") : std::string("SourceHasTheColumn");
                         });

} // namespace
} // namespace orv::test
