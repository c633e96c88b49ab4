// The table and column names every data reader puts into its SELECT, and the PostgreSQL data
// script's names: quoted by the dialect's own rule, so a name holding a quote character or a
// line break stays one name, and a NUL character is refused with the name shown.

#include "datacompare/mysql_data_reader.h"
#include "datacompare/oracle_data_reader.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/oracle_data_script_engine.h"
#include "datacompare/pg_data_script_engine.h"
#include "datacompare/sqlsvr_data_script_engine.h"
#include "datacompare/sqlsvr_data_reader.h"

#include "db/connection_factory.h"
#include "db/db_error.h"
#include "core/alert_list.h"
#include "model/pg_connection.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

using db::TDbProvider;

// Picks the reader class by provider, with empty connect parameters and no call here to open the
// connection, since the quoting tests only ask for names. Every provider without a case of its own
// falls to the PostgreSQL reader.
std::unique_ptr<TSqlDataReader> ReaderFor(TDbProvider Provider) {
  auto connection = db::CreateConnection(Provider);
  switch (Provider) {
  case TDbProvider::dpSQLServer:
    return std::make_unique<TSQLSvrDataReader>(std::move(connection), db::TDbConnectParams{});
  case TDbProvider::dpOracle:
    return std::make_unique<TOracleDataReader>(std::move(connection), db::TDbConnectParams{});
  case TDbProvider::dpMySQL:
    return std::make_unique<TMySQLDataReader>(std::move(connection), db::TDbConnectParams{});
  default:
    return std::make_unique<TPGDataReader>(std::move(connection), db::TDbConnectParams{});
  }
}

// Quoted is the expected form of a single name; the expected qualified name is built from it in
// the loop.
struct TReaderCase {
  TDbProvider Provider;
  std::string Name;
  std::string Quoted;
};

// Each dialect gets three rows: its own closing quote, the quote characters of the others, and a
// line break. Only the first kind changes inside the quotes: for SQL Server a]b becomes [a]]b],
// while a"b'` is merely wrapped in brackets.
TEST(ReaderNameQuoting, EachReaderDoublesItsOwnClosingQuote) {
  const std::string line_break = "a\nb";
  const TReaderCase cases[] = {
      {TDbProvider::dpSQLServer, "a]b", "[a]]b]"},
      {TDbProvider::dpSQLServer, "a\"b'`", "[a\"b'`]"},
      {TDbProvider::dpSQLServer, line_break, "[" + line_break + "]"},
      {TDbProvider::dpOracle, "a\"b", "\"a\"\"b\""},
      {TDbProvider::dpOracle, "a]b'`", "\"a]b'`\""},
      {TDbProvider::dpOracle, line_break, "\"" + line_break + "\""},
      {TDbProvider::dpMySQL, "a`b", "`a``b`"},
      {TDbProvider::dpMySQL, "a]b\"'", "`a]b\"'`"},
      {TDbProvider::dpMySQL, line_break, "`" + line_break + "`"},
      {TDbProvider::dpPostgres, "a\"b", "\"a\"\"b\""},
      {TDbProvider::dpPostgres, "a]b'`", "\"a]b'`\""},
      {TDbProvider::dpPostgres, line_break, "\"" + line_break + "\""},
  };
  for (const TReaderCase& c : cases) {
    SCOPED_TRACE(c.Quoted);
    const auto reader = ReaderFor(c.Provider);
    EXPECT_EQ(reader->QuoteName(c.Name), c.Quoted);
    // The same name serves as owner and table, so each half must be quoted by itself with the dot
    // outside: a]b gives [a]]b].[a]]b].
    EXPECT_EQ(reader->QualifiedName(c.Name, c.Name), c.Quoted + "." + c.Quoted);
  }
  // The script engines' static functions must spell a name exactly as the readers do, or the
  // script and the SELECT would disagree on it.
  EXPECT_EQ(TPostgreSQL_Data_MakeScriptEngine::QuotePGName("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(TSQLSvr_Data_MakeScriptEngine::QuoteSqlName("a]b"), "[a]]b]");
  EXPECT_EQ(TOracle_Data_MakeScriptEngine::QuoteOraName("a\"b"), "\"a\"\"b\"");
  // A text literal doubles the single quote and leaves the double quote alone, the reverse of the
  // rule for names.
  EXPECT_EQ(TPostgreSQL_Data_MakeScriptEngine::QuotePGText("a'b\"c"), "'a''b\"c'");
}

TEST(ReaderNameQuoting, ANulOrAnEmptyNameIsRefusedNamingIt) {
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // only "t", which is a valid name.
  const std::string nul("t\0x", 3);
  for (const TDbProvider provider : {TDbProvider::dpSQLServer, TDbProvider::dpOracle,
                                     TDbProvider::dpMySQL, TDbProvider::dpPostgres}) {
    SCOPED_TRACE(static_cast<int>(provider));
    const auto reader = ReaderFor(provider);
    // The message is checked as well as the type, so the exception is caught by hand. ADD_FAILURE
    // is needed because a call that returns normally would otherwise pass unnoticed.
    try {
      reader->QualifiedName("owner", nul);
      ADD_FAILURE() << "a NUL character was quoted";
    } catch (const db::EDbError& e) {
      // The message must show the NUL as a backslash and a zero, two visible characters. A raw NUL
      // would end the C string that what() returns, and the rest of the name would be lost.
      EXPECT_NE(std::string(e.what()).find("\"t\\0x\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(reader->QuoteName(""), db::EDbError);
  }
  EXPECT_THROW(TPostgreSQL_Data_MakeScriptEngine::QuotePGName(nul), db::EDbError);
  EXPECT_THROW(TSQLSvr_Data_MakeScriptEngine::QuoteSqlName(nul), db::EDbError);
  EXPECT_THROW(TOracle_Data_MakeScriptEngine::QuoteOraName(nul), db::EDbError);
  EXPECT_THROW(TPostgreSQL_Data_MakeScriptEngine::QuotePGText(nul), std::runtime_error);
}

// A side that cannot connect says which connection and why; the PostgreSQL reader words it its
// own way, and says so when it has no connection at all.
TEST(ReaderConnectFailure, TheAlertNamesTheConnectionAndTheError) {
  struct TCase {
    TDbProvider Provider;
    bool HasConnection;
    // The text the alert must start with. The doubled backslash means that the message holds a
    // backslash and an n there, not a line break.
    std::string Prefix;
  } cases[] = {
      {TDbProvider::dpMySQL, true, "Cannot connect to Sales Host|Attempt to connect returned the following\\n"},
      {TDbProvider::dpPostgres, true, "Cannot connect to Sales Host|"},
      {TDbProvider::dpPostgres, false, "PostgreSQL Data Compare connection is not configured"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Prefix);
    db::TDbConnectParams params;
    params.Provider = c.Provider;
    params.Host = "127.0.0.1";
    params.Port = 1; // nothing listens there
    params.ConnectTimeout = 2;
    std::unique_ptr<TSqlDataReader> reader;
    // The row without a connection hands the reader a null pointer, which ValidateConnection must
    // report as an alert instead of using it.
    auto connection = c.HasConnection ? db::CreateConnection(c.Provider) : nullptr;
    if (c.Provider == TDbProvider::dpMySQL)
      reader = std::make_unique<TMySQLDataReader>(std::move(connection), params);
    else
      reader = std::make_unique<TPGDataReader>(std::move(connection), params);
    TAlertList alerts;
    TPGConnection described;
    described.SetServerName("Sales Host");
    // Both pointers are set before ValidateConnection runs: the alert goes into this list, and the
    // name it shows is the server name of the described connection, not the host in the
    // parameters.
    reader->DataAlerts = &alerts;
    reader->Connection = &described;
    EXPECT_FALSE(reader->ValidateConnection());
    // This must be an ASSERT, as the next lines read item 0, which an empty list does not have.
    ASSERT_EQ(1, alerts.Count());
    EXPECT_EQ(TErrorState::esFatal, alerts.Items(0)->AlertType);
    const std::string text = alerts.Items(0)->Msg;
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(0u, text.rfind(c.Prefix, 0)) << text;
    if (c.HasConnection) {
      EXPECT_GT(text.size(), c.Prefix.size()) << "the driver's reason follows";
    }
  }
}

// A select item names its field only when its last words are AS and one name: the AS of a CAST,
// or one inside a string, names nothing, and a quoted alias may hold any character.
TEST(SelectItemAliasTest, OnlyATrailingAsAndNameAreAnAlias) {
  constexpr size_t kNone = std::string_view::npos;
  const struct {
    const char* Item;
    // The offset of the white space before AS, so that cutting the item there leaves the bare
    // expression: "CAST(x AS int)" is 14 characters long, and its alias begins at 14.
    size_t At;
  } kCases[] = {
      {"CAST(x AS int)", kNone},
      {"lower(CAST(x AS text))", kNone},
      {"CAST(x AS int) AS x", 14},
      {"CAST(x AS int) as [x]", 14},
      {"CAST([P] AS varchar(40)) as [__LNum__P]", 24},
      {"x AS [a)b]", 1},
      {"x AS [a]]) AS b]", 1},
      {"x AS \"a\"\" AS b\"", 1},
      {"x\tAS\n`a`", 1},
      {"x || ' AS y'", kNone},
      {"x || ' AS y'  ", kNone},
      {"CASE WHEN x > 0 THEN 1 ELSE 0 END", kNone},
      {"x AS", kNone},
      {"AS x", kNone},
      {"class", kNone},
      {"", kNone},
      {"x AS ]", kNone},
      {"x AS a]b]", kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Item);
    // In "x AS [a]]) AS b]" the doubled bracket is part of the quoted name, so the second AS
    // belongs to the alias and the answer is 1.
    EXPECT_EQ(SelectItemAliasAt(c.Item), c.At);
  }
}

} // namespace
} // namespace orv
