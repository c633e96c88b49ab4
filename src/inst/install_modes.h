#pragma once
// The modes of what an install puts in place: every user of the machine runs the program, so
// its files are readable by all (0644), its programs and folders also searchable and runnable
// (0755), whatever the umask of the process that installs. (A umask of 077 would otherwise
// leave an install only its installer can start, and a record the uninstall cannot read.)

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

namespace orv::inst {

inline constexpr mode_t kInstalledFileMode = 0644;
inline constexpr mode_t kInstalledProgramMode = 0755;
inline constexpr mode_t kInstalledFolderMode = 0755;

/// Makes Folder and every missing folder above it, each made one getting kInstalledFolderMode
/// (folders already there keep theirs). False with Error set when one cannot be made.
bool MakeInstalledFolders(const std::string& Folder, std::error_code& Error);

/// Writes Content to Path safely (a temporary name renamed over it) with exactly
/// kInstalledFileMode. Throws platform::ESafeWriteError.
void WriteInstalledFile(const std::string& Path, std::string_view Content);

} // namespace orv::inst
