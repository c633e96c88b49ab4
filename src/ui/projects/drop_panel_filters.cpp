// The filter manager's panels of the drop panel container: the object-type tree, the owner
// tree and the text filter rows, each showing the state of the filter manager's writer.

#include "ui/projects/drop_panel_holder.h"

#include "core/diagnostics.h"
#include "ui/projects/filter_row_panel.h"
#include "ui/base/shared_images.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {

/// A check tree: the check column toggles the selected entries.
class TFilterCheckTree : public QTreeWidget {
public:
  explicit TFilterCheckTree(QWidget* Parent) : QTreeWidget(Parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
  }
  std::function<void()> OnToggle;

protected:
  void mousePressEvent(QMouseEvent* Event) override {
    QTreeWidget::mousePressEvent(Event);
    const QModelIndex at = indexAt(Event->position().toPoint());
    if (at.isValid() && at.column() == 0 && OnToggle)
      OnToggle();
  }
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->key() == Qt::Key_Space && OnToggle) {
      OnToggle();
      return;
    }
    QTreeWidget::keyPressEvent(Event);
  }
};

/// lMsg: a click turns the user rows' And and Or.
class TFilterMsgLabel : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override {
    QLabel::mouseReleaseEvent(Event);
    if (OnClick)
      OnClick();
  }
};

QToolButton* MakeMarkButton(QWidget* Parent, const char* Name, int Image, const char* Hint) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setIcon(SmallImage(Image));
  button->setToolTip(Hint);
  button->setAutoRaise(true);
  return button;
}

std::vector<int> SelectedRowsOf(const QTreeWidget* Tree) {
  std::vector<int> rows;
  for (const QTreeWidgetItem* item : Tree->selectedItems())
    rows.push_back(Tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)));
  return rows;
}

} // namespace

void TfDropPanelHolder::BuildFilterMgr() {
  // The object types.
  pObjectTree = new QWidget(this);
  pObjectTree->setObjectName("pObjectTree");
  auto* types = new QVBoxLayout(pObjectTree);
  types->setContentsMargins(2, 2, 2, 2);
  auto* type_head = new QHBoxLayout();
  auto* group_label = new QLabel("Display Checked Objects", pObjectTree);
  group_label->setObjectName("lGroupFilter");
  type_head->addWidget(group_label, 1);
  bExcludeAll = MakeMarkButton(pObjectTree, "bExcludeAll", 5, "Filter out every object type");
  bIncludeAll = MakeMarkButton(pObjectTree, "bIncludeAll", 6, "Show every object type");
  type_head->addWidget(bExcludeAll);
  type_head->addWidget(bIncludeAll);
  types->addLayout(type_head);
  auto* filter_tree = new TFilterCheckTree(pObjectTree);
  vtFilter = filter_tree;
  vtFilter->setObjectName("vtFilter");
  vtFilter->setColumnCount(3);
  vtFilter->setHeaderLabels({"Check", "Pic", "Name"});
  vtFilter->setHeaderHidden(true);
  vtFilter->setColumnWidth(0, 25);
  vtFilter->setColumnWidth(1, 25);
  vtFilter->setColumnWidth(2, 230);
  types->addWidget(vtFilter, 1);
  filter_tree->OnToggle = [this] { ChangeFilterSelect(0); };
  connect(bExcludeAll, &QToolButton::clicked, this, [this] { ChangeFilterSelect(1); });
  connect(bIncludeAll, &QToolButton::clicked, this, [this] { ChangeFilterSelect(2); });

  // The owners.
  pOwner = new QWidget(this);
  pOwner->setObjectName("pOwner");
  auto* owners = new QVBoxLayout(pOwner);
  owners->setContentsMargins(2, 2, 2, 2);
  auto* owner_head = new QHBoxLayout();
  auto* schema_label = new QLabel("Display Checked Schema", pOwner);
  schema_label->setObjectName("lSchemaGroup");
  owner_head->addWidget(schema_label, 1);
  bOExclude = MakeMarkButton(pOwner, "bOExclude", 5, "Filter out every schema");
  bOInclude = MakeMarkButton(pOwner, "bOInclude", 6, "Show every schema");
  owner_head->addWidget(bOExclude);
  owner_head->addWidget(bOInclude);
  owners->addLayout(owner_head);
  auto* owner_tree = new TFilterCheckTree(pOwner);
  vtOwner = owner_tree;
  vtOwner->setObjectName("vtOwner");
  vtOwner->setColumnCount(2);
  vtOwner->setHeaderLabels({"Check", "Name"});
  vtOwner->setHeaderHidden(true);
  vtOwner->setColumnWidth(0, 25);
  vtOwner->setColumnWidth(1, 230);
  owners->addWidget(vtOwner, 1);
  owner_tree->OnToggle = [this] { ChangeOwnerSelect(0); };
  connect(bOExclude, &QToolButton::clicked, this, [this] { ChangeOwnerSelect(1); });
  connect(bOInclude, &QToolButton::clicked, this, [this] { ChangeOwnerSelect(2); });

  // The text filter rows.
  pFilterResults = new QWidget(this);
  pFilterResults->setObjectName("pFilterResults");
  auto* results = new QVBoxLayout(pFilterResults);
  results->setContentsMargins(2, 2, 2, 2);
  auto* head = new QHBoxLayout();
  auto* filters_label = new QLabel("Filters:", pFilterResults);
  filters_label->setObjectName("Label8");
  head->addWidget(filters_label);
  bTextFilter = new QToolButton(pFilterResults);
  bTextFilter->setObjectName("bTextFilter");
  bTextFilter->setText("&Add Text Filter");
  bTextFilter->setToolTip("Create one or more text filters.");
  head->addWidget(bTextFilter);
  head->addStretch();
  auto* message = new TFilterMsgLabel(pFilterResults);
  lMsg = message;
  message->OnClick = [this] {
    FMgr.ApplyMsgChange();
    SyncRows();
  };
  lMsg->setObjectName("lMsg");
  lMsg->setStyleSheet("color: red; text-decoration: underline;");
  lMsg->setCursor(Qt::PointingHandCursor);
  lMsg->setToolTip("Changing the Filter Action inverses the way the filter is applied\n"
                   "however your Text Filters are not changed automatically so the\n"
                   "filter may display in an unexpected way.\n"
                   "Click here to automatically change your Text filters");
  lMsg->hide();
  head->addWidget(lMsg);
  results->addLayout(head);
  SB = new QScrollArea(pFilterResults);
  SB->setObjectName("SB");
  // The rows take the viewport's width; their heights come from the manager's row states.
  SB->setWidgetResizable(true);
  SB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FRowHost = new QWidget();
  FRowHost->setObjectName("SBContents");
  SB->setWidget(FRowHost);
  results->addWidget(SB, 1);
  lNoFilter = new QLabel("No filters defined", FRowHost);
  lNoFilter->setObjectName("lNoFilter");
  // The rows stack from the top, 2 apart, each as tall as its state says; the note of an empty
  // list stands in their place.
  FRowColumn = new QVBoxLayout(FRowHost);
  FRowColumn->setContentsMargins(2, 2, 3, 0);
  FRowColumn->setSpacing(2);
  lNoFilter->setContentsMargins(6, 6, 0, 0);
  FRowColumn->addWidget(lNoFilter, 0, Qt::AlignLeft);
  FRowColumn->addStretch(1);
  pBase = new TFilterRowPanel(this);
  pBase->hide();
  connect(bTextFilter, &QToolButton::clicked, this, [this] {
    FMgr.AddTextFilter();
    SyncRows();
  });
  tNotSet.setInterval(5000);
  tNotSet.setSingleShot(false);
  connect(&tNotSet, &QTimer::timeout, this, [this] { tNotSetTimer(); });
}

// ---- Showing the manager's state ----

void TfDropPanelHolder::SyncTrees() {
  const auto& type_entries = FMgr.Types();
  if (vtFilter->topLevelItemCount() != static_cast<int>(type_entries.size()))
    return;
  for (int i = 0; i < static_cast<int>(type_entries.size()); ++i)
    vtFilter->topLevelItem(i)->setIcon(0, SmallImage(type_entries[i].Checked ? 5 : 6));
  const auto& owner_entries = FMgr.Owners();
  if (vtOwner->topLevelItemCount() != static_cast<int>(owner_entries.size()))
    return;
  for (int i = 0; i < static_cast<int>(owner_entries.size()); ++i)
    vtOwner->topLevelItem(i)->setIcon(0, SmallImage(owner_entries[i].Shown ? 6 : 5));
}

void TfDropPanelHolder::SyncRows() {
  const auto& states = FMgr.Rows();
  while (FCalcItems.size() > states.size()) {
    delete FCalcItems.back();
    FCalcItems.pop_back();
  }
  while (FCalcItems.size() < states.size()) {
    auto* row = new TFilterRowPanel(FRowHost);
    row->setMinimumWidth(kMinRowWidth);
    // After the rows before it, before the closing stretch.
    FRowColumn->insertWidget(FRowColumn->count() - 1, row);
    row->OnChanged = [this](TFilterRowPanel* Row, bool LookIn) { RowEdited(Row, LookIn); };
    row->OnApply = [this](TFilterRowPanel* Row) { ApplyRow(Row); };
    row->OnDelete = [this](TFilterRowPanel* Row) {
      auto it = std::find(FCalcItems.begin(), FCalcItems.end(), Row);
      if (it != FCalcItems.end())
        DeleteCompareFilter(static_cast<int>(it - FCalcItems.begin()));
    };
    FCalcItems.push_back(row);
  }
  for (size_t i = 0; i < states.size(); ++i) {
    TFilterRowPanel* row = FCalcItems[i];
    row->SetItems(FMgr.ApplyToItems(), FMgr.LookInItems().empty() ? FilterLookInNames() : FMgr.LookInItems());
    row->ShowState(states[i]);
    row->setFixedHeight(states[i].Height);
    row->SetTag(static_cast<int>(i));
    row->show();
  }
  lMsg->setText(QString::fromStdString(FMgr.MsgText));
  lMsg->setVisible(FMgr.MsgVisible);
  if (FMgr.TimerRunning && !tNotSet.isActive())
    tNotSet.start();
  else if (!FMgr.TimerRunning)
    tNotSet.stop();
  ResizeItems();
  NoFiltersMsg();
}

void TfDropPanelHolder::RowEdited(TFilterRowPanel* Row, bool LookIn) {
  auto it = std::find(FCalcItems.begin(), FCalcItems.end(), Row);
  if (it == FCalcItems.end())
    return;
  const int index = static_cast<int>(it - FCalcItems.begin());
  Row->ReadState(FMgr.Rows()[index]);
  FMgr.RowChanged(index, LookIn);
  SyncRows();
}

void TfDropPanelHolder::ApplyRow(TFilterRowPanel* Row) {
  auto it = std::find(FCalcItems.begin(), FCalcItems.end(), Row);
  if (it == FCalcItems.end())
    return;
  const int index = static_cast<int>(it - FCalcItems.begin());
  Row->ReadState(FMgr.Rows()[index]);
  SetCompareFilter("", index, false);
}

// ---- The operations of the hosts ----

void TfDropPanelHolder::InitFilterMgr(bool HasCompareResult) {
  FMgr.InitFilterMgr(HasCompareResult);
  pBase->SetItems(FMgr.ApplyToItems(), FMgr.LookInItems());
  SyncRows();
}

void TfDropPanelHolder::InitOwners(bool AsDataSelect) { FMgr.InitOwners(AsDataSelect); }

void TfDropPanelHolder::DisplayFilterMgr() {
  vtFilter->clear();
  for (const TFilterTypeEntry& entry : FMgr.Types()) {
    auto* item = new QTreeWidgetItem(vtFilter);
    item->setIcon(1, ObjectImage(entry.Icon));
    item->setText(2, QString::fromStdString(entry.Caption));
    if (!entry.Enabled)
      item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
  vtOwner->clear();
  for (const TFilterOwnerEntry& owner : FMgr.Owners()) {
    auto* item = new QTreeWidgetItem(vtOwner);
    item->setText(1, QString::fromStdString(owner.Name));
  }
  SyncTrees();
  vtFilter->show();
  vtOwner->show();
}

bool TfDropPanelHolder::SetCompareFilter(const std::string& FilterText, int ID, bool IsSystemFilter) {
  const bool written = FMgr.SetCompareFilter(FilterText, ID, IsSystemFilter);
  SyncRows();
  return written;
}

void TfDropPanelHolder::SetTextFilterRow(int ID, const std::string& PrepText, int PrepMode, int PrepOper) {
  FMgr.SetTextFilterRow(ID, PrepText, PrepMode, PrepOper);
  SyncRows();
}

void TfDropPanelHolder::DeleteCompareFilter(int ID) {
  FMgr.DeleteCompareFilter(ID);
  SyncRows();
}

void TfDropPanelHolder::RefreshCalcList() {
  FMgr.RefreshCalcList();
  SyncRows();
}

void TfDropPanelHolder::RefreshPanelDisplay(bool ForceResize, bool ForInsert) {
  FMgr.RefreshPanelDisplay(ForceResize, ForInsert);
  SyncRows();
}

void TfDropPanelHolder::ResizeItems() {
  int total = 2;
  for (const TFilterRowState& row : FMgr.Rows())
    total += row.Height + 2;
  // The scroll area scrolls once the rows need more than its viewport.
  FRowHost->setMinimumSize(kMinRowWidth + 5, total);
}

void TfDropPanelHolder::NoFiltersMsg() {
  lNoFilter->setVisible(FCalcItems.empty());
}

void TfDropPanelHolder::ChangeFilterAction(int Index) {
  FMgr.ChangeFilterAction(Index);
  SyncRows();
}

void TfDropPanelHolder::ChangeFilterSelect(int Action) {
  FMgr.ChangeFilterSelect(Action, SelectedRowsOf(vtFilter));
  SyncTrees();
  SyncRows();
}

void TfDropPanelHolder::ChangeOwnerSelect(int Action) {
  FMgr.ChangeOwnerSelect(Action, SelectedRowsOf(vtOwner));
  SyncTrees();
  SyncRows();
}

void TfDropPanelHolder::ClearAll() {
  FMgr.ClearAll();
  SyncTrees();
  SyncRows();
}

bool TfDropPanelHolder::NotSetFilters() {
  // Edits that were typed but not applied are read back first.
  for (size_t i = 0; i < FCalcItems.size() && i < FMgr.Rows().size(); ++i)
    FCalcItems[i]->ReadState(FMgr.Rows()[i]);
  const bool marked = FMgr.NotSetFilters();
  SyncRows();
  return marked;
}

void TfDropPanelHolder::tNotSetTimer() {
  FMgr.NotSetTimer();
  SyncRows();
}

bool TfDropPanelHolder::SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int OperType) {
  const bool done = FMgr.SetRemoteTextFilter(FilterValue, FilterType, OperType);
  SyncRows();
  return done;
}

void TfDropPanelHolder::ClearRemoteFilter() {
  FMgr.ClearRemoteFilter();
  SyncRows();
}

QWidget* TfDropPanelHolder::FindRowControl(int Row, const QString& Prefix) const {
  if (Row < 0 || Row >= static_cast<int>(FCalcItems.size()))
    return nullptr;
  for (QWidget* child : FCalcItems[Row]->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->objectName().startsWith(Prefix))
      return child;
  return nullptr;
}

} // namespace orv::ui
