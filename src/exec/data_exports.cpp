/*
 * Works out which compared tables qualify for export, builds a file name for each, and has the
 * result-file reader write the rows. An export starts from one table and one kind; ExportTableRows
 * opens that table's result file, picks the column headers and collects row count and first error.
 * TBulkExportPlan walks many results, with a cursor that both of its iterators share and that Load
 * resets. RunBulkExportStep joins the two: it prepares the folder, loads and activates a plan,
 * exports each table it hands out, then logs failures and a closing line.
 */
#include "exec/data_exports.h"

#include "core/base_list.h"
#include "core/log_file.h"
#include "datacompare/header_lists.h"
#include "datacompare/result_reader.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

namespace {

constexpr size_t kMaxExportBaseName = 254;

// An empty folder stays empty, so the file name built from it is relative to the working directory
// and not to the root "/".
std::string WithSeparator(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}

// The reader reads values as their source server writes them.
int ReaderServerMode(const TDataCompareProject& Project) {
  // One MySQL side is enough, and it is tested before Oracle: a MySQL to Oracle comparison gives
  // 1, not 2.
  if (Project.SourceType() == "TMySQLConnection" || Project.TargetType() == "TMySQLConnection")
    return 1;
  if (Project.SourceType() == "TOracleConnection" || Project.TargetType() == "TOracleConnection")
    return 2;
  return 0;
}

// Returns null when the index is negative or beyond the list; the caller turns that into an error
// naming the table.
TDCTable* MappedTableOf(const TDataCompareProject& Project, const TDC_Result& Result) {
  const TDC_Tables& tables = Project.MappedTables();
  if (Result.MappedTableIndex < 0 || Result.MappedTableIndex >= tables.Count())
    return nullptr;
  return tables.Items(Result.MappedTableIndex);
}

int64_t TotalRowsOf(const TDC_Result& Result) {
  return Result.Identical + Result.InSource + Result.Different + Result.InTarget;
}

} // namespace

std::string ExportBaseName(const TDC_Result& Result) {
  std::string name = MakeValidFileName(Result.SrcOwner + "_" + Result.SrcName, /*AllowPath=*/false,
                                       /*RemoveDots=*/false);
  if (name.size() > kMaxExportBaseName)
    name.resize(kMaxExportBaseName);
  return name;
}

std::string ExportSuffix(int Kind) {
  switch (Kind) {
  case dekAll: return "_All.csv";
  case dekInSource: return "_InSrc.csv";
  case dekInTarget: return "_InTgt.csv";
  case dekDifferent: return "_Diff.csv";
  case dekAllNotEqual: return "_AllDiff.csv";
  default: return {};
  }
}

// For owner HR, name EMP, folder "out" and dekDifferent this gives "out/HR_EMP_Diff.csv", provided
// the name needs no cleaning.
std::filesystem::path ExportFileName(const std::string& Folder, const TDC_Result& Result, int Kind) {
  return WithSeparator(Folder) + ExportBaseName(Result) + ExportSuffix(Kind);
}

// Style numbers and kind numbers do not match, so a style must be mapped here before use as a
// kind: style 2 becomes dekInSource (1), style 1 becomes dekAllNotEqual (5).
int BulkKindOfStyle(int32_t BulkExportStyle) {
  switch (BulkExportStyle) {
  case 1: return dekAllNotEqual;
  case 2: return dekInSource;
  case 3: return dekDifferent;
  case 4: return dekInTarget;
  default: return dekAll;
  }
}

TTableExport ExportTableRows(TDataCompareProject& Project, const TDC_Result& Result, int Kind,
                             const std::string& Folder, int OutputStyle, bool SideBySide, bool OnlyChecked,
                             const TExportFlow& OnFlow) {
  TTableExport done;
  const std::string suffix = ExportSuffix(Kind);
  // A kind without a suffix has no file of its own: the result comes back with zero rows, no error
  // and no file name.
  if (suffix.empty())
    return done;
  TDCTable* table = MappedTableOf(Project, Result);
  if (!table) {
    done.Error = "table " + ExportBaseName(Result) + " has no mapped table";
    return done;
  }
  TDC_Data data;
  data.ServerMode = ReaderServerMode(Project);
  if (!data.Open(Result.Filename, /*ReadOnly=*/false)) {
    done.Error = "cannot open the result file \"" + Result.Filename + "\" of " + ExportBaseName(Result);
    return done;
  }
  table->CalcIndexCols();
  // Built even for a side-by-side export, because the in-source and in-target kinds on their own
  // still use this layout.
  const std::vector<THeadInfo> standard = StandardHeaderList(*table);
  const std::vector<THeadInfo> side = SideBySide ? SideBySideHeaderList(*table) : std::vector<THeadInfo>{};
  const TBaseDataExportOptions* options = Project.Options() ? Project.Options()->DataExportOptions() : nullptr;
  done.FileName = ExportFileName(Folder, Result, Kind);
  // In the side-by-side layout the kinds with pairs are side by side, and so is every part of
  // the all-not-equal file: its three kinds share one file and so one header.
  auto write = [&](int DType, bool Append) {
    const bool paired = SideBySide && (Kind == dekAllNotEqual || (DType != dekInSource && DType != dekInTarget));
    const int64_t rows = paired ? data.ExportDataSideMode(done.FileName, DType, OutputStyle, &side, options, Append,
                                                          OnlyChecked, OnFlow)
                                : data.ExportData(done.FileName, DType, OutputStyle, &standard, options, Append,
                                                  OnlyChecked, OnFlow);
    // Keeps the first reason when several parts go into one file. A later part still runs after a
    // failed one, and its rows are added to the total.
    if (done.Error.empty())
      done.Error = data.ExportError;
    done.Rows += rows;
  };
  if (Kind == dekAllNotEqual) {
    // The first part starts the file and the next two append to it. If the order changes,
    // Append=false must stay with whichever part comes first.
    write(dekInSource, /*Append=*/false);
    write(dekDifferent, /*Append=*/true);
    write(dekInTarget, /*Append=*/true);
  } else {
    write(Kind, /*Append=*/false);
  }
  return done;
}

std::string ExportOutcomeText(const TTableExport& Export) {
  if (Export.Rows > 0)
    return fmt::format("Export complete, saved {} rows to {}", Export.Rows, Export.FileName.string());
  if (!Export.Error.empty())
    return fmt::format("Export failed with {}", Export.Error);
  return "There were no rows found to export";
}

// Keeps a pointer to Results, so the list must outlive the plan's use. The plan is left inactive:
// a caller sets CurExportActive after loading, not before.
void TBulkExportPlan::Load(const TBaseList& Results) {
  FResults = &Results;
  FRows.clear();
  for (int i = 0; i < Results.Count(); ++i) {
    TBulkExportRow row;
    row.Index = i;
    FRows.push_back(row);
  }
  // Both iterators advance before they look, so -1 makes the first call land on row 0.
  FRow = -1;
  FColumn = -1;
  CurExportActive = false;
}

const TDC_Result* TBulkExportPlan::ResultOf(const TBulkExportRow& Row) const {
  // The bounds are checked on each call, so a row whose index no longer fits the list is skipped
  // by the iterators.
  if (!FResults || Row.Index < 0 || Row.Index >= FResults->Count())
    return nullptr;
  return FResults->As<TDC_Result>(Row.Index);
}

// Columns 4 to 7 of the dialog: in source, different, in target, all.
int TBulkExportPlan::KindAt(const TBulkExportRow& Row, int Column) const {
  const TDC_Result* result = ResultOf(Row);
  if (!result)
    return -1;
  switch (Column) {
  case 4: return Row.ExportInSrc && result->InSource > 0 ? dekInSource : -1;
  case 5: return Row.ExportDiff && result->Different > 0 ? dekDifferent : -1;
  case 6: return Row.ExportInTgt && result->InTarget > 0 ? dekInTarget : -1;
  case 7: return Row.ExportAll && TotalRowsOf(*result) > 0 ? dekAll : -1;
  default: return -1;
  }
}

// Resumes from where the last call stopped. After Load the first call moves to row 0, column 4;
// later calls try columns 5, 6 and 7, then column 4 of the next row. Pairs that are unchosen or
// have no rows are passed over inside the loop.
void TBulkExportPlan::GetCurrentExportItem(int& Index, int& AType, int& Style) {
  for (;;) {
    Index = -1;
    AType = -1;
    if (!CurExportActive)
      return;
    Style = FormatIndex + 1;
    // The column advances only when a row is already in progress; going past 7 resets it to -1,
    // which makes the next block move to a new row.
    if (FColumn >= 0 && ++FColumn > 7)
      FColumn = -1;
    if (FColumn < 0) {
      if (++FRow >= static_cast<int>(FRows.size())) {
        CurExportActive = false;
        return;
      }
      FColumn = 4;
    }
    const TBulkExportRow& row = FRows[static_cast<size_t>(FRow)];
    const int kind = KindAt(row, FColumn);
    if (kind >= 0) {
      Index = row.Index;
      AType = kind;
      return;
    }
  }
}

// A table with 100 identical rows and no others qualifies for dekAll but not for dekAllNotEqual,
// although both depend on the same ExportAll choice.
bool TBulkExportPlan::Qualifies(const TBulkExportRow& Row, int Kind) const {
  const TDC_Result* result = ResultOf(Row);
  if (!result)
    return false;
  switch (Kind) {
  case dekAll: return Row.ExportAll && TotalRowsOf(*result) > 0;
  case dekInSource: return Row.ExportInSrc && result->InSource > 0;
  case dekInTarget: return Row.ExportInTgt && result->InTarget > 0;
  case dekDifferent: return Row.ExportDiff && result->Different > 0;
  case dekAllNotEqual: return Row.ExportAll && result->InSource + result->Different + result->InTarget > 0;
  default: return false;
  }
}

// Moves one row per call, since each table is asked about a single kind, and leaves the column
// cursor alone. It shares FRow with the dialog's iterator, so mixing the two in one pass would
// skip rows.
void TBulkExportPlan::GetCurrentExportItemForOnCom(int& Index, int& AType, int Style) {
  Index = -1;
  AType = -1;
  while (CurExportActive) {
    if (++FRow >= static_cast<int>(FRows.size())) {
      CurExportActive = false;
      return;
    }
    const TBulkExportRow& row = FRows[static_cast<size_t>(FRow)];
    if (Qualifies(row, Style)) {
      Index = row.Index;
      AType = Style;
      return;
    }
  }
}

std::string BulkExportClosingLine(int Count, const std::string& StyleText, const std::string& Folder) {
  std::string style = StyleText + " ";
  // Strips leading blanks, and for an empty style the added blank as well, so the text reads "all
  // rows" without a double space. A style "different" gives "all different rows".
  style.erase(0, style.find_first_not_of(' '));
  if (Count <= 0)
    return fmt::format("Bulk Data Export completed for save {}rows however there was nothing to export.", style);
  return fmt::format("Bulk Data Export completed and saved all {}rows for {} table{} into {}", style, Count,
                     Count == 1 ? "" : "s", Folder);
}

int RunBulkExportStep(TDataCompareProject& Project, const TCompleteItem& Step, std::vector<std::string>& Failures,
                      const TBulkExportHooks& Hooks) {
  const TBaseList* results = Project.DataCompareResults();
  if (!results)
    return 0;
  const std::string folder = WithSeparator(Step.GetSaveName(false));
  const std::string log = Project.LogFileName();
  auto log_line = [&](const std::string& Line) {
    // Best effort: the export's outcome does not depend on its log.
    if (!log.empty() && OpenLog(log, /*Append=*/true, /*NoHeader=*/true))
      WriteLogLine(Line, true);
  };
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  // The return value of create_directories is no use here, as it is also false for a folder that
  // already exists. The error code and the directory test decide instead.
  if (made || !std::filesystem::is_directory(folder)) {
    log_line(fmt::format("Bulk Data Export failed: {} cannot be created", folder));
    Failures.push_back(folder + ": cannot be created" + (made ? " (" + made.message() + ")" : std::string()));
    return 0;
  }
  // Mode 17 sets both flags, 16 only html, 1 only side_by_side, and 0 neither.
  const bool side_by_side = Step.BulkExportMode == 1 || Step.BulkExportMode == 17;
  const bool html = Step.BulkExportMode == 16 || Step.BulkExportMode == 17;
  const bool known_mode = side_by_side || html || Step.BulkExportMode == 0;
  TBulkExportPlan plan;
  plan.Load(*results);
  plan.CurExportFolder = folder;
  // Must follow Load, which clears the flag; otherwise the first iterator call would return -1 and
  // the loop would not run.
  plan.CurExportActive = true;
  const int kind = BulkKindOfStyle(Step.BulkExportStyle);
  int count = 0;
  int index = -1;
  int type = -1;
  // The iterator is called in the loop header too, so the continue below still moves on to the
  // next table.
  for (plan.GetCurrentExportItemForOnCom(index, type, kind); index >= 0;
       plan.GetCurrentExportItemForOnCom(index, type, kind)) {
    const TDC_Result* result = results->As<TDC_Result>(index);
    if (!result)
      continue;
    if (known_mode) {
      const TTableExport done = ExportTableRows(Project, *result, type, folder, html ? 2 : 1, side_by_side,
                                                /*OnlyChecked=*/false, Hooks.OnFlow);
      if (!done.Error.empty())
        Failures.push_back(ExportBaseName(*result) + ": " + done.Error);
    }
    ++count;
    if (Hooks.OnTable)
      Hooks.OnTable("Bulk Data Export of " + ExportBaseName(*result));
  }
  // Failures are logged after the loop, so they stand together just before the closing line.
  for (const std::string& failure : Failures)
    log_line("Bulk Data Export failed for " + failure);
  log_line(BulkExportClosingLine(count, Step.BulkStyle(), folder));
  return count;
}

} // namespace orv
