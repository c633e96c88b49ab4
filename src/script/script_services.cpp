#include "script/script_services.h"

#include "script/script_manager.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include "compare/compare_services.h"
#include "compare/schema_convert.h"
#include "mapping/map_parser.h"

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
    // A definition compares as the object's own create text: the extended properties,
    // permissions and additional objects a script would add after it are no part of it (the
    // loaded target's definitions hold none of them).
    if (auto* sql_manager = dynamic_cast<TSQLScriptManager*>(manager.get())) {
      sql_manager->IncludeAddionalObjects = false;
      sql_manager->ShowExtended = false;
      sql_manager->ShowProperties = false;
    }
  }
  manager->GenScriptMode = TGenScriptMode::gsmCompare;
  manager->ScriptHintMode = THintMode::hmNone;
  manager->FillDefinitions(&Converted, UseMappedDef);
}

/// The writers' definition rewrite: owner and object names mapped by the translator.
static std::optional<TDefinitionRewriteResult>
RewriteDefinition(const TDefinitionRewriteRequest& Request) {
  TMapParser parser;
  TNameMapArgs args;
  args.LangFrom = Request.Style;
  args.MapNames = Request.MapNames;
  args.IgnoreOwner = Request.IgnoreOwner;
  args.ExpectedOwner = Request.ExpectedOwner;
  args.ExpectedName = Request.ExpectedName;
  args.SchemaList = Request.SchemaList;
  args.StripElements = Request.StripElements;
  args.ExpectedTableName = Request.ExpectedTableName;
  args.IncObjType = Request.IncObjType;
  bool has_create = false;
  if (!parser.ProcessObjectV2(Request.Script, args, &has_create))
    return std::nullopt;
  return TDefinitionRewriteResult{parser.ProcessedScript(), has_create};
}

void InstallScriptServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallCompareServices();
    TSchemaConvertServices services = SchemaConvertServices();
    services.RegenerateDefinitions = &RegenerateDefinitions;
    SetSchemaConvertServices(std::move(services));
    if (!DefinitionRewriter())
      SetDefinitionRewriter(&RewriteDefinition);
  });
}

} // namespace orv
