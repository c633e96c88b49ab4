// Outside text shown on a terminal or in a log: every control character escaped in one form.

#include "core/visible_text.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(VisibleTextTest, ControlsAreEscapedAndTheRestStays) {
  struct TCase {
    std::string Input;
    TLineBreaks Breaks;
    std::string Expected;
  };
  const TCase cases[] = {
      {"esc\x1b]0;PWNED\x07\x1b[31m", TLineBreaks::lbEscape, "esc\\001B]0;PWNED\\0007\\001B[31m"},
      {"a\r\nb\nc\rd", TLineBreaks::lbEscape, "a\\000D\\000Ab\\000Ac\\000Dd"},
      // On a terminal a line feed may stay; a carriage return that would overwrite the line not.
      {"a\r\nb\nc\rd", TLineBreaks::lbKeep, "a\r\nb\nc\\000Dd"},
      {std::string("nul\0del\x7f", 8), TLineBreaks::lbKeep, "nul\\0000del\\007F"},
      // C1 controls (CSI, NEL) and the Unicode line and paragraph separators.
      {"\xC2\x9B" "2J \xC2\x85 \xE2\x80\xA8 \xE2\x80\xA9", TLineBreaks::lbKeep, "\\009B2J \\0085 \\2028 \\2029"},
      // Tabs, backslashes, letters of other scripts and bytes that are no UTF-8 are data.
      {"t\tb\\001B caf\xC3\xA9 \xE2\x80\xA6 \xFF\xC2", TLineBreaks::lbEscape, "t\tb\\001B caf\xC3\xA9 \xE2\x80\xA6 \xFF\xC2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(VisibleText(c.Input, c.Breaks), c.Expected);
    EXPECT_EQ(VisibleText(c.Expected, c.Breaks), c.Expected) << "escaping twice changes nothing";
  }
}

TEST(VisibleTextTest, OneLineTextLaysLineBreaksOutAsSpaces) {
  EXPECT_EQ(OneLineText("CREATE TABLE `a\nb` (\r\n  id int\r\n\r\n)\x1b[2J"),
            "CREATE TABLE `a b` (   id int )\\001B[2J");
  EXPECT_EQ(OneLineText("one\xE2\x80\xA8two\xC2\x85three"), "one two three");
}

} // namespace
} // namespace orv
