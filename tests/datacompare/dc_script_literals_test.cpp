// The literals of the PostgreSQL and MySQL data script engines as tables of golden texts: bytea,
// Booleans, numbers bare only when they are plain numbers, bit strings, quotes; MySQL's
// 2,048-character pieces, CONCAT packing, packet and transaction limits and NUL escapes.

#include "datacompare/data_script_literals.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_script_engine.h"

#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <gtest/gtest.h>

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
      {"boolean", "maybe", "'maybe'::boolean"},
      {"bit", "0101", "B'0101'"},
      {"varbit", "", "B''"},
      {"text", "it's", "'it''s'"},
      {"text", "a\\b", "'a\\b'"},
      {"timestamptz", "2024-01-01 10:00:00.5+00:00", "'2024-01-01 10:00:00.5+00:00'"},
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

// Opens the parts of a long value and the limits to the test.
class TMySQLProbe : public TMySQL_Data_MakeScriptEngine {
public:
  using TMySQL_Data_MakeScriptEngine::TMySQL_Data_MakeScriptEngine;
  using TMySQL_Data_MakeScriptEngine::FLargeData;
  std::string Parts(const TDCColumn& Column) {
    TDC_Result result;
    result.TgtName = "t";
    return DescribeLargeValueParts(result, TDCTable(), Column, "`id`=1");
  }
};

TEST(MySQLScriptLiteralsTest, PiecesPackingAndLimits) {
  TMySQLProbe engine(nullptr);
  const auto text_column = Column("longtext");
  const TDCColumn& text = *text_column;
  EXPECT_EQ("'" + std::string(2048, 'a') + "'", engine.FormatValue(std::string(2048, 'a'), text, 0, false, false));
  EXPECT_TRUE(engine.FLargeData.empty()) << "2,048 characters are one literal";

  EXPECT_EQ("'" + std::string(2048, 'a') + "'", engine.FormatValue(std::string(2049, 'a'), text, 0, false, false));
  ASSERT_EQ(1u, engine.FLargeData.size());
  EXPECT_EQ("UPDATE `t` SET `c`=CONCAT(`c`, 'a') WHERE `id`=1;", engine.Parts(text))
      << "a single further part is never reported";

  const auto blob_column = Column("blob");
  const TDCColumn& blob = *blob_column;
  const std::string hex = "0x" + std::string(3000, 'A');
  EXPECT_EQ("0x" + std::string(2046, 'A'), engine.FormatValue(hex, blob, 0, false, false));
  ASSERT_EQ(1u, engine.FLargeData.size());
  EXPECT_EQ("0x" + std::string(954, 'A'), engine.FLargeData[0]);
  engine.FLargeData.clear();

  engine.MaxPacketSize = 1048576;
  EXPECT_EQ("CONCAT(0x" + std::string(2046, 'A') + ",\r\n0x" + std::string(954, 'A') + ")",
            engine.FormatValue(hex, blob, 0, false, false))
      << "with a packet limit the parts pack into one expression";
  EXPECT_TRUE(engine.FLargeData.empty());

  engine.MaxPacketSize = 4097; // a budget of one character: the packing is abandoned
  engine.FormatValue(hex, blob, 0, false, false);
  EXPECT_EQ(1u, engine.FLargeData.size());
  engine.FLargeData.clear();

  engine.MaxPacketSize = 2048;
  EXPECT_THROW(engine.FormatValue(std::string(3000, 'b'), text, 0, false, false), std::runtime_error)
      << "a value over the packet limit is never cut: its row fails";

  const struct {
    int Packet;
    int64_t Limit;
  } kTransactions[] = {{0, 0}, {1024, 0}, {4194304, 16777216}, {67108864, 33554432}, {12000000, 24000000}};
  for (const auto& c : kTransactions) {
    engine.MaxPacketSize = c.Packet;
    EXPECT_EQ(c.Packet > 1024 ? c.Packet : 0, engine.GetMaxPacketSize());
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
  engine.FormatValue(std::string(2048 * 26, 'z'), text, 0, false, false);
  ASSERT_EQ(25u, engine.FLargeData.size());
  const std::string parts = engine.Parts(text);
  std::vector<std::string> reported;
  for (size_t at = parts.find("Appending item "); at != std::string::npos; at = parts.find("Appending item ", at + 1))
    reported.push_back(parts.substr(at + 15, parts.find(' ', at + 15) - at - 15));
  EXPECT_EQ((std::vector<std::string>{"1", "3", "6", "9", "12", "15", "18", "21", "24", "25"}), reported);
}

TEST(MySQLScriptLiteralsTest, ValuesByType) {
  TMySQLProbe engine(nullptr);
  const struct {
    std::string Base, Value, Literal;
  } kCases[] = {
      {"varchar", std::string("a\0b", 3), "'a\\0b'"},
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
