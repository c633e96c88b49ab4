// Data exports: the files one table's kinds are written to, the bulk dialog's order of tables
// and kinds, and the unattended bulk export of an On Completion step with its log lines.
#include "exec/data_exports.h"

#include "core/base_list.h"
#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/result_reader.h"
#include "datacompare/selection_indexer.h"
#include "exec/on_completion_fixture.h"
#include "project/dc_result.h"
#include "project/data_option_families.h"
#include "project/dc_tables.h"
#include "project/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

using testing::HasSubstr;

// Compares small in-memory tables and exports the stored outcome to files, one table at a time and
// in bulk. The helpers here turn pairs of number and text into reader rows; the fixture feeds them
// to the compare engine and hands the results to a project. The tests then export from that
// project and read back file text, row counts and log lines. The comparison has to finish first,
// since the exports read the result files it leaves behind. An id is stored as the four raw bytes
// of the integer, in the machine's own byte order.
TLarchData IdValue(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}
TLarchData NameValue(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}
// The fields are placed id first, then name, the order in which AddTable maps the columns; the two
// must stay in step.
std::vector<TLarchRow> Rows(const std::vector<std::pair<int, std::string>>& Values) {
  std::vector<TLarchRow> rows;
  for (const auto& [id, name] : Values)
    rows.push_back({IdValue(id), NameValue(name)});
  return rows;
}
// Opened in binary mode so that the \r\n line ends the tests look for are not translated on any
// platform.
std::string FileText(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets only the owner and name, which is enough for building file names; there is no result file
// behind it.
std::unique_ptr<TDC_Result> ResultNamed(const std::string& Owner, const std::string& Name) {
  auto result = std::make_unique<TDC_Result>();
  result->SrcOwner = Owner;
  result->SrcName = Name;
  return result;
}

TEST(DataExportNamesTest, FileNamesAndKinds) {
  // An empty owner still leaves its separator, hence the leading underscore.
  EXPECT_EQ(ExportFileName("/x", *ResultNamed("", "Orders"), dekInSource), "/x/_Orders_InSrc.csv");
  // The slash and question mark are dropped from the table name, and a folder that already ends in
  // a slash does not get a second one.
  EXPECT_EQ(ExportFileName("/x/", *ResultNamed("dbo", "a/b?c"), dekAllNotEqual), "/x/dbo_abc_AllDiff.csv");
  // The owner, an underscore and 300 letters make 304 characters, which are cut to 254 before the
  // suffix is added.
  EXPECT_EQ(ExportBaseName(*ResultNamed("dbo", std::string(300, 'n'))).size(), 254u);
  const std::pair<int, const char*> suffixes[] = {{dekAll, "_All.csv"},     {dekInSource, "_InSrc.csv"},
                                                  {dekInTarget, "_InTgt.csv"}, {dekDifferent, "_Diff.csv"},
                                                  {dekBulk, ""},              {dekAllNotEqual, "_AllDiff.csv"}};
  for (const auto& [kind, suffix] : suffixes)
    EXPECT_EQ(ExportSuffix(kind), suffix) << kind;
  // The style stored in a step is not the export kind itself: style 1 maps to kind 5, and style 2
  // to kind 1. Values outside the range, such as 5 and -1, fall back to kind 0.
  const std::pair<int, int> styles[] = {{0, 0}, {1, 5}, {2, 1}, {3, 3}, {4, 2}, {5, 0}, {-1, 0}};
  for (const auto& [style, kind] : styles)
    EXPECT_EQ(BulkKindOfStyle(style), kind) << style;
  // With no tables exported the sentence changes and the folder is not mentioned. An empty kind
  // name simply drops out of the text, and one table is written in the singular.
  EXPECT_EQ(BulkExportClosingLine(0, "In Src", "/out/"),
            "Bulk Data Export completed for save In Src rows however there was nothing to export.");
  EXPECT_EQ(BulkExportClosingLine(1, "", "/out/"), "Bulk Data Export completed and saved all rows for 1 table into /out/");
  EXPECT_EQ(BulkExportClosingLine(3, "Different", "/out/"),
            "Bulk Data Export completed and saved all Different rows for 3 tables into /out/");
}

// Three compared tables: A with a row of every outcome, B with only different rows, C equal.
class DataExportsTest : public test::OnCompletionFixture {
protected:
  // The base SetUp comes first because the project and temporary folder used here belong to it.
  // The tables must be mapped before Compare runs, since the engine works from a pointer to the
  // project's own list.
  void SetUp() override {
    OnCompletionFixture::SetUp();
    FData = &MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
    TBaseDCEngine engine;
    engine.TempFolder = (FFolder.Path() / "Temp").string();
    engine.MappedTables = &FData->MappedTables();
    auto source = std::make_unique<TMemoryDataReader>();
    auto target = std::make_unique<TMemoryDataReader>();
    target->IsTgt = true;
    AddTable("A");
    // By id: 1 is only in the source, 2 is identical, 3 is only in the target, and 4 is a pair
    // with different names.
    source->SetRows("A", Rows({{1, "only here"}, {2, "same"}, {4, "old"}}));
    target->SetRows("A", Rows({{2, "same"}, {3, "only there"}, {4, "new"}}));
    AddTable("B");
    source->SetRows("B", Rows({{1, "x"}, {2, "y"}}));
    target->SetRows("B", Rows({{1, "x2"}, {2, "y2"}}));
    AddTable("C");
    source->SetRows("C", Rows({{1, "c"}}));
    target->SetRows("C", Rows({{1, "c"}}));
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    ASSERT_TRUE(engine.Compare());
    // The engine is local to SetUp, so the results are released from it and given to the project,
    // where the tests find them.
    FData->SetDataCompareResults(engine.ReleaseDataResults());
    // UTF-8 with quoted values, so that the tests read the files as text.
    ASSERT_NE(FData->Options(), nullptr);
    ASSERT_NE(FData->Options()->DataExportOptions(), nullptr);
    FData->Options()->DataExportOptions()->OutputFormat = 2;
    FData->Options()->DataExportOptions()->TextQualifier = 1;
  }

  // Maps a table of the same name on both sides. The id column gets index position 1 and is what
  // rows are paired by; name gets -1 and is only compared. The order of the calls fixes the index
  // used by Result: A is 0, B is 1, C is 2.
  void AddTable(const std::string& Name) {
    TDCTable* table = FData->MappedTables().Add();
    table->SrcTable = table->TgtTable = Name;
    table->SrcOwner = table->TgtOwner = "shop";
    table->SetSelected(true);
    for (const char* name : {"id", "name"}) {
      TDCColumn* column = table->MappedCols().Add();
      column->SrcCol = column->TgtCol = name;
      column->SetSrcType(std::string(name) == "id" ? "int" : "varchar(20)");
      column->SetTgtType(column->SrcType());
      column->Selected = true;
      column->IndexPos = std::string(name) == "id" ? 1 : -1;
    }
  }

  TDC_Result& Result(int Index) { return *FData->DataCompareResults()->As<TDC_Result>(Index); }
  /// The folder an interactive export writes to: one the user picked, so it exists.
  std::string Out() const {
    // Does nothing when the folder already exists, so Out can be called as often as a test likes.
    std::filesystem::create_directories(FFolder.Path() / "out");
    return (FFolder.Path() / "out").string();
  }

  TDataCompareProject* FData = nullptr;
};

TEST_F(DataExportsTest, AllNotEqualOfATableWithOnlyDifferentRowsIsOneFileOfThoseRows) {
  const TTableExport done = ExportTableRows(*FData, Result(1), dekAllNotEqual, Out(), 1, false, false);
  EXPECT_EQ(done.Error, "");
  // Two different pairs make four rows, because in the standard layout the source and target
  // versions are each written on their own line.
  EXPECT_EQ(done.Rows, 4);
  EXPECT_EQ(done.FileName, Out() + "/shop_B_AllDiff.csv");
  const std::string text = FileText(done.FileName);
  EXPECT_THAT(text, HasSubstr("\"id\",\"name\""));
  EXPECT_THAT(text, HasSubstr("\r\n1,x\r\n1,x2\r\n2,y\r\n2,y2\r\n")) << text;
  EXPECT_EQ(ExportOutcomeText(done), "Export complete, saved 4 rows to " + done.FileName.string());

  // The format argument selects the file type: 1 gave .csv above, 2 gives .html.
  const TTableExport html = ExportTableRows(*FData, Result(1), dekAllNotEqual, Out(), 2, false, false);
  EXPECT_EQ(html.FileName.extension(), ".html");

  // Table C is equal on both sides. Finding nothing to write is reported with its own sentence and
  // not as a failure.
  const TTableExport none = ExportTableRows(*FData, Result(2), dekAllNotEqual, Out(), 1, false, false);
  EXPECT_EQ(none.Rows, 0);
  EXPECT_EQ(ExportOutcomeText(none), "There were no rows found to export");
}

TEST_F(DataExportsTest, SideBySideWritesAPairPerRowAndKeepsOneSidedKindsStandard) {
  const TTableExport pairs = ExportTableRows(*FData, Result(0), dekDifferent, Out(), 1, /*SideBySide=*/true, false);
  // Side by side, a different pair counts as one row: the id appears once, followed by the source
  // name and then the target name.
  EXPECT_EQ(pairs.Rows, 1);
  EXPECT_THAT(FileText(pairs.FileName), HasSubstr("\"id\",\"name\",\"name\"")) << FileText(pairs.FileName);
  EXPECT_THAT(FileText(pairs.FileName), HasSubstr("\r\n4,old,new\r\n")) << FileText(pairs.FileName);
  // A kind with rows from one side only has nothing to pair, so the option is ignored and the
  // normal two columns are written.
  const TTableExport source = ExportTableRows(*FData, Result(0), dekInSource, Out(), 1, /*SideBySide=*/true, false);
  EXPECT_EQ(source.Rows, 1);
  EXPECT_THAT(FileText(source.FileName), HasSubstr("\r\n1,only here\r\n"));
}

// Side by side, the all-not-equal file holds its three kinds under one side-by-side header: a
// one-sided row takes its side's half, not the standard layout under a paired header.
TEST_F(DataExportsTest, SideBySideAllNotEqualWritesEveryKindInThePairedLayout) {
  const TTableExport done = ExportTableRows(*FData, Result(0), dekAllNotEqual, Out(), 1, /*SideBySide=*/true, false);
  EXPECT_EQ(done.Error, "");
  // Three rows, one per outcome, in the order in source, different, in target, which is why id 4
  // comes before id 3. The one-sided rows repeat their own value in both name columns. The
  // expected text starts with the UTF-8 byte order mark.
  EXPECT_EQ(done.Rows, 3);
  EXPECT_EQ(FileText(done.FileName),
            "\xEF\xBB\xBF\"id\",\"name\",\"name\"\r\n1,only here,only here\r\n4,old,new\r\n3,only there,only there\r\n");
}

// "Only Checked" writes the rows checked for the script and leaves out the others.
TEST_F(DataExportsTest, OnlyCheckedLeavesOutTheRowsNotCheckedForTheScript) {
  // Table A stores: 1 in source, 2 identical, 3 in target, 4 a different pair. Uncheck row 3.
  TDC_Data data;
  ASSERT_TRUE(data.Open(Result(0).Filename, /*ReadOnly=*/true));
  // Stays -1 if no such row is found, which the ASSERT_GE below turns into a clear failure.
  int64_t in_target = -1;
  TIndexData entry;
  for (int64_t row = 0; row < data.TotalRows() && data.ReadEntryAt(row, entry); ++row)
    if (entry.Status == TRowOutcome::roInTarget)
      in_target = entry.ID;
  // The reader is closed before the indexer is given the same file.
  data.Close();
  ASSERT_GE(in_target, 0);
  TIndexer2 indexer;
  indexer.AddItem(Result(0).Filename, in_target, /*NewSelect=*/false, /*DType=*/0, /*IsManual=*/true, false);
  indexer.Execute();
  // The exports below depend on the changed selection, so they may start only after the indexer
  // has finished.
  indexer.WaitAll();

  const TTableExport all = ExportTableRows(*FData, Result(0), dekAll, Out(), 1, false, /*OnlyChecked=*/false);
  EXPECT_THAT(FileText(all.FileName), HasSubstr("only there"));
  const TTableExport checked = ExportTableRows(*FData, Result(0), dekAll, Out(), 1, false, /*OnlyChecked=*/true);
  // Measured against the full export, so the test does not depend on how many lines a different
  // pair takes. Unchecking a one-sided row removes exactly one.
  EXPECT_EQ(checked.Rows, all.Rows - 1) << FileText(checked.FileName);
  EXPECT_THAT(FileText(checked.FileName), testing::Not(HasSubstr("only there")));
  EXPECT_THAT(FileText(checked.FileName), HasSubstr("only here"));
}

TEST_F(DataExportsTest, AMissingResultFileIsAnErrorNamingTheTable) {
  // Without its result file the table cannot be read. The export returns an error instead of
  // throwing, and names the table by owner and name.
  std::filesystem::remove(Result(0).Filename);
  const TTableExport done = ExportTableRows(*FData, Result(0), dekAll, Out(), 1, false, false);
  EXPECT_EQ(done.Rows, 0);
  EXPECT_THAT(done.Error, HasSubstr("shop_A"));
  EXPECT_THAT(ExportOutcomeText(done), HasSubstr("Export failed with "));
}

TEST_F(DataExportsTest, TheDialogsOrderIsInSourceDifferentInTargetPerTable) {
  TBulkExportPlan plan;
  plan.Load(*FData->DataCompareResults());
  // With ExportAll off, the plan hands out the separate kinds that have rows instead of one file
  // for everything.
  for (TBulkExportRow& row : plan.Rows())
    row.ExportAll = false;
  plan.CurExportActive = true;
  plan.FormatIndex = 1;
  std::vector<std::pair<int, int>> order;
  int index = 0, type = 0, style = 0;
  // Each call fills in the next item through its reference arguments, and an index of -1 ends the
  // loop. Table A yields three kinds, B only its different rows, and C nothing.
  for (plan.GetCurrentExportItem(index, type, style); index >= 0; plan.GetCurrentExportItem(index, type, style)) {
    order.emplace_back(index, type);
    // FormatIndex counts from 0 while the style handed out counts from 1, so 1 comes back as 2.
    EXPECT_EQ(style, 2);
  }
  const std::vector<std::pair<int, int>> expected{
      {0, dekInSource}, {0, dekDifferent}, {0, dekInTarget}, {1, dekDifferent}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(plan.CurExportActive);
  plan.GetCurrentExportItem(index, type, style);
  EXPECT_EQ(index, -1) << "an ended plan hands out nothing";
}

TEST_F(DataExportsTest, AnOnCompletionBulkExportWritesTheKindAndLogsTheClosingLine) {
  TCompleteItem& step = AddStep(TCompAction::caBulkDataExport, Out());
  step.BulkExportStyle = 2; // in source rows
  std::vector<std::string> failures;
  std::vector<std::string> labels;
  // Only table A has rows found solely in the source, so one table is counted, one label is
  // reported, and no empty file is made for B. The second callback is left empty.
  const int tables = RunBulkExportStep(*FData, step, failures, {[&](const std::string& Label) { labels.push_back(Label); }, {}});
  EXPECT_EQ(tables, 1);
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(std::filesystem::exists(Out() + "/shop_A_InSrc.csv"));
  EXPECT_FALSE(std::filesystem::exists(Out() + "/shop_B_InSrc.csv"));
  EXPECT_EQ(labels, std::vector<std::string>{"Bulk Data Export of shop_A"});
  EXPECT_THAT(LogText(), HasSubstr("Bulk Data Export completed and saved all In Src rows for 1 table into " + Out() + "/"));
}

TEST_F(DataExportsTest, ABulkExportIntoAFolderThatCannotBeMadeSaysSoInTheLog) {
  // The temporary stream is closed at the end of this statement. A regular file now stands where a
  // parent folder would be needed, so the folder below it cannot be created.
  std::ofstream(FFolder.Path() / "file") << "a file, not a folder";
  TCompleteItem& step = AddStep(TCompAction::caBulkDataExport, (FFolder.Path() / "file" / "sub").string());
  std::vector<std::string> failures;
  EXPECT_EQ(RunBulkExportStep(*FData, step, failures), 0);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(LogText(), HasSubstr("Bulk Data Export failed: " + (FFolder.Path() / "file" / "sub").string() + "/ cannot be created"));
}

TEST_F(DataExportsTest, AFailedTableIsLoggedAndFailsTheStep) {
  std::filesystem::remove(Result(1).Filename);
  TCompleteItem& step = AddStep(TCompAction::caBulkDataExport, Out());
  step.BulkExportStyle = 3; // different rows
  std::vector<std::string> failures;
  // The count includes the table that failed: A and B both have different rows, which makes 2,
  // while the failure list holds only B. The failure does not stop the run, and A's file is still
  // written.
  EXPECT_EQ(RunBulkExportStep(*FData, step, failures), 2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("shop_B"));
  EXPECT_THAT(LogText(), HasSubstr("Bulk Data Export failed for shop_B: "));
  EXPECT_TRUE(std::filesystem::exists(Out() + "/shop_A_Diff.csv"));
}

} // namespace
} // namespace orv
