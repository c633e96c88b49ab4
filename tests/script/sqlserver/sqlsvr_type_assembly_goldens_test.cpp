// Golden texts of the user-defined type and assembly writers in the three modes at every
// schema level, with names that need quoting.

#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_assembly_script.h"
#include "script/sqlserver/sqlsvr_udt_script.h"

#include "core/alert_list.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"

namespace orv::test {
namespace {

class TSQLSvrTypeAssemblyGoldens : public ::testing::Test {
protected:
  void SetUp() override {
    Fx.Script().AddNotExistCheck = true;
    Fx.Script().UseTransactions = false;
  }
  template <class TWriter> std::unique_ptr<TWriter> Make(TBasicObject* Object,
                                                         TGenScriptMode Mode, int Level) {
    auto writer = Fx.Writer<TWriter>(Object);
    writer->GenScriptMode = Mode;
    writer->GenScriptAs = Level;
    writer->ShowHints = true;
    writer->ShowPrint = true;
    Alerts.Clear();
    writer->SetAlerts(&Alerts);
    return writer;
  }
  std::string Out(TBaseScript& Writer) {
    std::string text = AllSections(Writer);
    for (int i = 0; i < Alerts.Count(); ++i)
      text += "-- alert " + EnumName(Alerts.Items(i)->AlertType) + ": " +
              Alerts.Items(i)->Header + "\r\n";
    return text;
  }
  TSqlSvrFixture Fx;
  TAlertList Alerts;
};

TEST_F(TSQLSvrTypeAssemblyGoldens, AliasClrAndTableTypes) {
  TSQL2008UDT alias;
  alias.SetOwner("a]b");
  alias.SetName("t'1");
  alias.BaseType = "varchar";
  alias.SetRawSize(20);
  alias.SetDefaultOwner("a]b");
  alias.SetDefaultName("d'1");
  alias.RuleOwner = "dbo";
  alias.RuleName = "r\"1";
  alias.SetPrincipal("p]1");
  TSQL2008UDT maxType;
  maxType.SetOwner("dbo");
  maxType.SetName("m\"1");
  maxType.BaseType = "nvarchar";
  maxType.SetRawSize(-1);
  maxType.Nullable = true;
  TSQL2008UDT clr;
  clr.SetOwner("a]b");
  clr.SetName("clr'1");
  clr.UDTType = TUDTType::utCLRType;
  clr.Assembly = "asm]1";
  clr.AssemblyClass = "N.C'1";
  TSQL2008UDT tableType;
  tableType.SetOwner("a]b");
  tableType.SetName("tt\"1");
  tableType.UDTType = TUDTType::utTableType;
  ASSERT_TRUE(tableType.AddTable(7, "tt\"1", "a]b", true));
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c'1";
  column->SetDataType("int");
  column->BaseType = "int";
  column->InTable = tableType.Table();
  tableType.Table()->Columns().Add(std::move(column));

  ExpectGolden("udt", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    auto old = Make<TSQLSvrUDTScript>(&alias, Mode, Level);
    EXPECT_TRUE(old->Describe());
    old->RemoveDefaultsAndRules(alias, true);
    text += Out(*old);
    auto oldDrop = Make<TSQLSvrUDTScript>(&alias, Mode, Level);
    oldDrop->DescribeDrop(&alias);
    text += Out(*oldDrop);
    for (TSQL2008UDT* type : {&alias, &maxType, &clr, &tableType}) {
      auto create = Make<TSQLSvr2008UDTScript>(type, Mode, Level);
      create->Describe();
      text += Out(*create);
      auto drop = Make<TSQLSvr2008UDTScript>(type, Mode, Level);
      EXPECT_TRUE(drop->DescribeDrop(type));
      text += Out(*drop);
    }
    return text;
  }));
  // The 2008 writer writes nothing for a 2005 type.
  TSQL2005UDT older;
  older.SetName("o");
  older.BaseType = "int";
  auto writer = Make<TSQLSvr2008UDTScript>(&older, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(writer->Describe());
  EXPECT_TRUE(writer->Sections().Empty());
  TStringList depends;
  auto depender = Make<TSQLSvr2005UDTScript>(&alias, TGenScriptMode::gsmScripter, 2019);
  depender->GetDependentItems(depends, false);
  EXPECT_EQ(depends.Text(), "a]b.t'1\r\na]b.d'1\r\ndbo.r\"1\r\n");
}

TEST_F(TSQLSvrTypeAssemblyGoldens, ColumnDefaultsOfTheTypeAreUnbound) {
  auto* schema = dynamic_cast<TBaseSchema*>(Fx.Target.get());
  auto table = std::make_unique<TSQL2017Table>();
  table->SetOwner("a]b");
  table->SetName("x'1");
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c]1";
  column->SetDataType("t'1");
  column->UDTOwner = "a]b";
  column->SetDefaultOwner("dbo");
  column->SetDefaultName("other");
  column->InTable = table.get();
  table->Columns().Add(std::move(column));
  schema->Tables().Add(std::move(table));
  TSQL2008UDT alias;
  alias.SetOwner("a]b");
  alias.SetName("t'1");
  alias.SetDefaultOwner("a]b");
  alias.SetDefaultName("d'1");
  auto writer = Make<TSQLSvr2008UDTScript>(&alias, TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(writer->DefaultNeedsToBeUnbound());
  EXPECT_EQ(Text(writer->PreScript()),
            "exec sp_unbindefault N'[a]]b].[x''1].[c]]1]'\r\nGO\r\n");
  auto azure = Make<TSQLSvr2008UDTScript>(&alias, TGenScriptMode::gsmScripter, 2013);
  azure->DefaultNeedsToBeUnbound();
  EXPECT_TRUE(azure->Sections().Empty());
}

std::unique_ptr<TAssemblyFile> MakeFile(int Id, const std::string& Name,
                                        const std::string& Content) {
  auto file = std::make_unique<TAssemblyFile>();
  file->FileID = Id;
  file->FileName = Name;
  file->Content = Content;
  file->ParentID = 5;
  return file;
}

TEST_F(TSQLSvrTypeAssemblyGoldens, Assemblies) {
  Fx.Script().ForceTrustedAssemblies = true;
  TAssembly single;
  single.SetName("asm'1");
  single.SetPrincipal("p]1");
  single.Access = TAccessLevel::alExternal;
  single.Visible = false;
  single.Files().Add(MakeFile(1, "asm'1", "4D5A90"));
  TAssembly multi;
  multi.SetName("m\"2");
  multi.Clr_Name = "m\"2, version=1.0.0.0, culture=neutral, publickeytoken=null";
  multi.Visible = true;
  multi.Access = TAccessLevel::alUnsafe;
  multi.Files().Add(MakeFile(1, "m\"2", "4D5A"));
  multi.Files().Add(MakeFile(2, "[m'2.pdb]", "0102"));
  TAssembly bad;
  bad.SetName("bad");
  bad.Visible = true;
  bad.Files().Add(MakeFile(1, "bad", "00; DROP TABLE x"));

  ExpectGolden("assembly", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    for (TAssembly* assembly : {&single, &multi, &bad}) {
      auto create = Make<TSQLSvrAssemblyScript>(assembly, Mode, Level);
      create->Describe();
      text += Out(*create);
      auto drop = Make<TSQLSvrAssemblyScript>(assembly, Mode, Level);
      drop->DescribeDrop(assembly);
      text += Out(*drop);
      auto auth = Make<TSQLSvrAssemblyScript>(assembly, Mode, Level);
      auth->Describe_AlterAuth();
      text += Out(*auth);
    }
    auto alter = Make<TSQLSvrAssemblyScript>(&multi, Mode, Level);
    alter->Describe_Alter();
    text += Out(*alter);
    auto alterSingle = Make<TSQLSvrAssemblyScript>(&single, Mode, Level);
    alterSingle->Describe_Alter();
    text += Out(*alterSingle);
    return text;
  }));
  // A file whose assembly the schema does not know: a comment and an alert.
  auto orphan = MakeFile(2, "lost'1", "00");
  orphan->ParentID = 99;
  auto writer = Make<TSQLSvrAssemblyScript>(orphan.get(), TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(writer->Describe_AlterFile());
  EXPECT_EQ(Alerts.Count(), 1);
  EXPECT_NE(Text(writer->Script()).find("-- ** Internal failure"), std::string::npos);
}

TEST_F(TSQLSvrTypeAssemblyGoldens, NoTrustOnAzureOrOutsideScripts) {
  Fx.Script().ForceTrustedAssemblies = true;
  TAssembly assembly;
  assembly.SetName("a");
  assembly.Visible = true;
  assembly.Files().Add(MakeFile(1, "a", "00"));
  auto scripter = Make<TSQLSvrAssemblyScript>(&assembly, TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(scripter->NeedsTrust());
  auto display = Make<TSQLSvrAssemblyScript>(&assembly, TGenScriptMode::gsmDisplay, 2019);
  EXPECT_FALSE(display->NeedsTrust());
  TSqlSvrFixture azure(TSqlSvrFixture::MakeSchema<TSQLAzure12Schema>());
  azure.Script().ForceTrustedAssemblies = true;
  auto onAzure = azure.Writer<TSQLSvrAssemblyScript>(&assembly);
  EXPECT_FALSE(onAzure->NeedsTrust());
}

} // namespace
} // namespace orv::test

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"

namespace orv::test {
namespace {

// Every object these writers serve finds its writer by the class name the object gives.
TEST(TSQLSvrObjectWriterRegistry, ScriptClassNamesAreRegistered) {
  InstallSqlServerScriptServices();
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
    ASSERT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name)) << name;
    auto writer = ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, name, fx.Source.get(),
                                                fx.Target.get(), object.get(), nullptr,
                                                fx.Manager.get());
    EXPECT_NE(dynamic_cast<TSQLSvrScript*>(writer.get()), nullptr) << name;
  }
  for (const char* name : {"TSQLSvrPropertyScript", "TSQLSvrPermissionScript", "TSQLSvrCLRScript"})
    EXPECT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name)) << name;
}

} // namespace
} // namespace orv::test

#include "script/sqlserver/sqlsvr_writer_alerts.h"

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
  EXPECT_FALSE(RunWriterStep(*writer, &rule, "Rule", []() -> bool {
    throw std::runtime_error("no catalog row");
  }));
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "a]b.r'1");
  EXPECT_EQ(alerts.Items(0)->Msg, "no catalog row");
  EXPECT_FALSE(RequireName(*writer, &rule, "owner", "  "));
  EXPECT_EQ(alerts.Count(), 2);
}

} // namespace
} // namespace orv::test

#include "model/extended_property.h"
#include "model/map_list.h"
#include "model/sqlserver/sql_permission.h"
#include "script/sqlserver/sqlsvr_permission_script.h"
#include "script/sqlserver/sqlsvr_procedure_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"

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
  item->SetTargetName("m]'\"1");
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
  permissions.FPermissionList = &table->Permissions();
  permissions.Describe();
  text += Text(permissions.Script());
  TSQLSvr2008UDTScript types(fx.Source.get(), fx.Target.get(), &type, &map, fx.Manager.get());
  make(&types);
  types.DescribeDrop(&type);
  TSQLSvrUDTScript oldTypes(fx.Source.get(), fx.Target.get(), &type, &map, fx.Manager.get());
  make(&oldTypes);
  oldTypes.Describe();
  text += Text(oldTypes.Script()) + Text(types.Script());
  TSQLSvrTriggerScript triggers(fx.Source.get(), fx.Target.get(), &trigger, &map,
                                fx.Manager.get());
  make(&triggers);
  triggers.DescribeDisable(true);
  text += Text(triggers.Script());
  ExpectGolden("mapped_names", text);
  ExpectRunnableTSql(text);
}

} // namespace
} // namespace orv::test
