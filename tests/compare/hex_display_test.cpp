// The hex dumps of the value zoom: the plain dump, the aligned two-sided dump and hex texts.
#include "compare/hex_display.h"

#include "core/string_list.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Checks the text and the counts that the hex functions give for small inputs whose results can be
// worked out by hand. Most byte input is written as text and turned into THexBytes by BytesOf, one
// byte per char. In the dumped lists entry 0 is the heading and data rows begin at index 1. Lists
// are reused within a test, so the expected counts hold only if a dump clears the old rows first.
THexBytes BytesOf(std::string_view Text) { return THexBytes(Text.begin(), Text.end()); }

TEST(HexDisplay, HeadingLineAndTextColumnCharacters) {
  EXPECT_EQ(HexDumpHeader(),
            "Offset    00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F  |0123456789ABCDEF|");
  EXPECT_EQ(HexDisplayChar(32), ' ');
  EXPECT_EQ(HexDisplayChar('~'), '~');
  EXPECT_EQ(HexDisplayChar(31), '.');
  EXPECT_EQ(HexDisplayChar(127), '.');
  EXPECT_EQ(HexDisplayChar(128), '.');
  EXPECT_EQ(HexDisplayChar(255), '.');
}

TEST(HexDisplay, PlainDumpLinesOfSixteenBytes) {
  TStringList list;
  list.Add("left over from an earlier value");
  HexDump(BytesOf("abc"), &list);
  ASSERT_EQ(list.Count(), 2);
  // The offset and its gap take 10 columns, the 16 bytes with the wider middle gap 48, then come 2
  // blanks and the 18 of the barred text: 78.
  const std::string abc = list[1];
  EXPECT_EQ(abc.size(), 78u);
  EXPECT_EQ(abc, "00000000  61 62 63" + std::string(41, ' ') + " |abc             |");

  HexDump(THexBytes(16, 0x41), &list);
  EXPECT_EQ(list.Count(), 2);
  HexDump(THexBytes(17, 0x7F), &list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[2].substr(0, 13), "00000010  7F ");
  EXPECT_EQ(list[2].substr(list[2].size() - 18), "|.               |");

  HexDump(THexBytes{}, &list);
  EXPECT_EQ(list.Count(), 1);
  HexDump(BytesOf("x"), nullptr); // no list: nothing to do, no crash
}

TEST(HexDisplay, AlignedDumpOfTwoEmptyValuesIsTheHeadingAlone) {
  TStringList left, right;
  const THexDiffStats stats = HexDiffDump({}, {}, &left, &right);
  EXPECT_EQ(left.Count(), 1);
  EXPECT_EQ(right.Count(), 1);
  EXPECT_EQ(stats.SourceSize + stats.TargetSize + stats.Matches + stats.ChangeCount(), 0);
}

TEST(HexDisplay, AlignedDumpShowsMissingBytesOppositeTheirPartner) {
  TStringList left, right;
  THexDiffStats stats = HexDiffDump(BytesOf("AB"), {}, &left, &right);
  ASSERT_EQ(left.Count(), 2);
  EXPECT_EQ(left[1].substr(0, 16), "00000000  41 42 ");
  EXPECT_EQ(right[1].substr(0, 16), "00000000  -- -- ");
  EXPECT_EQ(stats.Deletes, 2);
  EXPECT_EQ(stats.SourceSize, 2);
  EXPECT_EQ(stats.TargetSize, 0);

  // One byte added in the middle: each side's offsets count its own bytes only.
  stats = HexDiffDump(BytesOf(std::string(16, 'a') + "bc"), BytesOf(std::string(16, 'a') + "bXc"), &left,
                      &right);
  // The 16 a's plus b and c match, which makes 18, and X is the one add. Those 19 cells fill one
  // row of 16 and one of 3, hence 3 entries with the heading.
  EXPECT_EQ(stats.Adds, 1);
  EXPECT_EQ(stats.Matches, 18);
  ASSERT_EQ(left.Count(), 3);
  EXPECT_EQ(left[2].substr(0, 19), "00000010  62 -- 63 ");
  EXPECT_EQ(right[2].substr(0, 19), "00000010  62 58 63 ");
  EXPECT_EQ(left[2].substr(left[2].size() - 18), "|b c             |");
  EXPECT_EQ(left[1].size(), right[1].size());

  // Without a list only the sizes are known.
  stats = HexDiffDump(BytesOf("abc"), BytesOf("abd"), &left, nullptr);
  EXPECT_EQ(stats.SourceSize, 3);
  EXPECT_EQ(stats.TargetSize, 3);
  EXPECT_EQ(stats.Matches + stats.ChangeCount(), 0);
}

TEST(HexDisplay, HexTextsToBytes) {
  struct Case {
    const char* Text;
    bool Ok;
    THexBytes Bytes;
  };
  // White space is skipped even between the two digits of a byte, so 4, line break, 2 gives 0x42.
  const Case cases[] = {
      {"0x414200", true, {0x41, 0x42, 0x00}},
      {"0X4a", true, {0x4A}},
      {"41 4\r\n2\t", true, {0x41, 0x42}},
      {"0x", true, {}},
      {"", true, {}},
      {"0x414", false, {}},
      {"zz", false, {}},
      {"0x4G", false, {}},
      {"x41", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // The stale 0x99 proves that the output is emptied even when parsing fails.
    THexBytes bytes{0x99};
    EXPECT_EQ(ParseHexString(c.Text, bytes), c.Ok);
    EXPECT_EQ(bytes, c.Bytes);
  }
}

TEST(HexDisplay, BytesOfAValueNameTheirEncoding) {
  THexBytes bytes;
  std::string encoding;
  BytesForDisplay(bytes, "0x48656C6C6F", /*AsHex=*/true, encoding);
  EXPECT_EQ(bytes, BytesOf("Hello"));
  EXPECT_EQ(encoding, "raw bytes");
  BytesForDisplay(bytes, "0x48656C6C6F", /*AsHex=*/false, encoding);
  EXPECT_EQ(bytes, BytesOf("0x48656C6C6F"));
  EXPECT_EQ(encoding, "UTF-8");
  // Hex is asked for, but this is no hex text, so its own 5 UTF-8 bytes come back, two of them for
  // the last letter.
  BytesForDisplay(bytes, "caf\xC3\xA9", /*AsHex=*/true, encoding);
  EXPECT_EQ(bytes.size(), 5u);
  EXPECT_EQ(encoding, "UTF-8");
}

} // namespace
} // namespace orv
