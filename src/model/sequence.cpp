/*
 * Creates a sequence's two owning lists, permissions and extended properties, together with the
 * object, and registers the class without publishing a property at this level.
 */
#include "model/sequence.h"

#include "model/extended_property.h"
#include "model/model_text.h"
#include "model/permission.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseSequence)
void TBaseSequence::DeclareProperties(TClassBuilder<TBaseSequence>&) {}

TBaseSequence::TBaseSequence()
    : FPermissions(MakeOwningList("Permissions", TPermission::StaticClass())),
      FProperties(MakeOwningList("Properties", TExtendedProperty::StaticClass())) {}

TBaseSequence::~TBaseSequence() = default;

} // namespace orv
