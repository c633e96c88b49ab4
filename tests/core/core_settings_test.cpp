#include "core/core_settings.h"

#include "core/settings_env.h"
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::TSettingsHome;

bool HasText(const TStringList& List, const std::string& Text) { return List.IndexOf(Text) >= 0; }

TEST(CoreSettingsTest, FirstRunWithoutStoredKeyUsesSuggestedFolders) {
  TSettingsHome home;
  TLarchCoreSettings core("", "orvmain", home.Env());
  EXPECT_EQ(core.LoadFromRegistry(), TRegistryResult::rrNone);
  EXPECT_TRUE(HasText(core.ErrorsWarnings(), "The SQL Larch Registry data is missing"));
  core.CreateDefaultData(/*PerformLoad=*/false);
  const std::string prefix_lib = (home.Root() / "prefix" / "lib").string() + "/";
  EXPECT_EQ(core.LarchData().AppFolder, prefix_lib + "SQL Larch V7/");
  EXPECT_EQ(core.LarchData().App64Folder, prefix_lib + "SQL Larch V7/");
  EXPECT_EQ(core.ProjectFolder(), home.SuggestedProjectFolder());
  EXPECT_EQ(core.SuggestedFolders().LarchScriptFolder, home.SuggestedProjectFolder() + "Script/");
  EXPECT_EQ(core.SuggestedFolders().UserAppData,
            (home.Home() / ".local" / "share").string() + "/");
  EXPECT_FALSE(fs::exists(home.StoreFile())) << "reading never writes the store";
}

TEST(CoreSettingsTest, SaveThenLoadKeepsTheThreeLocations) {
  TSettingsHome home;
  fs::create_directories(home.Root() / "projects");
  {
    TLarchCoreSettings core("", "orvmain", home.Env());
    core.CreateDefaultData(false);
    core.UpdateProjectFolder((home.Root() / "projects").string());
    ASSERT_TRUE(core.SaveToRegistry());
  }
  TLarchCoreSettings core("", "orvmain", home.Env());
  EXPECT_TRUE(core.RegistryKeyExists());
  EXPECT_EQ(core.LoadFromRegistry(), TRegistryResult::rrFound);
  EXPECT_EQ(core.ProjectFolder(), (home.Root() / "projects").string() + "/");
  EXPECT_FALSE(core.ProjectFolderChanged());
  EXPECT_EQ(core.ErrorsWarnings().Count(), 0);
}

TEST(CoreSettingsTest, StoredValueWithoutTrailingSlashGetsOne) {
  TSettingsHome home;
  platform::TSettingsStore store(home.StoreFile());
  store.WriteString(kLarchRegistryKey, kApp32LocationValue, "/opt/orv");
  store.WriteString(kLarchRegistryKey, kProjectFolderValue, home.Documents().string());
  store.CreateKey(kLarchRegistryParentKey);
  store.Save();
  TLarchCoreSettings core("", "orvmain", home.Env());
  ASSERT_EQ(core.LoadFromRegistry(), TRegistryResult::rrFound);
  EXPECT_EQ(core.LarchData().AppFolder, "/opt/orv/");
  EXPECT_EQ(core.LarchData().ProjectFolder, home.Documents().string() + "/");
}

TEST(CoreSettingsTest, MissingProjectFolderIsReplacedAndWrittenBack) {
  TSettingsHome home;
  platform::TSettingsStore store(home.StoreFile());
  store.WriteString(kLarchRegistryKey, kProjectFolderValue, "/nonexistent/orv-projects/");
  store.Save();
  TLarchCoreSettings core("", "orvmain", home.Env());
  ASSERT_EQ(core.LoadFromRegistry(), TRegistryResult::rrFound);
  EXPECT_TRUE(core.ProjectFolderChanged());
  EXPECT_EQ(core.ProjectFolder(), home.SuggestedProjectFolder());
  EXPECT_TRUE(fs::is_directory(home.SuggestedProjectFolder()));
  EXPECT_TRUE(HasText(core.ErrorsWarnings(), "Created a new project folder."));
  EXPECT_TRUE(HasText(core.ErrorsWarnings(),
                      "Your original project folder is missing. A new folder has been create in "
                      "documents folder. The project list is now empty."));
  platform::TSettingsStore reread(home.StoreFile());
  reread.Load();
  EXPECT_EQ(reread.ReadString(kLarchRegistryKey, kProjectFolderValue),
            home.SuggestedProjectFolder());
  EXPECT_EQ(core.StartNotices(),
            (std::vector<std::string>{"Your original project folder is missing. A new folder has "
                                      "been create in documents folder. The project list is now "
                                      "empty.",
                                      "Created a new project folder."}))
      << "the start tells the user both";
}

TEST(CoreSettingsTest, AFirstRunHasNothingToTellAtTheStart) {
  TSettingsHome home;
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.CreateDefaultData(/*PerformLoad=*/true);
  EXPECT_TRUE(HasText(core.ErrorsWarnings(), "The SQL Larch Registry data is missing"));
  EXPECT_TRUE(core.StartNotices().empty());
}

TEST(CoreSettingsTest, NoDocumentsFolderCreatesNothingRelative) {
  TSettingsHome home;
  fs::remove_all(home.Documents());
  fs::remove_all(home.Home() / "Documents");
  home.Set("HOME", (home.Root() / "no-such-home").string());
  platform::TSettingsStore store(home.StoreFile());
  store.WriteString(kLarchRegistryKey, kProjectFolderValue, "/nonexistent/orv-projects/");
  store.Save();
  TLarchCoreSettings core("", "orvmain", home.Env());
  EXPECT_EQ(core.LoadFromRegistry(), TRegistryResult::rrFound);
  EXPECT_TRUE(HasText(core.ErrorsWarnings(),
                      "The system default folders for documents could not be located. Cannot "
                      "create a project folder."));
  EXPECT_FALSE(fs::exists("SQL Orv"));
}

TEST(CoreSettingsTest, UninstallRemovesOnlyOurKey) {
  TSettingsHome home;
  TLarchCoreSettings core("", "orvmain", home.Env());
  EXPECT_TRUE(core.Uninstall()) << "no key yet";
  EXPECT_FALSE(fs::exists(home.StoreFile()));
  core.CreateDefaultData(false);
  ASSERT_TRUE(core.SaveToRegistry());
  ASSERT_TRUE(core.RegistryKeyExists());
  EXPECT_TRUE(core.Uninstall());
  EXPECT_FALSE(core.RegistryKeyExists());
  platform::TSettingsStore reread(home.StoreFile());
  reread.Load();
  EXPECT_TRUE(reread.KeyExists(kLarchRegistryParentKey));
}

TEST(CoreSettingsTest, WebVersionCarriesTheSuffixOfTheExecutableName) {
  struct TCase {
    const char* ExeName;
    const char* Suffix;
  } cases[] = {{"orvmain", ""},       {"orvmain_BETA", "-BETA"}, {"orvmain64beta", "-BETA"},
               {"orvmain_ro", "-RO"}, {"orvmain64RO", "-RO"},    {"orvmainro", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ExeName);
    TSettingsHome home;
    const fs::path exe = home.Root() / c.ExeName;
    test::WriteBytes(exe, "binary");
    TLarchCoreSettings core(exe.string(), "orvmain", home.Env());
    core.CreateDefaultData(false);
    ASSERT_TRUE(core.SaveToRegistry());
    ASSERT_EQ(core.LoadFromRegistry(), TRegistryResult::rrFound);
    EXPECT_EQ(core.LarchData().AppPathName, exe.string());
    const TLarchRegistryFileData& d = core.LarchData();
    EXPECT_FALSE(d.ProductCode.empty());
    EXPECT_EQ(d.VersionForWeb, d.ProductCode + "-" + d.ProductVersion + c.Suffix);
  }
}

TEST(CoreSettingsTest, MalformedStoreIsReportedNotOverwritten) {
  TSettingsHome home;
  fs::create_directories(home.StoreFile().parent_path());
  test::WriteBytes(home.StoreFile(), "App32 Location=/x\n");
  TLarchCoreSettings core("", "orvmain", home.Env());
  EXPECT_EQ(core.LoadFromRegistry(), TRegistryResult::rrNone);
  EXPECT_FALSE(core.SaveToRegistry());
  EXPECT_TRUE(HasText(core.ErrorsWarnings(), "Cannot save the App Details to the registry"));
  EXPECT_EQ(test::ReadBytes(home.StoreFile()), "App32 Location=/x\n");
}

TEST(CoreSettingsTest, SetProjectFolderMovesTheSuggestedSubFolders) {
  TSettingsHome home;
  TLarchCoreSettings core("", "orvmain", home.Env());
  const std::string target = (home.Root() / "a" / "b").string();
  ASSERT_TRUE(core.SetProjectFolder(target));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(core.ProjectFolder(), target + "/");
  EXPECT_EQ(core.SuggestedFolders().LarchReportFolder, target + "/Reports/");
  EXPECT_EQ(core.SuggestedFolders().LarchTmpDataFolder, target + "/Temp/");
  test::WriteBytes(home.Root() / "file", "");
  EXPECT_FALSE(core.SetProjectFolder((home.Root() / "file" / "sub").string()));
}

} // namespace
} // namespace orv
