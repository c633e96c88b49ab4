#pragma once
// Golden texts of the schema view's text generators: one file per case under
// tests/script/golden. ORV_UPDATE_GOLDENS=1 writes the files anew (to be read over before a
// commit).

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

inline void ExpectViewTextGolden(const std::string& Name, const std::string& Text) {
  const std::filesystem::path path = FixturesDir().parent_path() / "script" / "golden" / Name;
  if (const char* update = std::getenv("ORV_UPDATE_GOLDENS"); update && *update == '1')
    std::ofstream(path, std::ios::binary) << Text;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden text " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(golden.str(), Text) << "golden " << Name;
}

/// The lines of Text, each without its CR LF.
inline std::vector<std::string> CrLfLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = Text.find("\r\n"); at != std::string::npos; at = Text.find("\r\n", start)) {
    lines.push_back(Text.substr(start, at - start));
    start = at + 2;
  }
  if (start < Text.size())
    lines.push_back(Text.substr(start));
  return lines;
}

} // namespace orv::test
