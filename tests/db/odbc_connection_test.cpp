// The ODBC driver without a server: connection strings that no value can break out of, and
// connect failures that name the server but never the password.

#include "db/connection_factory.h"
#include "db/db_error.h"
#include "db/odbc_connection_string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An ODBC value in braces ends at the first closing brace that is not doubled, so only } needs
// escaping. The value x};DRIVER={evil becomes {x}};DRIVER={evil}: its } is doubled, its { stays as
// it is, and the whole remains one PWD value instead of starting a second attribute.
TEST(OdbcConnectionStringTest, ValuesAreBracedWithClosingBracesDoubled) {
  struct TCase {
    const char* Value;
    const char* Expected;
  };
  const TCase cases[] = {
      {"plain", "PWD={plain};"},
      {"a;b=c", "PWD={a;b=c};"},
      {"x};DRIVER={evil", "PWD={x}};DRIVER={evil};"},
      {"}}", "PWD={}}}}};"},
      {"{", "PWD={{};"},
      {"", "PWD={};"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(OdbcAttribute("PWD", c.Value), c.Expected);
  }
  // A keyword is written without braces, so it has no escape. One that is empty, starts with a
  // space or holds =, ;, braces or brackets must be refused, not altered.
  for (const char* keyword : {"", "A=B", "A;B", "{A}", " A", "A[1]"}) {
    SCOPED_TRACE(keyword);
    EXPECT_THROW(OdbcAttribute(keyword, "x"), EDbError);
  }
  // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
  // end at "a" and test nothing.
  EXPECT_THROW(OdbcAttribute("PWD", std::string("a\0b", 3)), EDbError);
}

TEST(OdbcConnectionStringTest, SqlServerAndOracleStrings) {
  TDbConnectParams params;
  params.Provider = TDbProvider::dpSQLServer;
  params.Host = "db.example.com";
  params.Port = 1433;
  params.Database = "Sales}DB";
  params.User = "sa";
  params.Password = "p}w;d";
  // Only the part after "odbc:" becomes the attribute's keyword. The next option lacks the prefix
  // and must leave no trace in the result.
  params.Options["odbc:TDS_Version"] = "7.4";
  params.Options["unrelated"] = "ignored";
  EXPECT_EQ(BuildOdbcConnectionString(params),
            "DRIVER={FreeTDS};Server={db.example.com};Port={1433};Database={Sales}}DB};"
            "ClientCharset={UTF-8};UID={sa};PWD={p}}w;d};TDS_Version={7.4};");
  // These two changes build on the same params, so a data source name has to take the front of the
  // string even though provider and host are still set.
  params.Tls = TDbTlsMode::tmVerifyFull;
  params.Options["dsn"] = "Prod";
  EXPECT_THAT(BuildOdbcConnectionString(params), HasSubstr("Encryption={require};"));
  EXPECT_THAT(BuildOdbcConnectionString(params), ::testing::StartsWith("DSN={Prod};"));

  // Oracle folds host, port and database into the single DBQ value. No password is set here, and
  // the expected string has no PWD at all, not an empty one.
  TDbConnectParams oracle;
  oracle.Provider = TDbProvider::dpOracle;
  oracle.Host = "ora.example.com";
  oracle.Port = 1521;
  oracle.Database = "ORCLPDB1";
  oracle.User = "scott";
  oracle.Options["odbc_driver"] = "Oracle 21 ODBC driver";
  EXPECT_EQ(BuildOdbcConnectionString(oracle),
            "DRIVER={Oracle 21 ODBC driver};DBQ={ora.example.com:1521/ORCLPDB1};UID={scott};");
  oracle.Options.erase("odbc_driver");
  EXPECT_THROW(BuildOdbcConnectionString(oracle), EDbError) << "no Oracle driver ships here";
  oracle.Provider = TDbProvider::dpMySQL;
  EXPECT_THROW(BuildOdbcConnectionString(oracle), EDbError);
}

TEST(OdbcConnectionTest, MissingDriverFailsWithoutShowingThePassword) {
  TDbConnectParams params;
  params.Provider = TDbProvider::dpSQLServer;
  params.Host = "127.0.0.1";
  params.Port = 1;
  params.User = "sa";
  params.Password = "Secret-Odbc-4711";
  // The driver name matches nothing installed, so the failure must name it, along with the host
  // and port that were asked for.
  params.Options["odbc_driver"] = "No Such ODBC Driver";
  auto connection = CreateConnection(TLoadType::ltSQLServer);
  try {
    connection->Open(params);
    FAIL() << "a missing driver connected";
  } catch (const EDbError& error) {
    EXPECT_THAT(error.Message(), HasSubstr("No Such ODBC Driver"));
    EXPECT_FALSE(error.SqlState().empty());
    EXPECT_THAT(error.what(), HasSubstr("127.0.0.1:1"));
    EXPECT_THAT(error.what(), Not(HasSubstr(params.Password)));
  }
  EXPECT_FALSE(connection->Connected());
  // Quoting depends on the dialect alone and so works on a connection that failed to open.
  EXPECT_EQ(connection->QuoteIdentifier("a]b"), "[a]]b]");
  EXPECT_EQ(connection->QuoteLiteral("it's"), "N'it''s'");
}

TEST(OdbcConnectionTest, FreeTdsToAClosedPortFailsAsLostConnection) {
  TDbConnectParams params;
  params.Provider = TDbProvider::dpSQLServer;
  params.Host = "127.0.0.1";
  params.Port = 1; // nothing listens there
  params.User = "sa";
  params.Password = "Secret-Tds-4711";
  params.ConnectTimeout = 3;
  auto connection = CreateConnection("SQL Server");
  try {
    connection->Open(params);
    FAIL() << "connected to a closed port";
  } catch (const EDbError& error) {
    // A refused connect has to count as a lost connection, although none was ever established.
    EXPECT_TRUE(error.ConnectionLost());
    EXPECT_FALSE(error.SqlState().empty()) << error.what();
    EXPECT_THAT(error.what(), Not(HasSubstr(params.Password)));
  }
}

// The factory takes a provider name or a load type; a name it does not know throws instead of
// returning null.
TEST(ConnectionFactoryTest, ProvidersByNameAndLoadType) {
  EXPECT_EQ(CreateConnection("PostgreSQL")->Dialect().Provider, TDbProvider::dpPostgres);
  EXPECT_EQ(CreateConnection(TLoadType::ltMySQL)->Dialect().Provider, TDbProvider::dpMySQL);
  EXPECT_EQ(CreateConnection(TLoadType::ltOracle)->Dialect().Provider, TDbProvider::dpOracle);
  EXPECT_THROW(CreateConnection("Access"), EDbError);
}

} // namespace
} // namespace orv::db
