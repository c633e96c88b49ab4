#pragma once
// Where a script is saved, whether its drive has room, and the copy of a paged script file
// through an exclusive temporary file that replaces the target in one step.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orv {

class TPreferences;

/// Empty for an empty name. A bare name goes into the script output folder; an absolute name
/// stays as given (its folder is created when missing); a relative name is taken as relative
/// to the script folder, whatever the current folder, and its folder is created (the script
/// folder when that fails). ".sql" is added to a name without an extension. The result is an
/// absolute path.
std::string ResolveScriptSaveFilename(const std::string& FName, const TPreferences& Prefs);

/// Bytes a saved edit of a file of FileSize bytes needs: the size, at least 16 MiB, plus a
/// twentieth of that, at least 4 MiB.
std::uintmax_t DiskSpaceNeededForEdit(std::uintmax_t FileSize);

/// Free bytes available to the user on the drive of Path; nothing when it cannot be read.
using TFreeSpaceFn = std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)>;
std::optional<std::uintmax_t> AvailableSpace(const std::filesystem::path& Path);

enum class TSpaceCheck { scOpening, scSaving };
/// Whether the drive of FileName has room to save an edit of it; when not, Tell gets the title
/// "Insufficient Disk Space" and the text. True when the free space cannot be read.
bool CheckDiskSpaceForEdit(const std::filesystem::path& FileName, TSpaceCheck Purpose,
                           const std::function<void(const std::string& Title,
                                                    const std::string& Text)>& Tell,
                           const TFreeSpaceFn& FreeSpace = AvailableSpace);

/// Copies Source to Target through the safe writer (a temporary file beside Target, synced and
/// renamed over it). On failure the temporary file is removed, Target is left as it was and
/// std::runtime_error names Target and the reason.
void WriteSnapshotFile(const std::filesystem::path& Target, const std::filesystem::path& Source);

/// Whether Name ends in ".rtf", letter case ignored.
bool IsRtfFileName(const std::filesystem::path& Name);

} // namespace orv
