#pragma once
// TDataPage: the data page of the schema view's details panel, and the body of its query
// tabs. A query editor above a results area (the rows grid, a message strip, the bottom bar
// with refresh, actions, row limiter, data search, result sets and counts) that runs the
// editor text against the project's source connection through the controller's interactive
// service. On the panel's Data tab it shows the rows of the panel's object (a table or view)
// and keeps the rows of each object it showed; in a query tab (no object) every run replaces
// the previous results. A host only binds it, tells it the shown object and the schema, and
// forwards F6 and Create Query; everything else happens inside.

#include <QtWidgets/QWidget>

class QAbstractItemView;

#include <functional>
#include <memory>
#include <string>

namespace orv {
class TBaseObject;
class TBaseProject;
class TDataElementsList;
class TInteractService;
class TProjectListItem;
class TSchema;
class TViewLayout;
} // namespace orv

namespace orv::ui {

class TColorList;
class TfZoomDetail;
class TSynEdit;
class TDataPageWidgets;
class TScriptFiles;

/// Where SetDataSQLText puts its text.
enum class TDataTextPlace { dtpWhole, dtpSelection };

class TDataPage : public QWidget {
  Q_OBJECT
public:
  explicit TDataPage(QWidget* Parent = nullptr);
  ~TDataPage() override;

  // ---- binding --------------------------------------------------------------------------------
  /// The schema view's project entry, its project (nil: the entry's temporary connection is
  /// used) and the controller's service that runs the queries. Nothing runs before this.
  void Bind(TProjectListItem* PMItem, TBaseProject* Project, TInteractService* Service);
  /// The schema shown: its tables and views feed auto-complete and its dialect quotes the
  /// names the page writes into SQL. Nil: no completion, SQL Server quoting.
  void SetSchema(const TSchema* Schema);
  /// The tab's saved layout (row limit, limiter, sizing and clipboard ticks, editor height);
  /// nil: the defaults. The page reads it here and writes back what the user changes.
  void SetViewLayout(TViewLayout* Layout);
  /// The colour layout for the editor and grid; may be nil.
  void SetColorList(TColorList* Colors);
  /// The object whose rows the Data tab shows (a table or view); nil makes a query tab. A
  /// table or view also puts its select text (names quoted by the dialect) in the editor.
  void SetDetails(TBaseObject* Object);
  TBaseObject* Details() const { return FDetails; }

  // ---- the editor -----------------------------------------------------------------------------
  /// Replaces the whole text or the selection; the change marks go when ClearMarks is set or
  /// the editor was empty.
  void SetDataSQLText(const std::string& Value, TDataTextPlace Place, bool ClearMarks);
  std::string DataSQLText() const;
  /// A query or document tab: the text, completion unless AsTextOnly, results hidden.
  void SetQuery(const std::string& Qry, bool AsTextOnly);
  /// "SELECT * FROM <quoted name>" for the object when the editor is empty (Create Query).
  void MakeNewQuery(const TBaseObject* Focused);
  /// A schema tree drop: the select text of a table or view on an empty editor without
  /// Shift, else NodeText, inserted at the caret.
  void DropObject(const TBaseObject* Object, const std::string& NodeText, bool ShiftDown);
  /// The object of the schema tree's focused node, for a drop from the tree; unset: none.
  std::function<const TBaseObject*()> DropSourceObject;
  TSynEdit& Editor() const;
  /// The script files of the editor: a large file held there runs from disk through them.
  /// Nil (or once they are gone): the editor text runs.
  void SetScriptFiles(TScriptFiles* Files);
  /// Runs a script file from disk through the rows of the load started last; false (and the
  /// load no longer counted) when it did not start.
  bool RunScriptFile(const std::string& File, int32_t MaxRows);
  /// The load started last will not run after all.
  void ScriptFileRunAbandoned();

  // ---- runs -----------------------------------------------------------------------------------
  /// Runs the editor text (F6); refused with a status text while a load runs.
  void RunQuery();
  /// Runs the editor text limited to 10 rows.
  void ExecQuery();
  /// Shows the rows of the shown object, loading them when none are held; ForceReload
  /// discards held rows first (Refresh, the limiter, the row limit).
  void SetDataLoadFocus(bool ForceReload);
  /// Asks every load of the page to stop (before the schema view refreshes its schema).
  void StopAllData();
  /// The cancel button: the shown load stops at its next report.
  void CancelLoad();
  /// True while a load runs.
  bool AnyActiveDataRows() const;
  /// True when a load ended with an error.
  bool AnyFailedDataRows() const;
  /// The panel closes: running loads stop (waiting 30 s at most) and every row is freed.
  void CloseData();

  // ---- what the page shows (hosts and tests read it) -------------------------------------------
  QString StatusText() const;
  QString RowCountText() const;
  QString LayerCaption() const;
  QString LayerHint() const;
  /// Rows the grid shows now (it refreshes at the first and hundredth row and at the end).
  int ShownRowCount() const;
  int ActiveLoads() const { return FActiveLoads; }
  TDataElementsList& DataList() const { return *FDataList; }
  /// The clock loads' ages are measured against (TDateTime); replaceable for tests.
  void SetClock(std::function<double()> Now);
  /// Shows a cell's zoom window; a dimmed pop-up over the page's window unless replaced.
  void SetZoomPresenter(std::function<void(TfZoomDetail&)> Present);

  // ---- the grid's tools -----------------------------------------------------------------------
  QAbstractItemView& Grid() const;
  /// Whether the grid's cell at Row and Column carries its mark (painted in the focused-selection
  /// colour while its row is selected).
  bool CellMarked(int Row, int Column) const;
  QString Messages() const;
  /// Copy Cells and Copy Rows of the selected rows (the Actions menu).
  void CopyCells();
  void CopyRows();
  /// The data search: the first cell after the focused one that holds Text. It reads the rows
  /// a slice at a time, each slice after the first on a later turn of the window; a run, a
  /// clear, a close or another search ends it (nothing reported as not found). True when the
  /// first slice found the cell; else the search goes on (DataSearching) or has ended without
  /// a hit (LastDataSearchFound).
  bool FindInData(const QString& Text);
  /// The last data search that ended found its cell.
  bool LastDataSearchFound() const { return FLastSearchFound; }
  /// Ends a data search under way at its next slice.
  void StopDataSearch() { ++FSearchGeneration; }
  bool DataSearching() const { return FSearchesRunning > 0; }
  /// The zoom of the focused cell (a double click).
  void ZoomDataCell();
  /// Chooses result set Number (1-based) of a query tab (its layer menu).
  void SelectDataset(int Number);
  /// The row limiter's button and edit.
  void SetLimiterOn(bool On);
  void SetRowLimitText(const QString& Text);

signals:
  /// Each status text, as it is shown (it disappears after 6 s).
  void StatusTextChanged(const QString& Text);
  /// A load started or ended.
  void LoadsChanged(int ActiveLoads);

private:
  friend class TDataPageWidgets;
  std::unique_ptr<TDataElementsList> FDataList;
  std::unique_ptr<TDataPageWidgets> FWidgets;
  TBaseObject* FDetails = nullptr;
  int FActiveLoads = 0;
  /// Counts searches and the events that end one: a search goes on while it holds its own.
  uint64_t FSearchGeneration = 0;
  /// Searches under way: one, or a second started from the window's events during the first.
  int FSearchesRunning = 0;
  bool FLastSearchFound = false;
  struct TDataSearch;
  bool ContinueDataSearch(const std::shared_ptr<TDataSearch>& Search);
  void EndDataSearch(TDataSearch& Search);
};

} // namespace orv::ui
