/*
 * Carries progress reports from a worker thread to a receiver on the main thread, and a cancel
 * back the other way. Reports are queued under a lock, and one posted drain hands over what has
 * gathered, so a burst needs few posts. Once the receiver sets its cancel flag, the drain runs the
 * cancel handler and later reports are refused. Each posted drain shares the state, which can
 * therefore outlive the channel.
 */
#include "app/flow_channel.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace orv {

struct TFlowChannel::TState {
  TMainThreadQueue& Queue;
  TFlowControlCallback Receiver; // read on the main thread only once set up
  std::atomic<int> TabID{-1};
  std::mutex Lock;
  std::condition_variable Idle;
  std::deque<TFlowMessage> Messages;
  std::atomic<int> UpdateScheduled{0};
  std::atomic<int> ActiveQueueCount{0};
  std::atomic<bool> CancelAction{false};
  bool Closed = false;                 // guarded by Lock
  std::function<void()> OnCancel;      // guarded by Lock

  explicit TState(TMainThreadQueue& AQueue) : Queue(AQueue) {}

  // The lock is taken only to notify: a waiter that has just seen a nonzero count holds it until
  // it sleeps, so the wake cannot fall in between.
  void Done(int Count) {
    if (ActiveQueueCount.fetch_sub(Count) - Count <= 0) {
      std::lock_guard guard(Lock);
      Idle.notify_all();
    }
  }

  static void Drain(const std::shared_ptr<TState>& Self) {
    // Cleared before the messages are taken, so that one added after the swap posts its own drain;
    // clearing it later could strand that message. The cost is an occasional drain that finds
    // nothing.
    Self->UpdateScheduled.exchange(0);
    std::deque<TFlowMessage> taken;
    bool closed = false;
    {
      std::lock_guard guard(Self->Lock);
      taken.swap(Self->Messages);
      closed = Self->Closed;
    }
    bool cancelled = Self->CancelAction.load();
    const int count = static_cast<int>(taken.size());
    for (TFlowMessage& message : taken) {
      // Skipped messages still count in Done: with five taken and a cancel on the second, three
      // are skipped and all five subtracted.
      if (closed || cancelled || !Self->Receiver)
        continue;
      try {
        Self->Receiver(message.TabID, message.Action, message.ConnectSide, message.Msg, message.Project,
                       message.Status, cancelled, message.CurPos, message.TotalCount);
      } catch (...) {
        // A receiver's failure must not stop the delivery of the rest.
        AddCaughtDiagnostic("tabs", "A receiver failed on a command's message");
      }
      if (cancelled) {
        Self->CancelAction = true;
        // The handler runs under Lock, which is not recursive, so it must not call anything that
        // locks this channel again.
        std::lock_guard guard(Self->Lock);
        if (Self->OnCancel && !Self->Closed)
          Self->OnCancel();
      }
    }
    Self->Done(count);
  }

  void Enqueue(const std::shared_ptr<TState>& Self, TFlowMessage Message) {
    {
      std::lock_guard guard(Lock);
      if (Closed)
        return;
      Messages.push_back(std::move(Message));
    }
    // A drain can take the message before it is counted here, so the count may briefly be -1; the
    // idle tests therefore use <= 0.
    ActiveQueueCount.fetch_add(1);
    int expected = 0;
    if (UpdateScheduled.compare_exchange_strong(expected, 1))
      Queue.Post([Self] { Drain(Self); });
  }

  bool Yield(std::chrono::milliseconds Limit) {
    std::unique_lock guard(Lock);
    return Idle.wait_for(guard, Limit, [this] { return Closed || ActiveQueueCount.load() <= 0; });
  }

  void Close() {
    std::lock_guard guard(Lock);
    Closed = true;
    OnCancel = nullptr;
    // What was never delivered is dropped with its count, so that nobody waits for it.
    const int dropped = static_cast<int>(Messages.size());
    // A batch a drain has already taken is left to its Done: with two taken and three queued,
    // three are subtracted here and two there.
    Messages.clear();
    if (dropped > 0)
      ActiveQueueCount.fetch_sub(dropped);
    Idle.notify_all();
  }
};

TFlowChannel::TFlowChannel(TMainThreadQueue& Queue, TFlowControlCallback Receiver, int TabID)
    : FState(std::make_shared<TState>(Queue)) {
  FState->Receiver = std::move(Receiver);
  FState->TabID = TabID;
}

TFlowChannel::~TFlowChannel() {
  // The main thread must not wait, since the drains it would wait for run on it; what is still
  // queued is then dropped.
  if (!FState->Queue.IsMainThread())
    FState->Yield(kDeliveryLimit);
  FState->Close();
}

void TFlowChannel::SetTabID(int ATabID) { FState->TabID = ATabID; }
int TFlowChannel::TabID() const { return FState->TabID; }

void TFlowChannel::SetOnCancel(std::function<void()> Handler) {
  std::lock_guard guard(FState->Lock);
  FState->OnCancel = std::move(Handler);
}

void TFlowChannel::DoFlowCallback(int ATabID, TCUAction Action, TConnectSide ConnectSide,
                                  const std::string* Msg, const TBaseProject* AProject,
                                  TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
                                  int64_t TotalCount) {
  if (FState->CancelAction) {
    DoCancel = true;
    return;
  }
  if (!FState->Receiver)
    return;
  TFlowMessage message;
  message.TabID = ATabID == -1 ? FState->TabID.load() : ATabID;
  message.Action = Action;
  message.ConnectSide = ConnectSide;
  message.Msg = Msg ? *Msg : std::string();
  message.Project = AProject;
  message.Status = AStatus;
  message.Cancelled = DoCancel;
  message.CurPos = CurPos;
  message.TotalCount = TotalCount;
  FState->Enqueue(FState, std::move(message));
  // Delivery is asynchronous, so the receiver's cancel usually shows at a later call than the one
  // that prompted it.
  DoCancel = FState->CancelAction;
}

bool TFlowChannel::DoYield(std::chrono::milliseconds Limit) { return FState->Yield(Limit); }
void TFlowChannel::Close() { FState->Close(); }
bool TFlowChannel::Cancelled() const { return FState->CancelAction; }
int TFlowChannel::Pending() const { return FState->ActiveQueueCount; }

namespace {

/// Lives inside the worker channel's cancel probe, which the worker channel frees before its
/// own cancel routine: once it is gone the main thread can no longer reach that routine.
struct TWorkerLink {
  std::shared_ptr<TFlowChannel> Channel;
  ~TWorkerLink() {
    // Waits for a drain that is calling the routine right now (it holds the channel's lock).
    if (Channel)
      Channel->SetOnCancel(nullptr);
  }
};

} // namespace

std::unique_ptr<TFlowCallback> TFlowChannel::MakeWorkerFlow(TMainThreadQueue& Queue,
                                                             TFlowControlCallback Receiver,
                                                             int TabID, TFlowChannelSet* Set) {
  auto channel = std::make_shared<TFlowChannel>(Queue, std::move(Receiver), TabID);
  if (Set)
    Set->Add(channel);
  // Shared because std::function copies its callable: a link held by value would clear the handler
  // whenever a copy was destroyed.
  auto link = std::make_shared<TWorkerLink>();
  link->Channel = channel;
  auto flow = std::make_unique<TFlowCallback>(
      [channel](int ATabID, TCUAction Action, TConnectSide Side, const std::string& Msg,
                const TBaseProject* AProject, TStatusResult Status, int64_t CurPos,
                int64_t Total) {
        bool cancel = false;
        channel->DoFlowCallback(ATabID, Action, Side, &Msg, AProject, Status, cancel, CurPos,
                                Total);
      });
  TFlowCallback* raw = flow.get();
  // A plain pointer, because the flow's callback already owns the channel and an owning one would
  // form a cycle.
  channel->SetOnCancel([raw] { raw->Cancel(); });
  flow->SetCancelProbe([link] { return link->Channel && link->Channel->Cancelled(); });
  return flow;
}

void TFlowChannelSet::Add(const std::shared_ptr<TFlowChannel>& Channel) {
  bool closed = false;
  {
    std::lock_guard guard(FLock);
    closed = FClosed;
    if (!closed) {
      std::erase_if(FChannels, [](const std::weak_ptr<TFlowChannel>& C) { return C.expired(); });
      FChannels.push_back(Channel);
    }
  }
  if (closed)
    Channel->Close();
}

void TFlowChannelSet::CloseAll() {
  std::vector<std::shared_ptr<TFlowChannel>> open;
  {
    std::lock_guard guard(FLock);
    // Set under the lock that Add takes, so a channel joining meanwhile is either in the list or
    // closed by Add.
    FClosed = true;
    for (const std::weak_ptr<TFlowChannel>& channel : FChannels)
      if (std::shared_ptr<TFlowChannel> held = channel.lock())
        open.push_back(std::move(held));
    FChannels.clear();
  }
  for (const std::shared_ptr<TFlowChannel>& channel : open)
    channel->Close();
}

bool TFlowChannelSet::Closed() const {
  std::lock_guard guard(FLock);
  return FClosed;
}

} // namespace orv
