#include "ui/widgets/vt_header_view.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionHeader>

namespace orv::ui {

TVTHeaderView::TVTHeaderView(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) {
  HeaderHotTrack = true;
  // A tree view's own header defaults, which the grids replacing it keep.
  setStretchLastSection(true);
  setSectionsMovable(true);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setMouseTracking(true);
  FHeaderDraw = std::make_unique<TVTHeaderDraw>(this);
}

TVTHeaderView::~TVTHeaderView() = default;

THeaderColumnInfo TVTHeaderView::HeaderColumn(int Column) const {
  THeaderColumnInfo info;
  if (!model())
    return info;
  info.Text = model()->headerData(Column, orientation(), Qt::DisplayRole).toString();
  const QVariant align = model()->headerData(Column, orientation(), Qt::TextAlignmentRole);
  if (align.isValid())
    info.CaptionAlignment = align.value<Qt::Alignment>();
  info.RightToLeft = layoutDirection() == Qt::RightToLeft;
  return info;
}

QPoint TVTHeaderView::ClientOrigin() const { return mapToGlobal(QPoint(0, 0)); }

int TVTHeaderView::TextWidth(const QString& Text) const { return fontMetrics().horizontalAdvance(Text); }

void TVTHeaderView::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
  Painter->save();
  THeaderPaintInfo info;
  info.TargetCanvas = Painter;
  info.PaintRectangle = Rect;
  info.Column = LogicalIndex;
  info.Position = visualIndex(LogicalIndex);
  info.IsHoverIndex = LogicalIndex == FHot;
  info.IsDownIndex = info.IsHoverIndex && (QApplication::mouseButtons() & Qt::LeftButton);
  const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == LogicalIndex;
  const int arrow = sorted ? 14 : 0;
  info.TextRectangle = Rect.adjusted(4 + CaptionIndent(LogicalIndex), 0, -4 - arrow, 0);
  FHeaderDraw->AdvHeaderDraw(info, hpeBackground, /*DoBorder=*/true);
  Painter->setFont(font());
  FHeaderDraw->AdvHeaderDraw(info, hpeText, false);
  if (sorted) {
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = QRect(Rect.right() - arrow - 2, Rect.top(), arrow, Rect.height());
    option.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                     : QStyleOptionHeader::SortUp;
    style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, Painter, this);
  }
  Painter->restore();
}

void TVTHeaderView::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::EnabledChange)
    HeaderEnabled = isEnabled();
  QHeaderView::changeEvent(Event);
}

void TVTHeaderView::mouseMoveEvent(QMouseEvent* Event) {
  const int hot = logicalIndexAt(Event->position().toPoint());
  if (hot != FHot) {
    FHot = hot;
    viewport()->update();
  }
  QHeaderView::mouseMoveEvent(Event);
}

void TVTHeaderView::leaveEvent(QEvent* Event) {
  if (FHot != -1) {
    FHot = -1;
    viewport()->update();
  }
  QHeaderView::leaveEvent(Event);
}

} // namespace orv::ui
