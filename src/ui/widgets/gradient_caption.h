#pragma once
// A two-part gradient with a centred caption, the message an empty list shows.

#include "ui/theme/color_types.h"

#include <QtCore/QRect>
#include <QtCore/QString>

class QPainter;
class QFontMetrics;

namespace orv::ui {

/// How the caption of a gradient is laid out: its text with "<br>" (any case) as line
/// breaks, and the text flags.
struct TCaptionLayout {
  QString Text;
  int Flags = 0;
  /// The rectangle the text goes into, 5 pixels inside the gradient's.
  QRect TextRect;
};

/// Centred when the text, measured as given, fits the rectangle's width; otherwise
/// left-aligned and word-wrapped. No mnemonics; tabs expanded.
TCaptionLayout GradientCaptionLayout(const QFontMetrics& Metrics, const QRect& Rect,
                                     const QString& Text);

/// The upper half from Start1 to End1, the lower from Start2 to End2, top to bottom, then the
/// caption, transparent, in the painter's font and pen.
void DrawGradientCaption(QPainter& Painter, TColor Start1, TColor End1, TColor Start2, TColor End2,
                         const QRect& Rect, const QString& Text);

} // namespace orv::ui
