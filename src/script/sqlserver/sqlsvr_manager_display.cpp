// The SQL Server manager's display and compare texts of single objects: create texts of
// tables, views, routines, triggers and types, a column's data type, compare information and
// SELECT names, the compare texts of indexes and foreign keys, and an object's comment. Each
// takes one writer from the factory, asks it for one text and frees it; none touches the
// manager's own sections. An object for which no writer exists gives an empty text.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/sqlsvr_table_script.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

namespace orv {

namespace {

/// The writer's sections folded into its main one, as one text.
std::string FoldedText(TSQLSvrScript& Writer) {
  Writer.MergeAllStrs();
  return Writer.ScriptAsText();
}

} // namespace

/// A writer of the kind for Object, or nil when this schema generation has none (display texts
/// of objects the writers do not know are empty, not errors).
static std::unique_ptr<TSQLSvrScript> DisplayWriter(TSQLScriptManager& Manager,
                                                    TBasicObject* Object,
                                                    TScriptObjectKind Kind) {
  if (!Object)
    return nullptr;
  if (Kind == TScriptObjectKind::sokByClass) {
    const auto* base = dynamic_cast<const TBaseObject*>(Object);
    if (!base || Manager.WriterClassFor(TScriptObjectKind::sokTable).empty() ||
        !ScriptRegistry().HasWriter(TLoadType::ltSQLServer, base->ScriptClass()))
      return nullptr;
  } else {
    const std::string name = Manager.WriterClassFor(Kind);
    if (name.empty() || !ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name))
      return nullptr;
  }
  return Manager.CreateScriptObject(Object, Kind);
}

template <class TWriter>
static std::unique_ptr<TWriter> DisplayWriterAs(TSQLScriptManager& Manager, TBasicObject* Object,
                                                TScriptObjectKind Kind) {
  std::unique_ptr<TSQLSvrScript> writer = DisplayWriter(Manager, Object, Kind);
  if (auto* typed = dynamic_cast<TWriter*>(writer.get())) {
    writer.release();
    return std::unique_ptr<TWriter>(typed);
  }
  return nullptr;
}

std::string TSQLScriptManager::DescribeTable(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokTable);
  if (!writer)
    return {};
  writer->AddNotExistCheck = false;
  writer->AddExistsDrops = false;
  writer->IncludeTriggerinTable = true;
  writer->GenScriptMode = GenScriptMode;
  writer->ShowHints = ScriptHintMode == THintMode::hmAsComment;
  writer->ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
  writer->Describe();
  return FoldedText(*writer);
}

std::string TSQLScriptManager::DescribeDataType(TBasicObject* SchemaObject) {
  auto writer =
      DisplayWriterAs<TSQLSvrColumnScript>(*this, SchemaObject, TScriptObjectKind::sokColumn);
  return writer ? writer->DescribeDataType(false) : std::string();
}

std::string TSQLScriptManager::DescribeComment(TBasicObject* SchemaObject) {
  auto writer =
      DisplayWriterAs<TSQLSvrPropertyScript>(*this, SchemaObject, TScriptObjectKind::sokProperty);
  if (!writer)
    return {};
  writer->FWithExecute = false;
  if (!writer->Describe())
    return {};
  return writer->ScriptAsText();
}

std::string TSQLScriptManager::DescribeSelect(TBasicObject* SchemaObject) {
  auto writer =
      DisplayWriterAs<TSQLSvrTableScript>(*this, SchemaObject, TScriptObjectKind::sokTable);
  if (!writer)
    return {};
  writer->DescribeColumns(true);
  return writer->ScriptAsText();
}

std::string TSQLScriptManager::DescribeSelectColumn(TBasicObject* SchemaObject, bool Raw) {
  auto writer =
      DisplayWriterAs<TSQLSvrColumnScript>(*this, SchemaObject, TScriptObjectKind::sokColumn);
  return writer ? writer->DescribeColName(!Raw) : std::string();
}

std::string TSQLScriptManager::DescribeUDT(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokUDT);
  if (!writer)
    return {};
  writer->Describe();
  return FoldedText(*writer);
}

std::string TSQLScriptManager::DescribeView(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokView);
  if (!writer)
    return {};
  writer->IncludeTriggerinTable = true;
  writer->Describe();
  return FoldedText(*writer);
}

std::string TSQLScriptManager::DescribeProcedure(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokProcedure);
  if (!writer)
    return {};
  writer->Describe();
  return FoldedText(*writer);
}

std::string TSQLScriptManager::DescribeFunction(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokFunction);
  if (!writer)
    return {};
  writer->Describe();
  return FoldedText(*writer);
}

std::string TSQLScriptManager::DescribeTrigger(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokTrigger);
  if (!writer)
    return {};
  writer->Describe();
  return writer->ScriptAsText();
}

std::string TSQLScriptManager::DescribeCompareInfo(TBasicObject* SchemaObject) {
  auto writer =
      DisplayWriterAs<TSQLSvrColumnScript>(*this, SchemaObject, TScriptObjectKind::sokColumn);
  if (!writer)
    return {};
  const std::string additional = TrimmedText(writer->DescribeAdditional(true, false));
  return additional + writer->DescribeBaseDataType();
}

std::string TSQLScriptManager::DescribeIndexCompareInfo(TBasicObject* SchemaObject) {
  auto* index = dynamic_cast<TIndex*>(SchemaObject);
  if (!index)
    return {};
  auto* table = dynamic_cast<TBaseObject*>(index->InTableView);
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, table ? static_cast<TBasicObject*>(table) : index,
                    TScriptObjectKind::sokGeneral);
  if (!writer)
    return {};
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->ShowPrint = false;
  writer->ScriptWithMapping = true;
  return writer->DescribeIndex(index, table ? table->GetName() : std::string(),
                               table ? table->GetOwner() : std::string(), true, 0, false);
}

std::string TSQLScriptManager::DescribeFKCompareInfo(TBasicObject* SchemaObject) {
  auto* key = dynamic_cast<TForeignKey*>(SchemaObject);
  if (!key)
    return {};
  auto writer = DisplayWriterAs<TSQLSvrTableScript>(*this, key, TScriptObjectKind::sokTable);
  if (!writer)
    return {};
  writer->AddNotExistCheck = false;
  writer->IncludeTriggerinTable = false;
  writer->FWithGO = false;
  writer->ShowHints = ScriptHintMode == THintMode::hmAsComment;
  // The key's own statement, without guard, progress line or batch end: the description-only
  // form of the writer writes nothing at all, which would show every key as equal.
  writer->ShowPrint = false;
  writer->DescribeFK(key, false);
  return writer->ScriptAsSingleLine();
}

std::string TSQLScriptManager::DescribeObject(TBasicObject* SchemaObject) {
  if (!dynamic_cast<TBaseObject*>(SchemaObject))
    return {};
  std::unique_ptr<TSQLSvrScript> writer =
      DisplayWriter(*this, SchemaObject, TScriptObjectKind::sokByClass);
  if (!writer)
    return {};
  const bool as_comment = ScriptHintMode == THintMode::hmAsComment;
  writer->ShowHints = as_comment;
  writer->ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
  if (GenScriptMode == TGenScriptMode::gsmCompare) {
    writer->GenScriptMode = TGenScriptMode::gsmCompare;
    writer->AddExistsDrops = false;
    writer->AddNotExistCheck = false;
    writer->FShowExtended = as_comment;
    writer->FShowProperties = as_comment;
    writer->FIncludeAddionalObjects = true;
  } else {
    writer->GenScriptMode = GenScriptMode;
    if (GenScriptMode == TGenScriptMode::gsmScripter) {
      writer->FShowExtended = true;
      writer->FShowProperties = true;
    }
  }
  if (FOptions) {
    if (const auto* script = dynamic_cast<const TSQLSvrScriptOptions*>(FOptions->GetScriptOptions()))
      writer->FWithGO = script->AddGO;
    else if (const auto* internal =
                 dynamic_cast<const TSQLSvrScriptOptions*>(FOptions->InternalScriptOptions()))
      writer->FWithGO = internal->AddGO;
  }
  writer->ScriptWithMapping = true;
  writer->IncludeTriggerinTable = true;
  writer->Describe();
  return FoldedText(*writer);
}

} // namespace orv
