#include "inst/install_modes.h"

#include "platform/safe_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace orv::inst {

namespace fs = std::filesystem;

bool MakeInstalledFolders(const std::string& Folder, std::error_code& Error) {
  Error.clear();
  // The missing folders, from the deepest up; then made from the top down.
  std::vector<fs::path> missing;
  fs::path deepest = fs::path(Folder).lexically_normal();
  if (!deepest.has_filename() && deepest.has_relative_path())
    deepest = deepest.parent_path();
  for (fs::path folder = deepest; !folder.empty();
       folder = folder.parent_path()) {
    if (fs::is_directory(folder, Error) || folder == folder.parent_path())
      break;
    missing.push_back(folder);
  }
  Error.clear();
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (::mkdir(folder->c_str(), kInstalledFolderMode) != 0) {
      const int failure = errno;
      if (failure == EEXIST && fs::is_directory(*folder, Error))
        continue; // made at the same time by another
      Error = std::error_code(failure == EEXIST ? ENOTDIR : failure, std::generic_category());
      return false;
    }
    // mkdir's mode passes through the umask; chmod's does not.
    if (::chmod(folder->c_str(), kInstalledFolderMode) != 0) {
      Error = std::error_code(errno, std::generic_category());
      return false;
    }
  }
  return true;
}

void WriteInstalledFile(const std::string& Path, std::string_view Content) {
  platform::TSafeFile file(Path, kInstalledFileMode);
  file.SetExactMode(kInstalledFileMode);
  file.Write(Content);
  file.Commit();
}

} // namespace orv::inst
