#include "core/larch_stream.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::ReadBytes;
using orv::test::TTempFolder;
using orv::test::WriteBytes;

struct TBomCase {
  const char* name;
  std::string bytes;
  TTextEncoding encoding;
  std::uint32_t enc_start;
  bool has_bom;
  std::string text;
};

TEST(LarchStreamTest, FileEncodingFromByteOrderMark) {
  TTempFolder dir;
  const TBomCase cases[] = {
      {"utf8", "\xEF\xBB\xBF" "A", TTextEncoding::teUTF8, 3, true, "A"},
      {"utf16le", std::string("\xFF\xFE" "A\0", 4), TTextEncoding::teUTF16LE, 2, true, "A"},
      {"utf16be", std::string("\xFE\xFF\0A", 4), TTextEncoding::teUTF16BE, 2, true, "A"},
      // Only a whole mark counts: these bytes are text.
      {"FF then A", "\xFF" "A", TTextEncoding::teASCII, 0, false, "\xC3\xBF" "A"},
      {"EF then AB", "\xEF" "AB", TTextEncoding::teASCII, 0, false, "\xC3\xAF" "AB"},
      {"empty", "", TTextEncoding::teASCII, 0, false, ""},
      {"one byte", "x", TTextEncoding::teASCII, 0, false, "x"},
      {"no mark, utf8", "caf\xC3\xA9", TTextEncoding::teASCII, 0, false, "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "f.txt", c.bytes);
    TLarchStream stream(dir / "f.txt", TFileMode::fmOpenRead);
    EXPECT_FALSE(stream.IsMemActive());
    EXPECT_FALSE(stream.CurrentEncoding().has_value());
    EXPECT_EQ(stream.GetIsUnicode(), c.encoding != TTextEncoding::teASCII);
    EXPECT_EQ(stream.CurrentEncoding(), c.encoding);
    EXPECT_EQ(stream.EncStart(), c.enc_start);
    EXPECT_EQ(stream.EncSize(), EncodingUnitSize(c.encoding));
    EXPECT_EQ(stream.HasBOM(), c.has_bom);
    EXPECT_EQ(stream.Position(), c.enc_start);
    EXPECT_EQ(stream.ToString(), c.text);
  }
}

TEST(LarchStreamTest, MemoryStreams) {
  TLarchStream text = TLarchStream::FromText("h\xC3\xA9");
  EXPECT_TRUE(text.IsMemActive());
  EXPECT_TRUE(text.HasBOM());
  EXPECT_EQ(text.EncStart(), 0u);
  EXPECT_TRUE(text.GetIsUnicode());
  EXPECT_EQ(text.Append("llo"), 3u);
  EXPECT_EQ(text.Append(""), 0u);
  EXPECT_EQ(text.ToString(), "h\xC3\xA9llo");
  text.Clear();
  EXPECT_EQ(text.Size(), 0);
  EXPECT_EQ(text.ToString(), "");

  TLarchStream ansi = TLarchStream::FromAnsi("caf\xE9");
  EXPECT_FALSE(ansi.HasBOM());
  EXPECT_FALSE(ansi.GetIsUnicode());
  EXPECT_EQ(ansi.CurrentEncoding(), TTextEncoding::teASCII);
  EXPECT_EQ(ansi.ToString(), "caf\xC3\xA9");
}

TEST(LarchStreamTest, ReadSeekAndMoveToStart) {
  TTempFolder dir;
  WriteBytes(dir / "f.txt", "\xEF\xBB\xBF" "abcdef");
  TLarchStream stream(dir / "f.txt", TFileMode::fmOpenRead, 4);
  stream.GetIsUnicode();
  stream.Seek(0, TSeekOrigin::soEnd);
  char buf[8] = {};
  EXPECT_EQ(stream.Read(buf, 8), 0u); // past the end is no error
  stream.MoveToStart();
  EXPECT_EQ(stream.Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_EQ(stream.Seek(-2, TSeekOrigin::soCurrent), 4);
  EXPECT_EQ(stream.Read(buf, 8), 5u);
  EXPECT_EQ(std::string(buf, 5), "bcdef");
  stream.Clear(); // a file stream is left alone
  EXPECT_EQ(ReadBytes(dir / "f.txt"), "\xEF\xBB\xBF" "abcdef");
  EXPECT_THROW(stream.Append("x"), std::logic_error);
}

TEST(LarchStreamTest, CreatedFileReplacesTargetOnlyOnCommit) {
  TTempFolder dir;
  const auto target = dir / "out.xml";
  WriteBytes(target, "old");
  {
    TLarchStream stream(target, TFileMode::fmCreate, 8);
    stream.Write("new content, longer than the buffer", 35);
    stream.FlushBuffer();
    EXPECT_EQ(ReadBytes(target), "old");
  } // dropped without Commit: a failed save keeps the old file
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  {
    TLarchStream stream(target, TFileMode::fmCreate, 8);
    for (char c : std::string("0123456789abcdefghij"))
      stream.Write(&c, 1);
    EXPECT_EQ(stream.Size(), 20);
    stream.Commit();
  }
  EXPECT_EQ(ReadBytes(target), "0123456789abcdefghij");
}

TEST(LarchStreamTest, ReadWriteFileMixesReadsAndWrites) {
  TTempFolder dir;
  const auto file = dir / "rw.bin";
  WriteBytes(file, "0123456789");
  {
    TLarchStream stream(file, TFileMode::fmOpenReadWrite, 4);
    char buf[4] = {};
    stream.Read(buf, 2);
    stream.Write("AB", 2);
    stream.Read(buf, 2);
    EXPECT_EQ(std::string(buf, 2), "45");
    stream.Seek(0, TSeekOrigin::soEnd);
    stream.Write("XYZ", 3);
    EXPECT_EQ(stream.Size(), 13);
  }
  EXPECT_EQ(ReadBytes(file), "01AB456789XYZ");
}

TEST(LarchStreamTest, OpenFailuresThrow) {
  TTempFolder dir;
  EXPECT_THROW(TLarchStream(dir / "missing.txt", TFileMode::fmOpenRead), EFOpenError);
  EXPECT_THROW(TLarchStream(dir / "no" / "such" / "x.txt", TFileMode::fmCreate), EFCreateError);
  TLarchStream mem = TLarchStream::FromText("x");
  EXPECT_THROW(mem.LoadFromFile(dir / "missing.txt", TFileMode::fmOpenRead), EFOpenError);
  EXPECT_TRUE(mem.IsMemActive()); // a failed switch keeps the stream as it was
}

TEST(LarchStreamTest, LoadFromFileBecomesFileBased) {
  TTempFolder dir;
  WriteBytes(dir / "f.txt", std::string("\xFF\xFE" "A\0", 4));
  TLarchStream stream = TLarchStream::FromAnsi("zz");
  stream.LoadFromFile(dir / "f.txt", TFileMode::fmOpenRead);
  EXPECT_FALSE(stream.IsMemActive());
  EXPECT_EQ(stream.CurrentEncoding(), TTextEncoding::teASCII); // until detection runs
  EXPECT_TRUE(stream.GetIsUnicode());
  EXPECT_EQ(stream.ToString(), "A");
}
