// A MariaDB synchronisation script for two generated schemas of 5,000 tables (each table with
// five columns, a primary key, a unique key, an index and a foreign key to the table before it;
// a view over every tenth table), where every tenth table of the target differs (a changed
// column type, a missing column, another index or a dropped foreign key, in turn). Each phase
// runs once and is timed: loading both sides (at once, as the program does), comparing,
// scripting; the closing note gives the time of each phase, the script's size and the process's peak memory (and its rise during the
// run). Beside it runs the baseline: the catalog statements of both sides' loads (recorded from
// one more load of each), sent at once through two `mariadb` clients with their output thrown
// away; the note gives the run's wall time over the baseline's and the clients' peak memory.
//
// On a machine shared with others one run says little: ORV_BENCH_REPEATS=N runs the program and
// the baseline N times in turn (default 1); the figures are then the medians, and paired_ratio
// the median of each run over the baseline run just after it.
//
// The server comes from ORV_MY_HOST, ORV_MY_PORT, ORV_MY_USER and ORV_MY_PASSWORD; without them
// the benchmark says so and only the program's other benchmarks run. ORV_BENCH_TABLES gives
// another size. ORV_BENCH_KEEP=1 keeps both databases under fixed names for a later run, which
// builds them only when they are not there yet (to set two builds of the program side by side).
// The program has its own main (ORV_BENCH_OWN_MAIN).

#include "../support/mysql_bare_client.h"
#include "../support/peak_memory.h"
#include "script/mysql/mysql_make_script_engine.h"
#include "script/script_handler.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "db/recording_connection.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

struct TServer {
  std::string Host, User, Password;
  int Port = 0;
};

std::string Env(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? value : "";
}

std::optional<TServer> ServerFromEnvironment() {
  TServer server{Env("ORV_MY_HOST"), Env("ORV_MY_USER"), Env("ORV_MY_PASSWORD"),
                 std::atoi(Env("ORV_MY_PORT").c_str())};
  if (server.Host.empty() || server.Port <= 0 || server.User.empty())
    return std::nullopt;
  return server;
}

std::unique_ptr<db::TDbConnection> Connect(const TServer& Server, const std::string& Database) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpMySQL;
  params.Host = Server.Host;
  params.Port = Server.Port;
  params.User = Server.User;
  params.Password = Server.Password;
  params.Database = Database;
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  connection->Open(params);
  return connection;
}

/// The tables of one side; Changed alters every tenth table.
std::vector<std::string> CatalogSQL(int Tables, bool Changed) {
  std::vector<std::string> sql;
  for (int i = 1; i <= Tables; ++i) {
    const int change = Changed && i % 10 == 0 ? (i / 10) % 4 + 1 : 0;
    std::string columns = fmt::format(
        "id INT NOT NULL AUTO_INCREMENT, code VARCHAR(20) NOT NULL, amount {} DEFAULT 0, "
        "note VARCHAR(100) DEFAULT 'n''{}'{}, parent_id INT",
        change == 1 ? "BIGINT" : "INT", i, change == 2 ? "" : ", created DATETIME");
    std::string keys = fmt::format(", PRIMARY KEY (id), UNIQUE KEY u_{0} (code), KEY k_{0} ({1})",
                                   i, change == 3 ? "note" : "amount");
    if (i > 1 && change != 4)
      keys += fmt::format(", CONSTRAINT fk_{0} FOREIGN KEY (parent_id) REFERENCES t_{1} (id)", i,
                          i - 1);
    else
      keys += fmt::format(", KEY p_{0} (parent_id)", i);
    sql.push_back(fmt::format("CREATE TABLE t_{} ({}{}) ENGINE=InnoDB", i, columns, keys));
    if (i % 10 == 5)
      sql.push_back(fmt::format("CREATE VIEW v_{0} AS SELECT id, code, amount FROM t_{0}{1}", i,
                                Changed && i % 20 == 5 ? " WHERE amount > 0" : ""));
  }
  return sql;
}

using bench::PeakResidentKiB;

struct TPhases {
  double LoadSeconds = 0, CompareSeconds = 0, ScriptSeconds = 0, WallSeconds = 0;
  std::size_t PeakRiseKiB = 0;
  std::size_t ScriptBytes = 0, Differences = 0;
  std::string Failure;
};

std::unique_ptr<TMySQLConnection> ConnectionTo(const TServer& Server, const std::string& Name) {
  auto connection = std::make_unique<TMySQLConnection>();
  connection->SetServerName(Server.Host);
  connection->Port = Server.Port;
  connection->SetUserName(Server.User);
  connection->SetPassword(Server.Password);
  connection->SetDatabase(Name);
  connection->SetSavePassword(true);
  return connection;
}

/// Loads Name; the statements the load sent when Statements is given.
std::unique_ptr<TSchema> Load(const TServer& Server, const std::string& Name, TOptions& Options,
                              std::vector<db::TFixtureEntry>* Statements = nullptr) {
  auto connection = ConnectionTo(Server, Name);
  std::unique_ptr<db::TDbConnection> driver;
  db::TRecordingConnection* recording = nullptr;
  if (Statements) {
    auto wrapped = std::make_unique<db::TRecordingConnection>(
        db::CreateConnection(db::TDbProvider::dpMySQL));
    recording = wrapped.get();
    driver = std::move(wrapped);
  }
  TMySQLPhysicalConnect physical(std::move(driver));
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  loader.LoadOptions = &Options;
  if (!loader.LoadSchema())
    throw std::runtime_error("load of " + Name + " failed: " + loader.ErrorMsg());
  if (recording)
    *Statements = recording->Entries();
  return loader.TakeSchema();
}

using TClock = std::chrono::steady_clock;
double Since(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

TPhases RunOnce(const TServer& Server, const std::string& Source, const std::string& Target) {
  TPhases phases;
  const std::size_t residentBefore = bench::ResidentKiB();
  const auto runStart = TClock::now();
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  auto start = TClock::now();
  {
    // Both sides load at once, each on a thread of its own, as the program's run loads them.
    std::unique_ptr<TSchema> schemas[2];
    std::string failures[2];
    const std::string* names[2] = {&Source, &Target};
    {
      std::vector<std::jthread> loads;
      for (int side = 0; side < 2; ++side)
        loads.emplace_back([&, side] {
          try {
            schemas[side] = Load(Server, *names[side], *project->Options());
          } catch (const std::exception& error) {
            failures[side] = error.what();
          }
        });
    }
    for (const std::string& failure : failures)
      if (!failure.empty()) {
        phases.Failure = failure;
        return phases;
      }
    project->SetSourceSchema(std::move(schemas[0]), false);
    project->SetTargetSchema(std::move(schemas[1]), false);
  }
  phases.LoadSeconds = Since(start);
  start = TClock::now();
  TCompareEngine engine(project.get());
  if (!engine.CompareSchemas()) {
    phases.Failure = "compare failed: " + engine.ErrorMsg();
    return phases;
  }
  phases.CompareSeconds = Since(start);
  TCompareResults& results = *engine.CompareResults();
  for (int g = 0; g < results.ResultGroups().Count(); ++g)
    if (TCompareResultGroup* group = results.Group(g))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item)) {
          result->SetSelected(result->Status() != TObjectStatus::osSame);
          phases.Differences += result->Status() != TObjectStatus::osSame;
        }
  start = TClock::now();
  TScriptHandler handler(project.get(), static_cast<TPreferences*>(nullptr));
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srProjectDone) {
      std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data);
      phases.ScriptBytes = result->ActiveScript.size();
    } else {
      phases.Failure = CommandText(Data);
    }
  };
  handler.BuildSchemaScript();
  phases.ScriptSeconds = Since(start);
  phases.WallSeconds = Since(runStart);
  phases.PeakRiseKiB = PeakResidentKiB() - std::min(PeakResidentKiB(), residentBefore);
  return phases;
}

struct TFixture {
  TServer Server;
  std::string Source, Target;
  int Tables = 5000;
  double BuildSeconds = 0;
};
std::optional<TFixture> g_fixture;
TPhases g_last;
bench::TClientFigures g_bare;

/// Both sides' catalog statements, recorded from one more load of each.
std::vector<bench::TClientRun> BareStatements(const TFixture& Fixture) {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  std::vector<bench::TClientRun> runs{{Fixture.Source, {}}, {Fixture.Target, {}}};
  for (bench::TClientRun& run : runs)
    Load(Fixture.Server, run.Database, *project->Options(), &run.Statements);
  return runs;
}

/// The baseline: both sides' catalog statements through two clients at once.
bench::TClientFigures BareRun(const TFixture& Fixture, const std::vector<bench::TClientRun>& Runs) {
  const char* folder = std::getenv("TMPDIR");
  return bench::RunClientsAtOnce(Fixture.Server.Host, Fixture.Server.Port, Fixture.Server.User,
                                 Fixture.Server.Password, Runs, folder ? folder : "/tmp");
}

int Repeats() {
  const int repeats = std::atoi(Env("ORV_BENCH_REPEATS").c_str());
  return repeats > 0 ? repeats : 1;
}

double MedianOf(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const size_t n = Values.size();
  return n == 0 ? 0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

/// The medians of the repeated runs.
struct TMedians {
  double Load = 0, Compare = 0, Script = 0, Wall = 0, Bare = 0, PairedRatio = 0;
};
TMedians g_medians;

// Tables are created by several connections at once, foreign key checks off so that a table may
// come before the one its key refers to: the server spends most of a CREATE TABLE on its files.
void Build(TFixture& Fixture) {
  auto admin = Connect(Fixture.Server, "");
  const auto start = TClock::now();
  constexpr int Builders = 8;
  for (const auto& [name, changed] : {std::pair{Fixture.Source, false},
                                      std::pair{Fixture.Target, true}}) {
    admin->ExecSQL("DROP DATABASE IF EXISTS " + admin->QuoteIdentifier(name));
    admin->ExecSQL("CREATE DATABASE " + admin->QuoteIdentifier(name) +
                   " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    const std::vector<std::string> statements = CatalogSQL(Fixture.Tables, changed);
    std::vector<std::thread> builders;
    std::vector<std::string> failures(Builders);
    for (int b = 0; b < Builders; ++b)
      builders.emplace_back([&, b, database = name] {
        try {
          auto connection = Connect(Fixture.Server, database);
          connection->ExecSQL("SET foreign_key_checks = 0");
          // A view follows its table in the list: both go to the same builder.
          int table = 0;
          for (const std::string& statement : statements) {
            table += statement.starts_with("CREATE TABLE");
            if (table % Builders == b)
              connection->ExecSQL(statement);
          }
        } catch (const std::exception& error) {
          failures[b] = error.what();
        }
      });
    for (std::thread& builder : builders)
      builder.join();
    for (const std::string& failure : failures)
      if (!failure.empty())
        throw std::runtime_error("building " + name + " failed: " + failure);
  }
  Fixture.BuildSeconds = Since(start);
}

/// Whether both databases of a kept fixture are there, the target's last table included.
bool Built(const TFixture& Fixture) {
  auto admin = Connect(Fixture.Server, "");
  auto query = admin->CreateQuery();
  query->SetSQL("select count(*) from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA in (?, ?) "
                "and TABLE_NAME = ?");
  query->AddParam(db::TDbValue(Fixture.Source));
  query->AddParam(db::TDbValue(Fixture.Target));
  query->AddParam(db::TDbValue(fmt::format("t_{}", Fixture.Tables)));
  query->Open();
  return query->AsString(0) == "2";
}

void DropAll(TFixture& Fixture) {
  try {
    auto admin = Connect(Fixture.Server, "");
    admin->ExecSQL("DROP DATABASE IF EXISTS " + admin->QuoteIdentifier(Fixture.Source));
    admin->ExecSQL("DROP DATABASE IF EXISTS " + admin->QuoteIdentifier(Fixture.Target));
  } catch (...) {
  }
}

void BM_MySQLSyncScript(benchmark::State& State) {
  std::vector<bench::TClientRun> statements;
  try {
    statements = BareStatements(*g_fixture);
  } catch (const std::exception& error) {
    State.SkipWithError(error.what());
    return;
  }
  std::vector<double> load, compare, script, wall, bare, ratios;
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      g_last = RunOnce(g_fixture->Server, g_fixture->Source, g_fixture->Target);
      if (!g_last.Failure.empty()) {
        State.SkipWithError(g_last.Failure.c_str());
        return;
      }
      try {
        g_bare = BareRun(*g_fixture, statements);
      } catch (const std::exception& error) {
        State.SkipWithError(error.what());
        return;
      }
      load.push_back(g_last.LoadSeconds);
      compare.push_back(g_last.CompareSeconds);
      script.push_back(g_last.ScriptSeconds);
      wall.push_back(g_last.WallSeconds);
      bare.push_back(g_bare.WallSeconds);
      ratios.push_back(g_last.WallSeconds / g_bare.WallSeconds);
    }
    g_medians = {MedianOf(load), MedianOf(compare), MedianOf(script), MedianOf(wall), MedianOf(bare),
                 MedianOf(ratios)};
    State.SetIterationTime(g_medians.Wall);
  }
  State.counters["runs"] = static_cast<double>(wall.size());
  State.counters["load_s"] = g_medians.Load;
  State.counters["compare_s"] = g_medians.Compare;
  State.counters["script_s"] = g_medians.Script;
  State.counters["script_bytes"] = static_cast<double>(g_last.ScriptBytes);
  State.counters["differences"] = static_cast<double>(g_last.Differences);
  State.counters["peak_rise_MiB"] = static_cast<double>(g_last.PeakRiseKiB) / 1024.0;
  State.counters["bare_s"] = g_medians.Bare;
  State.counters["ratio"] = g_medians.Bare > 0 ? g_medians.Wall / g_medians.Bare : 0;
  State.counters["paired_ratio"] = g_medians.PairedRatio;
  State.counters["client_MiB"] = static_cast<double>(g_bare.MaxClientKiB) / 1024.0;
}

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  using namespace orv;
  benchmark::Initialize(&argc, argv);
  std::optional<TServer> server = ServerFromEnvironment();
  if (!server) {
    std::cout << "MySQL script benchmark skipped: no MariaDB server in ORV_MY_*\n";
  } else {
    RegisterModelClasses();
    RegisterMySQLClasses();
    RegisterOptionClasses();
    RegisterProjectClasses();
    RegisterMySQLLoader();
    InstallMySQLScriptServices();
    TFixture fixture;
    fixture.Server = *server;
    if (const std::string tables = Env("ORV_BENCH_TABLES"); !tables.empty())
      fixture.Tables = std::max(1, std::atoi(tables.c_str()));
    const bool keep = Env("ORV_BENCH_KEEP") == "1";
    const std::string suffix = keep ? std::to_string(fixture.Tables) : std::to_string(::getpid());
    fixture.Source = "orv_sync_bench_s_" + suffix;
    fixture.Target = "orv_sync_bench_t_" + suffix;
    if (!keep || !Built(fixture))
      Build(fixture);
    g_fixture = fixture;
    benchmark::RegisterBenchmark(fmt::format("MySQLSync/tables:{}", fixture.Tables).c_str(),
                                 BM_MySQLSyncScript)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_fixture) {
    std::cout << fmt::format(
        "MySQL sync of {} tables: building both databases {:.1f} s; load (both sides) {:.2f} s, "
        "compare {:.2f} s, script {:.2f} s; whole run {:.2f} s (medians); {} differences, script {} bytes; "
        "peak memory {} MiB, its rise during the run {} MiB\n"
        "bare catalog statements of both sides, two mariadb clients at once: {:.2f} s (run / "
        "bare {:.2f}x, paired {:.2f}x), largest client's peak memory {:.1f} MiB\n",
        g_fixture->Tables, g_fixture->BuildSeconds, g_medians.Load, g_medians.Compare,
        g_medians.Script, g_medians.Wall, g_last.Differences, g_last.ScriptBytes,
        PeakResidentKiB() / 1024, g_last.PeakRiseKiB / 1024, g_medians.Bare,
        g_medians.Bare > 0 ? g_medians.Wall / g_medians.Bare : 0.0, g_medians.PairedRatio,
        static_cast<double>(g_bare.MaxClientKiB) / 1024.0);
    if (Env("ORV_BENCH_KEEP") != "1")
      DropAll(*g_fixture);
  }
  return 0;
}
