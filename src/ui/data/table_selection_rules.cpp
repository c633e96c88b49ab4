/*
 * Works out the texts, check marks, row visibility and sizes for a list of mapped table pairs,
 * without touching a window. The functions keep no state of their own: they change the Selected
 * and Include marks of the collection passed in, and the key list its caller holds.
 * PastCheckedKeys collects keys before a reload, RestorePastChecked applies them afterwards, and
 * HideExcluded belongs after that, since it reads Include and unchecks pairs without it.
 * HasCompareKey gates ToggleChecked and CheckVisible, whereas restoring a check asks for an index
 * name.
 */
#include "ui/data/table_selection_rules.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv::ui {

namespace {

// Null for a negative row as well as one past the end, which lets PairText answer with an empty
// text.
const TDCTable* TableAt(const TDC_Tables& Tables, int Row) {
  return Row >= 0 && Row < Tables.Count() ? Tables.Items(Row) : nullptr;
}

std::string JoinedPair(const std::string& Source, const std::string& Target) {
  return Source == Target ? Source : Source + "/" + Target;
}

std::string TrimmedItem(std::string_view Item) {
  const auto first = Item.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  const auto last = Item.find_last_not_of(" \t");
  return std::string(Item.substr(first, last - first + 1));
}

// An empty Part is found in every text. Without CaseSensitive both sides are lower-cased, so
// neither has to arrive in a given case.
bool ContainsText(const std::string& Text, const std::string& Part, bool CaseSensitive) {
  if (CaseSensitive)
    return Text.find(Part) != std::string::npos;
  return AnsiLowerCase(Text).find(AnsiLowerCase(Part)) != std::string::npos;
}

} // namespace

std::string PairText(const TDC_Tables& Tables, int Row, TPairPart Part) {
  const TDCTable* table = TableAt(Tables, Row);
  if (!table)
    return {};
  return Part == TPairPart::ppOwner ? JoinedPair(table->SrcOwner, table->TgtOwner)
                                    : JoinedPair(table->SrcTable, table->TgtTable);
}

// Owners SCOTT and HR with table EMP on both sides give "SCOTT/HREMP". Both sides' names are in
// the key, so a pair mapped to another target no longer matches its old key.
std::string PairKey(const TDC_Tables& Tables, int Row) {
  return PairText(Tables, Row, TPairPart::ppOwner) + PairText(Tables, Row, TPairPart::ppTable);
}

bool HasCompareKey(const TDCTable& Table) { return !Table.IndexName.empty() || Table.HasCustomIndex; }

std::vector<std::string> PastCheckedKeys(const TDC_Tables& Tables) {
  std::vector<std::string> keys;
  for (int row = 0; row < Tables.Count(); ++row) {
    const TDCTable& table = *Tables.Items(row);
    if (!table.IndexName.empty() && table.Selected())
      keys.push_back(PairKey(Tables, row));
  }
  return keys;
}

// Pairs whose key is not listed keep their marks; nothing is unchecked here. As Keys ends up
// empty, a second call with the same list does nothing.
void RestorePastChecked(TDC_Tables& Tables, std::vector<std::string>& Keys) {
  if (Keys.empty())
    return;
  for (int row = 0; row < Tables.Count(); ++row) {
    if (std::find(Keys.begin(), Keys.end(), PairKey(Tables, row)) == Keys.end())
      continue;
    TDCTable& table = *Tables.Items(row);
    if (!table.IndexName.empty())
      table.SetSelected(true);
    // Set even without an index name, so that HideExcluded keeps the row in view.
    table.Include = true;
  }
  Keys.clear();
}

std::vector<bool> HideExcluded(TDC_Tables& Tables) {
  std::vector<bool> visible;
  for (int row = 0; row < Tables.Count(); ++row) {
    TDCTable& table = *Tables.Items(row);
    if (!table.Include)
      table.SetSelected(false);
    visible.push_back(table.Include);
  }
  return visible;
}

bool OwnerFilteredOut(std::string_view OwnerFilter, std::string_view Owner) {
  const std::string owner = AnsiUpperCase(TrimmedItem(Owner));
  size_t from = 0;
  while (from <= OwnerFilter.size()) {
    // The last item has no comma after it, so the end of the list stands in for one. In "HR,
    // SALES2" the items end at 2 and 10; from then becomes 11, past the size, and the loop stops
    // before substr could throw.
    const size_t comma = std::min(OwnerFilter.find(',', from), OwnerFilter.size());
    // The comma > from test skips zero-length items, as after a trailing comma, which would
    // otherwise match an empty owner.
    if (AnsiUpperCase(TrimmedItem(OwnerFilter.substr(from, comma - from))) == owner &&
        comma > from)
      return true;
    from = comma + 1;
  }
  return false;
}

std::string SelectionSearchText(const TDCTable& Table) {
  std::string text = Table.SrcTable;
  if (Table.TgtTable != Table.SrcTable)
    text += Table.TgtTable;
  text += Table.SrcOwner;
  if (Table.TgtOwner != Table.SrcOwner)
    text += Table.TgtOwner;
  return text;
}

bool SelectionRowVisible(const TDCTable& Table, const TSelectionRowFilter& Filter) {
  // Takes precedence: while it is set, the owner and text filters are not consulted.
  if (Filter.HideSelected)
    return !Table.Selected();
  if (!Filter.OwnerFilter.empty() && OwnerFilteredOut(Filter.OwnerFilter, Table.SrcOwner))
    return false;
  return Filter.Text.empty() || ContainsText(SelectionSearchText(Table), Filter.Text, Filter.CaseSensitive);
}

// Unchecking needs no key, so a checked pair that has lost its key can be cleared but not checked
// again. A row listed twice is flipped twice.
void ToggleChecked(TDC_Tables& Tables, const std::vector<int>& Rows) {
  for (const int row : Rows) {
    if (row < 0 || row >= Tables.Count())
      continue;
    TDCTable& table = *Tables.Items(row);
    if (table.Selected())
      table.SetSelected(false);
    else if (HasCompareKey(table))
      table.SetSelected(true);
  }
}

void CheckVisible(TDC_Tables& Tables, const std::vector<int>& Rows, bool Check, int32_t UpdateMode) {
  if (UpdateMode == 1)
    return;
  for (const int row : Rows) {
    if (row < 0 || row >= Tables.Count())
      continue;
    TDCTable& table = *Tables.Items(row);
    if (!Check)
      table.SetSelected(false);
    else if (HasCompareKey(table))
      table.SetSelected(true);
  }
}

// With GlyphLeft 10, X from 11 to 25 checks all and 27 to 41 unchecks all; 10, 26 and 42 sort.
THeaderCheckHit HeaderCheckHit(int X, int GlyphLeft) {
  if (X > GlyphLeft && X < GlyphLeft + 16)
    return THeaderCheckHit::hcCheckAll;
  if (X > GlyphLeft + 16 && X < GlyphLeft + 32)
    return THeaderCheckHit::hcUncheckAll;
  return THeaderCheckHit::hcSort;
}

std::string SelectionTitle(bool IncludeViews, int32_t UpdateMode) {
  std::string title = IncludeViews ? "Select Tables && Views for Data Compare" : "Select Tables for Data Compare";
  switch (UpdateMode) {
  case 1:
    return title + " - Adaptive Project";
  case 2:
    return title + " - Persistent Project";
  case 3:
    return title + " - Semi-Adaptive Project";
  default:
    return title;
  }
}

int SelectionHeaderHeight(int32_t UpdateMode) { return UpdateMode == 1 ? 110 : 84; }

std::string NotIncludedText(int NotIncluded) {
  if (NotIncluded == 0)
    return "All mapped Tables shown";
  return fmt::format("{} Table/View{} not selected. Click Select Tables to change.", NotIncluded,
                     NotIncluded == 1 ? "" : "s");
}

TInfoLine NoKeyText(int NoKey) {
  if (NoKey == 0)
    return {"All objects indexed", 0x967607};
  return {fmt::format("No Compare for {} without index. Click Select Index", NoKey), 0x0000FF};
}

std::string SelectedTablesText(int Count) {
  return fmt::format("{} selected table{}. Click Select Tables to choose more tables", Count, Count == 1 ? "" : "s");
}

int MaxUnmappedColumns(const TDCTable* Table) {
  if (!Table)
    return 0;
  int named = 0;
  int unnamed = 0;
  const TDC_Columns& columns = Table->UnMappedCols();
  // The conditional yields the counter variable itself, so the increment lands on the one chosen.
  for (int index = 0; index < columns.Count(); ++index)
    ++(columns.Items(index)->SrcCol.empty() ? unnamed : named);
  return std::max(named, unnamed);
}

// With 8 mapped columns, 5 of them selected, and 3 unmapped ones with a source name against 2
// without, the text is "5 of 11".
std::string ColumnsCellText(const TDCTable& Table) {
  return fmt::format("{} of {}", Table.SelectedMappedCols(), Table.MappedCols().Count() + MaxUnmappedColumns(&Table));
}

// A negative LastColCount means no earlier count to compare with; zero is a real count.
bool ColumnCountChanged(const TDCTable& Table) {
  return Table.LastColCount >= 0 && Table.LastColCount != Table.MappedCols().Count();
}

std::string SelectionRowHint(const TDCTable& Table) {
  const int mapped = Table.MappedCols().Count();
  const int possible = mapped + MaxUnmappedColumns(&Table);
  if (ColumnCountChanged(Table))
    return fmt::format("Mapping changed to {} mapped {} from {} mapped {} out of {} {}", mapped,
                       Utility::Helper::Pluralize("Column", mapped), Table.LastColCount, Utility::Helper::Pluralize("Column", Table.LastColCount),
                       possible, Utility::Helper::Pluralize("Column", possible));
  return fmt::format("{} mapped {} out of possible {} {}", mapped, Utility::Helper::Pluralize("Column", mapped), possible,
                     Utility::Helper::Pluralize("Column", possible));
}

// A custom key hides the index name even when both are set.
std::string IndexCellText(const TDCTable& Table) { return Table.HasCustomIndex ? "Custom Sort" : Table.IndexName; }

// The taller row goes with exactly those pairs for which PairText gives a "/" in the owner or
// table text.
int SelectionRowHeight(const TDCTable& Table) {
  return Table.SrcOwner != Table.TgtOwner || Table.SrcTable != Table.TgtTable ? 48 : 28;
}

// For a client width of 1000 and FilteredWidth 80 the widths are 60, 180, 265, 265, 150 and 80.
// The quarter-width rules meet the fixed sizes without a jump, as 600 / 4 is 150 and 720 / 4 is
// 180.
std::vector<int> SelectionColumnWidths(int ClientWidth, int FilteredWidth) {
  std::vector<int> widths(6, 0);
  widths[0] = 60;
  widths[4] = ClientWidth > 599 ? 150 : ClientWidth / 4;
  widths[1] = ClientWidth < 720 ? ClientWidth / 4 : 180;
  widths[5] = FilteredWidth;
  const int rest = ClientWidth - widths[0] - widths[1] - widths[4] - widths[5];
  // Columns 2 and 3 split what is left, an odd pixel staying unused. The floor of 0 prevents
  // negative widths in a narrow grid, where the other columns may then exceed the client width.
  widths[2] = widths[3] = std::max(0, rest / 2);
  return widths;
}

} // namespace orv::ui
