/*
 * Exercises the MySQL connection class at three depths: options derived from a description with no
 * server, answers replayed from recorded JSON, and sessions on a live MariaDB. The recorded tests
 * start in RecordedConnect, which binds a description owned by the test; the connection then
 * writes lists back into it. The live tests open a connection from the description of a test
 * database, and TScriptProbe captures what a script run reports. Changes to a description show in
 * the derived options once SetConnection or OpenConnection has run again.
 */
#include "loader/mysql/mysql_physical_connect.h"

#include "core/text_compare.h"
#include "model/model_classes.h"
#include "model/sql_connection.h"
#include "mysql_test_database.h"

#include "db/fixture_file.h"
#include "db/recorded_connection.h"
#include "loader/mysql/mysql_load.h"
#include "model/schema.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace orv {

// One description is changed and bound three times, so each round also shows that options of the
// round before do not linger.
TEST(MySQLPhysicalConnect, ProviderOptionsFollowTheDescription) {
  TMySQLPhysicalConnect connect;
  TMySQLConnection info;
  info.SetServerName("db1");
  info.UseSSL = true;
  info.CA = "/etc/ca.pem";
  info.CipherList = "AES256-SHA";
  connect.SetConnection(&info);
  EXPECT_EQ(connect.ProviderOptions().at("Protocol"), "mpSSL");
  EXPECT_EQ(connect.ProviderOptions().at("SSLCACert"), "/etc/ca.pem");
  // UseSSL alone is enough for full verification; the CA adds the root certificate option. The
  // recorded TLS test gets the same mode with no CA set.
  EXPECT_EQ(connect.ConnectParams().Tls, db::TDbTlsMode::tmVerifyFull);
  EXPECT_EQ(connect.ConnectParams().Option("sslrootcert"), "/etc/ca.pem");
  EXPECT_EQ(connect.ConnectParams().Option("sslcipher"), "AES256-SHA");
  // Nothing above sets a timeout, so 180 is what an untouched description yields.
  EXPECT_EQ(connect.ConnectParams().ConnectTimeout, 180);

  // UseSSL and CA are still set here. The tunnel changes the protocol to mpSSLHttp and keeps the
  // CA out of the provider options.
  info.UseTunnel = true;
  info.URL = "https://tunnel/";
  connect.SetConnection(&info);
  EXPECT_EQ(connect.ProviderOptions().at("Protocol"), "mpSSLHttp");
  EXPECT_EQ(connect.ProviderOptions().count("SSLCACert"), 0u);
  EXPECT_EQ(connect.ProviderOptions().at("HttpUrl"), "https://tunnel/");

  // CA and CipherList keep their values, yet with UseSSL off the mode is tmDisable. Compression is
  // spelled differently in the two option sets: "true" for the provider, "1" for the connect
  // parameters.
  info.UseTunnel = false;
  info.UseSSL = false;
  info.UseCompression = true;
  connect.SetConnection(&info);
  EXPECT_EQ(connect.ProviderOptions().at("Protocol"), "mpTCP");
  EXPECT_EQ(connect.ProviderOptions().at("Compress"), "true");
  EXPECT_EQ(connect.ConnectParams().Tls, db::TDbTlsMode::tmDisable);
  EXPECT_EQ(connect.ConnectParams().Option("compress"), "1");
}

TEST(MySQLPhysicalConnect, ATunnelIsRefusedAndAnotherKindIsNotBound) {
  TMySQLPhysicalConnect connect;
  TMySQLConnection info;
  info.UseTunnel = true;
  EXPECT_FALSE(connect.OpenConnection(&info));
  EXPECT_EQ(connect.ErrorMsg(), kMySQLTunnelRefused);

  RegisterModelClasses();
  TSQLConnection other;
  // A description of the base class is refused, and its message replaces the tunnel message left
  // by the call before.
  EXPECT_FALSE(connect.OpenConnection(&other));
  EXPECT_EQ(connect.ErrorMsg(),
            "The connection is not a type that is expected. Following an error of this type we "
            "recommed either check for updates or reinstall.");
  EXPECT_EQ(connect.ServerVerAsTxt(TSQLServerVersion::svNA), "Unknown Server");
  // Text of nothing but blanks and line breaks gives false, here with no session open.
  EXPECT_FALSE(connect.ExecuteQuery("  \r\n ", 0));
}

// A connection to a recorded server that answers with the fixture text Json.
static std::unique_ptr<TMySQLPhysicalConnect> RecordedConnect(const std::string& Json,
                                                              TMySQLConnection& Info) {
  // The entries go in first, because the recorded connection is moved into the MySQL connection on
  // the next line and is no longer reachable through this pointer.
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->AddEntries(db::ParseFixture(Json, "inline"));
  auto connect = std::make_unique<TMySQLPhysicalConnect>(std::move(recorded));
  // The JSON of the callers holds just statements and their answers, so the dialect and server
  // version are supplied here.
  connect->DriverOptions = {{"dialect", "MySQL"}, {"server_version", "8.0.36"}};
  Info.SetServerName("recorded");
  Info.SetDatabase("shop");
  // Results such as CollationList are later written into Info, so it must outlive the returned
  // connection. The tests ensure this by declaring it first.
  connect->SetConnection(&Info);
  return connect;
}

TEST(MySQLPhysicalConnectRecorded, TheServerDefaultsGiveTheCollationsOnASecondLine) {
  TMySQLConnection info;
  auto connect = RecordedConnect(R"([
    {"sql": "SHOW CHARACTER SET;",
     "columns": [{"name": "Charset"}, {"name": "Description"}, {"name": "Default collation"},
                 {"name": "Maxlen"}],
     "rows": [["latin1", "cp1252 West European", "latin1_swedish_ci", 1],
              ["utf8mb4", "UTF-8 Unicode", "utf8mb4_0900_ai_ci", 4]]}])",
                                 info);
  // Each row is used twice. The latin1 row gives "latin1 - cp1252 West European" before the \r and
  // "latin1_swedish_ci - cp1252 West European" after it, with semicolons between the entries of a
  // half.
  EXPECT_EQ(connect->GetServerDefaults(),
            "latin1 - cp1252 West European;utf8mb4 - UTF-8 Unicode\r"
            "latin1_swedish_ci - cp1252 West European;utf8mb4_0900_ai_ci - UTF-8 Unicode");
}

TEST(MySQLPhysicalConnectRecorded, CharacterSetsAndAFailingPacketSize) {
  TMySQLConnection info;
  auto connect = RecordedConnect(R"([
    {"sql": "SHOW CHARACTER SET;",
     "columns": [{"name": "Charset"}, {"name": "Description"}, {"name": "Default collation"},
                 {"name": "Maxlen"}],
     "rows": [["latin1", "cp1252 West European", "latin1_swedish_ci", 1],
              ["utf8mb4", "UTF-8 Unicode", "utf8mb4_0900_ai_ci", 4]]},
    {"sql": "SHOW VARIABLES LIKE 'max_allowed_packet'",
     "error": {"message": "Access denied", "code": 1227}}])",
                                 info);
  // The return value is the character set list; the default collations from the same rows go into
  // the description.
  EXPECT_EQ(connect->GetCollationList(), "latin1 - cp1252 West European;utf8mb4 - UTF-8 Unicode");
  EXPECT_EQ(info.CollationList,
            "latin1_swedish_ci - cp1252 West European;utf8mb4_0900_ai_ci - UTF-8 Unicode");
  // A refused variable does not throw out of the call: the size becomes -1 and the database is
  // left unconnected.
  connect->Set_MaxPacket();
  EXPECT_EQ(connect->MaxPacketSize, -1);
  EXPECT_FALSE(connect->DB()->Connected());
}

// The lists for the connection dialogs: information_schema is left out in any letter case,
// the other system databases stay; a list the server refuses is told with its reason.
TEST(MySQLPhysicalConnectRecorded, TheDialogListsAndTheirFailures) {
  TMySQLConnection info;
  info.LoadSystemDatabases = false;
  auto connect = RecordedConnect(R"([
    {"sql": "SHOW DATABASES",
     "columns": [{"name": "Database"}],
     "rows": [["INFORMATION_SCHEMA"], ["Information_Schema"], ["mysql"], ["performance_schema"],
              ["shop"], ["sys"]]}])",
                                 info);
  // Of the six recorded rows the two spellings of information_schema drop out; the other four keep
  // their order, joined by commas.
  EXPECT_EQ(connect->GetDatabaseList(), "mysql,performance_schema,shop,sys");
  EXPECT_EQ(connect->ErrorMsg(), "");

  TMySQLConnection refused_info;
  auto refused = RecordedConnect(R"([
    {"sql": "SHOW DATABASES", "error": {"message": "Access denied for user", "code": 1227}},
    {"sql": "SHOW CHARACTER SET;", "error": {"message": "Access denied for user", "code": 1227}}])",
                                 refused_info);
  // The two lists fail differently. The database list returns an empty string and puts a fixed
  // prefix, a bar and the server's reason into ErrorMsg, while the collation list returns a fixed
  // text as its result and leaves CharSetList empty.
  EXPECT_EQ(refused->GetDatabaseList(), "");
  EXPECT_EQ(refused->ErrorMsg().rfind("Cannot load the list of databases|", 0), 0u) << refused->ErrorMsg();
  EXPECT_NE(refused->ErrorMsg().find("Access denied for user"), std::string::npos) << refused->ErrorMsg();
  EXPECT_EQ(refused->GetCollationList(), "Failed to retrieve data");
  EXPECT_EQ(refused_info.CharSetList, "");
}

// An empty Ssl_cipher means the session is not encrypted, and the value of have_ssl then picks the
// alert. The load must stop with exactly that one alert.
TEST(MySQLPhysicalConnectRecorded, ASessionWithoutTLSFailsTheLoadWithTheServersReason) {
  struct TCase {
    const char* HaveSSL;
    const char* Alert;
  } cases[] = {
      {"DISABLED", "You requested an SSL connection and the server has returned DISABLED. To "
                   "continue disable SSL."},
      {"YES", "You requested an SSL connection and the server has returned an empty Cipher "
              "value. To continue disable SSL."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.HaveSSL);
    TMySQLConnection info;
    info.UseSSL = true;
    // The doubled braces are escapes for fmt::format; the single {} in the have_ssl row receives
    // the value of the case.
    auto connect = RecordedConnect(fmt::format(R"([
      {{"sql": "SHOW STATUS LIKE 'Ssl_cipher';", "columns": [{{"name": "n"}}, {{"name": "v"}}],
        "rows": [["Ssl_cipher", ""]]}},
      {{"sql": "SHOW GLOBAL VARIABLES LIKE 'have_ssl';",
        "columns": [{{"name": "n"}}, {{"name": "v"}}], "rows": [["have_ssl", "{}"]]}}])",
                                               c.HaveSSL),
                                   info);
    EXPECT_EQ(connect->ConnectParams().Tls, db::TDbTlsMode::tmVerifyFull);
    TMySQLLoad loader(connect.get(), nullptr);
    EXPECT_FALSE(loader.LoadSchema());
    ASSERT_EQ(loader.SchemaAlerts()->Count(), 1);
    EXPECT_EQ(loader.SchemaAlerts()->Items(0)->Msg,
              std::string("Within:MySQL Load Schema - ") + c.Alert);
    EXPECT_EQ(connect->SSLDisabled, std::string(c.HaveSSL) == "DISABLED");
  }
}

// The empty fixture gives the live tests a suite of their own, since googletest does not let TEST
// and TEST_F share a suite name.
class MySQLPhysicalConnectServer : public ::testing::Test {};

TEST_F(MySQLPhysicalConnectServer, ClassifiesListsAndReadsServerFacts) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  auto info = database.Connection();
  info->LoadSystemDatabases = false;
  TMySQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(info.get())) << connect.ErrorMsg();
  EXPECT_EQ(connect.GetServerVersion(), TMySQLVersion::svMaria);
  EXPECT_TRUE(connect.IsMariaDB());
  EXPECT_TRUE(connect.IsSupported());
  EXPECT_TRUE(ContainsText(info->ActualVersion, "MariaDB"));
  EXPECT_EQ(connect.SchemaList(), database.Name);

  const std::string databases = connect.GetDatabaseList();
  // The added commas make the name match a whole entry: "shop" would not be found in ",shop2,".
  EXPECT_TRUE(ContainsText("," + databases + ",", "," + database.Name + ","));
  EXPECT_TRUE(ContainsText(databases, "mysql"));
  EXPECT_FALSE(ContainsText(databases, "information_schema"));
  // The flag is read on each call, so the open connection follows the change without being bound
  // again.
  info->LoadSystemDatabases = true;
  EXPECT_TRUE(ContainsText(connect.GetDatabaseList(), "information_schema"));

  const std::string charsets = connect.GetCollationList();
  EXPECT_EQ(charsets, info->CharSetList);
  EXPECT_TRUE(ContainsText(info->CharSetList, "utf8mb4 - UTF-8 Unicode"));
  // The collation list holds the default of each character set, so this line relies on a server
  // whose default for utf8mb4 is utf8mb4_general_ci.
  EXPECT_TRUE(ContainsText(info->CollationList, "utf8mb4_general_ci - UTF-8 Unicode"));

  connect.Set_MaxPacket();
  // The real value depends on the server's settings, so just a lower bound is checked; it also
  // rules out the -1 of a failed read.
  EXPECT_GT(connect.MaxPacketSize, 1024);
}

TEST_F(MySQLPhysicalConnectServer, SSLIsRequiredAtTheHandshake) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  auto info = database.Connection();
  info->UseSSL = true;
  TMySQLPhysicalConnect connect;
  // Without the test CA the server's certificate does not verify against the system's roots
  // (and a server without TLS offers none): the open must fail, never fall back to a plain
  // session.
  EXPECT_FALSE(connect.OpenConnection(info.get()));
  EXPECT_FALSE(connect.ErrorMsg().empty());
  EXPECT_FALSE(ContainsText(connect.ErrorMsg(), server.Password));
}

// Records the rows a script run hands to its consumer, answering with Answer on errors.
class TScriptProbe : public TMySQLPhysicalConnect {
public:
  // With this default a reported error keeps its status and the script goes on; dsPleaseStop ends
  // it.
  TDataStatus Answer = TDataStatus::dsError;
  struct TRow {
    std::string Msg;
    int Icon;
    int64_t Pos;
  };
  // Rows pile up over several ExecuteQuery calls and are not cleared between them.
  std::vector<TRow> Rows;

protected:
  // Status goes in and comes back out. It is replaced just for an error, so Answer cannot turn a
  // successful row into a stop.
  void SetExecRow(const std::string& Msg, int Icon, int64_t Pos, TDataStatus& Status) override {
    Rows.push_back({Msg, Icon, Pos});
    if (Status == TDataStatus::dsError)
      Status = Answer;
  }
};

TEST_F(MySQLPhysicalConnectServer, AFailedStatementGoesOnUnlessTheConsumerStops) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  auto info = database.Connection();
  TScriptProbe connect;
  ASSERT_TRUE(connect.OpenConnection(info.get())) << connect.ErrorMsg();
  EXPECT_TRUE(connect.ExecuteQuery("CREATE TABLE t1 (id INT)", 4));
  ASSERT_EQ(connect.Rows.size(), 1u);
  EXPECT_EQ(connect.Rows[0].Msg, "Command executed");
  EXPECT_EQ(connect.Rows[0].Pos, 4);

  // The table exists by now, so the statement fails, yet the call returns true because the
  // consumer did not ask to stop. The row carries position 0, and the offset appears in the
  // message as a line counted from one: 4 becomes Line:5.
  EXPECT_TRUE(connect.ExecuteQuery("CREATE TABLE t1 (id INT)", 4));
  ASSERT_EQ(connect.Rows.size(), 2u);
  EXPECT_EQ(connect.Rows[1].Icon, 1);
  EXPECT_EQ(connect.Rows[1].Pos, 0);
  EXPECT_TRUE(ContainsText(connect.ErrorMsg(), "already exists (Line:5)\r\nIn: CREATE TABLE t1"));

  // The same failing statement now returns false; the consumer's answer is the sole difference
  // that matters.
  connect.Answer = TDataStatus::dsPleaseStop;
  EXPECT_FALSE(connect.ExecuteQuery("CREATE TABLE t1 (id INT)", 0));

  // The statement itself is valid, so the false result comes from the stop flag.
  connect.SetStopDataLoad(true);
  EXPECT_FALSE(connect.ExecuteQuery("SELECT 1", 0));
  EXPECT_EQ(connect.ErrorMsg(), "Cancelled by user");
}

TEST_F(MySQLPhysicalConnectServer, SSLWithTheServersCAConnectsAndLoads) {
  ORV_REQUIRE_MARIADB(server);
  const char* ca = std::getenv("ORV_MY_SSL_CA");
  if (ca == nullptr || *ca == '\0')
    GTEST_SKIP() << "the test MariaDB runs without TLS";
  test::TMySQLTestDatabase database(server);
  database.Exec("CREATE TABLE t (id INT)");
  auto info = database.Connection();
  info->UseSSL = true;
  info->CA = ca;
  TMySQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(info.get())) << connect.ErrorMsg();
  EXPECT_TRUE(connect.IsSSLActive());
  // Opening the connection writes the negotiated cipher and protocol version back into the
  // description.
  EXPECT_FALSE(info->SSL_Cipher.empty());
  EXPECT_TRUE(info->SSL_Version.starts_with("TLS")) << info->SSL_Version;
  // A load over it passes its own TLS check.
  TMySQLLoad loader(&connect, nullptr);
  ASSERT_TRUE(loader.LoadSchema());
  EXPECT_EQ(loader.Schema()->Tables().Count(), 1);

  // A CA that did not sign the server's certificate is refused at the handshake.
  info->CA = (std::filesystem::path(ca).parent_path() / "server.pem").string();
  TMySQLPhysicalConnect other;
  EXPECT_FALSE(other.OpenConnection(info.get()));
}

TEST_F(MySQLPhysicalConnectServer, AStatementPastTheCommandTimeOutFailsAndEndsTheScript) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  auto info = database.Connection();
  TScriptProbe connect;
  // Binding without opening shows the default limit of 180; OpenConnection below derives the
  // options again and picks up the 1.
  connect.SetConnection(info.get());
  EXPECT_EQ(connect.ConnectParams().Option("statement_timeout"), "180");
  info->SetCommandTimeout(1);
  ASSERT_TRUE(connect.OpenConnection(info.get())) << connect.ErrorMsg();
  EXPECT_EQ(connect.ConnectParams().Option("statement_timeout"), "1");
  EXPECT_TRUE(connect.ExecuteQuery("SELECT SLEEP(0.2)", 0));
  const auto start = std::chrono::steady_clock::now();
  // Eight seconds exceed the limit of one, while the 0.2 seconds above stay under it. Answer is
  // still dsError, which lets a script continue after an ordinary failure, but a timeout returns
  // false regardless.
  EXPECT_FALSE(connect.ExecuteQuery("SELECT SLEEP(8)", 2));
  // Finishing under 6 seconds proves the 8 second sleep was cut short, with room for a slow
  // machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_TRUE(ContainsText(connect.ErrorMsg(), "(Line:3)")) << connect.ErrorMsg();
  // The statement was stopped on the server too, not left running there.
  bool still_running = true;
  // The server may need a moment to drop the statement, so it is polled up to 50 times, 100 ms
  // apart, for about 5 seconds.
  for (int i = 0; i < 50 && still_running; ++i) {
    auto rows = database.Admin().CreateQuery();
    // The comparison is for the whole text, so this query does not count itself, and it must stay
    // identical to the statement run above.
    rows->SetSQL("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = 'SELECT SLEEP(8)'");
    rows->Open();
    still_running = rows->AsInt64(0) > 0;
    if (still_running)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(still_running);
}

} // namespace orv
