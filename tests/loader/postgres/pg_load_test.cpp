#include "loader/postgres/pg_load.h"

#include "loader/postgres/pg_db_catalog_reader.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "model/table.h"

#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orv {

using namespace PostgreSQL::Load;

TEST(PostgreSQLConnectTexts, VersionGate) {
  struct TCase {
    int32_t Version;
    const char* Message;
  };
  const TCase cases[] = {
      {0, "SQL Larch could not identify the PostgreSQL server version."},
      {110000, "PostgreSQL 11 is not supported. SQL Larch supports PostgreSQL 12 through 18."},
      {120000, ""},
      {189999, ""},
      {190000, "PostgreSQL 19 is newer than this version of SQL Larch supports. Please update SQL "
               "Larch before loading this database."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    std::string message = "stale";
    EXPECT_EQ(CheckServerVersionSupported(c.Version, message), std::string(c.Message).empty());
    EXPECT_EQ(message, c.Message);
  }
}

TEST(PostgreSQLConnectTexts, DescribeConnectError) {
  const std::pair<const char*, const char*> cases[] = {
      {"FATAL: password authentication failed for user \"u\"",
       "PostgreSQL rejected the user name or password. Check the connection details and try again."},
      {"FATAL: database \"x\" does not exist",
       "The selected PostgreSQL database does not exist. Select a database from the list and try "
       "again."},
      {"connection timeout expired",
       "Could not reach PostgreSQL at db1:5433. Check the server name, port, and that PostgreSQL "
       "accepts remote connections."},
      {"the database is starting up", "PostgreSQL connection failed: the database is starting up"},
      {"weird", "PostgreSQL connection failed: weird"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DescribeConnectError(text, "db1", 5433), message);
  }
  EXPECT_TRUE(IsSSLRetryError("FATAL: no pg_hba.conf entry for host", false));
  EXPECT_FALSE(IsSSLRetryError("FATAL: no pg_hba.conf entry for host", true));
  EXPECT_TRUE(IsSSLRetryError("server does not support SSL, but SSL was required", true));
  EXPECT_EQ(CommaText({"a", "b c", "d\"e"}), "a,\"b c\",\"d\"\"e\"");
}

class PostgreSQLLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterPostgreSQLLoader();
  }
  static std::unique_ptr<TPGConnection> Description(const test::TTestServer& Server) {
    auto connection = std::make_unique<TPGConnection>();
    connection->SetServerName(Server.Host);
    connection->Port = Server.Port;
    connection->SetUserName(Server.User);
    connection->SetPassword(Server.Password);
    connection->SetDatabase(Server.Database);
    return connection;
  }
};

// The test server has no TLS: asking for it must fail with a clear text, and the setting stays.
TEST_F(PostgreSQLLoadTest, TlsIsNeverDroppedByItself) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = Description(server);
  connection->UseSSL = true;
  TPostgreSQLPhysicalConnect connect;
  EXPECT_FALSE(connect.OpenConnection(connection.get()));
  EXPECT_EQ(connect.ErrorMsg(), TlsRefusedMessage);
  EXPECT_TRUE(connection->UseSSL);
  EXPECT_FALSE(connect.IsSupported());
}

TEST_F(PostgreSQLLoadTest, OpensAndListsDatabasesAndSchemas) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = Description(server);
  TPostgreSQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(connection.get())) << connect.ErrorMsg();
  EXPECT_TRUE(connect.IsSupported());
  EXPECT_GE(connect.ServerVersionNum(), 150000);
  const std::string databases = connect.GetDatabaseList();
  EXPECT_NE(databases.find(server.Database), std::string::npos) << databases;
  EXPECT_EQ(("," + databases + ",").find(",postgres,"), std::string::npos) << databases;
  connection->LoadSystemDatabases = true;
  EXPECT_NE(("," + connect.GetDatabaseList() + ",").find(",postgres,"), std::string::npos);
  EXPECT_NE(("," + connect.SchemaList() + ",").find(",public,"), std::string::npos);
}

TEST_F(PostgreSQLLoadTest, WrongPasswordIsDescribedWithoutThePassword) {
  ORV_REQUIRE_POSTGRES(server);
  auto connection = Description(server);
  connection->SetPassword("no-such-secret-xyz");
  TPostgreSQLPhysicalConnect connect;
  EXPECT_FALSE(connect.OpenConnection(connection.get()));
  EXPECT_EQ(connect.ErrorMsg().find("no-such-secret-xyz"), std::string::npos);
}

TEST_F(PostgreSQLLoadTest, ReaderSessionIsReadOnlyAndNamed) {
  ORV_REQUIRE_POSTGRES(server);
  auto settings = TPostgreSQLConnectionSettings::Create(server.Host, server.Port, server.Database,
                                                        server.User, server.Password,
                                                        TPostgreSQLSSLMode::pgsslDisable);
  TPostgreSQLDbCatalogReader reader(settings, nullptr);
  auto result = reader.Run("select current_setting('default_transaction_read_only') as ro, "
                           "current_setting('application_name') as app, $1::text as p",
                           {std::string("x")});
  ASSERT_EQ(result.Rows.size(), 1u);
  EXPECT_EQ(result.Rows[0][0].value_or(""), "on");
  EXPECT_EQ(result.Rows[0][1].value_or(""), "SQL Larch PostgreSQL Probe");
  EXPECT_EQ(result.Rows[0][2].value_or(""), "x");
  EXPECT_ANY_THROW(reader.Run("create table orv_pgload_never (a int)", {}));
  settings.FHost.clear();
  EXPECT_THROW(TPostgreSQLDbCatalogReader(settings, nullptr), std::invalid_argument);
}

TEST_F(PostgreSQLLoadTest, LoadsAFixtureSchemaAndHonoursCancel) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string schema = "orv_pgload_" + std::to_string(::getpid());
  auto setup = Description(server);
  TPostgreSQLPhysicalConnect admin;
  ASSERT_TRUE(admin.OpenConnection(setup.get())) << admin.ErrorMsg();
  admin.DB()->ExecSQL("drop schema if exists " + schema + " cascade");
  admin.DB()->ExecSQL("create schema " + schema);
  admin.DB()->ExecSQL("create table " + schema + ".orders (id serial primary key, note text)");
  admin.DB()->ExecSQL("create view " + schema + ".v_orders as select id from " + schema + ".orders");

  auto connection = Description(server);
  connection->SetSchemaToInclude(schema);
  TPostgreSQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(connection.get())) << connect.ErrorMsg();
  TPostgreSQLLoad load(&connect, nullptr);
  ASSERT_TRUE(load.LoadSchema()) << load.ErrorMsg();
  auto* model = dynamic_cast<TPostgreSQLSchemaModel*>(load.Schema());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Schemas().Count(), 1);
  ASSERT_EQ(model->Tables().Count(), 1);
  EXPECT_EQ(model->Views().Count(), 1);
  EXPECT_TRUE(model->IsFiltered);
  auto* table = dynamic_cast<TPostgreSQLModelTable*>(model->Tables()[0]);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetName(), "orders");
  EXPECT_EQ(table->Columns().Count(), 2);

  TPostgreSQLLoad cancelled(&connect, nullptr);
  // Reports are throttled, so only the first one is sure to reach the handler: cancel there.
  cancelled.OnProcess = [&](const std::string&, int, int, TRunStatus& Status) {
    Status = TRunStatus::rsCancel;
  };
  EXPECT_FALSE(cancelled.LoadSchema());
  EXPECT_EQ(cancelled.ErrorMsg(), "PostgreSQL schema load cancelled");
  EXPECT_EQ(cancelled.SchemaAlerts()->Count(), 0);
  admin.DB()->ExecSQL("drop schema " + schema + " cascade");
}

} // namespace orv
