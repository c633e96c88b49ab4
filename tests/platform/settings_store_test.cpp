/*
 * Checks a store that keeps string values by key path and name, and the choice of the per-user
 * configuration folder. Written values reach the file at Save, and a second store on the same path
 * must Load them before it can read them back. Key paths are compared without regard to case or to
 * backslashes at either end. Each fixture test has its own temporary folder, removed before and
 * after it.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orv::platform {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; a folder left under the same name by a
    // killed run is cleared first.
    FFolder = fs::temp_directory_path() /
              ("orv-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  // SetUp leaves the parent folder absent, so a test that saves also relies on Save to create it.
  fs::path File() const { return FFolder / "orv" / "settings.ini"; }
  fs::path FFolder;
};

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndLoadWithAwkwardCharacters) {
  TSettingsStore store(File());
  // The equals sign, the backslash and the line break would each be misread in a plain name=value
  // line, so they must come back unchanged.
  store.WriteString("\\Software\\SQL Larch V6\\SL_ORV", "Project Folder", "/home/u/a=b\\c\nd");
  store.WriteString("Software\\SQL Larch V6\\SL_ORV\\", "odd=name[", "[x]");
  store.Save();
  EXPECT_EQ(fs::status(File().parent_path()).permissions() & fs::perms::others_all,
            fs::perms::none);

  TSettingsStore reread(File());
  reread.Load();
  EXPECT_TRUE(reread.KeyExists("\\software\\sql larch v6\\sl_orv"));
  EXPECT_TRUE(reread.KeyExists("\\Software\\SQL Larch V6")) << "a parent exists through its child";
  // A parent matches by whole path parts, so a mere text prefix is no key.
  EXPECT_FALSE(reread.KeyExists("\\Software\\SQL Larch"));
  EXPECT_EQ(reread.ReadString("\\Software\\SQL Larch V6\\SL_ORV", "project folder"),
            "/home/u/a=b\\c\nd");
  EXPECT_EQ(reread.ReadString("\\Software\\SQL Larch V6\\SL_ORV", "odd=name["), "[x]");
  EXPECT_FALSE(reread.ReadString("\\Software\\SQL Larch V6\\SL_ORV", "App32 Location"));
}

TEST_F(SettingsStoreTest, MissingFileIsEmptyAndMalformedFileNamesTheLine) {
  TSettingsStore store(File());
  EXPECT_NO_THROW(store.Load());
  EXPECT_FALSE(store.KeyExists("\\Software"));

  fs::create_directories(File().parent_path());
  std::ofstream(File()) << "; comment\n[Key]\nname=value\nno equals sign\n";
  try {
    store.Load();
    FAIL() << "a malformed line must be refused";
  } catch (const ESettingsStore& e) {
    EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
  }
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesItsSubKeysOnly) {
  TSettingsStore store(File());
  store.WriteString("A\\B", "x", "1");
  store.WriteString("A\\B\\C", "y", "2");
  // A\BB begins with the text A\B but is its sibling, so the delete must leave it.
  store.WriteString("A\\BB", "z", "3");
  EXPECT_TRUE(store.DeleteKey("\\A\\B"));
  EXPECT_FALSE(store.KeyExists("A\\B\\C"));
  EXPECT_TRUE(store.KeyExists("A\\BB"));
  EXPECT_FALSE(store.DeleteKey("A\\B"));
}

TEST(UserConfigFolderTest, PrefersXdgConfigHome) {
  auto env = [](std::map<std::string, std::string> Vars) {
    // Vars is captured by copy because the returned lookup outlives the call that made it.
    return [Vars](const std::string& N) -> std::optional<std::string> {
      auto it = Vars.find(N);
      return it == Vars.end() ? std::nullopt : std::optional(it->second);
    };
  };
  EXPECT_EQ(UserConfigFolder(env({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}})), fs::path("/c/orv"));
  EXPECT_EQ(UserConfigFolder(env({{"HOME", "/h"}})), fs::path("/h/.config/orv"));
  EXPECT_FALSE(UserConfigFolder(env({})));
  EXPECT_THROW(TSettingsStore::ForUser(env({})), ESettingsStore);
}

} // namespace
} // namespace orv::platform
