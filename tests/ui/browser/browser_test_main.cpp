// The main of the browser tab's tests: the application exists before the first test, with the
// contexts the browser engine shares set before it is made. Run by root (as CI runs), the
// engine's sandbox cannot start: the tests switch it off for themselves, the program never
// does.

#include "ui/base/larch_application.h"
#include "ui/base/ui_resources.h"
#include "ui/shell/browser/embedded_browser.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (::geteuid() == 0)
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", /*overwrite=*/1);
  // Listing the tests must not need a display; a display given is used.
  setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", /*overwrite=*/0);
  orv::ui::Embedded::Browser::PrepareBeforeApplication();
  orv::ui::TLarchApplication app(argc, argv);
  orv::ui::InitUiResources();
  return RUN_ALL_TESTS();
}
