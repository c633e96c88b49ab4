// The row readers keep a text as the UTF-8 it came as and the result files widen it as a row is
// stored: the stored bytes must be those the readers once stored at once, whatever the text
// (ill-formed ones stay as they were stored before), and a merge of UTF-8 texts beside stored
// ones must order and pair them as it did when both were stored alike.

#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/reader_values.h"
#include "datacompare/result_file.h"
#include "datacompare/result_reader.h"
#include "datacompare/stored_text.h"
#include "datacompare/value_text.h"

#include "core/base_list.h"
#include "core/text_encoding.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include "../core/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

const std::string kBlock(16, 'a');

/// Texts around the widening's blocks, of every UTF-8 length, and ill-formed ones.
const std::vector<std::pair<std::string, bool>> kTexts = {
    // {text, well-formed}
    {"", true},
    {"short", true},
    {kBlock + "b", true},
    {"\xc3\xa9" + kBlock, true},
    {kBlock + kBlock + "\xe2\x82\xac", true},
    {"customer 1234 \xf0\x9f\x98\x80 and more text after it", true},
    {"\xef\xbf\xbd", true},
    {"\xc3", false},                 // a lead byte alone
    {"ab\xed\xa0\x80" "cd", false},   // a surrogate
    {"\xc0\xaf", false},             // an overlong form
    {"\xf4\x90\x80\x80", false},     // above U+10FFFF
    {kBlock + "\xff" + kBlock, false},
};

TEST(StoredTextTest, ReadTextsAreStoredAsTheReadersOnceStoredThem) {
  for (const TFieldPlan& plan : {WideTextPlan(), WideTextPlan(/*Large=*/true), NumberTextPlan(), TemporalTextPlan()})
    for (const auto& [text, well_formed] : kTexts) {
      SCOPED_TRACE(text);
      TLarchData stored, read;
      StoreFieldValue(plan, text, stored);
      read.Value = std::string(200, 'x'); // a reused field keeps nothing of its last value
      StoreReadValue(plan, text, read);
      EXPECT_EQ(well_formed, read.Utf8Text());
      EXPECT_EQ(stored.Value, StoredValueBytes(read));
      EXPECT_EQ(stored.Value.size(), StoredValueSize(read));
      EXPECT_EQ(EncodeRow({stored}), EncodeRow({read}));
      EXPECT_EQ(EncodedRowSize({stored}), EncodedRowSize({read}));
      EXPECT_TRUE(SameStoredBytes(stored, read));
    }
}

TEST(StoredTextTest, TemporalTextsKeepTheirCanonicalForm) {
  const char* const kTemporal[] = {"2024-01-01T10:00:00.000000+02", "10:00:00.120+0530", "2024-01-01 10:00:00 +0100",
                                   "2024-01-01", "10:00:00.5 Europe/Z\xc3\xbcrich", "2024-01-01 \xc3\xa9 10:00:00.500+02"};
  for (const char* text : kTemporal) {
    SCOPED_TRACE(text);
    TLarchData read;
    StoreReadValue(TemporalTextPlan(), text, read);
    EXPECT_TRUE(read.Utf8Text());
    EXPECT_EQ(CanonicalTemporalText(text), read.Value);
  }
}

std::string FileBytes(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(StoredTextTest, ALongTextIsWidenedInSlicesAcrossTheBuffersEdges) {
  // Three MiB and more, with two-, three- and four-byte characters on and around the slices'
  // edges (every MiB), then a second row after it.
  std::string text;
  while (text.size() < 3 * 1048576 + 100) {
    text += std::string(1048576 - 3 - (text.size() % 1048576), 'x');
    text += "\xf0\x9f\x98\x80\xc3\xa9\xe2\x82\xac";
  }
  TLarchData field;
  StoreReadValue(WideTextPlan(/*Large=*/true), text, field);
  ASSERT_TRUE(field.Utf8Text());
  TLarchData after;
  StoreReadValue(WideTextPlan(), "next", after);
  test::TTempFolder folder;
  TResultFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(folder.Path(), "T", error, [] { return 3; })) << error;
  ASSERT_TRUE(writer.StoreRow(TRowOutcome::roInSource, 1, {field}, {}));
  ASSERT_TRUE(writer.StoreRow(TRowOutcome::roInSource, 1, {after}, {}));
  ASSERT_TRUE(writer.Finish(3, {0, 2, 0, 0, 0}));
  const std::string wide = Utf8ToUtf16Bytes(text);
  const std::string bytes = FileBytes(writer.DataPath());
  TLarchRow rows;
  ASSERT_TRUE(DecodeAllFields(bytes, rows));
  ASSERT_EQ(2u, rows.size());
  EXPECT_TRUE(rows[0].Value == wide) << "the long text as its UTF-16LE";
  EXPECT_EQ(Utf8ToUtf16Bytes("next"), rows[1].Value);
  const std::string index = FileBytes(ResultIndexFileName(writer.DataPath()));
  const TIndexData first = TIndexData::Decode(index.data() + kIndexHeaderSize);
  const TIndexData second = TIndexData::Decode(index.data() + kIndexHeaderSize + kIndexEntrySize);
  EXPECT_EQ(kFieldHeaderSize + wide.size(), first.RowLength());
  EXPECT_EQ(static_cast<int64_t>(kFieldHeaderSize + wide.size()), second.Start);
}

TEST(StoredTextTest, ALongRowIsReadBackFieldByFieldAsAShortOneIs) {
  // A stored text of three MiB of units with a pair of surrogates across each MiB of the file's
  // slices, an unpaired one and an odd last byte; a number and a NULL after it. Its cells hold
  // what a row read whole shows.
  std::string units;
  while (units.size() < 3 * 1048576) {
    units += std::string(1048576 - 2 - units.size() % 1048576, 'x');
    units += Utf8ToUtf16Bytes("\xf0\x9f\x98\x80"); // a pair across the slice's edge
  }
  units += Utf8ToUtf16Bytes("\xc3\xa9");
  units += std::string("\x3d\xd8", 2); // an unpaired high surrogate
  units += 'z';                          // an odd last byte
  TLarchData text;
  text.ValType = 3;
  text.NumForm = {0, -1};
  text.Value = units;
  TLarchData number;
  number.ValType = 9;
  number.Value = std::string("\x07\0\0\0", 4);
  TLarchData null_text = text;
  null_text.SetNull();
  // Slices of ASCII alone, then one with an accent, then ASCII again.
  TLarchData mostly_ascii = text;
  mostly_ascii.Value = Utf8ToUtf16Bytes(std::string(1500000, 'a') + "\xc3\xa9" + std::string(1500000, 'b'));
  const TLarchRow row{text, number, null_text, mostly_ascii};
  test::TTempFolder folder;
  TResultFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(folder.Path(), "T", error, [] { return 5; })) << error;
  ASSERT_TRUE(writer.StoreRow(TRowOutcome::roInSource, 1, row, {true, true, true, true}));
  ASSERT_TRUE(writer.Finish(3, {0, 1, 0, 0, 0}));
  TDC_Data data;
  ASSERT_TRUE(data.Open(writer.DataPath(), true));
  TIndexData entry;
  ASSERT_TRUE(data.ReadEntryAt(0, entry));
  ASSERT_TRUE(data.GetRow(entry.Start, entry.RowLength()));
  const TDCCellList& cells = data.DRecord();
  ASSERT_EQ(4u, cells.size());
  EXPECT_TRUE(cells[0].Text == DCValue::ValueToText(text, true, true, data.ServerMode)) << "the long text";
  EXPECT_EQ("7", cells[1].Text);
  EXPECT_EQ(3, cells[2].Tag) << "NULL";
  EXPECT_TRUE(cells[3].Text == DCValue::ValueToText(mostly_ascii, true, true, data.ServerMode)) << "ASCII slices";
  data.Close();
}

TEST(StoredTextTest, UnitsNarrowOnlyWhenEveryOneIsAscii) {
  const std::string block = Utf8ToUtf16Bytes(std::string(20, 'a'));
  const struct {
    std::string Units;
    bool Ascii;
  } kCases[] = {
      {"", true},
      {block, true},
      {block + Utf8ToUtf16Bytes("\x7f"), true},
      {block + Utf8ToUtf16Bytes("\xc2\x80"), false},                  // U+0080
      {Utf8ToUtf16Bytes("\xc4\x80") + block, false},                  // U+0100, in the first eight
      {block.substr(0, 16) + std::string("\x3d\xd8", 2) + block, false}, // a surrogate, high byte only
      {block + Utf8ToUtf16Bytes("\xf0\x9f\x98\x80"), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Units.size());
    std::string out = "x";
    EXPECT_EQ(c.Ascii, AppendAsciiUnits(c.Units, out));
    EXPECT_EQ(c.Ascii ? "x" + Utf16BytesToUtf8(c.Units) : std::string("x"), out);
  }
}

TLarchData ReadText(const std::string& Text) {
  TLarchData field;
  StoreReadValue(WideTextPlan(), Text, field);
  return field;
}

TLarchData StoredText(const std::string& Text) {
  TLarchData field;
  StoreFieldValue(WideTextPlan(), Text, field);
  return field;
}

TEST(StoredTextTest, ReadTextsPairWithStoredOnesAsStoredOnesDid) {
  // Keys in code-point order (U+FFFD before U+1F600, though its UTF-16 unit is above the
  // surrogate that starts U+1F600) on both sides; the source holds them as read, the target as
  // stored; the values agree but in the last two rows.
  const std::vector<std::string> keys{"", "A", "a", "\xC3\xA9", "\xE2\x98\x83", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80"};
  std::vector<TLarchRow> source_rows, target_rows;
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string value = "v\xc3\xa9" + std::to_string(k);
    source_rows.push_back({ReadText(keys[k]), ReadText(value)});
    target_rows.push_back({StoredText(keys[k]), StoredText(k + 2 < keys.size() ? value : value + "!")});
  }
  TDC_Tables tables;
  TDCTable& table = *tables.Add();
  table.SrcTable = table.TgtTable = "T";
  table.SetSelected(true);
  for (const char* name : {"k", "v"}) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = name;
    column.SrcBaseType = column.TgtBaseType = "text";
    column.Selected = true;
    column.IndexPos = std::string(name) == "k" ? 0 : -1;
  }
  table.CalcIndexCols();
  auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  source->SetRows("T", source_rows);
  target->SetRows("T", target_rows);
  test::TTempFolder folder;
  TBaseDCEngine engine;
  target->IsTgt = true;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.MappedTables = &tables;
  engine.TempFolder = folder.Path();
  ASSERT_TRUE(engine.Compare());
  const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
  EXPECT_EQ(static_cast<int64_t>(keys.size()) - 2, result.Identical);
  EXPECT_EQ(2, result.Different);
  EXPECT_EQ(0, result.InSource + result.InTarget);
  EXPECT_EQ(0, engine.DataAlerts().Count());
}

} // namespace
} // namespace orv
