// The block pool of reflected objects: reuse by size, alignment, blocks that cross threads,
// and objects freed through their base class.

#include "core/object_pool.h"
#include "core/rtti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace orv {
namespace {

#define ORV_REQUIRE_POOL()                                                                        \
  if (!object_pool::Enabled())                                                                   \
  GTEST_SKIP() << "the object pool is off in sanitizer builds"

// An object of a size of its own, larger than its base, freed through TObject.
template <size_t N> struct TSized : TObject {
  std::array<unsigned char, N> Payload{};
};

TEST(ObjectPoolTest, FreedBlocksAreReusedBySize) {
  ORV_REQUIRE_POOL();
  constexpr size_t kSizes[] = {8, 16, 17, 200, 1000, 1024, 1040, 2048};
  for (size_t size : kSizes) {
    SCOPED_TRACE(size);
    std::vector<void*> first;
    for (int i = 0; i < 300; ++i)
      first.push_back(object_pool::Allocate(size));
    const std::set<void*> given(first.begin(), first.end());
    ASSERT_EQ(given.size(), first.size()) << "a block was handed out twice";
    for (void* block : first)
      object_pool::Release(block, size);
    const int64_t carved = object_pool::Stats().BlocksCarved;
    std::vector<void*> again;
    for (int i = 0; i < 300; ++i)
      again.push_back(object_pool::Allocate(size));
    EXPECT_EQ(object_pool::Stats().BlocksCarved, carved) << "freed blocks were not reused";
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), given);
    for (void* block : again)
      object_pool::Release(block, size);
  }
}

TEST(ObjectPoolTest, BlocksAreAlignedAndHoldTheirWholeSize) {
  std::vector<std::pair<unsigned char*, size_t>> live;
  for (size_t size = 1; size <= object_pool::kLargestPooled + 64; size += 37) {
    auto* block = static_cast<unsigned char*>(object_pool::Allocate(size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    std::memset(block, static_cast<int>(size & 0xFF), size);
    live.emplace_back(block, size);
  }
  // No block overlaps another: each still holds its own pattern.
  for (const auto& [block, size] : live) {
    const auto pattern = static_cast<unsigned char>(size);
    EXPECT_TRUE(std::all_of(block, block + size, [&](unsigned char c) { return c == pattern; }))
        << size;
    object_pool::Release(block, size);
  }
}

TEST(ObjectPoolTest, ObjectsFreedThroughTheirBaseGiveBackTheirOwnSize) {
  ORV_REQUIRE_POOL();
  auto made = std::make_unique<TSized<1000>>();
  void* address = made.get();
  std::unique_ptr<TObject> base = std::move(made);
  base.reset();
  // The next object of that size takes the block back; one of another size does not.
  auto other = std::make_unique<TSized<500>>();
  EXPECT_NE(static_cast<void*>(other.get()), address);
  auto same = std::make_unique<TSized<1000>>();
  EXPECT_EQ(static_cast<void*>(same.get()), address);
}

TEST(ObjectPoolTest, BlocksFreedOnAnExitedThreadAreReusedElsewhere) {
  ORV_REQUIRE_POOL();
  constexpr size_t kSize = 1520; // a size no other test uses
  constexpr int kBlocks = 1000;
  std::vector<void*> blocks;
  for (int i = 0; i < kBlocks; ++i)
    blocks.push_back(object_pool::Allocate(kSize));
  const int64_t shared_before = object_pool::Stats().BlocksShared;
  std::thread([&] {
    for (void* block : blocks)
      object_pool::Release(block, kSize);
  }).join();
  // The thread's cache went to the shared store when the thread ended.
  EXPECT_GE(object_pool::Stats().BlocksShared - shared_before, kBlocks);
  const int64_t carved = object_pool::Stats().BlocksCarved;
  std::vector<void*> again;
  for (int i = 0; i < kBlocks; ++i)
    again.push_back(object_pool::Allocate(kSize));
  // Every block comes back from the store (or from what this thread carved before): no new one.
  EXPECT_EQ(object_pool::Stats().BlocksCarved, carved);
  for (void* block : again)
    object_pool::Release(block, kSize);
}

TEST(ObjectPoolTest, ThreadsAllocatingAndFreeingAtOnceNeverShareABlock) {
  // Each thread fills its blocks with its own mark, hands half of them to the next thread to
  // free, and checks that no mark was overwritten meanwhile.
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  constexpr int kPerRound = 64;
  constexpr size_t kSizes[] = {48, 1040};
  std::array<std::vector<std::pair<unsigned char*, size_t>>, kThreads> handed;
  std::array<std::mutex, kThreads> locks;
  std::atomic<int> damaged{0};
  auto work = [&](int self) {
    std::vector<std::pair<unsigned char*, size_t>> mine;
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kPerRound; ++i) {
        const size_t size = kSizes[i % 2];
        auto* block = static_cast<unsigned char*>(object_pool::Allocate(size));
        std::memset(block, self + 1, size);
        mine.emplace_back(block, size);
      }
      for (const auto& [block, size] : mine)
        if (!std::all_of(block, block + size, [&](unsigned char c) { return c == self + 1; }))
          ++damaged;
      const size_t half = mine.size() / 2;
      {
        std::lock_guard lock(locks[(self + 1) % kThreads]);
        auto& next = handed[(self + 1) % kThreads];
        next.insert(next.end(), mine.begin(), mine.begin() + static_cast<ptrdiff_t>(half));
      }
      for (size_t i = half; i < mine.size(); ++i)
        object_pool::Release(mine[i].first, mine[i].second);
      mine.clear();
      std::vector<std::pair<unsigned char*, size_t>> theirs;
      {
        std::lock_guard lock(locks[self]);
        theirs.swap(handed[self]);
      }
      for (const auto& [block, size] : theirs)
        object_pool::Release(block, size);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(work, t);
  for (auto& thread : threads)
    thread.join();
  for (auto& left : handed)
    for (const auto& [block, size] : left)
      object_pool::Release(block, size);
  EXPECT_EQ(damaged.load(), 0);
}

} // namespace
} // namespace orv
