// orv_screenshots: starts the window as orvmain starts it, in an empty home of its own, once
// for each look (the look named in the home's settings before the start), and lets every shot
// set of this program work in that real window; the pictures are of the whole window (a
// dialog's of its own window) and go into the folder named on the command line
// (build/screenshots/ by default). Ends with 1, naming the pictures, when any comes out blank
// or a start fails.

#include "app/orv_main.h"
#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "journey_steps.h"
#include "shot_registry.h"
#include "shot_window.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"
#include "ui/shell/window_start.h"
#include "ui/theme/style_colors.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orv::ui::shots {
namespace {

// Runs Open, which shows a dialog in its loop; once it stands, the window is photographed
// with it and the dialog cancelled.
int ShootDialog(TfMainWindow& Window, const std::string& File, const std::function<void()>& Open) {
  int blank = 1;
  bool taken = false;
  QTimer poll;
  poll.setInterval(100);
  const std::vector<QWidget*> before = VisibleWindows();
  QObject::connect(&poll, &QTimer::timeout, &Window, [&] {
    if (taken || (!NewWindow(before) && !Window.IsDimActive()))
      return;
    taken = true;
    Settle();
    blank = SavePicture(WindowPicture(Window), File);
    Dlg().CancelPop();
  });
  poll.start();
  Open();
  poll.stop();
  if (!taken)
    std::fprintf(stderr, "orv_screenshots: %s: the dialog did not show\n", File.c_str());
  return blank;
}

int ShootDialogs(TfMainWindow& Window, const std::string& Folder, const std::string& Look) {
  QWidget* page = &Window;
  int blank = ShootDialog(Window, Folder + "/message_dialog_" + Look + ".png", [page] {
    Dlg().Msg(page, "The target has changed since it was loaded. Load it again before the script is generated?",
              mtConfirmation, {mbYes, mbNo, mbCancel}, "");
  });
  blank += ShootDialog(Window, Folder + "/hint_dialog_" + Look + ".png", [page] {
    Dlg().HintMain(page, "<p><b>Filters</b> keep objects out of the comparison.</p><p>Open the filter page from "
                         "the project editor.</p>",
                   "Tip", {mbOK}, htMedium, /*WithIgnore=*/true);
  });
  Window.Toast("The schema comparison has finished.", 60000);
  Window.Toast("Script saved to Sales_sync.sql", 60000);
  Window.Toast("Two differences were found.\\nThe script is ready.", 60000);
  Settle(600);
  blank += SavePicture(WindowPicture(Window), Folder + "/toasts_" + Look + ".png");
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toast->close();
  Settle();
  return blank;
}

int ShootAll(TfMainWindow& Window, const std::string& Folder, const std::string& Look) {
  Settle(800);
  // The first start as a new user sees it, before any set has touched the window.
  int blank = SavePicture(WindowPicture(Window), Folder + "/first_start_" + Look + ".png");
  {
    TShotWindow first(Window, Folder, Look);
  }
  blank += ShootDialogs(Window, Folder, Look);
  // ORV_SHOTS_ONLY=<set>,<set> takes the pictures of those sets alone (while one is worked on).
  const char* only = std::getenv("ORV_SHOTS_ONLY");
  const std::string wanted = only ? "," + std::string(only) + "," : std::string();
  for (const TShotSet& set : ShotSets()) {
    if (!wanted.empty() && wanted.find("," + set.Name + ",") == std::string::npos)
      continue;
    std::fprintf(stderr, "orv_screenshots: %s (%s)\n", set.Name.c_str(), Look.c_str());
    blank += set.Shoot(Window, Folder, Look);
    if (Window.Tabs() && Window.Tabs()->TabCount() > 1) {
      std::fprintf(stderr, "orv_screenshots: the set %s left tabs open\n", set.Name.c_str());
      TShotWindow closing(Window, Folder, Look);
    }
  }
  return blank;
}

/// An empty home of the run's own, as a new user's: HOME and the XDG folders under a fresh
/// temporary folder.
bool MakeShotHome() {
  const auto home = orv::ui::journey::MakeEmptyHome("orv-shots");
  if (!home)
    return false;
  std::fprintf(stderr, "orv_screenshots: home %s\n", home->c_str());
  return true;
}

/// Names Style as the look in the new home's settings, as the preferences' Display page saves it.
bool ChooseLook(const std::string& Style) {
  TLarchCoreSettings core("", "orvmain");
  core.CreateDefaultData(/*PerformLoad=*/true);
  TManagePreferences preferences(core);
  if (!preferences.LoadSettings(""))
    return false;
  TEditorSettings* editor = preferences.Preferences()->EditorSettings();
  if (!editor)
    return false;
  editor->CurrentStyleName = Style;
  return preferences.SaveSettings();
}

/// One start of the window in one look: the program's exit status, or 1 when a picture failed.
int RunLook(const std::string& Folder, const std::string& Look) {
  if (!MakeShotHome())
    return 2;
  if (!ChooseLook(Look == "dark" ? kFusionDarkStyleName : kFusionLightStyleName)) {
    std::fprintf(stderr, "orv_screenshots: the look could not be saved in the settings\n");
    return 2;
  }
#ifdef ORV_HAVE_BROWSER_TAB
  // As root the browser engine's sandbox cannot run; this test program (never the program
  // itself) switches it off.
  if (::geteuid() == 0)
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", /*overwrite=*/1);
#endif
  int blank = 0;
  bool shot = false;
  QTimer ready;
  SetWindowShownHook([&](TfMainWindow& Window) {
    // The sets start once the start has ended (its caption gone), never inside its own waits.
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&] {
      if (!journey::WindowStarted(Window))
        return;
      ready.stop();
      blank = ShootAll(Window, Folder, Look);
      shot = true;
      journey::CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  const int status = OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  if (!shot) {
    std::fprintf(stderr, "orv_screenshots: the window never started (%s look)\n", Look.c_str());
    return status != 0 ? status : 1;
  }
  if (blank != 0)
    std::fprintf(stderr, "orv_screenshots: %d picture(s) of the %s look failed\n", blank, Look.c_str());
  return blank != 0 ? 1 : status;
}

/// Runs this program again for Look, in a process of its own (each start is a new window in a
/// new home); its exit status.
int RunChild(const std::string& Folder, const char* Look) {
  std::string self = "/proc/self/exe";
  std::string folder = Folder;
  std::string flag = "--look";
  std::string look = Look;
  char* argv[] = {self.data(), folder.data(), flag.data(), look.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::perror("orv_screenshots: posix_spawn");
    return 2;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid)
    return 2;
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  std::fprintf(stderr, "orv_screenshots: the %s run ended by signal %d\n", Look, WTERMSIG(status));
  return 2;
}

} // namespace
} // namespace orv::ui::shots

int main(int argc, char** argv) {
  const std::string folder = std::filesystem::absolute(argc > 1 ? argv[1] : "screenshots").string();
  std::filesystem::create_directories(folder);
  if (argc > 3 && std::strcmp(argv[2], "--look") == 0)
    return orv::ui::shots::RunLook(folder, argv[3]);
  int failed = 0;
  for (const char* look : {"light", "dark"})
    if (const int status = orv::ui::shots::RunChild(folder, look); status != 0) {
      std::fprintf(stderr, "orv_screenshots: the %s run failed (%d)\n", look, status);
      ++failed;
    }
  return failed == 0 ? 0 : 1;
}
