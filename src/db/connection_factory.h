#pragma once
// Creating a closed connection of the right driver for a provider, load type or provider name.

#include "core/core_types.h"
#include "db/connect_params.h"
#include "db/db_connection.h"

#include <memory>
#include <string_view>

namespace orv::db {

/// PostgreSQL and MySQL get their native drivers, SQL Server and Oracle the ODBC driver,
/// Recorded the recorded driver.
std::unique_ptr<TDbConnection> CreateConnection(TDbProvider Provider);
std::unique_ptr<TDbConnection> CreateConnection(TLoadType LoadType);
/// By provider name (ProviderOfName); throws EDbError naming an unknown provider.
std::unique_ptr<TDbConnection> CreateConnection(std::string_view ProviderName);

} // namespace orv::db
