#pragma once
// Seekable byte streams: the interface, and the stream that holds its bytes in memory.

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

/// A seekable stream of bytes. Reading past the end moves fewer bytes, never fails.
class TByteStream {
public:
  virtual ~TByteStream() = default;

  /// Reads up to Count bytes at the position; returns how many were read (0 at the end).
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
  /// Writes Count bytes at the position, growing the stream; returns how many were written.
  virtual std::size_t Write(const void* Buffer, std::size_t Count) = 0;
  /// Moves the position (never below 0); returns the new position.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
};

/// Bytes held in memory.
class TMemoryStream final : public TByteStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string Bytes) : FData(std::move(Bytes)) {}

  std::size_t Read(void* Buffer, std::size_t Count) override;
  std::size_t Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(FData.size()); }
  std::int64_t Position() const override { return static_cast<std::int64_t>(FPosition); }

  /// Cuts or zero-extends the bytes; the position stays, but not past the new end.
  void SetSize(std::size_t NewSize);
  const std::string& Bytes() const { return FData; }

private:
  std::string FData;
  std::size_t FPosition = 0;
};

/// The new position of a seek, clamped at 0.
std::int64_t SeekTarget(std::int64_t Offset, TSeekOrigin Origin, std::int64_t Position,
                        std::int64_t Size);

} // namespace orv
