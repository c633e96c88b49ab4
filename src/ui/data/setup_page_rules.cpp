/*
 * Holds the text, selection and width rules behind the setup pages as free functions that keep no
 * state between calls. Filter text passes through StripWhere and RowFilterFault, while column
 * names go from ColumnCompletionText as a comma text into CompletionChoicesAt, which splits it
 * again with CompletionItems. The unmapped lists pair each text with its index in the collection,
 * so a chosen entry leads back to its table or column. ChangeInclude is the one function here that
 * modifies the objects it is given.
 */
#include "ui/data/setup_page_rules.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "project/dc_tables.h"
#include "sqltext/sql_expression_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv::ui {

namespace {

std::string TrimmedSetup(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  const auto last = Text.find_last_not_of(" \t\r\n");
  return std::string(Text.substr(first, last - first + 1));
}

// Compares exactly, so names that differ only in letter case count as different here, whereas
// TableListName treats them as the same.
bool PairDiffers(const TDCTable& Table) {
  return Table.SrcTable != Table.TgtTable || Table.SrcOwner != Table.TgtOwner;
}

std::string PanelTitle(std::string_view Head, const TDCTable& Table) {
  // The form for differing pairs leaves the owners out: a pair that differs only by owner, both
  // tables named T, is titled "T/T".
  if (PairDiffers(Table))
    return fmt::format("{}{}/{}", Head, Table.SrcTable, Table.TgtTable);
  return fmt::format("{}{}.{}", Head, Table.SrcOwner, Table.SrcTable);
}

// Cuts at the first dot only: "a.b.c" gives "b.c", and a text without a dot is kept whole,
// trimmed.
std::string AfterFirstDot(std::string_view Text) {
  const size_t dot = Text.find('.');
  return TrimmedSetup(dot == std::string_view::npos ? Text : Text.substr(dot + 1));
}

std::string EntryName(const std::string& Owner, const std::string& Name) {
  return TrimmedSetup(Owner).empty() ? Name : Owner + "." + Name;
}

std::string WithoutChar(std::string_view Text, std::string_view Char) {
  // An empty search text is found at every position and erasing it removes nothing, so the loop
  // below would never end.
  if (Char.empty())
    return std::string(Text);
  std::string out(Text);
  for (size_t at = out.find(Char); at != std::string::npos; at = out.find(Char, at))
    out.erase(at, Char.size());
  return out;
}

} // namespace

std::string StripWhere(std::string_view Text) {
  std::string text = TrimmedSetup(Text);
  if (text.size() < 5 || !SameText(std::string_view(text).substr(0, 5), "where"))
    return text;
  // Only the word: "whereabouts" is a name.
  if (text.size() > 5 && std::isspace(static_cast<unsigned char>(text[5])) == 0 && text[5] != '(')
    return text;
  // A lone "where" leaves an empty filter, and "where(a = 1)" gives "(a = 1)".
  return TrimmedSetup(std::string_view(text).substr(5));
}

std::optional<std::string> RowFilterFault(std::string_view Filter, TProcessStyle Style, std::string_view Side) {
  if (auto fault = SqlExpressionFault(Filter, Style))
    return fmt::format("The {} filter is not one SQL expression: {}", Side, *fault);
  return std::nullopt;
}

std::string WordBeforeCaret(std::string_view Line, size_t Caret) {
  // A caret past the end counts as the end of the line, which keeps the index below within the
  // text.
  size_t end = std::min(Caret, Line.size());
  size_t start = end;
  // The cast makes bytes above 127 count as word characters; as signed values they would be
  // negative and end the word in the middle of a UTF-8 letter.
  while (start > 0 && static_cast<unsigned char>(Line[start - 1]) > 32)
    --start;
  return std::string(Line.substr(start, end - start));
}

std::string ColumnCompletionText(const TDC_Columns& Columns, bool Target) {
  std::string out;
  for (int index = 0; index < Columns.Count(); ++index) {
    // The index runs over the whole collection, so a column missing on the chosen side turns up
    // with an empty name and is skipped below.
    const std::string& name = Target ? Columns.Items(index)->TgtCol : Columns.Items(index)->SrcCol;
    if (!name.empty())
      out = Utility::Helper::AppendWithSeparator(out, "\"" + name + "\"", ",");
  }
  return out;
}

std::vector<std::string> CompletionItems(std::string_view CommaText) {
  TStringList list;
  list.SetCommaText(CommaText);
  std::vector<std::string> items;
  for (int index = 0; index < list.Count(); ++index)
    items.push_back(list.Strings(index));
  return items;
}

// Each entry shown inserts its own rest. Two separate lists (every column shown, only the
// matching rests inserted) would insert, for the entry chosen, the rest of another column.
std::vector<TCompletionChoice> CompletionChoicesAt(std::string_view Columns, std::string_view Line, size_t Caret) {
  const std::vector<std::string> items = CompletionItems(Columns);
  const size_t caret = std::min(Caret, Line.size());
  const bool after_dot = caret > 0 && Line[caret - 1] == '.';
  // For "id > Ord." with the caret at the end the prefix is "Ord.", so only entries that begin
  // with that text, dot included, can match.
  const std::string prefix = after_dot ? WordBeforeCaret(Line, caret - 1) + "." : WordBeforeCaret(Line, caret);
  std::vector<TCompletionChoice> choices;
  // With "ord" typed, the entry "OrderId" is shown whole and inserts "erId", so the typed letters
  // keep their case. An empty prefix matches each entry and inserts it whole.
  for (const std::string& item : items)
    if (item.size() >= prefix.size() && SameText(std::string_view(item).substr(0, prefix.size()), prefix))
      choices.push_back({item, item.substr(prefix.size())});
  // After a dot an empty list is returned as it is; the fallback below would offer names that do
  // not belong to the word before the dot.
  if (!choices.empty() || after_dot)
    return choices;
  for (const std::string& item : items)
    choices.push_back({item, item});
  return choices;
}

std::string SortPanelTitle(const TDCTable& Table) { return PanelTitle("Define Sort for ", Table); }
std::string FilterPanelTitle(const TDCTable& Table) { return PanelTitle("Define Filter for ", Table); }

std::string ColumnPageTitle(const TDCTable& Table) {
  // PanelTitle would print a leading dot for an equal pair without an owner, so that case uses the
  // bare name below.
  if (PairDiffers(Table) || !Table.SrcOwner.empty())
    return PanelTitle("Mapped and Unmapped Columns for ", Table);
  return "Mapped and Unmapped Columns for " + Table.SrcTable;
}

std::vector<std::string> SortChoices(std::string_view IndexList) {
  std::vector<std::string> choices = CompletionItems(IndexList);
  choices.push_back("Custom Sort");
  return choices;
}

std::vector<int> SortPanelColumnWidths(int ClientWidth) {
  std::vector<int> widths(5, 0);
  widths[2] = 60;
  // The outer columns take 150 each on a grid of 600 or more, else a quarter each; the inner two
  // share what is left. A width of 1000 gives 150, 320, 60, 320, 150, and 400 gives 100, 70, 60,
  // 70, 100.
  widths[0] = widths[4] = ClientWidth > 599 ? 150 : ClientWidth / 4;
  widths[1] = widths[3] = std::max(0, (ClientWidth - widths[0] - widths[2] - widths[4]) / 2);
  return widths;
}

TUnmappedEntries UnmappedTableEntries(const TDC_Tables& Tables) {
  TUnmappedEntries entries;
  for (int index = 0; index < Tables.Count(); ++index) {
    const TDCTable& table = *Tables.Items(index);
    // An ignored table enters both lists with the same index, since both of its sides are free to
    // be mapped.
    const bool ignored = table.MapState == TDCMapState::cmsIgnored;
    if (ignored || table.MapState == TDCMapState::cmsNoTarget)
      entries.Source.emplace_back(EntryName(table.SrcOwner, table.SrcTable), index);
    // A separate test and not an else, because an ignored table must reach the target list too.
    if (ignored || table.MapState == TDCMapState::cmsNoSource)
      entries.Target.emplace_back(EntryName(table.TgtOwner, table.TgtTable), index);
  }
  return entries;
}

TUnmappedEntries UnmappedColumnEntries(const TDC_Columns& Columns) {
  // Follows the same state rules as UnmappedTableEntries, so an ignored column is listed on both
  // sides, each time with that side's own type.
  TUnmappedEntries entries;
  for (int index = 0; index < Columns.Count(); ++index) {
    const TDCColumn& column = *Columns.Items(index);
    const bool ignored = column.MapState == TDCMapState::cmsIgnored;
    if (ignored || column.MapState == TDCMapState::cmsNoTarget)
      entries.Source.emplace_back(fmt::format("{} ({})", column.SrcCol, column.SrcType()), index);
    if (ignored || column.MapState == TDCMapState::cmsNoSource)
      entries.Target.emplace_back(fmt::format("{} ({})", column.TgtCol, column.TgtType()), index);
  }
  return entries;
}

std::string TableListName(const TDCTable& Table) {
  if (SameText(Table.SrcTable, Table.TgtTable))
    return Table.SrcTable;
  return fmt::format("{} (Mapped to {})", Table.SrcTable, Table.TgtTable);
}

std::vector<std::string> NewObjectOptions(int NewCount, int ExistCount) {
  if (NewCount <= 0 || ExistCount <= 0)
    return {};
  return {fmt::format("Found {} New Object{}", NewCount, NewCount >= 2 ? "s" : ""), "Check All New Objects",
          "De-Check All New Objects"};
}

bool IncludeAtPictureX(int X) { return X < 18; }

void ChangeInclude(TDC_Tables& Tables, const std::vector<int>& Rows, int NewState, bool AutoCheck) {
  for (const int row : Rows) {
    if (row < 0 || row >= Tables.Count())
      continue;
    TDCTable& table = *Tables.Items(row);
    // A toggle works on each row's own state, so a mixed selection is inverted and not made
    // uniform. Any NewState other than 0 and 1 excludes.
    table.Include = NewState == 0 ? !table.Include : NewState == 1;
    // Excluding clears the check whatever AutoCheck says, so no excluded table leaves here
    // checked.
    if (!table.Include)
      table.SetSelected(false);
    else if (AutoCheck)
      table.SetSelected(true);
  }
}

std::pair<int, int> TableListColumnWidths(int ClientWidth, int IncludeWidth) {
  // The inner division is done in whole numbers before the factor is applied. A client width of
  // 1000 with an include column of 50 gives 450, so the owner gets 180 and the source 770.
  const int owner = static_cast<int>(0.4 * ((ClientWidth - 2 * IncludeWidth) / 2));
  return {owner, std::max(0, ClientWidth - IncludeWidth - owner)};
}

std::string ShownConversion(std::string_view Conversion, std::string_view ColumnName, std::string_view LeftBracket,
                            std::string_view RightBracket) {
  std::string bare = WithoutChar(Conversion, LeftBracket);
  // When both brackets are the same character, as with double quotes, the first pass has already
  // removed them all.
  if (RightBracket != LeftBracket)
    bare = WithoutChar(bare, RightBracket);
  if (SameText(TrimmedSetup(bare), ColumnName))
    return {};
  // Returns the text as stored, brackets included; the bare form serves only for the comparison.
  return std::string(Conversion);
}

std::vector<int> ColumnPageColumnWidths(int ClientWidth) {
  std::vector<int> widths(5, 0);
  widths[2] = 66;
  // Here the inner columns have the set width and the outer two share the rest, the reverse of
  // SortPanelColumnWidths. A width of 1000 gives 317, 150, 66, 150, 317.
  widths[1] = widths[3] = ClientWidth > 599 ? 150 : ClientWidth / 4;
  widths[0] = widths[4] = std::max(0, (ClientWidth - widths[1] - widths[2] - widths[3]) / 2);
  return widths;
}

std::vector<std::pair<int, int>> PairInOrder(const std::vector<int>& SourceSelected,
                                             const std::vector<int>& TargetSelected) {
  std::vector<std::pair<int, int>> pairs;
  // Surplus entries on the longer side stay unpaired: three sources and two targets give two
  // pairs.
  for (size_t index = 0; index < SourceSelected.size() && index < TargetSelected.size(); ++index)
    pairs.emplace_back(SourceSelected[index], TargetSelected[index]);
  return pairs;
}

std::vector<int> AutoFind(std::string_view Source, const std::vector<std::string>& Targets) {
  std::vector<int> found;
  // Without a dot the first match ends the search, so at most one index comes back.
  if (Source.find('.') == std::string_view::npos) {
    for (size_t index = 0; index < Targets.size(); ++index)
      if (SameText(Targets[index], Source))
        return {static_cast<int>(index)};
    return found;
  }
  const std::string name = AfterFirstDot(Source);
  // A source such as "dbo." has no name after the dot; going on would match targets whose own name
  // part is empty.
  if (name.empty())
    return found;
  // Collects each match in list order: "dbo.Orders" finds "sales.Orders" and a plain "Orders", but
  // not "dbo.orders", as this comparison is exact.
  for (size_t index = 0; index < Targets.size(); ++index)
    if (AfterFirstDot(Targets[index]) == name)
      found.push_back(static_cast<int>(index));
  return found;
}

} // namespace orv::ui
