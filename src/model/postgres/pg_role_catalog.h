#pragma once
// The PostgreSQL catalog of roles (without the predefined pg_ roles) and of the privileges
// granted on relations, columns, schemas, routines and types.

#include "model/postgres/pg_catalog_reader.h"

#include <cstdint>
#include <string>

namespace orv {

struct TPostgreSQLRoleRow {
  uint64_t Oid = 0;
  std::string Name;
  bool CanLogin = false;
  bool SuperUser = false;
  bool CreateDB = false;
  bool CreateRole = false;
  bool InheritPrivileges = true;
  bool Replication = false;
  bool BypassRLS = false;
  int32_t ConnectionLimit = -1;
  std::string ValidUntil;
  std::string MemberOf;
};

struct TPostgreSQLRole {
  uint64_t FOid = 0;
  std::string FName;
  bool FCanLogin = false;
  bool FSuperUser = false;
  bool FCreateDB = false;
  bool FCreateRole = false;
  bool FInheritPrivileges = true;
  bool FReplication = false;
  bool FBypassRLS = false;
  /// -1 for no limit.
  int32_t FConnectionLimit = -1;
  std::string FValidUntil;
  /// The roles this role is a member of, sorted, joined by ",".
  std::string FMemberOf;
};

struct TPostgreSQLGrantRow {
  std::string ObjectKind;
  std::string SchemaName;
  std::string ObjectName;
  std::string IdentityArguments;
  std::string ColumnName;
  std::string GrantorName;
  std::string GranteeName;
  std::string PrivilegeName;
  bool Grantable = false;
};

struct TPostgreSQLGrant {
  /// "table", "view", "materialized-view", "sequence", "column", "schema", "function",
  /// "procedure" or "type".
  std::string FObjectKind;
  std::string FSchemaName;
  std::string FObjectName;
  std::string FIdentityArguments;
  std::string FColumnName;
  std::string FGrantorName;
  /// "PUBLIC" for the public grantee.
  std::string FGranteeName;
  std::string FPrivilegeName;
  bool FGrantable = false;
};

namespace PostgreSQL::RoleCatalog {

std::string RoleCatalogQuery();
TPostgreSQLRoleRow RoleRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLRole RoleFromRow(const TPostgreSQLRoleRow& Row);

} // namespace PostgreSQL::RoleCatalog

namespace PostgreSQL::GrantCatalog {

std::string GrantCatalogQuery();
TPostgreSQLGrantRow GrantRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLGrant GrantFromRow(const TPostgreSQLGrantRow& Row);

} // namespace PostgreSQL::GrantCatalog

} // namespace orv
