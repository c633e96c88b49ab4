#include "ui/data/data_col_selection.h"

#include "datacompare/data_mapper.h"
#include "model/connection.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/setup_column_rules.h"
#include "ui/data/setup_page_rules.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QEvent>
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

TProcessStyle ColumnSideStyle(const TBaseConnection* Connection) {
  return Connection ? LoadTypeToProcessStyle(Connection->GetLoadType()) : TProcessStyle::psDefault;
}

std::vector<int> SelectedRows(const QListWidget& List) {
  std::vector<int> rows;
  for (int row = 0; row < List.count(); ++row)
    if (List.item(row)->isSelected())
      rows.push_back(row);
  return rows;
}

const char* GlyphText(TColumnGlyph Glyph) {
  switch (Glyph) {
  case TColumnGlyph::cgChecked:
    return "\u2611";
  case TColumnGlyph::cgUnchecked:
    return "\u2610";
  case TColumnGlyph::cgIgnored:
    return "\u2298";
  case TColumnGlyph::cgKey:
    return "\u26bf";
  case TColumnGlyph::cgMayJoinKey:
  case TColumnGlyph::cgNone:
    return "";
  }
  return "";
}

} // namespace

void TMappedColumnsModel::Reset() {
  beginResetModel();
  endResetModel();
}

int TMappedColumnsModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !FPage.FndTable ? 0 : FPage.FndTable->MappedCols().Count();
}

int TMappedColumnsModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 5; }

QVariant TMappedColumnsModel::data(const QModelIndex& Index, int Role) const {
  if (!FPage.FndTable || Index.row() >= FPage.FndTable->MappedCols().Count())
    return {};
  const TDCColumn& column = *FPage.FndTable->MappedCols().Items(Index.row());
  if (Role == Qt::TextAlignmentRole) {
    if (Index.column() == 2)
      return int(Qt::AlignCenter);
    return int((Index.column() < 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (Role == Qt::ToolTipRole && (Index.column() == 1 || Index.column() == 3))
    return QCol(Index.column() == 1 ? column.SrcType() : column.TgtType());
  if ((Index.column() == 0 || Index.column() == 4) && (Role == Qt::ToolTipRole || Role == Qt::ForegroundRole)) {
    // A stored conversion that would be refused is shown as it is, marked, and not run.
    const std::string fault = FPage.ConversionFaultOf(column, /*Source=*/Index.column() == 0);
    if (fault.empty())
      return {};
    if (Role == Qt::ForegroundRole)
      return QColor(0xB0, 0x00, 0x00);
    return QCol(fault + ". The table is not compared until it is corrected.");
  }
  if (Role != Qt::DisplayRole)
    return {};
  switch (Index.column()) {
  case 0:
    return QCol(ShownConversion(column.SrcCvt, column.SrcCol, FPage.SrcLeftBracket, FPage.SrcRightBracket));
  case 1:
  case 3:
    return QCol(ColumnPageCellText(column, Index.column())).replace("\r\n", "\n");
  case 2:
    return QString::fromUtf8(GlyphText(SelectedGlyph(column)));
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

TfDataColSelection::TfDataColSelection(QWidget* Parent) : QWidget(Parent), FModel(*this) {
  setObjectName("fDataColSelection");
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  lTitle = new QLabel("Mapped and Unmapped Columns for Table", this);
  bClose = new QPushButton("Done", this);
  head->addWidget(lTitle, 1);
  head->addWidget(bClose);
  layout->addLayout(head);
  vtMapCols = new QTreeView(this);
  vtMapCols->setAccessibleName("Mapped columns");
  vtMapCols->setRootIsDecorated(false);
  vtMapCols->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtMapCols->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtMapCols->setModel(&FModel);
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
  bAutoMap = new QPushButton("Auto Map", this);
  bMap = new QPushButton("&Map", this);
  bUnmap = new QPushButton("&Remove Map", this);
  bUnmap->setEnabled(false);
  buttons->addWidget(bAutoMap);
  buttons->addWidget(bMap);
  buttons->addWidget(bUnmap);
  buttons->addStretch(1);
  lists->addLayout(buttons, 2, 0, 1, 2);
  layout->addLayout(lists, 1);

  dpConvert = new TKivoDropPanel(this);
  dpConvert->setObjectName("dpConvert");
  dpConvert->resize(383, 222);
  dpConvert->setAutoFillBackground(true);
  dpConvert->setFrameShape(QFrame::Box);
  auto* convert = new QVBoxLayout(dpConvert);
  lConvertTitle = new QLabel("Data Conversion", dpConvert);
  cbOnlyCompare = new QCheckBox("Only Compare", dpConvert);
  cbOnlyCompare->setToolTip("Use the data conversion for compare only and save/display the original value ");
  lConvertFault = new QLabel(dpConvert);
  lConvertFault->setWordWrap(true);
  lConvertFault->setStyleSheet("color: #B00000; font-weight: bold;");
  lConvertFault->hide();
  eDataConvert = new TSynEdit(dpConvert);
  eDataConvert->SetGutterVisible(false);
  convert->addWidget(lConvertTitle);
  convert->addWidget(cbOnlyCompare);
  convert->addWidget(lConvertFault);
  convert->addWidget(eDataConvert, 1);
  convert->addWidget(new QLabel("Eg. ROUND([MYCol], 1) where [MyCol] is the selected column and the column is a "
                                "decimal type",
                                dpConvert));
  dpConvert->hide();

  connect(bMap, &QPushButton::clicked, this, [this] { MapSelected(); });
  connect(bUnmap, &QPushButton::clicked, this, [this] { UnmapSelected(); });
  connect(bAutoMap, &QPushButton::clicked, this, [this] { AutoMap(); });
  connect(bClose, &QPushButton::clicked, this, [this] { Done(); });
  connect(vtMapCols, &QTreeView::clicked, this, [this](const QModelIndex& Index) {
    bUnmap->setEnabled(true);
    ClickCell(Index.row(), Index.column());
  });
}

TfDataColSelection::~TfDataColSelection() = default;

bool TfDataColSelection::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == vtMapCols->viewport() && Event->type() == QEvent::Resize) {
    const std::vector<int> widths = ColumnPageColumnWidths(vtMapCols->viewport()->width());
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
      vtMapCols->setColumnWidth(column, widths[column]);
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfDataColSelection::Load(int TableNumber) {
  bUnmap->setEnabled(false);
  FActiveEditCol = nullptr;
  if (!MappedTables)
    throw std::logic_error("Internal error - no mapping data available");
  if (TableNumber < 0 || TableNumber >= MappedTables->Count()) {
    FndTable = nullptr;
    FModel.Reset();
    lbSrc->clear();
    lbTgt->clear();
    return;
  }
  if (!Mapper && Project)
    Mapper = std::make_unique<TDC_DataMapper>(Project);
  FndTable = MappedTables->Items(TableNumber);
  lTitle->setText(QCol(ColumnPageTitle(*FndTable)));
  ShowMapped();
  ShowUnmapped();
}

void TfDataColSelection::ShowMapped() { FModel.Reset(); }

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

void TfDataColSelection::MapSelected() {
  if (!FndTable || !Mapper)
    return;
  const auto pairs = PairInOrder(SelectedRows(*lbSrc), SelectedRows(*lbTgt));
  // The columns are copied before any is removed from the unmapped list.
  std::vector<std::pair<TDCColumn*, TDCColumn*>> columns;
  for (const auto& [source_row, target_row] : pairs)
    columns.emplace_back(FndTable->UnMappedCols().Items(lbSrc->item(source_row)->data(Qt::UserRole).toInt()),
                         FndTable->UnMappedCols().Items(lbTgt->item(target_row)->data(Qt::UserRole).toInt()));
  for (const auto& [source, target] : columns)
    Mapper->DoMapCol(*FndTable, *source, *target, /*RemoveUnmap=*/true);
  // What stayed selected in a list (a second source without a target) stays selected.
  std::vector<std::string> kept_source;
  for (const int row : SelectedRows(*lbSrc))
    if (std::none_of(pairs.begin(), pairs.end(), [row](const auto& Pair) { return Pair.first == row; }))
      kept_source.push_back(lbSrc->item(row)->text().toStdString());
  ShowMapped();
  ShowUnmapped();
  for (int row = 0; row < lbSrc->count(); ++row)
    if (std::find(kept_source.begin(), kept_source.end(), lbSrc->item(row)->text().toStdString()) != kept_source.end())
      lbSrc->item(row)->setSelected(true);
}

void TfDataColSelection::UnmapSelected() {
  if (!FndTable || !Mapper)
    return;
  std::vector<int> rows;
  for (const QModelIndex& index : vtMapCols->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // From the last, so that the rows gathered before stay where they were.
  std::sort(rows.rbegin(), rows.rend());
  for (const int row : rows)
    Mapper->DoUnMapCol(*FndTable, row, nullptr, nullptr);
  ShowMapped();
  ShowUnmapped();
}

void TfDataColSelection::AutoMap() {
  if (!FndTable || !Mapper)
    return;
  Mapper->AutoMapColumns(*FndTable);
  FndTable->MappedCols().SortByOrgPos();
  ShowMapped();
  ShowUnmapped();
}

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
  FActiveEditCol = &column;
  FEditSrc = Column == 0;
  eDataConvert->SetText(FEditSrc ? column.SrcCvt : column.TgtCvt);
  cbOnlyCompare->setChecked(FEditSrc ? column.SrcOC : column.TgtOC);
  lConvertTitle->setText(FEditSrc ? "Source Conversion" : "Target Conversion");
  lConvertFault->hide();
  dpConvert->show();
}

std::string TfDataColSelection::ConversionFaultOf(const TDCColumn& Column, bool Source) const {
  const TBaseConnection* side = Project ? (Source ? Project->SourceConnection() : Project->TargetConnection()) : nullptr;
  const auto fault =
      ConversionFault(Source ? Column.SrcCvt : Column.TgtCvt, ColumnSideStyle(side), Source ? "Source" : "Target");
  return fault.value_or(std::string());
}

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
  FActiveEditCol->SrcOC = FActiveEditCol->TgtOC = cbOnlyCompare->isChecked();
  FActiveEditCol = nullptr;
  lConvertFault->hide();
  dpConvert->hide();
  FModel.Reset();
  return true;
}

void TfDataColSelection::Done() {
  if (FndTable && Mapper)
    FinishColumnPage(*Mapper, *FndTable);
  // The page is shown as a modal pop-up: "Done" ends it.
  SetModalResult(this, mrOk);
}

} // namespace orv::ui
