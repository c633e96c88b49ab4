#pragma once
// TControlUnit: the one object through which views, the tab model and the command-line runner
// start engine work. Each call starts a new worker thread for exactly one command, hands it
// copies of what it needs and returns at once; results and progress come back to the main
// thread through the callbacks of the call.

#include "app/control_types.h"

#include "core/core_types.h"
#include "exec/interact.h"
#include "exec/interactive_worker.h"
#include "project/project_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TActionThread;
class TBaseConnection;
class TLarchCoreSettings;
class TMainThreadQueue;
class TManagePreferences;
class TProjectFilesManager;

class TControlUnit : public TInteractService {
public:
  /// Calls come on Queue's main thread; Preferences, when given, are shared by every command
  /// thread instead of each loading its own from the core settings. A load of its own can
  /// rebuild the settings folders, rewrite the settings file and move the shared core settings'
  /// project folder from a worker thread while the window uses them, and it cannot run where
  /// the settings file could not be written (a read-only home on the command line): the
  /// window's and the command line's managers are therefore handed to every command.
  TControlUnit(TMainThreadQueue& Queue, TLarchCoreSettings* ACoreSettings,
               TManagePreferences* Preferences = nullptr);
  /// Asks the running commands to stop and waits for their threads.
  ~TControlUnit() override;
  TControlUnit(const TControlUnit&) = delete;
  TControlUnit& operator=(const TControlUnit&) = delete;

  /// Called on a command's worker once the command has ended and delivered everything (every
  /// command of a project or a connection started here), after its own OnFinished: the tab
  /// manager posts its idle check from it. Set it before the commands start.
  std::function<void()> OnCommandEnded;

  /// A command on a project file; a run or a save-and-run always concerns both sides.
  bool CmdEvent(int TabID, TCUAction Action, const std::string& AProjectName,
                TProjectType AProjectType, TConnectSide AForSide, TControlCallback CallBack,
                TFlowControlCallback AFlowCallback);
  std::shared_ptr<TActionThread> CmdEventWaitable(int TabID, TCUAction Action,
                                                  const std::string& AProjectName,
                                                  TProjectType AProjectType, TConnectSide AForSide,
                                                  TControlCallback CallBack,
                                                  TFlowControlCallback AFlowCallback);
  /// A command on an open project (the caller keeps it; the side is used as given).
  void ReplayCmd(int AID, TCUAction Action, TBaseProject* AProject, TConnectSide AForSide,
                 TControlCallback CallBack, TFlowControlCallback AFlowCallback);
  /// OnFinished, when given, runs on the worker once the command has ended.
  std::shared_ptr<TActionThread> ReplayCmdWaitable(int AID, TCUAction Action, TBaseProject* AProject,
                                                   TConnectSide AForSide, TControlCallback CallBack,
                                                   TFlowControlCallback AFlowCallback,
                                                   std::function<void()> OnFinished = nullptr);
  /// A connection command on a copy of AConnect (any other object is a caller's error and
  /// throws std::logic_error "ConnectCmd must send through a connection").
  void ConnectCommand(TCUAction Action, const TObject* AConnect, TControlCallback CallBack);
  /// Runs a script file (or, without one, the connection's object query) on a copy of
  /// Connection, which must name its database; reports arrive on the main thread.
  void Interact(int ID, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback Callback) override;
  /// The connection's object query (ObjectQuery, at most MaxRecords rows) on a copy of
  /// AConnect, which must name its database.
  void Interact(int ID, const TBaseConnection& AConnect, TInteractCallback CallBack);
  /// QueryText, at most MaxRows rows, on a copy of AConnection.
  void Interact(int AID, const std::string& QueryText, int MaxRows, const TBaseConnection& AConnection,
                TInteractCallback AOnCallback);
  /// The object query, returning the run for the caller to wait for (TInteractRunHandle::WaitFor).
  std::shared_ptr<TInteractRunHandle> InteractWaitable(int ID, const TBaseConnection& AConnect,
                                                       TInteractCallback CallBack);
  /// The object query, each report delivered while the worker waits for the main thread.
  void InteractWithSync(int ID, const TBaseConnection& AConnect, TInteractCallback CallBack);
  /// The script file when AQueryFilename is not empty, else the object query; reports delivered
  /// while the worker waits.
  void InteractWithSync(int ID, const TBaseConnection& AConnect, const std::string& AQueryFilename,
                        TInteractCallback CallBack) override;
  /// The object query on the server alone: the connection is checked without a database.
  void InteractToServer(int AID, const TBaseConnection& AConnect, TInteractCallback CallBack) override;

  TTempPassword TempPassword;
  TProjectFilesManager* ProjectFilesMgr = nullptr;
  bool IgnoreOnCompletion = false;
  TCmdCallback DefaultCmdActionCallback;

  TCUAction LastAction() const { return FAction; }
  const std::string& LastProjectFileName() const { return FProjectFileName; }
  /// Commands started and not yet ended.
  int RunningCount();
  /// Asks every command this unit started, and every script it runs, to stop at its next
  /// check (main thread); a script stops between statements and reports how far it got.
  void CancelAll();

private:
  std::shared_ptr<TActionThread> NewThread(int TabID, TCUAction Action, const std::string& File,
                                           TProjectType Type, TControlCallback CallBack);
  void Track(const std::shared_ptr<TActionThread>& Thread);
  void Reap();
  /// Gives the thread a copy of the window's settings made now: the Preferences form may
  /// rewrite them while the command runs.
  void GivePreferences(TActionThread& Thread) const;
  std::shared_ptr<TInteractRunHandle> StartInteract(int ID, const TBaseConnection& Connection,
                                                    TInteractRequest Request, TInteractCallback Callback);

  TMainThreadQueue& FQueue;
  TLarchCoreSettings* FCoreSettings;
  TManagePreferences* FPreferences;
  TCUAction FAction = TCUAction::taLoadProject;
  std::string FProjectFileName;
  TProjectType FProjectType = TProjectType::ptNone;
  std::vector<std::shared_ptr<TActionThread>> FThreads;
  /// The threads that their callers keep, for CancelAll.
  std::vector<std::weak_ptr<TActionThread>> FWaitables;
  std::unique_ptr<TInteractiveWorker> FInteract;
};

} // namespace orv
