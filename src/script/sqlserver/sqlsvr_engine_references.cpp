// The foreign keys of other tables that reference a changed or rebuilt SQL Server table, found
// through per-run indexes of the keys by the table they reference: a run over thousands of
// tables must not walk every table's keys for every key or index it changes.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"

#include "compare/compare_results.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/map_list.h"
#include "model/foreign_key.h"
#include "model/schema.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

namespace orv {

using D = TDescription;

namespace {

/// The keys of a table list by the table they reference (name and owner, or its ID).
void IndexKeys(const TBaseList& Tables,
               std::unordered_map<std::string, std::vector<TFKCacheEntry>>& Index) {
  for (TObject* object : Tables) {
    auto* holder = dynamic_cast<TBaseTable*>(object);
    if (!holder)
      continue;
    for (TObject* k : holder->ForeignKeys())
      if (auto* fk = dynamic_cast<TForeignKey*>(k))
        Index[TMakeScriptEngine::RefFKKey(fk->RefTableName, fk->RefTableOwner, fk->RefTableID)]
            .push_back({holder, fk});
  }
}

} // namespace

std::string TSQLSvr_MakeScriptEngine::SourceTableKey(const std::string& Name,
                                                     const std::string& Owner) const {
  const TBaseCompareOptions* compare =
      FProject && FProject->Options() ? FProject->Options()->GetCompareOptions() : nullptr;
  const bool ignore_case = compare && compare->IgnoreObjectNameCase;
  const TMapList* map = ScriptMapList(FProject);
  const std::string owner = map ? map->MappedValue(Owner, ignore_case) : Owner;
  // The owner first: a name holds no NUL, so the pair cannot be read two ways.
  std::string key = ignore_case ? AnsiLowerCase(owner) : owner;
  key += '\0';
  key += ignore_case ? AnsiLowerCase(Name) : Name;
  return key;
}

TBaseObject* TSQLSvr_MakeScriptEngine::LocateSrcTable(TBaseObject* Obj) {
  if (!Obj || !FSourceSchema)
    return nullptr;
  // The answer for an object does not change within a run; rebuilt tables ask it for every
  // column and key, and for every table whose keys reference them, so the source tables are
  // looked up by name and mapped owner instead of walked each time.
  auto [entry, fresh] = FSourceTableOf.try_emplace(Obj, nullptr);
  if (!fresh)
    return entry->second;
  if (!FSourceTablesIndexed) {
    FSourceTablesIndexed = true;
    for (TObject* object : FSourceSchema->Tables())
      if (auto* table = dynamic_cast<TBaseObject*>(object))
        FSourceTableByKey.try_emplace(SourceTableKey(table->GetName(), table->GetOwner()),
                                      table);
  }
  auto found = FSourceTableByKey.find(SourceTableKey(Obj->GetName(), Obj->GetOwner()));
  if (found != FSourceTableByKey.end())
    entry->second = found->second;
  else if (IsKeptInTarget(Obj, TObjectType::otTable, false))
    entry->second = Obj;
  return entry->second;
}

const std::vector<TFKCacheEntry>& TSQLSvr_MakeScriptEngine::KeysReferencing(
    const TBaseList& Tables, const TBaseTable& Table, bool ByID) {
  auto [entry, fresh] = FKeysByReferenced.try_emplace(&Tables);
  if (fresh)
    IndexKeys(Tables, entry->second);
  static const std::vector<TFKCacheEntry> kNone;
  const std::string key = ByID ? RefFKKey("", "", Table.ID())
                               : RefFKKey(Table.GetName(), Table.GetOwner(), Table.ID());
  auto found = entry->second.find(key);
  return found == entry->second.end() ? kNone : found->second;
}

bool TSQLSvr_MakeScriptEngine::TargetHoldsKey(const TForeignKey& Key) {
  if (!FTargetKeyNamesBuilt) {
    FTargetKeyNamesBuilt = true;
    if (FTargetSchema)
      for (TObject* object : FTargetSchema->Tables())
        if (auto* table = dynamic_cast<TBaseTable*>(object))
          for (TObject* k : table->ForeignKeys())
            if (auto* fk = dynamic_cast<TForeignKey*>(k))
              FTargetKeyNames.insert(fk->DisplayName());
  }
  return FTargetKeyNames.count(Key.DisplayName()) > 0;
}

void TSQLSvr_MakeScriptEngine::ProtectReferencingFKs(TBaseList* TableList, TBaseObject* Table,
                                                     const std::string& Name, int Mode,
                                                     bool DropOnly) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!TableList || !table || !FScripter)
    return;
  try {
    const TBaseCompareOptions* compare =
        FProject && FProject->Options() ? FProject->Options()->GetCompareOptions() : nullptr;
    const bool ignore_case = compare && compare->IgnoreObjectNameCase;
    const bool source_list = FSourceSchema && TableList == &FSourceSchema->Tables();
    for (bool by_id : {false, true}) {
      for (const TFKCacheEntry& entry : KeysReferencing(*TableList, *table, by_id)) {
        TForeignKey* fk = entry.ForeignKey;
        if (Mode != 0 && !FKMatchesTable(fk, table, true))
          continue;
        bool wanted = Mode == 0;
        if (Mode == 1)
          wanted = NameEquals(fk->FKIndex, Name, ignore_case);
        if (Mode == 2)
          for (TObject* r : fk->References())
            if (auto* column = dynamic_cast<TBaseColumn*>(r);
                column && NameEquals(column->ColName, Name, ignore_case))
              wanted = true;
        if (wanted)
          ProtectReferencingFK(fk, entry.HolderTable, TargetHoldsKey(*fk), source_list, DropOnly);
      }
      // A table with a name is found by it; the ID serves keys that do not name their table.
      if (table->GetName().empty())
        break;
    }
  } catch (const std::exception& error) {
    AlertSkipped("Protecting the foreign keys that reference the table", table, &error);
  }
}

void TSQLSvr_MakeScriptEngine::RecreateReferencingFKs(TBaseObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FSourceSchema || !FScripter || !FScripter->DependSortCreate())
    return;
  for (bool by_id : {false, true}) {
    for (const TFKCacheEntry& entry : KeysReferencing(FSourceSchema->Tables(), *table, by_id))
      if (FKMatchesTable(entry.ForeignKey, table, true) &&
          !FKMatchesTable(entry.ForeignKey, table, false) &&
          IsKeptInTarget(entry.HolderTable, TObjectType::otTable, true))
        ProtectCreate(FScripter->DependSortCreate(), entry.ForeignKey, entry.HolderTable,
                      D::tdCreateRefFK);
    if (table->GetName().empty())
      break;
  }
}

} // namespace orv
