// Opening a generated 200 MB script through the editor line store: time, and how much the
// process's memory grows (the goal: less than a quarter of the file's size).

#include "core/virtual_line_store.h"

#include "../support/bench_script_file.h"
#include "../support/peak_memory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using orv::bench::TBenchScriptFile;

const TBenchScriptFile& ScriptFile() {
  static const TBenchScriptFile file("orv-line-store-bench", "\xEF\xBB\xBF", [](std::size_t i) {
    return i % 50 == 49 ? std::string("GO\r\n")
                        : "INSERT INTO [dbo].[Orders] ([Id], [Name]) VALUES (" + std::to_string(i) +
                              ", N'caf\xC3\xA9 " + std::to_string(i % 977) + "');\r\n";
  });
  return file;
}

// Lets VmHWM start again from the current resident size, so the peak of one open is seen.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LineStoreOpen(benchmark::State& state) {
  const TBenchScriptFile& file = ScriptFile();
  const auto file_size = static_cast<double>(std::filesystem::file_size(file.Path));
  double growth_kib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    const std::size_t before = orv::bench::ResidentKiB();
    state.ResumeTiming();
    orv::TVirtualSynEditStringList store;
    store.Open(nullptr, file.Path);
    state.PauseTiming();
    if (store.Count() != static_cast<int64_t>(file.Lines) || store.Strings(0).rfind("INSERT", 0) != 0)
      state.SkipWithError("the lines do not match the generated script");
    benchmark::DoNotOptimize(store.Strings(store.Count() / 2));
    // The largest growth of any open: later ones may reuse memory the first one left to malloc.
    growth_kib = std::max(growth_kib, static_cast<double>(orv::bench::PeakResidentKiB()) - static_cast<double>(before));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_size));
  state.counters["file_MiB"] = file_size / (1 << 20);
  state.counters["growth_MiB"] = growth_kib / 1024;
  state.counters["growth_of_file"] = growth_kib * 1024 / file_size;
}
BENCHMARK(BM_LineStoreOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
