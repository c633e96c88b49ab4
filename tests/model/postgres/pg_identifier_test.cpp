// PostgreSQL names from SQL tokens and catalogs, and their quoting, with every error message.

#include "model/postgres/pg_identifier.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

const std::string kEmpty = "PostgreSQL identifier cannot be empty";
const std::string kMalformed = "Malformed quoted PostgreSQL identifier";
const std::string kLoneQuote = "A quote inside a PostgreSQL identifier must be doubled";
const std::string kNotSimple = "Only simple ASCII unquoted identifiers are accepted by this "
                               "boundary; use a catalog name or quoted identifier";
// Shown is the name as the message prints it, with the zero byte written as a backslash and the
// digit 0, hence "a\\0b" in the cases.
std::string ZeroByte(const std::string& Shown) {
  return "PostgreSQL identifier cannot contain a zero byte: \"" + Shown + "\"";
}

// One token and its outcome. A non-empty Error means the token must be refused, and then Value and
// WasQuoted are not looked at.
struct TTokenCase {
  std::string Token;
  std::string Value; // expected value, when Error is empty
  bool WasQuoted;
  std::string Error;
};

TEST(PostgreSQLIdentifierTest, FromTokenFoldsUnquotesOrRejects) {
  // Unquoted tokens fold to lower case, quoted ones keep their letters and turn each doubled quote
  // into one. Four quotes are therefore a delimiter pair around one escaped quote, giving a name
  // of a single quote. A lone quote is malformed, as it cannot both open and close. The zero byte
  // case passes its length, 5, because the literal would otherwise stop after two characters.
  const TTokenCase cases[] = {
      {"MyTable", "mytable", false, ""},
      {"my_table$1", "my_table$1", false, ""},
      {"_x", "_x", false, ""},
      {"\"MyTable\"", "MyTable", true, ""},
      {"\"a\"\"b\"", "a\"b", true, ""},
      {"\"with space\"", "with space", true, ""},
      {"\"\"\"\"", "\"", true, ""},
      {"\"caf\xC3\xA9\"", "caf\xC3\xA9", true, ""},
      {"", "", false, kEmpty},
      {"\"\"", "", false, kEmpty},
      {"\"open", "", false, kMalformed},
      {"close\"", "", false, kMalformed},
      {"\"", "", false, kMalformed},
      {"\"a\"b\"", "", false, kLoneQuote},
      // The last inner quote would pair with the closing one: still a lone quote.
      {"\"ab\"\"", "", false, kLoneQuote},
      {"\"a\"\"\"b\"", "", false, kLoneQuote},
      {"1abc", "", false, kNotSimple},
      {"$abc", "", false, kNotSimple},
      {"caf\xC3\xA9", "", false, kNotSimple},
      {"a-b", "", false, kNotSimple},
      {"a b", "", false, kNotSimple},
      {std::string("\"a\0b\"", 5), "", false, ZeroByte("a\\0b")},
  };
  for (const TTokenCase& c : cases) {
    SCOPED_TRACE(c.Token);
    if (!c.Error.empty()) {
      try {
        TPostgreSQLIdentifier::FromToken(c.Token);
        ADD_FAILURE() << "no error";
      } catch (const EPostgreSQLIdentifier& e) {
        // Error is a std::string, so the whole message is compared, not a pointer.
        EXPECT_EQ(e.what(), c.Error);
      }
      continue;
    }
    const TPostgreSQLIdentifier id = TPostgreSQLIdentifier::FromToken(c.Token);
    EXPECT_EQ(id.FValue, c.Value);
    EXPECT_EQ(id.FWasQuoted, c.WasQuoted);
  }
}

TEST(PostgreSQLIdentifierTest, CatalogNamesKeepTheirLettersAndAreAlwaysQuoted) {
  const TPostgreSQLIdentifier id = TPostgreSQLIdentifier::FromCatalogName("MyTable");
  EXPECT_EQ(id.FValue, "MyTable");
  // The flag tells whether a token was written in quotes, so it stays false for a catalog name
  // although ToSQL quotes it.
  EXPECT_FALSE(id.FWasQuoted);
  EXPECT_EQ(id.ToSQL(), "\"MyTable\"");
  EXPECT_EQ(TPostgreSQLIdentifier::FromToken("plain").ToSQL(), "\"plain\"");

  // A dot does not split a name: x.y is quoted as one identifier, not as schema and object.
  const struct {
    std::string Value, Quoted;
  } quotes[] = {{"a\"b", "\"a\"\"b\""}, {"\"", "\"\"\"\""}, {"x.y", "\"x.y\""}};
  for (const auto& q : quotes) {
    SCOPED_TRACE(q.Value);
    EXPECT_EQ(TPostgreSQLIdentifier::Quote(q.Value), q.Quoted);
    // Quoting then reading the token back gives the name again.
    EXPECT_EQ(TPostgreSQLIdentifier::FromToken(q.Quoted).FValue, q.Value);
  }
}

TEST(PostgreSQLIdentifierTest, InvalidCatalogNamesAndQualifiedNamesRaise) {
  // Either part being empty gives the same message, so the schema and the object are each tried
  // with a valid partner. The third case needs the length 3 to carry its zero byte.
  const struct {
    std::string Schema, Object, Error;
  } cases[] = {{"", "t", kEmpty},
               {"s", "", kEmpty},
               {std::string("s\0x", 3), "t", ZeroByte("s\\0x")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Error);
    try {
      TPostgreSQLQualifiedName::Create(c.Schema, c.Object);
      ADD_FAILURE() << "no error";
    } catch (const EPostgreSQLIdentifier& e) {
      EXPECT_EQ(e.what(), c.Error);
    }
  }
  EXPECT_THROW(TPostgreSQLIdentifier::Quote(""), EPostgreSQLIdentifier);
  // Both parts are quoted separately and joined by a bare dot. Sales keeps its capital, since
  // Create takes catalog names and does not fold them as tokens.
  EXPECT_EQ(TPostgreSQLQualifiedName::Create("Sales", "order\"s").ToSQL(),
            "\"Sales\".\"order\"\"s\"");
  // The exception is an argument error.
  EXPECT_THROW(TPostgreSQLIdentifier::FromCatalogName(""), std::invalid_argument);
}

} // namespace
} // namespace orv
