#include "loader/sqlserver/sql_loader_registration.h"

#include "core/manage_preferences.h"
#include "loader/server.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_classes.h"

namespace orv {

static std::unique_ptr<TBasePhysicalConnect> MakePhysicalConnect(TManagePreferences*) {
  return std::make_unique<TSQLPhysicalConnect>();
}

static std::unique_ptr<TLoad> MakeLoader(TBasePhysicalConnect& Connect,
                                         TManagePreferences* Preferences) {
  return std::make_unique<TSQL2005Load>(&Connect,
                                        Preferences ? Preferences->Preferences() : nullptr);
}

void RegisterSQLServerLoader() {
  RegisterSQLServerClasses();
  RegisterPhysicalConnectFactory(TLoadType::ltSQLServer, MakePhysicalConnect);
  RegisterLoaderFactory(TLoadType::ltSQLServer, MakeLoader);
}

} // namespace orv
