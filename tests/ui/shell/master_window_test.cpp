// The main window's frame, and orvmain's start: the runs that need no display never load one,
// a start without projects opens the window, and a second such start raises the first.

#include "core/cmd_line_data.h"
#include "core/log_file.h"
#include "core/temp_folder.h"
#include "support/home_files.h"
#include "support/shell_text.h"
#include "support/unattended_run.h"
#include "ui/base/app_message_hook.h"
#include "ui/base/window_events.h"
#include "ui/shell/master_form.h"
#include "ui/support/ui_test_support.h"

#include "ui/widgets/tab_bar.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

TEST(MasterWindowTest, TheFrameHasItsCaptionAnEmptyTabAreaAndMovesOnTheMonitorMessage) {
  TCmdLineData data;
  TfMainWindow master(&data);
  master.show();
  EXPECT_EQ(master.windowTitle().toStdString(), "SQL Orv Summit");
  EXPECT_EQ(master.minimumSize(), QSize(876, 650));
  ASSERT_NE(master.TabBar(), nullptr);
  EXPECT_EQ(master.TabBar()->Count(), 0);
  EXPECT_EQ(master.TabBar()->objectName().toStdString(), "tbMaster");
  EXPECT_EQ(master.CmdLineData(), &data);
  // A monitor past the last one is the primary; the window stays on screen.
  EXPECT_TRUE(SendWindowMessage(&master, wmChangeMonitor, 7));
  EXPECT_TRUE(master.isVisible());
  SetBaseAppMessageHook(&master);
  EXPECT_EQ(InstalledAppMessageHook(), &master);
}

// Runs orvmain in a home of its own; the runtime folder holds its single-instance lock.
// A command run by the shell in a process of its own (a window left running), killed should
// the test stop early.
struct TShellChild {
  explicit TShellChild(const std::string& Command) : Pid(fork()) {
    if (Pid == 0) {
      execl("/bin/sh", "sh", "-c", Command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TShellChild() {
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
  }
  TShellChild(const TShellChild&) = delete;
  TShellChild& operator=(const TShellChild&) = delete;
  pid_t Pid = -1;
};

class OrvmainWindowTest : public ::testing::Test {
protected:
  /// The run's home (made when missing): its variables.
  orv::test::TRunVariables Home() const {
    const fs::path home = FTemp.Path() / "home";
    fs::create_directories(home / "Documents");
    fs::create_directories(FTemp.Path() / "run");
    return {{"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / ".config").string()},
            {"XDG_DATA_HOME", (home / ".local/share").string()},
            {"XDG_RUNTIME_DIR", (FTemp.Path() / "run").string()}};
  }
  std::string Environment(const std::string& Platform) const {
    std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=" + Platform;
    for (const auto& [name, value] : Home())
      env += " " + name + "=" + orv::test::ShellQuoted(value);
    return env;
  }

  /// The exit status (128 + signal when killed) and the error output.
  int Run(const std::string& Platform, const std::string& Args) {
    orv::test::TUnattended how;
    how.Home = Home();
    how.Variables = " QT_QPA_PLATFORM=" + Platform;
    how.Console = FTemp.Path();
    orv::test::TUnattendedRun run = orv::test::RunUnattended(std::string(ORV_ORVMAIN) + " " + Args, how);
    FStdErr = std::move(run.StdErr);
    return run.Status;
  }

  fs::path Socket() const { return FTemp.Path() / "run" / "orv" / "orvmain.sock"; }

  orv::test::TTempFolder FTemp;
  std::string FStdErr;
};

TEST_F(OrvmainWindowTest, RunsThatNeedNoDisplayNeverLoadOne) {
  // With the X platform and no display, making a QGuiApplication would abort the program.
  struct TCase {
    std::string Args;
    int Status;
  };
  for (const TCase& c : {TCase{"--version", 0}, TCase{"--help", 0}, TCase{"'/?'", 0},
                         TCase{"/Q:2 NoSuchProject", 1}, TCase{"/M:1", 2}}) {
    SCOPED_TRACE(c.Args);
    EXPECT_EQ(Run("xcb", c.Args), c.Status) << FStdErr;
    EXPECT_EQ(FStdErr.find("qt.qpa"), std::string::npos) << FStdErr;
  }
  // The start that opens the window does need one: the test above can tell.
  EXPECT_NE(Run("xcb", ""), 0);
}

TEST_F(OrvmainWindowTest, ASecondStartWithoutProjectsRaisesTheWindowAndEnds) {
  const std::string command =
      "exec " + Environment("offscreen") + " " + ORV_ORVMAIN + " >/dev/null 2>&1";
  TShellChild child(command);
  ASSERT_GE(child.Pid, 0);
  const pid_t first = child.Pid;
  // The window listens once it is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(Socket()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(Socket()));
  // The window's start wrote the colour file of the project folder.
  EXPECT_EQ(orv::test::FilesNamed(FTemp.Path() / "home", "LarchColors.json").size(), 1u);
  EXPECT_EQ(Run("offscreen", ""), 0) << FStdErr;
  // The desktop file's "Move to Primary" reaches the running window, which confirms it.
  EXPECT_EQ(Run("offscreen", "-M"), 0) << FStdErr;
  // Projects of a second start are still not run beside the window.
  EXPECT_EQ(Run("offscreen", "/L:2 Some"), 2) << FStdErr;
  EXPECT_NE(FStdErr.find("already running"), std::string::npos) << FStdErr;
  // A cancelling signal closes the window as the user would.
  ASSERT_EQ(::kill(first, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  child.Pid = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

TEST_F(OrvmainWindowTest, ACancellingSignalClosesTheWindowAndItsSettingsAndListsAreSaved) {
  // A signal stops a run's outputs, never the window's own state: the close it asks for saves
  // the settings (with the window's placement) and the project list as the user's close would.
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path home = FTemp.Path() / "home";
    fs::remove_all(home);
    fs::remove_all(FTemp.Path() / "run");
    const std::string command =
        "exec " + Environment("offscreen") + " " + ORV_ORVMAIN + " >/dev/null 2>&1";
    TShellChild child(command);
    ASSERT_GE(child.Pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(Socket()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(Socket()));
    // What the start wrote goes: whatever is there after the signal, its close wrote.
    const auto saved = [&](const std::string& Name) { return orv::test::FilesNamed(home, Name); };
    for (const char* name : {"LarchOptions.xml", "SLSS_ProjectList7.xml"})
      for (const fs::path& file : saved(name))
        fs::remove(file);
    ASSERT_EQ(::kill(child.Pid, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.Pid, &status, 0), child.Pid);
    child.Pid = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    const std::vector<fs::path> settings = saved("LarchOptions.xml");
    const std::vector<fs::path> list = saved("SLSS_ProjectList7.xml");
    ASSERT_EQ(settings.size(), 1u);
    ASSERT_EQ(list.size(), 1u);
    std::ifstream in(settings.front());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("MonitorHistory"), std::string::npos)
        << "the settings keep where the window was: " << text.str().substr(0, 2000);
    std::ifstream list_in(list.front());
    std::stringstream list_text;
    list_text << list_in.rdbuf();
    EXPECT_NE(list_text.str().find("<"), std::string::npos) << "the list is written whole";
    // Nothing half-written is left beside them.
    for (const auto& entry : fs::recursive_directory_iterator(home))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
          << entry.path();
  }
}

TEST_F(OrvmainWindowTest, AFirstStartWithProjectsShowsTheWindowRunsThemAndStaysOpen) {
  // The example project, its snapshot sides beside it; its On Completion steps save the script
  // and a report, through the window's own hand-off to their handler. The file is not in the
  // (new) project list, so the run makes a temporary entry for it and frees it afterwards,
  // while the window stays open and its project manager has shown a row for it: the close
  // at the end paints that list again (a sanitizer build reports a row of a freed entry).
  const fs::path work = FTemp.Path() / "work";
  const fs::path err = FTemp.Path() / "window-stderr.txt";
  fs::create_directories(work / "examples");
  for (const char* file : {"source.xml", "target.xml"})
    fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / file, work / "examples" / file);
  fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / "Example.xlp", work / "Example.xlp");
  const std::string command = "cd " + orv::test::ShellQuoted(work.string()) + " && exec " +
                              Environment("offscreen") + " " + ORV_ORVMAIN + " /L:2 " +
                              orv::test::ShellQuoted((work / "Example.xlp").string()) +
                              " >/dev/null 2>" + orv::test::ShellQuoted(err.string());
  auto errText = [&] {
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  TShellChild child(command);
  ASSERT_GE(child.Pid, 0);
  auto logText = [&] {
    std::string text;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(FTemp.Path() / "home", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == "SQLLarchLog_Example.log")
        text += orv::ReadLogFile(it->path());
    return text;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  bool ended = false;
  while (logText().find("CLI On Completion starting with 2 step(s)") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child.Pid, &status, WNOHANG) == child.Pid) {
      ended = true;
      child.Pid = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(ended) << "the start ran its project without a window and ended";
  ASSERT_NE(logText().find("CLI On Completion starting with 2 step(s)"), std::string::npos)
      << logText();
  // The steps run (a wait that left the window's messages queued never started them), the
  // run is done and the window stays open for the user, listening for later starts.
  while (logText().find("CLI On Completion complete") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(logText().find("CLI On Completion complete"), std::string::npos) << logText();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(::waitpid(child.Pid, &status, WNOHANG), 0);
  EXPECT_TRUE(fs::exists(Socket()));
  // The signal closes the window as the user would: tabs closed, the list painted, saved.
  ASSERT_EQ(::kill(child.Pid, SIGTERM), 0);
  ASSERT_EQ(::waitpid(child.Pid, &status, 0), child.Pid);
  child.Pid = -1;
  ASSERT_TRUE(WIFEXITED(status)) << errText();
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << errText();
  EXPECT_EQ(errText().find("Sanitizer"), std::string::npos) << errText();
}

TEST(DesktopFileTest, TheMoveToPrimaryActionStartsTheProgramWithM) {
  std::ifstream in(std::string(ORV_BINARY_DIR) + "/orvmain.desktop");
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  const std::string desktop = text.str();
  EXPECT_NE(desktop.find("Actions=MoveToPrimary;"), std::string::npos);
  const size_t action = desktop.find("[Desktop Action MoveToPrimary]");
  ASSERT_NE(action, std::string::npos);
  EXPECT_NE(desktop.find("Name=Move to Primary", action), std::string::npos);
  EXPECT_NE(desktop.find("Exec=orvmain -M", action), std::string::npos);
}

} // namespace
} // namespace orv::ui
