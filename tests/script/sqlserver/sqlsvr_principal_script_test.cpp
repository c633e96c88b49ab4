// Logins, users, roles and schemas: the statements of each type and level, the temporary
// passwords (generated per script, never kept in the model), member changes in one section
// with the role they belong to, and the guards that test the principal the statement names.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_dbschema_script.h"
#include "script/sqlserver/sqlsvr_encryption_script.h"
#include "script/sqlserver/sqlsvr_login_script.h"
#include "script/sqlserver/sqlsvr_role_script.h"
#include "script/sqlserver/sqlsvr_user_script.h"

#include "core/alert_list.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_user.h"

namespace orv::test {
namespace {

struct TFixedRun : TSqlSvrScriptRun {
  // The quote in the password must come out doubled, so the expected texts below show it as
  // Tmp''Pw9.
  TFixedRun() { Password = [] { return std::string("Tmp'Pw9"); }; }
};

// Returns the base pointer whatever the class, so two levels can stand in one conditional
// expression and the result can go straight into the fixture, which uses it as the target.
template <class TSchemaClass> std::unique_ptr<TSchema> Level() {
  return TSqlSvrFixture::MakeSchema<TSchemaClass>();
}

// Gives the writer its fixed password source and switches hints off, so a text can be compared
// word for word. Only the address of Run is stored, so the caller has to declare it before the
// writer and keep it alive as long.
template <class TWriter>
std::unique_ptr<TWriter> Configured(TSqlSvrFixture& Fx, TBasicObject* Object, TSqlSvrScriptRun& Run,
                                    TGenScriptMode Mode = TGenScriptMode::gsmScripter) {
  auto writer = Fx.Writer<TWriter>(Object);
  writer->ShowHints = false;
  writer->GenScriptMode = Mode;
  writer->FRun = &Run;
  return writer;
}

// A writer of the fixture without hint comments.
// ---- Logins -----------------------------------------------------------------------------------

struct TLoginCase {
  // Azure selects the schema class of the fixture, and the level of the writer follows from it.
  // The expected text of "sql 2008" already names the credential, which the loop below adds before
  // a second run.
  const char* Name;
  TUserType Type;
  bool Azure;
  const char* Expected;
};

TEST(TSQLSvrLoginScript, EachLoginTypeHasItsCreateForm) {
  const TLoginCase cases[] = {
      {"sql 2008", TUserType::utSQL, false,
       "if not exists (select * from sys.server_principals where name = N'o''k')\r\n"
       "/* The Login is created with a temporary password - please change. */\r\n"
       "   CREATE LOGIN [o'k] WITH PASSWORD = N'Tmp''Pw9', DEFAULT_LANGUAGE = [us_english], "
       "CHECK_EXPIRATION = OFF, CHECK_POLICY = ON, CREDENTIAL = [c]]r]\r\nGO\r\n"},
      {"sql azure", TUserType::utSQL, true,
       "/* The Login is created with a temporary password - please change. */\r\n"
       "   CREATE LOGIN [o'k] WITH PASSWORD = N'Tmp''Pw9'\r\nGO\r\n"},
      {"windows group", TUserType::utWinGroup, false,
       "if not exists (select * from sys.server_principals where name = N'o''k')\r\n"
       "   CREATE LOGIN [o'k] FROM WINDOWS WITH DEFAULT_LANGUAGE = [us_english]\r\nGO\r\n"},
      {"windows user", TUserType::utWinUser, false,
       "if not exists (select * from sys.server_principals where name = N'o''k')\r\n"
       "   CREATE LOGIN [o'k] FROM WINDOWS WITH DEFAULT_LANGUAGE = [us_english]\r\nGO\r\n"},
      {"certificate", TUserType::utCert, false,
       "if not exists (select * from sys.server_principals where name = N'o''k')\r\n"
       "   CREATE LOGIN [o'k] FROM CERTIFICATE [ce*/rt]\r\nGO\r\n"},
      {"asymmetric key", TUserType::utKey, false,
       "if not exists (select * from sys.server_principals where name = N'o''k')\r\n"
       "   CREATE LOGIN [o'k] FROM ASYMMETRIC KEY [k\"y]\r\nGO\r\n"},
  };
  for (const TLoginCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx(c.Azure ? Level<TSQLAzure12Schema>() : Level<TSQL2008Schema>());
    TSQL2005Login login;
    login.SetName("o'k");
    login.LoginType = c.Type;
    login.Language = "us_english";
    login.PolicyChecked = true;
    // Certificate, key, language and policy are set for each login type. The create form must
    // therefore choose by LoginType and not by which field happens to be filled.
    login.Certificate = "ce*/rt";
    login.AsymmetricKey = "k\"y";
    TFixedRun run;
    auto writer = Configured<TSQLSvrLoginScript>(fx, &login, run);
    ASSERT_TRUE(writer->Describe());
    std::string expected = c.Expected;
    // The same writer runs a second time after the credential is set. The expected text holds one
    // CREATE LOGIN, so the second Describe has to replace the text of the first and not add to it.
    // The credential "c]r" is doubled to c]]r inside brackets but stays as it is inside the N''
    // literal.
    if (c.Type == TUserType::utSQL && !c.Azure) {
      login.Credential = "c]r";
      ASSERT_TRUE(writer->Describe());
      // The credential comes first, in a batch of its own.
      expected = "if not exists(select * from sys.credentials where name = N'c]r')\r\n"
                 "   CREATE CREDENTIAL [c]]r] WITH IDENTITY = N''\r\nGO\r\n" +
                 expected;
    }
    EXPECT_EQ(Text(writer->Script()), expected);
    ExpectRunnableTSql(Text(writer->Script()));
    // The generated password is the script's, not the model's.
    EXPECT_TRUE(login.Password.empty());
  }
}

// A login whose password expires says so in its create statement.
TEST(TSQLSvrLoginScript, ExpirationCheckedLoginSaysSo) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  TSQL2005Login login;
  login.SetName("ex");
  login.PolicyChecked = true;
  // SQL Server accepts CHECK_EXPIRATION = ON just with CHECK_POLICY = ON, so both flags are set
  // and both are expected in the statement.
  login.ExpirationChecked = true;
  TFixedRun run;
  auto writer = Configured<TSQLSvrLoginScript>(fx, &login, run);
  ASSERT_TRUE(writer->Describe());
  EXPECT_NE(Text(writer->Script()).find("CHECK_EXPIRATION = ON, CHECK_POLICY = ON"),
            std::string::npos)
      << Text(writer->Script());
}

TEST(TSQLSvrLoginScript, GeneratedPasswordsAreFreshPerScriptAndNeverStored) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  TSQL2005Login login;
  login.SetName("app");
  // These writers get no fixed run, so each one draws its own password. Both are made before
  // either is described, which shows that the password belongs to the writer and not to the login
  // they share.
  auto first = Hintless<TSQLSvrLoginScript>(fx, &login);
  auto second = Hintless<TSQLSvrLoginScript>(fx, &login);
  ASSERT_TRUE(first->Describe());
  ASSERT_TRUE(second->Describe());
  const std::string a = Text(first->Script());
  const std::string b = Text(second->Script());
  EXPECT_NE(a, b) << "two scripts share a password";
  // A drawn password begins with "@", which tells it apart from the stored one tested further
  // down.
  EXPECT_NE(a.find("WITH PASSWORD = N'@"), std::string::npos) << a;
  EXPECT_TRUE(login.Password.empty());
  // A login that has a password keeps it.
  login.Password = "Kept1";
  auto kept = Hintless<TSQLSvrLoginScript>(fx, &login);
  kept->Describe();
  EXPECT_NE(Text(kept->Script()).find("WITH PASSWORD = N'Kept1'"), std::string::npos);
}

TEST(TSQLSvrLoginScript, MissingCertificateOrOtherObjectsWriteNoStatement) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  TAlertList alerts;
  TSQL2005Login login;
  login.SetName("c");
  // A certificate login without a certificate name cannot be written as a valid statement.
  // Describe still answers true, leaves a comment line in the script and reports one alert that
  // carries the login's name.
  login.LoginType = TUserType::utCert;
  auto writer = Hintless<TSQLSvrLoginScript>(fx, &login);
  writer->SetAlerts(&alerts);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()), "-- Login c cannot be scripted: its certificate is missing\r\n");
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "c");

  // A login without a name is a quiet success with an empty script, while an object of another
  // class is refused with false. Callers can tell nothing to write from not my object by this
  // result.
  TSQL2005Login empty;
  auto none = Hintless<TSQLSvrLoginScript>(fx, &empty);
  EXPECT_TRUE(none->Describe());
  EXPECT_TRUE(none->Script().Empty());
  TSQLRole role;
  auto other = Hintless<TSQLSvrLoginScript>(fx, &role);
  EXPECT_FALSE(other->Describe());

  // The drop tests the server principal it drops.
  fx.Script().AddNotExistCheck = true;
  auto drop = Hintless<TSQLSvrLoginScript>(fx, &login);
  // The certificate login whose create could not be written can still be dropped, because the drop
  // needs just its name.
  ASSERT_TRUE(drop->DescribeDrop(&login));
  EXPECT_EQ(Text(drop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.server_principals WHERE name = N'c' )\r\n"
            "DROP LOGIN [c]\r\nGO\r\n");
}

// ---- Users ------------------------------------------------------------------------------------

TEST(TSQLSvrUserScript, SqlServer2000UsersGetTheirLoginAndAccess) {
  struct TCase {
    const char* Name;
    const char* Login;
    const char* Expected;
  };
  // The login name decides the procedure. With a backslash, as in DOM\x'y, it is a Windows account
  // that gets sp_grantlogin and needs no password; otherwise sp_addlogin creates it with one. An
  // empty login name falls back to the user's name, and sp_grantdbaccess then takes a single
  // argument.
  const TCase cases[] = {
      {"sql login", "l'g",
       "if not exists (select * from master.dbo.syslogins where loginname = N'l''g')\r\n"
       "/* The Login is created with a temporary password - please change. */\r\n"
       "exec sp_addlogin N'l''g', N'Tmp''Pw9'\r\nGO\r\n"
       "exec sp_grantdbaccess N'l''g', N'u''s'\r\nGO\r\n"},
      {"windows account", "DOM\\x'y",
       "if not exists (select * from master.dbo.syslogins where loginname = N'DOM\\x''y')\r\n"
       "exec sp_grantlogin N'DOM\\x''y'\r\nGO\r\n"
       "exec sp_grantdbaccess N'DOM\\x''y', N'u''s'\r\nGO\r\n"},
      {"no login", "",
       "if not exists (select * from master.dbo.syslogins where loginname = N'u''s')\r\n"
       "/* The Login is created with a temporary password - please change. */\r\n"
       "exec sp_addlogin N'u''s', N'Tmp''Pw9'\r\nGO\r\n"
       "exec sp_grantdbaccess N'u''s'\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx(Level<TSQL2000Schema>());
    TSQLUser user;
    user.SetName("u's");
    user.Login()->SetName(c.Login);
    TFixedRun run;
    auto writer = Configured<TSQLSvrUserScript>(fx, &user, run);
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(writer->Script()), c.Expected);
    ExpectRunnableTSql(Text(writer->Script()));
  }
  TSqlSvrFixture fx(Level<TSQL2000Schema>());
  TSQLUser user;
  user.SetName("u's");
  auto drop = Hintless<TSQLSvrUserScript>(fx, &user);
  ASSERT_TRUE(drop->DescribeDrop(&user));
  EXPECT_EQ(Text(drop->Script()), "exec sp_revokedbaccess N'u''s'\r\nGO\r\n");
  // This writer uses the procedures of SQL Server 2000, which do not apply at the Azure levels. It
  // answers false there and leaves the script empty, whatever the class of the target schema.
  for (int azure : {2006, 2013}) {
    auto writer = Hintless<TSQLSvrUserScript>(fx, &user);
    writer->GenScriptAs = azure;
    EXPECT_FALSE(writer->Describe());
    EXPECT_TRUE(writer->Script().Empty());
  }
}

TEST(TSQLSvr2005UserScript, LoginIsWrittenUnlessTheTargetAlreadyUsesIt) {
  auto target = Level<TSQL2019Schema>();
  auto existing = std::make_unique<TSQL2005User>();
  existing->SetName("old");
  // The target's login is "APP" and the source's is "app", so the match has to ignore case. The
  // names of the two users differ, which shows that the login is what counts.
  existing->Login()->SetName("APP");
  dynamic_cast<TBaseSchema&>(*target).Users().Add(std::move(existing));
  TSqlSvrFixture fx(std::move(target));
  TSQL2005User user;
  user.SetName("u]s");
  user.Login()->SetName("app");
  user.DefaultSchema = "s'c";
  TFixedRun run;
  auto scripter = Configured<TSQLSvr2005UserScript>(fx, &user, run);
  ASSERT_TRUE(scripter->Describe());
  // The statement goes to the section that runs before the transaction, so the main script stays
  // empty. The login is left out because the target already has a user for it.
  EXPECT_EQ(Text(scripter->PreTransScript()),
            "CREATE USER [u]]s] FOR LOGIN [app] WITH DEFAULT_SCHEMA = [s'c]\r\nGO\r\n");
  EXPECT_TRUE(scripter->Script().Empty());
  // Display mode shows the object in full, so the login is written even though the target uses it.
  // It has to come before the user, whose statement refers to it.
  auto display = Configured<TSQLSvr2005UserScript>(fx, &user, run, TGenScriptMode::gsmDisplay);
  ASSERT_TRUE(display->Describe());
  const std::string shown = display->Sections().AllText();
  EXPECT_NE(shown.find("CREATE LOGIN [app]"), std::string::npos) << shown;
  EXPECT_LT(shown.find("CREATE LOGIN"), shown.find("CREATE USER"));

  // A SQL Server 2000 target has no user list of this kind: the login is always written.
  TSqlSvrFixture old(Level<TSQL2000Schema>());
  auto toOld = Configured<TSQLSvr2005UserScript>(old, &user, run);
  // The answer is an index into the target's users, and -1 means that no user has this login.
  EXPECT_EQ(toOld->FindTargetUserByLogin("app"), -1);
  toOld->Describe();
  EXPECT_NE(Text(toOld->PreTransScript()).find("CREATE LOGIN [app]"), std::string::npos);
}

TEST(TSQLSvr2005UserScript, CreateUserFormsByType) {
  struct TCase {
    const char* Name;
    TUserType Type;
    const char* Login;
    bool IgnoreProperties;
    const char* Expected;
  };
  // The default schema is set for each case but written just for the users without a login;
  // certificate and key users have no such option. With the user properties ignored, the
  // certificate user takes the WITHOUT LOGIN form as well. The three blanks before the certificate
  // and key forms are there without a guard too, so they belong to the expected text.
  const TCase cases[] = {
      {"without login", TUserType::utSQL, "", false,
       "CREATE USER [u] WITHOUT LOGIN WITH DEFAULT_SCHEMA = [s]\r\nGO\r\n"},
      {"certificate", TUserType::utCert, "", false,
       "   CREATE USER [u] FOR CERTIFICATE [c'1]\r\nGO\r\n"},
      {"asymmetric key", TUserType::utKey, "", false,
       "   CREATE USER [u] FOR ASYMMETRIC KEY [k]]1]\r\nGO\r\n"},
      {"certificate, login form", TUserType::utCert, "", true,
       "CREATE USER [u] WITHOUT LOGIN WITH DEFAULT_SCHEMA = [s]\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx(Level<TSQL2016Schema>());
    fx.Compare().IgnoreUserProperties = c.IgnoreProperties;
    TSQL2005User user;
    user.SetName("u");
    user.UserType = c.Type;
    user.DefaultSchema = "s";
    user.Certificate = "c'1";
    user.AsymmetricKey = "k]1";
    TFixedRun run;
    auto writer = Configured<TSQLSvr2005UserScript>(fx, &user, run);
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(writer->PreTransScript()), c.Expected);
  }
}

TEST(TSQLSvr2005UserScript, ChangedUsersAreAlteredOrRecreated) {
  TSqlSvrFixture fx(Level<TSQL2017Schema>());
  fx.Script().AddNotExistCheck = true;
  TSQL2005User source;
  source.SetName("u'1");
  source.Login()->SetName("l1");
  source.Login()->LoginType = TUserType::utWinUser;
  source.DefaultSchema = "sales";
  TSQL2005User target;
  target.SetName("u'1");
  target.Login()->SetName("l0");
  TFixedRun run;
  auto alter = Configured<TSQLSvr2005UserScript>(fx, &source, run);
  // Login and default schema both differ from the target, and one ALTER USER carries both. The new
  // login is created first, behind its own guard, because the ALTER would fail if it did not
  // exist.
  ASSERT_TRUE(alter->DescribeAlter(&target, 0));
  EXPECT_EQ(Text(alter->PreTransScript()),
            "if not exists (select * from sys.server_principals where name = N'l1')\r\n"
            "   CREATE LOGIN [l1] FROM WINDOWS\r\nGO\r\n"
            "ALTER USER [u'1] WITH LOGIN = [l1], DEFAULT_SCHEMA = [sales]\r\nGO\r\n");

  // A user mapped to a login cannot be altered into a certificate user. The writer therefore drops
  // the user and creates it again, and the guard covers the drop.
  source.UserType = TUserType::utCert;
  source.Login()->SetName("");
  source.Certificate = "cert";
  auto recreate = Configured<TSQLSvr2005UserScript>(fx, &source, run);
  ASSERT_TRUE(recreate->DescribeAlter(&target, 0));
  EXPECT_EQ(Text(recreate->PreTransScript()),
            "IF DATABASE_PRINCIPAL_ID(N'u''1') IS NOT NULL\r\nDROP USER [u'1]\r\nGO\r\n"
            "   CREATE USER [u'1] FOR CERTIFICATE [cert]\r\nGO\r\n");

  fx.Compare().IgnoreUserProperties = true;
  auto ignored = Configured<TSQLSvr2005UserScript>(fx, &source, run);
  // With the user properties ignored there is no difference left to write, which counts as success
  // with no text and not as a refusal.
  ASSERT_TRUE(ignored->DescribeAlter(&target, 0));
  EXPECT_TRUE(ignored->Sections().AllText().empty());
}

// ---- Roles ------------------------------------------------------------------------------------

std::unique_ptr<TSQL2005Role> MembersRole(bool AppRole) {
  // A role with an owner, a default schema and two members, where one member and the role itself
  // hold a quote. The default schema is set for plain roles as well, so the tests also see that it
  // is written for application roles alone.
  auto role = std::make_unique<TSQL2005Role>();
  role->SetName("r'1");
  role->SetPrincipal("own]er");
  role->AppRole = AppRole;
  role->DefaultSchema = "s'c";
  role->Users().Add("m'1");
  role->Users().Add("m2");
  return role;
}

TEST(TSQLSvr2005RoleScript, RolesAndApplicationRolesByLevel) {
  struct TCase {
    const char* Name;
    int Level;
    bool AppRole;
    const char* Expected;
  };
  // This text is appended to the expected one for the levels that are not Azure. Each member has a
  // batch of its own, and the role comes first in the procedure's arguments.
  const char* members = "exec sp_addrolemember N'r''1', N'm''1';\r\nGO\r\n"
                        "exec sp_addrolemember N'r''1', N'm2';\r\nGO\r\n";
  // The owner is set on each role but appears just in the CREATE ROLE of a true database role; an
  // application role has no AUTHORIZATION clause. At level 2006 an application role shrinks to a
  // bare CREATE ROLE without password, schema or owner, while 2013 writes the same form as 2008.
  const TCase cases[] = {
      {"role 2016", 2016, false, "CREATE ROLE [r'1]\r\nAUTHORIZATION [own]]er]\r\nGO\r\n"},
      {"role azure", 2006, false, "CREATE ROLE [r'1]\r\nAUTHORIZATION [own]]er]\r\nGO\r\n"},
      {"app role azure 2006", 2006, true, "CREATE ROLE [r'1]\r\nGO\r\n"},
      {"app role azure 2013", 2013, true,
       "CREATE APPLICATION ROLE [r'1]\r\nWITH PASSWORD = N'Tmp''Pw9'\r\n"
       ", DEFAULT_SCHEMA = [s'c]\r\nGO\r\n"},
      {"app role 2008", 2008, true,
       "CREATE APPLICATION ROLE [r'1]\r\nWITH PASSWORD = N'Tmp''Pw9'\r\n"
       ", DEFAULT_SCHEMA = [s'c]\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx(Level<TSQL2016Schema>());
    fx.Compare().IgnorePermissions = true;
    auto role = MembersRole(c.AppRole);
    TFixedRun run;
    auto writer = Configured<TSQLSvr2005RoleScript>(fx, role.get(), run);
    // The level set here decides the statements, not the 2016 schema that the fixture holds.
    writer->GenScriptAs = c.Level;
    ASSERT_TRUE(writer->Describe());
    const bool azure = c.Level == 2006 || c.Level == 2013;
    EXPECT_EQ(Text(writer->Script()), std::string(c.Expected) + (azure ? "" : members));
    ExpectRunnableTSql(Text(writer->Script()));
    EXPECT_TRUE(role->Password.empty());
  }
}

TEST(TSQLSvr2005RoleScript, MembersLeaveInTheSectionOfTheDrop) {
  TSqlSvrFixture fx(Level<TSQL2016Schema>());
  fx.Script().AddNotExistCheck = true;
  auto role = MembersRole(true);
  TFixedRun run;
  auto writer = Configured<TSQLSvr2005RoleScript>(fx, role.get(), run);
  // Sends the drop to the script that runs after the transaction. The removal of the members has
  // to follow the same setting; otherwise it would be left behind in another section.
  writer->CurrentSetMode = TToStringList::ttPost;
  ASSERT_TRUE(writer->DescribeDrop(role.get()));
  // Removal and drop roll back together.
  EXPECT_TRUE(writer->PreTransScript().Empty());
  EXPECT_EQ(Text(writer->PostScript()),
            "exec sp_droprolemember N'r''1', N'm''1';\r\nGO\r\n"
            "exec sp_droprolemember N'r''1', N'm2';\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.database_principals WHERE name = N'r''1' )\r\n"
            "DROP APPLICATION ROLE [r'1]\r\nGO\r\n");
  // Without the section setting the text goes to the main script. At level 2006 the members are
  // not removed first, so the guarded drop stands alone.
  auto azure = Configured<TSQLSvr2005RoleScript>(fx, role.get(), run);
  azure->GenScriptAs = 2006;
  ASSERT_TRUE(azure->DescribeDrop(role.get()));
  EXPECT_EQ(Text(azure->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.database_principals WHERE name = N'r''1' )\r\n"
            "DROP APPLICATION ROLE [r'1]\r\nGO\r\n");
}

TEST(TSQLSvrRoleScript, OwnerDefaultSchemaAndMemberChanges) {
  TSqlSvrFixture fx(Level<TSQL2016Schema>());
  auto source = MembersRole(true);
  TSQL2005Role target;
  target.SetName("r'1");
  target.Users().Add("m'1");
  target.Users().Add("gone");
  TFixedRun run;
  auto auth = Configured<TSQLSvrRoleScript>(fx, source.get(), run);
  // The statement is returned without a batch end and also written to the script with its GO.
  EXPECT_EQ(auth->Describe_AlterAuth(), "ALTER AUTHORIZATION ON ROLE::[r'1] TO [own]]er]");
  EXPECT_EQ(Text(auth->Script()), "ALTER AUTHORIZATION ON ROLE::[r'1] TO [own]]er]\r\nGO\r\n");
  // With owner changes ignored the returned statement is empty, but the batch end is still
  // written. A caller that wants to know whether something was changed has to look at the result
  // and not at the script.
  fx.Compare().IgnoreAuthorization = true;
  auto none = Configured<TSQLSvrRoleScript>(fx, source.get(), run);
  EXPECT_EQ(none->Describe_AlterAuth(), "");
  EXPECT_EQ(Text(none->Script()), "GO\r\n");

  auto schema = Configured<TSQLSvrRoleScript>(fx, source.get(), run);
  schema->Describe_Common_Alter();
  EXPECT_EQ(Text(schema->Script()),
            "ALTER APPLICATION ROLE [r'1] WITH DEFAULT_SCHEMA = [s'c]\r\nGO\r\n");

  auto members = Configured<TSQLSvrRoleScript>(fx, source.get(), run);
  // The members are not compared one by one. Each member of the target is removed and then each
  // member of the source is added, so m'1, which is in both, is taken out and put back. Removal
  // has to come first, or the kept members would end up outside the role.
  members->Describe_AlterRoleUsers(&target);
  EXPECT_EQ(Text(members->PreTransScript()),
            "exec sp_droprolemember N'r''1', N'gone';\r\nGO\r\n"
            "exec sp_droprolemember N'r''1', N'm''1';\r\nGO\r\n"
            "exec sp_addrolemember N'r''1', N'm''1';\r\nGO\r\n"
            "exec sp_addrolemember N'r''1', N'm2';\r\nGO\r\n");

  // Progress lines say what happens: members are removed, then added.
  auto printed = Configured<TSQLSvrRoleScript>(fx, source.get(), run);
  printed->ShowPrint = true;
  printed->Describe_AlterRoleUsers(&target);
  const std::string text = Text(printed->PreTransScript());
  // Each progress line is searched together with its GO, so it has to be a batch of its own. The
  // positions are then compared to prove the order.
  const std::size_t removing = text.find("PRINT N'Removing r''1 Role Members'\r\nGO\r\n");
  const std::size_t adding = text.find("PRINT N'Creating r''1 Role Members'\r\nGO\r\n");
  EXPECT_NE(removing, std::string::npos) << text;
  EXPECT_NE(adding, std::string::npos) << text;
  EXPECT_LT(removing, adding) << text;
}

// The owner changes of a role and of a schema carry their own progress line (a drop form, no
// "Creating") before the statement; without a principal only the batch end is written.
TEST(TSQLSvrPrincipalOwnerChange, ProgressLineThenStatement) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  TFixedRun run;
  auto role = MembersRole(false);
  auto roleAuth = Configured<TSQLSvrRoleScript>(fx, role.get(), run);
  // The progress line gets its own batch in front of the statement. The returned text leaves it
  // out and holds the ALTER alone.
  roleAuth->ShowPrint = true;
  EXPECT_EQ(roleAuth->Describe_AlterAuth(), "ALTER AUTHORIZATION ON ROLE::[r'1] TO [own]]er]");
  EXPECT_EQ(Text(roleAuth->Script()), "PRINT N'Alter r''1 Role Authorization'\r\nGO\r\n"
                                      "ALTER AUTHORIZATION ON ROLE::[r'1] TO [own]]er]\r\nGO\r\n");

  TDBSchema schema;
  schema.SetName("s'1");
  schema.SchemaName = "s'1";
  schema.SetPrincipal("o]1");
  auto schemaAuth = Configured<TSQLSvrDBSchemaScript>(fx, &schema, run);
  schemaAuth->ShowPrint = true;
  EXPECT_EQ(schemaAuth->Describe_AlterAuth(), "ALTER AUTHORIZATION ON SCHEMA::[s'1] TO [o]]1]");
  EXPECT_EQ(Text(schemaAuth->Script()), "PRINT N'Alter s''1 Schema Authorization'\r\nGO\r\n"
                                        "ALTER AUTHORIZATION ON SCHEMA::[s'1] TO [o]]1]\r\nGO\r\n");
  // The owner is cleared on the schema object itself, and a new writer then finds no owner to set.
  // Although progress lines are on, none is written, since there is no change to announce.
  schema.SetPrincipal("");
  auto unowned = Configured<TSQLSvrDBSchemaScript>(fx, &schema, run);
  unowned->ShowPrint = true;
  EXPECT_EQ(unowned->Describe_AlterAuth(), "");
  EXPECT_EQ(Text(unowned->Script()), "GO\r\n");
}

TEST(TSQLSvrRoleScript, SqlServer2000RolesAndTheirHandOver) {
  TSqlSvrFixture fx(Level<TSQL2000Schema>());
  fx.Compare().IgnorePermissions = true;
  TSQLRole role;
  role.SetName("a'r");
  role.AppRole = true;
  role.Users().Add("m");
  TFixedRun run;
  auto writer = Configured<TSQLSvrRoleScript>(fx, &role, run);
  writer->FShowExtended = false;
  ASSERT_TRUE(writer->Describe());
  // At level 2000 the role and its members go to the section before the transaction, whereas the
  // newer statements further down go to the main script. The drop below does not remove the member
  // first, unlike the drop written by the 2005 role writer.
  EXPECT_EQ(Text(writer->PreTransScript()),
            "exec sp_addapprole N'a''r', N'Tmp''Pw9'\r\nGO\r\n"
            "exec sp_addrolemember N'a''r', N'm';\r\nGO\r\n");
  auto drop = Configured<TSQLSvrRoleScript>(fx, &role, run);
  ASSERT_TRUE(drop->DescribeDrop(&role));
  EXPECT_EQ(Text(drop->Script()), "exec sp_dropapprole N'a''r'\r\nGO\r\n");

  // For a newer target the role is written with the statements of that target.
  auto newer = Configured<TSQLSvrRoleScript>(fx, &role, run);
  // The same object and the same 2000 target are used, and the raised level alone switches to the
  // newer statements. The role has no default schema, so that option is left out and not written
  // empty.
  newer->GenScriptAs = 2019;
  ASSERT_TRUE(newer->Describe());
  EXPECT_EQ(Text(newer->Script()),
            "CREATE APPLICATION ROLE [a'r]\r\nWITH PASSWORD = N'Tmp''Pw9'\r\nGO\r\n"
            "exec sp_addrolemember N'a''r', N'm';\r\nGO\r\n");
  // A database role of SQL Server 2000 is added and dropped by its own procedures.
  TSQLRole plain;
  plain.SetName("r'1");
  auto add = Configured<TSQLSvrRoleScript>(fx, &plain, run);
  add->FShowExtended = false;
  ASSERT_TRUE(add->Describe());
  EXPECT_EQ(Text(add->PreTransScript()), "exec sp_addrole N'r''1'\r\nGO\r\n");
  auto dropPlain = Configured<TSQLSvrRoleScript>(fx, &plain, run);
  ASSERT_TRUE(dropPlain->DescribeDrop(&plain));
  EXPECT_EQ(Text(dropPlain->Script()), "exec sp_droprole N'r''1'\r\nGO\r\n");
  ExpectRunnableTSql(Text(dropPlain->Script()));

  // Ignored roles are refused with false. That differs from an ignored change of a user, which
  // answers true with no text.
  fx.Compare().IgnoreRoles = true;
  auto ignored = Configured<TSQLSvrRoleScript>(fx, &role, run);
  EXPECT_FALSE(ignored->Describe());
}

// Passwords are secrets and never compared: a compare text masks them, so two sides whose
// passwords were drawn apart show no difference; a script writes the stored one.
TEST(TSQLSvrLoginScript, CompareTextsMaskPasswords) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  TFixedRun run;
  const auto text = [&](TSQL2005Login& Login, TGenScriptMode Mode) {
    auto writer = Configured<TSQLSvrLoginScript>(fx, &Login, run, Mode);
    writer->Describe();
    return writer->Sections().AllText();
  };
  TSQL2005Login source;
  source.SetName("app");
  source.Password = "S3cret-one";
  TSQL2005Login target;
  target.SetName("app");
  // The two logins differ in nothing but their passwords, so the texts can be equal only if the
  // password has no influence on them.
  target.Password = "S3cret-two";
  const auto mode = TGenScriptMode::gsmCompare;
  const std::string compared = text(source, mode);
  EXPECT_EQ(compared, text(target, mode));
  // The mask has a fixed width of eight characters, while the passwords here have ten, so not even
  // the length of a password can be read from it.
  EXPECT_NE(compared.find("WITH PASSWORD = N'********'"), std::string::npos) << compared;
  EXPECT_EQ(compared.find("S3cret"), std::string::npos) << compared;
  const std::string scripted = text(source, TGenScriptMode::gsmScripter);
  EXPECT_NE(scripted.find("WITH PASSWORD = N'S3cret-one'"), std::string::npos) << scripted;

  // The two levels write an application role in different ways, with CREATE APPLICATION ROLE or
  // with sp_addapprole. Each path has to mask the password by itself, so both are tried.
  for (int level : {2019, 2000}) {
    SCOPED_TRACE(level);
    auto role = MembersRole(true);
    role->Password = "R0le-pass";
    auto writer = Configured<TSQLSvrRoleScript>(fx, role.get(), run, mode);
    writer->GenScriptAs = level;
    writer->FShowExtended = false;
    writer->FShowProperties = false;
    writer->Describe();
    const std::string roleText = writer->Sections().AllText();
    EXPECT_NE(roleText.find("N'********'"), std::string::npos) << roleText;
    EXPECT_EQ(roleText.find("R0le-pass"), std::string::npos) << roleText;
  }
  TSqlSvrFixture old(Level<TSQL2000Schema>());
  TSQLUser user;
  user.SetName("u");
  // This login has no stored password, so a script would draw one for it. In compare mode the mask
  // has to stand there too, or two runs over the same user would differ.
  user.Login()->SetName("l");
  auto writer = Configured<TSQLSvrUserScript>(old, &user, run, mode);
  ASSERT_TRUE(writer->Describe());
  EXPECT_NE(Text(writer->Script()).find("exec sp_addlogin N'l', N'********'"), std::string::npos)
      << Text(writer->Script());
}

// ---- Schemas ----------------------------------------------------------------------------------

TEST(TSQLSvrDBSchemaScript, CreateInScripterAndDisplayMode) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  fx.Script().AddNotExistCheck = true;
  fx.Compare().IgnorePermissions = true;
  TDBSchema schema;
  schema.SetName("s'1");
  schema.SchemaName = "s'1";
  schema.SetPrincipal("o]1");
  TFixedRun run;
  auto scripter = Configured<TSQLSvrDBSchemaScript>(fx, &schema, run);
  scripter->FShowExtended = false;
  ASSERT_TRUE(scripter->Describe());
  // In a script the statement stands inside a literal, so the quote in the name is doubled once
  // more: s'1 becomes [s''1] there but stays [s'1] in display mode. Display mode also leaves out
  // the guard, although the option for it is on.
  EXPECT_EQ(Text(scripter->Script()),
            "IF SCHEMA_ID(N's''1') IS NULL\r\n"
            "exec sp_executesql N'CREATE SCHEMA [s''1]\r\n  AUTHORIZATION [o]]1]'\r\nGO\r\n");
  ExpectRunnableTSql(Text(scripter->Script()));
  auto display = Configured<TSQLSvrDBSchemaScript>(fx, &schema, run, TGenScriptMode::gsmDisplay);
  display->FShowExtended = false;
  ASSERT_TRUE(display->Describe());
  EXPECT_EQ(Text(display->Script()), "CREATE SCHEMA [s'1]\r\n  AUTHORIZATION [o]]1]\r\nGO\r\n");

  TDBSchema dbo;
  // The name is in capitals to show that the test for dbo ignores case. Skipping it counts as
  // success, so Describe answers true with an empty script.
  dbo.SchemaName = "DBO";
  fx.Compare().IgnoreDBO = true;
  auto skipped = Configured<TSQLSvrDBSchemaScript>(fx, &dbo, run);
  skipped->FShowExtended = false;
  EXPECT_TRUE(skipped->Describe());
  EXPECT_TRUE(skipped->Script().Empty());
}

TEST(TSQLSvrDBSchemaScript, DropsWarnAboutLedgersAndOnlyShowSystemSchemas) {
  auto target = Level<TSQL2022Schema>();
  // The ledger's schema "S'1" differs in case from the dropped "s'1" and must still match; the
  // warning prints it as the ledger spells it. The second entry lies in the schema "other" and
  // brings no line.
  dynamic_cast<TSQL2022Schema&>(*target).DroppedLedgers.push_back({"t1", "S'1", 7, false});
  dynamic_cast<TSQL2022Schema&>(*target).DroppedLedgers.push_back({"h1", "other", 8, true});
  TSqlSvrFixture fx(std::move(target));
  fx.Script().AddNotExistCheck = true;
  TDBSchema schema;
  schema.SchemaName = "s'1";
  TFixedRun run;
  auto writer = Configured<TSQLSvrDBSchemaScript>(fx, &schema, run);
  writer->ShowPrint = true;
  // Although brackets are switched off, the DROP that will run is expected to keep them, since s'1
  // is not a valid name without them.
  writer->FWithBrackets = false;
  ASSERT_TRUE(writer->DescribeDrop(&schema));
  EXPECT_EQ(Text(writer->Script()),
            "PRINT N'Dropped Ledger Table S''1.t1 will block Schema Drop. Drop and Create a new "
            "database to remove history'\r\nGO\r\n"
            "PRINT N'Dropping Schema s''1'\r\nGO\r\n"
            "IF SCHEMA_ID(N's''1') IS NOT NULL\r\nDROP SCHEMA [s'1]\r\nGO\r\n");

  // A system schema as the loader marks it (IsSystem); the generic flag of other objects is
  // not what the loader sets for schemas.
  TDBSchema system;
  system.SchemaName = "sys*/x";
  system.IsSystem = true;
  ASSERT_FALSE(system.SystemObject());
  auto shown = Configured<TSQLSvrDBSchemaScript>(fx, &system, run);
  ASSERT_TRUE(shown->DescribeDrop(&system));
  EXPECT_EQ(Text(shown->Script()),
            "-- Dropping System Schema is not recommended and is unlikely to work. The code has "
            "been commented out and is shown for your reference\r\n"
            "-- DROP SCHEMA sys*/x\r\n-- GO\r\n");

  TStringList depends;
  // The owner is set after the writer was made and used, so the writer has to read the object
  // afresh. A schema depends on its own name first and then on its owner.
  schema.SetPrincipal("own");
  ASSERT_TRUE(writer->GetDependentItems(depends, false));
  EXPECT_EQ(depends.Text(), "s'1\r\nown\r\n");
}

// The schema dbo skipped under IgnoreDBO still carries its extended properties and grants; an
// ignored owner is never written, and a system schema's drop keeps its progress lines.
TEST(TSQLSvrDBSchemaScript, SkippedDboKeepsItsPropertiesAndIgnoredOwnersStayOut) {
  TSqlSvrFixture fx(Level<TSQL2019Schema>());
  fx.Compare().IgnoreDBO = true;
  TFixedRun run;
  TDBSchema dbo;
  dbo.SetName("dbo");
  // The spelling "Dbo" differs from the name set above and still has to be recognised as dbo.
  dbo.SchemaName = "Dbo";
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "Note";
  property->PropValue = TVariant(std::string("kept"));
  property->OwnerType = "SCHEMA";
  // The property refers to its schema by name, in the spelling that the schema object uses.
  property->ParentOwner = "Dbo";
  dbo.Properties().Add(std::move(property));
  auto grant = std::make_unique<TSQL2005Permission>();
  grant->User = "u1";
  grant->ActionName = "SELECT";
  grant->ProtectType = 205;
  dbo.Permissions().Add(std::move(grant));
  auto skipped = Configured<TSQLSvrDBSchemaScript>(fx, &dbo, run);
  ASSERT_TRUE(skipped->Describe());
  const std::string text = Text(skipped->Script());
  // Skipping must leave out the CREATE alone. If Describe returned as soon as it recognised dbo,
  // the property and the grant would be lost from the script without notice.
  EXPECT_EQ(text.find("CREATE SCHEMA"), std::string::npos) << text;
  EXPECT_NE(text.find("sp_addextendedproperty"), std::string::npos) << text;
  EXPECT_NE(text.find("GRANT SELECT"), std::string::npos) << text;

  // The owner is set on the schema, yet neither the create nor the owner change may name it. The
  // progress line is left out with the statement, and the lone GO remains.
  fx.Compare().IgnoreAuthorization = true;
  TDBSchema owned;
  owned.SchemaName = "s";
  owned.SetPrincipal("o1");
  auto create = Configured<TSQLSvrDBSchemaScript>(fx, &owned, run, TGenScriptMode::gsmDisplay);
  create->FShowExtended = false;
  create->FShowProperties = false;
  ASSERT_TRUE(create->Describe());
  EXPECT_EQ(Text(create->Script()), "CREATE SCHEMA [s]\r\nGO\r\n");
  auto auth = Configured<TSQLSvrDBSchemaScript>(fx, &owned, run);
  auth->ShowPrint = true;
  EXPECT_EQ(auth->Describe_AlterAuth(), "");
  EXPECT_EQ(Text(auth->Script()), "GO\r\n");

  TDBSchema guest;
  guest.SchemaName = "guest";
  guest.IsSystem = true;
  auto drop = Configured<TSQLSvrDBSchemaScript>(fx, &guest, run);
  drop->ShowPrint = true;
  ASSERT_TRUE(drop->DescribeDrop(&guest));
  // With progress lines on, the warning becomes a PRINT and not a "--" line, so it is seen when
  // the script runs. The DROP and its GO stay commented out.
  EXPECT_EQ(Text(drop->Script()),
            "PRINT N'Dropping Schema guest'\r\nGO\r\n"
            "PRINT N'Dropping System Schema is not recommended and is unlikely to work. The code "
            "has been commented out and is shown for your reference'\r\n"
            "-- DROP SCHEMA guest\r\n-- GO\r\n");
}

// With hints on, a role's members and a security policy are introduced by their comment line;
// a role without members has none, and hints off write none.
TEST(TSQLSvrRoleScript, HintLinesOfRoleMembersAndSecurityPolicies) {
  TSqlSvrFixture fx(Level<TSQL2016Schema>());
  TFixedRun run;
  // Counts how often the hint is directly followed by CR LF. A longer comment that merely begins
  // with the same words is therefore not counted. Each search starts one character past the last
  // hit, so the loop always moves on.
  const auto hints = [](const std::string& Text, const std::string& Hint) {
    int count = 0;
    for (std::size_t at = Text.find(Hint + "\r\n"); at != std::string::npos;
         at = Text.find(Hint + "\r\n", at + 1))
      ++count;
    return count;
  };
  for (const bool show : {false, true}) {
    SCOPED_TRACE(show ? "hints on" : "hints off");
    auto role = MembersRole(false);
    auto created = Configured<TSQLSvr2005RoleScript>(fx, role.get(), run);
    created->ShowHints = show;
    ASSERT_TRUE(created->Describe());
    const std::string text = Text(created->Script());
    EXPECT_EQ(hints(text, "-- Role Members"), show ? 1 : 0) << text;
    if (show) {
      EXPECT_LT(text.find("-- Role Members"), text.find("sp_addrolemember")) << text;
    }
    // A role without members must not get the heading, even with hints on, since nothing would
    // follow it.
    TSQL2005Role lonely;
    lonely.SetName("alone");
    auto bare = Configured<TSQLSvr2005RoleScript>(fx, &lonely, run);
    bare->ShowHints = show;
    ASSERT_TRUE(bare->Describe());
    EXPECT_EQ(hints(Text(bare->Script()), "-- Role Members"), 0);

    TSQL2005Role target;
    target.SetName("r'1");
    // The target's member differs from those of the source, so there is one to remove and two to
    // add. That makes both groups appear, each with its own hint.
    target.Users().Add("gone");
    auto changed = Configured<TSQLSvrRoleScript>(fx, role.get(), run);
    changed->ShowHints = show;
    changed->Describe_AlterRoleUsers(&target);
    // One hint for the members taken away, one for those added.
    EXPECT_EQ(hints(Text(changed->PreTransScript()), "-- Role Members"), show ? 2 : 0)
        << Text(changed->PreTransScript());

    TSQLSecurityPolicy policy;
    policy.SetOwner("rls");
    policy.SetName("pol");
    auto predicate = std::make_unique<TSQLSecurityPredicates>();
    predicate->PredicateValue = "rls.fn([Id])";
    predicate->BoundOwner = "dbo";
    predicate->BoundName = "T";
    policy.Predicates().Add(std::move(predicate));
    auto writer = Configured<TSQLSecurityPolicyScript>(fx, &policy, run);
    writer->ShowHints = show;
    ASSERT_TRUE(writer->Describe());
    const std::string policy_text = Text(writer->Script());
    EXPECT_EQ(hints(policy_text, "-- Security Policy"), show ? 1 : 0) << policy_text;
    if (show) {
      // Position 0 means that the hint opens the script, with nothing written in front of it.
      EXPECT_EQ(policy_text.find("-- Security Policy"), 0u) << policy_text;
    }
  }
}

} // namespace
} // namespace orv::test
