#include "sqltext/sql_expression_check.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

constexpr auto kPG = TProcessStyle::psPG;
constexpr auto kMySQL = TProcessStyle::psMySQL;
constexpr auto kSQLServer = TProcessStyle::psSQLServer;
constexpr auto kOracle = TProcessStyle::psOracle;

// An honest filter or conversion passes in its own dialect, quotes and brackets inside
// literals included.
TEST(SqlExpressionCheckTest, OneExpressionPasses) {
  const struct {
    std::string_view Text;
    TProcessStyle Style;
  } cases[] = {
      {"", kPG},
      {"   ", kMySQL},
      {"id > 10", kPG},
      {"name = 'a;b -- c /* d */'", kPG},
      {"name = 'it''s (' AND \"odd;name\" > 0", kPG},
      {"body = $$a;b'c$$", kPG},
      {"body = $t$x;y$t$", kPG},
      {"CAST(\"v\" AS text)", kPG},
      {"c_arr[1] = 2", kPG},
      {"`a;b` = 'x\\\\y'", kMySQL},
      {"ROUND([My;Col], 1) + LEN(N'a]b')", kSQLServer},
      {"[a]]b] = 1", kSQLServer},
      {"x = q'[it's; fine]'", kOracle},
      {"TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS')", kOracle},
      {"name = 'Zoë; ok' AND \"größe\" > 1", kPG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(std::nullopt, SqlExpressionFault(c.Text, c.Style));
  }
}

// What would add a statement, or hide the rest of ours, is refused with its reason.
TEST(SqlExpressionCheckTest, ACraftedTextIsRefusedWithItsReason) {
  const struct {
    std::string_view Text;
    TProcessStyle Style;
    std::string Reason;
  } cases[] = {
      {"1=1; DELETE FROM t", kPG, "it holds a \";\" at character 4: only one expression is allowed"},
      {"1=1; DELETE FROM t", kMySQL, "it holds a \";\" at character 4: only one expression is allowed"},
      {"id > 0 -- and the ORDER BY is gone", kPG, "it holds a comment at character 8"},
      {"id > 0 /* x */", kSQLServer, "it holds a comment at character 8"},
      {"id > 0 # x", kMySQL, "it holds a comment at character 8"},
      {"/*!50000 1=1*/ 1", kMySQL, "it holds a comment at character 1"},
      {"name = 'abc", kPG, "it has an unclosed literal"},
      {"name = 'abc''", kPG, "it has an unclosed literal"},
      {"\"id > 0", kPG, "it has an unclosed quoted name"},
      {"[id > 0", kSQLServer, "it has an unclosed quoted name"},
      {"x = $$a; DELETE FROM t", kPG, "it has an unclosed literal"},
      {"(id > 0", kPG, "it has an unclosed \"(\""},
      {"id > 0) OR (1=1", kPG, "it has a \")\" without its \"(\" at character 7"},
      {"a[1) = 2", kPG, "it has a \")\" without its \"(\" at character 4"},
      // A bracket or back-quote is no quote for these servers: what it seems to hide is read.
      {"a[ ; DELETE FROM t; SELECT ] = 1", kPG, "it holds a \";\" at character 4: only one expression is allowed"},
      {"`;DELETE FROM t` = 1", kPG, "it has an unclosed literal"},
      {"`a` = 1", kSQLServer, "it has an unclosed literal"},
      // The server may or may not take the backslash as an escape, and then ends the literal
      // where we would not.
      {"x = 'a\\'; DELETE FROM t; SELECT '", kMySQL, "it has a backslash before a quote inside a literal"},
      {"x = 'a\\\\\\'b'", kMySQL, "it has a backslash before a quote inside a literal"},
      {"x = E'a\\'b'", kPG, "it has a backslash before a quote inside a literal"},
      {std::string_view("x = 1\0; DELETE", 14), kPG, "it holds a NUL character"},
      // Read in another encoding, the tokens would stand elsewhere than in the text.
      {"x = '\xFF'; DELETE", kPG, "it is not UTF-8 text"},
      {"\xEF\xBB\xBFx = 1", kMySQL, "it is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Reason, SqlExpressionFault(c.Text, c.Style).value_or("(passed)"));
  }
}

} // namespace
} // namespace orv
