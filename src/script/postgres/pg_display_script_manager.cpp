#include "script/postgres/pg_display_script_manager.h"

#include "script/postgres/pg_display_texts.h"
#include "script/script_registry.h"

#include "model/postgres/pg_model_column.h"


namespace orv {

namespace Display = PostgreSQL::Display;

std::string TPostgreSQLDisplayScriptManager::DescribeTable(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeColumn(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeDataType(TBasicObject* SchemaObject) {
  if (const auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(SchemaObject))
    return column->GetDataType();
  return TScriptManager::DescribeDataType(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeSelect(TBasicObject* SchemaObject) {
  return Display::DescribeSelectText(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeSelectColumn(TBasicObject* SchemaObject,
                                                                  bool Raw) {
  return Display::DescribeSelectColumnText(SchemaObject, Raw);
}

std::string TPostgreSQLDisplayScriptManager::DescribeView(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeCompareInfo(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeIndexCompareInfo(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeFKCompareInfo(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeTriggers(TBasicObject* SchemaObject) {
  return Display::DescribeTriggersText(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::Describe(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

void TPostgreSQLDisplayScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject) {
  ClearAllScripts();
  Script().Add(Display::DescribeObjectCreate(SchemaObject));
}

void TPostgreSQLDisplayScriptManager::DescribeScriptAsDrop(TBasicObject* SchemaObject) {
  ClearAllScripts();
  Script().Add(Display::DescribeObjectDrop(SchemaObject));
}

void TPostgreSQLDisplayScriptManager::DescribeScriptAsDropCreate(TBasicObject* SourceObject,
                                                                 TBasicObject* TargetObject) {
  ClearAllScripts();
  Script().Add(Display::DescribeObjectDrop(TargetObject));
  Script().Add("");
  Script().Add(Display::DescribeObjectCreate(SourceObject));
}

// Registering again replaces the factory with the same one, so a second call changes nothing
// and a registry that a test cleared gets the manager back.
void RegisterPostgreSQLDisplayScriptManager() {
  ScriptRegistry().RegisterManager(
      TLoadType::ltPostgres,
      [](TSchema* Source, TSchema* Target, TPreferences* Settings, bool DetectSource) {
        return std::make_unique<TPostgreSQLDisplayScriptManager>(Source, Target, Settings,
                                                                 DetectSource);
      });
}

} // namespace orv
