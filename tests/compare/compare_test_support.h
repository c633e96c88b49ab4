#pragma once
// Small in-memory schemas and a project to compare them in, for the comparison engine's tests.

#include "compare/compare_engine.h"

#include "core/base_list.h"
#include "core/string_list.h"
#include "model/column.h"
#include "model/map_list.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"
#include "model/sqlserver/sql_classes.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

inline void RegisterCompareTestClasses() {
  RegisterModelClasses();
  RegisterPostgreSQLClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
}

/// A project with ConnectionType on both sides and default options; the dialect's own classes
/// are the caller's to register.
inline std::unique_ptr<TSchemaCompareProject> MakeProject(const std::string& ConnectionType) {
  RegisterCompareTestClasses();
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType(ConnectionType);
  project->SetTargetType(ConnectionType);
  project->CreateOptions();
  return project;
}

/// A PostgreSQL-to-PostgreSQL project with default options.
inline std::unique_ptr<TSchemaCompareProject> MakePgProject() { return MakeProject("TPGConnection"); }

/// A SQL Server-to-SQL Server project with default options.
inline std::unique_ptr<TSchemaCompareProject> MakeSqlServerProject() {
  RegisterCompareTestClasses();
  RegisterSQLServerClasses();
  return MakeProject("TSQLConnection");
}

/// An Oracle-to-Oracle project with default options.
inline std::unique_ptr<TSchemaCompareProject> MakeOracleProject() {
  RegisterCompareTestClasses();
  RegisterOracleClasses();
  return MakeProject("TOracleConnection");
}

/// Turns the project's name map on and maps the source owner From to the target owner To.
inline void MapOwner(TSchemaCompareProject& Project, const std::string& From, const std::string& To) {
  Project.MapList()->SetActive(true);
  TMapItem* item = Project.MapList()->Add();
  item->SetSourceName(From);
  item->SetTargetName(To);
}

inline TPostgreSQLModelColumn& AddColumn(TBaseTable& Table, const std::string& Name,
                                         const std::string& Type, int Pos = -1) {
  auto column = std::make_unique<TPostgreSQLModelColumn>();
  column->ColName = Name;
  column->SetDataType(Type);
  column->ColPos = Pos < 0 ? Table.Columns().Count() + 1 : Pos;
  column->InTable = &Table;
  TPostgreSQLModelColumn& added = *column;
  Table.Columns().Add(std::move(column));
  return added;
}

inline TPostgreSQLModelTable& AddTable(TPostgreSQLSchemaModel& Schema, const std::string& Owner,
                                       const std::string& Name,
                                       const std::vector<std::pair<std::string, std::string>>&
                                           Columns = {{"id", "integer"}}) {
  auto table = std::make_unique<TPostgreSQLModelTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  for (const auto& [column, type] : Columns)
    AddColumn(*table, column, type);
  TPostgreSQLModelTable& added = *table;
  Schema.Tables().Add(std::move(table));
  return added;
}

/// The engine over the project's two schemas, which the project takes.
struct TCompareRun {
  std::unique_ptr<TSchemaCompareProject> Project;
  std::unique_ptr<TCompareEngine> Engine;

  TCompareRun(std::unique_ptr<TSchema> Source, std::unique_ptr<TSchema> Target,
              std::unique_ptr<TSchemaCompareProject> AProject = nullptr)
      : Project(AProject ? std::move(AProject) : MakePgProject()) {
    Project->SetSourceSchema(std::move(Source), false);
    Project->SetTargetSchema(std::move(Target), false);
    Engine = std::make_unique<TCompareEngine>(Project.get());
  }
  TCompareResults& Results() const { return *Engine->CompareResults(); }
  TBaseCompareOptions& CompareOptions() const { return *Project->Options()->GetCompareOptions(); }
  TBaseTableOptions& TableOptions() const { return *Project->Options()->GetTableOptions(); }
  /// The engine's result log (with LogResults on), one line each, for a failure message.
  std::string LogText() const {
    std::string log;
    if (const TStringList* lines = Engine->LogLines())
      for (int line_idx = 0; line_idx < lines->Count(); ++line_idx)
        log += lines->Strings(line_idx) + "\n";
    return log;
  }
};

/// One line per group and per result, indented by depth: "list | object | status | fields |
/// flags"; the golden form of a comparison.
std::string ResultsText(const TCompareResults& Results, bool WithSameResults = false);

} // namespace orv::test
