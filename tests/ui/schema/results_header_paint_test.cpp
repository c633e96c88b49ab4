// The compare results' header draws its check-all and uncheck-all glyphs over the check column,
// where its clicks look for them.

#include "compare_tab_fixture.h"
#include "ui/schema/results_view.h"

#include <QtGui/QImage>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::ui {
namespace {

// Compares a pair of SQL databases, grabs the tree header's viewport as an image and counts the
// pixels close to the glyph blue in a strip at the check column, so a glyph that is missing or
// drawn elsewhere leaves the count too low.
const QColor kHeaderCheckedBlue(0x2E, 0x75, 0xC8);

int BluePixelsIn(const QImage& Image, const QRect& Rect) {
  int count = 0;
  // Clipped to the picture, so a strip reaching past its edge reads no pixel outside it.
  const QRect inside = Rect.intersected(Image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor pixel = Image.pixelColor(x, y);
      // Adds the three channel distances, so blended edge pixels count too: (60, 130, 205) is 14 +
      // 13 + 5 = 32 away and counts, white is 402 away.
      if (std::abs(pixel.red() - kHeaderCheckedBlue.red()) + std::abs(pixel.green() - kHeaderCheckedBlue.green()) +
              std::abs(pixel.blue() - kHeaderCheckedBlue.blue()) <
          60)
        ++count;
    }
  return count;
}

class ResultsHeaderPaintTest : public test::TCompareTabFixture {};

TEST_F(ResultsHeaderPaintTest, TheCheckColumnsHeaderShowsItsGlyphs) {
  TfSchemaCompare* form = RunPair("Glyphs", SqlPair(false), SqlPair(true));
  ASSERT_NE(nullptr, form);
  QHeaderView* header = form->Tree()->header();
  ASSERT_FALSE(header->isSectionHidden(4));
  const QImage picture = header->viewport()->grab().toImage();
  const int left = header->sectionViewportPosition(4);
  const QRect glyphs(left + 3, 0, 36, picture.height());
  EXPECT_GT(BluePixelsIn(picture, glyphs), 10) << "the check-all glyph shows over the check column";
}

} // namespace
} // namespace orv::ui
