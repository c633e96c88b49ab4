// The grid header drawing: grid-line handlers only into empty events, per-column colours,
// the header background and border, the caption's shortening and colours, the standard
// set-up, the pop-up position under a cell and the cut-off test.

#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/vt_header_draw.h"

#include <QtCore/QObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::ui {
namespace {

// Ten rows of 20 pixels, cells from x 30 to 130, one pixel of width per character.
class TFakeTree : public QObject, public TGridTree {
public:
  // One description serves whatever column is asked for, so a test that sets Column.Text or an
  // alignment changes the whole header at once.
  THeaderColumnInfo Column{"Name", Qt::AlignLeft, false, false};
  QPoint Origin{100, 500};
  THeaderColumnInfo HeaderColumn(int) const override { return Column; }
  int TopNode() const override { return 0; }
  // Nodes are the row numbers 0 to 9, and -1 ends the walk: after node 8 comes 9, after node 9 the
  // sum 10 is out of range and -1 is returned.
  int NextVisible(int Node) const override { return Node + 1 < 10 ? Node + 1 : -1; }
  int NodeHeight(int) const override { return 20; }
  // The rectangle follows from the node alone and ignores the column. Node 3 gives left 30, top
  // 60, width 100 and height 20, which the pop-up and truncation cases below count on.
  QRect DisplayRect(int Node, int) const override { return QRect(30, Node * 20, 100, 20); }
  QPoint ClientOrigin() const override { return Origin; }
  int TextWidth(const QString& Text) const override { return int(Text.size()); }
};

// The style and the colour list are shared by the whole process, so each test here starts from the
// system style with a default list, and puts the style back afterwards. Tests that need neither
// use plain TEST instead.
class VTHeaderDrawTest : public ::testing::Test {
protected:
  // The list is filled with its defaults before it is handed over, because the expected header
  // colours below are those defaults. SetColorList takes ownership through the moved pointer, so
  // the local variable is empty afterwards.
  void SetUp() override {
    ApplyStyle(kSystemStyleName);
    auto list = std::make_unique<TColorList>(FFolder.path().toStdString());
    list->SetDefaults();
    SetColorList(std::move(list));
  }
  // The list is dropped here, while FFolder still exists: the folder is a member of the fixture
  // and is removed only when the fixture is destroyed, after TearDown.
  void TearDown() override {
    SetColorList(nullptr);
    ApplyStyle(kSystemStyleName);
  }
  QTemporaryDir FFolder;
};

// Counts exact matches only. The wanted value is opaque, as are the pixels read from a
// Format_RGB32 image, so the alpha parts agree. Pixels that antialiasing has blended with the
// background are not counted.
int CountColor(const QImage& Image, TColor Color) {
  const QRgb wanted = ToQColor(Color).rgb();
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      count += Image.pixel(x, y) == wanted;
  return count;
}

TEST_F(VTHeaderDrawTest, GridLineHandlersGoOnlyIntoEmptyEvents) {
  TFakeTree tree;
  bool own_called = false;
  // The handler has to be in place before the drawer is built, since building it is what fills the
  // events. OnDrawGridHLine is left empty on purpose, to show that it gets a handler while this
  // one is kept.
  tree.OnDrawGridVLine = [&](const TVTPaintInfo&, int, int, int, bool*) { own_called = true; };
  TVTHeaderDraw draw(&tree);
  EXPECT_EQ(draw.Tree(), &tree);
  ASSERT_TRUE(tree.OnDrawGridHLine);
  // The empty paint info and the null flag pointer are acceptable only because the test's own
  // handler ignores its arguments. A drawing handler would need a painter.
  tree.OnDrawGridVLine({}, 0, 1, 0, nullptr);
  EXPECT_TRUE(own_called);
  // Not a grid tree: nothing remembered, no lines of a tree's colour.
  QObject plain;
  TVTHeaderDraw none(&plain);
  EXPECT_EQ(none.Tree(), nullptr);
}

TEST_F(VTHeaderDrawTest, RegisteredColumnsAreFoundFirstAsRegisteredElseTheTreesHeaderColours) {
  TFakeTree tree;
  tree.HeaderFontColor = 0x111111;
  tree.HeaderHotColor = 0x222222;
  TVTHeaderDraw draw(&tree);
  draw.RegisterColumn(2, 0xAA, 0xBB);
  // The second registration of column 2 must not replace the first: the lookup still answers 0xAA
  // and 0xBB, not 0xCC and 0xDD.
  draw.RegisterColumn(2, 0xCC, 0xDD);
  struct TCase {
    int Column;
    TColor Normal;
    TColor Hot;
  };
  // Column 5 was never registered, so it shows the fallback to the tree's HeaderFontColor and
  // HeaderHotColor. After UnRegisterAll column 2 takes the same path.
  const TCase cases[] = {{2, 0xAA, 0xBB}, {5, 0x111111, 0x222222}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Column);
    EXPECT_EQ(draw.GetColumn(c.Column).Normal, c.Normal);
    EXPECT_EQ(draw.GetColumn(c.Column).Hot, c.Hot);
  }
  draw.UnRegisterAll();
  EXPECT_EQ(draw.RegisteredCount(), 0);
  EXPECT_EQ(draw.GetColumn(2).Normal, 0x111111);
}

// The spans are one pixel thick and QRect's far corner is inclusive: a rectangle at x 10 that is
// 50 wide ends at x 59, and one 20 high ends at y 19. Left stops at y 18 and bottom at x 58,
// leaving those corners to the next span. The vectors are compared whole, so the order left,
// bottom, right, top counts too.
TEST(HeaderBorderTest, OnlyTheFirstColumnGetsALeftEdge) {
  const QRect r(10, 0, 50, 20);
  struct TCase {
    const char* Name;
    bool First;
    std::vector<QRect> Expected;
  };
  const TCase cases[] = {
      {"first column", true,
       {QRect(QPoint(10, 0), QPoint(10, 18)), QRect(QPoint(10, 19), QPoint(58, 19)),
        QRect(QPoint(59, 1), QPoint(59, 19)), QRect(QPoint(10, 0), QPoint(59, 0))}},
      {"any other", false,
       {QRect(QPoint(10, 19), QPoint(58, 19)), QRect(QPoint(59, 1), QPoint(59, 19)),
        QRect(QPoint(10, 0), QPoint(59, 0))}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HeaderBorderSpans(r, c.First), c.Expected);
  }
}

// Draws two adjoining 60-pixel sections into one image and samples single pixels. In the light
// style hovering changes the fill, but a pressed section goes back to the normal one; in the dark
// style hovering changes nothing. TColor holds blue, green, red from high byte to low, so 0xFFF2D9
// is a pale blue with red 0xD9.
TEST_F(VTHeaderDrawTest, TheBackgroundFollowsHoverPressAndTheLook) {
  TFakeTree tree;
  TVTHeaderDraw draw(&tree);
  struct TCase {
    const char* Name;
    const char* Style;
    bool Hover;
    bool Down;
    TColor Fill;
    TColor Pen;
  };
  const TCase cases[] = {
      {"light", kFusionLightStyleName, false, false, 0xEFEFEF, 0xC0C0C0},
      {"light, hot", kFusionLightStyleName, true, false, 0xFFF2D9, 0xC0C0C0},
      {"light, hot but pressed", kFusionLightStyleName, true, true, 0xEFEFEF, 0xC0C0C0},
      {"dark", kFusionDarkStyleName, false, false, 0x515151, 0x808080},
      {"dark, hot", kFusionDarkStyleName, true, false, 0x515151, 0x808080},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(ApplyStyle(c.Style));
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Two neighbours: the first column and the next one.
    for (int position : {0, 1}) {
      // The loop's number is passed both as the column and as its position. Position 0 is what
      // earns the left edge. The text rectangle stays empty because only the background is drawn.
      THeaderPaintInfo info{&painter, QRect(position * 60, 0, 60, 20), QRect(), position, position,
                            c.Hover, c.Down};
      draw.AdvHeaderDraw(info, hpeBackground, /*DoBorder=*/true);
    }
    // The painter is ended before the image is read, so that the drawing is finished and nothing
    // is still painting on it.
    painter.end();
    EXPECT_EQ(image.pixelColor(30, 10), ToQColor(c.Fill));
    EXPECT_EQ(image.pixelColor(0, 10), ToQColor(c.Pen));  // the first column's left edge
    EXPECT_EQ(image.pixelColor(59, 10), ToQColor(c.Pen)); // the one line between them
    EXPECT_EQ(image.pixelColor(60, 10), ToQColor(c.Fill)); // no left edge of its own
    EXPECT_EQ(image.pixelColor(90, 19), ToQColor(c.Pen)); // bottom
  }
}

TEST_F(VTHeaderDrawTest, ARegisteredColumnIsFilledInItsOwnColoursAndForgottenOnUnregister) {
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  TFakeTree tree;
  TVTHeaderDraw draw(&tree);
  draw.RegisterColumn(1, 0x0000FF, 0x00FF00);
  draw.RegisterColumn(2, 0xFF0000, clNone); // no hot colour of its own: the normal one
  // Draws one section on a fresh image and returns its middle pixel, which lies clear of the
  // border. The position is fixed at 1, so differences between calls come from the column and the
  // hover flag alone.
  const auto fill = [&](int Column, bool Hover) {
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    draw.AdvHeaderDraw(THeaderPaintInfo{&painter, QRect(0, 0, 60, 20), QRect(), Column, 1, Hover, false},
                       hpeBackground, true);
    painter.end();
    return image.pixelColor(30, 10);
  };
  struct TCase {
    int Column;
    bool Hover;
    TColor Fill;
  };
  // Column 0 is unregistered and takes the list's header colours, 1 has both colours of its own,
  // and 2 has no hot one, so hovering leaves it at 0xFF0000.
  const TCase cases[] = {{0, false, 0xEFEFEF}, {0, true, 0xFFF2D9}, {1, false, 0x0000FF},
                         {1, true, 0x00FF00}, {2, false, 0xFF0000}, {2, true, 0xFF0000}};
  for (const TCase& c : cases)
    EXPECT_EQ(fill(c.Column, c.Hover), ToQColor(c.Fill)) << c.Column << (c.Hover ? " hot" : "");
  draw.UnRegisterAll();
  EXPECT_EQ(fill(1, false), ToQColor(0xEFEFEF));
}

// A combination of elements is not split into its parts: background together with text paints
// nothing, and the image stays black. DefAdvHeaderDraw draws the background only, and answers a
// request for text with an exception.
TEST_F(VTHeaderDrawTest, OnlyExactElementSetsArePaintedAndTheBackgroundRefusesText) {
  TFakeTree tree;
  TVTHeaderDraw draw(&tree);
  QImage image(60, 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  const THeaderPaintInfo info{&painter, image.rect(), image.rect(), 0, 0, false, false};
  draw.AdvHeaderDraw(info, hpeBackground | hpeText, true);
  EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::black));
  EXPECT_THROW(draw.DefAdvHeaderDraw(info, hpeText, true), EProgrammingError);
}

TEST(HeaderCaptionTest, LongCaptionsAreShortenedUnlessTheColumnWraps) {
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const QString caption = "Number of rows different between the source and the target tables";
  // Guards the premise of the first two cases: the caption must be far wider than the 120-pixel
  // rectangle in whatever font this machine supplies, or nothing would need shortening.
  ASSERT_GT(metrics.horizontalAdvance(caption), 300);
  const QRect rect(0, 0, 120, 20);
  struct TCase {
    const char* Name;
    THeaderColumnInfo Column;
    bool Shortened;
    int Alignment;
  };
  const TCase cases[] = {
      {"shortened", {caption, Qt::AlignLeft, false, false}, true, Qt::AlignLeft},
      {"wrapping column keeps it", {caption, Qt::AlignLeft, true, false}, false, Qt::AlignLeft},
      {"fits: unchanged, right-aligned", {"Rows", Qt::AlignRight, false, false}, false, Qt::AlignRight},
      {"centred", {"Rows", Qt::AlignHCenter, false, false}, false, Qt::AlignHCenter},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const THeaderCaption layout = HeaderCaptionLayout(metrics, c.Column, rect);
    // Shortening is detected by comparing the laid-out text with the column's own. A wrapping
    // column must get its full caption back although it is too wide for one line.
    EXPECT_EQ(layout.Text != c.Column.Text, c.Shortened);
    if (c.Shortened) {
      // A shortened caption ends in the single ellipsis character U+2026, and its width including
      // that character must still fit into 120 pixels.
      EXPECT_TRUE(layout.Text.endsWith(QChar(0x2026)));
      EXPECT_LE(metrics.horizontalAdvance(layout.Text), 120);
    }
    EXPECT_NE(layout.Flags & c.Alignment, 0);
    // With the mnemonic flag set, Qt would swallow an ampersand in a caption and underline the
    // letter after it, so the flag must stay off.
    EXPECT_EQ(layout.Flags & Qt::TextShowMnemonic, 0);
  }
}

// Renders a caption and looks for the colours it must and must not contain. The hot colour needs
// three things together: the mouse over the section, hot tracking on and themes off. A disabled
// header is embossed in highlight and shadow, unless the tree names a style of its own; then the
// normal header colour is used.
TEST_F(VTHeaderDrawTest, CaptionsTakeTheHeaderColoursAndDisabledOnesAreEmbossed) {
  struct TCase {
    const char* Name;
    bool Hover;
    bool HotTrack;
    bool Themes;
    bool Enabled;
    QString StyleName;
    std::vector<TColor> Seen;
    std::vector<TColor> NotSeen;
  };
  const TColor header = 0x595959, header_hot = 0x808080;
  // These are resolved under the system style that SetUp applied, the same one the captions are
  // drawn in, so both sides of the comparison agree.
  const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  const TCase cases[] = {
      {"normal", false, true, false, true, "", {header}, {header_hot}},
      {"hot", true, true, false, true, "", {header_hot}, {header}},
      {"hot without hot tracking", true, false, false, true, "", {header}, {header_hot}},
      {"hot under themes", true, true, true, true, "", {header}, {header_hot}},
      {"disabled: embossed", false, true, false, false, "", {highlight, shadow}, {header}},
      {"disabled with a style of its own", false, true, false, false, "Carbon", {header}, {highlight}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeTree tree;
    tree.Column.Text = "MMMM";
    tree.HeaderHotTrack = c.HotTrack;
    tree.UseThemes = c.Themes;
    tree.HeaderEnabled = c.Enabled;
    tree.StyleName = c.StyleName;
    TVTHeaderDraw draw(&tree);
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3)); // no colour a caption is drawn in
    QPainter painter(&image);
    // Large bold letters have strokes several pixels thick, which leaves plenty of pixels in the
    // pure text colour. In a small font antialiasing could blend nearly all of them, and the count
    // of more than 20 would fail.
    QFont font;
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    draw.AdvHeaderDraw({&painter, image.rect(), image.rect().adjusted(4, 2, -4, -2), 0, 0, c.Hover, false},
                       hpeText, false);
    painter.end();
    for (TColor seen : c.Seen)
      EXPECT_GT(CountColor(image, seen), 20) << std::hex << seen;
    for (TColor absent : c.NotSeen)
      EXPECT_EQ(CountColor(image, absent), 0) << std::hex << absent;
  }
}

// Both ends belong to the line: from 10 to 50 makes 41 pixels, from 3 to 30 makes 28. The pixel
// count together with the two end points shows that nothing is missing and nothing is drawn beyond
// them. The first case passes its ends in reverse and must give the same line.
TEST_F(VTHeaderDrawTest, GridLinesCoverBothEndsInTheTreeLineColour) {
  TFakeTree tree;
  TVTHeaderDraw::InitColors(tree);
  TVTHeaderDraw draw(&tree);
  // A drawer without a tree has no line colour to ask for and falls back to 0xC0C0C0.
  TVTHeaderDraw no_tree(nullptr);
  struct TCase {
    const char* Name;
    const TVTHeaderDraw* Draw;
    bool Horizontal;
    int From, To, At;
    QRect Expected;
    TColor Color;
  };
  const TColor line = ColorToRGB(clBtnFace);
  const TCase cases[] = {
      {"horizontal, given right to left", &draw, true, 50, 10, 5, QRect(QPoint(10, 5), QPoint(50, 5)), line},
      {"vertical", &draw, false, 3, 30, 7, QRect(QPoint(7, 3), QPoint(7, 30)), line},
      {"without a tree", &no_tree, true, 0, 20, 2, QRect(QPoint(0, 2), QPoint(20, 2)), 0xC0C0C0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (c.Horizontal)
      c.Draw->DrawGridHLine({&painter}, c.From, c.To, c.At);
    else
      c.Draw->DrawGridVLine({&painter}, c.From, c.To, c.At);
    painter.end();
    EXPECT_EQ(CountColor(image, c.Color), c.Expected.width() * c.Expected.height());
    EXPECT_EQ(image.pixelColor(c.Expected.topLeft()), ToQColor(c.Color));
    EXPECT_EQ(image.pixelColor(c.Expected.bottomRight()), ToQColor(c.Color));
  }
}

TEST_F(VTHeaderDrawTest, TheStandardSetUpGivesRowsGridsAndTreesTheirOptions) {
  struct TCase {
    const char* Name;
    bool AsGrid, WithSort, WithHot, AsRow;
    uint32_t Paint, Selection, Misc, Auto;
  };
  const uint32_t misc = toCheckSupport | toInitOnSave | toWheelPanning | toVariableNodeHeight;
  const uint32_t automatic = toAutoDropExpand | toAutoScrollOnExpand | toAutoTristateTracking |
                             toAutoDeleteMovedNodes | toAutoChangeScale;
  // AsRow decides the paint and selection options even when AsGrid is set, but AsGrid still adds
  // toGridExtensions. WithHot adds toHotTrack to the paint options, and WithSort adds toAutoSort
  // to the automatic ones.
  const TCase cases[] = {
      {"rows win over grid", true, false, false, true, toHideFocusRect | toUseBlendedImages,
       toFullRowSelect | toMultiSelect, misc | toGridExtensions, automatic},
      {"grid, hot, sorted", true, true, true, false,
       toShowHorzGridLines | toShowVertGridLines | toUseBlendedImages | toHotTrack,
       toExtendedFocus | toMultiSelect, misc | toGridExtensions, automatic | toAutoSort},
      {"tree", false, false, false, false,
       toHideFocusRect | toShowButtons | toShowDropmark | toShowRoot | toShowTreeLines | toThemeAware |
           toUseBlendedImages | toUseExplorerTheme | toHideTreeLinesIfThemed,
       0, misc, automatic},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeTree tree;
    // These values are leftovers that must vanish: the set-up replaces the option sets instead of
    // adding to them, so neither toRightClickSelect nor the 7 may survive.
    tree.Options.SelectionOptions = toRightClickSelect;
    tree.Options.AnimationOptions = 7;
    TVTHeaderDraw::InitVirtualTree(tree, c.AsGrid, c.WithSort, c.WithHot, c.AsRow);
    EXPECT_EQ(tree.Options.PaintOptions, c.Paint);
    EXPECT_EQ(tree.Options.SelectionOptions, c.Selection);
    EXPECT_EQ(tree.Options.MiscOptions, c.Misc);
    EXPECT_EQ(tree.Options.AutoOptions, c.Auto);
    EXPECT_EQ(tree.Options.AnimationOptions, 0u);
    EXPECT_EQ(tree.FontName, "Calibri");
    EXPECT_EQ(tree.HeaderFontSize, 11);
    EXPECT_FALSE(tree.ParentFont);
    // The colour list's Grid colours reached the tree.
    EXPECT_EQ(tree.Colors.HotColor, ColorList()->BGColor("Grid", "Hot"));
  }
  // The last argument picks the direction: true takes the given option out, false puts it in.
  // Other options stay as they were, and the new set comes back as the result.
  EXPECT_EQ(TVTHeaderDraw::ChangeSelectTreeOptions(toFullRowSelect | toMultiSelect, toMultiSelect, true),
            uint32_t(toFullRowSelect));
  EXPECT_EQ(TVTHeaderDraw::ChangeSelectTreeOptions(toFullRowSelect, toMultiSelect, false),
            uint32_t(toFullRowSelect | toMultiSelect));
}

TEST(NodePopupTest, APopupUnderACellStaysInsideTheWorkArea) {
  const QRect work_area(0, 0, 1920, 1040);
  struct TCase {
    const char* Name;
    QPoint Origin;
    int Node;
    QSize Popup;
    QPoint Expected;
  };
  // The starting point is the client origin plus the cell's left 30 and the heights of the rows
  // above, so node 3 at origin (100, 500) gives (130, 560). Near the right, 1800 + 30 + 300 passes
  // 1920, so x becomes 1920 - 300 - 5 = 1615. The negative origin gives -170 and -300, and both
  // are raised to 5.
  const TCase cases[] = {
      {"fits: the rows above and the cell's left", {100, 500}, 3, {200, 100}, {130, 560}},
      // The cell's top at 940 is 100 above the bottom: the pop-up ends 10 above it.
      {"near the bottom", {100, 880}, 3, {200, 200}, {130, 830}},
      {"near the right", {1800, 500}, 0, {300, 100}, {1615, 500}},
      {"at least 5 from the top and left", {-200, -300}, 0, {50, 50}, {5, 5}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeTree tree;
    tree.Origin = c.Origin;
    EXPECT_EQ(NodePopupPosition(tree, c.Node, 0, c.Popup, work_area), c.Expected);
  }
}

// The rule every pop-up under a grid cell follows, also the option editors' (which place at a
// cell of their own views): 10 pixels clear of the work area's bottom, 5 of its right edge.
TEST(NodePopupTest, APopupAtAPointKeepsTheSameMarginsOnItsScreen) {
  const QRect work_area(0, 0, 1920, 1040);
  EXPECT_EQ(KeepPopupInWorkArea({300, 400}, {200, 100}, work_area), QPoint(300, 400));
  // A bottom edge at 1000 + 100 = 1100 would pass 1040, so only y moves, to 930. In the next check
  // only x moves, to 1715.
  EXPECT_EQ(KeepPopupInWorkArea({300, 1000}, {200, 100}, work_area), QPoint(300, 1040 - 100 - 10));
  EXPECT_EQ(KeepPopupInWorkArea({1800, 400}, {200, 100}, work_area), QPoint(1920 - 200 - 5, 400));
  QWidget anchor;
  anchor.show();
  // The expected position is computed from the real screen's work area, so the check does not
  // depend on the display's size. The pop-up starts 30 above the bottom but is 90 high, so it must
  // move up to 100 above it.
  const QRect screen = anchor.screen()->availableGeometry();
  const QPoint low(screen.x() + 20, screen.y() + screen.height() - 30);
  EXPECT_EQ(KeepPopupOnScreen(&anchor, low, {120, 90}), QPoint(low.x(), screen.y() + screen.height() - 90 - 10));
}

TEST(CellTruncationTest, ATextFitsUpTo11PixelsNarrowerThanItsCell) {
  TFakeTree tree; // cells are 100 wide, one pixel per character
  struct TCase {
    int Width;
    bool Truncated;
  };
  // The limit lies between 89 and 90: 89 + 11 = 100 just fills the cell, 90 + 11 = 101 does not.
  // The text's length is its width here.
  const TCase cases[] = {{88, false}, {89, false}, {90, true}, {150, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    EXPECT_EQ(IsCellTextTruncated(&tree, 2, 0, QString(c.Width, 'x')), c.Truncated);
  }
  QObject not_a_tree;
  // An object that is not a grid tree has no cell to measure, and the answer is then true even for
  // a single character.
  EXPECT_TRUE(IsCellTextTruncated(&not_a_tree, 2, 0, "x"));
}

} // namespace
} // namespace orv::ui
