/*
 * Drives TServer, one side of a comparison, mostly over snapshot files written to a temporary
 * folder. The fixture wires two callbacks into a side: one collects results, the other collects
 * progress messages and positions. A test sets up a connection, builds the side on a pointer to
 * it, wires it, sends requests and then reads the collected vectors. Wire has to run before the
 * request, because a report made earlier would not be recorded. The last test stands apart and
 * checks the mapping from run status to result status.
 */
#include "loader/server.h"

#include "loader/snapshot_load.h"
#include "model/base_schema.h"
#include "model/model_classes.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/table.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv {

// One report of a side. Schema is set for the two load-done statuses and Text for the others, so a
// test looks at Status first to know which field has meaning.
struct TCallbackRecord {
  TStatusResult Status;
  std::string Text;
  // Not owned: it points at the schema the side reported. Tests compare the address, or use it
  // while the side or the pointer from TakeSchema still holds the object.
  TSchema* Schema = nullptr;
};

class ServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    // The process id and the test name together make the folder unique, so test processes running
    // at the same time do not delete each other's files in TearDown.
    dir = fs::temp_directory_path() /
          ("orv-server-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    ::unsetenv("SQLLARCH_USE_CLEAN_PG_LOADER");
  }
  void TearDown() override {
    fs::remove_all(dir);
    ::unsetenv("SQLLARCH_USE_CLEAN_PG_LOADER");
  }

  // Connects Side to the vectors of the fixture. The lambdas capture this, so the side must not
  // report after the fixture is gone. Several sides may be wired to one fixture; their results
  // then land in the same vector in the order of the requests.
  void Wire(TServer& Side) {
    Side.OnCallback = [this](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                             TStatusResult Status, bool&) {
      TCallbackRecord r{Status, {}, nullptr};
      // The command data is read as a schema only for the load-done statuses. For the other
      // statuses it is read as text, which is how failures and plain answers reach the tests.
      if (Status == TStatusResult::srLoadDone || Status == TStatusResult::srLoadDoneNoDep)
        r.Schema = CommandSchema(Data);
      else
        r.Text = CommandText(Data);
      results.push_back(r);
    };
    Side.SetFlow(std::make_unique<TFlowCallback>(
        [this](int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
               TStatusResult, int64_t Pos, int64_t) {
          // Message and position are pushed in the same call, so entry i of progress belongs to
          // entry i of positions.
          progress.push_back(Msg);
          positions.push_back(Pos);
        }));
  }

  // Saves a schema with the list "dbo,sales" and one table, "orders", and returns the path. The
  // tests rely on both facts: one table after a load, and that exact list when the schema names
  // are asked for.
  fs::path WriteSnapshot() {
    TBaseSchema schema;
    schema.SchemasList = "dbo,sales";
    auto table = std::make_unique<TBaseTable>();
    table->SetName("orders");
    schema.Tables().Add(std::move(table));
    TSnapshotConnection connection;
    connection.SnapshotName = (dir / "side.xml").string();
    bool ok = false;
    // The message, not the flag, is what is checked here: the text carries the full path, so a
    // snapshot written to another place fails the test that asked for it.
    EXPECT_EQ(SaveSnapshotFile(&schema, connection, dir.string(), ok),
              "Snapshot " + (dir / "side.xml").string() + " saved");
    return dir / "side.xml";
  }

  fs::path dir;
  std::vector<TCallbackRecord> results;
  std::vector<std::string> progress;
  std::vector<int64_t> positions;
};

TEST_F(ServerTest, ASnapshotSideLoadsThroughTheSnapshotLoader) {
  TSnapshotConnection connection;
  connection.Filename = WriteSnapshot().string();
  TOptions options;
  TServer side(&connection, TConnectSide::csiTarget, nullptr, &options);
  Wire(side);
  side.LoadSchema(/*AsDataLoad=*/false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srLoadDone);
  ASSERT_NE(results[0].Schema, nullptr);
  auto schema = side.TakeSchema();
  // The callback and TakeSchema give the same object, not two copies. TakeSchema hands over
  // ownership, so from here the local pointer keeps the schema alive for the checks.
  EXPECT_EQ(schema.get(), results[0].Schema);
  EXPECT_EQ(static_cast<TBaseSchema*>(schema.get())->Tables().Count(), 1);
  EXPECT_EQ(progress.front(), "Connecting to database...");
  EXPECT_EQ(progress.back(), "Completed Target load...");
  // Equal neighbours count as sorted, so a position may repeat between messages but may not go
  // back.
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST_F(ServerTest, APreviewReportsWithoutDependencyAnalysis) {
  TSnapshotConnection connection;
  connection.Filename = WriteSnapshot().string();
  // The cast gives the null argument the type const TOptions*, so the constructor is chosen by a
  // pointer type even though the side has no options.
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  // The action is set before LoadSchema because it turns the same call into a preview. The preview
  // still reports srLoadDone; what differs is the last message and that no message mentions
  // dependencies.
  side.Action = TCUAction::taLoadSchemaPreview;
  side.LoadSchema(false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srLoadDone);
  EXPECT_EQ(progress.back(), "Finished loading schema preview...");
  for (const std::string& p : progress)
    EXPECT_EQ(p.find("dependencies"), std::string::npos) << p;
}

TEST_F(ServerTest, AMissingSnapshotIsReportedByTheFactory) {
  TSnapshotConnection connection;
  connection.Filename = (dir / "nope.xml").string();
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  side.LoadSchema(false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(results[0].Text, "Snapshot file " + connection.Filename + " is missing");
}

TEST_F(ServerTest, ACancelBeforeTheSchemaIsTakenReportsNothing) {
  TSnapshotConnection connection;
  connection.Filename = WriteSnapshot().string();
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  // The cancel comes before the load starts and is still in force when it runs: LoadSchema does
  // not clear it. Neither a success nor a failure is reported, and there is no schema to take.
  side.DoCancel();
  side.LoadSchema(false);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(side.TakeSchema(), nullptr);
}

TEST_F(ServerTest, PostgreSQLNeedsTheCleanLoaderSwitch) {
  TPGConnection connection;
  connection.SetLoadType(TLoadType::ltPostgres);
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  // SetUp removed the environment variable and the options are null, so nothing switches the
  // loader on. The request ends with the failure text and reaches no server.
  side.LoadSchema(false);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srCmdFail);
  // The fixed text, then how to switch the loader on.
  EXPECT_EQ(results[0].Text, "The clean PostgreSQL loader is disabled in database preferences.\n"
                             "Switch it on with SQLLARCH_USE_CLEAN_PG_LOADER=1 for a run, or with the preference "
                             "UseCleanPostgreSQLLoader (DBSettings in LarchOptions.xml) for every run.");

  struct Case {
    const char* value;
    bool on;
  };
  // Spaces around the value and its letter case do not matter, so " Yes " and "ON" count as on. A
  // word outside the accepted ones, such as "enabled", and an empty value leave the loader off.
  // The options are null, so the variable alone is under test.
  for (const Case& c : {Case{" Yes ", true}, Case{"1", true}, Case{"ON", true},
                        Case{"enabled", false}, Case{"", false}}) {
    SCOPED_TRACE(c.value);
    ::setenv("SQLLARCH_USE_CLEAN_PG_LOADER", c.value, 1);
    EXPECT_EQ(UseCleanPostgreSQLLoader(nullptr), c.on);
  }
}

TEST_F(ServerTest, InteractiveRequestsOfASnapshotSide) {
  TSnapshotConnection connection;
  connection.Filename = WriteSnapshot().string();
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  side.TestConnection();
  side.LoadServerDefaults();
  side.LoadServers();
  // Three requests give exactly three results, in the order they were sent. The answer for the
  // server defaults is a success with an empty text, not a failure.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].Text, "Connected successfully");
  EXPECT_EQ(results[0].Status, TStatusResult::srConnected);
  EXPECT_EQ(results[1].Text, "");
  EXPECT_EQ(results[1].Status, TStatusResult::srCmdSuccess);
  EXPECT_EQ(results[2].Status, TStatusResult::srCmdSuccess);
}

TEST_F(ServerTest, TheSchemaListOfASnapshotIsTheListItsSchemaKeeps) {
  TSnapshotConnection connection;
  connection.Filename = WriteSnapshot().string();
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  side.LoadSchemaNames();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srCmdSuccess);
  EXPECT_EQ(results[0].Text, "dbo,sales");

  // A missing file is told twice: the factory's own text, then the loader that was not made.
  results.clear();
  // The side holds a pointer to the connection, so a file name changed after the side was built is
  // used by its next request.
  connection.Filename = (dir / "gone.xml").string();
  side.LoadSchemaNames();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(results[0].Text, "Snapshot file " + connection.Filename + " is missing");
  EXPECT_EQ(results[1].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(results[1].Text, "Cannot create a schema loader component");
}

// A snapshot file that is there but holds no schema gives no schema list, and says why.
TEST_F(ServerTest, ADamagedSnapshotHasNoSchemaList) {
  TSnapshotConnection connection;
  connection.Filename = (dir / "damaged.xml").string();
  {
    // The elements are left open on purpose. The stream is a temporary that closes at the end of
    // the statement, so the whole text is on disk before the side reads it.
    std::ofstream(connection.Filename) << "<Snapshot><Schema Class=\"BaseSchema\"><Tables>";
  }
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  side.LoadSchemaNames();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(results[0].Text, "Failed to load snapshot schema");
}

TEST_F(ServerTest, OnlyALiveOracleSideHasNoServerDefaults) {
  TOracleConnection oracle;
  TServer live(&oracle, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(live);
  live.LoadServerDefaults();
  // A snapshot of an Oracle schema is no server: it answers as every snapshot does.
  TSnapshotConnection snapshot;
  snapshot.Filename = WriteSnapshot().string();
  snapshot.SetLoadType(TLoadType::ltOracle);
  TServer file(&snapshot, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(file);
  file.LoadServerDefaults();
  // Both sides write into the same results, the live one first. The second has the load type
  // Oracle too, so the different answers come from the kind of connection and not from the load
  // type.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Status, TStatusResult::srConnectFail);
  EXPECT_EQ(results[0].Text, "Feature not available to Oracle");
  EXPECT_EQ(results[1].Status, TStatusResult::srCmdSuccess);
  EXPECT_EQ(results[1].Text, "");
}

TEST_F(ServerTest, SavingASnapshotReportsTheFileOrWhyNot) {
  TBaseSchema schema;
  TSnapshotConnection connection;
  TServer side(&connection, TConnectSide::csiSource, nullptr, static_cast<const TOptions*>(nullptr));
  Wire(side);
  // Three saves on one side: with no name yet, with a name lacking an extension, and with no
  // schema. The first fails as srCmdFailErr, the last as srCmdFail.
  side.SaveSnapshot(&schema);
  connection.SnapshotName = (dir / "kept").string();
  side.SaveSnapshot(&schema);
  side.SaveSnapshot(nullptr);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].Status, TStatusResult::srCmdFailErr);
  EXPECT_EQ(results[0].Text, "Cannot save snapshot with blank filename.");
  EXPECT_EQ(results[1].Status, TStatusResult::srCmdSuccess);
  EXPECT_EQ(results[1].Text, "Snapshot " + (dir / "kept.xml").string() + " saved");
  EXPECT_EQ(connection.SnapshotName, (dir / "kept.xml").string()) << "the full name is kept";
  EXPECT_TRUE(fs::exists(dir / "kept.xml"));
  // A later failure of the same side repeats its first text.
  EXPECT_EQ(results[2].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(results[2].Text, "Cannot save snapshot with blank filename.");
}

TEST(ServerStatus, RunStatusMapsToStatusResult) {
  struct Case {
    TRunStatus run;
    TStatusResult result;
  };
  const Case cases[] = {{TRunStatus::rsOK, TStatusResult::srCmdSuccess},
                        {TRunStatus::rsError, TStatusResult::srCmdFail},
                        {TRunStatus::rsNotSupported, TStatusResult::srNotSupported},
                        {TRunStatus::rsConnecting, TStatusResult::srFlowStart},
                        {TRunStatus::rsProgress, TStatusResult::srFlowProgress},
                        {TRunStatus::rsConnectDone, TStatusResult::srFlowDone},
                        {TRunStatus::rsUnknown, TStatusResult::srNone},
                        {TRunStatus::rsCancel, TStatusResult::srNone}};
  // Unknown and cancelled runs both become srNone, so the result status alone cannot tell them
  // apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.run));
    EXPECT_EQ(TServer::RunStatusToStatusResult(c.run), c.result);
  }
}

} // namespace orv
