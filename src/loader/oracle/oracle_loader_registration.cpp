/*
 * Ties the Oracle load type to two factory functions, one making the physical connection and one
 * making the loader that works on it, after registering the Oracle model classes.
 */
#include "loader/oracle/oracle_loader_registration.h"

#include "core/manage_preferences.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"
#include "loader/server.h"
#include "model/oracle/oracle_classes.h"

namespace orv {

static std::unique_ptr<TBasePhysicalConnect> MakePhysicalConnect(TManagePreferences*) {
  return std::make_unique<TOraclePhysicalConnect>();
}

static std::unique_ptr<TLoad> MakeLoader(TBasePhysicalConnect& Connect,
                                         TManagePreferences* Preferences) {
  // The loader gets the address of a connection that the caller owns. Without a preferences
  // manager it is given a null preferences pointer.
  return std::make_unique<TOracleLoad>(&Connect,
                                       Preferences ? Preferences->Preferences() : nullptr);
}

void RegisterOracleLoader() {
  RegisterOracleClasses();
  RegisterPhysicalConnectFactory(TLoadType::ltOracle, MakePhysicalConnect);
  RegisterLoaderFactory(TLoadType::ltOracle, MakeLoader);
}

} // namespace orv
