// The progress channel between a worker and the main thread: one drain per burst, in order,
// the cancel that stops delivery, the wait of the worker, and a drain that outlives its channel.

#include "app/flow_channel.h"

#include "core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace orv {
namespace {

struct TSeen {
  int TabID;
  std::string Msg;
  int64_t Pos;
};

class FlowChannelTest : public ::testing::Test {
protected:
  TFlowControlCallback Receiver(bool CancelAtSecond = false) {
    return [this, CancelAtSecond](int ATabID, TCUAction, TConnectSide, const std::string& Msg,
                                  const TBaseProject*, TStatusResult, bool& DoCancel, int64_t CurPos,
                                  int64_t) {
      Seen.push_back({ATabID, Msg, CurPos});
      if (CancelAtSecond && Seen.size() == 2)
        DoCancel = true;
    };
  }
  void Send(TFlowChannel& Channel, int TabID, const std::string* Msg, int64_t Pos, bool& Cancel) {
    Channel.DoFlowCallback(TabID, TCUAction::taRunProject, TConnectSide::csiBoth, Msg, nullptr,
                           TStatusResult::srFlowProgress, Cancel, Pos, 100);
  }

  TMainThreadQueue Queue;
  std::vector<TSeen> Seen;
};

TEST_F(FlowChannelTest, ABurstIsDeliveredByOneDrainInOrderWithTheChannelsTabID) {
  TFlowChannel channel(Queue, Receiver(), 4);
  const std::string a = "a", same = "same";
  bool cancel = false;
  Send(channel, -1, &a, 1, cancel);
  Send(channel, 7, nullptr, 2, cancel);
  Send(channel, -1, &same, 3, cancel);
  Send(channel, -1, &same, 4, cancel);
  EXPECT_EQ(channel.Pending(), 4);
  EXPECT_EQ(Queue.ProcessPending(), 1); // one drain for the whole burst
  ASSERT_EQ(Seen.size(), 4u);
  EXPECT_EQ(Seen[0].TabID, 4);  // -1 takes the channel's tab id
  EXPECT_EQ(Seen[1].TabID, 7);  // a tab id of its own is kept
  EXPECT_EQ(Seen[1].Msg, "");   // no text arrives as an empty one
  EXPECT_EQ(Seen[2].Pos, 3);    // two equal messages both arrive
  EXPECT_EQ(Seen[3].Pos, 4);
  EXPECT_EQ(channel.Pending(), 0);
  EXPECT_FALSE(cancel);
}

TEST_F(FlowChannelTest, AMessageDuringADrainSchedulesAnother) {
  TFlowChannel* channel_ptr = nullptr;
  const std::string late = "late";
  TFlowChannel channel(Queue, [&](int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                                  TStatusResult, bool&, int64_t, int64_t) {
    Seen.push_back({0, Msg, 0});
    if (Seen.size() == 1) {
      bool cancel = false;
      Send(*channel_ptr, -1, &late, 9, cancel);
    }
  });
  channel_ptr = &channel;
  const std::string first = "first";
  bool cancel = false;
  Send(channel, -1, &first, 1, cancel);
  // The second drain was queued while the first delivered; the pass runs both.
  EXPECT_EQ(Queue.ProcessPending(), 2);
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[1].Msg, "late");
}

// A receiver that fails on one message does not stop the others, and the channel stays open.
TEST_F(FlowChannelTest, AReceiversFailureIsSwallowedAndTheRestIsDelivered) {
  TFlowChannel channel(Queue, [this](int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                                     TStatusResult, bool&, int64_t CurPos, int64_t) {
    Seen.push_back({0, Msg, CurPos});
    if (CurPos == 1)
      throw std::runtime_error("the receiver broke");
  });
  const std::string m = "m";
  bool cancel = false;
  for (int i = 1; i <= 3; ++i)
    Send(channel, -1, &m, i, cancel);
  EXPECT_NO_THROW(Queue.ProcessPending());
  ASSERT_EQ(3u, Seen.size());
  EXPECT_EQ(3, Seen[2].Pos);
  EXPECT_EQ(0, channel.Pending());
  EXPECT_FALSE(channel.Cancelled());
  Send(channel, -1, &m, 4, cancel);
  EXPECT_FALSE(cancel);
  Queue.ProcessPending();
  EXPECT_EQ(4u, Seen.size());
}

TEST_F(FlowChannelTest, ACancelStopsTheRestAndRunsTheOwnersRoutineOnce) {
  TFlowChannel channel(Queue, Receiver(/*CancelAtSecond=*/true));
  int cancels = 0;
  channel.SetOnCancel([&] { ++cancels; });
  const std::string m = "m";
  bool cancel = false;
  for (int i = 0; i < 4; ++i)
    Send(channel, -1, &m, i, cancel);
  Queue.ProcessPending();
  EXPECT_EQ(Seen.size(), 2u);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(channel.Pending(), 0);
  Send(channel, -1, &m, 5, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(Queue.HasPending()); // nothing queued after the cancel
}

TEST_F(FlowChannelTest, TheWorkerWaitsUntilTheMainThreadHasDelivered) {
  TFlowChannel channel(Queue, Receiver());
  EXPECT_TRUE(channel.DoYield(std::chrono::milliseconds(0))); // nothing pending
  bool delivered_before_return = false;
  std::thread worker([&] {
    const std::string m = "m";
    bool cancel = false;
    Send(channel, -1, &m, 1, cancel);
    EXPECT_TRUE(channel.DoYield());
    delivered_before_return = Seen.size() == 1;
  });
  while (Seen.empty())
    Queue.WaitAndProcess(50);
  worker.join();
  EXPECT_TRUE(delivered_before_return);
}

TEST_F(FlowChannelTest, ADrainQueuedAfterItsChannelIsGoneTouchesNothing) {
  {
    TFlowChannel channel(Queue, Receiver());
    const std::string m = "m";
    bool cancel = false;
    Send(channel, -1, &m, 1, cancel);
    // Freed on the main thread: no wait, the queued message is dropped.
  }
  EXPECT_EQ(Queue.ProcessPending(), 1);
  EXPECT_TRUE(Seen.empty());
}

TEST_F(FlowChannelTest, AWorkerFlowPassesTheReceiversCancelToItsOwner) {
  auto flow = TFlowChannel::MakeWorkerFlow(Queue, Receiver(/*CancelAtSecond=*/true), 3);
  int owner_cancels = 0;
  flow->SetOnCancel([&] { ++owner_cancels; });
  bool cancel = false;
  flow->DoFlowCallback(-1, TCUAction::taLoadSchema, TConnectSide::csiSource, "one", nullptr,
                       TStatusResult::srFlowProgress, cancel, 1, 2);
  flow->DoFlowCallback(-1, TCUAction::taLoadSchema, TConnectSide::csiSource, "two", nullptr,
                       TStatusResult::srFlowProgress, cancel, 2, 2);
  Queue.ProcessPending();
  EXPECT_EQ(owner_cancels, 1);
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0].TabID, 3);
  flow->DoFlowCallback(-1, TCUAction::taLoadSchema, TConnectSide::csiSource, "three", nullptr,
                       TStatusResult::srFlowProgress, cancel, 2, 2);
  EXPECT_TRUE(cancel);
  flow.reset();
  EXPECT_EQ(Queue.ProcessPending(), 0);
}

// The set of a command whose receiver goes away: a worker waiting for its progress to be
// delivered goes on without the main thread running anything, what was queued never reaches
// the receiver, and a worker flow made after the close is closed from the start.
TEST_F(FlowChannelTest, ClosingTheSetLetsAWaitingWorkerGoAndDropsWhatWasQueued) {
  TFlowChannelSet set;
  auto own = std::make_shared<TFlowChannel>(Queue, Receiver());
  set.Add(own);
  auto flow = TFlowChannel::MakeWorkerFlow(Queue, Receiver(), 1, &set);
  bool queued = false;
  std::atomic<bool> both_queued{false};
  std::thread worker([&] {
    const std::string m = "m";
    bool cancel = false;
    Send(*own, -1, &m, 1, cancel);
    flow->DoFlowCallback(-1, TCUAction::taLoadSchema, TConnectSide::csiSource, "w", nullptr,
                         TStatusResult::srFlowProgress, cancel, 1, 2);
    both_queued = true;
    // Without the close this waits for an hour: nothing here runs the queue.
    own->DoYield(std::chrono::hours(1));
    flow.reset(); // its channel waits for delivery as it goes
    queued = true;
  });
  while (!both_queued)
    std::this_thread::yield();
  set.CloseAll();
  worker.join();
  EXPECT_TRUE(queued);
  EXPECT_TRUE(set.Closed());
  Queue.ProcessPending();
  EXPECT_TRUE(Seen.empty());
  auto late = TFlowChannel::MakeWorkerFlow(Queue, Receiver(), 1, &set);
  bool cancel = false;
  late->DoFlowCallback(-1, TCUAction::taLoadSchema, TConnectSide::csiSource, "late", nullptr,
                       TStatusResult::srFlowProgress, cancel, 1, 2);
  EXPECT_EQ(Queue.ProcessPending(), 0);
  EXPECT_TRUE(Seen.empty());
}

} // namespace
} // namespace orv
