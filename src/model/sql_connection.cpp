#include "model/sql_connection.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TSQLConnection)
void TSQLConnection::DeclareProperties(TClassBuilder<TSQLConnection>& B) {
  B.Prop("UseWinAuth", &TSQLConnection::UseWinAuth, &TSQLConnection::SetUseWinAuth);
  B.Field("IsAzure", &TSQLConnection::IsAzure);
  B.Prop("Database", &TSQLConnection::Database, &TSQLConnection::SetDatabase);
  B.Field("DriverType", &TSQLConnection::DriverType);
  B.Field("LoadSystemDatabases", &TSQLConnection::LoadSystemDatabases);
  B.Prop("AuthType", &TSQLConnection::AuthType, &TSQLConnection::SetAuthType);
  B.Field("AppHandle", &TSQLConnection::AppHandle).NotStored();
}

TSQLConnection::TSQLConnection() {
  SetBrackets("[", "]");
  FLoadType = GetLoadType();
}

std::string ServerAndDatabase(const TBaseConnection& Connection) {
  if (Connection.Database().empty())
    return Connection.ServerName();
  return Connection.ServerName() + ":" + Connection.Database();
}

void TSQLConnection::SetUseWinAuth(bool Value) {
  FUseWinAuth = Value;
  FAuthType = Value ? 0 : 1;
}

void TSQLConnection::SetAuthType(int32_t Value) {
  if (Value == -1) {
    FAuthType = FUseWinAuth ? 0 : 1;
    return;
  }
  if (Value == FAuthType)
    return;
  FAuthType = Value;
  ConnectDataChanged = true;
  // A value outside the known modes is read through UseWinAuth, so it must not change it:
  // an older file with such a value and Windows authentication keeps Windows authentication.
  if (Value >= 0 && Value <= 8)
    FUseWinAuth = Value == 0;
}

TSQLAuthType TSQLConnection::LegacyAuthTypeToEnum(int32_t Value, bool UseWinAuth) {
  if (Value >= 0 && Value <= 8)
    return static_cast<TSQLAuthType>(Value);
  return UseWinAuth ? TSQLAuthType::satWindows : TSQLAuthType::satSqlServer;
}

bool TSQLConnection::AuthUsesPassword() const {
  const TSQLAuthType mode = AuthMode();
  return mode == TSQLAuthType::satSqlServer || mode == TSQLAuthType::satADPassword ||
         mode == TSQLAuthType::satADServicePrincipal;
}

int TSQLConnection::DisplayAuthType() const {
  const TSQLAuthType mode = AuthMode();
  // The dialog lists the default Entra sign-in last, at the row the access token would have
  // taken: a connection saved with it must open on that row, not on none.
  if (mode == TSQLAuthType::satADDefault)
    return 7;
  if (mode == TSQLAuthType::satAccessToken)
    return -1;
  return Ord(mode);
}

std::string TSQLConnection::DisplayName() const { return ServerAndDatabase(*this); }

bool TSQLConnection::Validate(bool Full) {
  if (!IsFilled(ServerName()))
    return false;
  if (AuthRequiresUsername() && !IsFilled(UserName()))
    return false;
  if (!Full)
    return true;
  if (AuthUsesPassword() && !PasswordSet && Password().empty())
    return false;
  return IsFilled(Database());
}

void TSQLConnection::Assign(const TPersistent* Source) {
  TBaseConnection::Assign(Source);
  const auto* src = dynamic_cast<const TSQLConnection*>(Source);
  if (!src)
    return;
  FUseWinAuth = src->FUseWinAuth;
  IsAzure = src->IsAzure;
  DriverType = src->DriverType;
  LoadSystemDatabases = src->LoadSystemDatabases;
  FAuthType = src->FAuthType;
  AppHandle = src->AppHandle;
}

} // namespace orv
