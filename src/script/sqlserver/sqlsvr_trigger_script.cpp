/*
 * Writes the T-SQL for one trigger, either a DML trigger on a table or view or a DDL trigger on
 * the database. Describe is the main path: it checks the names, writes the definition or the CLR
 * form behind an existence guard, and then adds the disabled state and the firing order as
 * separate statements, because CREATE TRIGGER can express neither. Drop and enable clear the
 * script and stand alone, while disable does so only on request. The methods share the writer's
 * script lists, so the order of calls is the order of the output.
 */
#include "script/sqlserver/sqlsvr_trigger_script.h"

#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_trigger.h"
#include "project/options.h"

#include <fmt/format.h>

#include <vector>

namespace orv {

// The cast gives null both for a missing script object and for one that is not a trigger, and the
// callers stop on null before they write a statement.
TSQLTrigger* TSQLSvrTriggerScript::Trigger() const {
  return dynamic_cast<TSQLTrigger*>(FScriptObject);
}

std::string TSQLSvrTriggerScript::ParentName(const TSQLTrigger& Trigger) const {
  return GetScriptNameOf(Trigger.OwnerOwner, Trigger.OwnerName);
}

namespace {

// Text made up only of blanks and line breaks comes back empty, which lets WriteDefinition treat
// it as a missing definition.
std::string TrimLeadingBreaks(const std::string& Text) {
  const std::size_t start = Text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : Text.substr(start);
}

// The events of "INSERT, UPDATE" one by one, trimmed and upper-cased.
std::vector<std::string> EventsOf(const std::string& List) {
  std::vector<std::string> events;
  std::size_t start = 0;
  // The test is <= so that a list ending in a comma gets one last pass at start == size, where
  // substr is still valid and yields an empty item that is skipped. For "INSERT, UPDATE" the comma
  // is at 6, the first item is "INSERT", start becomes 7, and " UPDATE" is cut from position 1 for
  // 6 characters.
  while (start <= List.size()) {
    std::size_t end = List.find(',', start);
    std::string item = List.substr(start, end == std::string::npos ? std::string::npos
                                                                   : end - start);
    const std::size_t first = item.find_first_not_of(" \t");
    if (first != std::string::npos) {
      item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
      events.push_back(UpperCaseAscii(item));
    }
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return events;
}

} // namespace

void TSQLSvrTriggerScript::WriteDefinition(TSQLTrigger& Trigger) {
  bool hasCreate = false;
  std::string text = ConvertDefinition(TLoadType::ltSQLServer, Trigger.Definition(),
                                       Trigger.GetName(), false, nullptr, StripStyle(), hasCreate,
                                       GenScriptMode != TGenScriptMode::gsmCompare);
  text = TrimLeadingBreaks(text);
  // An empty text must stop here: behind a guard it would leave a condition with no statement to
  // run. The alert tells the user which trigger was left out.
  if (text.empty()) {
    AddWriterAlert(*this, &Trigger, "Not scripted: trigger " + WriterObjectName(&Trigger) +
                                        " has no definition",
                   "The trigger's text is missing; it was left out of the script.");
    return;
  }
  // In compare mode the text is only matched against another definition, so the check for leaving
  // a module out is not applied.
  if (GenScriptMode != TGenScriptMode::gsmCompare && ModuleLeftOut(*this, &Trigger, text))
    return;
  CheckModuleHeader(*this, &Trigger, text);
  AddRow(Guarded(Trigger, text), ClearEndingCRLF, false, false);
}

std::string TSQLSvrTriggerScript::Guarded(TSQLTrigger& Trigger, const std::string& Text) {
  if (Trigger.TriggerOwner != TTriggerOwner::toDB)
    return Describe_IfE_Def(&Trigger, Text, gkObject);
  // Database triggers are no schema objects: they are found in sys.triggers by name.
  const std::string guard = DescribeIfExists(Trigger.GetName(), true, gkTrigger);
  if (guard.empty())
    return Text;
  // CREATE TRIGGER must be the first statement of its batch, so it cannot follow an IF directly.
  // Passed as a literal to sp_executesql it gets a batch of its own, and the guard covers exactly
  // one statement.
  return guard + "\r\nexec sp_executesql " + TSqlNLiteral(Text);
}

bool TSQLSvrTriggerScript::Describe() {
  ClearAllScript();
  TSQLTrigger* trigger = Trigger();
  if (!trigger)
    return false;
  const TBaseCompareOptions* compare = CompareOpts();
  if (GenScriptMode == TGenScriptMode::gsmScripter && compare && compare->IgnoreTriggers)
    return false;
  if (!RequireName(*this, trigger, "trigger name", trigger->GetName()))
    return false;
  // A database trigger has no parent table, so only the other kinds need a table name for their ON
  // clause.
  if (trigger->TriggerOwner != TTriggerOwner::toDB &&
      !RequireName(*this, trigger, "trigger table name", trigger->OwnerName))
    return false;
  return RunWriterStep(*this, trigger, "Trigger", [&] {
    if (AsAlter) {
      CheckModuleHeader(*this, trigger, trigger->Definition());
      TSQLSvrScript::DescribeAlter(trigger, 0);
    } else {
      CheckSets(trigger, true);
      if (ShowHints)
        AddStr("-- Trigger", TEOC::teNo);
      DoShowPrint("Trigger for " + GetPrintName(trigger), false);
      if (trigger->TriggerType == TTriggerType::ttCLR)
        DescribeCLRTrigger(*trigger);
      else
        WriteDefinition(*trigger);
    }
    // State and order are statements of their own, not part of the definition, so compare mode
    // leaves them out of the text.
    if (GenScriptMode != TGenScriptMode::gsmCompare) {
      // A newly created trigger is enabled, so only the disabled state needs a statement. The
      // false keeps the script: with true, DescribeDisable would clear the CREATE text just
      // written.
      if (!trigger->Enabled)
        DescribeDisable(false);
      DescribeFirstLast();
    }
    if (FShowExtended && Want_ExtProperties() && trigger->Properties().Count() > 0)
      DescribeExtendedProperties(trigger->Properties());
    CheckSets(trigger, false);
    return true;
  });
}

bool TSQLSvrTriggerScript::DescribeCLRTrigger(TSQLTrigger& Trigger) {
  // A stored definition is used as it stands when there is no EXECUTE AS value to add; otherwise
  // the statement is put together from the trigger's fields.
  if (Trigger.ExecuteAs.empty() && !Trigger.Definition().empty()) {
    WriteDefinition(Trigger);
    return true;
  }
  // The statement alone goes behind the guard; hints and PRINT lines stay outside it.
  std::string text = "CREATE TRIGGER " + Q(Trigger.GetName()) + " \r\n";
  if (!Trigger.OwnerName.empty())
    text += "ON " + GetScriptNameOf(Trigger.GetOwner(), Trigger.OwnerName) + "\r\n";
  else
    text += "ON DATABASE\r\n";
  if (!Trigger.ExecuteAs.empty()) {
    // OWNER, SELF and CALLER are keywords and must stay unquoted, while a user name must be a
    // string literal. The commas on both sides force a whole-word match: "SELF" is found as
    // ",SELF,", but a user called "OWN" is not and becomes N'OWN'.
    if (std::string(",OWNER,SELF,CALLER,").find("," + Trigger.ExecuteAs + ",") !=
        std::string::npos)
      text += "WITH EXECUTE AS " + Trigger.ExecuteAs + "\r\n";
    else
      text += "WITH EXECUTE AS " + TSqlNLiteral(Trigger.ExecuteAs) + "\r\n";
  }
  text += (Trigger.IsInsteadOf ? "INSTEAD OF " : "AFTER ") + Trigger.TriggerTypeName();
  std::string external;
  // Each part is bracketed separately, so a dot inside a class name does not split it, and empty
  // parts add no stray dot.
  for (const std::string* part : {&Trigger.Assembly, &Trigger.AssemblyClass,
                                  &Trigger.AssemblyMethod}) {
    if (part->empty())
      continue;
    if (!external.empty())
      external += ".";
    external += Q(*part);
  }
  if (!external.empty())
    text += "\r\nAS\r\nEXTERNAL NAME " + external;
  AddStr(Guarded(Trigger, text), TEOC::teNo);
  if (FWithGO && GenScriptMode != TGenScriptMode::gsmCompare)
    AddGo();
  return true;
}

bool TSQLSvrTriggerScript::DescribeDisable(bool WithClear) {
  // Describe calls this with false in the middle of its own output; a call for the disable
  // statement alone passes true.
  if (WithClear)
    ClearAllScript();
  TSQLTrigger* trigger = Trigger();
  if (!trigger)
    return false;
  DoShowPrint("Disable Trigger " + GetPrintName(trigger), true);
  if (trigger->TriggerOwner == TTriggerOwner::toDB)
    AddStr(fmt::format("DISABLE TRIGGER {} ON DATABASE", GetScriptName(trigger)), TEOC::teGO);
  else
    AddStr(fmt::format("DISABLE TRIGGER {} ON {}", GetScriptName(trigger), ParentName(*trigger)),
           TEOC::teGO);
  return true;
}

bool TSQLSvrTriggerScript::DescribeEnable() {
  ClearAllScript();
  TSQLTrigger* trigger = Trigger();
  if (!trigger)
    return false;
  DoShowPrint("Enable Trigger " + GetPrintName(trigger), true);
  std::string guard;
  std::string statement;
  if (trigger->TriggerOwner == TTriggerOwner::toDB) {
    // The second argument is false where the trigger has to exist already, and true in front of a
    // CREATE, where it must not.
    guard = DescribeIfExists(trigger->GetName(), false, gkTrigger);
    statement = fmt::format("ENABLE TRIGGER {} ON DATABASE", GetScriptName(trigger));
  } else {
    guard = DescribeIfExists(GetScriptName(trigger), false, gkObject);
    statement = fmt::format("ENABLE TRIGGER {} ON {}", GetScriptName(trigger),
                            ParentName(*trigger));
  }
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr(statement, TEOC::teGO);
  return true;
}

bool TSQLSvrTriggerScript::DescribeDrop(TBasicObject*) {
  ClearAllScript();
  TSQLTrigger* trigger = Trigger();
  if (!trigger)
    return false;
  if (!RequireName(*this, trigger, "trigger name", trigger->GetName()))
    return false;
  DoShowPrint("Drop Trigger " + GetPrintName(trigger), true);
  std::string guard;
  std::string statement;
  if (trigger->TriggerOwner == TTriggerOwner::toDB) {
    guard = DescribeIfExists(trigger->GetName(), false, gkTrigger);
    statement = fmt::format("DROP TRIGGER {} ON DATABASE", GetScriptName(trigger));
  } else {
    // The guard and the DROP are both built while the override is set, so they name the same
    // trigger. The flag belongs to the writer and is put back for later calls.
    const bool keep = FOverrideNoOwner;
    FOverrideNoOwner = true;
    guard = DescribeIfExists(GetTargetName(trigger), false, gkObject);
    statement = "DROP TRIGGER " + GetTargetName(trigger);
    FOverrideNoOwner = keep;
  }
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr(statement, TEOC::teGO);
  return true;
}

bool TSQLSvrTriggerScript::DescribeFirstLast() {
  const TBaseCompareOptions* compare = CompareOpts();
  TSQLTrigger* trigger = Trigger();
  if ((compare && compare->IgnoreDML_TriggerOrder) || !trigger)
    return false;
  // First wins if both flags are set. INSTEAD OF triggers have no firing order, and "none" is the
  // default, so neither needs a call.
  const char* order = trigger->IsFirst ? "first" : trigger->IsLast ? "last" : "none";
  if (trigger->IsInsteadOf || std::string(order) == "none")
    return true;
  // sp_settriggerorder takes one statement type per call, so a first trigger for "INSERT, UPDATE"
  // gets two calls, one for each event.
  for (const std::string& event : EventsOf(trigger->TriggerTypeName())) {
    DoShowPrint(fmt::format("Set Trigger Order to {} for {}", order, GetPrintName(trigger)),
                true);
    // EXEC: a bare procedure call is valid only as the first statement of its batch.
    AddStr(fmt::format("EXEC sp_settriggerorder @triggername = {}, @order = '{}', @stmttype = '{}'  ",
                       TSqlLiteral(GetScriptName(trigger)), order, event),
           TEOC::teGO);
  }
  return true;
}

void RegisterSqlSvrTriggerWriter() {
  // The registered name is a string typed by hand, so renaming the class does not change it.
  RegisterSqlSvrWriterClass<TSQLSvrTriggerScript>("TSQLSvrTriggerScript");
}

} // namespace orv
