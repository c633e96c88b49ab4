// The small controls: a button sized to its content, images and glyphs, the hot image
// colour, the title panel's band and border, the marquee, the edit's image buttons and the
// gradient caption.

#include "ui/dialogs/new_button.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/gradient_caption.h"
#include "ui/widgets/small_controls.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace orv::ui {
namespace {

// A square picture in our monochrome fill, recoloured like every icon of the program.
const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#000000"/></svg>)";

TSVGIconCollection SquareIcons() {
  TSVGIconCollection icons;
  icons.Add("square", kSquareSvg);
  icons.SetFixedColor(0x0000FF);
  return icons;
}

int CountPixels(const QImage& Image, QColor Color) {
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (Image.pixelColor(x, y).rgb() == Color.rgb())
        ++count;
  return count;
}

TEST(NewButtonTest, ResizeToFitWidensToTheContentAndNeverGrowsOnRepeatedCalls) {
  const TSVGIconCollection icons = SquareIcons();
  struct TCase {
    const char* Name;
    bool WithImages;
    bool ShowCaption;
    bool ShowFrame;
    int StartWidth;
    int Expected; // -1: image, spacing, caption × 1.5, margin and frame
  };
  const TCase cases[] = {
      // Hidden caption: image + margin + frame, from the content, whatever the width was.
      {"hidden caption, narrow", true, false, true, 10, 16 + 8 + 2},
      {"hidden caption, wide already", true, false, true, 90, 90},
      {"hidden caption, no frame or focus", true, false, false, 5, 16 + 8},
      {"caption with image", true, true, true, 10, -1},
      {"caption alone", false, true, true, 10, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNewButton button("Compare");
    button.resize(c.StartWidth, 24);
    if (c.WithImages)
      button.SetImages(&icons);
    button.SetShowCaption(c.ShowCaption);
    button.SetShowFrame(c.ShowFrame);
    button.SetShowFocusRect(c.ShowFrame);
    int expected = c.Expected;
    if (expected < 0)
      expected = (c.WithImages ? 16 + 4 : 0) +
                 int(std::trunc(QFontMetrics(button.font()).horizontalAdvance("Compare") * 1.5)) + 8 + 2;
    button.ResizeToFit();
    EXPECT_EQ(button.width(), expected);
    button.ResizeToFit();
    button.ResizeToFit();
    EXPECT_EQ(button.width(), expected);
  }
}

TEST(NewButtonTest, AGlyphShowsWithoutAnImageListAndNothingWithAListButNoImage) {
  QPixmap glyph(16, 16);
  glyph.fill(QColor(255, 0, 0));
  const TSVGIconCollection icons = SquareIcons();
  struct TCase {
    const char* Name;
    bool WithImages;
    const char* Image;
    QColor Seen;
    bool Expected;
  };
  const TCase cases[] = {
      {"glyph, no list", false, "", QColor(255, 0, 0), true},
      {"list without image: no glyph", true, "", QColor(255, 0, 0), false},
      {"list with image", true, "square", QColor(255, 0, 0), true}, // the fixed colour 0x0000FF
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNewButton button;
    button.resize(40, 30);
    button.SetShowCaption(false);
    button.SetGlyph(glyph);
    if (c.WithImages)
      button.SetImages(&icons);
    button.SetImageIndex(c.Image);
    const QImage picture = button.grab().toImage();
    EXPECT_EQ(CountPixels(picture, c.Seen) > 100, c.Expected);
    if (c.WithImages) {
      EXPECT_EQ(button.ImageRect(), QRect(12, 7, 16, 16)); // centred in the client area
    }
  }
}

TEST(NewButtonTest, HotImagesAreDarkenedOnLightButtonsAndBrightenedOnDarkOnes) {
  const TColor fixed = 0x336699;
  struct TCase {
    const char* Name;
    const char* Style;
    bool Themed;
    TColor Fixed;
    TColor Highlight;
    TColor Expected;
  };
  const TCase cases[] = {
      {"no style, bright highlight", kSystemStyleName, false, fixed, clWhite, DarkenColor(fixed, 25)},
      {"no style, dark highlight", kSystemStyleName, false, fixed, 0x202020, RaiseLuminance(fixed, 75)},
      {"light style, highlight replaced", kFusionLightStyleName, true, clHighlight, 0,
       DarkenColor(0xD77800, 25)},
      {"dark style", kFusionDarkStyleName, true, fixed, 0, RaiseLuminance(fixed, 75)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(ApplyStyle(c.Style));
    EXPECT_EQ(TNewButton::HotImageColor(c.Fixed, TButtonImageState::bsHot, c.Themed, c.Highlight),
              c.Expected);
  }
  ApplyStyle(kSystemStyleName);
}

TEST(NewButtonTest, ResizeButtonSizesASpeedButtonToCaptionIconAndMargins) {
  QToolButton button;
  button.setText("Refresh");
  button.resize(10, 22);
  button.setContentsMargins(3, 0, 5, 0);
  TNewButton::ResizeButton(&button);
  EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance("Refresh") + 8);
  button.setText("");
  button.setIcon(QIcon(QPixmap(16, 16)));
  button.setIconSize(QSize(16, 16));
  const int before = button.width();
  TNewButton::ResizeButton(&button);
  EXPECT_EQ(button.width(), before + 16 + 4 + 8);
}

TEST(TitlePanelTest, TheBandTakesTheStyleColourOnlyWhenTheStyleGivesOne) {
  TTitlePanel panel;
  panel.SetTitleWithTheme(true);
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
  EXPECT_EQ(panel.BandColor(), 0xFFD78A);
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  EXPECT_EQ(panel.BandColor(), StyleColor(TStyleColor::scPanel));
  panel.SetTitleWithTheme(false);
  EXPECT_EQ(panel.BandColor(), 0xFFD78A);
  // Under a light caption the light band would go unread: a darker shade of it.
  QPalette light_caption = panel.palette();
  light_caption.setColor(QPalette::WindowText, QColor(0xDC, 0xDC, 0xDC));
  panel.setPalette(light_caption);
  const QColor band = ToQColor(panel.BandColor());
  EXPECT_LT(band.lightness(), 128);
  EXPECT_NEAR(band.hslHue(), ToQColor(0xFFD78A).hslHue(), 4);
  ApplyStyle(kSystemStyleName);
}

TEST(TitlePanelTest, ChildrenSitBelowTheBandAndTheCropBorderHasNoTopEdge) {
  TTitlePanel panel;
  panel.resize(100, 80);
  panel.SetTitleColor(0x00FF00);
  panel.SetBorderColor(0x0000FF);
  EXPECT_EQ(panel.contentsRect().top(), 27);
  panel.SetTitleHeight(30);
  EXPECT_EQ(panel.contentsRect().top(), 30);
  const QImage picture = panel.grab().toImage();
  EXPECT_EQ(picture.pixelColor(50, 10), QColor(0, 255, 0));
  EXPECT_EQ(picture.pixelColor(0, 60), QColor(255, 0, 0));  // left edge
  EXPECT_EQ(picture.pixelColor(99, 60), QColor(255, 0, 0)); // right edge
  EXPECT_EQ(picture.pixelColor(50, 79), QColor(255, 0, 0)); // bottom edge
  EXPECT_NE(picture.pixelColor(50, 30), QColor(255, 0, 0)); // no top edge under the band
  panel.SetShowCropBorder(false);
  EXPECT_NE(panel.grab().toImage().pixelColor(50, 79), QColor(255, 0, 0));
}

TEST(KivoProgressTest, TheMarqueeRunsWithoutARangeAndGivesItBack) {
  TKivoProgress bar;
  bar.setRange(0, 250);
  bar.SetShowMarquee(true);
  EXPECT_EQ(bar.maximum(), 0);
  bar.SetShowMarquee(false);
  EXPECT_EQ(bar.maximum(), 250);
}

TEST(NewEditTest, MarginsMakeRoomForVisibleImageButtonsOnly) {
  const TSVGIconCollection icons = SquareIcons();
  TNewEdit edit;
  edit.resize(200, 24);
  edit.SetButtonVisible(TEditSide::esRight, true);
  EXPECT_EQ(edit.textMargins(), QMargins(0, 0, 0, 0)); // no images yet
  edit.SetImages(&icons);
  EXPECT_EQ(edit.textMargins(), QMargins(0, 0, 20, 0));
  edit.SetButtonVisible(TEditSide::esLeft, true);
  EXPECT_EQ(edit.textMargins(), QMargins(20, 0, 20, 0));
  edit.SetAllImageIndex("square", TEditSide::esLeft);
  const TFixEditButton* left = edit.LeftButton();
  for (const std::string& name :
       {left->ImageIndex, left->DisabledImageIndex, left->HotImageIndex, left->PressedImageIndex})
    EXPECT_EQ(name, "square");
  EXPECT_TRUE(edit.RightButton()->ImageIndex.empty());
  EXPECT_FALSE(left->icon().isNull());
}

// Entering the edit selects its text; a read-only edit keeps the arrow pointer and selects nothing.
TEST(NewEditTest, EnteringSelectsAllUnlessReadOnly) {
  QWidget window;
  auto* other = new QLineEdit(&window);
  auto* edit = new TNewEdit(&window);
  edit->move(0, 30);
  edit->setText("orders");
  window.show();
  window.activateWindow();
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "editable");
    other->setFocus();
    edit->deselect();
    edit->setReadOnly(read_only);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    test::ProcessEventsNow();
    EXPECT_EQ(edit->cursor().shape(), read_only ? Qt::ArrowCursor : Qt::IBeamCursor);
    EXPECT_EQ(edit->selectedText().toStdString(), read_only ? "" : "orders");
  }
}

TEST(GradientCaptionTest, LineBreaksAndWideTextsAreLaidOutAsTheCaptionAsks) {
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const QRect rect(0, 0, 300, 80);
  const QString wide = QString("No differences were found in any of the compared tables at all").repeated(2);
  struct TCase {
    QString Text;
    QString Expected;
    bool Centred;
  };
  const TCase cases[] = {
      {"No rows", "No rows", true},
      {"No rows<br>to show", "No rows\nto show", true},
      {"One<BR>Two<Br>Three", "One\nTwo\nThree", true},
      {wide, wide, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    const TCaptionLayout layout = GradientCaptionLayout(metrics, rect, c.Text);
    EXPECT_EQ(layout.Text, c.Expected);
    EXPECT_EQ(layout.TextRect, QRect(5, 5, 290, 70));
    EXPECT_EQ((layout.Flags & Qt::AlignHCenter) != 0, c.Centred);
    EXPECT_EQ((layout.Flags & Qt::TextWordWrap) != 0, !c.Centred);
    EXPECT_EQ((layout.Flags & Qt::TextShowMnemonic), 0);
    EXPECT_NE((layout.Flags & Qt::TextExpandTabs), 0);
  }
}

TEST(GradientCaptionTest, EachHalfRunsFromItsStartToItsEndColour) {
  QImage image(40, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawGradientCaption(painter, RGBColor(255, 0, 0), RGBColor(0, 0, 255), RGBColor(0, 255, 0),
                      RGBColor(0, 0, 0), image.rect(), "");
  painter.end();
  struct TCase {
    int Y;
    QColor Expected;
  };
  const TCase cases[] = {{0, QColor(255, 0, 0)}, {49, QColor(0, 0, 255)}, {50, QColor(0, 255, 0)},
                         {99, QColor(0, 0, 0)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y);
    const QColor seen = image.pixelColor(20, c.Y);
    EXPECT_NEAR(seen.red(), c.Expected.red(), 8);
    EXPECT_NEAR(seen.green(), c.Expected.green(), 8);
    EXPECT_NEAR(seen.blue(), c.Expected.blue(), 8);
  }
}

// A view that owns its model (a tree widget) deletes its viewport before the model, whose last
// reset then reached the empty text: it repainted a viewport already gone.
TEST(EmptyListTextTest, AViewThatOwnsItsModelGoesDownWithItsEmptyText) {
  auto tree = std::make_unique<QTreeWidget>();
  auto* empty_text = new TEmptyListText(tree.get(), "Nothing here");
  EXPECT_TRUE(empty_text->IsShowing());
  EXPECT_EQ(tree->accessibleDescription().toStdString(), "Nothing here");
  new QTreeWidgetItem(tree.get(), QStringList{"one"});
  EXPECT_FALSE(empty_text->IsShowing());
  EXPECT_TRUE(tree->accessibleDescription().isEmpty());
  tree.reset(); // must not touch the viewport that went first
}

} // namespace
} // namespace orv::ui
