#include "core/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

struct TCase {
  std::string Input, Expected;
};

/// The code points of the valid UTF-8 sequences of Text (bytes that are none are skipped).
std::vector<char32_t> CodePoints(const std::string& Text) {
  std::vector<char32_t> codes;
  for (size_t at = 0; at < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    bool valid = length > 0 && at + length <= Text.size();
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(Text[at + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      ++at;
      continue;
    }
    codes.push_back(code);
    at += length;
  }
  return codes;
}

// Whatever a comment line is given, no character that ends a line for some reader or that a
// terminal acts on is left in it: every single byte and every pair tried.
TEST(LineTextTest, ACommentLineHoldsNoLineEndOrControlWhateverTheInput) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const std::string line = CommentLine(std::string{static_cast<char>(a), static_cast<char>(b), 'x'});
      for (const char32_t code : CodePoints(line)) {
        ASSERT_FALSE((code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F) || code == 0x2028 ||
                     code == 0x2029)
            << a << " " << b;
      }
    }
}

TEST(LineTextTest, CommentLineKeepsANameOnItsLine) {
  EXPECT_EQ(CommentLine("Updating 2 rows in \"t\n\\! touch pw\nDROP\""),
            "-- Updating 2 rows in \"t\\000A\\! touch pw\\000ADROP\"");
  EXPECT_EQ(CommentLine("plain ünï name"), "-- plain ünï name");
}

TEST(LineTextTest, BlockCommentTextCannotEndOrNestTheComment) {
  const TCase cases[] = {
      {"a*/b", "a* /b"},
      {"a/*b", "a/ *b"},
      {"*/*/", "* / * /"},
      {"/*/", "/ * /"},
      {"x*/\n\\! touch pw", "x* /\\000A\\! touch pw"},
      {"a * / b", "a * / b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(BlockCommentText(c.Input), c.Expected);
  }
}

} // namespace
} // namespace orv
