// A PostgreSQL table whose one row holds a long text value (20 MB and 200 MB of ASCII) in the
// source and a short one in the target, compared live and its data script written: the peak
// memory of the process above what it held before, as a multiple of the value's size
// (peak_per_value; compare_peak_MiB and script_peak_MiB for each step), the time of each step
// and the script's size. A long value is read once from
// the server and written once to the result files and the script; the rest goes in pieces.
// Needs the PostgreSQL test server (ORV_PG_*; scripts/bench starts one); skipped without it. Its
// tables live in a scratch database that is dropped afterwards.

#include "datacompare/dc_engine.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"

#include "../support/peak_memory.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "db/connection_factory.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace orv {
namespace {

db::TDbConnectParams PgParams(const std::string& Database) {
  const auto text = [](const char* Name) {
    const char* value = std::getenv(Name);
    return value ? std::string(value) : std::string();
  };
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpPostgres;
  params.Host = text("ORV_PG_HOST");
  params.Port = std::atoi(text("ORV_PG_PORT").c_str());
  params.User = text("ORV_PG_USER");
  params.Password = text("ORV_PG_PASSWORD");
  params.Database = Database.empty() ? text("ORV_PG_DATABASE") : Database;
  return params;
}

void Exec(const std::string& Database, const std::string& Sql) {
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  connection->Open(PgParams(Database));
  connection->ExecSQL(Sql);
}

void MapBig(TDC_Tables& Tables) {
  TDCTable& table = *Tables.Add();
  table.SrcTable = table.TgtTable = "big";
  table.SrcOwner = table.TgtOwner = "public";
  table.SetSelected(true);
  for (const char* name : {"id", "t"}) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = name;
    const bool key = std::string(name) == "id";
    column.SrcBaseType = column.TgtBaseType = key ? "integer" : "text";
    column.SetSrcType(column.SrcBaseType);
    column.SetTgtType(column.TgtBaseType);
    column.IsSrcAllowNull = column.IsTgtAllowNull = !key;
    column.Selected = true;
    column.IndexPos = key ? 0 : -1;
  }
  table.CalcIndexCols();
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Since(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void LongValueRun(benchmark::State& State) {
  if (PgParams("").Host.empty()) {
    State.SkipWithError("no PostgreSQL test server: set ORV_PG_HOST and the others, or run through scripts/bench");
    return;
  }
  const int64_t bytes = State.range(0) * 1000000;
  const std::string database = fmt::format("orv_long_value_bench_{}", ::getpid());
  Exec("", "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
  Exec("", "CREATE DATABASE " + database);
  // The source's value: ten letters repeated; the target's row holds a short text.
  Exec(database, fmt::format("CREATE TABLE big (id integer PRIMARY KEY, t text);"
                             "INSERT INTO big SELECT 1, repeat('abcdefghij', {}); CREATE TABLE old (id integer "
                             "PRIMARY KEY, t text); INSERT INTO old VALUES (1, 'old')",
                             bytes / 10));
  const auto folder = std::filesystem::current_path() / fmt::format("orv-long-value-bench-{}", ::getpid());
  std::filesystem::create_directories(folder);
  double compare_s = 0, script_s = 0, peak_mib = 0, compare_peak_mib = 0, script_peak_mib = 0;
  int64_t script_bytes = 0, different = 0;
  std::string alerts;
  for (auto _ : State) {
    TDataCompareProject project;
    MapBig(project.MappedTables());
    // The target reads table old as big: the same columns, the one row with its short text.
    project.MappedTables().Items(0)->TgtTable = "old";
    malloc_trim(0);
    const size_t before_kib = bench::ResidentKiB();
    ResetPeak();
    auto start = std::chrono::steady_clock::now();
    {
      TBaseDCEngine engine;
      auto source = std::make_unique<TPGDataReader>(db::CreateConnection(db::TDbProvider::dpPostgres),
                                                    PgParams(database));
      auto target = std::make_unique<TPGDataReader>(db::CreateConnection(db::TDbProvider::dpPostgres),
                                                    PgParams(database));
      target->IsTgt = true;
      engine.SetSrcReader(std::move(source));
      engine.SetTgtReader(std::move(target));
      engine.MappedTables = &project.MappedTables();
      engine.TempFolder = folder;
      engine.StoreIdenticalData = false;
      engine.Compare();
      for (int k = 0; k < engine.DataAlerts().Count(); ++k)
        alerts += engine.DataAlerts().Items(k)->Msg + "\n";
      if (engine.DataResults().Count() > 0)
        different = static_cast<const TDC_Result*>(engine.DataResults().Get(0))->Different;
      project.SetDataCompareResults(engine.ReleaseDataResults());
    }
    compare_s = Since(start);
    const auto above = [&] { return static_cast<double>(bench::PeakResidentKiB() - before_kib) / 1024.0; };
    compare_peak_mib = above();
    ResetPeak();
    start = std::chrono::steady_clock::now();
    const std::filesystem::path file = folder / "sync.sql";
    TPostgreSQL_Data_MakeScriptEngine script(nullptr);
    script.SetScriptFileName(file.string());
    script.SetProject(&project);
    script.GenerateScript();
    script_s = Since(start);
    script_peak_mib = above();
    peak_mib = std::max(compare_peak_mib, script_peak_mib);
    if (script.Alerts())
      for (int k = 0; k < script.Alerts()->Count(); ++k)
        alerts += script.Alerts()->Items(k)->Msg + "\n";
    std::error_code ignored;
    script_bytes = static_cast<int64_t>(std::filesystem::file_size(file, ignored));
    project.SetDataCompareResults(nullptr);
    State.SetIterationTime(compare_s + script_s);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  Exec("", "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
  if (different != 1 || script_bytes < bytes) {
    std::cerr << alerts;
    State.SkipWithError(fmt::format("wrong result: {} rows differ, a script of {} bytes", different, script_bytes).c_str());
    return;
  }
  State.counters["value_MB"] = static_cast<double>(bytes) / 1e6;
  State.counters["compare_s"] = compare_s;
  State.counters["script_s"] = script_s;
  State.counters["script_bytes"] = static_cast<double>(script_bytes);
  State.counters["peak_MiB"] = peak_mib;
  State.counters["compare_peak_MiB"] = compare_peak_mib;
  State.counters["script_peak_MiB"] = script_peak_mib;
  State.counters["peak_per_value"] = peak_mib * 1048576.0 / static_cast<double>(bytes);
}

void PostgreSQLLongValue(benchmark::State& State) {
  try {
    LongValueRun(State);
  } catch (const std::exception& error) {
    State.SkipWithError(error.what());
  }
}

// The value's size in MB.
BENCHMARK(PostgreSQLLongValue)->ArgName("MB")->Arg(20)->Arg(200)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kSecond);

} // namespace
} // namespace orv
