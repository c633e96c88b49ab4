// Rows of a SQL Server query as the script runner and ad-hoc queries show them: exact texts
// for every type, binary values in hexadecimal, and the row limit.

#include "loader/sqlserver/sql_physical_connect.h"

#include "db/recorded_connection.h"
#include "model/sql_connection.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using db::TFieldType;

// Type serves as column name, type name and trace text, while Field is the kind the conversion
// goes by. Cell is a null flag with the raw value as the driver delivers it; empty braces make a
// NULL.
struct TCellCase {
  const char* Type;
  TFieldType Field;
  db::TDbCell Cell;
  const char* Expected;
};

class SQLServerRowsTest : public ::testing::Test {
protected:
  // A new fixture object is made for every test, so a MaxRecords set in one test does not reach
  // another.
  void SetUp() override {
    info.SetServerName("sqlhost");
    info.SetDatabase("Sales");
    info.SetUseWinAuth(false);
    info.SetUserName("u");
  }
  /// The rows OpenQuery delivers for one recorded result of the given cells.
  std::vector<std::vector<std::string>> Rows(const std::vector<TCellCase>& Cases, int RowCount,
                                             int MaxBlob = 102400) {
    db::TFixtureEntry entry;
    entry.Sql = "SELECT * FROM dbo.kinds";
    db::TDbRow row;
    for (const TCellCase& c : Cases) {
      entry.Columns.push_back({c.Type, c.Field, 0, 0, 0, c.Type});
      row.push_back(c.Cell);
    }
    // The same row is repeated RowCount times, which is enough for tests that only count the rows.
    for (int i = 0; i < RowCount; ++i)
      entry.Rows.push_back(row);
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
    recorded->AddEntries({entry});
    TSQLPhysicalConnect connect(std::move(recorded));
    // The row limit is read from info through this binding, so a test sets info.MaxRecords before
    // it calls Rows.
    connect.SetConnection(&info);
    db::TDbConnectParams params;
    params.Provider = db::TDbProvider::dpRecorded;
    // Opens the recorded database directly. OpenConnection is not involved, so the single recorded
    // entry is all these tests need.
    connect.DB()->Open(params);
    connect.MaxBlobSize = MaxBlob;
    std::vector<std::vector<std::string>> rows;
    connect.OnDataLoad = [&](TObject*, std::unique_ptr<TRowData> Data, int64_t, TDataStatus&) {
      // The read ends with a closing row that carries a status and no column data; without this
      // check it would be counted as a record.
      if (!Data->ColData.empty())
        rows.push_back(Data->ColData);
    };
    EXPECT_TRUE(connect.OpenQuery(entry.Sql)) << connect.ErrorMsg();
    return rows;
  }
  TSQLConnection info;
};

// Numbers and times must come through as text: the decimal here has 30 digits, more than a double
// can hold, and the times keep all seven fractional digits. A bit of 1 reads "True", and bytes
// become upper-case hex after 0x, so the image "AB" gives 0x4142. Empty binary gives an empty text
// and no bare 0x, which keeps it apart from the "(null)" of a NULL.
TEST_F(SQLServerRowsTest, EveryTypeGivesItsExactText) {
  const std::vector<TCellCase> cases = {
      {"decimal(38,10)", TFieldType::ftFMTBcd, {false, "12345678901234567890.0123456789"},
       "12345678901234567890.0123456789"},
      {"money", TFieldType::ftCurrency, {false, "922337203685477.5807"}, "922337203685477.5807"},
      {"float", TFieldType::ftFloat, {false, "0.10000000000000001"}, "0.10000000000000001"},
      {"real", TFieldType::ftSingle, {false, "3.4028235E+38"}, "3.4028235E+38"},
      {"bigint", TFieldType::ftLargeint, {false, "-9223372036854775808"}, "-9223372036854775808"},
      {"datetime2(7)", TFieldType::ftDateTime, {false, "2024-02-29 23:59:59.1234567"},
       "2024-02-29 23:59:59.1234567"},
      {"time(7)", TFieldType::ftTime, {false, "12:34:56.1234567"}, "12:34:56.1234567"},
      {"datetimeoffset", TFieldType::ftTimeStampOffset, {false, "2024-02-29 23:59:59.1234567 +05:30"},
       "2024-02-29 23:59:59.1234567 +05:30"},
      {"datetime", TFieldType::ftDateTime, {false, "1899-12-30 00:00:00.000"},
       "1899-12-30 00:00:00.000"},
      {"bit", TFieldType::ftBoolean, {false, "1"}, "True"},
      {"uniqueidentifier", TFieldType::ftGuid, {false, "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
       "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
      {"varbinary", TFieldType::ftVarBytes, {false, std::string("\x00\xff\x10", 3)}, "0x00FF10"},
      {"binary empty", TFieldType::ftBytes, {false, ""}, ""},
      {"image", TFieldType::ftBlob, {false, "AB"}, "0x4142"},
      {"nvarchar", TFieldType::ftWideString, {false, "Grüße"}, "Grüße"},
      {"null", TFieldType::ftInteger, {}, "(null)"},
      {"cursor", TFieldType::ftCursor, {false, "c1"}, "(Unknown data type)"},
  };
  const auto rows = Rows(cases, 1);
  // The checks on the sizes are ASSERTs because the loop indexes rows[0] and its cells.
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Type);
    EXPECT_EQ(rows[0][i], cases[i].Expected);
  }
}

TEST_F(SQLServerRowsTest, BinaryValuesAreCutForDisplayAndTheRowLimitHolds) {
  const std::vector<TCellCase> cases = {
      {"varbinary", TFieldType::ftVarBytes, {false, std::string("\x01\x02\x03\x04", 4)}, ""},
      {"nvarchar", TFieldType::ftWideString, {false, std::string(300, 'x')}, ""}};
  // The limit of 4 leaves four hex digits, two of the value's four bytes, and ".." marks the cut.
  // The 300 characters of text are far over the same limit and must arrive whole.
  const auto cut = Rows(cases, 1, /*MaxBlob=*/4);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0][0], "0x0102..");
  // Text is never cut: a cut value would read as a different one.
  EXPECT_EQ(cut[0][1].size(), 300u);

  // Zero means no rows at all, not "no limit"; a negative limit delivers all five.
  struct TLimit {
    int MaxRecords;
    size_t Rows;
  } limits[] = {{0, 0}, {2, 2}, {-1, 5}};
  for (const TLimit& limit : limits) {
    SCOPED_TRACE(limit.MaxRecords);
    info.MaxRecords = limit.MaxRecords;
    EXPECT_EQ(Rows(cases, 5).size(), limit.Rows);
  }
}

TEST_F(SQLServerRowsTest, AReadEndsWithItsClosingRow) {
  db::TFixtureEntry entry;
  entry.Sql = "SELECT id FROM dbo.t";
  entry.Columns.push_back({"id", TFieldType::ftInteger, 0, 0, 0, "int"});
  entry.Rows = {{db::TDbCell{false, "1"}}, {db::TDbCell{false, "2"}}};
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->AddEntries({entry});
  TSQLPhysicalConnect connect(std::move(recorded));
  connect.SetConnection(&info);
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  connect.DB()->Open(params);
  // Every call of the handler is recorded here, including the closing one: two records give three
  // statuses.
  std::vector<TDataStatus> statuses;
  connect.OnDataLoad = [&](TObject*, std::unique_ptr<TRowData> Data, int64_t, TDataStatus&) {
    statuses.push_back(static_cast<TDataStatus>(Data->Status));
  };
  ASSERT_TRUE(connect.OpenQuery(entry.Sql));
  // The receivers learn that the result is complete: a read that stops early never looks so.
  ASSERT_EQ(statuses.size(), 3u);
  // The closing status has to be the last one, so a receiver can take it as the end of the result.
  EXPECT_EQ(statuses.back(), TDataStatus::dsDone);
}

// The header handler runs before the first record and asks for the stop there. OpenQuery must
// notice it before delivering anything, return false and give the cancel text.
TEST_F(SQLServerRowsTest, AStopWhileARowIsFilledDeliversNoRecordForIt) {
  db::TFixtureEntry entry;
  entry.Sql = "SELECT id FROM dbo.t";
  entry.Columns.push_back({"id", TFieldType::ftInteger, 0, 0, 0, "int"});
  entry.Rows = {{db::TDbCell{false, "1"}}};
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->AddEntries({entry});
  TSQLPhysicalConnect connect(std::move(recorded));
  connect.SetConnection(&info);
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  connect.DB()->Open(params);
  int rows = 0;
  connect.OnDataHeader = [&](TObject*, std::unique_ptr<TRowHeader>, TDataStatus&) {
    connect.SetStopDataLoad(true);
  };
  // Every call counts, so zero also shows that no closing row was sent; a cancelled read must not
  // look complete.
  connect.OnDataLoad = [&](TObject*, std::unique_ptr<TRowData>, int64_t, TDataStatus&) { ++rows; };
  EXPECT_FALSE(connect.OpenQuery(entry.Sql));
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(connect.ErrorMsg(), "Cancelled by user");
}

// The receiver's answer decides whether a script goes on: dsError continues, while dsPause and
// dsSuspendTable end it. A lost server, a timed-out connection and the script's own stop messages
// end it even when the answer is dsError. The two HYT00 rows differ only in TimedOut: without the
// flag the advice is given and the script continues, with it the run ends.
TEST_F(SQLServerRowsTest, AFailedStatementNamesItsLineATimeoutAdvisesTheCommandTimeoutAndALostServerIsNoted) {
  struct TCase {
    const char* SqlState;
    const char* Message;
    TDataStatus Answer;
    bool GoesOn;
    // A null pointer means that the row checks only the outcome and not the reported text.
    const char* Expected;
    // The defaults let rows for ordinary statement errors leave both flags out.
    bool ConnectionLost = false;
    bool TimedOut = false;
  } cases[] = {
      {"42S02", "Invalid object name 'dbo.gone'.", TDataStatus::dsError, true,
       "Invalid object name 'dbo.gone'. (Line:3)\r\nIn: UPDATE dbo.gone SET x = 1"},
      {"HYT00", "Query timeout expired", TDataStatus::dsError, true,
       "Cannot complete task possibly due to timeout or server failure with limited disk "
       "space.\r\nTry edit the project and set a higher Command Timeout. Code 80040E31h "
       "(Line:3)\r\nIn: UPDATE dbo.gone SET x = 1"},
      {"42S02", "Invalid object name 'dbo.gone'.", TDataStatus::dsPause, false, nullptr},
      {"42S02", "Invalid object name 'dbo.gone'.", TDataStatus::dsSuspendTable, false, nullptr},
      // A server that went away ends the script and is noted, as on every other driver: the
      // run tells "the connection was lost" rather than a list of failed statements.
      {"08S01", "Communication link failure", TDataStatus::dsError, false,
       "Communication link failure (Line:3)\r\nIn: UPDATE dbo.gone SET x = 1", true, false},
      {"HYT00", "Query timeout expired", TDataStatus::dsError, false, nullptr, false, true},
      // The script's check of the target's rows found some: the run ends there, as the plain
      // client's does, whatever the receiver answers.
      {"42000",
       "dbo.T.c: 2 row(s) hold NULL, which the rebuilt column refuses (NOT NULL); the script "
       "stopped before changing anything",
       TDataStatus::dsError, false, nullptr},
      // So does a rebuild's copy that failed, before the old table goes.
      {"45000",
       "t: the copy into the rebuilt table failed; the script stopped before dropping the old "
       "table, its copy table was dropped and the old table keeps its rows (Data truncated)",
       TDataStatus::dsError, false, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SqlState);
    db::TFixtureEntry entry;
    entry.Sql = "UPDATE dbo.gone SET x = 1";
    // The error needs a value before its fields can be filled.
    entry.Error = db::TDbErrorInfo{};
    entry.Error->Message = c.Message;
    entry.Error->SqlState = c.SqlState;
    entry.Error->ConnectionLost = c.ConnectionLost;
    entry.Error->TimedOut = c.TimedOut;
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->AddEntries({entry});
    TSQLPhysicalConnect connect(std::move(recorded));
    connect.SetConnection(&info);
    db::TDbConnectParams params;
    params.Provider = db::TDbProvider::dpRecorded;
    connect.DB()->Open(params);
    std::string reported;
    // Status is passed by reference and carries the receiver's decision back into ExecuteQuery.
    connect.OnDataExecute = [&](TObject*, const std::string& Msg, int64_t, TDataStatus& Status,
                                std::unique_ptr<TRowData>) {
      reported = Msg;
      Status = c.Answer;
    };
    // The second argument counts lines from zero: 2 is reported as "(Line:3)". The result tells
    // whether the script may go on, not whether the statement succeeded.
    EXPECT_EQ(connect.ExecuteQuery(entry.Sql, 2), c.GoesOn);
    if (c.Expected) {
      EXPECT_EQ(reported, c.Expected);
    }
    // The flag must be down after a failure as well, whichever way the receiver answered.
    EXPECT_FALSE(connect.DataLoadActive);
    const auto& lost = connect.LostServer();
    // Either flag leaves a note of the lost server. An ordinary statement error leaves none, even
    // where it ends the script.
    ASSERT_EQ(lost.has_value(), c.ConnectionLost || c.TimedOut);
    if (lost) {
      // The description says "sqlhost", so "recorded" can only have come from the database
      // connection.
      EXPECT_EQ(lost->Server, "recorded") << "the driver names where the connection went";
      EXPECT_EQ(lost->Message, c.Message);
      // The note keeps a timeout apart from a broken link, which both end the run.
      EXPECT_EQ(lost->TimedOut, c.TimedOut);
    }
  }
}

} // namespace
} // namespace orv
