#pragma once
// TMainThreadPump: runs the main-thread queue's calls from the Qt event loop. Each call that a
// worker thread posts wakes the loop with one event; the loop then runs all that is queued.

#include <memory>

class QObject;

namespace orv {
class TMainThreadQueue;
}

namespace orv::ui {

class TMainThreadPump {
public:
  /// Installs the queue's wake-up; the queue must outlive the pump. Main thread, with the
  /// application made.
  explicit TMainThreadPump(TMainThreadQueue& Queue);
  /// Clears the wake-up: later arrivals wait for another pump (or none).
  ~TMainThreadPump();
  TMainThreadPump(const TMainThreadPump&) = delete;
  TMainThreadPump& operator=(const TMainThreadPump&) = delete;

private:
  struct TState;
  std::shared_ptr<TState> FState;
  std::unique_ptr<QObject> FReceiver;
  TMainThreadQueue& FQueue;
};

} // namespace orv::ui
