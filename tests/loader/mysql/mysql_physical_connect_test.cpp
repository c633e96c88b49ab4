#include "loader/mysql/mysql_physical_connect.h"

#include "core/text_compare.h"
#include "model/model_classes.h"
#include "model/sql_connection.h"
#include "mysql_test_database.h"

#include <gtest/gtest.h>

namespace orv {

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
  EXPECT_EQ(connect.ConnectParams().Tls, db::TDbTlsMode::tmVerifyFull);
  EXPECT_EQ(connect.ConnectParams().Option("sslrootcert"), "/etc/ca.pem");
  EXPECT_EQ(connect.ConnectParams().Option("sslcipher"), "AES256-SHA");
  EXPECT_EQ(connect.ConnectParams().ConnectTimeout, 180);

  info.UseTunnel = true;
  info.URL = "https://tunnel/";
  connect.SetConnection(&info);
  EXPECT_EQ(connect.ProviderOptions().at("Protocol"), "mpSSLHttp");
  EXPECT_EQ(connect.ProviderOptions().count("SSLCACert"), 0u);
  EXPECT_EQ(connect.ProviderOptions().at("HttpUrl"), "https://tunnel/");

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
  EXPECT_FALSE(connect.OpenConnection(&other));
  EXPECT_EQ(connect.ErrorMsg(),
            "The connection is not a type that is expected. Following an error of this type we "
            "recommed either check for updates or reinstall.");
  EXPECT_EQ(connect.ServerVerAsTxt(TSQLServerVersion::svNA), "Unknown Server");
  EXPECT_FALSE(connect.ExecuteQuery("  \r\n ", 0));
}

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
  EXPECT_TRUE(ContainsText("," + databases + ",", "," + database.Name + ","));
  EXPECT_TRUE(ContainsText(databases, "mysql"));
  EXPECT_FALSE(ContainsText(databases, "information_schema"));
  info->LoadSystemDatabases = true;
  EXPECT_TRUE(ContainsText(connect.GetDatabaseList(), "information_schema"));

  const std::string charsets = connect.GetCollationList();
  EXPECT_EQ(charsets, info->CharSetList);
  EXPECT_TRUE(ContainsText(info->CharSetList, "utf8mb4 - UTF-8 Unicode"));
  EXPECT_TRUE(ContainsText(info->CollationList, "utf8mb4_general_ci - UTF-8 Unicode"));

  connect.Set_MaxPacket();
  EXPECT_GT(connect.MaxPacketSize, 1024);
}

TEST_F(MySQLPhysicalConnectServer, SSLIsRequiredAtTheHandshake) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  auto info = database.Connection();
  info->UseSSL = true;
  TMySQLPhysicalConnect connect;
  // The test server offers no certificate that verifies: the open must fail, never fall back
  // to a plain session.
  EXPECT_FALSE(connect.OpenConnection(info.get()));
  EXPECT_FALSE(connect.ErrorMsg().empty());
  EXPECT_FALSE(ContainsText(connect.ErrorMsg(), server.Password));
}

// Records the rows a script run hands to its consumer, answering with Answer on errors.
class TScriptProbe : public TMySQLPhysicalConnect {
public:
  TDataStatus Answer = TDataStatus::dsError;
  struct TRow {
    std::string Msg;
    int Icon;
    int64_t Pos;
  };
  std::vector<TRow> Rows;

protected:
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

  EXPECT_TRUE(connect.ExecuteQuery("CREATE TABLE t1 (id INT)", 4));
  ASSERT_EQ(connect.Rows.size(), 2u);
  EXPECT_EQ(connect.Rows[1].Icon, 1);
  EXPECT_EQ(connect.Rows[1].Pos, 0);
  EXPECT_TRUE(ContainsText(connect.ErrorMsg(), "already exists (Line:5)\r\nIn: CREATE TABLE t1"));

  connect.Answer = TDataStatus::dsPleaseStop;
  EXPECT_FALSE(connect.ExecuteQuery("CREATE TABLE t1 (id INT)", 0));

  connect.SetStopDataLoad(true);
  EXPECT_FALSE(connect.ExecuteQuery("SELECT 1", 0));
  EXPECT_EQ(connect.ErrorMsg(), "Cancelled by user");
}

} // namespace orv
