// The Oracle manager's table items and object items: keys, checks, indexes, triggers,
// comments and grants of a table or view created, altered, dropped or renamed on their own.

#include "script/oracle/oracle_script_manager.h"

#include "script/oracle/oracle_code_scripts.h"
#include "script/oracle/oracle_table_script.h"
#include "script/manager_describe.h"

#include "model/column.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_table.h"
#include "model/permission.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

using D = TDescription;

static std::string ItemClassName(const TBasicObject* Object) {
  return Object ? Object->ClassType().Name() : std::string("nil");
}

static std::string NameOf(const TBasicObject* Object) {
  return Object ? Object->DisplayName() : std::string();
}

/// The drop row that takes an altered key or index away before it is created again.
static D DropActionFor(const TBasicObject* Item) {
  const auto* index = dynamic_cast<const TIndex*>(Item);
  return index && index->IndexType == TIndexType::itSpatial ? D::tdDropSpatialIndex
                                                            : D::tdDropTableItem;
}

// ---- Table items ---------------------------------------------------------------------------

void TOracleScriptManager::DescribeRawTableItemScript(
    TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject,
    TBasicObject* SourceTableObject, TBasicObject* TargetTableObject, TScriptMode Mode,
    TDescription Action, bool ItRedo) {
  ClearAllScripts();
  if (Mode == TScriptMode::sDrop) {
    if (!TargetTableObject && !TargetSchemaObject)
      throw std::runtime_error("Cannot Process DROP request for target object because its null");
    std::unique_ptr<TOracleTableScript> writer = TableWriter(TargetTableObject);
    PrepareScriptObject(*writer);
    TBasicObject* item = TargetSchemaObject;
    auto* target_table = dynamic_cast<TBaseObject*>(TargetTableObject);
    if (auto* column = dynamic_cast<TColumn*>(item)) {
      writer->DescribeColumnDrop(column);
      AssignAllScripts(writer.get(), true);
    } else if (auto* fk = dynamic_cast<TForeignKey*>(item)) {
      // A drop row drops the key; its ADD CONSTRAINT text would have added it instead.
      DescribeDropFK(fk);
      if (ItRedo)
        RecreateItemExtendedProperty(fk, TargetTableObject);
    } else if (auto* index = dynamic_cast<TIndex*>(item)) {
      DescribeDropIndexText(index);
      if (ItRedo)
        RecreateItemExtendedProperty(index, TargetTableObject);
    } else if (dynamic_cast<TConstraint*>(item)) {
      DescribeDropConstraintText(item);
      if (ItRedo)
        RecreateItemExtendedProperty(item, TargetTableObject);
    } else if (auto* trigger = dynamic_cast<TTrigger*>(item)) {
      DescribeDropTriggerText(trigger);
      if (ItRedo)
        RecreateItemExtendedProperty(trigger, TargetTableObject);
    } else if (dynamic_cast<TExtendedProperty*>(item)) {
      NewDropScript(item, target_table, D::tdDropProperty);
    } else if (dynamic_cast<TPermission*>(item)) {
      NewDropScript(item, target_table, D::tdDropPerm);
    } else {
      ErrorLine(TToStringList::ttPre, "** ERROR ** Unknown script object " + ItemClassName(item),
                item, TargetTableObject);
    }
    return;
  }

  std::unique_ptr<TOracleTableScript> writer = TableWriter(SourceTableObject);
  TBasicObject* item = SourceSchemaObject;
  if (!item)
    throw std::runtime_error("Schema Object in Table Item Script is Nil");
  PrepareScriptObject(*writer);
  writer->AddNotExistCheck = true;
  auto* source_table = dynamic_cast<TBaseObject*>(SourceTableObject);
  auto* target_table = dynamic_cast<TBaseObject*>(TargetTableObject);
  const std::string table_name = NameOf(SourceTableObject);

  // A change of the table's own attributes.
  if (item == SourceTableObject && dynamic_cast<TOracleTable*>(SourceTableObject) &&
      dynamic_cast<TOracleTable*>(TargetTableObject)) {
    if (Action == D::tdAlterTableItemEx) {
      writer->DescribeOtherTableProperties(dynamic_cast<TOracleTable*>(TargetTableObject));
      AssignAllScripts(writer.get(), true);
    }
    return;
  }
  if (dynamic_cast<TColumn*>(item))
    return; // column changes go through the alter list
  if (auto* fk = dynamic_cast<TForeignKey*>(item)) {
    if (Mode == TScriptMode::sAlter)
      if (auto* target_fk = dynamic_cast<TForeignKey*>(TargetSchemaObject))
        writer->DescribeDropFK(target_fk);
    writer->DescribeFK(fk, false);
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (auto* constraint = dynamic_cast<TOracleConstraint*>(item)) {
    TScriptMode mode = Action == D::tdDropConstraintLater ? TScriptMode::sDrop : Mode;
    if (Action == D::tdAlterOraConstraint) {
      writer->AsAlter = true;
      const std::string text = writer->DescribeAlterConstraint(
          constraint, dynamic_cast<TConstraint*>(TargetSchemaObject),
          source_table ? source_table->GetName() : std::string(),
          source_table ? source_table->GetOwner() : std::string(), true);
      if (!text.empty()) {
        writer->DoShowPrint(
            fmt::format("Constraint {}.{}", constraint->IndexOwner, constraint->IndexName),
            false);
        writer->AddStr(text, TEOC::teSemi);
      }
    } else if (mode == TScriptMode::sCreate) {
      writer->DoShowPrint(fmt::format("Constraint {} on {}", constraint->ConstraintName,
                                      table_name),
                          false);
      writer->AddStr(writer->DescribeConstraint(constraint, source_table, false, true),
                     TEOC::teSemi);
    } else if (mode == TScriptMode::sAlter) {
      // The altered key is dropped and created again by later rows.
      if (TargetSchemaObject)
        NewDropScript(TargetSchemaObject, target_table, DropActionFor(TargetSchemaObject));
      NewScript(item, source_table, TargetSchemaObject, target_table, D::tdNone,
                D::tdCreateTableItem, false);
    } else {
      writer->DescribeDropConstraint(constraint);
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (auto* index = dynamic_cast<TIndex*>(item)) {
    if (Mode == TScriptMode::sCreate) {
      writer->DoShowPrint(fmt::format("Index {} on {}", index->IndexName(), table_name), false);
      writer->AddStr(writer->DescribeIndex(index, source_table, false, false, 0, false),
                     TEOC::teSemi);
    } else {
      if (TargetSchemaObject)
        NewDropScript(TargetSchemaObject, target_table, DropActionFor(TargetSchemaObject));
      NewScript(item, source_table, TargetSchemaObject, target_table, D::tdNone,
                D::tdCreateTableItem, false);
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (auto* trigger = dynamic_cast<TTrigger*>(item)) {
    writer->AsAlter = Mode == TScriptMode::sAlter;
    writer->DescribeTrigger(trigger);
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (dynamic_cast<TExtendedProperty*>(item)) {
    DescribePropsScript(SourceTableObject, item, Mode);
    return;
  }
  if (dynamic_cast<TPermission*>(item)) {
    DescribePermScript(SourceTableObject, item, Mode);
    return;
  }
  ErrorLine(TToStringList::ttStd,
            (Mode == TScriptMode::sCreate ? "ERROR CANNOT CREATE TABLE ITEM " : "ERROR Alter ") +
                ItemClassName(item),
            item, SourceTableObject);
}

// ---- Object items --------------------------------------------------------------------------

void TOracleScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject,
                                                       TBasicObject* TargetSchemaObject,
                                                       TBasicObject* SourceParentObject,
                                                       TBasicObject* TargetParentObject,
                                                       TScriptMode Mode, TDescription) {
  ClearAllScripts();
  if (Mode == TScriptMode::sDrop) {
    TBasicObject* item = TargetSchemaObject;
    TBasicObject* writer_on =
        dynamic_cast<TBaseObject*>(item) || !TargetParentObject ? item : TargetParentObject;
    if (!dynamic_cast<TBaseObject*>(writer_on)) {
      ErrorLine(TToStringList::ttPre, "** ERROR ** Unknown script object " + ItemClassName(item),
                item, TargetParentObject);
      return;
    }
    std::unique_ptr<TOracleScript> writer = CreateScriptObject(writer_on, TOraWriterKind::owkClass);
    PrepareScriptObject(*writer);
    if (dynamic_cast<TIndex*>(item))
      DescribeDropIndexText(item);
    else if (dynamic_cast<TConstraint*>(item))
      DescribeDropConstraintText(item);
    else if (dynamic_cast<TTrigger*>(item))
      DescribeDropTriggerText(item);
    else if (dynamic_cast<TExtendedProperty*>(item))
      DescribePropsScript(item, item, TScriptMode::sDrop);
    else
      ErrorLine(TToStringList::ttPre, "** ERROR ** Unknown script object " + ItemClassName(item),
                item, TargetParentObject);
    return;
  }

  TBasicObject* source = SourceSchemaObject;
  if (dynamic_cast<TBaseObject*>(source) && !dynamic_cast<TOracleTable*>(source)) {
    DescribeScriptAsCreate(source, true);
    return;
  }
  if (!source)
    throw std::runtime_error("Schema Object in Object Item Script is Nil");
  TBasicObject* writer_on = source;
  if (!dynamic_cast<TOracleTable*>(source) && SourceParentObject)
    writer_on = SourceParentObject;
  if (!dynamic_cast<TBaseObject*>(writer_on))
    return;
  std::unique_ptr<TOracleScript> writer = CreateScriptObject(writer_on, TOraWriterKind::owkClass);
  PrepareScriptObject(*writer);
  writer->AddNotExistCheck = true;
  auto* parent = dynamic_cast<TBaseObject*>(SourceParentObject);
  if (auto* index = dynamic_cast<TIndex*>(source)) {
    if (Mode == TScriptMode::sCreate) {
      writer->AddStr(writer->DescribeIndex(index, parent, false, false, 0, false), TEOC::teSemi,
                     TToStringList::ttStd);
    } else if (auto* target = dynamic_cast<TIndex*>(TargetSchemaObject);
               target && target->Disabled == index->Disabled) {
      writer->CurrentSetMode = TToStringList::ttPre;
      writer->DescribeDropIndex(target);
      writer->AddStr(writer->DescribeIndex(index, parent, false, false, 0, false), TEOC::teSemi,
                     TToStringList::ttPost);
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  ErrorLine(TToStringList::ttStd,
            (Mode == TScriptMode::sCreate ? "Create a new " : "Alter ") + ItemClassName(source),
            source, SourceParentObject);
}

// ---- Renames -------------------------------------------------------------------------------

void TOracleScriptManager::DescribeRenameObjectItem(TDependItem& DependItem) {
  if (!DependItem.SrcDepend || !DependItem.TgtDepend)
    return;
  std::unique_ptr<TOracleTableScript> writer = TableWriter(DependItem.SrcTable);
  PrepareScriptObject(*writer);
  writer->AddNotExistCheck = false;
  writer->DescribeRenameItem(DependItem.SrcDepend, DependItem.TgtDepend, DependItem.TgtTable);
  AssignAllScripts(writer.get(), true);
}

// ---- One item ------------------------------------------------------------------------------

std::string TOracleScriptManager::DescribeCreateTableItem(TBasicObject* Item) {
  return TableItemText(*this, Item);
}

static std::string FirstThreeSections(TScriptManager& Manager) {
  return Manager.PreTransScript().Text() + Manager.PreScript().Text() + Manager.Script().Text();
}

std::string TOracleScriptManager::DescribeDropConstraintText(TBasicObject* Constraint) {
  auto* constraint = dynamic_cast<TOracleConstraint*>(Constraint);
  if (!constraint)
    return {};
  std::unique_ptr<TOracleTableScript> writer = TableWriter(constraint->InTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->DescribeDropConstraint(constraint);
  AssignAllScripts(writer.get(), false);
  return FirstThreeSections(*this);
}

std::string TOracleScriptManager::DescribeDisableConstraintText(TBasicObject* Constraint) {
  auto* constraint = dynamic_cast<TOracleConstraint*>(Constraint);
  if (!constraint)
    return {};
  std::unique_ptr<TOracleTableScript> writer = TableWriter(constraint->InTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->DescribeDisableConstraint();
  AssignAllScripts(writer.get(), false);
  return FirstThreeSections(*this);
}

void TOracleScriptManager::RecreateItemExtendedProperty(TBasicObject* Item, TBasicObject* Parent) {
  RecreateItemComment<TOracleView>(*this, Item, Parent);
}

} // namespace orv
