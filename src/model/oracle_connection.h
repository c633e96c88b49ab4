#pragma once
// TOracleConnection: an Oracle connection description.

#include "model/connection.h"

namespace orv {

ORV_ENUM(TOraConnectType, octBasic, octManual, octTNS, octLDAP, octAdvanced, octLocal)

class TOracleConnection : public TBaseConnection {
  ORV_CLASS(TOracleConnection, TBaseConnection)
public:
  TOracleConnection();

  int32_t Port = 1521;
  /// 0 normal, 1 SYSOPER, 2 SYSDBA.
  int32_t Role = 0;
  TOraConnectType ConnectStyle = TOraConnectType::octBasic;
  /// The service name, or the SID when NameAsSID.
  std::string ServiceName;
  bool NameAsSID = false;
  /// 1: operating-system authentication, no user name or password sent.
  int32_t AuthType = 0;
  bool UseProxy = false;
  int32_t ProxyType = 0;
  std::string ProxyClient;
  /// Kept in files as "!" + cipher text.
  std::string ProxyPassword;
  /// The TNS alias for the styles that give no host and port.
  std::string NetworkAlias;
  /// Shown in place of the alias when not empty.
  std::string InfoFromOracle;

  TLoadType GetLoadType() const override { return TLoadType::ltOracle; }
  bool GetNeedsPassword() const override { return false; }
  std::string DisplayName() const override;
  std::string ShortDisplayName() const override { return ServiceName; }
  TConnectType ConnectType() const override { return TConnectType::ctOracle; }
  std::string ConnectTypeAsStr() const override { return "Oracle"; }
  /// Host styles need a port, the service and the server (and a user and password unless the
  /// operating system authenticates); the other styles need the network alias.
  bool Validate(bool Full) override;
  /// What Validate finds missing: the network alias, or the server, port, service, user or
  /// password (in that order).
  std::string MissingDetail() const override;
  void Assign(const TPersistent* Source) override;
};

} // namespace orv
