/*
 * Lets the user pair the source and target columns of one compared table, tick the pairs to
 * compare and give each side a conversion. Load picks the table from MappedTables; from then on
 * the model reads its mapped list live, while the two unmapped lists are filled as copies. Mapping
 * changes go through Mapper and are followed by ShowMapped and, where the unmapped columns change
 * too, ShowUnmapped. A click on a Convert cell opens one shared editor, whose text CloseConversion
 * checks and stores in the column held by FActiveEditCol. Done finishes the table and ends the
 * pop-up.
 */
#include "ui/data/data_col_selection.h"
#include "ui/widgets/vt_header_view.h"

#include "datacompare/data_mapper.h"
#include "model/connection.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/setup_column_rules.h"
#include "ui/data/setup_page_rules.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace orv::ui {

namespace {

QString QCol(const std::string& Text) { return QString::fromStdString(Text); }

// Without a connection the conversion is checked against the default style, so the page also works
// before a side is connected.
TProcessStyle ColumnSideStyle(const TBaseConnection* Connection) {
  return Connection ? LoadTypeToProcessStyle(Connection->GetLoadType()) : TProcessStyle::psDefault;
}

// Walks the rows from the top instead of asking the list for its selected items, whose order Qt
// does not promise; MapSelected pairs the two sides by this order.
std::vector<int> SelectedRows(const QListWidget& List) {
  std::vector<int> rows;
  for (int row = 0; row < List.count(); ++row)
    if (List.item(row)->isSelected())
      rows.push_back(row);
  return rows;
}

} // namespace

// The model keeps no copy of the rows, so a full reset is how the view learns that the mapped list
// or a column in it has changed. A reset also drops the view's selection and current row.
void TMappedColumnsModel::Reset() {
  beginResetModel();
  endResetModel();
}

// A flat list: an index has no children, and with no table loaded there are no rows. A model row
// is the index in MappedCols, and the page's methods rely on that when they turn a row back into a
// column.
int TMappedColumnsModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !FPage.FndTable ? 0 : FPage.FndTable->MappedCols().Count();
}

int TMappedColumnsModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 5; }

QVariant TMappedColumnsModel::data(const QModelIndex& Index, int Role) const {
  // The list can be shorter than the view still believes until the next Reset, so the row is
  // checked against the present count.
  if (!FPage.FndTable || Index.row() >= FPage.FndTable->MappedCols().Count())
    return {};
  const TDCColumn& column = *FPage.FndTable->MappedCols().Items(Index.row());
  // Both sides lean towards the tick in the middle: columns 0 and 1 align right, 2 is centred, 3
  // and 4 align left.
  if (Role == Qt::TextAlignmentRole) {
    if (Index.column() == 2)
      return int(Qt::AlignCenter);
    return int((Index.column() < 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  // The tooltip of a name cell is the data type of that side; the Convert cells have their own
  // tooltip below.
  if (Role == Qt::ToolTipRole && (Index.column() == 1 || Index.column() == 3))
    return QCol(Index.column() == 1 ? column.SrcType() : column.TgtType());
  if ((Index.column() == 0 || Index.column() == 4) && (Role == Qt::ToolTipRole || Role == Qt::ForegroundRole)) {
    // A stored conversion that would be refused is shown as it is, marked, and not run.
    const std::string fault = FPage.ConversionFaultOf(column, /*Source=*/Index.column() == 0);
    // An empty fault means the conversion is accepted, so the cell keeps the view's normal colour
    // and has no tooltip.
    if (fault.empty())
      return {};
    if (Role == Qt::ForegroundRole)
      return QColor(0xB0, 0x00, 0x00);
    return QCol(fault + ". The table is not compared until it is corrected.");
  }
  // The tick is not text: column 2 hands its glyph out under this role and gives an empty string
  // as its display text.
  if (Role == kSetupGlyphRole)
    return Index.column() == 2 ? int(SelectedGlyph(column)) : int(TColumnGlyph::cgNone);
  if (Role != Qt::DisplayRole)
    return {};
  switch (Index.column()) {
  case 0:
    return QCol(ShownConversion(column.SrcCvt, column.SrcCol, FPage.SrcLeftBracket, FPage.SrcRightBracket));
  case 1:
  case 3:
    // Line breaks are cut down to a single \n, so that a carriage return does not reach the
    // painted text.
    return QCol(ColumnPageCellText(column, Index.column())).replace("\r\n", "\n");
  case 2:
    return QString();
  default:
    return QCol(ShownConversion(column.TgtCvt, column.TgtCol, FPage.TgtLeftBracket, FPage.TgtRightBracket));
  }
}

QVariant TMappedColumnsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[] = {"Convert", "Source", "Selected", "Target", "Convert"};
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 4)
    return {};
  return QString::fromUtf8(kCaptions[Section]);
}

// Builds the whole page in code and leaves it without a table: until Load has run, the model is
// empty and the mapping buttons do nothing.
TfDataColSelection::TfDataColSelection(QWidget* Parent) : QWidget(Parent), FModel(*this) {
  setObjectName("fDataColSelection");
  auto* layout = new QVBoxLayout(this);
  lTitle = new QLabel("Mapped and Unmapped Columns for Table", this);
  bClose = new QPushButton("Done", this);
  layout->addWidget(SetupTitleBand(this, lTitle, bClose));
  // The help line starts with a zero-width space, as the page's text always has.
  auto* info = new QLabel(QString::fromUtf8(
                              "\u200BSource and Target Columns are automatically matched (mapped) and checked ready for "
                              "data compare and scripting. De-check the select option to stop comparing the column but "
                              "retain the column for display and scripting. Unmap the column to exclude entirely from the "
                              "data compare process. Use Convert to load the data in the converted format, any SQL "
                              "function can be used."),
                          this);
  info->setObjectName("lInfo");
  info->setWordWrap(true);
  layout->addWidget(info);
  vtMapCols = new QTreeView(this);
  // The header is replaced before anything connects to it, because setHeader discards the former
  // one together with its connections.
  vtMapCols->setHeader(new TVTHeaderView(vtMapCols));
  vtMapCols->setAccessibleName("Mapped columns");
  vtMapCols->setRootIsDecorated(false);
  vtMapCols->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtMapCols->setSelectionBehavior(QAbstractItemView::SelectRows);
  // setModel gives the view a new selection model, so the connection to currentRowChanged further
  // down has to come after this.
  vtMapCols->setModel(&FModel);
  // The view does not take ownership of a delegate, so the view is made its parent to have it
  // deleted along with it.
  vtMapCols->setItemDelegate(new TColumnPageDelegate(vtMapCols));
  // The viewport is watched, not the tree, because its width is what the columns can really fill
  // once a scroll bar has taken its share.
  vtMapCols->viewport()->installEventFilter(this);
  layout->addWidget(vtMapCols, 2);
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Unmapped Source", this), 0, 0);
  lists->addWidget(new QLabel("Unmapped Target", this), 0, 1, Qt::AlignRight);
  lbSrc = new QListWidget(this);
  lbTgt = new QListWidget(this);
  for (QListWidget* list : {lbSrc, lbTgt})
    list->setSelectionMode(QAbstractItemView::MultiSelection);
  lists->addWidget(lbSrc, 1, 0);
  lists->addWidget(lbTgt, 1, 1);
  auto* buttons = new QHBoxLayout;
  auto make_button = [this, buttons](const char* Caption, const char* Hint) {
    auto* button = new QPushButton(QString::fromUtf8(Caption), this);
    button->setToolTip(QString::fromUtf8(Hint));
    buttons->addWidget(button);
    return button;
  };
  bResort = make_button("Re-Sort", "Re-sort the columns into the original column order using the source as the base for "
                                   "the order.");
  bGuess = make_button("&Guess", "Match columns based on best guess");
  bAutoMap = make_button("Auto Map", "Automatically matches source and target columns with the same name and add to the "
                                     "map list");
  bMap = make_button("&Map", "Map Selected Source and Target Objects. A shortcut us to double click once both are "
                             "selected.");
  bUnmap = make_button("&Remove Map", "Removing mapping from selected columns. Shortcut: Double click");
  bUnmap->setEnabled(false);
  bClearAll = make_button("Clear All Mapped", "Clear all mapped columns");
  buttons->addStretch(1);
  iSelectAll = new QPushButton(this);
  iSelectAll->setIcon(QIcon(QPixmap::fromImage(ColumnGlyphImage(TColumnGlyph::cgChecked))));
  iSelectAll->setToolTip("Check all mapped columns");
  iSelectAll->setFlat(true);
  iSelectNone = new QPushButton(this);
  iSelectNone->setIcon(QIcon(QPixmap::fromImage(ColumnGlyphImage(TColumnGlyph::cgUnchecked))));
  iSelectNone->setToolTip("Remove check from all mapped columns");
  iSelectNone->setFlat(true);
  buttons->addWidget(iSelectAll);
  buttons->addWidget(iSelectNone);
  lists->addLayout(buttons, 2, 0, 1, 2);
  layout->addLayout(lists, 1);

  dpConvert = new TKivoDropPanel(this);
  dpConvert->setObjectName("dpConvert");
  // Placed by hand: a drop-down panel opens at its own size, a pop-up's first size.
  dpConvert->resize(383, 222);
  dpConvert->setAutoFillBackground(true);
  dpConvert->setFrameShape(QFrame::Box);
  auto* convert = new QVBoxLayout(dpConvert);
  lConvertTitle = new QLabel("Data Conversion", dpConvert);
  // The two buttons show the copy picture; "Copy" stays their name for the reader.
  bCopy = new QPushButton(dpConvert);
  bCopy->setToolTip("Copy over to the opposite column conversion");
  bFrom = new QPushButton(dpConvert);
  bFrom->setToolTip("Copy from the opposite column conversion");
  for (QPushButton* button : {bCopy, bFrom}) {
    button->setAccessibleName("Copy");
    button->setIcon(MasterIcons().Icon("copy", 16));
    button->setFixedSize(28, 24);
  }
  cbOnlyCompare = new QCheckBox("Only Compare", dpConvert);
  cbOnlyCompare->setToolTip("Use the data conversion for compare only and save/display the original value ");
  lConvertFault = new QLabel(dpConvert);
  lConvertFault->setWordWrap(true);
  lConvertFault->setStyleSheet("color: #B00000; font-weight: bold;");
  lConvertFault->hide();
  eDataConvert = new TSynEdit(dpConvert);
  eDataConvert->SetGutterVisible(false);
  auto* title_row = new QHBoxLayout;
  title_row->addWidget(lConvertTitle, 1);
  title_row->addWidget(bCopy);
  title_row->addWidget(bFrom);
  title_row->addWidget(cbOnlyCompare);
  convert->addLayout(title_row);
  convert->addWidget(lConvertFault);
  convert->addWidget(eDataConvert, 1);
  convert->addWidget(new QLabel("Eg. ROUND([MYCol], 1) where [MyCol] is the selected column and the column is a "
                                "decimal type",
                                dpConvert));
  dpConvert->hide();
  DropPanel = new TDropDownPanel(this);
  DropPanel->FocusOnClose = false;
  // Closing the editor stores its text; a refused text drops the editor again, kept.
  dpConvert->OnClose = [this](QObject*, bool) {
    // True means the text was stored or nothing was being edited, so the panel may stay closed.
    if (CloseConversion())
      return;
    // Queued, so that the panel is dropped again only after the close in progress has run to its
    // end. The state is tested again inside because a Load or ForgetTable in between clears
    // FActiveEditCol, and then there is nothing left to edit.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (FActiveEditCol && DropPanel && !DropPanel->isVisible())
            DropPanel->ShowPop(FConvertAt.x(), FConvertAt.y(), dpConvert, true);
        },
        Qt::QueuedConnection);
  };

  connect(bMap, &QPushButton::clicked, this, [this] { MapSelected(); });
  connect(bUnmap, &QPushButton::clicked, this, [this] { UnmapSelected(); });
  connect(bAutoMap, &QPushButton::clicked, this, [this] { AutoMap(); });
  connect(bGuess, &QPushButton::clicked, this, [this] { AutoMap(); });
  connect(bResort, &QPushButton::clicked, this, [this] { Resort(); });
  connect(bClearAll, &QPushButton::clicked, this, [this] { ClearAllMapped(); });
  connect(iSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(iSelectNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(bCopy, &QPushButton::clicked, this, [this] { CopyConversion(true); });
  connect(bFrom, &QPushButton::clicked, this, [this] { CopyConversion(false); });
  connect(lbSrc, &QListWidget::itemDoubleClicked, this, [this] { DoubleClickList(true); });
  connect(lbTgt, &QListWidget::itemDoubleClicked, this, [this] { DoubleClickList(false); });
  vtMapCols->header()->setSectionsClickable(true);
  // The Alt key is read at the moment of the click and passed on as a plain flag, which keeps
  // SortByHeader free of keyboard state.
  connect(vtMapCols->header(), &QHeaderView::sectionClicked, this, [this](int Section) {
    SortByHeader(Section, (QApplication::keyboardModifiers() & Qt::AltModifier) != 0);
  });
  connect(bClose, &QPushButton::clicked, this, [this] { Done(); });
  connect(vtMapCols, &QTreeView::clicked, this, [this](const QModelIndex& Index) {
    bUnmap->setEnabled(true);
    ClickCell(Index.row(), Index.column());
  });
  // A row focused from the keyboard can be unmapped as well as a clicked one.
  connect(vtMapCols->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Current) {
    if (Current.isValid())
      bUnmap->setEnabled(true);
  });
}

TfDataColSelection::~TfDataColSelection() = default;

// Shares the new width out among the columns on each resize of the viewport. The event is passed
// on to the base class, so the view still handles it.
bool TfDataColSelection::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == vtMapCols->viewport() && Event->type() == QEvent::Resize) {
    const std::vector<int> widths = ColumnPageColumnWidths(vtMapCols->viewport()->width());
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
      vtMapCols->setColumnWidth(column, widths[column]);
  }
  return QWidget::eventFilter(Watched, Event);
}

// Needs MappedTables to be set and throws without it. A number outside the list, such as -1 or
// Count(), is no error: it empties the page. The mapper is made on the first load that has a
// Project and kept for later tables; without one the page still shows its columns, but the mapping
// methods return at once.
void TfDataColSelection::Load(int TableNumber) {
  bUnmap->setEnabled(false);
  // The pointer refers to a column of the table shown until now, so it is dropped before the page
  // moves to another one.
  FActiveEditCol = nullptr;
  if (!MappedTables)
    throw std::logic_error("Internal error - no mapping data available");
  if (TableNumber < 0 || TableNumber >= MappedTables->Count()) {
    ForgetTable();
    return;
  }
  if (!Mapper && Project)
    Mapper = std::make_unique<TDC_DataMapper>(Project);
  FndTable = MappedTables->Items(TableNumber);
  lTitle->setText(QCol(ColumnPageTitle(*FndTable)));
  ShowMapped();
  ShowUnmapped();
}

void TfDataColSelection::ForgetTable() {
  // Cleared before the model is reset, so that the view finds zero rows when it reads the model
  // again.
  FndTable = nullptr;
  FActiveEditCol = nullptr;
  FModel.Reset();
  lbSrc->clear();
  lbTgt->clear();
}

void TfDataColSelection::ShowMapped() { FModel.Reset(); }

// Source and target columns come from the same unmapped list, so a row in a list box is not an
// index into it. Each item therefore carries its index under Qt::UserRole: if the source entries
// have the indexes 0 and 2, row 1 of lbSrc stands for index 2.
void TfDataColSelection::ShowUnmapped() {
  lbSrc->clear();
  lbTgt->clear();
  if (!FndTable)
    return;
  const TUnmappedEntries entries = UnmappedColumnEntries(FndTable->UnMappedCols());
  for (const auto& [text, index] : entries.Source) {
    auto* item = new QListWidgetItem(QCol(text), lbSrc);
    item->setData(Qt::UserRole, index);
  }
  for (const auto& [text, index] : entries.Target) {
    auto* item = new QListWidgetItem(QCol(text), lbTgt);
    item->setData(Qt::UserRole, index);
  }
}

// Maps the selected sources to the selected targets as PairInOrder matches them, then rebuilds the
// views and selects again the sources that found no partner.
void TfDataColSelection::MapSelected() {
  if (!FndTable || !Mapper)
    return;
  const auto pairs = PairInOrder(SelectedRows(*lbSrc), SelectedRows(*lbTgt));
  // The columns are copied before any is removed from the unmapped list.
  std::vector<std::pair<TDCColumn*, TDCColumn*>> columns;
  // The indexes in the items are valid only while the unmapped list is unchanged, so every pair is
  // turned into column pointers before the first DoMapCol takes entries out.
  for (const auto& [source_row, target_row] : pairs)
    columns.emplace_back(FndTable->UnMappedCols().Items(lbSrc->item(source_row)->data(Qt::UserRole).toInt()),
                         FndTable->UnMappedCols().Items(lbTgt->item(target_row)->data(Qt::UserRole).toInt()));
  for (const auto& [source, target] : columns)
    Mapper->DoMapCol(*FndTable, *source, *target, /*RemoveUnmap=*/true);
  // What stayed selected in a list (a second source without a target) stays selected.
  std::vector<std::string> kept_source;
  // The list boxes have not been rebuilt yet, so their rows still agree with those in pairs. After
  // ShowUnmapped neither the rows nor the selection would be left to compare.
  for (const int row : SelectedRows(*lbSrc))
    if (std::none_of(pairs.begin(), pairs.end(), [row](const auto& Pair) { return Pair.first == row; }))
      kept_source.push_back(lbSrc->item(row)->text().toStdString());
  ShowMapped();
  ShowUnmapped();
  // Matched by text, because the remaining entries may have moved to other rows.
  for (int row = 0; row < lbSrc->count(); ++row)
    if (std::find(kept_source.begin(), kept_source.end(), lbSrc->item(row)->text().toStdString()) != kept_source.end())
      lbSrc->item(row)->setSelected(true);
}

void TfDataColSelection::UnmapSelected() {
  if (!FndTable || !Mapper)
    return;
  // The row numbers are collected first because ShowMapped resets the model and with it the
  // selection.
  std::vector<int> rows;
  for (const QModelIndex& index : vtMapCols->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // From the last, so that the rows gathered before stay where they were.
  std::sort(rows.rbegin(), rows.rend());
  // With rows 1 and 3 selected, 3 goes first and 1 keeps its place; the other way round, the old
  // row 3 would have become row 2 and a wrong column would be unmapped.
  for (const int row : rows)
    Mapper->DoUnMapCol(*FndTable, row, nullptr, nullptr);
  ShowMapped();
  ShowUnmapped();
}

void TfDataColSelection::AutoMap() {
  if (!FndTable || !Mapper)
    return;
  Mapper->AutoMapColumns(*FndTable);
  // Sorted after the mapping, so that newly matched columns take part in the order as well. Both
  // views are rebuilt because matched columns leave the unmapped lists.
  Mapper->SortMapCols(*FndTable);
  ShowMapped();
  ShowUnmapped();
}

// Only the order of the mapped columns changes, so the unmapped lists and what is selected in them
// are left alone.
void TfDataColSelection::Resort() {
  if (!FndTable || !Mapper)
    return;
  Mapper->SortMapCols(*FndTable);
  ShowMapped();
}

void TfDataColSelection::ClearAllMapped() {
  if (!FndTable || !Mapper)
    return;
  // Takes row 0 each time, since the rows below move up; the loop relies on every call making the
  // mapped list shorter by one.
  while (FndTable->MappedCols().Count() > 0)
    Mapper->DoUnMapCol(*FndTable, 0, nullptr, nullptr);
  ShowUnmapped();
  ShowMapped();
}

// Columns with IgnoreCompare keep their present state, in line with ClickCell, which does not
// toggle them either.
void TfDataColSelection::SelectAll(bool Check) {
  if (!FndTable)
    return;
  for (int row = 0; row < FndTable->MappedCols().Count(); ++row)
    if (TDCColumn& column = *FndTable->MappedCols().Items(row); !column.IgnoreCompare)
      column.Selected = Check;
  FModel.Reset();
}

// Maps the double-clicked entry at once. If the other list already has a selection, that choice is
// used; otherwise the first entry there with the same name is selected, so a source "Id" finds a
// target "ID". If none matches, nothing gets selected on the other side.
void TfDataColSelection::DoubleClickList(bool FromSource) {
  QListWidget& list = FromSource ? *lbSrc : *lbTgt;
  QListWidget& other = FromSource ? *lbTgt : *lbSrc;
  if (!FndTable || !list.currentItem())
    return;
  if (SelectedRows(other).empty()) {
    // The entry of the other side with the same column name, ignoring case.
    const TDCColumn& clicked = *FndTable->UnMappedCols().Items(list.currentItem()->data(Qt::UserRole).toInt());
    // An unmapped column is named on its own side, so the name is read from the clicked side and
    // compared with the opposite field of each candidate.
    const QString name = QCol(FromSource ? clicked.SrcCol : clicked.TgtCol);
    for (int row = 0; row < other.count(); ++row) {
      const TDCColumn& candidate = *FndTable->UnMappedCols().Items(other.item(row)->data(Qt::UserRole).toInt());
      if (QCol(FromSource ? candidate.TgtCol : candidate.SrcCol).compare(name, Qt::CaseInsensitive) == 0) {
        other.item(row)->setSelected(true);
        break;
      }
    }
  }
  // In MultiSelection mode a click toggles the entry, so the clicks that led here may have left it
  // unselected; MapSelected looks only at selected rows.
  list.currentItem()->setSelected(true);
  MapSelected();
}

// Sorts the table's own list and not just the view, which keeps each model row equal to its index
// in MappedCols. Only the Source and Target headers sort.
void TfDataColSelection::SortByHeader(int Column, bool AltHeld) {
  if (!FndTable || (Column != 1 && Column != 3))
    return;
  // One flag serves both headers and flips on each accepted click: a click on Source followed by
  // one on Target sorts the two in opposite directions.
  FSortAscending = !FSortAscending;
  const TMapColSortStyle style = AltHeld       ? TMapColSortStyle::mcssPos
                                 : Column == 1 ? TMapColSortStyle::mcssName
                                               : TMapColSortStyle::mcssTgtName;
  FndTable->MappedCols().SortList(style, FSortAscending);
  // With Alt held the order is by position, whichever of the two headers was clicked, so no header
  // shows an arrow.
  vtMapCols->header()->setSortIndicatorShown(!AltHeld);
  if (!AltHeld)
    vtMapCols->header()->setSortIndicator(Column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  FModel.Reset();
}

// The flag gives a direction between the sides, not between editor and cell. With the source being
// edited, true writes the editor's text to TgtCvt and false loads TgtCvt into the editor; with the
// target being edited, false writes to SrcCvt and true loads it.
void TfDataColSelection::CopyConversion(bool CopyOver) {
  if (!FActiveEditCol)
    return;
  std::string& other = FEditSrc ? FActiveEditCol->TgtCvt : FActiveEditCol->SrcCvt;
  // Source to target while the source is edited, or target to source while the target is:
  // the editor's text goes over; otherwise the other side's comes into the editor.
  if (CopyOver == FEditSrc) {
    // Goes into the column at once, without waiting for the editor to close; the reset lets the
    // other Convert cell show the text and, if it would be refused, its fault.
    other = eDataConvert->Text();
    FModel.Reset();
  } else {
    // Only the editor changes here; the column being edited receives the text when CloseConversion
    // accepts it.
    eDataConvert->SetText(other);
  }
}

// Column 2 toggles the tick, columns 0 and 4 open the conversion editor, and the name columns do
// nothing. A column with IgnoreCompare can be neither ticked nor edited.
void TfDataColSelection::ClickCell(int Row, int Column) {
  if (!FndTable || Row < 0 || Row >= FndTable->MappedCols().Count())
    return;
  TDCColumn& column = *FndTable->MappedCols().Items(Row);
  if (column.IgnoreCompare)
    return;
  if (Column == 2) {
    column.Selected = !column.Selected;
    FModel.Reset();
    return;
  }
  if (Column != 0 && Column != 4)
    return;
  // This pointer and FEditSrc together tell CopyConversion and CloseConversion which of the two
  // conversions the editor holds, so they are set before the panel is shown.
  FActiveEditCol = &column;
  FEditSrc = Column == 0;
  eDataConvert->SetText(FEditSrc ? column.SrcCvt : column.TgtCvt);
  cbOnlyCompare->setChecked(FEditSrc ? column.SrcOC : column.TgtOC);
  lConvertTitle->setText(FEditSrc ? "Source Conversion" : "Target Conversion");
  lConvertFault->hide();
  // The editor drops at the cell, 3 px lower, as wide as the column (wide enough for its
  // buttons).
  const QRect cell = vtMapCols->visualRect(FModel.index(Row, Column));
  // Placed by hand: the pop-up takes the width of the cell it drops from.
  dpConvert->resize(std::max(vtMapCols->columnWidth(Column), 320), dpConvert->height());
  // The place is worked out from the panel's size, so the resize has to come first: a 200 px
  // column gives a 320 px panel, a 400 px one gives 400. The point is kept so that a refused text
  // can drop the editor at the same spot again.
  FConvertAt = PopupInsideWindowOf(*vtMapCols, vtMapCols->viewport()->mapToGlobal(cell.topLeft()) + QPoint(0, 3),
                                   dpConvert->size());
  DropPanel->ShowPop(FConvertAt.x(), FConvertAt.y(), dpConvert, true);
}

// Checks a stored conversion against the style of its own side's connection. An empty string means
// no fault, which is how the model tells whether to mark the cell.
std::string TfDataColSelection::ConversionFaultOf(const TDCColumn& Column, bool Source) const {
  const TBaseConnection* side = Project ? (Source ? Project->SourceConnection() : Project->TargetConnection()) : nullptr;
  const auto fault =
      ConversionFault(Source ? Column.SrcCvt : Column.TgtCvt, ColumnSideStyle(side), Source ? "Source" : "Target");
  return fault.value_or(std::string());
}

// Stores the editor's text if the conversion is accepted and returns true. On a fault it returns
// false, shows the reason and leaves the column and FActiveEditCol untouched, so the typed text
// can be corrected.
bool TfDataColSelection::CloseConversion() {
  if (!FActiveEditCol) {
    dpConvert->hide();
    return true;
  }
  const std::string text = eDataConvert->Text();
  const TBaseConnection* side = Project ? (FEditSrc ? Project->SourceConnection() : Project->TargetConnection()) : nullptr;
  if (auto fault = ConversionFault(text, ColumnSideStyle(side), FEditSrc ? "Source" : "Target")) {
    lConvertFault->setText(QCol(*fault));
    lConvertFault->show();
    return false;
  }
  (FEditSrc ? FActiveEditCol->SrcCvt : FActiveEditCol->TgtCvt) = text;
  // The box is one setting for the pair: whichever side was edited, both flags take its value.
  FActiveEditCol->SrcOC = FActiveEditCol->TgtOC = cbOnlyCompare->isChecked();
  // Cleared before the pop-up is closed: should the close lead back here through OnClose, the call
  // ends at the first test and does not store the text twice.
  FActiveEditCol = nullptr;
  lConvertFault->hide();
  dpConvert->hide();
  if (DropPanel->isVisible())
    DropPanel->ClosePop(/*Selected=*/true, /*FocusParentControl=*/false);
  // Repaints the Convert cells, including the fault colour of a text that has just been corrected.
  FModel.Reset();
  return true;
}

void TfDataColSelection::Done() {
  // Without a table or a mapper there is nothing to finish, yet the page still closes with mrOk.
  if (FndTable && Mapper)
    FinishColumnPage(*Mapper, *FndTable);
  // The pop-up over the editor ends on this.
  SetModalResult(this, mrOk);
}

void TfDataColSelection::SetAllColors() {
  if (const TColorList* colours = ColorList()) {
    colours->GridColor("Grid", vtMapCols);
    if (eDataConvert)
      colours->EditorColor("Editor", eDataConvert);
  }
  // Asked for even without a colour list, so that the cells painted by the delegate are drawn
  // anew.
  vtMapCols->viewport()->update();
}

} // namespace orv::ui
