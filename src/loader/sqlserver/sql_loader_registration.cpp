#include "loader/sqlserver/sql_loader_registration.h"

#include "core/manage_preferences.h"
#include "loader/server.h"
#include "loader/sqlserver/sql2000_load.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_classes.h"

namespace orv {

static std::unique_ptr<TBasePhysicalConnect> MakePhysicalConnect(TManagePreferences*) {
  return std::make_unique<TSQLPhysicalConnect>();
}

// The side connects before it asks for a loader, so the server version is known here:
// SQL Server 7 and 2000, and a server whose version is not recognised, read the system tables.
std::unique_ptr<TLoad> MakeSQLServerLoader(TBasePhysicalConnect& Connect,
                                           TManagePreferences* Preferences) {
  TPreferences* preferences = Preferences ? Preferences->Preferences() : nullptr;
  auto* sql = dynamic_cast<TSQLPhysicalConnect*>(&Connect);
  const TSQLServerVersion version = sql ? sql->ServerVersion() : TSQLServerVersion::svNA;
  if (version == TSQLServerVersion::svNA || version == TSQLServerVersion::sv7 ||
      version == TSQLServerVersion::sv8)
    return std::make_unique<TSQLLoad>(&Connect, preferences);
  return std::make_unique<TSQL2005Load>(&Connect, preferences);
}

void RegisterSQLServerLoader() {
  RegisterSQLServerClasses();
  RegisterPhysicalConnectFactory(TLoadType::ltSQLServer, MakePhysicalConnect);
  RegisterLoaderFactory(TLoadType::ltSQLServer, MakeSQLServerLoader);
}

} // namespace orv
