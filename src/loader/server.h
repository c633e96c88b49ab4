#pragma once
// TServer: one side (source or target) of a comparison while one controller command runs. It
// picks the physical connection and the loader that fit the side's connection description,
// drives the load with progress and cancel, and answers the interactive requests (connection
// test, database and schema lists, server defaults).

#include "core/alert_list.h"
#include "core/core_types.h"
#include "core/rtti.h"
#include "loader/control_types.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace orv {

class TBaseConnection;
class TPreferences;
class TBasePhysicalConnect;
class TBaseProject;
class TLoad;
class TManagePreferences;
class TOptions;
class TSchema;

/// Makes the physical connection of a kind of server; registered by each dialect's loader.
using TPhysicalConnectFactory = std::unique_ptr<TBasePhysicalConnect> (*)(TManagePreferences*);
/// Makes the loader for an open physical connection (which may decide by server version).
using TLoaderFactory = std::unique_ptr<TLoad> (*)(TBasePhysicalConnect&, TManagePreferences*);
void RegisterPhysicalConnectFactory(TLoadType LoadType, TPhysicalConnectFactory Factory);
void RegisterLoaderFactory(TLoadType LoadType, TLoaderFactory Factory);
/// A new physical connection of the kind; nullptr when none is registered.
std::unique_ptr<TBasePhysicalConnect> CreatePhysicalConnect(TLoadType LoadType, TManagePreferences* Preferences);
/// Whether a kind of server may be used with these preferences; nullptr in its row: always.
using TSideEnabled = bool (*)(const TManagePreferences* Preferences);

/// The dependency analysis of a freshly loaded schema; installed by the comparison layer.
/// Returns false with the reason in ErrMsg when the analysis failed.
using TDependencyAnalysis = bool (*)(TSchema& Schema, TOptions* LoadOptions,
                                     TBaseProject* Project, std::string& ErrMsg);
void SetDependencyAnalysis(TDependencyAnalysis Analysis);

/// Whether the PostgreSQL loader is switched on: by the database preferences, else by the
/// environment variable SQLLARCH_USE_CLEAN_PG_LOADER ("1", "true", "yes" or "on", trimmed and
/// case ignored).
bool UseCleanPostgreSQLLoader(const TManagePreferences* Preferences);
/// The same switch read from the preferences themselves: the clean PostgreSQL scripts follow it,
/// so a run that the variable lets load also gets its script.
bool CleanPostgreSQLSwitchedOn(const TPreferences* Preferences);

class TServer : public TPersistent {
  ORV_CLASS(TServer, TPersistent)
public:
  /// A side with its own copy of AOptions (none when nil).
  TServer(TBaseConnection* AConnection, TConnectSide ASide, TManagePreferences* AManagePreferences,
          const TOptions* AOptions);
  /// A side for a project's command, with the project's options.
  TServer(TBaseConnection* AConnection, TConnectSide ASide, TManagePreferences* AManagePreferences,
          TBaseProject* AProject);
  ~TServer() override;

  TControlCallback OnCallback;
  /// The progress channel; the side owns it.
  void SetFlow(std::unique_ptr<TFlowCallback> Flow);
  TCUAction Action = TCUAction::taLoadSchema;

  void DoCancel() { FCancel = true; }
  const std::string& ErrorMsg() const { return FErrorMsg; }
  /// Why the last command failed beyond its fixed text: the loader's own error (file, line and
  /// column, class, property or value) and its alerts. Each also goes to the run log.
  const TAlertList& Alerts() const { return FAlerts; }
  TConnectSide ConnectSide() const { return FConnectSide; }
  TBaseConnection* Connection() const { return FConnection; }
  TOptions* LoadOptions() const { return FLoadOptions.get(); }
  /// The loaded schema; the receiver of srLoadDone owns it (taken with TakeSchema).
  std::unique_ptr<TSchema> TakeSchema();
  /// "Source" or "Target".
  std::string SideName() const;

  /// The physical connection, made on first use; nil for kinds without one.
  TBasePhysicalConnect* PhysicalConnect();
  /// The loader that fits the side; nil when none can be made (ErrorMsg may say why).
  std::unique_ptr<TLoad> CreateLoader(bool DefaultPaths);
  TStatusResult Connect();
  /// After a failed SQL Server connect: whether the named database is there but not online,
  /// Message then saying so ("Source connect failed: database is in offline state"). The
  /// server is asked without a database; the connection's database is put back after.
  bool CheckDatabaseState(const std::string& Database, std::string& Message);

  /// Loads the side's schema; every outcome arrives through the result callback.
  void LoadSchema(bool AsDataLoad);
  bool AnalyseComplexDepend();
  /// Writes the schema as a snapshot named by the connection's SnapshotName.
  void SaveSnapshot(TSchema* ASchema);

  // Interactive requests.
  void TestConnection();
  std::string LoadDatabases();
  void LoadSchemaNames();
  void LoadServerDefaults();
  void LoadServers();
  /// Opens the side for a data read or a script run, the physical connection staying open; a
  /// failure is reported (the connect's own text first). The connect's status, for the caller.
  TStatusResult PrepareDataLoad();

  /// The progress handler given to every loader.
  void LoaderProgress(const std::string& Msg, int CurRec, int TotalRec, TRunStatus& Status);
  static TStatusResult RunStatusToStatusResult(TRunStatus Status);

private:
  void DoCallback(TCommandData Data, TStatusResult AStatus);
  void DoCallbackText(const std::string& Text, TStatusResult AStatus);
  void DoFlow(const std::string& Text, TStatusResult AStatus, int64_t CurPos, int64_t TotalCount);
  void ReportError(const std::string& Text);
  /// Keeps Detail in the side's alerts and writes it to the run log.
  void AddDetail(TErrorState Level, const std::string& Detail);
  /// The loader's error text and alerts, after a failed load.
  void KeepLoaderDetail(const TLoad& Loader);
  void ClosePhysical();
  std::string LoadSnapshotSchemaList();

  TBaseConnection* FConnection;
  TConnectSide FConnectSide;
  TManagePreferences* FManagePreferences;
  std::unique_ptr<TBasePhysicalConnect> FPhysicalConnect;
  std::string FErrorMsg;
  TAlertList FAlerts;
  std::unique_ptr<TOptions> FLoadOptions;
  TBaseProject* FProject = nullptr;
  std::unique_ptr<TSchema> FSchema;
  std::unique_ptr<TFlowCallback> FFlow;
  std::atomic<bool> FCancel{false};
};

} // namespace orv
