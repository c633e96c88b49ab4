// Opening a generated 200 MB script through the editor line store: time, and how much the
// process's memory grows (the goal: less than a quarter of the file's size).

#include "core/virtual_line_store.h"

#include "../support/peak_memory.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// ORV_BENCH_SCRIPT_MB, when set, replaces the size.
std::size_t ScriptBytes() {
  const char* size = std::getenv("ORV_BENCH_SCRIPT_MB");
  const std::size_t mib = size && *size ? std::strtoull(size, nullptr, 10) : 200;
  return mib << 20;
}

struct TBenchFile {
  std::filesystem::path Path;
  std::size_t Lines = 0;
  ~TBenchFile() {
    std::error_code ignored;
    std::filesystem::remove(Path, ignored);
  }
};

const TBenchFile& ScriptFile() {
  static const TBenchFile file = [] {
    TBenchFile f;
    f.Path = std::filesystem::temp_directory_path() / ("orv-line-store-bench-" + std::to_string(::getpid()) + ".sql");
    std::ofstream out(f.Path, std::ios::binary);
    out << "\xEF\xBB\xBF";
    std::size_t written = 3;
    const std::size_t target = ScriptBytes();
    for (std::size_t i = 0; written < target; ++i) {
      const std::string line = i % 50 == 49 ? "GO\r\n"
                                             : "INSERT INTO [dbo].[Orders] ([Id], [Name]) VALUES (" +
                                                   std::to_string(i) + ", N'caf\xC3\xA9 " + std::to_string(i % 977) +
                                                   "');\r\n";
      out << line;
      written += line.size();
      ++f.Lines;
    }
    return f;
  }();
  return file;
}

// Lets VmHWM start again from the current resident size, so the peak of one open is seen.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LineStoreOpen(benchmark::State& state) {
  const TBenchFile& file = ScriptFile();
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
