// The window's sub-folders depend one way: each includes only the folders before it in base,
// theme, widgets, dialogs, then the views (script, projects, schema, data) and shell last (the
// browser tab under shell with it), the order of their libraries, which the configure checks
// against their link lines too. The check before a Qt application exists, start, comes first of
// all (the installer's wizard and the shell use it), and the installer's wizard, setup, stands
// apart before the rest: it may include none of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

const std::vector<std::string> kFolderOrder = {"start",  "setup",  "base",     "theme",  "widgets", "dialogs",
                                               "script", "projects", "schema", "data",    "shell"};

int RankOf(const std::string& Folder) {
  const auto found = std::find(kFolderOrder.begin(), kFolderOrder.end(), Folder);
  return found == kFolderOrder.end() ? -1 : int(found - kFolderOrder.begin());
}

TEST(UiFolderLayersTest, EveryFolderIncludesOnlyTheFoldersBeforeIt) {
  const fs::path ui = fs::path(ORV_SOURCE_DIR) / "src" / "ui";
  const std::regex include_line(R"re(^\s*#\s*include\s*"ui/([a-z_]+)/)re");
  std::vector<std::string> unplaced;
  std::vector<std::string> upward;
  for (const fs::directory_entry& folder : fs::directory_iterator(ui)) {
    const std::string name = folder.path().filename().string();
    if (!folder.is_directory() || name == "resources")
      continue;
    const int rank = RankOf(name);
    if (rank < 0) {
      unplaced.push_back(name);
      continue;
    }
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder.path())) {
      if (!file.is_regular_file())
        continue;
      std::ifstream in(file.path());
      std::string line;
      for (int line_no = 1; std::getline(in, line); ++line_no) {
        std::smatch match;
        if (std::regex_search(line, match, include_line) && RankOf(match[1]) > rank)
          upward.push_back(fs::relative(file.path(), ui).string() + ":" + std::to_string(line_no) +
                           " includes ui/" + match[1].str());
      }
    }
  }
  EXPECT_EQ(unplaced, std::vector<std::string>{}) << "a new folder of src/ui takes its place in the order";
  EXPECT_EQ(upward, std::vector<std::string>{});
}

} // namespace
} // namespace orv::ui
