/*
 * Shows the mapped table pairs of a data compare project in a grid, where they are checked,
 * filtered and configured, and loads the schemas behind them. Load binds the project and makes the
 * sub-pages; NowShow then calls LoadSchema, whose reports come back through Flow and ThreadDone,
 * and a good end maps the tables anew in SetDefault and refills the grid. The grid's model keeps
 * no rows of its own but reads the project's mapped list through a pointer, so a change of that
 * list has to be followed by a Reset. Load reports share a ticket with the page, which lets them
 * outlive it.
 */
#include "ui/data/data_selection.h"
#include "ui/widgets/vt_header_view.h"

#include "datacompare/data_mapper.h"
#include "model/connection.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/dc_tables.h"
#include "project/options.h"
#include "ui/base/caption_marks.h"
#include "ui/data/check_column_press.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/data_tbl_list.h"
#include "ui/data/table_selection_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace orv::ui {

namespace {

// In milliseconds, so six seconds.
constexpr int kSelectionToastMs = 6000;
// Has to match the caption array in headerData and the column numbers used in data and in the
// grid's click handler: 0 check, 1 owner, 2 name, 3 index, 4 columns, 5 filtered.
constexpr int kSelectionColumns = 6;

/// Two lines when the sides differ, else the one name.
QString SelectionTwoLines(const std::string& Source, const std::string& Target) {
  // The comparison is exact, so names that differ only in case count as different: "Sales" and
  // "Sales" give one line, "Sales" and "SALES" give two.
  if (Source == Target)
    return QString::fromStdString(Source);
  return QString::fromStdString(Source + "\n" + Target);
}

/// The grid's header: the check column shows the check-all and uncheck-all glyphs side by
/// side, centred, 3 px below its top; Left receives where they were drawn.
class TSelectionHeader : public TVTHeaderView {
public:
  // Left is kept by reference and written on painting, so the variable passed in has to live as
  // long as the header paints.
  TSelectionHeader(int& Left, QWidget* Parent) : TVTHeaderView(Parent), FLeft(Left) {
    setStretchLastSection(false);
    setSectionsMovable(false);
  }

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override {
    // The base leaves a clip of its own on the painter: nothing drawn after it would show.
    Painter->save();
    // The base draws the section's ground first; the glyphs go on top of it afterwards.
    TVTHeaderView::paintSection(Painter, Rect, LogicalIndex);
    Painter->restore();
    if (LogicalIndex != 0)
      return;
    // The offset is counted from the section's left edge, not the header's: a section 60 px wide
    // gives 60 / 2 - 16 = 14. The event filter hands HeaderClick an x counted from the same edge,
    // so the two can be compared even when the grid is scrolled sideways.
    const int left = Rect.width() / 2 - 16;
    // Allowed in a const method because the reference itself does not change, only the page's
    // variable behind it.
    FLeft = left;
    PaintCheckAllPair(*Painter, Rect.left() + left, Rect.top() + 3);
  }

private:
  int& FLeft;
};

// A range test on the enum's order: a status added between srNotSupported and srCmdFailErr counts
// as a failure here without further change, and moving either end changes what ThreadDone reports.
bool SelectionIsFailure(TStatusResult Status) {
  return Status >= TStatusResult::srNotSupported && Status <= TStatusResult::srCmdFailErr;
}

} // namespace

// ---- The grid's model ----

void TSelectionTablesModel::Reset() {
  // For a list whose rows were added, removed or replaced. A reset makes the view drop its current
  // row, its selection and its hidden rows, so row hiding has to be applied again afterwards.
  beginResetModel();
  endResetModel();
}

// For changed cell contents with the same rows: the view keeps its selection and hidden rows. An
// empty list is skipped because its last row would be -1, which gives no valid index.
void TSelectionTablesModel::Refresh() {
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A valid parent is a row of this flat list, and rows have no children; without the 0 the tree
// view would nest the whole list under every row. No list bound yet also counts as empty.
int TSelectionTablesModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !Tables ? 0 : Tables->Count();
}

int TSelectionTablesModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : kSelectionColumns;
}

QVariant TSelectionTablesModel::data(const QModelIndex& Index, int Role) const {
  // The list belongs to the project and can shrink without the model being told at once, so an
  // index from before the change is answered with nothing instead of reading past the end.
  if (!Tables || !Index.isValid() || Index.row() >= Tables->Count())
    return {};
  const TDCTable& table = *Tables->Items(Index.row());
  if (Role == Qt::CheckStateRole && Index.column() == 0)
    return table.Selected() ? Qt::Checked : Qt::Unchecked;
  if (Role == Qt::ToolTipRole)
    return QString::fromStdString(SelectionRowHint(table));
  // Only the height matters, the width of -1 being left open. Rows can differ in height because
  // the grid has uniform row heights switched off.
  if (Role == Qt::SizeHintRole)
    return QSize(-1, SelectionRowHeight(table));
  if (Role == Qt::TextAlignmentRole) {
    if (Index.column() == 4)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    if (Index.column() == 3 || Index.column() == 5)
      return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Dark red marks the column count of a pair for which ColumnCountChanged holds; other cells keep
  // the view's own text colour.
  if (Role == Qt::ForegroundRole && Index.column() == 4 && ColumnCountChanged(table))
    return QColor(0x80, 0x00, 0x80);
  if (Role != Qt::DisplayRole)
    return {};
  // Columns 0 and 5 have no text: the check column answers through the check state role, and the
  // "Filtered" column falls to the default.
  switch (Index.column()) {
  case 1: return SelectionTwoLines(table.SrcOwner, table.TgtOwner);
  case 2: return SelectionTwoLines(table.SrcTable, table.TgtTable);
  case 3: return QString::fromStdString(IndexCellText(table));
  case 4: return QString::fromStdString(ColumnsCellText(table));
  default: return {};
  }
}

QVariant TSelectionTablesModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[kSelectionColumns] = {"", "Owner", "Name", "Compare Sort (Index)", "Columns",
                                                            "Filtered"};
  // The section is checked against both ends before it indexes the caption array.
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= kSelectionColumns)
    return {};
  return QString::fromUtf8(kCaptions[Section]);
}

// ---- The page ----

TfDataSelection::TfDataSelection(QWidget* Parent) : QWidget(Parent), FTicket(std::make_shared<TSelectionLoadTicket>()) {
  // The ticket is made here, once for the page's life, and shared with the callbacks of each load
  // that LoadSchema starts.
  setObjectName(QStringLiteral("TfDataSelection"));
  BuildForm();
}

TfDataSelection::~TfDataSelection() {
  // Set first, so that ThreadDone, SetDefault or a queued recolouring reached from here on returns
  // without touching the widgets.
  FDestroying = true;
  // The load's end report finds the page gone and touches nothing of it; a project left in the
  // ticket is freed with that report.
  FTicket->PageAlive = false;
  ReleaseSubPages();
}

// The sub-page pointers are cleared before the pages are deleted, so code that runs during the
// deletion finds nullptr and skips them, as SetAllColors and Load do by their tests.
void TfDataSelection::ReleaseSubPages() {
  // The column page lets go of its table first: freeing the pages may repaint what is left.
  if (fDataColSel) {
    fDataColSel->ForgetTable();
    fDataColSel->Mapper.reset();
    fDataColSel->MappedTables = nullptr;
    fDataColSel->Project = nullptr;
  }
  fDataSel = nullptr;
  fDataColSel = nullptr;
  fDataObjMap = nullptr;
  fDataTblList = nullptr;
  FDropPanel = nullptr;
  std::vector<QPointer<QWidget>> pages;
  // The list is swapped into a local first, so FSubPages is already empty while the destructors
  // run. A page that was deleted elsewhere has left a null QPointer, and deleting null does
  // nothing.
  pages.swap(FSubPages);
  for (const QPointer<QWidget>& page : pages)
    delete page.data();
}

// Builds the widgets once, from the constructor. The sub-pages do not exist yet at this point;
// Load makes them, which is why the handlers connected here test their pointers when they run.
void TfDataSelection::BuildForm() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* band = new QWidget(this);
  band->setStyleSheet(QStringLiteral("background: #C0D7E9;"));
  band->setFixedHeight(29);
  auto* band_row = new QHBoxLayout(band);
  band_row->setContentsMargins(8, 0, 8, 0);
  lTitle = new QLabel(band);
  lTitle->setObjectName(QStringLiteral("lTitle"));
  lDBChanged = new QLabel(QStringLiteral("Database Changed - Tables may not exist"), band);
  lDBChanged->setObjectName(QStringLiteral("lDBChanged"));
  lDBChanged->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
  lDBChanged->hide();
  band_row->addWidget(lTitle, 1);
  band_row->addWidget(lDBChanged);
  root->addWidget(band);

  pHeader = new QWidget(this);
  pHeader->setObjectName(QStringLiteral("pHeader"));
  pHeader->setFixedHeight(84);
  auto* header = new QVBoxLayout(pHeader);
  auto* buttons = new QHBoxLayout;
  // Each button is added to the row in the order of the calls, so the stretch between "Set
  // Filters" and "Settings" is what pushes the last two to the right.
  auto make_button = [this, buttons](const char* Name, const char* Caption, const char* Hint) {
    auto* button = new QPushButton(QString::fromUtf8(Caption), pHeader);
    button->setObjectName(QString::fromUtf8(Name));
    button->setToolTip(QString::fromUtf8(Hint));
    buttons->addWidget(button);
    return button;
  };
  bObjectMapping = make_button("bObjectMapping", "Select Tables",
                               "Select Tables/Views to compare. Source can also be mapped to to different tables/views in Target.");
  bColSelection = make_button("bColSelection", "Configure Columns",
                              "Configure column details for the object. Define mapping, conversions and compare columns.");
  bSortSelection = make_button("bSortSelection", "Select Index",
                               "The compare requires tables to be sorted in unique order. This is normally the Primary Key "
                               "however can be custom configured");
  bFilters = make_button("bFilters", "Set Filters", "Display Filters for selected Table and Columns");
  buttons->addStretch(1);
  bSettings = make_button("bSettings", "Settings",
                          "Project Settings defines how the table list, mapping, \ncolumns and other features operate both "
                          "during project editing and running a project.");
  bRefresh = make_button("bRefresh", "Reload Schema",
                         "Load Schema details retaining existing selected schema\n\nDepending on your settings this will "
                         "keep your existing selections. Hold SHIFT to reset the project and reload from default.");
  header->addLayout(buttons);
  auto* info = new QHBoxLayout;
  auto make_info = [this, info]() {
    auto* label = new QLabel(QStringLiteral("Not Defined"), pHeader);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #077696;"));
    info->addWidget(label);
    return label;
  };
  lUnmap = make_info();
  lUnmap->setObjectName(QStringLiteral("lUnmap"));
  lCols = make_info();
  lKeys = make_info();
  lKeys->setObjectName(QStringLiteral("lKeys"));
  eFilter = new QLineEdit(pHeader);
  eFilter->setObjectName(QStringLiteral("eFilter"));
  eFilter->setPlaceholderText(QStringLiteral("Filter"));
  eFilter->setAccessibleName(QStringLiteral("Filter tables"));
  eFilter->setMinimumWidth(150);
  // The left button drops the options menu; the right one searches, or clears an applied filter.
  FilterButtons = AttachFilterEditButtons(eFilter, this, [this] { ApplyFilterEdit(true); });
  mCaseSensitive = FilterButtons.mCaseSensitive;
  eFilter->installEventFilter(this);
  bFilter = new QPushButton(QStringLiteral("Filter"), pHeader);
  bFilter->setObjectName(QStringLiteral("bFilter"));
  info->addWidget(eFilter);
  info->addWidget(bFilter);
  header->addLayout(info);
  // The adaptive band: its caption and an information picture whose hint explains it.
  pAdaptive = new QWidget(pHeader);
  pAdaptive->setObjectName(QStringLiteral("pAdaptive"));
  auto* adaptive = new QHBoxLayout(pAdaptive);
  adaptive->setContentsMargins(0, 0, 0, 0);
  iAdaptiveHelp = new QLabel(pAdaptive);
  iAdaptiveHelp->setToolTip(QStringLiteral(
      "Adaptive projects always reload the schema and automatically map \nall available tables and columns. This list "
      "indicates the probable mapped\ntables and columns for the data compare based on current schemas.\nChange the data "
      "compare style if you wish to manually change and keep mapping,\nsorting or other options."));
  adaptive->addWidget(new QLabel(
      QStringLiteral("Adaptive Project - Tables and columns are automatically reloaded in compare. This is for reference only"),
      pAdaptive));
  adaptive->addWidget(iAdaptiveHelp);
  adaptive->addStretch(1);
  pAdaptive->setFixedHeight(24);
  // Hidden until SetInfo finds update mode 1.
  pAdaptive->hide();
  header->addWidget(pAdaptive);
  root->addWidget(pHeader);

  // The loading panel lies over the grid: both fill one stacked area, the panel raised while shown.
  auto* grid_area = new QWidget(this);
  auto* grid_stack = new QStackedLayout(grid_area);
  grid_stack->setStackingMode(QStackedLayout::StackAll);
  vtMapped = new QTreeView(grid_area);
  vtMapped->setObjectName(QStringLiteral("vtMapped"));
  vtMapped->setRootIsDecorated(false);
  vtMapped->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtMapped->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtMapped->setUniformRowHeights(false);
  // The header is given FCheckGlyphLeft to fill in; Load sets it to -1, which stands until the
  // check column has been painted.
  vtMapped->setHeader(new TSelectionHeader(FCheckGlyphLeft, vtMapped));
  // Has to come before the selection model is connected below: setModel gives the view a new
  // selection model, and a connection to the earlier one would stay silent. The view does not take
  // over the model, which remains a member of the page.
  vtMapped->setModel(&FModel);
  vtMapped->setItemDelegate(new TSelectionCellDelegate(FModel, *vtMapped));
  // The key and column icons follow the focused row.
  connect(vtMapped->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Current) {
    FModel.FocusedRow = Current.isValid() ? Current.row() : -1;
    vtMapped->viewport()->update();
  });
  // The clicks themselves are handled in eventFilter, which needs the filters installed on the
  // grid, its viewport and the header's viewport: keys arrive at the first, resizes at the second,
  // header releases at the third.
  vtMapped->header()->setSectionsClickable(true);
  vtMapped->installEventFilter(this);
  vtMapped->viewport()->installEventFilter(this);
  vtMapped->header()->setStretchLastSection(false);
  vtMapped->header()->viewport()->installEventFilter(this);
  grid_stack->addWidget(vtMapped);
  root->addWidget(grid_area, 1);
  // A click in the check column toggles every selected table (the row pressed alone when it
  // is not one of them).
  TakeCheckColumnPresses(
      *vtMapped, 0, [this](int Row) { return FModel.Tables && Row < FModel.Tables->Count(); },
      [this](int Row) {
        FModel.FocusedRow = Row;
        ToggleCheckedSelected();
      });
  connect(vtMapped, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
    if (!Index.isValid() || !FModel.Tables || Index.row() >= FModel.Tables->Count())
      return;
    // The row is made current before a handler is called, so the handler runs with the clicked row
    // as the focused one. A click in columns 0 to 2 does no more than this.
    SetFocusedRow(Index.row());
    switch (Index.column()) {
    case 3: SelectIndexClick(); break;
    case 4: ConfigureColumnsClick(); break;
    case 5: SetFiltersClick(); break;
    default: break;
    }
  });

  pLoad = new QWidget(grid_area);
  pLoad->setObjectName(QStringLiteral("pLoad"));
  pLoad->setAutoFillBackground(true);
  auto* load = new QVBoxLayout(pLoad);
  load->addStretch(1);
  gWait = new QProgressBar(pLoad);
  // Equal ends turn the bar into a busy indicator without a percentage, since Flow delivers a text
  // and no progress value to the page.
  gWait->setRange(0, 0);
  gWait->setTextVisible(false);
  gWait->setFixedSize(120, 8);
  lLoad = new QLabel(QStringLiteral("Loading Schema details..."), pLoad);
  lLoad->setObjectName(QStringLiteral("lLoad"));
  lLoad->setAlignment(Qt::AlignCenter);
  load->addWidget(gWait, 0, Qt::AlignHCenter);
  load->addWidget(lLoad);
  load->addStretch(1);
  grid_stack->addWidget(pLoad);
  pLoad->hide();

  connect(bObjectMapping, &QPushButton::clicked, this, [this] { SelectTablesClick(); });
  connect(bColSelection, &QPushButton::clicked, this, [this] { ConfigureColumnsClick(); });
  connect(bSortSelection, &QPushButton::clicked, this, [this] { SelectIndexClick(); });
  connect(bFilters, &QPushButton::clicked, this, [this] { SetFiltersClick(); });
  connect(bSettings, &QPushButton::clicked, this, [this] { FromEditDoSettings(); });
  // Shift is read at the moment of the click, because the clicked signal carries no modifiers.
  connect(bRefresh, &QPushButton::clicked, this,
          [this] { ReloadClick(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
  // The owner panel and the drop panel come from Load; before that a click does nothing.
  connect(bFilter, &QPushButton::clicked, this, [this] {
    if (fDataSel && fDataSel->dpOwnerFilter && FDropPanel)
      FDropPanel->ShowPop(bFilter, fDataSel->dpOwnerFilter, true);
  });
  SetAllColors();
}

// Called from BuildForm, from Load once the sub-pages exist, and after a look change. It has to
// work with any of the sub-pages still missing, hence the tests.
void TfDataSelection::SetAllColors() {
  // The setup icons are registered before any of them is asked for by name.
  RegisterDataSetupIcons();
  const std::pair<QPushButton*, const char*> button_icons[] = {
      {bObjectMapping, "table-list"}, {bColSelection, "double-column-edit"}, {bSortSelection, "arrow-down-a-z"},
      {bFilters, "filter"},           {bSettings, "gear-complex"},           {bRefresh, "rotate-right"}};
  for (const auto& [button, icon] : button_icons)
    button->setIcon(MasterIcons().Icon(icon, 16));
  // Either filter of the drop panel, by owner or by selection, switches the button to the
  // crossed-out funnel. The text in eFilter plays no part.
  const bool filtering = !FActiveOwnerFilter.empty() || FActiveSelectFilter;
  bFilter->setIcon(MasterIcons().Icon(filtering ? "filter-circle-xmark" : "filter", 16));
  iAdaptiveHelp->setPixmap(MasterIcons().Icon("circle-info", 16).pixmap(16, 16));
  if (const TColorList* colours = ColorList())
    colours->GridColor("Grid", vtMapped);
  if (fDataObjMap)
    fDataObjMap->SetAllColors();
  if (fDataTblList)
    fDataTblList->SetAllColors();
  if (fDataColSel)
    fDataColSel->SetAllColors();
  if (fDataSel)
    fDataSel->SetAllColors();
  vtMapped->viewport()->update();
}

// nullptr both when no project is bound and when the bound one is of another kind, so callers need
// just one test.
TDataCompareProject* TfDataSelection::DataProject() const { return dynamic_cast<TDataCompareProject*>(FProject); }

bool TfDataSelection::SchemasPresent() const {
  const TDataCompareProject* project = DataProject();
  return project && project->SourceDataSchema() && project->TargetDataSchema();
}

// Binds the page to FProject, which has to be set before. It can be called again for another
// project: sub-pages that exist are kept and only bound anew. It does not start the schema load
// itself; it sets Loaded, by which LoadSchema later decides.
void TfDataSelection::Load() {
  if (!fDataSel) {
    fDataSel = OwnSubPage(new TfDataSelItem(this));
    fDataSel->hide();
  }
  if (fDataSel->dpOwnerFilter)
    fDataSel->dpOwnerFilter->OnClose = [this](QObject*, bool) { OwnerFilterClosed(); };
  SetDBChanged(false);
  // No glyphs have been painted for this project yet; the header writes the real offset when it
  // paints.
  FCheckGlyphLeft = -1;
  if (!fDataColSel) {
    fDataColSel = OwnSubPage(new TfDataColSelection(this));
    fDataColSel->hide();
  }
  if (!fDataTblList) {
    fDataTblList = OwnSubPage(new TfDataTblList(this));
    fDataTblList->hide();
  }
  if (!fDataObjMap) {
    fDataObjMap = OwnSubPage(new TfDataObjectMap(this));
    fDataObjMap->hide();
  }
  if (!FDropPanel) {
    FDropPanel = OwnSubPage(new TDropDownPanel(this));
    FDropPanel->FocusOnClose = false;
  }
  // Thrown after the sub-pages were made, so a failed call leaves them in place for the next one.
  if (!FProject)
    throw std::runtime_error("Edit List or Project nil at data schema load");
  TDataCompareProject* project = DataProject();
  if (!FProject->IsCompareProject() || !project)
    throw std::runtime_error("Edit Project is not a compare project at load data");
  // Has to come before InitFilterMgr, which fills the owner list from this project's mapped pairs.
  fDataSel->Project = project;
  fDataColSel->Project = fDataTblList->Project = fDataObjMap->Project = project;
  if (const TBaseConnection* source = project->SourceConnection()) {
    fDataColSel->SrcLeftBracket = source->LeftBracket();
    fDataColSel->SrcRightBracket = source->RightBracket();
  }
  if (const TBaseConnection* target = project->TargetConnection()) {
    fDataColSel->TgtLeftBracket = target->LeftBracket();
    fDataColSel->TgtRightBracket = target->RightBracket();
  }
  if (fDataSel->dpIndexMap)
    fDataSel->dpIndexMap->OnClose = [this](QObject* Sender, bool) { OnDropDownClose(Sender); };
  if (fDataSel->dpFilter)
    fDataSel->dpFilter->OnClose = [this](QObject* Sender, bool) { OnFilterDropDownClose(Sender); };
  fDataSel->InitFilterMgr();
  // The grid reads the project's own list from here on, so that list has to stay alive while the
  // model can be asked for rows.
  FModel.Tables = &project->MappedTables();
  CurrentUpdateMode = project->UpdateMode();
  // The sub-pages made above take the look too.
  SetAllColors();
  // Update mode 2 with automatic new tables or at design time asks for a schema load even when
  // pairs are stored.
  if (project->UpdateMode() == 2 && (project->AutoNewTables() || project->Designtime())) {
    Loaded = false;
    SetDisplay();
  } else if (project->MappedTables().Count() > 0) {
    // Stored pairs are shown at once, and the flag decides whether a load follows. With 12 pairs,
    // AutoReload off and update mode 0 it becomes true, and LoadSchema returns at its first test;
    // with update mode 1 it becomes false, and the 12 rows stand only until the load replaces
    // them.
    Loaded = !(project->AutoReload() || project->UpdateMode() == 1);
    SetDisplay();
  } else {
    FModel.Reset();
  }
  SetInfo();
  SizeCols();
}

// The stacked area shows both its widgets at once, so hiding alone is not enough to order them:
// the panel is raised to cover the grid and lowered again when it goes.
void TfDataSelection::ShowLoadPanel(bool Show) {
  if (Show) {
    pLoad->show();
    pLoad->raise();
  } else {
    pLoad->hide();
    pLoad->lower();
  }
}

void TfDataSelection::StopWait() { gWait->hide(); }

// Starts one load at a time and only when the page still needs one. A return on missing connection
// data, or on a snapshot, leaves the panel up with the reason and both flags false, so the next
// NowShow tries again.
void TfDataSelection::LoadSchema() {
  if (Loaded || FThreadRunning)
    return;
  TDataCompareProject* project = DataProject();
  if (!project)
    return;
  ShowLoadPanel(true);
  lLoad->setText(QStringLiteral("Loading Schema details..."));
  lLoad->show();
  gWait->show();
  project->ClearDataSchema();
  // The connection changed since the last load: pairs mapped on the earlier database are dropped,
  // after their checks are remembered, and the mode goes back to the default so that no sub-page
  // opens by itself.
  if (FConnectChanged) {
    ResetTables();
    LoadMode = TLoadMode::lmDefault;
    SetDBChanged(false);
  }
  if (ValidateConnect && !ValidateConnect()) {
    StopWait();
    lLoad->setText(QStringLiteral("Please set the connection data first"));
    return;
  }
  auto is_snapshot = [](const TBaseConnection* Connection) {
    return Connection && Connection->ConnectType() == TConnectType::ctSnapshot;
  };
  if (is_snapshot(project->SourceConnection()) || is_snapshot(project->TargetConnection())) {
    StopWait();
    lLoad->setText(QStringLiteral("Snapshots do not contain data and cannot be used in a data compare"));
    return;
  }
  EnableButtons(false);
  SetDBChanged(false);
  Loaded = false;
  // Set before StartLoad is called, because the end report clears it; set afterwards, a report
  // that came early would leave the page locked as if still loading.
  FThreadRunning = true;
  CancelCmd = false;
  // Without a loader the flag and the buttons are put back, as no end report will come to do it.
  if (!StartLoad) {
    FThreadRunning = false;
    EnableButtons(true);
    StopWait();
    lLoad->setText(QStringLiteral("Failed to load schema"));
    return;
  }
  // The callbacks hold the ticket, never the page: a report after the page has gone only
  // releases what the ticket kept.
  std::shared_ptr<TSelectionLoadTicket> ticket = FTicket;
  // Both callbacks touch widgets while the page is alive, so they have to be called on the GUI
  // thread.
  TControlCallback done = [this, ticket](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                                         TStatusResult AStatus, bool&) {
    if (!ticket->PageAlive) {
      ticket->KeptProject.reset();
      return;
    }
    ThreadDone(AStatus, CommandText(Data));
  };
  TFlowControlCallback flow = [this, ticket](int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                                             TStatusResult AStatus, bool& DoCancel, int64_t, int64_t) {
    if (!ticket->PageAlive) {
      // With the page gone nobody waits for the result, so the load is asked to stop at its next
      // report.
      DoCancel = true;
      return;
    }
    Flow(AStatus, Msg, DoCancel);
  };
  StartLoad(*project, std::move(done), std::move(flow));
}

// For a page closed during a load: the ticket takes over the project the load still works on.
// CancelCmd makes the next Flow report ask for a stop, and the end report frees the project once
// the page is gone.
void TfDataSelection::KeepProjectUntilLoadEnds(std::unique_ptr<TBaseProject> Project) {
  FTicket->KeptProject = std::move(Project);
  CancelCmd = true;
}

// A wait for the index panel left from an earlier showing is dropped, so a load that ends now does
// not open it unasked.
void TfDataSelection::NowShow() {
  FWaitingForIndex = false;
  // The wizard may have changed the kind of project since the page was bound.
  SetInfo();
  LoadSchema();
}

// DoCancel is only ever raised here, so a stop already asked for by the caller stays in force.
// Reports other than progress leave the label as it is.
void TfDataSelection::Flow(TStatusResult AStatus, const std::string& Msg, bool& DoCancel) {
  if (CancelCmd)
    DoCancel = true;
  if (AStatus == TStatusResult::srFlowProgress)
    lLoad->setText(QString::fromStdString(Msg));
}

// Ends a load. The lock and the buttons are released before the other tests, so a failed or
// unwanted result cannot leave the page disabled.
void TfDataSelection::ThreadDone(TStatusResult AStatus, const std::string& Msg) {
  if (FDestroying)
    return;
  FThreadRunning = false;
  EnableButtons(true);
  // A hidden page discards the result: Loaded stays false, and the next NowShow loads again.
  if (!isVisible())
    return;
  StopWait();
  if (SelectionIsFailure(AStatus)) {
    Toast("Failed to load schema\r\n" + Msg);
    return;
  }
  // Besides a good status both schemas have to be there, since the mapping that follows works on
  // the two of them.
  if ((AStatus != TStatusResult::srLoadDone && AStatus != TStatusResult::srLoadDoneNoDep) || !SchemasPresent())
    return;
  TDataCompareProject* project = DataProject();
  Loaded = true;
  // Comes before the rest because it makes FMapper, which the steps below use without a test.
  SetDefault();
  FillObjMap();
  FillColMap();
  FillIndexMap();
  if (fDataSel)
    fDataSel->RefreshFilterMgr();
  if (FWaitingForIndex) {
    FWaitingForIndex = false;
    GoIndexMap();
  }
  // LoadMode holds what was asked for before the load, such as opening a sub-page, and is carried
  // out now that the pairs exist. MarkAllAsSelected changes the project's pairs, so UpdateMapList
  // has to follow for the grid to show it.
  switch (LoadMode) {
  case TLoadMode::lmDefault:
    if (!project->AutoNewTables())
      break;
    FMapper->MarkAllAsSelected();
    UpdateMapList();
    break;
  case TLoadMode::lmObjects:
    GoObjMap();
    if (project->AutoNewTables()) {
      FMapper->MarkAllAsSelected();
      UpdateMapList();
    }
    break;
  case TLoadMode::lmCols: GoColMap(); break;
  case TLoadMode::lmIndex: GoIndexMap(); break;
  }
  SetInfo();
  GoSetFocus();
}

// Maps the loaded schemas anew and shows the result. The column page forgets its table first, and
// the sub-pages' mappers are dropped because they were made over the earlier schemas.
void TfDataSelection::SetDefault() {
  if (FDestroying)
    return;
  TDataCompareProject* project = DataProject();
  if (!project)
    return;
  // Mapping anew frees the tables the column page may show.
  if (fDataColSel)
    fDataColSel->ForgetTable();
  FMapper = std::make_unique<TDC_DataMapper>(project);
  FMapper->Map(true);
  // The sub-pages make their own mappers over the schemas just loaded.
  if (fDataSel)
    fDataSel->Mapper.reset();
  if (fDataColSel)
    fDataColSel->Mapper.reset();
  if (fDataObjMap)
    fDataObjMap->Mapper.reset();
  if (fDataTblList)
    fDataTblList->Mapper.reset();
  // The first case that fits decides how newly found tables are marked: a first load gives 0 even
  // with AutoNTSTable on; a later load in update mode 0 with only AutoNTSTable on gives 1; with
  // none of the options on it stays 2.
  int state = 2;
  if (FirstTime || project->AutoNewTables() || project->Designtime() || project->UpdateMode() == 1)
    state = 0;
  else if (project->AutoNTSTable())
    state = 1;
  project->MappedTables().MarkNewInclude(state);
  SetInfo();
  SetDisplay();
  // Cleared last, as the choice above reads it; ResetAndReload sets it again.
  FirstTime = false;
}

// Brings the grid back to an unfiltered state. The edit, the owner filter and the button are reset
// together so that none of them shows a filter that no longer applies.
void TfDataSelection::SetDisplay() {
  ShowLoadPanel(false);
  StopWait();
  eFilter->clear();
  ApplyFilterEdit(false);
  FActiveOwnerFilter.clear();
  FActiveSelectFilter = false;
  bFilter->setText(QStringLiteral("Filter"));
  bFilter->setIcon(MasterIcons().Icon("filter", 16));
  // Has to precede RestorePastChecked: the model reset inside makes the view forget its hidden
  // rows, and the restoring sets them again through HideExcluded. The other way round that work
  // would be lost.
  InitRows();
  RestorePastChecked();
}

// Fills the title and the counters. Before the first mapping there is no FMapper, and only the
// number of stored pairs can be told.
void TfDataSelection::SetInfo() {
  const TDataCompareProject* project = DataProject();
  if (project) {
    // Each step is tested because a project may have no options; views then count as not included.
    const bool views = project->Options() && project->Options()->DataMapOptions() &&
                       project->Options()->DataMapOptions()->IncludeViews;
    // A plain label shows "&&" as it is: the title's doubled ampersands are shown as one.
    lTitle->setText(QString::fromStdString(SingleAmpersands(SelectionTitle(views, CurrentUpdateMode))));
    // The band keeps its light colour in both looks: the title is grey on it, black in the dark look.
    lTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(ToQColor(TColorList::AsColor(0x595959, 0x000000)).name()));
    pAdaptive->setVisible(CurrentUpdateMode == 1);
    pHeader->setFixedHeight(SelectionHeaderHeight(CurrentUpdateMode));
  }
  if (FMapper) {
    lUnmap->setText(QString::fromStdString(NotIncludedText(FMapper->NumNotIncluded())));
    const TInfoLine keys = NoKeyText(FMapper->NumNoKey());
    lKeys->setText(QString::fromStdString(keys.Text));
    // The colour keeps red in its lowest byte, while a style sheet wants red first, so the bytes
    // are written out from the low end. 0x0000B0 gives b0, 00, 00 and so "#b00000". The fill
    // character keeps two digits for a zero byte.
    lKeys->setStyleSheet(QStringLiteral("color: #%1%2%3;")
                             .arg(keys.Color & 0xFF, 2, 16, QChar('0'))
                             .arg((keys.Color >> 8) & 0xFF, 2, 16, QChar('0'))
                             .arg((keys.Color >> 16) & 0xFF, 2, 16, QChar('0')));
    lCols->clear();
    lKeys->show();
    lCols->show();
  } else {
    lUnmap->setText(project ? QString::fromStdString(SelectedTablesText(project->MappedTables().Count())) : QString());
    lUnmap->show();
  }
}

// Marks that the connection was changed under existing pairs. The mark is refused while the
// project has no tables, mapped or unmapped, since there is nothing that could be missing.
// LoadSchema acts on FConnectChanged and then takes the mark away.
void TfDataSelection::SetDBChanged(bool Active) {
  if (Active) {
    const TDataCompareProject* project = DataProject();
    if (!project || (project->MappedTables().Count() == 0 && project->UnMappedTables().Count() == 0))
      return;
    lDBChanged->show();
    bRefresh->setStyleSheet(QStringLiteral("border: 2px solid #0000B0;"));
    bObjectMapping->setStyleSheet(QStringLiteral("border: 2px solid #0000B0;"));
    FConnectChanged = true;
  } else {
    lDBChanged->hide();
    bRefresh->setStyleSheet(QString());
    bObjectMapping->setStyleSheet(QString());
    FConnectChanged = false;
  }
}

// Locks the controls that could change the pairs or start another load while one is running;
// LoadSchema and ThreadDone call it in turn.
void TfDataSelection::EnableButtons(bool Enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{bSettings, bRefresh, bObjectMapping, bColSelection,
                                                         bSortSelection, bFilters, bFilter, eFilter})
    control->setEnabled(Enabled);
}

// An empty list leaves the earlier keys alone. ResetAndReload after a connection change clears the
// tables twice, once itself and once in LoadSchema; the second call finds no pairs and returns, so
// the checks saved by the first survive.
void TfDataSelection::SavePastchecked() {
  const TDataCompareProject* project = DataProject();
  if (!project || project->MappedTables().Count() == 0)
    return;
  FPastChecked = PastCheckedKeys(project->MappedTables());
}

void TfDataSelection::RestorePastChecked() {
  // The qualified name reaches the free function; the plain one would find this method again.
  if (TDataCompareProject* project = DataProject())
    ::orv::ui::RestorePastChecked(project->MappedTables(), FPastChecked);
  HideExcluded();
  SetInfo();
  RepaintGrid();
}

void TfDataSelection::HideExcluded() {
  TDataCompareProject* project = DataProject();
  if (!project)
    return;
  const std::vector<bool> hidden = ::orv::ui::HideExcluded(project->MappedTables());
  // Stops at the shorter of the two lists: with 5 flags and 3 rows in the grid only rows 0 to 2
  // are set.
  for (int row = 0; row < int(hidden.size()) && row < FModel.rowCount(); ++row)
    vtMapped->setRowHidden(row, QModelIndex(), !hidden[size_t(row)]);
}

// The order matters: the checks are saved while the pairs still exist, the column page lets go of
// its table before the lists are cleared, and the model is reset once they are empty.
void TfDataSelection::ResetTables() {
  Loaded = false;
  SavePastchecked();
  if (fDataColSel)
    fDataColSel->ForgetTable();
  if (TDataCompareProject* project = DataProject()) {
    project->MappedTables().Clear();
    project->UnMappedTables().Clear();
  }
  FModel.Reset();
  eFilter->clear();
}

// Starts over from the defaults: FirstTime makes SetDefault mark new tables with state 0, whatever
// the project's options say. ResetTables has cleared Loaded, without which LoadSchema would return
// at once.
void TfDataSelection::ResetAndReload() {
  ResetTables();
  LoadMode = TLoadMode::lmDefault;
  FirstTime = true;
  LoadSchema();
}

// Works on the project and not just on the grid: a pair without a key loses its selection in the
// project itself.
void TfDataSelection::InitRows() {
  // A row's pair without a key cannot stay checked.
  if (TDataCompareProject* project = DataProject())
    for (int row = 0; row < project->MappedTables().Count(); ++row)
      if (TDCTable* table = project->MappedTables().Items(row); !HasCompareKey(*table))
        table->SetSelected(false);
  FModel.Reset();
}

void TfDataSelection::UpdateMapList() {
  InitRows();
  RepaintGrid();
}

void TfDataSelection::RepaintGrid() { vtMapped->viewport()->update(); }

// The view's current row, -1 when there is none. It can be a different row from the model's
// FocusedRow, which a press in the check column sets directly.
int TfDataSelection::FocusedRow() const {
  const QModelIndex current = vtMapped->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// A row outside the list leaves the focus where it is.
void TfDataSelection::SetFocusedRow(int Row) {
  if (Row < 0 || Row >= FModel.rowCount())
    return;
  vtMapped->setCurrentIndex(FModel.index(Row, 0));
  // Set by hand as well, because the view sends no change signal when the row is already the
  // current one.
  FModel.FocusedRow = Row;
}

// One entry for each row of the model, hidden ones included, so an entry's position is the row
// number.
std::vector<bool> TfDataSelection::VisibleRows() const {
  std::vector<bool> out;
  for (int row = 0; row < FModel.rowCount(); ++row)
    out.push_back(!vtMapped->isRowHidden(row, QModelIndex()));
  return out;
}

bool TfDataSelection::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == eFilter && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter in the edit applies the filter and is consumed here, so it does not travel on to a
      // parent.
      ApplyFilterEdit(false);
      return true;
    }
  }
  if (Watched == vtMapped && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    // Space is taken from the tree view, which would otherwise handle the key itself, and toggles
    // the selected tables instead.
    ToggleCheckedSelected();
    return true;
  }
  if (Watched == vtMapped->header()->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    // -1 beyond the last section; such a release goes on to the base class.
    const int column = vtMapped->header()->logicalIndexAt(mouse->position().toPoint());
    if (column >= 0) {
      // Made relative to the section, like the glyph offset the header stored: a click at 130 in a
      // section that starts at 120 gives 10. Alt counts only when it is the sole modifier held.
      const int x = mouse->position().toPoint().x() - vtMapped->header()->sectionViewportPosition(column);
      HeaderClick(column, x, mouse->modifiers() == Qt::AltModifier);
      return true;
    }
  }
  if (Watched == vtMapped->viewport() && Event->type() == QEvent::Resize)
    SizeCols();
  return QWidget::eventFilter(Watched, Event);
}

// Placed by hand: no geometry; the filter button's caption and the columns' widths follow the
// page's width.
void TfDataSelection::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // A narrow page keeps only the picture of "Set Filters".
  const bool narrow = width() < 850;
  bFilters->setText(narrow ? QString() : QStringLiteral("Set Filters"));
  bFilters->setFixedWidth(narrow ? 36 : 105);
  SizeCols();
}

void TfDataSelection::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // A new look reaches the page here: the theme manager re-themes only its hooked control
  // classes, and the editor that hosts the page hears of no look change. The style changes
  // before the look's palette is set, so the colours follow once the switch has run.
  if (Event->type() != QEvent::StyleChange || FRecolourQueued)
    return;
  // Several style changes in one go lead to a single recolouring. The flag is cleared before the
  // colours are set, so a change that arrives during that work is queued again and not lost.
  FRecolourQueued = true;
  // The page is the call's context object: Qt drops the queued call if the page is deleted before
  // it runs.
  QMetaObject::invokeMethod(
      this,
      [this] {
        FRecolourQueued = false;
        if (!FDestroying)
          SetAllColors();
      },
      Qt::QueuedConnection);
}

// Ctrl has to be the only modifier: Ctrl+Shift+F goes on to the base class.
void TfDataSelection::keyPressEvent(QKeyEvent* Event) {
  if (Event->modifiers() == Qt::ControlModifier && Event->key() == Qt::Key_F) {
    eFilter->setFocus();
    return;
  }
  // A key with Alt reaches the project editor through its own key preview, which sees the
  // keys of every page it hosts first.
  QWidget::keyPressEvent(Event);
}

} // namespace orv::ui
