#pragma once
// TfOracleConnect: the connection frame of Oracle: connect style and role, host, port,
// service name or SID, user and password, operating-system sign-in, the network alias, and
// the state of the schema map that filters an Oracle side.

#include "ui/projects/connect_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {
class TOracleConnection;
}

namespace orv::ui {

class TClickLabel;
class TEditComboPanel;

class TfOracleConnect : public TfConnectForm {
  Q_OBJECT
public:
  TfOracleConnect(TTabManager* Tabs, QWidget* Owner);

  void SetConnectError(const std::string& Value) override;
  void UpdateServerItem(TServerListItem& Item) override;
  std::string GetServerText() const override;
  int GetMinDisplayWidth() const override { return 376; }
  bool GetIsComplete() const override;
  void LinkDropDownPanels() override;
  void RefreshData() override;
  void UpdateConnect() override;
  void CopyConnect(TBaseConnection& TargetConnect) override;
  void SwitchConnect(TBaseConnection& TargetConnect) override;
  void SetMapping(bool HasTarget, bool InitMap) override;
  void UpdateServerItemInfo() override;
  bool ValidateDetails(bool WithMsgs) override;
  void GoSetFocus() override;

  void SetConnectionFromView(TOracleConnection& Connection);
  void SetViewFromConnection(const TOracleConnection& Connection);
  /// The whole text of the last error.
  const std::string& ResultText() const { return FResultText; }
  void ShowResultDetail();
  const std::string& ProxyClient() const { return FProxyClient; }
  const std::string& ProxyPassword() const { return FProxyPassword; }

  QComboBox* cbConnectType = nullptr;
  QComboBox* cbRole = nullptr;
  QWidget* pBasic = nullptr;
  TEditComboPanel* ddHost = nullptr;
  QLineEdit* ePort = nullptr;
  QComboBox* cbServeStyle = nullptr;
  QLineEdit* eServiceName = nullptr;
  QWidget* pTNS = nullptr;
  QLineEdit* eNetAlias = nullptr;
  QLineEdit* eUser = nullptr;
  QLineEdit* ePassword = nullptr;
  QCheckBox* cbSave = nullptr;
  QCheckBox* cbOSAuth = nullptr;
  QLabel* lMap = nullptr;
  QPushButton* bMap = nullptr;
  TClickLabel* lError = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: the drop-down lists follow their boxes' widths.
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BuildLayout();
  void ConnectTypeChanged();
  void FieldChanged();
  void PasswordChanged();

  std::string FResultText;
  std::string FProxyPassword;
  std::string FProxyClient;
  int HoldingCT = 0;
  int HoldingRole = 0;
  std::string HoldingHost;
  std::string HoldingPort;
  std::string HoldingUser;
  std::string HoldingPassword;
  std::string HoldingService;
  /// The style the connection held when the view was filled; kept until the user picks one.
  int FStoredStyle = 0;
  bool FStylePicked = false;
  int FStoredRole = 0;
  bool FRolePicked = false;
};

} // namespace orv::ui
