#pragma once
// TPostgreSQLModelGrant: one privilege granted on a PostgreSQL object, as the catalog names it.

#include "model/permission.h"

#include <string>

namespace orv {

class TPostgreSQLModelGrant : public TPermission {
  ORV_CLASS(TPostgreSQLModelGrant, TPermission)
public:
  TPostgreSQLModelGrant();

  std::string ObjectKind;
  std::string SchemaName;
  std::string ObjectName;
  std::string IdentityArguments;
  std::string GrantorName;
  std::string PrivilegeName;

  /// "grantee PRIVILEGE", then " (column)" when a column is named, then " WITH GRANT OPTION"
  /// for a grant with grant option.
  std::string DisplayName() const override;
  std::string Get_SortValue() const override { return DisplayName(); }
};

} // namespace orv
