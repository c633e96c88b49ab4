/*
 * Asks std::filesystem through its error_code overloads, so that a failed lookup reads as false.
 */
#include "platform/file_checks.h"

#include <filesystem>

namespace orv::platform {

namespace fs = std::filesystem;

bool DirExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_directory(Path, ec);
}

bool FileExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_regular_file(Path, ec);
}

bool ForceDirectories(const std::string& Path) {
  if (Path.empty())
    return false;
  std::error_code ec;
  fs::create_directories(Path, ec);
  // Looks again, since create_directories also returns false for a folder that already existed.
  return fs::is_directory(Path, ec);
}

} // namespace orv::platform
