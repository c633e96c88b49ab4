#include "ui/data/data_object_map.h"

#include "datacompare/data_mapper.h"
#include "project/data_compare_project.h"
#include "core/preferences.h"
#include "project/dc_tables.h"
#include "ui/data/setup_page_rules.h"
#include "ui/dialogs/std_dlg_types.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

namespace {

QString QMap(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

void TObjectMapModel::Reset() {
  beginResetModel();
  endResetModel();
}

int TObjectMapModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() || !FPage.MappedTables ? 0 : FPage.MappedTables->Count();
}

int TObjectMapModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 5; }

QVariant TObjectMapModel::data(const QModelIndex& Index, int Role) const {
  if (!FPage.MappedTables || Index.row() >= FPage.MappedTables->Count())
    return {};
  const TDCTable& table = *FPage.MappedTables->Items(Index.row());
  if (Index.column() == 0 && Role == Qt::CheckStateRole)
    return table.Include ? Qt::Checked : Qt::Unchecked;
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

QVariant TObjectMapModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  static const char* const kCaptions[] = {"Include", "Owner", "Source", "Target", "Owner"};
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 4)
    return {};
  return QString::fromUtf8(kCaptions[Section]);
}

TfDataObjectMap::TfDataObjectMap(QWidget* Parent) : QWidget(Parent), FModel(*this) {
  setObjectName("fDataObjectMap");
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel("Mapped and Unmapped Tables and Views", this), 1);
  bClose = new QPushButton("Done", this);
  bClose->setToolTip("Finalize Table selection and mapping");
  head->addWidget(bClose);
  layout->addLayout(head);
  auto* header = new QHBoxLayout;
  cbOptions = new QComboBox(this);
  cbOptions->hide();
  lCheckTables = new QLabel("Checked Tables are added to project", this);
  header->addWidget(cbOptions);
  header->addWidget(lCheckTables);
  header->addStretch(1);
  header->addWidget(new QLabel("Double Click Mapped object to Unmap", this));
  layout->addLayout(header);
  lLoad = new QLabel("Loading Schema details...", this);
  lLoad->hide();
  layout->addWidget(lLoad);
  vtMap = new QTreeView(this);
  vtMap->setAccessibleName("Mapped tables and views");
  vtMap->setRootIsDecorated(false);
  vtMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
  vtMap->setSelectionBehavior(QAbstractItemView::SelectRows);
  vtMap->setModel(&FModel);
  layout->addWidget(vtMap, 2);
  vtMap->installEventFilter(this);
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Unmapped Source", this), 0, 0);
  lists->addWidget(new QLabel("Unmapped Target", this), 0, 1, Qt::AlignRight);
  lbSrc = new QListWidget(this);
  lbTgt = new QListWidget(this);
  lists->addWidget(lbSrc, 1, 0);
  lists->addWidget(lbTgt, 1, 1);
  auto* buttons = new QHBoxLayout;
  auto* clear_auto = new QPushButton("Clear Auto", this);
  auto* guess = new QPushButton("Guess", this);
  auto* auto_map = new QPushButton("Auto Map", this);
  bMap = new QPushButton("Map", this);
  bMap->setEnabled(false);
  bUnmap = new QPushButton("Remove Map", this);
  bUnmap->setEnabled(false);
  cbAuto = new QCheckBox("Auto Find Target", this);
  cbAuto->setChecked(true);
  for (QWidget* widget : std::initializer_list<QWidget*>{clear_auto, guess, auto_map, bMap, bUnmap, cbAuto})
    buttons->addWidget(widget);
  lists->addLayout(buttons, 2, 0, 1, 2);
  layout->addLayout(lists, 1);

  connect(clear_auto, &QPushButton::clicked, this, [this] { ClearAuto(); });
  connect(guess, &QPushButton::clicked, this, [this] { AutoMap(/*ByGuess=*/true); });
  connect(auto_map, &QPushButton::clicked, this, [this] { AutoMap(/*ByGuess=*/false); });
  connect(bClose, &QPushButton::clicked, this, [this] { Done(); });
  connect(bMap, &QPushButton::clicked, this, [this] { MapSelected(); });
  connect(bUnmap, &QPushButton::clicked, this, [this] { UnmapSelected(); });
  connect(lbSrc, &QListWidget::itemClicked, this, [this] {
    AutoFindTarget();
    UpdateMapButton();
  });
  connect(lbTgt, &QListWidget::itemClicked, this, [this] { UpdateMapButton(); });
  connect(vtMap, &QTreeView::clicked, this, [this](const QModelIndex& Index) {
    bUnmap->setEnabled(true);
    if (Index.column() == 0)
      ChangeSelect(0);
  });
  // A double click maps the two selected candidates, or unmaps the selected pairs.
  for (QListWidget* list : {lbSrc, lbTgt})
    connect(list, &QListWidget::itemDoubleClicked, this, [this] {
      UpdateMapButton();
      if (bMap->isEnabled())
        MapSelected();
    });
  connect(vtMap, &QTreeView::doubleClicked, this, [this] { UnmapSelected(); });
}

TfDataObjectMap::~TfDataObjectMap() = default;

void TfDataObjectMap::Load() {
  if (!Project || !Project->SourceDataSchema() || !Project->TargetDataSchema()) {
    lLoad->setText("Schema load failed - Please try again later");
    lLoad->show();
    vtMap->hide();
    return;
  }
  lLoad->hide();
  vtMap->show();
  bUnmap->setEnabled(false);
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
  cbOptions->setVisible(!options.empty());
}

void TfDataObjectMap::ShowMapped() { FModel.Reset(); }

void TfDataObjectMap::ShowUnmapped() {
  lbSrc->clear();
  lbTgt->clear();
  if (!Project)
    return;
  const TUnmappedEntries entries = UnmappedTableEntries(Project->UnMappedTables());
  for (const auto& [text, index] : entries.Source)
    (new QListWidgetItem(QMap(text), lbSrc))->setData(Qt::UserRole, index);
  for (const auto& [text, index] : entries.Target)
    (new QListWidgetItem(QMap(text), lbTgt))->setData(Qt::UserRole, index);
  UpdateMapButton();
}

void TfDataObjectMap::UpdateMapButton() {
  bMap->setEnabled(lbSrc->currentItem() && lbSrc->currentItem()->isSelected() && lbTgt->currentItem() &&
                   lbTgt->currentItem()->isSelected());
}

void TfDataObjectMap::MapSelected() {
  if (!Mapper || !lbSrc->currentItem() || !lbTgt->currentItem())
    return;
  TDC_Tables& unmapped = Project->UnMappedTables();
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
  if (made <= 0)
    return;
  ShowMapped();
  ShowUnmapped();
}

void TfDataObjectMap::ClearAuto() {
  if (!Mapper || Mapper->RemoveAutoMapTables() <= 0)
    return;
  ShowMapped();
  ShowUnmapped();
}

void TfDataObjectMap::ChangeSelect(int NewState) {
  if (!Project || !MappedTables)
    return;
  std::vector<int> rows;
  for (const QModelIndex& index : vtMap->selectionModel()->selectedRows())
    rows.push_back(index.row());
  if (rows.empty() && vtMap->currentIndex().isValid())
    rows.push_back(vtMap->currentIndex().row());
  const bool auto_check = Project->AutoCheckTables() ||
                          (SystemSettings && SystemSettings->GeneralSettings() &&
                           SystemSettings->GeneralSettings()->AutoCheckDM);
  ChangeInclude(*MappedTables, rows, NewState, auto_check);
  vtMap->viewport()->update();
}

bool TfDataObjectMap::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == vtMap && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    ChangeSelect(0);
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfDataObjectMap::Done() {
  if (Project && MappedTables) {
    if (Project->AutoCheckTables() && Project->AutoNewTables())
      MappedTables->AdjustIncluded(0);
    else if (Project->AutoCheckTables() && Project->AutoNTSTable())
      MappedTables->AdjustIncluded(1);
  }
  // The page is shown as a modal pop-up: "Done" ends it, with or without a project.
  SetModalResult(this, mrOk);
}

void TfDataObjectMap::AutoFindTarget() {
  if (!cbAuto->isChecked() || !lbSrc->currentItem())
    return;
  std::vector<std::string> targets;
  for (int row = 0; row < lbTgt->count(); ++row)
    targets.push_back(lbTgt->item(row)->text().toStdString());
  for (const int row : AutoFind(lbSrc->currentItem()->text().toStdString(), targets))
    lbTgt->setCurrentRow(row);
}

} // namespace orv::ui
