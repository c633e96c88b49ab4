#include "script/script_services.h"

#include "script/script_manager.h"
#include "script/script_registry.h"

#include "compare/schema_convert.h"

#include "core/core_types.h"
#include "model/schema.h"
#include "model/sqlserver/sql_schema.h"
#include "project/schema_compare_project.h"

#include <mutex>

namespace orv {

/// Regenerates the definitions of a converted schema with the manager of its dialect, as the
/// comparison should see them; nothing while no manager of that kind is registered.
static void RegenerateDefinitions(TSchema& Converted, TSchemaCompareProject& Project,
                                  TOptions& Options, bool UseMappedDef) {
  std::unique_ptr<TScriptManager> manager = ScriptRegistry().CreateManager(
      Converted.GetSchemaType(), &Converted, nullptr, Project.Preferences(), false);
  if (!manager)
    return;
  manager->SetOptions(&Options);
  if (const auto* sql = dynamic_cast<const TSQLSvrBaseSchema*>(&Converted)) {
    if (sql->SchemaVersion == TSQLServerVersion::svAZ ||
        sql->SchemaVersion == TSQLServerVersion::svAZ12)
      manager->GenScriptAs = Converted.SchemaLevel();
    if (manager->GenScriptAs == 2000)
      manager->SpecialFeature = 1;
  }
  manager->GenScriptMode = TGenScriptMode::gsmCompare;
  manager->ScriptHintMode = THintMode::hmNone;
  manager->FillDefinitions(&Converted, UseMappedDef);
}

void InstallScriptServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    TSchemaConvertServices services = SchemaConvertServices();
    services.RegenerateDefinitions = &RegenerateDefinitions;
    SetSchemaConvertServices(std::move(services));
  });
}

} // namespace orv
