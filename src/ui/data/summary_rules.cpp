/*
 * Decides what the summary grid shows, selects, finds, sorts and stores, without touching a
 * window. Most functions about the three count columns first turn the column into a kind with
 * KindOfColumn, and the small helpers then pick the matching count, selected total or flag of the
 * result. Widths are either computed by EvenSummaryWidths or read back from text by
 * StoredSummaryWidths, and AdjustAfterResize evens them out after a drag. The text writers and
 * readers come in pairs whose formats must stay in step.
 */
#include "ui/data/summary_rules.h"

#include "core/text_compare.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace orv::ui {

namespace {

// Limits the measuring of owner texts, so a longer owner beyond the first 200 rows does not widen
// its column.
constexpr int kMeasuredRows = 200;
constexpr int kTextPadding = 16;

int64_t CountOf(const TDC_Result& Result, int Kind) {
  switch (Kind) {
  case 1: return Result.InSource;
  case 2: return Result.InTarget;
  case 3: return Result.Different;
  default: return 0;
  }
}

int64_t SelectedOf(const TDC_Result& Result, int Kind) {
  switch (Kind) {
  case 1: return Result.InSrcTotal;
  case 2: return Result.InTgtTotal;
  case 3: return Result.DiffSelTotal;
  default: return 0;
  }
}

bool KindSelected(const TDC_Result& Result, int Kind) {
  switch (Kind) {
  case 1: return Result.InSourceSel();
  case 2: return Result.InTargetSel();
  case 3: return Result.DiffSel();
  default: return false;
  }
}

// Kind 0 sets all three flags at once, while 1, 2 and 3 each set their own.
void SetKind(TDC_Result& Result, int Kind, bool Value) {
  if (Kind == 0 || Kind == 1)
    Result.SetInSourceSel(Value);
  if (Kind == 0 || Kind == 2)
    Result.SetInTargetSel(Value);
  if (Kind == 0 || Kind == 3)
    Result.SetDiffSel(Value);
}

// The first index is the option number less one; the second is 0 while the option is off and 1
// while it is on. Each text gives the present state and then what a click does.
const char* const kOptionHints[3][2] = {
    {"Foreign keys remain unchanged\r\nClick to disable FKs",
     "Foreign keys will be disabled prior to update\r\nClick to keep FKs"},
    {"DML Triggers remain unchanged\r\nClick to disable Triggers",
     "DML Triggers are disabled prior to update\r\nClick to keep Triggers active"},
    {"Indexes & Constraints remain unchanged\r\nClick to drop/recreate all",
     "Drop/Recreate Indexes & Constraints where possible\r\nClick to leave all in place"},
};

// Expects an option from 1 to 3; both callers check that range first.
TDC_ScriptOption OptionOf(int Option) { return static_cast<TDC_ScriptOption>(Option - 1); }

bool Contains(const std::string& Text, const std::string& Value, bool CaseSensitive) {
  if (CaseSensitive)
    return Text.find(Value) != std::string::npos;
  return AnsiLowerCase(Text).find(AnsiLowerCase(Value)) != std::string::npos;
}

bool MatchesFind(const TDC_Result& Result, const std::string& Value, const TSummaryFind& Find) {
  if (Contains(Result.SrcName, Value, Find.CaseSensitive) || Contains(Result.TgtName, Value, Find.CaseSensitive))
    return true;
  // With IgnoreName set only the two object names are searched; otherwise both owners count as
  // well.
  if (Find.IgnoreName)
    return false;
  return Contains(Result.SrcOwner, Value, Find.CaseSensitive) || Contains(Result.TgtOwner, Value, Find.CaseSensitive);
}

const std::string& OwnerOf(const TDC_Result& Result, int Column) {
  return Column == scSourceOwner ? Result.SrcOwner : Result.TgtOwner;
}

// Owner columns as wide as their widest value (of the first rows), and on a wide grid exactly
// that wide, or 115 when even the caption is wider.
void FitOwnerColumns(TSummaryWidths& Widths, int ClientWidth, const std::vector<const TDC_Result*>& Rows,
                     const std::function<int(const std::string&)>& TextWidth) {
  for (int column : {scSourceOwner, scTargetOwner}) {
    int widest = 0;
    // The rows are dereferenced without a test, so Rows must hold no null pointer, although
    // FindSummaryRow accepts them.
    const size_t measured = std::min(Rows.size(), static_cast<size_t>(kMeasuredRows));
    for (size_t row = 0; row < measured; ++row)
      widest = std::max(widest, TextWidth(OwnerOf(*Rows[row], column)) + kTextPadding);
    int& width = Widths[static_cast<size_t>(column)];
    // On a narrower grid this only widens: a column that comes in at 80 with a widest text of 95
    // leaves at 95, and one of 120 stays.
    width = std::max(width, widest);
    if (ClientWidth > 1200) {
      const int caption = TextWidth(column == scSourceOwner ? "Source Owner" : "Target Owner") + kTextPadding;
      width = widest < caption ? 115 : widest;
    }
  }
}

void ShareNameColumns(TSummaryWidths& Widths, int ClientWidth) {
  int fixed = 0;
  for (int column : {scType, scSourceOwner, scIdentical, scInSource, scDifferent, scInTarget, scTargetOwner, scOptions})
    fixed += Widths[static_cast<size_t>(column)];
  // The name columns are left out of the sum, because they are to receive half each of whatever
  // the others leave.
  const int share = (ClientWidth - fixed) / 2;
  if (share <= 0)
    return;
  // Owners wider than the share trade places with the names. With a client width of 1000, owners
  // of 180 and 340 for the rest, the share is 150; the names get 180 and the owners 150, which
  // again fills 1000.
  if (Widths[scSourceOwner] >= share) {
    Widths[scSourceName] = Widths[scSourceOwner];
    Widths[scTargetName] = Widths[scTargetOwner];
    Widths[scSourceOwner] = share;
    Widths[scTargetOwner] = share;
    return;
  }
  Widths[scSourceName] = share;
  Widths[scTargetName] = share;
}

} // namespace

// The kind numbers do not follow the column order: the differing rows stand between the two sides
// in the grid but are kind 3.
int KindOfColumn(int Column) {
  switch (Column) {
  case scInSource: return 1;
  case scDifferent: return 3;
  case scInTarget: return 2;
  default: return 0;
  }
}

int SummaryCellImage(const TDC_Result& Result, int Column) {
  const int kind = KindOfColumn(Column);
  if (kind == 0)
    return siNone;
  const int64_t count = CountOf(Result, kind);
  if (count == 0)
    return siNoRows;
  // A total of 0 or one equal to the count is not partial, so the flag decides those cases. With
  // 10 rows, a total of 4 shows partly checked, while 0 and 10 depend on KindSelected.
  const int64_t selected = SelectedOf(Result, kind);
  if (selected != 0 && selected != count)
    return siPartlyChecked;
  return KindSelected(Result, kind) ? siChecked : siUnchecked;
}

std::string SummaryCellText(const TDC_Result& Result, int Column) {
  switch (Column) {
  case scSourceOwner: return Result.SrcOwner;
  case scSourceName: return Result.SrcName;
  case scTargetName: return Result.TgtName;
  case scTargetOwner: return Result.TgtOwner;
  case scIdentical: return std::to_string(Result.Identical);
  case scInSource:
  case scDifferent:
  case scInTarget: {
    const int kind = KindOfColumn(Column);
    const int64_t count = CountOf(Result, kind);
    const int64_t selected = SelectedOf(Result, kind);
    // Shows "10" when all ten rows are selected and "4 (10)" when only four are.
    return selected == count ? std::to_string(count) : fmt::format("{} ({})", selected, count);
  }
  default: return {};
  }
}

std::string SummaryCellHint(const TDC_Result& Result, int Column, int Option) {
  switch (Column) {
  case scType: return Result.ObjectType == 2 ? "View Object" : "Table Object";
  case scInSource:
  case scDifferent:
  case scInTarget: {
    const int kind = KindOfColumn(Column);
    const int64_t count = CountOf(Result, kind);
    const int64_t selected = SelectedOf(Result, kind);
    return selected == count ? std::to_string(count) : fmt::format("{} out of possible {}", selected, count);
  }
  case scOptions:
    // The options cell needs to know which option is meant; with 0, as passed when no single
    // option is known, there is no hint.
    if (Option < 1 || Option > 3)
      return {};
    return kOptionHints[Option - 1][Result.Options.Contains(OptionOf(Option)) ? 1 : 0];
  default: return SummaryCellText(Result, Column);
  }
}

bool HasScriptableRows(const TDC_Result& Result) { return Result.InSource + Result.Different + Result.InTarget > 0; }

int64_t RowsCheckedForScript(const TDataCompareProject& Project) {
  const TBaseList* results = Project.DataCompareResults();
  if (!results)
    return 0;
  int64_t checked = 0;
  // Each total is raised to at least 0 on its own, so a negative one cannot reduce the others: -1,
  // 5 and 2 add up to 7. Entries of another type are passed over.
  for (int index = 0; index < results->Count(); ++index)
    if (const auto* result = dynamic_cast<const TDC_Result*>(results->Get(index)))
      checked += std::max<int64_t>(0, result->InSrcTotal) + std::max<int64_t>(0, result->DiffSelTotal) +
                 std::max<int64_t>(0, result->InTgtTotal);
  return checked;
}

void ApplyInitialSelection(TDC_Result& Result, const TDataCompareProject& Project) {
  Project.ApplyInitialSelection(Result);
}

int ToggleCellSelection(TDC_Result& Result, int Column, int Option) {
  if (Column == scOptions) {
    if (Option < 1 || Option > 3)
      return 0;
    const TDC_ScriptOption option = OptionOf(Option);
    if (Result.Options.Contains(option))
      Result.Options.Exclude(option);
    else
      Result.Options.Include(option);
    // An option change also returns 0, so the result tells only which kind of rows was switched,
    // not whether anything changed.
    return 0;
  }
  const int kind = KindOfColumn(Column);
  // A kind without rows has nothing to select and keeps its flag.
  if (kind == 0 || CountOf(Result, kind) == 0)
    return 0;
  SetKind(Result, kind, !KindSelected(Result, kind));
  return kind;
}

// Unlike ToggleCellSelection this does not look at the counts, so flags are set for results
// without rows of that kind as well.
void SelectAllOfKind(std::vector<TDC_Result*>& Results, int Kind, bool Value) {
  for (TDC_Result* result : Results)
    if (result)
      SetKind(*result, Kind, Value);
}

bool IsHiddenByFilter(const TDC_Result& Result, const TSummaryFilter& Filter) {
  // One matching condition is enough: a table with rows only in the source is hidden by
  // HideInSource even if it also has differing rows that no filter names.
  return (Filter.HideInSource && Result.InSource > 0) || (Filter.HideInTarget && Result.InTarget > 0) ||
         (Filter.HideDifferent && Result.Different > 0) || (Filter.HideEqual && !HasScriptableRows(Result));
}

int FindSummaryRow(const std::vector<const TDC_Result*>& VisibleRows, int Focused, const std::string& Value,
                   const TSummaryFind& Find) {
  const std::string value = TrimmedText(Value);
  const int count = static_cast<int>(VisibleRows.size());
  if (value.empty() || count == 0)
    return -1;
  // Without a valid focus the start lies one step before the first row to test: searching forward
  // from count - 1 wraps to row 0, and searching back from 0 wraps to the last row.
  const int start = Focused >= 0 && Focused < count ? Focused : (Find.Previous ? 0 : count - 1);
  const int step = Find.Previous ? -1 : 1;
  // Runs up to count itself, so the focused row is tested last and is found again when it is the
  // only match.
  for (int walked = 1; walked <= count; ++walked) {
    // The remainder of a negative number is negative in C++, hence the added count. With 5 rows, a
    // step back from row 0 gives -1, then 4.
    const int row = ((start + step * walked) % count + count) % count;
    if (VisibleRows[static_cast<size_t>(row)] && MatchesFind(*VisibleRows[static_cast<size_t>(row)], value, Find))
      return row;
  }
  return -1;
}

TSummaryHeaderClick SummaryHeaderClick(int Column, int X) {
  // Clicks between or beyond the two pictures fall through to the sort below, because the count
  // columns lie within the sortable range.
  if (KindOfColumn(Column) != 0) {
    if (X >= 0 && X < 16)
      return TSummaryHeaderClick::shcCheckAll;
    if (X >= 18 && X <= 34)
      return TSummaryHeaderClick::shcCheckNone;
  }
  return Column >= scSourceOwner && Column <= scTargetOwner ? TSummaryHeaderClick::shcSort
                                                             : TSummaryHeaderClick::shcNone;
}

int CompareSummaryRows(const TDC_Result& A, const TDC_Result& B, int Column) {
  auto text = [Column](const TDC_Result& Result) -> const std::string& {
    switch (Column) {
    case scSourceOwner: return Result.SrcOwner;
    case scSourceName: return Result.SrcName;
    case scTargetName: return Result.TgtName;
    default: return Result.TgtOwner;
    }
  };
  auto count = [Column](const TDC_Result& Result) -> int64_t {
    switch (Column) {
    case scIdentical: return Result.Identical;
    case scInSource: return Result.InSource;
    case scDifferent: return Result.Different;
    default: return Result.InTarget;
    }
  };
  if (Column < scSourceOwner || Column > scTargetOwner)
    return 0;
  // This range test and the one above rely on the column constants keeping their order, with the
  // count columns side by side.
  if (Column >= scIdentical && Column <= scInTarget) {
    const int64_t left = count(A);
    const int64_t right = count(B);
    return left < right ? -1 : left > right ? 1 : 0;
  }
  // Only the sign of the result has meaning; it need not be -1 or 1. Texts that differ only in
  // letter case compare as equal.
  return AnsiLowerCase(text(A)).compare(AnsiLowerCase(text(B)));
}

TSummaryWidths EvenSummaryWidths(int ClientWidth, const std::vector<const TDC_Result*>& Rows,
                                 const std::function<int(const std::string&)>& TextWidth) {
  const int usable = ClientWidth - 20;
  const bool wide = usable > 1200;
  // A client width of 1020 leaves 1000 usable, which is not wide, so the names start at 150 and
  // the owners at 80.
  const int names = static_cast<int>((wide ? 0.2 : 0.15) * usable);
  const int owners = static_cast<int>((wide ? 0.1 : 0.08) * usable);
  TSummaryWidths widths(kSummaryColumnCount, 100);
  widths[scType] = 60;
  widths[scOptions] = 98;
  widths[scSourceOwner] = widths[scTargetOwner] = owners;
  widths[scSourceName] = widths[scTargetName] = names;
  // Sharing can set the owners below their widest text, so a second pass measures them again and
  // shares out the space that then remains.
  for (int pass = 0; pass < 2; ++pass) {
    FitOwnerColumns(widths, ClientWidth, Rows, TextWidth);
    ShareNameColumns(widths, ClientWidth);
  }
  return widths;
}

void AdjustAfterResize(TSummaryWidths& Widths, int Resized, int ClientWidth) {
  // The fixed column numbers used below need a complete set; a shorter one is left as it is.
  if (Widths.size() < static_cast<size_t>(kSummaryColumnCount))
    return;
  int total = 0;
  for (int width : Widths)
    total += width;
  // Skips the column just dragged, so its new width stands and the others make up the difference.
  auto add = [&](std::initializer_list<int> Columns, int Amount) {
    for (int column : Columns)
      if (column != Resized)
        Widths[static_cast<size_t>(column)] += Amount;
  };
  if (total < ClientWidth) {
    const bool name_resized = Resized == scSourceName || Resized == scTargetName;
    // If one name column was dragged, the other takes the whole gap. With 100 to fill, that is 100
    // for the one left, or 50 for each when some other column was dragged.
    add({scSourceName, scTargetName}, name_resized ? ClientWidth - total : (ClientWidth - total) / 2);
    return;
  }
  if (total == ClientWidth)
    return;
  const int excess = total - ClientWidth;
  // Once either owner is below 100, the owners are spared and the reduction is asked of the name
  // columns alone.
  if (Widths[scSourceOwner] < 100 || Widths[scTargetOwner] < 100) {
    add({scSourceName, scTargetName}, -(excess / 2));
    return;
  }
  const bool shared_resized = Resized == scSourceOwner || Resized == scSourceName || Resized == scTargetName ||
                              Resized == scTargetOwner;
  // The divisor is the number of columns that can still give way: an excess of 120 takes 40 from
  // each of three, or 30 from each of four.
  add({scSourceOwner, scSourceName, scTargetName, scTargetOwner}, -(shared_resized ? excess / 3 : excess / 4));
}

TSummaryWidths ParseColumnsWidths(const std::string& Text, int Count) {
  // The result has Count entries however short the text is, and those without a value stay 0.
  TSummaryWidths widths(static_cast<size_t>(std::max(Count, 0)), 0);
  size_t at = 0;
  for (int column = 0; column < Count && at <= Text.size(); ++column) {
    const size_t comma = Text.find(',', at);
    const std::string entry = Text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    // An empty rest after the last comma is the end of the list, not an entry; an empty entry
    // between two commas still counts.
    if (entry.empty() && comma == std::string::npos)
      break;
    char* end = nullptr;
    const long value = std::strtol(entry.c_str(), &end, 10);
    // An entry must be a number to its very end, else it becomes 10. For a Count of 5,
    // "100,,abc,80" gives 100, 10, 10, 80, 0.
    widths[static_cast<size_t>(column)] = !entry.empty() && end && *end == '\0' ? static_cast<int>(value) : 10;
    if (comma == std::string::npos)
      break;
    at = comma + 1;
  }
  return widths;
}

int ColumnsWidthsCount(const std::string& Text) {
  if (Text.empty())
    return 0;
  const auto commas = static_cast<int>(std::count(Text.begin(), Text.end(), ','));
  // A closing comma, as SummaryWidthsText writes it, starts no new entry: "60,80," and "60,80"
  // both count 2.
  return Text.back() == ',' ? commas : commas + 1;
}

int SummaryColumnMinimum(int Column) {
  static const int kMinimums[kSummaryColumnCount] = {40, 50, 50, 30, 90, 88, 88, 50, 50, 85};
  return Column >= 0 && Column < kSummaryColumnCount ? kMinimums[Column] : 0;
}

TSummaryWidths StoredSummaryWidths(const std::string& Text) {
  // A text with another number of entries is refused as a whole, since its widths could not be
  // matched to the columns; the empty result tells the caller to use other widths.
  if (ColumnsWidthsCount(Text) != kSummaryColumnCount)
    return {};
  TSummaryWidths widths = ParseColumnsWidths(Text, kSummaryColumnCount);
  // Raises narrow values to the column's minimum, which also replaces the 10 that stands for an
  // unreadable entry.
  for (int column = 0; column < kSummaryColumnCount; ++column)
    widths[static_cast<size_t>(column)] = std::max(widths[static_cast<size_t>(column)], SummaryColumnMinimum(column));
  return widths;
}

std::string SummaryWidthsText(const TSummaryWidths& Widths) {
  std::string text;
  for (int width : Widths)
    text += fmt::format("{},", width);
  return text;
}

std::string SummaryOrderText(const std::vector<int>& Positions) {
  std::string text;
  // Positions are written without a separator and read back one character each, so they must lie
  // between 0 and 9.
  for (int position : Positions)
    text += std::to_string(position);
  return text;
}

std::vector<int> StoredSummaryOrder(const std::string& Text) {
  if (Text.size() != static_cast<size_t>(kSummaryColumnCount))
    return {};
  std::vector<int> positions;
  for (int column = 0; column < kSummaryColumnCount; ++column) {
    const char c = Text[static_cast<size_t>(column)];
    // A character that is not a digit falls back to the column's own index, that is, its place in
    // the default order.
    positions.push_back(c >= '0' && c <= '9' ? c - '0' : column);
  }
  return positions;
}

std::string RecordTabsOrderText(const std::vector<int>& CreationAt) {
  std::string text(4, ' ');
  for (size_t position = 0; position < CreationAt.size() && position < 10; ++position) {
    const int creation = CreationAt[position];
    // The text is indexed by creation number and holds the position: an order of 2, 0, 1, 3 gives
    // "1203". Numbers outside 0 to 3 are skipped, and a tab that does not occur keeps its blank.
    if (creation >= 0 && creation < 4)
      text[static_cast<size_t>(creation)] = static_cast<char>('0' + position);
  }
  return text;
}

int SummaryGroupStyleOfCode(int Code) { return Code >= 0 && Code <= 2 ? Code : -1; }

bool SummaryExpandedAfter(int Style, bool Expanded) {
  switch (Style) {
  case 0: return true;
  case 1: return false;
  case 2: return !Expanded;
  // Other codes, including the -1 that SummaryGroupStyleOfCode gives for an unknown one, leave the
  // group as it is.
  default: return Expanded;
  }
}

int RestoredResultsHeight(int TopHeight, int TabClientHeight) {
  // A height below 50 is not restored; seven tenths of the tab are used instead, such as 420 of
  // 600.
  return TopHeight >= 50 ? TopHeight : TabClientHeight * 7 / 10;
}

int RestoredGridHeight(int SplitHeight, int MainClientHeight) {
  // Both limits are exclusive: with a main height of 800, values from 31 to 599 are kept, and -1
  // reports that there is no usable height.
  return SplitHeight > 30 && SplitHeight < MainClientHeight * 3 / 4 ? SplitHeight : -1;
}

TScriptButtonLook ScriptButtonLookOnSelect(bool HasEntry, bool DataScripting, bool DataUpdated) {
  TScriptButtonLook look;
  look.Frame = HasEntry && !DataScripting && !DataUpdated;
  // Frame and border exclude each other, so exactly one of them is on whatever the input.
  look.PaintBorder = !look.Frame;
  return look;
}

TPanelPlace BulkDialogPlace(int PanelWidth, int PanelHeight) {
  TPanelPlace place;
  // A panel of 1000 by 600 gives a dialog of 800 by 540 at 100, 30; a panel 500 wide gives a width
  // of 405.
  place.Width = PanelWidth * 8 / 10 >= 800 ? 800 : PanelWidth * 81 / 100;
  place.Height = std::min(570, PanelHeight * 9 / 10);
  place.X = (PanelWidth - place.Width) / 2;
  place.Y = (PanelHeight - place.Height) / 2;
  return place;
}

} // namespace orv::ui
