/*
 * Writes the CREATE and DROP scripts of T-SQL functions, CLR functions and CLR aggregates.
 * Describe picks the path by function type: T-SQL functions come from their stored text, while the
 * CLR kinds go through DescribeCLRRoutine, which builds the statement in a separate
 * TSQLSvrCLRScript and takes the finished lines back. The order there is fixed: the header opens
 * the parameter list, DescribeParameters closes it, the returned table and the clauses follow, and
 * WrapAsCreate folds the whole into one statement. A function without text or with an unusable
 * parameter name is left out with an alert, and the script goes on.
 */
#include "script/sqlserver/sqlsvr_function_script.h"

#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_routines.h"
#include "project/options.h"

#include <fmt/format.h>

#include <cctype>

namespace orv {

namespace {

// Strips spaces and tabs but keeps line breaks. Callers use it to take off the blank after a type
// before a bracket, comma or keyword is appended.
std::string TrimRight(std::string Text) {
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.pop_back();
  return Text;
}

// A text made of nothing but blanks and breaks comes back empty, and Describe relies on that to
// recognise a missing definition.
std::string TrimLeadingBreaks(const std::string& Text) {
  const std::size_t start = Text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : Text.substr(start);
}

} // namespace

// ---- CLR routine writer ---------------------------------------------------------------------

std::string TSQLSvrCLRScript::ExecuteAsText(const std::string& Value) {
  // The commas on both sides make this a whole-word test: SELF is found as ",SELF,", while SEL is
  // not and is written as a quoted principal name.
  if (std::string(",OWNER,SELF,CALLER,").find("," + Value + ",") != std::string::npos)
    return "WITH EXECUTE AS " + Value;
  return "WITH EXECUTE AS " + TSqlNLiteral(Value);
}

std::string TSQLSvrCLRScript::ExternalName(const std::string& Assembly, const std::string& Class,
                                           const std::string& Method) const {
  std::string text;
  for (const std::string* part : {&Assembly, &Class, &Method}) {
    // An unset part takes its dot with it: assembly A and class C without a method give [A].[C].
    // With no part set the result is empty, which DescribeCLRClauses reports as a missing
    // assembly.
    if (part->empty())
      continue;
    if (!text.empty())
      text += ".";
    text += Q(*part);
  }
  return text;
}

// Call this last. It replaces all lines collected so far by one text, which may end up quoted
// inside sp_executesql, so a clause added afterwards would stand outside the statement.
void TSQLSvrCLRScript::WrapAsCreate(TBasicObject* Routine) {
  std::string text = TrimRight(Script().Text());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  Script().Clear();
  AddStr(Describe_IfE_Def(Routine, text, gkObject), TEOC::teNo);
  // GO is a batch separator of the client tools and not T-SQL, so it has to stay outside the text
  // handed to sp_executesql.
  if (FWithGO && GenScriptMode != TGenScriptMode::gsmCompare)
    AddStr("GO", TEOC::teNo);
}

// The opening bracket is already in the script, written by the caller's header; for functions this
// method must also close it. Inputs @a and @b with a returned int give "@a [int],", "@b [int])"
// and "RETURNS [int]". The returned entry has to come after the inputs, since its line ends the
// list.
bool TSQLSvrCLRScript::DescribeParameters(const TBaseList& Params, bool FromSP) {
  const TBaseTableOptions* tableOptions = TableOpts();
  const bool ignoreDefaults = tableOptions && tableOptions->IgnoreDefaults;
  bool closed = false;
  int count = 0;
  for (int i = 0; i < Params.Count(); ++i)
    if (Params.As<TSQLParamColumn>(i))
      ++count;
  // With no entries the loop below would write nothing and leave the header's bracket open.
  if (!FromSP && count == 0) {
    AddStr(")", TEOC::teNo);
    return true;
  }
  for (int i = 0; i < Params.Count(); ++i) {
    const auto* param = Params.As<TSQLParamColumn>(i);
    if (!param)
      continue;
    std::string name = param->ColName;
    if (!FromSP && param->ReturnParam) {
      name = "RETURNS";
      // Reached with the list still open when the returned value is the first entry: the header
      // line "CREATE FUNCTION f (" then becomes "CREATE FUNCTION f ()".
      if (!closed && Script().Count() > 0) {
        // The input list ends on the line before the returned value.
        std::string last = TrimRight(Script()[Script().Count() - 1]);
        Script().SetStrings(Script().Count() - 1, last + ")");
        closed = true;
      }
    }
    std::string line = ISpaces() + name + " ";
    if (!param->UDTOwner.empty())
      line += MapOwner(param->UDTOwner, true, false, false);
    line += Q(param->GetDataType()) + " ";
    // SQL Server's catalog stores the length of a (max) type as -1, so nvarchar with size -1 is
    // written as [nvarchar](max).
    if (param->Size() == "-1")
      line = TrimRight(line) + "(max)";
    else if (!param->Size().empty())
      line = TrimRight(line) + "(" + param->Size() + ")";
    // The default is appended as it stands, with no equals sign added, so the model's value must
    // bring its own.
    if (!param->DefaultValue.empty() && !ignoreDefaults)
      line = TrimRight(line) + " " + param->DefaultValue;
    if (FromSP && param->ReturnParam)
      line = TrimRight(line) + " OUTPUT";
    // READONLY marks table-valued parameters, which SQL Server has had since 2008.
    if (GenScriptAs > 2005 && param->IsReadOnly)
      line = TrimRight(line) + " READONLY";
    // The separator: the next parameter of the same kind continues the list.
    const TSQLParamColumn* next = nullptr;
    // Entries of another class are skipped here as in the outer loop; otherwise a comma could be
    // written with no parameter behind it.
    for (int j = i + 1; j < Params.Count() && !next; ++j)
      next = Params.As<TSQLParamColumn>(j);
    std::string separator;
    if (FromSP) {
      if (next)
        separator = ",";
    } else if (next) {
      // A change from input to returned value ends the list, so the last input gets the bracket
      // instead of a comma.
      separator = next->ReturnParam == param->ReturnParam ? "," : ")";
      if (separator == ")")
        closed = true;
    } else if (!param->ReturnParam) {
      separator = ")";
      closed = true;
    }
    AddStr(TrimRight(line) + separator, TEOC::teNo);
  }
  return true;
}

bool TSQLSvrCLRScript::DescribeTableColumns(const TBaseList& Columns) {
  if (Columns.Count() == 0)
    return true;
  AddStr("RETURNS TABLE (", TEOC::teNo);
  for (int i = 0; i < Columns.Count(); ++i) {
    auto* column = Columns.As<TColumn>(i);
    if (!column)
      continue;
    // Each column is written by the ordinary column writer, so returned columns follow the same
    // rules as table columns, then joined into a single line.
    auto writer = std::make_unique<TSQLSvrColumnScript>(FSchema, FTargetSchema, column, FMapList,
                                                        FScriptMgr);
    writer->SetItems(*this);
    writer->Describe();
    AddStr(writer->ScriptAsSingleLine() + (i + 1 < Columns.Count() ? "," : ""), TEOC::teNo);
  }
  AddStr(")", TEOC::teNo);
  return true;
}

// ---- Functions ------------------------------------------------------------------------------

bool TSQLSvrFuncScript::Describe() {
  ClearAllScript();
  auto* function = dynamic_cast<TSQLUserFunction*>(FScriptObject);
  if (!function)
    return false;
  if (!RequireName(*this, function, "function name", function->GetName()))
    return false;
  return RunWriterStep(*this, function, "Function", [&] {
    auto* clr = dynamic_cast<TSQL2005UserFunction*>(function);
    switch (function->FunctionType) {
    case TFunctionType::ftCLRScalar:
      if (clr)
        DescribeCLRScalarFunction(*clr);
      break;
    case TFunctionType::ftCLRTable:
      if (clr)
        DescribeCLRTableFunction(*clr);
      break;
    case TFunctionType::ftAggregate:
      if (clr)
        DescribeCLRAggregate(*clr);
      break;
    case TFunctionType::ftInline:
    case TFunctionType::ftScalar:
    case TFunctionType::ftTable:
      if (AsAlter) {
        // For an ALTER, the inherited writer produces the text; this branch just checks the module
        // header first.
        CheckModuleHeader(*this, function, function->Definition());
        TSQLSvrScript::DescribeAlter(function, 0);
      } else {
        if (ShowHints)
          AddStr("-- Function", TEOC::teNo);
        DoShowPrint(GetPrintName(function) + " Function", false);
        CheckSets(function, true);
        std::string text = function->Definition();
        // In display mode the stored text is shown as it is; the other modes convert it before it
        // is written.
        if (GenScriptMode != TGenScriptMode::gsmDisplay)
          text = ConvertDefinition(TLoadType::ltSQLServer, text, function->GetName(), false,
                                   nullptr, StripStyle(), FHasCreate,
                                   GenScriptMode == TGenScriptMode::gsmScripter);
        text = TrimLeadingBreaks(text);
        if (text.empty()) {
          // The empty text is tested before ModuleLeftOut and the header check, so those two see
          // real text.
          AddWriterAlert(*this, function,
                         "Not scripted: function " + WriterObjectName(function) +
                             " has no definition",
                         "The function's text is missing; it was left out of the script.");
        } else if (!ModuleLeftOut(*this, function, text)) {
          CheckModuleHeader(*this, function, text);
          AddRow(Describe_IfE_Def(function, text, gkObject), ClearEndingCRLF, false, false);
        }
      }
      break;
    }
    if (GenScriptMode != TGenScriptMode::gsmScripter) {
      if (FShowProperties)
        DescribePermissions();
      if (FShowExtended && Want_ExtProperties() && function->Properties().Count() > 0)
        DescribeExtendedProperties(function->Properties());
      // ALTER AUTHORIZATION does not exist in SQL Server 2000.
      if (GenScriptAs != 2000 && GenScriptAs != 2006)
        Describe_AlterAuth();
    }
    AddMakeSystem(function);
    // Counterpart of the CheckSets call with true made before the text; it runs for every function
    // type, even when nothing was written.
    CheckSets(function, false);
    return true;
  });
}

/// Whether Name can stand as a T-SQL parameter: "@" and then letters, digits, "_", "@", "#"
/// or "$" (bytes of non-ASCII letters pass). A parameter is never quoted, so any other sign
/// would end it and write the rest as SQL.
static bool IsParameterName(const std::string& Name) {
  // A lone "@" is refused too, since at least one sign must follow it.
  if (Name.size() < 2 || Name[0] != '@')
    return false;
  for (std::size_t i = 1; i < Name.size(); ++i) {
    // The cast matters: std::isalnum has undefined behaviour for a negative char, which bytes of
    // non-ASCII letters can be.
    const unsigned char c = static_cast<unsigned char>(Name[i]);
    if (c < 0x80 && !std::isalnum(c) && c != '_' && c != '@' && c != '#' && c != '$')
      return false;
  }
  return true;
}

bool TSQLSvrFuncScript::DescribeCLRRoutine(TSQL2005UserFunction& Function, const char* Hint,
                                           const char* Progress, const char* Header,
                                           bool WithTable) {
  // This runs before the first line is written, so a refused function leaves no half statement
  // behind. The returned entry is exempt, because its name is replaced by RETURNS. The result is
  // still true, as leaving it out is a handled case.
  for (int i = 0; i < Function.Params().Count(); ++i)
    if (const auto* param = Function.Params().As<TSQLParamColumn>(i);
        param && !param->ReturnParam && !IsParameterName(param->ColName)) {
      AddWriterAlert(*this, &Function,
                     "Not scripted: function " + WriterObjectName(&Function) +
                         " has the parameter name " + param->ColName,
                     "SQL Server takes no such parameter name; the function was left out of the "
                     "script.");
      return true;
    }
  if (ShowHints)
    AddStr(Hint, TEOC::teNo);
  DoShowPrint(fmt::format(fmt::runtime(Progress), GetPrintName(&Function)), false);
  CheckSets(&Function, true);
  // The parts are collected in a writer of their own because WrapAsCreate replaces its whole
  // script; done on this writer, it would swallow the hint and print lines above.
  auto writer = std::make_unique<TSQLSvrCLRScript>(FSchema, FTargetSchema, &Function, FMapList,
                                                   FScriptMgr);
  writer->SetItems(*this);
  writer->CurrentSetMode = TToStringList::ttStd;
  writer->AddStr(fmt::format(fmt::runtime(Header), GetScriptName(&Function)), TEOC::teNo);
  writer->DescribeParameters(Function.Params(), false);
  if (WithTable)
    writer->DescribeTableColumns(Function.Columns());
  // Also wraps the statement, so an override of DescribeCLRClauses must call WrapAsCreate itself.
  DescribeCLRClauses(Function, *writer);
  // No GO is added while the lines are taken over: WrapAsCreate has already written the one that
  // is due.
  for (int i = 0; i < writer->Script().Count(); ++i)
    AddStr(writer->Script()[i], TEOC::teNo);
  return true;
}

bool TSQLSvrFuncScript::DescribeCLRScalarFunction(TSQL2005UserFunction& Function) {
  return DescribeCLRRoutine(Function, "-- User Defined CLR Scalar Function", "{} CLR Scalar Type",
                            "CREATE FUNCTION {} (", false);
}

bool TSQLSvrFuncScript::DescribeCLRTableFunction(TSQL2005UserFunction& Function) {
  return DescribeCLRRoutine(Function, "-- User Defined CLR Table Function", "{} function",
                            "CREATE FUNCTION {} (", true);
}

bool TSQLSvrFuncScript::DescribeCLRAggregate(TSQL2005UserFunction& Function) {
  return DescribeCLRRoutine(Function, "-- User Defined Aggregate", "{} Aggregate",
                            "CREATE AGGREGATE {} (", false);
}

bool TSQLSvrFuncScript::DescribeCLRClauses(TSQL2005UserFunction& Function,
                                           TSQLSvrCLRScript& Writer) {
  const bool aggregate = Function.FunctionType == TFunctionType::ftAggregate;
  std::string text;
  // CREATE AGGREGATE takes no EXECUTE AS clause, so the value is passed over for aggregates.
  if (!aggregate && !Function.ExecuteAs.empty())
    text = TSQLSvrCLRScript::ExecuteAsText(Function.ExecuteAs);
  // A statement has one WITH, so the second option joins the first: WITH EXECUTE AS OWNER, RETURNS
  // NULL ON NULL INPUT.
  if (Function.NullOnNullInput)
    text = text.empty() ? "WITH RETURNS NULL ON NULL INPUT" : text + ", RETURNS NULL ON NULL INPUT";
  if (!text.empty())
    Writer.AddStr(text, TEOC::teNo);
  const std::string external =
      Writer.ExternalName(Function.Assembly, Function.AssemblyClass, Function.AssemblyMethod);
  if (!external.empty()) {
    // CREATE AGGREGATE goes straight to EXTERNAL NAME; the AS belongs to functions.
    if (!aggregate)
      Writer.AddStr("AS", TEOC::teNo);
    Writer.AddStr("EXTERNAL NAME " + external, TEOC::teNo);
  } else {
    AddWriterAlert(*this, &Function,
                   "CLR routine " + WriterObjectName(&Function) + " names no assembly",
                   "The EXTERNAL NAME clause is missing; the statement will not run.");
  }
  Writer.WrapAsCreate(&Function);
  return true;
}

bool TSQLSvrFuncScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* function = dynamic_cast<TSQLUserFunction*>(SchemaTargetObject);
  if (!function)
    return false;
  // DROP FUNCTION does not accept an aggregate, so these get their own statement; the other types
  // use the inherited drop.
  if (function->FunctionType == TFunctionType::ftAggregate) {
    if (auto* clr = dynamic_cast<TSQL2005UserFunction*>(function))
      return DescribeDropAggregate(*clr);
  }
  return TSQLSvrScript::DescribeDrop(function);
}

bool TSQLSvrFuncScript::DescribeDropAggregate(TSQL2005UserFunction& Function) {
  ClearAllScript();
  const bool keep = FOverrideNoOwner;
  // Set before any of the names below are built and put back at the end, so that the caller's
  // setting survives this drop.
  FOverrideNoOwner = true;
  DoShowPrint("Drop Aggregate " + GetPrintName(&Function), true);
  const std::string guard = DescribeIfExists(GetScriptName(&Function), false, gkObject);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr("DROP AGGREGATE " + GetTargetName(&Function), TEOC::teGO);
  FOverrideNoOwner = keep;
  return true;
}

// Writers are looked up by these strings, so a name must match the one used by whoever asks for
// the class.
void RegisterSqlSvrFunctionWriters() {
  RegisterSqlSvrWriterClass<TSQLSvrFuncScript>("TSQLSvrFuncScript");
  RegisterSqlSvrWriterClass<TSQLSvr2005FuncScript>("TSQLSvr2005FuncScript");
  RegisterSqlSvrWriterClass<TSQLSvrCLRScript>("TSQLSvrCLRScript");
}

} // namespace orv
