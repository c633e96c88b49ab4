#include "exec/script_save.h"

#include "core/preferences.h"
#include "core/text_compare.h"
#include "platform/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orv {

namespace fs = std::filesystem;

static std::string WithDelimiter(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}

std::string ResolveScriptSaveFilename(const std::string& FName, const TPreferences& Prefs) {
  if (FName.empty())
    return {};
  const std::string script_folder =
      Prefs.LarchFolders() ? WithDelimiter(Prefs.LarchFolders()->ScriptFolder) : std::string();
  const fs::path name(FName);
  fs::path folder = name.parent_path();
  std::error_code ec;
  if (folder.empty()) {
    folder = Prefs.CheckOutputFolder(script_folder, FName, /*Style=*/0);
  } else if (name.is_absolute()) {
    // An absolute name is the user's exact choice: its folder is made when missing, and when
    // that fails the save itself says why; the script never goes anywhere else.
    fs::create_directories(folder, ec);
  } else {
    // A relative name is relative to the script folder, never to the current folder: the
    // same project file saves to the same place whichever folder it is started from.
    std::string relative = folder.string();
    while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
      relative.erase(0, 1);
    folder = (fs::path(script_folder) / relative).lexically_normal();
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
      folder = script_folder;
  }
  fs::path result = folder / name.filename();
  if (!result.has_extension())
    result += ".sql";
  // The log and the console name the file a user can find from anywhere.
  return fs::absolute(result, ec).lexically_normal().string();
}

std::uintmax_t DiskSpaceNeededForEdit(std::uintmax_t FileSize) {
  constexpr std::uintmax_t kLeast = 16u * 1024 * 1024;
  constexpr std::uintmax_t kMargin = 4u * 1024 * 1024;
  const std::uintmax_t base = std::max(FileSize, kLeast);
  return base + std::max(base / 20, kMargin);
}

std::optional<std::uintmax_t> AvailableSpace(const fs::path& Path) {
  std::error_code ec;
  fs::path probe = Path.empty() ? fs::current_path(ec) : fs::absolute(Path, ec);
  // The folder may not exist yet: the drive is that of its nearest existing ancestor.
  while (!probe.empty() && !fs::exists(probe, ec) && probe.has_parent_path() &&
         probe.parent_path() != probe)
    probe = probe.parent_path();
  const fs::space_info info = fs::space(probe, ec);
  if (ec)
    return std::nullopt;
  return info.available;
}

bool CheckDiskSpaceForEdit(const fs::path& FileName, TSpaceCheck Purpose,
                           const std::function<void(const std::string&, const std::string&)>& Tell,
                           const TFreeSpaceFn& FreeSpace) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(FileName, ec);
  const std::uintmax_t need = DiskSpaceNeededForEdit(ec ? 0 : size);
  const fs::path folder = FileName.has_parent_path() ? FileName.parent_path() : fs::path();
  const std::optional<std::uintmax_t> free = FreeSpace(folder);
  if (!free || *free >= need)
    return true;
  if (Tell)
    Tell("Insufficient Disk Space", Purpose == TSpaceCheck::scOpening
                                        ? "Not enough disk space to save edit.\r\n\r\nThe file "
                                          "will be opened read only."
                                        : "Not enough disk space to save edit.");
  return false;
}

void WriteSnapshotFile(const fs::path& Target, const fs::path& Source) {
  // A text that cannot be read says so, rather than as a failed write of the target.
  const int source = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0)
    throw std::runtime_error("script \"" + Target.string() + "\" cannot be saved, its text cannot be read: " +
                             std::strerror(errno));
  ::close(source);
  platform::CopyFileAtomic(Source, Target);
}

// Letter case is ignored: a name typed as "Script.RTF" under the dialog's Rich Text filter would
// otherwise get plain SQL in a file every reader takes for Rich Text.
bool IsRtfFileName(const fs::path& Name) { return SameText(Name.extension().string(), ".rtf"); }

} // namespace orv
