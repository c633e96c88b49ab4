// End to end without a server: the loader's recorded HR catalog as source and a recorded,
// changed copy of it as target load through the recorded driver, are compared, and the
// Oracle synchronisation script of every difference equals a golden text, passes the Oracle
// statement splitter into the golden batches, and is byte-identical on a second run.
//
// The target (tests/fixtures/oracle_e2e/hr_target_catalog.json) is the source catalog with
// these changes, so the script must undo them:
// - EMPLOYEES: "Weird Col" missing and BONUS extra (mapped as a rename), FIRST_NAME wider
//   (narrowed back, with the truncation alert), the primary key named EMP_ID_PK_OLD (renamed,
//   also where foreign keys reference it), EMP_NAME_UK on one column fewer, EMP_DESC_IX on
//   another expression, EMP_COUNTRY_FK without ON DELETE CASCADE, EMP_AUDIT_TRG disabled, the
//   table and EMPLOYEE_ID comments changed, a DELETE grant more;
// - COUNTRIES (index-organised): COUNTRY_ID nullable, so the table is recreated and its rows
//   carried by INSERT ... SELECT;
// - SALES_HIST: AMOUNT of less precision (widened back; its virtual column follows);
// - the views EMP_CHECK_V and "emp ro" (lower case and a blank), the synonym REMOTE_EMP over
//   the database link Sales_Link.World, the procedure ADD_JOB, the package body EMP_PKG, the object type
//   ADDRESS_T (used by EMPLOYEES.ADDRESS), the sequence EMP_SEQ (its target position is
//   kept), the synonym EMP, the materialized view EMP_SAL_MV; the SELECT grant on EMP_SEQ
//   missing; the user HR locked, with another profile and default tablespace (the Oracle
//   comparison options leave the Users list out, so it stays out of the script).

#include "oracle_script_fixture.h"

#include "script/oracle/oracle_script_manager.h"
#include "script/oracle/oracle_script_services.h"
#include "script/script_handler.h"

#include "compare/compare_engine.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "loader/snapshot_load.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle_connection.h"
#include "model/snapshot_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"

#include "../../loader/oracle/oracle_test_catalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace orv::test {
namespace {

void InstallOracleTestServices() {
  RegisterModelClasses();
  RegisterOracleClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  RegisterOracleLoader();
  InstallOracleScriptServices();
  SetOracleScriptClock([]() -> std::string { return "2026-01-02 03:04:05"; });
}

/// The catalog of a fixture file loaded through the Oracle loader and the recorded driver.
std::unique_ptr<TSchema> LoadRecorded(const std::string& Fixture, TOptions& Options,
                                      const std::string& Server) {
  auto db = std::make_unique<db::TRecordedConnection>();
  db->SetDialectOf(db::TDbProvider::dpOracle);
  db->AddEntries(Parse(FrameEntries("11.2.0.4.0", {"CREATE SESSION", "SELECT ANY DICTIONARY"})));
  db->AddEntries(db::LoadFixtureFile(FixturePath(Fixture)));
  TOracleConnection info;
  info.SetServerName(Server);
  info.ServiceName = "ORCL";
  info.SetUserName("hr");
  info.SetPassword("s3cret!");
  info.SystemSchemaFilter = "'SYS','SYSTEM'";
  info.SetSchemaToInclude("'HR'");
  TOraclePhysicalConnect connect(std::move(db));
  connect.SetConnection(&info);
  TOracleLoad loader(&connect, nullptr);
  loader.LoadOptions = &Options;
  if (!loader.LoadSchema()) {
    ADD_FAILURE() << "load of " << Fixture << ": " << loader.ErrorMsg();
    return nullptr;
  }
  return loader.TakeSchema();
}

struct TOraScriptRun {
  bool Succeeded = false;
  std::string Script;
  std::string Message;
  std::unique_ptr<TAlertList> Alerts;
  std::string Differences;
};

std::unique_ptr<TSchemaCompareProject> OracleProject() {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType("TOracleConnection");
  project->SetTargetType("TOracleConnection");
  project->CreateOptions();
  // The recorded grants are those of every grantee, not only of the filtered schemas.
  project->Options()->CompareOptions()->AllowPermissionsIfUserPresent = false;
  return project;
}

TOraScriptRun ScriptPair(const std::string& SourceFixture, const std::string& TargetFixture,
                         const std::function<void(TOptions&)>& Options = nullptr,
                         const std::function<void(TSchema&, TSchema&)>& EditSchemas = nullptr) {
  TOraScriptRun run;
  std::unique_ptr<TSchemaCompareProject> project = OracleProject();
  if (Options)
    Options(*project->Options());
  std::unique_ptr<TSchema> source = LoadRecorded(SourceFixture, *project->Options(), "db1");
  std::unique_ptr<TSchema> target = LoadRecorded(TargetFixture, *project->Options(), "db2");
  if (!source || !target) {
    run.Message = "load failed";
    return run;
  }
  if (EditSchemas)
    EditSchemas(*source, *target);
  project->SetSourceSchema(std::move(source), false);
  project->SetTargetSchema(std::move(target), false);
  TCompareEngine engine(project.get());
  if (!engine.CompareSchemas()) {
    run.Message = "compare failed: " + engine.ErrorMsg();
    return run;
  }
  TCompareResults& results = *engine.CompareResults();
  for (int i = 0; i < results.ResultGroups().Count(); ++i)
    if (TCompareResultGroup* group = results.Group(i))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item)) {
          result->SetSelected(result->Status() != TObjectStatus::osSame);
          if (result->Status() != TObjectStatus::osSame)
            run.Differences += group->ObjectType() + ": " +
                               (result->Source() ? result->Source()->DisplayName()
                                                 : result->Target()->DisplayName()) +
                               "\n";
        }
  TScriptHandler handler(project.get(), static_cast<TPreferences*>(nullptr));
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srProjectDone) {
      std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data);
      run.Succeeded = true;
      run.Script = result->ActiveScript;
      run.Alerts = std::move(result->FAlerts);
    } else {
      run.Message = CommandText(Data);
    }
  };
  handler.BuildSchemaScript();
  return run;
}

// The manager installs the definition fill of Oracle loads: views, routines and triggers get
// the compare-mode text their comparison reads, and keep the text the server gave.
TEST(OracleEndToEnd, LoadsGetTheirCompareTexts) {
  InstallOracleTestServices();
  std::unique_ptr<TSchemaCompareProject> project = OracleProject();
  std::unique_ptr<TSchema> schema =
      LoadRecorded("oracle/hr_11_2_catalog.json", *project->Options(), "db1");
  ASSERT_NE(schema, nullptr);
  auto& oracle = dynamic_cast<TOracleSchema&>(*schema);
  struct TCase {
    TBaseList* List;
    const char* Name;
  };
  const TCase cases[] = {{&oracle.Views(), "EMP_CHECK_V"},
                         {&oracle.Procedures(), "ADD_JOB"},
                         {&oracle.Synonyms(), "EMP"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBaseDefinition* found = nullptr;
    for (TObject* item : *c.List)
      if (auto* definition = dynamic_cast<TBaseDefinition*>(item);
          definition && definition->GetName() == c.Name)
        found = definition;
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->MappedDef.empty());
    EXPECT_NE(found->MappedDef, found->Definition());
  }
}

// An Oracle snapshot is completed as a live load is: its objects get the compare-mode texts
// again, so a snapshot side compares like the database it was saved from.
TEST(OracleEndToEnd, SnapshotsGetTheCompareTextsOfTheLoad) {
  InstallOracleTestServices();
  std::unique_ptr<TSchemaCompareProject> project = OracleProject();
  std::unique_ptr<TSchema> schema =
      LoadRecorded("oracle/hr_11_2_catalog.json", *project->Options(), "db1");
  ASSERT_NE(schema, nullptr);
  auto& oracle = dynamic_cast<TOracleSchema&>(*schema);
  std::map<std::string, std::string> loaded;
  for (TBaseList* list : {&oracle.Views(), &oracle.Procedures(), &oracle.Synonyms()})
    for (TObject* item : *list)
      if (auto* definition = dynamic_cast<TBaseDefinition*>(item)) {
        loaded[definition->GetName()] = definition->MappedDef;
        definition->MappedDef.clear();
      }
  ASSERT_FALSE(loaded.empty());
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orv-ora-snap-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct TRemove {
    std::filesystem::path Dir;
    ~TRemove() { std::filesystem::remove_all(Dir); }
  } remove{dir};
  TSnapshotConnection saved;
  saved.SnapshotName = "hr";
  bool ok = false;
  const std::string message = SaveSnapshotFile(schema.get(), saved, dir.string(), ok);
  ASSERT_TRUE(ok) << message;

  TSnapshotConnection connection;
  connection.Filename = saved.SnapshotName;
  connection.SetLoadType(TLoadType::ltOracle);
  TSnapshotLoad load(nullptr);
  load.LoadOptions = project->Options();
  ASSERT_TRUE(load.OpenConnection(&connection)) << load.ErrorMsg();
  ASSERT_TRUE(load.LoadSchema()) << load.ErrorMsg();
  std::unique_ptr<TSchema> back = load.TakeSchema();
  auto& reread = dynamic_cast<TOracleSchema&>(*back);
  int checked = 0;
  for (TBaseList* list : {&reread.Views(), &reread.Procedures(), &reread.Synonyms()})
    for (TObject* item : *list)
      if (auto* definition = dynamic_cast<TBaseDefinition*>(item)) {
        SCOPED_TRACE(definition->GetName());
        EXPECT_FALSE(definition->MappedDef.empty());
        EXPECT_EQ(definition->MappedDef, loaded[definition->GetName()]);
        ++checked;
      }
  EXPECT_EQ(checked, static_cast<int>(loaded.size()));
}

TEST(OracleEndToEnd, TheSameCatalogOnBothSidesHasNothingToScript) {
  InstallOracleTestServices();
  TOraScriptRun run = ScriptPair("oracle/hr_11_2_catalog.json", "oracle/hr_11_2_catalog.json");
  ASSERT_TRUE(run.Succeeded) << run.Message;
  EXPECT_EQ(run.Differences, "");
}

/// Text compared with tests/fixtures/oracle_e2e/<Name>; ORV_UPDATE_GOLDENS=1 rewrites the file.
void ExpectE2EGolden(const std::string& Name, const std::string& Text) {
  const std::filesystem::path path = FixturePath("oracle_e2e/" + Name);
  if (const char* update = std::getenv("ORV_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << Text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden file " << path;
  std::stringstream buffer;
  buffer << in.rdbuf();
  EXPECT_EQ(Text, buffer.str()) << "golden file " << path;
}

std::string AlertText(const TAlertList* Alerts) {
  std::string text;
  for (int i = 0; Alerts && i < Alerts->Count(); ++i)
    text += std::to_string(static_cast<int>(Alerts->Items(i)->AlertType)) + " " +
            Alerts->Items(i)->Header + ": " + Alerts->Items(i)->Msg + "\n";
  return text;
}

class OracleEndToEndChanged : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    InstallOracleTestServices();
    First = new TOraScriptRun(
        ScriptPair("oracle/hr_11_2_catalog.json", "oracle_e2e/hr_target_catalog.json"));
  }
  static void TearDownTestSuite() {
    delete First;
    First = nullptr;
  }
  static TOraScriptRun* First;
};
TOraScriptRun* OracleEndToEndChanged::First = nullptr;

TEST_F(OracleEndToEndChanged, EveryChangedObjectIsCompared) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  EXPECT_EQ(First->Differences, "Tables: HR.COUNTRIES\n"
                                "Tables: HR.EMPLOYEES\n"
                                "Tables: HR.SALES_HIST\n"
                                "Views: HR.\"emp ro\"\n"
                                "Views: HR.EMP_CHECK_V\n"
                                "Procedures: HR.ADD_JOB\n"
                                "Synonyms: HR.EMP\n"
                                "Synonyms: HR.REMOTE_EMP\n"
                                "User Defined Types: HR.ADDRESS_T\n"
                                "Sequences: HR.EMP_SEQ\n"
                                "Package Bodies: HR.EMP_PKG\n"
                                "Materialized Views: HR.EMP_SAL_MV\n"
                                "Users: HR\n");
}

TEST_F(OracleEndToEndChanged, TheScriptEqualsTheGoldenText) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  ExpectE2EGolden("hr_sync.sql", First->Script);
  ExpectE2EGolden("hr_sync.alerts", AlertText(First->Alerts.get()));
}

TEST_F(OracleEndToEndChanged, TheSplitterCutsTheGoldenStatements) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const TOraSplit split = SplitOracle(First->Script);
  EXPECT_TRUE(split.Errors.empty());
  // An Oracle script has no transaction statements of its own between its rows.
  for (const std::string& batch : split.Batches)
    for (const char* word : {"COMMIT", "BEGIN TRAN", "ROLLBACK", "SET TRANSACTION"})
      EXPECT_NE(batch.rfind(word, 0), 0u) << batch;
  std::string batches;
  for (const std::string& batch : split.Batches)
    batches += batch + "\n-- end of batch --\n";
  ExpectE2EGolden("hr_sync.split", batches);
}

// EMP_SAL_MV reads EMPLOYEES: re-created for its changed query, it is built once the columns
// of the tables are altered, not in between.
TEST_F(OracleEndToEndChanged, TheRebuiltMaterializedViewFollowsTheColumnChanges) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const TOraSplit split = SplitOracle(First->Script);
  std::size_t built = split.Batches.size();
  std::size_t last_column_change = 0;
  for (std::size_t at = 0; at < split.Batches.size(); ++at) {
    const std::string& batch = split.Batches[at];
    if (batch.rfind("CREATE MATERIALIZED VIEW \"HR\".\"EMP_SAL_MV\"", 0) == 0)
      built = at;
    if (batch.rfind("ALTER TABLE \"HR\".", 0) == 0 &&
        (batch.find("MODIFY (") != std::string::npos ||
         batch.find("RENAME COLUMN") != std::string::npos ||
         batch.find(" ADD (") != std::string::npos || batch.find("\n   ADD (") != std::string::npos))
      last_column_change = at;
  }
  ASSERT_LT(built, split.Batches.size()) << First->Script;
  EXPECT_GT(last_column_change, 0u);
  EXPECT_GT(built, last_column_change) << split.Batches[last_column_change];
}

TEST_F(OracleEndToEndChanged, TwoRunsGiveTheSameText) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const TOraScriptRun second =
      ScriptPair("oracle/hr_11_2_catalog.json", "oracle_e2e/hr_target_catalog.json");
  ASSERT_TRUE(second.Succeeded) << second.Message;
  EXPECT_EQ(second.Script, First->Script);
}

TEST_F(OracleEndToEndChanged, HostileNamesAreQuotedAndNoPasswordIsWritten) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const std::string& script = First->Script;
  // Names with a blank or in lower case: every mention outside a REM line is quoted.
  for (const std::string name : {"Weird Col", "emp ro"}) {
    SCOPED_TRACE(name);
    std::size_t mentions = 0;
    for (std::size_t at = script.find(name); at != std::string::npos;
         at = script.find(name, at + 1)) {
      const std::size_t line = script.rfind('\n', at);
      const std::string head = script.substr(line == std::string::npos ? 0 : line + 1, 4);
      if (head == "REM ")
        continue;
      ++mentions;
      EXPECT_EQ(script[at - 1], '"') << script.substr(at - 20, 40);
      EXPECT_EQ(script[at + name.size()], '"') << script.substr(at - 20, 40);
    }
    EXPECT_GT(mentions, 0u);
  }
  EXPECT_EQ(script.find("4C6D73C3E8B0F0DA"), std::string::npos) << "a password hash";
  EXPECT_EQ(script.find("IDENTIFIED BY"), std::string::npos);
}

// SQL*Plus reads a script line by line: a "/" line inside a quoted name ends the statement
// there and the name's next line runs as a command of SQL*Plus (HOST: a shell command) where
// the script is applied. Such a script is not handed out; the refusal names the name.
TEST(OracleEndToEnd, ANameThatEndsASqlPlusStatementGetsNoScript) {
  InstallOracleTestServices();
  const TOraScriptRun run = ScriptPair(
      "oracle/hr_11_2_catalog.json", "oracle/hr_11_2_catalog.json", nullptr, [](TSchema&, TSchema& Target) {
        ASSERT_GT(Target.Tables().Count(), 0);
        dynamic_cast<TBaseObject&>(*Target.Tables()[0]).SetName("R\n/\nHOST touch pwned");
      });
  EXPECT_FALSE(run.Succeeded) << run.Script << run.Differences;
  EXPECT_EQ(run.Script, "");
  EXPECT_EQ(run.Message.rfind("No script was written: line ", 0), 0u) << run.Message;
  EXPECT_NE(run.Message.find("begins inside the quoted name \"R\\000D\\000A/\\000D\\000AHOST touch pwned\" with the line \"/\", "
                             "at which SQL*Plus ends the statement"),
            std::string::npos)
      << run.Message;
  EXPECT_EQ(run.Message.find_first_of("\r\n"), std::string::npos) << run.Message;
}

// COUNTRY_ID is made NOT NULL by a rebuild: before the script's first change one PL/SQL block
// counts the target's NULLs there and raises an error naming table, column and count, under
// WHENEVER SQLERROR EXIT so that SQL*Plus ends there with the target as it was.
TEST_F(OracleEndToEndChanged, ARebuildIntoANotNullColumnChecksTheTargetsRowsFirst) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const std::string& script = First->Script;
  const std::size_t exit = script.find("WHENEVER SQLERROR EXIT FAILURE");
  const std::size_t check = script.find(
      "SELECT (SELECT COUNT(*) FROM \"HR\".\"COUNTRIES\" WHERE (\"COUNTRY_ID\") IS NULL) INTO larch_rows");
  const std::size_t raise = script.find("RAISE_APPLICATION_ERROR(-20001, 'HR.COUNTRIES.COUNTRY_ID: ' || larch_rows");
  const std::size_t back = script.find("WHENEVER SQLERROR CONTINUE");
  const std::size_t first_change = script.find("ALTER TABLE");
  ASSERT_NE(back, std::string::npos) << script;
  EXPECT_LT(exit, check);
  EXPECT_LT(check, raise);
  EXPECT_LT(raise, back);
  EXPECT_LT(back, first_change) << script;
}

// With the option, the enabled database triggers of the target are off while the script runs:
// the first statement that changes anything disables them (the checks of the target's rows
// before it only read), the last enables exactly those again.
TEST_F(OracleEndToEndChanged, DatabaseTriggersAreOffWhileTheScriptRuns) {
  const TOraScriptRun run =
      ScriptPair("oracle/hr_11_2_catalog.json", "oracle_e2e/hr_target_catalog.json",
                 [](TOptions& Options) { Options.GetScriptOptions()->DisableDDLTriggers = true; });
  ASSERT_TRUE(run.Succeeded) << run.Message;
  const TOraSplit split = SplitOracle(run.Script);
  ASSERT_GT(split.Batches.size(), 4u);
  std::vector<std::string> statements;
  for (const std::string& batch : split.Batches)
    if (batch.rfind("SET ", 0) != 0 && batch.find("larch_rows") == std::string::npos)
      statements.push_back(batch);
  const std::string trigger = "ALTER TRIGGER \"HR\".\"SCHEMA_DDL_TRG\" ";
  EXPECT_EQ(statements.front().substr(0, trigger.size() + 7), trigger + "DISABLE");
  EXPECT_EQ(statements.back().substr(0, trigger.size() + 6), trigger + "ENABLE");
  EXPECT_EQ(run.Script.find("LOGON_TRG"), std::string::npos) << "disabled in the target";
  // Without the option the golden script holds none of it.
  EXPECT_EQ(First->Script.find("SCHEMA_DDL_TRG"), std::string::npos);
}

TEST_F(OracleEndToEndChanged, TheRunRaisesTheDataAlerts) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const std::string alerts = AlertText(First->Alerts.get());
  for (const char* part :
       {"is now Not Null requiring a Table Create", "will be recreated and any data is copied",
        "may cause truncation of data", "will be dropped and data loss may occur"})
    EXPECT_NE(alerts.find(part), std::string::npos) << part << "\n" << alerts;
}

// The changed type, sequence, grants and user are altered where they stand: nothing the
// target holds is dropped to be made again.
TEST_F(OracleEndToEndChanged, ChangedObjectsKeepWhatTheTargetHolds) {
  ASSERT_TRUE(First->Succeeded) << First->Message;
  const std::string& script = First->Script;
  const std::string alerts = AlertText(First->Alerts.get());
  struct TCase {
    const char* Text;
    bool Present;
  };
  const TCase cases[] = {
      // The type EMPLOYEES.ADDRESS uses: a FORCE drop would leave the column unused.
      {"ALTER TYPE \"HR\".\"ADDRESS_T\" MODIFY ATTRIBUTE (street VARCHAR2(40)) CASCADE;", true},
      {"DROP TYPE", false},
      {"MODIFY (\"ADDRESS\"", false},
      // The sequence keeps its position and gets the grant it lacks.
      {"ALTER SEQUENCE \"HR\".\"EMP_SEQ\" INCREMENT BY 1;", true},
      {"GRANT SELECT ON \"HR\".\"EMP_SEQ\" TO \"SALES\";", true},
      {"DROP SEQUENCE", false},
      // Grants pair by grantee, privilege and column: only the extra DELETE goes.
      {"REVOKE DELETE ON \"HR\".\"EMPLOYEES\" FROM \"SALES\"", true},
      {"REVOKE UPDATE", false},
      {"GRANT SELECT ON \"HR\".\"EMPLOYEES\"", false},
      // The changed user is altered.
      {"REM Altering \"HR\" User\r\nALTER USER \"HR\"\r\nDEFAULT TABLESPACE \"USERS\"", true},
      {"CREATE USER", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(script.find(c.Text) != std::string::npos, c.Present) << c.Text;
  EXPECT_EQ(alerts.find("Possible loss of data"), std::string::npos) << alerts;
  EXPECT_EQ(alerts.find("Sequence position"), std::string::npos) << alerts;
}

} // namespace
} // namespace orv::test
