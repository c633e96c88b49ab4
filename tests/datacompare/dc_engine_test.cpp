// The data compare engine on memory readers: outcomes, stored rows, failures and stops.

#include "datacompare/dc_engine.h"
#include "datacompare/data_reader_registry.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/value_text.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/temp_folder.h"
#include "platform/safe_file.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/options.h"
#include "project/option_classes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

using test::TTempFolder;

// The four bytes are copied in the host's own order under code 9, which the engine takes as a
// 32-bit integer. The value must be an int32_t: the byte count is written out and not taken from
// the type.
TLarchData Int(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}
// The bytes go in as they are under code 1, and NumForm keeps its default. A test that wants the
// same field taken as a number carried as text sets NumForm[0] to 1 afterwards.
TLarchData Text(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}
TLarchData Double(double Value) {
  TLarchData field;
  field.ValType = 16;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 8);
  return field;
}
// The type code is set as well as the null mark, so a test can put a NULL of one type beside a
// real value of that type, as Null(9) beside Int(0).
TLarchData Null(uint8_t Code) {
  TLarchData field;
  field.ValType = Code;
  field.SetNull();
  return field;
}

// Rows come out in the order given, without sorting. The engine merges both sides by key, so
// callers list ids in ascending order unless a row out of order is what they test.
std::vector<TLarchRow> IdName(const std::vector<std::pair<int, std::string>>& Rows) {
  std::vector<TLarchRow> out;
  for (const auto& [id, name] : Rows)
    out.push_back({Int(id), Text(name)});
  return out;
}

/// A table T(id int key, name varchar) mapped onto itself.
void AddTable(TDC_Tables& Tables, const std::string& Name, const std::vector<std::string>& Columns = {"id", "name"}) {
  // The returned pointer is only used to fill the entry, which stays in Tables. Tests reach the
  // entry later through Items, by the order in which they added the tables.
  TDCTable* table = Tables.Add();
  table->SrcTable = table->TgtTable = Name;
  table->SrcOwner = table->TgtOwner = "dbo";
  // A table that is not selected is passed over by the run, so every table made here starts
  // selected and a test switches it off when it needs that.
  table->SetSelected(true);
  for (size_t k = 0; k < Columns.size(); ++k) {
    TDCColumn* column = table->MappedCols().Add();
    column->SrcCol = column->TgtCol = Columns[k];
    column->SetSrcType(k == 0 ? "int" : "varchar(20)");
    column->SetTgtType(column->SrcType());
    column->Selected = true;
    // IndexPos is the column's place in the key, counted from 1, and -1 means no part of it. The
    // first column alone is the key here; a test makes a two-column key by setting the second
    // column's IndexPos to 2.
    column->IndexPos = k == 0 ? 1 : -1;
  }
}

// Reads the index file that belongs to a data file and decodes its fixed-size entries, in file
// order, from just behind the header. The loop needs a whole entry to be left, so a cut tail is
// not decoded, and a file that cannot be opened gives an empty list. Callers therefore assert the
// size before they index into it.
std::vector<TIndexData> Entries(const std::string& DataFile) {
  std::ifstream in(ResultIndexFileName(DataFile), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::vector<TIndexData> out;
  for (size_t at = kIndexHeaderSize; at + kIndexEntrySize <= text.size(); at += kIndexEntrySize)
    out.push_back(TIndexData::Decode(text.data() + at));
  return out;
}

// Decodes the header at the start of the index file. The buffer is zeroed first, so a missing or
// short file is decoded from zeros and not from whatever was in memory.
TDataMgrHeader Header(const std::string& DataFile) {
  std::ifstream in(ResultIndexFileName(DataFile), std::ios::binary);
  char bytes[kIndexHeaderSize] = {};
  in.read(bytes, sizeof bytes);
  return TDataMgrHeader::Decode(bytes);
}

// Gives each test an engine with a memory reader on both sides, an empty table map and a temp
// folder of its own. A test adds tables to the map, hands rows to the readers under the table
// names, calls Compare and then looks at the results, the alerts and the files written.
class DCEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOptionClasses();
    FEngine.TempFolder = FFolder.Path();
    FEngine.MappedTables = &FTables;
    auto source = std::make_unique<TMemoryDataReader>();
    auto target = std::make_unique<TMemoryDataReader>();
    // The flag tells the reader which side it is. The source or target wording of its messages and
    // the table name it looks up both depend on it, so a target reader without it would act as a
    // source.
    target->IsTgt = true;
    // The plain pointers are taken before the readers are moved into the engine, because the
    // unique_ptrs are empty afterwards. The engine owns the readers; a test that gives the engine
    // a new reader must not use the old pointer again.
    FSource = source.get();
    FTarget = target.get();
    FEngine.SetSrcReader(std::move(source));
    FEngine.SetTgtReader(std::move(target));
  }

  // The index counts results, not entries of the map: a table that is not selected or is abandoned
  // has no result, so the two can drift apart. The cast is unchecked, so a test that is unsure of
  // the number of results asserts it first.
  TDC_Result& Result(int Index = 0) { return *static_cast<TDC_Result*>(FEngine.DataResults().Get(Index)); }
  // Joins the messages in the order they were raised, with a line feed after each. Most tests
  // search the text for a part, while a test that compares the whole string also proves that no
  // other alert was raised.
  std::string Alerts() const {
    std::string out;
    for (int k = 0; k < FEngine.DataAlerts().Count(); ++k)
      out += FEngine.DataAlerts().Items(k)->Msg + "\n";
    return out;
  }

  // Members are destroyed in reverse order, so the engine goes first, while the table map it
  // points to and the folder that holds its files still exist. Keep the folder and the map
  // declared before the engine.
  TTempFolder FFolder;
  TDC_Tables FTables;
  TBaseDCEngine FEngine;
  TMemoryDataReader* FSource = nullptr;
  TMemoryDataReader* FTarget = nullptr;
};

// Walks the merge through each outcome once. Id 1 is only in the source, 2 is alike, 3 is only in
// the target and 4 has "d" against "x". A differing pair stores both of its rows, so four outcomes
// make five index entries.
TEST_F(DCEngineTest, EveryOutcomeIsCountedStoredAndLinked) {
  AddTable(FTables, "T");
  FSource->SetRows("T", IdName({{1, "a"}, {2, "b"}, {4, "d"}}));
  FTarget->SetRows("T", IdName({{2, "b"}, {3, "c"}, {4, "x"}}));
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  TDC_Result& result = Result();
  EXPECT_EQ(1, result.Identical);
  EXPECT_EQ(1, result.InSource);
  EXPECT_EQ(1, result.InTarget);
  EXPECT_EQ(1, result.Different);
  EXPECT_TRUE(result.Completed);
  EXPECT_EQ(TCompareState::csDone, FTables.Items(0)->CompareState);
  EXPECT_EQ(1, result.DiffSelTotal);
  EXPECT_EQ(1, result.DiffSelState);
  const auto entries = Entries(result.Filename);
  ASSERT_EQ(5u, entries.size());
  using enum TRowOutcome;
  const TRowOutcome expected[] = {roInSource, roIdentical, roInTarget, roDiffSource, roDiffTarget};
  for (size_t k = 0; k < 5; ++k)
    EXPECT_EQ(expected[k], entries[k].Status) << k;
  const auto header = Header(result.Filename);
  // The totals stand in the order identical, source only, target only, and the two sides of a
  // differing pair.
  EXPECT_EQ((std::array<int64_t, 5>{1, 1, 1, 1, 1}), header.TotalRows);
  // FirstDiff holds positions in the index, not row numbers: the first source-only entry is 0, the
  // first target-only entry is 2, and the first differing pair starts at 3, behind the identical
  // row at 1.
  EXPECT_EQ((std::array<uint32_t, 3>{0, 2, 3}), header.FirstDiff);
  EXPECT_TRUE(header.ColumnDiffers(1)) << "name differs for id 4";
  EXPECT_FALSE(header.ColumnDiffers(0));
}

TEST_F(DCEngineTest, AnEmptySourceAgainstFiveTargetRows) {
  AddTable(FTables, "T");
  FSource->SetRows("T", {});
  FTarget->SetRows("T", IdName({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}}));
  ASSERT_TRUE(FEngine.Compare());
  EXPECT_EQ(5, Result().InTarget);
  const auto header = Header(Result().Filename);
  // With nothing in the source, the very first entry is already a target-only row, so its first
  // position is 0. That 0 is a real position, since an outcome without entries holds kNoEntry.
  EXPECT_EQ(0u, header.FirstDiff[1]);
  EXPECT_EQ(5, header.TotalRows[2]);
  for (const auto& entry : Entries(Result().Filename))
    EXPECT_EQ(2, entry.Side);
}

TEST_F(DCEngineTest, DecheckedOutcomesStartUnselected) {
  AddTable(FTables, "T");
  FSource->SetRows("T", IdName({{1, "a"}, {2, "b"}}));
  FTarget->SetRows("T", IdName({{2, "x"}, {3, "c"}}));
  // Both switches are off, so rows found only in the source start unselected while the other
  // outcomes stay selected. Id 1 is source only, id 2 differs and id 3 is target only, which gives
  // entries 0, then 1 and 2 for the pair, then 3.
  FEngine.SelectAll = false;
  FEngine.SelectSource = false;
  ASSERT_TRUE(FEngine.Compare());
  // The InSrcTotal figure follows the selection: it is 0 although one source-only row was found
  // and stored, as entry 0 shows.
  EXPECT_EQ(0, Result().InSrcTotal);
  EXPECT_EQ(0, Result().InSrcSelState);
  EXPECT_EQ(1, Result().InTgtTotal);
  const auto entries = Entries(Result().Filename);
  ASSERT_EQ(4u, entries.size());
  EXPECT_FALSE(entries[0].Selected) << "in source only, de-checked";
  EXPECT_TRUE(entries[1].Selected);
  EXPECT_TRUE(entries[3].Selected);
}

TEST_F(DCEngineTest, ACancelMidTableLeavesAConsistentIncompleteResult) {
  AddTable(FTables, "T");
  std::vector<std::pair<int, std::string>> rows;
  for (int id = 1; id <= 40; ++id)
    rows.push_back({id, "n"});
  FSource->SetRows("T", IdName(rows));
  // The source already has its rows, so this changes the target alone. Index 10 is id 11, the one
  // row of the forty that can count as different if the run gets that far.
  rows[10].second = "changed";
  FTarget->SetRows("T", IdName(rows));
  int calls = 0;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    // Only texts that begin with "Comparing" are counted, because the && stops before the
    // increment for others such as "Opening". The third one answers true, which asks the engine to
    // stop, and the rest answer false.
    return Text.rfind("Comparing", 0) == 0 && ++calls == 3;
  };
  int64_t tick = 0;
  // Each look at the clock moves it on by 500 ms, more than the 400 ms the engine keeps between
  // messages. No message is held back, so the third one comes early in the forty rows whatever the
  // speed of the machine.
  FEngine.Ticks = [&] { return tick += 500; };
  // A stop asked for by the caller is not a failure, so Compare still returns true. Only Completed
  // on the result tells that the table was cut short.
  EXPECT_TRUE(FEngine.Compare());
  const TDC_Result& result = Result();
  EXPECT_FALSE(result.Completed);
  EXPECT_LT(result.Identical + result.Different, 40);
  const auto header = Header(result.Filename);
  EXPECT_EQ(result.Identical, header.TotalRows[0]) << "the header agrees with the result";
  EXPECT_EQ(result.Different, header.TotalRows[3]);
}

// Four tables in one run, each ending in its own way: a read failure, rows out of order, no key,
// and a plain success. The last one must still be compared, which shows that the trouble of one
// table stays with it.
TEST_F(DCEngineTest, FailuresEndTheTableNotTheRun) {
  AddTable(FTables, "Broken");
  AddTable(FTables, "Backwards");
  AddTable(FTables, "NoKey", {"notes"});
  FTables.Items(2)->MappedCols().Items(0)->SetSrcType("text");
  // AddTable makes the first column the key, so the mark has to be taken off again to leave a
  // table without one.
  FTables.Items(2)->MappedCols().Items(0)->IndexPos = -1;
  AddTable(FTables, "Good");
  FSource->SetRows("Broken", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
  FTarget->SetRows("Broken", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
  // The count is the number of moves that succeed. With 1, the first row is read and the move to
  // the second fails, hence "at record 1" in the alert.
  FSource->FailMoveAfter("Broken", 1);
  FSource->SetRows("Backwards", IdName({{1, "a"}, {3, "b"}, {2, "c"}}));
  FTarget->SetRows("Backwards", IdName({{1, "a"}}));
  FSource->SetRows("NoKey", {{Text("x")}});
  FTarget->SetRows("NoKey", {{Text("x")}});
  FSource->SetRows("Good", IdName({{1, "a"}}));
  FTarget->SetRows("Good", IdName({{1, "a"}}));
  EXPECT_FALSE(FEngine.Compare()) << "failed and refused tables fail the run";
  const std::string alerts = Alerts();
  EXPECT_NE(std::string::npos, alerts.find("Read failure at record 1 for Source Broken")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("do not come in key order")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("NoKey was not compared: it has no key")) << alerts;
  EXPECT_EQ(TCompareState::csError, FTables.Items(0)->CompareState);
  EXPECT_EQ(TCompareState::csError, FTables.Items(1)->CompareState);
  // A table without a key is refused before it is opened, so its state stays at not started. The
  // two tables above it failed while their rows were being read and are marked as errors.
  EXPECT_EQ(TCompareState::csNotStarted, FTables.Items(2)->CompareState);
  EXPECT_EQ(TCompareState::csDone, FTables.Items(3)->CompareState);
}

// Rows the comparer cannot follow in key order leave their table out, named with the reason in
// its result, and the run goes on: it has not failed, and the table never reads as the same.
TEST_F(DCEngineTest, ATableOutOfKeyOrderIsLeftOutAndTheRunGoesOn) {
  AddTable(FTables, "Backwards");
  AddTable(FTables, "Good");
  FSource->SetRows("Backwards", IdName({{1, "a"}, {3, "b"}, {2, "c"}}));
  FTarget->SetRows("Backwards", IdName({{1, "a"}}));
  FSource->SetRows("Good", IdName({{1, "a"}}));
  FTarget->SetRows("Good", IdName({{1, "b"}}));
  EXPECT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_EQ(2, FEngine.DataResults().Count());
  EXPECT_FALSE(Result(0).Completed);
  // The source's ids come as 1, 3, 2. The third row sorts before the second, so the row named is
  // 3, counted from 1 on the side that broke the order.
  const std::string named = "The table/view dbo.Backwards was not compared: its rows do not come in key order (at row 3)";
  EXPECT_NE(std::string::npos, Result(0).LastErrMsg.find(named)) << Result(0).LastErrMsg;
  EXPECT_EQ(TCompareState::csError, FTables.Items(0)->CompareState);
  EXPECT_TRUE(Result(1).Completed);
  EXPECT_EQ(1, Result(1).Different);
  EXPECT_EQ(TCompareState::csDone, FTables.Items(1)->CompareState);
}

TEST_F(DCEngineTest, ThreeTakenNamesStopTheRun) {
  AddTable(FTables, "T");
  FSource->SetRows("T", {});
  FTarget->SetRows("T", {});
  // Puts files in place under the names that the numbers 1, 2 and 3 would give, so each of the
  // engine's attempts meets a name already taken.
  for (int number : {1, 2, 3})
    std::ofstream(ResultDataFileName(FFolder.Path(), number, "T")) << "x";
  int draw = 0;
  // Replaces the engine's choice of number with 1, 2, 3 in turn. Without this the draw would be
  // unpredictable and could hit a free name, and the run would then succeed.
  FEngine.DrawFileNumber = [&] { return ++draw; };
  EXPECT_FALSE(FEngine.Compare());
  const std::string alerts = Alerts();
  EXPECT_NE(std::string::npos, alerts.find("After three attempts I cannot create a unique filename for T.")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("No filename for table 0|The Source table name is unexpectedly blank."));
}

TEST_F(DCEngineTest, WideTablesAndFilesLeftBehind) {
  std::vector<std::string> columns = {"id"};
  // Together with the key this makes 2002 columns, and the row built below needs one value for
  // each of them, in the same order.
  for (int k = 0; k < 2001; ++k)
    columns.push_back("c" + std::to_string(k));
  AddTable(FTables, "Wide", columns);
  TLarchRow row = {Int(1)};
  for (int k = 0; k < 2001; ++k)
    row.push_back(Text("v"));
  FSource->SetRows("Wide", {row});
  FTarget->SetRows("Wide", {row});
  ASSERT_TRUE(FEngine.Compare());
  const std::string file = Result().Filename;
  // The first Info slot carries the state of the result files, and a table this wide gets a state
  // of its own there.
  EXPECT_EQ(kStateWideTable, Header(file).Info[0]);
  {
    // Another engine comes and goes while the first one still holds its result. The check on the
    // file below shows that an engine leaves alone the files of results that are not its own.
    TBaseDCEngine engine;
    (void)engine;
  }
  // An engine whose results nobody took removes their files when it goes.
  auto other = std::make_unique<TBaseDCEngine>();
  EXPECT_TRUE(std::filesystem::exists(file));
  // Hands the collection of results over to the caller, who then holds the single result of this
  // run.
  auto released = FEngine.ReleaseDataResults();
  EXPECT_EQ(1, released->Count());
}

// Checks the two conditions tested before any reader is used. A folder that does not exist, with
// no fallback folders set, gives the first message. The second engine has a folder but an empty
// map and no readers, and its first alert is about the mapping, so the map is looked at before the
// readers.
TEST_F(DCEngineTest, FailedTempFolderChecks) {
  FEngine.TempFolder = FFolder.Path() / "missing";
  EXPECT_FALSE(FEngine.Compare());
  EXPECT_NE(std::string::npos, Alerts().find("The temp folder has not been defined. See system settings"));
  TBaseDCEngine engine;
  engine.TempFolder = FFolder.Path();
  engine.MappedTables = &FTables;
  EXPECT_FALSE(engine.Compare());
  EXPECT_NE(std::string::npos,
            std::string(engine.DataAlerts().Items(0)->Msg).find("Table mapping failed."));
}

// A result file that cannot be made names the file, not the table.
TEST_F(DCEngineTest, AResultFileThatCannotBeMadeIsNamedInItsAlert) {
  // The table's name becomes part of the result file's name, so 300 characters make the creation
  // of the file fail in a folder that is otherwise fine.
  const std::string name(300, 'L'); // longer than a file name may be
  AddTable(FTables, name);
  FSource->SetRows(name, IdName({{1, "a"}}));
  FTarget->SetRows(name, IdName({{1, "a"}}));
  EXPECT_FALSE(FEngine.Compare());
  const std::string alerts = Alerts();
  // Only the start of the path is compared, because the full file name also holds a number drawn
  // by the engine.
  EXPECT_NE(std::string::npos, alerts.find("Cannot save data to " + (FFolder.Path() / "DC_Larch_Tmp").string()))
      << alerts;
  EXPECT_NE(std::string::npos, alerts.find("|Error attempting to save data for compare display")) << alerts;
}

// Adds nothing to the fixture. It gives the tests of the comparing rules a suite name of their
// own, with the same set-up.
class DCRulesTest : public DCEngineTest {};

// The key is (a, b) and v is the only compared value. (NULL, 5) meets (NULL, 5), but v differs in
// its last bit: one different. (NULL, 7) meets (1, 1) and sorts first, as NULL comes before every
// value: one in source only. (1, 1) is alike on both sides: one identical.
TEST_F(DCRulesTest, KeysNullsOptionsAndFloats) {
  AddTable(FTables, "T", {"a", "b", "v"});
  FTables.Items(0)->MappedCols().Items(1)->IndexPos = 2;
  FTables.Items(0)->MappedCols().Items(2)->SetSrcType("float");
  FTables.Items(0)->MappedCols().Items(2)->IndexPos = -1;
  TOptions options;
  options.SetOptionsType(TOptionsType::otMySQLDataComp);
  FEngine.SetLoadOptions(&options);
  // In binary floating point this sum is 0.30000000000000004 and not 0.3, which gives two doubles
  // next to each other that must not count as equal.
  const double sum = 0.1 + 0.2;
  // (NULL, 5) before (NULL, 7); a NULL key before every value; 0.1 + 0.2, one unit in the last
  // place from 0.3, is another stored value.
  FSource->SetRows("T", {{Null(9), Int(5), Double(sum)}, {Null(9), Int(7), Double(1)}, {Int(1), Int(1), Double(2)}});
  FTarget->SetRows("T", {{Null(9), Int(5), Double(0.3)}, {Int(1), Int(1), Double(2)}});
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  EXPECT_EQ(1, Result().Identical);
  EXPECT_EQ(1, Result().InSource);
  EXPECT_EQ(1, Result().Different);

  TLarchData a = Double(sum);
  TLarchData b = Double(0.3);
  const TDCColumn& column = *FTables.Items(0)->MappedCols().Items(2);
  // IsKey chooses the kind of answer. A key gets an order, because the merge must know which side
  // to advance; a plain value only gets same or differs.
  EXPECT_EQ(TValueOrder::voGreater, FEngine.CompareValues(a, b, /*IsKey=*/true, column))
      << "as a key the sum comes after 0.3";
  TLarchData null_int = Null(9);
  TLarchData zero = Int(0);
  EXPECT_EQ(TValueOrder::voLess, FEngine.CompareValues(null_int, zero, /*IsKey=*/true, column)) << "NULL keys first";
  // The same two values as a plain column: a NULL beside 0 is a difference, and two NULLs have an
  // answer of their own, voBothNull, as long as the option below is off.
  EXPECT_EQ(TValueOrder::voDiffers, FEngine.CompareValues(null_int, zero, false, column));
  EXPECT_EQ(TValueOrder::voBothNull, FEngine.CompareValues(null_int, null_int, false, column));
  // With this option a NULL matches the value that stands for nothing in its type, here the
  // integer 0 but not 1. Two NULLs then answer voSame instead of voBothNull, so a caller must
  // accept both answers as equal.
  options.GetDataCompareOptions()->MatchNull_toString = true;
  EXPECT_EQ(TValueOrder::voSame, FEngine.CompareValues(null_int, zero, false, column));
  TLarchData one = Int(1);
  EXPECT_EQ(TValueOrder::voDiffers, FEngine.CompareValues(null_int, one, false, column));
  EXPECT_EQ(TValueOrder::voSame, FEngine.CompareValues(null_int, null_int, false, column))
      << "two NULLs are the same, as NULL and 0 are";
}

TEST_F(DCRulesTest, CompareOnlyColumnsTakeTwoFields) {
  AddTable(FTables, "T", {"id", "conv", "name"});
  TDCColumn* conv = FTables.Items(0)->MappedCols().Items(1);
  // A column marked this way is stored twice in each row: the converted value that is compared,
  // and behind it the unconverted one.
  conv->SrcOC = conv->TgtOC = true;
  const TFieldLayout layout = MakeFieldLayout(*FTables.Items(0));
  // FieldOf maps a column's position to its field. Id is field 0, conv takes fields 1 and 2, and
  // name therefore moves to field 3. Code that used the column's position as the field number
  // would read conv's raw value as name.
  EXPECT_EQ((std::vector<int>{0, 1, 3}), layout.FieldOf);
  EXPECT_EQ(4, layout.FieldCount);
  // Rows are given by field and not by column, so each has four values for the three columns.
  // "raw1" and "raw2" differ on purpose: only name may make the pair different.
  FSource->SetRows("T", {{Int(1), Text("X"), Text("raw1"), Text("same")}});
  FTarget->SetRows("T", {{Int(1), Text("X"), Text("raw2"), Text("other")}});
  ASSERT_TRUE(FEngine.Compare());
  EXPECT_EQ(1, Result().Different);
  const auto header = Header(Result().Filename);
  EXPECT_TRUE(header.ColumnDiffers(3)) << "name is the fourth field";
  EXPECT_FALSE(header.ColumnDiffers(2)) << "the unconverted value is not compared";
}

// A column left out of the compare takes no field; an unselected one keeps its field but is not
// compared; a compared field that differs marks both values and the table's column bitmap.
TEST_F(DCRulesTest, IgnoredColumnsTakeNoFieldAndUnselectedOnesAreNotCompared) {
  AddTable(FTables, "T", {"id", "skip", "note", "v"});
  // IgnoreCompare takes the column out of the row layout altogether, while clearing Selected only
  // takes it out of the comparison. The first shifts the later fields down by one and the second
  // does not.
  FTables.Items(0)->MappedCols().Items(1)->IgnoreCompare = true;
  FTables.Items(0)->MappedCols().Items(2)->Selected = false;
  const TFieldLayout layout = MakeFieldLayout(*FTables.Items(0));
  // The ignored column gets -1, so the layout has to be checked for a negative field before a row
  // is indexed with it. The rows below hold three values for four columns.
  EXPECT_EQ((std::vector<int>{0, -1, 1, 2}), layout.FieldOf);
  FSource->SetRows("T", {{Int(1), Text("a"), Text("x")}, {Int(2), Text("a"), Text("x")}});
  FTarget->SetRows("T", {{Int(1), Text("b"), Text("x")}, {Int(2), Text("a"), Text("y")}});
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  EXPECT_EQ(1, Result().Identical) << "id 1 differs only in the unselected note";
  EXPECT_EQ(1, Result().Different);
  const auto header = Header(Result().Filename);
  EXPECT_TRUE(header.ColumnDiffers(2)) << "v is the third field";
  EXPECT_FALSE(header.ColumnDiffers(1));
}

// A pair whose compared field one row lacks is a failed pair with its alert, not a difference.
TEST_F(DCRulesTest, AFieldMissingFromARowFailsThePairWithItsAlert) {
  AddTable(FTables, "T");
  FSource->SetRows("T", {{Int(1), Text("a")}, {Int(2), Text("b")}});
  // The target's first row has a key but no second field. The keys still pair up, and the failure
  // shows only when the values are compared, so the pair counts as an error and the run itself
  // succeeds.
  FTarget->SetRows("T", {{Int(1)}, {Int(2), Text("b")}});
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  EXPECT_EQ(1, Result().Errors);
  EXPECT_EQ(1, Result().Identical);
  EXPECT_EQ(0, Result().Different);
  EXPECT_NE(std::string::npos, Alerts().find("Field Compare Error: ")) << Alerts();
}

// The value rules beyond bytes: numbers carried as text, GUIDs in uniqueidentifier order, line
// breaks and letter case by the options, date-times between SQL Server and MySQL, spatial texts
// and variants.
TEST(DCValueRulesTest, RulesByTypeDialectAndOption) {
  RegisterOptionClasses();
  TOptions options;
  options.SetOptionsType(TOptionsType::otSSMySQLDataComp);
  TBaseDataCompareOptions& compare = *options.GetDataCompareOptions();
  TBaseDCEngine engine;
  auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
  auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
  target->IsTgt = true;
  // Each reader is set to convert towards the other side's dialect, the pairing ReaderConversions
  // gives for SQL Server beside MySQL.
  source->ConvertTo = TCvtTo::cvtMySQL;
  target->ConvertTo = TCvtTo::cvtSQLSvr;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.SetLoadOptions(&options);
  TDC_Tables tables;
  AddTable(tables, "T", {"c"});
  // One column serves all the checks, and its types and flags are changed between them. Whether a
  // value is treated as a key comes from the argument of CompareValues and not from the column's
  // IndexPos, so a block that sets a flag has to put it back for the next one.
  TDCColumn& column = *tables.Items(0)->MappedCols().Items(0);

  TLarchData number_text = Text("12.500");
  // This mark says that the text is a number. Without it "12.500" would be compared as a string,
  // and a double beside it could not match its trailing zeros.
  number_text.NumForm[0] = 1;
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(Double(12.5), number_text, false, column))
      << "12.500 carried as text tidies to 12.5";
  number_text.Value = "12.51";
  EXPECT_EQ(TValueOrder::voLess, engine.CompareValues(Double(12.5), number_text, true, column)) << "as numbers";

  // With the flag on, braces and letter case do not count, and keys follow the order SQL Server
  // gives uniqueidentifier. The second check depends on that order: by plain text the value
  // starting with 00000000 would come before the one starting with 01000000, not after it.
  column.IsSrcGUID = true;
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(Text("{ABCDEF01-2345-6789-ABCD-EF0123456789}"),
                                                      Text("abcdef01-2345-6789-abcd-ef0123456789"), true, column));
  // Bytes 10 to 15 decide first: the GUID ending in 01 comes after the one that starts with 01.
  EXPECT_EQ(TValueOrder::voGreater, engine.CompareValues(Text("00000000-0000-0000-0000-000000000001"),
                                                         Text("01000000-0000-0000-0000-000000000000"), true, column));
  column.IsSrcGUID = false;
  // A uuid value (code 39) that changed is a difference, written without braces as servers do.
  TLarchData uuid_a = Text("6f9619ff-8b86-d011-b42d-00c04fc964ff");
  // The type code alone marks this value as a uuid, as the GUID flag of the column was cleared
  // just above. The two texts differ only in their last digit, f against e, so as a key the first
  // is the greater.
  uuid_a.ValType = 39;
  TLarchData uuid_b = uuid_a;
  uuid_b.Value = "6f9619ff-8b86-d011-b42d-00c04fc964fe";
  EXPECT_EQ(TValueOrder::voDiffers, engine.CompareValues(uuid_a, uuid_b, false, column));
  EXPECT_EQ(TValueOrder::voGreater, engine.CompareValues(uuid_a, uuid_b, true, column));

  // The option decides whether a lone line feed equals a carriage return with a line feed. The
  // same pair of texts is a difference with it off and the same value with it on.
  compare.ConvertToCRLF = false;
  EXPECT_EQ(TValueOrder::voDiffers, engine.CompareValues(Text("a\nb"), Text("a\r\nb"), false, column));
  compare.ConvertToCRLF = true;
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(Text("a\nb"), Text("a\r\nb"), false, column));
  // Letter case has two separate switches, one for plain values and one for keys. With the key
  // switch off, "ABC" sorts before "abc", since the capital letters have the lower character
  // codes.
  compare.IgnoreCase = false;
  EXPECT_EQ(TValueOrder::voDiffers, engine.CompareValues(Text("ABC"), Text("abc"), false, column));
  compare.IgnoreCase = true;
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(Text("ABC"), Text("abc"), false, column));
  compare.IgnoreKeyCase = false;
  EXPECT_EQ(TValueOrder::voLess, engine.CompareValues(Text("ABC"), Text("abc"), true, column));
  compare.IgnoreKeyCase = true;
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(Text("ABC"), Text("abc"), true, column));

  // SQL Server beside MySQL: date-times as the target column's type writes them.
  const double day = 739281.0 * 86400000.0; // 2024-01-31
  // Code 23 holds a date-time as a double that counts milliseconds. 36000000 ms after midnight is
  // 10:00:00, so the two values are 10:00:00.400 and 10:00:00.000 of the same day.
  TLarchData with_fraction;
  with_fraction.ValType = 23;
  const double at_400 = day + 36000400.0;
  with_fraction.Value.assign(reinterpret_cast<const char*>(&at_400), 8);
  TLarchData whole = with_fraction;
  const double at_0 = day + 36000000.0;
  whole.Value.assign(reinterpret_cast<const char*>(&at_0), 8);
  // The target's declared type sets how many fraction digits count. A plain datetime keeps none,
  // so .400 drops out and the two are the same; datetime(3) keeps three digits and they differ.
  column.SetTgtType("datetime");
  column.TgtBaseType = "datetime";
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(with_fraction, whole, false, column));
  column.SetTgtType("datetime(3)");
  EXPECT_EQ(TValueOrder::voDiffers, engine.CompareValues(with_fraction, whole, false, column));

  // For a spatial type the numbers inside the text are compared as numbers, so 1.50 equals 1.5.
  // Both types go back to varchar below, so that the variant checks do not run under the spatial
  // rule.
  column.SetSrcType("geometry");
  column.SetTgtType("geometry");
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(Text("POINT (1.50 2)"), Text("POINT (1.5 2)"), false, column));
  column.SetSrcType("varchar(20)");
  column.SetTgtType("varchar(20)");

  TLarchData variant_a;
  variant_a.ValType = 34;
  // For a variant the first slot tells the type of the value inside. The bytes of the two fields
  // stay equal throughout, so only this slot can make them differ.
  variant_a.NumForm = {9, -1};
  variant_a.Value = "\x01\x02";
  TLarchData variant_b = variant_a;
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(variant_a, variant_b, false, column));
  variant_b.NumForm[0] = 2;
  EXPECT_EQ(TValueOrder::voDiffers, engine.CompareValues(variant_a, variant_b, false, column))
      << "another variant type differs";
}

// Dates and times between MariaDB and PostgreSQL sides, both read in UTC: a timestamptz says
// +00 where a DATETIME says nothing, and a fraction has the digits its column keeps; such
// values are the same, while an hour or a fraction apart differ, and keys order as times.
TEST(DCValueRulesTest, TimesOfMariaDBAndPostgreSQLCompareInUtc) {
  RegisterOptionClasses();
  TBaseDCEngine engine;
  TTempFolder folder;
  engine.TempFolder = folder.Path();
  auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
  auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  target->IsTgt = true;
  const struct {
    const char* Source;
    const char* Target;
    bool Same;
  } kCases[] = {
      {"2026-01-01 10:00:00", "2026-01-01 10:00:00+00", true},
      {"2026-01-01 10:00:00.500", "2026-01-01 10:00:00.5+00", true},
      {"2026-01-01 10:00:00.000000", "2026-01-01 10:00:00+00", true},
      {"2026-01-01 10:00:00", "2026-01-01 11:00:00+00", false},
      {"2026-01-01 10:00:00.5", "2026-01-01 10:00:00.05+00", false},
      {"0044-03-15 10:00:00 BC", "0044-03-15 10:00:00+00 BC", true},
      {"10:00:00", "10:00:00+00", true},
      {"10:00:00", "10:00:00+02", false},
      {"2026-01-01", "2026-01-01", true},
  };
  std::vector<TLarchRow> source_rows, target_rows;
  int id = 0;
  for (const auto& c : kCases) {
    // Ids run from 1 upwards, so both sides come in key order and each case meets its own partner.
    // A time can then only make its pair identical or different, never a row of one side alone.
    ++id;
    source_rows.push_back({Int(id), Text(c.Source)});
    target_rows.push_back({Int(id), Text(c.Target)});
  }
  source->SetRows("T", source_rows);
  target->SetRows("T", target_rows);
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  TDC_Tables tables;
  AddTable(tables, "T", {"id", "at"});
  TDCColumn& at = *tables.Items(0)->MappedCols().Items(1);
  // The base types tell the engine how to read the two texts: one side without an offset, the
  // other with one. "10:00:00+02" is 08:00 in UTC and so differs from a bare "10:00:00".
  at.SrcBaseType = "datetime";
  at.TgtBaseType = "timestamptz";
  engine.MappedTables = &tables;
  ASSERT_TRUE(engine.Compare());
  const auto& result = *static_cast<TDC_Result*>(engine.DataResults().Get(0));
  int same = 0;
  // Works the expected counts out from the table, so a new case needs no other change. As it
  // stands, six pairs are the same and three differ.
  for (const auto& c : kCases)
    same += c.Same ? 1 : 0;
  EXPECT_EQ(same, result.Identical);
  EXPECT_EQ(static_cast<int>(std::size(kCases)) - same, result.Different);
  // As keys: the same instant is one key, and times order as times.
  TLarchData a = Text("2026-01-01 10:00:00.500"), b = Text("2026-01-01 10:00:00.5+00"), c = Text("2026-01-01 10:00:01+00");
  // The first two keys write the same half second with three digits and with one, and must be one
  // key or the rows would not pair. The third is half a second later and has to sort behind them.
  EXPECT_EQ(TValueOrder::voSame, engine.CompareValues(a, b, true, at, 1));
  EXPECT_EQ(TValueOrder::voLess, engine.CompareValues(a, c, true, at, 1));
}

TEST(DCValueTextTest, TextsNumbersAndDates) {
  using namespace DCValue;
  TLarchData date;
  date.ValType = 21;
  // Code 21 counts days in a 32-bit integer, and day 693594 is 1899-12-30. Other date checks use
  // the same number as their zero point.
  const int32_t day = 693594;
  date.Value.assign(reinterpret_cast<const char*>(&day), 4);
  EXPECT_EQ("1899-12-30", ValueToText(date, false, false, smSQLServer));
  TLarchData flag;
  // A flag is one byte. The third argument of ValueToText chooses between the words and the
  // digits, "True" or "1".
  flag.ValType = 26;
  flag.Value = "\x01";
  EXPECT_EQ("1", ValueToText(flag, false, false, smSQLServer));
  EXPECT_EQ("True", ValueToText(flag, false, true, smSQLServer));
  TLarchData wide;
  // Code 3 holds text with two bytes to a character, low byte first. The length 6 is given because
  // a string built from the bare literal would end at the first zero byte.
  wide.ValType = 3;
  wide.Value = std::string("a\0b\0c\0", 6);
  EXPECT_EQ("abc", ValueToText(wide, false, false, smSQLServer));
  TLarchData bin;
  // Binary values are written in hexadecimal only when the second argument asks for it; otherwise
  // the text is empty. An empty text therefore does not prove that the value was empty.
  bin.ValType = 27;
  bin.Value = "\x01\xab";
  EXPECT_EQ("0x01AB", ValueToText(bin, true, false, smSQLServer));
  EXPECT_EQ("", ValueToText(bin, false, false, smSQLServer));
  EXPECT_TRUE(SameNumbersInText("price 1.50 EUR", "price 1.5 EUR"));
  // Both texts start with the same number, but the second has an x left over. The text around the
  // numbers has to match exactly as well.
  EXPECT_FALSE(SameNumbersInText("1.5", "1.50x"));
  EXPECT_EQ("2024-01-31 23:59:59.9999995",
            NormalizeDateTimeText("2024-01-31 23:59:59.9999995", "datetime2(6)", "datetime2"));
  // Rounding to three digits carries all the way up: .9999995 becomes a full second, then the next
  // minute, hour and day, and here the next month too. Cutting the digits off would have left
  // 23:59:59.999 on January 31.
  EXPECT_EQ("2024-02-01 00:00:00.000", NormalizeDateTimeText("2024-01-31 23:59:59.9999995", "datetime(3)", "datetime"));
  // Quotes around the value are dropped, and for a date type the time of day is cut away.
  EXPECT_EQ("2024-05-06", NormalizeDateTimeText("'2024-05-06 10:00:00'", "date", ""));
  // A MySQL TIME is a span of up to 838 hours, not a time of day: past 24 hours it keeps them.
  EXPECT_EQ("99:37:00", NormalizeDateTimeText("99:37:00", "time", "time"));
  // The carry in a time goes on to 24:00:00.000 and does not wrap round to midnight, which would
  // turn the largest value into the smallest.
  EXPECT_EQ("24:00:00.000", NormalizeDateTimeText("23:59:59.9999995", "time(3)", "time"));
  // The second argument sets what counts as a control character: a tab is let through when it is
  // true and reported when it is false.
  EXPECT_FALSE(HasControlChars(U"a\tb", true));
  EXPECT_TRUE(HasControlChars(U"a\tb", false));
  // The shortest digits that read back as the same double are written, so 0.1 stays "0.1" without
  // a tail of further digits.
  TLarchData shortest = Double(0.1);
  EXPECT_EQ("0.1", ValueToText(shortest, false, false, smSQLServer));
  // MySQL text bytes (code 31): UTF-8 when marked so, else one character a byte or hexadecimal.
  struct TTextCase {
    int Form;
    std::string Bytes;
    std::string Expected;
  } texts[] = {
      {1, "caf\xC3\xA9", "caf\xC3\xA9"},
      {1, "caf\xC3", "** Conversion Error **"},
      {0, "abc", "abc"},
      {0, std::string("a\0b", 3), "0x610062"},
  };
  for (const TTextCase& c : texts) {
    SCOPED_TRACE(c.Expected);
    TLarchData text;
    text.ValType = 31;
    // The form decides how the bytes are read. With 1 they must be valid UTF-8, so a sequence cut
    // after C3 gives the conversion error text. With 0 each byte is one character, unless a zero
    // byte is among them, and then the whole value is written in hexadecimal.
    text.NumForm[0] = static_cast<int8_t>(c.Form);
    text.Value = c.Bytes;
    EXPECT_EQ(c.Expected, ValueToText(text, true, false, smMySQL));
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Rows the key cannot tell apart (a key that repeats) pair as a group: alike rows are the same
// rows; when the target's rows of the group differ among themselves, a DELETE by the key could
// meet any of them, so all of them give way to the source's.
TEST_F(DCEngineTest, RowsThatShareTheirKeyPairAsAGroup) {
  using TRows = std::vector<std::pair<int, std::string>>;
  // The counts are worked out for a whole group of rows sharing one key. Alike rows pair off in
  // whatever order they come, and surplus copies count for their own side: three copies against
  // one give one identical and two in source only.
  struct TCase {
    const char* Name;
    TRows Source, Target;
    int64_t Identical, InSource, InTarget, Different;
  };
  // In "unlike target rows give way" row b is on both sides, yet nothing is identical: the target
  // holds b and c under one key, so both go and both source rows come in, two and two. In the last
  // case id 1 does the same with one source row against two, while id 2 is an ordinary identical
  // pair.
  const TCase cases[] = {
      {"alike groups", {{1, "a"}, {1, "b"}}, {{1, "b"}, {1, "a"}}, 2, 0, 0, 0},
      {"copies more in the source", {{1, "a"}, {1, "a"}, {1, "a"}}, {{1, "a"}}, 1, 2, 0, 0},
      {"copies more in the target", {{1, "a"}}, {{1, "a"}, {1, "a"}, {1, "a"}}, 1, 0, 2, 0},
      {"unlike target rows give way", {{1, "a"}, {1, "b"}}, {{1, "b"}, {1, "c"}}, 0, 2, 2, 0},
      {"one row each is a pair", {{1, "a"}, {2, "x"}}, {{1, "b"}, {2, "x"}}, 1, 0, 0, 1},
      {"a group beside a pair", {{1, "a"}, {2, "x"}}, {{1, "b"}, {1, "c"}, {2, "x"}}, 1, 1, 2, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The map is emptied so that each case compares a single new table T. The readers keep their
    // rows by table name and are given new ones below.
    FTables.Clear();
    AddTable(FTables, "T");
    FSource->SetRows("T", IdName(c.Source));
    FTarget->SetRows("T", IdName(c.Target));
    ASSERT_TRUE(FEngine.Compare()) << Alerts();
    // Takes the last result in the list, so the check holds whether or not results of the earlier
    // cases are still in front of it.
    const TDC_Result& result = Result(FEngine.DataResults().Count() - 1);
    EXPECT_EQ(c.Identical, result.Identical);
    EXPECT_EQ(c.InSource, result.InSource);
    EXPECT_EQ(c.InTarget, result.InTarget);
    EXPECT_EQ(c.Different, result.Different);
  }
}

// Copies as many bytes as T has, so the caller must name the type that belongs to the code, as in
// Raw<uint8_t>(11, 200). A bare 200 would be an int and store four bytes. Precision and scale of
// -1 mean that none is given.
template <typename T> TLarchData Raw(uint8_t Code, T Value, int8_t Precision = -1, int8_t Scale = -1) {
  TLarchData field;
  field.ValType = Code;
  field.NumForm = {Precision, Scale};
  field.Value.assign(reinterpret_cast<const char*>(&Value), sizeof(T));
  return field;
}

// For values whose bytes are given directly. A value with zero bytes inside must come as a
// std::string with its length, since a plain literal would be cut at the first one. Form goes into
// the first NumForm slot, which for a variant is the type inside.
TLarchData Bytes(uint8_t Code, std::string Value, int8_t Form = -1) {
  TLarchData field;
  field.ValType = Code;
  field.NumForm = {Form, -1};
  field.Value = std::move(Value);
  return field;
}

// The text of each kind of stored value, in the SQL Server and MySQL layouts and in Oracle's.
TEST(DCValueTextTest, EachValueCodeHasItsText) {
  using namespace DCValue;
  const double day0 = 693594.0 * 86400000.0; // 1899-12-30 00:00 in the date-time code's milliseconds
  // Some values worked out: 45296789 ms is 12 h, 34 min, 56 s and 789 ms. Half a millisecond
  // rounds down to 0 and one and a half up to 2, as ties go to the even neighbour. 123.456789 with
  // five significant digits is 123.46. 1.5 days after 1899-12-30 is noon on the 31st.
  const struct {
    const char* Name;
    TLarchData Value;
    int Mode;
    bool ShowBinary;
    const char* Expected;
  } cases[] = {
      {"time of day", Raw<int32_t>(22, 45296789), smSQLServer, false, "12:34:56.789"},
      {"half a millisecond to even", Raw<double>(23, day0 + 0.5), smSQLServer, false, "1899-12-30 00:00:00.000"},
      {"one and a half to even", Raw<double>(23, day0 + 1.5), smSQLServer, false, "1899-12-30 00:00:00.002"},
      {"unsigned 64-bit", Raw<uint64_t>(14, 18446744073709551615ull), smMySQL, false, "18446744073709551615"},
      {"unsigned 8-bit", Raw<uint8_t>(11, 200), smMySQL, false, "200"},
      {"signed 16-bit", Raw<int16_t>(8, -300), smSQLServer, false, "-300"},
      {"variant bytes without ShowBinary", Bytes(34, "\x0f\xa0", 9), smSQLServer, false, "0x0FA0"},
      {"variant text", Bytes(34, std::string("4\0" "2\0", 4), 2), smSQLServer, false, "42"},
      {"days since 1899-12-30", Raw<double>(109, 1.5), smSQLServer, false, "1899-12-31 12:00:00.000"},
      {"single, shortest", Raw<float>(15, 0.1f), smSQLServer, false, "0.1"},
      {"single with an exponent", Raw<float>(15, std::ldexp(1.0f, 70), 7, -1), smSQLServer, false, "1.18059162E+21"},
      {"double, P significant digits", Raw<double>(16, 123.456789, 5, 2), smSQLServer, false, "123.46"},
      {"currency, 15 digits", Raw<double>(18, 1234.5678, 19, 4), smSQLServer, false, "1234.5678"},
      {"binary hidden", Bytes(28, "\x01"), smSQLServer, false, ""},
      {"Oracle text up to its zero", Bytes(1, std::string("a\0b\0\0\0z\0", 8)), smOracle, false, "ab"},
      {"Oracle single-byte text", Bytes(103, std::string("xy\0z", 4)), smOracle, false, "xy"},
      {"Oracle currency, four decimals", Raw<double>(18, 2.5, 19, 4), smOracle, false, "2.5000"},
      {"Oracle large binary", Bytes(31, "\xff"), smOracle, true, "0xFF"},
      {"unknown code", Bytes(99, "x"), smSQLServer, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Expected, ValueToText(c.Value, c.ShowBinary, false, c.Mode));
  }
}

TEST(DCValueTextTest, NumbersDatesAndScans) {
  using namespace DCValue;
  // The readers of numbers answer only for codes of their own kind. A flag gives 1 for any byte
  // but zero, here 7, while a double asked for as an integer and an integer asked for as a double
  // both give 0 and no error.
  EXPECT_EQ(1, NumberAsInt(Raw<uint8_t>(26, 7)));
  EXPECT_EQ(0, NumberAsInt(Raw<double>(16, 3.0))) << "not an integer code";
  EXPECT_EQ(2.5, NumberAsDouble(Raw<double>(114, 2.5)));
  EXPECT_EQ(0.0, NumberAsDouble(Raw<int32_t>(9, 3)));
  // Dates and times come out as days since 1899-12-30 with the time as a fraction: 43200000 ms is
  // half a day, day 693595 is one day after the zero point, and two days and six hours give 2.25.
  EXPECT_EQ(0.5, NumberAsDateTime(Raw<int32_t>(22, 43200000)));
  EXPECT_EQ(1.0, NumberAsDateTime(Raw<int32_t>(21, 693595)));
  EXPECT_EQ(2.25, NumberAsDateTime(Raw<double>(23, (693596.0 + 0.25) * 86400000.0)));

  // A number starts with a digit, or with a sign or a point that a digit follows in the right
  // place: "-.5" does and "-." does not. The position counts too, so "a1" starts one at 1 but not
  // at 0, and a position at the end of the text gives false.
  const struct {
    const char* Text;
    size_t At;
    bool Starts;
  } starts[] = {{"7", 0, true}, {".5", 0, true}, {"-.5", 0, true}, {"-.", 0, false}, {"+x", 0, false},
                {"a1", 0, false}, {"a1", 1, true}, {"1", 1, false}};
  for (const auto& c : starts) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Starts, IsNumberStart(c.Text, c.At));
  }
  // The position is both input and output. A failed scan leaves it where it was, which is why the
  // next scan can start at 0 without a reset; a successful one moves it behind the number, here to
  // the x at 6.
  size_t at = 0;
  double number = 0;
  EXPECT_FALSE(ScanNumber("1e", at, number)) << "an exponent without a digit fails the scan";
  EXPECT_EQ(0u, at);
  const std::string text = "2.5E+3x";
  EXPECT_TRUE(ScanNumber(text, at, number));
  EXPECT_EQ(2500.0, number);
  EXPECT_EQ(6u, at);

  // The digits come from the parentheses of the type: 9 is cut down to 6, and anything that cannot
  // be read as a number between them falls back to the default in the second argument.
  EXPECT_EQ(6, FractionDigitsOf("datetime2(9)", 0)) << "clamped";
  EXPECT_EQ(3, FractionDigitsOf("time(abc)", 3));
  EXPECT_EQ(2, FractionDigitsOf("datetime", 2));
  EXPECT_EQ(2, FractionDigitsOf("time(3", 2)) << "no closing parenthesis: the default";
  EXPECT_EQ(2, FractionDigitsOf("time)3(", 2)) << "the closing parenthesis first: the default";
  // Two digits are kept, so 59.999 seconds round up to 60 and carry into the minute. A text that
  // is no date or time comes back unchanged, as the next line shows.
  EXPECT_EQ("12:30:00.00", NormalizeDateTimeText("12:29:59.999", "time(2)", "time"));
  EXPECT_EQ("not a date", NormalizeDateTimeText("not a date", "datetime", "datetime"));

  const struct {
    std::u32string Text;
    bool Strict;
    bool Expected;
  } controls[] = {{U"a\x0B", true, true},   {U"a\x19", true, false},   {U"a\x19", false, false},
                  {U"\u00E9", false, true}, {U"\u00FF", false, false}, {U"a\0\x01", true, false}};
  for (const auto& c : controls) {
    SCOPED_TRACE(static_cast<int>(c.Text.back()));
    EXPECT_EQ(c.Expected, HasControlChars(c.Text, c.Strict));
  }
}

TEST_F(DCEngineTest, ProgressTextsAndFailedPairs) {
  AddTable(FTables, "T");
  std::vector<std::pair<int, std::string>> rows;
  // Ids below 10 get a padding zero, "n01" to "n12". The name is the key in this test, and without
  // the zero "n10" would sort before "n2" and the rows would be out of key order.
  for (int id = 1; id <= 12; ++id)
    rows.push_back({id, (id < 10 ? "n0" : "n") + std::to_string(id)});
  FSource->SetRows("T", IdName(rows));
  // The key is the name; one target row lacks that field, so its pair cannot be compared.
  FTables.Items(0)->MappedCols().Items(0)->IndexPos = -1;
  // The key moves from the id to the name, so the missing field is met while keys are compared and
  // gives the key form of the alert, not the one for plain values.
  FTables.Items(0)->MappedCols().Items(1)->IndexPos = 1;
  auto target_rows = IdName(rows);
  target_rows[5] = {Int(6)};
  FTarget->SetRows("T", target_rows);
  std::vector<std::string> texts;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    texts.push_back(Text);
    return false;
  };
  int64_t tick = 1000;
  // The clock moves on 500 ms with each look, so no progress text is held back and each step reads
  // as half a second.
  FEngine.Ticks = [&] { return tick += 500; };
  ASSERT_TRUE(FEngine.Compare());
  EXPECT_EQ(1, Result().Errors);
  EXPECT_NE(std::string::npos, Alerts().find("Key Field Compare Error: ")) << Alerts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ("Opening 1 of 1 - T ", texts[0]);
  EXPECT_EQ("Opening 1 of 1 - Target: T ", texts[1]);
  EXPECT_EQ("Comparing T @ 0%, Processing 1 of 1", texts[2]);
  // Twelve rows a side make 24 in all. After 4 of them the share is 4/24, rounded to 17%, and 20
  // are left. Four rows took 0.5 s, so the rest needs 2.5 s, told as 2 seconds.
  EXPECT_EQ("Comparing T @ 17%, Processing 1 of 1|Last 4 records in 0.5s with 20 left,about 2 seconds to go",
            texts[3]);
  // The completed text is the last but one sent. Only its start is compared here, and the end is
  // searched for below, since the figures in between depend on how often the clock was read.
  EXPECT_EQ(0u, texts[texts.size() - 2].rfind("Completed compare of T @ 100%, Processing 1 of 1|Last ", 0))
      << texts[texts.size() - 2];
  EXPECT_NE(std::string::npos, texts[texts.size() - 2].find("with 0 left,not long to go now"));
}


// The four-byte counterpart of Double, under code 15. Keeping a real in its own width matters for
// the mixed cases: 0.1 as a float is not the same number as 0.1 as a double.
TLarchData Single(float Value) {
  TLarchData field;
  field.ValType = 15;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

TEST_F(DCRulesTest, FloatsAreComparedByTheirExactStoredValue) {
  AddTable(FTables, "T", {"id", "v"});
  const TDCColumn& column = *FTables.Items(0)->MappedCols().Items(1);
  FSource->SetRows("T", {});
  FTarget->SetRows("T", {});
  ASSERT_TRUE(FEngine.Compare());
  const double one = 1.0;
  // The rule is neither a comparison of bytes nor the plain == of C++. 0 and -0 have different
  // bytes and are the same, while a NaN is the same as itself though == says otherwise. A real is
  // widened exactly: 0.5 then equals the double 0.5, but 0.1f becomes about 0.10000000149 and
  // differs from 0.1.
  const struct {
    TLarchData A, B;
    bool Same;
    const char* What;
  } kCases[] = {
      {Single(1), Single(2), false, "real 1 and 2"},
      {Single(-0.25f), Single(0.75f), false, "real -0.25 and 0.75"},
      {Single(1), Single(std::nextafter(1.0f, 2.0f)), false, "reals one unit apart"},
      {Single(0.1f), Single(0.1f), true, "the same real"},
      {Single(0.0f), Single(-0.0f), true, "0 and -0"},
      {Double(one), Double(std::nextafter(one, 2.0)), false, "doubles one unit apart"},
      {Double(0.1 + 0.2), Double(0.3), false, "0.1 + 0.2 and 0.3"},
      {Double(1e300), Double(1e300), true, "the same double"},
      {Double(std::nan("")), Double(std::nan("")), true, "NaN and the same NaN"},
      {Single(0.5f), Double(0.5), true, "a real beside the same double"},
      {Single(0.1f), Double(0.1), false, "real 0.1 beside double 0.1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Same, FEngine.CompareValues(c.A, c.B, /*IsKey=*/false, column) == TValueOrder::voSame);
  }
}

TEST_F(DCEngineTest, AnUnreadableValueLeavesItsRowOutAndSaysWhere) {
  AddTable(FTables, "T");
  TLarchData broken = Text("x");
  // This status marks the field as one that could not be read, and Value then holds the reason in
  // place of data. The reason turns up word for word in the alert, so such a Value must not be
  // compared or stored as if it were the column's content.
  broken.Status = 0x80;
  broken.Value = "the value \"1.2.3\" is not a floating-point number";
  // Row 2 cannot be read on the source: it and its partner are left out, never scripted as a
  // delete of the target's row 2. Row 4 is only in the source and also left out.
  FSource->SetRows("T", {{Int(1), Text("a")}, {Int(2), broken}, {Int(3), Text("c")}, {Int(4), broken}});
  FTarget->SetRows("T", IdName({{1, "a"}, {2, "b"}, {3, "x"}}));
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  EXPECT_EQ(1, Result().Identical);
  EXPECT_EQ(1, Result().Different);
  // Both counts stay 0 although the source's row 4 has no partner and the target's row 2 has no
  // readable one. Counting either would let a script insert a row with a broken value or delete a
  // good one; the two rows are counted in Errors.
  EXPECT_EQ(0, Result().InSource);
  EXPECT_EQ(0, Result().InTarget);
  EXPECT_EQ(2, Result().Errors);
  const std::string alerts = Alerts();
  EXPECT_NE(std::string::npos, alerts.find("The row of T with key (id=2) is left out")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("column name cannot be read: the value \"1.2.3\"")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("key (id=4)")) << alerts;
}

TEST_F(DCEngineTest, ASideThatFailsNamesItselfTheTableAndTheMessage) {
  AddTable(FTables, "Broken");
  AddTable(FTables, "Good");
  FSource->SetRows("Broken", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
  FTarget->SetRows("Broken", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
  // The target gives its first row and then fails. The message must name the target, although the
  // source is read in the same loop and is fine.
  FTarget->FailMoveAfter("Broken", 1);
  FSource->SetRows("Good", IdName({{1, "a"}}));
  FTarget->SetRows("Good", IdName({{1, "a"}}));
  EXPECT_FALSE(FEngine.Compare()) << "a failed table fails the run, though the last one was fine";
  // The message of the failed table is still there after a later table has been compared well, so
  // the caller can show the cause once the run is over.
  const std::string why = FEngine.FatalErrorMsg();
  EXPECT_NE(std::string::npos, why.find("The target side failed while reading Broken at row")) << why;
  EXPECT_EQ(TCompareState::csDone, FTables.Items(1)->CompareState) << "the other tables are still compared";
}

// A failing target was once reported as "... for Source" with the source's table.
TEST_F(DCEngineTest, AFailingReaderIsReportedAsTheSideThatFailed) {
  enum class TFailure { fLoad, fMove, fPrepare };
  const struct {
    bool Target;
    TFailure Failure;
    const char* Expected;
  } kCases[] = {
      {true, TFailure::fLoad, "Data Load Failure at record 2 for Target Dst"},
      {false, TFailure::fLoad, "Data Load Failure at record 2 for Source Src"},
      {true, TFailure::fMove,
       "The target side failed while reading Dst at row 1: the connection was lost; the table was not compared to its "
       "end"},
      {false, TFailure::fMove,
       "The source side failed while reading Src at row 1: the connection was lost; the table was not compared to its "
       "end"},
      {true, TFailure::fPrepare, "Cannot read the table Dst"},
      {false, TFailure::fPrepare, "Cannot read the table Src"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Expected);
    TTempFolder folder;
    TDC_Tables tables;
    AddTable(tables, "Src");
    // The two sides get different table names, so a message that named the right side with the
    // wrong table, or the other way round, would not match.
    tables.Items(0)->TgtTable = "Dst";
    TBaseDCEngine engine;
    engine.TempFolder = folder.Path();
    engine.MappedTables = &tables;
    auto source = std::make_unique<TMemoryDataReader>();
    auto target = std::make_unique<TMemoryDataReader>();
    target->IsTgt = true;
    source->SetRows("Src", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
    target->SetRows("Dst", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
    TMemoryDataReader& failing = c.Target ? *target : *source;
    const std::string table = c.Target ? "Dst" : "Src";
    switch (c.Failure) {
    case TFailure::fLoad:
      // The index counts from 0 and the message from 1, so failing the load at 1 is told as record
      // 2.
      failing.FailLoadAt(table, 1);
      break;
    case TFailure::fMove:
      // No move succeeds here, so the failure comes on the first row, which the message counts as
      // row 1.
      failing.FailMoveAfter(table, 0);
      break;
    case TFailure::fPrepare:
      failing.PrepareFails = true;
      break;
    }
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    EXPECT_FALSE(engine.Compare());
    EXPECT_EQ(c.Expected, engine.FatalErrorMsg());
    // A failed load or move marks the table as an error. A reader that could not be prepared fails
    // the run as well but leaves the table's state alone, so the state is not enough to tell
    // whether the run failed.
    EXPECT_EQ(TCompareState::csError == tables.Items(0)->CompareState, c.Failure != TFailure::fPrepare);
  }
}

// Both sides open their tables at once, yet the alerts read as if the target opened after the
// source: a target the source's failure would have stopped says nothing.
TEST_F(DCEngineTest, ATargetOpenedBesideAFailedSourceAddsNoAlert) {
  AddTable(FTables, "A");
  // With its own name for the target's table, an alert from the target would read "A2" and show up
  // in the exact comparison of all alerts below.
  FTables.Items(0)->TgtTable = "A2";
  FSource->PrepareFails = true;
  FTarget->PrepareFails = true;
  EXPECT_FALSE(FEngine.Compare());
  EXPECT_EQ("Cannot read the table A\n", Alerts());
  EXPECT_EQ("Cannot read the table A", FEngine.FatalErrorMsg());
}

TEST_F(DCEngineTest, TheFreeSpaceCheckAsksForWhatTheResultFilesWillTake) {
  AddTable(FTables, "Big");
  // Makes a source of rows that are built one at a time, so ten million rows need no memory. The
  // answer says whether the index, counted from 0, is still in range; the ids follow the index and
  // so come in key order.
  const auto rows = [](int64_t Count) {
    return [Count](int64_t Index, TLarchRow& Row) {
      Row = {Int(static_cast<int32_t>(Index)), Text("some name of a customer")};
      return Index < Count;
    };
  };
  // The third argument is the total the reader reports. The space needed is estimated from the
  // totals of both sides, which is why the message speaks of 20000000 rows.
  FSource->SetRowSource("Big", rows(10000000), 10000000);
  FTarget->SetRowSource("Big", rows(10000000), 10000000);
  // 100 MiB free: room for the minimum, not for ten million stored rows.
  FEngine.FreeSpace = [](const std::filesystem::path&) { return uint64_t{100} * 1048576; };
  EXPECT_FALSE(FEngine.Compare());
  const std::string why = FEngine.FatalErrorMsg();
  EXPECT_NE(std::string::npos, why.find("The result files of Big (20000000 rows) need about")) << why;
  EXPECT_NE(std::string::npos, why.find("Space available is only 100 mb")) << why;
  EXPECT_EQ(0, Result().Identical) << "refused before a row is stored";

  // Identical rows not stored: only the differences take space, and 100 MiB is room enough.
  TDC_Tables tables;
  AddTable(tables, "Big");
  // The engine is reused with a new map, so the table starts without the state of the refused run.
  FEngine.MappedTables = &tables;
  FEngine.StoreIdenticalData = false;
  FSource->SetRowSource("Big", rows(1000), 1000);
  FTarget->SetRowSource("Big", rows(1000), 1000);
  EXPECT_TRUE(FEngine.Compare()) << Alerts();
}

// Result files whose last rows or header never reached the disk cannot be shown or scripted from:
// the table and the run fail, saying which stage was lost.
TEST_F(DCEngineTest, ResultFilesThatCannotBeFinishedFailTheTable) {
  // Skip is the number of such steps that pass before one fails. For the write case three succeed
  // and the fourth fails, so the count depends on how many writes the engine makes for these rows:
  // changing the rows or the way they are written may need another number.
  struct TCase {
    platform::TSafeWriteStep Step;
    int Skip;
    const char* Expected;
  } cases[] = {
      {platform::TSafeWriteStep::swsSync, 0, "Data Stream could not be finalized. Please check system space.  - "},
      {platform::TSafeWriteStep::swsClose, 0, "Data Stream could not be finalized. Please check system space.  - "},
      // The header's last write: the files were made and filled, the counts never reached them.
      {platform::TSafeWriteStep::swsWrite, 3, "Header data write failed for T|Write error "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    TDC_Tables tables;
    TBaseDCEngine engine;
    engine.TempFolder = FFolder.Path();
    engine.MappedTables = &tables;
    AddTable(tables, "T");
    auto source = std::make_unique<TMemoryDataReader>();
    auto target = std::make_unique<TMemoryDataReader>();
    target->IsTgt = true;
    source->SetRows("T", IdName({{1, "a"}, {2, "b"}}));
    target->SetRows("T", IdName({{1, "a"}}));
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    // The fault holds for the writes of the whole process, not for this engine alone, and stays
    // until it is cleared.
    platform::InjectSafeWriteFault(platform::TSafeWriteFault{c.Step, EDQUOT, c.Skip});
    const bool compared = engine.Compare();
    // Cleared right after the compare and before the checks. An ASSERT that fails leaves the test
    // at once, and a fault still in force would then break the tests that follow.
    platform::InjectSafeWriteFault(std::nullopt);
    EXPECT_FALSE(compared) << "a lost result never reads as compared";
    std::string alerts;
    for (int k = 0; k < engine.DataAlerts().Count(); ++k)
      alerts += engine.DataAlerts().Items(k)->Msg + "\n";
    EXPECT_NE(std::string::npos, alerts.find(std::string(c.Expected))) << alerts;
    // The alert must also carry the system's own words for the error number, so the user learns
    // that a quota was used up and not merely that a write failed.
    EXPECT_NE(std::string::npos, alerts.find(std::strerror(EDQUOT))) << alerts;
    ASSERT_EQ(1, engine.DataResults().Count());
    EXPECT_FALSE(static_cast<TDC_Result*>(engine.DataResults().Get(0))->Completed);
    EXPECT_EQ(TCompareState::csError, tables.Items(0)->CompareState);
  }
}

// Tables that are not selected are neither opened nor counted; an abandoned one is named in a
// warning; vanished ones are named and left out with a result that reads as not compared.
TEST_F(DCEngineTest, SkippedTablesAreNotOpenedAndNotCounted) {
  for (const char* name : {"Off", "Abandoned", "SourceGone", "TargetGone", "On"})
    AddTable(FTables, name);
  // Of the five tables one is not selected, one is abandoned, one is gone on each side, and only
  // "On" can be compared. The first leaves no trace, the second gives a warning, and the two that
  // are gone give an alert and a result each.
  FTables.Items(0)->SetSelected(false);
  FTables.Items(1)->CompareState = TCompareState::csAbandon;
  FTables.Items(2)->SrcNotAvail = true;
  FTables.Items(3)->TgtNotAvail = true;
  FSource->SetRows("On", IdName({{1, "a"}}));
  FTarget->SetRows("On", IdName({{1, "a"}}));
  std::vector<std::string> texts;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    texts.push_back(Text);
    return false;
  };
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_FALSE(texts.empty());
  // The count in the text covers just the tables that will be opened, so it reads 1 of 1 with five
  // tables in the map.
  EXPECT_EQ("Opening 1 of 1 - On ", texts[0]);
  ASSERT_EQ(3, FEngine.DataResults().Count()) << "the selected tables that were not abandoned have a result";
  const struct {
    const char* Text;
    TErrorState Level;
  } alerts[] = {{"The table/view Abandoned was ignored during compare", TErrorState::esWarning},
                {"The table/view dbo.SourceGone was not compared: the Source table/view SourceGone no longer exists in "
                 "the schema",
                 TErrorState::esBad},
                {"The table/view dbo.TargetGone was not compared: the Target table/view TargetGone no longer exists in "
                 "the schema",
                 TErrorState::esBad}};
  ASSERT_EQ(3, FEngine.DataAlerts().Count()) << Alerts();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(alerts[k].Text, FEngine.DataAlerts().Items(k)->Msg);
    EXPECT_EQ(alerts[k].Level, FEngine.DataAlerts().Items(k)->AlertType);
  }
  // Results 0 and 1 belong to the two vanished tables, as results follow the order of the map, and
  // result 2 is "On".
  for (int k = 0; k < 2; ++k) {
    const auto& gone = *static_cast<const TDC_Result*>(FEngine.DataResults().Get(k));
    EXPECT_FALSE(gone.Completed) << gone.SrcName;
    EXPECT_NE(std::string::npos, gone.LastErrMsg.find("no longer exists")) << gone.SrcName;
  }
  EXPECT_EQ(TCompareState::csNotStarted, FTables.Items(0)->CompareState) << "never opened";
}

// A side that cannot be reached, or that has no reader, ends the comparison before any table.
TEST_F(DCEngineTest, ASideThatCannotConnectEndsTheRunBeforeAnyTable) {
  AddTable(FTables, "T");
  FSource->SetRows("T", {});
  FTarget->SetRows("T", {});
  struct TCase {
    bool SourceFails;
    bool TargetFails;
    const char* Expected;
  } cases[] = {{true, false, "Could not connect to Source server"},
               {false, true, "Could not connect to Target server"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    FSource->ConnectFails = c.SourceFails;
    FTarget->ConnectFails = c.TargetFails;
    // The engine keeps its fatal state after a failed run, so it is cleared before the next one.
    // The check below then proves that this run set it.
    FEngine.ErrorState = TErrorState::esNone;
    EXPECT_FALSE(FEngine.Compare());
    EXPECT_EQ(c.Expected, FEngine.FatalErrorMsg());
    EXPECT_EQ(TErrorState::esFatal, FEngine.ErrorState);
    EXPECT_NE(std::string::npos, Alerts().find(c.SourceFails ? "The source server cannot be reached"
                                                            : "The target server cannot be reached"));
    EXPECT_EQ(0, FEngine.DataResults().Count());
  }
  // This engine has a folder and a map, so it passes those checks and gets as far as the missing
  // readers.
  TBaseDCEngine no_readers;
  no_readers.TempFolder = FFolder.Path();
  no_readers.MappedTables = &FTables;
  EXPECT_FALSE(no_readers.Compare());
  EXPECT_EQ("Source or Target reader not found", no_readers.FatalErrorMsg());
}

// The free space is counted in whole MiB: 4 MiB and a little more is not more than 4.
TEST_F(DCEngineTest, TheTempVolumeNeedsMoreThanFourMiB) {
  AddTable(FTables, "T");
  FSource->SetRows("T", IdName({{1, "a"}}));
  FTarget->SetRows("T", IdName({{1, "a"}}));
  // The division to MiB drops the extra 1000 bytes and leaves 4, and the limit asks for more than
  // 4. Five MiB, as used below, is the smallest whole number that passes.
  FEngine.FreeSpace = [](const std::filesystem::path&) { return uint64_t{4} * 1048576 + 1000; };
  EXPECT_FALSE(FEngine.Compare());
  EXPECT_EQ("Your data store " + FFolder.Path().string() +
                " does not have enough space to proceed. Space available is only 4 mb.",
            FEngine.FatalErrorMsg());
  EXPECT_EQ(0, FEngine.DataResults().Count()) << "refused before the table's result is made";
  TDC_Tables tables;
  AddTable(tables, "T");
  FEngine.MappedTables = &tables;
  FEngine.ErrorState = TErrorState::esNone;
  FEngine.FreeSpace = [](const std::filesystem::path&) { return uint64_t{5} * 1048576; };
  EXPECT_TRUE(FEngine.Compare()) << Alerts();
}

// The minutes to go are the mean of the last thirty estimates of the table: the 31st estimate
// no longer holds the first.
TEST_F(DCEngineTest, TheMinutesEstimateForgetsAllButTheLastThirty) {
  AddTable(FTables, "T");
  std::vector<std::pair<int, std::string>> rows;
  for (int id = 1; id <= 400; ++id)
    rows.push_back({id, "n"});
  FSource->SetRows("T", IdName(rows));
  FTarget->SetRows("T", IdName(rows));
  std::vector<std::string> estimates;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    // Keeps only the running texts that tell minutes. The opening texts, the completed text and
    // the estimates in seconds near the end are left out, so position n in the list is the n-th
    // estimate in minutes.
    if (Text.rfind("Comparing T @", 0) == 0 && Text.find("minute") != std::string::npos)
      estimates.push_back(Text.substr(Text.find("about")));
    return false;
  };
  // Three forced messages, then one very slow stretch, then steady half seconds.
  int calls = 0;
  int64_t now = 1000;
  // Readings one to three add a second each, the fourth adds 10000 seconds and the later ones half
  // a second. The test relies on how often the engine reads its clock: one more reading at the
  // start would put the slow stretch elsewhere and change the figures below.
  FEngine.Ticks = [&] {
    ++calls;
    now += calls <= 3 ? 1000 : calls == 4 ? 10000000 : 500;
    return now;
  };
  int awake = 0;
  FEngine.KeepAwake = [&] { ++awake; };
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_GE(estimates.size(), 31u);
  // Four rows took 10000 s and 796 of the 800 are left, so 199 times 10000 s is 1990000 s, or
  // 33166 whole minutes. The estimates after it are 1 minute each and pull the mean down slowly.
  EXPECT_EQ("about 33166 minutes to go", estimates[0]);
  EXPECT_EQ("about 1106 minutes to go", estimates[29]) << "(33166 + 29 x 1) / 30";
  EXPECT_EQ("about 1 minute to go", estimates[30]);
  EXPECT_EQ(200, awake) << "asked every fourth row read: 800 rows";
}

TEST(DCReaderChoiceTest, EachReaderComparesWithTheOtherSidesDialect) {
  using enum TLoadType;
  using enum TCvtTo;
  // The target converts to the source's dialect even when both are the same, while the source
  // converts only when the dialects differ. As soon as PostgreSQL is on either side, neither
  // converts.
  const struct {
    TLoadType Source, Target;
    TCvtTo SourceTo, TargetTo;
  } cases[] = {
      {ltSQLServer, ltSQLServer, cvtNone, cvtSQLSvr}, {ltSQLServer, ltMySQL, cvtMySQL, cvtSQLSvr},
      {ltSQLServer, ltOracle, cvtOracle, cvtSQLSvr},  {ltMySQL, ltMySQL, cvtNone, cvtMySQL},
      {ltMySQL, ltSQLServer, cvtSQLSvr, cvtMySQL},    {ltMySQL, ltOracle, cvtOracle, cvtMySQL},
      {ltOracle, ltOracle, cvtNone, cvtOracle},       {ltOracle, ltSQLServer, cvtSQLSvr, cvtOracle},
      {ltOracle, ltMySQL, cvtMySQL, cvtOracle},       {ltPostgres, ltMySQL, cvtNone, cvtNone},
      {ltMySQL, ltPostgres, cvtNone, cvtNone},        {ltPostgres, ltPostgres, cvtNone, cvtNone},
  };
  for (const auto& c : cases) {
    // Shows both load types in one number if a case fails, the source's in front.
    SCOPED_TRACE(static_cast<int>(c.Source) * 10 + static_cast<int>(c.Target));
    const auto [source, target] = ReaderConversions(c.Source, c.Target);
    EXPECT_EQ(c.SourceTo, source);
    EXPECT_EQ(c.TargetTo, target);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The window's skip list names the selected tables only: its items must land on those tables,
// not on the map's entries by position, where a table left out would shift them.
TEST_F(DCEngineTest, SkipRequestsDuringTheRunLandOnTheTablesTheyName) {
  AddTable(FTables, "A");
  AddTable(FTables, "X");
  // X stands between A and B in the map but is not selected. B is therefore entry 2 of the map but
  // second in the list of active tables, and a lookup by position would hit X.
  FTables.Items(1)->SetSelected(false);
  AddTable(FTables, "B");
  AddTable(FTables, "C");
  std::vector<std::pair<int, std::string>> rows;
  for (int id = 1; id <= 40; ++id)
    rows.push_back({id, "n"});
  for (const char* name : {"A", "B", "C"}) {
    FSource->SetRows(name, IdName(rows));
    FTarget->SetRows(name, IdName(rows));
  }
  std::string listed;
  int calls = 0;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    if (Text.rfind("Comparing", 0) == 0 && ++calls == 3) {
      // Read inside the callback, so it shows the list as it is in the middle of the run. Each
      // item is a state number, a colon and the owner with the table name; 0 means the table is to
      // be compared.
      listed = FEngine.ActiveTables();
      // The table in hand and B switched off, C too and then on again.
      FEngine.UpdateTables("3:dbo.A,3:dbo.B,3:dbo.C");
      // The later request replaces the earlier one for each table it names. C, switched off a
      // moment ago and not yet reached, is on again and is compared in full.
      FEngine.UpdateTables("3:dbo.A,3:dbo.B,0:dbo.C");
    }
    return false;
  };
  int64_t tick = 0;
  FEngine.Ticks = [&] { return tick += 500; };
  EXPECT_TRUE(FEngine.Compare());
  EXPECT_EQ(listed, "0:dbo.A,0:dbo.B,0:dbo.C");
  ASSERT_EQ(FEngine.DataResults().Count(), 2) << Alerts();
  EXPECT_EQ(Result(0).SrcName, "A");
  EXPECT_LT(Result(0).Identical, 40) << "the table in hand ends with the rows compared so far";
  // Skipping the table in hand ends it early but leaves it done and not abandoned, with a result
  // for the rows read so far. B had not begun, so it is abandoned and has no result.
  EXPECT_EQ(FTables.Items(0)->CompareState, TCompareState::csDone);
  EXPECT_EQ(Result(1).SrcName, "C");
  EXPECT_EQ(Result(1).Identical, 40);
  EXPECT_NE(Alerts().find("The table/view B was ignored during compare"), std::string::npos) << Alerts();
  EXPECT_EQ(FTables.Items(2)->CompareState, TCompareState::csAbandon);
  // Asked after the run passed them, nothing changes: A is done, X is not selected.
  FEngine.UpdateTables("3:dbo.A,3:dbo.B,3:dbo.C");
  EXPECT_EQ(FTables.Items(0)->CompareState, TCompareState::csDone);
}

// Skipping the last table while it is compared once made the whole run fail, with no results
// kept: the run returned that table's merge, cut short, as its own outcome.
TEST_F(DCEngineTest, SkippingTheLastTableWhileItIsComparedKeepsTheRun) {
  AddTable(FTables, "A");
  AddTable(FTables, "B");
  std::vector<std::pair<int, std::string>> rows;
  for (int id = 1; id <= 40; ++id)
    rows.push_back({id, "n"});
  for (const char* name : {"A", "B"}) {
    FSource->SetRows(name, IdName(rows));
    FTarget->SetRows(name, IdName(rows));
  }
  bool skipped = false;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    if (!skipped && Text.rfind("Comparing B", 0) == 0) {
      // The request is made only once, at the first progress text of table B. The flag also lets
      // the test prove that the callback was reached at all.
      skipped = true;
      // A has been compared by now, so its entry changes nothing; the list names both tables
      // because it is always the full list of active ones that is passed.
      FEngine.UpdateTables("0:dbo.A,3:dbo.B");
    }
    return false;
  };
  int64_t tick = 0;
  FEngine.Ticks = [&] { return tick += 500; };
  EXPECT_TRUE(FEngine.Compare()) << FEngine.FatalErrorMsg() << Alerts();
  ASSERT_TRUE(skipped);
  ASSERT_EQ(FEngine.DataResults().Count(), 2) << Alerts();
  EXPECT_EQ(Result(0).Identical, 40);
  EXPECT_LT(Result(1).Identical, 40) << "the skipped table ends with the rows compared so far";
  EXPECT_EQ(FTables.Items(1)->CompareState, TCompareState::csDone);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Gives the whole file as raw bytes, so entry offsets can be used on it directly. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Both stored rows of a different pair mark the fields that differ (Status bit 1), which the row
// grid and the data scripts read; the header's bitmap marks positions up to 1023 only.
TEST_F(DCEngineTest, DifferingFieldsAreMarkedInBothStoredRows) {
  std::vector<std::string> columns = {"id"};
  for (int k = 0; k < 1100; ++k)
    columns.push_back("c" + std::to_string(k));
  AddTable(FTables, "Wide", columns);
  TLarchRow source = {Int(1)};
  for (int k = 0; k < 1100; ++k)
    source.push_back(Text("v"));
  TLarchRow target = source;
  target[1] = Text("w");
  // Field 1024 is the first one beyond the header's bitmap. Its difference can be seen only in the
  // stored rows, while field 1 shows in both places.
  target[1024] = Text("w");
  FSource->SetRows("Wide", {source});
  FTarget->SetRows("Wide", {target});
  // The two codes are added up in the header. 1 and 30 give 31, a sum that neither side could give
  // alone.
  FSource->AsSrcLoadType = 1;
  FTarget->AsTgtLoadType = 30;
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_EQ(1, Result().Different);
  const auto entries = Entries(Result().Filename);
  ASSERT_EQ(2u, entries.size());
  const std::string data = ReadBytes(Result().Filename);
  for (const TIndexData& entry : entries) {
    SCOPED_TRACE(static_cast<int>(entry.Status));
    TLarchRow row;
    // Start is the row's offset in the data file and RowLength its size, so the slice is exactly
    // one stored row. The number of fields is asserted before field 1024 is used as an index.
    ASSERT_TRUE(DecodeAllFields(std::string_view(data).substr(static_cast<size_t>(entry.Start), entry.RowLength()), row));
    ASSERT_EQ(1101u, row.size());
    EXPECT_TRUE(row[1].Differs());
    EXPECT_TRUE(row[1024].Differs());
    EXPECT_FALSE(row[0].Differs());
    EXPECT_FALSE(row[2].Differs());
    EXPECT_FALSE(row[1023].Differs());
  }
  const auto header = Header(Result().Filename);
  EXPECT_TRUE(header.ColumnDiffers(1));
  EXPECT_FALSE(header.ColumnDiffers(2));
  EXPECT_FALSE(header.ColumnDiffers(1023));
  EXPECT_EQ(31, header.LoadType) << "the source reader's code plus the target reader's";
  EXPECT_EQ(kStateHasDifferences, header.Info[0]);
}

// An outcome whose rows are not stored counts in the result but 0 in the header, and a table
// whose stored outcomes never occur keeps the bare creation header.
TEST_F(DCEngineTest, OutcomesNotStoredCountZeroInTheHeader) {
  AddTable(FTables, "T");
  AddTable(FTables, "Same");
  FSource->SetRows("T", IdName({{1, "a"}, {2, "b"}, {4, "d"}}));
  FTarget->SetRows("T", IdName({{2, "b"}, {3, "c"}, {4, "x"}}));
  FSource->SetRows("Same", IdName({{1, "a"}, {2, "b"}}));
  FTarget->SetRows("Same", IdName({{1, "a"}, {2, "b"}}));
  // Leaves out the identical row with id 2 and the source-only row with id 1. What remains is the
  // target-only row as entry 0 and the pair as entries 1 and 2, which explains the first positions
  // in the header.
  FEngine.StoreIdenticalData = false;
  FEngine.StoreInSourceData = false;
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_EQ(2, FEngine.DataResults().Count());
  // The result counts what was found and the header what was stored, so the two disagree here by
  // design. Code that walks the index must take its totals from the header.
  EXPECT_EQ(1, Result(0).Identical);
  EXPECT_EQ(1, Result(0).InSource);
  const auto header = Header(Result(0).Filename);
  EXPECT_EQ((std::array<int64_t, 5>{0, 0, 1, 1, 1}), header.TotalRows);
  EXPECT_EQ((std::array<uint32_t, 3>{kNoEntry, 0, 1}), header.FirstDiff);
  EXPECT_EQ(3u, Entries(Result(0).Filename).size()) << "the target-only row and the pair";

  EXPECT_EQ(2, Result(1).Identical);
  // Both rows of this table are identical and not stored, so the index file is the header alone
  // and each first position holds kNoEntry.
  EXPECT_EQ(kIndexHeaderSize, ReadBytes(ResultIndexFileName(Result(1).Filename).string()).size());
  const auto same = Header(Result(1).Filename);
  EXPECT_EQ((std::array<int64_t, 5>{}), same.TotalRows);
  EXPECT_EQ((std::array<uint32_t, 3>{kNoEntry, kNoEntry, kNoEntry}), same.FirstDiff);
  EXPECT_EQ(kStateCreated, same.Info[0]);
}

} // namespace
} // namespace orv

#include "datacompare/datacompare_services.h"
#include "db/recorded_connection.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/oracle_connection.h"

namespace orv {
namespace {

// The factory is registered as a plain function and cannot carry a setting of its own, so the
// answer is kept here. It is read at the time of the question, so a test sets it before it asks
// for a reader.
bool gStandInSupported = false;

/// A connection that opens and answers whether its server version is supported as told.
class TStandInPhysical : public TBasePhysicalConnect {
public:
  // The recorded connection takes the place of a server, so the test needs none.
  TStandInPhysical() : TBasePhysicalConnect(std::make_unique<db::TRecordedConnection>()) {}
  bool IsSupported() const override { return gStandInSupported; }
  // The base class still does its part of the opening, but its answer is dropped and true is
  // returned. The version check alone is then left to decide whether a reader is made.
  bool OpenConnection(TBaseConnection* AConnection) override {
    TBasePhysicalConnect::OpenConnection(AConnection);
    return true;
  }
};

std::unique_ptr<TBasePhysicalConnect> StandInPhysical(TManagePreferences*) {
  return std::make_unique<TStandInPhysical>();
}

// A side whose server opens but whose version the connection does not support gives no reader:
// the run fails with the connection's words before a row is read.
TEST(DCReaderChoiceTest, AServerVersionNotSupportedGivesNoReader) {
  InstallDatacompareServices();
  RegisterPhysicalConnectFactory(TLoadType::ltOracle, &StandInPhysical);
  TOracleConnection connection;
  gStandInSupported = false;
  // The exception is caught by hand so that its exact words can be checked. ADD_FAILURE does not
  // leave the test, so the lines that restore the registration still run.
  try {
    CreateDataReader(TLoadType::ltOracle, connection, nullptr);
    ADD_FAILURE() << "a reader of an unsupported server";
  } catch (const std::exception& error) {
    EXPECT_STREQ("Connected successfully but this server version is not supported.", error.what());
  }
  gStandInSupported = true;
  EXPECT_NE(nullptr, CreateDataReader(TLoadType::ltOracle, connection, nullptr));
  RegisterOracleLoader();
}

} // namespace
} // namespace orv

#include "datacompare/sqlsvr_data_reader.h"
#include "db/connection_factory.h"

namespace orv {
namespace {

// A failed move names the side that failed, is told once, and not at all when the table's result
// says its read failures are no longer reported; either way the table cannot go on.
TEST(DCReaderBaseTest, AFailedMoveIsToldOncePerSideAndEndsTheTable) {
  const struct {
    bool Target;
    int32_t ProceedState;
    const char* Alert;
  } cases[] = {
      {false, 0, "Read failure at record 1 for Source S\r\nthe connection was lost"},
      {true, 0, "Read failure at record 1 for Target T\r\nthe connection was lost"},
      {true, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Alert ? c.Alert : "not reported");
    TDC_Tables tables;
    AddTable(tables, "S");
    TDCTable& table = *tables.Items(0);
    table.TgtTable = "T";
    TDC_Result result;
    result.SrcName = "S";
    result.TgtName = "T";
    // 0 lets the reader report a read failure; with 1 it keeps quiet. In both cases the reader
    // ends in the fatal state, so a missing alert must not be taken for a good read.
    result.ErrProceedState = c.ProceedState;
    TAlertList alerts;
    TLarchRow fields;
    TMemoryDataReader reader;
    reader.IsTgt = c.Target;
    // Used without an engine, the reader needs its surroundings set by hand: the list for alerts,
    // the row to fill and the current result. It only points to them, and they are declared before
    // it so that they outlive it.
    reader.DataAlerts = &alerts;
    reader.RecData = &fields;
    reader.CurrentResult = &result;
    reader.SetRows(c.Target ? "T" : "S", IdName({{1, "a"}, {2, "b"}, {3, "c"}}));
    reader.FailMoveAfter(c.Target ? "T" : "S", 1);
    ASSERT_TRUE(reader.Prepare(table));
    // The first move succeeds and counts row 1. The second fails, returns false and leaves the
    // count at 1, which is why the alert names record 1, the last row that was read.
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(1, reader.CurrentTableRow);
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(TErrorState::esFatal, reader.ErrorState);
    EXPECT_EQ(1, reader.CurrentTableRow) << "a failed move counts no row";
    if (!c.Alert) {
      EXPECT_EQ(0, alerts.Count());
      continue;
    }
    ASSERT_EQ(1, alerts.Count());
    EXPECT_EQ(c.Alert, alerts.Items(0)->Msg);
    EXPECT_EQ(TErrorState::esBad, alerts.Items(0)->AlertType);
    EXPECT_EQ(c.Alert, reader.LastErrorMgr);
    EXPECT_EQ(0, result.ErrProceedState);
  }
}

// Before a table is prepared and after it is closed a reader is at its end, and a move there
// does nothing; emptying no fields is harmless.
TEST(DCReaderBaseTest, AReaderWithNoOpenQueryIsAtItsEnd) {
  TSQLSvrDataReader reader(db::CreateConnection(db::TDbProvider::dpSQLServer), db::TDbConnectParams{});
  EXPECT_TRUE(reader.GetEOF());
  // A move without an open query answers true although no row was read. A loop over rows must
  // therefore ask GetEOF for the end and use Next only to learn of a failure.
  EXPECT_TRUE(reader.Next());
  EXPECT_EQ(0, reader.CurrentTableRow);
  reader.Close();
  EXPECT_TRUE(reader.GetEOF());
  // Called once before a row is attached and once after. The first call must cope with the absent
  // row, and the second empties the attached one without detaching it.
  reader.ClearData();
  TLarchRow fields = {Int(1)};
  reader.RecData = &fields;
  reader.ClearData();
  EXPECT_TRUE(fields.empty());
  EXPECT_FALSE(reader.MatchNullOption()) << "no options: false";
  EXPECT_FALSE(reader.RightTrimOption());
}

} // namespace
} // namespace orv

#include "model/mysql_connection.h"

namespace orv {
namespace {

// A MySQL side pads no fixed-length text: the reader of the other side is told, before the first
// table, so that it trims its own; a MySQL side itself is not told of its own kind.
TEST_F(DCEngineTest, TheSideFacingMySQLIsToldBeforeTheFirstTable) {
  AddTable(FTables, "T");
  FSource->SetRows("T", IdName({{1, "a"}}));
  FTarget->SetRows("T", IdName({{1, "a"}}));
  TMySQLConnection mysql;
  TOracleConnection oracle;
  // What a side is gets decided by the type of its connection, as both readers here are plain
  // memory readers. Each reader is told about the other side, so the source learns of MySQL and
  // the target, facing Oracle, does not.
  FSource->Connection = &oracle;
  FTarget->Connection = &mysql;
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  EXPECT_TRUE(FSource->HasMySQL);
  EXPECT_FALSE(FTarget->HasMySQL);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Without a row total the progress counts rows and tells the time taken, a total of 0 reaching
// the command as -1; between forced messages at most one is sent per 400 ms.
TEST_F(DCEngineTest, ProgressWithoutATotalCountsRowsAndTheTimeTaken) {
  AddTable(FTables, "T");
  std::vector<std::pair<int, std::string>> rows;
  for (int id = 1; id <= 12; ++id)
    rows.push_back({id, "n"});
  for (TMemoryDataReader* side : {FSource, FTarget}) {
    // The rows are copied into the function given to the reader, because this variable is gone
    // when the loop moves on and long before the compare reads its first row.
    const auto all = IdName(rows);
    side->SetRowSource(
        "T", [all](int64_t Index, TLarchRow& Row) {
          if (Index >= static_cast<int64_t>(all.size()))
            return false;
          Row = all[static_cast<size_t>(Index)];
          return true;
        });
  }
  std::vector<std::pair<std::string, int64_t>> sent;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t Total) {
    sent.emplace_back(Text, Total);
    return false;
  };
  // Half seconds, then two minutes before the second row count, then 100 ms steps.
  int calls = 0;
  int64_t now = 1000;
  FEngine.Ticks = [&] {
    ++calls;
    // Readings one to four add half a second each, the fifth adds two minutes and the later ones
    // 100 ms. The long step gives the text in minutes, and the short ones bring the 400 ms limit
    // between messages into play.
    now += calls <= 4 ? 500 : calls == 5 ? 120000 : 100;
    return now;
  };
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_GE(sent.size(), 6u);
  EXPECT_EQ("Comparing T @ 0 rows, Processing 1 of 1", sent[2].first);
  EXPECT_EQ(-1, sent[2].second);
  EXPECT_EQ("Comparing T @ 4 rows, Processing 1 of 1|Last 4 records in 0.5s with unknown total remaining,taken 0 second",
            sent[3].first);
  EXPECT_EQ(
      "Comparing T @ 8 rows, Processing 1 of 1|Last 4 records in 120.0s with unknown total remaining,taken 2 minutes",
      sent[4].first);
  // 12, 16 and 20 rows come 100, 200 and 300 ms after the last message: only 24 is sent.
  EXPECT_EQ(
      "Comparing T @ 24 rows, Processing 1 of 1|Last 16 records in 0.4s with unknown total remaining,taken 2 minutes",
      sent[5].first);
  EXPECT_EQ(-1, sent[5].second);
}

/// A reader whose driver throws while it hands over the third row.
class TThrowingReader : public TMemoryDataReader {
public:
  int64_t FillRecData() override {
    // Throws before the base class fills anything, so the third row is never handed over. The
    // counter is not reset, so the reader throws once in its life.
    if (++FCalls == 3)
      throw std::runtime_error("the driver gave up");
    return TMemoryDataReader::FillRecData();
  }

private:
  int FCalls = 0;
};

// Whatever throws while a table's rows are merged is told with the table's rows so far, and the
// table fails: its result never reads as complete.
TEST_F(DCEngineTest, AThrowDuringTheMergeFailsTheTable) {
  AddTable(FTables, "T");
  auto source = std::make_unique<TThrowingReader>();
  source->SetRows("T", IdName({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}));
  // The engine now has this reader as its source and the one from the set-up is replaced, so
  // FSource must not be used in the rest of the test.
  FEngine.SetSrcReader(std::move(source));
  FTarget->SetRows("T", IdName({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}));
  EXPECT_FALSE(FEngine.Compare());
  EXPECT_NE(std::string::npos, Alerts().find("Process failed during scanning records: the driver gave up")) << Alerts();
  EXPECT_EQ(TCompareState::csError, FTables.Items(0)->CompareState);
  EXPECT_FALSE(Result().Completed);
}

// A temporary data folder that is not set or does not exist gives way to the first folder set of
// the others; when that one does not exist either, there is none, and nothing is compared.
TEST_F(DCEngineTest, TheTempFolderFallsBackToTheFirstFolderSet) {
  AddTable(FTables, "T");
  FSource->SetRows("T", IdName({{1, "a"}}));
  FTarget->SetRows("T", IdName({{1, "a"}}));
  const auto scripts = FFolder.Path() / "scripts";
  std::filesystem::create_directory(scripts);
  FEngine.TempFolder = FFolder.Path() / "missing";
  // The empty path counts as not set and is passed over. The second folder is the first one set,
  // and the third is there to show that the search stops before it.
  FEngine.FallbackFolders = {"", scripts, FFolder.Path()};
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  // The engine writes its choice back into TempFolder, so later users of the setting see the
  // folder in which the files really are.
  EXPECT_EQ(scripts, FEngine.TempFolder);
  EXPECT_EQ(scripts, std::filesystem::path(Result().Filename).parent_path());

  TDC_Tables tables;
  AddTable(tables, "T");
  FEngine.MappedTables = &tables;
  FEngine.TempFolder.clear();
  // Only the first folder that is set gets a chance. The scripts folder exists, but it comes after
  // one that is set and missing, so it is not tried and TempFolder stays empty.
  FEngine.FallbackFolders = {FFolder.Path() / "gone", scripts};
  EXPECT_FALSE(FEngine.Compare());
  EXPECT_EQ("The temp folder has not been defined. See system settings", FEngine.FatalErrorMsg());
  EXPECT_TRUE(FEngine.TempFolder.empty());
}

// A fatal alert reaches the command at once, through the progress channel.
TEST_F(DCEngineTest, AFatalAlertIsPassedOnAtOnce) {
  AddTable(FTables, "T");
  FSource->SetRows("T", IdName({{1, "a"}}));
  FTarget->SetRows("T", IdName({{1, "a"}}));
  FEngine.FreeSpace = [](const std::filesystem::path&) { return uint64_t{1048576}; };
  std::vector<std::string> sent;
  FEngine.OnProcess = [&](const std::string& Text, int64_t, int64_t) {
    sent.push_back(Text);
    return false;
  };
  EXPECT_FALSE(FEngine.Compare());
  // Exactly two texts: the opening of the table and then the fatal message itself, the same words
  // FatalErrorMsg gives. A command that shows progress needs no other way to learn why the run
  // ended.
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ("Opening 1 of 1 - T ", sent[0]);
  EXPECT_EQ(FEngine.FatalErrorMsg(), sent[1]);
  EXPECT_NE(std::string::npos, sent[1].find("Space available is only 1 mb.")) << sent[1];
}

// A table's result names both sides, says whether they are views, and points back to its place
// in the map, counting the tables left out before it.
TEST_F(DCEngineTest, AResultNamesItsTableAndItsPlaceInTheMap) {
  AddTable(FTables, "Off");
  FTables.Items(0)->SetSelected(false);
  AddTable(FTables, "V");
  AddTable(FTables, "W");
  // Both owners and the target's name are changed, so the source and target fields of the result
  // all differ and a mix-up between them would show.
  TDCTable& view = *FTables.Items(1);
  view.SrcOwner = "sales";
  view.TgtTable = "V2";
  view.TgtOwner = "archive";
  view.IsSrcView = true;
  FTables.Items(2)->IsSrcView = FTables.Items(2)->IsTgtView = true;
  FSource->SetRows("V", IdName({{1, "a"}}));
  FTarget->SetRows("V2", IdName({{1, "a"}}));
  FSource->SetRows("W", IdName({{1, "a"}}));
  FTarget->SetRows("W", IdName({{1, "a"}}));
  TOptions options;
  FEngine.SetLoadOptions(&options);
  // The readers get the same pointer and not a copy, so the options object must stay alive while
  // they are in use.
  EXPECT_EQ(&options, FSource->LoadOptions) << "the readers share the project's options";
  EXPECT_EQ(&options, FTarget->LoadOptions);
  ASSERT_TRUE(FEngine.Compare()) << Alerts();
  ASSERT_EQ(2, FEngine.DataResults().Count());
  const TDC_Result& first = Result(0);
  EXPECT_EQ("V", first.SrcName);
  EXPECT_EQ("sales", first.SrcOwner);
  EXPECT_EQ("V2", first.TgtName);
  EXPECT_EQ("archive", first.TgtOwner);
  EXPECT_EQ(1, first.ObjectType) << "one side a view";
  // The place in the map counts from 0 and includes the unselected table in front. Result 0
  // therefore points to entry 1, and whoever goes from a result back to its table must use this
  // index and not the result's own position.
  EXPECT_EQ(1, first.MappedTableIndex);
  EXPECT_EQ(2, Result(1).ObjectType) << "both sides views";
  EXPECT_EQ(2, Result(1).MappedTableIndex);
}

} // namespace
} // namespace orv
