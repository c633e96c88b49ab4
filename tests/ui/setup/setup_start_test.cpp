// orvsetup's own start, run in this process as the program runs it: without switches it shows
// the wizard, which a user walks from its first page to the install; the staged updater gets
// the install request, the finish page tells the outcome, and Quit starts the installed
// program and ends the program with 0. The setup file carries a small package and a stub
// updater that writes down its arguments.

#include "core/core_settings.h"
#include "setup_fixture.h"
#include "ui/setup/new_main.h"
#include "ui/setup/setup_start.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace orv::ui::setup {
namespace {

namespace fs = std::filesystem;

std::string WithoutTrailingSlash(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/')
    Path.pop_back();
  return Path;
}

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A setup file in Home carrying a one-file package and an updater that writes its arguments,
/// one a line, into ArgumentsFile and ends with 0.
std::string WriteSetupFile(const orv::test::TInstallerHome& Home, const std::string& ArgumentsFile) {
  const std::string manifest = R"({"format_version":1,"package_id":"orv-test","package_version":"7.3.5.11",
      "architecture":"x64","payload_root":"payload","main_executable":"orvmain",
      "files":[{"source":"orvmain","target":"orvmain","kind":"app"}]})";
  const std::string package =
      orv::test::ZipOf({{"orvupdate-package.json", manifest}, {"payload/orvmain", "main"}}, Home.Path("package.zip"));
  const std::string updater = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + ArgumentsFile + "'\nexit 0\n";
  const std::string setup = Home.Path("orvsetup-7.3.5.11-x64");
  std::ofstream(setup, std::ios::binary) << "setup" << package << updater
                                         << installer::ComposePayloadTrailer(package, updater);
  ::chmod(setup.c_str(), 0755);
  return setup;
}

/// Runs Step every 50 ms until it answers true, or gives up after TimeoutMs and runs GiveUp.
void EveryTurnUntil(QObject* Owner, std::function<bool()> Step, std::function<void()> GiveUp,
                    int TimeoutMs = 60000) {
  auto* timer = new QTimer(Owner);
  auto* elapsed = new int(0);
  QObject::connect(timer, &QTimer::timeout, Owner, [timer, elapsed, Step, GiveUp, TimeoutMs] {
    *elapsed += timer->interval();
    if (Step() || *elapsed >= TimeoutMs) {
      if (*elapsed >= TimeoutMs)
        GiveUp();
      timer->stop();
      delete elapsed;
      timer->deleteLater();
    }
  });
  timer->start(50);
}

TEST(SetupStart, WithoutSwitchesTheWizardOpensInstallsAndQuitStartsTheProgram) {
  const orv::test::TInstallerHome home;
  const std::string arguments_file = home.Path("updater-arguments.txt");
  const installer::TSetupContext context = home.Context(WriteSetupFile(home, arguments_file));
  const std::string install_folder = home.Path("home/.local/opt/orv");

  bool finished = false;
  std::string started_program;
  SetSetupWizardShownHook([&](TfNewMain& Wizard) {
    Wizard.PauseMs = 0;
    Wizard.StartProgram = [&started_program](const std::string& Program) { started_program = Program; };
    QTimer::singleShot(0, &Wizard, [&Wizard, &finished, &install_folder] {
      // What the start shows: the wizard itself, on its first page, filled by its first
      // activation from the stored choices (none yet: this user's own program folder).
      EXPECT_TRUE(Wizard.isVisible());
      EXPECT_EQ(Wizard.windowTitle().toStdString(), "SQL Larch Setup");
      EXPECT_EQ(QApplication::applicationName().toStdString(), "Setup SQL Larch");
      EXPECT_TRUE(Wizard.HasLoaded);
      EXPECT_EQ(Wizard.CardPanel->currentIndex(), 0);
      EXPECT_EQ(Wizard.lFirstName->text().toStdString(), "Welcome to SQL Orv Summit");
      EXPECT_TRUE(Wizard.bUninstall->isVisible());
      EXPECT_EQ(WithoutTrailingSlash(Wizard.eAppFolder->text().toStdString()),
                fs::path(install_folder).parent_path().string());
      // The user's path: the licence accepted, every page passed, then "Install".
      Wizard.bAction->click();
      EXPECT_FALSE(Wizard.bAction->isEnabled()) << "the licence not yet accepted";
      Wizard.cbLicAgree->setChecked(true);
      for (int page = 2; page <= 5; ++page) {
        if (!Wizard.bAction->isEnabled()) {
          ADD_FAILURE() << "no way on from page " << page - 1;
          Wizard.close();
          return;
        }
        Wizard.bAction->click();
      }
      EveryTurnUntil(
          &Wizard,
          [&Wizard, &finished] {
            if (!Wizard.lMessage->isVisible())
              return false;
            finished = true;
            EXPECT_EQ(Wizard.lMessage->text().toStdString(), "SQL Orv has been installed and configured.");
            EXPECT_TRUE(Wizard.cbExecute->isChecked());
            Wizard.bCancel->click();
            return true;
          },
          [&Wizard] {
            ADD_FAILURE() << "the install did not finish";
            Wizard.close();
          });
    });
  });
  std::string program = "orvsetup";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  const int status = SetupMain(argc, argv, context);
  SetSetupWizardShownHook(nullptr);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(finished);
  // The staged updater was given the install of the carried package into the product folder.
  const std::string arguments = ReadText(arguments_file);
  EXPECT_NE(arguments.find("/install\n/caller=setup\n/package="), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("/installpath=" + install_folder + "\n"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("/quiet\n"), std::string::npos) << arguments;
  // "Run SQL Larch on Quit" (ticked by the finish) started the installed program.
  EXPECT_EQ(started_program, install_folder + "/orvmain");
  // The folders the wizard showed are stored for the main program's first start.
  TLarchCoreSettings settings("orvsetup", "orvsetup", context.Env);
  ASSERT_NE(settings.LoadFromRegistry(), TRegistryResult::rrNone);
  EXPECT_EQ(WithoutTrailingSlash(settings.LarchData().App64Folder), fs::path(install_folder).parent_path().string());
}

TEST(SetupStart, AConsoleSwitchRunsWithoutTheWizard) {
  // A mistyped switch is refused before any window could open: no Qt application is made.
  const orv::test::TInstallerHome home;
  std::string program = "orvsetup";
  std::string wrong = "/X";
  char* argv[] = {program.data(), wrong.data(), nullptr};
  int argc = 2;
  bool shown = false;
  SetSetupWizardShownHook([&shown](TfNewMain&) { shown = true; });
  EXPECT_EQ(SetupMain(argc, argv, home.Context()), 2);
  SetSetupWizardShownHook(nullptr);
  EXPECT_FALSE(shown);
  EXPECT_EQ(QApplication::instance(), nullptr);
}

} // namespace
} // namespace orv::ui::setup

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The start makes its own application; it finds the offscreen platform as a user's desktop.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  return RUN_ALL_TESTS();
}
