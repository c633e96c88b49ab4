#pragma once
// TServerListInfo: the remembered servers of one server class as a two-level list in the
// server drop panel: a row per server with its remembered databases under it, favourites
// first; picking, favourite marks and deleting entries.

#include "project/project_groups.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <string>
#include <vector>

class QHelpEvent;
class QIcon;
class QStandardItem;
class QModelIndex;
class QStandardItemModel;
class QTreeView;

namespace orv::ui {

class TfDropPanelHolder;
class TKivoDropPanel;

/// One server row of the list and the entries of its database rows, in the order shown.
struct TServerRow {
  TServerListItem* Item = nullptr;
  std::vector<TServerListItem*> Databases;
};

/// The rows of the entries of Class in list order (entries of one server next to each other
/// share its row), sorted by favourite number (0 last), then server name ignoring case.
std::vector<TServerRow> BuildServerRows(const TServerList& List, TServerClass Class);

/// The image a cell shows: 0 server, 1 database in "Main"; 2 or 3 (favourite) in "Favourite"
/// of a server row and 4 in "Delete", only on the hot or a selected row; -1 none.
int ServerCellImage(int Column, bool IsServerRow, bool IsFavourite, bool HotOrSelected);

class TServerListInfo : public QObject {
  Q_OBJECT
public:
  enum TColumn { colMain = 0, colFavourite = 1, colDelete = 2 };

  /// Takes over the tree's events; Owner is normally the container.
  TServerListInfo(QObject* Owner, QTreeView* Tree);

  TServerList* ServerList = nullptr;
  TServerClass ShowServerClass = TServerClass::scSQLServer;
  TServerListItem* ActiveServerItem = nullptr;
  bool GetServerOnly() const { return FServerOnly; }
  const std::string& EmptyListMsg() const { return FEmptyListMsg; }
  void SetEmptyListMsg(const std::string& Value) { FEmptyListMsg = Value; }
  std::function<void(QObject* Sender)> SelectedServerItem;
  QTreeView* VT() const { return FTree; }
  TfDropPanelHolder* Container() const { return FContainer; }

  /// Rebuilds the rows; throws std::logic_error "VT must be assigned to ServerListInfo"
  /// without a tree.
  void Load(TServerClass Class);
  /// The server edit dropped its panel: rebuilds the list and pre-selects the edit's server.
  void DoDropDown();
  void DoCloseUp() {}
  /// Focuses the row of the server named in the edit (trimmed, case ignored), else the first.
  void DroppedDown();

  /// The entry of a row (server or database row); nil for none.
  TServerListItem* EntryOf(const QModelIndex& Index) const;
  bool IsServerRow(const QModelIndex& Index) const;
  /// The favourite or delete click on the focused row (as a click in that column).
  void ColumnClick(int Column);
  /// Picks the focused row (double click, Enter).
  void Pick();
  QStandardItemModel* Model() const { return FModel; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QModelIndex FocusedRow() const;
  QWidget* DropEdit() const;
  void DeleteFocused();
  void AddRowItems(TServerListItem* Entry, bool ServerRow, const std::string& Text,
                   QStandardItem* Parent);
  void ShowHint(QHelpEvent* Event);

  QTreeView* FTree;
  QStandardItemModel* FModel;
  TfDropPanelHolder* FContainer = nullptr;
  QPointer<TKivoDropPanel> FDropPanel;
  bool FServerOnly = false;
  bool FDeleteActive = false;
  std::string FEmptyListMsg;
};

} // namespace orv::ui
