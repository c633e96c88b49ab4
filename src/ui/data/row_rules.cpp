/*
 * Decides what the row grid shows and where it moves, as free functions that keep no state between
 * calls. Selection works on a table's TDC_Result: RecordManualCheck switches a kind to manual, and
 * InitialChecked reads that state when a row is first painted. Searches and difference jumps walk
 * a TGridRows through NextVisible, so hidden rows are passed over and -1 means nothing was found.
 * The colour and width functions compute their answer from the input struct alone.
 */
#include "ui/data/row_rules.h"

#include "core/text_compare.h"

#include <algorithm>

namespace orv::ui {

namespace {

// Any status other than 1 and 2 lands on the different state, so callers test IsKindStatus first;
// otherwise an identical row would change the state of the pairs.
int& StateOf(TDC_Result& Result, int Status) {
  if (Status == 1)
    return Result.InSrcSelState;
  if (Status == 2)
    return Result.InTgtSelState;
  return Result.DiffSelState;
}

bool KindFlag(const TDC_Result& Result, int Status) {
  if (Status == 1)
    return Result.InSourceSel();
  if (Status == 2)
    return Result.InTargetSel();
  return Result.DiffSel();
}

bool IsKindStatus(int Status) { return Status >= 1 && Status <= 4; }

// From itself is not tested and may lie just outside the rows: -1 with step 1 begins at row 0,
// Count() with step -1 at the last row. Step must not be 0.
int NextVisible(const TGridRows& Rows, int From, int Step) {
  for (int row = From + Step; row >= 0 && row < Rows.Count(); row += Step)
    if (Rows.Visible(row))
      return row;
  return -1;
}

int FirstVisible(const TGridRows& Rows, bool FromEnd) {
  return FromEnd ? NextVisible(Rows, Rows.Count(), -1) : NextVisible(Rows, -1, 1);
}

// Present tells a column the row does not have from a cell whose text is empty.
std::string CellAt(const std::vector<std::string>& Cells, int Column, bool& Present) {
  Present = Column >= 0 && static_cast<size_t>(Column) < Cells.size();
  return Present ? Cells[static_cast<size_t>(Column)] : std::string();
}

} // namespace

// A different pair takes two rows, one in each of the last two counts. With counts 10, 2, 3, 4, 4,
// csDiff gives 8, csAllNoEqual 13 and csAll 23. csSourceOnly is the source half of the pairs (4);
// rows found only in the source are csMissing (2).
int32_t ViewRowCount(const std::array<int64_t, 5>& TotalRows, TCalcStyle View) {
  auto t = [&](size_t Index) { return static_cast<int32_t>(TotalRows[Index]); };
  switch (View) {
  case TCalcStyle::csAll:
  case TCalcStyle::csSource: return t(0) + t(1) + t(2) + t(3) + t(4);
  case TCalcStyle::csDiff:
  case TCalcStyle::csSourceDiff: return t(3) + t(4);
  case TCalcStyle::csMissing: return t(1);
  case TCalcStyle::csAdded: return t(2);
  case TCalcStyle::csEqual: return t(0);
  case TCalcStyle::csSourceOnly: return t(3);
  case TCalcStyle::csTargetDiff: return t(4);
  case TCalcStyle::csAllNoEqual: return t(1) + t(2) + t(3) + t(4);
  }
  return 0;
}

int ViewRestriction(TCalcStyle View) {
  switch (View) {
  case TCalcStyle::csAll:
  case TCalcStyle::csSource: return 0;
  case TCalcStyle::csDiff:
  case TCalcStyle::csSourceDiff: return 3;
  case TCalcStyle::csMissing: return 1;
  case TCalcStyle::csAdded: return 2;
  case TCalcStyle::csEqual: return 0;
  case TCalcStyle::csAllNoEqual: return 9;
  case TCalcStyle::csSourceOnly:
  case TCalcStyle::csTargetDiff: return -1;
  }
  return -1;
}

int KindOfPage(int PageIndex) {
  switch (PageIndex) {
  case 1: return 3;
  case 2: return 1;
  case 3: return 2;
  default: return 0;
  }
}

// Both rows of a pair belong to kind 3. An identical row belongs to no kind, so it fails even for
// kind 0.
bool RowMatchesKind(int Status, int Kind) {
  if (Status == 1)
    return Kind == 0 || Kind == 1;
  if (Status == 2)
    return Kind == 0 || Kind == 2;
  if (Status == 3 || Status == 4)
    return Kind == 0 || Kind == 3;
  return false;
}

bool InitialChecked(const TDC_Result& Result, int Status, bool EntrySelected, int ManualSelect) {
  if (!IsKindStatus(Status))
    return EntrySelected;
  const int state = Status == 1 ? Result.InSrcSelState : Status == 2 ? Result.InTgtSelState : Result.DiffSelState;
  if (state == 1)
    return true;
  if (state != 2)
    return false;
  // The kind is in manual state here: 2 is a row checked by hand, 1 one unchecked by hand, and any
  // other value leaves the decision to the kind's flag.
  if (ManualSelect == 2)
    return true;
  if (ManualSelect == 1)
    return false;
  return KindFlag(Result, Status);
}

// Call this once per real change: the count moves on every call and is not compared with the row's
// former check, so checking a row twice adds 2. For a pair, the row with status 3 moves
// DiffSelTotal and the row with status 4 only sets the state.
void RecordManualCheck(TDC_Result& Result, int Status, bool Checked) {
  if (!IsKindStatus(Status))
    return;
  StateOf(Result, Status) = 2;
  Result.HadManual = false;
  const int64_t step = Checked ? 1 : -1;
  if (Status == 1)
    Result.InSrcTotal += step;
  else if (Status == 2)
    Result.InTgtTotal += step;
  else if (Status == 3)
    Result.DiffSelTotal += step;
}

// A search of text held in memory: it has no failure of its own to report (ICU maps a text that
// is not UTF-8 as replacement characters), so the search's own guard is the only one it needs.
bool CompareData(const std::string& Text, const std::string& Buffer, bool CaseSensitive) {
  // std::string::find reports an empty text as found at position 0, so without this guard an empty
  // search would stop at the first cell.
  if (Text.empty() || Buffer.empty())
    return false;
  if (CaseSensitive)
    return Buffer.find(Text) != std::string::npos;
  auto ascii = [](const std::string& Value) {
    return std::all_of(Value.begin(), Value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // Plain ASCII texts compare without the full case mapping, which most values need not.
  if (ascii(Text) && ascii(Buffer)) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(Buffer.begin(), Buffer.end(), Text.begin(), Text.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != Buffer.end();
  }
  return AnsiLowerCase(Buffer).find(AnsiLowerCase(Text)) != std::string::npos;
}

int RowOutcomeImage(int Status) {
  switch (Status) {
  case 1: return roiInSource;
  case 2: return roiInTarget;
  case 3:
  case 4: return roiDifferent;
  default: return roiIdentical;
  }
}

std::string RowCellHint(const std::string& Value) {
  std::string hint = Value.substr(0, 128);
  // Only a lowercase "0x" at the very start counts. A value of "0x" and 200 digits is cut to 128
  // characters and becomes two lines of 64, the first holding the prefix and 62 digits.
  if (hint.rfind("0x", 0) != 0)
    return hint;
  std::string lines;
  for (size_t at = 0; at < hint.size(); at += kRowHexHintLine) {
    if (at > 0)
      lines += '\n';
    lines += hint.substr(at, kRowHexHintLine);
  }
  return lines;
}

// The focused row is not searched, and the walk ends at the last row without wrapping round. A
// stop by Yield returns the same -1 as no match, so the caller has to remember which of the two it
// was.
int DoSearch(const TGridRows& Rows, int Focused, const std::string& Text, bool Previous, bool CaseSensitive,
             int& Column, int FirstData, const std::function<bool(int Row)>& Yield) {
  Column = -1;
  const int step = Previous ? -1 : 1;
  int row = Focused >= 0 ? NextVisible(Rows, Focused, step) : FirstVisible(Rows, Previous);
  for (; row >= 0; row = NextVisible(Rows, row, step)) {
    if (Yield && !Yield(row))
      return -1;
    const std::vector<std::string> cells = Rows.Cells(row);
    // A negative FirstData cast to size_t would be a huge index and skip every cell, hence the
    // lower bound of 0.
    for (size_t at = static_cast<size_t>(std::max(FirstData, 0)); at < cells.size(); ++at) {
      if (CompareData(Text, cells[at], CaseSensitive)) {
        Column = static_cast<int>(at);
        return row;
      }
    }
  }
  return -1;
}

int GotoNextDifference(const TGridRows& Rows, int Focused, int Column, bool SideBySide) {
  const int start = Focused >= 0 ? Focused : FirstVisible(Rows, false);
  for (int row = start < 0 ? -1 : NextVisible(Rows, start, 1); row >= 0; row = NextVisible(Rows, row, 1)) {
    const int status = Rows.Status(row);
    if (status == 0)
      continue;
    if (Column == -1)
      return row;
    // Only the source row of a pair starts a comparison; its target row is taken to be the next
    // visible row. Rows on one side only have no counterpart to compare.
    if (status != 3)
      continue;
    if (SideBySide)
      return row;
    bool present = false;
    const std::string source = CellAt(Rows.Cells(row), Column, present);
    if (!present)
      return row;
    const int partner = NextVisible(Rows, row, 1);
    if (partner < 0)
      return -1;
    bool partner_present = false;
    const std::string target = CellAt(Rows.Cells(partner), Column, partner_present);
    if (partner_present && target != source)
      return partner;
    // Continues behind the pair. With statuses 0, 3, 4, 3, 4 and focus on row 0, rows 1 and 2 are
    // compared first; if they agree in Column, row becomes 2, the loop moves to 3, and a
    // difference there returns row 4.
    row = partner;
  }
  return -1;
}

int GotoPreviousDifference(const TGridRows& Rows, int Focused) {
  const int start = Focused >= 0 ? Focused : Rows.Count();
  // There is no column test here, so going up through a pair stops at its target row first and at
  // its source row on the next call.
  for (int row = NextVisible(Rows, start, -1); row >= 0; row = NextVisible(Rows, row, -1))
    if (Rows.Status(row) != 0)
      return row;
  return -1;
}

namespace {

TGridColour GridNamed(const char* Name) { return {Name, 0, false}; }
TGridColour GridFixed(uint32_t Rgb) { return {{}, Rgb, true}; }

const char* GridOutcomeColour(int Status) {
  switch (Status) {
  case 1: return "DataGrid.InSource";
  case 2: return "DataGrid.InTarget";
  case 3:
  case 4: return "DataGrid.Different";
  default: return "DataGrid.Normal";
  }
}

} // namespace

// The first matching rule wins: a running highlight hides every other colour, then come the rules
// for data columns, and the row's outcome colour is the fallback.
TGridColour CellBackground(const TCellPaint& Cell) {
  if (Cell.Highlight != THighlightMode::hmNone) {
    if (Cell.Highlight == THighlightMode::hmFind && Cell.MatchedCell)
      return GridNamed("DataGrid.Find");
    return GridFixed(Cell.Highlight == THighlightMode::hmFind ? kFindHighlightRgb : kDiffHighlightRgb);
  }
  const bool identical_key = Cell.Status == 0 && Cell.IsIndex;
  if (!Cell.SideBySide) {
    if (Cell.DataColumn) {
      if (identical_key)
        return GridNamed("DataGrid.Index");
      if (Cell.NotCompared)
        return GridNamed("DataGrid.NotCompared");
      if (Cell.Differs && (Cell.Status == 3 || Cell.Status == 4))
        return GridNamed("DataGrid.Different");
    }
    return GridNamed(GridOutcomeColour(Cell.Status));
  }
  if (Cell.DataColumn) {
    if (!Cell.IsIndex && !Cell.TgtCol) {
      if (Cell.NotCompared || Cell.Differs)
        return GridNamed("DataGrid.NotCompared");
    } else {
      if (identical_key)
        return GridNamed("DataGrid.Index");
      if (Cell.Tag == 2 && Cell.Differs)
        return GridNamed("DataGrid.NotCompared");
    }
  }
  // Side by side, a pair row takes the colour of its side: status 3 becomes 1 (DataGrid.InSource)
  // and 4 becomes 2 (DataGrid.InTarget).
  const int side_status = Cell.Status == 3 ? 1 : Cell.Status == 4 ? 2 : Cell.Status;
  return GridNamed(GridOutcomeColour(side_status));
}

TGridColour CellTextColour(const TCellPaint& Cell) {
  if (Cell.Highlight != THighlightMode::hmNone)
    return Cell.Highlight == THighlightMode::hmFind && Cell.MatchedCell ? GridFixed(0xFF0000)
                                                                          : GridNamed("DataGrid.Normal");
  // Later rules overwrite earlier ones. A cell with status 1 and tag 2 gets 0x0000FF, but if it is
  // also a differing data column it goes back to DataGrid.InSource.
  TGridColour colour = GridNamed(GridOutcomeColour(Cell.Status));
  if (Cell.Tag == 2 && (Cell.Status == 1 || Cell.Status == 2))
    colour = GridFixed(0x0000FF);
  if (Cell.DataColumn && Cell.Differs) {
    if (!Cell.SideBySide || Cell.Status <= 2)
      colour = Cell.Status == 3 ? GridFixed(0x008000) : GridNamed(GridOutcomeColour(Cell.Status));
    else
      colour = GridNamed(Cell.Tag == 2 ? "DataGrid.InTarget" : "DataGrid.InSource");
  }
  return colour;
}

std::vector<int> ParseColSizes(const std::string& Text) {
  std::vector<int> widths;
  std::string number;
  auto take = [&]() {
    // Nine digits at most keep std::stoi within int, where a longer number could make it throw. An
    // empty entry or a sign also ends the list: "35,60,-5,80" gives 35 and 60.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
      return false;
    widths.push_back(std::stoi(number));
    number.clear();
    return true;
  };
  for (char c : Text) {
    if (c == ' ')
      continue;
    if (c != ',') {
      number += c;
      continue;
    }
    if (!take())
      return widths;
  }
  // ColSizesText ends its text with a comma, so nothing is left over here; a last number without a
  // comma is still taken.
  if (!number.empty())
    take();
  return widths;
}

std::string ColSizesText(const std::vector<int>& Widths) {
  std::string text;
  for (int width : Widths)
    text += std::to_string(width) + ",";
  return text;
}

TColWidths ComputeColWidths(const TColWidthInput& Input) {
  const size_t count = Input.Visible.size();
  TColWidths out;
  // Stored widths are used whole or not at all: after a change in the number of columns they no
  // longer fit and are computed anew.
  if (count > 0 && Input.Stored.size() == count) {
    out.Widths = Input.Stored;
    return out;
  }
  out.Widths.assign(count, 0);
  const std::vector<int> leading = Input.SideBySide ? std::vector<int>{35, 60} : std::vector<int>{35, 37, 60};
  const size_t first = leading.size();
  int left = 0;
  int visible = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i < first) {
      out.Widths[i] = leading[i];
      if (Input.Visible[i])
        left += leading[i];
    }
    visible += Input.Visible[i] ? 1 : 0;
  }
  const int data_columns = visible - static_cast<int>(first);
  int width = 60;
  out.AutoResize = true;
  if (data_columns >= 1) {
    // With 1000 client width, 132 for the leading columns, 17 for the scroll bar and 4 data
    // columns, each gets 851 / 4 = 212. With 12 columns the share is 70, so each gets 75 and
    // stretching is switched off. Without data columns this division is skipped.
    width = (Input.ClientWidth - left - Input.ScrollBarWidth) / data_columns;
    if (width <= 75) {
      width = 75;
      out.AutoResize = false;
    }
  }
  int total = left;
  for (size_t i = first; i < count; ++i) {
    int column_width = width;
    if (Input.AutoSize && Input.Visible[i]) {
      const int caption = i < Input.CaptionWidths.size() ? Input.CaptionWidths[i] + 24 : 0;
      column_width = std::max(width, caption);
    }
    out.Widths[i] = column_width;
    if (Input.Visible[i]) {
      total += column_width;
      // Columns widened to their captions are not shrunk again. In the case of four columns above,
      // a caption of 300 makes one column 324, the total 1092 exceeds 1000, and the header must
      // not stretch.
      if (Input.AutoSize && total > Input.ClientWidth)
        out.AutoResize = false;
    }
  }
  return out;
}

} // namespace orv::ui
