// Users with their granted roles and quotas, roles with theirs, object grants and system
// privileges attached to what they are on or to whom they are given, and tablespaces with
// their files. How much is read depends on the login's dictionary privileges.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "project/options.h"
#include "project/ora_options.h"

#include <unordered_map>

namespace orv {

namespace {

TUserStatus UserStatus(const std::string& Text) {
  if (Text == "OPEN")
    return TUserStatus::usOpen;
  if (Text == "EXPIRED")
    return TUserStatus::usExpired;
  if (Text == "LOCKED")
    return TUserStatus::usLocked;
  return TUserStatus::usExpiredLocked;
}

std::unique_ptr<TOracleAssignedRole> AssignedRole(const TOracleCatalogRow& Row, int First) {
  auto role = std::make_unique<TOracleAssignedRole>();
  role->Role = Row.Text(First, "Assigned role is null");
  role->AdminOption = Row.Text(First + 1, "Role admin option is null") == "YES";
  role->Default = Row.Text(First + 2, "Role default is null") == "YES";
  return role;
}

} // namespace

TBaseLoadOptions* TOracleLoad::LoadPreferences() const {
  return LoadOptions ? LoadOptions->LoadOptions() : nullptr;
}

std::string TOracleLoad::StoredPassword(const TOracleCatalogRow& Row, int Index, bool NullIsEmpty) const {
  const TBaseLoadOptions* preferences = LoadPreferences();
  if (Row.IsNull(Index))
    return NullIsEmpty ? std::string() : OraPlaceholderPassword(preferences);
  std::string password = Row.Text(Index);
  // A password hash stays on the server unless the user asks for hashes.
  if (password == "EXTERNAL" || password == "GLOBAL" || OraKeepPasswordHashes(preferences) ||
      IsOraPasswordPlaceholder(password, preferences))
    return password;
  return OraPlaceholderPassword(preferences);
}

std::unique_ptr<TOracleUser> TOracleLoad::ReadUser(const TOracleCatalogRow& Row, bool Full) {
  auto user = std::make_unique<TOracleUser>();
  user->UseOraName = true;
  user->SetID(Row.Int(0, 0, "User ID is null"));
  user->SetName(Row.Text(1, "Username is null"));
  user->Password = StoredPassword(Row, 2, false);
  Row.ModifiedInto(3, *user);
  user->Status = UserStatus(Row.Text(4));
  user->DefaultSchema = Row.Text(5);
  user->TempSchema = Row.Text(6);
  if (Full)
    user->Profile = Row.Text(7);
  user->ExternalName = Row.Text(Full ? 11 : 7);
  return user;
}

bool TOracleLoad::LoadUsers() {
  if (FPhysicalConnect->IsStopLoad("Users"))
    return true;
  TOracleSchema& schema = OraSchema();
  std::unique_ptr<TGeneralQuery> quotas;
  try {
    if (!schema.SelectAnyDictionary)
      return LoadUsersNoRoles();
    const std::string filter = ObjFilter("", "users.username", "users");
    TGeneralQuery& q = OpenLines(OracleUsersQuery(filter));
    quotas = FPhysicalConnect->CreateQuery();
    quotas->SetSQL(JoinOracleLines(OracleQuotasQuery(ObjFilter("", "quota.username", "users"))));
    quotas->Open();
    // Quotas are found by user name, whatever order the server sorts the two lists in.
    std::unordered_map<std::string, std::vector<std::unique_ptr<TOracleQuota>>> by_user;
    for (TOracleCatalogRow row(*this, *quotas); !quotas->Eof(); quotas->Next()) {
      auto quota = std::make_unique<TOracleQuota>();
      const std::string name = row.Text(0, "Quota username is null");
      quota->Tablespace = row.Quoted(1, "Quota tablespace is null");
      quota->MaxSize = row.Int64(2, 0, "Quota maxsize is null");
      by_user[name].push_back(std::move(quota));
    }
    quotas->Close();
    quotas.reset();
    TOracleRowTicker ticker(*this, "Loading Users");
    TOracleCatalogRow row(*this, q);
    while (!q.Eof()) {
      if (!ticker.Tick())
        break;
      std::unique_ptr<TOracleUser> user = ReadUser(row, true);
      if (auto found = by_user.find(user->GetName()); found != by_user.end()) {
        for (std::unique_ptr<TOracleQuota>& quota : found->second)
          user->Quotas().Add(std::move(quota));
        by_user.erase(found);
      }
      const int32_t id = user->ID();
      while (!q.Eof() && row.Int(0, 0, "User ID is null") == id) {
        if (!row.IsNull(8))
          user->AssignedRoles().Add(AssignedRole(row, 8));
        q.Next();
      }
      schema.Users().Add(std::move(user));
    }
    q.Close();
    return ticker.Finish();
  } catch (const std::exception& e) {
    if (quotas)
      quotas->Close();
    return FailStep(e, "Load users");
  }
}

bool TOracleLoad::ReadReducedUsers(bool CurrentOnly) {
  TGeneralQuery& q = OpenLines(
      OracleReducedUsersQuery(OraUnreadPasswordText(LoadPreferences()), CurrentOnly));
  TOracleRowTicker ticker(*this, "Loading Users");
  for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
    if (!ticker.Tick()) {
      q.Close();
      return false;
    }
    OraSchema().Users().Add(ReadUser(row, false));
  }
  q.Close();
  return true;
}

bool TOracleLoad::LoadUsersNoRoles() {
  try {
    return ReadReducedUsers(false);
  } catch (const std::exception&) {
    // A login that may not read sys.dba_users still knows itself.
    FPhysicalConnect->FQ()->Close();
    return LoadCurrentUser();
  }
}

bool TOracleLoad::LoadCurrentUser() { return ReadReducedUsers(true); }

bool TOracleLoad::LoadRoles() {
  if (FPhysicalConnect->IsStopLoad("Roles"))
    return true;
  TOracleSchema& schema = OraSchema();
  TOracleRowTicker ticker(*this, "Loading Roles");
  if (schema.SelectAnyDictionary || schema.DBARole) {
    try {
      TGeneralQuery& q = OpenLines(OracleRolesQuery());
      TOracleCatalogRow row(*this, q);
      while (!q.Eof()) {
        if (!ticker.Tick())
          break;
        auto role = std::make_unique<TOracleRole>();
        role->UseOraName = true;
        role->SetID(row.Int(0, 0, "Role ID is null"));
        role->SetName(row.Text(1, "Role name is null"));
        role->Password = StoredPassword(row, 2, true);
        row.ModifiedInto(3, *role);
        const int32_t id = role->ID();
        while (!q.Eof() && row.Int(0, 0, "Role ID is null") == id) {
          if (!row.IsNull(4))
            role->AssignedRoles().Add(AssignedRole(row, 4));
          q.Next();
        }
        schema.Roles().Add(std::move(role));
      }
      q.Close();
    } catch (const std::exception& e) {
      FailStep(e, "Load Roles");
      return true;
    }
  }
  const bool result = ticker.Finish();
  FPhysicalConnect->FQ()->Close();
  return result;
}

// ---- Permissions -----------------------------------------------------------------------------

namespace {

/// An option of the display options when they are in use, else of the compare options.
bool PermissionOption(const TOptions* Options, bool TBaseOptions::*Member) {
  if (!Options)
    return false;
  if (const TBaseOptions* display = Options->DisplayOptions())
    return display->*Member;
  if (const TBaseOptions* compare = Options->CompareOptions())
    return compare->*Member;
  return false;
}

} // namespace

bool TOracleLoad::LoadPermissions() {
  if (PermissionOption(LoadOptions, &TBaseOptions::IgnorePermissions))
    return true;
  TOracleSchema& schema = OraSchema();
  bool result = true;
  if (schema.SelectAnyDictionary || schema.DBARole) {
    // Not owning while grants are collected: each grant is owned by exactly one place.
    TBaseList grants("Permissions", TOraclePermission::StaticClass());
    // A cancel stays a cancel when a later statement fails.
    bool cancelled_before = false;
    try {
      const std::string filter = ObjFilter("", "privs.owner", "permission");
      const std::string grantees =
          PermissionOption(LoadOptions, &TBaseOptions::AllowPermissionsIfUserPresent)
              ? SchemaFilter()
              : std::string();
      TOracleRowTicker ticker(*this, "Loading Permissions");
      TGeneralQuery& q = OpenLines(OracleObjectGrantsQuery(filter, grantees));
      for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
        if (!ticker.Tick())
          break;
        auto grant = std::make_unique<TOraclePermission>();
        grant->User = row.Text(0, "Grantee is null");
        grant->Owner = row.Quoted(1, "Owner is null");
        grant->Name = row.Quoted(2, "Owner name is null");
        grant->Grantor = row.Text(3);
        grant->ActionName = row.Text(4, "Privilege is null");
        grant->ProtectType = row.Text(5, "Grantable is null") == "YES" ? 204 : 205;
        grant->Hierarchy = row.Is(6, "YES");
        grant->Column = row.Text(7);
        grants.Add(std::move(grant));
      }
      const bool objects_cancelled = ticker.Cancelled();
      cancelled_before = objects_cancelled;
      TOracleRowTicker system_ticker = ticker;
      TGeneralQuery& s = OpenLines(OracleSystemGrantsQuery(
          ObjFilter("", "privs.grantee", "permission"), grantees, !filter.empty()));
      for (TOracleCatalogRow row(*this, s); !s.Eof(); s.Next()) {
        if (!system_ticker.Tick())
          break;
        auto grant = std::make_unique<TOraclePermission>();
        grant->User = row.Text(0, "Grantee is null");
        grant->Name = grant->User;
        grant->ActionName = row.Text(1, "Privilege is null");
        grant->ProtectType = row.Text(2) == "YES" ? 204 : 205;
        grants.Add(std::move(grant));
      }
      s.Close();
      const bool cancelled = objects_cancelled || system_ticker.Cancelled();
      cancelled_before = cancelled;
      if (!cancelled)
        result = !CancelProcess("Allocating Permissions", 100, 100);
      else
        result = false;
      AttachPermissions(grants);
      if (!cancelled && result)
        result = !CancelProcess("Allocating Permissions Completed", 100, 100);
      if (cancelled)
        return false;
    } catch (const std::exception& e) {
      FailStep(e, "Permissions not available. Please ensure your access has sufficient privileges.");
      return result && !cancelled_before;
    }
  }
  if (result)
    result = !CancelProcess("Completed Loading Permissions", 100, 100);
  return result;
}

void TOracleLoad::AttachPermissions(TBaseList& Grants) {
  TOracleSchema& schema = OraSchema();
  Grants.Sort(&TOraclePermission::TempSortPermission);
  schema.BaseListLoop(
      [&Grants](TBaseList& List, void*, void*) {
        TOraclePermission::AssignPermissions(&List, &Grants);
        return true;
      },
      nullptr, nullptr);
  // System privileges (no owner) go to the user or role they are granted to.
  std::unordered_map<std::string, TGeneralDefinition*> principals;
  for (TBaseList* list : {&schema.Users(), &schema.Roles()})
    for (TObject* item : *list)
      if (auto* principal = dynamic_cast<TGeneralDefinition*>(item))
        principals.emplace(principal->GetName(), principal);
  for (int i = 0; i < Grants.Count();) {
    auto* grant = dynamic_cast<TOraclePermission*>(Grants[i]);
    auto found = grant && grant->Owner.empty() ? principals.find(grant->User) : principals.end();
    if (found == principals.end()) {
      ++i;
      continue;
    }
    if (dynamic_cast<TBaseUser*>(found->second))
      grant->Name.clear();
    found->second->Permissions().Add(Grants.ExtractOwned(grant));
  }
}

// ---- Tablespaces -----------------------------------------------------------------------------

bool TOracleLoad::LoadTablespaces() {
  TOracleSchema& schema = OraSchema();
  if (FPhysicalConnect->IsStopLoad("Catalog") ||
      !(schema.SelectAnyDictionary || schema.DBARole || schema.SelectCatalogRole))
    return true;
  TOracleRowTicker ticker(*this, "Loading Tablespaces");
  try {
    TGeneralQuery& q = OpenLines(OracleTablespacesQuery(FPhysicalConnect->ServerVersion()));
    TOracleCatalogRow row(*this, q);
    while (!q.Eof()) {
      if (!ticker.Tick())
        break;
      auto space = std::make_unique<TOracleCatalog>();
      space->SetName(row.Text(0, "Tablespace name is null"));
      const std::string contents = row.Text(1, "Tablespace mode is null");
      space->CatalogType = contents == "PERMANENT"   ? TCatalogType::ctPermanent
                           : contents == "TEMPORARY" ? TCatalogType::ctTemporary
                                                     : TCatalogType::ctUndo;
      space->BigFile = row.Is(2, "YES");
      space->BlockSize = row.Int(5, 0);
      space->Logging = row.Is(7, "LOGGING");
      space->ForceLogging = row.Is(8, "YES");
      space->Online = row.Is(9, "ONLINE");
      space->LocalExtentManagement = row.Is(10, "LOCAL");
      space->UniformAllocationType = row.Is(11, "UNIFORM");
      space->AutoSegmentManagement = row.Is(12, "AUTO");
      space->Retention = row.Is(13, "NOT APPLY");
      space->Path = row.Text(18);
      space->TablespaceGroup = row.Text(17);
      while (!q.Eof() && row.Text(0, "Tablespace name is null") == space->GetName()) {
        auto file = std::make_unique<TOracleDatafile>();
        file->Filename = row.Text(3);
        if (!file->Filename.empty()) {
          file->Bytes = std::max(row.Int(4, 0, "Tablespace filesize is null"), 1);
          file->AutoExtensible = row.Is(6, "YES");
        } else {
          file->Filename = row.Text(14, "Tablespace filename is null", "0");
          file->Bytes = std::max(row.Int(15, 0, "Tablespace filesize is null"), 1);
          file->AutoExtensible = row.Is(16, "YES");
        }
        space->Files().Add(std::move(file));
        q.Next();
      }
      const std::string key = space->GetName();
      schema.Catalogs().AddDict(key, std::move(space));
    }
    const bool result = ticker.Finish();
    q.Close();
    return result;
  } catch (const std::exception& e) {
    FPhysicalConnect->FQ()->Close();
    AddAlert(e.what(), TErrorState::esWarning, "Could not load Tablespace details");
    return true;
  }
}

} // namespace orv
