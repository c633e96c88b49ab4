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

// Make attaches the one Alerts list to a writer and Out reads the list back, so the tests run in a
// fixed rhythm: make a writer, call its Describe step, read it with Out or check its sections, and
// only then make the next. GoogleTest builds a new fixture object for each TEST_F, so options and
// manager flags changed in one test do not reach another.
class TSQLSvrTypeAssemblyGoldens : public ::testing::Test {
protected:
  void SetUp() override {
    Fx.Script().AddNotExistCheck = true;
    // The manager's StopTransaction flag still changes with this option off, which is what the
    // memory-optimised test relies on.
    Fx.Script().UseTransactions = false;
  }
  // TWriter cannot be deduced from the arguments, so callers name the class. That is how the same
  // alias object can be given to the 2000, 2005 or 2008 writer.
  template <class TWriter> std::unique_ptr<TWriter> Make(TBasicObject* Object,
                                                         TGenScriptMode Mode, int Level) {
    auto writer = Fx.Writer<TWriter>(Object);
    writer->GenScriptMode = Mode;
    writer->GenScriptAs = Level;
    writer->ShowHints = true;
    writer->ShowPrint = true;
    // Without the clear, alerts of the previous writer would show up again in the text of this
    // one.
    Alerts.Clear();
    writer->SetAlerts(&Alerts);
    return writer;
  }
  // Alerts are appended as comment lines after the sections, so an alert that appears, vanishes or
  // changes its header alters the golden text. The alert's Msg is not written, so a change in it
  // goes unnoticed here.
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

// The names mix the three characters that need care: a closing bracket doubles inside brackets, a
// single quote doubles inside a literal, and a double quote stays as it is in both. So a]b becomes
// [a]]b] and t'1 becomes N't''1'.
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
  // A raw size of -1 is written as max; the sp_addtype check further down expects nvarchar(max).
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
  // The assertion ends the test if no table was added, because the lines below dereference
  // Table().
  ASSERT_TRUE(tableType.AddTable(7, "tt\"1", "a]b", true));
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c'1";
  column->SetDataType("int");
  column->BaseType = "int";
  // The back pointer has to be set before the move into Columns(), since the local pointer is null
  // afterwards.
  column->InTable = tableType.Table();
  tableType.Table()->Columns().Add(std::move(column));

  // The callback returns the text for one mode and level. The order of its writers is part of the
  // golden text, so moving a block changes the golden even when no writer has changed.
  ExpectGolden("udt", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    auto old = Make<TSQLSvrUDTScript>(&alias, Mode, Level);
    EXPECT_TRUE(old->Describe());
    // Runs on the writer that has just described the type, so both results land in the same
    // sections and are read by one Out call.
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
  // The SQL Server 2000 procedure names a nullable type's nullability too.
  auto nullable = Make<TSQLSvrUDTScript>(&maxType, TGenScriptMode::gsmDisplay, 2000);
  EXPECT_TRUE(nullable->Describe());
  // The name m"1 keeps its double quote because only single quotes double in a literal, the size
  // -1 gives max, and Nullable gives 'NULL' as the third argument.
  EXPECT_NE(Text(nullable->Script()).find("exec sp_addtype N'm\"1', 'nvarchar(max)', 'NULL', N'dbo'"),
            std::string::npos)
      << Text(nullable->Script());
  // The 2008 writer writes nothing for a 2005 type.
  TSQL2005UDT older;
  older.SetName("o");
  older.BaseType = "int";
  auto writer = Make<TSQLSvr2008UDTScript>(&older, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(writer->Describe());
  // The false result alone would not show that the sections stayed untouched, so both are checked.
  EXPECT_TRUE(writer->Sections().Empty());
  TStringList depends;
  auto depender = Make<TSQLSvr2005UDTScript>(&alias, TGenScriptMode::gsmScripter, 2019);
  depender->GetDependentItems(depends, false);
  // The type comes first, then its default, then its rule, as plain owner.name without brackets or
  // doubled quotes, one to a line.
  EXPECT_EQ(depends.Text(), "a]b.t'1\r\na]b.d'1\r\ndbo.r\"1\r\n");
}

// A memory-optimised table type is created and dropped outside the script's transaction, and
// counted among the memory-optimised objects; where the level has no such types it is created
// as a plain one and nothing is stopped.
TEST_F(TSQLSvrTypeAssemblyGoldens, MemoryOptimisedTableTypesRunOutsideTheTransaction) {
  TSQL2008UDT type;
  type.SetOwner("dbo");
  type.SetName("Rows");
  type.UDTType = TUDTType::utTableType;
  ASSERT_TRUE(type.AddTable(7, "Rows", "dbo", true));
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c";
  column->SetDataType("int");
  column->BaseType = "int";
  column->InTable = type.Table();
  type.Table()->Columns().Add(std::move(column));
  // Stops drives three checks that must agree: the manager's flag, the IsMemType count and the
  // MEMORY_OPTIMIZED text.
  struct TCase {
    int Level;
    bool Stops;
  };
  for (const TCase& c : {TCase{2019, true}, TCase{2013, false}}) {
    SCOPED_TRACE(c.Level);
    // The manager outlives the writers and a create can leave its flag true. Without this reset
    // the 2013 case would see the value left by the 2019 case.
    Fx.Manager->StopTransaction = false;
    auto create = Make<TSQLSvr2008UDTScript>(&type, TGenScriptMode::gsmScripter, c.Level);
    ASSERT_TRUE(create->Describe());
    EXPECT_EQ(Fx.Manager->StopTransaction, c.Stops);
    EXPECT_EQ(create->IsMemType(), c.Stops ? 1 : 0);
    EXPECT_EQ(Text(create->Script()).find("MEMORY_OPTIMIZED") != std::string::npos, c.Stops);
  }
  // Reset again so that a true flag below can only come from the drop, whatever order the cases
  // above run in.
  Fx.Manager->StopTransaction = false;
  auto drop = Make<TSQLSvr2008UDTScript>(&type, TGenScriptMode::gsmScripter, 2019);
  ASSERT_TRUE(drop->DescribeDrop(&type));
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_EQ(drop->IsMemType(), 1);
}

TEST_F(TSQLSvrTypeAssemblyGoldens, ColumnDefaultsOfTheTypeAreUnbound) {
  // The table goes into the target schema, and that is where the writer finds the column that uses
  // the type.
  auto* schema = dynamic_cast<TBaseSchema*>(Fx.Target.get());
  auto table = std::make_unique<TSQL2017Table>();
  table->SetOwner("a]b");
  table->SetName("x'1");
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c]1";
  // The data type name together with UDTOwner ties the column to the alias a]b.t'1 declared below.
  column->SetDataType("t'1");
  column->UDTOwner = "a]b";
  column->SetDefaultOwner("dbo");
  // The column carries dbo.other while the type carries a]b.d'1, so the case is a column whose
  // default is not the type's own.
  column->SetDefaultName("other");
  // Moving the unique_ptr into the schema later does not move the table itself, so this raw
  // pointer stays valid.
  column->InTable = table.get();
  table->Columns().Add(std::move(column));
  schema->Tables().Add(std::move(table));
  TSQL2008UDT alias;
  alias.SetOwner("a]b");
  alias.SetName("t'1");
  alias.SetDefaultOwner("a]b");
  alias.SetDefaultName("d'1");
  auto writer = Make<TSQLSvr2008UDTScript>(&alias, TGenScriptMode::gsmScripter, 2019);
  // The call does more than answer: it also writes the unbind statement into the PreScript
  // section, which the next check reads.
  EXPECT_TRUE(writer->DefaultNeedsToBeUnbound());
  // Quoting happens in two steps. Brackets first give [a]]b].[x'1].[c]]1], then the literal
  // doubles the single quote, so x'1 ends as [x''1].
  EXPECT_EQ(Text(writer->PreScript()),
            "exec sp_unbindefault N'[a]]b].[x''1].[c]]1]'\r\nGO\r\n");
  auto azure = Make<TSQLSvr2008UDTScript>(&alias, TGenScriptMode::gsmScripter, 2013);
  azure->DefaultNeedsToBeUnbound();
  // With the same table, column and type, level 2013 writes no unbind at all.
  EXPECT_TRUE(azure->Sections().Empty());
}

std::unique_ptr<TAssemblyFile> MakeFile(int Id, const std::string& Name,
                                        const std::string& Content) {
  auto file = std::make_unique<TAssemblyFile>();
  file->FileID = Id;
  file->FileName = Name;
  file->Content = Content;
  // A fixed parent id for all files; the orphan case replaces it with 99 to get a file without a
  // known assembly.
  file->ParentID = 5;
  return file;
}

TEST_F(TSQLSvrTypeAssemblyGoldens, Assemblies) {
  // Set before the writers are made, because NeedsTrust depends on it, as the last test of the
  // group shows.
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
  // A second file makes the create and the alter handle more than one, and its name already holds
  // brackets as well as a quote.
  multi.Files().Add(MakeFile(2, "[m'2.pdb]", "0102"));
  TAssembly bad;
  bad.SetName("bad");
  bad.Visible = true;
  // The content is not purely hex digits; the golden text pins what the writer makes of it.
  bad.Files().Add(MakeFile(1, "bad", "00; DROP TABLE x"));

  ExpectGolden("assembly", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    // Create, drop and owner change use separate writers, so their sections do not mix. Only
    // single has a principal, so multi and bad take the owner-change step without one.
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
  // The count can be exact because Make emptied the list after the golden runs above.
  EXPECT_EQ(Alerts.Count(), 1);
  EXPECT_NE(Text(writer->Script()).find("-- ** Internal failure"), std::string::npos);
}

// With IgnoreAuthorization the owner is never written: no AUTHORIZATION clause in the create,
// and the owner-change phase keeps only its progress line and one GO, returning no statement.
TEST_F(TSQLSvrTypeAssemblyGoldens, IgnoredAuthorizationWritesNoOwner) {
  Fx.Compare().IgnoreAuthorization = true;
  TAssembly assembly;
  assembly.SetName("a");
  assembly.SetPrincipal("p1");
  assembly.Visible = true;
  assembly.Files().Add(MakeFile(1, "a", "00"));
  auto create = Make<TSQLSvrAssemblyScript>(&assembly, TGenScriptMode::gsmScripter, 2019);
  ASSERT_TRUE(create->Describe());
  EXPECT_EQ(AllSections(*create).find("AUTHORIZATION"), std::string::npos)
      << AllSections(*create);
  for (bool print : {true, false}) {
    SCOPED_TRACE(print ? "PRINT hints" : "no hints");
    auto auth = Make<TSQLSvrAssemblyScript>(&assembly, TGenScriptMode::gsmScripter, 2019);
    auth->ShowPrint = print;
    // The return value is the bare statement, without the progress line or GO, so it can be empty
    // while the section still holds text.
    EXPECT_EQ(auth->Describe_AlterAuth(), "");
    EXPECT_EQ(AllSections(*auth),
              print ? "PRINT N'Alter a Assembly Authorization'\r\nGO\r\n" : "GO\r\n");
  }
  // The same assembly with the option off now yields the statement, which proves that the empty
  // result above came from the option and not from a lost principal.
  Fx.Compare().IgnoreAuthorization = false;
  auto owned = Make<TSQLSvrAssemblyScript>(&assembly, TGenScriptMode::gsmScripter, 2019);
  EXPECT_EQ(owned->Describe_AlterAuth(), "ALTER AUTHORIZATION ON ASSEMBLY::[a] TO [p1]");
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
  // The target schema is fixed when the fixture is built, so this case needs its own. Options
  // belong to the fixture, hence the trust option is set a second time.
  TSqlSvrFixture azure(TSqlSvrFixture::MakeSchema<TSQLAzure12Schema>());
  azure.Script().ForceTrustedAssemblies = true;
  auto onAzure = azure.Writer<TSQLSvrAssemblyScript>(&assembly);
  EXPECT_FALSE(onAzure->NeedsTrust());
}

} // namespace
} // namespace orv::test

