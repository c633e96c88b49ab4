/*
 * Sets up roles whose permission list holds SQL Server permissions, and lets the 2005 role take
 * over values untranslated.
 */
#include "model/sqlserver/sql_role.h"

#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLRole, TOrigin::tdboSQLSvr)
void TSQLRole::DeclareProperties(TClassBuilder<TSQLRole>& B) {
  B.Field("Properties", &TSQLRole::FProperties);
  B.Field("Permissions", &TSQLRole::FPermissions);
}

// The list already exists from the base class; only its element class is changed.
TSQLRole::TSQLRole() { FPermissions->ChangeStoreClass(TSQLPermission::StaticClass()); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Role, TOrigin::tdboSQLSvr)
void TSQL2005Role::DeclareProperties(TClassBuilder<TSQL2005Role>&) {}

std::string TSQL2005Role::TransStr(const std::string& Value, const std::string&, const TObject*,
                                   TDataMapList* FuncMapList) {
  // The base translation is skipped, so the map list must be stored here.
  this->FuncMapList = FuncMapList;
  return Value;
}

} // namespace orv
