// The data compare project: its packed settings, update mode, table map, key columns, the
// active-column string, and its file round trip with mapped tables and columns.

#include "project_test_support.h"

#include "project/data_compare_project.h"

#include "core/base_list.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orv {
namespace {

using test::ReadBytes;

// Maps one column under the same name and type on both sides and marks it selected. The list
// creates the column and the pointer is only borrowed, so tests use it to set what differs, such
// as IndexPos, TgtCol or SrcOC.
TDCColumn* AddColumn(TDCTable& Table, const std::string& Name, const std::string& Type) {
  TDCColumn* column = Table.MappedCols().Add();
  column->SrcCol = column->TgtCol = Name;
  column->SetSrcType(Type);
  column->SetTgtType(Type);
  column->Selected = true;
  return column;
}

// Gives the project tests Prefs() and File(). DCResultTest is a plain TEST because it builds no
// project and touches no file.
class DCProjectTest : public test::TProjectFolderTest {};

// Settings are packed one per character: setting n sits at index n - 1, 'X' means on and a blank
// means off. A new project starts with sixteen blanks.
TEST_F(DCProjectTest, PackedSettingsAndUpdateMode) {
  TDataCompareProject project(nullptr, Prefs());
  EXPECT_EQ(std::string(16, ' '), project.InitialSelection);
  for (int n = 1; n <= 15; ++n)
    EXPECT_FALSE(project.GetSelectionSetting(n)) << n;
  // Emptying the string first makes the setter grow it. Writing setting 14 has to pad to sixteen
  // characters before it can put the X at index 13.
  project.InitialSelection.clear();
  project.SetSelectionSetting(14, true);
  EXPECT_EQ(16u, project.InitialSelection.size());
  EXPECT_TRUE(project.AutoNSWCol());
  EXPECT_EQ('X', project.InitialSelection[13]);
  // Ten characters cover settings 1 to 10. Selection_CheckAll reads inside them and leaves the
  // length alone, while Designtime reads past the end, so sixteen blanks are appended (10 + 16 =
  // 26) and the answer is false. Reading a setting can therefore change the string, and the order
  // of these checks matters.
  project.InitialSelection = std::string(10, 'X');
  EXPECT_TRUE(project.Selection_CheckAll());
  EXPECT_EQ(10u, project.InitialSelection.size());
  EXPECT_FALSE(project.Designtime()) << "reading beyond the end pads with blanks";
  EXPECT_EQ(26u, project.InitialSelection.size());

  // A new project is already in mode 1, and setting the current mode again does nothing. Going to
  // 2 first makes the later call with 1 a real change, which is what empties both table lists.
  project.SetUpdateMode(2);
  project.MappedTables().Add()->SrcTable = "A";
  project.UnMappedTables().Add()->SrcTable = "B";
  project.SetUpdateMode(1);
  EXPECT_EQ(0, project.MappedTables().Count());
  EXPECT_EQ(0, project.UnMappedTables().Count());
  // The message is checked as well as the type, hence try and catch. FAIL() runs only if the call
  // returns normally, and an exception of another type would leave the test body and fail the
  // test.
  try {
    project.SetUpdateMode(0);
    FAIL() << "0 is refused";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ("Data Compare Update Mode must be between 1 and 3 - received 0", error.what());
  }
}

TEST_F(DCProjectTest, KeysActiveColumnsAndLists) {
  TDC_Tables tables;
  TDCTable& table = *tables.Add();
  AddColumn(table, "ID", "int");
  AddColumn(table, "Notes", "text");
  AddColumn(table, "Name", "varchar(20)");
  // No column has been given a key position, so the key is chosen automatically from the columns
  // that may be indexed. "Notes" is passed over because of its text type. Positions count the
  // chosen columns from 1, not their places in the list: Name is third in the list but gets
  // IndexPos 2.
  table.CalcIndexCols();
  ASSERT_EQ(2u, table.IndexCols().size());
  EXPECT_EQ("ID", table.IndexCols()[0]->SrcCol);
  EXPECT_EQ("Name", table.IndexCols()[1]->SrcCol);
  EXPECT_EQ(2, table.IndexCols()[1]->IndexPos);
  // The first call wrote IndexPos into the columns, so this one meets recorded positions instead
  // of an open choice. It must rebuild the key rather than append to it, or the count would be 4.
  table.CalcIndexCols();
  EXPECT_EQ(2u, table.IndexCols().size()) << "the automatic key stays recorded";

  TDCTable& wide = *tables.Add();
  AddColumn(wide, "a", "int");
  TDCColumn* both = AddColumn(wide, "b", "int");
  // With both flags set, b takes two places in the active-column string, a blank and then an X,
  // while a plain column takes one X. So a is place 0, b is places 1 and 2, and c is place 3,
  // which gives "X XX". IsActiveColumn takes such a place and not a column index.
  both->SrcOC = both->TgtOC = true;
  AddColumn(wide, "c", "int");
  EXPECT_EQ("X XX", wide.GetActiveColumns());
  EXPECT_TRUE(wide.IsActiveColumn(0));
  EXPECT_FALSE(wide.IsActiveColumn(1));
  EXPECT_TRUE(wide.IsActiveColumn(3));

  // The selected count: active columns that are selected or in the key; a lost or ignored
  // column never counts, selected or not.
  TDCTable& chosen = *tables.Add();
  // The first three rows are active, which gives 3. Of those, the first counts as selected and the
  // second as key, which gives 2; the third is neither. The fourth is lost on the target side and
  // the fifth is ignored, so being selected or in the key does not help them.
  const struct {
    bool Selected, Key, Lost, Ignored;
  } kColumns[] = {{true, false, false, false}, {false, true, false, false}, {false, false, false, false},
                  {true, false, true, false},  {true, true, false, true}};
  for (const auto& c : kColumns) {
    TDCColumn* added = AddColumn(chosen, "k" + std::to_string(chosen.MappedCols().Count()), "int");
    added->Selected = c.Selected;
    // Position 0 already counts as being in the key here, and -1 stands for a column outside it. A
    // test for "greater than 0" would lose the second row.
    added->IndexPos = c.Key ? 0 : -1;
    added->TgtLost = c.Lost;
    added->IgnoreCompare = c.Ignored;
  }
  EXPECT_EQ(3, chosen.MappedCols().ActiveCount());
  EXPECT_EQ(2, chosen.MappedCols().SelectedCount());

  struct TTypeCase {
    const char* Type;
    bool Allowed;
  };
  // Large object types, xml and sql_variant are refused as key columns, whether written in upper
  // or lower case, in brackets or with a length. Brackets alone do not refuse a type: "[int]" is
  // allowed.
  for (const TTypeCase& c : {TTypeCase{"nvarchar(max)", false}, {"XML", false}, {"[sql_variant]", false},
                             {"mediumblob", false}, {"CLOB", false}, {"varchar(10)", true}, {"[int]", true}}) {
    TDCColumn column;
    column.SetSrcType(c.Type);
    EXPECT_EQ(c.Allowed, column.AllowedInIndex()) << c.Type;
  }
  TDCColumn column;
  column.SetSrcType("[int]");
  EXPECT_EQ("int", column.SrcType());
  // The type is still int, which is allowed, so the refusal comes from this flag alone. One side
  // that cannot be scripted is enough.
  column.TgtNotScriptable = true;
  EXPECT_FALSE(column.AllowedInIndex());

  TDC_Tables list;
  TDCTable* a = list.Add();
  a->SrcTable = "A";
  a->SrcOwner = "dbo";
  a->SetSelected(true);
  // The number before the colon in MapTableList is the table's compare state: csDone shows as 2,
  // and b, left in its initial state, shows as 0. The third table is not selected and so is
  // missing from the text.
  a->CompareState = TCompareState::csDone;
  TDCTable* b = list.Add();
  b->SrcTable = "B";
  b->SrcOwner = "sales";
  b->SetSelected(true);
  list.Add()->SrcTable = "C";
  EXPECT_EQ("2:dbo.A,0:sales.B", list.MapTableList());
  TDCTable* d = list.Items(2);
  // Only d is included and new. Table a has neither flag set here, so it shows that
  // AdjustIncluded(1) leaves the selection of other tables as it was.
  d->Include = true;
  d->NewMap = true;
  list.AdjustIncluded(1);
  EXPECT_TRUE(d->Selected());
  EXPECT_TRUE(a->Selected()) << "selecting never unselects";

  // Both calls pass the same column, since x is the only one b has mapped. The second call must
  // find it already remembered, so the list stays at one entry.
  b->AddToUnused(*AddColumn(*b, "x", "int"));
  b->AddToUnused(*b->MappedCols().Items(0));
  EXPECT_EQ(1u, b->UnusedCols().size());
  EXPECT_TRUE(b->IsUnSelectedCol(*b->MappedCols().Items(0)));
}

TEST_F(DCProjectTest, TheTableMapSurvivesTheProjectFile) {
  std::unique_ptr<TBaseProject> made;
  ASSERT_EQ(TItemStatus::psNone, TBaseProject::CreateProject(TProjectType::ptDataCompare, made, Prefs()));
  // The cast holds because ptDataCompare was asked for and the ASSERT above has already stopped
  // the test if creation failed.
  auto& project = static_cast<TDataCompareProject&>(*made);
  project.SetProjectName("Data map trip");
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  // The kind of options follows from the pair of connection types, so both types have to be set
  // before this call.
  project.CreateOptions();
  // The mode, StoreIdenticalData and setting 3 are all moved away from a new project's values.
  // Otherwise the checks after loading would pass even if nothing had been read from the file.
  project.SetUpdateMode(2);
  project.StoreIdenticalData = false;
  project.SetSelectionSetting(3, true);
  TDCTable& table = *project.MappedTables().Add();
  table.SrcTable = "orders";
  table.SrcOwner = "shop";
  // The ampersand and angle brackets are special in XML, so this name survives only if saving
  // escapes it and loading turns it back.
  table.TgtTable = "Orders & <co>";
  table.TgtOwner = "shop2";
  table.SetSelected(true);
  table.SrcFilter = "qty > 1";
  // Only id is given a key position, so the key worked out after loading has one column.
  AddColumn(table, "id", "[int]")->IndexPos = 1;
  TDCColumn* note = AddColumn(table, "note", "varchar(20)");
  note->SrcCvt = "UPPER(note)";
  note->SrcOC = true;
  // Puts something in the remembered list, so that finding it empty after loading shows it was
  // left out of the file and was not just empty from the start.
  table.AddToUnused(*note);
  ASSERT_TRUE(project.SaveProject(/*Formatted=*/true)) << project.ProcessError();
  // Kept as the reference for the byte comparison at the end, after the loaded project has been
  // saved in its turn.
  const std::string first = ReadBytes(project.FullFileName());
  EXPECT_NE(std::string::npos, first.find("Class=\"DC_Tables\""));
  EXPECT_NE(std::string::npos, first.find("<MappedTablesItem Class=\"DCTable\""));
  EXPECT_NE(std::string::npos, first.find("<MappedColsItem Class=\"DCColumn\""));
  EXPECT_NE(std::string::npos, first.find("<UnusedCols Class=\"ColList\""));

  std::unique_ptr<TBaseProject> again;
  ASSERT_EQ(TItemStatus::psNone,
            TBaseProject::CreateAndLoadProject(project.FullFileName(), TProjectType::ptDataCompare, again, Prefs()));
  auto& loaded = static_cast<TDataCompareProject&>(*again);
  // The map's tables, their columns and lists are read whole: nothing is named as unread.
  EXPECT_EQ(loaded.FileWarnings(), std::vector<std::string>{});
  ASSERT_EQ(1, loaded.MappedTables().Count());
  const TDCTable& back = *loaded.MappedTables().Items(0);
  EXPECT_EQ("Orders & <co>", back.TgtTable);
  EXPECT_TRUE(back.Selected());
  ASSERT_EQ(2, back.MappedCols().Count());
  EXPECT_EQ("UPPER(note)", back.MappedCols().Items(1)->SrcCvt);
  EXPECT_EQ(1u, back.IndexCols().size());
  EXPECT_TRUE(back.UnusedCols().empty()) << "the remembered columns are not kept in the file";
  EXPECT_EQ(2, loaded.UpdateMode());
  EXPECT_FALSE(loaded.StoreIdenticalData);
  EXPECT_TRUE(loaded.Selection_RCSource());
  // The loaded project is saved under another name, so the first file is not overwritten. Equal
  // bytes mean that whatever the first save wrote was read back and written the same way, and that
  // the content does not depend on the file's own name.
  again->SetFilename("copy of " + project.Filename());
  ASSERT_TRUE(again->SaveProject(true));
  EXPECT_EQ(first, ReadBytes(again->FullFileName()));
}

TEST_F(DCProjectTest, OptionsTotalsAndResultFiles) {
  struct TPair {
    const char* Source;
    const char* Target;
    TOptionsType Expected;
  };
  // The order of the pair does not matter: SQL Server with Oracle gives the same kind either way
  // round. A pair without a kind of its own, such as MySQL with PostgreSQL, still gets an options
  // object, with type otNone, so callers do not meet a null pointer.
  for (const TPair& c : {TPair{"TSQLConnection", "TOracleConnection", TOptionsType::otSSOraDataComp},
                         {"TOracleConnection", "TSQLConnection", TOptionsType::otSSOraDataComp},
                         {"TMySQLConnection", "TSQLConnection", TOptionsType::otSSMySQLDataComp},
                         {"TMySQLConnection", "TPGConnection", TOptionsType::otNone},
                         {"TPGConnection", "TPGConnection", TOptionsType::otPGDataComp}}) {
    SCOPED_TRACE(std::string(c.Source) + " " + c.Target);
    TDataCompareProject project(nullptr, Prefs());
    project.SetSourceType(c.Source);
    project.SetTargetType(c.Target);
    project.CreateOptions();
    ASSERT_NE(nullptr, project.Options());
    EXPECT_EQ(c.Expected, project.Options()->OptionsType());
  }

  TDataCompareProject project(nullptr, Prefs());
  auto results = std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass());
  // A result records only the data file's name. The .dex file beside it shares the stem, and
  // clearing has to work out that name itself.
  const auto data = std::filesystem::path(File("DC_Larch_Tmp1_T.Tmp"));
  std::ofstream(data) << "rows";
  std::ofstream(File("DC_Larch_Tmp1_T.dex")) << "index";
  // Only the first result has source rows, so one table counts as in source, while both have
  // differences, so two count as different. The sum 2 * 3,000,000,000 does not fit in 32 bits. The
  // second result has no file, which clearing must accept.
  for (int64_t in_source : {int64_t{3}, int64_t{0}}) {
    auto result = std::make_unique<TDC_Result>();
    result->InSource = in_source;
    result->Identical = 5;
    result->Different = 3'000'000'000;
    result->Filename = in_source ? data.string() : "";
    results->AddItem(std::move(result));
  }
  // The project takes over the list here, so the local pointer is null afterwards and the results
  // are reached through the project.
  project.SetDataCompareResults(std::move(results));
  const TResultTotals totals = project.GetCompareTotals();
  EXPECT_EQ(1, totals.FNumInSource);
  EXPECT_EQ(2, totals.FNumDiff);
  EXPECT_EQ(10, totals.FSame);
  EXPECT_EQ(6'000'000'000, totals.FDifferent) << "row totals are 64-bit";
  // The duplicate case has to come first, because the second clear really deletes the files and
  // would leave nothing to check.
  project.IsDuplicate = true;
  project.ClearDataCompareResults();
  EXPECT_TRUE(std::filesystem::exists(data)) << "a duplicate shares the files";
  project.IsDuplicate = false;
  project.ClearDataCompareResults();
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_FALSE(std::filesystem::exists(File("DC_Larch_Tmp1_T.dex")));
}

// The whole-outcome switches set the selected total and the state, remembering a manual choice
// they replace; the target's display name and the bitmap's byte and bit of a field position.
// A fully adaptive project copied into one of another type: the copied mode empties the map
// the copy brought; the same mode copied keeps it.
TEST_F(DCProjectTest, AssigningAnAdaptiveProjectLeavesItsMapEmpty) {
  TDataCompareProject adaptive(nullptr, Prefs());
  adaptive.SetUpdateMode(1);
  adaptive.MappedTables().Add()->SrcTable = "A";
  adaptive.UnMappedTables().Add()->SrcTable = "B";
  adaptive.StoreIdenticalData = false;
  TDataCompareProject persistent(nullptr, Prefs());
  persistent.SetUpdateMode(2);
  // The target is in mode 2, so taking over mode 1 is a real change and empties the tables that
  // were just copied. StoreIdenticalData is not part of the map and keeps its copied value.
  persistent.Assign(&adaptive);
  EXPECT_EQ(1, persistent.UpdateMode());
  EXPECT_EQ(0, persistent.MappedTables().Count());
  EXPECT_EQ(0, persistent.UnMappedTables().Count());
  EXPECT_FALSE(persistent.StoreIdenticalData);

  TDataCompareProject semi(nullptr, Prefs());
  semi.SetUpdateMode(3);
  semi.MappedTables().Add()->SrcTable = "C";
  TDataCompareProject other(nullptr, Prefs());
  // Both projects are in mode 3, so copying the mode changes nothing and the copied table stays.
  other.SetUpdateMode(3);
  other.Assign(&semi);
  ASSERT_EQ(1, other.MappedTables().Count());
  EXPECT_EQ("C", other.MappedTables().Items(0)->SrcTable);
  // A copy that cleared its own list before reading the source would lose table C here.
  other.Assign(&other);
  EXPECT_EQ(1, other.MappedTables().Count()) << "a project assigned to itself is unchanged";

  // The walk over the table collections meets the mapped tables, and stops at a False.
  std::vector<const TDC_Tables*> seen;
  // The callback returns true to go on and false to stop, and the loop passes that outcome back.
  // The unmapped tables are not visited: exactly one collection is seen.
  EXPECT_TRUE(other.BaseListLoop([&](TDC_Tables& Tables, void*, void*) { seen.push_back(&Tables); return true; },
                                 nullptr, nullptr));
  EXPECT_EQ((std::vector<const TDC_Tables*>{&other.MappedTables()}), seen);
  EXPECT_FALSE(other.BaseListLoop([](TDC_Tables&, void*, void*) { return false; }, nullptr, nullptr));
}

// Orders of columns and tables, the include states of the mapping page, and a deep copy.
TEST_F(DCProjectTest, SortsIncludeStatesAndDeepCopies) {
  // Source names, target names and positions are set independently, so the sort keys can be told
  // apart. By position the order is a (0), C (1), b (2), which gives "aCb".
  TDCTable table;
  TDCColumn* b = AddColumn(table, "b", "int");
  b->TgtCol = "z";
  b->OriginalColPos = 2;
  TDCColumn* a = AddColumn(table, "a", "int");
  a->TgtCol = "y";
  a->OriginalColPos = 0;
  TDCColumn* c = AddColumn(table, "C", "int");
  c->TgtCol = "x";
  c->OriginalColPos = 1;
  auto order = [&] {
    std::string names;
    for (int k = 0; k < table.MappedCols().Count(); ++k)
      names += table.MappedCols().Items(k)->SrcCol;
    return names;
  };
  const struct {
    TMapColSortStyle Style;
    bool Ascending;
    const char* Expected;
  } columns[] = {{TMapColSortStyle::mcssName, true, "Cab"},   {TMapColSortStyle::mcssTgtName, true, "Cab"},
                 {TMapColSortStyle::mcssTgtName, false, "baC"}, {TMapColSortStyle::mcssPos, true, "aCb"}};
  for (const auto& c2 : columns) {
    SCOPED_TRACE(c2.Expected);
    table.MappedCols().SortList(c2.Style, c2.Ascending);
    EXPECT_EQ(c2.Expected, order());
  }
  // C and b share key position 1, and the tie is settled by OriginalColPos, where C has 1 and b
  // has 2. Column a has key position 2 and comes last.
  a->IndexPos = 2;
  b->IndexPos = 1;
  c->IndexPos = 1;
  table.MappedCols().SortList(TMapColSortStyle::mcssIndPos, true);
  EXPECT_EQ("Cba", order()) << "by key position, then by schema position";

  TDC_Tables tables;
  for (const char* name : {"t2", "T1", "t3"})
    tables.Add()->SrcTable = name;
  // Positions sorted downwards are T1 (9), t2 (5), t3 (1). Only t3 is selected, so it goes last
  // when sorting by selection; the two unselected tables are equal in that order, and so only the
  // end of the text is compared.
  tables.Items(0)->SrcPos = 5;
  tables.Items(1)->SrcPos = 9;
  tables.Items(2)->SrcPos = 1;
  tables.Items(2)->SetSelected(true);
  auto table_order = [&] {
    std::string names;
    for (int k = 0; k < tables.Count(); ++k)
      names += tables.Items(k)->SrcTable + " ";
    return names;
  };
  tables.SortList(TMapSortStyle::mssName, true);
  EXPECT_EQ("T1 t2 t3 ", table_order()) << "ordinal: upper case first";
  tables.SortList(TMapSortStyle::mssPos, false);
  EXPECT_EQ("T1 t2 t3 ", table_order());
  tables.SortList(TMapSortStyle::mssSelected, true);
  EXPECT_EQ("t3 ", table_order().substr(table_order().size() - 3)) << "unselected before selected";

  // The sort has put t3, the only selected table, last, so this marks an unselected one as new.
  // State 1 then includes these two and leaves out the third.
  tables.Items(0)->NewMap = true;
  tables.MarkNewInclude(1);
  EXPECT_EQ(2, [&] {
    int included = 0;
    for (int k = 0; k < tables.Count(); ++k)
      included += tables.Items(k)->Include ? 1 : 0;
    return included;
  }()) << "the selected and the new tables";
  // State 2 includes selected tables only, and it also clears Include where an earlier call had
  // set it.
  tables.MarkNewInclude(2);
  EXPECT_FALSE(tables.Items(0)->Include) << "new but not selected";
  // State 0 does more than include: it selects the tables too, so ActiveCount reaches 3 without a
  // call to AdjustIncluded.
  tables.MarkNewInclude(0);
  EXPECT_EQ(3, tables.ActiveCount()) << "every table included and selected";
  EXPECT_EQ(1, tables.NewCount());
  EXPECT_EQ(2, tables.ExistCount());

  // Both columns are large objects, so the automatic choice has nothing to take and the key stays
  // empty. Code that uses the key must expect that.
  TDCTable lob;
  AddColumn(lob, "doc", "nvarchar(max)");
  AddColumn(lob, "pic", "image");
  lob.CalcIndexCols();
  EXPECT_TRUE(lob.IndexCols().empty()) << "large objects make no key";

  table.SrcFilter = "id > 3";
  table.CompareState = TCompareState::csDone;
  table.Include = true;
  TDCTable copy;
  // This test never asks the source table to work out its key. The three key columns found in the
  // copy come from Assign itself, which follows the IndexPos values set earlier on a, b and C.
  copy.Assign(&table);
  EXPECT_EQ("id > 3", copy.SrcFilter);
  EXPECT_EQ(TCompareState::csDone, copy.CompareState);
  EXPECT_TRUE(copy.Include);
  ASSERT_EQ(3, copy.MappedCols().Count());
  EXPECT_NE(table.MappedCols().Items(0), copy.MappedCols().Items(0)) << "a deep copy";
  EXPECT_EQ(table.MappedCols().Items(0)->TgtCol, copy.MappedCols().Items(0)->TgtCol);
  EXPECT_EQ(3u, copy.IndexCols().size()) << "the key is worked out again";
}

TEST(DCResultTest, WholeOutcomeSwitchesNamesAndBitmapBits) {
  TDC_Result result;
  result.Different = 7;
  // State 2 stands for a manual choice of rows. Switching the whole outcome on replaces it with
  // state 1, notes the loss in HadManual and sets the selected total to all 7 rows.
  result.DiffSelState = 2;
  result.SetDiffSel(true);
  EXPECT_TRUE(result.HadManual);
  EXPECT_EQ(1, result.DiffSelState);
  EXPECT_EQ(7, result.DiffSelTotal);
  // Reset by hand so that the next call can be judged alone. The state is now 1, not 2, so
  // switching off must leave the flag false while state and total go to 0.
  result.HadManual = false;
  result.SetDiffSel(false);
  EXPECT_FALSE(result.HadManual) << "only a state 2 counts as a manual choice";
  EXPECT_EQ(0, result.DiffSelState);
  EXPECT_EQ(0, result.DiffSelTotal);
  result.InSource = 3;
  result.InTarget = 4;
  result.SetInSourceSel(true);
  result.SetInTargetSel(true);
  EXPECT_EQ(3, result.InSrcTotal);
  EXPECT_EQ(4, result.InTgtTotal);
  EXPECT_EQ(1, result.InSrcSelState);
  EXPECT_EQ(1, result.InTgtSelState);

  result.TgtName = "Orders";
  EXPECT_EQ("Orders", result.DisplayTarget()) << "no leading point without an owner";
  result.TgtOwner = "sales";
  EXPECT_EQ("sales.Orders", result.DisplayTarget());

  // Bytes are counted from 1 and bits from the lowest: field n is in byte n / 8 + 1 under mask 1
  // << (n % 8). Field 9 is in byte 2 with mask 2, and field 1023 has bit 7, so mask 0x80.
  EXPECT_EQ(1, BitByteIndex(0));
  EXPECT_EQ(1, BitByteIndex(7));
  EXPECT_EQ(2, BitByteIndex(8));
  EXPECT_EQ(2, BitMaskInByte(9));
  EXPECT_EQ(0x80, BitMaskInByte(1023));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A new project: the map never built, every kind of row stored, fully adaptive, nothing shown,
// no results, no schemas; the state a run resets.
TEST_F(DCProjectTest, ANewProjectAndTheStateARunResets) {
  TDataCompareProject project(nullptr, Prefs());
  EXPECT_EQ(TProjectType::ptDataCompare, project.ProjectType());
  EXPECT_TRUE(project.Undefined);
  EXPECT_TRUE(project.StoreDiffData && project.StoreInSourceData && project.StoreInTargetData &&
              project.StoreIdenticalData);
  EXPECT_EQ(1, project.UpdateMode());
  EXPECT_FALSE(project.ShownSettings || project.PreserveSessionMapOnRefresh || project.SchemaLoaded ||
               project.IsDuplicate);
  EXPECT_EQ(0, project.TotalMapped);
  EXPECT_TRUE(project.ErrorMsg.empty());
  EXPECT_EQ(nullptr, project.DataCompareResults());
  EXPECT_EQ(nullptr, project.SourceDataSchema());
  EXPECT_EQ(0, project.Notes().Count());

  for (const char* name : {"a", "b", "c"})
    project.MappedTables().Add()->SrcTable = name;
  project.MappedTables().Items(0)->SetSelected(true);
  project.MappedTables().Items(2)->SetSelected(true);
  EXPECT_EQ(2, project.SelectedMapped());
  project.UnMappedTables().Add()->SrcTable = "d";
  // The counts are set to values a new project does not have, so the reset can be seen.
  // LastTableCount goes back to -1 and not 0, which keeps it apart from a count of no tables.
  project.MappedTables().LastTableCount = 7;
  project.UnMappedTables().LastTableCount = 7;
  project.TotalMapped = 3;
  project.ResetAdaptiveRunState();
  EXPECT_EQ(0, project.MappedTables().Count());
  EXPECT_EQ(0, project.UnMappedTables().Count());
  EXPECT_EQ(-1, project.MappedTables().LastTableCount);
  EXPECT_EQ(-1, project.UnMappedTables().LastTableCount);
  EXPECT_EQ(0, project.TotalMapped);

  // The mode set again to what it is changes nothing.
  project.MappedTables().Add()->SrcTable = "e";
  // The reset emptied the lists but left the mode at 1, so this sets the current mode again and
  // table "e" must stay.
  project.SetUpdateMode(1);
  EXPECT_EQ(1, project.MappedTables().Count());
}

// A copy takes every setting of the data project, the map as a deep copy and the notes.
TEST_F(DCProjectTest, AnAssignedProjectTakesEverySetting) {
  TDataCompareProject from(nullptr, Prefs());
  from.SetUpdateMode(3);
  from.Undefined = false;
  from.StoreDiffData = false;
  from.StoreInTargetData = false;
  from.SetSelectionSetting(5, true);
  from.SetSelectionSetting(13, true);
  from.ShownSettings = true;
  from.PreserveSessionMapOnRefresh = true;
  from.Notes().Add("t - 3 rows to insert.");
  from.MappedTables().Add()->SrcTable = "m";
  from.UnMappedTables().Add()->SrcTable = "u";
  TDataCompareProject to(nullptr, Prefs());
  // The target goes from mode 1 to 3 and still keeps the copied map. Taking over mode 1 is the
  // case that ends with an empty one.
  to.Assign(&from);
  EXPECT_EQ(3, to.UpdateMode());
  EXPECT_FALSE(to.Undefined);
  EXPECT_FALSE(to.StoreDiffData);
  EXPECT_FALSE(to.StoreInTargetData);
  // Left at true in the source while two other store flags are false, which shows that the flags
  // are copied one by one.
  EXPECT_TRUE(to.StoreInSourceData);
  EXPECT_EQ(from.InitialSelection, to.InitialSelection);
  EXPECT_TRUE(to.Selection_RCDiff() && to.AutoNTSTable());
  EXPECT_TRUE(to.ShownSettings);
  EXPECT_TRUE(to.PreserveSessionMapOnRefresh);
  ASSERT_EQ(1, to.Notes().Count());
  EXPECT_EQ("t - 3 rows to insert.", to.Notes()[0]);
  ASSERT_EQ(1, to.MappedTables().Count());
  EXPECT_NE(from.MappedTables().Items(0), to.MappedTables().Items(0)) << "a deep copy";
  EXPECT_EQ("m", to.MappedTables().Items(0)->SrcTable);
  ASSERT_EQ(1, to.UnMappedTables().Count());
  EXPECT_EQ("u", to.UnMappedTables().Items(0)->SrcTable);
}

// Options of the pair's kind are kept as they are while the kind stays; another pair brings the
// defaults of its own kind.
TEST_F(DCProjectTest, OptionsStayWhileThePairsKindStays) {
  TDataCompareProject project(nullptr, Prefs());
  project.SetSourceType("TSQLConnection");
  // This pair has no kind of its own and starts at otNone. Changing the target type alone does not
  // touch the options; the next CreateOptions call compares the kinds and replaces them.
  project.SetTargetType("TPGConnection");
  project.CreateOptions();
  ASSERT_NE(nullptr, project.Options());
  EXPECT_EQ(TOptionsType::otNone, project.Options()->OptionsType());
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  ASSERT_EQ(TOptionsType::otSSDataComp, project.Options()->OptionsType());
  ASSERT_NE(nullptr, project.Options()->GetDataCompareOptions());
  const bool default_case = project.Options()->GetDataCompareOptions()->IgnoreCase;
  // Flipping the default, whatever it is, makes the later checks able to tell kept options from
  // newly made ones.
  project.Options()->GetDataCompareOptions()->IgnoreCase = !default_case;
  // Held only to compare addresses. It must not be used to reach the options after the pair
  // changes, since CreateOptions may then have replaced the object.
  const TOptions* kept = project.Options();
  project.CreateOptions();
  EXPECT_EQ(kept, project.Options());
  EXPECT_EQ(!default_case, project.Options()->GetDataCompareOptions()->IgnoreCase);
  project.SetTargetType("TOracleConnection");
  project.CreateOptions();
  EXPECT_EQ(TOptionsType::otSSOraDataComp, project.Options()->OptionsType());
  // Compares against the default read from the earlier kind, so the test relies on both kinds
  // having the same default for IgnoreCase.
  EXPECT_EQ(default_case, project.Options()->GetDataCompareOptions()->IgnoreCase) << "the new kind's defaults";
}

// The totals count tables by what they hold and add up the rows; clearing the results removes
// every file that exists, keeps the list, and a project going removes its files too.
TEST_F(DCProjectTest, TotalsAndTheFilesOfTheResults) {
  auto results = std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass());
  // Each row stands for one table: one with source rows, one with target and different rows, one
  // that is identical with no file, and one with no rows whose named file is never created.
  // Clearing has to pass over the last two without failing.
  const struct {
    int64_t InSource, InTarget, Different, Identical;
    const char* File;
  } rows[] = {{2, 0, 0, 1, "DC_Larch_Tmp1_A.Tmp"}, {0, 4, 1, 0, "DC_Larch_Tmp2_B.Tmp"}, {0, 0, 0, 6, ""},
              {0, 0, 0, 0, "DC_Larch_Tmp3_gone.Tmp"}};
  for (const auto& r : rows) {
    auto result = std::make_unique<TDC_Result>();
    result->InSource = r.InSource;
    result->InTarget = r.InTarget;
    result->Different = r.Different;
    result->Identical = r.Identical;
    result->Completed = true;
    if (*r.File)
      result->Filename = File(r.File);
    results->AddItem(std::move(result));
  }
  for (const char* name : {"DC_Larch_Tmp1_A.Tmp", "DC_Larch_Tmp1_A.dex", "DC_Larch_Tmp2_B.Tmp", "DC_Larch_Tmp2_B.dex"})
    std::ofstream(File(name)) << "x";
  {
    // The inner block ends the project's life before the last check, so the file removal done by
    // its destructor can be observed.
    TDataCompareProject project(nullptr, Prefs());
    project.SetDataCompareResults(std::move(results));
    const TResultTotals totals = project.GetCompareTotals();
    EXPECT_EQ(1, totals.FNumInSource);
    EXPECT_EQ(1, totals.FNumInTarget);
    EXPECT_EQ(1, totals.FNumDiff);
    EXPECT_EQ(2, totals.FNumSame);
    EXPECT_EQ(2, totals.FInSource);
    EXPECT_EQ(4, totals.FInTarget);
    EXPECT_EQ(1, totals.FDifferent);
    // Identical rows are 1 + 6 = 7. FTotalTotal is also 7, but from 2 + 1 + 4, and identical rows
    // are not part of it; the equal numbers are a coincidence of this data.
    EXPECT_EQ(7, totals.FSame);
    EXPECT_EQ(7, totals.FTotalTotal) << "in source + different + in target";
    project.ClearDataCompareResults();
    EXPECT_EQ(4, project.DataCompareResults()->Count()) << "the list itself stays";
    for (const char* name : {"DC_Larch_Tmp1_A.Tmp", "DC_Larch_Tmp1_A.dex", "DC_Larch_Tmp2_B.Tmp", "DC_Larch_Tmp2_B.dex"})
      EXPECT_FALSE(std::filesystem::exists(File(name))) << name;
    // The results keep their file names after clearing, so a file made again under one of them
    // still belongs to the project. The temporary stream closes at the end of this statement,
    // before the project is destroyed and removes the file.
    std::ofstream(File("DC_Larch_Tmp2_B.Tmp")) << "made again";
  }
  EXPECT_FALSE(std::filesystem::exists(File("DC_Larch_Tmp2_B.Tmp"))) << "a project going removes its files";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The table map's file form: the collections by their class names, the tables' AutoUpdate first,
// each item's published properties in their order, and the remembered columns as an empty element.
TEST_F(DCProjectTest, TheTableMapsFileFormKeepsItsElementsInOrder) {
  std::unique_ptr<TBaseProject> made;
  ASSERT_EQ(TItemStatus::psNone, TBaseProject::CreateProject(TProjectType::ptDataCompare, made, Prefs()));
  auto& project = static_cast<TDataCompareProject&>(*made);
  project.SetProjectName("Map form");
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  // The project stays in mode 1, and saving writes its map all the same.
  TDCTable& table = *project.MappedTables().Add();
  table.SrcTable = "t";
  table.SrcOwner = "s";
  table.TgtTable = "u";
  table.SetSelected(true);
  TDCColumn* column = AddColumn(table, "id", "[int]");
  column->IndexPos = 1;
  table.AddToUnused(*column);
  ASSERT_TRUE(project.SaveProject(/*Formatted=*/true)) << project.ProcessError();
  const std::string text = ReadBytes(project.FullFileName());
  const size_t from = text.find("<MappedTables Class=");
  // An inner MappedTables element holds the list's own properties and closes with the same tag.
  // Searching from the end of the item skips that one and finds the outer end. If the item were
  // missing, the inner find would return npos, the outer one too, and the ASSERT below would stop
  // the test.
  const size_t to = text.find("</MappedTables>\r\n", text.find("</MappedTablesItem>"));
  ASSERT_NE(std::string::npos, from);
  ASSERT_NE(std::string::npos, to);
  std::string map = text.substr(from, to - from);
  // The file has CRLF line ends; dropping the CR lets the expected text use plain \n.
  std::erase(map, '\r');
  // The exact text fixes the order of the elements as well as their values. Empty strings are
  // written as empty elements and flags as 0 or 1, the type appears without its brackets, and
  // UnusedCols is empty although one column was remembered.
  EXPECT_EQ("<MappedTables Class=\"DC_Tables\">\n<MappedTables>\n<AutoUpdate>0</AutoUpdate>\n</MappedTables>\n"
            "<MappedTablesItem Class=\"DCTable\">\n<SrcTable>t</SrcTable>\n<SrcOwner>s</SrcOwner>\n<SrcPos>0</SrcPos>\n"
            "<TgtTable>u</TgtTable>\n<TgtOwner></TgtOwner>\n<TgtPos>0</TgtPos>\n<MapState>0</MapState>\n"
            "<Selected>1</Selected>\n<SrcFilter></SrcFilter>\n<TgtFilter></TgtFilter>\n<IsSrcView>0</IsSrcView>\n"
            "<IsTgtView>0</IsTgtView>\n<IsUpdatable>1</IsUpdatable>\n<HasCustomIndex>0</HasCustomIndex>\n"
            "<IndexName></IndexName>\n<MappedCols Class=\"DC_Columns\">\n<MappedColsItem Class=\"DCColumn\">\n"
            "<SrcCol>id</SrcCol>\n<TgtCol>id</TgtCol>\n<SrcType>int</SrcType>\n<SrcBaseType></SrcBaseType>\n"
            "<TgtType>int</TgtType>\n<TgtBaseType></TgtBaseType>\n<SrcComputed>0</SrcComputed>\n"
            "<TgtComputed>0</TgtComputed>\n<MapState>0</MapState>\n<SrcCvt></SrcCvt>\n<SrcOC>0</SrcOC>\n"
            "<TgtCvt></TgtCvt>\n<TgtOC>0</TgtOC>\n<Selected>1</Selected>\n<IndexPos>1</IndexPos>\n"
            "</MappedColsItem>\n</MappedCols>\n<UnusedCols Class=\"ColList\">\n</UnusedCols>\n"
            "<VisColSizes></VisColSizes>\n<VisColSizesSBS></VisColSizesSBS>\n</MappedTablesItem>\n",
            map);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Every table order of the mapping page, ascending and descending; unknown styles and states
// change nothing; style 0 selects every included table.
TEST_F(DCProjectTest, TableOrdersAndIncludeStyles) {
  TDC_Tables tables;
  // Upper and lower case are mixed to show ordinal comparison. Target names sort as Z, x, y, which
  // gives "baC"; ignoring case would give x, y, Z and "aCb". Target owners sort as N, l, m, which
  // gives "aCb".
  const struct {
    const char* Src;
    const char* Owner;
    const char* Tgt;
    const char* TgtOwner;
    const char* Index;
  } rows[] = {{"b", "y", "Z", "m", "ix_2"}, {"a", "z", "x", "N", "ix_1"}, {"C", "x", "y", "l", "IX_3"}};
  for (const auto& r : rows) {
    TDCTable* table = tables.Add();
    table->SrcTable = r.Src;
    table->SrcOwner = r.Owner;
    table->TgtTable = r.Tgt;
    table->TgtOwner = r.TgtOwner;
    table->IndexName = r.Index;
  }
  auto order = [&] {
    std::string names;
    for (int k = 0; k < tables.Count(); ++k)
      names += tables.Items(k)->SrcTable;
    return names;
  };
  const struct {
    TMapSortStyle Style;
    bool Ascending;
    const char* Expected;
  } sorts[] = {{TMapSortStyle::mssName, true, "Cab"},      {TMapSortStyle::mssName, false, "baC"},
               {TMapSortStyle::mssOwner, true, "Cba"},     {TMapSortStyle::mssTgtName, true, "baC"},
               {TMapSortStyle::mssTgtOwner, true, "aCb"},
               {TMapSortStyle::mssIndex, true, "Cab"},     {TMapSortStyle::mssIndex, false, "baC"}};
  for (const auto& c : sorts) {
    SCOPED_TRACE(c.Expected);
    tables.SortList(c.Style, c.Ascending);
    EXPECT_EQ(c.Expected, order()) << "names compare ordinally: upper case first";
  }
  // The last sort left the order b, a, C, so b and a are included and C is not. Include alone does
  // not make a table active: the count stays 0 until AdjustIncluded(0) selects them.
  tables.Items(0)->Include = true;
  tables.Items(1)->Include = true;
  tables.AdjustIncluded(7);
  EXPECT_EQ(0, tables.ActiveCount()) << "an unknown style does nothing";
  tables.AdjustIncluded(0);
  EXPECT_TRUE(tables.Items(0)->Selected() && tables.Items(1)->Selected());
  EXPECT_FALSE(tables.Items(2)->Selected()) << "not included";
  tables.MarkNewInclude(5);
  EXPECT_FALSE(tables.Items(2)->Include) << "an unknown state does nothing";
}

// Copies carry every setting, public ones too; a copied table works its key out again and
// builds its active-column string anew.
TEST_F(DCProjectTest, CopiesCarryThePublicStateAndTheKeyIsWorkedOutAgain) {
  TDCColumn column;
  column.SrcCol = "c";
  column.SetSrcType("[nvarchar](10)");
  column.IgnoreCompare = true;
  // The flags are spread over source and target sides, so a copy that handled only one side would
  // be caught.
  column.IsSrcIdentity = column.IsTgtGUID = column.IsSrcClr = column.IsTgtUnicode = column.IsSrcAllowNull = true;
  column.SrcNotScriptable = true;
  column.OriginalColPos = 4;
  column.SrcOwner = "dbo";
  column.IsNew = true;
  TDCColumn copy;
  copy.Assign(&column);
  EXPECT_EQ("nvarchar(10)", copy.SrcType());
  EXPECT_TRUE(copy.IgnoreCompare && copy.IsSrcIdentity && copy.IsTgtGUID && copy.IsSrcClr && copy.IsTgtUnicode &&
              copy.IsSrcAllowNull && copy.SrcNotScriptable && copy.IsNew);
  EXPECT_EQ(4, copy.OriginalColPos);
  EXPECT_EQ("dbo", copy.SrcOwner);

  TDCTable table;
  // Once some columns carry a position, only those form the key: c (1) and then a (2). Column b
  // has none and is left out, though its int type would be allowed in an automatic key.
  AddColumn(table, "a", "int")->IndexPos = 2;
  AddColumn(table, "b", "int");
  TDCColumn* both = AddColumn(table, "c", "int");
  both->IndexPos = 1;
  both->SrcOC = both->TgtOC = true;
  table.UnMappedCols().Add()->SrcCol = "only source";
  table.AddToUnused(*table.MappedCols().Items(1));
  table.SrcNotAvail = table.TgtHasPK = table.NewMap = table.IdentInsIsON = true;
  table.LastColCount = 9;
  table.VisColSizes = "10,20";
  table.VisColSizesSBS = "30";
  table.CalcIndexCols();
  ASSERT_EQ(2u, table.IndexCols().size());
  EXPECT_EQ("c", table.IndexCols()[0]->SrcCol) << "by IndexPos";
  EXPECT_EQ(2, table.IndexCols()[0]->OriginalColPos) << "its place in the mapped list";
  // Columns a and b give one X each, and c, with both flags set, gives a blank and an X.
  EXPECT_EQ("XX X", table.GetActiveColumns());
  // Changed after the string was built. Had Assign copied the finished string, the copy would
  // still say "XX X"; built anew without b, it is "X X".
  table.MappedCols().Items(1)->IgnoreCompare = true;
  TDCTable copied;
  copied.Assign(&table);
  EXPECT_TRUE(copied.SrcNotAvail && copied.TgtHasPK && copied.NewMap && copied.IdentInsIsON);
  EXPECT_EQ(9, copied.LastColCount);
  EXPECT_EQ("10,20", copied.VisColSizes);
  EXPECT_EQ("30", copied.VisColSizesSBS);
  ASSERT_EQ(1, copied.UnMappedCols().Count());
  EXPECT_EQ("only source", copied.UnMappedCols().Items(0)->SrcCol);
  EXPECT_TRUE(copied.IsUnSelectedCol(*copied.MappedCols().Items(1)));
  ASSERT_EQ(2u, copied.IndexCols().size());
  // The key holds pointers to columns. If Assign copied them as they are, they would point into
  // the source table and dangle once that table was gone.
  EXPECT_EQ(copied.MappedCols().Items(2), copied.IndexCols()[0]) << "the copy's own columns";
  EXPECT_EQ("X X", copied.GetActiveColumns()) << "built anew: b is no longer compared";

  TDC_Tables tables;
  tables.AutoUpdate = true;
  tables.Undefined = false;
  tables.LastTableCount = 3;
  // The list makes the empty table and Assign fills it, so the list and not the test owns the
  // copy.
  tables.Add()->Assign(&table);
  TDC_Tables tables_copy;
  tables_copy.Assign(&tables);
  EXPECT_TRUE(tables_copy.AutoUpdate);
  EXPECT_FALSE(tables_copy.Undefined);
  EXPECT_EQ(3, tables_copy.LastTableCount);
  ASSERT_EQ(1, tables_copy.Count());

  TDCTable empty;
  empty.CalcIndexCols();
  EXPECT_TRUE(empty.IndexCols().empty()) << "no mapped column, no key";
}

} // namespace
} // namespace orv
