/*
 * Draws splitter bars whose look depends on the mouse. The splitter holds the colours and makes
 * its own kind of handle; each handle keeps only a hover flag and reads the colours from its
 * splitter while painting. Entering or leaving flips the flag and schedules a repaint, which fills
 * the bar, lays the gradient over it on hover and puts the grip dots on top. Band and dot geometry
 * is computed by free functions that need no painter. A palette or style change recomputes the
 * colours and repaints the bars.
 */
#include "ui/widgets/new_splitter.h"

#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"

#include <QtCore/QEvent>

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace orv::ui {

std::vector<TGradientBand> GradientBands(TColor A, TColor B, const QRect& Rect,
                                         TGradientDirection Direction) {
  constexpr int kBands = 32;
  const TColor from = ColorToRGB(A);
  const TColor to = ColorToRGB(B);
  const double step_r = (RedOf(to) - RedOf(from)) / double(kBands);
  const double step_g = (GreenOf(to) - GreenOf(from)) / double(kBands);
  const double step_b = (BlueOf(to) - BlueOf(from)) / double(kBands);
  const bool across = Direction == TGradientDirection::gdLeftToRight;
  const int start = across ? Rect.left() : Rect.top();
  const int length = across ? Rect.width() : Rect.height();
  const int end = start + length;
  // The extra pixel closes the gaps that rounding the starts would leave. For length 100 a band is
  // 4 long: band 1 covers 3 to 6 and band 2 starts at 6, so later bands paint over the tail of
  // earlier ones.
  const int band_length = length / kBands + 1;
  std::vector<TGradientBand> bands;
  bands.reserve(kBands);
  for (int band = 0; band < kBands; ++band) {
    // The last band is 31 steps from A, so B itself is not reached: a channel going from 0 to 255
    // ends at 247.
    const TColor color = RGBColor(RedOf(from) + int(std::lrint(step_r * band)),
                                  GreenOf(from) + int(std::lrint(step_g * band)),
                                  BlueOf(from) + int(std::lrint(step_b * band)));
    const int band_start = start + int(std::lrint(double(band) * length / kBands));
    const int band_end = std::min(band_start + band_length, end);
    // QRect includes both corner points, hence the − 1. On short lengths the last bands come out
    // empty: with length 3, band 27 starts at 3, which is already the end. They stay in the
    // result, and GradientFill skips them.
    const QRect rect = across ? QRect(QPoint(band_start, Rect.top()), QPoint(band_end - 1, Rect.bottom()))
                              : QRect(QPoint(Rect.left(), band_start), QPoint(Rect.right(), band_end - 1));
    bands.push_back({rect, color});
  }
  return bands;
}

void GradientFill(QPainter& Painter, TColor A, TColor B, const QRect& Rect,
                  TGradientDirection Direction, TColor Frame) {
  for (const TGradientBand& band : GradientBands(A, B, Rect, Direction))
    if (!band.Rect.isEmpty())
      Painter.fillRect(band.Rect, ToQColor(band.Color));
  if (Frame == clNone)
    return;
  Painter.save();
  Painter.setPen(ToQColor(Frame));
  Painter.setBrush(Qt::NoBrush);
  // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the outline is
  // shrunk to stay inside the filled area.
  Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
  Painter.restore();
}

std::vector<QRect> SplitterDots(const QRect& Client, TBarAlign Align) {
  constexpr int kDots = 9, kPitch = 4, kRun = 34;
  // Integer division truncates toward zero, as the bar's own arithmetic always has.
  QPoint first;
  QPoint pitch;
  switch (Align) {
  case TBarAlign::baTop:
  case TBarAlign::baBottom:
    // Nine dots take 8 × 4 + 2 = 34 pixels. A bar 100 wide and 6 high gets its first dot at x =
    // 34, y = 2, filling the two middle rows.
    first = QPoint((Client.width() - kRun) / 2 + 1, Client.top() + Client.height() / 2 - 1);
    pitch = QPoint(kPitch, 0);
    break;
  case TBarAlign::baLeft:
  case TBarAlign::baRight:
    first = QPoint(Client.left() + Client.width() / 2 - 1, (Client.height() - kRun) / 2 + 1);
    pitch = QPoint(0, kPitch);
    break;
  case TBarAlign::baNone:
    return {};
  }
  std::vector<QRect> dots;
  for (int dot = 0; dot < kDots; ++dot)
    dots.emplace_back(first + pitch * dot, QSize(2, 2));
  return dots;
}

TNewSplitter::TNewSplitter(Qt::Orientation Orientation, QWidget* Parent)
    : QSplitter(Orientation, Parent) {
  setHandleWidth(6);
  // No pane exists yet, so this only sets the colours; the repaint loop finds no bars.
  SetThemeColors();
}

void TNewSplitter::SetThemeColors() {
  const TColor bar = ColorToRGB(StyleColor(TStyleColor::scSplitter));
  // Light or dark by the theme's one rule: the sum of the channels against 384.
  const bool light = RedOf(bar) + GreenOf(bar) + BlueOf(bar) >= 384;
  const TColor away = light ? clBlack : clWhite;
  Color = bar;
  ColorFrom = GetHighLightColor(bar, 30);
  // Both halves of the hover gradient meet at the bar's own colour.
  ColorTo = bar;
  MirrorColorFrom = bar;
  MirrorColorTo = BlendColor(bar, away, 0.15);
  DotsColor = BlendColor(bar, away, 0.45);
  DotsHighColor = ColorToRGB(clHighlight);
  ColorsChanged();
}

void TNewSplitter::changeEvent(QEvent* Event) {
  QSplitter::changeEvent(Event);
  // This replaces colours a form has set, so the form must set them again after such a change.
  if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange)
    SetThemeColors();
}

// Every bar is made here, which is what makes the cast in Bar valid.
QSplitterHandle* TNewSplitter::createHandle() { return new TNewSplitterHandle(orientation(), this); }

TNewSplitterHandle* TNewSplitter::Bar(int Index) const {
  return static_cast<TNewSplitterHandle*>(handle(Index));
}

void TNewSplitter::ColorsChanged() {
  // QSplitter keeps handle 0 hidden, so the visible bars start at 1.
  for (int index = 1; index < count(); ++index)
    handle(index)->update();
}

TNewSplitterHandle::TNewSplitterHandle(Qt::Orientation Orientation, TNewSplitter* Parent)
    : QSplitterHandle(Orientation, Parent) {}

TNewSplitter* TNewSplitterHandle::Owner() const { return static_cast<TNewSplitter*>(splitter()); }

TBarAlign TNewSplitterHandle::Align() const {
  // Panes stacked top to bottom: the bar lies on top of the lower pane.
  return orientation() == Qt::Vertical ? TBarAlign::baTop : TBarAlign::baLeft;
}

void TNewSplitterHandle::paintEvent(QPaintEvent*) {
  const TNewSplitter* owner = Owner();
  QPainter painter(this);
  const QRect client = rect();
  painter.fillRect(client, ToQColor(owner->Color));
  if (FMouseInControl && owner->ColorFrom != clNone) {
    if (owner->MirrorColorFrom == clNone) {
      GradientFill(painter, owner->ColorFrom, owner->ColorTo, client, TGradientDirection::gdLeftToRight);
    } else {
      // The halves are upper and lower for either orientation; with an odd height the lower one
      // gets the extra row, as 3 and 4 of 7.
      const int middle = client.top() + client.height() / 2;
      GradientFill(painter, owner->ColorFrom, owner->ColorTo,
                   QRect(client.left(), client.top(), client.width(), middle - client.top()),
                   TGradientDirection::gdTopToBottom);
      GradientFill(painter, owner->MirrorColorFrom, owner->MirrorColorTo,
                   QRect(client.left(), middle, client.width(), client.top() + client.height() - middle),
                   TGradientDirection::gdTopToBottom);
    }
  }
  const QColor dots = ToQColor(FMouseInControl ? owner->DotsHighColor : owner->DotsColor);
  for (const QRect& dot : SplitterDots(client, Align()))
    painter.fillRect(dot, dots);
}

void TNewSplitterHandle::enterEvent(QEnterEvent* Event) {
  QSplitterHandle::enterEvent(Event);
  FMouseInControl = true;
  update();
}

void TNewSplitterHandle::leaveEvent(QEvent* Event) {
  QSplitterHandle::leaveEvent(Event);
  FMouseInControl = false;
  update();
}

void TNewSplitterHandle::mouseDoubleClickEvent(QMouseEvent* Event) {
  QSplitterHandle::mouseDoubleClickEvent(Event);
  // The signal comes from the splitter and does not tell which bar was clicked.
  emit Owner()->DoubleClicked();
}

} // namespace orv::ui
