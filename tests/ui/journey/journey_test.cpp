// A new user's first path through the real window: orvmain's own start, run in this process in
// an empty home, opens the window; the test walks what a user walks first, typing into the
// widgets, and after every step checks the whole window (journey_checks.h) and takes its
// picture into build/screenshots/journeys/.

#include "app/orv_main.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "ui/shell/master_form.h"
#include "ui/shell/window_start.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/theme_mgr.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orv::ui::journey {
namespace {

// The window's tab bar: the painter as the window's form defines it, the classic look with the
// window's colours and its own close picture under the system style, the style's look with the
// colour list's close picture and border under another, and the busy colours from the list.
void CheckTabBarLook(TfMainWindow& Window) {
  TJvTabBarWinXPainter& painter = *Window.TabBar()->Painter();
  TColorList& colours = *ColorList();
  EXPECT_EQ(painter.TabColor(), (TComplexColor{0xFBEDDB, 0xDECBBE}));
  EXPECT_EQ(painter.TabSelectColor(), (TComplexColor{0xF8F8F8, 0x14B9F9}));
  EXPECT_EQ(painter.TabTopMargin(), 7);
  EXPECT_EQ(painter.MoveDividerColor, 0xC08E25);
  EXPECT_EQ(painter.Font.pixelSize(), 13);
  auto look = [&](bool System) {
    SCOPED_TRACE(System ? "system style" : "another style");
    EXPECT_EQ(painter.UseThemes(), !System);
    EXPECT_EQ(painter.UseThemeClose(), !System);
    EXPECT_EQ(painter.TabStateColor().Color, colours.PaintBGColor("Tab.Compare"));
    EXPECT_EQ(painter.TabState2Color().Border, colours.PaintBGColor("Tab.Script"));
    EXPECT_EQ(painter.BaseBorder(), colours.BorderColor()) << "the border the colour list chose";
    ASSERT_FALSE(painter.CloseImage().isNull());
    if (System) {
      EXPECT_EQ(painter.Background().Color, clWindow);
      EXPECT_EQ(painter.CloseImage().pixelColor(0, 0), QColor(Qt::white)) << "the form's own close picture";
    } else {
      EXPECT_EQ(painter.CloseImage().pixelColor(0, 0), ToQColor(painter.CloseColors().CloseColor))
          << "the colour list's close picture";
    }
  };
  const std::string before = ActiveStyleName();
  look(IsSystemStyleActive());
  const std::string other = IsSystemStyleActive() ? kFusionDarkStyleName : kSystemStyleName;
  ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(other));
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return painter.UseThemes() == !IsSystemStyleActive(); }));
  look(IsSystemStyleActive());
  ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(before));
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return painter.UseThemes() == !IsSystemStyleActive(); }));
}

TEST(UserJourney, FirstStartNewProjectsRunsScriptsDataAndTheWindowsDialogs) {
  bool walked = false;
  QTimer ready;
  SetWindowShownHook([&walked, &ready](TfMainWindow& Window) {
    // The walk starts once the start has ended (its caption gone), never inside the start's
    // own waits.
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&walked, &ready, &Window] {
      if (!WindowStarted(Window))
        return;
      ready.stop();
      CheckTabBarLook(Window);
      WalkNewUsersPath(Window);
      WalkSchemaViews(Window);
      WalkProjectListTools(Window);
      walked = true;
      CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  const int status = OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  EXPECT_TRUE(walked);
  EXPECT_EQ(status, 0);
}

} // namespace
} // namespace orv::ui::journey

namespace {

/// An empty home of the test's own, left for inspection when the run fails.
void MakeJourneyHome() {
  const auto home = orv::ui::journey::MakeEmptyHome("orv-journey");
  if (!home)
    std::exit(2);
  std::fprintf(stderr, "journey home: %s\n", home->c_str());
}

} // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  MakeJourneyHome();
  return RUN_ALL_TESTS();
}
