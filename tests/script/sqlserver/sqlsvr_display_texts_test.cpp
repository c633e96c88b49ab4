// The display and compare texts the SQL Server manager gives the schema views: create texts of
// tables, views, routines, triggers and types, column types, compare information, SELECT
// names, the compare texts of indexes and foreign keys and an object's comment.

#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "project/sqlsvr_options.h"

#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

namespace orv::test {
namespace {

// Hands a small schema of awkwardly named objects to a script manager and checks the texts it
// gives in display, compare and scripter mode. SetUp creates the schema, the options and the
// manager, and BuildModel then fills the schema and keeps raw pointers to its objects. A test sets
// GenScriptMode and ScriptHintMode on the manager before it calls a Describe method, since both
// persist from call to call. Most of the Describe calls return their text and leave the manager's
// sections alone, whereas DescribeScriptAsCreate writes into those sections, which
// AllScriptsAsText reads back.
class TSQLDisplayTexts : public ::testing::Test {
protected:
  void SetUp() override {
    InstallSqlServerScriptServices();
    Source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    // ObjectTextFollowsTheAddGoOption casts the script options to TSQLSvrScriptOptions and stops
    // if they are of another class, so it depends on this type.
    Options.SetOptionsType(TOptionsType::otSSComp);
    // The manager gets the bare schema pointer while the schema is still empty; BuildModel adds
    // the objects afterwards to that same schema.
    Manager = std::make_unique<TSQLScriptManager>(Source.get(), nullptr, &Preferences, false);
    Manager->SetOptions(&Options);
    Manager->SetAlerts(&Alerts);
    Manager->GenScriptAs = 2019;
    BuildModel();
  }

  // A cast to a reference throws std::bad_cast when the type does not fit, so a wrong schema class
  // ends the test instead of passing a null on.
  TBaseSchema& Schema() { return dynamic_cast<TBaseSchema&>(*Source); }

  // The column goes to the end of the table's list, which owns it, and InTable points back without
  // owning. The returned pointer lets BuildModel set further fields on a column that is already in
  // place.
  TSQL2022Column* AddColumn(TSQLTable& Table, const std::string& Name, const std::string& Type,
                            int32_t Size) {
    auto column = std::make_unique<TSQL2022Column>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->SetRawSize(Size);
    column->InTable = &Table;
    TSQL2022Column* raw = column.get();
    Table.Columns().Add(std::move(column));
    return raw;
  }
  // The order of the names is the order of the columns. For a foreign key the two lists pair up by
  // position, so i]d in Columns goes with id in References.
  static void AddCols(TBaseList& List, std::initializer_list<const char*> Names) {
    for (const char* name : Names) {
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = name;
      List.Add(std::move(col));
    }
  }
  // The reference is taken before the move and stays good because moving a unique_ptr does not
  // move the object it points to. It keeps the concrete type T, which the base list alone would
  // not give back, and it lasts until the list drops the item.
  template <class T> T& Add(TBaseList& List, std::unique_ptr<T> Item) {
    T& added = *Item;
    List.Add(std::move(Item));
    return added;
  }

  // The order matters: both tables must exist before the key can point at them, and a view must be
  // made before its permission and property are hung on it. The names hold a closing bracket, an
  // apostrophe or a double quote, so that a missing or needless quoting changes the text.
  void BuildModel() {
    auto parent = std::make_unique<TSQL2017Table>();
    parent->SetOwner("a]b");
    parent->SetName("p'1");
    Parent = &Add(Schema().Tables(), std::move(parent));
    AddColumn(*Parent, "id", "int", 4);

    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner("a]b");
    table->SetName("a'b");
    Table = &Add(Schema().Tables(), std::move(table));
    Id = AddColumn(*Table, "i]d", "int", 4);
    Name = AddColumn(*Table, "a\"b", "nvarchar", 100);
    Name->Nullable = true;
    // This is SQL source and not a plain value, so its apostrophe is already doubled: N'it''s'
    // stands for it's.
    Name->DefaultValue = "(N'it''s')";
    Name->SetDefaultName("DF_a'b");
    Name->Collation = "Latin1_General_CI_AS";

    auto index = std::make_unique<TSQL2025Index>();
    index->IndexType = TIndexType::itIndex;
    index->SetIndexName("IX_a]b");
    index->InTableView = Table;
    // The index refers to its column by name, so this string must equal the name given to the
    // nvarchar column above.
    AddCols(index->Columns(), {"a\"b"});
    Index = &Add(Table->Indexes(), std::move(index));

    auto key = std::make_unique<TForeignKey>();
    key->KeyName = "FK_a'b";
    key->FKTable = Table;
    key->RefTable = Parent;
    AddCols(key->Columns(), {"i]d"});
    AddCols(key->References(), {"id"});
    Key = &Add(Table->ForeignKeys(), std::move(key));

    auto property = std::make_unique<TExtendedProperty>();
    property->PropName = "MS_Description";
    // Unlike the column default, this is a plain value with a single apostrophe; a statement that
    // carries it as a literal has to double it.
    property->PropValue = TVariant(std::string("the table's text"));
    property->ParentOwner = "a]b";
    property->OwnerType = "TABLE";
    property->OwnerName = "a'b";
    Add(Table->Properties(), std::move(property));

    auto view = std::make_unique<TSQL2012View>();
    view->SetOwner("a]b");
    view->SetName("v\"1");
    // SetOwner and SetName take plain names, while the definition is finished SQL and must hold
    // them quoted: a]b is written [a]]b] here.
    view->SetDefinition("CREATE VIEW [a]]b].[v\"1] AS SELECT [i]]d] FROM [a]]b].[a'b]");
    view->SetHasExtDef(true);
    view->ParentSchema = &Schema();
    View = &Add(Schema().Views(), std::move(view));
    // This grant and the view's extended property are what the compare text must leave out and the
    // display text must show.
    auto grant = std::make_unique<TSQL2005Permission>();
    grant->User = "u'1";
    grant->ActionName = "SELECT";
    grant->ProtectType = 205;
    grant->IncludeOwner = true;
    Add(View->Permissions(), std::move(grant));
    auto view_property = std::make_unique<TExtendedProperty>();
    view_property->PropName = "MS_Description";
    view_property->PropValue = TVariant(std::string("view"));
    view_property->ParentOwner = "a]b";
    view_property->OwnerType = "VIEW";
    view_property->OwnerName = "v\"1";
    Add(View->Properties(), std::move(view_property));

    auto trigger = std::make_unique<TSQL2008Trigger>();
    trigger->SetOwner("a]b");
    trigger->SetName("t'r");
    // The trigger finds its table by name and owner, which must match the table above and the ON
    // clause of the definition.
    trigger->OwnerName = "a'b";
    trigger->OwnerOwner = "a]b";
    trigger->SetDefinition(
        "CREATE TRIGGER [a]]b].[t'r] ON [a]]b].[a'b] AFTER INSERT AS SET NOCOUNT ON");
    trigger->SetHasExtDef(true);
    Trigger = &Add(Table->Triggers(), std::move(trigger));

    auto procedure = std::make_unique<TSQL2014StoredProcedure>();
    procedure->SetOwner("a]b");
    procedure->SetName("p\"r");
    procedure->SetDefinition("CREATE PROCEDURE [a]]b].[p\"r] AS SELECT 'it''s'");
    procedure->SetHasExtDef(true);
    Procedure = &Add(Schema().Procedures(), std::move(procedure));

    auto function = std::make_unique<TSQL2008UserFunction>();
    function->SetOwner("a]b");
    function->SetName("f'n");
    function->FunctionType = TFunctionType::ftScalar;
    function->SetDefinition("CREATE FUNCTION [a]]b].[f'n] () RETURNS int AS BEGIN RETURN 1 END");
    function->SetHasExtDef(true);
    Function = &Add(Schema().Functions(), std::move(function));

    auto type = std::make_unique<TSQL2008UDT>();
    type->SetOwner("a]b");
    type->SetName("ty'pe");
    type->BaseType = "nvarchar";
    type->SetRawSize(20);
    type->Nullable = true;
    Type = &Add(Schema().UDTs(), std::move(type));
  }

  // Members are destroyed in reverse order, so the manager goes before the schema, alerts, options
  // and preferences whose addresses it was given. Keep it declared after them.
  TPreferences Preferences;
  TOptions Options;
  TAlertList Alerts;
  std::unique_ptr<TSchema> Source;
  std::unique_ptr<TSQLScriptManager> Manager;
  // None of these pointers owns its object; the lists inside Source do, so removing an item from
  // its list leaves the pointer dangling.
  TSQL2017Table* Parent = nullptr;
  TSQL2017Table* Table = nullptr;
  TSQL2022Column* Id = nullptr;
  TSQL2022Column* Name = nullptr;
  TSQL2025Index* Index = nullptr;
  TForeignKey* Key = nullptr;
  TSQL2012View* View = nullptr;
  TSQL2008Trigger* Trigger = nullptr;
  TSQL2014StoredProcedure* Procedure = nullptr;
  TSQL2008UserFunction* Function = nullptr;
  TSQL2008UDT* Type = nullptr;
};

// Three modes times three hint modes times seven texts give 63 blocks, followed by eight texts in
// display mode without hints. Their order and headings are part of the golden text, so a call
// added or moved here changes it.
TEST_F(TSQLDisplayTexts, GoldenTextsInEveryMode) {
  std::string all;
  for (TGenScriptMode mode :
       {TGenScriptMode::gsmDisplay, TGenScriptMode::gsmCompare, TGenScriptMode::gsmScripter}) {
    for (THintMode hints : {THintMode::hmNone, THintMode::hmAsComment, THintMode::hmAsPrint}) {
      Manager->GenScriptMode = mode;
      Manager->ScriptHintMode = hints;
      const std::string run = "-- ==== " + EnumName(mode) + " " + EnumName(hints) + "\r\n";
      auto text = [&](const std::string& What, const std::string& Text) {
        // A line end is added just where the text lacks one, and an empty text leaves its heading
        // alone. The test for empty must come first, because back() on an empty string is
        // undefined.
        all += run + "-- " + What + "\r\n" + Text + (Text.empty() || Text.back() == '\n' ? "" : "\r\n");
      };
      text("table", Manager->Describe(Table, TDescription::tdTable));
      text("view", Manager->DescribeView(View));
      text("procedure", Manager->DescribeProcedure(Procedure));
      text("function", Manager->DescribeFunction(Function));
      text("trigger", Manager->DescribeTrigger(Trigger));
      text("type", Manager->Describe(Type, TDescription::tdUDT));
      text("view as object", Manager->DescribeObject(View));
    }
  }
  // The loops end in scripter mode with PRINT hints, so both settings have to be put back for the
  // single texts.
  Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  Manager->ScriptHintMode = THintMode::hmNone;
  auto text = [&](const std::string& What, const std::string& Text) {
    // This helper adds a line end whatever the text ends in, unlike the one in the loop.
    all += "-- ==== " + What + "\r\n" + Text + "\r\n";
  };
  text("data type", Manager->Describe(Name, TDescription::tdDataType));
  text("compare info", Manager->Describe(Name, TDescription::tdCompareInfo));
  text("select", Manager->Describe(Table, TDescription::tdSelect));
  text("select column", Manager->Describe(Id, TDescription::tdSelectColumn));
  text("raw select column", Manager->Describe(Id, TDescription::tdRawSelectColumn));
  text("index compare info", Manager->Describe(Index, TDescription::tdIndexCompareInfo));
  text("foreign key compare info", Manager->Describe(Key, TDescription::tdFKCompareInfo));
  text("comment", Manager->Describe(Table, TDescription::tdComment));
  // Checked after the whole run, so an alert raised by one of the calls above shows up here.
  EXPECT_EQ(Alerts.Count(), 0);
  // Spelled out as well as kept in the golden text: the key's compare text is a single statement
  // without GO or a closing line end.
  EXPECT_EQ(Manager->DescribeFKCompareInfo(Key),
            "ALTER TABLE [a]]b].[a'b] ADD CONSTRAINT [FK_a'b] FOREIGN KEY ([i]]d]) REFERENCES "
            "[a]]b].[p'1] ([id])");
  ExpectGolden("display_texts", all);
}

TEST_F(TSQLDisplayTexts, CompareTextOfAnObjectLeavesOutPropertiesAndPermissions) {
  Manager->GenScriptMode = TGenScriptMode::gsmCompare;
  // The hint mode stays the same for both texts, so a difference between them comes from the
  // script mode.
  Manager->ScriptHintMode = THintMode::hmAsPrint;
  const std::string compare = Manager->DescribeObject(View);
  EXPECT_EQ(compare.find("sp_addextendedproperty"), std::string::npos) << compare;
  EXPECT_EQ(compare.find("GRANT"), std::string::npos) << compare;
  Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  const std::string script = Manager->DescribeObject(View);
  // Without this second half the checks above would also pass for a view that has no property or
  // permission at all.
  EXPECT_NE(script.find("sp_addextendedproperty"), std::string::npos) << script;
  EXPECT_NE(script.find("GRANT"), std::string::npos) << script;
  // The manager's own sections are left alone by every display text.
  EXPECT_TRUE(Manager->AllScriptsAsText().empty());
}

// The schema view shows a login or an application role through its display text: the stored
// password is masked there as in compare texts; only a script writes it.
TEST_F(TSQLDisplayTexts, DisplayTextsOfLoginsAndApplicationRolesMaskThePassword) {
  // The login and the role are in no list of the schema; the manager describes them from the
  // objects passed in.
  TSQL2005Login login;
  login.SetName("app'l");
  login.Password = "S3cret'one";
  TSQL2005Role role;
  role.SetName("r'1");
  role.AppRole = true;
  role.DefaultSchema = "dbo";
  role.Password = "R0le'pass";
  for (TGenScriptMode mode : {TGenScriptMode::gsmDisplay, TGenScriptMode::gsmCompare}) {
    for (THintMode hints : {THintMode::hmNone, THintMode::hmAsComment}) {
      Manager->GenScriptMode = mode;
      Manager->ScriptHintMode = hints;
      SCOPED_TRACE(EnumName(mode) + " " + EnumName(hints));
      const std::string loginText = Manager->Describe(&login);
      const std::string roleText = Manager->Describe(&role);
      EXPECT_NE(loginText.find("PASSWORD = N'********'"), std::string::npos) << loginText;
      EXPECT_NE(roleText.find("PASSWORD = N'********'"), std::string::npos) << roleText;
      // The searched part stops before the apostrophe, so it would find the password whether or
      // not the apostrophe had been doubled.
      EXPECT_EQ(loginText.find("S3cret"), std::string::npos) << loginText;
      EXPECT_EQ(roleText.find("R0le"), std::string::npos) << roleText;
    }
  }
  // A script (script-as-create) sets the stored password.
  Manager->GenScriptMode = TGenScriptMode::gsmScripter;
  // This call's text goes to the manager's sections, not to a return value. The expected literal
  // shows the password's apostrophe doubled.
  Manager->DescribeScriptAsCreate(&login, false);
  const std::string loginScript = Manager->AllScriptsAsText();
  EXPECT_NE(loginScript.find("N'S3cret''one'"), std::string::npos) << loginScript;
  Manager->DescribeScriptAsCreate(&role, false);
  // The check looks for the role's password alone, so it does not matter whether the login's text
  // is still in front of it.
  const std::string roleScript = Manager->AllScriptsAsText();
  EXPECT_NE(roleScript.find("N'R0le''pass'"), std::string::npos) << roleScript;
}

// An object's text ends its batches with GO exactly when the project's script options ask for
// GO lines.
TEST_F(TSQLDisplayTexts, ObjectTextFollowsTheAddGoOption) {
  Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  auto* script = dynamic_cast<TSQLSvrScriptOptions*>(Options.GetScriptOptions());
  ASSERT_NE(script, nullptr);
  // The manager was given the address of Options, so a change made here counts for the next text
  // without setting the options again.
  script->AddGO = true;
  // The leading line break ties the match to the start of a line, so letters inside a name do not
  // count as a batch end.
  EXPECT_NE(Manager->DescribeObject(View).find("\r\nGO"), std::string::npos);
  script->AddGO = false;
  const std::string without = Manager->DescribeObject(View);
  EXPECT_EQ(without.find("\r\nGO"), std::string::npos) << without;
}

TEST_F(TSQLDisplayTexts, SelectColumnFormsAndEmptyAnswers) {
  EXPECT_NE(Manager->DescribeSelectColumn(Id, false), Manager->DescribeSelectColumn(Id, true))
      << "the SELECT form differs from the raw name";
  // A table without properties has no comment; an object no writer knows gives no text; a
  // schema without a server generation has no writers at all.
  Table->Properties().Clear();
  EXPECT_EQ(Manager->Describe(Table, TDescription::tdComment), "");
  // A foreign key has a compare text of its own but none as an object, and the answer is an empty
  // string, not a failure.
  EXPECT_EQ(Manager->DescribeObject(Key), "");
  // An object of the wrong kind, here a table in place of an index, is answered with an empty text
  // too.
  EXPECT_EQ(Manager->DescribeIndexCompareInfo(Table), "");
  // This changes the shared schema for the calls that follow, so it has to stay at the end of the
  // test; the next test gets a new schema from SetUp.
  dynamic_cast<TSQLSvrBaseSchema&>(*Source).SchemaVersion = TSQLServerVersion::svNA;
  EXPECT_EQ(Manager->DescribeTable(Table), "");
  EXPECT_EQ(Manager->DescribeObject(View), "");
}

} // namespace
} // namespace orv::test
