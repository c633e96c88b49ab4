// Golden texts of the writers of objects that hang on other objects: extended properties,
// permissions, triggers, full-text indexes and views, in the three modes at every schema level,
// with names that need quoting (a]b, a'b, a"b) everywhere.

#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/sqlsvr_permission_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"
#include "script/sqlserver/sqlsvr_view_script.h"

#include "core/alert_list.h"
#include "model/extended_property.h"
#include "model/index.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"

namespace orv::test {
namespace {

// The list takes ownership of the new property and the caller gets a borrowed pointer, good as
// long as the list keeps the item. The owner fields stay at their defaults, so a caller that needs
// a table or column property fills them in through that pointer.
TExtendedProperty* AddProperty(TBaseList& List, const std::string& Name, TVariant Value,
                               const std::string& Type) {
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = Name;
  property->PropValue = std::move(Value);
  property->PropValueDT = Type;
  // Taken before the move: after List.Add the unique_ptr is empty and get() would give null.
  TExtendedProperty* raw = property.get();
  List.Add(std::move(property));
  return raw;
}

// Adds a permission to the list, which owns it, and hands back a borrowed pointer for further
// settings. The expected texts below show what Protect selects: 205 gives GRANT, 204 gives GRANT
// ... WITH GRANT OPTION and 206 gives DENY. An empty Column means the permission covers the whole
// object.
TSQLPermission* AddPermission(TBaseList& List, const std::string& User, const std::string& Action,
                              int Protect, const std::string& Column = {}) {
  auto permission = std::make_unique<TSQL2005Permission>();
  permission->User = User;
  permission->ActionName = Action;
  permission->ProtectType = Protect;
  permission->Column = Column;
  // On by default because most cases here are tables, whose name is written with its schema. Cases
  // on a schema, and some database-wide ones, switch it off on the returned pointer.
  permission->IncludeOwner = true;
  TSQLPermission* raw = permission.get();
  List.Add(std::move(permission));
  return raw;
}

// GoogleTest builds a new fixture object for each test, so the table and the alert list start
// fresh. Within one test, however, all writers made by Make share the one alert list.
class TSQLSvrObjectGoldens : public ::testing::Test {
protected:
  void SetUp() override {
    Fx.Script().AddNotExistCheck = true;
    Fx.Script().UseTransactions = false;
    // The first argument is the schema and the second the table name. In brackets they become
    // [a]]b].[a'b]: a closing bracket is doubled, while an apostrophe stays as it is inside
    // brackets.
    Table = MakeSqlTable("a]b", "a'b");
  }

  // A writer in the run's mode and level with hints and PRINT lines on and an alert list.
  template <class TWriter> std::unique_ptr<TWriter> Make(TBasicObject* Object,
                                                         TGenScriptMode Mode, int Level) {
    auto writer = Fx.Writer<TWriter>(Object);
    writer->GenScriptMode = Mode;
    writer->GenScriptAs = Level;
    writer->ShowHints = true;
    writer->ShowPrint = true;
    // Each new writer starts with no alerts, so a count checked later speaks of the writer made
    // last. It also means that the alerts of one writer must be read, by Out or by a check, before
    // the next call of Make.
    Alerts.Clear();
    writer->SetAlerts(&Alerts);
    return writer;
  }

  // The writer's sections and, after them, the alerts it raised.
  std::string Out(TBaseScript& Writer) {
    // Must run before the next Make, which clears the alerts. Alerts are appended as comment-like
    // lines, so a golden text also changes when a writer starts or stops raising one.
    std::string text = AllSections(Writer);
    for (int i = 0; i < Alerts.Count(); ++i)
      text += "-- alert " + EnumName(Alerts.Items(i)->AlertType) + ": " +
              Alerts.Items(i)->Header + "\r\n";
    return text;
  }

  TSqlSvrFixture Fx;
  TAlertList Alerts;
  std::unique_ptr<TSQLTable> Table;
};

// ---- Extended properties --------------------------------------------------------------------

TEST_F(TSQLSvrObjectGoldens, ExtendedPropertiesOfEveryValueType) {
  // This is the table's own list, so the writers that get only the table still find everything
  // added here, and the borrowed pointers stay good for all the runs below.
  TBaseList& list = Table->Properties();
  TExtendedProperty* tableProp = AddProperty(list, "a\"b", TVariant(std::string("it's")), "varchar");
  // For a property of the table itself the table is the owner and ParentOwner is its schema. The
  // column properties below sit one level deeper: there the table moves to Parent and ParentType,
  // and the column becomes the owner.
  tableProp->ParentOwner = "a]b";
  tableProp->OwnerType = "TABLE";
  tableProp->OwnerName = "a'b";
  struct TValue {
    const char* Name;
    TVariant Value;
    const char* Type;
  };
  // Each row pairs a value with the type name that decides how it is written. Numbers come both as
  // a real integer and as text, "bad int" is text that is no number under a numeric type, and the
  // two binary rows differ in that one holds hex text and the other raw bytes, given with an
  // explicit length.
  const TValue values[] = {
      {"n", TVariant(std::string("x'y")), "nvarchar"},
      {"i", TVariant(int64_t(42)), "int"},
      {"f", TVariant(std::string("1.5e3")), "float"},
      {"bad int", TVariant(std::string("1; DROP TABLE x")), "int"},
      {"bin", TVariant(std::string("0x0A0B")), "varbinary"},
      {"raw bin", TVariant(std::string("\x01\xff", 2)), "binary"},
      {"guid", TVariant(std::string("6F9619FF-8B86-D011-B42D-00C04FC964FF")), "uniqueidentifier"},
      {"when", TVariant(std::string("2020-01-02")), "datetime"},
  };
  for (const TValue& value : values) {
    TExtendedProperty* column = AddProperty(list, value.Name, value.Value, value.Type);
    column->ParentOwner = "a]b";
    column->ParentType = "TABLE";
    column->Parent = "a'b";
    column->OwnerType = "COLUMN";
    column->OwnerName = "c\"1";
  }
  // No owner field is set at any level, which leaves a property that belongs to no schema, table
  // or column.
  TExtendedProperty* database = AddProperty(list, "db'prop", TVariant(std::string("v")), "nvarchar");
  TExtendedProperty* foreign = AddProperty(list, "fk", TVariant(std::string("v")), "nvarchar");
  // The owner fields equal those of tableProp, so it is this flag that sets the property apart as
  // one of a foreign key. The DescribeTable writer below runs with FIgnoreFKs on, while the drop
  // writer leaves that switch alone.
  foreign->ForeignKey = true;
  foreign->ParentOwner = "a]b";
  foreign->OwnerType = "TABLE";
  foreign->OwnerName = "a'b";

  // The lambda runs once for each mode and level and returns that run's whole text. It makes new
  // writers every time, so no section or setting carries over from one run to the next; only the
  // described objects are shared.
  ExpectGolden("property_table", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    auto writer = Make<TSQLSvrPropertyScript>(Table.get(), Mode, Level);
    writer->FIgnoreFKs = true;
    EXPECT_TRUE(writer->DescribeTable());
    text += Out(*writer);
    auto alter = Make<TSQLSvrPropertyScript>(Table.get(), Mode, Level);
    alter->AsAlter = true;
    alter->DescribeProp(tableProp);
    alter->DescribeProp(database);
    text += Out(*alter);
    auto drop = Make<TSQLSvrPropertyScript>(Table.get(), Mode, Level);
    // Takes the whole list, so the column, database and foreign-key properties go through the drop
    // path as well as the table's own.
    drop->DescribeAnyDrop(list);
    text += Out(*drop);
    return text;
  }));
}

TEST_F(TSQLSvrObjectGoldens, PropertyEdgeCases) {
  auto writer = Make<TSQLSvrPropertyScript>(Table.get(), TGenScriptMode::gsmScripter, 2019);
  TBaseList empty;
  // Make has switched hints and PRINT lines on, so the empty sections checked next show that the
  // writer tests for an empty list before it writes any heading.
  EXPECT_FALSE(writer->DescribeAny(empty));
  EXPECT_TRUE(writer->Sections().Empty()) << "no hint and no PRINT for an empty list";
  // Not a table: nothing.
  TSQLFullTextIndex notATable;
  auto other = Make<TSQLSvrPropertyScript>(&notATable, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(other->Describe());
  // A column without its table gives an alert, no statement.
  TSQL2008Column loose;
  loose.ColName = "c";
  auto column = Make<TSQLSvrPropertyScript>(&loose, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(column->Describe());
  // Exactly one, and from this writer alone, because Make cleared the list just before.
  EXPECT_EQ(Alerts.Count(), 1);
  EXPECT_TRUE(column->Sections().Empty());
  // The property of a column is written only for the column of that exact name.
  TSQL2008Column price;
  price.ColName = "Price";
  // The column has no property list filled here; its properties are found through the table it
  // points to, by owner name. "Price" against "price" differs only in case and must not match.
  price.InTable = Table.get();
  AddProperty(Table->Properties(), "p", TVariant(std::string("v")), "nvarchar")->OwnerName = "price";
  auto priceWriter = Make<TSQLSvrPropertyScript>(&price, TGenScriptMode::gsmScripter, 2019);
  // True with empty sections: the result says that the object was one the writer could handle, not
  // that something was written. Callers that need to know whether there is text must look at the
  // sections.
  EXPECT_TRUE(priceWriter->Describe());
  EXPECT_TRUE(priceWriter->Sections().Empty());
  // An empty property name is an alert, never a statement.
  TExtendedProperty* unnamed = AddProperty(Table->Properties(), "", TVariant(std::string("v")),
                                           "nvarchar");
  auto named = Make<TSQLSvrPropertyScript>(Table.get(), TGenScriptMode::gsmScripter, 2019);
  named->DescribeProp(unnamed);
  EXPECT_TRUE(named->Sections().Empty());
  EXPECT_EQ(Alerts.Count(), 1);
}

// ---- Permissions ----------------------------------------------------------------------------

TEST_F(TSQLSvrObjectGoldens, PermissionsGrantDenyRevoke) {
  TBaseList& list = Table->Permissions();
  // Three column grants with the same grantee, action and protect type can be joined into one
  // statement with a column list. The fourth names the first column again but is a denial (206),
  // so it must not be joined with them.
  AddPermission(list, "a'b", "UPDATE", 205, "c]1");
  AddPermission(list, "a'b", "UPDATE", 205, "c'2");
  AddPermission(list, "a'b", "UPDATE", 205, "c\"3");
  AddPermission(list, "a'b", "UPDATE", 206, "c]1");
  TSQLPermission* withGrant = AddPermission(list, "u]1", "SELECT", 204);
  TSQLPermission* deny = AddPermission(list, "u\"2", "DELETE", 206);
  TSQLPermission* database = AddPermission(list, "u]1", "CREATE TABLE", 205);
  // Two permissions drop the schema prefix, but only this one is marked as database-wide. The
  // INSERT below has IncludeOwner off without this flag, so the goldens keep the effects of the
  // two settings apart.
  database->DatabasePermission = true;
  database->IncludeOwner = false;
  TSQLPermission* unowned = AddPermission(list, "u]1", "INSERT", 205);
  unowned->IncludeOwner = false;

  ExpectGolden("permission_table", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode,
                                                                    int Level) {
    std::string text;
    auto grouped = Make<TSQLSvrPermissionScript>(Table.get(), Mode, Level);
    // Describe works from this list, so it has to be set first. DescribeDrop gets its permission
    // as an argument and is called below without it.
    grouped->FPermissionList = &list;
    // Set for this writer only. The next one reads the same list without it, so the golden text
    // holds the output for both settings.
    grouped->FHasColumns = true;
    EXPECT_TRUE(grouped->Describe());
    text += Out(*grouped);
    auto single = Make<TSQLSvrPermissionScript>(Table.get(), Mode, Level);
    single->FPermissionList = &list;
    single->ShowHints = false;
    single->Describe();
    text += Out(*single);
    // One of each kind: a grant with grant option, a denial, and item 0 of the list, which is the
    // UPDATE grant on column c]1.
    for (TSQLPermission* perm : {withGrant, deny, list.As<TSQLPermission>(0)}) {
      auto revoke = Make<TSQLSvrPermissionScript>(Table.get(), Mode, Level);
      EXPECT_TRUE(revoke->DescribeDrop(perm));
      text += Out(*revoke);
    }
    return text;
  }));
}

TEST_F(TSQLSvrObjectGoldens, SchemaAndPrincipalPermissions) {
  TGeneralDefinition schema;
  schema.SetName("s'1");
  TSQLPermission* onSchema = AddPermission(schema.Permissions(), "u]1", "SELECT", 205);
  // Schema and role are both plain TGeneralDefinition objects, so the type cannot tell the writer
  // what they are. This text makes the securable a schema, written as SCHEMA::[name].
  onSchema->OwnerClass = "SCHEMA";
  onSchema->IncludeOwner = false;
  TGeneralDefinition role;
  role.SetName("r\"1");
  // The grantee has the same name as the role that holds the permission. Being database-wide, the
  // permission has no securable to name.
  AddPermission(role.Permissions(), "r\"1", "CREATE VIEW", 205)->DatabasePermission = true;
  ExpectGolden("permission_schema", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode,
                                                                     int Level) {
    std::string text;
    for (TGeneralDefinition* object : {&schema, &role}) {
      auto writer = Make<TSQLSvrPermissionScript>(object, Mode, Level);
      writer->FPermissionList = &object->Permissions();
      writer->Describe();
      text += Out(*writer);
    }
    return text;
  }));
  // An empty grantee is an alert, never "TO []".
  TSQLPermission* nobody = AddPermission(schema.Permissions(), "", "SELECT", 205);
  // The permission without a grantee joins the schema's list only now because the golden runs
  // above read that same list; added earlier, it would become part of their text.
  auto writer = Make<TSQLSvrPermissionScript>(&schema, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(writer->DescribeDrop(nobody));
  EXPECT_EQ(Alerts.Count(), 1);
  EXPECT_TRUE(writer->Sections().Empty());
  // Nor "ON []" for an object without a name.
  TGeneralDefinition unnamed;
  AddPermission(unnamed.Permissions(), "u", "SELECT", 205);
  auto onNothing = Make<TSQLSvrPermissionScript>(&unnamed, TGenScriptMode::gsmScripter, 2019);
  // Here the grantee is valid and the object is what lacks a name, so the refusal has to come from
  // the check of the securable.
  onNothing->FPermissionList = &unnamed.Permissions();
  EXPECT_FALSE(onNothing->Describe());
  EXPECT_EQ(Alerts.Count(), 1);
  EXPECT_TRUE(onNothing->Sections().Empty());
}

// A grantee that shares its securable's name once lost the ON clause, so a grant on one table
// read as a grant on the whole database, and a column grant was not valid T-SQL at all.
TEST_F(TSQLSvrObjectGoldens, PermissionGranteeNamedLikeItsObjectKeepsTheSecurable) {
  struct TCase {
    std::string Column;      // a column grant on table dbo.Customers
    std::string OwnerClass;  // SCHEMA: a grant on schema Customers
    std::string Grant;
    std::string Revoke;
  };
  // The rows cover a table grant, a column grant and a schema grant, each with grantee and
  // securable both called Customers. An empty OwnerClass selects the table, and "SCHEMA" selects
  // the schema object.
  const TCase cases[] = {
      {"", "", "GRANT SELECT ON [dbo].[Customers] TO [Customers]",
       "REVOKE SELECT ON [dbo].[Customers] TO [Customers]"},
      {"Name", "", "GRANT SELECT ([Name]) ON [dbo].[Customers] TO [Customers]",
       "REVOKE SELECT ([Name]) ON [dbo].[Customers] TO [Customers]"},
      {"", "SCHEMA", "GRANT SELECT ON SCHEMA::[Customers] TO [Customers]",
       "REVOKE SELECT ON SCHEMA::[Customers] TO [Customers]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Grant);
    auto table = MakeSqlTable("dbo", "Customers");
    TGeneralDefinition schema;
    schema.SetName("Customers");
    // The cast gives both branches of the conditional one type, TBaseObject*, to which &schema
    // then converts. Table and schema both live to the end of the loop body, longer than the
    // writers that point to them.
    TBaseObject* object = c.OwnerClass.empty() ? static_cast<TBaseObject*>(table.get()) : &schema;
    TBaseList& list = c.OwnerClass.empty() ? table->Permissions() : schema.Permissions();
    TSQLPermission* perm = AddPermission(list, "Customers", "SELECT", 205, c.Column);
    perm->OwnerClass = c.OwnerClass;
    // Only the table is written with a schema in front, as [dbo].[Customers]; a schema has nothing
    // above it to name.
    perm->IncludeOwner = c.OwnerClass.empty();
    auto grant = Make<TSQLSvrPermissionScript>(object, TGenScriptMode::gsmScripter, 2019);
    grant->ShowHints = false;
    grant->FPermissionList = &list;
    // ASSERT and not EXPECT, because the next line reads item 0 of the section, which need not
    // exist when Describe has failed.
    ASSERT_TRUE(grant->Describe());
    EXPECT_EQ(grant->Section(TToStringList::ttStd)[0], c.Grant);
    auto revoke = Make<TSQLSvrPermissionScript>(object, TGenScriptMode::gsmScripter, 2019);
    ASSERT_TRUE(revoke->DescribeDrop(perm));
    EXPECT_EQ(revoke->Section(TToStringList::ttStd)[0], c.Revoke);
  }
}

// With brackets off the grantee and the columns are written bare, grouped as with brackets.
TEST_F(TSQLSvrObjectGoldens, PermissionsWithoutBracketsNameGranteeAndColumnsBare) {
  // A local table with plain names takes the place of the fixture's one, since names such as a]b
  // cannot stand in a statement without brackets.
  auto table = MakeSqlTable("dbo", "T");
  TBaseList& list = table->Permissions();
  AddPermission(list, "u1", "UPDATE", 205, "c1");
  AddPermission(list, "u1", "UPDATE", 205, "c2");
  TSQLPermission* granted = AddPermission(list, "u2", "SELECT", 204);
  auto grant = Make<TSQLSvrPermissionScript>(table.get(), TGenScriptMode::gsmScripter, 2019);
  grant->ShowHints = false;
  grant->FWithBrackets = false;
  grant->FPermissionList = &list;
  grant->FHasColumns = true;
  ASSERT_TRUE(grant->Describe());
  const TStringList& lines = grant->Section(TToStringList::ttStd);
  ASSERT_GE(lines.Count(), 2);
  EXPECT_EQ(lines[0], "GRANT UPDATE (c1, c2) ON dbo.T TO u1");
  EXPECT_EQ(lines[1], "GRANT SELECT ON dbo.T TO u2 WITH GRANT OPTION");
  auto revoke = Make<TSQLSvrPermissionScript>(table.get(), TGenScriptMode::gsmScripter, 2019);
  // The permission has protect type 204, so the expected revoke takes back the grant option with
  // CASCADE. The space after CASCADE is part of the writer's text and has to match.
  revoke->FWithBrackets = false;
  ASSERT_TRUE(revoke->DescribeDrop(granted));
  EXPECT_EQ(revoke->Section(TToStringList::ttStd)[0],
            "REVOKE GRANT OPTION FOR SELECT ON dbo.T TO u2 CASCADE ");
}

// A permission of the older catalogs carries its action as a number: the statements name it.
TEST_F(TSQLSvrObjectGoldens, PermissionActionsOfOlderCatalogsAreNamed) {
  auto table = MakeSqlTable("dbo", "T");
  TSQLPermission* numbered = AddPermission(table->Permissions(), "u", "", 205);
  // The action name was passed empty, so the number is all the writer has to go by: 193 must come
  // out as SELECT and, below, 224 as EXECUTE. The second one also has type 206, which turns the
  // statement into DENY.
  numbered->Action = 193;
  TSQLPermission* exec = AddPermission(table->Permissions(), "u", "", 206);
  exec->Action = 224;
  auto grant = Make<TSQLSvrPermissionScript>(table.get(), TGenScriptMode::gsmScripter, 2000);
  grant->ShowHints = false;
  grant->FPermissionList = &table->Permissions();
  ASSERT_TRUE(grant->Describe());
  // The whole script is compared, which also fixes that the two statements share one GO at the
  // end.
  EXPECT_EQ(Text(grant->Script()),
            "GRANT SELECT ON [dbo].[T] TO [u]\r\nDENY EXECUTE ON [dbo].[T] TO [u]\r\nGO\r\n");
  auto revoke = Make<TSQLSvrPermissionScript>(table.get(), TGenScriptMode::gsmScripter, 2000);
  ASSERT_TRUE(revoke->DescribeDrop(numbered));
  EXPECT_EQ(Text(revoke->Script()), "REVOKE SELECT ON [dbo].[T] TO [u]\r\nGO\r\n");
  // A number no catalog uses has no name: it is told, never written as "GRANT  ON".
  TSQLPermission* unknown = AddPermission(table->Permissions(), "u", "", 205);
  // Added after the grant writer has run, so it does not touch the text checked above. The refusal
  // shows in three ways: a false result, empty sections and one alert.
  unknown->Action = 1;
  auto bad = Make<TSQLSvrPermissionScript>(table.get(), TGenScriptMode::gsmScripter, 2000);
  EXPECT_FALSE(bad->DescribeDrop(unknown));
  EXPECT_TRUE(bad->Sections().Empty());
  EXPECT_EQ(Alerts.Count(), 1);
}

// ---- Triggers -------------------------------------------------------------------------------

std::unique_ptr<TSQLTrigger> MakeTrigger(const std::string& Name) {
  auto trigger = std::make_unique<TSQL2008Trigger>();
  trigger->SetName(Name);
  // SetOwner gives the schema of the trigger itself, while OwnerOwner and OwnerName identify the
  // table it hangs on, here with the names of the fixture's table. Tests that need another kind of
  // trigger overwrite these.
  trigger->SetOwner("a]b");
  trigger->OwnerOwner = "a]b";
  trigger->OwnerName = "a'b";
  trigger->Quoted = true;
  return trigger;
}

TEST_F(TSQLSvrObjectGoldens, TriggersWithOrderEnableAndDisable) {
  auto dml = MakeTrigger("tr\"1");
  // The stored text begins with a line break and holds a doubled apostrophe, so the goldens show
  // how a writer treats blank lines at the start and text that already contains quotes.
  dml->SetDefinition("\r\nCREATE TRIGGER [a]]b].[tr\"1] ON [a]]b].[a'b] AFTER INSERT, UPDATE AS\r\n"
                     "  PRINT 'it''s'");
  // Reverses the value from MakeTrigger, and the trigger is disabled as well, so that the run
  // covers a trigger whose settings differ from those of the other two.
  dml->Quoted = false;
  dml->Enabled = false;
  dml->IsInsert = true;
  dml->IsUpdate = true;
  // First and last are both set on a trigger with two events, which makes this the fullest case
  // for the lines that set the firing order.
  dml->IsFirst = true;
  dml->IsLast = true;
  AddProperty(dml->Properties(), "MS_Description", TVariant(std::string("d")), "nvarchar");
  auto instead = MakeTrigger("tr'2");
  instead->SetDefinition("CREATE TRIGGER [a]]b].[tr'2] ON [a]]b].[a'b] INSTEAD OF DELETE AS "
                         "SELECT 1");
  instead->IsInsteadOf = true;
  instead->IsDelete = true;
  instead->IsLast = true;
  auto clr = MakeTrigger("ddl]3");
  // A database-level trigger hangs on no table, so the table name and the schema are emptied
  // below. It gets no stored text either, which leaves the writer to build the statement from the
  // assembly, the event flags and ExecuteAs.
  clr->TriggerOwner = TTriggerOwner::toDB;
  clr->TriggerType = TTriggerType::ttCLR;
  clr->OwnerName.clear();
  clr->SetOwner("");
  clr->ExecuteAs = "a'b";
  clr->IsInsert = true;
  clr->Assembly = "asm'1";
  clr->AssemblyClass = "N.C]x";
  clr->AssemblyMethod = "M";

  ExpectGolden("trigger", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    for (TSQLTrigger* trigger : {dml.get(), instead.get(), clr.get()}) {
      auto create = Make<TSQLSvrTriggerScript>(trigger, Mode, Level);
      EXPECT_TRUE(create->Describe());
      text += Out(*create);
      auto drop = Make<TSQLSvrTriggerScript>(trigger, Mode, Level);
      EXPECT_TRUE(drop->DescribeDrop(trigger));
      text += Out(*drop);
      auto enable = Make<TSQLSvrTriggerScript>(trigger, Mode, Level);
      // The first trigger is disabled and the others are not set so, which gives the enable path
      // different states to write.
      EXPECT_TRUE(enable->DescribeEnable());
      text += Out(*enable);
    }
    auto alter = Make<TSQLSvrTriggerScript>(dml.get(), Mode, Level);
    alter->AsAlter = true;
    EXPECT_TRUE(alter->Describe());
    text += Out(*alter);
    return text;
  }));
}

TEST_F(TSQLSvrObjectGoldens, TriggerOptionsAndWrongObjects) {
  auto trigger = MakeTrigger("t");
  trigger->SetDefinition("CREATE TRIGGER t ON x AFTER INSERT AS SELECT 1");
  trigger->IsInsert = true;
  trigger->IsFirst = true;
  // The option suppresses only the order lines: with IsFirst set the trigger is still written and
  // Describe still returns true. IgnoreTriggers, set further down, instead leaves out the whole
  // trigger and makes Describe return false.
  Fx.Compare().IgnoreDML_TriggerOrder = true;
  auto writer = Make<TSQLSvrTriggerScript>(trigger.get(), TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()).find("sp_settriggerorder"), std::string::npos);
  Fx.Compare().IgnoreTriggers = true;
  auto ignored = Make<TSQLSvrTriggerScript>(trigger.get(), TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(ignored->Describe());
  EXPECT_TRUE(ignored->Sections().Empty());
  // A text that cannot be read is written whole, with an alert; never cut.
  Fx.Compare().IgnoreTriggers = false;
  auto odd = MakeTrigger("odd");
  // The word CREATE stands only inside a comment, and CREATEX is a different word, so no valid
  // header can be found. Searching for the complete definition in the output proves that nothing
  // was cut from it.
  odd->SetDefinition("/* CREATE */ -- header lost\r\nCREATEX TRIGGER odd AS SELECT 1");
  auto unread = Make<TSQLSvrTriggerScript>(odd.get(), TGenScriptMode::gsmDisplay, 2019);
  EXPECT_TRUE(unread->Describe());
  EXPECT_NE(Text(unread->Script()).find(odd->Definition()), std::string::npos);
  // ASSERT guards the read of item 0 on the next line.
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->Header, "The definition of a]b.odd could not be read");
  auto readable = Make<TSQLSvrTriggerScript>(trigger.get(), TGenScriptMode::gsmDisplay, 2019);
  readable->Describe();
  // Zero although the unreadable trigger raised an alert a moment ago: Make cleared the list for
  // this writer.
  EXPECT_EQ(Alerts.Count(), 0);
  auto notATrigger = Make<TSQLSvrTriggerScript>(Table.get(), TGenScriptMode::gsmDisplay, 2019);
  EXPECT_FALSE(notATrigger->Describe());
  EXPECT_FALSE(notATrigger->DescribeDrop(Table.get()));
  EXPECT_FALSE(notATrigger->DescribeEnable());
  EXPECT_TRUE(notATrigger->Sections().Empty());
}

// A CLR trigger is built from its catalog properties when it runs as someone or has no text,
// and written from its stored text otherwise; a table's CLR trigger names its table.
TEST_F(TSQLSvrObjectGoldens, ClrTriggersFromPropertiesOrFromTheirText) {
  auto trigger = MakeTrigger("c1");
  trigger->TriggerType = TTriggerType::ttCLR;
  trigger->IsInsert = true;
  trigger->IsDelete = true;
  trigger->Assembly = "asm";
  trigger->AssemblyClass = "C";
  trigger->AssemblyMethod = "M";
  // EXECUTE AS SELF uses a keyword, so the expected text has it without brackets.
  trigger->ExecuteAs = "SELF";
  auto built = Make<TSQLSvrTriggerScript>(trigger.get(), TGenScriptMode::gsmDisplay, 2019);
  built->ShowHints = false;
  built->ShowPrint = false;
  ASSERT_TRUE(built->Describe());
  // Every part comes from a field: the ON line from OwnerOwner and OwnerName, the events from
  // IsInsert and IsDelete, and the external name from the three assembly fields.
  EXPECT_EQ(Text(built->Script()), "CREATE TRIGGER [c1] \r\nON [a]]b].[a'b]\r\n"
                                   "WITH EXECUTE AS SELF\r\nAFTER INSERT, DELETE\r\nAS\r\n"
                                   "EXTERNAL NAME [asm].[C].[M]\r\nGO\r\n");
  ExpectRunnableTSql(Text(built->Script()));
  // Both changes are needed to reach the stored text. With ExecuteAs still set the trigger would
  // be built from its properties, and with ExecuteAs cleared but no text it would be as well.
  trigger->ExecuteAs.clear();
  // The text deliberately disagrees with the properties: class Other instead of C, and only INSERT
  // where the flags also say DELETE. The output therefore shows which of the two sources was used.
  trigger->SetDefinition("CREATE TRIGGER [a]]b].[c1] ON [a]]b].[a'b] AFTER INSERT AS "
                         "EXTERNAL NAME [asm].[Other].[M]");
  auto stored = Make<TSQLSvrTriggerScript>(trigger.get(), TGenScriptMode::gsmDisplay, 2019);
  stored->ShowHints = false;
  stored->ShowPrint = false;
  ASSERT_TRUE(stored->Describe());
  EXPECT_EQ(Text(stored->Script()), trigger->Definition() + "\r\nGO\r\n");
}

// ---- Full-text indexes ----------------------------------------------------------------------

TSQLFullTextColumn* AddFullTextColumn(TSQLFullTextIndex& Index, const std::string& Name,
                                      const std::string& TypeCol = {}, bool Semantics = false) {
  auto column = std::make_unique<TSQLFullTextColumn>();
  column->ColName = Name;
  column->TypeCol = TypeCol;
  column->Semantics = Semantics;
  // The index owns the column by pointer, so this address stays good when the index itself is
  // later moved into a table's list.
  TSQLFullTextColumn* raw = column.get();
  Index.FullTextColumns().Add(std::move(column));
  return raw;
}

TEST_F(TSQLSvrObjectGoldens, FullTextIndexStatements) {
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "cat'1";
  index->UniqueIndex = "PK]1";
  index->Filegroup = "fg\"1";
  index->DefaultFileGroup = "PRIMARY";
  index->Stoplist = "stop'1";
  index->SearchPropertyList = "spl]1";
  index->TrackChanges = TTrackChanges::tcAuto;
  index->Active = false;
  // This column has a type column and semantics, the second has neither. The pointer is kept for
  // the writers that add and drop a single column.
  TSQLFullTextColumn* doc = AddFullTextColumn(*index, "doc'1", "ext]1", true);
  AddFullTextColumn(*index, "t\"2");
  Table->FullTextIndexes().Add(std::move(index));

  // The second index sits on a 2000 table, uses the base index class and goes to
  // TSQLSvrFullTextScript, while the first goes to TSQLSvr2005FullTextScript. Each run writes
  // both, whatever its level.
  auto old = std::make_unique<TSQL2000Table>();
  old->SetOwner("a]b");
  old->SetName("o'1");
  auto oldIndex = std::make_unique<TSQLFullTextIndex>();
  oldIndex->Catalog = "cat'1";
  oldIndex->UniqueIndex = "PK'1";
  AddFullTextColumn(*oldIndex, "doc'1", "ext'1");
  AddFullTextColumn(*oldIndex, "t]2");
  old->FullTextIndexes().Add(std::move(oldIndex));

  ExpectGolden("fulltext", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    auto create = Make<TSQLSvr2005FullTextScript>(Table.get(), Mode, Level);
    create->Describe();
    text += Out(*create);
    auto alter = Make<TSQLSvr2005FullTextScript>(Table.get(), Mode, Level);
    alter->DescribeAlter(1);
    text += Out(*alter);
    auto stop = Make<TSQLSvr2005FullTextScript>(Table.get(), Mode, Level);
    stop->DescribeStopSearchList();
    text += Out(*stop);
    auto drop = Make<TSQLSvr2005FullTextScript>(Table.get(), Mode, Level);
    drop->DescribeDrop(Table.get());
    text += Out(*drop);
    auto add = Make<TSQLSvr2005FullTextScript>(Table.get(), Mode, Level);
    add->DescribeFTColAdd(doc, Table.get());
    text += Out(*add);
    auto dropColumn = Make<TSQLSvr2005FullTextScript>(Table.get(), Mode, Level);
    dropColumn->DescribeFTColDrop(doc, Table.get());
    text += Out(*dropColumn);
    auto procedures = Make<TSQLSvrFullTextScript>(old.get(), Mode, Level);
    procedures->Describe();
    text += Out(*procedures);
    auto procedureDrop = Make<TSQLSvrFullTextScript>(old.get(), Mode, Level);
    procedureDrop->DescribeDrop(old.get());
    text += Out(*procedureDrop);
    return text;
  }));
}

TEST_F(TSQLSvrObjectGoldens, FullTextIndexEdgeCases) {
  auto index = std::make_unique<TSQL2008FullTextIndex>();
  index->UniqueIndex = "PK";
  // The table takes over the index below, but the test goes on changing it through this pointer.
  // Every new writer then sees the current state, and settings stay in force until a later step
  // changes them.
  TSQL2008FullTextIndex* raw = index.get();
  Table->FullTextIndexes().Add(std::move(index));
  // No catalog: nothing, from either writer.
  auto none = Make<TSQLSvr2005FullTextScript>(Table.get(), TGenScriptMode::gsmScripter, 2019);
  // A missing catalog is not a failure: the result is true and simply nothing is written.
  EXPECT_TRUE(none->Describe());
  EXPECT_TRUE(none->Sections().Empty());
  // No columns: the create line ends after the name; STOPLIST OFF without a named list.
  raw->Catalog = "c";
  raw->StopListOff = true;
  // SetUp switched the existence check on. Without it the create statement is not wrapped, so its
  // lines can be searched for as one unbroken piece.
  Fx.Script().AddNotExistCheck = false;
  auto bare = Make<TSQLSvr2005FullTextScript>(Table.get(), TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(bare->Describe());
  EXPECT_NE(Text(bare->PostTransScript()).find("CREATE FULLTEXT INDEX ON [a]]b].[a'b] \r\n"
                                               "KEY INDEX [PK]\r\n       ON [c]\r\n"
                                               "WITH (CHANGE_TRACKING MANUAL, STOPLIST OFF) "),
            std::string::npos)
      << Text(bare->PostTransScript());
  // SQL Server does not allow CREATE FULLTEXT INDEX inside a user transaction. That is why the
  // statement stands in the post-transaction script and the run is told to stop its transaction.
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  // Each change-tracking mode has its option.
  for (const auto& [mode, option] :
       std::vector<std::pair<TTrackChanges, std::string>>{
           {TTrackChanges::tcAuto, "CHANGE_TRACKING AUTO"},
           {TTrackChanges::tcOff, "CHANGE_TRACKING OFF"}}) {
    // Only the tracking mode changes here; StopListOff is still true from above, hence STOPLIST
    // OFF in each expected clause.
    raw->TrackChanges = mode;
    auto tracked = Make<TSQLSvr2005FullTextScript>(Table.get(), TGenScriptMode::gsmScripter, 2019);
    EXPECT_TRUE(tracked->Describe());
    EXPECT_NE(Text(tracked->PostTransScript()).find("WITH (" + option + ", STOPLIST OFF) "),
              std::string::npos)
        << Text(tracked->PostTransScript());
  }
  // The system stoplist: no clause (the server's default) when the name is empty, as the loader
  // reads it; the keyword, never a bracketed name, from a file that named it SYSTEM.
  raw->TrackChanges = TTrackChanges::tcManual;
  // Has to be off before the names are tried, so that Stoplist alone decides. The first expected
  // clause closes its bracket right after MANUAL, so it would not be found if any stoplist option
  // were added.
  raw->StopListOff = false;
  for (const auto& [stoplist, clause] : std::vector<std::pair<std::string, std::string>>{
           {"", "WITH (CHANGE_TRACKING MANUAL) "}, {"SYSTEM", "WITH (CHANGE_TRACKING MANUAL, STOPLIST = SYSTEM) "}}) {
    raw->Stoplist = stoplist;
    auto system = Make<TSQLSvr2005FullTextScript>(Table.get(), TGenScriptMode::gsmScripter, 2019);
    EXPECT_TRUE(system->Describe());
    EXPECT_NE(Text(system->PostTransScript()).find(clause), std::string::npos) << Text(system->PostTransScript());
  }
  // A 2005 view carries no full-text index; other modes than 1 change nothing.
  TSQL2005View view;
  view.SetName("v");
  auto onView = Make<TSQLSvr2005FullTextScript>(&view, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(onView->Describe());
  EXPECT_FALSE(onView->DescribeAlter(2));
  EXPECT_TRUE(onView->Sections().Empty());
}

// ---- Views ----------------------------------------------------------------------------------

TEST_F(TSQLSvrObjectGoldens, ViewsWithSetLinesIndexesAndFullText) {
  TSQL2012View view;
  view.SetOwner("a]b");
  view.SetName("v'1");
  // The text mixes an escaped apostrophe in a literal with a doubled quote inside a quoted name,
  // so a writer that handled quotes carelessly would change it.
  view.SetDefinition("\r\nCREATE VIEW [a]]b].[v'1] AS SELECT 'it''s' AS \"a\"\"b\" FROM [a'b]");
  view.AnsiNulls = false;
  view.Quoted = false;
  view.SetPrincipal("p]1");
  // The clustered index comes first, as SQL Server requires a unique clustered index on a view
  // before any other. The full-text index below names this one as its key index.
  auto clustered = std::make_unique<TSQLIndex>();
  clustered->SetIndexName("ix'1");
  clustered->IsClustered = true;
  clustered->IndexType = TIndexType::itIndex;
  view.Indexes().Add(std::move(clustered));
  auto secondary = std::make_unique<TSQLIndex>();
  secondary->SetIndexName("ix\"2");
  secondary->IndexType = TIndexType::itIndex;
  view.Indexes().Add(std::move(secondary));
  AddProperty(view.Properties(), "MS_Description", TVariant(std::string("v'")), "nvarchar");
  AddPermission(view.Permissions(), "u]1", "SELECT", 205);
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "cat";
  index->UniqueIndex = "ix'1";
  index->Active = true;
  AddFullTextColumn(*index, "a\"b");
  view.SetFullTextIndex(std::move(index));
  // A second, encrypted view with quoted identifiers on goes through the base writer
  // TSQLSvrViewScript, next to the 2012 view that mostly uses the 2005 one.
  TSQL2005View old;
  old.SetOwner("dbo");
  old.SetName("o\"1");
  old.Quoted = true;
  old.SetDefinition("CREATE VIEW dbo.[o\"1] AS SELECT 1 AS x");
  old.Encrypted = true;

  TBaseList requests;
  ExpectGolden("view", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    // The list lives outside the lambda, so without this the requests of earlier runs would be
    // repeated in each later text.
    requests.Clear();
    auto create = Make<TSQLSvr2005ViewScript>(&view, Mode, Level);
    // With a list to write to, the writer can ask for dependent objects as entries in it; the loop
    // below adds each entry's action and object name to the golden text.
    create->SetDependentList(&requests);
    EXPECT_TRUE(create->Describe());
    text += Out(*create);
    for (int i = 0; i < requests.Count(); ++i)
      if (auto* request = requests.As<TDependItem>(i))
        text += "-- request " + EnumName(request->CreateAction) + " " +
                request->SrcDepend->DisplayName() + "\r\n";
    auto alter = Make<TSQLSvr2005ViewScript>(&view, Mode, Level);
    alter->AsAlter = true;
    // With a true alter the removal of schema binding is written as a change to the view. The same
    // removal without it gives a drop, which the next test covers.
    alter->FTrueAlter = true;
    alter->FRemove_SchemaBound = true;
    alter->FIncludeAddionalObjects = false;
    EXPECT_TRUE(alter->Describe());
    text += Out(*alter);
    auto refresh = Make<TSQLSvrViewScript>(&view, Mode, Level);
    refresh->DescribeRefreshView(true);
    text += Out(*refresh);
    auto dropFullText = Make<TSQLSvr2005ViewScript>(&view, Mode, Level);
    dropFullText->DescribeDropFullTextIndex();
    text += Out(*dropFullText);
    auto encrypted = Make<TSQLSvrViewScript>(&old, Mode, Level);
    EXPECT_TRUE(encrypted->Describe());
    text += Out(*encrypted);
    return text;
  }));
}

// The paths of the view writer that the golden runs leave aside: the schema-binding removal
// written as a drop, the view's triggers (requested in a script, inline in a display text),
// full-text requests only for an active index of a 2008 view, TOP brackets in compare texts,
// and leading blank lines kept unless the compare option drops them.
TEST_F(TSQLSvrObjectGoldens, ViewPathsTheGoldenRunsLeaveAside) {
  TSQL2008View view;
  view.SetOwner("dbo");
  view.SetName("v");
  view.Quoted = true;
  view.SetDefinition("\r\n\r\nCREATE VIEW [dbo].[v] AS SELECT TOP (5) a FROM t");
  // Keeps the schema a]b from MakeTrigger although the view is in dbo, so the request below names
  // it a]b.tv.
  auto trigger = MakeTrigger("tv");
  trigger->SetDefinition("CREATE TRIGGER [a]]b].[tv] ON [dbo].[v] INSTEAD OF INSERT AS SELECT 1");
  trigger->IsInsteadOf = true;
  trigger->IsInsert = true;
  view.Triggers().Add(std::move(trigger));
  auto index = std::make_unique<TSQL2008FullTextIndex>();
  index->Catalog = "cat";
  index->UniqueIndex = "ix";
  index->Active = false;
  AddFullTextColumn(*index, "a");
  view.SetFullTextIndex(std::move(index));

  // Runs a complete create with its own request list and flattens it to text, such as
  // "tdCreateViewTrigger a]b.tv;". An exact comparison then checks order and number of the
  // requests as well as their content.
  const auto requestsOf = [&](TBasicObject* Object) {
    TBaseList requests;
    auto writer = Make<TSQLSvr2005ViewScript>(Object, TGenScriptMode::gsmScripter, 2019);
    writer->SetDependentList(&requests);
    EXPECT_TRUE(writer->Describe());
    std::string text;
    for (int i = 0; i < requests.Count(); ++i)
      if (auto* request = requests.As<TDependItem>(i))
        text += EnumName(request->CreateAction) + " " + request->SrcDepend->DisplayName() + ";";
    return text;
  };
  EXPECT_EQ(requestsOf(&view), "tdCreateViewTrigger a]b.tv;") << "an inactive index is not asked for";
  // Nothing but this flag changes between the two calls, so the extra request is due to it alone.
  // The request shows the index under its catalog name, cat.
  view.FullTextIndex()->Active = true;
  EXPECT_EQ(requestsOf(&view), "tdCreateViewTrigger a]b.tv;tdCreateFullTextIndex cat;");
  TSQL2005View older;
  older.SetOwner("dbo");
  older.SetName("o");
  older.Quoted = true;
  older.SetDefinition("CREATE VIEW [dbo].[o] AS SELECT 1 AS x");
  EXPECT_EQ(requestsOf(&older), "") << "a 2005 view carries no full-text index";

  // The view's triggers follow its text in a display, when triggers are shown with tables.
  auto display = Make<TSQLSvr2005ViewScript>(&view, TGenScriptMode::gsmDisplay, 2019);
  display->IncludeTriggerinTable = true;
  ASSERT_TRUE(display->Describe());
  const std::string shown = AllSections(*display);
  EXPECT_NE(shown.find("-- Triggers\r\n"), std::string::npos) << shown;
  EXPECT_LT(shown.find("CREATE VIEW [dbo].[v]"), shown.find("CREATE TRIGGER [a]]b].[tv]"))
      << shown;

  // A schema-bound view about to lose its binding, without a true alter, is dropped.
  auto unbind = Make<TSQLSvr2005ViewScript>(&view, TGenScriptMode::gsmScripter, 2019);
  // Together with FRemove_SchemaBound and with FTrueAlter left alone this selects the drop. The
  // view's text must not follow it, hence the check that no CREATE VIEW appears.
  unbind->AsAlter = true;
  unbind->FRemove_SchemaBound = true;
  unbind->FIncludeAddionalObjects = false;
  ASSERT_TRUE(unbind->Describe());
  const std::string dropped = AllSections(*unbind);
  EXPECT_NE(dropped.find("DROP VIEW [dbo].[v]"), std::string::npos) << dropped;
  EXPECT_EQ(dropped.find("CREATE VIEW"), std::string::npos) << dropped;

  // A create asked for as an alter alone writes the stored text under an "Altering" line.
  auto asAlter = Make<TSQLSvr2005ViewScript>(&view, TGenScriptMode::gsmDisplay, 2019);
  asAlter->AsAlter = true;
  asAlter->FIncludeAddionalObjects = false;
  ASSERT_TRUE(asAlter->Describe());
  // Reads the main script only, without the other sections. The PRINT line names the view bare, as
  // dbo.v, while the statement keeps its brackets.
  const std::string altered = asAlter->Script().Text();
  EXPECT_NE(altered.find("PRINT N'Altering dbo.v View'"), std::string::npos) << altered;
  EXPECT_NE(altered.find("CREATE VIEW [dbo].[v]"), std::string::npos) << altered;

  // Compare texts: TOP brackets go only for the schema conversion's texts; blank lines ahead of
  // the text go only under IgnoreCRLF.
  const auto compared = [&](int Special, bool IgnoreCRLF) {
    // Changes the fixture's shared compare options and does not put them back, so every call sets
    // the value it needs.
    Fx.Compare().IgnoreCRLF = IgnoreCRLF;
    auto writer = Make<TSQLSvr2005ViewScript>(&view, TGenScriptMode::gsmCompare, 2019);
    writer->SpecialFeature = Special;
    writer->FIncludeAddionalObjects = false;
    // Hints and PRINT lines would come ahead of the view's text, and the checks below look at the
    // very first characters.
    writer->ShowHints = false;
    writer->ShowPrint = false;
    EXPECT_TRUE(writer->Describe());
    return writer->Script().Text();
  };
  EXPECT_NE(compared(1, true).find("TOP 5 a"), std::string::npos) << compared(1, true);
  EXPECT_NE(compared(0, true).find("TOP (5) a"), std::string::npos) << compared(0, true);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with CREATE VIEW. The definition starts with two line breaks: with IgnoreCRLF they are gone,
  // and without it both are still there.
  EXPECT_EQ(compared(0, true).rfind("CREATE VIEW", 0), 0u) << compared(0, true);
  EXPECT_EQ(compared(0, false).rfind("\r\n\r\nCREATE VIEW", 0), 0u) << compared(0, false);
  // The last call left the option off; this sets it on again.
  Fx.Compare().IgnoreCRLF = true;
}

} // namespace
} // namespace orv::test
