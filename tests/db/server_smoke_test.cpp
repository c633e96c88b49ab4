// The test servers answer through the client libraries the drivers build on, with the
// addresses and logins scripts/test hands over.

#include "support/test_servers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <mysql.h>

#include <memory>
#include <string>

namespace orv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using TPgConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using TPgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;
using TMyConnection = std::unique_ptr<MYSQL, decltype(&mysql_close)>;
using TMyResult = std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)>;

// Logs in to PostgreSQL through libpq and to MariaDB through its C client, without the project's
// own drivers, so a failure here points at the server or its login data. Each test connects over
// TCP, asks the server who and where it is, and compares the answers with the settings it was
// given. Handles sit in unique_ptrs with the library's own release function, and results are
// declared after their connection, so they are freed first.
TEST(ServerSmokeTest, PostgresAnswersOverTcpWithPassword) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string port = std::to_string(server.Port);
  // Keywords and values are parallel arrays matched by position, and each ends with a null
  // pointer.
  const char* keywords[] = {"host", "port", "user", "password", "dbname", "connect_timeout",
                            nullptr};
  const char* values[] = {server.Host.c_str(), port.c_str(), server.User.c_str(),
                          server.Password.c_str(), server.Database.c_str(), "10", nullptr};
  // With expand_dbname at 0 the database name is taken literally and not parsed as a connection
  // string.
  TPgConnection connection(PQconnectdbParams(keywords, values, /*expand_dbname=*/0), &PQfinish);
  ASSERT_TRUE(connection);
  // libpq returns a handle even when the login fails, so the null check above is not enough; the
  // status tells, and the handle holds the message.
  ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());

  TPgResult result(
      PQexec(connection.get(),
             "SELECT version(), current_user, current_database(), inet_server_port()"),
      &PQclear);
  ASSERT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << PQerrorMessage(connection.get());
  ASSERT_EQ(PQntuples(result.get()), 1);
  EXPECT_THAT(PQgetvalue(result.get(), 0, 0), StartsWith("PostgreSQL "));
  EXPECT_EQ(std::string(PQgetvalue(result.get(), 0, 1)), server.User);
  EXPECT_EQ(std::string(PQgetvalue(result.get(), 0, 2)), server.Database);
  // inet_server_port() is NULL on a Unix-domain socket, so a matching port also shows that the
  // connection came over TCP.
  EXPECT_EQ(std::string(PQgetvalue(result.get(), 0, 3)), port);
}

TEST(ServerSmokeTest, MariaDBAnswersOverTcpWithPassword) {
  ORV_REQUIRE_MARIADB(server);
  TMyConnection connection(mysql_init(nullptr), &mysql_close);
  ASSERT_TRUE(connection);
  const unsigned int timeout_seconds = 10;
  // Options must be set after mysql_init and before mysql_real_connect to affect the connection.
  mysql_options(connection.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout_seconds);
  // Users reach their servers over TCP; "localhost" would otherwise mean the socket.
  const unsigned int protocol = MYSQL_PROTOCOL_TCP;
  mysql_options(connection.get(), MYSQL_OPT_PROTOCOL, &protocol);
  ASSERT_TRUE(mysql_real_connect(connection.get(), server.Host.c_str(), server.User.c_str(),
                                 server.Password.c_str(), server.Database.c_str(),
                                 static_cast<unsigned int>(server.Port), nullptr, 0))
      << mysql_error(connection.get());

  ASSERT_EQ(mysql_query(connection.get(), "SELECT VERSION(), CURRENT_USER(), DATABASE(), @@port"),
            0)
      << mysql_error(connection.get());
  // Fetches the complete result to the client, which is why the row count is known before a row is
  // read.
  TMyResult result(mysql_store_result(connection.get()), &mysql_free_result);
  ASSERT_TRUE(result) << mysql_error(connection.get());
  ASSERT_EQ(mysql_num_rows(result.get()), 1u);
  // The row's pointers belong to the result and stay valid only while it lives.
  MYSQL_ROW row = mysql_fetch_row(result.get());
  ASSERT_TRUE(row);
  EXPECT_THAT(row[0], HasSubstr("MariaDB"));
  // CURRENT_USER() has the form user@host. The host part comes from the matching account entry, so
  // only the part up to the @ is compared.
  EXPECT_THAT(row[1], StartsWith(server.User + "@"));
  EXPECT_EQ(std::string(row[2]), server.Database);
  EXPECT_EQ(std::string(row[3]), std::to_string(server.Port));
}

} // namespace
} // namespace orv::test
