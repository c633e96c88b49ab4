// The value zoom's rules: hex values as text, escapes, the size labels, the wrap of long lines,
// and which two values a grid cell opens in either layout.

#include "compare/hex_display.h"
#include "ui/data/zoom_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::ui {
namespace {

// Checks the zoom's free functions with fixed inputs, without building a form. Tables carry the
// cases where one rule has many outcomes, and SCOPED_TRACE names the row that failed. The last two
// tests work on TZoomRow, whose status decides which side has a value: 0 is the same on both, 1 in
// the source, 2 in the target, 3 the source of a pair and 4 its target row.
TEST(ZoomRules, HexValuesReadAsTextOnlyWithALowerCaseX) {
  struct TCase {
    std::string Value;
    bool IsUTF;
    bool IsHex;
    std::string Text;
  };
  const TCase cases[] = {
      {"0x48656C6C6F", true, true, "Hello"},
      {"0x48656C6C6F", false, true, "Hello"},
      {"0X48656C6C6F", true, false, ""},
      {"0x", false, false, ""},
      {"0x4800", false, true, "H."},             // a 0 byte shows as "."
      {"0x48zz65", false, true, "H.."},          // stops at the first pair that is not hex
      {"0xC3A9", true, true, "\xC3\xA9"},        // UTF-8 "é"
      {"0xE9", false, true, "\xC3\xA9"},         // the character of code 0xE9
      {"0xE9", true, true, "\xEF\xBF\xBD"},      // not UTF-8: the replacement character
  };
  for (const TCase& c : cases) {
    // The same value occurs with and without UTF-8, so the flag is part of the trace.
    SCOPED_TRACE(c.Value + (c.IsUTF ? " utf" : ""));
    EXPECT_EQ(ZoomValueIsHex(c.Value), c.IsHex);
    // The decoder is called just for values the first check accepts; the Text of the other rows is
    // not used.
    if (c.IsHex) {
      EXPECT_EQ(ZoomHexToText(c.Value, c.IsUTF), c.Text);
    }
  }
}

TEST(ZoomRules, TheTextViewFormatsOnlyWithFormatDown) {
  EXPECT_EQ(ZoomTextPanes("a\\tb", "", /*Format=*/true, false, false).Left, "a  b");
  EXPECT_EQ(ZoomTextPanes("a\\tb", "", /*Format=*/false, false, false).Left, "a\\tb");
  EXPECT_EQ(ZoomTextPanes("x\\ny\\ez", "", true, false, false).Left, "x\r\ny\r\nz");
  EXPECT_EQ(ZoomTextPanes("a\\Tb", "", true, false, false).Left, "a\\Tb") << "case-sensitive";
  // The probe decides for both sides: JSON from the target when the source is empty.
  const TZoomTexts json = ZoomTextPanes("", "{\"a\":1}", true, false, false);
  EXPECT_NE(json.Right.find("\r\n"), std::string::npos) << json.Right;
  // A hex value is decoded whatever Format says, each side on its own.
  const TZoomTexts hex = ZoomTextPanes("0x4869", "plain", false, false, false);
  EXPECT_EQ(hex.Left, "Hi");
  EXPECT_EQ(hex.Right, "plain");
}

TEST(ZoomRules, SizeLabels) {
  EXPECT_EQ(ZoomTextSizeLabel(2000, 2000), "Source Size: 1.95k characters Target Size: 1.95k characters");
  // Exactly 1024 is still written in full; the k form starts above it.
  EXPECT_EQ(ZoomTextSizeLabel(1024, 5), "Source Size: 1024 characters Target Size: 5 characters");
  // One choice of unit serves both sides: 1025 / 1024 rounds to 1.00k, and the 0 beside it is
  // therefore written as 0.00k.
  EXPECT_EQ(ZoomTextSizeLabel(1025, 0), "Source Size: 1.00k characters Target Size: 0.00k characters");
  // The deletes keep their default and are expected as 0, so the total is 1 + 0 + 2 = 3.
  THexDiffStats stats;
  stats.SourceSize = 5;
  stats.TargetSize = 6;
  stats.Adds = 1;
  stats.Modifies = 2;
  EXPECT_EQ(ZoomHexSizeLabel(stats, "raw bytes", "UTF-8"),
            "Source: 5 bytes (raw bytes)  Target: 6 bytes (UTF-8)  Changes: 3 (+1/-0/~2)");
}

TEST(ZoomRules, ZoomStepsAndWrappedLines) {
  EXPECT_EQ(ZoomFontSize(1), 5);
  EXPECT_EQ(ZoomFontSize(5), 9);
  EXPECT_EQ(ZoomFontSize(9), 13);
  // Step plus 4 would be 16 here, but the size stops at 13.
  EXPECT_EQ(ZoomFontSize(12), 13);
  // A width of 0 means no wrapping; CRLF and a lone LF both end a line.
  EXPECT_EQ(ZoomPaneLines("a\r\nb\nc", 0), (std::vector<std::string>{"a", "b", "c"}));
  // The break falls after a space and the space stays on the first line, which fills the width of
  // 8 exactly. A word longer than the width, as in the next check, is cut at the width.
  EXPECT_EQ(ZoomPaneLines("one two three", 8), (std::vector<std::string>{"one two ", "three"}));
  EXPECT_EQ(ZoomPaneLines("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  // A wrap never splits a character.
  EXPECT_EQ(ZoomPaneLines("\xC3\xA9\xC3\xA9\xC3\xA9", 2), (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
  // A space becomes a middle dot, a tab an arrow, and a pilcrow closes the line.
  EXPECT_EQ(ZoomSpecialChars({"a b\t"}), (std::vector<std::string>{"a\xC2\xB7" "b\xE2\x86\x92\xC2\xB6"}));
}

// Takes the cells by value and moves them into the row, so a test can write them as a braced list.
TZoomRow ZoomTestRow(int Status, std::vector<std::string> Values) { return {Status, std::move(Values)}; }

TEST(ZoomRules, StandardLayoutTakesThePartnerRowOfAPair) {
  // Cells 0 to 2 are empty here, so the value under test sits at position 4.
  const TZoomRow source = ZoomTestRow(3, {"", "", "", "1", "old"});
  const TZoomRow target = ZoomTestRow(4, {"", "", "", "1", "new"});
  struct TCase {
    const char* Name;
    const TZoomRow* Row;
    // The neighbouring rows are null where the grid has none; the table points at the local rows,
    // which must outlive it.
    const TZoomRow* Next;
    const TZoomRow* Previous;
    int Position;
    std::string Source;
    std::string Target;
    bool Problem;
  };
  const TZoomRow same = ZoomTestRow(0, {"", "", "", "1", "b"});
  const TZoomRow in_source = ZoomTestRow(1, {"", "", "", "1", "a"});
  const TZoomRow in_target = ZoomTestRow(2, {"", "", "", "1", "c"});
  const TCase cases[] = {
      {"identical", &same, nullptr, nullptr, 4, "b", "b", false},
      {"in source", &in_source, nullptr, nullptr, 4, "a", "", false},
      {"in target", &in_target, nullptr, nullptr, 4, "", "c", false},
      {"source of a pair", &source, &target, nullptr, 4, "old", "new", false},
      {"source without its partner", &source, nullptr, nullptr, 4, "old", "old", false},
      {"target of a pair", &target, nullptr, &source, 4, "old", "new", false},
      {"target without its partner", &target, nullptr, nullptr, 4, "new", "new", false},
      {"outside the row", &same, nullptr, nullptr, 9, "", "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Status 3 takes its target from the next row and status 4 its source from the previous one.
    // With that neighbour missing, the row's own value fills both sides. Position 9 lies beyond
    // the five cells, so both values stay empty and ReadProblem is set.
    const TZoomValues values = StandardZoomValues(c.Position, *c.Row, c.Next, c.Previous);
    EXPECT_EQ(values.Source, c.Source);
    EXPECT_EQ(values.Target, c.Target);
    EXPECT_EQ(values.ReadProblem, c.Problem);
  }
}

TEST(ZoomRules, SideBySideTakesTheNeighbouringColumnByItsMark) {
  // Columns: 0 Inc, 1 Status, 2 id, 3 id (target), 4 name, 5 name (target).
  const TZoomRow pair = ZoomTestRow(3, {"", "", "1", "1", "old", "new"});
  const TZoomRow in_source = ZoomTestRow(1, {"", "", "1", "", "a", ""});
  const TZoomRow in_target = ZoomTestRow(2, {"", "", "3", "", "c", ""});
  struct TCase {
    const char* Name;
    const TZoomRow* Row;
    int Column;
    // The mark of the clicked column: 1 for a source column, whose partner is to the right, 2 for
    // a target column, whose partner is to the left, and 0 for a column without a partner.
    int Tag;
    std::string Source;
    std::string Target;
  };
  const TCase cases[] = {
      {"pair, source column", &pair, 4, 1, "old", "new"},
      {"pair, target column", &pair, 5, 2, "old", "new"},
      {"pair, unmarked column", &pair, 2, 0, "1", "1"},
      {"in source, target column", &in_source, 5, 2, "a", ""},
      {"in target, source column", &in_target, 4, 1, "", ""},
      {"in target, unmarked", &in_target, 4, 0, "", "c"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // For the row that is in the target, "c" stands in cell 4 and cell 5 is empty. Mark 1 pairs
    // the two cells and blanks the source, leaving both sides empty; mark 0 reads cell 4 for both
    // sides and blanks the source, leaving "c" as the target.
    const TZoomValues values = SideBySideZoomValues(c.Column, c.Tag, *c.Row);
    EXPECT_EQ(values.Source, c.Source);
    EXPECT_EQ(values.Target, c.Target);
    EXPECT_FALSE(values.ReadProblem);
  }
  // The row has cells 0 to 5, so 7 is past the end and -1 before the start; both are reported, not
  // read.
  EXPECT_TRUE(SideBySideZoomValues(7, 0, pair).ReadProblem);
  EXPECT_TRUE(SideBySideZoomValues(-1, 0, pair).ReadProblem);
}

} // namespace
} // namespace orv::ui
