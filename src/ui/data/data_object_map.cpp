/*
 * Shows the mapped table pairs of a data compare project in a grid and the leftover tables in two
 * lists, and moves tables between them. The grid's model stores no rows: it reads MappedTables
 * through the page on every call, so grid row i is item i of that list. Making or removing a pair
 * goes through Mapper and is followed by ShowMapped and ShowUnmapped, because list entries carry
 * indexes that go stale when the project's unmapped tables change. Include edits leave the rows in
 * place and need only a repaint. Project and MappedTables come from outside, and Load creates
 * Mapper, without which the mapping buttons do nothing.
 */
#include "ui/data/data_object_map.h"
#include "ui/data/check_column_press.h"
#include "ui/widgets/vt_header_view.h"

#include "core/preferences.h"
#include "datacompare/data_mapper.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/setup_page_rules.h"
#include "ui/data/table_selection_rules.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <string>

namespace orv::ui {

namespace {

// Shares its name with Qt's container template but is a plain function: it reads the std::string
// as UTF-8 and returns a QString.
QString QMap(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

// Nothing happens between the two calls because the table list has already been changed by the
// caller; the pair only makes the view fetch the row count and cells again. A reset also drops the
// grid's selection, current row and hidden rows.
void TObjectMapModel::Reset() {
  beginResetModel();
  endResetModel();
}

// A valid parent has no children, which keeps the tree flat. Before the page is given its
// MappedTables the grid is simply empty.
int TObjectMapModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !FPage.MappedTables ? 0 : FPage.MappedTables->Count();
}

int TObjectMapModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 5; }

// Building a cell's text can throw, and an exception must not travel into Qt's view code, so the
// work is handed to GuardedSetupCell as a callable.
QVariant TObjectMapModel::data(const QModelIndex& Index, int Role) const {
  return GuardedSetupCell([&] { return CellData(Index, Role); });
}

QVariant TObjectMapModel::CellData(const QModelIndex& Index, int Role) const {
  // The list can shrink before the model is reset, so a row past its end yields an empty value
  // instead of reaching Items.
  if (!FPage.MappedTables || Index.row() >= FPage.MappedTables->Count())
    return {};
  const TDCTable& table = *FPage.MappedTables->Items(Index.row());
  // Whatever IncludeRowData answers wins over the code below, which supplies nothing but the
  // display text of columns 1 to 4.
  if (std::optional<QVariant> shared = IncludeRowData(table, Index.column(), Role))
    return *shared;
  if (Role != Qt::DisplayRole)
    return {};
  switch (Index.column()) {
  case 1:
    return QMap(table.SrcOwner);
  case 2:
    return QMap(table.SrcTable);
  case 3:
    return QMap(table.TgtTable);
  case 4:
    return QMap(table.TgtOwner);
  default:
    return {};
  }
}

// The captions follow the column order of CellData, SortByHeader and columnCount; adding a column
// means changing all of them and the limit of 4 here.
QVariant TObjectMapModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[] = {"Include", "Owner", "Source", "Target", "Owner"};
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 4)
    return {};
  return QString::fromUtf8(kCaptions[Section]);
}

// The model receives the page while the page is still being built, which works because its
// constructor only keeps the reference.
TfDataObjectMap::TfDataObjectMap(QWidget* Parent) : QWidget(Parent), FModel(*this) {
  setObjectName("fDataObjectMap");
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel("Mapped and Unmapped Tables and Views", this), 1);
  bClose = new QPushButton("Done", this);
  bClose->setObjectName("bClose");
  bClose->setToolTip("Finalize Table selection and mapping");
  head->addWidget(bClose);
  layout->addLayout(head);
  auto* header = new QHBoxLayout;
  cbOptions = new QComboBox(this);
  cbOptions->hide();
  lCheckTables = new QLabel("Checked Tables are added to project", this);
  // The header's notes wrap rather than widen the page past its design width.
  lCheckTables->setWordWrap(true);
  auto* unmap_note = new QLabel("Double Click Mapped object to Unmap", this);
  unmap_note->setWordWrap(true);
  iCheckNoCheck = new QLabel(this);
  iCheckNoCheck->setFixedSize(32, 16);
  iCheckNoCheck->setPixmap(CheckAllPairPixmap());
  iCheckNoCheck->setAccessibleName("Check or uncheck all");
  // A QLabel has no clicked signal, so releases on the picture arrive through eventFilter, which
  // needs their x position as well.
  iCheckNoCheck->installEventFilter(this);
  header->addWidget(cbOptions);
  header->addWidget(iCheckNoCheck);
  header->addWidget(lCheckTables, 1);
  header->addWidget(unmap_note, 1);
  eFilter = new QLineEdit(this);
  eFilter->setObjectName("eFilter");
  eFilter->setPlaceholderText("Filter");
  eFilter->setAccessibleName("Filter tables");
  eFilter->setMinimumWidth(150);
  eFilter->installEventFilter(this);
  // The left button drops the options menu; the right one searches, or clears an applied filter.
  FilterButtons = AttachFilterEditButtons(eFilter, this, [this] { ApplyFilterEdit(true); });
  // Kept as a direct pointer because ApplyFilterEdit reads this action's checked state each time
  // it runs.
  mCaseSensitive = FilterButtons.mCaseSensitive;
  header->addWidget(eFilter);
  layout->addLayout(header);
  lLoad = new QLabel("Loading Schema details...", this);
  lLoad->hide();
  layout->addWidget(lLoad);
  vtMap = new QTreeView(this);
  // The header has to be in place before its signals are connected below: setHeader discards the
  // tree's previous header, and connections made to that one would go with it.
  vtMap->setHeader(new TVTHeaderView(vtMap));
  vtMap->setAccessibleName("Mapped tables and views");
  vtMap->setRootIsDecorated(false);
  vtMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtMap->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtMap->setModel(&FModel);
  // The Include column: the included or excluded glyph, centred, 2 px below the top; rows of 24 px.
  vtMap->setItemDelegate(new TGlyphCellDelegate(0, false, 24, vtMap));
  vtMap->installEventFilter(this);
  // QHeaderView emits sectionClicked only while its sections are clickable, so sorting by header
  // depends on this.
  vtMap->header()->setSectionsClickable(true);
  connect(vtMap->header(), &QHeaderView::sectionClicked, this, [this](int Section) {
    SortByHeader(Section, (QApplication::keyboardModifiers() & Qt::AltModifier) != 0);
  });
  layout->addWidget(vtMap, 2);
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Unmapped Source", this), 0, 0);
  lists->addWidget(new QLabel("Unmapped Target", this), 0, 1, Qt::AlignRight);
  lbSrc = new QListWidget(this);
  lbTgt = new QListWidget(this);
  lists->addWidget(lbSrc, 1, 0);
  lists->addWidget(lbTgt, 1, 1);
  auto* buttons = new QHBoxLayout;
  auto* clear_auto = new QPushButton("Clear Auto", this);
  clear_auto->setToolTip("Clear Auto Map Items or fresh Auto Map items");
  auto* guess = new QPushButton("Guess", this);
  guess->setToolTip("Match tables based on best guess");
  auto* auto_map = new QPushButton("Auto Map", this);
  auto_map->setToolTip("Automatically map objects with matching names");
  bMap = new QPushButton("Map", this);
  bMap->setToolTip("Map Selected Source and Target Objects");
  // Stays disabled until UpdateMapButton finds a selected entry on both sides.
  bMap->setEnabled(false);
  bUnmap = new QPushButton("Remove Map", this);
  bUnmap->setToolTip("Removing mapping from selected objects");
  bUnmap->setEnabled(false);
  bClearAll = new QPushButton("Clear All", this);
  bClearAll->setToolTip("Clear all mapped objects");
  cbAuto = new QCheckBox("Auto Find Target", this);
  cbAuto->setToolTip("Automatically select target object when selecting a source of the same name");
  cbAuto->setChecked(true);
  for (QWidget* widget : std::initializer_list<QWidget*>{clear_auto, guess, auto_map, bMap, bUnmap, bClearAll, cbAuto})
    buttons->addWidget(widget);
  lists->addLayout(buttons, 2, 0, 1, 2);
  layout->addLayout(lists, 1);

  connect(clear_auto, &QPushButton::clicked, this, [this] { ClearAuto(); });
  connect(guess, &QPushButton::clicked, this, [this] { AutoMap(/*ByGuess=*/true); });
  connect(auto_map, &QPushButton::clicked, this, [this] { AutoMap(/*ByGuess=*/false); });
  connect(bClose, &QPushButton::clicked, this, [this] { Done(); });
  connect(bMap, &QPushButton::clicked, this, [this] { MapSelected(); });
  connect(bUnmap, &QPushButton::clicked, this, [this] { UnmapSelected(); });
  // The order matters: AutoFindTarget may select a target, and UpdateMapButton must see that
  // selection. Selecting by code emits no itemClicked, so the target list's own handler would not
  // enable the button.
  connect(lbSrc, &QListWidget::itemClicked, this, [this] {
    AutoFindTarget();
    UpdateMapButton();
  });
  connect(lbTgt, &QListWidget::itemClicked, this, [this] { UpdateMapButton(); });
  connect(bClearAll, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(bClose, &QPushButton::clicked, this, [this] { Done(); });
  connect(lbSrc, &QListWidget::itemDoubleClicked, this, [this] { MapSelected(); });
  connect(lbTgt, &QListWidget::itemDoubleClicked, this, [this] { MapSelected(); });
  connect(vtMap, &QTreeView::doubleClicked, this, [this] { UnmapSelected(); });
  connect(vtMap, &QTreeView::clicked, this, [this] { bUnmap->setEnabled(true); });
  // A click in the Include column toggles every selected row (the row pressed alone when it is
  // not one of them).
  TakeCheckColumnPresses(
      *vtMap, 0, [this](int Row) { return MappedTables && Row < MappedTables->Count(); },
      [this](int) {
        // The pressed row is not used here, since ChangeSelect works from the grid's selection.
        bUnmap->setEnabled(true);
        ChangeSelect(0);
      },
      [this](int) { UnmapSelected(); });
  // The activated signal is sent for a user's choice only, so Load can clear and refill the combo
  // without including or excluding tables.
  connect(cbOptions, &QComboBox::activated, this, [this](int Item) { ApplyNewObjectChoice(Item); });
}

// Falls back to the current row when nothing is selected, so Space still acts on the row that has
// the focus. The result is in selection order, not sorted.
std::vector<int> TfDataObjectMap::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : vtMap->selectionModel()->selectedRows())
    rows.push_back(index.row());
  if (rows.empty() && vtMap->currentIndex().isValid())
    rows.push_back(vtMap->currentIndex().row());
  return rows;
}

void TfDataObjectMap::ChangeSelect(int NewState) {
  if (!MappedTables || !Project)
    return;
  // Either the project or the preferences can ask for checking along with including.
  // SystemSettings and its general settings may be null, and then the project alone decides.
  const bool auto_check = Project->AutoCheckTables() || (SystemSettings && SystemSettings->GeneralSettings() && SystemSettings->GeneralSettings()->AutoCheckDM);
  ChangeInclude(*MappedTables, SelectedRows(), NewState, auto_check);
  vtMap->viewport()->update();
}

void TfDataObjectMap::SortByHeader(int Column, bool AltHeld) {
  // Indexed by column number, so the order must match the grid's columns; the range check below
  // keeps the index within the five entries.
  static const TMapSortStyle kStyles[] = {TMapSortStyle::mssSelected, TMapSortStyle::mssOwner, TMapSortStyle::mssName,
                                          TMapSortStyle::mssTgtName, TMapSortStyle::mssTgtOwner};
  if (!MappedTables || Column < 0 || Column > 4)
    return;
  // The direction flips on every call, Alt or not. It starts as false, so the first click sorts
  // ascending and the second descending.
  FSortAscending = !FSortAscending;
  // Sorts the shared list itself rather than a view of it, which keeps grid row and list index
  // equal. Row numbers remembered from before this call are no longer valid.
  MappedTables->SortList(AltHeld ? TMapSortStyle::mssPos : kStyles[Column], FSortAscending);
  vtMap->header()->setSortIndicatorShown(!AltHeld);
  if (!AltHeld)
    vtMap->header()->setSortIndicator(Column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  // The reset forgets which rows were hidden, so an applied filter has to be run again afterwards.
  // Passing false makes that call apply the text; true would switch the filter off.
  ShowMapped();
  if (FFilterApplied)
    ApplyFilterEdit(false);
}

void TfDataObjectMap::ApplyFilterEdit(bool FromButton) {
  if (!MappedTables)
    return;
  // With "ab" in the edit, the button applies the filter when none is on and lifts it when one is,
  // while Enter applies it either way. Empty text always lifts it. Lifting leaves the text in the
  // edit.
  const bool apply = !eFilter->text().isEmpty() && (!FFilterApplied || !FromButton);
  FFilterApplied = apply;
  FilterButtons.ShowApplied(apply);
  TSelectionRowFilter filter;
  filter.Text = eFilter->text().toStdString();
  filter.CaseSensitive = mCaseSensitive->isChecked();
  // Every row is set, not just the matching ones: when apply is false this same loop shows all the
  // rows again.
  for (int row = 0; row < MappedTables->Count(); ++row)
    vtMap->setRowHidden(row, QModelIndex(), apply && !SelectionRowVisible(*MappedTables->Items(row), filter));
}

// Only choices 1 and 2 act; any other item leaves the tables alone. Pairs not marked NewMap keep
// their state whichever choice is made.
void TfDataObjectMap::ApplyNewObjectChoice(int Item) {
  if (!MappedTables || (Item != 1 && Item != 2))
    return;
  int first = -1;
  for (int row = 0; row < MappedTables->Count(); ++row) {
    TDCTable& table = *MappedTables->Items(row);
    if (!table.NewMap)
      continue;
    table.SetSelected(Item == 1);
    table.Include = Item == 1;
    // Remembers the topmost changed row, so that the grid can scroll to it once all rows are done.
    if (first < 0)
      first = row;
  }
  vtMap->viewport()->update();
  if (first >= 0)
    vtMap->scrollTo(FModel.index(first, 0), QAbstractItemView::PositionAtCenter);
}

void TfDataObjectMap::ClearAll() {
  if (!Mapper || !MappedTables)
    return;
  // Removes the first entry until none is left, so the loop relies on RemoveMapTable shortening
  // this same list on each call.
  while (MappedTables->Count() > 0)
    Mapper->RemoveMapTable(0);
  ShowMapped();
  ShowUnmapped();
  bUnmap->setEnabled(false);
}

void TfDataObjectMap::Done() {
  if (Project && MappedTables) {
    // The two settings are tried in order, so AutoNewTables wins when both are on. Without
    // AutoCheckTables the tables stay exactly as the user left them.
    if (Project->AutoCheckTables() && Project->AutoNewTables())
      MappedTables->AdjustIncluded(0);
    else if (Project->AutoCheckTables() && Project->AutoNTSTable())
      MappedTables->AdjustIncluded(1);
  }
  SetModalResult(this, mrOk);
}

void TfDataObjectMap::PictureReleased(int X) {
  if (!MappedTables || !Project)
    return;
  // Passes 1 or 2 and never 0, so the picture sets one state for all rows instead of toggling
  // each.
  const int state = IncludeAtPictureX(X) ? 1 : 2;
  if (vtMap->selectionModel()->selectedRows().size() >= 2) {
    ChangeSelect(state);
    return;
  }
  // A single selected row does not count as a choice, so the action covers the whole grid, but
  // rows hidden by the filter are left out.
  std::vector<int> visible;
  for (int row = 0; row < MappedTables->Count(); ++row)
    if (!vtMap->isRowHidden(row, QModelIndex()))
      visible.push_back(row);
  const bool auto_check = Project->AutoCheckTables() ||
                          (SystemSettings && SystemSettings->GeneralSettings() && SystemSettings->GeneralSettings()->AutoCheckDM);
  ChangeInclude(*MappedTables, visible, state, auto_check);
  vtMap->viewport()->update();
}

// Handled events return true so that the watched widget does not act on them as well; for example,
// the tree's own reaction to Space would otherwise follow the toggle. Everything else goes on to
// the base class.
bool TfDataObjectMap::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == iCheckNoCheck && Event->type() == QEvent::MouseButtonRelease) {
    PictureReleased(static_cast<QMouseEvent*>(Event)->position().toPoint().x());
    return true;
  }
  if (Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (Watched == eFilter && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      ApplyFilterEdit(false);
      return true;
    }
    if (Watched == vtMap && key == Qt::Key_Space) {
      ChangeSelect(0);
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// Defined here, where TDC_DataMapper is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TfDataObjectMap::~TfDataObjectMap() = default;

void TfDataObjectMap::Load() {
  // Both schemas are required. Without them the grid is replaced by the message and Mapper is not
  // created; a later call that finds them hides the message and shows the grid again.
  if (!Project || !Project->SourceDataSchema() || !Project->TargetDataSchema()) {
    lLoad->setText("Schema load failed - Please try again later");
    lLoad->show();
    vtMap->hide();
    return;
  }
  lLoad->hide();
  vtMap->show();
  bUnmap->setEnabled(false);
  // Created once and kept, so calling Load again refreshes the views without replacing the mapper.
  if (!Mapper)
    Mapper = std::make_unique<TDC_DataMapper>(Project);
  ShowMapped();
  ShowUnmapped();
  lCheckTables->setText(Project->UpdateMode() == 1 ? "Automatic mode active, all available tables will be added."
                                                   : "Checked Tables are added to project");
  const std::vector<std::string> options =
      MappedTables ? NewObjectOptions(MappedTables->NewCount(), MappedTables->ExistCount()) : std::vector<std::string>{};
  cbOptions->clear();
  for (const std::string& option : options)
    cbOptions->addItem(QMap(option));
  // With no options to offer, the combo stays out of the header row. The position of an entry is
  // what ApplyNewObjectChoice receives, so the order of the options matters.
  cbOptions->setVisible(!options.empty());
}

void TfDataObjectMap::ShowMapped() { FModel.Reset(); }

void TfDataObjectMap::ShowUnmapped() {
  lbSrc->clear();
  lbTgt->clear();
  if (!Project)
    return;
  // Each entry carries its table's index in the project's unmapped list, because its row counts
  // one side only and cannot serve as that index.
  const TUnmappedEntries entries = UnmappedTableEntries(Project->UnMappedTables());
  for (const auto& [text, index] : entries.Source)
    (new QListWidgetItem(QMap(text), lbSrc))->setData(Qt::UserRole, index);
  for (const auto& [text, index] : entries.Target)
    (new QListWidgetItem(QMap(text), lbTgt))->setData(Qt::UserRole, index);
  // The refilled lists have no selection, so this disables Map until the user picks a source and a
  // target again.
  UpdateMapButton();
}

void TfDataObjectMap::UpdateMapButton() {
  // Being the current item is not enough, since a list can have a current item that is not
  // selected; both are tested on each side.
  bMap->setEnabled(lbSrc->currentItem() && lbSrc->currentItem()->isSelected() && lbTgt->currentItem() &&
                   lbTgt->currentItem()->isSelected());
}

void TfDataObjectMap::MapSelected() {
  if (!Mapper || !lbSrc->currentItem() || !lbTgt->currentItem())
    return;
  // Project is not tested here because Load creates Mapper only after checking it.
  TDC_Tables& unmapped = Project->UnMappedTables();
  // Both pointers are fetched before the mapper is called, since the stored indexes fit the
  // unmapped list only as it was when ShowUnmapped last read it.
  TDCTable* source = unmapped.Items(lbSrc->currentItem()->data(Qt::UserRole).toInt());
  TDCTable* target = unmapped.Items(lbTgt->currentItem()->data(Qt::UserRole).toInt());
  Mapper->AddNewMapEntry(source, target, /*RemoveUnmap=*/true, /*Force=*/true);
  ShowMapped();
  ShowUnmapped();
}

void TfDataObjectMap::UnmapSelected() {
  if (!Mapper || !MappedTables)
    return;
  std::vector<int> rows;
  // Takes the real selection only, unlike SelectedRows, so a row that is merely current is not
  // unmapped.
  for (const QModelIndex& index : vtMap->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // From the last, so that the rows gathered before keep their indexes.
  std::sort(rows.rbegin(), rows.rend());
  for (const int row : rows)
    if (row < MappedTables->Count())
      Mapper->RemoveMapTable(row);
  ShowMapped();
  ShowUnmapped();
  bUnmap->setEnabled(false);
}

void TfDataObjectMap::AutoMap(bool ByGuess) {
  if (!Mapper)
    return;
  const int made = ByGuess ? Mapper->GuessMapTables(/*Force=*/true) : Mapper->AutoMapTables(/*Force=*/true);
  // When no pair was made the views are still right, and skipping the rebuild keeps the user's
  // selection and scroll position.
  if (made <= 0)
    return;
  ShowMapped();
  ShowUnmapped();
}

void TfDataObjectMap::ClearAuto() {
  // The removal happens inside this condition; a count of zero or less means nothing changed and
  // the views are left alone.
  if (!Mapper || Mapper->RemoveAutoMapTables() <= 0)
    return;
  ShowMapped();
  ShowUnmapped();
}

void TfDataObjectMap::AutoFindTarget() {
  if (!cbAuto->isChecked() || !lbSrc->currentItem())
    return;
  std::vector<std::string> targets;
  // Collected in list order, so that the positions AutoFind returns can be used directly as rows
  // of lbTgt.
  for (int row = 0; row < lbTgt->count(); ++row)
    targets.push_back(lbTgt->item(row)->text().toStdString());
  for (const int row : AutoFind(lbSrc->currentItem()->text().toStdString(), targets))
    lbTgt->setCurrentRow(row);
}

// Placed by hand: no geometry; the check box's caption follows the room the row leaves it.
void TfDataObjectMap::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FitAutoFindCaption();
}

void TfDataObjectMap::FitAutoFindCaption() {
  // The row of the lower panel: six buttons and the check box, 4 px apart, inside the page's
  // margins. Without room for the full caption (122 px) the check box reads "Auto" (55 px).
  int needed = 122;
  // The search also finds buttons nested in child widgets, so only direct children count, and
  // bClose is left out because it sits in the top row. isVisibleTo gives the right answer even
  // before the page itself is shown.
  for (QPushButton* button : findChildren<QPushButton*>())
    if (button->parentWidget() == this && button != bClose && button->isVisibleTo(this))
      needed += button->sizeHint().width() + 4;
  // The page is as wide as its host allows (its layout would keep it from getting narrower
  // than the full caption needs).
  const int available = parentWidget() ? std::min(width(), parentWidget()->width()) : width();
  const QMargins margins = contentsMargins() + (layout() ? layout()->contentsMargins() : QMargins());
  // For example, six buttons of 80 px need 122 + 6 * 84 = 626 px; with margins of 9 px on each
  // side the short caption appears once the page is narrower than 644 px.
  const bool narrow = available - margins.left() - margins.right() < needed;
  cbAuto->setText(narrow ? "Auto" : "Auto Find Target");
  cbAuto->setFixedWidth(narrow ? 55 : 122);
}

void TfDataObjectMap::SetAllColors() {
  if (const TColorList* colours = ColorList())
    colours->GridColor("Grid", vtMap);
  vtMap->viewport()->update();
}

} // namespace orv::ui
