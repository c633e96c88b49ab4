// The recorded Oracle HR catalog scripted for an empty SQL Server target, and the recorded
// SQL Server 2019 catalog for an empty Oracle target: each script must pass the independent
// parser (faults of ours not mended yet are named in the allow-list and printed).

#include "cross_kind_script.h"

#include "script/oracle/oracle_script_services.h"
#include "script/script_services.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "core/object_copy.h"
#include "db/recorded_connection.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "mapping/mapping_services.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "project/option_classes.h"
#include "project/project_classes.h"
#include "support/fixtures.h"
#include "support/sql_parse_check.h"

#include "../loader/oracle/oracle_test_catalog.h"

#include <functional>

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
  DumpRun(run, "oracle_hr.2019.tsql");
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
  DumpRun(run, "sqlserver_2019.12c.ora");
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

TEST_F(CrossKindRecorded, OracleFunctionBasedIndexIsLeftOutForEverySqlServerLevel) {
  const std::pair<const char*, std::function<std::unique_ptr<TSchema>()>> levels[] = {
      {"2005", [] { return std::make_unique<TSQL2005Schema>(); }},
      {"2019", [] { return std::make_unique<TSQL2019Schema>(); }},
      {"2025", [] { return std::make_unique<TSQL2025Schema>(); }},
  };
  for (const auto& [level, make] : levels) {
    SCOPED_TRACE(level);
    TOptions options;
    TTargetRun run = ScriptAgainstEmpty(LoadOracleHR(options), "TOracleConnection", make(), "TSQLConnection");
    ASSERT_TRUE(run.Failure.empty()) << run.Failure;
    std::string alerts;
    for (const std::string& alert : run.SchemaAlerts)
      alerts += alert + "\n";
    SCOPED_TRACE(alerts);
    EXPECT_NE(alerts.find("which SQL Server cannot index"), std::string::npos);
    EXPECT_EQ(run.Script.find("(UPPER("), std::string::npos);
  }
}

TEST_F(CrossKindRecorded, OracleDefaultsVirtualColumnsAndSchemasReachSqlServer) {
  TOptions options;
  TTargetRun run = ScriptAgainstEmpty(LoadOracleHR(options), "TOracleConnection",
                                      std::make_unique<TSQL2019Schema>(), "TSQLConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  SCOPED_TRACE(run.Script);
  // SYSTIMESTAMP is SQL Server's SYSDATETIME(); no Oracle function reaches a default.
  EXPECT_NE(run.Script.find("[HIRED] [datetime2] NULL DEFAULT (sysdatetime())"),
            std::string::npos);
  EXPECT_EQ(run.Script.find("SYSTIMESTAMP"), std::string::npos);
  // The virtual column TOTAL ("AMOUNT"*2) is a computed column in brackets, not a default.
  EXPECT_NE(run.Script.find("[TOTAL] AS ([AMOUNT]*2)"), std::string::npos);
  EXPECT_EQ(run.Script.find("\"AMOUNT\""), std::string::npos);
  // The empty target has no schema HR: it is created before the first object in it.
  const size_t schema = run.Script.find("CREATE SCHEMA [HR]");
  ASSERT_NE(schema, std::string::npos);
  EXPECT_LT(schema, run.Script.find("CREATE SEQUENCE [HR]"));
  EXPECT_EQ(run.Script.find("CREATE SCHEMA [dbo]"), std::string::npos);
}

TEST_F(CrossKindRecorded, SqlServerAliasTypesAndSynonymsReachOracle) {
  TOptions options;
  auto target = std::make_unique<TOracle12Schema>();
  target->ServerVersion = "12.2.0.1.0";
  TTargetRun run = ScriptAgainstEmpty(LoadSqlServer2019(options), "TSQLConnection",
                                      std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  std::string alerts;
  for (const std::string& alert : run.Alerts)
    alerts += alert + "\n";
  SCOPED_TRACE(run.Script + alerts);
  // An alias type is no Oracle type: its columns take the base type, and no bare CREATE TYPE
  // is written.
  EXPECT_EQ(run.Script.find("CREATE OR REPLACE TYPE \n"), std::string::npos);
  EXPECT_EQ(run.Script.find("CREATE OR REPLACE TYPE \r\n"), std::string::npos);
  EXPECT_NE(alerts.find("The type \"dbo\".\"Phone\" is a SQL Server alias or CLR type"),
            std::string::npos);
  EXPECT_NE(run.Script.find("\"Phone\" VARCHAR2(20 CHAR)"), std::string::npos);
  // A synonym names its object in Oracle quotes; one on a linked server is left out, said.
  EXPECT_NE(run.Script.find("SYNONYM \"sales\".\"synCustomers\" FOR \"dbo\".\"Customers\";"),
            std::string::npos);
  EXPECT_EQ(run.Script.find("[LinkedSrv]"), std::string::npos);
  EXPECT_NE(alerts.find("\"dbo\".\"synRemoteOrders\" is left out"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdOracle,
                     {{"SQL Server 2019 for Oracle 12c", "12c", run.Script}});
}

TEST_F(CrossKindRecorded, OracleSynonymsReachSqlServerInBrackets) {
  TOptions options;
  TTargetRun run = ScriptAgainstEmpty(LoadOracleHR(options), "TOracleConnection",
                                      std::make_unique<TSQL2019Schema>(), "TSQLConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  std::string alerts;
  for (const std::string& alert : run.SchemaAlerts)
    alerts += alert + "\n";
  SCOPED_TRACE(run.Script + alerts);
  // Oracle's quotes never stand inside brackets; a quoted name keeps its case and blank.
  EXPECT_EQ(run.Script.find("[\""), std::string::npos);
  EXPECT_NE(run.Script.find("CREATE SYNONYM [HR].[AUDIT_SYN] FOR\r\n[HR].[Audit Log]"),
            std::string::npos);
  // A public synonym lives in dbo; one through a database link has no SQL Server form.
  EXPECT_NE(run.Script.find("CREATE SYNONYM [dbo].[EMP_PUB] FOR"), std::string::npos);
  EXPECT_EQ(run.Script.find("@Sales_Link"), std::string::npos);
  EXPECT_NE(alerts.find("HR.REMOTE_EMP refers to SALES.EMPLOYEES@Sales_Link.World"),
            std::string::npos);
  // The schema of a converted source has no principal of its name on the target.
  EXPECT_EQ(run.Script.find("AUTHORIZATION [HR]"), std::string::npos);
  EXPECT_NE(run.Script.find("CREATE SCHEMA [OTHER]"), std::string::npos);
}

// Oracle defaults and virtual-column expressions in T-SQL terms, column by column.
TEST_F(CrossKindRecorded, OracleExpressionsAreTranslatedOrRefusedForSqlServer) {
  struct TCase {
    const char* Type;
    const char* Oracle;
    bool Virtual;
    const char* Default;  // the SQL Server default, "" for none
    const char* Computed; // the computed expression, "" for none
    bool Kept;            // the column is written at all
  };
  const TCase cases[] = {
      {"datetime2", "SYSDATE", false, "(getdate())", "", true},
      {"datetime2", "SYSTIMESTAMP(3)", false, "(sysdatetime())", "", true},
      {"datetimeoffset", "SYSTIMESTAMP", false, "(sysdatetimeoffset())", "", true},
      {"int", "NVL(\"A]B\", 0)", false, "((isnull([A]]B], 0)))", "", true},
      {"varchar", "'it''s \"x\" || y'", false, "('it''s \"x\" || y')", "", true},
      {"int", "EMP_SEQ.NEXTVAL", false, "((NEXT VALUE FOR EMP_SEQ))", "", true},
      {"varchar", "SYS_GUID()", false, "(newid())", "", true},
      // No T-SQL form here: the default goes, the column stays.
      {"varchar", "SUBSTR(\"X\", 1, 2)", false, "", "", true},
      {"float", "\"AMOUNT\"*2", true, "", "([AMOUNT]*2)", true},
      {"varchar", "UPPER(\"FIRST\")", true, "", "(UPPER([FIRST]))", true},
      // A virtual column that cannot be read so is left out.
      {"varchar", "\"FIRST\"||' '||\"LAST\"", true, "", "", false},
      {"varchar", "DECODE(\"X\", 1, 'a')", true, "", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Oracle);
    TSQL2019Schema schema;
    TSQL2016Table table;
    table.ParentSchema = &schema;
    table.SetName("T");
    TOracleColumn source;
    source.ColName = "\"C\"";
    source.SetDataType(c.Type);
    source.BaseType = c.Type;
    source.VirtualColumn = c.Virtual;
    source.DefaultValue = c.Oracle;
    TSQL2016Column column;
    ConvertObjectProperties(&source, &column, false, nullptr);
    column.SetTableView(&table, &source);
    EXPECT_EQ(column.AbortCopy, !c.Kept);
    if (!c.Kept) {
      ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
      EXPECT_NE(schema.SchemaAlerts().Items(0)->Msg.find("is left out"), std::string::npos);
      continue;
    }
    EXPECT_EQ(column.DefaultValue, c.Default);
    EXPECT_EQ(column.Computed, *c.Computed != 0);
    EXPECT_EQ(column.ComputedValue(), c.Computed);
  }
}

TEST_F(CrossKindRecorded, SqlServerOwnersTheOracleTargetLacksAreNamed) {
  TOptions options;
  auto target = std::make_unique<TOracle12Schema>();
  target->ServerVersion = "12.2.0.1.0";
  // A live target lists its users; this one has SYSTEM alone.
  auto system = std::make_unique<TOraDBSchema>();
  system->SetName("SYSTEM");
  system->SchemaName = "SYSTEM";
  target->Schemas().Add(std::move(system));
  TTargetRun run = ScriptAgainstEmpty(LoadSqlServer2019(options), "TSQLConnection",
                                      std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  std::string alerts;
  for (const std::string& alert : run.Alerts)
    alerts += alert + "\n";
  SCOPED_TRACE(alerts);
  // Users are left out of the comparison by default: each owner the new objects need and the
  // target lacks is said once, so that the script's CREATE statements do not fail unexplained.
  for (const char* owner : {"dbo", "sales", "graph"}) {
    SCOPED_TRACE(owner);
    const std::string needs = std::string("needs the user ") + owner + ", which the target lacks";
    const size_t found = alerts.find(needs);
    ASSERT_NE(found, std::string::npos);
    EXPECT_EQ(alerts.find(needs, found + 1), std::string::npos);
  }
  EXPECT_EQ(alerts.find("needs the user SYSTEM"), std::string::npos);
}

TEST_F(CrossKindRecorded, SqlServerOwnersAreNamedWhenTheOracleTargetsUsersAreUnknown) {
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
  for (const char* owner : {"dbo", "sales", "graph"}) {
    SCOPED_TRACE(owner);
    const std::string needs = std::string("needs the user ") + owner + "; the target's users";
    const size_t found = alerts.find(needs);
    ASSERT_NE(found, std::string::npos);
    EXPECT_EQ(alerts.find(needs, found + 1), std::string::npos);
  }
}

} // namespace
} // namespace orv::test
