#pragma once
// TfDPCntr: the hidden container of the drop panels that a connection frame drops under its
// server and database edits: the server panel with its tree VT, and the database panel with
// its tree VTd, the label lInfo and the progress bar PB that show the database fetch.

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QTreeView;

namespace orv::ui {

class TDBListInfo;
class TEditComboPanel;
class TKivoDropPanel;
class TServerListInfo;

class TfDPCntr : public QWidget {
  Q_OBJECT
public:
  /// Owner is the connection frame; the container itself is never shown.
  explicit TfDPCntr(QWidget* Owner = nullptr);

  TKivoDropPanel* ServerDropDownPanel = nullptr;
  QTreeView* VT = nullptr;
  TKivoDropPanel* DBDropDownPanel = nullptr;
  QTreeView* VTd = nullptr;
  QLabel* lInfo = nullptr;
  QProgressBar* PB = nullptr;

  /// A server list on VT, owned by the container.
  TServerListInfo* CreateSLI();
  /// A database list on VTd, owned by the container.
  TDBListInfo* CreateDBLI();

  /// Makes Edit drop the server panel and wires its drop and close to the list.
  void AttachServerEdit(TEditComboPanel* Edit, TServerListInfo* List);
  void AttachDatabaseEdit(TEditComboPanel* Edit, TDBListInfo* List);
};

} // namespace orv::ui
