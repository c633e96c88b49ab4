/*
 * Builds the T-SQL that creates, alters and drops database users, with one writer that calls
 * system procedures and a later one that uses CREATE USER and ALTER USER. Describe and
 * DescribeAlter clear the script, check that the object is a user and that the compare options do
 * not ignore users, then append statements in the order they must run. In the later writer the
 * server login comes first because the user statement names it, and extended properties and
 * permissions come last because they need the user to exist. The later DescribeDrop does not clear
 * the script, which lets DescribeAlter call it halfway through.
 */
#include "script/sqlserver/sqlsvr_user_script.h"

#include "script/sqlserver/sqlsvr_login_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_user.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

namespace {

// Missing options or missing compare options count as "not ignored", so the user is still
// scripted.
bool IgnoresUsers(const TOptions* Options) {
  const TBaseCompareOptions* compare = Options ? Options->GetCompareOptions() : nullptr;
  return compare && compare->IgnoreUsers;
}

} // namespace

// ---- SQL Server 2000 ----------------------------------------------------------------------------

bool TSQLSvrUserScript::Describe() {
  ClearAllScript();
  const auto* user = dynamic_cast<const TSQLUser*>(FScriptObject);
  if (!user || IsAzureLevel() || IgnoresUsers(FOptions))
    return false;
  AddHint("-- User");
  DoShowPrint(fmt::format("{} User", user->DisplayName()), false);
  // Without a named login the user's own name stands in: a user "bob" with no login is looked up
  // in syslogins as "bob" and added under that name.
  const std::string loginName = user->Login() ? user->Login()->GetName() : std::string();
  const std::string login = loginName.empty() ? user->GetName() : loginName;
  // This IF has no BEGIN, so it guards just the one exec that follows. A statement placed in
  // between would take over the condition and leave the login call unguarded.
  AddLine("if not exists (select * from master.dbo.syslogins where loginname = " +
          TSqlNLiteral(login) + ")");
  // A backslash marks a Windows account such as DOMAIN\ann, which is granted access and has no
  // password here. Other names are added as SQL Server logins.
  if (!loginName.empty() && loginName.find('\\') != std::string::npos) {
    AddStr("exec sp_grantlogin " + TSqlNLiteral(login), TEOC::teGO);
  } else {
    // A SQL Server login never gets an empty password: a new one for this script only.
    AddLine(kTemporaryPasswordComment);
    AddStr(fmt::format("exec sp_addlogin {}, {}", TSqlNLiteral(login),
                       TSqlNLiteral(PasswordText({}))),
           TEOC::teGO);
  }
  // The two-argument form lets the database user have a different name from its login. With one
  // argument, sp_grantdbaccess uses the same name for both.
  if (!loginName.empty())
    AddStr(fmt::format("exec sp_grantdbaccess {}, {}", TSqlNLiteral(login),
                       TSqlNLiteral(user->GetName())),
           TEOC::teGO);
  else
    AddStr("exec sp_grantdbaccess " + TSqlNLiteral(user->GetName()), TEOC::teGO);
  return true;
}

bool TSQLSvrUserScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  // The script object takes precedence; the argument is used only when there is none.
  const auto* user =
      dynamic_cast<const TSQLUser*>(FScriptObject ? FScriptObject : SchemaTargetObject);
  if (!user || GenScriptAs > 2000 || IgnoresUsers(FOptions))
    return false;
  AddHint("-- User");
  DoShowPrint(fmt::format("Drop {} User", user->DisplayName()), true);
  AddStr("exec sp_revokedbaccess " + TSqlNLiteral(user->GetName()), TEOC::teGO);
  return true;
}

// ---- SQL Server 2005 and later ------------------------------------------------------------------

bool TSQLSvr2005UserScript::UsersIgnored() const { return IgnoresUsers(FOptions); }

bool TSQLSvr2005UserScript::UserPropertiesIgnored() const {
  const TBaseCompareOptions* compare = CompareOpts();
  return compare && compare->IgnoreUserProperties;
}

int TSQLSvr2005UserScript::FindTargetUserByLogin(const std::string& LoginName) const {
  const auto* target = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema);
  if (!target)
    return -1;
  // Both sides are upper-cased before comparing, so "Sales\Ann" finds "SALES\ANN". Users without a
  // login are skipped.
  const std::string wanted = UpperCaseAscii(LoginName);
  const TBaseList& users = target->Users();
  for (int i = 0; i < users.Count(); ++i) {
    const auto* user = users.As<const TSQL2005User>(i);
    if (user && user->Login() && UpperCaseAscii(user->Login()->DisplayName()) == wanted)
      return i;
  }
  return -1;
}

void TSQLSvr2005UserScript::DescribeUserLogin() {
  const auto* user = dynamic_cast<const TSQL2005User*>(FScriptObject);
  if (!user || !user->Login())
    return;
  // A separate login writer does the work. It must receive this writer's settings and the
  // pre-transaction mode before its Describe runs, and its lines are then copied into this script.
  TSQLSvrLoginScript login(FSchema, FTargetSchema, user->Login(), FMapList, FScriptMgr);
  HandOver(login);
  login.CurrentSetMode = TToStringList::ttTranPre;
  login.Describe();
  AddAllStrs(login, true, true);
}

// A user ann with login ann_l and default schema dbo gives CREATE USER ann FOR LOGIN ann_l WITH
// DEFAULT_SCHEMA = dbo. When users are ignored the login clause is left out, but Describe and
// DescribeAlter return before that can happen.
void TSQLSvr2005UserScript::DescribeLoginUser(const TSQL2005User& User) {
  std::string statement = "CREATE USER " + Q(User.GetName());
  const std::string login = User.Login() ? User.Login()->GetName() : std::string();
  if (!UsersIgnored())
    statement += login.empty() ? " WITHOUT LOGIN" : " FOR LOGIN " + Q(login);
  if (!User.DefaultSchema.empty())
    statement += " WITH DEFAULT_SCHEMA = " + Q(User.DefaultSchema);
  AddStr(statement, TEOC::teGO);
}

// A named login wins over the certificate or key. The default schema is added only in the login
// form, since SQL Server refuses it for users mapped to a certificate or key. With neither a login
// nor a mapped name, the missing reference is reported and no CREATE USER is written.
void TSQLSvr2005UserScript::DescribeMappedUser(const TSQL2005User& User, const char* Clause,
                                               const std::string& Mapped, const char* What) {
  const std::string login = User.Login() ? User.Login()->GetName() : std::string();
  std::string statement = fmt::format("{}CREATE USER {}", ISpaces(), Q(User.GetName()));
  if (!login.empty()) {
    statement += " FOR LOGIN " + Q(login);
    if (!User.DefaultSchema.empty())
      statement += " WITH DEFAULT_SCHEMA = " + Q(User.DefaultSchema);
  } else if (Mapped.empty()) {
    MissingReference("User", User.DisplayName(), What);
    return;
  } else {
    statement += fmt::format(" {} {}", Clause, Q(Mapped));
  }
  AddStr(statement, TEOC::teGO);
}

void TSQLSvr2005UserScript::DescribeCertificateUser(const TSQL2005User& User) {
  DescribeMappedUser(User, "FOR CERTIFICATE", User.Certificate, "certificate");
}

void TSQLSvr2005UserScript::DescribeAsymmetricKeyUser(const TSQL2005User& User) {
  DescribeMappedUser(User, "FOR ASYMMETRIC KEY", User.AsymmetricKey, "asymmetric key");
}

// Needs a user with a named login, which the inPlace test in DescribeAlter ensures. Altering keeps
// the existing principal, so its permissions and ownerships survive, unlike a drop and create.
void TSQLSvr2005UserScript::DescribeAlterUser(const TSQL2005User& User) {
  std::string statement = "ALTER USER " + Q(User.GetName()) + " WITH LOGIN = " +
                          Q(User.Login() ? User.Login()->GetName() : std::string());
  if (!User.DefaultSchema.empty())
    statement += ", DEFAULT_SCHEMA = " + Q(User.DefaultSchema);
  AddStr(statement, TEOC::teGO);
}

void TSQLSvr2005UserScript::DescribeCreateUser(const TSQL2005User& User) {
  if (UserPropertiesIgnored()) {
    DescribeLoginUser(User);
    return;
  }
  switch (User.UserType) {
  case TUserType::utCert:
    DescribeCertificateUser(User);
    break;
  case TUserType::utKey:
    DescribeAsymmetricKeyUser(User);
    break;
  default:
    DescribeLoginUser(User);
    break;
  }
}

// Callers must already have checked that the script object is a TSQL2005User, because the cast
// result is used without a test.
void TSQLSvr2005UserScript::DescribeUserExtras() {
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    return;
  auto* user = dynamic_cast<TSQL2005User*>(FScriptObject);
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(user->Properties());
  DescribePermissions();
}

bool TSQLSvr2005UserScript::Describe() {
  ClearAllScript();
  const auto* user = dynamic_cast<const TSQL2005User*>(FScriptObject);
  if (!user || UsersIgnored())
    return true;
  CurrentSetMode = TToStringList::ttTranPre;
  const std::string loginName = user->Login() ? user->Login()->DisplayName() : std::string();
  // In scripter mode the login is skipped when a target user already has it; in the other modes it
  // is written whenever it has a name.
  if (!loginName.empty() && (GenScriptMode != TGenScriptMode::gsmScripter ||
                             FindTargetUserByLogin(loginName) < 0))
    DescribeUserLogin();
  AddHint("-- User");
  DoShowPrint(fmt::format("{} User", user->DisplayName()), false);
  DescribeCreateUser(*user);
  DescribeUserExtras();
  return true;
}

bool TSQLSvr2005UserScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
  // The argument must stay a bool: an int such as 0 would select this same overload and recurse
  // without end.
  return DescribeAlter(SchemaTargetObject, false);
}

bool TSQLSvr2005UserScript::DescribeAlter(TBasicObject* SchemaTargetObject, bool PermsOnly) {
  ClearAllScript();
  const auto* user = dynamic_cast<const TSQL2005User*>(FScriptObject);
  if (!user || UsersIgnored())
    return true;
  CurrentSetMode = TToStringList::ttTranPre;
  if (user->Login() && !user->Login()->DisplayName().empty())
    DescribeUserLogin();
  const auto* target = dynamic_cast<const TSQL2005User*>(SchemaTargetObject);
  // ALTER USER is used only for a SQL user with named logins on both sides. If the target has no
  // login, for example, the user is dropped and created again.
  const bool inPlace = target && user->UserType == TUserType::utSQL && user->Login() &&
                       !user->Login()->GetName().empty() && target->Login() &&
                       !target->Login()->GetName().empty();
  // With PermsOnly, or with user properties ignored, only the login and the extras are written.
  if (!UserPropertiesIgnored() && !PermsOnly) {
    if (inPlace) {
      DescribeAlterUser(*user);
    } else {
      if (SchemaTargetObject)
        DescribeDrop(SchemaTargetObject);
      AddHint("-- User");
      DoShowPrint(fmt::format("{} User", user->DisplayName()), false);
      switch (user->UserType) {
      case TUserType::utCert:
        DescribeCertificateUser(*user);
        break;
      case TUserType::utKey:
        DescribeAsymmetricKeyUser(*user);
        break;
      default:
        DescribeLoginUser(*user);
        break;
      }
    }
  }
  DescribeUserExtras();
  return true;
}

// Works on the argument, not on the script object, and appends to what is already there. The
// existence test must stay directly before the DROP it guards.
bool TSQLSvr2005UserScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* target = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!target || target->DisplayName().empty())
    return false;
  // A database user is tested by its principal id: sys.objects never holds one.
  DoShowPrint(fmt::format("Dropping User {}", target->GetName()), true);
  AddLine(DescribeIfExists(target->GetName(), false, gkDatabaseUser));
  AddStr("DROP USER " + Q(target->GetName()), TEOC::teGO);
  return true;
}

void RegisterSqlSvrUserWriters() {
  RegisterSqlSvrWriter<TSQLSvrUserScript>("TSQLSvrUserScript");
  RegisterSqlSvrWriter<TSQLSvr2005UserScript>("TSQLSvr2005UserScript");
}

} // namespace orv
