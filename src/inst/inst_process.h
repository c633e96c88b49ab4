#pragma once
// Install-folder paths and the search for a running program of an install folder.

#include <cstdint>
#include <string>
#include <vector>

namespace orv::inst {

struct TOrvupdateRunningProcess {
  uint32_t ProcessId = 0;
  /// The base name of the process's executable.
  std::string ImagePath;
};

/// Path made absolute against the current folder, lexically normal; empty stays empty.
std::string AbsolutePath(const std::string& Path);
/// Without trailing "/" ("/" itself stays).
std::string WithoutTrailingSlash(std::string Path);
/// Empty for a path empty after trimming; else absolute, lexically normal, with links of its
/// existing part resolved (weakly canonical), without a trailing "/".
std::string NormalizeFolderPath(const std::string& Path);
/// Whether Path lies below Folder (both normalised; exact, case-sensitive). A folder is not
/// inside itself; a sibling whose name begins with the folder's is not inside it.
bool IsPathInsideFolder(const std::string& Path, const std::string& Folder);
/// Base names of the regular files with an execute bit directly in Folder, without the one
/// named as OwnExecutable; sorted.
std::vector<std::string> ListInstallExecutables(const std::string& Folder, const std::string& OwnExecutable);
/// The first process (not this one) running one of the folder's programs from the folder itself;
/// a program of the same name elsewhere does not count. Processes whose executable cannot be
/// read (another user's) are not seen.
bool FindRunningInstallProcess(const std::string& Folder, const std::string& OwnExecutable,
                               TOrvupdateRunningProcess& Process);

/// The running program's own file (/proc/self/exe).
std::string OwnExecutablePath();

} // namespace orv::inst
