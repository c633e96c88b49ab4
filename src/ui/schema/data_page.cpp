/*
 * Connects the page's controls, held in FWidgets, with the result sets and loads, held in
 * FDataList. A run first ends any data search, refuses to start beside an active load, clears the
 * display and then starts its rows; a start that fails must be closed with LoadEnded, since no
 * report will follow. The grid model reads the list's rows in place, so whatever frees rows has to
 * end a search as well. Searches run in slices from timer events and compare their generation
 * number with the page's before touching a row.
 */
#include "ui/schema/data_page.h"

#include "ui/schema/data_page_widgets.h"
#include "ui/schema/editor_look.h"
#include "ui/schema/hot_row_delegate.h"
#include "ui/widgets/vt_table_setup.h"
#include "ui/theme/qt_colors.h"

namespace orv::ui {

// ---- TDataPage -------------------------------------------------------------------------------

TDataPage::TDataPage(QWidget* Parent)
    : QWidget(Parent), FDataList(std::make_unique<TDataElementsList>()) {
  setObjectName(QStringLiteral("pData"));
  FWidgets = std::make_unique<TDataPageWidgets>(*this);
  // The unique_ptr is to be the sole owner, so the object must not also have a Qt parent that
  // would delete it.
  FWidgets->setParent(nullptr);
  FWidgets->RestoreLayout();
  FWidgets->PresentZoom = [this](TfZoomDetail& Zoom) {
    Dlg().PopWithDim(window(), &Zoom, Zoom.DataSQL());
  };
}

// FSearchesRunning matches the number of wait cursors pushed by FindInData, one for each search,
// so the loop pops exactly those. The pending slice timers have the page as their context object
// and go with it, which means EndDataSearch is not reached for them.
TDataPage::~TDataPage() {
  StopDataSearch();
  // A search's next slice never runs now: the cursor it set goes back.
  for (; FSearchesRunning > 0; --FSearchesRunning)
    QApplication::restoreOverrideCursor();
  // The rows go first, so that no event of theirs reaches the widgets being taken down. No
  // waiting here: a load still running loses its ticket with its rows and is told to stop.
  FDataList->Clear();
}

void TDataPage::Bind(TProjectListItem* PMItem, TBaseProject* Project, TInteractService* Service) {
  FWidgets->PMItem = PMItem;
  FWidgets->Project = Project;
  FDataList->Service = Service;
}

// Completion names are collected once here, so tables or views added to the schema later show up
// only after another call.
void TDataPage::SetSchema(const TSchema* Schema) {
  FWidgets->Schema = Schema;
  std::vector<std::string> tables, views;
  if (Schema)
    for (int i = 0; i < Schema->Tables().Count(); ++i)
      if (const auto* table = dynamic_cast<const TBaseObject*>(Schema->Tables()[i]))
        tables.push_back(table->DisplayName());
  // Casting a null schema gives null again, so without a schema both lists stay empty and CompData
  // is rebuilt from nothing. A schema that is not a TBaseSchema contributes tables only.
  if (const auto* base = dynamic_cast<const TBaseSchema*>(Schema))
    for (int i = 0; i < base->Views().Count(); ++i)
      if (const auto* view = dynamic_cast<const TBaseObject*>(base->Views()[i]))
        views.push_back(view->DisplayName());
  FWidgets->CompData = AutoCompList(tables, views);
}

void TDataPage::SetViewLayout(TViewLayout* Layout) {
  // RestoreLayout takes no argument, so the new layout has to be in place before the call.
  FWidgets->Layout = Layout;
  FWidgets->RestoreLayout();
}

void TDataPage::SetColorList(TColorList* Colors) {
  // Stored even when null, because ZoomDataCell hands it on; the colours already applied then
  // stay.
  FWidgets->Colors = Colors;
  if (!Colors)
    return;
  // The steps share one try block: if the editor's look throws, the grid, hot row and message
  // colours after it are left as they were too.
  try {
    ApplyEditorLook(*Colors, *FWidgets->DataSQL);
    Colors->GridColor("Grid", FWidgets->Grid);
    // The grid lines take the group's tree-line colour, kept by the grid's set-up.
    if (TVTTableSetup* setup = TVTTableSetup::Of(FWidgets->Grid))
      Colors->GridColor("Grid", setup);
    if (auto* hot = dynamic_cast<THotRowDelegate*>(FWidgets->Grid->itemDelegate()))
      hot->Hot = ToQColor(Colors->PaintFGColor("Grid.Hot"));
    // The message box sits where the rows do, in the editor's plain background.
    QPalette message = FWidgets->Msg->palette();
    // The palette is a copy, so the change takes effect only once it is set back.
    message.setColor(QPalette::Base, ToQColor(Colors->PaintBGColor("Editor.Normal")));
    FWidgets->Msg->setPalette(message);
  } catch (const std::exception& e) {
    // A colour layout without the editor group leaves the editor's own colours.
    AddCaughtDiagnostic("ui", e.what());
  }
}

void TDataPage::SetDetails(TBaseObject* Object) {
  // The object is kept even if it is not a data object; in that case, as with null, the editor
  // text is left alone.
  FDetails = Object;
  if (Object && IsDataObject(*Object))
    SetDataSQLText(DataSelectText(*Object, FWidgets->Dialect()), TDataTextPlace::dtpWhole,
                   /*ClearMarks=*/true);
}

void TDataPage::SetDataSQLText(const std::string& Value, TDataTextPlace Place, bool ClearMarks) {
  TSynEdit& editor = *FWidgets->DataSQL;
  // Has to be read before the text goes in, because afterwards the editor is no longer empty.
  const bool was_empty = PageEditorEmpty(editor);
  if (Place == TDataTextPlace::dtpSelection)
    editor.SetSelText(PageQ(Value));
  else
    editor.SetText(Value);
  // Text put into an empty editor becomes its unmodified starting point. Text inserted among the
  // user's own keeps the modified state and the change marks, unless ClearMarks asks otherwise.
  if (ClearMarks || was_empty) {
    editor.SetModified(false);
    editor.ClearChangeMarks();
  }
  editor.viewport()->update();
}

std::string TDataPage::DataSQLText() const { return FWidgets->DataSQL->Text(); }

TSynEdit& TDataPage::Editor() const { return *FWidgets->DataSQL; }

void TDataPage::SetScriptFiles(TScriptFiles* Files) { FWidgets->Files = Files; }

bool TDataPage::RunScriptFile(const std::string& File, int32_t MaxRows) {
  TDataRows* rows = FDataList->GetDataRows(FDetails);
  if (!rows) {
    // The rows of the load were cleared while it waited: it starts on new ones.
    rows = FDataList->GetOrNewDataRows(FWidgets->PMItem, FWidgets->SourceConnection(), FDetails);
    FWidgets->SetDataListEvents(*rows);
  }
  // A refused start sends no end report, so the load is closed here by hand.
  if (rows->RunQuery(File, MaxRows, /*FromFile=*/true))
    return true;
  FWidgets->LoadEnded();
  return false;
}

void TDataPage::ScriptFileRunAbandoned() { FWidgets->LoadEnded(); }

void TDataPage::SetQuery(const std::string& Qry, bool AsTextOnly) {
  FWidgets->CompletionEnabled = !AsTextOnly;
  FWidgets->RestoreLayout();
  SetDataSQLText(Qry, TDataTextPlace::dtpWhole, /*ClearMarks=*/false);
  FWidgets->Msg->clear();
  // The reset also ends a data search that is still going through the old rows.
  FWidgets->Model->Reset();
  FWidgets->ShowDataDisplay(TDataDisplayMode::ddmNone);
  FWidgets->Results->hide();
  FWidgets->Base->hide();
  FWidgets->DataSQL->setFocus();
}

void TDataPage::MakeNewQuery(const TBaseObject* Focused) {
  // An empty editor has nothing to select, so the insertion becomes the whole text, and
  // SetDataSQLText clears the change marks in spite of ClearMarks being false.
  if (Focused && PageEditorEmpty(*FWidgets->DataSQL))
    SetDataSQLText(DataSelectText(*Focused, FWidgets->Dialect()), TDataTextPlace::dtpSelection,
                   /*ClearMarks=*/false);
  FWidgets->DataSQL->setFocus();
}

void TDataPage::DropObject(const TBaseObject* Object, const std::string& NodeText,
                           bool ShiftDown) {
  // The node's text is the fallback: Shift, an editor with text, no object or an object that is
  // not a data object all lead to it.
  std::string text = NodeText;
  if (!ShiftDown && PageEditorEmpty(*FWidgets->DataSQL) && Object && IsDataObject(*Object))
    text = DataSelectText(*Object, FWidgets->Dialect());
  SetDataSQLText(text, TDataTextPlace::dtpSelection, /*ClearMarks=*/false);
  FWidgets->DataSQL->setFocus();
}

void TDataPage::RunQuery() {
  // Comes before the tests below, so even a run that is refused or has nothing to run ends the
  // search.
  StopDataSearch();
  // A large file is never copied out of the editor: it runs from disk.
  if (!FWidgets->HoldsLargeFile() && DataSQLText().find_first_not_of(" \t\r\n") == std::string::npos)
    return;
  if (FDataList->IsActive()) {
    FWidgets->SetStatusMsg(
        "A query is already running. Cancel it or wait for it to finish before running again.");
    return;
  }
  FWidgets->DeleteTempRunScript();
  FWidgets->ShowResults();
  FDataList->ClearActive();
  // A query tab has no object and therefore no held rows to discard by force.
  if (FDetails)
    FDataList->CheckForRequiresRefresh(/*WithForce=*/true, FDetails);
  // Unlike ExecQuery, this does not start the rows itself: it passes -1, the value that
  // SetDataLoadFocus takes as the object's rows not being there yet.
  FWidgets->InitDataDisplay("Running Query ", -1);
}

void TDataPage::ExecQuery() {
  StopDataSearch();
  // A large file is never copied out of the editor: its first ten rows come from disk.
  const bool from_file = FWidgets->HoldsLargeFile();
  // The text stays empty for a large file, which is why the blank test below applies only to
  // editor text.
  const std::string text = from_file ? std::string() : DataSQLText();
  if (!from_file && text.find_first_not_of(" \t\r\n") == std::string::npos)
    return;
  if (FDataList->IsActive()) {
    FWidgets->SetStatusMsg(
        "A query is already running. Cancel it or wait for it to finish before running again.");
    return;
  }
  FWidgets->ShowResults();
  FWidgets->Base->hide();
  // The grid lets go of its old rows before the list is asked for the rows of the new run.
  FWidgets->Model->Reset();
  FWidgets->Msg->clear();
  FWidgets->Count->clear();
  TDataRows* rows =
      FDataList->GetOrNewDataRows(FWidgets->PMItem, FWidgets->SourceConnection(), FDetails);
  // Connected before the start, so that even the first report of the load finds its handlers.
  FWidgets->SetDataListEvents(*rows);
  if (from_file) {
    // Any answer but rsNotStarted leaves the load open; RunScriptFile or ScriptFileRunAbandoned
    // settles it later.
    if (FWidgets->Files->RunLargeFile(10) == TScriptFiles::TRunStart::rsNotStarted)
      FWidgets->LoadEnded();
    return;
  }
  if (!rows->ExecQuery(text))
    FWidgets->LoadEnded();
}

void TDataPage::SetDataLoadFocus(bool ForceReload) {
  FDataList->CheckForRemoveExcess();
  const int held = FDataList->CheckForRequiresRefresh(ForceReload, FDetails);
  // ActiveDataRows is used only after IsActive and GetDataRows have both confirmed that there are
  // rows. If one of the tests fails, -1 goes on to InitDataDisplay unchanged.
  if (held == -1 && FDetails && FDataList->IsActive() && FDataList->GetDataRows(FDetails) &&
      FDataList->ActiveDataRows()->LoadStarted()) {
    // The object's rows are still on their way: show what has come.
    FWidgets->InitDataDisplay("Loading", 0);
    return;
  }
  FWidgets->InitDataDisplay("Loading", held);
}

void TDataPage::StopAllData() { FDataList->StopAll(); }

void TDataPage::CancelLoad() {
  TDataRows* rows = FDataList->ActiveDataRows();
  if (!rows)
    return;
  // This only raises a flag that the load looks at itself, so rows may still come in after the
  // click. The button is disabled because a second click would add nothing.
  rows->StopLoad = true;
  FWidgets->Cancel->setEnabled(false);
  FWidgets->SetStatusMsg("Cancelling query...");
}

bool TDataPage::AnyActiveDataRows() const { return FDataList->IsActive(); }
bool TDataPage::AnyFailedDataRows() const { return FDataList->HasFailed(); }

void TDataPage::CloseData() {
  // The model reset further down would end the search too, but only after Clear has freed the
  // rows.
  StopDataSearch();
  FDataList->Clear();
  FWidgets->Model->Reset();
  FWidgets->LoadEnded();
}

QString TDataPage::StatusText() const { return FWidgets->NumRows->text(); }
QString TDataPage::RowCountText() const { return FWidgets->Count->text(); }
QString TDataPage::LayerCaption() const { return FWidgets->Layer->text(); }
QString TDataPage::LayerHint() const { return FWidgets->Layer->toolTip(); }
int TDataPage::ShownRowCount() const { return FWidgets->Model->NodeCount(); }
QAbstractItemView& TDataPage::Grid() const { return *FWidgets->Grid; }
bool TDataPage::CellMarked(int Row, int Column) const { return FWidgets->CellMarked(Row, Column); }
QString TDataPage::Messages() const { return FWidgets->Msg->toPlainText(); }

void TDataPage::SetClock(std::function<double()> Now) { FDataList->Now = std::move(Now); }
void TDataPage::SetZoomPresenter(std::function<void(TfZoomDetail&)> Present) {
  FWidgets->PresentZoom = std::move(Present);
}

void TDataPage::SetLimiterOn(bool On) {
  // The button works the other way round: checked means that the limiter is off. LimiterLook
  // follows so that it sees the new state.
  FWidgets->ApplyLimit->setChecked(!On);
  FWidgets->LimiterLook();
}

void TDataPage::SetRowLimitText(const QString& Text) { FWidgets->Rows->setText(Text); }

void TDataPage::CopyCells() {
  const QModelIndex current = FWidgets->Grid->currentIndex();
  if (!FDataList->ActiveDataRows() || !current.isValid())
    return;
  std::vector<std::string> values;
  // Only the focused cell's column is copied: with rows 0 and 3 selected and the focus in column
  // 2, the result is two values. Rows without a record are left out.
  for (int row : FWidgets->SelectedRows())
    if (FWidgets->Model->RowAt(row))
      values.push_back(FWidgets->Model->ValueAt(row, current.column()));
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The present clipboard text goes in together with the Append tick, so that the new values can
  // be joined to it.
  const std::string text = CopyCellsText(clipboard->text().toStdString(),
                                         FWidgets->Append->isChecked(), values);
  clipboard->setText(PageQ(text));
}

void TDataPage::CopyRows() {
  if (!FDataList->ActiveDataRows())
    return;
  const int columns = FWidgets->Model->ColumnCountShown();
  std::vector<std::vector<std::string>> rows;
  for (int row : FWidgets->SelectedRows()) {
    std::vector<std::string> values;
    // Running over the grid's columns and not the record's values gives rows of equal width: a
    // record with two values under three columns gets an empty third.
    for (int column = 0; column < columns; ++column)
      values.push_back(FWidgets->Model->ValueAt(row, column));
    rows.push_back(std::move(values));
  }
  std::vector<std::string> header;
  for (int column = 0; column < columns; ++column)
    header.push_back(FWidgets->Model->ColumnName(column));
  QClipboard* clipboard = QGuiApplication::clipboard();
  const std::string text =
      CopyRowsText(clipboard->text().toStdString(), FWidgets->Append->isChecked(),
                   FWidgets->IncHeader->isChecked() ? &header : nullptr, rows);
  clipboard->setText(PageQ(text));
}

// What one search carries from slice to slice. Row and Column say where the next slice begins, and
// OnReset is kept so that the connection can be cut when the search ends.
struct TDataPage::TDataSearch {
  std::string Needle;
  uint64_t Generation = 0;
  int Row = 0;
  int Column = 0;
  QMetaObject::Connection OnReset;
};

bool TDataPage::FindInData(const QString& Text) {
  const std::string needle = Text.trimmed().toStdString();
  TDataGridModel& model = *FWidgets->Model;
  if (needle.empty() || model.NodeCount() == 0 || !FDataList->ActiveDataRows())
    return false;
  // A slice of rows at a time, the window's events between slices (each slice on a turn of its
  // own): the rows are read only while this search is still the page's own, so a run, clear or
  // close that frees them ends it first (their model reset moves the generation on).
  auto search = std::make_shared<TDataSearch>();
  search->Needle = needle;
  // Raising the number also outdates a search already under way, which then ends itself at its
  // next slice.
  search->Generation = ++FSearchGeneration;
  search->OnReset = connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { StopDataSearch(); });
  // The count, the wait cursor and the connection above belong together; EndDataSearch undoes all
  // three.
  ++FSearchesRunning;
  FLastSearchFound = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QModelIndex current = FWidgets->Grid->currentIndex();
  // The search begins one cell after the focus, so repeating it moves on to the next hit: from row
  // 4, column 2 it starts at row 4, column 3. Without a focused cell it starts at the first one.
  // It does not wrap round at the end.
  search->Row = current.isValid() ? current.row() : 0;
  search->Column = current.isValid() ? current.column() + 1 : 0;
  return ContinueDataSearch(search);
}

bool TDataPage::ContinueDataSearch(const std::shared_ptr<TDataSearch>& Search) {
  constexpr int kSliceRows = 256;
  TDataGridModel& model = *FWidgets->Model;
  // Tested before any row is read, because the rows may have gone since the last slice. An
  // outdated search ends without a status text.
  if (Search->Generation != FSearchGeneration) {
    EndDataSearch(*Search);
    return false;
  }
  // Read anew for each slice, so rows that arrived in the meantime are searched as well.
  const int count = model.NodeCount();
  std::optional<std::pair<int, int>> hit;
  if (Search->Row < count) {
    // With 600 rows and a start at row 10, the slices cover rows 10 to 265, 266 to 521 and 522 to
    // 599.
    const int end = std::min(count, Search->Row + kSliceRows);
    hit = FindInRows(end, Search->Row, Search->Column, Search->Needle, [&](int Row) {
      const TRowData* data = model.RowAt(Row);
      return data ? &data->ColData : nullptr;
    });
    Search->Row = end;
    // Only the very first row is entered part-way; later slices begin at the left edge.
    Search->Column = 0;
    if (!hit && end < count) {
      // The lambda's copy of the shared pointer keeps the search alive until its next turn. The
      // false returned below means undecided, which DataSearching tells apart from not found.
      QTimer::singleShot(0, this, [this, Search] { ContinueDataSearch(Search); });
      return false;
    }
  }
  EndDataSearch(*Search);
  if (!hit) {
    FWidgets->SetStatusMsg(Search->Needle + " not found");
    return false;
  }
  FLastSearchFound = true;
  QTableView& grid = *FWidgets->Grid;
  grid.clearSelection();
  grid.selectRow(hit->first);
  // selectRow comes first and selects the whole row; NoUpdate then moves the focus to the cell
  // found without changing that selection.
  grid.selectionModel()->setCurrentIndex(model.index(hit->first, hit->second), QItemSelectionModel::NoUpdate);
  grid.setFocus();
  return true;
}

// Must run exactly once for each search started, or the wait cursor and FSearchesRunning no longer
// match.
void TDataPage::EndDataSearch(TDataSearch& Search) {
  QApplication::restoreOverrideCursor();
  disconnect(Search.OnReset);
  --FSearchesRunning;
}

void TDataPage::ZoomDataCell() {
  const QModelIndex current = FWidgets->Grid->currentIndex();
  const TRowHeader* header = FDataList->ActiveHeader(0);
  const TRowData* row = current.isValid() ? FWidgets->Model->RowAt(current.row()) : nullptr;
  if (!row || !header)
    return;
  // Takes the full value from the record, not the text made for the grid cell; an empty value
  // opens no window.
  const std::string value = FWidgets->Model->ValueAt(current.row(), current.column());
  if (value.empty())
    return;
  const size_t column = static_cast<size_t>(current.column());
  const bool binary = column < header->ColHeader.size() &&
                      IsBinaryColumnType(header->ColHeader[column].ColTypeString);
  // The window is destroyed when this method returns, so a presenter must be finished with it
  // before it comes back.
  auto zoom = std::make_unique<TfZoomDetail>(this);
  if (binary)
    zoom->SetSourceAsBinary(value);
  else
    zoom->SetSource(value);
  zoom->FormatButton()->setChecked(FWidgets->HasZoomFormat);
  zoom->SetTabStops(FWidgets->DataSQL->TabWidth());
  zoom->SetColorList(FWidgets->Colors);
  const QWidget* region = parentWidget() ? parentWidget() : this;
  // Placed by hand: the zoom is a pop-up window; its first size is most of the region it
  // opens over.
  zoom->resize(region->width() * 85 / 100, region->height() * 85 / 100);
  // Called once the source, format tick, tab stops, colours and size are in place.
  zoom->SetData();
  if (FWidgets->PresentZoom)
    FWidgets->PresentZoom(*zoom);
  // The user's last choice of formatting is read back and becomes the starting state of the next
  // zoom.
  FWidgets->HasZoomFormat = zoom->FormatButton()->isChecked();
  if (FWidgets->Grid->isVisible())
    FWidgets->Grid->setFocus();
}

void TDataPage::SelectDataset(int Number) {
  // Choosing the result set already shown leaves the grid as it is, including its sort order.
  if (Number == FDataList->ActiveElement())
    return;
  // The new set has to be active before the display is set up, since the display works on the
  // active rows.
  FDataList->SetActiveElement(Number);
  FWidgets->InitDataDisplay("", 0);
  // Menu entries are matched by their exact text, so the wording here must agree with the one used
  // when the menu is filled; otherwise no entry is ticked.
  for (QAction* item : FWidgets->Layers->actions())
    item->setChecked(item->text() == QStringLiteral("Select Dataset %1").arg(Number));
  FWidgets->Layer->setToolTip(QStringLiteral("Dataset %1 Active - Click to change").arg(Number));
}

} // namespace orv::ui

