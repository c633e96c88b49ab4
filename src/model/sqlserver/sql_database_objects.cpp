/*
 * Registers four SQL Server classes for the SQL Server dialect and binds text names to the members
 * reached by name. The bindings are plain tables without logic; one constructor also sets which
 * class the items of its permission list have.
 */
#include "model/sqlserver/sql_database_objects.h"

#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLFileSpace, TOrigin::tdboSQLSvr)
void TSQLFileSpace::DeclareProperties(TClassBuilder<TSQLFileSpace>& B) {
  B.Field("TypeCode", &TSQLFileSpace::TypeCode);
  B.Field("IsDefault", &TSQLFileSpace::IsDefault);
  B.Field("IsSystem", &TSQLFileSpace::IsSystem);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLPlanGuide, TOrigin::tdboSQLSvr)
void TSQLPlanGuide::DeclareProperties(TClassBuilder<TSQLPlanGuide>& B) {
  B.Field("Disabled", &TSQLPlanGuide::Disabled);
  B.Field("Query", &TSQLPlanGuide::Query);
  B.Field("ScopeType", &TSQLPlanGuide::ScopeType);
  B.Field("ScopeObject", &TSQLPlanGuide::ScopeObject);
  B.Field("ScopeBatch", &TSQLPlanGuide::ScopeBatch);
  B.Field("Parameters", &TSQLPlanGuide::Parameters);
  B.Field("Hints", &TSQLPlanGuide::Hints);
}

ORV_IMPLEMENT_DIALECT_CLASS(TXMLSchemaCollection, TOrigin::tdboSQLSvr)
void TXMLSchemaCollection::DeclareProperties(TClassBuilder<TXMLSchemaCollection>& B) {
  // Both lists are members inherited from a base class; this class only gives them their names.
  B.Field("Properties", &TXMLSchemaCollection::FProperties);
  B.Field("Permissions", &TXMLSchemaCollection::FPermissions);
}

TXMLSchemaCollection::TXMLSchemaCollection() {
  // The base class has already built the list when this body runs, so all that is left is to
  // switch its item class to TSQLPermission.
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLDatabaseProperties, TOrigin::tdboSQLSvr)
void TSQLDatabaseProperties::DeclareProperties(TClassBuilder<TSQLDatabaseProperties>&) {}

} // namespace orv
