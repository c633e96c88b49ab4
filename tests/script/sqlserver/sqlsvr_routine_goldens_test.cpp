// Golden texts of the function, CLR routine and procedure writers in the three modes at every
// schema level, with names that need quoting.

#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_function_script.h"
#include "script/sqlserver/sqlsvr_procedure_script.h"

#include "core/alert_list.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_routines.h"

namespace orv::test {
namespace {

// Appends one parameter and hands back a pointer to it so that a test can set further fields in
// the same statement. The list takes over ownership, so the pointer is good only while the list
// keeps the parameter. A Size of 0 means no size is set at all, while -1 is passed on like any
// other number.
TSQLParamColumn* AddParam(TBaseList& List, const std::string& Name, const std::string& Type,
                          int Size = 0, bool Return = false) {
  auto param = std::make_unique<TSQLParamColumn>();
  param->ColName = Name;
  param->SetDataType(Type);
  param->BaseType = Type;
  if (Size)
    param->SetRawSize(Size);
  param->ReturnParam = Return;
  // The address is taken before the move, because param is null once the list has it.
  TSQLParamColumn* raw = param.get();
  List.Add(std::move(param));
  return raw;
}

// Each test builds model objects by hand, gets a writer for them from Make and turns the result
// into text with Out. The writers report into the one alert list of the fixture, which ties Make
// and Out together: the text of one writer must be taken before the next writer is made.
class TSQLSvrRoutineGoldens : public ::testing::Test {
protected:
  void SetUp() override {
    Fx.Script().AddNotExistCheck = true;
    // With transactions off no SET NOEXEC ON stop follows the GO lines, so the golden texts hold
    // only what the routine writers add.
    Fx.Script().UseTransactions = false;
  }
  // Works for any writer class the fixture can build; the object, mode and level are all that
  // differ between runs. Hints and progress lines are both switched on, so they are part of the
  // texts compared.
  template <class TWriter> std::unique_ptr<TWriter> Make(TBasicObject* Object,
                                                         TGenScriptMode Mode, int Level) {
    auto writer = Fx.Writer<TWriter>(Object);
    writer->GenScriptMode = Mode;
    writer->GenScriptAs = Level;
    writer->ShowHints = true;
    writer->ShowPrint = true;
    // Empties the shared list, so alerts counted or printed later belong to this writer alone.
    // Calling Make a second time before Out would lose the alerts of the first writer.
    Alerts.Clear();
    writer->SetAlerts(&Alerts);
    return writer;
  }
  // Puts the alerts behind the sections as comment lines, so a golden text also pins down which
  // alerts a writer raised, in their order. The alerts come from the fixture's list and not from
  // the writer passed in.
  std::string Out(TBaseScript& Writer) {
    std::string text = AllSections(Writer);
    for (int i = 0; i < Alerts.Count(); ++i)
      text += "-- alert " + EnumName(Alerts.Items(i)->AlertType) + ": " +
              Alerts.Items(i)->Header + "\r\n";
    return text;
  }
  TSqlSvrFixture Fx;
  // Writers keep the address of this list, so it has to outlive them; they are locals of the test
  // bodies and are gone before the fixture's members.
  TAlertList Alerts;
};

// Runs four kinds of function through create and drop at each mode and level, then checks two
// inputs that must not yield a CREATE: an empty name and a parameter name with a quote in it.
TEST_F(TSQLSvrRoutineGoldens, FunctionsAndAggregates) {
  TSQL2008UserFunction scalar;
  // A closing bracket inside a bracketed name has to be doubled, so this owner must appear as
  // [a]]b]. The single quote in the function name stays as it is inside brackets, but must be
  // doubled wherever the name stands in a string literal.
  scalar.SetOwner("a]b");
  scalar.SetName("f'1");
  scalar.FunctionType = TFunctionType::ftScalar;
  scalar.Quoted = false;
  scalar.SetPrincipal("p\"1");
  // The definition is the module's own text and carries its name already escaped; the owner and
  // name set above are the raw, unescaped ones.
  scalar.SetDefinition("CREATE FUNCTION [a]]b].[f'1] () RETURNS int AS BEGIN RETURN 1 END");
  auto grant = std::make_unique<TSQL2005Permission>();
  grant->User = "u]1";
  grant->ActionName = "EXECUTE";
  grant->ProtectType = 205;
  grant->IncludeOwner = true;
  scalar.Permissions().Add(std::move(grant));

  TSQL2008UserFunction clrScalar;
  clrScalar.SetOwner("a]b");
  clrScalar.SetName("c\"1");
  clrScalar.Quoted = true;
  clrScalar.FunctionType = TFunctionType::ftCLRScalar;
  // Here EXECUTE AS gets a user name with a quote in it, while the next two functions use the
  // keywords CALLER and OWNER, so both forms are covered.
  clrScalar.ExecuteAs = "a'b";
  clrScalar.NullOnNullInput = true;
  clrScalar.Assembly = "asm'1";
  clrScalar.AssemblyClass = "N.C]1";
  clrScalar.AssemblyMethod = "M";
  // The return type travels as a parameter with ReturnParam set. The writer turns it into the
  // RETURNS clause and does not list it between the brackets.
  AddParam(clrScalar.Params(), "@r", "int", 0, true);

  TSQL2008UserFunction clrTable;
  clrTable.SetOwner("a]b");
  clrTable.SetName("t'1");
  clrTable.Quoted = true;
  clrTable.FunctionType = TFunctionType::ftCLRTable;
  clrTable.ExecuteAs = "CALLER";
  clrTable.Assembly = "asm";
  clrTable.AssemblyClass = "C";
  clrTable.AssemblyMethod = "M";
  // A length of -1 is how SQL Server stores max; being non-zero, it gets past the size test in
  // AddParam.
  AddParam(clrTable.Params(), "@a#1", "nvarchar", -1);
  AddParam(clrTable.Params(), "@b", "int")->IsReadOnly = true;
  // The columns describe the table that the function returns, so a bracket in a column name needs
  // the same doubling as in an object name.
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c]1";
  column->SetDataType("int");
  column->BaseType = "int";
  clrTable.Columns().Add(std::move(column));

  TSQL2008UserFunction aggregate;
  aggregate.SetOwner("a]b");
  aggregate.SetName("agg'1");
  aggregate.Quoted = true;
  aggregate.FunctionType = TFunctionType::ftAggregate;
  aggregate.ExecuteAs = "OWNER";
  // No method is set, since an aggregate in SQL Server is bound to a class of the assembly and not
  // to a method.
  aggregate.Assembly = "asm";
  aggregate.AssemblyClass = "Agg";
  AddParam(aggregate.Params(), "@v", "int");
  AddParam(aggregate.Params(), "@r", "int", 0, true);

  // The callback runs once for each mode and level, and the same four objects serve all runs.
  // Anything a writer left behind in an object would therefore show up in the texts of later runs.
  ExpectGolden("function", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    for (TSQL2008UserFunction* function : {&scalar, &clrScalar, &clrTable, &aggregate}) {
      auto create = Make<TSQLSvr2005FuncScript>(function, Mode, Level);
      EXPECT_TRUE(create->Describe());
      text += Out(*create);
      // Out collects all sections of a writer, so the drop needs a writer of its own; otherwise
      // the create text would appear twice.
      auto drop = Make<TSQLSvr2005FuncScript>(function, Mode, Level);
      EXPECT_TRUE(drop->DescribeDrop(function));
      text += Out(*drop);
    }
    // The alter goes through the base function writer and not the 2005 one used above, and only
    // for the function that has a T-SQL body.
    auto alter = Make<TSQLSvrFuncScript>(&scalar, Mode, Level);
    alter->AsAlter = true;
    alter->Describe();
    text += Out(*alter);
    return text;
  }));
  // A function without a name is refused outright: Describe returns false, no section gets a line
  // and one alert is left. Make has just emptied the list, so that count is this writer's own.
  TSQL2008UserFunction empty;
  empty.SetName("");
  auto writer = Make<TSQLSvrFuncScript>(&empty, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(writer->Describe());
  EXPECT_EQ(Alerts.Count(), 1);
  EXPECT_TRUE(writer->Sections().Empty());

  // A parameter is never quoted: a name SQL Server cannot hold (@a'1) would end it early, so
  // the function is left out with an alert naming it.
  AddParam(clrTable.Params(), "@a'1", "nvarchar", -1);
  // The bad parameter joined clrTable only after the golden comparison, so those texts are not
  // touched by it. Unlike the empty name, this refusal still returns true from Describe; the
  // missing CREATE FUNCTION and the alert are the signs of it.
  auto refused = Make<TSQLSvr2005FuncScript>(&clrTable, TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(refused->Describe());
  EXPECT_EQ(Out(*refused).find("CREATE FUNCTION"), std::string::npos);
  bool named = false;
  // Searches all alerts for the name, so further alerts from the same writer do no harm.
  for (int i = 0; i < Alerts.Count(); ++i)
    named = named || Alerts.Items(i)->Header.find("@a'1") != std::string::npos;
  EXPECT_TRUE(named);
}

// A CLR parameter of a user-defined type names the type's schema; a default follows unless the
// table options ignore defaults; READONLY only above SQL Server 2005.
TEST_F(TSQLSvrRoutineGoldens, ClrParametersWithTypeOwnerDefaultAndReadOnly) {
  TSQL2008UserFunction function;
  function.SetOwner("dbo");
  function.SetName("f");
  TSQLParamColumn* typed = AddParam(function.Params(), "@t", "Rows");
  // With a type owner set, the type is written in two parts with each part bracketed by itself:
  // s]1 and Rows give [s]]1].[Rows].
  typed->UDTOwner = "s]1";
  typed->IsReadOnly = true;
  AddParam(function.Params(), "@n", "int")->DefaultValue = "42";
  AddParam(function.Params(), "@r", "int", 0, true);
  struct TCase {
    int Level;
    bool IgnoreDefaults;
    std::vector<std::string> Lines;
  };
  // The closing bracket stands on the line of @n although @r comes after it in the list, because
  // the return parameter moves to the RETURNS line. Level and defaults change together: 2008 shows
  // READONLY and 42, 2005 shows neither.
  const TCase cases[] = {
      {2008, false, {"CREATE FUNCTION [dbo].[f] (", "   @t [s]]1].[Rows] READONLY,", "   @n [int] 42)",
                     "   RETURNS [int]"}},
      {2005, true, {"CREATE FUNCTION [dbo].[f] (", "   @t [s]]1].[Rows],", "   @n [int])",
                    "   RETURNS [int]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Level);
    Fx.Options.GetTableOptions()->IgnoreDefaults = c.IgnoreDefaults;
    // This writer produces no text here. It carries the mode, the level and the options, which
    // SetItems then passes to the CLR writer.
    auto owner = Make<TSQLSvr2005FuncScript>(&function, TGenScriptMode::gsmDisplay, c.Level);
    TSQLSvrCLRScript writer(Fx.Source.get(), Fx.Target.get(), &function, nullptr,
                            Fx.Manager.get());
    writer.SetItems(*owner);
    writer.CurrentSetMode = TToStringList::ttStd;
    // DescribeParameters goes on from a header line its caller has written, so the test supplies
    // that line and then compares the whole section.
    writer.AddStr("CREATE FUNCTION [dbo].[f] (", TEOC::teNo);
    ASSERT_TRUE(writer.DescribeParameters(function.Params(), false));
    EXPECT_EQ(writer.Script().ToVector(), c.Lines);
  }
}

// Puts three kinds of procedure through create, drop and alter: natively compiled with T-SQL text,
// numbered, and CLR.
TEST_F(TSQLSvrRoutineGoldens, ProceduresNumberedNativeAndClr) {
  TSQL2014StoredProcedure plain;
  plain.SetOwner("a]b");
  plain.SetName("p'1");
  plain.AnsiNulls = false;
  plain.Quoted = true;
  plain.NativeCompile = true;
  plain.SetDefinition("CREATE PROCEDURE [a]]b].[p'1] WITH NATIVE_COMPILATION, SCHEMABINDING AS "
                      "BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = "
                      "N'us_english') SELECT 'x''y' END");

  TSQL2005StoredProcedure numbered;
  numbered.SetOwner("dbo");
  numbered.SetName("n\"1");
  numbered.Quoted = true;
  // Numbered procedures share one name and differ by the number after the semicolon. Number 1 is
  // the object's own definition; number 2 is kept beside it with its full text.
  numbered.ProcedureType = TProcedureType::ptNumbered;
  numbered.SetDefinition("CREATE PROCEDURE dbo.[n\"1];1 AS SELECT 1");
  numbered.AddNumberedProcedure(2, "CREATE PROCEDURE dbo.[n\"1];2 AS SELECT 'two'");

  TSQL2005StoredProcedure clr;
  clr.SetOwner("a]b");
  clr.SetName("clr'1");
  clr.Quoted = true;
  clr.ProcedureType = TProcedureType::ptCLR;
  // The lower case and the blanks around the word are deliberate input, so the golden text fixes
  // how an untidy keyword comes out.
  clr.ExecuteAs = " owner ";
  clr.Assembly = "asm]1";
  clr.AssemblyClass = "C";
  clr.AssemblyMethod = "M'1";
  AddParam(clr.Params(), "@in", "int");
  AddParam(clr.Params(), "@out", "varchar", 10, true);

  ExpectGolden("procedure", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode, int Level) {
    std::string text;
    for (TSQLStoredProcedure* procedure :
         std::initializer_list<TSQLStoredProcedure*>{&plain, &numbered, &clr}) {
      // The manager is shared by all writers of the fixture, so a flag raised for one procedure
      // would otherwise be reported for the next one too.
      Fx.Manager->StopTransaction = false;
      auto create = Make<TSQLSvr2005SPScript>(procedure, Mode, Level);
      EXPECT_TRUE(create->Describe());
      text += Out(*create);
      // Read before the drop and alter writers run, so the remark in the golden text speaks for
      // the create alone.
      if (Fx.Manager->StopTransaction)
        text += "-- stops the transaction\r\n";
      auto drop = Make<TSQLSvr2005SPScript>(procedure, Mode, Level);
      EXPECT_TRUE(drop->DescribeDrop(procedure));
      text += Out(*drop);
      auto alter = Make<TSQLSvrSPScript>(procedure, Mode, Level);
      alter->AsAlter = true;
      EXPECT_TRUE(alter->Describe());
      text += Out(*alter);
    }
    return text;
  }));
}

// A system procedure is marked as one again wherever it is created, never in compare texts.
TEST_F(TSQLSvrRoutineGoldens, SystemProcedureIsMarkedOutsideCompareTexts) {
  TSQL2005StoredProcedure proc;
  proc.SetOwner("dbo");
  proc.SetName("sp_x'1");
  proc.Quoted = true;
  proc.SetSystemObject(true);
  proc.SetDefinition("CREATE PROCEDURE [dbo].[sp_x'1] AS SELECT 1");
  // The name is quoted twice. sp_x'1 first becomes [dbo].[sp_x'1], where the quote stays single,
  // and then goes into an N'...' literal, where the quote is doubled.
  const std::string mark = "exec sp_MS_marksystemobject N'[dbo].[sp_x''1]'\r\nGO";
  struct TCase {
    TGenScriptMode Mode;
    bool Marked;
  };
  for (const TCase& c : {TCase{TGenScriptMode::gsmCompare, false},
                         TCase{TGenScriptMode::gsmDisplay, true},
                         TCase{TGenScriptMode::gsmScripter, true}}) {
    SCOPED_TRACE(EnumName(c.Mode));
    auto writer = Make<TSQLSvr2005SPScript>(&proc, c.Mode, 2019);
    ASSERT_TRUE(writer->Describe());
    const std::string text = AllSections(*writer);
    // One comparison serves both outcomes: the mark must be there when Marked is true and absent
    // when it is false.
    EXPECT_EQ(text.find(mark) != std::string::npos, c.Marked) << text;
  }
  // The same procedure in a mode that did write the mark shows that the system flag, and not the
  // sp_ prefix of the name, brings it about.
  proc.SetSystemObject(false);
  auto plain = Make<TSQLSvr2005SPScript>(&proc, TGenScriptMode::gsmScripter, 2019);
  ASSERT_TRUE(plain->Describe());
  EXPECT_EQ(AllSections(*plain).find("sp_MS_marksystemobject"), std::string::npos);
}

} // namespace
} // namespace orv::test
