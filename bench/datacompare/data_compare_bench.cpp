// The data compare engine over generated key-ordered row streams of 100k, 1M and 10M row pairs
// with 0.17 % of the rows different, every row stored. Run one size per process to read its peak
// memory: --benchmark_filter=DataCompare/1000000.

#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

// The value is stored as the four raw bytes of the int in host byte order, not as its digits.
TLarchData IntField(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

TLarchData TextField(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.NumForm = {0, -1};
  field.Value = Value;
  return field;
}

/// Row Index of a three-column table; the target changes every 588th row (0.17 %).
bool MakeRow(int64_t Index, int64_t Count, bool Target, TLarchRow& Row) {
  // Valid indexes run from 0 to Count - 1; past them the row is left untouched and false marks the
  // end.
  if (Index >= Count)
    return false;
  Row.resize(3);
  // The index itself is the key, so rows come out in ascending key order without a sort.
  Row[0] = IntField(static_cast<int32_t>(Index));
  Row[1] = TextField("customer " + std::to_string(Index % 9973));
  // Row 588 gives 4116 % 1000 = 116 in the source and 117 in the target. Row 0 differs too, so
  // 100,000 rows hold 171 differences.
  Row[2] = IntField(static_cast<int32_t>(Index * 7 % 1000 + (Target && Index % 588 == 0 ? 1 : 0)));
  return true;
}

void DataCompare(benchmark::State& State) {
  const int64_t rows = State.range(0);
  // The process id keeps runs going on at the same time out of each other's result files.
  const auto folder = std::filesystem::temp_directory_path() / ("orv-dc-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  int64_t stored_bytes = 0;
  int64_t different = 0;
  // Building the column map and the readers falls inside the timed loop, and so does generating
  // the rows.
  for (auto _ : State) {
    TDC_Tables tables;
    TDCTable* table = tables.Add();
    table->SrcTable = table->TgtTable = "orders";
    table->SetSelected(true);
    for (const char* name : {"id", "customer", "amount"}) {
      TDCColumn* column = table->MappedCols().Add();
      column->SrcCol = column->TgtCol = name;
      column->SetSrcType(std::strcmp(name, "customer") == 0 ? "varchar(40)" : "int");
      column->Selected = true;
      column->IndexPos = std::strcmp(name, "id") == 0 ? 1 : -1;
    }
    auto source = std::make_unique<TMemoryDataReader>();
    auto target = std::make_unique<TMemoryDataReader>();
    target->IsTgt = true;
    source->SetRowSource("orders", [rows](int64_t I, TLarchRow& R) { return MakeRow(I, rows, false, R); }, rows);
    target->SetRowSource("orders", [rows](int64_t I, TLarchRow& R) { return MakeRow(I, rows, true, R); }, rows);
    TBaseDCEngine engine;
    engine.TempFolder = folder;
    // The engine gets only a pointer to the map, so tables is declared before it and outlives it.
    engine.MappedTables = &tables;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    if (!engine.Compare()) {
      State.SkipWithError("the comparison failed");
      break;
    }
    const auto& result = *static_cast<TDC_Result*>(engine.DataResults().Get(0));
    different = result.Different;
    // Both sides generate the same keys, so each row must count as identical or different; a row
    // found on one side only would make the sum fall short.
    if (result.Identical + result.Different != rows) {
      State.SkipWithError("wrong counts");
      break;
    }
    // The sizes have to be taken here, before the folder is removed below; the error code keeps a
    // failed lookup from throwing.
    std::error_code ignored;
    stored_bytes = static_cast<int64_t>(std::filesystem::file_size(result.Filename, ignored) +
                                        std::filesystem::file_size(ResultIndexFileName(result.Filename), ignored));
  }
  // Leaving the loop early through an error still reaches this cleanup.
  std::filesystem::remove_all(folder);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  State.SetItemsProcessed(State.iterations() * rows);
  State.counters["different"] = static_cast<double>(different);
  State.counters["result_MB"] = static_cast<double>(stored_bytes) / 1e6;
  // Linux reports ru_maxrss in KiB, as a peak over the life of the process that never falls
  // between benchmarks.
  State.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(DataCompare)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace orv
