/*
 * Writes the result rows of one table comparison to a data file and an index file, and converts
 * rows, index entries and the index header to and from their bytes. Create takes the file pair,
 * StoreRow is then called once per row, and Finish flushes, completes the header and closes;
 * Discard removes both files instead. StoreRow appends the fields to a data buffer and a
 * fixed-size entry to an index buffer, linking entries of one outcome family into chains. The
 * first error is kept and blocks further StoreRow and Finish calls. File names carry the process
 * id, by which leftovers are matched to their owner.
 */
#include "datacompare/result_file.h"
#include "datacompare/stored_text.h"

#include "platform/safe_file.h"

#include "core/utility_helper.h"
#include "project/dc_result.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace orv {

namespace {

// Writes the low byte first whatever the host's byte order, so 0x0102 as a 16-bit value becomes 02
// 01. Working on the unsigned type makes the right shift bring in zeros for negative values too.
template <typename T> void PutLE(char* Out, T Value) {
  using U = std::make_unsigned_t<T>;
  U bits = static_cast<U>(Value);
  for (size_t i = 0; i < sizeof(T); ++i) {
    Out[i] = static_cast<char>(bits & 0xFF);
    bits = static_cast<U>(bits >> 8);
  }
}

// The inverse of PutLE: it starts at the last byte, the most significant one. Without the cast to
// unsigned char, a byte such as 0xFF could be sign-extended to -1 and set all the higher bits.
template <typename T> T GetLE(const char* In) {
  using U = std::make_unsigned_t<T>;
  U bits = 0;
  for (size_t i = sizeof(T); i-- > 0;)
    bits = static_cast<U>((bits << 8) | static_cast<unsigned char>(In[i]));
  return static_cast<T>(bits);
}

} // namespace

// The layout is fixed by offset, not by the struct in memory: load type at 0, five 64-bit totals
// at 8 to 47, three 32-bit first-entry numbers at 48 to 59, Info from 60. Decode must use the same
// offsets. Bytes 1 to 7 stay zero.
std::array<char, kIndexHeaderSize> TDataMgrHeader::Encode() const {
  std::array<char, kIndexHeaderSize> out{};
  out[0] = static_cast<char>(LoadType);
  for (size_t k = 0; k < 5; ++k)
    PutLE<int64_t>(&out[8 + 8 * k], TotalRows[k]);
  for (size_t k = 0; k < 3; ++k)
    PutLE<uint32_t>(&out[48 + 4 * k], FirstDiff[k]);
  for (size_t k = 0; k < Info.size(); ++k)
    out[60 + k] = static_cast<char>(Info[k]);
  return out;
}

TDataMgrHeader TDataMgrHeader::Decode(const char* Bytes) {
  TDataMgrHeader header;
  header.LoadType = static_cast<uint8_t>(Bytes[0]);
  for (size_t k = 0; k < 5; ++k)
    header.TotalRows[k] = GetLE<int64_t>(Bytes + 8 + 8 * k);
  for (size_t k = 0; k < 3; ++k)
    header.FirstDiff[k] = GetLE<uint32_t>(Bytes + 48 + 4 * k);
  for (size_t k = 0; k < header.Info.size(); ++k)
    header.Info[k] = static_cast<uint8_t>(Bytes[60 + k]);
  return header;
}

// A position outside the bitmap is ignored without a report, so such a column is not recorded and
// ColumnDiffers answers false for it.
void TDataMgrHeader::MarkColumn(int Position) {
  if (Position < 0 || Position >= kBitmapPositions)
    return;
  Info[static_cast<size_t>(BitByteIndex(Position))] |= BitMaskInByte(Position);
}

bool TDataMgrHeader::ColumnDiffers(int Position) const {
  if (Position < 0 || Position >= kBitmapPositions)
    return false;
  return (Info[static_cast<size_t>(BitByteIndex(Position))] & BitMaskInByte(Position)) != 0;
}

// Unused gaps (bytes 4 to 7, 17 to 19, 26 and 27) stay zero because the array is zero-initialised,
// so equal entries give equal bytes. An offset changed here has to change in Decode as well.
std::array<char, kIndexEntrySize> TIndexData::Encode() const {
  std::array<char, kIndexEntrySize> out{};
  PutLE<uint32_t>(&out[0], ID);
  PutLE<int64_t>(&out[8], Start);
  out[16] = static_cast<char>(Status);
  PutLE<uint32_t>(&out[20], EndOfRec);
  out[24] = static_cast<char>(Side);
  out[25] = Selected ? 1 : 0;
  PutLE<uint32_t>(&out[28], Next_Diff);
  PutLE<uint32_t>(&out[32], Next_Miss);
  PutLE<uint32_t>(&out[36], Next_Add);
  PutLE<uint32_t>(&out[40], Prev_Diff);
  PutLE<uint32_t>(&out[44], Prev_Miss);
  PutLE<uint32_t>(&out[48], Prev_Add);
  out[52] = static_cast<char>(ManualSelect);
  return out;
}

TIndexData TIndexData::Decode(const char* Bytes) {
  TIndexData entry;
  entry.ID = GetLE<uint32_t>(Bytes);
  entry.Start = GetLE<int64_t>(Bytes + 8);
  // Going through int8_t keeps the sign of a negative status byte, whether or not plain char is
  // signed on the platform.
  entry.Status = static_cast<TRowOutcome>(static_cast<int8_t>(Bytes[16]));
  entry.EndOfRec = GetLE<uint32_t>(Bytes + 20);
  entry.Side = static_cast<uint8_t>(Bytes[24]);
  entry.Selected = Bytes[25] != 0;
  entry.Next_Diff = GetLE<uint32_t>(Bytes + 28);
  entry.Next_Miss = GetLE<uint32_t>(Bytes + 32);
  entry.Next_Add = GetLE<uint32_t>(Bytes + 36);
  entry.Prev_Diff = GetLE<uint32_t>(Bytes + 40);
  entry.Prev_Miss = GetLE<uint32_t>(Bytes + 44);
  entry.Prev_Add = GetLE<uint32_t>(Bytes + 48);
  entry.ManualSelect = static_cast<int8_t>(Bytes[52]);
  return entry;
}

/// The 8-byte header of a field whose value takes Size bytes as stored.
static void FieldHeader(const TLarchData& Field, size_t Size, char* Header) {
  // The length sits unaligned at bytes 2 to 5, which is why it is written bytewise. Only the two
  // low bits of Status reach the file; higher bits exist in memory only.
  Header[0] = static_cast<char>(Field.ValType);
  Header[1] = static_cast<char>(Field.Status & 3);
  PutLE<int32_t>(Header + 2, static_cast<int32_t>(Size));
  Header[6] = static_cast<char>(Field.NumForm[0]);
  Header[7] = static_cast<char>(Field.NumForm[1]);
}

// A null has no value bytes but still gets its header, so the number of fields in a stored row
// does not depend on its nulls.
static size_t StoredSize(const TLarchData& Field) { return Field.IsNull() ? 0 : StoredValueSize(Field); }

// Has to agree byte for byte with what AppendRow writes: StoreRow advances the file offset by this
// sum, and a difference would shift the Start of the following rows.
size_t EncodedRowSize(const TLarchRow& Row) {
  size_t size = 0;
  for (const auto& field : Row)
    size += kFieldHeaderSize + StoredSize(field);
  return size;
}

std::string EncodeRow(const TLarchRow& Row) {
  std::string out;
  out.reserve(EncodedRowSize(Row));
  for (const auto& field : Row) {
    char header[kFieldHeaderSize];
    // The size as stored, not Value.size(): the UTF-8 text "abc" holds 3 bytes in memory, but its
    // header says 6 because it is widened to UTF-16 below.
    const size_t actual = StoredSize(field);
    FieldHeader(field, actual, header);
    out.append(header, kFieldHeaderSize);
    if (actual == 0)
      continue;
    if (field.Utf8Text())
      AppendUtf16Le(field.Value, out);
    else
      out.append(field.Value.data(), actual);
  }
  return out;
}

// Reads one field at Position and moves Position past it. Position stays within Bytes, so the
// unsigned subtractions cannot wrap. On false, Position and Field may already be partly changed.
static bool DecodeField(std::string_view Bytes, size_t& Position, TLarchData& Field) {
  if (Bytes.size() - Position < kFieldHeaderSize)
    return false;
  const char* header = Bytes.data() + Position;
  Field.ValType = static_cast<uint8_t>(header[0]);
  Field.Status = static_cast<uint8_t>(header[1]);
  const int32_t actual = GetLE<int32_t>(header + 2);
  Field.NumForm = {static_cast<int8_t>(header[6]), static_cast<int8_t>(header[7])};
  Position += kFieldHeaderSize;
  // The sign is tested before the cast, since a negative length would become a huge size_t.
  if (actual < 0 || Bytes.size() - Position < static_cast<size_t>(actual))
    return false;
  Field.Value.assign(Bytes.data() + Position, static_cast<size_t>(actual));
  Position += static_cast<size_t>(actual);
  return true;
}

// Expects at least FieldCount fields; bytes after the last one are ignored. On false the row keeps
// its full count of fields, those not reached being default ones.
bool DecodeRow(std::string_view Bytes, size_t FieldCount, TLarchRow& Row) {
  Row.assign(FieldCount, TLarchData{});
  size_t position = 0;
  for (auto& field : Row)
    if (!DecodeField(Bytes, position, field))
      return false;
  return true;
}

// Takes the field count from the data itself. Empty input gives an empty row and true, while a
// cut-off last field gives false with the fields before it kept. Every successful step consumes at
// least a field header, so the loop ends.
bool DecodeAllFields(std::string_view Bytes, TLarchRow& Row) {
  Row.clear();
  size_t position = 0;
  while (position < Bytes.size()) {
    TLarchData field;
    if (!DecodeField(Bytes, position, field))
      return false;
    Row.push_back(std::move(field));
  }
  return true;
}

// Used both to build names and to recognise them in ResultFileOwner; the two must stay in step, or
// leftover files would no longer be matched to a process.
static constexpr std::string_view kResultPrefix = "DC_Larch_Tmp";

// Number 42, process 1234 and a cleaned table name ORDERS give "DC_Larch_Tmp42-1234_ORDERS.Tmp".
std::filesystem::path ResultDataFileName(const std::filesystem::path& Folder, int Number,
                                         const std::string& SourceTable) {
  return Folder / (std::string(kResultPrefix) + std::to_string(Number) + "-" +
                   std::to_string(::getpid()) + "_" +
                   Utility::Helper::CleanFileName(SourceTable, "_") + ".Tmp");
}

// Returns the process id held in a result file's name, or 0 when the name does not have the form
// ResultDataFileName builds, with either extension. "DC_Larch_Tmp42-1234_ORDERS.dex" gives 1234:
// number_end is 14, pid_end is 19, and the four digits between the dash and the underscore are
// converted.
int ResultFileOwner(const std::string& FileName) {
  const std::string_view name = FileName;
  if (!name.starts_with(kResultPrefix) || !(name.ends_with(".Tmp") || name.ends_with(".dex")))
    return 0;
  // The table's name follows the first "_" after the number and the process id, so digits or
  // dashes in it cannot be taken for either.
  auto digits = [&](size_t From) {
    size_t end = From;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9')
      ++end;
    return end;
  };
  const size_t number_end = digits(kResultPrefix.size());
  if (number_end == kResultPrefix.size() || number_end >= name.size() || name[number_end] != '-')
    return 0;
  const size_t pid_end = digits(number_end + 1);
  // At most nine digits are accepted, so std::stoi below cannot overflow an int and throw.
  if (pid_end == number_end + 1 || pid_end - number_end - 1 > 9 || pid_end >= name.size() ||
      name[pid_end] != '_')
    return 0;
  return std::stoi(std::string(name.substr(number_end + 1, pid_end - number_end - 1)));
}

int RemoveStaleResultFiles(const std::filesystem::path& Folder) {
  return platform::RemoveStaleFiles(
      Folder, [](const std::string& Name) { return static_cast<pid_t>(ResultFileOwner(Name)); });
}

/// The first table compared into a folder clears the files a killed run left there.
static void SweepResultFolderOnce(const std::filesystem::path& Folder) {
  // The set lives as long as the process and is keyed by the path as spelled. The lock covers only
  // the set, not the sweep, so a second thread using the same folder goes on at once, possibly
  // while the first is still sweeping.
  static std::mutex lock;
  static std::set<std::filesystem::path> swept;
  {
    std::lock_guard guard(lock);
    if (!swept.insert(Folder).second)
      return;
  }
  RemoveStaleResultFiles(Folder);
}

// Only the last extension is replaced, so dots inside the table's part of the name survive and the
// pair differs in nothing but ".Tmp" and ".dex".
std::filesystem::path ResultIndexFileName(const std::filesystem::path& DataFile) {
  std::filesystem::path index = DataFile;
  index.replace_extension(".dex");
  return index;
}

// Closes without completing the header or removing anything: a writer destroyed without Finish or
// Discard leaves its files in the folder.
TResultFileWriter::~TResultFileWriter() { Close(); }

// Keeps the first message, since later failures are often consequences of it, and returns false so
// that callers can return its result directly.
bool TResultFileWriter::Fail(const std::string& Text) {
  if (FError.empty())
    FError = Text;
  return false;
}

bool TResultFileWriter::Create(const std::filesystem::path& Folder, const std::string& SourceTable,
                               std::string& Error, std::function<int()> Draw) {
  if (!Draw) {
    // The generator sits behind a shared pointer because a lambda's call operator is const, and so
    // that copies of the std::function go on with one sequence instead of repeating it.
    auto generator = std::make_shared<std::mt19937>(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    Draw = [generator] { return static_cast<int>((*generator)() % 10000); };
  }
  SweepResultFolderOnce(Folder);
  // The name is taken by creating the file exclusively: no window in which another process
  // could take the same name between a test and the create.
  for (int attempt = 0; attempt < 3 && FDataFd < 0; ++attempt) {
    const auto path = ResultDataFileName(Folder, Draw(), SourceTable);
    FTriedPath = path;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      FDataFd = fd;
      FDataPath = path;
      break;
    }
    // Only a name already taken is worth another draw; any other error, such as a missing folder,
    // ends the attempt at once.
    if (errno != EEXIST) {
      Error = "Cannot create the result file \"" + path.string() + "\": " + std::strerror(errno);
      return false;
    }
  }
  if (FDataFd < 0) {
    Error = "Cannot find a free result file name for table \"" + SourceTable + "\" in \"" +
            Folder.string() + "\"";
    return false;
  }
  FIndexPath = ResultIndexFileName(FDataPath);
  // An index file left behind under this name belongs to no table any more: it is replaced.
  ::unlink(FIndexPath.c_str());
  FIndexFd = ::open(FIndexPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FIndexFd < 0) {
    Error = "Cannot create the index file \"" + FIndexPath.string() + "\": " + std::strerror(errno);
    // The data file exists by now, so it is removed again rather than left without an index.
    Discard();
    return false;
  }
  // The header goes to disk before any entry, so an unfinished index can be told by its created
  // state and its totals from the default header. Finish overwrites it in place.
  FHeader = TDataMgrHeader{};
  FHeader.Info[0] = kStateCreated;
  const auto bytes = FHeader.Encode();
  if (!WriteAt(FIndexFd, bytes.data(), bytes.size(), 0)) {
    Error = FError;
    Discard();
    return false;
  }
  return true;
}

// Writes at an explicit offset, which lets StoreRow patch old entries without disturbing where
// later ones go. Short writes are continued and interrupted ones repeated; a write of zero bytes
// counts as an error, as the loop might otherwise not end.
bool TResultFileWriter::WriteAt(int Fd, const void* Data, size_t Size, int64_t Offset) {
  if (const int err = platform::InjectedFault(platform::TSafeWriteStep::swsWrite))
    return Fail(std::string("Cannot write the result files of \"") + FDataPath.string() + "\": " +
                std::strerror(err));
  const char* bytes = static_cast<const char*>(Data);
  while (Size > 0) {
    const ssize_t written = ::pwrite(Fd, bytes, Size, Offset);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return Fail(std::string("Cannot write the result files of \"") + FDataPath.string() +
                  "\": " + (written < 0 ? std::strerror(errno) : "nothing written"));
    bytes += written;
    Size -= static_cast<size_t>(written);
    Offset += written;
  }
  return true;
}

// One MiB. It is tested after appending, so a buffer can grow past it before it is flushed.
static constexpr size_t kBufferLimit = 1 << 20;

// Data goes out before the index, so that the entries written here refer to rows already handed to
// the file. A buffer whose write fails is not cleared.
bool TResultFileWriter::FlushBuffers() {
  if (!FDataBuffer.empty()) {
    if (!WriteAt(FDataFd, FDataBuffer.data(), FDataBuffer.size(), FDataBufferStart))
      return false;
    FDataBufferStart += static_cast<int64_t>(FDataBuffer.size());
    FDataBuffer.clear();
  }
  if (!FIndexBuffer.empty()) {
    const int64_t offset = static_cast<int64_t>(kIndexHeaderSize) + int64_t{FIndexBufferFirst} * kIndexEntrySize;
    if (!WriteAt(FIndexFd, FIndexBuffer.data(), FIndexBuffer.size(), offset))
      return false;
    FIndexBuffer.clear();
  }
  // Keeps the rule that the index buffer holds exactly the entries from FIndexBufferFirst up to,
  // but not including, FNext.
  FIndexBufferFirst = FNext;
  return true;
}

// Empties the data buffer alone, for use in the middle of a row. Recent index entries stay in
// memory, where their links can be patched without file access.
bool TResultFileWriter::FlushData() {
  if (FDataBuffer.empty())
    return true;
  if (!WriteAt(FDataFd, FDataBuffer.data(), FDataBuffer.size(), FDataBufferStart))
    return false;
  FDataBufferStart += static_cast<int64_t>(FDataBuffer.size());
  FDataBuffer.clear();
  return true;
}

// Writes the same bytes as EncodeRow but flushes between slices, so a value of many MiB is not
// built up in the buffer whole. After a failure, part of the row may already be in the file.
bool TResultFileWriter::AppendRow(const TLarchRow& Fields) {
  // The slice of a long value that goes to the buffer at once: as large as the buffer itself.
  constexpr size_t kSlice = kBufferLimit;
  for (const TLarchData& field : Fields) {
    char header[kFieldHeaderSize];
    const size_t actual = StoredSize(field);
    FieldHeader(field, actual, header);
    FDataBuffer.append(header, kFieldHeaderSize);
    if (actual == 0)
      continue;
    std::string_view value = field.Value;
    while (!value.empty()) {
      size_t take = std::min(value.size(), kSlice);
      // A text is widened in slices that end where a character starts.
      while (field.Utf8Text() && take < value.size() && (static_cast<unsigned char>(value[take]) & 0xC0) == 0x80)
        ++take;
      if (field.Utf8Text())
        AppendUtf16Le(value.substr(0, take), FDataBuffer);
      else
        FDataBuffer.append(value.data(), take);
      value.remove_prefix(take);
      if (FDataBuffer.size() >= kBufferLimit && !FlushData())
        return false;
    }
  }
  return true;
}

// Entries not yet flushed are taken from the buffer, as the file does not hold them; older ones
// are read back from the file.
bool TResultFileWriter::ReadEntry(uint32_t Number, TIndexData& Entry) {
  if (Number >= FIndexBufferFirst && Number < FNext) {
    Entry = TIndexData::Decode(FIndexBuffer.data() + size_t{Number - FIndexBufferFirst} * kIndexEntrySize);
    return true;
  }
  char bytes[kIndexEntrySize];
  const int64_t offset = static_cast<int64_t>(kIndexHeaderSize) + int64_t{Number} * kIndexEntrySize;
  if (::pread(FIndexFd, bytes, kIndexEntrySize, offset) != static_cast<ssize_t>(kIndexEntrySize))
    return Fail("Cannot read back index entry " + std::to_string(Number) + " of \"" +
                FIndexPath.string() + "\"");
  Entry = TIndexData::Decode(bytes);
  return true;
}

// With FIndexBufferFirst at 10 and entries 10 to 12 buffered, entry 13 is appended, entry 11 is
// overwritten in the buffer and entry 4 is overwritten in the file. An ID beyond the next free one
// must not be passed, as it would land outside the buffer.
bool TResultFileWriter::WriteEntry(const TIndexData& Entry) {
  const auto bytes = Entry.Encode();
  if (Entry.ID >= FIndexBufferFirst) {
    const size_t at = size_t{Entry.ID - FIndexBufferFirst} * kIndexEntrySize;
    if (at == FIndexBuffer.size())
      FIndexBuffer.append(bytes.data(), bytes.size());
    else
      std::memcpy(FIndexBuffer.data() + at, bytes.data(), bytes.size());
    return true;
  }
  return WriteAt(FIndexFd, bytes.data(), bytes.size(),
                 static_cast<int64_t>(kIndexHeaderSize) + int64_t{Entry.ID} * kIndexEntrySize);
}

// Stores the row's fields, then its entry, and only then advances FOffset and FNext. A failure in
// between leaves both unchanged but sets the error, so no later row can be placed after the
// half-stored one.
bool TResultFileWriter::StoreRow(TRowOutcome Outcome, uint8_t Side, const TLarchRow& Fields,
                                 const TSelection& Selection) {
  if (!FError.empty() || FDataFd < 0)
    return false;
  const size_t row_size = EncodedRowSize(Fields);
  if (!AppendRow(Fields))
    return false;
  TIndexData entry;
  entry.ID = FNext;
  entry.Start = FOffset;
  entry.Status = Outcome;
  // Holds only the low 32 bits of the row's end, while Start keeps all 64. A row of 16 bytes
  // starting at 4294967290 ends at 4294967306, which is stored as 10.
  entry.EndOfRec = static_cast<uint32_t>(static_cast<uint64_t>(FOffset + static_cast<int64_t>(row_size)));
  entry.Side = Side;
  using enum TRowOutcome;
  entry.Selected = Selection.All || (Outcome == roInSource && Selection.Source) ||
                   (Outcome == roInTarget && Selection.Target) ||
                   ((Outcome == roDiffSource || Outcome == roDiffTarget) && Selection.Different);
  // Each family is a chain in entry order: the previous member's Next link is patched to this
  // entry. The first member after entry 0 patches entry 0, as the readers expect.
  auto link = [&](uint32_t& Last, uint32_t TIndexData::*NextField, uint32_t TIndexData::*PrevField,
                  size_t First) {
    if (FNext > 0) {
      TIndexData previous;
      if (!ReadEntry(Last, previous))
        return false;
      previous.*NextField = FNext;
      previous.ManualSelect = 0;
      if (!WriteEntry(previous))
        return false;
    }
    entry.*PrevField = Last;
    Last = FNext;
    if (FHeader.FirstDiff[First] == kNoEntry)
      FHeader.FirstDiff[First] = FNext;
    return true;
  };
  bool linked = true;
  switch (Outcome) {
  // An identical row joins no chain. Its Next fields hold the latest member of each family so far,
  // so they point backwards: entry 2 in the example above gets Next_Miss 1.
  case roIdentical:
    entry.Next_Diff = FLastDiff;
    entry.Next_Miss = FLastMiss;
    entry.Next_Add = FLastAdd;
    break;
  case roInSource:
    linked = link(FLastMiss, &TIndexData::Next_Miss, &TIndexData::Prev_Miss, 0);
    break;
  case roInTarget:
    linked = link(FLastAdd, &TIndexData::Next_Add, &TIndexData::Prev_Add, 1);
    break;
  // Both sides of a differing pair share one chain, so following it visits source and target rows
  // in the order they were stored.
  case roDiffSource:
  case roDiffTarget:
    linked = link(FLastDiff, &TIndexData::Next_Diff, &TIndexData::Prev_Diff, 2);
    break;
  case roNone:
  case roSameKey:
  case roDifferent:
  case roFailed:
    return Fail("Unknown outcome " + std::to_string(static_cast<int>(Outcome)) + " for a stored row");
  }
  if (!linked || !WriteEntry(entry))
    return false;
  FOffset += static_cast<int64_t>(row_size);
  // Must come before the flush, which takes FNext as the first number of the emptied index buffer.
  // Otherwise the next entry's place would lie beyond the buffer's end.
  ++FNext;
  if (FDataBuffer.size() >= kBufferLimit || FIndexBuffer.size() >= kBufferLimit)
    return FlushBuffers();
  return true;
}

// Completes the files once the last row is stored. A second call returns false, because the
// descriptors are gone by then.
bool TResultFileWriter::Finish(uint8_t LoadType, const std::array<int64_t, 5>& StoredCounts) {
  if (!FError.empty() || FIndexFd < 0)
    return false;
  if (!FlushBuffers())
    return false;
  FHeader.LoadType = LoadType;
  FHeader.TotalRows = StoredCounts;
  // Without any count in these three slots, the state written by Create stays.
  if (StoredCounts[1] + StoredCounts[2] + StoredCounts[3] > 0)
    FHeader.Info[0] = kStateHasDifferences;
  const auto bytes = FHeader.Encode();
  if (!WriteAt(FIndexFd, bytes.data(), bytes.size(), 0))
    return false;
  int err = platform::InjectedFault(platform::TSafeWriteStep::swsSync);
  // If syncing the index fails, the data file is not synced any more, so errno still belongs to
  // the call that failed.
  if (err == 0 && (::fsync(FIndexFd) != 0 || ::fsync(FDataFd) != 0))
    err = errno;
  if (err != 0) {
    FFinalizeFailed = true;
    return Fail("Cannot flush the result files of \"" + FDataPath.string() + "\": " + std::strerror(err));
  }
  err = platform::InjectedFault(platform::TSafeWriteStep::swsClose);
  // The members are reset before closing, so that Close or the destructor cannot close the same
  // descriptor numbers again, even when a close here reports an error.
  const int data_fd = std::exchange(FDataFd, -1);
  const int index_fd = std::exchange(FIndexFd, -1);
  // A close can be the first to report a lost write (NFS, quota).
  const int index_closed = ::close(index_fd) == 0 ? 0 : errno;
  const int data_closed = ::close(data_fd) == 0 ? 0 : errno;
  // Both descriptors are closed whatever happens; an injected fault is reported first, then the
  // index file's error, then the data file's.
  if (err == 0)
    err = index_closed != 0 ? index_closed : data_closed;
  if (err != 0) {
    FFinalizeFailed = true;
    return Fail("Cannot finish the result files of \"" + FDataPath.string() + "\": " + std::strerror(err));
  }
  return true;
}

// Can be called repeatedly, as the descriptors are reset to -1. After an error nothing more is
// flushed, and nothing is synced here in any case.
void TResultFileWriter::Close() {
  if (FError.empty() && FDataFd >= 0 && FIndexFd >= 0)
    FlushBuffers(); // a failure here is kept in Error; the files are the caller's to discard
  if (FDataFd >= 0)
    ::close(FDataFd);
  if (FIndexFd >= 0)
    ::close(FIndexFd);
  FDataFd = FIndexFd = -1;
}

void TResultFileWriter::Discard() {
  // The buffers are emptied first, so that Close does not write rows into files about to be
  // deleted. The paths outlive the descriptors, so this also removes files that Finish has already
  // closed.
  FDataBuffer.clear();
  FIndexBuffer.clear();
  Close();
  if (!FDataPath.empty())
    ::unlink(FDataPath.c_str());
  if (!FIndexPath.empty())
    ::unlink(FIndexPath.c_str());
}

} // namespace orv
