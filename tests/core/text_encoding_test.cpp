/*
 * Checks conversion between UTF-8 and UTF-16, Windows-1252 and UTF-7, and the guessing of a file's
 * encoding from its mark or its bytes. The conversion tests work on strings in memory; the file
 * tests write exact bytes into a temporary folder and read them back whole or in blocks. Much of
 * the effort goes into characters cut in two, by a block, by the detection sample or by the end of
 * the text.
 */
#include "core/text_encoding.h"
#include "core/text_file_encoding.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::TTempFolder;
using orv::test::WriteBytes;

TEST(TextEncodingTest, Utf16RoundTripKeepsSurrogatePairs) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A é € 😀
  const std::string le = Utf8ToUtf16Bytes(text);
  // The emoji is U+1F600. Less 0x10000 that leaves 0xF600, which splits into the surrogates D83D
  // and DE00. With one unit each for the other three characters this makes five units, or 10
  // bytes. The length is passed because a plain literal would end at the first zero byte.
  EXPECT_EQ(le, std::string("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10));
  EXPECT_EQ(Utf16BytesToUtf8(le), text);
  const std::string be = Utf8ToUtf16Bytes(text, TTextEncoding::teUTF16BE);
  EXPECT_EQ(Utf16BytesToUtf8(be, TTextEncoding::teUTF16BE), text);
  // A lone surrogate and an odd trailing byte are replaced, not dropped silently.
  EXPECT_EQ(Utf16BytesToUtf8(std::string("\x00\xD8" "A", 3)), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // Each byte that is no UTF-8 (a character cut at the end too) becomes a replacement unit.
  EXPECT_EQ(Utf8ToUtf16Bytes("a\xFF" "b\xE2\x82"), std::string("a\0\xFD\xFF" "b\0\xFD\xFF\xFD\xFF", 10));
  EXPECT_EQ(Utf8ToUtf16Bytes(""), "");
}

TEST(TextEncodingTest, Cp1252BothWays) {
  EXPECT_EQ(Cp1252ToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
  bool replaced = false;
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\xA9", &replaced), "\x80\xE9");
  EXPECT_FALSE(replaced);
  // The Chinese character has no place in Windows-1252. Its three bytes give one question mark,
  // and the flag is the only sign that text was lost.
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD", &replaced), "?");
  EXPECT_TRUE(replaced);
}

TEST(TextEncodingTest, Utf8Validity) {
  struct TCase {
    std::string bytes;
    bool valid;
    bool non_ascii;
  } cases[] = {
      {"", true, false},
      {"abc", true, false},
      {"\xC3\xA9", true, true},
      {"\xC0\x80", false, true},         // overlong NUL
      {"\xC1\xBF", false, true},         // overlong
      {"\xE0\x9F\xBF", false, true},     // overlong 3-byte
      {"\xED\xA0\x80", false, true},     // surrogate
      {"\xF0\x8F\xBF\xBF", false, true}, // overlong 4-byte
      {"\xF4\x90\x80\x80", false, true}, // above U+10FFFF
      {"a\xC3", false, true},            // cut off
      {"\xC3" "a", false, true},         // bad continuation
      {"\xF8\x88\x80\x80\x80", false, true},
      {"\xF0\x9F\x98\x80", true, true},
  };
  // The non-ASCII flag is checked for invalid input as well, so a caller can tell plain ASCII from
  // high bytes whatever the verdict on validity.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    bool non_ascii = false;
    EXPECT_EQ(TextFileEncoding::IsValidUTF8(c.bytes, non_ascii), c.valid);
    EXPECT_EQ(non_ascii, c.non_ascii);
  }
}

TEST(TextEncodingTest, EightBitTextIsUtf8WhenWellFormedElseWindows1252) {
  EXPECT_EQ(DecodeText("caf\xC3\xA9", TTextEncoding::teASCII), "caf\xC3\xA9");
  EXPECT_EQ(DecodeText("caf\xE9", TTextEncoding::teASCII), "caf\xC3\xA9");
  // Decided once for the whole text: one bad byte makes every high byte Windows-1252.
  EXPECT_EQ(DecodeText("\xC3\xA9\xE9", TTextEncoding::teASCII), "\xC3\x83\xC2\xA9\xC3\xA9");
}

TEST(TextEncodingTest, DecoderKeepsCharactersSplitAcrossBlocks) {
  const std::string utf8 = "x\xE2\x82\xAC\xF0\x9F\x98\x80y";
  const std::string utf16 = Utf8ToUtf16Bytes(utf8);
  struct TCase {
    TTextEncoding encoding;
    std::string bytes;
  } cases[] = {{TTextEncoding::teUTF8, utf8}, {TTextEncoding::teASCII, utf8}, {TTextEncoding::teUTF16LE, utf16}};
  for (const auto& c : cases) {
    // Both ends are included, so one of the two blocks may be empty. In between, the cuts fall
    // inside the three-byte and four-byte characters, and for UTF-16 also inside a unit and
    // between the two surrogates.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      SCOPED_TRACE(cut);
      TTextDecoder decoder(c.encoding, /*Utf8Text=*/true);
      std::string out = decoder.Decode(c.bytes.substr(0, cut));
      out += decoder.Decode(c.bytes.substr(cut));
      // Finish comes after the last block and its result belongs to the text, since the decoder
      // may still hold bytes back until then.
      out += decoder.Finish();
      EXPECT_EQ(out, utf8);
    }
  }
}

TEST(TextEncodingTest, CompleteUtf8PrefixStopsBeforeUnfinishedCharacter) {
  // E2 announces three bytes but only two are there, so the usable text ends after ab, at 2. With
  // AC added the character is complete and all 5 bytes count.
  EXPECT_EQ(CompleteUtf8Prefix("ab\xE2\x82"), 2u);
  EXPECT_EQ(CompleteUtf8Prefix("ab\xE2\x82\xAC"), 5u);
  EXPECT_EQ(CompleteUtf8Prefix("ab\xF0"), 2u);
  EXPECT_EQ(CompleteUtf8Prefix("ab\x82"), 3u); // a stray continuation byte is no unfinished character
}

struct TDetectCase {
  const char* name;
  std::string bytes;
  TTextEncoding encoding;
  std::uint32_t preamble;
};

TEST(TextFileEncodingTest, DetectStreamEncoding) {
  // Without a mark, zeros in every second byte point to UTF-16, and the side they stand on gives
  // the byte order. Four such pairs are enough here; three are not. Malformed UTF-8 falls back to
  // teASCII, the eight-bit case.
  const TDetectCase cases[] = {
      {"empty", "", TTextEncoding::teASCII, 0},
      {"utf8 mark", "\xEF\xBB\xBF" "A", TTextEncoding::teUTF8, 3},
      {"utf16le mark", "\xFF\xFE\x00\x00", TTextEncoding::teUTF16LE, 2},
      {"utf16be mark", "\xFE\xFF\x00" "A", TTextEncoding::teUTF16BE, 2},
      {"half a utf8 mark", "\xEF\xBB" "A", TTextEncoding::teASCII, 0},
      {"lone FF", "\xFF" "A", TTextEncoding::teASCII, 0},
      {"utf16le by zeros", std::string("A\0B\0\r\0\n\0", 8), TTextEncoding::teUTF16LE, 0},
      {"utf16be by zeros", std::string("\0A\0B\0\r\0\n", 8), TTextEncoding::teUTF16BE, 0},
      {"three pairs only", std::string("A\0B\0C\0", 6), TTextEncoding::teASCII, 0},
      {"utf8 text", "\xC3\xA9", TTextEncoding::teUTF8, 0},
      {"overlong", "\xC0\x80", TTextEncoding::teASCII, 0},
      {"surrogate", "\xED\xA0\x80", TTextEncoding::teASCII, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(c.bytes);
    // The start value 99 matches no expected length, so a call that left the preamble unset would
    // fail even where 0 is expected.
    std::uint32_t preamble = 99;
    EXPECT_EQ(TextFileEncoding::DetectStreamEncoding(stream, preamble), c.encoding);
    EXPECT_EQ(preamble, c.preamble);
    // The stream must stand just behind the mark, or at 0 without one, so that the next read
    // starts with the text itself.
    EXPECT_EQ(stream.Position(), c.preamble);
  }
}

TEST(TextFileEncodingTest, Utf8CharacterCutBySampleEndStillCountsAsUtf8) {
  // The letters fill all but one byte of the sample, so C3 is its last byte and A9 lies just
  // beyond it. Treating that cut as malformed would turn a UTF-8 file into eight-bit text.
  std::string bytes(TextFileEncoding::kSampleSize - 1, 'a');
  bytes += "\xC3\xA9 more";
  TMemoryStream stream(bytes);
  std::uint32_t preamble = 0;
  EXPECT_EQ(TextFileEncoding::DetectStreamEncoding(stream, preamble), TTextEncoding::teUTF8);
}

TEST(TextFileEncodingTest, WriteTextFileWithPreamble) {
  TTempFolder dir;
  TextFileEncoding::WriteTextFileWithPreamble(dir / "a.sql", "\xC3\xA9");
  EXPECT_EQ(test::ReadBytes(dir / "a.sql"), "\xEF\xBB\xBF\xC3\xA9");
  // An empty text still gets its mark, so the file is 3 bytes long rather than empty.
  TextFileEncoding::WriteTextFileWithPreamble(dir / "b.sql", "");
  EXPECT_EQ(test::ReadBytes(dir / "b.sql"), "\xEF\xBB\xBF");
  std::uint32_t preamble = 0;
  EXPECT_EQ(TextFileEncoding::DetectFileEncoding(dir / "a.sql", preamble), TTextEncoding::teUTF8);
  EXPECT_EQ(preamble, 3u);
}

// The guess is made once per file: a character across a block boundary, and high bytes in a
// later block, are read in the same encoding as the first block.
TEST(TextFileEncodingTest, EncodingDecidedOncePerFileAcrossBlocks) {
  TTempFolder dir;
  struct TCase {
    const char* name;
    std::string head;
    std::string tail;
    std::string expected_tail;
  } cases[] = {
      {"utf8 across boundary", std::string(20, 'a'), "\xE2\x82\xAC\xC3\xA9", "\xE2\x82\xAC\xC3\xA9"},
      {"cp1252 file", std::string(20, 'a') + "\xE9", "\x80", "\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / "t.txt";
    WriteBytes(file, c.head + c.tail);
    // The head has 20 letters, so in the UTF-8 case sizes 21 and 22 cut the euro sign after its
    // first and second byte, and 23 ends right behind it. In the other case 21 leaves byte 80
    // alone in the second block. Size 16 cuts within the plain letters, and 4096 holds the whole
    // file.
    for (std::size_t block : {16u, 21u, 22u, 23u, 4096u}) {
      SCOPED_TRACE(block);
      TextFileEncoding::TTextFileReader reader(file, block);
      std::string all, part;
      while (reader.ReadBlock(part))
        all += part;
      // The expected text comes from decoding all bytes at once, so the block size must not affect
      // the result.
      EXPECT_EQ(all, DecodeText(c.head + c.tail, TTextEncoding::teASCII));
      EXPECT_TRUE(all.ends_with(c.expected_tail));
    }
  }
  WriteBytes(dir / "u16.txt", "\xFF\xFE" + Utf8ToUtf16Bytes("x\xF0\x9F\x98\x80y"));
  TextFileEncoding::TTextFileReader reader(dir / "u16.txt", 17);
  std::string all, part;
  while (reader.ReadBlock(part))
    all += part;
  // The mark is used up by detection and must not come back as a character at the start of the
  // text.
  EXPECT_EQ(all, "x\xF0\x9F\x98\x80y");
  EXPECT_EQ(TextFileEncoding::ReadTextFile(dir / "u16.txt"), "x\xF0\x9F\x98\x80y");
}

TEST(TextEncodingTest, Utf7WritesPlainCharactersAsTheyAreAndTheRestInBase64) {
  // A plus sign opens a Base64 run of UTF-16 units, so a literal plus is written as +-. For the
  // pound sign, 00A3 gives the six-bit values 0, 10 and 12, or AKM. The closing minus matters
  // there, because the 1 that follows would otherwise be read as Base64 too.
  const struct {
    const char* Utf8;
    const char* Utf7;
  } cases[] = {
      {"Hi Mom", "Hi Mom"},
      {"A\xE2\x89\xA2\xCE\x91.", "A+ImIDkQ-."},
      {"1 + 1", "1 +- 1"},
      {"\xC2\xA3" "1", "+AKM-1"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "+ZeVnLIqe-"},
      {"a\r\nb\tc", "a\r\nb\tc"},
      {"\xF0\x9F\x98\x80", "+2D3eAA-"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Utf7);
    EXPECT_EQ(c.Utf7, Utf8ToUtf7(c.Utf8));
  }
}
