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
#include <mutex>
#include <vector>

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
  /// Stops delivery for good (any thread): what is queued is dropped, a worker waiting in
  /// DoYield goes on at once, later messages are discarded. For a receiver that is going away.
  void Close();

  /// A worker-side progress channel (the kind servers, load threads and script handlers own)
  /// whose messages reach Receiver through a channel of its own, numbered with TabID. The
  /// receiver's cancel calls the worker channel's own cancel routine, while it exists.
  /// With Set, the channel joins it, so that its owner can close it with the others.
  static std::unique_ptr<TFlowCallback> MakeWorkerFlow(TMainThreadQueue& Queue,
                                                        TFlowControlCallback Receiver, int TabID,
                                                        class TFlowChannelSet* Set = nullptr);

  static constexpr std::chrono::milliseconds kDeliveryLimit{30000};

  struct TState;

private:
  std::shared_ptr<TState> FState;
};

/// The channels of one command, closed together when the one the command reports to goes away:
/// its workers then never wait for a delivery that the main thread will not make. A channel
/// added after CloseAll is closed at once.
class TFlowChannelSet {
public:
  void Add(const std::shared_ptr<TFlowChannel>& Channel);
  void CloseAll();
  bool Closed() const;

private:
  mutable std::mutex FLock;
  std::vector<std::weak_ptr<TFlowChannel>> FChannels;
  bool FClosed = false;
};

} // namespace orv
