// The alerts a compare run gives the user on the source schema: database collations, the table
// options that leave objects out, lists a SQL Server 2000 source has and newer servers do not,
// and the data types and defaults that a conversion changed.

#include "compare_test_support.h"

#include "core/alert_list.h"
#include "core/class_registry.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_schema_versions.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

/// The source schema's alert texts that begin with Prefix, in the order they were raised.
std::vector<std::string> AlertsStartingWith(const test::TCompareRun& Run,
                                            const std::string& Prefix) {
  std::vector<std::string> texts;
  const TAlertList& alerts = Run.Project->SourceSchema()->SchemaAlerts();
  for (int alert_idx = 0; alert_idx < alerts.Count(); ++alert_idx) {
    const std::string& text = alerts.Items(alert_idx)->Msg;
    if (text.rfind(Prefix, 0) == 0)
      texts.push_back(text);
  }
  return texts;
}

TEST(CompareRunAlertsTest, DatabaseCollationsThatDifferBeyondCase) {
  struct TCase {
    const char* Target;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      {"latin1_general_ci_as", {}},
      {"SQL_Latin1_General_CP1_CI_AS",
       {"The Database Collation in Source Latin1_General_CI_AS differs from Target "
        "SQL_Latin1_General_CP1_CI_AS"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    auto source = std::make_unique<TSQL2005Schema>();
    auto target = std::make_unique<TSQL2005Schema>();
    source->SetDatabaseCollation("Latin1_General_CI_AS");
    target->SetDatabaseCollation(c.Target);
    test::TCompareRun run(std::move(source), std::move(target), test::MakeSqlServerProject());
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    EXPECT_EQ(AlertsStartingWith(run, "The Database Collation"), c.Expected);
  }
}

TEST(CompareRunAlertsTest, TableOptionsThatLeaveObjectsOut) {
  const auto run_with = [](const std::function<void(TBaseTableOptions&)>& Set) {
    auto run = std::make_unique<test::TCompareRun>(std::make_unique<TSQL2005Schema>(),
                                                   std::make_unique<TSQL2005Schema>(),
                                                   test::MakeSqlServerProject());
    Set(run->TableOptions());
    EXPECT_TRUE(run->Engine->CompareSchemas()) << run->Engine->ErrorMsg();
    return run;
  };
  // Each option that is on gives its alert, in a fixed order whatever order they were set in.
  auto several = run_with([](TBaseTableOptions& Table) {
    Table.IgnoreBindings = true;
    Table.IgnoreForeignKeys = true;
    Table.IgnoreDefaults = true;
  });
  EXPECT_EQ(AlertsStartingWith(*several, "Ignoring"),
            (std::vector<std::string>{"Ignoring Defaults ", "Ignoring Foreign Keys ",
                                      "Ignoring Bindings "}));
  // Ignored names speak for themselves; the other options then give no alert.
  auto names = run_with([](TBaseTableOptions& Table) {
    Table.IgnoreIndexAndConstraintNames = true;
    Table.IgnoreDefaults = true;
  });
  EXPECT_EQ(AlertsStartingWith(*names, "Ignoring"),
            (std::vector<std::string>{"Ignoring Index and Constraint Names, any associated "
                                      "Extended Properties may not script correctly"}));
  auto none = run_with([](TBaseTableOptions&) {});
  EXPECT_TRUE(AlertsStartingWith(*none, "Ignoring").empty());
}

// Diagrams of a SQL Server 2000 database have no counterpart on a newer server: the source's
// stand apart as a group of their own and the target's are not compared.
TEST(CompareRunAlertsTest, DiagramsOfASql2000SourceAreNotSupported) {
  test::RegisterCompareTestClasses();
  RegisterSQLServerClasses();
  auto source = std::make_unique<TSQL2000Schema>();
  auto target = std::make_unique<TSQL2005Schema>();
  source->OriginalSchemaLevel = 2000;
  target->OriginalSchemaLevel = 2005;
  for (TSQLSvrBaseSchema* schema : {static_cast<TSQLSvrBaseSchema*>(source.get()),
                                    static_cast<TSQLSvrBaseSchema*>(target.get())}) {
    auto diagram = std::make_unique<TDiagram>();
    diagram->SetName("Overview");
    diagram->SetOwner("dbo");
    schema->Diagrams().Add(std::move(diagram));
  }
  test::TCompareRun run(std::move(source), std::move(target), test::MakeSqlServerProject());
  run.Engine->SetStopConvert(true);
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResultGroup* diagrams = run.Results().FindGroup("Diagrams");
  ASSERT_NE(diagrams, nullptr);
  EXPECT_TRUE(diagrams->NotSupportedGroup);
  ASSERT_EQ(diagrams->GetResultCount(), 1);
  EXPECT_EQ(diagrams->Result(0)->Status(), TObjectStatus::osDeleted);
  EXPECT_EQ(diagrams->Result(0)->Target(), nullptr);
}

// Ten converted data types are told one by one, the eleventh as a summary, the rest not at
// all; defaults likewise, counted apart.
TEST(CompareRunAlertsTest, ConvertedTypesAndDefaultsAreToldTenTimesThenSummed) {
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TPostgreSQLSchemaModel>();
  test::RegisterCompareTestClasses();
  TBaseTable& converted = test::AddTable(*source, "public", "t", {});
  TBaseTable& existing = test::AddTable(*target, "public", "t", {});
  for (int column_idx = 0; column_idx < 12; ++column_idx) {
    const std::string name = "c" + std::to_string(column_idx);
    TPostgreSQLModelColumn& from = test::AddColumn(converted, name, "integer");
    from.OrgDataType = "number(" + std::to_string(column_idx) + ")";
    test::AddColumn(existing, name, "bigint");
  }
  // A type that kept its name, only longer, was not converted.
  test::AddColumn(converted, "kept", "varchar").OrgDataType = "varchar2(10)";
  test::AddColumn(existing, "kept", "text");
  TPostgreSQLModelColumn& dated = test::AddColumn(converted, "d", "date");
  dated.DefaultValue = "now()";
  dated.SetOrgDefaultValue("SYSDATE");
  test::AddColumn(existing, "d", "date").DefaultValue = "current_date";
  for (int column_idx = 0; column_idx < 11; ++column_idx) {
    const std::string name = "f" + std::to_string(column_idx);
    TPostgreSQLModelColumn& from = test::AddColumn(converted, name, "text");
    from.DefaultValue = "'x'";
    from.SetOrgDefaultValue("N'" + std::to_string(column_idx) + "'");
    test::AddColumn(existing, name, "text").DefaultValue = "'y'";
  }
  test::TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  std::vector<std::string> expected;
  for (int column_idx = 0; column_idx < 10; ++column_idx)
    expected.push_back("Data Type number(" + std::to_string(column_idx) +
                       ") was converted to integer during object conversion");
  EXPECT_EQ(AlertsStartingWith(run, "Data Type"), expected);
  EXPECT_EQ(AlertsStartingWith(run, "Many Data Types"),
            (std::vector<std::string>{
                "Many Data Types such as number(10) to integer have been converted"}));
  std::vector<std::string> defaults{"Default SYSDATE was converted to now() during object conversion"};
  for (int column_idx = 0; column_idx < 9; ++column_idx)
    defaults.push_back("Default N'" + std::to_string(column_idx) +
                       "' was converted to 'x' during object conversion");
  EXPECT_EQ(AlertsStartingWith(run, "Default"), defaults);
  EXPECT_EQ(AlertsStartingWith(run, "Many Defaults"),
            (std::vector<std::string>{"Many Defaults such as N'9' to 'x' have been converted"}));
}

} // namespace
} // namespace orv
