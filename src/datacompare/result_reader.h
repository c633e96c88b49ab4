#pragma once
// TDC_Data: reads the result files of one compared table: entries by number (optionally along
// one outcome's link chain and only selected rows), rows as tagged display texts, side-by-side
// rows of a different pair, the row filter, selection changes, and CSV and HTML exports.

#include "datacompare/result_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TBaseDataExportOptions;
class TRegExMatcher;

/// One value of a row read back: its text and its tag (0 plain, 1 differs, 3 NULL, 5 NULL that
/// differs, 10 + k and 20 + k a variant value of variant type k, unchanged and changed).
struct TDCCell {
  std::string Text;
  int Tag = 0;
};
using TDCCellList = std::vector<TDCCell>;

/// One column of the row grid, as its header lists describe it and the exports read it.
struct THeadInfo {
  std::string Caption;
  /// Where the column's value stands in the row read (after the grid's own leading columns).
  int OriginalPos = 0;
  /// A key column.
  bool IsIndex = false;
  std::string HintVal;
  /// One of the grid's own leading columns ("Inc", "Side", "Status").
  bool IsInternalGen = false;
  /// The mapped column is not compared.
  bool NotCompared = false;
  /// The target half of a side-by-side pair.
  bool TgtCol = false;
  /// The stored value's position: its bit in the column-difference map.
  int SbsOriginalPos = 0;
  /// The source conversion is used for comparing only.
  bool CompDiff = false;
  /// The source column holds Unicode text.
  bool IsUTF = false;
};

class TDC_Data {
public:
  TDC_Data();
  ~TDC_Data();
  TDC_Data(const TDC_Data&) = delete;
  TDC_Data& operator=(const TDC_Data&) = delete;

  /// Opens both files of Filename (the row data file) and reads the header. False, inactive,
  /// for a missing file, a short header or any other failure.
  bool Open(const std::filesystem::path& Filename, bool ReadOnly);
  void Close();
  void ResetIndex();

  bool GetIndex(int64_t ARow, TIndexData& Entry, bool PreventTypeRestrict, bool Force);
  bool GetIndexRestricted(int64_t ARow, TIndexData& Entry, bool PreventTypeRestrict, bool Force);
  /// Entry Number as stored, without any restriction or selection rule.
  bool ReadEntryAt(int64_t Number, TIndexData& Entry) { return FActive && ReadEntry(Number, Entry); }
  /// Up to Count entries from First as stored, read in one block; returns how many the file
  /// holds (0 past its end or when closed).
  int64_t ReadEntries(int64_t First, int64_t Count, std::vector<TIndexData>& Entries);
  /// The entry numbers that GetIndex returns one call after another from the first, under the
  /// current restriction (RestrictToType, RestrictValue, IgnoreTargetDiff) and selection rule,
  /// as a view of one kind of row asks for them. The navigation starts from the first entry.
  /// Each found entry comes with its number.
  std::vector<std::pair<int64_t, TIndexData>> NavigatedEntries();
  /// The entries the index file holds whole: TotalRows, or fewer for a file cut short.
  int64_t StoredEntries() const;
  bool GetRow(int64_t Offset, uint32_t RecLen, TDCCellList& DataList);
  bool GetRow(int64_t Offset, uint32_t RecLen) { return GetRow(Offset, RecLen, FDRecord); }
  bool GetRowByNumber(int64_t ARow);
  bool GetRowByNumberFiltered(int64_t& ARow, int DType);
  bool GetRowByNumberFilteredSelected(int64_t& ARow, int DType);
  bool GetSideBySideRow(const TIndexData& Entry, TDCCellList& DataList, int Offset);
  bool GetSideBySideRowByNumberFiltered(int64_t& ARow, int DType);
  bool GetSideBySideRowByNumberFilteredSelected(int64_t& ARow, int DType);
  bool IsFiltered(int64_t Offset, uint32_t RecLen);
  /// Writes the new selection of entry Row when its outcome fits DType (0 any, 3 also 4).
  /// True when the entry was changed and written back.
  bool WriteSelectChange(int64_t Row, bool NewSelect, int DType, bool IsManual);
  /// The number of entries with a manual choice.
  int64_t Test();
  /// The selection rule of navigation: every entry with IncludeNotSelected, else one the user
  /// checked, or one without a manual choice when DefaultSelect is on.
  bool Selectable(const TIndexData& Entry) const;

  /// Writes the rows of outcome DType (0 all) to a CSV (ExportStyle 1) or HTML (2) file; the
  /// extension of Filename is set accordingly. Returns the rows written; ExportError says why
  /// when it stops.
  int64_t ExportData(std::filesystem::path& Filename, int DType, int ExportStyle,
                     const std::vector<THeadInfo>* HeaderList, const TBaseDataExportOptions* ExportOptions,
                     bool Append, bool OnlyChecked,
                     const std::function<void(const std::string&, int64_t)>& OnFlow = {});
  /// The same in the side-by-side layout: a row per different pair (source and target values
  /// side by side, the target half of a key left out), without side or outcome columns.
  int64_t ExportDataSideMode(std::filesystem::path& Filename, int DType, int ExportStyle,
                             const std::vector<THeadInfo>* HeaderList, const TBaseDataExportOptions* ExportOptions,
                             bool Append, bool OnlyChecked,
                             const std::function<void(const std::string&, int64_t)>& OnFlow = {});
  std::string ExportModeValue(const std::string& Value, int Style) const;

  bool Active() const { return FActive; }
  bool AtEOF() const { return FEOF; }
  const TDCCellList& DRecord() const { return FDRecord; }
  const TIndexData& IDx() const { return FIDx; }
  const TDataMgrHeader& DataHeader() const { return FHeader; }
  int64_t TotalRows() const;
  int64_t LastIndexRow() const { return FLastIndexRow; }
  int LastIndexStatus() const { return FLastIndexStatus; }

  bool IncNonDataCols = false;
  bool SideMode = false;
  std::string Filter;
  bool FilterActive = false;
  bool CaseSensitiveFilter = false;
  bool RestrictToType = false;
  int RestrictValue = 0;
  bool IgnoreTargetDiff = false;
  bool IncludeNotSelected = true;
  bool DefaultSelect = false;
  std::string ExportError;
  bool BoolAsStr = true;
  int ServerMode = 0;
  bool ForcePrecisionReduct = false;
  bool IsExportMode = false;
  std::string TextQual;
  std::string NullValue = "(Null)";

private:
  int64_t ExportRows(std::filesystem::path& Filename, int DType, int ExportStyle,
                     const std::vector<THeadInfo>* HeaderList, const TBaseDataExportOptions* ExportOptions,
                     bool Append, bool OnlyChecked, const std::function<void(const std::string&, int64_t)>& OnFlow,
                     bool SideBySide);
  bool ReadEntry(int64_t Number, TIndexData& Entry);
  /// Finds the next entry from ARow whose outcome fits DType into IDx.
  bool FindRow(int64_t& ARow, int DType, bool OnlySelected, bool SkipTargetDiff);
  bool MatchesDType(const TIndexData& Entry, int DType) const;

  std::filesystem::path FFileName;
  int FDataFd = -1;
  int FIndexFd = -1;
  bool FActive = false;
  bool FEOF = false;
  TDataMgrHeader FHeader;
  TIndexData FIDx;
  TDCCellList FDRecord;
  int64_t FLastIndexRow = -1;
  int64_t FLastRequested = -1;
  int FLastIndexStatus = 0;
  std::unique_ptr<TRegExMatcher> FMatcher;
  // Rows are read through a block of the row data file (never written once the comparison has
  // ended), so that rows read in order cost one read a block.
  std::string FRowBlock;
  int64_t FRowBlockStart = -1;
  /// The cell of a stored field: Text when the caller made it (taken), else the field's text;
  /// Empty for a field without value bytes.
  TDCCell CellOf(const TLarchData& Field, bool Empty, std::string* Text) const;
  /// GetRow of a row longer than the row block, read field by field.
  bool GetLongRow(int64_t Offset, uint32_t RecLen, TDCCellList& DataList);
  // While NavigatedEntries walks, entries are read through a block of the index file. Outside
  // it every entry is read afresh: the selection indexer may rewrite entries at any time.
  bool FEntryBlockOn = false;
  std::string FEntryBlock;
  int64_t FEntryBlockFirst = -1;
};

} // namespace orv
