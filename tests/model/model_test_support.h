#pragma once
// Shared set-up of the model tests: registration, a temporary folder and file reading.

#include "model/model_classes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

class TModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    static std::atomic<int> counter{0};
    FDir = std::filesystem::temp_directory_path() /
           ("orv-model-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(FDir, ignored);
  }
  std::filesystem::path File(const std::string& Name) const { return FDir / Name; }

  static std::string ReadText(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

private:
  std::filesystem::path FDir;
};

} // namespace orv::test
