#pragma once
// TfSQLServerConnect: the connection frame of SQL Server: server, sign-in kind, user and
// password, database with its list and the create button, and the normally hidden manual
// driver band.

#include "ui/projects/connect_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace orv::ui {

class TClickLabel;
class TEditComboPanel;

class TfSQLServerConnect : public TfConnectForm {
  Q_OBJECT
public:
  TfSQLServerConnect(TTabManager* Tabs, QWidget* Owner);

  void SetConnectError(const std::string& Value) override;
  void UpdateServerItem(TServerListItem& Item) override;
  std::string GetServerText() const override;
  std::string GetDatabaseText() const override;
  int GetMinDisplayWidth() const override { return 360; }
  bool GetIsComplete() const override;
  void LinkDropDownPanels() override;
  void RefreshData() override;
  void UpdateConnect() override;
  void CopyConnect(TBaseConnection& TargetConnect) override;
  void SwitchConnect(TBaseConnection& TargetConnect) override;
  void SetMapping(bool HasTarget, bool InitMap) override;
  void UpdateServerItemInfo() override;
  bool ValidateDetails(bool WithMsgs) override;
  void DatabaseListLoaded() override;
  void GoSetFocus() override;
  void ToggleDriverSelection() override;

  /// Fills the view from the connection: with EnsureSetData every field, else only the fields
  /// of NewAuthType (-1: Windows sign-in).
  void SetViewFromConnection(int NewAuthType, bool EnsureSetData);
  void SetConnectionFromView(TBaseConnection& AConnect);
  /// The detail of the last result, shown on a click on the result line.
  const std::string& ResultDetail() const { return FResultDetail; }
  void HideError();
  void ShowResultDetail();
  void EnableDatabaseControls();
  void ClearDatabaseList();
  /// Opens the new-database dialog for the frame's server.
  void CreateDatabase();

  QScrollArea* ScrollBox = nullptr;
  QWidget* pDriverSelection = nullptr;
  QComboBox* cbDriverType = nullptr;
  QWidget* pServer = nullptr;
  TClickLabel* iSvr = nullptr;
  TEditComboPanel* cbServer = nullptr;
  QComboBox* cbAuthType = nullptr;
  QWidget* pUserPass = nullptr;
  QLabel* lUser = nullptr;
  QLineEdit* eUser = nullptr;
  QLabel* lPassword = nullptr;
  QLineEdit* ePassword = nullptr;
  QCheckBox* cbSave = nullptr;
  QWidget* pDatabase = nullptr;
  TClickLabel* iDB = nullptr;
  TClickLabel* lDatabase = nullptr;
  TEditComboPanel* cbDatabase = nullptr;
  QPushButton* bCreateDB = nullptr;
  QLabel* lNeedServer = nullptr;
  QProgressBar* gWait = nullptr;
  TClickLabel* lError = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: the drop-down lists follow their boxes' widths.
  void resizeEvent(QResizeEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void BuildLayout();
  /// The server and database icons in the look's highlight colour.
  void SetIconColours();
  void FieldChanged();
  void AuthTypeChanged();
  void ServerChanged();
  void DatabaseDropped();
  void DatabaseClosed();
  void ShowAuthFields(int AuthValue, bool FromConnection, bool EnsureSetData);
  int SelectedAuthValue() const;

  std::string FResultDetail;
  std::string HoldingServer;
  std::string HoldingUser;
  std::string HoldingPassword;
  std::string HoldingDB;
  int FAuthType = -1;
  /// The user chose a sign-in kind or driver since the view was filled.
  bool FAuthPicked = false;
  bool FDriverPicked = false;
  QColor FOriginalCol;
};

} // namespace orv::ui
