// Which column changes force a SQL Server table rebuild, and how each column's data is copied,
// cast or defaulted into the rebuilt table.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

namespace orv {

void TSQLSvr_MakeScriptEngine::RecreateTargetTable(TBaseObject*) {}
bool TSQLSvr_MakeScriptEngine::CanTransferColumnData(TColumn&, TColumn&) { return false; }
bool TSQLSvr_MakeScriptEngine::CheckColumnTransfer(TColumn&) { return true; }
bool TSQLSvr_MakeScriptEngine::AssignTransferDefault(TColumn&) { return false; }
bool TSQLSvr_MakeScriptEngine::BuildTransferCast(TColumn&, TColumn&) { return true; }
bool TSQLSvr_MakeScriptEngine::SameValueText(const std::string& A, const std::string& B,
                                             const std::string& C, const std::string& E) {
  return TMakeScriptEngine::SameValueText(A, B, C, E);
}
std::string TSQLSvr_MakeScriptEngine::QuoteName(const std::string& Name) { return Name; }
std::string TSQLSvr_MakeScriptEngine::RecreateDataTypes() { return ",text,ntext,image,,timestamp,"; }
bool TSQLSvr_MakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem,
                                                  const std::string& DataType_test,
                                                  bool IgnoreCase) {
  return TMakeScriptEngine::Table_RecreateTest(CheckItem, DataType_test, IgnoreCase);
}

} // namespace orv
