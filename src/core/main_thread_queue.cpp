#include "core/main_thread_queue.h"

#include <chrono>
#include <stdexcept>

namespace orv {

TMainThreadQueue::TMainThreadQueue() : FMainThread(std::this_thread::get_id()) {}

TMainThreadQueue::~TMainThreadQueue() {
  // Wake every sender still waiting; their calls will never run.
  std::lock_guard lock(FMutex);
  for (TItem& item : FItems)
    if (item.Done) {
      *item.Error = std::make_exception_ptr(std::runtime_error("the main-thread queue closed"));
      *item.Done = true;
    }
  FItems.clear();
  FFinished.notify_all();
}

void TMainThreadQueue::SetMainThread(std::thread::id Id) {
  std::lock_guard lock(FMutex);
  FMainThread = Id;
}

bool TMainThreadQueue::IsMainThread() const {
  std::lock_guard lock(FMutex);
  return FMainThread == std::this_thread::get_id();
}

void TMainThreadQueue::SetWakeUp(std::function<void()> WakeUp) {
  std::lock_guard lock(FMutex);
  FWakeUp = std::move(WakeUp);
}

void TMainThreadQueue::Post(TCall Call) {
  std::function<void()> wake_up;
  {
    std::lock_guard lock(FMutex);
    FItems.push_back(TItem{std::move(Call)});
    wake_up = FWakeUp;
  }
  FArrived.notify_all();
  if (wake_up)
    wake_up();
}

void TMainThreadQueue::Send(const TCall& Call) { Send(Call, nullptr); }

void TMainThreadQueue::Send(const TCall& Call, const void* Owner) {
  if (IsMainThread()) {
    Call();
    return;
  }
  bool done = false;
  std::exception_ptr error;
  std::unique_lock lock(FMutex);
  if (Owner && FAbandoned.count(Owner))
    throw ESendAbandoned();
  FItems.push_back(TItem{Call, &done, &error, Owner});
  FArrived.notify_all();
  if (FWakeUp) {
    // The wake-up may take locks of its own (an event loop's); it must not run under ours.
    const std::function<void()> wake_up = FWakeUp;
    lock.unlock();
    wake_up();
    lock.lock();
  }
  FFinished.wait(lock, [&] { return done; });
  if (error)
    std::rethrow_exception(error);
}

void TMainThreadQueue::Abandon(const void* Owner) {
  if (!Owner)
    return;
  std::lock_guard lock(FMutex);
  FAbandoned.insert(Owner);
  for (auto item = FItems.begin(); item != FItems.end();) {
    if (item->Owner != Owner) {
      ++item;
      continue;
    }
    if (item->Done) {
      *item->Error = std::make_exception_ptr(ESendAbandoned());
      *item->Done = true;
    }
    item = FItems.erase(item);
  }
  FFinished.notify_all();
}

void TMainThreadQueue::Forget(const void* Owner) {
  std::lock_guard lock(FMutex);
  FAbandoned.erase(Owner);
}

int TMainThreadQueue::ProcessPending() {
  if (!IsMainThread())
    return 0;
  int count = 0;
  for (;;) {
    TItem item;
    {
      std::lock_guard lock(FMutex);
      if (FItems.empty())
        return count;
      item = std::move(FItems.front());
      FItems.pop_front();
    }
    std::exception_ptr error;
    try {
      item.Call();
    } catch (...) {
      // Handed to a waiting caller; a posted call has nobody to report to (see below).
      error = std::current_exception();
    }
    ++count;
    if (item.Done) {
      std::lock_guard lock(FMutex);
      *item.Error = error;
      *item.Done = true;
      FFinished.notify_all();
    }
    // A posted call has nobody to report to; its failure ends with it.
  }
}

int TMainThreadQueue::WaitAndProcess(int TimeoutMs) {
  if (!IsMainThread())
    return 0;
  {
    std::unique_lock lock(FMutex);
    FArrived.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [&] { return !FItems.empty(); });
  }
  return ProcessPending();
}

bool TMainThreadQueue::HasPending() const {
  std::lock_guard lock(FMutex);
  return !FItems.empty();
}

} // namespace orv
