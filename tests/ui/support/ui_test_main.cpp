// The main of every window test program: the application exists before the first test, on
// the offscreen platform unless the environment names another.

#include "ui/base/larch_application.h"
#include "ui/base/ui_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (ctest's discovery) must not need a display either.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  orv::ui::TLarchApplication app(argc, argv);
  orv::ui::InitUiResources();
  return RUN_ALL_TESTS();
}
