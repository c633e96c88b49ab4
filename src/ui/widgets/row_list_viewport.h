#pragma once
// TRowListViewport: the focusable paint surface of the virtual row list. It scrolls over a
// TRowListModel, hit-tests rows and paints the rows of the visible band into one back
// buffer through the owner's paint events; nothing is created per row.

#include "ui/widgets/row_list_model.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>

class QPainter;

namespace orv::ui {

class TRowListViewport : public QWidget {
  Q_OBJECT
public:
  explicit TRowListViewport(QWidget* AOwner = nullptr);
  ~TRowListViewport() override;

  using TRowSelectedEvent = std::function<void(TRowListViewport&, int32_t, bool&)>;
  using TPaintRowEvent = std::function<void(TRowListViewport&, QPainter&, int32_t,
                                            const TRowListRow&, const QRect&,
                                            const TRowListRowState&)>;
  using TScrollEvent = std::function<void(TRowListViewport&, int32_t)>;

  TRowSelectedEvent OnIsRowSelected;
  TPaintRowEvent OnPaintItemRow;
  TPaintRowEvent OnPaintGroupRow;
  TScrollEvent OnScroll;

  int32_t FocusedRowIndex() const { return FFocusedRowIndex; }
  void SetFocusedRowIndex(int32_t V);
  int32_t HotRowIndex() const { return FHotRowIndex; }
  void SetHotRowIndex(int32_t V);
  int32_t SelectedRowIndex() const { return FSelectedRowIndex; }
  void SetSelectedRowIndex(int32_t V);
  TRowListModel* Model() const { return FModel; }
  /// A new model also clamps ScrollTop.
  void SetModel(TRowListModel* AModel);
  int32_t ScrollTop() const { return FScrollTop; }
  /// Clamped into 0..MaxScrollTop; a change raises OnScroll and repaints.
  void SetScrollTop(int32_t V);
  /// max(0, TotalHeight − client height); 0 without a model.
  int32_t MaxScrollTop() const;

  /// Clamps ScrollTop and repaints.
  void RefreshLayout();
  /// The row's rectangle in client coordinates; empty without a model, for an index outside
  /// the rows and for a hidden row.
  QRect GetRowViewRect(int32_t ARowIndex) const;
  /// The visible row under client Y; -1 when none or without a model.
  int32_t RowIndexAt(int32_t AY) const;
  /// Scrolls the least that shows the row (its bottom edge when it is taller than the view).
  void EnsureRowVisible(int32_t ARowIndex);
  void ScrollBy(int32_t AAmount) { SetScrollTop(FScrollTop + AAmount); }

  QColor Color() const { return FColor; }
  void SetColor(const QColor& AColor);
  /// The back buffer as last painted (for tests and pictures).
  const QImage& BackBuffer() const { return FBackBuffer; }
  /// Paints the band into the back buffer, as a paint event does.
  void PaintBackBuffer();

protected:
  bool event(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  // Placed by hand: no child is; the painted rows are laid out again.
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  void Repaint();

  QImage FBackBuffer;
  int32_t FFocusedRowIndex = -1;
  int32_t FHotRowIndex = -1;
  int32_t FSelectedRowIndex = -1;
  TRowListModel* FModel = nullptr;
  int32_t FScrollTop = 0;
  QColor FColor = Qt::white;
};

} // namespace orv::ui
