#pragma once
// TActionThread: runs one engine command from start to end on a thread of its own and reports
// every outcome to the main thread: results synchronously (the worker waits until the receiver
// has run), progress through its flow channel. It finds, loads, saves and reloads the project,
// creates the servers of the two sides, runs a project (both sides load at once, then the
// comparison or the data comparison), and runs the script, report and snapshot commands.

#include "app/control_types.h"
#include "app/flow_channel.h"

#include "core/core_types.h"
#include "project/project_types.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class TBaseConnection;
class TBaseDataReader;
class TBaseDCEngine;
class TCompareEngine;
class TDC_DataMapper;
class TDataCompareProject;
class TLarchCoreSettings;
class TMainThreadQueue;
class TManagePreferences;
class TProjectFilesManager;
class TProjectListItem;
class TSchema;
class TSchemaCompareProject;
class TScriptHandler;
class TServer;
struct TRunProject;

class TActionThread {
public:
  /// A command on a project file (or, with SetReplayProject, on an open project).
  TActionThread(TMainThreadQueue& Queue, TCUAction AAction, std::string AProjectName,
                TProjectType AProjectType, TControlCallback AOnCallback);
  /// A command on a bare connection (a copy the thread owns).
  TActionThread(TMainThreadQueue& Queue, TCUAction AAction,
                std::unique_ptr<TBaseConnection> AConnect, TControlCallback AOnCallback);
  /// Abandon(), then waits for the thread; the main thread's queue never runs meanwhile.
  ~TActionThread();
  TActionThread(const TActionThread&) = delete;
  TActionThread& operator=(const TActionThread&) = delete;

  // Set before Start.
  void SetReplayProject(TBaseProject* AReplay) { FCurrentProject = AReplay; }
  void SetTabID(int Value);
  int TabID() const { return FTabID; }
  /// The command's own copy of the install and folder settings: the window may move the
  /// project folder while the command runs.
  void SetCoreSettings(std::unique_ptr<TLarchCoreSettings> Value);
  TLarchCoreSettings* CoreSettings() const { return FCoreSettings.get(); }
  /// Preferences shared with the caller instead of the thread's own (tests, the runner).
  void SetManagePreferences(TManagePreferences* Value) { FSharedPreferences = Value; }
  /// Preferences of the thread's own, copied by the caller before Start.
  void SetOwnPreferences(std::unique_ptr<TManagePreferences> Value);
  void SetOnFlowCallback(TFlowControlCallback Callback);
  void SetOnCmdCallback(TCmdCallback Callback) { FOnCmdCallback = std::move(Callback); }
  void SetForSide(TConnectSide Value) { FForSide = Value; }
  TConnectSide ForSide() const { return FForSide; }
  void SetTempPassword(const TTempPassword& Value) { FTempPassword = Value; }
  const TTempPassword& TempPassword() const { return FTempPassword; }
  void SetProjectFilesMgr(TProjectFilesManager* Value) { FProjectFilesMgr = Value; }
  TCUAction Action() const { return FCurrentAction; }

  /// Called on the worker once the command has ended and delivered everything; not for a
  /// command that was abandoned.
  void SetOnFinished(std::function<void()> Handler) { FOnFinished = std::move(Handler); }
  void Start();
  /// Sets the cancel flag and that of both servers, the script handler and the running
  /// schema comparison when they exist (any thread).
  void RequestCancel();
  bool Finished() const { return FFinished; }
  /// Waits until Execute has returned. It runs nothing of the main thread's queue: call it
  /// on the main thread only once the command has ended or has been abandoned.
  void Wait();
  /// For the one the command reports to, going away (its form, tab or run), before it frees
  /// what the callbacks reach: the command is cancelled, a result it is handing over or will
  /// hand over never runs (the queue's sends of this thread, keyed by the thread object itself,
  /// are refused), and its progress still queued is dropped. The thread then ends on its own,
  /// without the main thread running anything for it, and Wait only joins. Call it on the
  /// main thread (no delivery of its reports runs meanwhile); once called it stays
  /// abandoned. The destructor calls it, waits, then forgets the key.
  void Abandon();
  bool Abandoned() const { return FAbandoned; }

  /// The passwords of TempPassword for Connection: the command line's or typed password of a
  /// side wins over the connection's own (decrypted when it is in the stored "!" form), for a
  /// connection of any kind.
  static void ApplyTempPassword(TBaseConnection& Connection, const TTempPassword& Password,
                                bool IsSource);

  /// The connection overrides of a project list entry: each non-empty one replaces the
  /// connection's value of its side.
  static void ApplyEntryOverrides(TBaseProject& Project, const TProjectListItem& Entry);

  /// The result delivery the servers and script handlers get: on the main thread, waiting, with
  /// this thread's tab id and command.
  void DoCallback(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);

  // Used by the load threads of a run.
  TMainThreadQueue& Queue() const { return FQueue; }
  TFlowControlCallback FlowReceiver() const { return FOnFlowCallback; }
  bool CancelRequested() const { return FCancelAction; }

  /// While a data comparison runs: its tables as "state:name", comma separated (the states of
  /// its last progress report); empty before and after it.
  std::string ActiveDataTables() const;
  /// Hands the comparison an edited list of ActiveDataTables: it skips or compares again the
  /// tables still to come at its next progress report. False when no comparison runs.
  bool RequestDataTableSkips(const std::string& AList);
  /// The settings the command runs under (nil until it has any).
  TManagePreferences* Preferences() const;

private:
  /// Runs Call on the main thread and waits for it; false, with the command cancelled, when
  /// the owner has abandoned the thread (the call never ran).
  bool SendToMain(const std::function<void()>& Call);
  void Execute();
  void ExecuteSteps();
  void Report(TStatusResult Status, TConnectSide Side, const std::string& Text,
              const TBaseProject* Project);
  void ReportNoData(TStatusResult Status, TConnectSide Side, const TBaseProject* Project);
  void WaitForFlow();
  void Progress(const std::string& Msg, TStatusResult Status, int64_t CurPos, int64_t Total,
                const TBaseProject* Project);
  void CreatePreferences();
  bool LoadProjectFile();
  void ApplyOverrides();
  void ReturnProject();
  /// Reports success with the current project, handing over the one the thread owns.
  void HandOverProject();
  void ReturnDuplicate();
  void ProcessConnectCommand();
  std::unique_ptr<TServer> CreateServer(TBaseConnection* Connection, TConnectSide Side);
  void RunTask(TServer* Server, const std::function<void(TServer&)>& Operation);
  void Dispatch();

  // A project run, its comparisons and the data comparison.
  void RunProject();
  void LoadViewSchema();
  void LoadDataSchema();
  bool LoadBothSchemas(bool AsRun);
  /// Adds a side's load failure to the run's, so that a run whose sides both fail names both.
  static void AddLoadError(TRunProject& Run, const std::string& Error);
  void LoadCallback(TRunProject& Run, TServer& Server, TConnectSide ConnectSide, const TCommandData& Data,
                    TStatusResult AStatus);
  void CompareSchemas(TRunProject* Run);
  void SwitchAndCompare();
  void CompareAfterLoad(TSchemaCompareProject& Project);
  void CheckTableRecreate();
  void CompareData(TRunProject& Run);
  bool CreateDataReaders(TDataCompareProject& Project, TBaseDCEngine& Engine);
  std::unique_ptr<TDC_DataMapper> MapData(TDataCompareProject& Project);

  // Scripts, reports and snapshots.
  std::unique_ptr<TScriptHandler> CreateScriptHandler(bool WithFlow);
  void GenDataScript();
  void MakeScript();
  void MakeScriptAndRun();
  void RunScriptOnTarget(const std::string& Text, bool IsFile);
  void MakeDatabaseScript();
  void PrintProject();
  void SaveSnapshots();

  TMainThreadQueue& FQueue;
  TBaseProject* FCurrentProject = nullptr;
  /// A project this thread loaded or made, until a result hands it to the receiver.
  std::unique_ptr<TBaseProject> FOwnProject;
  TFlowControlCallback FOnFlowCallback;
  TCUAction FCurrentAction;
  TControlCallback FOnCallback;
  TCmdCallback FOnCmdCallback;
  TConnectSide FForSide = TConnectSide::csiBoth;
  std::unique_ptr<TManagePreferences> FManagePreferences;
  TManagePreferences* FSharedPreferences = nullptr;
  // Written by main-thread receivers and RequestCancel, read by the worker.
  std::atomic<bool> FCancelAction{false};
  // The data comparison's table list and the skips asked for it, passed between the window
  // and the worker at the engine's progress reports.
  mutable std::mutex FSkipMutex;
  std::string FActiveDataTables;
  std::optional<std::string> FPendingSkips;
  std::string FProjectFileName;
  TProjectType FProjectType = TProjectType::ptNone;
  std::unique_ptr<TLarchCoreSettings> FCoreSettings;
  TTempPassword FTempPassword;
  TProjectFilesManager* FProjectFilesMgr = nullptr;
  int FTabID = -1;
  std::unique_ptr<TBaseConnection> FConnection;
  std::mutex FServerLock; // guards the two server pointers and the compare engine against RequestCancel
  std::unique_ptr<TServer> SourceSvr;
  std::unique_ptr<TServer> TargetSvr;
  std::unique_ptr<TScriptHandler> FScriptHandler;
  /// The engine of the schema comparison running now, so that a cancel stops it.
  TCompareEngine* FCompareEngine = nullptr;
  std::atomic<bool> FWaitForScript{false};
  std::string FScriptData;
  /// The alerts of the script a deployment runs, handed on with its result.
  std::unique_ptr<TAlertList> FScriptAlerts;
  std::atomic<int> FCmdScriptErrors{0};
  std::string FCmdLastError;
  std::string FCmdFirstError;
  std::shared_ptr<TFlowChannel> FFlow;
  /// Every progress channel of the command (its own and its servers' and handlers'), closed
  /// together by Abandon.
  TFlowChannelSet FChannels;
  std::atomic<bool> FAbandoned{false};
  std::atomic<bool> FFinished{false};
  std::function<void()> FOnFinished;
  std::jthread FThread;
};

} // namespace orv
