/*
 * Scripts stored procedures along one of three paths: CLR procedures are assembled from their
 * properties, procedures to be changed go out as ALTER, and the others are created from their
 * stored definition. Describe chooses the path and, outside scripter mode, adds permissions,
 * extended properties and the ownership step. Members of a numbered group are written after their
 * group head, by DescribeNumberedProcs. CLR text is built in a second writer and copied back line
 * by line. Describe and DescribeDrop both raise StopTransaction on the manager for natively
 * compiled procedures.
 */
#include "script/sqlserver/sqlsvr_procedure_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_function_script.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"

#include "model/sqlserver/sql_routines.h"
#include "project/options.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

namespace orv {

namespace {

// A text of nothing but blanks and breaks becomes empty, and the callers take an empty result as a
// missing definition.
std::string TrimLeadingBreaks(const std::string& Text) {
  const std::size_t start = Text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : Text.substr(start);
}

// Null and procedures of other classes give false, since the dynamic_cast yields null for both.
bool NativelyCompiled(const TBasicObject* Object) {
  const auto* procedure = dynamic_cast<const TSQL2014StoredProcedure*>(Object);
  return procedure && procedure->NativeCompile;
}

} // namespace

bool TSQLSvrSPScript::Describe() {
  ClearAllScript();
  auto* procedure = dynamic_cast<TSQLStoredProcedure*>(FScriptObject);
  if (!procedure)
    return false;
  if (!RequireName(*this, procedure, "procedure name", procedure->GetName()))
    return false;
  return RunWriterStep(*this, procedure, "Procedure", [&] {
    // This is null for a procedure that is not a TSQL2005StoredProcedure. Such an object takes the
    // ALTER or create path even if its type says ptCLR.
    auto* clr = dynamic_cast<TSQL2005StoredProcedure*>(procedure);
    const bool numbered = procedure->ProcedureType == TProcedureType::ptNumbered;
    const bool members = procedure->NumberedProcedures().Count() > 0;
    if (clr && procedure->ProcedureType == TProcedureType::ptCLR) {
      DescribeCLRProcedure(*clr);
    } else if (AsAlter) {
      CheckModuleHeader(*this, procedure, procedure->Definition());
      // The qualified call runs the base writer's DescribeAlter directly, without virtual
      // dispatch.
      TSQLSvrScript::DescribeAlter(procedure, 0);
      // The altered group head is a batch of its own: a member after it in the same batch
      // would become part of its body.
      if (numbered && !FoundGo(&Section(CurrentSetMode)))
        AddGo();
      if (FIncludeAddionalObjects && members)
        DescribeNumberedProcs();
    } else {
      if (ShowHints)
        AddStr("-- Procedure", TEOC::teNo);
      DoShowPrint(GetPrintName(procedure) + " procedure", false);
      // Pairs with the call that passes false at the end of this step. The CLR path makes its own
      // opening call in DescribeCLRProcedure.
      CheckSets(procedure, true);
      std::string text = procedure->Definition();
      // In scripter mode the definition is used as it stands; the other modes run it through
      // ConvertDefinition, and display mode sets its last argument.
      if (GenScriptMode != TGenScriptMode::gsmScripter)
        text = ConvertDefinition(TLoadType::ltSQLServer, text, procedure->GetName(), false,
                                 nullptr, StripStyle(), FHasCreate,
                                 GenScriptMode == TGenScriptMode::gsmDisplay);
      text = TrimLeadingBreaks(text);
      if (text.empty()) {
        AddWriterAlert(*this, procedure,
                       "Not scripted: procedure " + WriterObjectName(procedure) +
                           " has no definition",
                       "The procedure's text is missing; it was left out of the script.");
      } else if (GenScriptMode == TGenScriptMode::gsmCompare) {
        // A comparison gets the bare definition: neither the existence guard nor the ModuleLeftOut
        // test applies on this branch, so neither can show up as a difference.
        AddRow(text, ClearEndingCRLF, true, false);
      } else if (!ModuleLeftOut(*this, procedure, text)) {
        CheckModuleHeader(*this, procedure, text);
        // A numbered group is created as it stands: its members follow under the same name.
        AddRow(numbered ? text : Describe_IfE_Def(procedure, text, gkObject), ClearEndingCRLF,
               false, false);
        if (FIncludeAddionalObjects && members)
          DescribeNumberedProcs();
      }
    }
    if (GenScriptMode != TGenScriptMode::gsmScripter) {
      if (FShowProperties)
        DescribePermissions();
      if (FShowExtended && Want_ExtProperties() && procedure->Properties().Count() > 0)
        DescribeExtendedProperties(procedure->Properties());
      if (GenScriptAs != 2000 && GenScriptAs != 2006)
        Describe_AlterAuth();
    }
    AddMakeSystem(procedure);
    CheckSets(procedure, false);
    // Below a 2014 target the manager's flag stays as it was, even for a natively compiled
    // procedure.
    if (NativelyCompiled(procedure) && GenScriptAs >= 2014 && FScriptMgr)
      FScriptMgr->StopTransaction = true;
    return true;
  });
}

// Writes the members in list order and returns false only if the script object is no stored
// procedure. Skipped members do not change the result.
bool TSQLSvrSPScript::DescribeNumberedProcs() {
  auto* procedure = dynamic_cast<TSQLStoredProcedure*>(FScriptObject);
  if (!procedure)
    return false;
  const TBaseCompareOptions* compare = CompareOpts();
  const TBaseList& list = procedure->NumberedProcedures();
  for (int i = 0; i < list.Count(); ++i) {
    auto* member = list.As<TSQLStoredProcedure>(i);
    if (!member)
      continue;
    std::string text;
    // The mapped text is preferred in scripter mode. The original definition replaces it when
    // owners are both ignored and left unchanged; without compare options the mapped text stays.
    if (GenScriptMode == TGenScriptMode::gsmScripter && !member->MappedDef.empty()) {
      text = compare && compare->IgnoreOwners && compare->No_Owner_Change ? member->Definition()
                                                                          : member->MappedDef;
      text = ConvertDefinition(TLoadType::ltSQLServer, text, member->GetName(), false, nullptr,
                               0, FHasCreate, true);
      // The change to ALTER comes after the conversion, so it works on the final text of the
      // member.
      if (AsAlter) {
        TDefConvert convert;
        text = convert.ChangeToAlter(text, TSchemaBind::sbKeep);
      }
    } else {
      text = member->Definition();
      // A member that exists already is altered like its group head.
      if (AsAlter) {
        TDefConvert convert;
        text = convert.ChangeToAlter(text, TSchemaBind::sbKeep);
      }
    }
    text = TrimLeadingBreaks(text);
    // A member without text is passed over silently, whereas a group head without text raises an
    // alert.
    if (!text.empty())
      AddRow(text, ClearEndingCRLF, false, false);
  }
  return true;
}

// The clauses follow the order T-SQL demands: header, parameters, EXECUTE AS, then AS EXTERNAL
// NAME. The second writer keeps this text apart until it is complete.
bool TSQLSvrSPScript::DescribeCLRProcedure(TSQL2005StoredProcedure& Procedure) {
  if (ShowHints)
    AddStr("-- CLR Procedure", TEOC::teNo);
  DoShowPrint(GetPrintName(&Procedure) + " CLR Procedure", false);
  CheckSets(&Procedure, true);
  auto writer = std::make_unique<TSQLSvrCLRScript>(FSchema, FTargetSchema, &Procedure, FMapList,
                                                   FScriptMgr);
  writer->SetItems(*this);
  writer->CurrentSetMode = TToStringList::ttStd;
  writer->AddStr("CREATE PROCEDURE " + GetScriptName(&Procedure) + " ", TEOC::teNo);
  writer->DescribeParameters(Procedure.Params(), true);
  DescribeCLRClauses(Procedure, *writer);
  // Copying waits until DescribeCLRClauses has returned, so the lines include what WrapAsCreate
  // did to them.
  for (int i = 0; i < writer->Script().Count(); ++i)
    AddStr(writer->Script()[i], TEOC::teNo);
  return true;
}

bool TSQLSvrSPScript::DescribeCLRClauses(TSQL2005StoredProcedure& Procedure,
                                         TSQLSvrCLRScript& Writer) {
  // Only blanks are trimmed, not tabs. For "  OWNER " the first kept position is 2 and the last is
  // 6, which gives 5 characters; a text of blanks becomes empty and writes no clause.
  std::string executeAs = Procedure.ExecuteAs;
  const std::size_t first = executeAs.find_first_not_of(' ');
  executeAs = first == std::string::npos
                  ? std::string()
                  : executeAs.substr(first, executeAs.find_last_not_of(' ') - first + 1);
  if (!executeAs.empty())
    Writer.AddStr(TSQLSvrCLRScript::ExecuteAsText(executeAs), TEOC::teNo);
  const std::string external =
      Writer.ExternalName(Procedure.Assembly, Procedure.AssemblyClass, Procedure.AssemblyMethod);
  if (!external.empty()) {
    Writer.AddStr("AS", TEOC::teNo);
    Writer.AddStr("EXTERNAL NAME " + external, TEOC::teNo);
  } else {
    // The statement is still written without the clause, and the alert tells the user about it.
    AddWriterAlert(*this, &Procedure,
                   "CLR procedure " + WriterObjectName(&Procedure) + " names no assembly",
                   "The EXTERNAL NAME clause is missing; the statement will not run.");
  }
  // Comes last because it has to cover the complete statement, with all clauses in place.
  Writer.WrapAsCreate(&Procedure);
  return true;
}

// Objects that are not stored procedures are handed to the base writer. For a procedure, the
// existence guard and the DROP go into one batch: the guard line ends without GO, so its IF
// governs the DROP that follows.
bool TSQLSvrSPScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* procedure = dynamic_cast<TSQLStoredProcedure*>(SchemaTargetObject);
  if (!procedure)
    return TSQLSvrScript::DescribeDrop(SchemaTargetObject);
  ClearAllScript();
  if (!RequireName(*this, procedure, "procedure name", procedure->GetName()))
    return false;
  const bool keep = FOverrideNoOwner;
  // The flag is raised for this one name and put back at once, so that other names from this
  // writer follow the caller's setting.
  FOverrideNoOwner = true;
  const std::string name = GetTargetName(procedure);
  FOverrideNoOwner = keep;
  if (NativelyCompiled(procedure)) {
    if (FScriptMgr)
      FScriptMgr->StopTransaction = true;
    // The value is a count, raised by one for each natively compiled procedure dropped, not a
    // plain flag.
    SetIsMemType(IsMemType() + 1);
  }
  DoShowPrint("Dropping Procedure " + name, true);
  const std::string guard = DescribeIfExists(name, false, gkObject);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr("DROP PROCEDURE " + name, TEOC::teGO);
  return true;
}

void RegisterSqlSvrProcedureWriters() {
  RegisterSqlSvrWriterClass<TSQLSvrSPScript>("TSQLSvrSPScript");
  RegisterSqlSvrWriterClass<TSQLSvr2005SPScript>("TSQLSvr2005SPScript");
}

} // namespace orv
