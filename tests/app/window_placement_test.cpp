// Where the main window opens: the stored placement over fake screens, a removed monitor, a
// damaged stored text, a screen that only sizes windows, and the recorder the project-list
// files manager calls when it saves.

#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/monitor_settings.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "project/project_files_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace orv {
namespace {

class TFakeScreen : public TScreenInfo {
public:
  int MonitorCount() const override { return static_cast<int>(Areas.size()); }
  TRect WorkArea(int Index) const override { return Areas.at(static_cast<size_t>(Index)); }
  int PrimaryMonitor() const override { return Primary; }
  int MonitorNearest(const TRect& Area) const override {
    for (size_t i = 0; i < Areas.size(); ++i)
      if (RectsMeet(Area, Areas[i]))
        return static_cast<int>(i);
    return Primary;
  }
  bool SizeOnly() const override { return Wayland; }
  std::vector<TRect> Areas;
  int Primary = 0;
  bool Wayland = false;
};

class TFakeWindow : public TPlacedWindow {
public:
  TRect Bounds() const override { return FBounds; }
  bool IsMaximised() const override { return Maximised; }
  void SetBounds(const TRect& Value) override { FBounds = Value; }
  void Resize(int32_t Width, int32_t Height) override {
    FBounds.Right = FBounds.Left + Width;
    FBounds.Bottom = FBounds.Top + Height;
  }
  void SetMaximised(bool Value) override { Maximised = Value; }
  TRect FBounds{5, 5, 105, 105};
  bool Maximised = false;
};

const TRect kLeft{0, 0, 1920, 1040};
const TRect kRight{1920, 0, 3840, 1040};

TEST(WindowPlacementTest, TheStoredAreaIsUsedOnlyWhereAPresentMonitorShowsIt) {
  struct TCase {
    const char* Name;
    std::string Stored;
    int32_t Monitor;
    std::vector<TRect> Areas;
    TRect Expected;
  };
  const TCase cases[] = {
      {"as stored", "10,20,810,620", 0, {kLeft}, {10, 20, 810, 620}},
      {"on the second monitor", "2000,100,2800,700", 1, {kLeft, kRight}, {2000, 100, 2800, 700}},
      // Its monitor is gone: the same size, centred on the primary monitor.
      {"monitor removed", "2000,100,2800,700", 1, {kLeft}, {560, 220, 1360, 820}},
      {"monitor number beyond the count", "10,20,810,620", 4, {kLeft, kRight}, {10, 20, 810, 620}},
      {"monitor number equal to the count", "10,20,810,620", 2, {kLeft, kRight}, {10, 20, 810, 620}},
      {"larger than the primary work area", "-5000,0,-1000,3000", 0, {kLeft}, {0, 0, 1920, 1040}},
      // No size: the default position, the primary work area shrunk by 100 on every side.
      {"three numbers", "10,20,810", 0, {kLeft}, {100, 100, 1820, 940}},
      {"not a number", "10,x,810,620", 0, {kLeft}, {100, 100, 1820, 940}},
      {"empty area", "10,20,10,20", 0, {kLeft}, {100, 100, 1820, 940}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMonitorHistory history;
    history.SetStoredClientArea(c.Stored);
    history.MonitorNumber = c.Monitor;
    TFakeScreen screen;
    screen.Areas = c.Areas;
    TFakeWindow window;
    TMonitorSettings(history, screen, "/home/u/SQL Orv/LarchOptions.xml").SetLastPosition(window);
    EXPECT_EQ(c.Expected, window.Bounds());
    EXPECT_FALSE(window.Maximised);
  }
}

TEST(WindowPlacementTest, ADamagedStoredTextIsLoggedWithTheSettingsFile) {
  ClearDiagnostics();
  TMonitorHistory history;
  history.SetStoredClientArea("garbage");
  TFakeScreen screen;
  screen.Areas = {kLeft};
  TFakeWindow window;
  TMonitorSettings(history, screen, "/home/u/SQL Orv/LarchOptions.xml").SetLastPosition(window);
  const auto lines = DiagnosticLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].Text.find("/home/u/SQL Orv/LarchOptions.xml"));
  EXPECT_NE(std::string::npos, lines[0].Text.find("\"garbage\""));
  EXPECT_EQ((TRect{100, 100, 1820, 940}), window.Bounds());
  EXPECT_EQ("100,100,1820,940", history.StoredClientArea()) << "the file gets a usable text back";
}

TEST(WindowPlacementTest, MonitorRequestsAndRecordingCountAsTheFileDoes) {
  TFakeScreen screen;
  screen.Areas = {kLeft, kRight};
  struct TCase {
    int32_t Requested;
    TRect Expected;
    int32_t Stored;
  };
  const TCase cases[] = {
      {2, {2020, 100, 3740, 940}, 1},
      {1, {100, 100, 1820, 940}, 0},
      {3, {100, 100, 1820, 940}, 0},  // no third monitor: the primary's default
      {0, {100, 100, 1820, 940}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Requested);
    TMonitorHistory history;
    history.IsMaximised = true;
    TFakeWindow window;
    TMonitorSettings settings(history, screen);
    settings.SetMonitorPosition(c.Requested, window);
    EXPECT_EQ(c.Expected, window.Bounds());
    EXPECT_FALSE(window.Maximised);
    EXPECT_TRUE(history.IsLoaded);
    // What is recorded now reads back to the same monitor's placement.
    settings.SaveLastPosition(window);
    EXPECT_EQ(c.Stored, history.MonitorNumber);
    TFakeWindow reopened;
    settings.SetLastPosition(reopened);
    EXPECT_EQ(c.Expected, reopened.Bounds());
  }
}

TEST(WindowPlacementTest, WhereWindowsCannotPlaceThemselvesOnlySizeAndMaximisedApply) {
  TMonitorHistory history;
  history.SetStoredClientArea("9000,9000,9800,9600");
  history.IsMaximised = true;
  TFakeScreen screen;
  screen.Areas = {kLeft};
  screen.Wayland = true;
  TFakeWindow window;
  TMonitorSettings(history, screen).SetLastPosition(window);
  EXPECT_EQ((TRect{5, 5, 805, 605}), window.Bounds());
  EXPECT_TRUE(window.Maximised);
}

TEST(WindowPlacementTest, SavingTheProjectListsRecordsThePlacement) {
  test::TSettingsHome home;
  const std::string projects = (home.Documents() / "SQL Orv").string() + "/";
  std::filesystem::create_directories(projects);
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  ASSERT_TRUE(preferences.LoadSettings(projects));
  TMainThreadQueue queue;
  TProjectFilesManager files(&preferences, &queue);
  TFakeScreen screen;
  screen.Areas = {kLeft, kRight};
  TFakeWindow window;
  window.FBounds = {2100, 50, 3000, 800};
  window.Maximised = true;
  files.RecordPlacement = TMonitorSettings::PlacementRecorder(screen, window);
  files.Save(TListProtectType::ptAll);
  const TMonitorHistory& history = *preferences.Preferences()->MonitorHistory();
  EXPECT_EQ("2100,50,3000,800", history.StoredClientArea());
  EXPECT_EQ(1, history.MonitorNumber);
  EXPECT_TRUE(history.IsMaximised);
}

} // namespace
} // namespace orv
