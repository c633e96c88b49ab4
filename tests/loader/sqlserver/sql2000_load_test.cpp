// The SQL Server 7 and 2000 loader on recorded catalogs: each database loads completely from
// its system tables and reloads identically from its snapshot; the data comparison gets its
// reduced schema; bad rows and failing families are reported, and a failed load keeps nothing.

#include "loader/sqlserver/sql2000_load.h"
#include "mapping/data_map_list.h"
#include "model/map_list.h"
#include "model/map_name.h"

#include "core/base_object.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "model/catalog.h"
#include "model/mysql/mysql_schema.h"
#include "project/sqlsvr_options.h"
#include "support/snapshot_text.h"

#include <atomic>
#include <map>
#include "sql_load_fixture.h"

namespace orv {
namespace {

using test::AlertTexts;
using test::ColumnNames;
using test::Find;

// Replays recorded statements and answers through the connection of the base fixture. A test
// changes entries or options, loads, then looks at the schema, the alerts and the statements that
// were sent. Connection and Legacy stay in the fixture after the load so that alerts, trace and
// statements can still be read, also when no schema was kept.
class TSQL2000LoadTest : public test::TSQLLoadFixture {
protected:
  void SetUp() override {
    TSQLLoadFixture::SetUp();
    // The database name turns up in the alerts the tests compare, for example "Database Shop on
    // sqlhost is not supported".
    info.SetDatabase("Shop");
  }
  // The recording is read from its file on each call and returned by value, so a test may change
  // rows, errors or statement texts without touching what another load sees.
  static std::vector<db::TFixtureEntry> Catalog(bool SqlServer7 = false) {
    return db::LoadFixtureFile(test::FixturePath(SqlServer7 ? "sqlserver7/catalog.json"
                                                      : "sqlserver2000/catalog.json"));
  }
  /// The 2000 catalog with the first entry whose statement starts with Prefix changed.
  static std::vector<db::TFixtureEntry> CatalogWith(
      const std::string& Prefix, const std::function<void(db::TFixtureEntry&)>& Change,
      bool SqlServer7 = false) {
    std::vector<db::TFixtureEntry> entries = Catalog(SqlServer7);
    // Entries are taken by reference, so Change edits the vector that is returned. The search
    // stops at the first hit: when several statements share a beginning, the prefix must be long
    // enough to reach the intended one.
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind(Prefix, 0) == 0) {
        Change(entry);
        return entries;
      }
    // A prefix that hits nothing fails the test. Otherwise the unchanged catalog would load and a
    // test of a failure could be run without its failure.
    ADD_FAILURE() << "no catalog statement starts with " << Prefix;
    return entries;
  }
  /// Runs the legacy loader on Entries; Ok tells whether it succeeded.
  std::unique_ptr<TSchema> LoadLegacy(std::vector<db::TFixtureEntry> Entries, bool DataLoad,
                                      bool& Ok) {
    // Connection and loader are made anew for each load, so alerts and sent statements of an
    // earlier load do not mix with the new ones. The object filter goes in after SetConnection and
    // before the load, whose statements depend on it.
    Connection = Connect(std::move(Entries));
    Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
    Legacy->LoadOptions = &options;
    Connection->SetConnection(&info);
    if (!ObjectFilter.empty())
      Connection->SetObjFilter(ObjectFilter);
    Ok = DataLoad ? Legacy->LoadDataSchema() : Legacy->LoadSchema();
    // After a success the schema moves to the caller and Legacy no longer owns it. After a failure
    // null is returned; the alerts stay in Legacy.
    return Ok ? Legacy->TakeSchema() : nullptr;
  }
  // Loads and expects success. Alerts do not count as failure, they are just printed if the load
  // fails, so a test that expects none must check Alerts() itself.
  std::unique_ptr<TSchema> LoadOk(std::vector<db::TFixtureEntry> Entries, bool DataLoad = false) {
    bool ok = false;
    std::unique_ptr<TSchema> schema = LoadLegacy(std::move(Entries), DataLoad, ok);
    EXPECT_TRUE(ok) << AlertTexts(*Legacy->SchemaAlerts()) << Legacy->ErrorMsg();
    return schema;
  }
  std::string Alerts() const { return AlertTexts(*Legacy->SchemaAlerts()); }

  // Public in the loader and kept here so that tests can read its flags, trace and alerts after
  // the load, or build it by hand when something must be set before the load that LoadLegacy has
  // no parameter for.
  std::unique_ptr<TSQLLoad> Legacy;
};

// The first permission of User on Column, or null. An empty Column asks for the grant on the whole
// object, so the two kinds are never confused in a check.
TSQLPermission* Permission(const TBaseList& List, const std::string& User,
                           const std::string& Column) {
  for (TObject* item : List)
    if (auto* p = dynamic_cast<TSQLPermission*>(item); p && p->User == User && p->Column == Column)
      return p;
  return nullptr;
}

// Looks a property up by its value, as several properties in one list may share a name such as
// MS_Description. Null when none has that value.
TExtendedProperty* Property(const TBaseList& List, const std::string& Value) {
  for (TObject* item : List)
    if (auto* p = dynamic_cast<TExtendedProperty*>(item); p && p->PropValue.ToString() == Value)
      return p;
  return nullptr;
}

TEST_F(TSQL2000LoadTest, ASqlServer2000DatabaseLoadsCompletelyAndReloadsFromItsSnapshot) {
  std::unique_ptr<TSchema> loaded = LoadOk(Catalog());
  ASSERT_NE(loaded, nullptr);
  // The cast to a reference throws if the loaded schema is of another class, so the test fails
  // here and does not go on with a wrong object.
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_EQ(schema.ServerVersion, "SQL Server 2000");
  EXPECT_EQ(schema.SchemaVersion, TSQLServerVersion::sv8);
  EXPECT_EQ(schema.CompatSchemaVersion, TSQLServerVersion::sv8);
  EXPECT_FALSE(schema.InCompatMode);
  EXPECT_FALSE(schema.IgnoreExtendedProperties);
  EXPECT_EQ(schema.DatabaseFilename,
            "C:\\Program Files\\Microsoft SQL Server\\MSSQL\\data\\Shop_Data.MDF");
  EXPECT_EQ(Alerts(), "");

  // Tables with their file groups; the text group stays only where a text column is.
  ASSERT_EQ(schema.Tables().Count(), 4);
  auto* customers = Find<TSQL2000Table>(schema.Tables(), "Customers");
  auto* orders = Find<TSQL2000Table>(schema.Tables(), "Orders");
  // The name holds a closing bracket, the character that ends a quoted name in SQL Server, so it
  // shows that such a name comes through the load unharmed.
  auto* odd = Find<TSQL2000Table>(schema.Tables(), "Odd]Name");
  auto* payments = Find<TSQL2000Table>(schema.Tables(), "Payments");
  ASSERT_TRUE(customers && orders && odd && payments);
  EXPECT_EQ(customers->FileGroup, "PRIMARY");
  EXPECT_EQ(customers->TextFileGroup, "TEXTGROUP");
  EXPECT_EQ(odd->FileGroup, "");
  EXPECT_EQ(payments->GetOwner(), "sales");
  EXPECT_EQ(payments->FileGroup, "SECONDARY");

  // Columns: identity, computed, ROWGUIDCOL, sysname, user types, defaults and rules.
  ASSERT_EQ(customers->Columns().Count(), 9);
  auto* id = Find<TSQL2000Column>(customers->Columns(), "CustomerID");
  auto* name = Find<TSQL2000Column>(customers->Columns(), "Name");
  auto* region = Find<TSQL2000Column>(customers->Columns(), "Region");
  auto* phone = Find<TSQL2000Column>(customers->Columns(), "Phone");
  auto* score = Find<TSQL2000Column>(customers->Columns(), "Score");
  auto* guid = Find<TSQL2000Column>(customers->Columns(), "RowGuid");
  auto* login = Find<TSQL2000Column>(customers->Columns(), "LoginName");
  ASSERT_TRUE(id && name && region && phone && score && guid && login);
  EXPECT_TRUE(id->Identity);
  EXPECT_EQ(id->IdentitySettings, "(1, 1)");
  EXPECT_EQ(name->GetDataType(), "nvarchar");
  EXPECT_EQ(name->Precision, 0);
  EXPECT_EQ(name->Collation, "SQL_Latin1_General_CP1_CI_AS");
  EXPECT_EQ(region->GetDefaultName(), "DF_Customers_Region");
  EXPECT_EQ(region->GetDefaultOwner(), "dbo");
  EXPECT_EQ(region->DefaultValue, "('NW')");
  // A column of an alias type has no data type name of its own: it keeps the type's number and the
  // base type, and the link to the type object is checked further down. Compare sysname below,
  // which keeps its name and has the number -1, as a built-in type has.
  EXPECT_EQ(phone->GetDataType(), "");
  EXPECT_EQ(phone->UDTType, 257);
  EXPECT_EQ(phone->BaseType, "varchar");
  EXPECT_EQ(phone->RuleName, "rule_Phone");
  EXPECT_EQ(score->Precision, 10);
  EXPECT_EQ(score->Scale, 2);
  EXPECT_EQ(score->GetDefaultName(), "default_Zero");
  // A default bound from a stand-alone object is given by the quoted name of that object, whereas
  // the Region column above, with a default constraint, holds the expression itself.
  EXPECT_EQ(score->DefaultValue, "[dbo].[default_Zero]");
  EXPECT_EQ(score->RuleName, "rule_Positive");
  EXPECT_TRUE(guid->GUIDCol);
  EXPECT_EQ(login->GetDataType(), "sysname");
  EXPECT_EQ(login->BaseType, "nvarchar");
  EXPECT_EQ(login->UDTType, -1);
  auto* order_id = Find<TSQL2000Column>(orders->Columns(), "OrderID");
  auto* with_tax = Find<TSQL2000Column>(orders->Columns(), "TotalWithTax");
  auto* comment = Find<TSQL2000Column>(orders->Columns(), "Comment");
  ASSERT_TRUE(order_id && with_tax && comment);
  // Seed and increment in one text: the numbering starts at 100 and goes up by 5.
  EXPECT_EQ(order_id->IdentitySettings, "(100, 5)");
  EXPECT_TRUE(order_id->NotForReplication);
  EXPECT_TRUE(with_tax->Computed);
  EXPECT_EQ(with_tax->ComputedValue(), "([Total] * 1.2)");
  // A default longer than one syscomments row is one column with the whole text.
  EXPECT_EQ(orders->Columns().Count(), 8);
  // The text has 3998 letters plus two characters on either side, 4002 in all. A syscomments row
  // holds at most 4000, so it came in two pieces that had to be joined.
  EXPECT_EQ(comment->DefaultValue, "('" + std::string(3998, 'x') + "')");
  EXPECT_EQ(orders->TextFileGroup, "");

  // Check constraints, stand-alone defaults and rules.
  auto* score_check = Find<TConstraint>(customers->CheckConstraints(), "CK_Customers_Score");
  ASSERT_NE(score_check, nullptr);
  EXPECT_EQ(score_check->CheckClause, "([Score] >= 0)");
  EXPECT_TRUE(score_check->NotTrusted);
  ASSERT_EQ(orders->CheckConstraints().Count(), 1);
  auto* status = orders->CheckConstraints().As<TConstraint>(0);
  EXPECT_TRUE(status->Disabled);
  // The first piece is full with 4000 characters and the rest has 20, so the joined clause must be
  // 4020 characters long. A lost or doubled piece would change the size.
  EXPECT_EQ(status->CheckClause.size(), 4000u + std::string(", 'NEW', 'SHIPPED'))").size());
  ASSERT_EQ(schema.Defaults().Count(), 1);
  EXPECT_EQ(schema.Defaults().As<TSQLDefault>(0)->Definition(), "CREATE DEFAULT default_Zero AS 0");
  ASSERT_EQ(schema.Rules().Count(), 2);

  // Indexes and keys; the full-text index has its catalog, key index and columns.
  auto* pk = Find<TSQLIndex>(customers->Indexes(), "PK_Customers");
  ASSERT_NE(pk, nullptr);
  EXPECT_TRUE(pk->IsPrimaryKey);
  EXPECT_EQ(pk->IndexType, TIndexType::itPrimary);
  EXPECT_EQ(pk->FillFactor, 90);
  auto* by_date = Find<TSQLIndex>(orders->Indexes(), "IX_Orders_Date");
  ASSERT_NE(by_date, nullptr);
  // The order of the columns is part of the index, so the text is compared as a whole; the
  // direction is shown for the descending column.
  EXPECT_EQ(ColumnNames(by_date->Columns()), "OrderDate DESC,CustomerID");
  EXPECT_TRUE(by_date->PadIndex);
  EXPECT_TRUE(by_date->NoRecompute);
  // Statistics are kept in the list of indexes and told apart by a flag. They have no file group
  // of their own, hence the empty text.
  auto* statistic = Find<TSQLIndex>(orders->Indexes(), "ST_Orders_Total");
  ASSERT_NE(statistic, nullptr);
  EXPECT_TRUE(statistic->Statistic);
  EXPECT_EQ(statistic->IndexGroup, "");
  // The unique constraint is kept among the constraints, while the primary key of Customers was
  // found among the indexes. Code that wants all keys of a table has to look in both lists.
  ASSERT_EQ(orders->Constraints().Count(), 1);
  auto* unique = orders->Constraints().As<TSQL2000Constraint>(0);
  EXPECT_EQ(unique->ConstraintType, TConstraintType::ctUnique);
  EXPECT_EQ(ColumnNames(unique->Columns()), "OrderNumber");
  ASSERT_EQ(customers->FullTextIndexes().Count(), 1);
  auto* full_text = customers->FullTextIndexes().As<TSQLFullTextIndex>(0);
  EXPECT_EQ(full_text->Catalog, "ShopCatalog");
  EXPECT_TRUE(full_text->Active);
  EXPECT_EQ(full_text->UniqueIndex, "PK_Customers");
  ASSERT_EQ(full_text->FullTextColumns().Count(), 1);
  EXPECT_EQ(full_text->FullTextColumns().As<TSQLFullTextColumn>(0)->Language, 1033);
  // Tables without full-text columns get no empty index.
  EXPECT_TRUE(orders->FullTextIndexes().Empty());
  ASSERT_EQ(schema.Catalogs().Count(), 1);
  EXPECT_EQ(schema.Catalogs().As<TCatalog>(0)->Principal(), "dbo");

  // Foreign keys with their column pairs and actions.
  ASSERT_EQ(payments->ForeignKeys().Count(), 1);
  auto* fk = payments->ForeignKeys().As<TForeignKey>(0);
  // The reference is the loaded table object itself and not just its name, so the address can be
  // compared.
  EXPECT_EQ(fk->RefTable, orders);
  EXPECT_EQ(fk->UpdateAction, TReferentialAction::raCascade);
  EXPECT_TRUE(fk->NotReplicated);
  EXPECT_EQ(ColumnNames(fk->Columns()), "OrderID");
  EXPECT_EQ(ColumnNames(fk->References()), "OrderID");

  // Views with their index and triggers; procedures, numbered ones and encrypted ones.
  auto* customer_orders = Find<TSQLView>(schema.Views(), "vCustomerOrders");
  auto* view_payments = Find<TSQLView>(schema.Views(), "vPayments");
  ASSERT_TRUE(customer_orders && view_payments);
  EXPECT_TRUE(customer_orders->SchemaBound);
  EXPECT_EQ(ColumnNames(Find<TSQLIndex>(customer_orders->Indexes(), "IX_vCustomerOrders")->Columns()),
            "CustomerID,OrderID");
  ASSERT_EQ(view_payments->Triggers().Count(), 1);
  auto* get_orders = Find<TSQLStoredProcedure>(schema.Procedures(), "usp_GetOrders");
  auto* numbered = Find<TSQLStoredProcedure>(schema.Procedures(), "usp_Numbered");
  auto* secret = Find<TSQLStoredProcedure>(schema.Procedures(), "usp_Secret");
  ASSERT_TRUE(get_orders && numbered && secret);
  EXPECT_GT(get_orders->Definition().size(), 4000u);
  EXPECT_NE(get_orders->Definition().find("WHERE o.CustomerID = @CustomerID"), std::string::npos);
  // The numbered procedures of one name form one object, whose definition holds their texts in the
  // order of the numbers.
  EXPECT_LT(numbered->Definition().find(";1"), numbered->Definition().find(";2"));
  EXPECT_TRUE(secret->Encrypted);
  // The text of an encrypted procedure is not readable, so a fixed placeholder stands in the
  // definition and the flag says why.
  EXPECT_EQ(secret->Definition(), kSql2000EncryptedDefinition);
  EXPECT_FALSE(secret->Quoted);
  EXPECT_TRUE(secret->HasExtDef());

  // Functions of the three kinds; triggers on their tables.
  EXPECT_EQ(Find<TSQLUserFunction>(schema.Functions(), "fn_Tax")->FunctionType,
            TFunctionType::ftScalar);
  auto* orders_of = Find<TSQLUserFunction>(schema.Functions(), "fn_OrdersOf");
  EXPECT_EQ(orders_of->FunctionType, TFunctionType::ftInline);
  EXPECT_TRUE(orders_of->SchemaBound);
  // The text of this function comes in two pieces that meet at the line break before RETURN. The
  // search runs across that place, so a separator added between the pieces, or a missing one,
  // would be noticed.
  EXPECT_NE(orders_of->Definition().find("RETURNS TABLE WITH SCHEMABINDING AS\r\nRETURN"),
            std::string::npos);
  EXPECT_EQ(Find<TSQLUserFunction>(schema.Functions(), "fn_Report")->FunctionType,
            TFunctionType::ftTable);
  auto* audit = Find<TSQLTrigger>(orders->Triggers(), "trg_Orders_Audit");
  ASSERT_NE(audit, nullptr);
  EXPECT_EQ(audit->Definition(),
            "CREATE TRIGGER trg_Orders_Audit ON dbo.Orders FOR INSERT, UPDATE AS\r\nSET NOCOUNT ON\r\n");
  auto* hidden = Find<TSQLTrigger>(customers->Triggers(), "trg_Customers_Secret");
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->Encrypted);

  // Alias types, users, roles.
  auto* amount = Find<TSQL2000UDT>(schema.UDTs(), "Amount");
  auto* phone_type = Find<TSQL2000UDT>(schema.UDTs(), "PhoneNumber");
  ASSERT_TRUE(amount && phone_type);
  EXPECT_EQ(amount->Precision, 12);
  EXPECT_EQ(amount->GetDefaultName(), "default_Zero");
  EXPECT_EQ(phone_type->Precision, 0);
  EXPECT_EQ(phone_type->RuleName, "rule_Phone");
  // The column points to the loaded type object. Types are read after the columns, so this link is
  // made once both are there and not while the column is read.
  EXPECT_EQ(phone->UDT, phone_type);
  ASSERT_EQ(schema.Users().Count(), 3);
  EXPECT_EQ(Find<TSQLUser>(schema.Users(), "report_user")->Login()->GetName(), "report_user");
  // The login may differ from the user name: here it carries a domain, so it cannot have been
  // copied from the user.
  EXPECT_EQ(Find<TSQLUser>(schema.Users(), "app_user")->Login()->GetName(), "SHOP\\app_user");
  ASSERT_EQ(schema.Roles().Count(), 2);
  auto* sales = Find<TSQLRole>(schema.Roles(), "sales_role");
  ASSERT_NE(sales, nullptr);
  ASSERT_EQ(sales->Users().Count(), 3);
  // The quote in the member's name is doubled, as it has to be inside a SQL string. Code that
  // searches the member list must use the doubled form.
  EXPECT_GE(sales->Users().IndexOf("O''Brien"), 0);
  EXPECT_TRUE(Find<TSQLRole>(schema.Roles(), "app_role")->AppRole);

  // Object and column permissions: bit k names the column at position k.
  auto* whole = Permission(customers->Permissions(), "sales_role", "");
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(whole->IncludeOwner);
  EXPECT_EQ(whole->OwnerClass, "OBJECT");
  EXPECT_NE(Permission(customers->Permissions(), "app_user", "Name"), nullptr);
  EXPECT_NE(Permission(customers->Permissions(), "app_user", "Email"), nullptr);
  // One grant on the whole table and two on single columns. A mask that names several columns
  // becomes one permission for each column.
  EXPECT_EQ(customers->Permissions().Count(), 3);
  EXPECT_NE(Permission(odd->Permissions(), "report_user", "Label"), nullptr);
  ASSERT_EQ(view_payments->Permissions().Count(), 2);
  EXPECT_NE(Permission(view_payments->Permissions(), "report_user", "PaymentID"), nullptr);
  EXPECT_NE(Permission(view_payments->Permissions(), "report_user", "OrderID"), nullptr);
  EXPECT_EQ(secret->Permissions().As<TSQLPermission>(0)->ProtectType, 206);
  EXPECT_EQ(orders_of->Permissions().Count(), 1);

  // Extended properties on the database, types, users, tables, keys, columns, indexes,
  // views, parameters and triggers; a property of an object not loaded is dropped.
  ASSERT_EQ(schema.Properties().Count(), 1);
  // The properties of the database are held by one object in the list, so the first count is that
  // of the holder and the second that of the properties.
  EXPECT_EQ(schema.Properties().As<TSQLDatabaseProperties>(0)->Properties().Count(), 1);
  EXPECT_EQ(amount->Properties().Count(), 0);
  EXPECT_EQ(phone_type->Properties().Count(), 1);
  auto* key_property = Property(customers->Properties(), "Customer''s key");
  ASSERT_NE(key_property, nullptr);
  EXPECT_EQ(key_property->OwnerType, "Constraint");
  // A property of an index that backs a key is filed under the constraint and says which sort of
  // key it is. The quote in its value is doubled, as in the role member above.
  EXPECT_EQ(key_property->TypeDesc, "Primary Key");
  EXPECT_EQ(key_property->Parent, "Customers");
  EXPECT_EQ(key_property->OwnerName, "PK_Customers");
  auto* column_property = Property(customers->Properties(), "Contact e-mail");
  ASSERT_NE(column_property, nullptr);
  EXPECT_EQ(column_property->OwnerType, "Column");
  EXPECT_EQ(column_property->OwnerName, "Email");
  EXPECT_NE(Property(orders->Properties(), "Order date index"), nullptr);
  EXPECT_NE(Property(view_payments->Properties(), "Payments view"), nullptr);
  EXPECT_NE(Property(get_orders->Properties(), "Customer filter"), nullptr);
  EXPECT_NE(Property(audit->Properties(), "Audit trigger"), nullptr);

  // Dependencies kept with both ids; the trigger's row is passed over.
  ASSERT_EQ(schema.DependencyList().Count(), 5);
  auto* first = schema.DependencyList().As<TDependency>(0);
  // The ids are those of the loaded objects, so a dependency can be followed by looking up the id.
  // The view is the referencing side, the table the referenced one.
  EXPECT_EQ(first->ReferencingID, customer_orders->ID());
  EXPECT_EQ(first->ReferencedID, customers->ID());

  // The diagram with its binary values as hex text.
  ASSERT_EQ(schema.Diagrams().Count(), 1);
  auto* diagram = schema.Diagrams().As<TDiagram>(0);
  EXPECT_EQ(diagram->GetName(), "Shop overview");
  // Two hex digits for each byte, without a prefix: the three bytes 01, AB and FF give six
  // characters.
  EXPECT_EQ(diagram->DSRefData, "01ABFF");
  EXPECT_EQ(diagram->SchemaData, "D0CF11");
  EXPECT_EQ(diagram->Version, "7");

  ExpectSnapshotRoundTrip(schema);
}

// The comparison renames a SQL Server 2000 side's definitions through its function map, for a
// schema and for a data comparison alike.
TEST_F(TSQL2000LoadTest, TheProjectsNameMapReachesTheFunctionMap) {
  // The map is declared outside the loop and handed to the loaders by pointer, so it outlives both
  // of them. It is made active before use.
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("dbo");
  item->SetTargetName("shop");
  // A data comparison's load hands the same pairs on.
  for (const bool data_load : {false, true}) {
    SCOPED_TRACE(data_load);
    Connection = Connect(Catalog());
    Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
    Legacy->LoadOptions = &options;
    // The map must be set before the load. The loader is built step by step here because
    // LoadLegacy has no place for it.
    Legacy->SetMapList(&map);
    Connection->SetConnection(&info);
    ASSERT_TRUE(data_load ? Legacy->LoadDataSchema() : Legacy->LoadSchema())
        << AlertTexts(*Legacy->SchemaAlerts());
    const TDataMapList* functions = Legacy->Schema()->GetFuncMapList();
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->MapNames().Count(), 1);
    EXPECT_EQ(functions->MapNames().Item(0)->SrcName, "dbo");
    EXPECT_EQ(functions->MapNames().Item(0)->TgtName, "shop");
  }
}

// The database facts the driver reads before the families, and the options it applies there.
TEST_F(TSQL2000LoadTest, ThePreparationSaysWhatItCouldNotReadAndAppliesTheOptions) {
  // Turns an entry into an answer with an error, as from a server that does not allow the
  // statement. It is used for two statements whose failure does not end the load, which LoadOk
  // confirms.
  const auto refused = [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{};
    E.Error->Message = "Permission denied";
  };
  std::unique_ptr<TSchema> no_file = LoadOk(CatalogWith("Select filename From sysfiles", refused));
  ASSERT_NE(no_file, nullptr);
  // A file name that could not be read is replaced by a fixed text. When the count of properties
  // cannot be read, the schema is told to ignore extended properties.
  EXPECT_EQ(dynamic_cast<TSQL2000Schema&>(*no_file).DatabaseFilename, "Unknown filename");
  std::unique_ptr<TSchema> no_properties =
      LoadOk(CatalogWith("Select Count(*) From sysproperties", refused));
  ASSERT_NE(no_properties, nullptr);
  EXPECT_TRUE(dynamic_cast<TSQL2000Schema&>(*no_properties).IgnoreExtendedProperties);

  options.SetOptionsType(TOptionsType::otSSComp);
  auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(options.GetCompareOptions());
  ASSERT_NE(compare, nullptr);
  compare->IgnoreOwners = true;
  options.LoadOptions()->SlowConnection = true;
  // Set to false so that the true expected below can come only from the load option: the loader
  // writes it into the caller's connection info.
  info.IsSlowConnect = false;
  // The options stay set in the fixture for this third load. Ignoring owners gives a warning about
  // duplicates, but the load still succeeds.
  ASSERT_NE(LoadOk(Catalog()), nullptr);
  EXPECT_TRUE(Legacy->IgnoreOwners);
  EXPECT_TRUE(info.IsSlowConnect) << "a slow connection is asked for before the open";
  EXPECT_NE(Alerts().find("Within:Schema Generation - Schema/Owners are ignored. Duplicate objects "
                          "may occur and scripts may not deploy as expected."),
            std::string::npos)
      << Alerts();
}

TEST_F(TSQL2000LoadTest, ASqlServer7DatabaseLoadsWithoutTheFeaturesOfLaterServers) {
  std::unique_ptr<TSchema> loaded = LoadOk(Catalog(/*SqlServer7=*/true));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_EQ(schema.ServerVersion, "SQL Server 7.0");
  EXPECT_EQ(schema.SchemaVersion, TSQLServerVersion::sv7);
  EXPECT_EQ(schema.CompatSchemaVersion, TSQLServerVersion::sv7);
  // No compatibility levels on 7: no warning. No sysproperties, no sysfiles question.
  EXPECT_FALSE(schema.InCompatMode);
  EXPECT_TRUE(schema.IgnoreExtendedProperties);
  EXPECT_EQ(schema.DatabaseFilename, "");
  EXPECT_EQ(Alerts(), "");
  // An empty list means that no statement with this beginning was sent. That is stronger than
  // looking at the schema, which would also be empty if the server had simply returned no rows.
  EXPECT_TRUE(Sent("select Count(*) From dbo.sysproperties").empty());
  EXPECT_EQ(Connection->ActualVersion, "7.00.1063");

  auto* customers = Find<TSQL2000Table>(schema.Tables(), "Customers");
  auto* orders = Find<TSQL2000Table>(schema.Tables(), "Orders");
  ASSERT_TRUE(customers && orders);
  // Checked for each column of the table, because SQL Server 7 has no collation for a single
  // column and a text here would have been made up.
  for (TObject* item : customers->Columns())
    EXPECT_EQ(static_cast<TColumn*>(item)->Collation, "");
  EXPECT_TRUE(customers->FullTextIndexes().Empty());
  EXPECT_EQ(ColumnNames(Find<TSQLIndex>(orders->Indexes(), "IX_Orders_Date")->Columns()),
            "OrderDate,CustomerID");
  // Not ascending but "not applicable": the server has no descending index columns, so no
  // direction is recorded and none is shown in the text above.
  EXPECT_EQ(Find<TSQLIndex>(orders->Indexes(), "IX_Orders_Date")
                ->Columns()
                .As<TConstraintCol>(0)
                ->SortDir,
            TSortDirection::sdNA);
  EXPECT_TRUE(schema.Functions().Empty());
  EXPECT_EQ(schema.Procedures().Count(), 2);
  EXPECT_EQ(orders->Triggers().Count(), 1);
  EXPECT_EQ(Find<TSQLRole>(schema.Roles(), "sales_role")->Users().Count(), 3);
  ASSERT_EQ(schema.Diagrams().Count(), 1);
  EXPECT_EQ(schema.Diagrams().As<TDiagram>(0)->SchemaGUID,
            "{EA3E6268-D998-11CE-9454-00AA00A3F36E}");
  ExpectSnapshotRoundTrip(schema);
}

TEST_F(TSQL2000LoadTest, ADatabaseAtAnOlderCompatibilityLevelIsLoadedWithAWarning) {
  // 65 is older than SQL Server 7; the level table alone would call it a 2016 database.
  for (const char* level : {"70", "65"}) {
    SCOPED_TRACE(level);
    std::unique_ptr<TSchema> loaded =
        LoadOk(CatalogWith("SELECT cmptlevel", [&](db::TFixtureEntry& E) {
          // Only the one cell with the level is changed, so the database still answers as SQL
          // Server 2000. Both levels end as version 7, the oldest one the loader knows, and both
          // give the warning.
          E.Rows[0][0] = db::TDbCell{false, level};
        }));
    ASSERT_NE(loaded, nullptr);
    auto* schema = dynamic_cast<TSQL2000Schema*>(loaded.get());
    ASSERT_NE(schema, nullptr);
    EXPECT_TRUE(schema->InCompatMode);
    EXPECT_EQ(schema->CompatSchemaVersion, TSQLServerVersion::sv7);
    EXPECT_NE(Alerts().find("Shop is configured as a SQL Server 7.0 database instead of SQL "
                            "Server 2000 database"),
              std::string::npos)
        << Alerts();
  }
}

TEST_F(TSQL2000LoadTest, TheCompatibilityConversionPicksTheClassOfTheLevel) {
  // The class expected for a level. Versions 7 and 2000 share a class, so those two cases check
  // that the schema is still of that class and still filled.
  struct TCase {
    TSQLServerVersion Level;
    const char* Class;
  } cases[] = {{TSQLServerVersion::sv8, "TSQL2000Schema"},
               {TSQLServerVersion::sv7, "TSQL2000Schema"},
               {TSQLServerVersion::sv16, "TSQL2016Schema"},
               {TSQLServerVersion::sv17, "TSQL2017Schema"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    Connection = Connect(Catalog());
    Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
    Legacy->LoadOptions = &options;
    Connection->SetConnection(&info);
    ASSERT_TRUE(Legacy->LoadSchema()) << Alerts();
    Legacy->ConvertToCompatSchema(c.Level);
    // Schema() is asked again after the conversion. An object cannot change its class, so a schema
    // of another class is another object and a pointer taken before may be stale. The four tables
    // have to be found in the new one.
    ASSERT_NE(Legacy->Schema(), nullptr);
    EXPECT_EQ(Legacy->Schema()->ClassName(), c.Class);
    EXPECT_EQ(Legacy->Schema()->Tables().Count(), 4);
  }
}

// No views: neither their rows nor their texts are asked for, and the view's trigger finds no
// parent. A trigger whose parent is no table (TableTrigger Null) is looked for among the views;
// a type bound to a default that was not loaded names none.
TEST_F(TSQL2000LoadTest, MissingParentsAndDefaultsLeaveTriggersAndTypesWithout) {
  std::vector<db::TFixtureEntry> entries = Catalog();
  // The tests on an entry are independent of each other, and several entries can be changed in one
  // pass. Cells are addressed by row and column of the recording, so these numbers must be
  // adjusted if the recording is made again.
  for (db::TFixtureEntry& entry : entries) {
    if (entry.Sql.rfind("Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'V'", 0) == 0)
      entry.Rows = {{db::TDbCell{false, "0"}}};
    if (entry.Sql.find("as TableTrigger,") != std::string::npos)
      entry.Rows[1][6] = db::TDbCell{true, ""}; // trg_Orders_Audit
    if (entry.Sql.rfind("Select systypes.xusertype", 0) == 0)
      entry.Rows[1][8] = db::TDbCell{false, "999"}; // Amount
    if (entry.Sql.find("And (sysobjects.id = 533576939)") != std::string::npos)
      entry.Rows[1][1] = db::TDbCell{true, ""}; // the audit trigger's second text row
  }
  std::unique_ptr<TSchema> loaded = LoadOk(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_TRUE(schema.Views().Empty());
  // Views share the beginning of their statement with other modules, so the sent statements are
  // searched for the part that belongs to views alone.
  for (const std::string& sql : Sent("Select sysobjects.id, sysobjects.name as objectname"))
    EXPECT_EQ(sql.find("as SchemaBound,\nCase When sysobjects.status"), std::string::npos) << sql;
  for (const std::string& sql : Sent("Select sysobjects.id, syscomments.text"))
    EXPECT_EQ(sql.find("xtype = 'V'"), std::string::npos) << sql;
  // The trigger is dropped because neither a table nor a view was found for it, yet its missing
  // text piece is still reported. The other trigger, on Customers, is not affected.
  EXPECT_TRUE(Find<TSQL2000Table>(schema.Tables(), "Orders")->Triggers().Empty());
  EXPECT_NE(Alerts().find("trg_Orders_Audit Definition is Null"), std::string::npos) << Alerts();
  EXPECT_EQ(Find<TSQL2000Table>(schema.Tables(), "Customers")->Triggers().Count(), 1);
  auto* amount = Find<TSQL2000UDT>(schema.UDTs(), "Amount");
  ASSERT_NE(amount, nullptr);
  // The bound default cannot be found under the id 999, so the name stays empty. The rest of the
  // type is kept, as its precision of 12 shows.
  EXPECT_EQ(amount->GetDefaultName(), "");
  EXPECT_EQ(amount->Precision, 12);
}

// A property without its name or value is told, naming the kind of its owner, and kept with
// an empty text; the rows after it still find their owners.
TEST_F(TSQL2000LoadTest, AnExtendedPropertyWithoutNameOrValueIsToldAndKept) {
  std::unique_ptr<TSchema> loaded =
      LoadOk(CatalogWith("Select sysproperties.name", [](db::TFixtureEntry& E) {
        E.Rows[1][1] = db::TDbCell{true, ""}; // the phone number type's value
        E.Rows[3][0] = db::TDbCell{true, ""}; // the Customers table's name
      }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_NE(Alerts().find("Type Extended Property Value for MS_Description is Null"),
            std::string::npos)
      << Alerts();
  EXPECT_NE(Alerts().find("Table Extended Property Name is Null"), std::string::npos) << Alerts();
  auto* phone_type = Find<TSQL2000UDT>(schema.UDTs(), "PhoneNumber");
  ASSERT_EQ(phone_type->Properties().Count(), 1);
  // The property exists with an empty value. Dropping it would lose the fact that the type has a
  // property at all.
  EXPECT_EQ(phone_type->Properties().As<TExtendedProperty>(0)->PropValue.ToString(), "");
  auto* customers = Find<TSQL2000Table>(schema.Tables(), "Customers");
  // These two come from rows beyond the damaged ones and must be found on their own table. That
  // would fail if a bad row had stopped the reading or moved the owners.
  EXPECT_NE(Property(customers->Properties(), "Customers of the shop"), nullptr);
  EXPECT_NE(Property(customers->Properties(), "Contact e-mail"), nullptr);
}

// Stand-alone defaults and rules load without any table, a shipped one marked as the
// server's; a Null name is told with the text as it stands.
TEST_F(TSQL2000LoadTest, StandAloneDefaultsAndRulesLoadWithoutTables) {
  std::vector<db::TFixtureEntry> entries = Catalog();
  for (db::TFixtureEntry& entry : entries) {
    // The table statement is answered with no rows. It is not an error, so the load continues with
    // the families that do not depend on tables.
    if (entry.Sql.rfind("Select sysobjects.id, sysobjects.name, User_Name", 0) == 0)
      entry.Rows.clear();
    if (entry.Sql.find("as typeorder, xtype,") != std::string::npos) {
      entry.Rows[9][11] = db::TDbCell{false, "1"};  // default_Zero shipped
      entry.Rows[11][1] = db::TDbCell{true, ""};    // rule_Phone without its name
    }
  }
  std::unique_ptr<TSchema> loaded = LoadOk(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_TRUE(schema.Tables().Empty());
  ASSERT_EQ(schema.Defaults().Count(), 1);
  EXPECT_TRUE(schema.Defaults().As<TSQLDefault>(0)->SystemObject());
  // The rule without a name is still counted: there are two rules in the recording and two in the
  // schema.
  ASSERT_EQ(schema.Rules().Count(), 2);
  EXPECT_NE(Alerts().find(" - Name is Null for a Rule  \n"), std::string::npos) << Alerts();
  // With no tables loaded, the column statement is not even sent, just like the one for the
  // foreign keys below.
  EXPECT_TRUE(Sent("Select sysobjects.id, syscolumns.colid").empty());
  EXPECT_TRUE(Sent("Select owner.id").empty()) << "no tables, no foreign keys to ask for";
}

// The column order option reaches the loaded schema, which sorts its columns by it.
TEST_F(TSQL2000LoadTest, TheColumnOrderOptionReachesTheLoadedSchema) {
  options.SetOptionsType(TOptionsType::otSSComp);
  ASSERT_NE(options.TableOptions(), nullptr);
  for (const TSortColumnsBy order : {TSortColumnsBy::scColumnName, TSortColumnsBy::scColumnPos}) {
    // The loader reads the option at each load, so changing it between two loads of the same
    // fixture is enough. Name order comes first here, so the second round also shows that nothing
    // of the first remains.
    options.TableOptions()->SortColumnsBy = order;
    std::unique_ptr<TSchema> loaded = LoadOk(Catalog());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(dynamic_cast<TSQL2000Schema&>(*loaded).SortColsByName,
              order == TSortColumnsBy::scColumnName);
  }
}

// Ignoring collations asks the server for none.
TEST_F(TSQL2000LoadTest, IgnoringCollationsAsksForNone) {
  options.SetOptionsType(TOptionsType::otSSComp);
  options.TableOptions()->IgnoreCollation = true;
  // The exact piece of the statement that asks for the collation. It is also used to find the
  // place for the replacement, so it has to agree with the recording character by character.
  const std::string asked = "Case When (syscolumns.xusertype = syscolumns.xtype) and "
                            "(syscolumns.iscomputed <> 1) Then syscolumns.collation Else Null "
                            "End as collation,";
  std::unique_ptr<TSchema> loaded =
      LoadOk(CatalogWith("Select sysobjects.id, syscolumns.colid", [&](db::TFixtureEntry& E) {
        // The recorded statement is edited to the text the loader sends under this option. If the
        // piece were not found, replace would throw because of its position, and the test would
        // fail rather than pass unnoticed.
        E.Sql.replace(E.Sql.find(asked), asked.size(), "null as collation,");
      }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(Legacy->IgnoreCollationOrder);
  ASSERT_EQ(Sent("Select sysobjects.id, syscolumns.colid").size(), 1u);
  EXPECT_NE(Sent("Select sysobjects.id, syscolumns.colid")[0].find("null as collation,"),
            std::string::npos);
}

// A schema the caller set is loaded into as it stands; one of another dialect is refused,
// naming the database and the server, and is not kept.
TEST_F(TSQL2000LoadTest, ACallersSchemaIsLoadedIntoAndOneOfAnotherKindIsRefused) {
  Connection = Connect(Catalog());
  Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
  Legacy->LoadOptions = &options;
  Connection->SetConnection(&info);
  // The name set here marks the object. If the loader put its own schema in place of the caller's,
  // or filled in the server name over it, the text would be gone after the load.
  auto own = std::make_unique<TSQL2000Schema>();
  own->ServerName = "as set";
  Legacy->SetSchema(std::move(own));
  ASSERT_TRUE(Legacy->LoadSchema()) << Alerts();
  EXPECT_EQ(dynamic_cast<TSQL2000Schema&>(*Legacy->Schema()).ServerName, "as set");
  EXPECT_EQ(Legacy->Schema()->Tables().Count(), 4);

  Connection = Connect(Catalog());
  Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
  Legacy->LoadOptions = &options;
  Connection->SetConnection(&info);
  Legacy->SetSchema(std::make_unique<TMySQLSchema>());
  EXPECT_FALSE(Legacy->LoadSchema());
  // Ownership went to the loader with SetSchema, so the refused schema is gone and not handed
  // back. The missing table statement below shows that the refusal comes before anything is read
  // into it.
  EXPECT_EQ(Legacy->Schema(), nullptr);
  EXPECT_NE(Alerts().find("Within:Schema - Database Shop on sqlhost is not supported"),
            std::string::npos)
      << Alerts();
  EXPECT_TRUE(Sent("Select sysobjects.id, sysobjects.name, User_Name").empty());
}

TEST_F(TSQL2000LoadTest, ADataComparisonGetsTheReducedSchema) {
  std::vector<db::TFixtureEntry> entries = Catalog();
  std::unique_ptr<TSchema> loaded = LoadOk(entries, /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_TRUE(schema.IgnoreExtendedProperties);
  // The file name is read for a data comparison too, although the extended properties are not.
  EXPECT_NE(schema.DatabaseFilename, "");
  EXPECT_EQ(schema.Tables().Count(), 4);
  auto* orders = Find<TSQL2000Table>(schema.Tables(), "Orders");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->Columns().Count(), 8);
  // Three indexes and one trigger on this table, as in a full load: a data comparison keeps the
  // structure of its tables.
  EXPECT_EQ(orders->Indexes().Count(), 3);
  EXPECT_EQ(orders->Triggers().Count(), 1);
  EXPECT_EQ(schema.Views().Count(), 2);
  EXPECT_EQ(schema.UDTs().Count(), 2);
  EXPECT_EQ(schema.Users().Count(), 3);
  EXPECT_EQ(schema.Roles().Count(), 2);
  // The full load keeps five dependencies. Here there are two, as procedures and functions are not
  // loaded.
  EXPECT_EQ(schema.DependencyList().Count(), 2);
  // Nothing else is read: no procedures, functions, full-text columns, grants, properties.
  EXPECT_TRUE(schema.Procedures().Empty());
  EXPECT_TRUE(schema.Functions().Empty());
  EXPECT_TRUE(schema.Diagrams().Empty());
  EXPECT_TRUE(Find<TSQL2000Table>(schema.Tables(), "Customers")->Permissions().Empty());
  for (const char* prefix : {"Select Distinct ftcol.id", "select Count(*) From dbo.sysprotects",
                             "select Count(*) From dbo.sysproperties",
                             "Select Count(*) From sysproperties"})
    EXPECT_TRUE(Sent(prefix).empty()) << prefix;
  // The active full-text index of the table step is still there, with its key.
  EXPECT_EQ(Find<TSQL2000Table>(schema.Tables(), "Customers")
                ->FullTextIndexes()
                .As<TSQLFullTextIndex>(0)
                ->UniqueIndex,
            "PK_Customers");
}

// A data comparison of a database at an older level neither warns nor changes the class.
TEST_F(TSQL2000LoadTest, ADataComparisonAtAnOlderLevelNeitherWarnsNorConverts) {
  std::unique_ptr<TSchema> loaded =
      LoadOk(CatalogWith("SELECT cmptlevel",
                         [](db::TFixtureEntry& E) { E.Rows[0][0] = db::TDbCell{false, "70"}; }),
             /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ClassName(), "TSQL2000Schema");
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  // The level of the database is still recorded as version 7; just the mode and the warning are
  // left out. Code that needs the level can therefore read it from the schema in both kinds of
  // load.
  EXPECT_EQ(schema.CompatSchemaVersion, TSQLServerVersion::sv7);
  EXPECT_FALSE(schema.InCompatMode);
  EXPECT_EQ(Alerts(), "");
}

TEST_F(TSQL2000LoadTest, AFailingFamilyFailsTheLoadNamingTheFamily) {
  // A statement to fail and the family name expected in the alert. Some families begin with a
  // count, and failing that count is enough. The constraint prefix runs on into its second line
  // because module statements begin with the same first line.
  struct TCase {
    const char* Prefix;
    const char* Family;
  } cases[] = {
      {"Select sysobjects.id, sysobjects.name, User_Name", "Tables"},
      {"Select sysobjects.id, syscolumns.colid", "Columns"},
      {"Select sysobjects.id, sysobjects.name as objectname, User_Name(sysobjects.uid) as owner,\n"
       "Case When sysobjects.xtype in",
       "Contstraints, Defaults, Rules"},
      {"Select ftcatid", "Catalogs"},
      {"Select Distinct ftcol.id", "Full Text Indexes"},
      {"Select sysobjects.id, sysindexes.name", "Std Indexes"},
      {"Select owner.id", "Foreign Key"},
      {"Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'V'", "Views"},
      {"Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'TR'",
       "Triggers"},
      {"Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'P'",
       "Procedures"},
      {"Select systypes.xusertype", "UDTs"},
      {"Select users.uid", "Users"},
      {"Select roles.name", "Roles"},
      {"Select sysobjects.xtype, sysobjects.id", "Permissions"},
      {"Select Distinct sysobjects1.id", "SQL Server Dependency Load"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Family);
    // Starts as true, so that the false below is known to come from the load.
    bool ok = true;
    std::unique_ptr<TSchema> schema = LoadLegacy(
        CatalogWith(c.Prefix,
                    [](db::TFixtureEntry& E) {
                      E.Error = db::TDbErrorInfo{};
                      E.Error->Message = "Invalid object name";
                    }),
        /*DataLoad=*/false, ok);
    EXPECT_FALSE(ok);
    // The families before the failing one had already filled the schema, but nothing of it is
    // handed out: neither the result nor the loader keeps a partly filled schema.
    EXPECT_EQ(schema, nullptr);
    EXPECT_EQ(Legacy->Schema(), nullptr);
    EXPECT_NE(Alerts().find("Within:" + std::string(c.Family) + " - "), std::string::npos)
        << Alerts();
  }
}

// Each family records its id in the loader's trace as it starts, so the trace is the
// driver's sequence: whole for a schema load, the reduced one for a data load, and cut at
// the family that failed.
TEST_F(TSQL2000LoadTest, TheTraceHoldsTheFamiliesTheLoadRanInOrder) {
  using T = TSQL2000Trace;
  // The data load below leaves out six of these nineteen ids: full-text indexes, procedures,
  // functions, extended properties, permissions and diagrams. The remaining thirteen keep their
  // relative order. A new family has to be added here at the place where it runs.
  const std::vector<T> schema_load = {
      T::trFullTextCatalogs, T::trTables, T::trColumns, T::trFullTextIndexes,
      T::trConstraintsAndDefaults, T::trViews, T::trProcedures, T::trFunctions, T::trTriggers,
      T::trUserDataTypes, T::trUsers, T::trRoles, T::trIndexes, T::trForeignKeys,
      T::trDependencies, T::trExtendedProperties, T::trPermissions, T::trDiagrams,
      T::trSortSchema};
  const std::vector<T> data_load = {
      T::trFullTextCatalogs, T::trTables, T::trColumns, T::trConstraintsAndDefaults, T::trViews,
      T::trTriggers, T::trUserDataTypes, T::trUsers, T::trRoles, T::trIndexes,
      T::trForeignKeys, T::trDependencies, T::trSortSchema};
  // The last id is that of the family that failed, since it is recorded before the family sends
  // its statement. The id of the final sort is missing, because a failed load does not reach it.
  const std::vector<T> failed_at_views = {T::trFullTextCatalogs, T::trTables, T::trColumns,
                                          T::trFullTextIndexes, T::trConstraintsAndDefaults,
                                          T::trViews};
  struct TCase {
    const char* Name;
    bool DataLoad;
    const char* FailingPrefix;
    // A reference to one of the vectors above, which live until the end of the test.
    const std::vector<T>& Expected;
  } cases[] = {
      {"schema load", false, nullptr, schema_load},
      {"data load", true, nullptr, data_load},
      {"views fail", false,
       "Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'V'",
       failed_at_views},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<db::TFixtureEntry> entries =
        c.FailingPrefix ? CatalogWith(c.FailingPrefix,
                                      [](db::TFixtureEntry& E) {
                                        E.Error = db::TDbErrorInfo{};
                                        E.Error->Message = "Invalid object name";
                                      })
                        : Catalog();
    bool ok = false;
    LoadLegacy(std::move(entries), c.DataLoad, ok);
    EXPECT_EQ(ok, c.FailingPrefix == nullptr);
    // The trace holds plain numbers, so the ids are converted before the two lists are compared as
    // a whole, in length and in order.
    TAI expected;
    for (const T id : c.Expected)
      expected.push_back(static_cast<int32_t>(id));
    EXPECT_EQ(Legacy->THLog, expected);
  }
}

TEST_F(TSQL2000LoadTest, ExtendedPropertiesAndDiagramsThatCannotBeReadAreReportedAndTheLoadGoesOn) {
  // These two families are treated differently from those in the test of failing families: the
  // same kind of error leaves an alert, and the load still gives a schema.
  for (const char* prefix : {"Select sysproperties.name", "Select objectid"}) {
    SCOPED_TRACE(prefix);
    std::unique_ptr<TSchema> schema = LoadOk(CatalogWith(prefix, [](db::TFixtureEntry& E) {
      E.Error = db::TDbErrorInfo{};
      E.Error->Message = "Permission denied";
    }));
    ASSERT_NE(schema, nullptr);
    EXPECT_NE(Alerts().find("Permission denied"), std::string::npos) << Alerts();
  }
}

TEST_F(TSQL2000LoadTest, BadRowsAreReportedAndNeverGuessed) {
  std::vector<db::TFixtureEntry> entries = Catalog();
  // One load with several damaged answers, each in another family. LoadOk below demands that none
  // of them ends the load.
  for (db::TFixtureEntry& entry : entries) {
    if (entry.Sql.rfind("Select sysobjects.id, syscolumns.colid", 0) == 0) {
      entry.Rows[1][2] = db::TDbCell{true, ""};     // Customers.Name: no name
      entry.Rows[2][4] = db::TDbCell{false, "250"}; // Customers.Email: unknown base type
    }
    if (entry.Sql.rfind("Select systypes.xusertype", 0) == 0)
      entry.Rows[0][3] = db::TDbCell{true, ""};
    if (entry.Sql.find("'IsSchemaBound') as SchemaBound,\nCase When") != std::string::npos)
      entry.Rows[1][2] = db::TDbCell{true, ""}; // vPayments: no owner
    // A column grant on the table's tenth column, which it does not have.
    if (entry.Sql.rfind("Select sysobjects.xtype, sysobjects.id", 0) == 0)
      entry.Rows[1][7] = db::TDbCell{false, std::string("\x0C\x04", 2)};
  }
  // The mask of the changed grant is two bytes, lowest first. 0C sets bits 2 and 3 of the first
  // byte, 04 sets bit 2 of the second, which is bit 8 + 2 = 10 of the whole. So the grant names
  // columns 2, 3 and 10: the one without a name, Email, and one that the table does not have.
  std::unique_ptr<TSchema> loaded = LoadOk(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  const std::string alerts = Alerts();
  EXPECT_NE(alerts.find("Column Name at Position 2 is Null for Table Customers"), std::string::npos)
      << alerts;
  EXPECT_NE(alerts.find("Column Email of Table Customers has the unknown base type code 250"),
            std::string::npos)
      << alerts;
  EXPECT_NE(alerts.find("Data Type Value is Null for UDT PhoneNumber"), std::string::npos);
  EXPECT_NE(alerts.find("column number 10 of Table Customers names no loaded column"),
            std::string::npos)
      << alerts;
  auto* customers = Find<TSQL2000Table>(schema.Tables(), "Customers");
  EXPECT_EQ(Find<TSQL2000Column>(customers->Columns(), "Email")->BaseType, "");
  // The row without a name is passed over, and so is the type without a base type's name.
  EXPECT_EQ(Find<TSQL2000Column>(customers->Columns(), "-1"), nullptr);
  // The complete load has nine columns in this table; the one without a name is missing and no
  // other.
  EXPECT_EQ(customers->Columns().Count(), 8);
  EXPECT_NE(alerts.find("Owner is Null for View vPayments"), std::string::npos) << alerts;
  EXPECT_EQ(Find<TSQLView>(schema.Views(), "vPayments"), nullptr);
  // The view without an owner is dropped, not kept under an empty or assumed owner, so one of the
  // two views is left.
  EXPECT_EQ(schema.Views().Count(), 1);
  // Bit 3 still grants Email; bit 2 (the column passed over) and bit 10 add no grant, and
  // never a table-wide one.
  EXPECT_EQ(customers->Permissions().Count(), 2);
  // The complete load has three permissions on this table. The grant on Name has gone with its
  // column, which leaves the grant on the whole table and this one.
  EXPECT_NE(Permission(customers->Permissions(), "app_user", "Email"), nullptr);
  EXPECT_NE(alerts.find("column number 2 of Table Customers"), std::string::npos);
}

// A foreign key whose referenced table is not in the loaded schema is told and left out; the
// keys after it still load with their column pairs.
TEST_F(TSQL2000LoadTest, AForeignKeyToATableNotLoadedIsLeftOutWithAnAlert) {
  std::unique_ptr<TSchema> loaded =
      LoadOk(CatalogWith("Select owner.id as ownerid", [](db::TFixtureEntry& E) {
        // Just the id of the referenced table is changed. The key keeps its name, which is what
        // the alert must show.
        E.Rows[0][1] = db::TDbCell{false, "999"}; // FK_Orders_Customers to no loaded table
      }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_NE(Alerts().find("Within:Foreign Key - The reference table ID could not be located for "
                          "the FK_Orders_Customers foreign key"),
            std::string::npos)
      << Alerts();
  EXPECT_TRUE(Find<TSQL2000Table>(schema.Tables(), "Orders")->ForeignKeys().Empty());
  auto* payments = Find<TSQL2000Table>(schema.Tables(), "Payments");
  ASSERT_EQ(payments->ForeignKeys().Count(), 1);
  // The column pair belongs to the key in a later row. It would be wrong if the rows of the key
  // left out had been added to the next one.
  EXPECT_EQ(ColumnNames(payments->ForeignKeys().As<TForeignKey>(0)->Columns()), "OrderID");
}

// Index rows of a table that was not loaded are passed over, before the views' rows too.
TEST_F(TSQL2000LoadTest, IndexRowsOfTablesNotLoadedArePassedOver) {
  std::unique_ptr<TSchema> loaded =
      LoadOk(CatalogWith("Select sysobjects.id, sysindexes.name", [](db::TFixtureEntry& E) {
        // A copy of a real row, so that everything except the table id and the index name is
        // plausible and the row can be refused only for its table.
        std::vector<db::TDbCell> stray = E.Rows[6];
        stray[0] = db::TDbCell{false, "230000000"};
        stray[1] = db::TDbCell{false, "PK_Gone"};
        // The later place is filled first. Had the row near the start gone in first, the place
        // after the last table would have moved from 7 to 8.
        E.Rows.insert(E.Rows.begin() + 7, stray); // after the last table, before the view
        // The id lies below that of Orders, 149575571, so the stray row is where the order by id
        // would put it: the rows for Orders must still be matched after it.
        stray[0] = db::TDbCell{false, "120000000"};
        E.Rows.insert(E.Rows.begin() + 1, stray); // between Customers and Orders
      }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(Find<TSQL2000Table>(schema.Tables(), "Orders")->Indexes().Count(), 3);
  EXPECT_EQ(Find<TSQL2000Table>(schema.Tables(), "Payments")->Indexes().Count(), 1);
  auto* view = Find<TSQLView>(schema.Views(), "vCustomerOrders");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Indexes().Count(), 1);
  // The view's index comes after both stray rows, so its columns show that the reading found its
  // place again.
  EXPECT_EQ(ColumnNames(view->Indexes().As<TSQLIndex>(0)->Columns()), "CustomerID,OrderID");
  for (const TObject* item : schema.Tables())
    EXPECT_EQ(Find<TSQLIndex>(static_cast<const TBaseTable*>(item)->Indexes(), "PK_Gone"), nullptr);
}

// Catalogs follow the name patterns of the object filter and tell a missing name; full-text
// columns join their table's one index, with the document-type column of an image column,
// and rows of tables not loaded are passed over.
TEST_F(TSQL2000LoadTest, FullTextCatalogsAndColumnsFollowTheirTables) {
  ObjectFilter = "<Catalog>Old%";
  // A separate connection that is used just to build the condition. Taking the text from the
  // connection keeps the test free of a second, handwritten version of the filter syntax.
  auto probe = Connect(Catalog());
  probe->SetConnection(&info);
  probe->SetObjFilter(ObjectFilter);
  const std::string condition = probe->GetObjFilterQuery("name", "", "catalog");
  ASSERT_FALSE(condition.empty());
  std::vector<db::TFixtureEntry> entries = Catalog();
  for (db::TFixtureEntry& entry : entries) {
    if (entry.Sql.rfind("Select ftcatid", 0) == 0) {
      entry.Sql = JoinCatalogLines(Sql2000CatalogsStatement(condition));
      // A further catalog with the id 6 and no name. It is reported but kept, which is why two
      // catalogs are expected below although the recording has one.
      entry.Rows.push_back({db::TDbCell{false, "6"}, db::TDbCell{true, ""}});
    }
    if (entry.Sql.rfind("Select Distinct ftcol.id", 0) == 0) {
      std::vector<db::TDbCell> row = entry.Rows[0];
      row[0] = db::TDbCell{false, "100"}; // a table not loaded
      // Inserted at the front, which moves the recorded row to index 1; the next line takes its
      // copy from there and not from 0. Reading starts with a row whose table is unknown, and the
      // rows behind it must still be placed.
      entry.Rows.insert(entry.Rows.begin(), row);
      row = entry.Rows[1];
      row[1] = db::TDbCell{false, "Document"};
      row[2] = db::TDbCell{false, "DocType"};
      row[4] = db::TDbCell{false, "9"};
      entry.Rows.push_back(row);
      row[0] = db::TDbCell{false, "149575571"}; // Orders, which has no active index
      row[1] = db::TDbCell{false, "Comment"};
      row[2] = db::TDbCell{false, ""};
      // The same variable is pushed twice with different contents. Each push copies the row, so
      // the changes made for Orders do not reach the Document row of Customers.
      entry.Rows.push_back(row);
    }
  }
  std::unique_ptr<TSchema> loaded = LoadOk(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  ASSERT_EQ(Sent("Select ftcatid").size(), 1u);
  EXPECT_NE(Sent("Select ftcatid")[0].find("\n WHERE " + condition + "\n"), std::string::npos);
  EXPECT_NE(Alerts().find("Catalog Name is Null for Catalog ID 6"), std::string::npos) << Alerts();
  EXPECT_EQ(schema.Catalogs().Count(), 2);
  auto* customers = Find<TSQL2000Table>(schema.Tables(), "Customers");
  ASSERT_EQ(customers->FullTextIndexes().Count(), 1);
  auto& columns = customers->FullTextIndexes().As<TSQLFullTextIndex>(0)->FullTextColumns();
  ASSERT_EQ(columns.Count(), 2);
  std::map<std::string, std::string> type_columns;
  // The map sorts by column name, so the check does not depend on the order of the rows. Notes
  // comes from the recording and has no type column; Document is the added one.
  for (const TObject* item : columns)
    type_columns[static_cast<const TSQLFullTextColumn*>(item)->ColName] =
        static_cast<const TSQLFullTextColumn*>(item)->TypeCol;
  EXPECT_EQ(type_columns, (std::map<std::string, std::string>{{"Document", "DocType"}, {"Notes", ""}}));
  auto* orders = Find<TSQL2000Table>(schema.Tables(), "Orders");
  ASSERT_EQ(orders->FullTextIndexes().Count(), 1);
  // The table step made no index for Orders, so one is made to hold the column, and it stays
  // inactive. Payments has no full-text column and gets none.
  EXPECT_FALSE(orders->FullTextIndexes().As<TSQLFullTextIndex>(0)->Active);
  EXPECT_EQ(orders->FullTextIndexes().As<TSQLFullTextIndex>(0)->FullTextColumns().Count(), 1);
  EXPECT_TRUE(Find<TSQL2000Table>(schema.Tables(), "Payments")->FullTextIndexes().Empty());
}

// A function left out by the object filter still has its text rows, its dependencies and its
// grants in the answers: they are passed over, and the functions after it are read whole. An
// encrypted function keeps the placeholder as its text.
TEST_F(TSQL2000LoadTest, AFunctionLeftOutByTheFilterLeavesTheOthersWhole) {
  // The pattern hits fn_OrdersOf alone, which lies between the other two in the recording, so that
  // functions before and after the gap can be checked.
  ObjectFilter = "<Function>fn_Orders%";
  auto probe = Connect(Catalog());
  probe->SetConnection(&info);
  probe->SetObjFilter(ObjectFilter);
  const std::string condition =
      probe->GetObjFilterQuery("sysobjects.name", "User_Name(sysobjects.uid)", "function");
  ASSERT_FALSE(condition.empty());
  std::vector<db::TFixtureEntry> entries = Catalog();
  for (db::TFixtureEntry& entry : entries) {
    if (entry.Sql.find("sysobjects.xtype,\nCase When sysobjects.status") != std::string::npos) {
      // The condition goes in front of the sort clause, since it belongs to the WHERE part. The
      // recorded row is removed by hand, as the recording does not evaluate the condition; the
      // text rows of the function stay in.
      entry.Sql.insert(entry.Sql.find("\nOrder by sysobjects.id"), "\n AND " + condition);
      entry.Rows.erase(entry.Rows.begin() + 1); // fn_OrdersOf
    }
    if (entry.Sql.find("2 As typeorder") != std::string::npos)
      entry.Rows[0][2] = db::TDbCell{false, "1"}; // fn_Tax created WITH ENCRYPTION
  }
  std::unique_ptr<TSchema> loaded = LoadOk(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  ASSERT_EQ(schema.Functions().Count(), 2);
  EXPECT_EQ(Find<TSQLUserFunction>(schema.Functions(), "fn_OrdersOf"), nullptr);
  auto* tax = Find<TSQLUserFunction>(schema.Functions(), "fn_Tax");
  ASSERT_NE(tax, nullptr);
  EXPECT_TRUE(tax->Encrypted);
  EXPECT_EQ(tax->Definition(), kSql2000EncryptedDefinition);
  auto* report = Find<TSQLUserFunction>(schema.Functions(), "fn_Report");
  ASSERT_NE(report, nullptr);
  // The definition has to begin with its own CREATE. A piece of the function left out would stand
  // in front of it if text rows were assigned by position and not by id.
  EXPECT_EQ(report->Definition().rfind("CREATE FUNCTION dbo.fn_Report ()", 0), 0u);
  // The grant in the recording belongs to the function left out and must not end up on the one
  // after it.
  EXPECT_TRUE(report->Permissions().Empty());
  // The dependency rows of the left-out function are passed over; fn_Report keeps its own.
  bool report_depends = false;
  for (const TObject* item : schema.DependencyList()) {
    const auto* dependency = static_cast<const TDependency*>(item);
    EXPECT_NE(dependency->ReferencingID, 437576597);
    report_depends = report_depends || dependency->ReferencingID == report->ID();
  }
  EXPECT_TRUE(report_depends);
}

// Without dtproperties no diagram is asked for; a diagram row without its property name or
// with a Null name value is told, and the diagram keeps what the other rows gave.
TEST_F(TSQL2000LoadTest, DiagramsAreAskedForOnlyWhereTheyAreKept) {
  // The count of zero ends the family: the statement for the diagram rows is not sent, as checked
  // below.
  std::unique_ptr<TSchema> none = LoadOk(CatalogWith(
      "select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.name = N'dtproperties'",
      [](db::TFixtureEntry& E) { E.Rows = {{db::TDbCell{false, "0"}}}; }));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(dynamic_cast<TSQL2000Schema&>(*none).Diagrams().Empty());
  EXPECT_TRUE(Sent("Select objectid").empty());

  std::unique_ptr<TSchema> loaded =
      LoadOk(CatalogWith("Select objectid, property", [](db::TFixtureEntry& E) {
        // The two faults hit different cells: here the name of a property, in the next line the
        // value of the property that names the diagram. They give two different alerts.
        E.Rows[0][1] = db::TDbCell{true, ""}; // DtgSchemaOBJECT without its name
        E.Rows[2][2] = db::TDbCell{true, ""}; // the diagram's name
      }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(Alerts().find("Diagram Name for Diagram ID 1 is Null"), std::string::npos) << Alerts();
  EXPECT_NE(Alerts().find("Diagram Name for Diagram 1 is Null"), std::string::npos) << Alerts();
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  ASSERT_EQ(schema.Diagrams().Count(), 1);
  EXPECT_EQ(schema.Diagrams().As<TDiagram>(0)->GetName(), "");
  // This value comes from a row that was not changed, so the diagram was not dropped because of
  // its damaged rows.
  EXPECT_EQ(schema.Diagrams().As<TDiagram>(0)->DSRefData, "01ABFF");
}

// With a schema include list a missing reference table is taken as filtered out: a warning
// naming the key instead of the error, and the key is still left out.
TEST_F(TSQL2000LoadTest, AForeignKeyToATableOutsideTheIncludedSchemasIsAWarning) {
  bool ok = false;
  std::unique_ptr<TSchema> loaded =
      LoadLegacy(CatalogWith("Select owner.id as ownerid",
                             [](db::TFixtureEntry& E) {
                               E.Rows[0][1] = db::TDbCell{false, "999"}; // to no loaded table
                             }),
                 false, ok);
  ASSERT_TRUE(ok);
  // The foreign keys again over the loaded tables, as a load under an include list reads them.
  Legacy->SetSchema(std::move(loaded));
  Legacy->Schema()->Tables().SortIDList(); // the order the load keeps until it sorts
  // The keys of the first reading are removed, otherwise the second would add to them and the
  // count of Payments below would not be 1.
  for (TObject* item : Legacy->Schema()->Tables())
    static_cast<TBaseTable*>(item)->ClearForeignKeys();
  // The alerts of the first load stay in the list. Remembering their number lets the loop below
  // collect the new ones alone.
  const int before = Legacy->SchemaAlerts()->Count();
  // The family is called by itself here, without the driver that opens the connection for a whole
  // load, so the test opens it.
  Connection->DB()->Open(Connection->ConnectParams());
  Connection->SchemaToInclude = "'dbo'";
  ASSERT_TRUE(Legacy->LoadForeignKeys()) << Alerts();
  std::string added;
  for (int i = before; i < Legacy->SchemaAlerts()->Count(); ++i)
    added += Legacy->SchemaAlerts()->Items(i)->Msg + "\n";
  // The whole text is compared, so exactly one alert was added. It stands under the name of the
  // key and not under that of the family.
  EXPECT_EQ(added, "Within:FK_Orders_Customers - Foreign Key Reference FK_Orders_Customers has "
                   "possibly been excluded due to Schema filter. This FK is ignored.\n");
  const TSchema& schema = *Legacy->Schema();
  EXPECT_TRUE(Find<TSQL2000Table>(schema.Tables(), "Orders")->ForeignKeys().Empty());
  EXPECT_EQ(Find<TSQL2000Table>(schema.Tables(), "Payments")->ForeignKeys().Count(), 1);
}

// A text row of a function that comes back Null is told; the function keeps the pieces it
// has, and the functions after it are read whole.
TEST_F(TSQL2000LoadTest, ANullPieceOfAFunctionsTextIsToldAndTheRestIsKept) {
  std::unique_ptr<TSchema> loaded = LoadOk(CatalogWith(
      "Select sysobjects.id, syscomments.text, syscomments.encrypted,\n2 As typeorder",
      [](db::TFixtureEntry& E) { E.Rows[1][1] = db::TDbCell{true, ""}; }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  EXPECT_NE(Alerts().find("Functions Definitions Definition is Null"), std::string::npos)
      << Alerts();
  const std::string orders_of = Find<TSQLUserFunction>(schema.Functions(), "fn_OrdersOf")->Definition();
  // The function has two text rows and the first was the Null one, so the definition begins with
  // the second piece. Nothing is put in place of the missing text.
  EXPECT_EQ(orders_of.rfind("RETURN (SELECT OrderID", 0), 0u) << orders_of;
  EXPECT_EQ(Find<TSQLUserFunction>(schema.Functions(), "fn_Report")->Definition().rfind(
                "CREATE FUNCTION dbo.fn_Report ()", 0),
            0u);
}

TEST_F(TSQL2000LoadTest, TheObjectFilterIsPlacedInTheFamilyStatements) {
  // A pattern for tables and two tokens that drop whole kinds. The pattern changes the table
  // statement, while the tokens keep statements from being sent.
  ObjectFilter = "<Table>Odd%,{View},{Catalog}";
  std::vector<db::TFixtureEntry> entries = Catalog();
  // The table statement of a filtered load carries the condition before the fake-table test.
  auto connect = Connect(Catalog());
  connect->SetConnection(&info);
  connect->SetObjFilter(ObjectFilter);
  const std::string condition =
      connect->GetObjFilterQuery("sysobjects.name", "User_Name(sysobjects.uid)", "table");
  ASSERT_FALSE(condition.empty());
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.rfind("Select sysobjects.id, sysobjects.name, User_Name", 0) == 0) {
      const std::string fake = "\nAnd OBJECTPROPERTY(sysobjects.id, 'TableIsFake') = 0";
      // The recorded statement receives the condition at the place where the loader puts it. The
      // rows are left as they are, so Orders is still loaded and its trigger can be checked.
      entry.Sql.insert(entry.Sql.find(fake), "\n AND " + condition);
    }
  std::unique_ptr<TSchema> loaded = LoadOk(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2000Schema&>(*loaded);
  // "{View}" skips the view family; the view's trigger then finds no parent.
  EXPECT_TRUE(schema.Views().Empty());
  EXPECT_TRUE(Sent("Select Count(*) From dbo.sysobjects WITH (NOLOCK) Where sysobjects.xtype = 'V'")
                  .empty());
  // The trigger on a table is not affected by the missing views; just the view's own trigger goes.
  EXPECT_EQ(Find<TSQL2000Table>(schema.Tables(), "Orders")->Triggers().Count(), 1);
  // "{Catalog}" reads no catalogs: the active full-text index keeps an empty catalog name.
  EXPECT_TRUE(Sent("Select ftcatid").empty());
  auto* customers = Find<TSQL2000Table>(schema.Tables(), "Customers");
  ASSERT_EQ(customers->FullTextIndexes().Count(), 1);
  EXPECT_EQ(customers->FullTextIndexes().As<TSQLFullTextIndex>(0)->Catalog, "");
  EXPECT_TRUE(customers->FullTextIndexes().As<TSQLFullTextIndex>(0)->Active);
}

// Counts the calls of the fill function. It stands outside the test because the functions
// installed there capture nothing and so cannot reach a local variable.
std::atomic<int> FillCalls{0};

TEST_F(TSQL2000LoadTest, TheDefinitionFillRunsOnceAndItsFailureLeavesNoSchema) {
  struct TCase {
    bool DataLoad;
    bool FillFails;
    bool NoOptions;
    // The beginning of the last alert; an empty text also serves as the sign that the load should
    // succeed. Schema and data loads use different wordings, so each failure is listed for both.
    const char* LastAlert; // empty: the load succeeds
  } cases[] = {
      {false, false, false, ""},
      {true, false, false, ""},
      {false, true, false, "Within:Schema Generation (2000) - "},
      {true, true, false, "Within:Schema Generation for data (2000) - "},
      {false, false, true, "Within:Schema Generation (2000) - No options set for loader"},
      {true, false, true, "Within:Schema Generation for data (2000) - No options set for 2000 loader"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DataLoad << c.FillFails << c.NoOptions);
    FillCalls = 0;
    if (c.FillFails)
      SetSQLServerDefinitionFill([](TSchema&, TOptions*, TMapList*) {
        ++FillCalls;
        return false;
      });
    else
      SetSQLServerDefinitionFill([](TSchema& Schema, TOptions*, TMapList*) {
        ++FillCalls;
        // Answers true only for a schema of the SQL Server family, so a success also proves that
        // the fill was given the right kind of object.
        return dynamic_cast<TSQLSvrBaseSchema*>(&Schema) != nullptr;
      });
    Connection = Connect(Catalog());
    Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
    Legacy->LoadOptions = c.NoOptions ? nullptr : &options;
    Connection->SetConnection(&info);
    const bool ok = c.DataLoad ? Legacy->LoadDataSchema() : Legacy->LoadSchema();
    EXPECT_EQ(ok, std::string(c.LastAlert).empty()) << Alerts();
    // Without options the load fails before the fill is reached, hence 0. In the other cases it is
    // 1, whether the fill succeeds or not: a failure is not tried again.
    EXPECT_EQ(FillCalls, c.NoOptions ? 0 : 1);
    if (ok)
      continue;
    EXPECT_EQ(Legacy->Schema(), nullptr);
    const TAlertList& alerts = *Legacy->SchemaAlerts();
    ASSERT_GT(alerts.Count(), 0);
    // The last alert must begin with the expected text. Where the fill fails, the rest of the
    // message is left open.
    EXPECT_EQ(alerts.Items(alerts.Count() - 1)->Msg.rfind(c.LastAlert, 0), 0u)
        << alerts.Items(alerts.Count() - 1)->Msg;
    EXPECT_EQ(Legacy->ErrorMsg(), c.DataLoad ? "Failure during schema processing for data loader"
                                             : "Failure during schema processing for loader");
  }
}

TEST_F(TSQL2000LoadTest, AStoppedLoadKeepsNoSchema) {
  for (const bool data_load : {false, true}) {
    Connection = Connect(Catalog());
    Legacy = std::make_unique<TSQLLoad>(Connection.get(), nullptr);
    Legacy->LoadOptions = &options;
    Connection->SetConnection(&info);
    // The side's cancel arrives while the columns are read.
    Legacy->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
      if (Msg == "Loading Columns")
        Legacy->StopLoad = true;
      (void)Status;
    };
    EXPECT_FALSE(data_load ? Legacy->LoadDataSchema() : Legacy->LoadSchema());
    EXPECT_EQ(Legacy->Schema(), nullptr);
    // Indexes are read after the columns in both kinds of load, so a statement for them would show
    // that the loader had gone on after the stop.
    EXPECT_TRUE(Sent("Select sysobjects.id, sysindexes.name").empty());
  }
}

TEST_F(TSQL2000LoadTest, TheLoaderFactoryPicksTheLegacyLoaderBelowSqlServer2005) {
  // Edition has a default, so just the Azure cases name it. The two numbers 12 and 11 go to the
  // newer loader there, and 18 is taken as not recognised and goes to the legacy one, although it
  // is higher than 9.
  struct TCase {
    const char* Version;
    bool Legacy;
    const char* Edition = "Standard Edition";
  } cases[] = {{"7.00.1063", true}, {"8.00.2039", true}, {"9.00.5000", false},
               {"15.0.4345.5", false}, {"17.0.100.1", false},
               // Azure, either generation, reads the catalog views; a version not recognised
               // reads the system tables.
               {"12.0.2000.8", false, "SQL Azure"}, {"11.0.9000.5", false, "SQL Azure"},
               {"18.0.1.1", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    auto connect = Connect(CatalogWith("SELECT SERVERPROPERTY", [&](db::TFixtureEntry& E) {
      E.Rows[0][0] = db::TDbCell{false, c.Version};
      E.Rows[0][1] = db::TDbCell{false, c.Edition};
    }));
    connect->SetConnection(&info);
    // The connection is opened before the factory is asked, as the choice rests on the version and
    // edition the server reports.
    connect->DB()->Open(connect->ConnectParams());
    std::unique_ptr<TLoad> loader = MakeSQLServerLoader(*connect, nullptr);
    // The cast gives null for a loader of another class, so one comparison covers both outcomes.
    EXPECT_EQ(dynamic_cast<TSQLLoad*>(loader.get()) != nullptr, c.Legacy);
  }
}

TEST(TSQLServerBanner, TheVersionOfAnAtAtVersionBannerIsItsNumberAfterTheDash) {
  EXPECT_EQ(VersionFromBanner("Microsoft SQL Server  7.00 - 7.00.1063 (Intel X86) \n\tApr"),
            "7.00.1063");
  // The banner holds two numbers, and the one after the dash counts: 8.00.2039 and not 2000.
  // Without a dash, or when no number follows it, the result is empty.
  EXPECT_EQ(VersionFromBanner("Microsoft SQL Server  2000 - 8.00.2039 (Intel X86)"), "8.00.2039");
  EXPECT_EQ(VersionFromBanner("Microsoft SQL Server"), "");
  EXPECT_EQ(VersionFromBanner("x - y"), "");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Puts a line break after each line, the last one included, so a search can span two lines of a
// statement.
std::string Joined(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines)
    text += line + "\n";
  return text;
}

// With system objects loaded, no statement leaves out shipped objects or system tables, and
// the families that name table types take the system tables in.
TEST(TSQL2000CatalogText, SystemObjectsChangeOnlyTheirConditions) {
  for (const bool system : {false, true}) {
    SCOPED_TRACE(system);
    TSQL2000CatalogContext c;
    c.LoadSystemObjects = system;
    // The order matters: the checks below use the index, 0 for tables, 2 for constraints, 3 for
    // indexes and 5 for permissions. A new statement belongs at the end.
    const std::vector<std::string> statements = {
        Joined(Sql2000TablesStatement(c)), Joined(Sql2000ColumnsStatement(c)),
        Joined(Sql2000ConstraintsStatement(c)), Joined(Sql2000IndexesStatement(c)),
        Joined(Sql2000ForeignKeysStatement(c)), Joined(Sql2000PermissionsStatement(system))};
    for (const std::string& sql : statements) {
      // Both sides are true or both false: the condition is missing exactly when system objects
      // are loaded. The test for fake tables, by contrast, has to be there in either round.
      EXPECT_EQ(sql.find("'IsMSShipped') = 0") == std::string::npos, system) << sql;
      EXPECT_NE(sql.find("TableIsFake"), std::string::npos) << sql;
    }
    EXPECT_EQ(statements[0].find("OBJECTPROPERTY(sysobjects.id, 'IsMSShipped') As IsMSShipped,") !=
                  std::string::npos,
              system);
    // These lists of types gain the system table type S when system objects are loaded. Without
    // them the search fails, which equals false in the first round.
    EXPECT_EQ(statements[2].find("in ('U', 'S')") != std::string::npos, system);
    EXPECT_EQ(statements[3].find("In ('U', 'V','S')") != std::string::npos, system);
    EXPECT_EQ(statements[5].find("'P','TR','S')") != std::string::npos, system);
    for (const TSQL2000ModuleKind kind :
         {TSQL2000ModuleKind::mkView, TSQL2000ModuleKind::mkProcedure,
          TSQL2000ModuleKind::mkFunction, TSQL2000ModuleKind::mkTrigger}) {
      // The count has to apply the same condition as the statement that reads the modules, checked
      // next. Otherwise the count could say that there is nothing to read although there is, or
      // the reverse.
      EXPECT_EQ(Sql2000ModuleCountStatement(kind, system).find("status >= 0") == std::string::npos,
                system);
      EXPECT_EQ(Joined(Sql2000ModulesStatement(kind, c)).find("status >= 0") == std::string::npos,
                system);
    }
    EXPECT_EQ(Joined(Sql2000DependenciesStatement(system)).find("status > -1") ==
                  std::string::npos,
              system);
  }
  // The object filter line sits before the fake-table test of the table statement.
  TSQL2000CatalogContext filtered;
  filtered.ObjectFilter = " AND (ISNULL(sysobjects.name,'') NOT LIKE N'tmp%' )";
  const std::string tables = Joined(Sql2000TablesStatement(filtered));
  // A filter that is missing from the statement fails here as well: find then returns the largest
  // possible position, which is not less than any other.
  EXPECT_LT(tables.find(filtered.ObjectFilter), tables.find("'TableIsFake') = 0"));
  // The column filter ends the column conditions.
  filtered.ColumnFilter = " AND  syscolumns.name NOT LIKE N'x%' ";
  const std::string columns = Joined(Sql2000ColumnsStatement(filtered));
  // This upper bound is needed beside the lower one that follows: a missing filter would pass the
  // second check, since its position would be the largest number, but it cannot pass this one.
  EXPECT_LT(columns.find(filtered.ColumnFilter), columns.find("Order By sysobjects.id"));
  EXPECT_GT(columns.find(filtered.ColumnFilter), columns.find("'TableIsFake') = 0"));
}

// Collations are read on SQL Server 2000 only when the comparison does not ignore them, and
// never for user types, sysname or computed columns; the identity seed names the table quoted.
TEST(TSQL2000CatalogText, ColumnCollationsFollowTheVersionAndTheOption) {
  // The collation is read for the first case alone. Version 2000 with the option set and version 7
  // without it both ask for null, for two different reasons.
  struct TCase {
    TSQLServerVersion Version;
    bool IgnoreCollationOrder;
    bool Collation;
  } cases[] = {{TSQLServerVersion::sv8, false, true},
               {TSQLServerVersion::sv8, true, false},
               {TSQLServerVersion::sv7, false, false}};
  for (const TCase& c : cases) {
    TSQL2000CatalogContext context;
    context.Version = c.Version;
    context.IgnoreCollationOrder = c.IgnoreCollationOrder;
    const std::string sql = Joined(Sql2000ColumnsStatement(context));
    EXPECT_EQ(sql.find("Case When (syscolumns.xusertype = syscolumns.xtype) and "
                       "(syscolumns.iscomputed <> 1) Then syscolumns.collation Else Null End as "
                       "collation,") != std::string::npos,
              c.Collation);
    // The column is in the statement in either form, once as the real value and once as null, so
    // the answers have the same columns in each case and reading them by position stays possible.
    EXPECT_EQ(sql.find("null as collation,") != std::string::npos, !c.Collation);
    EXPECT_NE(sql.find("IDENT_SEED(QUOTENAME(User_Name(sysobjects.uid)) + '.' + "
                       "QUOTENAME(sysobjects.name))"),
              std::string::npos);
  }
}

} // namespace
} // namespace orv
