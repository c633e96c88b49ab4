/*
 * Turns the steps of a dependency run, and single schema objects, into MySQL script text. A step
 * enters through Describe with a TDependItem, which picks the drop or the create half, maps the
 * action to a route and leaves the writing to a TMySQLScript writer; AssignAllScripts then hands
 * the writer's text to the manager. Some routes return their text and others only add to the
 * manager's scripts, so a caller has to know which kind it uses. Options must be set before a
 * writer is asked for, and the set of rebuilt tables lasts across steps so that a table's triggers
 * are not created twice. The same writers also supply display texts, the head and foot of the
 * script and the definition texts that the loader stores for comparison.
 */
#include "script/mysql/mysql_script_manager.h"

#include "script/mysql/mysql_column_script.h"
#include "script/mysql/mysql_definition_scripts.h"
#include "script/mysql/mysql_quote.h"
#include "script/mysql/mysql_table_script.h"
#include "script/manager_describe.h"
#include "script/script_registry.h"

#include "compare/class_cast.h"
#include "compare/depend_sorter.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/routines.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

#include <atomic>
#include <stdexcept>

namespace orv {

using D = TDescription;

TMySQLScriptManager::TMySQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema,
                                         TPreferences* ASysSettings, bool DetectSource)
    : TItemScriptManager(SourceSchema, TargetSchema, ASysSettings, DetectSource) {}

template class TItemScriptManager<TMySQLScriptManager>;

// ---- Writer factories ----------------------------------------------------------------------

std::unique_ptr<TMySQLScript> TMySQLScriptManager::CreateScriptObject(TBasicObject* Object,
                                                                      TMySQLWriterKind Kind) {
  // The hint settings below read FOptions without a further test, so the call stops here when
  // SetOptions has not been made.
  if (!FOptions)
    throw std::logic_error("You must define options in script manager");
  TSchema* s = FSchema;
  TSchema* t = FTargetSchema;
  TMapList* m = MapList();
  std::unique_ptr<TMySQLScript> writer;
  switch (Kind) {
  case TMySQLWriterKind::wkTable:
    writer = std::make_unique<TMySQLTableScript>(s, t, Object, m, this);
    break;
  case TMySQLWriterKind::wkColumn:
    writer = std::make_unique<TMySQLColumnScript>(s, t, Object, m, this);
    break;
  case TMySQLWriterKind::wkProcedure:
    writer = std::make_unique<TMySQLSPScript>(s, t, Object, m, this);
    break;
  case TMySQLWriterKind::wkView:
    writer = std::make_unique<TMySQLViewScript>(s, t, Object, m, this);
    break;
  case TMySQLWriterKind::wkFunction:
    writer = std::make_unique<TMySQLFuncScript>(s, t, Object, m, this);
    break;
  case TMySQLWriterKind::wkTrigger:
    writer = std::make_unique<TMySQLTriggerScript>(s, t, Object, m, this);
    break;
  // The registry picks the writer by the object's own ScriptClass. An object that is no
  // TBaseObject and a class without a usable MySQL writer both end as a null writer and raise the
  // same error, so this kind never returns null.
  case TMySQLWriterKind::wkClass: {
    const auto* object = dynamic_cast<const TBaseObject*>(Object);
    writer = TakeWriter<TMySQLScript>(
        object ? ScriptRegistry().CreateWriter(TLoadType::ltMySQL, object->ScriptClass(), s, t,
                                               Object, m, this)
               : nullptr);
    if (!writer)
      throw std::runtime_error("Unknown Class Type during Object Gen - unknown sub item");
    break;
  }
  case TMySQLWriterKind::wkPlain:
    writer = std::make_unique<TMySQLScript>(s, t, Object, m, this);
    break;
  }
  // The shared settings go in first because the lines below overrule ShowHints and ShowPrint; in
  // the other order HandStepSettings could undo them.
  HandStepSettings(*this, *writer, IncludeAddionalObjects);
  // Hints show as comments or as print lines, not both. With hmAsComment and AddComments on,
  // ShowHints is true and ShowPrint false; with hmAsPrint, ShowHints is false and ShowPrint keeps
  // what the settings gave it; with hmNone both are false. Display options win over script options
  // where both exist.
  const bool as_comment = ScriptHintMode == THintMode::hmAsComment;
  if (const TBaseViewOptions* display = FOptions->DisplayOptions())
    writer->ShowHints = display->AddComments && as_comment;
  else if (const TScriptOptions* script = FOptions->GetScriptOptions())
    writer->ShowHints = script->AddComments && as_comment;
  // Covers options that are neither display nor script options: no branch above ran then, and
  // ShowHints would keep its earlier value in a mode without comments.
  if (!as_comment)
    writer->ShowHints = false;
  if (ScriptHintMode != THintMode::hmAsPrint)
    writer->ShowPrint = false;
  return writer;
}

// Unlike CreateScriptObject with wkClass, this returns null for anything that is no TBaseObject,
// so callers must test the result. An object whose class has no writer still raises. The writer
// gets the run settings only; the hint rules of CreateScriptObject are not applied to it.
std::unique_ptr<TMySQLScript> TMySQLScriptManager::CreateClassScriptObject(TBasicObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return nullptr;
  std::unique_ptr<TMySQLScript> writer = TakeWriter<TMySQLScript>(ScriptRegistry().CreateWriter(
      TLoadType::ltMySQL, object->ScriptClass(), FSchema, FTargetSchema, Object, MapList(), this));
  if (!writer)
    throw std::runtime_error("Internal error! A request has been made to generate a script for "
                             "an object that is of unknown type. Please contact support");
  HandRunSettings(*this, *writer);
  return writer;
}

// The form without a kind goes by class, so it raises for an object the registry has no MySQL
// writer for.
std::unique_ptr<TBaseScript> TMySQLScriptManager::CreateScriptObject(TBasicObject* Object) {
  return CreateScriptObject(Object, TMySQLWriterKind::wkClass);
}

void TMySQLScriptManager::PrepareScriptObject(TMySQLScript& Writer) const {
  PrepareItemStatements(Writer, ScriptHintMode);
}

std::unique_ptr<TMySQLTableScript> TMySQLScriptManager::TableWriter(TBasicObject* Table) {
  return AsKindWriter<TMySQLTableScript>(CreateScriptObject(Table, TMySQLWriterKind::wkTable));
}

std::string TMySQLItemDialect::IndexText(TMySQLScript& Writer, TIndex* Index,
                                         TBaseObject& Owner) {
  return Writer.DescribeIndex(Index, Owner.GetName(), false, false, 0, false);
}

// Adds the text to the writer's own script and leaves the closing semicolon to AddStr, where
// IndexText returns the text and writes nothing itself.
void TMySQLItemDialect::AddViewIndex(TMySQLScript& Writer, TIndex* Index, TBaseView& View) {
  Writer.AddStr(Writer.DescribeIndex(Index, View.GetName(), false, false, 0, false),
                TEOC::teSemi, TToStringList::ttNah);
}

// Passes an empty source name and asks for the inline, description-only form, so the caller gets a
// text to compare and not a statement to run.
std::string TMySQLItemDialect::CompareIndexText(TMySQLScript& Writer, TIndex* Index) {
  return Writer.DescribeIndex(Index, "", true, true, 0, false);
}

// ---- One step ------------------------------------------------------------------------------

bool TMySQLScriptManager::RebuiltInScript(const TBasicObject* SourceTable) {
  // Tables are matched by pointer, so the question must be put with the same source object the
  // step holds. Only a yes is remembered: a no is worked out anew on each call, because a rebuild
  // step may still be added to the lists later.
  if (!SourceTable)
    return false;
  if (FRebuiltTables.count(SourceTable))
    return true;
  // The steps are in the dependent list while they are gathered and in the create list once
  // the assembly took them; a written step is remembered, as its action is cleared.
  const auto rebuilds = [SourceTable](const TCustomList* List) {
    // Either list may be absent at a given stage of the run, which counts as holding no rebuild.
    if (!List)
      return false;
    for (int i = 0; i < List->Count(); ++i) {
      const auto* item = ClassCast<TDependItem>(List->Get(i));
      if (item && item->CreateAction == D::tdRecreateTable && item->SrcDepend == SourceTable)
        return true;
    }
    return false;
  };
  if (!rebuilds(DependentList()) && !rebuilds(CreateList.get()))
    return false;
  FRebuiltTables.insert(SourceTable);
  return true;
}

// A step may carry both a drop and a create action, and IsDrop says which half is written now. A
// changed index with both set is therefore described twice, once per pass. The redo flag tells the
// item writer in the drop pass that the same item comes back later.
void TMySQLScriptManager::Describe(TDependItem& Item, bool IsDrop) {
  const bool it_redo = Item.DropAction != D::tdNone && Item.CreateAction != D::tdNone;
  if (IsDrop) {
    const D action = Item.DropAction;
    if (action == D::tdNone)
      return;
    // A role is written by its create route even in the drop pass, and from the target side of the
    // step.
    if (action == D::tdCreateRole) {
      DescribeScriptAsCreate(Item.TgtDepend, !AsFinalScript);
    } else if (IsAnyOf(action, {D::tdDropProperty, D::tdReallyDropProperty, D::tdDropPerm,
                                D::tdDropSchemaBoundView})) {
      // MySQL has no extended properties, grants of this kind or schema-bound views.
    } else if (IsAnyOf(action,
                       {D::tdDropViewIndex, D::tdDropSecXMLIndex, D::tdDropXMLIndex,
                        D::tdDropViewSecIndex, D::tdDropFullTextIndex, D::tdDropFullTextIndexCol,
                        D::tdDropConstraint, D::tdDropDefault, D::tdDropComputedColumn,
                        D::tdDropSpatialIndex, D::tdDropIndex, D::tdDropPK, D::tdDropTrigger,
                        D::tdDropTableItem, D::tdDisableTrigger})) {
      // MySQL cannot switch a trigger off: a disable drops it and the enable creates it again.
      DescribeRawTableItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                 TScriptMode::sDrop, action, it_redo);
    } else if (IsAnyOf(action,
                       {D::tdDropFullTextVIndex, D::tdDropViewTrigger, D::tdDropObjectItem})) {
      DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                  TScriptMode::sDrop, action);
    } else if (IsAnyOf(action, {D::tdDropDependObject, D::tdDropTable, D::tdDropUDT,
                                D::tdDropSPLItem, D::tdDropObject})) {
      DescribeScriptAsDrop(Item.TgtDepend);
    } else if (action == D::tdDropColumn) {
      // The number given to ColumnUpdate goes with the sides that are filled: 1 with a source
      // column only, 2 with both, 3 with a target column only.
      ColumnUpdate(nullptr, Item.TgtDepend, 3);
    } else if (IsAnyOf(action, {D::tdUpdateTableDrops, D::tdUpdateTableCreates})) {
      DescribeTableItems(AlterList(), nullptr, Item.TgtTable);
    } else if (action == D::tdRecreateTableNoEnc) {
      DescribeTableRecreate(Item.SrcDepend, Item.TgtDepend);
    } else if (action == D::tdAlterColumn) {
      // A column is altered in the create pass. As a drop action the step is malformed, and
      // raising keeps it from vanishing from the script unnoticed.
      throw std::runtime_error("AlterColumn @ describe for drop action");
    } else if (action == D::tdAlterObject) {
      DescribeStdAlter(Item.SrcDepend, Item.TgtDepend);
    } else {
      // The remaining drop actions go by description. The target object is what stands in the
      // database to be changed, so it comes first, and the source object serves only when the step
      // has no target.
      Describe(Item.TgtDepend ? Item.TgtDepend : Item.SrcDepend, action);
    }
    return;
  }
  const D action = Item.CreateAction;
  // For tdCreateTriggers the item of the step is the table itself, while for a single trigger the
  // table comes from CreateSourceTable. The test for a rebuilt table below therefore asks about a
  // different one of these two.
  TBasicObject* object = Item.CreateSourceItem();
  TBasicObject* table = Item.CreateSourceTable();
  if (action == D::tdNone || action == D::tdCreateSpecialSchema)
    return;
  // A rebuilt table's new copy is written with every trigger of the source table: a trigger
  // of it created again here would fail as existing.
  if (IsAnyOf(action, {D::tdCreateTrigger, D::tdEnableTrigger, D::tdCreateTriggers}) &&
      RebuiltInScript(action == D::tdCreateTriggers ? object : table))
    return;
  if (IsAnyOf(action, {D::tdCreateRole, D::tdCreateSchema, D::tdCreateObject, D::tdCreateView,
                       D::tdCreateSPLItem})) {
    DescribeScriptAsCreate(object, !AsFinalScript);
  } else if (action == D::tdDropTableItem) {
    // Here the create action says only that an item goes during the create pass. Which kind of
    // drop it is still stands in DropAction, and that is what is passed on.
    DescribeRawTableItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                               TScriptMode::sDrop, Item.DropAction, it_redo);
  } else if (action == D::tdDropObjectItem) {
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sDrop, Item.DropAction);
  } else if (action == D::tdDropColumn) {
    ColumnUpdate(nullptr, Item.TgtDepend, 3);
  } else if (IsAnyOf(action, {D::tdUpdateTableDrops, D::tdUpdateTableCreates})) {
    // The step's own target item is preferred; the target table stands in only when the step has
    // none.
    DescribeTableItems(AlterList(), dynamic_cast<TBaseObject*>(object),
                       Item.TgtDepend ? dynamic_cast<TBaseObject*>(Item.TgtDepend) : Item.TgtTable);
  } else if (action == D::tdRecreateTable) {
    // Noted before the writing, so that trigger steps later in the run find the table even after
    // this step's action has been cleared. Without it they would create triggers that the rebuilt
    // table already has.
    FRebuiltTables.insert(Item.SrcDepend);
    DescribeTableRecreate(Item.SrcDepend, Item.TgtDepend);
  } else if (action == D::tdCreateColumn) {
    ColumnUpdate(object, nullptr, 1);
  } else if (action == D::tdAlterColumn) {
    ColumnUpdate(object, Item.TgtDepend, 2);
  } else if (IsAnyOf(action,
                     {D::tdAlterTableItem, D::tdAlterAutoInc, D::tdAlterCharset, D::tdAlterCollat,
                      D::tdAlterAllThree, D::tdAlterComment, D::tdAlterFullTextIndex})) {
    NoteTableItemRowChecks(object, table, Item.TgtTable);
    DescribeRawTableItemScript(object, Item.TgtDepend, table, Item.TgtTable, TScriptMode::sAlter,
                               action, false);
  } else if (IsAnyOf(action, {D::tdCreateTablePK, D::tdCreateTableItem, D::tdCreateTrigger,
                              D::tdCreateFullTextIndex, D::tdCreateFullTextIndexCol,
                              D::tdDropConstraintLater, D::tdEnableTrigger})) {
    // Dropping a constraint cannot be refused because of the rows in the table, so that action
    // asks for no row check; the others in this group do.
    if (action != D::tdDropConstraintLater)
      NoteTableItemRowChecks(object, table, Item.TgtTable);
    DescribeRawTableItemScript(object, Item.TgtDepend, table, Item.TgtTable, TScriptMode::sCreate,
                               action, false);
  } else if (action == D::tdAlterObjectItem) {
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sAlter, action);
  } else if (action == D::tdCreateObjectItem) {
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sCreate, action);
  } else if (IsAnyOf(action, {D::tdAlterDefObject, D::tdAlterObject, D::tdAlterDefView})) {
    DescribeStdAlter(object, Item.TgtDepend);
  } else if (IsAnyOf(action,
                     {D::tdCreateExtProp, D::tdAlterExtProp, D::tdAlterPerm, D::tdCreatePerm})) {
    // No extended properties or object grants are written for MySQL.
  } else {
    // A key to a table the script creates comes once that table stands: its rows are checked
    // as any key added to the table.
    if (IsAnyOf(action, {D::tdCreateRefFK, D::tdNoCheckCreateRefFK}))
      if (auto* fk = dynamic_cast<TForeignKey*>(object); fk && fk->FKTable)
        NoteTableItemRowChecks(fk, fk->FKTable, nullptr);
    // Actions without a branch above end in the switch of the other Describe, where one that has
    // no case is refused by NoDescription.
    Describe(object, action);
  }
}

// ---- Action and display texts --------------------------------------------------------------

std::string TMySQLScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
  // The base class has the first word, and its text is final unless empty. In the switch below, a
  // case that calls a method and then returns an empty string has done its work by adding to the
  // manager's scripts, so an empty result does not mean that nothing was written.
  std::string text = TScriptManager::Describe(SchemaObject, Description);
  if (!text.empty())
    return text;
  switch (Description) {
  case D::tdNone:
  case D::tdTable:
  case D::tdColumn:
  case D::tdDataType:
  case D::tdComment:
  case D::tdSelect:
  case D::tdCompareInfo:
  case D::tdIndexCompareInfo:
  case D::tdFKCompareInfo:
  case D::tdTrigger:
  case D::tdDisableTrigger:
  case D::tdEnableTrigger:
  case D::tdStopDDLTrigger:
  case D::tdStartDDLTrigger:
  case D::tdAlterAuth:
  case D::tdDropAllProps:
  case D::tdCreateChecks:
  case D::tdCreateExtProps:
  case D::tdCreatePerms:
    return {};
  case D::tdAlterCommon:
    DescribeCommonAlter(SchemaObject);
    return {};
  case D::tdDropAllTriggers: return DescribeDropAllTriggers(SchemaObject);
  case D::tdDropAllIndexes: return DescribeDropAllIndexes(SchemaObject);
  case D::tdDropAllFKs:
    DescribeDropAllFKs(SchemaObject);
    return {};
  case D::tdDropFK:
  case D::tdDropRefFK: return DescribeDropFK(SchemaObject);
  case D::tdDropRefreshView:
  case D::tdRefreshObjMod:
    DescribeRefreshObject(SchemaObject);
    return {};
  case D::tdDropView:
  case D::tdDropTmpView:
    DescribeStdDrop(SchemaObject);
    return {};
  case D::tdDropTable:
  case D::tdDropObject:
  case D::tdDropCatalog:
  case D::tdDropSchemaCollection:
  case D::tdDropPartitionLater:
  case D::tdDropRole:
  case D::tdDropSchemaCollectionLater:
  case D::tdDropSchema:
    // The action only leads here; what is written depends on the object, as DescribeScriptAsDrop
    // chooses between table, user and the rest by its type.
    DescribeScriptAsDrop(SchemaObject);
    return {};
  case D::tdCreateAllIndexes: return DescribeCreateAllIndexes(SchemaObject);
  case D::tdCreateTriggers: return DescribeTriggers(SchemaObject);
  case D::tdCreateRefFK:
  case D::tdNoCheckCreateRefFK: return DescribeCreateRefFK(SchemaObject);
  case D::tdAlterExtProp: return {};
  // No return follows the switch, so NoDescription must not come back. An action newly added to
  // TDescription needs a case here or in the base class.
  default: NoDescription(Description);
  }
}

// Gives the text of one object outside any step. It switches BasicMode on and leaves it on, so
// later calls on the same manager run in that mode too. Types other than tables, views, routines
// and triggers give an empty text.
std::string TMySQLScriptManager::Describe(TBasicObject* SchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return {};
  BasicMode = true;
  switch (object->ObjectType()) {
  case TObjectType::otTable:
  case TObjectType::otFileTable: return DescribeTable(object);
  case TObjectType::otView:
  case TObjectType::otSP:
  case TObjectType::otTrigger:
  case TObjectType::otFunction: return DescribeStd(object);
  default: return {};
  }
}

void TMySQLScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject, bool) {
  if (!SchemaObject)
    return;
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object) {
    DescribeTableItemText(SchemaObject);
    return;
  }
  // Users are tested before the object type, because the next branch takes everything that is not
  // a table and would send them to the definition route. The alert lets the rest of the script go
  // on.
  if (dynamic_cast<TMySQLUser*>(object))
    AddAlert(TErrorState::esWarning, "User",
             fmt::format("The user {} is not scripted: MySQL users are not written",
                         object->DisplayName()),
             -1, object->DisplayName(), false);
  else if (object->ObjectType() != TObjectType::otTable)
    DescribeStdCreate(object);
  else
    DescribeTableCreate(object);
}

void TMySQLScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject,
                                                 TBasicObject* SchemaParent, bool) {
  CreateOnParent(*this, SchemaObject, SchemaParent);
}

void TMySQLScriptManager::DescribeStdCreate(TBasicObject* Object) { StdCreate(*this, Object); }

void TMySQLScriptManager::DescribeStdDrop(TBasicObject* Object) { StdDrop(*this, Object); }

void TMySQLScriptManager::DescribeStdAlter(TBasicObject* Source, TBasicObject* Target) {
  auto* source = dynamic_cast<TBaseObject*>(Source);
  if (!source)
    return;
  std::unique_ptr<TMySQLScript> writer = StdAlterWriter(*this, *source, Target);
  if (!writer)
    return;
  const TObjectType type = source->ObjectType();
  // MySQL changes neither a routine body nor a trigger by ALTER: they are dropped and created.
  // A view keeps its ALTER VIEW.
  if (type != TObjectType::otView) {
    // The writer may have been set up for an alter, so that is undone before it is used for a drop
    // and a create.
    writer->AsAlter = false;
    writer->IgnoreClear = false;
    // The old object is dropped by its target side and the new one created from the source side.
    // The drop is handed to the manager before Describe writes the create, which keeps the two in
    // that order. With no target only the create is written.
    if (Target)
      writer->DescribeDrop(Target);
    AssignAllScripts(writer.get(), true);
    writer->Describe();
    AssignAllScripts(writer.get(), false);
    return;
  }
  writer->AsAlter = true;
  if (!dynamic_cast<TGeneralDefinition*>(source))
    throw std::runtime_error("Describe Std Alter must use a definition type object");
  // The whole text is rewritten as one ALTER below, so the additional objects are left out while
  // it is made; the flag is put back afterwards.
  const bool saved = writer->IncludeAddionalObjects;
  writer->IncludeAddionalObjects = false;
  writer->Describe();
  writer->IncludeAddionalObjects = saved;
  TDefConvert convert;
  const std::string text = convert.ChangeToAlter(writer->ScriptAsText(), TSchemaBind::sbKeep);
  // The writer still holds the create text the ALTER was made from. It has to go first, or the
  // script would contain both statements.
  writer->Script().Clear();
  AppendLines(writer->Script(), text, TLineQuoting::lqMySQL);
  AssignAllScripts(writer.get(), false);
}

void TMySQLScriptManager::DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) {
  // Anything that is no TBaseObject is passed over in silence here, whereas the create route sends
  // it on to DescribeTableItemText.
  auto* object = dynamic_cast<TBaseObject*>(TargetSchemaObject);
  if (!object)
    return;
  if (object->ObjectType() == TObjectType::otTable)
    DescribeTableDrop(object);
  else if (dynamic_cast<TMySQLUser*>(object))
    // No MySQL writer writes users: the step is noted instead of failing the script.
    AddAlert(TErrorState::esWarning, "User",
             fmt::format("The user {} is not scripted: MySQL users are not written",
                         object->DisplayName()),
             -1, object->DisplayName(), true);
  else
    DescribeStdDrop(object);
}

void TMySQLScriptManager::DescribeTableCreate(TBasicObject* Table) { TableCreate(*this, Table); }

void TMySQLScriptManager::DescribeTableDrop(TBasicObject* Table) { TableDrop(*this, Table); }

// Builds the list of columns whose rows are carried over, then lets the table writer write the
// rebuild. Both sides must be tables, otherwise nothing is written.
void TMySQLScriptManager::DescribeTableRecreate(TBasicObject* Source, TBasicObject* Target) {
  auto* source = dynamic_cast<TBaseTable*>(Source);
  auto* target = dynamic_cast<TBaseTable*>(Target);
  if (!source || !target)
    return;
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(source);
  TBaseList columns;
  for (TObject* item : source->Columns()) {
    auto* column = dynamic_cast<TColumn*>(item);
    // A kept column without a value text would leave a hole in the SELECT list.
    if (!column || !column->Keep || column->TargetName.empty())
      continue;
    // SourceName is the column in the new table and TargetName the text that supplies its value
    // from the old one. A column `total` that was called `amount` gives SourceName `total` and
    // TargetName `amount`.
    auto insert = std::make_unique<TInsertColumn>();
    insert->SourceName = column->ColName;
    insert->IsTargetDefined = true;
    insert->TargetName = column->TargetName;
    insert->HasIdentity = column->Identity;
    columns.Add(std::move(insert));
  }
  writer->AddNotExistCheck = false;
  // The rebuilt table brings its triggers along, which is why Describe skips the separate trigger
  // steps of a table found by RebuiltInScript. The two have to be changed together.
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->InsertColumns = &columns;
  // The rows the rebuild would refuse are counted at the script's start.
  if (writer->DescribeAsReCreate(target))
    AddRowChecks(writer->DescribeRowChecks(target));
  // The writer only borrows the list. `columns` is declared after the writer and so is destroyed
  // before it, and without this reset the writer would be left with a dangling pointer.
  writer->InsertColumns = nullptr;
  AssignAllScripts(writer.get(), true);
}

void TMySQLScriptManager::DescribeCommonAlter(TBasicObject* Object) {
  CommonAlterText(*this, Object);
}

// The string DescribeRefreshModule returns is not used; what reaches the script is what the writer
// holds in its own lists.
void TMySQLScriptManager::DescribeRefreshObject(TBasicObject* Object) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Object, TMySQLWriterKind::wkClass);
  writer->DescribeRefreshModule();
  AssignAllScripts(writer.get(), true);
}

bool TMySQLScriptManager::DescribeDropAllFKs(TBasicObject* Table) {
  ProtectDropForeignKeys(*this, Table, D::tdDropRefFK);
  return true;
}

std::string TMySQLScriptManager::DescribeTriggers(TBasicObject* Table) {
  auto* table = dynamic_cast<TMySQLTable*>(Table);
  if (!table)
    return {};
  std::string text;
  for (TObject* item : table->Triggers())
    text += CreateTriggerText(*this, dynamic_cast<TBasicObject*>(item));
  return text;
}

std::string TMySQLScriptManager::DescribeDropAllTriggers(TBasicObject* Table) {
  auto* table = dynamic_cast<TMySQLTable*>(Table);
  return table ? DropTriggersText(*this, table->Triggers()) : std::string();
}

std::string TMySQLScriptManager::DescribeDropAllIndexes(TBasicObject* Table) {
  const TCustomList* list = nullptr;
  if (auto* table = dynamic_cast<TMySQLTable*>(Table)) {
    list = &table->Indexes();
  } else if (auto* view = dynamic_cast<TMySQLView*>(Table)) {
    list = &view->Indexes();
  }
  if (!list)
    return {};
  std::string text;
  for (TObject* item : *list) {
    // Cleared for each item, because a text read back from the manager's scripts, as
    // DescribeDropFullTextIndexText does, would repeat the indexes before it. It also means that
    // earlier content of the scripts is lost, so the caller must work with the returned text.
    ClearAllScripts();
    auto* index = dynamic_cast<TIndex*>(item);
    // The primary key is left standing, in step with DescribeCreateAllIndexes, which does not
    // write it either. Dropping it here would lose it.
    if (index && !index->IsPK())
      text += DescribeDropIndexText(index);
  }
  return text;
}

std::string TMySQLScriptManager::DescribeCreateAllIndexes(TBasicObject* Table) {
  auto* table = dynamic_cast<TMySQLTable*>(Table);
  if (!table)
    return {};
  std::unique_ptr<TMySQLScript> made = IndexesWriter(*this, table);
  made->DescribeIndexesWithoutPK();
  // Replaces the manager's script with the index statements. The script gets the progress line as
  // well, while the returned text holds the statements alone; a table without such indexes leaves
  // the script empty.
  Script().Clear();
  const TStringList& indexes = made->Indexes();
  if (!indexes.Empty()) {
    // The table name stands inside a quoted literal, so it is escaped; a name with a single quote
    // in it would otherwise end the literal early and break the statement.
    AppendLines(Script(), fmt::format("\r\nSELECT 'Recreating index{} for {}';",
                                      indexes.Count() >= 3 ? "es" : "",
                                      MySQLEscapeLiteral(VisibleText(table->DisplayName()))),
                TLineQuoting::lqMySQL);
    AppendList(Script(), indexes);
  }
  return indexes.Text();
}

std::string TMySQLScriptManager::DescribeDropFullTextIndexText(TBasicObject* Index) {
  auto* index = dynamic_cast<TMySQLFullTextIndex*>(Index);
  if (!index)
    return {};
  // The drop is written by a table writer, so the writer is made for the table that owns the index
  // and not for the index itself.
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(index->InTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropFullTextIndex(index);
  AssignAllScripts(writer.get(), false);
  return PreScript().Text() + Script().Text();
}

// ---- Display texts -------------------------------------------------------------------------

std::string TMySQLScriptManager::DescribeFunctionText(TBasicObject* Function) {
  return DescribedText(*this, Function, TMySQLWriterKind::wkFunction);
}

std::string TMySQLScriptManager::DescribeTriggerText(TBasicObject* Trigger) {
  return TriggerText(*this, Trigger);
}

std::string TMySQLScriptManager::DescribeTableItemText(TBasicObject* Item) {
  return TableItemText(*this, Item);
}

// ---- Framing -------------------------------------------------------------------------------

static std::atomic<TMySQLScriptClock> ScriptClock{nullptr};

// The clock is shared by all managers of the process. It is atomic, so it can be set while another
// thread writes a header; it stays null until someone sets it.
void SetMySQLScriptClock(TMySQLScriptClock Clock) { ScriptClock = Clock; }

std::string TMySQLScriptManager::Describe_Start() {
  std::string result;
  TMySQLScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  writer.SetOptions(FOptions);
  // Header lines need script options with AddHeaderComments on; otherwise the text begins with the
  // start settings. Without a target schema the server and database names are passed as empty
  // strings.
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (script && script->AddHeaderComments)
    result += HeaderCommentLines(script->Comments,
                                 FTargetSchema ? FTargetSchema->ServerName : std::string(),
                                 FTargetSchema ? FTargetSchema->DatabaseName : std::string(),
                                 HeaderTimestamp(Clock, ScriptClock));
  const std::string start = writer.DescribeScriptStartSettings();
  if (!start.empty())
    result += start;
  return result;
}

std::string TMySQLScriptManager::Describe_End() {
  TMySQLScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  writer.SetOptions(FOptions);
  return writer.DescribeScriptEndSettings();
}

std::string TMySQLScriptManager::Describe_CreateDB(const std::string& Details) {
  TMySQLScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  // This writer is made directly and not by CreateScriptObject, so the dependent list and the
  // modes it needs are handed over one by one.
  writer.SetDependentList(DependentList());
  writer.SetOptions(FOptions);
  writer.BasicMode = BasicMode;
  writer.GenScriptMode = GenScriptMode;
  return writer.Describe_CreateDB(Details);
}

// The text is both added to the manager's script and returned, so a caller that adds the result
// again would write it twice. Only ddaSetIdentOFF asks for the off form; every other action counts
// as on.
std::string TMySQLScriptManager::Describe_DataAction(TBasicObject* SchemaObject,
                                                     TDescDataAction DataAction) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(SchemaObject, TMySQLWriterKind::wkClass);
  ApplyHintMode(*writer, ScriptHintMode);
  writer->AddExistsDrops = false;
  writer->AddNotExistCheck = false;
  writer->WithBrackets = true;
  writer->WithSemi = true;
  writer->ScriptWithMapping = true;
  const std::string text =
      writer->DescribeSetIdent(SchemaObject, DataAction == TDescDataAction::ddaSetIdentOFF);
  Script().Add(text);
  return text;
}

// ---- Definition fill of the loader ---------------------------------------------------------

void FillMySQLDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList) {
  // Without options CreateScriptObject would raise on the first definition, so a load without them
  // leaves every MappedDef as it was.
  if (!LoadOptions)
    return;
  TMySQLScriptManager manager(&Schema, nullptr, nullptr, false);
  manager.SetOptions(LoadOptions);
  manager.SetMapList(MapList);
  manager.ShowExtended = false;
  manager.ShowProperties = false;
  manager.IncludeAddionalObjects = false;
  manager.GenScriptMode = TGenScriptMode::gsmCompare;
  // With hmNone the writers have ShowHints and ShowPrint switched off, so no hint lines get into
  // the texts that are compared.
  manager.ScriptHintMode = THintMode::hmNone;
  // The comparison reads MappedDef; the loaded Definition stays as the server gave it.
  auto* schema = dynamic_cast<TBaseSchema*>(&Schema);
  if (!schema)
    return;
  // The end of the text is trimmed, so two definitions that differ only by a line break after the
  // last character compare as equal. Items that are no TBaseDefinition are skipped.
  const auto fill = [&manager](TObject* Item) {
    if (auto* definition = dynamic_cast<TBaseDefinition*>(Item))
      definition->MappedDef = MySQLTrimRight(manager.Describe(definition));
  };
  for (TObject* item : schema->Views())
    fill(item);
  for (TObject* item : schema->Procedures())
    fill(item);
  for (TObject* item : schema->Functions())
    fill(item);
  // Tables get no text of their own here; they are visited only to reach their triggers.
  for (TObject* item : schema->Tables())
    if (auto* table = dynamic_cast<TBaseTable*>(item))
      for (TObject* trigger : table->Triggers())
        fill(trigger);
}

} // namespace orv
