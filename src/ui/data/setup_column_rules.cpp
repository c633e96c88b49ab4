/*
 * Checks a column conversion before it is stored, settles a pair's key and check when the key
 * panel or column page closes, and turns a column's state into glyphs, cell text and sort styles.
 * Both closing functions end in DropEmptyKey, so the number of custom key columns has the last
 * word on whether a pair keeps its key and check. The glyph functions read IndexPos, where -1
 * stands for a column outside the key.
 */
#include "ui/data/setup_column_rules.h"

#include "datacompare/data_mapper.h"
#include "sqltext/sql_expression_check.h"

#include <fmt/format.h>

namespace orv::ui {

std::optional<std::string> ConversionFault(std::string_view Conversion, TProcessStyle Style, std::string_view Side) {
  if (auto fault = SqlExpressionFault(Conversion, Style))
    return fmt::format("The {} conversion is not one SQL expression: {}", Side, *fault);
  return std::nullopt;
}

static bool HasKeyOrCustom(const TDCTable& Table) { return !Table.IndexName.empty() || Table.HasCustomIndex; }

static void DropEmptyKey(TDC_DataMapper& Mapper, TDCTable& Table) {
  if (Mapper.CustomIndexColsSelected(Table) != 0)
    return;
  Mapper.NoIndex(Table);
  Table.SetSelected(false);
}

void CloseKeyPanel(TDC_DataMapper& Mapper, TDCTable& Table, int32_t UpdateMode) {
  if (UpdateMode == 1 && Table.MappedCols().Count() > 0 && HasKeyOrCustom(Table))
    Table.SetSelected(true);
  // Runs after the check is set, so a pair with an index name but no custom key columns still ends
  // unchecked.
  DropEmptyKey(Mapper, Table);
}

void FinishColumnPage(TDC_DataMapper& Mapper, TDCTable& Table) {
  // The key is recalculated before DropEmptyKey counts its columns; the other order would judge
  // the pair by its earlier key.
  Table.CalcIndexCols(TKeyChoice::kcAsMarked);
  DropEmptyKey(Mapper, Table);
}

TColumnGlyph PosGlyph(const TDCColumn& Column) {
  if (Column.IndexPos != -1)
    return TColumnGlyph::cgKey;
  return Column.AllowedInIndex() ? TColumnGlyph::cgMayJoinKey : TColumnGlyph::cgNone;
}

TColumnGlyph SelectedGlyph(const TDCColumn& Column) {
  if (Column.Selected && !Column.IgnoreCompare && Column.IndexPos == -1)
    return TColumnGlyph::cgChecked;
  // Tested before the key, so an ignored key column shows cgIgnored.
  if (Column.IgnoreCompare)
    return TColumnGlyph::cgIgnored;
  return Column.IndexPos < 0 ? TColumnGlyph::cgUnchecked : TColumnGlyph::cgKey;
}

std::string ColumnPageCellText(const TDCColumn& Column, int GridColumn) {
  if (GridColumn == 1)
    return Column.SrcCol + "\r\n" + (Column.IsSrcAllowNull ? "Null " : "Not Null ") + Column.SrcType();
  if (GridColumn == 3)
    return Column.TgtCol + "\r\n" + Column.TgtType() + (Column.IsTgtAllowNull ? " Null" : " Not Null");
  return {};
}

std::optional<TMapColSortStyle> KeyPanelSortStyle(int GridColumn, bool AltHeld) {
  if (GridColumn < 1 || GridColumn > 3)
    return std::nullopt;
  // Alt overrides the choice by column, but only after the range check, so it gives no order
  // outside columns 1 to 3.
  if (AltHeld)
    return TMapColSortStyle::mcssPos;
  switch (GridColumn) {
  case 1:
    return TMapColSortStyle::mcssName;
  case 2:
    return TMapColSortStyle::mcssIndPos;
  default:
    return TMapColSortStyle::mcssTgtName;
  }
}

} // namespace orv::ui
