#pragma once
// The column and key rules of a data compare project's setup pages that need no window: the
// conversion check, what closing the key panel or the column page does to a pair's key and
// check, the glyphs of the "Pos" and "Selected" columns, the column page's two-line cells and
// the key panel's header sorting.

#include "core/core_types.h"
#include "project/dc_tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class TDC_DataMapper;

namespace ui {

/// Why Conversion may not be stored as a column conversion of a side of dialect Style (it must
/// be one expression); nullopt when it may. The reason names the side.
std::optional<std::string> ConversionFault(std::string_view Conversion, TProcessStyle Style, std::string_view Side);

/// The key panel closes on Table: in an adaptive project (UpdateMode 1) a pair with mapped
/// columns and a key is checked; a pair whose key has no column then loses it and its check.
void CloseKeyPanel(TDC_DataMapper& Mapper, TDCTable& Table, int32_t UpdateMode);
/// "Done" on the column page for Table: the key is recalculated from its marked columns, and
/// a pair left without key columns loses its key and its check.
void FinishColumnPage(TDC_DataMapper& Mapper, TDCTable& Table);

/// The glyphs of the setup grids.
enum class TColumnGlyph { cgNone, cgKey, cgMayJoinKey, cgChecked, cgUnchecked, cgIgnored };
/// The key panel's "Pos" glyph: the key for a key column, else "may join" when allowed.
TColumnGlyph PosGlyph(const TDCColumn& Column);
/// The column page's "Selected" glyph: checked for a selected, compared, non-key pair; ignored
/// for a pair not compared; unchecked for another non-key pair; else the key.
TColumnGlyph SelectedGlyph(const TDCColumn& Column);
/// The column page's text of column 1 (source) or 3 (target): the name, a line break, and the
/// nullability and type; empty for the other columns.
std::string ColumnPageCellText(const TDCColumn& Column, int GridColumn);

/// The column order a header click on the key panel's column GridColumn asks for (Alt held:
/// by position); nullopt for a column that does not sort.
std::optional<TMapColSortStyle> KeyPanelSortStyle(int GridColumn, bool AltHeld);

} // namespace ui
} // namespace orv
