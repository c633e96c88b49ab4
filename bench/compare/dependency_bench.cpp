// The dependency extractor and the whole complex dependency analysis over 10,000 generated
// views and routines (SQL Server and MySQL): definitions per second and bytes per second.

#include "compare/complex_depend_analysis.h"
#include "compare/def_depend_extract.h"
#include "core/base_list.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

using namespace orv;

namespace {

// Measures dependency extraction at two levels: the extractor alone on generated texts, and the
// whole analysis on a schema holding the same texts. The text functions and BuildSchema number
// their objects alike, so the tables, views and procedures named in a definition exist in the
// schema under those names. Definitions and BuildSchema both produce views and procedures in equal
// halves, which lets BM_Load take its item and byte counts from Definitions. Each benchmark also
// checks for a minimum number of results, so an extractor that finds nothing is reported as an
// error.
constexpr int kDefinitions = 10000;
// Table numbers in the texts are taken modulo this value, so they stay within 0 to 499, the tables
// BuildSchema creates.
constexpr int kTables = 500;

// The offsets 0, 1 and 7 name three different tables, wrapping at the end: view 499 reads T499, T0
// and T6. The function fn_total is called in the text, but BuildSchema makes no object for it.
std::string SqlServerView(int Index) {
  return fmt::format(
      "CREATE VIEW dbo.V{0} AS\r\nSELECT a.id, a.name, b.amount, dbo.fn_total(a.id) AS total\r\n"
      "FROM dbo.T{1} a WITH (NOLOCK)\r\nINNER JOIN dbo.T{2} b ON b.id = a.id\r\n"
      "WHERE a.status IN (1, 2) AND EXISTS (SELECT 1 FROM dbo.T{3} c WHERE c.id = a.id)\r\n",
      Index, Index % kTables, (Index + 1) % kTables, (Index + 7) % kTables);
}

// Each procedure touches two tables, reads the view of its own number and calls the procedure
// before it, so P5 calls P4 and the calls form one long chain. P0 has no predecessor and calls
// itself.
std::string SqlServerProcedure(int Index) {
  return fmt::format(
      "CREATE PROCEDURE dbo.P{0} @id int, @name nvarchar(50) = NULL AS\r\nBEGIN\r\n"
      "  SET NOCOUNT ON;\r\n  DECLARE @n int = 0;\r\n"
      "  UPDATE dbo.T{1} SET name = @name WHERE id = @id;\r\n"
      "  INSERT INTO dbo.T{2} (id, name) SELECT id, name FROM dbo.V{0};\r\n"
      "  IF @@ROWCOUNT = 0 EXEC dbo.P{3} @id, @name;\r\nEND\r\n",
      Index, Index % kTables, (Index + 3) % kTables, Index > 0 ? Index - 1 : 0);
}

// Table names are quoted with backticks and qualified with the database here, whereas
// MySQLProcedure writes them bare, so the extractor meets both spellings.
std::string MySQLView(int Index) {
  return fmt::format(
      "select `a`.`id` AS `id`,`a`.`name` AS `name`,`b`.`amount` AS `amount` from (`shop`.`t{1}` "
      "`a` join `shop`.`t{2}` `b` on((`b`.`id` = `a`.`id`))) where (`a`.`status` in (1,2))",
      Index, Index % kTables, (Index + 1) % kTables);
}

std::string MySQLProcedure(int Index) {
  return fmt::format(
      "CREATE DEFINER=`app`@`%` PROCEDURE `p{0}`(IN p_id INT, IN p_name VARCHAR(50))\n"
      "BEGIN\n  DECLARE n INT DEFAULT 0;\n  UPDATE t{1} SET name = p_name WHERE id = p_id;\n"
      "  INSERT INTO t{2} (id, name) SELECT id, name FROM v{0};\n  CALL p{3}(p_id, p_name);\nEND",
      Index, Index % kTables, (Index + 3) % kTables, Index > 0 ? Index - 1 : 0);
}

std::vector<std::string> Definitions(TLoadType Lang) {
  std::vector<std::string> texts;
  // Views land at even positions and procedures at odd ones, 5,000 of each; BM_ProcessObject
  // relies on this when it takes texts[1] as a procedure.
  for (int index = 0; index < kDefinitions / 2; ++index) {
    const bool sql = Lang == TLoadType::ltSQLServer;
    texts.push_back(sql ? SqlServerView(index) : MySQLView(index));
    texts.push_back(sql ? SqlServerProcedure(index) : MySQLProcedure(index));
  }
  return texts;
}

std::int64_t Bytes(const std::vector<std::string>& Texts) {
  std::int64_t bytes = 0;
  for (const std::string& text : Texts)
    bytes += static_cast<std::int64_t>(text.size());
  return bytes;
}

void BM_ProcessObject(benchmark::State& State, TLoadType Lang) {
  const std::vector<std::string> texts = Definitions(Lang);
  {
    // texts[1] is procedure 0, which updates table 0 and inserts into table 3, so fewer than two
    // tables means that the extractor missed one.
    TDependencyExtract3 check(Lang);
    check.ProcessObject(TQuoteIdentifier::qiOff, texts[1]);
    if (check.Tables().Count() < 2) {
      State.SkipWithError("the generated procedure gives too few tables");
      return;
    }
  }
  for (auto _ : State) {
    int tables = 0;
    for (const std::string& text : texts) {
      // One reader per definition, as the analysis makes them.
      TDependencyExtract3 extract(Lang);
      extract.ProcessObject(TQuoteIdentifier::qiOff, text);
      tables += extract.Tables().Count();
    }
    // Handing over the sum keeps the compiler from discarding the extraction as unused work.
    benchmark::DoNotOptimize(tables);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(texts.size()));
  State.SetBytesProcessed(State.iterations() * Bytes(texts));
}

// The class arguments and Lang have to belong to the same server, because Lang alone decides the
// texts and the letter case of the names.
template <class TSchemaClass, class TTableClass, class TViewClass, class TProcClass>
std::unique_ptr<TSchemaClass> BuildSchema(TLoadType Lang) {
  auto schema = std::make_unique<TSchemaClass>();
  const bool sql = Lang == TLoadType::ltSQLServer;
  const std::string owner = sql ? "dbo" : "";
  // One counter serves all kinds of objects, so no ID repeats: the tables take 1 to 500, then view
  // 0 gets 501, procedure 0 gets 502 and view 1 gets 503.
  int id = 1;
  for (int index = 0; index < kTables; ++index) {
    auto table = std::make_unique<TTableClass>();
    table->SetID(id++);
    table->SetOwner(owner);
    // The prefix has to match the one in the texts, T for SQL Server and t for MySQL; the same
    // holds for the view and procedure names below.
    table->SetName((sql ? "T" : "t") + std::to_string(index));
    schema->Tables().Add(std::move(table));
  }
  for (int index = 0; index < kDefinitions / 2; ++index) {
    auto view = std::make_unique<TViewClass>();
    view->SetID(id++);
    view->SetOwner(owner);
    view->SetName((sql ? "V" : "v") + std::to_string(index));
    view->SetDefinition(sql ? SqlServerView(index) : MySQLView(index));
    schema->Views().Add(std::move(view));
    auto proc = std::make_unique<TProcClass>();
    proc->SetID(id++);
    proc->SetOwner(owner);
    proc->SetName((sql ? "P" : "p") + std::to_string(index));
    proc->SetDefinition(sql ? SqlServerProcedure(index) : MySQLProcedure(index));
    schema->Procedures().Add(std::move(proc));
  }
  return schema;
}

template <class TSchemaClass, class TTableClass, class TViewClass, class TProcClass>
void BM_Load(benchmark::State& State, TLoadType Lang) {
  const std::vector<std::string> texts = Definitions(Lang);
  // Kept outside the loop because the schema that holds the rows is gone by the end of each
  // iteration. The check after the loop asks for 20,000 rows, which leaves room below the 5,000 *
  // 2 + 5,000 * 4 = 30,000 that the counts in its comment add up to.
  std::int64_t rows = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // The analysis leaves its rows in the schema, so each iteration gets a new one, built with the
    // clock stopped.
    auto schema = BuildSchema<TSchemaClass, TTableClass, TViewClass, TProcClass>(Lang);
    State.ResumeTiming();
    TComplexDependAnalysis analysis(Lang);
    if (!analysis.Load(*schema, nullptr, nullptr)) {
      State.SkipWithError(analysis.ErrMsg().c_str());
      return;
    }
    rows = schema->ComplexDependencyList().Count();
    State.PauseTiming();
    // Freed explicitly while the clock is stopped; left to the end of the scope, its destruction
    // would count as analysis time.
    schema.reset();
    State.ResumeTiming();
  }
  // Each view reads two tables at least, each procedure two tables, its view and a procedure.
  if (rows < kDefinitions * 2)
    State.SkipWithError("the analysis found too few rows");
  State.counters["rows"] = static_cast<double>(rows);
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(texts.size()));
  State.SetBytesProcessed(State.iterations() * Bytes(texts));
}

} // namespace

BENCHMARK_CAPTURE(BM_ProcessObject, sqlserver, TLoadType::ltSQLServer)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessObject, mysql, TLoadType::ltMySQL)->Unit(benchmark::kMillisecond);

// BENCHMARK takes a function whose only parameter is the State, so this wrapper fixes the classes
// and the language, as the one for MySQL does.
static void BM_LoadSqlServer(benchmark::State& State) {
  BM_Load<TSQL2016Schema, TSQL2016Table, TSQL2012View, TSQL2014StoredProcedure>(
      State, TLoadType::ltSQLServer);
}
static void BM_LoadMySQL(benchmark::State& State) {
  BM_Load<TMySQLSchema, TMySQLTable, TMySQLView, TMySQLStoredProcedure>(State,
                                                                         TLoadType::ltMySQL);
}
BENCHMARK(BM_LoadSqlServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMySQL)->Unit(benchmark::kMillisecond);
