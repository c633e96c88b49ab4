// What the program's start found wrong with the stored locations reaches the user of an
// unattended run: a stored project folder that has gone is replaced, and the run says so (the
// project list it starts over is empty), while a first run, which finds nothing stored, says
// nothing about it.

#include "core/core_settings.h"
#include "platform/settings_store.h"
#include "support/unattended_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using TNoticeRun = orv::test::TShellRun;

// An unattended run in a home of its own, of a project file that is not there (the start has
// read its settings by then); paths hold no quote.
TNoticeRun RunIn(const fs::path& Home) {
  const std::string command = "env HOME='" + Home.string() + "' XDG_CONFIG_HOME='" +
                              (Home / ".config").string() + "' XDG_DATA_HOME='" +
                              (Home / ".local/share").string() + "' '" + ORV_MAIN_PROGRAM +
                              "' /Q:2 '" + (Home / "missing.xlp").string() + "'";
  return orv::test::RunShell(command);
}

class OrvMainStartNoticesTest : public ::testing::Test {
protected:
  void SetUp() override {
    FRoot = fs::temp_directory_path() / ("orv-start-notices-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FRoot / "home" / "Documents");
  }
  void TearDown() override { fs::remove_all(FRoot); }
  fs::path FRoot;
};

TEST_F(OrvMainStartNoticesTest, AStoredProjectFolderThatHasGoneIsReplacedAndTold) {
  const fs::path home = FRoot / "home";
  const fs::path gone = FRoot / "moved-away";
  orv::platform::TSettingsStore store(home / ".config" / "orv" / "settings.ini");
  store.WriteString(orv::kLarchRegistryKey, orv::kProjectFolderValue, gone.string() + "/");
  store.Save();
  const TNoticeRun run = RunIn(home);
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_NE(run.Output.find("orvmain: Your original project folder is missing. A new folder has "
                            "been create in documents folder. The project list is now empty."),
            std::string::npos)
      << run.Output;
  EXPECT_FALSE(fs::exists(gone));
  // The replacement is stored, so the next start has nothing to tell.
  const TNoticeRun again = RunIn(home);
  EXPECT_EQ(again.Output.find("project folder is missing"), std::string::npos) << again.Output;
}

TEST_F(OrvMainStartNoticesTest, AFirstRunSaysNothingAboutTheLocations) {
  const TNoticeRun run = RunIn(FRoot / "home");
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_EQ(run.Output.find("Registry data is missing"), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("project folder"), std::string::npos) << run.Output;
}

} // namespace
