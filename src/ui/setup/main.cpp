// orvsetup: installs SQL Orv through orvupdate, writes the main program's first settings and
// removes the product again. The command line is read before any widget exists, so the console
// switches run without a display; without them the wizard opens.

#include "installer/larch_conf_base.h"
#include "installer/master_config.h"
#include "platform/environment.h"
#include "ui/setup/new_main.h"
#include "ui/start/qt_platform_check.h"

#include <QtWidgets/QApplication>

#include <iostream>
#include <optional>

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const orv::installer::TSetupContext context = orv::installer::ProcessSetupContext();
  bool ran = false;
  const int code = orv::installer::HandleSetupCommandLine(arguments, context, std::cout, ran);
  if (ran)
    return code;
  // Without a display that answers Qt would abort: the wizard is refused with its reason and
  // the usage.
  if (const std::string why = orv::ui::WindowPlatformProblem(orv::platform::ProcessEnvironment); !why.empty()) {
    std::cerr << "orvsetup: " << why << " for the setup wizard; install without one with orvsetup /S\n"
              << orv::installer::SetupUsageText();
    return 2;
  }
  std::optional<orv::ui::TQtStartGuard> start_guard(std::in_place, "orvsetup: the setup wizard could not start (",
                                                    "); install without it with orvsetup /S");
  QApplication application(argc, argv);
  start_guard.reset();
  QApplication::setApplicationName("Setup SQL Larch");
  orv::ui::setup::TfNewMain wizard(context);
  wizard.show();
  return application.exec();
}
