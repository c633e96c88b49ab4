#pragma once
// TMySQLTestDatabase: a database of its own on the shared MariaDB test server, dropped again
// at the end of the test, and the connection description that reaches it.

#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "model/mysql_connection.h"
#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

class TMySQLTestDatabase {
public:
  /// A database named after the test, with Suffix (any characters) after the name.
  explicit TMySQLTestDatabase(const TTestServer& Server, const std::string& Suffix = {})
      : FServer(Server) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Name = "orv_my_" + std::to_string(::getpid()) + "_" + info->name();
    if (Name.size() > 64 - Suffix.size())
      Name.resize(64 - Suffix.size());
    Name += Suffix;
    FAdmin = db::CreateConnection(db::TDbProvider::dpMySQL);
    db::TDbConnectParams params = MariaDBParams(Server);
    params.Database.clear(); // the database is made below
    FAdmin->Open(params);
    Exec("DROP DATABASE IF EXISTS " + FAdmin->QuoteIdentifier(Name));
    Exec("CREATE DATABASE " + FAdmin->QuoteIdentifier(Name) +
         " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    Exec("USE " + FAdmin->QuoteIdentifier(Name));
  }
  ~TMySQLTestDatabase() {
    for (const std::string& statement : FCleanUp)
      try {
        Exec(statement);
      } catch (...) {
      }
    try {
      Exec("DROP DATABASE IF EXISTS " + FAdmin->QuoteIdentifier(Name));
    } catch (...) {
    }
  }

  void Exec(const std::string& Sql) { FAdmin->ExecSQL(Sql); }
  void ExecAll(const std::vector<std::string>& Statements) {
    for (const std::string& statement : Statements)
      Exec(statement);
  }
  /// A statement to run before the database is dropped (users made by the test).
  void AtEnd(std::string Sql) { FCleanUp.push_back(std::move(Sql)); }
  db::TDbConnection& Admin() { return *FAdmin; }

  std::unique_ptr<TMySQLConnection> Connection() const {
    auto connection = std::make_unique<TMySQLConnection>();
    connection->SetServerName(FServer.Host);
    connection->Port = FServer.Port;
    connection->SetUserName(FServer.User);
    connection->SetPassword(FServer.Password);
    connection->SetDatabase(Name);
    connection->SetSavePassword(true);
    return connection;
  }

  std::string Name;

private:
  TTestServer FServer;
  std::unique_ptr<db::TDbConnection> FAdmin;
  std::vector<std::string> FCleanUp;
};

} // namespace orv::test
