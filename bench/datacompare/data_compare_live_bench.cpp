// ORV_BENCH_OWN_MAIN: the live comparison of a table pair on the PostgreSQL and the MariaDB test
// servers (ORV_PG_* and ORV_MY_* variables; scripts/bench starts them), beside the time to read
// both sides sorted in parallel: PostgreSQL through COPY (SELECT ... ORDER BY ...) TO STDOUT,
// MariaDB through an ordered SELECT read to its end; then the data script of the differences is
// written and timed. Two tables: a narrow one of five columns (LivePostgreSQL, LiveMariaDB) and a
// wide one of every common column kind with a text of 128 characters (LiveWidePostgreSQL,
// LiveWideMariaDB).
// The pair has ORV_DC_LIVE_BENCH_ROWS rows (default 2,000,000) and 3,400 differences (1,000
// updates, 1,200 inserts, 1,200 deletes for the script), which each run checks; its tables live
// in scratch databases that are dropped afterwards.
// Without the variables the live benchmarks are skipped with a message. With
// ORV_DC_LIVE_BENCH_KEEP=1 the scratch databases keep a fixed name and stay after the run, and a
// later run with the same row total reads them again instead of seeding anew (for comparing two
// builds on one pair of tables).
// On a machine loaded by others one read and one compare say little: ORV_DC_LIVE_BENCH_REPEATS=N
// runs the sorted reads and the compare N times in turn; the times are then the medians, and
// best_ratio is the best compare beside the best read (the runs the load disturbed least).
// cpu_ratio sets the client's CPU time of the compare beside that of the sorted read, a figure
// the load of others on the machine hardly moves.
// Each run also times the plain clients' read of both tables at once, the floor: two psql
// processes, each a \copy of the sorted SELECT to /dev/null, or two `mariadb --quick` clients
// with their output thrown away (client_floor_s, and floor_ratio and floor_ratio_with_script
// beside it; paired_floor_ratio is the median of each compare over the floor read just before
// it). peak_MiB is the process's highest resident memory during a compare and its script.

#include "datacompare/dc_engine.h"
#include "datacompare/mysql_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"

#include "../support/client_run.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "db/connection_factory.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <sys/resource.h>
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

struct TRunFigures;

/// The times of the repeated runs, for their medians and the best of each.
struct TRepeatedFigures {
  std::vector<double> Read, ReadCpu, Compare, Cpu, Script, Peak;
  /// The plain clients' sorted reads of both tables at once, one before each compare: the wall
  /// time and the clients' processor time.
  std::vector<double> Floor, FloorCpu;
  void Add(double ReadSeconds, double ReadCpuSeconds, const TRunFigures& Run);
  void AddFloor(const bench::TClientTimes& Times) {
    Floor.push_back(Times.WallSeconds);
    FloorCpu.push_back(Times.CpuSeconds);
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

struct TBenchShape;
std::string ScratchName(const TBenchShape& Shape, const char* Side, int64_t Rows);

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

/// One column of a benchmark table: its name, its base type and full type on PostgreSQL and on
/// MariaDB, and whether it takes NULL.
struct TBenchColumn {
  const char* Name;
  const char* Base;
  const char* Type;
  const char* MyBase;
  const char* MyType;
  bool Nullable;
};

/// A benchmark table as both servers hold it: its columns, how each server makes and fills it,
/// and the target's 3,400 differences (1,200 rows gone, 1,200 added, 1,000 changed).
struct TBenchShape {
  const char* Table;
  std::vector<TBenchColumn> Columns;
  /// The plain clients' sorted read: the select list of each server's floor.
  const char* PgSelect;
  const char* MySelect;
  /// {0} the rows; PostgreSQL runs in the table's database, MariaDB names it ({1}).
  const char* PgCreate;
  const char* PgChange;
  const char* MyCreate;
  const char* MyFill;
  std::vector<const char*> MyChange;
};

/// The narrow pair: id bigint (key), amount integer, customer text, price numeric, at timestamp.
const TBenchShape kNarrow{
    "bench_rows",
    {{"id", "bigint", "bigint", "bigint", "bigint", false},
     {"amount", "integer", "integer", "int", "int", true},
     {"customer", "text", "text", "text", "text", true},
     {"price", "numeric", "numeric(12,2)", "decimal", "decimal(12,2)", true},
     {"at", "timestamp", "timestamp(6)", "datetime", "datetime(6)", true}},
    "id, amount, customer, CAST(price AS text), at",
    "id, amount, customer, price, at",
    "CREATE TABLE bench_rows (id bigint PRIMARY KEY, amount integer, customer text, price numeric(12,2), at "
    "timestamp(6));"
    "INSERT INTO bench_rows SELECT g, g % 1000, 'customer ' || (g % 9973), g * 0.25, timestamp '2024-01-01' + g * "
    "interval '1 second' FROM generate_series(1, CAST({0} AS bigint)) g;",
    // 1,200 rows gone, 1,200 rows added, 1,000 rows changed: 3,400 differences, which the script
    // mends with 1,200 inserts, 1,200 deletes and 1,000 updates.
    "DELETE FROM bench_rows WHERE id % 1000 = 7 AND id <= 1200000;"
    "INSERT INTO bench_rows SELECT {0} + g, 1, 'new', 1, timestamp '2030-01-01' FROM generate_series(1, 1200) g;"
    "UPDATE bench_rows SET amount = amount + 1 WHERE id % 1000 = 500 AND id <= 1000000;",
    "CREATE TABLE {1}.bench_rows (id BIGINT PRIMARY KEY, amount INT, customer TEXT, price DECIMAL(12,2), at "
    "DATETIME(6))",
    "INSERT INTO {1}.bench_rows SELECT seq, seq % 1000, CONCAT('customer ', seq % 9973), seq * 0.25, '2024-01-01' + "
    "INTERVAL seq SECOND FROM seq_1_to_{0}",
    {"DELETE FROM {1}.bench_rows WHERE id % 1000 = 7 AND id <= 1200000",
     "INSERT INTO {1}.bench_rows SELECT {0} + seq, 1, 'new', 1, '2030-01-01' FROM seq_1_to_1200",
     "UPDATE {1}.bench_rows SET amount = amount + 1 WHERE id % 1000 = 500 AND id <= 1000000"}};

/// The wide pair: a column of every common kind, i a text of 128 characters; some values NULL.
/// The 1,000 changed rows change one column each, every column in turn.
const TBenchShape kWide{
    "bench_wide",
    {{"id", "bigint", "bigint", "bigint", "bigint", false},
     {"a", "integer", "integer", "int", "int", true},
     {"b", "bigint", "bigint", "bigint", "bigint", true},
     {"c", "numeric", "numeric(12,2)", "decimal", "decimal(12,2)", true},
     {"d", "double precision", "double precision", "double", "double", true},
     {"e", "varchar", "varchar(40)", "varchar", "varchar(40)", true},
     {"f", "date", "date", "date", "date", true},
     {"g", "timestamp", "timestamp", "datetime", "datetime(6)", true},
     {"h", "boolean", "boolean", "tinyint", "tinyint(1)", true},
     {"i", "text", "text", "text", "text", true}},
    "id, a, b, CAST(c AS text), d, e, f, g, h, i",
    "id, a, b, c, d, e, f, g, h, i",
    "CREATE TABLE bench_wide (id bigint PRIMARY KEY, a int, b bigint, c numeric(12,2), d double precision, e "
    "varchar(40), f date, g timestamp, h boolean, i text);"
    "INSERT INTO bench_wide SELECT g, g % 100000, g * 7919, (g % 1000000) * 0.37, g * 0.001, CASE WHEN g % 101 = 0 "
    "THEN NULL ELSE 'name ' || (g % 9973) END, date '2000-01-01' + CAST(g % 9000 AS integer), timestamp '2024-01-01' + g * "
    "interval '1.5 second', CASE WHEN g % 97 = 0 THEN NULL ELSE g % 2 = 0 END, repeat(md5(g::text), 4) FROM "
    "generate_series(1, CAST({0} AS bigint)) g;",
    "DELETE FROM bench_wide WHERE id % 1000 = 7 AND id <= 1200000;"
    "INSERT INTO bench_wide SELECT {0} + g, 1, 2, 3.5, 4.25, 'new', date '2030-01-01', timestamp '2030-01-01', true, "
    "repeat('n', 128) FROM generate_series(1, 1200) g;"
    "UPDATE bench_wide SET a = CASE WHEN id / 1000 % 9 = 0 THEN a + 1 ELSE a END, b = CASE WHEN id / 1000 % 9 = 1 "
    "THEN b + 1 ELSE b END, c = CASE WHEN id / 1000 % 9 = 2 THEN c + 0.01 ELSE c END, d = CASE WHEN id / 1000 % 9 = "
    "3 THEN d * 1.5 ELSE d END, e = CASE WHEN id / 1000 % 9 = 4 THEN 'changed' ELSE e END, f = CASE WHEN id / 1000 "
    "% 9 = 5 THEN f + 1 ELSE f END, g = CASE WHEN id / 1000 % 9 = 6 THEN g + interval '1 microsecond' ELSE g END, "
    "h = CASE WHEN id / 1000 % 9 = 7 THEN NOT coalesce(h, false) ELSE h END, i = CASE WHEN id / 1000 % 9 = 8 THEN "
    "upper(i) ELSE i END WHERE id % 1000 = 500 AND id <= 1000000;",
    "CREATE TABLE {1}.bench_wide (id BIGINT PRIMARY KEY, a INT, b BIGINT, c DECIMAL(12,2), d DOUBLE, e VARCHAR(40), "
    "f DATE, g DATETIME(6), h BOOLEAN, i TEXT)",
    "INSERT INTO {1}.bench_wide SELECT seq, seq % 100000, seq * 7919, (seq % 1000000) * 0.37, seq * 0.001, IF(seq % "
    "101 = 0, NULL, CONCAT('name ', seq % 9973)), '2000-01-01' + INTERVAL (seq % 9000) DAY, '2024-01-01' + "
    "INTERVAL (seq * 1500000) MICROSECOND, IF(seq % 97 = 0, NULL, seq % 2 = 0), REPEAT(MD5(seq), 4) FROM "
    "seq_1_to_{0}",
    {"DELETE FROM {1}.bench_wide WHERE id % 1000 = 7 AND id <= 1200000",
     "INSERT INTO {1}.bench_wide SELECT {0} + seq, 1, 2, 3.5, 4.25, 'new', '2030-01-01', '2030-01-01', TRUE, "
     "REPEAT('n', 128) FROM seq_1_to_1200",
     "UPDATE {1}.bench_wide SET a = IF(id DIV 1000 % 9 = 0, a + 1, a), b = IF(id DIV 1000 % 9 = 1, b + 1, b), c = "
     "IF(id DIV 1000 % 9 = 2, c + 0.01, c), d = IF(id DIV 1000 % 9 = 3, d * 1.5, d), e = IF(id DIV 1000 % 9 = 4, "
     "'changed', e), f = IF(id DIV 1000 % 9 = 5, f + INTERVAL 1 DAY, f), g = IF(id DIV 1000 % 9 = 6, g + INTERVAL 1 "
     "MICROSECOND, g), h = IF(id DIV 1000 % 9 = 7, NOT COALESCE(h, FALSE), h), i = IF(id DIV 1000 % 9 = 8, UPPER(i), "
     "i) WHERE id % 1000 = 500 AND id <= 1000000"}};

/// The mapped pair of Shape's table on PostgreSQL or MariaDB, keyed by its first column.
void MapPair(const TBenchShape& Shape, bool MariaDB, TDC_Tables& Tables, const std::string& SrcOwner,
             const std::string& TgtOwner) {
  Tables.Clear();
  TDCTable* table = Tables.Add();
  table->SrcTable = table->TgtTable = Shape.Table;
  table->SrcOwner = SrcOwner;
  table->TgtOwner = TgtOwner;
  table->SetSelected(true);
  for (const TBenchColumn& spec : Shape.Columns) {
    TDCColumn* column = table->MappedCols().Add();
    column->SrcCol = column->TgtCol = spec.Name;
    column->SrcBaseType = column->TgtBaseType = MariaDB ? spec.MyBase : spec.Base;
    column->SetSrcType(MariaDB ? spec.MyType : spec.Type);
    column->SetTgtType(MariaDB ? spec.MyType : spec.Type);
    column->IsSrcAllowNull = column->IsTgtAllowNull = spec.Nullable;
    column->Selected = true;
    column->IndexPos = &spec == &Shape.Columns.front() ? 0 : -1;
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

/// Starts a new peak: the kernel's high-water mark of the process falls back to its current size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// The high-water mark of the process's resident memory since the last ResetPeak, in MiB.
double HighWaterMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:"))
      return std::stod(line.substr(6)) / 1024.0;
  return PeakMiB();
}

struct TRunFigures {
  double Seconds = 0;
  /// The client's CPU time for the comparison, all threads: what the machine's load cannot
  /// stretch, unlike the wall time.
  double CpuSeconds = 0;
  /// Writing the data script of the differences from the result files.
  double ScriptSeconds = 0;
  int64_t ScriptBytes = 0;
  /// The process's peak resident memory during the comparison and the script.
  double PeakMiB = 0;
  int64_t Identical = 0, InSource = 0, InTarget = 0, Different = 0;
  std::string Alerts;
};

void TRepeatedFigures::Add(double ReadSeconds, double ReadCpuSeconds, const TRunFigures& Run) {
  Read.push_back(ReadSeconds);
  ReadCpu.push_back(ReadCpuSeconds);
  Compare.push_back(Run.Seconds);
  Cpu.push_back(Run.CpuSeconds);
  Script.push_back(Run.ScriptSeconds);
  Peak.push_back(Run.PeakMiB);
}

/// The scratch database of a side: per process, or one fixed name when the databases are kept.
std::string ScratchName(const TBenchShape& Shape, const char* Side, int64_t Rows) {
  return KeepDatabases() ? fmt::format("orv_dcbench_{}_{}_keep_{}", Shape.Table, Side, Rows)
                         : fmt::format("orv_dcbench_{}_{}_{}", Shape.Table, Side, ::getpid());
}

/// Compares the pair of Project's map, then writes its data script with Script.
TRunFigures RunEngine(std::unique_ptr<TBaseDataReader> Source, std::unique_ptr<TBaseDataReader> Target,
                      TDataCompareProject& Project, TData_MakeScriptEngine& Script) {
  const auto folder = std::filesystem::current_path() / fmt::format("orv-dc-live-bench-{}", ::getpid());
  std::filesystem::create_directories(folder);
  TRunFigures figures;
  ResetPeak();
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
  figures.PeakMiB = HighWaterMiB();
  std::error_code ignored;
  figures.ScriptBytes = static_cast<int64_t>(std::filesystem::file_size(file, ignored));
  if (Script.Alerts())
    for (int k = 0; k < Script.Alerts()->Count(); ++k)
      figures.Alerts += Script.Alerts()->Items(k)->Msg + "\n";
  Project.SetDataCompareResults(nullptr); // its files go with the folder
  std::filesystem::remove_all(folder, ignored);
  return figures;
}

/// The ids of 1 .. Rows up to Limit whose remainder by 1,000 is Remainder: the deleted and the
/// changed rows of the target.
int64_t EveryThousandth(int64_t Rows, int64_t Limit, int64_t Remainder) {
  const int64_t last = std::min(Rows, Limit);
  return last < Remainder ? 0 : (last - Remainder) / 1000 + 1;
}

/// Whether the comparison found the differences the target was given; says which it missed.
bool CheckCounts(benchmark::State& State, const TRunFigures& Figures, int64_t Rows) {
  const int64_t deletes = EveryThousandth(Rows, 1200000, 7);
  const int64_t updates = EveryThousandth(Rows, 1000000, 500);
  if (Figures.Different == updates && Figures.InSource == deletes && Figures.InTarget == 1200 &&
      Figures.Identical == Rows - deletes - updates)
    return true;
  const std::string error =
      fmt::format("wrong comparison: {} identical, {} different, {} in the source only, {} in the target only; "
                  "expected {}, {}, {}, 1200",
                  Figures.Identical, Figures.Different, Figures.InSource, Figures.InTarget, Rows - deletes - updates,
                  updates, deletes);
  std::cerr << error << "\n" << Figures.Alerts;
  State.SkipWithError(error.c_str());
  return false;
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
  State.counters["peak_MiB"] = *std::max_element(Runs.Peak.begin(), Runs.Peak.end());
  State.counters["rss_before_MiB"] = MemoryBefore;
  State.counters["rss_after_MiB"] = CurrentMiB();
  if (!Runs.Floor.empty()) {
    // The plain clients' sorted reads of both tables at once: the floor the issue sets the
    // program beside, measured in turn with each compare so that the machine's load weighs on both.
    const double floor = TRepeatedFigures::Median(Runs.Floor);
    State.counters["client_floor_s"] = floor;
    State.counters["floor_ratio"] = compare / floor;
    State.counters["floor_ratio_with_script"] = (compare + script) / floor;
    // The processor time of the program's compare beside the clients' own: what a machine
    // without cores to spare would see.
    const double floor_cpu = TRepeatedFigures::Median(Runs.FloorCpu);
    State.counters["client_floor_cpu_s"] = floor_cpu;
    State.counters["floor_cpu_ratio"] = floor_cpu > 0 ? compare_cpu / floor_cpu : 0;
    std::vector<double> ratios;
    for (size_t k = 0; k < Runs.Floor.size() && k < Runs.Compare.size(); ++k)
      ratios.push_back(Runs.Compare[k] / Runs.Floor[k]);
    // Each compare beside the floor read just before it, the median of those pairs.
    State.counters["paired_floor_ratio"] = TRepeatedFigures::Median(ratios);
  }
  if (!Figures.Alerts.empty())
    std::cerr << Figures.Alerts;
}

// ---- PostgreSQL ----

std::string PgConnInfo(const db::TDbConnectParams& Params, const std::string& Database) {
  return fmt::format("host={} port={} user={} password={} dbname={}", Params.Host, Params.Port, Params.User,
                     Params.Password, Database);
}

std::string PgSortedSelect(const TBenchShape& Shape) {
  return fmt::format("SELECT {} FROM public.{} ORDER BY id", Shape.PgSelect, Shape.Table);
}

/// Reads COPY (SELECT ... ORDER BY id) TO STDOUT of one database and discards it; the rows.
int64_t PgCopyRead(const TBenchShape& Shape, const db::TDbConnectParams& Params, const std::string& Database) {
  PGconn* connection = PQconnectdb(PgConnInfo(Params, Database).c_str());
  int64_t rows = 0;
  if (PQstatus(connection) == CONNECTION_OK) {
    PGresult* started = PQexec(connection, ("COPY (" + PgSortedSelect(Shape) + ") TO STDOUT").c_str());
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
std::optional<bench::TClientTimes> PsqlCopySeconds(const TBenchShape& Shape, const db::TDbConnectParams& Params,
                                      const std::string& Source, const std::string& Target) {
  const std::string copy = "\\copy (" + PgSortedSelect(Shape) + ") TO '/dev/null'";
  std::vector<std::vector<std::string>> commands;
  for (const std::string& database : {Source, Target})
    commands.push_back({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", Params.Host, "-p",
                        std::to_string(Params.Port), "-U", Params.User, "-d", database, "-c", copy});
  return bench::RunClientsAtOnce(std::move(commands), bench::ClientEnvironment("PGPASSWORD", Params.Password));
}

void PgExec(const db::TDbConnectParams& Params, const std::string& Database, const std::string& Sql) {
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  db::TDbConnectParams params = Params;
  params.Database = Database;
  connection->Open(params);
  connection->ExecSQL(Sql);
}

/// Whether a kept database already holds the seeded table.
bool PgSeeded(const TBenchShape& Shape, const db::TDbConnectParams& Params, const std::string& Database) {
  if (!KeepDatabases())
    return false;
  try {
    auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
    db::TDbConnectParams params = Params;
    params.Database = Database;
    connection->Open(params);
    auto query = connection->CreateQuery();
    query->SetSQL(fmt::format("SELECT count(*) FROM pg_class WHERE relname = '{}'", Shape.Table));
    query->Open();
    return !query->Eof() && query->AsInt64(0) == 1;
  } catch (const std::exception&) {
    return false;
  }
}

void PgSeed(const TBenchShape& Shape, const db::TDbConnectParams& Params, const std::string& Database, int64_t Rows,
            bool Target) {
  if (PgSeeded(Shape, Params, Database))
    return;
  PgExec(Params, Params.Database, "DROP DATABASE IF EXISTS " + Database + " WITH (FORCE)");
  PgExec(Params, Params.Database, "CREATE DATABASE " + Database);
  PgExec(Params, Database, fmt::format(fmt::runtime(Shape.PgCreate), Rows));
  if (Target)
    PgExec(Params, Database, fmt::format(fmt::runtime(Shape.PgChange), Rows));
  PgExec(Params, Database, fmt::format("VACUUM ANALYZE {}", Shape.Table));
}

void LivePostgreSQLRun(benchmark::State& State, const TBenchShape& Shape, bool Exact) {
  const TServerEnv server = ServerFrom("ORV_PG", db::TDbProvider::dpPostgres);
  if (!server.Found) {
    State.SkipWithError("no PostgreSQL test server: set ORV_PG_HOST and the others, or run through scripts/test");
    return;
  }
  const int64_t rows = Rows();
  const std::string source = ScratchName(Shape, "src", rows);
  const std::string target = ScratchName(Shape, "tgt", rows);
  PgSeed(Shape, server.Params, source, rows, false);
  PgSeed(Shape, server.Params, target, rows, true);
  TRunFigures figures;
  TRepeatedFigures runs;
  double count_seconds = 0;
  const double memory_before = CurrentMiB();
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      auto start = std::chrono::steady_clock::now();
      const double read_cpu_start = ProcessCpuSeconds();
      int64_t read_source = 0, read_target = 0;
      std::thread other([&] { read_target = PgCopyRead(Shape, server.Params, target); });
      read_source = PgCopyRead(Shape, server.Params, source);
      other.join();
      const double read_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double read_cpu = ProcessCpuSeconds() - read_cpu_start;
      if (const auto psql = PsqlCopySeconds(Shape, server.Params, source, target))
        runs.AddFloor(*psql);
      start = std::chrono::steady_clock::now();
      {
        auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
        db::TDbConnectParams params = server.Params;
        params.Database = source;
        connection->Open(params);
        auto query = connection->CreateQuery();
        query->SetSQL(fmt::format("SELECT count(*) FROM public.{}", Shape.Table));
        query->Open();
      }
      count_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      TDataCompareProject project;
      MapPair(Shape, /*MariaDB=*/false, project.MappedTables(), "public", "public");
      auto make = [&](const std::string& Database) {
        db::TDbConnectParams params = server.Params;
        params.Database = Database;
        auto reader = std::make_unique<TPGDataReader>(db::CreateConnection(db::TDbProvider::dpPostgres), params);
        reader->ExactRowCount = Exact;
        return reader;
      };
      TPostgreSQL_Data_MakeScriptEngine script(nullptr);
      figures = RunEngine(make(source), make(target), project, script);
      runs.Add(read_seconds, read_cpu, figures);
      benchmark::DoNotOptimize(read_source + read_target);
      if (!CheckCounts(State, figures, rows))
        break;
    }
    State.SetIterationTime(TRepeatedFigures::Median(runs.Compare));
  }
  if (!KeepDatabases()) {
    PgExec(server.Params, server.Params.Database, "DROP DATABASE IF EXISTS " + source + " WITH (FORCE)");
    PgExec(server.Params, server.Params.Database, "DROP DATABASE IF EXISTS " + target + " WITH (FORCE)");
  }
  ReportFigures(State, figures, rows, runs, memory_before);
  State.counters["count_s"] = count_seconds;
}

// ---- MariaDB ----

void MyExec(const db::TDbConnectParams& Params, const std::string& Sql, const std::string& Database = {}) {
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TDbConnectParams params = Params;
  params.Database = Database;
  connection->Open(params);
  connection->ExecSQL(Sql);
}

bool MySeeded(const TBenchShape& Shape, const db::TDbConnectParams& Params, const std::string& Database) {
  if (!KeepDatabases())
    return false;
  try {
    auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
    connection->Open(Params);
    auto query = connection->CreateQuery();
    query->SetSQL(fmt::format("SELECT count(*) FROM information_schema.tables WHERE table_schema = '{}' AND "
                              "table_name = '{}'",
                              Database, Shape.Table));
    query->Open();
    return !query->Eof() && query->AsInt64(0) == 1;
  } catch (const std::exception&) {
    return false;
  }
}

void MySeed(const TBenchShape& Shape, const db::TDbConnectParams& Params, const std::string& Database, int64_t Rows,
            bool Target) {
  if (MySeeded(Shape, Params, Database))
    return;
  MyExec(Params, "DROP DATABASE IF EXISTS " + Database);
  MyExec(Params, "CREATE DATABASE " + Database + " CHARACTER SET utf8mb4");
  MyExec(Params, fmt::format(fmt::runtime(Shape.MyCreate), Rows, Database));
  MyExec(Params, fmt::format(fmt::runtime(Shape.MyFill), Rows, Database), Database);
  if (!Target)
    return;
  for (const char* change : Shape.MyChange)
    MyExec(Params, fmt::format(fmt::runtime(change), Rows, Database), Database);
}

std::string MySortedSelect(const TBenchShape& Shape) {
  return fmt::format("SELECT {} FROM {} ORDER BY id", Shape.MySelect, Shape.Table);
}

int64_t MyOrderedRead(const TBenchShape& Shape, const db::TDbConnectParams& Params, const std::string& Database) {
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TDbConnectParams params = Params;
  params.Database = Database;
  connection->Open(params);
  auto query = connection->CreateQuery();
  query->SetSQL(MySortedSelect(Shape));
  query->Open();
  int64_t rows = 0;
  while (!query->Eof()) {
    ++rows;
    query->Next();
  }
  return rows;
}

/// The wall time of two `mariadb --quick` clients reading the sorted tables of Source and Target
/// at once, their output thrown away; nullopt when the client cannot be run or fails.
std::optional<bench::TClientTimes> MariaDBClientSeconds(const TBenchShape& Shape, const db::TDbConnectParams& Params,
                                           const std::string& Source, const std::string& Target) {
  std::vector<std::vector<std::string>> commands;
  for (const std::string& database : {Source, Target})
    commands.push_back({"mariadb", "--no-defaults", "--quick", "--batch", "--skip-column-names", "--protocol=tcp",
                        "-h", Params.Host, "-P", std::to_string(Params.Port), "-u", Params.User, database, "-e",
                        MySortedSelect(Shape)});
  return bench::RunClientsAtOnce(std::move(commands), bench::ClientEnvironment("MYSQL_PWD", Params.Password));
}

void LiveMariaDBRun(benchmark::State& State, const TBenchShape& Shape) {
  const TServerEnv server = ServerFrom("ORV_MY", db::TDbProvider::dpMySQL);
  if (!server.Found) {
    State.SkipWithError("no MariaDB test server: set ORV_MY_HOST and the others, or run through scripts/test");
    return;
  }
  const int64_t rows = Rows();
  const std::string source = ScratchName(Shape, "src", rows);
  const std::string target = ScratchName(Shape, "tgt", rows);
  MySeed(Shape, server.Params, source, rows, false);
  MySeed(Shape, server.Params, target, rows, true);
  TRunFigures figures;
  TRepeatedFigures runs;
  const double memory_before = CurrentMiB();
  for (auto _ : State) {
    for (int run = 0; run < Repeats(); ++run) {
      const auto start = std::chrono::steady_clock::now();
      const double read_cpu_start = ProcessCpuSeconds();
      int64_t read_source = 0, read_target = 0;
      std::thread other([&] { read_target = MyOrderedRead(Shape, server.Params, target); });
      read_source = MyOrderedRead(Shape, server.Params, source);
      other.join();
      const double read_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double read_cpu = ProcessCpuSeconds() - read_cpu_start;
      if (const auto client = MariaDBClientSeconds(Shape, server.Params, source, target))
        runs.AddFloor(*client);
      TDataCompareProject project;
      MapPair(Shape, /*MariaDB=*/true, project.MappedTables(), source, target);
      auto make = [&](const std::string& Database) {
        db::TDbConnectParams params = server.Params;
        params.Database = Database;
        return std::make_unique<TMySQLDataReader>(db::CreateConnection(db::TDbProvider::dpMySQL), params);
      };
      TMySQL_Data_MakeScriptEngine script(nullptr);
      figures = RunEngine(make(source), make(target), project, script);
      runs.Add(read_seconds, read_cpu, figures);
      benchmark::DoNotOptimize(read_source + read_target);
      if (!CheckCounts(State, figures, rows))
        break;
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
template <typename TRun> void Guarded(benchmark::State& State, TRun&& Run) {
  try {
    Run();
  } catch (const std::exception& error) {
    State.SkipWithError(error.what());
  }
}

// Arg 0: the row total from the catalog's estimate; 1: from an exact count(*).
void LivePostgreSQL(benchmark::State& State) {
  Guarded(State, [&] { LivePostgreSQLRun(State, kNarrow, State.range(0) != 0); });
}
void LiveMariaDB(benchmark::State& State) {
  Guarded(State, [&] { LiveMariaDBRun(State, kNarrow); });
}
void LiveWidePostgreSQL(benchmark::State& State) {
  Guarded(State, [&] { LivePostgreSQLRun(State, kWide, false); });
}
void LiveWideMariaDB(benchmark::State& State) {
  Guarded(State, [&] { LiveMariaDBRun(State, kWide); });
}

BENCHMARK(LivePostgreSQL)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LiveMariaDB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LiveWidePostgreSQL)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(LiveWideMariaDB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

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
