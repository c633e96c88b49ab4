/*
 * Shows the paired tables of a data comparison and lets the user include, exclude, sort and filter
 * them. Project and MappedTables must be set before Load; the grid's model keeps no rows of its
 * own and reads MappedTables through the page on each call. Header clicks reorder that list, while
 * clicks, Space, the check picture and the options box change its tables in place, so a repaint is
 * enough afterwards. The text filter only hides grid rows. Done applies the project's automatic
 * inclusion settings and ends the page with mrOk.
 */
#include "ui/data/data_tbl_list.h"
#include "ui/data/check_column_press.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/vt_header_view.h"

#include "core/text_compare.h"
#include "datacompare/data_mapper.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/setup_page_rules.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>
#include <string>

namespace orv::ui {

namespace {

QString QTbl(const std::string& Text) { return QString::fromStdString(Text); }

// Name and owner are joined into one text so that a single search covers both. Without case
// sensitivity both sides are lowered first: the filter "ORD" finds the table "Orders". An empty
// filter is found in any text.
bool TableTextHolds(const TDCTable& Table, const std::string& Filter, bool CaseSensitive) {
  const std::string text = Table.SrcTable + Table.SrcOwner;
  if (CaseSensitive)
    return text.find(Filter) != std::string::npos;
  return AnsiLowerCase(text).find(AnsiLowerCase(Filter)) != std::string::npos;
}

} // namespace

// The reset makes the view drop its selection and hidden rows and ask for the row count again,
// which is needed once MappedTables is another list or has another length. Refresh suits changed
// values alone.
void TTableListModel::Reset() {
  beginResetModel();
  endResetModel();
}

void TTableListModel::Refresh() {
  // With no rows the last index would be row -1 and invalid, so an empty list sends no signal.
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TTableListModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !FPage.MappedTables ? 0 : FPage.MappedTables->Count();
}

int TTableListModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 3; }

QVariant TTableListModel::data(const QModelIndex& Index, int Role) const {
  // CellData can throw, and an exception must not travel up through Qt's painting code, so the
  // call is wrapped in the guard.
  return GuardedSetupCell([&] { return CellData(Index, Role); });
}

QVariant TTableListModel::CellData(const QModelIndex& Index, int Role) const {
  // The list is held by plain pointer and can shrink before the view is reset; a row past its end
  // then gives an empty value.
  if (!FPage.MappedTables || Index.row() >= FPage.MappedTables->Count())
    return {};
  const TDCTable& table = *FPage.MappedTables->Items(Index.row());
  // IncludeRowData is asked first for every column and role, and a filled optional settles the
  // cell. Only what it leaves open reaches the owner and source texts below.
  if (std::optional<QVariant> shared = IncludeRowData(table, Index.column(), Role))
    return *shared;
  if (Role != Qt::DisplayRole)
    return {};
  switch (Index.column()) {
  case 1:
    return QTbl(table.SrcOwner);
  case 2:
    return QTbl(TableListName(table));
  default:
    return {};
  }
}

QVariant TTableListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[] = {"Include", "Owner", "Source"};
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 2)
    return {};
  return QString::fromUtf8(kCaptions[Section]);
}

TfDataTblList::TfDataTblList(QWidget* Parent) : QWidget(Parent), FModel(*this) {
  setObjectName("fDataTblList");
  auto* layout = new QVBoxLayout(this);
  lTitle = new QLabel("Select Tables", this);
  bClose = new QPushButton("Done", this);
  pHead = SetupTitleBand(this, lTitle, bClose);
  layout->addWidget(pHead);
  auto* header = new QHBoxLayout;
  cbOptions = new QComboBox(this);
  cbOptions->hide();
  iCheckNoCheck = new QLabel(this);
  iCheckNoCheck->setFixedSize(32, 16);
  iCheckNoCheck->setPixmap(CheckAllPairPixmap());
  iCheckNoCheck->setAccessibleName("Check or uncheck all");
  // A QLabel has no clicked signal, so eventFilter catches the mouse release and uses its X to
  // tell include from exclude.
  iCheckNoCheck->installEventFilter(this);
  auto* mapping_off = new QLabel("Mapping has been disabled, only auto mapped shown", this);
  mapping_off->setToolTip("Table mapping has been hidden by a project setting.\nSee Settings to change the option.");
  // The header's notes wrap rather than widen the page past its design width.
  mapping_off->setWordWrap(true);
  eFilter = new QLineEdit(this);
  eFilter->setPlaceholderText("Filter");
  eFilter->setAccessibleName("Filter tables");
  eFilter->setMinimumWidth(150);
  // The left button drops the options menu; the right one searches, or clears an applied filter.
  RegisterDataSetupIcons();
  popFind = new QMenu(this);
  popFind->setObjectName("popFind");
  mCaseSensitive = popFind->addAction("Case sensitive");
  mCaseSensitive->setCheckable(true);
  FilterLeftButton = eFilter->addAction(MasterIcons().Icon("filter", 16), QLineEdit::LeadingPosition);
  FilterLeftButton->setText("Filter options");
  connect(FilterLeftButton, &QAction::triggered, this,
          [this] { popFind->popup(eFilter->mapToGlobal(QPoint(0, eFilter->height()))); });
  FilterRightButton = eFilter->addAction(MasterIcons().Icon("magnifying-glass", 16), QLineEdit::TrailingPosition);
  FilterRightButton->setText("Search");
  connect(FilterRightButton, &QAction::triggered, this, [this] { FilterButtonClick(false); });
  header->addWidget(cbOptions);
  header->addWidget(iCheckNoCheck);
  auto* checked_note = new QLabel("Checked Tables are added to project", this);
  checked_note->setWordWrap(true);
  header->addWidget(checked_note, 1);
  header->addWidget(mapping_off, 1);
  header->addWidget(eFilter);
  layout->addLayout(header);
  lLoad = new QLabel("Loading Schema details...", this);
  lLoad->setAlignment(Qt::AlignCenter);
  lLoad->hide();
  layout->addWidget(lLoad);
  vtMap = new QTreeView(this);
  vtMap->setHeader(new TVTHeaderView(vtMap));
  vtMap->setAccessibleName("Mapped tables");
  vtMap->setRootIsDecorated(false);
  vtMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtMap->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtMap->setModel(&FModel);
  // The Include column: the included or excluded glyph, centred, 2 px below the top; rows of 24 px.
  vtMap->setItemDelegate(new TGlyphCellDelegate(0, false, 24, vtMap));
  // The grid and the lists of one-sided tables share the page's height at a 6 px splitter the
  // user can move.
  Split = new TNewSplitter(Qt::Vertical, this);
  Split->setObjectName("Split");
  Split->setHandleWidth(6);
  Split->setChildrenCollapsible(false);
  vtMap->setMinimumHeight(80);
  Split->addWidget(vtMap);
  vtMap->installEventFilter(this);
  auto* unmapped = new QWidget(Split);
  unmapped->setObjectName("pUnmap");
  unmapped->setMinimumHeight(120);
  auto* lists = new QGridLayout(unmapped);
  lists->setContentsMargins(0, 0, 0, 0);
  lists->addWidget(new QLabel("In Source Only", unmapped), 0, 0);
  lists->addWidget(new QLabel("In Target Only", unmapped), 0, 1, Qt::AlignRight);
  lbSrc = new QListWidget(unmapped);
  lbTgt = new QListWidget(unmapped);
  lists->addWidget(lbSrc, 1, 0);
  lists->addWidget(lbTgt, 1, 1);
  Split->addWidget(unmapped);
  Split->setStretchFactor(0, 2);
  Split->setStretchFactor(1, 1);
  layout->addWidget(Split, 1);

  connect(eFilter, &QLineEdit::returnPressed, this, [this] { FilterButtonClick(true); });
  // The activated signal comes from the user's choice alone, so Load can refill the box and set
  // its index without changing a table.
  connect(cbOptions, &QComboBox::activated, this, [this](int Item) { ApplyNewObjectChoice(Item); });
  connect(bClose, &QPushButton::clicked, this, [this] { Done(); });
  // A click in the Include column toggles every selected row (the row pressed alone when it is
  // not one of them).
  TakeCheckColumnPresses(
      *vtMap, 0, [this](int Row) { return MappedTables && Row < MappedTables->Count(); },
      [this](int) { ChangeSelect(0); });
  vtMap->installEventFilter(this);
  // The grid's width is shared between its columns whenever it changes.
  vtMap->viewport()->installEventFilter(this);
  vtMap->header()->setSectionsClickable(true);
  connect(vtMap->header(), &QHeaderView::sectionClicked, this, [this](int Section) {
    SortByHeader(Section, (QApplication::keyboardModifiers() & Qt::AltModifier) != 0);
  });
}

// One direction flag serves both columns. It starts at false, so a first click on Owner sorts
// ascending and a following click on Source descending. An Alt click sets it to true, which makes
// the next plain click descending. Other columns, or a page without a list, leave the flag
// untouched.
void TfDataTblList::SortByHeader(int Column, bool AltHeld) {
  if (!MappedTables || (Column != 1 && Column != 2))
    return;
  FSortAscending = AltHeld ? true : !FSortAscending;
  const TMapSortStyle style = AltHeld       ? TMapSortStyle::mssPos
                              : Column == 1 ? TMapSortStyle::mssOwner
                                            : TMapSortStyle::mssName;
  MappedTables->SortList(style, FSortAscending);
  vtMap->header()->setSortIndicatorShown(!AltHeld);
  if (!AltHeld)
    vtMap->header()->setSortIndicator(Column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  vtMap->viewport()->update();
}

// Defined here because the unique_ptr in Mapper needs the full TDC_DataMapper, which the header
// only declares.
TfDataTblList::~TfDataTblList() = default;

// Can be called again after a failure: the failing branch hides the splitter with the grid and
// both lists, the other one brings them back. The mapper is made by the first load that gets both
// schemas and kept for later ones.
void TfDataTblList::Load() {
  if (!Project || !Project->SourceDataSchema() || !Project->TargetDataSchema()) {
    lLoad->setText("Schema load failed - Please try again later");
    lLoad->show();
    Split->hide();
    return;
  }
  lLoad->hide();
  vtMap->show();
  Split->show();
  // The grid takes two thirds of the height, the one-sided lists the rest.
  if (const int height = Split->height(); height > 0)
    Split->setSizes({height * 2 / 3, height - height * 2 / 3});
  if (!Mapper)
    Mapper = std::make_unique<TDC_DataMapper>(Project);
  ShowMapped();
  ShowUnmapped();
  const std::vector<std::string> options =
      MappedTables ? NewObjectOptions(MappedTables->NewCount(), MappedTables->ExistCount()) : std::vector<std::string>{};
  cbOptions->clear();
  for (const std::string& option : options)
    cbOptions->addItem(QTbl(option));
  // Entry 0 is the one ApplyNewObjectChoice ignores, so the box starts on a choice that changes
  // nothing.
  cbOptions->setCurrentIndex(options.empty() ? -1 : 0);
  cbOptions->setVisible(!options.empty());
}

void TfDataTblList::ShowMapped() { FModel.Reset(); }

void TfDataTblList::ShowUnmapped() {
  lbSrc->clear();
  lbTgt->clear();
  if (!Project)
    return;
  const TUnmappedEntries entries = UnmappedTableEntries(Project->UnMappedTables());
  for (const auto& [text, index] : entries.Source)
    lbSrc->addItem(QTbl(text));
  for (const auto& [text, index] : entries.Target)
    lbTgt->addItem(QTbl(text));
}

std::vector<int> TfDataTblList::SelectedGridRows() const {
  std::vector<int> rows;
  // selectedRows gives one index for each fully selected row, so a row of three cells counts once.
  // The order need not run from top to bottom.
  for (const QModelIndex& index : vtMap->selectionModel()->selectedRows())
    rows.push_back(index.row());
  return rows;
}

// Serves the Include column and Space with 0, and the check picture with 1 or 2. Refresh instead
// of Reset keeps the selection, so a second Space works on the same rows.
void TfDataTblList::ChangeSelect(int NewState) {
  if (!MappedTables || !Project)
    return;
  ChangeInclude(*MappedTables, SelectedGridRows(), NewState, Project->AutoCheckTables());
  FModel.Refresh();
}

void TfDataTblList::PictureReleased(int X) {
  if (!MappedTables || !Project)
    return;
  const int state = IncludeAtPictureX(X) ? 1 : 2;
  // A plain click in the grid already selects one row, so a single selected row is not taken as a
  // wish to limit the change; the picture then works on all visible rows.
  if (SelectedGridRows().size() >= 2) {
    ChangeSelect(state);
    return;
  }
  // Rows hidden by the text filter are left out: with 50 tables and a filter that shows 3, only
  // those 3 change.
  std::vector<int> visible;
  for (int row = 0; row < MappedTables->Count(); ++row)
    if (!vtMap->isRowHidden(row, QModelIndex()))
      visible.push_back(row);
  ChangeInclude(*MappedTables, visible, state, Project->AutoCheckTables());
  FModel.Refresh();
}

void TfDataTblList::ApplyNewObjectChoice(int Item) {
  if (!MappedTables || (Item != 1 && Item != 2))
    return;
  int first_new = -1;
  for (int row = 0; row < MappedTables->Count(); ++row) {
    TDCTable& table = *MappedTables->Items(row);
    // Tables not marked as new keep their state. For the new ones the check and Include are set
    // together, so the two agree after the choice.
    if (!table.NewMap)
      continue;
    table.SetSelected(Item == 1);
    table.Include = Item == 1;
    if (first_new < 0)
      first_new = row;
  }
  FModel.Refresh();
  // The user sees what the choice changed: the first new table in the middle of the grid.
  if (first_new >= 0)
    vtMap->scrollTo(FModel.index(first_new, 1), QAbstractItemView::PositionAtCenter);
}

void TfDataTblList::ApplyTextFilter(bool ShowAll) {
  if (!MappedTables)
    return;
  const std::string filter = eFilter->text().toStdString();
  for (int row = 0; row < MappedTables->Count(); ++row) {
    // ShowAll or an empty filter shows the row without looking at its text. Each row is set to
    // shown or hidden, so a changed filter needs no clearing beforehand.
    const bool shown =
        ShowAll || filter.empty() || TableTextHolds(*MappedTables->Items(row), filter, mCaseSensitive->isChecked());
    vtMap->setRowHidden(row, QModelIndex(), !shown);
  }
}

// With "ord" typed, the first button click applies the filter, the second shows all rows again
// while "ord" stays in the edit, and the third applies it again. Enter with text applies it each
// time, so an altered text replaces the running filter at once. With an empty edit, both Enter and
// the button take the clearing branch.
void TfDataTblList::FilterButtonClick(bool FromEnter) {
  if (!eFilter->text().isEmpty() && (!FFilterApplied || FromEnter)) {
    FFilterApplied = true;
    FilterRightButton->setIcon(MasterIcons().Icon("circle-xmark", 16));
    FilterRightButton->setText("Clear Filter");
    ApplyTextFilter(false);
  } else {
    ApplyTextFilter(true);
    FFilterApplied = false;
    FilterRightButton->setIcon(MasterIcons().Icon("magnifying-glass", 16));
    FilterRightButton->setText("Search");
    FilterRightButton->setToolTip(QString());
  }
  vtMap->viewport()->update();
}

void TfDataTblList::Done() {
  // When both automatic settings are on, the one for new tables wins and AdjustIncluded gets 0; it
  // gets 1 only if that one is off. Without AutoCheckTables the tables stay as the user left them.
  if (Project && MappedTables) {
    if (Project->AutoCheckTables() && Project->AutoNewTables())
      MappedTables->AdjustIncluded(0);
    else if (Project->AutoCheckTables() && Project->AutoNTSTable())
      MappedTables->AdjustIncluded(1);
  }
  // The pop-up over the editor ends on this.
  SetModalResult(this, mrOk);
}

// Column 0 keeps its width and is only an input. The viewport is measured, not the grid, because
// it leaves out the frame and the scroll bar.
void TfDataTblList::SizeColumns() {
  const auto [owner, source] = TableListColumnWidths(vtMap->viewport()->width(), vtMap->columnWidth(0));
  vtMap->setColumnWidth(1, owner);
  vtMap->setColumnWidth(2, source);
}

// A resize goes on to the grid after the columns are set. Space and the picture's release end here
// with true; otherwise the tree view would treat Space as a selection key of its own.
bool TfDataTblList::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == vtMap->viewport() && Event->type() == QEvent::Resize)
    SizeColumns();
  // Space in the grid toggles Include, as a click in its column does.
  if (Watched == vtMap && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    ChangeSelect(0);
    return true;
  }
  if (Watched == iCheckNoCheck && Event->type() == QEvent::MouseButtonRelease) {
    PictureReleased(static_cast<QMouseEvent*>(Event)->position().toPoint().x());
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfDataTblList::SetAllColors() {
  if (const TColorList* colours = ColorList())
    colours->GridColor("Grid", vtMap);
  vtMap->viewport()->update();
}

} // namespace orv::ui
