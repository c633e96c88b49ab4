#include "ui/widgets/gradient_caption.h"

#include "ui/theme/qt_colors.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace orv::ui {

TCaptionLayout GradientCaptionLayout(const QFontMetrics& Metrics, const QRect& Rect,
                                     const QString& Text) {
  TCaptionLayout layout;
  static const QRegularExpression line_break(QStringLiteral("<br>"),
                                             QRegularExpression::CaseInsensitiveOption);
  layout.Text = Text;
  layout.Text.replace(line_break, QStringLiteral("\n"));
  layout.TextRect = Rect.adjusted(5, 5, -5, -5);
  layout.Flags = Qt::TextExpandTabs;
  if (Metrics.horizontalAdvance(Text) <= Rect.width())
    layout.Flags |= Qt::AlignHCenter | Qt::AlignVCenter;
  else
    layout.Flags |= Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  return layout;
}

static void CaptionFillVertical(QPainter& Painter, const QRect& Rect, TColor From, TColor To) {
  if (Rect.isEmpty())
    return;
  QLinearGradient gradient(Rect.topLeft(), Rect.bottomLeft());
  gradient.setColorAt(0, ToQColor(From));
  gradient.setColorAt(1, ToQColor(To));
  Painter.fillRect(Rect, gradient);
}

void DrawGradientCaption(QPainter& Painter, TColor Start1, TColor End1, TColor Start2, TColor End2,
                         const QRect& Rect, const QString& Text) {
  const int half = Rect.height() / 2;
  CaptionFillVertical(Painter, QRect(Rect.left(), Rect.top(), Rect.width(), half), Start1, End1);
  CaptionFillVertical(Painter, QRect(Rect.left(), Rect.top() + half, Rect.width(), Rect.height() - half),
               Start2, End2);
  const TCaptionLayout layout = GradientCaptionLayout(Painter.fontMetrics(), Rect, Text);
  Painter.save();
  Painter.setBackgroundMode(Qt::TransparentMode);
  Painter.drawText(layout.TextRect, layout.Flags, layout.Text);
  Painter.restore();
}

} // namespace orv::ui
