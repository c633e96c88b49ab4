#pragma once
// Server logins of SQL Server 2005 and later: the credential the login uses, an existence
// test and CREATE LOGIN in the form of the login's type (SQL Server authentication with a
// temporary password, Windows account, certificate or asymmetric key).

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQL2005Login;

class TSQLSvrLoginScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// The guarded DROP LOGIN; a login is a server principal, not a database object.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override {
    return DescribeNamedDrop(SchemaTargetObject, "sys.server_principals");
  }
  /// ALTER LOGIN with every property a changed database user's login can take over in place
  /// (default language, password policy and expiration checks, credential, enabled state);
  /// the password is never written. Empty for a login without a name.
  std::string Describe_Common_Alter() override;
  /// A login without a password is given a new one for this script only: the model keeps none.
  void DescribeSQLLogin(const TSQL2005Login& Login);
  void DescribeWindowsLogin(const TSQL2005Login& Login);
  void DescribeCertificateLogin(const TSQL2005Login& Login);
  void DescribeAsymmetricKeyLogin(const TSQL2005Login& Login);
};

/// The comment in front of a login created with a generated password.
inline constexpr const char* kTemporaryPasswordComment =
    "/* The Login is created with a temporary password - please change. */";

void RegisterSqlSvrLoginWriters();

} // namespace orv
