// The walk over the schemas' lists, and the name-map services that look at a schema's owners.

#include "compare_test_support.h"

#include "model/map_list.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_schema.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "core/class_registry.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_grant.h"
#include "model/table.h"

#include "model/oracle/oracle_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

/// A PostgreSQL schema class publishing one list more than its parent.
class TSchemaWithExtras : public TPostgreSQLSchemaModel {
  ORV_CLASS(TSchemaWithExtras, TPostgreSQLSchemaModel)
public:
  // A new object publishes an Extras list that is present but empty. The class passed in is that
  // of TBaseTable, although one test below puts grants into the list.
  TSchemaWithExtras() : FExtras(std::make_unique<TBaseList>("Extras", TBaseTable::StaticClass())) {}
  TBaseList& Extras() const { return *FExtras; }
  // Leaves the published field null, which stands in the tests for a list that did not load.
  // Extras() dereferences the pointer, so it must not be called afterwards.
  void DropExtras() { FExtras.reset(); }

private:
  std::unique_ptr<TBaseList> FExtras;
};

ORV_IMPLEMENT_CLASS(TSchemaWithExtras)
void TSchemaWithExtras::DeclareProperties(TClassBuilder<TSchemaWithExtras>& B) {
  // The name given here is the one the tests search for: it becomes the name of the result group
  // and appears in the error text about an empty list.
  B.Field("Extras", &TSchemaWithExtras::FExtras);
}

// The source is the parent class and the target the derived one, so both publish Tables but the
// target alone publishes Extras.
TEST(SchemaWalkTest, ListOnlyOneClassPublishesIsANotSupportedGroup) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TSchemaWithExtras>();
  test::AddTable(*source, "public", "t");
  test::AddTable(*target, "public", "t");
  auto extra = std::make_unique<TPostgreSQLModelTable>();
  extra->SetName("x");
  // The list is filled before the run is built, because the run takes over both schemas and leaves
  // the local pointers null.
  target->Extras().Add(std::move(extra));
  test::TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  // Every list both publish is compared; the extra one stands apart and counts no difference.
  const TCompareResultGroup* tables = run.Results().FindGroup("Tables");
  // A missing group comes back as null, so an ASSERT has to end the test here before the next line
  // dereferences it.
  ASSERT_NE(tables, nullptr);
  // Table t is equal on both sides and still counts as one result, so a group also lists objects
  // without a difference.
  EXPECT_EQ(tables->GetResultCount(), 1);
  const TCompareResultGroup* extras = run.Results().FindGroup("Extras");
  ASSERT_NE(extras, nullptr);
  EXPECT_TRUE(extras->NotSupportedGroup);
  ASSERT_EQ(extras->GetResultCount(), 1);
  // Table x exists in the target alone and is therefore reported as added. The run as a whole must
  // still read as having no difference, as the last check shows.
  EXPECT_EQ(extras->Result(0)->Status(), TObjectStatus::osAdded);
  EXPECT_FALSE(run.Results().HasDifference());
}

TEST(SchemaWalkTest, ListThatDidNotLoadStopsTheRun) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TSchemaWithExtras>();
  auto target = std::make_unique<TSchemaWithExtras>();
  test::AddTable(*source, "public", "t");
  // Both classes publish Extras, so the lists do pair by name, but the target's pointer is null.
  // That is an error, unlike a list which one class does not publish at all.
  target->DropExtras();
  test::TCompareRun run(std::move(source), std::move(target));
  EXPECT_FALSE(run.Engine->CompareSchemas());
  EXPECT_EQ(run.Engine->ErrorMsg(), "Unexpected empty Target object list Extras");
  // Table t exists in the source alone and would count as a difference if Tables were reported. An
  // empty result set shows that a stopped run leaves no partial groups behind.
  EXPECT_EQ(run.Results().ResultGroups().Count(), 0);
  EXPECT_FALSE(run.Results().HasDifference());
}

/// Two schema classes that publish the same two lists in opposite orders.
class TAlphaBetaSchema : public TPostgreSQLSchemaModel {
  ORV_CLASS(TAlphaBetaSchema, TPostgreSQLSchemaModel)
public:
  TAlphaBetaSchema()
      : FAlpha(std::make_unique<TBaseList>("Alpha", TBaseTable::StaticClass())),
        FBeta(std::make_unique<TBaseList>("Beta", TBaseTable::StaticClass())) {}
  TBaseList& Alpha() const { return *FAlpha; }
  TBaseList& Beta() const { return *FBeta; }

private:
  std::unique_ptr<TBaseList> FAlpha;
  std::unique_ptr<TBaseList> FBeta;
};

ORV_IMPLEMENT_CLASS(TAlphaBetaSchema)
void TAlphaBetaSchema::DeclareProperties(TClassBuilder<TAlphaBetaSchema>& B) {
  // The order of these two calls is the order of publication, and TOtherOrderSchema reverses it.
  // Keep the two classes opposite, or the pairing test no longer tells pairing by name from
  // pairing by position.
  B.Field("Alpha", &TAlphaBetaSchema::FAlpha);
  B.Field("Beta", &TAlphaBetaSchema::FBeta);
}

// Publishes Beta before Alpha. It derives from the common schema class and not from
// TAlphaBetaSchema, so neither class inherits the other's lists and both declare the two names
// themselves.
class TOtherOrderSchema : public TPostgreSQLSchemaModel {
  ORV_CLASS(TOtherOrderSchema, TPostgreSQLSchemaModel)
public:
  // The initialisers follow the order in which the members are declared, Beta first, since C++
  // initialises members in declaration order whatever is written here.
  TOtherOrderSchema()
      : FBeta(std::make_unique<TBaseList>("Beta", TBaseTable::StaticClass())),
        FAlpha(std::make_unique<TBaseList>("Alpha", TBaseTable::StaticClass())) {}
  TBaseList& Alpha() const { return *FAlpha; }
  TBaseList& Beta() const { return *FBeta; }

private:
  std::unique_ptr<TBaseList> FBeta;
  std::unique_ptr<TBaseList> FAlpha;
};

ORV_IMPLEMENT_CLASS(TOtherOrderSchema)
void TOtherOrderSchema::DeclareProperties(TClassBuilder<TOtherOrderSchema>& B) {
  B.Field("Beta", &TOtherOrderSchema::FBeta);
  B.Field("Alpha", &TOtherOrderSchema::FAlpha);
}

// Adds a table to any given list, which the tests need for lists other than Tables. The owner is
// fixed to public, so tables of the same name agree in owner on both sides. The list takes
// ownership of the table.
void AddModelTable(TBaseList& List, const std::string& Name) {
  auto table = std::make_unique<TPostgreSQLModelTable>();
  table->SetName(Name);
  table->SetOwner("public");
  List.Add(std::move(table));
}

// Two classes that publish their lists in other orders still compare every list both have: a
// list is paired with the other side's list of its name, never compared with another list or
// silently left out because it stands elsewhere.
TEST(SchemaWalkTest, ListsPublishedInAnotherOrderPairByTheirNames) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TAlphaBetaSchema>();
  auto target = std::make_unique<TOtherOrderSchema>();
  // Pairing by name gives a deleted table a in Alpha and an equal table b in Beta. Pairing by
  // position would set a against b and then b against the target's empty Alpha, so neither
  // expected group would come out.
  AddModelTable(source->Alpha(), "a");
  AddModelTable(source->Beta(), "b");
  AddModelTable(target->Beta(), "b");
  test::TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResultGroup* alpha = run.Results().FindGroup("Alpha");
  ASSERT_NE(alpha, nullptr);
  // The target's Alpha is empty but published, so the group is an ordinary one and table a counts
  // as deleted, not as unsupported.
  EXPECT_FALSE(alpha->NotSupportedGroup);
  ASSERT_EQ(alpha->GetResultCount(), 1);
  EXPECT_EQ(alpha->Result(0)->Status(), TObjectStatus::osDeleted);
  EXPECT_TRUE(alpha->Modified);
  const TCompareResultGroup* beta = run.Results().FindGroup("Beta");
  ASSERT_NE(beta, nullptr);
  ASSERT_EQ(beta->GetResultCount(), 1);
  EXPECT_EQ(beta->Result(0)->Status(), TObjectStatus::osSame);
  // Modified is kept for each group: the deletion in Alpha must not mark Beta.
  EXPECT_FALSE(beta->Modified);
}

// A list whose first entries are no schema objects of their own (grants, say) is not paired: it
// gives an empty group.
TEST(SchemaWalkTest, ListsOfObjectsWithoutNamesGiveAnEmptyGroup) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TSchemaWithExtras>();
  auto target = std::make_unique<TSchemaWithExtras>();
  for (TSchemaWithExtras* schema : {source.get(), target.get()}) {
    auto grant = std::make_unique<TPostgreSQLModelGrant>();
    // The two grants name different users, so if the walk did compare them there would be
    // something to report. The group must be there and hold nothing.
    grant->User = schema == source.get() ? "reader" : "writer";
    schema->Extras().Add(std::move(grant));
  }
  test::TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResultGroup* extras = run.Results().FindGroup("Extras");
  ASSERT_NE(extras, nullptr);
  EXPECT_EQ(extras->GetResultCount(), 0);
  EXPECT_FALSE(extras->Modified);
}

// A table whose columns only stand in another order is listed, but its group reads as holding
// no difference.
TEST(SchemaWalkTest, AGroupWithOnlyColumnOrderDifferencesIsNotModified) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TPostgreSQLSchemaModel>();
  // Both tables hold the same two columns with the same types, a then b here and b then a in the
  // target. Position is the one thing that differs.
  test::AddTable(*source, "public", "t", {{"a", "integer"}, {"b", "text"}});
  test::AddTable(*target, "public", "t", {{"b", "text"}, {"a", "integer"}});
  test::TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResultGroup* tables = run.Results().FindGroup("Tables");
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(tables->GetResultCount(), 1);
  // The status is neither osSame nor a full difference: the table gets its own status for column
  // order, and that status alone must not set Modified on the group.
  EXPECT_EQ(tables->Result(0)->Status(), TObjectStatus::osColOrderDiffers);
  EXPECT_FALSE(tables->Modified);
}

// An Oracle target records, for the scripts, whether the project lets its permissions be mapped.
TEST(SchemaWalkTest, AnOracleTargetRecordsWhetherItsPermissionsMayBeMapped) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    auto project = test::MakeOracleProject();
    // The option has to be set before the project is moved into the run, since CompareSchemas is
    // what carries it over to the target schema.
    project->Options()->GetScriptOptions()->AllowAutoMap = allow;
    auto target = std::make_unique<TOracleSchema>();
    // The flag starts as the opposite of the expected value, so the check passes only if the run
    // writes it. With allow true it starts false and must end true.
    target->MapPerms = !allow;
    test::TCompareRun run(std::make_unique<TOracleSchema>(), std::move(target),
                          std::move(project));
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    // The target now belongs to the run's project and is read back from there. The cast holds
    // because the target was created as a TOracleSchema above.
    EXPECT_EQ(static_cast<TOracleSchema*>(run.Project->TargetSchema())->MapPerms, allow);
  }
}

// Appends a database schema with the same text as its object name and its SchemaName. Entries keep
// the order of the calls, and the system schema test below picks them by index.
void AddDBSchema(TSQLSvrSchema& Schema, const std::string& Name) {
  auto db_schema = std::make_unique<TDBSchema>();
  db_schema->SetName(Name);
  db_schema->SchemaName = Name;
  Schema.Schemas().Add(std::move(db_schema));
}

// System schemas (sys, INFORMATION_SCHEMA) are the server's, not the database's: a pair with
// a system schema on either side is never a result, whatever the other side holds.
TEST(SchemaWalkTest, SystemDatabaseSchemasAreNoResults) {
  auto source = std::make_unique<TSQL2005Schema>();
  auto target = std::make_unique<TSQL2005Schema>();
  // Each side receives sales, sys and guest at indexes 0, 1 and 2. The lines after the loop set
  // IsSystem through those indexes, so the order of the names matters.
  for (TSQLSvrSchema* schema : {static_cast<TSQLSvrSchema*>(source.get()),
                                static_cast<TSQLSvrSchema*>(target.get())})
    for (const char* name : {"sales", "sys", "guest"})
      AddDBSchema(*schema, name);
  static_cast<TDBSchema*>(source->Schemas().Get(1))->IsSystem = true;
  static_cast<TDBSchema*>(target->Schemas().Get(1))->IsSystem = true;
  static_cast<TDBSchema*>(target->Schemas().Get(2))->IsSystem = true; // system on one side only
  test::TCompareRun run(std::move(source), std::move(target), test::MakeSqlServerProject());
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResultGroup* schemas = run.Results().FindGroup("Schemas");
  ASSERT_NE(schemas, nullptr);
  // Of the three pairs, sys is flagged on both sides and guest on the target alone, which is
  // enough to leave both out. Only sales remains, although guest is an ordinary schema in the
  // source.
  ASSERT_EQ(schemas->GetResultCount(), 1);
  EXPECT_EQ(schemas->Result(0)->Source()->DisplayName(), "sales");
}

// Collects the messages of the alerts with the given header, in the order of the alert list.
// Alerts under other headers are passed over, so callers can compare the whole vector exactly. No
// match gives an empty vector.
std::vector<std::string> SchemaAlertTexts(const TSchema& Schema, const std::string& Header) {
  std::vector<std::string> texts;
  for (int alert_idx = 0; alert_idx < Schema.SchemaAlerts().Count(); ++alert_idx)
    if (Schema.SchemaAlerts().Items(alert_idx)->Header == Header)
      texts.push_back(Schema.SchemaAlerts().Items(alert_idx)->Msg);
  return texts;
}

// A map item whose source owner is gone is dropped with an alert on the source schema, one
// whose target owner is gone with an alert on the target schema; two MySQL schemas keep all.
TEST(NameMapCheckTest, StaleItemsAreDroppedWithAnAlertOnTheirSide) {
  auto source = std::make_unique<TSQL2005Schema>();
  auto target = std::make_unique<TSQL2005Schema>();
  AddDBSchema(*source, "sales");
  AddDBSchema(*target, "dbo");
  auto project = test::MakeSqlServerProject();
  // The source has just sales and the target just dbo. The first item finds both owners and stays,
  // the second lacks its target owner and the third its source owner, so one of three items is
  // left.
  test::MapOwner(*project, "sales", "dbo");
  test::MapOwner(*project, "sales", "gone_target");
  test::MapOwner(*project, "gone_source", "dbo");
  test::TCompareRun run(std::move(source), std::move(target), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  ASSERT_EQ(run.Engine->MapList()->Count(), 1);
  EXPECT_EQ(run.Engine->MapList()->GetItem(0)->TargetName(), "dbo");
  const std::string header = "Source Schema Mapping change";
  // Comparing whole vectors also proves that each side gets one message and that a stale target
  // owner is not reported on the source schema, or the reverse.
  EXPECT_EQ(SchemaAlertTexts(*run.Project->SourceSchema(), header),
            (std::vector<std::string>{"The source schema no longer has \"gone_source\" and the "
                                      "associated mapping has been ignored"}));
  EXPECT_EQ(SchemaAlertTexts(*run.Project->TargetSchema(), header),
            (std::vector<std::string>{"The target schema no longer has \"gone_target\" and the "
                                      "associated mapping has been ignored"}));

  test::RegisterCompareTestClasses();
  RegisterMySQLClasses();
  auto mysql_project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  mysql_project->SetSourceType("TMySQLConnection");
  mysql_project->SetTargetType("TMySQLConnection");
  mysql_project->CreateOptions();
  // Neither owner exists in the two empty MySQL schemas, so under the SQL Server behaviour above
  // this item would be dropped. It must survive the run here.
  test::MapOwner(*mysql_project, "gone_source", "gone_target");
  test::TCompareRun mysql(std::make_unique<TMySQLSchema>(), std::make_unique<TMySQLSchema>(),
                          std::move(mysql_project));
  ASSERT_TRUE(mysql.Engine->CompareSchemas()) << mysql.Engine->ErrorMsg();
  EXPECT_EQ(mysql.Engine->MapList()->Count(), 1);
}

// A collision means that two tables would share a name once their owners are left out. T in dbo
// and t in sales count as one, so the comparison ignores case.
TEST(NameMapCheckTest, NamesThatCollideWithoutOwners) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Tables; // owner, name
    int Expected;
  };
  const TCase cases[] = {
      {"dbo only", {{"dbo", "T"}, {"dbo", "U"}}, 0},
      {"same name in two owners", {{"dbo", "T"}, {"sales", "t"}}, 1},
      {"all different", {{"dbo", "T"}, {"sales", "U"}}, 0},
  };
  test::RegisterCompareTestClasses();
  RegisterSQLServerClasses();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = std::make_unique<TSQL2005Schema>();
    for (const auto& [owner, name] : c.Tables) {
      // Several tables of a case may share an owner. The search adds each owner's schema once, so
      // the two dbo tables of the first case yield a single dbo entry.
      bool known = false;
      for (TObject* item : source->Schemas())
        known = known || dynamic_cast<TBaseObject*>(item)->GetName() == owner;
      if (!known)
        AddDBSchema(*source, owner);
      // The table class is looked up by name and the result dereferenced at once, so the SQL
      // Server classes have to be registered before this loop.
      auto table = CreateAs<TBaseTable>(*FindClass("TSQL2005Table"));
      table->SetName(name);
      table->SetOwner(owner);
      source->Tables().Add(std::move(table));
    }
    test::TCompareRun run(std::move(source), std::make_unique<TSQL2005Schema>(),
                          test::MakeSqlServerProject());
    // The count is asked for without a call to CompareSchemas first; it works from the schemas
    // handed to the run.
    EXPECT_EQ(run.Engine->CountNonUniqueNames(), c.Expected);
  }
}

// SQL Server and PostgreSQL owners are matched with exact case, so Sales is not found as sales. No
// run here calls CompareSchemas, as the owner check needs just the loaded schemas.
TEST(NameMapCheckTest, OwnersArePresentByEachDialectsRule) {
  auto sql = std::make_unique<TSQL2005Schema>();
  AddDBSchema(*sql, "Sales");
  test::TCompareRun sql_run(std::move(sql), std::make_unique<TSQL2005Schema>(),
                            test::MakeSqlServerProject());
  EXPECT_TRUE(sql_run.Engine->SchemaHasOwner("Sales", TCompareSide::csSource));
  EXPECT_FALSE(sql_run.Engine->SchemaHasOwner("sales", TCompareSide::csSource));

  auto pg = std::make_unique<TPostgreSQLSchemaModel>();
  auto pg_schema = std::make_unique<TPostgreSQLModelSchema>();
  pg_schema->SetName("app");
  pg->Schemas().Add(std::move(pg_schema));
  test::TCompareRun pg_run(std::move(pg), std::make_unique<TPostgreSQLSchemaModel>());
  EXPECT_TRUE(pg_run.Engine->SchemaHasOwner("app", TCompareSide::csSource));
  EXPECT_FALSE(pg_run.Engine->SchemaHasOwner("App", TCompareSide::csSource));
  // The side argument decides which schema is searched: app was added to the source, and the
  // target is empty.
  EXPECT_FALSE(pg_run.Engine->SchemaHasOwner("app", TCompareSide::csTarget));

  // Oracle owners are present whatever case the map item writes them in; an Oracle source has
  // no owners to lose for a target without them, so no names collide.
  auto oracle = std::make_unique<TOracleSchema>();
  // For Oracle the owners are looked up among the users, so the test adds a user HR where the
  // other dialects add a schema.
  auto user = std::make_unique<TOracleUser>();
  user->SetName("HR");
  oracle->Users().Add(std::move(user));
  auto table = std::make_unique<TOracleTable>();
  table->SetName("T");
  table->SetOwner("HR");
  oracle->Tables().Add(std::move(table));
  test::TCompareRun oracle_run(std::move(oracle), std::make_unique<TOracleSchema>(),
                               test::MakeOracleProject());
  EXPECT_TRUE(oracle_run.Engine->SchemaHasOwner("hr", TCompareSide::csSource));
  EXPECT_TRUE(oracle_run.Engine->SchemaHasOwner("HR", TCompareSide::csSource));
  EXPECT_FALSE(oracle_run.Engine->SchemaHasOwner("SALES", TCompareSide::csSource));
  EXPECT_EQ(oracle_run.Engine->CountNonUniqueNames(), 0);
}

} // namespace
} // namespace orv
