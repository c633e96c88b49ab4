/*
 * Ties Oracle class-name strings to factories in the script registry, so a writer can be made from
 * the name an object's script class gives. One guarded function does all the start-up work:
 * framework services, then the writers, then the script manager and the engine.
 */
#include "script/oracle/oracle_script_services.h"

#include "script/oracle/oracle_code_scripts.h"
#include "script/oracle/oracle_make_script_engine.h"
#include "script/oracle/oracle_script_manager.h"
#include "script/oracle/oracle_table_script.h"
#include "script/script_registry.h"
#include "script/script_services.h"

#include <mutex>

namespace orv {

// The name is a separate literal, so renaming a writer class leaves its key unchanged. TWriter
// must derive from TBaseScript and accept these five arguments in this order.
template <class TWriter> static void Register(const char* ClassName) {
  ScriptRegistry().RegisterWriter(
      TLoadType::ltOracle, ClassName,
      [](TSchema* Source, TSchema* Target, TBasicObject* Object, TMapList* MapList,
         TScriptManager* Manager) -> std::unique_ptr<TBaseScript> {
        // The caller owns the new writer.
        return std::make_unique<TWriter>(Source, Target, Object, MapList, Manager);
      });
}

void InstallOracleScriptServices() {
  // Concurrent callers wait until the first run ends. If it throws, the flag stays unset and the
  // next call repeats the whole list.
  static std::once_flag once;
  std::call_once(once, [] {
    InstallScriptServices();
    // Every Oracle writer but the column writer, which only the table writer makes.
    Register<TOracleScript>("TOracleScript");
    Register<TOracleTableScript>("TOracleTableScript");
    Register<TOracleViewScript>("TOracleViewScript");
    Register<TOracleMaterialViewScript>("TOracleMaterialViewScript");
    Register<TOracleMaterialViewScriptLog>("TOracleMaterialViewScriptLog");
    Register<TOracleUDTScript>("TOracleUDTScript");
    Register<TOracleSPScript>("TOracleSPScript");
    Register<TOracleFuncScript>("TOracleFuncScript");
    Register<TOracleTriggerScript>("TOracleTriggerScript");
    Register<TOracleSequenceScript>("TOracleSequenceScript");
    Register<TOraclePackageScript>("TOraclePackageScript");
    Register<TOraclePackageBodyScript>("TOraclePackageBodyScript");
    Register<TOraDBSchemaScript>("TOraDBSchemaScript");
    Register<TOracleUserScript>("TOracleUserScript");
    Register<TOracleDBLinkScript>("TOracleDBLinkScript");
    // This class is registered under two keys, and both make the same writer type.
    Register<TOracleXMLSchemaCollectionScript>("TOracleXMLSchemaCollectionScript");
    Register<TOracleCatalogScript>("TOracleCatalogScript");
    Register<TOracleSynonymScript>("TOracleSynonymScript");
    // The model's XML schema collection names its writer by the shorter class name.
    Register<TOracleXMLSchemaCollectionScript>("TOraXMLSchemaCollectionScript");
    RegisterOracleScriptManager();
    RegisterOracleEngine();
  });
}

} // namespace orv
