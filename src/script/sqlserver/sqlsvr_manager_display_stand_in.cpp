// Stand-in bodies of the SQL Server manager's display and compare texts and its column change
// tests, schema-bound and DDL-trigger lists, until their own sources replace this file: the
// display texts are empty, a column needs a full alteration when the base rule or its
// nullability says so, and no narrow change, schema-bound view or DDL trigger is reported.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "model/column.h"

namespace orv {

std::string TSQLScriptManager::DescribeTable(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeDataType(TBasicObject* SchemaObject) {
  return TScriptManager::DescribeDataType(SchemaObject);
}
std::string TSQLScriptManager::DescribeComment(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeSelect(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeSelectColumn(TBasicObject*, bool) { return {}; }
std::string TSQLScriptManager::DescribeUDT(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeView(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeProcedure(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeCompareInfo(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeIndexCompareInfo(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeFKCompareInfo(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeFunction(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeTrigger(TBasicObject*) { return {}; }
std::string TSQLScriptManager::DescribeObject(TBasicObject*) { return {}; }

bool TSQLScriptManager::ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) {
  return TScriptManager::ColumnNeedsAlter(Source, Target) || Source.Nullable != Target.Nullable;
}
int32_t TSQLScriptManager::ColumnDefaultChangeBits(const TColumn&, const TColumn&) { return 0; }
TBaseView* TSQLScriptManager::FindSourceView(const TBaseView*) const { return nullptr; }
void TSQLScriptManager::GenerateSchemaBoundRefList() {}
void TSQLScriptManager::GenerateDDLTrigersDeps() {}
void TSQLScriptManager::ClearSBLists() {}

} // namespace orv
