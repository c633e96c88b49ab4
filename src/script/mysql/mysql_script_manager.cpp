#include "script/mysql/mysql_script_manager.h"

#include "script/mysql/mysql_column_script.h"
#include "script/mysql/mysql_definition_scripts.h"
#include "script/mysql/mysql_quote.h"
#include "script/mysql/mysql_table_script.h"
#include "script/script_registry.h"

#include "compare/depend_sorter.h"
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
#include <ctime>
#include <stdexcept>

namespace orv {

using D = TDescription;

static bool In(D Value, std::initializer_list<D> Values) {
  for (D v : Values)
    if (v == Value)
      return true;
  return false;
}

TMySQLScriptManager::TMySQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema,
                                         TPreferences* ASysSettings, bool DetectSource)
    : TScriptManager(SourceSchema, TargetSchema, ASysSettings, DetectSource) {}

// ---- Writer factories ----------------------------------------------------------------------

std::unique_ptr<TMySQLScript> TMySQLScriptManager::CreateScriptObject(TBasicObject* Object,
                                                                      TMySQLWriterKind Kind) {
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
  case TMySQLWriterKind::wkClass: {
    const auto* object = dynamic_cast<const TBaseObject*>(Object);
    std::unique_ptr<TBaseScript> made =
        object ? ScriptRegistry().CreateWriter(TLoadType::ltMySQL, object->ScriptClass(), s, t,
                                               Object, m, this)
               : nullptr;
    auto* mysql = dynamic_cast<TMySQLScript*>(made.get());
    if (!mysql)
      throw std::runtime_error("Unknown Class Type during Object Gen - unknown sub item");
    made.release();
    writer.reset(mysql);
    break;
  }
  case TMySQLWriterKind::wkPlain:
    writer = std::make_unique<TMySQLScript>(s, t, Object, m, this);
    break;
  }
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptMode = GenScriptMode;
  writer->GenScriptAs = GenScriptAs;
  writer->SetDependentList(DependentList());
  writer->AsFinalScript = AsFinalScript;
  writer->SpecialFeature = SpecialFeature;
  writer->SetAlerts(Alerts());
  writer->WithBrackets = WithBrackets;
  writer->IncludeAddionalObjects = IncludeAddionalObjects;
  const bool as_comment = ScriptHintMode == THintMode::hmAsComment;
  if (const TBaseViewOptions* display = FOptions->DisplayOptions())
    writer->ShowHints = display->AddComments && as_comment;
  else if (const TScriptOptions* script = FOptions->GetScriptOptions())
    writer->ShowHints = script->AddComments && as_comment;
  if (!as_comment)
    writer->ShowHints = false;
  if (ScriptHintMode != THintMode::hmAsPrint)
    writer->ShowPrint = false;
  return writer;
}

std::unique_ptr<TMySQLScript> TMySQLScriptManager::CreateClassScriptObject(TBasicObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return nullptr;
  std::unique_ptr<TBaseScript> made = ScriptRegistry().CreateWriter(
      TLoadType::ltMySQL, object->ScriptClass(), FSchema, FTargetSchema, Object, MapList(), this);
  auto* mysql = dynamic_cast<TMySQLScript*>(made.get());
  if (!mysql)
    throw std::runtime_error("Internal error! A request has been made to generate a script for "
                             "an object that is of unknown type. Please contact support");
  made.release();
  std::unique_ptr<TMySQLScript> writer(mysql);
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptMode = GenScriptMode;
  writer->GenScriptAs = GenScriptAs;
  writer->SetDependentList(DependentList());
  writer->SetAlerts(Alerts());
  return writer;
}

std::unique_ptr<TBaseScript> TMySQLScriptManager::CreateScriptObject(TBasicObject* Object) {
  return CreateScriptObject(Object, TMySQLWriterKind::wkClass);
}

void TMySQLScriptManager::HintsByMode(TMySQLScript& Writer) const {
  Writer.ShowHints = ScriptHintMode == THintMode::hmAsComment;
  Writer.ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
}

void TMySQLScriptManager::PrepareScriptObject(TMySQLScript& Writer) const {
  Writer.IncludeTriggerinTable = true;
  HintsByMode(Writer);
  Writer.ScriptWithMapping = true;
  Writer.WithBrackets = true;
  Writer.WithSemi = true;
  Writer.AddExistsDrops = false;
  Writer.AddNotExistCheck = false;
}

std::unique_ptr<TMySQLTableScript> TMySQLScriptManager::TableWriter(TBasicObject* Table) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Table, TMySQLWriterKind::wkTable);
  return std::unique_ptr<TMySQLTableScript>(static_cast<TMySQLTableScript*>(writer.release()));
}

// ---- One step ------------------------------------------------------------------------------

void TMySQLScriptManager::Describe(TDependItem& Item, bool IsDrop) {
  const bool it_redo = Item.DropAction != D::tdNone && Item.CreateAction != D::tdNone;
  if (IsDrop) {
    const D action = Item.DropAction;
    if (action == D::tdNone)
      return;
    if (action == D::tdCreateRole) {
      DescribeScriptAsCreate(Item.TgtDepend, !AsFinalScript);
    } else if (In(action, {D::tdDropProperty, D::tdReallyDropProperty, D::tdDropPerm,
                           D::tdDropSchemaBoundView})) {
      // MySQL has no extended properties, grants of this kind or schema-bound views.
    } else if (In(action, {D::tdDropViewIndex, D::tdDropSecXMLIndex, D::tdDropXMLIndex,
                           D::tdDropViewSecIndex, D::tdDropFullTextIndex,
                           D::tdDropFullTextIndexCol, D::tdDropConstraint, D::tdDropDefault,
                           D::tdDropComputedColumn, D::tdDropSpatialIndex, D::tdDropIndex,
                           D::tdDropPK, D::tdDropTrigger, D::tdDropTableItem,
                           D::tdDisableTrigger})) {
      // MySQL cannot switch a trigger off: a disable drops it and the enable creates it again.
      DescribeRawTableItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                 TScriptMode::sDrop, action, it_redo);
    } else if (In(action, {D::tdDropFullTextVIndex, D::tdDropViewTrigger, D::tdDropObjectItem})) {
      DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                  TScriptMode::sDrop, action);
    } else if (In(action, {D::tdDropDependObject, D::tdDropTable, D::tdDropUDT, D::tdDropSPLItem,
                           D::tdDropObject})) {
      DescribeScriptAsDrop(Item.TgtDepend);
    } else if (action == D::tdDropColumn) {
      ColumnUpdate(nullptr, Item.TgtDepend, 3);
    } else if (In(action, {D::tdUpdateTableDrops, D::tdUpdateTableCreates})) {
      DescribeTableItems(AlterList(), nullptr, Item.TgtTable);
    } else if (action == D::tdRecreateTableNoEnc) {
      DescribeTableRecreate(Item.SrcDepend, Item.TgtDepend);
    } else if (action == D::tdAlterColumn) {
      throw std::runtime_error("AlterColumn @ describe for drop action");
    } else if (action == D::tdAlterObject) {
      DescribeStdAlter(Item.SrcDepend, Item.TgtDepend);
    } else {
      Describe(Item.TgtDepend ? Item.TgtDepend : Item.SrcDepend, action);
    }
    return;
  }
  const D action = Item.CreateAction;
  TBasicObject* object = Item.CreateSourceItem();
  TBasicObject* table = Item.CreateSourceTable();
  if (action == D::tdNone || action == D::tdCreateSpecialSchema)
    return;
  if (In(action, {D::tdCreateRole, D::tdCreateSchema, D::tdCreateObject, D::tdCreateView,
                  D::tdCreateSPLItem})) {
    DescribeScriptAsCreate(object, !AsFinalScript);
  } else if (action == D::tdDropTableItem) {
    DescribeRawTableItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                               TScriptMode::sDrop, Item.DropAction, it_redo);
  } else if (action == D::tdDropObjectItem) {
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sDrop, Item.DropAction);
  } else if (action == D::tdDropColumn) {
    ColumnUpdate(nullptr, Item.TgtDepend, 3);
  } else if (In(action, {D::tdUpdateTableDrops, D::tdUpdateTableCreates})) {
    DescribeTableItems(AlterList(), dynamic_cast<TBaseObject*>(object), Item.TgtDepend
                                                                            ? dynamic_cast<TBaseObject*>(Item.TgtDepend)
                                                                            : Item.TgtTable);
  } else if (action == D::tdRecreateTable) {
    DescribeTableRecreate(Item.SrcDepend, Item.TgtDepend);
  } else if (action == D::tdCreateColumn) {
    ColumnUpdate(object, nullptr, 1);
  } else if (action == D::tdAlterColumn) {
    ColumnUpdate(object, Item.TgtDepend, 2);
  } else if (In(action, {D::tdAlterTableItem, D::tdAlterAutoInc, D::tdAlterCharset,
                         D::tdAlterCollat, D::tdAlterAllThree, D::tdAlterComment,
                         D::tdAlterFullTextIndex})) {
    DescribeRawTableItemScript(object, Item.TgtDepend, table, Item.TgtTable, TScriptMode::sAlter,
                               action, false);
  } else if (In(action, {D::tdCreateTablePK, D::tdCreateTableItem, D::tdCreateTrigger,
                         D::tdCreateFullTextIndex, D::tdCreateFullTextIndexCol,
                         D::tdDropConstraintLater, D::tdEnableTrigger})) {
    DescribeRawTableItemScript(object, Item.TgtDepend, table, Item.TgtTable, TScriptMode::sCreate,
                               action, false);
  } else if (action == D::tdAlterObjectItem) {
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sAlter, action);
  } else if (action == D::tdCreateObjectItem) {
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sCreate, action);
  } else if (In(action, {D::tdAlterDefObject, D::tdAlterObject, D::tdAlterDefView})) {
    DescribeStdAlter(object, Item.TgtDepend);
  } else if (In(action, {D::tdCreateExtProp, D::tdAlterExtProp, D::tdAlterPerm,
                         D::tdCreatePerm})) {
    // No extended properties or object grants are written for MySQL.
  } else {
    Describe(object, action);
  }
}

// ---- Action and display texts --------------------------------------------------------------

std::string TMySQLScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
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
    DescribeScriptAsDrop(SchemaObject);
    return {};
  case D::tdCreateAllIndexes: return DescribeCreateAllIndexes(SchemaObject);
  case D::tdCreateTriggers: return DescribeTriggers(SchemaObject);
  case D::tdCreateRefFK:
  case D::tdNoCheckCreateRefFK: return DescribeCreateRefFK(SchemaObject);
  case D::tdAlterExtProp: return {};
  default: NoDescription(Description);
  }
}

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
  if (auto* view = dynamic_cast<TBaseView*>(SchemaParent)) {
    std::unique_ptr<TMySQLScript> writer = CreateScriptObject(view, TMySQLWriterKind::wkView);
    PrepareScriptObject(*writer);
    if (auto* index = dynamic_cast<TIndex*>(SchemaObject)) {
      writer->DoShowPrint(fmt::format("Index {} on {}", index->IndexName(), view->DisplayName()),
                          false);
      const std::string text =
          writer->DescribeIndex(index, view->GetName(), false, false, 0, false);
      writer->AddStr(text, TEOC::teSemi, TToStringList::ttNah);
      AssignAllScripts(writer.get(), true);
    } else if (auto* trigger = dynamic_cast<TTrigger*>(SchemaObject)) {
      writer->DescribeTrigger(trigger);
      AssignAllScripts(writer.get(), true);
    }
    return;
  }
  if (dynamic_cast<TStoredProcedure*>(SchemaObject)) {
    std::unique_ptr<TMySQLScript> writer =
        CreateScriptObject(SchemaObject, TMySQLWriterKind::wkProcedure);
    PrepareScriptObject(*writer);
    writer->Describe();
    AssignAllScripts(writer.get(), true);
  }
}

void TMySQLScriptManager::DescribeStdCreate(TBasicObject* Object) {
  auto* object = dynamic_cast<TBaseObject*>(Object);
  if (!object)
    throw std::runtime_error("cannot use DescribeStd on a non tbaseobject");
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(object, TMySQLWriterKind::wkClass);
  const bool scripter = GenScriptMode == TGenScriptMode::gsmScripter;
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->AddExistsDrops = scripter;
  writer->AddNotExistCheck = scripter;
  writer->WithBrackets = true;
  writer->WithSemi = true;
  writer->ScriptWithMapping = true;
  if (scripter && dynamic_cast<TCatalog*>(object))
    writer->CurrentSetMode = TToStringList::ttTranPost;
  writer->Describe();
  if (scripter && dynamic_cast<TBaseView*>(object))
    NewScript(object, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateTriggers, false);
  AssignAllScripts(writer.get(), true);
}

void TMySQLScriptManager::DescribeStdDrop(TBasicObject* Object) {
  auto* object = dynamic_cast<TBaseObject*>(Object);
  if (!object)
    throw std::runtime_error("cannot use DescribeStd on a non tbaseobject");
  const TMySQLWriterKind kind = dynamic_cast<TBaseView*>(object)      ? TMySQLWriterKind::wkView
                                : dynamic_cast<TUserFunction*>(object) ? TMySQLWriterKind::wkFunction
                                                                       : TMySQLWriterKind::wkClass;
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(object, kind);
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  if (dynamic_cast<TCatalog*>(object))
    writer->CurrentSetMode = TToStringList::ttTranPre;
  writer->DescribeDrop(object);
  AssignAllScripts(writer.get(), true);
}

void TMySQLScriptManager::DescribeStdAlter(TBasicObject* Source, TBasicObject* Target) {
  auto* source = dynamic_cast<TBaseObject*>(Source);
  if (!source)
    return;
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(source, TMySQLWriterKind::wkClass);
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->AddExistsDrops = true;
  writer->AddNotExistCheck = true;
  writer->WithBrackets = true;
  writer->WithSemi = true;
  writer->ScriptWithMapping = true;
  const TObjectType type = source->ObjectType();
  if (type == TObjectType::otCatalog) {
    writer->AsAlter = true;
    writer->IgnoreClear = true;
    writer->CurrentSetMode = TToStringList::ttTranPost;
    writer->Describe();
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (type == TObjectType::otDefault) {
    NewScript(source, nullptr, Target, nullptr, D::tdDropDefault, D::tdNone, false);
    return;
  }
  // MySQL changes neither a routine body nor a trigger by ALTER: they are dropped and created.
  // A view keeps its ALTER VIEW.
  if (type != TObjectType::otView) {
    writer->AsAlter = false;
    writer->IgnoreClear = false;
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
  const bool saved = writer->IncludeAddionalObjects;
  writer->IncludeAddionalObjects = false;
  writer->Describe();
  writer->IncludeAddionalObjects = saved;
  TDefConvert convert;
  const std::string text = convert.ChangeToAlter(writer->ScriptAsText(), TSchemaBind::sbKeep);
  writer->Script().Clear();
  AppendLines(writer->Script(), text);
  AssignAllScripts(writer.get(), false);
}

void TMySQLScriptManager::DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) {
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

void TMySQLScriptManager::DescribeScriptAsDropCreate(TBasicObject* Source, TBasicObject* Target) {
  if (Target) {
    DescribeScriptAsDrop(Target);
    OverrideClear = true;
  }
  if (Source)
    DescribeScriptAsCreate(Source, !AsFinalScript);
  OverrideClear = false;
}

void TMySQLScriptManager::DescribeTableCreate(TBasicObject* Table) {
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(Table);
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->WithBrackets = true;
  writer->WithSemi = true;
  writer->AddExistsDrops = true;
  writer->AddNotExistCheck = false;
  writer->ScriptWithMapping = true;
  writer->Describe();
  Describe_CreateAllFks(Table);
  AssignAllScripts(writer.get(), false);
}

void TMySQLScriptManager::DescribeTableDrop(TBasicObject* Table) {
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(Table);
  writer->AddNotExistCheck = true;
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDrop(Table);
  AssignAllScripts(writer.get(), true);
}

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
    auto insert = std::make_unique<TInsertColumn>();
    insert->SourceName = column->ColName;
    insert->IsTargetDefined = true;
    insert->TargetName = column->TargetName;
    insert->HasIdentity = column->Identity;
    columns.Add(std::move(insert));
  }
  writer->AddNotExistCheck = false;
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->InsertColumns = &columns;
  writer->DescribeAsReCreate(target);
  writer->InsertColumns = nullptr;
  AssignAllScripts(writer.get(), true);
}

void TMySQLScriptManager::DescribeCommonAlter(TBasicObject* Object) {
  std::unique_ptr<TMySQLScript> writer = CreateClassScriptObject(Object);
  if (!writer)
    return;
  writer->ScriptWithMapping = true;
  writer->Describe_Common_Alter();
  AssignAllScripts(writer.get(), true);
}

void TMySQLScriptManager::DescribeRefreshObject(TBasicObject* Object) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Object, TMySQLWriterKind::wkClass);
  writer->DescribeRefreshModule();
  AssignAllScripts(writer.get(), true);
}

void TMySQLScriptManager::Describe_CreateAllFks(TBasicObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !DependSortCreate())
    return;
  for (TObject* item : table->ForeignKeys())
    DependSortCreate()->AddCreateProtectedItem(dynamic_cast<TBasicObject*>(item), table,
                                               D::tdCreateRefFK);
}

bool TMySQLScriptManager::DescribeDropAllFKs(TBasicObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !DependSortDrop())
    return true;
  for (TObject* item : table->ForeignKeys())
    DependSortDrop()->AddDropProtectedItem(dynamic_cast<TBasicObject*>(item), table,
                                           D::tdDropRefFK);
  return true;
}

std::string TMySQLScriptManager::DescribeTriggers(TBasicObject* Table) {
  auto* table = dynamic_cast<TMySQLTable*>(Table);
  if (!table)
    return {};
  std::string text;
  for (TObject* item : table->Triggers()) {
    std::unique_ptr<TMySQLScript> writer =
        CreateScriptObject(dynamic_cast<TBasicObject*>(item), TMySQLWriterKind::wkTrigger);
    PrepareScriptObject(*writer);
    writer->Describe();
    AssignAllScripts(writer.get(), true);
    text += writer->ScriptAsText();
  }
  return text;
}

std::string TMySQLScriptManager::DescribeDropAllTriggers(TBasicObject* Table) {
  auto* table = dynamic_cast<TMySQLTable*>(Table);
  if (!table)
    return {};
  std::string text;
  for (TObject* item : table->Triggers()) {
    auto* trigger = dynamic_cast<TBasicObject*>(item);
    std::unique_ptr<TMySQLScript> writer = CreateScriptObject(trigger, TMySQLWriterKind::wkTrigger);
    PrepareScriptObject(*writer);
    writer->DescribeDrop(trigger);
    AssignAllScripts(writer.get(), true);
    text += writer->ScriptAsText();
  }
  return text;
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
    ClearAllScripts();
    auto* index = dynamic_cast<TIndex*>(item);
    if (index && !index->IsPK())
      text += DescribeDropIndexText(index);
  }
  return text;
}

std::string TMySQLScriptManager::DescribeCreateAllIndexes(TBasicObject* Table) {
  auto* table = dynamic_cast<TMySQLTable*>(Table);
  if (!table)
    return {};
  std::unique_ptr<TMySQLScript> made = CreateScriptObject(table, TMySQLWriterKind::wkClass);
  made->AddExistsDrops = false;
  made->AddNotExistCheck = true;
  made->IncludeTriggerinTable = true;
  made->ShowHints = ScriptHintMode == THintMode::hmAsComment;
  made->ShowPrint = true;
  made->WithBrackets = true;
  made->WithSemi = true;
  made->ScriptWithMapping = true;
  made->DescribeIndexesWithoutPK();
  Script().Clear();
  const TStringList& indexes = made->Indexes();
  if (!indexes.Empty()) {
    AppendLines(Script(), fmt::format("\r\nSELECT 'Recreating index{} for {}';",
                                      indexes.Count() >= 3 ? "es" : "",
                                      MySQLEscapeLiteral(table->DisplayName())));
    AppendList(Script(), indexes);
  }
  return indexes.Text();
}

std::string TMySQLScriptManager::DescribeDropFK(TBasicObject* ForeignKey) {
  auto* fk = dynamic_cast<TForeignKey*>(ForeignKey);
  if (!fk)
    return {};
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(fk->FKTable);
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropFK(fk);
  AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

std::string TMySQLScriptManager::DescribeCreateRefFK(TBasicObject* ForeignKey) {
  auto* fk = dynamic_cast<TForeignKey*>(ForeignKey);
  if (!fk)
    return {};
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(fk->FKTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeFK(fk, false);
  const std::string text = writer->ScriptAsText();
  AssignAllScripts(writer.get(), true);
  return text;
}

std::string TMySQLScriptManager::DescribeDropIndexText(TBasicObject* Index) {
  auto* index = dynamic_cast<TIndex*>(Index);
  if (!index)
    return {};
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(index->InTableView);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropIndex(index);
  AssignAllScripts(writer.get(), true);
  return PreScript().Text() + Script().Text();
}

std::string TMySQLScriptManager::DescribeDropFullTextIndexText(TBasicObject* Index) {
  auto* index = dynamic_cast<TMySQLFullTextIndex*>(Index);
  if (!index)
    return {};
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(index->InTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropFullTextIndex(index);
  AssignAllScripts(writer.get(), false);
  return PreScript().Text() + Script().Text();
}

std::string TMySQLScriptManager::DescribeDropTriggerText(TBasicObject* Trigger) {
  auto* trigger = dynamic_cast<TTrigger*>(Trigger);
  if (!trigger)
    return {};
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(trigger, TMySQLWriterKind::wkTrigger);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->DescribeDropTrigger(trigger);
  AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

// ---- Display texts -------------------------------------------------------------------------

static std::string MainText(TMySQLScript& Writer) {
  Writer.MergeAllStrs();
  return Writer.ScriptAsText();
}

std::string TMySQLScriptManager::DescribeTable(TBasicObject* Object) {
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(Object);
  writer->AddNotExistCheck = false;
  writer->AddExistsDrops = false;
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->Describe();
  return MainText(*writer);
}

std::string TMySQLScriptManager::DescribeDataType(TBasicObject* Column) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Column, TMySQLWriterKind::wkColumn);
  return static_cast<TMySQLColumnScript&>(*writer).DescribeDataType(false);
}

std::string TMySQLScriptManager::DescribeSelect(TBasicObject* Table) {
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(Table);
  writer->DescribeColumns(true);
  return writer->ScriptAsText();
}

std::string TMySQLScriptManager::DescribeSelectColumn(TBasicObject* Column, bool Raw) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Column, TMySQLWriterKind::wkColumn);
  return static_cast<TMySQLColumnScript&>(*writer).DescribeColName(!Raw);
}

std::string TMySQLScriptManager::DescribeView(TBasicObject* View) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(View, TMySQLWriterKind::wkView);
  writer->IncludeTriggerinTable = true;
  writer->Describe();
  return MainText(*writer);
}

std::string TMySQLScriptManager::DescribeProcedure(TBasicObject* Procedure) {
  std::unique_ptr<TMySQLScript> writer =
      CreateScriptObject(Procedure, TMySQLWriterKind::wkProcedure);
  writer->Describe();
  return MainText(*writer);
}

std::string TMySQLScriptManager::DescribeFunctionText(TBasicObject* Function) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Function, TMySQLWriterKind::wkFunction);
  writer->Describe();
  return MainText(*writer);
}

std::string TMySQLScriptManager::DescribeTriggerText(TBasicObject* Trigger) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Trigger, TMySQLWriterKind::wkTrigger);
  writer->Describe();
  return writer->ScriptAsText();
}

std::string TMySQLScriptManager::DescribeCompareInfo(TBasicObject* Column) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Column, TMySQLWriterKind::wkColumn);
  return TrimmedText(static_cast<TMySQLColumnScript&>(*writer).DescribeAdditional(true, false));
}

std::string TMySQLScriptManager::DescribeIndexCompareInfo(TBasicObject* Index) {
  auto* index = dynamic_cast<TIndex*>(Index);
  if (!index)
    throw std::runtime_error("cannot use DescribeIndexInfo on a non Index");
  std::unique_ptr<TMySQLScript> writer =
      CreateScriptObject(index->InTableView, TMySQLWriterKind::wkPlain);
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->ShowPrint = false;
  writer->ScriptWithMapping = true;
  return writer->DescribeIndex(index, "", true, true, 0, false);
}

std::string TMySQLScriptManager::DescribeStd(TBasicObject* Object) {
  if (!dynamic_cast<TBaseObject*>(Object))
    throw std::runtime_error("cannot use DescribeStd on a non tbaseobject");
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(Object, TMySQLWriterKind::wkClass);
  HintsByMode(*writer);
  writer->GenScriptMode = GenScriptMode;
  if (GenScriptMode != TGenScriptMode::gsmScripter) {
    writer->AddExistsDrops = false;
    writer->AddNotExistCheck = false;
  }
  writer->WithBrackets = true;
  writer->WithSemi = true;
  writer->ScriptWithMapping = true;
  writer->IncludeTriggerinTable = true;
  writer->Describe();
  return MainText(*writer);
}

std::string TMySQLScriptManager::DescribeTableItemText(TBasicObject* Item) {
  TBasicObject* table = nullptr;
  if (auto* column = dynamic_cast<TColumn*>(Item))
    table = column->InTable;
  else if (auto* constraint = dynamic_cast<TConstraint*>(Item))
    table = constraint->InTable;
  else if (auto* fk = dynamic_cast<TForeignKey*>(Item))
    table = fk->FKTable;
  else if (auto* index = dynamic_cast<TIndex*>(Item))
    table = index->InTableView;
  else if (dynamic_cast<TTrigger*>(Item))
    return {};
  else
    throw std::runtime_error(
        "Create Table Item - inbound objects is not a constraint or index as expected");
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(table);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  std::string text;
  const std::string table_name = table ? table->DisplayName() : std::string();
  if (auto* column = dynamic_cast<TColumn*>(Item)) {
    writer->DoShowPrint(fmt::format("Column {} on {}", column->ColName, table_name), false);
    text = writer->DescribeColumn(column);
  } else if (auto* index = dynamic_cast<TIndex*>(Item)) {
    if (auto* owner = dynamic_cast<TBaseObject*>(table)) {
      writer->DoShowPrint(fmt::format("Creating Index {} on {}", index->IndexName(), table_name),
                          true);
      text = writer->DescribeIndex(index, owner->GetName(), false, false, 0, false);
    } else {
      text = "Internal Problem: Dont understand who owns this index or even if the index has an "
             "owner... " +
             index->IndexName();
    }
  }
  AssignAllScripts(writer.get(), true);
  if (!text.empty())
    Script().Add(text);
  return text;
}

// ---- Framing -------------------------------------------------------------------------------

static std::string ReplaceAllText(std::string Text, const std::string& Token,
                                  const std::string& Value) {
  const std::string lower_token = LowerCaseAscii(Token);
  std::size_t at = 0;
  while (true) {
    const std::string lower = LowerCaseAscii(Text);
    at = lower.find(lower_token, at);
    if (at == std::string::npos)
      return Text;
    Text.replace(at, Token.size(), Value);
    at += Value.size();
  }
}

static std::atomic<TMySQLScriptClock> ScriptClock{nullptr};

void SetMySQLScriptClock(TMySQLScriptClock Clock) { ScriptClock = Clock; }

static std::string NowText() {
  if (TMySQLScriptClock clock = ScriptClock.load())
    return clock();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

std::string TMySQLScriptManager::Describe_Start() {
  std::string result;
  TMySQLScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  writer.SetOptions(FOptions);
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (script && script->AddHeaderComments) {
    TStringList lines;
    AppendLines(lines, script->Comments);
    const std::string server = FTargetSchema ? FTargetSchema->ServerName : std::string();
    const std::string database = FTargetSchema ? FTargetSchema->DatabaseName : std::string();
    const std::string stamp = Clock ? Clock() : NowText();
    for (int i = 0; i < lines.Count(); ++i) {
      std::string line = ReplaceAllText(lines[i], "%action%", "Update");
      line = ReplaceAllText(line, "%applyserver%", server);
      line = ReplaceAllText(line, "%applydatabase%", database);
      line = ReplaceAllText(line, "%timestamp%", stamp);
      line = ReplaceAllText(line, "%applyserver%", server);
      result += "-- " + line + "\r\n";
    }
  }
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
  writer.SetDependentList(DependentList());
  writer.SetOptions(FOptions);
  writer.BasicMode = BasicMode;
  writer.GenScriptMode = GenScriptMode;
  return writer.Describe_CreateDB(Details);
}

std::string TMySQLScriptManager::Describe_DataAction(TBasicObject* SchemaObject,
                                                     TDescDataAction DataAction) {
  std::unique_ptr<TMySQLScript> writer = CreateScriptObject(SchemaObject, TMySQLWriterKind::wkClass);
  HintsByMode(*writer);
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

bool TMySQLScriptManager::GetDependentItems(TBasicObject* SchemaObject, TStringList& ADependList,
                                            bool IgnoreFK) {
  if (!dynamic_cast<TBaseObject*>(SchemaObject))
    return false;
  std::unique_ptr<TMySQLScript> writer;
  try {
    writer = CreateClassScriptObject(SchemaObject);
  } catch (const std::exception&) {
    return false; // objects without a writer (users) have no dependants to add
  }
  if (!writer)
    return false;
  writer->ScriptWithMapping = true;
  writer->GetDependentItems(ADependList, IgnoreFK);
  return true;
}

// ---- Definition fill of the loader ---------------------------------------------------------

void FillMySQLDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList) {
  if (!LoadOptions)
    return;
  TMySQLScriptManager manager(&Schema, nullptr, nullptr, false);
  manager.SetOptions(LoadOptions);
  manager.SetMapList(MapList);
  manager.ShowExtended = false;
  manager.ShowProperties = false;
  manager.IncludeAddionalObjects = false;
  manager.GenScriptMode = TGenScriptMode::gsmCompare;
  manager.ScriptHintMode = THintMode::hmNone;
  // The comparison reads MappedDef; the loaded Definition stays as the server gave it.
  auto* schema = dynamic_cast<TBaseSchema*>(&Schema);
  if (!schema)
    return;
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
  for (TObject* item : schema->Tables())
    if (auto* table = dynamic_cast<TBaseTable*>(item))
      for (TObject* trigger : table->Triggers())
        fill(trigger);
}

} // namespace orv
