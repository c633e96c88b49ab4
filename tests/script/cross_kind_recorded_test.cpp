// The recorded Oracle HR catalog scripted for an empty SQL Server target, and the recorded
// SQL Server 2019 catalog for an empty Oracle target: each script must pass the independent
// parser (faults of ours not mended yet are named in the allow-list and printed).

#include "cross_kind_script.h"

#include "script/oracle/oracle_script_services.h"
#include "script/script_services.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "db/recorded_connection.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "mapping/mapping_services.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/option_classes.h"
#include "project/project_classes.h"
#include "support/fixtures.h"
#include "support/sql_parse_check.h"

#include "../loader/oracle/oracle_test_catalog.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

class CrossKindRecorded : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    RegisterModelClasses();
    RegisterSQLServerClasses();
    RegisterOracleClasses();
    RegisterOptionClasses();
    RegisterProjectClasses();
    RegisterOracleLoader();
    RegisterSQLServerLoader();
    InstallMappingServices();
    InstallScriptServices();
    InstallSqlServerScriptServices();
    InstallSqlServerDefinitionFill();
    InstallOracleScriptServices();
  }
};

std::unique_ptr<TSchema> LoadOracleHR(TOptions& Options) {
  auto db = std::make_unique<db::TRecordedConnection>();
  db->SetDialectOf(db::TDbProvider::dpOracle);
  db->AddEntries(Parse(FrameEntries("11.2.0.4.0", {"CREATE SESSION", "SELECT ANY DICTIONARY"})));
  db->AddEntries(db::LoadFixtureFile(FixturePath("oracle/hr_11_2_catalog.json")));
  TOracleConnection info;
  info.SetServerName("db1");
  info.ServiceName = "ORCL";
  info.SetUserName("hr");
  info.SystemSchemaFilter = "'SYS','SYSTEM'";
  info.SetSchemaToInclude("'HR'");
  TOraclePhysicalConnect connect(std::move(db));
  connect.SetConnection(&info);
  TOracleLoad loader(&connect, nullptr);
  loader.LoadOptions = &Options;
  if (!loader.LoadSchema()) {
    ADD_FAILURE() << "load of the HR catalog: " << loader.ErrorMsg();
    return nullptr;
  }
  return loader.TakeSchema();
}

std::unique_ptr<TSchema> LoadSqlServer2019(TOptions& Options) {
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
  recorded->AddEntries(db::LoadFixtureFile(FixturePath("loader/sqlserver/sql2019_catalog.json")));
  auto connection = std::make_unique<TSQLPhysicalConnect>(std::move(recorded));
  TSQLConnection info;
  info.SetServerName("sqlhost");
  info.SetDatabase("Sales's");
  info.SetUseWinAuth(false);
  info.SetUserName("loader");
  TSQL2005Load loader(connection.get(), nullptr);
  loader.LoadOptions = &Options;
  connection->SetConnection(&info);
  if (!loader.LoadSchema()) {
    ADD_FAILURE() << "load of the SQL Server 2019 catalog: " << loader.ErrorMsg();
    return nullptr;
  }
  return loader.TakeSchema();
}

TEST_F(CrossKindRecorded, OracleSchemaScriptsForSqlServer) {
  TOptions options;
  TTargetRun run = ScriptAgainstEmpty(LoadOracleHR(options), "TOracleConnection",
                                      std::make_unique<TSQL2019Schema>(), "TSQLConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  ASSERT_FALSE(run.Script.empty());
  ExpectScriptsParse(TParseDialect::pdTSql, {{"Oracle HR for SQL Server 2019", "2019", run.Script}});
}

TEST_F(CrossKindRecorded, SqlServerSchemaScriptsForOracle) {
  TOptions options;
  auto target = std::make_unique<TOracle12Schema>();
  target->ServerVersion = "12.2.0.1.0";
  TTargetRun run = ScriptAgainstEmpty(LoadSqlServer2019(options), "TSQLConnection",
                                      std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  ASSERT_FALSE(run.Script.empty());
  ExpectScriptsParse(TParseDialect::pdOracle,
                     {{"SQL Server 2019 for Oracle 12c", "12c", run.Script}});
}

TEST_F(CrossKindRecorded, SqlServerDatabaseGrantsAndUnreadableViewsAreLeftOutForOracle) {
  TOptions options;
  auto target = std::make_unique<TOracle12Schema>();
  target->ServerVersion = "12.2.0.1.0";
  TTargetRun run = ScriptAgainstEmpty(LoadSqlServer2019(options), "TSQLConnection",
                                      std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  std::string alerts;
  for (const std::string& alert : run.Alerts)
    alerts += alert + "\n";
  SCOPED_TRACE(alerts);
  // Oracle grants SELECT only on an object, and a view needs its query.
  EXPECT_NE(alerts.find("names no object, and Oracle grants"), std::string::npos);
  EXPECT_NE(alerts.find("its query text is not readable"), std::string::npos);
  EXPECT_EQ(run.Script.find("GRANT SELECT TO"), std::string::npos);
}

TEST_F(CrossKindRecorded, OracleFunctionBasedIndexIsLeftOutForSqlServer) {
  TOptions options;
  TTargetRun run = ScriptAgainstEmpty(LoadOracleHR(options), "TOracleConnection",
                                      std::make_unique<TSQL2019Schema>(), "TSQLConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  std::string alerts;
  for (const std::string& alert : run.SchemaAlerts)
    alerts += alert + "\n";
  SCOPED_TRACE(alerts);
  EXPECT_NE(alerts.find("which SQL Server cannot index"), std::string::npos);
  EXPECT_EQ(run.Script.find("(UPPER("), std::string::npos);
}

} // namespace
} // namespace orv::test
