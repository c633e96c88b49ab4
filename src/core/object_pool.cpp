#include "core/object_pool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace orv::object_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolOn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolOn = false;
#else
constexpr bool kPoolOn = true;
#endif
#else
constexpr bool kPoolOn = true;
#endif

// Blocks are multiples of the general allocator's alignment, so every block is aligned as it
// would be.
constexpr size_t kGrain = alignof(std::max_align_t);
constexpr size_t kClasses = kLargestPooled / kGrain;
// Free blocks move between a thread and the shared store a chain at a time.
constexpr uint32_t kChainBlocks = 64;
// A class's first slab is small, so that a class of a few objects costs little; each next slab
// is twice as large, up to a whole chain.
constexpr uint32_t kFirstSlabBlocks = 4;

struct TFreeBlock {
  TFreeBlock* Next;
};

struct TChain {
  TFreeBlock* Head = nullptr;
  uint32_t Count = 0;

  void Push(void* Block) {
    auto* free = static_cast<TFreeBlock*>(Block);
    free->Next = Head;
    Head = free;
    ++Count;
  }
  void* Pop() {
    TFreeBlock* block = Head;
    Head = block->Next;
    --Count;
    return block;
  }
};

constexpr size_t ClassOf(size_t Size) { return Size == 0 ? 0 : (Size - 1) / kGrain; }
constexpr size_t BlockSize(size_t Class) { return (Class + 1) * kGrain; }

/// The free chains every thread can take from. Slabs are never given back: their blocks are
/// reused by whichever thread needs that size next.
struct TSharedStore {
  std::mutex Lock;
  std::vector<TChain> Chains[kClasses];
  uint32_t NextSlabBlocks[kClasses];
  int64_t Carved = 0;
  int64_t CarvedBytes = 0;
  int64_t Shared = 0;

  TSharedStore() { std::fill(std::begin(NextSlabBlocks), std::end(NextSlabBlocks), kFirstSlabBlocks); }
};

TSharedStore& Store() {
  // Never destroyed: objects with static storage may be freed after every destructor has run.
  static TSharedStore* store = new TSharedStore;
  return *store;
}

/// A new slab of Class cut into a chain of blocks.
TChain Carve(size_t Class) {
  TSharedStore& store = Store();
  uint32_t blocks = 0;
  {
    std::lock_guard lock(store.Lock);
    blocks = store.NextSlabBlocks[Class];
    store.NextSlabBlocks[Class] = std::min(blocks * 2, kChainBlocks);
    store.Carved += blocks;
    store.CarvedBytes += static_cast<int64_t>(blocks * BlockSize(Class));
  }
  const size_t size = BlockSize(Class);
  auto* slab = static_cast<char*>(::operator new(size * blocks));
  TChain chain;
  for (uint32_t i = blocks; i-- > 0;)
    chain.Push(slab + i * size);
  return chain;
}

/// A chain of Class from the shared store; an empty chain when it has none.
TChain TakeShared(size_t Class) {
  TSharedStore& store = Store();
  std::lock_guard lock(store.Lock);
  std::vector<TChain>& chains = store.Chains[Class];
  if (chains.empty())
    return {};
  TChain chain = chains.back();
  chains.pop_back();
  store.Shared -= chain.Count;
  return chain;
}

/// False, with the chain still the caller's, when the store cannot take it (no memory).
bool GiveShared(size_t Class, TChain Chain) noexcept {
  if (!Chain.Head)
    return true;
  TSharedStore& store = Store();
  std::lock_guard lock(store.Lock);
  try {
    store.Chains[Class].push_back(Chain);
  } catch (const std::bad_alloc&) {
    // Nothing is lost: the chain stays the caller's, which keeps its blocks (see above).
    return false;
  }
  store.Shared += Chain.Count;
  return true;
}

/// The free blocks of one thread: blocks are taken from Free; Spare holds one full chain back,
/// so that a thread going to and fro at a chain's edge does not lock the shared store each time.
struct TThreadCache {
  TChain Free[kClasses];
  TChain Spare[kClasses];
  ~TThreadCache();
};

// Set when this thread's cache is gone: objects freed later by other thread-local destructors
// go straight to the shared store.
thread_local bool t_cache_gone = false;
thread_local int64_t t_bytes_in_use = 0;
thread_local TThreadCache t_cache;

TThreadCache::~TThreadCache() {
  // Blocks the store cannot take for want of memory are lost, not reused twice.
  for (size_t c = 0; c < kClasses; ++c) {
    GiveShared(c, Free[c]);
    GiveShared(c, Spare[c]);
    Free[c] = {};
    Spare[c] = {};
  }
  t_cache_gone = true;
}

void* AllocateShared(size_t Class) {
  TChain chain = TakeShared(Class);
  if (!chain.Head)
    chain = Carve(Class);
  void* block = chain.Pop();
  GiveShared(Class, chain); // without memory for it, the rest of the chain is lost
  return block;
}

} // namespace

bool Enabled() { return kPoolOn; }

void* Allocate(size_t Size) {
  if (!kPoolOn || Size > kLargestPooled)
    return ::operator new(Size);
  const size_t c = ClassOf(Size);
  t_bytes_in_use += static_cast<int64_t>(BlockSize(c));
  if (t_cache_gone)
    return AllocateShared(c);
  TThreadCache& cache = t_cache;
  TChain& free = cache.Free[c];
  if (!free.Head) {
    if (cache.Spare[c].Head) {
      free = cache.Spare[c];
      cache.Spare[c] = {};
    } else if (free = TakeShared(c); !free.Head) {
      free = Carve(c);
    }
  }
  return free.Pop();
}

void Release(void* Block, size_t Size) noexcept {
  if (!Block)
    return;
  if (!kPoolOn || Size > kLargestPooled) {
    // The unsized form: clang declares the sized one only with -fsized-deallocation.
    ::operator delete(Block);
    return;
  }
  const size_t c = ClassOf(Size);
  t_bytes_in_use -= static_cast<int64_t>(BlockSize(c));
  if (t_cache_gone) {
    TChain chain;
    chain.Push(Block);
    GiveShared(c, chain);
    return;
  }
  TThreadCache& cache = t_cache;
  TChain& free = cache.Free[c];
  // When the store cannot take the spare chain, this thread keeps every block in Free.
  if (free.Count >= kChainBlocks && GiveShared(c, cache.Spare[c])) {
    cache.Spare[c] = free;
    free = {};
  }
  free.Push(Block);
}

TPoolStats Stats() {
  TSharedStore& store = Store();
  std::lock_guard lock(store.Lock);
  return {store.Carved, store.CarvedBytes, store.Shared};
}

int64_t ThreadBytesInUse() { return t_bytes_in_use; }

} // namespace orv::object_pool
