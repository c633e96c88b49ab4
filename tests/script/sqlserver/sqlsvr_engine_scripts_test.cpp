// Whole synchronisation scripts of the SQL Server engine's drops, changes, full-text and
// security objects, with hostile names, as golden texts that our SQL Server splitter runs.

#include "sqlsvr_engine_ops_fixture.h"
#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "model/foreign_key.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "support/changed_list.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace orv::test {
namespace {

using S = TObjectStatus;

/// The names every statement kind must quote.
const char* const kHostile[] = {"a]b", "a'b", "a\"b"};

/// The script of a run over these results, as the walk orders them.
template <class TFixture> std::string RunScript(TFixture& F, std::vector<TCompareResult*> Results) {
  // This is usually the call that makes the engine, so a test sets its options and fills its
  // schemas before coming here.
  TOpsEngine& engine = F.Run();
  // A fixed clock keeps the time out of the comparison: without it a script that prints the
  // current time would differ from its golden text on the next run.
  if (TSQLScriptManager* manager = engine.SqlScripter())
    manager->Clock = [] { return std::string("2026-01-02T03:04:05"); };
  for (TCompareResult* result : Results) {
    // A dropped object has no source, so its kind is read from the target. At least one side must
    // be there, as the object is dereferenced below.
    const TBasicObject* object = result->Source() ? result->Source() : result->Target();
    auto item = std::make_unique<TMakeItem>();
    // The kind comes from the object's own type field, not from the list it sits in. The DDL
    // trigger tests use this to send the same trigger through the walk as either kind. The cast to
    // a reference throws when the object is not a TBaseObject, which fails the test at once.
    item->ObjectKind = dynamic_cast<const TBaseObject&>(*object).ObjectType();
    item->Status = result->Status();
    // The item refers to the result without owning it here; the fixture's Results keeps it alive
    // through the run.
    item->CompareResult = result;
    engine.MakeList().push_back(std::move(item));
  }
  engine.GenerateScript();
  const std::string text = engine.ScriptText();
  // The check sits here so that tests which search for single statements get it too, not just
  // those with a golden text.
  ExpectRunnableTSql(text);
  return text;
}

TEST(SqlSvrEngineScripts, DroppedTableWithBindingsKeysAndTriggers) {
  std::string all;
  // One name per fixture, so that three objects of the same kind do not meet in one script. The
  // names stress different quoting: inside brackets a]b has to become [a]]b], inside a string
  // literal a'b has to become N'a''b', and a"b must pass through both unchanged.
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    // The same name serves as owner, table and first column, so a spot that forgets to quote shows
    // up whichever part it writes. The second column has a plain name and takes the other kind of
    // binding.
    TSQL2017Table* table = SqlTable(*f.Target, name, name, {name, "bound"}, 7);
    SqlCol(*table, 0)->RuleName = name;
    SqlCol(*table, 0)->RuleOwner = name;
    // The bound default is recorded as a quoted reference and again as separate name and owner;
    // the rule on the first column has just name and owner.
    SqlCol(*table, 1)->DefaultValue = "[dbo].[zero]";
    SqlCol(*table, 1)->SetDefaultName("zero");
    SqlCol(*table, 1)->SetDefaultOwner("dbo");
    AddNamed<TSQL2005Trigger>(table->Triggers(), name, name)->SetDefinition(
        "CREATE TRIGGER x ON y AFTER INSERT AS SELECT 1");
    // The foreign key lives in another table that is not among the results. The dropped table is
    // named merely by the key's reference, so the engine has to find the key through the target
    // schema before the table can go.
    TSQL2017Table* lines = SqlTable(*f.Target, "dbo", "lines", {"id"});
    auto fk = std::make_unique<TForeignKey>();
    fk->KeyName = name;
    fk->RefTableName = name;
    fk->RefTableOwner = name;
    fk->FKTable = lines;
    lines->ForeignKeys().Add(std::move(fk));
    // The heading is itself a T-SQL comment, so the joined text of the three runs remains a
    // script. osAdded with no source marks a table that the target alone has, which means a drop.
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(nullptr, table, S::osAdded)});
  }
  ExpectGolden("engine_drop_table", all);
}

// A role whose owner changed is handed to the source's owner in the script.
TEST(SqlSvrEngineScripts, RoleOwnerChangeGivesTheRoleToTheNewOwner) {
  TEngineOpsFixture<> f;
  // The empty owner reflects that a role belongs to the database and not to a schema.
  auto* source = AddNamed<TSQL2005Role>(f.Source->Roles(), "", "sales");
  auto* target = AddNamed<TSQL2005Role>(f.Target->Roles(), "", "sales");
  source->SetPrincipal("bob");
  target->SetPrincipal("alice");
  const std::string text =
      RunScript(f, {&f.Result(source, target, S::osModified, "Principal,")});
  EXPECT_NE(text.find("ALTER AUTHORIZATION ON ROLE::[sales] TO [bob]"), std::string::npos) << text;
  // Looking for the old owner as well catches a script that took the sides the wrong way round, or
  // one that wrote both.
  EXPECT_EQ(text.find("TO [alice]"), std::string::npos) << text;
}

// Changed objects of each kind, through the whole run: the statement that brings the target in
// line names the source's state (new text, new owner, new default schema, new switch).
TEST(SqlSvrEngineScripts, ChangedObjectsTakeTheSourceState) {
  // Expected holds pieces that must each appear somewhere in the script, in no set order; Absent
  // holds pieces of the target's old state that must not appear at all.
  struct TCase {
    const char* Name;
    // Build fills a fixture made for this one case and returns a result which that fixture owns,
    // so nothing carries over from case to case.
    std::function<TCompareResult&(TEngineOpsFixture<>&)> Build;
    std::vector<std::string> Expected;
    std::vector<std::string> Absent;
  };
  // Tag is a typed null pointer that just carries the class to create; it is not dereferenced. It
  // lets one lambda make the same kind of object on both sides with equal names.
  const auto pair = [](TBaseList& Source, TBaseList& Target, auto* Tag, const char* Owner,
                       const char* Name) {
    using T = std::remove_pointer_t<decltype(Tag)>;
    return std::make_pair(AddNamed<T>(Source, Owner, Name), AddNamed<T>(Target, Owner, Name));
  };
  const TCase cases[] = {
      {"view text",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->Views(), f.Target->Views(), (TSQL2012View*)nullptr, "dbo", "v");
         // The statement is expected to keep the source's text and change its verb: "CREATE VIEW
         // dbo.v AS SELECT 2 AS two" has to come out as "ALTER VIEW dbo.v AS SELECT 2 AS two".
         // Different aliases on the two sides make it plain which text was used.
         s->SetDefinition("CREATE VIEW dbo.v AS SELECT 2 AS two");
         t->SetDefinition("CREATE VIEW dbo.v AS SELECT 1 AS one");
         TCompareResult& r = f.Result(s, t, S::osModified, "Definition,");
         // A changed text is described twice, by the field name in the list and by this flag. The
         // cases where only an owner or a switch differs leave the flag alone.
         r.DefinitionModified = true;
         return r;
       },
       {"ALTER VIEW dbo.v AS SELECT 2 AS two"},
       {"SELECT 1 AS one"}},
      {"procedure text",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->Procedures(), f.Target->Procedures(),
                            (TSQL2014StoredProcedure*)nullptr, "dbo", "p");
         // The sides differ in one digit, so finding "SELECT 1" anywhere in the script means that
         // the target's text was written.
         s->SetDefinition("CREATE PROCEDURE dbo.p AS SELECT 2");
         t->SetDefinition("CREATE PROCEDURE dbo.p AS SELECT 1");
         TCompareResult& r = f.Result(s, t, S::osModified, "Definition,");
         r.DefinitionModified = true;
         return r;
       },
       {"ALTER PROCEDURE dbo.p AS SELECT 2"},
       {"SELECT 1"}},
      {"view owner",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->Views(), f.Target->Views(), (TSQL2012View*)nullptr, "dbo", "w");
         // The texts are equal on purpose: the owner is then the one difference, and the expected
         // change is a single ALTER AUTHORIZATION with the view's own name in it.
         s->SetDefinition("CREATE VIEW dbo.w AS SELECT 1 AS one");
         t->SetDefinition("CREATE VIEW dbo.w AS SELECT 1 AS one");
         s->SetPrincipal("bob");
         t->SetPrincipal("alice");
         return f.Result(s, t, S::osModified, "Principal,");
       },
       {"ALTER AUTHORIZATION ON Object::[dbo].[w] TO [bob]"},
       {"[alice]"}},
      {"schema owner",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->Schemas(), f.Target->Schemas(), (TDBSchema*)nullptr, "", "sales");
         // A schema carries its name in SchemaName as well as in the common name that AddNamed
         // sets, so both are filled.
         s->SchemaName = "sales";
         t->SchemaName = "sales";
         s->SetPrincipal("bob");
         t->SetPrincipal("alice");
         return f.Result(s, t, S::osModified, "Principal,");
       },
       {"ALTER AUTHORIZATION ON SCHEMA::[sales] TO [bob]"},
       {"[alice]"}},
      {"application role default schema",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->Roles(), f.Target->Roles(), (TSQL2005Role*)nullptr, "", "app");
         // Set on both sides, so the role does not change its kind. It is what calls for ALTER
         // APPLICATION ROLE, the statement that takes a default schema for such a role.
         s->AppRole = true;
         t->AppRole = true;
         s->DefaultSchema = "new";
         t->DefaultSchema = "old";
         return f.Result(s, t, S::osModified, "DefaultSchema,");
       },
       {"ALTER APPLICATION ROLE [app] WITH DEFAULT_SCHEMA = [new]"},
       {"[old]"}},
      {"ddl trigger switched off",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->DDLTriggers(), f.Target->DDLTriggers(),
                            (TSQL2008Trigger*)nullptr, "", "audit");
         // Both triggers get the same scope, kind and text, which leaves the switch below as the
         // one difference. The database scope is what puts ON DATABASE into the statement.
         for (TSQL2008Trigger* trigger : {s, t}) {
           trigger->TriggerOwner = TTriggerOwner::toDB;
           trigger->SetObjectType(TObjectType::otDDLTrigger); // as the loader marks them
           trigger->SetDefinition("CREATE TRIGGER audit ON DATABASE FOR CREATE_TABLE AS PRINT 1");
         }
         // The expected script switches the trigger off without dropping it. "ENABLE TRIGGER" can
         // be searched for as absent because those letters do not occur inside "DISABLE TRIGGER".
         s->Enabled = false;
         t->Enabled = true;
         return f.Result(s, t, S::osModified, "Enabled,");
       },
       {"DISABLE TRIGGER [audit] ON DATABASE"},
       {"DROP TRIGGER", "ENABLE TRIGGER"}},
  };
  // The synonyms are not put into a schema list, and a result holds plain pointers to them. This
  // vector keeps them alive to the end of the test; the lambdas below capture it by reference, so
  // it is declared before them.
  std::vector<std::unique_ptr<TObject>> owned;
  const TCase more[] = {
      {"synonym target",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto s = std::make_unique<TSQLSynonym>();
         auto t = std::make_unique<TSQLSynonym>();
         for (TSQLSynonym* synonym : {s.get(), t.get()}) {
           synonym->SetOwner("dbo");
           synonym->SetName("syn");
         }
         // T-SQL has no ALTER SYNONYM, so a new reference has to come out as a drop followed by a
         // create that names the source's object.
         s->Reference = "[dbo].[NewTable]";
         t->Reference = "[dbo].[OldTable]";
         TCompareResult& r = f.Result(s.get(), t.get(), S::osModified, "Reference,");
         r.DefinitionModified = true;
         // Moving the owners after the result was made is fine: the objects stay at the same
         // address and just change hands.
         owned.push_back(std::move(s));
         owned.push_back(std::move(t));
         return r;
       },
       {"DROP SYNONYM [dbo].[syn]", "CREATE SYNONYM [dbo].[syn] FOR\r\n[dbo].[NewTable]"},
       {"[OldTable]"}},
      {"function header",
       [&](TEngineOpsFixture<>& f) -> TCompareResult& {
         auto [s, t] = pair(f.Source->Functions(), f.Target->Functions(),
                            (TSQL2008UserFunction*)nullptr, "dbo", "f");
         // The bodies are equal and the return type alone differs. Here a drop and a create are
         // expected, where the changed view and procedure were altered. "RETURNS int" is not a
         // part of "RETURNS bigint", so its absence can be tested.
         s->SetDefinition("CREATE FUNCTION dbo.f() RETURNS bigint AS BEGIN RETURN 1 END");
         t->SetDefinition("CREATE FUNCTION dbo.f() RETURNS int AS BEGIN RETURN 1 END");
         TCompareResult& r = f.Result(s, t, S::osModified, "Definition,");
         r.DefinitionModified = true;
         return r;
       },
       {"DROP FUNCTION [dbo].[f]", "CREATE FUNCTION dbo.f() RETURNS bigint"},
       {"RETURNS int"}},
  };
  // Pointers join the two arrays without copying the cases; both arrays live until the test ends.
  std::vector<const TCase*> all;
  for (const TCase& c : cases)
    all.push_back(&c);
  for (const TCase& c : more)
    all.push_back(&c);
  for (const TCase* p : all) {
    const TCase& c = *p;
    SCOPED_TRACE(c.Name);
    // A new fixture for each case gives an empty make list and untouched options. Build runs
    // before RunScript because the objects must be in the schemas by the time the engine works.
    TEngineOpsFixture<> f;
    TCompareResult& result = c.Build(f);
    const std::string text = RunScript(f, {&result});
    for (const std::string& expected : c.Expected)
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const std::string& absent : c.Absent)
      EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  }
}

// New and removed objects of each kind, through the whole run: each reaches its writer and
// comes out as its CREATE or DROP statement.
TEST(SqlSvrEngineScripts, NewAndRemovedObjectsOfEachKind) {
  struct TCase {
    const char* Name;
    // Make is called twice per case, once for the create run and once for the drop run, so neither
    // run sees an object the other has worked on.
    std::function<std::unique_ptr<TBaseObject>()> Make;
    const char* Create;
    const char* Drop;
  };
  const auto named = [](auto* Tag, const char* Owner, const char* Name, const char* Definition) {
    using T = std::remove_pointer_t<decltype(Tag)>;
    // The maker copies its arguments, which are pointers to string literals and so remain valid
    // for as long as the program runs. As in the test above, the tag carries nothing but the
    // class.
    return [=]() -> std::unique_ptr<TBaseObject> {
      auto object = std::make_unique<T>();
      object->SetOwner(Owner);
      object->SetName(Name);
      // The branch is decided at compile time, so classes without a definition, such as roles and
      // queues, can share this maker. The inner test leaves the definition unset when the case
      // gives none.
      if constexpr (std::is_base_of_v<TBaseDefinition, T>)
        if (*Definition)
          object->SetDefinition(Definition);
      return object;
    };
  };
  const TCase cases[] = {
      {"view", named((TSQL2012View*)nullptr, "dbo", "v", "CREATE VIEW dbo.v AS SELECT 1 AS one"),
       "CREATE VIEW dbo.v AS SELECT 1 AS one", "DROP VIEW [dbo].[v]"},
      {"procedure",
       named((TSQL2014StoredProcedure*)nullptr, "dbo", "p", "CREATE PROCEDURE dbo.p AS SELECT 1"),
       "CREATE PROCEDURE dbo.p AS SELECT 1", "DROP PROCEDURE [dbo].[p]"},
      {"function",
       named((TSQL2008UserFunction*)nullptr, "dbo", "f",
             "CREATE FUNCTION dbo.f() RETURNS int AS BEGIN RETURN 1 END"),
       "CREATE FUNCTION dbo.f() RETURNS int AS BEGIN RETURN 1 END", "DROP FUNCTION [dbo].[f]"},
      {"rule", named((TSQLRule*)nullptr, "dbo", "r", "CREATE RULE dbo.r AS @v > 0"),
       "CREATE RULE dbo.r AS @v > 0", "DROP RULE [dbo].[r]"},
      {"default", named((TSQLDefault*)nullptr, "dbo", "d", "CREATE DEFAULT dbo.d AS 0"),
       "CREATE DEFAULT dbo.d AS 0", "DROP DEFAULT [dbo].[d]"},
      {"schema",
       [] {
         // Built by hand because the shared maker does not fill SchemaName.
         auto schema = std::make_unique<TDBSchema>();
         schema->SetName("sales");
         schema->SchemaName = "sales";
         return std::unique_ptr<TBaseObject>(std::move(schema));
       },
       "CREATE SCHEMA [sales]", "DROP SCHEMA [sales]"},
      {"role", named((TSQL2005Role*)nullptr, "", "clerks", ""), "CREATE ROLE [clerks]",
       "DROP ROLE [clerks]"},
      {"message type", named((TMessageType*)nullptr, "", "m", ""), "CREATE MESSAGE TYPE [m]",
       "DROP MESSAGE TYPE [m]"},
      {"contract",
       [] {
         auto contract = std::make_unique<TContract>();
         contract->SetName("c");
         // SQL Server does not accept a contract without a message type, so one is added to make
         // the CREATE statement complete.
         auto message = std::make_unique<TContractMessage>();
         message->SetName("m");
         contract->Messages().Add(std::move(message));
         return std::unique_ptr<TBaseObject>(std::move(contract));
       },
       "CREATE CONTRACT [c]", "DROP CONTRACT [c]"},
      {"queue", named((TSQL2008Queue*)nullptr, "dbo", "q", ""), "CREATE QUEUE [dbo].[q]",
       "DROP QUEUE [dbo].[q]"},
      {"xml schema collection",
       [] {
         auto collection = std::make_unique<TXMLSchemaCollection>();
         collection->SetOwner("dbo");
         collection->SetName("x");
         collection->Content = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>";
         return std::unique_ptr<TBaseObject>(std::move(collection));
       },
       "CREATE XML SCHEMA COLLECTION [dbo].[x] AS", "DROP XML SCHEMA COLLECTION [dbo].[x]"},
      {"sequence",
       [] {
         // The integer type is given as schema and name, sys and int. The increment is set because
         // SQL Server rejects a sequence whose increment is 0.
         auto sequence = std::make_unique<TSequence>();
         sequence->SetOwner("dbo");
         sequence->SetName("seq");
         sequence->UserType = "sys";
         sequence->SysType = "int";
         sequence->Increment = 1;
         return std::unique_ptr<TBaseObject>(std::move(sequence));
       },
       "CREATE SEQUENCE [dbo].[seq]", "DROP SEQUENCE [dbo].[seq]"},
      {"plan guide",
       named((TSQLPlanGuide*)nullptr, "", "pg",
             "exec sp_create_plan_guide N'pg', N'SELECT 1', N'SQL', NULL, NULL, NULL"),
       "exec sp_create_plan_guide N'pg'", "EXEC sp_control_plan_guide N'DROP', N'pg'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      TEngineOpsFixture<> f;
      // The object stands alone, outside both schemas, so the writer has to work from the result.
      // With no target and osDeleted, it is one that the target lacks and the script creates.
      std::unique_ptr<TBaseObject> object = c.Make();
      const std::string text = RunScript(f, {&f.Result(object.get(), nullptr, S::osDeleted)});
      EXPECT_NE(text.find(c.Create), std::string::npos) << text;
    }
    {
      // The drop run gets its own fixture, since the make list of the first still holds the create
      // item. The same object now sits on the target side with osAdded.
      TEngineOpsFixture<> f;
      std::unique_ptr<TBaseObject> object = c.Make();
      const std::string text = RunScript(f, {&f.Result(nullptr, object.get(), S::osAdded)});
      EXPECT_NE(text.find(c.Drop), std::string::npos) << text;
    }
  }
}

// A partition function whose boundaries changed is dropped before it is created again: created
// first, the new one would meet the old name (or its guard would skip it) and the later drop
// would leave the database without the function.
TEST(SqlSvrEngineScripts, ChangedPartitionFunctionIsDroppedBeforeItIsCreated) {
  TEngineOpsFixture<> f;
  // With existence checks on, a create that came first would find the old function and do nothing
  // without any error. That makes the order of the two statements matter even where the script
  // runs through.
  f.ScriptOptions().AddNotExistCheck = true;
  auto* source = AddNamed<TPartitionFunction>(f.Source->PartitionFunctions(), "", "pf");
  auto* target = AddNamed<TPartitionFunction>(f.Target->PartitionFunctions(), "", "pf");
  // Both sides take the same int parameter, so the boundaries are the one difference.
  for (TPartitionFunction* function : {source, target}) {
    auto param = std::make_unique<TSQL2008Column>();
    param->ColName = "p";
    param->SetDataType("int");
    function->Params().Add(std::move(param));
  }
  // Three boundaries give four partitions where the target's two give three. The change is written
  // as a drop and a create, not as a split of the last range.
  source->RangeList = "1, 100, 1000";
  target->RangeList = "1, 100";
  TCompareResult& result = f.Result(source, target, S::osModified, "RangeList,");
  result.DefinitionModified = true;
  const std::string text = RunScript(f, {&result});
  const std::size_t drop = text.find("DROP PARTITION FUNCTION [pf]");
  const std::size_t create = text.find("CREATE PARTITION FUNCTION [pf]");
  // Both positions are asserted before they are compared: npos is the largest value of its type,
  // so a missing create would otherwise pass as coming after the drop.
  ASSERT_NE(drop, std::string::npos) << text;
  ASSERT_NE(create, std::string::npos) << text;
  EXPECT_LT(drop, create) << text;
}

// Table settings changed in place, through the whole run: a new lock escalation and change
// tracking switched off are written as their ALTER TABLE statements, with no rebuild.
TEST(SqlSvrEngineScripts, TableSettingsChangedInPlace) {
  {
    TEngineOpsFixture<> f;
    TSQL2017Table* source = SqlTable(*f.Source, "dbo", "Orders", {"id"});
    TSQL2017Table* target = SqlTable(*f.Target, "dbo", "Orders", {"id"});
    // The tables are equal apart from this setting, and the result lists no changed field, so the
    // difference has to be read from the two tables.
    source->LockEscalation = TLockEscalation::leAuto;
    const std::string text = RunScript(f, {&f.Result(source, target, S::osModified)});
    EXPECT_NE(text.find("ALTER TABLE [dbo].[Orders] SET (LOCK_ESCALATION = AUTO)"),
              std::string::npos)
        << text;
    // This marker belongs to the script of a rebuilt table; its absence shows that the table was
    // altered where it stands.
    EXPECT_EQ(text.find("_larch_xxx_"), std::string::npos) << text;
  }
  {
    TEngineOpsFixture<> f;
    TSQL2017Table* source = SqlTable(*f.Source, "dbo", "Orders", {"id"});
    TSQL2017Table* target = SqlTable(*f.Target, "dbo", "Orders", {"id"});
    // Tracking is on in the target and not set on the source, so lining the target up means
    // switching it off.
    target->ChangesTrack = true;
    target->ChangesTrackColumn = true;
    const std::string text = RunScript(f, {&f.Result(source, target, S::osModified)});
    EXPECT_NE(text.find("ALTER TABLE [dbo].[Orders] DISABLE CHANGE_TRACKING"), std::string::npos)
        << text;
    // The run has to read the target without writing to it: clearing these flags while the script
    // is made would leave the loaded model out of step with the database.
    EXPECT_TRUE(target->ChangesTrack && target->ChangesTrackColumn) << "the model stays as loaded";
  }
}

// An assembly whose module changed is altered from the source's bytes through the whole run.
TEST(SqlSvrEngineScripts, ChangedAssemblyIsAlteredFromTheSourceBytes) {
  TEngineOpsFixture<> f;
  // Set before RunScript makes the engine. The test expects an ALTER and no DROP with this option
  // on.
  f.ScriptOptions().AllowAssemblyAlter = true;
  auto* source = AddNamed<TAssembly>(f.Source->Assemblies(), "", "Tools", 5);
  auto* target = AddNamed<TAssembly>(f.Target->Assemblies(), "", "Tools", 5);
  // Slot 0 is the source's file and slot 1 the target's. The pointers are kept because the files
  // move into their assemblies while the sub-result below still has to name them.
  TAssemblyFile* files[2] = {};
  for (TAssembly* assembly : {source, target}) {
    auto file = std::make_unique<TAssemblyFile>();
    file->FileID = 1;
    file->FileName = "Tools";
    // Matches the ID of 5 that both assemblies were given, which ties the file to its assembly.
    file->ParentID = 5;
    // The bytes are held as hex digits without a prefix and the script adds it: "4D5A90AB" has to
    // appear as 0x4D5A90AB. The target's digits differ in the second half, so its content can be
    // told apart in the text.
    file->Content = assembly == source ? "4D5A90AB" : "4D5A0000";
    files[assembly == source ? 0 : 1] = file.get();
    assembly->Files().Add(std::move(file));
  }
  TCompareResult& result = f.Result(source, target, S::osModified);
  // The assembly's own fields are equal; this flag says that the change lies in a group below it,
  // which the next call adds.
  result.SubPropertyModified = true;
  AddSub(result, "Files", files[0], files[1], S::osModified);
  const std::string text = RunScript(f, {&result});
  EXPECT_NE(text.find("ALTER ASSEMBLY [Tools]"), std::string::npos) << text;
  EXPECT_NE(text.find("FROM 0x4D5A90AB"), std::string::npos) << text;
  EXPECT_EQ(text.find("4D5A0000"), std::string::npos) << text;
  EXPECT_EQ(text.find("DROP ASSEMBLY"), std::string::npos) << text;
}

// A changed XML schema collection that a target column uses: the column is made plain xml
// before the collection is dropped and typed with it again once it is created.
TEST(SqlSvrEngineScripts, ChangedXmlCollectionMovesItsColumnsOffAndBack) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TXMLSchemaCollection>(f.Source->XMLSchemaCollections(), "dbo", "x");
  auto* target = AddNamed<TXMLSchemaCollection>(f.Target->XMLSchemaCollections(), "dbo", "x");
  source->Content = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><a/></xsd:schema>";
  target->Content = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>";
  // The same typed column exists on both sides and its table is not among the results. The engine
  // has to find the column through the collection it uses and bring it back to the type it had.
  for (TSchema* schema : {static_cast<TSchema*>(f.Source), static_cast<TSchema*>(f.Target)}) {
    TSQL2017Table* table = SqlTable(*schema, "dbo", "Docs", {"id", "body"});
    TSQL2017Column* body = SqlCol(*table, 1);
    // Replaces both type fields that SqlTable set to int; the id column at index 0 keeps its int
    // and has to stay out of the script's moves.
    body->SetDataType("xml");
    body->BaseType = "xml";
    body->CollectionName = "x";
    body->CollectionOwner = "dbo";
    body->CollectionID = 7; // as the loader gives a typed column
  }
  TCompareResult& result = f.Result(source, target, S::osModified, "Content,");
  result.DefinitionModified = true;
  const std::string text = RunScript(f, {&result});
  // The first match is the move away from the collection. SQL Server refuses to drop a collection
  // while a column is typed with it, so this has to stand before the drop.
  const std::size_t off = text.find("ALTER COLUMN [body]");
  const std::size_t drop = text.find("DROP XML SCHEMA COLLECTION [dbo].[x]");
  const std::size_t create = text.find("CREATE XML SCHEMA COLLECTION [dbo].[x]");
  ASSERT_NE(off, std::string::npos) << text;
  ASSERT_NE(drop, std::string::npos) << text;
  ASSERT_NE(create, std::string::npos) << text;
  EXPECT_LT(off, drop) << text;
  // Searching from the create onwards skips the first ALTER COLUMN, so the same words now find the
  // move back. The search after it starts at this point for the same reason: the collection's name
  // appears earlier in its own drop and create.
  const std::size_t back = text.find("ALTER COLUMN [body]", create);
  ASSERT_NE(back, std::string::npos) << "typed again after the create\n" << text;
  EXPECT_NE(text.find("[dbo].[x]", back), std::string::npos) << text;
  // Each move is announced by its progress line.
  const std::size_t unbind = text.find("PRINT N'Unbind XML Collection dbo.x'");
  const std::size_t rebind = text.find("PRINT N'Rebind XML Collection dbo.x'");
  ASSERT_NE(unbind, std::string::npos) << text;
  ASSERT_NE(rebind, std::string::npos) << text;
  // The announcement has to precede the step it names, and the second one belongs after the
  // create, when there is a collection to bind to again.
  EXPECT_LT(unbind, off);
  EXPECT_LT(create, rebind);
}

TEST(SqlSvrEngineScripts, SequenceUserRoleAndKeyChanges) {
  std::string all;
  for (const char* name : kHostile) {
    // Four kinds of change go through one run and share one name, so quoting and the order between
    // the kinds are tested together.
    TEngineOpsFixture<> f;
    auto* seq_s = AddNamed<TSequence>(f.Source->Sequences(), name, name);
    auto* seq_t = AddNamed<TSequence>(f.Target->Sequences(), name, name);
    // Both sequences get the same type, start and maximum. The increment, 5 on the source against
    // 1 on the target, is something ALTER SEQUENCE can change, which is why a DROP SEQUENCE
    // further down counts as a failure.
    for (TSequence* seq : {seq_s, seq_t}) {
      seq->UserType = "sys";
      seq->SysType = "int";
      seq->StartValue = 1;
      seq->Maximum = 1000;
    }
    seq_s->Increment = 5;
    seq_t->Increment = 1;
    auto* user_s = AddNamed<TSQL2005User>(f.Source->Users(), "", name);
    auto* user_t = AddNamed<TSQL2005User>(f.Target->Users(), "", name);
    // The login has the same name on both sides and differs in its language, so it has to be
    // changed and not dropped.
    user_s->Login()->SetName(name);
    user_t->Login()->SetName(name);
    user_s->Login()->Language = "us_english";
    auto* role_s = AddNamed<TSQL2005Role>(f.Source->Roles(), "", name);
    auto* role_t = AddNamed<TSQL2005Role>(f.Target->Roles(), "", name);
    // The member carries the name of the user above and exists on the source alone, so the role
    // changes in its membership and not in its own fields.
    role_s->Users().Add(name);
    auto* key_s = AddNamed<TColumnEncKey>(f.Source->ColEncKeys(), "", name);
    auto* key_t = AddNamed<TColumnEncKey>(f.Target->ColEncKeys(), "", name);
    for (TColumnEncKey* key : {key_s, key_t}) {
      auto value = std::make_unique<TColumnEncKeyValues>();
      value->SetName(name);
      value->MasterName = name;
      value->EncName = "RSA_OAEP";
      // The encrypted value is the one part of the key that differs; the master key and the
      // algorithm are equal on both sides.
      value->EncValue = key == key_s ? "0x01AB" : "0x02CD";
      key->Values().Add(std::move(value));
    }
    // This table is in no result. Its column uses the key in the target, so the key's change meets
    // a column that depends on it while Allow_Encrypt_Drop is off.
    TSQL2017Table* people = SqlTable(*f.Target, "dbo", "people", {"ssn"});
    SqlCol(*people, 0)->ColEncKey = name;
    f.TableOptions().Allow_Encrypt_Drop = false;
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(seq_s, seq_t, S::osModified, "Increment,"),
                         &f.Result(user_s, user_t, S::osModified, ""),
                         &f.Result(role_s, role_t, S::osModified, ""),
                         &f.Result(key_s, key_t, S::osModified, "Values,")});
    // The text grows from name to name, so these checks also cover the sections written in earlier
    // rounds.
    EXPECT_EQ(all.find("DROP LOGIN"), std::string::npos);
    EXPECT_EQ(all.find("DROP SEQUENCE"), std::string::npos);
  }
  ExpectGolden("engine_changed_security", all);
}

TEST(SqlSvrEngineScripts, RecreatedCatalogWithItsIndexes) {
  std::string all;
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    auto* cat_s = AddNamed<TSQLCatalog>(f.Source->Catalogs(), "", name);
    auto* cat_t = AddNamed<TSQLCatalog>(f.Target->Catalogs(), "", name);
    // The target's file group is left as it was made, so the catalogs differ in this field alone.
    // The golden text records the re-creation that follows from it.
    cat_s->FileGroup = "fg2";
    // The full-text index is equal on both sides and would need no change of its own. It is here
    // because SQL Server does not drop a catalog that still has indexes, so it has to leave first
    // and return afterwards.
    for (TSQL2019Schema* schema : {f.Source, f.Target}) {
      TSQL2017Table* table = SqlTable(*schema, name, name, {name});
      auto index = std::make_unique<TSQL2012FullTextIndex>();
      index->Catalog = name;
      // A full-text index names the unique index that serves as its key, so the create statement
      // has one more hostile name to quote.
      index->UniqueIndex = name;
      auto column = std::make_unique<TSQLFullTextColumn>();
      column->ColName = name;
      index->FullTextColumns().Add(std::move(column));
      table->FullTextIndexes().Add(std::move(index));
    }
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(cat_s, cat_t, S::osModified, "FileGroup,")});
  }
  ExpectGolden("engine_catalog", all);
}

TEST(SqlSvrEngineScripts, RebuiltTypeMovesItsColumnsOffAndBack) {
  std::string all;
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    auto* type_s = AddNamed<TSQL2008UDT>(f.Source->UDTs(), name, name);
    auto* type_t = AddNamed<TSQL2008UDT>(f.Target->UDTs(), name, name);
    type_s->BaseType = "bigint";
    type_t->BaseType = "int";
    // Both tables hold a column of the type, each pointing to the type of its own side. The tables
    // are in no result, so the moves must come from the type's change.
    for (TSQL2019Schema* schema : {f.Source, f.Target}) {
      TSQLTable* table = SqlTable(*schema, name, name, {name});
      TSQL2017Column* column = SqlCol(*table, 0);
      column->UDT = schema == f.Source ? static_cast<TUDT*>(type_s) : type_t;
      // The type's name replaces the data type while BaseType stays int from SqlTable. That gives
      // the column a built-in type to rest on while its own type is gone, which the check for
      // "[int] NOT NULL" ahead of DROP TYPE looks for.
      column->SetDataType(name);
      column->UDTType = 5;
      column->UDTOwner = name;
    }
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(type_s, type_t, S::osModified, "BaseType,")});
    const std::size_t down = all.rfind("ALTER COLUMN");
    ASSERT_NE(down, std::string::npos);
  }
  // Columns leave the type before it is dropped and return after it is created.
  EXPECT_LT(all.find("[int] NOT NULL"), all.find("DROP TYPE"));
  // The order check above stops at the first match and so reads the section of the first name; the
  // golden text pins the sections of the other two.
  ExpectGolden("engine_type_rebuild", all);
}

// A catalog re-created in the same run as a type that a column of the catalog's full-text
// index uses: the table's request group then opens with the type's column phases, which
// come before the catalog, and the index create used to travel with them ahead of its
// catalog.
TEST(SqlSvrEngineScripts, RecreatedCatalogComesBeforeItsIndexWhenTheirTypeIsRebuilt) {
  TEngineOpsFixture<> f;
  auto* cat_s = AddNamed<TSQLCatalog>(f.Source->Catalogs(), "", "docs");
  auto* cat_t = AddNamed<TSQLCatalog>(f.Target->Catalogs(), "", "docs");
  cat_s->FileGroup = "fg2";
  auto* type_s = AddNamed<TSQL2008UDT>(f.Source->UDTs(), "dbo", "words");
  auto* type_t = AddNamed<TSQL2008UDT>(f.Target->UDTs(), "dbo", "words");
  // The base type stays nvarchar and the size alone changes, 400 on the source against 200 on the
  // target. A user-defined type cannot be altered, so even this means dropping and creating it.
  type_s->BaseType = "nvarchar";
  type_s->SetRawSize(400);
  type_t->BaseType = "nvarchar";
  type_t->SetRawSize(200);
  for (TSQL2019Schema* schema : {f.Source, f.Target}) {
    TSQL2017Table* table = SqlTable(*schema, "dbo", "notes", {"body"});
    TSQL2017Column* column = SqlCol(*table, 0);
    // The one column depends on the type and, through the index below, on the catalog. That link
    // is what brings the two changes together on a single table.
    column->UDT = schema == f.Source ? static_cast<TUDT*>(type_s) : type_t;
    column->SetDataType("words");
    // BaseType and size replace the int that SqlTable left, so that the column can stand as plain
    // nvarchar between the drop and the create of its type.
    column->BaseType = "nvarchar";
    column->SetRawSize(200);
    column->UDTType = 5;
    column->UDTOwner = "dbo";
    auto index = std::make_unique<TSQL2012FullTextIndex>();
    index->Catalog = "docs";
    index->UniqueIndex = "pk_notes";
    auto ft_column = std::make_unique<TSQLFullTextColumn>();
    ft_column->ColName = "body";
    index->FullTextColumns().Add(std::move(ft_column));
    table->FullTextIndexes().Add(std::move(index));
  }
  // The type is listed before the catalog, so the table's column steps are asked for first and the
  // index has to be held back for its catalog.
  const std::string text = RunScript(f, {&f.Result(type_s, type_t, S::osModified, "Size,"),
                                         &f.Result(cat_s, cat_t, S::osModified, "FileGroup,")});
  const std::size_t catalog = text.find("CREATE FULLTEXT CATALOG [docs]");
  const std::size_t index = text.find("CREATE FULLTEXT INDEX ON [dbo].[notes]");
  ASSERT_NE(catalog, std::string::npos) << text;
  ASSERT_NE(index, std::string::npos) << text;
  EXPECT_LT(catalog, index) << text;
  // The removal runs the other way round from the creation: the index leaves before the catalog
  // that holds it.
  EXPECT_LT(text.find("DROP FULLTEXT INDEX ON [dbo].[notes]"),
            text.find("DROP FULLTEXT CATALOG [docs]"));
  ExpectGolden("engine_catalog_with_type_rebuild", text);
}

/// The two column groups of a changed table (by position, then by name), each holding the
/// columns of both tables paired by name: a column on one side only is added or dropped.
void AddColumnGroups(TCompareResult& Changed, TBaseTable& Source, TBaseTable& Target) {
  // Compares names exactly, upper and lower case included, and returns null when the table has no
  // such column.
  const auto find = [](TBaseTable& Table, const std::string& Name) -> TColumn* {
    for (TObject* object : Table.Columns())
      if (auto* column = dynamic_cast<TColumn*>(object); column && column->ColName == Name)
        return column;
    return nullptr;
  };
  // The trailing blank keeps the two groups apart while they are filled: AddSub looks a group up
  // by name and would otherwise put both sets into the first one.
  for (const char* group : {"Columns", "Columns "}) {
    for (TObject* object : Source.Columns()) {
      auto* column = dynamic_cast<TColumn*>(object);
      TColumn* other = find(Target, column->ColName);
      // A pair counts as the same whatever its fields say, so this helper suits tables that differ
      // in which columns they have. For a source with id, body and title against id and body, each
      // group gets two equal pairs and title as a column to add.
      AddSub(Changed, group, column, other, other ? S::osSame : S::osDeleted);
    }
    // Pairs were entered from the source's side already, so this pass adds just the columns that
    // the target alone has.
    for (TObject* object : Target.Columns())
      if (auto* column = dynamic_cast<TColumn*>(object); !find(Source, column->ColName))
        AddSub(Changed, group, nullptr, column, S::osAdded);
  }
  // Index 1 is the second group only when the result had no groups before, so this helper has to
  // run ahead of other AddSub calls on the same result.
  auto* names = Changed.Properties().As<TCompareResultGroup>(1);
  // With both groups filled, the second can take the common name; from here on the flag below is
  // what marks it as the list by name.
  names->SetObjectType("Columns");
  names->ColNamesList = true;
  Changed.ColumnModified = true;
}

// The same with a new catalog and a table that gains a column while its full-text index moves
// onto that catalog: the table's steps open with the column change.
TEST(SqlSvrEngineScripts, NewCatalogComesBeforeTheIndexOfATableAlteredInPlace) {
  TEngineOpsFixture<> f;
  auto* catalog = AddNamed<TSQLCatalog>(f.Source->Catalogs(), "", "docs2");
  TSQL2017Table* source = SqlTable(*f.Source, "dbo", "notes", {"id", "body", "title"});
  TSQL2017Table* target = SqlTable(*f.Target, "dbo", "notes", {"id", "body"});
  // SQL Server cannot add a NOT NULL column without a default to a table that has rows. A nullable
  // one lets the table be altered in place, and the check on "[title] [int] NULL" relies on it.
  SqlCol(*source, 2)->Nullable = true;
  TSQL2012FullTextIndex* indexes[2] = {};
  for (TSQL2017Table* table : {source, target}) {
    auto index = std::make_unique<TSQL2012FullTextIndex>();
    // The index covers the same column on both sides and moves from docs to docs2, so it has to be
    // dropped and created although its columns stay.
    index->Catalog = table == source ? "docs2" : "docs";
    index->UniqueIndex = "pk_notes";
    auto column = std::make_unique<TSQLFullTextColumn>();
    column->ColName = "body";
    index->FullTextColumns().Add(std::move(column));
    // Kept before the index moves into its table, because the "Full Text" sub-result needs both
    // sides; slot 0 is the source's.
    indexes[table == source ? 0 : 1] = index.get();
    table->FullTextIndexes().Add(std::move(index));
  }
  TCompareResult& changed = f.Result(source, target, S::osModified);
  AddColumnGroups(changed, *source, *target);
  AddSub(changed, "Full Text", indexes[0], indexes[1], S::osModified).MarkChanged("Catalog");
  // The table is listed ahead of the catalog it needs, so the right order in the script has to
  // come from the engine and not from the list.
  const std::string text =
      RunScript(f, {&changed, &f.Result(catalog, nullptr, S::osDeleted)});
  const std::size_t created = text.find("CREATE FULLTEXT CATALOG [docs2]");
  const std::size_t index = text.find("CREATE FULLTEXT INDEX ON [dbo].[notes]");
  ASSERT_NE(created, std::string::npos) << text;
  ASSERT_NE(index, std::string::npos) << text;
  EXPECT_LT(created, index) << text;
  EXPECT_NE(text.find("[title] [int] NULL"), std::string::npos) << "altered in place";
}

// A column dropped from a table altered in place loses its data, as a rebuild that leaves it
// out does: the user is told. A computed column holds no data of its own.
TEST(SqlSvrEngineScripts, ColumnDroppedInPlaceRaisesTheDataLossAlert) {
  TEngineOpsFixture<> f;
  TSQL2017Table* source = SqlTable(*f.Source, "dbo", "notes", {"id"});
  TSQL2017Table* target = SqlTable(*f.Target, "dbo", "notes", {"id", "a'b", "total"});
  // Both extra columns are dropped, but this one is worked out from id, so its values can be
  // computed again and its drop must raise no alert.
  SqlCol(*target, 2)->Computed = true;
  SqlCol(*target, 2)->SetComputedValue("[id]*2");
  TCompareResult& changed = f.Result(source, target, S::osModified);
  AddColumnGroups(changed, *source, *target);
  const std::string text = RunScript(f, {&changed});
  ASSERT_NE(text.find("ALTER TABLE [dbo].[notes] DROP COLUMN [a'b]"), std::string::npos) << text;
  ASSERT_NE(text.find("DROP COLUMN [total]"), std::string::npos) << text;
  EXPECT_EQ(text.find("_larch_xxx_"), std::string::npos) << "altered in place, not rebuilt";
  // Read after RunScript, because the alerts are raised while the script is made.
  const TStrings alerts = f.Alerts();
  // Compares the whole row, so type, header and message must all match. In the expected text
  // "esBad" is the type, "Dropping Column" the header and the rest the message, in which the name
  // a'b stands between double quotes without any doubling.
  const auto has = [&](const std::string& Text) {
    return std::find(alerts.begin(), alerts.end(), Text) != alerts.end();
  };
  EXPECT_TRUE(has("esBad Dropping Column: dbo.notes is DROPPING COLUMN \"a'b\" and data may "
                  "be lost."))
      << ::testing::PrintToString(alerts);
  EXPECT_FALSE(has("esBad Dropping Column: dbo.notes is DROPPING COLUMN \"total\" and data may "
                   "be lost."));
}

// With DDL triggers switched off for the script, a database trigger the target alone has is
// still dropped: as a DDL trigger among the drops, or, reaching the walk as a plain trigger, held
// back and dropped after every create, before the triggers the source has on are switched on
// again. A new DDL trigger that is dropped and created again is dropped before its create.
TEST(SqlSvrEngineScripts, DatabaseTriggerDropsSurviveTheDDLTriggerSwitchOff) {
  struct TCase {
    const char* Name;
    // The object type given to the trigger under test; RunScript copies it into the make item, so
    // it decides which path the walk takes.
    TObjectType Kind;
    bool DropAndRecreate;
    // Statements that must each appear once and in this order; other text may stand between them.
    std::vector<std::string> InOrder;
  };
  const TCase cases[] = {
      {"target-only DDL trigger", TObjectType::otDDLTrigger, false,
       {"DISABLE TRIGGER ALL ON DATABASE", "DROP TRIGGER [old_guard] ON DATABASE",
        "CREATE TABLE [dbo].[audit_log]", "ENABLE TRIGGER [audit] ON DATABASE"}},
      {"target-only database trigger walked as a plain trigger", TObjectType::otTrigger, false,
       {"DISABLE TRIGGER ALL ON DATABASE", "CREATE TABLE [dbo].[audit_log]",
        "DROP TRIGGER [old_guard] ON DATABASE", "ENABLE TRIGGER [audit] ON DATABASE"}},
      {"new DDL trigger dropped and created again", TObjectType::otDDLTrigger, true,
       {"DISABLE TRIGGER ALL ON DATABASE", "DROP TRIGGER [fresh] ON DATABASE",
        "CREATE TRIGGER fresh", "ENABLE TRIGGER [audit] ON DATABASE",
        "ENABLE TRIGGER [fresh] ON DATABASE"}},
  };
  std::string all;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEngineOpsFixture<> f;
    f.ScriptOptions().DisableDDLTriggers = true;
    // Both options follow the one switch of the case, so a new trigger is written with a drop
    // ahead of its create even though the target does not have it.
    f.ScriptOptions().AddNotExistCheck = c.DropAndRecreate;
    f.ScriptOptions().DropAndRecreateObjects = c.DropAndRecreate;
    // The trigger goes into the DDL trigger list whatever its kind, as a database trigger does.
    // The kind changes the object type alone, and with it the way through the walk.
    const auto trigger = [&](TBaseSchema& Schema, const char* Name, TObjectType Kind) {
      auto* added = AddNamed<TSQL2008Trigger>(Schema.DDLTriggers(), "", Name);
      added->TriggerOwner = TTriggerOwner::toDB;
      added->SetObjectType(Kind);
      added->Enabled = true;
      added->SetDefinition(std::string("CREATE TRIGGER ") + Name +
                           " ON DATABASE FOR CREATE_TABLE AS PRINT 1");
      return added;
    };
    // An enabled trigger that both sides share and no result mentions. It gives the end of the
    // script something to switch on again after DISABLE TRIGGER ALL.
    trigger(*f.Source, "audit", TObjectType::otDDLTrigger);
    trigger(*f.Target, "audit", TObjectType::otDDLTrigger);
    std::vector<TCompareResult*> results;
    // A trigger to be created belongs to the source and one to be dropped to the target, so the
    // switch also picks the side and the status.
    if (c.DropAndRecreate)
      results.push_back(
          &f.Result(trigger(*f.Source, "fresh", c.Kind), nullptr, S::osDeleted));
    else
      results.push_back(&f.Result(nullptr, trigger(*f.Target, "old_guard", c.Kind), S::osAdded));
    // The new table is a landmark: the DDL trigger's drop has to come before its CREATE TABLE, and
    // the drop of the one walked as a plain trigger after it.
    results.push_back(
        &f.Result(SqlTable(*f.Source, "dbo", "audit_log", {"id"}), nullptr, S::osDeleted));
    const std::string text = RunScript(f, results);
    // Starting from 0 with a strict comparison also demands that some text stands before the first
    // statement.
    std::size_t last = 0;
    for (const std::string& statement : c.InOrder) {
      const std::size_t at = text.find(statement);
      ASSERT_NE(at, std::string::npos) << statement << "\n" << text;
      EXPECT_GT(at, last) << statement << " out of its place\n" << text;
      // A second match would mean that the statement runs twice, and the position taken above
      // would then say little about the order.
      EXPECT_EQ(text.find(statement, at + 1), std::string::npos) << statement << " twice";
      last = at;
    }
    all += "-- ==== " + std::string(c.Name) + "\r\n" + text;
  }
  ExpectGolden("engine_ddl_trigger_drops", all);
}

} // namespace
} // namespace orv::test
