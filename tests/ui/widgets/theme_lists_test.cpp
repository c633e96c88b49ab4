// The registered theme lists on the program's own editor and compare panel, not on look-alikes:
// the paths of the lists reach their real properties under the system style and a dark style.

#include "ui/support/ui_test_support.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"
#include "ui/widgets/graph_settings.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/syn_edit.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

class ThemeProgramWidgetsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ApplyStyle(kSystemStyleName));
    LarchThemeRegister();
    TThemeMgr::Instance()->RegisterSVGCollection(&MasterIcons(), 384);
  }
  void TearDown() override {
    TThemeMgr::Instance()->SwitchStyle(kSystemStyleName);
    test::ProcessEventsNow();
  }
};

TEST_F(ThemeProgramWidgetsTest, TheEditorAndTheComparePanelTakeTheirListsInBothLooks) {
  TSynEdit editor;
  TLarchCmpPanel panel;
  editor.show();
  panel.show();
  test::ProcessEventsNow();
  TLarchSQLHighlight& syntax = *editor.Highlighter();
  // The theme asks for Consolas at 10 points: the editor paints in it, or in the fixed font
  // where this machine's Consolas is not fixed-pitch.
  EXPECT_EQ(test::ColumnFontFault(editor.font(), "Consolas", 10), "");
  EXPECT_EQ(editor.RightEdgeColor(), ToQColor(0xC0C0C0));
  EXPECT_EQ(syntax.CommentAttri()->Foreground(), ToQColor(0x008000));
  EXPECT_EQ(syntax.CommentAttri()->Style(), TSynHighlighterAttributes::fsItalic);
  EXPECT_EQ(syntax.KeyAttri()->Foreground(), ToQColor(0xFF0000));
  EXPECT_EQ(syntax.ExceptionAttri()->Style(), TSynHighlighterAttributes::TFontStyles());
  EXPECT_EQ(panel.font().family().toStdString(), "Consolas");
  EXPECT_EQ(panel.GraphOptions().GraphColor(), 0xF0FBFF);
  EXPECT_EQ(panel.GraphOptions().Different(), 0x00A5FF);

  ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(kFusionDarkStyleName));
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return editor.RightEdgeColor() == ToQColor(0x893D32); }));
  EXPECT_EQ(syntax.KeyAttri()->Foreground(), ToQColor(0xFFB366));
  EXPECT_EQ(syntax.StringAttri()->Foreground(), ToQColor(0x0DCCBE));
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return panel.GraphOptions().Different() == 0x008CFF; }));
  EXPECT_EQ(panel.GraphOptions().Scroller(), 0xA4A0A0);
}

} // namespace
} // namespace orv::ui
