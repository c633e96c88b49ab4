#pragma once
// The rules of the data compare tab's summary grid that need no window: what each cell of a
// compared table's row shows and hints, what a click selects for the data script, which rows
// the result filter hides, where a find lands, and how the columns share the width.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TDC_Result;
class TDataCompareProject;

namespace ui {

/// The summary grid's columns.
enum TSummaryColumn : int {
  scType = 0,
  scSourceOwner = 1,
  scSourceName = 2,
  scIdentical = 3,
  scInSource = 4,
  scDifferent = 5,
  scInTarget = 6,
  scTargetName = 7,
  scTargetOwner = 8,
  scOptions = 9,
  kSummaryColumnCount = 10,
};

/// Selection kinds: 0 all three, 1 in source only, 2 in target only, 3 different.
int KindOfColumn(int Column);

/// The images of the shared small list a count cell shows.
enum TSummaryImage : int {
  siUnchecked = 5,
  siChecked = 6,
  siNoRows = 7,
  siPartlyChecked = 54,
  siNone = -1,
};
/// The selection image of a count cell (columns 4 to 6); siNone for the other columns.
int SummaryCellImage(const TDC_Result& Result, int Column);
/// The text of a cell: the names, the identical count, a count ("3 (10)" when only part of the
/// kind is selected); nothing for the type and options columns.
std::string SummaryCellText(const TDC_Result& Result, int Column);
/// The hint of a cell; for the options column the hint of icon Option (1 to 3; 0 none).
std::string SummaryCellHint(const TDC_Result& Result, int Column, int Option);
/// Whether a row shows option icons: it has rows to script.
bool HasScriptableRows(const TDC_Result& Result);
/// The rows the user has left checked for the data script, over every result.
int64_t RowsCheckedForScript(const TDataCompareProject& Project);

/// The three kinds selected, then cleared as the project's initial selection says.
void ApplyInitialSelection(TDC_Result& Result, const TDataCompareProject& Project);
/// A click on a cell: a count cell with rows flips its kind; the options column flips option
/// Option (1 to 3). Returns the kind flipped (1, 3, 2), or 0 for none or an option.
int ToggleCellSelection(TDC_Result& Result, int Column, int Option);
/// Sets or clears one kind (0 all) on every result, hidden ones included.
void SelectAllOfKind(std::vector<TDC_Result*>& Results, int Kind, bool Value);

/// The four result filters: hide rows with in-source rows, with in-target rows, with
/// different rows, and rows with nothing to script.
struct TSummaryFilter {
  bool HideInSource = false;
  bool HideInTarget = false;
  bool HideDifferent = false;
  bool HideEqual = false;
};
bool IsHiddenByFilter(const TDC_Result& Result, const TSummaryFilter& Filter);

/// What a find compares.
struct TSummaryFind {
  bool IgnoreName = false;
  bool CaseSensitive = false;
  bool Previous = false;
};
/// The row a find lands on: the next visible row after Focused (before it with Previous)
/// whose names contain the trimmed Value, wrapping round and ending at Focused itself; -1 for
/// none or an empty value. Visible rows are given in display order.
int FindSummaryRow(const std::vector<const TDC_Result*>& VisibleRows, int Focused, const std::string& Value,
                   const TSummaryFind& Find);

/// What a click on the summary's header does at X pixels into column Column: check every row's
/// kind (the first 16 px of a count column), clear it (18 to 34 px), or sort (columns 1 to 8).
enum class TSummaryHeaderClick { shcNone, shcCheckAll, shcCheckNone, shcSort };
TSummaryHeaderClick SummaryHeaderClick(int Column, int X);
/// The order of two rows by column Column: names by text, letter case ignored; counts by number.
/// Negative, zero or positive; always zero for columns that do not sort (0 and 9).
int CompareSummaryRows(const TDC_Result& A, const TDC_Result& B, int Column);

/// Column widths, in column order.
using TSummaryWidths = std::vector<int>;
/// The even layout for a client width: fixed counts, owners fitted to their widest value
/// (TextWidth measures a text; at most the first 200 rows are measured), names sharing the rest.
TSummaryWidths EvenSummaryWidths(int ClientWidth, const std::vector<const TDC_Result*>& Rows,
                                 const std::function<int(const std::string&)>& TextWidth);
/// After the user resized column Resized: the slack or the excess shared out among the name and
/// owner columns.
void AdjustAfterResize(TSummaryWidths& Widths, int Resized, int ClientWidth);
/// A stored width list ("60,90,...,"): an unreadable entry counts 10, a missing one 0.
TSummaryWidths ParseColumnsWidths(const std::string& Text, int Count);
/// The number of entries of a stored width list; the comma after the last one ends the list.
int ColumnsWidthsCount(const std::string& Text);
/// The narrowest a column may be.
int SummaryColumnMinimum(int Column);
/// The widths a stored list gives every column, each at least its column's minimum; empty
/// when the list has another number of entries than there are columns (the computed widths
/// are used then).
TSummaryWidths StoredSummaryWidths(const std::string& Text);
/// Widths as stored: each followed by ",".
std::string SummaryWidthsText(const TSummaryWidths& Widths);
/// Positions as stored: each column's position as a decimal number, one after another.
std::string SummaryOrderText(const std::vector<int>& Positions);
/// The positions a stored order gives the columns: digit i for column i, its own index for a
/// character that is not a digit; empty when the text has not one character per column.
std::vector<int> StoredSummaryOrder(const std::string& Text);
/// The record tabs' order as stored: four characters, blank at first, character (creation
/// index + 1) the digit of that tab's position. CreationAt gives the creation index of the tab
/// at each position.
std::string RecordTabsOrderText(const std::vector<int>& CreationAt);

/// The grouping a style code chooses (0 none, 1 by object, 2 by difference, as the layout's
/// style ordinals); -1 for any other code, which leaves the layout's style as it is.
int SummaryGroupStyleOfCode(int Code);
/// Whether a summary row is expanded after an expand (0), collapse (1) or toggle (2); any other
/// style leaves it.
bool SummaryExpandedAfter(int Style, bool Expanded);

/// The height the results panel is given back: the stored one when at least 50, else 70% of
/// the tab's client height.
int RestoredResultsHeight(int TopHeight, int TabClientHeight);
/// The summary grid's stored height when it leaves room below it (more than 30 and less than
/// 75% of the main window's client height); -1 when the grid keeps its height.
int RestoredGridHeight(int SplitHeight, int MainClientHeight);

/// How the tab's Script button looks: a frame (in red, 255 as a colour with blue in the high
/// byte) when its tab becomes the active one and its entry neither makes nor has run a data
/// script, and the button's own border only without the frame.
struct TScriptButtonLook {
  bool Frame = false;
  int FrameColour = 255;
  bool PaintBorder = true;
};
TScriptButtonLook ScriptButtonLookOnSelect(bool HasEntry, bool DataScripting, bool DataUpdated);
/// The Script action's pictures: while the tab waits for results, and once a script is done.
constexpr int kScriptImageWaiting = 12;
constexpr int kScriptImageDone = 32;

/// A place inside a panel, relative to its top left corner.
struct TPanelPlace {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};
/// The bulk export dialog in a results panel of that size: 800 wide when 80% of the panel is
/// at least that, else 81% of it; 570 high at most, else 90% of the panel; centred.
TPanelPlace BulkDialogPlace(int PanelWidth, int PanelHeight);

} // namespace ui
} // namespace orv
