#pragma once
// Registration of the core classes that files and list copies create by name.

namespace orv {

/// Registers TBasicObject, TBaseObject, TBaseDefinition, TDefinition, TAlertListItem,
/// TAlertList, TData and TBaseCollection (with their ancestors). Call once at start-up, before
/// any file is read; calling it again does nothing.
void RegisterCoreClasses();

} // namespace orv
