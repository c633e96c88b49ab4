#pragma once
// TDataCompareSummary: the summary grid of the data compare tab: one row per compared table with
// the counts of each outcome and what is chosen for the script. It owns the grid and its model,
// the result filter's run with its counts, the find over the tables, what clicks and Space
// choose, the header's check areas and sort, and the columns' widths, order and alignment as the
// compare layout keeps them. The tab hosts it; what it asks of the tab is
// TDataCompareSummaryHost.

#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QTreeView;
class QPoint;
class QString;
class QWidget;

namespace orv {
class TBaseList;
class TCompareLayout;
class TDC_Result;
class TDataCompareProject;
class TFilterList;
} // namespace orv

namespace orv::ui {

class TSummaryModel;

/// What the summary asks of the data compare tab it belongs to.
class TDataCompareSummaryHost {
public:
  virtual ~TDataCompareSummaryHost() = default;
  /// No run has been loaded, or one is pending: the grid takes no command.
  virtual bool SummaryIdle() const = 0;
  /// The data script is being made: the choices are read-only.
  virtual bool SummaryReadOnly() const = 0;
  /// The loaded run's project; nil before the first load.
  virtual TDataCompareProject* SummaryProject() const = 0;
  /// The result filter; nil before the first load.
  virtual TFilterList* ResultFilter() const = 0;
  virtual TCompareLayout* SummaryLayout() const = 0;
  /// A choice changed: Kind of Result (nil: of every table) is now Chosen; the row grid showing
  /// that table follows.
  virtual void ChoiceChanged(const TDC_Result* Result, int Kind, bool Chosen) = 0;
  /// Clicked choices changed: the counters follow.
  virtual void ChoicesCounted() = 0;
  /// The filter ran: the info strip shows its counts; with nothing left shown the row grid goes.
  virtual void SummaryFiltered() = 0;
  /// The columns' widths changed: the layout is saved.
  virtual void SummaryColumnsChanged() = 0;
  /// The grid's viewport was resized.
  virtual void SummaryResized() = 0;
  /// The focused row changed.
  virtual void SummaryFocusChanged() = 0;
};

class TDataCompareSummary {
public:
  explicit TDataCompareSummary(TDataCompareSummaryHost& Host);
  ~TDataCompareSummary();
  TDataCompareSummary(const TDataCompareSummary&) = delete;
  TDataCompareSummary& operator=(const TDataCompareSummary&) = delete;

  /// Makes the grid in Parent; Find is the tab's find box (Escape in it clears it).
  QTreeView* Build(QWidget* Parent, QLineEdit* Find);
  QTreeView* Tree() const { return FTree; }
  TSummaryModel* Model() const { return FModel.get(); }
  /// The grid shows these results (nil: none); the columns can be resized by hand.
  void SetResults(TBaseList* Results);
  /// The table of grid row Row; nil without one.
  TDC_Result* CurrentResult(int Row) const;
  /// The focused grid row; -1 for none.
  int FocusedRow() const;

  // ---- The result filter ----
  /// Hides the rows the result filter hides and counts both; the first shown row takes the
  /// focus when the focused one was hidden.
  void ApplyFilter();
  int TotalFiltered() const { return FTotalFiltered; }
  int TotalAfterFilter() const { return FTotalAfterFilter; }
  void ResetCounts() { FTotalFiltered = FTotalAfterFilter = 0; }
  void MakeFirstFocusNode(bool Force);

  // ---- Choices ----
  /// Flips the three kinds of rows: Action 3 or 4 every visible row, any other the selected
  /// ones (Space on the summary). Nothing while the script is made.
  void CheckSelectedRows(int Action);
  /// A click on a count or options cell (Option 1 to 3 in the options column).
  void CellClicked(int Row, int Column, int Option = 0);
  void SelectAllOfKind(int Kind, bool Value);
  /// The focused row painted again (its table's choices changed in the row grid).
  void RepaintFocusedRow();
  /// The hint over a point of the grid's viewport: in the options column the hint of the icon
  /// under it; elsewhere the cell's hint, only when the cell cannot show its text whole. Empty:
  /// no hint.
  QString HintAt(const QPoint& At) const;

  // ---- Header, sort, find ----
  /// A click on the header at X pixels into column Column: the check areas of the count
  /// columns, a widening of a narrow count column, and the sort.
  void HeaderClicked(int Column, int X);
  /// Find from the find box: forward, backward, or clearing it.
  void RunFind(bool Next, bool Clear);
  bool FindIgnoreOwner = false;
  bool FindCaseSensitive = false;
  /// The find box's right button: shown once a search ran, hidden when it is cleared.
  QAction* FindClearButton = nullptr;

  // ---- Columns ----
  /// The columns' widths, order and alignment from the compare layout: the stored widths when
  /// the layout is kept by hand (a list of another length is not used), else the even widths.
  /// True when the layout keeps its arrangement (saved automatically or by hand).
  bool ApplyColumns();
  /// Writes the columns' order, alignment and widths into the compare layout.
  void SaveColumns();
  /// The even widths for the grid's width (and then the layout is saved).
  void SetEvenColumns(bool AllowProcessMsg);
  /// The grid changed its width: even widths unless the layout is kept by hand and still fits.
  void Resized();
  /// The user resized Column: the name and owner columns take up the slack or the excess.
  void ColumnResized(int Column);
  /// Expands (0), collapses (1) or toggles (2) every top-level row.
  void ExpandContract(int Style);

private:
  std::vector<int> Widths() const;
  /// Sets every column's width, no resize handling meanwhile.
  void ApplyWidths(const std::vector<int>& Widths);
  bool ReadOnlyRefused();
  bool ManualLayout() const;

  TDataCompareSummaryHost& FHost;
  std::unique_ptr<TSummaryModel> FModel;
  QTreeView* FTree = nullptr;
  QLineEdit* FFind = nullptr;
  bool FChangingColSize = false;
  int FSortColumn = -1;
  bool FSortDescending = false;
  int FTotalFiltered = 0;
  int FTotalAfterFilter = 0;
};

} // namespace orv::ui
