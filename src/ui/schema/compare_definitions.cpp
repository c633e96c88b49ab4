// The display script managers of a schema comparison and the definition texts they make.

#include "ui/schema/compare_definitions.h"

#include "compare/compare_results.h"
#include "core/diagnostics.h"
#include "model/definitions.h"
#include "model/schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "script/script_manager.h"
#include "script/script_registry.h"

#include <exception>

namespace orv::ui {

TCompareDefinitions::TCompareDefinitions() = default;

TCompareDefinitions::~TCompareDefinitions() = default;

void TCompareDefinitions::Clear() {
  FSource.reset();
  FTarget.reset();
}

TScriptManager* TCompareDefinitions::Manager(bool Target) const { return Target ? FTarget.get() : FSource.get(); }

void TCompareDefinitions::Make(TSchemaCompareProject* Project, TPreferences* Settings) {
  Clear();
  TSchema* source = Project ? Project->SourceSchema() : nullptr;
  TSchema* target = Project ? Project->TargetSchema() : nullptr;
  if (!source || !target)
    return;
  const TLoadType kind = source->GetSchemaType();
  auto make = [&](TSchema* From, TSchema* To, bool DetectSource) -> std::unique_ptr<TScriptManager> {
    try {
      std::unique_ptr<TScriptManager> manager = ScriptRegistry().CreateManager(kind, From, To, Settings, DetectSource);
      if (!manager)
        return manager;
      if (Project->Options())
        manager->SetOptions(Project->Options());
      manager->BasicMode = true;
      manager->GenScriptMode = TGenScriptMode::gsmDisplay;
      manager->ScriptHintMode = THintMode::hmAsComment;
      return manager;
    } catch (const std::exception&) {
      // A manager that cannot be made or set up (its options, its registry): the tab then
      // shows no definitions for that side, which is no reason to stop it opening.
      AddCaughtDiagnostic("schema compare", "A script manager for the definitions could not be made");
      return nullptr;
    }
  };
  // The SQL Server and MySQL target managers write at their own schema's level.
  const bool sql = kind == TLoadType::ltSQLServer;
  FSource = make(source, target, false);
  FTarget = make(target, source, sql || kind == TLoadType::ltMySQL);
  if (FSource && sql && target->GetSchemaType() == TLoadType::ltSQLServer && target->SchemaLevel() < source->SchemaLevel())
    FSource->GenScriptAs = target->SchemaLevel();
}

std::string TCompareDefinitions::Describe(const TCompareResult* Result, bool FromTarget, TSchemaCompareProject* Project) {
  if (!Result)
    return {};
  const TBasicObject* object = FromTarget ? Result->Target() : Result->Source();
  if (!object)
    return {};
  TScriptManager* manager = FromTarget ? FTarget.get() : FSource.get();
  if (!manager)
    return {};
  auto* mutable_object = const_cast<TBasicObject*>(object);
  if (dynamic_cast<TGeneralDefinition*>(mutable_object))
    return manager->Describe(mutable_object);
  if (!dynamic_cast<TBaseObject*>(mutable_object))
    return "Internal Error: Cannot calculate the schema definition for this object type";
  // Two SQL Server 2008 tables that both escalate locks by table show no difference there.
  auto* options = Project && Project->Options() ? Project->Options()->TableOptions() : nullptr;
  const auto* source = dynamic_cast<const TSQL2008Table*>(Result->Source());
  const auto* target = dynamic_cast<const TSQL2008Table*>(Result->Target());
  const bool shown = options && options->IgnoreLockEscalation;
  if (options && source && target && source->LockEscalation == TLockEscalation::leTable &&
      target->LockEscalation == TLockEscalation::leTable)
    options->IgnoreLockEscalation = true;
  std::string text;
  try {
    text = manager->Describe(mutable_object);
  } catch (...) {
    // Whatever the script manager raises goes on unchanged, once the option is put back.
    if (options)
      options->IgnoreLockEscalation = shown;
    throw;
  }
  if (options)
    options->IgnoreLockEscalation = shown;
  return text;
}

} // namespace orv::ui
