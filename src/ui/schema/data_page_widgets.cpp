/*
 * Builds the data page's query editor, results grid, message box, button bar and menus, and turns
 * their signals into calls on the page. A run starts in InitDataDisplay, which attaches callbacks
 * to the data list's rows before it starts the query; those callbacks then fill the header, add
 * rows, show messages and end the load. ShowDataDisplay switches the results area between nothing,
 * data and messages, and DataDisplayIsActive remembers whether the data look is already up.
 * Settings come from Layout when there is one, else from Own. The shown object, P.FDetails, is
 * null for an ad-hoc query, and many branches turn on that.
 */
#include "ui/schema/data_page_widgets.h"

#include "ui/schema/hot_row_delegate.h"
#include "ui/schema/schema_tree.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/vt_table_setup.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QStyleOptionViewItem>

namespace orv::ui {

namespace {

// The results grid says so when a result set has no rows, as a virtual list shows its
// empty-list text.
class TDataPageGridView : public QTableView {
public:
  using QTableView::QTableView;

protected:
  // The normal painting comes first so the text lies on top of it. The text is a property that
  // GenerateDataHeader sets, so a grid that has had no result header yet stays blank.
  void paintEvent(QPaintEvent* Event) override {
    QTableView::paintEvent(Event);
    const QString text = property(kGridEmptyListText).toString();
    if (text.isEmpty() || !model() || model()->rowCount() > 0)
      return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, -4), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     text);
  }
};

// The hot-row look, and the marked cells of selected rows in the focused-selection colour even
// while the grid has not the focus.
class TDataGridDelegate : public THotRowDelegate {
public:
  using THotRowDelegate::THotRowDelegate;
  // While this is empty the delegate keeps the plain hot-row look.
  std::function<bool(const QModelIndex&)> Marked;

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    // The base call has to come first: it fills the state and the palette that the lines below
    // read and change.
    THotRowDelegate::initStyleOption(Option, Index);
    // Marked is asked last, so the lookup is made only for cells of selected rows.
    if (!Marked || !Option->state.testFlag(QStyle::State_Selected) || !Marked(Index))
      return;
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
      Option->palette.setColor(QPalette::Inactive, role, Option->palette.color(QPalette::Active, role));
  }
};

} // namespace

void ApplyDataGridSetup(QTableView& Grid) {
  TVTTableSetup::Apply(&Grid, /*AsGrid=*/true, /*WithSort=*/true, /*WithHot=*/true, /*AsRow=*/false);
}

// The buttons take no focus, so a click leaves the keyboard in the editor, grid or limit box. The
// limit box therefore sends no editingFinished on such a click; InitDataDisplay reads its text
// itself.
static QPushButton* PageButton(QWidget* Parent, const char* Caption, const char* Hint) {
  auto* button = new QPushButton(QString::fromUtf8(Caption), Parent);
  button->setToolTip(QString::fromUtf8(Hint));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The page is this object's QObject parent and deletes it, so the reference P stays good for as
// long as the slots here can run.
TDataPageWidgets::TDataPageWidgets(TDataPage& Page) : QObject(&Page), P(Page) {
  auto* layout = new QVBoxLayout(&P);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Split = new TNewSplitter(Qt::Vertical, &P);
  DataSQL = new TSynEdit(Split);
  DataSQL->setObjectName(QStringLiteral("DataSQL"));
  DataSQL->setAccessibleName(QStringLiteral("Query SQL Text"));
  DataSQL->SetTabWidth(3);
  DataSQL->installEventFilter(this);
  // Objects dragged from the schema tree drop into the query.
  DataSQL->setAcceptDrops(true);
  DataSQL->viewport()->setAcceptDrops(true);
  // Both filters are needed: key presses arrive at the editor itself, drag and drop events at its
  // viewport.
  DataSQL->viewport()->installEventFilter(this);
  // The names are asked for through a callback, so a later change of CompData or CompletionEnabled
  // takes effect without setting this up again.
  Completion = new TDataCompletion(*DataSQL, [this] { return CompletionEnabled ? CompData : ""; });

  Results = new QWidget(Split);
  Results->setObjectName(QStringLiteral("pResults"));
  auto* results = new QVBoxLayout(Results);
  results->setContentsMargins(1, 1, 1, 1);
  results->setSpacing(2);
  ResultsCaption = new QLabel(QStringLiteral("No results found"), Results);
  ResultsCaption->setAlignment(Qt::AlignCenter);
  Msg = new QPlainTextEdit(Results);
  Msg->setObjectName(QStringLiteral("mMsg"));
  Msg->setReadOnly(true);
  Msg->setAccessibleName(QStringLiteral("Query Messages"));
  // The model gets rows and header through these callbacks, so it follows whatever the data list
  // has active instead of being handed a result.
  Model = new TDataGridModel([this] { return P.FDataList->ActiveRows(0); },
                             [this] { return P.FDataList->ActiveHeader(0); }, this);
  Grid = new TDataPageGridView(Results);
  Grid->setObjectName(QStringLiteral("vtData"));
  Grid->setAccessibleName(QStringLiteral("Query Results"));
  Grid->setModel(Model);
  Grid->setSortingEnabled(false);
  Grid->verticalHeader()->setDefaultSectionSize(22);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setFixedHeight(22);
  Grid->setWordWrap(false);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // setItemDelegate does not take ownership, so the grid is made the parent and deletes the
  // delegate.
  auto* delegate = new TDataGridDelegate(Grid);
  delegate->Marked = [this](const QModelIndex& Cell) { return CellMarked(Cell.row(), Cell.column()); };
  Grid->setItemDelegate(delegate);
  // Without mouse tracking the grid would hear of pointer moves only while a button is held, and
  // the hot row would not follow the pointer.
  Grid->setMouseTracking(true);
  Grid->viewport()->setAttribute(Qt::WA_Hover);
  // These connections have to follow setModel, which gives the view a new selection model; made
  // earlier, they would listen to the old one.
  connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDataPageWidgets::SelectionChanged);
  // Moving the focus inside a row that is already selected changes no selection, so
  // SelectionChanged does not run; the newly focused cell is marked here.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& Current) {
    if (Current.isValid() && Grid->selectionModel()->isRowSelected(Current.row(), {}))
      MarkCell(Current);
  });
  // The marks are keyed by pointers to row data. After a reset those rows may be gone, so the
  // marks go with them.
  connect(Model, &QAbstractItemModel::modelReset, this, [this] { CellMarks.clear(); });
  // The standard look of a results grid: many rows selected, a header click sorts, the row
  // under the pointer hot, grid lines in the tree-line colour. The details panel applies it
  // again with each layout; here it holds for a page without one.
  ApplyDataGridSetup(*Grid);
  Grid->installEventFilter(this);
  results->addWidget(ResultsCaption, 1);
  results->addWidget(Msg);
  results->addWidget(Grid, 1);
  Msg->hide();
  Grid->hide();
  Split->addWidget(DataSQL);
  Split->addWidget(Results);
  // The splitter never leaves the results less than 60 pixels, nor folds them away.
  Results->setMinimumHeight(kResultsMinHeight);
  Split->setCollapsible(1, false);
  layout->addWidget(Split, 1);

  Base = new QWidget(&P);
  Base->setObjectName(QStringLiteral("pBase"));
  auto* bar = new QHBoxLayout(Base);
  bar->setContentsMargins(10, 2, 8, 2);
  bar->setSpacing(8);
  Refresh = PageButton(Base, "Refresh", "Refresh or re-run query (F6)");
  Refresh->setObjectName(QStringLiteral("bRefresh"));
  Actions = PageButton(Base, "Actions", "Actions");
  Actions->setObjectName(QStringLiteral("bActions"));
  ApplyLimit = PageButton(Base, "Limit", "Click to turn off the row limiter");
  ApplyLimit->setObjectName(QStringLiteral("bApplyLimit"));
  ApplyLimit->setCheckable(true);
  // This value stands until RestoreLayout writes the saved limit.
  Rows = new QLineEdit(QStringLiteral("1000"), Base);
  Rows->setObjectName(QStringLiteral("eRows"));
  Rows->setFixedWidth(70);
  Rows->setAccessibleName(QStringLiteral("Row Limit"));
  DataSearch = PageButton(Base, "Search", "Search data results (Ctrl+F)");
  DataSearch->setObjectName(QStringLiteral("bDataSearch"));
  // Down while the search panel is open.
  DataSearch->setCheckable(true);
  DataSearchPanel = new QWidget(Base);
  DataSearchPanel->setObjectName(QStringLiteral("pDataSearch"));
  auto* search = new QHBoxLayout(DataSearchPanel);
  search->setContentsMargins(0, 0, 0, 0);
  DataSearchEdit = new QLineEdit(DataSearchPanel);
  DataSearchEdit->setObjectName(QStringLiteral("eDataSearch"));
  DataSearchEdit->setAccessibleName(QStringLiteral("Search Data Results"));
  DataSearchEdit->setClearButtonEnabled(true);
  // Wide enough to show what is typed beside its clear button.
  DataSearchEdit->setMinimumWidth(130);
  DataSearchEdit->installEventFilter(this);
  DataFind = PageButton(DataSearchPanel, "Find", "Find from current row (F3)");
  DataFind->setObjectName(QStringLiteral("bDataFind"));
  search->addWidget(DataSearchEdit);
  search->addWidget(DataFind);
  DataSearch->hide();
  DataSearchPanel->hide();
  Layer = PageButton(Base, "0", "Show additional results");
  Layer->setObjectName(QStringLiteral("bLayer"));
  Count = new QLabel(Base);
  Count->setObjectName(QStringLiteral("lCount"));
  NumRows = new QLabel(QStringLiteral("Rows"), Base);
  NumRows->setObjectName(QStringLiteral("LNumRows"));
  // A long status takes the room the bar has left, never more: it must not widen the page
  // and squeeze the schema tree beside it. The whole text is its tip.
  NumRows->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  NumRows->setMinimumWidth(150);
  NumRows->hide();
  PB = new QProgressBar(Base);
  // An empty range makes the bar run without a percentage, since the number of rows to come is not
  // known.
  PB->setRange(0, 0);
  PB->setFixedWidth(90);
  PB->setTextVisible(false);
  PB->hide();
  Cancel = PageButton(Base, "Cancel", "Stop data load");
  Cancel->setObjectName(QStringLiteral("bCancel"));
  Cancel->hide();
  for (QWidget* w : {static_cast<QWidget*>(Refresh), static_cast<QWidget*>(Actions),
                     static_cast<QWidget*>(ApplyLimit), static_cast<QWidget*>(Rows),
                     static_cast<QWidget*>(DataSearch), DataSearchPanel,
                     static_cast<QWidget*>(Layer), static_cast<QWidget*>(Count)})
    bar->addWidget(w);
  // The status label alone has a stretch, so it takes the free room and pushes Cancel and the
  // progress bar to the right edge.
  bar->addWidget(NumRows, 1);
  bar->addWidget(Cancel);
  bar->addWidget(PB);
  layout->addWidget(Base);

  DataActions = new QMenu(&P);
  DataActions->setObjectName(QStringLiteral("pDataActions"));
  CopyCell = DataActions->addAction(QStringLiteral("Copy Cells"));
  CopyRow = DataActions->addAction(QStringLiteral("Copy Rows"));
  IncHeader = DataActions->addAction(QStringLiteral("Include Header"));
  ClearClip = DataActions->addAction(QStringLiteral("Clear Clipboard"));
  DataActions->addSeparator();
  Append = DataActions->addAction(QStringLiteral("Append to Clipboard"));
  AutoSize = DataActions->addAction(QStringLiteral("Auto Size Columns from Data"));
  for (QAction* a : {IncHeader, Append, AutoSize})
    a->setCheckable(true);
  AutoSize->setChecked(true);
  Layers = new QMenu(&P);
  Layers->setObjectName(QStringLiteral("popLayers"));
  MsgTimer = new QTimer(this);
  MsgTimer->setSingleShot(true);
  // A status message stays for 6 seconds; SetStatusMsg starts the time again with each new one.
  MsgTimer->setInterval(6000);

  connect(MsgTimer, &QTimer::timeout, this, [this] {
    NumRows->clear();
    NumRows->hide();
  });
  connect(Refresh, &QPushButton::clicked, this, [this] { P.SetDataLoadFocus(true); });
  connect(Cancel, &QPushButton::clicked, this, [this] { P.CancelLoad(); });
  connect(Actions, &QPushButton::clicked, this, [this] {
    // The bar is at the bottom of the page, so the menu opens upwards: its own height plus 20
    // pixels above the button's top edge.
    DataActions->popup(Actions->mapToGlobal(QPoint(0, -20 - DataActions->sizeHint().height())));
  });
  // For a scrolling view the position arrives in viewport coordinates, so the viewport does the
  // mapping, not the grid.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { DataActions->popup(Grid->viewport()->mapToGlobal(At)); });
  connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { P.ZoomDataCell(); });
  connect(CopyCell, &QAction::triggered, this, [this] { P.CopyCells(); });
  connect(CopyRow, &QAction::triggered, this, [this] { P.CopyRows(); });
  connect(ClearClip, &QAction::triggered, this, [] { QGuiApplication::clipboard()->clear(); });
  // triggered comes from a user's choice and not from setChecked, so RestoreLayout can set these
  // ticks without writing them back.
  connect(IncHeader, &QAction::triggered, this, [this] { StoreTicks(); });
  connect(Append, &QAction::triggered, this, [this] { StoreTicks(); });
  connect(AutoSize, &QAction::triggered, this, [this] {
    // The tick is stored first because BestSizeForData asks SizeToData() for the setting, not the
    // menu item.
    StoreTicks();
    BestSizeForData();
  });
  connect(ApplyLimit, &QPushButton::clicked, this, [this] {
    if (P.FDataList->IsActive()) {
      // A load runs: the click changes nothing.
      ApplyLimit->setChecked(!ApplyLimit->isChecked());
      return;
    }
    LimiterLook();
    if (Layout)
      Layout->ActiveRowFilter = LimiterOn();
    P.SetDataLoadFocus(true);
  });
  // editingFinished comes on Enter and also when the box loses the focus. The comparison with the
  // saved limit keeps a mere visit to the box from running the query again: with 1000 saved,
  // "1000" does nothing and "500" is stored and run. Text that is no number, or not above 0,
  // starts nothing.
  connect(Rows, &QLineEdit::editingFinished, this, [this] {
    const auto value = ParseRowLimit(Rows->text().toStdString());
    if (!value || *value <= 0 || *value == FilterRows())
      return;
    FilterRows() = *value;
    P.SetDataLoadFocus(true);
  });
  connect(DataSearch, &QPushButton::clicked, this, [this] { ToggleDataSearch(true); });
  connect(DataFind, &QPushButton::clicked, this, [this] { P.FindInData(DataSearchEdit->text()); });
  // Clearing the search box (its clear button, emptying it, or closing the search panel) ends a
  // search still reading the rows: nothing is left to look for.
  connect(DataSearchEdit, &QLineEdit::textChanged, this, [this](const QString& Text) {
    if (Text.isEmpty())
      P.StopDataSearch();
  });
  // Only an ad-hoc query offers the choice of dataset; for a shown object the click does nothing.
  connect(Layer, &QPushButton::clicked, this, [this] {
    if (!P.FDetails && !Layers->isEmpty())
      Layers->popup(Layer->mapToGlobal(QPoint(0, -20 - Layers->sizeHint().height())));
  });
  // This signal also comes when code sets a width, so the widths from BestSizeForHeaders and
  // BestSizeForData are stored as well as those the user drags.
  connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int Column, int, int Width) {
            P.FDataList->ActiveColumnStoreResize(Column, Width, 0);
          });
  // A drag of the splitter keeps the editor's height in the layout at once.
  connect(Split, &QSplitter::splitterMoved, this, [this] {
    if (Layout && Results->isVisible())
      Layout->GridSplitHeight = DataSQL->height();
  });
  // A new page is all editor: the results and the bar stay hidden until ShowResults.
  Split->setSizes({P.height(), 0});
  Results->hide();
  Base->hide();
}

// Brings the controls in line with the settings. It emits no click or menu trigger, so nothing is
// run or stored by it.
void TDataPageWidgets::RestoreLayout() {
  const bool on = Layout ? Layout->ActiveRowFilter : Own.ActiveRowFilter;
  // The button's state is the reverse of the setting: it is up while the limiter is on and down
  // while it is off.
  ApplyLimit->setChecked(!on);
  // A saved limit of 0 or below shows as 1000, the same fallback DataRowLimit uses.
  const int32_t rows = FilterRows() > 0 ? FilterRows() : 1000;
  Rows->setText(QString::number(rows));
  IncHeader->setChecked(Layout ? Layout->IncHead : Own.IncHead);
  Append->setChecked(Layout ? Layout->AppendClip : Own.AppendClip);
  AutoSize->setChecked(SizeToData());
  LimiterLook();
}

// Each conditional picks the field that is assigned: the one in Layout when there is a layout,
// else the one in Own. RestoreLayout makes the same choice when it reads, and the two have to stay
// in step.
void TDataPageWidgets::StoreTicks() {
  TDataPageSettings& own = Own;
  (Layout ? Layout->IncHead : own.IncHead) = IncHeader->isChecked();
  (Layout ? Layout->AppendClip : own.AppendClip) = Append->isChecked();
  (Layout ? Layout->SizeToData : own.SizeToData) = AutoSize->isChecked();
}

void TDataPageWidgets::LimiterLook() {
  const bool on = LimiterOn();
  ApplyLimit->setToolTip(on ? QStringLiteral("Click to turn off the row limiter")
                            : QStringLiteral("Click to turn on the row limiter"));
  // The limit cannot be edited while it has no effect.
  Rows->setEnabled(on);
}

void TDataPageWidgets::ShowResults() {
  // When both parts are already up, the split stays as it is, so a height the user dragged
  // survives the next run.
  if (Results->isVisible() && Base->isVisible())
    return;
  Results->show();
  Base->show();
  // A height of 601 gives 300 and 301. The lower bound of 1 keeps both parts from size 0 on a page
  // that has no height yet.
  const int half = std::max(P.height() / 2, 1);
  Split->setSizes({half, std::max(P.height() - half, 1)});
}

// Keeps the three looks apart. In the modes without a grid the search closes too, since it works
// on the grid's rows.
void TDataPageWidgets::ShowDataDisplay(TDataDisplayMode Mode) {
  switch (Mode) {
  case TDataDisplayMode::ddmNone:
    Grid->hide();
    Msg->hide();
    ResultsCaption->show();
    DataDisplayIsActive = false;
    UpdateRowCount(0, true);
    CloseDataSearch();
    return;
  case TDataDisplayMode::ddmData: {
    // Row updates call this again and again during a load, so the work is done once. Code that
    // needs the full switch clears the flag first, as GenerateDataHeader does.
    if (DataDisplayIsActive)
      return;
    const TDataRows* rows = P.FDataList->ActiveDataRows();
    Msg->setVisible(rows && rows->HasExecMsg());
    // Messages that come with data get a strip of 70 pixels above the grid.
    Msg->setFixedHeight(70);
    Grid->show();
    ResultsCaption->hide();
    DataDisplayIsActive = true;
    UpdateRowCount(0, true);
    DataSearch->show();
    return;
  }
  case TDataDisplayMode::ddmMsg:
    Grid->hide();
    ResultsCaption->hide();
    // setFixedHeight set both the minimum and the maximum to 70, so both have to be released
    // before the messages can fill the area.
    Msg->setMinimumHeight(0);
    Msg->setMaximumHeight(QWIDGETSIZE_MAX);
    Msg->show();
    UpdateRowCount(0, true);
    // With the flag cleared, the next data display goes through the whole switch and brings the
    // grid back.
    DataDisplayIsActive = false;
    CloseDataSearch();
    return;
  }
}

void TDataPageWidgets::RebuildLayers(int Sets) {
  Layers->clear();
  // Datasets are counted from 1; an active element below that ticks the first one.
  const int chosen = std::max(P.FDataList->ActiveElement(), 1);
  for (int number = 1; number <= Sets; ++number) {
    QAction* item = Layers->addAction(QStringLiteral("Select Dataset %1").arg(number));
    item->setCheckable(true);
    item->setChecked(number == chosen);
    // The number is captured by value, because the loop variable is gone when the item is chosen.
    connect(item, &QAction::triggered, this, [this, number] { P.SelectDataset(number); });
  }
}

// Sets the layer button and the count label together. Clear blanks the label whatever the count
// is; otherwise 25 gives "Rows: 25" and 0 gives "No rows returned", provided the rows hold a
// result set.
void TDataPageWidgets::UpdateRowCount(int CountRows, bool Clear) {
  // The match is case-sensitive, and both tips written in this method say "datasets" in lower
  // case. A tip that names a "Dataset" is therefore kept, until InitDataDisplay empties it for a
  // new run.
  if (!Layer->toolTip().contains(QStringLiteral("Dataset")))
    Layer->setToolTip(QStringLiteral("No additional datasets available"));
  if (CountRows == 0)
    Layer->setText(QStringLiteral("0"));
  const TDataRows* rows = P.FDataList->ActiveDataRows();
  if (!P.FDetails) {
    if (rows && rows->ElementCount() > 1) {
      RebuildLayers(rows->ElementCount());
      if (!Layer->toolTip().contains(QStringLiteral("Dataset")))
        Layer->setToolTip(QStringLiteral("Switch to other datasets"));
      Layer->setText(QString::number(rows->ElementCount()));
    } else if (Layers->actions().size() > 1) {
      Layer->setToolTip(QStringLiteral("No additional datasets available"));
      Layers->clear();
    }
  }
  if (Clear || !rows || !rows->HasElements())
    Count->clear();
  else if (CountRows != 0)
    Count->setText(QStringLiteral("Rows: %1").arg(CountRows));
  else
    Count->setText(QStringLiteral("No rows returned"));
}

void TDataPageWidgets::SetStatusMsg(const std::string& Text) {
  NumRows->setText(PageQ(Text));
  NumRows->setToolTip(NumRows->text());
  NumRows->show();
  // Starting a running timer begins its interval anew, so an earlier message's time cannot hide
  // this one early.
  MsgTimer->start();
  emit P.StatusTextChanged(NumRows->text());
}

// Sets the grid up for a new result. Without rows in the list for the shown object it changes
// nothing.
void TDataPageWidgets::GenerateDataHeader(bool DoResize) {
  if (!P.FDataList->GetDataRows(P.FDetails))
    return;
  ResultsCaption->setText(QStringLiteral("Waiting for response..."));
  Grid->setProperty(kGridEmptyListText, QStringLiteral("No results returned"));
  // The reset drops the old columns and rows before the new header is filled in, and through
  // modelReset also the cell marks.
  Model->Reset();
  // Cleared so that ShowDataDisplay at the end does the full switch even when an earlier result is
  // on screen.
  DataDisplayIsActive = false;
  Model->FillHeader();
  // Column -1 means no sort arrow: the new result stands in the order it arrived.
  Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // A finished load has its rows at hand and they are shown at once. Otherwise only the header
  // widths can be set now, and UpdateData brings the rows in as they come.
  if (P.FDataList->ActiveLoadComplete(0)) {
    Model->SetNodeCount(P.FDataList->ActiveDataRows()->RowCount(0));
    if (DoResize)
      BestSizeForData();
  } else {
    BestSizeForHeaders();
  }
  ShowDataDisplay(TDataDisplayMode::ddmData);
}

void TDataPageWidgets::UpdateData(bool DoResize) {
  TDataRows* rows = P.FDataList->GetDataRows(P.FDetails);
  if (!rows)
    return;
  // Rows can be shown before a header was made for them; the columns are filled in here then.
  if (Model->ColumnCountShown() == 0)
    Model->FillHeader();
  Model->SetNodeCount(rows->RowCount(0));
  ShowDataDisplay(TDataDisplayMode::ddmData);
  // Without a request the columns are sized only while exactly one row is shown, so they do not
  // jump with each later update.
  if (DoResize || Model->NodeCount() == 1)
    BestSizeForData();
}

// The width is the caption plus 18 plus twice the style's margin and 2: a caption of 60 with a
// margin of 4 gives 60 + 18 + 12 = 90.
void TDataPageWidgets::BestSizeForHeaders() {
  const QFontMetrics metrics(Grid->horizontalHeader()->font());
  const int margin = Grid->style()->pixelMetric(QStyle::PM_HeaderMargin);
  for (int column = 0; column < Model->ColumnCountShown(); ++column)
    Grid->setColumnWidth(column, metrics.horizontalAdvance(PageQ(Model->ColumnName(column))) +
                                     18 + 2 * (margin + 2));
}

void TDataPageWidgets::BestSizeForData() {
  // The header widths are the starting point: ColumnWidthFromData only widens from them, except
  // where the cap cuts in. With no rows, no columns or the tick off, they are also the final
  // widths.
  BestSizeForHeaders();
  const int columns = Model->ColumnCountShown();
  const int rows = Model->NodeCount();
  if (rows == 0 || columns == 0 || !SizeToData())
    return;
  const int cap = ColumnSizeCap(columns, P.width());
  const QFontMetrics metrics(Grid->font());
  for (int column = 0; column < columns; ++column) {
    const int width =
        ColumnWidthFromData(Grid->columnWidth(column), cap, rows, [&](int Row) {
          // The text is measured as CellText cuts it, so a very long value costs no more than 512
          // characters.
          return metrics.horizontalAdvance(PageQ(CellText(Model->ValueAt(Row, column))));
        });
    Grid->setColumnWidth(column, width);
  }
}

// The project's connection comes first, then the temporary one of PMItem; null when there is
// neither, so callers have to test the result.
TBaseConnection* TDataPageWidgets::SourceConnection() const {
  if (Project && Project->SourceConnection())
    return Project->SourceConnection();
  return PMItem ? PMItem->TmpConnect : nullptr;
}

// The schema decides, then the connection; SQL Server is assumed when both are absent, as in
// DataSelectText without a schema.
TLoadType TDataPageWidgets::Dialect() const {
  if (Schema)
    return Schema->GetSchemaType();
  if (const TBaseConnection* connection = SourceConnection())
    return connection->GetLoadType();
  return TLoadType::ltSQLServer;
}

// Has to run before the query starts: it attaches the callbacks and counts the load. A run that
// then fails to start must be followed by LoadEnded, or the progress bar and Cancel would stay up.
void TDataPageWidgets::SetDataListEvents(TDataRows& Rows) {
  PB->show();
  Cancel->show();
  Cancel->setEnabled(true);
  // Another object's header leaves the grid of the shown one alone.
  Rows.OnHeader = [this](TDataRows& R) {
    if (R.LoadObject == P.FDetails)
      GenerateDataHeader(true);
  };
  Rows.OnRowUpdate = [this](TDataRows& R) {
    if (P.FDataList->ActiveOnShow(R.LoadObject) || R.LoadObject == P.FDetails)
      UpdateData(false);
  };
  Rows.OnDone = [this](TDataRows& R) { DataLoadDone(R); };
  enum class TReport { rpExecute, rpError, rpPrint };
  // One function makes all three message handlers; each keeps its own copy of the kind of report
  // it stands for.
  auto message = [this](TReport Report) {
    return [this, Report](TDataRows&, const std::string& Text, int32_t RowsProcessed, TDataStatus&,
                          const TRowData*) {
      // Without PMItem only printed text is shown; execute and error reports are dropped.
      if (Report != TReport::rpPrint && !PMItem)
        return;
      // The count is the row the statement starts on in the script, from its first line: the
      // caret goes that many lines down from the top, so it stands on the statement that ran
      // (down from where it stood, it would pass the script's end after a few statements). An
      // error's count is 0: the caret stays.
      if (Report == TReport::rpExecute && RowsProcessed >= 0)
        DataSQL->SetCaretXY({1, RowsProcessed + 1});
      ShowDataDisplay(TDataDisplayMode::ddmMsg);
      AddMessage(Text);
      SetStatusMsg(Text);
    };
  };
  Rows.OnDataExecute = message(TReport::rpExecute);
  Rows.OnDataError = message(TReport::rpError);
  Rows.OnDataPrint = message(TReport::rpPrint);
  // Raised here by one, but LoadEnded replaces it with the data list's own count, so the two
  // cannot drift apart for long.
  ++P.FActiveLoads;
  emit P.LoadsChanged(P.FActiveLoads);
}

// MarkCell stores no null row, so a row number the model has no row for is simply not marked.
bool TDataPageWidgets::CellMarked(int Row, int Column) const {
  const auto found = CellMarks.find(Model->RowAt(Row));
  return found != CellMarks.end() && found->second.count(Column) > 0;
}

// The key is the row's data and not its number in the grid. Marks add up: a second cell of the
// same row joins the first.
void TDataPageWidgets::MarkCell(const QModelIndex& Cell) {
  if (const TRowData* row = Model->RowAt(Cell.row()))
    CellMarks[row].insert(Cell.column());
}

void TDataPageWidgets::SelectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) {
  // A row that leaves the selection forgets its marks; a row that enters it marks the cell of
  // the focused column.
  // By ranges of rows, never cell by cell: a select-all spans every row of the result.
  for (const QItemSelectionRange& range : Deselected)
    for (int row = range.top(); row <= range.bottom(); ++row)
      if (!CellMarks.empty() && !Grid->selectionModel()->isRowSelected(row, {}))
        CellMarks.erase(Model->RowAt(row));
  // Without a focused cell there is no column to mark, and the newly selected rows stay without
  // marks.
  const int column = Grid->currentIndex().isValid() ? Grid->currentIndex().column() : -1;
  if (column < 0)
    return;
  for (const QItemSelectionRange& range : Selected)
    for (int row = range.top(); row <= range.bottom(); ++row)
      MarkCell(Model->index(row, column));
}

void TDataPageWidgets::AddMessage(const std::string& Text) { Msg->appendPlainText(PageQ(Text)); }

void TDataPageWidgets::LoadEnded() {
  // The count is read from the list and not lowered by one, so this also fits a run that never
  // started.
  P.FActiveLoads = P.FDataList->ActiveCount();
  // The progress bar and Cancel serve all loads together and go only when the last one has ended.
  if (P.FActiveLoads == 0) {
    PB->hide();
    Cancel->hide();
    Cancel->setEnabled(true);
  }
  emit P.LoadsChanged(P.FActiveLoads);
}

void TDataPageWidgets::DataLoadDone(TDataRows& Rows) {
  // This comes first because the status text below uses the count it refreshes: with 2 loads left
  // the text ends in "and still loading 2 more".
  LoadEnded();
  // Loads of other objects can end while this one is shown. They get their status text but leave
  // the grid and the count label alone.
  const bool shown = Rows.LoadObject == P.FDetails;
  if (shown) {
    TDataRows* active = P.FDataList->GetDataRows(Rows.LoadObject);
    // A cancelled load keeps the rows shown at its last refresh; the count tells them all.
    if (active && active->HasElements() && !Rows.WasCancelled()) {
      if (Model->ColumnCountShown() == 0)
        Model->FillHeader();
      Model->SetNodeCount(active->RowCount(0));
    }
    BestSizeForData();
    UpdateRowCount(active && active->HasElements() ? active->RowCount(0) : 0, false);
    if (active)
      Layer->setText(QString::number(active->ElementCount()));
  }
  std::string name;
  if (Rows.LoadObject)
    name = Rows.LoadObject->GetName();
  // The name is passed as null when the rows belong to no object; the text then speaks of the
  // query instead.
  SetStatusMsg(LoadEndText(Rows.WasCancelled(), Rows.HasError(),
                           Rows.LoadObject ? &name : nullptr, P.FActiveLoads));
  DeleteTempRunScript();
}

// A DataItem other than -1 shows rows the list already holds and starts nothing; -1 starts a new
// run.
void TDataPageWidgets::InitDataDisplay(const std::string& Text, int DataItem) {
  ShowResults();
  if (DataItem != -1) {
    TDataRows* rows = P.FDataList->GetDataRows(P.FDetails);
    GenerateDataHeader(true);
    UpdateRowCount(rows ? std::max(rows->RowCount(0), 0) : 0, false);
    if (rows && rows->HasElements())
      Layer->setText(QString::number(rows->ElementCount()));
    // Only a finished load has an age worth telling; rows still coming in are not called old.
    if (rows && rows->LoadCompleted() && DataIsStale(rows->LastLoaded(), P.FDataList->Now())) {
      std::string name = P.FDetails ? P.FDetails->GetName() : std::string();
      SetStatusMsg(StaleDataText(P.FDetails ? &name : nullptr));
    }
    return;
  }
  ResultsCaption->setText(QStringLiteral("Waiting for response..."));
  Model->Reset();
  Msg->clear();
  // Also closes the search, which ends one still reading the rows of the last run.
  ShowDataDisplay(TDataDisplayMode::ddmNone);
  HasZoomFormat = false;
  Layer->setToolTip(QString());
  // An ad-hoc query keeps only its latest results.
  if (!P.FDetails && P.FDataList->Count() > 0)
    P.FDataList->Clear();
  // The box's text counts here even if it was not yet stored by editingFinished. With the limiter
  // off the limit is -1.
  const int32_t limit =
      DataRowLimit(LimiterOn(), Rows->text().toStdString(), FilterRows());
  TDataRows* rows = P.FDataList->GetOrNewDataRows(PMItem, SourceConnection(), P.FDetails);
  // The callbacks are in place before either way of running below, so the first header or error is
  // not missed.
  SetDataListEvents(*rows);
  std::string name = P.FDetails ? P.FDetails->GetName() : std::string();
  SetStatusMsg(LoadStartText(Text, P.FDetails ? &name : nullptr));
  // A large file is run by Files and not from the editor's text. Both ways call LoadEnded when
  // nothing started, which takes back the load counted in SetDataListEvents.
  if (HoldsLargeFile()) {
    if (Files->RunLargeFile(limit) == TScriptFiles::TRunStart::rsNotStarted)
      LoadEnded();
    return;
  }
  if (!rows->RunQuery(P.DataSQLText(), limit, /*FromFile=*/false))
    LoadEnded();
}

// With Toggle set the panel opens or closes, as for the button; without it the panel only opens,
// so Ctrl+F in the grid never shuts it.
void TDataPageWidgets::ToggleDataSearch(bool Toggle) {
  // A hidden button means there are no data to search, so the panel stays shut.
  if (DataSearch->isHidden()) {
    if (!Toggle)
      DataSearch->setChecked(false);
    return;
  }
  DataSearchPanel->setVisible(Toggle ? DataSearchPanel->isHidden() : true);
  // isHidden tells the panel's own state even while a parent is not shown, which isVisible would
  // not.
  const bool open = !DataSearchPanel->isHidden();
  // A click has already flipped the button by itself, while a key has not; setting it from the
  // panel keeps the two alike.
  DataSearch->setChecked(open);
  if (open)
    DataSearchEdit->setFocus();
  else
    DataSearchEdit->clear();
}

// Messages or no results: no search to make.
void TDataPageWidgets::CloseDataSearch() {
  DataSearch->hide();
  DataSearch->setChecked(false);
  DataSearchPanel->hide();
  // Emptying the box sends textChanged, which stops a running search.
  DataSearchEdit->clear();
}

std::vector<int> TDataPageWidgets::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : Grid->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // The selection model does not promise grid order, so rows picked from the bottom up are put in
  // ascending order here.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Handles drops and keys for the editor, the grid and the search box. Returning true ends the
// event here; everything else goes on to its widget.
bool TDataPageWidgets::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == DataSQL->viewport() &&
      (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove)) {
    // The cast fits both events, because QDragEnterEvent derives from QDragMoveEvent.
    static_cast<QDragMoveEvent*>(Event)->acceptProposedAction();
    return true;
  }
  if (Watched == DataSQL->viewport() && Event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(Event);
    const QMimeData* data = drop->mimeData();
    // The format marks a drag from the schema tree, which inserts an object; other text is
    // inserted as it is.
    const bool from_tree = data && data->hasFormat(QString::fromLatin1(kSchemaNodeMime));
    const std::string text = data ? data->text().toStdString() : std::string();
    // The caret stays where it is: the text goes in at the caret, not at the drop point.
    if (from_tree)
      P.DropObject(P.DropSourceObject ? P.DropSourceObject() : nullptr, text,
                   drop->modifiers() & Qt::ShiftModifier);
    else if (!text.empty())
      P.SetDataSQLText(text, TDataTextPlace::dtpSelection, /*ClearMarks=*/false);
    drop->acceptProposedAction();
    // Stopping the event keeps the editor from inserting the same text a second time by its own
    // drop handling.
    return true;
  }
  if (Event->type() == QEvent::ShortcutOverride && Watched == Grid) {
    // Alt+E opens the Actions menu, not the mnemonic of an "&Edit" menu in the window's bar.
    auto* key = static_cast<QKeyEvent*>(Event);
    // The modifiers have to be Alt alone, so Ctrl+Alt+E and Shift+Alt+E keep their other uses.
    if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) == Qt::AltModifier &&
        key->key() == Qt::Key_E) {
      // An accepted override makes Qt send the key as an ordinary key press instead of a shortcut;
      // the Alt+E test further down then opens the menu.
      Event->accept();
      return true;
    }
  }
  if (Event->type() != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  if (Watched == DataSQL && key->key() == Qt::Key_F6) {
    P.RunQuery();
    return true;
  }
  if (Watched == Grid) {
    if (key->key() == Qt::Key_F3) {
      P.FindInData(DataSearchEdit->text());
      return true;
    }
    if (ctrl && key->key() == Qt::Key_F) {
      ToggleDataSearch(false);
      return true;
    }
    if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_E) {
      // The menu opens through the button's click, so key and mouse take the same path.
      Actions->click();
      return true;
    }
  }
  if (Watched == DataSearchEdit) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      P.FindInData(DataSearchEdit->text());
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // Escape only moves the focus to the grid. The panel stays open with its text, so F3 there
      // can go on searching for it.
      Grid->setFocus();
      return true;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

} // namespace orv::ui
