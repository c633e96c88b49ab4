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

} // namespace
} // namespace orv
