// System versioning switched off before a temporal table is dropped or restructured, and on
// again afterwards.

#include "script/sqlserver/sqlsvr_table_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "script/script_manager.h"

#include "model/sqlserver/sql_table.h"

#include <fmt/format.h>

#include <cctype>
#include <vector>

namespace orv {

std::string HistoryRetentionOption(const TSQL2008Table& Table, int GenScriptAs, bool Infinite) {
  if (GenScriptAs < 2017 && GenScriptAs != 2013)
    return {};
  std::string unit = Table.HistoryRetentionUnit;
  for (char& c : unit)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The unit comes from the server or a file: only the words the option takes reach the script.
  const bool known = unit == "DAY" || unit == "WEEK" || unit == "MONTH" || unit == "YEAR";
  if (known && Table.HistoryRetentionPeriod > 0)
    return fmt::format("HISTORY_RETENTION_PERIOD = {} {}", Table.HistoryRetentionPeriod, unit);
  return Infinite ? "HISTORY_RETENTION_PERIOD = INFINITE" : std::string();
}

bool HistoryRetentionDiffers(const TSQL2008Table& Source, const TSQL2008Table& Target) {
  if (Source.TemporalType != 2 || Target.TemporalType != 2)
    return false;
  // The option's text at the newest level says what each keeps; INFINITE for ever.
  return HistoryRetentionOption(Source, 2025, /*Infinite=*/true) != HistoryRetentionOption(Target, 2025, /*Infinite=*/true);
}

/// SYSTEM_VERSIONING = ON with the table's history table and retention, each when it has one.
static std::string VersioningOn(const TSQL2008Table& Table, const std::string& History, int GenScriptAs) {
  std::vector<std::string> options;
  if (!Table.HistoryTableName.empty())
    options.push_back("HISTORY_TABLE = " + History);
  if (std::string retention = HistoryRetentionOption(Table, GenScriptAs, /*Infinite=*/false); !retention.empty())
    options.push_back(std::move(retention));
  std::string text = "SYSTEM_VERSIONING = ON";
  for (std::size_t i = 0; i < options.size(); ++i)
    text += (i == 0 ? " (" : ", ") + options[i];
  return options.empty() ? text : text + ")";
}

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
  AddStr(fmt::format("ALTER TABLE {} SET ({})", GetScriptName(table),
                     VersioningOn(*table, GetScriptNameOf(table->HistoryTableOwner, table->HistoryTableName),
                                  GenScriptAs)),
         TEOC::teGO);
  return true;
}

bool TSQLSvrTableScript::DescribeHistoryRetention() {
  const auto* table = dynamic_cast<const TSQL2008Table*>(FScriptObject);
  if (!table || table->TemporalType != 2)
    return false;
  const std::string retention = HistoryRetentionOption(*table, GenScriptAs, /*Infinite=*/true);
  if (retention.empty())
    return false;
  DoShowPrint(fmt::format("Changing History Retention on {}", GetPrintName(table)), true);
  AddStr(fmt::format("ALTER TABLE {} SET (SYSTEM_VERSIONING = ON ({}))", GetScriptName(table), retention),
         TEOC::teGO);
  return true;
}

} // namespace orv
