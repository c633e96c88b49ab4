// An Oracle synchronisation script for two generated recorded catalogs of 5,000 tables (ten
// columns, a primary key, an index, a foreign key to the table before and a grant per table),
// read through the Oracle loader from recorded rows; every tenth table of the target differs
// (a longer text column, a missing column, a missing foreign key, an index over another
// column, in turn). Each phase runs once and is timed: loading both sides, comparing, scripting; the
// closing note gives each phase beside the load time, the script's size and the peak memory.
// ORV_BENCH_TABLES gives another size. Needs no server.

#include "../support/peak_memory.h"
#include "script/oracle/oracle_script_services.h"
#include "script/script_handler.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {
namespace {

using db::TDbCell;
using db::TDbRow;
using db::TFieldType;
using db::TFixtureEntry;

// Measures load, comparison and scripting of two Oracle schemas that exist only as recorded query
// answers. GenerateCatalog makes rows for each catalog query and pairs them with the query's text;
// a TSide puts these entries into a recorded connection and loads a schema from it on request.
// RunOnce loads both sides into a new project, compares them, selects what differs and builds the
// script. The benchmark function must register the classes and services first, then builds the
// sides once, checks each run's result and reports the figures.
constexpr int kColumnsPerTable = 10;

TDbCell C(const std::string& Text) { return TDbCell{false, Text}; }
// The filler for positions that the row builders leave unset.
TDbCell N() { return TDbCell{}; }

// Pairs a statement's text with its answer. Width must equal the number of cells in each row,
// since the columns are made from it alone and named c0, c1 and so on; nothing here compares the
// two.
TFixtureEntry Entry(const std::vector<std::string>& Lines, int Width, std::vector<TDbRow> Rows) {
  TFixtureEntry entry;
  entry.Sql = JoinOracleLines(Lines);
  for (int i = 0; i < Width; ++i)
    entry.Columns.push_back({fmt::format("c{}", i), TFieldType::ftString, 0, 0, 0, {}});
  entry.Rows = std::move(Rows);
  return entry;
}

// Padding to five digits keeps name order equal to number order up to T99999.
std::string TableName(int I) { return fmt::format("T{:05}", I); }

/// The change of table T in the target: 0 none, 1 a longer text column in the source, 2 a
/// column the target lacks, 3 a foreign key the target lacks, 4 an index over another column.
int ChangeOf(int T, bool Changed) { return Changed && T % 10 == 9 ? (T / 10) % 4 + 1 : 0; }

// Collects the rows of all tables by family, then builds one entry per query. Connect supplies the
// filter text that goes into the queries, so its connection details must be set before this is
// called.
std::vector<TFixtureEntry> GenerateCatalog(const TOraclePhysicalConnect& Connect, int Tables,
                                           bool Changed) {
  using enum TOracleVersion;
  // Agrees with the 11.2.0.4.0 that FrameEntries gives as the server's version. The two belong
  // together, because several query builders take the version as an argument.
  const TOracleVersion v = svo11_2i;
  const auto f = [&](const char* Name, const char* Owner, const char* Kind) {
    return Connect.GetObjFilterQuery(Name, Owner, Kind);
  };
  std::vector<TDbRow> tables, columns, constraints, indexes, foreign_keys, grants;
  for (int t = 0; t < Tables; ++t) {
    const std::string name = TableName(t);
    // In the changed catalog table 9 gets change 1, table 19 change 2, 29 change 3, 39 change 4,
    // and 49 starts again at 1. Tables whose number does not end in 9 get 0.
    const int change = ChangeOf(t, Changed);
    // Cells are set by position, so each index here is tied to the column order of the query this
    // row answers. The same holds for the column and index rows below.
    TDbRow table(49, N());
    table[0] = C(name), table[1] = C("BENCH"), table[3] = C("USERS");
    table[8] = C("10");
    table[10] = C("1"), table[11] = C("255"), table[19] = C("YES"), table[22] = C("    N");
    table[23] = C("ENABLED"), table[26] = C("N"), table[28] = C("N"), table[29] = C("NO");
    table[48] = C("NO");
    tables.push_back(std::move(table));
    for (int c = 1; c <= kColumnsPerTable; ++c) {
      // The column left out is the last, C10, so the remaining positions still run without a gap
      // and no key or index loses its column.
      if (change == 2 && c == kColumnsPerTable)
        continue;
      // Change 1 touches C4 only: 50 in the target against 100 in the source.
      const std::string length = c == 4 && change == 1 ? "50" : "100";
      TDbRow column(23, N());
      column[0] = C("BENCH"), column[1] = C(name), column[2] = C(std::to_string(c));
      column[3] = C(c == 1 ? "ID" : c == 2 ? "PARENT_ID" : fmt::format("C{}", c));
      // Columns 1 and 2 are the numbers ID and PARENT_ID, which the primary and foreign keys use;
      // 3 to 10 are the text columns C3 to C10.
      column[5] = C(c <= 2 ? "NUMBER" : "VARCHAR2");
      column[7] = C(c <= 2 ? "22" : length), column[10] = C(c <= 2 ? "0" : length);
      column[12] = C(c == 1 ? "N" : "Y"), column[14] = C("NO"), column[15] = C("NO");
      columns.push_back(std::move(column));
    }
    // The primary key names an index equal to its own name, which is why the index rows below
    // include a unique one called _PK over ID.
    constraints.push_back({C("BENCH"), C(name), C(name + "_PK"), C("P"), N(), C("ENABLED"),
                           C("USER NAME"), C("NOT DEFERRABLE"), C("IMMEDIATE"), C("VALIDATED"),
                           N(), C("ID"), C("1"), C("BENCH"), C(name + "_PK"), N(), N()});
    // C5 is there in every table, as the only column ever left out is C10.
    const std::string indexed = change == 4 ? "C5" : "C3";
    for (const auto& [index, column, unique] :
         {std::tuple{name + "_IX", indexed, "NONUNIQUE"},
          std::tuple{name + "_PK", std::string("ID"), "UNIQUE"}}) {
      TDbRow row(45, N());
      row[0] = C("BENCH"), row[1] = C(index), row[2] = C("NORMAL"), row[3] = C("BENCH");
      row[4] = C(name), row[5] = C("TABLE"), row[6] = C("N"), row[7] = C(unique);
      row[8] = C("VALID"), row[9] = C("DISABLED"), row[11] = C("USERS"), row[16] = C("BENCH");
      row[17] = C(name), row[18] = C(column), row[19] = C("1"), row[20] = C("ASC");
      row[22] = C("2"), row[23] = C("255"), row[29] = C("10"), row[33] = C("YES");
      row[34] = C("DEFAULT"), row[35] = C("1"), row[36] = C("1"), row[37] = C("VISIBLE");
      row[38] = C("NO");
      indexes.push_back(std::move(row));
    }
    // Each table refers to the key of the one before it, T00007 to T00006_PK. The first has none
    // before it and refers to its own key.
    if (change != 3)
      foreign_keys.push_back({C("BENCH"), C(name), C(name + "_FK"), C("BENCH"),
                            C(TableName(t > 0 ? t - 1 : 0) + "_PK"), C("NOT DEFERRABLE"),
                            C("IMMEDIATE"), C("USER NAME"), N(), C("VALIDATED"), C("PARENT_ID"),
                            C("1"), C("NO ACTION"), C("ENABLED")});
    // The grantee APP has no row in the users answer below, which lists BENCH alone.
    grants.push_back(
        {C("APP"), C("BENCH"), C(name), C("BENCH"), C("SELECT"), C("NO"), C("NO"), N()});
  }
  const std::string clusters = f("", "c.owner", "cluster");
  // The row vectors are moved into their entries here and must not be read afterwards. The widths
  // 49, 23, 17, 45, 14, 8 and 12 are the cell counts of the rows built for each family.
  std::vector<TFixtureEntry> entries = {
      Entry(OracleTablesQuery(v, f("tbls.table_name", "tbls.owner", "table")), 49,
            std::move(tables)),
      Entry(OracleColumnsQuery(Connect.GetColFilterQuery("cols.qualified_col_name", "cols.owner")),
            23, std::move(columns)),
      Entry(OracleConstraintsQuery(v, f("cons.constraint_name", "cons.owner", "constraint")), 17,
            std::move(constraints)),
      Entry(OracleIndexesQuery(v, f("inds.index_name", "inds.owner", "index"), ""), 45,
            std::move(indexes)),
      Entry(OracleForeignKeysQuery(f("cons.constraint_name", "cons.owner", "foreign key")), 14,
            std::move(foreign_keys)),
      Entry(OracleObjectGrantsQuery(f("", "privs.owner", "permission"), ""), 8, std::move(grants)),
      Entry(OracleUsersQuery(f("", "users.username", "users")), 12,
            {{C("7"), C("BENCH"), N(), N(), C("OPEN"), C("USERS"), C("TEMP"), C("DEFAULT"), N(),
              N(), N(), N()}})};
  // Every other family answers with no rows.
  for (const std::vector<std::string>& lines :
       {OracleQueuesQuery(f("q.name", "q.owner", "queue")),
        OracleExternalTablesQuery(f("etbl.table_name", "etbl.owner", "table")),
        OracleClustersQuery(v, true, clusters), OracleClusterColumnsQuery(true, clusters),
        OracleRefsQuery(Connect.GetColFilterQuery("r.column_name", "r.owner")),
        OracleLobsQuery(v, Connect.GetColFilterQuery("l.column_name", "l.owner")),
        OracleVArraysQuery(Connect.GetColFilterQuery("v.parent_table_column", "v.owner")),
        OracleViewsQuery(v, f("vws.view_name", "vws.owner", "view")),
        OracleBitmapJoinQuery(f("inds.index_name", "inds.index_owner", "index")),
        OracleQuotasQuery(f("", "quota.username", "users")), OracleTablespacesQuery(v),
        OracleTypesQuery(f("typs.type_name", "typs.owner", "user defined type")),
        OracleCollectionTypesQuery(f("", "cols.owner", "user defined type")),
        OracleTriggersQuery(f("trgs.trigger_name", "trgs.owner", "trigger")),
        OracleSynonymsQuery(f("s.synonym_name", "s.owner", "synonym")),
        OracleSequencesQuery(f("s.sequence_name", "s.sequence_owner", "sequence")),
        OracleSystemGrantsQuery(f("", "privs.grantee", "permission"), "", false),
        OracleMaterializedViewsQuery(f("mv.mview_name", "mv.owner", "materialized view")),
        OracleMaterializedViewLogsQuery(v, f("", "ml.log_owner", "materialized view")),
        OracleDBLinksQuery(false, ""),
        OracleLobPartitionsQuery(v, f("", "p.table_owner", "partition")),
        OracleIndexPartitionsQuery(v, f("", "p.index_owner", "partition")),
        OracleTablePartitionsQuery(v, f("", "p.table_owner", "partition")),
        OracleSubpartitionTemplatesQuery(f("", "p.user_name", "partition")),
        OraclePartitionKeysQuery(f("", "p.owner", "partition")),
        OracleLogGroupsQuery(f("", "l.owner", "log group")),
        OracleProceduresQuery("'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY'",
                              f("objs.object_name", "objs.owner", "")),
        OracleSourceQuery(f("", "s.owner", "source")),
        OracleDependenciesQuery(f("", "dep.owner", ""), f("", "dep.REFERENCED_OWNER", ""))})
    entries.push_back(Entry(lines, 1, {}));
  return entries;
}

// Answers the statements that belong to no object family: version, system privileges, roles and
// users. The role query gets no rows, so the session shows neither of the two roles it asks about,
// only the two privileges.
std::vector<TFixtureEntry> FrameEntries() {
  return {Entry({TOraclePhysicalConnect::kVersionQuery}, 1, {{C("11.2.0.4.0")}}),
          Entry({"Select privilege From sys.user_sys_privs"}, 1,
                {{C("CREATE SESSION")}, {C("SELECT ANY DICTIONARY")}}),
          Entry({"Select role From session_roles Where role in ('DBA', 'SELECT_CATALOG_ROLE')"},
                1, {}),
          Entry({"Select users.username From sys.all_users users where not users.username in "
                 "('SYS','SYSTEM') Order by users.username"},
                1, {{C("BENCH")}})};
}

// An unset variable, text that is no number, zero and a negative number all give 5000.
int BenchTables() {
  const char* text = std::getenv("ORV_BENCH_TABLES");
  const int tables = text ? std::atoi(text) : 0;
  return tables > 0 ? tables : 5000;
}

/// One recorded side, generated once; each load reads it again.
struct TSide {
  // The order matters: Info is filled in before Connect receives it, and Connect has it before
  // GenerateCatalog asks for filter text.
  TSide(int Tables, bool Changed) {
    Info.SetServerName("bench");
    Info.ServiceName = "ORCL";
    Info.SetUserName("BENCH");
    Info.SystemSchemaFilter = "'SYS','SYSTEM'";
    Info.SetSchemaToInclude("'BENCH'");
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpOracle);
    // Kept because ownership moves into Connect on the next line, while entries are still to be
    // added and statements cleared later.
    Recorded = recorded.get();
    Connect = std::make_unique<TOraclePhysicalConnect>(std::move(recorded));
    Connect->SetConnection(&Info);
    Recorded->AddEntries(FrameEntries());
    Recorded->AddEntries(GenerateCatalog(*Connect, Tables, Changed));
  }
  // Can be called again for each run, as the recorded entries stay in place. The caller owns the
  // schema it returns.
  std::unique_ptr<TSchema> Load(TOptions& Options) {
    TOracleLoad loader(Connect.get(), nullptr);
    loader.LoadOptions = &Options;
    // An alert counts as a failure even when LoadSchema succeeds, so a catalog that was read only
    // in part cannot pass as a quick load. The first alert's text is preferred to the loader's own
    // message.
    if (!loader.LoadSchema() || loader.SchemaAlerts()->Count() > 0)
      throw std::runtime_error("the generated catalog did not load: " +
                               (loader.SchemaAlerts()->Count() > 0
                                    ? loader.SchemaAlerts()->Items(0)->Msg
                                    : loader.ErrorMsg()));
    // Clears what the connection noted during this load, so that repeated loads do not add up.
    Recorded->ClearStatements();
    return loader.TakeSchema();
  }
  // Connect is given the address of Info, so Info is declared first and outlives it, and a TSide
  // has to stay where it was built; the benchmark holds both as locals and passes them by
  // reference.
  TOracleConnection Info;
  db::TRecordedConnection* Recorded = nullptr;
  std::unique_ptr<TOraclePhysicalConnect> Connect;
};

using TClock = std::chrono::steady_clock;
// The steady clock never runs backwards, so a change of the system time cannot distort a phase.
double Since(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

// An empty Failure means the run succeeded. After a failed comparison the script figures keep
// their zeros.
struct TPhases {
  double LoadSeconds = 0, CompareSeconds = 0, ScriptSeconds = 0;
  std::size_t ScriptBytes = 0, Differences = 0;
  std::string Failure;
};

// Each run has a project of its own, so no results or selections carry over. A failed load leaves
// by exception, while a failed comparison or script comes back in Failure.
TPhases RunOnce(TSide& Source, TSide& Target) {
  TPhases phases;
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TOracleConnection");
  project->SetTargetType("TOracleConnection");
  project->CreateOptions();
  project->Options()->CompareOptions()->AllowPermissionsIfUserPresent = false;
  auto start = TClock::now();
  // The sides load one after the other, so LoadSeconds is the sum of both.
  project->SetSourceSchema(Source.Load(*project->Options()), false);
  project->SetTargetSchema(Target.Load(*project->Options()), false);
  phases.LoadSeconds = Since(start);
  start = TClock::now();
  TCompareEngine engine(project.get());
  if (!engine.CompareSchemas()) {
    phases.Failure = "compare failed: " + engine.ErrorMsg();
    return phases;
  }
  // Taken before the results are walked, and the clock starts again after the walk, so selecting
  // belongs to no phase.
  phases.CompareSeconds = Since(start);
  TCompareResults& results = *engine.CompareResults();
  for (int g = 0; g < results.ResultGroups().Count(); ++g)
    if (TCompareResultGroup* group = results.Group(g))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item)) {
          // Selects every result that is not the same on both sides and deselects the others. The
          // comparison then adds 1 or 0 to the count.
          result->SetSelected(result->Status() != TObjectStatus::osSame);
          phases.Differences += result->Status() != TObjectStatus::osSame;
        }
  start = TClock::now();
  TScriptHandler handler(project.get(), static_cast<TPreferences*>(nullptr));
  // Writes into phases by reference. Any status other than srProjectDone is taken as a failure,
  // with its text as the message.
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
  return phases;
}

// Registration comes first because RunOnce names the connection types by string, and the sides use
// the Oracle loader's classes.
void BM_OracleSyncScript(benchmark::State& State) {
  RegisterModelClasses();
  RegisterOracleClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  RegisterOracleLoader();
  InstallOracleScriptServices();
  const int tables = BenchTables();
  // The catalogs are generated once, outside the loop; their time is printed separately and is not
  // part of the result.
  const auto build = TClock::now();
  TSide source(tables, false);
  TSide target(tables, true);
  const double build_seconds = Since(build);
  TPhases last;
  for (auto _ : State) {
    // The expected count follows from ChangeOf: 5,000 tables give 500 differences, and 25 give 2,
    // tables 9 and 19. A comparison that missed or invented a difference thus ends as an error,
    // not as a good time.
    last = RunOnce(source, target);
    // Every tenth table differs, each once; a script must carry them.
    if (last.Failure.empty() &&
        (last.Differences != static_cast<std::size_t>(tables / 10) || last.ScriptBytes == 0))
      last.Failure = fmt::format("{} differences and a script of {} bytes for {} tables",
                                 last.Differences, last.ScriptBytes, tables);
    if (!last.Failure.empty()) {
      State.SkipWithError(last.Failure.c_str());
      return;
    }
    // The sum leaves out the making of the project, the selection walk and the clean-up, which the
    // library's own clock would have counted.
    State.SetIterationTime(last.LoadSeconds + last.CompareSeconds + last.ScriptSeconds);
  }
  State.counters["load_s"] = last.LoadSeconds;
  State.counters["compare_s"] = last.CompareSeconds;
  State.counters["script_s"] = last.ScriptSeconds;
  State.counters["script_bytes"] = static_cast<double>(last.ScriptBytes);
  State.counters["differences"] = static_cast<double>(last.Differences);
  State.counters["peak_MiB"] = bench::PeakMemoryMiB();
  // Reached only after a good run, as a failure returns from inside the loop.
  std::cout << fmt::format(
      "Oracle sync of {} tables: generating both recorded catalogs {:.1f} s; load (both sides) "
      "{:.2f} s, compare {:.2f} s, script {:.2f} s; {} differences, script {} bytes; peak "
      "memory {:.0f} MiB\n",
      tables, build_seconds, last.LoadSeconds, last.CompareSeconds, last.ScriptSeconds,
      last.Differences, last.ScriptBytes, bench::PeakMemoryMiB());
}
// UseManualTime makes the library take the time from SetIterationTime, and the single iteration
// means that each phase is measured once.
BENCHMARK(BM_OracleSyncScript)
    ->Name("OracleSync")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace orv
