#pragma once
// TPostgreSQLLoad: the PostgreSQL schema loader. It reads the catalog over its own read-only
// reader, narrows it with the object filter and builds the PostgreSQL schema model; and
// RegisterPostgreSQLLoader, which makes it and its physical connection known for ltPostgres.

#include "loader/load.h"
#include "loader/postgres/pg_connection_settings.h"

namespace orv {

class TPostgreSQLPhysicalConnect;
struct TPostgreSQLProbeResult;

class TPostgreSQLLoad : public TLoad {
  ORV_CLASS(TPostgreSQLLoad, TLoad)
public:
  /// Throws std::invalid_argument "Clean PostgreSQL loader requires TPostgreSQLPhysicalConnect"
  /// for any other connection.
  TPostgreSQLLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings);

  bool IsSupported() const override;
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  /// False with ErrorMsg (and, unless cancelled, an esBad alert) on failure; on success the
  /// schema is the loader's Schema().
  bool LoadSchema() override;
  bool LoadDataSchema() override { return LoadSchema(); }

  /// Throws std::logic_error "PostgreSQL loader connection is not configured" without a
  /// PostgreSQL description.
  TPostgreSQLConnectionSettings BuildConnectionSettings() const;

private:
  bool Refuse(const std::string& Message, const std::string& ObjectName);
  /// A warning for each column the probe left out, of the relations the load keeps.
  void AlertUnsupportedColumns(const TPostgreSQLProbeResult& Result);

  TPostgreSQLPhysicalConnect* FPhysicalConnect;
};

/// Registers the physical connection and the loader for ltPostgres; safe to call again.
void RegisterPostgreSQLLoader();

} // namespace orv
