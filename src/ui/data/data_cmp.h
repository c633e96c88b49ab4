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
#include "ui/widgets/cmp_notice.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPalette;
class QObject;
class QStyledItemDelegate;
class QAction;
class QLineEdit;
class QToolButton;
class QTreeView;
class QWidget;

namespace orv {
class TDCTable;
class TDC_Result;
class TCompareLayout;
class TDataCompareProject;
class TPreferences;
} // namespace orv

namespace orv::ui {

class TVTHeaderDraw;
class TColorList;

class TfDataCmp;
class TfZoomData;

/// The rows of one page of the grid. All rows of the standard layout are the entries
/// themselves; any other view keeps the entry numbers it shows, in order (8 bytes a row), built
/// once by reading the index file in blocks, or by the filter in slices. A row's entry and
/// values are read from the result files when it is painted.
class TRowGridModel : public QAbstractTableModel, public TGridRows {
public:
  explicit TRowGridModel(TfDataCmp& Grid) : FGrid(Grid) {}

  /// Rebuilds the rows and columns for the grid's page and layout; with the filter on, the
  /// rows come from FilterSlice.
  void Rebuild();
  /// Reads the next slice of entries for the filter for about Budget milliseconds and appends
  /// the rows it accepts; false once every entry was read.
  bool FilterSlice(int BudgetMs);
  bool Filtering() const { return FFilterNext >= 0; }
  /// Changes with every rebuild: a slice scheduled for an older one does nothing.
  uint64_t Generation() const { return FGeneration; }
  int64_t EntryOf(int Row) const;
  /// The row's index entry as stored (its selection as read; RowChecked tells the current one).
  std::optional<TIndexData> IndexOf(int Row) const;
  const std::vector<THeadInfo>& Columns() const { return FColumns; }
  /// Whether a stored row is selected: the user's choice since it was read, else the file's.
  bool RowChecked(int Row) const;
  void SetRowChecked(int Row, bool Checked);
  /// Forgets the choices made by hand on rows of a kind (0 all): a bulk change decides them.
  void ForgetChecks(int Kind);
  void RowChanged(int Row);
  /// A row's outcome and its full (uncut) values by position, as the value zoom reads them.
  TZoomRow ZoomRow(int Row) const;
  /// The full value of a cell, as the zoom, the hints and the search read it.
  std::string CellValue(int Row, int Column) const;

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
  struct TCheck {
    bool Checked = false;
    int Status = 0;
  };
  const TDCCellList& RowCells(int Row) const;
  const TDCCell* CellOf(int Row, int Column) const;
  bool Accepts(const TIndexData& Entry) const;

  TfDataCmp& FGrid;
  std::vector<THeadInfo> FColumns;
  /// Every entry is a row (the entry number is the row), or the rows are FEntries.
  bool FEveryEntry = false;
  int FEveryCount = 0;
  std::vector<int64_t> FEntries;
  /// The next entry the filter reads; -1 when no filter pass runs.
  int64_t FFilterNext = -1;
  uint64_t FGeneration = 0;
  /// Checks changed by the user, by entry number, until the indexer has written them.
  std::map<int64_t, TCheck> FChecked;
  /// A block of entries around the last one read.
  mutable std::vector<TIndexData> FBlock;
  mutable int64_t FBlockFirst = -1;
  mutable int FCachedRow = -1;
  mutable TDCCellList FCachedCells;
};

/// Paints the row grid's cells in a plain font, and the cell a find matched in red on yellow
/// over its find colour, also in the selected (highlighted) row.
QStyledItemDelegate* MakeRowGridDelegate(TfDataCmp& Grid, QObject* Parent);
/// The colour layout the row grid paints from: the program's, or the built-in one before the
/// main window has made it.
const TColorList& RowGridColours();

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
  /// The tab's layout, which keeps the font size, auto-fit, filter mode and case choice.
  TCompareLayout* CompareLayout = nullptr;
  /// Makes the highlight and search-box timers (the Qt timer when empty); set before use.
  TNoticeTimerFactory TimerFactory;
  /// The short beep of an empty search; the application's beep when empty.
  std::function<void()> OnBeep;
  /// Told as each guarded handler starts, with the name its failure is logged under, and at each
  /// step of the check-box handler ("Check 1" to "Check 5"); a throw is that handler's failure.
  std::function<void(const std::string& Where)> FaultPoint;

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
  /// Search or filter from the search box; false when nothing was found. An empty box beeps.
  /// A search that takes long goes on in slices after this returns false (SearchRunning), and
  /// marks its row or its failure when it ends; a find asked for meanwhile is refused.
  bool FindNext(bool Previous);
  bool SearchRunning() const { return FSearchRun.has_value(); }
  /// How long a search reads rows before the event loop gets its turn.
  int SearchSliceMs = 50;
  bool FilterMode = false;
  bool CaseSensitive = false;
  /// Switches the box to filter or search mode, runs it on the box's text, stores the choice.
  void SetAsFilter(bool AsTrue);
  void SetCaseSensitive(bool Value);
  void ClearFilter();
  /// How long a filter slice reads before the event loop gets its turn.
  int FilterSliceMs = 25;
  /// A filter pass still reads rows (it yields to the event loop between slices).
  bool FilterRunning() const { return FModel->Filtering(); }
  /// Runs the rest of a filter pass at once.
  void FinishFilter();
  void NextDifference(int Column = -1);
  void PreviousDifference();
  /// A click on a column's header; with Ctrl in a column with recorded differences, to the next
  /// pair whose values there differ.
  void ColumnClicked(int Column, bool Ctrl);
  /// Highlights Row for Duration milliseconds (a find marks Column).
  void HighlightRow(int Row, THighlightMode Mode, int Column, int Duration = kHighlightMs);
  void EndHighlight();
  THighlightMode HighlightMode() const { return FHighlightMode; }
  int HighlightedRow() const { return FHighlightRow; }
  int HighlightedColumn() const { return FHighlightColumn; }
  /// The search box's border colour (RGB): red after a failed search, grey once its timer ran.
  uint32_t SearchBorder() const { return FSearchBorder; }
  TNoticeTimer* SearchTimer() const { return FSearchTimer.get(); }
  TNoticeTimer* HighlightTimer() const { return FHighlightTimer.get(); }

  /// Column widths: stored ones when the table keeps one per column, else computed.
  void SetColW();
  std::string GetColSizes() const;
  /// Keeps the column widths in the mapped table, for this layout.
  void SaveColSizes();
  /// Only the columns with recorded differences (and the keys), or all again.
  void ToggleDiffColumns();
  bool DiffColumnsOnly() const { return FDiffColumnsOnly; }
  /// The rows have differences: one-sided or different rows, or columns that differ.
  bool HasDifferences() const;
  /// The rows' font size: one up or down, or back to 8; kept in the layout.
  void ChangeFontSize(int Step);
  void DefaultFontSize();
  int FontSize() const;
  void SetAutoSize(bool Value);
  bool AutoSize() const { return FAutoSize; }
  QMenu* OptionsMenu() const { return FOptions; }
  QMenu* SearchMenu() const { return FSearchMenu; }
  /// Applies the colour group "DataGrid" to the rows.
  void SetAllColors();
  /// Whether the indexer still writes selection changes.
  bool IndexerActive() { return FIndexer.Active(); }
  /// Starts the changes queued so far and calls Then once every started change has been
  /// written and the indexer has said so, with the result files of which a change could not be
  /// written. At once when nothing is being written; else from the indexer's report, on a later
  /// turn of the event loop. A grid that goes meanwhile still answers, once its writes ended.
  void WhenIndexerIdle(std::function<void(std::vector<std::string> Failed)> Then);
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

  /// The header painter's registered columns (key, not compared, compare only), in the
  /// colours "DataGrid.Header" and "DataGrid.HeaderHot".
  const TVTHeaderDraw* HeaderDraw() const;

private:
  void Rebuild();
  void RegisterHeaderColumns();
  void SaveRowSelection(const TIndexData& Entry, bool Checked);
  void ToggleRow(int Row, bool Checked);
  void CheckPartner(int Row, bool Checked, bool BothWays);
  void ShowEmptyText();
  void ShowZoom();
  void RunFilterSlices(uint64_t Generation);
  /// Reads the running search's next slice of rows; true when it found its row now.
  bool SearchSlice();
  void MarkSearchFailed();
  void UpdateHideEqualButton();
  void UpdateFindButtons();
  void ApplyLayoutOptions();
  void StoreLayoutOptions();
  void ResetDiffColumns();
  void MakeMenus(QWidget* Tools);
  void Guard(const char* Context, const std::function<void()>& Body);
  void SelectKind(int Kind, bool Selected);
  /// Starts the indexer's batch being filled, counted until its report arrives.
  void StartIndexerBatch();
  /// A batch's report, on the main thread: the waiters go on once no batch is left unreported.
  void IndexerBatchDone();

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
  /// A search that reads its rows in slices: what it looks for and the last row it read.
  struct TSearchRun {
    std::string Text;
    bool Previous = false;
    bool CaseSensitive = false;
    int From = -1;
    uint64_t Generation = 0;
    int FirstData = 3;
  };
  std::optional<TSearchRun> FSearchRun;
  /// Batches started whose reports have not arrived yet, and who waits for the last of them.
  int FIndexerUnreported = 0;
  std::vector<std::function<void(std::vector<std::string>)>> FIndexerWaiters;
  std::string FLoadError;
  bool FFilterActive = false;
  bool FSearchFailed = false;
  uint32_t FSearchBorder = 0x808080;
  bool FDiffColumnsOnly = false;
  bool FAutoSize = false;
  /// The table whose column widths the grid shows, to keep them before another is shown.
  TDCTable* FShownTable = nullptr;
  TDataCompareProject* FShownProject = nullptr;
  bool FShownSideBySide = false;
  THighlightMode FHighlightMode = THighlightMode::hmNone;
  int FHighlightRow = -1;
  int FHighlightColumn = -1;
  std::unique_ptr<TNoticeTimer> FHighlightTimer;
  std::unique_ptr<TNoticeTimer> FSearchTimer;
  /// The rows' palette while a highlight recolours the focused row.
  std::unique_ptr<QPalette> FSavedPalette;
  QMenu* FOptions = nullptr;
  QMenu* FSearchMenu = nullptr;
  std::map<std::string, QAction*> FActions;

public:
  /// A menu item by its name (mIncSize, mDecSize, mDefault, mHideEqual, ZoomData1, mAutoSize,
  /// mSearch, mFilter, mCaseSensitive).
  QAction* Action(const std::string& Name) const;
};

} // namespace orv::ui
