#include "core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orv {
namespace {

TEST(MainThreadQueueTest, SendRunsOnTheMainThreadAndWaits) {
  TMainThreadQueue queue;
  const auto main_id = std::this_thread::get_id();
  std::atomic<bool> sent{false};
  std::thread::id ran_on;
  std::thread worker([&] {
    queue.Send([&] { ran_on = std::this_thread::get_id(); });
    sent = true;
  });
  while (!sent)
    queue.WaitAndProcess(5);
  worker.join();
  EXPECT_EQ(ran_on, main_id);
}

TEST(MainThreadQueueTest, PostedCallsRunInOrderAndOnlyWhenPumped) {
  TMainThreadQueue queue;
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      queue.Post([&order, i] { order.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  std::thread other([&] { EXPECT_EQ(queue.ProcessPending(), 0) << "only the main thread pumps"; });
  other.join();
  EXPECT_EQ(queue.ProcessPending(), 3);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(MainThreadQueueTest, SendOnTheMainThreadRunsAtOnceAndErrorsReachTheSender) {
  TMainThreadQueue queue;
  int runs = 0;
  queue.Send([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  std::atomic<bool> caught{false};
  std::thread worker([&] {
    try {
      queue.Send([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
  });
  while (!caught)
    queue.WaitAndProcess(5);
  worker.join();
}

TEST(MainThreadQueueTest, EveryArrivalWakesTheLoopOutsideTheLock) {
  TMainThreadQueue queue;
  std::atomic<int> wakes{0};
  // The wake-up asks the queue again, as an event loop's may: under the queue's lock this
  // would deadlock.
  queue.SetWakeUp([&] {
    (void)queue.HasPending();
    ++wakes;
  });
  queue.Post([] {});
  EXPECT_EQ(wakes.load(), 1);
  std::thread worker([&] { queue.Send([] {}); });
  while (wakes.load() < 2)
    std::this_thread::yield();
  EXPECT_EQ(queue.ProcessPending(), 2);
  worker.join();
  queue.SetWakeUp(nullptr);
  queue.Post([] {});
  EXPECT_EQ(wakes.load(), 2);
}

TEST(MainThreadQueueTest, AnOwnerGoingAwayJoinsItsWorkerWithoutRunningTheQueue) {
  TMainThreadQueue queue;
  int owner = 0;
  int other = 0;
  std::atomic<int> abandoned{0};
  std::atomic<bool> waiting{false};
  bool ran = false;
  // A worker blocked handing its result over, and one that tries again after the owner has
  // gone: both end at once, neither call runs, and another owner's send still does.
  std::thread worker([&] {
    try {
      waiting = true;
      queue.Send([&] { ran = true; }, &owner);
    } catch (const ESendAbandoned&) {
      ++abandoned;
    }
    try {
      queue.Send([&] { ran = true; }, &owner);
    } catch (const ESendAbandoned&) {
      ++abandoned;
    }
  });
  while (!waiting || !queue.HasPending())
    std::this_thread::yield();
  queue.Abandon(&owner);
  worker.join();
  EXPECT_EQ(abandoned.load(), 2);
  EXPECT_EQ(queue.ProcessPending(), 0);
  EXPECT_FALSE(ran);

  std::atomic<bool> sent{false};
  std::thread third([&] {
    queue.Send([&] { ran = true; }, &other);
    sent = true;
  });
  while (!sent)
    queue.WaitAndProcess(5);
  third.join();
  EXPECT_TRUE(ran);
  queue.Forget(&owner);
  std::thread again([&] { queue.Send([] {}, &owner); });
  while (queue.ProcessPending() == 0)
    std::this_thread::yield();
  again.join();
}

TEST(MainThreadQueueTest, TheLoopRunsArrivalsInOrderUntilItsConditionHolds) {
  TMainThreadQueue queue;
  std::vector<int> order;
  int hooks = 0;
  bool done = false;
  // The hook looks after a pass has found the queue empty; what it posts runs in the loop too.
  queue.SetAfterCalls(&order, [&] {
    ++hooks;
    if (order.size() == 3 && !done)
      queue.Post([&] {
        order.push_back(99);
        done = true;
      });
  });
  // Done holds before anything runs: the loop returns at once, without waiting.
  queue.RunUntil([] { return true; });
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      queue.Post([&order, i] { order.push_back(i); });
      std::this_thread::yield();
    }
  });
  queue.RunUntil([&] { return done; });
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 99})) << "arrivals in order, then what the hook posted";
  EXPECT_GE(hooks, 1);
  // A call posted after the condition held waits for the next pass; a removed hook is not called.
  queue.SetAfterCalls(&order, nullptr);
  const int before = hooks;
  queue.Post([&] { order.push_back(7); });
  EXPECT_TRUE(queue.HasPending());
  EXPECT_EQ(queue.ProcessPending(), 1);
  EXPECT_EQ(before, hooks);
  std::thread other([&] { EXPECT_THROW(queue.RunUntil([] { return false; }), std::logic_error) << "main thread only"; });
  other.join();
}

} // namespace
} // namespace orv
