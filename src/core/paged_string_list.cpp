/*
 * Cuts a file into numbered lines and serves them by index, loading text again when no buffer
 * holds it. Scanning and reloading run the same splitter with different sinks: Scan's sink records
 * page bounds and keeps early text, ReadPage's fills one buffer, so both see the same lines.
 * Lookups of text and character positions go through ServingBuffer, which picks the page, reloads
 * it if needed and returns a buffer that a later reload may refill. Clear must come before a new
 * scan of a list that already holds lines or whose scan was stopped.
 */
#include "core/paged_string_list.h"

#include "core/buffered_file_stream.h"
#include "core/text_file_encoding.h"

#include <algorithm>

namespace orv {

// Continuation bytes add nothing, and a lead byte of 0xF0 or more adds 2 because its character
// needs a surrogate pair. A one-byte letter, a two-byte letter and a four-byte emoji thus make 1 +
// 1 + 2 = 4 units from 7 bytes.
int64_t Utf16Length(std::string_view Utf8) {
  int64_t units = 0;
  for (char c : Utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80)
      units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Cuts bytes of one encoding into lines: CR LF, a lone CR and a lone LF each end one line (in
// UTF-16 also U+2028 and U+2029). Lines are cut by byte counts alone, so a NUL is text like any
// other character, and a line or break split across two blocks is joined. A UTF-16 big-endian
// file is cut and read like a little-endian one, where it once gave an empty list: a script
// saved that way would have opened as an empty text, and saving it would have emptied the file.
class TVirtualStringList2::TSplitter {
public:
  // WantsText is asked once as a line starts; if it says no, Line still gets the right Chars and
  // EndByte but empty Bytes. Bytes and Break point into the splitter's own strings, which are
  // cleared right after the call, so a sink must copy what it keeps.
  class TSink {
  public:
    virtual ~TSink() = default;
    virtual bool WantsText() = 0;
    virtual void Line(std::string_view Bytes, int64_t Chars, int64_t EndByte, std::u32string_view Break) = 0;
  };

  TSplitter(TTextEncoding Encoding, int64_t Offset, TSink& Sink)
      : FEncoding(Encoding), FUnitSize(EncodingUnitSize(Encoding)), FOffset(Offset), FSink(Sink) {}

  void Feed(std::string_view Bytes) {
    if (FUnitSize == 1) {
      FeedBytes(Bytes);
      return;
    }
    for (char c : Bytes) {
      // The half unit lives in a member, so a UTF-16 unit split between two blocks is completed by
      // the next Feed.
      FHalf[FHalfCount++] = c;
      if (FHalfCount < 2)
        continue;
      FHalfCount = 0;
      const auto b0 = static_cast<unsigned char>(FHalf[0]), b1 = static_cast<unsigned char>(FHalf[1]);
      const uint32_t unit = FEncoding == TTextEncoding::teUTF16BE ? (b0 << 8 | b1) : (b1 << 8 | b0);
      Unit(unit, FHalf);
    }
  }

  void Finish() {
    if (FHalfCount > 0) { // an odd last byte: text, decoded as a replacement character
      StartLine();
      if (FKeep)
        FText.append(FHalf, 1);
      ++FChars;
      FOffset += 1;
      FHalfCount = 0;
    }
    // A pending break or text still owes a line. "a" followed by LF gives one line, not a second
    // empty one, and input without a byte gives none.
    if (FInBreak || FStarted)
      Emit();
  }

private:
  static constexpr uint32_t kSkips[] = {0x0D, 0x0A, 0x2028, 0x2029};

  size_t SkipCount() const { return FUnitSize == 1 ? 2 : 4; }
  bool IsBreak(uint32_t U) const {
    return U == 0x0D || U == 0x0A || (FUnitSize == 2 && (U == 0x2028 || U == 0x2029));
  }
  // After a break, one CR, then one LF (then one U+2028, then one U+2029) belong to it.
  bool TakeIntoBreak(uint32_t U) {
    // FStage only moves forward through kSkips, so each kind of break character is taken at most
    // once and in that order. CR LF is one break; for LF CR the LF leaves the stage at 2, the CR
    // finds no match, and a second line begins.
    while (FStage < SkipCount() && U != kSkips[FStage])
      ++FStage;
    if (FStage == SkipCount())
      return false;
    ++FStage;
    FBreak += static_cast<char32_t>(U);
    return true;
  }
  void StartLine() {
    if (FStarted || FInBreak)
      return;
    // The sink's answer is fixed here for the whole line, so its text is never kept in part.
    FStarted = true;
    FKeep = FSink.WantsText();
  }
  void Emit() {
    FSink.Line(FText, FChars, FOffset, FBreak);
    FText.clear();
    FBreak.clear();
    FChars = 0;
    FStarted = false;
    FInBreak = false;
  }

  // Runs of text between breaks are taken whole; breaks go through Unit.
  void FeedBytes(std::string_view Bytes) {
    size_t i = 0;
    while (i < Bytes.size()) {
      // Right after a break the next byte must go through Unit, which either joins it to the break
      // or emits the finished line first. Taking a run here would add the new line's text to the
      // old one.
      if (!FInBreak) {
        size_t j = i;
        int64_t chars = 0;
        for (; j < Bytes.size(); ++j) {
          const auto byte = static_cast<unsigned char>(Bytes[j]);
          if (byte == 0x0D || byte == 0x0A)
            break;
          if (FEncoding != TTextEncoding::teUTF8)
            ++chars;
          else if ((byte & 0xC0) != 0x80)
            chars += byte >= 0xF0 ? 2 : 1;
        }
        if (j > i) {
          StartLine();
          if (FKeep)
            FText.append(Bytes.data() + i, j - i);
          FChars += chars;
          FOffset += static_cast<int64_t>(j - i);
          i = j;
          continue;
        }
      }
      Unit(static_cast<unsigned char>(Bytes[i]), Bytes.data() + i);
      ++i;
    }
  }

  void Unit(uint32_t U, const char* Bytes) {
    if (FInBreak) {
      if (TakeIntoBreak(U)) {
        FOffset += FUnitSize;
        return;
      }
      // This unit opens the next line. Emitting before FOffset moves makes EndByte the position
      // just past the break, where that next line starts.
      Emit();
    }
    StartLine();
    if (IsBreak(U)) {
      FInBreak = true;
      FStage = 0;
      TakeIntoBreak(U);
      FOffset += FUnitSize;
      return;
    }
    if (FKeep)
      FText.append(Bytes, FUnitSize);
    if (FEncoding != TTextEncoding::teUTF8)
      ++FChars;
    else if ((U & 0xC0) != 0x80)
      FChars += U >= 0xF0 ? 2 : 1;
    FOffset += FUnitSize;
  }

  TTextEncoding FEncoding;
  uint32_t FUnitSize;
  int64_t FOffset;
  TSink& FSink;
  std::string FText;
  std::u32string FBreak;
  int64_t FChars = 0;
  bool FStarted = false;
  bool FInBreak = false;
  bool FKeep = false;
  size_t FStage = 0;
  char FHalf[2] = {};
  int FHalfCount = 0;
};

namespace {

// Clears a flag when the scan ends, however it ends.
struct TLoadingGuard {
  // Count gives 0 and ServingBuffer gives nothing while the flag is set; clearing it in the
  // destructor covers a scan that ends by an exception too.
  std::atomic<bool>& Flag;
  explicit TLoadingGuard(std::atomic<bool>& F) : Flag(F) { Flag = true; }
  ~TLoadingGuard() { Flag = false; }
};

} // namespace

void TVirtualStringList2::TPageBuffer::Clear() {
  Lines.clear();
  // The leading 0 keeps CharOffsets one entry longer than Lines: after "ab" and "c" it holds 0, 2,
  // 3, so a line's length is the difference of two neighbours.
  CharOffsets.assign(1, 0);
}

void TVirtualStringList2::TPageBuffer::Push(std::string Line) {
  if (CharOffsets.empty())
    CharOffsets.push_back(0);
  CharOffsets.push_back(CharOffsets.back() + Utf16Length(Line));
  Lines.push_back(std::move(Line));
}

TVirtualStringList2::TVirtualStringList2() {
  for (auto& buffer : FPageBuffers)
    buffer.Clear();
  AppendPage();
}

TVirtualStringList2::TVirtualStringList2(std::filesystem::path FileName, int32_t RowCapacity)
    : TVirtualStringList2() {
  FListFileName = std::move(FileName);
  FRowCapacity = RowCapacity;
}

TVirtualStringList2::~TVirtualStringList2() = default;

void TVirtualStringList2::SetListFileName(const std::filesystem::path& FileName) {
  if (FileName.native() == FListFileName.native())
    return;
  // Clearing comes first because the page byte spans describe the old file and mean nothing in
  // another.
  Clear();
  FListFileName = FileName;
}

void TVirtualStringList2::Clear() {
  FPages.clear();
  for (auto& buffer : FPageBuffers)
    buffer.Clear();
  // The owners point at pages just freed above, and ReadPage would write through them when it
  // takes over a buffer.
  std::fill(std::begin(FBufferOwner), std::end(FBufferOwner), nullptr);
  FCount = 0;
  FPageRowCount = 0;
  FLongestLine = 0;
  FTotalCharCount = 0;
  FEncoding = TTextEncoding::teASCII;
  FEncodingSz = 1;
  FLastActivePage = nullptr;
  FFirstLineBreak.clear();
  // Scan does not reset this flag itself, so after a Stop this is what lets the next Open run.
  FStopRequested = false;
}

TPage& TVirtualStringList2::AppendPage() {
  auto page = std::make_unique<TPage>();
  TPage* previous = FPages.empty() ? nullptr : FPages.back().get();
  page->StartIndex = page->EndIndex = FCount;
  page->StartByte = previous ? previous->EndByte : FBOMSize;
  page->StartCharIndex = page->EndCharIndex = previous ? previous->EndCharIndex : 0;
  page->PreviousPage = previous;
  if (previous)
    previous->NextPage = page.get();
  const size_t index = FPages.size();
  // The first four pages get their buffers at once, so the scan can fill them as it goes; later
  // pages start without one and are loaded on demand.
  if (index < 4) {
    page->PageBuffer = static_cast<int>(index);
    page->Active = true;
    FPageBuffers[index].Clear();
    FBufferOwner[index] = page.get();
  }
  FPages.push_back(std::move(page));
  return *FPages.back();
}

TPage& TVirtualStringList2::PageForNewLine() {
  if (FPages.empty()) {
    AppendPage();
    FPageRowCount = 0;
  }
  if (FScanRowCapacity > 0 && FPageRowCount >= FScanRowCapacity) {
    AppendPage();
    FPageRowCount = 1;
  } else {
    ++FPageRowCount;
  }
  return *FPages.back();
}

int TVirtualStringList2::PageOf(int32_t Index) const {
  if (FScanRowCapacity <= 0)
    return 0;
  return std::min(static_cast<int>(Index / FScanRowCapacity), PageCount() - 1);
}

std::string TVirtualStringList2::DecodeLine(std::string_view Bytes) const {
  switch (FEncoding) {
  case TTextEncoding::teASCII:
    // Text reported as teASCII is decoded as Windows-1252, where one byte is one character; this
    // matches the splitter's count of one per byte.
    return Cp1252ToUtf8(Bytes);
  case TTextEncoding::teUTF8: {
    bool non_ascii = false;
    if (IsWellFormedUtf8(Bytes, non_ascii))
      return std::string(Bytes);
    return DecodeText(Bytes, TTextEncoding::teUTF8);
  }
  case TTextEncoding::teUTF16LE:
  case TTextEncoding::teUTF16BE:
    return Utf16BytesToUtf8(Bytes, FEncoding);
  }
  return std::string(Bytes);
}

void TVirtualStringList2::AddScannedLine(std::string_view Bytes, bool KeepText, int64_t Chars, int64_t EndByte) {
  TPage& page = PageForNewLine();
  const int32_t index = FCount;
  page.EndIndex = index;
  page.EndByte = EndByte;
  page.EndCharIndex = FTotalCharCount + Chars;
  FTotalCharCount += Chars;
  FLongestLine = std::max(FLongestLine, static_cast<uint32_t>(Chars));
  if (KeepText && page.PageBuffer >= 0)
    FPageBuffers[page.PageBuffer].Push(DecodeLine(Bytes));
  FCount = index + 1;
}

void TVirtualStringList2::Scan() {
  class TScanSink final : public TSplitter::TSink {
  public:
    explicit TScanSink(TVirtualStringList2& List) : FList(List) {}
    bool WantsText() override {
      const int32_t capacity = FList.FScanRowCapacity;
      return capacity <= 0 || FList.FCount < 4 * static_cast<int64_t>(capacity);
    }
    void Line(std::string_view Bytes, int64_t Chars, int64_t EndByte, std::u32string_view Break) override {
      if (FList.FCount == 0)
        for (char32_t c : Break)
          AppendUtf8(FList.FFirstLineBreak, c);
      // Asking again gives the answer StartLine got, since FCount changes only once the line is
      // added.
      FList.AddScannedLine(Bytes, WantsText(), Chars, EndByte);
    }

  private:
    TVirtualStringList2& FList;
  };

  TBufferedFileStream file(FListFileName, TFileMode::fmOpenRead);
  TLoadingGuard loading(FIsLoading);
  FActualSz = file.Size();
  if (FActualSz == 0)
    return;
  FEncoding = TextFileEncoding::DetectStreamEncoding(file, FBOMSize);
  FEncodingSz = EncodingUnitSize(FEncoding);
  // The capacity is copied so that a later SetRowCapacity cannot upset the division in PageOf for
  // pages already cut.
  FScanRowCapacity = FRowCapacity;
  if (FPages.empty())
    AppendPage();
  // Page 0 may have been made before the byte order mark was known, and its span must begin after
  // the mark.
  FPages.front()->StartByte = FBOMSize;
  file.Seek(FBOMSize, TSeekOrigin::soBeginning);
  TScanSink sink(*this);
  TSplitter splitter(FEncoding, FBOMSize, sink);
  std::string block(kBlockSize, '\0');
  for (;;) {
    // The flag is checked once per 2 MiB block. Lines cut before the stop stay in the list until
    // Clear.
    if (FStopRequested)
      throw EScanStopped();
    const size_t got = file.Read(block.data(), block.size());
    if (got == 0)
      break;
    splitter.Feed(std::string_view(block.data(), got));
  }
  splitter.Finish();
}

bool TVirtualStringList2::Open() {
  Scan();
  const int32_t count = Count();
  // Loads the last page ahead of need. With a capacity of 10000 this starts at 50001 lines, the
  // first count that needs a sixth page.
  if (FScanRowCapacity > 0 && count > 5 * static_cast<int64_t>(FScanRowCapacity))
    Strings(count - 1);
  if (count > 0)
    Strings(0);
  return true;
}

void TVirtualStringList2::ReadPage(TPage& Page) {
  class TPageSink final : public TSplitter::TSink {
  public:
    TPageSink(const TVirtualStringList2& List, TPageBuffer& Buffer) : FList(List), FBuffer(Buffer) {}
    bool WantsText() override { return true; }
    void Line(std::string_view Bytes, int64_t, int64_t, std::u32string_view) override {
      FBuffer.Push(FList.DecodeLine(Bytes));
    }

  private:
    const TVirtualStringList2& FList;
    TPageBuffer& FBuffer;
  };

  TBufferedFileStream file(FListFileName, TFileMode::fmOpenRead);
  const int64_t size = file.Size();
  if (size == 0)
    return;
  // Pages 0 to 2 keep their own buffers; a middle page takes buffer 3, the last page buffer 4.
  const int target = Page.NextPage ? 3 : 4;
  if (FBufferOwner[target] && FBufferOwner[target] != &Page) {
    // The page that loses the buffer must be marked, or it would go on serving lines that now
    // belong to another page.
    FBufferOwner[target]->PageBuffer = -1;
    FBufferOwner[target]->Active = false;
  }
  TPageBuffer& buffer = FPageBuffers[target];
  buffer.Clear();
  FBufferOwner[target] = &Page;
  Page.PageBuffer = target;
  FLastActivePage = &Page;
  const int64_t length = std::max<int64_t>(0, Page.EndByte - Page.StartByte);
  if (Page.StartByte < size && length > 0) {
    std::string bytes(static_cast<size_t>(length), '\0');
    file.Seek(Page.StartByte, TSeekOrigin::soBeginning);
    // A short read means the file has shrunk since the scan, so the recorded span no longer fits.
    if (file.Read(bytes.data(), bytes.size()) < bytes.size())
      throw std::runtime_error("Size read does not match size to read");
    TPageSink sink(*this, buffer);
    TSplitter splitter(FEncoding, Page.StartByte, sink);
    splitter.Feed(bytes);
    splitter.Finish();
  }
  // Set last, so that a read that throws leaves the page inactive and the next request tries
  // again.
  Page.Active = true;
}

TVirtualStringList2::TPageBuffer* TVirtualStringList2::ServingBuffer(int32_t Index, size_t& Offset) {
  if (FIsLoading || Index < 0 || Index >= FCount)
    return nullptr;
  TPage& page = *FPages[static_cast<size_t>(PageOf(Index))];
  Offset = static_cast<size_t>(Index - page.StartIndex);
  // If a page marked active lacks the line, it is marked inactive and read once more; a second
  // miss gives nullptr instead of looping.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!page.Active || page.PageBuffer < 0)
      ReadPage(page);
    if (page.PageBuffer >= 0 && Offset < FPageBuffers[page.PageBuffer].Lines.size())
      return &FPageBuffers[page.PageBuffer];
    page.Active = false;
  }
  return nullptr;
}

std::string TVirtualStringList2::Strings(int32_t Index) {
  size_t offset = 0;
  TPageBuffer* buffer = ServingBuffer(Index, offset);
  return buffer ? buffer->Lines[offset] : std::string();
}

int32_t TVirtualStringList2::Add(std::string S) {
  TPage& page = PageForNewLine();
  const int32_t index = FCount;
  const int64_t length = Utf16Length(S);
  page.EndIndex = index;
  // From now on the page no longer matches a span of the file, which -1 records.
  page.EndByte = -1;
  page.EndCharIndex += length;
  FTotalCharCount += length;
  FLongestLine = std::max(FLongestLine, static_cast<uint32_t>(length));
  if (page.PageBuffer >= 0 && page.Active)
    FPageBuffers[page.PageBuffer].Push(std::move(S));
  FCount = index + 1;
  return index;
}

int64_t TVirtualStringList2::LineCharIndex(int32_t Index) {
  size_t offset = 0;
  TPageBuffer* buffer = ServingBuffer(Index, offset);
  if (!buffer)
    return 0;
  // Offsets in a buffer count from its page's start: with StartCharIndex 500 and offsets 0, 2, 3,
  // the page's second line starts at 502.
  return FPages[static_cast<size_t>(PageOf(Index))]->StartCharIndex + buffer->CharOffsets[offset];
}

int32_t TVirtualStringList2::LineCharLength(int32_t Index) {
  size_t offset = 0;
  TPageBuffer* buffer = ServingBuffer(Index, offset);
  if (!buffer)
    return 0;
  return static_cast<int32_t>(buffer->CharOffsets[offset + 1] - buffer->CharOffsets[offset]);
}

int64_t TVirtualStringList2::RangeCharCount(int32_t StartIndex, int32_t LineCount) {
  if (LineCount <= 0 || StartIndex < 0 || StartIndex >= Count())
    return 0;
  // The sum is made in 64 bits because a very large LineCount would overflow, then cut to the last
  // line. For lines of 2, 1 and 4 characters, two lines from index 1 give 3 + 4 - 2 = 5.
  const int32_t last = static_cast<int32_t>(std::min<int64_t>(int64_t{StartIndex} + LineCount - 1, Count() - 1));
  return LineCharIndex(last) + LineCharLength(last) - LineCharIndex(StartIndex);
}

// The size includes any byte order mark, and an odd last byte of UTF-16 is dropped: 7 bytes give
// 3.
int64_t TVirtualStringList2::TotalBytes() const { return FEncodingSz == 2 ? FActualSz / 2 : FActualSz; }

} // namespace orv
