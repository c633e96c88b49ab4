// The SQL Server engine's drops and simple changes: a table or user-defined type that only the
// target holds, the columns typed with a changed or dropped XML schema collection, and changed
// queues, sequences and DDL triggers; and the guard that keeps a schema-bound view the script
// changes on its own from being created twice.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/index.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <algorithm>

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

bool IgnoreNameCaseOf(const TBaseProject* Project) {
  const TBaseCompareOptions* compare =
      Project && Project->Options() ? Project->Options()->GetCompareOptions() : nullptr;
  return compare && compare->IgnoreObjectNameCase;
}

std::string FoldedName(const std::string& Name, bool IgnoreCase) {
  return IgnoreCase ? AnsiLowerCase(Name) : Name;
}

bool IsXmlIndex(const TIndex& Index) {
  return Index.IndexType == TIndexType::itPXML || Index.IndexType == TIndexType::itXML;
}

bool IsSecondaryXmlIndex(const TIndex& Index) {
  const auto* index = dynamic_cast<const TSQL2005Index*>(&Index);
  return IsXmlIndex(Index) && index && !index->XMLSecondaryType.empty();
}

/// Whether one key column of Index is the column named Name: whole names, never a part of a
/// longer name or of a bracketed list.
bool IndexHasColumn(const TIndex& Index, const std::string& Name, bool IgnoreCase) {
  const std::string name = FoldedName(Name, IgnoreCase);
  for (TObject* object : Index.Columns())
    if (const auto* column = dynamic_cast<const TBaseColumn*>(object))
      if (FoldedName(column->ColName, IgnoreCase) == name)
        return true;
  return false;
}

TIndex* SourceXmlIndex(const TBaseTable* SourceTable, const std::string& Name) {
  if (!SourceTable)
    return nullptr;
  for (TObject* object : SourceTable->Indexes())
    if (auto* index = dynamic_cast<TIndex*>(object))
      if (IsXmlIndex(*index) && SameText(index->IndexName(), Name))
        return index;
  return nullptr;
}

bool StartsWithBracket(const std::string& Text) { return !Text.empty() && Text.front() == '['; }

} // namespace

// ---- Dropped tables and types -------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::ScriptDropTable(TCompareResult& ResValue) {
  auto* table = dynamic_cast<TBaseObject*>(TargetOf(ResValue));
  if (!table || !FScripter)
    return;
  RecreateDependentSchemaBoundViews(table);
  CheckForSchemaBoundPermDrops();
  auto* base_table = dynamic_cast<TBaseTable*>(table);
  if (base_table)
    ProtectColumnBindingDrops(base_table);
  // The keys of other tables that reference the table go with it for good.
  if (FTargetSchema)
    ProtectReferencingFKs(&FTargetSchema->Tables(), table, "", 0, /*DropOnly=*/true);
  if (base_table)
    DropObjectTriggers(base_table);
  FScripter->NewDropScript(table, nullptr, D::tdDropAllFKs);
  FScripter->NewDropScript(table, nullptr, D::tdDropTable);
}

void TSQLSvr_MakeScriptEngine::ProtectColumnBindingDrops(TBaseTable* Table) {
  TDependSorter2* drop = FScripter ? FScripter->DependSortDrop() : nullptr;
  if (!Table || !drop)
    return;
  for (TObject* object : Table->Columns()) {
    auto* column = dynamic_cast<TColumn*>(object);
    if (!column)
      continue;
    if (!column->RuleName.empty())
      ProtectDrop(drop, column, Table, D::tdDropRule);
    // A bracketed default value names a bound default object; an inline default goes with
    // the table.
    if (StartsWithBracket(column->DefaultValue))
      ProtectDrop(drop, column, Table, D::tdDropDefault);
  }
}

void TSQLSvr_MakeScriptEngine::ScriptDropUDT(TCompareResult& ResValue) {
  auto* type = dynamic_cast<TUDT*>(TargetOf(ResValue));
  if (!type || !FScripter)
    return;
  try {
    if (!type->RuleName.empty())
      FScripter->NewDropScript(type, nullptr, D::tdUnbindRule);
    if (FTargetSchema)
      for (TObject* t : FTargetSchema->Tables()) {
        auto* table = dynamic_cast<TBaseTable*>(t);
        if (!table)
          continue;
        for (TObject* c : table->Columns()) {
          auto* column = dynamic_cast<TColumn*>(c);
          if (!column || column->UDT != type)
            continue;
          RecreateComputedColumns(column->ColName, table, /*WithKeys=*/true, /*AllItems=*/false);
          // A table that the source lacks is not kept: its columns need no move off the type.
          TBaseObject* source_table = LocateSrcTable(table);
          if (!source_table || source_table == table)
            continue;
          FScripter->NewScript(nullptr, nullptr, column, table, D::tdAlterDownUDT, D::tdNone,
                               false);
          DropDependViews(table);
        }
      }
    if (!type->GetDefaultName().empty())
      FScripter->NewDropScript(type, type, D::tdUnBindUDT);
  } catch (const std::exception& error) {
    AlertStepFailed(*FScripter, type, "Scripting the drop", &error);
  }
}

// ---- Schema-bound views -------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::CheckForSchemaBoundPermDrops() {
  TBaseList* list = FScripter ? FScripter->DependentList() : nullptr;
  if (!list)
    return;
  const int count = list->Count();
  const int start = std::clamp(FSchemaBoundPermDropScanIndex, 0, count);
  for (int i = start; i < count; ++i) {
    auto* item = list->As<TDependItem>(i);
    if (!item || item->DropAction != D::tdDropSchemaBoundView || item->CreateAction == D::tdNone)
      continue;
    TBasicObject* object = dynamic_cast<TBaseObject*>(item->SrcDepend)
                               ? item->SrcDepend
                               : item->TgtDepend;
    auto* view = dynamic_cast<TBaseView*>(object);
    if (view)
      view->RebuildAll = false;
    auto* base = dynamic_cast<TBaseObject*>(object);
    if (!base || !IsObjectChanged(base, base->ObjectType(), /*Reverse=*/true))
      continue;
    // The view's own handling creates it, whole: the schema-binding row only drops it.
    if (view)
      view->RebuildAll = true;
    item->CreateAction = D::tdNone;
  }
  FSchemaBoundPermDropScanIndex = list->Count();
}

// ---- XML schema collections ---------------------------------------------------------------------

bool TSQLSvr_MakeScriptEngine::CheckXMLCollectionColumns(TBaseObject* Collection,
                                                         bool Fix) {
  if (!Collection || !FTargetSchema)
    return false;
  const bool ignore_case = IgnoreNameCaseOf(FProject);
  const std::string name = FoldedName(Collection->GetName(), ignore_case);
  const std::string owner = FoldedName(Collection->GetOwner(), ignore_case);
  bool found = false;
  for (TObject* t : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(t);
    if (!table)
      continue;
    try {
      for (TObject* c : table->Columns()) {
        auto* column = dynamic_cast<TSQL2005Column*>(c);
        if (!column || FoldedName(column->CollectionName, ignore_case) != name ||
            FoldedName(column->CollectionOwner, ignore_case) != owner)
          continue;
        found = true;
        if (!Fix)
          return true;
        if (IsKeptInTarget(table, TObjectType::otTable, false))
          ProtectColumnIndexes(column, table);
        if (FScripter) {
          FScripter->NewDropScript(column, Collection, D::tdFixColsForDropSchemaCol);
          FScripter->NewCreateScript(column, Collection, D::tdRetColsForDropCollect);
        }
      }
    } catch (const std::exception& error) {
      if (FScripter)
        AlertStepFailed(*FScripter, table, "Checking the XML columns", &error);
      break;
    }
  }
  return found;
}

void TSQLSvr_MakeScriptEngine::ProtectColumnIndexes(TColumn* Column, TBaseTable* Table) {
  TDependSorter2* drop = FScripter ? FScripter->DependSortDrop() : nullptr;
  TDependSorter2* create = FScripter ? FScripter->DependSortCreate() : nullptr;
  if (!Column || !Table || !drop)
    return;
  const bool ignore_case = IgnoreNameCaseOf(FProject);
  bool primary_done = false;
  for (TObject* object : Table->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(object);
    // Each index is judged on its own key columns.
    if (!index || !IndexHasColumn(*index, Column->ColName, ignore_case))
      continue;
    auto* source_table = dynamic_cast<TBaseTable*>(LocateSrcTable(Table));
    TIndex* source_index = SourceXmlIndex(source_table, index->IndexName());
    D drop_phase = D::tdDropIndex;
    D create_phase = D::tdCreateTableItem;
    if (IsSecondaryXmlIndex(*index)) {
      // Dropping the primary XML index drops its secondary indexes with it.
      drop_phase = primary_done ? D::tdNone : D::tdDropSecXMLIndex;
      create_phase = source_index ? D::tdCreateSecXMLIndex : D::tdNone;
    } else if (IsXmlIndex(*index)) {
      drop_phase = D::tdDropXMLIndex;
      create_phase = D::tdCreatePXMLIndex;
      primary_done = true;
    } else {
      // An ordinary index is re-created from the source's index of the same name.
      source_index = nullptr;
      if (source_table)
        for (TObject* s : source_table->Indexes())
          if (auto* candidate = dynamic_cast<TIndex*>(s))
            if (SameText(candidate->IndexName(), index->IndexName())) {
              source_index = candidate;
              break;
            }
    }
    if (drop_phase != D::tdNone)
      ProtectDrop(drop, index, Table, drop_phase);
    if (create_phase == D::tdNone || !source_index)
      continue;
    if (auto* located = dynamic_cast<TBaseObject*>(LocateSrcObject(Table, TObjectType::otTable)))
      ProtectCreate(create, source_index, located, create_phase);
  }
}

// ---- Queues, sequences, DDL triggers ------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::ScriptModifiedQueue(TCompareResult& ResValue) {
  auto* source = dynamic_cast<TQueue*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TQueue*>(TargetOf(ResValue));
  if (!FScripter || (!source && !target))
    return;
  // The services on the queue must go before it and come back after it.
  if (source)
    if (const auto* schema = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema)) {
      const std::string owner = MappedOwnerPrefix(source->GetOwner(), false, false);
      for (TObject* object : schema->Services()) {
        auto* service = dynamic_cast<TService*>(object);
        if (!service || !SameText(service->QueueName, source->GetName()) ||
            !SameText(MappedOwnerPrefix(service->QueueOwner, false, false), owner))
          continue;
        FScripter->NewDropScript(service, nullptr, D::tdDropService);
        if (TBaseObject* source_service = LocateSrcObject(service, TObjectType::otService))
          FScripter->NewCreateScript(source_service, nullptr, D::tdCreateService);
      }
    }
  FScripter->NewDropScript(target, nullptr, D::tdDropQueue);
  FScripter->NewCreateScript(source, nullptr, D::tdCreateQueue);
}

/// Whether two sequences differ in their data type, which ALTER SEQUENCE cannot change.
static bool SequenceTypeChanged(const TSequence& Source, const TSequence& Target) {
  return !SameText(Source.UserType, Target.UserType) || !SameText(Source.SysType, Target.SysType) ||
         Source.Size != Target.Size;
}

void TSQLSvr_MakeScriptEngine::ScriptModifiedSequence(TCompareResult& ResValue) {
  auto* source = dynamic_cast<TSequence*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TSequence*>(TargetOf(ResValue));
  if (!FScripter || !source || !target)
    return;
  // Re-creating a sequence loses its current value and fails while a default uses it:
  // everything but the type is altered in place, with its sub-items and owner.
  if (!SequenceTypeChanged(*source, *target)) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterDefObject, false);
    ScriptModifiedObject(ResValue, /*ReCreate=*/false);
    return;
  }
  FScripter->NewDropScript(target, nullptr, D::tdDropSequence);
  FScripter->NewCreateScript(source, nullptr, D::tdCreateSequence);
}

void TSQLSvr_MakeScriptEngine::ScriptModifiedDDLTrigger(TCompareResult& ResValue) {
  if (!FScripter)
    return;
  auto* source = dynamic_cast<TTrigger*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TTrigger*>(TargetOf(ResValue));
  try {
    if (ScriptTriggerInPlace(ResValue, source, target))
      return;
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdDropTrigger, D::tdNone, false);
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdCreateTrigger, false);
  } catch (const std::exception& error) {
    AlertStepFailed(*FScripter, source ? source : target, "Scripting the change",
                    &error);
  }
}

} // namespace orv
