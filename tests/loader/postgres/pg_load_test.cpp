/*
 * Follows a PostgreSQL connection from its description through opening to a loaded schema, and
 * compares the exact texts a user would get on the way. The rules for versions, error texts and
 * SSL retries are checked first as plain functions. Connecting and refusing to load are then
 * driven over a recorded server, wrapped where needed in a connection that refuses chosen TLS
 * modes, so these cases need no real server. The remaining tests use a live one for TLS, lists,
 * the read-only catalog reader, a filtered load and cancelling. The model classes and the loader
 * are registered before a side or a load is used, and a test that swaps a factory registers the
 * loader again afterwards.
 */
#include "loader/postgres/pg_load.h"

#include "core/alert_list.h"
#include "db/db_error.h"
#include "db/recorded_connection.h"
#include "loader/postgres/pg_db_catalog_reader.h"
#include "loader/postgres/pg_physical_connect.h"
#include "loader/server.h"
#include "model/model_classes.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "model/table.h"
#include "project/options.h"

#include "pg_test_database.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>

namespace orv {

using namespace PostgreSQL::Load;

// The number holds the major version times 10000 plus the rest, so 150004 is version 15 and 90624
// is version 9. The cases sit on both sides of each limit: 119999 is still 11 and refused, 120000
// is the first accepted, 189999 the last, and 190000 is refused as too new. Zero and negative
// numbers count as unidentified, not as old.
TEST(PostgreSQLConnectTexts, VersionGate) {
  struct TCase {
    int32_t Version;
    const char* Message;
  };
  const TCase cases[] = {
      {0, "SQL Larch could not identify the PostgreSQL server version."},
      {-1, "SQL Larch could not identify the PostgreSQL server version."},
      {90624, "PostgreSQL 9 is not supported. SQL Larch supports PostgreSQL 12 through 18."},
      {110000, "PostgreSQL 11 is not supported. SQL Larch supports PostgreSQL 12 through 18."},
      {119999, "PostgreSQL 11 is not supported. SQL Larch supports PostgreSQL 12 through 18."},
      {120000, ""},
      {150004, ""},
      {180000, ""},
      {189999, ""},
      {190000, "PostgreSQL 19 is newer than this version of SQL Larch supports. Please update SQL "
               "Larch before loading this database."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    // Starts with a leftover text to show that an accepted version clears the message and does not
    // merely leave it alone.
    std::string message = "stale";
    EXPECT_EQ(CheckServerVersionSupported(c.Version, message), std::string(c.Message).empty());
    EXPECT_EQ(message, c.Message);
  }
}

// The message is chosen by phrases inside the server's text, and similar words must not mislead
// it. The pg_hba.conf text names a user and a database, yet gets neither the password message nor
// the missing database one; "the database is starting up" matches no known case and is quoted
// behind the general prefix.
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
      {"FATAL: authentication failed for user \"u\"",
       "PostgreSQL rejected the user name or password. Check the connection details and try again."},
      {"FATAL: no pg_hba.conf entry for host \"10.0.0.9\", user \"u\", database \"d\"",
       "The PostgreSQL server was reached, but its connection rules rejected this computer, user, "
       "database, or encryption mode. The password was not checked. Ask the server administrator "
       "to review the PostgreSQL host access rules."},
      {"SSL error: tlsv1 alert protocol version (Failure Alert)",
       "The PostgreSQL server was reached, but the secure TLS connection could not be negotiated. "
       "Try the Use OpenSSL DLLs option, or ask the server administrator which TLS versions and "
       "ciphers are accepted."},
      {"TLS handshake failed",
       "The PostgreSQL server was reached, but the secure TLS connection could not be negotiated. "
       "Try the Use OpenSSL DLLs option, or ask the server administrator which TLS versions and "
       "ciphers are accepted."},
      {"could not connect to server: Connection refused",
       "Could not reach PostgreSQL at db1:5433. Check the server name, port, and that PostgreSQL "
       "accepts remote connections."},
      {"Operation timed out",
       "Could not reach PostgreSQL at db1:5433. Check the server name, port, and that PostgreSQL "
       "accepts remote connections."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DescribeConnectError(text, "db1", 5433), message);
  }
  // An item with a blank, a comma or a quote is put in quotes, and a quote inside it is doubled:
  // d"e becomes "d""e". Without this a name such as x,y would read as two items.
  EXPECT_EQ(CommaText({"a", "b c", "d\"e"}), "a,\"b c\",\"d\"\"e\"");
  EXPECT_EQ(CommaText({"x,y", "plain"}), "\"x,y\",plain");
}

TEST(PostgreSQLConnectTexts, SSLRetryErrorsAndNotices) {
  struct TCase {
    const char* Text;
    bool SSLWasOn;
    bool Retry;
  };
  // The same text can mean different things depending on whether SSL was on: a missing pg_hba.conf
  // entry is worth a second try only when the first went out without SSL. The answer only
  // classifies the text. For a server without SSL it is true when SSL was on, yet
  // SwitchesOnlyTowardsVerifiedTls expects OpenConnection to stop after that one try.
  const TCase cases[] = {
      {"FATAL: no pg_hba.conf entry for host", false, true},
      {"FATAL: SSL is required", false, true},
      {"FATAL: ssl required for this user", false, true},
      {"clients must use SSL", false, true},
      {"FATAL: no pg_hba.conf entry for host", true, false},
      {"server does not support SSL, but SSL was required", true, true},
      {"SSL is not enabled on the server", true, true},
      {"server does not support SSL, but SSL was required", false, false},
      {"password authentication failed", false, false},
      {"password authentication failed", true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + (c.SSLWasOn ? " (SSL on)" : " (SSL off)"));
    EXPECT_EQ(IsSSLRetryError(c.Text, c.SSLWasOn), c.Retry);
  }
  // The digit before the bar gives the setting after the switch, 1 for on and 0 for off, and the
  // rest is the text for the user.
  EXPECT_EQ(SSLAutoNotice(true), "PGSSLAUTO:1|Connection successful. SQL Larch enabled SSL "
                                 "automatically because the server rejected the unencrypted "
                                 "connection.");
  EXPECT_EQ(SSLAutoNotice(false), "PGSSLAUTO:0|Connection successful. SQL Larch disabled SSL "
                                  "automatically because the server does not accept encrypted "
                                  "connections.");
  // The flag only decides whether the postgres database is listed. Templates, databases that
  // accept no connections and those the user may not connect to stay out in both forms.
  EXPECT_EQ(DatabaseListSQL(false),
            "select datname as database_name from pg_catalog.pg_database where datallowconn and "
            "not datistemplate and has_database_privilege(datname, 'CONNECT') and datname <> "
            "'postgres' order by datname");
  EXPECT_EQ(DatabaseListSQL(true),
            "select datname as database_name from pg_catalog.pg_database where datallowconn and "
            "not datistemplate and has_database_privilege(datname, 'CONNECT') order by datname");
}

namespace {

// A database-layer connection that refuses to open with the text scripted for a TLS mode, as a
// server would, and otherwise opens the connection inside it without TLS (which the test server
// lacks): it stands for a server that accepts the mode. It keeps the parameters of every open.
class TScriptedOpenConnection final : public db::TDbConnection {
public:
  // The base class is initialised before the members, so the dialect is read from Inner while the
  // parameter still owns it; Inner must not be null. Opens belongs to the caller and must outlive
  // this object, which lets a test read the attempts after it has given the connection away.
  TScriptedOpenConnection(std::unique_ptr<db::TDbConnection> Inner,
                          std::map<db::TDbTlsMode, std::string> Refusals,
                          std::vector<db::TDbConnectParams>& Opens)
      : TDbConnection(Inner->Dialect()), FInner(std::move(Inner)), FRefusals(std::move(Refusals)),
        FOpens(Opens) {}

  void Open(const db::TDbConnectParams& Params) override {
    // Recorded before the refusal is looked up, so that failed attempts are counted too.
    FOpens.push_back(Params);
    if (const auto refusal = FRefusals.find(Params.Tls); refusal != FRefusals.end())
      throw db::EDbError(refusal->second);
    // Only the copy handed to the inner connection loses its TLS mode. The recorded parameters
    // keep what was asked for, so a test sees tmVerifyFull although the inner open was plain.
    db::TDbConnectParams plain = Params;
    plain.Tls = db::TDbTlsMode::tmDisable;
    FInner->Open(plain);
  }
  void Close() noexcept override { FInner->Close(); }
  bool Connected() const override { return FInner->Connected(); }
  std::string ServerVersionText() const override { return FInner->ServerVersionText(); }
  std::unique_ptr<db::TDbQuery> CreateQuery() override { return FInner->CreateQuery(); }
  void StartTransaction() override { FInner->StartTransaction(); }
  void Commit() override { FInner->Commit(); }
  void Rollback() override { FInner->Rollback(); }
  bool InTransaction() const override { return FInner->InTransaction(); }
  void SetAutoCommit(bool AutoCommit) override { FInner->SetAutoCommit(AutoCommit); }
  void Cancel() override { FInner->Cancel(); }

private:
  std::unique_ptr<db::TDbConnection> FInner;
  std::map<db::TDbTlsMode, std::string> FRefusals;
  std::vector<db::TDbConnectParams>& FOpens;
};

// A recorded server that answers the version query with Rows (or the error Error).
std::unique_ptr<db::TDbConnection> RecordedServer(std::vector<std::string> Rows,
                                                  const std::string& Error = "") {
  auto recorded = std::make_unique<db::TRecordedConnection>();
  db::TFixtureEntry entry;
  // Pairs the version query with the answer built below, and it is the only statement the recorded
  // server has an entry for. Code that goes on to read the catalog cannot run over it.
  entry.Sql = "select current_setting('server_version_num')::integer as server_version_num";
  db::TFieldDef column;
  column.Name = "server_version_num";
  column.DataType = db::TFieldType::ftInteger;
  // The column is set even when there are no rows. With neither rows nor an error this gives a
  // query that succeeds but returns nothing, which OnOpenAndLoad tells apart from a query that
  // fails.
  entry.Columns = {column};
  for (const std::string& row : Rows)
    entry.Rows.push_back(db::TDbRow{db::TDbCell{.Null = false, .Data = row}});
  if (!Error.empty())
    entry.Error = db::TDbErrorInfo{.Message = Error};
  recorded->AddEntries({entry});
  return recorded;
}

// Holds just enough to pass the settings checks, since a blank server name or user is refused
// before anything is opened. The host is never contacted, because the tests put a recorded server
// behind the connection.
std::unique_ptr<TPGConnection> OfflineDescription() {
  auto connection = std::make_unique<TPGConnection>();
  connection->SetServerName("db1");
  connection->Port = 5433;
  connection->SetUserName("u");
  connection->SetDatabase("sales");
  return connection;
}

} // namespace

// The version gate on open: a server outside 12..18 still opens, but is not supported, and the
// loader refuses it with the gate's text.
TEST(PostgreSQLVersionGate, OnOpenAndLoad) {
  RegisterModelClasses();
  // Opens and Supported are separate results. Version 11 opens but is not supported, so the user
  // can still be told why; a server that gives no version at all does not open.
  struct TCase {
    std::vector<std::string> Rows;
    const char* Error;
    bool Opens;
    bool Supported;
    const char* Message;
  };
  const TCase cases[] = {
      {{"110000"}, "", true, false,
       "PostgreSQL 11 is not supported. SQL Larch supports PostgreSQL 12 through 18."},
      {{"190000"}, "", true, false,
       "PostgreSQL 19 is newer than this version of SQL Larch supports. Please update SQL Larch "
       "before loading this database."},
      {{"0"}, "", true, false, "SQL Larch could not identify the PostgreSQL server version."},
      {{"120000"}, "", true, true, ""},
      {{"180003"}, "", true, true, ""},
      {{}, "", false, false,
       "SQL Larch connected to PostgreSQL but the server did not return its version."},
      {{}, "permission denied", false, false,
       "SQL Larch connected to PostgreSQL but could not identify the server version: permission "
       "denied"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rows.empty() ? std::string(c.Error) : c.Rows[0]);
    auto connection = OfflineDescription();
    TPostgreSQLPhysicalConnect connect(RecordedServer(c.Rows, c.Error));
    EXPECT_EQ(connect.OpenConnection(connection.get()), c.Opens);
    EXPECT_EQ(connect.IsSupported(), c.Supported);
    EXPECT_EQ(connect.ErrorMsg(), c.Message);
    // Only connections that opened with an unsupported version go on to a load. A failed open
    // leaves nothing to load from, and a supported version would start a catalog read that the
    // recorded server cannot answer.
    if (!c.Opens || c.Supported)
      continue;
    TPostgreSQLLoad load(&connect, nullptr);
    EXPECT_FALSE(load.LoadSchema());
    EXPECT_EQ(load.ErrorMsg(), c.Message);
    EXPECT_EQ(load.ErrorState, TErrorState::esBad);
    // The refusal is reported twice, as the loader's error text and as a single alert. The alert
    // names its object and repeats that name in front of the message, after "Within:".
    ASSERT_EQ(load.SchemaAlerts()->Count(), 1);
    EXPECT_EQ(load.SchemaAlerts()->Items(0)->ObjectName, "PostgreSQL server version");
    EXPECT_EQ(load.SchemaAlerts()->Items(0)->Msg,
              std::string("Within:PostgreSQL server version - ") + c.Message);
  }
}

// Two kinds of refusal are kept apart. Wrong use by the program, such as a connection of another
// class, throws; anything the user can put right makes LoadSchema return false with an error text
// and one alert.
TEST(PostgreSQLVersionGate, LoaderRefusals) {
  RegisterModelClasses();
  TBasePhysicalConnect other;
  try {
    TPostgreSQLLoad wrong(&other, nullptr);
    ADD_FAILURE() << "a loader over another connection was made";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Clean PostgreSQL loader requires TPostgreSQLPhysicalConnect");
  }

  // Never opened, so it was given no connection description. LoadSchema reports that as an error,
  // while calling BuildConnectionSettings directly throws, because it has no settings to return.
  TPostgreSQLPhysicalConnect unopened(RecordedServer({"150000"}));
  TPostgreSQLLoad no_details(&unopened, nullptr);
  EXPECT_FALSE(no_details.LoadSchema());
  EXPECT_EQ(no_details.ErrorMsg(), "PostgreSQL connection details are not available.");
  ASSERT_EQ(no_details.SchemaAlerts()->Count(), 1);
  EXPECT_EQ(no_details.SchemaAlerts()->Items(0)->ObjectName, "PostgreSQL connection");
  EXPECT_THROW(no_details.BuildConnectionSettings(), std::logic_error);

  // Without a database the side opens "postgres", but a load needs the user's own choice.
  auto connection = OfflineDescription();
  // A name made only of blanks counts as no database. The same description therefore opens on
  // postgres, as the recorded parameters show, and is still refused by the load.
  connection->SetDatabase("  ");
  std::vector<db::TDbConnectParams> opens;
  TPostgreSQLPhysicalConnect connect(std::make_unique<TScriptedOpenConnection>(
      RecordedServer({"150000"}), std::map<db::TDbTlsMode, std::string>{}, opens));
  ASSERT_TRUE(connect.OpenConnection(connection.get())) << connect.ErrorMsg();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].Database, "postgres");
  EXPECT_EQ(opens[0].Option("application_name"), "SQL Larch PostgreSQL");
  EXPECT_EQ(opens[0].ConnectTimeout, 15);
  TPostgreSQLLoad load(&connect, nullptr);
  EXPECT_FALSE(load.LoadSchema());
  EXPECT_EQ(load.ErrorMsg(), "Select a PostgreSQL database before loading its schema.");
  ASSERT_EQ(load.SchemaAlerts()->Count(), 1);
  EXPECT_EQ(load.SchemaAlerts()->Items(0)->ObjectName, "PostgreSQL database");
  EXPECT_EQ(load.Schema(), nullptr);

  // Settings that cannot be used never reach the server.
  connection->SetServerName(" ");
  // Emptied so that the check below sees only the second call: an empty list then proves that no
  // open was attempted.
  opens.clear();
  EXPECT_FALSE(connect.OpenConnection(connection.get()));
  EXPECT_EQ(connect.ErrorMsg(), "Enter the PostgreSQL server name or IP address.");
  EXPECT_TRUE(opens.empty());

  // The same connect object is used again, which also shows that a new failure replaces the error
  // text of the one before.
  TMySQLConnection mysql;
  EXPECT_FALSE(connect.OpenConnection(&mysql));
  EXPECT_EQ(connect.ErrorMsg(), "The connection is not a type that is expected. Following an "
                                "error of this type we recommed either check for updates or "
                                "reinstall.");
}

// What the connection does when the server turns down the first way of connecting.
TEST(PostgreSQLSSLRetry, SwitchesOnlyTowardsVerifiedTls) {
  // Walks through the retry. With SSL off, the pg_hba.conf refusal leads to a second try with
  // tmVerifyFull; if that is accepted, the connection's own UseSSL becomes true. If it is refused
  // too, the setting stays false. With SSL asked for, a refusal ends the attempt after one try, so
  // no plain connection is ever made in its place.
  RegisterModelClasses();
  const std::string hba = "FATAL: no pg_hba.conf entry for host \"10.0.0.9\", user \"u\", "
                          "database \"sales\", no encryption";
  const std::string no_ssl = "server does not support SSL, but SSL was required";
  using M = db::TDbTlsMode;
  struct TCase {
    const char* Name;
    bool UseSSL;
    std::map<M, std::string> Refusals;
    bool Opens;
    bool UseSSLAfter;
    std::vector<M> Tries;
    std::string Message;
  };
  // Refusals lists the modes the server turns down, and a mode not listed is accepted. Tries is
  // compared in full, so an extra attempt, a missing one or another order fails the case.
  const TCase cases[] = {
      {"plain connection rejected, TLS accepted", false, {{M::tmDisable, hba}}, true, true,
       {M::tmDisable, M::tmVerifyFull}, ""},
      {"plain connection rejected, TLS refused too", false,
       {{M::tmDisable, hba}, {M::tmVerifyFull, no_ssl}}, false, false,
       {M::tmDisable, M::tmVerifyFull}, "PostgreSQL connection failed: " + no_ssl},
      {"TLS asked for and refused", true, {{M::tmVerifyFull, no_ssl}}, false, true,
       {M::tmVerifyFull}, TlsRefusedMessage},
      {"wrong password is not retried", false,
       {{M::tmDisable, "FATAL: password authentication failed for user \"u\""}}, false, false,
       {M::tmDisable},
       "PostgreSQL rejected the user name or password. Check the connection details and try "
       "again."},
      {"TLS accepted at once", true, {}, true, true, {M::tmVerifyFull}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto connection = OfflineDescription();
    connection->UseSSL = c.UseSSL;
    connection->CA = "/etc/orv/ca.pem";
    std::vector<db::TDbConnectParams> opens;
    TPostgreSQLPhysicalConnect connect(
        std::make_unique<TScriptedOpenConnection>(RecordedServer({"160000"}), c.Refusals, opens));
    EXPECT_EQ(connect.OpenConnection(connection.get()), c.Opens);
    EXPECT_EQ(connect.IsSupported(), c.Opens);
    EXPECT_EQ(connection->UseSSL, c.UseSSLAfter);
    // The advice first; a failed connect then says where it went and what libpq said.
    EXPECT_EQ(connect.ErrorMsg().substr(0, c.Message.size()), c.Message);
    // An empty expected message matches any text in the prefix comparison above, because substr(0,
    // 0) is always empty. Success therefore needs this exact check that no error text is left.
    if (c.Message.empty()) {
      EXPECT_EQ(connect.ErrorMsg(), "");
    }
    std::vector<M> tries;
    for (const db::TDbConnectParams& params : opens) {
      tries.push_back(params.Tls);
      // Every TLS attempt verifies the server against the connection's CA.
      if (params.Tls == M::tmVerifyFull) {
        EXPECT_EQ(params.Option("sslrootcert"), "/etc/orv/ca.pem");
      }
    }
    EXPECT_EQ(tries, c.Tries);
  }
}


namespace {

// The factory is registered as a plain function and cannot capture a local variable, so the
// attempts are kept here where the test can count them.
std::vector<db::TDbConnectParams> g_side_opens;

// The side's physical connection over a server that takes TLS connections only.
std::unique_ptr<TBasePhysicalConnect> TlsOnlyServer(TManagePreferences*) {
  return std::make_unique<TPostgreSQLPhysicalConnect>(std::make_unique<TScriptedOpenConnection>(
      RecordedServer({"160000"}),
      std::map<db::TDbTlsMode, std::string>{
          {db::TDbTlsMode::tmDisable, "FATAL: no pg_hba.conf entry for host \"10.0.0.9\""}},
      g_side_opens));
}

} // namespace

// A connection test whose connection had to switch TLS on shows the notice, not a plain success.
TEST(PostgreSQLSSLRetry, ConnectionTestShowsTheSwitchNotice) {
  RegisterModelClasses();
  RegisterPostgreSQLLoader();
  ::setenv("SQLLARCH_USE_CLEAN_PG_LOADER", "1", 1);
  // Registered after the loader, so that this is the factory the side uses for PostgreSQL. The
  // second call of RegisterPostgreSQLLoader below follows as soon as the side is gone, before any
  // check can leave the test early.
  RegisterPhysicalConnectFactory(TLoadType::ltPostgres, &TlsOnlyServer);
  auto connection = OfflineDescription();
  // Declared outside the block, because the side's callback writes to it and the checks read it
  // after the side is destroyed.
  std::vector<std::pair<TStatusResult, std::string>> results;
  {
    TServer side(connection.get(), TConnectSide::csiSource, nullptr,
                 static_cast<const TOptions*>(nullptr));
    side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
      results.emplace_back(Status, CommandText(Data));
    };
    side.TestConnection();
  }
  RegisterPostgreSQLLoader();
  ::unsetenv("SQLLARCH_USE_CLEAN_PG_LOADER");
  // One request gives exactly one callback. The status is the normal connected one, and only the
  // text carries the switch notice; the two recorded opens are the refused plain try and the TLS
  // try that followed.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, TStatusResult::srConnected);
  EXPECT_EQ(results[0].second, SSLAutoNotice(true));
  EXPECT_TRUE(connection->UseSSL);
  EXPECT_EQ(g_side_opens.size(), 2u);
}

// Registers the model classes and the loader before each test. Description points at the database
// configured for the test server; tests that need their own objects create a database and put its
// name in afterwards.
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
  // Checks the rule on a real server, in whichever of two setups it has. Both begin with a failed
  // open that must leave UseSSL true, since clearing it would let the next connection go out
  // unencrypted.
  ORV_REQUIRE_POSTGRES(server);
  auto connection = Description(server);
  connection->UseSSL = true;
  TPostgreSQLPhysicalConnect connect;
  EXPECT_FALSE(connect.OpenConnection(connection.get()));
  EXPECT_TRUE(connection->UseSSL);
  EXPECT_FALSE(connect.IsSupported());
  // The variable names the CA file of a test server that has TLS. When it is unset or empty the
  // server is taken to have none, and only the refusal text is checked.
  const char* ca = std::getenv("ORV_PG_SSL_CA");
  if (!ca || !*ca) {
    // A server without TLS: the refusal says so, and the setting stays.
    EXPECT_EQ(connect.ErrorMsg(), TlsRefusedMessage);
    return;
  }
  // A server with TLS whose certificate the system's roots do not vouch for: refused, never
  // taken unverified or in clear; with its CA named, the line is verified and taken.
  EXPECT_NE(connect.ErrorMsg().find("certificate verify failed"), std::string::npos) << connect.ErrorMsg();
  connection->CA = ca;
  TPostgreSQLPhysicalConnect verified;
  EXPECT_TRUE(verified.OpenConnection(connection.get())) << verified.ErrorMsg();
  EXPECT_TRUE(connection->UseSSL);
}

TEST_F(PostgreSQLLoadTest, ListsDatabasesAndSchemas) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase database(server, "orv_pglists");
  database.Exec("create schema s_a; create schema s_b; create schema \"S c\"");
  // A name with a blank comes back quoted in the comma text.
  const std::string spaced = "orv pglists " + std::to_string(::getpid());
  database.ExecAdmin("drop database if exists \"" + spaced + "\"");
  database.ExecAdmin("create database \"" + spaced + "\"");

  auto connection = Description(server);
  connection->SetDatabase(database.Name());
  TPostgreSQLPhysicalConnect connect;
  // Before the connection is open both lists come back empty, and only the error text tells this
  // apart from a server with nothing to list.
  EXPECT_EQ(connect.GetDatabaseList(), "");
  EXPECT_EQ(connect.ErrorMsg(),
            "Connect to the PostgreSQL server before loading its database list.");
  EXPECT_EQ(connect.SchemaList(), "");
  EXPECT_EQ(connect.ErrorMsg(), "PostgreSQL connection is not open");

  ASSERT_TRUE(connect.OpenConnection(connection.get())) << connect.ErrorMsg();
  EXPECT_TRUE(connect.IsSupported());
  EXPECT_GE(connect.ServerVersionNum(), 120000);
  EXPECT_FALSE(connection->ActualVersion.empty());
  // Commas are added at both ends so that a search for ",name," matches a whole item, also the
  // first and the last. Without them a name would also be found inside a longer one, such as
  // "sales" in "sales_old".
  const std::string databases = "," + connect.GetDatabaseList() + ",";
  EXPECT_EQ(connect.ErrorMsg(), "");
  EXPECT_NE(databases.find("," + database.Name() + ","), std::string::npos) << databases;
  EXPECT_NE(databases.find(",\"" + spaced + "\","), std::string::npos) << databases;
  EXPECT_EQ(databases.find(",postgres,"), std::string::npos) << databases;
  EXPECT_EQ(databases.find("template"), std::string::npos) << databases;
  // Changed after the connection was opened: the setting is read when the list is asked for, so no
  // new connection is needed.
  connection->LoadSystemDatabases = true;
  EXPECT_NE(("," + connect.GetDatabaseList() + ",").find(",postgres,"), std::string::npos);

  // Names come in byte order, so the capital S sorts before the small letters. Unlike the database
  // list, a name with a blank is not quoted here.
  EXPECT_EQ(connect.SchemaList(), "S c,public,s_a,s_b");
  // The filter is a comma-separated list of quoted names to leave out. 'PUBLIC' removes public, so
  // the comparison ignores case, and of the four schemas S c and s_a remain.
  connection->SystemSchemaFilter = "'s_b','PUBLIC'";
  EXPECT_EQ(connect.SchemaList(), "S c,s_a");
  database.ExecAdmin("drop database \"" + spaced + "\"");
}

TEST_F(PostgreSQLLoadTest, ConnectErrorsAreDescribed) {
  ORV_REQUIRE_POSTGRES(server);
  // Each case takes a working description and spoils one field, so the message can only come from
  // that change.
  struct TCase {
    const char* Name;
    std::function<void(TPGConnection&)> Change;
    std::string Message;
  };
  // A port that nothing listens on: taken from the system, then let go.
  int closed_port = 0;
  {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and bind lets the system choose a free one; getsockname
    // then reads which it was. The socket never listens and is closed before the cases run.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closed_port = ntohs(address.sin_port);
    ::close(probe);
  }
  const TCase cases[] = {
      {"missing database", [](TPGConnection& c) { c.SetDatabase("orv_no_such_database_xyz"); },
       "The selected PostgreSQL database does not exist. Select a database from the list and try "
       "again."},
      {"wrong password", [](TPGConnection& c) { c.SetPassword("no-such-secret-xyz"); },
       "PostgreSQL rejected the user name or password. Check the connection details and try "
       "again."},
      {"nothing listening", [&](TPGConnection& c) { c.Port = closed_port; },
       "Could not reach PostgreSQL at " + server.Host + ":" + std::to_string(closed_port) +
           ". Check the server name, port, and that PostgreSQL accepts remote connections."},
      {"port out of range", [](TPGConnection& c) { c.Port = 70000; },
       "The PostgreSQL port must be between 1 and 65535."},
      {"no user", [](TPGConnection& c) { c.SetUserName(" "); }, "Enter the PostgreSQL user name."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto connection = Description(server);
    c.Change(*connection);
    TPostgreSQLPhysicalConnect connect;
    EXPECT_FALSE(connect.OpenConnection(connection.get()));
    // Only the beginning is compared, because further detail may follow the advice. None of these
    // failures may switch SSL on, which the last check of the loop covers.
    EXPECT_EQ(connect.ErrorMsg().substr(0, c.Message.size()), c.Message) << connect.ErrorMsg();
    EXPECT_FALSE(connect.IsSupported());
    EXPECT_FALSE(connection->UseSSL);
  }
}

// The reader's session makes itself read-only through default_transaction_read_only, so the server
// enforces it for every statement. The test reads the session settings back, tries three ways to
// write, and then looks from another connection whether anything was created.
TEST_F(PostgreSQLLoadTest, ReaderSessionIsReadOnlyAndNamed) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase database(server, "orv_pgreader");
  // Created through the test database's own connection, since the reader could not do it. It gives
  // nextval a real target, so that its failure cannot come from a missing sequence.
  database.Exec("create sequence orv_pgreader_seq");
  auto settings = database.Settings();
  TPostgreSQLDbCatalogReader reader(settings, nullptr);
  auto result = reader.Run("select current_setting('default_transaction_read_only') as ro, "
                           "current_setting('application_name') as app, $1::text as p, "
                           "current_setting('statement_timeout') as timeout",
                           {std::string("x")});
  ASSERT_EQ(result.Rows.size(), 1u);
  EXPECT_EQ(result.ColumnNames, (std::vector<std::string>{"ro", "app", "p", "timeout"}));
  EXPECT_EQ(result.Rows[0][0].value_or(""), "on");
  EXPECT_EQ(result.Rows[0][1].value_or(""), "SQL Larch PostgreSQL Probe");
  EXPECT_EQ(result.Rows[0][2].value_or(""), "x");
  EXPECT_EQ(result.Rows[0][3].value_or(""), "30s");
  // No statement of the session can write, also not one that writes from inside a block.
  for (const char* write : {"create table orv_pgreader_never (a int)",
                            "do $$ begin create table orv_pgreader_never (a int); end $$",
                            "select pg_catalog.nextval('orv_pgreader_seq')"}) {
    SCOPED_TRACE(write);
    try {
      reader.Run(write, {});
      ADD_FAILURE() << "the write went through";
    } catch (const db::EDbError& error) {
      // The text must name the read-only transaction. Accepting any error would let the test pass
      // when the write failed for another reason, such as a missing privilege.
      EXPECT_NE(std::string(error.what()).find("read-only transaction"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(database.Connect(database.Name())
                ->ExecSQL("select 1 from pg_catalog.pg_class where relname = 'orv_pgreader_never'"),
            0);
  // A result without rows still carries its column names, so callers can look up columns without
  // first checking that there are rows.
  const auto empty = reader.Run("select 1 as one where false", {});
  EXPECT_EQ(empty.ColumnNames, std::vector<std::string>{"one"});
  EXPECT_TRUE(empty.Rows.empty());
  // A blank host is refused by the constructor itself, before any statement is run.
  settings.FHost.clear();
  try {
    TPostgreSQLDbCatalogReader refused(settings, nullptr);
    ADD_FAILURE() << "a reader without a host was made";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Enter the PostgreSQL server name or IP address.");
  }
}

// Rows reach the caller one by one, and a cancel between two rows ends the statement there.
TEST_F(PostgreSQLLoadTest, ReaderStreamsRowsAndStopsWithinOneRow) {
  ORV_REQUIRE_POSTGRES(server);
  // The cancel callback counts its calls and answers true only at number cancel_at. Counting
  // starts at 1, so -1 never matches and the first stream runs to its end.
  int checks = 0, cancel_at = -1;
  TPostgreSQLDbCatalogReader reader(
      TPostgreSQLConnectionSettings::Create(server.Host, server.Port, server.Database, server.User,
                                            server.Password, TPostgreSQLSSLMode::pgsslDisable),
      [&] { return ++checks == cancel_at; });
  std::vector<std::string> seen;
  const auto keep = [&](const TPostgreSQLResultRow& Row) { seen.push_back(Row.Text("g")); };
  reader.Stream("select g::text as g from generate_series(1, 5) g", {}, keep);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // Checks: before the statement, after it opened, then before each row.
  checks = 0;
  // Check 1 comes before the statement, 2 after it opened, 3 before the first row and 4 before the
  // second. Check 5 cancels before the third row, so exactly the rows 1 and 2 were handed over.
  cancel_at = 5;
  seen.clear();
  EXPECT_THROW(reader.Stream("select g::text as g from generate_series(1, 5000000) g", {}, keep),
               EPostgreSQLProbeCancelled);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
  // The connection is usable again after the cancelled statement.
  cancel_at = -1;
  EXPECT_EQ(reader.Run("select 7 as n", {}).Rows.at(0).at(0).value_or(""), "7");
}

TEST_F(PostgreSQLLoadTest, LoadsAFixtureSchemaAndHonoursCancelBeforeTheLoad) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase database(server, "orv_pgload");
  // Two schemas with a table each, of which only sales is asked for. The counts below, one schema
  // and one table, fail if anything of hr gets through the filter.
  database.Exec("create schema sales; create schema hr;"
                "create table sales.orders (id serial primary key, note text);"
                "create view sales.v_orders as select id from sales.orders;"
                "create table hr.staff (id integer primary key)");

  auto connection = Description(server);
  connection->SetDatabase(database.Name());
  connection->SetSchemaToInclude("sales");
  TPostgreSQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(connection.get())) << connect.ErrorMsg();
  TPostgreSQLLoad load(&connect, nullptr);
  std::vector<std::string> reports;
  // The handler is set before the load because the first report, which the test checks by its
  // text, comes right at the start.
  load.OnProcess = [&](const std::string& Msg, int, int, TRunStatus&) { reports.push_back(Msg); };
  ASSERT_TRUE(load.LoadSchema()) << load.ErrorMsg();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "Starting PostgreSQL catalog load");
  auto* model = dynamic_cast<TPostgreSQLSchemaModel*>(load.Schema());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Schemas().Count(), 1);
  ASSERT_EQ(model->Tables().Count(), 1);
  EXPECT_EQ(model->Views().Count(), 1);
  // Choosing a schema marks the model as filtered, which tells it apart from the model of a whole
  // database.
  EXPECT_TRUE(model->IsFiltered);
  EXPECT_EQ(model->ServerName, server.Host);
  auto* table = dynamic_cast<TPostgreSQLModelTable*>(model->Tables()[0]);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetName(), "orders");
  EXPECT_EQ(table->Columns().Count(), 2);
  EXPECT_EQ(load.SchemaAlerts()->Count(), 0);

  // A new load over the same open connection: a finished load does not use the connection up. A
  // cancelled one returns false with a text but raises no alert and keeps no schema, because
  // stopping is not an error of the database.
  TPostgreSQLLoad cancelled(&connect, nullptr);
  // Reports are throttled, so only the first one is sure to reach the handler: cancel there.
  cancelled.OnProcess = [&](const std::string&, int, int, TRunStatus& Status) {
    Status = TRunStatus::rsCancel;
  };
  EXPECT_FALSE(cancelled.LoadSchema());
  EXPECT_EQ(cancelled.ErrorMsg(), "PostgreSQL schema load cancelled");
  EXPECT_EQ(cancelled.SchemaAlerts()->Count(), 0);
  EXPECT_EQ(cancelled.Schema(), nullptr);
  // The side's own stop flag, set before the load, is honoured the same way.
  TPostgreSQLLoad stopped(&connect, nullptr);
  stopped.StopLoad = true;
  EXPECT_FALSE(stopped.LoadSchema());
  EXPECT_EQ(stopped.ErrorMsg(), "PostgreSQL schema load cancelled");
  EXPECT_EQ(stopped.Schema(), nullptr);
}

// The reader is held up at its policy query by a lock on the policy catalog, so the cancel
// surely comes while the catalog is being read; meanwhile the load holds two sessions.
TEST_F(PostgreSQLLoadTest, CancelDuringTheCatalogReadKeepsNothing) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase database(server, "orv_pgcancel");
  database.Exec("create table t1 (id integer primary key); create view v1 as select id from t1;"
                "alter table t1 enable row level security; create policy p1 on t1 using (true)");
  auto connection = Description(server);
  connection->SetDatabase(database.Name());
  TPostgreSQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(connection.get())) << connect.ErrorMsg();
  TPostgreSQLLoad load(&connect, nullptr);

  // The lock is taken on a session of its own and before the load starts. Taken later, the reader
  // could already be past its policy query and nothing would hold it up.
  auto locker = database.Connect(database.Name());
  locker->StartTransaction();
  // Access exclusive mode conflicts with every other lock mode, including the one a plain select
  // takes, so the reader's query must wait.
  locker->ExecSQL("lock table pg_catalog.pg_policy in access exclusive mode");
  // The watcher writes this set and the flag below it; the test reads them only after join, so
  // they need no lock of their own.
  std::set<std::string> sessions;
  bool reader_waited = false;
  // The watcher needs its own thread because LoadSchema blocks this one. It polls until the reader
  // is seen waiting, then sets the stop flag and lets the reader go.
  std::thread watcher([&] {
    try {
      auto watch = database.Connect(database.Name());
      // Ends the polling even if the reader never waits, so that the lock is still released and
      // the test fails on reader_waited instead of hanging.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!reader_waited && std::chrono::steady_clock::now() < deadline) {
        auto query = watch->CreateQuery();
        query->SetSQL("select application_name, coalesce(wait_event_type, '') "
                      "from pg_catalog.pg_stat_activity where datname = current_database() "
                      "and application_name like 'SQL Larch PostgreSQL%'");
        for (query->Open(); !query->Eof(); query->Next()) {
          sessions.insert(query->AsString(0));
          // A wait event type of "Lock" means the session is blocked by another session's lock,
          // here the one on pg_policy. Once seen, the flag stays set for the rest of the pass.
          reader_waited |= query->AsString(0) == "SQL Larch PostgreSQL Probe" &&
                           query->AsString(1) == "Lock";
        }
        if (!reader_waited)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    } catch (const std::exception& error) {
      // An exception leaving a thread's function would end the whole program. Caught here, it
      // becomes a test failure, and the steps that release the load below still run.
      ADD_FAILURE() << error.what();
    }
    // Set before the lock is released. The other way round, the reader could go on and finish the
    // load before it saw the request to stop.
    load.StopLoad = true;
    locker->Rollback();
  });
  const bool loaded = load.LoadSchema();
  watcher.join();
  EXPECT_TRUE(reader_waited);
  // A set, because repeated polls see the same sessions. The two names are the physical connection
  // and the catalog reader; the locker and the watcher are not matched by the name filter in the
  // query.
  EXPECT_EQ(sessions,
            (std::set<std::string>{"SQL Larch PostgreSQL", "SQL Larch PostgreSQL Probe"}));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(load.ErrorMsg(), "PostgreSQL schema load cancelled");
  EXPECT_EQ(load.SchemaAlerts()->Count(), 0);
  EXPECT_EQ(load.Schema(), nullptr);
  // The reader's session ended with the load.
  auto watch = database.Connect(database.Name());
  // Starts at 1 only to enter the loop. The server may need a moment to end a session after the
  // client closes it, so the count is read up to 200 times with 10 ms between, about two seconds
  // in all.
  int64_t readers = 1;
  for (int attempt = 0; attempt < 200 && readers > 0; ++attempt) {
    auto query = watch->CreateQuery();
    query->SetSQL("select count(*) from pg_catalog.pg_stat_activity where datname = "
                  "current_database() and application_name = 'SQL Larch PostgreSQL Probe'");
    query->Open();
    readers = query->AsInt64(0);
    if (readers > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(readers, 0);
}

// The interactive requests of a PostgreSQL side, through the side itself.
TEST(PostgreSQLSide, InteractiveRequests) {
  ORV_REQUIRE_POSTGRES(server);
  RegisterModelClasses();
  RegisterPostgreSQLLoader();
  test::TPgTestDatabase database(server, "orv_pgside");
  database.Exec("create schema s_a; create schema s_b");
  ::setenv("SQLLARCH_USE_CLEAN_PG_LOADER", "1", 1);
  TPGConnection connection;
  connection.SetServerName(server.Host);
  connection.Port = server.Port;
  connection.SetUserName(server.User);
  connection.SetPassword(server.Password);
  connection.SetDatabase(database.Name());
  // Leaves s_b out, so the schema request below must return only public and s_a.
  connection.SystemSchemaFilter = "'s_b'";
  std::vector<std::pair<TStatusResult, std::string>> results;
  std::string databases;
  {
    // Kept in a block so that the side is gone before the results are checked. The connection, the
    // results and the list it uses are declared outside and outlive it.
    TServer side(&connection, TConnectSide::csiTarget, nullptr,
                 static_cast<const TOptions*>(nullptr));
    side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
      results.emplace_back(Status, CommandText(Data));
    };
    side.TestConnection();
    side.LoadSchemaNames();
    databases = side.LoadDatabases();
  }
  ::unsetenv("SQLLARCH_USE_CLEAN_PG_LOADER");
  // One callback for each of the three requests, in the order they were made. The checks start
  // only after the environment variable is unset, so a failed ASSERT cannot leave it set for later
  // tests.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].first, TStatusResult::srConnected);
  EXPECT_EQ(results[0].second, "Connected successfully");
  EXPECT_EQ(results[1].first, TStatusResult::srCmdSuccess);
  EXPECT_EQ(results[1].second, "public,s_a");
  EXPECT_EQ(results[2].first, TStatusResult::srCmdSuccess);
  // LoadDatabases both returns the list and reports it through the callback, and the two must
  // agree.
  EXPECT_EQ(results[2].second, databases);
  EXPECT_NE(("," + databases + ",").find("," + database.Name() + ","), std::string::npos);
  EXPECT_EQ(("," + databases + ",").find(",postgres,"), std::string::npos);
}

} // namespace orv
