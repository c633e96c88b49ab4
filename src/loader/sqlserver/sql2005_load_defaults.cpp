// TSQL2005Load: defaults and rules, bound to their columns and types or standing alone.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/model_text.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

/// The row-guid column that merge replication adds to a published table: no column of the
/// user's own.
static bool IsMergeRowGuidColumn(const TSQLColumn& Column, const std::string& DefaultName) {
  return LowerCaseAscii(Column.GetDataType()) == "uniqueidentifier" &&
         DefaultName.find("MSmerge_df_rowguid") != std::string::npos;
}

bool TSQL2005Load::LoadDefaults() {
  TraceFamily(TSQL2005Trace::trDefaults);
  if (FConnect->IsStopLoad("Default"))
    return true;
  const TBaseTableOptions* options = LoadOptions ? LoadOptions->TableOptions() : nullptr;
  const bool ignore_system_names = options && options->IgnoreSystemDefaultNames;
  const bool ignore_replication = options && options->IgnoreReplicationSettings;
  // How far the load got, for the failure alert: 1 constraint rows, 2 building the second
  // statement, 3 stand-alone rows, 4 binding, 5 done.
  int stage = 0;
  try {
    OpenLines(DefaultConstraintsStatement(Context("dc.name", "s.name", "default")));
    TGeneralQuery& query = *FConnect->FQ();
    bool result = true;
    stage = 1;
    for (uint32_t counter = 0; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Defaults", counter)) {
        result = false;
        break;
      }
      // Defaults of tables and of the tables of table types.
      TSQLTable* table = TableByID(Int(0, 0));
      if (!table)
        table = FLoaded.TableType(Int(0, 0));
      auto* column = table ? dynamic_cast<TSQLColumn*>(ColumnByID(table->ID(), Int(1, 0))) : nullptr;
      if (!column)
        continue;
      column->DefaultID = Int(2, 0);
      // Read on every version, so that ignoring system default names holds for the columns of
      // SQL Server 2008 and later too, not only for those of 2005 and Azure.
      column->DefaultNameIsSys = Bool(5);
      column->AllowDefaultName = !(column->DefaultNameIsSys && ignore_system_names);
      const std::string default_name =
          Str(3, TErrorState::esBad, "Column.DefaultName is Null in ", column->GetDefaultName());
      column->SetDefaultName(default_name);
      column->SetDefaultOwner(table->GetOwner());
      column->DefaultValue =
          Str(4, TErrorState::esBad, "Column.DefaultValue is Null in ", column->DefaultValue);
      if (ignore_replication && IsMergeRowGuidColumn(*column, default_name)) {
        FLoaded.ForgetColumn(table->ID(), column->ColPos);
        table->Columns().Delete(table->Columns().IndexOf(column));
      }
    }
    query.Close();
    if (!result)
      return false;
    stage = 2;
    std::unordered_map<int32_t, TSQLDefault*> defaults;
    OpenLines(BoundObjectsStatement(Context("obj.name", "s.name", "default"), /*IsRule=*/false));
    stage = 3;
    for (uint32_t counter = 0; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Defaults", counter)) {
        query.Close();
        return false;
      }
      auto item = std::make_unique<TSQLDefault>();
      ReadBoundObject(*item);
      defaults[item->ID()] = item.get();
      SqlSchema().Defaults().Add(std::move(item));
    }
    query.Close();
    stage = 4;
    if (!defaults.empty())
      for (const auto& [key, column] : FLoaded.Columns()) {
        if (column->DefaultID <= 0 || !column->GetDefaultName().empty())
          continue;
        const auto found = defaults.find(column->DefaultID);
        // A default whose name or owner came back Null has been told; no reference can name
        // it.
        if (found == defaults.end() || found->second->GetName().empty() ||
            found->second->GetOwner().empty())
          continue;
        column->SetDefaultName(found->second->GetName());
        column->SetDefaultOwner(found->second->GetOwner());
        column->DefaultValue = QuoteSQLServerObject(found->second->GetOwner(), found->second->GetName());
      }
    stage = 5;
  } catch (const std::exception& e) {
    // The stage and the statement time-out tell a slow catalog from a broken one.
    const int32_t timeout = FConnectInfo ? FConnectInfo->CommandTimeout() : 0;
    AddAlert(fmt::format("{} :{} {}", e.what(), stage, timeout), TErrorState::esBad, "Defaults");
    FConnect->FQ()->Close();
    return false;
  }
  return true;
}

void TSQL2005Load::ReadBoundObject(TSQLDefinition& Item) {
  TSQLDefinition* item = &Item;
  item->SetID(Int(0, 0, TErrorState::esBad, "ID is Null in "));
  item->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
  item->SetOwner(Str(2, TErrorState::esBad, "Owner is Null in "));
  item->SetSystemObject(false);
  if (!IsNull(3))
    try {
      item->SetModified(FConnect->FQ()->FieldAsDateTime(3, 0));
    } catch (const std::exception&) {
      // An unreadable date stays unset: it is shown, never compared or scripted.
      AddCaughtDiagnostic("load", "A default's or rule's modified date could not be read");
    }
  item->SetDefinition(ModelText::Trimmed(Str(4, TErrorState::esBad, "Definition is Null in ")));
}

bool TSQL2005Load::LoadRules() {
  TraceFamily(TSQL2005Trace::trRules);
  if (FConnect->IsStopLoad("Rule"))
    return true;
  try {
    std::unordered_map<int32_t, TSQLRule*> rules;
    OpenLines(BoundObjectsStatement(Context("obj.name", "s.name", "rule"), /*IsRule=*/true));
    TGeneralQuery& query = *FConnect->FQ();
    // Progress on the second, fourth, ... rule.
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Rules", counter)) {
        query.Close();
        return false;
      }
      auto item = std::make_unique<TSQLRule>();
      ReadBoundObject(*item);
      rules[item->ID()] = item.get();
      SqlSchema().Rules().Add(std::move(item));
    }
    query.Close();
    if (!rules.empty())
      for (const auto& [key, column] : FLoaded.Columns()) {
        if (column->RuleID <= 0 || !column->RuleName.empty())
          continue;
        if (const auto found = rules.find(column->RuleID); found != rules.end()) {
          column->RuleName = found->second->GetName();
          column->RuleOwner = found->second->GetOwner();
        }
      }
  } catch (const std::exception& e) {
    return FailFamily(e, "Rules");
  }
  return true;
}

} // namespace orv
