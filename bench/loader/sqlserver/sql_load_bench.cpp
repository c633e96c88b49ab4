// Loading a generated SQL Server 2019 catalog of 5,000 tables (columns, keys, indexes, foreign
// keys, defaults and rules) through the SQL Server loader from recorded rows, so that what is
// measured is the loader's own work: parents, referenced tables, defaults and rules are found
// by id. ORV_BENCH_TABLES sets another number of tables.

#include "db/recorded_connection.h"
#include "loader/sqlserver/sql2005_catalog_text.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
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

constexpr int kColumnsPerTable = 6;

TDbCell Cell(const std::string& Text) { return TDbCell{false, Text}; }
TDbCell Cell(int64_t Value) { return TDbCell{false, std::to_string(Value)}; }
TDbCell Null() { return TDbCell{}; }

/// An entry whose columns are all text or all numbers, as the loader reads them by position.
TFixtureEntry Entry(const std::string& Sql, int Width, std::vector<TDbRow> Rows) {
  TFixtureEntry entry;
  entry.Sql = Sql;
  for (int i = 0; i < Width; ++i)
    entry.Columns.push_back({fmt::format("c{}", i), TFieldType::ftWideString, 0, 0, 0, {}});
  entry.Rows = std::move(Rows);
  return entry;
}

std::vector<TFixtureEntry> GenerateCatalog(int Tables) {
  TSQLCatalogContext c;
  c.Version = TSQLServerVersion::sv19;
  c.TotalFileGroups = 1;
  c.AllowMemoryBased = true;
  auto sql = [](const std::vector<std::string>& Lines) { return JoinCatalogLines(Lines); };
  std::vector<TFixtureEntry> entries;
  entries.push_back(Entry("SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')", 2,
                          {{Cell("15.0.4345.5"), Cell("Enterprise Edition")}}));
  for (const auto& [value, file] : {std::pair{"DefaultData", 1}, std::pair{"DefaultLog", 2}})
    entries.push_back(Entry(
        fmt::format("DECLARE @DF nvarchar(512)\nEXEC master.dbo.xp_instance_regread "
                    "N'HKEY_LOCAL_MACHINE',N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',"
                    "N'{}',@DF OUTPUT\nIF (@DF IS NULL)\n   select @DF = physical_name from "
                    "master.sys.database_files where file_id = {}\nselect @DF as FP",
                    value, file),
        1, {{Cell("/var/opt/mssql/data/")}}));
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
    const int64_t id = 1000 + t;
    TDbRow table(33);
    table[0] = Cell(id);
    table[1] = Cell(fmt::format("Table{:05}", t));
    table[2] = Cell(t % 2 ? "sales" : "dbo");
    table[4] = Cell("2024-03-01 10:00:00.000");
    table[5] = table[6] = Cell("PRIMARY");
    table[8] = Cell(0);
    table[11] = Cell(1);
    table[12] = Cell(0);
    tables.push_back(std::move(table));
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
      column[18] = Cell(k == 3 ? 900000 + id : k == 4 ? 50 : 0);
      column[19] = Cell(k == 4 ? 60 : 0);
      columns.push_back(std::move(column));
    }
    defaults.push_back({Cell(id), Cell(3), Cell(900000 + id), Cell(fmt::format("DF_{}_Col3", id)),
                        Cell("(N'')"), Cell(0)});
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
    if (t > 0) {
      const int64_t key_id = 2000000 + id;
      keys.push_back({Cell(id), Cell(key_id), Cell(fmt::format("FK_{}_{}", id, id - 1)),
                      Cell(id - 1), Cell(fmt::format("Table{:05}", t - 1)),
                      Cell((t - 1) % 2 ? "sales" : "dbo"), Cell(0), Cell(0), Cell(0), Cell(0),
                      Cell(0), Cell(fmt::format("PK_Table{:05}", t - 1))});
      key_columns.push_back({Cell(key_id), Cell("ID"), Cell("ID")});
    }
  }
  entries.push_back(Entry(sql(TablesStatement(c)), 33, std::move(tables)));
  entries.push_back(Entry(sql(ColumnsStatement(c)), 41, std::move(columns)));
  entries.push_back(Entry(sql(DefaultConstraintsStatement(c)), 6, std::move(defaults)));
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
  return entries;
}

int BenchTables() {
  const char* text = std::getenv("ORV_BENCH_TABLES");
  const int tables = text ? std::atoi(text) : 0;
  return tables > 0 ? tables : 5000;
}

/// Loads the catalog once; the schema, or a throw naming what went wrong.
std::unique_ptr<TSchema> LoadOnce(const std::vector<TFixtureEntry>& Catalog) {
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
  recorded->AddEntries(Catalog);
  TSQLPhysicalConnect connect(std::move(recorded));
  TSQLConnection info;
  info.SetServerName("bench");
  info.SetDatabase("Bench");
  info.SetUseWinAuth(false);
  info.SetUserName("loader");
  connect.SetConnection(&info);
  TOptions options;
  TSQL2005Load loader(&connect, nullptr);
  loader.LoadOptions = &options;
  if (!loader.LoadSchema())
    throw std::runtime_error("the generated catalog did not load: " + loader.ErrorMsg());
  return loader.TakeSchema();
}

void BM_SQLServerLoad(benchmark::State& State) {
  RegisterSQLServerLoader();
  const int tables = BenchTables();
  const std::vector<TFixtureEntry> catalog = GenerateCatalog(tables);
  // Check the result before timing: every table with its columns, keys and references.
  {
    std::unique_ptr<TSchema> schema = LoadOnce(catalog);
    const TBaseList& list = schema->Tables();
    auto* last = dynamic_cast<TSQLTable*>(list.Last());
    if (list.Count() != tables || !last || last->Columns().Count() != kColumnsPerTable ||
        last->Indexes().Count() != 2 || last->ForeignKeys().Count() != 1) {
      State.SkipWithError("the loaded schema is incomplete");
      return;
    }
  }
  const int64_t objects_per_table = kColumnsPerTable + 2 + 1 + 1;
  for (auto _ : State) {
    std::unique_ptr<TSchema> schema = LoadOnce(catalog);
    benchmark::DoNotOptimize(schema.get());
  }
  State.SetItemsProcessed(State.iterations() * tables * objects_per_table);
  State.counters["tables"] = tables;
}
BENCHMARK(BM_SQLServerLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orv
