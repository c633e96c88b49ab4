#pragma once
// The block pool that every reflected object is allocated from: fixed-size blocks by size class,
// kept per thread and shared between threads in chains.

#include <cstddef>
#include <cstdint>

namespace orv::object_pool {

/// Objects larger than this come from the general allocator.
inline constexpr size_t kLargestPooled = 2048;

/// A block of at least Size bytes, aligned for any object; throws std::bad_alloc when memory is
/// exhausted.
void* Allocate(size_t Size);
/// Gives back a block Allocate returned for the same Size; nil is ignored.
void Release(void* Block, size_t Size) noexcept;

/// Whether objects come from the pool: off in sanitizer builds, so that every object stays
/// visible to the address checker.
bool Enabled();

/// Counters of the pool, for tests: the blocks carved from the general allocator so far, and
/// the free blocks the threads have handed to the shared store.
struct TPoolStats {
  int64_t BlocksCarved = 0;
  int64_t BlocksShared = 0;
};
TPoolStats Stats();

} // namespace orv::object_pool
