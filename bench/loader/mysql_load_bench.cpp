// Loading generated MariaDB catalogs of 1,000 and 5,000 tables through the MySQL loader, beside
// the statements the loader sends run bare (rows read and thrown away) and, for scale, one
// statement per table. With ORV_MY_SLOW_LOG=1 it also prints the server's own time for each
// statement of one load, from the slow log (long_query_time=0, written to mysql.slow_log).
//
// The server comes from ORV_MY_HOST, ORV_MY_PORT, ORV_MY_USER, ORV_MY_PASSWORD (as scripts/test
// exports them); without them the program says so and ends (it has its own main:
// ORV_BENCH_OWN_MAIN). It creates databases of its own and drops them at the end.
// ORV_BENCH_TABLES replaces the two sizes by one.
//
// BM_MySQLLoadSaveBesideBare sets the program's work beside the bare statements in the same run,
// ORV_BENCH_REPEATS times in turn (default 3; the medians): one load and the save of its
// snapshot beside one side's bare statements, and two loads at once (both sides of a
// comparison, one database read twice) beside the bare statements of both at once, each bare run
// on a plain connection of the database layer (as BM_MySQLBareReads) and through `mariadb`
// clients; the snapshot's size and the peak memory of a load and save.

#include "../support/client_run.h"
#include "../support/mysql_bare_client.h"
#include "../support/mysql_bench_server.h"
#include "../support/peak_memory.h"
#include "loader/snapshot_load.h"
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

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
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

/// Loads Database once; the statements it sent, with their values, when Statements is given;
/// and saves the schema as the snapshot SaveTo when that is given.
bool LoadOnce(const std::string& Database, size_t& Tables,
              std::vector<db::TFixtureEntry>* Statements, std::string& Error,
              const std::filesystem::path& SaveTo = {}, double* SaveSeconds = nullptr) {
  auto description = Description(Database);
  // The program's own session unless the statements are recorded: through a recording
  // connection every statement runs on it, one after the other.
  std::unique_ptr<db::TDbConnection> driver;
  db::TRecordingConnection* recording = nullptr;
  if (Statements) {
    auto wrapped = std::make_unique<db::TRecordingConnection>(db::CreateConnection(db::TDbProvider::dpMySQL));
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
  if (!SaveTo.empty()) {
    description->SnapshotName = SaveTo.string();
    bool saved = false;
    const auto started = std::chrono::steady_clock::now();
    const std::string message = SaveSnapshotFile(load.Schema(), *description, SaveTo.parent_path().string(), saved);
    if (SaveSeconds)
      *SaveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!saved) {
      Error = message;
      return false;
    }
  }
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

/// Runs Statements on a plain connection to Database, each row read and thrown away; the rows.
size_t BareRead(const std::string& Database, const std::vector<db::TFixtureEntry>& Statements) {
  auto connection = Connect(Database);
  size_t rows = 0;
  for (const db::TFixtureEntry& statement : Statements) {
    auto query = connection->CreateQuery();
    query->SetSQL(statement.Sql);
    for (const db::TDbValue& value : statement.Params)
      query->AddParam(value);
    for (query->Open(); !query->Eof(); query->Next())
      ++rows;
  }
  return rows;
}

// The loader's statements on a plain connection, each row read and thrown away.
void BM_MySQLBareReads(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  const std::vector<db::TFixtureEntry>& statements = g_statements[tables];
  size_t rows = 0;
  for (auto _ : State)
    rows = BareRead(DatabaseFor(tables), statements);
  State.counters["statements"] = static_cast<double>(statements.size());
  State.counters["rows"] = static_cast<double>(rows);
}

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

/// Runs Work on Count threads at once; the wall time.
template <typename TWork> double AtOnce(int Count, TWork&& Work) {
  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> threads;
    for (int k = 0; k < Count; ++k)
      threads.emplace_back([&, k] { Work(k); });
  }
  return Seconds(start);
}

int Repeats() {
  const int repeats = std::atoi(EnvText("ORV_BENCH_REPEATS").c_str());
  return repeats > 0 ? repeats : 3;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The program's load and save, and its two loads at once, each beside its bare statements.
void LoadSaveBesideBare(benchmark::State& State) {
  const int tables = static_cast<int>(State.range(0));
  const std::string database = DatabaseFor(tables);
  const std::vector<db::TFixtureEntry>& statements = g_statements[tables];
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") /
                                       fmt::format("orv-my-save-bench-{}", ::getpid());
  std::filesystem::create_directories(folder);
  const std::filesystem::path snapshot = folder / "snapshot.xml";
  std::vector<double> bare, bare_client, save, save_only, bare_pair, bare_pair_client, pair, ratio_save, ratio_pair;
  double peak_mib = 0;
  std::error_code ignored;
  std::string error;
  const auto fail = [&](const std::string& Why) {
    g_failed = true;
    State.SkipWithError(Why.c_str());
  };
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      auto start = std::chrono::steady_clock::now();
      BareRead(database, statements);
      bare.push_back(Seconds(start));
      const std::vector<bench::TClientRun> one{{database, statements}};
      bare_client.push_back(bench::RunClientsAtOnce(g_server.Host, g_server.Port, g_server.User, g_server.Password,
                                                    one, folder.string())
                                .WallSeconds);
      size_t loaded = 0;
      // What earlier loads freed goes back to the system, so that the peak is the load's own.
      malloc_trim(0);
      ResetPeak();
      const size_t before = bench::ResidentKiB();
      start = std::chrono::steady_clock::now();
      double save_seconds = 0;
      if (!LoadOnce(database, loaded, nullptr, error, snapshot, &save_seconds)) {
        fail(error);
        return;
      }
      save.push_back(Seconds(start));
      save_only.push_back(save_seconds);
      peak_mib = std::max(peak_mib, static_cast<double>(bench::PeakResidentKiB() - before) / 1024.0);
      ratio_save.push_back(save.back() / bare.back());
      bare_pair.push_back(AtOnce(2, [&](int) { BareRead(database, statements); }));
      const std::vector<bench::TClientRun> two{{database, statements}, {database, statements}};
      bare_pair_client.push_back(bench::RunClientsAtOnce(g_server.Host, g_server.Port, g_server.User,
                                                         g_server.Password, two, folder.string())
                                     .WallSeconds);
      std::string errors[2];
      pair.push_back(AtOnce(2, [&](int Side) {
        size_t count = 0;
        LoadOnce(database, count, nullptr, errors[Side]);
      }));
      for (const std::string& side_error : errors)
        if (!side_error.empty()) {
          fail(side_error);
          return;
        }
      ratio_pair.push_back(pair.back() / bare_pair.back());
    }
    State.SetIterationTime(bench::Median(save));
  }
  State.counters["snapshot_MB"] = static_cast<double>(std::filesystem::file_size(snapshot, ignored)) / 1e6;
  std::filesystem::remove_all(folder, ignored);
  State.counters["runs"] = static_cast<double>(save.size());
  State.counters["bare_s"] = bench::Median(bare);
  State.counters["bare_client_s"] = bench::Median(bare_client);
  State.counters["load_save_s"] = bench::Median(save);
  State.counters["save_only_s"] = bench::Median(save_only);
  State.counters["save_ratio"] = bench::Median(save) / bench::Median(bare);
  State.counters["paired_save_ratio"] = bench::Median(ratio_save);
  State.counters["save_client_ratio"] = bench::Median(save) / bench::Median(bare_client);
  State.counters["bare_both_s"] = bench::Median(bare_pair);
  State.counters["bare_both_client_s"] = bench::Median(bare_pair_client);
  State.counters["load_both_s"] = bench::Median(pair);
  State.counters["both_ratio"] = bench::Median(pair) / bench::Median(bare_pair);
  State.counters["paired_both_ratio"] = bench::Median(ratio_pair);
  State.counters["both_client_ratio"] = bench::Median(pair) / bench::Median(bare_pair_client);
  State.counters["load_save_peak_MiB"] = peak_mib;
}

// A client that cannot be started or a server that refuses ends the benchmark with the reason.
void BM_MySQLLoadSaveBesideBare(benchmark::State& State) {
  try {
    LoadSaveBesideBare(State);
  } catch (const std::exception& error) {
    g_failed = true;
    State.SkipWithError(error.what());
  }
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
  const db::TDbValue database(DatabaseFor(Tables));
  query->AddParam(database);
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
          {"BM_MySQLOneStatementPerTable", BM_MySQLOneStatementPerTable},
          {"BM_MySQLLoadSaveBesideBare", BM_MySQLLoadSaveBesideBare}};
      for (const auto& [name, function] : benches) {
        auto* bench = benchmark::RegisterBenchmark(name, function);
        bench->Arg(tables)->ArgName("tables")->Unit(benchmark::kMillisecond);
        // The paired benchmark runs its own repeats and reports their medians.
        if (function == BM_MySQLLoadSaveBesideBare)
          bench->UseManualTime()->Iterations(1);
        else
          bench->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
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
