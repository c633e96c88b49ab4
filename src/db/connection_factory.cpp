/*
 * Turns a provider, load type or provider name into a new driver object. The load type and name
 * overloads map their argument to a provider first, so the choice of driver is made in one switch.
 */
#include "db/connection_factory.h"

#include "db/db_error.h"
#include "db/mysql_connection.h"
#include "db/odbc_connection.h"
#include "db/postgres_connection.h"
#include "db/recorded_connection.h"

namespace orv::db {

std::unique_ptr<TDbConnection> CreateConnection(TDbProvider Provider) {
  switch (Provider) {
  case TDbProvider::dpSQLServer:
  case TDbProvider::dpOracle:
    return CreateOdbcConnection(Provider);
  case TDbProvider::dpMySQL:
    return CreateMySQLConnection();
  case TDbProvider::dpPostgres:
    return CreatePostgresConnection();
  case TDbProvider::dpRecorded:
    return std::make_unique<TRecordedConnection>();
  }
  // Reached by a value outside the enumerators, such as one cast from a stray integer, so the
  // caller gets an exception and never a null pointer.
  throw EDbError("unknown database provider");
}

std::unique_ptr<TDbConnection> CreateConnection(TLoadType LoadType) {
  return CreateConnection(ProviderOfLoadType(LoadType));
}

std::unique_ptr<TDbConnection> CreateConnection(std::string_view ProviderName) {
  const std::optional<TDbProvider> provider = ProviderOfName(ProviderName);
  if (!provider)
    throw EDbError("unknown database provider \"" + std::string(ProviderName) + "\"");
  return CreateConnection(*provider);
}

} // namespace orv::db
