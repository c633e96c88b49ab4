/*
 * Sets up a full-text catalog that owns its permission list and publishes its path without
 * comparing it.
 */
#include "model/catalog.h"

#include "model/model_text.h"
#include "model/permission.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TCatalog)
void TCatalog::DeclareProperties(TClassBuilder<TCatalog>& B) {
  B.Field("Path", &TCatalog::Path).NotCompared();
  B.Field("Default", &TCatalog::Default);
  // Principal is no field of TCatalog, hence only its name.
  B.NotCompared("Principal");
}

TCatalog::TCatalog() : FPermissions(MakeOwningList("Permissions", TPermission::StaticClass())) {
  SetObjectType(TObjectType::otCatalog);
}

TCatalog::~TCatalog() = default;

} // namespace orv
