#pragma once
// The two result files of one compared table: the row data file (field records of the stored
// rows) and the index file (a 192-byte header, then one 56-byte entry per stored row). All
// integers are little-endian; the layouts are a file format and never change.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

inline constexpr size_t kIndexHeaderSize = 192;
inline constexpr size_t kIndexEntrySize = 56;
inline constexpr size_t kFieldHeaderSize = 8;
inline constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
/// The column-difference bitmap covers field positions 0 to 1023.
inline constexpr int kBitmapPositions = 1024;

/// What the comparison makes of a row: the codes 0 to 4 are those of stored rows and a file
/// format; the others are the merge's verdicts on a pair and never stored.
enum class TRowOutcome : int8_t {
  /// No row (an entry not found).
  roNone = -1,
  roIdentical = 0,
  roInSource = 1,
  roInTarget = 2,
  /// The source row of a pair that differs; its target row follows as roDiffTarget.
  roDiffSource = 3,
  roDiffTarget = 4,
  /// Both sides hold the key; their fields decide between roIdentical and roDifferent.
  roSameKey = 5,
  /// The fields of a pair with the same key differ.
  roDifferent = 6,
  /// The pair could not be compared (an alert says why).
  roFailed = 7
};

/// Whether Outcome is one a stored row carries.
constexpr bool IsStoredOutcome(TRowOutcome Outcome) {
  return Outcome >= TRowOutcome::roIdentical && Outcome <= TRowOutcome::roDiffTarget;
}

/// State byte values of the header.
inline constexpr uint8_t kStateCreated = 99;
inline constexpr uint8_t kStateWideTable = 2;
inline constexpr uint8_t kStateHasDifferences = 1;

/// One field of a stored row: the 8-byte header and the value bytes.
struct TLarchData {
  uint8_t ValType = 0;
  /// Bit 0: NULL; bit 1: differs from its counterpart.
  uint8_t Status = 0;
  std::array<int8_t, 2> NumForm{-1, -1};
  std::string Value;

  bool IsNull() const { return (Status & 1) != 0; }
  bool Differs() const { return (Status & 2) != 0; }
  /// Bit 7, in memory only: the reader could not convert the value, and Value holds why. A row
  /// with such a field is never stored.
  bool Unreadable() const { return (Status & 0x80) != 0; }
  /// Bit 6, in memory only: a text Value held as its well-formed UTF-8, which the result files
  /// store as UTF-16LE (widened as the row is stored); without it a text is held as stored.
  bool Utf8Text() const { return (Status & kUtf8TextStatus) != 0; }
  static constexpr uint8_t kUtf8TextStatus = 0x40;
  void SetNull() {
    Status |= 1;
    Value.clear();
  }
};
using TLarchRow = std::vector<TLarchData>;

struct TDataMgrHeader {
  uint8_t LoadType = 0;
  std::array<int64_t, 5> TotalRows{};
  std::array<uint32_t, 3> FirstDiff{kNoEntry, kNoEntry, kNoEntry};
  /// Info[0] is the state byte; Info[1..128] the column-difference bitmap.
  std::array<uint8_t, 129> Info{};

  std::array<char, kIndexHeaderSize> Encode() const;
  static TDataMgrHeader Decode(const char* Bytes);
  /// Sets the bitmap bit of Position; positions from 1024 on set nothing.
  void MarkColumn(int Position);
  bool ColumnDiffers(int Position) const;
};

struct TIndexData {
  uint32_t ID = 0;
  int64_t Start = 0;
  TRowOutcome Status = TRowOutcome::roIdentical;
  uint32_t EndOfRec = 0;
  uint8_t Side = 0;
  bool Selected = false;
  uint32_t Next_Diff = 0;
  uint32_t Next_Miss = 0;
  uint32_t Next_Add = 0;
  uint32_t Prev_Diff = 0;
  uint32_t Prev_Miss = 0;
  uint32_t Prev_Add = 0;
  int8_t ManualSelect = 0;

  std::array<char, kIndexEntrySize> Encode() const;
  static TIndexData Decode(const char* Bytes);
  /// (EndOfRec - low 32 bits of Start) modulo 2^32.
  uint32_t RowLength() const { return EndOfRec - static_cast<uint32_t>(Start); }
};

/// The field records of Row, as written to the row data file (UTF-8 texts widened).
std::string EncodeRow(const TLarchRow& Row);
/// The size of EncodeRow(Row), without making it.
size_t EncodedRowSize(const TLarchRow& Row);
/// The fields of a stored row of FieldCount fields; false when Bytes ends before a field
/// header or its announced value bytes (an incomplete row).
bool DecodeRow(std::string_view Bytes, size_t FieldCount, TLarchRow& Row);
/// Every field of a stored row, as far as Bytes holds whole fields; false when it ends inside one.
bool DecodeAllFields(std::string_view Bytes, TLarchRow& Row);

/// The row data file's path for number Number: Folder/"DC_Larch_Tmp<n>-<pid>_<clean name>.Tmp",
/// with this process's id, so that a later run can tell the files of a run that was killed.
std::filesystem::path ResultDataFileName(const std::filesystem::path& Folder, int Number,
                                         const std::string& SourceTable);
/// The process id a result file name of ours carries (data or index file), or 0 for any other
/// name (and for the names of older versions, which carry none).
int ResultFileOwner(const std::string& FileName);
/// Removes from Folder the result files of runs whose process no longer runs; returns how many.
int RemoveStaleResultFiles(const std::filesystem::path& Folder);
/// The index file of a row data file: the same path with ".dex".
std::filesystem::path ResultIndexFileName(const std::filesystem::path& DataFile);

/// Writes the result files of one table. Every write is checked; a failure leaves the error
/// text and makes every later call fail. The files are removed by Discard or by the owner of
/// the results (never left half-named).
class TResultFileWriter {
public:
  struct TSelection {
    bool All = false;
    bool Source = false;
    bool Target = false;
    bool Different = false;
  };

  TResultFileWriter() = default;
  ~TResultFileWriter();
  TResultFileWriter(const TResultFileWriter&) = delete;
  TResultFileWriter& operator=(const TResultFileWriter&) = delete;

  /// Creates both files (mode 0600, the row data file exclusively) under the first of at most
  /// three drawn names that is free, and writes the creation header. Draw gives numbers 0 to
  /// 9999 (a clock-seeded generator when empty). False with Error when no name was free or a
  /// file could not be created.
  bool Create(const std::filesystem::path& Folder, const std::string& SourceTable, std::string& Error,
              std::function<int()> Draw = {});
  /// Appends a row of Outcome read from Side (1 source, 2 target), with its initial selection
  /// from Selection, and links it into its family.
  bool StoreRow(TRowOutcome Outcome, uint8_t Side, const TLarchRow& Fields, const TSelection& Selection);
  /// Marks a field position at which a pair differs (bitmap).
  void MarkColumn(int Position) { FHeader.MarkColumn(Position); }
  void SetState(uint8_t State) { FHeader.Info[0] = State; }
  /// Writes the final header: the counts of the stored outcomes (StoredCounts[k] is the count
  /// when outcome k is stored, else 0), LoadType and FirstDiff; then closes both files.
  bool Finish(uint8_t LoadType, const std::array<int64_t, 5>& StoredCounts);
  /// Closes and deletes both files.
  void Discard();
  /// Closes both files, leaving them.
  void Close();

  const std::filesystem::path& DataPath() const { return FDataPath; }
  /// The result file name Create tried last, also when it failed.
  const std::filesystem::path& TriedPath() const { return FTriedPath; }
  const std::string& Error() const { return FError; }
  /// True once Finish failed after the header was written: flushing or closing the files.
  bool FinalizeFailed() const { return FFinalizeFailed; }
  bool IndexOpen() const { return FIndexFd >= 0; }
  const TDataMgrHeader& Header() const { return FHeader; }
  uint32_t RowCount() const { return FNext; }

private:
  bool WriteAt(int Fd, const void* Data, size_t Size, int64_t Offset);
  bool FlushBuffers();
  bool FlushData();
  /// Appends the field records of Fields to the data buffer, a long value in slices that are
  /// written as the buffer fills, so that a row never stands whole in the buffer.
  bool AppendRow(const TLarchRow& Fields);
  bool ReadEntry(uint32_t Number, TIndexData& Entry);
  bool WriteEntry(const TIndexData& Entry);
  bool Fail(const std::string& Text);

  std::filesystem::path FDataPath;
  std::filesystem::path FTriedPath;
  std::filesystem::path FIndexPath;
  int FDataFd = -1;
  int FIndexFd = -1;
  TDataMgrHeader FHeader;
  uint32_t FNext = 0;
  int64_t FOffset = 0;
  uint32_t FLastDiff = 0;
  uint32_t FLastMiss = 0;
  uint32_t FLastAdd = 0;
  std::string FError;
  bool FFinalizeFailed = false;
  // Rows and entries are gathered and written in large blocks; entries still in the block are
  // patched there, older ones in the file.
  std::string FDataBuffer;
  int64_t FDataBufferStart = 0;
  std::string FIndexBuffer;
  uint32_t FIndexBufferFirst = 0;
};

} // namespace orv
