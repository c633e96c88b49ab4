#pragma once
// TFlowChannel: carries progress messages from a worker thread to the main thread without
// blocking the worker. Messages queue under a lock; one drain at a time is posted to the
// main-thread queue and delivers every message queued by then, in order. A receiver that
// cancels stops all later delivery and runs the owner's cancel routine.
//
// The queue has shared ownership: a drain that is still posted when the channel's owner is gone
// finds the channel closed and discards what is left, never touching a freed owner.

#include "app/control_types.h"

#include <chrono>
#include <functional>
#include <memory>

namespace orv {

class TMainThreadQueue;

class TFlowChannel {
public:
  TFlowChannel(TMainThreadQueue& Queue, TFlowControlCallback Receiver, int TabID = -1);
  /// Off the main thread, waits up to 30 s for the queued messages to be delivered; then closes
  /// the channel (what is still queued is discarded).
  ~TFlowChannel();
  TFlowChannel(const TFlowChannel&) = delete;
  TFlowChannel& operator=(const TFlowChannel&) = delete;

  /// The tab id put into messages that carry -1.
  void SetTabID(int ATabID);
  int TabID() const;
  /// Runs on the main thread when a receiver cancels.
  void SetOnCancel(std::function<void()> Handler);

  /// Queues one message (any thread). Msg may be nil. DoCancel is set when a receiver has
  /// cancelled; nothing is queued then.
  void DoFlowCallback(int ATabID, TCUAction Action, TConnectSide ConnectSide,
                      const std::string* Msg, const TBaseProject* AProject, TStatusResult AStatus,
                      bool& DoCancel, int64_t CurPos, int64_t TotalCount);
  /// Worker side: blocks until every queued message is delivered or skipped, at most Limit.
  /// True when nothing is pending. Never call it on the main thread (it would wait for itself).
  bool DoYield(std::chrono::milliseconds Limit = kDeliveryLimit);
  bool Cancelled() const;
  /// Messages queued and not yet delivered or skipped.
  int Pending() const;

  /// A worker-side progress channel (the kind servers, load threads and script handlers own)
  /// whose messages reach Receiver through a channel of its own, numbered with TabID. The
  /// receiver's cancel calls the worker channel's own cancel routine, while it exists.
  static std::unique_ptr<TFlowCallback> MakeWorkerFlow(TMainThreadQueue& Queue,
                                                        TFlowControlCallback Receiver, int TabID);

  static constexpr std::chrono::milliseconds kDeliveryLimit{30000};

  struct TState;

private:
  std::shared_ptr<TState> FState;
};

} // namespace orv
