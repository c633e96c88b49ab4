// The installer's wizard offscreen, with a stub updater carried by a test setup program: the
// pages and their gates, the data folders, the running check, the finish rows and Quit.

#include "core/manage_preferences.h"
#include "core/core_settings.h"
#include "core/preferences.h"
#include "core/web_settings.h"
#include "installer/net_check.h"
#include "setup_fixture.h"
#include "ui/setup/new_main.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextBrowser>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

namespace orv::ui::setup {
namespace {

namespace fs = std::filesystem;

// Drives the setup wizard through its own widgets, with the calls that would show a dialog, open a
// web page or start a program replaced by recorders. Open builds a fixture and a wizard on its
// context; a test then clicks through the pages and reads labels, report rows and stored
// preferences back. Install, uninstall and net check end from the event loop, so the helpers pump
// events until the wizard tells the end, and results are compared after that. The recorded lists
// belong to the test and not to the wizard, so they keep growing when one test opens several
// wizards.
class WizardTest : public ::testing::Test {
protected:
  // UpdaterCode is handed to the fixture for its stub updater. With an empty FilesJson the
  // one-argument constructor runs and the file list is left to the fixture. A further call in the
  // same test replaces both the fixture and the wizard, so nothing stored through the first pair
  // reaches the second.
  void Open(int UpdaterCode = 0, const std::string& FilesJson = {}) {
    FFixture = FilesJson.empty() ? std::make_unique<orv::test::TSetupFixture>(UpdaterCode)
                                 : std::make_unique<orv::test::TSetupFixture>(UpdaterCode, FilesJson);
    FWizard = std::make_unique<TfNewMain>(FFixture->Context());
    // No wait between the install steps, but they are still run by the event loop: a test has to
    // pump after starting an install, even with 0 here.
    FWizard->PauseMs = 0;
    FWizard->Inform = [this](const QString& Text) { FInformed.push_back(Text.toStdString()); };
    // The duration is joined to the text, so one string comparison checks both, as in "Connected
    // to SQL Larch website for 6000 ms".
    FWizard->Toast = [this](const QString& Text, int DurationMs) {
      FToasts.push_back(Text.toStdString() + " for " + std::to_string(DurationMs) + " ms");
    };
    FWizard->OpenWebSite = [this](const QString& Address) { FOpened.push_back(Address.toStdString()); };
    // Answers yes at once; a modal question would hold the test with nobody there to press a
    // button. A test that needs the moment of the question puts its own function here.
    FWizard->Confirm = [](const QString&) { return true; };
    FWizard->StartProgram = [this](const std::string& Program) { FStarted.push_back(Program); };
    FWizard->show();
    // Delivers the events that showing the window has queued; the tests read the filled fields
    // straight after Open.
    QApplication::processEvents();
  }
  // A click on a disabled button does nothing in Qt, so this cannot get past a page whose gate is
  // shut: on the licence page cbLicAgree has to be checked first.
  void Next() { FWizard->bAction->click(); }
  /// Runs the window's events until Done holds (at most TimeoutMs); whether it came.
  static bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 10000) {
    QElapsedTimer waited;
    waited.start();
    // processEvents returns once nothing is pending, so this loop polls Done and does not sleep.
    // The 20 ms limit keeps a steady stream of events from holding back the next look at Done and
    // at the clock.
    while (!Done() && waited.elapsed() < TimeoutMs)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met in the very last turn still counts as met.
    return Done();
  }
  /// "Verify Net Access", waited for: its answer comes back from the check's own thread.
  void VerifyNetAccess() {
    // The signal is emitted directly, as if the link had been clicked. Unlike a button's click()
    // this also gets through when the label is disabled, so the wizard itself has to refuse a
    // second check.
    emit FWizard->lTest->linkActivated("#");
    EXPECT_TRUE(PumpUntil([this] { return !FWizard->NetCheckRunning(); })) << "the net check's answer came";
  }
  /// From the first page to the finish page, the licence accepted: the install starts.
  void WalkToInstall() {
    Next();
    FWizard->cbLicAgree->setChecked(true);
    // The licence page is page 1, so the clicks go 1 to 2, 2 to 3, 3 to 4, and the fourth one
    // presses Install on page 4. With the click above that makes five.
    for (int i = 0; i < 4; ++i)
      Next();
  }
  /// The same, and the install waited for: its steps run from the event loop.
  void WalkToFinish() {
    WalkToInstall();
    EXPECT_TRUE(PumpUntil([this] { return !FWizard->Installing(); })) << "the install ended";
  }
  /// Uninstall, waited for: it runs from the event loop once the busy animation shows.
  void Uninstall() {
    // The count is taken before the click and the wait is for growth, because FInformed may
    // already hold messages from earlier in the test. The message is what marks the end, so an
    // uninstall that told nothing would run into the timeout.
    const size_t told = FInformed.size();
    FWizard->bUninstall->click();
    EXPECT_TRUE(PumpUntil([&] { return FInformed.size() > told; })) << "the uninstall was told";
  }
  // Row is the index in Rows. The tests below find the project folder in row 1, the report folder
  // in 2, the temp folder in 3, the settings in 4 and the application in 5.
  std::string RowText(int Row) const { return FWizard->Rows[static_cast<size_t>(Row)].Label->text().toStdString(); }

  std::unique_ptr<orv::test::TSetupFixture> FFixture;
  std::unique_ptr<TfNewMain> FWizard;
  /// The row of the report grid that holds Marker, -1 when it is not in the grid.
  int MarkerRow(QLabel* Marker) const {
    // indexOf gives the item's index in the layout, not its grid row, and -1 for a widget the
    // layout does not hold; getItemPosition turns the index into a row and a column.
    const int at = FWizard->RowGrid->indexOf(Marker);
    if (at < 0)
      return -1;
    int row = 0, column = 0, rows = 0, columns = 0;
    FWizard->RowGrid->getItemPosition(at, &row, &column, &rows, &columns);
    EXPECT_EQ(column, 0) << "markers stand in the marker column";
    return row;
  }
  /// Records, from inside the next event-loop turn, whether the busy animation shows.
  void SeeWaitOnNextTurn() {
    // A zero timer fires after the caller has returned to the event loop, so this must be called
    // just before the action to be watched, or from inside it. The wizard is the context object:
    // if it is destroyed first, the timer's function is not run.
    QTimer::singleShot(0, FWizard.get(), [this] { FWaitSeen.push_back(FWizard->gWait->isVisible()); });
  }

  std::vector<std::string> FInformed;
  std::vector<std::string> FToasts;
  std::vector<std::string> FOpened;
  std::vector<std::string> FStarted;
  std::vector<bool> FWaitSeen;
};

// Walks pages 0 to 4 and stops before Install. Page 1 is gated by the licence box and page 2 by
// the application folder; page 3 lets the untouched fields through.
TEST_F(WizardTest, PagesAndTheirGates) {
  Open();
  TfNewMain& w = *FWizard;
  EXPECT_TRUE(w.HasLoaded);
  EXPECT_EQ(w.CardPanel->currentIndex(), 0);
  EXPECT_TRUE(w.bUninstall->isVisible());
  EXPECT_FALSE(w.bPrev->isVisible());
  EXPECT_EQ(w.eAppFolder->text().toStdString(), FFixture->Home().Path("home/.local/opt"));
  EXPECT_EQ(w.lCurrentPType->text(), "Current set to Not Defined");
  EXPECT_TRUE(w.reRelNotes->toPlainText().contains("What this release brings")) << "notes from the resources";
  EXPECT_TRUE(w.reLic->toPlainText().contains("I Agree"));
  Next();
  EXPECT_EQ(w.CardPanel->currentIndex(), 1);
  EXPECT_FALSE(w.bUninstall->isVisible());
  EXPECT_FALSE(w.bAction->isEnabled()) << "the licence is not yet accepted";
  w.cbLicAgree->setChecked(true);
  EXPECT_TRUE(w.bAction->isEnabled());
  w.cbLicAgree->setChecked(false);
  EXPECT_FALSE(w.bAction->isEnabled());
  w.bPrev->click();
  EXPECT_EQ(w.CardPanel->currentIndex(), 0);
  EXPECT_TRUE(w.bUninstall->isVisible()) << "back on the first page, Uninstall is offered again";
  Next();
  w.cbLicAgree->setChecked(true);
  Next();
  EXPECT_EQ(w.CardPanel->currentIndex(), 2);
  // Two spaces are not an empty string, yet they shut the gate: a blank folder name counts as
  // none.
  w.eAppFolder->setText("  ");
  EXPECT_FALSE(w.bAction->isEnabled());
  w.eAppFolder->setText(QString::fromStdString(FFixture->Home().Path("apps")));
  EXPECT_TRUE(w.bAction->isEnabled());
  Next();
  EXPECT_EQ(w.CardPanel->currentIndex(), 3);
  Next();
  EXPECT_EQ(w.CardPanel->currentIndex(), 4);
  EXPECT_EQ(w.bAction->text(), "&Install");
  EXPECT_FALSE(w.eProxyServer->isEnabled());
  w.cbProxy->setChecked(true);
  EXPECT_TRUE(w.eProxyServer->isEnabled());
  EXPECT_EQ(w.ePassword->echoMode(), QLineEdit::Password);
}

// What an earlier run stored fills the first activation: the program folder shown as its base
// folder, the proxy (without its password), the update check and the project type; the
// Revert buttons wait until a project folder is chosen.
TEST_F(WizardTest, TheStoredChoicesFillTheFirstActivation) {
  // This first wizard is here for its fixture and its configuration, through which the earlier
  // choices are stored. A second Open would bring a new fixture and lose them, so the second
  // wizard is built by hand on the same one.
  Open();
  {
    installer::TMasterConfig& mc = FWizard->MC();
    // Stored with the program's own subfolder: ".../tools/orv/" has to come back in the field as
    // ".../tools".
    mc.CoreSettings().SetProgramFolder(true, FFixture->Home().Path("tools/orv/"));
    ASSERT_TRUE(mc.CoreSettings().SaveToRegistry());
    TPreferences& stored = mc.Preferences();
    stored.Proxy()->UseProxy = true;
    stored.Proxy()->Server = "proxy.example";
    stored.Proxy()->User = "ann";
    stored.Proxy()->Port = 3128;
    // The number is the index in cbAuth, so 2 selects "Digest". DefaultProjectType below works
    // alike: 2 is "Data Compare", after the prompt at 0 and "Schema Compare" at 1.
    stored.Proxy()->ProxyAuthType = 2;
    // A password is stored on purpose; without one the empty field checked below would prove
    // nothing.
    stored.Proxy()->SetPassword("secret");
    stored.GeneralSettings()->DefaultProjectType = 2;
    // Flipped rather than set, so the stored value differs from the initial one whichever that is.
    stored.GeneralSettings()->AutoUpdateCheck = !stored.GeneralSettings()->AutoUpdateCheck;
    ASSERT_TRUE(mc.ManagePreferences().SaveSettings());
  }
  const bool updates = FWizard->MC().Preferences().GeneralSettings()->AutoUpdateCheck;
  // This wizard has none of the recorders that Open installs, so the test just reads fields and
  // presses nothing. The expected update choice is read above, while the first wizard's
  // configuration still exists.
  FWizard = std::make_unique<TfNewMain>(FFixture->Context());
  FWizard->show();
  QApplication::processEvents();
  TfNewMain& w = *FWizard;
  EXPECT_EQ(w.eAppFolder->text().toStdString(), FFixture->Home().Path("tools"));
  EXPECT_TRUE(w.cbProxy->isChecked());
  EXPECT_TRUE(w.eProxyServer->isEnabled());
  EXPECT_EQ(w.eProxyServer->text(), "proxy.example");
  EXPECT_EQ(w.eUserName->text(), "ann");
  EXPECT_EQ(w.ePort->text(), "3128");
  EXPECT_EQ(w.cbAuth->currentIndex(), 2);
  EXPECT_EQ(w.ePassword->text(), "") << "the stored password is never shown";
  EXPECT_EQ(w.cbUpdates->isChecked(), updates);
  EXPECT_EQ(w.lCurrentPType->text(), "Current set to Data Compare");
  EXPECT_EQ(w.cbDefaultProjectType->currentIndex(), 2);
  // isHidden tells the button's own state. isVisible would be false for any button on a page that
  // is not the current one, and would pass here without proving anything.
  for (QPushButton* revert : {w.bRevertRep, w.bRevertScript, w.bRevertTemp})
    EXPECT_TRUE(revert->isHidden());
}

// "Use Default" resets the stored folders and leaves the fields as they are: the install later
// stores what the fields hold. Browsing starts in the field's folder.
TEST_F(WizardTest, UseDefaultLeavesTheFieldsAndBrowsingStartsInTheField) {
  Open();
  TfNewMain& w = *FWizard;
  // The field and the stored folder get different values, so the checks can tell which of the two
  // "Use Default" has changed.
  w.eReportFolder->setText("/srv/typed/");
  w.MC().Preferences().LarchFolders()->ReportFolder = "/srv/stored/";
  w.bDefault->click();
  EXPECT_EQ(w.eReportFolder->text(), "/srv/typed/");
  EXPECT_NE(w.MC().Preferences().LarchFolders()->ReportFolder, "/srv/stored/");
  QString started;
  // An empty string stands for a cancelled choice. The start folder is noted on the way, and the
  // same function serves both browse buttons below.
  w.ChooseFolder = [&](const QString& Start, const QString&) {
    started = Start;
    return QString();
  };
  w.bBrowseReportFolder->click();
  EXPECT_EQ(started, "/srv/typed/");
  EXPECT_EQ(w.eReportFolder->text(), "/srv/typed/") << "a cancelled browse changes nothing";
  w.eAppFolder->setText("/srv/apps");
  w.bBrowseAppFolder->click();
  EXPECT_EQ(started, "/srv/apps");
}

// On the configuration page the check uses the proxy typed there; Quit without "Run SQL Larch on
// Quit" starts nothing.
TEST_F(WizardTest, TheNetCheckTakesTheTypedProxyAndQuitStartsNothingUnasked) {
  Open();
  TfNewMain& w = *FWizard;
  std::string server_used = "(not called)";
  // This runs on the check's own thread. Writing server_used without a lock works because the test
  // reads it after VerifyNetAccess has seen the check end. A null Proxy and one with UseProxy off
  // are recorded alike.
  w.NetCheck = [&](const platform::TEnvironment&, const TLarchWebSettings* Proxy) {
    server_used = Proxy && Proxy->UseProxy ? Proxy->Server : std::string("(no proxy)");
    return installer::TNetCheckResult{true, "Connected to SQL Larch website"};
  };
  // The proxy is typed while page 0 is showing, so the first check must pass it by. The same
  // values, untouched, are used once page 4 is reached.
  w.cbProxy->setChecked(true);
  w.eProxyServer->setText("typed.example");
  w.ePort->setText("8080");
  VerifyNetAccess();
  EXPECT_EQ(server_used, "(no proxy)") << "off the configuration page the stored proxy is used";
  Next();
  w.cbLicAgree->setChecked(true);
  // Three clicks, from page 1 to page 4; a fourth would start the install.
  for (int i = 0; i < 3; ++i)
    Next();
  ASSERT_EQ(w.CardPanel->currentIndex(), 4);
  VerifyNetAccess();
  EXPECT_EQ(server_used, "typed.example");
  w.bCancel->click();
  EXPECT_TRUE(FStarted.empty());
  EXPECT_FALSE(w.isVisible());
}

// Pins the wording, the choice lists and the window's size as a user first meets them. The order
// of the two lists matters beyond the looks, since their indexes are what the preferences store.
TEST_F(WizardTest, ProductTextsAndChoicesOfTheFirstActivation) {
  Open();
  TfNewMain& w = *FWizard;
  EXPECT_EQ(w.windowTitle(), "SQL Larch Setup");
  EXPECT_EQ(w.size(), QSize(663, 648)) << "a fixed, borderless window";
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
  const std::pair<QLabel*, QString> labels[] = {
      {w.lFirstName, "Welcome to SQL Orv Summit"},
      {w.lSecondName, "SQL Orv Installation"},
      {w.lThirdName, "SQL Orv Summit Configuration"},
      {w.lDataFolders, "SQL Orv Data Folders"},
      {w.lLarchInstInfo,
       "SQL Orv Summit is a single executable application that can be run from any folder including from a "
       "network folder.\n\nInstalling SQL Larch for the first time or an SQL Larch update uses this same "
       "process. The SQL Larch application will be extracted and placed in your application folder."},
      {w.lDataFoldersInfo, "SQL Orv requires a read/writable folders to store its project list, project data, "
                           "temp files and other output. We recommend these folders are not shared network "
                           "folders."},
  };
  for (const auto& [label, text] : labels)
    EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
  EXPECT_EQ(w.cbLicAgree->text(), "I Agree");
  EXPECT_EQ(w.cbUpdates->text(), "Regularly check and notify me of software updates");
  EXPECT_EQ(w.cbProxy->text(), "Use Proxy for Internet");
  EXPECT_EQ(w.cbExecute->text(), "Run SQL Larch on Quit");
  EXPECT_EQ(w.bUninstall->text(), "Uninstall");
  EXPECT_EQ(w.bPrev->text(), "Previous");
  EXPECT_EQ(w.bCancel->text(), "Quit");
  EXPECT_EQ(w.bDefault->text(), "Use Default");
  const auto items = [](QComboBox* Box) {
    QStringList list;
    for (int i = 0; i < Box->count(); ++i)
      list << Box->itemText(i);
    return list;
  };
  EXPECT_EQ(items(w.cbDefaultProjectType), QStringList({"Select Default Project Type", "Schema Compare", "Data Compare"}));
  EXPECT_EQ(items(w.cbAuth), QStringList({"None", "Basic", "Digest", "NTLM"}));
  EXPECT_EQ(w.cbAuth->currentIndex(), 0);
  EXPECT_EQ(w.ePassword->echoMode(), QLineEdit::Password);
}

TEST_F(WizardTest, ANewProjectFolderSuggestsItsSubFoldersWithRevert) {
  Open();
  TfNewMain& w = *FWizard;
  // Kept so that Revert can be shown to bring back the text from before the browse.
  const QString report = w.eReportFolder->text();
  w.ChooseFolder = [](const QString&, const QString& Title) {
    EXPECT_EQ(Title, "Set Primary Project Folder");
    return QString("/srv/Work");
  };
  w.bBrowseDataFolder->click();
  // The chosen "/srv/Work" gets a closing slash, and the suggestions are built on it: "/srv/Work/"
  // gives "/srv/Work/Reports/".
  EXPECT_EQ(w.eDataFolder->text(), "/srv/Work/");
  EXPECT_EQ(w.eReportFolder->text(), "/srv/Work/Reports/");
  EXPECT_EQ(w.eScriptFolder->text(), "/srv/Work/Script/");
  EXPECT_EQ(w.eTempLocation->text(), "/srv/Work/Temp/");
  EXPECT_FALSE(w.bRevertRep->isHidden());
  // Each Revert acts on its own field: the report folder goes back and its button hides, while the
  // one for the temp folder stays on offer.
  w.bRevertRep->click();
  EXPECT_EQ(w.eReportFolder->text(), report);
  EXPECT_TRUE(w.bRevertRep->isHidden());
  EXPECT_FALSE(w.bRevertTemp->isHidden());
  // Browsing a single field hides its Revert.
  w.ChooseFolder = [](const QString&, const QString&) { return QString("/srv/tmp"); };
  w.bBrowseTempFolder->click();
  // A folder chosen for a single field is taken as it was given, with no slash added.
  EXPECT_EQ(w.eTempLocation->text(), "/srv/tmp");
  EXPECT_TRUE(w.bRevertTemp->isHidden());
}

// A real process under the main program's name stands in for the running application. The test
// sees the Install button held while that process lives and freed by RunTimer once it is gone.
TEST_F(WizardTest, ARunningMainProgramHoldsTheInstallUntilItEnds) {
  Open();
  TfNewMain& w = *FWizard;
  fs::create_directories(FFixture->InstallFolder());
  const std::string stub = FFixture->InstallFolder() + "/orvmain";
  // A copy of sleep gives a harmless long-running process whose executable is the orvmain of the
  // install folder.
  fs::copy_file("/bin/sleep", stub);
  // The child calls nothing but execl and _exit. After a fork it holds a copy of the Qt and test
  // state, and a plain exit would run that state's exit handlers a second time.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(stub.c_str(), stub.c_str(), "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  QElapsedTimer started;
  started.start();
  while (!w.MC().IsLarchRunning() && started.elapsed() < 3000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  w.CardPanel->setCurrentIndex(4);
  // The page is set directly, skipping the walk, so the step that prepares page 4 and looks for
  // the running program has to be called by hand.
  w.MakePage(4);
  EXPECT_FALSE(w.bAction->isEnabled());
  EXPECT_TRUE(w.RunTimer.isActive());
  EXPECT_EQ(w.RunTimer.interval(), 1000);
  EXPECT_EQ(w.lWarning2->text(), "SQL Orv is currently running. Please close the application before proceeding");
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // The process has been killed and also reaped by now; unreaped it would keep its entry in the
  // process table. The limit of 3000 ms leaves room for several ticks of the 1000 ms timer.
  QElapsedTimer waited;
  waited.start();
  while (!w.bAction->isEnabled() && waited.elapsed() < 3000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(w.bAction->isEnabled());
  EXPECT_FALSE(w.RunTimer.isActive());
}

TEST_F(WizardTest, FinishRowsAfterAStubInstallAndQuitStartsTheProgram) {
  Open();
  TfNewMain& w = *FWizard;
  w.cbDefaultProjectType->setCurrentIndex(2);
  w.cbProxy->setChecked(true);
  // Not a number, so the proxy is refused. That alone does not spoil the install: the settings row
  // tells both results, InstalledOK holds and the finish message stays the good one.
  w.ePort->setText("80x");
  WalkToFinish();
  EXPECT_EQ(w.CardPanel->currentIndex(), 5);
  EXPECT_TRUE(w.InstalledOK);
  EXPECT_EQ(RowText(5), "64-bit application installed");
  EXPECT_EQ(RowText(1), "Project folder created");
  EXPECT_EQ(RowText(2), "Report folder created");
  EXPECT_EQ(RowText(3), "Temp folder created");
  EXPECT_EQ(RowText(4), "Settings saved; Failed to configure proxy (Invalid Port)");
  EXPECT_FALSE(w.iWarn->isHidden());
  EXPECT_EQ(MarkerRow(w.iWarn), 4) << "the proxy warning marks the settings row";
  EXPECT_EQ(MarkerRow(w.iInfo), -1) << "after the install the marker goes with the finish message";
  EXPECT_FALSE(w.iInfo->isHidden());
  EXPECT_EQ(w.lMessage->text(), "SQL Orv has been installed and configured.");
  EXPECT_EQ(w.MC().Preferences().GeneralSettings()->DefaultProjectType, 2);
  EXPECT_FALSE(w.bAction->isVisible());
  EXPECT_TRUE(w.cbExecute->isChecked());
  w.bCancel->click();
  // Quit starts the program because cbExecute is checked once the install is done; the size is
  // asserted first since the next line indexes the list.
  ASSERT_EQ(FStarted.size(), 1u);
  EXPECT_EQ(FStarted[0], FFixture->InstallFolder() + "/orvmain");
}

// A script folder that cannot be made is told in the report folder's row (there is no script
// row); the choices of the wizard reach the stored preferences, and a project type left on its
// prompt changes nothing.
TEST_F(WizardTest, TheScriptFolderFailureAndTheStoredChoices) {
  Open();
  TfNewMain& w = *FWizard;
  // Read before the install, so it can be compared afterwards: index 0 in the box is the prompt,
  // which must not be stored as a type.
  const int project_type = w.MC().Preferences().GeneralSettings()->DefaultProjectType;
  w.cbDefaultProjectType->setCurrentIndex(0);
  // "plain-file" is a regular file, so no folder can be made beneath it. This fails for every
  // user, while a folder closed by permissions would still let root in.
  const std::string blocked = FFixture->Home().Folder().Write("plain-file", "x") + "/Script";
  w.eScriptFolder->setText(QString::fromStdString(blocked));
  w.cbUpdates->setChecked(!w.cbUpdates->isChecked());
  const bool updates = w.cbUpdates->isChecked();
  w.cbProxy->setChecked(true);
  w.ePort->setText("8080");
  WalkToFinish();
  EXPECT_EQ(RowText(2), "Cannot create the Script Folder \"" + blocked + "\"");
  EXPECT_FALSE(w.Rows[2].Tick->isHidden()) << "the report folder's tick stays";
  EXPECT_EQ(w.lMessage->text(), "Installed although check folder locations due to problems.");
  TPreferences& preferences = w.MC().Preferences();
  EXPECT_EQ(preferences.GeneralSettings()->DefaultProjectType, project_type);
  EXPECT_EQ(preferences.GeneralSettings()->AutoUpdateCheck, updates);
  EXPECT_TRUE(preferences.Proxy()->UseProxy);
  EXPECT_EQ(preferences.Proxy()->Port, 8080);
  EXPECT_EQ(RowText(4), "Settings saved");
}

// Settings that cannot be saved are told in the settings row with a cross, and the finish
// message says that something went wrong.
TEST_F(WizardTest, SettingsThatCannotBeSavedAreToldInTheirRow) {
  Open();
  TfNewMain& w = *FWizard;
  const fs::path settings_file = fs::path(w.MC().CoreSettings().ProjectFolder()) / kLarchOptionsFile;
  fs::remove(settings_file);
  // A folder with something inside stands where the settings file belongs. It can neither be
  // opened for writing nor be replaced by a renamed file, so saving fails whichever way it is
  // done.
  fs::create_directories(settings_file / "in the way");
  WalkToFinish();
  EXPECT_EQ(RowText(4), "Cannot save System Settings, check the project path");
  EXPECT_FALSE(w.Rows[4].Cross->isHidden());
  EXPECT_TRUE(w.Rows[4].Tick->isHidden());
  EXPECT_EQ(w.lMessage->text(), "Installed although check folder locations due to problems.");
}

// The same for the user's settings store (the registry's stand-in) that cannot be written.
TEST_F(WizardTest, ASettingsStoreThatCannotBeWrittenIsToldInTheSettingsRow) {
  Open();
  TfNewMain& w = *FWizard;
  const fs::path store = FFixture->Home().Path("home/.config/orv/settings.ini");
  fs::remove(store);
  // The same obstacle in the place of the other store. The row's text differs from the one in the
  // test before, which tells a maintainer which of the two could not be written.
  fs::create_directories(store / "in the way");
  WalkToFinish();
  EXPECT_EQ(RowText(4), "Failed to save system settings");
  EXPECT_FALSE(w.Rows[4].Cross->isHidden());
  EXPECT_EQ(w.lMessage->text(), "Installed although check folder locations due to problems.");
}

// The install's steps run from the event loop, with a pause between them: a close asked for
// meanwhile (the close button, Escape) waits for the last step, and the page buttons do nothing.
TEST_F(WizardTest, ACloseDuringTheInstallStepsWaitsForTheLastOne) {
  Open();
  TfNewMain& w = *FWizard;
  // With a pause the steps stay apart, so the requests below arrive while the install is still
  // under way.
  w.PauseMs = 1;
  WalkToInstall();
  ASSERT_EQ(w.CardPanel->currentIndex(), 5);
  EXPECT_TRUE(w.Installing()) << "the steps run from the event loop";
  // Four requests in a row, with no events run between them: close, Escape's reject and both page
  // buttons. The first two are remembered until the end, the other two are dropped.
  w.close();
  w.reject();
  w.bAction->click();
  w.bPrev->click();
  EXPECT_TRUE(w.isVisible()) << "the install goes on";
  EXPECT_EQ(w.CardPanel->currentIndex(), 5) << "no page change under the install";
  ASSERT_TRUE(PumpUntil([&] { return !w.Installing(); }));
  EXPECT_EQ(RowText(1), "Project folder created");
  EXPECT_EQ(RowText(3), "Temp folder created");
  EXPECT_EQ(RowText(4), "Settings saved");
  EXPECT_TRUE(w.InstalledOK);
  EXPECT_EQ(w.lMessage->text(), "SQL Orv has been installed and configured.");
  EXPECT_FALSE(w.isVisible()) << "the close asked for comes once the install has ended";
  // The delayed close is not Quit, so the program is not started.
  EXPECT_TRUE(FStarted.empty());
}

// The net check's answer comes back from its thread; a second "Verify Net Access" while one
// check is out starts none.
TEST_F(WizardTest, ASecondNetCheckWhileOneIsOutStartsNone) {
  Open();
  // Both are shared between the check's thread and the test's thread, hence atomic.
  std::atomic<int> calls{0};
  std::atomic<bool> release{false};
  FWizard->NetCheck = [&](const platform::TEnvironment&, const TLarchWebSettings*) {
    ++calls;
    // Holds the check open until the test lets it go, so the second link activation is certain to
    // meet one still out, whatever the speed of the machine.
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return installer::TNetCheckResult{true, "Connected to SQL Larch website"};
  };
  emit FWizard->lTest->linkActivated("#");
  emit FWizard->lTest->linkActivated("#");
  EXPECT_TRUE(FWizard->NetCheckRunning());
  EXPECT_TRUE(FToasts.empty()) << "the answer comes later, on the window's thread";
  // Has to come before the wait: the check cannot end without it. The wait also keeps these locals
  // in place until the check's thread has finished with them.
  release = true;
  ASSERT_TRUE(PumpUntil([&] { return !FWizard->NetCheckRunning(); }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FToasts, std::vector<std::string>{"Connected to SQL Larch website for 6000 ms"});
  EXPECT_TRUE(FWizard->lTest->isEnabled());
}

TEST_F(WizardTest, FinishMessages) {
  struct TCase {
    // The exit code of the stub updater, except for -1, which makes the loop put the application
    // folder beneath a plain file.
    int UpdaterCode;
    std::string FilesJson;
    bool BlankProject;
    const char* Message;
  };
  const TCase cases[] = {
      // A program that could not be installed is never reported as installed.
      {22, {}, false, "SQL Orv has NOT been installed."},
      {-1, {}, false, "SQL Orv has NOT been installed."},
      {0, {}, true, "Installed although check folder locations due to problems."},
      {0, R"({"not":"an array"})", false, "SQL Orv has NOT been installed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    // A new fixture and wizard for each case, so a failed install leaves nothing behind for the
    // next.
    Open(c.UpdaterCode, c.FilesJson);
    if (c.BlankProject)
      FWizard->eDataFolder->setText(" ");
    // An application folder that cannot be made: its row says so and nothing is installed.
    const std::string blocked = FFixture->Home().Folder().Write("plain-file", "x") + "/apps";
    if (c.UpdaterCode == -1)
      FWizard->eAppFolder->setText(QString::fromStdString(blocked));
    WalkToFinish();
    EXPECT_EQ(FWizard->lMessage->text(), c.Message);
    if (c.UpdaterCode == -1) {
      EXPECT_EQ(RowText(5), "Cannot create the App Folder64 \"" + blocked + "\"");
      EXPECT_TRUE(FWizard->MC().ExecFilename.empty());
    }
    if (c.UpdaterCode == 22) {
      // rfind with position 0 tries the start of the text alone, so a result of 0 means "begins
      // with"; whatever follows the reason is left open.
      EXPECT_EQ(RowText(5).rfind("Orvupdate install failed with exit code 22. Reason: a program of the install folder is running.", 0),
                0u)
          << RowText(5);
    }
    if (!c.FilesJson.empty()) {
      EXPECT_NE(RowText(5).find("Manifest field \"files\" must be an array of file entries."), std::string::npos)
          << RowText(5);
    }
    if (c.BlankProject) {
      EXPECT_EQ(RowText(1), "\" \" is an invalid folder name");
    }
    // Running the program is offered whenever it was installed, so also after folder problems, but
    // not where the message says it was not installed.
    EXPECT_EQ(FWizard->cbExecute->isVisible(), std::string(c.Message) != "SQL Orv has NOT been installed.");
  }
}

TEST_F(WizardTest, UninstallTellsItsOutcome) {
  Open();
  FWizard->Confirm = [this](const QString&) {
    // The wizard asks just before it starts the uninstall, so a timer queued here fires while the
    // uninstall is under way. Queued after Uninstall had returned, it would find the animation
    // hidden again.
    SeeWaitOnNextTurn();
    return true;
  };
  Uninstall();
  EXPECT_EQ(FWaitSeen, std::vector<bool>{true}) << "the busy animation runs during the uninstall";
  EXPECT_TRUE(FWizard->gWait->isHidden());
  ASSERT_EQ(FInformed.size(), 1u);
  EXPECT_EQ(FInformed[0], "SQL Orv was not found: there was nothing to uninstall.");
  EXPECT_TRUE(FWizard->isVisible()) << "nothing was removed: the wizard stays";
}

// The installed updater's outcome: a done uninstall is told and closes the wizard; a refused
// one is told and the wizard stays.
TEST_F(WizardTest, AnUninstallThroughTheInstalledUpdaterClosesTheWizardOnlyWhenDone) {
  for (int code : {22, 0}) {
    SCOPED_TRACE(code);
    Open();
    const std::string updater = FFixture->InstallFolder() + "/orvupdate";
    fs::create_directories(FFixture->InstallFolder());
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete and no longer open for writing when the wizard runs it. The next line gives it the
    // execute permission it needs to be started.
    std::ofstream(updater) << "#!/bin/sh\nexit " << code << "\n";
    fs::permissions(updater, fs::perms::owner_all);
    // The list outlives the wizard of the first round; without this the second round would find
    // two messages and fail the size check.
    FInformed.clear();
    Uninstall();
    ASSERT_EQ(FInformed.size(), 1u);
    if (code == 0) {
      EXPECT_EQ(FInformed[0], "SQL Orv has been uninstalled.");
      EXPECT_FALSE(FWizard->isVisible());
    } else {
      EXPECT_EQ(FInformed[0].rfind("SQL Orv uninstall failed with exit code 22.", 0), 0u) << FInformed[0];
      EXPECT_TRUE(FWizard->isVisible());
    }
    EXPECT_TRUE(FWizard->gWait->isHidden());
  }
}

// Without an installed updater the wizard removes the stored folder's main program itself,
// tells it in its dialog and closes.
TEST_F(WizardTest, AnUninstallWithoutAnUpdaterRemovesTheMainProgramAndCloses) {
  Open();
  const std::string base = fs::path(FFixture->InstallFolder()).parent_path().string();
  // The program lies in the parent of the install folder, and no orvupdate is put into the install
  // folder, which leaves the removal to the wizard.
  const std::string legacy = base + "/SQLORV7_64.exe";
  fs::create_directories(base);
  std::ofstream(legacy) << "old";
  Uninstall();
  ASSERT_EQ(FInformed.size(), 1u);
  EXPECT_EQ(FInformed[0], "SQL Orv has been uninstalled.");
  EXPECT_FALSE(fs::exists(legacy));
  EXPECT_FALSE(FWizard->isVisible());
}

// The finish page of a done install names a shared library the programs need and this system
// lacks, with the line that brings it, in a text the user can select and copy.
TEST_F(WizardTest, TheFinishNamesAMissingLibraryWithItsInstallLine) {
  Open();
  fs::create_directories(FFixture->InstallFolder());
  // One line holds the library's name and then the package that brings it; the message names the
  // first and the apt-get line the second. The invented name is missing everywhere, so the result
  // does not depend on the machine.
  std::ofstream(FFixture->InstallFolder() + "/orv-libraries.txt") << "liborv-not-on-any-system.so.7 orv-test-libs\n";
  WalkToFinish();
  ASSERT_TRUE(FWizard->InstalledOK);
  EXPECT_FALSE(FWizard->lLibraries->isHidden());
  EXPECT_EQ(FWizard->lLibraries->text(), "SQL Orv needs shared libraries that are missing on this system: "
                                         "liborv-not-on-any-system.so.7.\nsudo apt-get install orv-test-libs");
  EXPECT_TRUE(FWizard->lLibraries->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

// NetCheck is left as the wizard has it, so this is the real check. With no service address set it
// gives its answer without needing a network.
TEST_F(WizardTest, VerifyNetAccessReportsTheCheckInAToast) {
  Open();
  VerifyNetAccess();
  EXPECT_TRUE(FInformed.empty()) << "no box to dismiss";
  ASSERT_EQ(FToasts.size(), 1u);
  EXPECT_EQ(FToasts[0], "Connection failed (the web service address is not set) for 6000 ms");
  EXPECT_TRUE(FWizard->lTest->isEnabled());
  EXPECT_TRUE(FWizard->lTest->text().contains("Verify Net Access"));
  EXPECT_TRUE(FWizard->gWait->isHidden());
}

TEST_F(WizardTest, TheWindowKeepsAnsweringWhileTheNetCheckWaits) {
  Open();
  std::atomic<bool> checking{false};
  FWizard->NetCheck = [&](const platform::TEnvironment&, const TLarchWebSettings*) {
    checking = true;
    // Long enough for many ticks of the 20 ms probe: 300 / 20 is about 15, so a few late ones do
    // no harm.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    checking = false;
    return installer::TNetCheckResult{true, "Connected to SQL Larch website"};
  };
  // A timer of the window's thread fires while the request is still out.
  std::vector<std::string> seen;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // Keeps one sample, taken while the check is out. Were the check to block the window's thread,
    // the timer could not fire in that time and the list would stay empty.
    if (checking && seen.empty())
      seen.push_back(FWizard->lTest->text().toStdString() + (FWizard->gWait->isVisible() ? ", busy" : ", idle") +
                     (FWizard->lTest->isEnabled() ? ", enabled" : ", disabled"));
  });
  probe.start(20);
  VerifyNetAccess();
  probe.stop();
  EXPECT_EQ(seen, std::vector<std::string>{"Checking..., busy, disabled"});
  EXPECT_EQ(FToasts, std::vector<std::string>{"Connected to SQL Larch website for 6000 ms"});
  EXPECT_TRUE(FWizard->gWait->isHidden());
}

TEST_F(WizardTest, WebButtonProxyLabelsAndTheBusyAnimation) {
  Open();
  TfNewMain& w = *FWizard;
  EXPECT_TRUE(w.gWait->isHidden()) << "hidden at start";
  w.bWeb->click();
  EXPECT_EQ(FOpened, std::vector<std::string>{kSetupWebSite});
  // The proxy labels follow the proxy box with their fields.
  ASSERT_EQ(w.ProxyLabels.size(), 5u);
  // The last false matters: it shows that the labels and fields also go back to disabled after
  // having been enabled.
  for (bool on : {false, true, false}) {
    w.cbProxy->setChecked(on);
    for (QWidget* label : w.ProxyLabels)
      EXPECT_EQ(label->isEnabled(), on);
    EXPECT_EQ(w.ePort->isEnabled(), on);
  }
  // The install shows the animation while it runs and hides it at the end.
  Next();
  w.cbLicAgree->setChecked(true);
  for (int i = 0; i < 3; ++i)
    Next();
  // Queued before the click that starts the install, so it looks at the animation early, before
  // the steps have run out.
  SeeWaitOnNextTurn();
  Next();
  ASSERT_TRUE(PumpUntil([&] { return !w.Installing(); }));
  EXPECT_EQ(FWaitSeen, std::vector<bool>{true});
  EXPECT_TRUE(w.gWait->isHidden());
}

TEST_F(WizardTest, TheInProgressMarkerStandsInItsOwnRow) {
  Open();
  WalkToFinish();
  TfNewMain& w = *FWizard;
  EXPECT_EQ(MarkerRow(w.iInfo), -1) << "the finish message holds the marker at the end";
  // The rows are out of order, so the marker has to move up as well as down, and each time must
  // leave the row it stood in before.
  for (int row : {5, 1, 3}) {
    SCOPED_TRACE(row);
    // State 1 puts the marker into the row and shows it; state 2 hides it and shows the row's
    // tick.
    w.ReportRow(row, 1, "working");
    EXPECT_EQ(MarkerRow(w.iInfo), row);
    EXPECT_FALSE(w.iInfo->isHidden());
    w.ReportRow(row, 2, "done");
    EXPECT_TRUE(w.iInfo->isHidden());
    EXPECT_FALSE(w.Rows[static_cast<size_t>(row)].Tick->isHidden());
  }
}

TEST_F(WizardTest, ADarkDesktopGetsTheDarkLookAndItsStyleIsStored) {
  // Set before Open, because the wizard takes up the dark look while it is made and shown.
  ApplySetupStyle(true);
  Open();
  EXPECT_TRUE(FWizard->DarkMode);
  EXPECT_EQ(FWizard->lHint->text(), "Dark Mode detected");
  const int before = FWizard->MC().Preferences().EditorSettings()->CurrentStyle;
  WalkToFinish();
  EXPECT_EQ(FWizard->MC().Preferences().EditorSettings()->CurrentStyle, 2);
  EXPECT_NE(before, 2);
  // A light desktop leaves the stored style alone.
  ApplySetupStyle(false);
  Open();
  EXPECT_FALSE(FWizard->DarkMode);
  WalkToFinish();
  // The expected value comes from the first fixture, before its install: both fixtures start with
  // the same stored style, and this one must still have it.
  EXPECT_EQ(FWizard->MC().Preferences().EditorSettings()->CurrentStyle, before);
}

TEST(SetupToast, LineBreaksAndTheLinkAsTheMainProgramShowsThem) {
  EXPECT_EQ(SetupToastText("a<br>b</br>c").toStdString(), "a\nb\nc");
  // The link goes together with its text, and the spaces on both sides stay, hence the two in "see
  // now".
  EXPECT_EQ(SetupToastText("see <a href=\"x\">here</a> now").toStdString(), "see  now");
  EXPECT_EQ(SetupToastText("Connection failed (timeout)").toStdString(), "Connection failed (timeout)");
}

TEST(SetupStyle, DarkByTheWindowColourRule) {
  // The limit lies right here: a grey of 128 is dark, and one step more in red alone makes it
  // light.
  EXPECT_TRUE(IsDarkWindowColor(128, 128, 128));
  EXPECT_FALSE(IsDarkWindowColor(129, 128, 128));
  // Index 2 is also the number that the dark desktop test expects in CurrentStyle, so moving a
  // name in this list would change what a stored style means.
  EXPECT_EQ(SetupStyleNames()[2], kSetupDarkStyle);
}

} // namespace
} // namespace orv::ui::setup

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is being constructed, so this must come first;
  // the tests then run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The one application object for the whole run. Widgets cannot be made without it, and looks
  // applied to it carry over from test to test.
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
