#pragma once
// Which rows of a data comparison are written to which files: one kind of one table (the
// tab's Export panel), the chosen kinds of many tables (the bulk export dialog's rows and its
// iterators), and the unattended bulk export of an On Completion step. The rows themselves are
// written by the result-file reader.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TBaseList;
class TCompleteItem;
class TDC_Result;
class TDataCompareProject;

/// The kinds of an export: all rows, in source only, in target only, different, the bulk
/// dialog (no file of its own), and every row that is not identical.
enum TDataExportKind : int {
  dekAll = 0,
  dekInSource = 1,
  dekInTarget = 2,
  dekDifferent = 3,
  dekBulk = 4,
  dekAllNotEqual = 5,
};

/// "<owner>_<name>" of the result's source table, made a valid file name (at most 254 characters).
std::string ExportBaseName(const TDC_Result& Result);
/// The file suffix of a kind ("_All.csv", "_InSrc.csv", "_InTgt.csv", "_Diff.csv", "_AllDiff.csv");
/// empty for the bulk kind and unknown ones.
std::string ExportSuffix(int Kind);
/// Folder (a separator added when missing) + base name + suffix.
std::filesystem::path ExportFileName(const std::string& Folder, const TDC_Result& Result, int Kind);
/// The kind an On Completion bulk step's BulkExportStyle asks for: 0 all, 1 all not equal,
/// 2 in source, 3 different, 4 in target; anything else all.
int BulkKindOfStyle(int32_t BulkExportStyle);

/// What one table's export wrote.
struct TTableExport {
  int64_t Rows = 0;
  /// The reader's reason when it stopped; empty otherwise.
  std::string Error;
  std::filesystem::path FileName;
};
using TExportFlow = std::function<void(const std::string& Text, int64_t Row)>;

/// Writes the rows of one kind of one table into Folder: CSV unless OutputStyle is 2 (HTML);
/// side by side in the side-by-side layout (kinds 1 and 2 stay standard). "All not equal"
/// writes in-source, different and in-target rows into one file. A missing result file or
/// mapped table is an error naming the table.
TTableExport ExportTableRows(TDataCompareProject& Project, const TDC_Result& Result, int Kind,
                             const std::string& Folder, int OutputStyle, bool SideBySide, bool OnlyChecked,
                             const TExportFlow& OnFlow = {});
/// The toast after an interactive export: rows written, the reader's failure, or none found.
std::string ExportOutcomeText(const TTableExport& Export);

/// One row of the bulk export dialog: a result and the kinds chosen for it.
struct TBulkExportRow {
  int32_t Index = 0;
  bool ExportInSrc = true;
  bool ExportDiff = true;
  bool ExportInTgt = true;
  bool ExportAll = true;
};

/// The bulk export dialog without its window: one row per result, and the iterators that hand
/// out the (table, kind) pairs to write.
class TBulkExportPlan {
public:
  /// One row per result, every kind chosen; not active; the folder empty.
  void Load(const TBaseList& Results);
  std::vector<TBulkExportRow>& Rows() { return FRows; }
  const std::vector<TBulkExportRow>& Rows() const { return FRows; }

  bool CurExportActive = false;
  std::string CurExportFolder;
  /// 0 CSV, 1 HTML: the dialog's format list.
  int FormatIndex = 0;

  /// The next (table, kind) pair of the dialog, row by row and within a row in the order in
  /// source, different, in target, all. Index and AType are -1 when none is left (and the plan
  /// is no longer active); Style is 1 (CSV) or 2 (HTML).
  void GetCurrentExportItem(int& Index, int& AType, int& Style);
  /// The next table that has rows of the kind Style asks for (0, 1, 2, 3 or 5) and that kind
  /// chosen; Index and AType -1 when none is left.
  void GetCurrentExportItemForOnCom(int& Index, int& AType, int Style);

private:
  const TDC_Result* ResultOf(const TBulkExportRow& Row) const;
  int KindAt(const TBulkExportRow& Row, int Column) const;
  bool Qualifies(const TBulkExportRow& Row, int Kind) const;

  const TBaseList* FResults = nullptr;
  std::vector<TBulkExportRow> FRows;
  int FRow = -1;
  int FColumn = -1;
};

/// The log line that ends an On Completion bulk export.
std::string BulkExportClosingLine(int Count, const std::string& StyleText, const std::string& Folder);

/// What an unattended bulk export tells as it goes.
struct TBulkExportHooks {
  /// Before each table: "Bulk Data Export of <base name>".
  std::function<void(const std::string& Label)> OnTable;
  TExportFlow OnFlow;
};
/// An On Completion bulk export step over the project's results: the folder is made, each
/// table with rows of the step's kind is written as the step's mode says (0 CSV, 1 CSV side by
/// side, 16 HTML, 17 HTML side by side), and the project's log gets the closing line, or
/// "Bulk Data Export failed: <folder> cannot be created". Returns the tables written; a table
/// that fails is named in Failures (its reason after ": ").
int RunBulkExportStep(TDataCompareProject& Project, const TCompleteItem& Step, std::vector<std::string>& Failures,
                      const TBulkExportHooks& Hooks = {});

} // namespace orv
