/*
 * Asks the script engine, in check-only mode, which modified tables it would rebuild, and files
 * the engine's alerts with the source schema. The alerts are told apart later by the prefix put on
 * their header here.
 */
#include "script/recreate_check.h"

#include "script/make_script_engine.h"
#include "script/script_registry.h"

#include "core/alert_list.h"
#include "model/schema.h"
#include "project/schema_compare_project.h"

namespace orv {

void CheckModifiedTablesAfterCompare(TSchemaCompareProject& Project, TPreferences* Preferences) {
  TSchema* source = Project.SourceSchema();
  auto* results = dynamic_cast<TCompareResults*>(Project.CompareResults());
  if (!source || !results)
    return;
  std::unique_ptr<TMakeScriptEngine> engine =
      ScriptRegistry().CreateEngine(source->GetSchemaType(), Preferences);
  if (!engine)
    return;
  engine->SetProject(&Project);
  engine->CreateAlerts();
  TCompareResultGroup* tables = results->FindGroup("Tables");
  if (tables)
    for (TObject* object : tables->Results()) {
      auto* result = dynamic_cast<TCompareResult*>(object);
      if (!result || result->Status() != TObjectStatus::osModified)
        continue;
      // Reset for each table, so a result the engine does not flag gets false and loses an earlier
      // true.
      bool recreate = false;
      engine->ScriptModifiedTable(*result, recreate, /*CheckOnly=*/true);
      result->ForceDropCreate = recreate;
    }
  if (const TAlertList* alerts = engine->Alerts()) {
    // What the script would do with a table, not what the load found: the header says so, and
    // the run says it when a script is made.
    const int first = source->SchemaAlerts().Count();
    source->SchemaAlerts().AddList(alerts);
    // Starts at the old count, so only the added alerts are renamed: with 3 present and 2 added,
    // items 3 and 4 change. "X" becomes "Table rebuild: X".
    for (int i = first; i < source->SchemaAlerts().Count(); ++i) {
      TAlertListItem& alert = *source->SchemaAlerts().Items(i);
      alert.Header = alert.Header.empty() ? std::string(kTableRebuildHeader)
                                          : std::string(kTableRebuildHeader) + ": " + alert.Header;
    }
  }
}

bool IsTableRebuildAlert(const TAlertListItem& Alert) { return Alert.Header.rfind(kTableRebuildHeader, 0) == 0; }

} // namespace orv
