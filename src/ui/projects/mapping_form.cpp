/*
 * Shows two lists of schema names with a map between them, and edits the project's map list
 * directly. GetData starts the loading of names, CompleteSchemaList receives each side, and once
 * both are in, SyncMapWithLists ties the map's items to list rows. A name in use is hidden in its
 * list rather than removed, and the item remembers the row number, so the lists must keep their
 * order. Edits act on the focused row of each view and set FConnectChanged, which makes the next
 * NowShow load the names again.
 */
#include "ui/projects/mapping_form.h"

#include "app/control_unit.h"
#include "app/tab_model.h"
#include "core/diagnostics.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "project/base_project.h"
#include "project/schema_compare_project.h"
#include "ui/projects/list_icons.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/gradient_caption.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace orv::ui {

// Goes through QString so that letters outside ASCII are raised as well. The result is for
// display; names are stored and compared in their original spelling.
static std::string Upper(const std::string& Text) { return QString::fromStdString(Text).toUpper().toStdString(); }

/// The rows of the map: as many as it was last told, each showing the item at its index.
class TMapTableModel : public QAbstractTableModel {
public:
  explicit TMapTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}
  // Borrowed from the project, not owned. SetMapCount renews it before each change of the row
  // count.
  TMapList* List = nullptr;
  // The number of rows shown, which can differ from the number of items in the map. It is 0 while
  // mapping is switched off, although the project keeps its items.
  int Count = 0;
  // A model reset makes attached views drop their current row and selection. Callers that need the
  // focused row kept go through SetMapCount, which restores it.
  void SetCount(int Value) {
    beginResetModel();
    Count = Value;
    endResetModel();
  }
  int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Count; }
  int columnCount(const QModelIndex&) const override { return 4; }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
      return {};
    static const char* const titles[] = {"Source", "Type", "Target", ""};
    return QString::fromLatin1(titles[Section]);
  }
  QVariant data(const QModelIndex& Index, int Role) const override {
    // The map can shrink outside this page before UpdateMapping adjusts the count. Rows past its
    // end are then drawn blank instead of reading an item that is not there.
    if (!List || Index.row() >= List->Count())
      return {};
    const TMapItem* item = List->GetItem(Index.row());
    switch (Role) {
    case Qt::DisplayRole:
      // "<New>" is chosen by the flag, not by an empty name. Columns 1 and 3 have no text, only
      // the icons supplied under the decoration role.
      if (Index.column() == 0)
        return QString::fromStdString(item->SourceIsNew ? "<New>" : Upper(item->SourceName()));
      if (Index.column() == 2)
        return QString::fromStdString(item->TargetIsNew ? "<New>" : Upper(item->TargetName()));
      return {};
    case Qt::DecorationRole:
      if (Index.column() == 1)
        return ListIcon(11);
      if (Index.column() == 3)
        return ListIcon(10);
      return {};
    case Qt::TextAlignmentRole:
      if (Index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
      if (Index.column() != 2)
        return int(Qt::AlignCenter);
      return {};
    default:
      return {};
    }
  }
};

void TMappingList::keyboardSearch(const QString& Search) {
  AddTrace(3527);
  // Qt's own search matches the start of a row's text without regard to case.
  QTreeView::keyboardSearch(Search);
}

// The caption is painted after the rows so that it lies on top of them. The painter works on the
// viewport, because that is where a Qt scroll area draws its content. The map list has no
// StatusText function, so the call is guarded.
void TMappingList::paintEvent(QPaintEvent* Event) {
  QTreeView::paintEvent(Event);
  const QString text = StatusText ? StatusText() : QString();
  if (text.isEmpty())
    return;
  QPainter painter(viewport());
  DrawGradientCaption(painter, 0xF0ECE6, 0xDBCEBF, 0xD6CAB4, 0xC6B79B, viewport()->rect(), text);
}

// Builds the page without a project and with everything but the main box disabled. The event
// filters set in MakeList and the connections below then drive the work.
TfMapping::TfMapping(QWidget* Parent) : QWidget(Parent) {
  AddTrace(3510);
  setObjectName(QStringLiteral("fMapping"));
  resize(739, 353);
  PaintBackground(this, QColor(0xDB, 0xEB, 0xFD));

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("Shape1"));
  header->setFixedHeight(24);
  PaintBackground(header, QColor(0xC0, 0xD7, 0xE9));
  auto* head_layout = new QHBoxLayout(header);
  head_layout->setContentsMargins(6, 0, 6, 0);
  cbActive = new QCheckBox(QStringLiteral("Schema Filters and Mapping"), header);
  cbActive->setToolTip(QStringLiteral("Mapping is enabled for this project"));
  head_layout->addWidget(cbActive);
  head_layout->addStretch(1);
  head_layout->addWidget(new QLabel(QStringLiteral("Map Source and Target schema and optionally filter schema"), header));

  cbFilter = new QCheckBox(QStringLiteral("Apply Filter Schema"), this);
  cbFilter->setToolTip(QStringLiteral("Restricts the schema load to include only the schema listed."));
  bAllMatch = new QPushButton(QStringLiteral("Match All"), this);
  bAllMatch->setToolTip(QStringLiteral("Find all matching Source and Target items"));
  bAddNew = new QPushButton(QStringLiteral("Add <New> Row"), this);
  bAddNew->setToolTip(QStringLiteral("Add a <New> schema row. Use this to map Target to no source schema"));
  bRemove = new QPushButton(QStringLiteral("Remove All"), this);
  bRemove->setToolTip(QStringLiteral("Remove All maps except the default map"));
  cbAutoAdd = new QCheckBox(QStringLiteral("Auto Add Target"), this);
  cbAutoAdd->setToolTip(QStringLiteral("Automatically add Target when source match found"));
  cbAutoAdd->setChecked(true);
  bSetNew = new QPushButton(QStringLiteral("Clear Target"), this);
  bSetNew->setToolTip(QStringLiteral("Set the Target as <New>. \n<New> forces the source to map to a "
                                     "newly created schema.\n<New> is not part of the filter\nAlso "
                                     "Double Click the item in Map list"));

  VTSource = MakeList("VTSource", "Source",
                      "Click to add new Schema map item\nHold shift down to set focus with adding");
  VTTarget = MakeList("VTTarget", "Target",
                      "Click to add target to current map item\nHold shift down to set focus with adding");
  VTMap = MakeList("VTMap", nullptr, nullptr);
  FSourceModel = new QStandardItemModel(this);
  FTargetModel = new QStandardItemModel(this);
  FSourceModel->setHorizontalHeaderLabels({QStringLiteral("Source")});
  FTargetModel->setHorizontalHeaderLabels({QStringLiteral("Target")});
  VTSource->setModel(FSourceModel);
  VTTarget->setModel(FTargetModel);
  FMapModel = new TMapTableModel(this);
  VTMap->setModel(FMapModel);
  // The two icon columns keep a fixed width. The name columns are sized in eventFilter whenever
  // the map's viewport is resized.
  VTMap->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  VTMap->header()->setSectionResizeMode(3, QHeaderView::Fixed);
  VTMap->header()->resizeSection(1, 40);
  VTMap->header()->resizeSection(3, 35);
  VTMap->header()->setStretchLastSection(false);
  VTMap->header()->setDefaultAlignment(Qt::AlignCenter);
  VTSource->StatusText = [this] { return StatusTextOf(VTSource); };
  VTTarget->StatusText = [this] { return StatusTextOf(VTTarget); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(header);
  auto* tools = new QHBoxLayout();
  tools->setContentsMargins(8, 4, 8, 0);
  for (QWidget* control : std::initializer_list<QWidget*>{cbFilter, bAllMatch, bAddNew, bRemove})
    tools->addWidget(control);
  tools->addStretch(1);
  tools->addWidget(cbAutoAdd);
  tools->addWidget(bSetNew);
  layout->addLayout(tools);
  auto* lists = new QHBoxLayout();
  lists->setContentsMargins(8, 4, 8, 0);
  lists->addWidget(VTSource, 2);
  lists->addWidget(VTMap, 4);
  lists->addWidget(VTTarget, 2);
  layout->addLayout(lists, 1);

  // Setting the box from code does not raise clicked. Load and NowShow therefore call
  // ActiveClicked themselves after changing it.
  connect(cbActive, &QCheckBox::clicked, this, [this] { ActiveClicked(); });
  // The choice goes into the map at once, and the flag makes the next NowShow load the names
  // again.
  connect(cbFilter, &QCheckBox::clicked, this, [this] {
    AddTrace(3506);
    if (TMapList* map = Map())
      map->ApplyAsFilter = cbFilter->isChecked();
    FConnectChanged = true;
  });
  connect(bAllMatch, &QPushButton::clicked, this, [this] { MatchAll(); });
  connect(bAddNew, &QPushButton::clicked, this, [this] { AddNewRow(); });
  connect(bRemove, &QPushButton::clicked, this, [this] { RemoveAll(); });
  connect(bSetNew, &QPushButton::clicked, this, [this] { ClearTarget(); });
  connect(VTSource, &QAbstractItemView::clicked, this, [this] { SourceClick(); });
  connect(VTTarget, &QAbstractItemView::clicked, this, [this] { TargetClick(); });
  connect(VTMap, &QAbstractItemView::clicked, this, [this](const QModelIndex& I) { MapClick(I.column()); });
  connect(VTMap, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& I) { MapDoubleClick(I.column()); });
  // A click on the heading of a name list is a request to reload: the forced flag makes NowShow
  // empty both lists and ask for the names once more.
  for (QTreeView* list : {static_cast<QTreeView*>(VTSource), static_cast<QTreeView*>(VTTarget)}) {
    connect(list->header(), &QHeaderView::sectionClicked, this, [this] {
      FForceReload = true;
      NowShow();
    });
    list->header()->setSectionsClickable(true);
  }
  // Nothing can be edited until Load or a click switches the mapping on.
  ActiveChanged(false);
  // The lists' colours are the look's: a new look chooses them again.
  FollowLook(*this, [this] { SetAllColors(); });
}

// Qt clears the guarded pointer used in StartNames only later, in a base class destructor. Until
// then this flag stops a callback from working on a page that is being taken down.
TfMapping::~TfMapping() { FDestroying = true; }

// Each call replaces the list's whole style sheet, so anything else put into that sheet would be
// lost at the next change of look.
void TfMapping::SetHotColour(QTreeView& List) {
  List.setStyleSheet(QStringLiteral("QTreeView::item:hover { background: %1; }")
                         .arg(ViewColor(QColor(0xA0, 0xCA, 0xE9)).name()));
}

TMappingList* TfMapping::MakeList(const char* Name, const char* Title, const char* Hint) {
  auto* list = new TMappingList(this);
  list->setObjectName(QString::fromLatin1(Name));
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double clicks and the space bar are commands on these lists, so they must not open an editor.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setMouseTracking(true);
  list->setIconSize(QSize(16, 16));
  list->setItemDelegate(new TRowHeightDelegate(28, list));
  SetHotColour(*list);
  if (Hint)
    list->setToolTip(QString::fromUtf8(Hint));
  (void)Title;
  // Two filters are needed because Qt sends key presses to the view itself but mouse and resize
  // events to its viewport. eventFilter tells them apart by the watched object.
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  return list;
}

// Asked for anew at each use and not kept, since the project can be exchanged. Callers have to
// expect null when no project is set.
TMapList* TfMapping::Map() const { return FProject ? FProject->MapList() : nullptr; }

// The names of the target side are requested only for this kind of project. Without a project the
// cast yields null and the answer is false.
bool TfMapping::IsSchemaCompare() const {
  return dynamic_cast<TSchemaCompareProject*>(FProject) != nullptr;
}

// With either key held, a click on a name only moves the focus and leaves the map unchanged.
bool TfMapping::ShiftOrCtrlDown() const {
  AddTrace(3519);
  return HeldModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
}

// Counts the rows on display, which is 0 while the mapping is off, whatever the map holds.
int TfMapping::MapRowCount() const { return FMapModel->Count; }

void TfMapping::SetMapCount(int Count) {
  FMapModel->List = Map();
  // Read before SetCount, whose reset loses it. If row 4 was current and three rows remain, min(4,
  // 2) makes row 2 current; with no rows left, none is.
  const int current = VTMap->currentIndex().row();
  FMapModel->SetCount(Count);
  if (current >= 0 && Count > 0)
    VTMap->setCurrentIndex(FMapModel->index(std::min(current, Count - 1), 0));
}

// The item behind the map's current row, or null when there is none. Both counts are checked
// because the rows shown and the items held can differ for a while. Most edits begin with this
// call, so the right row has to be made current beforehand.
TMapItem* TfMapping::FocusedItem() const {
  TMapList* map = Map();
  const int row = VTMap->currentIndex().row();
  if (!map || row < 0 || row >= map->Count() || row >= FMapModel->Count)
    return nullptr;
  return map->GetItem(row);
}

int TfMapping::FocusedRow(const QTreeView* List) const {
  const QModelIndex index = List->currentIndex();
  // A hidden row can still be the current one, and hidden means that the map already uses its
  // name. It counts as no row, so a name cannot be taken twice.
  if (!index.isValid() || List->isRowHidden(index.row(), QModelIndex()))
    return -1;
  return index.row();
}

// Replaces all names of one list; an empty vector just clears it. The new rows start visible, and
// their numbers are what SourceID and TargetID refer to, so earlier IDs hold only if the names
// arrive in the same order.
void TfMapping::FillList(QTreeView* List, const std::vector<std::string>& Names) {
  auto* model = static_cast<QStandardItemModel*>(List->model());
  // Removing the rows keeps the model's header label, which clearing the whole model would drop.
  model->removeRows(0, model->rowCount());
  for (const std::string& name : Names) {
    auto* item = new QStandardItem(ListIcon(9), QString::fromStdString(Upper(name)));
    // The exact spelling is kept beside the upper-case text shown, because NameAt has to give the
    // map the real name.
    item->setData(QString::fromStdString(name), Qt::UserRole);
    item->setEditable(false);
    model->appendRow(item);
  }
}

// Returns the names as displayed, in upper case, and leaves out those the map has taken. NameAt
// gives the original spelling instead.
std::vector<std::string> TfMapping::VisibleNames(const QTreeView* List) const {
  std::vector<std::string> names;
  const QAbstractItemModel* model = List->model();
  for (int row = 0; row < model->rowCount(); ++row)
    if (!List->isRowHidden(row, QModelIndex()))
      names.push_back(model->index(row, 0).data().toString().toStdString());
  return names;
}

// Gives each shown row as source and target joined by ">". A source hr without a target reads
// "HR><New>".
std::vector<std::string> TfMapping::MapRows() const {
  std::vector<std::string> rows;
  for (int row = 0; row < FMapModel->Count; ++row)
    rows.push_back(FMapModel->index(row, 0).data().toString().toStdString() + ">" +
                   FMapModel->index(row, 2).data().toString().toStdString());
  return rows;
}

static std::string NameAt(const QTreeView* List, int Row) {
  return List->model()->index(Row, 0).data(Qt::UserRole).toString().toStdString();
}

// Takes the state of the two boxes from the project's map. Projects that are not compare projects
// are left alone, and a missing project throws.
void TfMapping::Load() {
  AddTrace(3515);
  if (!FProject)
    throw std::logic_error("Edit Project nil at mapping load");
  FForceReload = false;
  if (!FProject->IsCompareProject())
    return;
  TMapList* map = Map();
  // A check box changed from here acts as the user's click does.
  if (cbActive->isChecked() != map->Active()) {
    cbActive->setChecked(map->Active());
    ActiveClicked();
  }
  if (cbFilter->isChecked() != map->ApplyAsFilter) {
    cbFilter->setChecked(map->ApplyAsFilter);
    FConnectChanged = true;
  }
}

// Reloads the names only when forced or when something has changed since the last showing;
// otherwise it just repaints and brings the main box into line with the map.
void TfMapping::NowShow() {
  AddTrace(3516);
  if (FProject && FProject->IsCompareProject() && (FForceReload || FConnectChanged)) {
    FForceReload = false;
    Reset(/*Full=*/true);
    if (cbActive->isChecked() && Map()->Active())
      GetData();
  }
  // CompleteSchemaList matches the map only while this count is 0. Setting it back allows the next
  // complete pair of lists to be matched again.
  FLoadCount = 0;
  if (TMapList* map = Map(); map && cbActive->isChecked() != map->Active()) {
    cbActive->setChecked(map->Active());
    ActiveClicked();
  }
  VTSource->viewport()->update();
  VTTarget->viewport()->update();
  // Has to come last, because ActiveClicked just above sets this flag and would otherwise cause
  // another reload at the next showing.
  FConnectChanged = false;
}

// A full reset also forgets the loaded names and errors, so that GetData asks for them again. In
// both cases the map view goes blank, while the items in the project's map are not touched.
void TfMapping::Reset(bool Full) {
  AddTrace(3518);
  if (Full) {
    FSrcList.clear();
    FTargetList.clear();
    FillList(VTSource, {});
    FillList(VTTarget, {});
    FIsLoaded = false;
    FSourceEmpty = FTargetEmpty = false;
    SourceError.clear();
    TargetError.clear();
  }
  SetMapCount(0);
}

void TfMapping::SetAllColors() {
  for (QTreeView* list : {static_cast<QTreeView*>(VTSource), static_cast<QTreeView*>(VTMap),
                          static_cast<QTreeView*>(VTTarget)})
    SetHotColour(*list);
  // The list of colours can be missing; the hover colour set above does not depend on it.
  if (TColorList* colors = ColorList())
    for (QTreeView* list : {static_cast<QTreeView*>(VTSource), static_cast<QTreeView*>(VTMap),
                            static_cast<QTreeView*>(VTTarget)})
      colors->GridColor("Grid", list);
}

// To be called after the map was changed from elsewhere. An equal number of items is taken as no
// change, so only additions and deletions are noticed.
void TfMapping::UpdateMapping() {
  TMapList* map = Map();
  if (!map || FDestroying)
    return;
  if (map->Count() == FMapModel->Count)
    return;
  SetMapCount(map->Count());
  // Items that have gone may have held names that are still hidden in the lists; these become
  // available again.
  RestoreUnusedListItems();
  VTMap->viewport()->update();
}

// The main box is not among these controls, as it must stay usable to switch the mapping on again.
void TfMapping::ActiveChanged(bool Checked) {
  for (QWidget* control : std::initializer_list<QWidget*>{cbFilter, bAllMatch, bAddNew, bRemove,
                                                          cbAutoAdd, bSetNew, VTSource, VTMap, VTTarget})
    control->setEnabled(Checked);
}

// Does the work of switching on or off, for the user's click and for code that changed the box.
// Switching on loads the names and shows the map's items; switching off blanks the map view, frees
// all names and drops the filter, but leaves the items in the map.
void TfMapping::ActiveClicked() {
  AddTrace(3505);
  TMapList* map = Map();
  if (!map)
    return;
  FConnectChanged = true;
  const bool checked = cbActive->isChecked();
  ActiveChanged(checked);
  if (checked) {
    GetData();
    // Has to be worked out before SetActive below, after which the map would no longer look
    // inactive.
    const bool first_activation = !map->Active() && !map->ApplyAsFilter;
    const bool oracle = (FProject->SourceConnection() &&
                         FProject->SourceConnection()->GetLoadType() == TLoadType::ltOracle) ||
                        (TargetConnect && TargetConnect->GetLoadType() == TLoadType::ltOracle);
    // One Oracle side is enough. On a first activation the filter is then ticked along with the
    // mapping, and the user can still untick it.
    if (first_activation && oracle) {
      map->ApplyAsFilter = true;
      cbFilter->setChecked(true);
    }
  }
  map->SetActive(checked);
  if (checked) {
    SetMapCount(map->Count());
    cbFilter->setChecked(map->ApplyAsFilter);
    return;
  }
  for (QTreeView* list : {static_cast<QTreeView*>(VTSource), static_cast<QTreeView*>(VTTarget)})
    for (int row = 0; row < list->model()->rowCount(); ++row)
      list->setRowHidden(row, QModelIndex(), false);
  // Only the view is emptied. The items remain in the map and are shown again when the box is
  // ticked.
  SetMapCount(0);
  cbFilter->setChecked(false);
  // Written directly, because changing the box from code does not run its click handler. With both
  // flags off, the next activation counts as a first one again.
  map->ApplyAsFilter = false;
}

void TfMapping::StartNames(TConnectSide Side) {
  // The command may finish after this page has been closed. The guarded pointer becomes null in
  // that case, and the callback does nothing.
  QPointer<TfMapping> self = this;
  TControlCallback done = [self](int Tab, TCUAction Action, TConnectSide S, TCommandData& Data,
                                 const TBaseProject* Project, TStatusResult Status, bool& DoCancel) {
    if (self)
      self->CompleteSchemaList(Tab, Action, S, Data, Project, Status, DoCancel);
  };
  // Commands takes precedence when set; Control is used otherwise. Both get the same callback, so
  // the result arrives in CompleteSchemaList either way.
  if (Commands)
    Commands->ReplayCmd(-1, TCUAction::taLoadSchemaNames, FProject, Side, std::move(done), nullptr);
  else if (Control)
    Control->ReplayCmd(-1, TCUAction::taLoadSchemaNames, FProject, Side, std::move(done), nullptr);
}

// Starts loading the names unless they are already loaded, then shows the map's items without
// waiting for them. An incomplete connection ends the call early with an error text, which
// StatusTextOf puts over the list concerned.
void TfMapping::GetData() {
  AddTrace(3512);
  if (!FProject)
    return;
  if (!FIsLoaded) {
    TBaseConnection* source = FProject->SourceConnection();
    if (!source || !source->Validate(/*Full=*/true)) {
      FSrcList.clear();
      FillList(VTSource, {});
      SourceError = "Source Connection details incomplete";
      VTSource->viewport()->update();
      return;
    }
    TBaseConnection* target = FProject->TargetConnection();
    // A target connection is demanded only where a target list will be loaded; other projects go
    // on with the source alone.
    if (IsSchemaCompare() && (!target || !target->Validate(/*Full=*/true))) {
      FTargetList.clear();
      FillList(VTTarget, {});
      TargetError = "Target Connection details incomplete";
      VTTarget->viewport()->update();
      return;
    }
    // Raised before the command is started, because the completion lowers it again. Set
    // afterwards, it would stay up if the answer came at once.
    FSourceLoading = true;
    FSourceEmpty = false;
    StartNames(TConnectSide::csiSource);
    if (IsSchemaCompare()) {
      FTargetLoading = true;
      FTargetEmpty = false;
      StartNames(TConnectSide::csiTarget);
    }
  }
  // The rows must be on view by the time the names arrive, since SyncMapWithLists does nothing
  // while the row count is 0.
  if (TMapList* map = Map())
    SetMapCount(map->Count());
}

// Called once for each side, in whichever order they finish. If the source arrives while the
// target is still loading, its list is filled but nothing is matched; the target's arrival then
// completes the pair and starts the matching.
void TfMapping::CompleteSchemaList(int, TCUAction, TConnectSide ConnectSide, TCommandData& Data,
                                   const TBaseProject*, TStatusResult AStatus, bool&) {
  AddTrace(3513);
  if (FDestroying)
    return;
  const bool target = ConnectSide == TConnectSide::csiTarget;
  (target ? FTargetLoading : FSourceLoading) = false;
  std::string& error = target ? TargetError : SourceError;
  TMappingList* list = target ? VTTarget : VTSource;
  if (AStatus == TStatusResult::srCmdSuccess) {
    // Names may hold blanks: only commas separate (a quoted name keeps its commas).
    std::vector<std::string> names;
    const std::string text = CommandText(Data);
    if (!text.empty()) {
      TStringList split;
      split.SetStrictDelimiter(true);
      split.SetDelimitedText(text);
      names = split.ToVector();
    }
    (target ? FTargetList : FSrcList) = names;
    (target ? FTargetEmpty : FSourceEmpty) = names.empty();
    FillList(list, names);
    error.clear();
  } else {
    error = CommandText(Data);
    // An empty error text means that there is no error, so a failure without a message needs some
    // text to be seen as one.
    if (error.empty())
      error = "The schema list could not be loaded";
    list->viewport()->update();
  }
  // A side that failed or came back empty (no permission, say) leaves the map as it is: a
  // re-match against it would mark every row of that side new.
  FIsLoaded = FLoadCount == 0 && !FSourceLoading && !FTargetLoading && SourceError.empty() &&
              TargetError.empty() && !FSourceEmpty && !FTargetEmpty;
  // Raising the count means the map is matched once for this load; NowShow sets it back.
  if (FIsLoaded) {
    ++FLoadCount;
    SyncMapWithLists();
  }
}

// Ties each item to the list rows bearing its names, then removes items that are new on both
// sides. It relies on both lists being filled and on the map's rows being shown.
void TfMapping::SyncMapWithLists() {
  AddTrace(3508);
  TMapList* map = Map();
  if (!map || FDestroying || FMapModel->Count == 0)
    return;
  try {
    // Claims the first visible row with the name and hides it, so one row serves one item. If two
    // items name HR and the list has it once, the first gets the row and the second gets -1.
    auto take = [](QTreeView* List, const std::string& Name) {
      for (int row = 0; row < List->model()->rowCount(); ++row)
        if (!List->isRowHidden(row, QModelIndex()) && SameText(NameAt(List, row), Name)) {
          List->setRowHidden(row, QModelIndex(), true);
          return row;
        }
      return -1;
    };
    for (int index = 0; index < map->Count(); ++index) {
      TMapItem* item = map->GetItem(index);
      // A failed side is never re-linked or changed.
      if (!item->SourceFailed) {
        // A name missing from a filled list is cleared in the item, while an empty list proves
        // nothing and changes nothing. Items already marked new are not looked up.
        const int row = item->SourceIsNew ? -1 : take(VTSource, item->SourceName());
        if (row >= 0)
          item->SourceID = row;
        else if (VTSource->model()->rowCount() > 0)
          item->SetSourceName("");
      }
      if (!item->TargetFailed) {
        const int row = item->TargetIsNew ? -1 : take(VTTarget, item->TargetName());
        if (row >= 0)
          item->TargetID = row;
        else if (VTTarget->model()->rowCount() > 0)
          item->SetTargetName("");
      }
    }
    bool deleted = false;
    // The index moves on only when nothing was deleted, because a deletion brings the next item to
    // the same index. An item new on both sides maps nothing and is dropped.
    for (int index = 0; index < map->Count();) {
      TMapItem* item = map->GetItem(index);
      if (item->SourceIsNew && item->TargetIsNew) {
        map->Delete(index);
        deleted = true;
        continue;
      }
      ++index;
    }
    if (deleted)
      SetMapCount(map->Count());
    VTMap->viewport()->update();
  } catch (const std::exception&) {
    // Matching the map to the two lists, after a list loads (Qt's events): the map stays as
    // far as it got, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The map could not be matched to the object lists",
                        TDiagnosticTell::dtTellUser);
  }
}

// Puts the focused source name into the map. If the focused map row still lacks a source it is
// filled in; otherwise a new item is added, and a target of the same name is looked for.
void TfMapping::SourceClick() {
  AddTrace(3525);
  TMapList* map = Map();
  if (!map || ShiftOrCtrlDown())
    return;
  const int row = FocusedRow(VTSource);
  if (row < 0)
    return;
  const std::string name = NameAt(VTSource, row);
  if (TMapItem* item = FocusedItem(); item && item->SourceIsNew) {
    item->SetSourceName(name);
    item->ObjectType = TMapType::mtSchema;
    item->SourceIsNew = false;
    item->SourceID = row;
    VTSource->setRowHidden(row, QModelIndex(), true);
    VTMap->viewport()->update();
    FConnectChanged = true;
    return;
  }
  TMapItem* item = map->Add();
  item->SetSourceName(name);
  item->ObjectType = TMapType::mtSchema;
  item->SourceID = row;
  // The item starts without a target. If SelectTargetByName finds a free one, TargetClick fills it
  // in.
  item->TargetIsNew = true;
  VTSource->setRowHidden(row, QModelIndex(), true);
  FConnectChanged = true;
  SetMapCount(map->Count());
  // The new row must be current before a target is looked for, because TargetClick writes to the
  // focused item. It can be made current only after SetMapCount has added it to the view.
  VTMap->setCurrentIndex(FMapModel->index(map->Count() - 1, 0));
  VTMap->viewport()->update();
  if (!name.empty())
    SelectTargetByName(name);
}

// Moves the target list's focus to the first free row with this name. With Auto Add on it then
// acts as a click on that row; with it off, the user only sees the suggestion.
void TfMapping::SelectTargetByName(const std::string& Name) {
  AddTrace(3509);
  // Only a free target can be taken; a schema already mapped stays where it is.
  for (int row = 0; row < VTTarget->model()->rowCount(); ++row) {
    if (VTTarget->isRowHidden(row, QModelIndex()) || !SameText(NameAt(VTTarget, row), Name))
      continue;
    VTTarget->setCurrentIndex(VTTarget->model()->index(row, 0));
    VTTarget->viewport()->update();
    if (cbAutoAdd->isChecked())
      TargetClick();
    return;
  }
}

// Gives the focused map item the focused target name, replacing any it had. Without a free target
// row or a map item nothing happens.
void TfMapping::TargetClick() {
  if (ShiftOrCtrlDown())
    return;
  const int row = FocusedRow(VTTarget);
  TMapItem* item = FocusedItem();
  if (row < 0 || !item)
    return;
  // The old target is given back first, while TargetID still points to its row. If the item held
  // row 4 and row 7 is clicked, row 4 reappears, row 7 is hidden and TargetID becomes 7.
  if (!item->TargetIsNew)
    RemoveMapPart(2);
  FConnectChanged = true;
  item->SetTargetName(NameAt(VTTarget, row));
  VTMap->viewport()->update();
  VTTarget->setRowHidden(row, QModelIndex(), true);
  item->TargetID = row;
}

// Acts on the focused map row: part 1 clears its source, part 2 its target, and part 0 removes the
// whole row. Names given up become visible in their lists again.
void TfMapping::RemoveMapPart(int Part) {
  AddTrace(3517);
  TMapItem* item = FocusedItem();
  if (!item)
    return;
  auto give_back = [](QTreeView* List, int Row) {
    // An ID may not fit the list, for instance when no names are loaded. It is then ignored, and
    // for parts 1 and 2 the item also keeps its name.
    if (Row < 0 || Row >= List->model()->rowCount())
      return false;
    List->setRowHidden(Row, QModelIndex(), false);
    return true;
  };
  if (Part == 0 || Part == 1) {
    if (give_back(VTSource, item->SourceID) && Part == 1) {
      item->SetSourceName("");
      FConnectChanged = true;
    }
  }
  if (Part == 0 || Part == 2) {
    if (give_back(VTTarget, item->TargetID) && Part == 2) {
      item->SetTargetName("");
      FConnectChanged = true;
    }
  }
  if (Part == 0) {
    // A row of the view and an item of the map share the same index. The item is not used after
    // this point, and SetMapCount then picks the neighbouring row.
    Map()->Delete(VTMap->currentIndex().row());
    SetMapCount(Map()->Count());
    FConnectChanged = true;
  }
  VTMap->viewport()->update();
}

// A click on the delete icon in the last column removes the row; clicks elsewhere only move the
// focus.
void TfMapping::MapClick(int Column) {
  AddTrace(3520);
  if (Column == 3 && FocusedItem())
    RemoveMapPart(0);
}

// Double-clicking a name clears that side and leaves the other one mapped. The two icon columns do
// nothing here.
void TfMapping::MapDoubleClick(int Column) {
  AddTrace(3521);
  if (!FocusedItem())
    return;
  if (Column == 0)
    RemoveMapPart(1);
  else if (Column == 2)
    RemoveMapPart(2);
  VTMap->viewport()->update();
}

// Pairs each free source with the first free target of the same name. Names already in the map are
// hidden and therefore skipped, so pressing it again adds nothing new.
void TfMapping::MatchAll() {
  AddTrace(3502);
  TMapList* map = Map();
  if (!map)
    return;
  const int before = map->Count();
  for (int src = 0; src < VTSource->model()->rowCount() && VTTarget->model()->rowCount() > 0; ++src) {
    // The loop ends as soon as the source row is hidden, which happens on its first match.
    for (int tgt = 0; tgt < VTTarget->model()->rowCount() && !VTSource->isRowHidden(src, QModelIndex()); ++tgt) {
      if (VTTarget->isRowHidden(tgt, QModelIndex()) || !SameText(NameAt(VTSource, src), NameAt(VTTarget, tgt)))
        continue;
      TMapItem* item = map->Add();
      item->SetSourceName(NameAt(VTSource, src));
      item->ObjectType = TMapType::mtSchema;
      item->SourceID = src;
      item->SetTargetName(NameAt(VTTarget, tgt));
      item->TargetID = tgt;
      VTSource->setRowHidden(src, QModelIndex(), true);
      VTTarget->setRowHidden(tgt, QModelIndex(), true);
      FConnectChanged = true;
    }
  }
  // Adds just the number of new items to the rows shown. With 3 rows shown and the map growing
  // from 3 to 5, the result is 3 + 5 - 3 = 5.
  SetMapCount(FMapModel->Count + map->Count() - before);
}

// Adds an item without names and focuses it, so that the next click on a target, or on a source if
// the item is marked new there, fills it in.
void TfMapping::AddNewRow() {
  AddTrace(3501);
  TMapList* map = Map();
  if (!map)
    return;
  TMapItem* item = map->Add();
  item->ObjectType = TMapType::mtSchema;
  SetMapCount(map->Count());
  FConnectChanged = true;
  VTMap->setCurrentIndex(FMapModel->index(map->Count() - 1, 0));
  VTMap->viewport()->update();
}

// Removes one item at a time through RemoveMapPart so that its names return to the lists. The
// search starts over after each removal because the later rows have moved up, and it ends when
// only default items remain.
void TfMapping::RemoveAll() {
  AddTrace(3503);
  TMapList* map = Map();
  if (!map)
    return;
  while (true) {
    int found = -1;
    for (int row = 0; row < FMapModel->Count && row < map->Count() && found < 0; ++row)
      if (!map->GetItem(row)->IsDefaultItem)
        found = row;
    if (found < 0)
      return;
    FConnectChanged = true;
    // RemoveMapPart works on the focused row, so the row found has to be made current first.
    VTMap->setCurrentIndex(FMapModel->index(found, 0));
    RemoveMapPart(0);
  }
}

void TfMapping::ClearTarget() {
  AddTrace(3504);
  TMapItem* item = FocusedItem();
  // The focused target row counts hidden or not: the row a click or Auto Add just took is
  // hidden and still focused.
  if (!item || !VTTarget->currentIndex().isValid())
    return;
  if (!item->TargetIsNew)
    RemoveMapPart(2);
  // Still needed after RemoveMapPart, which keeps the name when TargetID does not fit the loaded
  // list.
  item->SetTargetName("");
  VTMap->viewport()->update();
}

// Shows hidden names that no item uses any more. It compares names rather than row numbers and
// never hides anything, so names used by newly added items stay visible.
void TfMapping::RestoreUnusedListItems() {
  TMapList* map = Map();
  if (!map)
    return;
  auto used = [map](const std::string& Name, bool Target) {
    for (int i = 0; i < map->Count(); ++i)
      if (SameText(Target ? map->GetItem(i)->TargetName() : map->GetItem(i)->SourceName(), Name))
        return true;
    return false;
  };
  for (int row = 0; row < VTSource->model()->rowCount(); ++row)
    if (VTSource->isRowHidden(row, QModelIndex()) && !used(NameAt(VTSource, row), false))
      VTSource->setRowHidden(row, QModelIndex(), false);
  for (int row = 0; row < VTTarget->model()->rowCount(); ++row)
    if (VTTarget->isRowHidden(row, QModelIndex()) && !used(NameAt(VTTarget, row), true))
      VTTarget->setRowHidden(row, QModelIndex(), false);
}

// Chooses the caption drawn over a name list; an empty text means none. The map list and a
// switched-off page have no caption.
QString TfMapping::StatusTextOf(const QTreeView* List) const {
  if (!cbActive->isChecked() || List == VTMap)
    return {};
  const bool target = List == VTTarget;
  const bool loading = target ? FTargetLoading : FSourceLoading;
  const std::string& error = target ? TargetError : SourceError;
  // An earlier error outranks this text, so during a retry the error stays on view until a load
  // succeeds or the page is reset.
  if (loading && error.empty())
    return QStringLiteral("Loading...");
  if (!error.empty())
    return QString::fromStdString(error + "<br><br>Double Click to retry");
  if (List->model()->rowCount() == 0)
    return QStringLiteral("No Schema found");
  return {};
}

// Serves as the retry offered in the error caption. An empty list is treated as not loaded even if
// a load had finished, so the names are requested again.
void TfMapping::ListDoubleClick(QTreeView* List) {
  AddTrace(3526);
  if (List->model()->rowCount() == 0)
    FIsLoaded = false;
  FConnectChanged = true;
  if (!FIsLoaded)
    GetData();
}

bool TfMapping::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == VTMap->viewport() && Event->type() == QEvent::Resize) {
    AddTrace(3524);
    // "Source" and "Target" share what "Type" and the delete column leave.
    const int side = (VTMap->viewport()->width() - 85) / 2;
    // The 85 covers the icon columns of 40 and 35 plus 10 to spare. A viewport of 405 leaves (405
    // - 85) / 2 = 160 for each name column, and a very narrow one still gives them 40.
    VTMap->header()->resizeSection(0, std::max(side, 40));
    VTMap->header()->resizeSection(2, std::max(side, 40));
  }
  // The event is not used up here, so the view still gets its normal double-click handling.
  if (Event->type() == QEvent::MouseButtonDblClick) {
    if (Watched == VTSource->viewport())
      ListDoubleClick(VTSource);
    else if (Watched == VTTarget->viewport())
      ListDoubleClick(VTTarget);
  }
  // The space bar stands in for the mouse: it takes the focused name, or on the map removes the
  // focused row as the delete column does. Returning true keeps the view from handling the key as
  // well.
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    if (Watched == VTSource) {
      SourceClick();
      return true;
    }
    if (Watched == VTTarget) {
      TargetClick();
      return true;
    }
    if (Watched == VTMap) {
      RemoveMapPart(0);
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfMapping::keyPressEvent(QKeyEvent* Event) {
  // Exactly Alt: the host (and through it the project editor) handles the key.
  if (Event->modifiers() == Qt::AltModifier && parentWidget() && parentWidget()->parentWidget()) {
    // The parent is the pane and its parent the splitter; from there Qt passes a key nobody
    // accepts on to the host. Alt together with another modifier does not take this path.
    QCoreApplication::sendEvent(parentWidget()->parentWidget(), Event);
    return;
  }
  QWidget::keyPressEvent(Event);
}

} // namespace orv::ui
