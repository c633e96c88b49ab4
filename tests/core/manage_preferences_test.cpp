/*
 * Drives the program's settings through TManagePreferences against real files in a test home:
 * creating them on a first run, loading, saving, taking a snapshot, rebuilding after damage and
 * converting an older file. The fixture builds one TLarchCoreSettings and points it at a project
 * folder, and the managers in its tests are built on that core. A second manager on the same core
 * plays the next program run, because what the two share is the core and the files on disk. The
 * tests without the fixture use the settings classes directly and set the password key or register
 * classes themselves where they need to.
 */
#include "core/manage_preferences.h"

#include "core/alert_list.h"

#include "core/core_classes.h"
#include "core/crypto.h"
#include "core/password_key.h"
#include "core/pf_xml.h"
#include "core/settings_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TSettingsHome;
using test::WriteBytes;

// gtest builds a new fixture object for every test, so the home, the project folder path and the
// core settings are set up anew each time.
class ManagePreferencesTest : public ::testing::Test {
protected:
  // The password key is set and the classes are registered before the core settings are built, and
  // the project folder exists on disk before the core is told about it.
  void SetUp() override {
    Crypto::SetPasswordKeyText("settings test key");
    RegisterCoreClasses();
    RegisterSettingsClasses();
    // The trailing slash matters: the tests append file names directly to FProjects and compare it
    // with folder values that end in a slash.
    FProjects = (FHome.Root() / "projects").string() + "/";
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    // From here on LoadSettings("") works in FProjects, which is why most tests pass an empty
    // folder.
    FCore->UpdateProjectFolder(FProjects);
  }
  // The key is held by Crypto, not by the fixture, so it would outlive the test if it were not
  // cleared here.
  void TearDown() override { Crypto::SetPasswordKeyText(std::nullopt); }

  std::string OptionsFile() const { return FProjects + "LarchOptions.xml"; }

  // Declared before FCore, so it is destroyed after it: the core settings were built from this
  // home's environment.
  TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
};

// With no settings file and no older one, loading still returns true and reports plRecreate. The
// test checks the raw text first and then the values through a second manager, so the written form
// and the reading of it are pinned separately.
TEST_F(ManagePreferencesTest, FirstRunCreatesTheFileWithFirstRunValues) {
  TManagePreferences manager(*FCore);
  ASSERT_TRUE(manager.LoadSettings(""));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plRecreate);
  ASSERT_TRUE(fs::exists(OptionsFile()));

  const std::string xml = ReadBytes(OptionsFile());
  EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 with byte-order mark";
  // The root tag follows the three mark bytes directly, without an XML declaration; 14 is the
  // length of "<LarchOptions>".
  EXPECT_EQ(xml.substr(3, 14), "<LarchOptions>");
  // Zero is a valid start for the strict comparison below, because the mark and the root tag put
  // even the first child at a higher offset.
  size_t last = 0;
  for (const char* cls :
       {"LarchFolders", "LarchWebSettings", "LarchSmtpSettings", "MonitorHistory",
        "GeneralSettings", "EditorSettings", "DBSettings"}) {
    SCOPED_TRACE(cls);
    size_t at = xml.find(std::string("Class=\"") + cls + "\"");
    // npos is the largest size_t, so without this stop a missing class would pass the order check
    // that follows.
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, last) << "children in published order";
    last = at;
  }
  EXPECT_NE(xml.find("<Password>!</Password>"), std::string::npos) << "empty password is \"!\"";
  EXPECT_NE(xml.find("<TabStops>2</TabStops>"), std::string::npos);
  EXPECT_NE(xml.find("<TabDisplay>2</TabDisplay>"), std::string::npos);
  EXPECT_NE(xml.find("<SysCfgFilename>SystemCfg.xml</SysCfgFilename>"), std::string::npos);

  // The first-run values, read back through a fresh manager.
  TManagePreferences second(*FCore);
  // Nothing is carried over from the first manager's memory: plLoaded below shows that the values
  // come from the file just written.
  ASSERT_TRUE(second.LoadSettings(""));
  EXPECT_EQ(second.LoadState(), TPLoadState::plLoaded);
  const TPreferences& p = *second.Preferences();
  EXPECT_EQ(p.LarchFolders()->ProjectFolder, FProjects);
  EXPECT_EQ(p.LarchFolders()->ScriptFolder, FProjects + "Script/");
  // The test never creates this folder, so its presence shows that the settings code makes it on
  // disk and does not merely name it.
  EXPECT_TRUE(fs::is_directory(FProjects + "Temp/"));
  EXPECT_TRUE(p.GeneralSettings()->AutoRefreshAfterCompare);
  EXPECT_TRUE(p.GeneralSettings()->TabHistoryAsLastFocus);
  EXPECT_FALSE(p.GeneralSettings()->AutoCheckDM);
  EXPECT_FALSE(p.GeneralSettings()->HideTrans);
  EXPECT_TRUE(p.EditorSettings()->SQLDisplayTabs);
  EXPECT_EQ(p.EditorSettings()->TabStops, 2);
  EXPECT_EQ(p.EditorSettings()->CurrentStyle, -1);
  EXPECT_EQ(p.DBSettings()->ConnectionTimeout, 30);
  // Compares the first 18 characters alone, so the rest of the list can change without breaking
  // this test.
  EXPECT_EQ(p.DBSettings()->SystemSchemaFilter.substr(0, 18), "ANONYMOUS,CTXSYS,D");
  EXPECT_EQ(p.Email()->TLSMode(), 3);
  // GetPassword gives the stored form, not the clear text, so an empty password appears as the
  // bare mark.
  EXPECT_EQ(p.Email()->GetPassword(), "!");
  EXPECT_EQ(p.MonitorHistory()->StoredClientArea(), "");
  EXPECT_EQ(p.MonitorHistory()->ClientArea(), TRect{});
}

// The hints live in the user's application-data folder when there is one, else in the
// suggested project folder; the program folders and the custom tabs' file prefix are known to
// the program but never written to the settings file.
TEST_F(ManagePreferencesTest, HintsFolderAndTheFoldersTheFileDoesNotHold) {
  const TLarchSuggestedFolders& suggested = FCore->SuggestedFolders();
  ASSERT_FALSE(suggested.UserAppData.empty());
  // rfind with position 0 can match at the very start and nowhere else, which makes this a prefix
  // test. It is an ASSERT so that the test ends before remove_all runs on a folder outside the
  // home.
  ASSERT_EQ(suggested.UserAppData.rfind(FHome.Root().string(), 0), 0u)
      << "the folder removed here must be the test home's own";
  fs::remove_all(suggested.UserAppData);
  {
    // No LoadSettings call is needed: a manager that has just been built already knows its
    // folders. The block ends this manager before the application-data folder comes back.
    TManagePreferences manager(*FCore);
    EXPECT_EQ(manager.Preferences()->LarchFolders()->HintsFolder, suggested.LarchProjectFolder);
  }
  fs::create_directories(suggested.UserAppData);
  TManagePreferences manager(*FCore);
  const TLarchFolders& folders = *manager.Preferences()->LarchFolders();
  EXPECT_EQ(folders.HintsFolder, suggested.UserAppData);
  EXPECT_EQ(folders.CustomTabsJson, "LarchTabs_");
  EXPECT_EQ(folders.AppFolder, FCore->LarchData().AppFolder);
  ASSERT_TRUE(manager.SaveSettings(FProjects, nullptr));
  const std::string xml = ReadBytes(OptionsFile());
  EXPECT_NE(xml.find("<HintsFolder>"), std::string::npos);
  // The prefix value stands in the list beside the tag names, so it may not turn up under some
  // other element either.
  for (const char* unwritten : {"<AppFolder>", "<AppFolder64>", "<CustomTabsJson>", "LarchTabs_"})
    EXPECT_EQ(xml.find(unwritten), std::string::npos) << unwritten;
}

// The first manager lives in its own block, so whatever the second one returns has passed through
// the file.
TEST_F(ManagePreferencesTest, SecondRunLoadsChangedValuesAndPasswords) {
  {
    TManagePreferences manager(*FCore);
    ASSERT_TRUE(manager.LoadSettings(""));
    TPreferences& p = *manager.Preferences();
    p.Proxy()->SetPassword("proxy secret");
    p.Email()->SetPassword("mail secret");
    // Moves the TLS mode from its default 3 to 2, the value expected after the reload.
    p.Email()->SetUseTLS(true);
    // The ampersand and the angle brackets have a meaning in XML, so this text survives only if it
    // is escaped on writing and unescaped on reading.
    p.GeneralSettings()->FBEmail = "a&b <c>";
    // The fraction .25 is exact in binary, so a difference after the reload would come from the
    // number's text form.
    p.GeneralSettings()->NextCheck = 45000.25;
    // The order is left, top, right, bottom: the width read back is 810 - 10 = 800 and the height
    // 620 - 20 = 600.
    p.MonitorHistory()->SetClientArea({10, 20, 810, 620});
    ASSERT_TRUE(manager.SaveSettings());
  }
  // Both passwords contain the word "secret", so one search covers the two of them.
  EXPECT_EQ(ReadBytes(OptionsFile()).find("secret"), std::string::npos) << "no clear password";

  TManagePreferences manager(*FCore);
  ASSERT_TRUE(manager.LoadSettings(FProjects));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plLoaded);
  const TPreferences& p = *manager.Preferences();
  EXPECT_EQ(p.Proxy()->GetPlainPassword(), "proxy secret");
  EXPECT_EQ(p.Email()->GetPlainPassword(), "mail secret");
  EXPECT_EQ(p.Email()->TLSMode(), 2);
  EXPECT_EQ(p.GeneralSettings()->FBEmail, "a&b <c>");
  EXPECT_DOUBLE_EQ(p.GeneralSettings()->NextCheck, 45000.25);
  EXPECT_EQ(p.MonitorHistory()->ClientArea().Width(), 800);
  EXPECT_EQ(p.MonitorHistory()->ClientArea().Height(), 600);
}

// A command's own copy of the settings: every value as a save and a load would carry it, and
// nothing written into the original afterwards reaches it.
TEST_F(ManagePreferencesTest, ASnapshotHoldsTheValuesAndNoLaterEditReachesIt) {
  TManagePreferences manager(*FCore);
  ASSERT_TRUE(manager.LoadSettings(""));
  TPreferences& p = *manager.Preferences();
  p.Proxy()->SetPassword("proxy secret");
  p.Email()->SetPassword("mail secret");
  p.GeneralSettings()->FBEmail = "a&b <c>";
  p.GeneralSettings()->NextCheck = 45000.25;
  p.DBSettings()->CommandTimeout = 95;
  p.LarchFolders()->ScriptFolder = FProjects + "scripts/";
  p.MonitorHistory()->SetClientArea({10, 20, 810, 620});
  // Taken after the edits and without a save, so the copy has to hold the values in memory, not
  // those in the file.
  std::unique_ptr<TManagePreferences> copy = manager.Snapshot();
  // The later edits change a number, a string and a password, since a copy could share one kind of
  // value with the original and not another.
  p.DBSettings()->CommandTimeout = 30;
  p.LarchFolders()->ScriptFolder = FProjects + "elsewhere/";
  p.Email()->SetPassword("changed");

  const TPreferences& c = *copy->Preferences();
  // The load state travels with the copy, although the copy itself has loaded no file.
  EXPECT_EQ(copy->LoadState(), manager.LoadState());
  EXPECT_EQ(c.Proxy()->GetPlainPassword(), "proxy secret");
  EXPECT_EQ(c.Email()->GetPlainPassword(), "mail secret");
  EXPECT_EQ(c.GeneralSettings()->FBEmail, "a&b <c>");
  EXPECT_DOUBLE_EQ(c.GeneralSettings()->NextCheck, 45000.25);
  EXPECT_EQ(c.DBSettings()->CommandTimeout, 95);
  EXPECT_EQ(c.LarchFolders()->ScriptFolder, FProjects + "scripts/");
  EXPECT_EQ(c.MonitorHistory()->ClientArea().Width(), 800);
}

// Covers two kinds of gap: TabStops is missing from a section that is present, and the
// LarchFolders section is missing altogether. Neither a gap nor an unknown element makes the file
// unreadable, so the state stays plLoaded.
TEST_F(ManagePreferencesTest, MissingElementsKeepFirstRunValuesAndUnknownOnesAreIgnored) {
  WriteBytes(OptionsFile(), "\xEF\xBB\xBF<LarchOptions><EditorSettings Class=\"EditorSettings\">"
                            "<CurrentStyle>4</CurrentStyle><NoSuchThing>1</NoSuchThing>"
                            "</EditorSettings></LarchOptions>");
  TManagePreferences manager(*FCore);
  ASSERT_TRUE(manager.LoadSettings(""));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plLoaded);
  const TPreferences& p = *manager.Preferences();
  EXPECT_EQ(p.EditorSettings()->CurrentStyle, 4);
  EXPECT_EQ(p.EditorSettings()->TabStops, 2);
  EXPECT_EQ(p.LarchFolders()->SysCfgFilename, "SystemCfg.xml") << "taken from the older defaults";
}

// Here the XML is well formed and a single value spoils it: the number is far beyond the range of
// a 32-bit integer. Loading still succeeds, with the old bytes moved to a copy and a rebuilt file
// under the usual name.
TEST_F(ManagePreferencesTest, UnreadableFileIsKeptBeforeTheRebuild) {
  const std::string broken = "\xEF\xBB\xBF<LarchOptions><EditorSettings Class=\"EditorSettings\">"
                             "<TabStops>99999999999999</TabStops></EditorSettings></LarchOptions>";
  WriteBytes(OptionsFile(), broken);
  TManagePreferences manager(*FCore);
  EXPECT_TRUE(manager.LoadSettings(""));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plRecreate);
  EXPECT_EQ(ReadBytes(OptionsFile() + ".unreadable"), broken);
  EXPECT_NE(ReadBytes(OptionsFile()), broken);
}

// A truncated, empty or random settings file is said, not reset in silence, and every damaged
// file keeps a copy of its own: a second damage never overwrites the first one's copy.
TEST_F(ManagePreferencesTest, EveryUnreadableFileIsToldAndKeptUnderANameOfItsOwn) {
  {
    TManagePreferences first(*FCore);
    ASSERT_TRUE(first.LoadSettings(""));
    EXPECT_EQ(first.ResetNotice(), "");
  }
  // A sound file from the first run, kept so that the truncated case can be cut from real content.
  const std::string good = ReadBytes(OptionsFile());
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string Copy;
  };
  // The order of the rows matters: each round leaves its copy behind, so the expected suffix grows
  // from none to -2 to -3. The random bytes are given with an explicit length because they contain
  // a zero, at which a plain C string would end.
  const TCase cases[] = {
      {"truncated", good.substr(0, good.size() / 2), OptionsFile() + ".unreadable"},
      {"empty", "", OptionsFile() + ".unreadable-2"},
      {"random bytes", std::string("\x9a\x00\x17<Larch\xff\xfe\x03 ]]> &#0;", 20), OptionsFile() + ".unreadable-3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Replaces the defaults that the previous round rebuilt, while the copies from earlier rounds
    // stay in the folder.
    WriteBytes(OptionsFile(), c.Bytes);
    TManagePreferences manager(*FCore);
    EXPECT_TRUE(manager.LoadSettings(""));
    EXPECT_EQ(manager.LoadState(), TPLoadState::plRecreate);
    // The notice is checked in two parts, its start here and its end below, which leaves the
    // reason between the parentheses free to vary.
    EXPECT_EQ(manager.ResetNotice().rfind("the settings file \"" + OptionsFile() + "\" could not be read (", 0), 0u)
        << manager.ResetNotice();
    EXPECT_NE(manager.ResetNotice().find("): it is kept as \"" + c.Copy +
                                         "\", and the settings start again from their defaults"),
              std::string::npos)
        << manager.ResetNotice();
    EXPECT_EQ(ReadBytes(c.Copy), c.Bytes);
    // The defaults written in its place read again, without a word.
    TManagePreferences again(*FCore);
    EXPECT_TRUE(again.LoadSettings(""));
    EXPECT_EQ(again.ResetNotice(), "");
  }
  // Looks at the first copy once more after all three rounds, when two later damages have had the
  // chance to overwrite it.
  EXPECT_EQ(ReadBytes(OptionsFile() + ".unreadable"), cases[0].Bytes);
}

// Saving into a named folder that does not exist fails with a message. Loading behaves
// differently, as the next test shows: it falls back to the suggested folder.
TEST_F(ManagePreferencesTest, SaveIntoMissingFolderFails) {
  TManagePreferences manager(*FCore);
  EXPECT_FALSE(manager.SaveSettings((FHome.Root() / "nowhere").string(), nullptr));
  EXPECT_EQ(manager.ErrorMsg(), "Your settings path was not found");
}

// The fallback also changes the shared core: its project folder is the suggested one afterwards,
// no longer FProjects.
TEST_F(ManagePreferencesTest, MissingSettingsFolderRebuildsInTheSuggestedFolder) {
  TManagePreferences manager(*FCore);
  EXPECT_TRUE(manager.LoadSettings((FHome.Root() / "gone").string()));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plRecreate);
  EXPECT_EQ(FCore->ProjectFolder(), FHome.SuggestedProjectFolder());
  EXPECT_TRUE(fs::exists(FHome.SuggestedProjectFolder() + "LarchOptions.xml"));
}

// A template of the older settings format; Fill replaces the names in braces. Many values differ
// from the defaults, so that a value taken over can be told from one left alone.
constexpr const char* kLegacyFile =
    "\xEF\xBB\xBF<SystemSettings><ProjectFolder>{projects}</ProjectFolder>"
    "<Reportfolder>/tmp/rep</Reportfolder><SavePassWithServer>0</SavePassWithServer>"
    "<DefaultProjectType>2</DefaultProjectType><TabDisplay>1</TabDisplay>"
    "<HTTP_Proxy>proxy.local</HTTP_Proxy><HTTP_Port>8080</HTTP_Port>"
    "<HTTP_Password>{proxy}</HTTP_Password><Email_password>{mail}</Email_password>"
    "<SnapshotList>a.snp,b.snp</SnapshotList><StBounds>10,20,810,620</StBounds>"
    "<MonitorPlacement>2</MonitorPlacement><ConnectionTimeout>5</ConnectionTimeout>"
    "<CommandTimeout>6</CommandTimeout>"
    "<OracleSettings Class=\"OracleSystemSettings\"><SystemSchemaFilter>SYS</SystemSchemaFilter>"
    "</OracleSettings></SystemSettings>";

// Replaces the first occurrence of Key and returns the changed copy. Key must be present:
// otherwise find gives npos and replace throws std::out_of_range.
std::string Fill(std::string Text, const std::string& Key, const std::string& Value) {
  Text.replace(Text.find(Key), Key.size(), Value);
  return Text;
}

TEST_F(ManagePreferencesTest, OlderFileConvertsOnceAndIsKept) {
  std::string legacy = Fill(kLegacyFile, "{projects}", FProjects);
  // The passwords are encrypted while the test runs, under the fixture's key, so the conversion
  // can read them with that same key.
  legacy = Fill(legacy, "{proxy}", Crypto::EncryptPassword("old proxy"));
  legacy = Fill(legacy, "{mail}", Crypto::EncryptPassword("old mail"));
  WriteBytes(FProjects + "SystemSettings.xml", legacy);

  TManagePreferences manager(*FCore);
  ASSERT_TRUE(manager.LoadSettings(""));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plLegacy);
  EXPECT_TRUE(fs::exists(OptionsFile()));
  EXPECT_EQ(ReadBytes(FProjects + "SystemSettings.xml"), legacy) << "older file left in place";

  const TPreferences& p = *manager.Preferences();
  // The older file has "/tmp/rep"; the conversion adds the closing slash.
  EXPECT_EQ(p.LarchFolders()->ReportFolder, "/tmp/rep/");
  EXPECT_FALSE(p.GeneralSettings()->SavePassWithServer);
  EXPECT_EQ(p.GeneralSettings()->DefaultProjectType, 2);
  EXPECT_EQ(manager.GetDefaultProjectType(), TProjectType::ptDataCompare);
  EXPECT_EQ(p.GeneralSettings()->TabDisplay, 1);
  EXPECT_EQ(p.EditorSettings()->TabStops, 0) << "the older default, not the first-run 2";
  // One older value, HTTP_Proxy, fills both URL and Server.
  EXPECT_EQ(p.Proxy()->URL, "proxy.local");
  EXPECT_EQ(p.Proxy()->Server, "proxy.local");
  EXPECT_EQ(p.Proxy()->Port, 8080);
  EXPECT_EQ(p.Proxy()->GetPlainPassword(), "old proxy");
  EXPECT_EQ(p.Email()->GetPlainPassword(), "old mail");
  // The older list is separated by commas, the new one by bars.
  EXPECT_EQ(p.GeneralSettings()->SnapshotList(), "a.snp|b.snp");
  EXPECT_EQ(p.MonitorHistory()->ClientArea(), (TRect{10, 20, 810, 620}));
  EXPECT_EQ(p.MonitorHistory()->MonitorNumber, 2);
  // The file holds 5 and 6 for the two timeouts, yet both come out as 30. The schema filter is
  // treated alike: "SYS" in the file gives way to the default list.
  EXPECT_EQ(p.DBSettings()->ConnectionTimeout, 30) << "timeouts are not taken over";
  EXPECT_EQ(p.DBSettings()->CommandTimeout, 30);
  EXPECT_EQ(p.DBSettings()->SystemSchemaFilter.substr(0, 9), "ANONYMOUS");

  // The older file is still in the folder at this point, so the new file has to take precedence
  // over it.
  TManagePreferences next(*FCore);
  ASSERT_TRUE(next.LoadSettings(""));
  EXPECT_EQ(next.LoadState(), TPLoadState::plLoaded) << "converted only once";
  EXPECT_EQ(next.Preferences()->Proxy()->GetPlainPassword(), "old proxy");
}

// An older file with a refused value is not treated like a damaged LarchOptions.xml: loading
// returns false, nothing is rebuilt, and no new file appears that would hide the older one.
TEST_F(ManagePreferencesTest, UnreadableOlderFileIsAnError) {
  WriteBytes(FProjects + "SystemSettings.xml",
             "\xEF\xBB\xBF<SystemSettings><TabDisplay>7</TabDisplay></SystemSettings>");
  TManagePreferences manager(*FCore);
  EXPECT_FALSE(manager.LoadSettings(""));
  EXPECT_EQ(manager.LoadState(), TPLoadState::plError);
  EXPECT_EQ(manager.ErrorMsg(), "Failed to load " + FProjects + "SystemSettings.xml");
  EXPECT_FALSE(fs::exists(OptionsFile()));
}

// The version 7 name wins whenever its file exists or neither does; the version 6 name is chosen
// only when its file stands alone, and that is the one row where Has7Convert becomes false.
TEST_F(ManagePreferencesTest, ProjectListFileNameRule) {
  TManagePreferences manager(*FCore);
  const std::string v7 = FProjects + "SLSS_ProjectList7.xml";
  const std::string v6 = FProjects + "SLSS_ProjectList.xml";
  struct TCase {
    bool Has7, Has6;
    std::string Expected;
    bool Has7Convert;
  } cases[] = {{false, false, v7, true}, {true, true, v7, true}, {false, true, v6, false},
               {true, false, v7, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Has7) + std::to_string(c.Has6));
    // Both files go first, because the previous row may have left either; fs::remove does not
    // complain about a missing one. The files written next are empty, since their existence is
    // what counts.
    fs::remove(v7);
    fs::remove(v6);
    if (c.Has7)
      WriteBytes(v7, "");
    if (c.Has6)
      WriteBytes(v6, "");
    // Starts the flag at the opposite of the expected value, so the test fails unless
    // GetProjectListFilename sets it. That call must therefore come before the flag is read.
    manager.SetHas7Convert(!c.Has7Convert);
    EXPECT_EQ(manager.GetProjectListFilename(), c.Expected);
    EXPECT_EQ(manager.Has7Convert(), c.Has7Convert);
    EXPECT_EQ(manager.GetListProspectiveFilename("", /*OnlyWithV6=*/false), c.Expected);
    EXPECT_EQ(manager.GetListProspectiveFilename(FProjects, /*OnlyWithV6=*/true), v6);
  }
}

TEST_F(ManagePreferencesTest, SnapshotListAndDefaultProjectType) {
  TManagePreferences manager(*FCore);
  TPreferences& p = *manager.Preferences();
  // Commas are turned into bars as the list is set, not just when an older file is converted.
  p.GeneralSettings()->SetSnapshotList("one.snp,two.snp");
  EXPECT_EQ(p.GeneralSettings()->SnapshotList(), "one.snp|two.snp");
  p.AddSnapshotFile("two");
  EXPECT_EQ(p.GeneralSettings()->SnapshotList(), "one.snp|two.snp") << "substring already there";
  p.AddSnapshotFile("three.snp");
  EXPECT_EQ(p.GeneralSettings()->SnapshotList(), "one.snp|two.snp|three.snp");

  // The values 0 and 9 have no project type of their own and fall back to schema compare. The
  // first entry spells out std::pair so that the braced ones can take their type from it.
  for (auto [value, expected] : {std::pair{0, TProjectType::ptSchemaCompare},
                                 {1, TProjectType::ptSchemaCompare}, {2, TProjectType::ptDataCompare},
                                 {3, TProjectType::ptSchemaView}, {9, TProjectType::ptSchemaCompare}}) {
    p.GeneralSettings()->DefaultProjectType = value;
    EXPECT_EQ(manager.GetDefaultProjectType(), expected) << value;
  }
}

// Warnings keeps one character per flag, "Y" or a blank, at the flag's position. Setting the flag
// at index 6 pads the string to seven characters; clearing it later writes a blank and keeps that
// length.
TEST(LegacySystemSettingsTest, WarningFlagsByPosition) {
  TSystemSettings s;
  EXPECT_FALSE(s.WarningFlag(TLegacyWarning::lwNoWarnColor));
  s.SetWarningFlag(TLegacyWarning::lwHideBetaWarning, true);
  EXPECT_EQ(s.Warnings, "      Y");
  s.SetWarningFlag(TLegacyWarning::lwHideStructureCompleted, true);
  s.SetWarningFlag(TLegacyWarning::lwHideBetaWarning, false);
  EXPECT_EQ(s.Warnings, "Y      ");
  EXPECT_TRUE(s.WarningFlag(TLegacyWarning::lwHideStructureCompleted));
  EXPECT_FALSE(s.WarningFlag(TLegacyWarning::lwHideBetaWarning));
}

// LoadProjectHistory returns true in all three cases, even for the damaged file, so an empty list
// is the one sign here that nothing was read.
TEST(LegacySystemSettingsTest, ProjectHistoryIsReadFromTheOlderFile) {
  RegisterCoreClasses();
  TSettingsHome home;
  const std::string folder = (home.Root() / "old").string() + "/";
  fs::create_directories(folder);
  TSystemSettings s;
  s.ProjectFolder = folder;
  struct TCase {
    const char* Name;
    std::string File;
    std::vector<std::string> Items;
  };
  const TCase cases[] = {
      {"history beside the settings",
       "\xEF\xBB\xBF<SystemSettings><TabStops>4</TabStops><HistoryItems Class=\"AlertList\">"
       "<HistoryItemsItem Class=\"AlertListItem\"><Msg>first</Msg></HistoryItemsItem>"
       "<HistoryItemsItem Class=\"AlertListItem\"><Msg>second</Msg></HistoryItemsItem>"
       "</HistoryItems></SystemSettings>",
       {"first", "second"}},
      {"no history", "\xEF\xBB\xBF<SystemSettings><TabStops>4</TabStops></SystemSettings>", {}},
      {"damaged file", "\xEF\xBB\xBF<SystemSettings><HistoryItems", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(folder + "SystemSettings.xml", c.File);
    // A new list for each case, so that items from an earlier case cannot be counted again.
    TAlertList history;
    EXPECT_TRUE(s.LoadProjectHistory(history));
    std::vector<std::string> items;
    for (int i = 0; i < history.Count(); ++i)
      items.push_back(history.Items(i)->Msg);
    EXPECT_EQ(items, c.Items);
  }
}

TEST(WebSettingsTest, PasswordIsHeldEncryptedAndNotDoubleEncrypted) {
  Crypto::SetPasswordKeyText("settings test key");
  TLarchWebSettings proxy;
  EXPECT_EQ(proxy.GetPassword(), "!");
  proxy.SetPassword("s3cret");
  EXPECT_NE(proxy.GetPassword(), "s3cret");
  EXPECT_EQ(proxy.GetPassword()[0], '!');
  EXPECT_EQ(proxy.GetPlainPassword(), "s3cret");
  TLarchWebSettings copy;
  // Hands over text that is already encrypted. It has to be recognised and kept as it is:
  // encrypted a second time, it would decrypt to the first encrypted text and not to "s3cret".
  copy.SetPassword(proxy.GetPassword());
  EXPECT_EQ(copy.GetPlainPassword(), "s3cret");
  EXPECT_THROW(proxy.SetPassword(std::string(2048, 'x')), std::invalid_argument);
  Crypto::SetPasswordKeyText(std::nullopt);
}

// A mode of 4 is ignored and leaves 3 in place, while 0 is accepted. SetUseTLS(true) then turns
// that 0 into 2.
TEST(WebSettingsTest, SmtpTlsModeRules) {
  TLarchSmtpSettings smtp;
  EXPECT_EQ(smtp.TLSMode(), 3);
  smtp.SetTLSMode(4);
  EXPECT_EQ(smtp.TLSMode(), 3);
  smtp.SetTLSMode(0);
  EXPECT_EQ(smtp.TLSMode(), 0);
  smtp.SetUseTLS(true);
  EXPECT_EQ(smtp.TLSMode(), 2);
  // Joining the names pins both the set of published properties and their order; a space follows
  // each name, hence the one at the end of the expected text.
  const auto& props = TLarchSmtpSettings::StaticClass().PublishedProperties();
  std::string names;
  for (const TPropInfo* p : props)
    names += p->Name() + " ";
  EXPECT_EQ(names, "Server User Password Port Email_Sender TLSMode UseTLS ");
}

} // namespace
} // namespace orv
