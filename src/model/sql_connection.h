#pragma once
// TSQLConnection: a SQL Server or Azure SQL connection description.

#include "model/connection.h"

namespace orv {

ORV_ENUM(TSQLAuthType, satWindows, satSqlServer, satADIntegrated, satADInteractive,
         satADPassword, satADManagedIdentity, satADServicePrincipal, satAccessToken, satADDefault)

class TSQLConnection : public TBaseConnection {
  ORV_CLASS(TSQLConnection, TBaseConnection)
public:
  TSQLConnection();

  bool UseWinAuth() const { return FUseWinAuth; }
  /// Also sets AuthType: 0 when on, 1 when off.
  void SetUseWinAuth(bool Value);
  int32_t AuthType() const { return FAuthType; }
  /// -1 picks the mode from UseWinAuth; another new value is stored and marks the connection
  /// changed, and a known mode sets UseWinAuth to (value = 0).
  void SetAuthType(int32_t Value);

  bool IsAzure = false;
  TADODriverType DriverType = TADODriverType::adtUnknown;
  bool LoadSystemDatabases = false;
  /// The application window handle; never stored.
  int64_t AppHandle = 0;

  /// The mode of a stored value: 0 to 8 as they stand, anything else from UseWinAuth.
  static TSQLAuthType LegacyAuthTypeToEnum(int32_t Value, bool UseWinAuth);
  TSQLAuthType AuthMode() const { return LegacyAuthTypeToEnum(FAuthType, FUseWinAuth); }
  bool AuthUsesPassword() const;
  bool AuthRequiresUsername() const { return AuthUsesPassword(); }
  /// The row of the mode in the connection dialog (the default Entra sign-in is its last row, 7);
  /// -1 for the access token, which the dialog does not list.
  int DisplayAuthType() const;

  TLoadType GetLoadType() const override { return TLoadType::ltSQLServer; }
  bool GetNeedsPassword() const override { return AuthUsesPassword() && !SavePassword(); }
  std::string DisplayName() const override;
  std::string ShortDisplayName() const override { return Database(); }
  TConnectType ConnectType() const override { return TConnectType::ctSQLServer; }
  std::string ConnectTypeAsStr() const override { return "SQL Server"; }
  bool Validate(bool Full) override;
  void Assign(const TPersistent* Source) override;

private:
  bool FUseWinAuth = false;
  int32_t FAuthType = 0;
};

/// "server:database", or the server alone without a database.
std::string ServerAndDatabase(const TBaseConnection& Connection);

} // namespace orv
