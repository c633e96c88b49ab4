#pragma once
// The Oracle users with their granted roles and quotas, roles, object grants with their
// distribution onto objects, and tablespaces with their data files.

#include "model/catalog.h"
#include "model/oracle/oracle_types.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/user.h"

#include <memory>
#include <string>

namespace orv {

class TOracleAssignedRole : public TBasicObject {
  ORV_CLASS(TOracleAssignedRole, TBasicObject)
public:
  TOracleAssignedRole() = default;

  std::string Role;
  bool AdminOption = false;
  bool Default = false;

  std::string Get_SortValue() const override { return Role; }
};

class TOracleQuota : public TBasicObject {
  ORV_CLASS(TOracleQuota, TBasicObject)
public:
  TOracleQuota() = default;

  std::string Tablespace;
  /// Bytes; -1 for unlimited. Quotas above 2 GiB are common.
  int64_t MaxSize = 0;

  std::string Get_SortValue() const override { return Tablespace; }
};

class TOracleUser : public TBaseUser {
  ORV_CLASS(TOracleUser, TBaseUser)
public:
  TOracleUser();
  ~TOracleUser() override;

  /// Written encrypted, as every property named password.
  std::string Password;
  std::string TempSchema;
  std::string Profile;
  TUserStatus Status = TUserStatus::usOpen;
  std::string ExternalName;
  const TBaseList& AssignedRoles() const { return *FAssignedRoles; }
  TBaseList& AssignedRoles() { return *FAssignedRoles; }
  /// Not part of a snapshot.
  const TBaseList& Quotas() const { return *FQuotas; }
  TBaseList& Quotas() { return *FQuotas; }

  std::string ScriptClass() const override { return "TOracleUserScript"; }

private:
  std::unique_ptr<TBaseList> FAssignedRoles;
  std::unique_ptr<TBaseList> FQuotas;
};

class TOracleRole : public TRole {
  ORV_CLASS(TOracleRole, TRole)
public:
  TOracleRole();
  ~TOracleRole() override;

  const TBaseList& AssignedRoles() const { return *FAssignedRoles; }

  TBaseList& AssignedRoles() { return *FAssignedRoles; }

private:
  std::unique_ptr<TBaseList> FAssignedRoles;
};

class TOraclePermission : public TPermission {
  ORV_CLASS(TOraclePermission, TPermission)
public:
  TOraclePermission() = default;

  std::string Grantor;
  /// Owner and name of the object the grant is on.
  std::string Owner;
  std::string Name;
  bool Hierarchy = false;

  /// By grantee, grantor, privilege, protect type, column and hierarchy flag.
  static int SortPermission(const TObject* Item1, const TObject* Item2);
  /// By object name and owner: the order of the loader's flat grant list.
  static int TempSortPermission(const TObject* Item1, const TObject* Item2);
  /// Moves each grant of Grants to the Permissions of the object of Objects it is on (tables,
  /// sequences and definitions); false when a list is missing.
  static bool AssignPermissions(TBaseList* Objects, TBaseList* Grants);
};

class TOracleDatafile : public TBasicObject {
  ORV_CLASS(TOracleDatafile, TBasicObject)
public:
  TOracleDatafile() = default;

  std::string Filename;
  /// The file's size in whole megabytes.
  int32_t Bytes = 0;
  bool AutoExtensible = false;

  std::string Get_SortValue() const override { return Filename; }
};

/// A tablespace.
class TOracleCatalog : public TCatalog {
  ORV_CLASS(TOracleCatalog, TCatalog)
public:
  TOracleCatalog();
  ~TOracleCatalog() override;

  TCatalogType CatalogType = TCatalogType::ctPermanent;
  bool BigFile = false;
  int32_t BlockSize = 0;
  bool Logging = false;
  bool ForceLogging = false;
  bool Online = false;
  bool LocalExtentManagement = false;
  bool UniformAllocationType = false;
  bool AutoSegmentManagement = false;
  bool Retention = false;
  std::string TablespaceGroup;
  const TBaseList& Files() const { return *FFiles; }
  TBaseList& Files() { return *FFiles; }

  /// Tablespaces come early in a script.
  int Get_ObjectScriptPosition() const override { return 2; }
  std::string ScriptClass() const override { return "TOracleCatalogScript"; }

private:
  std::unique_ptr<TBaseList> FFiles;
};

} // namespace orv
