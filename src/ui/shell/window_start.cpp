#include "ui/shell/window_start.h"

#include "app/single_instance.h"
#include "app/window_start.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "platform/cancel_signals.h"
#include "ui/base/app_message_hook.h"
#include "ui/base/larch_application.h"
#include "ui/base/main_thread_pump.h"
#include "ui/base/ui_log.h"
#include "ui/base/ui_resources.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/projects/preferences_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "ui/start/qt_platform_check.h"
#include "ui/theme/color_list.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"

#include <QtCore/QPointer>

#include <memory>
#include <mutex>
#include <optional>

namespace orv::ui {

namespace {

// What the single-instance listener (a thread of its own) may reach of the window: it posts
// into the main-thread queue, and only while the window runs.
class TWindowLink {
public:
  TWindowLink(TMainThreadQueue& Queue, TfMainWindow& Master) : FQueue(&Queue), FMaster(&Master) {}

  /// False once the window has closed.
  bool Post(std::function<void(TfMainWindow&)> Call) {
    std::lock_guard lock(FMutex);
    if (!FQueue)
      return false;
    QPointer<TfMainWindow> master = FMaster;
    FQueue->Post([master, Call = std::move(Call)] {
      if (master)
        Call(*master);
    });
    return true;
  }

  void Close() {
    std::lock_guard lock(FMutex);
    FQueue = nullptr;
  }

private:
  std::mutex FMutex;
  TMainThreadQueue* FQueue;
  QPointer<TfMainWindow> FMaster;
};

/// The preferences' project folder, else the core settings' one.
std::string ProjectFolder(const TManagePreferences& Preferences) {
  if (const TPreferences* preferences = Preferences.Preferences())
    if (const TLarchFolders* folders = preferences->LarchFolders(); folders && !folders->ProjectFolder.empty())
      return folders->ProjectFolder;
  return Preferences.CoreSettings().ProjectFolder();
}

std::function<void(TfMainWindow&)>& WindowShownHook() {
  static std::function<void(TfMainWindow&)> hook;
  return hook;
}

/// Long enough to read a message that names two files.
constexpr int kSettingsResetToastMs = 20000;

} // namespace

void SetWindowShownHook(std::function<void(TfMainWindow&)> Hook) { WindowShownHook() = std::move(Hook); }

int RunDesktopWindow(TWindowStartArgs& Args) {
  if (const TBrowserTabSupport* browser = BrowserTabs(); browser && browser->BeforeApplication)
    browser->BeforeApplication();
  // What the check before the start could not foresee (an X server that refuses us) is a
  // message and exit status 2, never Qt's abort.
  std::optional<TQtStartGuard> start_guard(std::in_place, "orvmain: the window could not start (",
                                           "); run projects with /Q (see orvmain --help)");
  TLarchApplication app(Args.Argc, Args.Argv);
  start_guard.reset();
  InitUiResources();
  InstallAppMessageFilter();
  TMainThreadQueue queue;
  TMainThreadPump pump(queue);
  LarchThemeRegister();
  TThemeMgr::Instance()->RegisterSVGCollection(&MasterIcons(), 384);
  TThemeMgr::Instance()->SetSVGDefaultColor();
  SetColorList(MakeStartColorList(ProjectFolder(Args.Preferences)));
  TMasterServices services;
  services.Preferences = &Args.Preferences;
  services.Queue = &queue;
  TfMainWindow* dialogOwner = nullptr;
  services.MakePreferencesDialog = [&dialogOwner, &queue]() -> std::unique_ptr<TPreferencesDialog> {
    return std::make_unique<TQtPreferencesDialog>(dialogOwner, &queue,
                                                  dialogOwner ? dialogOwner->HintController() : nullptr);
  };
  TfMainWindow master(&Args.CmdLine, std::move(services));
  dialogOwner = &master;
  SetBaseAppMessageHook(&master);
  SetDialogMainForm(&master);
  app.SetErrorHandler([&master](const std::string& Text) { master.HandleAppException(Text); });
  master.show();
  // A damaged settings file was put aside and the defaults taken: the user learns it at once,
  // and where the old file is kept.
  if (const std::string& reset = Args.Preferences.ResetNotice(); !reset.empty())
    master.Toast("The " + reset.substr(4) + ".", kSettingsResetToastMs);
  // A project folder that had gone and was replaced (with an empty project list), or stored
  // locations that could not be read or written: the user learns it before looking for them.
  std::string notices;
  for (const std::string& notice : Args.Preferences.CoreSettings().StartNotices())
    notices += (notices.empty() ? "" : "\r\n") + notice;
  if (!notices.empty())
    master.Toast(notices, kSettingsResetToastMs);
  auto link = std::make_shared<TWindowLink>(queue, master);
  Args.Instance.Listen(
      [link](int Monitor) {
        link->Post([Monitor](TfMainWindow& Form) {
          SendWindowMessage(&Form, wmChangeMonitor, Monitor);
        });
      },
      [link] { return link->Post([](TfMainWindow& Form) { Form.BringToFront(); }); });
  // A failure a handler caught reaches the window's log; one the user would notice is also
  // shown, on the main thread, whichever thread caught it.
  SetDiagnosticHandler([link](const TDiagnosticLine& Line) {
    LogUiMessage("Caught failure [" + Line.Category + "]: " + Line.Text);
    if (Line.Tell == TDiagnosticTell::dtTellUser)
      link->Post([text = Line.Text](TfMainWindow& Form) { Form.Toast(text, TfMainWindow::kToastMs); });
  });
  // A cancelling signal closes the window as the user would.
  platform::InstallCancelSignals(
      [link](int) { link->Post([](TfMainWindow& Form) { Form.close(); }); });
  if (platform::CancelSignal())
    master.close();
  else if (WindowShownHook())
    WindowShownHook()(master);
  const int result = app.exec();
  SetDiagnosticHandler(nullptr);
  link->Close();
  app.SetErrorHandler(nullptr);
  SetColorList(nullptr);
  LarchThemeUnregister();
  platform::InstallCancelSignals(nullptr);
  if (const int signal = platform::CancelSignal())
    return platform::CancelledExitStatus(signal);
  if (result != 0)
    return result;
  if (master.ExitCode() != 0)
    return master.ExitCode();
  return ProcessExitStatus(Args.CmdLine.ExitErrorCode);
}

} // namespace orv::ui
