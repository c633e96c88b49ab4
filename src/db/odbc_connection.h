#pragma once
// The ODBC driver, on unixODBC: SQL Server through FreeTDS, Oracle through the user's driver.

#include "db/connect_params.h"
#include "db/db_connection.h"

#include <memory>

namespace orv::db {

/// A closed ODBC connection speaking the dialect of Provider (dpSQLServer or dpOracle). Open()
/// connects with BuildOdbcConnectionString; parameters are bound, values read with SQLGetData.
std::unique_ptr<TDbConnection> CreateOdbcConnection(TDbProvider Provider);

} // namespace orv::db
