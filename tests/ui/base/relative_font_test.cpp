// Font sizes taken relative to a font, for point- and pixel-sized fonts alike, and the layout
// that places children by a sizing rule.
#include "ui/base/relative_font.h"
#include "ui/base/rule_layout.h"
#include "ui/support/ui_test_support.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

QFont PointFont(int Points) {
  QFont font;
  font.setPointSize(Points);
  return font;
}

QFont PixelFont(int Pixels) {
  QFont font;
  font.setPixelSize(Pixels);
  return font;
}

TEST(RelativeFontTest, SizesWorkOnPointAndPixelFontsAlike) {
  // A pixel font's pointSize() is -1: "+4" on it must not make a font 3 points high.
  EXPECT_EQ(PixelFont(16).pointSize(), -1);
  EXPECT_EQ(FontPoints(PointFont(10)), 10);
  EXPECT_EQ(FontPoints(PixelFont(16)), 12);
  EXPECT_EQ(RelativeFont(PointFont(10), 4).pointSize(), 14);
  EXPECT_EQ(RelativeFont(PixelFont(16), 6).pixelSize(), 24);
  EXPECT_EQ(RelativeFont(PixelFont(4), -10).pixelSize(), 1);
  // Zoom steps read and set the size in the font's own unit.
  EXPECT_EQ(WithFontPoints(PointFont(10), 13).pointSize(), 13);
  const QFont zoomed = WithFontPoints(PixelFont(16), 15);
  EXPECT_EQ(zoomed.pixelSize(), 20);
  EXPECT_EQ(FontPoints(zoomed), 15);
  EXPECT_EQ(FontPoints(WithFontPoints(PixelFont(16), FontPoints(PixelFont(16)) + 1)), 13);
  EXPECT_EQ(WithFontPoints(PointFont(10), 0).pointSize(), 1);
  EXPECT_EQ(ScaledFont(PixelFont(20), 0.7, 4).pixelSize(), 14);
  EXPECT_EQ(ScaledFont(PixelFont(6), 0.7, 4).pixelSize(), 5);
  EXPECT_DOUBLE_EQ(ScaledFont(PointFont(10), 0.7, 4).pointSizeF(), 7.0);
}

TEST(RuleLayoutTest, TheRulePlacesChildrenWheneverTheHostIsLaidOut) {
  QWidget host;
  auto* child = new QLabel("card", &host);
  int runs = 0;
  new TRuleLayout(&host, [&](const QRect& Area) {
    ++runs;
    child->setGeometry(Area.width() / 4, 10, Area.width() / 2, Area.height() - 20);
  });
  host.resize(400, 300);
  host.show();
  test::ProcessEventsNow();
  EXPECT_GT(runs, 0);
  EXPECT_EQ(child->geometry(), QRect(100, 10, 200, 280));
  // A later resize runs the rule again, with no resize handler of the host's own.
  host.resize(800, 200);
  test::ProcessEventsNow();
  EXPECT_EQ(child->geometry(), QRect(200, 10, 400, 180));
}

} // namespace
} // namespace orv::ui
