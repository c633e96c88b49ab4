// The row grid of the data compare tab without its window: view counts, checks and counts,
// search and difference navigation over a small table of rows.
#include "ui/data/row_rules.h"

#include "datacompare/result_reader.h"
#include "ui/theme/color_list.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// These tests pin the rules behind the compare grid, calling them directly on small inputs, with
// no window. A row's status number drives most of them: it selects the count, the restriction, the
// starting check state, the cell colours and the outcome image. Statuses 3 and 4 are the two
// halves of one differing pair, so several rules treat them as one kind. Search and navigation
// read rows through the TGridRows interface, which an in-memory table implements here. The
// remaining tests cover column widths, the dropping of compare values from loaded rows, and value
// hints.
TEST(RowRulesTest, ViewCountsAndRestrictions) {
  // Indexed by row status 0 to 4. The sizes mostly differ, so a view that adds up the wrong
  // statuses shows: csAll is 10+2+3+4+4 = 23, csAllNoEqual leaves out the 10 and gives 13, and
  // csDiff takes both halves of the pairs, 4+4 = 8.
  const std::array<int64_t, 5> totals{10, 2, 3, 4, 4};
  struct Case {
    TCalcStyle View;
    int32_t Rows;
    // Uses the numbering of row kinds: 1, 2 and 3 pick one kind, 9 goes with the view of
    // everything but identical rows, 0 with views that need no restriction, and -1 with the two
    // views that show one half of the pairs.
    int Restriction;
  };
  const Case cases[] = {
      {TCalcStyle::csAll, 23, 0},        {TCalcStyle::csSource, 23, 0},     {TCalcStyle::csDiff, 8, 3},
      {TCalcStyle::csSourceDiff, 8, 3},  {TCalcStyle::csMissing, 2, 1},     {TCalcStyle::csAdded, 3, 2},
      {TCalcStyle::csEqual, 10, 0},      {TCalcStyle::csSourceOnly, 4, -1}, {TCalcStyle::csTargetDiff, 4, -1},
      {TCalcStyle::csAllNoEqual, 13, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.View));
    EXPECT_EQ(ViewRowCount(totals, c.View), c.Rows);
    EXPECT_EQ(ViewRestriction(c.View), c.Restriction);
  }
  // Pages are ordered differently from kinds: page 1 is kind 3, page 2 is kind 1 and page 3 is
  // kind 2. A page number must therefore be mapped before it is used as a kind; an unknown page
  // such as 9 gives 0.
  EXPECT_EQ(KindOfPage(1), 3);
  EXPECT_EQ(KindOfPage(2), 1);
  EXPECT_EQ(KindOfPage(3), 2);
  EXPECT_EQ(KindOfPage(9), 0);
  // Kind 3 also takes status 4, because the second half of a pair belongs to the same difference.
  EXPECT_TRUE(RowMatchesKind(4, 3));
  EXPECT_TRUE(RowMatchesKind(2, 0));
  EXPECT_FALSE(RowMatchesKind(1, 2));
  EXPECT_FALSE(RowMatchesKind(0, 0)) << "identical rows have no check box";
}

TEST(RowRulesTest, InitialCheckFollowsTheKindThenTheRowsOwnChoice) {
  TDC_Result result;
  // The total has to be set before the bulk calls, since the count of checked rows is worked out
  // from it.
  result.InSource = 5;
  result.SetInSourceSel(false); // a bulk uncheck of the kind
  EXPECT_FALSE(InitialChecked(result, 1, /*EntrySelected=*/true, 0));
  result.SetInSourceSel(true);
  EXPECT_TRUE(InitialChecked(result, 1, false, 0));
  // After the bulk check all 5 rows count as checked, so unchecking one leaves 4. State 2 marks a
  // kind that is partly checked, here 4 of 5.
  RecordManualCheck(result, 1, /*Checked=*/false);
  EXPECT_EQ(result.InSrcSelState, 2);
  EXPECT_EQ(result.InSrcTotal, 4);
  // The last argument is the row's stored choice: 0 none, 1 unchecked, 2 checked. A stored choice
  // wins over both the kind's flag and the entry's own selection, which is why the entry flag is
  // set to the opposite in these two calls.
  EXPECT_FALSE(InitialChecked(result, 1, true, 1)) << "its stored choice: unchecked";
  EXPECT_TRUE(InitialChecked(result, 1, false, 2)) << "its stored choice: checked";
  EXPECT_TRUE(InitialChecked(result, 1, false, 0)) << "no choice of its own: the kind's flag";
  EXPECT_TRUE(InitialChecked(result, 0, true, 0)) << "identical: the entry's own";
}

TEST(RowRulesTest, APairCountsOnce) {
  TDC_Result result;
  result.Different = 2;
  result.SetDiffSel(false);
  // Both halves of a pair report the same check, yet the total rises by one. Counting each half
  // would give 2 of 2 and make the kind look fully checked instead of partly.
  RecordManualCheck(result, 3, true);
  RecordManualCheck(result, 4, true);
  EXPECT_EQ(result.DiffSelTotal, 1);
  EXPECT_EQ(result.DiffSelState, 2);
}

// In-memory rows for the search and navigation rules. The accessors index the vector without a
// bounds check, so callers must keep Row between 0 and Count() - 1; the -1 used as a starting
// position must never reach them.
class TTableRows : public TGridRows {
public:
  struct TRow {
    int Status;
    std::vector<std::string> Cells;
    // Defaults to true so that the sample spells it out only for its hidden row.
    bool Visible = true;
  };
  explicit TTableRows(std::vector<TRow> Rows) : FRows(std::move(Rows)) {}
  int Count() const override { return static_cast<int>(FRows.size()); }
  bool Visible(int Row) const override { return FRows[static_cast<size_t>(Row)].Visible; }
  int Status(int Row) const override { return FRows[static_cast<size_t>(Row)].Status; }
  std::vector<std::string> Cells(int Row) const override { return FRows[static_cast<size_t>(Row)].Cells; }
  std::vector<TRow> FRows;
};

// Inc, Side, Status, id, name
TTableRows Sample() {
  return TTableRows({
      {0, {"", "", "0", "1", "Alpha"}},
      {3, {"x", "A", "3", "2", "Beta"}},
      {4, {"x", "B", "4", "2", "Beta"}},
      {3, {"x", "A", "3", "3", "Gamma"}},
      {4, {"x", "B", "4", "3", "gamma2"}},
      {1, {"x", "A", "1", "4", "Delta"}, false},
      {2, {"x", "B", "2", "5", "Omega"}},
  });
}

TEST(RowRulesTest, SearchLooksAtDataCellsInEitherDirection) {
  const TTableRows rows = Sample();
  int column = -1;
  // A start of -1 means before the first row, or after the last when going backwards. The flags
  // are backwards, then case-sensitive; the found column is an index into Cells, so 4 is the name.
  EXPECT_EQ(DoSearch(rows, -1, "gamma", false, false, column), 3);
  EXPECT_EQ(column, 4);
  // The search begins after the given row, so row 3 does not find itself again.
  EXPECT_EQ(DoSearch(rows, 3, "gamma", false, false, column), 4);
  EXPECT_EQ(DoSearch(rows, 3, "gamma", false, true, column), 4) << "gamma2 holds it in that case";
  // Row 3 holds "Gamma" but lies behind the start, so -1 also shows that the search does not wrap
  // round.
  EXPECT_EQ(DoSearch(rows, 4, "Gamma", false, true, column), -1);
  EXPECT_EQ(DoSearch(rows, -1, "A", true, false, column), 6) << "from the last, backwards; Omega";
  EXPECT_EQ(DoSearch(rows, 6, "delta", true, false, column), -1) << "hidden rows are passed over";
  EXPECT_EQ(DoSearch(rows, -1, "x", false, false, column), -1) << "the grid's own columns are not searched";
  EXPECT_EQ(DoSearch(rows, -1, "", false, false, column), -1);
}

TEST(RowRulesTest, NextDifferenceByRowOrByColumn) {
  const TTableRows rows = Sample();
  // With column -1 the row status decides, so each half of a pair is a stop of its own: first row
  // 1, then row 2.
  EXPECT_EQ(GotoNextDifference(rows, 0, -1, false), 1);
  EXPECT_EQ(GotoNextDifference(rows, 1, -1, false), 2);
  // With a column given, the two halves of a pair are compared in it, and the result is the second
  // half: row 4, not row 3.
  EXPECT_EQ(GotoNextDifference(rows, -1, 4, false), 4) << "Beta equals Beta; Gamma differs";
  EXPECT_EQ(GotoNextDifference(rows, -1, 3, false), -1) << "the ids never differ";
  EXPECT_EQ(GotoNextDifference(rows, 0, 4, true), 1) << "side by side: the next pair";
  EXPECT_EQ(GotoNextDifference(rows, 6, -1, false), -1) << "from the last difference: nothing";
  // Going back from row 1 leaves just the identical row 0, hence -1, while a start of -1 begins
  // past the end and finds row 6.
  EXPECT_EQ(GotoPreviousDifference(rows, 3), 2);
  EXPECT_EQ(GotoPreviousDifference(rows, 1), -1);
  EXPECT_EQ(GotoPreviousDifference(rows, -1), 6);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST(RowRulesTest, CellColoursFollowTheOutcomeTheColumnAndTheHighlight) {
  // A colour is either a name in the scheme or a fixed value. The flag tells them apart, and a
  // fixed colour keeps its name empty, which the loop below relies on.
  auto named = [](const char* Name) { return TGridColour{Name, 0, false}; };
  auto fixed = [](uint32_t Rgb) { return TGridColour{{}, Rgb, true}; };
  struct Case {
    const char* What;
    TCellPaint Cell;
    TGridColour Back;
    TGridColour Text;
  };
  // Builds each case from a status and a layout, then lets Change set what is special about it.
  // DataColumn is always on, so the table covers data cells and not the grid's leading columns.
  auto cell = [](int Status, bool Side, auto&& Change) {
    TCellPaint paint;
    paint.Status = Status;
    paint.SideBySide = Side;
    paint.DataColumn = true;
    Change(paint);
    return paint;
  };
  auto none = [](TCellPaint&) {};
  const Case cases[] = {
      {"identical", cell(0, false, none), named("DataGrid.Normal"), named("DataGrid.Normal")},
      {"in source", cell(1, false, none), named("DataGrid.InSource"), named("DataGrid.InSource")},
      {"in target", cell(2, false, none), named("DataGrid.InTarget"), named("DataGrid.InTarget")},
      {"identical key", cell(0, false, [](TCellPaint& P) { P.IsIndex = true; }), named("DataGrid.Index"),
       named("DataGrid.Normal")},
      {"not compared", cell(3, false, [](TCellPaint& P) { P.NotCompared = true; }), named("DataGrid.NotCompared"),
       named("DataGrid.Different")},
      {"source value differs", cell(3, false, [](TCellPaint& P) { P.Differs = true; }), named("DataGrid.Different"),
       fixed(0x008000)},
      {"target value differs", cell(4, false, [](TCellPaint& P) { P.Differs = true; }), named("DataGrid.Different"),
       named("DataGrid.Different")},
      {"one-sided row in a target column", cell(1, false, [](TCellPaint& P) { P.Tag = 2; }),
       named("DataGrid.InSource"), fixed(0x0000FF)},
      {"side by side pair", cell(3, true, none), named("DataGrid.InSource"), named("DataGrid.Different")},
      {"side by side source differs", cell(3, true, [](TCellPaint& P) { P.Differs = true; }),
       named("DataGrid.NotCompared"), named("DataGrid.InSource")},
      {"side by side target differs",
       cell(3, true,
            [](TCellPaint& P) {
              P.Differs = true;
              P.TgtCol = true;
              P.Tag = 2;
            }),
       named("DataGrid.NotCompared"), named("DataGrid.InTarget")},
      {"find highlight", cell(3, false, [](TCellPaint& P) { P.Highlight = THighlightMode::hmFind; }),
       fixed(kFindHighlightRgb), named("DataGrid.Normal")},
      {"find highlight's cell",
       cell(3, false,
            [](TCellPaint& P) {
              P.Highlight = THighlightMode::hmFind;
              P.MatchedCell = true;
            }),
       named("DataGrid.Find"), fixed(0xFF0000)},
      {"difference highlight", cell(0, false, [](TCellPaint& P) { P.Highlight = THighlightMode::hmDiff; }),
       fixed(kDiffHighlightRgb), named("DataGrid.Normal")},
  };
  TColorList defaults("");
  defaults.SetDefaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(CellBackground(c.Cell), c.Back);
    EXPECT_EQ(CellTextColour(c.Cell), c.Text);
    for (const TGridColour& colour : {c.Back, c.Text}) {
      // Fixed colours have no name to look up. For the others, the lookup catches a name the rules
      // use but the built-in scheme lacks, which comparing names alone would miss.
      if (!colour.Name.empty()) {
        EXPECT_NO_THROW(defaults.BGColor(colour.Name)) << colour.Name << " is a name of the built-in scheme";
      }
    }
  }
}

TEST(RowRulesTest, StoredWidthsHoldOnlyWithOnePerColumn) {
  // Blanks after a comma and the trailing comma are accepted; ColSizesText writes that trailing
  // comma itself, so its output can be read back.
  EXPECT_EQ(ParseColSizes("35, 37,60,120,"), (std::vector<int>{35, 37, 60, 120}));
  EXPECT_EQ(ParseColSizes("35,x7,60,"), (std::vector<int>{35})) << "the list stops at a non-number";
  EXPECT_EQ(ParseColSizes(""), std::vector<int>{});
  EXPECT_EQ(ColSizesText({35, 37}), "35,37,");

  TColWidthInput input;
  input.Visible.assign(5, true);
  input.CaptionWidths = {0, 0, 0, 20, 200};
  input.ClientWidth = 732;
  // Five widths for five columns, so they are taken as they are, although they add up to 532 and
  // leave part of the client width unused.
  input.Stored = {35, 37, 60, 100, 300};
  TColWidths widths = ComputeColWidths(input);
  EXPECT_EQ(widths.Widths, input.Stored);
  EXPECT_FALSE(widths.AutoResize);
  // One too few: the computed widths, the client width shared by the two data columns.
  input.Stored = {35, 37, 60, 100};
  widths = ComputeColWidths(input);
  // The three leading columns take 35+37+60 = 132, and the remaining 600 is halved. The stored 100
  // is ignored too: a list of the wrong length is dropped as a whole. Stored stays short from here
  // on, so the later steps also use computed widths.
  EXPECT_EQ(widths.Widths, (std::vector<int>{35, 37, 60, 300, 300}));
  EXPECT_TRUE(widths.AutoResize);
  // Narrow: at least 75 a column, and no stretching.
  input.ClientWidth = 250;
  widths = ComputeColWidths(input);
  // The share would be (250-132)/2 = 59, below the minimum of 75. The columns then need 282, more
  // than the client has, so AutoResize is off.
  EXPECT_EQ(widths.Widths, (std::vector<int>{35, 37, 60, 75, 75}));
  EXPECT_FALSE(widths.AutoResize);
  // Auto fit widens a column to its caption.
  input.ClientWidth = 732;
  input.AutoSize = true;
  widths = ComputeColWidths(input);
  // The caption needs 200 plus a margin of 24, less than the 300 already given, so auto fit does
  // not shrink the column.
  EXPECT_EQ(widths.Widths[4], 300);
  input.CaptionWidths[4] = 400;
  widths = ComputeColWidths(input);
  EXPECT_EQ(widths.Widths[4], 424);
  EXPECT_FALSE(widths.AutoResize) << "wider than the client";
  // Side by side: two leading columns; a hidden column takes no share.
  TColWidthInput side;
  side.SideBySide = true;
  side.Visible = {true, true, true, false, true};
  side.ClientWidth = 495;
  widths = ComputeColWidths(side);
  // 495 less 35 and 60 leaves 400 for the two visible data columns. The hidden one still gets an
  // entry of 200, so the result keeps one width per column and its indexes stay aligned.
  EXPECT_EQ(widths.Widths, (std::vector<int>{35, 60, 200, 200, 200}));
}

TEST(RowRulesTest, CompareDataIgnoresCaseOutsideAsciiToo) {
  // The first text is looked for inside the second, and the last argument asks for matching case.
  // An empty text on either side never matches, so an empty search cannot hit every cell.
  EXPECT_TRUE(CompareData("NEW", "a new row", false));
  EXPECT_FALSE(CompareData("NEW", "a new row", true));
  EXPECT_TRUE(CompareData("ÄPFEL", "grüne äpfel", false));
  EXPECT_FALSE(CompareData("", "x", false));
  EXPECT_FALSE(CompareData("x", "", false));
}

// A column compared through conversions on both sides stores its compare value before its
// original; the grid shows the originals, however many such columns a row has.
TEST(RowRulesTest, ARowShowsTheOriginalsOfItsConvertedColumns) {
  // Active flags of the stored positions: id, c1 (compare value), o1, c2 (compare value), o2, n.
  const std::string active = "X X XX";
  const auto is_active = [&](int Position) {
    // Tests the sign before the cast, since a negative position would turn into a huge index.
    // Positions outside the string count as inactive.
    return Position >= 0 && static_cast<size_t>(Position) < active.size() && active[static_cast<size_t>(Position)] == 'X';
  };
  const auto texts = [](const std::vector<TDCCell>& Cells) {
    std::vector<std::string> out;
    for (const TDCCell& cell : Cells)
      out.push_back(cell.Text);
    return out;
  };
  std::vector<TDCCell> standard;
  for (const char* text : {"", "", "", "1", "CAST(a)", "a", "CAST(b)", "b", "n"})
    standard.push_back({text, 0});
  // Three leading cells come before position 0, so "CAST(a)" is position 1. Positions must be
  // counted as stored, not after a drop: once "CAST(a)" is gone, "CAST(b)" would pass for position
  // 2, which is active, and would stay while "b" was lost.
  LoadNodeRow(standard, /*SideBySide=*/false, is_active);
  EXPECT_EQ(texts(standard), (std::vector<std::string>{"", "", "", "1", "a", "b", "n"}));

  std::vector<TDCCell> side;
  for (const char* text : {"", "", "1", "1", "CAST(a)", "CAST(a2)", "a", "a2", "CAST(b)", "CAST(b2)", "b", "b2", "n", "n2"})
    side.push_back({text, 0});
  // Side by side there are two leading cells and two cells per position, so position p sits at
  // 2+2p and 3+2p. An inactive position loses both: position 1 drops cells 4 and 5.
  LoadNodeRow(side, /*SideBySide=*/true, is_active);
  EXPECT_EQ(texts(side), (std::vector<std::string>{"", "", "1", "1", "a", "a2", "b", "b2", "n", "n2"}));

  // One converted column, then a plain one.
  std::vector<TDCCell> one;
  for (const char* text : {"", "", "", "1", "CAST(a)", "a", "n"})
    one.push_back({text, 0});
  LoadNodeRow(one, /*SideBySide=*/false, [](int Position) { return Position != 1; });
  EXPECT_EQ(texts(one), (std::vector<std::string>{"", "", "", "1", "a", "n"}));
}

TEST(RowRulesTest, OutcomeImagesAndValueHints) {
  // Both halves of a pair share one image, and an unknown status such as 9 falls back to the
  // identical one.
  const std::pair<int, int> images[] = {{0, roiIdentical}, {1, roiInSource}, {2, roiInTarget},
                                        {3, roiDifferent}, {4, roiDifferent}, {9, roiIdentical}};
  for (const auto& [status, image] : images)
    EXPECT_EQ(RowOutcomeImage(status), image) << status;
  // The image numbers do not follow the status order: status 1 gives 12 and status 2 gives 11, so
  // an image cannot be found by adding an offset to the status.
  EXPECT_EQ(roiInTarget, 11);
  EXPECT_EQ(roiInSource, 12);
  EXPECT_EQ(roiDifferent, 13);
  EXPECT_EQ(roiIdentical, 14);

  // 202 characters with the prefix. The cut to 128 comes first and the break after 64 second, so
  // the prefix counts towards the first line.
  const std::string hex = "0x" + std::string(200, 'A');
  struct Case {
    std::string Value;
    std::string Hint;
  };
  // The prefix test is case-sensitive: the "0X" value has 112 characters, more than one hex line,
  // yet stays unbroken like plain text.
  const Case cases[] = {
      {"plain", "plain"},
      {std::string(300, 'x'), std::string(128, 'x')},    // cut to 128
      {"0x48656C6C6F", "0x48656C6C6F"},                  // short: one line
      {"0X48656C6C6F" + std::string(100, '0'), ("0X48656C6C6F" + std::string(100, '0')).substr(0, 128)},
      {hex, hex.substr(0, 64) + "\n" + hex.substr(64, 64)}, // the 128 characters on two lines
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RowCellHint(c.Value), c.Hint) << c.Value.substr(0, 20);
}

} // namespace
} // namespace orv::ui
