// Loading generated PostgreSQL catalogs of 5,000 and 20,000 tables (with columns, keys, indexes,
// foreign keys and views) through the loader, beside the same catalog statements run bare: their
// rows read and thrown away, and the time the server itself spends on them; and beside
// `pg_dump -s` of the same database, run in turn with each load (BM_LoadBesidePgDump: the
// medians of ORV_BENCH_REPEATS pairs, default 3, and the load's peak memory), so that a step
// that grows faster than the catalog shows as a ratio that grows with the size.
//
// The server comes from ORV_PG_HOST, ORV_PG_PORT, ORV_PG_USER, ORV_PG_PASSWORD and
// ORV_PG_DATABASE (as scripts/test exports them; scripts/bench starts such a server); without
// them the program says so and ends. It creates a database of its own for each catalog and drops
// it at the end; with ORV_BENCH_KEEP=1 the databases keep fixed names and stay, and a later run
// reads them again instead of generating them anew. ORV_BENCH_TABLES sets other sizes (a list:
// "5000,20000").

#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "db/db_error.h"
#include "loader/postgres/pg_db_catalog_reader.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "loader/postgres/pg_probe.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_extension_catalog.h"
#include "model/postgres/pg_policy_catalog.h"
#include "model/postgres/pg_relation_catalog.h"
#include "model/postgres/pg_role_catalog.h"
#include "model/postgres/pg_routine_catalog.h"
#include "model/postgres/pg_rule_catalog.h"
#include "model/postgres/pg_schema_model.h"
#include "model/postgres/pg_structure_catalog.h"
#include "model/postgres/pg_table_catalog.h"
#include "model/postgres/pg_trigger_catalog.h"
#include "model/postgres/pg_type_catalog.h"
#include "model/postgres/pg_view_catalog.h"

#include "../support/client_run.h"
#include "../support/peak_memory.h"
#include "../support/pg_bench_catalog.h"
#include "../support/pg_catalog_statements.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orv {

namespace {

using bench::ServerFromEnvironment;
using bench::EnvText;
using bench::TBenchServer;

// The server and the databases the catalogs are generated in (one per size), shared by the
// benchmarks.
TBenchServer g_server;
std::map<int, std::string> g_databases;

db::TDbConnectParams Params(const std::string& Database) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpPostgres;
  params.Host = g_server.Host;
  params.Port = g_server.Port;
  params.User = g_server.User;
  params.Password = g_server.Password;
  params.Database = Database;
  params.Options["application_name"] = "SQL Larch load benchmark";
  return params;
}

std::unique_ptr<db::TDbConnection> Connect(const std::string& Database) {
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  connection->Open(Params(Database));
  return connection;
}

using orv::bench::GenerateCatalogSQL;

std::unique_ptr<TPGConnection> Description(const std::string& Database) {
  auto connection = std::make_unique<TPGConnection>();
  connection->SetServerName(g_server.Host);
  connection->Port = g_server.Port;
  connection->SetUserName(g_server.User);
  connection->SetPassword(g_server.Password);
  connection->SetDatabase(Database);
  return connection;
}

// A benchmark that could not run makes the program fail, so that the smoke test notices.
bool g_failed = false;

void Fail(benchmark::State& State, const std::string& Message) {
  g_failed = true;
  State.SkipWithError(Message.c_str());
}

using bench::CatalogStatements;

TPostgreSQLCapabilitySet ServerCapabilities(const std::string& Database) {
  TPostgreSQLDbCatalogReader reader(
      TPostgreSQLConnectionSettings::Create(g_server.Host, g_server.Port, Database,
                                            g_server.User, g_server.Password,
                                            TPostgreSQLSSLMode::pgsslDisable),
      nullptr);
  return PostgreSQL::TableCatalog::ProbeCapabilities(reader).FValues;
}

// The whole load of one side: the reader's catalog read, the filter and the model. With the
// argument 1 the side names its five schemas, so the object filter is active and must look at
// every catalog entry (it keeps them all).
void BM_LoadThroughLoader(benchmark::State& State) {
  auto connection = Description(g_databases[static_cast<int>(State.range(1))]);
  if (State.range(0) == 1)
    connection->SetSchemaToInclude("bench_0,bench_1,bench_2,bench_3,bench_4");
  TPostgreSQLPhysicalConnect connect;
  if (!connect.OpenConnection(connection.get())) {
    Fail(State, connect.ErrorMsg());
    return;
  }
  size_t tables = 0, views = 0;
  for (auto _ : State) {
    TPostgreSQLLoad load(&connect, nullptr);
    if (!load.LoadSchema()) {
      Fail(State, load.ErrorMsg());
      return;
    }
    const auto* model = dynamic_cast<const TPostgreSQLSchemaModel*>(load.Schema());
    tables = model ? static_cast<size_t>(model->Tables().Count()) : 0;
    views = model ? static_cast<size_t>(model->Views().Count()) : 0;
  }
  State.counters["tables"] = static_cast<double>(tables);
  State.counters["views"] = static_cast<double>(views);
}

// The catalog read and row decoding alone, without the model: where the load's time goes.
void BM_ProbeOnly(benchmark::State& State) {
  const auto settings = TPostgreSQLConnectionSettings::Create(
      g_server.Host, g_server.Port, g_databases[static_cast<int>(State.range(0))], g_server.User, g_server.Password,
      TPostgreSQLSSLMode::pgsslDisable);
  size_t columns = 0, grants = 0;
  for (auto _ : State) {
    TPostgreSQLDbCatalogReader reader(settings, nullptr);
    TPostgreSQLProbe probe(reader, nullptr);
    const TPostgreSQLProbeResult result = probe.Execute();
    columns = result.FColumns.size();
    grants = result.FGrants.size();
  }
  State.counters["columns"] = static_cast<double>(columns);
  State.counters["grants"] = static_cast<double>(grants);
}

// The same statements on a plain connection, every row read through the database layer and
// thrown away. Like a load, each round opens a new session, whose catalog caches start cold.
void BM_BareCatalogQueries(benchmark::State& State) {
  const std::string& database = g_databases[static_cast<int>(State.range(0))];
  const auto statements = CatalogStatements(ServerCapabilities(database));
  size_t rows = 0;
  for (auto _ : State) {
    auto connection = Connect(database);
    rows = 0;
    for (const auto& [name, sql] : statements) {
      auto query = connection->CreateQuery();
      query->SetSQL(sql);
      for (query->Open(); !query->Eof(); query->Next())
        ++rows;
      benchmark::DoNotOptimize(rows);
    }
  }
  State.counters["rows"] = static_cast<double>(rows);
}

// The time the server spends executing the statements, as EXPLAIN ANALYZE measures it: no rows
// are sent, no client work is counted.
void BM_ServerExecutionTime(benchmark::State& State) {
  const std::string& database = g_databases[static_cast<int>(State.range(0))];
  const auto statements = CatalogStatements(ServerCapabilities(database));
  for (auto _ : State) {
    auto connection = Connect(database);
    double milliseconds = 0;
    for (const auto& [name, sql] : statements) {
      auto query = connection->CreateQuery();
      query->SetSQL("explain (analyze, timing off, summary on, format json) " + sql);
      query->Open();
      const std::string plan = query->AsString(0);
      double statement_ms = 0;
      for (const std::string key : {"\"Planning Time\": ", "\"Execution Time\": "})
        if (const size_t at = plan.rfind(key); at != std::string::npos)
          statement_ms += std::atof(plan.c_str() + at + key.size());
      milliseconds += statement_ms;
      // With ORV_BENCH_STATEMENTS=1 each statement's own time, to find the one that grows.
      if (EnvText("ORV_BENCH_STATEMENTS") == "1")
        std::printf("  %-18s %9.1f ms\n", name.c_str(), statement_ms);
    }
    State.SetIterationTime(milliseconds / 1000.0);
  }
}

int Repeats() {
  const int repeats = std::atoi(EnvText("ORV_BENCH_REPEATS").c_str());
  return repeats > 0 ? repeats : 3;
}

/// The wall time of `pg_dump -s` of Database, its output thrown away.
std::optional<bench::TClientTimes> PgDumpSchema(const std::string& Database) {
  return bench::RunClientsAtOnce({{"pg_dump", "-s", "-h", g_server.Host, "-p", std::to_string(g_server.Port), "-U",
                                   g_server.User, "-d", Database, "-f", "/dev/null"}},
                                 bench::ClientEnvironment("PGPASSWORD", g_server.Password));
}

/// Starts a new peak: the kernel's high-water mark of the process falls back to its current size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A whole load beside `pg_dump -s` of the same database, in turn: the medians of both and of
// each load over the dump just before it, the load's processor time and its peak memory.
void BM_LoadBesidePgDump(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  auto connection = Description(g_databases[tables]);
  TPostgreSQLPhysicalConnect connect;
  if (!connect.OpenConnection(connection.get())) {
    Fail(State, connect.ErrorMsg());
    return;
  }
  std::vector<double> loads, dumps, ratios, cpus, dump_cpus;
  double peak_mib = 0;
  size_t loaded = 0;
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      const std::optional<bench::TClientTimes> dump = PgDumpSchema(g_databases[tables]);
      if (!dump) {
        Fail(State, "pg_dump -s failed or could not be started");
        return;
      }
      ResetPeak();
      const size_t resident_before = bench::ResidentKiB();
      rusage before{};
      getrusage(RUSAGE_SELF, &before);
      const auto started = std::chrono::steady_clock::now();
      {
        TPostgreSQLLoad load(&connect, nullptr);
        if (!load.LoadSchema()) {
          Fail(State, load.ErrorMsg());
          return;
        }
        const auto* model = dynamic_cast<const TPostgreSQLSchemaModel*>(load.Schema());
        loaded = model ? static_cast<size_t>(model->Tables().Count()) : 0;
        peak_mib = std::max(peak_mib, static_cast<double>(bench::PeakResidentKiB() - resident_before) / 1024.0);
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      rusage after{};
      getrusage(RUSAGE_SELF, &after);
      const auto cpu = [](const rusage& Usage) {
        return static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
               static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
      };
      loads.push_back(seconds);
      cpus.push_back(cpu(after) - cpu(before));
      dumps.push_back(dump->WallSeconds);
      dump_cpus.push_back(dump->CpuSeconds);
      ratios.push_back(seconds / dump->WallSeconds);
    }
    State.SetIterationTime(bench::Median(loads));
  }
  State.counters["tables"] = static_cast<double>(loaded);
  State.counters["runs"] = static_cast<double>(loads.size());
  State.counters["load_s"] = bench::Median(loads);
  State.counters["load_cpu_s"] = bench::Median(cpus);
  State.counters["pg_dump_s"] = bench::Median(dumps);
  State.counters["pg_dump_cpu_s"] = bench::Median(dump_cpus);
  State.counters["ratio"] = bench::Median(loads) / bench::Median(dumps);
  State.counters["paired_ratio"] = bench::Median(ratios);
  // Above what the process held before the load: the schema and what the load took on the way.
  State.counters["peak_MiB"] = peak_mib;
}

void RegisterSize(int Tables) {
  auto common = [](benchmark::internal::Benchmark* Bench) {
    return Bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  };
  common(benchmark::RegisterBenchmark("BM_LoadThroughLoader", BM_LoadThroughLoader))
      ->ArgNames({"filtered", "tables"})
      ->Args({0, Tables})
      ->Args({1, Tables})
      // The CPU column then counts the whole program (every thread), not the server.
      ->MeasureProcessCPUTime();
  common(benchmark::RegisterBenchmark("BM_ProbeOnly", BM_ProbeOnly))->ArgName("tables")->Arg(Tables);
  common(benchmark::RegisterBenchmark("BM_BareCatalogQueries", BM_BareCatalogQueries))
      ->ArgName("tables")
      ->Arg(Tables);
  benchmark::RegisterBenchmark("BM_ServerExecutionTime", BM_ServerExecutionTime)
      ->ArgName("tables")
      ->Arg(Tables)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_LoadBesidePgDump", BM_LoadBesidePgDump)
      ->ArgName("tables")
      ->Arg(Tables)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
}

std::vector<int> Sizes() {
  std::vector<int> sizes;
  std::stringstream list(EnvText("ORV_BENCH_TABLES"));
  for (std::string item; std::getline(list, item, ',');)
    if (const int tables = std::atoi(item.c_str()); tables > 0)
      sizes.push_back(tables);
  if (sizes.empty())
    sizes = {5000, 20000};
  return sizes;
}

bool KeepDatabases() { return EnvText("ORV_BENCH_KEEP") == "1"; }

/// Whether a kept database already holds the catalog of Tables tables (its last table there).
bool Generated(const std::string& Database, int Tables) {
  try {
    auto connection = Connect(Database);
    auto query = connection->CreateQuery();
    query->SetSQL(fmt::format("select count(*) from pg_class where relname = 't{}'", Tables));
    query->Open();
    return query->AsInt64(0) == 1;
  } catch (const db::EDbError&) {
    return false; // no such database yet
  }
}

} // namespace

} // namespace orv

int main(int argc, char** argv) {
  using namespace orv;
  benchmark::Initialize(&argc, argv);
  const std::optional<TBenchServer> server = ServerFromEnvironment();
  if (!server) {
    std::printf("pg_load_bench: no PostgreSQL server in ORV_PG_HOST, ORV_PG_PORT, ORV_PG_USER, "
                "ORV_PG_PASSWORD and ORV_PG_DATABASE; nothing measured.\n");
    return 0;
  }
  g_server = *server;
  RegisterModelClasses();
  RegisterPostgreSQLLoader();
  const bool keep = KeepDatabases();
  const std::string prefix = keep ? "orv_load_bench_keep" : "orv_load_bench_" + std::to_string(::getpid());
  int status = 0;
  try {
    auto admin = Connect(g_server.Database);
    for (const int tables : Sizes()) {
      const std::string database = fmt::format("{}_{}", prefix, tables);
      const std::string role = database + "_reader";
      g_databases[tables] = database;
      RegisterSize(tables);
      if (keep && Generated(database, tables))
        continue;
      admin->ExecSQL("drop database if exists " + database + " with (force)");
      admin->ExecSQL("drop role if exists " + role);
      admin->ExecSQL("create database " + database);
      admin->ExecSQL("create role " + role);
      const auto started = std::chrono::steady_clock::now();
      Connect(database)->ExecSQL(GenerateCatalogSQL(tables, role));
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      std::printf("pg_load_bench: generated %d tables in %s in %.1f s\n", tables, database.c_str(), took.count());
    }
    benchmark::RunSpecifiedBenchmarks();
    if (g_failed)
      status = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pg_load_bench: %s\n", error.what());
    status = 1;
  }
  if (!keep) {
    try {
      auto admin = Connect(g_server.Database);
      for (const auto& [tables, database] : g_databases) {
        admin->ExecSQL("drop database if exists " + database + " with (force)");
        admin->ExecSQL("drop role if exists " + database + "_reader");
      }
    } catch (const std::exception& error) {
      std::fprintf(stderr, "pg_load_bench: %s\n", error.what());
      status = 1;
    }
  }
  benchmark::Shutdown();
  return status;
}
