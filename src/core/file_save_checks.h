#pragma once
// The checks made before a script file is written from the editor: the free disk space an edit
// needs (behind a probe that tests replace), the size text of the warning, and whether the
// loaded file was changed on disk since it was read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orv {

/// "1023 bytes", "1.00 KB", "1024.00 KB", "1.50 MB", "5.00 GB": two "." decimals from 1024
/// bytes on, whatever the locale.
std::string FormatByteSize(int64_t Bytes);

/// The free space available to the user on the file system of Folder (an existing folder);
/// nothing when it cannot be read.
using TFreeSpaceProbe = std::function<std::optional<uint64_t>(const std::filesystem::path& Folder)>;
/// std::filesystem::space(Folder).available.
TFreeSpaceProbe SystemFreeSpaceProbe();

/// The bytes an edit of a file of Base bytes needs free: Base (at least 16 MiB) plus the larger
/// of a twentieth of it and 4 MiB. A new file or one of 10 MiB needs 20,971,520.
uint64_t RequiredSpaceForEdit(int64_t Base);

/// What a space check found: when not Ok, the warning box's title and text.
struct TSpaceVerdict {
  bool Ok = true;
  std::string Title;
  std::string Message;
};

/// The nearest existing folder of FileName made absolute, with a trailing "/": where the file
/// would be written, standing for the drive.
std::filesystem::path SpaceFolderOf(const std::filesystem::path& FileName);

/// Whether a plain save (or, Opening, a later save of a file being opened) of FileName has room:
/// the base is the file's size when it exists. Without a readable free space the answer is Ok.
TSpaceVerdict CheckSpaceForEdit(const std::filesystem::path& FileName, bool Opening,
                                const TFreeSpaceProbe& Probe);
/// The same for writing the large-file store back: the base is the size recorded when the
/// source was loaded (at least 16 MiB), or FileName's own size when that is larger; the text
/// names the folder, the free space and the estimate.
TSpaceVerdict CheckSpaceForStoreSave(const std::filesystem::path& FileName, int64_t RecordedSize,
                                     const TFreeSpaceProbe& Probe);

/// Writes Text to FileName through the safe write when CheckSpaceForEdit agrees; nothing is
/// written otherwise. Throws platform::ESafeWriteError when the write fails.
TSpaceVerdict WriteTextWithSpaceCheck(const std::filesystem::path& FileName,
                                      const std::string& Text, const TFreeSpaceProbe& Probe);

/// A file's size and last write time as recorded when it was loaded or saved.
struct TFileStamp {
  /// -1 when the size could not be read; 0 when nothing was recorded.
  int64_t Size = 0;
  /// Milliseconds since 1970-01-01 UTC; 0 when not read.
  int64_t LastWriteUtcMs = 0;
};

/// The stamp of FileName now; {0, 0} when it does not exist.
TFileStamp ReadFileStamp(const std::filesystem::path& FileName);
/// Changed when the recorded size is above 0 and differs from the current one; else when both
/// times are known and differ by a whole millisecond or more.
bool FileChangedOnDisk(const TFileStamp& Recorded, const TFileStamp& Current);
/// Whether A and B name the same file: the same inode when both exist (std::filesystem::
/// equivalent), else the same absolute normal path, letter case counting.
bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B);

} // namespace orv
