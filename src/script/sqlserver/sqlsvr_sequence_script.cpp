#include "script/sqlserver/sqlsvr_sequence_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_sequence.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

namespace {

std::string Trimmed(const std::string& Value) {
  const std::size_t begin = Value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  return Value.substr(begin, Value.find_last_not_of(" \t\r\n") - begin + 1);
}

bool IsInteger(const std::string& Value) {
  const std::size_t start = !Value.empty() && Value[0] == '-' ? 1 : 0;
  return Value.size() > start && std::all_of(Value.begin() + static_cast<std::ptrdiff_t>(start),
                                             Value.end(),
                                             [](unsigned char c) { return std::isdigit(c); });
}

// Hexadecimal digits, with the T-SQL line continuation (a backslash before a line break).
bool IsHexText(const std::string& Value) {
  return std::all_of(Value.begin(), Value.end(), [](unsigned char c) {
    return std::isxdigit(c) || c == '\\' || c == '\r' || c == '\n';
  });
}

const char* const kDecimalTypes[] = {"decimal", "float", "money", "numeric", "smallmoney", "real"};

} // namespace

// ---- Sequences --------------------------------------------------------------------------------

std::string TSQLSvrSequenceScript::TypeText(const TSequence& Sequence) const {
  if (LowerCaseAscii(Sequence.UserType) == "sys") {
    const std::string type = LowerCaseAscii(Sequence.SysType);
    const bool sized = std::find(std::begin(kDecimalTypes), std::end(kDecimalTypes), type) !=
                       std::end(kDecimalTypes);
    return sized && IsInteger(Sequence.Size)
               ? fmt::format("AS {}({})", Q(Sequence.SysType), Sequence.Size)
               : "AS " + Q(Sequence.SysType);
  }
  if (LowerCaseAscii(Sequence.UserType) != LowerCaseAscii(Sequence.SysType))
    return "AS " + GetScriptNameOf(Sequence.UserType, Sequence.SysType);
  return "AS " + Q(Sequence.SysType);
}

bool TSQLSvrSequenceScript::Describe() {
  ClearAllScript();
  auto* sequence = dynamic_cast<TSequence*>(FScriptObject);
  if (!sequence)
    return false;
  AddHint("-- Sequence");
  DoShowPrint(fmt::format("{} Sequence", GetPrintName(sequence)), false);
  if (sequence->SysType.empty()) {
    MissingReference("Sequence", sequence->DisplayName(), "data type");
    return true;
  }
  const std::string name = GetScriptName(sequence);
  AddLine(DescribeIfExists(name, true, gkObject));
  AddLine("CREATE SEQUENCE " + name);
  AddLine(TypeText(*sequence));
  AddLine(fmt::format("START WITH {}", sequence->StartValue));
  AddLine(fmt::format("INCREMENT BY {}", sequence->Increment));
  AddLine(fmt::format("MINVALUE {}", sequence->Minimum));
  AddLine(fmt::format("MAXVALUE {}", sequence->Maximum));
  AddLine(sequence->IsCycling ? "CYCLE" : "NO CYCLE");
  if (sequence->IsCache)
    AddLine(sequence->CacheSize <= 0 ? "CACHE" : fmt::format("CACHE {}", sequence->CacheSize));
  else
    AddLine("NO CACHE");
  AddGo();
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(sequence->Properties());
  DescribePermissions();
  return true;
}

bool TSQLSvrSequenceScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
  ClearAllScript();
  auto* source = dynamic_cast<TSequence*>(FScriptObject);
  auto* target = dynamic_cast<TSequence*>(SchemaTargetObject);
  if (!source || !target)
    return false;
  // Every option that differs is changed: a sequence left with its old increment, bounds,
  // cycling or cache would still differ after the script ran.
  std::vector<std::string> options;
  if (source->StartValue != target->StartValue)
    options.push_back(fmt::format("RESTART WITH {}", source->StartValue));
  if (source->Increment != target->Increment)
    options.push_back(fmt::format("INCREMENT BY {}", source->Increment));
  if (source->Minimum != target->Minimum)
    options.push_back(fmt::format("MINVALUE {}", source->Minimum));
  if (source->Maximum != target->Maximum)
    options.push_back(fmt::format("MAXVALUE {}", source->Maximum));
  if (source->IsCycling != target->IsCycling)
    options.push_back(source->IsCycling ? "CYCLE" : "NO CYCLE");
  if (source->IsCache != target->IsCache ||
      (source->IsCache && source->CacheSize != target->CacheSize))
    options.push_back(!source->IsCache           ? "NO CACHE"
                      : source->CacheSize <= 0   ? "CACHE"
                                                 : fmt::format("CACHE {}", source->CacheSize));
  // ALTER SEQUENCE without an option is no statement: nothing to write.
  if (options.empty())
    return true;
  AddHint("-- Sequence");
  DoShowPrint(fmt::format("{} Sequence", GetPrintName(source)), false);
  const std::string name = GetScriptName(source);
  AddLine(DescribeIfExists(name, false, gkObject));
  AddLine("ALTER SEQUENCE " + name);
  for (const std::string& option : options)
    AddLine(option);
  AddGo();
  if (source->StartValue != target->StartValue)
    AddAlert(TErrorState::esWarning, "Sequence",
             fmt::format("Sequence {} is restarted with {}: values it has already given out may "
                         "be given out again",
                         source->DisplayName(), source->StartValue),
             static_cast<int32_t>(TObjectType::otSequence), source->DisplayName(), false);
  return true;
}

// ---- Plan guides ------------------------------------------------------------------------------

bool TSQLSvrPlanGuideScript::Describe() {
  ClearAllScript();
  auto* guide = dynamic_cast<TSQLPlanGuide*>(FScriptObject);
  if (!guide)
    return false;
  AddHint("-- Plan Guide");
  DoShowPrint(fmt::format("{} Plan Guide", guide->DisplayName()), false);
  AddStatementEnd(Trimmed(guide->Definition()));
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(guide->Properties());
  return true;
}

bool TSQLSvrPlanGuideScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* guide = dynamic_cast<TSQLPlanGuide*>(SchemaTargetObject);
  if (!guide || guide->GetName().empty())
    return false;
  const std::string name = TSqlNLiteral(guide->GetName());
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(*guide), guide->DisplayName()), true);
  if (GuardsWanted())
    AddLine(fmt::format("IF EXISTS ( SELECT 1 FROM sys.plan_guides WHERE name = {} )", name));
  AddStr(fmt::format("EXEC sp_control_plan_guide N'DROP', {}", name), TEOC::teGO);
  return true;
}

// ---- Diagrams ---------------------------------------------------------------------------------

void TSQLSvrDiagramScript::DescribeDiagramTable(const std::string& ForName) {
  DoShowPrint(fmt::format("System Diagram Table to support {}", ForName), false);
  AddLine(DescribeIfExists("[dbo].[sysdiagrams]", true, gkObject));
  for (const char* line : {"CREATE TABLE [dbo].[sysdiagrams] (", "  [name] [sysname] NOT NULL,",
                           "  [principal_id] [int] NOT NULL,",
                           "  [diagram_id] [int] IDENTITY (1, 1) NOT NULL,",
                           "  [version] [int] NULL,", "  [definition] [varbinary] (max) NULL,",
                           "  PRIMARY KEY CLUSTERED ([diagram_id])  WITH (IGNORE_DUP_KEY = OFF)"})
    AddLine(line);
  AddStr(")", TEOC::teGO);
  AddStr("ALTER TABLE [dbo].[sysdiagrams] ADD CONSTRAINT [UK_principal_name] UNIQUE "
         "NONCLUSTERED ([principal_id], [name]) WITH (IGNORE_DUP_KEY = OFF)",
         TEOC::teGO);
  AddStr("exec sys.sp_addextendedproperty @name=N'microsoft_database_tools_support', @value=1, "
         "@level0type=N'SCHEMA', @level0name=N'dbo', @level1type=N'TABLE', "
         "@level1name=N'sysdiagrams'",
         TEOC::teGO);
  AddStr("exec sp_MS_marksystemobject N'dbo.sysdiagrams'", TEOC::teGO);
}

bool TSQLSvrDiagramScript::Describe() {
  ClearAllScript();
  auto* diagram = dynamic_cast<TDiagram*>(FScriptObject);
  if (!diagram)
    return false;
  // Whether the table is still to be written is a matter of this script run: the target
  // model is left as it was loaded.
  const auto* target = dynamic_cast<const TSQLSvrBaseSchema*>(FTargetSchema);
  const bool targetHasTable = (target && target->HasSysDiagrams) ||
                              (FRun && FRun->SysDiagramsWritten);
  if (GenScriptMode == TGenScriptMode::gsmScripter && !targetHasTable) {
    DescribeDiagramTable(diagram->DisplayName());
    if (AsFinalScript && FRun)
      FRun->SysDiagramsWritten = true;
  }
  DoShowPrint(fmt::format("{} Diagram", diagram->DisplayName()), false);
  if (!IsInteger(diagram->SchemaBytes) || !IsInteger(diagram->Version) ||
      !IsHexText(diagram->DSRefData)) {
    MissingReference("Diagram", diagram->DisplayName(), "readable definition");
    return true;
  }
  AddLine("IF EXISTS (SELECT name FROM sysobjects WHERE name = N'sysdiagrams')");
  AddLine("INSERT INTO");
  AddLine(" dbo.sysdiagrams (name, principal_id, version, definition)");
  AddLine(fmt::format(" VALUES ({},{},{},0x{})", TSqlNLiteral(diagram->GetName()),
                      diagram->SchemaBytes, diagram->Version, diagram->DSRefData));
  return true;
}

bool TSQLSvrDiagramScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* diagram = dynamic_cast<TDiagram*>(SchemaTargetObject);
  if (!diagram)
    return false;
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(*diagram), GetPrintName(diagram)), true);
  AddLine(DescribeIfExists("[dbo].[sysdiagrams]", false, gkObject, {}, true));
  AddStr(fmt::format("DELETE FROM dbo.sysdiagrams WHERE diagram_id = {}", diagram->ID()),
         TEOC::teGO);
  return true;
}

void RegisterSqlSvrSequenceWriters() {
  RegisterSqlSvrWriter<TSQLSvrSequenceScript>("TSQLSvrSequenceScript");
  RegisterSqlSvrWriter<TSQLSvrPlanGuideScript>("TSQLSvrPlanGuideScript");
  RegisterSqlSvrWriter<TSQLSvrDiagramScript>("TSQLSvrDiagramScript");
}

} // namespace orv
