#pragma once
// The PostgreSQL driver, on libpq.

#include "db/db_connection.h"

#include <memory>

namespace orv::db {

/// A closed PostgreSQL connection. Open() logs in with client_encoding UTF8 and
/// application_name "orvmain" (or the "application_name" option); rows stream one at a time; "?" placeholders become $1, $2, ...
std::unique_ptr<TDbConnection> CreatePostgresConnection();

} // namespace orv::db
