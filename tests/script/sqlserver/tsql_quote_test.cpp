/*
 * Pins the exact text the T-SQL quoting helpers return: bracketed identifiers, the plain name read
 * back from them, and literals escaped for one or two levels. A table drives the round trip;
 * separate tests cover NUL characters, unbracketed input and the N'...' wrapper.
 */
#include "script/sqlserver/tsql_quote.h"

#include "db/db_error.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Name is both the input and the trace label. Literal1 and Literal2 double the quotes once and
// twice, so one quote becomes two, then four.
struct TQuoteCase {
  const char* Name;
  const char* Ident;
  const char* Plain;
  const char* Literal1;
  const char* Literal2;
};

TEST(TSqlQuote, IdentifiersPlainNamesAndLiteralLevels) {
  const TQuoteCase cases[] = {
      {"T", "[T]", "T", "T", "T"},
      {"a]b", "[a]]b]", "a]b", "a]b", "a]b"},
      {"a'b", "[a'b]", "a'b", "a''b", "a''''b"},
      {"a\"b", "[a\"b]", "a\"b", "a\"b", "a\"b"},
      {"]]", "[]]]]]", "]]", "]]", "]]"},
      {"''", "['']", "''", "''''", "''''''''"},
      {"", "[]", "", "", ""},
  };
  for (const TQuoteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TSqlQuoteIdent(c.Name), c.Ident);
    EXPECT_EQ(TSqlPlainName(TSqlQuoteIdent(c.Name)), c.Plain);
    EXPECT_EQ(TSqlEscapeLiteral(c.Name), c.Literal1);
    EXPECT_EQ(TSqlEscapeLiteral(c.Name, 2), c.Literal2);
  }
}

TEST(TSqlQuote, NulCharactersAreRefused) {
  // The explicit length 3 keeps the NUL; the bare literal would end at a.
  EXPECT_THROW(TSqlQuoteIdent(std::string("a\0b", 3)), db::EDbError);
  EXPECT_THROW(TSqlNLiteral(std::string("a\0b", 3)), db::EDbError);
  EXPECT_THROW(TSqlEscapeLiteral(std::string("a\0b", 3), 2), db::EDbError);
  EXPECT_EQ(TSqlEscapeLiteral("", 2), "");
}

TEST(TSqlQuote, PlainNameLeavesUnbracketedTextAlone) {
  EXPECT_EQ(TSqlPlainName("sales"), "sales");
  EXPECT_EQ(TSqlPlainName("a]]b"), "a]]b");
  EXPECT_EQ(TSqlPlainName("[sales"), "[sales");
  EXPECT_EQ(TSqlPlainName("[]"), "");
}

TEST(TSqlQuote, NLiteralWrapsTheEscapedBody) {
  EXPECT_EQ(TSqlNLiteral("O'Brien"), "N'O''Brien'");
  EXPECT_EQ(TSqlNLiteral("O'Brien", 2), "N'O''''Brien'");
  EXPECT_EQ(TSqlLiteral("a'b"), "'a''b'");
}

} // namespace
} // namespace orv
