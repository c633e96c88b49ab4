/*
 * Opens the row data file and index file of one compared table, walks the index entries, and turns
 * stored rows into cell texts for display, filtering and export. A request runs from FindRow or
 * GetRowByNumber through GetIndex, which picks an entry, to GetRow, which reads the bytes that
 * entry points to, and on to CellOf. GetIndex is stateful: FLastIndexRow, FLastRequested and FEOF
 * carry the walk from call to call, so a fresh walk needs ResetIndex or the same fields set to -1.
 * FIDx and FDRecord hold the entry and cells found last, and the export loop reads its rows from
 * them. The export methods switch IsExportMode on while they gather text, which changes what
 * CellOf returns.
 */
#include "datacompare/result_reader.h"

#include "datacompare/stored_text.h"
#include "datacompare/value_text.h"

#include "core/html_escape.h"
#include "core/text_encoding.h"
#include "model/regex_matcher.h"
#include "platform/safe_file.h"
#include "project/data_option_families.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

namespace orv {

namespace {

// Type codes whose values get the text qualifier in an export. CellOf also asks for NumForm[0] ==
// 0, so a code listed here is not enough by itself.
bool IsExportTextCode(uint8_t Code) {
  switch (Code) {
  case 1: case 2: case 3: case 4: case 32: case 33: case 34: case 39: case 41: case 100:
  case 118: case 119: case 120: case 121:
    return true;
  default:
    return false;
  }
}

// Loops because pread may return fewer bytes than asked for. The end of the file counts as a
// failure here, and Buffer may then be partly filled. The descriptor's own file position is
// neither used nor moved.
bool ReadFully(int Fd, void* Buffer, size_t Size, int64_t Offset) {
  char* out = static_cast<char*>(Buffer);
  while (Size > 0) {
    const ssize_t got = ::pread(Fd, out, Size, Offset);
    if (got <= 0)
      return false;
    out += got;
    Size -= static_cast<size_t>(got);
    Offset += got;
  }
  return true;
}

// Reads what the file holds of Size bytes at Offset (less at its end); -1 on a failed read.
int64_t ReadUpTo(int Fd, char* Buffer, size_t Size, int64_t Offset) {
  size_t done = 0;
  while (done < Size) {
    const ssize_t got = ::pread(Fd, Buffer + done, Size - done, Offset + static_cast<int64_t>(done));
    if (got < 0)
      return -1;
    // Zero bytes mean the end of the file, which is no error here: the caller gets the shorter
    // count and decides what it is worth.
    if (got == 0)
      break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

// The size of the row cache and also the limit between the two ways of reading: a row of up to
// 262144 bytes is served from FRowBlock, a longer one goes to GetLongRow.
constexpr size_t kRowBlockSize = 256 * 1024;

// Joins the cells of a row into the one line that IsFiltered matches against. A text with a space,
// comma or quote is quoted and its quotes doubled: the cells a, b c and d"e give a,"b c","d""e". A
// pattern has to allow for these added quotes.
std::string CommaText(const TDCCellList& Cells) {
  std::string out;
  for (const auto& cell : Cells) {
    if (!out.empty())
      out += ',';
    if (cell.Text.find_first_of(" ,\"") == std::string::npos) {
      out += cell.Text;
      continue;
    }
    out += '"';
    for (char c : cell.Text) {
      out += c;
      if (c == '"')
        out += '"';
    }
    out += '"';
  }
  return out;
}


} // namespace

TDC_Data::TDC_Data() : FMatcher(std::make_unique<TRegExMatcher>()) {}
TDC_Data::~TDC_Data() { Close(); }

// The sum of the five outcome counts in the header, not a count taken from the index file, which
// may hold fewer entries. The walks use it as their upper bound, and a closed reader gives 0, so
// they end at once.
int64_t TDC_Data::TotalRows() const {
  if (!FActive)
    return 0;
  int64_t total = 0;
  for (int64_t count : FHeader.TotalRows)
    total += count;
  return total;
}

// Closes what was open before, so one reader can be used for several tables in turn. It succeeds
// when both files open and the index holds its full 192-byte header. FFileName is set even when
// opening fails.
bool TDC_Data::Open(const std::filesystem::path& Filename, bool ReadOnly) {
  Close();
  FFileName = Filename;
  std::error_code error;
  if (Filename.empty() || !std::filesystem::exists(Filename, error))
    return false;
  // WriteSelectChange needs the index opened for writing, so it fails on a reader opened with
  // ReadOnly. O_CLOEXEC keeps the descriptors out of programs this process starts.
  const int flags = (ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  FDataFd = ::open(Filename.c_str(), flags);
  FIndexFd = ::open(ResultIndexFileName(Filename).c_str(), flags);
  char header[kIndexHeaderSize];
  // One of the two files may have opened although the other did not; Close checks each descriptor
  // by itself and so releases just the open one.
  if (FDataFd < 0 || FIndexFd < 0 || !ReadFully(FIndexFd, header, sizeof header, 0)) {
    Close();
    return false;
  }
  FHeader = TDataMgrHeader::Decode(header);
  // Positions from an earlier file mean nothing in this one. RestrictToType and RestrictValue are
  // not touched, so a restriction set by the caller survives a new Open.
  FLastIndexRow = -1;
  FLastRequested = -1;
  IgnoreTargetDiff = false;
  IsExportMode = false;
  FActive = true;
  return true;
}

void TDC_Data::Close() {
  if (FDataFd >= 0)
    ::close(FDataFd);
  if (FIndexFd >= 0)
    ::close(FIndexFd);
  // Setting both to -1 makes a second Close harmless; Open and the destructor call it without
  // checking.
  FDataFd = FIndexFd = -1;
  FActive = false;
  // The cached bytes belong to the file just closed. Kept, they would answer a GetRow at the same
  // offset in the next file.
  FRowBlock.clear();
  FRowBlockStart = -1;
}

// Makes the next GetIndex start anew instead of going on from the entry found last. The
// restriction itself stays as it is set.
void TDC_Data::ResetIndex() {
  FLastIndexRow = -1;
  FLastRequested = -1;
  IgnoreTargetDiff = false;
}

// Entry n stands at 192 + 56 * n, so entry 3 is at byte 360. While FEntryBlockOn is set, entries
// come from a block of up to 4096 of them; otherwise each call reads its 56 bytes from the file
// and so sees a selection change written just before.
bool TDC_Data::ReadEntry(int64_t Number, TIndexData& Entry) {
  if (FEntryBlockOn && Number >= 0) {
    constexpr int64_t kBlockEntries = 4096;
    const int64_t held = static_cast<int64_t>(FEntryBlock.size() / kIndexEntrySize);
    // The block is refilled from the wanted entry onwards, which suits a forward walk: one read
    // serves up to 4096 entries. A step back before FEntryBlockFirst costs a new read.
    if (FEntryBlockFirst < 0 || Number < FEntryBlockFirst || Number >= FEntryBlockFirst + held) {
      FEntryBlock.resize(static_cast<size_t>(kBlockEntries) * kIndexEntrySize);
      const int64_t got = ReadUpTo(FIndexFd, FEntryBlock.data(), FEntryBlock.size(),
                                   static_cast<int64_t>(kIndexHeaderSize) + Number * static_cast<int64_t>(kIndexEntrySize));
      // Keeps whole entries only, so that Decode never gets a part of one: of 1000 bytes read, 952
      // stay, which are 17 entries. A failed read leaves an empty block, and the check below then
      // returns false.
      FEntryBlock.resize(got > 0 ? static_cast<size_t>(got) / kIndexEntrySize * kIndexEntrySize : 0);
      FEntryBlockFirst = Number;
    }
    const int64_t at = Number - FEntryBlockFirst;
    if (at >= static_cast<int64_t>(FEntryBlock.size() / kIndexEntrySize))
      return false;
    Entry = TIndexData::Decode(FEntryBlock.data() + at * static_cast<int64_t>(kIndexEntrySize));
    return true;
  }
  char bytes[kIndexEntrySize];
  if (Number < 0 || !ReadFully(FIndexFd, bytes, sizeof bytes, static_cast<int64_t>(kIndexHeaderSize) + Number * static_cast<int64_t>(kIndexEntrySize)))
    return false;
  Entry = TIndexData::Decode(bytes);
  return true;
}

// Reads a run of entries with one buffer, independent of the walk: neither the selection nor the
// restriction matters, and FLastIndexRow does not move. The result may be shorter than Count when
// the index ends early.
int64_t TDC_Data::ReadEntries(int64_t First, int64_t Count, std::vector<TIndexData>& Entries) {
  Entries.clear();
  if (!FActive || First < 0 || Count <= 0)
    return 0;
  // Clamped before the buffer is sized, so a large Count allocates no more than the rows that
  // remain. With 10 rows, First 8 and Count 5, two entries are read; First 10 leaves nothing.
  Count = std::min(Count, TotalRows() - First);
  if (Count <= 0)
    return 0;
  std::string bytes(static_cast<size_t>(Count) * kIndexEntrySize, '\0');
  const int64_t got = ReadUpTo(FIndexFd, bytes.data(), bytes.size(),
                               static_cast<int64_t>(kIndexHeaderSize) + First * static_cast<int64_t>(kIndexEntrySize));
  if (got < 0)
    return 0;
  const int64_t whole = got / static_cast<int64_t>(kIndexEntrySize);
  Entries.reserve(static_cast<size_t>(whole));
  for (int64_t k = 0; k < whole; ++k)
    Entries.push_back(TIndexData::Decode(bytes.data() + k * static_cast<int64_t>(kIndexEntrySize)));
  return whole;
}

// Lists the entries that repeated GetIndex calls visit under the present restriction and selection
// settings, each with its number. The walk moves FLastIndexRow and FLastRequested, and they stay
// where it ended.
std::vector<std::pair<int64_t, TIndexData>> TDC_Data::NavigatedEntries() {
  std::vector<std::pair<int64_t, TIndexData>> numbers;
  if (!FActive)
    return numbers;
  // Ends block reading on every way out. WriteSelectChange writes to the file and not to the
  // block, so a block kept longer would go on showing the old selection.
  struct TBlockOff {
    TDC_Data& Data;
    ~TBlockOff() {
      Data.FEntryBlockOn = false;
      Data.FEntryBlock.clear();
      Data.FEntryBlockFirst = -1;
    }
  } block_off{*this};
  FEntryBlockOn = true;
  // From the first entry, as after ResetIndex, but with the restriction as it was set.
  FLastIndexRow = -1;
  // With -1 the first request counts as a forward one, so the walk follows the Next links and not
  // the Prev links.
  FLastRequested = -1;
  const int64_t total = TotalRows();
  TIndexData entry;
  // Each call returns the entry after the one found last; the walk is bounded by the count.
  for (int64_t node = 0; node < total; ++node) {
    if (!GetIndex(node, entry, /*PreventTypeRestrict=*/false, /*Force=*/false) || FEOF)
      break;
    if (!numbers.empty() && FLastIndexRow <= numbers.back().first)
      break; // a chain never goes back
    numbers.emplace_back(FLastIndexRow, entry);
  }
  return numbers;
}

// Counts the whole entries the index file really holds, but no more than the header announces. A
// file of 380 bytes has 188 bytes after the header, which is three entries and a rest that is
// ignored.
int64_t TDC_Data::StoredEntries() const {
  if (!FActive)
    return 0;
  struct stat info {};
  if (::fstat(FIndexFd, &info) != 0 || info.st_size < static_cast<off_t>(kIndexHeaderSize))
    return 0;
  const int64_t whole = (static_cast<int64_t>(info.st_size) - static_cast<int64_t>(kIndexHeaderSize)) /
                        static_cast<int64_t>(kIndexEntrySize);
  return std::min(whole, TotalRows());
}

// ManualSelect 0 means no choice by hand, so DefaultSelect decides; 2 is selected and 1 deselected
// by hand, as WriteSelectChange stores them. IncludeNotSelected lets every entry through. The
// entry's Selected flag plays no part here; FindRow tests that one.
bool TDC_Data::Selectable(const TIndexData& Entry) const {
  return IncludeNotSelected || Entry.ManualSelect == 2 || (Entry.ManualSelect == 0 && DefaultSelect);
}

// DType 0 takes every row, so identical rows, whose code is also 0, cannot be asked for alone.
// DType 3 takes both rows of a differing pair, 3 and 4.
bool TDC_Data::MatchesDType(const TIndexData& Entry, int DType) const {
  return DType == 0 || static_cast<int>(Entry.Status) == DType ||
         (DType == 3 && Entry.Status == TRowOutcome::roDiffTarget);
}

// Finds the entry to show for ARow and leaves it in Entry. Without a restriction it scans from
// ARow to the first selectable entry. Restricted to outcome 1, 2 or 3 it goes on from the entry
// found last by that outcome's links, and ARow then serves only for the range check. True does not
// mean that an entry was found: a walk that runs out also returns true, with FEOF set, so callers
// have to test both.
bool TDC_Data::GetIndex(int64_t ARow, TIndexData& Entry, bool PreventTypeRestrict, bool Force) {
  // Value 9 stands for all rows that are not identical. They have no chain of their own, so the
  // scan goes on at the entry after the last one found, and ARow counts only for the first call.
  if (RestrictValue == 9)
    return GetIndexRestricted(FLastIndexRow < 0 ? ARow : FLastIndexRow + 1, Entry, PreventTypeRestrict, Force);
  FEOF = false;
  FLastIndexStatus = 0;
  if (!FActive || ARow < 0 || ARow >= TotalRows())
    return false;
  int64_t at = ARow;
  bool follow_link = false;
  // Only the outcomes 1 to 3 have a chain and a slot in FirstDiff; another value leaves the walk
  // unrestricted.
  const bool restricted = RestrictToType && !PreventTypeRestrict && RestrictValue >= 1 && RestrictValue <= 3;
  if (restricted) {
    if (FLastIndexRow >= 0) {
      // The entry found last is read once more, since its link names the next one. It is not
      // returned again.
      at = FLastIndexRow;
      follow_link = true;
    } else if (FHeader.FirstDiff[static_cast<size_t>(RestrictValue - 1)] != kNoEntry) {
      // Outcome k has its first entry in slot k - 1. When the slot holds kNoEntry, the scan starts
      // at ARow instead.
      at = FHeader.FirstDiff[static_cast<size_t>(RestrictValue - 1)];
    }
  }
  // The direction comes from comparing this start with the previous one. For a chain 2, 5, 9 the
  // first call starts at 2 and finds 2, the second starts at 2 and follows the link to 5, and the
  // third starts at 5 and reaches 9; each start is not below the one before, so the Next links are
  // used.
  const bool forward = FLastRequested <= at;
  FLastRequested = at;
  int64_t c = at;
  const int64_t total = TotalRows();
  while (c < total) {
    if (!ReadEntry(c, Entry)) {
      FEOF = true;
      break;
    }
    if (restricted) {
      // The target row of a differing pair counts as outcome 3, so a walk over differences visits
      // both rows. With IgnoreTargetDiff it keeps its code 4, which no restriction value equals,
      // and is passed over.
      const TRowOutcome outcome =
          Entry.Status == TRowOutcome::roDiffTarget && !IgnoreTargetDiff ? TRowOutcome::roDiffSource : Entry.Status;
      if (static_cast<int>(outcome) != RestrictValue) {
        ++c;
        continue;
      }
      if (follow_link) {
        const uint32_t next = RestrictValue == 1 ? (forward ? Entry.Next_Miss : Entry.Prev_Miss)
                              : RestrictValue == 2 ? (forward ? Entry.Next_Add : Entry.Prev_Add)
                                                   : (forward ? Entry.Next_Diff : Entry.Prev_Diff);
        // One link is followed per call. If the entry it leads to is not selectable, the scan goes
        // on entry by entry from there, and the outcome test above still keeps other rows out.
        follow_link = false;
        if (next == 0 || static_cast<int64_t>(next) == c) {
          // The chain's last entry links to 0: nothing follows it.
          FEOF = true;
          break;
        }
        c = next;
        continue;
      }
    }
    if (Selectable(Entry))
      break;
    ++c;
  }
  if (c >= total)
    FEOF = true;
  // With PreventTypeRestrict the call only looks: the place of the walk stays as it was unless
  // Force asks to move it. FLastRequested has already changed in either case.
  if (!FEOF && (!PreventTypeRestrict || Force))
    FLastIndexRow = c;
  return true;
}

// The walk for RestrictValue 9: the next selectable entry that is not identical, found by scanning
// without links. Both rows of a pair are returned, whatever IgnoreTargetDiff says. Once the last
// row has been found, the next call starts at TotalRows and returns false with FEOF clear, so a
// caller testing FEOF alone would miss the end.
bool TDC_Data::GetIndexRestricted(int64_t ARow, TIndexData& Entry, bool PreventTypeRestrict, bool Force) {
  FEOF = false;
  FLastIndexStatus = 0;
  if (!FActive || ARow < 0 || ARow >= TotalRows())
    return false;
  FLastRequested = ARow;
  int64_t c = ARow;
  const int64_t total = TotalRows();
  while (c < total) {
    if (!ReadEntry(c, Entry)) {
      FEOF = true;
      break;
    }
    if (Entry.Status != TRowOutcome::roIdentical && Selectable(Entry))
      break;
    ++c;
  }
  if (c >= total)
    FEOF = true;
  if (!FEOF && (!PreventTypeRestrict || Force))
    FLastIndexRow = c;
  return true;
}

// Makes the cell of one field. Text, when given, is the value already decoded by GetLongRow and is
// moved from, so the caller must not use it afterwards; otherwise ValueToText converts the field.
// Empty skips the conversion and the qualifiers, so an empty value gives an empty cell in an
// export too.
TDCCell TDC_Data::CellOf(const TLarchData& Field, bool Empty, std::string* Text) const {
  TDCCell cell;
  const bool differs = Field.Differs();
  if (Field.IsNull()) {
    // The literal shows only outside an export. In an export it is replaced by NullValue, with
    // qualifiers (style 3) for text types and bare (style 1) for the others.
    cell.Text = ExportModeValue("(Null)", IsExportTextCode(Field.ValType) && Field.NumForm[0] == 0 ? 3 : 1);
    cell.Tag = differs ? 5 : 3;
    return cell;
  }
  if (Text)
    cell.Text = std::move(*Text);
  else if (!Empty)
    cell.Text = DCValue::ValueToText(Field, /*ShowBinary=*/true, BoolAsStr, ServerMode);
  // Outside an export the value stands as it is.
  if (IsExportMode && IsExportTextCode(Field.ValType) && Field.NumForm[0] == 0 && !Empty)
    cell.Text = ExportModeValue(cell.Text, 2);
  // Tag 0 is a plain value and 1 one that differs; NULL has 3 and 5 for the same two cases. Code
  // 34 adds its NumForm[0] to 10 or 20, so a differing value with NumForm[0] 2 gets 22.
  cell.Tag = Field.ValType == 34 ? (differs ? 20 : 10) + Field.NumForm[0] : (differs ? 1 : 0);
  return cell;
}

bool TDC_Data::GetLongRow(int64_t Offset, uint32_t RecLen, TDCCellList& DataList) {
  // Field by field from the file, a text read and decoded a slice at a time: the row, its
  // fields and their texts never stand in memory side by side.
  constexpr size_t kSlice = 1 << 20;
  // A failed read leaves no cells, as a row read whole that could not be read.
  const size_t leading = DataList.size();
  const auto read_failed = [&] {
    DataList.resize(leading);
    return false;
  };
  std::string slice;
  int64_t at = Offset;
  const int64_t end = Offset + static_cast<int64_t>(RecLen);
  while (at < end) {
    char header[kFieldHeaderSize];
    if (end - at < static_cast<int64_t>(kFieldHeaderSize))
      return false; // the row ends inside a field's header
    if (!ReadFully(FDataFd, header, kFieldHeaderSize, at))
      return read_failed();
    at += static_cast<int64_t>(kFieldHeaderSize);
    TLarchData field;
    field.ValType = static_cast<uint8_t>(header[0]);
    field.Status = static_cast<uint8_t>(header[1]);
    int32_t actual = 0;
    // Copied because the length stands at byte 2 of the header, where a direct int32_t access
    // would be unaligned. Byte 0 is the type, byte 1 the status, bytes 2 to 5 the length, and 6
    // and 7 the NumForm pair.
    std::memcpy(&actual, header + 2, sizeof actual); // little-endian, as the files are
    field.NumForm = {static_cast<int8_t>(header[6]), static_cast<int8_t>(header[7])};
    // The sign has to be tested before the length is used as a size: -1 cast to size_t would ask
    // for an enormous buffer. The second test keeps the value from reaching into the next row.
    if (actual < 0 || end - at < actual)
      return false; // the row ends inside the field's value
    // Only these texts are read in slices. Other values, and all values under smOracle, are read
    // whole and converted by CellOf.
    const bool wide_text = ServerMode != DCValue::smOracle && DCValue::IsWideTextCode(field.ValType) &&
                           !field.IsNull() && actual > 0;
    if (wide_text) {
      // As ValueToText shows it: the UTF-16 units, an odd last byte left out.
      TTextDecoder decoder(TTextEncoding::teUTF16LE, /*Utf8Text=*/false);
      std::string text;
      text.reserve(static_cast<size_t>(actual / 2)); // the text of ASCII units
      // Whether the decoder holds back the first half of a pair from the slice before.
      bool held = false;
      // Clearing the lowest bit drops an odd last byte: 7 bytes give 6, or three units. The slice
      // size is even, so a slice never begins in the middle of a unit.
      for (int64_t done = 0, units = actual & ~int32_t{1}; done < units;) {
        slice.resize(static_cast<size_t>(std::min<int64_t>(units - done, kSlice)));
        if (!ReadFully(FDataFd, slice.data(), slice.size(), at + done))
          return read_failed();
        // The ASCII shortcut bypasses the decoder, so it may not run while the decoder holds half
        // a pair, or that half would come out behind later text. A slice the shortcut refuses is
        // decoded whole, which relies on the refusal having added nothing to text.
        if (held || !AppendAsciiUnits(slice, text)) {
          decoder.DecodeAppend(slice, text);
          const auto last = static_cast<unsigned char>(slice.back());
          // The last byte of a slice is the high byte of its last unit, and D8 to DB mark the
          // first half of a surrogate pair. U+1F600 is stored as 3D D8 00 DE; a slice ending after
          // D8 sets held, and the decoder joins the halves with the next slice.
          held = last >= 0xD8 && last <= 0xDB;
        }
        done += static_cast<int64_t>(slice.size());
      }
      text += decoder.Finish();
      DataList.push_back(CellOf(field, /*Empty=*/false, &text));
    } else {
      field.Value.resize(static_cast<size_t>(actual));
      if (actual > 0 && !ReadFully(FDataFd, field.Value.data(), field.Value.size(), at))
        return read_failed();
      DataList.push_back(CellOf(field, field.Value.empty(), nullptr));
    }
    // Advances by the full stored length, including an odd last byte the text left out, so that
    // the next header is read from its true place.
    at += actual;
  }
  return true;
}

// Reads the row of RecLen bytes at Offset into cells. False does not mean an empty list: the cells
// of the whole fields before a break stay in it, as do the blank leading cells.
bool TDC_Data::GetRow(int64_t Offset, uint32_t RecLen, TDCCellList& DataList) {
  DataList.clear();
  if (!FActive)
    return false;
  // Blank cells standing in for the columns before the data: two in side mode, three otherwise.
  // ExportRows turns them off, since it counts cells from the first data column.
  if (IncNonDataCols)
    DataList.resize(SideMode ? 2 : 3);
  if (RecLen > kRowBlockSize && Offset >= 0)
    return GetLongRow(Offset, RecLen, DataList);
  std::string bytes;
  if (RecLen > 0 && RecLen <= kRowBlockSize && Offset >= 0) {
    // The whole row must lie in the cached block. A block read at offset 1000 ends at 263144, so a
    // 200-byte row at 263000 does not fit and the block is read anew from 263000. Neighbouring
    // rows read in order thus share one read.
    const bool inside = FRowBlockStart >= 0 && Offset >= FRowBlockStart &&
                        Offset + static_cast<int64_t>(RecLen) <= FRowBlockStart + static_cast<int64_t>(FRowBlock.size());
    if (!inside) {
      FRowBlock.resize(kRowBlockSize);
      const int64_t got = ReadUpTo(FDataFd, FRowBlock.data(), kRowBlockSize, Offset);
      FRowBlock.resize(got > 0 ? static_cast<size_t>(got) : 0);
      FRowBlockStart = got > 0 ? Offset : -1;
      // The file ends before the row does. What was read stays cached, since it may still serve
      // shorter rows.
      if (got < static_cast<int64_t>(RecLen))
        return false;
    }
    bytes.assign(FRowBlock, static_cast<size_t>(Offset - FRowBlockStart), RecLen);
  } else {
    // Reached by a row of length 0, which needs no read and yields no data cells, or by a negative
    // offset, for which the read fails.
    bytes.assign(RecLen, '\0');
    if (RecLen > 0 && !ReadFully(FDataFd, bytes.data(), RecLen, Offset))
      return false;
  }
  TLarchRow fields;
  const bool complete = DecodeAllFields(bytes, fields);
  for (const auto& field : fields)
    DataList.push_back(CellOf(field, field.Value.empty(), nullptr));
  return complete;
}

// Loads FIDx and FDRecord for ARow. At the end of a walk it still returns true, and the caller
// recognises the end by FIDx.Status being roNone.
bool TDC_Data::GetRowByNumber(int64_t ARow) {
  FIDx = TIndexData{};
  const bool found = GetIndex(ARow, FIDx, false, false);
  if (found && !FEOF)
    return GetRow(FIDx.Start, FIDx.RowLength());
  FIDx.Status = TRowOutcome::roNone;
  return found;
}

// Advances ARow until the entry GetIndex gives passes the tests, and leaves that entry in FIDx. In
// a restricted walk GetIndex follows the chain, so ARow then counts steps and need not be the
// number of the entry found; FLastIndexRow is.
bool TDC_Data::FindRow(int64_t& ARow, int DType, bool OnlySelected, bool SkipTargetDiff) {
  FIDx = TIndexData{};
  for (;;) {
    if (!GetIndex(ARow, FIDx, false, false) || FEOF) {
      FIDx.Status = TRowOutcome::roNone;
      return false;
    }
    if (MatchesDType(FIDx, DType) && (!OnlySelected || FIDx.Selected) &&
        (!SkipTargetDiff || FIDx.Status != TRowOutcome::roDiffTarget))
      return true;
    ++ARow;
  }
}

// False has two causes: no further entry, where FIDx.Status is roNone, or an entry whose row could
// not be read whole, where FIDx still describes it.
bool TDC_Data::GetRowByNumberFiltered(int64_t& ARow, int DType) {
  return FindRow(ARow, DType, false, false) && GetRow(FIDx.Start, FIDx.RowLength());
}

bool TDC_Data::GetRowByNumberFilteredSelected(int64_t& ARow, int DType) {
  return FindRow(ARow, DType, true, false) && GetRow(FIDx.Start, FIDx.RowLength());
}

// Lays out a row as pairs of cells, source then target, after Offset single cells. With Offset 0,
// a source row 1, a and its target row 1, b give 1, 1, a, b. The target row of a pair is refused,
// because it is shown together with its source row.
bool TDC_Data::GetSideBySideRow(const TIndexData& Entry, TDCCellList& DataList, int Offset) {
  if (Entry.Status == TRowOutcome::roDiffTarget)
    return false;
  const bool read = GetRow(Entry.Start, Entry.RowLength(), DataList);
  // There is no differing partner, so each value is repeated for the other side; the copy gets tag
  // 0 and thus carries no difference mark.
  if (Entry.Status != TRowOutcome::roDiffSource) {
    TDCCellList out(DataList.begin(), DataList.begin() + std::min<size_t>(static_cast<size_t>(Offset), DataList.size()));
    for (size_t k = static_cast<size_t>(Offset); k < DataList.size(); ++k) {
      out.push_back(DataList[k]);
      out.push_back({DataList[k].Text, 0});
    }
    DataList = std::move(out);
    return read;
  }
  TIndexData partner;
  TDCCellList target;
  // The target row of a pair is stored directly after its source row, so the partner is the next
  // entry. Its status is checked before it is used.
  if (ReadEntry(Entry.ID + 1, partner) && partner.Status == TRowOutcome::roDiffTarget) {
    // Moves the walk onto the target row, so that the next GetIndex goes on behind the pair.
    FLastIndexRow = Entry.ID + 1;
    GetRow(partner.Start, partner.RowLength(), target);
    // Cells are paired by position, which needs equal counts. Otherwise, for instance when the
    // target row was read only in part, DataList keeps the source cells unpaired. The result tells
    // only about the source row.
    if (target.size() == DataList.size()) {
      TDCCellList out(DataList.begin(), DataList.begin() + std::min<size_t>(static_cast<size_t>(Offset), DataList.size()));
      for (size_t k = static_cast<size_t>(Offset); k < DataList.size(); ++k) {
        out.push_back(DataList[k]);
        out.push_back(target[k]);
      }
      DataList = std::move(out);
    }
  }
  return read;
}

// Skips target rows in the search, since GetSideBySideRow would refuse them and the false result
// would look like the end of the rows.
bool TDC_Data::GetSideBySideRowByNumberFiltered(int64_t& ARow, int DType) {
  return FindRow(ARow, DType, false, true) && GetSideBySideRow(FIDx, FDRecord, 0);
}

bool TDC_Data::GetSideBySideRowByNumberFilteredSelected(int64_t& ARow, int DType) {
  return FindRow(ARow, DType, true, true) && GetSideBySideRow(FIDx, FDRecord, 0);
}

// True when the row matches the filter. The pattern is applied to the whole row joined by
// CommaText, not to single cells, and a matcher that gives no answer counts as no match. The call
// overwrites FDRecord.
bool TDC_Data::IsFiltered(int64_t Offset, uint32_t RecLen) {
  if (!FilterActive)
    return false;
  GetRow(Offset, RecLen);
  return FMatcher->Matches(Filter, CommaText(FDRecord), !CaseSensitiveFilter).value_or(false);
}

// Changes the selection of one entry by rewriting its 56 bytes in place; row 2 is written at byte
// 304. FLastIndexStatus receives the row's outcome, or 0 when the row is missing or is not of
// DType.
bool TDC_Data::WriteSelectChange(int64_t Row, bool NewSelect, int DType, bool IsManual) {
  FLastIndexStatus = 0;
  TIndexData entry;
  if (!FActive || !ReadEntry(Row, entry) || !MatchesDType(entry, DType))
    return false;
  FLastIndexStatus = static_cast<int>(entry.Status);
  entry.Selected = NewSelect;
  // By hand stores 2 for selected and 1 for deselected. A change not made by hand stores 0, which
  // also erases an earlier choice and leaves the entry to DefaultSelect in Selectable.
  entry.ManualSelect = IsManual ? (NewSelect ? 2 : 1) : 0;
  const auto bytes = entry.Encode();
  const int64_t offset = static_cast<int64_t>(kIndexHeaderSize) + Row * static_cast<int64_t>(kIndexEntrySize);
  // A short write counts as a failure as well.
  return ::pwrite(FIndexFd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
}

// Counts the entries with a choice made by hand, up to the first entry that cannot be read.
int64_t TDC_Data::Test() {
  int64_t count = 0;
  TIndexData entry;
  for (int64_t row = 0; row < TotalRows() && ReadEntry(row, entry); ++row)
    count += entry.ManualSelect != 0 ? 1 : 0;
  return count;
}

// Forms a value for the export; outside an export it returns the value unchanged. Styles 1 and 3
// ignore Value and give the NULL text, style 2 puts the value in qualifiers.
std::string TDC_Data::ExportModeValue(const std::string& Value, int Style) const {
  if (!IsExportMode)
    return Value;
  if (Style == 1 || Style == 3) {
    // The option text {empty} stands for no text at all. With the NULL text n/a and the qualifier
    // ", style 1 gives n/a and style 3 gives "n/a".
    std::string text = NullValue == "{empty}" ? std::string() : NullValue;
    return Style == 3 && !TextQual.empty() ? TextQual + text + TextQual : text;
  }
  if (Style == 2) {
    if (TextQual.empty())
      return Value;
    std::string out = TextQual;
    for (char c : Value) {
      out += c;
      // A qualifier inside the value is doubled, so that a reader of the file does not take it for
      // the closing one: with ' as qualifier, it's becomes 'it''s'. This applies to qualifiers of
      // one character.
      if (TextQual.size() == 1 && c == TextQual[0])
        out += c;
    }
    return out + TextQual;
  }
  return Value;
}

namespace {

// The two layouts of an export: the standard one (a row per stored row, with its side and
// outcome) and the side-by-side one (a row per pair, source and target values side by side).
struct TExportLayout {
  bool SideBySide = false;
  /// The first header position that is written (3 standard, 2 side by side), and where a
  /// column's value stands in the row read: OriginalPos minus this.
  size_t FirstColumn = 3;
  const char* PageHead = nullptr;
};

// Both page heads stop inside the open first table row. ExportRows adds the th cells and closes
// the row, and it adds the closing tags after the last row.
constexpr const char* kStandardPageHead =
    "<!DOCTYPE html>\r\n<html>\r\n<head><style>html,body {font-size:10px;margin-bottom: 1px;margin: 5px;} "
    "body {font-family: arial; padding:0;border:0;color:#808080;}\r\ntable {border-left: 1px solid "
    "#7CADFE;border-top: 1px solid #7CADFE;border-collapse:collapse} td{padding:3px; border-right: 1px solid "
    "#7CADFE;border-bottom: 1px solid #7CADFE;}\r\nth{padding:3px; border-right: 1px solid "
    "#7CADFE;border-bottom: 1px solid #7CADFE;}\r\n</style></head>\r\n<body>\r\n<table><tr>\r\n";
constexpr const char* kSideBySidePageHead =
    "<!DOCTYPE html>\r\n<html>\r\n<head><style>html,body {font-size:10px; margin-bottom: 1px;margin: 5px;} "
    "body {font-family: arial; padding:0;border:0;color:#808080;}\r\ntable {border-left: 1px solid "
    "#7CADFE;border-top: 1px solid #7CADFE;border-collapse:collapse} td{padding:3px; border-right: 1px solid "
    "#7CADFE;border-bottom: 1px solid #7CADFE;}\r\nth{padding:3px; border-right: 1px solid "
    "#7CADFE;border-bottom: 1px solid #7CADFE;}\r\n</style></head>\r\n<body>\r\n<table><tr>\r\n";

// "_" and the trimmed text after the first ":" of the column's hint ("_" alone without one).
std::string ExportTypeSuffix(const THeadInfo& Head) {
  const auto colon = Head.HintVal.find(':');
  if (colon == std::string::npos)
    return "_";
  std::string rest = Head.HintVal.substr(colon + 1);
  rest.erase(0, rest.find_first_not_of(" \t"));
  // For a hint of only blanks after the colon find_last_not_of returns npos, and npos + 1 wraps to
  // 0, so the suffix is "_" alone. The hint "Type: int " gives "_int", and "a:b:c" gives "_b:c".
  rest = rest.substr(0, rest.find_last_not_of(" \t\r\n") + 1);
  return "_" + rest;
}

// The header positions an export writes. Side by side, a key column's value is the same on
// both sides: the target half of a key pair is left out.
std::vector<size_t> ExportPositions(const std::vector<THeadInfo>& HeaderList, const TExportLayout& Layout) {
  std::vector<size_t> positions;
  for (size_t k = Layout.FirstColumn; k < HeaderList.size(); ++k) {
    if (Layout.SideBySide && k > Layout.FirstColumn && HeaderList[k].IsIndex && HeaderList[k - 1].IsIndex)
      continue;
    positions.push_back(k);
  }
  return positions;
}

} // namespace

// One output row per stored row. The restriction and selection settings of the reader stay in
// force, so they limit the rows in addition to DType.
int64_t TDC_Data::ExportData(std::filesystem::path& Filename, int DType, int ExportStyle,
                             const std::vector<THeadInfo>* HeaderList, const TBaseDataExportOptions* ExportOptions,
                             bool Append, bool OnlyChecked,
                             const std::function<void(const std::string&, int64_t)>& OnFlow) {
  return ExportRows(Filename, DType, ExportStyle, HeaderList, ExportOptions, Append, OnlyChecked, OnFlow,
                    /*SideBySide=*/false);
}

int64_t TDC_Data::ExportDataSideMode(std::filesystem::path& Filename, int DType, int ExportStyle,
                                     const std::vector<THeadInfo>* HeaderList,
                                     const TBaseDataExportOptions* ExportOptions, bool Append, bool OnlyChecked,
                                     const std::function<void(const std::string&, int64_t)>& OnFlow) {
  // The reader's navigation is put back as it was for its other users, however the export ends.
  struct TRestoreNavigation {
    // The members copy the settings when the guard is made, before they are changed below, and the
    // destructor also runs when an exception leaves the export.
    TDC_Data& Data;
    bool Side = Data.SideMode;
    bool Restrict = Data.RestrictToType;
    int Value = Data.RestrictValue;
    ~TRestoreNavigation() {
      Data.SideMode = Side;
      Data.RestrictToType = Restrict;
      Data.RestrictValue = Value;
    }
  } restore{*this};
  SideMode = true;
  // Lets GetIndex follow the chain of this outcome instead of reading every entry. With DType 0 a
  // restriction set earlier remains in force.
  if (DType > 0) {
    RestrictToType = true;
    RestrictValue = DType;
  }
  const int64_t written = ExportRows(Filename, DType, ExportStyle, HeaderList, ExportOptions, Append, OnlyChecked,
                                     OnFlow, /*SideBySide=*/true);
  return written;
}

// Gathers the whole export as UTF-8 text in memory and writes it in one step at the end, so the
// target file is not touched while rows are read. Returns the number of rows gathered, or 0
// without options or when the write fails.
int64_t TDC_Data::ExportRows(std::filesystem::path& Filename, int DType, int ExportStyle,
                             const std::vector<THeadInfo>* HeaderList, const TBaseDataExportOptions* ExportOptions,
                             bool Append, bool OnlyChecked,
                             const std::function<void(const std::string&, int64_t)>& OnFlow, bool SideBySide) {
  ExportError.clear();
  if (!ExportOptions)
    return 0;
  const TExportLayout layout = SideBySide ? TExportLayout{true, 2, kSideBySidePageHead}
                                          : TExportLayout{false, 3, kStandardPageHead};
  // Format 3 also lands on UTF-16LE here, but that choice goes unused: the write below encodes it
  // as UTF-7.
  const TTextEncoding encoding = ExportOptions->OutputFormat == 1   ? TTextEncoding::teASCII
                                 : ExportOptions->OutputFormat == 2 ? TTextEncoding::teUTF8
                                 : ExportOptions->OutputFormat == 4 ? TTextEncoding::teUTF16BE
                                                                    : TTextEncoding::teUTF16LE;
  // Filename is the caller's own path, so the caller sees the extension that was really used. An
  // append keeps the name, because it has to meet the file that already exists.
  if (!Append)
    Filename.replace_extension(ExportStyle == 2 ? ".html" : ".csv");
  const bool html = ExportStyle == 2;
  const bool saved_non_data = IncNonDataCols;
  IncNonDataCols = false;
  IsExportMode = true;
  // An HTML cell is delimited by its tags and escaped by HtmlEscape, so it takes no qualifiers.
  TextQual = html ? std::string() : ExportOptions->GetTextQualifierValue();
  NullValue = ExportOptions->NullAs;
  const std::string column_delimiter = ExportOptions->GetColumnDelimiterValue();
  const std::string row_delimiter = ExportOptions->GetRowDelimiterValue();
  // An export reads from the first entry, wherever an earlier walk along one outcome stopped.
  FLastIndexRow = -1;
  FLastRequested = -1;
  const std::vector<size_t> positions = HeaderList ? ExportPositions(*HeaderList, layout) : std::vector<size_t>{};
  auto caption = [&](size_t Position) {
    const THeadInfo& head = (*HeaderList)[Position];
    return head.Caption + (ExportOptions->AddTypeToHeader ? ExportTypeSuffix(head) : "");
  };
  std::string text;
  int64_t written = 0;
  // An append continues a file that has its header already, so it adds rows only.
  if (HeaderList && !Append) {
    if (html) {
      text += layout.PageHead;
      // The standard page names the side and outcome columns too; the side-by-side one has none.
      if (!layout.SideBySide) {
        for (size_t k = 1; k < layout.FirstColumn && k < HeaderList->size(); ++k)
          text += "<th>" + HtmlEscape(caption(k)) + "</th>";
      }
      for (size_t k : positions)
        text += "<th>" + HtmlEscape(caption(k)) + "</th>";
      text += "\r\n</tr>";
    } else {
      for (size_t at = 0; at < positions.size(); ++at) {
        if (at > 0)
          text += column_delimiter;
        text += TextQual + caption(positions[at]) + TextQual;
      }
      text += row_delimiter;
    }
  }
  int last_percent = -1;
  int64_t row = 0;
  while (row < TotalRows()) {
    bool found = false;
    if (layout.SideBySide)
      found = OnlyChecked ? GetSideBySideRowByNumberFilteredSelected(row, DType)
                          : GetSideBySideRowByNumberFiltered(row, DType);
    else
      found = OnlyChecked ? GetRowByNumberFilteredSelected(row, DType) : GetRowByNumberFiltered(row, DType);
    if (!found)
      break;
    const TDCCellList& cells = FDRecord;
    auto cell_at = [&](size_t Position) {
      // Takes the column by its OriginalPos, not by its place in the header list, so a list in
      // another order still picks the right values. OriginalPos 5 reads cell 2 in the standard
      // layout and cell 3 side by side. A column the row has no cell for gives an empty text.
      const int at = (*HeaderList)[Position].OriginalPos - static_cast<int>(layout.FirstColumn);
      return at >= 0 && static_cast<size_t>(at) < cells.size() ? cells[static_cast<size_t>(at)].Text : std::string();
    };
    if (html) {
      static const char* kBackground[] = {"background-color: white;", "background-color: #E6F7E8;",
                                          "background-color: #FFF5E8;", "background-color: #E3F2FF;",
                                          "background-color: #E3F2FF;"};
      if (layout.SideBySide) {
        text += "<tr>";
      } else {
        // The row colour follows the outcome, and both rows of a differing pair share one. The
        // clamp keeps the index inside the five entries.
        text += "<tr style = \"" + std::string(kBackground[std::clamp(static_cast<int>(FIDx.Status), 0, 4)]) + "\">";
        if (HeaderList && HeaderList->size() > 1)
          text += FIDx.Side == 1 ? "<td>A</td>" : "<td>B</td>";
        if (HeaderList && HeaderList->size() > 2)
          text += fmt::format("<td>{}</td>", static_cast<int>(FIDx.Status));
      }
      for (size_t k : positions)
        text += "<td>" + HtmlEscape(cell_at(k)) + "</td>";
      text += "</tr>\r\n";
    } else if (HeaderList) {
      for (size_t at = 0; at < positions.size(); ++at) {
        if (at > 0)
          text += column_delimiter;
        text += cell_at(positions[at]);
      }
      text += row_delimiter;
    }
    ++written;
    // Steps past the row just used; FindRow has already moved the variable over the rows it
    // rejected.
    ++row;
    // Progress is the share of all stored rows passed, not of the rows written. OnFlow is called
    // only when the whole percentage changes: with 1000 rows, rows 10 to 19 are all 1% and cause
    // one call.
    const int percent = TotalRows() > 0 ? static_cast<int>(row * 100 / TotalRows()) : 100;
    if (OnFlow && percent != last_percent) {
      last_percent = percent;
      OnFlow(fmt::format("Exporting {}% for {}", percent, Filename.filename().string()), row);
    }
  }
  if (html)
    text += "</table></body></html>";
  IncNonDataCols = saved_non_data;
  IsExportMode = false;
  try {
    // UTF-7 is the fourth choice of the option list; it has no byte-order mark.
    const bool utf7 = ExportOptions->OutputFormat == 3;
    const std::string encoded = utf7 ? Utf8ToUtf7(text) : EncodeText(text, encoding);
    // Appended text gets no byte-order mark, which belongs at the start of a file and would be a
    // stray character in its middle.
    if (Append) {
      // The earlier rows are copied into the new file first: a failed append leaves the file
      // as it was, never with half a block of rows at its end.
      platform::AppendFileAtomic(Filename, encoded);
    } else {
      platform::WriteFileAtomic(Filename, (utf7 ? std::string() : std::string(EncodingPreamble(encoding))) + encoded);
    }
  } catch (const std::exception& error) {
    // An export that matched no rows also returns 0; a failed write is told apart by the text in
    // ExportError, which is cleared at the start of each export.
    ExportError = error.what();
    return 0;
  }
  return written;
}

} // namespace orv
