/*
 * Enters MySQL in the loader registry: the model classes first, then two factories under ltMySQL.
 * The connection factory ignores the preferences, while the loader factory needs a connection that
 * exists already.
 */
#include "loader/mysql/mysql_loader_registration.h"

#include "core/manage_preferences.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "loader/server.h"
#include "model/mysql/mysql_classes.h"

namespace orv {

static std::unique_ptr<TBasePhysicalConnect> MakePhysicalConnect(TManagePreferences*) {
  return std::make_unique<TMySQLPhysicalConnect>();
}

static std::unique_ptr<TLoad> MakeLoader(TBasePhysicalConnect& Connect,
                                         TManagePreferences* Preferences) {
  // Preferences may be null; the loader then gets a null inner pointer.
  return std::make_unique<TMySQLLoad>(&Connect,
                                      Preferences ? Preferences->Preferences() : nullptr);
}

void RegisterMySQLLoader() {
  RegisterMySQLClasses();
  RegisterPhysicalConnectFactory(TLoadType::ltMySQL, MakePhysicalConnect);
  RegisterLoaderFactory(TLoadType::ltMySQL, MakeLoader);
}

} // namespace orv
