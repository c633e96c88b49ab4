#pragma once
// The rules of the data compare tab's row grid that need no window: how many rows a view
// shows, the initial check of a row, what a check does to its table's counts, and where a
// search or the next difference lands, over any source of rows.

#include "project/dc_result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::ui {

/// The rows of a view, from the index header's five counts (identical, in source, in target,
/// different source rows, different target rows), summed in 32 bits as the grid counts them.
int32_t ViewRowCount(const std::array<int64_t, 5>& TotalRows, TCalcStyle View);
/// The reader's kind restriction of a view; -1 where it leaves the restriction unchanged.
int ViewRestriction(TCalcStyle View);

/// The selection kind of a page: 1 different -> 3, 2 in source -> 1, 3 in target -> 2, else 0.
int KindOfPage(int PageIndex);
/// Whether a row of that outcome (1, 2, 3 or 4) belongs to a selection kind (0 all).
bool RowMatchesKind(int Status, int Kind);

/// The check a row shows when first painted: its kind's state (all, none, or by hand, where
/// the row's own choice holds and else the kind's flag); an outcome outside the kinds keeps
/// the entry's own selection.
bool InitialChecked(const TDC_Result& Result, int Status, bool EntrySelected, int ManualSelect);
/// A row checked or unchecked by hand: its kind's state becomes manual, and its kind's count
/// moves by one (a pair's target row is not counted, so a pair counts once).
void RecordManualCheck(TDC_Result& Result, int Status, bool Checked);

/// The outcome images of the status column, by their place in the grid's image list.
enum TRowOutcomeImage : int {
  roiInTarget = 11,
  roiInSource = 12,
  roiDifferent = 13,
  roiIdentical = 14,
};
/// The image of a row's outcome: identical (0 and anything unknown), in source only (1), in
/// target only (2), different (3 and 4).
int RowOutcomeImage(int Status);
/// The hint of a value cell: its first 128 characters; a value beginning with "0x" is shown on
/// lines of kRowHexHintLine characters, as a hex string has no place to break.
constexpr size_t kRowHexHintLine = 64;
std::string RowCellHint(const std::string& Value);

/// A stored row as the grid shows it: a column compared through conversions on both sides
/// stores the compare value (not active) before its original value; the original takes the
/// compare value's place. Standard rows start with three leading cells, side-by-side rows with
/// two and then a source and a target value per stored position. IsActive tells whether stored
/// position k is active.
/// The stored position is counted apart from the cell index: once a compare value is dropped the
/// two differ by one, and reading the active flags by cell index would keep a second compared
/// column's compare value and drop its original.
template <class TCell, class TIsActive>
void LoadNodeRow(std::vector<TCell>& Cells, bool SideBySide, const TIsActive& IsActive) {
  const size_t first = SideBySide ? 2 : 3;
  const size_t step = SideBySide ? 2 : 1;
  int stored = 0;
  for (size_t i = first; i < Cells.size(); i += step, ++stored)
    if (!IsActive(stored) && i + step < Cells.size()) {
      Cells.erase(Cells.begin() + static_cast<std::ptrdiff_t>(i), Cells.begin() + static_cast<std::ptrdiff_t>(i + step));
      ++stored;
    }
}

/// What a row search reads of the grid's rows.
class TGridRows {
public:
  virtual ~TGridRows() = default;
  virtual int Count() const = 0;
  virtual bool Visible(int Row) const = 0;
  /// The row's outcome: 0 identical, 1 in source, 2 in target, 3 and 4 a different pair.
  virtual int Status(int Row) const = 0;
  /// The row's cell texts by grid column (the grid's own leading columns included).
  virtual std::vector<std::string> Cells(int Row) const = 0;
};

/// Whether Buffer contains Text; false when either is empty.
bool CompareData(const std::string& Text, const std::string& Buffer, bool CaseSensitive);
/// A search from the visible row after Focused (before it with Previous; the first or last
/// visible row without a focus): the first row with a data cell (column FirstData on) that
/// contains Text. Returns the row, and the column in Column; -1 when none.
/// Yield, when given, runs with each row before it is read; false ends the search there with
/// nothing found (a search in slices starts its next slice after the last row read).
int DoSearch(const TGridRows& Rows, int Focused, const std::string& Text, bool Previous, bool CaseSensitive,
             int& Column, int FirstData = 3, const std::function<bool(int Row)>& Yield = {});
/// The next difference after Focused: with Column -1 the next row that is not identical;
/// otherwise the next different pair whose two values in Column differ (side by side, the next
/// pair). -1 when there is none.
int GotoNextDifference(const TGridRows& Rows, int Focused, int Column, bool SideBySide);
/// The previous row that is not identical before Focused (from the last visible row without a
/// focus); -1 for none.
int GotoPreviousDifference(const TGridRows& Rows, int Focused);

/// The running highlight of a found row.
enum class THighlightMode { hmNone, hmFind, hmDiff };
inline constexpr int kHighlightMs = 3000;
/// The highlight colours (RGB): a found text, a found difference.
inline constexpr uint32_t kFindHighlightRgb = 0xADF30A;
inline constexpr uint32_t kDiffHighlightRgb = 0x0DF2C5;

/// A colour of the row grid: a name of the colour scheme ("DataGrid.…"), or a fixed RGB colour
/// when Name is empty; neither (the grid's own) when Name is empty and Fixed is false.
struct TGridColour {
  std::string Name;
  uint32_t Rgb = 0;
  bool Fixed = false;
  bool operator==(const TGridColour&) const = default;
};

/// What the colour of one cell depends on.
struct TCellPaint {
  /// The row's outcome: 0 identical, 1 in source, 2 in target, 3 and 4 a different pair.
  int Status = 0;
  bool SideBySide = false;
  /// A data column (from the first data column on) whose value the loaded row holds.
  bool DataColumn = false;
  bool IsIndex = false;
  bool NotCompared = false;
  bool TgtCol = false;
  /// 1 source, 2 target column of a column with recorded differences.
  int Tag = 0;
  /// The value shown differs from its counterpart (its tag is 1, 5 or 20 to 30).
  bool Differs = false;
  THighlightMode Highlight = THighlightMode::hmNone;
  /// The cell the find highlight matched.
  bool MatchedCell = false;
};

TGridColour CellBackground(const TCellPaint& Cell);
TGridColour CellTextColour(const TCellPaint& Cell);
/// Whether a cell tag marks a value that differs: plain, NULL or a variant's.
inline bool TagDiffers(int Tag) { return Tag == 1 || Tag == 5 || (Tag >= 20 && Tag <= 30); }

/// Stored column widths: characters other than "," and " " make a number, each "," ends one;
/// the list stops at the first entry that is not a whole number.
std::vector<int> ParseColSizes(const std::string& Text);
/// Every column's width as "%d,", in column order.
std::string ColSizesText(const std::vector<int>& Widths);

struct TColWidthInput {
  /// The widths stored for the table in this layout.
  std::vector<int> Stored;
  std::vector<bool> Visible;
  /// The caption widths (text only) of the columns.
  std::vector<int> CaptionWidths;
  bool SideBySide = false;
  int ClientWidth = 0;
  int ScrollBarWidth = 0;
  /// Data columns are widened to their captions.
  bool AutoSize = false;
};
struct TColWidths {
  std::vector<int> Widths;
  /// The header stretches its columns to the client width.
  bool AutoResize = false;
};
/// The widths of the row grid's columns: the stored ones when there is one per column, else the
/// leading columns' fixed widths and the client width shared by the visible data columns (at
/// least 75 each), or each widened to its caption with AutoSize.
TColWidths ComputeColWidths(const TColWidthInput& Input);

} // namespace orv::ui
