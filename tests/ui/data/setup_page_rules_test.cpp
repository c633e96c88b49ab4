// The per-table, table list, column and table mapping pages' rules without a window: stored
// row filters, completion, titles, unmapped lists, new-table options, conversions shown,
// pairing by hand and finding the target.
#include "ui/data/setup_page_rules.h"

#include "project/dc_tables.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// The word "where" is stripped only as a word: it once cut the first five letters of a
// filter such as "whereabouts = 1".
TEST(SetupPageRulesTest, StripWhereRemovesOnlyTheWord) {
  // The word ends at a blank, a tab, an opening parenthesis or the end of the text, but not at a
  // letter or an underscore. So "where(id > 10)" loses the word and keeps its parentheses, while
  // "where_col = 2" stays whole.
  const struct {
    const char* Text;
    const char* Stored;
  } cases[] = {
      {"  WHERE id > 10 ", "id > 10"}, {"where(id > 10)", "(id > 10)"}, {"Where\tid = 1", "id = 1"},
      {"whereabouts = 1", "whereabouts = 1"}, {"where_col = 2", "where_col = 2"}, {"WHERE", ""},
      {"  id > 10", "id > 10"},        {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Stored, StripWhere(c.Text));
  }
}

// The same one-expression rule as for conversions, worded for a filter. In "1=1; DELETE FROM t"
// the semicolon has index 3, which the message counts as character 4.
TEST(SetupPageRulesTest, ARowFilterMustBeOneExpression) {
  EXPECT_EQ(std::nullopt, RowFilterFault("id > 10", TProcessStyle::psPG, "Source"));
  EXPECT_EQ("The Target filter is not one SQL expression: it holds a \";\" at character 4: only one expression is "
            "allowed",
            RowFilterFault("1=1; DELETE FROM t", TProcessStyle::psMySQL, "Target").value_or("(passed)"));
}

TEST(SetupPageRulesTest, WordBeforeCaretIsTheRunAboveTheBlank) {
  // Caret is the number of characters before it. In "id > x.na" caret 6 stands just after the x,
  // so the word is "x" and the text to its right is left out. Dots and parentheses belong to the
  // word, and a caret past the end, such as 99, counts as the end.
  const struct {
    const char* Line;
    size_t Caret;
    const char* Word;
  } cases[] = {
      {"id > x.na", 9, "x.na"}, {"id > x.na", 6, "x"}, {"id > ", 5, ""}, {"(abc", 4, "(abc"}, {"abc", 0, ""},
      {"abc", 99, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Line) + "@" + std::to_string(c.Caret));
    EXPECT_EQ(c.Word, WordBeforeCaret(c.Line, c.Caret));
  }
}

// Each side lists only its own names, so the column with an empty source name appears for the
// target alone. Every name is quoted, and CompletionItems turns the text back into the plain names
// in the same order.
TEST(SetupPageRulesTest, CompletionOffersTheEditorsColumns) {
  TDC_Columns columns;
  for (const auto& [src, tgt] : {std::pair{"id", "ID"}, std::pair{"name", "full_name"}, std::pair{"x.a", "x.b"},
                                 std::pair{"", "tgt_only"}}) {
    TDCColumn& column = *columns.Add();
    column.SrcCol = src;
    column.TgtCol = tgt;
  }
  const std::string target = ColumnCompletionText(columns, /*Target=*/true);
  EXPECT_EQ("\"ID\",\"full_name\",\"x.b\",\"tgt_only\"", target);
  EXPECT_EQ("\"id\",\"name\",\"x.a\"", ColumnCompletionText(columns, /*Target=*/false));
  EXPECT_EQ((std::vector<std::string>{"ID", "full_name", "x.b", "tgt_only"}), CompletionItems(target));
}

TEST(SetupPageRulesTest, ThePopUpShowsTheMatchingColumnsAndInsertsTheirRest) {
  const std::string columns = "\"ID\",\"full_name\",\"x.b\",\"x.c\"";
  using C = std::vector<TCompletionChoice>;
  // Each choice pairs the full name with the part still to insert: "FU" matches full_name without
  // regard to case and inserts "ll_name". A word that matches nothing offers all columns, as "zz"
  // does, but after a dot it offers none, as "y." does.
  const struct {
    const char* Line;
    C Choices;
  } cases[] = {
      {"id > 1 and FU", C{{"full_name", "ll_name"}}},
      {"x.", C{{"x.b", "b"}, {"x.c", "c"}}},
      {"y.", C{}},
      {"id = ", C{{"ID", "ID"}, {"full_name", "full_name"}, {"x.b", "x.b"}, {"x.c", "x.c"}}},
      {"zz", C{{"ID", "ID"}, {"full_name", "full_name"}, {"x.b", "x.b"}, {"x.c", "x.c"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(c.Choices, CompletionChoicesAt(columns, c.Line, std::string(c.Line).size()));
  }
}

// A pair with equal names is titled owner.name, one with different names shows both names without
// owners, and a missing owner leaves no stray dot.
TEST(SetupPageRulesTest, TitlesNameThePair) {
  TDCTable same;
  same.SrcOwner = same.TgtOwner = "sales";
  same.SrcTable = same.TgtTable = "Orders";
  TDCTable mapped;
  mapped.SrcOwner = mapped.TgtOwner = "sales";
  mapped.SrcTable = "Orders";
  mapped.TgtTable = "Orders_Hist";
  TDCTable ownerless;
  ownerless.SrcTable = ownerless.TgtTable = "t";
  EXPECT_EQ("Define Sort for sales.Orders", SortPanelTitle(same));
  EXPECT_EQ("Define Filter for Orders/Orders_Hist", FilterPanelTitle(mapped));
  EXPECT_EQ("Mapped and Unmapped Columns for sales.Orders", ColumnPageTitle(same));
  EXPECT_EQ("Mapped and Unmapped Columns for t", ColumnPageTitle(ownerless));
  EXPECT_EQ((std::vector<std::string>{"Custom Sort"}), SortChoices(""));
  // The stored index names are split at the commas, and "Custom Sort" is added last even when
  // there are none.
  EXPECT_EQ((std::vector<std::string>{"PK_Orders", "IX_Date", "Custom Sort"}), SortChoices("PK_Orders,IX_Date"));
  // The five widths add up to the panel width: 150 + 245 + 60 + 245 + 150 = 850. At 400 the outer
  // columns drop to 100 and the middle one stays at 60.
  EXPECT_EQ((std::vector<int>{150, 245, 60, 245, 150}), SortPanelColumnWidths(850));
  EXPECT_EQ((std::vector<int>{100, 70, 60, 70, 100}), SortPanelColumnWidths(400));
}

TEST(SetupPageRulesTest, UnmappedListsShowEachSideOnce) {
  TDC_Tables tables;
  // Every row gets both names, so the map state alone decides where it is listed: no target goes
  // to the source list, no source to the target list, ignored to both, and mapped to neither.
  const struct {
    const char* Owner;
    const char* Name;
    TDCMapState State;
  } rows[] = {{"sales", "a", TDCMapState::cmsNoTarget}, {"  ", "b", TDCMapState::cmsNoTarget},
              {"hr", "c", TDCMapState::cmsNoSource},    {"ops", "d", TDCMapState::cmsIgnored},
              {"ops", "e", TDCMapState::cmsMapped}};
  for (const auto& row : rows) {
    TDCTable& table = *tables.Add();
    table.SrcOwner = table.TgtOwner = row.Owner;
    table.SrcTable = table.TgtTable = row.Name;
    table.MapState = row.State;
  }
  const TUnmappedEntries entries = UnmappedTableEntries(tables);
  using E = std::vector<std::pair<std::string, int>>;
  // The number beside each name is the row's index in the table list, not its place in the shown
  // list: "ops.d" is third here but carries 3. An owner made of blanks counts as none.
  EXPECT_EQ((E{{"sales.a", 0}, {"b", 1}, {"ops.d", 3}}), entries.Source);
  EXPECT_EQ((E{{"hr.c", 2}, {"ops.d", 3}}), entries.Target);

  TDC_Columns columns;
  TDCColumn& ignored = *columns.Add();
  ignored.SrcCol = ignored.TgtCol = "blob";
  ignored.SetSrcType("[image]");
  ignored.SetTgtType("bytea");
  ignored.MapState = TDCMapState::cmsIgnored;
  const TUnmappedEntries column_entries = UnmappedColumnEntries(columns);
  // Column entries add the type of their own side in parentheses, with the brackets of "[image]"
  // removed.
  EXPECT_EQ((E{{"blob (image)", 0}}), column_entries.Source);
  EXPECT_EQ((E{{"blob (bytea)", 0}}), column_entries.Target);
}

TEST(SetupPageRulesTest, TableListNamesAndNewObjectOptions) {
  TDCTable table;
  table.SrcTable = "Orders";
  table.TgtTable = "ORDERS";
  // Names that differ only in letter case count as the same name, so no mapping is shown.
  EXPECT_EQ("Orders", TableListName(table));
  table.TgtTable = "Orders_Hist";
  EXPECT_EQ("Orders (Mapped to Orders_Hist)", TableListName(table));

  // The first argument is the number of new objects and sets singular or plural. A zero in either
  // argument gives an empty list, so the caller has no options to offer.
  EXPECT_EQ((std::vector<std::string>{"Found 1 New Object", "Check All New Objects", "De-Check All New Objects"}),
            NewObjectOptions(1, 4));
  EXPECT_EQ("Found 8 New Objects", NewObjectOptions(8, 2).at(0));
  EXPECT_TRUE(NewObjectOptions(0, 4).empty());
  EXPECT_TRUE(NewObjectOptions(3, 0).empty()) << "only new tables";
  EXPECT_TRUE(IncludeAtPictureX(17));
  EXPECT_FALSE(IncludeAtPictureX(18));
  // The two widths fill what is left of the client width: 160 + 700 = 920 - 60.
  EXPECT_EQ((std::pair{160, 700}), TableListColumnWidths(920, 60));
}

TEST(SetupPageRulesTest, IncludingChecksOnlyWhenAutoCheckIsOn) {
  TDC_Tables tables;
  tables.Add();
  tables.Add()->SetSelected(true);
  // Mode 1 includes, 2 excludes and 0 flips. Index 5 lies past the two tables and is skipped while
  // index 0 is still handled.
  ChangeInclude(tables, {0, 5}, 1, /*AutoCheck=*/false);
  EXPECT_TRUE(tables.Items(0)->Include);
  EXPECT_FALSE(tables.Items(0)->Selected());
  ChangeInclude(tables, {0}, 0, /*AutoCheck=*/true);
  EXPECT_FALSE(tables.Items(0)->Include);
  // The second flip includes the table again, and with AutoCheck on it also becomes checked, which
  // the first inclusion did not do.
  ChangeInclude(tables, {0}, 0, /*AutoCheck=*/true);
  EXPECT_TRUE(tables.Items(0)->Selected());
  ChangeInclude(tables, {1}, 2, /*AutoCheck=*/true);
  EXPECT_FALSE(tables.Items(1)->Include);
  EXPECT_FALSE(tables.Items(1)->Selected()) << "excluding always unchecks";
}

TEST(SetupPageRulesTest, AConversionOfTheColumnAloneIsNotShown) {
  const struct {
    const char* Conversion;
    const char* Left;
    const char* Right;
    const char* Shown;
  } cases[] = {
      {"[MyCol]", "[", "]", ""},
      {" [mycol] ", "[", "]", ""},
      {"\"MyCol\"", "\"", "\"", ""},
      {"ROUND([MyCol], 1)", "[", "]", "ROUND([MyCol], 1)"},
      {"`MyCol`", "[", "]", "`MyCol`"},
      {"", "[", "]", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Conversion);
    EXPECT_EQ(c.Shown, ShownConversion(c.Conversion, "MyCol", c.Left, c.Right));
  }
  // The widths are symmetric and add up to the client: 242 + 150 + 66 + 150 + 242 = 850.
  EXPECT_EQ((std::vector<int>{242, 150, 66, 150, 242}), ColumnPageColumnWidths(850));
}

TEST(SetupPageRulesTest, PairingByHandAndFindingTheTarget) {
  // Pairs are made position by position until the shorter list ends, so source 2 stays unpaired
  // here.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 3}}), PairInOrder({0, 2}, {3}));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 3}, {2, 4}}), PairInOrder({0, 2}, {3, 4, 5}));
  const std::vector<std::string> targets = {"hr.Orders", "sales.Orders", "sales.People", "orders"};
  // The same table name under another owner is found too, and the exact match comes last. A name
  // without an owner finds only targets without one: "ORDERS" gives index 3, not "hr.Orders". A
  // matching owner alone finds nothing.
  EXPECT_EQ((std::vector<int>{0, 1}), AutoFind("sales.Orders", targets)) << "the later one ends selected";
  EXPECT_EQ((std::vector<int>{3}), AutoFind("ORDERS", targets));
  EXPECT_TRUE(AutoFind("sales.Nothing", targets).empty());
}

} // namespace
} // namespace orv::ui
