// The MariaDB data script of a table whose one row differs in a 16 MB and a 64 MB LONGBLOB value
// (every byte value) and whose second row is only in the source: the time to write the script,
// its statements and its size. Once each value went a kilobyte at a time (15,625 statements for
// 16 MB, each of which made the server rewrite the value so far); now each statement takes as
// much of the value as the target's max_allowed_packet allows, at most the plain client's 16 MiB.
// Arguments: the value's size in MB and the target's max_allowed_packet in MiB (0: not known).

#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"

#include "../support/peak_memory.h"

#include "core/base_list.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orv {
namespace {

TLarchData IdField(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

TLarchData BlobField(std::string Bytes) {
  TLarchData field;
  field.ValType = 30;
  field.Value = std::move(Bytes);
  return field;
}

void LargeValueScript(benchmark::State& State) {
  const int64_t bytes = State.range(0) * 1000000;
  const int packet = static_cast<int>(State.range(1) * 1048576);
  const auto folder =
      std::filesystem::temp_directory_path() / ("orv-large-value-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  RegisterOptionClasses();
  TDataCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  TDCTable& table = *project.MappedTables().Add();
  table.SrcTable = table.TgtTable = "big";
  table.SetSelected(true);
  for (const char* name : {"id", "x"}) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = name;
    const bool key = std::string(name) == "id";
    column.SrcBaseType = column.TgtBaseType = key ? "int" : "longblob";
    column.SetSrcType(column.SrcBaseType);
    column.SetTgtType(column.TgtBaseType);
    column.Selected = true;
    column.IndexPos = key ? 0 : -1;
  }
  table.CalcIndexCols();
  {
    std::string value(static_cast<size_t>(bytes), '\0');
    for (size_t k = 0; k < value.size(); ++k)
      value[k] = static_cast<char>(k * 7 % 256);
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
    source->SetRows("big", {{IdField(1), BlobField(value)}, {IdField(2), BlobField(value)}});
    target->SetRows("big", {{IdField(1), BlobField("old")}});
    target->IsTgt = true;
    TBaseDCEngine engine;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(project.Options());
    engine.MappedTables = &project.MappedTables();
    engine.TempFolder = folder;
    if (!engine.Compare()) {
      State.SkipWithError("the comparison failed");
      return;
    }
    project.SetDataCompareResults(engine.ReleaseDataResults());
  }
  const std::filesystem::path script = folder / "sync.sql";
  // The peak of the script's writing alone: the kernel starts the process's peak afresh.
  std::ofstream("/proc/self/clear_refs") << "5";
  const double resident_before = static_cast<double>(bench::ResidentKiB()) / 1024.0;
  for (auto _ : State) {
    TMySQL_Data_MakeScriptEngine engine(nullptr);
    engine.MaxPacketSize = packet;
    engine.SetScriptFileName(script.string());
    engine.SetProject(&project);
    engine.GenerateScript();
    if (!std::filesystem::exists(script)) {
      State.SkipWithError("no script was written");
      break;
    }
  }
  // What a client sends: each UPDATE or INSERT is one statement.
  int64_t statements = 0;
  size_t longest = 0;
  {
    std::ifstream in(script, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with("UPDATE ") || line.starts_with("INSERT "))
        ++statements;
      longest = std::max(longest, line.size());
    }
  }
  std::error_code ignored;
  State.counters["statements"] = static_cast<double>(statements);
  State.counters["longest_statement_MB"] = static_cast<double>(longest) / 1e6;
  State.counters["script_MB"] = static_cast<double>(std::filesystem::file_size(script, ignored)) / 1e6;
  // Above what the process held before the first script: the rows compared and their files.
  State.counters["script_peak_MB"] = (bench::PeakMemoryMiB() - resident_before) * 1.048576;
  State.SetBytesProcessed(State.iterations() * 2 * bytes);
  project.SetDataCompareResults(nullptr);
  std::filesystem::remove_all(folder);
}

// The values of the issue beside the packets of MariaDB (16 MiB), MySQL 8 (64 MiB) and of a
// target whose packet is not known.
BENCHMARK(LargeValueScript)
    ->Args({16, 16})
    ->Args({16, 0})
    ->Args({64, 64})
    ->Args({64, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
} // namespace orv
