/*
 * Checks the editor commands that work on text alone: reading string expressions, pasting, finding
 * the SQL name at a caret, toggling line comments, and copying or cutting the caret's line. The
 * table tests print the failing input, because all rows share one assertion. Comment and SLCutLine
 * change a TEditorText in place, so lines, caret, selection and undo count are read back from the
 * same object after the call. Its positions are one-based, character first and line second.
 */
#include "ui/widgets/editor_commands.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

struct TCleanUpCase {
  const char* Script;
  const char* Expected;
};

// The whole text has to parse, otherwise it comes back byte for byte. Parts may be joined by a
// plus or simply stand side by side, a doubled quote gives one quote, and #$41 is hexadecimal, so
// it gives A. Codes are UTF-16 units, which is why #65536 is refused and the pair #$D83D#$DE00
// becomes one character of four UTF-8 bytes.
TEST(EditorCommands, CleanUpTheScriptReadsStringExpressions) {
  const TCleanUpCase cases[] = {
      {"'SELECT 1' + #13#10 + 'GO'", "SELECT 1\r\nGO"},
      {"'a'#13#10'b'", "a\r\nb"},
      {"'It''s' + #$41#$6a;", "It'sAj"},
      {"  'x' +\r\n  'y' ;  \n", "xy"},
      {"#65535", "\xEF\xBF\xBF"},
      {"'caf\xC3\xA9' + #$20AC", "caf\xC3\xA9\xE2\x82\xAC"},
      {"#$D83D#$DE00", "\xF0\x9F\x98\x80"},
      {"", ""},
      // Not an expression: each comes back unchanged.
      {"SELECT 1", "SELECT 1"},
      {"'SELECT 1' + #65536", "'SELECT 1' + #65536"},
      {"#99999999999999999999", "#99999999999999999999"},
      {"'open", "'open"},
      {"'a' +", "'a' +"},
      {"'a' + + 'b'", "'a' + + 'b'"},
      {"#", "#"},
      {"#$", "#$"},
      {"'a'; 'b'", "'a'; 'b'"},
      {"'a' - 'b'", "'a' - 'b'"},
      {"   ", "   "},
  };
  for (const TCleanUpCase& c : cases)
    EXPECT_EQ(CleanUpTheScript(c.Script), c.Expected) << c.Script;
}

TEST(EditorCommands, PasteExpandsTabsOnlyWhenAsked) {
  // The expression is read first, so #9 has become a tab by the time tabs are expanded. Each tab
  // turns into a fixed number of spaces and does not run to the next tab stop: after one character
  // it still gives all 4.
  EXPECT_EQ(FormattedPasteText("'a'#9'b'", TTabsToSpaces::tsExpand, 4), "a    b");
  EXPECT_EQ(FormattedPasteText("'a'#9'b'", TTabsToSpaces::tsKeep, 4), "a\tb");
  EXPECT_EQ(FormattedPasteText("x\ty", TTabsToSpaces::tsExpand, 2), "x  y");
}

struct TNameCase {
  const char* Line;
  int Col;
  TSQLDialect Dialect;
  const char* Expected;
};

// Col is one-based and may lie past the end of the line, as 30 and 99 do; the name that ends there
// is still found. Which characters count as quotes depends on the dialect, and they are dropped
// from the result while the dot stays.
TEST(EditorCommands, NameAtPositionJoinsQuotedParts) {
  const TNameCase cases[] = {
      {"[dbo].[My Table]", 2, TSQLDialect::sqlMSSQL2K, "dbo.My Table"},
      {"[dbo].[My Table]", 8, TSQLDialect::sqlMSSQL2K, "dbo.My Table"},
      {"[dbo].[My Table]", 30, TSQLDialect::sqlMSSQL2K, "dbo.My Table"},
      {"select * from [dbo].[My Table] t", 18, TSQLDialect::sqlMSSQL2K, "dbo.My Table"},
      {"`dbo`.`My Table`", 2, TSQLDialect::sqlMySQL, "dbo.My Table"},
      {"`dbo`.`My Table`", 8, TSQLDialect::sqlMySQL, "dbo.My Table"},
      {"\"dbo\".\"My Table\"", 2, TSQLDialect::sqlOracle, "dbo.My Table"},
      {"\"dbo\".\"My Table\"", 8, TSQLDialect::sqlOracle, "dbo.My Table"},
      // PostgreSQL quotes as Oracle does.
      {"from \"public\".\"My Table\" t", 17, TSQLDialect::sqlPostgres, "public.My Table"},
      {"from \"public\".\"My Table\" t", 8, TSQLDialect::sqlPostgres, "public.My Table"},
      // Unquoted names stop at a space; the last character of the line is kept.
      {"select dbo.orders from x", 9, TSQLDialect::sqlMSSQL2K, "dbo.orders"},
      {"from dbo.orders", 10, TSQLDialect::sqlMSSQL2K, "dbo.orders"},
      {"from dbo.orders", 99, TSQLDialect::sqlMSSQL2K, "dbo.orders"},
      // Just after a name, on the following space.
      {"from orders where", 12, TSQLDialect::sqlMSSQL2K, "orders"},
      {"a  + b", 4, TSQLDialect::sqlMSSQL2K, ""},
      {"", 1, TSQLDialect::sqlMSSQL2K, ""},
      // The line ends inside a quoted part: the editor's word instead.
      {"from [dbo].[My Tab", 13, TSQLDialect::sqlMSSQL2K, "My"},
      // No quote met: the dialect does not matter.
      {"from orders", 8, TSQLDialect::sqlStandard, "orders"},
  };
  for (const TNameCase& c : cases)
    EXPECT_EQ(GetCaretSQLNameToken(c.Line, c.Col, c.Dialect), c.Expected)
        << c.Line << " @" << c.Col;
}

TEST(EditorCommands, NameSearchNeedsAKnownDialectForQuotes) {
  // FAIL leaves the test at once, so the handler below is reached only by the expected error. An
  // exception of another type would escape and fail the test as well.
  try {
    GetCaretSQLNameToken("[dbo].[t]", 8, TSQLDialect::sqlStandard);
    FAIL() << "no error";
  } catch (const EEditorCommands& e) {
    EXPECT_STREQ(e.what(), "Unknown server type");
  }
  const std::vector<std::string> lines{"x"};
  EXPECT_EQ(GetCaretSQLNameToken(lines, {1, 2}, TSQLDialect::sqlMSSQL2K), "");
  EXPECT_EQ(GetCaretSQLNameToken(lines, {2, 1}, TSQLDialect::sqlMSSQL2K), "x");
  EXPECT_EQ(GetCaretSQLNameToken(lines, {1, 1}, TSQLDialect::sqlMSSQL2K), "x");
}

// Both ends of the block sit on the caret, which means that nothing is selected. A test that needs
// a selection sets BlockBegin and BlockEnd afterwards.
static TEditorText Text(std::vector<std::string> ALines, TBufferCoord ACaret) {
  TEditorText text;
  text.Lines = std::move(ALines);
  text.CaretXY = ACaret;
  text.BlockBegin = ACaret;
  text.BlockEnd = ACaret;
  return text;
}

struct TToggleCase {
  const char* Line;
  const char* Expected;
  int CaretChar;
};

// The marker is recognised after leading spaces, with or without a space behind it, but not after
// a tab: that line gets a second marker in front. A single dash is no comment either. The caret
// goes to character 4, just behind the three added characters, or to 1 when the marker is removed.
TEST(EditorCommands, CommentTogglesTheCaretLine) {
  const TToggleCase cases[] = {
      {"select 1", "-- select 1", 4},
      {"  -- select 1", "  select 1", 1},
      {"  --select 1", "  select 1", 1},
      {"--", "", 1},
      {"- 1", "-- - 1", 4},
      {"\t-- x", "-- \t-- x", 4},
  };
  for (const TToggleCase& c : cases) {
    TEditorText text = Text({"first", c.Line, "last"}, {5, 2});
    Comment(text, TSQLDialect::sqlMSSQL2K);
    EXPECT_EQ(text.Lines[1], c.Expected) << c.Line;
    EXPECT_EQ(text.CaretXY, (TBufferCoord{c.CaretChar, 2})) << c.Line;
    EXPECT_FALSE(text.SelAvail());
    EXPECT_EQ(text.Lines[0], "first");
    EXPECT_EQ(text.UndoBlocks, 1);
  }
}

TEST(EditorCommands, CommentTogglesSelectedLines) {
  // The end lies in the first word of line 3: that line is left out.
  TEditorText text = Text({"a", "-- b", "cdef", "d"}, {3, 3});
  text.BlockBegin = {1, 1};
  text.BlockEnd = {3, 3};
  Comment(text, TSQLDialect::sqlOracle);
  EXPECT_EQ(text.Lines, (std::vector<std::string>{"-- a", "b", "cdef", "d"}));
  // Lines are toggled one by one according to their own state, so a gains a marker while b loses
  // one. Each changed line counts as an undo block of its own.
  EXPECT_EQ(text.UndoBlocks, 2);

  // An end after the first word includes its line.
  text = Text({"a", "x cdef"}, {4, 2});
  text.BlockBegin = {1, 1};
  text.BlockEnd = {4, 2};
  Comment(text, TSQLDialect::sqlMySQL);
  EXPECT_EQ(text.Lines, (std::vector<std::string>{"-- a", "-- x cdef"}));

  // A selection inside one word toggles the caret line alone.
  text = Text({"abc", "def"}, {3, 1});
  text.BlockBegin = {2, 1};
  text.BlockEnd = {3, 1};
  Comment(text, TSQLDialect::sqlMSSQL2K);
  EXPECT_EQ(text.Lines, (std::vector<std::string>{"-- abc", "def"}));

  // A text without lines has no caret line to toggle, so neither a line nor an undo block may
  // appear.
  TEditorText empty = Text({}, {1, 1});
  Comment(empty, TSQLDialect::sqlMSSQL2K);
  EXPECT_TRUE(empty.Lines.empty());
  EXPECT_EQ(empty.UndoBlocks, 0);
}

TEST(EditorCommands, CaretLineCopyAndCut) {
  TEditorText text = Text({"one", "two", ""}, {2, 2});
  TCaretLineCopy copied = SLCopyLine(text);
  EXPECT_EQ(copied.Index, 1);
  EXPECT_EQ(copied.Text, "two\r\n");

  // An empty line gives index -1, and cutting it removes nothing: the text keeps its three lines.
  // Index is zero-based, unlike the caret's line.
  text.CaretXY = {1, 3};
  EXPECT_EQ(SLCopyLine(text).Index, -1);
  EXPECT_EQ(SLCutLine(text).Index, -1);
  EXPECT_EQ(text.Lines.size(), 3u);

  text.CaretXY = {2, 1};
  copied = SLCutLine(text);
  EXPECT_EQ(copied.Text, "one\r\n");
  EXPECT_EQ(text.Lines, (std::vector<std::string>{"two", ""}));
  // The line that moved up takes the caret, which goes to its first character.
  EXPECT_EQ(text.CaretXY, (TBufferCoord{1, 1}));

  // Cutting the last line leaves it empty.
  TEditorText last = Text({"a", "b"}, {1, 2});
  EXPECT_EQ(SLCutLine(last).Text, "b\r\n");
  EXPECT_EQ(last.Lines, (std::vector<std::string>{"a", ""}));
}

} // namespace
} // namespace orv::ui
