#pragma once
// The MariaDB round trip of a synchronisation script: two scratch databases are loaded and
// compared, the script of every difference is made, run on the target, the target loaded again
// and compared again. The run keeps what each step gave, for the tests to check.

#include "script/mysql/mysql_make_script_engine.h"
#include "script/mysql/mysql_script_manager.h"
#include "script/script_handler.h"

#include "compare/compare_engine.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_classes.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "sqltext/script_exec.h"

#include "../../loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

inline void InstallMySQLTestServices() {
  RegisterModelClasses();
  RegisterMySQLClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  RegisterMySQLLoader();
  InstallMySQLScriptServices();
  SetMySQLScriptClock([]() -> std::string { return "2026-01-02 03:04:05"; });
}

inline std::unique_ptr<TSchemaCompareProject> MySQLScriptProject() {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  return project;
}

inline std::unique_ptr<TSchema> LoadMySQL(const TMySQLTestDatabase& Database, TOptions& Options) {
  auto connection = Database.Connection();
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  loader.LoadOptions = &Options;
  if (!loader.LoadSchema()) {
    ADD_FAILURE() << "load of " << Database.Name << ": " << loader.ErrorMsg();
    return nullptr;
  }
  return loader.TakeSchema();
}

/// The differences of two results as text (empty when there are none).
std::string DifferenceText(const TCompareResults& Results);

struct TScriptOutcome {
  bool Succeeded = false;
  std::string Script;
  std::string Message;
  std::unique_ptr<TAlertList> Alerts;
  bool HasAlert(TErrorState Level, const std::string& Part) const;
};

/// Compares the two databases with the project's options and scripts every difference.
TScriptOutcome MakeScript(TSchemaCompareProject& Project, const TMySQLTestDatabase& Source,
                          const TMySQLTestDatabase& Target, std::string* Differences = nullptr,
                          bool SingleScript = false);

/// Runs a script through the MySQL splitter on the database; the first failure is returned
/// with the batch that failed, empty when all ran.
std::string RunScript(TMySQLTestDatabase& Database, const std::string& Script);

/// One text per row of the query, fields joined by "|".
std::vector<std::string> QueryRows(TMySQLTestDatabase& Database, const std::string& Sql);

} // namespace orv::test
