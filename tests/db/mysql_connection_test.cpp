// The MySQL/MariaDB driver against the MariaDB server scripts/test starts: typed values,
// escaped parameters that stay values, quoting, streaming, cancel, errors and lost sessions.

#include "db/connection_factory.h"
#include "db/db_error.h"
#include "db/recording_connection.h"
#include "support/db/db_test_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orv::test {
namespace {

using db::EDbError;
using db::TDbQuery;
using db::TDbValue;
using db::TFieldType;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(MySQLConnectionTest, OpensWithUtf8mb4AndReportsVersion) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  EXPECT_THAT(connection->ServerVersionText(), HasSubstr("MariaDB"));
  EXPECT_GE(connection->ServerVersion().Major, 10);
  auto query = OpenQuery(*connection, "SELECT @@character_set_client, @@character_set_results");
  EXPECT_EQ(query->AsString(0), "utf8mb4");
  EXPECT_EQ(query->AsString(1), "utf8mb4");
  query->Close();
  connection->Close();
  EXPECT_FALSE(connection->Connected());
}

TEST(MySQLConnectionTest, WrongPasswordIsNotInTheMessage) {
  ORV_REQUIRE_MARIADB(server);
  db::TDbConnectParams params = MariaDBParams(server);
  params.Password = "Not-The-Password-4711";
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  try {
    connection->Open(params);
    FAIL() << "a wrong password logged in";
  } catch (const EDbError& error) {
    EXPECT_EQ(error.Code(), 1045);
    EXPECT_THAT(error.what(), HasSubstr(std::to_string(server.Port)));
    EXPECT_THAT(error.what(), Not(HasSubstr(params.Password)));
  }
}

TEST(MySQLConnectionTest, TypedValuesOfCommonColumnTypes) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "typed");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() +
                      " (i1 tinyint, i2 smallint, i4 int, u4 int unsigned, i8 bigint, "
                      "n decimal(12,3), f8 double, t text, v varchar(20), c char(3), b blob, "
                      "vb varbinary(10), d date, tm time(6), ts datetime(6), ok boolean, "
                      "bits bit(12), zero date, nothing int)");
  const std::string bytes("\x00\x01\xff'\\", 5);
  const std::string small("\x00\x02", 2);
  EXPECT_EQ(connection->ExecSQL(
                "INSERT INTO " + table.Quoted() +
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, b'101010101010', "
                    "'0000-00-00', ?)",
                {-128, -32768, 2147483647, std::int64_t{4294967295LL},
                 std::int64_t{-9223372036854775807LL}, "123456789.125", 0.1, "Grüße, 世界 🎉", "ünï",
                 "ab", db::TDbBytes(bytes.begin(), bytes.end()),
                 db::TDbBytes(small.begin(), small.end()), "2024-02-29", "-36:00:00.5",
                 TDbValue::DateTime(45351.25), true, TDbValue::Null()}),
            1);
  auto query = OpenQuery(*connection, "SELECT * FROM " + table.Quoted());
  ASSERT_FALSE(query->Eof());
  const TFieldType types[] = {
      TFieldType::ftShortint, TFieldType::ftSmallint, TFieldType::ftInteger,
      TFieldType::ftLongWord, TFieldType::ftLargeint, TFieldType::ftFloat,
      TFieldType::ftFloat,    TFieldType::ftMemo,     TFieldType::ftString,
      TFieldType::ftFixedChar, TFieldType::ftBlob,    TFieldType::ftVarBytes,
      TFieldType::ftDate,     TFieldType::ftTime,     TFieldType::ftDateTime,
      TFieldType::ftBoolean,  TFieldType::ftLargeint, TFieldType::ftDate,
      TFieldType::ftInteger,
  };
  ASSERT_EQ(query->FieldCount(), 19);
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE(query->FieldDef(i).Name);
    EXPECT_EQ(orv::EnumName(query->FieldDef(i).DataType), orv::EnumName(types[i]));
  }
  EXPECT_EQ(query->FieldDef(5).Precision, 12);
  EXPECT_EQ(query->FieldDef(5).Scale, 3);
  EXPECT_EQ(query->FieldDef(8).Size, 20) << "characters, not utf8mb4 bytes";
  EXPECT_EQ(query->FieldDef(11).Size, 10);

  EXPECT_EQ(query->AsInteger(0), -128);
  EXPECT_EQ(query->AsInteger(1), -32768);
  EXPECT_EQ(query->AsInteger(2), 2147483647);
  EXPECT_EQ(query->AsInt64(3), 4294967295LL);
  EXPECT_EQ(query->AsInt64(4), -9223372036854775807LL);
  EXPECT_EQ(query->AsString(5), "123456789.125");
  EXPECT_EQ(query->AsFloat(6), 0.1);
  EXPECT_EQ(query->AsString(7), "Grüße, 世界 🎉");
  EXPECT_EQ(query->AsString(8), "ünï");
  EXPECT_EQ(query->AsString(9), "ab");
  EXPECT_EQ(query->AsBytes(10), db::TDbBytes(bytes.begin(), bytes.end()));
  EXPECT_EQ(query->AsBytes(11), db::TDbBytes(small.begin(), small.end()));
  EXPECT_EQ(query->AsDateTime(12), 45351.0);
  EXPECT_NEAR(query->AsDateTime(13), -(36 * 3600 + 0.5) / 86400.0, 1e-9);
  EXPECT_NEAR(query->AsDateTime(14), 45351.25, 1e-9);
  EXPECT_TRUE(query->AsBoolean(15));
  EXPECT_EQ(query->AsInteger(16), 0b101010101010);
  EXPECT_TRUE(query->IsNull(17)) << "a zero date reads as null";
  EXPECT_TRUE(query->IsNull(18));
  EXPECT_FALSE(query->Next());
}

// Zero dates are null to the callers that read dates as dates; a caller that keeps every stored
// value asks for their text, also through the recording wrapper.
TEST(MySQLConnectionTest, ZeroDatesAreNullUnlessAskedForAsText) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "zero_dates");
  connection->ExecSQL("SET SESSION sql_mode = ''");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() +
                      " (id int, d date NULL, dt datetime(3) NULL, ts timestamp NULL, "
                      "part date NULL, v varchar(20))");
  connection->ExecSQL("INSERT INTO " + table.Quoted() +
                      " VALUES (1, '0000-00-00', '0000-00-00 00:00:00', '0000-00-00 00:00:00', "
                      "'2024-00-00', '0000-00-00'), (2, NULL, NULL, NULL, NULL, NULL)");
  const std::string select = "SELECT d, dt, ts, part, v FROM " + table.Quoted() + " ORDER BY id";
  using TCells = std::vector<db::TDbCell>;
  auto cell = [](const char* Text) { return db::TDbCell{false, Text}; };
  auto read = [&](db::TDbConnection& Via, bool AsText) {
    auto query = Via.CreateQuery();
    query->SetZeroDatesAsText(AsText);
    query->SetSQL(select);
    query->Open();
    std::vector<TCells> rows;
    for (; !query->Eof(); query->Next())
      rows.push_back(query->CurrentRow());
    return rows;
  };
  const TCells by_default = {{}, {}, {}, cell("2024-00-00"), cell("0000-00-00")};
  const TCells as_text = {cell("0000-00-00"), cell("0000-00-00 00:00:00.000"), cell("0000-00-00 00:00:00"),
                          cell("2024-00-00"), cell("0000-00-00")};
  const TCells all_null(5, db::TDbCell{});
  EXPECT_EQ(read(*connection, false), (std::vector<TCells>{by_default, all_null}));
  EXPECT_EQ(read(*connection, true), (std::vector<TCells>{as_text, all_null})) << "a null stays null";

  db::TRecordingConnection recording(OpenMariaDB(server));
  EXPECT_EQ(read(recording, true), (std::vector<TCells>{as_text, all_null}));
  EXPECT_EQ(read(recording, false), (std::vector<TCells>{by_default, all_null}));

  auto query = connection->CreateQuery();
  query->SetZeroDatesAsText(true);
  query->SetSQL(select);
  query->Open();
  EXPECT_THROW(query->AsDateTime(0), EDbError) << "a zero date is still no date";
  EXPECT_EQ(query->AsString(0), "0000-00-00");
}

// Rows read as views into the driver's buffers hold what the stored rows hold: NULLs, bits as
// their text, zero dates by the query's option, bytes with a NUL; also once a second statement
// has read the rest of the result aside.
TEST(MySQLConnectionTest, RowsReadAsViewsHoldWhatTheStoredRowsHold) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "row_views");
  connection->ExecSQL("SET SESSION sql_mode = ''");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() +
                      " (id int, b bit(10) NULL, d date NULL, v varchar(20) NULL, x varbinary(8) NULL)");
  connection->ExecSQL("INSERT INTO " + table.Quoted() +
                      " VALUES (1, b'1000000001', '0000-00-00', 'eins', x'00ff'), (2, NULL, NULL, NULL, NULL), "
                      "(3, b'0', '2024-02-29', '', x''), (4, b'11', '1999-12-31', 'vier', x'41')");
  const std::string select = "SELECT id, b, d, v, x FROM " + table.Quoted() + " ORDER BY id";
  using TCells = std::vector<db::TDbCell>;
  auto stored = [&](bool ZeroDatesAsText) {
    auto query = connection->CreateQuery();
    query->SetZeroDatesAsText(ZeroDatesAsText);
    query->SetSQL(select);
    query->Open();
    std::vector<TCells> rows;
    for (; !query->Eof(); query->Next())
      rows.push_back(query->CurrentRow());
    return rows;
  };
  // The first row comes with Open, the others as views; AsideAfter > 0 runs a second
  // statement on the connection after that many views.
  auto viewed = [&](bool ZeroDatesAsText, int AsideAfter) {
    auto query = connection->CreateQuery();
    query->SetZeroDatesAsText(ZeroDatesAsText);
    query->SetSQL(select);
    query->Open();
    std::vector<TCells> rows{query->CurrentRow()};
    db::TDbRowView cells;
    int views = 0;
    while (query->NextView(cells)) {
      TCells row;
      for (const db::TDbCellView& cell : cells)
        row.push_back({cell.Null, std::string(cell.Data)});
      rows.push_back(row);
      if (++views == AsideAfter) {
        EXPECT_EQ(OpenQuery(*connection, "SELECT 7")->AsInteger(0), 7);
      }
    }
    EXPECT_TRUE(query->Eof());
    EXPECT_FALSE(query->NextView(cells)) << "the end stays the end";
    return rows;
  };
  for (const bool as_text : {false, true}) {
    const std::vector<TCells> expected = stored(as_text);
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[0][2].Null, !as_text) << "the zero date by the option";
    EXPECT_EQ(expected[0][4].Data, std::string("\0\xff", 2));
    EXPECT_EQ(viewed(as_text, 0), expected) << "zero dates as text: " << as_text;
    EXPECT_EQ(viewed(as_text, 1), expected) << "the rest read aside; zero dates as text: " << as_text;
  }
}

TEST(MySQLConnectionTest, ParametersStayValuesWhateverTheyHold) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "victims");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() + " (id int, name varchar(100))");
  connection->ExecSQL("INSERT INTO " + table.Quoted() + " VALUES (1, 'alice'), (2, 'bob')");
  const std::string attempts[] = {
      "x' OR '1'='1",  "'; DROP TABLE victims; -- ", "\\'; DELETE FROM victims; -- ",
      "alice\\",       "\\",                         "\" OR \"\"=\"",
      "?",             std::string("nul\0byte", 8),  "\x1a end",
  };
  for (const std::string& attempt : attempts) {
    SCOPED_TRACE(attempt);
    auto query = OpenQuery(*connection,
                           "SELECT ? AS echo, count(*) FROM " + table.Quoted() + " WHERE name = ?",
                           {attempt, attempt});
    EXPECT_EQ(query->AsString(0), attempt);
    EXPECT_EQ(query->AsInteger(1), 0);
    auto echo = OpenQuery(*connection, "SELECT " + connection->QuoteLiteral(attempt));
    EXPECT_EQ(echo->AsString(0), attempt);
  }
  EXPECT_EQ(OpenQuery(*connection, "SELECT count(*) FROM " + table.Quoted())->AsInteger(0), 2);

  // With backslashes plain, as in sql_mode NO_BACKSLASH_ESCAPES, escaping follows suit.
  connection->ExecSQL("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'");
  for (const std::string& attempt : attempts) {
    SCOPED_TRACE(attempt);
    auto query = OpenQuery(*connection, "SELECT ?, '\\', ?", {attempt, attempt});
    EXPECT_EQ(query->AsString(0), attempt);
    EXPECT_EQ(query->AsString(1), "\\");
    EXPECT_EQ(query->AsString(2), attempt);
  }
}

TEST(MySQLConnectionTest, OneStatementPerTextUnlessAskedFor) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  EXPECT_THROW(connection->ExecSQL("SELECT 1; SELECT 2"), EDbError);
  EXPECT_TRUE(connection->Connected());
}

TEST(MySQLConnectionTest, AffectedRowsNotFoundRows) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "counts");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() + " (id int)");
  connection->ExecSQL("INSERT INTO " + table.Quoted() + " VALUES (1), (2), (3)");
  EXPECT_EQ(connection->ExecSQL("UPDATE " + table.Quoted() + " SET id = 1"), 2)
      << "a row already 1 is found but not changed";
}

TEST(MySQLConnectionTest, QuotedIdentifiersWithBackticksInTheirNames) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  for (const char* suffix : {"tab`le", "a``b", "x\"y", "br]ack[et", "Ünï cöde"}) {
    SCOPED_TRACE(suffix);
    TScratchTable table(*connection, std::string("q_") + suffix);
    const std::string column = connection->QuoteIdentifier(std::string("c") + suffix);
    connection->ExecSQL("CREATE TABLE " + table.Quoted() + " (" + column + " int)");
    auto query = OpenQuery(*connection,
                           "SELECT column_name FROM information_schema.columns "
                           "WHERE table_schema = DATABASE() AND table_name = ?",
                           {table.Name()});
    ASSERT_FALSE(query->Eof());
    EXPECT_EQ(query->AsString(0), std::string("c") + suffix);
  }
}

TEST(MySQLConnectionTest, MillionRowsStreamInConstantMemory) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  const std::size_t before_kib = PeakResidentKiB();
  // Six joined digit sets give 10^6 rows; with 100 bytes each, about 110 MB if held.
  const std::string digits = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT "
                             "3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION "
                             "ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)";
  std::string sql = "SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d + "
                    "100000 * g.d, REPEAT('x', 100) FROM ";
  const char* aliases[] = {"a", "b", "c", "e", "f", "g"};
  for (int i = 0; i < 6; ++i)
    sql += std::string(i ? " CROSS JOIN " : "") + digits + " " + aliases[i];
  auto query = OpenQuery(*connection, sql);
  std::int64_t rows = 0, sum = 0;
  for (; !query->Eof(); query->Next()) {
    ++rows;
    sum += query->AsInt64(0);
  }
  EXPECT_EQ(rows, 1000000);
  EXPECT_EQ(sum, 499999500000LL);
  if (!kSanitized) {
    EXPECT_LT(PeakGrowthKiB(before_kib), 30u * 1024u) << "rows were held, not streamed";
  }
}

TEST(MySQLConnectionTest, SecondStatementWhileRowsStreamReadsTheRestAside) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  auto outer = OpenQuery(*connection, "SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3");
  std::vector<int> seen;
  for (; !outer->Eof(); outer->Next())
    seen.push_back(OpenQuery(*connection, "SELECT ? * 10", {outer->AsInteger(0)})->AsInteger(0));
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
}

TEST(MySQLConnectionTest, CancelFromAnotherThreadStopsTheStatement) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  connection->Cancel();
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    connection->Cancel();
  });
  const auto start = std::chrono::steady_clock::now();
  try {
    connection->ExecSQL("SELECT SLEEP(30)");
    ADD_FAILURE() << "the statement was not cancelled";
  } catch (const EDbError& error) {
    EXPECT_EQ(error.Code(), 1317);
    EXPECT_FALSE(error.ConnectionLost());
  }
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(OpenQuery(*connection, "SELECT 7")->AsInteger(0), 7) << "still usable";
}

TEST(MySQLConnectionTest, ErrorsCarryCodeSqlStateAndStatement) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  struct TCase {
    const char* Sql;
    int Code;
    const char* SqlState;
  };
  const TCase cases[] = {
      {"SELECT * FROM no_such_table_anywhere", 1146, "42S02"},
      {"SELEC 1", 1064, "42000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    try {
      OpenQuery(*connection, c.Sql);
      ADD_FAILURE() << "no error";
    } catch (const EDbError& error) {
      EXPECT_EQ(error.Code(), c.Code);
      EXPECT_EQ(error.SqlState(), c.SqlState);
      EXPECT_EQ(error.Statement(), c.Sql);
      EXPECT_FALSE(error.ConnectionLost());
    }
  }
  EXPECT_TRUE(connection->Connected());
}

TEST(MySQLConnectionTest, KilledSessionIsReportedAsLostConnection) {
  ORV_REQUIRE_MARIADB(server);
  auto victim = OpenMariaDB(server);
  auto killer = OpenMariaDB(server);
  const std::int64_t id = OpenQuery(*victim, "SELECT CONNECTION_ID()")->AsInt64(0);
  killer->ExecSQL("KILL ?", {id});
  try {
    OpenQuery(*victim, "SELECT 1");
    FAIL() << "a killed session answered";
  } catch (const EDbError& error) {
    EXPECT_TRUE(error.ConnectionLost()) << error.what();
  }
  EXPECT_FALSE(victim->Connected());
}

TEST(MySQLConnectionTest, AChangeThatWentThroughDespiteACancelIsNotReportedAsInterrupted) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "kept");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() + " (v int) ENGINE=InnoDB");
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    connection->Cancel();
  });
  // An interrupted SLEEP() gives 1 and lets the statement end normally: the row is stored.
  bool reported_failed = false;
  try {
    connection->ExecSQL("INSERT INTO " + table.Quoted() + " SELECT SLEEP(3)");
  } catch (const EDbError&) {
    reported_failed = true;
  }
  canceller.join();
  const int rows =
      OpenQuery(*connection, "SELECT count(*) FROM " + table.Quoted())->AsInteger(0);
  EXPECT_EQ(reported_failed, rows == 0) << rows << " rows stored";
}

TEST(MySQLConnectionTest, TransactionsCommitAndRollBack) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  TScratchTable table(*connection, "tx");
  connection->ExecSQL("CREATE TABLE " + table.Quoted() + " (id int) ENGINE=InnoDB");
  auto count = [&] {
    return OpenQuery(*connection, "SELECT count(*) FROM " + table.Quoted())->AsInteger(0);
  };
  connection->StartTransaction();
  EXPECT_TRUE(connection->InTransaction());
  connection->ExecSQL("INSERT INTO " + table.Quoted() + " VALUES (1)");
  connection->Rollback();
  EXPECT_EQ(count(), 0);
  connection->SetAutoCommit(false);
  connection->ExecSQL("INSERT INTO " + table.Quoted() + " VALUES (2)");
  EXPECT_TRUE(connection->InTransaction());
  connection->Commit();
  connection->SetAutoCommit(true);
  EXPECT_EQ(count(), 1);
}

TEST(MySQLConnectionTest, ACancelAfterTheServerFinishedLeavesTheNextStatementAlone) {
  ORV_REQUIRE_MARIADB(server);
  auto connection = OpenMariaDB(server);
  // The server has sent every row; the client has not read them all, so the statement still
  // counts as running here while the session is idle on the server.
  auto query = OpenQuery(*connection, "SELECT 1 UNION ALL SELECT 2");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  connection->Cancel();
  query->Close();
  EXPECT_EQ(OpenQuery(*connection, "SELECT 7")->AsInteger(0), 7);
  EXPECT_EQ(OpenQuery(*connection, "SELECT SLEEP(0.3)")->AsInteger(0), 0);
}

TEST(MySQLConnectionTest, ACancelStopsOnlyItsOwnSessionsStatement) {
  ORV_REQUIRE_MARIADB(server);
  auto cancelled = OpenMariaDB(server);
  auto bystander = OpenMariaDB(server);
  std::int64_t slept = -1;
  std::thread other([&] { slept = OpenQuery(*bystander, "SELECT SLEEP(1.5)")->AsInt64(0); });
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancelled->Cancel();
  });
  EXPECT_THROW(cancelled->ExecSQL("SELECT SLEEP(30)"), EDbError);
  canceller.join();
  other.join();
  // SLEEP() gives 1 when it was interrupted.
  EXPECT_EQ(slept, 0);
}

} // namespace
} // namespace orv::test
