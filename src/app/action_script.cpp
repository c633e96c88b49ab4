// The script, report and snapshot commands of a command thread.

#include "app/action_thread.h"
#include "app/on_completion_standin.h"

#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "exec/interactive_worker.h"
#include "loader/server.h"
#include "model/connection.h"
#include "model/snapshot_connection.h"
#include "model/schema.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/schema_compare_project.h"
#include "script/make_script_engine.h"
#include "script/script_handler.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

namespace orv {

std::unique_ptr<TScriptHandler> TActionThread::CreateScriptHandler(bool WithFlow) {
  std::unique_ptr<TScriptHandler> handler;
  if (FConnection)
    handler = std::make_unique<TScriptHandler>(FConnection.get(), Preferences()->Preferences());
  else
    handler = std::make_unique<TScriptHandler>(FCurrentProject, *Preferences());
  if (WithFlow) {
    handler->OnCallback = [this](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                                 const TBaseProject* AProject, TStatusResult Status, bool& DoCancel) {
      DoCallback(ATabID, Action, Side, Data, AProject, Status, DoCancel);
    };
    if (FOnFlowCallback)
      handler->SetFlow(TFlowChannel::MakeWorkerFlow(FQueue, FOnFlowCallback, FTabID, &FChannels));
  }
  return handler;
}

/// Holds the thread's script handler for one step and lets it go on every path.
struct TScriptStep {
  std::unique_ptr<TScriptHandler>& Slot;
  std::mutex& Lock;
  TScriptStep(std::unique_ptr<TScriptHandler>& ASlot, std::mutex& ALock,
              std::unique_ptr<TScriptHandler> Handler)
      : Slot(ASlot), Lock(ALock) {
    std::lock_guard guard(Lock);
    Slot = std::move(Handler);
  }
  ~TScriptStep() {
    std::lock_guard guard(Lock);
    Slot.reset();
  }
};

void TActionThread::GenDataScript() {
  if (!FCurrentProject)
    return;
  if (FCurrentProject->ProjectType() != TProjectType::ptDataCompare) {
    Report(TStatusResult::srCmdFail, FForSide, "Only a data comparison has a data script",
           FCurrentProject);
    return;
  }
  TScriptStep step(FScriptHandler, FServerLock, CreateScriptHandler(true));
  FScriptHandler->BuildDataScript();
}

/// Why a schema script cannot be made from Project now; empty when it can.
static std::string SchemaScriptRefusal(const TBaseProject& Project) {
  const auto* compare = dynamic_cast<const TSchemaCompareProject*>(&Project);
  if (!compare || Project.ProjectType() != TProjectType::ptSchemaCompare)
    return "Only a schema comparison has a synchronisation script";
  if (!compare->SourceSchema() || !compare->TargetSchema())
    return "Both schemas must be loaded and compared before a script is made";
  return {};
}

void TActionThread::MakeScript() {
  if (!FCurrentProject)
    return;
  // One terminal result always, so that no waiting caller waits for ever.
  const std::string refusal = SchemaScriptRefusal(*FCurrentProject);
  if (!refusal.empty()) {
    Report(TStatusResult::srCmdFail, FForSide, refusal, FCurrentProject);
    return;
  }
  TScriptStep step(FScriptHandler, FServerLock, CreateScriptHandler(true));
  FScriptHandler->BuildSchemaScript();
}

void TActionThread::MakeDatabaseScript() {
  TScriptStep step(FScriptHandler, FServerLock, CreateScriptHandler(true));
  FScriptHandler->BuildNewDBScript();
  WaitForFlow();
}

void TActionThread::MakeScriptAndRun() {
  FWaitForScript = false;
  if (!FCurrentProject)
    return;
  TBaseProject& project = *FCurrentProject;
  const bool schema = project.ProjectType() == TProjectType::ptSchemaCompare;
  const bool data = project.ProjectType() == TProjectType::ptDataCompare;
  if (schema) {
    auto* compare = dynamic_cast<TSchemaCompareProject*>(&project);
    if (compare && compare->TargetSchema() &&
        compare->TargetSchema()->GetSchemaType() == TLoadType::ltPostgres) {
      Report(TStatusResult::srCmdFail, FForSide,
             "Automatic make-and-run is disabled for PostgreSQL preview scripts. Generate and "
             "review the create-only script instead.",
             &project);
      return;
    }
    const std::string refusal = SchemaScriptRefusal(project);
    if (!refusal.empty()) {
      Report(TStatusResult::srCmdFail, FForSide, refusal, &project);
      return;
    }
  } else if (!data) {
    Report(TStatusResult::srCmdFail, FForSide, "This project has no script to run", &project);
    return;
  }
  FCmdScriptErrors = 0;
  FCmdLastError.clear();
  FCmdFirstError.clear();
  FScriptData.clear();
  FScriptAlerts.reset();
  TStatusResult failure = TStatusResult::srNone;
  std::string failure_text;
  {
    TScriptStep step(FScriptHandler, FServerLock, CreateScriptHandler(false));
    FScriptHandler->OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data,
                                     const TBaseProject*, TStatusResult Status, bool&) {
      auto* result = std::get_if<std::unique_ptr<TMakeScriptResult>>(&Data);
      if (Status == TStatusResult::srProjectDone && result && *result) {
        FScriptData = schema ? (*result)->ActiveScript : (*result)->ActiveScriptFileName;
        FScriptAlerts = std::move((*result)->FAlerts);
      } else if (Status != TStatusResult::srFlowStart && Status != TStatusResult::srFlowProgress &&
                 Status != TStatusResult::srFlowDone) {
        failure = Status;
        failure_text = CommandText(Data);
      }
      FWaitForScript = false;
    };
    FWaitForScript = true;
    if (schema)
      FScriptHandler->BuildSchemaScript();
    else
      FScriptHandler->BuildDataScript();
    // The handler reports on this thread; the flag is down once it has.
    FWaitForScript = false;
    if (FCancelAction)
      FScriptHandler->SetCancel(true);
  }
  // A data script is a file the deployment writes for itself: it goes when the run is over,
  // however it ends, so that no copy of it is left in the script folder (the steps' save step
  // keeps the script under the name the user gave).
  struct TRemoveWhenDone {
    std::string File;
    ~TRemoveWhenDone() {
      std::error_code ec;
      if (!File.empty())
        std::filesystem::remove(File, ec);
    }
  } generated{data ? FScriptData : std::string()};
  // Nor is it a file the run kept: a signal's last word, which may come before the removal
  // above, does not name it among the files saved.
  if (!generated.File.empty())
    platform::ForgetSavedFile(generated.File);
  if (FCancelAction) {
    // The signal's own last word says that no script was running on the target.
    Report(TStatusResult::srCmdFail, FForSide, "The deployment was cancelled before its script ran on the target",
           &project);
    return;
  }
  if (FScriptData.empty()) {
    // No script: the generation failed or had nothing to say; never "0 errors".
    if (failure == TStatusResult::srNone || failure == TStatusResult::srProjectDone)
      failure = TStatusResult::srCmdFail;
    if (failure_text.empty())
      failure_text = "No synchronisation script was generated";
    Report(failure, FForSide, failure_text, &project);
    return;
  }
  RunScriptOnTarget(FScriptData, data);
}

void TActionThread::RunScriptOnTarget(const std::string& Text, bool IsFile) {
  TBaseProject& project = *FCurrentProject;
  TBaseConnection* target = project.TargetConnection();
  if (!target) {
    Report(TStatusResult::srCmdFail, FForSide, "Target Connection missing", &project);
    return;
  }
  ApplyTempPassword(*target, FTempPassword, /*IsSource=*/false);
  // A target that cannot run the script is a failed deployment, never one with 0 errors.
  if (dynamic_cast<TSnapshotConnection*>(target)) {
    Report(TStatusResult::srCmdFail, FForSide, "A snapshot target cannot run a script", &project);
    return;
  }
  if (!target->Validate(true)) {
    Report(TStatusResult::srCmdFail, FForSide, "Could not validate the connection data", &project);
    return;
  }
  bool never_ran = false;
  std::string never_ran_text;
  std::string cancelled_text;
  std::string lost_text;
  int64_t ran_statements = 0;
  // What ran is checked against the script when the run ends without an error of its own.
  int64_t delivered_executed = 0;
  std::string short_text;
  std::error_code size_error;
  const bool file_has_text = IsFile && std::filesystem::file_size(Text, size_error) > 0 && !size_error;
  // Set on the main thread when the run's last report has been delivered.
  std::atomic<bool> ended{false};
  auto end_wait = [&] {
    ended = true;
    ended.notify_all();
    FWaitForScript = false;
    FWaitForScript.notify_all();
  };
  FWaitForScript = true;
  {
    TInteractiveWorker worker(FQueue, Preferences());
    const std::string saved_query = target->ObjectQuery;
    const int32_t saved_max = target->MaxRecords;
    if (!IsFile) {
      target->ObjectQuery = Text;
      target->MaxRecords = -1;
    }
    worker.Interact(-1, *target, IsFile ? Text : std::string(),
                    [&](int, TInteractReport& Report, bool& DoCancel) {
                      // Runs on the main thread.
                      if (FCancelAction)
                        DoCancel = true;
                      if (Report.Status == TDataStatus::dsExecute && Report.Row)
                        ++delivered_executed;
                      if (Report.Status == TDataStatus::dsError && Report.Row) {
                        ++FCmdScriptErrors;
                        if (Report.Msg && !Report.Msg->empty()) {
                          if (FCmdScriptErrors == 1)
                            FCmdFirstError = *Report.Msg;
                          FCmdLastError = *Report.Msg;
                        }
                      } else if (Report.Status == TDataStatus::dsCancelDone && !Report.HasData()) {
                        cancelled_text = Report.Msg.value_or("The script run was cancelled");
                        ran_statements = Report.RowsProcessed;
                        end_wait();
                      } else if (Report.Status == TDataStatus::dsStopped && !Report.HasData() && Report.Msg) {
                        // The server went away: where and how far, never a count of errors.
                        lost_text = *Report.Msg;
                        end_wait();
                      } else if (Report.IsEnd()) {
                        if (Report.Status == TDataStatus::dsDone && Report.Figures)
                          short_text = ScriptRunShortfall(*Report.Figures, delivered_executed, file_has_text,
                                                          IsFile ? "the script " + Text : "the sync script");
                        end_wait();
                      } else if (!Report.HasData()) {
                        // An error without a record: the script never started.
                        never_ran = true;
                        never_ran_text = Report.Msg.value_or("The script could not be run");
                        DoCancel = true;
                        end_wait();
                      }
                    });
    target->ObjectQuery = saved_query;
    target->MaxRecords = saved_max;
    // A cancel stops the script between statements; the run still reports how far it got.
    // Its end report comes once the current statement has ended; a main thread that no longer
    // delivers it cannot keep this thread for ever.
    std::optional<std::chrono::steady_clock::time_point> give_up;
    while (!ended) {
      if (FCancelAction && !give_up) {
        worker.CancelAll();
        give_up = std::chrono::steady_clock::now() + std::chrono::minutes(3);
      }
      // An abandoned command's end report will never be delivered: nobody waits for it.
      if (FAbandoned)
        break;
      if (!give_up) {
        FWaitForScript.wait(true);
        continue;
      }
      if (std::chrono::steady_clock::now() > *give_up)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  FScriptData.clear();
  if (never_ran) {
    Report(TStatusResult::srCmdFail, FForSide, never_ran_text, &project);
    return;
  }
  if (!lost_text.empty()) {
    project.SetCmdError(FCmdScriptErrors, FCmdLastError, FCmdFirstError);
    project.SetCmdStopped(lost_text);
    Report(TStatusResult::srCmdFail, FForSide, lost_text, &project);
    return;
  }
  if (!short_text.empty()) {
    // A deployment that ran none or part of its script failed, whatever its errors say.
    project.SetCmdError(FCmdScriptErrors, FCmdLastError, FCmdFirstError);
    project.SetCmdStopped(short_text);
    Report(TStatusResult::srCmdFail, FForSide, short_text, &project);
    return;
  }
  if (FCancelAction || !cancelled_text.empty()) {
    project.SetCmdError(FCmdScriptErrors, FCmdLastError, FCmdFirstError);
    // A script that had begun says how far it got, also when that is no statement yet.
    if (!cancelled_text.empty() || ran_statements > 0 || FCmdScriptErrors > 0)
      project.SetCmdStopped(cancelled_text.empty() ? std::string("The script run was cancelled") : cancelled_text);
    Report(TStatusResult::srCmdFail, FForSide,
           cancelled_text.empty() ? std::string("The script run was cancelled") : cancelled_text,
           &project);
    return;
  }
  project.SetCmdError(FCmdScriptErrors, FCmdLastError, FCmdFirstError);
  // The script ran; what its writers left out goes with the result, for the run to say.
  auto ran = std::make_unique<TMakeScriptResult>();
  ran->FAlerts = std::move(FScriptAlerts);
  TCommandData data = std::move(ran);
  bool cancel = false;
  DoCallback(FTabID, FCurrentAction, FForSide, data, &project, TStatusResult::srProjectDone, cancel);
}

void TActionThread::PrintProject() {
  FCancelAction = false;
  TBaseProject& project = *FCurrentProject;
  if (project.PrintList().empty()) {
    Report(TStatusResult::srCmdFail, FForSide, "No report defined", &project);
    return;
  }
  const TPrintData request = project.GetAndRemovePrintItem();
  const auto* compare = dynamic_cast<const TSchemaCompareProject*>(&project);
  const auto* data = dynamic_cast<const TDataCompareProject*>(&project);
  if (project.ProjectType() == TProjectType::ptSchemaCompare ||
      project.ProjectType() == TProjectType::ptSchemaView) {
    if (!project.SourceSchema()) {
      Report(TStatusResult::srCmdFail, FForSide, "Source schema not loaded for report", &project);
      return;
    }
    if (project.TargetConnection() && (!compare || !compare->TargetSchema())) {
      Report(TStatusResult::srCmdFail, FForSide, "Target schema not loaded for report", &project);
      return;
    }
  } else if (data) {
    if (!data->SourceDataSchema()) {
      Report(TStatusResult::srCmdFail, FForSide, "Source schema not loaded for report", &project);
      return;
    }
    if (!data->TargetDataSchema()) {
      Report(TStatusResult::srCmdFail, FForSide, "Target schema not loaded for report", &project);
      return;
    }
  }
  const TBaseConnection* source = project.SourceConnection();
  if (!source || source->GetLoadType() == TLoadType::ltPostgres) {
    Report(TStatusResult::srCmdFail, FForSide, "Reporting is not available for this connection type",
           &project);
    return;
  }
  if (request.PrintAction == TTabPrintAction::tpaNull) {
    Report(TStatusResult::srCmdFail, FForSide, "No report defined", &project);
    return;
  }
  std::string error;
  bool produced = false;
  // A request that passes a tree view runs where the views live.
  if (request.ATree || request.ANode) {
    if (!SendToMain([&] { produced = ReportService().Print(project, request, Preferences(), error); }))
      return;
  } else {
    produced = ReportService().Print(project, request, Preferences(), error);
  }
  if (produced)
    ReportNoData(TStatusResult::srProjectDone, FForSide, &project);
  else
    Report(TStatusResult::srCmdFail, FForSide, error.empty() ? "The report was not produced" : error,
           &project);
}

void TActionThread::SaveSnapshots() {
  if (SourceSvr)
    SourceSvr->SaveSnapshot(FCurrentProject->SourceSchema());
  if (TargetSvr)
    if (auto* compare = dynamic_cast<TSchemaCompareProject*>(FCurrentProject))
      TargetSvr->SaveSnapshot(compare->TargetSchema());
}

} // namespace orv
