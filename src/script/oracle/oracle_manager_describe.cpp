// The Oracle manager's dispatch of dependency rows and descriptions, and its whole-object and
// whole-table operations.

#include "script/oracle/oracle_script_manager.h"
#include "script/oracle/oracle_type_alter.h"

#include "script/oracle/oracle_code_scripts.h"
#include "script/oracle/oracle_table_script.h"
#include "script/manager_describe.h"

#include "compare/depend_sorter.h"
#include "model/base_schema.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/definitions.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/routines.h"
#include "model/sequence.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "core/line_text.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

using D = TDescription;

// ---- Row dispatcher ------------------------------------------------------------------------

void TOracleScriptManager::Describe(TDependItem& Item, bool IsDrop) {
  // True for a row that drops an item and creates it again. Just the table-item drop calls pass it
  // on; the table-item alter and create calls give false.
  const bool it_redo = Item.DropAction != D::tdNone && Item.CreateAction != D::tdNone;
  TBasicObject* src = Item.SrcDepend;
  TBasicObject* tgt = Item.TgtDepend;
  TBasicObject* src_table = Item.SrcTable;
  TBasicObject* tgt_table = Item.TgtTable;
  if (IsDrop) {
    const D action = Item.DropAction;
    // A column alteration needs both sides, so the drop pass writes nothing for it; the create
    // pass hands it to ColumnUpdate with the source and target columns.
    if (IsAnyOf(action, {D::tdNone, D::tdAlterColumn}))
      return;
    if (action == D::tdCreateRole) {
      // A role row in the drop pass is scripted as a create, not a drop, and from the target
      // object, since this pass works from what the target holds.
      DescribeScriptAsCreate(tgt, !AsFinalScript);
    } else if (IsAnyOf(action, {D::tdDropProperty, D::tdReallyDropProperty})) {
      DescribePropsScript(tgt_table, tgt, TScriptMode::sDrop);
    } else if (action == D::tdDropPerm) {
      DescribePermScript(tgt_table, tgt, TScriptMode::sDrop);
    } else if (IsAnyOf(action, {D::tdDropViewIndex, D::tdDropSecXMLIndex, D::tdDropXMLIndex,
                                D::tdDropViewSecIndex, D::tdDropFullTextIndex,
                                D::tdDropFullTextIndexCol, D::tdDropConstraint, D::tdDropDefault,
                                D::tdDropComputedColumn, D::tdDropSpatialIndex, D::tdDropIndex,
                                D::tdDropPK, D::tdDropTrigger, D::tdDropTableItem})) {
      DescribeRawTableItemScript(src, tgt, src_table, tgt_table, TScriptMode::sDrop, action,
                                 it_redo);
    } else if (IsAnyOf(action,
                       {D::tdDropFullTextVIndex, D::tdDropViewTrigger, D::tdDropObjectItem})) {
      DescribeRawObjectItemScript(src, tgt, src_table, tgt_table, TScriptMode::sDrop, action);
    } else if (action == D::tdDropSchemaBoundView) {
      // Oracle has no schema-bound views: nothing to take apart.
    } else if (IsAnyOf(action, {D::tdDropDependObject, D::tdDropTable, D::tdDropUDT,
                                D::tdDropSPLItem, D::tdDropObject, D::tdDropService, D::tdDropQueue,
                                D::tdDropSequence, D::tdDropAssembly})) {
      DescribeScriptAsDrop(tgt);
    } else if (action == D::tdDropColumn) {
      // The last argument goes with the filled slots: 1 has only a new column, 2 has both, 3 has
      // only the old one. A removed column therefore passes null as its source, here and in the
      // create pass.
      ColumnUpdate(nullptr, tgt, 3);
    } else if (IsAnyOf(action, {D::tdUpdateTableDrops, D::tdUpdateTableCreates})) {
      // The drop pass hands over the collected column changes without a source table; the create
      // pass below gives both tables. DescribeTableItems therefore has to accept a null source.
      DescribeTableItems(AlterList(), nullptr, Item.TgtTable);
    } else if (action == D::tdAlterDownUDT) {
      // First half of a pair around a type change: false here, and true for the tdAlterUpUDT row
      // in the create pass, which puts the columns back after the type has changed. The XML pair
      // works the same way, reading the target here and the source later.
      Describe_AlterUDT(Item, false);
    } else if (action == D::tdFixColsForDropSchemaCol) {
      Describe_AlterXML(tgt, tgt_table, false);
    } else if (action == D::tdAlterObject) {
      DescribeStdAlter(src, tgt);
    } else {
      Describe(tgt ? tgt : src, action);
    }
    // The two halves of a row are never written in one call. A row with both a drop and a create
    // action needs one call with IsDrop true and another with IsDrop false.
    return;
  }

  const D action = Item.CreateAction;
  // The row itself picks which side is created from, so object and parent may differ from src and
  // src_table. Branches that compare both sides still take src and tgt directly.
  TBasicObject* object = Item.CreateSourceItem();
  TBasicObject* parent = Item.CreateSourceTable();
  if (action == D::tdNone)
    return;
  // A new-schema step carries the user that owns new objects the target has no user for.
  if (IsAnyOf(action, {D::tdCreateRole, D::tdCreateSchema, D::tdCreateSpecialSchema,
                       D::tdCreatePartition, D::tdCreateAssembly, D::tdCreateSequence,
                       D::tdCreateSchemaCollection, D::tdCreateUDTObject, D::tdCreateObject,
                       D::tdCreatePackage, D::tdCreatePackBody, D::tdCreateQueue,
                       D::tdCreateService, D::tdCreateView, D::tdCreateSPLItem,
                       D::tdCreateCatalog})) {
    DescribeScriptAsCreate(object, !AsFinalScript);
  } else if (action == D::tdDropTableItem) {
    // A drop that is scheduled in the create phase. The writer is given the row's DropAction,
    // which names the kind of item, and not the general tdDropTableItem that led here.
    DescribeRawTableItemScript(src, tgt, src_table, tgt_table, TScriptMode::sDrop,
                               Item.DropAction, it_redo);
  } else if (action == D::tdDropObjectItem) {
    DescribeRawObjectItemScript(src, tgt, src_table, tgt_table, TScriptMode::sDrop,
                                Item.DropAction);
  } else if (action == D::tdDropColumn) {
    ColumnUpdate(nullptr, tgt, 3);
  } else if (action == D::tdCreateColumn) {
    ColumnUpdate(object, nullptr, 1);
  } else if (action == D::tdAlterColumn) {
    ColumnUpdate(object, tgt, 2);
  } else if (IsAnyOf(action, {D::tdUpdateTableDrops, D::tdUpdateTableCreates})) {
    DescribeTableItems(AlterList(), dynamic_cast<TBaseObject*>(object),
                       dynamic_cast<TBaseObject*>(tgt));
  } else if (IsAnyOf(action, {D::tdAlterAssembly, D::tdAlterObjectItem})) {
    DescribeRawObjectItemScript(src, tgt, src_table, tgt_table, TScriptMode::sAlter, action);
  } else if (action == D::tdRetColsForDropCollect) {
    Describe_AlterXML(src, src_table, true);
  } else if (IsAnyOf(action, {D::tdAlterTableItem, D::tdAlterTableItemEx})) {
    DescribeRawTableItemScript(object, tgt, parent, tgt_table, TScriptMode::sAlter, action, false);
  } else if (IsAnyOf(action,
                     {D::tdCreateTablePK, D::tdCreateTableItem, D::tdAlterOraConstraint,
                      D::tdCreateXMLIndex, D::tdCreatePXMLIndex, D::tdCreateSecXMLIndex,
                      D::tdCreateSecSecXMLIndex, D::tdCreateTrigger, D::tdCreateFullTextIndex,
                      D::tdCreateFullTextIndexCol, D::tdDropConstraintLater})) {
    DescribeRawTableItemScript(object, tgt, parent, tgt_table, TScriptMode::sCreate, action,
                               false);
  } else if (IsAnyOf(action, {D::tdCreateObjectItem, D::tdCreateRule, D::tdCreateViewIndex,
                              D::tdCreateSecViewIndex, D::tdCreateViewTrigger})) {
    DescribeRawObjectItemScript(src, tgt, src_table, tgt_table, TScriptMode::sCreate, action);
  } else if (IsAnyOf(action, {D::tdAlterDefObject, D::tdAlterObject, D::tdAlterDefView,
                              D::tdAlterCatalog})) {
    DescribeStdAlter(object, tgt);
  } else if (action == D::tdRenameObject) {
    DescribeRenameObjectItem(Item);
  } else if (action == D::tdAlterUDTObject) {
    // A type that only gains or widens attributes is altered in place, so the columns
    // declared with it keep their data; any other change replaces its specification.
    if (!DescribeTypeAttributeAlter(object, tgt))
      DescribeStdAlter(object, tgt);
  } else if (action == D::tdAlterUpUDT) {
    Describe_AlterUDT(Item, true);
  } else if (action == D::tdCreateSchemaBoundView) {
    // Oracle has no schema-bound views: nothing to put back.
  } else if (action == D::tdCreateExtProp) {
    DescribePropsScript(parent, object, TScriptMode::sCreate);
  } else if (action == D::tdAlterExtProp) {
    DescribePropsScript(parent, object, TScriptMode::sAlter);
  } else if (action == D::tdAlterPerm) {
    DescribePermScript(parent, object, TScriptMode::sAlter);
  } else if (action == D::tdCreatePerm) {
    DescribePermScript(parent, object, TScriptMode::sCreate);
  } else if (action == D::tdRecreateTable && tgt && !Item.UseTarget) {
    // The row knows the old table the data comes from.
    DescribeRecreateTable(object, tgt);
  } else {
    // A tdRecreateTable row with no target, or with UseTarget set, also arrives here. Unless the
    // base class supplies text, it ends in the one-argument DescribeRecreateTable, which takes the
    // table as its own old table.
    Describe(object, action);
  }
}

// ---- Description dispatcher ----------------------------------------------------------------

std::string TOracleScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
  if (!SchemaObject)
    return {};
  // The base class goes first and any text it returns is final. The switch below is reached only
  // when it gives an empty string, so a case there has no effect for a description the base class
  // already answers with text.
  std::string text = TScriptManager::Describe(SchemaObject, Description);
  if (!text.empty())
    return text;
  // Relies on the order of the enum: for values up to tdTrigger an empty base result is a valid
  // answer, not an unknown description. A new value placed before tdTrigger would never reach the
  // switch.
  if (Ord(Description) <= Ord(D::tdTrigger))
    return {};
  switch (Description) {
  case D::tdDisableTrigger: return DescribeDisableTrigger(SchemaObject);
  case D::tdStopDDLTrigger:
  case D::tdStartDDLTrigger:
    DescribeDDLTriggerGuard(SchemaObject);
    return {};
  case D::tdDropDDLTrigger:
  case D::tdDropMaterialView:
  case D::tdDropDependObject:
  case D::tdDropTable:
  case D::tdDropObject:
  case D::tdDropService:
  case D::tdDropQueue:
  case D::tdDropCatalog:
  case D::tdDropPackBody:
  case D::tdDropPackage:
  case D::tdDropSchemaCollection:
  case D::tdDropPartitionLater:
  case D::tdDropRole:
  case D::tdDropSchemaCollectionLater:
  case D::tdDropSchema:
  case D::tdDropUser:
    DescribeScriptAsDrop(SchemaObject);
    return {};
  case D::tdAlterAuth:
  // These two produce nothing for Oracle. They still need their own case, because otherwise they
  // would fall to the default and be reported as having no description.
  case D::tdDropAllProps: return {};
  case D::tdAlterCommon: return DescribeAlterCommon(SchemaObject);
  case D::tdDropAllTriggers: return DescribeDropAllTriggers(SchemaObject);
  case D::tdDropAllIndexes: return DescribeDropAllIndexes(SchemaObject);
  case D::tdDropAllFKs:
    DescribeDropAllFKs(SchemaObject);
    return {};
  case D::tdDropFK:
  case D::tdDropRefFK: return DescribeDropFK(SchemaObject);
  case D::tdDropRefreshView:
    DescribeRefreshObject(SchemaObject);
    return {};
  case D::tdDropView:
  case D::tdDropTmpView: return DescribeStdDrop(SchemaObject);
  case D::tdRecreateTable: return DescribeRecreateTable(SchemaObject);
  case D::tdCreateChecks: return DescribeCreateChecks(SchemaObject);
  case D::tdCreateDefault:
  case D::tdCreateAllIndexes: return DescribeCreateAllIndexes(SchemaObject);
  case D::tdCreateTriggers: return DescribeTriggers(SchemaObject);
  case D::tdCreateRefFK:
  case D::tdNoCheckCreateRefFK: return DescribeCreateRefFK(SchemaObject);
  case D::tdEnableTrigger: return DescribeEnableTrigger(SchemaObject);
  case D::tdCreateExtProps:
    // No source parent is known on this route, so null is passed and the object stands in the
    // second place alone.
    Describe_CreateAllExtProps(nullptr, SchemaObject);
    return {};
  case D::tdCreatePerms: return DescribeCreatePerms(SchemaObject);
  case D::tdAlterExtProp:
    DescribePropsScript(SchemaObject, SchemaObject, TScriptMode::sAlter);
    return {};
  case D::tdRefreshObjMod: return DescribeRefreshObject(SchemaObject);
  // Nothing is returned after this call, so NoDescription must leave by an exception. A
  // description added to the enum after tdTrigger needs a case here unless the base class answers
  // it with text.
  default: NoDescription(Description);
  }
}

// ---- Whole objects -------------------------------------------------------------------------

std::string TOracleScriptManager::DescribeStdCreate(TBasicObject* Object) {
  // The text goes through the manager that is passed in, and the returned string stays empty.
  // Several methods below work this way, so an empty result does not mean that nothing was
  // scripted.
  StdCreate(*this, Object);
  return {};
}

std::string TOracleScriptManager::DescribeStdDrop(TBasicObject* Object) {
  StdDrop(*this, Object);
  return {};
}

// Picks the kinds that DescribeStdAlter writes as one definition with AsAlter set. CLR functions
// and aggregates are left out and take the general route at the end of that method.
static bool IsPlainRoutineKind(const TBaseObject& Object) {
  switch (Object.ObjectType()) {
  case TObjectType::otView:
  case TObjectType::otSP:
  case TObjectType::otTrigger: return true;
  case TObjectType::otFunction: {
    const auto* function = dynamic_cast<const TUserFunction*>(&Object);
    // A function object that is not a TUserFunction has no FunctionType to test and counts as
    // plain.
    return !function ||
           (function->FunctionType != TFunctionType::ftCLRScalar &&
            function->FunctionType != TFunctionType::ftCLRTable &&
            function->FunctionType != TFunctionType::ftAggregate);
  }
  default: return false;
  }
}

// Chooses the form of a change by object type. Users, sequences and materialized views are altered
// against the target; views, procedures, triggers and plain functions are written from their
// source definition with AsAlter set; the remaining types get their full create text. The order
// matters, as each special case returns before the general route at the end. A source that is not
// a TBaseObject, or one without a writer, yields nothing.
std::string TOracleScriptManager::DescribeStdAlter(TBasicObject* Source, TBasicObject* Target) {
  auto* source = dynamic_cast<TBaseObject*>(Source);
  if (!source)
    return {};
  std::unique_ptr<TOracleScript> writer = StdAlterWriter(*this, *source, Target);
  if (!writer)
    return {};
  const TObjectType type = source->ObjectType();
  if (type == TObjectType::otUser) {
    // A user that exists is altered: CREATE USER of it would fail.
    writer->DescribeAlter(Target, 0);
    AssignAllScripts(writer.get(), true);
    return {};
  }
  if (type == TObjectType::otSequence) {
    // Increment, limits, cache, cycle and order change in place; the sequence keeps its
    // position and its grants.
    const auto* source_sequence = dynamic_cast<const TBaseSequence*>(source);
    const auto* target_sequence = dynamic_cast<const TBaseSequence*>(Target);
    // Both sides must be sequences to be compared. If either cast fails, for instance because
    // Target is null, control runs on to the general route and the sequence is written in full.
    if (source_sequence && target_sequence) {
      const std::string clauses = OracleSequenceAlterClauses(*source_sequence, *target_sequence);
      // No clauses means no difference that can be altered, and then not even the REM line is
      // written. With the name HR.S1 and the clauses INCREMENT BY 5, the statement becomes ALTER
      // SEQUENCE HR.S1 INCREMENT BY 5;
      if (!clauses.empty()) {
        const std::string name = writer->DisplayOwnerName(source->GetOwner(), source->GetName());
        Script().Add(fmt::format("\r\nREM Altering {} Sequence", VisibleText(name)));
        Script().Add(fmt::format("ALTER SEQUENCE {} {};", name, clauses));
      }
      return {};
    }
  }
  if (type == TObjectType::otMaterializedView) {
    writer->AsAlter = true;
    writer->IgnoreClear = false;
    // DescribeAlter with a single argument is called on the materialized view writer. With another
    // kind of writer nothing is added, and the method still returns without trying the general
    // route.
    if (auto* mview = dynamic_cast<TOracleMaterialViewScript*>(writer.get())) {
      mview->DescribeAlter(Target);
      AssignAllScripts(writer.get(), true);
    }
    return {};
  }
  if (IsPlainRoutineKind(*source)) {
    writer->AsAlter = true;
    // These kinds are scripted from their stored definition, so an object without one stops the
    // run with an exception instead of leaving a silent gap in the script.
    if (!dynamic_cast<TGeneralDefinition*>(source))
      throw std::runtime_error("Describe Std Alter must use a definition type object");
    const bool saved = writer->IncludeAddionalObjects;
    // The alter must carry the object's own text alone, so its additional objects are switched off
    // while it is described. For the same reason only the writer's main script is appended below,
    // where the other routes take over its lists through AssignAllScripts.
    writer->IncludeAddionalObjects = false;
    writer->Describe();
    writer->IncludeAddionalObjects = saved;
    AppendList(Script(), writer->Script());
    return {};
  }
  // General route for the types not handled above: AsAlter is off, so the object is described as a
  // create even though the caller asked for an alter.
  writer->AsAlter = false;
  writer->IgnoreClear = false;
  writer->Describe();
  AssignAllScripts(writer.get(), true);
  return {};
}

std::string TOracleScriptManager::DescribeTableAsCreate(TBasicObject* Table) {
  TableCreate(*this, Table);
  return {};
}

std::string TOracleScriptManager::DescribeTableAsDrop(TBasicObject* Table) {
  TableDrop(*this, Table);
  return {};
}

void TOracleScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject,
                                                  TBasicObject* SchemaParent) {
  CreateOnParent(*this, SchemaObject, SchemaParent);
}

std::string TOracleScriptManager::DescribeRecreateTable(TBasicObject* Table) {
  // With no separate old table, the table serves as both the new shape and the place its data
  // comes from.
  return DescribeRecreateTable(Table, Table);
}

// Writes the recreate of Table and the carrying over of its rows from OldTable. The column list is
// built from Table alone, so the engine must have set Keep and TargetName on its columns before
// this runs.
std::string TOracleScriptManager::DescribeRecreateTable(TBasicObject* Table,
                                                        TBasicObject* OldTable) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table)
    return {};
  std::unique_ptr<TOracleTableScript> writer = TableWriter(table);
  writer->AddNotExistCheck = false;
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // Each recreate of one script gets its own temporary names, the same in every run.
  writer->RecreateSerial = FRecreateSerial % 999;
  // The serial runs from 0 to 998: a counter of 998 gives 998, and 999 gives 0 again. The counter
  // itself is not reset here, so names could repeat only after 999 recreates.
  ++FRecreateSerial;
  TBaseList columns;
  for (TObject* item : table->Columns()) {
    // A column without Keep gets no entry and so takes no data from the old table. It still
    // belongs to the new table, because only this insert list is filtered.
    auto* column = dynamic_cast<TColumn*>(item);
    if (!column || !column->Keep)
      continue;
    auto insert = std::make_unique<TInsertColumn>();
    // SourceName holds the column's own name, while TargetName holds the expression that supplies
    // its value. The two must not be swapped, although the names suggest a plain source and target
    // pair.
    insert->SourceName = column->ColName;
    insert->TargetName = column->TargetName;
    // The engine's transfer expression for the column, selected as it stands.
    insert->CastValue = column->TargetName;
    insert->IsTargetDefined = true;
    insert->HasIdentity = column->Identity;
    columns.Add(std::move(insert));
  }
  // The writer gets a bare pointer to a local list, so the list has to stay alive and unchanged
  // until DescribeAsReCreate has finished.
  writer->InsertColumns = &columns;
  auto* old_table = dynamic_cast<TOracleTable*>(OldTable);
  // An old table that is null or not an Oracle table is replaced by the new one, so the writer
  // still has a table to read from.
  writer->DescribeAsReCreate(old_table ? old_table : dynamic_cast<TOracleTable*>(table));
  // The list is declared after the writer and is destroyed before it. Clearing the pointer keeps
  // the writer from holding on to a dead list.
  writer->InsertColumns = nullptr;
  AssignAllScripts(writer.get(), true);
  return {};
}

/// Whether Trigger is a database trigger of Schema (it fires on the script's own DDL).
static bool IsDatabaseTrigger(const TSchema* Schema, const TBasicObject* Trigger) {
  // Belonging to the schema's DDL trigger list is the whole test. A null schema, or one that is
  // not a TBaseSchema, gives false, and the trigger is then treated as an ordinary table or view
  // trigger.
  const auto* schema = dynamic_cast<const TBaseSchema*>(Schema);
  return schema && schema->DDLTriggers().IndexOf(Trigger) >= 0;
}

std::string TOracleScriptManager::DescribeDisableTrigger(TBasicObject* Trigger) {
  if (!dynamic_cast<TTrigger*>(Trigger))
    return {};
  std::unique_ptr<TOracleScript> writer = CreateScriptObject(Trigger, TOraWriterKind::owkTrigger);
  // A database trigger of the target is off before the first statement of the script.
  if (IsDatabaseTrigger(FTargetSchema, Trigger))
    writer->CurrentSetMode = TToStringList::ttTranPre;
  // The cast is unchecked and relies on owkTrigger producing a trigger writer. Active set to true
  // switches the trigger off and false switches it on, which is why the enabling method passes the
  // negated Enabled flag.
  static_cast<TOracleTriggerScript&>(*writer).DescribeDoDisable(/*Active=*/true,
                                                                /*WithClear=*/false);
  AssignAllScripts(writer.get(), true);
  return {};
}

std::string TOracleScriptManager::DescribeEnableTrigger(TBasicObject* Trigger) {
  auto* trigger = dynamic_cast<TTrigger*>(Trigger);
  if (!trigger)
    return {};
  std::unique_ptr<TOracleScript> writer = CreateScriptObject(Trigger, TOraWriterKind::owkTrigger);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // A database trigger of the target is on again only after the last statement.
  writer->CurrentSetMode = IsDatabaseTrigger(FTargetSchema, Trigger) ? TToStringList::ttTranPost
                                                                     : TToStringList::ttPre;
  // An enabled trigger is switched on again; a disabled one stays off.
  static_cast<TOracleTriggerScript&>(*writer).DescribeDoDisable(/*Active=*/!trigger->Enabled,
                                                                /*WithClear=*/true);
  AssignAllScripts(writer.get(), true);
  return {};
}

/// Whether the rows drop Trigger without creating it again (it is then not there to enable).
static bool DroppedForGood(const TBaseList* Rows, const TBasicObject* Trigger) {
  if (!Rows)
    return false;
  for (TObject* item : *Rows) {
    const auto* row = dynamic_cast<const TDependItem*>(item);
    // Only a row whose create side is empty counts. A trigger that is dropped and created again in
    // one row is present at the end of the script and must still be enabled. The match is on the
    // target object, since that is the one being dropped.
    if (row && row->TgtDepend == Trigger && row->CreateAction == D::tdNone &&
        IsAnyOf(row->DropAction, {D::tdDropObject, D::tdDropDDLTrigger}))
      return true;
  }
  return false;
}

void TOracleScriptManager::DescribeDDLTriggerGuard(TBasicObject*) {
  // Works only when the option is set and the target is a TBaseSchema; without options or such a
  // target no rows are added. The trigger passed in is ignored, because the guard covers the
  // target's whole DDL trigger list.
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  auto* target = dynamic_cast<TBaseSchema*>(FTargetSchema);
  if (!script || !script->DisableDDLTriggers || !target)
    return;
  // Exactly the database triggers that are on in the target are switched off before the
  // script's statements (the first drop phase) and on again after them (a late create phase).
  for (TObject* item : target->DDLTriggers()) {
    auto* trigger = dynamic_cast<TTrigger*>(item);
    // A trigger that is already off gets neither row, so the script cannot switch on something
    // that was disabled before it ran.
    if (!trigger || !trigger->Enabled)
      continue;
    NewScript(nullptr, nullptr, trigger, nullptr, D::tdDisableTrigger, D::tdNone, false);
    // The rows that drop triggers must already be in the dependent list at this point. If they
    // were added later, this test would miss them and the script would try to enable a trigger
    // that no longer exists.
    if (!DroppedForGood(DependentList(), trigger))
      NewScript(nullptr, nullptr, trigger, nullptr, D::tdNone, D::tdEnableTrigger, true);
  }
}

std::string TOracleScriptManager::DescribeRefreshObject(TBasicObject* Object) {
  if (!dynamic_cast<TBaseObject*>(Object))
    return {};
  std::unique_ptr<TOracleScript> writer = CreateScriptObject(Object, TOraWriterKind::owkClass);
  writer->DescribeRefreshModule();
  AssignAllScripts(writer.get(), true);
  return {};
}

std::string TOracleScriptManager::DescribeAlterCommon(TBasicObject* Object) {
  return CommonAlterText(*this, Object);
}

// ---- Whole tables --------------------------------------------------------------------------

static const TBaseList* TriggerListOf(TBasicObject* Object) {
  // Tables and views are the two owners of triggers handled here. Other objects, and null, give a
  // null list, which both callers turn into empty text.
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return &table->Triggers();
  if (auto* view = dynamic_cast<TBaseView*>(Object))
    return &view->Triggers();
  return nullptr;
}

std::string TOracleScriptManager::DescribeTriggers(TBasicObject* Table) {
  const TBaseList* triggers = TriggerListOf(Table);
  if (!triggers)
    return {};
  std::string text;
  for (TObject* item : *triggers) {
    auto* trigger = dynamic_cast<TBasicObject*>(item);
    // In scripter mode each trigger becomes a row of its own, to be written later by the row
    // dispatcher, and the returned text stays empty. In the other modes the create texts are
    // joined and returned in list order.
    if (GenScriptMode == TGenScriptMode::gsmScripter) {
      NewScript(trigger, dynamic_cast<TBaseObject*>(Table), nullptr, nullptr, D::tdNone,
                D::tdCreateTrigger, false);
      continue;
    }
    text += CreateTriggerText(*this, trigger);
  }
  return text;
}

std::string TOracleScriptManager::DescribeDropAllTriggers(TBasicObject* Table) {
  const TBaseList* triggers = TriggerListOf(Table);
  return triggers ? DropTriggersText(*this, *triggers) : std::string();
}

std::string TOracleScriptManager::DescribeDropAllIndexes(TBasicObject* Table) {
  const TCustomList* list = nullptr;
  if (auto* table = dynamic_cast<TBaseTable*>(Table))
    list = &table->GetIndexList();
  else if (auto* view = dynamic_cast<TBaseView*>(Table))
    list = &view->Indexes();
  if (!list)
    return {};
  std::string text;
  // XML indexes first: Oracle refuses to drop an index that an XML index still depends on.
  for (TObject* item : *list) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index || index->IndexType != TIndexType::itXML)
      continue;
    // The manager's lists are emptied before each item, so the result gathers in text alone.
    // Script lines that a caller had collected before this call are lost and must be saved first.
    ClearAllScripts();
    text += DescribeDropIndexText(index);
  }
  for (TObject* item : *list) {
    ClearAllScripts();
    // Constraints are tested before indexes because they are disabled, not dropped.
    // DescribeCreateAllIndexes enables them again for tables whose IOTType is itOff.
    if (auto* constraint = dynamic_cast<TConstraint*>(item)) {
      text += DescribeDisableConstraintText(constraint);
      continue;
    }
    auto* index = dynamic_cast<TIndex*>(item);
    // An index that backs a primary key is left standing, and XML indexes are skipped because the
    // first pass has already dropped them.
    if (index && !index->IsPK() && index->IndexType != TIndexType::itXML)
      text += DescribeDropIndexText(index);
  }
  return text;
}

bool TOracleScriptManager::DescribeDropAllFKs(TBasicObject* Table) {
  ProtectDropForeignKeys(*this, Table, D::tdDropFK);
  return true;
}

// Counts the entries whose last visible character is a semicolon. The entries "CREATE INDEX A",
// "ON T (C);" and a blank one give 1. An entry counts once at most, even if it holds several
// statements.
static int StatementCount(const TStringList& Lines) {
  int count = 0;
  for (int i = 0; i < Lines.Count(); ++i) {
    const std::string& line = Lines[i];
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    // A blank entry has no visible character, so the position must be checked before it is used as
    // an index.
    if (last != std::string::npos && line[last] == ';')
      ++count;
  }
  return count;
}

std::string TOracleScriptManager::DescribeCreateAllIndexes(TBasicObject* Table) {
  if (!dynamic_cast<TBaseTable*>(Table) && !dynamic_cast<TBaseView*>(Table))
    return {};
  std::unique_ptr<TOracleScript> writer = IndexesWriter(*this, Table);
  // Drops whatever the main script held, so that it ends up with just the constraints and indexes
  // of this table or view.
  Script().Clear();
  auto* table = dynamic_cast<TOracleTable*>(Table);
  auto* table_writer = dynamic_cast<TOracleTableScript*>(writer.get());
  // Constraints are enabled before the indexes are created, and only for an Oracle table whose
  // IOTType is itOff. Views and other tables go straight to their indexes.
  if (table && table_writer && table->IOTType == TIOTType::itOff) {
    table_writer->DescribeEnableConstraint();
    if (!writer->Script().Empty())
      AppendList(Script(), writer->Script());
  }
  writer->DescribeIndexesWithoutPK();
  // This is a reference into the writer, not a copy, so it may be used only while the writer
  // lives.
  const TStringList& indexes = writer->Indexes();
  if (!indexes.Empty()) {
    // An index statement spans several lines: the plural counts statements, not lines.
    Script().Add(fmt::format("\r\nREM Recreating index{} for {}",
                             StatementCount(indexes) >= 3 ? "es" : "",
                             VisibleText(dynamic_cast<TBaseObject*>(Table)->DisplayName())));
    AppendList(Script(), indexes);
  }
  // The return value covers the index statements alone. The enabled constraints and the REM line
  // are found only in the main script, so a caller that needs the whole output must read it there.
  return indexes.Text();
}

std::string TOracleScriptManager::DescribeCreateChecks(TBasicObject* Table) {
  if (!dynamic_cast<TBaseTable*>(Table))
    return {};
  std::unique_ptr<TOracleTableScript> writer = TableWriter(Table);
  writer->ShowHints = false;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // A fresh table writer is asked for the check constraints alone, so the table's own create text
  // is not repeated.
  writer->DescribeCheckConstraints();
  AssignAllScripts(writer.get(), false);
  return {};
}

} // namespace orv

namespace orv {

// Tries to change a type in place and reports whether it did. False is returned before anything is
// added to the script, so the caller can fall back to DescribeStdAlter without leaving a
// half-written change behind.
bool TOracleScriptManager::DescribeTypeAttributeAlter(TBasicObject* Source, TBasicObject* Target) {
  auto* source = dynamic_cast<TUDT*>(Source);
  auto* target = dynamic_cast<TUDT*>(Target);
  if (!source || !target)
    return false;
  std::unique_ptr<TOracleScript> writer = CreateScriptObject(source, TOraWriterKind::owkClass);
  const std::string name = writer->DisplayOwnerName(source->GetOwner(), source->GetName());
  const std::optional<std::vector<std::string>> statements =
      OracleTypeAlterStatements(*source, *target, name);
  // A missing list means the difference cannot be made in place. An empty list is a different
  // answer: the REM line is still written and the result is true, so no full replacement follows.
  if (!statements)
    return false;
  Script().Add(fmt::format("\r\nREM Altering {} Type(User Defined)", VisibleText(name)));
  for (const std::string& statement : *statements)
    Script().Add(statement);
  return true;
}

} // namespace orv
