#pragma once
// Installs the data comparison layer's offers: the data script engine of each target dialect
// for the script handler, and the row reader of each dialect.

#include "core/core_types.h"
#include "db/connect_params.h"

#include <memory>

namespace orv {

namespace db {
class TDbConnection;
}
class TSqlDataReader;

/// Idempotent; safe to call from every test and at start-up.
void InstallDatacompareServices();

/// The row reader of a side of LoadType reading through Connection (opened with Params when
/// it is not open yet).
std::unique_ptr<TSqlDataReader> CreateDataReader(TLoadType LoadType, std::unique_ptr<db::TDbConnection> Connection,
                                                 db::TDbConnectParams Params = {});

} // namespace orv
