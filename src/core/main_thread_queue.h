#pragma once
// TMainThreadQueue: calls that worker threads hand to the main thread, queued or waited for.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace orv {

/// What a worker's Send ends with when the one it works for has stopped waiting for it (its
/// form or run is going away): the call never runs, and the worker should simply end.
class ESendAbandoned : public std::runtime_error {
public:
  ESendAbandoned() : std::runtime_error("the receiver of the call has gone") {}
};

/// The main thread is the thread that made the queue (or the one named by SetMainThread). It
/// runs the queued calls whenever it calls ProcessPending: the desktop window from its event
/// loop, the command-line runner and tests from their own loops.
class TMainThreadQueue {
public:
  using TCall = std::function<void()>;

  TMainThreadQueue();
  ~TMainThreadQueue();
  TMainThreadQueue(const TMainThreadQueue&) = delete;
  TMainThreadQueue& operator=(const TMainThreadQueue&) = delete;

  void SetMainThread(std::thread::id Id);
  bool IsMainThread() const;
  /// Called, from the posting thread and outside the queue's lock, each time a call arrives:
  /// an event loop (the desktop window's) uses it to schedule a ProcessPending. Empty clears it.
  void SetWakeUp(std::function<void()> WakeUp);

  /// Queues Call and returns at once. On the main thread the call is queued as well, so that
  /// it never runs inside the caller.
  void Post(TCall Call);
  /// Runs Call on the main thread and waits until it has run; an exception it throws is
  /// thrown here. On the main thread it runs at once.
  void Send(const TCall& Call);
  /// Send on behalf of Owner (any address naming who the worker works for). Once the main
  /// thread has called Abandon(Owner), a waiting or later Send of Owner throws ESendAbandoned
  /// instead of running: an owner that is going away joins its worker without running the
  /// queue, since nothing the worker hands over can reach the owner any more.
  void Send(const TCall& Call, const void* Owner);
  /// Drops the queued sends of Owner, waking their senders with ESendAbandoned, and refuses
  /// its later ones until Forget(Owner) (once its worker has been joined).
  void Abandon(const void* Owner);
  void Forget(const void* Owner);
  /// Runs the calls queued so far, oldest first, without waiting when there are none. Only
  /// the main thread runs them; on another thread this does nothing. Returns how many ran.
  int ProcessPending();
  /// Waits up to TimeoutMs for a call to arrive, then runs what is queued.
  int WaitAndProcess(int TimeoutMs);
  /// The event loop of a program without a window (the window's is Qt's): waits for calls to
  /// arrive and runs them, oldest first, until Done holds. Done is asked before the first wait
  /// and after each call. Main thread only (elsewhere it throws std::logic_error).
  void RunUntil(const std::function<bool()>& Done);
  bool HasPending() const;
  /// Hook, when set, is called on the main thread each time ProcessPending or RunUntil has run
  /// calls and found no more queued: whoever waits for a state those calls change (the tab
  /// manager's continuations) looks at it there, outside any call. One hook per Owner; an
  /// empty Hook removes Owner's.
  void SetAfterCalls(const void* Owner, TCall Hook);

private:
  struct TItem {
    TCall Call;
    bool* Done = nullptr;
    std::exception_ptr* Error = nullptr;
    const void* Owner = nullptr;
  };

  mutable std::mutex FMutex;
  std::condition_variable FArrived;
  std::condition_variable FFinished;
  std::deque<TItem> FItems;
  std::thread::id FMainThread;
  std::function<void()> FWakeUp;
  std::set<const void*> FAbandoned;
  std::vector<std::pair<const void*, TCall>> FAfterCalls;

  /// Takes the oldest call, or false when none is queued.
  bool TakeOne(TItem& Item);
  void RunOne(TItem& Item);
  void AfterCalls();
};

} // namespace orv
