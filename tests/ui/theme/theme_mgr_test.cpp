// The theme manager: the light/dark rule, theme lists applied by exact class name along
// property paths under each style, and the icon colour; and the colour procedures.

#include "ui/support/ui_test_support.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"

#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orv::ui {
// Widgets shaped like the ones the registered lists are written for. Their own namespace keeps
// them apart from the window library's classes of the same (unqualified) names.
namespace theme_fakes {

// The end of a property path such as Highlighter.CommentAttri.Foreground: one colour and one set
// of flags, both writable through the meta-object.
class TTestAttri : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor Foreground READ Foreground WRITE SetForeground)
  Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
public:
  enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
  // Q_FLAG makes the names known to the meta-object, so text such as "[fsItalic]" can be turned
  // into a value. The enumerators are single bits because styles combine.
  Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
  Q_FLAG(TFontStyles)
  using QObject::QObject;
  QColor Foreground() const { return FForeground; }
  void SetForeground(const QColor& C) { FForeground = C; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles S) { FStyle = S; }

private:
  // A default QColor is invalid, which the tests use to recognise a colour that was never written.
  QColor FForeground;
  TFontStyles FStyle;
};

// A middle step of a path. Its properties are read-only and typed QObject*, so a walk can go
// through them but not replace them. The parts are children of this object and are deleted with
// it.
class TTestHighlighter : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* CommentAttri READ CommentAttri)
  Q_PROPERTY(QObject* KeyAttri READ KeyAttri)
public:
  using QObject::QObject;
  TTestAttri* CommentAttri() const { return FComment; }
  TTestAttri* KeyAttri() const { return FKey; }

private:
  TTestAttri* FComment = new TTestAttri(this);
  TTestAttri* FKey = new TTestAttri(this);
};

// The class name is what counts: the registered list is found by it, without the namespace.
// Renaming this class, or the properties on the path, would leave the list without effect.
class TSynEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor RightEdgeColor READ RightEdgeColor WRITE SetRightEdgeColor)
  Q_PROPERTY(QObject* Highlighter READ Highlighter)
public:
  using QWidget::QWidget;
  QColor RightEdgeColor() const { return FRightEdge; }
  void SetRightEdgeColor(const QColor& C) { FRightEdge = C; }
  TTestHighlighter* Highlighter() const { return FHighlighter; }

private:
  QColor FRightEdge;
  TTestHighlighter* FHighlighter = new TTestHighlighter(this);
};

// Another class name: lists match the exact class, never an ancestor's.
class TOwnSynEdit : public TSynEdit {
  Q_OBJECT
public:
  using TSynEdit::TSynEdit;
};

class TTestTabColor : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)
  Q_PROPERTY(QColor Border READ Border WRITE SetBorder)
public:
  using QObject::QObject;
  QColor Color() const { return FColor; }
  void SetColor(const QColor& C) { FColor = C; }
  QColor Border() const { return FBorder; }
  void SetBorder(const QColor& C) { FBorder = C; }

private:
  QColor FColor, FBorder;
};

// QFont holds no colour, so the font's colour is a property of its own next to Font.
class TTestPainter : public QObject {
  Q_OBJECT
  Q_PROPERTY(QFont Font READ Font WRITE SetFont)
  Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
  Q_PROPERTY(QObject* TabColor READ TabColor)
public:
  using QObject::QObject;
  QFont Font() const { return FFont; }
  void SetFont(const QFont& F) { FFont = F; }
  QColor FontColor() const { return FFontColor; }
  void SetFontColor(const QColor& C) { FFontColor = C; }
  TTestTabColor* TabColor() const { return FTabColor; }

private:
  QFont FFont;
  QColor FFontColor;
  TTestTabColor* FTabColor = new TTestTabColor(this);
};

// The bar itself has no colours; the painter below it is reached only by the path that starts
// here.
class TJvTabBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QObject* Painter READ Painter)
public:
  using QWidget::QWidget;
  TTestPainter* Painter() const { return FPainter; }

private:
  TTestPainter* FPainter = new TTestPainter(this);
};

} // namespace theme_fakes

namespace {

using namespace theme_fakes;

// A TColor has red in its low byte, so 0xFF0000 in these tests is blue and 0x0000FF is red.
QColor Rgb(TColor C) { return ToQColor(C); }

// The manager is one object for the whole process, so the lists and icons are registered once for
// the suite, and what a test changes in it is seen by the next one. The 384 is the threshold
// between dark and light.
class ThemeMgrTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ApplyStyle(kSystemStyleName));
    LarchThemeRegister();
    TThemeMgr::Instance()->RegisterSVGCollection(&MasterIcons(), 384);
  }
  // A test's own widgets are already destroyed at this point. The events of the switch are
  // processed here so that they do not arrive in the middle of the next test.
  void TearDown() override {
    TThemeMgr::Instance()->SwitchStyle(kSystemStyleName);
    test::ProcessEventsNow();
  }
  static TThemeMgr& Manager() { return *TThemeMgr::Instance(); }
};

TEST_F(ThemeMgrTest, LightRangeIsTheWindowColoursSumAboveTheThreshold) {
  struct TCase {
    QColor Window;
    bool Light;
  };
  // The three channels are added: 0x80 three times is 384 and not above the threshold, while one
  // step more in red makes 385 and counts as light.
  const TCase cases[] = {{QColor(0x80, 0x80, 0x80), false}, // 384 itself counts as dark
                         {QColor(0x81, 0x80, 0x80), true},
                         {Qt::white, true},
                         {Qt::black, false}};
  // The palette belongs to the application, not to the test, so it is saved here and put back
  // after the loop; otherwise later tests would see the last case's black.
  const QPalette saved = QApplication::palette();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Window.name().toStdString());
    QPalette palette = saved;
    palette.setColor(QPalette::Base, c.Window);
    QApplication::setPalette(palette);
    EXPECT_EQ(TThemeMgr::IsInLightRange(384), c.Light);
  }
  QApplication::setPalette(saved);
  // A Linux desktop may give the system style a dark palette: the rule applies there too.
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  EXPECT_FALSE(TThemeMgr::IsInLightRange(384));
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  EXPECT_TRUE(TThemeMgr::IsInLightRange(384));
  // An unknown style is refused by the return value, and the style in force stays as it was.
  EXPECT_FALSE(ApplyStyle("Windows11 Modern Dark"));
  EXPECT_EQ(ActiveStyleName(), kFusionLightStyleName);
}

TEST_F(ThemeMgrTest, AnEditorGetsItsListByPathUnderEachStyle) {
  TSynEdit editor;
  TOwnSynEdit own;
  // Showing a widget polishes it, and that is when the manager learns of it; no test code
  // registers the two editors.
  editor.show();
  own.show();
  test::ProcessEventsNow();
  // Under the system style every control registers when it is polished.
  const std::vector<QWidget*> registered = Manager().RegisteredControls();
  EXPECT_NE(std::find(registered.begin(), registered.end(), &editor), registered.end());
  EXPECT_NE(std::find(registered.begin(), registered.end(), &own), registered.end());
  EXPECT_EQ(editor.font().family().toStdString(), "Consolas");
  EXPECT_EQ(editor.font().pointSize(), 10);
  EXPECT_EQ(editor.RightEdgeColor(), Rgb(0xC0C0C0));
  EXPECT_EQ(editor.Highlighter()->CommentAttri()->Foreground(), Rgb(0x008000));
  EXPECT_EQ(editor.Highlighter()->CommentAttri()->Style(), TTestAttri::fsItalic);
  EXPECT_EQ(editor.Highlighter()->KeyAttri()->Foreground(), Rgb(0xFF0000));
  EXPECT_FALSE(own.RightEdgeColor().isValid()) << "only the exact class takes the list";

  // The switch returns before the controls are coloured, as the work is done by later events, so
  // the test waits for one colour. The other paths are read straight after it, which relies on a
  // control's list being applied in one go.
  ASSERT_TRUE(Manager().SwitchStyle(kFusionDarkStyleName));
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return editor.RightEdgeColor() == Rgb(0x893D32); }));
  EXPECT_EQ(editor.Highlighter()->CommentAttri()->Foreground(), Rgb(0x4A9500));
  EXPECT_EQ(editor.Highlighter()->KeyAttri()->Foreground(), Rgb(0xFFB366));
  EXPECT_FALSE(own.RightEdgeColor().isValid());

  // Going back shows that the light colours are applied again and not just at the first polish.
  ASSERT_TRUE(Manager().SwitchStyle(kSystemStyleName));
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return editor.RightEdgeColor() == Rgb(0xC0C0C0); }));
}

TEST_F(ThemeMgrTest, NestedPathsReachFontsStyleColoursAndFontColours) {
  // The style is set before the bar exists, so the bar gets the list when it is first shown and
  // not through a change of style.
  ASSERT_TRUE(Manager().SwitchStyle(kFusionLightStyleName));
  TJvTabBar bar;
  bar.show();
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return bar.Painter()->Font().pointSize() == 11; }));
  TTestPainter& painter = *bar.Painter();
  EXPECT_EQ(painter.Font().family().toStdString(), "Calibri");
  // These entries name a style colour, not a number, so the expected value is asked of the active
  // style. The colour of the font likewise comes from the style's own font table.
  EXPECT_EQ(painter.TabColor()->Color(), Rgb(StyleColor(TStyleColor::scButtonNormal)));
  EXPECT_EQ(painter.TabColor()->Border(), Rgb(StyleColor(TStyleColor::scButtonPressed)));
  EXPECT_EQ(painter.FontColor(), Rgb(StyleFontColor(TStyleFont::sfTabTextInactiveNormal)));
}

TEST_F(ThemeMgrTest, PathsAControlLacksChangeNothingAndRaiseNothing) {
  // The paths fail in different ways: a step below a colour, which has no properties; an unknown
  // first step; a number for a read-only object; and a flag name the enumeration lacks. Each must
  // be skipped quietly, because one list serves controls that may not have all its properties.
  auto item = std::make_unique<TThemeItem>("TOwnSynEdit", "Probe");
  item->RegisterSysPropertyColor("RightEdgeColor.Deeper", 0x123456, TLook::lkLight);
  item->RegisterSysPropertyColor("No.Such.Path", 0x123456, TLook::lkLight);
  item->RegisterPropertyNumber("Highlighter", 5);
  item->RegisterPropertyString("Highlighter.KeyAttri.Style", "[fsNoSuchStyle]");
  Manager().RegisterTheme("TOwnSynEdit", std::move(item));
  TOwnSynEdit own;
  // Applied directly, without showing the widget, so an exception would reach this line instead of
  // being lost in event handling.
  EXPECT_NO_THROW(Manager().ApplyTheme(&own));
  EXPECT_FALSE(own.RightEdgeColor().isValid());
  EXPECT_EQ(own.Highlighter()->KeyAttri()->Style(), TTestAttri::TFontStyles());
}

TEST_F(ThemeMgrTest, RegistrationErrorsNameTheirFault) {
  try {
    Manager().RegisterSVGCollection(nullptr, 384);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Your Svg Collection is nil and cannot be registered");
  }
}

TEST_F(ThemeMgrTest, IconsTakeTheLooksColourUnlessItIsLostOnAFocusedButton) {
  ASSERT_TRUE(Manager().SwitchStyle(kFusionDarkStyleName));
  // Called by hand, this brings the icons and the remembered style name up to date at once,
  // without waiting for a message; ThemeChanged is false afterwards.
  Manager().SetSVGDefaultColor();
  EXPECT_EQ(MasterIcons().FixedColor(), ColorToRGB(clHighlight));
  EXPECT_EQ(MasterIcons().AntiAliasColor(), 0x808080);
  EXPECT_EQ(Manager().ThemeName(), kFusionDarkStyleName);
  EXPECT_FALSE(Manager().ThemeChanged());
  // Within distance 90 of the focused button's colour: white in the dark look.
  Manager().RegisterSVGColor(0x404040, TLook::lkDark);
  Manager().SetSVGDefaultColor();
  EXPECT_EQ(MasterIcons().FixedColor(), clWhite);
  ASSERT_TRUE(Manager().SwitchStyle(kFusionLightStyleName));
  // Registering the focused button's own colour makes the distance 0, the clearest case of an icon
  // that would vanish; the light look then falls back to black.
  Manager().RegisterSVGColor(StyleColor(TStyleColor::scButtonFocused), TLook::lkLight);
  Manager().SetSVGDefaultColor();
  EXPECT_EQ(MasterIcons().FixedColor(), clBlack);
  EXPECT_EQ(MasterIcons().AntiAliasColor(), 0xC0C0C0);
  // The colours are put back because the manager outlives the test, and the next one expects
  // clHighlight.
  Manager().RegisterSVGColor(clHighlight, TLook::lkDark);
  Manager().RegisterSVGColor(clHighlight, TLook::lkLight);
  // The fill of a monochrome icon follows; a picture of its own colours keeps them.
  EXPECT_NE(MasterIcons().ColoredSvg("xmark", 0x0000FF).find("fill=\"#FF0000\""), std::string::npos);
  // The TColor 0x0000FF is written as #FF0000 in SVG text. The xmark takes it as its fill, while
  // this picture must not contain it.
  EXPECT_EQ(MasterIcons().ColoredSvg("MSG_ERROR", 0x0000FF).find("#FF0000"), std::string::npos);
  EXPECT_FALSE(MasterIcons().Render("palette", QSize(16, 16)).isNull());
}

// A switch of style recolours the icons by itself: the first style message after it finds a
// new style name, and nobody calls SetSVGDefaultColor.
TEST_F(ThemeMgrTest, ASwitchOfStyleRecoloursTheIconsThroughItsMessage) {
  // A visible window is needed, since the change of style arrives as a message to a widget.
  QWidget window;
  window.resize(200, 100);
  window.show();
  test::ProcessEventsNow();
  // Each style differs from the one before it, so the remembered name has to change at every step.
  // Dark comes twice to show that a return to an earlier style recolours as well.
  const struct {
    const char* Style;
    TColor AntiAlias;
  } looks[] = {{kFusionDarkStyleName, 0x808080}, {kFusionLightStyleName, 0xC0C0C0}, {kFusionDarkStyleName, 0x808080}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.Style);
    ASSERT_TRUE(Manager().SwitchStyle(look.Style));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return Manager().ThemeName() == look.Style; }));
    EXPECT_FALSE(Manager().ThemeChanged());
    EXPECT_EQ(MasterIcons().AntiAliasColor(), look.AntiAlias);
    EXPECT_EQ(MasterIcons().FixedColor(), ColorToRGB(clHighlight));
  }
}

TEST(ColorProcsTest, LightnessBlendsAndBrightnessFollowTheirRules) {
  struct TCase {
    const char* What;
    TColor Got;
    TColor Expected;
  };
  // Worked values: 36 takes 255 to 230 and 100 to 110, about a tenth either way. A blend of 0.3
  // gives 100 * 0.7 + 200 * 0.3 = 130. Luma runs to 240, so white less 80 is 160, and 160 / 240 *
  // 255 = 170.
  const TCase cases[] = {
      {"darken white by 36", DarkenColor(0xFFFFFF, 36), RGBColor(230, 230, 230)},
      {"lighten grey by 36", LightenColor(RGBColor(100, 100, 100), 36), RGBColor(110, 110, 110)},
      {"lighten saturates", LightenColor(0xFFFFFF, 125), 0xFFFFFF},
      {"blend halves to even", BlendColor(0x000000, 0xFFFFFF, 0.5), RGBColor(128, 128, 128)},
      {"blend 0.3", BlendColor(RGBColor(100, 0, 0), RGBColor(200, 0, 0), 0.3), RGBColor(130, 0, 0)},
      {"luma down 80", ColorAdjustLuma(0xFFFFFF, -80), RGBColor(170, 170, 170)},
      {"highlight up", GetHighLightColor(RGBColor(100, 100, 100), 10), RGBColor(110, 110, 110)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Got, c.Expected);
  }
  // Lightness and saturation run from 0 to 240: pure red lies halfway in lightness, at 120, with
  // full saturation. Converting it back must give the same colour without a rounding loss.
  const THLS red = ColorRGBToHLS(0x0000FF);
  EXPECT_EQ(red.H, 0);
  EXPECT_EQ(red.L, 120);
  EXPECT_EQ(red.S, 240);
  EXPECT_EQ(ColorHLSToRGB(red.H, red.L, red.S), 0x0000FF);
  // The two greys differ by one step of blue, which pins the limit exactly.
  EXPECT_TRUE(IsBrightColor(RGBColor(64, 64, 64)));
  EXPECT_FALSE(IsBrightColor(RGBColor(64, 64, 63)));
  // Hues of yellow and green are light sooner than the threshold says.
  EXPECT_TRUE(IsLightColor(RGBColor(0, 220, 0), 200));
  EXPECT_FALSE(IsLightColor(RGBColor(0, 0, 220), 200));
}

} // namespace
} // namespace orv::ui

#include "theme_mgr_test.moc"
