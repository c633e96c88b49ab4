#pragma once
// TextFileEncoding: which encoding a text file of unknown origin holds, and reading and writing it.

#include "core/buffered_file_stream.h"
#include "core/byte_stream.h"
#include "core/text_encoding.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace orv::TextFileEncoding {

/// Bytes of the start of a file that detection looks at.
constexpr std::size_t kSampleSize = 8192;

/// The encoding named by a whole byte-order mark at the start of Stream (EF BB BF, FF FE or
/// FE FF), else teASCII; PreambleSize is the mark's length (3, 2 or 0). The position is left at
/// PreambleSize.
TTextEncoding DetectPreamble(TByteStream& Stream, std::uint32_t& PreambleSize);

/// The encoding of Stream: its byte-order mark, else UTF-16 told by the zero bytes of the first
/// 8192 bytes, else UTF-8 when that sample is well-formed UTF-8 with a non-ASCII byte (a
/// character cut off by the sample's end does not count against it), else teASCII. The stream
/// is left at PreambleSize.
TTextEncoding DetectStreamEncoding(TByteStream& Stream, std::uint32_t& PreambleSize);

/// DetectStreamEncoding on a file opened for reading; throws EFOpenError when it cannot be opened.
TTextEncoding DetectFileEncoding(const std::filesystem::path& FileName, std::uint32_t& PreambleSize);

/// Writes the UTF-8 byte-order mark and Text to FileName (through a temporary file and rename);
/// an empty Text leaves just the three mark bytes. Throws std::runtime_error on failure.
void WriteTextFileWithPreamble(const std::filesystem::path& FileName, std::string_view Text);

/// Whether Bytes are well-formed UTF-8; HasNonASCII is set when a byte of 0x80 or more was met
/// before the end or the first error.
bool IsValidUTF8(std::string_view Bytes, bool& HasNonASCII);

/// A text file read block by block as UTF-8. The encoding is detected once, when the file is
/// opened, and holds for every block, so memory use does not grow with the file and no block
/// is read in another encoding than the one before.
class TTextFileReader {
public:
  /// Throws EFOpenError when the file cannot be opened.
  explicit TTextFileReader(const std::filesystem::path& FileName,
                           std::size_t BlockSize = TBufferedFileStream::kDefaultBufferSize);
  ~TTextFileReader();

  /// The next piece of text; false at the end of the file.
  bool ReadBlock(std::string& Text);
  TTextEncoding Encoding() const { return FEncoding; }
  std::uint32_t PreambleSize() const { return FPreambleSize; }

private:
  std::unique_ptr<TBufferedFileStream> FFile;
  TTextEncoding FEncoding;
  std::uint32_t FPreambleSize = 0;
  std::size_t FBlockSize;
  std::unique_ptr<TTextDecoder> FDecoder;
  bool FDone = false;
};

/// The whole text of a file as UTF-8, by the same detection; throws EFOpenError.
std::string ReadTextFile(const std::filesystem::path& FileName);

} // namespace orv::TextFileEncoding
