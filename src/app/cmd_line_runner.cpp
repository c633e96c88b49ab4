#include "app/cmd_line_runner.h"

#include "app/control_unit.h"
#include "app/tab_model.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"

namespace orv {

TCmdLineRunner::TCmdLineRunner(TCmdLineData& Data, TManagePreferences& Preferences)
    : FData(Data), FQueue(std::make_unique<TMainThreadQueue>()) {
  // The user's project list gives the names; without one (a first run) names are files.
  FFiles = std::make_unique<TProjectFilesManager>(&Preferences, FQueue.get());
  TProjectList* list = nullptr;
  try {
    if (FFiles->Load())
      list = FFiles->Lists().ProjectList();
  } catch (const std::exception&) {
    list = nullptr;
  }
  if (!list) {
    FOwnList = std::make_unique<TProjectList>(&Preferences);
    list = FOwnList.get();
  }
  FControl = std::make_unique<TControlUnit>(*FQueue, nullptr, &Preferences);
  FTabs = std::make_unique<TTabManager>(*FControl, *FQueue, Preferences, list);
  // What a handler catches and goes on after reaches the run's log.
  SetDiagnosticHandler(
      [tabs = FTabs.get()](const TDiagnosticLine& Line) { tabs->NoteDiagnostic(Line.Category, Line.Text); });
}

TCmdLineRunner::~TCmdLineRunner() {
  SetDiagnosticHandler(nullptr);
  FTabs.reset();
  FControl.reset();
}

void TCmdLineRunner::RequestCancel() {
  FQueue->Post([this] {
    for (TTabItem* tab : FTabs->Tabs())
      if (tab->Form)
        tab->Form->SetCancelCmd(true);
    // A deployment or an On Completion script runs on threads no tab form holds.
    FControl->CancelAll();
  });
}

std::vector<std::string> TCmdLineRunner::LogFiles() const { return FTabs->LogFiles(); }

bool TCmdLineRunner::HandleCmdLine() {
  FTabs->OnError = OnError;
  FTabs->OnRunState = OnRunState;
  // The run starts from the queue, once everything it needs exists, as a window's deferred
  // start would; each project goes on from its reports, and the queue's loop, the program's
  // own, runs until the last has ended.
  bool done = false;
  FQueue->Post([this, &done] {
    try {
      FTabs->HandleCmdLine(&FData, [&done] { done = true; });
    } catch (const std::exception& e) {
      // Nothing a run throws may leave the runner waiting for ever or read as success.
      FData.MergeExitCode(kExitCannotProcess, "", false);
      FData.HasCmdLine = false;
      if (OnError)
        OnError(std::string("The command line stopped: ") + e.what());
      done = true;
    }
  });
  FQueue->RunUntil([&done] { return done; });
  return true;
}

} // namespace orv
