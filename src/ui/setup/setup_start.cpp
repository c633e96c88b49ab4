#include "ui/setup/setup_start.h"

#include "installer/larch_conf_base.h"
#include "platform/environment.h"
#include "ui/setup/new_main.h"
#include "ui/start/qt_platform_check.h"

#include <QtWidgets/QApplication>

#include <iostream>
#include <optional>
#include <utility>

namespace orv::ui::setup {

static std::function<void(TfNewMain&)>& WizardShownHook() {
  static std::function<void(TfNewMain&)> hook;
  return hook;
}

void SetSetupWizardShownHook(std::function<void(TfNewMain&)> Hook) { WizardShownHook() = std::move(Hook); }

int SetupMain(int& Argc, char** Argv, const installer::TSetupContext& Context) {
  const std::vector<std::string> arguments(Argv + 1, Argv + Argc);
  bool ran = false;
  const int code = installer::HandleSetupCommandLine(arguments, Context, std::cout, ran);
  if (ran)
    return code;
  // Without a display that answers Qt would abort: the wizard is refused with its reason and
  // the usage. Qt reads the process's own environment, so that is the one asked.
  if (const std::string why = WindowPlatformProblem(platform::ProcessEnvironment); !why.empty()) {
    std::cerr << "orvsetup: " << why << " for the setup wizard; install without one with orvsetup /S\n"
              << installer::SetupUsageText();
    return 2;
  }
  std::optional<TQtStartGuard> start_guard(std::in_place, "orvsetup: the setup wizard could not start (",
                                           "); install without it with orvsetup /S");
  QApplication application(Argc, Argv);
  start_guard.reset();
  QApplication::setApplicationName("Setup SQL Larch");
  TfNewMain wizard(Context);
  wizard.show();
  if (const std::function<void(TfNewMain&)> hook = WizardShownHook())
    hook(wizard);
  return application.exec();
}

} // namespace orv::ui::setup
