/*
 * Stacks row heights into content positions and answers which rows meet a scrolled band or a
 * point. FRows holds the records, and FVisible lists the indexes of the visible ones, whose tops
 * run from 0 towards FTotalHeight. Appending a visible row extends these in place, while a change
 * of height or visibility rebuilds them through RecalcPositions. Band and point queries both begin
 * with the binary search in FirstEndingAfter, so they depend on FVisible and the tops being in
 * step.
 */
#include "ui/widgets/row_list_model.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orv::ui {

void TRowListModel::Clear() {
  FRows.clear();
  FVisible.clear();
  FTotalHeight = 0;
}

int32_t TRowListModel::AddRow(TRowListRowKind AKind, int32_t AHeight, void* AData,
                                  int32_t AGroupIndex, bool AVisible, int64_t ATag) {
  TRowListRow row;
  row.Kind = AKind;
  row.Height = std::max(AHeight, 0);
  row.Visible = AVisible;
  row.Data = AData;
  row.GroupIndex = AGroupIndex;
  row.Tag = ATag;
  const auto index = int32_t(FRows.size());
  // An append needs no recalculation, because a visible row starts where the content ended so far.
  // A hidden one keeps the default top and adds neither height nor an entry in FVisible.
  if (AVisible) {
    row.Top = FTotalHeight;
    FTotalHeight += row.Height;
    FVisible.push_back(index);
  }
  FRows.push_back(row);
  return index;
}

void TRowListModel::SetRowVisible(int32_t AIndex, bool AVisible) {
  if (!ValidIndex(AIndex) || FRows[std::size_t(AIndex)].Visible == AVisible)
    return;
  FRows[std::size_t(AIndex)].Visible = AVisible;
  RecalcPositions();
}

void TRowListModel::SetRowHeight(int32_t AIndex, int32_t AHeight) {
  // Clamped before the comparison, so -5 for a row of height 0 counts as unchanged.
  AHeight = std::max(AHeight, 0);
  if (!ValidIndex(AIndex) || FRows[std::size_t(AIndex)].Height == AHeight)
    return;
  FRows[std::size_t(AIndex)].Height = AHeight;
  RecalcPositions();
}

// Heights 54, 36 and 54 with the middle row hidden give tops 0, -1 and 54, FVisible {0, 2} and a
// total of 108.
void TRowListModel::RecalcPositions() {
  int32_t sum = 0;
  FVisible.clear();
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    TRowListRow& row = FRows[i];
    if (!row.Visible) {
      row.Top = -1;
      continue;
    }
    row.Top = sum;
    sum += row.Height;
    FVisible.push_back(int32_t(i));
  }
  FTotalHeight = sum;
}

std::size_t TRowListModel::FirstEndingAfter(int32_t AContentY) const {
  // Bottoms rise with the tops (heights are never negative), so halving finds the first row
  // whose bottom lies below AContentY; zero-height rows before it are passed over.
  const auto it = std::upper_bound(FVisible.begin(), FVisible.end(), AContentY,
                                   [this](int32_t AY, int32_t AIndex) {
                                     const TRowListRow& row = FRows[std::size_t(AIndex)];
                                     return AY < row.Top + row.Height;
                                   });
  return std::size_t(it - FVisible.begin());
}

void TRowListModel::GetVisibleRange(int32_t AScrollTop, int32_t AViewportHeight,
                                        int32_t& AFirst, int32_t& ALast) const {
  AFirst = -1;
  ALast = -1;
  if (AViewportHeight <= 0 || FRows.empty())
    return;
  // Summed in 64 bits, so a large scroll position plus the height cannot overflow.
  const int64_t band_end = int64_t(AScrollTop) + AViewportHeight;
  const std::size_t pos = FirstEndingAfter(AScrollTop);
  if (pos >= FVisible.size() || FRows[std::size_t(FVisible[pos])].Top >= band_end)
    return;
  AFirst = FVisible[pos];
  // The last row of the band: the one before the first that starts at or past its end.
  const auto end = std::lower_bound(FVisible.begin() + std::ptrdiff_t(pos), FVisible.end(),
                                    band_end, [this](int32_t AIndex, int64_t AEnd) {
                                      return FRows[std::size_t(AIndex)].Top < AEnd;
                                    });
  // The row at pos starts before band_end, so end lies past pos and stepping back one is valid.
  ALast = *(end - 1);
}

std::vector<TRowListVisibleRow> TRowListModel::BuildVisibleRows(int32_t AScrollTop,
                                                                  int32_t AViewportHeight,
                                                                  int32_t AClientWidth) const {
  std::vector<TRowListVisibleRow> rows;
  int32_t first = -1;
  int32_t last = -1;
  GetVisibleRange(AScrollTop, AViewportHeight, first, last);
  if (first < 0)
    return rows;
  // The bounds are row indexes, not positions in FVisible, so hidden rows between them have to be
  // skipped here.
  for (int32_t index = first; index <= last; ++index) {
    const TRowListRow& row = FRows[std::size_t(index)];
    if (!row.Visible)
      continue;
    TRowListVisibleRow entry;
    entry.RowIndex = index;
    // A row at content 0 to 54 with a scroll top of 50 gets the view span -50 to 4; partly
    // scrolled rows are not clipped.
    entry.ViewRect = {0, row.Top - AScrollTop, std::max(AClientWidth, 0),
                      row.Top + row.Height - AScrollTop};
    entry.IsOdd = rows.size() % 2 == 1;
    rows.push_back(entry);
  }
  return rows;
}

int32_t TRowListModel::VisibleRowAt(int32_t AContentY) const {
  const std::size_t pos = FirstEndingAfter(AContentY);
  if (pos >= FVisible.size())
    return -1;
  const int32_t index = FVisible[pos];
  // Visible rows lie end to end from 0, so this test rejects a negative AContentY.
  return FRows[std::size_t(index)].Top <= AContentY ? index : -1;
}

TRowListRow TRowListModel::GetRow(int32_t AIndex) const {
  if (!ValidIndex(AIndex))
    throw std::out_of_range("Argument out of range: row index " + std::to_string(AIndex) +
                            " of " + std::to_string(FRows.size()) + " rows");
  return FRows[std::size_t(AIndex)];
}

} // namespace orv::ui
