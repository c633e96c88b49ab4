// The literals of the PostgreSQL and MySQL data script engines as tables of golden texts: bytea,
// Booleans, numbers bare only when they are plain numbers, bit strings, quotes; MySQL's long
// values in pieces of the statement limit, packet limits and NUL escapes.

#include "datacompare/data_script_literals.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_script_engine.h"

#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include <memory>
#include <stdexcept>

namespace orv {
namespace {

std::unique_ptr<TDCColumn> Column(const std::string& Base, const std::string& Type = {}) {
  auto column = std::make_unique<TDCColumn>();
  column->SrcCol = column->TgtCol = "c";
  column->TgtBaseType = Base;
  column->SetTgtType(Type.empty() ? Base : Type);
  return column;
}

TEST(PgScriptLiteralsTest, ValuesByType) {
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  const struct {
    std::string Base, Value, Literal;
  } kCases[] = {
      {"bytea", "0x0A1B", "decode('0A1B', 'hex')"},
      {"bytea", "abc", "convert_to('abc', 'UTF8')"},
      {"bytea", "", "convert_to('', 'UTF8')"},
      {"numeric", "12,5", "12.5"},
      {"numeric", "-0.5", "-0.5"},
      {"numeric", "NaN", "'NaN'::numeric"},
      {"double precision", "-inf", "'-inf'::double precision"},
      // A real's literal is a real: 0.1 alone is a numeric no stored real equals.
      {"real", "1e+20", "1e+20::real"},
      {"float4", "0.1", "0.1::real"},
      {"money", "$1,234.56", "'$1,234.56'::money"},
      {"integer", "1; DROP TABLE t", "'1; DROP TABLE t'::integer"},
      {"boolean", "Yes", "TRUE"},
      {"bool", "0", "FALSE"},
      {"boolean", "f", "FALSE"},
      {"boolean", "no", "FALSE"},
      {"boolean", "", "FALSE"},
      {"boolean", "maybe", "'maybe'::boolean"},
      {"bit", "0101", "B'0101'"},
      {"varbit", "", "B''"},
      {"text", "it's", "'it''s'"},
      {"text", "a\\b", "'a\\b'"},
      {"timestamptz", "2024-01-01 10:00:00.5+00:00", "'2024-01-01 10:00:00.5+00:00'"},
      // Money is read as its number, which becomes money through the cast (no money = numeric).
      {"money", "-10.50", "CAST(-10.50 AS money)"},
      {"money", "9", "CAST(9 AS money)"},
      // A time without a zone (a MariaDB DATETIME) is a time in UTC, never in the client's zone.
      {"timestamptz", "2026-01-01 10:00:00", "'2026-01-01 10:00:00+00'"},
      {"timestamptz", "2026-07-01 23:30:00.500", "'2026-07-01 23:30:00.500+00'"},
      {"timestamptz", "0044-03-15 10:00:00+00 BC", "'0044-03-15 10:00:00+00 BC'"},
      {"timestamptz", "0044-03-15 10:00:00 BC", "'0044-03-15 10:00:00+00 BC'"},
      {"timestamptz", "infinity", "'infinity'"},
      {"timetz", "10:00:00", "'10:00:00+00'"},
      {"timetz", "10:00:00-03:30", "'10:00:00-03:30'"},
      {"timestamp", "2026-01-01 10:00:00", "'2026-01-01 10:00:00'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Base + " " + c.Value);
    EXPECT_EQ(c.Literal, engine.FormatValue(c.Value, *Column(c.Base), 0, false, false));
  }
  EXPECT_THROW(engine.FormatValue("01x", *Column("bit"), 0, false, false), std::runtime_error);
  EXPECT_THROW(engine.FormatValue(std::string("a\0b", 3), *Column("text"), 0, false, false), std::runtime_error)
      << "PostgreSQL text cannot hold a NUL: the row fails instead of losing the rest";
  EXPECT_EQ("'ab'", engine.FormatValue(std::string("ab\0", 3), *Column("text"), 0, false, false))
      << "a trailing terminator is no part of the value";
  EXPECT_EQ("decode('0A', 'hex')", engine.FormatValue(std::string("0x0A\0", 5), *Column("bytea"), 0, false, false));
  EXPECT_EQ("TRUE", engine.FormatValue("t", *Column("", "[boolean]"), 0, false, false))
      << "a type named in brackets without a base type";
  EXPECT_EQ("\"a\"\"b\"", TPostgreSQL_Data_MakeScriptEngine::QuotePGName("a\"b"));
}

// The type the target's reader found under a column's domains decides the literal; a value
// whose text is read only as one of its own type (a composite, or a domain over one) names it.
TEST(PgScriptLiteralsTest, DomainsAndCompositeValuesByTheTypeTheServerHolds) {
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  auto money = Column("dmoney");
  money->TgtValueType = "money";
  EXPECT_EQ("CAST(9.50 AS money)", engine.FormatValue("9.50", *money, 0, false, false));
  auto bytes = Column("dbytes");
  bytes->TgtValueType = "bytea";
  EXPECT_EQ("decode('0A', 'hex')", engine.FormatValue("0x0A", *bytes, 0, false, false));
  auto pair = Column("dpair");
  pair->TgtValueType = "pair";
  pair->TgtLiteralType = "public.\"dPair\"";
  EXPECT_EQ("CAST('(1,\"a b\")' AS public.\"dPair\")", engine.FormatValue("(1,\"a b\")", *pair, 0, false, false));
}

// Opens the parts of a long value and the limits to the test.
class TMySQLProbe : public TMySQL_Data_MakeScriptEngine {
public:
  using TMySQL_Data_MakeScriptEngine::TMySQL_Data_MakeScriptEngine;
  using TMySQL_Data_MakeScriptEngine::FLargeData;
  using TMySQL_Data_MakeScriptEngine::DescribeBeginTrans;
  using TMySQL_Data_MakeScriptEngine::DescribeDeleteStart;
  using TMySQL_Data_MakeScriptEngine::DescribeEndTrans;
  using TMySQL_Data_MakeScriptEngine::DescribeInsertStart;
  using TMySQL_Data_MakeScriptEngine::DescribeScriptHeader;
  using TMySQL_Data_MakeScriptEngine::DescribeUpdateStart;
  /// Starts a statement, as the row loops do before its values.
  void Start() {
    TDC_Result result;
    result.TgtName = "t";
    DescribeUpdateHead(result, TDCTable());
  }
  std::string Parts(const TDCColumn& Column) {
    TDC_Result result;
    result.TgtName = "t";
    return DescribeLargeValueParts(result, TDCTable(), Column, "`id`=1");
  }
};

/// The text a MySQL literal stands for: a quoted text with its escapes undone, or the bytes of
/// a 0x literal; '' is empty.
std::string LiteralValue(std::string_view Literal) {
  std::string value;
  if (Literal.starts_with("0x")) {
    for (size_t k = 2; k + 1 < Literal.size(); k += 2)
      value += static_cast<char>(std::stoi(std::string(Literal.substr(k, 2)), nullptr, 16));
    return value;
  }
  EXPECT_TRUE(Literal.size() >= 2 && Literal.front() == '\'' && Literal.back() == '\'') << Literal.substr(0, 40);
  for (size_t k = 1; k + 1 < Literal.size(); ++k) {
    const char c = Literal[k];
    if (c == '\'' && Literal[k + 1] == '\'') {
      value += '\'';
      ++k;
    } else if (c == '\\') {
      const char e = Literal[++k];
      value += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'Z' ? '\x1A' : e == '0' ? '\0' : e;
    } else {
      value += c;
    }
  }
  return value;
}

/// The value a statement's literal and its parts build, and the longest statement among them.
struct TBuilt {
  std::string Value;
  size_t Statements = 0;
  size_t Longest = 0;
};

TBuilt Build(const std::string& Literal, const std::string& Parts) {
  TBuilt built;
  built.Value = LiteralValue(Literal);
  const std::string head = "UPDATE `t` SET `c`=CONCAT(`c`, ";
  const std::string tail = ") WHERE `id`=1;";
  for (size_t at = 0; at < Parts.size();) {
    size_t end = Parts.find("\r\n", at);
    if (end == std::string::npos)
      end = Parts.size();
    const std::string_view line = std::string_view(Parts).substr(at, end - at);
    at = end + 2;
    if (!line.starts_with("UPDATE"))
      continue;
    ++built.Statements;
    built.Longest = std::max(built.Longest, line.size());
    EXPECT_TRUE(line.starts_with(head) && line.ends_with(tail)) << line.substr(0, 60);
    built.Value += LiteralValue(line.substr(head.size(), line.size() - head.size() - tail.size()));
  }
  return built;
}

// A long value stands whole in its statement when the statement has room for it; otherwise its
// first piece fills the room and the rest follows in UPDATE ... CONCAT statements of pieces as
// large as the statement limit allows, never cutting an escape or a character in two.
TEST(MySQLScriptLiteralsTest, LongValuesInPiecesAsLargeAsTheStatementAllows) {
  const auto text_column = Column("longtext");
  const auto blob_column = Column("longblob");
  std::string every_byte;
  for (int k = 0; k < 256; ++k)
    every_byte += static_cast<char>(k);
  std::string hex_of_every_byte = "0x";
  for (int k = 0; k < 256; ++k)
    hex_of_every_byte += fmt::format("{:02X}", k);
  std::string quotes_and_letters;
  for (int k = 0; k < 600000; ++k)
    quotes_and_letters += k % 3 == 0 ? "'\\\n" : k % 3 == 1 ? "é€😀" : "z";
  struct TCase {
    const char* Name;
    int Packet;
    std::string Value; // as the result file gives it: binary as 0x text
    const TDCColumn* Column;
    size_t Statements; // the UPDATEs after the row's own statement
    std::string Expected; // the value the statements build
  };
  std::string hex_3mb = "0x";
  std::string bytes_3mb;
  for (int k = 0; k < 12000; ++k) {
    hex_3mb += hex_of_every_byte.substr(2);
    bytes_3mb += every_byte;
  }
  const TCase cases[] = {
      // No packet known: statements of 1 MiB.
      {"a text that fits", 0, std::string(900000, 'a'), text_column.get(), 0, std::string(900000, 'a')},
      {"a text of escapes and wide characters", 0, quotes_and_letters, text_column.get(), 3, quotes_and_letters},
      {"3 MB of every byte", 0, hex_3mb, blob_column.get(), 5, bytes_3mb},
      // The target's packet of 16 MiB and more: statements of 16 MiB, the plain client's limit.
      {"3 MB of every byte, 64 MiB packet", 67108864, hex_3mb, blob_column.get(), 0, bytes_3mb},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMySQLProbe engine(nullptr);
    engine.MaxPacketSize = c.Packet;
    engine.Start();
    const std::string literal = engine.FormatValue(c.Value, *c.Column, 0, false, false);
    EXPECT_LE(literal.size(), static_cast<size_t>(engine.StatementBudget()));
    const std::string parts = engine.FLargeData.empty() ? std::string() : engine.Parts(*c.Column);
    const TBuilt built = Build(literal, parts);
    EXPECT_EQ(c.Statements, built.Statements);
    EXPECT_LE(built.Longest, static_cast<size_t>(engine.StatementLimit()));
    EXPECT_TRUE(built.Value == c.Expected) << "the pieces build another value";
    for (size_t at = parts.find("CONCAT(`c`, '"); at != std::string::npos; at = parts.find("CONCAT(`c`, '", at + 1))
      EXPECT_NE(0x80, static_cast<unsigned char>(parts[at + 13]) & 0xC0) << "a piece starts inside a character";
  }
}

TEST(MySQLScriptLiteralsTest, AStatementSharesItsRoomAmongItsValuesAndKeepsKeysWhole) {
  TMySQLProbe engine(nullptr);
  engine.MaxPacketSize = 1048576;
  const auto text_column = Column("longtext");
  const TDCColumn& text = *text_column;
  engine.Start();
  const std::string first = engine.FormatValue(std::string(600000, 'a'), text, 0, false, false);
  EXPECT_TRUE(engine.FLargeData.empty()) << "the first value fits whole";
  const std::string second = engine.FormatValue(std::string(600000, 'b'), text, 0, false, false);
  ASSERT_FALSE(engine.FLargeData.empty()) << "the second has the room the first left";
  EXPECT_LE(first.size() + second.size(), static_cast<size_t>(engine.StatementBudget()));
  // With the room spent, a value as long as a key may be is still one literal; the row's key
  // condition is made before the parts are written, and leaves them as they are.
  const std::string key = engine.FormatValue(std::string(6000, 'k'), text, 0, false, false);
  EXPECT_EQ("'" + std::string(6000, 'k') + "'", key);
  EXPECT_EQ(std::string(600000, 'b'), Build(second, engine.Parts(text)).Value);
  EXPECT_TRUE(engine.FLargeData.empty());
  EXPECT_EQ("''", engine.FormatValue("", *Column("blob"), 0, false, false));
}

TEST(MySQLScriptLiteralsTest, PacketAndTransactionLimits) {
  TMySQLProbe engine(nullptr);
  const auto text_column = Column("longtext");
  engine.MaxPacketSize = 2048;
  engine.Start();
  EXPECT_THROW(engine.FormatValue(std::string(3000, 'b'), *text_column, 0, false, false), std::runtime_error)
      << "a value over the packet limit is never cut: its row fails";
  engine.MaxPacketSize = 1048576;
  engine.Start();
  EXPECT_THROW(engine.FormatValue("0x" + std::string(2 * 1048577, 'A'), *Column("blob"), 0, false, false),
               std::runtime_error);
  EXPECT_NO_THROW(engine.FormatValue("0x" + std::string(2 * 1048576, 'A'), *Column("blob"), 0, false, false));
  const struct {
    int Packet;
    int64_t Limit;
    int64_t Statement;
  } kLimits[] = {{0, 0, 1048576},        {1024, 0, 1048576},          {4194304, 4194304, 4194304},
                 {67108864, 67108864, 16777216}, {12000000, 12000000, 12000000}};
  for (const auto& c : kLimits) {
    SCOPED_TRACE(c.Packet);
    engine.MaxPacketSize = c.Packet;
    EXPECT_EQ(c.Limit, engine.GetMaxPacketSize());
    EXPECT_EQ(c.Statement, engine.StatementLimit());
  }
  // Without the engine's own figure or the target's, the project's packet size holds.
  RegisterOptionClasses();
  TDataCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  project.MaxPacket = 4194304;
  engine.MaxPacketSize = 0;
  engine.SetProject(&project);
  EXPECT_EQ(4194304, engine.GetMaxPacketSize());
  project.MaxPacket = 1024;
  EXPECT_EQ(0, engine.GetMaxPacketSize()) << "1,024 or less is no limit";
}

// The header writes its comment lines, the session settings and the pre-script in that order;
// each table action's progress SELECT follows the comments option, while its note and the
// completion SELECT are written always; with transactions on, no table action begins or ends
// one of its own.
TEST(MySQLScriptLiteralsTest, TheHeaderProgressLinesTransactionsAndNotes) {
  RegisterOptionClasses();
  for (const bool comments : {true, false}) {
    SCOPED_TRACE(comments ? "comments on" : "comments off");
    TDataCompareProject project;
    project.SetSourceType("TMySQLConnection");
    project.SetTargetType("TMySQLConnection");
    project.CreateOptions();
    auto* options = dynamic_cast<TBaseDataScriptOptions*>(project.Options()->GetDataScriptOptions());
    ASSERT_NE(nullptr, options);
    options->AddComments = comments;
    options->AddTransactions_toScript = true;
    options->AddHeaderComments = true;
    options->Comments = "Sync of data";
    options->PreScript = "SET foreign_key_checks = 0;";
    TMySQLProbe engine(nullptr);
    engine.SetProject(&project);
    engine.DescribeScriptHeader();
    TDC_Result result;
    result.TgtName = "t";
    result.InTgtTotal = 2;
    result.InSrcTotal = 3;
    result.DiffSelTotal = 4;
    engine.DescribeBeginTrans();
    engine.DescribeDeleteStart(result);
    engine.DescribeUpdateStart(result);
    engine.DescribeInsertStart(result);
    engine.DescribeEndTrans(result);
    const std::string text = engine.ScriptText();
    const size_t header = text.find("-- Sync of data"), names = text.find("SET NAMES utf8mb4;"),
                 pre = text.find("SET foreign_key_checks = 0;");
    EXPECT_TRUE(header < names && names < pre && pre != std::string::npos) << text;
    for (const char* line : {"SELECT 'Deleting 2 rows from t';", "SELECT 'Updating 4 rows into t';",
                             "SELECT 'Inserting 3 rows into t';"})
      EXPECT_EQ(comments, text.find(line) != std::string::npos) << line << "\n" << text;
    // A table action is no transaction of its own: every row of the script is one, framed
    // around all the table actions.
    EXPECT_NE(std::string::npos, text.find("SELECT 'Data Update of t on ")) << text;
    EXPECT_EQ(std::string::npos, text.find("START TRANSACTION;")) << text;
    EXPECT_EQ(std::string::npos, text.find("COMMIT;")) << text;
    std::vector<std::string> notes;
    for (int k = 0; k < project.Notes().Count(); ++k)
      notes.push_back(project.Notes().Strings(k));
    EXPECT_EQ((std::vector<std::string>{"t - 2 rows to remove.", "t - 4 rows to update.", "t - 3 rows to insert."}),
              notes);
  }
}

TEST(MySQLScriptLiteralsTest, FloatsAndNumbersWithoutAMySQLForm) {
  TMySQLProbe engine(nullptr);
  const auto float_column = Column("float");
  const auto double_column = Column("double");
  // A FLOAT equals only its own single-precision value, also in a key condition.
  EXPECT_EQ("CAST(0.1 AS FLOAT)", engine.FormatValue("0.1", *float_column, 0, false, false));
  EXPECT_EQ("0.1", engine.FormatValue("0.1", *double_column, 0, false, false));
  for (const char* value : {"NaN", "Infinity", "-Infinity"})
    EXPECT_THROW(engine.FormatValue(value, *double_column, 0, false, false), std::runtime_error)
        << value << ": the row is refused, never written as another number";
}

TEST(MySQLScriptLiteralsTest, ReportsEveryTenthOfManyParts) {
  TMySQLProbe engine(nullptr);
  const auto text_column = Column("longtext");
  const TDCColumn& text = *text_column;
  // No packet known: the row's statement takes its budget, each part a statement of the limit.
  const size_t first = static_cast<size_t>(engine.StatementBudget() - 2);
  const size_t piece = static_cast<size_t>(engine.StatementLimit()) - std::string("UPDATE `t` SET `c`=CONCAT(`c`, ").size() -
                       std::string(") WHERE `id`=1;").size() - 64 - 2;
  engine.Start();
  engine.FormatValue(std::string(first + 24 * piece + 10, 'z'), text, 0, false, false);
  const std::string parts = engine.Parts(text);
  std::vector<std::string> reported;
  for (size_t at = parts.find("Appending item "); at != std::string::npos; at = parts.find("Appending item ", at + 1))
    reported.push_back(parts.substr(at + 15, parts.find(' ', at + 15) - at - 15));
  EXPECT_EQ((std::vector<std::string>{"1", "3", "6", "9", "12", "15", "18", "21", "24", "25"}), reported);
  engine.Start();
  engine.FormatValue(std::string(first + 10, 'z'), text, 0, false, false);
  EXPECT_EQ(std::string::npos, engine.Parts(text).find("Appending")) << "a single further part is never reported";
}

TEST(MySQLScriptLiteralsTest, ValuesByType) {
  TMySQLProbe engine(nullptr);
  const struct {
    std::string Base, Value, Literal;
  } kCases[] = {
      {"varchar", std::string("a\0b", 3), "'a\\0b'"},
      // A long text's last NUL is its own: MariaDB stored "\0" whole.
      {"longtext", std::string("\0", 1), "'\\0'"},
      {"text", std::string("nul\0", 4), "'nul\\0'"},
      {"varchar", "tab\there\n'q'\\", "'tab\\there\\n''q''\\\\'"},
      {"blob", "", "''"},
      {"decimal", "12,50", "12.50"},
      {"decimal", "abc", "'abc'"},
      {"int", "12", "12"},
      {"int", "12); DROP TABLE t; --", "'12); DROP TABLE t; --'"},
      {"tinyint", "true", "1"},
      {"bit", "5", "5"},
      {"date", "2024-01-31", "'2024-01-31'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Base + " " + c.Value);
    EXPECT_EQ(c.Literal, engine.FormatValue(c.Value, *Column(c.Base), 0, false, false));
  }
  EXPECT_EQ("1", engine.FormatValue("true", *Column("", "[tinyint]"), 0, false, false))
      << "a type named in brackets without a base type";
  EXPECT_EQ("0x0A", engine.FormatValue("0x0A", *Column("", "[varbinary](10)"), 0, false, false));
}

TEST(DataScriptLiteralsTest, SharedRoutines) {
  bool had_break = false;
  // The first part carries the N prefix too: without it, its characters outside the code page were lost.
  EXPECT_EQ("N'a''b'+CHAR(10)+N'c'", DCScript::LineBreakLiteral("a'b\nc", true, true, had_break, "+"));
  EXPECT_TRUE(had_break);
  EXPECT_EQ("'a\r\nb'", DCScript::LineBreakLiteral("a\r\nb", true, false, had_break, "+"));
  EXPECT_FALSE(had_break);
  EXPECT_EQ("''", DCScript::LineBreakLiteral("", true, false, had_break, "||"));
  // SQL Server drops a backslash and the line break after it (a line continuation): the
  // doubled backslash and an added CR LF keep both.
  EXPECT_EQ("'a\\\\\r\n'+CHAR(10)+'b'", DCScript::LineBreakLiteral("a\\\nb", true, false, had_break, "+"));
  EXPECT_EQ("'a\\\\\r\n\r\nb\\c'", DCScript::LineBreakLiteral("a\\\r\nb\\c", true, false, had_break, "+"));
  EXPECT_EQ("a\\\\\r\n\nb\\\\\r\n\r\\", DCScript::GuardLineContinuations("a\\\nb\\\r\\"));
  EXPECT_EQ("1 KB", DCScript::FormatDataSize(0));
  EXPECT_EQ("2 KB", DCScript::FormatDataSize(1025));
  EXPECT_EQ("1.5 MB", DCScript::FormatDataSize(1572864));
  EXPECT_EQ("row 7 of 120", DCScript::FormatCountText("row", 7, 120));
  EXPECT_EQ("", DCScript::FormatCountText("row", 0, 120));
  EXPECT_TRUE(DCScript::IsHexText("0x0A1b", 4));
  EXPECT_FALSE(DCScript::IsHexText("0xZZ", 2));
  EXPECT_FALSE(DCScript::IsHexText("", 0));
}

} // namespace
} // namespace orv
