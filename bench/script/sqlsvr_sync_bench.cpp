// A SQL Server synchronisation script for two generated schemas of 5,000 tables, read through
// the recorded driver: the catalog rows are the loader's recorded SQL Server 2019 catalog with
// its tables, columns, keys and indexes replaced by generated ones (each table with five
// columns, a primary key, an index and a foreign key to the table before it) and its other
// object rows left empty. Every tenth table of the target differs (a changed column type, a
// missing column, an index on another column or a dropped foreign key, in turn). One run of
// each phase is timed: loading both sides, comparing, scripting; the closing note gives each
// phase, the script's size and the process's peak memory. ORV_BENCH_TABLES gives another
// size; the recorded catalog is read from ORV_FIXTURES (tests/fixtures of the source tree),
// else from the source tree the program was built in.

#include "../support/peak_memory.h"
#include "script/script_handler.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "db/fixture_file.h"
#include "db/recorded_connection.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "mapping/mapping_services.h"
#include "model/model_classes.h"
#include "model/sql_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using db::TFixtureEntry;

/// A template row of an entry, with cells set by column name.
class TRowMaker {
public:
  // The entry is held by reference and must outlive the maker, while the template row is copied.
  // Catalog meets this by making its makers from a local copy of the entry.
  TRowMaker(const TFixtureEntry& Entry, const db::TDbRow& Template)
      : FEntry(Entry), FTemplate(Template) {}
  // Cells that are not named keep the recorded value, so a generated row stays complete without
  // every column being listed. A value of nullopt makes the cell null, and a name the entry lacks
  // throws.
  db::TDbRow Make(const std::map<std::string, std::optional<std::string>>& Cells) const {
    db::TDbRow row = FTemplate;
    for (const auto& [name, value] : Cells) {
      const int at = Column(name);
      // Flag and text are set together, so a null cell does not keep the template's old text.
      row[at].Null = !value;
      row[at].Data = value ? *value : std::string();
    }
    return row;
  }

private:
  // Throws on an unknown name instead of returning a marker, because Make uses the result directly
  // as an index into the row.
  int Column(const std::string& Name) const {
    for (std::size_t i = 0; i < FEntry.Columns.size(); ++i)
      if (FEntry.Columns[i].Name == Name)
        return static_cast<int>(i);
    throw std::runtime_error("no column " + Name + " in " + FEntry.Sql.substr(0, 60));
  }
  const TFixtureEntry& FEntry;
  db::TDbRow FTemplate;
};

bool Starts(const TFixtureEntry& Entry, const char* Prefix) {
  // Searching backwards from position 0 can match only at the start, so long statements are not
  // scanned. The match is case-sensitive, which is why kKept lists both spellings of the count
  // query.
  return Entry.Sql.rfind(Prefix, 0) == 0;
}

/// The first row of Entry whose first cell is ID (and second, when given, is Sub).
const db::TDbRow& RowOf(const TFixtureEntry& Entry, const std::string& ID,
                        const std::string& Sub = {}) {
  // The result refers into Entry.Rows and is valid only while those rows stay unchanged. The
  // second cell is looked at only when Sub is given.
  for (const db::TDbRow& row : Entry.Rows)
    if (row[0].Data == ID && (Sub.empty() || row[1].Data == Sub))
      return row;
  throw std::runtime_error("no template row " + ID + " in " + Entry.Sql.substr(0, 60));
}

/// The statements whose rows are kept as recorded: server, database and storage settings and
/// the principals and schemas that own the generated tables.
constexpr const char* kKept[] = {
    "SELECT SERVERPROPERTY", "DECLARE @DF", "SELECT db.", "Select Count(*)", "select Count(*)",
    "SELECT DatabasePropertyEx", "Select physical_name", "select data_space_id",
    "select s.name from sys.schemas", "Select s.schema_id", "Select service_broker_guid",
    // The recorded table type stays (its columns and key too): the column query asks for it.
    "Select tbl.object_id, tbl.name, s.name as owner, tts.user_type_id",
    "Select t.user_type_id, t.name, s.name as owner, dp.name as principal, t.system_type_id",
};

/// The rows of the recorded table type (object 501) in a column or index entry.
void KeepTableType(const TFixtureEntry& Recorded, TFixtureEntry& Entry) {
  // Recorded and Entry must be different objects, since appending to the rows being walked would
  // invalidate the loop. Generated table ids start at 100001, so they cannot clash with 501.
  for (const db::TDbRow& row : Recorded.Rows)
    if (row[0].Data == "501")
      Entry.Rows.push_back(row);
}

// Returns the recorded statements in the same order with their rows replaced. Kept statements
// retain all rows, those with a branch below get generated ones, and the rest stay in the list
// with no rows. Changed puts the differences in; without it every table follows the same pattern.
std::vector<TFixtureEntry> Catalog(const std::vector<TFixtureEntry>& Recorded, int Tables,
                                   bool Changed) {
  std::vector<TFixtureEntry> entries = Recorded;
  for (TFixtureEntry& entry : entries) {
    bool kept = false;
    for (const char* prefix : kKept)
      kept = kept || Starts(entry, prefix);
    if (kept)
      continue;
    // The copy keeps the recorded rows alive after the clear below; the template rows, the makers
    // and KeepTableType all read from it.
    const TFixtureEntry templ = entry;
    entry.Rows.clear();
    // Table i has id 100000 + i and its foreign key 900000 + i, so the two ranges stay apart for
    // fewer than 800,002 tables. All branches must use the same numbering, because the rows of
    // different statements are joined by these ids.
    auto id = [](int I) { return std::to_string(100000 + I); };
    // Gives 0 for an unchanged table, else the kind of change: 1 column type, 2 missing column, 3
    // index column, 4 no foreign key. Table 10 gives 1 % 4 + 1 = 2, table 20 gives 3, table 30
    // gives 4 and table 40 gives 1. With 5,000 tables, 500 differ, 125 in each way.
    auto change_of = [&](int I) { return Changed && I % 10 == 0 ? (I / 10) % 4 + 1 : 0; };
    // The prefix has to reach past the owner column: the kept table type query starts with the
    // same columns and differs only after it.
    if (Starts(templ, "Select tbl.object_id, tbl.name, s.name as owner, dp.name as principal")) {
      TRowMaker make(templ, RowOf(templ, "108"));
      for (int i = 1; i <= Tables; ++i)
        entry.Rows.push_back(make.Make({{"object_id", id(i)},
                                        {"name", fmt::format("t_{}", i)},
                                        {"owner", "dbo"},
                                        {"principal", std::nullopt},
                                        {"lock_escalation", "0"}}));
    } else if (Starts(templ, "Select Col.object_id, Col.column_id")) {
      KeepTableType(templ, entry);
      // Two recorded columns serve as patterns, one for the integer columns and one for the text
      // columns. Whatever add does not set comes from them.
      TRowMaker ints(templ, RowOf(templ, "101", "1"));
      TRowMaker texts(templ, RowOf(templ, "101", "2"));
      for (int i = 1; i <= Tables; ++i) {
        const int change = change_of(i);
        // Numbers the columns in the order they are added, without gaps. Where note is left out,
        // parent_id therefore gets column_id 4 instead of 5.
        int column = 0;
        auto add = [&](const TRowMaker& Make, const char* Name, bool Identity, bool Nullable,
                       const char* Type, int Length) {
          entry.Rows.push_back(Make.Make({{"object_id", id(i)},
                                          {"column_id", std::to_string(++column)},
                                          {"name", Name},
                                          {"typename", Type},
                                          {"basetype", Type},
                                          {"max_length", std::to_string(Length)},
                                          {"is_identity", Identity ? "1" : "0"},
                                          {"is_nullable", Nullable ? "1" : "0"}}));
        };
        add(ints, "id", true, false, "int", 4);
        add(texts, "code", false, false, "nvarchar", 40);
        // Kind 1, for example table 40: the type and its length change together, from int with 4
        // to bigint with 8.
        if (change == 1)
          add(ints, "amount", false, true, "bigint", 8);
        else
          add(ints, "amount", false, true, "int", 4);
        // Kind 2, for example table 10, has four columns instead of five.
        if (change != 2)
          add(texts, "note", false, true, "nvarchar", 200);
        add(ints, "parent_id", false, true, "int", 4);
      }
    } else if (Starts(templ, "Select idx.object_id, idx.index_id")) {
      KeepTableType(templ, entry);
      // The index_id is not overridden, so the generated key keeps 1 and the generated index keeps
      // 3. The index column branch takes its templates with the same two numbers, which ties each
      // column row to its index.
      TRowMaker key(templ, RowOf(templ, "101", "1"));
      TRowMaker index(templ, RowOf(templ, "101", "3"));
      for (int i = 1; i <= Tables; ++i) {
        entry.Rows.push_back(key.Make({{"object_id", id(i)},
                                       {"name", fmt::format("PK_t_{}", i)},
                                       {"fill_factor", "0"}}));
        entry.Rows.push_back(index.Make({{"object_id", id(i)},
                                         {"name", fmt::format("IX_t_{}", i)},
                                         {"has_filter", "0"},
                                         {"filter_definition", std::nullopt},
                                         {"allow_page_locks", "1"}}));
      }
    } else if (Starts(templ, "Select ic.object_id, ic.index_id")) {
      KeepTableType(templ, entry);
      TRowMaker key(templ, RowOf(templ, "101", "1"));
      TRowMaker index(templ, RowOf(templ, "101", "3"));
      for (int i = 1; i <= Tables; ++i) {
        entry.Rows.push_back(key.Make({{"object_id", id(i)}, {"name", "id"}}));
        // Kind 3, for example table 20, has its index on code; the index keeps its name and
        // differs only in this column.
        entry.Rows.push_back(index.Make({{"object_id", id(i)},
                                         {"name", change_of(i) == 3 ? "code" : "amount"},
                                         {"is_descending_key", "0"}}));
      }
    } else if (Starts(templ, "Select fk.parent_object_id")) {
      TRowMaker make(templ, RowOf(templ, "102"));
      // Starts at 2 because table 1 has no table before it; a catalog of one table has no foreign
      // keys.
      for (int i = 2; i <= Tables; ++i)
        if (change_of(i) != 4)
          entry.Rows.push_back(make.Make({{"parent_object_id", id(i)},
                                          {"object_id", std::to_string(900000 + i)},
                                          {"name", fmt::format("FK_t_{}", i)},
                                          {"referenced_object_id", id(i - 1)},
                                          {"reftable", fmt::format("t_{}", i - 1)},
                                          {"refowner", "dbo"},
                                          {"delete_referential_action", "0"},
                                          {"refkey", fmt::format("PK_t_{}", i - 1)}}));
    } else if (Starts(templ, "Select fkc.constraint_object_id")) {
      // These rows find their foreign key through constraint_object_id, so the number must equal
      // the object_id given above: 900002 for table 2.
      TRowMaker make(templ, RowOf(templ, "1201"));
      for (int i = 2; i <= Tables; ++i)
        if (change_of(i) != 4)
          entry.Rows.push_back(make.Make({{"constraint_object_id", std::to_string(900000 + i)},
                                          {"colname", "parent_id"},
                                          {"refcolname", "id"}}));
    }
  }
  return entries;
}

using TClock = std::chrono::steady_clock;
double Since(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

// The outcome of one run. An empty Failure means success; when loading or comparing fails, the
// figures of the phases not reached stay 0.
struct TPhases {
  double LoadSeconds = 0, CompareSeconds = 0, ScriptSeconds = 0;
  std::size_t ScriptBytes = 0, Differences = 0;
  std::string Failure;
};

// Entries is taken by value and moved into the connection, so a caller that passes a stored list
// pays for a copy. In RunOnce that copy falls within the measured load time.
std::unique_ptr<TSchema> Load(std::vector<TFixtureEntry> Entries, TOptions& Options) {
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
  recorded->AddEntries(std::move(Entries));
  TSQLPhysicalConnect connection(std::move(recorded));
  TSQLConnection info;
  info.SetServerName("sqlhost");
  info.SetDatabase("Sales's");
  info.SetUseWinAuth(false);
  info.SetUserName("loader");
  connection.SetConnection(&info);
  TSQL2005Load loader(&connection, nullptr);
  loader.LoadOptions = &Options;
  // A failed load is reported by the return value. It becomes an exception here, with the alerts
  // appended to the message after semicolons, and RunOnce turns it into Failure.
  if (!loader.LoadSchema()) {
    std::string alerts;
    for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i)
      alerts += "; " + loader.SchemaAlerts()->Items(i)->Msg;
    throw std::runtime_error("load failed: " + loader.ErrorMsg() + alerts);
  }
  // The schema is taken out of the loader because the loader and its connection end with this
  // function.
  return loader.TakeSchema();
}

// The generated rows of both sides. Runs only read them, so one fixture serves every run.
struct TFixture {
  std::vector<TFixtureEntry> Source, Target;
  int Tables = 5000;
};
// Stays empty until BuildFixture has succeeded, so a later call after a failure tries again.
std::optional<TFixture> g_fixture;
TPhases g_last;

// Each run works on a new project, so no schema or selection is carried over from the run before.
// Errors come back in Failure for the benchmark to report.
TPhases RunOnce(const TFixture& Fixture) {
  TPhases phases;
  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  TOptions load_options;
  auto start = TClock::now();
  try {
    // The sides load one after the other, so LoadSeconds is the sum of both loads, not the longer
    // one.
    project.SetSourceSchema(Load(Fixture.Source, load_options), false);
    project.SetTargetSchema(Load(Fixture.Target, load_options), false);
  } catch (const std::exception& e) {
    phases.Failure = e.what();
    return phases;
  }
  phases.LoadSeconds = Since(start);
  start = TClock::now();
  TCompareEngine engine(&project);
  if (!engine.CompareSchemas()) {
    phases.Failure = "compare failed: " + engine.ErrorMsg();
    return phases;
  }
  phases.CompareSeconds = Since(start);
  TCompareResults& results = *engine.CompareResults();
  // Selects every result that is not the same on both sides and deselects the others, counting the
  // differences along the way. It runs after the compare time is taken and before the clock
  // restarts, so it belongs to no phase.
  for (int g = 0; g < results.ResultGroups().Count(); ++g)
    if (TCompareResultGroup* group = results.Group(g))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item)) {
          result->SetSelected(result->Status() != TObjectStatus::osSame);
          phases.Differences += result->Status() != TObjectStatus::osSame;
        }
  start = TClock::now();
  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  // The handler delivers its outcome through this callback. Any status other than srProjectDone
  // has its text stored as the failure. The lambda refers to the local phases, so it must not be
  // called after RunOnce returns.
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srProjectDone) {
      // The result is owned here and freed at the end of the block; only the script's size is
      // kept.
      std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data);
      phases.ScriptBytes = result->ActiveScript.size();
    } else {
      phases.Failure = CommandText(Data);
    }
  };
  handler.BuildSchemaScript();
  phases.ScriptSeconds = Since(start);
  return phases;
}

/// tests/fixtures of the source tree: ORV_FIXTURES, else two folders above the program's
/// folder (build/bench/script_bench).
std::filesystem::path FixturesDir() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("ORV_FIXTURES"); dir && *dir)
    return dir;
  // With the error code, a link that cannot be read gives an empty path instead of an exception,
  // and the result is then tests/fixtures relative to the working directory.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The first step up removes the program's name: /src/build/bench/script_bench leads to /src, and
  // so to /src/tests/fixtures.
  return program.parent_path().parent_path().parent_path() / "tests" / "fixtures";
}

TFixture BuildFixture() {
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  RegisterSQLServerLoader();
  InstallMappingServices();
  InstallSqlServerScriptServices();
  InstallSqlServerDefinitionFill();
  TFixture fixture;
  // Unset or empty keeps 5,000. Text that is not a number reads as 0 and, like a negative number,
  // is raised to 1.
  if (const char* tables = std::getenv("ORV_BENCH_TABLES"); tables && *tables)
    fixture.Tables = std::max(1, std::atoi(tables));
  const std::vector<db::TFixtureEntry> recorded =
      db::LoadFixtureFile(FixturesDir() / "loader/sqlserver/sql2019_catalog.json");
  // Both sides come from the same recording, so they differ only in the changes made to the
  // target.
  fixture.Source = Catalog(recorded, fixture.Tables, false);
  fixture.Target = Catalog(recorded, fixture.Tables, true);
  return fixture;
}

void BM_SqlServerSyncScript(benchmark::State& State) {
  // Built on the first call and outside the loop, so generating the rows is not part of the
  // reported time.
  if (!g_fixture) {
    try {
      g_fixture = BuildFixture();
    } catch (const std::exception& e) {
      State.SkipWithError(e.what());
      return;
    }
  }
  for (auto _ : State) {
    g_last = RunOnce(*g_fixture);
    if (!g_last.Failure.empty()) {
      State.SkipWithError(g_last.Failure.c_str());
      return;
    }
    // The reported time is the sum of the three phases; selecting the results and freeing the
    // schemas are left out.
    State.SetIterationTime(g_last.LoadSeconds + g_last.CompareSeconds + g_last.ScriptSeconds);
  }
  // The figures are those of the last run, not an average.
  State.counters["tables"] = g_fixture->Tables;
  State.counters["load_s"] = g_last.LoadSeconds;
  State.counters["compare_s"] = g_last.CompareSeconds;
  State.counters["script_s"] = g_last.ScriptSeconds;
  State.counters["script_bytes"] = static_cast<double>(g_last.ScriptBytes);
  State.counters["differences"] = static_cast<double>(g_last.Differences);
  // The peak covers the whole process, including the generated rows of both sides, not just the
  // three phases.
  State.counters["peak_MiB"] = bench::PeakMemoryMiB();
  std::cout << fmt::format(
      "SQL Server sync of {} tables: load (both sides) {:.2f} s, compare {:.2f} s, script "
      "{:.2f} s; {} differences, script {} bytes; peak memory {:.0f} MiB\n",
      g_fixture->Tables, g_last.LoadSeconds, g_last.CompareSeconds, g_last.ScriptSeconds,
      g_last.Differences, g_last.ScriptBytes, bench::PeakMemoryMiB());
}

// The variable exists only so that its initialiser registers the benchmark before main starts.
// UseManualTime is needed for the time set in the loop to be the one reported.
[[maybe_unused]] const auto* kRegistered =
    benchmark::RegisterBenchmark("SqlServerSync", BM_SqlServerSyncScript)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);

} // namespace
} // namespace orv

