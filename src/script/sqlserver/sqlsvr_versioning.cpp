// System versioning switched off before a temporal table is dropped or restructured, and on
// again afterwards.

#include "script/sqlserver/sqlsvr_table_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "script/script_manager.h"

#include "model/sqlserver/sql_table.h"

#include <fmt/format.h>

namespace orv {

void TSQLSvrTableScript::DescribeStopVersioning(TSQLTable* TargetTable, TSQLTable*,
                                                bool DoDropPk) {
  auto* table = dynamic_cast<TSQL2008Table*>(TargetTable);
  if (!table)
    return;
  if (table->IsMemoryOpt) {
    if (FScriptMgr)
      FScriptMgr->StopTransaction = true;
    SetIsMemType(IsMemType() + 1);
  }
  if (table->TemporalType == 2) {
    // The test looks for the table the ALTER names: the same mapped owner for both.
    const std::string owner =
        IgnoresOwners() && !FOverrideNoOwner ? std::string() : MapName(table->GetOwner(), true);
    AddStr("IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]", TEOC::teNo);
    if (owner.empty())
      AddStr(fmt::format("            WHERE [name] = {} AND", TSqlNLiteral(table->GetName())),
             TEOC::teNo);
    else
      AddStr(fmt::format("            WHERE [name] = {} AND SCHEMA_NAME(schema_id) = {} AND",
                         TSqlNLiteral(table->GetName()), TSqlNLiteral(owner)),
             TEOC::teNo);
    AddStr("                 temporal_type = 2 )", TEOC::teNo);
    AddStr(fmt::format("   ALTER TABLE {} SET (SYSTEM_VERSIONING = OFF)", GetScriptName(table)),
           TEOC::teGO);
  }
  if (DoDropPk && !table->IsMemoryOpt)
    DescribeDropPK(table);
}

bool TSQLSvrTableScript::DescribeStartVersioning(TSQLTable* TargetTable) {
  auto* table = dynamic_cast<TSQL2008Table*>(TargetTable);
  if (!table || table->TemporalType != 2)
    return false;
  DoShowPrint(fmt::format("Changing Versioning on {} to ON", GetPrintName(table)), true);
  if (!table->HistoryTableName.empty())
    AddStr(fmt::format("ALTER TABLE {} SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = {}))",
                       GetScriptName(table),
                       GetScriptNameOf(table->HistoryTableOwner, table->HistoryTableName)),
           TEOC::teGO);
  else
    AddStr(fmt::format("ALTER TABLE {} SET (SYSTEM_VERSIONING = ON)", GetScriptName(table)),
           TEOC::teGO);
  return true;
}

} // namespace orv
