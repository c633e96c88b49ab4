// The result files of one table, byte for byte.

#include "datacompare/result_file.h"

#include "core/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

using test::TTempFolder;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, so
// it shows up in the callers' size checks.
std::string ReadAll(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A row of one field, which takes kFieldHeaderSize bytes plus the length of Value in the data
// file.
TLarchRow Row(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return {field};
}

// Decodes the index file that belongs to a data file. An entry's position in the result is the
// number that the links of other entries use for it.
std::vector<TIndexData> Entries(const std::filesystem::path& DataFile) {
  const std::string bytes = ReadAll(ResultIndexFileName(DataFile));
  std::vector<TIndexData> out;
  // The condition asks for a whole entry, so a cut-off one at the end is not decoded and the entry
  // count comes out short.
  for (size_t at = kIndexHeaderSize; at + kIndexEntrySize <= bytes.size(); at += kIndexEntrySize)
    out.push_back(TIndexData::Decode(bytes.data() + at));
  return out;
}

// The temporary string lives until the end of the full expression, so the pointer given to Decode
// stays valid while the header is built.
TDataMgrHeader Header(const std::filesystem::path& DataFile) {
  return TDataMgrHeader::Decode(ReadAll(ResultIndexFileName(DataFile)).data());
}

// GoogleTest makes a new fixture object for each test, so each test writes into a folder of its
// own and cannot meet the file names of another.
class ResultFileTest : public ::testing::Test {
protected:
  /// Stores rows of the outcome codes Outcomes, as the file spells them.
  std::filesystem::path Store(const std::vector<int8_t>& Outcomes, std::array<int64_t, 5> Counts) {
    TResultFileWriter writer;
    std::string error;
    // The last argument supplies the number in the file name. A constant will do, as the folder
    // starts empty and the first name is free.
    EXPECT_TRUE(writer.Create(FFolder.Path(), "dbo.T", error, [] { return 7; })) << error;
    for (int8_t code : Outcomes) {
      const auto outcome = static_cast<TRowOutcome>(code);
      // Codes 2 and 4 are the target's rows and get side 2; the identical rows and the source's
      // get side 1.
      const uint8_t side = outcome == TRowOutcome::roInTarget || outcome == TRowOutcome::roDiffTarget ? 2 : 1;
      // The value is "v" and one digit, so all rows have the same length, which the checks of
      // sizes and offsets rely on.
      EXPECT_TRUE(writer.StoreRow(outcome, side, Row("v" + std::to_string(code)), {}));
    }
    EXPECT_TRUE(writer.Finish(13, Counts));
    // The writer is destroyed on return, but a finished pair of files stays on disk for the test
    // to read.
    return writer.DataPath();
  }
  TTempFolder FFolder;
};

// A new member patches the link of the last member of its family, not of the rows between them.
// Entry 2 is therefore written into entry 0, and the identical entry 1 keeps 0.
TEST_F(ResultFileTest, LinksOfOneZeroOne) {
  const auto file = Store({1, 0, 1}, {1, 2, 0, 0, 0});
  const auto entries = Entries(file);
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ(2u, entries[0].Next_Miss) << "patched when entry 2 was stored";
  EXPECT_EQ(0u, entries[1].Next_Miss) << "LastMiss was 0 when entry 1 was written";
  // Here 0 is a real link to entry 0, yet an entry without a link holds 0 too. The header needs
  // kNoEntry for that reason: a first member at entry 0 must differ from a family with no members.
  EXPECT_EQ(0u, entries[2].Prev_Miss);
  const auto header = Header(file);
  EXPECT_EQ(0u, header.FirstDiff[0]);
  EXPECT_EQ(kNoEntry, header.FirstDiff[1]);
  EXPECT_EQ(kNoEntry, header.FirstDiff[2]);
  EXPECT_EQ(kStateHasDifferences, header.Info[0]);
  EXPECT_EQ(13, header.LoadType);
}

// Entry 0 is identical and belongs to no family, but the last member of every family counts as 0
// at the start. So the first differing row (1) and the first target-only row (3) are both patched
// into it.
TEST_F(ResultFileTest, LinksOfZeroThreeFourTwo) {
  const auto file = Store({0, 3, 4, 2}, {1, 0, 1, 1, 1});
  const auto entries = Entries(file);
  ASSERT_EQ(4u, entries.size());
  EXPECT_EQ(1u, entries[0].Next_Diff);
  EXPECT_EQ(3u, entries[0].Next_Add);
  EXPECT_EQ(2u, entries[1].Next_Diff);
  EXPECT_EQ(1u, entries[2].Prev_Diff);
  EXPECT_EQ(2, entries[2].Side);
  const auto header = Header(file);
  // The order is source only, target only, different: no row is in the source alone, entry 3 is in
  // the target alone, and the first differing row is entry 1.
  EXPECT_EQ((std::array<uint32_t, 3>{kNoEntry, 3, 1}), header.FirstDiff);
  EXPECT_EQ((std::array<int64_t, 5>{1, 0, 1, 1, 1}), header.TotalRows);
  // Rows follow each other, each entry giving its place and length.
  const std::string data = ReadAll(file);
  // A field header takes 8 bytes, so each row takes 10 and the file 40; the second row starts at
  // 10.
  EXPECT_EQ(4 * (kFieldHeaderSize + 2), data.size());
  EXPECT_EQ(static_cast<int64_t>(kFieldHeaderSize + 2), entries[1].Start);
  EXPECT_EQ(kFieldHeaderSize + 2, entries[1].RowLength());
}

TEST_F(ResultFileTest, IdenticalRowsOnlyHaveNoLinks) {
  const auto file = Store({0, 0, 0}, {3, 0, 0, 0, 0});
  for (const TIndexData& entry : Entries(file)) {
    SCOPED_TRACE(entry.ID);
    EXPECT_EQ(TRowOutcome::roIdentical, entry.Status);
    EXPECT_EQ(1, entry.Side);
    // The OR of the three links is 0 only if each of them is 0.
    EXPECT_EQ(0u, entry.Next_Diff | entry.Next_Miss | entry.Next_Add);
    EXPECT_EQ(0u, entry.Prev_Diff | entry.Prev_Miss | entry.Prev_Add);
  }
  const auto header = Header(file);
  EXPECT_EQ((std::array<uint32_t, 3>{kNoEntry, kNoEntry, kNoEntry}), header.FirstDiff);
  EXPECT_EQ(kStateCreated, header.Info[0]) << "nothing differs: the creation state stays";
}

TEST_F(ResultFileTest, NothingStoredGivesTheBareHeader) {
  TResultFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(FFolder.Path(), "T", error));
  // With no row stored, a state set before Finish must reach the file unchanged.
  writer.SetState(kStateWideTable);
  ASSERT_TRUE(writer.Finish(0, {}));
  const std::string bytes = ReadAll(ResultIndexFileName(writer.DataPath()));
  // The size is written out as a number, so a change of the header's layout fails here even if the
  // constant is changed along with it.
  ASSERT_EQ(192u, bytes.size());
  const auto header = TDataMgrHeader::Decode(bytes.data());
  EXPECT_EQ((std::array<int64_t, 5>{}), header.TotalRows);
  EXPECT_EQ((std::array<uint32_t, 3>{kNoEntry, kNoEntry, kNoEntry}), header.FirstDiff);
  EXPECT_EQ(kStateWideTable, header.Info[0]);
  EXPECT_EQ(0, bytes[189] | bytes[190] | bytes[191]);
}

TEST_F(ResultFileTest, FieldsNullsAndTheBitmap) {
  TLarchData text;
  text.ValType = 3;
  // The explicit length keeps the NUL characters, the last one included: a value is stored by
  // length, not up to a terminator.
  text.Value = std::string("a\0b\0", 4);
  text.Status = 2;
  text.NumForm = {1, -1};
  TLarchData null_field;
  null_field.ValType = 9;
  null_field.SetNull();
  const std::string bytes = EncodeRow({text, null_field});
  ASSERT_EQ(2 * kFieldHeaderSize + 4, bytes.size());
  // In order: type 3, status 2, the length 4 in four little-endian bytes, and the two NumForm
  // bytes, where -1 is stored as ff.
  EXPECT_EQ(std::string("\x03\x02\x04\x00\x00\x00\x01\xff", 8), bytes.substr(0, 8));
  // The second field starts at 12, after 8 bytes of header and 4 of value. A null has status 1 and
  // length 0, and no value bytes follow it.
  EXPECT_EQ(std::string("\x09\x01\x00\x00\x00\x00\xff\xff", 8), bytes.substr(12, 8));
  TLarchRow back;
  ASSERT_TRUE(DecodeRow(bytes, 2, back));
  EXPECT_EQ(text.Value, back[0].Value);
  EXPECT_TRUE(back[1].IsNull());
  // The last field is null and has no value, so the missing byte belongs to its header. The 10
  // bytes of the next check end inside the first field's value instead.
  EXPECT_FALSE(DecodeRow(bytes.substr(0, bytes.size() - 1), 2, back)) << "an incomplete row";
  EXPECT_FALSE(DecodeRow(bytes.substr(0, 10), 2, back));

  TDataMgrHeader header;
  // Info[0] holds the state, so the bitmap starts at Info[1]. Position 9 is bit 1 of the bitmap's
  // second byte, which makes Info[2] equal 2; position 1023 is bit 7 of Info[128]. Position 1024
  // lies past the end and must be ignored.
  header.MarkColumn(9);
  header.MarkColumn(1023);
  header.MarkColumn(1024);
  EXPECT_EQ(2, header.Info[2]);
  EXPECT_EQ(0x80, header.Info[128]);
  EXPECT_TRUE(header.ColumnDiffers(1023));
  EXPECT_FALSE(header.ColumnDiffers(1024));
  const auto encoded = header.Encode();
  EXPECT_EQ(0, encoded[189] | encoded[190] | encoded[191]);
}

TEST_F(ResultFileTest, NamesAreTakenExclusivelyAndCleaned) {
  // The colon and the slash of the table name become underscores, so the name cannot point into
  // another folder.
  EXPECT_EQ(FFolder.Path() / ("DC_Larch_Tmp42-" + std::to_string(::getpid()) + "_a_b_c.Tmp"),
            ResultDataFileName(FFolder.Path(), 42, "a:b/c"));
  // Three names taken: the table is not compared.
  for (int number : {1, 2, 3})
    std::ofstream(ResultDataFileName(FFolder.Path(), number, "T")) << "taken";
  int draw = 0;
  TResultFileWriter writer;
  std::string error;
  // The counter gives the numbers 1, 2 and 3, all taken, and also shows how often Create asked: it
  // gives up after the third.
  EXPECT_FALSE(writer.Create(FFolder.Path(), "T", error, [&] { return ++draw; }));
  EXPECT_EQ(3, draw);
  EXPECT_NE(std::string::npos, error.find("free result file name")) << error;
  EXPECT_EQ("taken", ReadAll(ResultDataFileName(FFolder.Path(), 1, "T"))) << "nothing is overwritten";
  // The fourth name is free; the files are the user's only.
  draw = 3;
  // The writer can be used again after a failed Create. The counter was set to 3, so the next
  // number is 4.
  ASSERT_TRUE(writer.Create(FFolder.Path(), "T", error, [&] { return ++draw; })) << error;
  EXPECT_EQ(ResultDataFileName(FFolder.Path(), 4, "T"), writer.DataPath());
  EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::status(writer.DataPath()).permissions());
  // Discard removes both files, while DataPath still returns the name, which the two checks need.
  writer.Discard();
  EXPECT_FALSE(std::filesystem::exists(writer.DataPath()));
  EXPECT_FALSE(std::filesystem::exists(ResultIndexFileName(writer.DataPath())));
}

// The names carry the process id, so that the files a killed run left are known as its own: the
// next run removes them, and leaves those of a run that goes on and every name not of ours.
TEST_F(ResultFileTest, TheFilesOfARunThatEndedAreRemoved) {
  // The child leaves through _exit, which runs none of the exit handlers and flushes none of the
  // buffers copied from the test. Until waitpid collects it, the ended child would still hold its
  // process id and could pass for a running one.
  const pid_t gone = ::fork();
  if (gone == 0)
    ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  // The parent of the test process stands for a run that goes on.
  const std::string live = std::to_string(::getppid());
  const struct {
    std::string Name;
    // The process id read from the name, or 0 if the name does not follow the pattern. The table
    // part may hold hyphens and digits itself, as in "_T-1_2", without being taken for the id.
    int Owner;
    bool Removed;
  } cases[] = {
      {"DC_Larch_Tmp7-" + dead + "_dbo.T.Tmp", gone, true},
      {"DC_Larch_Tmp7-" + dead + "_dbo.T.dex", gone, true},
      {"DC_Larch_Tmp12-" + dead + "_T-1_2.Tmp", gone, true},
      {"DC_Larch_Tmp7-" + live + "_dbo.T.Tmp", ::getppid(), false},
      {"DC_Larch_Tmp7_" + dead + "-x.Tmp", 0, false}, // an older version's name: no process id
      {"DC_Larch_Tmp-" + dead + "_T.Tmp", 0, false},
      {"DC_Larch_Tmp7-" + dead + "_T.txt", 0, false},
      {"Other7-" + dead + "_T.Tmp", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Owner, ResultFileOwner(c.Name));
    std::ofstream(FFolder.Path() / c.Name) << "rows";
  }
  // A data file and its index file count as two, and a data file without an index is removed as
  // well.
  EXPECT_EQ(3, RemoveStaleResultFiles(FFolder.Path()));
  for (const auto& c : cases)
    EXPECT_EQ(!c.Removed, std::filesystem::exists(FFolder.Path() / c.Name)) << c.Name;
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(ResultFileTest, LinksHoldAcrossWrittenBlocks) {
  // Far more entries than one write block holds, with members of a family far apart, so that
  // links are patched both in the block and in the file.
  TResultFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(FFolder.Path(), "big", error));
  std::vector<uint32_t> misses;
  for (uint32_t n = 0; n < 50000; ++n) {
    // The members are 5, 9978, 19951, 29924, 39897 and 49870, six in all, which leaves 49994
    // identical rows.
    const bool miss = n % 9973 == 5;
    if (miss)
      misses.push_back(n);
    const TRowOutcome outcome = miss ? TRowOutcome::roInSource : TRowOutcome::roIdentical;
    ASSERT_TRUE(writer.StoreRow(outcome, 1, Row(std::to_string(n)), {}));
  }
  ASSERT_TRUE(writer.Finish(0, {50000 - static_cast<int64_t>(misses.size()), static_cast<int64_t>(misses.size()), 0, 0, 0}));
  const auto entries = Entries(writer.DataPath());
  ASSERT_EQ(50000u, entries.size());
  // The condition adds to k instead of subtracting from the size, which is unsigned and would wrap
  // round if the list were empty.
  for (size_t k = 0; k + 1 < misses.size(); ++k) {
    EXPECT_EQ(misses[k + 1], entries[misses[k]].Next_Miss) << k;
    EXPECT_EQ(misses[k], entries[misses[k + 1]].Prev_Miss) << k;
  }
  EXPECT_EQ(misses[0], entries[0].Next_Miss) << "entry 0 is patched by the family's first member";
  EXPECT_EQ(misses[0], Header(writer.DataPath()).FirstDiff[0]);
  // Every row can be found from its entry.
  const std::string data = ReadAll(writer.DataPath());
  TLarchRow row;
  // The last row is decoded from its entry alone, so a wrong offset anywhere before it would show
  // here.
  ASSERT_TRUE(DecodeRow(std::string_view(data).substr(static_cast<size_t>(entries[49999].Start), entries[49999].RowLength()), 1, row));
  EXPECT_EQ("49999", row[0].Value);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The layouts are a file format that other readers of the files rely on: each field sits at its
// own offset, little-endian, whatever our own decoder makes of it.
TEST(ResultFileLayoutTest, HeaderAndEntryFieldsSitAtTheirOffsets) {
  // The values differ from field to field, and the wide ones from byte to byte, so a swapped field
  // or a wrong byte order cannot go unnoticed.
  TIndexData entry;
  entry.ID = 0x01020304;
  entry.Start = 0x1122334455667788;
  entry.Status = TRowOutcome::roDiffTarget;
  entry.EndOfRec = 0xA1A2A3A4;
  entry.Side = 2;
  entry.Selected = true;
  entry.Next_Diff = 11;
  entry.Next_Miss = 12;
  entry.Next_Add = 13;
  entry.Prev_Diff = 14;
  entry.Prev_Miss = 15;
  entry.Prev_Add = 16;
  entry.ManualSelect = 2;
  const auto bytes = entry.Encode();
  // Reads from the highest byte down, which fits little-endian storage. The cast to unsigned char
  // stops bytes such as 0xA4 from being extended with their sign.
  auto u32 = [&](size_t At) {
    uint32_t value = 0;
    for (size_t k = 4; k-- > 0;)
      value = (value << 8) | static_cast<unsigned char>(bytes[At + k]);
    return value;
  };
  EXPECT_EQ(0x01020304u, u32(0));
  // Start is eight bytes wide with its low half first, so 0x55667788 sits at 8 and 0x11223344 at
  // 12.
  EXPECT_EQ(0x55667788u, u32(8));
  EXPECT_EQ(0x11223344u, u32(12));
  EXPECT_EQ(4, bytes[16]);
  EXPECT_EQ(0xA1A2A3A4u, u32(20));
  EXPECT_EQ(2, bytes[24]);
  EXPECT_EQ(1, bytes[25]);
  const uint32_t links[] = {11, 12, 13, 14, 15, 16};
  for (size_t k = 0; k < 6; ++k)
    EXPECT_EQ(links[k], u32(28 + 4 * k)) << "link " << k;
  EXPECT_EQ(2, bytes[52]);

  TDataMgrHeader header;
  header.LoadType = 31;
  header.TotalRows = {1, 2, 3, 4, 4};
  header.FirstDiff = {5, kNoEntry, 7};
  header.Info[0] = kStateHasDifferences;
  header.MarkColumn(0);
  header.MarkColumn(1023);
  // The load type takes bytes 0 to 7, five counts of eight bytes reach to 47, three first entries
  // to 59, the state is byte 60 and the bitmap 61 to 188. Three zero bytes fill the header up to
  // 192.
  const auto head = header.Encode();
  EXPECT_EQ(31, head[0]);
  EXPECT_EQ(0, head[1] | head[2] | head[3] | head[4] | head[5] | head[6] | head[7]);
  // Only the lowest byte of each count is compared, which is enough because the counts are below
  // 256.
  for (size_t k = 0; k < 5; ++k)
    EXPECT_EQ(header.TotalRows[k], static_cast<int64_t>(static_cast<unsigned char>(head[8 + 8 * k])))
        << "count " << k;
  EXPECT_EQ(5, head[48]);
  // The AND of four signed bytes is -1 only if each is 0xFF, the stored form of kNoEntry.
  EXPECT_EQ(-1, head[52] & head[53] & head[54] & head[55]);
  EXPECT_EQ(7, head[56]);
  EXPECT_EQ(1, head[60]);
  EXPECT_EQ(1, head[61]) << "position 0: bit 0 of the bitmap's first byte";
  EXPECT_EQ(static_cast<char>(0x80), head[188]) << "position 1023: bit 7 of its last byte";
}

// The four switches of the engine decide which stored rows start selected for the script.
TEST_F(ResultFileTest, TheInitialSelectionFollowsTheFourSwitches) {
  using enum TRowOutcome;
  // The order matters: the position of an outcome here is its column in Selected and the number of
  // its entry in the file.
  const TRowOutcome outcomes[] = {roIdentical, roInSource, roInTarget, roDiffSource, roDiffTarget};
  const struct {
    const char* Name;
    // The switches are, in order, all rows, source only, target only and different. The first
    // alone selects every row, the identical ones too, while the last covers both rows of a
    // differing pair.
    TResultFileWriter::TSelection Selection;
    bool Selected[5];
  } cases[] = {
      {"none", {}, {false, false, false, false, false}},
      {"all", {true, false, false, false}, {true, true, true, true, true}},
      {"source only", {false, true, false, false}, {false, true, false, false, false}},
      {"target only", {false, false, true, false}, {false, false, true, false, false}},
      {"different", {false, false, false, true}, {false, false, false, true, true}},
      {"all but identical", {false, true, true, true}, {false, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TResultFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(FFolder.Path(), c.Name, error)) << error;
    for (TRowOutcome outcome : outcomes)
      ASSERT_TRUE(writer.StoreRow(outcome, outcome == roInTarget || outcome == roDiffTarget ? 2 : 1, Row("v"),
                                  c.Selection));
    ASSERT_TRUE(writer.Finish(0, {1, 1, 1, 1, 1}));
    const auto entries = Entries(writer.DataPath());
    ASSERT_EQ(5u, entries.size());
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(c.Selected[k], entries[k].Selected) << "outcome " << k;
      // A selection made by the switches must not be marked as one made by hand.
      EXPECT_EQ(0, entries[k].ManualSelect);
    }
  }
}

// A stale index file under a free row data file's name belongs to no table: it is replaced, and
// the new table's header is all that the file holds.
TEST_F(ResultFileTest, AnIndexFileLeftUnderAFreeNameIsReplaced) {
  // Only the index file exists, so the data file's name with number 5 is free and Create takes it
  // at the first draw.
  const auto stale = ResultIndexFileName(ResultDataFileName(FFolder.Path(), 5, "T"));
  // The 600 bytes are more than a header takes, so if the old file were written over without being
  // emptied, its tail would remain and the size check would fail.
  std::ofstream(stale) << std::string(600, 'x');
  TResultFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(FFolder.Path(), "T", error, [] { return 5; })) << error;
  ASSERT_TRUE(writer.Finish(0, {}));
  const std::string bytes = ReadAll(stale);
  ASSERT_EQ(kIndexHeaderSize, bytes.size());
  EXPECT_EQ(kStateCreated, TDataMgrHeader::Decode(bytes.data()).Info[0]);
}

} // namespace
} // namespace orv
