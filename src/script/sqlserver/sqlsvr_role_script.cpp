#include "script/sqlserver/sqlsvr_role_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_role.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

bool TSQLSvrRoleScript::RolesIgnored() const {
  const TBaseCompareOptions* compare = CompareOpts();
  return compare && compare->IgnoreRoles;
}

std::string TSQLSvrRoleScript::PasswordOf(const TSQLRole& Role) const {
  return PasswordText(Role.Password);
}

void TSQLSvrRoleScript::MemberCalls(const TSQLRole& Role, bool Adding) {
  const TStringList& users = Role.Users();
  for (int i = 0; i < users.Count(); ++i)
    AddStr(fmt::format("exec {} {}, {};", Adding ? "sp_addrolemember" : "sp_droprolemember",
                       TSqlNLiteral(Role.GetName()), TSqlNLiteral(users[i])),
           TEOC::teGO);
}

void TSQLSvrRoleScript::Describe_RoleUsers(const TSQLRole& Role) {
  if (Role.Users().Empty())
    return;
  AddHint("-- Role Members");
  DoShowPrint(fmt::format("{} Role Members", Role.DisplayName()), false);
  MemberCalls(Role, true);
}

// The progress line of a removal says so ("Removing"), never "Creating".
void TSQLSvrRoleScript::Describe_DropRoleUsers(const TSQLRole& Role) {
  if (Role.Users().Empty())
    return;
  AddHint("-- Role Members");
  DoShowPrint(fmt::format("Removing {} Role Members", Role.DisplayName()), true);
  MemberCalls(Role, false);
}

void TSQLSvrRoleScript::Describe_AlterRoleUsers(TBasicObject* TargetRole) {
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    CurrentSetMode = TToStringList::ttTranPre;
  const auto* target = dynamic_cast<const TSQLRole*>(TargetRole);
  if (!target)
    return;
  Describe_DropRoleUsers(*target);
  if (const auto* source = dynamic_cast<const TSQLRole*>(FScriptObject))
    Describe_RoleUsers(*source);
}

bool TSQLSvrRoleScript::HandToNewerWriter(bool Drop) {
  TSQLSvr2005RoleScript newer(FSchema, FTargetSchema, FScriptObject, FMapList, FScriptMgr);
  HandOver(newer);
  newer.FShowExtended = FShowExtended;
  newer.FShowProperties = FShowProperties;
  const bool done = Drop ? newer.DescribeDrop(FScriptObject) : newer.Describe();
  AddAllStrs(newer, true, true);
  return done;
}

bool TSQLSvrRoleScript::Describe() {
  ClearAllScript();
  auto* role = dynamic_cast<TSQLRole*>(FScriptObject);
  if (!role || RolesIgnored())
    return false;
  if (GenScriptMode == TGenScriptMode::gsmScripter && GenScriptAs > 2000)
    return HandToNewerWriter(false);
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    CurrentSetMode = TToStringList::ttTranPre;
  AddHint("-- Role");
  DoShowPrint(fmt::format("{} Role", role->DisplayName()), false);
  if (role->AppRole)
    AddStr(fmt::format("exec sp_addapprole {}, {}", TSqlNLiteral(role->GetName()),
                       TSqlNLiteral(PasswordOf(*role))),
           TEOC::teGO);
  else
    AddStr("exec sp_addrole " + TSqlNLiteral(role->GetName()), TEOC::teGO);
  Describe_RoleUsers(*role);
  if (FShowProperties)
    DescribePermissions();
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(role->Properties());
  return true;
}

bool TSQLSvrRoleScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* role = dynamic_cast<TSQLRole*>(FScriptObject ? FScriptObject : SchemaTargetObject);
  if (!role || RolesIgnored())
    return false;
  if (GenScriptMode == TGenScriptMode::gsmScripter && GenScriptAs > 2000)
    return HandToNewerWriter(true);
  DoShowPrint(fmt::format("Dropping {} Role", role->DisplayName()), true);
  AddStr(fmt::format("exec {} {}", role->AppRole ? "sp_dropapprole" : "sp_droprole",
                     TSqlNLiteral(role->GetName())),
         TEOC::teGO);
  return true;
}

std::string TSQLSvrRoleScript::Describe_AlterAuth() {
  ClearAllScript();
  const auto* role = dynamic_cast<const TSQLRole*>(FScriptObject);
  if (!role)
    return {};
  std::string result;
  if (AuthorizationWanted(role->Principal())) {
    DoShowPrint(fmt::format("Alter {} Role Authorization", role->DisplayName()), true);
    result = fmt::format("ALTER AUTHORIZATION ON ROLE::{} TO {}", Q(role->GetName()),
                         MappedPrincipal(role->Principal()));
  }
  AddStatementEnd(result);
  return result;
}

std::string TSQLSvrRoleScript::Describe_Common_Alter() {
  ClearAllScript();
  const auto* role = dynamic_cast<const TSQLRole*>(FScriptObject);
  if (!role)
    return {};
  DoShowPrint(fmt::format("Alter {} Role", role->DisplayName()), true);
  std::string result;
  if (!role->DefaultSchema.empty())
    result = fmt::format("ALTER APPLICATION ROLE {} WITH DEFAULT_SCHEMA = {}", Q(role->GetName()),
                         MappedPrincipal(role->DefaultSchema));
  AddStatementEnd(result);
  return result;
}

// ---- SQL Server 2005 and later ----------------------------------------------------------------

bool TSQLSvr2005RoleScript::Describe() {
  ClearAllScript();
  // A role of the SQL Server 2000 model handed over for a newer target is written the same way.
  auto* role = dynamic_cast<TSQLRole*>(FScriptObject);
  if (!role || RolesIgnored())
    return false;
  AddHint("-- Role");
  DoShowPrint(fmt::format("{} Role", role->DisplayName()), false);
  AddLine(DescribeIfExists(role->GetName(), true, gkPrincipal));
  const std::string name = Q(role->GetName());
  if (!role->AppRole) {
    AddLine("CREATE ROLE " + name);
    if (AuthorizationWanted(role->Principal()))
      AddLine("AUTHORIZATION " + MappedPrincipal(role->Principal()));
  } else if (GenScriptMode == TGenScriptMode::gsmScripter && GenScriptAs == 2006) {
    AddLine("CREATE ROLE " + name);
  } else {
    AddLine("CREATE APPLICATION ROLE " + name);
    AddLine("WITH PASSWORD = " + TSqlNLiteral(PasswordOf(*role)));
    if (!role->DefaultSchema.empty())
      AddLine(", DEFAULT_SCHEMA = " + MappedPrincipal(role->DefaultSchema));
  }
  AddGo();
  if (!IsAzureLevel()) {
    if (ShowHints && !role->Users().Empty()) {
      AddHint("-- Role Members");
      DoShowPrint(fmt::format("{} Role Members", role->DisplayName()), false);
    }
    MemberCalls(*role, true);
    if (FShowProperties)
      DescribePermissions();
  }
  return true;
}

bool TSQLSvr2005RoleScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* role = dynamic_cast<TSQLRole*>(FScriptObject ? FScriptObject : SchemaTargetObject);
  if (!role || RolesIgnored())
    return false;
  // The members leave in the drop's own section, not before the transaction: should the drop
  // fail and roll back, the role keeps its members.
  if (GenScriptAs != 2006) {
    if (ShowHints && !role->Users().Empty())
      DoShowPrint(fmt::format("Removing {} Role Members", role->DisplayName()), true);
    MemberCalls(*role, false);
  }
  if (GenScriptAs != 2000) {
    DoShowPrint(fmt::format("Dropping {} Role", role->DisplayName()), true);
    AddLine(DescribeIfExists(role->GetName(), false, gkPrincipal));
    AddStr(fmt::format("DROP {} {}", role->AppRole ? "APPLICATION ROLE" : "ROLE",
                       Q(role->GetName())),
           TEOC::teGO);
  }
  return true;
}

void RegisterSqlSvrRoleWriters() {
  RegisterSqlSvrWriter<TSQLSvrRoleScript>("TSQLSvrRoleScript");
  RegisterSqlSvrWriter<TSQLSvr2005RoleScript>("TSQLSvr2005RoleScript");
}

} // namespace orv
