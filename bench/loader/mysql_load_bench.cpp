// Loading generated MariaDB catalogs of 1,000 and 5,000 tables through the MySQL loader, beside
// the statements the loader sends run bare (rows read and thrown away) and, for scale, one
// statement per table. With ORV_MY_SLOW_LOG=1 it also prints the server's own time for each
// statement of one load, from the slow log (long_query_time=0, written to mysql.slow_log).
//
// The server comes from ORV_MY_HOST, ORV_MY_PORT, ORV_MY_USER, ORV_MY_PASSWORD (as scripts/test
// exports them); without them the program says so and ends (it has its own main:
// ORV_BENCH_OWN_MAIN). It creates databases of its own and drops them at the end.
// ORV_BENCH_TABLES replaces the two sizes by one.

#include "../support/mysql_bench_server.h"
#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "db/fixture_file.h"
#include "db/recording_connection.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "core/alert_list.h"
#include "model/model_classes.h"
#include "model/mysql_connection.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv {

namespace {

bench::TMySQLBenchServer g_server;
bool g_failed = false;

std::string EnvText(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::string(value) : std::string();
}

std::string DatabaseFor(int Tables) {
  return fmt::format("orv_my_bench_{}_{}", ::getpid(), Tables);
}

db::TDbConnectParams Params(const std::string& Database) { return g_server.Params(Database); }

std::unique_ptr<db::TDbConnection> Connect(const std::string& Database) {
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  connection->Open(Params(Database));
  return connection;
}

// The shape of the PostgreSQL benchmark's catalog as MariaDB has it: per table 12 or 13
// columns, a primary key, a unique key and a two-column index (about 2.5 index columns per
// table), a foreign key on every second table, a check on every fourth, a view on every fifth.
void Generate(db::TDbConnection& Connection, int Tables) {
  for (int i = 1; i <= Tables; ++i) {
    std::string columns;
    const int extra = 6 + i % 2;
    for (int c = 0; c < extra; ++c)
      columns += fmt::format(", c{} varchar(40) default 'x{}'", c, c);
    Connection.ExecSQL(fmt::format(
        "create table t{0} (id int primary key, parent_id int, code varchar(20) not null, "
        "name text not null, amount decimal(12,2) default 0, flag tinyint(1) not null default 0"
        "{1}, unique key t{0}_code (code), key t{0}_ix (parent_id, amount){2}{3}) engine=InnoDB",
        i, columns,
        i > 1 && i % 2 == 0
            ? fmt::format(", constraint t{0}_fk foreign key (parent_id) references t{1} (id)", i,
                          i - 1)
            : std::string(),
        i % 4 == 0 ? fmt::format(", constraint t{}_chk check (amount >= 0)", i) : std::string()));
    if (i % 5 == 0)
      Connection.ExecSQL(fmt::format(
          "create view v{0} as select t.id, t.name, t.code from t{0} t where t.flag = 0", i));
  }
}

std::unique_ptr<TMySQLConnection> Description(const std::string& Database) {
  auto connection = std::make_unique<TMySQLConnection>();
  connection->SetServerName(g_server.Host);
  connection->Port = g_server.Port;
  connection->SetUserName(g_server.User);
  connection->SetPassword(g_server.Password);
  connection->SetDatabase(Database);
  return connection;
}

/// Loads Database once; the statements it sent, with their values, when Statements is given.
bool LoadOnce(const std::string& Database, size_t& Tables,
              std::vector<db::TFixtureEntry>* Statements, std::string& Error) {
  auto description = Description(Database);
  std::unique_ptr<db::TDbConnection> driver = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TRecordingConnection* recording = nullptr;
  if (Statements) {
    auto wrapped = std::make_unique<db::TRecordingConnection>(std::move(driver));
    recording = wrapped.get();
    driver = std::move(wrapped);
  }
  TMySQLPhysicalConnect connect(std::move(driver));
  connect.SetConnection(description.get());
  TMySQLLoad load(&connect, nullptr);
  if (!load.LoadSchema()) {
    Error = load.ErrorMsg();
    if (Error.empty() && load.SchemaAlerts() && load.SchemaAlerts()->Count() > 0)
      Error = load.SchemaAlerts()->Items(0)->Msg;
    return false;
  }
  Tables = static_cast<size_t>(load.Schema()->Tables().Count());
  if (recording)
    *Statements = recording->Entries();
  return true;
}

std::map<int, std::vector<db::TFixtureEntry>> g_statements;

void BM_MySQLLoadThroughLoader(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  size_t loaded = 0;
  for (auto _ : State) {
    std::string error;
    if (!LoadOnce(DatabaseFor(tables), loaded, nullptr, error)) {
      g_failed = true;
      State.SkipWithError(error.c_str());
      return;
    }
  }
  State.counters["tables"] = static_cast<double>(loaded);
}

// The loader's statements on a plain connection, each row read and thrown away.
void BM_MySQLBareReads(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  const std::vector<db::TFixtureEntry>& statements = g_statements[tables];
  size_t rows = 0;
  for (auto _ : State) {
    auto connection = Connect(DatabaseFor(tables));
    rows = 0;
    for (const db::TFixtureEntry& statement : statements) {
      auto query = connection->CreateQuery();
      query->SetSQL(statement.Sql);
      for (const db::TDbValue& value : statement.Params)
        query->AddParam(value);
      for (query->Open(); !query->Eof(); query->Next())
        ++rows;
    }
  }
  State.counters["statements"] = static_cast<double>(statements.size());
  State.counters["rows"] = static_cast<double>(rows);
}

// What one statement per table would cost: the columns of each table read alone.
void BM_MySQLOneStatementPerTable(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  for (auto _ : State) {
    auto connection = Connect(DatabaseFor(tables));
    for (int i = 1; i <= tables; ++i) {
      auto query = connection->CreateQuery();
      query->SetSQL("select count(*) from INFORMATION_SCHEMA.COLUMNS where TABLE_SCHEMA = ? "
                    "and TABLE_NAME = ?");
      query->AddParam(DatabaseFor(tables));
      query->AddParam(fmt::format("t{}", i));
      query->Open();
      benchmark::DoNotOptimize(query->AsString(0));
    }
  }
}

// The server's time for each statement of one load, as its slow log records it.
void PrintServerTimes(int Tables) {
  auto admin = Connect("");
  admin->ExecSQL("set global log_output = 'TABLE'");
  admin->ExecSQL("truncate table mysql.slow_log");
  admin->ExecSQL("set global long_query_time = 0");
  admin->ExecSQL("set global slow_query_log = 1");
  size_t loaded = 0;
  std::string error;
  const bool ok = LoadOnce(DatabaseFor(Tables), loaded, nullptr, error);
  admin->ExecSQL("set global slow_query_log = 0");
  if (!ok)
    return;
  auto query = admin->CreateQuery();
  query->SetSQL("select time_to_sec(query_time) + microsecond(query_time) / 1e6, "
                "left(replace(convert(sql_text using utf8mb4), '\\n', ' '), 110) "
                "from mysql.slow_log where db = ? order by start_time");
  query->AddParam(DatabaseFor(Tables));
  std::map<std::string, std::pair<int, double>> shown; // per-object statements summed
  double total = 0;
  std::printf("server time per statement of one load of %d tables (slow log):\n", Tables);
  for (query->Open(); !query->Eof(); query->Next()) {
    const double seconds = query->AsFloat(0);
    total += seconds;
    std::string text = query->AsString(1);
    if (text.starts_with("SHOW CREATE")) {
      const std::string kind = text.substr(0, text.find('`'));
      shown[kind].first++;
      shown[kind].second += seconds;
      continue;
    }
    std::printf("  %8.3f s  %s\n", seconds, text.c_str());
  }
  for (const auto& [kind, sum] : shown)
    std::printf("  %8.3f s  %s... (%d statements)\n", sum.second, kind.c_str(), sum.first);
  std::printf("  %8.3f s  in all\n", total);
}

std::vector<int> Sizes() {
  if (const int tables = std::atoi(EnvText("ORV_BENCH_TABLES").c_str()); tables > 0)
    return {tables};
  return {1000, 5000};
}

} // namespace

} // namespace orv

int main(int argc, char** argv) {
  using namespace orv;
  benchmark::Initialize(&argc, argv);
  g_server = bench::TMySQLBenchServer::FromEnvironment();
  if (!g_server.Usable()) {
    std::printf("mysql_load_bench: no MariaDB server in ORV_MY_HOST, ORV_MY_PORT, ORV_MY_USER "
                "and ORV_MY_PASSWORD; nothing measured.\n");
    return 0;
  }
  RegisterModelClasses();
  RegisterMySQLLoader();
  int status = 0;
  const std::vector<int> sizes = Sizes();
  try {
    auto admin = Connect("");
    for (const int tables : sizes) {
      admin->ExecSQL("create database " + DatabaseFor(tables));
      const auto started = std::chrono::steady_clock::now();
      Generate(*Connect(DatabaseFor(tables)), tables);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      std::printf("mysql_load_bench: generated %d tables in %.1f s\n", tables, took.count());
      size_t loaded = 0;
      std::string error;
      if (!LoadOnce(DatabaseFor(tables), loaded, &g_statements[tables], error))
        throw std::runtime_error("the load failed: " + error);
      const std::pair<const char*, void (*)(benchmark::State&)> benches[] = {
          {"BM_MySQLLoadThroughLoader", BM_MySQLLoadThroughLoader},
          {"BM_MySQLBareReads", BM_MySQLBareReads},
          {"BM_MySQLOneStatementPerTable", BM_MySQLOneStatementPerTable}};
      for (const auto& [name, function] : benches) {
        auto* bench = benchmark::RegisterBenchmark(name, function);
        bench->Arg(tables)->ArgName("tables")->Unit(benchmark::kMillisecond)->UseRealTime();
        bench->MeasureProcessCPUTime()->Iterations(3);
      }
    }
    benchmark::RunSpecifiedBenchmarks();
    if (EnvText("ORV_MY_SLOW_LOG") == "1")
      for (const int tables : sizes)
        PrintServerTimes(tables);
    if (g_failed)
      status = 1;
    for (const int tables : sizes)
      admin->ExecSQL("drop database " + DatabaseFor(tables));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mysql_load_bench: %s\n", error.what());
    status = 1;
  }
  benchmark::Shutdown();
  return status;
}
