/*
 * Registers the diagram class and builds each diagram with its two memory streams, its object type
 * and SQL Server permissions.
 */
#include "model/sqlserver/sql_diagram.h"

#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TDiagram, TOrigin::tdboSQLSvr)
void TDiagram::DeclareProperties(TClassBuilder<TDiagram>& B) {
  B.Field("Version", &TDiagram::Version);
  B.Field("SchemaGUID", &TDiagram::SchemaGUID);
  B.Field("DSRefBytes", &TDiagram::DSRefBytes);
  B.Field("DSRefData", &TDiagram::DSRefData);
  B.Field("SchemaBytes", &TDiagram::SchemaBytes);
  B.Field("SchemaData", &TDiagram::SchemaData);
}

// Both streams must exist from the start, because the accessors dereference the pointers without a
// null test.
TDiagram::TDiagram()
    : FDSRefDataStream(std::make_unique<TMemoryStream>()),
      FSchemaDataStream(std::make_unique<TMemoryStream>()) {
  SetObjectType(TObjectType::otDiagram);
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TDiagram::~TDiagram() = default;

} // namespace orv
