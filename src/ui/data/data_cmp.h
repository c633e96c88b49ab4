#pragma once
// TfDataCmp: the row grid of the data compare tab. It shows the stored rows of one compared
// table, read from the table's result files only as they are painted, in two layouts (a source
// row above its target row, or source and target values side by side), one page per outcome,
// with a check box per row that chooses it for the data script, a search box that searches or
// filters, and the next and previous difference.

#include "datacompare/result_reader.h"
#include "datacompare/selection_indexer.h"
#include "ui/data/row_rules.h"
#include "ui/data/zoom_rules.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeView;
class QWidget;

namespace orv {
class TDCTable;
class TDC_Result;
class TDataCompareProject;
class TPreferences;
} // namespace orv

namespace orv::ui {

class TfDataCmp;
class TfZoomData;

/// The rows of one page of the grid: entry numbers in order (8 bytes a row), each row read from
/// the result file when it is painted.
class TRowGridModel : public QAbstractTableModel, public TGridRows {
public:
  explicit TRowGridModel(TfDataCmp& Grid) : FGrid(Grid) {}

  /// Rebuilds the rows and columns for the grid's page and layout.
  void Rebuild();
  int64_t EntryOf(int Row) const;
  const TIndexData* IndexOf(int Row) const;
  /// The grid column that header entry Position is in.
  const std::vector<THeadInfo>& Columns() const { return FColumns; }
  /// Whether a stored row is selected: the user's choice since it was read, else the file's.
  bool RowChecked(int Row) const;
  void SetRowChecked(int Row, bool Checked);
  void RowChanged(int Row);
  /// A row's outcome and its full (uncut) values by position, as the value zoom reads them.
  TZoomRow ZoomRow(int Row) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

  // TGridRows
  int Count() const override { return rowCount(); }
  bool Visible(int) const override { return true; }
  int Status(int Row) const override;
  std::vector<std::string> Cells(int Row) const override;

private:
  const TDCCellList& RowCells(int Row) const;

  TfDataCmp& FGrid;
  std::vector<THeadInfo> FColumns;
  std::vector<int64_t> FEntries;
  std::vector<TIndexData> FIndex;
  /// Checks changed by the user, by entry number, until the indexer has written them.
  std::map<int64_t, bool> FChecked;
  mutable int FCachedRow = -1;
  mutable TDCCellList FCachedCells;
};

class TfDataCmp {
public:
  explicit TfDataCmp(QWidget* Parent);
  ~TfDataCmp();
  TfDataCmp(const TfDataCmp&) = delete;
  TfDataCmp& operator=(const TfDataCmp&) = delete;

  QWidget* Widget() const { return FRoot; }
  QTreeView* Tree() const { return FTree; }
  TRowGridModel* Model() const { return FModel.get(); }

  /// Set by the tab before Load.
  TDataCompareProject* Project = nullptr;
  TDC_Result* CurrentResult = nullptr;
  /// 0 all rows, 1 different, 2 in source only, 3 in target only, 9 all but identical.
  int CurPageIndex = 0;
  bool SideBySide = false;
  /// While set (the tab generates a script), checks cannot change.
  std::function<bool()> ScriptingActive;
  /// Told after the selection counts of the table changed.
  std::function<void()> OnRecalcTabs;
  /// Told with both values before the value zoom shows, and with two empty texts and IsClosed
  /// after it closed.
  std::function<void(const std::string& Src, const std::string& Trg, bool IsClosed)> OnZoom;
  /// The tab the zoom dims and is sized after (85 %); the grid's own widget without one.
  QWidget* ParentBase = nullptr;
  TPreferences* SystemSettings = nullptr;

  /// Opens the current result's files and shows the current page; a failure leaves the grid
  /// empty with LoadError set.
  void Load();
  const std::string& LoadError() const { return FLoadError; }
  /// Shows page Index (0, 1, 2, 3 or 9).
  void RefreshView(int Index);
  void ChangeView();
  void CloseData();
  /// Checks or unchecks every row of a kind (0 all) and queues the changes.
  void ChangeSelection(int Kind, bool Selected);
  /// The check box of Row was clicked: every selected row toggles when Row is among them.
  void CheckClicked(int Row);
  /// Search or filter from the search box; false when nothing was found.
  bool FindNext(bool Previous);
  bool FilterMode = false;
  bool CaseSensitive = false;
  void ClearFilter();
  void NextDifference(int Column = -1);
  void PreviousDifference();
  /// Whether the indexer still writes selection changes.
  bool IndexerActive() { return FIndexer.Active(); }
  void WaitForIndexer() { FIndexer.WaitAll(); }
  /// The result files of which a selection change could not be written.
  std::vector<std::string> SelectionWriteFailures() { return FIndexer.FailedFiles(); }
  int FocusedRow() const;
  void FocusRow(int Row);
  /// The text shown over an empty grid; empty while rows show.
  std::string EmptyText() const;
  QLineEdit* SearchBox() const { return FSearch; }
  bool SearchFailed() const { return FSearchFailed; }
  QToolButton* Button(const std::string& Name) const;
  /// Opens the value zoom on the focused cell (a data column): the values are taken now, the
  /// zoom is shown by a queued call. Nothing without a focused data cell.
  void ZoomData();
  /// The zoom now open, nullptr when none.
  TfZoomData* Zoom() const;
  /// The error hook of the grid's handlers: the failure goes to the log with its context.
  void GeneralErrorHandler(const std::string& Message);
  /// The difference mark of a column: 1 source, 2 target column of a column with recorded
  /// differences, 0 otherwise.
  int ColumnTag(int Column) const;

  // For the model.
  TDC_Data& Data() { return FData; }
  TDCTable* MapTable() const;
  bool FilterActive() const { return FFilterActive; }

private:
  void Rebuild();
  void SaveRowSelection(const TIndexData& Entry, bool Checked);
  void ToggleRow(int Row, bool Checked);
  void CheckPartner(int Row, bool Checked, bool BothWays);
  void ShowEmptyText();
  void ShowZoom();

  QPointer<QWidget> FRoot;
  QTreeView* FTree = nullptr;
  QLineEdit* FSearch = nullptr;
  QLabel* FEmpty = nullptr;
  std::map<std::string, QToolButton*> FButtons;
  std::unique_ptr<TRowGridModel> FModel;
  QPointer<TfZoomData> FZoom;
  /// Cleared when the grid goes, for a zoom's pop-up loop that outlives it.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  TDC_Data FData;
  TIndexer2 FIndexer;
  std::string FLoadError;
  bool FFilterActive = false;
  bool FSearchFailed = false;
};

} // namespace orv::ui
