#pragma once
// TSQLRole and TSQL2005Role: SQL Server database and application roles.

#include "model/role.h"

namespace orv {

class TSQLRole : public TRole {
  ORV_CLASS(TSQLRole, TRole)
public:
  TSQLRole();

  std::string ScriptClass() const override { return "TSQLSvrRoleScript"; }
};

class TSQL2005Role : public TSQLRole {
  ORV_CLASS(TSQL2005Role, TSQLRole)
public:
  TSQL2005Role() = default;

  std::string ScriptClass() const override { return "TSQLSvr2005RoleScript"; }
  /// Every value unchanged: the role keeps its default schema.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

} // namespace orv
