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
  /// -1 for no limit.
  int32_t ConnectionLimit = -1;
  std::string ValidUntil;
  /// The roles this role is a member of, sorted, joined by ",".
  std::string MemberOf;
};

/// A role holds its row as read.
using TPostgreSQLRole = TPostgreSQLRoleRow;

struct TPostgreSQLGrantRow {
  /// "table", "view", "materialized-view", "sequence", "column", "schema", "function",
  /// "procedure" or "type".
  std::string ObjectKind;
  std::string SchemaName;
  std::string ObjectName;
  std::string IdentityArguments;
  std::string ColumnName;
  std::string GrantorName;
  /// "PUBLIC" for the public grantee.
  std::string GranteeName;
  std::string PrivilegeName;
  bool Grantable = false;
};

/// A grant holds its row as read.
using TPostgreSQLGrant = TPostgreSQLGrantRow;

namespace PostgreSQL::RoleCatalog {

std::string RoleCatalogQuery();
TPostgreSQLRoleRow RoleRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLRole RoleFromRow(TPostgreSQLRoleRow Row);

} // namespace PostgreSQL::RoleCatalog

namespace PostgreSQL::GrantCatalog {

std::string GrantCatalogQuery();
TPostgreSQLGrantRow GrantRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLGrant GrantFromRow(TPostgreSQLGrantRow Row);

} // namespace PostgreSQL::GrantCatalog

} // namespace orv
