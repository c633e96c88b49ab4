// Loading a generated SQL Server 2019 catalog of 5,000 tables (columns, keys, indexes, foreign
// keys, defaults and rules) through the SQL Server loader from recorded rows, so that what is
// measured is the loader's own work: parents, referenced tables, defaults and rules are found
// by id. A second benchmark times the extended properties and grants of the same catalog (one
// of each per table and per column), hung on their objects through id indexes.
// ORV_BENCH_TABLES sets another number of tables.

#include "db/recorded_connection.h"
#include "loader/sqlserver/sql2005_catalog_text.h"
#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"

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

// The rows below give several columns a fixed part: Col2 is an index key, Col3 has its own
// default, Col4 the bound default and rule, and Col5 sits in the second index. With fewer than 5
// columns those rows would name columns that do not exist. The checks and recorded counts of both
// benchmarks are computed from this number.
constexpr int kColumnsPerTable = 6;

TDbCell Cell(const std::string& Text) { return TDbCell{false, Text}; }
// Numbers travel as decimal text, so every cell built here has one representation whatever its
// column means.
TDbCell Cell(int64_t Value) { return TDbCell{false, std::to_string(Value)}; }
// The default cell, which is also what a row built by size alone holds in each position that is
// never assigned.
TDbCell Null() { return TDbCell{}; }

/// An entry whose columns are all text or all numbers, as the loader reads them by position.
TFixtureEntry Entry(const std::string& Sql, int Width, std::vector<TDbRow> Rows) {
  TFixtureEntry entry;
  entry.Sql = Sql;
  // Width must equal the number of cells in each row. It is given separately because an entry may
  // have no rows at all and still has to describe its columns.
  for (int i = 0; i < Width; ++i)
    entry.Columns.push_back({fmt::format("c{}", i), TFieldType::ftWideString, 0, 0, 0, {}});
  entry.Rows = std::move(Rows);
  return entry;
}

/// The extended property and the grant of every table and column, for their own benchmark.
struct TGrantRows {
  // Seven rows per table in each list, one for the table and one for each of its 6 columns: 35,000
  // each for 5,000 tables.
  std::vector<TDbRow> Properties, Permissions;
};

// Builds the list of statements with their recorded answers. Most texts come from the loader's own
// statement functions, so they follow changes made there; the literal ones must be kept equal to
// the loader's text by hand. Without Grants the catalog answers that it has no properties or
// grants; with it, the rows are collected there and then moved into the entries, so the caller
// must not read them afterwards.
std::vector<TFixtureEntry> GenerateCatalog(int Tables, TGrantRows* Grants = nullptr) {
  // These settings shape the statement texts and must agree with the answers recorded below: sv19
  // with product version 15.0, one file group with the sys.filegroups count of 1, and memory-based
  // tables with IsXTPSupported answering 1.
  TSQLCatalogContext c;
  c.Version = TSQLServerVersion::sv19;
  c.TotalFileGroups = 1;
  c.AllowMemoryBased = true;
  auto sql = [](const std::vector<std::string>& Lines) { return JoinCatalogLines(Lines); };
  std::vector<TFixtureEntry> entries;
  entries.push_back(Entry("SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')", 2,
                          {{Cell("15.0.4345.5"), Cell("Enterprise Edition")}}));
  // The same batch is recorded twice, differing in the registry value and in the file id it falls
  // back to: 1 for data, 2 for log.
  for (const auto& [value, file] : {std::pair{"DefaultData", 1}, std::pair{"DefaultLog", 2}})
    entries.push_back(Entry(
        fmt::format("DECLARE @DF nvarchar(512)\nEXEC master.dbo.xp_instance_regread "
                    "N'HKEY_LOCAL_MACHINE',N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',"
                    "N'{}',@DF OUTPUT\nIF (@DF IS NULL)\n   select @DF = physical_name from "
                    "master.sys.database_files where file_id = {}\nselect @DF as FP",
                    value, file),
        1, {{Cell("/var/opt/mssql/data/")}}));
  // One row of eight cells. The five nulls are what the two left joins give for a database with
  // neither change tracking nor filestream options.
  entries.push_back(Entry(
      "SELECT db.compatibility_level, db.collation_name, db.state, ctd.is_auto_cleanup_on, "
      "dfo.directory_name, dfo.non_transacted_access,ctd.retention_period, "
      "ctd.retention_period_units_desc FROM sys.databases db LEFT JOIN "
      "sys.change_tracking_databases ctd ON db.database_id = ctd.database_id LEFT JOIN "
      "sys.database_filestream_options dfo ON db.database_id = dfo.database_id WHERE db.name = "
      "N'Bench'",
      8, {{Cell(150), Cell("Latin1_General_CI_AS"), Cell(0), Null(), Null(), Null(), Null(), Null()}}));
  entries.push_back(Entry("SELECT db.state, db.state_desc FROM sys.databases db WHERE db.name = N'Bench'",
                          2, {{Cell(0), Cell("ONLINE")}}));
  entries.push_back(Entry("Select Count(*) From sys.extended_properties WITH (NOLOCK)", 1, {{Cell(0)}}));
  entries.push_back(Entry("SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported'),        "
                          "DatabasePropertyEx(Db_Name(), 'IsPublished'),        "
                          "DatabasePropertyEx(Db_Name(), 'IsSubscribed') ",
                          3, {{Cell(1), Cell(0), Cell(0)}}));
  entries.push_back(Entry("Select physical_name From sys.database_files WHERE file_id=1", 1,
                          {{Cell("/var/opt/mssql/data/Bench.mdf")}}));
  entries.push_back(Entry("Select Count(*) From sys.filegroups WITH (NOLOCK)", 1, {{Cell(1)}}));
  entries.push_back(Entry(sql(DataSpacesStatement()), 4, {{Cell(1), Cell("PRIMARY"), Cell("FG"), Cell(1)}}));
  entries.push_back(Entry(sql(FileTablesStatement(c)), 7, {}));

  std::vector<TDbRow> tables, columns, defaults, indexes, index_columns, keys, key_columns;
  for (int t = 0; t < Tables; ++t) {
    // Id ranges are kept apart so that a lookup by id cannot hit the wrong kind of object: 50 and
    // 60 for the bound default and rule, tables from 1000, default constraints from 900000 + id,
    // foreign keys from 2000000 + id. Table 7 has id 1007, default 901007 and key 2001007.
    const int64_t id = 1000 + t;
    // Only the positions set below have values; the rest of the 33 stay null.
    TDbRow table(33);
    table[0] = Cell(id);
    table[1] = Cell(fmt::format("Table{:05}", t));
    // Even tables are in dbo and odd ones in sales. As each table refers to the one before it,
    // every foreign key crosses from one schema to the other.
    table[2] = Cell(t % 2 ? "sales" : "dbo");
    table[4] = Cell("2024-03-01 10:00:00.000");
    table[5] = table[6] = Cell("PRIMARY");
    table[8] = Cell(0);
    table[11] = Cell(1);
    table[12] = Cell(0);
    tables.push_back(std::move(table));
    // Counted from 1, because k is also written as the column's id, and defaults, grants and keys
    // refer to columns by these ids and names.
    for (int k = 1; k <= kColumnsPerTable; ++k) {
      TDbRow column(41);
      column[0] = Cell(id);
      column[1] = Cell(k);
      column[2] = Cell(k == 1 ? std::string("ID") : fmt::format("Col{}", k));
      column[3] = column[4] = Cell(k == 1 ? "int" : "nvarchar");
      column[5] = Cell(k == 1 ? 4 : 100);
      column[6] = Cell(k == 1 ? 10 : 0);
      column[7] = Cell(0);
      column[8] = Cell(k == 1 ? 0 : 1);
      column[9] = Cell(k == 1 ? 1 : 0);
      column[10] = Cell(0);
      // Three cases in one cell: Col3 points to this table's own default constraint, Col4 to the
      // default with id 50 that all tables share, and the other columns hold 0 for none. For table
      // id 1007 the cells of columns 1 to 6 are 0, 0, 901007, 50, 0, 0.
      column[18] = Cell(k == 3 ? 900000 + id : k == 4 ? 50 : 0);
      // Col4 also points to the shared rule with id 60.
      column[19] = Cell(k == 4 ? 60 : 0);
      columns.push_back(std::move(column));
    }
    // The third cell repeats the id put in cell 18 of Col3, which ties the constraint to its
    // column from both sides.
    defaults.push_back({Cell(id), Cell(3), Cell(900000 + id), Cell(fmt::format("DF_{}_Col3", id)),
                        Cell("(N'')"), Cell(0)});
    // Index 1 is the primary key on ID, index 2 a plain index on Col2. The index column rows find
    // their index by the pair of table id and index number, so the numbers must agree.
    indexes.push_back({Cell(id), Cell(1), Cell(fmt::format("PK_Table{:05}", t)), Cell(1), Cell(1),
                       Cell(1), Cell(0), Cell(0), Cell(0), Cell(0), Cell(1), Cell(1), Cell(0),
                       Cell(0), Cell("PRIMARY"), Cell(0), Null(), Cell(0), Cell(0), Null(), Null(),
                       Null(), Null(), Null()});
    indexes.push_back({Cell(id), Cell(2), Cell(fmt::format("IX_Table{:05}_Col2", t)), Cell(2),
                       Cell(0), Cell(0), Cell(0), Cell(0), Cell(0), Cell(0), Cell(1), Cell(1),
                       Cell(0), Cell(0), Cell("PRIMARY"), Cell(0), Null(), Cell(0), Cell(0),
                       Null(), Null(), Null(), Null(), Null()});
    index_columns.push_back({Cell(id), Cell(1), Cell("ID"), Cell(1), Cell(0), Cell(0), Cell(0)});
    index_columns.push_back({Cell(id), Cell(2), Cell("Col2"), Cell(1), Cell(0), Cell(0), Cell(0)});
    index_columns.push_back({Cell(id), Cell(2), Cell("Col5"), Cell(0), Cell(0), Cell(1), Cell(0)});
    if (Grants) {
      const std::string name = fmt::format("Table{:05}", t);
      // Two characters with a trailing blank, as the char(2) type column of sys.objects returns
      // it.
      const std::string type = "U ";
      // Here k = 0 stands for the table itself and 1 to 6 for its columns.
      for (int k = 0; k <= kColumnsPerTable; ++k) {
        // Must give the same names as the column rows above, since a property refers to its column
        // by name.
        const std::string column = k == 0 ? std::string() : k == 1 ? "ID" : fmt::format("Col{}", k);
        Grants->Properties.push_back(
            {Cell("MS_Description"), Cell(fmt::format("About {} {}", name, column)), Cell(1),
             Cell(id), Cell(type), Cell(name), Null(), Null(), Null(),
             k == 0 ? Null() : Cell(column), Null(), Null(), Cell(type), Cell("nvarchar")});
        // Unlike a property, a grant refers to its column by number: k, with 0 for the whole
        // table.
        Grants->Permissions.push_back({Cell(1), Cell("SL"), Cell("G"), Cell(5), Cell("S"),
                                       Cell("app_user"), Cell(id), Cell(""), Cell(k), Cell(type),
                                       Cell(""), Cell("SELECT"), Cell("GRANT")});
      }
    }
    // The first table has nothing before it to refer to, so N tables give a chain of N - 1 foreign
    // keys.
    if (t > 0) {
      const int64_t key_id = 2000000 + id;
      keys.push_back({Cell(id), Cell(key_id), Cell(fmt::format("FK_{}_{}", id, id - 1)),
                      Cell(id - 1), Cell(fmt::format("Table{:05}", t - 1)),
                      Cell((t - 1) % 2 ? "sales" : "dbo"), Cell(0), Cell(0), Cell(0), Cell(0),
                      Cell(0), Cell(fmt::format("PK_Table{:05}", t - 1))});
      // Joined to its foreign key by key_id alone; ID refers to ID of the previous table.
      key_columns.push_back({Cell(key_id), Cell("ID"), Cell("ID")});
    }
  }
  // The widths 33 and 41 repeat the row sizes chosen in the loop and must change with them. The
  // rows are moved, so these vectors are empty from here on.
  entries.push_back(Entry(sql(TablesStatement(c)), 33, std::move(tables)));
  entries.push_back(Entry(sql(ColumnsStatement(c)), 41, std::move(columns)));
  entries.push_back(Entry(sql(DefaultConstraintsStatement(c)), 6, std::move(defaults)));
  // The flag selects defaults (false) or rules (true). Ids 50 and 60 are the ones Col4 of each
  // table points to.
  entries.push_back(Entry(sql(BoundObjectsStatement(c, false)), 4,
                          {{Cell(50), Cell("ZeroDef"), Cell("dbo"), Cell("CREATE DEFAULT ZeroDef AS 0")}}));
  entries.push_back(Entry(sql(BoundObjectsStatement(c, true)), 4,
                          {{Cell(60), Cell("Positive"), Cell("dbo"), Cell("CREATE RULE Positive AS @v >= 0")}}));
  entries.push_back(Entry(sql(IndexesStatement(c)), 24, std::move(indexes)));
  entries.push_back(Entry(sql(IndexColumnsStatement(c)), 7, std::move(index_columns)));
  entries.push_back(Entry(sql(TableTypesStatement(c)), 5, {}));
  entries.push_back(Entry(sql(StatisticsStatement(c)), 8, {}));
  entries.push_back(Entry(sql(FullTextIndexesStatement(c)), 9, {}));
  entries.push_back(Entry(sql(CheckConstraintsStatement(c)), 9, {}));
  entries.push_back(Entry(sql(ForeignKeysStatement(c)), 12, std::move(keys)));
  entries.push_back(Entry(sql(ForeignKeyColumnsStatement(c)), 3, std::move(key_columns)));
  // Left at its defaults, as TBenchLoad leaves its TOptions. An option that changes a statement
  // has to be set on both sides, or the recorded text no longer matches.
  const TSQLModuleStatementOptions o;
  entries.push_back(Entry(sql(ViewsStatement(c)), 12, {}));
  entries.push_back(Entry(sql(ProceduresStatement(c, o)), 10, {}));
  entries.push_back(Entry(sql(NumberedProceduresStatement()), 3, {}));
  entries.push_back(Entry(sql(FunctionsStatement(c)), 12, {}));
  entries.push_back(Entry(sql(TriggersStatement(c, o)), 19, {}));
  entries.push_back(Entry(sql(FullTextCatalogsStatement(c)), 7, {}));
  entries.push_back(Entry(
      "Select Count(*) From sys.all_objects o WITH (NOLOCK) Where o.name = N'sysdiagrams'", 1,
      {{Cell(0)}}));
  entries.push_back(Entry(sql(ExpressionDependenciesStatement()), 2, {}));
  entries.push_back(Entry(sql(CLRRoutinesStatement(c)), 12, {}));
  entries.push_back(Entry(sql(CLRTriggersStatement(c)), 18, {}));
  entries.push_back(Entry(sql(AliasTypesStatement(c)), 12, {}));
  entries.push_back(Entry(sql(CLRTypesStatement(c)), 6, {}));
  entries.push_back(Entry(sql(UsersStatement(c, /*Azure=*/false)), 10, {}));
  entries.push_back(Entry(sql(LoginsStatement()), 14, {}));
  entries.push_back(Entry(sql(RolesStatement(c, o)), 8, {}));
  entries.push_back(Entry("Select Count(*) From sys.synonyms WITH (NOLOCK)", 1, {{Cell(0)}}));
  // The database-level families: one schema, nothing else.
  entries.push_back(Entry("select s.name from sys.schemas as s\ninner join [sys].database_principals "
                          "as dp\non dp.principal_id = s.principal_id\nwhere type in ('A', 'C', "
                          "'K','S','U') AND (NOT default_schema_name IS NULL)\norder by s.name",
                          1, {{Cell("dbo")}}));
  entries.push_back(
      Entry(sql(SchemasStatement("", false)), 3, {{Cell(1), Cell("dbo"), Cell("dbo")}}));
  namespace N = SQLDatabaseCounts;
  // Each of these families is counted as zero, and no statement listing its members is recorded.
  for (const char* count : {N::kAssemblies, N::kXMLSchemaCollections, N::kMessageTypes,
                            N::kContracts, N::kQueues, N::kServices, N::kRoutes,
                            N::kRemoteServiceBindings, N::kSearchPropertyLists, N::kStoplists,
                            N::kPlanGuides, N::kBrokerPriorities})
    entries.push_back(Entry(count, 1, {{Cell(0)}}));
  // These lists are recorded as empty. With no rows to hold, the width of 1 stands for nothing.
  for (const std::vector<std::string>& statement :
       {PartitionFunctionsStatement(c.Version), PartitionSchemesStatement(c.Version),
        CertificatesStatement(""), AsymmetricKeysStatement(""), SymmetricKeysStatement(""),
        EventNotificationsStatement(""), SequencesStatement(""), ColumnMasterKeysStatement(""),
        ColumnEncryptionKeysStatement(""), SecurityPoliciesStatement("")})
    entries.push_back(Entry(sql(statement), 1, {}));
  TFixtureEntry broker = Entry(BrokerIdentityStatement(), 1, {});
  // This statement takes the database name as a parameter, so the value is recorded with it and
  // must equal the name set in TBenchLoad.
  broker.Params = {db::TDbValue(std::string("Bench"))};
  entries.push_back(std::move(broker));
  // The schema load sees no properties and grants; a later call of the two families reads
  // them (a recorded statement answers in turn, the last answer again after that).
  for (const char* view : {"extended_properties", "database_permissions"}) {
    // Starts with a small "select", so it is a different text from the "Select Count(*)" on
    // extended properties recorded earlier.
    const std::string probe = fmt::format("select Count(*) From sys.{} WITH (NOLOCK)", view);
    entries.push_back(Entry(probe, 1, {{Cell(0)}}));
    // Order matters: the zero above answers the schema load, this count the later call. For 5,000
    // tables it is 5000 * 7 = 35000, the number of rows recorded below.
    if (Grants)
      entries.push_back(Entry(probe, 1, {{Cell(Tables * (kColumnsPerTable + 1))}}));
  }
  if (Grants) {
    entries.push_back(Entry(sql(ExtendedPropertiesStatement(o)), 14, std::move(Grants->Properties)));
    entries.push_back(Entry(sql(PermissionsStatement(o)), 13, std::move(Grants->Permissions)));
  }
  return entries;
}

// Unset, non-numeric, zero and negative values all fall back to 5000. Only one number is read:
// atoi stops at the comma, so "5000,20000" gives 5000.
int BenchTables() {
  const char* text = std::getenv("ORV_BENCH_TABLES");
  const int tables = text ? std::atoi(text) : 0;
  return tables > 0 ? tables : 5000;
}

/// A loader with its connection over a recorded catalog.
struct TBenchLoad {
  // Runs the complete schema load, so an object that exists has a loaded schema. Each one gets a
  // new recorded connection, which starts again at the first answer of every statement.
  explicit TBenchLoad(const std::vector<TFixtureEntry>& Catalog) {
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
    recorded->AddEntries(Catalog);
    Connect = std::make_unique<TSQLPhysicalConnect>(std::move(recorded));
    Info.SetServerName("bench");
    // The recorded texts contain this name (N'Bench'), so it cannot be changed here alone.
    Info.SetDatabase("Bench");
    Info.SetUseWinAuth(false);
    Info.SetUserName("loader");
    // Connect and Loader are given the addresses of Info and Options, so the object must stay
    // where it was built.
    Connect->SetConnection(&Info);
    Loader = std::make_unique<TSQL2005Load>(Connect.get(), nullptr);
    Loader->LoadOptions = &Options;
    if (!Loader->LoadSchema())
      throw std::runtime_error("the generated catalog did not load: " + Loader->ErrorMsg());
  }
  // The order of the members matters: they are destroyed from the last to the first, so the loader
  // goes before the connection it uses, and both before the Info and Options they point to.
  TSQLConnection Info;
  TOptions Options;
  std::unique_ptr<TSQLPhysicalConnect> Connect;
  std::unique_ptr<TSQL2005Load> Loader;
};

/// Loads the catalog once; the schema, or a throw naming what went wrong.
std::unique_ptr<TSchema> LoadOnce(const std::vector<TFixtureEntry>& Catalog) {
  TBenchLoad load(Catalog);
  // The schema is taken out of the loader because the loader and its connection end with this
  // function.
  return load.Loader->TakeSchema();
}

void BM_SQLServerLoad(benchmark::State& State) {
  // Done in each benchmark, since a filter on the command line may run either one alone.
  RegisterSQLServerLoader();
  const int tables = BenchTables();
  const std::vector<TFixtureEntry> catalog = GenerateCatalog(tables);
  // Check the result before timing: every table with its columns, keys and references.
  {
    std::unique_ptr<TSchema> schema = LoadOnce(catalog);
    const TBaseList& list = schema->Tables();
    auto* last = dynamic_cast<TSQLTable*>(list.Last());
    // Only the last table is looked into. It stands for the rest: 6 columns, 2 indexes, and the
    // one foreign key that every table but the first has.
    if (list.Count() != tables || !last || last->Columns().Count() != kColumnsPerTable ||
        last->Indexes().Count() != 2 || last->ForeignKeys().Count() != 1) {
      State.SkipWithError("the loaded schema is incomplete");
      return;
    }
  }
  // 6 + 2 + 1 + 1 = 10, so a round over 5,000 tables counts as 50,000 items.
  const int64_t objects_per_table = kColumnsPerTable + 2 + 1 + 1;
  for (auto _ : State) {
    // A timed round includes setting up the recorded connection, the load, and freeing the schema
    // at the end of the loop body; generating the catalog is outside it.
    std::unique_ptr<TSchema> schema = LoadOnce(catalog);
    benchmark::DoNotOptimize(schema.get());
  }
  State.SetItemsProcessed(State.iterations() * tables * objects_per_table);
  State.counters["tables"] = tables;
}
BENCHMARK(BM_SQLServerLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The extended properties and grants of every table and column, read after the tables.
void BM_SQLServerPropertiesAndGrants(benchmark::State& State) {
  RegisterSQLServerLoader();
  const int tables = BenchTables();
  TGrantRows grants;
  const std::vector<TFixtureEntry> catalog = GenerateCatalog(tables, &grants);
  // Widened before multiplying, so a large table count does not overflow int.
  const int64_t per_family = static_cast<int64_t>(tables) * (kColumnsPerTable + 1);
  for (auto _ : State) {
    State.PauseTiming();
    // A new load for every round, outside the timing. Its schema load uses up the zero counts, so
    // the timed calls below get the real ones and have tables to hang their rows on.
    TBenchLoad load(catalog);
    State.ResumeTiming();
    // Grants are not read if the properties fail; the check below then reports it.
    const bool ok = load.Loader->LoadExtendedProperties() && load.Loader->LoadPermissions();
    State.PauseTiming();
    auto* last = dynamic_cast<TSQLTable*>(load.Loader->Schema()->Tables().Last());
    // Seven of each are expected on the table: its own and those of its 6 columns, which are
    // counted in the table's lists too.
    if (!ok || !last || last->Properties().Count() != kColumnsPerTable + 1 ||
        last->Permissions().Count() != kColumnsPerTable + 1) {
      State.SkipWithError("the properties and grants were not all placed");
      return;
    }
    // The timer must be running again when the round ends, as the next one begins by pausing it.
    // The load is destroyed after this line, so its teardown counts in the time.
    State.ResumeTiming();
  }
  // Times 2 for the two families: 70,000 items a round for 5,000 tables.
  State.SetItemsProcessed(State.iterations() * per_family * 2);
  State.counters["tables"] = tables;
}
BENCHMARK(BM_SQLServerPropertiesAndGrants)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orv
