#include "app/control_unit.h"

#include "app/action_thread.h"
#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/manage_preferences.h"

#include "exec/interactive_worker.h"
#include "model/connection.h"
#include "project/base_project.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

TControlUnit::TControlUnit(TMainThreadQueue& Queue, TLarchCoreSettings* ACoreSettings,
                           TManagePreferences* Preferences)
    : FQueue(Queue), FCoreSettings(ACoreSettings), FPreferences(Preferences) {}

TControlUnit::~TControlUnit() {
  // The controller goes with the window (or the runner), after the tab manager: a command left
  // running would report into the queue and forms that go with them, so each is asked to stop
  // and ended here rather than left to run on.
  for (const auto& thread : FThreads)
    thread->RequestCancel();
  // Each thread's own destructor abandons it (its waiting hand-over is refused) and joins it,
  // running nothing of the main-thread queue.
  FThreads.clear();
}

int TControlUnit::RunningCount() {
  Reap();
  return static_cast<int>(FThreads.size());
}

void TControlUnit::CancelAll() {
  Reap();
  for (const auto& thread : FThreads)
    thread->RequestCancel();
  for (const auto& weak : FWaitables)
    if (const auto thread = weak.lock())
      thread->RequestCancel();
  if (FInteract)
    FInteract->CancelAll();
}

void TControlUnit::GivePreferences(TActionThread& Thread) const {
  if (!FPreferences)
    return;
  // A copy taken here, on the thread that edits the settings: the Preferences form rewrites
  // them in place while a command may be reading them, and a command keeps the values it
  // started with.
  try {
    Thread.SetOwnPreferences(FPreferences->Snapshot(Thread.CoreSettings()));
  } catch (const std::exception& e) {
    AddCaughtDiagnostic("settings", std::string("a command shares the window's settings: ") + e.what());
    Thread.SetManagePreferences(FPreferences);
  }
}

void TControlUnit::Reap() {
  std::erase_if(FWaitables, [](const std::weak_ptr<TActionThread>& T) { return T.expired(); });
  FThreads.erase(std::remove_if(FThreads.begin(), FThreads.end(),
                                [](const std::shared_ptr<TActionThread>& T) { return T->Finished(); }),
                 FThreads.end());
}

void TControlUnit::Track(const std::shared_ptr<TActionThread>& Thread) {
  Reap();
  FThreads.push_back(Thread);
}

std::shared_ptr<TActionThread> TControlUnit::NewThread(int TabID, TCUAction Action,
                                                       const std::string& File, TProjectType Type,
                                                       TControlCallback CallBack) {
  auto thread = std::make_shared<TActionThread>(FQueue, Action, File, Type, std::move(CallBack));
  // A copy: passwords written after the start do not reach this command. They are those of
  // the last run a tab (or the command line) started: a command of no tab (-1, the project
  // editor's loads and saves) works on the project as it was typed, and another run's
  // passwords must not replace what the user typed there.
  if (TabID != -1)
    thread->SetTempPassword(TempPassword);
  thread->SetTabID(TabID);
  thread->SetCoreSettings(FCoreSettings ? FCoreSettings->Clone() : nullptr);
  GivePreferences(*thread);
  if (OnCommandEnded)
    thread->SetOnFinished(OnCommandEnded);
  return thread;
}

std::shared_ptr<TActionThread> TControlUnit::CmdEventWaitable(int TabID, TCUAction Action,
                                                              const std::string& AProjectName,
                                                              TProjectType AProjectType,
                                                              TConnectSide AForSide,
                                                              TControlCallback CallBack,
                                                              TFlowControlCallback AFlowCallback) {
  FAction = Action;
  FProjectFileName = AProjectName;
  FProjectType = AProjectType;
  auto thread = NewThread(TabID, Action, AProjectName, AProjectType, std::move(CallBack));
  thread->SetForSide(Action == TCUAction::taRunProject || Action == TCUAction::taSaveAndRun
                         ? TConnectSide::csiBoth
                         : AForSide);
  thread->SetProjectFilesMgr(ProjectFilesMgr);
  if (AFlowCallback)
    thread->SetOnFlowCallback(std::move(AFlowCallback));
  thread->Start();
  Reap();
  FWaitables.push_back(thread);
  return thread;
}

bool TControlUnit::CmdEvent(int TabID, TCUAction Action, const std::string& AProjectName,
                            TProjectType AProjectType, TConnectSide AForSide,
                            TControlCallback CallBack, TFlowControlCallback AFlowCallback) {
  Track(CmdEventWaitable(TabID, Action, AProjectName, AProjectType, AForSide, std::move(CallBack),
                         std::move(AFlowCallback)));
  return true;
}

std::shared_ptr<TActionThread> TControlUnit::ReplayCmdWaitable(int AID, TCUAction Action,
                                                               TBaseProject* AProject,
                                                               TConnectSide AForSide,
                                                               TControlCallback CallBack,
                                                               TFlowControlCallback AFlowCallback,
                                                               std::function<void()> OnFinished) {
  FAction = Action;
  FProjectFileName = AProject ? AProject->FullFileName() : std::string();
  FProjectType = AProject ? AProject->ProjectType() : TProjectType::ptNone;
  auto thread = NewThread(AID, Action, FProjectFileName, FProjectType, std::move(CallBack));
  thread->SetForSide(AForSide);
  thread->SetReplayProject(AProject);
  if (AFlowCallback)
    thread->SetOnFlowCallback(std::move(AFlowCallback));
  if (OnFinished)
    thread->SetOnFinished([own = std::move(OnFinished), ended = OnCommandEnded] {
      own();
      if (ended)
        ended();
    });
  thread->Start();
  Reap();
  FWaitables.push_back(thread);
  return thread;
}

void TControlUnit::ReplayCmd(int AID, TCUAction Action, TBaseProject* AProject,
                             TConnectSide AForSide, TControlCallback CallBack,
                             TFlowControlCallback AFlowCallback) {
  Track(ReplayCmdWaitable(AID, Action, AProject, AForSide, std::move(CallBack),
                          std::move(AFlowCallback)));
}

void TControlUnit::ConnectCommand(TCUAction Action, const TObject* AConnect,
                                  TControlCallback CallBack) {
  const auto* connection = dynamic_cast<const TBaseConnection*>(AConnect);
  if (!connection)
    throw std::logic_error("ConnectCmd must send through a connection");
  std::unique_ptr<TObject> made = connection->ClassType().Create();
  std::unique_ptr<TBaseConnection> copy(dynamic_cast<TBaseConnection*>(made.get()));
  if (!copy)
    throw std::logic_error("ConnectCmd must send through a connection");
  made.release();
  copy->Assign(connection);
  copy->SetPassword(connection->Password());
  copy->IsTarget = connection->IsTarget;
  const bool is_target = copy->IsTarget;
  // The connection goes as the frame holds it: the passwords given for the last run must not
  // replace the one the user typed (a test would then pass on a wrong password and fail on
  // the right one, while the run uses what is typed).
  auto thread = std::make_shared<TActionThread>(FQueue, Action, std::move(copy), CallBack);
  thread->SetTabID(-1);
  if (DefaultCmdActionCallback)
    thread->SetOnCmdCallback(DefaultCmdActionCallback);
  thread->SetForSide(is_target ? TConnectSide::csiTarget : TConnectSide::csiSource);
  thread->SetCoreSettings(FCoreSettings ? FCoreSettings->Clone() : nullptr);
  GivePreferences(*thread);
  if (OnCommandEnded)
    thread->SetOnFinished(OnCommandEnded);
  thread->Start();
  Track(thread);
}

std::shared_ptr<TInteractRunHandle> TControlUnit::StartInteract(int ID, const TBaseConnection& Connection,
                                                                TInteractRequest Request,
                                                                TInteractCallback Callback) {
  FAction = TCUAction::taLoadData;
  FProjectFileName.clear();
  FProjectType = TProjectType::ptNone;
  // The passwords typed for the last run are not put over this connection: they belong to
  // that run's sides, and a script or query may run on the other side or on another server.
  // The connection carries the password its caller gave it.
  if (!FInteract)
    FInteract = std::make_unique<TInteractiveWorker>(FQueue, FPreferences);
  return FInteract->Start(ID, Connection, std::move(Request), std::move(Callback));
}

void TControlUnit::Interact(int ID, const TBaseConnection& Connection,
                            const std::string& QueryFilename, TInteractCallback Callback) {
  TInteractRequest request;
  request.QueryFilename = QueryFilename;
  StartInteract(ID, Connection, std::move(request), std::move(Callback));
}

void TControlUnit::Interact(int ID, const TBaseConnection& AConnect, TInteractCallback CallBack) {
  StartInteract(ID, AConnect, TInteractRequest{}, std::move(CallBack));
}

void TControlUnit::Interact(int AID, const std::string& QueryText, int MaxRows, const TBaseConnection& AConnection,
                            TInteractCallback AOnCallback) {
  TInteractRequest request;
  request.QueryText = QueryText;
  request.MaxRows = MaxRows;
  StartInteract(AID, AConnection, std::move(request), std::move(AOnCallback));
}

std::shared_ptr<TInteractRunHandle> TControlUnit::InteractWaitable(int ID, const TBaseConnection& AConnect,
                                                                   TInteractCallback CallBack) {
  return StartInteract(ID, AConnect, TInteractRequest{}, std::move(CallBack));
}

void TControlUnit::InteractWithSync(int ID, const TBaseConnection& AConnect, TInteractCallback CallBack) {
  InteractWithSync(ID, AConnect, std::string(), std::move(CallBack));
}

void TControlUnit::InteractWithSync(int ID, const TBaseConnection& AConnect, const std::string& AQueryFilename,
                                    TInteractCallback CallBack) {
  TInteractRequest request;
  request.QueryFilename = AQueryFilename;
  request.Synchronous = true;
  StartInteract(ID, AConnect, std::move(request), std::move(CallBack));
}

void TControlUnit::InteractToServer(int AID, const TBaseConnection& AConnect, TInteractCallback CallBack) {
  TInteractRequest request;
  request.ServerOnly = true;
  StartInteract(AID, AConnect, std::move(request), std::move(CallBack));
}

} // namespace orv
