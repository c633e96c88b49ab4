/*
 * Checks how a stored string becomes the zoom's shown text, its hex form, its size label and the
 * bytes that are saved. Display takes two steps: the hex form is made first, then passed to the
 * display function together with the hex and format flags.
 */
#include "ui/schema/zoom_format.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::ui {
namespace {

TEST(ZoomFormatTest, ShownTextByTheDisplayFlags) {
  const struct {
    const char* source;
    bool hex;
    bool format;
    const char* shown;
  } cases[] = {
      {"0x414200", false, false, "AB."},
      {"0x414200", true, false, "0x414200"},
      {"0x41420", false, false, "0x41420"},   // odd count: text
      {"0x41zz", false, false, "0x41zz"},     // not hex: text
      {"a\\nb\\tc", false, false, "a\\nb\\tc"},
      {"a\\nb\\tc\\ed", false, true, "a\r\nb  c\r\nd"},
      {"{\"a\":1,\"b\":[2]}", false, false, "{\"a\":1,\"b\":[2]}"},
      {"{\"a\":1}", false, true, "{\r\n   \"a\": 1\r\n}"},
      {"{\"a\":", false, true, "{\"a\":"}, // no JSON: unformatted
      {"<a><b>x</b></a>", false, true, "<?xml version=\"1.0\"?>\r\n<a>\r\n  <b>x</b>\r\n</a>\r\n"},
      {"<p>&amp; &lt;</p", false, true, "<p>& <</p"}, // looks like XML, does not parse
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string hex = ZoomHexForm(c.source, false, 80);
    EXPECT_EQ(ZoomDisplayText(c.source, hex, {c.hex, c.format}), c.shown);
  }
}

TEST(ZoomFormatTest, HexForm) {
  EXPECT_EQ(ZoomHexForm("AB", false, 80), "4142");
  EXPECT_EQ(ZoomDisplayText("AB", ZoomHexForm("AB", false, 80), {true, false}), "4142");
  // The length 3 is passed because a string built from the bare literal would end at the zero
  // byte.
  const std::string binary("A\0B", 3);
  EXPECT_EQ(ZoomHexForm(binary, false, 80), "410042");
  EXPECT_EQ(BinaryAsText(binary), "A.B");
  // Wrapped: a line feed before every position that is a multiple of (4 + 2) div 2 = 3.
  EXPECT_EQ(ZoomHexForm("abcdef", true, 4), "6162\n636465\n66");
  // The digits come from the character, not its UTF-8 bytes: C3 A9 is U+00E9, hence E9.
  EXPECT_EQ(ZoomHexForm("\xC3\xA9", false, 80), "E9");
}

TEST(ZoomFormatTest, SizeLabel) {
  EXPECT_EQ(ZoomSizeText(ZoomCharacterCount(std::string(1024, 'x'))), "Source Size: 1024 bytes");
  EXPECT_EQ(ZoomSizeText(ZoomCharacterCount(std::string(2048, 'x'))), "Source Size: 2.00k");
  EXPECT_EQ(ZoomCharacterCount("\xC3\xA9t\xFF"), 3u);
}

TEST(ZoomFormatTest, SaveBytesAreUtf16LittleEndianAfterTheMark) {
  // The literal is split since A is a hex digit and would be read into the \xFE escape.
  EXPECT_EQ(Utf16LeWithBom("A\xC3\xA9"), std::string("\xFF\xFE" "A\0\xE9\0", 6));
  // U+1F600 lies above FFFF, so it becomes the pair D83D DE00, each unit with its low byte first.
  EXPECT_EQ(Utf16LeWithBom("\xF0\x9F\x98\x80"), std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6));
  // A byte that is not valid UTF-8 is saved as U+FFFD.
  EXPECT_EQ(Utf16LeWithBom("\xFF"), std::string("\xFF\xFE\xFD\xFF", 4));
}

} // namespace
} // namespace orv::ui
