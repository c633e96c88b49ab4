#pragma once
// TRowList: the owner-drawn scrolling list of rows of different heights (project list,
// script messages). It owns the row records, a geometry model, the paint surface and a
// vertical scroll bar, and does focus, multi-selection, keys, mouse and scroll lock; the owner
// paints each row of the visible band. Nothing is created per row.
// (Formerly TVirtualPMV2, with TVirtualPMV2Model and TVirtualPMV2Viewport for its model and
// surface and TVPMV2Row and the like for its records: the names older notes and reports use.)

#include "ui/widgets/row_list_model.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QScrollBar;

namespace orv::ui {

class TRowListViewport;

enum class TVirtualRowKind { vrkItem, vrkGroup };
enum class TVPMKeyAction {
  vkaUp, vkaDown, vkaLeft, vkaRight, vkaPageUp, vkaPageDown, vkaHome, vkaEnd, vkaEnter,
  vkaSpace, vkaDelete,
};

/// Flags the owners keep on a row; the control never changes them.
enum TRowStateFlag : uint8_t {
  rsInitialized = 1, rsHasLayout = 2, rsHasContent = 4, rsDirtyLayout = 8, rsDirtyContent = 16,
};
enum TGroupStateFlag : uint8_t { gsInitialized = 1, gsHasContent = 2, gsDirtyContent = 4 };

struct TVirtualRow {
  TVirtualRowKind Kind = TVirtualRowKind::vrkItem;
  /// -1 while hidden.
  int32_t Top = -1;
  int32_t Height = 0;
  /// The owner's object; freed by the owner (OnFreeRowData).
  void* Data = nullptr;
  int32_t GroupIndex = -1;
  bool Visible = true;
  int64_t Tag = 0;
  uint8_t State = 0;
  uint8_t GroupState = 0;
};

using TVPMPaintRowState = TRowListRowState;

/// One painted part of a row as assistive tools read it: its text and, for a check box,
/// whether it is ticked (nullopt: not a check box).
struct TRowAccessibleCell {
  std::string Text;
  std::optional<bool> Checked;
};

class TRowList : public QWidget {
  Q_OBJECT
public:
  explicit TRowList(QWidget* AOwner = nullptr);
  ~TRowList() override;

  // Settings.
  int DefaultItemHeight = 54;
  int DefaultGroupHeight = 36;
  bool FollowLastRowWhileLocked = false;
  bool FollowLastRowOnUnlock = false;
  bool HideScrollBarWhenLocked = false;
  std::string EmptyMessage;
  QColor FocusBarColor;
  int FocusBarWidth = 3;
  bool ShowFocusBar = true;

  // Events.
  using TPaintRow = std::function<void(TRowList&, QPainter&, int32_t, const TVirtualRow&,
                                       const QRect&, const TVPMPaintRowState&)>;
  using TRowMouse = std::function<void(TRowList&, int32_t, const TVirtualRow&,
                                       Qt::MouseButton, Qt::KeyboardModifiers, int, int)>;
  TPaintRow OnPaintItemRow;
  TPaintRow OnPaintGroupRow;
  std::function<void(TRowList&, int32_t, TVirtualRowKind, bool&)> OnCanFocus;
  std::function<void(TRowList&, int32_t, int32_t)> OnFocusChanged;
  std::function<void(TRowList&)> OnSelectionChanged;
  std::function<void(TRowList&, TVPMKeyAction, Qt::KeyboardModifiers, bool&)> OnKeyAction;
  std::function<void(TRowList&, int32_t, bool)> OnProjectRun;
  std::function<void(TRowList&, int32_t)> OnProjectEdit;
  TRowMouse OnRowMouseDown;
  std::function<void(TRowList&, int32_t, const TVirtualRow&, Qt::KeyboardModifiers, int, int)>
      OnRowMouseMove;
  std::function<void(TRowList&, int32_t, const TVirtualRow&, Qt::KeyboardModifiers, int, int)>
      OnRowDblClick;
  std::function<void(TRowList&, int32_t)> OnScrollChanged;
  /// The pointer left the list.
  std::function<void(TRowList&)> OnMouseLeave;
  std::function<void(TRowList&)> OnSync;
  std::function<void(TRowList&, int32_t, TVirtualRow*)> OnFreeRowData;
  /// What assistive tools read of a row: its text (unset: none) and, for a row with a check
  /// box, whether it is checked (unset or nullopt: no check box). The rows are painted by the
  /// owner, so only the owner can say.
  std::function<std::string(const TRowList&, int32_t)> OnRowAccessibleText;
  std::function<std::optional<bool>(const TRowList&, int32_t)> OnRowAccessibleChecked;
  /// The row's cells, left to right, each an accessible child of the row. Unset: one cell, a
  /// check box named by the row's text when the row has one, else the row's text.
  std::function<std::vector<TRowAccessibleCell>(const TRowList&, int32_t)> OnRowAccessibleCells;
  /// The cells assistive tools get for a row (the owner's, or the one made of text and check).
  std::vector<TRowAccessibleCell> AccessibleCells(int32_t ARow) const;
  /// The index of the Nth visible row, or -1.
  int32_t VisibleRowAt(int32_t AOrdinal) const;
  /// How many rows are visible (not hidden; scrolled away counts).
  int32_t VisibleRowCount() const;

  /// Height 0 or less takes the default of the kind; relayout unless an update is open.
  int32_t AddRow(TVirtualRowKind AKind, int32_t AHeight, void* AData, int32_t AGroupIndex,
                 bool AVisible, int64_t ATag);
  void BeginUpdate() { ++FUpdateCount; }
  /// Without a BeginUpdate nothing happens; the outermost one relayouts.
  void EndUpdate();
  void ClearRows();
  /// Throws std::out_of_range outside the rows.
  TVirtualRow GetRow(int32_t AIndex) const;
  int32_t RowCount() const { return int32_t(FRows.size()); }
  void SetRowVisible(int32_t AIndex, bool AVisible);
  void SetRowHeight(int32_t AIndex, int32_t AHeight);
  void SetRowData(int32_t AIndex, void* AData);
  void SetRowTag(int32_t AIndex, int64_t ATag);
  void RecalcPositions() { RelayoutRows(); }

  int32_t FindNextVisible(int32_t AFromIndex, int ADirection) const;
  bool IsRowFocusable(int32_t AIndex) const;
  int32_t FindFocusableRow(int32_t AFrom, int ADirection) const;
  void FocusFirst();
  void FocusLast();
  int32_t FocusedIndex() const { return FFocusedIndex; }
  void SetFocusedIndex(int32_t AIndex) { SelectSingleRow(AIndex, /*AScroll=*/true); }
  int32_t HotRowIndex() const { return FHotRowIndex; }
  void SetHotRow(int32_t ARowIndex);

  void ScrollIntoView(int32_t AIndex);
  void EnsureRowRangeVisible(int32_t ATopIndex, int32_t ABottomIndex);
  int32_t ScrollTop() const;
  int32_t ViewportHeight() const;
  void GetVisibleRange(int32_t& AFirst, int32_t& ALast) const;
  void GetVisibleRangeEx(int32_t& AFirst, int32_t& ALast, int32_t& AFirstItemIdx,
                         int32_t& AFirstGroupIdx) const;
  QRect GetRowViewRect(int32_t ARowIndex) const;
  bool ScrollLocked() const { return FScrollLocked; }
  void SetScrollLocked(bool V);

  void InvalidateRow(int32_t AIndex);
  void InvalidateAll();
  void Sync();
  void UpdatePoolSizes() { SyncScrollBar(); }

  bool IsRowSelected(int32_t AIndex) const;
  int32_t SelectionCount() const { return int32_t(FSelectedRows.size()); }
  const std::vector<int32_t>& SelectedRows() const { return FSelectedRows; }
  void SelectAll(bool ASelect);
  void SelectSingleRow(int32_t AIndex, bool AScroll);
  void ToggleRowSelection(int32_t AIndex, bool AScroll);
  void SelectRowRange(int32_t AAnchor, int32_t AIndex, bool AExtend, bool AScroll);
  void ClearRowSelection();
  /// The control's key handling for a key the owner received; true when consumed.
  bool HandleKeyDown(int AKey, Qt::KeyboardModifiers AShift);

  const TRowListModel& Model() const { return FModel; }
  TRowListViewport& Viewport() const { return *FViewport; }
  QScrollBar& ScrollBar() const { return *FScrollBar; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // Placed by hand: the bar and the viewport follow the size, as a scroll area's do.
  void resizeEvent(QResizeEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;

private:
  void RelayoutRows();
  void SyncScrollBar();
  void KeepLastRowInView();
  void ApplyFocus(int32_t AIndex, bool AScroll);
  void MoveTo(int32_t ARow, Qt::KeyboardModifiers AShift);
  void PaintDefaultRow(QPainter& ACanvas, int32_t AIndex, const TVirtualRow& ARow,
                       const QRect& ARect, const TVPMPaintRowState& AState) const;
  void PaintRow(QPainter& ACanvas, int32_t AIndex, const QRect& ARect,
                const TVPMPaintRowState& AState);
  void ScrollBarPositionChanged(int APosition);
  void ViewportScrollChanged(int32_t AScrollTop);
  void LayoutChildren();
  void FocusViewport();
  bool ValidIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < RowCount(); }

  std::vector<TVirtualRow> FRows;
  TRowListModel FModel;
  TRowListViewport* FViewport = nullptr;
  QScrollBar* FScrollBar = nullptr;
  std::vector<int32_t> FSelectedRows;
  int32_t FFocusedIndex = -1;
  int32_t FHotRowIndex = -1;
  int32_t FSelectionAnchor = -1;
  int FUpdateCount = 0;
  bool FScrollLocked = false;
  bool FSyncingBar = false;
  /// A row changed other than by being appended: the next layout redoes every row.
  bool FLayoutDirty = true;
};

} // namespace orv::ui
