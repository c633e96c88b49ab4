/*
 * These tests pin down which folder TPreferences picks for an output file, using real directories
 * because the answer depends on what exists on disk. The fixture builds a project with its
 * subfolders under a temporary root and points FPrefs at them. Tests then add or remove folders to
 * move the choice from a style's subfolder to the project folder and at last to an empty string. A
 * folder that is found comes back with a trailing slash, even when the input had none.
 */
#include "core/preferences.h"

#include "core/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

namespace fs = std::filesystem;

class OutputFoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    FRoot = FTemp.Path().string() + "/";
    FProject = FRoot + "proj/";
    TLarchFolders& f = *FPrefs.LarchFolders();
    f.ProjectFolder = FProject;
    f.ScriptFolder = FProject + "Script/";
    f.ReportFolder = FProject + "Reports/";
    f.TmpDataFolder = FProject + "Temp/";
    // Must follow the assignments above, since it works from those paths. The tests count on
    // Script existing from here on: deleting it is how they force the fallback.
    f.EnsureSubFolders();
    fs::create_directories(FProject);
  }
  // Declared first, so it is destroyed last, after the members that hold paths inside it.
  test::TTempFolder FTemp;
  std::string FRoot, FProject;
  TPreferences FPrefs;
};

TEST_F(OutputFoldersTest, CheckOutputFolderRules) {
  fs::create_directories(FRoot + "other/Script");
  fs::create_directories(FRoot + "plain");
  fs::create_directories(FRoot + "deep/Script");
  fs::create_directories(FRoot + "abs");
  // A folder part in File wins over Cur only if it exists: abs/x.sql under FRoot gives FRoot/abs/,
  // while a missing absolute folder gives plain Cur, here other/ and not other/Script/.
  struct TCase {
    const char* Name;
    std::string Cur, File;
    int Style;
    std::string Expected;
  } cases[] = {
      {"bare, own folder, script", FProject, "a.sql", kOutputScript, FProject + "Script/"},
      {"bare, own folder, report", "", "r.html", kOutputReport, FRoot + "proj/Reports/"},
      {"bare, own folder, project", FProject, "p.xlp", kOutputProject, FProject},
      {"bare, own folder, unknown style", FProject, "a.sql", 9, FProject + "Script/"},
      {"bare, other folder with Script", FRoot + "other", "a.sql", kOutputScript,
       FRoot + "other/Script/"},
      {"bare, other folder without Reports", FRoot + "plain", "r.html", kOutputReport,
       FRoot + "plain/"},
      {"other folder already a Script folder", FRoot + "deep/Script", "a.sql", kOutputScript,
       FRoot + "deep/Script/"},
      {"absolute, existing folder", FProject, FRoot + "abs/x.sql", kOutputScript, FRoot + "abs/"},
      {"absolute, missing folder", FRoot + "other", FRoot + "gone/x.sql", kOutputScript,
       FRoot + "other/"},
      {"absolute, missing folder, no current", "  ", FRoot + "gone/x.sql", kOutputScript,
       FProject},
      {"relative, existing below current", FRoot, "abs/x.sql", kOutputScript, FRoot + "abs/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FPrefs.CheckOutputFolder(c.Cur, c.File, c.Style), c.Expected);
  }
}

TEST_F(OutputFoldersTest, RelativeNameCreatesItsFolderBelowTheStyleFolder) {
  EXPECT_EQ(FPrefs.CheckOutputFolder(FProject, "nightly/a.sql", kOutputScript),
            FProject + "Script/");
  EXPECT_TRUE(fs::is_directory(FProject + "Script/nightly"));
  // Two steps up from proj/Script is FRoot, so following this name would create FRoot/escape.
  EXPECT_EQ(FPrefs.CheckOutputFolder(FProject, "../../escape/a.sql", kOutputScript),
            FProject + "Script/");
  EXPECT_FALSE(fs::exists(FRoot + "escape")) << "no folders outside the output folder";
  fs::remove_all(FProject + "Script");
  EXPECT_EQ(FPrefs.CheckOutputFolder(FProject, "a.sql", kOutputScript), FProject)
      << "a missing style folder falls back to the project folder";
}

TEST_F(OutputFoldersTest, ValidateFallsBack) {
  EXPECT_EQ(FPrefs.Validate(FRoot + "proj/Temp"), FProject + "Temp/");
  EXPECT_EQ(FPrefs.Validate(FRoot + "missing"), FProject + "Script/");
  fs::remove_all(FProject + "Script");
  EXPECT_EQ(FPrefs.Validate(FRoot + "missing"), FProject);
  // With Script already deleted and the project folder now pointing at a path that was not
  // created, no fallback is left.
  FPrefs.LarchFolders()->ProjectFolder = FRoot + "nowhere/";
  EXPECT_EQ(FPrefs.Validate(FRoot + "missing"), "") << "no documents folder in this tree";
}

TEST(LarchFoldersTest, GetSuggested) {
  auto three = TLarchFolders::GetSuggested("/p");
  EXPECT_EQ(three[0], "/p/Reports/");
  EXPECT_EQ(three[1], "/p/Script/");
  EXPECT_EQ(three[2], "/p/Temp/");
  for (const char* bad : {"", "/p*", "/p?q", "/p\nq"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(TLarchFolders::GetSuggested(bad), (std::array<std::string, 3>{}));
  }
}

} // namespace
} // namespace orv
