// The splitter: the gradient's 32 bands, the grip's nine dots, and what a bar shows with and
// without the mouse over it.

#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/new_splitter.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::ui {
namespace {

TEST(SplitterGradientTest, ThirtyTwoBandsStepFromTheFirstColourAndStopAtTheEnd) {
  struct TCase {
    const char* Name;
    QRect Rect;
    TGradientDirection Direction;
    int Band;
    TGradientBand Expected;
  };
  const TColor from = RGBColor(0, 0, 0), to = RGBColor(255, 128, 64);
  const TCase cases[] = {
      // 100 pixels: bands are 100 div 32 + 1 = 4 long, band m starts at round(m × 3.125).
      {"first band", QRect(0, 0, 100, 6), TGradientDirection::gdLeftToRight, 0,
       {QRect(0, 0, 4, 6), RGBColor(0, 0, 0)}},
      {"band 5 starts at 15.625 → 16", QRect(0, 0, 100, 6), TGradientDirection::gdLeftToRight, 5,
       {QRect(16, 0, 4, 6), RGBColor(40, 20, 10)}},
      {"last band cut at the end", QRect(0, 0, 100, 6), TGradientDirection::gdLeftToRight, 31,
       {QRect(97, 0, 3, 6), RGBColor(247, 124, 62)}},
      {"offset rectangle, top to bottom", QRect(10, 20, 8, 64), TGradientDirection::gdTopToBottom, 1,
       {QRect(10, 22, 8, 3), RGBColor(8, 4, 2)}},
      // Shorter than 32: one-pixel bands, several on the same pixel.
      {"ten pixels: band 30 at round(9.375)", QRect(0, 0, 10, 4), TGradientDirection::gdLeftToRight,
       30, {QRect(9, 0, 1, 4), RGBColor(239, 120, 60)}},
      {"ten pixels: band 31 at round(9.6875) lies past the end", QRect(0, 0, 10, 4),
       TGradientDirection::gdLeftToRight, 31, {QRect(QPoint(10, 0), QPoint(9, 3)), RGBColor(247, 124, 62)}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TGradientBand> bands = GradientBands(from, to, c.Rect, c.Direction);
    ASSERT_EQ(bands.size(), 32u);
    EXPECT_EQ(bands[c.Band].Rect, c.Expected.Rect);
    EXPECT_EQ(bands[c.Band].Color, c.Expected.Color);
  }
  // Halves go to the even neighbour: 16 steps of 0.5.
  const std::vector<TGradientBand> halves =
      GradientBands(RGBColor(0, 0, 0), RGBColor(16, 0, 0), QRect(0, 0, 64, 2), TGradientDirection::gdLeftToRight);
  EXPECT_EQ(RedOf(halves[1].Color), 0);
  EXPECT_EQ(RedOf(halves[3].Color), 2);
}

TEST(SplitterGradientTest, DescendingColoursStepDownward) {
  const std::vector<TGradientBand> bands =
      GradientBands(RGBColor(200, 100, 50), RGBColor(8, 100, 50), QRect(0, 0, 32, 2),
                    TGradientDirection::gdLeftToRight);
  EXPECT_EQ(bands[0].Color, RGBColor(200, 100, 50));
  EXPECT_EQ(bands[16].Color, RGBColor(104, 100, 50));
  EXPECT_EQ(bands[31].Color, RGBColor(14, 100, 50));
}

TEST(SplitterDotsTest, NineDotsCentredOnTheBar) {
  struct TCase {
    const char* Name;
    QRect Client;
    TBarAlign Align;
    QPoint First;
    QPoint Last;
  };
  const TCase cases[] = {
      {"across, 100 wide", QRect(0, 0, 100, 6), TBarAlign::baTop, QPoint(34, 2), QPoint(66, 2)},
      {"bottom bar", QRect(0, 0, 100, 7), TBarAlign::baBottom, QPoint(34, 2), QPoint(66, 2)},
      {"narrower than the run: starts left of the bar", QRect(0, 0, 20, 6), TBarAlign::baTop,
       QPoint(-6, 2), QPoint(26, 2)},
      {"33 wide: -1 div 2 is 0", QRect(0, 0, 33, 6), TBarAlign::baTop, QPoint(1, 2), QPoint(33, 2)},
      {"up and down", QRect(0, 0, 6, 200), TBarAlign::baLeft, QPoint(2, 84), QPoint(2, 116)},
      {"right bar", QRect(0, 0, 5, 40), TBarAlign::baRight, QPoint(1, 4), QPoint(1, 36)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<QRect> dots = SplitterDots(c.Client, c.Align);
    ASSERT_EQ(dots.size(), 9u);
    EXPECT_EQ(dots.front(), QRect(c.First, QSize(2, 2)));
    EXPECT_EQ(dots.back(), QRect(c.Last, QSize(2, 2)));
  }
  EXPECT_TRUE(SplitterDots(QRect(0, 0, 100, 6), TBarAlign::baNone).empty());
}

// A splitter of two stacked panes whose bar is 100 × 8.
struct TSplitterFixture {
  QWidget Window;
  TNewSplitter* Splitter = new TNewSplitter(Qt::Vertical, &Window);
  TSplitterFixture() {
    Splitter->addWidget(new QWidget);
    Splitter->addWidget(new QWidget);
    Splitter->setHandleWidth(8);
    Splitter->setGeometry(0, 0, 100, 200);
    Splitter->Color = RGBColor(200, 200, 200);
    Splitter->ColorFrom = RGBColor(255, 0, 0);
    Splitter->ColorTo = RGBColor(0, 0, 255);
    Splitter->MirrorColorFrom = RGBColor(0, 255, 0);
    Splitter->MirrorColorTo = RGBColor(255, 255, 0);
    Splitter->DotsColor = RGBColor(10, 10, 10);
    Splitter->DotsHighColor = RGBColor(250, 250, 250);
    Window.resize(100, 200);
    Window.show();
  }
  TNewSplitterHandle* Bar() const { return Splitter->Bar(1); }
  void Hover(bool Over) {
    if (Over) {
      QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
      QCoreApplication::sendEvent(Bar(), &enter);
    } else {
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(Bar(), &leave);
    }
  }
};

bool SplitterNear(const QColor& A, const QColor& B, int Tolerance = 12) {
  return std::abs(A.red() - B.red()) <= Tolerance && std::abs(A.green() - B.green()) <= Tolerance &&
         std::abs(A.blue() - B.blue()) <= Tolerance;
}

TEST(NewSplitterTest, TheHoverLookShowsOnlyWhileTheMouseIsOverTheBar) {
  TSplitterFixture fixture;
  ASSERT_EQ(fixture.Bar()->size(), QSize(100, 8));
  ASSERT_EQ(fixture.Bar()->Align(), TBarAlign::baTop);
  struct TCase {
    const char* Name;
    bool Over;
    QPoint At;
    QColor Expected;
  };
  const TCase cases[] = {
      {"idle: the bar's colour", false, QPoint(5, 0), QColor(200, 200, 200)},
      {"idle: dots", false, QPoint(34, 3), QColor(10, 10, 10)},
      {"hover: upper half starts in ColorFrom", true, QPoint(5, 0), QColor(255, 0, 0)},
      {"hover: lower half starts in MirrorColorFrom", true, QPoint(5, 4), QColor(0, 255, 0)},
      {"hover: lower half ends near MirrorColorTo", true, QPoint(5, 7), QColor(255, 255, 0)},
      {"hover: dots in DotsHighColor", true, QPoint(66, 3), QColor(250, 250, 250)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fixture.Hover(c.Over);
    EXPECT_EQ(fixture.Bar()->MouseInControl(), c.Over);
    const QColor seen = fixture.Bar()->grab().toImage().pixelColor(c.At);
    EXPECT_TRUE(SplitterNear(seen, c.Expected, 40)) << seen.name().toStdString();
  }
}

TEST(NewSplitterTest, WithoutAMirrorTheGradientRunsLeftToRightOverTheWholeBar) {
  TSplitterFixture fixture;
  fixture.Splitter->MirrorColorFrom = clNone;
  fixture.Hover(true);
  const QImage picture = fixture.Bar()->grab().toImage();
  EXPECT_TRUE(SplitterNear(picture.pixelColor(0, 7), QColor(255, 0, 0)));
  EXPECT_TRUE(SplitterNear(picture.pixelColor(99, 0), QColor(0, 0, 255)));
  // With ColorFrom clNone the bar keeps its colour under the mouse.
  fixture.Splitter->ColorFrom = clNone;
  EXPECT_EQ(fixture.Bar()->grab().toImage().pixelColor(5, 0), QColor(200, 200, 200));
}

// A splitter the form leaves as it is takes the theme's colours: under the mouse the bar shows
// a gradient in the bar's own tones, never black, and its dots stand out from it.
TEST(NewSplitterTest, ANewSplitterTakesTheThemesColours) {
  QWidget window;
  auto* splitter = new TNewSplitter(Qt::Vertical, &window);
  splitter->addWidget(new QWidget);
  splitter->addWidget(new QWidget);
  splitter->setHandleWidth(8);
  splitter->setGeometry(0, 0, 100, 200);
  window.resize(100, 200);
  window.show();
  const QColor bar = ToQColor(ColorToRGB(StyleColor(TStyleColor::scSplitter)));
  EXPECT_EQ(ToQColor(splitter->Color), bar);
  EXPECT_NE(splitter->DotsColor, splitter->Color);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(splitter->Bar(1), &enter);
  const QImage hovered = splitter->Bar(1)->grab().toImage();
  for (const QPoint at : {QPoint(5, 0), QPoint(5, 4), QPoint(5, 7)}) {
    SCOPED_TRACE(at.y());
    EXPECT_TRUE(SplitterNear(hovered.pixelColor(at), bar, 60)) << hovered.pixelColor(at).name().toStdString();
    EXPECT_NE(hovered.pixelColor(at), QColor(Qt::black));
  }
  EXPECT_EQ(hovered.pixelColor(66, 3), ToQColor(ColorToRGB(clHighlight))) << "the grip under the mouse";
}

TEST(NewSplitterTest, ADoubleClickOnTheBarReachesTheForm) {
  TSplitterFixture fixture;
  int clicks = 0;
  QObject::connect(fixture.Splitter, &TNewSplitter::DoubleClicked, [&] { ++clicks; });
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 3), QPointF(5, 3), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(fixture.Bar(), &click);
  EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace orv::ui
