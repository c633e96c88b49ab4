#pragma once
// TPGConnection: a PostgreSQL connection description.

#include "model/connection.h"
#include "model/link_settings.h"

namespace orv {

class TPGConnection : public TBaseConnection, public TLinkSettings {
  ORV_CLASS(TPGConnection, TBaseConnection)
public:
  TPGConnection();

  TLoadType GetLoadType() const override { return TLoadType::ltPostgres; }
  std::string DisplayName() const override;
  std::string ShortDisplayName() const override { return Database(); }
  TConnectType ConnectType() const override { return TConnectType::ctPostgres; }
  std::string ConnectTypeAsStr() const override { return "Postgres"; }
  /// The server and user (and with Full the database); the port plays no part.
  bool Validate(bool Full) override;
  /// Copies the PostgreSQL fields only from another PostgreSQL description.
  void Assign(const TPersistent* Source) override;
};

} // namespace orv
