// The paged list of a text file's lines: scan, pages, page buffers and encodings.

#include "core/paged_string_list.h"

#include "core/buffered_file_stream.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Reads by index up to Count, so lines on later pages go through the same page loading as in
// normal use.
std::vector<std::string> AllLines(TVirtualStringList2& List) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < List.Count(); ++i)
    lines.push_back(List.Strings(i));
  return lines;
}

std::string NumberedLines(int From, int To, const std::string& Break = "\r\n") {
  std::string text;
  for (int i = From; i < To; ++i)
    text += "line " + std::to_string(i) + Break;
  return text;
}

TEST(PagedStringListTest, SplitsLinesAtEachKindOfBreak) {
  struct TCase {
    std::string Name, Bytes;
    std::vector<std::string> Lines;
  };
  using namespace std::string_literals;
  // Literals with a NUL inside need the s suffix: it keeps the full length, where a plain literal
  // would be cut at the first NUL. Expected lines are UTF-8 whatever the file's encoding, so the
  // ANSI byte E9 comes back as C3 A9 and 80 as the three bytes of the euro sign.
  const TCase cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"lone LF", "a\nb", {"a", "b"}},
      {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"no final break", "a\r\nlast", {"a", "last"}},
      {"only a break", "\r\n", {""}},
      {"empty lines", "\n\n", {"", ""}},
      // A NUL is text: it must not end the splitting of its block.
      {"NUL inside a line", "a\0b\nc\0\nd"s, {"a\0b"s, "c\0"s, "d"}},
      {"UTF-8 mark", "\xEF\xBB\xBFx\r\ny", {"x", "y"}},
      {"ANSI", "caf\xE9 \x80\n", {"caf\xC3\xA9 \xE2\x82\xAC"}},
      {"UTF-16 LE", "\xFF\xFEx\0\r\0\n\0y\0"s, {"x", "y"}},
      {"UTF-16 LE line separator", "\xFF\xFEx\0\x28\x20y\0"s, {"x", "y"}},
      // Read as big-endian, not as an empty list.
      {"UTF-16 BE", "\xFE\xFF\0x\0\r\0\n\0y"s, {"x", "y"}},
  };
  test::TTempFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto file = folder / "t.txt";
    test::WriteBytes(file, c.Bytes);
    TVirtualStringList2 list(file, 10000);
    ASSERT_TRUE(list.Open());
    EXPECT_EQ(c.Lines, AllLines(list));
  }
}

TEST(PagedStringListTest, TheByteOrderMarkIsNotInTheFirstLine) {
  test::TTempFolder folder;
  const auto file = folder / "bom.sql";
  test::WriteBytes(file, "\xEF\xBB\xBFSELECT 1\r\nGO\r\n");
  TVirtualStringList2 list(file, 10000);
  list.Open();
  EXPECT_EQ(TTextEncoding::teUTF8, list.Encoding());
  EXPECT_EQ(3, list.Page(0).StartByte);
  EXPECT_EQ("SELECT 1", list.Strings(0));
  EXPECT_EQ("", list.Strings(2)) << "outside the list";
  EXPECT_EQ("", list.Strings(-1));
}

TEST(PagedStringListTest, PagesHoldRowCapacityLines) {
  test::TTempFolder folder;
  struct TCase {
    int Lines, Pages;
  };
  // The two counts sit on either side of a full page: 10000 lines fill page 0 exactly and must not
  // open an empty second page, while one more line must.
  for (const TCase c : {TCase{10000, 1}, TCase{10001, 2}}) {
    SCOPED_TRACE(c.Lines);
    const auto file = folder / "pages.txt";
    test::WriteBytes(file, NumberedLines(0, c.Lines));
    TVirtualStringList2 list(file, 10000);
    list.Open();
    EXPECT_EQ(c.Lines, list.Count());
    EXPECT_EQ(c.Pages, list.PageCount());
    const TPage& last = list.Page(list.PageCount() - 1);
    // EndIndex is inclusive, 9999 for 10000 lines, whereas EndByte is one past the last byte and
    // so equals the file size.
    EXPECT_EQ(c.Lines - 1, last.EndIndex);
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(file)), last.EndByte);
    EXPECT_EQ("line " + std::to_string(c.Lines - 1), list.Strings(c.Lines - 1));
  }
  // The 10,001st line is the only line of page 1.
  TVirtualStringList2 list(folder / "pages.txt", 10000);
  // Uses the file left by the loop's last case, so the 10001-line case has to stay last.
  list.Open();
  EXPECT_EQ(10000, list.Page(1).StartIndex);
  EXPECT_EQ(10000, list.Page(1).EndIndex);
}

TEST(PagedStringListTest, LaterPagesAreReadBackFromTheirByteSpans) {
  test::TTempFolder folder;
  const auto file = folder / "big.txt";
  // Eleven pages of 10 lines, no final break, NULs and a two-byte character in every line.
  std::string text;
  // The explicit length 5 covers l, the NUL, the two bytes of the accented letter and the space;
  // without it the string would end at the NUL.
  for (int i = 0; i < 110; ++i)
    text += std::string("l\0\xC3\xA9 ", 5) + std::to_string(i) + (i < 109 ? "\n" : "");
  test::WriteBytes(file, text);
  TVirtualStringList2 list(file, 10);
  list.Open();
  ASSERT_EQ(11, list.PageCount());
  EXPECT_TRUE(list.Page(10).Active) << "more than five pages of lines: the last page is read by Open";
  const auto line = [](int i) { return std::string("l\0\xC3\xA9 ", 5) + std::to_string(i); };
  EXPECT_EQ(line(109), list.Strings(109));
  EXPECT_EQ(line(0), list.Strings(0));
  // With 10 lines to a page, the index divided by 10 gives the page: 75 is on page 7 and 95 on
  // page 9. The order of these reads matters, because the Active checks below depend on which page
  // was loaded before which.
  EXPECT_EQ(line(75), list.Strings(75));
  EXPECT_TRUE(list.Page(7).Active);
  EXPECT_EQ(line(95), list.Strings(95));
  // Page 9 took page 7's buffer; page 0 keeps its own.
  EXPECT_FALSE(list.Page(7).Active);
  EXPECT_EQ(-1, list.Page(7).PageBuffer);
  EXPECT_TRUE(list.Page(9).Active);
  EXPECT_TRUE(list.Page(0).Active);
  EXPECT_EQ(line(71), list.Strings(71)) << "page 7 is read again";
  EXPECT_EQ(line(40), list.Strings(40));
  EXPECT_EQ(line(39), list.Strings(39)) << "page 3 lost its scanned lines and is read again";
}

TEST(PagedStringListTest, CrLfSplitByABlockEdgeIsOneBreak) {
  test::TTempFolder folder;
  const auto file = folder / "edge.txt";
  // One byte short of a block, so CR is the last byte of the first block and LF the first byte of
  // the next. Counted as two breaks they would add an empty line and make the count 4.
  std::string text(TVirtualStringList2::kBlockSize - 1, 'x');
  text += "\r\nnext\r\nlast";
  test::WriteBytes(file, text);
  TVirtualStringList2 list(file, 10000);
  list.Open();
  ASSERT_EQ(3, list.Count());
  EXPECT_EQ("next", list.Strings(1));
  EXPECT_EQ(static_cast<int64_t>(TVirtualStringList2::kBlockSize) - 1, list.LongestLine());
}

TEST(PagedStringListTest, CharacterIndexesCountUtf16Units) {
  test::TTempFolder folder;
  const auto file = folder / "chars.txt";
  // "é" is one unit, the emoji two; breaks are not counted.
  test::WriteBytes(file, "ab\r\n\xC3\xA9\xF0\x9F\x98\x80\r\n\r\nxyz");
  TVirtualStringList2 list(file, 2);
  list.Open();
  ASSERT_EQ(4, list.Count());
  EXPECT_EQ(0, list.LineCharIndex(0));
  EXPECT_EQ(2, list.LineCharIndex(1));
  EXPECT_EQ(3, list.LineCharLength(1));
  EXPECT_EQ(5, list.LineCharIndex(3));
  EXPECT_EQ(8, list.TotalCharCount());
  EXPECT_EQ(3, list.LongestLine());
  // A range running past the end is cut to the lines there are, and one starting past the last
  // line counts 0. The empty result for (0, 0) shows that the second argument is not an inclusive
  // last index.
  EXPECT_EQ(8, list.RangeCharCount(0, 99));
  EXPECT_EQ(3, list.RangeCharCount(1, 2));
  EXPECT_EQ(0, list.RangeCharCount(4, 1));
  EXPECT_EQ(0, list.RangeCharCount(0, 0));
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(file)), list.TotalBytes()) << "bytes of a UTF-8 file";
  // A UTF-16 file counts its 16-bit units.
  const auto wide = folder / "wide.txt";
  // The literal is split after FE because the letter a is a hex digit and would be read as part of
  // the escape.
  test::WriteBytes(wide, std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
  TVirtualStringList2 units(wide, 2);
  units.Open();
  EXPECT_EQ(2, units.Count());
  // Ten bytes make five units: the mark, a, CR, LF and b. Unlike the character counts, this total
  // includes the mark and the breaks.
  EXPECT_EQ(5, units.TotalBytes());
}

TEST(PagedStringListTest, TheFileNameDecidesWhatTheListHolds) {
  test::TTempFolder folder;
  test::WriteBytes(folder / "a.txt", "a\nb\n");
  TVirtualStringList2 list(folder / "a.txt", 10000);
  list.Open();
  list.SetListFileName(folder / "a.txt");
  EXPECT_EQ(2, list.Count()) << "the same name keeps the content";
  // A new name empties the list at once, before the file is looked for; a missing file shows only
  // when Open is called.
  list.SetListFileName(folder / "b.txt");
  EXPECT_EQ(0, list.Count());
  EXPECT_THROW(list.Open(), EFOpenError) << "a missing file";
  // Opened a second time to look at the message, which must name the file. It also shows that a
  // failed Open can be repeated.
  try {
    list.Open();
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("b.txt"), std::string::npos) << e.what();
  }
  test::WriteBytes(folder / "empty.txt", "");
  list.SetListFileName(folder / "empty.txt");
  EXPECT_TRUE(list.Open());
  EXPECT_EQ(0, list.Count());
}

TEST(PagedStringListTest, LinesAddedInMemoryJoinTheLastPage) {
  test::TTempFolder folder;
  test::WriteBytes(folder / "a.txt", "a\nb\nc\n");
  TVirtualStringList2 list(folder / "a.txt", 2);
  list.Open();
  // Page 1 holds only "c", so the new line takes its free second place and no page is added. Add
  // returns the index of the new line.
  EXPECT_EQ(3, list.Add("de"));
  EXPECT_EQ(2, list.PageCount());
  // The page now holds a line that is not in the file, so -1 stands in place of an end offset.
  EXPECT_EQ(-1, list.Page(1).EndByte);
  EXPECT_EQ("de", list.Strings(3));
  EXPECT_EQ(5, list.TotalCharCount());
  EXPECT_EQ(4, list.Add("f"));
  EXPECT_EQ(3, list.PageCount());
}

// A page is read back with one read of its exact span: a file cut shorter since the scan fails
// that read with its message instead of serving lines that are not there; pages still in memory
// go on serving theirs.
TEST(PagedStringListTest, AFileCutShorterSinceTheScanFailsThePageRead) {
  test::TTempFolder folder;
  const auto file = folder / "cut.txt";
  test::WriteBytes(file, NumberedLines(0, 70, "\n"));
  TVirtualStringList2 list(file, 10);
  list.Open();
  ASSERT_EQ(7, list.PageCount());
  test::WriteBytes(file, NumberedLines(0, 35, "\n"));
  EXPECT_EQ("", list.Strings(55)) << "a page wholly past the new end reads as empty lines";
  try {
    // Page 3 lost its scanned lines to page 5; its span now runs past the end of the file.
    list.Strings(36);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("Size read does not match size to read", e.what());
  }
  EXPECT_EQ("line 5", list.Strings(5)) << "page 0 stays in memory";
}

} // namespace
} // namespace orv
