// The Oracle manager's column changes: the added, altered and dropped columns collected in the
// alter list, scripted per table in groups, and the re-alter of columns whose object or XML
// type changed (written by the column-alteration functions).

#include "script/oracle/oracle_engine_columns.h"
#include "script/oracle/oracle_script_manager.h"

#include "model/column.h"
#include "model/table.h"

namespace orv {

void TOracleScriptManager::DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                                              TBaseObject* TargetTable) {
  OracleDescribeTableItems(*this, Alter, SourceTable, TargetTable);
}

bool TOracleScriptManager::ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) {
  return OracleColumnNeedsAlter(*this, Source, Target);
}

int32_t TOracleScriptManager::ColumnDefaultFlags(const TColumn& Source,
                                                 const TColumn& Target) const {
  return static_cast<int32_t>(OracleColumnChanges(*this, Source, Target));
}

std::string TOracleScriptManager::Describe_AlterUDT(TDependItem& DependItem, bool AsCreate) {
  return OracleDescribeAlterUDT(*this, DependItem, AsCreate);
}

std::string TOracleScriptManager::Describe_AlterXML(TBasicObject* SchemaObject,
                                                    TBasicObject* XMLObject, bool AsCreate) {
  return OracleDescribeAlterXML(*this, SchemaObject, XMLObject, AsCreate);
}

} // namespace orv
