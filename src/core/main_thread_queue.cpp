#include "core/main_thread_queue.h"

#include "core/diagnostics.h"

#include <algorithm>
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

bool TMainThreadQueue::TakeOne(TItem& Item) {
  std::lock_guard lock(FMutex);
  if (FItems.empty())
    return false;
  Item = std::move(FItems.front());
  FItems.pop_front();
  return true;
}

void TMainThreadQueue::RunOne(TItem& Item) {
  std::exception_ptr error;
  try {
    Item.Call();
  } catch (...) {
    // Whatever the call raised: a sender waiting for it gets it back below; a posted call has
    // no caller left to hear of it, so its failure is noted and the queue goes on.
    error = std::current_exception();
    if (!Item.Done)
      AddCaughtDiagnostic("main-thread queue", "a posted call failed");
  }
  if (Item.Done) {
    std::lock_guard lock(FMutex);
    *Item.Error = error;
    *Item.Done = true;
    FFinished.notify_all();
  }
}

void TMainThreadQueue::SetAfterCalls(const void* Owner, TCall Hook) {
  std::lock_guard lock(FMutex);
  std::erase_if(FAfterCalls, [Owner](const auto& Entry) { return Entry.first == Owner; });
  if (Hook)
    FAfterCalls.emplace_back(Owner, std::move(Hook));
}

void TMainThreadQueue::AfterCalls() {
  std::vector<std::pair<const void*, TCall>> hooks;
  {
    std::lock_guard lock(FMutex);
    hooks = FAfterCalls;
  }
  for (const auto& [owner, hook] : hooks) {
    // A hook removed by one that ran before it is not called.
    {
      std::lock_guard lock(FMutex);
      if (std::none_of(FAfterCalls.begin(), FAfterCalls.end(), [owner = owner](const auto& E) { return E.first == owner; }))
        continue;
    }
    try {
      hook();
    } catch (...) {
      // Nobody called the hook to hear of its failure: it is noted, and the other hooks and
      // the loop go on.
      AddCaughtDiagnostic("main-thread queue", "a hook run after the queued calls failed");
    }
  }
}

int TMainThreadQueue::ProcessPending() {
  if (!IsMainThread())
    return 0;
  int count = 0;
  for (;;) {
    TItem item;
    if (!TakeOne(item)) {
      if (count > 0)
        AfterCalls();
      // A hook may have queued more: it runs in this pass, as any call queued by a call does.
      if (count > 0 && HasPending())
        continue;
      return count;
    }
    RunOne(item);
    ++count;
  }
}

void TMainThreadQueue::RunUntil(const std::function<bool()>& Done) {
  if (!IsMainThread())
    throw std::logic_error("the main-thread queue's loop runs on its main thread only");
  while (!Done()) {
    TItem item;
    {
      std::unique_lock lock(FMutex);
      FArrived.wait(lock, [&] { return !FItems.empty(); });
      item = std::move(FItems.front());
      FItems.pop_front();
    }
    RunOne(item);
    if (!HasPending())
      AfterCalls();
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
