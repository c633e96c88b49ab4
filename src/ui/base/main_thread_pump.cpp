#include "ui/base/main_thread_pump.h"

#include "core/main_thread_queue.h"
#include "ui/base/window_events.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

#include <atomic>
#include <mutex>

namespace orv::ui {

namespace {

class TPumpObject : public QObject {
public:
  TPumpObject(TMainThreadQueue& Queue, std::atomic<bool>& Scheduled)
      : FQueue(Queue), FScheduled(Scheduled) {}

protected:
  bool event(QEvent* Event) override {
    if (Event->type() != EventType(wmMainQueue))
      return QObject::event(Event);
    // The window's event loop running the main-thread queue: this is the queue's own
    // implementation in the window (every other wait goes on from a report, never from here).
    // Cleared first: a call that arrives while these run schedules the next pass.
    FScheduled = false;
    FQueue.ProcessPending();
    return true;
  }

private:
  TMainThreadQueue& FQueue;
  std::atomic<bool>& FScheduled;
};

} // namespace

// Shared with the wake-up, which a worker may run while the pump goes away.
struct TMainThreadPump::TState {
  std::mutex Mutex;
  std::atomic<bool> Scheduled{false};
  QObject* Receiver = nullptr;
};

TMainThreadPump::TMainThreadPump(TMainThreadQueue& Queue)
    : FState(std::make_shared<TState>()),
      FReceiver(std::make_unique<TPumpObject>(Queue, FState->Scheduled)), FQueue(Queue) {
  FState->Receiver = FReceiver.get();
  Queue.SetMainThread(std::this_thread::get_id());
  std::weak_ptr<TState> weak = FState;
  Queue.SetWakeUp([weak] {
    const std::shared_ptr<TState> state = weak.lock();
    if (!state || state->Scheduled.exchange(true))
      return;
    std::lock_guard lock(state->Mutex);
    if (state->Receiver)
      QCoreApplication::postEvent(state->Receiver, new QEvent(EventType(wmMainQueue)));
  });
  // Calls queued before the loop existed run on its first pass.
  if (Queue.HasPending() && !FState->Scheduled.exchange(true))
    QCoreApplication::postEvent(FState->Receiver, new QEvent(EventType(wmMainQueue)));
}

TMainThreadPump::~TMainThreadPump() {
  FQueue.SetWakeUp(nullptr);
  std::lock_guard lock(FState->Mutex);
  FState->Receiver = nullptr;
}

} // namespace orv::ui
