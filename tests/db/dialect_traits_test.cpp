// Quoting by each dialect's rule, and finding placeholders where a lexer would.

#include "db/dialect_traits.h"
#include "db/db_error.h"
#include "db/sql_placeholders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::db {
namespace {

using enum TDbProvider;

TEST(DialectTraitsTest, IdentifiersQuoteAndDoubleTheClosingQuote) {
  struct TCase {
    TDbProvider Provider;
    const char* Name;
    const char* Expected;
  };
  const TCase cases[] = {
      {dpPostgres, "orders", "\"orders\""},
      {dpPostgres, "my \"quoted\" table", "\"my \"\"quoted\"\" table\""},
      {dpOracle, "A\"B", "\"A\"\"B\""},
      {dpMySQL, "a`b", "`a``b`"},
      {dpMySQL, "x\"y", "`x\"y`"},
      {dpSQLServer, "a]b", "[a]]b]"},
      {dpSQLServer, "[x]", "[[x]]]"},
      {dpPostgres, "Ünïcode", "\"Ünïcode\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(QuoteIdentifierFor(DialectTraits(c.Provider), c.Name), c.Expected);
  }
  EXPECT_THROW(QuoteIdentifierFor(DialectTraits(dpPostgres), ""), EDbError);
  EXPECT_THROW(QuoteIdentifierFor(DialectTraits(dpPostgres), std::string("a\0b", 3)), EDbError);
  // The writers' form keeps a blank part as the two quotes; a NUL is refused by both, the
  // message showing the name.
  EXPECT_EQ(QuoteScriptIdentifierFor(dpSQLServer, ""), "[]");
  EXPECT_EQ(QuoteScriptIdentifierFor(dpMySQL, "a`b"), "`a``b`");
  for (const auto& quote : {+[](std::string_view N) { return QuoteIdentifierFor(dpOracle, N); },
                            +[](std::string_view N) { return QuoteScriptIdentifierFor(dpOracle, N); }}) {
    try {
      quote(std::string("a\0b", 3));
      ADD_FAILURE() << "a NUL character was quoted";
    } catch (const EDbError& e) {
      EXPECT_NE(std::string(e.what()).find("\"a\\0b\""), std::string::npos) << e.what();
    }
  }
}

TEST(DialectTraitsTest, LiteralsByRuleForDriversWithoutEscaping) {
  EXPECT_EQ(QuoteLiteralFor(DialectTraits(dpSQLServer), "O'Brien"), "N'O''Brien'");
  EXPECT_EQ(QuoteLiteralFor(DialectTraits(dpOracle), "a\\'b"), "'a\\''b'");
  // MySQL takes a backslash as an escape unless told otherwise: a lone one must not end the
  // literal early.
  EXPECT_EQ(QuoteLiteralFor(DialectTraits(dpMySQL), "a\\' OR 1=1 --"), "'a\\\\'' OR 1=1 --'");
}

TEST(DialectTraitsTest, ProvidersByNameAndLoadType) {
  EXPECT_EQ(ProviderOfName("postgresql"), dpPostgres);
  EXPECT_EQ(ProviderOfName("MariaDB"), dpMySQL);
  EXPECT_EQ(ProviderOfName("SQL Server"), dpSQLServer);
  EXPECT_EQ(ProviderOfName("Recorded"), dpRecorded);
  EXPECT_EQ(ProviderOfName("DB2"), std::nullopt);
  EXPECT_EQ(ProviderOfLoadType(TLoadType::ltOracle), dpOracle);
  for (int i = 0; i < EnumInfoOf<TDbProvider>().Count(); ++i)
    EXPECT_EQ(static_cast<int>(DialectTraits(static_cast<TDbProvider>(i)).Provider), i);
}

TEST(SqlPlaceholdersTest, OnlyPlaceholdersOutsideLiteralsNamesAndComments) {
  struct TCase {
    TDbProvider Dialect;
    const char* Sql;
    std::vector<std::size_t> Expected;
  };
  const TCase cases[] = {
      {dpPostgres, "SELECT ?, ?", {7, 10}},
      {dpPostgres, "SELECT '?', \"?\", ? -- ?\n", {17}},
      {dpPostgres, "SELECT /* ? /* ? */ ? */ ?", {25}}, // nested comments
      {dpPostgres, "SELECT $$ ? $$, $tag$ ? $tag$, ?", {31}},
      {dpPostgres, "SELECT E'\\' ?', ?", {16}},      // E-string: \' stays inside
      {dpPostgres, "SELECT '\\' , ?", {13}},         // standard string: \ is plain
      {dpPostgres, "SELECT j ?| array['a'], ?", {24}},
      {dpPostgres, "SELECT $1, a$b, ?", {16}},
      {dpMySQL, "SELECT '\\' ?', `?`, ? # ?", {20}},
      {dpMySQL, "SELECT \"?\", ?", {12}},
      {dpSQLServer, "SELECT [?], '?''?', ?", {20}},
      {dpPostgres, "SELECT 'unterminated ?", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    EXPECT_EQ(FindPlaceholders(c.Sql, DialectTraits(c.Dialect).Lex), c.Expected);
  }
}

TEST(SqlPlaceholdersTest, NumbersInOrder) {
  const std::string sql = "SELECT ? FROM t WHERE a = ? AND b = '?'";
  EXPECT_EQ(NumberPlaceholders(sql, FindPlaceholders(sql, DialectTraits(dpPostgres).Lex)),
            "SELECT $1 FROM t WHERE a = $2 AND b = '?'");
}

} // namespace
} // namespace orv::db
