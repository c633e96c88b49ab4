#include "core/file_save_checks.h"

#include "platform/safe_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace orv {

namespace fs = std::filesystem;

static constexpr int64_t kEditBase = 16LL * 1024 * 1024;
static constexpr int64_t kEditMargin = 4LL * 1024 * 1024;

std::string FormatByteSize(int64_t Bytes) {
  constexpr double kKB = 1024.0;
  constexpr double kMB = 1024.0 * 1024;
  constexpr double kGB = 1024.0 * 1024 * 1024;
  const auto value = static_cast<double>(Bytes);
  if (Bytes >= 1073741824LL)
    return fmt::format("{:.2f} GB", value / kGB);
  if (Bytes >= 1048576LL)
    return fmt::format("{:.2f} MB", value / kMB);
  if (Bytes < 1024)
    return fmt::format("{} bytes", Bytes);
  return fmt::format("{:.2f} KB", value / kKB);
}

TFreeSpaceProbe SystemFreeSpaceProbe() {
  return [](const fs::path& Folder) -> std::optional<uint64_t> {
    std::error_code error;
    const fs::space_info info = fs::space(Folder, error);
    if (error)
      return std::nullopt;
    return info.available;
  };
}

uint64_t RequiredSpaceForEdit(int64_t Base) {
  const int64_t base = std::max(Base, kEditBase);
  return static_cast<uint64_t>(base + std::max(base / 20, kEditMargin));
}

fs::path SpaceFolderOf(const fs::path& FileName) {
  std::error_code error;
  fs::path folder = fs::absolute(FileName, error).lexically_normal().parent_path();
  if (error || folder.empty())
    folder = fs::current_path(error);
  while (!folder.empty() && !fs::is_directory(folder, error) && folder != folder.root_path())
    folder = folder.parent_path();
  return folder / "";
}

static int64_t ExistingFileSizeForEdit(const fs::path& FileName) {
  std::error_code error;
  if (!fs::is_regular_file(FileName, error))
    return 0;
  const auto size = fs::file_size(FileName, error);
  return error ? 0 : static_cast<int64_t>(size);
}

TSpaceVerdict CheckSpaceForEdit(const fs::path& FileName, bool Opening,
                                const TFreeSpaceProbe& Probe) {
  const uint64_t required = RequiredSpaceForEdit(ExistingFileSizeForEdit(FileName));
  const std::optional<uint64_t> free = Probe(SpaceFolderOf(FileName));
  if (!free || *free >= required)
    return {};
  return {false, "Insufficient Disk Space",
          Opening ? "Not enough disk space to save edit.\r\n\r\nThe file will be opened read only."
                  : "Not enough disk space to save edit."};
}

TSpaceVerdict CheckSpaceForStoreSave(const fs::path& FileName, int64_t RecordedSize,
                                     const TFreeSpaceProbe& Probe) {
  const int64_t base = std::max({RecordedSize, kEditBase, ExistingFileSizeForEdit(FileName)});
  const uint64_t required = RequiredSpaceForEdit(base);
  const fs::path folder = SpaceFolderOf(FileName);
  const std::optional<uint64_t> free = Probe(folder);
  if (!free || *free >= required)
    return {};
  return {false, "Insufficient Disk Space",
          "There is not enough free space to safely save this file.\r\n\r\nTarget drive: " +
              folder.string() + "\r\nFree space: " + FormatByteSize(static_cast<int64_t>(*free)) +
              "\r\nRequired estimate: " + FormatByteSize(static_cast<int64_t>(required)) +
              "\r\n\r\nFree disk space and try the save again."};
}

TSpaceVerdict WriteTextWithSpaceCheck(const fs::path& FileName, const std::string& Text,
                                      const TFreeSpaceProbe& Probe) {
  TSpaceVerdict verdict = CheckSpaceForEdit(FileName, /*Opening=*/false, Probe);
  if (!verdict.Ok)
    return verdict;
  platform::TSafeFile file(FileName);
  file.Write(Text);
  file.Commit();
  return verdict;
}

TFileStamp ReadFileStamp(const fs::path& FileName) {
  std::error_code error;
  if (!fs::exists(FileName, error))
    return {};
  TFileStamp stamp;
  const auto size = fs::file_size(FileName, error);
  stamp.Size = error ? -1 : static_cast<int64_t>(size);
  const fs::file_time_type written = fs::last_write_time(FileName, error);
  if (error)
    return stamp;
  const auto utc = std::chrono::file_clock::to_sys(written);
  stamp.LastWriteUtcMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(utc.time_since_epoch()).count();
  return stamp;
}

bool FileChangedOnDisk(const TFileStamp& Recorded, const TFileStamp& Current) {
  if (Recorded.Size > 0 && Recorded.Size != Current.Size)
    return true;
  return Recorded.LastWriteUtcMs > 0 && Current.LastWriteUtcMs > 0 &&
         Recorded.LastWriteUtcMs != Current.LastWriteUtcMs;
}

bool IsSameFile(const fs::path& A, const fs::path& B) {
  std::error_code error;
  if (fs::exists(A, error) && fs::exists(B, error)) {
    const bool same = fs::equivalent(A, B, error);
    if (!error)
      return same;
  }
  return fs::absolute(A, error).lexically_normal() == fs::absolute(B, error).lexically_normal();
}

} // namespace orv
