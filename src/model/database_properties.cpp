#include "model/database_properties.h"

#include "model/extended_property.h"
#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TDatabaseProperties)
void TDatabaseProperties::DeclareProperties(TClassBuilder<TDatabaseProperties>& B) {
  B.Field("Properties", &TDatabaseProperties::FProperties);
}

TDatabaseProperties::TDatabaseProperties()
    : FProperties(MakeOwningList("Properties", TExtendedProperty::StaticClass())) {
  SetObjectType(TObjectType::otDB);
  SetName("Database Properties");
}

TDatabaseProperties::~TDatabaseProperties() = default;

} // namespace orv
