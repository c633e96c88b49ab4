#pragma once
// Database and application roles: the system procedures of SQL Server 2000 (sp_addrole,
// sp_addapprole and their drops), CREATE/DROP [APPLICATION] ROLE of SQL Server 2005 and later,
// owner and default-schema changes, and the members (always through sp_addrolemember and
// sp_droprolemember).

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQLRole;

class TSQLSvrRoleScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string Describe_AlterAuth() override;
  std::string Describe_Common_Alter() override;
  /// Removes every member of the target role, then adds every member of the source role.
  void Describe_AlterRoleUsers(TBasicObject* TargetRole);
  void Describe_DropRoleUsers(const TSQLRole& Role);
  void Describe_RoleUsers(const TSQLRole& Role);

protected:
  bool RolesIgnored() const;
  /// The role's password, or a new one for this script when it has none (never stored).
  std::string PasswordOf(const TSQLRole& Role) const;
  void MemberCalls(const TSQLRole& Role, bool Adding);
  /// A SQL Server 2005+ writer for this writer's role, with this writer's settings.
  bool HandToNewerWriter(bool Drop);
};

class TSQLSvr2005RoleScript : public TSQLSvrRoleScript {
public:
  using TSQLSvrRoleScript::TSQLSvrRoleScript;
  bool Describe() override;
  /// The member removals and the DROP in the same section, so that a rollback keeps both.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

void RegisterSqlSvrRoleWriters();

} // namespace orv
