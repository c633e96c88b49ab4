// Loading a generated Oracle 11.2 catalog of 5,000 tables (50,000 columns, a primary key and a
// second index per table, a foreign key and a grant per table, 20,000 source lines of 2,000
// procedures) through the Oracle loader from recorded rows, so that what is measured is the
// loader's own work: tables, keys, indexes, grants and storage tables are found by key.
// ORV_BENCH_TABLES sets another number of tables; the peak resident memory is reported.

#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle_connection.h"
#include "project/options.h"

#include "../../support/peak_memory.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace orv {
namespace {

using db::TDbCell;
using db::TDbRow;
using db::TFieldType;
using db::TFixtureEntry;

// Measures repeated loads of one generated catalog held in memory. TBenchLoad builds the rows
// once, as fixture entries that pair a query's text with its answer, and hands them to a recorded
// connection owned by the physical connect. Its Load then runs a new loader over that same
// connection for each call and gives back the schema. BM_OracleLoad registers the model classes
// and the loader, builds the bench, checks one load for completeness, and times the following
// ones. The query texts come from the same Oracle*Query builders and filters throughout, so
// version, filters and recorded answers have to agree.
constexpr int kColumnsPerTable = 10;
constexpr int kProcedures = 2000;
constexpr int kLinesPerProcedure = 10;

TDbCell C(const std::string& Text) { return TDbCell{false, Text}; }
// Wide rows are first filled with this default cell, so a position that is not assigned afterwards
// keeps it.
TDbCell N() { return TDbCell{}; }

// Width must equal the number of cells in each row, since the column list is made from it alone.
// Rows is taken by value and moved, so a caller that passes std::move gives up its vector.
TFixtureEntry Entry(const std::vector<std::string>& Lines, int Width, std::vector<TDbRow> Rows) {
  TFixtureEntry entry;
  entry.Sql = JoinOracleLines(Lines);
  // Column names are only positional: Width 3 gives c0, c1 and c2. All are string columns, which
  // is why numbers in the rows are written as text too.
  for (int i = 0; i < Width; ++i)
    entry.Columns.push_back({fmt::format("c{}", i), TFieldType::ftString, 0, 0, 0, {}});
  entry.Rows = std::move(Rows);
  return entry;
}

// Padding to five digits keeps name order equal to number order up to T99999; T100000 would sort
// before it.
std::string TableName(int I) { return fmt::format("T{:05}", I); }

// Connect supplies the filter texts that become part of the SQL, so it must already have its
// connection description set when this is called.
std::vector<TFixtureEntry> GenerateCatalog(const TOraclePhysicalConnect& Connect, int Tables) {
  using enum TOracleVersion;
  // Has to match the version that FrameEntries answers with (11.2.0.4.0), because several query
  // texts are built for a given version.
  const TOracleVersion v = svo11_2i;
  const auto f = [&](const char* Name, const char* Owner, const char* Kind) {
    return Connect.GetObjFilterQuery(Name, Owner, Kind);
  };
  std::vector<TDbRow> tables, columns, constraints, indexes, foreign_keys, grants;
  for (int t = 0; t < Tables; ++t) {
    const std::string name = TableName(t);
    // The 49 cells here must match the width given to the tables entry below; the same holds for
    // 23 in columns and 45 in indexes.
    TDbRow table(49, N());
    table[0] = C(name), table[1] = C("BENCH"), table[3] = C("USERS"), table[8] = C("10");
    table[10] = C("1"), table[11] = C("255"), table[19] = C("YES"), table[22] = C("    N");
    table[23] = C("ENABLED"), table[26] = C("N"), table[28] = C("N"), table[29] = C("NO");
    table[48] = C("NO");
    tables.push_back(std::move(table));
    for (int c = 1; c <= kColumnsPerTable; ++c) {
      TDbRow column(23, N());
      column[0] = C("BENCH"), column[1] = C(name), column[2] = C(std::to_string(c));
      // Column 1 is ID, column 2 is PARENT_ID, and from 3 on the name is C3, C4 and so forth. The
      // primary key uses ID, the foreign key PARENT_ID and the second index C3, so
      // kColumnsPerTable must not go below 3.
      column[3] = C(c == 1 ? "ID" : c == 2 ? "PARENT_ID" : fmt::format("C{}", c));
      column[5] = C(c <= 2 ? "NUMBER" : "VARCHAR2");
      column[7] = C(c <= 2 ? "22" : "100"), column[10] = C(c <= 2 ? "0" : "100");
      column[12] = C(c == 1 ? "N" : "Y"), column[14] = C("NO"), column[15] = C("NO");
      columns.push_back(std::move(column));
    }
    constraints.push_back({C("BENCH"), C(name), C(name + "_PK"), C("P"), N(), C("ENABLED"),
                           C("USER NAME"), C("NOT DEFERRABLE"), C("IMMEDIATE"), C("VALIDATED"),
                           N(), C("ID"), C("1"), C("BENCH"), C(name + "_PK"), N(), N()});
    // Two index rows per table: a plain one on C3, and the unique one that carries the name of the
    // primary key from the constraint row above.
    for (const auto& [index, column, unique] :
         {std::tuple{name + "_IX", "C3", "NONUNIQUE"}, std::tuple{name + "_PK", "ID", "UNIQUE"}}) {
      TDbRow row(45, N());
      row[0] = C("BENCH"), row[1] = C(index), row[2] = C("NORMAL"), row[3] = C("BENCH");
      row[4] = C(name), row[5] = C("TABLE"), row[6] = C("N"), row[7] = C(unique);
      row[8] = C("VALID"), row[9] = C("DISABLED"), row[11] = C("USERS"), row[16] = C("BENCH");
      row[17] = C(name), row[18] = C(column), row[19] = C("1"), row[20] = C("ASC");
      row[22] = C("2"), row[23] = C("255"), row[29] = C("10"), row[33] = C("YES");
      row[34] = C("DEFAULT"), row[35] = C("1"), row[36] = C("1"), row[37] = C("VISIBLE"), row[38] = C("NO");
      indexes.push_back(std::move(row));
    }
    // Each table refers to the primary key of the one before it: T00003 points at T00002_PK. The
    // first has no predecessor and points at its own key, T00000_PK.
    foreign_keys.push_back({C("BENCH"), C(name), C(name + "_FK"), C("BENCH"),
                            C(TableName(t > 0 ? t - 1 : 0) + "_PK"), C("NOT DEFERRABLE"),
                            C("IMMEDIATE"), C("USER NAME"), N(), C("VALIDATED"), C("PARENT_ID"),
                            C("1"), C("NO ACTION"), C("ENABLED")});
    grants.push_back({C("APP"), C("BENCH"), C(name), C("BENCH"), C("SELECT"), C("NO"), C("NO"), N()});
  }
  std::vector<TDbRow> procedures, source;
  for (int p = 0; p < kProcedures; ++p) {
    const std::string name = fmt::format("P{:05}", p);
    procedures.push_back({C("PROCEDURE"), C("BENCH"), C(name), C("VALID"), N()});
    for (int l = 1; l <= kLinesPerProcedure; ++l)
      source.push_back({C("PROCEDURE"), C("BENCH"), C(name),
                        C(l == 1 ? "PROCEDURE " + name + " IS\n" : "  x := x + 1; -- a line of code\n"),
                        C(std::to_string(l))});
  }
  // Kept in a variable because the cluster query and the cluster column query below both take this
  // filter.
  const std::string clusters = f("", "c.owner", "cluster");
  std::vector<TFixtureEntry> entries = {
      Entry(OracleTablesQuery(v, f("tbls.table_name", "tbls.owner", "table")), 49, std::move(tables)),
      Entry(OracleColumnsQuery(Connect.GetColFilterQuery("cols.qualified_col_name", "cols.owner")), 23,
            std::move(columns)),
      Entry(OracleConstraintsQuery(v, f("cons.constraint_name", "cons.owner", "constraint")), 17,
            std::move(constraints)),
      Entry(OracleIndexesQuery(v, f("inds.index_name", "inds.owner", "index"), ""), 45, std::move(indexes)),
      Entry(OracleForeignKeysQuery(f("cons.constraint_name", "cons.owner", "foreign key")), 14,
            std::move(foreign_keys)),
      Entry(OracleObjectGrantsQuery(f("", "privs.owner", "permission"), ""), 8, std::move(grants)),
      Entry(OracleProceduresQuery("'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY'",
                                  f("objs.object_name", "objs.owner", "")),
            5, std::move(procedures)),
      Entry(OracleSourceQuery(f("", "s.owner", "source")), 5, std::move(source)),
      Entry(OracleUsersQuery(f("", "users.username", "users")), 12,
            {{C("7"), C("BENCH"), N(), N(), C("OPEN"), C("USERS"), C("TEMP"), C("DEFAULT"), N(), N(), N(), N()}})};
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
        OracleDBLinksQuery(false, ""), OracleLobPartitionsQuery(v, f("", "p.table_owner", "partition")),
        OracleIndexPartitionsQuery(v, f("", "p.index_owner", "partition")),
        OracleTablePartitionsQuery(v, f("", "p.table_owner", "partition")),
        OracleSubpartitionTemplatesQuery(f("", "p.user_name", "partition")),
        OraclePartitionKeysQuery(f("", "p.owner", "partition")),
        OracleLogGroupsQuery(f("", "l.owner", "log group")),
        OracleDependenciesQuery(f("", "dep.owner", ""), f("", "dep.REFERENCED_OWNER", ""))})
    entries.push_back(Entry(lines, 1, {}));
  return entries;
}

/// The statements of the frame: version, privileges, roles and the schema list.
std::vector<TFixtureEntry> FrameEntries() {
  // The user list leaves out the same two schemas as SystemSchemaFilter in TBenchLoad, and its one
  // answer, BENCH, is the schema to include and the owner of the generated objects.
  return {Entry({TOraclePhysicalConnect::kVersionQuery}, 1, {{C("11.2.0.4.0")}}),
          Entry({"Select privilege From sys.user_sys_privs"}, 1, {{C("CREATE SESSION")}, {C("SELECT ANY DICTIONARY")}}),
          Entry({"Select role From session_roles Where role in ('DBA', 'SELECT_CATALOG_ROLE')"}, 1, {}),
          Entry({"Select users.username From sys.all_users users where not users.username in "
                 "('SYS','SYSTEM') Order by users.username"},
                1, {{C("BENCH")}})};
}

// Unset, non-numeric, zero and negative values all give the default of 5000, since atoi returns 0
// for text that is not a number.
int BenchTables() {
  const char* text = std::getenv("ORV_BENCH_TABLES");
  const int tables = text ? std::atoi(text) : 0;
  return tables > 0 ? tables : 5000;
}

// Connect is given the address of Info, so an object of this type must stay where it was built.
// Members are destroyed in reverse order, which lets Connect go before Info and Options.
struct TBenchLoad {
  explicit TBenchLoad(int Tables) {
    Info.SetServerName("bench");
    Info.ServiceName = "ORCL";
    Info.SetUserName("BENCH");
    Info.SystemSchemaFilter = "'SYS','SYSTEM'";
    Info.SetSchemaToInclude("'BENCH'");
    Options.SetOptionsType(TOptionsType::otOraComp);
    // The grants go to APP, while the user rows hold only BENCH; the completeness check still
    // expects one permission on the table.
    Options.CompareOptions()->AllowPermissionsIfUserPresent = false;
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpOracle);
    // The plain pointer is taken before the move, which leaves the local one empty. It owns
    // nothing and is valid as long as Connect keeps the connection.
    Recorded = recorded.get();
    Connect = std::make_unique<TOraclePhysicalConnect>(std::move(recorded));
    Connect->SetConnection(&Info);
    Recorded->AddEntries(FrameEntries());
    // Comes after SetConnection, because the generator asks Connect for its filters.
    Recorded->AddEntries(GenerateCatalog(*Connect, Tables));
  }
  std::unique_ptr<TSchema> Load() {
    TOracleLoad loader(Connect.get(), nullptr);
    loader.LoadOptions = &Options;
    // A load that succeeds but raised an alert is refused as well. The first alert's text is
    // preferred for the message, and the loader's own error is used when there is none.
    if (!loader.LoadSchema() || loader.SchemaAlerts()->Count() > 0)
      throw std::runtime_error("the generated catalog did not load: " +
                               (loader.SchemaAlerts()->Count() > 0
                                    ? loader.SchemaAlerts()->Items(0)->Msg
                                    : loader.ErrorMsg()));
    // The connection is shared by all loads, so its list of statements is emptied after each
    // successful one.
    Recorded->ClearStatements();
    return loader.TakeSchema();
  }
  TOracleConnection Info;
  TOptions Options;
  db::TRecordedConnection* Recorded = nullptr;
  std::unique_ptr<TOraclePhysicalConnect> Connect;
};

void BM_OracleLoad(benchmark::State& State) {
  RegisterOracleClasses();
  RegisterOracleLoader();
  const int tables = BenchTables();
  // Built once, outside the timed loop, so generating the rows is not part of the measured time.
  TBenchLoad bench(tables);
  // Check the result before timing: every table with its columns, key, index, key and grant.
  {
    std::unique_ptr<TSchema> schema = bench.Load();
    auto* last = dynamic_cast<TOracleTable*>(schema->Tables().Last());
    // Only the last table is looked into, the others are just counted. One index is expected
    // although two rows were generated, as the primary key's own index is not listed apart. The
    // test for null comes before the first use of last.
    if (schema->Tables().Count() != tables || !last || last->Columns().Count() != kColumnsPerTable ||
        last->Constraints().Count() != 1 || last->Indexes().Count() != 1 ||
        last->ForeignKeys().Count() != 1 || last->Permissions().Count() != 1 ||
        dynamic_cast<TOracleSchema&>(*schema).Procedures().Count() != kProcedures) {
      State.SkipWithError("the loaded schema is incomplete");
      return;
    }
  }
  for (auto _ : State) {
    // The schema is destroyed at the end of each pass, so the time covers freeing it as well as
    // loading it.
    std::unique_ptr<TSchema> schema = bench.Load();
    benchmark::DoNotOptimize(schema.get());
  }
  // Tables, columns, keys, indexes, foreign keys, grants and procedures.
  const int64_t objects = static_cast<int64_t>(tables) * (1 + kColumnsPerTable + 1 + 2 + 1 + 1) + kProcedures;
  // With 5,000 tables this is 5,000 * 16 + 2,000 = 82,000 objects per load. The 2 stands for both
  // index rows, including that of the primary key.
  State.SetItemsProcessed(State.iterations() * objects);
  State.counters["tables"] = tables;
  State.counters["source_lines"] = kProcedures * kLinesPerProcedure;
  // The recorded rows stay in memory during the loads, so the peak includes them and not just the
  // schema.
  State.counters["peak_MiB"] = bench::PeakMemoryMiB();
}
BENCHMARK(BM_OracleLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orv

