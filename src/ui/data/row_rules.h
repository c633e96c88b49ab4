#pragma once
// The rules of the data compare tab's row grid that need no window: how many rows a view
// shows, the initial check of a row, what a check does to its table's counts, and where a
// search or the next difference lands, over any source of rows.

#include "project/dc_result.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

/// A stored row as the grid shows it: a column compared through conversions on both sides
/// stores the compare value (not active) before its original value; the original takes the
/// compare value's place. Standard rows start with three leading cells, side-by-side rows with
/// two and then a source and a target value per stored position. IsActive tells whether stored
/// position k is active.
template <class TCell, class TIsActive>
void LoadNodeRow(std::vector<TCell>& Cells, bool SideBySide, const TIsActive& IsActive) {
  if (!SideBySide) {
    for (size_t i = 3; i < Cells.size(); ++i)
      if (!IsActive(static_cast<int>(i - 3)) && i + 1 < Cells.size())
        Cells.erase(Cells.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
  int stored = 0;
  for (size_t i = 2; i < Cells.size(); i += 2, ++stored)
    if (!IsActive(stored) && i + 2 < Cells.size())
      Cells.erase(Cells.begin() + static_cast<std::ptrdiff_t>(i), Cells.begin() + static_cast<std::ptrdiff_t>(i + 2));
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
int DoSearch(const TGridRows& Rows, int Focused, const std::string& Text, bool Previous, bool CaseSensitive,
             int& Column, int FirstData = 3);
/// The next difference after Focused: with Column -1 the next row that is not identical;
/// otherwise the next different pair whose two values in Column differ (side by side, the next
/// pair). -1 when there is none.
int GotoNextDifference(const TGridRows& Rows, int Focused, int Column, bool SideBySide);
/// The previous row that is not identical before Focused (from the last visible row without a
/// focus); -1 for none.
int GotoPreviousDifference(const TGridRows& Rows, int Focused);

} // namespace orv::ui
