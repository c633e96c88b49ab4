// End to end on SQL Server: two recorded catalogs (SQL Server 2019 and Azure SQL Database) load
// through the recorded driver, compare, and the synchronisation script the project writes
// equals its golden text, cuts into batches with none empty and no doubled GO, and quotes every
// hostile name it writes.
//
// Each source is the loader's recorded catalog of that server with these changes (see
// tests/fixtures/script/sqlserver_e2e): a new table [dbo].[a]]b] with the columns [a"b] and
// [x'y], a new column [a'b] on an existing table, a changed view, a new procedure [dbo].[a"b];
// the 2019 source also drops the column sales.OrderLines.LineNo and changes a procedure, and
// its new column [a"b] has a bound default and rule. Each target
// is the loader's recorded catalog unchanged.

#include "sqlsvr_golden.h"

#include "script/script_handler.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "compare/compare_engine.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "mapping/mapping_services.h"
#include "model/sql_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"

namespace orv::test {
namespace {

struct TE2ECase {
  const char* Name;
  const char* Source;
  const char* Target;
};

constexpr TE2ECase kCases[] = {
    {"e2e_sql2019", "script/sqlserver_e2e/sql2019_source.json",
     "loader/sqlserver/sql2019_catalog.json"},
    {"e2e_azure", "script/sqlserver_e2e/azure_source.json",
     "loader/sqlserver/azure_sql_catalog.json"},
};

class TSQLServerEndToEnd : public ::testing::TestWithParam<TE2ECase> {
protected:
  void SetUp() override {
    RegisterSQLServerLoader();
    RegisterOptionClasses();
    InstallMappingServices();
    InstallSqlServerScriptServices();
    InstallSqlServerDefinitionFill();
    info.SetServerName("sqlhost");
    info.SetDatabase("Sales's");
    info.SetUseWinAuth(false);
    info.SetUserName("loader");
  }

  /// One side loaded from a recorded catalog, as a live load would (definition fill included).
  std::unique_ptr<TSchema> Load(const std::string& Fixture) {
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
    recorded->AddEntries(db::LoadFixtureFile(FixturePath(Fixture)));
    auto connection = std::make_unique<TSQLPhysicalConnect>(std::move(recorded));
    TSQL2005Load loader(connection.get(), nullptr);
    loader.LoadOptions = &load_options;
    connection->SetConnection(&info);
    if (!loader.LoadSchema()) {
      std::string alerts;
      for (int i = 0; i < loader.SchemaAlerts()->Count(); ++i)
        alerts += loader.SchemaAlerts()->Items(i)->Msg + "\n";
      ADD_FAILURE() << Fixture << ": " << loader.ErrorMsg() << "\n" << alerts;
      return nullptr;
    }
    return loader.TakeSchema();
  }

  TSQLConnection info;
  TOptions load_options;
};

TEST_P(TSQLServerEndToEnd, SynchronisationScriptEqualsItsGolden) {
  const TE2ECase& c = GetParam();
  std::unique_ptr<TSchema> source = Load(c.Source);
  std::unique_ptr<TSchema> target = Load(c.Target);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);

  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  // A header without the time of the run, so that the text is the same on every run.
  TScriptOptions& script = *project.Options()->GetScriptOptions();
  script.Comments = "Synchronise %applydatabase% on %applyserver% (%action%)";
  project.SetSourceSchema(std::move(source), false);
  project.SetTargetSchema(std::move(target), false);

  TCompareEngine compare(&project);
  ASSERT_TRUE(compare.CompareSchemas()) << compare.ErrorMsg();
  TCompareResults& results = *compare.CompareResults();
  int changed = 0;
  for (int i = 0; i < results.ResultGroups().Count(); ++i)
    if (TCompareResultGroup* group = results.Group(i))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item)) {
          result->SetSelected(result->Status() != TObjectStatus::osSame);
          changed += result->Status() != TObjectStatus::osSame;
        }
  EXPECT_GT(changed, 0) << "the recorded changes were not found";

  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  std::string text;
  std::string failure;
  std::vector<std::string> alerts;
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srProjectDone) {
      std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data);
      text = result->ActiveScript;
      for (int i = 0; result->FAlerts && i < result->FAlerts->Count(); ++i)
        alerts.push_back(EnumName(result->FAlerts->Items(i)->AlertType) + " " +
                         result->FAlerts->Items(i)->Header + ": " +
                         result->FAlerts->Items(i)->Msg);
    } else {
      failure = CommandText(Data);
    }
  };
  handler.BuildSchemaScript();
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_FALSE(text.empty());

  ExpectRunnableTSql(text);
  // The hostile names of the changes, each in its quoted form only.
  for (const char* quoted : {"[a]]b]", "[a'b]", "[a\"b]", "[x'y]"})
    EXPECT_NE(text.find(quoted), std::string::npos) << quoted << " missing in\n" << text;
  for (const char* bare : {"[a]b]", "N'a'b'", "'x'y'"})
    EXPECT_EQ(text.find(bare), std::string::npos) << bare << " unquoted in\n" << text;

  std::string golden = text;
  for (const std::string& alert : alerts)
    golden += "-- alert " + alert + "\r\n";
  ExpectGolden(c.Name, golden);
}

INSTANTIATE_TEST_SUITE_P(Recorded, TSQLServerEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TE2ECase>& Info) {
                           return std::string(Info.param.Name);
                         });

} // namespace
} // namespace orv::test
