/*
 * Turns load, save and timer requests into background runs over one manager. Start ends the run
 * before it, stops the timer and launches a new thread object; RunDone, called back when that
 * run's end is delivered, reports a failure and lets the timer count afresh.
 */
#include "ui/schema/custom_tabs_runner.h"

#include "ui/schema/custom_tabs.h"

#include "core/main_thread_queue.h"

namespace orv {

TCustomTabsRunner::TCustomTabsRunner(TCustomTabMgr& Manager, const TCustomTabsPlace& Place,
                                     TToast Toast, TClock Clock)
    : FManager(Manager),
      FNames(CustomTabsFileNames(Place.ProjectFolder, Place.Prefix, Place.ServerName,
                                 Place.DatabaseName)),
      FToast(std::move(Toast)), FClock(std::move(Clock)) {
  FTimerFrom = FClock();
}

TCustomTabsRunner::~TCustomTabsRunner() { WaitIdle(); }

void TCustomTabsRunner::SetPersist(bool Value) {
  UsePersist(Value);
  StartSave();
}

void TCustomTabsRunner::UsePersist(bool Value) {
  FPersist = Value;
  PauseAutoSave(false);
}

void TCustomTabsRunner::PauseAutoSave(bool Pause) {
  const bool run = FPersist && !Pause;
  // Only a stopped timer restarts its count, so a repeated call while it runs does not postpone
  // the next save.
  if (run && !FTimerRunning)
    FTimerFrom = FClock();
  FTimerRunning = run;
}

void TCustomTabsRunner::StartLoad() { Start(CustomTabsLoadName(FNames), TThreadTabsRunType::trtLoad); }

void TCustomTabsRunner::StartSave() { Start(FNames.Current, TThreadTabsRunType::trtSave); }

void TCustomTabsRunner::Start(const std::filesystem::path& File, TThreadTabsRunType Type) {
  // One run at a time: a request made while one runs finishes it first.
  WaitIdle();
  PauseAutoSave(true);
  FSaving = Type == TThreadTabsRunType::trtSave;
  FRunning = true;
  // The ended run may be the one whose callback led here, so it is parked, not destroyed; the run
  // parked before it is freed.
  FEnded = std::move(FThread);
  FThread = std::make_unique<TCustomTabsThread>(FManager, File, Type);
  FThread->Stamp = Stamp;
  FThread->Start([this](TCustomTabsThread& Sender) { RunDone(Sender); });
}

void TCustomTabsRunner::RunDone(TCustomTabsThread& Sender) {
  ++FRunsDone;
  FSaving = false;
  FRunning = false;
  if (!Sender.Outcome().Ok && FToast)
    FToast(Sender.Outcome().Message);
  PauseAutoSave(false);
  if (OnRunDone)
    OnRunDone();
}

void TCustomTabsRunner::WaitIdle() {
  if (!FThread)
    return;
  // The run stays until the next starts: its done event may be the one that asked for this.
  FThread->WaitDone();
}

void TCustomTabsRunner::Tick() {
  // UsePersist can set the timer running during a run, hence the second test.
  if (!FTimerRunning || Running())
    return;
  // Counting from 1000, a tick at 300999 does nothing and one at 301000 saves.
  if (FClock() - FTimerFrom < kAutoSaveMs)
    return;
  StartSave();
}

} // namespace orv
