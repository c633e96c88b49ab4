// The sequence difference of two 100,000-line texts, fed one hash per line as the text compare
// view does, with about 1% of the lines changed (edited, inserted or removed).

#include "compare/sequence_diff.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

// Every allocation of the program is counted, so that a run can report the peak of the bytes
// the difference itself held.
static std::atomic<size_t> g_in_use{0};
static std::atomic<size_t> g_peak{0};

static void* Counted(size_t Size) {
  void* block = std::malloc(Size == 0 ? 1 : Size);
  if (!block)
    throw std::bad_alloc();
  const size_t now = g_in_use += malloc_usable_size(block);
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

static void Uncounted(void* Block) {
  if (!Block)
    return;
  g_in_use -= malloc_usable_size(Block);
  std::free(Block);
}

void* operator new(size_t Size) { return Counted(Size); }
void* operator new[](size_t Size) { return Counted(Size); }
void operator delete(void* Block) noexcept { Uncounted(Block); }
void operator delete[](void* Block) noexcept { Uncounted(Block); }
void operator delete(void* Block, size_t) noexcept { Uncounted(Block); }
void operator delete[](void* Block, size_t) noexcept { Uncounted(Block); }

namespace {

struct TTexts {
  std::vector<int32_t> Old;
  std::vector<int32_t> New;
  int Changes = 0;
};

TTexts MakeTexts(int Lines, double ChangedShare) {
  std::mt19937 random(4711);
  TTexts texts;
  texts.Old.resize(size_t(Lines));
  for (auto& hash : texts.Old)
    hash = static_cast<int32_t>(random());
  texts.New.reserve(texts.Old.size() + texts.Old.size() / 50);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  for (const int32_t hash : texts.Old) {
    if (share(random) >= ChangedShare) {
      texts.New.push_back(hash);
      continue;
    }
    ++texts.Changes;
    switch (random() % 3) {
    case 0: // edited
      texts.New.push_back(static_cast<int32_t>(random()));
      break;
    case 1: // a line inserted before it
      texts.New.push_back(static_cast<int32_t>(random()));
      texts.New.push_back(hash);
      break;
    default: // removed
      break;
    }
  }
  return texts;
}

void BM_DiffTextLines(benchmark::State& State) {
  const int lines = static_cast<int>(State.range(0));
  const TTexts texts = MakeTexts(lines, 0.01);
  orv::TDiff diff;
  // The result is checked once before timing: every unchanged line is a match.
  diff.Execute(texts.Old.data(), texts.New.data(), lines, static_cast<int>(texts.New.size()));
  const orv::TDiffStats stats = diff.DiffStats();
  if (stats.matches < lines - texts.Changes || stats.matches + stats.deletes + stats.modifies != lines)
    State.SkipWithError("the difference lost lines");
  diff.Clear();
  {
    // The peak of one run on a fresh object: its records, pending ranges and diagonals.
    const size_t before = g_in_use.load();
    g_peak = before;
    orv::TDiff fresh;
    fresh.Execute(texts.Old.data(), texts.New.data(), lines, static_cast<int>(texts.New.size()));
    State.counters["peak_MiB"] = double(g_peak.load() - before) / (1024.0 * 1024.0);
  }
  for (auto _ : State) {
    diff.Execute(texts.Old.data(), texts.New.data(), lines, static_cast<int>(texts.New.size()));
    benchmark::DoNotOptimize(diff.Count());
  }
  State.SetItemsProcessed(State.iterations() * (int64_t(lines) + int64_t(texts.New.size())));
  State.counters["changed_lines"] = texts.Changes;
  State.counters["records"] = diff.Count();
}

} // namespace

BENCHMARK(BM_DiffTextLines)->Arg(100000)->Unit(benchmark::kMillisecond);
