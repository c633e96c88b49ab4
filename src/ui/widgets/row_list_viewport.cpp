/*
 * Keeps a scroll position over a row model and paints the band found there into an image, which
 * the paint event then copies to the widget. The setters compare with the current value first and
 * request a repaint on a change. The model is borrowed and does not notify this widget, so after
 * its rows change RefreshLayout must be called to bring the scroll position back into range.
 */
#include "ui/widgets/row_list_viewport.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace orv::ui {

TRowListViewport::TRowListViewport(QWidget* AOwner) : QWidget(AOwner) {
  // The back buffer covers every pixel: no background erase, so a repaint never flickers.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  resize(320, 240);
}

TRowListViewport::~TRowListViewport() = default;

// update() queues a paint event and Qt merges pending requests, so several setters called together
// need not cost a paint each.
void TRowListViewport::Repaint() { update(); }

void TRowListViewport::SetFocusedRowIndex(int32_t V) {
  if (V == FFocusedRowIndex)
    return;
  FFocusedRowIndex = V;
  Repaint();
}

void TRowListViewport::SetHotRowIndex(int32_t V) {
  if (V == FHotRowIndex)
    return;
  FHotRowIndex = V;
  Repaint();
}

void TRowListViewport::SetSelectedRowIndex(int32_t V) {
  if (V == FSelectedRowIndex)
    return;
  FSelectedRowIndex = V;
  Repaint();
}

void TRowListViewport::SetModel(TRowListModel* AModel) {
  if (AModel == FModel)
    return;
  FModel = AModel;
  // Setting the same position again clamps it to the new model: 500 with a maximum of 48 becomes
  // 48 and raises OnScroll.
  SetScrollTop(FScrollTop);
  Repaint();
}

void TRowListViewport::SetColor(const QColor& AColor) {
  if (AColor == FColor)
    return;
  FColor = AColor;
  Repaint();
}

int32_t TRowListViewport::MaxScrollTop() const {
  if (!FModel)
    return 0;
  // Content of 108 in a height of 60 gives 48. The floor of 0 also keeps the bounds given to
  // std::clamp in order when the content is shorter than the view.
  return std::max(0, FModel->TotalHeight() - height());
}

void TRowListViewport::SetScrollTop(int32_t V) {
  V = std::clamp(V, 0, MaxScrollTop());
  if (V == FScrollTop)
    return;
  // Stored before OnScroll runs, so a handler reads the new position, and setting the same value
  // from there returns early instead of recursing.
  FScrollTop = V;
  if (OnScroll)
    OnScroll(*this, V);
  Repaint();
}

void TRowListViewport::RefreshLayout() {
  SetScrollTop(FScrollTop);
  Repaint();
}

QRect TRowListViewport::GetRowViewRect(int32_t ARowIndex) const {
  if (!FModel || ARowIndex < 0 || ARowIndex >= FModel->RowCount())
    return {};
  const TRowListRow row = FModel->GetRow(ARowIndex);
  if (!row.Visible)
    return {};
  return {0, row.Top - FScrollTop, width(), row.Height};
}

int32_t TRowListViewport::RowIndexAt(int32_t AY) const {
  if (!FModel)
    return -1;
  return FModel->VisibleRowAt(AY + FScrollTop);
}

void TRowListViewport::EnsureRowVisible(int32_t ARowIndex) {
  if (!FModel || ARowIndex < 0 || ARowIndex >= FModel->RowCount())
    return;
  const TRowListRow row = FModel->GetRow(ARowIndex);
  if (!row.Visible)
    return;
  // With a height of 100 and scroll top 0, a row at 108 of height 54 scrolls to 62, which puts its
  // bottom on the lower edge.
  if (row.Top < FScrollTop)
    SetScrollTop(row.Top);
  else if (row.Top + row.Height > FScrollTop + height())
    SetScrollTop(row.Top + row.Height - height());
}

void TRowListViewport::PaintBackBuffer() {
  const QSize client = size();
  if (client.width() > 0 && client.height() > 0 && FBackBuffer.size() != client)
    FBackBuffer = QImage(client, QImage::Format_ARGB32_Premultiplied);
  if (FBackBuffer.isNull())
    return;
  FBackBuffer.fill(FColor);
  if (!FModel)
    return;
  QPainter canvas(&FBackBuffer);
  for (const TRowListVisibleRow& entry :
       FModel->BuildVisibleRows(FScrollTop, client.height(), client.width())) {
    TRowListRowState state;
    state.IsFocused = entry.RowIndex == FFocusedRowIndex;
    state.IsSelected = entry.RowIndex == FSelectedRowIndex;
    // The flag is passed by reference, preset from the single selected index, so the handler can
    // replace it for a multi-selection.
    if (OnIsRowSelected)
      OnIsRowSelected(*this, entry.RowIndex, state.IsSelected);
    state.IsHot = entry.RowIndex == FHotRowIndex;
    state.IsOdd = entry.IsOdd;
    const TRowListRow row = FModel->GetRow(entry.RowIndex);
    // QRect built from two points includes its bottom right corner, while ViewRect ends just past
    // the last pixel, hence the -1.
    const QRect rect(QPoint(entry.ViewRect.Left, entry.ViewRect.Top),
                     QPoint(entry.ViewRect.Right - 1, entry.ViewRect.Bottom - 1));
    const TPaintRowEvent& paint =
        row.Kind == TRowListRowKind::v2rkGroup ? OnPaintGroupRow : OnPaintItemRow;
    if (paint) {
      // Pen, font or clip changes made by one row's handler must not carry over to the next row.
      canvas.save();
      paint(*this, canvas, entry.RowIndex, row, rect, state);
      canvas.restore();
    }
  }
}

void TRowListViewport::paintEvent(QPaintEvent* /*AEvent*/) {
  PaintBackBuffer();
  QPainter painter(this);
  painter.drawImage(0, 0, FBackBuffer);
}

// Placed by hand: no child is; the painted rows are laid out again for the new size.
void TRowListViewport::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  RefreshLayout();
}

bool TRowListViewport::event(QEvent* AEvent) {
  // Every key reaches the list, Tab included: the owner decides what moves the focus.
  if (AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // QWidget::event would try to move the focus on Tab before calling keyPressEvent, so the key
      // is delivered directly.
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(AEvent);
}

} // namespace orv::ui
