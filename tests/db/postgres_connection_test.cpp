// The PostgreSQL driver against the server scripts/test starts: typed values, parameters that
// stay values, quoting, streaming in constant memory, cancel, errors and lost connections.

#include "db/connection_factory.h"
#include "db/db_error.h"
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

TEST(PostgresConnectionTest, OpensReportsVersionAndCloses) {
  // The macro supplies the server variable that the rest of the test uses, so it has to come
  // first.
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  EXPECT_TRUE(connection->Connected());
  EXPECT_GE(connection->ServerVersion().Major, 12);
  EXPECT_EQ(db::ParseServerVersion(connection->ServerVersionText()).Major,
            connection->ServerVersion().Major);
  // The settings are read back from the server's session, which shows that they took effect there
  // and were not merely sent.
  auto query = OpenQuery(*connection, "SELECT current_setting('application_name'), "
                                      "current_setting('client_encoding')");
  EXPECT_EQ(query->AsString(0), "orvmain");
  EXPECT_EQ(query->AsString(1), "UTF8");
  query->Close();
  connection->Close();
  EXPECT_FALSE(connection->Connected());
  EXPECT_EQ(connection->ServerVersionText(), "");
  // The query object outlives the connection's session. Opening it again must throw, not reach for
  // a session that is gone.
  EXPECT_THROW(query->Open(), EDbError);
}

TEST(PostgresConnectionTest, WrongPasswordNamesServerButNotPassword) {
  ORV_REQUIRE_POSTGRES(server);
  db::TDbConnectParams params = PostgresParams(server);
  params.Password = "Not-The-Password-4711";
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  try {
    connection->Open(params);
    FAIL() << "a wrong password logged in";
  } catch (const EDbError& error) {
    // The text must hold the host and the server's own reason, so the password could only slip in
    // with the connection details around them.
    EXPECT_THAT(error.what(), HasSubstr(server.Host));
    EXPECT_THAT(error.what(), HasSubstr("password authentication failed"));
    EXPECT_THAT(error.what(), Not(HasSubstr(params.Password)));
    EXPECT_FALSE(connection->Connected());
  }
}

TEST(PostgresConnectionTest, DatabaseNameIsNeverReadAsConnectionString) {
  ORV_REQUIRE_POSTGRES(server);
  db::TDbConnectParams params = PostgresParams(server);
  // libpq can expand a database name that holds = into a whole connection string. Taken that way,
  // this one would log in to the postgres database; taken as a plain name, no such database exists
  // and the error repeats it.
  params.Database = "dbname=postgres";
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  try {
    connection->Open(params);
    FAIL() << "a connection string in the database name was obeyed";
  } catch (const EDbError& error) {
    EXPECT_THAT(error.what(), HasSubstr("dbname=postgres"));
  }
}

TEST(PostgresConnectionTest, TypedValuesOfCommonColumnTypes) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  // Declared after the connection, so it is destroyed before it, while the connection it was built
  // on still exists.
  TScratchSchema schema(*connection);
  const std::string table = schema.Qualified("typed");
  connection->ExecSQL("CREATE TABLE " + table + " (i2 smallint, i4 integer, i8 bigint, "
                      "n numeric(12,3), f8 double precision, f4 real, t text, v varchar(20), "
                      "c char(3), b bytea, d date, tm time, ts timestamp, tz timestamptz, "
                      "ok boolean, u uuid, nothing integer)");
  // The length 5 is needed because the first byte is NUL. The bytes also include one that is not
  // valid UTF-8, a quote and a backslash, each of which would be damaged if the value were handled
  // as text.
  const std::string bytes("\x00\x01\xff'\\", 5);
  // ExecSQL returns the number of rows affected, here 1. DateTime counts days from 1899-12-30 with
  // the time as a fraction, so 45351.25 is 2024-02-29 06:00.
  EXPECT_EQ(connection->ExecSQL(
                "INSERT INTO " + table +
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {-32768, 2147483647, std::int64_t{-9223372036854775807LL}, "123456789.125",
                 0.1, 1.5, "Grüße, 世界 🎉", "ünï", "ab", db::TDbBytes(bytes.begin(), bytes.end()),
                 "2024-02-29", "13:45:07.5", TDbValue::DateTime(45351.25),
                 "2024-02-29 06:00:00+00", true, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
                 TDbValue::Null()}),
            1);

  auto query = OpenQuery(*connection, "SELECT * FROM " + table);
  ASSERT_FALSE(query->Eof());
  struct TColumn {
    const char* Name;
    TFieldType Type;
  };
  const TColumn columns[] = {
      {"i2", TFieldType::ftSmallint}, {"i4", TFieldType::ftInteger},
      {"i8", TFieldType::ftLargeint}, {"n", TFieldType::ftFloat},
      {"f8", TFieldType::ftFloat},    {"f4", TFieldType::ftFloat},
      {"t", TFieldType::ftMemo},      {"v", TFieldType::ftString},
      {"c", TFieldType::ftFixedChar}, {"b", TFieldType::ftBlob},
      {"d", TFieldType::ftDate},      {"tm", TFieldType::ftTime},
      {"ts", TFieldType::ftDateTime}, {"tz", TFieldType::ftTimeStampOffset},
      {"ok", TFieldType::ftBoolean},  {"u", TFieldType::ftGuid},
      {"nothing", TFieldType::ftInteger},
  };
  // An assertion that ends the test, since the loop below reads 17 field definitions by index.
  ASSERT_EQ(query->FieldCount(), 17);
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(columns[i].Name);
    EXPECT_EQ(query->FieldDef(i).Name, columns[i].Name);
    // Comparing the names of the enum values makes a mismatch readable in the failure output.
    EXPECT_EQ(orv::EnumName(query->FieldDef(i).DataType), orv::EnumName(columns[i].Type));
  }
  // Precision and scale come from numeric(12,3). The sizes below are the declared lengths of
  // varchar(20) and char(3), not the lengths of the stored values.
  EXPECT_EQ(query->FieldDef(3).Precision, 12);
  EXPECT_EQ(query->FieldDef(3).Scale, 3);
  EXPECT_EQ(query->FieldDef(7).Size, 20);
  EXPECT_EQ(query->FieldDef(8).Size, 3);

  EXPECT_EQ(query->AsInteger(0), -32768);
  EXPECT_EQ(query->AsInteger(1), 2147483647);
  EXPECT_EQ(query->AsInt64(2), -9223372036854775807LL);
  // A value that does not fit the requested type throws instead of being cut to its low 32 bits.
  EXPECT_THROW(query->AsInteger(2), EDbError) << "out of 32-bit range";
  // The field's type is ftFloat, yet AsString keeps the numeric's own digits; only AsFloat goes
  // through a double.
  EXPECT_EQ(query->AsString(3), "123456789.125") << "exact numerics keep every digit as text";
  EXPECT_DOUBLE_EQ(query->AsFloat(3), 123456789.125);
  // The double comes back in its short form, without the tail of digits that the binary value of
  // 0.1 would have in full.
  EXPECT_EQ(query->AsString(4), "0.1");
  EXPECT_EQ(query->AsFloat(4), 0.1);
  EXPECT_EQ(query->AsFloat(5), 1.5);
  EXPECT_EQ(query->AsString(6), "Grüße, 世界 🎉");
  // The server pads char(3) with blanks, so the stored "ab" reads as three characters and the
  // driver must not trim it.
  EXPECT_EQ(query->AsString(8), "ab ");
  EXPECT_EQ(query->AsBytes(9), db::TDbBytes(bytes.begin(), bytes.end()));
  EXPECT_EQ(query->AsDateTime(10), 45351.0);
  // The date part is zero and the time is a fraction of a day: 13:45:07.5 is 49507.5 seconds, and
  // divided by 86400 that is about 0.573. The tolerance of 1e-9 days is under a tenth of a
  // millisecond.
  EXPECT_NEAR(query->AsDateTime(11), (13 * 3600 + 45 * 60 + 7.5) / 86400.0, 1e-9);
  EXPECT_NEAR(query->AsDateTime(12), 45351.25, 1e-9);
  // Only the date is compared, because the server writes a timestamptz in the session's time zone.
  EXPECT_THAT(query->AsString(13), HasSubstr("2024-02-29"));
  EXPECT_TRUE(query->AsBoolean(14));
  EXPECT_EQ(query->AsString(14), "true");
  EXPECT_EQ(query->AsInteger(14), 1);
  EXPECT_EQ(query->AsString(15), "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11");
  EXPECT_TRUE(query->IsNull(16));
  EXPECT_FALSE(query->IsNull(0));
  // Null reads as empty text but throws when read as a number, so a caller that must tell null
  // from "" has to ask IsNull.
  EXPECT_EQ(query->AsString(16), "");
  EXPECT_THROW(query->AsInteger(16), EDbError) << "null has no integer value";
  EXPECT_THROW(query->AsInteger(6), EDbError) << "text is no integer";
  EXPECT_THROW(query->AsString(17), EDbError) << "past the last field";
  // Field names are matched without regard to case, and a missing one gives -1 instead of an
  // exception.
  EXPECT_EQ(query->FindField("OK"), 14);
  EXPECT_EQ(query->FindField("missing"), -1);
  // The table holds one row, so the first Next already moves past the end. From then on reading a
  // field throws instead of returning the last row's value.
  EXPECT_FALSE(query->Next());
  EXPECT_TRUE(query->Eof());
  EXPECT_THROW(query->AsString(0), EDbError) << "no current row after the last";
}

TEST(PostgresConnectionTest, ParametersStayValuesWhateverTheyHold) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  TScratchSchema schema(*connection);
  const std::string table = schema.Qualified("victims");
  connection->ExecSQL("CREATE TABLE " + table + " (id int, name text)");
  connection->ExecSQL("INSERT INTO " + table + " VALUES (1, 'alice'), (2, 'bob')");
  // The attempts cover closing the literal, backslash escapes, both placeholder styles, an escape
  // string, a quoted identifier and dollar quoting.
  const char* attempts[] = {
      "x' OR '1'='1",          "'; DROP TABLE victims; --", "\\'; DELETE FROM victims; --",
      "$1", "?",              "E'\\x27'",                   "alice\\",
      "\"alice\"",            "$$; DROP TABLE victims; $$",
  };
  for (const char* attempt : attempts) {
    SCOPED_TRACE(attempt);
    // Each attempt is bound twice: the echo shows that the text arrived unchanged, and the count
    // that it was compared as a plain name. Had "x' OR '1'='1" been read as SQL, the count would
    // be 2 instead of 0.
    auto query = OpenQuery(*connection, "SELECT ?::text AS echo, count(*) FROM " + table +
                                            " WHERE name = ?",
                           {attempt, attempt});
    EXPECT_EQ(query->AsString(0), attempt);
    EXPECT_EQ(query->AsInteger(1), 0);
  }
  auto count = OpenQuery(*connection, "SELECT count(*) FROM " + table);
  EXPECT_EQ(count->AsInteger(0), 2) << "no attempt changed the table";
  // Literals from the driver's own escaping read back as the same text.
  for (const char* attempt : attempts) {
    SCOPED_TRACE(attempt);
    auto echo = OpenQuery(*connection, "SELECT " + connection->QuoteLiteral(attempt));
    EXPECT_EQ(echo->AsString(0), attempt);
  }
}

TEST(PostgresConnectionTest, PlaceholderCountMustMatchParameters) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  auto query = connection->CreateQuery();
  // The question mark inside the quotes is text, so this statement has one placeholder. Two
  // parameters are one too many, and a single one is enough.
  query->SetSQL("SELECT ?, '?'");
  query->AddParam(1);
  query->AddParam(2);
  EXPECT_THROW(query->Open(), EDbError);
  // The failed Open leaves the query usable: with its parameters replaced, the same SQL runs.
  query->ClearParams();
  query->AddParam("only");
  query->Open();
  EXPECT_EQ(query->AsString(0), "only");
  EXPECT_EQ(query->AsString(1), "?");
}

TEST(PostgresConnectionTest, QuotedIdentifiersWithQuotesInTheirNames) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  TScratchSchema schema(*connection);
  // A name that already holds doubled quotes must have each of them doubled again: a""b is written
  // "a""""b". Left alone, it would create a table called a"b.
  const std::string names[] = {"tab\"le", "a\"\"b", "semi;colon", "Ünï cöde", "x] [y`z"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string table = schema.Qualified(name);
    const std::string column = connection->QuoteIdentifier(name + "_col");
    connection->ExecSQL("CREATE TABLE " + table + " (" + column + " int)");
    // The catalog returns the raw names, and the values to look up go in as parameters, so this
    // check does not lean on the quoting under test. User columns are numbered from 1, so attnum =
    // 1 is the one just created.
    auto query = OpenQuery(*connection,
                           "SELECT c.relname, a.attname FROM pg_class c JOIN pg_namespace n ON "
                           "n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid "
                           "AND a.attnum = 1 WHERE n.nspname = ? AND c.relname = ?",
                           {schema.Name(), name});
    ASSERT_FALSE(query->Eof());
    EXPECT_EQ(query->AsString(0), name);
    EXPECT_EQ(query->AsString(1), name + "_col");
  }
}

TEST(PostgresConnectionTest, MillionRowsStreamInConstantMemory) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  // The peak only ever rises, so the baseline has to be taken before the query opens.
  const std::size_t before_kib = PeakResidentKiB();
  // About 110 MB of row text: held whole, it would show in the peak.
  auto query = OpenQuery(*connection,
                         "SELECT g, repeat('x', 100) FROM generate_series(1, 1000000) AS g");
  std::int64_t rows = 0, sum = 0;
  for (; !query->Eof(); query->Next()) {
    ++rows;
    sum += query->AsInt64(0);
  }
  EXPECT_EQ(rows, 1000000);
  // The sum 1000000 * 1000001 / 2 catches a row that was skipped while another was read twice,
  // which the row count alone would miss.
  EXPECT_EQ(sum, 500000500000LL);
  // Sanitizers add memory of their own, so the limit of 30 MiB holds only for plain builds.
  if (!kSanitized) {
    EXPECT_LT(PeakGrowthKiB(before_kib), 30u * 1024u) << "rows were held, not streamed";
  }
}

TEST(PostgresConnectionTest, ClosingEarlyLeavesTheConnectionReady) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  // In the select list the series is produced as it is read, not gathered first.
  auto query = OpenQuery(*connection, "SELECT generate_series(1, 200000000)");
  EXPECT_EQ(query->AsInteger(0), 1);
  const auto start = std::chrono::steady_clock::now();
  query->Close();
  // Reading all 2 * 10^8 rows would take minutes; what is in flight takes a moment.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kSanitized ? 30 : 5))
      << "an early close must not read the rest";
  // The next statement must get its own result, not rows left over from the one closed early.
  auto next = OpenQuery(*connection, "SELECT 42");
  EXPECT_EQ(next->AsInteger(0), 42);
}

TEST(PostgresConnectionTest, SecondStatementWhileRowsStreamReadsTheRestAside) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  auto outer = OpenQuery(*connection, "SELECT g FROM generate_series(1, 5) AS g");
  std::vector<int> seen;
  for (; !outer->Eof(); outer->Next()) {
    // The outer query still has rows to deliver when the inner one starts on the same connection.
    // The inner statement must neither discard them nor move the outer position, or the list below
    // would be short or out of order.
    auto inner = OpenQuery(*connection, "SELECT ? * 10", {outer->AsInteger(0)});
    seen.push_back(inner->AsInteger(0));
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST(PostgresConnectionTest, CancelFromAnotherThreadStopsTheStatement) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  // An idle cancel must also leave nothing pending that would hit the next statement.
  connection->Cancel(); // nothing runs: nothing happens
  // The pause lets the statement reach the server first; a cancel sent before it runs would have
  // nothing to stop.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    connection->Cancel();
  });
  const auto start = std::chrono::steady_clock::now();
  try {
    connection->ExecSQL("SELECT pg_sleep(30)");
    // This must not be FAIL, which returns from the test: leaving with the thread still joinable
    // would terminate the whole program.
    ADD_FAILURE() << "the statement was not cancelled";
  } catch (const EDbError& error) {
    // 57014 is PostgreSQL's state for a cancelled query. The session itself goes on, hence no lost
    // connection.
    EXPECT_EQ(error.SqlState(), "57014");
    EXPECT_FALSE(error.ConnectionLost());
    EXPECT_THAT(error.what(), HasSubstr("pg_sleep"));
  }
  canceller.join();
  // Well below the 30 seconds of pg_sleep, so a statement that simply ran to its end cannot pass.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  auto after = OpenQuery(*connection, "SELECT 1");
  EXPECT_EQ(after->AsInteger(0), 1) << "the connection stays usable";
}

TEST(PostgresConnectionTest, ErrorsCarrySqlStateMessageAndStatement) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  struct TCase {
    const char* Sql;
    const char* SqlState;
    const char* Message;
  };
  // Each case fails at a different stage: looking up a table, parsing, and evaluating an
  // expression.
  const TCase cases[] = {
      {"SELECT * FROM no_such_table_anywhere", "42P01", "does not exist"},
      {"SELEC 1", "42601", "syntax error"},
      {"SELECT 1/0", "22012", "division by zero"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    try {
      OpenQuery(*connection, c.Sql);
      // Records the failure and lets the remaining cases run.
      ADD_FAILURE() << "no error";
    } catch (const EDbError& error) {
      EXPECT_EQ(error.SqlState(), c.SqlState);
      EXPECT_THAT(error.Message(), HasSubstr(c.Message));
      EXPECT_EQ(error.Statement(), c.Sql);
      EXPECT_THAT(error.what(), HasSubstr(std::to_string(server.Port)));
      EXPECT_FALSE(error.ConnectionLost());
    }
  }
  // The statement is 1022 characters long and fails because the table does not exist, so its error
  // must carry a shortened copy.
  const std::string long_statement = "SELECT '" + std::string(1000, 'a') + "' FROM nowhere";
  try {
    connection->ExecSQL(long_statement);
    ADD_FAILURE() << "no error";
  } catch (const EDbError& error) {
    EXPECT_LT(error.Statement().size(), 210u) << "statements are cut for messages";
  }
  // Four failed statements in a row must leave the session open.
  EXPECT_TRUE(connection->Connected());
}

TEST(PostgresConnectionTest, TerminatedBackendIsReportedAsLostConnection) {
  ORV_REQUIRE_POSTGRES(server);
  auto victim = OpenPostgres(server);
  auto killer = OpenPostgres(server);
  // The victim has to report its own process id, as the killer's session has a different one.
  const int pid = OpenQuery(*victim, "SELECT pg_backend_pid()")->AsInteger(0);
  OpenQuery(*killer, "SELECT pg_terminate_backend(?::int)", {pid});
  // pg_terminate_backend only sends a signal, so the backend gets a moment to exit before the
  // victim is used again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  try {
    OpenQuery(*victim, "SELECT 1");
    FAIL() << "a terminated backend answered";
  } catch (const EDbError& error) {
    EXPECT_TRUE(error.ConnectionLost()) << error.what();
  }
  // The failed statement alone must switch the connection to closed, with no call to Close.
  EXPECT_FALSE(victim->Connected());
}

// COPY's lines arrive whole, a line longer than the driver's piece gathered from its pieces and
// offered for the taking; the stream's end, an error in its middle and a receiver that stops
// it each leave the connection ready for the next statement.
TEST(PostgresConnectionTest, CopyLinesArriveWholeHoweverLongAndTheStreamEndsCleanly) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  // Sizes leave out the line's newline. In the error case 1 / (3 - g) gives a row for g = 1 and g
  // = 2 and divides by zero at g = 3, so two lines arrive before the exception.
  const struct {
    const char* Name;
    std::string Sql;
    std::vector<size_t> Sizes;
    const char* Error; // nullptr: none
    size_t Taken;      // the last long line's size, taken whole from its receiver
  } kCases[] = {
      {"short lines", "COPY (SELECT g FROM generate_series(1, 3) g) TO STDOUT", {1, 1, 1}, nullptr, 0},
      {"no rows", "COPY (SELECT 1 WHERE false) TO STDOUT", {}, nullptr, 0},
      {"lines longer than a piece, between short ones",
       "COPY (SELECT CASE WHEN g = 2 THEN repeat('x', 3000000) WHEN g = 3 THEN repeat('y', 262144) ELSE 'z' END "
       "FROM generate_series(1, 4) g) TO STDOUT",
       {1, 3000000, 262144, 1},
       nullptr,
       262144},
      {"an error after two rows", "COPY (SELECT 1 / (3 - g) FROM generate_series(1, 4) g) TO STDOUT", {1, 1},
       "division by zero", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    std::vector<size_t> sizes;
    std::string taken;
    try {
      connection->CopyOutLines(c.Sql, [&](db::TDbConnection::TCopyLine& Line) {
        sizes.push_back(Line.Text.size());
        // The bound is inclusive: a line of exactly 262144 bytes already comes with an Owner,
        // while shorter ones have none.
        EXPECT_EQ(Line.Text.size() > 262144 - 1, Line.Owner != nullptr) << "a long line is offered";
        // Moving the string out takes the line without a copy. Both long lines are taken in turn,
        // so what remains is the later one, made of y.
        if (Line.Owner)
          taken = std::move(*Line.Owner);
      });
      EXPECT_EQ(nullptr, c.Error);
    } catch (const EDbError& error) {
      // Ends the test on an unexpected error, since the matcher below cannot be built from a null
      // pointer.
      ASSERT_NE(nullptr, c.Error) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(c.Error));
    }
    // Checked after success and failure alike: lines delivered before an error still count.
    EXPECT_EQ(c.Sizes, sizes);
    EXPECT_EQ(std::string(c.Taken, 'y'), taken) << "the last long line, taken whole";
    EXPECT_EQ(1, OpenQuery(*connection, "SELECT 1")->AsInteger(0)) << "the connection stays usable";
  }
  // A receiver that stops the stream: its exception comes back, the rest is dropped.
  int seen = 0;
  // The exception leaves through CopyOut with its own type. The count staying at 10 shows that the
  // receiver is not called again while the rest is dropped.
  EXPECT_THROW(connection->CopyOut("COPY (SELECT g FROM generate_series(1, 1000000) g) TO STDOUT",
                                   [&](std::string_view) {
                                     if (++seen == 10)
                                       throw std::runtime_error("enough");
                                   }),
               std::runtime_error);
  EXPECT_EQ(10, seen);
  EXPECT_EQ(1, OpenQuery(*connection, "SELECT 1")->AsInteger(0)) << "the connection stays usable";
  // A session the server ends in the middle of the stream: the stream fails as a lost
  // connection, and does not wait for rows that never come.
  auto killer = OpenPostgres(server);
  // The process id must be fetched now, because the connection is busy once the stream has begun.
  const int pid = OpenQuery(*connection, "SELECT pg_backend_pid()")->AsInteger(0);
  seen = 0;
  try {
    // At a millisecond or more a row, 100000 rows take at least 100 seconds, so the stream cannot
    // finish before the session is ended.
    connection->CopyOut("COPY (SELECT g, pg_sleep(0.001) FROM generate_series(1, 100000) g) TO STDOUT",
                        [&](std::string_view) {
                          // The kill is sent once, from inside the receiver and over the second
                          // connection, while the first is in the middle of its stream.
                          if (++seen == 10)
                            OpenQuery(*killer, "SELECT pg_terminate_backend(?::int)", {pid});
                        });
    ADD_FAILURE() << "the stream of a session ended by the server did not fail";
  } catch (const EDbError& error) {
    EXPECT_TRUE(error.ConnectionLost()) << error.what();
  }
  // Not exactly 10, because lines already under way may still arrive after the signal.
  EXPECT_GE(seen, 10);
}

// A probe opens for the fields alone: they are described, no row is read, and the first row's
// failure is thrown as Open throws it.
TEST(PostgresConnectionTest, OpenForFieldsDescribesTheFieldsAndThrowsTheFirstRowsFailure) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  auto query = connection->CreateQuery();
  // The statement does have a row, and a large one. Eof being true below therefore means that the
  // row was not offered, not that the result was empty.
  query->SetSQL("SELECT g AS n, repeat('x', 1000000) AS t FROM generate_series(1, 3) g LIMIT 1");
  query->OpenForFields();
  ASSERT_EQ(2, query->FieldCount());
  EXPECT_EQ("n", query->FieldDef(0).Name);
  EXPECT_EQ("t", query->FieldDef(1).Name);
  EXPECT_TRUE(query->Eof());
  query->Close();
  // The first row has g = 1 and divides by zero. A probe that only had the statement described
  // would miss this, as the error appears when the row is computed.
  query->SetSQL("SELECT 1 / (g - 1) AS n FROM generate_series(1, 2) g LIMIT 1");
  try {
    query->OpenForFields();
    ADD_FAILURE() << "the first row's failure was not thrown";
  } catch (const EDbError& error) {
    EXPECT_EQ("22012", error.SqlState());
  }
  EXPECT_EQ(1, OpenQuery(*connection, "SELECT 1")->AsInteger(0)) << "the connection stays usable";
}

TEST(PostgresConnectionTest, TransactionsCommitAndRollBack) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  TScratchSchema schema(*connection);
  const std::string table = schema.Qualified("tx");
  connection->ExecSQL("CREATE TABLE " + table + " (id int)");
  // Counts through the same connection, so it also sees rows that are not committed yet.
  auto count = [&] { return OpenQuery(*connection, "SELECT count(*) FROM " + table)->AsInteger(0); };

  connection->StartTransaction();
  EXPECT_TRUE(connection->InTransaction());
  connection->ExecSQL("INSERT INTO " + table + " VALUES (1)");
  connection->Rollback();
  EXPECT_FALSE(connection->InTransaction());
  EXPECT_EQ(count(), 0);

  connection->SetAutoCommit(false);
  connection->ExecSQL("INSERT INTO " + table + " VALUES (2)");
  EXPECT_TRUE(connection->InTransaction()) << "with AutoCommit off a statement opens one";
  connection->Commit();
  // Switched back on before counting; with it off, the count itself would open another
  // transaction.
  connection->SetAutoCommit(true);
  EXPECT_EQ(count(), 1);
  // The update touches the one committed row, so the result is 1 row affected, not the new id.
  EXPECT_EQ(connection->ExecSQL("UPDATE " + table + " SET id = id + 1"), 1);
}

TEST(PostgresConnectionTest, NoticesAreKeptNotPrinted) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = OpenPostgres(server);
  connection->ExecSQL("DO $$ BEGIN RAISE NOTICE 'hello %', 'there'; END $$");
  // Taking the notices also empties the list, so the second call below finds none and a notice is
  // not reported twice.
  const std::vector<std::string> notices = connection->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_THAT(notices[0], HasSubstr("hello there"));
  EXPECT_TRUE(connection->TakeNotices().empty());
}

} // namespace
} // namespace orv::test
