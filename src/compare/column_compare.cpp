// Columns aligned by name through the string sequence difference: first in the lists' own order
// and, only when that pass finds a difference, in name order with positions ignored, so that
// a table whose columns only stand in another order is told from one whose columns differ.
// The name order is a view of the run; the schemas' lists keep their order.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"

#include "core/trace_ids.h"

#include "compare/string_sequence_diff.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "project/schema_option_families.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

/// The columns that take part, in list order; hidden columns never do.
std::vector<const TColumn*> VisibleColumns(const TBaseList& Columns) {
  std::vector<const TColumn*> columns;
  columns.reserve(Columns.Count());
  for (TObject* item : Columns)
    if (const auto* column = ClassCast<TColumn>(item); column && !column->HiddenColumn)
      columns.push_back(column);
  return columns;
}

void SortByName(std::vector<const TColumn*>& Columns) {
  std::stable_sort(Columns.begin(), Columns.end(), [](const TColumn* A, const TColumn* B) {
    return TColumn::SortColumnName(A, B) < 0;
  });
}

std::unique_ptr<TStringList> NameList(const std::vector<const TColumn*>& Columns) {
  auto list = std::make_unique<TStringList>();
  for (const TColumn* column : Columns)
    list->AddObject(column->ColName, const_cast<TColumn*>(column));
  return list;
}

} // namespace

bool TCompareEngine::CompareColumns(const TBaseList& SourceCols, const TBaseList& TargetCols,
                                    TCompareResult& Result, bool& ModifiedPos,
                                    bool& ModifiedName, bool& MustRecreate, bool& HasColDiff) {
  AddTrace(4430);
  const bool fold = FCompareOptions && FCompareOptions->IgnoreObjectNameCase;
  if (ClosingDown())
    return false;
  TCompareResultGroup& position_group =
      Result.AddGroup(std::make_unique<TCompareResultGroup>(SourceCols.ListName));
  TCompareResultGroup& name_group =
      Result.AddGroup(std::make_unique<TCompareResultGroup>(SourceCols.ListName));
  name_group.ColNamesList = true;
  if (ClosingDown())
    return false;
  try {
    std::vector<const TColumn*> source = VisibleColumns(SourceCols);
    std::vector<const TColumn*> target = VisibleColumns(TargetCols);
    if (!ColumnLoop(source, target, fold, /*IgnorePositions=*/false, position_group, Result,
                    ModifiedPos, MustRecreate, HasColDiff))
      return false;
    if (!ModifiedPos)
      return true;
    SortByName(source);
    SortByName(target);
    return ColumnLoop(source, target, fold, /*IgnorePositions=*/true, name_group, Result,
                      ModifiedName, MustRecreate, HasColDiff);
  } catch (const std::exception& error) {
    FIgnoreColumnPositions = false;
    FErrorMsg = error.what();
    return false;
  }
}

namespace {

/// One line of the aligned columns: the name the line holds (blank where the side has no
/// column there) and its column.
struct TColumnLine {
  const std::string* Name;
  const TObject* Column;
};

bool Blank(const std::string& Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool SameNameAscii(const std::string& A, const std::string& B, bool Fold) {
  if (!Fold)
    return A == B;
  auto lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return lower(X) == lower(Y); });
}

/// Whether both sides hold the same names in the same order: then each column stands beside
/// its namesake, as the difference would align them, without running it.
bool SameNameSequences(const std::vector<const TColumn*>& A, const std::vector<const TColumn*>& B,
                       bool Fold) {
  if (A.size() != B.size())
    return false;
  for (size_t col_idx = 0; col_idx < A.size(); ++col_idx)
    if (!SameNameAscii(A[col_idx]->ColName, B[col_idx]->ColName, Fold))
      return false;
  return true;
}

} // namespace

bool TCompareEngine::ColumnLoop(const std::vector<const TColumn*>& SourceCols,
                                const std::vector<const TColumn*>& TargetCols, bool Fold,
                                bool IgnorePositions, TCompareResultGroup& Group,
                                TCompareResult& Result, bool& Changed, bool& MustRecreate,
                                bool& HasColDiff) {
  if (ClosingDown())
    return false;
  // The lines of both sides; the name lists of the difference live as long as the lines.
  std::vector<TColumnLine> lines_a;
  std::vector<TColumnLine> lines_b;
  lines_a.reserve(SourceCols.size());
  lines_b.reserve(SourceCols.size());
  TStringList changes_a;
  TStringList changes_b;
  if (SameNameSequences(SourceCols, TargetCols, Fold)) {
    for (size_t col_idx = 0; col_idx < SourceCols.size(); ++col_idx) {
      lines_a.push_back({&SourceCols[col_idx]->ColName, SourceCols[col_idx]});
      lines_b.push_back({&TargetCols[col_idx]->ColName, TargetCols[col_idx]});
    }
  } else {
    const std::unique_ptr<TStringList> list_a = NameList(SourceCols);
    const std::unique_ptr<TStringList> list_b = NameList(TargetCols);
    TStringSequenceDiff diff;
    diff.SetZeroOffset(false);
    diff.AddLists(*list_a, *list_b);
    diff.SetCaseSensitive(!Fold);
    diff.Execute();
    diff.FillChangesLists(*list_a, changes_a, *list_b, changes_b);
    if (changes_a.Count() != changes_b.Count())
      throw std::logic_error("It is required in ColumnLoop/CompareColumns that the count is the "
                             "same for ChangesA and ChangesB");
    for (int line_idx = 0; line_idx < changes_a.Count(); ++line_idx) {
      lines_a.push_back({&changes_a.Strings(line_idx), changes_a.Objects(line_idx)});
      lines_b.push_back({&changes_b.Strings(line_idx), changes_b.Objects(line_idx)});
    }
  }
  for (size_t line_idx = 0; line_idx < lines_a.size(); ++line_idx) {
    if (ClosingDown())
      return false;
    auto column_result = std::make_unique<TCompareResult>();
    column_result->SetResultParent(&Result);
    if (!Blank(*lines_a[line_idx].Name))
      column_result->SetSource(ClassCast<TBasicObject>(lines_a[line_idx].Column));
    if (!Blank(*lines_b[line_idx].Name))
      column_result->SetTarget(ClassCast<TBasicObject>(lines_b[line_idx].Column));
    bool compared = false;
    if (IgnorePositions) {
      // Positions read as 0 on both sides for this pass; the columns themselves stay as loaded.
      FIgnoreColumnPositions = true;
      compared = CompareItems(*column_result, "");
      FIgnoreColumnPositions = false;
    } else {
      compared = CompareItems(*column_result, "");
      if (column_result->Status() != TObjectStatus::osSame)
        column_result->ColumnModified = true;
    }
    if (!compared)
      return false;
    if (column_result->ForceTableRecreate)
      MustRecreate = true;
    if (column_result->Status() != TObjectStatus::osSame) {
      HasColDiff = true;
      Changed = true;
    }
    Group.AddResult(std::move(column_result));
  }
  return true;
}

} // namespace orv
