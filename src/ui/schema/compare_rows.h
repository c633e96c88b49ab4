#pragma once
// The rows of the schema compare tab's results tree, without a display: the row records built
// from a comparison's result groups (flat, by object type or by kind of difference), indexed by
// group and position; the check rule and its scopes; the count label; the sort keys and the
// row order; the column widths; the tool-bar width classes; the hints of the status and check
// cells. The tab's tree is a view over this.

#include "compare/compare_result.h"
#include "core/rtti.h"
#include "project/layouts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseList;
class TBaseObject;
class TBaseTable;
class TCompareResults;
class TProjectListItem;

/// One item row.
struct TResult {
  /// Position of the row in its group (flat: in its result group).
  int ID = 0;
  /// Index of the group row; -1 in the flat display.
  int GroupID = -1;
  /// Object type ordinal of the source object, else of the target.
  int TypeImgID = 0;
  /// TObjectStatus ordinal.
  int StateImgID = 0;
  std::string SourceName, TargetName, SourceOwner, TargetOwner;
  bool Selected = false;
  TCompareResult* CResult = nullptr;
  TBaseList* PropertyList = nullptr;
  /// Cleared by the filter for a hidden row.
  bool Visible = true;
  bool NotSupported = false;
  bool FromDepend = false;
  int Status = 0;
  bool ForceRecreate = false;
  TDateTime SrcModified = 0, TgtModified = 0;
  /// 1: a temporal-table difference the scripts hide (see TemporalSpecial).
  int Special = 0;

  TObjectStatus ObjectStatus() const { return static_cast<TObjectStatus>(StateImgID); }
  /// The row shows a check box: a real difference of a supported object.
  bool CanCheck() const;
};

/// One group row.
struct TResultGroup {
  int GroupID = 0;
  std::string GroupName;
  /// 0 by object type, 1 by difference.
  int GroupType = 0;
  int Total = 0, NotInSource = 0, NotInTarget = 0, Different = 0, Same = 0, Children = 0;
  int GroupObjectType = 0;
  bool NotSupported = false;
};

/// The key under which an unchecked row is kept on its project list entry (in memory only):
/// the object type and the four names, each part ended by a separator no name holds.
std::string UnselectedKey(const TResult& Row);

/// The row and group records of one comparison for one grouping.
class TCompareRows {
public:
  /// Builds the records; without results (nil) HasResults is false and there are no rows.
  /// Results of SQL Server system schemas are removed from their result groups first.
  void Build(TCompareResults* Results, TGroupStyle Style);
  void Clear();

  bool HasResults() const { return FResults != nullptr; }
  TCompareResults* Results() const { return FResults; }
  TGroupStyle Style() const { return FStyle; }
  bool Grouped() const { return FStyle != TGroupStyle::gsNone; }
  /// Whether the comparison wrote difference log lines (the Log button shows).
  bool HasLogLines() const { return FHasLogLines; }

  // Counts over the whole comparison.
  int Total = 0, TotalDiff = 0, TotalNIS = 0, TotalNIT = 0, TotalSame = 0;

  /// The group rows (none in the flat display).
  const std::vector<TResultGroup>& Groups() const { return FGroups; }
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  /// The rows under a group; Group -1 the rows of the flat display.
  int RowCount(int Group) const;
  /// The row at Position under Group (-1: flat); nil outside.
  TResult* Row(int Group, int Position) const;
  /// Every item row, in the order they were made.
  const std::vector<std::unique_ptr<TResult>>& AllRows() const { return FRows; }
  /// The position of a row inside its group's current order; -1 when it is not there.
  int PositionOf(const TResult* Row) const;

  /// Reorders the rows inside each group (and the flat rows) with a stable sort.
  void SortRows(const std::function<bool(const TResult&, const TResult&)>& Less);

private:
  void AddGroupResults(int ResultGroup, int GroupID, int Offset, std::vector<TResult*>& Into);
  std::unique_ptr<TResult> MakeRow(TCompareResult& Result, bool NotSupported) const;

  TCompareResults* FResults = nullptr;
  TGroupStyle FStyle = TGroupStyle::gsNone;
  bool FHasLogLines = false;
  std::vector<TResultGroup> FGroups;
  std::vector<std::unique_ptr<TResult>> FRows;
  /// Per group the rows in display order; in the flat display one list.
  std::vector<std::vector<TResult*>> FGroupRows;
  std::vector<TResult*> FFlatRows;
};

// ---- Checks ----

/// The check rule of one row. Column 3 toggles the automatic mapping of a table with mapped
/// columns; column 4 sets the check by Action (0 toggle; 1, 3, 5, 7 check; 2, 4, 6, 8 uncheck)
/// of a row that shows a box, and keeps the entry's unselected keys in step. Returns true when
/// the row changed.
bool WantCheckRow(TResult& Row, int Column, int Action, TProjectListItem* Entry);

/// The rows an action of CheckSelectedRows reaches: 0 to 2 the visible rows among Selection;
/// 3, 4 every visible row; 5, 6 the visible rows of Group; 7, 8 every row, hidden ones too.
std::vector<TResult*> CheckScope(const TCompareRows& Rows, int Action,
                                 const std::vector<TResult*>& Selection, int Group);

/// Applies the check rule (column 4) with Action to the rows of its scope.
void CheckRows(const TCompareRows& Rows, int Action, const std::vector<TResult*>& Selection,
               int Group, TProjectListItem* Entry);

/// Unchecks every row whose key the entry keeps as unselected.
void ReinstateUnSelected(const TCompareRows& Rows, TProjectListItem* Entry);

/// The count label and the number of checked rows.
struct TCheckedCount {
  std::string Text;
  int Checked = 0;
};
TCheckedCount CountChecked(const TCompareRows& Rows);

// ---- Sorting ----

/// The column a sort key of the item panel's sort list sorts; a key outside 0..9 is its own
/// column.
int SortKeyColumn(int Key);
/// The names of the sort keys 0..9.
const std::vector<std::string>& SortKeyNames();

/// What GoSort decides: the active sort key, the column and the direction.
struct TSortChoice {
  int ActiveSortCol = 0;
  int Column = -1;
  bool Desc = false;
  /// The value stored in the layout's ResultsSort.
  int Stored = 0;
};
TSortChoice ChooseSort(int HitCol, bool Desc, bool FromClick);
/// The sort a stored ResultsSort restores (FromClick false).
TSortChoice RestoreSort(int ResultsSort);

/// Orders two rows for Column under the active sort key; TypeName gives column 0's text.
/// Case-insensitive; negative, 0 or positive.
int CompareRowsFor(const TResult& A, const TResult& B, int Column, int ActiveSortCol,
                   const std::function<std::string(const TResult&)>& TypeName);

/// The text of an item cell (columns 0 to 6); ShowModDate adds the "Modified:" line.
std::string CellText(const TResult& Row, int Column, bool ShowModDate,
                     const std::function<std::string(const TResult&)>& TypeName);

/// What a reader says for an item cell: CellText on one line; the status cell's status name
/// ("Modified"); for the check cell of a row that shows a box "Check " with the object's type
/// and name, else nothing.
std::string CellAccessibleText(const TResult& Row, int Column, bool ShowModDate,
                               const std::function<std::string(const TResult&)>& TypeName);

// ---- Columns and tools ----

struct TColumnWidths {
  int Widths[7] = {};
  bool OwnersVisible = true;
};
/// The column widths for a tree ClientWidth wide. SessionColZero is the Type column's width on
/// wide trees (raised from 40 to 140 on first use).
TColumnWidths EvenColumns(int ClientWidth, bool WithoutOwners, int& SessionColZero);

/// The result columns as the compare layout keeps them: each column's position, its alignment
/// ('L', 'C' or 'R') and its width, in column order.
struct TColumnsLayout {
  int Position[7] = {0, 1, 2, 3, 4, 5, 6};
  char Align[7] = {'C', 'L', 'L', 'C', 'C', 'L', 'L'};
  int Width[7] = {};
  /// The sum of the widths read.
  int StoredTotal = 0;
};
/// Reads the layout's three strings over Current: a missing or non-digit position leaves the
/// designed one, a missing or unknown alignment leaves the current one, a width that is no number
/// reads 10 and a missing one 0.
TColumnsLayout ReadColumnsLayout(const std::string& Order, const std::string& Align, const std::string& Widths,
                                 const TColumnsLayout& Current = {});
/// The three strings back: a position digit, an alignment letter, a width and a comma per column.
void WriteColumnsLayout(const TColumnsLayout& Columns, std::string& Order, std::string& Align, std::string& Widths);
/// Whether the stored widths are used rather than computed ones for a tree ClientWidth wide.
bool UseStoredWidths(const std::string& Order, bool IsNew, bool ManualColumnsSz, int StoredTotal, int ClientWidth);

/// Which tool buttons show their captions for a client width.
struct TToolStates {
  bool Compact = false;
  int OtherClass = 0;
  bool DependCaptions = true; // bIgnoreDep and bAllowDrops
  bool SingleCaption = true;
  bool AlertsCaption = true;
  bool LogCaption = true;
};
TToolStates ToolStates(int ClientWidth, bool AlertsVisible, bool LogVisible);

// ---- Hints ----

/// The hint of the status cell (column 3) and of the check cell (column 4).
std::string StatusHint(const TResult& Row, bool Switched);
/// The small-list pictures of a row's status cell: the status and its badge (-1: none).
struct TStatusImages {
  int Status = 0;
  int Badge = -1;
};
TStatusImages StatusImages(const TResult& Row, bool Switched);
/// The small-list picture of a row's check cell: checked, an empty box, or no box.
int CheckImage(const TResult& Row);
std::string CheckHint(const TResult& Row, bool DependIgnored);
/// The hint of a modified table with mapped columns.
std::string AutoMapHint(const TBaseTable& Table, bool StopAutoMap);

} // namespace orv
