#pragma once
// TNewSplitter: the splitter between the panes of the comparison, schema, script and result
// forms. Its bars show a two-tone gradient while the mouse is over them and a grip of nine
// dots in their middle; dragging is QSplitter's own. The forms set the colours.

#include "ui/theme/color_types.h"

#include <QtCore/QRect>
#include <QtWidgets/QSplitter>

#include <vector>

class QPainter;

namespace orv::ui {

/// Where a bar lies against the pane it sizes: top and bottom bars run across, left and
/// right ones up and down.
enum class TBarAlign { baTop, baBottom, baLeft, baRight, baNone };
enum class TGradientDirection { gdLeftToRight, gdTopToBottom };

/// One band of a gradient fill.
struct TGradientBand {
  QRect Rect;
  TColor Color;
  bool operator==(const TGradientBand&) const = default;
};

/// The 32 bands that fill Rect from A to B: band m has A plus m steps of (B − A) / 32 per
/// channel, starts m × length / 32 in and is length div 32 + 1 long, cut at the end (both to
/// the nearest integer, halves to even).
std::vector<TGradientBand> GradientBands(TColor A, TColor B, const QRect& Rect,
                                         TGradientDirection Direction);
/// Draws the bands; a Frame colour other than clNone outlines the rectangle.
void GradientFill(QPainter& Painter, TColor A, TColor B, const QRect& Rect,
                  TGradientDirection Direction, TColor Frame = clNone);
/// The nine 2 × 2 dots of a bar's grip, 4 pixels apart and centred on a 34-pixel run (a bar
/// narrower than that starts them outside itself); none for baNone.
std::vector<QRect> SplitterDots(const QRect& Client, TBarAlign Align);

class TNewSplitterHandle;

class TNewSplitter : public QSplitter {
  Q_OBJECT
public:
  explicit TNewSplitter(Qt::Orientation Orientation, QWidget* Parent = nullptr);

  /// The first half's gradient; the second half's, clNone for one gradient over the bar.
  TColor ColorFrom = clBlack;
  TColor ColorTo = clBlack;
  TColor MirrorColorFrom = clBlack;
  TColor MirrorColorTo = clBlack;
  TColor DotsColor = clBlack;
  TColor DotsHighColor = clBlack;
  /// The bar's own colour, under the gradient.
  TColor Color = clBtnFace;

  /// The bar between pane Index − 1 and pane Index.
  TNewSplitterHandle* Bar(int Index) const;
  /// Repaints the bars after a colour change.
  void ColorsChanged();
  /// Takes the bar's colours from the theme: the bar in the style's splitter colour, a hover
  /// gradient lighter above and darker below it, grip dots that stand out from the bar and
  /// the highlight colour for the dots under the mouse. A new splitter and every theme change
  /// apply them; a form may set its own afterwards.
  void SetThemeColors();

signals:
  void DoubleClicked();

protected:
  QSplitterHandle* createHandle() override;
  void changeEvent(QEvent* Event) override;
};

class TNewSplitterHandle : public QSplitterHandle {
  Q_OBJECT
public:
  TNewSplitterHandle(Qt::Orientation Orientation, TNewSplitter* Parent);

  bool MouseInControl() const { return FMouseInControl; }
  /// The bar's alignment: across for panes stacked top to bottom, else up and down.
  TBarAlign Align() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
  TNewSplitter* Owner() const;

  bool FMouseInControl = false;
};

} // namespace orv::ui
