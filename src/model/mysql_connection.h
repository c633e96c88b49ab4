#pragma once
// TMySQLConnection: a MySQL or MariaDB connection description.

#include "model/connection.h"
#include "model/link_settings.h"

namespace orv {

class TMySQLConnection : public TBaseConnection, public TLinkSettings {
  ORV_CLASS(TMySQLConnection, TBaseConnection)
public:
  TMySQLConnection();

  TLoadType GetLoadType() const override { return TLoadType::ltMySQL; }
  std::string DisplayName() const override;
  std::string ShortDisplayName() const override { return Database(); }
  TConnectType ConnectType() const override { return TConnectType::ctMySQL; }
  std::string ConnectTypeAsStr() const override { return "MySQL"; }
  bool Validate(bool Full) override;
  /// Copies everything but the SSL facts the server reported.
  void Assign(const TPersistent* Source) override;
};

} // namespace orv
