// Start-up registration of the MySQL writers, script manager and synchronisation engine, and
// the definition fill that the MySQL loader calls after a load.

#include "script/mysql/mysql_make_script_engine.h"
#include "script/mysql/mysql_script.h"
#include "script/mysql/mysql_script_manager.h"
#include "script/script_registry.h"
#include "script/script_services.h"

#include "loader/mysql/mysql_load.h"

#include <mutex>

namespace orv {

void InstallMySQLScriptServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallScriptServices();
    RegisterMySQLWriters();
    TScriptRegistry& registry = ScriptRegistry();
    registry.RegisterManager(TLoadType::ltMySQL, [](TSchema* Source, TSchema* Target,
                                                    TPreferences* Settings, bool DetectSource) {
      return std::unique_ptr<TScriptManager>(
          std::make_unique<TMySQLScriptManager>(Source, Target, Settings, DetectSource));
    });
    registry.RegisterEngine(TLoadType::ltMySQL, [](TPreferences* Settings) {
      return std::unique_ptr<TMakeScriptEngine>(std::make_unique<TMySQL_MakeScriptEngine>(Settings));
    });
    SetMySQLDefinitionFill(&FillMySQLDefinitions);
  });
}

} // namespace orv
