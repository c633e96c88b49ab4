// Loading a generated PostgreSQL catalog of 5,000 tables (with columns, keys, indexes, foreign
// keys and views) through the loader, beside the same catalog statements run bare: their rows
// read and thrown away, and the time the server itself spends on them.
//
// The server comes from ORV_PG_HOST, ORV_PG_PORT, ORV_PG_USER, ORV_PG_PASSWORD and
// ORV_PG_DATABASE (as scripts/test exports them); without them the program says so and ends.
// It creates a database of its own for the catalog and drops it at the end. ORV_BENCH_TABLES
// sets another number of tables.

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

#include "../support/pg_bench_catalog.h"
#include "../support/pg_catalog_statements.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orv {

namespace {

using bench::ServerFromEnvironment;
using bench::EnvText;
using bench::TBenchServer;

// The server and the database the catalog is generated in, shared by the benchmarks.
TBenchServer g_server;
int g_tables = 5000;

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

std::string g_database;
// A benchmark that could not run makes the program fail, so that the smoke test notices.
bool g_failed = false;

void Fail(benchmark::State& State, const std::string& Message) {
  g_failed = true;
  State.SkipWithError(Message.c_str());
}

using bench::CatalogStatements;

TPostgreSQLCapabilitySet ServerCapabilities() {
  TPostgreSQLDbCatalogReader reader(
      TPostgreSQLConnectionSettings::Create(g_server.Host, g_server.Port, g_database,
                                            g_server.User, g_server.Password,
                                            TPostgreSQLSSLMode::pgsslDisable),
      nullptr);
  return PostgreSQL::TableCatalog::ProbeCapabilities(reader).FValues;
}

// The whole load of one side: the reader's catalog read, the filter and the model. With the
// argument 1 the side names its five schemas, so the object filter is active and must look at
// every catalog entry (it keeps them all).
void BM_LoadThroughLoader(benchmark::State& State) {
  auto connection = Description(g_database);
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
      g_server.Host, g_server.Port, g_database, g_server.User, g_server.Password,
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
  const auto statements = CatalogStatements(ServerCapabilities());
  size_t rows = 0;
  for (auto _ : State) {
    auto connection = Connect(g_database);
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
  const auto statements = CatalogStatements(ServerCapabilities());
  for (auto _ : State) {
    auto connection = Connect(g_database);
    double milliseconds = 0;
    for (const auto& [name, sql] : statements) {
      auto query = connection->CreateQuery();
      query->SetSQL("explain (analyze, timing off, summary on, format json) " + sql);
      query->Open();
      const std::string plan = query->AsString(0);
      for (const std::string key : {"\"Planning Time\": ", "\"Execution Time\": "})
        if (const size_t at = plan.rfind(key); at != std::string::npos)
          milliseconds += std::atof(plan.c_str() + at + key.size());
    }
    State.SetIterationTime(milliseconds / 1000.0);
  }
}

BENCHMARK(BM_LoadThroughLoader)
    ->ArgName("filtered")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    // The CPU column then counts the whole program (every thread), not the server.
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(BM_ProbeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareCatalogQueries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ServerExecutionTime)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
  if (const int tables = std::atoi(EnvText("ORV_BENCH_TABLES").c_str()); tables > 0)
    g_tables = tables;
  RegisterModelClasses();
  RegisterPostgreSQLLoader();
  g_database = "orv_load_bench_" + std::to_string(::getpid());
  const std::string role = g_database + "_reader";
  int status = 0;
  try {
    auto admin = Connect(g_server.Database);
    admin->ExecSQL("create database " + g_database);
    admin->ExecSQL("create role " + role);
    try {
      const auto started = std::chrono::steady_clock::now();
      Connect(g_database)->ExecSQL(GenerateCatalogSQL(g_tables, role));
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      std::printf("pg_load_bench: generated %d tables in %s in %.1f s\n", g_tables,
                  g_database.c_str(), took.count());
      benchmark::RunSpecifiedBenchmarks();
      if (g_failed)
        status = 1;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "pg_load_bench: %s\n", error.what());
      status = 1;
    }
    admin->ExecSQL("drop database " + g_database + " with (force)");
    admin->ExecSQL("drop role " + role);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pg_load_bench: %s\n", error.what());
    status = 1;
  }
  benchmark::Shutdown();
  return status;
}
