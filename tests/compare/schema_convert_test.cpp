// Conversion of the source schema before comparing: the decision table, the pair rules and a
// conversion carried out, with the project's stored options left as they were.

#include "compare/compare_engine.h"
#include "compare/schema_convert.h"

#include "core/alert_list.h"
#include "core/preferences.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/sqlserver/sql_classes.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/constraint_col.h"
#include "model/index.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_schema_model.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/table.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace orv {
namespace {

using TMaker = std::function<std::unique_ptr<TSchema>()>;

// Gives back a maker instead of a schema, so a table of cases can be copied freely and each case
// builds its own fresh pair. The explicit conversion makes the lambda return the base pointer that
// TMaker promises.
template <class T> TMaker Make() {
  return [] { return std::unique_ptr<TSchema>(std::make_unique<T>()); };
}
// MySQL versions share one schema class and differ in a field, so the template above is not
// enough. The version is captured by value because the maker is called after this function has
// returned.
TMaker MySQL(TMySQLVersion Version) {
  return [Version] {
    auto schema = std::make_unique<TMySQLSchema>();
    schema->SchemaVersion = Version;
    return std::unique_ptr<TSchema>(std::move(schema));
  };
}
TMaker SQL2000() { return Make<TSQL2000Schema>(); }

// Checks the plan alone: no schema is converted here, and no project or registered service is
// needed.
TEST(SchemaConversion, DecisionTable) {
  struct TCase {
    const char* Name;
    TMaker Source, Target;
    // Passed on as the third argument of the planner. It turns the sv10 against sv11 pair from no
    // conversion into a conversion.
    bool Higher;
    bool Convert;
    // Filled in even when nothing is to be converted: sv10 against sv11 names TSQL2012Schema with
    // Convert false. Code that uses a plan must therefore look at Convert and not at whether a
    // class is named.
    const char* NewClass;
    // Empty in the rows that stay within one dialect; a map is named where the dialects differ.
    const char* Map;
  };
  // Within SQL Server, a newer source is converted down without being asked, while sv10 goes up to
  // sv11 only with the flag; sv8 goes up even without it. Across dialects the new class need not
  // be the target's own: MySQL against sv14 gives TSQL2008Schema, while against sv11 it gives
  // TSQL2012Schema, and Oracle against 2019 gives TSQL2019Schema.
  const TCase cases[] = {
      {"sv11 against sv10", Make<TSQL2012Schema>(), Make<TSQL2008Schema>(), false, true,
       "TSQL2008Schema", ""},
      {"sv10 against sv11", Make<TSQL2008Schema>(), Make<TSQL2012Schema>(), false, false,
       "TSQL2012Schema", ""},
      {"sv10 against sv11, higher features", Make<TSQL2008Schema>(), Make<TSQL2012Schema>(), true,
       true, "TSQL2012Schema", ""},
      {"sv8 against a higher version", SQL2000(), Make<TSQL2012Schema>(), false, true,
       "TSQL2012Schema", ""},
      {"svAZ against sv16", Make<TSQLAzureSchema>(), Make<TSQL2016Schema>(), false, true,
       "TSQL2016Schema", ""},
      {"same SQL Server version", Make<TSQL2014Schema>(), Make<TSQL2014Schema>(), false, false,
       "TSQL2014Schema", ""},
      {"same MySQL version", MySQL(TMySQLVersion::svMy57), MySQL(TMySQLVersion::svMy57), false,
       false, "TMySQLSchema", ""},
      {"different MySQL versions", MySQL(TMySQLVersion::svMy57), MySQL(TMySQLVersion::svMy8),
       false, true, "TMySQLSchema", ""},
      {"MySQL against sv14", MySQL(TMySQLVersion::svMy8), Make<TSQL2014Schema>(), false, true,
       "TSQL2008Schema", "fmtMYSS"},
      {"MySQL against sv11", MySQL(TMySQLVersion::svMy8), Make<TSQL2012Schema>(), false, true,
       "TSQL2012Schema", "fmtMYSS"},
      {"MySQL against 2025", MySQL(TMySQLVersion::svMy8), Make<TSQL2025Schema>(), false, true,
       "TSQL2008Schema", "fmtMYSS25"},
      {"SQL Server against MySQL", Make<TSQL2019Schema>(), MySQL(TMySQLVersion::svMy8), false,
       true, "TMySQLSchema", "fmtSSMY"},
      {"SQL Server against Oracle", Make<TSQL2019Schema>(), Make<TOracleSchema>(), false, true,
       "TOracleSchema", "fmtSSOR"},
      {"Oracle against MySQL", Make<TOracleSchema>(), MySQL(TMySQLVersion::svMy8), false, true,
       "TMySQLSchema", "fmtORMY"},
      {"Oracle against SQL Server", Make<TOracleSchema>(), Make<TSQL2019Schema>(), false, true,
       "TSQL2019Schema", "fmtORSS"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The schemas are held in locals because the planner is given references to them.
    const std::unique_ptr<TSchema> source = c.Source();
    const std::unique_ptr<TSchema> target = c.Target();
    const TConversionPlan plan = PlanSchemaConversion(*source, *target, c.Higher);
    EXPECT_EQ(plan.Convert, c.Convert);
    EXPECT_EQ(plan.NewClassName, c.NewClass);
    EXPECT_EQ(plan.MapType, c.Map);
  }
}

// The same two schemas are planned in both directions, because the rules depend on which side is
// MySQL, the side without owners.
TEST(SchemaConversion, OwnerRulesOfThePairs) {
  TMySQLSchema mysql;
  TSQL2019Schema sql;
  // Towards MySQL the owners are dropped from the match, an empty owner on the target reads as
  // dbo, and an alert is asked for about names that were unique only together with their owner.
  const TConversionPlan to_mysql = PlanSchemaConversion(sql, mysql, false);
  EXPECT_EQ(to_mysql.Owners, TConversionPlan::TOwners::Ignore);
  EXPECT_TRUE(to_mysql.TargetEmptyOwnerIsDbo);
  EXPECT_TRUE(to_mysql.NonUniqueNamesAlert);
  // Towards SQL Server the owners do count, so it is the source whose empty owner has to be read
  // as dbo.
  const TConversionPlan to_sql = PlanSchemaConversion(mysql, sql, false);
  EXPECT_EQ(to_sql.Owners, TConversionPlan::TOwners::Compare);
  EXPECT_TRUE(to_sql.SourceEmptyOwnerIsDbo);
}

struct TConvertFixture : ::testing::Test {
  // Declared ahead of the project, which is given its address: members are built in this order and
  // destroyed in reverse, so the preferences outlive the project.
  TPreferences Preferences;
  TSchemaCompareProject Project{nullptr, &Preferences};
  TSchemaConvertContext Context;
  // Counts the calls of the regeneration service, so a test can tell that it ran once or not at
  // all.
  int Regenerated = 0;
  // Starts as true so that a false value afterwards proves two things: the service ran, and it was
  // handed options with comments switched off.
  bool SawComments = true;
  void SetUp() override {
    // The conversion picks its new schema class by name, so the classes of the dialects used have
    // to be registered before a test runs. PostgreSQL is left to the one test that needs it.
    RegisterModelClasses();
    RegisterSQLServerClasses();
    RegisterMySQLClasses();
    RegisterOracleClasses();
    auto options = std::make_unique<TOptions>();
    options->SetOptionsType(TOptionsType::otMySQLSSComp);
    Project.SetOptions(std::move(options));
    // The context is filled after the options have moved into the project, because it takes its
    // options pointer from there.
    Context.Project = &Project;
    Context.Options = Project.Options();
    // Starts as true so that a conversion whose plan compares owners can be seen to switch it off.
    Context.IgnoreOwners = true;
    // The first service regenerates the scripts and the second analyses dependencies; the second
    // is left empty here, and a conversion has to manage without it.
    SetSchemaConvertServices({[this](TSchema&, TSchemaCompareProject&, TOptions& options, bool) {
                                ++Regenerated;
                                SawComments = options.GetScriptOptions()->AddComments;
                              },
                              nullptr});
  }
  // The services are not tied to a fixture object, yet the installed lambda holds a pointer to
  // this one. Without the reset, a later conversion could call into a fixture that has been
  // destroyed.
  void TearDown() override { SetSchemaConvertServices({}); }
};

TEST_F(TConvertFixture, MySQLSourceBecomesSQLServer2008AndStoredOptionsStay) {
  auto source = std::make_unique<TMySQLSchema>();
  source->SchemaVersion = TMySQLVersion::svMy8;
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("orders");
  source->Tables().Add(std::move(table));
  Project.SetSourceSchema(std::move(source), false);
  Project.SetTargetSchema(std::make_unique<TSQL2014Schema>(), false);
  // Refers to the project's stored options themselves, not to a copy, so reading it again after
  // the conversion shows whether they were touched.
  TScriptOptions& script = *Project.Options()->GetScriptOptions();
  script.AddComments = true;
  script.AddGO = true;

  ConvertSchema(Context);
  ASSERT_TRUE(Context.Converted);
  // The converted schema takes the place of the source inside the project, and the context is
  // expected to point to the new one as well.
  EXPECT_EQ(Project.SourceSchema()->ClassName(), "TSQL2008Schema");
  EXPECT_EQ(Context.SourceSchema, Project.SourceSchema());
  ASSERT_EQ(Project.SourceSchema()->Tables().Count(), 1);
  // The new schema still carries the level of the schema it was made from, although its class is
  // now a SQL Server one.
  EXPECT_EQ(Project.SourceSchema()->OriginalSchemaLevel, 5);
  // The planned owner rules arrive in the context: the source's empty owner becomes dbo, and
  // IgnoreOwners, true since SetUp, is switched off.
  EXPECT_EQ(Context.SourceEmptyOwner, "dbo");
  EXPECT_FALSE(Context.IgnoreOwners);
  EXPECT_EQ(Regenerated, 1);
  EXPECT_FALSE(SawComments); // the regeneration writes without comments...
  EXPECT_TRUE(script.AddComments); // ...on a copy: the stored options keep theirs
  EXPECT_TRUE(script.AddGO);
  TAlertList& alerts = Project.SourceSchema()->SchemaAlerts();
  // Other alerts may come first, so the count is a lower bound and the conversion notice is looked
  // for at the end of the list.
  ASSERT_GE(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(alerts.Count() - 1)->Header, "Source Schema Conversion");
  EXPECT_EQ(alerts.Items(alerts.Count() - 1)->Msg,
            "The source schema has been converted to match the target schema complexity level. "
            "Detail displayed for the source may not be a complete representation of the "
            "underlying schema");
  EXPECT_EQ(alerts.Items(alerts.Count() - 1)->AlertType, TErrorState::esWarning);
}

TEST_F(TConvertFixture, AFailedDependencyAnalysisOfTheConvertedSchemaIsAWarning) {
  // Without the analysis the scripts lose their dependency order; that must not pass unseen.
  SetSchemaConvertServices({nullptr, [](TSchema&, TSchemaCompareProject&) {
                              throw std::runtime_error("view v: unbalanced parenthesis");
                            }});
  auto source = std::make_unique<TMySQLSchema>();
  source->SchemaVersion = TMySQLVersion::svMy8;
  Project.SetSourceSchema(std::move(source), false);
  Project.SetTargetSchema(std::make_unique<TSQL2014Schema>(), false);
  ConvertSchema(Context);
  // The failed analysis does not undo the conversion: the new schema stays in the project and
  // carries the warning.
  ASSERT_TRUE(Context.Converted);
  const TAlertList& alerts = Project.SourceSchema()->SchemaAlerts();
  int found = 0;
  // Counting the matches, not stopping at the first, makes sure the failure is reported once.
  for (int i = 0; i < alerts.Count(); ++i)
    if (alerts.Items(i)->Msg.find("view v: unbalanced parenthesis") != std::string::npos) {
      ++found;
      EXPECT_EQ(alerts.Items(i)->AlertType, TErrorState::esWarning);
      EXPECT_NE(alerts.Items(i)->Msg.find("could not be analysed"), std::string::npos);
    }
  EXPECT_EQ(found, 1);
}

TEST_F(TConvertFixture, LowercaseTargetWarnsEvenWithoutConversion) {
  auto source = std::make_unique<TMySQLSchema>();
  auto target = std::make_unique<TMySQLSchema>();
  // Set on the target alone. Both schemas are otherwise fresh ones of the same class, so there is
  // nothing to convert.
  target->LowercaseNames = 1;
  Project.SetSourceSchema(std::move(source), false);
  Project.SetTargetSchema(std::move(target), false);
  ConvertSchema(Context);
  EXPECT_FALSE(Context.Converted);
  // Exactly one alert also shows that the conversion notice was not added. The warning is about
  // the target server, but it is kept on the source schema.
  ASSERT_EQ(Project.SourceSchema()->SchemaAlerts().Count(), 1);
  EXPECT_EQ(Project.SourceSchema()->SchemaAlerts().Items(0)->Msg,
            "Target Server forces lowercase table names and the Source does not apply the same "
            "rule.");
}

// A SQL Server source for a MySQL target is told twice: the target folds table names the
// source may not, and names that repeat across owners will collide once owners are gone.
TEST_F(TConvertFixture, SqlServerSourceForALowercaseMySQLTargetIsWarnedTwice) {
  auto target = std::make_unique<TMySQLSchema>();
  target->LowercaseNames = 1;
  Project.SetSourceSchema(std::make_unique<TSQL2019Schema>(), false);
  Project.SetTargetSchema(std::move(target), false);
  // Set to the opposite of what the conversion should leave behind, so the true expected below
  // must come from the plan.
  Context.IgnoreOwners = false;
  // Stands in for the count of names that repeat across owners; the 2 returned here is the 2 in
  // the expected text.
  Context.CountNonUniqueNames = [] { return 2; };
  ConvertSchema(Context);
  ASSERT_TRUE(Context.Converted);
  EXPECT_TRUE(Context.IgnoreOwners);
  EXPECT_EQ(Context.TargetEmptyOwner, "dbo");
  // The conversion notice is filtered out and the rest compared as a whole, which checks the order
  // of the two warnings and that there are no others.
  std::vector<std::pair<std::string, std::string>> told; // header, text
  const TAlertList& alerts = Project.SourceSchema()->SchemaAlerts();
  for (int alert_idx = 0; alert_idx < alerts.Count(); ++alert_idx)
    if (alerts.Items(alert_idx)->Header != "Source Schema Conversion")
      told.emplace_back(alerts.Items(alert_idx)->Header, alerts.Items(alert_idx)->Msg);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{
                      {"Target Schema", "MySQL Target Server forces lowercase table names and "
                                        "the Source may not apply the same rule."},
                      {"Ignore Owners", "MySQL does not support schema/owners. 2 Table(s) or "
                                        "View(s) are not unique across the entire source "
                                        "database."}}));
}

// The same kind of pair as above, but driven through the engine: the test makes no call to
// ConvertSchema, so the changed class shows that the compare converts by itself.
TEST_F(TConvertFixture, CompareRunConvertsBeforeMatching) {
  auto source = std::make_unique<TMySQLSchema>();
  source->SchemaVersion = TMySQLVersion::svMy8;
  Project.SetSourceSchema(std::move(source), false);
  Project.SetTargetSchema(std::make_unique<TSQL2014Schema>(), false);
  TCompareEngine engine(&Project);
  EXPECT_TRUE(engine.CompareSchemas()) << engine.ErrorMsg();
  EXPECT_EQ(Project.SourceSchema()->ClassName(), "TSQL2008Schema");
  // The source's level from before the conversion is still available from the project's options,
  // after the original schema has been replaced.
  EXPECT_EQ(Project.Options()->SourceOriginalLevel(), 5);
}

// A MySQL source for an Oracle 11g target: an index name another table's index already has
// is made unique within the schema, and a column name over 30 bytes is cut; each rename is
// told.
TEST_F(TConvertFixture, MySQLForOracle11gGetsUniqueIndexNamesAndShortColumns) {
  auto source = std::make_unique<TMySQLSchema>();
  source->SchemaVersion = TMySQLVersion::svMy8;
  // Both tables get an index called idx_ref. That is allowed while names count per table, but they
  // collide once index names must be unique in the whole schema.
  for (const char* name : {"orders", "invoices"}) {
    auto table = std::make_unique<TMySQLTable>();
    table->SetName(name);
    auto column = std::make_unique<TMySQLColumn>();
    // The first name has 38 characters and must be cut; id fits and stays as the counterpart that
    // needs no renaming.
    column->ColName = std::string(name) == "orders" ? "customer_reference_number_of_the_order"
                                                    : "id";
    column->SetDataType("int");
    column->BaseType = "int";
    column->InTable = table.get();
    // Copied before the column is moved away, because the index below still needs the name and the
    // pointer is null after the move.
    const std::string column_name = column->ColName;
    table->Columns().Add(std::move(column));
    auto index = std::make_unique<TMySQL8Index>();
    index->SetIndexName("idx_ref");
    index->IndexType = TIndexType::itIndex;
    index->InTableView = table.get();
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = column_name;
    index->Columns().Add(std::move(col));
    table->Indexes().Add(std::move(index));
    source->Tables().Add(std::move(table));
  }
  Project.SetSourceSchema(std::move(source), false);
  auto target = std::make_unique<TOracleSchema>();
  // The version text makes this target one with the 30-byte limit on names.
  target->ServerVersion = "11.2.0.4";
  Project.SetTargetSchema(std::move(target), false);
  ConvertSchema(Context);
  ASSERT_TRUE(Context.Converted);
  TSchema& converted = *Project.SourceSchema();
  // A set drops repeated names, so two indexes that had both kept idx_ref would leave a size of 1
  // instead of 2.
  std::set<std::string> index_names;
  std::string long_column;
  for (TObject* item : converted.Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    ASSERT_NE(table, nullptr);
    for (TObject* i : table->Indexes())
      index_names.insert(dynamic_cast<TIndex*>(i)->IndexName());
    for (TObject* c : table->Columns())
      if (table->GetName() == "orders" || table->GetName() == "ORDERS")
        long_column = dynamic_cast<TColumn*>(c)->ColName;
  }
  EXPECT_EQ(index_names.size(), 2u) << "two indexes, two names";
  // The bound leaves a little room above the 30-byte limit and is still clearly below the 38
  // characters the name had.
  EXPECT_LE(long_column.size(), 32u) << long_column;
  int told = 0;
  for (int i = 0; i < converted.SchemaAlerts().Count(); ++i) {
    const std::string& text = converted.SchemaAlerts().Items(i)->Msg;
    // Searching backwards from position 0 can match nowhere but at the start, so this counts the
    // alerts whose text begins with the kind of object renamed.
    if (text.rfind("Index ", 0) == 0 || text.rfind("Column ", 0) == 0)
      ++told;
  }
  // At least two: one for the index that had to give up its name and one for the shortened column.
  EXPECT_GE(told, 2);
}

// Both class names are recorded, though only the source changes. After the conversion the two
// schemas are of the same class, so the options are where the pair's origin can still be read.
TEST_F(TConvertFixture, CrossDialectConversionRemembersBothOriginalClasses) {
  Project.SetSourceSchema(std::make_unique<TOracleSchema>(), false);
  auto target = std::make_unique<TMySQLSchema>();
  target->SchemaVersion = TMySQLVersion::svMy8;
  Project.SetTargetSchema(std::move(target), false);
  ConvertSchema(Context);
  ASSERT_TRUE(Context.Converted);
  EXPECT_EQ(Project.SourceSchema()->ClassName(), "TMySQLSchema");
  EXPECT_EQ(Project.Options()->SourceOriginalType, "TOracleSchema");
  EXPECT_EQ(Project.Options()->TargetOriginalType, "TMySQLSchema");
}

TEST_F(TConvertFixture, PairWithPostgreSQLOnOneSideIsRefusedNotComparedUnconverted) {
  // SetUp does not register these classes, so the test does it before it creates the source.
  RegisterPostgreSQLClasses();
  Project.SetSourceSchema(std::make_unique<TPostgreSQLSchemaModel>(), false);
  auto target = std::make_unique<TMySQLSchema>();
  target->SchemaVersion = TMySQLVersion::svMy8;
  Project.SetTargetSchema(std::move(target), false);
  TCompareEngine engine(&Project);
  EXPECT_FALSE(engine.CompareSchemas());
  EXPECT_EQ(engine.ErrorMsg(),
            "A TPostgreSQLSchemaModel source cannot be compared with a TMySQLSchema target: the "
            "source schema must be converted first, and PostgreSQL schemas do not convert to "
            "another dialect");
  // The refusal comes before any script is regenerated, so no conversion work is spent on the
  // pair.
  EXPECT_EQ(Regenerated, 0);
}

TEST_F(TConvertFixture, UnknownClassIsAnError) {
  Project.SetSourceSchema(std::make_unique<TMySQLSchema>(), false);
  // Calls the conversion step directly with a class name, past the planner. An unregistered name
  // ends in an exception here, not in a source quietly left unconverted.
  EXPECT_THROW(PerformConvert(Context, "TNoSuchSchema", false), std::runtime_error);
}

// A compare whose conversion had to shorten source names tells the user once, however many
// names it cut; a run that converted nothing says nothing.
TEST_F(TConvertFixture, ShortenedSourceNamesAreToldOncePerCompare) {
  // The pass with short names runs first and shows that the message depends on the cutting, since
  // the rest of the setup is the same.
  for (const bool long_names : {false, true}) {
    SCOPED_TRACE(long_names ? "long names" : "short names");
    auto source = std::make_unique<TMySQLSchema>();
    source->SchemaVersion = TMySQLVersion::svMy8;
    auto table = std::make_unique<TMySQLTable>();
    table->SetName("orders");
    for (const char* name : {"customer_reference_number_of_the_order",
                             "delivery_reference_number_of_the_order"}) {
      auto column = std::make_unique<TMySQLColumn>();
      // Eight characters leave customer and delivery, two names that are still distinct and well
      // within the limit.
      column->ColName = long_names ? name : std::string(name).substr(0, 8);
      column->SetDataType("int");
      column->BaseType = "int";
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    source->Tables().Add(std::move(table));
    // The project is shared by both passes, but each puts in a new source. Alerts are kept on the
    // schema, so those of the first pass are not counted in the second.
    Project.SetSourceSchema(std::move(source), false);
    auto target = std::make_unique<TOracleSchema>();
    target->ServerVersion = "11.2.0.4";
    // The target has the table with the names as the conversion cuts them, of another type.
    auto existing = std::make_unique<TOracleTable>();
    existing->SetName("orders");
    // Both names are exactly 30 characters long. They must match what the conversion makes of the
    // long names, or the columns would not meet as pairs; with int against varchar2 each pair then
    // differs.
    for (const char* name : {"customer_reference_numbe__orde", "delivery_reference_numbe__orde"}) {
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = long_names ? name : std::string(name).substr(0, 8);
      column->SetDataType("varchar2");
      column->BaseType = "varchar2";
      column->InTable = existing.get();
      existing->Columns().Add(std::move(column));
    }
    target->Tables().Add(std::move(existing));
    Project.SetTargetSchema(std::move(target), false);
    TCompareEngine engine(&Project);
    ASSERT_TRUE(engine.CompareSchemas()) << engine.ErrorMsg();
    // Each comparison adds 0 or 1, so this counts alerts with exactly that text. Two columns are
    // cut in the second pass, and the expected total is still 1.
    int told = 0;
    const TAlertList& alerts = Project.SourceSchema()->SchemaAlerts();
    for (int i = 0; i < alerts.Count(); ++i)
      told += alerts.Items(i)->Msg ==
              "Source Object Name changed. Server rules limit the object name size.";
    EXPECT_EQ(told, long_names ? 1 : 0);
  }
}

// A MySQL table whose one extra value cannot be read: its conversion into the SQL Server
// classes fails part way through the schema.
class TUnreadableTable : public TMySQLTable {
  ORV_CLASS(TUnreadableTable, TMySQLTable)
public:
  TUnreadableTable() = default;
  // Reading the value is what fails, so the table can be built, named and stored like its
  // neighbours and causes trouble only when something reads its properties.
  std::string Unreadable() const { throw std::runtime_error("the engine text cannot be read"); }
  // Does nothing, but the property declaration below takes a setter along with the getter.
  void SetUnreadable(const std::string&) {}
};
ORV_IMPLEMENT_CLASS(TUnreadableTable)
void TUnreadableTable::DeclareProperties(TClassBuilder<TUnreadableTable>& B) {
  // Publishing the value is what brings the failure about: the conversion reads the published
  // properties and so runs into the getter that throws.
  B.Prop("Unreadable", &TUnreadableTable::Unreadable, &TUnreadableTable::SetUnreadable);
}

// A conversion that stops part way leaves a source without the objects after the failing one;
// compared, they would read as missing and a script would drop them from the target. The
// compare fails instead, naming the object, and the project keeps its own source schema.
TEST_F(TConvertFixture, AConversionThatFailsPartWayFailsTheCompare) {
  auto source = std::make_unique<TMySQLSchema>();
  source->SchemaVersion = TMySQLVersion::svMy8;
  // The failing table is placed between two good ones, so one object comes before the failure and
  // one would still have to follow.
  for (const char* name : {"customers", "orders", "payments"}) {
    std::unique_ptr<TMySQLTable> table = std::string(name) == "orders"
                                             ? std::make_unique<TUnreadableTable>()
                                             : std::make_unique<TMySQLTable>();
    table->SetName(name);
    source->Tables().Add(std::move(table));
  }
  // The address is noted before ownership passes to the project. Comparing it at the end proves
  // that the project still holds the very same schema, not a converted one or a copy.
  TSchema* original = source.get();
  Project.SetSourceSchema(std::move(source), false);
  Project.SetTargetSchema(std::make_unique<TSQL2014Schema>(), false);
  TCompareEngine engine(&Project);
  EXPECT_FALSE(engine.CompareSchemas());
  // The message has to carry both parts: which object failed, and the text of the exception that
  // stopped it.
  EXPECT_NE(engine.ErrorMsg().find("orders"), std::string::npos) << engine.ErrorMsg();
  EXPECT_NE(engine.ErrorMsg().find("the engine text cannot be read"), std::string::npos)
      << engine.ErrorMsg();
  EXPECT_EQ(Project.SourceSchema(), original);
}

} // namespace
} // namespace orv
