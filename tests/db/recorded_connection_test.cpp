// The recorded driver: answers from a fixture, matched by statement and parameters, and keeps
// every statement it was sent; and the recording wrapper that writes such fixtures from a live
// PostgreSQL server.

#include "db/connection_factory.h"
#include "db/db_error.h"
#include "db/recorded_connection.h"
#include "db/recording_connection.h"
#include "support/db/db_test_helpers.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace orv::test {
namespace {

using db::EDbError;
using db::TDbValue;
using db::TRecordedKind;
using ::testing::HasSubstr;

// Runs the recorded driver against a stored fixture, then checks the full circle of recording live
// answers and replaying them. SetUp opens a connection from the factory with the fixture file,
// dialect and server version as options, and the helper Open sends statements through it. The
// driver answers by statement text and parameters, raises what it does not know, and logs what it
// was sent. Later tests leave the shared connection aside: one feeds malformed fixture text to the
// parser, the other records PostgreSQL answers to a temporary file and compares them with the
// replay.
class RecordedConnectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    db::TDbConnectParams params;
    params.Provider = db::TDbProvider::dpRecorded;
    params.Options["fixture"] = FixturePath("db/sqlserver_catalog.json").string();
    params.Options["dialect"] = "SQL Server";
    params.Options["server_version"] = "16.00.4095";
    FConnection = db::CreateConnection(params.Provider);
    FConnection->Open(params);
  }
  db::TRecordedConnection& Recorded() {
    // The cast is to a reference, so a factory that returned another driver would throw
    // std::bad_cast here instead of handing back a null pointer.
    return dynamic_cast<db::TRecordedConnection&>(*FConnection);
  }
  // Returns a query already standing on its first row, if there is one, so callers read fields at
  // once and call Next only for the second row. The parameter vector is taken by value, which lets
  // its elements be moved into the query.
  std::unique_ptr<db::TDbQuery> Open(const std::string& Sql, std::vector<TDbValue> Params = {}) {
    auto query = FConnection->CreateQuery();
    query->SetSQL(Sql);
    for (TDbValue& value : Params)
      query->AddParam(std::move(value));
    query->Open();
    return query;
  }
  std::unique_ptr<db::TDbConnection> FConnection;
};

TEST_F(RecordedConnectionTest, ServesRowsMatchedByStatementAndParameters) {
  EXPECT_EQ(FConnection->ServerVersion(), (db::TServerVersion{16, 0}));
  // Only the closing bracket is doubled inside bracket quoting: a]b becomes [a]]b].
  EXPECT_EQ(FConnection->QuoteIdentifier("a]b"), "[a]]b]") << "speaks the fixture's dialect";
  // White space differs from the fixture; the statement still matches.
  auto query = Open("SELECT name,  schema_id, create_date\n  FROM sys.tables\tWHERE schema_id = ?",
                    {1});
  ASSERT_EQ(query->FieldCount(), 3);
  EXPECT_EQ(query->FieldDef(0).DataType, db::TFieldType::ftWideString);
  EXPECT_EQ(query->FieldDef(0).Size, 128);
  EXPECT_EQ(query->AsString(0), "orders");
  EXPECT_EQ(query->AsInteger(1), 1);
  // 45351 is the day 2024-02-29 counted from 1899-12-30, and .25 is a quarter of a day, so this is
  // 06:00.
  EXPECT_NEAR(query->AsDateTime(2), 45351.25, 1e-9);
  // An ASSERT, because the reads below need a second row to stand on.
  ASSERT_TRUE(query->Next());
  EXPECT_EQ(query->AsString(0), "O'Brien's \"list\"");
  EXPECT_TRUE(query->IsNull(2));
  EXPECT_FALSE(query->Next());

  // Same text, parameter 2 instead of 1: the entry found has no rows, so the query is at its end
  // straight after Open, yet its three columns are still described.
  auto other = Open("SELECT name, schema_id, create_date FROM sys.tables WHERE schema_id = ?", {2});
  EXPECT_TRUE(other->Eof()) << "another parameter is another entry";
  EXPECT_EQ(other->FieldCount(), 3);

  auto blob = Open("SELECT data FROM dbo.blobs");
  EXPECT_EQ(blob->AsBytes(0), (db::TDbBytes{0x00, 0xff, 0x10}));
}

// Two entries share this statement. The first call takes the first, the second call the second,
// and the third gets the second again, because the last entry is never used up. Each test gets a
// fresh connection from SetUp, so the turn starts at the beginning.
TEST_F(RecordedConnectionTest, RepeatedStatementsTakeEntriesInTurnThenTheLast) {
  const char* sql = "SELECT SERVERPROPERTY('ProductVersion')";
  EXPECT_EQ(Open(sql)->AsString(0), "16.0.4095.4");
  EXPECT_EQ(Open(sql)->AsString(0), "16.0.4100.1");
  EXPECT_EQ(Open(sql)->AsString(0), "16.0.4100.1");
}

TEST_F(RecordedConnectionTest, UnknownStatementsAndRecordedErrorsRaise) {
  try {
    // The fixture knows this statement with other parameters, but not with this string. The
    // message must carry statement, fixture file and parameter value, so that a missing entry can
    // be found from the failure alone.
    Open("SELECT name FROM sys.tables WHERE schema_id = ?", {"1'; --"});
    FAIL() << "an unknown statement was answered";
  } catch (const EDbError& error) {
    EXPECT_THAT(error.what(), HasSubstr("SELECT name FROM sys.tables"));
    EXPECT_THAT(error.what(), HasSubstr("sqlserver_catalog.json"));
    EXPECT_THAT(error.what(), HasSubstr("1'; --"));
  }
  try {
    // Unlike the case above, this statement is in the fixture, with an error as its answer. The
    // server's code, SQLSTATE and message must come through unchanged.
    Open("SELECT * FROM sys.missing_view");
    FAIL() << "the recorded error was not raised";
  } catch (const EDbError& error) {
    EXPECT_EQ(error.Code(), 208);
    EXPECT_EQ(error.SqlState(), "42S02");
    EXPECT_THAT(error.Message(), HasSubstr("Invalid object name"));
  }
  EXPECT_THROW(FConnection->ExecSQL("DELETE FROM dbo.t"), EDbError);
  // By default an unknown command raises. With this rule it is accepted and reports -1, which
  // cannot be mistaken for a real count of affected rows.
  Recorded().SetUnknownCommandRule(db::TUnknownCommandRule::ucAccept);
  EXPECT_EQ(FConnection->ExecSQL("DELETE FROM dbo.t"), -1);
}

TEST_F(RecordedConnectionTest, RecordsEveryStatementWithItsParameters) {
  const db::TDbBytes bytes{0x00, 0xff};
  EXPECT_EQ(FConnection->ExecSQL("UPDATE dbo.t SET a = ? WHERE b IS NULL", {bytes}), 3);
  FConnection->StartTransaction();
  Open("SELECT SERVERPROPERTY('ProductVersion')");
  // The query raises, but it still appears in the expected list below: a statement is logged even
  // when no answer is found for it.
  EXPECT_THROW(Open("SELECT 'not there'"), EDbError);
  FConnection->Commit();
  // Compared as a whole, so order matters and extra entries fail the test. Opening the connection
  // in SetUp must therefore leave nothing in the log, and transaction calls appear as fixed texts
  // with no parameters.
  const std::vector<db::TRecordedStatement> expected = {
      {TRecordedKind::rkExec, "UPDATE dbo.t SET a = ? WHERE b IS NULL", {bytes}},
      {TRecordedKind::rkTransaction, "START TRANSACTION", {}},
      {TRecordedKind::rkQuery, "SELECT SERVERPROPERTY('ProductVersion')", {}},
      {TRecordedKind::rkQuery, "SELECT 'not there'", {}},
      {TRecordedKind::rkTransaction, "COMMIT", {}},
  };
  EXPECT_EQ(Recorded().Statements(), expected);
}

TEST(RecordedFixtureTest, BadFixturesNameTheFileAndEntry) {
  struct TCase {
    const char* Json;
    const char* Message;
  };
  // Entries are counted from 1 in the messages. In the fourth case the first entry is fine and the
  // second has the row [1, 2] under a single column, hence "entry 2" and "2 values for 1 columns".
  const TCase cases[] = {
      {"{}", "list of statements"},
      {"[{\"params\": []}]", "entry 1: an entry needs \"sql\""},
      {"[{\"sql\": \"x\", \"columns\": [{\"name\": \"a\", \"type\": \"ftNope\"}]}]", "ftNope"},
      {"[{\"sql\": \"x\"}, {\"sql\": \"y\", \"columns\": [{\"name\": \"a\"}], \"rows\": [[1, 2]]}]",
       "entry 2: a row has 2 values for 1 columns"},
      {"[", "parse"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Json);
    try {
      db::ParseFixture(c.Json, "bad.json");
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const EDbError& error) {
      EXPECT_THAT(error.what(), HasSubstr("bad.json"));
      EXPECT_THAT(error.what(), HasSubstr(c.Message));
    }
  }
}

TEST(RecordingConnectionTest, CapturesPostgresAnswersThatReplayTheSame) {
  ORV_REQUIRE_POSTGRES(server);
  const std::filesystem::path fixture =
      std::filesystem::temp_directory_path() / (UniqueName("orv_recorded") + ".json");
  // One column each for integer, text, binary, nullable numeric and Boolean. The doubled quote in
  // 'it''s' stands between the two placeholders, so finding the second one depends on reading the
  // literal correctly.
  const std::string statement =
      "SELECT g AS n, 'row ' || g AS label, decode('00ff', 'hex') AS raw, "
      "CASE WHEN g = 2 THEN NULL ELSE g * 1.5 END AS half, g % 2 = 0 AS even "
      "FROM generate_series(1, ?) AS g WHERE 'it''s' <> ?";
  // Runs the same query on whichever connection it is given and returns its column definitions and
  // rows. With 3 as the series end and a name that differs from the literal, the filter drops
  // nothing and three rows result.
  auto read_all = [&](db::TDbConnection& Connection) {
    auto query = Connection.CreateQuery();
    query->SetSQL(statement);
    query->AddParam(3);
    query->AddParam("O'Brien");
    query->Open();
    std::vector<db::TDbRow> rows;
    for (; !query->Eof(); query->Next())
      rows.push_back(query->CurrentRow());
    return std::make_pair(query->FieldDefs(), rows);
  };

  db::TRecordingConnection recording(db::CreateConnection(db::TDbProvider::dpPostgres));
  recording.Open(PostgresParams(server));
  const auto live = read_all(recording);
  // Must fail before WriteFixture is called, so that the error is part of the fixture and can be
  // replayed below.
  EXPECT_THROW(recording.ExecSQL("SELECT * FROM no_such_table_for_recording"), EDbError);
  recording.WriteFixture(fixture);

  db::TRecordedConnection replay;
  db::TDbConnectParams params;
  params.Options["fixture"] = fixture.string();
  replay.Open(params);
  const auto replayed = read_all(replay);
  EXPECT_EQ(replayed.first, live.first) << "columns come back as recorded";
  EXPECT_EQ(replayed.second, live.second) << "rows come back as recorded";
  // Guards the indexing that follows, which needs at least two rows.
  ASSERT_EQ(live.second.size(), 3u);
  // The length is given because the value starts with a zero byte, where a plain literal would
  // end.
  EXPECT_EQ(live.second[0][2].Data, std::string("\x00\xff", 2));
  // Row index 1 is g = 2, for which the CASE expression yields NULL.
  EXPECT_TRUE(live.second[1][3].Null);
  try {
    replay.ExecSQL("SELECT * FROM no_such_table_for_recording");
    ADD_FAILURE() << "the recorded error was not replayed";
  } catch (const EDbError& error) {
    // 42P01 is PostgreSQL's SQLSTATE for an undefined table.
    EXPECT_EQ(error.SqlState(), "42P01");
  }
  std::filesystem::remove(fixture);
}

} // namespace
} // namespace orv::test
