// The Oracle manager's column changes: the added, altered and dropped columns collected in the
// alter list, scripted per table in groups, and the re-alter of columns whose object or XML
// type changed.
//
// Stand-in bodies until the column-alteration code lands (it replaces this file).

#include "script/oracle/oracle_script_manager.h"

#include "model/column.h"

namespace orv {

void TOracleScriptManager::DescribeTableItems(TBaseList&, TBaseObject*, TBaseObject*) {}
void TOracleScriptManager::DescribeTableColumnAlter(TBasicObject*, TBasicObject*, TBasicObject*,
                                                    TBasicObject*, const std::string&) {}
bool TOracleScriptManager::ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) {
  return TScriptManager::ColumnNeedsAlter(Source, Target);
}
int32_t TOracleScriptManager::ColumnDefaultFlags(const TColumn&, const TColumn&) const {
  return 0;
}
std::string TOracleScriptManager::Describe_AlterUDT(TDependItem&, bool) { return {}; }
std::string TOracleScriptManager::Describe_AlterXML(TBasicObject*, TBasicObject*, bool) {
  return {};
}

} // namespace orv
