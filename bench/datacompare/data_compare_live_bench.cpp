// ORV_BENCH_OWN_MAIN: the live comparison of a table pair on the PostgreSQL and the MariaDB test
// servers (ORV_PG_* and ORV_MY_* variables), beside the time to read both sides sorted in
// parallel: PostgreSQL through COPY (SELECT ... ORDER BY ...) TO STDOUT, MariaDB through an
// ordered SELECT read to its end; then the data script of the differences is written and timed.
// The pair has ORV_DC_LIVE_BENCH_ROWS rows (default 2,000,000) and 3,400 differences (1,000
// updates, 1,200 inserts, 1,200 deletes for the script); its tables live in scratch databases
// that are dropped afterwards.
// Without the variables the live benchmarks are skipped with a message. With
// ORV_DC_LIVE_BENCH_KEEP=1 the scratch databases keep a fixed name and stay after the run, and a
// later run with the same row total reads them again instead of seeding anew (for comparing two
// builds on one pair of tables).
// On a machine loaded by others one read and one compare say little: ORV_DC_LIVE_BENCH_REPEATS=N
// runs the sorted read and the compare N times in turn; the times are then the medians, and
// best_ratio is the best compare beside the best read (the runs the load disturbed least).
// cpu_ratio sets the client's CPU time of the compare beside that of the sorted read, a figure
// the load of others on the machine hardly moves.
// For PostgreSQL each run also times the plain client's read of both tables at once (two psql
// processes, each a \copy of the sorted SELECT to /dev/null): psql_copy_s, and psql_ratio and
// psql_ratio_with_script beside it.

#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "db/connection_factory.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace orv {
namespace {

struct TServerEnv {
  bool Found = false;
  db::TDbConnectParams Params;
};

TServerEnv ServerFrom(const char* Prefix, db::TDbProvider Provider) {
  auto get = [&](const char* Name) {
    const char* value = std::getenv(fmt::format("{}_{}", Prefix, Name).c_str());
    return value ? std::string(value) : std::string();
  };
  TServerEnv env;
  env.Params.Provider = Provider;
  env.Params.Host = get("HOST");
  env.Found = !env.Params.Host.empty();
  env.Params.Port = std::atoi(get("PORT").c_str());
  env.Params.User = get("USER");
  env.Params.Password = get("PASSWORD");
  env.Params.Database = get("DATABASE");
  return env;
}

int64_t Rows() {
  for (const char* name : {"ORV_DC_LIVE_BENCH_ROWS_RUN", "ORV_DC_LIVE_BENCH_ROWS"})
    if (const char* value = std::getenv(name); value && *value)
      return std::atoll(value);
  return 2000000;
}

int Repeats() {
  const char* value = std::getenv("ORV_DC_LIVE_BENCH_REPEATS");
  return value && std::atoi(value) > 0 ? std::atoi(value) : 1;
}

/// The times of the repeated runs, for their medians and the best of each.
struct TRepeatedFigures {
  std::vector<double> Read, ReadCpu, Compare, Cpu, Script;
  void Add(double ReadSeconds, double ReadCpuSeconds, double CompareSeconds, double CpuSeconds,
           double ScriptSeconds) {
    Read.push_back(ReadSeconds);
    ReadCpu.push_back(ReadCpuSeconds);
    Compare.push_back(CompareSeconds);
    Cpu.push_back(CpuSeconds);
    Script.push_back(ScriptSeconds);
  }
  static double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const size_t n = Values.size();
    return n == 0 ? 0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
  }
  static double Best(const std::vector<double>& Values) {
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
  }
};

bool KeepDatabases() {
  const char* value = std::getenv("ORV_DC_LIVE_BENCH_KEEP");
  return value && std::string(value) == "1";
}

/// The scratch database of a side: per process, or one fixed name when the databases are kept.
std::string ScratchName(const char* Side, int64_t Rows) {
  return KeepDatabases() ? fmt::format("orv_dcbench_{}_keep_{}", Side, Rows)
                         : fmt::format("orv_dcbench_{}_{}", Side, ::getpid());
}

/// Peak resident memory of the process in MiB.
double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// Current resident memory in MiB.
double CurrentMiB() {
  std::ifstream status("/proc/self/statm");
  long pages = 0, resident = 0;
  status >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

/// The mapped pair: id bigint (key), amount integer, customer text, price numeric, at timestamp.
void MapPair(TDC_Tables& Tables, const std::string& SrcOwner, const std::string& TgtOwner) {
  Tables.Clear();
  TDCTable* table = Tables.Add();
  table->SrcTable = table->TgtTable = "bench_rows";
  table->SrcOwner = SrcOwner;
  table->TgtOwner = TgtOwner;
  table->SetSelected(true);
  const struct {
    const char* Name;
    const char* Base;
  } kColumns[] = {{"id", "bigint"}, {"amount", "integer"}, {"customer", "text"}, {"price", "numeric"},
                  {"at", "timestamp"}};
  for (const auto& spec : kColumns) {
    TDCColumn* column = table->MappedCols().Add();
    column->SrcCol = column->TgtCol = spec.Name;
    column->SrcBaseType = column->TgtBaseType = spec.Base;
    column->Selected = true;
    column->IndexPos = std::string(spec.Name) == "id" ? 0 : -1;
  }
  table->CalcIndexCols();
}

/// CPU time of the whole process (every thread) so far, in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TRunFigures {
  double Seconds = 0;
  /// The client's CPU time for the comparison, all threads: what the machine's load cannot
  /// stretch, unlike the wall time.
  double CpuSeconds = 0;
  /// Writing the data script of the differences from the result files.
  double ScriptSeconds = 0;
  int64_t ScriptBytes = 0;
  int64_t Identical = 0, InSource = 0, InTarget = 0, Different = 0;
  std::string Alerts;
};

/// Compares the pair of Project's map, then writes its data script with Script.
TRunFigures RunEngine(std::unique_ptr<TBaseDataReader> Source, std::unique_ptr<TBaseDataReader> Target,
                      TDataCompareProject& Project, TData_MakeScriptEngine& Script) {
  const auto folder = std::filesystem::current_path() / fmt::format("orv-dc-live-bench-{}", ::getpid());
  std::filesystem::create_directories(folder);
  TRunFigures figures;
  {
    TBaseDCEngine engine;
    Target->IsTgt = true;
    engine.SetSrcReader(std::move(Source));
    engine.SetTgtReader(std::move(Target));
    engine.MappedTables = &Project.MappedTables();
    engine.TempFolder = folder;
    // The identical rows are counted but not stored, as most projects keep them.
    engine.StoreIdenticalData = false;
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = ProcessCpuSeconds();
    engine.Compare();
    figures.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.CpuSeconds = ProcessCpuSeconds() - cpu_start;
    for (int k = 0; k < engine.DataAlerts().Count(); ++k)
      figures.Alerts += engine.DataAlerts().Items(k)->Msg + "\n";
    if (engine.DataResults().Count() > 0) {
      const auto& result = *static_cast<const TDC_Result*>(engine.DataResults().Get(0));
      figures.Identical = result.Identical;
      figures.InSource = result.InSource;
      figures.InTarget = result.InTarget;
      figures.Different = result.Different;
    }
    Project.SetDataCompareResults(engine.ReleaseDataResults());
  }
  const std::filesystem::path file = folder / "sync.sql";
  const auto start = std::chrono::steady_clock::now();
  Script.SetScriptFileName(file.string());
  Script.SetProject(&Project);
  Script.GenerateScript();
  figures.ScriptSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code ignored;
  figures.ScriptBytes = static_cast<int64_t>(std::filesystem::file_size(file, ignored));
  if (Script.Alerts())
    for (int k = 0; k < Script.Alerts()->Count(); ++k)
      figures.Alerts += Script.Alerts()->Items(k)->Msg + "\n";
  Project.SetDataCompareResults(nullptr); // its files go with the folder
  std::filesystem::remove_all(folder, ignored);
  return figures;
}

void ReportFigures(benchmark::State& State, const TRunFigures& Figures, int64_t Rows, const TRepeatedFigures& Runs,
                   double MemoryBefore) {
  const double read = TRepeatedFigures::Median(Runs.Read);
  const double compare = TRepeatedFigures::Median(Runs.Compare);
  const double script = TRepeatedFigures::Median(Runs.Script);
  State.counters["rows"] = static_cast<double>(Rows);
  State.counters["runs"] = static_cast<double>(Runs.Read.size());
  State.counters["compare_s"] = compare;
  const double compare_cpu = TRepeatedFigures::Median(Runs.Cpu);
  const double read_cpu = TRepeatedFigures::Median(Runs.ReadCpu);
  State.counters["compare_cpu_s"] = compare_cpu;
  // The client's CPU beside that of the bare sorted read: what the load of others on the
  // machine cannot stretch, where the wall-time ratio follows the servers' pace and the load.
  State.counters["sorted_read_cpu_s"] = read_cpu;
  State.counters["cpu_ratio"] = read_cpu > 0 ? compare_cpu / read_cpu : 0;
  State.counters["script_s"] = script;
  State.counters["script_bytes"] = static_cast<double>(Figures.ScriptBytes);
  State.counters["sorted_read_s"] = read;
  State.counters["ratio"] = read > 0 ? compare / read : 0;
  State.counters["ratio_with_script"] = read > 0 ? (compare + script) / read : 0;
  const double best_read = TRepeatedFigures::Best(Runs.Read);
  State.counters["best_ratio"] = best_read > 0 ? TRepeatedFigures::Best(Runs.Compare) / best_read : 0;
  State.counters["updates"] = static_cast<double>(Figures.Different);
  State.counters["inserts"] = static_cast<double>(Figures.InSource);
  State.counters["deletes"] = static_cast<double>(Figures.InTarget);
  State.counters["peak_MiB"] = PeakMiB();
  State.counters["rss_before_MiB"] = MemoryBefore;
  State.counters["rss_after_MiB"] = CurrentMiB();
  if (!Figures.Alerts.empty())
    std::cerr << Figures.Alerts;
}

// ---- PostgreSQL ----

std::string PgConnInfo(const db::TDbConnectParams& Params, const std::string& Database) {
  return fmt::format("host={} port={} user={} password={} dbname={}", Params.Host, Params.Port, Params.User,
                     Params.Password, Database);
}

/// Reads COPY (SELECT ... ORDER BY id) TO STDOUT of one database and discards it; the rows.
int64_t PgCopyRead(const db::TDbConnectParams& Params, const std::string& Database) {
  PGconn* connection = PQconnectdb(PgConnInfo(Params, Database).c_str());
  int64_t rows = 0;
  if (PQstatus(connection) == CONNECTION_OK) {
    PGresult* started = PQexec(connection, "COPY (SELECT id, amount, customer, CAST(price AS text), at FROM "
                                           "public.bench_rows ORDER BY id) TO STDOUT");
    PQclear(started);
    char* buffer = nullptr;
    int length = 0;
    while ((length = PQgetCopyData(connection, &buffer, 0)) > 0) {
      ++rows;
      PQfreemem(buffer);
    }
    PQclear(PQgetResult(connection));
  }
  PQfinish(connection);
  return rows;
}

/// The wall time of two psql processes reading the sorted tables of Source and Target at once,
/// each by \copy to /dev/null; nullopt when psql cannot be run or fails.
std::optional<double> PsqlCopySeconds(const db::TDbConnectParams& Params, const std::string& Source,
                                      const std::string& Target) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with("PGPASSWORD="))
      environment.emplace_back(*entry);
  environment.push_back("PGPASSWORD=" + Params.Password);
  std::vector<char*> env;
  for (std::string& entry : environment)
    env.push_back(entry.data());
  env.push_back(nullptr);
  const std::string copy = "\\copy (SELECT id, amount, customer, CAST(price AS text), at FROM public.bench_rows "
                           "ORDER BY id) TO '/dev/null'";
  const auto started = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  bool ok = true;
  for (const std::string& database : {Source, Target}) {
    std::vector<std::string> args = {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", Params.Host, "-p",
                                     std::to_string(Params.Port), "-U", Params.User, "-d", database, "-c", copy};
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "psql", nullptr, nullptr, argv.data(), env.data()) == 0)
      children.push_back(child);
    else
      ok = false;
  }
  for (pid_t child : children) {
    int status = 0;
    ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  if (!ok)
    return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void PgExec(const db::TDbConnectParams& Params, const std::string& Database, const std::string& Sql) {
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  db::TDbConnectParams params = Params;
  params.Database = Database;
  connection->Open(params);
  connection->ExecSQL(Sql);
}

/// Whether a kept database already holds the seeded table.
bool PgSeeded(const db::TDbConnectParams& Params, const std::string& Database) {
  if (!KeepDatabases())
    return false;
  try {
    auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
    db::TDbConnectParams params = Params;
    params.Database = Database;
    connection->Open(params);
    auto query = connection->CreateQuery();
    query->SetSQL("SELECT count(*) FROM pg_class WHERE relname = 'bench_rows'");
    query->Open();
    return !query->Eof() && query->AsInt64(0) == 1;
  } catch (const std::exception&) {
    return false;
  }
}

void PgSeed(const db::TDbConnectParams& Params, const std::string& Database, int64_t Rows, bool Target) {
  if (PgSeeded(Params, Database))
    return;
  PgExec(Params, Params.Database, "DROP DATABASE IF EXISTS " + Database + " WITH (FORCE)");
  PgExec(Params, Params.Database, "CREATE DATABASE " + Database);
  PgExec(Params, Database,
         fmt::format("CREATE TABLE bench_rows (id bigint PRIMARY KEY, amount integer, customer text, price "
                     "numeric(12,2), at timestamp(6));"
                     "INSERT INTO bench_rows SELECT g, g % 1000, 'customer ' || (g % 9973), g * 0.25, timestamp "
                     "'2024-01-01' + g * interval '1 second' FROM generate_series(1, {}) g;",
                     Rows));
  if (Target)
    // 1,200 rows gone, 1,200 rows added, 1,000 rows changed: 3,400 differences, which the script
    // mends with 1,200 inserts, 1,200 deletes and 1,000 updates.
    PgExec(Params, Database,
           fmt::format("DELETE FROM bench_rows WHERE id % 1000 = 7 AND id <= 1200000;"
                       "INSERT INTO bench_rows SELECT {0} + g, 1, 'new', 1, timestamp '2030-01-01' FROM "
                       "generate_series(1, 1200) g;"
                       "UPDATE bench_rows SET amount = amount + 1 WHERE id % 1000 = 500 AND id <= 1000000;",
                       Rows));
  PgExec(Params, Database, "VACUUM ANALYZE bench_rows");
}

void LivePostgreSQLRun(benchmark::State& State) {
  const TServerEnv server = ServerFrom("ORV_PG", db::TDbProvider::dpPostgres);
  if (!server.Found) {
    State.SkipWithError("no PostgreSQL test server: set ORV_PG_HOST and the others, or run through scripts/test");
    return;
  }
  const int64_t rows = Rows();
  const std::string source = ScratchName("src", rows);
  const std::string target = ScratchName("tgt", rows);
  PgSeed(server.Params, source, rows, false);
  PgSeed(server.Params, target, rows, true);
  const bool exact = State.range(0) != 0;
  TRunFigures figures;
  TRepeatedFigures runs;
  std::vector<double> psql_runs;
  double count_seconds = 0;
  const double memory_before = CurrentMiB();
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      auto start = std::chrono::steady_clock::now();
      const double read_cpu_start = ProcessCpuSeconds();
      int64_t read_source = 0, read_target = 0;
      std::thread other([&] { read_target = PgCopyRead(server.Params, target); });
      read_source = PgCopyRead(server.Params, source);
      other.join();
      const double read_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double read_cpu = ProcessCpuSeconds() - read_cpu_start;
      if (const std::optional<double> psql = PsqlCopySeconds(server.Params, source, target))
        psql_runs.push_back(*psql);
      start = std::chrono::steady_clock::now();
      {
        auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
        db::TDbConnectParams params = server.Params;
        params.Database = source;
        connection->Open(params);
        auto query = connection->CreateQuery();
        query->SetSQL("SELECT count(*) FROM public.bench_rows");
        query->Open();
      }
      count_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      TDataCompareProject project;
      MapPair(project.MappedTables(), "public", "public");
      auto make = [&](const std::string& Database) {
        db::TDbConnectParams params = server.Params;
        params.Database = Database;
        auto reader = std::make_unique<TPGDataReader>(db::CreateConnection(db::TDbProvider::dpPostgres), params);
        reader->ExactRowCount = exact;
        return reader;
      };
      TPostgreSQL_Data_MakeScriptEngine script(nullptr);
      figures = RunEngine(make(source), make(target), project, script);
      runs.Add(read_seconds, read_cpu, figures.Seconds, figures.CpuSeconds, figures.ScriptSeconds);
      benchmark::DoNotOptimize(read_source + read_target);
      }
    State.SetIterationTime(TRepeatedFigures::Median(runs.Compare));
  }
  if (!KeepDatabases()) {
    PgExec(server.Params, server.Params.Database, "DROP DATABASE IF EXISTS " + source + " WITH (FORCE)");
    PgExec(server.Params, server.Params.Database, "DROP DATABASE IF EXISTS " + target + " WITH (FORCE)");
  }
  ReportFigures(State, figures, rows, runs, memory_before);
  State.counters["count_s"] = count_seconds;
  if (!psql_runs.empty()) {
    const double psql = TRepeatedFigures::Median(psql_runs);
    const double compare = TRepeatedFigures::Median(runs.Compare);
    State.counters["psql_copy_s"] = psql;
    State.counters["psql_ratio"] = compare / psql;
    State.counters["psql_ratio_with_script"] = (compare + TRepeatedFigures::Median(runs.Script)) / psql;
  }
}

// ---- MariaDB ----

void MyExec(const db::TDbConnectParams& Params, const std::string& Sql, const std::string& Database = {}) {
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TDbConnectParams params = Params;
  params.Database = Database;
  connection->Open(params);
  connection->ExecSQL(Sql);
}

bool MySeeded(const db::TDbConnectParams& Params, const std::string& Database) {
  if (!KeepDatabases())
    return false;
  try {
    auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
    connection->Open(Params);
    auto query = connection->CreateQuery();
    query->SetSQL("SELECT count(*) FROM information_schema.tables WHERE table_schema = '" + Database +
                  "' AND table_name = 'bench_rows'");
    query->Open();
    return !query->Eof() && query->AsInt64(0) == 1;
  } catch (const std::exception&) {
    return false;
  }
}

void MySeed(const db::TDbConnectParams& Params, const std::string& Database, int64_t Rows, bool Target) {
  if (MySeeded(Params, Database))
    return;
  MyExec(Params, "DROP DATABASE IF EXISTS " + Database);
  MyExec(Params, "CREATE DATABASE " + Database + " CHARACTER SET utf8mb4");
  MyExec(Params, fmt::format("CREATE TABLE {}.bench_rows (id BIGINT PRIMARY KEY, amount INT, customer TEXT, price "
                             "DECIMAL(12,2), at DATETIME(6))",
                             Database));
  MyExec(Params, fmt::format("INSERT INTO {}.bench_rows SELECT seq, seq % 1000, CONCAT('customer ', seq % 9973), "
                             "seq * 0.25, '2024-01-01' + INTERVAL seq SECOND FROM seq_1_to_{}",
                             Database, Rows),
         Database);
  if (!Target)
    return;
  MyExec(Params, fmt::format("DELETE FROM {}.bench_rows WHERE id % 1000 = 7 AND id <= 1200000", Database));
  MyExec(Params, fmt::format("INSERT INTO {0}.bench_rows SELECT {1} + seq, 1, 'new', 1, '2030-01-01' FROM "
                             "seq_1_to_1200",
                             Database, Rows),
         Database);
  MyExec(Params, fmt::format("UPDATE {}.bench_rows SET amount = amount + 1 WHERE id % 1000 = 500 AND id <= 1000000",
                             Database));
}

int64_t MyOrderedRead(const db::TDbConnectParams& Params, const std::string& Database) {
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TDbConnectParams params = Params;
  params.Database = Database;
  connection->Open(params);
  auto query = connection->CreateQuery();
  query->SetSQL("SELECT id, amount, customer, price, at FROM bench_rows ORDER BY id");
  query->Open();
  int64_t rows = 0;
  while (!query->Eof()) {
    ++rows;
    query->Next();
  }
  return rows;
}

void LiveMariaDBRun(benchmark::State& State) {
  const TServerEnv server = ServerFrom("ORV_MY", db::TDbProvider::dpMySQL);
  if (!server.Found) {
    State.SkipWithError("no MariaDB test server: set ORV_MY_HOST and the others, or run through scripts/test");
    return;
  }
  const int64_t rows = Rows();
  const std::string source = ScratchName("src", rows);
  const std::string target = ScratchName("tgt", rows);
  MySeed(server.Params, source, rows, false);
  MySeed(server.Params, target, rows, true);
  TRunFigures figures;
  TRepeatedFigures runs;
  const double memory_before = CurrentMiB();
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      const auto start = std::chrono::steady_clock::now();
      const double read_cpu_start = ProcessCpuSeconds();
      int64_t read_source = 0, read_target = 0;
      std::thread other([&] { read_target = MyOrderedRead(server.Params, target); });
      read_source = MyOrderedRead(server.Params, source);
      other.join();
      const double read_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double read_cpu = ProcessCpuSeconds() - read_cpu_start;
      TDataCompareProject project;
      MapPair(project.MappedTables(), source, target);
      auto make = [&](const std::string& Database) {
        db::TDbConnectParams params = server.Params;
        params.Database = Database;
        return std::make_unique<TMySQLDataReader>(db::CreateConnection(db::TDbProvider::dpMySQL), params);
      };
      TMySQL_Data_MakeScriptEngine script(nullptr);
      figures = RunEngine(make(source), make(target), project, script);
      runs.Add(read_seconds, read_cpu, figures.Seconds, figures.CpuSeconds, figures.ScriptSeconds);
      benchmark::DoNotOptimize(read_source + read_target);
      }
    State.SetIterationTime(TRepeatedFigures::Median(runs.Compare));
  }
  if (!KeepDatabases()) {
    MyExec(server.Params, "DROP DATABASE IF EXISTS " + source);
    MyExec(server.Params, "DROP DATABASE IF EXISTS " + target);
  }
  ReportFigures(State, figures, rows, runs, memory_before);
}

// A server's refusal ends the benchmark with its message instead of the program.
template <void (*Run)(benchmark::State&)> void Guarded(benchmark::State& State) {
  try {
    Run(State);
  } catch (const std::exception& error) {
    State.SkipWithError(error.what());
  }
}

void LivePostgreSQL(benchmark::State& State) { Guarded<LivePostgreSQLRun>(State); }
void LiveMariaDB(benchmark::State& State) { Guarded<LiveMariaDBRun>(State); }

// Arg 0: the row total from the catalog's estimate; 1: from an exact count(*).
BENCHMARK(LivePostgreSQL)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LiveMariaDB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
