// The preferences dialog offscreen over a project folder in a private home: its width under a
// narrow owner, what Save writes from bad or untouched boxes, the folder checks, the card for a
// new project folder holding an older list, and the test e-mail against loopback SMTP sinks.

#include "ui/projects/preferences_form.h"

#include "app/web_test_support.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "core/web_settings.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/hints_types.h"
#include "ui/support/a11y_audit.h"
#include "ui/theme/color_list.h"
#include "ui/theme/style_colors.h"
#include "ui/dialogs/color_manager_form.h"
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Reads the whole file in binary mode, so that two reads can be compared byte for byte. A file
// that cannot be opened comes back as an empty string, just like an empty file, so a test that
// cares about the difference has to ask fs::exists as well.
std::string ReadAll(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test its own home folder, a project folder with a settings file already saved in it,
// and an owner widget for the dialog. Tests change values through FManager, open a dialog over
// them with Open, and check what reached the disk with Reloaded. Dialogs are locals of the tests,
// so they are gone before FOwner and FQueue, which they were given.
class PreferencesFormTest : public ::testing::Test {
protected:
  // The steps build on each other: the folder has to exist before the core settings are pointed at
  // it, and the manager is made from those core settings. An ASSERT that fails here keeps the test
  // body from running at all.
  void SetUp() override {
    // The closing slash is part of the value, since tests append names straight to it: FProjects +
    // "Reports" has to become a path inside the folder and not a sibling with a longer name.
    FProjects = (FHome.Documents() / "SQL Orv").string() + "/";
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    // Saving at once puts a settings file on disk. Tests that compare the file before and after an
    // action, or that load it with a second manager, depend on it being there from the start.
    ASSERT_TRUE(FManager->SaveSettings());
    // 95 percent of 1200 is 1140, which is more than the dialog's designed 933, so the width limit
    // stays out of the way unless a test narrows the owner itself.
    FOwner.resize(1200, 800);
  }

  /// A fresh manager that reads what was saved.
  std::unique_ptr<TManagePreferences> Reloaded() {
    // A second manager is used because FManager still holds the values in memory: checking
    // FManager would pass even if nothing had been written to the file.
    auto manager = std::make_unique<TManagePreferences>(*FCore);
    EXPECT_TRUE(FManager->Preferences() != nullptr);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns something.
    EXPECT_TRUE(manager->LoadSettings(FProjects));
    return manager;
  }

  // Fills the dialog from FManager's preferences as they stand in memory, so a test may set a
  // value on FManager and call Open without saving first. The dialog is loaded but not shown;
  // tests that need visibility, key events or focus call show themselves.
  std::unique_ptr<TfPreferences> Open() {
    auto dialog = std::make_unique<TfPreferences>(&FOwner, &FQueue);
    dialog->Load(*FManager);
    return dialog;
  }

  // The settings file lies directly in the project folder, and its name comes from the same
  // constant the core uses, so a renamed file does not leave the comparisons looking at a stale
  // path.
  fs::path SettingsFile() const { return fs::path(FProjects) / (std::string(kLarchOptionsCoreName) + ".xml"); }

  // Declared first and therefore destroyed last, after the managers and widgets that work on files
  // below it. Keep it ahead of the other members when adding new ones.
  orv::test::TSettingsHome FHome;
  std::string FProjects;
  // Handed to each dialog. Nothing runs it in the background: work posted to it waits until a test
  // processes it, which is what WaitForTestEmail does for the mail tests.
  TMainThreadQueue FQueue;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  QWidget FOwner;
};

TEST_F(PreferencesFormTest, ANarrowOwnerGivesNinetyFivePercentOfItsWidth) {
  FOwner.resize(900, 700);
  // 0.95 * 900 = 855. The temporary dialog lives until the end of the full expression, so its
  // width is read before it is destroyed. The owner has to be resized before Open, because the
  // width is settled by the time Open returns.
  EXPECT_EQ(855, Open()->width());
  FOwner.resize(1024, 700);
  // 95 percent of 1024 would be about 972, above the designed 933, so the designed width wins. The
  // two rules meet at an owner width of roughly 982.
  EXPECT_EQ(933, Open()->width()) << "a wide owner keeps the designed width";
}

TEST_F(PreferencesFormTest, SaveWritesTheBoxesAndFallsBackOnBadNumbers) {
  // 75 differs from the fallback of 30, so seeing it in the box proves that the stored value was
  // loaded and not a default.
  FManager->Preferences()->DBSettings()->ConnectionTimeout = 75;
  auto dialog = Open();
  EXPECT_EQ("75", dialog->eConTimeOut->text().toStdString());
  // Saved is what both timeouts must hold after the save. Blanks around a number are dropped, so "
  // 12 " gives 12, but the text must be a number as a whole: "4x" gives the fallback 30 and not 4.
  struct TCase {
    const char* Text;
    int Saved;
  } cases[] = {{"abc", 30}, {"", 30}, {" 12 ", 12}, {"4x", 30}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // One dialog serves every row of the table. SaveSettings is called directly because, unlike
    // bSaveClick, it is the write alone and leaves the dialog open for the next text.
    dialog->eConTimeOut->setText(c.Text);
    dialog->eCmdTimeOut->setText(c.Text);
    dialog->cbServerSide->setChecked(true);
    ASSERT_TRUE(dialog->SaveSettings()) << dialog->ErrorLine()->text().toStdString();
    auto saved = Reloaded();
    EXPECT_EQ(c.Saved, saved->Preferences()->DBSettings()->ConnectionTimeout);
    EXPECT_EQ(c.Saved, saved->Preferences()->DBSettings()->CommandTimeout);
    EXPECT_TRUE(saved->Preferences()->DBSettings()->ServerSide);
  }
}

// The Display page shows the stored tab name style: 1 is the project name, every other value
// (the first run's 2 among them) the database name; none leaves the box empty.
TEST_F(PreferencesFormTest, TheTabNameStyleBoxShowsTheStoredStyle) {
  const std::pair<int, const char*> cases[] = {{0, "Database Name"}, {1, "Project Name"}, {2, "Database Name"}, {7, "Database Name"}};
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    // Set in memory only; Open reads FManager, so no save is needed before the dialog shows the
    // value.
    FManager->Preferences()->GeneralSettings()->TabDisplay = stored;
    auto dialog = Open();
    EXPECT_EQ(dialog->cbTabStyle->currentText().toStdString(), shown);
    ASSERT_TRUE(dialog->SaveSettings()) << dialog->ErrorLine()->text().toStdString();
    // Compares only whether the style is 1 before and after the save. A stored 7 may be written
    // back as another number without failing here, as long as it does not turn into 1.
    EXPECT_EQ(Reloaded()->Preferences()->GeneralSettings()->TabDisplay == 1, stored == 1);
  }
}

// Every page of the dialog names its fields and buttons for a screen reader, and its hints keep
// their line breaks.
// The settings' check boxes with their captions and hints, and the cards' titles, in tables.
TEST_F(PreferencesFormTest, TheSettingsShowTheirCaptionsAndHints) {
  auto dialog = Open();
  struct TBox {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } boxes[] = {
      {"cbSavePass", "Default to true for Saving Password in projects",
       "Automatically check the save password option in new projects.\r\n\r\nSaved passwords are encrypted within the "
       "project files however the encryption \r\nshould not be considered strong encryption."},
      {"cbAutoChkMap", "Check Mapped Tables in Data Compare Projects",
       "Automatically check all mapped tables in data compare projects that can be compared"},
      {"cbAutoRefresh", "Set Refresh option as Active in Script Tab",
       "When checked all script tabs will by default switch on Automatic refresh.\r\n\r\nAutomatic refresh will re-run "
       "the schema compare when the corresponding script tab is closed"},
      {"cbFormatFile", "Format Saved XML Project Files",
       "When active SQL Larch will save a project file using a more human readable style.\r\nThe project files will be "
       "larger and take longer to load."},
      {"cbAutoSave", "Auto Save projects when closing tab",
       "Automatically save any unsaved projects changes when a tab is closed.\r\n\r\nThis does not apply to an "
       "application close, only an explicit project close."},
      {"cbPersistFilter", "When created always persist display filters between sessions",
       "Filters can be stored (persisted) within the project and \r\nare restored anytime the project runs. By default "
       "they\r\nare not persisted."},
      {"cbPSTextFilter", "Clear any text only filter in compare display between sessions",
       "In schema compare the results can be filtered by entering text\r\n into the text filter box. This filter will "
       "be saved if persist filters is active.\r\nCheck this option to prevent persisting the text filter."},
      {"cbPGSort", "Case insensitive Project Groups Sort ",
       "In the project manager the groups are normally sorted case sensitively. Check for case insensitive sort"},
      {"cbUpdates", "Regularly check and notify me of software updates",
       "SQL Larch will connect to our web server and check for software updates"},
      {"cbAllowDelete", "On Delete also delete Project file",
       "When deleting a project from project manager also delete the underlying project file from the file system."},
      {"cbAutoRunTab", "Auto Select Run Tab", "Upon running a project the run tab is immediately selected."},
      {"cbTab", "Tab Last Focused",
       "Use Ctrl+Tab or Ctrl+Shift+Tab to cycle through all tabs.\r\nOrder by last focused when checked otherwise by "
       "left to right order"},
      {"cbAllowMove", "Allow Tab Move",
       "Allow the main tabs to move by dragging to a new position.\r\n\r\nThe project manager tab always remains at tab "
       "position zero (Alt+0) and cannot be moved."},
      {"cbKeepSwitch", "Keep switch in session",
       "If a project is switched within schema compare so \r\nit scripts target to source then this option keeps that "
       "state even after the project is closed.\r\nHowever the state is lost when SQL Larch is shutdown."},
      {"cbTabs", "Leave Tab character in SQL Scripts",
       "All SQL Script editors convert tabs into spaces. Check to leave tabs unchanged"},
      {"cbAlternateRowColor", "Show Odd/Even color in PM",
       "When active the project manager list show normal background\r\nand then Odd background color for clarity"},
      {"cbServerSide", "Use Server Side Cursor", "If you are receiving timeout errors try using a Server Side cursor"},
      {"cbXact", "Use Set XAct_Abort On", "Set XAct_Abort On within scripts that use transactions."},
      {"cbSingleXAct", "Single Transaction XAact_Abort off",
       "XAct_Abort is set off during single transaction scripting. Overrides Use Set XAct_Abort for single "
       "transactions"},
      {"cbNoExec", "Single Transaction NoExec",
       "During Single transaction script use Set NoExec ON to prevent script execution after the first error"},
      {"cbMySQLEmbed", "Connect to Embedded MySQL", "Use Embedded MySQL connection style."},
      {"cbCleanPostgreSQL", "Enable clean PostgreSQL loader and scripting (preview)",
       "Use the clean PostgreSQL catalog loader for PostgreSQL projects."},
      {"cbProxy", "Use Proxy for Internet Connection", nullptr},
  };
  // The boxes are looked up by object name, so these names are part of what the test pins down:
  // renaming a box in the form makes findChild return null and stops the test at the ASSERT.
  for (const TBox& b : boxes) {
    SCOPED_TRACE(b.Name);
    auto* box = dialog->findChild<QCheckBox*>(b.Name);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(box->text().toStdString(), b.Caption);
    // A null hint, as for cbProxy, means the tool tip is not checked at all; it does not mean that
    // the tool tip must be empty.
    if (b.Hint) {
      // The table writes its line breaks as "\r\n" while the tool tip must hold plain "\n", so the
      // carriage returns are taken out of the expected text first: "projects.\r\n\r\nSaved" is
      // compared as "projects.\n\nSaved".
      EXPECT_EQ(box->toolTip(), QString::fromUtf8(b.Hint).remove(QLatin1Char('\r')));
    }
  }
  std::vector<std::string> titles;
  // cColor is left out of the list, since that card holds the colour manager with controls of its
  // own. The order of the names must match the order of the expected titles below, which are
  // compared as one vector.
  for (const char* card : {"cLocation", "cProject", "cDisplay", "cDBOptions", "cEmail", "cProxy", "cNewProjectFolder"}) {
    QWidget* page = dialog->cpCards->findChild<QWidget*>(card);
    ASSERT_NE(nullptr, page) << card;
    // findChild looks at direct children before deeper ones, in the order of the child list. A
    // card therefore passes only while its title is the first label found that way; a label added
    // ahead of it would be taken for the title.
    QLabel* first = page->findChild<QLabel*>();
    titles.push_back(first ? first->text().toStdString() : std::string());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"SQL Larch Folders", "Global Project Settings", "Display Settings",
                                              "Default Connection Settings", "Email Configuration",
                                              "Proxy Configuration", "Changed Project Folder"}));
  std::vector<std::string> sides;
  for (QToolButton* side : dialog->SideButtons)
    sides.push_back(side->text().toStdString());
  // The ampersands mark the keyboard mnemonics, and the seven letters L, P, D, C, B, E and X
  // differ from one another. A new or changed caption needs a letter that is still free, or one
  // key would serve two buttons.
  EXPECT_EQ(sides, (std::vector<std::string>{"&Locations", "&Project Settings", "&Display", "&Colors",
                                             "D&B Server Options", "&Email", "Pro&xy"}));
}

TEST_F(PreferencesFormTest, EveryPageNamesItsFieldsAndButtons) {
  auto dialog = Open();
  dialog->show();
  for (int page = 0; page < dialog->cpCards->count(); ++page) {
    // The stack shows one card at a time, so the cards are brought up in turn and the whole dialog
    // is audited for each. Faults in the side bar or the bottom buttons would thus be reported
    // once per card.
    dialog->cpCards->setCurrentIndex(page);
    // That card's two buttons get their captions when a changed folder brings it up.
    if (dialog->cpCards->currentWidget()->objectName() == "cNewProjectFolder")
      continue;
    const auto faults = test::A11yFaults(dialog.get());
    EXPECT_TRUE(faults.empty()) << dialog->cpCards->currentWidget()->objectName().toStdString() << "\n"
                                << test::DescribeA11yFaults(faults);
  }
  // The combo box has no text of its own to be read out as a name, so the caption standing beside
  // it has to be what a screen reader gets.
  EXPECT_EQ(test::AccessibleNameOf(dialog->cbTabStyle), "Tab Name Style:");
  const QString hint = dialog->findChild<QCheckBox*>("cbAllowMove")->toolTip();
  EXPECT_TRUE(hint.startsWith("Allow the main tabs to move by dragging to a new position.\n\nThe project")) << hint.toStdString();
  EXPECT_FALSE(hint.contains('\r'));
}

TEST_F(PreferencesFormTest, TheSideBarAndTheSettingCardsShareALightGreyUnderALightLook) {
  auto dialog = Open();
  // The grey checked below belongs to the light look only. The ASSERT stops the test with a clear
  // reason if it is started under another look, before the colour comparisons fail one by one.
  ASSERT_TRUE(IsInLightRange(384)) << "the tests run under a light look";
  for (const char* name : {"pSideBar", "cLocation", "cProject", "cDisplay", "cDBOptions", "cEmail", "cProxy"}) {
    SCOPED_TRACE(name);
    auto* area = dialog->findChild<QWidget*>(name);
    ASSERT_NE(area, nullptr);
    // The palette alone is not enough: a child widget that does not fill its background lets its
    // parent show through, whatever its Window colour says. Both properties are needed for the
    // grey to appear.
    EXPECT_TRUE(area->autoFillBackground());
    EXPECT_EQ(area->palette().color(QPalette::Window), QColor(230, 230, 230));
  }
  EXPECT_FALSE(dialog->findChild<QWidget*>("cColor")->autoFillBackground()) << "the colour manager keeps its own";
}

TEST_F(PreferencesFormTest, FolderChecksWarnButSaveStillSaves) {
  auto dialog = Open();
  // Index 0 stands for no chosen project type, which gives the folder check something to complain
  // about while the folder itself is acceptable.
  dialog->cbDefaultProjectType->setCurrentIndex(0);
  dialog->eReportFolder->setText(QString::fromStdString(FProjects + "Reports"));
  // Called directly in place of moving the focus, so the test does not depend on focus events
  // reaching an offscreen dialog that was not even shown.
  dialog->FolderEditExit(dialog->eReportFolder);
  EXPECT_EQ(FProjects + "Reports/", dialog->eReportFolder->text().toStdString()) << "the folder gains its delimiter";
  EXPECT_EQ("A project type must be selected", dialog->TimedMessage());
  EXPECT_TRUE(dialog->TimedMessageIsError());
  // The warning from the folder check is still the last message at this point. The click must save
  // and accept regardless, since the checks inform the user and do not block.
  dialog->bSaveClick();
  EXPECT_EQ(TfPreferences::Accepted, dialog->result()) << dialog->ErrorLine()->text().toStdString();
  EXPECT_EQ(FProjects + "Reports/", Reloaded()->Preferences()->LarchFolders()->ReportFolder);

  // A project folder that does not exist puts every folder back as stored.
  auto second = Open();
  // The bad path is in the project folder box, yet the check is set off by leaving the script
  // folder box. The check looks at the project folder whichever box was left, and then restores
  // both edits.
  second->eDataFolder->setText(QString::fromStdString(FProjects + "nowhere"));
  second->eScriptFolder->setText("/tmp/elsewhere/");
  second->FolderEditExit(second->eScriptFolder);
  EXPECT_EQ("The path does not exist", second->TimedMessage());
  EXPECT_EQ(FProjects, second->eDataFolder->text().toStdString());
  EXPECT_EQ(FManager->Preferences()->LarchFolders()->ScriptFolder, second->eScriptFolder->text().toStdString());
  // This folder does not exist either, so the message also shows that forbidden characters are
  // reported ahead of a missing path.
  second->eDataFolder->setText(QString::fromStdString(FProjects + "a|b"));
  second->FolderEditExit(second->eReportFolder);
  EXPECT_EQ("The path has invalid content", second->TimedMessage());
}

TEST_F(PreferencesFormTest, ANewFolderWithAnOlderListOffersLoadNowWithoutWritingSettings) {
  const fs::path other = fs::path(FHome.Documents()) / "Other Projects";
  fs::create_directories(other);
  const std::string otherFolder = other.string() + "/";
  // The temporary stream is closed at the end of the statement, so the list is complete on disk
  // before the dialog looks into the folder. The manager supplies the file name, which keeps the
  // test free of the naming rule.
  std::ofstream(FManager->GetListProspectiveFilename(otherFolder, true)) << "<ProjectList/>";
  const std::string before = ReadAll(SettingsFile());
  // The time stamp is kept beside the content because a rewrite with identical bytes would not
  // show up in the text comparison.
  const auto stamp = fs::last_write_time(SettingsFile());

  auto dialog = Open();
  // The path is entered without its closing slash, while otherFolder has one. The later
  // comparisons with otherFolder therefore also show that the slash is added on the way.
  dialog->eDataFolder->setText(QString::fromStdString(other.string()));
  dialog->eDataFolderExit();
  ASSERT_EQ(7, dialog->CurrentCard()) << "the new-folder card shows";
  // While the card waits for a decision the normal Save is off; the user has to load, overwrite or
  // cancel the change first.
  EXPECT_FALSE(dialog->bSave->isEnabled());
  EXPECT_EQ("Load Now", dialog->bLoadNow->text().toStdString());
  EXPECT_EQ("Overwrite", dialog->bOverwrite->text().toStdString());
  // rfind with position 0 can only match at the very start, so a result of 0 means "begins with
  // otherFolder" and anything else is npos.
  EXPECT_EQ(0u, dialog->eReportFolder->text().toStdString().rfind(otherFolder, 0)) << "the sub-folders follow";
  dialog->bLoadNowClick();
  EXPECT_EQ(TfPreferences::Accepted, dialog->result());
  EXPECT_EQ(TPrefChangeState::pcsLoad, dialog->SaveState());
  EXPECT_EQ(otherFolder, FCore->ProjectFolder());
  EXPECT_EQ(before, ReadAll(SettingsFile())) << "Load Now writes no settings";
  EXPECT_EQ(stamp, fs::last_write_time(SettingsFile()));
  EXPECT_FALSE(fs::exists(other / (std::string(kLarchOptionsCoreName) + ".xml")));

  // An empty folder offers to save there instead; cancelling the change puts the folders back.
  const fs::path empty = fs::path(FHome.Documents()) / "Empty";
  fs::create_directories(empty);
  // Load Now above has moved the core settings to the other folder. Both the core's folder and the
  // one in the preferences are put back before the next Open, or the second dialog would start
  // from the wrong folder and the cancel check would compare against it.
  FCore->UpdateProjectFolder(FProjects);
  FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  auto second = Open();
  second->eDataFolder->setText(QString::fromStdString(empty.string()));
  second->eDataFolderExit();
  ASSERT_EQ(7, second->CurrentCard());
  EXPECT_EQ("Save Settings", second->bLoadNow->text().toStdString());
  EXPECT_EQ("Start Fresh", second->bOverwrite->text().toStdString());
  second->bCancelChangeClick();
  EXPECT_EQ(0, second->CurrentCard());
  EXPECT_EQ(FProjects, second->eDataFolder->text().toStdString());
  EXPECT_EQ(TPrefChangeState::pcsNone, second->SaveState());
}

// Starting fresh in an empty project folder points the window's colour list at it and writes the
// default colours there; the old folder's colour file is left as it was.
TEST_F(PreferencesFormTest, StartFreshInANewFolderMovesTheColourListThere) {
  auto colours = std::make_unique<TColorList>(FProjects);
  colours->SetDefaults();
  // A value written here on purpose, so that the old list can be told from the default colours
  // that a fresh start must bring.
  colours->Color("Grid.Hot").LightBackground = 0x010203;
  ASSERT_TRUE(colours->Save());
  const std::string old_file = ReadAll(fs::path(FProjects) / TColorList::kFileName);
  // The list is shared by the whole process, and the call takes ownership: colours is null
  // afterwards. The old file's content is read before this, while its path and state are still
  // known.
  SetColorList(std::move(colours));
  const fs::path fresh = fs::path(FHome.Documents()) / "Fresh";
  fs::create_directories(fresh);
  auto dialog = Open();
  dialog->eDataFolder->setText(QString::fromStdString(fresh.string()));
  dialog->eDataFolderExit();
  ASSERT_EQ(7, dialog->CurrentCard());
  ASSERT_EQ("Start Fresh", dialog->bOverwrite->text().toStdString());
  dialog->bOverwriteClick();
  // Fetched again after the click and not kept from before, because starting fresh may have
  // replaced the list object as well as its folder.
  TColorList* list = ColorList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FileName(), (fresh / TColorList::kFileName).string());
  EXPECT_TRUE(fs::exists(fresh / TColorList::kFileName));
  EXPECT_NE(list->BGColor("Grid.Hot"), 0x010203) << "a fresh start takes the default colours";
  EXPECT_EQ(old_file, ReadAll(fs::path(FProjects) / TColorList::kFileName));
  // Clears the shared list, so that a later test in the same process does not find one that points
  // into this test's folders.
  SetColorList(nullptr);
}

// A colour picked on the colour page reaches the colour file when the preferences are saved,
// and the window's list is loaded again from it.
TEST_F(PreferencesFormTest, AColourChangedOnTheColourPageIsSavedAndReloadedIntoTheWindowsList) {
  // Answers the colour page's dialogs without opening a window, since a modal dialog would wait
  // for a user who is not there. Confirm agrees, the messages are dropped, and PickColor returns
  // one fixed colour that the checks look for.
  struct TPicker : TColorPageDialogs {
    bool Confirm(QWidget*, const std::string&) override { return true; }
    void Error(QWidget*, const std::string&) override {}
    void Info(QWidget*, const std::string&) override {}
    std::optional<TColor> PickColor(QWidget*, TColor, const std::vector<std::string>&) override { return 0x0A0B0C; }
  };
  auto colours = std::make_unique<TColorList>(FProjects);
  colours->SetDefaults();
  ASSERT_TRUE(colours->Save());
  SetColorList(std::move(colours));
  auto dialog = Open();
  auto* page = dialog->findChild<TfColorManager*>();
  ASSERT_NE(page, nullptr);
  page->SetDialogs(std::make_unique<TPicker>());
  QTreeWidgetItem* hot = page->Tree()->topLevelItem(1)->child(4);
  // The item is reached by its position in the tree. This check makes a reordered tree stop the
  // test here, before another colour is changed and the checks on Grid.Hot fail for no visible
  // reason.
  ASSERT_EQ(hot->text(0).toStdString(), "Hot");
  // The item must be current before ColorDisplay is called: the button passed in says which of the
  // colour fields to change, and the tree's current item says for which entry.
  page->Tree()->setCurrentItem(hot);
  page->ColorDisplay(page->findChild<QToolButton*>("bBackLightPalette"));
  EXPECT_NE(ColorList()->Color("Grid.Hot").LightBackground, 0x0A0B0C) << "nothing before the save";
  dialog->bSaveClick();
  EXPECT_EQ(TfPreferences::Accepted, dialog->result()) << dialog->ErrorLine()->text().toStdString();
  // Read from disk into a list of its own, so the file is checked separately from the window's
  // list, which is looked at afterwards.
  TColorList saved(FProjects);
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.Color("Grid.Hot").LightBackground, 0x0A0B0C);
  EXPECT_EQ(ColorList()->Color("Grid.Hot").LightBackground, 0x0A0B0C) << "the window's list loaded again";
  SetColorList(nullptr);
}

// The window's dialog hands its hint controller to the dialog, whose Reset Warnings pauses it
// and clears what the user told each hint.
TEST_F(PreferencesFormTest, ResetWarningsResetsTheWindowsHints) {
  THintController hints((FHome.Root() / "Larchhints.json").string(), &FOwner);
  THintItem* hint = hints.HintMgr().AddHint();
  // Both fields are moved away from the values a reset must leave, false and 0; a hint that had
  // not been touched would pass the checks without any reset.
  hint->UserIgnored = true;
  hint->ShownCount = 3;
  TQtPreferencesDialog dialog(&FOwner, &FQueue, &hints);
  std::string shown;
  // Execute does not return until the dialog is closed, so the steps are queued first and run
  // inside its event loop. The lambda has to end with reject, which is what lets Execute return.
  QTimer::singleShot(0, &FOwner, [&] {
    auto* open = FOwner.findChild<TfPreferences*>();
    ASSERT_NE(nullptr, open);
    open->bResetWarns->click();
    // The message is copied into a local of the test while the dialog is open, because it is
    // checked after Execute has returned.
    shown = open->TimedMessage();
    open->reject();
  });
  // Execute answers false for a rejected dialog. The hints are reset all the same, since the
  // button acts at once and does not wait for a save.
  EXPECT_FALSE(dialog.Execute(*FManager));
  EXPECT_EQ("Your hints have been reset", shown);
  EXPECT_TRUE(hints.Paused());
  EXPECT_FALSE(hint->UserIgnored);
  EXPECT_EQ(0, hint->ShownCount);
}

TEST_F(PreferencesFormTest, ALongStoredMailPasswordStaysOutOfTheBoxAndIsKeptUntouched) {
  // A password whose stored (encrypted) form reaches 2048 characters.
  std::string longPassword(600, 'p');
  // The password is set before the first size check, then grown by one character and set again
  // until its stored form is long enough. GetPassword gives the stored form and GetPlainPassword
  // the readable one, so the loop measures the former and the later check uses the latter.
  for (FManager->Preferences()->Email()->SetPassword(longPassword);
       FManager->Preferences()->Email()->GetPassword().size() < 2048;
       FManager->Preferences()->Email()->SetPassword(longPassword))
    longPassword += 'p';
  ASSERT_TRUE(FManager->SaveSettings());
  {
    auto dialog = Open();
    EXPECT_TRUE(dialog->eEmailPass->text().isEmpty());
    // Another field is changed so that the save demonstrably writes the mail settings; otherwise a
    // save that skipped them would also seem to keep the password.
    dialog->eHost->setText("mail.test.example");
    ASSERT_TRUE(dialog->SaveSettings()) << dialog->ErrorLine()->text().toStdString();
  }
  auto saved = Reloaded();
  EXPECT_EQ("mail.test.example", saved->Preferences()->Email()->Server);
  EXPECT_EQ(longPassword, saved->Preferences()->Email()->GetPlainPassword()) << "an untouched box keeps it";

  FManager->Preferences()->Email()->SetPassword("short-one");
  auto dialog = Open();
  EXPECT_EQ("short-one", dialog->eEmailPass->text().toStdString());
  // The selection makes the first typed key replace the old password; without it "typed" would be
  // inserted into "short-one". Key events are used because setText does not count as editing by
  // the user in Qt.
  dialog->eEmailPass->selectAll();
  QTest::keyClicks(dialog->eEmailPass, "typed");
  ASSERT_TRUE(dialog->SaveSettings());
  EXPECT_EQ("typed", Reloaded()->Preferences()->Email()->GetPlainPassword()) << "a typed password is saved";
}

class PreferencesMailTest : public PreferencesFormTest {
protected:
  // GTEST_SKIP returns from SetUp, and the body is then not run. The tools are checked ahead of
  // the base fixture, so a machine without them does no further work.
  void SetUp() override {
    if (!orv::test::HaveTestCerts())
      GTEST_SKIP() << "openssl is missing: no test CA";
    if (!orv::test::HaveSystemPython("aiosmtpd"))
      GTEST_SKIP() << "python3-aiosmtpd is missing: no SMTP sink";
    PreferencesFormTest::SetUp();
    fs::create_directories(FMail);
  }
  // Runs after a skipped SetUp too, when the folder was never made; remove_all simply removes
  // nothing in that case.
  void TearDown() override { fs::remove_all(FMail); }

  /// Runs the queue until the test e-mail's outcome has arrived; whether it has.
  bool WaitForTestEmail(const TfPreferences& ADialog) {
    // The limit only keeps a lost outcome from hanging the test run. Both the queue and Qt's
    // events are processed in each turn, since the outcome is handed over to the main thread and
    // the dialog then updates its widgets.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (ADialog.TestEmailRunning() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(10);
      QCoreApplication::processEvents();
    }
    return !ADialog.TestEmailRunning();
  }

  std::unique_ptr<orv::test::TChildServer> StartSink(const std::string& AMode) {
    // The mail folder is emptied for each sink, so the first message is stored as 1.eml again and
    // a file left by an earlier case cannot pass for a new one.
    fs::remove_all(FMail);
    fs::create_directories(FMail);
    const auto certs = orv::test::TestCertDir();
    // Starts the sink script with its mode, the server certificate and key, the folder for
    // received mail, and the one user and password it accepts. Callers keep the returned object
    // for as long as mail is to be delivered, and ask it for the port.
    auto sink = std::make_unique<orv::test::TChildServer>(std::vector<std::string>{
        orv::test::kSystemPython, (orv::test::AppSupportDir() / "smtp_sink.py").string(), AMode,
        (certs / "server.pem").string(), (certs / "server.key").string(), FMail.string(), "mailer",
        "smtp-secret-pw"});
    EXPECT_TRUE(sink->Running()) << "the SMTP sink did not start";
    return sink;
  }

  // The process id in the name keeps test programs that run side by side out of each other's mail
  // folders.
  fs::path FMail = fs::temp_directory_path() / ("orv-pref-mail-" + std::to_string(::getpid()));
};

TEST_F(PreferencesMailTest, TheTestMailUsesTheChosenTlsMode) {
  // Sink is the mode the server runs in, Mode the index chosen in the TLS box. The rows pair them:
  // "plainauth" offers a login without encryption, so mode 0 has to refuse before the password
  // goes out, and mode 3 has to fail for want of STARTTLS.
  struct TCase {
    const char* Sink;
    int Mode;
    const char* User;
    const char* Password;
    bool Sent;
    const char* Expected;
  } cases[] = {
      {"plain", 0, "", "", true, "The test email has been sent"},
      {"implicit", 1, "mailer", "smtp-secret-pw", true, "The test email has been sent"},
      {"starttls", 2, "mailer", "smtp-secret-pw", true, "The test email has been sent"},
      {"starttls", 3, "mailer", "smtp-secret-pw", true, "The test email has been sent"},
      {"starttls", 2, "mailer", "wrong-pw", false, "Failed to authenticate"},
      {"plainauth", 0, "mailer", "smtp-secret-pw", false, "would send the password without TLS"},
      {"plainauth", 3, "mailer", "smtp-secret-pw", false, "does not offer STARTTLS"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Sink) + " mode " + std::to_string(c.Mode));
    auto sink = StartSink(c.Sink);
    auto dialog = Open();
    // The sink's certificate is issued by the test CA, which the system does not know. Without
    // this file the encrypted cases would fail at certificate verification.
    dialog->CAFile = (orv::test::TestCertDir() / "ca.pem").string();
    dialog->eHost->setText("127.0.0.1");
    dialog->sePort->setValue(sink->Port());
    dialog->eUser->setText(c.User);
    // Cleared and then typed, so the dialog sees the password as entered by the user. For the row
    // with an empty password no key is sent and the box stays empty.
    dialog->eEmailPass->clear();
    QTest::keyClicks(dialog->eEmailPass, c.Password);
    dialog->eSender->setText("orv@test.example");
    dialog->eSendTo->setText("me@test.example");
    dialog->cbTLS->setCurrentIndex(c.Mode);
    dialog->bTestEmailClick();
    ASSERT_TRUE(WaitForTestEmail(*dialog)) << "the test e-mail's outcome never arrived";
    EXPECT_EQ(!c.Sent, dialog->TimedMessageIsError()) << dialog->TimedMessage();
    // Only a part of the message is compared, because the failure texts can carry further details
    // around it.
    EXPECT_NE(std::string::npos, dialog->TimedMessage().find(c.Expected)) << dialog->TimedMessage();
    // The file is the proof from the server's side: it must exist for the rows that succeed and be
    // absent for the ones that fail, whatever the dialog claims.
    EXPECT_EQ(c.Sent, fs::exists(FMail / "1.eml"));
    if (c.Sent) {
      EXPECT_NE(std::string::npos, ReadAll(FMail / "1.eml").find("Subject: Test Email from SQL Larch"));
    }
    EXPECT_TRUE(dialog->bTestEmail->isEnabled());
  }
  // No recipient: nothing is sent.
  auto dialog = Open();
  // Blanks alone count as no recipient. The check answers at once, so there is no outcome to wait
  // for.
  dialog->eSendTo->setText("  ");
  dialog->bTestEmailClick();
  EXPECT_EQ("An email To address is required", dialog->TimedMessage());
}

// The dialog's end asked for while the test e-mail runs (Cancel, Escape) waits for the outcome,
// which still shows; a second test meanwhile starts nothing.
TEST_F(PreferencesMailTest, ACloseDuringTheTestMailFollowsItsOutcome) {
  auto sink = StartSink("plain");
  auto dialog = Open();
  dialog->show();
  dialog->eHost->setText("127.0.0.1");
  dialog->sePort->setValue(sink->Port());
  dialog->eUser->clear();
  dialog->eEmailPass->clear();
  dialog->eSender->setText("orv@test.example");
  dialog->eSendTo->setText("me@test.example");
  dialog->cbTLS->setCurrentIndex(0);
  dialog->bTestEmailClick();
  // The test can look at the running state here because nothing processes the queue until
  // WaitForTestEmail below, however quickly the sink answers.
  ASSERT_TRUE(dialog->TestEmailRunning());
  EXPECT_FALSE(dialog->bTestEmail->isEnabled());
  // The handler is called directly, since a click on a disabled button would do nothing and the
  // handler's own check for a running test would go untried.
  dialog->bTestEmailClick();
  dialog->reject();
  EXPECT_TRUE(dialog->isVisible()) << "the dialog waits for the test's outcome";
  ASSERT_TRUE(WaitForTestEmail(*dialog));
  EXPECT_EQ("The test email has been sent", dialog->TimedMessage());
  EXPECT_FALSE(dialog->isVisible()) << "the close went on after the outcome";
  EXPECT_EQ(TfPreferences::Rejected, dialog->result());
  EXPECT_TRUE(fs::exists(FMail / "1.eml"));
  EXPECT_FALSE(fs::exists(FMail / "2.eml")) << "the second click sent nothing";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The theme's notice, the proxy switch enabling its card, a project folder that does not exist,
// the revert buttons a suggestion brings, the card's Save Settings and Overwrite, and a key that
// clears the error line.
TEST_F(PreferencesFormTest, NoticesTheProxySwitchRevertButtonsAndTheFolderCardsChoices) {
  auto dialog = Open();
  dialog->show();
  // A combo box emits activated only when the user picks an entry, not when code sets the index,
  // so the test emits the signal itself.
  emit dialog->cbTheme->activated(0);
  EXPECT_EQ("The Application Theme will be updated once Preferences are saved.", dialog->TimedMessage());
  EXPECT_FALSE(dialog->TimedMessageIsError());

  // Fixes the starting state, whatever was stored, so that the first click surely turns the proxy
  // on and the second turns it off.
  dialog->cbProxy->setChecked(false);
  dialog->cbProxy->click();
  EXPECT_TRUE(dialog->eProxyServer->isEnabled());
  EXPECT_TRUE(dialog->cbAuth->isEnabled());
  dialog->cbProxy->click();
  EXPECT_FALSE(dialog->eProxyServer->isEnabled()) << "the proxy card follows its switch";
  EXPECT_FALSE(dialog->ePassword->isEnabled());

  dialog->eDataFolder->setText(QString::fromStdString(FProjects + "gone"));
  dialog->eDataFolderExit();
  EXPECT_EQ("Project Folder does not exist", dialog->TimedMessage());
  EXPECT_EQ(0, dialog->CurrentCard());

  const fs::path empty = fs::path(FHome.Documents()) / "Empty";
  fs::create_directories(empty);
  const std::string stored_report = FManager->Preferences()->LarchFolders()->ReportFolder;
  dialog->eDataFolder->setText(QString::fromStdString(empty.string()));
  dialog->eDataFolderExit();
  ASSERT_EQ(7, dialog->CurrentCard());
  ASSERT_EQ(3u, dialog->RevertButtons.size());
  // isHidden tells about the button itself. isVisible would be false here in any case, because the
  // folder page with these buttons is covered by the new-folder card.
  for (QToolButton* revert : dialog->RevertButtons)
    EXPECT_FALSE(revert->isHidden()) << "a suggestion shows the revert buttons";
  // Button 0 belongs to the report folder. It puts back the stored path for that one folder and
  // then hides, while the pending change of the project folder stays as it was.
  dialog->RevertButtons[0]->click();
  EXPECT_EQ(stored_report, dialog->eReportFolder->text().toStdString());
  EXPECT_TRUE(dialog->RevertButtons[0]->isHidden());
  EXPECT_EQ(TPrefChangeState::pcsSave, dialog->SaveState());
  // The same button does different work depending on what was found: for an empty folder it
  // returns to the first card with the dialog still open and Save enabled, while Load Now accepts
  // the dialog at once.
  dialog->bLoadNowClick(); // "Save Settings"
  EXPECT_EQ(0, dialog->CurrentCard());
  EXPECT_EQ(TPrefChangeState::pcsSave, dialog->SaveState());
  EXPECT_TRUE(dialog->bSave->isEnabled());

  auto second = Open();
  second->show();
  const fs::path listed = fs::path(FHome.Documents()) / "Listed";
  fs::create_directories(listed);
  std::ofstream(FManager->GetListProspectiveFilename(listed.string() + "/", false)) << "<ProjectList/>";
  second->eDataFolder->setText(QString::fromStdString(listed.string()));
  second->eDataFolderExit();
  ASSERT_EQ(7, second->CurrentCard());
  EXPECT_NE(std::string::npos, second->lNewProjectFolder->text().toStdString().find(
                                   "contains an existing project list and settings files"));
  second->bOverwriteClick();
  EXPECT_EQ(TPrefChangeState::pcsOverwrite, second->SaveState());
  EXPECT_EQ(0, second->CurrentCard());

  second->lError->setText("stale");
  second->lError->show();
  QTest::keyClick(second.get(), Qt::Key_A);
  EXPECT_TRUE(second->lError->isHidden()) << "a key clears the error line";
  // A key typed into an edit of the dialog clears it too.
  second->lError->setText("stale");
  second->lError->show();
  // A line edit handles the End key itself, so this key need not reach the dialog's own key
  // handler. The error line has to be cleared all the same.
  QTest::keyClick(second->eDataFolder, Qt::Key_End);
  EXPECT_TRUE(second->lError->isHidden()) << "a key in an edit left the error line";
}

// Showing a card focuses its first control that takes the focus, never its title.
TEST_F(PreferencesFormTest, ShowingACardFocusesItsFirstControl) {
  auto dialog = Open();
  dialog->show();
  QApplication::setActiveWindow(dialog.get());
  // Cards 0 to 6 are the regular pages. Card 7, the one for a changed project folder, is not
  // covered by this loop.
  for (int card = 0; card < 7; ++card) {
    SCOPED_TRACE(card);
    dialog->ShowCard(card);
    // Asked of the dialog and not of the application: a window remembers which child has its focus
    // even when the window system does not make it active.
    QWidget* focused = dialog->focusWidget();
    ASSERT_NE(focused, nullptr);
    // Tests one bit of the policy. A control that takes the focus by click only lacks that bit and
    // would fail here, as would one with no focus at all.
    EXPECT_TRUE(focused->focusPolicy() & Qt::TabFocus) << focused->metaObject()->className() << " "
                                                      << focused->objectName().toStdString();
    EXPECT_EQ(qobject_cast<QLabel*>(focused), nullptr);
  }
}

} // namespace
} // namespace orv::ui
