#pragma once
// TRowListModel: the geometry of the rows of the virtual row list (height, top, visibility,
// total height) and the rows that meet a visible band. A row is a small record; band and hit
// test search the tops of the visible rows by halving, so they stay cheap over many rows.

#include <cstdint>
#include <vector>

namespace orv::ui {

enum class TRowListRowKind { v2rkItem, v2rkGroup };

struct TRowListRow {
  TRowListRowKind Kind = TRowListRowKind::v2rkItem;
  /// Never negative.
  int32_t Height = 0;
  /// From the top of the whole content; -1 while the row is hidden.
  int32_t Top = -1;
  bool Visible = true;
  /// The owner's object, carried along.
  void* Data = nullptr;
  int32_t GroupIndex = 0;
  int64_t Tag = 0;
};

/// A rectangle as left, top, right, bottom (right and bottom just past the last pixel).
struct TRowListRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRowListRect&, const TRowListRect&) = default;
};

struct TRowListVisibleRow {
  int32_t RowIndex = -1;
  TRowListRect ViewRect;
  bool IsOdd = false;
};

struct TRowListRowState {
  bool IsFocused = false;
  bool IsSelected = false;
  bool IsHot = false;
  bool IsOdd = false;
};

class TRowListModel {
public:
  /// No rows, TotalHeight 0.
  void Clear();
  /// Appends a row (a negative height counts as 0); returns its index.
  int32_t AddRow(TRowListRowKind AKind, int32_t AHeight, void* AData, int32_t AGroupIndex,
                 bool AVisible, int64_t ATag);
  /// An index outside the rows and an unchanged value are ignored.
  void SetRowVisible(int32_t AIndex, bool AVisible);
  void SetRowHeight(int32_t AIndex, int32_t AHeight);
  /// Tops from the heights of the visible rows, hidden rows -1.
  void RecalcPositions();

  /// The first and last visible rows that meet [AScrollTop, AScrollTop + AViewportHeight);
  /// both -1 when none does or the height is not positive.
  void GetVisibleRange(int32_t AScrollTop, int32_t AViewportHeight, int32_t& AFirst,
                       int32_t& ALast) const;
  /// One entry per visible row of the band; stripes count from the first painted row.
  std::vector<TRowListVisibleRow> BuildVisibleRows(int32_t AScrollTop, int32_t AViewportHeight,
                                                 int32_t AClientWidth) const;
  /// The visible row with Top <= AContentY < Top + Height; -1 when none.
  int32_t VisibleRowAt(int32_t AContentY) const;

  /// A copy of the row; throws std::out_of_range for an index outside the rows.
  TRowListRow GetRow(int32_t AIndex) const;
  int32_t RowCount() const { return int32_t(FRows.size()); }
  int32_t TotalHeight() const { return FTotalHeight; }

private:
  bool ValidIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < RowCount(); }
  // Position in FVisible of the first visible row whose bottom is below AContentY.
  std::size_t FirstEndingAfter(int32_t AContentY) const;

  std::vector<TRowListRow> FRows;
  // The indexes of the visible rows in order; their tops rise, so a band is found by halving.
  std::vector<int32_t> FVisible;
  int32_t FTotalHeight = 0;
};

} // namespace orv::ui
