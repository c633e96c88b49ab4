#pragma once
// TfDataSource: one side of a project's connection card: the list of connection kinds, the
// side's working connection (owned), the connection frame of the chosen kind in its body,
// and the connection test.

#include "app/control_types.h"
#include "app/tab_model.h"
#include "model/connection.h"

#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace orv {
class TBaseProject;
class TPreferences;
class TServerList;
} // namespace orv

namespace orv::ui {

class TfConnectForm;
class TfDimmer;
class TTitlePanel;

/// The side a panel edits.
enum class TDSMode { dsmSource, dsmTarget };

/// The entries of the kind list for a project type, in list order.
std::vector<TConnectType> OfferedConnectKinds(TProjectType ProjectType);
/// The caption of a kind's entry ("SQL Server", "Oracle", "MySQL", "PostgreSQL", "Snapshot").
std::string ConnectKindCaption(TConnectType Kind);
/// The band colour of a kind, as 0xRRGGBB.
uint32_t ConnectKindBandColor(TConnectType Kind);

class TfDataSource : public QWidget, public TCmdActionOwner {
  Q_OBJECT
public:
  /// Tabs runs the connection test; Owner is the editor's connection card.
  TfDataSource(TTabManager* Tabs, QWidget* Owner);
  ~TfDataSource() override;

  /// The editor's entry, after it set Project, OnConnectChanged, ServerList, SystemSettings
  /// and OriginalConnect: the kind list, then the frame of Value.
  void Load(TDSMode Mode, TConnectType Value);
  /// Makes the frame of Value active; a kind the list does not offer reverts to SQL Server
  /// with a toast.
  void SetConnectType(TConnectType Value);
  TConnectType ConnectType() const { return FConnectType; }
  /// The kind of the selected entry; -1 when none is selected.
  int GetConnectCombo() const;
  void SetConnectCombo(TConnectType Value);
  /// Selects the first entry of the kind, else the first entry (and ConfigFailed).
  void SelectConnectKind(TConnectType Kind);
  void SetColFromType();
  /// Starts a connection test of the working connection; SideMsg is "Source" or "Target".
  /// Always true.
  bool TestConnection(const std::string& SideMsg);
  /// The result of the test command.
  void TestConnectDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                       const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// Ends or cancels a test from outside the command (Escape: the active frame, csError,
  /// "Canceled by user").
  void TestConnectComplete(QObject* CallForm, TConnectStatus Status, const std::string& Msg);
  void GoSetFocus();
  /// Posts the driver-toggle message to the active frame.
  void SendToggleMsg();
  /// Makes the active frame fill the body.
  void PositionConnect();
  /// Frees the working connection; the frames that edit it forget it first.
  void ClearConnection();
  /// Whether the panel may close now (not while a test runs).
  bool CanClose() const { return !FTestRunning; }

  TDSMode DataSourceMode() const { return FDataSourceMode; }
  /// Also the title ("Source" or "Target"), the side icon and the connection's IsTarget.
  void SetDataSourceMode(TDSMode Value);
  int InsertItemHeight() const { return FInsertItemHeight; }
  TBaseProject* Project() const { return FProject; }
  void SetProject(TBaseProject* Value) { FProject = Value; }
  /// The working connection (owned by the panel).
  TBaseConnection* DSConnect() const { return FDSConnect.get(); }
  TServerList* ServerList() const { return FServerList; }
  void SetServerList(TServerList* Value) { FServerList = Value; }
  TBaseConnection* OriginalConnect() const { return FOriginalConnect; }
  void SetOriginalConnect(TBaseConnection* Value) { FOriginalConnect = Value; }
  TPreferences* SystemSettings() const { return FSystemSettings; }
  void SetSystemSettings(TPreferences* Value) { FSystemSettings = Value; }
  bool ConfigFailed() const { return FConfigFailed; }
  bool TestRunning() const { return FTestRunning; }
  TTabManager* Tabs() const { return FTabs; }
  /// The frame of a kind, when it was created.
  TfConnectForm* FrameOf(TConnectType Kind) const;

  /// Raised when the working connection was replaced by one of another kind.
  std::function<void(QObject* Sender)> OnConnectChanged;
  /// Raised when a test of this side ended (IsTarget tells the side): the editor clears its
  /// running flag.
  std::function<void(bool IsTarget)> OnTestEnded;

  TfConnectForm* ActiveConnectForm = nullptr;
  std::function<void()> ActiveUpdate;
  std::function<void(TBaseConnection& TargetConnect)> ActiveCopy;
  std::function<void(TBaseConnection& TargetConnect)> ActiveSwitch;
  std::function<void()> ActiveRefresh;
  std::function<void()> ActiveSvrConnect;
  TfDimmer* ActiveDimmer = nullptr;

  TTitlePanel* pBase = nullptr;
  QWidget* pDSType = nullptr;
  QLabel* lType = nullptr;
  QLabel* riSource = nullptr;
  QLabel* riTarget = nullptr;
  QComboBox* cbType = nullptr;
  QWidget* pDSbody = nullptr;

  bool OwnerVisible() const override { return true; }

protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void ConfigDropDown();
  void cbTypeChange();
  /// The frame of Kind, created on first use.
  TfConnectForm* EnsureFrame(TConnectType Kind);
  /// Replaces the working connection when it is not of Kind; true when it was replaced.
  bool EnsureConnection(TConnectType Kind);
  void PlaceActiveFrame();

  TTabManager* FTabs;
  TDSMode FDataSourceMode = TDSMode::dsmSource;
  TConnectType FConnectType = TConnectType::ctSQLServer;
  std::array<TfConnectForm*, 7> FFrames{};
  int FInsertItemHeight = 380;
  TBaseProject* FProject = nullptr;
  std::unique_ptr<TBaseConnection> FDSConnect;
  TServerList* FServerList = nullptr;
  bool FUpdatingType = false;
  TBaseConnection* FOriginalConnect = nullptr;
  bool FConfigFailed = false;
  bool FTestRunning = false;
  TPreferences* FSystemSettings = nullptr;
  bool FTestCancelled = false;
};

} // namespace orv::ui
