#include "db/mysql_tls_library.h"

#include <mysql.h>

namespace orv::db {

std::string MariaDBTlsLibrary() {
  const char* name = nullptr;
  // Asked without a connection: the value describes the client library itself.
  if (mariadb_get_infov(nullptr, MARIADB_TLS_LIBRARY, &name) != 0 || !name)
    return {};
  return name;
}

} // namespace orv::db
