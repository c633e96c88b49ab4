#pragma once
// The TLS library that MariaDB Connector/C was built with, as the client reports it.

#include <string>

namespace orv::db {

/// The name and version of the client's TLS library ("OpenSSL 3.0.11"); empty when the client
/// has none.
std::string MariaDBTlsLibrary();

} // namespace orv::db
