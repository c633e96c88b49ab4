#pragma once
// The database servers that scripts/test starts for the tests, read from the environment.

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace orv::test {

/// Where a test server listens and how to log in to it.
struct TTestServer {
  std::string Host;
  int Port = 0;
  std::string User, Password, Database;
};

/// The PostgreSQL server in ORV_PG_HOST, _PORT, _USER, _PASSWORD and _DATABASE;
/// nullopt when ORV_PG_HOST is unset or empty. Throws std::invalid_argument, naming the
/// variable, when the host is set but the port, user or database is missing or malformed.
std::optional<TTestServer> PostgresTestServer();

/// The MariaDB server in ORV_MY_HOST, _PORT, _USER, _PASSWORD and _DATABASE, read the
/// same way as PostgresTestServer().
std::optional<TTestServer> MariaDBTestServer();

} // namespace orv::test

#define ORV_DETAIL_REQUIRE_SERVER(var, lookup, product)                                  \
  const std::optional<::orv::test::TTestServer> var##_lookup = lookup();                 \
  if (!var##_lookup)                                                                     \
    GTEST_SKIP() << "no " product " test server: "                                       \
                    "run through scripts/test to start the test servers";                \
  const ::orv::test::TTestServer& var = *var##_lookup

/// Declares `const TTestServer& var` for the PostgreSQL test server, or skips the test
/// when the tests run outside scripts/test.
#define ORV_REQUIRE_POSTGRES(var) \
  ORV_DETAIL_REQUIRE_SERVER(var, ::orv::test::PostgresTestServer, "PostgreSQL")

/// Declares `const TTestServer& var` for the MariaDB test server, or skips the test
/// when the tests run outside scripts/test.
#define ORV_REQUIRE_MARIADB(var) \
  ORV_DETAIL_REQUIRE_SERVER(var, ::orv::test::MariaDBTestServer, "MariaDB")
