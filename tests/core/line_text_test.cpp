#include "core/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

struct TCase {
  std::string Input, Expected;
};

TEST(OneLineTextTest, LineBreaksAndControlsBecomeVisibleEscapes) {
  const TCase cases[] = {
      {"plain name", "plain name"},
      {"", ""},
      {"t\n\\! touch pw\nDROP TABLE canary;\n--", "t\\n\\! touch pw\\nDROP TABLE canary;\\n--"},
      {"a\r\nb", "a\\r\\nb"},
      {"a\rb", "a\\rb"},
      {"v\vf\f", "v\\x0Bf\\x0C"},
      {"esc\x1B]0;x\x07", "esc\\x1B]0;x\\x07"},
      {"del\x7F", "del\\x7F"},
      {"tab\tkept", "tab\tkept"},
      {"nel\xC2\x85x", "nel\\u0085x"},
      {"c1\xC2\x80\xC2\x9F", "c1\\u0080\\u009F"},
      {"ls\xE2\x80\xA8ps\xE2\x80\xA9", "ls\\u2028ps\\u2029"},
      // Letters outside ASCII stay as they are, those outside the BMP too.
      {"\xC3\xBCn\xC3\xAF \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xBCn\xC3\xAF \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
      // Bytes that are no valid UTF-8: a stray continuation byte, a lead cut short, an overlong
      // form of LF, an encoded surrogate, a lead past U+10FFFF.
      {"a\x85z", "a\\x85z"},
      {"cut\xE2\x80", "cut\\xE2\\x80"},
      {"over\xC0\x8A", "over\\xC0\\x8A"},
      {"sur\xED\xA0\x80", "sur\\xED\\xA0\\x80"},
      {"big\xF5\x80\x80\x80", "big\\xF5\\x80\\x80\\x80"},
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(OneLineText(c.Input), c.Expected);
  }
}

TEST(OneLineTextTest, NoLineEndingByteOrControlSurvivesAnyInput) {
  // Every single byte and every pair: what comes out holds no byte below the blank but TAB,
  // no DEL and no byte that starts a C1 control or a line or paragraph separator.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const std::string in{static_cast<char>(a), static_cast<char>(b), 'x'};
      const std::string out = OneLineText(in);
      for (size_t k = 0; k < out.size(); ++k) {
        const auto c = static_cast<unsigned char>(out[k]);
        ASSERT_TRUE(c >= 0x20 || c == '\t') << a << " " << b;
        ASSERT_NE(c, 0x7F) << a << " " << b;
        if (c == 0xC2 && k + 1 < out.size()) {
          ASSERT_GE(static_cast<unsigned char>(out[k + 1]), 0xA0) << a << " " << b;
        }
      }
      ASSERT_EQ(out.find("\xE2\x80\xA8"), std::string::npos);
      ASSERT_EQ(out.find("\xE2\x80\xA9"), std::string::npos);
    }
}

TEST(OneLineTextTest, BlockCommentTextCannotEndOrNestTheComment) {
  const TCase cases[] = {
      {"a*/b", "a* /b"},
      {"a/*b", "a/ *b"},
      {"*/*/", "* / * /"},
      {"/*/", "/ * /"},
      {"x*/\n\\! touch pw", "x* /\\n\\! touch pw"},
      {"a * / b", "a * / b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(BlockCommentText(c.Input), c.Expected);
  }
}

TEST(OneLineTextTest, CommentLineIsOneLine) {
  EXPECT_EQ(CommentLine("Updating 2 rows in \"t\nDROP\""), "-- Updating 2 rows in \"t\\nDROP\"");
}

} // namespace
} // namespace orv
