#pragma once
// TVirtualStringList2: the lines of a text file of any size, read-only, without the file in
// memory. One scan cuts the file into pages of a fixed number of lines and records each page's
// byte span; a line asked for is read back with its page into one of five page buffers.

#include "core/text_encoding.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// The number of UTF-16 code units of UTF-8 text: the "characters" that line lengths and
/// character indexes count, as the editors do.
int64_t Utf16Length(std::string_view Utf8);

/// One page: a run of consecutive lines and the bytes they occupy in the file.
struct TPage {
  int PageBuffer = -1; // the buffer holding this page's lines, or -1
  int32_t StartIndex = 0;
  int32_t EndIndex = 0;
  int64_t StartByte = 0;
  int64_t EndByte = 0; // just past the last line's break; -1 once a line was appended in memory
  int64_t StartCharIndex = 0;
  int64_t EndCharIndex = 0;
  TPage* PreviousPage = nullptr;
  TPage* NextPage = nullptr;
  bool Active = false; // PageBuffer holds exactly this page's lines
};

/// The scan was stopped on request (the owner is being cleared or destroyed).
class EScanStopped : public std::runtime_error {
public:
  EScanStopped() : std::runtime_error("scan stopped") {}
};

class TVirtualStringList2 {
public:
  static constexpr int32_t kDefaultRowCapacity = 10000;
  static constexpr std::size_t kBlockSize = 0x200000;
  static constexpr int kPageBufferCount = 5;

  TVirtualStringList2();
  TVirtualStringList2(std::filesystem::path FileName, int32_t RowCapacity);
  ~TVirtualStringList2();
  TVirtualStringList2(const TVirtualStringList2&) = delete;
  TVirtualStringList2& operator=(const TVirtualStringList2&) = delete;

  /// Another name (exact comparison) clears the list; the same name changes nothing.
  void SetListFileName(const std::filesystem::path& FileName);
  const std::filesystem::path& ListFileName() const { return FListFileName; }
  /// Takes effect at the next scan; 0 or less keeps every line in page 0.
  void SetRowCapacity(int32_t Value) { FRowCapacity = Value; }
  int32_t RowCapacity() const { return FRowCapacity; }
  /// Whether the owner lets the text be edited. The file is opened for reading either way: the
  /// list never writes it, and other programs may read and write it meanwhile.
  void SetIsReadOnly(bool Value) { FIsReadOnly = Value; }
  bool IsReadOnly() const { return FIsReadOnly; }

  /// Scans the file into an empty list and reads its first (and, for more than five pages of
  /// lines, its last) line. Throws EFOpenError when the file cannot be opened, EScanStopped
  /// when Stop was called meanwhile.
  bool Open();
  /// Asks a running scan (on another thread) to give up at its next block.
  void Stop() { FStopRequested = true; }
  /// Frees the pages and empties the buffers; name, row capacity and read-only choice stay.
  void Clear();

  /// The number of lines; 0 while a scan runs.
  int32_t Count() const { return FIsLoading ? 0 : FCount.load(); }
  /// The line without its break, as UTF-8; empty while a scan runs and outside 0..Count-1.
  /// Throws EFOpenError when the file has gone.
  std::string Strings(int32_t Index);
  /// Appends a line in memory at the end; returns its index.
  int32_t Add(std::string S);

  /// Characters of all lines before Index (breaks not counted); 0 for a line that cannot be read.
  int64_t LineCharIndex(int32_t Index);
  int32_t LineCharLength(int32_t Index);
  int64_t RangeCharCount(int32_t StartIndex, int32_t LineCount);

  /// The file's size in bytes, or in 16-bit code units for UTF-16.
  int64_t TotalBytes() const;
  int PageCount() const { return static_cast<int>(FPages.size()); }
  const TPage& Page(int Index) const { return *FPages.at(static_cast<size_t>(Index)); }
  /// The page a line lies in; lines are cut into pages by the row capacity of the scan.
  int PageOf(int32_t Index) const;
  TTextEncoding Encoding() const { return FEncoding; }
  uint32_t BOMSize() const { return FBOMSize; }
  uint32_t LongestLine() const { return FLongestLine; }
  int64_t TotalCharCount() const { return FTotalCharCount; }
  /// The line break that ends the first line, as UTF-8; empty when it has none.
  const std::string& FirstLineBreak() const { return FFirstLineBreak; }

private:
  struct TPageBuffer {
    std::vector<std::string> Lines;
    std::vector<int64_t> CharOffsets; // characters before each line, one entry more than lines
    void Clear();
    void Push(std::string Line);
  };
  class TSplitter;

  TPage& AppendPage();
  TPage& PageForNewLine();
  void AddScannedLine(std::string_view Bytes, bool KeepText, int64_t Chars, int64_t EndByte);
  std::string DecodeLine(std::string_view Bytes) const;
  TPageBuffer* ServingBuffer(int32_t Index, size_t& Offset);
  void ReadPage(TPage& Page);
  void Scan();

  std::filesystem::path FListFileName;
  std::vector<std::unique_ptr<TPage>> FPages;
  TPageBuffer FPageBuffers[kPageBufferCount];
  TPage* FBufferOwner[kPageBufferCount] = {};
  std::atomic<int32_t> FCount{0};
  int32_t FPageRowCount = 0;
  int32_t FRowCapacity = kDefaultRowCapacity;
  int32_t FScanRowCapacity = kDefaultRowCapacity;
  TTextEncoding FEncoding = TTextEncoding::teASCII;
  uint32_t FEncodingSz = 1;
  uint32_t FBOMSize = 0;
  int64_t FActualSz = 0;
  TPage* FLastActivePage = nullptr;
  uint32_t FLongestLine = 0;
  int64_t FTotalCharCount = 0;
  std::string FFirstLineBreak;
  bool FIsReadOnly = true;
  std::atomic<bool> FIsLoading{false};
  std::atomic<bool> FStopRequested{false};
};

} // namespace orv
