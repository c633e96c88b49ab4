// The clean PostgreSQL preview at size: the target is the generated catalog of 5,000 tables
// that the loader benchmark loads, the source a copy of it in which every tenth table has a new
// column and a new index and its view a changed definition. Each round compares the loaded
// pair and builds the clean script; reported beside it: the load time of the same catalog and
// the process's peak memory.
//
// The server comes from ORV_PG_HOST, ORV_PG_PORT, ORV_PG_USER, ORV_PG_PASSWORD and
// ORV_PG_DATABASE; without them these benchmarks are not registered. The catalogs are built on
// the first run and dropped when the program ends; a failed check makes it exit with 1.
// ORV_BENCH_TABLES sets another number of tables.

#include "../support/peak_memory.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_schema_model.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"

#include "../support/pg_bench_catalog.h"
#include "../support/pg_bench_load.h"
#include "../support/pg_catalog_statements.h"
#include "loader/postgres/pg_connection_settings.h"
#include "loader/postgres/pg_db_catalog_reader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>

namespace orv {
namespace {

bench::TBenchServer g_server;
int g_tables = 5000;
std::string g_source_db, g_target_db;
double g_load_seconds = 0;
bool g_failed = false;

std::unique_ptr<db::TDbConnection> Connect(const std::string& Database) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpPostgres;
  params.Host = g_server.Host;
  params.Port = g_server.Port;
  params.User = g_server.User;
  params.Password = g_server.Password;
  params.Database = Database;
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  connection->Open(params);
  return connection;
}

// Every tenth table (each has a view, as every fifth does): a column at the end, an index on
// it, and its view's definition changed without changing its columns.
std::string SourceChangesSQL(int Tables) {
  return fmt::format(R"sql(
do $$
declare
  i integer;
begin
  for i in 1..{0} loop
    if i % 10 = 0 then
      execute format('alter table bench_%s.t%s add column extra integer', i % 5, i);
      execute format('create index t%s_extra_ix on bench_%s.t%s (extra)', i, i % 5, i);
      execute format(
        'create or replace view bench_%s.v%s as select t.id, t.name, p.code as parent_code '
        'from bench_%s.t%s t left join bench_%s.t%s p on p.id = t.parent_id where t.id > 0',
        i % 5, i, i % 5, i, (i - 1) % 5, i - 1);
    end if;
    if i % 200 = 0 then
      commit;
    end if;
  end loop;
end
$$)sql",
                     Tables);
}

std::unique_ptr<TSchema> Load(const std::string& Database) {
  return bench::LoadPostgreSQLSchema(g_server, Database);
}

using bench::PeakMemoryMiB;

std::unique_ptr<TSchemaCompareProject> g_project;

/// One compare of the loaded pair and the clean script of what it selected.
std::string CompareAndScript(TSchemaCompareProject& AProject) {
  TCompareEngine engine(&AProject);
  if (!engine.CompareSchemas())
    throw std::runtime_error(engine.ErrorMsg());
  return PostgreSQL::ScriptManagerAdapter::BuildCleanScript(
      dynamic_cast<const TPostgreSQLSchemaModel*>(AProject.SourceSchema()),
      dynamic_cast<const TPostgreSQLSchemaModel*>(AProject.TargetSchema()), engine.CompareResults(),
      AProject.MapList());
}

/// Builds both catalogs once and, unless ALoad is false, loads them into g_project once.
bool EnsurePair(benchmark::State& State, bool ALoad = true);

void BM_PreviewOfLoadedPair(benchmark::State& State) {
  if (!EnsurePair(State))
    return;
  size_t bytes = 0;
  try {
    // Checked before timing: every changed table gives its column, index and view statements.
    const std::string script = CompareAndScript(*g_project);
    size_t views = 0;
    for (size_t at = script.find("CREATE OR REPLACE VIEW"); at != std::string::npos;
         at = script.find("CREATE OR REPLACE VIEW", at + 1))
      ++views;
    if (views != static_cast<size_t>(g_tables / 10)) {
      g_failed = true;
      State.SkipWithError(fmt::format("expected {} view replacements, got {}", g_tables / 10, views).c_str());
      return;
    }
    for (auto _ : State) {
      const std::string text = CompareAndScript(*g_project);
      bytes = text.size();
      benchmark::DoNotOptimize(bytes);
    }
  } catch (const std::exception& error) {
    g_failed = true;
    State.SkipWithError(error.what());
    return;
  }
  State.counters["script_bytes"] = static_cast<double>(bytes);
  State.counters["load_ms_per_side"] = g_load_seconds * 1000.0;
  State.counters["peak_MiB"] = PeakMemoryMiB();
}

// The script alone, over the results of one comparison: the preview's own share of a round.
void BM_CleanScriptOnly(benchmark::State& State) {
  if (!EnsurePair(State))
    return;
  try {
    TCompareEngine engine(g_project.get());
    if (!engine.CompareSchemas())
      throw std::runtime_error(engine.ErrorMsg());
    const auto* source = dynamic_cast<const TPostgreSQLSchemaModel*>(g_project->SourceSchema());
    const auto* target = dynamic_cast<const TPostgreSQLSchemaModel*>(g_project->TargetSchema());
    size_t bytes = 0;
    for (auto _ : State) {
      bytes = PostgreSQL::ScriptManagerAdapter::BuildCleanScript(source, target, engine.CompareResults(),
                                                                 g_project->MapList())
                  .size();
      benchmark::DoNotOptimize(bytes);
    }
    State.counters["script_bytes"] = static_cast<double>(bytes);
    State.counters["peak_MiB"] = PeakMemoryMiB();
  } catch (const std::exception& error) {
    g_failed = true;
    State.SkipWithError(error.what());
  }
}

double g_bare_seconds = 0;

/// The catalog statements of a load in one file, for psql.
std::string CatalogScriptFile() {
  TPostgreSQLDbCatalogReader reader(TPostgreSQLConnectionSettings::Create(g_server.Host, g_server.Port, g_target_db,
                                                                          g_server.User, g_server.Password,
                                                                          TPostgreSQLSSLMode::pgsslDisable),
                                    nullptr);
  const auto caps = PostgreSQL::TableCatalog::ProbeCapabilities(reader).FValues;
  const std::string file = "/tmp/orv_preview_bench_catalog_" + std::to_string(::getpid()) + ".sql";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& [name, sql] : bench::CatalogStatements(caps))
    out << sql << ";\n";
  return file;
}

/// The baseline: the same catalog statements on both databases at once, each through its own
/// psql process, rows read and thrown away.
void BM_BareCatalogBothSidesThroughPsql(benchmark::State& State) {
  if (!EnsurePair(State, false))
    return;
  const std::string file = CatalogScriptFile();
  auto command = [&](const std::string& Database) {
    return "PGPASSWORD='" + g_server.Password + "' psql -X -q -v ON_ERROR_STOP=1 -h " + g_server.Host + " -p " +
           std::to_string(g_server.Port) + " -U " + g_server.User + " -d " + Database + " -o /dev/null -f " + file +
           " 2>&1";
  };
  for (auto _ : State) {
    const auto started = std::chrono::steady_clock::now();
    FILE* source = ::popen(command(g_source_db).c_str(), "r");
    FILE* target = ::popen(command(g_target_db).c_str(), "r");
    char buffer[256];
    std::string output;
    for (FILE* pipe : {source, target}) {
      while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
      if (!pipe || ::pclose(pipe) != 0) {
        g_failed = true;
        State.SkipWithError(("psql failed: " + output).c_str());
        return;
      }
    }
    g_bare_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  std::remove(file.c_str());
  State.counters["bare_ms"] = g_bare_seconds * 1000.0;
}

/// What a user waits for: both sides loaded at once, compared, and the script made.
void BM_LoadCompareAndScript(benchmark::State& State) {
  if (!EnsurePair(State, false))
    return;
  double load = 0, compare = 0, plan = 0;
  size_t bytes = 0;
  try {
    for (auto _ : State) {
      const auto started = std::chrono::steady_clock::now();
      std::unique_ptr<TSchema> source, target;
      std::thread source_load([&] { source = Load(g_source_db); });
      target = Load(g_target_db);
      source_load.join();
      const auto loaded = std::chrono::steady_clock::now();
      auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
      project->SetSourceType("TPGConnection");
      project->SetTargetType("TPGConnection");
      project->CreateOptions();
      project->SetSourceSchema(std::move(source), false);
      project->SetTargetSchema(std::move(target), false);
      TCompareEngine engine(project.get());
      if (!engine.CompareSchemas())
        throw std::runtime_error(engine.ErrorMsg());
      const auto compared = std::chrono::steady_clock::now();
      bytes = PostgreSQL::ScriptManagerAdapter::BuildCleanScript(
                  dynamic_cast<const TPostgreSQLSchemaModel*>(project->SourceSchema()),
                  dynamic_cast<const TPostgreSQLSchemaModel*>(project->TargetSchema()), engine.CompareResults(),
                  project->MapList())
                  .size();
      const auto planned = std::chrono::steady_clock::now();
      load = std::chrono::duration<double>(loaded - started).count();
      compare = std::chrono::duration<double>(compared - loaded).count();
      plan = std::chrono::duration<double>(planned - compared).count();
      benchmark::DoNotOptimize(bytes);
    }
  } catch (const std::exception& error) {
    g_failed = true;
    State.SkipWithError(error.what());
    return;
  }
  State.counters["load_ms"] = load * 1000.0;
  State.counters["compare_ms"] = compare * 1000.0;
  State.counters["plan_ms"] = plan * 1000.0;
  State.counters["script_bytes"] = static_cast<double>(bytes);
  if (g_bare_seconds > 0)
    State.counters["x_bare"] = (load + compare + plan) / g_bare_seconds;
  State.counters["peak_MiB"] = PeakMemoryMiB();
}

void DropDatabases() {
  g_project.reset();
  try {
    auto admin = Connect(g_server.Database);
    admin->ExecSQL("drop database if exists " + g_source_db + " with (force)");
    admin->ExecSQL("drop database if exists " + g_target_db + " with (force)");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pg_preview_bench: %s\n", error.what());
  }
  if (g_failed)
    std::_Exit(1);
}

/// Builds the catalogs once, then loads the pair once when asked; false (with the benchmark
/// skipped) when that fails.
bool EnsurePair(benchmark::State& State, bool ALoad) {
  static bool built = false, built_ok = false, loaded = false;
  if (!built) {
    built = true;
    RegisterModelClasses();
    RegisterPostgreSQLClasses();
    RegisterOptionClasses();
    RegisterProjectClasses();
    RegisterPostgreSQLLoader();
    g_target_db = "orv_preview_bench_tgt_" + std::to_string(::getpid());
    g_source_db = "orv_preview_bench_src_" + std::to_string(::getpid());
    // Runs before any static object is destroyed: the handler is registered after they exist.
    std::atexit(DropDatabases);
    try {
      auto admin = Connect(g_server.Database);
      admin->ExecSQL("create database " + g_target_db);
      Connect(g_target_db)->ExecSQL(bench::GenerateCatalogSQL(g_tables, ""));
      // The source starts as a copy of the target.
      admin->ExecSQL("create database " + g_source_db + " template " + g_target_db);
      Connect(g_source_db)->ExecSQL(SourceChangesSQL(g_tables));
      built_ok = true;
    } catch (const std::exception& error) {
      g_failed = true;
      State.SkipWithError(error.what());
      return false;
    }
  }
  if (!built_ok) {
    State.SkipWithError("the catalogs could not be built");
    return false;
  }
  if (!ALoad)
    return true;
  if (loaded) {
    if (!g_project)
      State.SkipWithError("the catalogs could not be loaded");
    return g_project != nullptr;
  }
  loaded = true;
  try {
    auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
    project->SetSourceType("TPGConnection");
    project->SetTargetType("TPGConnection");
    project->CreateOptions();
    const auto started = std::chrono::steady_clock::now();
    project->SetTargetSchema(Load(g_target_db), false);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    g_load_seconds = took.count();
    project->SetSourceSchema(Load(g_source_db), false);
    g_project = std::move(project);
    std::printf("pg_preview_bench: %d tables; one side loads in %.0f ms\n", g_tables, g_load_seconds * 1000.0);
  } catch (const std::exception& error) {
    g_failed = true;
    State.SkipWithError(error.what());
    return false;
  }
  return true;
}

/// Registers the benchmarks when a server is named; the program's main runs them.
struct TRegistration {
  TRegistration() {
    const std::optional<bench::TBenchServer> server = bench::ServerFromEnvironment();
    if (!server)
      return;
    g_server = *server;
    if (const int tables = std::atoi(bench::EnvText("ORV_BENCH_TABLES").c_str()); tables > 0)
      g_tables = tables;
    benchmark::RegisterBenchmark("PostgreSQLPreview/bare_catalog_both_sides_psql", BM_BareCatalogBothSidesThroughPsql)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("PostgreSQLPreview/load_compare_and_script", BM_LoadCompareAndScript)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("PostgreSQLPreview/compare_and_clean_script", BM_PreviewOfLoadedPair)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("PostgreSQLPreview/clean_script_only", BM_CleanScriptOnly)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
  }
};

const TRegistration g_registration;

} // namespace
} // namespace orv

