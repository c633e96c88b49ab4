/*
 * Checks the text helpers the MySQL loader applies to catalog strings, plus version classification
 * and the recognition of errors that end a script. The calls need no server, so most tests are
 * tables of input and expected output, with the input as trace text to name the failing row.
 */
#include "loader/mysql/mysql_catalog_text.h"
#include "loader/mysql/mysql_fatal_error.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_server_class.h"

#include <gtest/gtest.h>

namespace orv {

// The key is compared without case and must equal the whole option name: auto does not find
// auto_increment. The result is the option as the server wrote it, value included, or an empty
// text.
TEST(MySQLCatalogText, FindCreateOptionScansBlankSeparatedOptions) {
  struct TCase {
    const char* Key;
    const char* Options;
    const char* Expected;
  } cases[] = {
      {"checksum", "row_format=COMPRESSED KEY_BLOCK_SIZE=8 checksum=1", "checksum=1"},
      {"KEY_BLOCK_SIZE", "row_format=COMPRESSED KEY_BLOCK_SIZE=8 checksum=1", "KEY_BLOCK_SIZE=8"},
      {"partitioned", "row_format=COMPRESSED KEY_BLOCK_SIZE=8 checksum=1", ""},
      {"partitioned", "checksum=1 partitioned", "partitioned"},
      {"GENERATED", "STORED GENERATED", "GENERATED"},
      {"auto_increment", "AUTO_INCREMENT", "AUTO_INCREMENT"},
      {"auto", "auto_increment", ""},
      {"x", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + " in " + c.Options);
    EXPECT_EQ(FindCreateOption(c.Key, c.Options), c.Expected);
  }
}

// A separator that does not occur leaves the text whole, so int stays int. Inclusive keeps the
// separator in the result, exclusive drops it.
TEST(MySQLCatalogText, CutsAroundTheFirstOccurrenceIgnoringCase) {
  EXPECT_EQ(TextBefore("varchar(20)", "(", TCutMode::cmExclusive), "varchar");
  EXPECT_EQ(TextBefore("(a,b) x", ")", TCutMode::cmInclusive), "(a,b)");
  EXPECT_EQ(TextBefore("int", "(", TCutMode::cmExclusive), "int");
  EXPECT_EQ(TextAfter("CREATE VIEW `v` AS select 1", "view", TCutMode::cmExclusive),
            " `v` AS select 1");
  EXPECT_EQ(TextAfter("x (a) as", "(", TCutMode::cmInclusive), "(a) as");
  EXPECT_EQ(TextAfter("none", "view", TCutMode::cmExclusive), "none");
}

// A line feed already behind a carriage return is left alone, so nothing becomes CR CR LF. A lone
// CR stays, and so does a line feed at the very start.
TEST(MySQLCatalogText, OnlyBareLineFeedsBecomeCrLf) {
  EXPECT_EQ(NormalizeLineBreaks("a\nb\r\nc\rd"), "a\r\nb\r\nc\rd");
  EXPECT_EQ(NormalizeLineBreaks("\nx"), "\nx");
  EXPECT_EQ(NormalizeLineBreaks(""), "");
  // Inside literals and quoted names a line break is part of the value or the name.
  EXPECT_EQ(NormalizeLineBreaks("SET NEW.`c\nx` = 'a\nb'\nRETURN \"q\nr\""),
            "SET NEW.`c\nx` = 'a\nb'\r\nRETURN \"q\nr\"");
  // An escaped quote and a doubled backtick do not close what they stand in, so the breaks that
  // follow them still belong to the literal or the name.
  EXPECT_EQ(NormalizeLineBreaks("'it\\'s\n'\n`a``\nb`\n"), "'it\\'s\n'\r\n`a``\nb`\r\n");
  // An apostrophe in a comment opens no literal.
  EXPECT_EQ(NormalizeLineBreaks("-- don't\nx\n/* it's */\ny\n# o'k\nz"),
            "-- don't\r\nx\r\n/* it's */\r\ny\r\n# o'k\r\nz");
}

// Only the first number counts, so decimal(10,2) gives 10. A type without a number gives 0, also
// when its parentheses hold quoted values.
TEST(MySQLCatalogText, ColumnTypeLengthReadsTheFirstNumber) {
  struct TCase {
    const char* Type;
    int Expected;
  } cases[] = {{"varchar(20)", 20}, {"decimal(10,2)", 10}, {"int", 0},
               {"enum('a','b')", 0}, {"int(11) unsigned", 11}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    EXPECT_EQ(ColumnTypeLength(c.Type), c.Expected);
  }
}

// Numbers between known releases fall to a neighbour: 5.8 counts as 5.7 and 6.0 as 8. Below 5.0,
// or without text, the class is svMyNA. The MariaDB flag outranks the number, as such a server may
// put 5.5.5- before its own version.
TEST(MySQLServerClass, VersionTextsClassify) {
  struct TCase {
    const char* Text;
    bool Maria;
    TMySQLVersion Expected;
  } cases[] = {
      {"5.0.96", false, TMySQLVersion::svMy50}, {"5.1.73", false, TMySQLVersion::svMy51},
      {"5.5.62", false, TMySQLVersion::svMy55}, {"5.6.51", false, TMySQLVersion::svMy56},
      {"5.7.44", false, TMySQLVersion::svMy57}, {"5.8.0", false, TMySQLVersion::svMy57},
      {"6.0.11", false, TMySQLVersion::svMy8},  {"8.0.36", false, TMySQLVersion::svMy8},
      {"9.1.0", false, TMySQLVersion::svMy8},   {"4.1.22", false, TMySQLVersion::svMyNA},
      {"", false, TMySQLVersion::svMyNA},       {"10.11.6-MariaDB", true, TMySQLVersion::svMaria},
      {"5.5.5-10.6.1-MariaDB", true, TMySQLVersion::svMaria},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ClassifyMySQLVersion(c.Text, c.Maria, TMySQLVersion::svMyNA), c.Expected);
    EXPECT_EQ(IsMariaDBVersionText(c.Text), c.Maria);
  }
}

// A syntax or duplicate-table error concerns one statement, while a dead connection or a full disk
// would hit the statements after it too.
TEST(MySQLFatalScriptError, LostConnectionsAndFullDisksEndAScript) {
  struct TCase {
    const char* Message;
    bool Fatal;
  } cases[] = {
      {"MySQL server has gone away", true},
      {"Lost connection to MySQL server during query", true},
      {"Got error 28 from storage engine", true},
      {"No space left on device", true},
      {"Table 't' already exists", false},
      {"You have an error in your SQL syntax", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(IsMySQLFatalScriptError(c.Message), c.Fatal);
  }
}

} // namespace orv

namespace orv {

// The blanks go only from a quoted name right behind the keyword AS. An alias made of nothing but
// blanks keeps one, since an empty name would not be valid.
TEST(MySQLCatalogText, ViewAliasesLoseTheirLeadingBlanksOnlyAfterAs) {
  struct TCase {
    const char* Query;
    const char* Expected;
  } cases[] = {
      {"select `d`.`b`.` c` AS ` c` from `d`.`b`", "select `d`.`b`.` c` AS `c` from `d`.`b`"},
      {"select `x` as `   y`,`z` AS `z` from `t`", "select `x` as `y`,`z` AS `z` from `t`"},
      // Literals and names that are not aliases keep their blanks, and so does a doubled quote.
      {"select ' AS ` a`' AS ` b`", "select ' AS ` a`' AS `b`"},
      {"select `a`` AS ` AS ` q``x`", "select `a`` AS ` AS `q``x`"},
      {"select 1 AS `   `", "select 1 AS ` `"},
      {"select \"it's\" alias AS ` r`", "select \"it's\" alias AS `r`"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Query);
    EXPECT_EQ(TrimViewAliases(c.Query), c.Expected);
  }
}

// For Aria, page_checksum and transactional are dropped when they are 1 and kept when they are 0,
// since only 0 departs from the default.
TEST(MySQLCatalogText, CreateOptionsKeepWhatTheServerListsButPartitioning) {
  EXPECT_EQ(MySQLTableCreateOptions("stats_persistent=1 checksum=1 row_format=DYNAMIC partitioned", "InnoDB"),
            "stats_persistent=1 checksum=1 row_format=DYNAMIC");
  EXPECT_EQ(MySQLTableCreateOptions("partitioned", "InnoDB"), "");
  EXPECT_EQ(MySQLTableCreateOptions("`comment with`='a b' pack_keys=1", "MyISAM"),
            "`comment with`='a b' pack_keys=1");
  // Aria states its own defaults once a table was altered.
  EXPECT_EQ(MySQLTableCreateOptions("checksum=1 page_checksum=1 row_format=PAGE transactional=1", "Aria"),
            "checksum=1 row_format=PAGE");
  EXPECT_EQ(MySQLTableCreateOptions("page_checksum=0 transactional=0", "Aria"),
            "page_checksum=0 transactional=0");
  EXPECT_EQ(MySQLTypeWithoutWidth("int(5) unsigned zerofill", "int", true), "int unsigned zerofill");
  EXPECT_EQ(MySQLTypeWithoutWidth("int(10) unsigned", "int", true), "int unsigned");
}

} // namespace orv
