// Comparing a loaded pair of generated PostgreSQL catalogs of 1,000, 5,000 and 20,000 tables
// (each table with seven columns, two keys, an index and a foreign key, a view over every fifth
// table), where the target differs in about 2% of its objects. Reported beside the compare
// time: the load time of the pair and the process's peak memory.
//
// The server comes from ORV_PG_HOST, ORV_PG_PORT, ORV_PG_USER, ORV_PG_PASSWORD and
// ORV_PG_DATABASE; without them only the in-memory pairs are compared.
// ORV_COMPARE_BENCH_SIZES, else ORV_BENCH_TABLES, gives other sizes ("20" or "1000,5000"). The
// program has its own main (ORV_BENCH_OWN_MAIN).

#include "../support/peak_memory.h"
#include "compare/compare_engine.h"

#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/constraint_col.h"
#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "model/schema.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"

#include "../support/pg_bench_catalog.h"
#include "../support/pg_bench_load.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

using bench::ServerFromEnvironment;
using bench::EnvText;
using bench::TBenchServer;

// Times schema comparison on two kinds of pairs: models built in memory and, when a server is
// configured, PostgreSQL databases that are generated, changed and loaded. main picks the sizes,
// registers the benchmarks, runs them and then drops the databases. g_server has to be filled
// before the connecting helpers run, while g_pairs, g_databases and g_failed carry loaded pairs,
// names to drop and the exit status from the benchmarks to main. Each benchmark first runs one
// untimed compare and requires exactly tables / 50 differences, so a wrong result ends in an error
// instead of a timing.
TBenchServer g_server;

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

std::string GenerateCatalogSQL(int Tables) { return orv::bench::GenerateCatalogSQL(Tables, ""); }

// About 2% of the target's objects changed: every 50th table gets a changed column type, a new
// column, a renamed index or a changed default, in turn.
std::string TargetChangesSQL(int Tables) {
  // Only {0} is filled in here; the %s marks are left for PostgreSQL's own format(). With i = 50
  // the case value is 1 and a column is added, 100 renames the index, 150 changes the default and
  // 200 gives 0, the type change. Since i is a multiple of 50, i % 5 is 0 and all the changes fall
  // in schema bench_0.
  return fmt::format(R"sql(
do $$
declare
  i integer;
begin
  for i in 1..{0} loop
    if i % 50 = 0 then
      case (i / 50) % 4
        when 0 then execute format('alter table bench_%s.t%s alter column code type varchar(40)', i % 5, i);
        when 1 then execute format('alter table bench_%s.t%s add column extra integer', i % 5, i);
        when 2 then execute format('alter index bench_%s.t%s_name_ix rename to t%s_name_ix2', i % 5, i, i);
        else execute format('alter table bench_%s.t%s alter column amount set default 1', i % 5, i);
      end case;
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

struct TLoadedPair {
  std::unique_ptr<TSchemaCompareProject> Project;
  double LoadSeconds = 0;
  int Tables = 0;
};

// Keyed by table count. PairOf hands out references into this map, which stay valid when further
// sizes are added because std::map does not move its elements.
std::map<int, TLoadedPair> g_pairs;
// A name is added only after its create statement has succeeded, so the cleanup in main touches
// just the databases this process made.
std::vector<std::string> g_databases;
// Set next to every SkipWithError call, so that main can turn a skipped benchmark into exit status
// 1.
bool g_failed = false;

std::unique_ptr<TSchemaCompareProject> NewProject() {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TPGConnection");
  project->SetTargetType("TPGConnection");
  project->CreateOptions();
  return project;
}

/// Generates the two databases of one size and loads them; the load time is kept.
TLoadedPair& PairOf(int Tables) {
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count; the lookup keeps those calls from generating and loading the pair again.
  auto found = g_pairs.find(Tables);
  if (found != g_pairs.end())
    return found->second;
  // The process id keeps runs on the same server apart: process 4242 with 1,000 tables uses
  // orv_cmp_bench_4242_1000_s and orv_cmp_bench_4242_1000_t.
  const std::string base = fmt::format("orv_cmp_bench_{}_{}", ::getpid(), Tables);
  auto admin = Connect(g_server.Database);
  admin->ExecSQL("create database " + base + "_s");
  g_databases.push_back(base + "_s");
  // The connection is a temporary that goes away at the end of this statement. PostgreSQL refuses
  // to copy a template database while other sessions are connected to it, so it must not be kept
  // open until the next create.
  Connect(base + "_s")->ExecSQL(GenerateCatalogSQL(Tables));
  // Copying the source as a template gives the target the same objects, so the statements run on
  // it afterwards are the only source of differences.
  admin->ExecSQL("create database " + base + "_t template " + base + "_s");
  g_databases.push_back(base + "_t");
  Connect(base + "_t")->ExecSQL(TargetChangesSQL(Tables));
  TLoadedPair pair;
  pair.Tables = Tables;
  pair.Project = NewProject();
  // The clock starts after both databases exist, so LoadSeconds covers the two loads, one after
  // the other, and none of the generation.
  const auto start = std::chrono::steady_clock::now();
  pair.Project->SetSourceSchema(Load(base + "_s"), false);
  pair.Project->SetTargetSchema(Load(base + "_t"), false);
  pair.LoadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return g_pairs.emplace(Tables, std::move(pair)).first->second;
}

/// The number of results of the top-level groups that differ.
int DifferingResults(const TCompareResults& Results) {
  // Every status except osSame counts, and a group that comes back null is passed over.
  int count = 0;
  for (int group_idx = 0; group_idx < Results.ResultGroups().Count(); ++group_idx)
    if (const TCompareResultGroup* group = Results.Group(group_idx))
      for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx)
        if (group->Result(result_idx)->Status() != TObjectStatus::osSame)
          ++count;
  return count;
}

void BM_CompareLoadedPair(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  // A pointer, because a reference could not be bound inside the try block and still be used after
  // it.
  TLoadedPair* pair = nullptr;
  try {
    pair = &PairOf(tables);
  } catch (const std::exception& error) {
    // SkipWithError only marks the run and does not leave the function, so the return is needed:
    // pair is still null here.
    g_failed = true;
    State.SkipWithError(error.what());
    return;
  }
  // Checked before timing: every changed table is found, nothing else.
  {
    // This engine lives in a block of its own and is destroyed before the timed loop starts.
    TCompareEngine engine(pair->Project.get());
    if (!engine.CompareSchemas()) {
      g_failed = true;
      State.SkipWithError(engine.ErrorMsg().c_str());
      return;
    }
    // Integer division counts the multiples of 50 up to the table count: 1,000 tables give 20, and
    // 20 tables give 0, in which case the two sides must compare as equal.
    const int expected = tables / 50;
    const int found = DifferingResults(*engine.CompareResults());
    if (found != expected) {
      g_failed = true;
      State.SkipWithError(fmt::format("{} differing objects found, {} expected", found, expected)
                              .c_str());
      return;
    }
  }
  for (auto _ : State) {
    // A fresh engine per iteration means no compare starts from the results of the one before;
    // making and destroying it is part of the measured time.
    TCompareEngine engine(pair->Project.get());
    benchmark::DoNotOptimize(engine.CompareSchemas());
  }
  // Only tables are counted, once for each side: 1,000 tables make 2,000 items per iteration,
  // whatever else the catalog holds.
  const size_t objects = pair->Project->SourceSchema()->Tables().Count() * 2;
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations() * objects));
  State.counters["load_s"] = pair->LoadSeconds;
  State.counters["peak_MiB"] = PeakMemoryMiB();
}

// The same shape of catalog built in memory, without a server: the compare alone.
std::unique_ptr<TSchema> GeneratedModel(int Tables, bool Target) {
  // Source and target go through the same steps, and only Target together with a table number
  // divisible by 50 makes a difference. That yields one changed table in 50, the count the
  // benchmark checks for.
  auto schema = std::make_unique<TPostgreSQLSchemaModel>();
  for (int table_idx = 1; table_idx <= Tables; ++table_idx) {
    auto table = std::make_unique<TPostgreSQLModelTable>();
    table->SetName("t" + std::to_string(table_idx));
    table->SetOwner("bench_" + std::to_string(table_idx % 5));
    const bool changed = Target && table_idx % 50 == 0;
    const char* const columns[][2] = {{"id", "integer"},       {"parent_id", "integer"},
                                      {"code", "varchar(20)"}, {"name", "text"},
                                      {"amount", "numeric(12,2)"}, {"flag", "boolean"},
                                      {"created", "timestamptz"}};
    int pos = 0;
    for (const auto& [name, type] : columns) {
      auto column = std::make_unique<TPostgreSQLModelColumn>();
      column->ColName = name;
      // pos is still the zero-based index at this point, so 2 means the third column, code; the
      // increment on the next line then stores its position as 3.
      column->SetDataType(changed && pos == 2 ? "varchar(40)" : type);
      column->ColPos = ++pos;
      // A plain back pointer to the owning table. It stays valid when the table is moved into the
      // schema, since only the unique_ptr moves and not the object.
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    auto key = std::make_unique<TPostgreSQLModelConstraint>();
    key->ConstraintName = table->GetName() + "_pkey";
    key->ConstraintType = TConstraintType::ctPrimary;
    auto key_col = std::make_unique<TConstraintCol>();
    key_col->ColName = "id";
    key_col->ColPos = 1;
    key->Columns().Add(std::move(key_col));
    table->Constraints().Add(std::move(key));
    // The index is given a name and a type but no columns, alike on both sides, so it adds no
    // difference.
    auto index = std::make_unique<TPostgreSQLModelIndex>();
    index->SetIndexName(table->GetName() + "_name_ix");
    index->IndexType = TIndexType::itIndex;
    table->Indexes().Add(std::move(index));
    schema->Tables().Add(std::move(table));
  }
  return schema;
}

void BM_CompareGeneratedModels(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  auto project = NewProject();
  project->SetSourceSchema(GeneratedModel(tables, /*Target=*/false), false);
  project->SetTargetSchema(GeneratedModel(tables, /*Target=*/true), false);
  {
    TCompareEngine engine(project.get());
    // The order matters: the results are read only if the compare itself succeeded.
    if (!engine.CompareSchemas() || DifferingResults(*engine.CompareResults()) != tables / 50) {
      g_failed = true;
      State.SkipWithError("the generated pair did not compare as expected");
      return;
    }
  }
  for (auto _ : State) {
    TCompareEngine engine(project.get());
    benchmark::DoNotOptimize(engine.CompareSchemas());
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations() * tables * 2));
  State.counters["peak_MiB"] = PeakMemoryMiB();
}

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  using namespace orv;
  benchmark::Initialize(&argc, argv);
  RegisterModelClasses();
  RegisterPostgreSQLClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  std::vector<int> sizes = {1000, 5000, 20000};
  std::string env = EnvText("ORV_COMPARE_BENCH_SIZES");
  if (env.empty())
    env = EnvText("ORV_BENCH_TABLES");
  if (!env.empty()) {
    // A given list replaces the default sizes instead of adding to them.
    sizes.clear();
    std::istringstream list(env);
    // atoi returns 0 for text that is not a number, so such entries are dropped along with zero
    // and negative ones: "1000,abc,20" gives 1000 and 20.
    for (std::string item; std::getline(list, item, ',');)
      if (const int size = std::atoi(item.c_str()); size > 0)
        sizes.push_back(size);
  }
  auto* generated =
      benchmark::RegisterBenchmark("Compare/generated_models", BM_CompareGeneratedModels);
  for (int size : sizes)
    generated->Arg(size);
  generated->Unit(benchmark::kMillisecond);
  std::optional<TBenchServer> server = ServerFromEnvironment();
  if (!server) {
    std::puts("the loaded-pair benchmarks need a PostgreSQL server (ORV_PG_* variables); not run");
  } else {
    // Copied before the loaded-pair benchmark is registered, because PairOf connects through
    // g_server once the benchmarks run.
    g_server = *server;
    RegisterPostgreSQLLoader();
    auto* bench = benchmark::RegisterBenchmark("Compare/loaded_pair", BM_CompareLoadedPair);
    for (int size : sizes)
      bench->Arg(size);
    bench->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Frees the loaded projects while main is still running, not during the destruction of globals,
  // whose order across source files is not fixed.
  g_pairs.clear();
  if (server) {
    try {
      auto admin = Connect(g_server.Database);
      // The admin session is on the configured database because PostgreSQL cannot drop the
      // database a session is connected to; force ends sessions still open on the dropped one.
      for (const std::string& database : g_databases)
        admin->ExecSQL("drop database if exists " + database + " with (force)");
    } catch (const std::exception& error) {
      // A failed cleanup is only printed; the exit status still tells whether the benchmarks
      // succeeded.
      std::fprintf(stderr, "cleaning up: %s\n", error.what());
    }
  }
  return g_failed ? 1 : 0;
}
