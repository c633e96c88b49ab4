/*
 * Draws single-line label text cut to the label's width, and colours the icons and result lines of
 * the connection frames. The label handles its own painting and clicks, while the free functions
 * work on whatever icon or label they are given and keep no state.
 */
#include "ui/projects/click_label.h"

#include "ui/theme/theme_mgr.h"

#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace orv::ui {

void TClickLabel::paintEvent(QPaintEvent* Event) {
  // Only single-line text is cut here; the base class lays out the rest. The format test matches
  // an explicit RichText setting, so AutoText takes the cutting path.
  if (wordWrap() || textFormat() == Qt::RichText || !pixmap().isNull()) {
    QLabel::paintEvent(Event);
    return;
  }
  // The text is cut with an ellipsis at its end when the label is too narrow.
  QPainter painter(this);
  const QRect area = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(area, int(alignment()), shown);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* Event) {
  QLabel::mouseReleaseEvent(Event);
  // The handler runs last, after the base class has finished with the event.
  if (Event->button() == Qt::LeftButton && OnClick)
    OnClick();
}

QPixmap TintedPixmap(const QIcon& Icon, const QColor& Color, int Size) {
  QPixmap pixmap = Icon.pixmap(Size, Size);
  if (pixmap.isNull() || !Color.isValid())
    return pixmap;
  QPainter painter(&pixmap);
  // SourceIn keeps the alpha already in the pixmap and replaces its colour, so transparent pixels
  // stay transparent under the fill.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), Color);
  return pixmap;
}

QColor ResultLineColor(bool Success) {
  const bool light = TThemeMgr::IsInLightRange(384);
  if (Success)
    return light ? QColor(0, 0x80, 0) : QColor(0x70, 0xD0, 0x70);
  return light ? QColor(0xFF, 0, 0) : QColor(0xFF, 0x70, 0x70);
}

void SetResultLine(QLabel* Line, const std::string& Text, const QColor& Color) {
  Line->setText(QString::fromStdString(Text));
  QPalette palette = Line->palette();
  palette.setColor(QPalette::WindowText, Color);
  Line->setPalette(palette);
}

} // namespace orv::ui
