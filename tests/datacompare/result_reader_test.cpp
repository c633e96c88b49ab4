// Reading result files back: navigation along outcomes, tagged rows, side-by-side pairs, the row
// filter, selection changes through the indexer, and the exports.

#include "datacompare/result_reader.h"
#include "datacompare/selection_indexer.h"

#include "core/temp_folder.h"
#include "project/data_option_families.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace orv {
namespace {

using test::TTempFolder;

// The bit with value 2 in Status marks a value that differs from the other side. The reader gives
// such a plain text cell tag 1, and an unmarked one tag 0.
TLarchData Text(const std::string& Value, bool Differs = false) {
  TLarchData field;
  field.ValType = 1;
  field.NumForm = {0, -1};
  field.Value = Value;
  if (Differs)
    field.Status |= 2;
  return field;
}
TLarchData NullText() {
  // The cell keeps its text type and then turns null, with the differ bit off, so the reader gives
  // it tag 3. A test that needs a differing null sets the bit itself and gets tag 5.
  TLarchData field = Text("");
  field.SetNull();
  return field;
}

// Reads in binary mode, so byte-order marks and \r\n line ends reach the comparisons byte for
// byte. A path that cannot be opened gives an empty string, which then fails the caller's
// comparison instead of throwing.
std::string ReadAll(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets its own folder and a freshly written seven-row file, so tests that rewrite
// selections do not disturb one another. The tests write outcomes as bare numbers: 0 identical, 1
// only in source, 2 only in target, 3 the source row of a different pair, 4 its target row.
class ResultReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Entries: 0 in source, 1 identical, 2/3 a different pair, 4 in target, 5/6 a different pair.
    TResultFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(FFolder.Path(), "T", error));
    // Rows of every kind start out selected. The selection tests lean on this: an entry whose
    // change was dropped is recognised by still being selected.
    const TResultFileWriter::TSelection all{true, true, true, true};
    writer.StoreRow(TRowOutcome::roInSource, 1, {Text("1"), Text("only source")}, all);
    writer.StoreRow(TRowOutcome::roIdentical, 1, {Text("2"), Text("same")}, all);
    // A different pair is two entries stored one after the other, source row first. Both carry the
    // same key value, here 3, and the side-by-side reading joins them again. The null in the
    // target row is left without the differ bit on purpose, so its tag is the plain null one.
    writer.StoreRow(TRowOutcome::roDiffSource, 1, {Text("3"), Text("a\"b", true)}, all);
    writer.StoreRow(TRowOutcome::roDiffTarget, 2, {Text("3"), NullText()}, all);
    writer.StoreRow(TRowOutcome::roInTarget, 2, {Text("4"), Text("<b>&")}, all);
    writer.StoreRow(TRowOutcome::roDiffSource, 1, {Text("5"), Text("x", true)}, all);
    writer.StoreRow(TRowOutcome::roDiffTarget, 2, {Text("5"), Text("y", true)}, all);
    // The counts go by outcome number, not by the order in which rows were stored: 1 identical, 1
    // in source, 1 in target, 2 source rows and 2 target rows of pairs, together the 7 entries.
    ASSERT_TRUE(writer.Finish(11, {1, 1, 1, 2, 2}));
    FFile = writer.DataPath();
  }

  // Collects entry numbers by asking for the next entry until the reader fails or stands at its
  // end. With the third argument false, GetIndex follows the restriction from where the reader
  // stands, so the 0 passed each time does not restart the walk; ResetIndex does that. The limit
  // of 10 steps, above the 7 entries, ends the test even if a link chain ran in a circle.
  std::vector<int64_t> Walk(TDC_Data& Data) {
    std::vector<int64_t> rows;
    TIndexData entry;
    for (int step = 0; step < 10; ++step) {
      if (!Data.GetIndex(0, entry, false, false) || Data.AtEOF())
        break;
      rows.push_back(entry.ID);
    }
    return rows;
  }

  TTempFolder FFolder;
  std::filesystem::path FFile;
};

TEST_F(ResultReaderTest, NavigationAlongOutcomes) {
  TDC_Data data;
  // A failed Open leaves a reader that reports no rows and can still be opened on another path, as
  // the next steps do with the same object.
  EXPECT_FALSE(data.Open(FFolder / "missing.Tmp", true));
  EXPECT_EQ(0, data.TotalRows());
  ASSERT_TRUE(data.Open(FFile, true));
  EXPECT_EQ(7, data.TotalRows());
  data.RestrictToType = true;
  data.RestrictValue = 3;
  EXPECT_EQ((std::vector<int64_t>{2, 3, 5, 6}), Walk(data));
  data.ResetIndex();
  // With target rows skipped, each pair is met once, through its source row: 2 stands for 2 and 3,
  // and 5 for 5 and 6.
  data.IgnoreTargetDiff = true;
  EXPECT_EQ((std::vector<int64_t>{2, 5}), Walk(data));
  data.ResetIndex();
  // Value 9 walks all but the identical entries. IgnoreTargetDiff is still on from the step
  // before, yet target rows 3 and 6 are expected: the switch thins out the chain of kind 3, not
  // this walk.
  data.RestrictValue = 9;
  std::vector<int64_t> not_identical;
  TIndexData entry;
  while (data.GetIndex(0, entry, false, false) && !data.AtEOF() && not_identical.size() < 10)
    not_identical.push_back(entry.ID);
  EXPECT_EQ((std::vector<int64_t>{0, 2, 3, 4, 5, 6}), not_identical);
  data.RestrictToType = false;
  data.RestrictValue = 0;
  // Rows count from 0, so 7 is the first number past the end. The failed read must also reset the
  // current entry to roNone, or a caller would go on with the entry read before.
  EXPECT_FALSE(data.GetRowByNumber(7));
  EXPECT_EQ(TRowOutcome::roNone, data.IDx().Status);
}

TEST_F(ResultReaderTest, EntriesInBlocksAndRowsReadInAnyOrder) {
  TDC_Data data;
  std::vector<TIndexData> entries;
  EXPECT_EQ(data.ReadEntries(0, 4, entries), 0) << "closed";
  ASSERT_TRUE(data.Open(FFile, true));
  // The call asks for 100 entries from number 2 on and gets entries 2 to 6, which is 5. The vector
  // is filled from its own index 0, so entries[4] below is entry 6, the target row of the last
  // pair.
  ASSERT_EQ(data.ReadEntries(2, 100, entries), 5) << "as many as the file holds";
  EXPECT_EQ(entries[0].ID, 2u);
  EXPECT_EQ(entries[0].Status, TRowOutcome::roDiffSource);
  EXPECT_EQ(entries[4].Status, TRowOutcome::roDiffTarget);
  EXPECT_EQ(data.ReadEntries(7, 1, entries), 0) << "past the end";
  EXPECT_EQ(data.ReadEntries(-1, 1, entries), 0);
  // Rows come from a block of the row data file, whichever order they are asked in.
  ASSERT_EQ(data.ReadEntries(0, 7, entries), 7);
  const char* expected[] = {"only source", "same", "a\"b", "(Null)", "<b>&", "x", "y"};
  // Going from 6 down to 0 makes each read lie before the last one, and the second pass starts
  // with a jump from the first row to the last. Both must give the same text whatever block the
  // reader holds at that moment.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 6; k >= 0; --k) {
      TDCCellList cells;
      ASSERT_TRUE(data.GetRow(entries[static_cast<size_t>(k)].Start, entries[static_cast<size_t>(k)].RowLength(), cells));
      ASSERT_EQ(cells.size(), 2u);
      EXPECT_EQ(cells[1].Text, expected[k]) << k;
    }
  }
  TDCCellList cells;
  // The start is valid and only the length is too long. The reader must refuse the row rather than
  // return cells built from fewer bytes than asked for.
  EXPECT_FALSE(data.GetRow(entries[6].Start, entries[6].RowLength() + 1000, cells)) << "a row past the file's end";
}

TEST_F(ResultReaderTest, RowsSideBySideAndTheFilter) {
  TDC_Data data;
  ASSERT_TRUE(data.Open(FFile, true));
  ASSERT_TRUE(data.GetRowByNumber(2));
  ASSERT_EQ(2u, data.DRecord().size());
  EXPECT_EQ("a\"b", data.DRecord()[1].Text);
  EXPECT_EQ(1, data.DRecord()[1].Tag);
  TIndexData entry;
  // With the third argument true, GetIndex goes straight to the numbered entry, whatever the
  // navigation is set to.
  ASSERT_TRUE(data.GetIndex(2, entry, true, false));
  TDCCellList cells;
  // With 0 leading columns the cells come in pairs, source then target of each value: id, id,
  // name, name. The name of the source row is therefore cell 2 and that of the target row cell 3.
  ASSERT_TRUE(data.GetSideBySideRow(entry, cells, 0));
  ASSERT_EQ(4u, cells.size());
  EXPECT_EQ("a\"b", cells[2].Text);
  EXPECT_EQ("(Null)", cells[3].Text);
  EXPECT_EQ(3, cells[3].Tag);
  data.FilterActive = true;
  // IsFiltered answers true when the row holds the filter text, so true means the row stays in
  // view. The stored text is in lower case: it matches while case is ignored and no longer does
  // once CaseSensitiveFilter is on.
  data.Filter = "ONLY SOURCE";
  ASSERT_TRUE(data.GetIndex(0, entry, true, false));
  EXPECT_TRUE(data.IsFiltered(entry.Start, entry.RowLength()));
  data.CaseSensitiveFilter = true;
  EXPECT_FALSE(data.IsFiltered(entry.Start, entry.RowLength()));
}

TEST_F(ResultReaderTest, SideBySideExportWritesOneRowPerPairAndTheKeyOnce) {
  TDC_Data data;
  ASSERT_TRUE(data.Open(FFile, true));
  TBaseDataExportOptions options;
  options.TextQualifier = 1;
  options.OutputFormat = 2;
  options.NullAs = "NULL";
  auto head = [](const char* Caption, int Position, bool IsIndex, bool IsTarget) {
    THeadInfo info;
    info.Caption = Caption;
    info.OriginalPos = Position;
    info.IsIndex = IsIndex;
    info.TgtCol = IsTarget;
    return info;
  };
  // The side-by-side header has two leading columns, then each compared column twice, with TgtCol
  // set on the target's copy. The key's two copies hold the same value, so the export writes only
  // one; the other columns keep both.
  const std::vector<THeadInfo> header = {head("Inc", 0, false, false),  head("Status", 1, false, false),
                                         head("id", 2, true, false),    head("id", 3, true, true),
                                         head("name", 4, false, false), head("name", 5, false, true)};
  std::filesystem::path file = FFolder / "pairs";
  // The path is passed by reference and comes back with the extension that fits the format, which
  // is why the file is read through the same variable. The result counts pairs, not entries: 2
  // lines for entries 2, 3, 5 and 6.
  EXPECT_EQ(2, data.ExportDataSideMode(file, 3, 1, &header, &options, false, false));
  EXPECT_EQ(".csv", file.extension());
  EXPECT_EQ("\xEF\xBB\xBF\"id\",\"name\",\"name\"\r\n\"3\",\"a\"\"b\",\"NULL\"\r\n\"5\",\"x\",\"y\"\r\n",
            ReadAll(file));
  // The reader's navigation is as it was before the export.
  EXPECT_FALSE(data.SideMode);
  EXPECT_FALSE(data.RestrictToType);
  EXPECT_EQ(0, data.RestrictValue);

  std::filesystem::path page = FFolder / "pairs";
  EXPECT_EQ(2, data.ExportDataSideMode(page, 3, 2, &header, &options, false, false));
  const std::string html = ReadAll(page);
  EXPECT_NE(std::string::npos, html.find("font-size:10px; margin-bottom")) << html;
  EXPECT_NE(std::string::npos, html.find("<th>id</th><th>name</th><th>name</th>\r\n</tr>")) << html;
  EXPECT_NE(std::string::npos, html.find("<tr><td>5</td><td>x</td><td>y</td></tr>\r\n")) << html;
  EXPECT_EQ(std::string::npos, html.find("background-color: #")) << "no colour, side or outcome cell";
}

TEST_F(ResultReaderTest, SelectionChangesApplyInOrder) {
  TIndexer2 indexer;
  indexer.AddItem(FFile.string(), 0, false, 1, true, false);
  indexer.AddItem(FFile.string(), 3, false, 3, true, false); // 3 also reaches its outcome-4 partner
  indexer.AddItem(FFile.string(), 4, false, 1, true, false); // wrong outcome: dropped
  indexer.Execute();
  indexer.AddItem(FFile.string(), 0, true, 0, true, false); // the later batch wins
  indexer.Execute();
  indexer.WaitAll();
  EXPECT_FALSE(indexer.Active());
  TDC_Data data;
  ASSERT_TRUE(data.Open(FFile, true));
  TIndexData entry;
  ASSERT_TRUE(data.GetIndex(0, entry, true, false));
  EXPECT_TRUE(entry.Selected);
  EXPECT_EQ(2, entry.ManualSelect);
  ASSERT_TRUE(data.GetIndex(3, entry, true, false));
  EXPECT_FALSE(entry.Selected);
  EXPECT_EQ(1, entry.ManualSelect);
  ASSERT_TRUE(data.GetIndex(4, entry, true, false));
  EXPECT_TRUE(entry.Selected);
  EXPECT_EQ(2, data.Test());
  data.Close();

  indexer.ClearManual(FFile.string(), false);
  indexer.Execute();
  indexer.WaitAll();
  ASSERT_TRUE(data.Open(FFile, true));
  for (int64_t row = 0; row < 7; ++row) {
    ASSERT_TRUE(data.GetIndex(row, entry, true, false));
    EXPECT_FALSE(entry.Selected);
    EXPECT_EQ(0, entry.ManualSelect);
  }
}

// A view of one kind walks the reader's navigation: the kind's link chain (both rows of each
// different pair unless the target rows are skipped), or every entry but the identical ones.
TEST_F(ResultReaderTest, NavigatedEntriesFollowTheRestriction) {
  TDC_Data data;
  // The reader is opened for writing because the end of the test changes a selection through it.
  ASSERT_TRUE(data.Open(FFile, /*ReadOnly=*/false));
  auto numbers = [&] {
    std::vector<int64_t> out;
    for (const auto& [number, entry] : data.NavigatedEntries()) {
      // The number handed out with an entry must be the entry's own ID, also when the walk jumps
      // over others; a view can then use it to address the entry later.
      EXPECT_EQ(static_cast<uint32_t>(number), entry.ID);
      out.push_back(number);
    }
    return out;
  };
  const struct {
    bool Restrict;
    int Value;
    bool IgnoreTarget;
    std::vector<int64_t> Expected;
  } cases[] = {
      {false, 0, false, {0, 1, 2, 3, 4, 5, 6}}, {true, 3, false, {2, 3, 5, 6}}, {true, 3, true, {2, 5}},
      {true, 1, false, {0}},                    {true, 2, false, {4}},          {true, 9, false, {0, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    data.RestrictToType = c.Restrict;
    data.RestrictValue = c.Value;
    data.IgnoreTargetDiff = c.IgnoreTarget;
    const auto found = numbers();
    EXPECT_EQ(c.Expected, found);
  }
  // Only the rows a kind's selection takes, when unselected rows are left out.
  data.RestrictToType = true;
  data.RestrictValue = 3;
  // The change reaches entry 5 alone. Its partner 6 stays selected and is still listed, so the
  // rows of a pair are left out one by one and not as a pair.
  ASSERT_TRUE(data.WriteSelectChange(5, false, 3, /*IsManual=*/true));
  data.IncludeNotSelected = false;
  data.DefaultSelect = true;
  EXPECT_EQ((std::vector<int64_t>{2, 3, 6}), numbers());
}

// UTF-7, the fourth output format: no byte-order mark, and what is not plain ASCII is base64.
TEST_F(ResultReaderTest, AUtf7ExportHasNoMarkAndEncodesWhatIsNotPlain) {
  TDC_Data data;
  ASSERT_TRUE(data.Open(FFile, true));
  TBaseDataExportOptions options;
  options.TextQualifier = 0;
  options.OutputFormat = 3;
  const std::vector<THeadInfo> header = {{.Caption = "", .OriginalPos = 0, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "Side", .OriginalPos = 1, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "Kind", .OriginalPos = 2, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "id", .OriginalPos = 3, .IsIndex = true, .HintVal = ""},
                                         {.Caption = "name", .OriginalPos = 4, .IsIndex = false, .HintVal = ""}};
  std::filesystem::path file = FFolder / "seven";
  // The three characters are encoded from their UTF-16 bytes. The first one, 00 3C, becomes ADw
  // between + and -, then b stands as it is, and the next two, 00 3E 00 26, share the single run
  // AD4AJg.
  EXPECT_EQ(1, data.ExportData(file, 2, 1, &header, &options, false, false));
  EXPECT_EQ("id,name\r\n4,+ADw-b+AD4AJg-\r\n", ReadAll(file)) << "<b>& in the target row";
}

// One batch may hold changes of two tables: each file is opened in its turn. A batch never
// started when the indexer goes is dropped unapplied.
TEST_F(ResultReaderTest, TwoFilesInOneBatchAndADroppedBatch) {
  TResultFileWriter other;
  std::string error;
  ASSERT_TRUE(other.Create(FFolder.Path(), "U", error));
  other.StoreRow(TRowOutcome::roInSource, 1, {Text("9"), Text("u")}, {});
  ASSERT_TRUE(other.Finish(11, {0, 1, 0, 0, 0}));
  {
    TIndexer2 indexer;
    indexer.AddItem(FFile.string(), 0, false, 1, true, false);
    indexer.AddItem(other.DataPath().string(), 0, true, 1, true, false);
    // A path that cannot be opened must not stop the changes of the other tables in the batch. It
    // is kept in FailedFiles, where the owner can look it up after waiting.
    indexer.AddItem((FFolder / "gone.Tmp").string(), 0, true, 0, true, false);
    indexer.Execute();
    indexer.WaitAll();
    EXPECT_EQ(std::vector<std::string>{(FFolder / "gone.Tmp").string()}, indexer.FailedFiles());
    // AddItem only queues; without an Execute the change belongs to no started batch. The block
    // ends here so that the indexer is destroyed before the file is checked.
    indexer.AddItem(FFile.string(), 4, false, 2, true, false); // queued, never started
  }
  TDC_Data data;
  TIndexData entry;
  ASSERT_TRUE(data.Open(FFile, true));
  ASSERT_TRUE(data.ReadEntryAt(0, entry));
  EXPECT_FALSE(entry.Selected);
  EXPECT_EQ(1, entry.ManualSelect);
  ASSERT_TRUE(data.ReadEntryAt(4, entry));
  EXPECT_TRUE(entry.Selected) << "the batch never started is not applied";
  EXPECT_EQ(0, entry.ManualSelect);
  // Opening another path on a reader that is already open moves it to that file, so entry 0 is now
  // the single row of the second table.
  ASSERT_TRUE(data.Open(other.DataPath(), true));
  ASSERT_TRUE(data.ReadEntryAt(0, entry));
  EXPECT_TRUE(entry.Selected);
  EXPECT_EQ(2, entry.ManualSelect);
}

// Each started batch says that it has ended, from its own thread and once its changes are in
// the file: its owner goes on from that report instead of waiting. A start with nothing queued
// starts nothing and says nothing.
TEST_F(ResultReaderTest, EachStartedBatchReportsItsEndOnceWritten) {
  // These are atomic because the callback writes them on the batch's thread. They are declared
  // outside the block, so they outlive the indexer, whose destructor still waits for a running
  // batch that uses them.
  std::atomic<int> reports{0};
  std::atomic<bool> written{false};
  std::atomic<bool> on_main{false};
  const std::thread::id main = std::this_thread::get_id();
  const std::string file = FFile.string();
  {
    TIndexer2 indexer;
    indexer.SetOnBatchDone([&] {
      // The flag is combined with its former value, so that one report on the main thread is
      // remembered even if a later one comes from another thread.
      on_main = on_main || std::this_thread::get_id() == main;
      // Only the first report looks into the file. The second batch selects entry 0 again, and
      // checking it there would turn the flag back to false.
      if (++reports > 1)
        return;
      TDC_Data data;
      TIndexData entry;
      written = data.Open(file, true) && data.ReadEntryAt(0, entry) && !entry.Selected;
    });
    EXPECT_FALSE(indexer.Execute()) << "nothing queued";
    indexer.AddItem(file, 0, false, 1, true, false);
    EXPECT_TRUE(indexer.Execute());
    // WaitAll covers the callback as well as the writing, otherwise the count checked next could
    // still be 0.
    indexer.WaitAll();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(written) << "the report comes after the write";
    indexer.AddItem(file, 0, true, 0, true, false);
    indexer.AddItem(file, 2, false, 0, true, false);
    EXPECT_TRUE(indexer.Execute());
  }
  EXPECT_EQ(reports, 2) << "freeing the indexer waits for the running batch, which still reports";
  EXPECT_FALSE(on_main);
}

// Letting go of the indexer while a started batch still runs waits for it: every change lands.
TEST_F(ResultReaderTest, FreeingTheIndexerWaitsForARunningBatch) {
  {
    TIndexer2 indexer;
    // This makes 150 changes in one batch, so it can still be running when the block ends. The
    // rounds alternate between selecting and unselecting; the last one, 49, is odd and unselects,
    // which gives the expected state only if every change is applied in order.
    for (int round = 0; round < 50; ++round)
      for (int64_t row : {0, 2, 4})
        indexer.AddItem(FFile.string(), row, round % 2 == 0, 0, true, false);
    indexer.Execute();
  }
  TDC_Data data;
  TIndexData entry;
  ASSERT_TRUE(data.Open(FFile, true));
  for (int64_t row : {0, 2, 4}) {
    ASSERT_TRUE(data.ReadEntryAt(row, entry));
    EXPECT_FALSE(entry.Selected) << row;
    EXPECT_EQ(1, entry.ManualSelect) << row;
  }
}

TEST_F(ResultReaderTest, CsvAndHtmlExports) {
  TDC_Data data;
  ASSERT_TRUE(data.Open(FFile, true));
  TBaseDataExportOptions options;
  options.TextQualifier = 1;
  options.OutputFormat = 2;
  // This word is a special case: a null is written as an empty value, not as the word itself. Any
  // difference between null and empty text is lost that way; the later exports use NULL and show
  // it as text.
  options.NullAs = "{empty}";
  const std::vector<THeadInfo> header = {{.Caption = "", .OriginalPos = 0, .IsIndex = false, .HintVal = ""}, {.Caption = "Side", .OriginalPos = 1, .IsIndex = false, .HintVal = ""}, {.Caption = "Kind", .OriginalPos = 2, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "id", .OriginalPos = 3, .IsIndex = true, .HintVal = "Data Type: int"}, {.Caption = "name", .OriginalPos = 4, .IsIndex = false, .HintVal = "Data Type: varchar(10)"}};
  std::filesystem::path file = FFolder / "export.txt";
  // An extension given by the caller is replaced, export.txt becoming export.csv. Kind 0 takes all
  // 7 rows, target rows included, each on its own line.
  EXPECT_EQ(7, data.ExportData(file, 0, 1, &header, &options, false, false));
  EXPECT_EQ(".csv", file.extension());
  EXPECT_EQ("\xEF\xBB\xBF\"id\",\"name\"\r\n\"1\",\"only source\"\r\n\"2\",\"same\"\r\n\"3\",\"a\"\"b\"\r\n"
            "\"3\",\"\"\r\n\"4\",\"<b>&\"\r\n\"5\",\"x\"\r\n\"5\",\"y\"\r\n",
            ReadAll(file));
  options.NullAs = "NULL";
  // Kind 3 takes both rows of each different pair.
  EXPECT_EQ(4, data.ExportData(file, 3, 1, &header, &options, /*Append=*/true, false));
  const std::string appended = ReadAll(file);
  const std::string tail = "\"3\",\"a\"\"b\"\r\n\"3\",\"NULL\"\r\n\"5\",\"x\"\r\n\"5\",\"y\"\r\n";
  ASSERT_GT(appended.size(), tail.size());
  EXPECT_EQ(tail, appended.substr(appended.size() - tail.size())) << "no BOM and no header when appending";
  // The byte EF occurs only in the byte-order mark here, since all the data is ASCII, so one
  // occurrence means that appending added no second mark.
  EXPECT_EQ(1u, std::count(appended.begin(), appended.end(), '\xEF'));

  std::filesystem::path page = FFolder / "export";
  EXPECT_EQ(1, data.ExportData(page, 2, 2, &header, &options, false, false));
  const std::string html = ReadAll(page);
  EXPECT_NE(std::string::npos, html.find("<td>B</td><td>2</td><td>4</td><td>&lt;b&gt;&amp;</td>")) << html;
  EXPECT_EQ(std::string::npos, html.find("<b>&")) << "database text never becomes markup";
}

} // namespace
} // namespace orv

#include "core/text_encoding.h"

#include <cstring>

namespace orv {
namespace {

// A variant value is held as UTF-16 bytes, unlike the plain text cells, and NumForm carries the
// variant kind from which the reader builds the tag.
TLarchData Variant(int8_t Kind, const std::string& Text, bool Differs) {
  TLarchData field;
  field.ValType = 34;
  field.NumForm = {Kind, 0};
  field.Value = Utf8ToUtf16Bytes(Text);
  if (Differs)
    field.Status |= 2;
  return field;
}

// The row grid reads rows with its own leading columns in front (three, two side by side); a
// variant value's tag carries its variant type, and a NULL that differs has a tag of its own.
TEST_F(ResultReaderTest, GridRowsVariantTagsAndNullsThatDiffer) {
  TResultFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(FFolder.Path(), "V", error));
  TLarchData null_differs = NullText();
  null_differs.Status |= 2;
  writer.StoreRow(TRowOutcome::roDiffSource, 1, {Text("1"), Variant(8, "12", false), Variant(3, "7", true), null_differs}, {});
  writer.StoreRow(TRowOutcome::roDiffTarget, 2, {Text("1"), Variant(8, "12", false), Variant(3, "9", true), Text("x", true)}, {});
  ASSERT_TRUE(writer.Finish(0, {0, 0, 0, 1, 1}));
  TDC_Data data;
  ASSERT_TRUE(data.Open(writer.DataPath(), true));
  ASSERT_TRUE(data.GetRowByNumber(0));
  // The equal variant of kind 8 gives 18, that is 10 + 8, and the differing one of kind 3 gives
  // 23, that is 20 + 3. The last cell is the differing null with 5.
  const std::vector<int> tags = {0, 18, 23, 5};
  ASSERT_EQ(4u, data.DRecord().size());
  for (size_t k = 0; k < tags.size(); ++k)
    EXPECT_EQ(tags[k], data.DRecord()[k].Tag) << k;
  EXPECT_EQ("12", data.DRecord()[1].Text);

  data.IncNonDataCols = true;
  ASSERT_TRUE(data.GetRowByNumber(1));
  ASSERT_EQ(7u, data.DRecord().size());
  for (size_t k = 0; k < 3; ++k)
    EXPECT_TRUE(data.DRecord()[k].Text.empty() && data.DRecord()[k].Tag == 0) << k;
  EXPECT_EQ("1", data.DRecord()[3].Text);
  data.SideMode = true;
  TDCCellList cells;
  // The current entry is number 1, the target row of the pair, read just before. The call refuses
  // it, so a grid that goes over all entries shows each pair once.
  EXPECT_FALSE(data.GetSideBySideRow(data.IDx(), cells, 2)) << "the source row stands for its pair";
  TIndexData entry;
  ASSERT_TRUE(data.ReadEntryAt(0, entry));
  ASSERT_TRUE(data.GetSideBySideRow(entry, cells, 2));
  ASSERT_EQ(2u + 2 * 4, cells.size()) << "two leading columns, then source and target of each value";
  // Value number 2, counted from 0, stands at 2 + 2 * 2 = 6 for the source and at 7 for the
  // target.
  EXPECT_EQ("7", cells[6].Text);
  EXPECT_EQ("9", cells[7].Text);
  EXPECT_EQ(23, cells[7].Tag);
  EXPECT_EQ(1, data.LastIndexRow()) << "the target entry was read as the pair's";
}

// Each output format has its encoding and mark; the header may carry each column's type; the
// page colours each kind of row; only checked rows when asked; the progress says how far.
TEST_F(ResultReaderTest, ExportFormatsTypesColoursCheckedRowsAndProgress) {
  TDC_Data data;
  ASSERT_TRUE(data.Open(FFile, /*ReadOnly=*/false));
  TBaseDataExportOptions options;
  options.TextQualifier = 0;
  const std::vector<THeadInfo> header = {{.Caption = "", .OriginalPos = 0, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "Side", .OriginalPos = 1, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "Kind", .OriginalPos = 2, .IsIndex = false, .HintVal = ""},
                                         {.Caption = "id", .OriginalPos = 3, .IsIndex = true, .HintVal = "Data Type:  int "},
                                         {.Caption = "name", .OriginalPos = 4, .IsIndex = false, .HintVal = "no type"}};
  const struct {
    int Format;
    std::string Start;
  } formats[] = {
      {1, "id,name\r\n"},
      {2, "\xEF\xBB\xBFid,name\r\n"},
      {4, std::string("\xFE\xFF\0i\0d", 6)},
      {0, std::string("\xFF\xFEi\0d\0", 6)},
      {5, std::string("\xFF\xFEi\0d\0", 6)},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.Format);
    options.OutputFormat = f.Format;
    std::filesystem::path file = FFolder / ("format" + std::to_string(f.Format));
    EXPECT_EQ(1, data.ExportData(file, 1, 1, &header, &options, false, false));
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the file. The UTF-16 starts are built with a length of 6 because they contain
    // zero bytes that would otherwise end the string.
    EXPECT_EQ(0u, ReadAll(file).rfind(f.Start, 0));
  }
  EXPECT_TRUE(data.IncNonDataCols == false && data.IsExportMode == false);

  options.OutputFormat = 2;
  options.AddTypeToHeader = true;
  std::filesystem::path file = FFolder / "typed";
  std::vector<std::string> progress;
  ASSERT_TRUE(data.WriteSelectChange(1, false, 0, /*IsManual=*/true));
  EXPECT_EQ(0, data.LastIndexStatus()) << "the outcome of the entry changed last";
  ASSERT_TRUE(data.WriteSelectChange(4, false, 2, /*IsManual=*/true));
  EXPECT_EQ(2, data.LastIndexStatus());
  // Entry 4 has outcome 2, so a change meant for outcome 1 is refused and the entry stays
  // unselected. The last status goes back to 0, which by itself cannot be told from an identical
  // entry; the return value can.
  EXPECT_FALSE(data.WriteSelectChange(4, true, 1, /*IsManual=*/true)) << "another outcome: unchanged";
  EXPECT_EQ(0, data.LastIndexStatus());
  EXPECT_EQ(5, data.ExportData(file, 0, 1, &header, &options, false, /*OnlyChecked=*/true,
                               [&](const std::string& Text, int64_t) { progress.push_back(Text); }));
  // The type is taken from the hint after its label and trimmed, giving id_int. A hint without the
  // label gives an empty type, and the underscore stays: name_.
  EXPECT_EQ("\xEF\xBB\xBFid_int,name_\r\n1,only source\r\n3,a\"b\r\n3,\r\n5,x\r\n5,y\r\n", ReadAll(file))
      << "rows 1 and 4 unchecked";
  ASSERT_FALSE(progress.empty());
  // Progress counts all entries gone through, not just the rows written: the first of 7 gives 14
  // percent, while the first of the 5 checked rows would give 20.
  EXPECT_EQ("Exporting 14% for typed.csv", progress.front());
  EXPECT_EQ("Exporting 100% for typed.csv", progress.back());

  options.AddTypeToHeader = false;
  std::filesystem::path page = FFolder / "colours";
  EXPECT_EQ(7, data.ExportData(page, 0, 2, &header, &options, false, false));
  const std::string html = ReadAll(page);
  EXPECT_NE(std::string::npos, html.find("<table><tr>\r\n<th>Side</th><th>Kind</th><th>id</th><th>name</th>\r\n</tr>")) << html;
  const char* rows[] = {"<tr style = \"background-color: #E6F7E8;\"><td>A</td><td>1</td>",
                        "<tr style = \"background-color: white;\"><td>A</td><td>0</td>",
                        "<tr style = \"background-color: #E3F2FF;\"><td>A</td><td>3</td>",
                        "<tr style = \"background-color: #E3F2FF;\"><td>B</td><td>4</td>",
                        "<tr style = \"background-color: #FFF5E8;\"><td>B</td><td>2</td>"};
  for (const char* row : rows)
    EXPECT_NE(std::string::npos, html.find(row)) << row;
  EXPECT_EQ(html.size() - std::strlen("</table></body></html>"), html.rfind("</table></body></html>"));

  // The export does not create missing folders. It returns 0, as an export without rows could too,
  // so ExportError is what tells a failure.
  std::filesystem::path nowhere = FFolder / "no such folder" / "rows";
  EXPECT_EQ(0, data.ExportData(nowhere, 0, 1, &header, &options, false, false));
  EXPECT_FALSE(data.ExportError.empty());
}

} // namespace
} // namespace orv
