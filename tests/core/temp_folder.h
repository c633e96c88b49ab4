#pragma once
// A folder of its own for each test that writes files, removed afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

class TTempFolder {
public:
  TTempFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "orv-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info) {
      // A parameterised test's name carries "/<index>": kept, it would nest the folder and
      // leave its parent behind after the removal.
      std::string test = info->name();
      std::replace(test.begin(), test.end(), '/', '_');
      name += "-" + test;
    }
    FPath = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(FPath);
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::string& Name) const { return FPath / Name; }

private:
  std::filesystem::path FPath;
};

inline void WriteBytes(const std::filesystem::path& File, const std::string& Bytes) {
  std::ofstream out(File, std::ios::binary | std::ios::trunc);
  out << Bytes;
}

inline std::string ReadBytes(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

} // namespace orv::test
