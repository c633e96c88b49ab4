// The programmable and principal families of the SQL Server 2005+ loader on the recorded 2019
// catalog: views, procedures, functions, triggers, synonyms, extended properties and grants,
// and the statements the load settings choose.

#include "sql_load_fixture.h"

#include "loader/snapshot_load.h"
#include "model/snapshot_connection.h"

#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_module_text.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_security.h"
#include "mapping/data_map_list.h"
#include "model/catalog.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace orv {
namespace {

using test::AlertTexts;
using test::Find;
using ::testing::HasSubstr;
using ::testing::Not;

// Base of the load tests below, which replay a recorded catalog instead of asking a server. The
// replay answers a statement by its text, so a test that changes a setting which alters a
// statement has to put the new text into the fixture first, with the recorded rows kept or edited
// to match. The two With helpers do that. The two Texts helpers turn lists of model objects into
// strings that a matcher can compare and print in one step.
class TSQL2005ModulesTest : public test::TSQLLoadFixture {
protected:
  /// The statement context of the recorded 2019 database.
  static TSQLCatalogContext Context2019() {
    // The fields left at their defaults describe a load without an object filter. A test that
    // needs more sets it on the returned copy, as the type tests do with TotalFileGroups and
    // AllowMemoryBased.
    TSQLCatalogContext c;
    c.Version = TSQLServerVersion::sv19;
    return c;
  }
  /// The fixture with the statement starting with Prefix sent as Sql instead.
  static std::vector<db::TFixtureEntry> WithStatement(const std::string& Prefix,
                                                      const std::vector<std::string>& Lines) {
    // The lambda exchanges the statement text and leaves the recorded columns and rows alone, so
    // the new statement must select the same columns in the same order as the recorded one. Lines
    // is what a statement builder returns; JoinCatalogLines makes it the single string under which
    // the replay looks it up.
    return FixtureWith(Prefix, [&](db::TFixtureEntry& E) { E.Sql = JoinCatalogLines(Lines); });
  }
  /// The fixture with the trigger and extended-property statements as they are sent under
  /// compare options O (the recorded ones are those of a load without options).
  static std::vector<db::TFixtureEntry>
  WithCompareStatements(const TSQLModuleStatementOptions& O) {
    // The trigger statement is exchanged first, then the extended-property statement in the list
    // that came back. O has to be filled from the same settings the loader is given: if
    // IgnoreDiagramProperties differs between the two, the loader sends a property statement that
    // has no entry here.
    std::vector<db::TFixtureEntry> entries =
        WithStatement("Select t.object_id", TriggersStatement(Context2019(), O));
    // rfind with start position 0 can match at the very beginning and nowhere else, so this is a
    // starts-with test. The same idiom picks out statements in the fixture loops further down.
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind("Select ep.name", 0) == 0)
        entry.Sql = JoinCatalogLines(ExtendedPropertiesStatement(O));
    return entries;
  }
  // Gives one text per property in the form OwnerType:OwnerName@Parent=Value. An object that is
  // described itself has no parent, so a table reads "Table:Customers@=Customer master" while its
  // column reads "Column:CustomerID@Customers=Customer key". The cast result is used at once, so
  // the list handed in must hold extended properties and nothing else.
  static std::vector<std::string> PropertyTexts(const TBaseList& Properties) {
    std::vector<std::string> texts;
    for (TObject* item : Properties) {
      auto* p = dynamic_cast<TExtendedProperty*>(item);
      texts.push_back(p->OwnerType + ":" + p->OwnerName + "@" + p->Parent + "=" +
                      p->PropValue.ToString());
    }
    return texts;
  }
  // Gives one text per grant: action, ProtectType number, grantee, the column in brackets if there
  // is one, and the class word. A column grant thus reads "UPDATE 204 app_user (Name) OBJECT", and
  // a grant on the whole object leaves the bracket out. As above, the list must hold
  // TSQL2005Permission items.
  static std::vector<std::string> GrantTexts(const TBaseList& Permissions) {
    std::vector<std::string> texts;
    for (TObject* item : Permissions) {
      auto* p = dynamic_cast<TSQL2005Permission*>(item);
      texts.push_back(p->ActionName + " " + std::to_string(p->ProtectType) + " " + p->User +
                      (p->Column.empty() ? "" : " (" + p->Column + ")") + " " + p->OwnerClass);
    }
    return texts;
  }
};

// Walks through one unfiltered load without compare options and checks the module families one
// after the other. The counts come before the lookups, so that an extra or dropped object is
// noticed even if the objects named here are all present.
TEST_F(TSQL2005ModulesTest, ViewsRoutinesTriggersAndSynonymsLoadWithTheirSettings) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  // The alerts are collected into one string right after the load. The test uses it twice: as the
  // message of a failed count, where it tells why an object was left out, and as the text searched
  // for the alert about fnOrphan.
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());

  // Views: a view without a schema is not loaded; an unreadable text is the placeholder.
  ASSERT_EQ(schema.Views().Count(), 3) << alerts;
  auto* customers_view = Find<TSQL2012View>(schema.Views(), "vCustomers");
  auto* totals = Find<TSQL2012View>(schema.Views(), "vOrderTotals");
  auto* secret = Find<TSQL2012View>(schema.Views(), "vSecret");
  ASSERT_TRUE(customers_view && totals && secret);
  EXPECT_TRUE(customers_view->SchemaBound);
  EXPECT_TRUE(customers_view->HasExtDef());
  EXPECT_EQ(customers_view->ParentSchema, &schema);
  EXPECT_TRUE(totals->WithCheck);
  EXPECT_TRUE(totals->ViewMetadata);
  // Owner and principal are two different things: the owner is the name of the schema that holds
  // the object, the principal is the database principal recorded beside it. vOrderTotals has sales
  // for the one and sales_owner for the other, so mixing the two columns up would show here.
  EXPECT_EQ(totals->GetOwner(), "sales");
  EXPECT_EQ(totals->Principal(), "sales_owner");
  EXPECT_TRUE(secret->Encrypted);
  EXPECT_EQ(secret->Definition(), EncryptedDefinition(secret->ID()));
  // The line before compares with the helper that builds the placeholder, which would still agree
  // if the helper itself changed. This line pins the literal text, including its closing carriage
  // return and line feed.
  EXPECT_EQ(secret->Definition(), "-- The object is encrypted using WITH ENCRYPTION\r\n");
  EXPECT_EQ(customers_view->Columns().Count(), 0) << "a schema comparison reads no view columns";

  // Procedures: numbered members, native compilation, an encrypted text (and a CLR one).
  ASSERT_EQ(schema.Procedures().Count(), 5);
  // The five procedures are usp_GetCustomer, usp_Numbered, usp_Native, usp_Hidden and clr_Export.
  // The numbered members are not among them: they hang below their base procedure in
  // NumberedProcedures.
  auto* numbered = Find<TSQL2014StoredProcedure>(schema.Procedures(), "usp_Numbered");
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->ProcedureType, TProcedureType::ptNumbered);
  ASSERT_EQ(numbered->NumberedProcedures().Count(), 3);
  // List positions start at 0 and member numbers at 1, so position 2 holds the member with ID 3.
  // Its text cannot be read and it is marked Encrypted by itself, although the base procedure is a
  // separate object with its own text.
  auto* third = dynamic_cast<TSQL2005StoredProcedure*>(numbered->NumberedProcedures()[2]);
  EXPECT_EQ(third->ID(), 3);
  EXPECT_TRUE(third->Encrypted);
  EXPECT_FALSE(numbered->AnsiNulls);
  EXPECT_TRUE(Find<TSQL2014StoredProcedure>(schema.Procedures(), "usp_Native")->NativeCompile);
  EXPECT_FALSE(Find<TSQL2014StoredProcedure>(schema.Procedures(), "usp_GetCustomer")->NativeCompile);
  EXPECT_TRUE(Find<TSQL2014StoredProcedure>(schema.Procedures(), "usp_Hidden")->Encrypted);

  // Functions: the three kinds (and three CLR ones); a function without a schema is kept
  // with an alert.
  ASSERT_EQ(schema.Functions().Count(), 6);
  // Six functions are expected in all: the three looked up here and the CLR ones clr_Upper,
  // clr_Split and clr_Concat, which a later test examines.
  auto* inline_fn = Find<TSQL2008UserFunction>(schema.Functions(), "fnActive");
  auto* scalar = Find<TSQL2008UserFunction>(schema.Functions(), "fnScore");
  auto* orphan = Find<TSQL2008UserFunction>(schema.Functions(), "fnOrphan");
  ASSERT_TRUE(inline_fn && scalar && orphan);
  EXPECT_EQ(inline_fn->FunctionType, TFunctionType::ftInline);
  EXPECT_TRUE(inline_fn->SchemaBound);
  EXPECT_EQ(scalar->FunctionType, TFunctionType::ftScalar);
  EXPECT_TRUE(scalar->NullOnNullInput);
  EXPECT_EQ(orphan->FunctionType, TFunctionType::ftTable);
  // A function whose schema name is Null is kept with an empty owner, unlike a view in the same
  // position, which is left out. The alert checked below is then the one sign that the owner could
  // not be read.
  EXPECT_EQ(orphan->GetOwner(), "");
  EXPECT_THAT(alerts, HasSubstr("Owner is Null in fnOrphan"));

  // Triggers: a database trigger, a table trigger with one row per event, a view's INSTEAD OF
  // trigger; the trigger of a table that is not loaded is dropped.
  ASSERT_EQ(schema.DDLTriggers().Count(), 2);
  // The second of the two database triggers is the CLR trigger clrDdlAudit. Both kinds share this
  // list, so a trigger dropped from either statement would change the count above.
  auto* ddl = Find<TSQL2014Trigger>(schema.DDLTriggers(), "trgDDL");
  ASSERT_NE(ddl, nullptr);
  EXPECT_EQ(ddl->GetName(), "trgDDL");
  EXPECT_EQ(ddl->TriggerOwner, TTriggerOwner::toDB);
  EXPECT_EQ(ddl->ObjectType(), TObjectType::otDDLTrigger);
  EXPECT_EQ(ddl->GetOwner(), "");
  // The three DML flags stay off for a database trigger, whose events are not inserts, updates or
  // deletes on a table.
  EXPECT_FALSE(ddl->IsInsert || ddl->IsUpdate || ddl->IsDelete);
  auto* customers = Find<TSQLTable>(schema.Tables(), "Customers");
  ASSERT_EQ(customers->Triggers().Count(), 1);
  auto* audit = dynamic_cast<TSQL2014Trigger*>(customers->Triggers()[0]);
  // The recorded answer holds three rows for this trigger, one per event. They must be folded into
  // one object with the three flags set, which is why the trigger count above is 1 and not 3.
  EXPECT_TRUE(audit->IsInsert && audit->IsUpdate && audit->IsDelete);
  EXPECT_EQ(audit->GetOwner(), "dbo");
  EXPECT_EQ(audit->OwnerName, "Customers");
  EXPECT_EQ(audit->TriggerOwner, TTriggerOwner::toTable);
  // Without compare options the firing order is not read.
  EXPECT_FALSE(audit->IsFirst);
  auto* hidden =
      Find<TSQL2014Trigger>(Find<TSQLTable>(schema.Tables(), "Orders")->Triggers(), "trgOrdersHidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->Encrypted);
  EXPECT_FALSE(hidden->Enabled);
  // A trigger on a view is stored with the view and not with a table. TriggerOwner tells the two
  // apart afterwards, so it is checked together with the INSTEAD OF flag.
  ASSERT_EQ(customers_view->Triggers().Count(), 1);
  auto* instead = dynamic_cast<TSQL2014Trigger*>(customers_view->Triggers()[0]);
  EXPECT_TRUE(instead->IsInsteadOf);
  EXPECT_EQ(instead->TriggerOwner, TTriggerOwner::toView);

  // Synonyms, in the server's name order.
  ASSERT_EQ(schema.Synonyms().Count(), 2);
  // Position 1 is meaningful because the list keeps the order of the answer: synCustomers sorts
  // before synRemoteOrders.
  auto* remote = dynamic_cast<TSQLSynonym*>(schema.Synonyms()[1]);
  EXPECT_EQ(remote->GetName(), "synRemoteOrders");
  EXPECT_EQ(remote->Reference, "[LinkedSrv].[Archive].[dbo].[Orders]");
  // The synonym points through a linked server with a four-part name, so its target has no object
  // id in this database, and the id stays 0.
  EXPECT_EQ(remote->ReferenceID, 0);
}

// Checks where descriptions and grants end up. A property or grant is held by the object it
// concerns, or by the nearest object that owns the part it concerns: a table holds those of its
// columns, indexes and constraints, a procedure those of its parameters.
TEST_F(TSQL2005ModulesTest, PropertiesAndGrantsHangOnTheObjectsTheyDescribe) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());

  // Database properties live in one hidden-until-used object.
  ASSERT_EQ(schema.Properties().Count(), 1);
  // The list becomes visible because there is something in it. Its single entry gathers the two
  // properties of the database, rather than one entry standing for each property.
  EXPECT_TRUE(schema.Properties().IsVisible);
  auto* database = dynamic_cast<TSQLDatabaseProperties*>(schema.Properties()[0]);
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->GetName(), "Database Properties");
  EXPECT_EQ(database->Properties().Count(), 2);

  auto* customers = Find<TSQLTable>(schema.Tables(), "Customers");
  // The three entries are one for the table itself, one for a column and one for an index. The
  // matcher wants exactly these, which also proves that the description of the table's trigger
  // does not land here; the next check finds it on the trigger.
  EXPECT_THAT(PropertyTexts(customers->Properties()),
              ::testing::UnorderedElementsAre("Table:Customers@=Customer master",
                                              "Column:CustomerID@Customers=Customer key",
                                              "Index:IX_Customers_Name@Customers=Name index"));
  auto* audit = dynamic_cast<TSQLTrigger*>(customers->Triggers()[0]);
  EXPECT_THAT(PropertyTexts(audit->Properties()),
              ::testing::ElementsAre("Trigger:trgCustomersAudit@Customers=Audit"));
  auto* orders = Find<TSQLTable>(schema.Tables(), "Orders");
  ASSERT_EQ(orders->Properties().Count(), 1);
  // A description of a foreign key is held by the table that declares the key. ForeignKey marks it
  // so that it can be told from other constraints' descriptions, and ParentOwner carries the
  // schema of that table, here sales.
  auto* fk_property = dynamic_cast<TExtendedProperty*>(orders->Properties()[0]);
  EXPECT_TRUE(fk_property->ForeignKey);
  EXPECT_EQ(fk_property->OwnerType, "Constraint");
  EXPECT_EQ(fk_property->ParentOwner, "sales");
  EXPECT_THAT(PropertyTexts(Find<TSQLTrigger>(schema.DDLTriggers(), "trgDDL")->Properties()),
              ::testing::ElementsAre("Trigger:trgDDL@=Schema changes"));
  auto* procedure = Find<TSQLStoredProcedure>(schema.Procedures(), "usp_GetCustomer");
  // The procedure's own property has an integer value, which ToString renders as "3". The
  // parameter's description sits in the same list, with the parameter as owner and the procedure
  // as parent.
  EXPECT_THAT(PropertyTexts(procedure->Properties()),
              ::testing::UnorderedElementsAre("Procedure:usp_GetCustomer@=3",
                                              "Parameter:@CustomerID@usp_GetCustomer=Customer id"));
  EXPECT_EQ(Find<TSQLView>(schema.Views(), "vCustomers")->Properties().Count(), 1);
  EXPECT_EQ(Find<TSQLUserFunction>(schema.Functions(), "fnScore")->Properties().Count(), 1);
  // A row without its class is never placed with the previous row's.
  EXPECT_THAT(alerts, HasSubstr("The extended property MS_Description has no class"));

  // Grants, grants with grant option and denies, on tables, columns, views, routines and
  // synonyms.
  EXPECT_THAT(GrantTexts(customers->Permissions()),
              ::testing::UnorderedElementsAre("SELECT 205 app_user OBJECT",
                                              "UPDATE 204 app_user (Name) OBJECT"));
  EXPECT_THAT(GrantTexts(Find<TSQLView>(schema.Views(), "vCustomers")->Permissions()),
              ::testing::ElementsAre("SELECT 206 reporting (Name) OBJECT"));
  EXPECT_THAT(GrantTexts(procedure->Permissions()),
              ::testing::ElementsAre("EXECUTE 205 reporting OBJECT"));
  EXPECT_EQ(Find<TSQLUserFunction>(schema.Functions(), "fnScore")->Permissions().Count(), 1);
  auto* synonym = Find<TSQLSynonym>(schema.Synonyms(), "synCustomers");
  ASSERT_EQ(synonym->Permissions().Count(), 1);
  // IncludeOwner is set for a synonym because it belongs to a schema, so its name in a script
  // needs the schema in front.
  EXPECT_TRUE(dynamic_cast<TSQL2005Permission*>(synonym->Permissions()[0])->IncludeOwner);
  // Grants never widen: a revoke and the grant on a column that is not loaded are dropped,
  // each with an alert; a grant on a trigger is not kept.
  EXPECT_THAT(alerts, HasSubstr("Unknown permission state 'R' of DELETE for app_user"));
  EXPECT_THAT(alerts, HasSubstr("The UPDATE grant on column 42 of Customers is not loaded"));
  // The trigger was fetched from the table earlier in this test. Its permission list has to stay
  // empty although the recorded catalog has a grant row for it.
  EXPECT_EQ(audit->Permissions().Count(), 0);
}

// A data load takes another path than a schema load: it leaves out procedures and synonyms but
// fills the column lists of the views, which the schema load in the first test left at 0.
TEST_F(TSQL2005ModulesTest, ADataComparisonReadsTheColumnsOfTheLoadedViews) {
  std::unique_ptr<TSchema> loaded = Load({}, /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  EXPECT_EQ(schema.Procedures().Count(), 0);
  EXPECT_EQ(schema.Synonyms().Count(), 0);
  auto* customers_view = Find<TSQLView>(schema.Views(), "vCustomers");
  ASSERT_EQ(customers_view->Columns().Count(), 2);
  auto* name = dynamic_cast<TSQL2008Column*>(customers_view->Columns()[1]);
  EXPECT_EQ(name->ColName, "Name");
  EXPECT_EQ(name->GetDataType(), "nvarchar");
  // A column of a system type carries -1 here. A column of a user-defined type carries a type id
  // instead and keeps the system type below it in BaseType, as Total does with 260 and decimal.
  EXPECT_EQ(name->UDTType, -1);
  auto* total = Find<TSQL2008Column>(Find<TSQLView>(schema.Views(), "vOrderTotals")->Columns(),
                                     "Total");
  ASSERT_NE(total, nullptr);
  // A bound default object is named by its owner and name, "]" doubled inside the brackets.
  EXPECT_EQ(total->DefaultValue, "[dbo].[Zero]]Def]");
  EXPECT_EQ(total->UDTType, 260);
  EXPECT_EQ(total->BaseType, "decimal");
}

// Family words in braces switch a whole family off. The test looks at both sides of that: the
// lists are empty, and the statements were not sent, so an empty list cannot come from rows that
// were fetched and then thrown away.
TEST_F(TSQL2005ModulesTest, FamilyTokensSkipTheirFamiliesWithoutAQuery) {
  // The filter is a comma-separated list. A word with a space inside, such as {Stored Procedure},
  // stands in double quotes so that it stays one item; the others need none.
  ObjectFilter = "{View},\"{Stored Procedure}\",{Function},{Trigger},{Synonym}";
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  EXPECT_EQ(schema.Views().Count(), 0);
  EXPECT_EQ(schema.Procedures().Count(), 0);
  EXPECT_EQ(schema.Functions().Count(), 0);
  EXPECT_EQ(schema.DDLTriggers().Count(), 0);
  EXPECT_EQ(schema.Synonyms().Count(), 0);
  // Synonyms are read after a count probe, so it is the probe that must not appear for them. The
  // other four families start with their main statement.
  for (const char* prefix : {"Select v.object_id", "Select p.object_id", "Select f.object_id",
                             "Select t.object_id", "Select Count(*) From sys.synonyms"})
    EXPECT_TRUE(Sent(prefix).empty()) << prefix;
  // The numbered procedures still run, and attach nothing.
  EXPECT_EQ(Sent("Select np.object_id").size(), 1u);
}

// With IgnoreEncryption set, a module whose text is hidden is left out of the model altogether,
// where the first test found it with a placeholder text. A view, a procedure and a table trigger
// are checked, since they are loaded by different statements.
TEST_F(TSQL2005ModulesTest, EncryptedModulesAreLeftOutWhenEncryptionIsIgnored) {
  // Setting the comparison type is what makes this a load with compare options. It changes more
  // than the encryption rule: the trigger statement and the reading of the firing order follow it
  // too, which is why the fixture has to be adapted below.
  options.SetOptionsType(TOptionsType::otSSComp);
  options.CompareOptions()->IgnoreEncryption = true;
  // The table side as the other tests read it.
  options.TableOptions()->IgnoreFileGroups = false;
  // These statement options repeat what the loader works out from its own load options. They have
  // to agree field by field, because the statement built from them must be the same text the
  // loader sends; otherwise the replay has no answer and the test fails for the wrong reason.
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions =
      dynamic_cast<TCustomSQLSvrTableOptions*>(options.TableOptions()) != nullptr;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  std::vector<db::TFixtureEntry> entries = WithCompareStatements(o);
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  EXPECT_EQ(Find<TSQLView>(schema.Views(), "vSecret"), nullptr);
  EXPECT_EQ(Find<TSQLStoredProcedure>(schema.Procedures(), "usp_Hidden"), nullptr);
  EXPECT_EQ(Find<TSQLTrigger>(Find<TSQLTable>(schema.Tables(), "Orders")->Triggers(),
                              "trgOrdersHidden"),
            nullptr);
  // With compare options the firing order of DML triggers is read.
  auto* audit =
      dynamic_cast<TSQLTrigger*>(Find<TSQLTable>(schema.Tables(), "Customers")->Triggers()[0]);
  // The first test expects false for the same trigger and the same recorded row. The value was
  // there all along, and the load options decide whether it is taken over.
  EXPECT_TRUE(audit->IsFirst);
}

// Both sides of a comparison are loaded with the same options, so a warning raised by both would
// show twice. The loop loads once as source and once as target and expects the text in the first
// round alone.
TEST_F(TSQL2005ModulesTest, IgnoredOwnersAreAWarningOfTheSourceSideOnly) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.CompareOptions()->IgnoreOwners = true;
  options.TableOptions()->IgnoreFileGroups = false;
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions = true;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  const std::string warning = "Schema/Owners are ignored.";
  for (const bool target : {false, true}) {
    SCOPED_TRACE(target);
    std::vector<db::TFixtureEntry> entries = WithCompareStatements(o);
    // The connection and loader are put together by hand because IsTarget has to be set before
    // LoadSchema runs. The loader gets a plain pointer to the connection, so the connection must
    // live for as long as the loader uses it; both are fixture members for that reason.
    Connection = Connect(std::move(entries));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Loader->IsTarget = target;
    Connection->SetConnection(&info);
    ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
    EXPECT_TRUE(Loader->IgnoreOwners);
    const std::string alerts = AlertTexts(*Loader->SchemaAlerts());
    // One comparison covers both rounds. For the source, target is false and the text has to be
    // found; for the target, it has to be absent.
    EXPECT_EQ(alerts.find(warning) != std::string::npos, !target);
  }
}

// Splits the families into two groups. A failing statement for views, procedures, triggers or
// permissions ends the load, leaves no schema behind and names the family in an alert. A failing
// property statement is survivable: the schema is returned and the alert says what it lacks.
TEST_F(TSQL2005ModulesTest, AFailingFamilyQueryFailsTheLoadWithItsLabel) {
  // Prefix selects the statement that is made to fail, and Label is the part of the alert that
  // names the family the loader was working on at that moment.
  struct TCase {
    const char* Prefix;
    const char* Label;
  } cases[] = {{"Select v.object_id", "Within:Views"},
               {"Select p.object_id", "Within:Procedures"},
               {"Select t.object_id", "Within:Triggers"},
               {"Select dp.class", "Within:Permissions"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Prefix);
    Connection = Connect(FixtureWith(c.Prefix, [](db::TFixtureEntry& E) {
      E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208};
    }));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    // After a failed load the loader must not offer a half-filled schema, which a comparison could
    // take for a database with fewer objects.
    EXPECT_EQ(Loader->Schema(), nullptr);
    EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr(c.Label));
  }
  // A failing property query keeps the load, and says what is missing.
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select ep.name", [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{"Permission denied", "42000", 229};
  }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:Extended Properties - Extended properties could not be loaded"));
}

// Compares the complete text of the test for objects that ship with the server. Without system
// objects the condition removes them from the answer, so the column can be the constant 0. With
// system objects the condition is empty and the column has to work the answer out per row.
TEST(TSQL2005ModuleStatements, TheShippedTestsFollowTheSystemObjectSettings) {
  // IgnoreProperties takes the look into sys.extended_properties out of the test, leaving
  // is_ms_shipped as the single criterion. Column and Condition are exact texts, with mixed upper
  // and lower case and line breaks, because they are compared with equality.
  struct TCase {
    bool LoadSystem, IgnoreProperties;
    const char* Column;
    const char* Condition;
  } cases[] = {
      {false, false, "CAST(0 As bit) As IsMSShipped",
       "AND CAST(Case When p.is_ms_shipped = 1 Then 1\nWHEN (Select major_id From "
       "sys.extended_properties WITH (NOLOCK) Where major_id = p.object_id And minor_id = 0 And "
       "class = 1 \nAND name = N'microsoft_database_tools_support') IS NOT Null THEN 1 Else 0 "
       "End AS bit) = 0"},
      {false, true, "CAST(0 As bit) As IsMSShipped",
       "AND CAST(Case When p.is_ms_shipped = 1 Then 1\nELSE 0 END AS bit) = 0"},
      {true, true, "CAST(Case WHEN p.is_ms_shipped = 1 Then 1\nELSE 0 END AS bit) As IsMSShipped",
       ""},
      {true, false,
       "CAST(Case WHEN p.is_ms_shipped = 1 Then 1\nWHEN (Select major_id From "
       "sys.extended_properties WITH (NOLOCK) Where major_id = p.object_id And minor_id = 0 And "
       "class = 1 \nAnd name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 "
       "End AS bit) As IsMSShipped",
       ""},
  };
  for (const TCase& c : cases) {
    TSQLCatalogContext context;
    context.Version = TSQLServerVersion::sv19;
    context.LoadSystemObjects = c.LoadSystem;
    context.IgnoreExtendedProperties = c.IgnoreProperties;
    SCOPED_TRACE(testing::Message() << c.LoadSystem << c.IgnoreProperties);
    // The opening line and the keyword are passed in by the caller, and they show up in the two
    // results for LoadSystem true. For LoadSystem false the result is the constant column, which
    // contains neither of them.
    EXPECT_EQ(JoinCatalogLines(NotShippedColumn(context, "p", "CAST(Case WHEN p.is_ms_shipped = 1 Then 1", "WHEN")),
              c.Column);
    EXPECT_EQ(JoinCatalogLines(NotShippedCondition(context, "p")), c.Condition);
    // Procedures come from the user's catalog only when shipped objects are wanted.
    const std::string procedures =
        JoinCatalogLines(ProceduresStatement(context, TSQLModuleStatementOptions{}));
    EXPECT_THAT(procedures, HasSubstr(c.LoadSystem ? "From sys.objects p" : "From sys.all_objects p"));
  }
}

// Builds the same statements from a wide and a narrow set of options and looks for the conditions
// that make the difference. No load is run here; the text alone is under test.
TEST(TSQL2005ModuleStatements, OptionsNarrowTheTriggerAndGrantStatements) {
  TSQLCatalogContext context;
  context.Version = TSQLServerVersion::sv19;
  TSQLModuleStatementOptions plain;
  plain.SQLServerTableOptions = true;
  // narrow starts as a copy of plain, so the two differ in nothing but the four options set next,
  // and a difference between the two texts can be traced to one of them.
  TSQLModuleStatementOptions narrow = plain;
  narrow.IgnoreReplicationSettings = true;
  narrow.IgnoreInsteadTriggers = true;
  narrow.IgnoreUserOnlyPermissions = true;
  narrow.IgnoreDiagramProperties = true;
  const std::string wide_triggers = JoinCatalogLines(TriggersStatement(context, plain));
  const std::string narrow_triggers = JoinCatalogLines(TriggersStatement(context, narrow));
  // Without the replication option, shipped table triggers (replication's own) stay.
  EXPECT_THAT(wide_triggers,
              HasSubstr("And CAST(Case When t.is_ms_shipped = 1 AND t.parent_class = 0 Then 1"));
  EXPECT_THAT(wide_triggers, Not(HasSubstr("MSmerge_")));
  EXPECT_THAT(narrow_triggers, HasSubstr("AND t.name NOT like 'MSmerge_%'"));
  EXPECT_THAT(narrow_triggers, HasSubstr(" AND t.name NOT like 'sp_MSsync%'"));
  // IgnoreInsteadTriggers shows up as this condition, so INSTEAD OF triggers are filtered out by
  // the server and do not reach the loader.
  EXPECT_THAT(narrow_triggers, HasSubstr("And is_instead_of_trigger = 0"));
  // SQL Server 2005 reads no trigger events.
  context.Version = TSQLServerVersion::sv9;
  // The version is changed on the same context, and the wide options are used again, so a lack of
  // trigger_events in the text comes from the version and not from an option.
  EXPECT_THAT(JoinCatalogLines(TriggersStatement(context, plain)), Not(HasSubstr("trigger_events")));
  // The list of principal types keeps grants to roles, such as R for reporting and A for AppReader
  // in the rows used further down. Grants to principals of other types, such as S for app_user,
  // fall outside it.
  EXPECT_THAT(JoinCatalogLines(PermissionsStatement(narrow)),
              HasSubstr("and IsNull(u.type, '')  IN ('A', 'R', 'X')"));
  EXPECT_THAT(JoinCatalogLines(ExtendedPropertiesStatement(narrow)),
              HasSubstr("And not ep.name like N'MS_DiagramPane%'"));
  // Views of 2022 and later leave out the ledger views the server generates.
  context.Version = TSQLServerVersion::sv22;
  // The filter arrives with a leading " AND ". In the expected text the filter's bracket stands
  // between two other conditions with exactly one AND on either side, so the builder has to place
  // it without doubling or losing the word.
  context.ObjectFilter = " AND (ISNULL(v.name,'') NOT LIKE 'tmp%' )";
  EXPECT_THAT(JoinCatalogLines(ViewsStatement(context)),
              HasSubstr("WHERE CAST(ISNULL(v.is_dropped_ledger_view, 0) AS bit) = 0 AND "
                        "(v.ledger_view_type <> 1) AND\n(ISNULL(v.name,'') NOT LIKE 'tmp%' ) AND\n"
                        "CAST(Case When v.is_ms_shipped = 1 Then 1 ELSE 0 END AS bit) = 0"));
}

// The lookup needs no connection and no loader object. An id outside the known range gives an
// empty string instead of an error: 0 lies below it, and 257 is the first value after sysname with
// 256.
TEST(TSQL2005ModuleStatements, SystemTypeNamesAreKnownByTheirIds) {
  EXPECT_EQ(TSQL2005Load::ExternalGetTypeName(34), "image");
  EXPECT_EQ(TSQL2005Load::ExternalGetTypeName(56), "int");
  EXPECT_EQ(TSQL2005Load::ExternalGetTypeName(244), "json");
  EXPECT_EQ(TSQL2005Load::ExternalGetTypeName(256), "sysname");
  EXPECT_EQ(TSQL2005Load::ExternalGetTypeName(0), "");
  EXPECT_EQ(TSQL2005Load::ExternalGetTypeName(257), "");
}


// Renaming a module on SQL Server changes its catalog name but not the stored text, which goes on
// creating the old name. The loader has to put the catalog name into the text, or a script made
// from it would create the wrong object.
TEST_F(TSQL2005ModulesTest, AModuleCreatedUnderAnOldNameIsRenamedWithAWarning) {
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select v.object_id", [](db::TFixtureEntry& E) {
    // Row 0 is vCustomers and cell 10 holds the text of the module. The catalog name in the same
    // row is left as recorded, so the two now disagree.
    E.Rows[0][10] = db::TDbCell{false, "CREATE VIEW dbo.vOldCustomers AS SELECT CustomerID FROM dbo.Customers"};
  }));
  ASSERT_NE(loaded, nullptr);
  auto* view = Find<TSQLView>(dynamic_cast<TSQLSvrSchema&>(*loaded).Views(), "vCustomers");
  EXPECT_THAT(view->Definition(), HasSubstr("vCustomers"));
  EXPECT_THAT(view->Definition(), Not(HasSubstr("vOldCustomers")));
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());
  EXPECT_THAT(alerts, HasSubstr("vCustomers was renamed without changing actual definition."));
  // Modules whose text names them as loaded keep it without a warning.
  EXPECT_THAT(alerts, Not(HasSubstr("vOrderTotals was renamed")));
  // These two checks keep the rename from becoming a general rewrite: a view and a procedure whose
  // texts agree with the catalog must give no such alert.
  EXPECT_THAT(alerts, Not(HasSubstr("usp_GetCustomer was renamed")));
}

// An unreadable modified date of a user, a login or a role leaves the principal loaded
// without it, as every other family does.
TEST_F(TSQL2005ModulesTest, APrincipalWithAnUnreadableDateStaysLoaded) {
  const struct {
    // Cell 3 is the modified date in each of the three statements, so the row is the one thing
    // that varies with the family.
    const char* Prefix;
    int Row;
  } cases[] = {{"Select u.principal_id", 4}, {"Select l.principal_id", 1}, {"Select r.principal_id", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prefix);
    std::unique_ptr<TSchema> loaded = Load(FixtureWith(c.Prefix, [&](db::TFixtureEntry& E) {
      // A text that is not a date differs from a Null: the cell has a value, and it is the
      // conversion that fails. The load has to survive that failure and keep the object.
      E.Rows[c.Row][3] = db::TDbCell{false, "not a date"};
    }));
    ASSERT_NE(loaded, nullptr);
    const auto& schema = dynamic_cast<const TSQLSvrSchema&>(*loaded);
    auto* app = Find<TSQL2005User>(schema.Users(), "app_user");
    ASSERT_NE(app, nullptr);
    // A user is joined with its login from another statement. This check shows that the link is
    // still made when the damaged date is in the login's own row.
    EXPECT_EQ(app->Login()->GetName(), "app_login");
    EXPECT_NE(Find<TSQL2005Role>(schema.Roles(), "AppReader"), nullptr);
  }
}

// Covers users, their logins and roles in one load. A user owns a login object of its own, even if
// there is no matching login on the server, so code using Login() can rely on an object being
// there.
TEST_F(TSQL2005ModulesTest, UsersAndRolesLoadWithTheirLoginsAndMembers) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());

  // Built-in users are never loaded; a user without a type is an alert, never the type of
  // the row before.
  EXPECT_EQ(Find<TSQL2005User>(schema.Users(), "dbo"), nullptr);
  EXPECT_EQ(Find<TSQL2005User>(schema.Users(), "guest"), nullptr);
  EXPECT_EQ(Find<TSQL2005User>(schema.Users(), "nulltype_user"), nullptr);
  EXPECT_THAT(alerts, HasSubstr("utype is Null in nulltype_user"));
  // The four are app_user, the Windows group, cert_user and orphan_user. Built-in users and the
  // user without a type are not among them.
  ASSERT_EQ(schema.Users().Count(), 4);

  // A user of a SQL login: the login's settings and a generated password, no certificate of
  // its own; the password never shows in an alert.
  auto* app = Find<TSQL2005User>(schema.Users(), "app_user");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->DefaultSchema, "sales");
  EXPECT_EQ(app->Certificate, "");
  // A reference to the login is taken because its password is compared with the role's further
  // down; both must come from the same load, as passwords are drawn anew.
  TSQL2005Login& login = *app->Login();
  EXPECT_EQ(login.GetName(), "app_login");
  EXPECT_EQ(login.LoginType, TUserType::utSQL);
  EXPECT_EQ(login.Language, "Deutsch");
  EXPECT_TRUE(login.PolicyChecked && login.ExpirationChecked);
  EXPECT_EQ(login.Credential, "AppCred");
  EXPECT_EQ(login.CredentialID, 65536);
  // The server never gives a password: a SQL login gets a drawn one, kept by the model.
  EXPECT_EQ(login.Password.size(), 11u);
  EXPECT_EQ(login.Password.front(), '@');
  // The alert list is shown to people and can end up in logs, so the drawn value must not occur in
  // it in clear.
  EXPECT_THAT(alerts, Not(HasSubstr(login.Password)));
  // A Windows group gets no password; a certificate user keeps its certificate; an orphaned
  // user has an empty login.
  auto* group = Find<TSQL2005User>(schema.Users(), "CONTOSO\\Sales");
  EXPECT_EQ(group->UserType, TUserType::utWinGroup);
  EXPECT_EQ(group->Login()->LoginType, TUserType::utWinGroup);
  EXPECT_TRUE(group->Login()->Disabled);
  EXPECT_EQ(group->Login()->Password, "");
  EXPECT_FALSE(group->HasDBAccess);
  auto* cert = Find<TSQL2005User>(schema.Users(), "cert_user");
  EXPECT_EQ(cert->UserType, TUserType::utCert);
  EXPECT_EQ(cert->Certificate, "SigningCert");
  // The login object exists but its name is empty. A comparison can thus tell an orphaned user by
  // the name, without testing for a null pointer first.
  EXPECT_EQ(Find<TSQL2005User>(schema.Users(), "orphan_user")->Login()->GetName(), "");
  // A database-level grant lives on its grantee.
  ASSERT_EQ(app->Permissions().Count(), 1);
  auto* create_table = dynamic_cast<TSQL2005Permission*>(app->Permissions()[0]);
  // CREATE TABLE is granted on the database itself and so has no object to hang on. It is kept
  // with the principal that received it and is marked, so that it is not mistaken for a grant on
  // that principal.
  EXPECT_TRUE(create_table->DatabasePermission);
  EXPECT_EQ(create_table->ActionName, "CREATE TABLE");

  // Roles: fixed roles are not loaded; members are listed with quotes doubled; an
  // application role is given a drawn password, a plain role none.
  EXPECT_EQ(Find<TSQL2005Role>(schema.Roles(), "public"), nullptr);
  EXPECT_EQ(Find<TSQL2005Role>(schema.Roles(), "db_owner"), nullptr);
  ASSERT_EQ(schema.Roles().Count(), 3);
  auto* reporting = Find<TSQL2005Role>(schema.Roles(), "reporting");
  ASSERT_NE(reporting, nullptr);
  ASSERT_EQ(reporting->Users().Count(), 2);
  // The member is called o'brien. The name is stored with the quote already doubled, ready to
  // stand inside a quoted string of a script; code that quotes it again would double it twice.
  EXPECT_EQ(reporting->Users()[1], "o''brien");
  auto* app_role = Find<TSQL2005Role>(schema.Roles(), "AppReader");
  EXPECT_TRUE(app_role->AppRole);
  EXPECT_EQ(app_role->DefaultSchema, "sales");
  EXPECT_EQ(app_role->Password.size(), 11u);
  EXPECT_EQ(app_role->Password.front(), '@');
  // Two separate draws are expected. One value shared by the login and the application role would
  // let knowledge of the one open the other.
  EXPECT_NE(app_role->Password, login.Password);
  EXPECT_EQ(reporting->Password, "");
  EXPECT_EQ(Find<TSQL2005Role>(schema.Roles(), "EmptyRole")->Users().Count(), 0);
}

// The drawn passwords travel with a snapshot of the schema, stored as every password is: never
// in clear in the file, and the same after reading it back.
TEST_F(TSQL2005ModulesTest, DrawnPasswordsReachTheSnapshotEncrypted) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  // The values are copied out as strings before the schema is saved, because they are drawn at
  // load time and could not be worked out again later.
  const std::string role_password = Find<TSQL2005Role>(schema.Roles(), "AppReader")->Password;
  const std::string login_password =
      Find<TSQL2005User>(schema.Users(), "app_user")->Login()->Password;
  // Both must be non-empty for the rest to mean something. substr(1) on an empty string throws,
  // and an empty search text is found in every file.
  ASSERT_FALSE(role_password.empty());
  ASSERT_FALSE(login_password.empty());

  TSnapshotConnection saving;
  saving.SnapshotName = "principals";
  bool ok = false;
  // SaveSnapshotFile reports success through ok and returns the message for a failure. Afterwards
  // SnapshotName is used as the path of the file that was written, both for reading its bytes and
  // for opening it again.
  const std::string message = SaveSnapshotFile(&schema, saving, dir.string(), ok);
  ASSERT_TRUE(ok) << message;
  std::ifstream in(saving.SnapshotName, std::ios::binary);
  // The file is read byte by byte in binary mode so that nothing is converted on the way. The
  // extra brackets around the first iterator are needed: without them the line would declare a
  // function instead of a string.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A control for the two checks after it. The role name is found in clear in the file, so
  // ordinary text is searchable there, and not finding the passwords says something about the
  // passwords.
  EXPECT_THAT(file, HasSubstr("AppReader"));
  // The leading "@" is the same in each drawn password and is cut off, so the search is for the
  // ten drawn characters themselves.
  EXPECT_THAT(file, Not(HasSubstr(role_password.substr(1))));
  EXPECT_THAT(file, Not(HasSubstr(login_password.substr(1))));
  // A file that holds a password is its owner's only.
  const std::filesystem::perms open_to_others =
      std::filesystem::status(saving.SnapshotName).permissions() &
      (std::filesystem::perms::group_all | std::filesystem::perms::others_all);
  EXPECT_EQ(open_to_others, std::filesystem::perms::none);

  TSnapshotConnection reading;
  reading.Filename = saving.SnapshotName;
  TSnapshotLoad load(nullptr);
  // This local object hides the fixture's member of the same name. Reading back is done with fresh
  // settings, so nothing from the load above can influence it.
  TOptions options;
  options.SetOptionsType(TOptionsType::otSSComp);
  load.LoadOptions = &options;
  ASSERT_TRUE(load.OpenConnection(&reading));
  ASSERT_TRUE(load.LoadSchema()) << load.ErrorMsg();
  // The schema still belongs to the snapshot loader here, as it was not taken out of it, so back
  // may be used only while load exists.
  auto* back = dynamic_cast<TSQLSvrBaseSchema*>(load.Schema());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Find<TSQL2005Role>(back->Roles(), "AppReader")->Password, role_password);
  EXPECT_EQ(Find<TSQL2005User>(back->Users(), "app_user")->Login()->Password, login_password);
}

// Looks at the sizes, bases and bindings of the user-defined types. The answer for alias types
// also contains the table type TT_OrderList, which the table side has already loaded; the count of
// six shows that it is not added again.
TEST_F(TSQL2005ModulesTest, AliasAndCLRTypesLoadWithTheirBindings) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  // The table type of the table side, two alias types, a decimal, an unknown base and a CLR
  // type: no table type twice.
  ASSERT_EQ(schema.UDTs().Count(), 6);
  auto* phone = Find<TSQL2005UDT>(schema.UDTs(), "Phone");
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->UDTType, TUDTType::utUserDefined);
  EXPECT_EQ(phone->BaseType, "varchar");
  // Size is text, because for a decimal it holds two numbers: Amount reads "18, 2" for precision
  // and scale, while a character type has just its length.
  EXPECT_EQ(phone->Size(), "20");
  EXPECT_FALSE(phone->Nullable);
  // In the model the default's name is kept as it is, with a single closing bracket. The doubling
  // seen in a column's DefaultValue belongs to the quoted form alone.
  EXPECT_EQ(phone->GetDefaultName(), "Zero]Def");
  EXPECT_EQ(phone->DefaultID, 950);
  EXPECT_EQ(phone->RuleName, "R_Positive");
  EXPECT_EQ(phone->RuleOwner, "dbo");
  EXPECT_EQ(Find<TSQL2005UDT>(schema.UDTs(), "ShortName")->Size(), "20");
  EXPECT_EQ(Find<TSQL2005UDT>(schema.UDTs(), "Amount")->Size(), "18, 2");
  // The base type id of this one has no known name. The type is still loaded and its BaseType left
  // empty, so the list does not lose an object because of one unknown id.
  EXPECT_EQ(Find<TSQL2005UDT>(schema.UDTs(), "Odd")->BaseType, "");
  auto* point = Find<TSQL2005UDT>(schema.UDTs(), "Point");
  EXPECT_EQ(point->UDTType, TUDTType::utCLRType);
  EXPECT_EQ(point->Assembly, "GeoLib");
  EXPECT_EQ(point->AssemblyClass, "GeoLib.Point");
  EXPECT_FALSE(point->HasExtDef());
}

TEST_F(TSQL2005ModulesTest, UnreadableCLRTypesAreAnAlertAndTheTypeFamilyGoesOn) {
  // The prefix runs up to "a.name" because the alias-type statement begins with the same words.
  // The two part after the principal, where the alias types go on with t.system_type_id; a shorter
  // prefix could hit the wrong one.
  const std::string clr = "Select t.user_type_id, t.name, s.name as owner,\ndp.name as principal, a.name";
  std::unique_ptr<TSchema> loaded = Load(FixtureWith(clr, [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{"The SELECT permission was denied", "42000", 229};
  }));
  ASSERT_NE(loaded, nullptr);
  const TBaseList& types = dynamic_cast<TSQLSvrSchema&>(*loaded).UDTs();
  // Phone comes from the alias statement, which ran before the failing one. Its presence shows
  // that the types read so far are kept when the CLR types cannot be read.
  EXPECT_NE(Find<TSQL2005UDT>(types, "Phone"), nullptr);
  EXPECT_EQ(Find<TSQL2005UDT>(types, "Point"), nullptr);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:UDTs - The CLR types could not be loaded after the alias types"));
}

// Skipping the types has an effect on other families: the statements for columns, indexes and
// index columns change as well, as they no longer cover table types. The fixture has to offer the
// three changed texts.
TEST_F(TSQL2005ModulesTest, ASkippedTypeFamilyLeavesNoTypes) {
  ObjectFilter = "\"{User Defined Type}\"";
  // Without table types the columns and indexes of tables and views alone are read.
  TSQLCatalogContext context = Context2019();
  context.TotalFileGroups = 2;
  context.AllowMemoryBased = true;
  std::vector<db::TFixtureEntry> entries =
      WithStatement("Select Col.object_id", ColumnsStatement(context));
  // The chain replaces the two index statements in place. Neither prefix is the beginning of the
  // other, so an entry can match one branch at most.
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.rfind("Select idx.object_id", 0) == 0)
      entry.Sql = JoinCatalogLines(IndexesStatement(context));
    else if (entry.Sql.rfind("Select ic.object_id", 0) == 0)
      entry.Sql = JoinCatalogLines(IndexColumnsStatement(context));
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(dynamic_cast<TSQLSvrSchema&>(*loaded).UDTs().Count(), 0);
  // The catalog is still read for the names the columns show.
  EXPECT_EQ(Sent("Select t.user_type_id").size(), 2u);
}

// One filter with two patterns, each meant for defaults. It has to reach both places where
// defaults live: constraints declared on a column and stand-alone objects bound to it.
TEST_F(TSQL2005ModulesTest, TheDefaultsFilterLeavesOutDefaultConstraintsAndStandAloneDefaults) {
  ObjectFilter = "<Default>%Status%,<Default>Zero%";
  // This connection is used for nothing but composing the filter conditions. Taking them from the
  // product code spares the test a copy of the LIKE texts; the check on dc.name further down makes
  // sure that a condition really came back.
  auto probe = Connect();
  probe->SetConnection(&info);
  probe->SetObjFilter(ObjectFilter);
  TSQLCatalogContext constraints = Context2019();
  constraints.ObjectFilter = " AND " + probe->GetObjFilterQuery("dc.name", "s.name", "default");
  TSQLCatalogContext stand_alone = Context2019();
  stand_alone.ObjectFilter = " AND " + probe->GetObjFilterQuery("obj.name", "s.name", "default");
  // The server answers the filtered statements without the filtered names.
  std::vector<db::TFixtureEntry> entries = Fixture();
  // The replay returns its rows without evaluating any condition, so the test has to do the
  // server's part: the statement gets the filter, and the rows the filter would remove are taken
  // out by hand.
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.rfind("Select dc.parent_object_id", 0) == 0) {
      entry.Sql = JoinCatalogLines(DefaultConstraintsStatement(constraints));
      // Cell 3 is the constraint name. Just this row goes, so the constraint of RowGuid, which
      // neither pattern matches, remains as the counter-check.
      std::erase_if(entry.Rows, [](const db::TDbRow& Row) {
        return Row[3].Data == "DF_Customers_Status";
      });
    } else if (entry.Sql.find("obj.type = 'D'") != std::string::npos) {
      entry.Sql = JoinCatalogLines(BoundObjectsStatement(stand_alone, /*IsRule=*/false));
      entry.Rows.clear();
    }
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  EXPECT_THAT(constraints.ObjectFilter, HasSubstr("dc.name"));
  auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  // A filtered default leaves the column itself in place, with both the name and the value of the
  // default empty. Checking the two together catches a column that keeps an expression whose
  // constraint is gone.
  EXPECT_EQ(Find<TSQLColumn>(customers->Columns(), "Status")->GetDefaultName(), "");
  EXPECT_EQ(Find<TSQLColumn>(customers->Columns(), "Status")->DefaultValue, "");
  EXPECT_NE(Find<TSQLColumn>(customers->Columns(), "RowGuid")->GetDefaultName(), "");
  // The column bound to the filtered stand-alone default keeps no default either.
  EXPECT_EQ(Find<TSQLColumn>(customers->Columns(), "Score")->GetDefaultName(), "");
  EXPECT_TRUE(dynamic_cast<TSQLSvrSchema&>(*loaded).Defaults().Empty());
}

// CLR routines are read in several steps: the routines, then their parameters, then the columns of
// table-valued functions. The test follows one procedure, three functions and two triggers through
// to the finished objects.
TEST_F(TSQL2005ModulesTest, CLRRoutinesAndTriggersLoadWithTheirParametersAndColumns) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());

  // A CLR procedure on 2019 keeps the 2005 class; its output parameter is a return parameter.
  auto* export_proc = Find<TSQLStoredProcedure>(schema.Procedures(), "clr_Export");
  ASSERT_NE(export_proc, nullptr);
  EXPECT_EQ(export_proc->ClassName(), "TSQL2005StoredProcedure");
  EXPECT_EQ(export_proc->ProcedureType, TProcedureType::ptCLR);
  EXPECT_EQ(export_proc->ExecuteAs, "OWNER");
  ASSERT_EQ(export_proc->Params().Count(), 2);
  // The first parameter is an input. Being an output parameter sets ReturnParam on the second, the
  // same flag that marks the return value of a scalar function below.
  EXPECT_TRUE(dynamic_cast<TSQLParamColumn*>(export_proc->Params()[1])->ReturnParam);
  EXPECT_EQ(dynamic_cast<TSQL2005StoredProcedure*>(export_proc)->AssemblyMethod, "Export");

  // A scalar function: inputs, then its return value; defaults as literals of their type.
  auto* upper = Find<TSQL2008UserFunction>(schema.Functions(), "clr_Upper");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->FunctionType, TFunctionType::ftCLRScalar);
  EXPECT_TRUE(upper->NullOnNullInput);
  // Two inputs and the return value make three. The return value comes last in the same list, so
  // code that writes a parameter list has to look at ReturnParam and cannot take the whole list.
  ASSERT_EQ(upper->Params().Count(), 3);
  auto* text = dynamic_cast<TSQLParamColumn*>(upper->Params()[0]);
  // The default is it's as a Unicode string. It is stored as a finished literal, with N in front,
  // the quote doubled and " = " before it. The integer default in the next parameter gets no
  // quotes: " = 5".
  EXPECT_EQ(text->DefaultValue, " = N'it''s'");
  EXPECT_EQ(text->Size(), "100");
  EXPECT_EQ(dynamic_cast<TSQLParamColumn*>(upper->Params()[1])->DefaultValue, " = 5");
  EXPECT_TRUE(dynamic_cast<TSQLParamColumn*>(upper->Params()[2])->ReturnParam);
  // A table-valued function: its table is its columns, not an output parameter.
  auto* split = Find<TSQL2008UserFunction>(schema.Functions(), "clr_Split");
  EXPECT_EQ(split->FunctionType, TFunctionType::ftCLRTable);
  // One parameter and two columns. If the function's table were also counted as a return value,
  // the list would hold two entries here.
  ASSERT_EQ(split->Params().Count(), 1);
  auto* list = dynamic_cast<TSQLParamColumn*>(split->Params()[0]);
  // The parameter is of an alias type, so the type shown is the alias, with its schema in UDTOwner
  // and the system type behind it in BaseType.
  EXPECT_EQ(list->GetDataType(), "Phone");
  EXPECT_EQ(list->UDTOwner, "dbo");
  EXPECT_EQ(list->BaseType, "varchar");
  ASSERT_EQ(split->Columns().Count(), 2);
  EXPECT_TRUE(dynamic_cast<TSQLParamColumn*>(split->Columns()[1])->Identity);
  // EXECUTE AS keeps the principal's name: it is never read as SELF.
  EXPECT_EQ(split->ExecuteAs, "loader_user");
  EXPECT_EQ(Find<TSQL2008UserFunction>(schema.Functions(), "clr_Concat")->FunctionType,
            TFunctionType::ftAggregate);

  // CLR triggers hang on their tables or on the database, with their events.
  auto* orders_clr = Find<TSQL2014Trigger>(Find<TSQLTable>(schema.Tables(), "Orders")->Triggers(),
                                           "clrOrdersAudit");
  ASSERT_NE(orders_clr, nullptr);
  EXPECT_EQ(orders_clr->TriggerType, TTriggerType::ttCLR);
  // The delete flag is checked to be off, which shows that the events are read one by one and not
  // simply switched on for a trigger on a table.
  EXPECT_TRUE(orders_clr->IsInsert && orders_clr->IsUpdate && !orders_clr->IsDelete);
  EXPECT_EQ(orders_clr->ExecuteAs, "OWNER");
  EXPECT_EQ(orders_clr->OwnerName, "Orders");
  auto* ddl_clr = Find<TSQL2014Trigger>(schema.DDLTriggers(), "clrDdlAudit");
  ASSERT_NE(ddl_clr, nullptr);
  EXPECT_EQ(ddl_clr->ObjectType(), TObjectType::otDDLTrigger);
  EXPECT_THAT(alerts, HasSubstr("ExecuteAs is Null in clrDdlAudit"));
}

// A failing routine, parameter or result column query fails the CLR family with its label; a
// database without CLR routines asks for no parameters or columns.
TEST_F(TSQL2005ModulesTest, TheClrRoutinesFailWithTheirLabelAndAskNoMoreWithoutRoutines) {
  // Three statements serve the one family, and a failure in any of the three is reported under the
  // same label, CLR Functions. The first prefix ends in ", f.type" to set it apart from the
  // ordinary function statement, which has a line break at that place.
  for (const char* prefix :
       {"Select f.object_id, f.name, s.name as owner,\ndp.name as principal, f.modify_date, f.type",
        "Select f.object_id, p.name", "Select f.object_id, c.name"}) {
    SCOPED_TRACE(prefix);
    Connection = Connect(FixtureWith(prefix, [](db::TFixtureEntry& E) {
      E.Rows.clear();
      E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208};
    }));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_EQ(Loader->Schema(), nullptr);
    EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
                HasSubstr("Within:CLR Functions - Invalid object name"));
  }
  // Here the first statement succeeds with no rows. That is a valid answer for a database without
  // CLR routines, so the load goes on, and the two follow-up statements are spared.
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("Select f.object_id, f.name, s.name as owner,\ndp.name as principal, "
                       "f.modify_date, f.type",
                       [](db::TFixtureEntry& E) { E.Rows.clear(); }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(Sent("Select f.object_id, p.name").empty());
  EXPECT_TRUE(Sent("Select f.object_id, c.name").empty());
  EXPECT_EQ(Find<TSQLStoredProcedure>(dynamic_cast<TSQLSvrSchema&>(*loaded).Procedures(), "clr_Export"),
            nullptr);
}

// Covers three families that the earlier tests leave out: full-text catalogs, database diagrams
// and the references between objects.
TEST_F(TSQL2005ModulesTest, CatalogsDiagramsAndReferencesLoad) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());

  // Full-text catalogs: a missing accent flag reads as off, with an alert.
  ASSERT_EQ(schema.Catalogs().Count(), 2);
  auto* sales = Find<TSQLCatalog>(schema.Catalogs(), "ftSales");
  auto* docs = Find<TSQLCatalog>(schema.Catalogs(), "ftDocs");
  ASSERT_TRUE(sales && docs);
  EXPECT_TRUE(sales->Default);
  EXPECT_EQ(sales->GetFileGroup(), "") << "the default file group is not named";
  EXPECT_EQ(docs->GetFileGroup(), "FG_Docs");
  EXPECT_EQ(docs->Path, "/var/opt/mssql/ft");
  // The flag is Null in the catalog, and off is the value chosen for it. The alert names the
  // catalog, so the assumption can be traced.
  EXPECT_FALSE(docs->AccentSensitive);
  EXPECT_THAT(alerts, HasSubstr("Catalog Accent is Null for Catalog Name ftDocs"));

  // Diagrams: the definition as hexadecimal text, continued after every 127th byte.
  EXPECT_TRUE(schema.HasSysDiagrams);
  ASSERT_EQ(schema.Diagrams().Count(), 2);
  auto* overview = Find<TDiagram>(schema.Diagrams(), "Sales Overview");
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->SchemaBytes, "1");
  EXPECT_EQ(overview->Version, "1");
  const std::string& hex = overview->DSRefData;
  EXPECT_EQ(hex.substr(0, 6), "000102");
  // Two hexadecimal digits stand for one byte, so the 256 digits at positions 0 to 255 are 128
  // bytes. The break after them is three characters long: a backslash, a carriage return and a
  // line feed.
  EXPECT_EQ(hex.substr(256, 3), "\\\r\n") << "a continuation after the 128th byte";
  // The 600 digits are a definition of 300 bytes. Two breaks of three characters are put in, which
  // makes 606; no break follows the last digits.
  EXPECT_EQ(hex.size(), 600u + 2 * 3);
  auto* draft = Find<TDiagram>(schema.Diagrams(), "Draft");
  // A diagram without a definition is kept with empty data, and its Null version gives the alert
  // checked next.
  EXPECT_EQ(draft->DSRefData, "");
  EXPECT_THAT(alerts, HasSubstr("Version is Null in "));

  // References between objects; a self-reference and an unresolved one are not kept.
  std::vector<std::pair<int32_t, int32_t>> references;
  for (TObject* item : schema.DependencyList()) {
    auto* dependency = dynamic_cast<TDependency*>(item);
    // The pairs read as "the first depends on the second": 201 is the view vCustomers and 101 the
    // table Customers that it selects from. The order of the list is checked too, because
    // ElementsAre compares position by position.
    references.emplace_back(dependency->ReferencingID, dependency->ReferencedID);
  }
  EXPECT_THAT(references, ::testing::ElementsAre(std::pair{201, 101}, std::pair{202, 102},
                                                 std::pair{603, 201}));
}

// Diagrams are not asked for when the comparison ignores them, and a database without the
// diagram table has none; a failing catalog statement fails the load with its label.
TEST_F(TSQL2005ModulesTest, DiagramsFollowTheirOptionAndTableAndCatalogsFailWithTheirLabel) {
  // The probe counts the diagram table. It is the first step of the family, and what follows
  // depends on its answer.
  const std::string probe = "Select Count(*) From sys.all_objects o WITH (NOLOCK) Where o.name";
  {
    // The answer 0 stands for a database without the diagram table. HasSysDiagrams is then off and
    // the statement for the diagrams is not sent, as it would fail on a table that is not there.
    std::unique_ptr<TSchema> loaded = Load(FixtureWith(probe, [](db::TFixtureEntry& E) {
      E.Rows = {{db::TDbCell{false, "0"}}};
    }));
    ASSERT_NE(loaded, nullptr);
    const auto& schema = dynamic_cast<const TSQLSvrSchema&>(*loaded);
    EXPECT_FALSE(schema.HasSysDiagrams);
    EXPECT_TRUE(schema.Diagrams().Empty());
    EXPECT_TRUE(Sent("Select sd.diagram_id").empty());
  }
  Connection = Connect(FixtureWith("Select fc.fulltext_catalog_id", [](db::TFixtureEntry& E) {
    E.Rows.clear();
    E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208};
  }));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadSchema());
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr("Within:Catalogs - Invalid object name"));
  // Catalogs are read before tables. Since their failure ends the load, the statement for the
  // tables must not have gone out.
  EXPECT_TRUE(Sent("Select tbl.object_id").empty()) << "no table is loaded after it";

  // The comparison settings are made this late on purpose: the two parts above run without compare
  // options, and the fixture's options object keeps whatever is set from here on.
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreFileGroups = false;
  auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(options.CompareOptions());
  ASSERT_NE(compare, nullptr);
  for (const bool ignored : {true, false}) {
    SCOPED_TRACE(ignored);
    compare->IgnoreDiagramProperties = ignored;
    TSQLModuleStatementOptions o;
    o.SQLServerTableOptions = true;
    o.IgnoreDiagramProperties = ignored;
    std::unique_ptr<TSchema> loaded = Load(WithCompareStatements(o));
    ASSERT_NE(loaded, nullptr);
    const auto& schema = dynamic_cast<const TSQLSvrSchema&>(*loaded);
    // When diagrams are ignored, even the probe is left out, so the setting saves both round
    // trips. In the other round the probe is sent and the list is filled.
    EXPECT_EQ(Sent(probe).empty(), ignored);
    EXPECT_EQ(schema.Diagrams().Empty(), ignored);
    EXPECT_EQ(schema.HasSysDiagrams, !ignored);
  }
}

// A user without rights on the diagram table can still load the schema. In contrast to the
// catalogs, a failing diagram statement costs the diagrams and an alert, not the load.
TEST_F(TSQL2005ModulesTest, UnreadableDiagramsAreAnAlertAndTheLoadGoesOn) {
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select sd.diagram_id", [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{"The SELECT permission was denied on sysdiagrams", "42000", 229};
  }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:Diagrams - Diagrams could not be loaded"));
}

/// A recorded answer of Width text columns; "~" stands for a Null cell.
db::TFixtureEntry Answer(const std::string& Sql, std::vector<db::TDbValue> Params, int Width,
                         const std::vector<std::vector<std::string>>& Rows) {
  // The answer has no error unless the caller sets one afterwards, as the replication tests do for
  // a statement that is to fail.
  db::TFixtureEntry entry;
  entry.Sql = Sql;
  entry.Params = std::move(Params);
  for (int i = 0; i < Width; ++i)
    entry.Columns.push_back({"c" + std::to_string(i), db::TFieldType::ftWideString, 0, 0, 0, {}});
  for (const auto& cells : Rows) {
    db::TDbRow row;
    for (const std::string& cell : cells)
      row.push_back(cell == "~" ? db::TDbCell{} : db::TDbCell{false, cell});
    // Short rows are filled up with Null cells to the full width, so a test may write just the
    // leading cells it cares about. A row of eight texts with Width 20 thus ends in twelve Nulls.
    // Longer rows would be cut to Width.
    row.resize(static_cast<size_t>(Width));
    entry.Rows.push_back(std::move(row));
  }
  return entry;
}

// Replays a chain of calls: the publications, then for an active one its articles and
// subscriptions, then one schedule per subscriber. The entries carry their parameters, so the test
// also shows which name each call was made with.
TEST_F(TSQL2005ModulesTest, APublishedDatabaseRecordsItsPublicationsArticlesAndSubscriptions) {
  std::vector<db::TFixtureEntry> entries =
      FixtureWith("SELECT DatabasePropertyEx", [](db::TFixtureEntry& E) {
        // Cell 1 of this answer tells whether the database is published. The recorded catalog says
        // it is not, so the tests on replication switch it on before adding the other answers.
        E.Rows[0][1] = db::TDbCell{false, "1"};
      });
  // The quote in the name is there to show how the name travels. It is passed as a parameter
  // value, so it must arrive unchanged; pasted into the statement text it would have to be
  // doubled.
  const std::string pub = "Sales'Pub";
  // Thirty Null cells are the starting point, and just the cells the checks need are filled. Cell
  // 28 is the one that comes back as Ident_Range_Option 2.
  std::vector<std::string> article(30, "~");
  article[0] = "1";
  article[1] = "Customers";
  article[2] = "Customers";
  article[3] = "Customers";
  article[5] = "1";
  article[28] = "2";
  entries.push_back(Answer("Select Count(*) From sysextendedarticlesview WITH (NOLOCK)", {}, 1, {{"2"}}));
  // Cell 3 separates the two publications: 1 for the one that is recorded and 0 for the inactive
  // one. There are no article or subscription answers for OldPub, so the loader must skip it
  // before making those calls.
  entries.push_back(Answer("exec sp_helppublication", {}, 12,
                           {{"1", pub, "~", "1", "~", "0", "3", "Sales to the archive", "~", "~", "1", "0"},
                            {"2", "OldPub", "~", "0", "~", "0", "3", "~", "~", "~", "1", "1"}}));
  entries.push_back(Answer("exec sp_helparticle @publication = ?", {db::TDbValue(pub)}, 30, {article}));
  // Three rows, two subscriptions. Rows one and two have the same subscriber and databases that
  // differ in case alone, so they are one; row three names another subscriber and stays separate
  // despite the same database name.
  entries.push_back(Answer("exec sp_helpsubscription @publication = ?", {db::TDbValue(pub)}, 20,
                           {{"SUB1", pub, "Customers", "SalesCopy", "2", "1", "0", "1"},
                            {"SUB1", pub, "Orders", "SALESCOPY", "2", "1", "0", "1"},
                            {"SUB2", pub, "Customers", "SalesCopy", "2", "1", "1", "1"}}));
  std::vector<std::string> schedule(18, "0");
  // Cell 8 becomes freq_type, which the check below expects as 4 for the first subscriber.
  schedule[8] = "4";
  schedule[9] = "1";
  entries.push_back(Answer("exec sp_helpsubscriberinfo @subscriber = ?", {db::TDbValue("SUB1")}, 18,
                           {schedule}));
  // The second subscriber has no schedule row at all. Its subscription is recorded nevertheless,
  // with freq_type left at 0.
  entries.push_back(Answer("exec sp_helpsubscriberinfo @subscriber = ?", {db::TDbValue("SUB2")}, 18, {}));
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  // This reference hides the fixture's member info for the rest of the test. It points into the
  // loaded schema and ends with it.
  TSQLRepPublish& info = dynamic_cast<TSQLSvrSchema&>(*loaded).PublisherInfo();
  // The inactive publication is not recorded; the quoted name reached the procedures as is.
  ASSERT_EQ(info.Pubs().Count(), 1);
  auto& publication = static_cast<TSQLRepPubs&>(*info.Pubs()[0]);
  EXPECT_EQ(publication.PubName, pub);
  EXPECT_EQ(publication.SyncMeth, 3);
  EXPECT_TRUE(publication.Allow_Push);
  ASSERT_EQ(info.Articles().Count(), 1);
  auto& customers = static_cast<TSQLRepArticle&>(*info.Articles()[0]);
  EXPECT_EQ(customers.PubName, pub);
  EXPECT_EQ(customers.ArtName, "Customers");
  EXPECT_EQ(customers.Ident_Range_Option, 2);
  // One subscription per subscriber and destination database (case ignored), not one per
  // destination database over the whole database.
  ASSERT_EQ(info.Subscriptions().Count(), 2);
  auto& first = static_cast<TSQLRepSubs&>(*info.Subscriptions()[0]);
  auto& second = static_cast<TSQLRepSubs&>(*info.Subscriptions()[1]);
  EXPECT_EQ(first.SubName, "SUB1");
  EXPECT_EQ(first.freq_type, 4);
  EXPECT_EQ(second.SubName, "SUB2");
  // The value comes from cell 6, the one place besides the subscriber's name where the third row
  // differs from the first.
  EXPECT_EQ(second.Sub_Type, 1);
  EXPECT_EQ(second.freq_type, 0);
}

// Two things are followed in one load: the progress reports while articles and subscriptions are
// read, and the case where the schedule of one subscriber cannot be read but the next one can.
TEST_F(TSQL2005ModulesTest, ReplicationReportsItsRowsAndKeepsASubscriberWhoseScheduleFails) {
  std::vector<db::TFixtureEntry> entries =
      FixtureWith("SELECT DatabasePropertyEx", [](db::TFixtureEntry& E) {
        E.Rows[0][1] = db::TDbCell{false, "1"};
      });
  entries.push_back(Answer("Select Count(*) From sysextendedarticlesview WITH (NOLOCK)", {}, 1, {{"3"}}));
  entries.push_back(Answer("exec sp_helppublication", {}, 12,
                           {{"1", "OldPub", "~", "0"}, {"2", "Pub", "~", "1"}}));
  entries.push_back(Answer("exec sp_helparticle @publication = ?", {db::TDbValue("Pub")}, 30, {}));
  entries.push_back(Answer("exec sp_helpsubscription @publication = ?", {db::TDbValue("Pub")}, 20,
                           {{"SUB1", "Pub", "Customers", "Copy1"}, {"SUB2", "Pub", "Customers", "Copy2"}}));
  db::TFixtureEntry failing =
      Answer("exec sp_helpsubscriberinfo @subscriber = ?", {db::TDbValue("SUB1")}, 18, {});
  // The error is tied to the parameter SUB1. The call for SUB2 has its own entry and succeeds, so
  // the test can tell a skipped subscriber from an aborted loop.
  failing.Error = db::TDbErrorInfo{"The subscriber is unknown", "42000", 14048};
  entries.push_back(failing);
  std::vector<std::string> schedule(18, "0");
  schedule[8] = "4";
  entries.push_back(Answer("exec sp_helpsubscriberinfo @subscriber = ?", {db::TDbValue("SUB2")}, 18,
                           {schedule}));
  std::vector<std::tuple<std::string, int, int>> seen;
  Connection = Connect(std::move(entries));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  // A clock that moves on by 1000 with each reading. Reports are held back if they follow each
  // other too quickly, and this makes sure that none is, without the test having to wait.
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  // Just the two replication messages are recorded. The other families report through the same
  // callback and would make the expected list depend on the whole catalog.
  Loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    if (Msg == "Loading Articles" || Msg == "Loading Subscriptions")
      seen.emplace_back(Msg, Pos, Total);
  };
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  // Every second row reports, against the number of articles.
  EXPECT_EQ(seen, (std::vector<std::tuple<std::string, int, int>>{
                      {"Loading Articles", 2, 3}, {"Loading Subscriptions", 2, 3}}));
  // The schema is moved out of the loader, which is the step that Load takes for the tests that
  // use it. The alerts remain with the loader and are read from it afterwards.
  std::unique_ptr<TSchema> loaded = Loader->TakeSchema();
  TSQLRepPublish& publisher = dynamic_cast<TSQLSvrSchema&>(*loaded).PublisherInfo();
  ASSERT_EQ(publisher.Subscriptions().Count(), 2);
  // The subscriber whose schedule failed is still in the list, in its original position and with
  // freq_type 0; the alert below names it.
  EXPECT_EQ(static_cast<TSQLRepSubs&>(*publisher.Subscriptions()[0]).freq_type, 0);
  EXPECT_EQ(static_cast<TSQLRepSubs&>(*publisher.Subscriptions()[1]).freq_type, 4);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:Replication - The schedule of subscriber SUB1 could not be read"));
}

// Three conditions stand in front of the replication calls, and each case lets one of them fail:
// the database is not published, the family is switched off, or the article count is 0. The last
// is the single case in which the count has to be asked for.
TEST_F(TSQL2005ModulesTest, ReplicationIsReadOnlyForAPublishedDatabaseWithArticles) {
  // Builds the fixture of a published database whose article count is the given text. The other
  // replication calls get no answers here, as none of the cases may reach them.
  const auto published = [](const char* Articles) {
    std::vector<db::TFixtureEntry> entries =
        FixtureWith("SELECT DatabasePropertyEx", [](db::TFixtureEntry& E) {
          E.Rows[0][1] = db::TDbCell{false, "1"};
        });
    entries.push_back(
        Answer("Select Count(*) From sysextendedarticlesview WITH (NOLOCK)", {}, 1, {{Articles}}));
    return entries;
  };
  // Probed tells whether the article count is expected among the statements sent. The entries are
  // moved out of the case when it runs, so a case can be used once.
  struct TCase {
    const char* Name;
    std::vector<db::TFixtureEntry> Entries;
    const char* Filter;
    bool Probed;
  } cases[] = {
      {"not published", Fixture(), "", false},
      {"family token", published("1"), "\"{Publisher Articles}\"", false},
      {"no articles", published("0"), "", true},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectFilter = c.Filter;
    std::unique_ptr<TSchema> loaded = Load(std::move(c.Entries));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Sent("Select Count(*) From sysextendedarticlesview").size(), c.Probed ? 1u : 0u);
    EXPECT_TRUE(Sent("exec sp_help").empty());
    EXPECT_EQ(dynamic_cast<TSQLSvrSchema&>(*loaded).PublisherInfo().Pubs().Count(), 0);
  }
}

// The count says there is an article, so the loader goes on to the publications, where the call
// fails. The rest of the schema does not depend on replication and is returned with an alert.
TEST_F(TSQL2005ModulesTest, AFailedReplicationLoadIsAnAlertAndTheLoadGoesOn) {
  std::vector<db::TFixtureEntry> entries =
      FixtureWith("SELECT DatabasePropertyEx", [](db::TFixtureEntry& E) {
        E.Rows[0][1] = db::TDbCell{false, "1"};
      });
  entries.push_back(Answer("Select Count(*) From sysextendedarticlesview WITH (NOLOCK)", {}, 1, {{"1"}}));
  db::TFixtureEntry failing = Answer("exec sp_helppublication", {}, 12, {});
  failing.Error = db::TDbErrorInfo{"The distributor is not reachable", "42000", 21001};
  entries.push_back(failing);
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:Replication - The replication settings could not be loaded"));
}


// IgnoreReplicationSettings narrows many statements at once. The test puts each changed text into
// the fixture, so a load that succeeds shows that the loader sends these texts, and the column
// checks at the end show the part done in the loader itself.
TEST_F(TSQL2005ModulesTest, IgnoringReplicationLeavesOutItsColumnsIndexesAndRowGuids) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreFileGroups = false;
  options.TableOptions()->IgnoreReplicationSettings = true;
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions = true;
  o.IgnoreReplicationSettings = true;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  std::vector<db::TFixtureEntry> entries = Fixture();
  // Puts a condition in front of the ORDER BY of a recorded statement. The check for the position
  // matters because insert with npos would throw; as it stands in a lambda, a failure leaves the
  // lambda and not the test.
  auto insert_before = [](std::string& Sql, const std::string& At, const std::string& Text) {
    const size_t position = Sql.find(At);
    ASSERT_NE(position, std::string::npos) << At;
    Sql.insert(position, Text);
  };
  // A chain of starts-with tests in which an entry is changed by one branch at most. The long
  // trigger prefix with t.modify_date keeps the CLR trigger statement out, which begins with the
  // same three columns and then goes on with p.name.
  for (db::TFixtureEntry& entry : entries) {
    // This is a reference to the entry's text, not a copy, so it sees the changes made in a
    // branch. That does no harm, as no further condition is tested once a branch has been taken.
    const std::string& sql = entry.Sql;
    if (sql.rfind("Select Col.object_id", 0) == 0)
      insert_before(entry.Sql, "Order By Col.object_id", "AND Col.name <> 'msrepl_tran_version'\n");
    else if (sql.rfind("Select idx.object_id", 0) == 0)
      insert_before(entry.Sql, "Order By idx.object_id", "AND idx.name NOT LIKE 'MSmerge_%'\n");
    else if (sql.rfind("Select chk.parent_object_id", 0) == 0)
      insert_before(entry.Sql, "Order By chk.parent_object_id",
                    "Where chk.is_not_for_replication <> 1\n");
    else if (sql.rfind("Select dc.parent_object_id", 0) == 0)
      // Customers.RowGuid carries merge replication's row-guid default.
      entry.Rows[1][3] = db::TDbCell{false, "MSmerge_df_rowguid_4F2A"};
    else if (sql.rfind("Select s.schema_id", 0) == 0)
      entry.Sql = JoinCatalogLines(SchemasStatement("", /*NoMergeSchemas=*/true));
    else if (sql.rfind("Select p.object_id", 0) == 0)
      entry.Sql = JoinCatalogLines(ProceduresStatement(Context2019(), o));
    else if (sql.rfind("Select t.object_id, t.name, t.parent_id, t.modify_date", 0) == 0)
      entry.Sql = JoinCatalogLines(TriggersStatement(Context2019(), o));
    else if (sql.rfind("Select r.principal_id", 0) == 0)
      entry.Sql = JoinCatalogLines(RolesStatement(Context2019(), o));
    else if (sql.rfind("Select ep.name", 0) == 0)
      entry.Sql = JoinCatalogLines(ExtendedPropertiesStatement(o));
  }
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  // The next three checks ask that the narrowed statements went out exactly once, so the loader
  // did not first try the plain form.
  EXPECT_EQ(Sent("Select Col.object_id").size(), 1u);
  EXPECT_EQ(Sent("Select idx.object_id").size(), 1u);
  EXPECT_EQ(Sent("Select chk.parent_object_id").size(), 1u);
  auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  // The fixture gave RowGuid a default whose name begins with MSmerge_. The whole column is left
  // out because of it, not just the default, and Status with its ordinary default shows that other
  // columns stay.
  EXPECT_EQ(Find<TColumn>(customers->Columns(), "RowGuid"), nullptr);
  EXPECT_NE(Find<TColumn>(customers->Columns(), "Status"), nullptr);
}


// Statistics carry their owner's id; the schema load leaves them out when the comparison
// ignores them, the data load never does.
TEST_F(TSQL2005ModulesTest, StatisticsAreIgnoredOnlyByTheSchemaLoad) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreFileGroups = false;
  auto* table_options = dynamic_cast<TCustomSQLSvrTableOptions*>(options.TableOptions());
  ASSERT_NE(table_options, nullptr);
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions = true;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  {
    // The first load has the option off and proves that the statistic is there to be ignored. Its
    // own scope ends the schema before the option is switched on.
    std::unique_ptr<TSchema> loaded = Load(WithCompareStatements(o));
    ASSERT_NE(loaded, nullptr);
    auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
    auto* statistic = Find<TSQLIndex>(customers->Indexes(), "ST_Customers_NameStatus");
    ASSERT_NE(statistic, nullptr);
    EXPECT_NE(dynamic_cast<TSQL2008Index*>(statistic), nullptr);
    // The statistic carries the id of its table and not a number of its own, which allows it to be
    // traced back to the table.
    EXPECT_EQ(statistic->ID, customers->ID());
    EXPECT_EQ(Sent("Select s.object_id, s.stats_id").size(), 1u);
  }
  table_options->IgnoreStatistics = true;
  for (const bool data_load : {false, true}) {
    SCOPED_TRACE(data_load);
    std::unique_ptr<TSchema> loaded = Load(WithCompareStatements(o), data_load);
    ASSERT_NE(loaded, nullptr);
    // The statement itself is left out of the schema load. The count is 1 for the data load and 0
    // for the schema load, and the check on the index list then agrees with it.
    EXPECT_EQ(Sent("Select s.object_id, s.stats_id").size(), data_load ? 1u : 0u);
    auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
    EXPECT_EQ(Find<TSQLIndex>(customers->Indexes(), "ST_Customers_NameStatus") != nullptr,
              data_load);
  }
}

// Two options of different strength: one leaves the primary keys, the other leaves no index at
// all. The unique constraint is followed separately, because it goes only with the stronger one.
TEST_F(TSQL2005ModulesTest, TheIndexOptionsNarrowTheIndexesToThePrimaryKeysOrNone) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreFileGroups = false;
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions = true;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  // Indexes is the expected list of names joined with commas, and Unique tells whether the unique
  // constraint is still there. With neither option set, the first case gives the full list for
  // comparison.
  struct TCase {
    bool All;
    bool Narrow;
    const char* Indexes;
    bool Unique;
  } cases[] = {{false, false, "PK_Customers,IX_Customers_Name", true},
               {false, true, "PK_Customers", true},
               {true, false, "", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Indexes);
    // Both options are written in each round. The options object is shared by the rounds, so a
    // value left from the round before would spoil the next case.
    options.TableOptions()->IgnoreAllIndexesAndConstraints = c.All;
    options.TableOptions()->IgnoreIndexesAndConstraints = c.Narrow;
    std::vector<db::TFixtureEntry> entries = WithCompareStatements(o);
    std::unique_ptr<TSchema> loaded = Load(std::move(entries));
    ASSERT_NE(loaded, nullptr);
    auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
    ASSERT_NE(customers, nullptr);
    // Statistics are stored among the indexes and are skipped here, as these options are not about
    // them. The names are joined in list order, so the comparison covers the order too.
    std::string names;
    for (TObject* item : customers->Indexes())
      if (auto* index = dynamic_cast<TSQLIndex*>(item); index && !index->Statistic)
        names += (names.empty() ? "" : ",") + index->IndexName();
    EXPECT_EQ(names, c.Indexes);
    EXPECT_EQ(Find<TConstraint>(customers->Constraints(), "UQ_Customers_Email") != nullptr,
              c.Unique);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A description must not outlive the constraint it describes, since a script would then add a
// property to something that is not there. The test sets one option at a time and looks at a
// foreign key, a check constraint and a primary key.
TEST_F(TSQL2005ModulesTest, ConstraintPropertiesFollowTheOptionsThatLeaveTheirConstraintsOut) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreFileGroups = false;
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions = true;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  // A check constraint and a primary key of Customers carry descriptions too.
  std::vector<db::TFixtureEntry> base = FixtureWith("Select ep.name", [](db::TFixtureEntry& E) {
    // A null pointer gives a Null cell, and a text gives a cell with that value. The two differ
    // from an empty string, which would be a value as well.
    const auto cell = [](const char* Text) {
      return Text ? db::TDbCell{false, Text} : db::TDbCell{};
    };
    // The cells follow the order of the property statement: name, value, class, id, type, object,
    // parent, then trigger, event, column, parameter and index, which are Null here, and at the
    // end the object's own type and the value's type. The id 101 and the parent tie both rows to
    // Customers.
    const auto row = [&](const char* Value, const char* Name, const char* Type) {
      return db::TDbRow{cell("MS_Description"), cell(Value), cell("1"),  cell("101"),
                        cell("U "),              cell(Name), cell("Customers"), cell(nullptr),
                        cell(nullptr),           cell(nullptr), cell(nullptr), cell(nullptr),
                        cell(Type),              cell("nvarchar")};
    };
    E.Rows.push_back(row("Status check", "CK_Customers_Status", "C "));
    E.Rows.push_back(row("Customer key", "PK_Customers", "PK"));
  });
  for (db::TFixtureEntry& entry : base)
    if (entry.Sql.rfind("Select t.object_id, t.name, t.parent_id, t.modify_date", 0) == 0)
      entry.Sql = JoinCatalogLines(TriggersStatement(Context2019(), o));
    else if (entry.Sql.rfind("Select ep.name", 0) == 0)
      entry.Sql = JoinCatalogLines(ExtendedPropertiesStatement(o));
  // Flag points to a member of the table options, so the loop can set the option a case names
  // without a branch per option. The first case has none and shows that all three descriptions are
  // loaded when nothing is ignored.
  struct TCase {
    const char* Option;
    bool TSQLSvrTableOptions::*Flag;
    bool ForeignKey, Check, Key;
  } cases[] = {
      {"none", nullptr, true, true, true},
      {"IgnoreForeignKeys", &TSQLSvrTableOptions::IgnoreForeignKeys, false, true, true},
      {"IgnoreCheckConstraints", &TSQLSvrTableOptions::IgnoreCheckConstraints, true, false, true},
      // Leaving out indexes and keys leaves out every constraint's description but the
      // check constraints'.
      {"IgnoreIndexesAndConstraints", &TSQLSvrTableOptions::IgnoreIndexesAndConstraints, false,
       true, false},
  };
  // Looks for the first property whose owner has the given name and tells whether it is described
  // as a constraint. A name that is not found gives false, which is what the cases with a left-out
  // constraint expect.
  const auto described = [](const TBaseList& Properties, const std::string& Name) {
    for (TObject* item : Properties)
      if (auto* p = dynamic_cast<TExtendedProperty*>(item); p && p->OwnerName == Name)
        return p->OwnerType == "Constraint";
    return false;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Option);
    auto* table_options = dynamic_cast<TSQLSvrTableOptions*>(options.TableOptions());
    ASSERT_NE(table_options, nullptr);
    // The three flags go back to false in each round, because the options object outlives the
    // round and the cases are meant to be seen one by one.
    table_options->IgnoreForeignKeys = false;
    table_options->IgnoreCheckConstraints = false;
    table_options->IgnoreIndexesAndConstraints = false;
    if (c.Flag)
      table_options->*c.Flag = true;
    // base is passed as a copy, so the four rounds start from the same entries. Moving it would
    // leave the later rounds without the added rows.
    std::unique_ptr<TSchema> loaded = Load(base);
    ASSERT_NE(loaded, nullptr);
    const TBaseList& customers = Find<TSQLTable>(loaded->Tables(), "Customers")->Properties();
    const TBaseList& orders = Find<TSQLTable>(loaded->Tables(), "Orders")->Properties();
    EXPECT_EQ(described(orders, "FK_Orders_Customers"), c.ForeignKey);
    EXPECT_EQ(described(customers, "CK_Customers_Status"), c.Check);
    EXPECT_EQ(described(customers, "PK_Customers"), c.Key);
  }
}

// With this script option the loader changes the text of the modules as it reads them. Four kinds
// are checked, as they come from different statements: a view, a procedure, a function and a
// trigger.
TEST_F(TSQL2005ModulesTest, AddingWithEncryptionRewritesEveryReadableModuleWithAWarning) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreFileGroups = false;
  auto* script = dynamic_cast<TSQLSvrScriptOptions*>(options.ScriptOptions());
  ASSERT_NE(script, nullptr);
  script->AddWithEncryption = true;
  TSQLModuleStatementOptions o;
  o.SQLServerTableOptions = true;
  o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
  std::unique_ptr<TSchema> loaded = Load(WithCompareStatements(o));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());
  // The objects are looked up while the table is being built, so it can be filled only after the
  // load. TComplexDefinition is the common base through which text and flag are read for the four
  // kinds.
  struct TCase {
    const char* Name;
    const TComplexDefinition* Module;
  } cases[] = {
      {"vCustomers", Find<TSQLView>(schema.Views(), "vCustomers")},
      {"usp_GetCustomer", Find<TSQLStoredProcedure>(schema.Procedures(), "usp_GetCustomer")},
      {"fnScore", Find<TSQLUserFunction>(schema.Functions(), "fnScore")},
      {"trgCustomersAudit",
       Find<TSQLTrigger>(Find<TSQLTable>(schema.Tables(), "Customers")->Triggers(),
                         "trgCustomersAudit")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Module, nullptr);
    EXPECT_THAT(c.Module->Definition(), HasSubstr("WITH ENCRYPTION"));
    // The flag says whether the server hides the text, and here it was readable. It stays off even
    // though the text now asks for encryption.
    EXPECT_FALSE(c.Module->Encrypted);
    EXPECT_THAT(alerts, HasSubstr(std::string("Within:Schema Generation - The object ") + c.Name +
                                  " has been changed to include WITH ENCRYPTION"));
  }
  // A text the server hides stays the placeholder: there is nothing to add to.
  auto* secret = Find<TSQLView>(schema.Views(), "vSecret");
  // The placeholder is a comment and not a statement, so there is no place for the clause. It is
  // left as it is, and no alert claims a change.
  EXPECT_EQ(secret->Definition(), EncryptedDefinition(secret->ID()));
  EXPECT_THAT(alerts, Not(HasSubstr("The object vSecret has been changed")));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Runs one load per table entry, with a single cell set to Null, and expects the alert written for
// that cell. The load has to return a schema in each case, whichever family the cell belongs to.
TEST_F(TSQL2005ModulesTest, ANullTextColumnGivesItsFamilysAlertAndTheLoadGoesOn) {
  // The statement prefixes are matched with their case. "Select s.object_id, s.name, ss.name"
  // stands for the synonyms and "SELECT s.object_id, s.name, ss.name" for the sequences, so the
  // spelling must be kept as it is.
  struct TCase {
    const char* Statement; // the start of the family's statement
    // Row and column count from 0 in the recorded answer. They depend on the recording: a row
    // added in front or a column added to a statement moves the cell that a case means.
    int Row, Column;
    const char* Alert;
  } cases[] = {
      {"Select v.object_id", 0, 1, "Within:Value Assign - Name is Null in View ID 201"},
      {"Select p.object_id", 0, 1, "Within:Value Assign - Name is Null in Stored Procedures ID 301"},
      {"Select f.object_id, f.name, s.name as owner,\ndp.name as principal, f.modify_date,\n", 0, 1,
       "Within:Value Assign - Name is Null in User function ID 401"},
      {"Select f.object_id, f.name, s.name as owner,\ndp.name as principal, f.modify_date, f.type",
       0, 1, "Within:Value Assign - Name is Null in User Function ID 801"},
      {"Select f.object_id, p.name", 0, 1, "Within:Value Assign - Unknown CLR Function parameter name"},
      {"Select f.object_id, c.name", 0, 1,
       "Within:Value Assign - Unknown CLR Function Table column name"},
      {"Select t.object_id, t.name, t.parent_id, t.modify_date", 0, 1,
       "Within:Value Assign - Name is Null in Trigger ID 601"},
      {"Select t.user_type_id, t.name, s.name as owner,\ndp.name as principal, t.system_type_id", 0,
       2, "Within:Value Assign - Owner is Null in TT_OrderList"},
      {"Select t.user_type_id, t.name, s.name as owner,\ndp.name as principal, a.name", 0, 4,
       "Within:Value Assign - Assembly is Null in Point"},
      {"Select u.principal_id", 1, 2, "Within:Value Assign - Name is Null in User ID 7"},
      {"Select l.principal_id", 1, 2, "Within:Value Assign - Login Name is Null in "},
      {"Select r.principal_id", 3, 4, "Within:Value Assign - AppRole is Null in AppReader"},
      {"Select fc.fulltext_catalog_id", 0, 1,
       "Within:Value Assign - Catalog Name is Null for Catalog ID 6"},
      {"Select sd.diagram_id", 0, 3, "Within:Value Assign - Version is Null in "},
      {"Select ep.name", 2, 0, "Within:Value Assign - PropName is Null in "},
      {"Select dp.class", 1, 5, "Within:Value Assign - User is Null in x "},
      {"Select s.object_id, s.name, ss.name", 0, 4,
       "Within:Value Assign - Reference Object is Null for Synonym synCustomers "},
      {"Select Count(*) From sys.assemblies", 0, 0, "Within:Value Assign - Count is Null in "},
      {"Select a.assembly_id", 1, 7, "Within:Value Assign - Name is Null in "},
      {"Select x.xml_collection_id", 0, 5, "Within:Value Assign - xmlDef is Null in "},
      {"Select m.message_type_id", 0, 1,
       "Within:Value Assign - Name is Null for MessageType ID 65538"},
      {"Select s.service_id", 0, 1, "Within:Value Assign - Name is Null for Service ID 65537"},
      {"Select q.object_id", 0, 6, "Within:Value Assign - ExecuteAs is Null in AuditQueue"},
      {"Select rsb.remote_service_binding_id", 0, 3,
       "Within:Value Assign - ServiceName is Null in RemoteBinding"},
      {"Select pl.property_list_id", 0, 7,
       "Within:Value Assign - Property Set GUID is Null in Search Property name"},
      {"Select spo.object_id", 0, 1, "Within:Value Assign - Name is Null in Security Policy"},
      // The 64-bit values of a sequence are named without an object.
      {"SELECT s.object_id, s.name, ss.name", 0, 6,
       "Within: - StartValue is Null in Sequence InvoiceNumbers"},
      {"Select s.schema_id", 1, 1,
       "Within:Value Assign - Schema Name is Null for Database Schema ID 1 "},
      {"SELECT function_id", 0, 1,
       "Within:Value Assign - Name is Null in Partition Function ID 65536"},
      {"SELECT s.data_space_id", 0, 2, "Within:Value Assign - FunctionName is Null in PS_OrderDate"},
      {"Select c.certificate_id", 0, 6, "Within:Value Assign - SerialNumber is Null in PublicCert"},
      {"Select a.asymmetric_key_id", 0, 2, "Within:Value Assign - Principal is Null in BigAsym"},
      {"Select s.symmetric_key_id", 1, 5, "Within:Value Assign - Key GUID is Null in SalesSym"},
      {"Select en.object_id", 0, 7, "Within:Value Assign - Service Name is Null in DbDdlNotify"},
      {"SELECT ss.stopword", 0, 0, "Within:Value Assign - Stoplist word is Null for "},
      {"Select pg.plan_guide_id", 0, 6, "Within:Value Assign - ScopeBatch is Null in PG_Orders"},
      {"Select cp.priority_id", 0, 2,
       "Within:Value Assign - ServiceContract is Null in HighPriority"},
      // The names and texts of the database-level families.
      {"Select s.object_id, s.name, ss.name", 0, 1, "Within:Value Assign - Name is Null in "},
      {"Select x.xml_collection_id", 0, 2, "Within:Value Assign - Owner is Null in "},
      {"Select rsb.remote_service_binding_id", 0, 4,
       "Within:Value Assign - RemoteUser is Null in RemoteBinding"},
      {"Select rsb.remote_service_binding_id", 0, 1,
       "Within:Value Assign - Name is Null for Remote Service Binding "},
      {"Select pl.property_list_id", 0, 1,
       "Within:Value Assign - ID is Null in Search Property Name for ID "},
      {"Select pl.property_list_id", 0, 6,
       "Within:Value Assign - Name is Null in Search Property name"},
      {"SELECT s.object_id, s.name, ss.name", 0, 1, "Within:Value Assign - Name is Null Sequence ID "},
      {"SELECT s.data_space_id", 0, 1, "Within:Value Assign - Name is Null in Partition Schema ID "},
      {"Select c.certificate_id", 0, 7, "Within:Value Assign - Subject is Null in PublicCert"},
      {"Select s.symmetric_key_id", 1, 2, "Within:Value Assign - Principal is Null in SalesSym"},
      {"Select en.object_id", 0, 2, "Within:Value Assign - Principal is Null in DbDdlNotify"},
      {"Select en.object_id", 0, 8, "Within:Value Assign - Broker Instance is Null in DbDdlNotify"},
      {"Select en.object_id", 0, 10, "Within:Value Assign - Event Type is Null in DbDdlNotify"},
      {"Select sl.stoplist_id", 0, 2, "Within:Value Assign - Principal is Null in SalesStop"},
      {"Select pg.plan_guide_id", 0, 4, "Within:Value Assign - Query is Null in PG_Orders"},
      {"Select pg.plan_guide_id", 0, 7, "Within:Value Assign - Parameters is Null in PG_Orders"},
      {"Select pg.plan_guide_id", 0, 8, "Within:Value Assign - Hints is Null in PG_Orders"},
      {"Select cp.priority_id", 0, 3, "Within:Value Assign - LocalService is Null in HighPriority"},
      {"Select cp.priority_id", 0, 4, "Within:Value Assign - RemoteService is Null in HighPriority"},
      {"Select cp.priority_id", 0, 5, "Within:Value Assign - Priority is Null in HighPriority"},
      // The counts of the probes are checked too.
      {"Select Count(*) From sys.fulltext_stoplists", 0, 0,
       "Within:Value Assign - FullText Stoplists Count is Null "},
      {"Select Count(*) From sys.plan_guides", 0, 0,
       "Within:Value Assign - Plan Guides Count is Null"},
      {"Select Count(*) From sys.conversation_priorities", 0, 0,
       "Within:Value Assign - Count is Null in Conversation Priorities"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Alert);
    // Both steps use at(), so a position outside the recorded answer throws and the case fails at
    // once, instead of changing memory that belongs to nothing.
    std::unique_ptr<TSchema> loaded = Load(FixtureWith(
        c.Statement, [&](db::TFixtureEntry& E) { E.Rows.at(c.Row).at(c.Column) = db::TDbCell{}; }));
    ASSERT_NE(loaded, nullptr);
    EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr(c.Alert));
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Records the reports of one complete load and compares them by message. A report is made at every
// second row, so four rows give positions 2 and 4, and three rows give just position 2.
TEST_F(TSQL2005ModulesTest, FamiliesReportEverySecondRowAndTheirCompletion) {
  std::vector<std::tuple<std::string, int, int>> seen;
  Connection = Connect();
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  // Every report reaches the callback.
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  Loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    seen.emplace_back(Msg, Pos, Total);
  };
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  // Collects position and total of the reports with one message, in the order they came. A message
  // that was not reported gives an empty list, so a missing report shows as a difference and not
  // as an error.
  const auto reports = [&](const std::string& Text) {
    std::vector<std::pair<int, int>> found;
    for (const auto& [msg, pos, total] : seen)
      if (msg == Text)
        found.emplace_back(pos, total);
    return found;
  };
  using TReports = std::vector<std::pair<int, int>>;
  struct TCase {
    // The module families report a total of 1, while synonyms and routes have a count asked for
    // beforehand and report it. For two synonyms that gives one report, 2 of 2.
    const char* Text;
    TReports Expected;
  } cases[] = {
      // Four view rows: reports at the second and the fourth, then the completion.
      {"Loading Views", {{2, 1}, {4, 1}}},
      {"Views Loaded", {{1, 1}}},
      {"Loading Procedures", {{2, 1}, {4, 1}}},
      {"Procedures Loaded", {{1, 1}}},
      // Three functions: one report.
      {"Loading Functions", {{2, 1}}},
      {"Functions Loaded", {{1, 1}}},
      // Seven rows of five triggers: the count is of triggers, not of their event rows.
      {"Loading Triggers", {{2, 1}, {4, 1}}},
      // A count probe gives the total.
      {"Loading Synonyms", {{2, 2}}},
      // Routes report the skipped local route too, and close with the count as position.
      {"Loading Routes", {{2, 2}, {2, 2}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(reports(c.Text), c.Expected);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The default and rule family words leave their lists empty and the columns' default and rule
// fields as the column load set them; the other family still loads and binds.
TEST_F(TSQL2005ModulesTest, TheDefaultAndRuleWordsSkipOnlyTheirOwnFamily) {
  // Each round switches one family off and uses the other as the control: the list of the skipped
  // one is empty and the other still holds its single object.
  for (const bool defaults : {true, false}) {
    SCOPED_TRACE(defaults);
    ObjectFilter = defaults ? "{Default}" : "{Rule}";
    std::unique_ptr<TSchema> loaded = Load();
    ASSERT_NE(loaded, nullptr);
    const auto& schema = dynamic_cast<const TSQLSvrSchema&>(*loaded);
    EXPECT_EQ(schema.Defaults().Count(), defaults ? 0 : 1);
    EXPECT_EQ(schema.Rules().Count(), defaults ? 1 : 0);
    // The default constraints of columns have a statement of their own. It is left out with the
    // word for defaults and sent with the word for rules.
    EXPECT_EQ(Sent("Select dc.parent_object_id").empty(), defaults);
    auto* customers = Find<TSQLTable>(schema.Tables(), "Customers");
    ASSERT_NE(customers, nullptr);
    auto* status = Find<TColumn>(customers->Columns(), "Status");
    auto* score = Find<TColumn>(customers->Columns(), "Score");
    ASSERT_TRUE(status && score);
    EXPECT_EQ(status->GetDefaultName(), defaults ? "" : "DF_Customers_Status");
    EXPECT_EQ(score->GetDefaultName(), defaults ? "" : "Zero]Def");
    EXPECT_EQ(score->RuleName, defaults ? "R_Positive" : "");
  }
}

TEST_F(TSQL2005ModulesTest, EachFamilyTokenSkipsItsFamilyAndNoOther) {
  struct TCase {
    const char* Token;
    const char* Statement; // not sent when the family is skipped
    // The lambdas are declared to return auto&, so they hand out the schema's own list. Returning
    // by value would leave the reference promised by the function type pointing to a copy that is
    // already gone.
    std::function<const TBaseList&(const TSQLSvrSchema&)> List;
  } cases[] = {
      {"{Catalog}", "Select fc.fulltext_catalog_id", [](auto& S) -> auto& { return S.Catalogs(); }},
      {"{Users}", "Select u.principal_id", [](auto& S) -> auto& { return S.Users(); }},
      {"{Roles}", "Select r.principal_id", [](auto& S) -> auto& { return S.Roles(); }},
      {"{Assembly}", "Select Count(*) From sys.assemblies",
       [](auto& S) -> auto& { return S.Assemblies(); }},
      {"{XMLSchemaCollection}", "Select Count(*) From sys.xml_schema_collections",
       [](auto& S) -> auto& { return S.XMLSchemaCollections(); }},
      {"{MessageType}", "Select Count(*) From sys.service_message_types",
       [](auto& S) -> auto& { return S.MessageTypes(); }},
      {"{Contract}", "Select Count(*) From sys.service_contracts",
       [](auto& S) -> auto& { return S.Contracts(); }},
      {"{Queue}", "Select Count(*) From sys.service_queues", [](auto& S) -> auto& { return S.Queues(); }},
      {"{Service}", "Select Count(*) From sys.services", [](auto& S) -> auto& { return S.Services(); }},
      {"{Route}", "Select Count(*) From sys.routes", [](auto& S) -> auto& { return S.Routes(); }},
      {"{RemoteServiceBinding}", "Select Count(*) From sys.remote_service_bindings",
       [](auto& S) -> auto& { return S.RemoteServiceBindings(); }},
      {"{SearchPropertyList}", "Select Count(*) From sys.registered_search_property_lists",
       [](auto& S) -> auto& { return S.SearchPropertyList(); }},
      {"\"{Security Policy}\"", "Select spo.object_id",
       [](auto& S) -> auto& { return S.SecurityPolicy(); }},
      {"{Sequence}", "SELECT s.object_id, s.name, ss.name",
       [](auto& S) -> auto& { return S.Sequences(); }},
      {"{PartitionFunctions}", "SELECT function_id",
       [](auto& S) -> auto& { return S.PartitionFunctions(); }},
      {"{PartitionScheme}", "SELECT s.data_space_id",
       [](auto& S) -> auto& { return S.PartitionSchemes(); }},
      {"{Certificate}", "Select c.certificate_id",
       [](auto& S) -> auto& { return S.Certificates(); }},
      {"{ASymmetricKey}", "Select a.asymmetric_key_id",
       [](auto& S) -> auto& { return S.AsymmetricKeys(); }},
      {"{SymmetricKey}", "Select s.symmetric_key_id",
       [](auto& S) -> auto& { return S.SymmetricKeys(); }},
      {"\"{Encryption Keys}\"", "Select cmk.column_master_key_id",
       [](auto& S) -> auto& { return S.ColMasterKeys(); }},
      {"{EventNotification}", "Select en.object_id",
       [](auto& S) -> auto& { return S.EventNotifications(); }},
      {"{StopList}", "Select Count(*) From sys.fulltext_stoplists",
       [](auto& S) -> auto& { return S.Stoplists(); }},
      {"{PlanGuide}", "Select Count(*) From sys.plan_guides",
       [](auto& S) -> auto& { return S.PlanGuides(); }},
      {"{BrokerPriority}", "Select Count(*) From sys.conversation_priorities",
       [](auto& S) -> auto& { return S.BrokerPriorities(); }},
  };
  // This load runs before a filter is set and serves as the measure for the rest of the test. It
  // has to be kept to the end, as the loop compares with its lists.
  std::unique_ptr<TSchema> full = Load();
  ASSERT_NE(full, nullptr);
  const auto& all = dynamic_cast<const TSQLSvrSchema&>(*full);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Token);
    // An empty list after filtering proves something only if the family had objects before. This
    // check fails the test if the recording has none, instead of letting the case pass.
    ASSERT_GT(c.List(all).Count(), 0) << "the recorded catalog holds objects of the family";
    ObjectFilter = c.Token;
    std::unique_ptr<TSchema> loaded = Load();
    ASSERT_NE(loaded, nullptr);
    const auto& schema = dynamic_cast<const TSQLSvrSchema&>(*loaded);
    EXPECT_EQ(c.List(schema).Count(), 0);
    EXPECT_TRUE(Sent(c.Statement).empty());
    // The other families still load.
    EXPECT_EQ(schema.Views().Count(), all.Views().Count());
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A cancel is the user's answer to a progress report, given through the Status argument. The loop
// answers it in one family at a time and expects the load to stop there, with no schema left
// behind.
TEST_F(TSQL2005ModulesTest, ACancelAnsweredInAnyFamilyFailsTheLoad) {
  // Each family's progress report; the recorded catalog gives each at least two rows.
  const char* texts[] = {
      "Loading Views", "Loading Procedures", "Loading Functions", "Loading CLR Functions",
      "Loading Triggers", "Loading CLR Triggers", "Loading User Defined Data Types",
      "Loading Users", "Loading Roles", "Loading Catalogs", "Loading Diagrams",
      "Loading Properties", "Loading Permissions", "Loading Synonyms", "Loading Assemblies",
      "Loading Message Types", "Loading Queues", "Loading Services", "Loading Routes",
      "Loading Certificates", "Loading Asymmetric Keys", "Loading Symmetric Keys",
      "Loading Event Notifications", "Loading Partition Functions", "Loading Partition Schemes",
      "Loading Stoplists", "Loading Plan Guides", "Loading Schema",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Set once the message was seen. Without it a load that failed for some other reason would
    // pass as a cancelled one.
    bool asked = false;
    Connection = Connect();
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
    Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
      if (Msg != text)
        return;
      asked = true;
      // The callback changes the caller's status through the reference. Reports with other texts
      // return before this line and leave the status as it was, so the load runs on until the
      // chosen family.
      Status = TRunStatus::rsCancel;
    };
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_TRUE(asked) << "the family made no progress report";
    EXPECT_EQ(Loader->Schema(), nullptr);
  }
}

// Routes report a second time after their last row, with the same text and numbers. An answer
// given at that point comes after the loop over the rows and needs a check of its own.
TEST_F(TSQL2005ModulesTest, ACancelAnsweredAtTheRoutesClosingReportFailsTheLoad) {
  int reports = 0;
  Connection = Connect();
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
    // The second report is the one made after every route was read.
    if (Msg == "Loading Routes" && ++reports == 2)
      Status = TRunStatus::rsCancel;
  };
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadSchema());
  EXPECT_EQ(reports, 2);
  // The remote service bindings are read after the routes, so their statement must not be found.
  // It shows that the load stopped at the routes and not at some later point.
  EXPECT_TRUE(Sent("Select rsb.remote_service_binding_id").empty());
}

// The references help with the order of a script but are not objects themselves. A schema without
// them is still usable, so the failure is reported and the list stays empty.
TEST_F(TSQL2005ModulesTest, UnreadableReferencesAreAnAlertAndTheLoadGoesOn) {
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("Select Distinct referencing_id", [](db::TFixtureEntry& E) {
        E.Error = db::TDbErrorInfo{"Permission denied", "42000", 229};
      }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->DependencyList().Count(), 0);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:System Dependencies - Permission denied"));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Most Null cells give an alert and a default, as the long table above shows. The code for the
// protection of a certificate and the algorithm of a key are different: the load ends, and the
// alert names the object.
TEST_F(TSQL2005ModulesTest, AKeyWithoutItsProtectionCodeFailsTheLoadNamingIt) {
  // A certificate or key scripted with a guessed protection or algorithm would be weaker or
  // fail: the load stops and says which.
  struct TCase {
    const char* Statement;
    int Column;
    const char* Alert;
  } cases[] = {
      {"Select c.certificate_id", 3,
       "Within:Certificates - Encryption is Null in PublicCert: the key is not loaded"},
      {"Select a.asymmetric_key_id", 5,
       "Within:Asymmetric Keys - Algorithm is Null in BigAsym: the key is not loaded"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Statement);
    // Row 0 is PublicCert in the one answer and BigAsym in the other. Just one cell is emptied, so
    // the name is still there for the alert.
    Connection = Connect(FixtureWith(
        c.Statement, [&](db::TFixtureEntry& E) { E.Rows.at(0).at(c.Column) = db::TDbCell{}; }));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr(c.Alert));
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// View columns are read only by a data comparison; their failures and cancels end it as the
// views' own do, and their xml, sparse and file-stream settings follow the server.
TEST_F(TSQL2005ModulesTest, ViewColumnsKeepTheirXmlCollectionsAndTheirFailuresEndTheDataLoad) {
  // The second column of vCustomers an xml DOCUMENT typed by a collection, the first CONTENT.
  std::unique_ptr<TSchema> loaded = Load(
      FixtureWith("Select vws.object_id",
                  [](db::TFixtureEntry& E) {
                    // Rows 0 and 1 are the two columns of vCustomers. Cells 23 to 25 are the id,
                    // the name and the owner of the xml collection, and cell 32 makes the column
                    // an xml one.
                    for (int row : {0, 1}) {
                      E.Rows[row][23] = db::TDbCell{false, "65536"};
                      E.Rows[row][24] = db::TDbCell{false, "DocSchema"};
                      E.Rows[row][25] = db::TDbCell{false, "dbo"};
                      E.Rows[row][32] = db::TDbCell{false, "XML"};
                    }
                    // Cell 26 decides between CONTENT and DOCUMENT. The two rows get different
                    // values, so a flag carried over from the row before would be noticed.
                    E.Rows[0][26] = db::TDbCell{false, "0"};
                    E.Rows[1][26] = db::TDbCell{false, "1"};
                    // Row 2 belongs to the other view, and cell 2 is the column's name. The check
                    // on vOrderTotals shows that the nameless column still counts as one of its
                    // two.
                    E.Rows[2][2] = db::TDbCell{};
                  }),
      /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  auto* view = Find<TSQLView>(schema.Views(), "vCustomers");
  ASSERT_EQ(view->Columns().Count(), 2);
  auto* content = dynamic_cast<TSQL2008Column*>(view->Columns()[0]);
  auto* document = dynamic_cast<TSQL2008Column*>(view->Columns()[1]);
  EXPECT_FALSE(content->IsXMLDocument);
  EXPECT_EQ(content->CollectionName, "DocSchema");
  EXPECT_EQ(content->CollectionOwner, "dbo");
  EXPECT_EQ(content->CollectionID, 65536);
  EXPECT_TRUE(document->IsXMLDocument);
  // A column with no computed-column row: no expression, not persisted, and nothing told.
  EXPECT_EQ(document->ComputedValue(), "");
  EXPECT_FALSE(document->Persisted);
  // A column without its name is told, and kept.
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:Value Assign - ColName is Null in "));
  EXPECT_EQ(Find<TSQLView>(schema.Views(), "vOrderTotals")->Columns().Count(), 2);

  // A failing column query fails the data load under the columns' own label.
  Connection = Connect(FixtureWith("Select vws.object_id", [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{"Invalid column name 'is_sparse'", "42S22", 207};
  }));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadDataSchema());
  // The label is the columns' own and not that of the views, which were read without trouble just
  // before.
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:View Columns - Invalid column name 'is_sparse'"));

  // A cancel answered at the columns' progress report fails it too.
  Connection = Connect();
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  bool asked = false;
  Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
    if (Msg != "Loading View Columns")
      return;
    asked = true;
    Status = TRunStatus::rsCancel;
  };
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadDataSchema());
  EXPECT_TRUE(asked);
}

// Uses the recording of another kind of server, with one view that has one column. The column must
// be of the Azure class, and a flag that this server does not offer must stay off whatever the
// answer holds.
TEST_F(TSQL2005ModulesTest, AnAzureViewColumnIsOfItsServersClassAndHasNoFileStream) {
  std::vector<db::TFixtureEntry> entries =
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/azure_sql_catalog.json"));
  // The load asks this question as well, and the test adds an answer for it to the recording.
  db::TFixtureEntry xtp;
  xtp.Sql = "SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported');";
  xtp.Columns = {db::TFieldDef{"IsXTPSupported", db::TFieldType::ftInteger, 0, 0, 0, {}}};
  xtp.Rows = {{db::TDbCell{false, "1"}}};
  entries.push_back(xtp);
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.rfind("Select vws.object_id", 0) == 0) {
      // Whatever the filler column holds, the file-stream flag is not Azure's.
      entry.Rows[0][29] = db::TDbCell{false, "1"};
      // Both cells are set to 1, and the two checks at the end tell them apart: sparse is taken
      // over and file stream is not.
      entry.Rows[0][31] = db::TDbCell{false, "1"};
    }
  // The recording was made with a database of this name, so the connection settings are brought in
  // line with it before the load.
  info.SetDatabase("AppDb");
  std::unique_ptr<TSchema> loaded = Load(std::move(entries), /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  ASSERT_EQ(schema.Views().Count(), 1);
  auto* view = dynamic_cast<TSQLView*>(schema.Views()[0]);
  ASSERT_EQ(view->Columns().Count(), 1);
  auto* column = dynamic_cast<TSQLAzure12Column*>(view->Columns()[0]);
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->IsSparse);
  EXPECT_FALSE(column->IsFilestream);
}

// The members of a numbered procedure are readable or not each by its own text.
TEST_F(TSQL2005ModulesTest, NumberedMembersAreReadableByTheirOwnTextAndTheirFailuresAreTold) {
  // The base text of usp_Numbered hidden: its first two members stay readable.
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("Select p.object_id", [](db::TFixtureEntry& E) { E.Rows[1][7] = db::TDbCell{}; }));
  ASSERT_NE(loaded, nullptr);
  auto* numbered = Find<TSQL2014StoredProcedure>(
      dynamic_cast<TSQLSvrSchema&>(*loaded).Procedures(), "usp_Numbered");
  ASSERT_NE(numbered, nullptr);
  EXPECT_TRUE(numbered->Encrypted);
  ASSERT_EQ(numbered->NumberedProcedures().Count(), 3);
  // Gives a member by its position. It reads the variable numbered at the time of the call and is
  // used before that variable is set to the next load's object.
  const auto member = [&](int I) {
    return dynamic_cast<TSQL2005StoredProcedure*>(numbered->NumberedProcedures()[I]);
  };
  EXPECT_FALSE(member(0)->Encrypted);
  EXPECT_THAT(member(1)->Definition(), HasSubstr("usp_Numbered"));
  EXPECT_FALSE(member(1)->Encrypted);
  EXPECT_TRUE(member(2)->Encrypted);
  EXPECT_EQ(member(2)->ProcedureType, TProcedureType::ptNumbered);

  // A server that refuses the view has no members to offer: the load goes on, nothing told.
  loaded = Load(FixtureWith("Select np.object_id", [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{"Invalid object name 'sys.numbered_procedures'", "42S02", 208};
  }));
  ASSERT_NE(loaded, nullptr);
  numbered = Find<TSQL2014StoredProcedure>(dynamic_cast<TSQLSvrSchema&>(*loaded).Procedures(),
                                           "usp_Numbered");
  EXPECT_EQ(numbered->NumberedProcedures().Count(), 0);
  // The recorded type is ptSQL until members are attached. Without an answer for the members the
  // procedure stays an ordinary one, where the other loads made it ptNumbered.
  EXPECT_EQ(numbered->ProcedureType, TProcedureType::ptSQL);
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), Not(HasSubstr("Numbered Procedures")));

  // A row that cannot be read once the members are open fails the load under their label.
  Connection = Connect(FixtureWith("Select np.object_id", [](db::TFixtureEntry& E) {
    // Cell 1 should hold a number and gets a word. The statement itself succeeds, so this failure
    // comes while rows are being read, and unlike a refused statement it ends the load.
    E.Rows[1][1] = db::TDbCell{false, "two"};
  }));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadSchema());
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr("Within:Numbered Procedures - "));
}

// Goes through five server versions, each with and without system objects. The setting for Null
// inputs depends on the version alone, the condition on shipped functions on LoadSystemObjects
// alone.
TEST(TSQL2005ModuleStatements, FunctionsReadTheNullInputSettingFrom2008OnAndAlwaysAllObjects) {
  for (const auto version : {TSQLServerVersion::sv9, TSQLServerVersion::svAZ,
                             TSQLServerVersion::sv10, TSQLServerVersion::svAZ12,
                             TSQLServerVersion::sv19}) {
    TSQLCatalogContext context;
    context.Version = version;
    for (const bool system : {false, true}) {
      context.LoadSystemObjects = system;
      SCOPED_TRACE(testing::Message() << static_cast<int>(version) << system);
      const std::string text = JoinCatalogLines(FunctionsStatement(context));
      // Two of the five versions lack the setting, sv9 and svAZ. Naming them, instead of comparing
      // with less-than, keeps the test independent of the order in which the versions are
      // numbered.
      const bool later = version != TSQLServerVersion::sv9 && version != TSQLServerVersion::svAZ;
      EXPECT_EQ(text.find("null_on_null_input") != std::string::npos, later);
      EXPECT_THAT(text, HasSubstr("\nFrom sys.all_objects f WITH (NOLOCK)\n"));
      EXPECT_EQ(text.find("AND CAST(Case When f.is_ms_shipped = 1 Then 1") != std::string::npos,
                !system);
    }
  }
}

// The prefix ends with a line break after f.modify_date. The CLR function statement has the same
// beginning but goes on with ", f.type" on that line, so the break decides which of the two is
// made to fail.
TEST_F(TSQL2005ModulesTest, AFailingFunctionQueryFailsTheLoadWithItsLabel) {
  Connection = Connect(FixtureWith(
      "Select f.object_id, f.name, s.name as owner,\ndp.name as principal, f.modify_date,\n",
      [](db::TFixtureEntry& E) { E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208}; }));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadSchema());
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr("Within:Functions - Invalid object name"));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Loads the same trigger twice, with the firing order compared and ignored. The order and the
// event group are taken over together or not at all.
TEST_F(TSQL2005ModulesTest, TheFiringOrderIsReadOnlyWhenTheComparisonLooksAtIt) {
  for (const bool ignore_order : {false, true}) {
    SCOPED_TRACE(ignore_order);
    options.SetOptionsType(TOptionsType::otSSComp);
    options.CompareOptions()->IgnoreDML_TriggerOrder = ignore_order;
    options.TableOptions()->IgnoreFileGroups = false;
    TSQLModuleStatementOptions o;
    o.SQLServerTableOptions = true;
    o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
    std::vector<db::TFixtureEntry> entries =
        FixtureWith("Select t.object_id, t.name, t.parent_id, t.modify_date", [](db::TFixtureEntry& E) {
          // These are the three event rows of trgCustomersAudit. They get the same group in cells
          // 16 and 17, so it does not matter which of the rows the values are taken from.
          for (int row : {1, 2, 3}) {
            E.Rows[row][16] = db::TDbCell{false, "10016"};
            E.Rows[row][17] = db::TDbCell{false, "DML_EVENTS"};
          }
        });
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind("Select t.object_id, t.name, t.parent_id, t.modify_date", 0) == 0)
        entry.Sql = JoinCatalogLines(TriggersStatement(Context2019(), o));
      else if (entry.Sql.rfind("Select ep.name", 0) == 0)
        entry.Sql = JoinCatalogLines(ExtendedPropertiesStatement(o));
    std::unique_ptr<TSchema> loaded = Load(std::move(entries));
    ASSERT_NE(loaded, nullptr);
    auto* audit = dynamic_cast<TSQLTrigger*>(
        Find<TSQLTable>(loaded->Tables(), "Customers")->Triggers()[0]);
    // The recorded row says the trigger fires first, so IsFirst follows the option. IsLast is off
    // in both rounds, which shows that the two are read from different values.
    EXPECT_EQ(audit->IsFirst, !ignore_order);
    EXPECT_FALSE(audit->IsLast);
    EXPECT_EQ(audit->GroupType, ignore_order ? 0 : 10016);
    EXPECT_EQ(audit->GroupTypeDesc, ignore_order ? "" : "DML_EVENTS");
  }
}

// The CLR triggers have a statement of their own that begins like the ordinary one. The prefix
// goes on to "p.name as parent_name" to reach it, and the label shows that the family was
// recognised.
TEST_F(TSQL2005ModulesTest, AFailingCLRTriggerQueryFailsTheLoadWithItsLabel) {
  Connection = Connect(FixtureWith(
      "Select t.object_id, t.name, t.parent_id, p.name as parent_name",
      [](db::TFixtureEntry& E) { E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208}; }));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Connection->SetConnection(&info);
  EXPECT_FALSE(Loader->LoadSchema());
  EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()),
              HasSubstr("Within:CLR Triggers - Invalid object name"));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A column of an alias type holds the type's name and, separately, a pointer to the type object.
// The name has to be right in both rounds; the pointer may be set only if the type is in the
// schema.
TEST_F(TSQL2005ModulesTest, TableColumnsOfAnAliasTypeShowItsNameAndLinkItOnlyWhenTypesAreKept) {
  for (const bool skipped : {false, true}) {
    SCOPED_TRACE(skipped);
    ObjectFilter = skipped ? "\"{User Defined Type}\"" : "";
    // Left empty in the first round, which makes Load use the recorded catalog as it is. Only the
    // round that skips the types needs statements of its own.
    std::vector<db::TFixtureEntry> entries;
    if (skipped) {
      // Without table types the columns and indexes of tables and views alone are read.
      TSQLCatalogContext context = Context2019();
      context.TotalFileGroups = 2;
      context.AllowMemoryBased = true;
      entries = WithStatement("Select Col.object_id", ColumnsStatement(context));
      for (db::TFixtureEntry& entry : entries)
        if (entry.Sql.rfind("Select idx.object_id", 0) == 0)
          entry.Sql = JoinCatalogLines(IndexesStatement(context));
        else if (entry.Sql.rfind("Select ic.object_id", 0) == 0)
          entry.Sql = JoinCatalogLines(IndexColumnsStatement(context));
    }
    std::unique_ptr<TSchema> loaded = Load(std::move(entries));
    ASSERT_NE(loaded, nullptr);
    auto* phone = Find<TColumn>(Find<TSQLTable>(loaded->Tables(), "Customers")->Columns(), "Phone");
    ASSERT_NE(phone, nullptr);
    // In the skipped round the name cannot come from the schema's list, which is empty. It comes
    // from the types that are read for their names even when none is kept.
    EXPECT_EQ(phone->GetDataType(), "Phone");
    EXPECT_EQ(phone->UDTOwner, "dbo");
    if (skipped)
      EXPECT_EQ(phone->UDT, nullptr) << "no column keeps a link to a removed type";
    else
      EXPECT_EQ(phone->UDT, Find<TUDT>(dynamic_cast<TSQLSvrSchema&>(*loaded).UDTs(), "Phone"));
  }
}

// The version sv9 has no columns that mark table types and user-defined types, so the alias types
// are picked by comparing ids. The later branch uses the columns, and both texts are checked with
// an object filter in place.
TEST(TSQL2005ModuleStatements, SqlServer2005TypesAreChosenByTheirSchemaAndTypeIds) {
  TSQLCatalogContext context;
  context.Version = TSQLServerVersion::sv9;
  context.ObjectFilter = " AND (ISNULL(t.name,'') NOT LIKE 'tmp%' )";
  const std::string alias = JoinCatalogLines(AliasTypesStatement(context));
  EXPECT_THAT(alias, Not(HasSubstr("is_table_type")));
  EXPECT_THAT(alias, HasSubstr("\nWhere t.schema_id != 4 and t.system_type_id != 240 and "
                               "t.system_type_id != t.user_type_id\n AND (ISNULL(t.name,'') NOT "
                               "LIKE 'tmp%' )\nOrder By t.user_type_id"));
  // There is no other condition in this statement, so the filter's leading " AND " has to become
  // WHERE. For svAZ below there is a condition in front, and the same filter is appended with its
  // AND.
  EXPECT_THAT(JoinCatalogLines(CLRTypesStatement(context)),
              HasSubstr("\nWHERE (ISNULL(t.name,'') NOT LIKE 'tmp%' )\nOrder By t.user_type_id"));
  context.Version = TSQLServerVersion::svAZ;
  EXPECT_THAT(JoinCatalogLines(AliasTypesStatement(context)),
              HasSubstr(", t.is_table_type\nFrom sys.types t WITH (NOLOCK)"));
  EXPECT_THAT(JoinCatalogLines(CLRTypesStatement(context)),
              HasSubstr("\nWhere t.is_user_defined = 1 AND (ISNULL(t.name,'') NOT LIKE 'tmp%' )\n"));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Grants on the database, on principals, schemas, types and catalogs hang on what they
// concern, each with the class word its script names.
TEST_F(TSQL2005ModulesTest, GrantsOnPrincipalsSchemasTypesAndCatalogsNameTheirClass) {
  std::unique_ptr<TSchema> first = Load();
  ASSERT_NE(first, nullptr);
  const auto& plain = dynamic_cast<TSQLSvrSchema&>(*first);
  // If the name is not found, the check is recorded as failed and "0" is returned, so the test can
  // run on without using a null pointer.
  const auto id_of = [](const TBaseList& List, const std::string& Name) {
    auto* object = Find<TBaseObject>(List, Name);
    EXPECT_NE(object, nullptr) << Name;
    return object ? std::to_string(object->ID()) : std::string("0");
  };
  const std::string user = id_of(plain.Users(), "cert_user");
  const std::string app_role = id_of(plain.Roles(), "AppReader");
  const std::string reporting = id_of(plain.Roles(), "reporting");
  const std::string phone = id_of(plain.UDTs(), "Phone");
  const std::string catalog = std::to_string(dynamic_cast<TBaseObject*>(plain.Catalogs()[0])->ID());
  const auto row = [](std::vector<std::string> Cells) {
    std::vector<db::TDbCell> cells;
    for (const std::string& cell : Cells)
      cells.push_back(db::TDbCell{false, cell});
    return cells;
  };
  // The added rows cover the classes 0, 4, 6 and 23, and one rule among the objects of class 1.
  // The state letters lead to the numbers checked below: G to 205, D to 206 and W to 204.
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select dp.class", [&](db::TFixtureEntry& E) {
    // class, type, state, grantee id, grantee type, grantee, major id, securable principal's
    // type, minor id, object type, view column, permission, state text
    E.Rows.push_back(row({"0", "CRVW", "G", reporting, "R", "reporting", "0", "", "0", "", "",
                          "CREATE VIEW", "GRANT"}));
    E.Rows.push_back(row({"4", "IM", "G", "5", "S", "app_user", user, "S", "0", "", "",
                          "IMPERSONATE", "GRANT"}));
    E.Rows.push_back(row({"4", "AL", "D", "5", "S", "app_user", app_role, "A", "0", "", "",
                          "ALTER", "DENY"}));
    E.Rows.push_back(row({"4", "VW", "G", "5", "S", "app_user", reporting, "R", "0", "", "",
                          "VIEW DEFINITION", "GRANT"}));
    E.Rows.push_back(row({"6", "RF", "G", "6", "R", "reporting", phone, "", "0", "", "",
                          "REFERENCES", "GRANT"}));
    E.Rows.push_back(row({"23", "RF", "W", "6", "R", "reporting", catalog, "", "0", "", "",
                          "REFERENCES", "GRANT_WITH_GRANT_OPTION"}));
    // A grant on a rule is not kept.
    E.Rows.push_back(row({"1", "RF", "G", "6", "R", "reporting", "960", "", "0", "R ", "",
                          "REFERENCES", "GRANT"}));
  }));
  ASSERT_NE(loaded, nullptr);
  const auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  // The short form adds " owned" if the securable's schema belongs in the script and " database"
  // for a grant on the database. It leaves the column out, as none of these grants has one.
  const auto grants = [](const TBaseList& Permissions) {
    std::vector<std::string> texts;
    for (TObject* item : Permissions) {
      auto* p = dynamic_cast<TSQL2005Permission*>(item);
      texts.push_back(p->ActionName + " " + std::to_string(p->ProtectType) + " " + p->User + " " +
                      p->OwnerClass + (p->IncludeOwner ? " owned" : "") +
                      (p->DatabasePermission ? " database" : ""));
    }
    return texts;
  };
  auto* sales = Find<TDBSchema>(schema.Schemas(), "sales");
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(sales->ID(), 5);
  // This grant is in the recording and was not added above. It is found through the id of the
  // schema, which is 5.
  EXPECT_THAT(grants(sales->Permissions()),
              ::testing::ElementsAre("SELECT 205 reporting SCHEMA"));
  EXPECT_THAT(grants(Find<TSQL2005User>(schema.Users(), "cert_user")->Permissions()),
              ::testing::ElementsAre("IMPERSONATE 205 app_user USER"));
  EXPECT_THAT(grants(Find<TSQL2005Role>(schema.Roles(), "AppReader")->Permissions()),
              ::testing::ElementsAre("ALTER 206 app_user APPLICATION ROLE"));
  // The two blanks before "database" are no slip: a grant on the database has an empty class word
  // between them. The role holds this grant as its receiver, and the second one as the object it
  // concerns.
  EXPECT_THAT(grants(Find<TSQL2005Role>(schema.Roles(), "reporting")->Permissions()),
              ::testing::UnorderedElementsAre("CREATE VIEW 205 reporting  database",
                                              "VIEW DEFINITION 205 app_user ROLE"));
  // A type belongs to a schema, hence "owned". The users, roles and catalogs around it do not, and
  // their texts lack the word.
  EXPECT_THAT(grants(Find<TSQL2005UDT>(schema.UDTs(), "Phone")->Permissions()),
              ::testing::ElementsAre("REFERENCES 205 reporting TYPE owned"));
  EXPECT_THAT(grants(dynamic_cast<TCatalog*>(schema.Catalogs()[0])->Permissions()),
              ::testing::ElementsAre("REFERENCES 204 reporting FULLTEXT CATALOG"));
  for (TObject* item : schema.Rules())
    if (auto* rule = dynamic_cast<TGeneralDefinition*>(item)) {
      // The added row for a rule has to disappear without being attached to another object. Since
      // the loop looks at the rules themselves, it confirms the first half of that.
      EXPECT_EQ(rule->Permissions().Count(), 0);
    }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Three loads: one without compare options, then one with dbo compared and one with dbo ignored.
// IsSystem is on in the first and the last, and off when the comparison looks at dbo.
TEST_F(TSQL2005ModulesTest, DboCountsAsAUserSchemaOnlyWhenTheComparisonLooksAtIt) {
  // Without compare options dbo is a system schema.
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(Find<TDBSchema>(dynamic_cast<TSQLSvrSchema&>(*loaded).Schemas(), "dbo")->IsSystem);
  for (const bool ignore_dbo : {false, true}) {
    SCOPED_TRACE(ignore_dbo);
    options.SetOptionsType(TOptionsType::otSSComp);
    options.TableOptions()->IgnoreFileGroups = false;
    auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(options.CompareOptions());
    ASSERT_NE(compare, nullptr);
    // The setting is written in each round. The other settings are the same in both, so a
    // difference in IsSystem comes from this one.
    compare->IgnoreDBO = ignore_dbo;
    TSQLModuleStatementOptions o;
    o.SQLServerTableOptions = true;
    o.IgnoreDiagramProperties = compare->IgnoreDiagramProperties;
    loaded = Load(WithCompareStatements(o));
    ASSERT_NE(loaded, nullptr);
    const TBaseList& schemas = dynamic_cast<TSQLSvrSchema&>(*loaded).Schemas();
    EXPECT_EQ(Find<TDBSchema>(schemas, "dbo")->IsSystem, ignore_dbo);
    // The other built-in schemas stay system schemas, the user's own stay not.
    EXPECT_TRUE(Find<TDBSchema>(schemas, "sys")->IsSystem);
    EXPECT_FALSE(Find<TDBSchema>(schemas, "sales")->IsSystem);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Properties of schemas, principals, types and routine parts hang on what they describe, with
// the kind words their scripts use; properties of what the model does not hold are dropped.
TEST_F(TSQL2005ModulesTest, PropertiesOfSchemasPrincipalsTypesAndRoutinePartsNameTheirKind) {
  std::unique_ptr<TSchema> first = Load();
  ASSERT_NE(first, nullptr);
  const auto& plain = dynamic_cast<TSQLSvrSchema&>(*first);
  const auto id_of = [](const TBaseList& List, const std::string& Name) {
    auto* object = Find<TBaseObject>(List, Name);
    EXPECT_NE(object, nullptr) << Name;
    return object ? std::to_string(object->ID()) : std::string("0");
  };
  const std::string user = id_of(plain.Users(), "cert_user");
  const std::string role = id_of(plain.Roles(), "reporting");
  const std::string phone = id_of(plain.UDTs(), "Phone");
  const std::string score = id_of(plain.Functions(), "fnScore");
  // name, value, class, id, type, object, parent, trigger, event, column, parameter, index,
  // object's own type, value type; "-" is a Null
  const auto row = [](std::vector<std::string> Cells) {
    std::vector<db::TDbCell> cells;
    for (const std::string& cell : Cells)
      cells.push_back(cell == "-" ? db::TDbCell{} : db::TDbCell{false, cell});
    return cells;
  };
  // Class 3 is used for a schema, 4 for a principal, 6 for a type and 2 for a parameter. The
  // column of the function has class 1 like the function itself and is told from it by the column
  // cell.
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select ep.name", [&](db::TFixtureEntry& E) {
    E.Rows.push_back(row({"MS_Description", "Sales area", "3", "5", "", "-", "-", "-", "-", "-",
                          "-", "-", "-", "nvarchar"}));
    E.Rows.push_back(row({"MS_Description", "Signs", "4", user, "", "-", "-", "-", "-", "-", "-",
                          "-", "-", "nvarchar"}));
    E.Rows.push_back(row({"MS_Description", "Readers", "4", role, "", "-", "-", "-", "-", "-",
                          "-", "-", "-", "nvarchar"}));
    E.Rows.push_back(row({"MS_Description", "A phone", "6", phone, "", "-", "-", "-", "-", "-",
                          "-", "-", "-", "nvarchar"}));
    E.Rows.push_back(row({"MS_Description", "Input", "2", score, "FN", "fnScore", "-", "-", "-",
                          "-", "@Value", "-", "FN", "nvarchar"}));
    E.Rows.push_back(row({"MS_Description", "Result", "1", score, "FN", "fnScore", "-", "-", "-",
                          "Score", "-", "-", "FN", "nvarchar"}));
    E.Rows.push_back(row({"MS_DiagramPaneCount", "1", "1", "201", "V ", "vCustomers", "-", "-",
                          "-", "-", "-", "-", "V ", "int"}));
    // A filegroup (no partition scheme of that id) and a database file are not kept.
    E.Rows.push_back(row({"MS_Description", "Data", "20", "1", "", "-", "-", "-", "-", "-", "-",
                          "-", "-", "nvarchar"}));
    E.Rows.push_back(row({"MS_Description", "File", "22", "1", "", "-", "-", "-", "-", "-", "-",
                          "-", "-", "nvarchar"}));
  }));
  ASSERT_NE(loaded, nullptr);
  const auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  // The text holds both kind words, the owner and the parent with its type. For the parameter it
  // reads "Parameter/Parameter:@Value@fnScore(Function)=Input"; an object without a parent has
  // nothing between "@" and the bracket.
  const auto texts = [](const TBaseList& Properties) {
    std::vector<std::string> found;
    for (TObject* item : Properties) {
      auto* p = dynamic_cast<TExtendedProperty*>(item);
      found.push_back(p->OwnerType + "/" + p->TypeDesc + ":" + p->OwnerName + "@" + p->Parent +
                      "(" + p->ParentType + ")=" + p->PropValue.ToString());
    }
    return found;
  };
  EXPECT_THAT(texts(Find<TDBSchema>(schema.Schemas(), "sales")->Properties()),
              ::testing::ElementsAre("Schema/Schema:sales@()=Sales area"));
  EXPECT_THAT(texts(Find<TSQL2005User>(schema.Users(), "cert_user")->Properties()),
              ::testing::ElementsAre("User/User:cert_user@()=Signs"));
  // A role's property also says "User".
  EXPECT_THAT(texts(Find<TSQL2005Role>(schema.Roles(), "reporting")->Properties()),
              ::testing::ElementsAre("User/User:reporting@()=Readers"));
  EXPECT_THAT(texts(Find<TSQL2005UDT>(schema.UDTs(), "Phone")->Properties()),
              ::testing::ElementsAre("Type/Type:Phone@()=A phone"));
  // The function's own description is in the recording, and the two added rows join it in the same
  // list. The parent type tells that both belong to a function.
  EXPECT_THAT(texts(Find<TSQLUserFunction>(schema.Functions(), "fnScore")->Properties()),
              ::testing::UnorderedElementsAre("Function/Function:fnScore@()=Doubles",
                                              "Parameter/Parameter:@Value@fnScore(Function)=Input",
                                              "Column/Column:Score@fnScore(Function)=Result"));
  // Diagram properties are kept unless SQL Server compare options leave them out.
  EXPECT_THAT(texts(Find<TSQLView>(schema.Views(), "vCustomers")->Properties()),
              ::testing::Contains("View/View:vCustomers@()=1"));
  for (TObject* item : schema.PartitionSchemes())
    if (auto* scheme = dynamic_cast<TGeneralDefinition*>(item)) {
      // The filegroup row has class 20, the class that partition schemes are looked for under. An
      // id that fits no scheme must not be given to one that happens to be there.
      EXPECT_EQ(scheme->Properties().Count(), 0);
    }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Alias types and schemas belong to the families whose failure ends the load. For the types this
// differs from the CLR statement, whose failure an earlier test shows to be survivable.
TEST_F(TSQL2005ModulesTest, FailingTypeAndSchemaQueriesFailTheLoadWithTheirLabels) {
  struct TCase {
    const char* Prefix;
    const char* Label;
  } cases[] = {
      {"Select t.user_type_id, t.name, s.name as owner,\ndp.name as principal, t.system_type_id",
       "Within:UDTs - Invalid object name"},
      {"Select s.schema_id", "Within:Schema - Invalid object name"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    Connection = Connect(FixtureWith(c.Prefix, [](db::TFixtureEntry& E) {
      E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208};
    }));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr(c.Label));
  }
}

// The names of the schemas are handed on to the function map for translating texts. With the
// family switched off they must not turn up there, even though the schemas may be known from
// elsewhere.
TEST_F(TSQL2005ModulesTest, ASkippedSchemaFamilyLeavesNoNamesForTheTranslator) {
  ObjectFilter = "{Schema}";
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  ASSERT_NE(schema.GetFuncMapList(), nullptr);
  // IndexOf gives a negative number for a name that is not in the list, so less than 0 means
  // absent.
  EXPECT_LT(schema.GetFuncMapList()->SchemaList().IndexOf("sales"), 0);
  // The loader may have no list at all in this situation, which is as good as an empty one.
  // Testing the pointer first lets the check cover both.
  if (Loader->SchemaList()) {
    EXPECT_LT(Loader->SchemaList()->IndexOf("sales"), 0);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Grants on assemblies, collections, broker objects, keys and certificates name their class
// and are held by the securable; only collections belong to a schema.
TEST_F(TSQL2005ModulesTest, GrantsOnDatabaseLevelSecurablesAreHeldByThem) {
  std::unique_ptr<TSchema> first = Load();
  ASSERT_NE(first, nullptr);
  const auto& plain = dynamic_cast<TSQLSvrSchema&>(*first);
  // Class is the number in the first cell of the grant row, and List finds the objects of that
  // class in a loaded schema. The lambdas return references for the same reason as in the test of
  // the family words.
  struct TCase {
    const char* Class;
    std::function<const TBaseList&(const TSQLSvrSchema&)> List;
    const char* Expected;
  } cases[] = {
      {"5", [](auto& S) -> auto& { return S.Assemblies(); }, "CONTROL ASSEMBLY"},
      {"10", [](auto& S) -> auto& { return S.XMLSchemaCollections(); }, "CONTROL XML SCHEMA COLLECTION owned"},
      {"15", [](auto& S) -> auto& { return S.MessageTypes(); }, "CONTROL MESSAGE TYPE"},
      {"16", [](auto& S) -> auto& { return S.Contracts(); }, "CONTROL CONTRACT"},
      {"17", [](auto& S) -> auto& { return S.Services(); }, "CONTROL SERVICE"},
      {"18", [](auto& S) -> auto& { return S.RemoteServiceBindings(); }, "CONTROL REMOTE SERVICE BINDING"},
      {"19", [](auto& S) -> auto& { return S.Routes(); }, "CONTROL ROUTE"},
      {"24", [](auto& S) -> auto& { return S.SymmetricKeys(); }, "CONTROL SYMMETRIC KEY"},
      {"25", [](auto& S) -> auto& { return S.Certificates(); }, "CONTROL CERTIFICATE"},
      {"26", [](auto& S) -> auto& { return S.AsymmetricKeys(); }, "CONTROL ASYMMETRIC KEY"},
  };
  std::vector<std::string> ids;
  for (const TCase& c : cases) {
    ASSERT_GT(c.List(plain).Count(), 0) << c.Expected;
    // The first object of each list is taken as the target. The check further down looks at
    // position 0 again, which works because both loads read the same recorded rows in the same
    // order.
    ids.push_back(std::to_string(dynamic_cast<TBaseObject*>(c.List(plain)[0])->ID()));
  }
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select dp.class", [&](db::TFixtureEntry& E) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      std::vector<db::TDbCell> cells;
      // The cells follow the order of the permission statement: class, type, state, grantee id,
      // grantee type, grantee, then the securable's id in ids[i]. The texts are wrapped as
      // std::string so that the list has one element type and can hold the id as well.
      for (const std::string& cell : {std::string(cases[i].Class), std::string("CL"),
                                      std::string("G"), std::string("6"), std::string("R"),
                                      std::string("reporting"), ids[i], std::string(),
                                      std::string("0"), std::string(), std::string(),
                                      std::string("CONTROL"), std::string("GRANT")})
        cells.push_back(db::TDbCell{false, cell});
      E.Rows.push_back(cells);
    }
  }));
  ASSERT_NE(loaded, nullptr);
  const auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    auto* securable = dynamic_cast<TGeneralDefinition*>(c.List(schema)[0]);
    ASSERT_NE(securable, nullptr);
    // Exactly one grant is expected, so the recording must have none on these objects, and the
    // added row must be attached once.
    ASSERT_EQ(securable->Permissions().Count(), 1);
    auto* p = dynamic_cast<TSQL2005Permission*>(securable->Permissions()[0]);
    EXPECT_EQ(p->ActionName + " " + p->OwnerClass + (p->IncludeOwner ? " owned" : ""), c.Expected);
    EXPECT_EQ(p->User, "reporting");
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// "Loaded" is the closing report of a module family. A family whose statement fails never gets to
// it; one that is cancelled during its rows still makes it, although the load as a whole fails in
// both cases.
TEST_F(TSQL2005ModulesTest, AFailedModuleFamilyReportsNoCompletionAndACancelledOneDoes) {
  struct TCase {
    const char* Prefix;
    const char* Completion;
  } cases[] = {
      {"Select v.object_id", "Views Loaded"},
      {"Select p.object_id", "Procedures Loaded"},
      {"Select f.object_id, f.name, s.name as owner,\ndp.name as principal, f.modify_date,\n",
       "Functions Loaded"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Completion);
    for (const bool fail : {true, false}) {
      std::vector<std::string> seen;
      Connection = Connect(fail ? FixtureWith(c.Prefix,
                                              [](db::TFixtureEntry& E) {
                                                E.Error = db::TDbErrorInfo{"Invalid object name",
                                                                           "42S02", 208};
                                              })
                                : Fixture());
      Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
      Loader->LoadOptions = &options;
      Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
      // Derives the running message from the closing one: the text up to the first blank of "Views
      // Loaded" is "Views", which gives "Loading Views".
      const std::string progress =
          std::string("Loading ") + std::string(c.Completion).substr(0, std::string(c.Completion).find(' '));
      Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
        seen.push_back(Msg);
        // A cancel is answered in the second round alone. In the first the statement itself fails,
        // and the callback does nothing but write the messages down.
        if (!fail && Msg == progress)
          Status = TRunStatus::rsCancel;
      };
      Connection->SetConnection(&info);
      EXPECT_FALSE(Loader->LoadSchema());
      EXPECT_EQ(std::count(seen.begin(), seen.end(), c.Completion), fail ? 0 : 1) << fail;
    }
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// An event notification is not found like other objects of class 1: the row has an empty type and
// no object name, and the name stands in the event cell. The property then names the queue as
// parent.
TEST_F(TSQL2005ModulesTest, AnEventNotificationsPropertyIsFoundByItsNameWithItsQueue) {
  std::unique_ptr<TSchema> first = Load();
  ASSERT_NE(first, nullptr);
  auto* plain = Find<TEventNotification>(dynamic_cast<TSQLSvrSchema&>(*first).EventNotifications(),
                                         "DbDdlNotify");
  ASSERT_NE(plain, nullptr);
  const std::string id = std::to_string(plain->ID());
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select ep.name", [&](db::TFixtureEntry& E) {
    std::vector<db::TDbCell> cells;
    // The cells are in the order of the property statement, with a dash for Null. The id at
    // position 3 is left empty here and filled in below, since the list holds plain character
    // pointers and the id is a std::string from the first load.
    for (const char* cell : {"MS_Description", "Schema changes", "1", "", "", "-", "-", "-",
                             "DbDdlNotify", "-", "-", "-", "-", "nvarchar"})
      cells.push_back(std::string(cell) == "-" ? db::TDbCell{} : db::TDbCell{false, cell});
    cells[3] = db::TDbCell{false, id};
    E.Rows.push_back(cells);
  }));
  ASSERT_NE(loaded, nullptr);
  auto* notification = Find<TEventNotification>(
      dynamic_cast<TSQLSvrSchema&>(*loaded).EventNotifications(), "DbDdlNotify");
  ASSERT_EQ(notification->Properties().Count(), 1);
  auto* p = dynamic_cast<TExtendedProperty*>(notification->Properties()[0]);
  EXPECT_EQ(p->OwnerType, "Event Notification");
  EXPECT_EQ(p->TypeDesc, "Event Notification");
  EXPECT_EQ(p->OwnerName, "DbDdlNotify");
  EXPECT_EQ(p->ParentType, "Queue");
  // Queue name and owner are compared with the notification's own fields and not with fixed texts,
  // so the check is about the two agreeing.
  EXPECT_EQ(p->Parent, notification->QueueName);
  EXPECT_EQ(p->ParentOwner, notification->QueueOwner);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The schemas to include are matched against the owning principal's name when system
// databases are loaded, else against the schema's own name.
TEST_F(TSQL2005ModulesTest, TheSchemaIncludeTestsTheOwnerOnlyWhenSystemDatabasesAreLoaded) {
  for (const bool system : {false, true}) {
    SCOPED_TRACE(system);
    // The value already has its quotes, as it is put into an IN list. The check on " IN (" below
    // shows that it has become part of a condition.
    info.SetSchemaToInclude("'sales'");
    info.LoadSystemDatabases = system;
    Connection = Connect();
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    // The recorded catalog answers the unfiltered statements only: the load stops at the
    // schemas, whose statement is what this test reads.
    EXPECT_FALSE(Loader->LoadSchema());
    const std::vector<std::string> sent = Sent("Select s.schema_id");
    // One statement and no second attempt: the loader does not fall back to the unfiltered text
    // when the filtered one has no answer.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0], HasSubstr(system ? "(dp.name," : "(s.name,"));
    EXPECT_THAT(sent[0], HasSubstr(" IN ("));
    EXPECT_THAT(AlertTexts(*Loader->SchemaAlerts()), HasSubstr("Within:Schema - "));
  }
}

} // namespace
} // namespace orv
