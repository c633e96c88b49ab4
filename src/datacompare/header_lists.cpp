/*
 * Builds the column headings for two layouts of a comparison result: one with a Side column
 * telling source from target rows, and one with a source and a target heading per column. Both
 * lists open with fixed action columns, followed by the key columns and then the remaining mapped
 * columns in map order. Two counters run along the map, one for the display position and one for
 * the place of the stored value, and they advance at different rates.
 */
#include "datacompare/header_lists.h"

#include "core/text_compare.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

namespace orv {

namespace {

THeadInfo ActionColumn(const char* Caption, const char* Hint, int Position) {
  THeadInfo head;
  head.Caption = Caption;
  head.HintVal = Hint;
  head.IsInternalGen = true;
  head.OriginalPos = Position;
  head.SbsOriginalPos = Position;
  return head;
}

THeadInfo DataColumn(const TDCColumn& Column, int Position, int StoredPosition, bool IsIndex, bool IsTarget) {
  THeadInfo head;
  head.Caption = HeadCaption(Column);
  head.HintVal = CalcHint(Column);
  head.OriginalPos = Position;
  head.SbsOriginalPos = StoredPosition;
  head.IsIndex = IsIndex;
  head.TgtCol = IsTarget;
  // An unselected column still gets its heading and is only marked here; IsSkipped decides which
  // columns are left out.
  head.NotCompared = !Column.Selected;
  head.CompDiff = Column.SrcOC;
  head.IsUTF = Column.IsSrcUnicode;
  return head;
}

// A column compared through a conversion on both sides stores both values: it takes two
// stored positions.
int StoredWidth(const TDCColumn& Column) { return Column.SrcOC && Column.TgtOC ? 2 : 1; }

bool IsSkipped(const TDCColumn& Column) { return Column.Lost() || Column.IgnoreCompare; }

} // namespace

std::string CalcHint(const TDCColumn& Column) {
  std::string hint = SameText(Column.SrcType(), Column.TgtType())
                         ? fmt::format("Data Type: {}", Column.SrcType())
                         : fmt::format("Data Type Src: {}  Tgt: {}", Column.SrcType(), Column.TgtType());
  if (Column.SrcOC && Column.TgtOC)
    hint += fmt::format("\r\nCompared using {}{}{}{}", "\r\n", Column.SrcCvt, "\r\n", Column.TgtCvt);
  return hint;
}

std::string HeadCaption(const TDCColumn& Column) {
  if (SameText(Column.SrcCol, Column.TgtCol))
    return Column.SrcCol;
  return Column.SrcCol + "/" + Column.TgtCol;
}

std::vector<THeadInfo> StandardHeaderList(const TDCTable& Table) {
  std::vector<THeadInfo> list{ActionColumn("Inc", "Include in script", 0),
                              ActionColumn("Side", "A = Source and B = Target row", 1), ActionColumn("Status", "", 2)};
  for (const TDCColumn* key : Table.IndexCols())
    list.push_back(DataColumn(*key, key->OriginalColPos + 3, key->OriginalColPos, /*IsIndex=*/true,
                              /*IsTarget=*/false));
  const TDC_Columns& columns = Table.MappedCols();
  int position = 3;
  int stored = 0;
  for (int i = 0; i < columns.Count(); ++i) {
    const TDCColumn& column = *columns.Items(i);
    // Keys are already listed, so only the counters move: with a key first in the map, the next
    // column gets position 4 and stored place 1.
    if (column.IndexPos >= 0) {
      ++position;
      ++stored;
      continue;
    }
    // A skipped column advances neither counter, so the columns after it close up. The key test
    // comes first, so a key counts regardless.
    if (IsSkipped(column))
      continue;
    list.push_back(DataColumn(column, position, stored, /*IsIndex=*/false, /*IsTarget=*/false));
    ++position;
    // A column with conversions on both sides at stored place 1 puts the next one at 3, though
    // only one display position further.
    stored += StoredWidth(column);
  }
  return list;
}

std::vector<THeadInfo> SideBySideHeaderList(const TDCTable& Table) {
  std::vector<THeadInfo> list{ActionColumn("Inc", "Include in script", 0), ActionColumn("Status", "", 1)};
  for (const TDCColumn* key : Table.IndexCols()) {
    // A key with OriginalColPos 1 gets display positions 4 and 5, both pointing at stored place 1.
    list.push_back(DataColumn(*key, 2 * key->OriginalColPos + 2, key->OriginalColPos, /*IsIndex=*/true,
                              /*IsTarget=*/false));
    list.push_back(DataColumn(*key, 2 * key->OriginalColPos + 3, key->OriginalColPos, /*IsIndex=*/true,
                              /*IsTarget=*/true));
  }
  const TDC_Columns& columns = Table.MappedCols();
  int position = 2;
  int stored = 0;
  for (int i = 0; i < columns.Count(); ++i) {
    const TDCColumn& column = *columns.Items(i);
    if (column.IndexPos >= 0) {
      position += 2;
      ++stored;
      continue;
    }
    if (IsSkipped(column))
      continue;
    // The pair shares one stored place and differs in position and TgtCol, so position moves by
    // two whatever the stored width.
    list.push_back(DataColumn(column, position, stored, /*IsIndex=*/false, /*IsTarget=*/false));
    list.push_back(DataColumn(column, position + 1, stored, /*IsIndex=*/false, /*IsTarget=*/true));
    position += 2;
    stored += StoredWidth(column);
  }
  return list;
}

} // namespace orv
