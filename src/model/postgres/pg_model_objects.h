#pragma once
// The PostgreSQL database-level objects of the model: schemas as objects, extensions and roles
// with their attributes.

#include "model/definitions.h"
#include "model/role.h"

#include <string>

namespace orv {

class TPostgreSQLModelSchema : public TGeneralDefinition {
  ORV_CLASS(TPostgreSQLModelSchema, TGeneralDefinition)
public:
  TPostgreSQLModelSchema();

  /// The name exactly: " lead" and "lead" are two schemas, and a trimmed name names neither.
  std::string DisplayName() const override;

  std::string RoleOwner;
};

class TPostgreSQLModelExtension : public TGeneralDefinition {
  ORV_CLASS(TPostgreSQLModelExtension, TGeneralDefinition)
public:
  TPostgreSQLModelExtension();

  std::string SchemaName;
  std::string Version;
  std::string RoleOwner;
  bool Relocatable = false;
  std::string Description;
};

class TPostgreSQLModelRole : public TRole {
  ORV_CLASS(TPostgreSQLModelRole, TRole)
public:
  TPostgreSQLModelRole() = default;

  bool CanLogin = false;
  bool SuperUser = false;
  bool CreateDB = false;
  bool CreateRole = false;
  bool InheritPrivileges = true;
  bool Replication = false;
  bool BypassRLS = false;
  /// -1 for no limit.
  int32_t ConnectionLimit = -1;
  std::string ValidUntil;
  std::string MemberOf;
};

} // namespace orv
