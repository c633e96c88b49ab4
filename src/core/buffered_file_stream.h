#pragma once
// A file read and written through one fixed-size buffer, so memory use never grows with the file.

#include "core/byte_stream.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv::platform {
class TSafeFile;
}

namespace orv {

/// How a file stream opens its file. fmCreate writes a new file beside the target under a
/// temporary name; the target is replaced only by Commit, so a failed save leaves it as it was.
/// Other processes are never locked out: reading and writing share the file.
enum class TFileMode { fmOpenRead, fmOpenWrite, fmOpenReadWrite, fmCreate };

/// A file that could not be opened: "Cannot open file "name". reason".
class EFOpenError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A file that could not be created: "Cannot create file "name". reason".
class EFCreateError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A read or write of an open file that failed: "Error writing file "name". reason".
class EFileIOError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TBufferedFileStream final : public TByteStream {
public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  /// Opens or creates FileName; throws EFOpenError or EFCreateError when that fails.
  TBufferedFileStream(const std::filesystem::path& FileName, TFileMode Mode,
                      std::size_t BufferSize = kDefaultBufferSize);
  /// Flushes; a created file that was never committed is removed and the target kept.
  ~TBufferedFileStream() override;
  TBufferedFileStream(const TBufferedFileStream&) = delete;
  TBufferedFileStream& operator=(const TBufferedFileStream&) = delete;

  /// Read throws EFileIOError when the system refuses; the end of the file is no error.
  std::size_t Read(void* Buffer, std::size_t Count) override;
  /// Throws EFileIOError when a buffered write cannot reach the file.
  std::size_t Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() const override;
  std::int64_t Position() const override { return FPosition; }

  /// Writes what the buffer holds to the file; throws EFileIOError on failure.
  void FlushBuffer();
  /// fmCreate only: flushes, syncs and renames the new file over the target; throws on failure.
  /// Any other mode: flushes.
  void Commit();

  /// fmCreate only: the new file becomes readable by its owner alone (it holds a password).
  void MakePrivate();
  /// fmCreate only: the new file is the program's own state, put in place even after a cancel
  /// signal (see platform::TSafeFile::KeepOnCancel).
  void KeepOnCancel();

  const std::filesystem::path& FileName() const { return FFileName; }
  TFileMode Mode() const { return FMode; }

private:
  void DropBuffer();
  std::size_t ReadDirect(void* Buffer, std::size_t Count, std::int64_t At);
  void WriteDirect(const char* Buffer, std::size_t Count, std::int64_t At);

  std::filesystem::path FFileName;
  std::unique_ptr<platform::TSafeFile> FSafe; // fmCreate: the new file until Commit
  TFileMode FMode;
  int FHandle = -1;
  std::string FBuffer;           // capacity is the buffer size
  std::size_t FBufferSize;
  std::int64_t FBufferStart = 0; // file offset of FBuffer[0]
  bool FDirty = false;           // FBuffer holds bytes not yet written
  std::int64_t FPosition = 0;
  std::int64_t FFileSize = 0;    // size on disk, not counting the dirty buffer
  bool FCommitted = false;
};

} // namespace orv
