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

} // namespace
} // namespace orv
