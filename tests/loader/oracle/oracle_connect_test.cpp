// The Oracle physical connection and the loader's frame on recorded catalogs: version classes,
// connection strings, privileges read once, the schema list, and the chain of catalog steps
// with its stop and failure rules.

#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_connection_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/alert_list.h"
#include "db/fixture_file.h"
#include "db/odbc_connection_string.h"
#include "db/recorded_connection.h"
#include "model/data_map.h"
#include "model/map_name.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"

#include "oracle_test_catalog.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using namespace test;

using enum TOracleVersion;
using enum TOraConnectType;

// Holds the settings that the tests change before or between connections. Connections made by
// Connect point at this one info object, so what they write to it, such as ActualVersion, can be
// checked here.
class TOracleConnectTest : public ::testing::Test {
protected:
  void SetUp() override {
    info.SetServerName("db1");
    info.ServiceName = "ORCL";
    info.SetUserName("hr");
    info.SetPassword("s3cret!");
    info.SystemSchemaFilter = "'SYS','SYSTEM'";
  }
  // Builds a connection that answers from recorded entries instead of a server. The caller owns
  // the result, and recorded points into the most recent one, so it may be used only while that
  // connection is alive.
  std::unique_ptr<TOraclePhysicalConnect> Connect(const std::vector<std::string>& Entries) {
    auto db = std::make_unique<db::TRecordedConnection>();
    db->SetDialectOf(db::TDbProvider::dpOracle);
    db->AddEntries(Parse(Entries));
    // Has to be taken before the move below, which leaves db empty.
    recorded = db.get();
    auto connect = std::make_unique<TOraclePhysicalConnect>(std::move(db));
    connect->SetConnection(&info);
    return connect;
  }
  // Joins the alerts in their order, one per line, so that one comparison checks the texts, their
  // order and that there are no others. No alerts give an empty string.
  static std::string Alerts(const TLoad& Load) {
    std::string text;
    for (int i = 0; i < Load.SchemaAlerts()->Count(); ++i)
      text += Load.SchemaAlerts()->Items(i)->Msg + "\n";
    return text;
  }

  TOracleConnection info;
  db::TRecordedConnection* recorded = nullptr;
};

TEST(OracleVersionTest, VersionTextsGiveTheirClassAndSchema) {
  struct TCase {
    const char* Text;
    TOracleVersion Version;
    const char* SchemaClass;
  };
  // Several classes share a schema: 11.1 and 11.2 both give TOracle11Schema, and 12, 18, 19 and 21
  // give TOracle12Schema. 21.3 counts as svo19, while 20.1, 23.4, 11.0.0 and 7.3.4 belong to no
  // class, just like an empty text.
  const TCase cases[] = {
      {"8.1.7.4.0", svo8i, "TOracle8Schema"},     {"9.2.0.8.0", svo9i, "TOracle9Schema"},
      {"10.2.0.5.0", svo10i, "TOracle10Schema"},  {"11.1.0.7.0", svo11i, "TOracle11Schema"},
      {"11.2.0.4.0", svo11_2i, "TOracle11Schema"}, {"12.2.0.1.0", svo12, "TOracle12Schema"},
      {"18.0.0.0.0", svo18, "TOracle12Schema"},   {"19.3.0.0.0", svo19, "TOracle12Schema"},
      {"21.3.0.0.0", svo19, "TOracle12Schema"},   {"23.4.0.24.05", svoNA, nullptr},
      {"11.0.0", svoNA, nullptr},                 {"7.3.4", svoNA, nullptr},
      {"20.1", svoNA, nullptr},                   {"", svoNA, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(OracleVersionOf(c.Text), c.Version);
    std::unique_ptr<TOracleSchema> schema = NewOracleSchemaFor(c.Version);
    // A null SchemaClass marks the texts without a class; for these no schema object may be made
    // at all.
    if (c.SchemaClass) {
      EXPECT_EQ(schema->ClassName(), c.SchemaClass);
    }
    else
      EXPECT_EQ(schema, nullptr);
  }
}

TEST_F(TOracleConnectTest, ConnectionStringsFollowStyleSidRoleAndAuthentication) {
  struct TCase {
    TOraConnectType Style;
    bool NameAsSID;
    int Role;
    int AuthType;
    bool Encrypt;
    const char* Expected; // a connection string, or the start of the refusal
  };
  // The plain form is host:port/service, here db1:1521/ORCL. The SID row and the encrypted row
  // need the long descriptor, with PROTOCOL=TCPS when encrypted, and the TNS row passes the alias
  // alone. AuthType 1 leaves out UID and PWD. Port 1521 appears although SetUp sets no port.
  const TCase cases[] = {
      {octBasic, false, 0, 0, false,
       "DRIVER={Oracle ODBC Driver};DBQ={db1:1521/ORCL};UID={hr};PWD={s3cret!};"},
      {octManual, true, 0, 0, false,
       "DRIVER={Oracle ODBC Driver};DBQ={(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db1)"
       "(PORT=1521))(CONNECT_DATA=(SID=ORCL)))};UID={hr};PWD={s3cret!};"},
      {octTNS, false, 0, 0, false, "DRIVER={Oracle ODBC Driver};DBQ={HRALIAS};UID={hr};PWD={s3cret!};"},
      {octBasic, false, 0, 1, false, "DRIVER={Oracle ODBC Driver};DBQ={db1:1521/ORCL};"},
      {octBasic, false, 2, 1, false, "DRIVER={Oracle ODBC Driver};DBQ={db1:1521/ORCL};"},
      {octBasic, false, 0, 0, true,
       "DRIVER={Oracle ODBC Driver};DBQ={(DESCRIPTION=(ADDRESS=(PROTOCOL=TCPS)(HOST=db1)"
       "(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=ORCL))(SECURITY=(SSL_SERVER_DN_MATCH=TRUE)))};"
       "UID={hr};PWD={s3cret!};"},
      {octBasic, false, 1, 0, false, "Cannot connect to Oracle db1|The Oracle ODBC driver cannot connect AS SYSOPER"},
      {octBasic, true, 2, 0, false, "Cannot connect to Oracle db1|The Oracle ODBC driver cannot connect AS SYSDBA"},
      {octTNS, false, 0, 0, true, "Cannot connect to Oracle HRALIAS|An encrypted connection"},
  };
  // Set for all rows, so the rows of the other styles also show that they do not pick up the
  // alias.
  info.NetworkAlias = "HRALIAS";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    info.ConnectStyle = c.Style;
    info.NameAsSID = c.NameAsSID;
    info.Role = c.Role;
    info.AuthType = c.AuthType;
    info.Encrypt = c.Encrypt;
    // The refusal is asked for first, and parameters are built only for settings that pass. A row
    // whose expected text starts with "Cannot connect" is met in this branch.
    if (std::optional<std::string> refusal = OracleConnectRefusal(info)) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(refusal->rfind(c.Expected, 0), 0u) << *refusal;
      // The refusal text may reach the user, so the password must not be part of it.
      EXPECT_EQ(refusal->find("s3cret"), std::string::npos);
      continue;
    }
    const db::TDbConnectParams params = BuildOracleConnectParams(info, {});
    EXPECT_EQ(db::BuildOdbcConnectionString(params), c.Expected);
    // SetUp sets no command timeout, so 180 is the value used by default; the next test sets 30
    // and gets 30.
    EXPECT_EQ(params.Option("query_timeout"), "180");
  }
}

TEST_F(TOracleConnectTest, AddressCharactersInNamesAreRefusedAndDriverOptionsPassThrough) {
  // Inside a descriptor this name would close its own clause and open a second one, SID=X, so it
  // has to be refused as a name.
  info.ServiceName = "ORCL)(SID=X";
  ASSERT_TRUE(OracleConnectRefusal(info).has_value());
  // With only the name changed back the settings pass, which ties the refusal above to the
  // parentheses in the name.
  info.ServiceName = "ORCL";
  EXPECT_FALSE(OracleConnectRefusal(info).has_value());
  info.SetCommandTimeout(30);
  const db::TDbConnectParams params = BuildOracleConnectParams(info, {{"dsn", "HRDSN"}});
  // A dsn option takes the place of the DRIVER part at the start of the string, while DBQ still
  // follows from the settings.
  EXPECT_EQ(db::BuildOdbcConnectionString(params).rfind("DSN={HRDSN};DBQ=", 0), 0u);
  EXPECT_EQ(params.Option("query_timeout"), "30");
}

TEST_F(TOracleConnectTest, AMissingOdbcDriverGivesTheDriverFailureWithoutThePassword) {
  // This connection gets no recorded entries: the open is meant to fail at the driver name, before
  // any statement matters.
  TOraclePhysicalConnect connect;
  connect.DriverOptions["odbc_driver"] = "No Such Oracle Driver";
  ASSERT_FALSE(connect.OpenConnection(&info));
  EXPECT_EQ(connect.ErrorMsg().rfind("Oracle Driver Failure##", 0), 0u) << connect.ErrorMsg();
  EXPECT_NE(connect.ErrorMsg().find("No Such Oracle Driver"), std::string::npos);
  EXPECT_EQ(connect.ErrorMsg().find("s3cret"), std::string::npos);
  // The failure text is also left in the settings object, so callers that hold only info can read
  // it.
  EXPECT_EQ(info.LastErrorMsg(), connect.ErrorMsg());
}

TEST_F(TOracleConnectTest, PrivilegesMatchExactlyAndAreReadOncePerConnection) {
  // "select any table" is recorded in lower case on purpose: the match is exact, so SelectAnyTable
  // stays false although the words are the same.
  auto connect = Connect(FrameEntries(
      "19.3.0.0.0", {"SELECT ANY DICTIONARY", "select any table", "EXECUTE ANY TYPE", "<null>",
                     "CREATE SESSION", "SELECT ANY SEQUENCE"}));
  ASSERT_TRUE(connect->CheckUserPermissions());
  EXPECT_TRUE(connect->SelectAnyDictionary());
  EXPECT_FALSE(connect->SelectAnyTable());
  EXPECT_TRUE(connect->ExecuteAnyType());
  EXPECT_TRUE(connect->CreateSession());
  EXPECT_TRUE(connect->SelectAnySequence());
  EXPECT_FALSE(connect->CreateAnyTrigger());
  EXPECT_FALSE(connect->ExecuteAnyProcedure());
  // No roles are passed to FrameEntries here, so this and the next expectation rest on its default
  // role list.
  EXPECT_TRUE(connect->SelectCatalogRole());
  EXPECT_FALSE(connect->DBARole());
  EXPECT_FALSE(recorded->Connected()) << "the check leaves the connection closed";
  // Emptying the statement log first means that any query sent by the second check would show up;
  // an empty log proves that the first answers were reused.
  recorded->ClearStatements();
  ASSERT_TRUE(connect->CheckUserPermissions());
  EXPECT_TRUE(recorded->Statements().empty());
  // The repeated check must not leave a connection open either.
  EXPECT_FALSE(recorded->Connected());
}

TEST_F(TOracleConnectTest, AFailingPrivilegeQueryFailsTheCheckAndAsksAgainNextTime) {
  auto entries = FrameEntries("19.3.0.0.0");
  // Relies on the privilege query being the second frame entry. The doubled braces are how fmt
  // writes single ones, so the result is a JSON object whose statement answers with an error.
  entries[1] = fmt::format(R"({{"sql": "{}", "error": {{"message": "ORA-00942: table or view does not exist"}}}})",
                           kPrivilegeSql);
  auto connect = Connect(entries);
  EXPECT_FALSE(connect->CheckUserPermissions());
  // A failed check is not marked as done, otherwise the false privileges would be kept and later
  // checks would not query again.
  EXPECT_FALSE(connect->PermissionsChecked());
}

TEST_F(TOracleConnectTest, SchemaListLeavesOutSystemSchemasAndClosesTheConnection) {
  // The lower case hr comes back as HR, and the "<null>" row adds no name and no empty item to the
  // list.
  auto connect = Connect(FrameEntries("11.2.0.4.0", {}, {"hr", "SALES", "<null>"}));
  EXPECT_EQ(connect->SchemaList(), "HR,SALES");
  EXPECT_FALSE(recorded->Connected());
  // Reading the list also had to read the version, which is then stored in both the connection and
  // the settings.
  EXPECT_EQ(connect->ServerVerAsTxt(TSQLServerVersion::svNA), "11.2.0.4.0");
  EXPECT_EQ(info.ActualVersion, "11.2.0.4.0");

  // With an empty filter the statement has no where clause, as the entry recorded below shows, and
  // SYS and SYSTEM are listed like other users.
  info.SystemSchemaFilter.clear();
  auto all = Connect({TextEntry(TOraclePhysicalConnect::kVersionQuery, {"19.3.0.0.0"}),
                      TextEntry("Select users.username From sys.all_users users Order by users.username",
                                {"HR", "SYS", "SYSTEM"})});
  EXPECT_EQ(all->SchemaList(), "HR,SYS,SYSTEM");

  // A filter typed without quotes or with blanks is quoted name by name.
  info.SystemSchemaFilter = "SYS, SYSTEM";
  EXPECT_EQ(Connect(FrameEntries("19.3.0.0.0", {}, {"HR"}))->SchemaList(), "HR");

  // A failing list query gives no names and still leaves the connection closed.
  auto failing = Connect({TextEntry(TOraclePhysicalConnect::kVersionQuery, {"19.3.0.0.0"}),
                          R"({"sql": "Select users.username From sys.all_users users where not users.username in ('SYS','SYSTEM') Order by users.username", "error": {"message": "ORA-00942: table or view does not exist"}})"});
  // The recorded statement has the filter as 'SYS','SYSTEM', although the setting still reads SYS,
  // SYSTEM without quotes.
  EXPECT_EQ(failing->SchemaList(), "");
  EXPECT_FALSE(recorded->Connected());
}

TEST_F(TOracleConnectTest, AnUnreadableVersionIsUnsupportedAndNamesTheDriversText) {
  auto failing = Connect({fmt::format(R"({{"sql": "{}", "error": {{"message": "ORA-01017: invalid username/password"}}}})",
                                      TOraclePhysicalConnect::kVersionQuery)});
  // Opening succeeds even though the version query fails. The failure shows in ServerVersion,
  // IsSupported and ReOpen, so a successful open alone does not tell that the server can be used.
  ASSERT_TRUE(failing->OpenConnection(&info)) << failing->ErrorMsg();
  EXPECT_EQ(failing->ServerVersion(), svoNA);
  EXPECT_NE(failing->ErrorMsg().find("ORA-01017"), std::string::npos) << failing->ErrorMsg();
  EXPECT_FALSE(failing->IsSupported());
  EXPECT_FALSE(failing->ReOpen());

  // No product row reads as no version at all.
  auto no_row = Connect({TextEntry(TOraclePhysicalConnect::kVersionQuery, {})});
  // The query itself works here but returns no row, and ReOpen must fail in the same way as for an
  // error.
  EXPECT_FALSE(no_row->ReOpen());
  EXPECT_EQ(no_row->ServerVerAsTxt(TSQLServerVersion::svNA), "Unknown Server");

  // Without settings nothing is read: no version, no schemas, no privileges.
  TOraclePhysicalConnect unbound(std::make_unique<db::TRecordedConnection>());
  EXPECT_EQ(unbound.ServerVersion(), svoNA);
  EXPECT_EQ(unbound.SchemaList(), "");
  EXPECT_FALSE(unbound.CheckUserPermissions());
  EXPECT_EQ(unbound.ExecDelim, "/");
}

// The ODBC driver opens no SYSDBA session: a password login as SYSDBA is refused, an operating
// system login with that Role connects as a plain user. Only the DBA role enabled in the
// session lets the DBA queries run, whatever the settings' Role says.
TEST_F(TOracleConnectTest, OnlyAnEnabledDbaRoleCountsAsDba) {
  struct TCase {
    int AuthType;
    int Role;
    std::vector<std::string> Roles;
    bool Dba;
  };
  // The first two rows differ only in the DBA entry of Roles, and only the second counts as DBA.
  // The fourth has Role 0 and is still DBA, so the settings' Role does not decide it in either
  // direction.
  const TCase cases[] = {
      {1, 2, {"SELECT_CATALOG_ROLE"}, false},
      {1, 2, {"DBA", "SELECT_CATALOG_ROLE"}, true},
      {1, 1, {"SELECT_CATALOG_ROLE"}, false},
      {1, 0, {"DBA"}, true},
      {0, 0, {"DBA", "SELECT_CATALOG_ROLE"}, true},
      {0, 0, {"<null>", "SELECT_CATALOG_ROLE"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(fmt::format("AuthType {} Role {} roles {}", c.AuthType, c.Role, fmt::join(c.Roles, ",")));
    info.AuthType = c.AuthType;
    info.Role = c.Role;
    // The rows must pass the refusal check to be of use, which is why Role 1 and Role 2 appear
    // here only with AuthType 1.
    ASSERT_FALSE(OracleConnectRefusal(info).has_value());
    auto connect = Connect(FrameEntries("19.3.0.0.0", {"CREATE SESSION"}, {"HR", "SALES"}, c.Roles));
    ASSERT_TRUE(connect->CheckUserPermissions()) << connect->ErrorMsg();
    EXPECT_EQ(connect->DBARole(), c.Dba);
    // Turns the row's role list into the expected flag; a row names the role at most once, so a
    // count of 1 means it is enabled.
    EXPECT_EQ(connect->SelectCatalogRole(),
              std::ranges::count(c.Roles, std::string("SELECT_CATALOG_ROLE")) == 1);
  }
  // A password login as SYSDBA never reaches the check: it is refused before connecting.
  info.AuthType = 0;
  info.Role = 2;
  EXPECT_TRUE(OracleConnectRefusal(info).has_value());
}

TEST(OracleLoadTextTest, SchemaFilterAndStorageValues) {
  // The filter, storage and tablespace helpers work without a connection, so null is enough for
  // both arguments.
  TOracleLoad load(nullptr, nullptr);
  // Unquoted names are split at commas, trimmed and quoted, and empty items are dropped:
  // "HR,,SALES ," gives 'HR','SALES'. The last row has quotes that delimit no literal, so the
  // whole text becomes one name: its two inner quotes are doubled and one quote is put at either
  // end.
  const std::pair<const char*, const char*> filters[] = {
      {"HR, SALES", "'HR','SALES'"}, {"'HR'", "'HR'"}, {"", ""},
      {"HR,,SALES ,", "'HR','SALES'"},
      // Literals keep their names whole: blanks and doubled quotes inside, nothing between.
      {"'O''BRIEN','HR'", "'O''BRIEN','HR'"}, {"'My Schema'", "'My Schema'"},
      {"'HR', 'SALES'", "'HR','SALES'"},
      // A stray quote stays inside its literal.
      {"HR') OR ('1", "'HR'') OR (''1'"}};
  // The same load is used for all rows, so a new filter has to replace the earlier one and not add
  // to it.
  for (const auto& [given, stored] : filters) {
    load.SetSchemaFilter(given);
    EXPECT_EQ(load.SchemaFilter(), stored) << given;
  }
  // DEFAULT in upper or lower case means that no value was given and becomes an empty text. The
  // whole value is compared, so DEFAULTS is kept.
  const std::pair<const char*, const char*> storage[] = {
      {"DEFAULT", ""}, {"default", ""}, {"DEFAULTS", "DEFAULTS"}, {"", ""}, {"64K", "64K"}};
  for (const auto& [given, result] : storage)
    EXPECT_EQ(TOracleLoad::StorageValue(given), result) << given;
  // The lookup is allowed before a schema is set and then finds nothing.
  EXPECT_EQ(load.GetUserTablespace("HR"), "");
  load.SetSchema(std::make_unique<TOracle12Schema>());
  // HR and hr are the same name to the lookup, so asking for Hr matches the first and the third
  // user, and the third one's HR_DATA is the result.
  for (const auto& [name, tablespace] : {std::pair{"HR", "USERS"}, std::pair{"SALES", "SALES_TS"},
                                         std::pair{"hr", "HR_DATA"}}) {
    auto user = std::make_unique<TOracleUser>();
    user->SetName(name);
    // DefaultSchema of a user holds the tablespace that GetUserTablespace returns.
    user->DefaultSchema = tablespace;
    load.OraSchema().Users().Add(std::move(user));
  }
  EXPECT_EQ(load.GetUserTablespace("Hr"), "HR_DATA") << "case ignored, the last match wins";
  EXPECT_EQ(load.GetUserTablespace("NOBODY"), "");
}

TEST(OracleLoadTextTest, AConnectionOutcomeOnAMissingConnectionTellsWhatToDo) {
  TOracleLoad load(nullptr, nullptr);
  // The outcome text is stored even without a connection; the error message comes in addition.
  load.SetOpenConnection_Results("opened");
  EXPECT_EQ(load.OpenConnection_Results(), "opened");
  EXPECT_EQ(load.ErrorMsg(), "The connection is not a type that is expected. Following an error "
                             "of this type we recommed either check for updates or reinstall.");
  TOracleConnection info;
  TOraclePhysicalConnect connect(std::make_unique<db::TRecordedConnection>());
  connect.SetConnection(&info);
  // With a connection of the expected type the same call leaves the error message empty, so the
  // message above comes from the missing connection and not from the outcome.
  TOracleLoad bound(&connect, nullptr);
  bound.SetOpenConnection_Results("opened");
  EXPECT_EQ(bound.ErrorMsg(), "");
}

class TOracleLoadFrameTest : public TOracleConnectTest {
protected:
  /// Loads with the frame of Version and records the steps run.
  bool Load(const std::string& Version, bool DataSchema = false,
            std::function<void(TOracleLoad&, const std::string&)> AtStep = nullptr) {
    // Kept as a member because the load works on a plain pointer to it and the tests look at both
    // after Load returns.
    connect = Connect(FrameEntries(Version, {"CREATE SESSION", "SELECT ANY DICTIONARY"}));
    // The statements differ between version classes, so the recorded answers must be made for the
    // class of the same Version.
    recorded->AddEntries(EmptyFamilies(*connect, OracleVersionOf(Version)));
    load = std::make_unique<TOracleLoad>(connect.get(), nullptr);
    // The name is noted before AtStep runs, so a step that AtStep stops or makes fail is still the
    // last entry in steps. Load does not empty steps; a test that loads several times clears it in
    // between.
    load->OnStep = [this, AtStep](const char* Name) {
      steps.push_back(Name);
      if (AtStep)
        AtStep(*load, Name);
    };
    return DataSchema ? load->LoadDataSchema() : load->LoadSchema();
  }
  std::unique_ptr<TOraclePhysicalConnect> connect;
  std::unique_ptr<TOracleLoad> load;
  std::vector<std::string> steps;
};

TEST_F(TOracleLoadFrameTest, AFullLoadRunsTheChainInOrderAndCopiesThePrivileges) {
  info.SetSchemaToInclude("'HR','SALES'");
  ASSERT_TRUE(Load("11.2.0.4.0")) << Alerts(*load);
  // Takes the order from the chain itself, so this checks only that the load follows its chain;
  // the order as such is written out in the next test.
  std::vector<std::string> expected;
  for (const TOracleLoad::TStep& step : TOracleLoad::SchemaChain())
    if (std::string(step.Name) != "View columns") // no views
      expected.push_back(step.Name);
  EXPECT_EQ(steps, expected);
  // Casting to a reference throws on a wrong type, so the test fails here instead of going on with
  // a null pointer.
  auto& schema = dynamic_cast<TOracleSchema&>(*load->Schema());
  EXPECT_EQ(schema.ClassName(), "TOracle11Schema");
  EXPECT_EQ(schema.ServerVersion, "11.2.0.4.0");
  EXPECT_EQ(schema.ServerName, "db1");
  EXPECT_EQ(schema.DatabaseName, "ORCL");
  // Load grants CREATE SESSION and SELECT ANY DICTIONARY only, which is why SelectAnyTable must be
  // false below.
  EXPECT_TRUE(schema.SelectAnyDictionary);
  EXPECT_TRUE(schema.SelectCatalogRole);
  EXPECT_FALSE(schema.SelectAnyTable);
  // The schema keeps the names without quotes, while the load's own SchemaFilter keeps them as SQL
  // literals.
  EXPECT_EQ(schema.SchemasList, "HR,SALES");
  ASSERT_EQ(schema.Schemas().Count(), 2);
  EXPECT_EQ(dynamic_cast<TOraDBSchema*>(schema.Schemas().Get(1))->SchemaName, "SALES");
  EXPECT_EQ(load->SchemaFilter(), "'HR','SALES'");
  EXPECT_FALSE(recorded->Connected());
}

// The order of the families and where a stop request ends each chain, written out here rather
// than read from the chains themselves: the later families rely on the earlier ones (users
// before the tables' tablespaces, key constraints before indexes and foreign keys). A stop set
// as a step starts ends the chain with that step when the step answers it (its progress call
// ends it with False) or the chain tests the stop after it; after a step that neither does (a
// sort, the schema list, the clusters' move, the ignored dependencies) the next step runs.
TEST_F(TOracleLoadFrameTest, BothChainsRunTheirFamiliesInOrderAndTestTheStopWhereTheyShould) {
  struct TChain {
    bool Data;
    std::vector<std::pair<const char*, bool>> Steps; // name, a stop ends the chain with it
  };
  // The flag belongs to the chain as much as to the step: "Schemas" and the first "Sort tables"
  // let the next step run in the schema load but end the data load.
  const TChain chains[] = {
      {false,
       {{"Users", true}, {"Schemas", false}, {"Tablespaces", true}, {"Queues", true},
        {"Tables", true}, {"Clusters", true}, {"Sort tables", false}, {"Columns", true},
        {"Move clusters", false}, {"Sort tables again", true}, {"Views", true},
        {"Constraints", true}, {"Indexes", true}, {"Foreign keys", true}, {"Object types", true},
        {"Procedures", true}, {"Triggers", true}, {"Synonyms", true}, {"Sequences", true},
        {"Permissions", true}, {"Materialized views", true}, {"Materialized view logs", true},
        {"Database links", true}, {"Partitions", true}, {"Log groups", true},
        {"Index types", true}, {"Transformations", true}, {"Operators", true},
        {"Source", true}, {"Dependencies", false}, {"Sort schema", false}}},
      {true,
       {{"Tablespaces", true}, {"Queues", true}, {"Tables", true}, {"Clusters", true},
        {"Sort tables", true}, {"Columns", true}, {"Move clusters", false},
        {"Sort tables again", true}, {"Views", true}, {"Constraints", true}, {"Indexes", true},
        {"Foreign keys", true}, {"Object types", true}, {"Procedures", true}, {"Triggers", true},
        {"Users", true}, {"Schemas", true}, {"Roles", true}, {"Synonyms", true},
        {"Sequences", true}, {"Permissions", true}, {"Partitions", true}, {"Index types", true},
        {"Operators", true}, {"Source", true}, {"Dependencies", false}, {"Sort schema", false}}}};
  for (const TChain& chain : chains) {
    SCOPED_TRACE(chain.Data ? "data load" : "schema load");
    steps.clear();
    // The first run has no stop and checks the complete order; after it the chain is run once more
    // for each of its steps, with the stop set there.
    ASSERT_TRUE(Load("19.3.0.0.0", chain.Data)) << Alerts(*load);
    std::vector<std::string> expected;
    for (const auto& [name, ends] : chain.Steps)
      expected.push_back(name);
    EXPECT_EQ(steps, expected);
    for (size_t i = 0; i < chain.Steps.size(); ++i) {
      const auto& [name, ends] = chain.Steps[i];
      SCOPED_TRACE(name);
      steps.clear();
      // A separate string for the lambda to copy, so the hook holds its own text.
      const std::string stop_at = name;
      EXPECT_TRUE(Load("19.3.0.0.0", chain.Data, [stop_at](TOracleLoad& L, const std::string& Name) {
        if (Name == stop_at)
          L.StopLoad = true;
      }));
      // For "Users", index 0 with true, the last step is 0. For "Schemas", index 1 with false, it
      // is 2, "Tablespaces", which then answers the stop. The final step has no successor, so the
      // index stays on it.
      const size_t last = ends || i + 1 == chain.Steps.size() ? i : i + 1;
      EXPECT_EQ(steps.back(), chain.Steps[last].first);
    }
  }
}

TEST_F(TOracleLoadFrameTest, UnsupportedVersionsFailAtTheReOpen) {
  // These three texts all map to svoNA in the version table above, the empty one included, and
  // both loads must give up on them in the same way.
  for (const char* version : {"23.4.0.24.05", "11.0.0", ""}) {
    for (bool data : {false, true}) {
      SCOPED_TRACE(version);
      steps.clear();
      EXPECT_FALSE(Load(version, data));
      // The alert names the schema list because the failure comes before the chain begins, at a
      // point where the permissions have already been checked.
      EXPECT_EQ(Alerts(*load),
                "Within:schema list - Unable to re-open server connection after checking "
                "permissions\n");
      EXPECT_EQ(load->Schema(), nullptr);
      EXPECT_TRUE(steps.empty());
    }
  }
}

TEST_F(TOracleLoadFrameTest, MissingPermissionsEndTheLoadBeforeAnyFamily) {
  // Only the version query has an answer, so the privilege query cannot succeed. The load is built
  // by hand because the Load helper would record the complete frame.
  connect = Connect({TextEntry(TOraclePhysicalConnect::kVersionQuery, {"19.3.0.0.0"})});
  TOracleLoad failing(connect.get(), nullptr);
  EXPECT_FALSE(failing.LoadSchema());
  // Nothing follows "Within:" because no step had been entered yet.
  EXPECT_EQ(Alerts(failing), "Within: - Not Enough Permissions\n");
  EXPECT_EQ(failing.Schema(), nullptr);
}

TEST_F(TOracleLoadFrameTest, AStopBeforeTheFirstStepEndsEitherLoadWithoutASchema) {
  for (bool data : {false, true}) {
    SCOPED_TRACE(data);
    connect = Connect(FrameEntries("19.3.0.0.0"));
    // The helper Load creates its own TOracleLoad and runs it at once, which leaves no chance to
    // set StopLoad beforehand.
    TOracleLoad stopped(connect.get(), nullptr);
    stopped.OnStep = [this](const char* Name) { steps.push_back(Name); };
    stopped.StopLoad = true;
    // A stop is the user's choice and not a failure, so the result is true even though no schema
    // was made.
    EXPECT_TRUE(data ? stopped.LoadDataSchema() : stopped.LoadSchema());
    EXPECT_EQ(stopped.Schema(), nullptr);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(recorded->Connected());
  }
}

TEST_F(TOracleLoadFrameTest, AStopDuringColumnsEndsTheChainAfterItAsASuccess) {
  ASSERT_TRUE(Load("19.3.0.0.0", false, [](TOracleLoad& L, const std::string& Name) {
    if (Name == "Columns")
      L.StopLoad = true;
  }));
  // "Move clusters" would be next in the chain and must not have run; the stop also leaves no
  // alert.
  EXPECT_EQ(steps.back(), "Columns");
  EXPECT_EQ(Alerts(*load), "");
}

TEST_F(TOracleLoadFrameTest, AFailingStepFailsTheLoadWithItsAlertLastUnlessItIsIgnored) {
  // An exception from the hook acts as a failure of the step being started. The load catches it,
  // turns it into an alert with the step's name and runs no further step.
  EXPECT_FALSE(Load("12.1.0.2.0", false, [](TOracleLoad&, const std::string& Name) {
    if (Name == "Constraints")
      throw std::runtime_error("ORA-01031: insufficient privileges");
  }));
  EXPECT_EQ(steps.back(), "Constraints");
  EXPECT_EQ(Alerts(*load), "Within:Constraints - ORA-01031: insufficient privileges\n");

  steps.clear();
  // Failures of these two steps are ignored: the chain goes on to its last step and the load still
  // returns true.
  EXPECT_TRUE(Load("12.1.0.2.0", false, [](TOracleLoad&, const std::string& Name) {
    if (Name == "Dependencies" || Name == "Schemas")
      throw std::runtime_error("ORA-00942");
  }));
  EXPECT_EQ(steps.back(), "Sort schema");

  // A failing source step skips the dependencies and the sort.
  steps.clear();
  EXPECT_FALSE(Load("12.1.0.2.0", false, [](TOracleLoad&, const std::string& Name) {
    if (Name == "Source")
      throw std::runtime_error("ORA-00942");
  }));
  // Source is not among the ignored steps, so here the chain really ends and the load returns
  // false.
  EXPECT_EQ(steps.back(), "Source");
}

TEST_F(TOracleLoadFrameTest, TheDataLoadMakesAPlainOracleSchemaAndLoadsRolesAfterTriggers) {
  ASSERT_TRUE(Load("10.2.0.5.0", true)) << Alerts(*load);
  // A schema load of this server would make a TOracle10Schema, as the version table shows; the
  // data load uses the base class whatever the version.
  EXPECT_EQ(load->Schema()->ClassName(), "TOracleSchema");
  // Gives the position of a step, or steps.size() when the step did not run.
  const auto at = [&](const char* Name) {
    return std::find(steps.begin(), steps.end(), Name) - steps.begin();
  };
  EXPECT_LT(at("Triggers"), at("Users"));
  EXPECT_LT(at("Users"), at("Roles"));
  // A position equal to the size means that the data load has no such step.
  EXPECT_EQ(at("Materialized views"), static_cast<long>(steps.size()));
  EXPECT_EQ(steps.front(), "Tablespaces");
}

// Map services that record what a load hands to the function map.
struct TOracleNamesSeen {
  TSchema* Owner = nullptr;
  std::vector<std::pair<std::string, std::string>> Pairs;
  std::vector<std::string> Schemas;
};

TEST_F(TOracleLoadFrameTest, TheLoadsNameMapReachesTheFunctionMap) {
  // Static, so that the lambdas below can reach it without a capture. It owns the records, which
  // are handed out as plain pointers.
  static std::vector<std::unique_ptr<TOracleNamesSeen>> made;
  TDataMapServices services;
  // The record is passed off as a TDataMapList and cast back in TakeNames. The pointer must
  // therefore reach no code that would use it as a real map.
  services.Create = [](TProcessStyle, TSchema* Owner) {
    made.push_back(std::make_unique<TOracleNamesSeen>(TOracleNamesSeen{Owner, {}, {}}));
    return reinterpret_cast<TDataMapList*>(made.back().get());
  };
  // Must do nothing, since made already owns the record and would free it a second time.
  services.Destroy = [](TDataMapList*) {};
  // Names may be null, in which case no pairs are added but the schema name is still noted.
  // Schemas thus counts the calls.
  services.TakeNames = [](TDataMapList* Map, const TMapName* Names, const std::string& Schema) {
    auto* seen = reinterpret_cast<TOracleNamesSeen*>(Map);
    for (int i = 0; Names && i < Names->Count(); ++i)
      seen->Pairs.emplace_back(Names->Item(i)->SrcName, Names->Item(i)->TgtName);
    seen->Schemas.push_back(Schema);
  };
  SetDataMapServices(services);
  // The services are set for the whole program, so they have to be put back even when an ASSERT
  // leaves the test early; a destructor covers both ways out.
  struct TRestore {
    ~TRestore() {
      SetDataMapServices(TDataMapServices{});
      made.clear();
    }
  } restore;
  ASSERT_TRUE(Load("19.3.0.0.0", false, [](TOracleLoad& L, const std::string& Name) {
    // "Users" is the first step of the schema load, so the pair is added once, well before the
    // names are handed over.
    if (Name != "Users")
      return;
    TMapNameItem* pair = L.MapNames()->Add();
    pair->SrcName = "HR";
    pair->TgtName = "HR_COPY";
  })) << Alerts(*load);
  auto* seen = reinterpret_cast<TOracleNamesSeen*>(load->Schema()->GetFuncMapList());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Owner, load->Schema());
  ASSERT_EQ(seen->Pairs.size(), 1u);
  EXPECT_EQ(seen->Pairs[0].second, "HR_COPY");
  // Exactly one entry means that the names were handed over once, together with the service name
  // from SetUp.
  EXPECT_EQ(seen->Schemas, std::vector<std::string>{"ORCL"});

  // A load that ends early hands nothing over.
  made.clear();
  steps.clear();
  EXPECT_FALSE(Load("19.3.0.0.0", false, [](TOracleLoad&, const std::string& Name) {
    if (Name == "Source")
      throw std::runtime_error("ORA-00942");
  }));
  seen = reinterpret_cast<TOracleNamesSeen*>(load->Schema()->GetFuncMapList());
  ASSERT_NE(seen, nullptr);
  // The map exists for the failed load too, but as no schema name was noted, TakeNames was not
  // called for it.
  EXPECT_TRUE(seen->Schemas.empty());
}

TEST(OracleSortSchemaTest, TablesByNameAndOwnerCodeByNameAndOwnerUsersAndRolesByName) {
  TOracleLoad load(nullptr, nullptr);
  load.SetSchema(std::make_unique<TOracle12Schema>());
  auto& schema = dynamic_cast<TOracleSchema&>(*load.Schema());
  // Takes any list and any object type, since the name and the owner are set through the common
  // base.
  const auto add = [](TBaseList& List, std::unique_ptr<TBaseObject> Item, const char* Name,
                      const char* Owner) {
    Item->SetName(Name);
    Item->SetOwner(Owner);
    List.Add(std::move(Item));
  };
  // Sorted without regard to case, A and a are equal and the owner decides: a.HR comes before
  // A.SALES, and B.HR is last although it was added first.
  const std::pair<const char*, const char*> named[] = {
      {"B", "HR"}, {"A", "SALES"}, {"a", "HR"}};
  for (const auto& [name, owner] : named) {
    add(schema.Tables(), std::make_unique<TOracleTable>(), name, owner);
    add(schema.Views(), std::make_unique<TOracleView>(), name, owner);
    add(schema.Procedures(), std::make_unique<TOracleStoredProcedure>(), name, owner);
    add(schema.Functions(), std::make_unique<TOracleUserFunction>(), name, owner);
  }
  // Users and roles sort by their name alone: the owner plays no part.
  add(schema.Users(), std::make_unique<TOracleUser>(), "ZED", "A");
  add(schema.Users(), std::make_unique<TOracleUser>(), "adam", "Z");
  add(schema.Roles(), std::make_unique<TOracleRole>(), "RESOURCE", "A");
  add(schema.Roles(), std::make_unique<TOracleRole>(), "connect", "Z");
  // The columns of a table follow their position after the sort.
  auto* table = dynamic_cast<TOracleTable*>(schema.Tables().Get(0));
  // Added in the wrong order, so only a sort by ColPos can bring FIRST to the front.
  for (const auto& [name, position] : {std::pair{"LAST", 2}, std::pair{"FIRST", 1}}) {
    auto column = std::make_unique<TOracleColumn>();
    column->ColName = name;
    column->ColPos = position;
    table->Columns().Add(std::move(column));
  }
  EXPECT_TRUE(load.SortSchema());
  // Joins name and owner, so one comparison shows the order by both and also that the original
  // spelling of the names is kept.
  const auto names = [](const TBaseList& List) {
    std::vector<std::string> out;
    for (TObject* item : List) {
      auto* object = dynamic_cast<TBaseObject*>(item);
      out.push_back(object->GetName() + "." + object->GetOwner());
    }
    return out;
  };
  const std::vector<std::string> by_name_owner = {"a.HR", "A.SALES", "B.HR"};
  EXPECT_EQ(names(schema.Tables()), by_name_owner);
  EXPECT_EQ(names(schema.Views()), by_name_owner);
  EXPECT_EQ(names(schema.Procedures()), by_name_owner);
  EXPECT_EQ(names(schema.Functions()), by_name_owner);
  EXPECT_EQ(names(schema.Users()), (std::vector<std::string>{"adam.Z", "ZED.A"}));
  EXPECT_EQ(names(schema.Roles()), (std::vector<std::string>{"connect.Z", "RESOURCE.A"}));
  EXPECT_EQ(dynamic_cast<TOracleColumn*>(table->Columns().Get(0))->ColName, "FIRST");
}

} // namespace
} // namespace orv
