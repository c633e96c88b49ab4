/*
 * Writes the CREATE, DROP and owner change of a database schema, with its permissions and extended
 * properties. Describe and Describe_AlterAuth clear the script and work on the writer's own
 * object, while DescribeDrop appends to the current script for the object passed to it. Owner
 * names pass through the same two helpers in both the create and the owner change, so the two
 * agree on when an owner is written and how it is mapped. A system schema gets only a
 * commented-out drop.
 */
#include "script/sqlserver/sqlsvr_dbschema_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

namespace {

// Ignores case, so "DBO" and "dbo" are the same schema here.
bool SameText(const std::string& A, const std::string& B) {
  return UpperCaseAscii(A) == UpperCaseAscii(B);
}

} // namespace

bool TSQLSvrDBSchemaScript::Describe() {
  ClearAllScript();
  auto* schema = dynamic_cast<TDBSchema*>(FScriptObject);
  if (!schema)
    return false;
  const TBaseCompareOptions* compare = CompareOpts();
  // Only the CREATE is skipped for dbo; its extended properties and permissions are still written
  // below.
  if (!(SameText(schema->SchemaName, "dbo") && compare && compare->IgnoreDBO)) {
    AddHint("-- Schema");
    DoShowPrint(fmt::format("{} Schema", schema->SchemaName), false);
    std::string statement = "CREATE SCHEMA " + Q(schema->SchemaName);
    // The owner has to join the statement before the wrapping below, so that it is escaped along
    // with the rest of the text.
    if (AuthorizationWanted(schema->Principal()))
      statement += "\r\n  AUTHORIZATION " + MappedPrincipal(schema->Principal());
    // CREATE SCHEMA must be the first statement of its batch and cannot follow an IF. Under a
    // guard it therefore runs as a string through sp_executesql, with its quotes escaped for the
    // literal around it.
    if (GuardsWanted()) {
      AddLine(DescribeIfExists(schema->SchemaName, true, gkSchema));
      AddLine("exec sp_executesql N'" + Utility::Helper::SQLStringLiteral(statement, false) + "'");
    } else {
      AddLine(statement);
    }
    AddGo();
  }
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(schema->Properties());
  if (FShowProperties && GenScriptAs != 2006)
    DescribePermissions();
  return true;
}

// Only prints notices; the drop is still written afterwards. A target that is not a 2022 schema
// has no such list and is passed over silently.
void TSQLSvrDBSchemaScript::WarnLedgerTables(const std::string& SchemaName) {
  const auto* target = dynamic_cast<const TSQL2022Schema*>(FTargetSchema);
  if (!target)
    return;
  for (const TSQLLedgerHistory& ledger : target->DroppedLedgers) {
    if (!SameText(ledger.Owner, SchemaName))
      continue;
    DoShowPrint(ledger.IsHistory
                    ? fmt::format("History Ledger Table {}.{} will block Schema Drop",
                                  ledger.Owner, ledger.Name)
                    : fmt::format("Dropped Ledger Table {}.{} will block Schema Drop. Drop and "
                                  "Create a new database to remove history",
                                  ledger.Owner, ledger.Name),
                true);
  }
}

bool TSQLSvrDBSchemaScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* schema = dynamic_cast<TDBSchema*>(SchemaTargetObject);
  if (!schema)
    return false;
  const std::string kind = KindWord(*schema).empty() ? "Schema" : KindWord(*schema);
  // The loader marks a system schema (dbo, guest, sys, the fixed role schemas) with IsSystem;
  // the generic system flag is honoured too, for schemas made otherwise.
  if (schema->IsSystem || schema->SystemObject()) {
    const char* notice = "Dropping System Schema is not recommended and is unlikely to work. The "
                         "code has been commented out and is shown for your reference";
    DoShowPrint(fmt::format("Dropping {} {}", kind, schema->SchemaName), true);
    if (ShowPrint)
      AddLine("PRINT " + TSqlNLiteral(VisibleText(notice)));
    else
      AddLine(CommentLine(notice));
    // The statement stays visible but cannot run, as in "-- DROP SCHEMA guest". The batch end is
    // commented out with it.
    AddLine(fmt::format("-- DROP {} {}", UpperCaseAscii(kind),
                        TSqlCommentText(schema->SchemaName)));
    if (FWithGO)
      AddLine("-- GO");
    return true;
  }
  WarnLedgerTables(schema->SchemaName);
  DoShowPrint(fmt::format("Dropping {} {}", kind, schema->SchemaName), true);
  // The guard has no batch end after it, so its IF governs the DROP on the following line; a GO
  // between them would separate the two.
  AddLine(DescribeIfExists(schema->SchemaName, false, gkSchema));
  AddStr(fmt::format("DROP {} {}", UpperCaseAscii(kind), TSqlQuoteIdent(schema->SchemaName)),
         TEOC::teGO);
  return true;
}

bool TSQLSvrDBSchemaScript::GetDependentItems(TStringList& ADependList, bool) {
  auto* schema = dynamic_cast<TDBSchema*>(FScriptObject);
  if (!schema)
    return true;
  // Every database already has dbo, so it is not listed as an item, but its owner still is.
  if (!SameText(schema->SchemaName, "dbo"))
    ADependList.AddObject(schema->SchemaName, schema);
  ADependList.AddObject(schema->Principal(), schema);
  return true;
}

std::string TSQLSvrDBSchemaScript::Describe_AlterAuth() {
  ClearAllScript();
  const auto* schema = dynamic_cast<const TDBSchema*>(FScriptObject);
  if (!schema)
    return {};
  // Stays empty when no owner change is wanted, and the progress line is then left out as well.
  std::string result;
  if (AuthorizationWanted(schema->Principal())) {
    DoShowPrint(fmt::format("Alter {} Schema Authorization", schema->SchemaName), true);
    result = fmt::format("ALTER AUTHORIZATION ON SCHEMA::{} TO {}", Q(schema->SchemaName),
                         MappedPrincipal(schema->Principal()));
  }
  AddStatementEnd(result);
  return result;
}

void RegisterSqlSvrDBSchemaWriters() {
  RegisterSqlSvrWriter<TSQLSvrDBSchemaScript>("TSQLSvrDBSchemaScript");
}

} // namespace orv
