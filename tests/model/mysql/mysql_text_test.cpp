// The MySQL identifier and definition text rules.

#include "model/mysql/mysql_text.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Pins the text rules for MySQL names and definitions: shortening long names with a hash, finding
// a default collation and character set for a source collation, dropping integer display widths
// and tidying definition text. The functions take text and give a result without shared state, so
// the tests do not depend on each other's order.
TEST(MySQLTextTest, LongNamesAreCutWithADistinctHash) {
  const std::string name64(64, 'a');
  // 64 is the limit itself, so a name of exactly that length comes back untouched and without a
  // hash.
  EXPECT_EQ(ShortenMySQLName(name64), name64);
  // Both names have 71 characters and differ only after the 56th, beyond the part a cut keeps, so
  // only the hash of the whole name tells them apart. 55 kept characters, an underscore and 8 hash
  // digits make 64.
  const std::string a = std::string(55, 'x') + "_first_long_name";
  const std::string b = std::string(55, 'x') + "_other_long_name";
  const std::string short_a = ShortenMySQLName(a);
  EXPECT_EQ(short_a.size(), 64u);
  EXPECT_EQ(short_a.substr(0, 56), std::string(55, 'x') + "_");
  EXPECT_EQ(short_a.substr(56), MySQLNameHash(a));
  EXPECT_NE(short_a, ShortenMySQLName(b));
  // FNV-1a of the empty text is the offset basis; of "a" the published value.
  EXPECT_EQ(MySQLNameHash(""), "811c9dc5");
  EXPECT_EQ(MySQLNameHash("a"), "e40c292c");
}

TEST(MySQLTextTest, ACutNeverSplitsACharacter) {
  // The 55 characters kept are 54 x and the first two-byte character, 56 bytes together, and the
  // underscore follows them. A cut at 55 bytes would leave half of that character.
  const std::string name = std::string(54, 'x') + "\xC3\xA9\xC3\xA9" + std::string(20, 'y');
  const std::string cut = ShortenMySQLName(name);
  EXPECT_EQ(cut.substr(0, 57), std::string(54, 'x') + "\xC3\xA9_");
}

TEST(MySQLTextTest, DefaultCollations) {
  struct TCase {
    const char* Collation;
    const char* Expected; // empty: nothing found
    const char* CharSet;
  };
  // The character set is found after an underscore: SQL_Latin1_General_CP1_CI_AS matches, while
  // Latin1_General_CI_AS and plain latin1 do not. Capitals do not matter, and the answer is the
  // set's default collation, not the _bin one asked about.
  const TCase cases[] = {
      {"SQL_Latin1_General_CP1_CI_AS", "latin1_swedish_ci", "latin1"},
      {"Latin1_General_CI_AS", "", ""},
      {"x_UTF8MB4_bin", "utf8mb4_0900_ai_ci", "utf8mb4"},
      {"latin1", "", ""},
      {"a_binary", "binary", "binary"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Collation);
    const auto found = DefaultCollationFor(c.Collation);
    if (std::string(c.Expected).empty()) {
      EXPECT_FALSE(found.has_value());
      // Nothing was found, so the optional must not be dereferenced below.
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->first, c.Expected);
    EXPECT_EQ(found->second, c.CharSet);
  }
}

TEST(MySQLTextTest, IntegerDisplayWidths) {
  // tinyint(1) keeps its width, as MySQL's form of BOOLEAN, while tinyint(4) loses it. The numbers
  // of decimal and varchar belong to the type and stay. Outer blanks go even where no width is
  // removed.
  const std::pair<const char*, const char*> cases[] = {
      {"int(11) unsigned", "int unsigned"}, {"bigint(20)", "bigint"},
      {"tinyint(1)", "tinyint(1)"},         {"tinyint(4)", "tinyint"},
      {"decimal(10,2)", "decimal(10,2)"},   {" varchar(20) ", "varchar(20)"},
      {"YEAR(4)", "YEAR"},                  {"int", "int"}};
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(StripIntegerDisplayWidth(input), expected);
  }
}

TEST(MySQLTextTest, DefinitionFixes) {
  // The semicolon goes directly after the last visible character, ahead of the trailing line
  // break.
  EXPECT_EQ(EnsureTrailingSemicolon("select 1\r\n"), "select 1;\r\n");
  EXPECT_EQ(EnsureTrailingSemicolon("select 1;  "), "select 1;  ");
  EXPECT_EQ(EnsureTrailingSemicolon("x"), "x");
  EXPECT_EQ(EnsureTrailingSemicolon(""), "");
  EXPECT_EQ(StripRoutineQualifier("CREATE PROCEDURE `shop`.`p1`() BEGIN END"),
            "CREATE PROCEDURE `p1`() BEGIN END");
  EXPECT_EQ(StripRoutineQualifier("create function `f`() returns int"),
            "create function `f`() returns int");
  // The qualifier is recognised in brackets, backquotes, double quotes or bare, in any letter
  // case, and goes together with its dot. A qualifier of blanks removes nothing.
  EXPECT_EQ(StripQualifier("[dbo].a + `DBO`.b + \"dbo\".c + dbo.d", "dbo"), "a + b + c + d");
  EXPECT_EQ(StripQualifier("dbo.a", " "), "dbo.a");
}

} // namespace
} // namespace orv
