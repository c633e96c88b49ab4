#pragma once
// What the client libraries take from the environment and their files when a connection
// description leaves a value empty, and the system's trusted TLS roots.

#include "db/connect_params.h"

#include <string>

namespace orv::db {

/// The values of a connection description a client library can fill by itself.
enum class TClientValue { cvHost, cvUser };

/// Whether the provider's client library has a source of its own for Value: for PostgreSQL the
/// PG* variables (PGHOST or PGHOSTADDR, PGUSER) or a service (PGSERVICE); for MySQL/MariaDB a
/// user option file (~/.my.cnf, whose [client] group the connection reads) or MYSQL_HOST.
/// False for the other providers.
bool ClientLibraryProvides(TDbProvider Provider, TClientValue Value);

/// The CA bundle of the system's trusted roots, as OpenSSL finds it: the file named by
/// SSL_CERT_FILE, else OpenSSL's default (Debian's ca-certificates bundle).
std::string SystemTrustedRootsFile();

} // namespace orv::db
