#pragma once
// The rules of the per-table, table list, column and table mapping pages of a data compare
// project that need no window: the row filters as stored, column-name completion in the
// filter editors, the panel titles, the texts of the unmapped lists, when a conversion is
// shown, which target an entry finds, the options of newly found tables and the column widths.

#include "core/core_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

class TDC_Columns;
class TDC_Tables;
class TDCColumn;
class TDCTable;

namespace ui {

/// A row filter as stored: trimmed, and without a leading word "where" (any case) when it
/// stands before white space or "(": "  WHERE id > 10 " gives "id > 10", while
/// "whereabouts = 1" stays whole.
std::string StripWhere(std::string_view Text);
/// Why Filter may not be stored as the row filter of a side of dialect Style (it must be one
/// expression); nullopt when it may. The reason names the side ("Source" or "Target").
std::optional<std::string> RowFilterFault(std::string_view Filter, TProcessStyle Style, std::string_view Side);

/// The run of characters above the blank that ends just before byte Caret of Line; empty
/// when the caret is at the line's start or after a blank.
std::string WordBeforeCaret(std::string_view Line, size_t Caret);
/// The names of the mapped columns of one side (target when Target) that are not empty, each
/// in double quotes, joined by ",".
std::string ColumnCompletionText(const TDC_Columns& Columns, bool Target);
/// The names of a comma text as ColumnCompletionText writes them.
std::vector<std::string> CompletionItems(std::string_view CommaText);

/// One entry of the completion pop-up: the text it shows and the text it inserts at the caret.
struct TCompletionChoice {
  std::string Shown;
  std::string Insert;
  bool operator==(const TCompletionChoice&) const = default;
};
/// The pop-up's entries for the caret at byte Caret of Line over Columns (a comma text): the
/// entries that start with the word before the caret (after a ".", with the word and the
/// "."), each inserting the rest of itself; when none does (and not after a "."), every
/// column, inserted whole.
std::vector<TCompletionChoice> CompletionChoicesAt(std::string_view Columns, std::string_view Line, size_t Caret);

/// The key panel's title: "Define Sort for %s/%s" when the names or owners of the pair differ,
/// else "Define Sort for %s.%s" with the source owner and name.
std::string SortPanelTitle(const TDCTable& Table);
/// The same for the row-filter panel ("Define Filter for ...").
std::string FilterPanelTitle(const TDCTable& Table);
/// The column page's title ("Mapped and Unmapped Columns for ...").
std::string ColumnPageTitle(const TDCTable& Table);
/// The key panel's choices: the comma list of the source table's index names, then
/// "Custom Sort".
std::vector<std::string> SortChoices(std::string_view IndexList);
/// The key panel's column widths (5 columns) for the grid's client width.
std::vector<int> SortPanelColumnWidths(int ClientWidth);

/// The entries of the unmapped tables: "owner.name" (the name alone for a blank owner), a
/// source entry for cmsNoTarget and cmsIgnored, a target entry for cmsNoSource and cmsIgnored;
/// each with the index of its table in Tables.
struct TUnmappedEntries {
  std::vector<std::pair<std::string, int>> Source;
  std::vector<std::pair<std::string, int>> Target;
};
TUnmappedEntries UnmappedTableEntries(const TDC_Tables& Tables);
/// The entries of the unmapped columns: "%s (%s)" with the name and the type.
TUnmappedEntries UnmappedColumnEntries(const TDC_Columns& Columns);

/// The table list's name cell: the source name, or "%s (Mapped to %s)" when the target's name
/// differs other than in letter case.
std::string TableListName(const TDCTable& Table);
/// The options of newly found tables: "Found %d New Object%s", "Check All New Objects",
/// "De-Check All New Objects"; empty when the box stays hidden (no new tables, or no others).
std::vector<std::string> NewObjectOptions(int NewCount, int ExistCount);
/// A release over the check picture at X: include (below 18) or exclude.
bool IncludeAtPictureX(int X);
/// Include (1), exclude (2) or toggle (0) the rows Rows; an excluded table is unchecked, an
/// included one is checked when AutoCheck, and otherwise keeps its check. Rows beyond the
/// collection are ignored.
void ChangeInclude(TDC_Tables& Tables, const std::vector<int>& Rows, int NewState, bool AutoCheck);
/// The table list's two column widths (owner, source) for client width ClientWidth and the
/// include column's width IncludeWidth.
std::pair<int, int> TableListColumnWidths(int ClientWidth, int IncludeWidth);

/// The conversion the Convert column shows: empty when the conversion, without the side's
/// brackets and trimmed, is the column's own name (letter case ignored).
std::string ShownConversion(std::string_view Conversion, std::string_view ColumnName, std::string_view LeftBracket,
                            std::string_view RightBracket);
/// The column page's column widths (5 columns) for the grid's client width.
std::vector<int> ColumnPageColumnWidths(int ClientWidth);
/// The selected entries paired in order, until either side has no further one.
std::vector<std::pair<int, int>> PairInOrder(const std::vector<int>& SourceSelected,
                                             const std::vector<int>& TargetSelected);

/// The target entries "Auto Find Target" selects for the source entry Source, in turn (the
/// last ends selected): by the part after the first "." when there is one, exactly; else the
/// entry equal to it, letter case ignored.
std::vector<int> AutoFind(std::string_view Source, const std::vector<std::string>& Targets);

} // namespace ui
} // namespace orv
