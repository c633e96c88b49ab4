#pragma once
// The row readers of the dialects by load type: each dialect's reader registers its factory;
// a data comparison asks for the reader of each side's kind.

#include "core/core_types.h"

#include <functional>
#include <memory>

namespace orv {

class TBaseConnection;
class TBaseDataReader;
class TManagePreferences;

/// Makes the reader of one side on that side's connection (the project's own, not a copy).
using TDataReaderFactory = std::function<std::unique_ptr<TBaseDataReader>(
    TBaseConnection& Connection, TManagePreferences* Preferences)>;

/// Registers (or, with an empty factory, removes) the reader of a kind of server; returns the
/// factory it replaced (empty when there was none), so that a stand-in can put it back.
TDataReaderFactory RegisterDataReaderFactory(TLoadType LoadType, TDataReaderFactory Factory);
/// The reader of LoadType; nullptr when no reader of that kind is registered.
std::unique_ptr<TBaseDataReader> CreateDataReader(TLoadType LoadType, TBaseConnection& Connection,
                                                  TManagePreferences* Preferences);

} // namespace orv
