/*
 * Checks how SQL text is cut into classed tokens, both for a whole text and line by line. Classes
 * turns a token list into one string, so each table row can state its expected result in readable
 * form. For single lines, a flag passed by reference carries an open block comment from one line
 * to the next.
 */
#include "sqltext/sql_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// The pieces as "class:text" words, for one readable comparison.
std::string Classes(std::string_view Text, const std::vector<TSqlToken>& Tokens) {
  // Start and Length are offsets into Text, so it must be the very text the tokens were made from.
  // Spaces are left out to keep the expected strings short.
  std::string out;
  for (const TSqlToken& t : Tokens) {
    if (t.Class == TSqlTokenClass::stSpace)
      continue;
    out += (out.empty() ? "" : " ") + std::string(SqlTokenClassName(t.Class)) + ":" +
           std::string(Text.substr(t.Start, t.Length));
  }
  return out;
}

TEST(SqlTokensTest, PiecesCoverTheTextInOrderWithTheirClasses) {
  const struct {
    std::string_view Text;
    TProcessStyle Style;
    std::string Expected;
  } cases[] = {
      {"SELECT count(*) FROM [dbo].[T] -- x", TProcessStyle::psSQLServer,
       "reservedword:SELECT function:count symbol:( symbol:* symbol:) reservedword:FROM "
       "delimitedidentifier:[dbo] symbol:. delimitedidentifier:[T] comment:-- x"},
      {"x = 'a(b)', @v, 1.5", TProcessStyle::psSQLServer,
       "identifier:x symbol:= string:'a(b)' symbol:, variable:@v symbol:, number:1.5"},
      {"CAST(a AS varchar)", TProcessStyle::psMySQL,
       "function:CAST symbol:( identifier:a reservedword:AS datatype:varchar symbol:)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::vector<TSqlToken> tokens = SqlTokens(c.Text, c.Style);
    size_t next = 0;
    // Each token has to start where the one before ended, and the last has to end at the end of
    // the text, so there are no gaps or overlaps. Space tokens count here, although Classes hides
    // them.
    for (const TSqlToken& t : tokens) {
      EXPECT_EQ(t.Start, next);
      next = t.Start + t.Length;
    }
    EXPECT_EQ(next, c.Text.size());
    EXPECT_EQ(Classes(c.Text, tokens), c.Expected);
  }
}

TEST(SqlTokensTest, ABlockCommentCarriesOverLines) {
  const struct {
    std::string_view Line;
    bool InBefore;
    std::string Expected;
    bool InAfter;
  } cases[] = {
      {"SELECT /* open", false, "reservedword:SELECT comment:/* open", true},
      {"still comment", true, "comment:still comment", true},
      {"", true, "", true},
      {"end */ FROM", true, "comment:end */ reservedword:FROM", false},
      {"/* closed */ x", false, "comment:/* closed */ identifier:x", false},
      {"/*/ not closed", false, "comment:/*/ not closed", true},
      {"-- /* in a line comment", false, "comment:-- /* in a line comment", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    // The call changes its flag argument, so it gets a copy; the table row is const.
    bool in = c.InBefore;
    const std::vector<TSqlToken> tokens = SqlLineTokens(c.Line, TProcessStyle::psSQLServer, in);
    EXPECT_EQ(Classes(c.Line, tokens), c.Expected);
    EXPECT_EQ(in, c.InAfter);
  }
}

} // namespace
} // namespace orv
