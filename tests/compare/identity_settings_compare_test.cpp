// Identity settings of a cross-kind pair: the SQL Server catalog writes "(seed, step)" with a
// blank, a MySQL auto-increment column converted for SQL Server "(1,1)" without one. The pair
// is one identity, whatever the spacing, with IgnoreSpaces off too.

#include "compare_test_support.h"

#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Builds a one-column orders table as a MySQL schema and as a SQL Server schema in memory and
// compares the two in both directions. MySQLOrders and SqlServerOrders make the sides,
// CrossProject makes a project with a different connection type on each side, and TCompareRun
// takes all three over. After CompareSchemas the tests search the results text for property names,
// so other differences between the two kinds don't matter.
std::unique_ptr<TSchema> MySQLOrders(bool AutoIncrement) {
  auto schema = std::make_unique<TMySQLSchema>();
  schema->SchemaVersion = TMySQLVersion::svMy8;
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("orders");
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = "id";
  column->SetDataType("int");
  column->ColPos = 1;
  column->Identity = AutoIncrement;
  if (AutoIncrement)
    column->Extra = "auto_increment";
  // The back pointer is set while both objects are still held here. It stays valid, as moving the
  // unique_ptr hands over the table without relocating it.
  column->InTable = table.get();
  table->Columns().Add(std::move(column));
  schema->Tables().Add(std::move(table));
  return schema;
}

std::unique_ptr<TSchema> SqlServerOrders(const std::string& IdentitySettings) {
  auto schema = std::make_unique<TSQL2014Schema>();
  auto table = std::make_unique<TSQL2005Table>();
  table->SetName("orders");
  table->SetOwner("dbo");
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "id";
  column->SetDataType("int");
  column->ColPos = 1;
  // Empty settings give a plain column, so the flag and the text can't contradict each other.
  column->Identity = !IdentitySettings.empty();
  column->IdentitySettings = IdentitySettings;
  column->InTable = table.get();
  table->Columns().Add(std::move(column));
  schema->Tables().Add(std::move(table));
  return schema;
}

std::unique_ptr<TSchemaCompareProject> CrossProject(const char* Source, const char* Target) {
  test::RegisterCompareTestClasses();
  RegisterMySQLClasses();
  RegisterSQLServerClasses();
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetSourceType(Source);
  project->SetTargetType(Target);
  // The options are created after both types are set, so that they can go by the pair.
  project->CreateOptions();
  return project;
}

TEST(IdentitySettingsCompare, SpacingOfSeedAndStepIsNoDifferenceAcrossKinds) {
  struct TCase {
    const char* Name;
    const char* TargetSettings;
    bool Differs;
  };
  const TCase cases[] = {
      {"the catalog's blank after the comma", "(1, 1)", false},
      {"the converted form", "(1,1)", false},
      {"another seed", "(100, 1)", true},
      {"another step", "(1, 10)", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TCompareRun run(MySQLOrders(/*AutoIncrement=*/true), SqlServerOrders(c.TargetSettings),
                          CrossProject("TMySQLConnection", "TSQLConnection"));
    run.CompareOptions().IgnoreSpaces = false;
    // Both ignore options are off, so equality has to come from the comparison of seed and step
    // itself; with the settings ignored, seed 100 would prove nothing.
    run.TableOptions().IgnoreIdentitySettings = false;
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const std::string text = test::ResultsText(run.Results());
    EXPECT_EQ(text.find("IdentitySettings") != std::string::npos, c.Differs) << text;
  }
}

TEST(IdentitySettingsCompare, ASqlServerIdentityAgainstAMySQLAutoIncrementIsTheSame) {
  test::TCompareRun run(SqlServerOrders("(1, 1)"), MySQLOrders(/*AutoIncrement=*/true),
                        CrossProject("TSQLConnection", "TMySQLConnection"));
  run.CompareOptions().IgnoreSpaces = false;
  run.TableOptions().IgnoreIdentitySettings = false;
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const std::string text = test::ResultsText(run.Results());
  EXPECT_EQ(text.find("IdentitySettings"), std::string::npos) << text;
  // Only the MySQL column fills Extra, with auto_increment. The word says the same as the identity
  // on the other side, so it must not be reported either.
  EXPECT_EQ(text.find("Extra"), std::string::npos) << text;
}

} // namespace
} // namespace orv
