#pragma once
// Database users: the system procedures of SQL Server 2000 (the login added or granted, then
// database access), and CREATE USER / ALTER USER of SQL Server 2005 and later, with the
// user's server login written first.

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQL2005User;

class TSQLSvrUserScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TSQLSvr2005UserScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
  bool DescribeAlter(TBasicObject* SchemaTargetObject, bool PermsOnly);
  /// The guarded DROP USER of the target user.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  /// Index of the first target user whose login has that display name (case ignored); -1
  /// when none or when the target is no SQL Server 2005+ schema.
  int FindTargetUserByLogin(const std::string& LoginName) const;
  void DescribeUserLogin();
  void DescribeAlterUser(const TSQL2005User& User);
  void DescribeLoginUser(const TSQL2005User& User);
  void DescribeCertificateUser(const TSQL2005User& User);
  void DescribeAsymmetricKeyUser(const TSQL2005User& User);

private:
  bool UsersIgnored() const;
  bool UserPropertiesIgnored() const;
  /// CREATE USER by the user's type (the login form for a type outside the five).
  void DescribeCreateUser(const TSQL2005User& User);
  void DescribeMappedUser(const TSQL2005User& User, const char* Clause,
                          const std::string& Mapped, const char* What);
  void DescribeUserExtras();
};

void RegisterSqlSvrUserWriters();

} // namespace orv
