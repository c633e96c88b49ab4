// TSQL2005Load: database users with their server logins, database and application roles with
// their members.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "core/utility_helper.h"
#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_row_reader.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_user.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

namespace orv {

using enum TSQLServerVersion;

namespace {

std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

/// The principal type of a type letter; nothing for an unknown letter.
std::optional<TUserType> UserTypeOf(const std::string& Letter) {
  switch (Letter.empty() ? '\0' : Letter[0]) {
  case 'S': return TUserType::utSQL;
  case 'U': return TUserType::utWinUser;
  case 'G': return TUserType::utWinGroup;
  case 'C': return TUserType::utCert;
  case 'K': return TUserType::utKey;
  default: return std::nullopt;
  }
}

/// Modified from a date column when it holds one: an unreadable date leaves the principal
/// loaded without it (it is shown, never compared or scripted).
void ReadPrincipalDate(TGeneralQuery& Query, int Column, TBaseObject& Principal) {
  if (Query.FieldIsNull(Column))
    return;
  try {
    Principal.SetModified(Query.FieldAsDateTime(Column, 0));
  } catch (const std::exception&) {
    AddCaughtDiagnostic("load", "A principal's modified date could not be read");
  }
}

} // namespace

void TSQL2005Load::ReadLogin(TGeneralQuery& Logins, int32_t LoginID, TSQL2005Login& Login) {
  const TSQLRowReader row{Logins};
  while (!Logins.Eof() && row.Int(0) < LoginID)
    Logins.Next();
  if (Logins.Eof() || row.Int(0) != LoginID)
    return;
  Login.SetID(row.Int(0));
  if (row.Null(2))
    AddAlert(fmt::format("Login Name is Null in {}", Login.GetName()), TErrorState::esBad,
             "Value Assign");
  Login.SetName(row.Text(2));
  ReadPrincipalDate(Logins, 3, Login);
  if (const std::optional<TUserType> type = UserTypeOf(row.Text(4)))
    Login.LoginType = *type;
  if (!row.Null(5))
    Login.Language = row.Text(5);
  Login.Disabled = row.Bool(6);
  if (!row.Null(7))
    Login.Certificate = row.Text(7);
  if (!row.Null(8))
    Login.AsymmetricKey = row.Text(8);
  if (!row.Null(9))
    Login.CredentialID = row.Int(9);
  if (!row.Null(10))
    Login.Credential = row.Text(10);
  if (!row.Null(11))
    Login.CredentialIdentity = row.Text(11);
  if (!row.Null(12))
    Login.PolicyChecked = row.Bool(12);
  if (!row.Null(13))
    Login.ExpirationChecked = row.Bool(13);
}

bool TSQL2005Load::LoadUsers() {
  TraceFamily(TSQL2005Trace::trUsers);
  if (FConnect->IsStopLoad("Users"))
    return true;
  const bool azure = FVersion == svAZ || FVersion == svAZ12;
  bool result = true;
  std::unique_ptr<TGeneralQuery> logins;
  const TQueryCloser close_logins(logins);
  try {
    OpenLines(UsersStatement(Context("", "", ""), azure));
    if (!azure) {
      logins = FConnect->CreateQuery();
      logins->SetSQL(JoinCatalogLines(LoginsStatement()));
      logins->Open();
    }
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Users", counter, 1)) {
        result = false;
        break;
      }
      static constexpr std::array kBuiltIn = {"dbo", "guest", "sys", "information_schema"};
      const std::string lower = Lower(IsNull(2) ? std::string() : Str(2));
      if (std::find(kBuiltIn.begin(), kBuiltIn.end(), lower) != kBuiltIn.end())
        continue;
      ++counter;
      auto user = std::make_unique<TSQL2005User>();
      user->SetID(Int(0, 0));
      user->SetName(Str(2, TErrorState::esBad, fmt::format("Name is Null in User ID {}", user->ID()),
                        user->GetName()));
      ReadPrincipalDate(query, 3, *user);
      user->SetSystemObject(Bool(4));
      user->HasDBAccess = Bool(5);
      if (IsNull(6)) {
        // The type decides the user's script; it is never borrowed from another row.
        AddAlert(fmt::format("utype is Null in {}: the user is not loaded", user->GetName()),
                 TErrorState::esBad, "Users");
        continue;
      }
      if (const std::optional<TUserType> type = UserTypeOf(Str(6)))
        user->UserType = *type;
      if (!IsNull(7))
        user->Certificate = Str(7);
      if (!IsNull(8))
        user->AsymmetricKey = Str(8);
      if (!IsNull(9))
        user->DefaultSchema = Str(9);
      if (logins && !IsNull(1))
        ReadLogin(*logins, Int(1, 0), *user->Login());
      // The server never gives a login's password: a SQL login gets a temporary one drawn
      // for it (never a built-in value), so every script of this schema, and of its snapshot,
      // creates the login with the same password. A snapshot stores it as every password is
      // stored (encrypted, in a file of its owner's only).
      if (!user->Login()->GetName().empty()) {
        user->Certificate.clear();
        user->AsymmetricKey.clear();
        if (user->Login()->LoginType == TUserType::utSQL)
          user->Login()->GeneratePassword();
      }
      user->SetDefinition({});
      SqlSchema().Users().Add(std::move(user));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Users");
  }
  return result;
}

bool TSQL2005Load::LoadRoles() {
  TraceFamily(TSQL2005Trace::trRoles);
  if (FConnect->IsStopLoad("Roles"))
    return true;
  bool result = true;
  try {
    OpenLines(RolesStatement(Context("", "", ""), ModuleOptions()));
    TGeneralQuery& query = *FConnect->FQ();
    static constexpr std::array kFixed = {
        "db_accessadmin", "db_owner",           "public",           "db_securityadmin",
        "db_datawriter",  "db_ddladmin",        "db_denydatareader", "db_denydatawriter",
        "db_backupoperator", "db_datareader"};
    int32_t previous = -1;
    TSQL2005Role* role = nullptr;
    const auto add_member = [&](TSQL2005Role& Role) {
      if (!IsNull(7))
        if (const std::string member = Str(7); !member.empty())
          Role.Users().Add(Utility::Helper::EscapeQuotes(member));
    };
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Roles", counter, 1)) {
        result = false;
        break;
      }
      const std::string lower = Lower(IsNull(1) ? std::string() : Str(1));
      if (std::find(kFixed.begin(), kFixed.end(), lower) != kFixed.end())
        continue;
      const int32_t id = Int(0, 0);
      if (role && id == previous) {
        add_member(*role);
        continue;
      }
      ++counter;
      auto owned = std::make_unique<TSQL2005Role>();
      owned->SetID(id);
      owned->SetName(Str(1, TErrorState::esBad, fmt::format("Name is Null in Role ID {}", id),
                         owned->GetName()));
      owned->SetPrincipal(Str(2, TErrorState::esIgnore, {}, owned->Principal()));
      ReadPrincipalDate(query, 3, *owned);
      if (IsNull(4))
        AddAlert(fmt::format("AppRole is Null in {}", owned->GetName()), TErrorState::esBad,
                 "Value Assign");
      else
        owned->AppRole = Str(4) == "A";
      owned->DefaultSchema = Str(5, TErrorState::esIgnore, {}, owned->DefaultSchema);
      owned->SetSystemObject(Bool(6));
      // An application role's password is never given by the server: one is drawn here, as
      // for a SQL login, so the role's scripts agree with each other.
      if (owned->AppRole)
        owned->GeneratePassword();
      owned->SetDefinition({});
      add_member(*owned);
      previous = id;
      role = owned.get();
      SqlSchema().Roles().Add(std::move(owned));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Roles");
  }
  return result;
}

} // namespace orv
