// Benchmark: cutting a generated data script of each dialect, read from a file, into batches.
// The argument is the script size in MB (20 and 200): the peak resident size must stay flat.

#include "sqltext/script_exec.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

using namespace orv;

namespace {

// One data statement of a dialect's data script, and what separates statements there.
std::string Row(TProcessStyle Lang, std::int64_t Number) {
  const std::string n = std::to_string(Number);
  const std::string values = "(" + n + ", 'Customer ''" + n + "'' ; with a semicolon', 12.50, " +
                             (Number % 2 ? "true" : "NULL") + ")";
  switch (Lang) {
  case TProcessStyle::psSQLServer:
    // SQL Server data scripts leave out the semicolons and separate batches with GO.
    return "INSERT INTO [dbo].[Orders] ([id], [name], [total], [flag]) VALUES " + values +
           (Number % 1000 == 999 ? "\r\nGO\r\n" : "\r\n");
  case TProcessStyle::psMySQL:
    return "INSERT INTO `orders` (`id`, `name`, `total`, `flag`) VALUES " + values + ";\n";
  case TProcessStyle::psOracle:
    return "INSERT INTO \"ORDERS\" (\"ID\", \"NAME\", \"TOTAL\", \"FLAG\") VALUES " + values +
           ";\n";
  default:
    return Number % 5000 == 0
               ? "DO $$ BEGIN PERFORM " + n + "; END $$;\n"
               : "INSERT INTO public.orders (id, name, total, flag) VALUES " + values + ";\n";
  }
}

struct TScript {
  std::filesystem::path Path;
  std::int64_t Bytes = 0;
  TScript() = default;
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;
  // The generated files are large: they go when the program ends.
  ~TScript() {
    std::error_code ignored;
    if (!Path.empty())
      std::filesystem::remove(Path, ignored);
  }
};

/// One file per dialect and size, written once by streaming (nothing held whole).
const TScript& ScriptFile(TProcessStyle Lang, std::int64_t Megabytes) {
  static std::map<std::pair<int, std::int64_t>, TScript> files;
  TScript& script = files[{static_cast<int>(Lang), Megabytes}];
  if (script.Bytes > 0)
    return script;
  script.Path = std::filesystem::temp_directory_path() /
                ("orv-split-bench-" + std::to_string(::getpid()) + "-" +
                 std::to_string(static_cast<int>(Lang)) + "-" + std::to_string(Megabytes) + ".sql");
  std::ofstream out(script.Path, std::ios::binary | std::ios::trunc);
  const std::int64_t target = Megabytes * 1024 * 1024;
  for (std::int64_t row = 0; script.Bytes < target; ++row) {
    const std::string line = Row(Lang, row);
    out << line;
    script.Bytes += static_cast<std::int64_t>(line.size());
  }
  if (!out)
    throw std::runtime_error("cannot write " + script.Path.string());
  return script;
}

long PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

std::int64_t Split(TProcessStyle Lang, const std::filesystem::path& Path, std::int64_t& Bytes) {
  TScriptExec2 splitter;
  splitter.Lang = Lang;
  splitter.ExecDelimiter = "go";
  std::int64_t batches = 0;
  Bytes = 0;
  splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool&, int32_t,
                             std::string&) {
    ++batches;
    Bytes += static_cast<std::int64_t>(Script.size());
  };
  splitter.LoadFromFile(Path);
  splitter.ProcessScript();
  if (!splitter.IsFinished)
    throw std::runtime_error("the split did not finish");
  return batches;
}

void BM_SplitDataScript(benchmark::State& State, TProcessStyle Lang) {
  const std::int64_t megabytes = State.range(0);
  const TScript& script = ScriptFile(Lang, megabytes);
  // Checked before timing: every statement reaches a batch (SQL Server merges 500 or so).
  std::int64_t batch_bytes = 0;
  const std::int64_t batches = Split(Lang, script.Path, batch_bytes);
  if (batches == 0 || batch_bytes < script.Bytes / 2)
    State.SkipWithError("the split lost text");
  for (auto _ : State)
    benchmark::DoNotOptimize(Split(Lang, script.Path, batch_bytes));
  State.SetBytesProcessed(State.iterations() * script.Bytes);
  State.counters["batches"] = static_cast<double>(batches);
  State.counters["peak_rss_MB"] = static_cast<double>(PeakRssMB());
}

} // namespace

BENCHMARK_CAPTURE(BM_SplitDataScript, sqlserver, TProcessStyle::psSQLServer)
    ->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SplitDataScript, mysql, TProcessStyle::psMySQL)
    ->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SplitDataScript, oracle, TProcessStyle::psOracle)
    ->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SplitDataScript, postgres, TProcessStyle::psPG)
    ->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
