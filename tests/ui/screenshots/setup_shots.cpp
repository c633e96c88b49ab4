// The installer's wizard, the setup program's own window beside the main window: every page, the
// finish page after a stub install, and the finish page naming missing shared libraries. Each
// picture is of the wizard's window as the screen shows it.

#include "setup_fixture.h"
#include "shot_registry.h"
#include "ui/setup/new_main.h"
#include "ui/theme/style_colors.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <filesystem>
#include <fstream>

namespace orv::ui::shots {
namespace {

int ShootSetup(TfMainWindow&, const std::string& Folder, const std::string& Look) {
  int blank = 0;
  {
    orv::test::TSetupFixture fixture;
    setup::TfNewMain wizard(fixture.Context());
    wizard.PauseMs = 0;
    wizard.show();
    Settle();
    const char* pages[] = {"release", "licence", "app_folder", "data_folders", "config"};
    for (int page = 0; page < 5; ++page) {
      if (page == 1)
        wizard.cbLicAgree->setChecked(true);
      Settle();
      blank += SavePicture(OwnWindowPicture(wizard), Folder + "/setup_" + pages[page] + "_" + Look + ".png");
      wizard.bAction->click();
      Settle();
    }
    blank += SavePicture(OwnWindowPicture(wizard), Folder + "/setup_finish_" + Look + ".png");
    // A library the installed programs need that this machine lacks.
    std::filesystem::create_directories(fixture.InstallFolder());
    std::ofstream(fixture.InstallFolder() + "/orv-libraries.txt")
        << "libc.so.6 libc6\nlibQt6Widgets-missing.so.6 libqt6widgets6\nliborv-missing.so.1 liborv-missing1\n";
    wizard.EndFinish();
    Settle();
    blank += SavePicture(OwnWindowPicture(wizard), Folder + "/setup_libraries_" + Look + ".png");
  }
  // The wizard sets its own look on the application: put the look of the other sets back.
  ApplyStyle(Look == "dark" ? kFusionDarkStyleName : kFusionLightStyleName);
  Settle();
  return blank;
}

const bool registered = RegisterShotSet("setup", ShootSetup);

} // namespace
} // namespace orv::ui::shots
