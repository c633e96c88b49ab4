// The command line's stand-in for a run's tab form: it receives the run's reports where the
// window's form would, and hands the command-line run what the run ended with.

#include "app/headless_run_form.h"

#include "app/action_thread.h"
#include "app/cmd_line_run.h"
#include "app/control_unit.h"
#include "core/alert_list.h"
#include "core/main_thread_queue.h"
#include "platform/cancel_signals.h"
#include "project/base_project.h"

namespace orv {

THeadlessRunForm::THeadlessRunForm(TControlUnit& Control, TCmdLineRun& Run, TTabItem& Tab)
    : FControl(Control), FRun(Run), FTab(Tab) {}

THeadlessRunForm::~THeadlessRunForm() {
  // The form only joins: its commands are asked to stop and go here, before the project they
  // work on; each one's own end gives up what it still hands to the main thread and joins its
  // thread, without running the queue. A close waits for the report of their end first, so
  // normally they have ended already.
  FCancel = true;
  if (FThread)
    FThread->RequestCancel();
  if (FPrevious)
    FPrevious->RequestCancel();
  FThread.reset();
  FPrevious.reset();
}

void THeadlessRunForm::SetCancelCmd(bool Value) {
  if (!Value)
    return;
  FCancel = true;
  if (FThread)
    FThread->RequestCancel();
  if (FPrevious)
    FPrevious->RequestCancel();
}

bool THeadlessRunForm::ThreadRunning() const {
  return (FThread && !FThread->Finished()) || (FPrevious && !FPrevious->Finished());
}

TControlCallback THeadlessRunForm::DoneCallback() {
  return [this](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
    ThreadDone(ATabID, Action, Side, Data, AProject, AStatus, DoCancel);
  };
}

TFlowControlCallback THeadlessRunForm::FlowCallback() {
  return [this](int ATabID, TCUAction Action, TConnectSide Side, const std::string& Msg,
                const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
                int64_t Total) { Flow(ATabID, Action, Side, Msg, AProject, AStatus, DoCancel, CurPos, Total); };
}

void THeadlessRunForm::Run(const std::string& ProjectFile, TProjectType Type) {
  FEnded = false;
  // After a cancelling signal no further project runs: it ends as cancelled once loaded.
  if (platform::CancelSignal() != 0)
    FCancel = true;
  FThread = FControl.CmdEventWaitable(FTab.TabID, TCUAction::taLoadProject, ProjectFile, Type,
                                             TConnectSide::csiBoth, DoneCallback(), nullptr);
}

void THeadlessRunForm::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                            TStatusResult, bool& DoCancel, int64_t, int64_t) {
  if (FCancel)
    DoCancel = true;
  FRun.RunProgress(FTab, Msg);
}

void THeadlessRunForm::ThreadDone(int, TCUAction Action, TConnectSide Side, TCommandData& Data,
                                  const TBaseProject* AProject, TStatusResult AStatus,
                                  bool& DoCancel) {
  if (FCancel)
    DoCancel = true;
  if (FEnded)
    return;
  if (Action == TCUAction::taLoadProject) {
    std::unique_ptr<TBaseProject> loaded = TakeProject(Data);
    if (AStatus == TStatusResult::srCmdSuccess && AProject && loaded) {
      // The command hands over the project it loaded.
      FProject = std::move(loaded);
      FProject->RunAsCmdLine = true;
      // The command line's overrides are the entry's for this run only; nothing is saved.
      if (FTab.PMItem)
        TActionThread::ApplyEntryOverrides(*FProject, *FTab.PMItem);
      if (FCancel) {
        FEnded = true;
        FRun.RunEnded(FTab, TCUAction::taRunProject, Side, TCommandData(std::string("The run was cancelled")),
                      FProject.get(), TStatusResult::srCmdFail, DoCancel);
        return;
      }
      // The load's thread is still ending; the run gets a thread of its own.
      FPrevious = std::move(FThread);
      FThread = FControl.ReplayCmdWaitable(FTab.TabID, TCUAction::taRunProject,
                                                  FProject.get(), TConnectSide::csiBoth,
                                                  DoneCallback(), FlowCallback());
      return;
    }
    if (IsFailureStatus(AStatus)) {
      FEnded = true;
      FRun.RunEnded(FTab, Action, Side, Data, nullptr, AStatus, DoCancel);
    }
    return;
  }
  const bool view_loaded = FProject && FProject->ProjectType() == TProjectType::ptSchemaView &&
                           (AStatus == TStatusResult::srLoadDone ||
                            AStatus == TStatusResult::srLoadDoneNoDep);
  if (AStatus == TStatusResult::srProjectDone || view_loaded) {
    FEnded = true;
    FRun.RunEnded(FTab, Action, Side, TCommandData(), FProject.get(), TStatusResult::srProjectDone, DoCancel);
  } else if (IsFailureStatus(AStatus)) {
    FEnded = true;
    FRun.RunEnded(FTab, Action, Side, Data, FProject.get(), AStatus, DoCancel);
  }
}

void THeadlessRunForm::ScriptFlow(int ATabID, TCUAction Action, TConnectSide Side, const std::string& Msg,
                                  const TBaseProject* AProject, TStatusResult AStatus,
                                  bool& DoCancel, int64_t CurPos, int64_t TotalCount) {
  Flow(ATabID, Action, Side, Msg, AProject, AStatus, DoCancel, CurPos, TotalCount);
}

void THeadlessRunForm::ScriptThreadDone(int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*,
                                        TStatusResult, bool& DoCancel) {
  if (FCancel)
    DoCancel = true;
}

} // namespace orv
