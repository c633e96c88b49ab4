#pragma once
// TSQLSvrPermissionScript: the GRANT and DENY statements of an object's permissions, and the
// REVOKE that takes one away.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TCustomList;
class TSQLPermission;

class TSQLSvrPermissionScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  /// The permissions Describe writes, in list order (not owned).
  const TCustomList* FPermissionList = nullptr;
  /// Column permissions that follow each other (same grantee, action and kind) become one
  /// statement with a column list.
  bool FHasColumns = false;

  bool Describe() override;
  /// The REVOKE of one permission (two statements for one granted WITH GRANT OPTION).
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;

private:
  std::string ActionText(const TSQLPermission& Perm) const;
  std::string Securable(const TSQLPermission& Perm, bool Mapped) const;
};

void RegisterSqlSvrPermissionWriter();

} // namespace orv
