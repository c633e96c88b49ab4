// Checks across the object writers: every class is found by its name, a failing step becomes
// an alert, owners are mapped before they are quoted, and the bracket and transaction flags.

#include "sqlsvr_golden.h"

#include "core/alert_list.h"
#include "model/extended_property.h"
#include "model/map_list.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_permission_script.h"
#include "script/sqlserver/sqlsvr_procedure_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/sqlsvr_script_services.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"
#include "script/sqlserver/sqlsvr_udt_script.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"

namespace orv::test {
namespace {

// Every object these writers serve finds its writer by the class name the object gives.
TEST(TSQLSvrObjectWriterRegistry, ScriptClassNamesAreRegistered) {
  // The lookups below need the writers registered first; this test does not rely on another test
  // having done it.
  InstallSqlServerScriptServices();
  // A new model class is covered only once it is added to this list, since nothing here walks the
  // classes by itself.
  std::vector<std::unique_ptr<TBaseObject>> objects;
  objects.push_back(std::make_unique<TSQL2008Trigger>());
  objects.push_back(std::make_unique<TSQLView>());
  objects.push_back(std::make_unique<TSQL2012View>());
  objects.push_back(std::make_unique<TSQLStoredProcedure>());
  objects.push_back(std::make_unique<TSQL2014StoredProcedure>());
  objects.push_back(std::make_unique<TSQLUserFunction>());
  objects.push_back(std::make_unique<TSQL2008UserFunction>());
  objects.push_back(std::make_unique<TSQL2000UDT>());
  objects.push_back(std::make_unique<TSQL2005UDT>());
  objects.push_back(std::make_unique<TSQL2008UDT>());
  objects.push_back(std::make_unique<TSQLRule>());
  objects.push_back(std::make_unique<TSQLDefault>());
  objects.push_back(std::make_unique<TSQLSynonym>());
  objects.push_back(std::make_unique<TEventNotification>());
  objects.push_back(std::make_unique<TAssembly>());
  objects.push_back(std::make_unique<TAssemblyFile>());
  TSqlSvrFixture fx;
  for (const auto& object : objects) {
    const std::string name = object->ScriptClass();
    // Stops at an unregistered name before CreateWriter is asked for it, and prints the name.
    ASSERT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name)) << name;
    auto writer = ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, name, fx.Source.get(),
                                                fx.Target.get(), object.get(), nullptr,
                                                fx.Manager.get());
    // The cast gives null both for a missing writer and for one outside the SQL Server family, so
    // one check covers both.
    EXPECT_NE(dynamic_cast<TSQLSvrScript*>(writer.get()), nullptr) << name;
  }
  // These three are looked up by literal name instead of through an object, and only their
  // registration is checked.
  for (const char* name : {"TSQLSvrPropertyScript", "TSQLSvrPermissionScript", "TSQLSvrCLRScript"})
    EXPECT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name)) << name;
}

} // namespace
} // namespace orv::test


namespace orv::test {
namespace {

// A failure inside a writer's step is an alert that names the object, never a silent gap.
TEST(TSQLSvrWriterFailures, AnExceptionBecomesAnAlertNamingTheObject) {
  TSqlSvrFixture fx;
  TAlertList alerts;
  TSQLRule rule;
  rule.SetOwner("a]b");
  rule.SetName("r'1");
  auto writer = fx.Writer(&rule);
  writer->SetAlerts(&alerts);
  // RunWriterStep catches the exception and turns it into a false result and one alert. The lambda
  // has to state its bool return type, because a body that only throws would deduce void.
  EXPECT_FALSE(RunWriterStep(*writer, &rule, "Rule", []() -> bool {
    throw std::runtime_error("no catalog row");
  }));
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  // The alert names the object as plain owner.name, without brackets or doubled quotes.
  EXPECT_EQ(alerts.Items(0)->ObjectName, "a]b.r'1");
  EXPECT_EQ(alerts.Items(0)->Msg, "no catalog row");
  // A name made only of blanks counts as missing: the call returns false and adds its own alert,
  // which brings the count from one to two.
  EXPECT_FALSE(RequireName(*writer, &rule, "owner", "  "));
  EXPECT_EQ(alerts.Count(), 2);
}

} // namespace
} // namespace orv::test


namespace orv::test {
namespace {

// Owners go through the project's name map before they are quoted: a mapped name with a quote
// or a bracket in it is still one name in every statement and literal.
TEST(TSQLSvrMappedNames, OwnersAreMappedThenQuoted) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("a'b");
  // The target name holds all three special characters. Bracketed it is [m]]'"1], as a plain
  // literal N'm]''"1', and a bracketed name inside a literal needs both steps: [m]]''"1].
  item->SetTargetName("m]'\"1");
  // The writers here are constructed directly so that they can take the map, so mode, level and
  // options have to be set by hand before anything is described.
  auto make = [&](auto* Writer) {
    Writer->GenScriptMode = TGenScriptMode::gsmScripter;
    Writer->GenScriptAs = 2019;
    Writer->SetOptions(&fx.Options);
    Writer->ShowPrint = true;
  };
  auto table = MakeSqlTable("a'b", "t");
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "p";
  property->PropValue = TVariant(std::string("v"));
  property->ParentOwner = "a'b";
  property->OwnerType = "TABLE";
  property->OwnerName = "t";
  // Taken before the move, after which property is null. The table then owns the object and keeps
  // this pointer valid.
  TExtendedProperty* prop = property.get();
  table->Properties().Add(std::move(property));
  auto grant = std::make_unique<TSQL2005Permission>();
  grant->User = "u";
  grant->ActionName = "SELECT";
  grant->ProtectType = 205;
  grant->IncludeOwner = true;
  table->Permissions().Add(std::move(grant));
  TSQL2008UDT type;
  type.SetOwner("a'b");
  type.SetName("ty");
  type.BaseType = "int";
  TSQL2008Trigger trigger;
  trigger.SetOwner("a'b");
  trigger.SetName("tr");
  trigger.OwnerOwner = "a'b";
  trigger.OwnerName = "t";
  // The trigger is disabled in the model to match the DescribeDisable step at the end.
  trigger.Enabled = false;

  std::string text;
  TSQLSvrPropertyScript properties(fx.Source.get(), fx.Target.get(), table.get(), &map,
                                   fx.Manager.get());
  make(&properties);
  properties.DescribeProp(prop);
  text += Text(properties.Script());
  TSQLSvrPermissionScript permissions(fx.Source.get(), fx.Target.get(), table.get(), &map,
                                      fx.Manager.get());
  make(&permissions);
  // The permission writer takes its rows from this list, so it must be set before Describe runs.
  permissions.FPermissionList = &table->Permissions();
  permissions.Describe();
  text += Text(permissions.Script());
  TSQLSvr2008UDTScript types(fx.Source.get(), fx.Target.get(), &type, &map, fx.Manager.get());
  make(&types);
  types.DescribeDrop(&type);
  TSQLSvrUDTScript oldTypes(fx.Source.get(), fx.Target.get(), &type, &map, fx.Manager.get());
  make(&oldTypes);
  oldTypes.Describe();
  // The text of the old writer comes first although the drop was described earlier; the golden
  // follows this order and not the order of the calls.
  text += Text(oldTypes.Script()) + Text(types.Script());
  TSQLSvrTriggerScript triggers(fx.Source.get(), fx.Target.get(), &trigger, &map,
                                fx.Manager.get());
  make(&triggers);
  triggers.DescribeDisable(true);
  text += Text(triggers.Script());
  ExpectGolden("mapped_names", text);
  // The golden only proves that the text is unchanged. This second check still has to pass when
  // the golden has been recorded anew.
  ExpectRunnableTSql(text);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

TEST(TSQLSvrWriterFlags, BracketsOffWriteBareNames) {
  TSqlSvrFixture fx;
  auto table = MakeSqlTable("dbo", "T");
  auto grant = std::make_unique<TSQL2005Permission>();
  grant->User = "u";
  grant->ActionName = "UPDATE";
  // The value 205 comes out as GRANT, as the expected text below shows.
  grant->ProtectType = 205;
  // A column name turns the grant into one on that column, written in parentheses after the
  // action.
  grant->Column = "c";
  grant->IncludeOwner = true;
  table->Permissions().Add(std::move(grant));
  auto writer = fx.Writer<TSQLSvrPermissionScript>(table.get());
  // With the hints off, the script is only the statement and its GO, so the whole text can be
  // compared exactly.
  writer->ShowHints = false;
  writer->FWithBrackets = false;
  writer->FPermissionList = &table->Permissions();
  ASSERT_TRUE(writer->Describe());
  // With brackets on, the object and user would be quoted names; here dbo, T, c and u all appear
  // bare.
  EXPECT_EQ(Text(writer->Script()), "GRANT UPDATE (c) ON dbo.T TO u\r\nGO\r\n");
}

TEST(TSQLSvrWriterFlags, NativelyCompiledDropsStopTheTransaction) {
  struct TCase {
    bool Native;
    int Level;
    bool StopsOnCreate;
    bool StopsOnDrop;
  };
  // The create stops the transaction only for a native procedure at a level that has the feature,
  // so 2014 stops and 2013 does not. The drop ignores the level and goes by the procedure alone,
  // so it stops in both native cases. A plain procedure never stops, even at 2019.
  const TCase cases[] = {
      {true, 2014, true, true},
      {true, 2013, false, true},
      {false, 2019, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Level) + (c.Native ? " native" : " plain"));
    // A fresh fixture brings a fresh manager, so the flag does not carry over from the previous
    // case.
    TSqlSvrFixture fx;
    TSQL2014StoredProcedure procedure;
    procedure.SetOwner("dbo");
    procedure.SetName("p");
    procedure.Quoted = true;
    procedure.NativeCompile = c.Native;
    // The definition is the same for all cases and says nothing about native compilation, so
    // NativeCompile is what makes the difference.
    procedure.SetDefinition("CREATE PROCEDURE dbo.p AS SELECT 1");
    auto create = fx.Writer<TSQLSvr2005SPScript>(&procedure);
    create->GenScriptAs = c.Level;
    ASSERT_TRUE(create->Describe());
    EXPECT_EQ(fx.Manager->StopTransaction, c.StopsOnCreate);
    // The create may have set the flag; without the reset the drop check in the first case would
    // pass even if the drop did nothing.
    fx.Manager->StopTransaction = false;
    auto drop = fx.Writer<TSQLSvr2005SPScript>(&procedure);
    drop->GenScriptAs = c.Level;
    ASSERT_TRUE(drop->DescribeDrop(&procedure));
    EXPECT_EQ(fx.Manager->StopTransaction, c.StopsOnDrop);
    EXPECT_EQ(drop->IsMemType(), c.StopsOnDrop ? 1 : 0);
  }
}

} // namespace
} // namespace orv::test


namespace orv::test {
namespace {

// An Oracle routine the translator could not read reached SQL Server as "CREATE IS BEGIN",
// and a MySQL trigger body as "SET NEW.x = ..." under CREATE TRIGGER: such a text is left out
// with an alert quoting it, never written half-translated.
TEST(TSQLSvrWriterChecks, UntranslatedModuleIsLeftOutWithAnAlert) {
  struct TCase {
    bool Trigger;
    std::string Definition;
    bool LeftOut;
  };
  // The cases come in contrasts. A leading comment line or quoted names do not make a procedure
  // unreadable, while a header with no object type or name does. For triggers the sign is an
  // assignment to new.column, which T-SQL does not have; the accepted one reads the inserted table
  // instead.
  const TCase cases[] = {
      {false, "CREATE IS BEGIN\r\n  NULL;\r\nEND", true},
      {false, "-- note\r\nCREATE PROCEDURE dbo.p AS SELECT 1", false},
      {false, "CREATE PROCEDURE [a]]b].[p'1] @x int AS SELECT @x", false},
      {true, "CREATE TRIGGER t1 ON [dbo].[hosts] AFTER INSERT AS\r\nset new.name_upper=upper(new.name)",
       true},
      {true, "CREATE TRIGGER t1 ON [dbo].[hosts] AFTER INSERT AS\r\nUPDATE h SET n = i.n FROM inserted i",
       false},
      // A MySQL trigger body that lost its header too.
      {true, "begin\r\nif new.name<>old.name\r\nthen\r\nset new.n=upper(new.name);\r\nend if;\r\nend",
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Definition);
    TSqlSvrFixture fx;
    TAlertList alerts;
    TSQL2014StoredProcedure procedure;
    TSQLTrigger trigger;
    // The cast gives both branches of the conditional the common base type; pointers to the two
    // different classes would not combine by themselves.
    TBasicObject* object = c.Trigger ? static_cast<TBasicObject*>(&trigger) : &procedure;
    // This first call has no alert list attached and must still give the right answer. The
    // temporary writer lives until the end of the statement, so the reference to it holds for the
    // call.
    EXPECT_EQ(ModuleLeftOut(*fx.Writer(object), object, c.Definition), c.LeftOut);
    auto writer = fx.Writer(object);
    writer->SetAlerts(&alerts);
    ModuleLeftOut(*writer, object, c.Definition);
    // One alert for a text left out and none for a text kept. A wrong count ends the test here,
    // before Items(0) is read from a list that might be empty.
    ASSERT_EQ(alerts.Count(), c.LeftOut ? 1 : 0);
    if (c.LeftOut) {
      // Looks for the first 12 characters of the definition, such as "CREATE IS BE" for the first
      // case. In the last case they span the line break after begin, so the alert has to quote the
      // text with its line breaks intact.
      EXPECT_NE(alerts.Items(0)->Msg.find(c.Definition.substr(0, 12)), std::string::npos)
          << alerts.Items(0)->Msg;
    }
  }
}

} // namespace
} // namespace orv::test
