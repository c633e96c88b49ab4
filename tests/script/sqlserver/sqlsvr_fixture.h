#pragma once
// A SQL Server writer over small in-memory schemas, with SQL Server options and a script
// manager whose preferences the tests set; and the check that a T-SQL text cuts into batches
// the way the script runner will run it.

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_script.h"

#include "core/alert_list.h"
#include "core/preferences.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"
#include "sqltext/script_exec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

struct TSqlSvrFixture {
  TPreferences Preferences;
  TOptions Options;
  std::unique_ptr<TSchema> Source;
  std::unique_ptr<TSchema> Target;
  std::unique_ptr<TScriptManager> Manager;

  template <class TSchemaClass = TSQL2019Schema> static std::unique_ptr<TSchema> MakeSchema() {
    auto schema = std::make_unique<TSchemaClass>();
    schema->DatabaseName = "Shop";
    return schema;
  }

  explicit TSqlSvrFixture(std::unique_ptr<TSchema> ATarget = MakeSchema()) {
    Options.SetOptionsType(TOptionsType::otSSComp);
    Source = MakeSchema();
    Target = std::move(ATarget);
    Manager = std::make_unique<TScriptManager>(Source.get(), Target.get(), &Preferences, false);
  }

  TSQLSvrScriptOptions& Script() {
    return *dynamic_cast<TSQLSvrScriptOptions*>(Options.GetScriptOptions());
  }
  TSQLSvrCompareOptions& Compare() {
    return *dynamic_cast<TSQLSvrCompareOptions*>(Options.GetCompareOptions());
  }
  TDBSettings& Db() { return *Preferences.DBSettings(); }

  /// A writer in scripter mode with the options as they stand now.
  template <class TWriter = TSQLSvrScript> std::unique_ptr<TWriter> Writer(TBasicObject* Object) {
    auto writer = std::make_unique<TWriter>(Source.get(), Target.get(), Object, nullptr,
                                            Manager.get());
    writer->GenScriptMode = TGenScriptMode::gsmScripter;
    writer->GenScriptAs = Target ? Target->SchemaLevel() : 2019;
    writer->SetOptions(&Options);
    return writer;
  }
};

/// Fx's writer without hint lines.
template <class TWriter> std::unique_ptr<TWriter> Hintless(TSqlSvrFixture& Fx, TBasicObject* Object) {
  auto writer = Fx.Writer<TWriter>(Object);
  writer->ShowHints = false;
  return writer;
}

/// Fx's writer with the statement alone: no hint lines, extended properties or properties.
template <class TWriter> std::unique_ptr<TWriter> Quiet(TSqlSvrFixture& Fx, TBasicObject* Object) {
  auto writer = Hintless<TWriter>(Fx, Object);
  writer->FShowExtended = false;
  writer->FShowProperties = false;
  return writer;
}

inline std::string Text(const TStringList& List) { return List.Text(); }

/// A SQL Server table outside any schema (the writers only read it).
inline std::unique_ptr<TSQLTable> MakeSqlTable(const std::string& Owner, const std::string& Name) {
  auto table = std::make_unique<TSQL2017Table>();
  table->SetOwner(Owner);
  table->SetName(Name);
  return table;
}

/// The batches the SQL Server splitter cuts Text into; a batch that holds nothing but blanks
/// and the doubled separators it stands for fail the test.
inline std::vector<std::string> SqlBatches(const std::string& Text) {
  TScriptExec2 splitter;
  splitter.Lang = TProcessStyle::psSQLServer;
  splitter.ExecDelimiter = "go";
  std::vector<std::string> batches;
  splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool&, int32_t,
                             std::string&) { batches.push_back(Script); };
  splitter.OnPrint = [](TScriptExec2&, const std::string&, bool, bool&, int32_t) {};
  splitter.Load(Text);
  splitter.ProcessScript();
  splitter.Finish();
  return batches;
}

/// The text runs as batches with no empty batch and no GO line right after another.
inline void ExpectRunnableTSql(const std::string& Text) {
  for (const std::string& batch : SqlBatches(Text))
    EXPECT_NE(batch.find_first_not_of(" \t\r\n"), std::string::npos)
        << "empty batch in:\n" << Text;
  std::string previous;
  std::size_t start = 0;
  while (start <= Text.size()) {
    std::size_t end = Text.find('\n', start);
    std::string line = Text.substr(start, end == std::string::npos ? std::string::npos
                                                                   : end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
      line.pop_back();
    if (!line.empty()) {
      EXPECT_FALSE(previous == "GO" && line == "GO") << "doubled GO in:\n" << Text;
      previous = line;
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
}

} // namespace orv::test
