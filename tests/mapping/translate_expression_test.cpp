// Single expressions between SQL Server and MySQL, and the removal of closing brackets that
// close nothing.

#include "mapping/map_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(TranslateExpressionTest, SqlServerToMySQL) {
  struct TCase {
    std::string Script;
    std::string Expected;
  };
  const TCase cases[] = {
      {"[price]*[qty]", "`price`*`qty`"},
      {"isnull([a],(0))+len([b])", "IFNULL(`a`,(0))+CHAR_LENGTH(`b`)"},
      {"--x\r\n[a]", "-- x\r\n`a`"},
      {"-- kept\r\n[a]", "-- kept\r\n`a`"},
      // A bracketed name that the data-type table knows is a type, written as MySQL's.
      {"cast([a] as [nvarchar](10))", "cast(`a` as varchar(10))"},
      {"convert([datetime],[d])", "CAST(`d` AS DATETIME)"},
      {"[dbo].[f]([a])", "`dbo`.`f`(`a`)"},
      {"", ""},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(parser.ProcessFromSSTOMySQLDef(true, c.Script), c.Expected);
  }
}

TEST(TranslateExpressionTest, DropUnmatchedBrackets) {
  struct TCase {
    std::string Text;
    std::string Expected;
  };
  const TCase cases[] = {
      {"(a + b))", "(a + b)"},
      {"'x)' + c", "'x)' + c"},
      {"a -- x)\r\n)", "a -- x)\r\n"},
      {"/* ) */ a", "/* ) */ a"},
      {"(a]", "(a"},
      {"'it''s)'", "'it''s)'"},
      {"[a] + {b}", "[a] + {b}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TMapParser::DropUnmatchedBrackets(c.Text), c.Expected);
  }
}

TEST(TranslateExpressionTest, MySQLToSqlServerLosesStrayBrackets) {
  TMapParser parser;
  EXPECT_EQ(parser.ProcessFromMySQLDefToSS(true, "ifnull(`a`, 0))"), "ISNULL([a], 0)");
}

} // namespace
} // namespace orv
