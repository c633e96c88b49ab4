#pragma once
// Small Oracle schema pairs for the engine's tests: a compare project of two in-memory Oracle
// schemas, builders for tables, columns, keys and indexes, an engine bound to the project,
// and the steps, protected items and alerts an engine run made, as short texts.

#include "script/oracle/oracle_make_script_engine.h"
#include "script/oracle/oracle_script_manager.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

/// Registers the classes, options and the Oracle script services; the header clock is fixed.
void InstallOracleEngineTestServices();

struct TOraPair {
  TOraPair();
  ~TOraPair();

  std::unique_ptr<TSchemaCompareProject> Project;
  TOracle11Schema* Source = nullptr;
  TOracle11Schema* Target = nullptr;
  std::unique_ptr<TOracle_MakeScriptEngine> Engine;

  TOptions& Options() { return *Project->Options(); }
  TOraCompareOptions& Compare();
  TOraTableOptions& Table();
  TScriptOptions& Script();

  /// The engine bound to the project with a fresh alert list (made on first use).
  TOracle_MakeScriptEngine& Bound();
  TScriptManager& Manager() { return *Bound().Scripter(); }

  /// Steps as "drop <action> create <action> <object>" (tdNone sides left out).
  std::vector<std::string> Steps();
  /// Protected items as "drop <action> <object>" and "create <action> <object>".
  std::vector<std::string> Protected();
  /// Alerts as "<level> <header>: <text>".
  std::vector<std::string> Alerts();
  bool HasAlert(TErrorState Level, const std::string& Part);
};

TOracleTable& OraTable(TOracle11Schema& Schema, const std::string& Name,
                       const std::string& Owner = "HR");
TOracleColumn& OraColumn(TOracleTable& Table, const std::string& Name, const std::string& Type,
                         int32_t Size = 0, bool Nullable = true);
TOracleConstraint& OraKey(TOracleTable& Table, const std::string& Name, TConstraintType Type,
                          const std::vector<std::string>& Columns);
TOracleIndex& OraIndex(TOracleTable& Table, const std::string& Name, TIndexType Type,
                       const std::vector<std::string>& Columns);
TOracleForeignKey& OraFK(TOracleTable& Table, const std::string& Name,
                         const std::vector<std::string>& Columns);

/// How often Part occurs in Text.
std::size_t Occurrences(const std::string& Text, const std::string& Part);

/// A result of Source and Target with Status (kept alive by the caller).
std::unique_ptr<TCompareResult> OraResult(const TBasicObject* Source, const TBasicObject* Target,
                                          TObjectStatus Status);
/// A sub-result group named Name added to Parent, and a result in it.
TCompareResultGroup& OraGroup(TCompareResult& Parent, const std::string& Name);
TCompareResult& OraSub(TCompareResultGroup& Group, const TBasicObject* Source,
                       const TBasicObject* Target, TObjectStatus Status);

} // namespace orv::test
