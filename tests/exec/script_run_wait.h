#pragma once
// The script-run tests' wait for the worker's reports: the test runs the main-thread queue
// itself, as the window's event loop would.

#include "core/main_thread_queue.h"
#include "exec/interactive_worker.h"

#include <chrono>
#include <functional>

namespace orv::test {

/// Runs Queue until Done and nothing is left queued; false when TimeoutMs passed first.
inline bool PumpScriptRunsUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done, int TimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (!Done() || Queue.HasPending()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    Queue.WaitAndProcess(20);
  }
  return true;
}

/// Until the run has ended and every report it queued was delivered.
inline bool WaitForScriptRun(TMainThreadQueue& Queue, TInteractRunHandle& Run, int TimeoutMs) {
  return PumpScriptRunsUntil(Queue, [&] { return Run.Ended(); }, TimeoutMs);
}

/// Until every run of Worker has ended and delivered its reports.
inline bool WaitScriptRunsIdle(TMainThreadQueue& Queue, TInteractiveWorker& Worker, int TimeoutMs) {
  return PumpScriptRunsUntil(Queue, [&] { return Worker.Idle(); }, TimeoutMs);
}

} // namespace orv::test
