#include "script/sqlserver/sqlsvr_rule_default_script.h"

#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/table.h"
#include "model/udt.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <vector>

namespace orv {

namespace {

std::string Trimmed(const std::string& Text) {
  const std::size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

// The create of a rule or default behind the guard by name and schema (when guards apply).
std::string GuardedByName(TSQLSvrScript& Writer, const TBaseObject& Object,
                          const std::string& Text) {
  const std::string guard =
      Writer.DescribeIfExists(Object.GetName(), true, gkSchemaObject,
                              Writer.MapName(Object.GetOwner(), true));
  if (guard.empty())
    return Text;
  return guard + "\r\nexec sp_executesql " + TSqlNLiteral(Text);
}

// A column or alias type that uses a rule or default object: its quoted name, the name of the
// table or type sys.columns or sys.types knows it by, and the column's name.
struct TBoundUse {
  std::string Name;
  std::string Table;
  std::string Column;
};

bool SameBindingName(const TSQLSvrScript& Writer, const std::string& A, const std::string& B) {
  const TBaseCompareOptions* compare =
      Writer.Options() ? Writer.Options()->GetCompareOptions() : nullptr;
  if (!compare || compare->IgnoreObjectNameCase)
    return LowerCaseAscii(A) == LowerCaseAscii(B);
  return A == B;
}

// The columns and alias types of Schema bound to the rule or default named like Object.
std::vector<TBoundUse> BoundUses(const TSQLSvrScript& Writer, const TSchema* Schema,
                                 const TBaseObject& Object, bool IsDefault) {
  std::vector<TBoundUse> uses;
  const auto* schema = dynamic_cast<const TBaseSchema*>(Schema);
  if (!schema)
    return uses;
  const auto bound = [&](const std::string& Name, const std::string& Owner) {
    return !Name.empty() && SameBindingName(Writer, Name, Object.GetName()) &&
           SameBindingName(Writer, Owner, Object.GetOwner());
  };
  const auto qualified = [](const std::string& Owner, const std::string& Name) {
    return (Owner.empty() ? std::string() : TSqlQuoteIdent(Owner) + ".") + TSqlQuoteIdent(Name);
  };
  for (int t = 0; t < schema->Tables().Count(); ++t) {
    const auto* table = schema->Tables().As<TBaseTable>(t);
    if (!table)
      continue;
    for (int c = 0; c < table->Columns().Count(); ++c) {
      const auto* column = table->Columns().As<TColumn>(c);
      if (column && (IsDefault ? bound(column->GetDefaultName(), column->GetDefaultOwner())
                               : bound(column->RuleName, column->RuleOwner))) {
        const std::string name = qualified(table->GetOwner(), table->GetName());
        uses.push_back({name + "." + TSqlQuoteIdent(column->ColName), name, column->ColName});
      }
    }
  }
  for (int u = 0; u < schema->UDTs().Count(); ++u) {
    const auto* type = schema->UDTs().As<TUDT>(u);
    if (type && (IsDefault ? bound(type->GetDefaultName(), type->GetDefaultOwner())
                           : bound(type->RuleName, type->RuleOwner)))
      uses.push_back({qualified(type->GetOwner(), type->GetName()), {}, {}});
  }
  return uses;
}

// T-SQL has no ALTER RULE or ALTER DEFAULT, and refuses to drop one that a column or type
// still uses: a changed one is unbound from the target's columns and types that still use it,
// dropped, created again and bound again to those the source binds it to as well.
std::vector<std::string> ReplaceBoundObject(TSQLSvrScript& Writer, TSchema* Source,
                                            TSchema* Target, TSQLDefinition& Object,
                                            bool IsDefault) {
  // The system procedures are spelled sp_bindefault and sp_unbindefault.
  const char* bind = IsDefault ? "sp_bindefault" : "sp_bindrule";
  const char* unbind = IsDefault ? "sp_unbindefault" : "sp_unbindrule";
  // Azure SQL binds no rules or defaults.
  const bool azure = Writer.GenScriptAs == 2006 || Writer.GenScriptAs == 2013;
  const std::vector<TBoundUse> used =
      azure ? std::vector<TBoundUse>() : BoundUses(Writer, Target, Object, IsDefault);
  const std::string own = (Object.GetOwner().empty() ? std::string()
                                                     : TSqlQuoteIdent(Object.GetOwner()) + ".") +
                          TSqlQuoteIdent(Object.GetName());
  for (const TBoundUse& use : used) {
    const std::string statement =
        fmt::format("exec {} N'{}'", unbind, TSqlEscapeLiteral(use.Name));
    if (use.Column.empty()) {
      Writer.AddStr(statement, TEOC::teGO);
      continue;
    }
    // The table's own changes may have unbound the column already, or bound something else.
    // SQL Server 2000 has its catalog in syscolumns: the rule in domain, the default in
    // cdefault.
    const bool old = Writer.GenScriptAs == 2000;
    Writer.AddStr(fmt::format("IF EXISTS ( SELECT 1 FROM {} WHERE {} = OBJECT_ID(N'{}') AND "
                              "name = N'{}' AND {} = OBJECT_ID(N'{}') )",
                              old ? "syscolumns" : "sys.columns", old ? "id" : "object_id",
                              TSqlEscapeLiteral(use.Table), TSqlEscapeLiteral(use.Column),
                              old ? (IsDefault ? "cdefault" : "domain")
                                  : (IsDefault ? "default_object_id" : "rule_object_id"),
                              TSqlEscapeLiteral(own)),
                  TEOC::teNo);
    Writer.AddStr(statement, TEOC::teGO);
  }
  Writer.TSQLSvrScript::DescribeDrop(&Object);
  std::vector<std::string> rebind;
  const std::vector<TBoundUse> wanted = BoundUses(Writer, Source, Object, IsDefault);
  for (const TBoundUse& use : used)
    for (const TBoundUse& again : wanted)
      if (SameBindingName(Writer, use.Name, again.Name))
        rebind.push_back(fmt::format("exec {} N'{}', N'{}'", bind,
                                     TSqlEscapeLiteral(Writer.GetScriptName(&Object)),
                                     TSqlEscapeLiteral(use.Name)));
  return rebind;
}

// Rules and defaults share one pattern.
bool DescribeStoredText(TSQLSvrScript& Writer, TSQLDefinition& Object, const char* Hint,
                        bool IsDefault) {
  std::vector<std::string> rebind;
  if (Writer.AsAlter)
    rebind = ReplaceBoundObject(Writer, Writer.GetSchema(), Writer.GetTargetSchema(), Object,
                                IsDefault);
  {
    if (Writer.ShowHints)
      Writer.AddStr(Hint, TEOC::teNo);
    if (IsDefault)
      Writer.DoShowPrint(Writer.GetPrintName(&Object) + " Default", false);
    std::string text = Object.Definition();
    if (Writer.GenScriptMode == TGenScriptMode::gsmCompare)
      text = Writer.ConvertDefinition(TLoadType::ltSQLServer, text, Object.GetName(), false,
                                      nullptr, Writer.StripStyle(), Writer.FHasCreate, false);
    text = Trimmed(text);
    if (text.empty()) {
      AddWriterAlert(Writer, &Object,
                     "Not scripted: " + WriterObjectName(&Object) + " has no definition",
                     "The object's text is missing; it was left out of the script.");
    } else {
      CheckModuleHeader(Writer, &Object, text);
      Writer.AddRow(GuardedByName(Writer, Object, text), Writer.ClearEndingCRLF, false, false);
      for (const std::string& bind : rebind)
        Writer.AddStr(bind, TEOC::teGO);
    }
  }
  return true;
}

} // namespace

bool TSQLSvrRuleScript::Describe() {
  ClearAllScript();
  auto* rule = dynamic_cast<TSQLRule*>(FScriptObject);
  if (!rule)
    return false;
  if (!RequireName(*this, rule, "rule name", rule->GetName()))
    return false;
  return RunWriterStep(*this, rule, "Rule", [&] {
    DescribeStoredText(*this, *rule, "-- Rule", false);
    if (GenScriptMode != TGenScriptMode::gsmScripter) {
      if (FShowProperties)
        DescribePermissions();
      if (FShowExtended && Want_ExtProperties() && rule->Properties().Count() > 0)
        DescribeExtendedProperties(rule->Properties());
    }
    return true;
  });
}

bool TSQLSvrRuleScript::DropBindings(const TBaseObject& TargetRule) {
  const TBaseCompareOptions* compare = CompareOpts();
  const bool ignoreCase = !compare || compare->IgnoreObjectNameCase;
  auto same = [ignoreCase](const std::string& A, const std::string& B) {
    return ignoreCase ? LowerCaseAscii(A) == LowerCaseAscii(B) : A == B;
  };
  auto* schema = dynamic_cast<TBaseSchema*>(FTargetSchema);
  if (!schema)
    return true;
  for (int t = 0; t < schema->Tables().Count(); ++t) {
    auto* table = schema->Tables().As<TBaseTable>(t);
    if (!table)
      continue;
    for (int c = 0; c < table->Columns().Count(); ++c) {
      auto* column = table->Columns().As<TColumn>(c);
      if (column && same(column->RuleName, TargetRule.GetName()) &&
          same(column->RuleOwner, TargetRule.GetOwner()))
        NewDropScript(column, table, TDescription::tdDropRule);
    }
  }
  for (int u = 0; u < schema->UDTs().Count(); ++u) {
    auto* type = schema->UDTs().As<TUDT>(u);
    if (type && same(type->RuleName, TargetRule.GetName()) &&
        same(type->RuleOwner, TargetRule.GetOwner()))
      NewDropScript(type, nullptr, TDescription::tdDropRule);
  }
  return true;
}

bool TSQLSvrDefaultScript::Describe() {
  ClearAllScript();
  auto* object = dynamic_cast<TSQLDefault*>(FScriptObject);
  if (!object)
    return false;
  const TBaseTableOptions* tableOptions = TableOpts();
  if (tableOptions && tableOptions->IgnoreDefaults)
    return true;
  if (!RequireName(*this, object, "default name", object->GetName()))
    return false;
  return RunWriterStep(*this, object, "Default", [&] {
    DescribeStoredText(*this, *object, "-- Default", true);
    if (FShowProperties)
      DescribePermissions();
    if (FShowExtended && Want_ExtProperties() && object->Properties().Count() > 0)
      DescribeExtendedProperties(object->Properties());
    return true;
  });
}

bool TSQLSvrSynonymScript::Describe() {
  ClearAllScript();
  auto* synonym = dynamic_cast<TSQLSynonym*>(FScriptObject);
  if (!synonym)
    return false;
  if (!RequireName(*this, synonym, "synonym name", synonym->GetName()))
    return false;
  return RunWriterStep(*this, synonym, "Synonym", [&] {
    const std::string name = GetScriptName(synonym);
    if (!synonym->Reference.empty()) {
      if (ShowHints)
        AddStr("-- Synonym", TEOC::teNo);
      DoShowPrint(GetPrintName(synonym) + " Synonym", false);
      const std::string guard = DescribeIfExists(name, true, gkObject);
      if (!guard.empty())
        AddStr(guard, TEOC::teNo);
      AddStr(fmt::format("CREATE SYNONYM {} FOR", name), TEOC::teNo);
      std::string reference = synonym->Reference;
      const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
      if (GenScriptAs == 2006 || GenScriptAs == 2013 ||
          (compare && compare->IgnoreDatabaseNameInSynonyms)) {
        // Azure resolves no server or database part: keep schema and object.
        std::size_t dot = reference.rfind('.');
        if (dot != std::string::npos && dot > 0) {
          const std::size_t second = reference.rfind('.', dot - 1);
          if (second != std::string::npos)
            reference = reference.substr(second + 1);
        }
      }
      if (GenScriptMode == TGenScriptMode::gsmDisplay && reference != synonym->Reference)
        reference += " " + CommentLine("Modified from " + synonym->Reference);
      AddStr(reference, TEOC::teGO);
    } else {
      // Nothing to create: comment lines, so that the script still runs, and an alert.
      AddComment(fmt::format("SYNONYM {} does not have a reference object", name));
      AddStr("-- The script is not valid", TEOC::teNo);
      AddWriterAlert(*this, synonym,
                     "Synonym " + WriterObjectName(synonym) + " has no reference object",
                     "The synonym was not created.");
    }
    if (FShowExtended && Want_ExtProperties() && synonym->Properties().Count() > 0)
      DescribeExtendedProperties(synonym->Properties());
    return true;
  });
}

void RegisterSqlSvrRuleDefaultSynonymWriters() {
  RegisterSqlSvrWriterClass<TSQLSvrRuleScript>("TSQLSvrRuleScript");
  RegisterSqlSvrWriterClass<TSQLSvrDefaultScript>("TSQLSvrDefaultScript");
  RegisterSqlSvrWriterClass<TSQLSvrSynonymScript>("TSQLSvrSynonymScript");
}

} // namespace orv
