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

std::string Trim(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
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

/// The lines of both sides when the two name sequences are equal: each column beside its
/// namesake, as the difference would align them, without running it.
static bool AlignEqualSequences(const TStringList& ListA, const TStringList& ListB, bool Fold,
                                TStringList& ChangesA, TStringList& ChangesB) {
  if (ListA.Count() != ListB.Count())
    return false;
  for (int line_idx = 0; line_idx < ListA.Count(); ++line_idx) {
    const std::string& a = ListA.Strings(line_idx);
    const std::string& b = ListB.Strings(line_idx);
    if (Fold ? LowerCaseAscii(a) != LowerCaseAscii(b) : a != b)
      return false;
  }
  for (int line_idx = 0; line_idx < ListA.Count(); ++line_idx) {
    ChangesA.AddObject(ListA.Strings(line_idx), ListA.Objects(line_idx));
    ChangesB.AddObject(ListB.Strings(line_idx), ListB.Objects(line_idx));
  }
  return true;
}

bool TCompareEngine::ColumnLoop(const std::vector<const TColumn*>& SourceCols,
                                const std::vector<const TColumn*>& TargetCols, bool Fold,
                                bool IgnorePositions, TCompareResultGroup& Group,
                                TCompareResult& Result, bool& Changed, bool& MustRecreate,
                                bool& HasColDiff) {
  const std::unique_ptr<TStringList> list_a = NameList(SourceCols);
  const std::unique_ptr<TStringList> list_b = NameList(TargetCols);
  if (ClosingDown())
    return false;
  TStringList changes_a;
  TStringList changes_b;
  if (!AlignEqualSequences(*list_a, *list_b, Fold, changes_a, changes_b)) {
    TStringSequenceDiff diff;
    diff.SetZeroOffset(false);
    diff.AddLists(*list_a, *list_b);
    diff.SetCaseSensitive(!Fold);
    diff.Execute();
    diff.FillChangesLists(*list_a, changes_a, *list_b, changes_b);
  }
  if (changes_a.Count() != changes_b.Count())
    throw std::logic_error("It is required in ColumnLoop/CompareColumns that the count is the "
                           "same for ChangesA and ChangesB");
  for (int line_idx = 0; line_idx < changes_a.Count(); ++line_idx) {
    if (ClosingDown())
      return false;
    auto column_result = std::make_unique<TCompareResult>();
    column_result->SetResultParent(&Result);
    if (!Trim(changes_a.Strings(line_idx)).empty())
      column_result->SetSource(ClassCast<TBasicObject>(changes_a.Objects(line_idx)));
    if (!Trim(changes_b.Strings(line_idx)).empty())
      column_result->SetTarget(ClassCast<TBasicObject>(changes_b.Objects(line_idx)));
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
