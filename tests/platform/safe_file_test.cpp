#include "platform/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using orv::platform::WriteFileAtomic;

static std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SafeFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orv-safe-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SafeFileTest, ReplacesTargetAndLeavesNoTemporaryFile) {
  fs::path target = dir / "project.xlp";
  WriteFileAtomic(target, "first");
  WriteFileAtomic(target, "second");
  EXPECT_EQ(ReadAll(target), "second");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(SafeFileTest, FailedWriteKeepsTheOldFile) {
  fs::path target = dir / "missing-folder" / "settings.xml";
  EXPECT_THROW(WriteFileAtomic(target, "x"), std::runtime_error);
  fs::path existing = dir / "keep.xml";
  WriteFileAtomic(existing, "old");
  // A directory in the way of the rename makes the commit fail after the temp file was written.
  fs::path blocked = dir / "blocked";
  fs::create_directories(blocked / "child");
  EXPECT_THROW(WriteFileAtomic(blocked, "new"), std::runtime_error);
  EXPECT_EQ(ReadAll(existing), "old");
  EXPECT_TRUE(fs::is_directory(blocked));
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
    ++entries;
  EXPECT_EQ(entries, 2) << "the temporary file must be removed";
}

// A target whose name fills a directory entry still gets a temporary name that can be created.
TEST_F(SafeFileTest, LongTargetNamesGetAShortEnoughTemporaryName) {
  const fs::path target = dir / (std::string(250, 'a') + ".xlp");
  EXPECT_LE(orv::platform::TempPathBeside(target).filename().string().size(), 255u);
  WriteFileAtomic(target, "x");
  EXPECT_EQ(ReadAll(target), "x");
}
