#pragma once
// A live PostgreSQL load of one database of the benchmark server, as the benchmarks that
// compare or script loaded schemas need it.

#include "pg_bench_catalog.h"

#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/pg_connection.h"
#include "model/schema.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace orv::bench {

/// The loaded schema of Database; throws with the loader's message when the load fails.
inline std::unique_ptr<TSchema> LoadPostgreSQLSchema(const TBenchServer& Server,
                                                     const std::string& Database) {
  TPGConnection connection;
  connection.SetServerName(Server.Host);
  connection.Port = Server.Port;
  connection.SetUserName(Server.User);
  connection.SetPassword(Server.Password);
  connection.SetDatabase(Database);
  TPostgreSQLPhysicalConnect connect;
  if (!connect.OpenConnection(&connection))
    throw std::runtime_error(connect.ErrorMsg());
  TPostgreSQLLoad load(&connect, nullptr);
  if (!load.LoadSchema())
    throw std::runtime_error(load.ErrorMsg());
  return load.TakeSchema();
}

} // namespace orv::bench
