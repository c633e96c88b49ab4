#pragma once
// The row readers of the dialects by load type: each dialect's reader registers its factory;
// a data comparison asks for the reader of each side's kind.

#include "core/core_types.h"

#include <functional>
#include <memory>
#include <utility>

namespace orv {

class TBaseConnection;
class TBaseDataReader;
class TManagePreferences;
enum class TCvtTo;

/// Makes the reader of one side on that side's connection (the project's own, not a copy).
using TDataReaderFactory = std::function<std::unique_ptr<TBaseDataReader>(
    TBaseConnection& Connection, TManagePreferences* Preferences)>;

/// Registers (or, with an empty factory, removes) the reader of a kind of server; returns the
/// factory it replaced (empty when there was none), so that a stand-in can put it back.
TDataReaderFactory RegisterDataReaderFactory(TLoadType LoadType, TDataReaderFactory Factory);
/// The reader of LoadType; nullptr when no reader of that kind is registered.
std::unique_ptr<TBaseDataReader> CreateDataReader(TLoadType LoadType, TBaseConnection& Connection,
                                                  TManagePreferences* Preferences);

/// The dialect each reader's values are compared with (source first, target second): the target
/// names the source's dialect, the source the target's only when the two differ; a PostgreSQL
/// side on either end leaves both without one.
std::pair<TCvtTo, TCvtTo> ReaderConversions(TLoadType Source, TLoadType Target);

} // namespace orv
