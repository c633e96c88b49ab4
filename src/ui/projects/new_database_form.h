#pragma once
// TfNewDatabase: the dialog that creates a database on the server of a SQL Server or MySQL
// connection frame: the name and the files or character set, the CREATE DATABASE script the
// controller writes for them (shown for review when asked), and its run on the server.

#include "app/control_types.h"
#include "app/tab_model.h"
#include "exec/interact.h"
#include "ui/dialogs/popup_form.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace orv {
class TBaseConnection;
}

namespace orv::ui {

class TSynEdit;

/// The 105 collations of the SQL Server card, "System Default" first.
const std::vector<std::string>& NewDatabaseCollations();
/// The name of a MySQL character set or collation entry ("utf8mb4 - UTF-8 Unicode" gives
/// "utf8mb4"); "NONE" for no entry or "System Default".
std::string MySQLEntryName(const std::string& Entry);

class TfNewDatabase : public TAutoForm, public TCmdActionOwner {
  Q_OBJECT
public:
  TfNewDatabase(TTabManager& Tabs, QWidget* Owner = nullptr);
  ~TfNewDatabase() override;

  /// Opens the dialog over Region for the frame's connection, asks the server's defaults for
  /// Frame and waits; 1 when the database was created (its name is the first part of the
  /// connection's CreateInfo).
  static int Execute(TTabManager& Tabs, TCmdActionOwner* Frame, TBaseConnection& Connection,
                     const std::string& ServerName, QWidget* Region);

  TBaseConnection* DSConnect() const { return FDSConnect; }
  void SetDSConnect(TBaseConnection* Value) { FDSConnect = Value; }
  void SetTitle(const std::string& Text);
  /// Shows the card of the connection's kind, emptied.
  void Load();
  /// Fills the card from the server's defaults answer.
  virtual void LoadDefaults(const std::string& Defaults);
  /// The answers of the defaults fetch and the script request.
  void DoManageDatabase(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                        const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// The reports of the script's run.
  void InteractFlow(int AID, TInteractReport& Report, bool& DoCancel);
  void SetAllColors();

  /// The connection's create information from the card in use.
  std::string BuildCreateInfo() const;
  /// "&Preview" (true) or "&Create" on an input card.
  void RequestScript(bool AsPreview);
  /// Runs the (maybe edited) script on the server.
  void RunCreateScript();
  bool IsMySQL() const;

  bool OwnerVisible() const override { return isVisible(); }

  bool FAsPreview = false;
  bool HaveRun = false;
  bool FIsGettingDefaults = false;
  bool FIsScripting = false;
  bool FIsScriptingRunning = false;
  /// Where the script runs; the controller unless a test puts its own.
  TInteractService* Interact = nullptr;

  QLabel* lTitle = nullptr;
  QStackedWidget* Cards = nullptr;
  QWidget* Card1 = nullptr;
  QWidget* Card2 = nullptr;
  QWidget* Card3 = nullptr;
  QLineEdit* eDatabase = nullptr;
  QLineEdit* ePath = nullptr;
  QLineEdit* eLog = nullptr;
  QComboBox* cbCollation = nullptr;
  QLabel* lWait = nullptr;
  QLineEdit* eMyDatabase = nullptr;
  QComboBox* cbMyCharset = nullptr;
  QComboBox* cbMyCollation = nullptr;
  TSynEdit* DataSQL = nullptr;
  QPushButton* bPreview = nullptr;
  QPushButton* bCreate = nullptr;
  QPushButton* bCancel = nullptr;

protected:
  bool CloseQuery() override;
  void showEvent(QShowEvent* Event) override;

private:
  QWidget* BuildSqlServerCard();
  QWidget* BuildMySQLCard();
  QLineEdit* NameEdit() const;
  bool Validate();
  void NameChanged();
  void CreateClicked();
  /// Ends the dialog with Result when it may close now.
  void EndWith(int Result);
  /// The run is over: OK when every statement ran, else back on the script card.
  void RunEnded();

  TTabManager& FTabs;
  TBaseConnection* FDSConnect = nullptr;
  bool FDestroying = false;
  int FRunErrors = 0;
  int FRunExecuted = 0;
};

} // namespace orv::ui
