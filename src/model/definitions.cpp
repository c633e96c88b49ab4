#include "model/definitions.h"

#include "model/extended_property.h"
#include "model/model_text.h"
#include "model/permission.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TGeneralDefinition)
void TGeneralDefinition::DeclareProperties(TClassBuilder<TGeneralDefinition>&) {}

TGeneralDefinition::TGeneralDefinition()
    : FPermissions(MakeOwningList("Permissions", TPermission::StaticClass())),
      FProperties(MakeOwningList("Properties", TExtendedProperty::StaticClass())) {}

TGeneralDefinition::~TGeneralDefinition() = default;

ORV_IMPLEMENT_CLASS(TComplexDefinition)
void TComplexDefinition::DeclareProperties(TClassBuilder<TComplexDefinition>& B) {
  B.Field("Quoted", &TComplexDefinition::Quoted);
  B.Field("AnsiNulls", &TComplexDefinition::AnsiNulls);
  B.Field("Encrypted", &TComplexDefinition::Encrypted);
  B.Field("IsSystem", &TComplexDefinition::IsSystem);
}

} // namespace orv
