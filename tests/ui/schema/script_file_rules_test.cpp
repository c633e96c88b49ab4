// The script file rules without a window: which import a file gets, the hex and XML texts,
// the size refusal of whole-file imports, the gutter digits and the private run script.

#include "ui/schema/script_file_rules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Only the last extension counts, so "a.sql.gz" is hex although it contains ".sql". A name with no
// extension at all, such as "README", is taken as text.
TEST(ScriptFileRulesTest, TheExtensionInAnyCaseChoosesTheImport) {
  struct TCase {
    const char* Name;
    TScriptImportKind Kind;
  } cases[] = {{"a.sql", TScriptImportKind::sikText}, {"a.SQL", TScriptImportKind::sikText},
               {"a.Txt", TScriptImportKind::sikText}, {"README", TScriptImportKind::sikText},
               {"a.xml", TScriptImportKind::sikXml},  {"a.XML", TScriptImportKind::sikXml},
               {"a.bin", TScriptImportKind::sikHex},  {"a.sql.gz", TScriptImportKind::sikHex},
               {"a.rtf", TScriptImportKind::sikHex}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ImportKindOf(c.Name), c.Kind);
  }
}

TEST(ScriptFileRulesTest, HexTextPutsOneHundredAndTwentySevenBytesOnALine) {
  EXPECT_EQ(HexText("", kHexLineWidth), "0x");
  // The length 3 is passed because the first byte is NUL, which would otherwise end the string at
  // once. Each byte gives two capital digits, a leading zero included.
  EXPECT_EQ(HexText(std::string("\x00\xff\x1a", 3), kHexLineWidth), "0x00FF1A");
  std::string unwrapped = "0x";
  for (int i = 0; i < 300; ++i)
    unwrapped += "41";
  // A width of 0 turns wrapping off: 300 bytes stay on one line.
  EXPECT_EQ(HexText(std::string(300, 'A'), 0), unwrapped);
  const std::string wrapped = HexText(std::string(300, 'A'), kHexLineWidth);
  std::string expected = "0x";
  for (int i = 0; i < 127; ++i)
    expected += "41";
  expected += "\r\n";
  for (int i = 0; i < 127; ++i)
    expected += "41";
  expected += "\r\n";
  // 300 bytes split into 127 + 127 + 46. The "0x" prefix doesn't count toward the first line's 127
  // bytes, and no break follows the last line.
  for (int i = 0; i < 46; ++i)
    expected += "41";
  EXPECT_EQ(wrapped, expected);
}

TEST(ScriptFileRulesTest, XmlTagsThatMeetGoOnLinesOfTheirOwn) {
  EXPECT_EQ(XmlLinesText("<a><b>x</b></a>"), "<a>\r\n<b>x</b>\r\n</a>");
  // Only a ">" directly followed by "<" gets a break. The blank after "<a>" keeps "<b/>" on its
  // line, while "/></a>" is split.
  EXPECT_EQ(XmlLinesText("<a> <b/></a>"), "<a> <b/>\r\n</a>");
  EXPECT_EQ(XmlLinesText(""), "");
}

TEST(ScriptFileRulesTest, GutterDigitsAreAtLeastFour) {
  EXPECT_EQ(GutterDigitsFor(0), 4);
  EXPECT_EQ(GutterDigitsFor(9999), 4);
  // Four digits are the floor; 10000 is the first count that needs a fifth.
  EXPECT_EQ(GutterDigitsFor(10000), 5);
  EXPECT_EQ(GutterDigitsFor(1234567), 7);
}

struct ScriptFileRulesFileTest : ::testing::Test {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder, which the destructor removes whole.
  fs::path Folder = fs::temp_directory_path() / ("orv-rules-" + std::to_string(getpid()));
  ScriptFileRulesFileTest() { fs::create_directories(Folder); }
  ~ScriptFileRulesFileTest() override { fs::remove_all(Folder); }
};

// The hex and XML imports once read any size into memory (the hex text doubling it).
TEST_F(ScriptFileRulesFileTest, HexAndXmlImportsRefuseFilesAboveTwentyMillionBytes) {
  const fs::path big = Folder / "big.bin";
  { std::ofstream(big, std::ios::binary) << "x"; }
  // Growing the file by resizing gives it its size without writing twenty million bytes; the added
  // part reads as zeros.
  fs::resize_file(big, kLargeScriptBytes + 1);
  for (const bool as_hex : {true, false}) {
    SCOPED_TRACE(as_hex);
    const TImportRead read = ReadImportFile(big, as_hex, kHexLineWidth);
    // This must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(read.Refused);
    EXPECT_NE(read.Refused->find(big.string()), std::string::npos) << *read.Refused;
    EXPECT_TRUE(read.Text.empty());
  }
  // The limit itself is still accepted. The content is one "x" and zeros, with no tags that meet,
  // so the XML path adds no breaks and the text is as long as the file.
  fs::resize_file(big, kLargeScriptBytes);
  const TImportRead at_limit = ReadImportFile(big, /*AsHex=*/false, 0);
  EXPECT_FALSE(at_limit.Refused);
  EXPECT_EQ(at_limit.Text.size(), static_cast<size_t>(kLargeScriptBytes));
}

TEST_F(ScriptFileRulesFileTest, TextImportsTakeTheByteOrderMarkElseWindows1252) {
  // The literals are split after the marks because "c" and "a" are hex digits and would join the
  // escape before them. The UTF-16 case needs its length of 6 for its zero bytes. Without a mark,
  // the byte E9 is read as Windows-1252 and comes out as the UTF-8 pair C3 A9.
  struct TCase {
    std::string Bytes;
    std::string Text;
  } cases[] = {{"\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9"},
               {std::string("\xFF\xFE" "a\0b\0", 6), "ab"},
               {"caf\xE9", "caf\xC3\xA9"},
               {"plain", "plain"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const fs::path file = Folder / "t.xml";
    { std::ofstream(file, std::ios::binary) << c.Bytes; }
    EXPECT_EQ(ReadImportFile(file, /*AsHex=*/false, 0).Text, c.Text);
  }
}

TEST_F(ScriptFileRulesFileTest, AnUnreadableFileGivesCannotLoadFileAndTheReason) {
  // A read failure is not a refusal: Refused stays empty and the message takes the place of the
  // imported text.
  const TImportRead read = ReadImportFile(Folder / "missing.bin", /*AsHex=*/true, kHexLineWidth);
  EXPECT_FALSE(read.Refused);
  EXPECT_EQ(read.Text.rfind("Cannot load file\r\n", 0), 0u) << read.Text;
  EXPECT_NE(read.Text.find("missing.bin"), std::string::npos);
}

TEST(ScriptFileRulesRunScriptTest, TheRunScriptIsPrivateAndGoesWithItsFolder) {
  const fs::path script = MakePrivateRunScript();
  ASSERT_TRUE(fs::is_regular_file(script));
  struct stat file_info {};
  struct stat folder_info {};
  ASSERT_EQ(stat(script.c_str(), &file_info), 0);
  ASSERT_EQ(stat(script.parent_path().c_str(), &folder_info), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions alone.
  EXPECT_EQ(file_info.st_mode & 0777, 0600u);
  EXPECT_EQ(folder_info.st_mode & 0777, 0700u);
  EXPECT_EQ(script.extension(), ".sql");
  // Deleting takes the parent folder along, so the script must be the one MakePrivateRunScript
  // returned, never a file in a shared folder.
  DeletePrivateRunScript(script);
  EXPECT_FALSE(fs::exists(script));
  EXPECT_FALSE(fs::exists(script.parent_path()));
  DeletePrivateRunScript(script); // gone already: nothing happens
}

} // namespace
} // namespace orv::ui
