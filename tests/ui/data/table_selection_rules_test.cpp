// The table selection page's rules without a window: the pair texts and remembered checks,
// the row and owner filters, checking, the header glyphs, the title and information lines,
// the row hints and the column widths.
#include "ui/data/table_selection_rules.h"

#include "project/dc_tables.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// Adds a pair and returns a reference to the collection's own item. Tests go on using it after
// adding further pairs, so items must keep their place as the collection grows. An empty Index
// makes a pair without a key.
TDCTable& AddPair(TDC_Tables& Tables, const char* SrcOwner, const char* Src, const char* TgtOwner, const char* Tgt,
                  const char* Index = "PK") {
  TDCTable& table = *Tables.Add();
  table.SrcOwner = SrcOwner;
  table.SrcTable = Src;
  table.TgtOwner = TgtOwner;
  table.TgtTable = Tgt;
  table.IndexName = Index;
  return table;
}

TEST(TableSelectionRulesTest, PairTextsAndKeysJoinDifferingNames) {
  TDC_Tables tables;
  AddPair(tables, "sales", "Orders", "sales", "Orders");
  AddPair(tables, "sales", "Orders", "hist", "Orders_Hist");
  // Equal names are written once and differing ones joined by a slash. The key is the owner text
  // followed directly by the table text, so row 1 gives "sales/hist" plus "Orders/Orders_Hist". A
  // pair with differing names also gets the taller row, 48 against 28. Row 2 is past the end and
  // gives empty texts.
  const struct {
    int Row;
    const char* Owner;
    const char* Table;
    const char* Key;
    int Height;
  } cases[] = {
      {0, "sales", "Orders", "salesOrders", 28},
      {1, "sales/hist", "Orders/Orders_Hist", "sales/histOrders/Orders_Hist", 48},
      {2, "", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    EXPECT_EQ(c.Owner, PairText(tables, c.Row, TPairPart::ppOwner));
    EXPECT_EQ(c.Table, PairText(tables, c.Row, TPairPart::ppTable));
    EXPECT_EQ(c.Key, PairKey(tables, c.Row));
    // Row 2 has no item to measure, so heights are checked for existing rows alone.
    if (c.Row < tables.Count()) {
      EXPECT_EQ(c.Height, SelectionRowHeight(*tables.Items(c.Row)));
    }
  }
}

// A reload keeps the checks of pairs with an index; a pair with only a custom key is not
// remembered, and a pair whose key comes back without its index name is included unchecked.
TEST(TableSelectionRulesTest, PastCheckedPairsComeBackAfterAReload) {
  TDC_Tables tables;
  AddPair(tables, "s", "a", "s", "a").SetSelected(true);
  TDCTable& custom = AddPair(tables, "s", "b", "s", "b", "");
  custom.HasCustomIndex = true;
  custom.SetSelected(true);
  AddPair(tables, "s", "c", "s", "c");
  AddPair(tables, "s", "d", "s", "d").SetSelected(true);
  // Pairs a and d are kept as "sa" and "sd". Pair b is checked but has just a custom key, and c
  // was not checked.
  std::vector<std::string> keys = PastCheckedKeys(tables);
  EXPECT_EQ((std::vector<std::string>{"sa", "sd"}), keys);

  TDC_Tables reloaded;
  AddPair(reloaded, "s", "a", "s", "a");
  AddPair(reloaded, "s", "b", "s", "b", "");
  AddPair(reloaded, "s", "c", "s", "c");
  // Pair d comes back without its index name, unlike before the reload.
  AddPair(reloaded, "s", "d", "s", "d", "");
  RestorePastChecked(reloaded, keys);
  // Restoring uses up the remembered keys, so they cannot be applied a second time.
  EXPECT_TRUE(keys.empty());
  // Pair a is checked and included again; d is included but stays unchecked; b and c are neither.
  const bool selected[] = {true, false, false, false};
  const bool included[] = {true, false, false, true};
  for (int row = 0; row < reloaded.Count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(selected[row], reloaded.Items(row)->Selected());
    EXPECT_EQ(included[row], reloaded.Items(row)->Include);
  }
  // The returned flags match Include row by row.
  EXPECT_EQ((std::vector<bool>{true, false, false, true}), HideExcluded(reloaded));
}

// The owner filter names whole owners: unchecking SALES2 once hid SALES as well, because the
// list was searched for the owner as a substring.
TEST(TableSelectionRulesTest, OwnerFilterComparesWholeOwnersNotSubstrings) {
  // The filter lists the owners to hide, separated by commas. Letter case and a space after the
  // comma do not matter, "R" is not found inside "HR", and an empty filter hides nobody.
  const struct {
    const char* Filter;
    const char* Owner;
    bool Hidden;
  } cases[] = {
      {"SALES2", "sales", false}, {"SALES2", "SALES2", true}, {"HR,SALES2", "sales2", true},
      {"HR, SALES", "Sales", true}, {"HR,SALES2", "R", false},  {"", "sales", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Filter) + " / " + c.Owner);
    EXPECT_EQ(c.Hidden, OwnerFilteredOut(c.Filter, c.Owner));
  }
}

TEST(TableSelectionRulesTest, RowsShowByTextOwnerAndCheck) {
  TDC_Tables tables;
  TDCTable& orders = AddPair(tables, "sales", "Orders", "arch", "Orders_Hist");
  TDCTable& people = AddPair(tables, "SALES2", "People", "SALES2", "People");
  // People is the checked pair, so the last case hides it although its name matches the text.
  // Orders is shown there although its owner is listed and its text does not match, since neither
  // filter is applied in that mode.
  people.SetSelected(true);
  const struct {
    TSelectionRowFilter Filter;
    bool OrdersShown;
    // The text is looked for in table and owner names of both sides: "hist" finds Orders through
    // its target table, "arch" through its target owner. With the last flag set letter case
    // counts, and "hist" no longer matches "Orders_Hist".
    bool PeopleShown;
  } cases[] = {
      {{"", false, "", false}, true, true},
      {{"", false, "hist", false}, true, false},
      {{"", false, "hist", true}, false, false},
      {{"", false, "arch", false}, true, false},
      {{"SALES2", false, "", false}, true, false},
      // Hiding checked rows wins over both filters.
      {{"SALES", true, "People", false}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter.OwnerFilter + "|" + c.Filter.Text);
    EXPECT_EQ(c.OrdersShown, SelectionRowVisible(orders, c.Filter));
    EXPECT_EQ(c.PeopleShown, SelectionRowVisible(people, c.Filter));
  }
  // The searched text is both table names and then both owners, joined without separators.
  EXPECT_EQ("OrdersOrders_Histsalesarch", SelectionSearchText(orders));
}

// A pair without a key cannot be checked, by Space or by the header glyph; in an adaptive
// project the glyphs change nothing, and rows beyond the collection are ignored.
TEST(TableSelectionRulesTest, OnlyPairsWithAKeyGetChecked) {
  TDC_Tables tables;
  AddPair(tables, "s", "keyed", "s", "keyed");
  AddPair(tables, "s", "keyless", "s", "keyless", "");
  // Row 0 is toggled, row 1 has no key and stays unchecked, and row 7 is past the end.
  ToggleChecked(tables, {0, 1, 7});
  EXPECT_TRUE(tables.Items(0)->Selected());
  EXPECT_FALSE(tables.Items(1)->Selected());
  EXPECT_EQ("", IndexCellText(*tables.Items(1)));
  ToggleChecked(tables, {0});
  EXPECT_FALSE(tables.Items(0)->Selected());

  // The last argument is the project type: 1 adaptive, 2 persistent, 3 semi-adaptive, as in the
  // titles tested below. Row 0 starts unchecked here, so a change in the adaptive project would
  // show.
  CheckVisible(tables, {0, 1}, /*Check=*/true, 1);
  EXPECT_FALSE(tables.Items(0)->Selected()) << "adaptive";
  CheckVisible(tables, {0, 1}, /*Check=*/true, 2);
  EXPECT_TRUE(tables.Items(0)->Selected());
  EXPECT_FALSE(tables.Items(1)->Selected());
  CheckVisible(tables, {0, 1}, /*Check=*/false, 3);
  EXPECT_FALSE(tables.Items(0)->Selected());
}

// With the glyphs starting at 100, 101 to 115 checks all and 117 to 131 unchecks all. The edges
// 100, 116 and 132 belong to neither, so a click there sorts.
TEST(TableSelectionRulesTest, HeaderClicksHitTheGlyphsOnlyStrictlyInside) {
  const struct {
    int X;
    THeaderCheckHit Hit;
  } cases[] = {
      {100, THeaderCheckHit::hcSort},       {101, THeaderCheckHit::hcCheckAll},
      {115, THeaderCheckHit::hcCheckAll},   {116, THeaderCheckHit::hcSort},
      {117, THeaderCheckHit::hcUncheckAll}, {131, THeaderCheckHit::hcUncheckAll},
      {132, THeaderCheckHit::hcSort},       {20, THeaderCheckHit::hcSort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(c.Hit, HeaderCheckHit(c.X, 100));
  }
}

TEST(TableSelectionRulesTest, TitleAndInformationLines) {
  // In Qt label text a doubled ampersand is shown as a single one. The first argument adds the
  // views to the title.
  EXPECT_EQ("Select Tables && Views for Data Compare - Adaptive Project", SelectionTitle(true, 1));
  EXPECT_EQ("Select Tables for Data Compare - Persistent Project", SelectionTitle(false, 2));
  EXPECT_EQ("Select Tables for Data Compare - Semi-Adaptive Project", SelectionTitle(false, 3));
  EXPECT_EQ(110, SelectionHeaderHeight(1));
  EXPECT_EQ(84, SelectionHeaderHeight(2));
  EXPECT_EQ("All mapped Tables shown", NotIncludedText(0));
  EXPECT_EQ("1 Table/View not selected. Click Select Tables to change.", NotIncludedText(1));
  EXPECT_EQ("3 Table/Views not selected. Click Select Tables to change.", NotIncludedText(3));
  // The number that goes with the text changes too, depending on whether any table lacks an index.
  EXPECT_EQ((TInfoLine{"All objects indexed", 0x967607}), NoKeyText(0));
  EXPECT_EQ((TInfoLine{"No Compare for 2 without index. Click Select Index", 0x0000FF}), NoKeyText(2));
  EXPECT_EQ("1 selected table. Click Select Tables to choose more tables", SelectedTablesText(1));
  // The singular is for exactly one; zero takes the plural.
  EXPECT_EQ("0 selected tables. Click Select Tables to choose more tables", SelectedTablesText(0));
}

TEST(TableSelectionRulesTest, ColumnCountsAndHints) {
  TDC_Tables tables;
  TDCTable& table = AddPair(tables, "s", "t", "s", "t");
  // Three mapped columns, of which the first two are selected.
  for (int index = 0; index < 3; ++index)
    table.MappedCols().Add()->Selected = index < 2;
  table.UnMappedCols().Add()->SrcCol = "only_src";
  table.UnMappedCols().Add()->TgtCol = "only_tgt_1";
  table.UnMappedCols().Add()->TgtCol = "only_tgt_2";
  // One column is unmatched in the source and two in the target; the larger side counts, so 2. The
  // possible total is then 3 mapped plus 2, the 5 in the texts below.
  EXPECT_EQ(2, MaxUnmappedColumns(&table));
  EXPECT_EQ(0, MaxUnmappedColumns(nullptr));
  EXPECT_EQ("2 of 5", ColumnsCellText(table));
  // The hint counts mapped columns, 3, while the cell above counts the selected ones, 2.
  EXPECT_EQ("3 mapped Columns out of possible 5 Columns", SelectionRowHint(table));
  // The last count is compared with the mapped columns: 3 against 3 is no change, 1 against 3 is,
  // and the hint then names both.
  table.LastColCount = 3;
  EXPECT_FALSE(ColumnCountChanged(table));
  table.LastColCount = 1;
  EXPECT_TRUE(ColumnCountChanged(table));
  EXPECT_EQ("Mapping changed to 3 mapped Columns from 1 mapped Column out of 5 Columns", SelectionRowHint(table));
}

// The two wide columns share equally what the others leave. At 1000 that is 1000 - 60 - 180 - 150
// - 40 = 570, or 285 each. At 700 it is 275, which rounds down to 137 each and leaves one pixel
// unused. At 500 the second and fifth columns shrink to 125, leaving 75 each.
TEST(TableSelectionRulesTest, ColumnWidthsFollowTheClientWidth) {
  EXPECT_EQ((std::vector<int>{60, 180, 285, 285, 150, 40}), SelectionColumnWidths(1000, 40));
  EXPECT_EQ((std::vector<int>{60, 175, 137, 137, 150, 40}), SelectionColumnWidths(700, 40));
  EXPECT_EQ((std::vector<int>{60, 125, 75, 75, 125, 40}), SelectionColumnWidths(500, 40));
}

} // namespace
} // namespace orv::ui
