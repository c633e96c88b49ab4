#pragma once
// The MySQL and MariaDB driver, on MariaDB Connector/C.

#include "db/db_connection.h"

#include <memory>

namespace orv::db {

/// A closed MySQL/MariaDB connection. Open() logs in over TCP with utf8mb4, one statement per
/// text (unless the "multi_statements" option is "1") and affected, not found, row counts.
/// Rows stream from the server; parameters are written into the statement as literals escaped
/// by the client library.
std::unique_ptr<TDbConnection> CreateMySQLConnection();

} // namespace orv::db
