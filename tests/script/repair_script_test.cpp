// The database repair script: the lines built from the typed name, quoting of hostile names,
// the refusals, and the independent T-SQL parser check.

#include "view_text_golden.h"

#include "script/repair_script.h"

#include "model/mysql/mysql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "support/sql_parse_check.h"

namespace orv::test {
namespace {

TEST(DatabaseRepairScript, BracketNameGolden) {
  TSQL2019Schema schema;
  schema.ServerName = "srv1";
  schema.DatabaseName = "  a]b ";
  const TViewText check = DatabaseRepairPrecheck(&schema);
  ASSERT_TRUE(check.Ok());
  EXPECT_EQ(check.Text, "a]b");
  const TViewText doc = DatabaseRepairFor(schema, " a]b ");
  ASSERT_TRUE(doc.Ok());
  EXPECT_EQ(doc.Title, "Fix Database - a]b");
  ExpectViewTextGolden("repair_bracket_name.sql", doc.Text);
  const std::vector<std::string> lines = CrLfLines(doc.Text);
  ASSERT_EQ(lines.size(), 78u);
  EXPECT_EQ(lines[12], "WHERE name = N'a]b';");
  EXPECT_EQ(lines[24], "DBCC CHECKDB ([a]]b]) WITH ALL_ERRORMSGS;");
  EXPECT_EQ(lines[18],
            "larchexec sp_executesql N'DBCC CHECKDB ([a]]b]) WITH ALL_ERRORMSGS, TABLERESULTS;';");
  EXPECT_EQ(doc.Text.substr(doc.Text.size() - 2), "\r\n");
}

TEST(DatabaseRepairScript, QuoteDoubledInStringsOnly) {
  const std::vector<std::string> lines = CrLfLines(DatabaseRepairScript("s", "a'b"));
  EXPECT_EQ(lines[5], "-- Database: a'b");
  EXPECT_EQ(lines[12], "WHERE name = N'a''b';");
  EXPECT_EQ(lines[18],
            "larchexec sp_executesql N'DBCC CHECKDB ([a''b]) WITH ALL_ERRORMSGS, TABLERESULTS;';");
  EXPECT_EQ(lines[24], "DBCC CHECKDB ([a'b]) WITH ALL_ERRORMSGS;");
  EXPECT_EQ(lines[58], "-- EXEC master.dbo.sp_detach_db @dbname = N'a''b';");
  EXPECT_EQ(lines[61], "--   (FILENAME = N'<full path to a'b.mdf>')");
}

// A line break in a name would end a "--" comment, and the rest of the line, a commented-out
// repair among them, would run.
TEST(DatabaseRepairScript, LineBreakInNameCannotLeaveComment) {
  const std::string text = DatabaseRepairScript("srv\r\nDROP TABLE x", "d\nDROP TABLE y");
  for (const std::string& line : CrLfLines(text)) {
    SCOPED_TRACE(line);
    if (line.rfind("--", 0) == 0) {
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
  }
  EXPECT_EQ(CrLfLines(text).size(), 78u);
  // The statements that run keep the name as typed, inside its quoting.
  EXPECT_NE(text.find("\r\nDBCC CHECKDB ([d\nDROP TABLE y]) WITH ALL_ERRORMSGS;\r\n"),
            std::string::npos);
}

TEST(DatabaseRepairScript, Refusals) {
  EXPECT_EQ(DatabaseRepairPrecheck(nullptr).Toast,
            "Load a source schema before generating a fix script");
  TMySQLSchema mysql;
  EXPECT_EQ(DatabaseRepairPrecheck(&mysql).Toast,
            "Fix Database currently only supports SQL Server schemas");
  TSQL2019Schema schema;
  EXPECT_EQ(DatabaseRepairFor(schema, "   ").Toast,
            "Enter a database name before generating the repair script");
}

TEST(DatabaseRepairScript, PassesTheTSqlParser) {
  std::vector<TParseScript> scripts;
  for (const char* name : {"Shop", "a]b", "a'b", "[x] y"})
    scripts.push_back({std::string("repair ") + name, "2019", DatabaseRepairScript("srv", name)});
  ExpectScriptsParse(TParseDialect::pdTSql, scripts);
}

} // namespace
} // namespace orv::test
