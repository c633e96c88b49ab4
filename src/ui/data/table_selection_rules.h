#pragma once
// The rules of the table selection page of a data compare project that need no window: the
// two-line texts of a mapped pair, the keys of the pairs checked before a reload, which rows
// the text and owner filters show, what a check does, the title and information lines, the
// row hints and the column widths.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TDC_Tables;
class TDCTable;

namespace ui {

/// Which text of a pair PairText gives.
enum class TPairPart { ppOwner = 1, ppTable = 2 };

/// The owner (ppOwner) or table (ppTable) text of mapped table Row: the source name alone when
/// both names are equal, else source "/" target. Empty for a row beyond the collection.
std::string PairText(const TDC_Tables& Tables, int Row, TPairPart Part);
/// The owner text followed directly by the table text: the key a checked pair is remembered by.
std::string PairKey(const TDC_Tables& Tables, int Row);

/// Whether a pair can be checked: it has an index or a custom key.
bool HasCompareKey(const TDCTable& Table);

/// The keys of every checked pair that has an index name (a custom key alone is not
/// remembered); empty for no mapped tables.
std::vector<std::string> PastCheckedKeys(const TDC_Tables& Tables);
/// The pairs whose key is among Keys are included, and checked when they have an index name;
/// Keys is emptied. Nothing for an empty list.
void RestorePastChecked(TDC_Tables& Tables, std::vector<std::string>& Keys);
/// A row per pair: hidden (and unchecked) when its table is not included.
std::vector<bool> HideExcluded(TDC_Tables& Tables);

/// The row filter in force.
struct TSelectionRowFilter {
  /// Comma list of upper-cased owners whose rows are hidden; empty for none.
  std::string OwnerFilter;
  /// "Hide selected tables/views": a row is shown exactly when it is unchecked.
  bool HideSelected = false;
  std::string Text;
  bool CaseSensitive = false;
};
/// Whether Owner (compared upper-cased) is an item of the comma list OwnerFilter: whole items
/// only, so excluding SALES2 does not hide SALES.
bool OwnerFilteredOut(std::string_view OwnerFilter, std::string_view Owner);
/// The text a row is searched by: the source name, the target name when it differs, the source
/// owner, the target owner when it differs, without separators.
std::string SelectionSearchText(const TDCTable& Table);
/// Whether the row of Table is shown under Filter.
bool SelectionRowVisible(const TDCTable& Table, const TSelectionRowFilter& Filter);

/// Space or a click in the check column, on the rows Rows: a checked pair is unchecked, an
/// unchecked one is checked only when it has a key. Rows beyond the collection are ignored.
void ToggleChecked(TDC_Tables& Tables, const std::vector<int>& Rows);
/// The check-all (Check) or uncheck-all glyph over the rows Rows; nothing in an adaptive
/// project (UpdateMode 1); pairs without a key are never checked.
void CheckVisible(TDC_Tables& Tables, const std::vector<int>& Rows, bool Check, int32_t UpdateMode);

/// What a click at X on the check column's header does, the glyphs drawn from GlyphLeft.
enum class THeaderCheckHit { hcCheckAll, hcUncheckAll, hcSort };
/// Strictly inside the left 16 px: check all; strictly inside the right 16 px: uncheck all;
/// anywhere else, the border between them included: sort by checked state.
THeaderCheckHit HeaderCheckHit(int X, int GlyphLeft);

/// The page's title (with "&&", which a label shows as one "&") and its update mode's suffix.
std::string SelectionTitle(bool IncludeViews, int32_t UpdateMode);
/// The header's height: 110 with the adaptive band (UpdateMode 1), else 84.
int SelectionHeaderHeight(int32_t UpdateMode);
/// The line under "Select Tables" from the mapper's count of pairs not included.
std::string NotIncludedText(int NotIncluded);
/// A line and its colour (0x00BBGGRR).
struct TInfoLine {
  std::string Text;
  uint32_t Color = 0;
  bool operator==(const TInfoLine&) const = default;
};
/// The line under "Select Index" from the mapper's count of included pairs without a key.
TInfoLine NoKeyText(int NoKey);
/// The line before the first load (no mapper yet), from the number of mapped tables.
std::string SelectedTablesText(int Count);

/// The larger of the unmapped columns with a source name and those without; 0 for none.
int MaxUnmappedColumns(const TDCTable* Table);
/// The "Columns" cell: "%d of %d", selected columns of mapped plus MaxUnmappedColumns.
std::string ColumnsCellText(const TDCTable& Table);
/// Whether the mapping changed since the columns were counted (LastColCount set and differing).
bool ColumnCountChanged(const TDCTable& Table);
/// The row's hint on its columns.
std::string SelectionRowHint(const TDCTable& Table);
/// The "Compare Sort (Index)" cell: "Custom Sort", the index name, or nothing.
std::string IndexCellText(const TDCTable& Table);
/// 48 px when the owners or the names of the pair differ, else 28.
int SelectionRowHeight(const TDCTable& Table);

/// The six column widths for a grid client width ClientWidth, the "Filtered" column keeping
/// FilteredWidth.
std::vector<int> SelectionColumnWidths(int ClientWidth, int FilteredWidth);

} // namespace ui
} // namespace orv
