#pragma once
// TfConnectForm: the base of the connection frames that a data-source panel hosts, one per
// connection kind. It holds what every frame shares: the operations the panel and the project
// editor call, the server and database drop-down lists, the database-list request, the
// result text of a command status with the timer that hides it, and the remembered servers.

#include "app/control_types.h"
#include "app/tab_model.h"
#include "project/project_groups.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QTimer;

namespace orv {
class TBaseConnection;
class TBaseProject;
class TPreferences;
class TStringList;
} // namespace orv

namespace orv::ui {

class TDBListInfo;
class TfDropPanelHolder;
class TServerListInfo;

/// The literal that clears a frame's result display.
inline constexpr const char* kStartupResult = "**STARTUP**";
/// The database list's text while it holds no names.
inline constexpr const char* kEmptyDatabaseListMsg = "No databases listed";
/// How long a shown result stays, in milliseconds.
inline constexpr int kResultHideMs = 60000;

class TfConnectForm : public QWidget, public TCmdActionOwner {
  Q_OBJECT
public:
  /// Tabs runs the frame's connection commands (the database list); may be nil in a frame
  /// that never asks for one.
  TfConnectForm(TTabManager* Tabs, QWidget* Owner);
  ~TfConnectForm() override;

  // ---- The contract the panel and the editor call ----
  /// Stores the connection (not owned) and fills the view from it; nil is ignored.
  virtual void SetDSConnect(TBaseConnection* Value);
  /// Stores the result text; frames show its short line ("**STARTUP**" clears the display).
  virtual void SetConnectError(const std::string& Value);
  /// Writes the frame's server fields into a remembered-server entry.
  virtual void UpdateServerItem(TServerListItem& Item) = 0;
  virtual std::string GetServerText() const { return {}; }
  virtual std::string GetDatabaseText() const { return {}; }
  virtual int GetMinDisplayHeight() const { return 275; }
  virtual int GetMinDisplayWidth() const { return 400; }
  virtual bool GetIsComplete() const { return FIsComplete; }
  /// Attaches the frame's edits to their drop-down panels.
  virtual void LinkDropDownPanels();
  /// Fills the view from DSConnect.
  virtual void RefreshData() = 0;
  /// Writes the view into DSConnect.
  virtual void UpdateConnect() = 0;
  /// Writes the view into another connection (nothing in the base).
  virtual void CopyConnect(TBaseConnection& TargetConnect);
  /// Swaps the details with another connection (nothing in the base).
  virtual void SwitchConnect(TBaseConnection& TargetConnect);
  /// Remembers the server: updates the picked entry, or adds a typed server not yet listed.
  virtual void ServerConnected();
  virtual void SetMapping(bool HasTarget, bool InitMap);
  /// Fills the view from the remembered server that was picked.
  virtual void UpdateServerItemInfo() = 0;
  /// Checks the details; with WithMsgs the first fault goes to SetConnectError.
  virtual bool ValidateDetails(bool WithMsgs) = 0;
  /// Marks the connection changed, unless the view is being filled.
  virtual void DetailsHaveChanged();
  virtual void DatabaseListLoaded() {}
  virtual void GoSetFocus() {}
  /// Direct delivery of a server list; Failed: the text is the fault.
  virtual void LoadServers(QObject* CallForm, const std::string& DBList, bool Failed);
  /// Direct delivery of a database list; Failed: the text is the fault.
  virtual void LoadDatabases(QObject* CallForm, const std::string& DBList, bool Failed);
  /// The driver-toggle message reached the frame (only the SQL Server frame reacts).
  virtual void ToggleDriverSelection() {}

  // ---- Shared services ----
  /// Builds the drop-down lists (the database list only WithDB); once, at creation.
  void AddDrop(bool WithDB);
  /// Widens the drop-down lists to their boxes (nil: that list is left as it is).
  void FitDropPanels(const QWidget* ServerBox, const QWidget* DatabaseBox);
  /// Writes Value into the project's default schema map entry; false without a project or
  /// when the map's first item is not the default item.
  bool AddMapItem(const std::string& Value, bool IsTarget);
  void SelectedAServer(QObject* Sender);
  void SelectedADB(QObject* Sender);
  /// Shows a result label and (re)starts the timer that hides it after a minute.
  void StartErrorTimer(QWidget* HighlightItem);
  /// The timer ran out: hides the shown label.
  void ErrorTimerTick();
  /// The result of the database-list command.
  void DoLoadDatabases(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                       const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// Turns a command status into a result text for SetConnectError.
  void DoConnectError(TStatusResult AStatus, TConnectSide ConnectSide, const std::string& Message,
                      bool ShowOK);
  /// Starts a database-list request (or shows the waiting state while one is out).
  void RequestDatabaseList(QObject* Sender = nullptr);
  /// The highlight colour of the server and database icons in the current look.
  QColor IconHighlightColor() const;
  /// Empties the database names and the last list text, so that the next drop-down asks the
  /// server again.
  void ClearDatabaseNames();
  /// Forgets the frame's pending commands, so that no result reaches it after it closed.
  void CancelCommands();
  /// The panel is about to free the frame's connection: the frame forgets it and its pending
  /// commands; the view stays as it is.
  void ForgetConnection();

  // ---- Properties ----
  TServerClass ServerClass() const;
  TServerClass ExpectedServerClass() const { return FExpectedServerClass; }
  bool ConnectChanged() const { return FConnectChanged; }
  void SetConnectChanged(bool Value) { FConnectChanged = Value; }
  std::function<void(QObject* Sender)> OnConnectChanged;
  TBaseProject* CurrentProject() const { return FProject; }
  void SetCurrentProject(TBaseProject* Value) { FProject = Value; }
  TPreferences* SystemSettings() const { return FSystemSettings; }
  void SetSystemSettings(TPreferences* Value) { FSystemSettings = Value; }
  const std::string& ConnectError() const { return FConnectError; }
  TBaseConnection* DSConnect() const { return FDSConnect; }
  TServerList* ServerList() const { return FServerList; }
  void SetServerList(TServerList* Value);
  int MinDisplayHeight() const { return GetMinDisplayHeight(); }
  int MinDisplayWidth() const { return GetMinDisplayWidth(); }
  bool IsComplete() const { return GetIsComplete(); }
  bool HasTarget() const { return FHasTarget; }
  bool WaitingForDB() const { return FWaitingForDB; }
  bool InitialiseData() const { return FInitialiseData; }
  TServerListInfo* SLI() const { return FSLI; }
  TDBListInfo* DBLI() const { return FDBLI; }
  TfDropPanelHolder* DropPanelContainers() const { return FDropPanelContainers; }
  const TStringList* DatabaseList() const { return FDatabaseList.get(); }
  const std::string& LastDatabaseList() const { return FLastDatabaseList; }
  /// The label the result timer hides; nil when none is shown.
  QWidget* ActiveHighlightItem() const { return FActiveHighlightItem; }
  QTimer* ErrorTimer() const { return FETimer; }
  TTabManager* Tabs() const { return FTabs; }
  /// The data-source panel that hosts the frame.
  QWidget* DataSourceForm = nullptr;
  /// True while the frame sets its own controls, so that its handlers keep the connection's
  /// values.
  bool InternalAuthChange = false;

  bool OwnerVisible() const override { return true; }

protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  /// The frame's pending commands were forgotten (CancelCommands): none of them reports.
  virtual void CommandsCancelled() {}
  void SetExpectedServerClass(TServerClass Value) { FExpectedServerClass = Value; }
  void SetInitialiseData(bool Value) { FInitialiseData = Value; }
  /// Writes the view into the connection (UpdateConnect) after every change of one of the
  /// frame's fields, once the events of the change are handled: Test, the database list and
  /// the run then read what is typed, whichever path they take. Changes made while the view is
  /// filled from the connection write nothing.
  void WatchFields();
  /// The note beside a database box that waits for a server: a disabled box holding a name
  /// would otherwise not say why it cannot be used. The label sits in a box of its own (its
  /// parent, which the frame puts in its layout), so that it names no field the way a label
  /// before a field does. Hidden until ShowNeedServerNote shows it.
  static QLabel* NewNeedServerNote(QWidget* Parent);
  static void ShowNeedServerNote(QLabel& Note, bool Show);

  TBaseConnection* FDSConnect = nullptr;
  bool FIsComplete = false;

private:
  TTabManager* FTabs;
  bool FHasTarget = false;
  bool FConnectChanged = false;
  TBaseProject* FProject = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TServerClass FExpectedServerClass = TServerClass::scSQLServer;
  std::string FConnectError;
  bool FWaitingForDB = false;
  TServerListInfo* FSLI = nullptr;
  TDBListInfo* FDBLI = nullptr;
  TServerList* FServerList = nullptr;
  std::unique_ptr<TStringList> FDatabaseList;
  std::string FLastDatabaseList;
  QTimer* FETimer = nullptr;
  QWidget* FActiveHighlightItem = nullptr;
  bool FInitialiseData = false;
  bool FFieldsWatched = false;
  bool FWriteQueued = false;
  TfDropPanelHolder* FDropPanelContainers = nullptr;

  void FieldChanged();
};

} // namespace orv::ui
