// The SQL Server connection over the recorded 2019 catalog: its version asked once, the texts it
// names versions and drivers by, a slow connect, the schema list and its failure texts.

#include "sql_load_fixture.h"

#include "loader/sqlserver/sql_server_version.h"

namespace orv {
namespace {

using test::TSQLLoadFixture;

// The base fixture describes "sqlhost" with database "Sales's" and a SQL sign-in. Connect() points
// Recorded at the newest connection, so Sent() reports on the one made last; a check of sent
// statements has to come before the next Connect().
class SQLPhysicalConnectTest : public TSQLLoadFixture {
protected:
  /// The fixture with the server's version and edition row changed.
  static std::vector<db::TFixtureEntry> WithServer(const std::string& Version,
                                                   const std::string& Edition) {
    // Only the first two cells of the row are replaced; the rest of the recorded catalog still
    // answers as the 2019 server did.
    return FixtureWith("SELECT SERVERPROPERTY('productversion')", [&](db::TFixtureEntry& E) {
      E.Rows[0][0] = db::TDbCell{false, Version};
      E.Rows[0][1] = db::TDbCell{false, Edition};
    });
  }
};

TEST_F(SQLPhysicalConnectTest, TheVersionIsAskedOnceAndCached) {
  auto connect = Connect();
  ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
  EXPECT_EQ(connect->ServerVersion(), TSQLServerVersion::sv19);
  EXPECT_EQ(connect->ServerVersion(), TSQLServerVersion::sv19);
  EXPECT_TRUE(connect->IsSupported());
  // The count covers the opening and both ServerVersion() calls, so a second query from any of
  // them would show here.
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
  // ServerVerAsTxt works on its argument, so the connection need not be opened for this loop.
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
  // The description of the driver is read from the bound connection, so binding comes first. Later
  // changes to info.DriverType are seen without binding again.
  connect->SetConnection(&info);
  for (const auto& [driver, text] : drivers) {
    SCOPED_TRACE(text);
    info.DriverType = driver;
    // The stored driver kind is named first, then the driver this build really uses.
    EXPECT_EQ(connect->GetDriverDescription(), std::string(text) + ", ODBC (FreeTDS)");
  }
}

// The limit is exclusive: 3000 ms is not slow, 3001 ms is.
TEST_F(SQLPhysicalConnectTest, AConnectOfMoreThanThreeSecondsIsSlow) {
  for (const uint32_t took : {3000u, 3001u}) {
    SCOPED_TRACE(took);
    auto connect = Connect();
    // Both rounds share info, so the flag is reset to keep a result from one round out of the
    // other.
    info.IsSlowConnect = false;
    uint32_t now = 100;
    // Each reading returns the current time and then moves the clock on by took: 100 first, then
    // 3100 or 3101. The difference is right only for two readings in a row; one more reading
    // between them would double it.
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
    // The first member of a cell is its null flag, so the middle row is a schema whose name is
    // NULL.
    E.Rows = {{db::TDbCell{false, "dbo"}}, {db::TDbCell{true, ""}}, {db::TDbCell{false, "sales"}}};
  }));
  ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
  EXPECT_EQ(connect->SchemaList(), "dbo,sales") << "a Null name is left out";

  auto failing = Connect(FixtureWith("select s.name from sys.schemas", [](db::TFixtureEntry& E) {
    // The error is an optional and must hold a value before its message can be set.
    E.Error = db::TDbErrorInfo{};
    E.Error->Message = "VIEW DEFINITION permission denied";
  }));
  // Opening still succeeds because the error belongs to the schema query alone. The caller then
  // gets a fixed text in place of the list, without the server's own message.
  ASSERT_TRUE(failing->OpenConnection(&info)) << failing->ErrorMsg();
  EXPECT_EQ(failing->SchemaList(), "Error during list load.");
}

TEST_F(SQLPhysicalConnectTest, ConnectFailuresNameTheirCause) {
  // An encrypted connection that fails says so, and names the server.
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
  // The name has to equal the database in the fixture's description for the refusal to apply.
  recorded->RefuseDatabase("Sales's", "certificate verify failed");
  TSQLPhysicalConnect connect(std::move(recorded));
  info.Encrypt = true;
  EXPECT_FALSE(connect.OpenConnection(&info));
  // The text is made of a headline naming the server, a bar, the driver's message and, because
  // Encrypt is set, the hint on a line of its own.
  EXPECT_EQ(connect.ErrorMsg(), "Cannot connect to SQL Server sqlhost|certificate verify failed\r\n"
                                "Encrypted connection is active - see project options");
  EXPECT_EQ(info.LastErrorMsg(), connect.ErrorMsg());

  // A connection whose database connection was handed away cannot be bound again.
  auto bare = Connect();
  (void)bare->TakeDB();
  // Binding reports the missing database connection through ErrorMsg().
  bare->SetConnection(&info);
  EXPECT_EQ(bare->ErrorMsg(), "Internal Error - Database connection not created");
}

// The recorded connection answers by statement text, so each row's Sql is both the expected
// statement and the key to its answer. Version 15 reads sys.databases and version 8 reads
// master.dbo.sysdatabases; the system flag only removes the Where line.
TEST_F(SQLPhysicalConnectTest, TheDatabaseListQuotesEveryNameAndLeavesTheSystemOnesOut) {
  struct TCase {
    const char* Version;
    bool System;
    std::string Sql;
  };
  const TCase cases[] = {
      {"15.0.2000.5", false,
       "Select name From sys.databases WITH (NOLOCK)\nWhere Not name in ('master', 'model', "
       "'msdb', 'tempdb')\nOrder By name"},
      {"15.0.2000.5", true, "Select name From sys.databases WITH (NOLOCK)\nOrder By name"},
      {"8.00.2039", false,
       "Select name From master.dbo.sysdatabases WITH (NOLOCK)\nWhere Not name in ('master', "
       "'model', 'msdb', 'tempdb')\nOrder By name"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sql);
    std::vector<db::TFixtureEntry> entries = WithServer(c.Version, "Standard Edition");
    db::TFixtureEntry list;
    list.Sql = c.Sql;
    list.Columns.push_back({"name", db::TFieldType::ftWideString, 128, 0, 0, "sysname"});
    list.Rows = {{db::TDbCell{false, "Sales"}}, {db::TDbCell{false, "a\"b"}}};
    entries.push_back(list);
    auto connect = Connect(entries);
    // The choice is taken from the description, so it is set before the list is asked for.
    info.LoadSystemDatabases = c.System;
    ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
    // Quotes inside a name are doubled, so a"b becomes "a""b" and a comma in a name could not be
    // taken for the separator.
    EXPECT_EQ(connect->GetDatabaseList(), "\"Sales\",\"a\"\"b\"");
    EXPECT_EQ(connect->ErrorMsg(), "");
  }
  info.LoadSystemDatabases = false;
  // This catalog has no entry for the list statement, so the query fails: the list is empty and
  // the reason is in ErrorMsg().
  auto refused = Connect();
  ASSERT_TRUE(refused->OpenConnection(&info));
  EXPECT_EQ(refused->GetDatabaseList(), "");
  // A rfind from position 0 tests the beginning only; the detail after the bar is left open.
  EXPECT_EQ(refused->ErrorMsg().rfind(
                "Connection or Query error while attempting to load the list of databases|", 0),
            0u)
      << refused->ErrorMsg();
}

TEST_F(SQLPhysicalConnectTest, OlderAndAzureServersAnswerTheDatabaseQuestionsByTheirVersion) {
  // SQL Server 2000 keeps no database state to ask.
  auto legacy = Connect(WithServer("8.00.2039", "Standard Edition"));
  ASSERT_TRUE(legacy->OpenConnection(&info));
  // The empty answer comes without a query, which the next check confirms.
  EXPECT_EQ(legacy->DescribeDatabaseState("Sales's"), "");
  EXPECT_TRUE(Sent("SELECT db.state").empty());
  // Azure V12 follows its own rules whatever the level; an older Azure server has no level.
  auto azure12 = Connect(WithServer("12.0.2000.8", "SQL Azure"));
  ASSERT_TRUE(azure12->OpenConnection(&info));
  EXPECT_EQ(azure12->DBCompatLevel(), TSQLServerVersion::svAZ12);
  EXPECT_TRUE(azure12->IsAzure());
  auto azure = Connect(WithServer("11.0.9000.5", "SQL Azure"));
  ASSERT_TRUE(azure->OpenConnection(&info));
  EXPECT_EQ(azure->DBCompatLevel(), TSQLServerVersion::svNA);
  // Recorded belongs to the older Azure connection by now, so this check does not cover azure12.
  EXPECT_TRUE(Sent("SELECT db.compatibility_level").empty());
  EXPECT_EQ(azure->DefaultPaths(), "AZURE");
  EXPECT_EQ(azure->DefaultFilePath(), "None");
}

// State 0 gives an empty text and state 6 the server's own description. State 10 comes without a
// description, so its text is derived from the number.
TEST_F(SQLPhysicalConnectTest, TheStateOfADatabaseIsToldOnlyWhenItIsNotOnline) {
  for (const auto& [state, desc, expected] :
       {std::tuple{"0", "ONLINE", ""}, std::tuple{"6", "OFFLINE", "OFFLINE"},
        std::tuple{"10", "", "OFFLINE_SECONDARY"}}) {
    SCOPED_TRACE(desc);
    // The init-captures make plain copies, since not every compiler lets a lambda capture
    // structured bindings.
    auto connect = Connect(FixtureWith("SELECT db.state, db.state_desc", [&, state = state, desc = desc](db::TFixtureEntry& E) {
      // An empty description is recorded as a default cell, which stands for NULL.
      E.Rows = {{db::TDbCell{false, state}, *desc ? db::TDbCell{false, desc} : db::TDbCell{}}};
    }));
    ASSERT_TRUE(connect->OpenConnection(&info));
    // A name with a quote in it is found (the fixture's statement holds it doubled).
    EXPECT_EQ(connect->DescribeDatabaseState("Sales's"), expected);
    // The number is kept for an online database too, where the text is empty.
    EXPECT_EQ(connect->DatabaseState, std::stoi(state));
  }
}

} // namespace
} // namespace orv
