// Users with roles and quotas as far as the login's privileges allow, roles, grants and system
// privileges attached to their objects and principals, and tablespaces with their files. No
// password hash of the dictionary reaches the model unless asked for.

#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"
#include "project/base_options.h"
#include "project/ora_options.h"

#include "oracle_hr_fixture.h"

#include <fmt/format.h>

namespace orv {
namespace {

using namespace test;

class TOracleSecurityTest : public TOracleHRTest {
protected:
  static std::string Roles(const TBaseList& Assigned) {
    std::string text;
    for (TObject* item : Assigned) {
      auto* role = dynamic_cast<TOracleAssignedRole*>(item);
      text += role->Role + (role->AdminOption ? "+admin" : "") + (role->Default ? "+default" : "") + ";";
    }
    return text;
  }
  static std::string Grants(const TBaseList& Permissions) {
    std::string text;
    for (TObject* item : Permissions) {
      auto* grant = dynamic_cast<TOraclePermission*>(item);
      text += grant->User + ":" + grant->ActionName + ":" + std::to_string(grant->ProtectType) +
              (grant->Column.empty() ? "" : ":" + grant->Column) + ";";
    }
    return text;
  }
};

TEST_F(TOracleSecurityTest, UsersWithDictionaryAccessGetRolesQuotasAndNoPasswordHash) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  ASSERT_EQ(schema.Users().Count(), 1);
  auto* hr = dynamic_cast<TOracleUser*>(schema.Users().Get(0));
  EXPECT_EQ(hr->GetName(), "HR");
  EXPECT_EQ(hr->ID(), 43);
  EXPECT_EQ(hr->Password, kOraNullPasswordMarker) << "the hash stays on the server";
  EXPECT_EQ(hr->Profile, "DEFAULT");
  EXPECT_EQ(hr->DefaultSchema, "USERS");
  EXPECT_EQ(hr->TempSchema, "TEMP");
  EXPECT_EQ(hr->Status, TUserStatus::usOpen);
  EXPECT_EQ(Roles(hr->AssignedRoles()), "CONNECT+default;HR_ADMIN+admin;RESOURCE+default;");
  ASSERT_EQ(hr->Quotas().Count(), 2);
  auto* big = dynamic_cast<TOracleQuota*>(hr->Quotas().Get(0));
  EXPECT_EQ(big->Tablespace, "DATA_TS");
  EXPECT_EQ(big->MaxSize, 5368709120) << "a quota above 2 GiB";
  EXPECT_EQ(dynamic_cast<TOracleQuota*>(hr->Quotas().Get(1))->MaxSize, -1);
  EXPECT_EQ(loader->GetUserTablespace("hr"), "USERS");
}

TEST_F(TOracleSecurityTest, UserRowsGiveTheirStatusesPasswordsAndQuotasByName) {
  const std::vector<std::string> columns = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
  const auto user = [](const char* Id, const char* Name, const char* Password, const char* Status,
                       const char* Role) {
    return std::vector<std::string>{Id, Name, Password, "<null>", Status, "USERS", "TEMP", "DEFAULT",
                                    Role, "NO", "YES", "<null>"};
  };
  const auto entries = [&] {
    return std::vector<db::TFixtureEntry>{
        Answer(OracleUsersQuery("NVL(users.username,'$') IN ('HR')"), columns,
               {user("1", "ALICE", "<null>", "EXPIRED & LOCKED", "<null>"),
                user("2", "BOB", "EXTERNAL", "LOCKED(TIMED)", "<null>"),
                user("3", "CAROL", "GLOBAL", "EXPIRED", "R1"), user("3", "CAROL", "GLOBAL", "EXPIRED", "R2"),
                user("4", "DAVE", "ABCDEF0123", "LOCKED", "<null>")}),
        // Sorted otherwise than the users: found by name all the same.
        Answer(OracleQuotasQuery("NVL(quota.username,'$') IN ('HR')"), {"U", "T", "M"},
               {{"DAVE", "users", "10"}, {"ALICE", "DATA", "2147483648"}})};
  };
  Prepare(entries());
  TOracleSchema& schema = FreshSchema();
  ASSERT_TRUE(loader->LoadUsers()) << Alerts();
  ASSERT_EQ(schema.Users().Count(), 4);
  struct TCase {
    const char* Name;
    const char* Password;
    TUserStatus Status;
    const char* Roles;
    int Quotas;
  };
  for (const TCase& c : {TCase{"ALICE", kOraNullPasswordMarker, TUserStatus::usExpiredLocked, "", 1},
                         TCase{"BOB", "EXTERNAL", TUserStatus::usExpiredLocked, "", 0},
                         TCase{"CAROL", "GLOBAL", TUserStatus::usExpired, "R1+default;R2+default;", 0},
                         TCase{"DAVE", kOraNullPasswordMarker, TUserStatus::usLocked, "", 1}}) {
    SCOPED_TRACE(c.Name);
    auto* u = Named<TOracleUser>(schema.Users(), c.Name);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Password, c.Password);
    EXPECT_EQ(u->Status, c.Status);
    EXPECT_EQ(Roles(u->AssignedRoles()), c.Roles);
    EXPECT_EQ(u->Quotas().Count(), c.Quotas);
  }
  EXPECT_EQ(dynamic_cast<TOracleQuota*>(Named<TOracleUser>(schema.Users(), "DAVE")->Quotas().Get(0))->Tablespace,
            "\"users\"");

  // Hashes are kept only when the preferences ask for them; the placeholder is a setting.
  auto* preferences = dynamic_cast<TOraLoadOptions*>(options.LoadOptions());
  ASSERT_NE(preferences, nullptr) << "an Oracle project holds Oracle load preferences";
  preferences->KeepPasswordHashes = true;
  preferences->PlaceholderPassword = "<none>";
  Prepare(entries());
  TOracleSchema& again = FreshSchema();
  ASSERT_TRUE(loader->LoadUsers());
  EXPECT_EQ(Named<TOracleUser>(again.Users(), "DAVE")->Password, "ABCDEF0123");
  EXPECT_EQ(Named<TOracleUser>(again.Users(), "ALICE")->Password, "<none>");
}

TEST_F(TOracleSecurityTest, WithoutDictionaryAccessUsersComeWithThePlaceholderOrAloneAsTheUser) {
  auto* preferences = dynamic_cast<TOraLoadOptions*>(options.LoadOptions());
  ASSERT_NE(preferences, nullptr);
  preferences->UnreadPasswordText = "it's unread";
  const std::vector<std::string> columns = {"A", "B", "C", "D", "E", "F", "G", "H"};
  db::TFixtureEntry all = Answer(OracleReducedUsersQuery("it's unread", false), columns,
                                 {{"5", "HR", "it's unread", "<null>", "OPEN", "USERS", "TEMP", "<null>"},
                                  {"6", "SALES", "it's unread", "<null>", "OPEN", "USERS", "TEMP", "cn=sales"}});
  // The placeholder is selected as an escaped literal.
  EXPECT_NE(all.Sql.find("'it''s unread' as password,"), std::string::npos) << all.Sql;
  Prepare({all});
  TOracleSchema& schema = FreshSchema(false);
  ASSERT_TRUE(loader->LoadUsers()) << Alerts();
  ASSERT_EQ(schema.Users().Count(), 2);
  auto* sales = dynamic_cast<TOracleUser*>(schema.Users().Get(1));
  EXPECT_EQ(sales->ExternalName, "cn=sales");
  EXPECT_EQ(sales->Password, "it's unread");
  EXPECT_EQ(sales->Profile, "");
  EXPECT_EQ(sales->AssignedRoles().Count(), 0);

  // A login that may not read sys.dba_users gets itself, without an alert.
  db::TFixtureEntry denied{.Sql = all.Sql};
  denied.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
  Prepare({denied, Answer(OracleReducedUsersQuery("it's unread", true), columns,
                          {{"5", "HR", "it's unread", "<null>", "OPEN", "USERS", "TEMP", "<null>"}})});
  TOracleSchema& own = FreshSchema(false);
  ASSERT_TRUE(loader->LoadUsers()) << Alerts();
  EXPECT_EQ(own.Users().Count(), 1);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(Sent().back().find("From sys.user_users users") != std::string::npos, true);
}

TEST_F(TOracleSecurityTest, RolesReadWithDictionaryAccessKeepNoHashAndFailuresOnlyWarn) {
  Prepare({Answer(OracleRolesQuery(), {"A", "B", "C", "D", "E", "F", "G"},
                  {{"90", "APP_ROLE", "<null>", "<null>", "CONNECT", "YES", "NO"},
                   {"90", "APP_ROLE", "<null>", "<null>", "RESOURCE", "NO", "YES"},
                   {"91", "EXT_ROLE", "EXTERNAL", "<null>", "<null>", "<null>", "<null>"},
                   {"92", "PW_ROLE", "1A2B3C4D", "<null>", "<null>", "<null>", "<null>"}})});
  TOracleSchema& schema = FreshSchema(false, true);
  ASSERT_TRUE(loader->LoadRoles()) << Alerts();
  ASSERT_EQ(schema.Roles().Count(), 3);
  auto* app = Named<TOracleRole>(schema.Roles(), "APP_ROLE");
  EXPECT_EQ(app->ID(), 90);
  EXPECT_EQ(app->Password, "") << "a role without password";
  EXPECT_EQ(Roles(app->AssignedRoles()), "CONNECT+admin;RESOURCE+default;");
  EXPECT_EQ(Named<TOracleRole>(schema.Roles(), "EXT_ROLE")->Password, "EXTERNAL");
  EXPECT_EQ(Named<TOracleRole>(schema.Roles(), "PW_ROLE")->Password, kOraNullPasswordMarker);

  // Without either privilege nothing is read; a failing query warns and the load goes on.
  FreshSchema(false, false);
  EXPECT_TRUE(loader->LoadRoles());
  EXPECT_TRUE(Sent().empty());
  db::TFixtureEntry failing{.Sql = JoinOracleLines(OracleRolesQuery())};
  failing.Error = db::TDbErrorInfo{.Message = "ORA-01031: insufficient privileges"};
  Prepare({failing});
  FreshSchema(true, false);
  EXPECT_TRUE(loader->LoadRoles());
  EXPECT_EQ(Alerts().rfind("Within:Load Roles - ORA-01031: insufficient privileges", 0), 0u) << Alerts();
}

TEST_F(TOracleSecurityTest, GrantsAttachToTheirObjectsAndSystemPrivilegesToTheirGrantees) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  auto* employees = Named<TOracleTable>(schema.Tables(), "EMPLOYEES");
  EXPECT_EQ(Grants(employees->Permissions()), "SALES:SELECT:204;SALES:UPDATE:205:FIRST_NAME;");
  auto* column_grant = dynamic_cast<TOraclePermission*>(employees->Permissions().Get(1));
  EXPECT_FALSE(column_grant->Hierarchy);
  EXPECT_EQ(column_grant->Grantor, "HR");
  EXPECT_EQ(Grants(dynamic_cast<TOracleSequence*>(schema.Sequences().GetDict("HR.EMP_SEQ"))->Permissions()),
            "SALES:SELECT:205;");
  EXPECT_EQ(Grants(Named<TOracleUserFunction>(schema.Functions(), "GET_SAL")->Permissions()),
            "PUBLIC:EXECUTE:205;");
  auto* view = Named<TOracleView>(schema.Views(), "EMP_DETAILS_VIEW");
  ASSERT_EQ(view->Permissions().Count(), 1);
  EXPECT_TRUE(dynamic_cast<TOraclePermission*>(view->Permissions().Get(0))->Hierarchy);
  // System privileges go to their user, with the admin option as grant option.
  auto* hr = dynamic_cast<TOracleUser*>(schema.Users().Get(0));
  EXPECT_EQ(Grants(hr->Permissions()), "HR:CREATE SESSION:205;HR:UNLIMITED TABLESPACE:204;");
}

TEST_F(TOracleSecurityTest, GrantOptionsFiltersAndFailures) {
  // Ignored permissions read nothing and report nothing.
  Prepare({});
  FreshSchema();
  options.CompareOptions()->IgnorePermissions = true;
  EXPECT_TRUE(loader->LoadPermissions());
  EXPECT_TRUE(Sent().empty());
  options.CompareOptions()->IgnorePermissions = false;

  // Grants limited to the grantees of the schema filter.
  options.CompareOptions()->AllowPermissionsIfUserPresent = true;
  info.SetSchemaToInclude("'HR','SALES'");
  const std::string owners = "NVL(privs.owner,'$') IN ('HR','SALES')";
  const std::vector<std::string> object_lines = OracleObjectGrantsQuery(owners, "'HR','SALES'");
  EXPECT_EQ(object_lines[3], "AND privs.grantee IN ('HR','SALES')");
  EXPECT_EQ(object_lines.back(), "AND privs.grantee IN ('HR','SALES')");
  EXPECT_EQ(OracleObjectGrantsQuery("", "'HR'")[2], "WHERE privs.grantee IN ('HR')");
  db::TFixtureEntry objects = Answer(object_lines, {"A", "B", "C", "D", "E", "F", "G", "H"},
                                     {{"SALES", "HR", "T1", "HR", "SELECT", "NO", "NO", "<null>"}});
  // The system privileges fail after the object grants were read: one alert, the load goes on.
  db::TFixtureEntry system{.Sql = JoinOracleLines(OracleSystemGrantsQuery(
                               "NVL(privs.grantee,'$') IN ('HR','SALES')", "'HR','SALES'", true))};
  system.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
  Prepare({objects, system});
  TOracleSchema& schema = FreshSchema();
  EXPECT_TRUE(loader->LoadPermissions());
  EXPECT_EQ(Alerts().rfind("Within:Permissions not available. Please ensure your access has "
                           "sufficient privileges. - ORA-00942: table or view does not exist", 0),
            0u) << Alerts();
  EXPECT_EQ(loader->SchemaAlerts()->Count(), 1);
  EXPECT_EQ(schema.Tables().Count(), 0);

  // Without dictionary access no grant is read, and the step still completes.
  FreshSchema(false, false);
  EXPECT_TRUE(loader->LoadPermissions());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TOracleSecurityTest, TablespacesLoadWithTheirDataAndTemporaryFiles) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  ASSERT_EQ(schema.Catalogs().Count(), 4);
  auto* data = dynamic_cast<TOracleCatalog*>(schema.Catalogs().GetDict("DATA_TS"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->CatalogType, TCatalogType::ctPermanent);
  EXPECT_EQ(data->BlockSize, 8192);
  EXPECT_TRUE(data->Logging);
  EXPECT_TRUE(data->Online);
  EXPECT_TRUE(data->LocalExtentManagement);
  EXPECT_FALSE(data->UniformAllocationType);
  EXPECT_TRUE(data->AutoSegmentManagement);
  EXPECT_TRUE(data->Retention);
  EXPECT_EQ(data->Path, "64");
  ASSERT_EQ(data->Files().Count(), 2);
  auto* second = dynamic_cast<TOracleDatafile*>(data->Files().Get(1));
  EXPECT_EQ(second->Filename, "/u01/data_ts02.dbf");
  EXPECT_EQ(second->Bytes, 1) << "a file under half a mebibyte counts as one";
  EXPECT_FALSE(second->AutoExtensible);
  auto* lob = dynamic_cast<TOracleCatalog*>(schema.Catalogs().GetDict("LOB_DATA"));
  EXPECT_TRUE(lob->BigFile);
  EXPECT_TRUE(lob->ForceLogging);
  EXPECT_FALSE(lob->Online);
  auto* temp = dynamic_cast<TOracleCatalog*>(schema.Catalogs().GetDict("TEMP2"));
  EXPECT_EQ(temp->CatalogType, TCatalogType::ctTemporary);
  EXPECT_EQ(temp->TablespaceGroup, "TEMP_GRP");
  ASSERT_EQ(temp->Files().Count(), 1);
  auto* temp_file = dynamic_cast<TOracleDatafile*>(temp->Files().Get(0));
  EXPECT_EQ(temp_file->Filename, "/u01/temp2_01.dbf");
  EXPECT_EQ(temp_file->Bytes, 512);
  EXPECT_TRUE(temp_file->AutoExtensible);
  auto* undo = dynamic_cast<TOracleCatalog*>(schema.Catalogs().GetDict("UNDO2"));
  EXPECT_EQ(undo->CatalogType, TCatalogType::ctUndo);
  EXPECT_FALSE(undo->Retention);

  // Temporary files are sized in mebibytes like data files; a 9i server has no groups.
  const std::vector<std::string> nine = OracleTablespacesQuery(TOracleVersion::svo9i);
  EXPECT_EQ(nine[1], "null bigfile,");
  EXPECT_EQ(nine[6], "tfiles.file_name, ROUND(tfiles.bytes/1048576) tfilesbytes, tfiles.autoextensible,");
  EXPECT_EQ(nine[7], "null as group_name,");
  EXPECT_EQ(std::count(nine.begin(), nine.end(), "Left Join sys.dba_tablespace_groups groups"), 0);

  // A failing query warns and the load goes on; no privilege reads nothing.
  db::TFixtureEntry failing{.Sql = JoinOracleLines(OracleTablespacesQuery(TOracleVersion::svo11_2i))};
  failing.Error = db::TDbErrorInfo{.Message = "ORA-00942"};
  Prepare({failing});
  FreshSchema();
  EXPECT_TRUE(loader->LoadTablespaces());
  EXPECT_EQ(Alerts().rfind("Within:Could not load Tablespace details - ORA-00942", 0), 0u) << Alerts();
  EXPECT_EQ(loader->SchemaAlerts()->Items(0)->AlertType, TErrorState::esWarning);
  TOracleSchema& none = FreshSchema(false, false);
  none.SelectCatalogRole = false;
  EXPECT_TRUE(loader->LoadTablespaces());
  EXPECT_TRUE(Sent().empty());
}


// {Users} skips the users step; a failing users statement, or a login that can read neither
// sys.dba_users nor its own user, fails it as "Load users"; the roles step reports its end
// also when no query ran.
TEST_F(TOracleSecurityTest, UserStepSkipsUnderItsFilterAndFailuresAreTold) {
  Prepare({});
  FreshSchema();
  connect->SetObjFilter("{Users}");
  EXPECT_TRUE(loader->LoadUsers());
  EXPECT_TRUE(Sent().empty());

  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "with dictionary access" : "reduced");
    std::vector<db::TFixtureEntry> entries;
    for (const std::string& sql :
         full ? std::vector<std::string>{JoinOracleLines(OracleUsersQuery("NVL(users.username,'$') IN ('HR')"))}
              : std::vector<std::string>{
                    JoinOracleLines(OracleReducedUsersQuery(OraUnreadPasswordText(options.LoadOptions()), false)),
                    JoinOracleLines(OracleReducedUsersQuery(OraUnreadPasswordText(options.LoadOptions()), true))}) {
      db::TFixtureEntry failing{.Sql = sql};
      failing.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
      entries.push_back(failing);
    }
    Prepare(entries);
    FreshSchema(full);
    EXPECT_FALSE(loader->LoadUsers());
    EXPECT_EQ(Alerts().rfind("Within:Load users - ORA-00942", 0), 0u) << Alerts();
  }

  Prepare({});
  FreshSchema(false, false);
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    reports.push_back(Msg + " " + std::to_string(Pos) + "/" + std::to_string(Total));
  };
  EXPECT_TRUE(loader->LoadRoles());
  EXPECT_EQ(reports, std::vector<std::string>{"Loading Roles 100/100"});
}


// The permissions step reports "Loading Permissions" per tenth grant across both statements,
// then "Allocating Permissions", "Allocating Permissions Completed" and "Completed Loading
// Permissions"; without dictionary access only the last. A cancel among the object grants
// still reads the system privileges and attaches what was read, and answers False.
TEST_F(TOracleSecurityTest, PermissionProgressAndACancelThatStillAttachesWhatWasRead) {
  const std::string owners = "NVL(privs.owner,'$') IN ('HR')";
  const auto entries = [&] {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 12; ++i)
      rows.push_back({fmt::format("U{}", i), "HR", "T", "HR", "SELECT", "NO", "NO", "<null>"});
    return std::vector<db::TFixtureEntry>{
        Answer(OracleObjectGrantsQuery(owners, ""), std::vector<std::string>(8, "C"), rows),
        Answer(OracleSystemGrantsQuery("NVL(privs.grantee,'$') IN ('HR')", "", true), {"A", "B", "C"},
               {{"HR", "CREATE SESSION", "NO"}})};
  };
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "run through");
    Prepare(entries());
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    TOracleTable* t = table.get();
    schema.Tables().AddDict("HR.T", std::move(table));
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (cancel && reports.size() == 1)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadPermissions(), !cancel) << Alerts();
    if (cancel) {
      // The system privileges loop asks again at the same count.
      EXPECT_EQ(reports, (std::vector<std::string>{"Loading Permissions 10/500", "Loading Permissions 10/500"}));
      EXPECT_EQ(t->Permissions().Count(), 9) << "the grants read before the cancel are attached";
    } else {
      EXPECT_EQ(reports, (std::vector<std::string>{"Loading Permissions 10/500", "Allocating Permissions 100/100",
                                                   "Allocating Permissions Completed 100/100",
                                                   "Completed Loading Permissions 100/100"}));
      EXPECT_EQ(t->Permissions().Count(), 12);
    }
  }
  Prepare({});
  FreshSchema(false, false);
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus&) { reports.push_back(Msg); };
  EXPECT_TRUE(loader->LoadPermissions());
  EXPECT_EQ(reports, std::vector<std::string>{"Completed Loading Permissions"});
}


// Nulls in a tablespace row give their alerts and the row is still kept: no name, no contents
// (an undo tablespace then), and a file row with neither a data nor a temporary file, which
// becomes the temporary file "0" of one unit.
TEST_F(TOracleSecurityTest, TablespaceRowsWithNullsTellEachMissingValue) {
  const std::vector<std::string> lines = OracleTablespacesQuery(TOracleVersion::svo11_2i);
  Prepare({Answer(lines, std::vector<std::string>(19, "C"), {std::vector<std::string>(19, "<null>")})});
  TOracleSchema& schema = FreshSchema();
  EXPECT_TRUE(loader->LoadTablespaces()) << Alerts();
  EXPECT_EQ(Alerts(), "Within:Value Assign - Tablespace name is null\n"
                      "Within:Value Assign - Tablespace mode is null\n"
                      "Within:Value Assign - Tablespace filename is null\n"
                      "Within:Value Assign - Tablespace filesize is null\n");
  ASSERT_EQ(schema.Catalogs().Count(), 1);
  auto* space = dynamic_cast<TOracleCatalog*>(schema.Catalogs().Get(0));
  EXPECT_EQ(space->CatalogType, TCatalogType::ctUndo);
  ASSERT_EQ(space->Files().Count(), 1);
  auto* file = dynamic_cast<TOracleDatafile*>(space->Files().Get(0));
  EXPECT_EQ(file->Filename, "0");
  EXPECT_EQ(file->Bytes, 1);
}

// {Catalog} skips the tablespaces step; the five built-in tablespaces are kept out by the
// statement; the step ends with its "Loading Tablespaces" report.
TEST_F(TOracleSecurityTest, TablespaceStepSkipsUnderItsFilterAndLeavesOutTheBuiltInOnes) {
  const std::vector<std::string> lines = OracleTablespacesQuery(TOracleVersion::svo11_2i);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Where spaces.tablespace_name NOT IN ('SYSAUX', 'SYSTEM', 'TEMP', 'UNDOTBS1', 'USERS')"),
            1);
  Prepare({});
  FreshSchema();
  connect->SetObjFilter("{Catalog}");
  EXPECT_TRUE(loader->LoadTablespaces());
  EXPECT_TRUE(Sent().empty());

  Prepare({Answer(lines, std::vector<std::string>(19, "C"), {})});
  FreshSchema();
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
  };
  EXPECT_TRUE(loader->LoadTablespaces()) << Alerts();
  EXPECT_EQ(reports, std::vector<std::string>{"Loading Tablespaces 100/100"});
}

} // namespace
} // namespace orv
