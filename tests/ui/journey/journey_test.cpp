// A new user's first path through the real window: orvmain's own start, run in this process in
// an empty home, opens the window; the test walks what a user walks first, typing into the
// widgets, and after every step checks the whole window (journey_checks.h) and takes its
// picture into build/screenshots/journeys/.

#include "app/orv_main.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "ui/shell/master_form.h"
#include "ui/shell/window_start.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orv::ui::journey {
namespace {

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
