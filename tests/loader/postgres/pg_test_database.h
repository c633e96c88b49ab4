#pragma once
// A database of its own on the PostgreSQL test server for one test or suite, dropped at the end:
// a load reads the whole catalog of its database, which other tests change meanwhile.

#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "loader/postgres/pg_connection_settings.h"

#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"

#include <memory>
#include <string>

#include <unistd.h>

namespace orv::test {

class TPgTestDatabase {
public:
  /// Creates "<Prefix>_<process id>", dropping a left-over one first.
  TPgTestDatabase(const TTestServer& Server, const std::string& Prefix)
      : FServer(Server), FName(Prefix + "_" + std::to_string(::getpid())) {
    ExecAdmin("drop database if exists " + FName + " with (force)");
    ExecAdmin("create database " + FName);
  }
  ~TPgTestDatabase() {
    try {
      ExecAdmin("drop database if exists " + FName + " with (force)");
    } catch (...) {
      // A database left behind is dropped by the next run of the same test.
    }
  }
  TPgTestDatabase(const TPgTestDatabase&) = delete;
  TPgTestDatabase& operator=(const TPgTestDatabase&) = delete;

  const std::string& Name() const { return FName; }
  const TTestServer& Server() const { return FServer; }

  /// Runs Commands (several may be separated by semicolons) in this database.
  void Exec(const std::string& Commands) const { Connect(FName)->ExecSQL(Commands); }
  /// Runs Commands in the server's test database, for what lies outside this one.
  void ExecAdmin(const std::string& Commands) const { ExecOn(FServer, Commands); }
  static void ExecOn(const TTestServer& Server, const std::string& Commands) {
    Connect(Server, Server.Database)->ExecSQL(Commands);
  }

  /// Loader settings for this database, asking for no TLS (libpq's own default decides).
  TPostgreSQLConnectionSettings Settings() const {
    return TPostgreSQLConnectionSettings::Create(FServer.Host, FServer.Port, FName, FServer.User,
                                                 FServer.Password,
                                                 TPostgreSQLSSLMode::pgsslDisable);
  }

  std::unique_ptr<db::TDbConnection> Connect(const std::string& Database) const {
    return Connect(FServer, Database);
  }
  static std::unique_ptr<db::TDbConnection> Connect(const TTestServer& Server,
                                                    const std::string& Database) {
    db::TDbConnectParams params = PostgresParams(Server);
    params.Database = Database;
    auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
    connection->Open(params);
    return connection;
  }

private:
  TTestServer FServer;
  std::string FName;
};

} // namespace orv::test
