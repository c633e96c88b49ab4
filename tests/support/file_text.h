#pragma once
// Reading a whole file in the tests, for comparing what the program wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

/// The bytes of `File` as they stand; empty when it cannot be opened.
inline std::string ReadText(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace orv::test
