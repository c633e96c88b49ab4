#include "model/sqlserver/sql_synonym.h"

#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLSynonym, TOrigin::tdboSQLSvr)
void TSQLSynonym::DeclareProperties(TClassBuilder<TSQLSynonym>& B) {
  B.Field("Properties", &TSQLSynonym::FProperties);
  B.Field("Permissions", &TSQLSynonym::FPermissions);
}

TSQLSynonym::TSQLSynonym() { FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass()); }

} // namespace orv
