#include "core/core_classes.h"

#include "core/alert_list.h"
#include "core/base_object.h"
#include "core/class_registry.h"
#include "core/collection.h"
#include "core/exec_types.h"

namespace orv {

void RegisterCoreClasses() {
  // TDependency and TBaseList are deliberately not registered here: lists are created by their
  // declared type, and dependencies by the model that uses them.
  RegisterClasses({&TBasicObject::StaticClass(), &TBaseObject::StaticClass(),
                   &TBaseDefinition::StaticClass(), &TDefinition::StaticClass(),
                   &TAlertListItem::StaticClass(), &TAlertList::StaticClass(),
                   &TData::StaticClass(), &TBaseCollection::StaticClass()});
}

} // namespace orv
