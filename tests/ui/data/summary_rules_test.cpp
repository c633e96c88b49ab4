// The summary grid of the data compare tab without its window: cell texts, images and hints,
// what clicks select, the result filter, find and the column layout.
#include "ui/data/summary_rules.h"

#include "project/data_compare_project.h"
#include "project/dc_result.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

namespace orv::ui {
namespace {

// Builds a result whose three kinds are all fully selected: the Total fields hold the selected
// rows and start equal to the row counts. The counts are set before the selection calls, because
// selecting a kind counts its rows. The caller owns the result, so tests that pass raw pointers
// must keep it alive.
std::unique_ptr<TDC_Result> Result(const char* Owner, const char* Name, int64_t InSource, int64_t Different,
                                   int64_t InTarget) {
  auto result = std::make_unique<TDC_Result>();
  result->SrcOwner = result->TgtOwner = Owner;
  result->SrcName = result->TgtName = Name;
  result->InSource = result->InSrcTotal = InSource;
  result->Different = result->DiffSelTotal = Different;
  result->InTarget = result->InTgtTotal = InTarget;
  result->SetInSourceSel(true);
  result->SetDiffSel(true);
  result->SetInTargetSel(true);
  return result;
}

TEST(SummaryRulesTest, CountCellsShowWhatIsSelected) {
  auto result = Result("dbo", "Orders", 10, 0, 4);
  struct Case {
    int64_t Selected;
    bool KindSelected;
    const char* Text;
    const char* Hint;
    int Image;
  };
  // The total follows in parentheses only when it differs from the selected count, so 10 of 10
  // reads "10". The image follows the same three states: some, all or none selected.
  const Case cases[] = {
      {3, true, "3 (10)", "3 out of possible 10", siPartlyChecked},
      {10, true, "10", "10", siChecked},
      {0, false, "0 (10)", "0 out of possible 10", siUnchecked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Selecting a whole kind counts all its rows; a row grid's own choices then change the count.
    result->SetInSourceSel(c.KindSelected);
    // This must come after SetInSourceSel, which would otherwise replace the partial count with
    // its own.
    result->InSrcTotal = c.Selected;
    EXPECT_EQ(SummaryCellText(*result, scInSource), c.Text);
    EXPECT_EQ(SummaryCellHint(*result, scInSource, 0), c.Hint);
    EXPECT_EQ(SummaryCellImage(*result, scInSource), c.Image);
  }
  // A kind with no rows has its own image even though it is marked as selected, and a column that
  // is not a count has none.
  EXPECT_EQ(SummaryCellImage(*result, scDifferent), siNoRows);
  EXPECT_EQ(SummaryCellImage(*result, scSourceName), siNone);
  EXPECT_EQ(SummaryCellText(*result, scSourceName), "Orders");
  EXPECT_EQ(SummaryCellText(*result, scOptions), "");
  EXPECT_EQ(SummaryCellHint(*result, scType, 0), "Table Object");
  result->ObjectType = 2;
  EXPECT_EQ(SummaryCellHint(*result, scType, 0), "View Object");
}

TEST(SummaryRulesTest, ClicksFlipKindsWithRowsAndOptions) {
  auto result = Result("dbo", "Orders", 2, 0, 1);
  // The returned value is not a row count: this click gives 1 with 2 rows, and the In Target click
  // gives 2 with 1 row. Zero means the click changed nothing.
  EXPECT_EQ(ToggleCellSelection(*result, scInSource, 0), 1);
  EXPECT_FALSE(result->InSourceSel());
  EXPECT_EQ(ToggleCellSelection(*result, scDifferent, 0), 0) << "a kind without rows ignores clicks";
  EXPECT_TRUE(result->DiffSel());
  EXPECT_EQ(ToggleCellSelection(*result, scInTarget, 0), 2);
  // The last argument picks the option icon, 1 for foreign keys and 3 for indexes and constraints.
  // The hint's first line tells the present state and the second what a click would do, so both
  // lines change after the toggle.
  EXPECT_EQ(SummaryCellHint(*result, scOptions, 1), "Foreign keys remain unchanged\r\nClick to disable FKs");
  ToggleCellSelection(*result, scOptions, 1);
  EXPECT_TRUE(result->Options.Contains(TDC_ScriptOption::dcsoNoFK));
  EXPECT_EQ(SummaryCellHint(*result, scOptions, 1), "Foreign keys will be disabled prior to update\r\nClick to keep FKs");
  EXPECT_EQ(SummaryCellHint(*result, scOptions, 3),
            "Indexes & Constraints remain unchanged\r\nClick to drop/recreate all");
  EXPECT_FALSE(HasScriptableRows(*Result("dbo", "Same", 0, 0, 0))) << "no option icons";

  std::vector<std::unique_ptr<TDC_Result>> owned;
  owned.push_back(Result("a", "A", 1, 1, 0));
  // The vector of unique pointers keeps the results alive while the list of raw pointers is used.
  owned.push_back(Result("b", "B", 0, 5, 0));
  std::vector<TDC_Result*> all{owned[0].get(), owned[1].get()};
  // Kind 3 is Different and leaves the other kinds alone, as the In Source check shows. Kind 0
  // reaches Different as well, so it selects again what was just cleared.
  SelectAllOfKind(all, 3, false);
  EXPECT_FALSE(owned[0]->DiffSel());
  EXPECT_FALSE(owned[1]->DiffSel());
  EXPECT_TRUE(owned[0]->InSourceSel());
  SelectAllOfKind(all, 0, true);
  EXPECT_TRUE(owned[1]->DiffSel());
}

TEST(SummaryRulesTest, InitialSelectionFollowsTheProject) {
  TDataCompareProject project;
  auto result = Result("dbo", "Orders", 1, 1, 1);
  // One kind is cleared first, so the test fails if ApplyInitialSelection does nothing. A project
  // with default settings selects all three.
  result->SetInSourceSel(false);
  ApplyInitialSelection(*result, project);
  EXPECT_TRUE(result->InSourceSel() && result->DiffSel() && result->InTargetSel());
}

TEST(SummaryRulesTest, FilterHidesRowsByTheirOutcomes) {
  auto both = Result("dbo", "Both", 1, 0, 1);
  auto equal = Result("dbo", "Equal", 0, 0, 0);
  // One hidden kind with rows is enough to hide a result, even if it has rows of other kinds.
  // HideEqual applies only when all three counts are zero, and HideDifferent has no effect on a
  // result without different rows.
  EXPECT_FALSE(IsHiddenByFilter(*both, {}));
  EXPECT_TRUE(IsHiddenByFilter(*both, {.HideInTarget = true}));
  EXPECT_FALSE(IsHiddenByFilter(*both, {.HideDifferent = true}));
  EXPECT_TRUE(IsHiddenByFilter(*equal, {.HideEqual = true}));
  EXPECT_FALSE(IsHiddenByFilter(*both, {.HideEqual = true}));
}

TEST(SummaryRulesTest, FindWrapsAndCanIgnoreOwners) {
  auto a = Result("sales", "Orders", 1, 0, 0);
  auto b = Result("hr", "People", 1, 0, 0);
  auto c = Result("ops", "SalesLog", 1, 0, 0);
  const std::vector<const TDC_Result*> rows{a.get(), b.get(), c.get()};
  // The search starts after the focused row, wraps, and tries the focused row last. From row 0 it
  // passes "People" and stops at "SalesLog".
  EXPECT_EQ(FindSummaryRow(rows, 0, "sales", {}), 2) << "name, case ignored";
  EXPECT_EQ(FindSummaryRow(rows, 2, "sales", {}), 0) << "owner, wrapping";
  // With this option an owner match does not count: row 0 has "sales" only as its owner, so the
  // search goes on round to row 2, whose name matches.
  EXPECT_EQ(FindSummaryRow(rows, 2, "sales", {.IgnoreName = true}), 2) << "back at the focused row";
  EXPECT_EQ(FindSummaryRow(rows, 1, "people", {}), 1) << "only the focused row matches";
  EXPECT_EQ(FindSummaryRow(rows, 1, "people", {.CaseSensitive = true}), -1);
  // Searching backwards from row 0 wraps to the last row, where "ops" holds the letter. Blank text
  // or an empty list gives -1.
  EXPECT_EQ(FindSummaryRow(rows, 0, "o", {.Previous = true}), 2);
  EXPECT_EQ(FindSummaryRow(rows, 0, "   ", {}), -1);
  EXPECT_EQ(FindSummaryRow({}, -1, "x", {}), -1);
}

TEST(SummaryRulesTest, EvenLayoutFillsTheClientWidth) {
  auto a = Result("dbo", "Orders", 1, 0, 0);
  const std::vector<const TDC_Result*> rows{a.get()};
  // A fixed 7 pixels per character replaces real font measuring, so the expected widths do not
  // depend on the machine's fonts.
  auto width_of = [](const std::string& Text) { return static_cast<int>(Text.size()) * 7; };
  for (int client : {900, 1000, 1600}) {
    SCOPED_TRACE(client);
    const TSummaryWidths widths = EvenSummaryWidths(client, rows, width_of);
    ASSERT_EQ(widths.size(), 10u);
    EXPECT_EQ(widths[scType], 60);
    EXPECT_EQ(widths[scOptions], 98);
    EXPECT_EQ(widths[scIdentical], 100);
    EXPECT_EQ(widths[scSourceName], widths[scTargetName]);
    int total = 0;
    for (int width : widths)
      total += width;
    EXPECT_LE(total, client);
    // The two name columns must be equally wide, so a pixel may be left over, but the total must
    // never exceed the client.
    EXPECT_GE(total, client - 1);
  }
  // On a wide grid an owner column narrower than its caption is 115.
  EXPECT_EQ(EvenSummaryWidths(1600, rows, width_of)[scSourceOwner], 115);
}

TEST(SummaryRulesTest, ResizeSharesSlackAndExcess) {
  // These widths add up to 1198, so a client of 1218 leaves 20 to share: 10 for each name column.
  // When a name column is the one resized, the other takes all 20.
  TSummaryWidths widths{60, 120, 200, 100, 100, 100, 100, 200, 120, 98};
  AdjustAfterResize(widths, scIdentical, 1218);
  EXPECT_EQ(widths[scSourceName], 210);
  EXPECT_EQ(widths[scTargetName], 210);
  widths = {60, 120, 200, 100, 100, 100, 100, 200, 120, 98};
  AdjustAfterResize(widths, scSourceName, 1218);
  EXPECT_EQ(widths[scSourceName], 200) << "the resized column keeps its width";
  EXPECT_EQ(widths[scTargetName], 220);
  widths = {60, 120, 200, 100, 100, 100, 100, 200, 120, 98};
  AdjustAfterResize(widths, scIdentical, 1158); // 40 too wide: a tenth from each of four
  EXPECT_EQ(widths[scSourceOwner], 110);
  EXPECT_EQ(widths[scTargetName], 190);
  // The total is now 1168, which is 40 over. The source owner is already under 100 and keeps its
  // 90, so each name column gives 20 and goes from 200 to 180.
  widths = {60, 90, 200, 100, 100, 100, 100, 200, 120, 98};
  AdjustAfterResize(widths, scIdentical, 1128); // an owner under 100: the names give
  EXPECT_EQ(widths[scSourceOwner], 90);
  EXPECT_EQ(widths[scSourceName], 180);
}

TEST(SummaryRulesTest, StoredWidths) {
  // An unreadable or empty entry between commas counts as 10, but one missing after the last comma
  // is 0. The result has exactly the requested number of columns, so extra entries are dropped.
  EXPECT_EQ(ParseColumnsWidths("60,x,,90,", 5), (TSummaryWidths{60, 10, 10, 90, 0}));
  EXPECT_EQ(ParseColumnsWidths("", 3), (TSummaryWidths{0, 0, 0}));
  EXPECT_EQ(ParseColumnsWidths("1,2,3,4", 2), (TSummaryWidths{1, 2}));
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST(SummaryHeaderTest, ClickAreasAndSorting) {
  struct Case {
    int Column;
    int X;
    TSummaryHeaderClick Click;
  };
  // Only the count columns have check areas, near the left edge; elsewhere on them a click sorts.
  // The same X of 3 checks all on Different but sorts on a name column, and the type and options
  // headers ignore clicks.
  const Case cases[] = {
      {scDifferent, 3, TSummaryHeaderClick::shcCheckAll},  {scDifferent, 20, TSummaryHeaderClick::shcCheckNone},
      {scInSource, 16, TSummaryHeaderClick::shcSort},      {scInTarget, 40, TSummaryHeaderClick::shcSort},
      {scSourceName, 3, TSummaryHeaderClick::shcSort},     {scType, 3, TSummaryHeaderClick::shcNone},
      {scOptions, 20, TSummaryHeaderClick::shcNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Column * 100 + c.X);
    EXPECT_EQ(SummaryHeaderClick(c.Column, c.X), c.Click);
  }
  auto a = Result("b", "zeta", 5, 0, 0);
  auto b = Result("A", "Alpha", 10, 0, 0);
  auto c = Result("a", "beta", 2, 0, 0);
  std::vector<TDC_Result*> rows{a.get(), b.get(), c.get()};
  // As the grid sorts its result list: a stable sort by the column's comparison.
  const auto SortSummaryRows = [](std::vector<TDC_Result*>& Rows, int Column, bool Descending) {
    std::stable_sort(Rows.begin(), Rows.end(), [&](const TDC_Result* A, const TDC_Result* B) {
      const int order = CompareSummaryRows(*A, *B, Column);
      // Descending turns the comparison round instead of reversing the sorted list, so equal rows
      // keep their order in both directions.
      return Descending ? order > 0 : order < 0;
    });
  };
  SortSummaryRows(rows, scSourceOwner, false);
  // Owners "A" and "a" compare equal, so b stays before c as in the starting list, and owner "b"
  // goes last.
  EXPECT_EQ(rows, (std::vector<TDC_Result*>{b.get(), c.get(), a.get()})) << "letter case ignored, ties keep order";
  SortSummaryRows(rows, scInSource, true);
  EXPECT_EQ(rows, (std::vector<TDC_Result*>{b.get(), a.get(), c.get()})) << "counts by number, 10 before 5 and 2";
  SortSummaryRows(rows, scOptions, false);
  // The comparison finds all rows equal for this column, so the stable sort keeps the order left
  // by the sort before it.
  EXPECT_EQ(rows, (std::vector<TDC_Result*>{b.get(), a.get(), c.get()})) << "the options do not sort";
}

TEST(SummaryRulesTest, GroupStyleCodesAndExpandStyles) {
  struct StyleCase {
    int Code;
    int Style;
  };
  // Codes 0 to 2 are accepted as they are, and anything else gives -1, which lets a caller tell an
  // unknown code from style 0.
  const StyleCase styles[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {-1, -1}, {20, -1}};
  for (const StyleCase& c : styles)
    EXPECT_EQ(SummaryGroupStyleOfCode(c.Code), c.Style) << c.Code;
  struct ExpandCase {
    int Style;
    bool Before;
    bool After;
  };
  // Style 0 expands, 1 collapses and 2 flips the row. An unknown style such as 5 leaves the row as
  // it was.
  const ExpandCase expands[] = {{0, false, true}, {0, true, true},  {1, true, false}, {1, false, false},
                                {2, true, false}, {2, false, true}, {5, true, true},  {5, false, false}};
  for (const ExpandCase& c : expands)
    EXPECT_EQ(SummaryExpandedAfter(c.Style, c.Before), c.After) << c.Style << " " << c.Before;
}

TEST(SummaryRulesTest, StoredHeightsAreGivenBackWithinTheirBounds) {
  struct Case {
    int Stored;
    int Client;
    int Height;
  };
  // The results panel: the stored height from 50, else 70% of the tab.
  const Case panels[] = {{400, 700, 400}, {50, 700, 50}, {49, 700, 490}, {0, 701, 490}, {-5, 0, 0}};
  for (const Case& c : panels)
    EXPECT_EQ(RestoredResultsHeight(c.Stored, c.Client), c.Height) << c.Stored;
  // The grid: more than 30 and under 75% of the main window, else it keeps its height.
  const Case grids[] = {{31, 800, 31}, {30, 800, -1}, {599, 800, 599}, {600, 800, -1}, {200, 0, -1}};
  for (const Case& c : grids)
    EXPECT_EQ(RestoredGridHeight(c.Stored, c.Client), c.Height) << c.Stored;
}

TEST(SummaryRulesTest, TheBulkDialogIsSizedAndCentredInTheResultsPanel) {
  struct Case {
    int Width;
    int Height;
    int DialogWidth;
    int DialogHeight;
  };
  // The width is 800 once 80% of the panel reaches that, and otherwise 81% of the panel, so 999
  // gives 809, more than the 800 of a wider panel. The height is 90% of the panel but at most 570.
  // Fractions are dropped.
  const Case cases[] = {
      {1000, 700, 800, 570}, // 80% is exactly 800
      {999, 700, 809, 570},  // under it: 81%
      {600, 400, 486, 360},  // 90% of the height is under 570
      {1600, 634, 800, 570}, // 90% of 634 is 570
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    const TPanelPlace place = BulkDialogPlace(c.Width, c.Height);
    EXPECT_EQ(place.Width, c.DialogWidth);
    EXPECT_EQ(place.Height, c.DialogHeight);
    // Half of the space left over goes before the dialog: 999 wide gives (999 - 809) / 2 = 95, and
    // 700 high gives (700 - 570) / 2 = 65.
    EXPECT_EQ(place.X, (c.Width - c.DialogWidth) / 2);
    EXPECT_EQ(place.Y, (c.Height - c.DialogHeight) / 2);
  }
}

} // namespace
} // namespace orv::ui
