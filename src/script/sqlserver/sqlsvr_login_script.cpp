/*
 * Writes the creation and alteration of server logins. Describe emits the credential in a batch of
 * its own, checks that the login's type can be scripted, then writes an existence test and lets
 * one of four helpers add the CREATE LOGIN that the test governs. Describe_Common_Alter works on
 * an existing login instead: one ALTER LOGIN for the options and a second one for the enabled
 * state. The helpers rely on Describe having written the test first and end the batch themselves.
 */
#include "script/sqlserver/sqlsvr_login_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_user.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace orv {

bool TSQLSvrLoginScript::Describe() {
  ClearAllScript();
  const auto* login = dynamic_cast<const TSQL2005Login*>(FScriptObject);
  if (!login)
    return false;
  // Nothing to write still counts as success: the result is true with an empty script. False is
  // kept for an object that is no login.
  if (login->Credential.empty() && login->GetName().empty())
    return true;
  AddHint("-- Login");
  DoShowPrint(fmt::format("{} Login", login->DisplayName()), false);
  // The credential precedes the login because CREATE LOGIN may name it in its CREDENTIAL option,
  // and the server refuses a credential it does not know. An object with a credential but no name
  // ends after this part.
  if (!login->Credential.empty()) {
    AddLine("if not exists(select * from sys.credentials where name = " +
            TSqlNLiteral(login->Credential) + ")");
    AddStr(fmt::format("{}CREATE CREDENTIAL {} WITH IDENTITY = {}", ISpaces(),
                       Q(login->Credential), TSqlNLiteral(login->CredentialIdentity)),
           TEOC::teGO);
  }
  if (login->GetName().empty())
    return true;
  // A test with no statement after it would govern whatever the script writes next: a login
  // that cannot be created gets no test.
  switch (login->LoginType) {
  // This first switch only decides whether a CREATE LOGIN can follow; the second one writes it.
  // Every refused type has to return here, before the test is added.
  case TUserType::utSQL:
  case TUserType::utWinUser:
  case TUserType::utWinGroup:
    break;
  case TUserType::utCert:
    if (login->Certificate.empty()) {
      // The problem is reported and the method still returns true, so a credential batch written
      // above stays in the script.
      MissingReference("Login", login->DisplayName(), "certificate");
      return true;
    }
    break;
  case TUserType::utKey:
    if (login->AsymmetricKey.empty()) {
      MissingReference("Login", login->DisplayName(), "asymmetric key");
      return true;
    }
    break;
  default:
    MissingReference("Login", login->DisplayName(), "login type");
    return true;
  }
  // The test and the statement below form one IF statement of one batch.
  if (!IsAzureLevel())
    AddLine("if not exists (select * from sys.server_principals where name = " +
            TSqlNLiteral(login->GetName()) + ")");
  // Only types that passed the first switch arrive here, so the default branch has nothing to do.
  // A new type must be added to both switches, or it is refused above or gets a test without a
  // statement.
  switch (login->LoginType) {
  case TUserType::utSQL:
    DescribeSQLLogin(*login);
    break;
  case TUserType::utWinUser:
  case TUserType::utWinGroup:
    DescribeWindowsLogin(*login);
    break;
  case TUserType::utCert:
    DescribeCertificateLogin(*login);
    break;
  case TUserType::utKey:
    DescribeAsymmetricKeyLogin(*login);
    break;
  default:
    break;
  }
  return true;
}

void TSQLSvrLoginScript::DescribeSQLLogin(const TSQL2005Login& Login) {
  // This comment falls between the existence test and CREATE LOGIN. T-SQL skips comments there, so
  // the IF still governs the statement.
  AddLine(kTemporaryPasswordComment);
  // A login without a password gets one made for this script alone: it is not kept in the
  // model, so no saved snapshot ever holds it.
  const std::string password = PasswordText(Login.Password);
  std::string statement = fmt::format("{}CREATE LOGIN {} WITH PASSWORD = {}", ISpaces(),
                                      Q(Login.GetName()), TSqlNLiteral(password));
  // At Azure level the statement ends after the password; language, policy checks and credential
  // are written for other servers only.
  if (!IsAzureLevel()) {
    if (!Login.Language.empty())
      statement += ", DEFAULT_LANGUAGE = " + Q(Login.Language);
    statement += Login.ExpirationChecked ? ", CHECK_EXPIRATION = ON" : ", CHECK_EXPIRATION = OFF";
    statement += Login.PolicyChecked ? ", CHECK_POLICY = ON" : ", CHECK_POLICY = OFF";
    if (!Login.Credential.empty())
      statement += ", CREDENTIAL = " + Q(Login.Credential);
  }
  AddStr(statement, TEOC::teGO);
}

void TSQLSvrLoginScript::DescribeWindowsLogin(const TSQL2005Login& Login) {
  std::string statement =
      fmt::format("{}CREATE LOGIN {} FROM WINDOWS", ISpaces(), Q(Login.GetName()));
  // The language is the sole option of this form, so it brings its own WITH; without a language
  // the statement ends after FROM WINDOWS.
  if (!Login.Language.empty())
    statement += " WITH DEFAULT_LANGUAGE = " + Q(Login.Language);
  AddStr(statement, TEOC::teGO);
}

void TSQLSvrLoginScript::DescribeCertificateLogin(const TSQL2005Login& Login) {
  AddStr(fmt::format("{}CREATE LOGIN {} FROM CERTIFICATE {}", ISpaces(), Q(Login.GetName()),
                     Q(Login.Certificate)),
         TEOC::teGO);
}

void TSQLSvrLoginScript::DescribeAsymmetricKeyLogin(const TSQL2005Login& Login) {
  AddStr(fmt::format("{}CREATE LOGIN {} FROM ASYMMETRIC KEY {}", ISpaces(), Q(Login.GetName()),
                     Q(Login.AsymmetricKey)),
         TEOC::teGO);
}

// The return value is the option statement alone, without guard or enabled state. It is also empty
// when there are no options, for example for a Windows login without a language, although the
// script then still holds the ENABLE or DISABLE statement.
std::string TSQLSvrLoginScript::Describe_Common_Alter() {
  ClearAllScript();
  const auto* login = dynamic_cast<const TSQL2005Login*>(FScriptObject);
  if (!login || login->GetName().empty())
    return {};
  AddHint("-- Login");
  DoShowPrint(fmt::format("Alter {} Login", login->DisplayName()), false);
  const std::string name = Q(login->GetName());
  // Written before each of the two statements: GO ends the batch after the first, and an IF cannot
  // reach into the next batch.
  const std::string guard = "if exists (select * from sys.server_principals where name = " +
                            TSqlNLiteral(login->GetName()) + ")";
  std::vector<std::string> options;
  if (!IsAzureLevel()) {
    if (!login->Language.empty())
      options.push_back("DEFAULT_LANGUAGE = " + Q(login->Language));
    // Policy, expiration and credential are limited to SQL Server authentication; a login of
    // another type can only get its language here.
    if (login->LoginType == TUserType::utSQL) {
      // Expiration checks need the policy: the policy is switched on first and off last.
      const std::string policy = login->PolicyChecked ? "CHECK_POLICY = ON" : "CHECK_POLICY = OFF";
      const std::string expiration =
          login->ExpirationChecked ? "CHECK_EXPIRATION = ON" : "CHECK_EXPIRATION = OFF";
      // With the policy on, the order is CHECK_POLICY = ON, then the expiration setting. With the
      // policy off and expiration off, it is CHECK_EXPIRATION = OFF, CHECK_POLICY = OFF.
      options.push_back(login->PolicyChecked ? policy : expiration);
      options.push_back(login->PolicyChecked ? expiration : policy);
      if (!login->Credential.empty())
        options.push_back("CREDENTIAL = " + Q(login->Credential));
    }
  }
  std::string result;
  if (!options.empty()) {
    std::string statement = ISpaces() + "ALTER LOGIN " + name + " WITH ";
    for (std::size_t i = 0; i < options.size(); ++i)
      statement += (i ? ", " : "") + options[i];
    AddLine(guard);
    AddStr(statement, TEOC::teGO);
    result = statement;
  }
  AddLine(guard);
  // ENABLE and DISABLE are a form of ALTER LOGIN that cannot be combined with WITH options, hence
  // a statement of its own. It is written even when no option was.
  AddStr(ISpaces() + "ALTER LOGIN " + name + (login->Disabled ? " DISABLE" : " ENABLE"),
         TEOC::teGO);
  return result;
}

void RegisterSqlSvrLoginWriters() { RegisterSqlSvrWriter<TSQLSvrLoginScript>("TSQLSvrLoginScript"); }

} // namespace orv
