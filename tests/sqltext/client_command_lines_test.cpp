// Which lines of a script sqlcmd and SQL*Plus would run as their own although the server reads
// them inside a quoted name, a literal or a comment; and that the scripts' own lines, ordinary
// multi-line bodies and the user's client commands in code pass.

#include "sqltext/client_command_lines.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct TCase {
  const char* Label;
  const char* Text;
  int Line;         // the line refused; 0: none
  const char* Kind; // the token it begins in
};

TEST(ClientCommandLines, SqlCmdCommandsAtTheStartOfALineInsideATokenAreFound) {
  const TCase cases[] = {
      {"bang in a bracketed name", "CREATE TABLE [dbo].[t\n!!touch pwned]\r\n(id int)\r\nGO\r\n", 2,
       "quoted name"},
      {":r after blanks in a literal", "PRINT N'a\r\n   :r /etc/passwd'\r\nGO\r\n", 2, "literal"},
      {":setvar in a quoted name", "CREATE ROLE \"x\r:setvar a b\"\r\n", 2, "quoted name"},
      {"GO in a name splits the batch", "CREATE TABLE [t\ngo\nDROP TABLE canary;--] (id int)", 2,
       "quoted name"},
      {"EXIT with its query", "SELECT 'a\nexit(select 1)'", 2, "literal"},
      {"RESET in a nested comment", "/* a /* b */\nreset\n*/ SELECT 1", 2, "comment"},
      {"a doubled bracket keeps the name open", "CREATE TABLE [a]]\n!!x]", 2, "quoted name"},
      // Not commands: a word that only begins like one, text after the colon that is no
      // word, lines in code (the script's own, or the user's own pre-script), a closed token.
      {"words that begin like commands", "SELECT 'a\ngoal\nedit\nexiting\n::fn\n: r'", 0, ""},
      {"the user's own sqlcmd lines in code", ":on error exit\r\n:setvar db x\r\nGO\r\n!!dir\r\n", 0, ""},
      {"a line comment ends at its line", "-- it's\n!!x", 0, ""},
      {"a multi-line body", "CREATE PROCEDURE p AS\r\n/* notes\r\n   go on */\r\nSELECT 'a\r\nb'\r\nGO\r\n", 0,
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const auto found = FindClientCommandLine(c.Text, TLineClient::lcSqlCmd);
    ASSERT_EQ(found.has_value(), c.Line != 0) << (found ? ClientCommandRefusal(*found, TLineClient::lcSqlCmd) : "");
    if (found) {
      EXPECT_EQ(found->Line, c.Line);
      EXPECT_EQ(found->Kind, c.Kind);
    }
  }
}

TEST(ClientCommandLines, SqlPlusStatementEndsInsideATokenAreFound) {
  const TCase cases[] = {
      {"a dot line in a quoted name", "CREATE TABLE \"t\n.\nHOST x\" (id NUMBER);\n", 2, "quoted name"},
      {"a slash line in a procedure's literal",
       "CREATE OR REPLACE PROCEDURE p AS\nBEGIN\n  x := 'a\n  /\nHOST y';\nEND;\n/\n", 4, "literal"},
      {"a # line runs even inside a statement", "COMMENT ON TABLE t IS 'a\n#host touch x';\n", 2, "literal"},
      {"a blank line ends a SQL statement", "COMMENT ON TABLE t IS 'a\n\nHOST touch x';\n", 3, "literal"},
      {"a ; at a line's end ends a SQL statement", "CREATE VIEW v AS SELECT 'a;\nDROP TABLE canary' x FROM dual;\n",
       2, "literal"},
      {"the statement after a REM line", "REM it's\nCOMMENT ON TABLE t IS 'a\n\n@evil';\n", 4, "literal"},
      {"a q-quoted literal", "CREATE VIEW v AS SELECT q'[a'\n/\n]' x FROM dual;\n", 2, "literal"},
      {"a comment in SQL", "CREATE VIEW v AS SELECT 1 x /* a;\nSTART evil */ FROM dual;\n", 2, "comment"},
      // Kept: blank lines and ";" line ends inside a PL/SQL unit, which SQL*Plus reads up to its
      // "/"; blank lines where the script sets SQLBLANKLINES ON (next table); plain multi-line
      // literals and comments; a statement that ends on its own line.
      {"a PL/SQL body with paragraphs",
       "CREATE OR REPLACE EDITIONABLE PACKAGE BODY p AS\n/* Purpose\n\n   Notes */\n"
       "PROCEDURE x IS BEGIN EXECUTE IMMEDIATE 'BEGIN\n  y;\n\nEND;'; END;\nEND;\n/\n",
       0, ""},
      {"statements one after another", "SET DEFINE OFF;\nCREATE TABLE \"a;\" (id NUMBER);\n\nCOMMENT ON TABLE \"a;\" IS 'x\ny';\n",
       0, ""},
      {"an anonymous block", "DECLARE\n  s VARCHAR2(9) := 'a;\n\nb';\nBEGIN NULL; END;\n/\n", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const auto found = FindClientCommandLine(c.Text, TLineClient::lcSqlPlus);
    ASSERT_EQ(found.has_value(), c.Line != 0) << (found ? ClientCommandRefusal(*found, TLineClient::lcSqlPlus) : "");
    if (found) {
      EXPECT_EQ(found->Line, c.Line);
      EXPECT_EQ(found->Kind, c.Kind);
    }
  }
  // With SQLBLANKLINES ON a blank line ends nothing; a "." line still does.
  EXPECT_FALSE(FindClientCommandLine("SET SQLBLANKLINES ON;\nCOMMENT ON TABLE t IS 'a\n\nb';\n", TLineClient::lcSqlPlus));
  EXPECT_TRUE(FindClientCommandLine("SET SQLBLANKLINES ON;\nCOMMENT ON TABLE t IS 'a\n.\nb';\n", TLineClient::lcSqlPlus));
  EXPECT_TRUE(FindClientCommandLine("SET SQLBL ON;\nSET SQLBL OFF;\nCOMMENT ON TABLE t IS 'a\n\nb';\n", TLineClient::lcSqlPlus));
}

TEST(ClientCommandLines, TheRefusalNamesTheTokenWithItsControlsEscaped) {
  const auto found = FindClientCommandLine("CREATE TABLE [dbo].[t\n!!touch pwned]\r\n(id int)", TLineClient::lcSqlCmd);
  ASSERT_TRUE(found);
  const std::string refusal = ClientCommandRefusal(*found, TLineClient::lcSqlCmd);
  EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("line 2 begins inside the quoted name [t\\000A!!touch pwned] with \"!!\", which sqlcmd runs "
                         "as a command of its own"),
            std::string::npos)
      << refusal;
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A data script is checked as it is written, a few lines at a time: a literal that goes on
// into the next piece keeps its state, and a piece's end ends a line.
TEST(ClientCommandLines, PiecesKeepTheTokenTheyEndIn) {
  TClientCommandScan scan(TLineClient::lcSqlCmd);
  EXPECT_FALSE(scan.Feed("INSERT INTO [t] VALUES (N'a"));
  EXPECT_FALSE(scan.Feed("b')"));
  EXPECT_FALSE(scan.Feed("!!dir")) << "a line in code";
  EXPECT_FALSE(scan.Feed("INSERT INTO [t] VALUES (N'c"));
  const auto found = scan.Feed("!!touch pwned', 1)\r\nGO");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Line, 5);
  EXPECT_EQ(found->Inside, "'c\r\n!!touch pwned'");
  EXPECT_TRUE(scan.Feed("SELECT 1")) << "once found, it stays";
}

} // namespace
} // namespace orv
