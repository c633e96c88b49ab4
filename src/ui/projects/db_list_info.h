#pragma once
// TDBListInfo: the database names of the connected server in the database drop panel, with
// the fetch state (a marquee and "Loading Database List...") or an error text in its place.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <string>

class QStandardItemModel;
class QTreeView;

namespace orv {
class TStringList;
}

class QLabel;

namespace orv::ui {

class TfDropPanelHolder;
class TKivoDropPanel;

class TDBListInfo : public QObject {
  Q_OBJECT
public:
  TDBListInfo(QObject* Owner, QTreeView* Tree);

  /// The names; the frame owns and fills it.
  TStringList* DatabaseList = nullptr;
  std::function<void(QObject* Sender)> SelectedDBItem;
  void SetSelectedDBItem(std::function<void(QObject*)> Value) { SelectedDBItem = std::move(Value); }
  const std::string& EmptyListMsg() const { return FEmptyListMsg; }
  /// Also the text the tree shows when it has no rows.
  void SetEmptyListMsg(const std::string& Value);
  TfDropPanelHolder* Container() const { return FContainer; }

  /// One row per name; ends the fetch state.
  void Load();
  /// Load when there are names; then pre-selects the edit's database.
  void DoDropDown();
  void DroppedDown();
  /// Without TurnOff: the marquee and "Loading Database List..." in place of the tree. With
  /// it: the tree again (focused when it has rows).
  void Processing(bool TurnOff);
  /// The message in place of the tree.
  void ShowError(const std::string& Message);
  void OnClosed() { Processing(/*TurnOff=*/true); }
  /// Picks the focused row (double click, Enter).
  void Pick();
  QStandardItemModel* Model() const { return FModel; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SyncRowCount();
  QWidget* DropEdit() const;
  /// Shows the empty-list message over the tree while it has no rows.
  void ShowEmptyMessage();

  QTreeView* FTree;
  QStandardItemModel* FModel;
  TfDropPanelHolder* FContainer = nullptr;
  QPointer<TKivoDropPanel> FDropPanel;
  std::string FEmptyListMsg;
  QPointer<QLabel> FEmptyLabel;
};

} // namespace orv::ui
