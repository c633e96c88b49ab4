/*
 * Builds three drop-down panels for a data compare project: the sort key of a mapped table pair,
 * its row filters, and an owner filter for the table list. Load and LoadFilter pick the pair by
 * its number and both set FndTable, so the one called last decides which table later edits go to.
 * Key edits are written to the table at once through Mapper, while filter text stays in the
 * editors until dpFilterDone has checked it. FLoading marks the times when code, not the user,
 * changes the sort combo. The owner panel stays empty until InitFilterMgr fills it.
 */
#include "ui/data/data_sel_item.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/vt_header_view.h"

#include "datacompare/data_mapper.h"
#include "model/connection.h"
#include "model/filter_list.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/column_completion.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/setup_column_rules.h"
#include "ui/data/setup_page_rules.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/widgets/syn_edit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {

// SortChosen recognises the custom entry by comparing its text with this, so it must match the
// wording SortChoices puts in the combo.
const char* const kCustomSort = "Custom Sort";

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

/// The band keeps its light blue in a light look; a dark look gets a dark band to keep the
/// title readable.
void ColourTitleBand(QLabel& Title) {
  // Starts from the application's palette rather than the label's own, so calling this again after
  // a theme change picks up the new look. A window grey of 240 counts as light, one of 32 as dark.
  QPalette palette = QApplication::palette();
  const bool dark = palette.color(QPalette::Window).lightness() < 128;
  palette.setColor(QPalette::Window, dark ? QColor(0x3A, 0x4A, 0x5C) : QColor(0xC0, 0xD7, 0xE9));
  palette.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x59, 0x59, 0x59));
  Title.setPalette(palette);
}

QLabel* TitleBand(QWidget* Panel, QVBoxLayout* Layout, const char* Text) {
  auto* title = new QLabel(QString::fromUtf8(Text), Panel);
  // A QLabel does not paint its palette's window colour by itself; without this the band would
  // have no background.
  title->setAutoFillBackground(true);
  title->setMinimumHeight(29);
  ColourTitleBand(*title);
  Layout->addWidget(title);
  return title;
}

TProcessStyle SideStyle(const TBaseConnection* Connection) {
  // Without a connection the strictest reading (SQL Server's quotes and brackets) applies.
  return Connection ? LoadTypeToProcessStyle(Connection->GetLoadType()) : TProcessStyle::psDefault;
}

} // namespace

// Keeps a plain pointer and does not own the table, which has to stay alive while it is shown. A
// null table gives an empty grid.
void TKeyColumnsModel::SetTable(TDCTable* Table) {
  beginResetModel();
  FTable = Table;
  endResetModel();
}

// Announces changed cells instead of resetting, which keeps selection and scroll position. That is
// enough only while the number of columns in the table stays the same. An empty table is skipped
// because it has no first or last cell to name.
void TKeyColumnsModel::Refresh() {
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TKeyColumnsModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !FTable ? 0 : FTable->MappedCols().Count();
}

int TKeyColumnsModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 5; }

QVariant TKeyColumnsModel::data(const QModelIndex& Index, int Role) const {
  if (!FTable || Index.row() >= FTable->MappedCols().Count())
    return {};
  const TDCColumn& column = *FTable->MappedCols().Items(Index.row());
  if (Role == Qt::TextAlignmentRole) {
    // Source columns align right and target columns left, so that each pair of names meets at the
    // centred Pos column.
    const int column_index = Index.column();
    if (column_index == 2)
      return int(Qt::AlignCenter);
    return int((column_index < 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  // Glyph values travel as int so that they fit in a QVariant; outside the Pos column the answer
  // is cgNone.
  if (Role == kSetupGlyphRole)
    return Index.column() == 2 ? int(PosGlyph(column)) : int(TColumnGlyph::cgNone);
  if (Role != Qt::DisplayRole)
    return {};
  switch (Index.column()) {
  case 0:
    return Q(column.SrcType());
  case 1:
    return Q(column.SrcCol);
  case 2:
    // A negative position means the column is not part of the key and shows as a dash. Other
    // positions appear as stored, so 0 reads "0".
    return column.IndexPos < 0 ? QStringLiteral("-") : QString::number(column.IndexPos);
  case 3:
    return Q(column.TgtCol);
  default:
    return Q(column.TgtType());
  }
}

QVariant TKeyColumnsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[] = {"Source Type", "Source Column", "Pos", "Target Column", "Target Type"};
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 4)
    return {};
  return QString::fromUtf8(kCaptions[Section]);
}

TfDataSelItem::TfDataSelItem(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fDataSelItem");
  BuildKeyPanel();
  BuildFilterPanel();
  BuildOwnerPanel();
}

// The holder is a child widget, so Qt would otherwise delete it in the base class destructor,
// which runs after members such as DCompareFilter are gone.
TfDataSelItem::~TfDataSelItem() {
  // The owner filter manager goes before the filter list it writes.
  delete fFilterTree;
  fFilterTree = nullptr;
}

void TfDataSelItem::BuildKeyPanel() {
  dpIndexMap = new TKivoDropPanel(this);
  dpIndexMap->setObjectName("dpIndexMap");
  dpIndexMap->setAutoFillBackground(true);
  // Placed by hand: a drop-down panel opens at its own size, a pop-up's first size.
  dpIndexMap->resize(785, 369);
  auto* layout = new QVBoxLayout(dpIndexMap);
  layout->setContentsMargins(0, 0, 0, 0);
  lTitle = TitleBand(dpIndexMap, layout, "Define Sort for Data Compare");
  layout->addWidget(new QLabel("Existing Primary key or Index:", dpIndexMap));
  cbSort = new TNewKivoCombo(dpIndexMap);
  cbSort->setAccessibleName("Existing Primary key or Index");
  cbSort->setPlaceholderText(kCustomSort);
  layout->addWidget(cbSort);
  auto* help = new QLabel("Data compare requires a unique value or set of values per row to identify added or deleted "
                          "rows. The table/view will also be sorted into this order. Normally the primary key of a "
                          "table is the ideal sort item.",
                          dpIndexMap);
  help->setWordWrap(true);
  layout->addWidget(help);
  layout->addWidget(new QLabel("Click Pos column to customize", dpIndexMap));
  vtMapCols = new QTreeView(dpIndexMap);
  vtMapCols->setHeader(new TVTHeaderView(vtMapCols));
  vtMapCols->setAccessibleName("Key columns");
  vtMapCols->setRootIsDecorated(false);
  vtMapCols->setModel(&FKeyColumns);
  // Rows of 24 px; the "Pos" cell carries the key or may-join glyph at its right edge.
  vtMapCols->setItemDelegate(new TGlyphCellDelegate(2, true, 24, vtMapCols));
  vtMapCols->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(vtMapCols, 1);
  // Watches the viewport rather than the tree, because a scroll bar that comes or goes changes the
  // room for columns without resizing the tree.
  vtMapCols->viewport()->installEventFilter(this);
  // This signal is also sent when code changes the index, which is why SortChosen checks FLoading.
  connect(cbSort, &QComboBox::currentIndexChanged, this, [this](int Index) { SortChosen(Index); });
  vtMapCols->header()->setSectionsClickable(true);
  connect(vtMapCols->header(), &QHeaderView::sectionClicked, this, [this](int Section) {
    SortByHeader(Section, (QApplication::keyboardModifiers() & Qt::AltModifier) != 0);
  });
  connect(vtMapCols, &QTreeView::clicked, this, [this](const QModelIndex& Index) {
    if (Index.column() == 2)
      ClickPos(Index.row());
  });
  dpIndexMap->hide();
}

void TfDataSelItem::BuildFilterPanel() {
  dpFilter = new TKivoDropPanel(this);
  dpFilter->setObjectName("dpFilter");
  dpFilter->setAutoFillBackground(true);
  // Placed by hand: a drop-down panel opens at its own size, a pop-up's first size.
  dpFilter->resize(785, 387);
  auto* layout = new QVBoxLayout(dpFilter);
  layout->setContentsMargins(0, 0, 0, 0);
  lFilterTitle = TitleBand(dpFilter, layout, "Define Row Filters for object");
  lMsg = new QLabel(dpFilter);
  lMsg->setWordWrap(true);
  layout->addWidget(lMsg);
  lFilterFault = new QLabel(dpFilter);
  lFilterFault->setObjectName("lFilterFault");
  lFilterFault->setWordWrap(true);
  lFilterFault->setStyleSheet("color: #B00000; font-weight: bold;");
  lFilterFault->hide();
  layout->addWidget(lFilterFault);
  auto* editors = new QGridLayout;
  eSrcWhere = new TSynEdit(dpFilter);
  eSrcWhere->setObjectName("eSrcWhere");
  eSrcWhere->setAccessibleName("Source");
  eTgtWhere = new TSynEdit(dpFilter);
  eTgtWhere->setObjectName("eTgtWhere");
  eTgtWhere->setAccessibleName("Target");
  for (TSynEdit* editor : {eSrcWhere, eTgtWhere})
    editor->SetGutterVisible(false);
  // The lambdas fetch the word lists when they are called, so LoadFilter can replace the lists
  // without rebuilding the completion objects.
  SrcCompletion = new TColumnCompletion(*eSrcWhere, [this] { return ACSrcList; });
  TgtCompletion = new TColumnCompletion(*eTgtWhere, [this] { return ACTgtList; });
  editors->addWidget(eSrcWhere, 0, 0);
  editors->addWidget(eTgtWhere, 0, 1);
  editors->addWidget(new QLabel("Source", dpFilter), 1, 0);
  editors->addWidget(new QLabel("Target", dpFilter), 1, 1);
  layout->addLayout(editors, 1);
  bCopy = new QPushButton("Copy", dpFilter);
  bCopy->setToolTip("Copy source text to target");
  layout->addWidget(bCopy, 0, Qt::AlignLeft);
  // Overwrites whatever the target editor holds. The copy is not checked against the target's
  // rules until dpFilterDone.
  connect(bCopy, &QPushButton::clicked, this, [this] { eTgtWhere->SetText(eSrcWhere->Text()); });
  dpFilter->hide();
}

void TfDataSelItem::BuildOwnerPanel() {
  dpOwnerFilter = new TKivoDropPanel(this);
  dpOwnerFilter->setObjectName("dpOwnerFilter");
  dpOwnerFilter->setAutoFillBackground(true);
  // Placed by hand: a drop-down panel opens at its own size, a pop-up's first size.
  dpOwnerFilter->resize(297, 284);
  auto* layout = new QVBoxLayout(dpOwnerFilter);
  cbHideSelected = new QCheckBox("Hide selected tables/views", dpOwnerFilter);
  cbHideSelected->setToolTip("Hide the selected (active) tables/views\ndisplaying only the unselected items.");
  layout->addWidget(cbHideSelected);
  // An empty container whose layout receives the owner list when InitFilterMgr first runs.
  pOFilter = new QWidget(dpOwnerFilter);
  pOFilter->setObjectName("pOFilter");
  auto* owners = new QVBoxLayout(pOFilter);
  owners->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pOFilter, 1);
  dpOwnerFilter->hide();
}

// The title bands follow the application palette and are recoloured even when there is no colour
// list; grid and editor colours need one.
void TfDataSelItem::SetAllColors() {
  for (QLabel* title : {lTitle, lFilterTitle})
    ColourTitleBand(*title);
  if (const TColorList* colours = ColorList()) {
    colours->GridColor("Grid", vtMapCols);
    for (TSynEdit* editor : {eSrcWhere, eTgtWhere})
      if (editor)
        colours->EditorColor("Editor", editor);
  }
  vtMapCols->viewport()->update();
}

// Creates the owner filter on first use and reuses it later. The holder itself stays hidden: its
// pOwner part is moved into this page's panel and shown there.
void TfDataSelItem::InitFilterMgr() {
  if (!fFilterTree) {
    fFilterTree = new TfDropPanelHolder(this);
    fFilterTree->hide();
    fFilterTree->pOwner->setParent(pOFilter);
    pOFilter->layout()->addWidget(fFilterTree->pOwner);
    fFilterTree->pOwner->show();
    // A list that already exists is kept, so a filter set earlier survives. The manager gets only
    // a raw pointer to it, so the list must outlive the holder.
    if (!DCompareFilter)
      DCompareFilter = std::make_unique<TFilterList>();
    fFilterTree->Mgr().CompareFilter = DCompareFilter.get();
  }
  // Handed over on every call, not just at creation, and before the owners are loaded, so that
  // they belong to the current project.
  fFilterTree->Mgr().Project = Project;
  fFilterTree->InitOwners(/*AsDataSelect=*/true);
  fFilterTree->DisplayFilterMgr();
}

// Never creates the holder: until InitFilterMgr has run there is nothing to bring up to date.
void TfDataSelItem::RefreshFilterMgr() {
  if (!fFilterTree)
    return;
  fFilterTree->Mgr().Project = Project;
  fFilterTree->InitOwners(/*AsDataSelect=*/true);
  fFilterTree->DisplayFilterMgr();
}

// Returns the value of the first system filter on the schema name. Empty text covers a list not
// yet created as well as one without such a row.
std::string TfDataSelItem::OwnerFilterText() const {
  if (!DCompareFilter)
    return {};
  // The owner row is the only row this list is given.
  for (int i = 0; i < DCompareFilter->Count(); ++i)
    if (const TFilterItem* item = DCompareFilter->GetItem(i);
        item->SystemFilter && item->FilterObject == TFilterObject::fioSchemaName)
      return item->Value;
  return {};
}

void TfDataSelItem::Load(int TableNumber) {
  vtMapCols->show();
  // A number out of range returns before FndTable is touched, so the previously loaded table stays
  // in place.
  if (!Project || TableNumber < 0 || TableNumber >= Project->MappedTables().Count())
    return;
  if (!Mapper)
    Mapper = std::make_unique<TDC_DataMapper>(Project);
  FndTable = Project->MappedTables().Items(TableNumber);
  lTitle->setText(Q(SortPanelTitle(*FndTable)));
  // Runs before the model is given the table, so that the Pos column shows the calculated
  // positions from the first paint.
  FndTable->CalcIndexCols(TKeyChoice::kcAsMarked);
  // Clearing the combo and setting its index both change the current entry; without the flag
  // SortChosen would take that for a user's choice and write it into the table.
  FLoading = true;
  cbSort->clear();
  for (const std::string& choice : SortChoices(Mapper->GetIndexList(*FndTable)))
    cbSort->addItem(Q(choice));
  // The last entry is taken as the custom one. With PK_A, IX_B and the custom entry, a custom key
  // gives 2 and an IndexName of IX_B gives 1. An unknown name gives -1, which leaves no entry
  // current, and the combo then shows its placeholder.
  const int chosen = FndTable->HasCustomIndex ? cbSort->count() - 1 : cbSort->findText(Q(FndTable->IndexName));
  cbSort->setCurrentIndex(chosen);
  FLoading = false;
  FKeyColumns.SetTable(FndTable);
  SizeCols();
}

void TfDataSelItem::SortChosen(int Index) {
  // The index is -1 when the combo has no current entry, which is no choice to act on.
  if (FLoading || !FndTable || !Mapper || Index < 0)
    return;
  const std::string choice = cbSort->itemText(Index).toStdString();
  if (choice == kCustomSort)
    Mapper->ClearIndexForCustom(*FndTable);
  else
    Mapper->SetIndexTo(choice, *FndTable);
  FKeyColumns.Refresh();
}

// Toggles one column's place in the key. Row indexes MappedCols directly, which holds because
// sorting reorders that list itself.
void TfDataSelItem::ClickPos(int Row) {
  if (!FndTable || !Mapper || Row < 0 || Row >= FndTable->MappedCols().Count())
    return;
  const TDCColumn& column = *FndTable->MappedCols().Items(Row);
  if (!column.AllowedInIndex())
    return;
  if (column.IndexPos == -1) {
    // The first column added to a table without a custom key makes the same switch as picking the
    // custom entry in the combo. Later additions skip it, so the columns already chosen are not
    // cleared.
    if (!FndTable->HasCustomIndex) {
      Mapper->ClearIndexForCustom(*FndTable);
      // Moving the combo without the flag would run SortChosen, which would call
      // ClearIndexForCustom a second time.
      FLoading = true;
      cbSort->setCurrentIndex(cbSort->count() - 1);
      FLoading = false;
    }
    Mapper->AddIndexForCustom(Row, *FndTable);
  } else {
    Mapper->RemoveIndexForCustom(Row, *FndTable);
  }
  FKeyColumns.Refresh();
}

void TfDataSelItem::SortByHeader(int Column, bool AltHeld) {
  const auto style = KeyPanelSortStyle(Column, AltHeld);
  if (!FndTable || !style)
    return;
  // Alt always sorts ascending and leaves the flag true, so the next plain click sorts descending.
  FAscending = AltHeld ? true : !FAscending;
  FndTable->MappedCols().SortList(*style, FAscending);
  // An Alt sort is not by the clicked column, so an arrow on that header would be misleading.
  if (AltHeld)
    vtMapCols->header()->setSortIndicatorShown(false);
  else {
    vtMapCols->header()->setSortIndicatorShown(true);
    vtMapCols->header()->setSortIndicator(Column, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
  // Sorting changes the order but not the number of rows, so a repaint of all cells is enough.
  FKeyColumns.Refresh();
}

bool TfDataSelItem::eventFilter(QObject* Watched, QEvent* Event) {
  // The event is not consumed: it goes on to the base class, so the viewport still handles its own
  // resize.
  if (Watched == vtMapCols->viewport() && Event->type() == QEvent::Resize)
    SizeCols();
  return QWidget::eventFilter(Watched, Event);
}

void TfDataSelItem::SizeCols() {
  const std::vector<int> widths = SortPanelColumnWidths(vtMapCols->viewport()->width());
  for (int column = 0; column < static_cast<int>(widths.size()); ++column)
    vtMapCols->setColumnWidth(column, widths[column]);
}

// Only mode 0 has texts; other values change nothing. The title set here is the general one, so
// calling this after LoadFilter would replace the title made for the table.
void TfDataSelItem::SetFilterTxt(int Mode) {
  if (Mode != 0)
    return;
  lFilterTitle->setText("Define Row Filters for object");
  lMsg->setText("Apply data load filter. This adds a WHERE clause to the SELECT statement used by SQL Larch. Use any "
                "valid SQL statement in the filter and no need to add the WHERE to the start. Click Copy to copy the "
                "source filter to target filter.");
}

void TfDataSelItem::LoadFilter(int TableNumber) {
  if (!Project || TableNumber < 0 || TableNumber >= Project->MappedTables().Count())
    return;
  FndTable = Project->MappedTables().Items(TableNumber);
  lFilterTitle->setText(Q(FilterPanelTitle(*FndTable)));
  // The word lists are rebuilt for each table, because completion offers the columns of the pair
  // being edited, separately for each side.
  ACSrcList = ColumnCompletionText(FndTable->MappedCols(), /*Target=*/false);
  ACTgtList = ColumnCompletionText(FndTable->MappedCols(), /*Target=*/true);
  eSrcWhere->SetText(FndTable->SrcFilter);
  eTgtWhere->SetText(FndTable->TgtFilter);
  // A stored filter that would be refused is shown as it is, and said not to run.
  const std::string fault = FilterFault(FndTable->SrcFilter, FndTable->TgtFilter);
  lFilterFault->setText(fault.empty() ? QString() : Q(fault + ". The table is not compared until it is corrected."));
  lFilterFault->setVisible(!fault.empty());
}

// Each side is checked by the rules of its own connection, and the source comes first, so a target
// fault is reported only once the source passes. Empty text means no fault, and is also the answer
// when there is no Project to take the connections from.
std::string TfDataSelItem::FilterFault(const std::string& Source, const std::string& Target) const {
  if (!Project)
    return {};
  if (auto fault = RowFilterFault(Source, SideStyle(Project->SourceConnection()), "Source"))
    return *fault;
  if (auto fault = RowFilterFault(Target, SideStyle(Project->TargetConnection()), "Target"))
    return *fault;
  return {};
}

// True means the panel is finished with; false keeps it open with the fault shown and the table's
// stored filters unchanged. With no table loaded there is nothing to save, so it returns true.
bool TfDataSelItem::dpFilterDone() {
  if (!FndTable)
    return true;
  // StripWhere runs before the check, so the text that is checked is exactly the text that is
  // stored.
  const std::string source = StripWhere(eSrcWhere->Text());
  const std::string target = StripWhere(eTgtWhere->Text());
  if (const std::string fault = FilterFault(source, target); !fault.empty()) {
    lFilterFault->setText(Q(fault));
    lFilterFault->show();
    return false;
  }
  // Both filters are written together, and only after both have passed, so a table never gets one
  // new filter while the other is refused.
  FndTable->SrcFilter = source;
  FndTable->TgtFilter = target;
  lFilterFault->hide();
  dpFilter->hide();
  return true;
}

} // namespace orv::ui
