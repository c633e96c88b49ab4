/*
 * Shows the stored servers of one class as a tree, databases below their servers, for the
 * drop-down of a server edit. BuildServerRows groups and orders the entries, Load turns them into
 * model rows carrying raw entry pointers, and EntryOf leads from a row back to its entry. A click
 * on a mark changes the server list and runs Load again, since the rows are only a snapshot; Enter
 * or a double-click ends in Pick, which fills the edit and tells the owner. A tree is required
 * before Load, and the entries must outlive the rows built from them.
 */
#include "ui/projects/server_list_info.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/list_icons.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>

namespace orv::ui {

namespace {

// Both roles are set on the first cell of a row only, so readers go through siblingAtColumn(0)
// whatever column they were given.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kServerRowRole = Qt::UserRole + 2;

/// Draws the favourite and delete marks only on the hot row and on selected rows.
class TServerRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    // The main column keeps the icon stored in the model; the two mark columns have none there and
    // get theirs below, at paint time.
    if (Index.column() == TServerListInfo::colMain)
      return;
    const bool hot_or_selected = Option->state & (QStyle::State_MouseOver | QStyle::State_Selected);
    const bool server_row = Index.siblingAtColumn(0).data(kServerRowRole).toBool();
    const bool favourite = Index.data(Qt::UserRole).toBool();
    const int image = ServerCellImage(Index.column(), server_row, favourite, hot_or_selected);
    if (image < 0) {
      // The feature flag and the icon are dropped together, so the cell is drawn without a
      // decoration.
      Option->features &= ~QStyleOptionViewItem::HasDecoration;
      Option->icon = QIcon();
      return;
    }
    Option->features |= QStyleOptionViewItem::HasDecoration;
    Option->icon = ListIcon(image);
  }
};

} // namespace

// Groups neighbouring entries of the class under one server row, so entries of one server must
// follow each other in the list; entries of other classes in between do not split a group. For
// example (A, no database), (A, db1), (B, db2) gives A with db1 and B with db2.
std::vector<TServerRow> BuildServerRows(const TServerList& List, TServerClass Class) {
  std::vector<TServerRow> rows;
  const TServerListItem* previous = nullptr;
  for (int i = 0; i < List.Count(); ++i) {
    TServerListItem* entry = List.GetItem(i);
    if (entry->ServerClass != Class)
      continue;
    if (!previous || !SameText(previous->ServerName, entry->ServerName)) {
      rows.push_back({entry, {}});
      // The first entry stands for the server and, when it names a database, is also its first
      // database row. One entry can therefore be behind two rows, which DeleteFocused has to allow
      // for.
      if (!entry->DatabaseName.empty())
        rows.back().Databases.push_back(entry);
    } else {
      rows.back().Databases.push_back(entry);
    }
    previous = entry;
  }
  // Zero means no favourite and ranks last; otherwise the smaller number comes first. Servers with
  // Favourite 2, 0 and 1 appear as 1, 2, 0. Only the group's first entry counts.
  auto rank = [](const TServerRow& Row) {
    return Row.Item->Favourite == 0 ? int64_t{999999999} : int64_t{Row.Item->Favourite};
  };
  // Equal ranks fall back to the server name, and the stable sort keeps list order where names
  // compare equal too.
  std::stable_sort(rows.begin(), rows.end(), [&](const TServerRow& A, const TServerRow& B) {
    if (rank(A) != rank(B))
      return rank(A) < rank(B);
    return CompareText(A.Item->ServerName, B.Item->ServerName) < 0;
  });
  return rows;
}

// Gives the ListIcon number for a cell, or -1 for none. A database row never gets a favourite
// mark, but it does get a delete mark while hot or selected.
int ServerCellImage(int Column, bool IsServerRow, bool IsFavourite, bool HotOrSelected) {
  switch (Column) {
  case TServerListInfo::colMain:
    return IsServerRow ? 0 : 1;
  case TServerListInfo::colFavourite:
    if (!HotOrSelected || !IsServerRow)
      return -1;
    return IsFavourite ? 3 : 2;
  case TServerListInfo::colDelete:
    return HotOrSelected ? 4 : -1;
  default:
    return -1;
  }
}

TServerListInfo::TServerListInfo(QObject* Owner, QTreeView* Tree)
    : QObject(Owner), FTree(Tree), FModel(new QStandardItemModel(this)) {
  // The drop panel comes only from a TfDropPanelHolder owner; DropEdit, and through it DroppedDown
  // and Pick, depend on it.
  FContainer = qobject_cast<TfDropPanelHolder*>(Owner);
  if (FContainer)
    FDropPanel = FContainer->ServerDropDownPanel;
  if (!FTree)
    return;
  FTree->setModel(FModel);
  FTree->setItemDelegate(new TServerRowDelegate(FTree));
  FTree->setHeaderHidden(true);
  // Two filters are needed: key presses arrive at the tree itself, tooltip and drag events at its
  // viewport.
  FTree->installEventFilter(this);
  FTree->viewport()->installEventFilter(this);
  connect(FTree, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& Index) { ColumnClick(Index.column()); });
  connect(FTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Pick(); });
}

void TServerListInfo::AddRowItems(TServerListItem* Entry, bool ServerRow, const std::string& Text,
                                  QStandardItem* Parent) {
  auto* main = new QStandardItem(ListIcon(ServerRow ? 0 : 1), QString::fromStdString(Text));
  // The entry's address is stored as a plain integer, so the model neither owns the entry nor
  // notices its removal. Whoever deletes an entry must run Load before a row is read again.
  main->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(Entry)), kEntryRole);
  main->setData(ServerRow, kServerRowRole);
  auto* favourite = new QStandardItem();
  favourite->setData(Entry->Favourite > 0, Qt::UserRole);
  if (ServerRow)
    favourite->setToolTip(Entry->Favourite > 0 ? QStringLiteral("Remove item from favorite")
                                               : QStringLiteral("Save item as favorite"));
  auto* remove = new QStandardItem();
  remove->setToolTip(QStringLiteral("Remove item"));
  QList<QStandardItem*> cells{main, favourite, remove};
  for (QStandardItem* cell : cells)
    cell->setEditable(false);
  // The parent item takes ownership of the cells, and FModel->clear() frees them with it.
  Parent->appendRow(cells);
}

void TServerListInfo::Load(TServerClass Class) {
  if (!FTree)
    throw std::logic_error("VT must be assigned to ServerListInfo");
  // Remembered first, because the reloads after a drop-down, a favourite change or a deletion pass
  // this class back in.
  ShowServerClass = Class;
  // Clearing also removes the columns and with them the header's sections, so the column count,
  // labels, resize modes and widths are set anew on each load.
  FModel->clear();
  FModel->setColumnCount(3);
  FModel->setHorizontalHeaderLabels({QStringLiteral("Main"), QStringLiteral("Favourite"),
                                     QStringLiteral("Delete")});
  FTree->header()->setSectionResizeMode(colMain, QHeaderView::Stretch);
  FTree->header()->setSectionResizeMode(colFavourite, QHeaderView::Fixed);
  FTree->header()->setSectionResizeMode(colDelete, QHeaderView::Fixed);
  FTree->header()->resizeSection(colFavourite, 30);
  FTree->header()->resizeSection(colDelete, 30);
  if (!ServerList)
    return;
  for (const TServerRow& row : BuildServerRows(*ServerList, Class)) {
    AddRowItems(row.Item, /*ServerRow=*/true, row.Item->ServerName, FModel->invisibleRootItem());
    // The row just appended is the last one, and the server's databases go below its first cell.
    QStandardItem* server = FModel->item(FModel->rowCount() - 1);
    for (TServerListItem* db : row.Databases)
      AddRowItems(db, /*ServerRow=*/false, db->DatabaseName, server);
  }
  FTree->expandAll();
}

TServerListItem* TServerListInfo::EntryOf(const QModelIndex& Index) const {
  if (!Index.isValid())
    return nullptr;
  return reinterpret_cast<TServerListItem*>(
      Index.siblingAtColumn(0).data(kEntryRole).value<quintptr>());
}

bool TServerListInfo::IsServerRow(const QModelIndex& Index) const {
  return Index.isValid() && Index.siblingAtColumn(0).data(kServerRowRole).toBool();
}

QModelIndex TServerListInfo::FocusedRow() const {
  return FTree ? FTree->currentIndex().siblingAtColumn(0) : QModelIndex();
}

QWidget* TServerListInfo::DropEdit() const {
  return FDropPanel ? FDropPanel->PopupControl() : nullptr;
}

void TServerListInfo::DoDropDown() {
  if (!ServerList)
    return;
  Load(ShowServerClass);
  DroppedDown();
}

// Puts the focus on the server typed in the edit, or on the first row when the text is empty or
// matches nothing. The rows must be loaded already, as DoDropDown does.
void TServerListInfo::DroppedDown() {
  auto* edit = qobject_cast<TEditComboPanel*>(DropEdit());
  if (!edit || !FTree || FModel->rowCount() == 0)
    return;
  const std::string wanted = TrimmedText(edit->text().toStdString());
  QModelIndex found = FModel->index(0, 0);
  bool matched = false;
  for (int row = 0; row < FModel->rowCount() && !matched && !wanted.empty(); ++row) {
    const QModelIndex server = FModel->index(row, 0);
    // The server row is tried before its database rows, so it takes the focus when they share its
    // name.
    std::vector<QModelIndex> candidates{server};
    for (int child = 0; child < FModel->rowCount(server); ++child)
      candidates.push_back(FModel->index(child, 0, server));
    for (const QModelIndex& candidate : candidates)
      if (SameText(EntryOf(candidate)->ServerName, wanted)) {
        found = candidate;
        matched = true;
        break;
      }
  }
  FTree->setCurrentIndex(found);
  FTree->scrollTo(found);
  FTree->viewport()->update();
}

// Acts on the focused row, not on the clicked index; only the column comes from the click. Clicks
// in the main column change nothing here.
void TServerListInfo::ColumnClick(int Column) {
  const QModelIndex row = FocusedRow();
  TServerListItem* entry = EntryOf(row);
  if (!entry || !ServerList)
    return;
  if (Column == colFavourite && IsServerRow(row)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (entry->Favourite > 0)
      ServerList->ClearFavourite(entry);
    else
      ServerList->Favourite(entry->Index());
    // The name is copied and looked up again after the reload, since Load destroys the rows and
    // the index taken above no longer points to one.
    const std::string name = entry->ServerName;
    Load(ShowServerClass);
    // The row moved: keep the focus on its server.
    for (int i = 0; i < FModel->rowCount(); ++i)
      if (SameText(EntryOf(FModel->index(i, 0))->ServerName, name))
        FTree->setCurrentIndex(FModel->index(i, 0));
    QApplication::restoreOverrideCursor();
    return;
  }
  if (Column == colDelete)
    DeleteFocused();
}

// Removes the focused row's entry and, for a server row, those of its databases. It relies on
// ColumnClick having found an entry in the row and a ServerList.
void TServerListInfo::DeleteFocused() {
  const QModelIndex row = FocusedRow();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FDeleteActive = true;
  // A server row and its first database row may share one entry: each entry goes once.
  std::vector<TServerListItem*> doomed;
  // A database row has no children, so only its own entry is collected. For a server with entries
  // db1 and db2 the collection is db1, db2, db1, and the set drops the last one.
  for (int child = 0; child < FModel->rowCount(row); ++child)
    doomed.push_back(EntryOf(FModel->index(child, 0, row)));
  doomed.push_back(EntryOf(row));
  std::set<TServerListItem*> seen;
  for (TServerListItem* entry : doomed) {
    if (!seen.insert(entry).second)
      continue;
    // Forgotten before the entry goes, so that ActiveServerItem does not keep pointing to a
    // removed entry.
    if (entry == ActiveServerItem)
      ActiveServerItem = nullptr;
    ServerList->DeleteItem(entry);
  }
  FDeleteActive = false;
  // Rebuilt, so that no row refers to a removed entry (a server row whose first database
  // row went now shows its next entry).
  Load(ShowServerClass);
  QApplication::restoreOverrideCursor();
}

// Takes the focused row into the edit. A database row also puts its server's name there; the
// difference is kept in FServerOnly.
void TServerListInfo::Pick() {
  try {
    const QModelIndex row = FocusedRow();
    auto* edit = qobject_cast<TEditComboPanel*>(DropEdit());
    TServerListItem* entry = EntryOf(row);
    if (!entry || !edit)
      return;
    edit->setText(QString::fromStdString(entry->ServerName));
    edit->HidePanel();
    ActiveServerItem = entry;
    FServerOnly = IsServerRow(row);
    // Called last, when the edit, ActiveServerItem and FServerOnly already describe the new choice
    // and the handler can read them.
    if (SelectedServerItem)
      SelectedServerItem(this);
  } catch (const std::exception&) {
    // Taking the picked server, or the owner's handler of it, from the list's click (Qt): the
    // drop-down stays as it was, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The picked server could not be taken", TDiagnosticTell::dtTellUser);
  }
}

void TServerListInfo::ShowHint(QHelpEvent* Event) {
  const QModelIndex index = FTree->indexAt(Event->pos());
  if (!index.isValid())
    return;
  QString hint = index.data(Qt::ToolTipRole).toString();
  // Main cells carry no tooltip of their own, so a hint appears there only when the text does not
  // fit. With a focus margin of 2 the allowance is 28: a text of 180 in a cell of 200 needs 208
  // and is shown in full.
  if (index.column() == colMain) {
    const QRect cell = FTree->visualRect(index);
    const int margin = FTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 2 + 24;
    const QString text = index.data().toString();
    if (FTree->fontMetrics().horizontalAdvance(text) + margin > cell.width())
      hint = text;
  }
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(Event->globalPos(), hint, FTree);
}

bool TServerListInfo::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTree && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Returning true consumes the key, so the tree does not handle Enter as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Pick();
      return true;
    }
  }
  // Only the events looked at here ask for the viewport: the tree's own tear-down sends others
  // while it is no longer a whole tree.
  const QEvent::Type type = Event->type();
  const bool viewport_event = type == QEvent::ToolTip || type == QEvent::DragEnter || type == QEvent::DragMove;
  if (FTree && viewport_event && Watched == FTree->viewport()) {
    if (Event->type() == QEvent::ToolTip) {
      ShowHint(static_cast<QHelpEvent*>(Event));
      // Handled here even when no hint was shown, which keeps the view from putting up its own
      // tooltip.
      return true;
    }
    // Dragging is refused.
    if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove)
      return true;
  }
  return QObject::eventFilter(Watched, Event);
}

} // namespace orv::ui
