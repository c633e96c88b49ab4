#pragma once
// SQL Server logins and the database users that own them.

#include "model/model_types.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/user.h"

#include <memory>
#include <string>

namespace orv {

class TSQLLogin : public TSQLBaseObject {
  ORV_CLASS(TSQLLogin, TSQLBaseObject)
public:
  TSQLLogin() = default;

  std::string ScriptClass() const override { return "TSQLSvrLoginScript"; }
};

class TSQL2005Login : public TSQLLogin {
  ORV_CLASS(TSQL2005Login, TSQLLogin)
public:
  TSQL2005Login();

  /// The password a new SQL login gets until its owner changes it.

  TUserType LoginType = TUserType::utSQL;
  std::string Language;
  std::string Certificate;
  std::string AsymmetricKey;
  std::string Credential;
  std::string CredentialIdentity;
  /// Kept in files as "!" + cipher text, like every property named password.
  std::string Password;
  int32_t CredentialID = 0;
  bool Disabled = false;
  bool PolicyChecked = false;
  bool ExpirationChecked = false;

  int Get_ObjectScriptPosition() const override { return 1; }
  /// A login without a password gets the default login password; one with a password keeps it.
  void GeneratePassword();
};

class TSQLUser : public TBaseUser {
  ORV_CLASS(TSQLUser, TBaseUser)
public:
  TSQLUser();
  ~TSQLUser() override;

  TSQLLogin* Login() const { return FLogin.get(); }
  /// The login is owned by the user and filled in place: a value given is ignored.
  void SetLogin(std::unique_ptr<TSQLLogin>) {}

  std::string ScriptClass() const override { return "TSQLSvrUserScript"; }

private:
  std::unique_ptr<TSQLLogin> FLogin;
};

class TSQL2005User : public TBaseUser {
  ORV_CLASS(TSQL2005User, TBaseUser)
public:
  TSQL2005User();
  ~TSQL2005User() override;

  TSQL2005Login* Login() const { return FLogin.get(); }
  /// The login is owned by the user and filled in place: a value given is ignored.
  void SetLogin(std::unique_ptr<TSQL2005Login>) {}

  std::string ScriptClass() const override { return "TSQLSvr2005UserScript"; }

private:
  std::unique_ptr<TSQL2005Login> FLogin;
};

} // namespace orv
