// The SQL Server connection over the recorded 2019 catalog: its version asked once, the texts it
// names versions and drivers by, a slow connect, the schema list and its failure texts.

#include "sql_load_fixture.h"

#include "loader/sqlserver/sql_server_version.h"

namespace orv {
namespace {

using test::TSQLLoadFixture;

class SQLPhysicalConnectTest : public TSQLLoadFixture {};

TEST_F(SQLPhysicalConnectTest, TheVersionIsAskedOnceAndCached) {
  auto connect = Connect();
  ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
  EXPECT_EQ(connect->ServerVersion(), TSQLServerVersion::sv19);
  EXPECT_EQ(connect->ServerVersion(), TSQLServerVersion::sv19);
  EXPECT_TRUE(connect->IsSupported());
  EXPECT_EQ(Sent("SELECT SERVERPROPERTY('productversion')").size(), 1u);
  EXPECT_FALSE(info.ActualVersion.empty()) << "the description learns the version text";
  EXPECT_EQ(info.ActualVersion, connect->ActualVersion);
}

TEST_F(SQLPhysicalConnectTest, VersionsAndDriversHaveTheirDisplayTexts) {
  using enum TSQLServerVersion;
  const std::pair<TSQLServerVersion, const char*> versions[] = {
      {svNA, "Unknown Server"},
      {sv7, "SQL Server 7.0"},
      {sv8, "SQL Server 2000"},
      {sv9, "SQL Server 2005"},
      {svAZ, "Windows Azure SQL Database"},
      {sv10, "SQL Server 2008"},
      {svAZ12, "Windows Azure SQL Database V12"},
      {sv11, "SQL Server 2012"},
      {sv14, "SQL Server 2014"},
      {sv16, "SQL Server 2016"},
      {sv17, "SQL Server 2017"},
      {sv19, "SQL Server 2019"},
      {sv22, "SQL Server 2022"},
      {sv25, "SQL Server 2025"},
  };
  auto connect = Connect();
  for (const auto& [version, text] : versions) {
    SCOPED_TRACE(text);
    EXPECT_EQ(connect->ServerVerAsTxt(version), text);
  }
  const std::pair<TADODriverType, const char*> drivers[] = {
      {TADODriverType::adtUnknown, "Unknown"},
      {TADODriverType::adtOLEDB, "Default OLE DB"},
      {TADODriverType::adtNative10, "Native Client 10"},
      {TADODriverType::adtNative11, "Native Client 11"},
      {TADODriverType::adtNative12, "Native Client 12"},
      {TADODriverType::adtMSOLEDB, "Microsoft OLE DB"},
  };
  connect->SetConnection(&info);
  for (const auto& [driver, text] : drivers) {
    SCOPED_TRACE(text);
    info.DriverType = driver;
    // The stored driver kind is named first, then the driver this build really uses.
    EXPECT_EQ(connect->GetDriverDescription(), std::string(text) + ", ODBC (FreeTDS)");
  }
}

TEST_F(SQLPhysicalConnectTest, AConnectOfMoreThanThreeSecondsIsSlow) {
  for (const uint32_t took : {3000u, 3001u}) {
    SCOPED_TRACE(took);
    auto connect = Connect();
    info.IsSlowConnect = false;
    uint32_t now = 100;
    connect->TickCount = [&] {
      const uint32_t at = now;
      now += took;
      return at;
    };
    ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
    EXPECT_EQ(info.IsSlowConnect, took > 3000);
  }
}

TEST_F(SQLPhysicalConnectTest, TheSchemaListOrItsFailureText) {
  auto connect = Connect(FixtureWith("select s.name from sys.schemas", [](db::TFixtureEntry& E) {
    E.Rows = {{db::TDbCell{false, "dbo"}}, {db::TDbCell{true, ""}}, {db::TDbCell{false, "sales"}}};
  }));
  ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
  EXPECT_EQ(connect->SchemaList(), "dbo,sales") << "a Null name is left out";

  auto failing = Connect(FixtureWith("select s.name from sys.schemas", [](db::TFixtureEntry& E) {
    E.Error = db::TDbErrorInfo{};
    E.Error->Message = "VIEW DEFINITION permission denied";
  }));
  ASSERT_TRUE(failing->OpenConnection(&info)) << failing->ErrorMsg();
  EXPECT_EQ(failing->SchemaList(), "Error during list load.");
}

TEST_F(SQLPhysicalConnectTest, ConnectFailuresNameTheirCause) {
  // An encrypted connection that fails says so, and names the server.
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
  recorded->RefuseDatabase("Sales's", "certificate verify failed");
  TSQLPhysicalConnect connect(std::move(recorded));
  info.Encrypt = true;
  EXPECT_FALSE(connect.OpenConnection(&info));
  EXPECT_EQ(connect.ErrorMsg(), "Cannot connect to SQL Server sqlhost|certificate verify failed\r\n"
                                "Encrypted connection is active - see project options");
  EXPECT_EQ(info.LastErrorMsg(), connect.ErrorMsg());

  // A connection whose database connection was handed away cannot be bound again.
  auto bare = Connect();
  (void)bare->TakeDB();
  bare->SetConnection(&info);
  EXPECT_EQ(bare->ErrorMsg(), "Internal Error - Database connection not created");
}

} // namespace
} // namespace orv
