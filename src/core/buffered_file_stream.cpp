/*
 * Gives buffered reading, writing and seeking on a file through one buffer that holds either bytes
 * read ahead or bytes waiting to be written, with FDirty telling which. Transfers name their file
 * offset explicitly, so FPosition alone decides where the next one happens. A created file is
 * written through a TSafeFile and needs Commit to be kept; files opened in other modes are written
 * in place.
 */
#include "core/buffered_file_stream.h"

#include "core/diagnostics.h"
#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace orv {

namespace {

std::string Reason() { return std::strerror(errno); }

int OpenFlags(TFileMode Mode) {
  switch (Mode) {
  case TFileMode::fmOpenRead:
    return O_RDONLY;
  case TFileMode::fmOpenWrite:
    return O_WRONLY;
  case TFileMode::fmOpenReadWrite:
    return O_RDWR;
  case TFileMode::fmCreate:
    return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

} // namespace

// Buffer sizes below 16 are raised to 16, so a size of 0 still works. In create mode the handle
// belongs to FSafe and must not be closed here. For other modes the size is taken once at opening
// and later grows only through this stream's own writes.
TBufferedFileStream::TBufferedFileStream(const std::filesystem::path& FileName, TFileMode Mode,
                                         std::size_t BufferSize)
    : FFileName(FileName), FMode(Mode), FBufferSize(std::max<std::size_t>(BufferSize, 16)) {
  if (Mode == TFileMode::fmCreate) {
    try {
      FSafe = std::make_unique<platform::TSafeFile>(FileName);
    } catch (const platform::ESafeWriteError& e) {
      throw EFCreateError("Cannot create file \"" + FileName.string() + "\". " + e.Reason());
    }
    FHandle = FSafe->Handle();
  } else {
    FHandle = ::open(FileName.c_str(), OpenFlags(Mode) | O_CLOEXEC);
    if (FHandle < 0)
      throw EFOpenError("Cannot open file \"" + FileName.string() + "\". " + Reason());
    struct stat st {};
    if (::fstat(FHandle, &st) == 0)
      FFileSize = st.st_size;
  }
  FBuffer.reserve(FBufferSize);
}

// Pending bytes of a created file are not flushed here, since without a commit the file is dropped
// anyway.
TBufferedFileStream::~TBufferedFileStream() {
  try {
    if (FMode != TFileMode::fmCreate)
      FlushBuffer();
  } catch (const EFileIOError&) {
    // A destructor cannot report; callers that must know call FlushBuffer or Commit.
    AddCaughtDiagnostic("files", "A file's last buffer could not be written as it closed");
  }
  // A created file not committed is removed by its safe file.
  if (FHandle >= 0 && !FSafe)
    ::close(FHandle);
}

// Discards the contents without writing them, so pending bytes must be flushed first. The empty
// buffer then starts at the current position.
void TBufferedFileStream::DropBuffer() {
  FBuffer.clear();
  FBufferStart = FPosition;
}

// Repeats after short or interrupted reads, so a result below Count means the end of the file was
// reached.
std::size_t TBufferedFileStream::ReadDirect(void* Buffer, std::size_t Count, std::int64_t At) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::pread(FHandle, out + done, Count - done, At + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw EFileIOError("Error reading file \"" + FFileName.string() + "\". " + Reason());
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Leaves FPosition to the caller. The known size only grows: with 100 bytes, writing 10 at offset
// 20 keeps 100, while writing 10 at 95 gives 105.
void TBufferedFileStream::WriteDirect(const char* Buffer, std::size_t Count, std::int64_t At) {
  if (FSafe) {
    // The one checked write path; a failure drops the new file.
    FSafe->WriteAt(Buffer, Count, At);
    FHandle = FSafe->Handle();
    FFileSize = std::max(FFileSize, At + static_cast<std::int64_t>(Count));
    return;
  }
  std::size_t done = 0;
  while (done < Count) {
    const ssize_t n = ::pwrite(FHandle, Buffer + done, Count - done, At + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw EFileIOError("Error writing file \"" + FFileName.string() + "\". " + Reason());
    done += static_cast<std::size_t>(n);
  }
  FFileSize = std::max(FFileSize, At + static_cast<std::int64_t>(Count));
}

void TBufferedFileStream::FlushBuffer() {
  if (!FDirty)
    return;
  // Cleared first so that a failed write is reported once, not again by the destructor.
  FDirty = false;
  // The buffer is emptied and moved to the current position before the write, so the stream stays
  // consistent if the write throws; the pending bytes are then gone.
  std::string pending;
  pending.swap(FBuffer);
  FBuffer.reserve(FBufferSize);
  const std::int64_t at = FBufferStart;
  FBufferStart = FPosition;
  WriteDirect(pending.data(), pending.size(), at);
}

// Flushing first makes pending writes visible to the read and frees the buffer for reading ahead.
// With a 16-byte buffer and a longer file, two reads of 10 from offset 0 work like this: the first
// loads 16 bytes and hands out 10, the second takes the remaining 6 and refills at offset 16 for
// the last 4.
std::size_t TBufferedFileStream::Read(void* Buffer, std::size_t Count) {
  FlushBuffer();
  auto* out = static_cast<char*>(Buffer);
  std::size_t done = 0;
  while (done < Count) {
    const std::int64_t buffer_end = FBufferStart + static_cast<std::int64_t>(FBuffer.size());
    if (FPosition >= FBufferStart && FPosition < buffer_end) {
      const auto offset = static_cast<std::size_t>(FPosition - FBufferStart);
      const std::size_t n = std::min(Count - done, FBuffer.size() - offset);
      std::memcpy(out + done, FBuffer.data() + offset, n);
      done += n;
      FPosition += static_cast<std::int64_t>(n);
      continue;
    }
    if (Count - done >= FBufferSize) {
      // Large reads go straight to the caller's memory.
      const std::size_t n = ReadDirect(out + done, Count - done, FPosition);
      done += n;
      FPosition += static_cast<std::int64_t>(n);
      break;
    }
    FBuffer.resize(FBufferSize);
    const std::size_t n = ReadDirect(FBuffer.data(), FBufferSize, FPosition);
    FBuffer.resize(n);
    FBufferStart = FPosition;
    if (n == 0)
      break;
  }
  return done;
}

std::size_t TBufferedFileStream::Write(const void* Buffer, std::size_t Count) {
  if (Count == 0)
    return 0;
  const auto* in = static_cast<const char*>(Buffer);
  const std::int64_t buffer_end = FBufferStart + static_cast<std::int64_t>(FBuffer.size());
  // FDirty matters here: appending to a buffer of read-ahead bytes would write those bytes back to
  // the file as well.
  const bool continues_buffer = FDirty && FPosition == buffer_end;
  if (!continues_buffer) {
    FlushBuffer();
    DropBuffer();
  }
  // With a 16-byte buffer holding 10 bytes, a write of 8 flushes the 10 and buffers the 8. A write
  // of 16 or more bypasses the buffer once the older bytes are out, which keeps the writes in
  // order.
  if (FBuffer.size() + Count > FBufferSize) {
    FlushBuffer();
    DropBuffer();
    if (Count >= FBufferSize) {
      WriteDirect(in, Count, FPosition);
      FPosition += static_cast<std::int64_t>(Count);
      FBufferStart = FPosition;
      return Count;
    }
  }
  FBuffer.append(in, Count);
  FDirty = true;
  FPosition += static_cast<std::int64_t>(Count);
  return Count;
}

// Seeking to the current position keeps pending bytes buffered. Read-ahead bytes survive any seek,
// so moving back within them needs no new file read.
std::int64_t TBufferedFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t target = SeekTarget(Offset, Origin, FPosition, Size());
  if (FDirty && target != FPosition)
    FlushBuffer();
  FPosition = target;
  return FPosition;
}

// Counts pending bytes too: a 100-byte file with 10 bytes waiting at offset 95 reports 105.
std::int64_t TBufferedFileStream::Size() const {
  if (!FDirty)
    return FFileSize;
  return std::max(FFileSize, FBufferStart + static_cast<std::int64_t>(FBuffer.size()));
}

// The flush must come first so that the last bytes reach the safe file before it is committed. For
// a file that was not created here, flushing is all that happens, and a repeated call does not
// commit again.
void TBufferedFileStream::Commit() {
  FlushBuffer();
  if (!FSafe || FCommitted)
    return;
  FHandle = -1;
  FSafe->Commit();
  FCommitted = true;
}

// Has an effect only on a created file; in other modes the file's permissions stay as they are.
void TBufferedFileStream::MakePrivate() {
  if (FSafe)
    FSafe->Restrict(platform::kPrivateFileMode);
}

void TBufferedFileStream::KeepOnCancel() {
  if (FSafe)
    FSafe->KeepOnCancel();
}

} // namespace orv
