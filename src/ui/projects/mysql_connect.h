#pragma once
// TfMySQLConnect: the connection frame of MySQL and MariaDB on three pages (details, SSL
// files, HTTP tunnel with a proxy), with the report of the client's TLS library; and
// TfPostgreSQLConnect, the same details and SSL pages for PostgreSQL.

#include "db/connect_params.h"
#include "ui/projects/connect_form.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace orv {
struct TLinkSettings;
}

namespace orv::ui {

class TClickLabel;
class TEditComboPanel;

class TfMySQLConnect : public TfConnectForm {
  Q_OBJECT
public:
  /// What the PostgreSQL frame leaves out of the MySQL layout.
  struct TLinkKind {
    db::TDbProvider Provider = db::TDbProvider::dpMySQL;
    int DefaultPort = 3306;
    bool WithTunnel = true;
    bool WithExternalDLL = true;
    bool WithCreateDB = true;
    bool WithMapItem = true;
    bool WithProbe = true;
  };

  TfMySQLConnect(TTabManager* Tabs, QWidget* Owner);

  void SetConnectError(const std::string& Value) override;
  void UpdateServerItem(TServerListItem& Item) override;
  std::string GetServerText() const override;
  std::string GetDatabaseText() const override;
  int GetMinDisplayHeight() const override { return 306; }
  int GetMinDisplayWidth() const override { return 350; }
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

  void ChangeSSL(bool IsSSL);
  void ChangeTunnel(bool IsTunnel);
  /// 0 details, 1 SSL, 2 tunnel; another index changes nothing.
  void TabChange(int NewIndex);
  /// Lets the user pick a file for an enabled SSL edit.
  void SetSSLFilename(QLineEdit* Item);
  /// The TLS library report reached the frame.
  void DoneSSLState(const std::string& TlsLibrary);
  /// Starts the worker that asks the client for its TLS library.
  void StartSSLProbe();
  /// The detail of the last result, shown on a click on the result line.
  const std::string& ResultDetail() const { return FResultDetail; }
  void ShowResultDetail();
  void EnableDatabaseControls();
  void CreateDatabase();
  /// How a file is picked (a file dialog; tests put their own): the title, the start file.
  std::function<std::string(QWidget* Parent, const std::string& Title, const std::string& Start)>
      ChooseFile;

  QTabBar* ConnectTabs = nullptr;
  QStackedWidget* Pages = nullptr;
  QWidget* pStd = nullptr;
  TEditComboPanel* cbServer = nullptr;
  QLabel* iSvr = nullptr;
  QLineEdit* eUser = nullptr;
  QLineEdit* ePassword = nullptr;
  QCheckBox* cbSave = nullptr;
  TEditComboPanel* cbDatabase = nullptr;
  TClickLabel* iDB = nullptr;
  QPushButton* bCreateDB = nullptr;
  QLabel* lNeedServer = nullptr;
  QLineEdit* ePort = nullptr;
  QCheckBox* cbUseExternal = nullptr;
  TClickLabel* lError = nullptr;
  QWidget* pSSL = nullptr;
  QCheckBox* cbUseSSL = nullptr;
  QLineEdit* eCAFile = nullptr;
  QLineEdit* eCertFile = nullptr;
  QLineEdit* eKeyFile = nullptr;
  QLineEdit* eCipherList = nullptr;
  QPushButton* bCAFile = nullptr;
  QPushButton* bCertFile = nullptr;
  QPushButton* bKeyFile = nullptr;
  QPushButton* bCipherList = nullptr;
  QLabel* lAssist = nullptr;
  QPushButton* bAssist = nullptr;
  QWidget* pTunnel = nullptr;
  QCheckBox* cbUseTunnel = nullptr;
  QLineEdit* eURL = nullptr;
  QLineEdit* eTunnelUser = nullptr;
  QLineEdit* eTunnelPassword = nullptr;
  QLineEdit* eProxyHost = nullptr;
  QLineEdit* eProxyPort = nullptr;
  QLineEdit* eProxyUser = nullptr;
  QLineEdit* eProxyPassword = nullptr;

protected:
  TfMySQLConnect(TTabManager* Tabs, QWidget* Owner, const TLinkKind& Kind);

  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: the drop-down lists follow their boxes' widths.
  void resizeEvent(QResizeEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void BuildLayout();
  /// The server and database icons in the look's highlight colour.
  void SetIconColours();
  QWidget* BuildDetailsPage();
  QWidget* BuildSSLPage();
  QWidget* BuildTunnelPage();
  /// The link settings of a connection of the frame's kind; nil for another kind.
  TLinkSettings* LinkOf(TBaseConnection* Connection) const;
  void CredentialsChanged();
  void ServerChanged();
  void DatabaseDropped();
  void DatabaseClosed();
  void ShowLinkFields(const TBaseConnection& Connection, const TLinkSettings& Link);
  void WriteLinkFields(TBaseConnection& Connection, TLinkSettings& Link, int PortFallback);

  TLinkKind FKind;
  std::string FResultDetail;
  QColor FOriginalDBColor;
  std::string HoldingDB;
};

class TfPostgreSQLConnect : public TfMySQLConnect {
  Q_OBJECT
public:
  TfPostgreSQLConnect(TTabManager* Tabs, QWidget* Owner);
};

} // namespace orv::ui
