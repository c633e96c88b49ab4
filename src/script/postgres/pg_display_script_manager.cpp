#include "script/postgres/pg_display_script_manager.h"

#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_ddl_text.h"
#include "script/postgres/pg_display_texts.h"
#include "script/script_registry.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"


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

namespace {

using D = TDescription;

const TPostgreSQLModelTable* TableOf(const TBaseObject* Parent, const TBaseTable* Own) {
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(Own))
    return table;
  return dynamic_cast<const TPostgreSQLModelTable*>(Parent);
}

/// The unique or exclusion constraint an index stands behind, by name.
const TPostgreSQLModelConstraint* BackedConstraint(const TPostgreSQLModelTable& Table,
                                                   const TPostgreSQLModelIndex& Index) {
  for (TObject* item : Table.Constraints())
    if (auto* constraint = dynamic_cast<const TPostgreSQLModelConstraint*>(item);
        constraint && constraint->ConstraintName == Index.IndexName())
      return constraint;
  return nullptr;
}

/// ENABLE, ENABLE REPLICA or ENABLE ALWAYS: the trigger comes back in the mode it had.
std::string EnableWord(const TPostgreSQLModelTrigger& Trigger) {
  if (Trigger.EnabledMode == "replica")
    return "ENABLE REPLICA";
  if (Trigger.EnabledMode == "always")
    return "ENABLE ALWAYS";
  return "ENABLE";
}

std::string HoldStepSQL(const TDependItem& Item, bool IsDrop) {
  namespace DDL = PostgreSQL::DDL;
  const D action = IsDrop ? Item.DropAction : Item.CreateAction;
  TBasicObject* object = IsDrop ? Item.TgtDepend : Item.CreateSourceItem();
  TBaseObject* parent = IsDrop ? Item.TgtTable : Item.CreateSourceTable();
  if (auto* key = dynamic_cast<const TPostgreSQLModelForeignKey*>(object)) {
    const TPostgreSQLModelTable* table = TableOf(parent, key->FKTable);
    if (action == D::tdDropRefFK)
      return DDL::DropForeignKeySQL(table, key->KeyName, TPostgreSQLCascade::pgcNoCascade);
    if (action == D::tdCreateRefFK)
      return DDL::AddForeignKeySQL(table, key, TPostgreSQLValidation::pgvValidate);
  } else if (auto* index = dynamic_cast<const TPostgreSQLModelIndex*>(object)) {
    const TPostgreSQLModelTable* table = TableOf(parent, dynamic_cast<const TBaseTable*>(index->InTableView));
    if (index->Partition || !table)
      return {}; // a partition's index comes and goes with its parent's
    const TPostgreSQLModelConstraint* constraint = index->ConstraintBacked ? BackedConstraint(*table, *index) : nullptr;
    if (index->ConstraintBacked && !constraint)
      return {};
    if (action == D::tdDropIndex)
      return constraint ? DDL::DropConstraintSQL(table, constraint->ConstraintName, TPostgreSQLCascade::pgcNoCascade)
                        : DDL::DropIndexSQL(index, TPostgreSQLCascade::pgcNoCascade);
    if (action == D::tdCreateTableItem)
      return constraint ? DDL::AddConstraintSQL(table, constraint, TPostgreSQLValidation::pgvValidate)
                        : DDL::CreateIndexSQL(index);
  } else if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(object)) {
    // Only a table's triggers can be switched off; a view's stay as they are.
    if (!dynamic_cast<const TPostgreSQLModelTable*>(parent) ||
        (action != D::tdDisableTrigger && action != D::tdEnableTrigger))
      return {};
    return "ALTER TABLE " + PostgreSQL::DDL::QualifiedNameSQL(parent->GetOwner(), parent->GetName()) + " " +
           (action == D::tdDisableTrigger ? std::string("DISABLE") : EnableWord(*trigger)) + " TRIGGER " +
           PostgreSQL::DDL::Text::Q(trigger->GetName()) + ";";
  }
  return {};
}

} // namespace

void TPostgreSQLDisplayScriptManager::Describe(TDependItem& Item, bool IsDrop) {
  const std::string text = HoldStepSQL(Item, IsDrop);
  if (!text.empty())
    Script().Add(text);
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
