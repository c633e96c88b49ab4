// Writing and reading snapshot files through the object persistence: a file of plain
// definitions (about 50 MB), a snapshot-shaped file of a generated MariaDB schema (about 60 MB:
// tables with columns, indexes and foreign keys), and, when ORV_PG_* name a PostgreSQL server,
// a real snapshot saved from the generated 5,000-table catalog of the PostgreSQL benchmarks.
// Reads report MB/s, the peak memory above what the process held before (peak_MiB, and
// peak_per_file_size as a multiple of the file's size) and the speed of a first read into
// memory new to the process (cold_MB_per_s). Each timed read is followed by a run of
// `xmllint --stream --noout` on the same file, the plain parse the read is measured against:
// xmllint_ms and ratio are the medians of the runs (ORV_XML_BENCH_REPEATS reads, default the
// iterations), side by side on the same cores.

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/core_classes.h"
#include "core/object_pool.h"
#include "core/pf_xml.h"
#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "loader/snapshot_load.h"
#include "model/file_schema.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"

#include "../support/pg_bench_catalog.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orv {

namespace {

class TBenchSchema : public TBaseObject {
  ORV_CLASS(TBenchSchema, TBaseObject)
public:
  TBenchSchema() : Tables(std::make_unique<TBaseList>("Tables", TDefinition::StaticClass())) {}
  std::unique_ptr<TBaseList> Tables;
};

} // namespace

ORV_IMPLEMENT_CLASS(TBenchSchema)
void TBenchSchema::DeclareProperties(TClassBuilder<TBenchSchema>& B) {
  B.Field("Tables", &TBenchSchema::Tables);
}

namespace {

std::filesystem::path BenchFile(const std::string& What) {
  return std::filesystem::temp_directory_path() /
         ("orv-xml-bench-" + std::to_string(::getpid()) + "-" + What + ".xml");
}

/// The process's resident memory in KiB: the current size, or the peak since the last reset.
int64_t ResidentKiB(const char* Field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(Field))
      return std::stoll(line.substr(std::string_view(Field).size()));
  return 0;
}

/// Starts a new peak: the kernel's high-water mark falls back to the current size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The wall time of one `xmllint --stream --noout File` in seconds; nullopt when it cannot run
/// or refuses the file.
std::optional<double> XmllintSeconds(const std::filesystem::path& File) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string path = File.string();
  char* argv[] = {const_cast<char*>("xmllint"), const_cast<char*>("--stream"), const_cast<char*>("--noout"),
                  path.data(), nullptr};
  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "xmllint", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return std::nullopt;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double MedianOf(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const size_t n = Values.size();
  return n == 0 ? 0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

/// Reads File into a new object of Make once per iteration. A first read, not timed, gives the
/// peak memory the read takes and its speed from memory given back to the system
/// (cold_MB_per_s, by CPU time). The object pool keeps the blocks of objects freed before (a
/// schema written or loaded first) and the read takes them again without growing the process,
/// so the peak adds the pool bytes the read took beyond those it carved anew. The timed reads
/// reuse the memory the read before freed, as a program that compares again does.
template <class TMake>
void ReadFile(benchmark::State& State, const std::filesystem::path& File, TMake Make) {
  const auto size = static_cast<int64_t>(std::filesystem::file_size(File));
  auto read = [&](TObject& Object) {
    TPFXML xml;
    if (!xml.LoadObjectFromFile("Snapshot", File, &Object))
      throw std::runtime_error("read back failed: " + xml.LastError());
  };
  double peak_kib = 0;
  double cold_seconds = 0;
  {
    auto object = Make();
    malloc_trim(0);
    const int64_t before = ResidentKiB("VmRSS:");
    const int64_t pool_before = object_pool::ThreadBytesInUse();
    const int64_t carved_before = object_pool::Stats().BytesCarved;
    ResetPeak();
    const double started = CpuSeconds();
    read(*object);
    cold_seconds = CpuSeconds() - started;
    const int64_t reused = (object_pool::ThreadBytesInUse() - pool_before) -
                           (object_pool::Stats().BytesCarved - carved_before);
    peak_kib = static_cast<double>(ResidentKiB("VmHWM:") - before + std::max<int64_t>(reused, 0) / 1024);
  }
  int64_t bytes = 0;
  std::vector<double> reads, yardsticks;
  const char* repeats_text = std::getenv("ORV_XML_BENCH_REPEATS");
  const int repeats = repeats_text && std::atoi(repeats_text) > 0 ? std::atoi(repeats_text) : 1;
  for (auto _ : State) {
    for (int run = 0; run < repeats; ++run) {
      State.PauseTiming();
      auto object = Make();
      State.ResumeTiming();
      const auto started = std::chrono::steady_clock::now();
      read(*object);
      reads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      State.PauseTiming();
      object.reset();
      if (const std::optional<double> plain = XmllintSeconds(File))
        yardsticks.push_back(*plain);
      State.ResumeTiming();
      bytes += size;
    }
  }
  State.SetBytesProcessed(bytes);
  State.counters["read_ms"] = MedianOf(reads) * 1000;
  if (!yardsticks.empty()) {
    State.counters["xmllint_ms"] = MedianOf(yardsticks) * 1000;
    State.counters["ratio"] = MedianOf(reads) / MedianOf(yardsticks);
  }
  State.counters["file_MB"] = static_cast<double>(size) / 1e6;
  State.counters["peak_MiB"] = peak_kib / 1024;
  State.counters["peak_per_file_size"] = peak_kib * 1024 / static_cast<double>(size);
  State.counters["cold_MB_per_s"] = static_cast<double>(size) / 1e6 / cold_seconds;
}

// About 120,000 definitions of ~430 bytes each: a 50 MB file.
std::unique_ptr<TBenchSchema> MakeSchema(int Count) {
  auto schema = std::make_unique<TBenchSchema>();
  schema->SetName("bench");
  for (int i = 0; i < Count; ++i) {
    auto d = std::make_unique<TDefinition>();
    d->SetID(i);
    d->SetName("object_" + std::to_string(i));
    d->SetOwner("dbo");
    d->SetModified(45000.5 + i);
    d->SetDefinition("create view object_" + std::to_string(i) +
                     " as select a, b, c from t where x < 10 & y > 2\r\n");
    schema->Tables->Add(std::move(d));
  }
  return schema;
}

void BM_WriteSnapshotXml(benchmark::State& State) {
  RegisterCoreClasses();
  auto schema = MakeSchema(static_cast<int>(State.range(0)));
  const auto file = BenchFile("definitions");
  int64_t bytes = 0;
  for (auto _ : State) {
    TPFXML xml;
    if (!xml.SaveObjectToFile("Snapshot", file, schema.get()))
      throw std::runtime_error(xml.LastError());
    bytes += static_cast<int64_t>(std::filesystem::file_size(file));
  }
  State.SetBytesProcessed(bytes);
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteSnapshotXml)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadSnapshotXml(benchmark::State& State) {
  RegisterCoreClasses();
  const int count = static_cast<int>(State.range(0));
  const auto file = BenchFile("definitions");
  {
    auto schema = MakeSchema(count);
    TPFXML xml;
    if (!xml.SaveObjectToFile("Snapshot", file, schema.get()))
      throw std::runtime_error(xml.LastError());
  }
  ReadFile(State, file, [] { return std::make_unique<TBenchSchema>(); });
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadSnapshotXml)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A MariaDB schema of Tables tables as a load makes it: 12 or 13 columns each, a primary key,
// a two-column index, a foreign key on every second table.
std::unique_ptr<TFileSchema> MakeMariaSnapshot(int Tables) {
  auto schema = std::make_unique<TMySQLMariaSchema>();
  schema->ServerName = "bench";
  schema->DatabaseName = "shop";
  schema->SchemaVersion = TMySQLVersion::svMaria;
  for (int i = 1; i <= Tables; ++i) {
    auto table = std::make_unique<TMySQLMariaTable>();
    table->SetID(i);
    table->SetName("t" + std::to_string(i));
    table->Engine = "InnoDB";
    table->BaseCollation = "utf8mb4_general_ci";
    table->BaseCharSet = "utf8mb4";
    for (int c = 1; c <= 12 + i % 2; ++c) {
      auto column = std::make_unique<TMySQLMariaColumn>();
      column->ColName = c == 1 ? "id" : "column_" + std::to_string(c);
      column->ColPos = c;
      column->SetDataType(c == 1 ? "int(11)" : "varchar(40)");
      column->BaseType = c == 1 ? "int" : "varchar";
      column->SetRawSize(c == 1 ? 0 : 40);
      column->Nullable = c > 2;
      column->Collation = c == 1 ? "" : "utf8mb4_general_ci";
      column->HasDefault = c > 3;
      column->DefaultValue = c > 3 ? "'x'" : "";
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    for (const char* name : {"PRIMARY", "ix"}) {
      auto index = std::make_unique<TMySQLIndex>();
      index->SetIndexName(name);
      index->IndexType = name[0] == 'P' ? TIndexType::itPrimary : TIndexType::itIndex;
      index->IsUnique = name[0] == 'P';
      for (int c = 1; c <= (name[0] == 'P' ? 1 : 2); ++c) {
        auto part = std::make_unique<TMySQLConstraintCol>();
        part->ColName = c == 1 ? "id" : "column_2";
        part->ColPos = c;
        index->Columns().Add(std::move(part));
      }
      table->Indexes().Add(std::move(index));
    }
    if (i % 2 == 0) {
      auto key = std::make_unique<TMySQLForeignKey>();
      key->KeyName = "fk_" + std::to_string(i);
      auto part = std::make_unique<TMySQLConstraintCol>();
      part->ColName = "column_2";
      part->ColPos = 1;
      key->Columns().Add(std::move(part));
      auto ref = std::make_unique<TMySQLConstraintCol>();
      ref->ColName = "id";
      ref->ColPos = 1;
      key->References().Add(std::move(ref));
      table->ForeignKeys().Add(std::move(key));
    }
    schema->Tables().Add(std::move(table));
  }
  auto file = std::make_unique<TFileSchema>();
  file->SetSchema(std::move(schema));
  file->LoadType = TLoadType::ltMySQL;
  return file;
}

void BM_WriteSnapshotShaped(benchmark::State& State) {
  RegisterModelClasses();
  auto snapshot = MakeMariaSnapshot(static_cast<int>(State.range(0)));
  const auto file = BenchFile("shaped");
  int64_t bytes = 0;
  for (auto _ : State) {
    if (!snapshot->Save(file))
      throw std::runtime_error(snapshot->ErrorMsg);
    bytes += static_cast<int64_t>(std::filesystem::file_size(file));
  }
  State.SetBytesProcessed(bytes);
  std::filesystem::remove(file);
}
// 5,700 tables make a file of about 60 MB.
BENCHMARK(BM_WriteSnapshotShaped)->Arg(5700)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadSnapshotShaped(benchmark::State& State) {
  RegisterModelClasses();
  RegisterMySQLClasses();
  const auto file = BenchFile("shaped");
  if (!MakeMariaSnapshot(static_cast<int>(State.range(0)))->Save(file))
    throw std::runtime_error("cannot write " + file.string());
  if (const char* keep = std::getenv("ORV_XML_BENCH_KEEP"); keep && *keep)
    std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
  ReadFile(State, file, [] { return std::make_unique<TFileSchema>(); });
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadSnapshotShaped)->Arg(5700)->Unit(benchmark::kMillisecond)->Iterations(3);

// A snapshot of the PostgreSQL benchmarks' catalog, loaded from the server and saved once.
void BM_ReadPostgreSQLSnapshot(benchmark::State& State) {
  const std::optional<bench::TBenchServer> server = bench::ServerFromEnvironment();
  if (!server) {
    State.SkipWithError("no PostgreSQL server in ORV_PG_*");
    return;
  }
  RegisterModelClasses();
  RegisterPostgreSQLLoader();
  const int tables = static_cast<int>(State.range(0));
  const std::string database = "orv_xml_bench_" + std::to_string(::getpid());
  const auto folder = BenchFile("pg").replace_extension();
  std::filesystem::create_directories(folder);
  auto params = [&](const std::string& Name) {
    db::TDbConnectParams p;
    p.Provider = db::TDbProvider::dpPostgres;
    p.Host = server->Host;
    p.Port = server->Port;
    p.User = server->User;
    p.Password = server->Password;
    p.Database = Name;
    return p;
  };
  auto admin = db::CreateConnection(db::TDbProvider::dpPostgres);
  admin->Open(params(server->Database));
  admin->ExecSQL("create database " + database);
  std::string file;
  try {
    {
      auto catalog = db::CreateConnection(db::TDbProvider::dpPostgres);
      catalog->Open(params(database));
      catalog->ExecSQL(bench::GenerateCatalogSQL(tables, ""));
    }
    TPGConnection connection;
    connection.SetServerName(server->Host);
    connection.Port = server->Port;
    connection.SetUserName(server->User);
    connection.SetPassword(server->Password);
    connection.SetDatabase(database);
    connection.SnapshotName = "pg_catalog";
    TPostgreSQLPhysicalConnect connect;
    if (!connect.OpenConnection(&connection))
      throw std::runtime_error(connect.ErrorMsg());
    TPostgreSQLLoad load(&connect, nullptr);
    if (!load.LoadSchema())
      throw std::runtime_error(load.ErrorMsg());
    bool ok = false;
    const std::string saved = SaveSnapshotFile(load.Schema(), connection, folder.string(), ok);
    if (!ok)
      throw std::runtime_error(saved);
    file = connection.SnapshotName;
  } catch (const std::exception& e) {
    admin->ExecSQL("drop database " + database + " with (force)");
    std::filesystem::remove_all(folder);
    State.SkipWithError(e.what());
    return;
  }
  admin->ExecSQL("drop database " + database + " with (force)");
  // ORV_XML_BENCH_KEEP names a path that keeps a copy of the snapshot, for profiling its read.
  if (const char* keep = std::getenv("ORV_XML_BENCH_KEEP"); keep && *keep)
    std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
  ReadFile(State, file, [] { return std::make_unique<TFileSchema>(); });
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadPostgreSQLSnapshot)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A snapshot file named by ORV_XML_BENCH_FILE (one kept by ORV_XML_BENCH_KEEP, or a user's).
void BM_ReadSnapshotFile(benchmark::State& State) {
  const char* file = std::getenv("ORV_XML_BENCH_FILE");
  if (!file || !*file) {
    State.SkipWithError("no snapshot file in ORV_XML_BENCH_FILE");
    return;
  }
  RegisterModelClasses();
  RegisterPostgreSQLLoader();
  RegisterMySQLClasses();
  ReadFile(State, file, [] { return std::make_unique<TFileSchema>(); });
}
BENCHMARK(BM_ReadSnapshotFile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

} // namespace orv
