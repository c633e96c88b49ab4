#pragma once
// The round trip of a clean PostgreSQL script on the test server, as a user runs it: load both
// databases, compare, select every difference, save the script, apply it with psql in one
// transaction, load and compare again. Used by the suites that prove the preview on real and on
// hostile schemas.

#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/string_list.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_schema_model.h"
#include "project/option_classes.h"
#include "project/schema_option_families.h"

#include "compare/compare_test_support.h"
#include "support/test_servers.h"
#include "support/shell_text.h"
#include "support/unattended_run.h"

#include "pg_orvmain_pair.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orv::test {

/// Runs psql on Database with Arguments; returns its exit status and, in Output, what it wrote
/// (standard output and error together).
inline int RunPsql(const TTestServer& Server, const std::string& Database, const std::string& Arguments,
                   std::string& Output) {
  const std::string command = "PGPASSWORD=" + ShellQuoted(Server.Password) + " psql -X -q -v ON_ERROR_STOP=1 -h " +
                              ShellQuoted(Server.Host) + " -p " + std::to_string(Server.Port) + " -U " +
                              ShellQuoted(Server.User) + " -d " + ShellQuoted(Database) + " " + Arguments;
  TShellRun run = RunShell(command);
  Output = std::move(run.Output);
  return run.Status;
}

/// Runs the file on Database with psql, as a user applies a saved script; throws with psql's
/// output when it fails.
inline void ApplyWithPsql(const TTestServer& Server, const std::string& Database,
                          const std::filesystem::path& File, bool SingleTransaction = true) {
  std::string output;
  const std::string args = std::string(SingleTransaction ? "--single-transaction " : "") + "-f " +
                           ShellQuoted(File.string());
  if (RunPsql(Server, Database, args, output) != 0)
    throw std::runtime_error("psql failed on " + File.string() + ":\n" + output);
}

/// A live PostgreSQL database loaded by the clean loader; fails the test and returns nil when
/// it cannot be loaded.
inline std::unique_ptr<TPostgreSQLSchemaModel> LoadLiveModel(const TTestServer& Server, const std::string& Database,
                                                             const std::string& Schemas) {
  TPGConnection connection;
  connection.SetServerName(Server.Host);
  connection.Port = Server.Port;
  connection.SetUserName(Server.User);
  connection.SetPassword(Server.Password);
  connection.SetDatabase(Database);
  connection.SetSchemaToInclude(Schemas);
  TPostgreSQLPhysicalConnect connect;
  if (!connect.OpenConnection(&connection)) {
    ADD_FAILURE() << connect.ErrorMsg();
    return nullptr;
  }
  TPostgreSQLLoad load(&connect, nullptr);
  if (!load.LoadSchema()) {
    ADD_FAILURE() << load.ErrorMsg();
    return nullptr;
  }
  std::unique_ptr<TSchema> schema = load.TakeSchema();
  auto* model = dynamic_cast<TPostgreSQLSchemaModel*>(schema.get());
  if (!model)
    return nullptr;
  schema.release();
  return std::unique_ptr<TPostgreSQLSchemaModel>(model);
}

/// Compares the two models with permissions compared and the column-order option given.
inline std::unique_ptr<TCompareRun> CompareLive(std::unique_ptr<TSchema> Source, std::unique_ptr<TSchema> Target,
                                                bool PreserveColumnOrder) {
  auto project = MakePgProject();
  auto run = std::make_unique<TCompareRun>(std::move(Source), std::move(Target), std::move(project));
  run->CompareOptions().IgnorePermissions = false;
  run->Project->Options()->IgnorePermissions = false;
  run->TableOptions().PreserveColumnOrder = PreserveColumnOrder;
  run->CompareOptions().LogResults = true;
  EXPECT_TRUE(run->Engine->CompareSchemas()) << run->Engine->ErrorMsg();
  return run;
}

/// The differing results of the comparison, one line each, for a failure message.
inline std::string DifferenceLog(const TCompareRun& Run) { return Run.LogText(); }

/// Selects every top-level result that differs, as a user who selects all; returns how many.
inline int SelectDifferences(TCompareResults& Results) {
  int selected = 0;
  for (TObject* item : Results.ResultGroups())
    if (auto* group = dynamic_cast<TCompareResultGroup*>(item))
      for (TObject* sub : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(sub)) {
          const bool differs = result->Status() != TObjectStatus::osSame;
          result->SetSelected(differs);
          selected += differs ? 1 : 0;
        }
  return selected;
}

/// How one pair ended: converged (Refusal empty) or refused with the planner's message.
struct TRoundTripOutcome {
  bool Converged = false;
  std::string Refusal;
};

/// The whole round trip on two prepared databases; applies the script to TargetDb. A script
/// that fails to apply, or differences left after it, fail the test.
inline TRoundTripOutcome RunLiveRoundTrip(const TTestServer& Server, const std::string& SourceDb,
                                          const std::string& TargetDb, const std::string& Schemas,
                                          bool PreserveColumnOrder, const std::filesystem::path& ScriptFile) {
  TRoundTripOutcome outcome;
  std::unique_ptr<TPostgreSQLSchemaModel> source = LoadLiveModel(Server, SourceDb, Schemas);
  std::unique_ptr<TPostgreSQLSchemaModel> target = LoadLiveModel(Server, TargetDb, Schemas);
  if (!source || !target) {
    ADD_FAILURE() << "cannot load " << SourceDb << " or " << TargetDb;
    return outcome;
  }
  const TPostgreSQLSchemaModel* source_model = source.get();
  const TPostgreSQLSchemaModel* target_model = target.get();
  std::unique_ptr<TCompareRun> run = CompareLive(std::move(source), std::move(target), PreserveColumnOrder);
  if (SelectDifferences(run->Results()) == 0) {
    outcome.Converged = true;
    return outcome;
  }
  std::string script;
  try {
    script = PostgreSQL::ScriptManagerAdapter::BuildCleanScript(source_model, target_model, &run->Results(),
                                                                nullptr);
  } catch (const std::exception& e) {
    outcome.Refusal = e.what();
    return outcome;
  }
  {
    std::ofstream out(ScriptFile, std::ios::binary | std::ios::trunc);
    out << script;
  }
  try {
    ApplyWithPsql(Server, TargetDb, ScriptFile);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\nscript:\n" << script;
    return outcome;
  }
  std::unique_ptr<TCompareRun> after = CompareLive(LoadLiveModel(Server, SourceDb, Schemas),
                                                   LoadLiveModel(Server, TargetDb, Schemas), PreserveColumnOrder);
  if (after->Results().HasDifference()) {
    ADD_FAILURE() << "differences left after the script:\n" << DifferenceLog(*after) << "\nscript:\n" << script;
    return outcome;
  }
  // Permissions are compared: owners and privileges read from the catalogs as the source has
  // them, the owners' own rights included.
  if (const std::string privileges = PgPairPrivilegeDifferences(Server, SourceDb, TargetDb); !privileges.empty()) {
    ADD_FAILURE() << "owners or privileges differ after the script:\n" << privileges << "\nscript:\n" << script;
    return outcome;
  }
  outcome.Converged = true;
  return outcome;
}

} // namespace orv::test
