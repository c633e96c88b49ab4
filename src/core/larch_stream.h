#pragma once
// TLarchStream: the byte stream through which text is read and written, over memory or a file.

#include "core/buffered_file_stream.h"
#include "core/byte_stream.h"
#include "core/text_encoding.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

/// One stream over either memory or a buffered file, knowing the encoding of the text it holds.
/// A file's encoding comes from its byte-order mark; a memory stream's from how it was made.
class TLarchStream {
public:
  /// Memory stream of UTF-8 text, the encoding settled (HasBOM), no mark bytes written.
  static TLarchStream FromText(std::string_view Utf8);
  /// Memory stream of 8-bit bytes whose encoding is not known (teASCII, HasBOM false).
  static TLarchStream FromAnsi(std::string_view Bytes);

  /// File stream; throws EFOpenError or EFCreateError when the file cannot be opened or made.
  /// A file made with fmCreate reaches its name only through Commit.
  TLarchStream(const std::filesystem::path& FileName, TFileMode Mode,
               std::size_t BufferSize = TBufferedFileStream::kDefaultBufferSize);

  TLarchStream(TLarchStream&&) noexcept = default;
  TLarchStream& operator=(TLarchStream&&) noexcept = default;

  /// Becomes file-based on FileName; the encoding fields stay until GetIsUnicode runs.
  void LoadFromFile(const std::filesystem::path& FileName, TFileMode Mode,
                    std::size_t BufferSize = TBufferedFileStream::kDefaultBufferSize);

  /// Memory: empties the stream. File: does nothing.
  void Clear();
  /// Memory only: appends Text's bytes at the end; returns their number. On a file stream it is
  /// a misuse and throws std::logic_error.
  std::size_t Append(std::string_view Text);
  /// File: writes the pending buffer to the file (throws EFileIOError). Memory: nothing.
  void FlushBuffer();
  /// File made with fmCreate: renames it over its target; other streams: FlushBuffer.
  void Commit();
  /// File made with fmCreate: readable by its owner alone from now on; other streams: nothing.
  void MakePrivate();
  /// File made with fmCreate: the program's own state, put in place even after a cancel signal;
  /// other streams: nothing.
  void KeepOnCancel();

  /// Whether the text is other than 8-bit; a file stream first detects its byte-order mark and
  /// is left just behind it.
  bool GetIsUnicode();
  /// Seeks to the first text byte after the byte-order mark.
  void MoveToStart();

  std::size_t Read(void* Buffer, std::size_t Count) { return Active().Read(Buffer, Count); }
  std::size_t Write(const void* Buffer, std::size_t Count) { return Active().Write(Buffer, Count); }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) { return Active().Seek(Offset, Origin); }
  std::int64_t Position() const { return Active().Position(); }
  void SetPosition(std::int64_t Value) { Active().Seek(Value, TSeekOrigin::soBeginning); }
  std::int64_t Size() const { return Active().Size(); }

  /// The whole text after the byte-order mark as UTF-8. 8-bit text is read as UTF-8 when it is
  /// well-formed UTF-8, else as Windows-1252.
  std::string ToString();

  bool IsMemActive() const { return FMemory != nullptr; }
  std::uint32_t EncSize() const { return FEncSize; }
  /// Unset for a file stream until detection runs.
  std::optional<TTextEncoding> CurrentEncoding() const { return FEncoding; }
  std::uint32_t EncStart() const { return FEncStart; }
  bool HasBOM() const { return FHasBOM; }

  TByteStream& ActiveStream() { return Active(); }

private:
  TLarchStream() = default;
  TByteStream& Active();
  const TByteStream& Active() const;

  std::unique_ptr<TBufferedFileStream> FFile;
  std::unique_ptr<TMemoryStream> FMemory;
  std::optional<TTextEncoding> FEncoding;
  std::uint32_t FEncSize = 1;
  std::uint32_t FEncStart = 0;
  bool FHasBOM = false;
};

} // namespace orv
