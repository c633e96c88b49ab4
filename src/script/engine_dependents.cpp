// Dependants of changed objects: foreign keys around changed columns and rebuilt tables,
// views that read a rebuilt table, schema-bound views, computed columns and defaults that call
// a changed function, triggers of a changed table, and permissions.

#include "script/make_script_engine.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace orv {

using D = TDescription;

// Queues drop and create steps for objects that depend on something being changed, taking the
// dropped form from the target schema and the created form from the source. Foreign keys, columns,
// defaults and permissions go through ProtectDrop and ProtectCreate into the manager's two
// dependency sorters, while views and triggers are queued as scripts directly. Comparison results
// are found by name through FindTargetResult, and a status of osAdded stands for an object that
// only the target has, osDeleted for one that only the source has. The foreign key lookups share
// caches that are tied to the address of the table list they were built from.
static bool IgnoreNameCase(const TBaseProject* Project) {
  const TBaseCompareOptions* compare =
      Project && Project->Options() ? Project->Options()->GetCompareOptions() : nullptr;
  return compare && compare->IgnoreObjectNameCase;
}

// Queues the foreign keys of the target column's own table that use the column, then hands the
// wider dependants to RecreateKeyDependents. Drops use the target key and creates use the source
// key of the same display name, so a key that the source lacks is only dropped.
void TMakeScriptEngine::DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol, TBaseObject* SrcTable,
                                           TBaseObject* TgtTable, TKeyRecreateRequest Request) {
  if (!TgtCol || !FScripter)
    return;
  // The column's own table wins over the TgtTable argument, which serves only for a column without
  // InTable.
  TBaseTable* t = TgtCol->InTable ? TgtCol->InTable : dynamic_cast<TBaseTable*>(TgtTable);
  if (!t)
    return;
  const bool ignore_case = IgnoreNameCase(FProject);
  // Callers may pass a null source column or table, as RecreateDependentColumnExpressions does.
  // The table is then looked up by exact display name and the column by name under the project's
  // case option.
  if (!Request.DropOnly && (!SrcCol || !SrcTable)) {
    if (!SrcTable && FSourceSchema)
      for (TObject* object : FSourceSchema->Tables())
        if (auto* table = dynamic_cast<TBaseTable*>(object))
          if (table->DisplayName() == t->DisplayName()) {
            SrcTable = table;
            break;
          }
    if (!SrcCol)
      if (auto* table = dynamic_cast<TBaseTable*>(SrcTable))
        for (TObject* object : table->Columns())
          if (auto* column = dynamic_cast<TColumn*>(object))
            if (NameEquals(column->ColName, TgtCol->ColName, ignore_case))
              SrcCol = column;
    // Without a source column there is nothing to build the key on again, so the request turns
    // into a pure drop.
    if (!SrcCol)
      Request.DropOnly = true;
  }
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  auto* src_table = dynamic_cast<TBaseTable*>(SrcTable);
  for (TObject* object : t->ForeignKeys()) {
    auto* fk = dynamic_cast<TForeignKey*>(object);
    if (!fk)
      continue;
    // A composite key is tested column by column, so it is taken when any one of its columns is
    // the changed one. With AllItems the name test is skipped and each key of the table that has a
    // column is taken.
    for (TObject* c : fk->Columns()) {
      const auto* column = dynamic_cast<const TBaseColumn*>(c);
      if (!column ||
          (!Request.AllItems && !NameEquals(column->ColName, TgtCol->ColName, ignore_case)))
        continue;
      if (drop)
        ProtectDrop(drop, fk, TgtTable, D::tdDropRefFK);
      if (!Request.DropOnly && create && src_table)
        if (TForeignKey* source_fk = FindTableFK(fk, src_table))
          ProtectCreate(create, source_fk, SrcTable, D::tdCreateRefFK);
    }
  }
  // NoDependents stops here with only this table's own foreign keys handled.
  if (Request.NoDependents)
    return;
  RecreateKeyDependents(TgtCol, t, SrcTable, Request.DropOnly, true);
  // The table-level work concerns the whole table rather than one column, so a caller that handles
  // several columns can switch it off with NoTableLevel.
  if (TgtTable && !Request.NoTableLevel) {
    RecreateDependentSchemaBoundViews(TgtTable);
    CheckForSchemaBoundPermDrops();
  }
}

// Gives the cache key of a referenced table. Owner "dbo" and name "Orders" give "N:dbo.orders",
// and an empty name with ID 42 gives "I:42". The prefixes keep a table name from ever meeting an
// ID, and the lower case lets names match whatever their case.
std::string TMakeScriptEngine::RefFKKey(const std::string& Name, const std::string& Owner,
                                        int32_t ID) {
  if (Name.empty())
    return "I:" + std::to_string(ID);
  return "N:" + AnsiLowerCase(Owner) + "." + AnsiLowerCase(Name);
}

void TMakeScriptEngine::BuildRefFKCache(TBaseList* TableList) {
  // The cache is reused as long as the same list object is passed. Only the address is compared,
  // so after the keys in that list change the cache must be cleared before the next lookup.
  if (!TableList || TableList == FRefFKCacheSource)
    return;
  ClearRefFKCache();
  FRefFKCacheSource = TableList;
  for (TObject* object : *TableList) {
    auto* holder = dynamic_cast<TBaseTable*>(object);
    if (!holder)
      continue;
    for (TObject* k : holder->ForeignKeys())
      if (auto* fk = dynamic_cast<TForeignKey*>(k)) {
        // Each foreign key is filed once, by name when it knows the referenced table's name and by
        // ID otherwise. Lookups therefore have to try both keys of a table.
        const std::string key = RefFKKey(fk->RefTableName, fk->RefTableOwner, fk->RefTableID);
        if (!key.empty())
          FRefFKCache[key].push_back({holder, fk});
      }
  }
}

// Queues one foreign key that points at a changed table. Holder is the table that has the key, and
// it belongs to the source schema when SourceList is set. FScripter is used unchecked, so the
// caller must have tested it.
void TMakeScriptEngine::ProtectReferencingFK(TForeignKey* FK, TBaseTable* Holder, bool InTarget,
                                             bool SourceList, bool DropOnly) {
  if (InTarget)
    ProtectDrop(FScripter->DependSortDrop(), FK, Holder, D::tdDropRefFK);
  if (DropOnly)
    return;
  TBaseObject* source = Holder;
  // LocateSrcTable may find nothing, and then the holder itself stays as the table whose key is
  // created.
  if (!SourceList)
    if (TBaseObject* located = LocateSrcTable(Holder))
      source = located;
  auto* source_table = dynamic_cast<TBaseTable*>(source);
  // A holder that this run drops from the target must not get its key back, since the create step
  // would name a table that is gone.
  if (!source_table || !IsKeptInTarget(source_table, TObjectType::otTable, true))
    return;
  for (TObject* object : source_table->ForeignKeys())
    if (auto* key = dynamic_cast<TForeignKey*>(object); key && key->KeyName == FK->KeyName) {
      ProtectCreate(FScripter->DependSortCreate(), key, source_table, D::tdCreateRefFK);
      break;
    }
}

// Mode 0 takes each key that references the table. Mode 1 takes those whose FKIndex is Name, and
// mode 2 those that reference a column called Name. DropOnly leaves out the create steps.
void TMakeScriptEngine::ProtectReferencingFKs(TBaseList* TableList, TBaseObject* Table,
                                              const std::string& Name, int Mode, bool DropOnly) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!TableList || !table || !FScripter)
    return;
  const bool ignore_case = IgnoreNameCase(FProject);
  // Compared by address, so only the source schema's own table list counts as the source side, not
  // a copy of it.
  const bool source_list = FSourceSchema && TableList == &FSourceSchema->Tables();
  const auto protect = [&](TForeignKey* fk, TBaseTable* holder) {
    bool in_target = false;
    if (FTargetSchema) {
      // Whether some target table has a key of this display name (as FindTableFK matches).
      if (FTargetFKNamesSource != &FTargetSchema->Tables()) {
        // The names are collected once per target table list and then reused for each key, which
        // spares a walk over the whole target for every call. A key missing from the set gets no
        // drop step, because the target has nothing to drop.
        FTargetFKNames.clear();
        FTargetFKNamesSource = &FTargetSchema->Tables();
        for (TObject* object : FTargetSchema->Tables())
          if (auto* t = dynamic_cast<TBaseTable*>(object))
            for (TObject* k : t->ForeignKeys())
              if (auto* key = dynamic_cast<TForeignKey*>(k))
                FTargetFKNames.insert(key->DisplayName());
      }
      in_target = FTargetFKNames.contains(fk->DisplayName());
    }
    ProtectReferencingFK(fk, holder, in_target, source_list, DropOnly);
  };
  if (Mode == 0) {
    BuildRefFKCache(TableList);
    // Both lists are needed, since some keys may know the table by name and others only by ID. No
    // key is in both, as BuildRefFKCache files each one once.
    for (const std::string& key :
         {RefFKKey(table->GetName(), table->GetOwner(), table->ID()),
          RefFKKey("", "", table->ID())}) {
      auto found = FRefFKCache.find(key);
      if (found == FRefFKCache.end())
        continue;
      for (const TFKCacheEntry& entry : found->second)
        protect(entry.ForeignKey, entry.HolderTable);
    }
    return;
  }
  const auto visit = [&](TForeignKey* fk, TBaseTable* holder) {
    // The cache narrows the candidates, but the full walk below passes every key of the list, so
    // the match on the table is tested here for both routes.
    if (!fk || !FKMatchesTable(fk, table, true))
      return;
    if (Mode == 1 && NameEquals(fk->FKIndex, Name, ignore_case))
      protect(fk, holder);
    if (Mode == 2)
      for (TObject* r : fk->References())
        if (auto* column = dynamic_cast<TBaseColumn*>(r))
          if (NameEquals(column->ColName, Name, ignore_case))
            protect(fk, holder);
  };
  // Every key that FKMatchesTable takes is under one of the table's two cache keys (a name
  // equal but for ASCII case lowers to the same text). Keys of one list are in table order,
  // so one list alone is walked in the order of the full walk; with both, the full walk holds.
  BuildRefFKCache(TableList);
  const auto by_name = FRefFKCache.find(RefFKKey(table->GetName(), table->GetOwner(), table->ID()));
  const auto by_id = FRefFKCache.find(RefFKKey("", "", table->ID()));
  const bool named = by_name != FRefFKCache.end() && !by_name->second.empty();
  const bool numbered = by_id != FRefFKCache.end() && !by_id->second.empty();
  // For example, with five keys filed by name and none by ID, only those five are visited. With
  // keys under both, control falls through to the full walk.
  if (!named || !numbered) {
    if (named || numbered)
      for (const TFKCacheEntry& entry : (named ? by_name : by_id)->second)
        visit(entry.ForeignKey, entry.HolderTable);
    return;
  }
  for (TObject* object : *TableList)
    if (auto* holder = dynamic_cast<TBaseTable*>(object))
      for (TObject* k : holder->ForeignKeys())
        visit(dynamic_cast<TForeignKey*>(k), holder);
}

// Queues only the create side, for source keys in other tables that reference this one. It does
// not drop anything.
void TMakeScriptEngine::RecreateReferencingFKs(TBaseObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FSourceSchema || !FScripter || !FScripter->DependSortCreate())
    return;
  for (TObject* object : FSourceSchema->Tables()) {
    auto* holder = dynamic_cast<TBaseTable*>(object);
    if (!holder)
      continue;
    for (TObject* k : holder->ForeignKeys()) {
      auto* fk = dynamic_cast<TForeignKey*>(k);
      // The second test leaves out self-references, where the key's holder is the table itself.
      // The last one skips holders that are being dropped.
      if (fk && FKMatchesTable(fk, table, true) && !FKMatchesTable(fk, table, false) &&
          IsKeptInTarget(holder, TObjectType::otTable, true))
        ProtectCreate(FScripter->DependSortCreate(), fk, holder, D::tdCreateRefFK);
    }
  }
}

// Lists what refers to Obj according to the target's dependency rows, one entry per row, so an
// object with two rows appears twice. The list is cleared first, and stays empty for a null object
// or without dependency data.
void TMakeScriptEngine::CopyTargetDependencies(const TBaseObject* Obj, TStringList& List,
                                               bool WithNames) {
  List.Clear();
  if (!Obj || !FTargetDepList)
    return;
  for (TObject* object : *FTargetDepList) {
    const auto* row = dynamic_cast<const TDependency*>(object);
    if (!row || row->ReferencedID != Obj->ID())
      continue;
    // With names, the object slot carries the referencing ID as a number cast to a pointer. It
    // must be cast back to an integer and never dereferenced or freed.
    if (WithNames)
      List.AddObject(row->ReferencingName,
                     reinterpret_cast<TObject*>(static_cast<intptr_t>(row->ReferencingID)));
    else
      List.Add(std::to_string(row->ReferencingID));
  }
}

// Turns the referencing IDs into views of the target schema. IDs that belong to no view are passed
// over, and the result is false when none is left.
bool TMakeScriptEngine::DependViews(const TBaseObject* TargetObject, TBaseViewList& ViewList) {
  ViewList.Clear();
  TStringList ids;
  CopyTargetDependencies(TargetObject, ids, false);
  const auto* schema = dynamic_cast<const TBaseSchema*>(FTargetSchema);
  TBaseList* views = schema ? schema->GetViews() : nullptr;
  if (!views)
    return false;
  for (int i = 0; i < ids.Count(); ++i)
    for (TObject* object : *views)
      if (auto* view = dynamic_cast<TBaseObject*>(object))
        if (view->IDAsStr() == ids[i]) {
          ViewList.Add(view);
          break;
        }
  return !ViewList.Empty();
}

// Gets the views that read a table out of its way and queues their source form again. What is
// queued depends on whether the view is itself in the make list and how it compares.
void TMakeScriptEngine::DropDependViews(TBaseObject* ATable) {
  if (!FScripter)
    return;
  TBaseViewList views;
  views.ListName = "internal";
  DependViews(ATable, views);
  for (TObject* object : views) {
    auto* view = dynamic_cast<TBaseObject*>(object);
    // A view without a make item is left alone here.
    TMakeItem* item = view ? FindMakeItem(view, TObjectType::otView, false) : nullptr;
    if (!item)
      continue;
    TBasicObject* source = item->CompareResult ? SourceOf(*item->CompareResult) : nullptr;
    const bool source_view = dynamic_cast<TBaseView*>(source) != nullptr;
    // The view exists only in the target, so it is dropped and not created again.
    if (item->Status == TObjectStatus::osAdded) {
      FScripter->NewScript(nullptr, nullptr, view, nullptr, D::tdDropTmpView, D::tdNone, true);
    } else if (item->Status == TObjectStatus::osModified) {
      if (source_view) {
        FScripter->NewDropScript(view, nullptr, D::tdDropTmpView);
        FScripter->NewCreateScript(source, nullptr, D::tdCreateView);
      }
    } else if (source_view) {
      FScripter->NewDropScript(view, nullptr, D::tdDropTmpView);
      FScripter->NewCreateScript(source, nullptr, D::tdCreateView);
    } else if (TBaseObject* located = LocateSrcObject(view, TObjectType::otView)) {
      FScripter->NewCreateScript(located, nullptr, D::tdCreateView);
    }
  }
}

// Drops each trigger of the target table and queues the source trigger of the same name. A trigger
// that only the source has is not handled here. The result is false on every path, and the third
// argument is not used.
bool TMakeScriptEngine::DependObjectCheck(TBaseObject* SourceObject, TBaseObject* TargetObject,
                                          bool) {
  auto* target = dynamic_cast<TBaseTable*>(TargetObject);
  auto* source = dynamic_cast<TBaseTable*>(SourceObject);
  if (!target || !source || !FScripter)
    return false;
  for (TObject* object : target->Triggers()) {
    auto* trigger = dynamic_cast<TBaseObject*>(object);
    if (!trigger)
      continue;
    FScripter->NewDropScript(trigger, target, D::tdDropTrigger);
    for (TObject* s : source->Triggers())
      if (auto* src_trigger = dynamic_cast<TBaseObject*>(s))
        if (SameText(src_trigger->DisplayName(), trigger->DisplayName()))
          FScripter->NewCreateScript(src_trigger, source, D::tdCreateTrigger);
  }
  return false;
}

// Chooses between altering a view in place, which returns true, and a separate drop and create,
// which returns false. The second is taken when an object found through the drop sorter is itself
// added, removed or rebuilt.
bool TMakeScriptEngine::AlterViewItem(TBaseObject* SourceObject, TBaseObject* TargetObject) {
  TDependSorter2* drop = FScripter ? FScripter->DependSortDrop() : nullptr;
  if (drop && TargetObject && !FScripter->IgnoreDepends) {
    // IgnoreDepends skips this check, and the view is then altered in place whatever happens
    // around it.
    for (const TDependReference* ref :
         drop->FindDependencies(AnsiLowerCase(TargetObject->DisplayName()), true, false)) {
      TCompareResult* r = FindTargetResult(ref->Referencing);
      if (!r)
        continue;
      const bool dropped_or_new =
          r->Status() == TObjectStatus::osAdded || r->Status() == TObjectStatus::osDeleted;
      // An unchanged status overrules the recreate flags, so a flag left on an osSame result does
      // not rebuild the view.
      const bool rebuilt = r->Status() != TObjectStatus::osSame &&
                           (r->GenRecreate || r->ForceTableRecreate || r->ForceDropCreate);
      if (dropped_or_new || rebuilt) {
        // One such dependency is enough, so the first hit queues the pair and returns. Drop and
        // create are separate steps so that other work can be placed between them.
        FScripter->NewScript(nullptr, nullptr, TargetObject, nullptr, D::tdDropView, D::tdNone,
                             false);
        FScripter->NewScript(SourceObject, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateView,
                             false);
        return false;
      }
    }
  }
  if (FScripter)
    FScripter->NewScript(SourceObject, nullptr, TargetObject, nullptr, D::tdNone,
                         D::tdAlterDefView, false);
  return true;
}

// Scripts a view that exists on both sides. ReCreate tells the caller that the view was dropped
// and created as a whole, in which case the differences of its triggers, indexes, properties and
// permissions are not visited.
bool TMakeScriptEngine::ScriptModifiedView(TCompareResult& ResValue, bool& ReCreate) {
  ReCreate = false;
  auto* source = dynamic_cast<TBaseView*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TBaseView*>(TargetOf(ResValue));
  if (!source || !target || !FScripter)
    return false;
  // A change of schema binding goes straight to drop and create, without asking AlterViewItem.
  if (source->SchemaBound != target->SchemaBound) {
    FScripter->NewDropScript(target, nullptr, D::tdDropView);
    FScripter->NewCreateScript(source, nullptr, D::tdCreateView);
    ReCreate = true;
    return true;
  }
  bool answer = false;
  if (ResValue.DefinitionModified || ResValue.Changed("AnsiNulls") || ResValue.Changed("Quoted")) {
    if (!AlterViewItem(source, target)) {
      ReCreate = true;
      return true;
    }
  }
  ForEachSubResult(ResValue, [&](TCompareResult& Sub) {
    TBasicObject* xs = SourceOf(Sub);
    TBasicObject* xt = TargetOf(Sub);
    TBasicObject* any = xs ? xs : xt;
    const bool trigger = dynamic_cast<TTrigger*>(any) != nullptr;
    const bool property = dynamic_cast<TExtendedProperty*>(any) != nullptr;
    const bool permission = dynamic_cast<TPermission*>(any) != nullptr;
    const auto* index = dynamic_cast<TIndex*>(any);
    // SQL Server wants a view's clustered index in place before any other index on it, so
    // clustered and secondary indexes get separate phases in both directions.
    const auto index_phase = [](const TBasicObject* object, bool drop) {
      const auto* i = dynamic_cast<const TIndex*>(object);
      const bool clustered = i && i->IsClustered;
      if (drop)
        return clustered ? D::tdDropViewIndex : D::tdDropViewSecIndex;
      return clustered ? D::tdCreateViewIndex : D::tdCreateSecViewIndex;
    };
    // A sub-object that only the target has is dropped. A kind that is not listed leaves through
    // the return and does not count as scripted.
    if (Sub.Status() == TObjectStatus::osAdded && xt) {
      if (trigger)
        FScripter->NewDropScript(xt, target, D::tdDropViewTrigger);
      else if (property)
        FScripter->NewDropScript(xt, target, D::tdDropProperty);
      else if (permission)
        FScripter->NewDropScript(xt, target, D::tdDropPerm);
      else if (index)
        FScripter->NewDropScript(xt, target, index_phase(xt, true));
      else
        return;
      answer = true;
    } else if (Sub.Status() == TObjectStatus::osDeleted && xs) {
      if (trigger)
        FScripter->NewCreateScript(xs, source, D::tdCreateViewTrigger);
      else if (property)
        FScripter->NewCreateScript(xs, source, D::tdCreateExtProp);
      else if (permission)
        FScripter->NewCreateScript(xs, source, D::tdCreatePerm);
      else if (index)
        FScripter->NewCreateScript(xs, source, index_phase(xs, false));
      else
        return;
      answer = true;
    } else if (Sub.Status() == TObjectStatus::osModified && xs) {
      if (property) {
        FScripter->NewCreateScript(xs, source, D::tdAlterExtProp);
      } else if (permission) {
        FScripter->NewScript(xs, source, xt, target, D::tdNone, D::tdAlterPerm, false);
      } else if (index) {
        // The drop phase follows the target index and the create phase the source index. An index
        // that turns from nonclustered to clustered is dropped under tdDropViewSecIndex and
        // created under tdCreateViewIndex.
        if (xt)
          FScripter->NewDropScript(xt, target, index_phase(xt, true));
        FScripter->NewCreateScript(xs, source, index_phase(xs, false));
      } else if (trigger) {
        FScripter->NewScript(xs, source, xt, target, D::tdDropViewTrigger, D::tdNone, false);
        FScripter->NewScript(xs, source, xt, target, D::tdNone, D::tdCreateViewTrigger, false);
      } else {
        return;
      }
      answer = true;
    }
  });
  // The change flag alone is not enough: the two principals must really differ before an ownership
  // step is added.
  if (ResValue.Changed("Principal") && source->Principal() != target->Principal()) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdCreateAuth, false);
    answer = true;
  }
  return answer;
}

// Drops and creates the schema-bound views above an object, at any depth, because SQL Server
// refuses to change what such a view is bound to. If V1 reads table T and V2 reads V1, a call for
// T queues V1 and then V2.
void TMakeScriptEngine::RecreateDependentSchemaBoundViews(const TBaseObject* Obj) {
  TDependSorter2* drop = FScripter ? FScripter->DependSortDrop() : nullptr;
  if (!drop || !Obj)
    return;
  std::unordered_set<const TBasicObject*> seen;
  std::function<void(const TBaseObject*)> walk = [&](const TBaseObject* object) {
    for (const TDependReference* ref :
         drop->FindReverseDependencies(AnsiLowerCase(object->DisplayName()), true)) {
      TCompareResult* r = FindTargetResult(ref->ReferenceName);
      auto* view = r ? dynamic_cast<TBaseView*>(TargetOf(*r)) : nullptr;
      // The insert into seen comes last, so only views that qualify are marked. A view reached by
      // two paths is queued once, and a cycle ends here. A view without a source side is skipped,
      // as it could not be created again.
      if (!view || !view->SchemaBound || !SourceOf(*r) || !seen.insert(view).second)
        continue;
      FScripter->NewDropScript(view, nullptr, D::tdDropView);
      FScripter->NewCreateScript(SourceOf(*r), nullptr, D::tdCreateView);
      walk(view);
    }
  };
  walk(Obj);
}

// Tells whether an expression calls the named function. Brackets are removed first, so
// "[dbo].[Tax]([Price])" becomes "dbo.Tax(Price)" and contains "dbo.Tax(". The parenthesis keeps
// "dbo.TaxRate(" from matching.
static bool ExpressionUses(const std::string& Expression, const std::string& Name) {
  std::string text;
  for (char c : Expression)
    if (c != '[' && c != ']')
      text += c;
  return ContainsText(text, Name + "(");
}

// Frees a changed function from the computed columns and defaults that call it. Each such column
// is dropped, or just its default, and is queued for creation only when the source has the same
// expression text.
void TMakeScriptEngine::RecreateDependentColumnExpressions(const TBaseObject* Obj) {
  TDependSorter2* drop = FScripter ? FScripter->DependSortDrop() : nullptr;
  TDependSorter2* create = FScripter ? FScripter->DependSortCreate() : nullptr;
  if (!drop || !Obj)
    return;
  const std::string name = Obj->DisplayName();
  for (const TDependReference* ref : drop->FindReverseDependencies(AnsiLowerCase(name), true)) {
    TCompareResult* r = FindTargetResult(ref->ReferenceName);
    // A table that only the target has needs no repair of its columns.
    if (!r || r->Status() == TObjectStatus::osAdded)
      continue;
    auto* target = dynamic_cast<TBaseTable*>(TargetOf(*r));
    auto* source = dynamic_cast<TBaseTable*>(SourceOf(*r));
    if (!target)
      continue;
    for (int i = 0; i < target->Columns().Count(); ++i) {
      auto* c = target->Columns().As<TColumn>(i);
      if (!c)
        continue;
      // Source and target columns are paired by position, and a shorter source table gives null,
      // which leads to a drop without a create.
      TColumn* s = source && i < source->Columns().Count() ? source->Columns().As<TColumn>(i)
                                                            : nullptr;
      if (ExpressionUses(c->ComputedValue(), name)) {
        // The null source column makes DropAndRecreateKey look it up by name, so foreign keys on
        // this column are handled as well.
        DropAndRecreateKey(c, nullptr, source, target,
                           {.KeepPK = true, .WithComputedColumns = true});
        ProtectDrop(drop, c, target, D::tdDropColumn);
        FScripter->NewDropScript(target, target, D::tdUpdateTableDrops);
        // When the text differs, no create is queued here for the column.
        if (s && s->ComputedValue() == c->ComputedValue() && create) {
          ProtectCreate(create, s, source, D::tdCreateColumn);
          FScripter->NewCreateScript(source, source, D::tdUpdateTableCreates);
        }
      } else if (ExpressionUses(c->DefaultValue, name)) {
        DropAndRecreateKey(c, nullptr, source, target,
                           {.KeepPK = true, .WithComputedColumns = true});
        ProtectDrop(drop, c, target, D::tdDropDefault);
        if (s && s->DefaultValue == c->DefaultValue && create)
          ProtectCreate(create, s, source, D::tdCreateDefault);
      }
    }
  }
}

// Feeds the permission differences of one object into the sorters: target-only permissions are
// dropped, changed ones altered and source-only ones created. It returns true in every case, also
// without a script manager.
bool TMakeScriptEngine::CheckAndScriptForPermissionChanges(TCompareResult& ResValue) {
  if (!FScripter)
    return true;
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  auto* source = dynamic_cast<TBaseObject*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TBaseObject*>(TargetOf(ResValue));
  const auto protect = [&](TCompareResult& Sub) {
    if (Sub.Status() == TObjectStatus::osAdded && drop)
      ProtectDrop(drop, TargetOf(Sub), target, D::tdDropPerm);
    else if (Sub.Status() == TObjectStatus::osModified && create)
      ProtectCreate(create, SourceOf(Sub), source, D::tdAlterPerm);
    else if (Sub.Status() == TObjectStatus::osDeleted && create)
      ProtectCreate(create, SourceOf(Sub), source, D::tdCreatePerm);
  };
  // Only the "Permissions" group is visited, so other property differences never reach the lambda.
  ForEachSubResult(ResValue.Properties(), protect, "Permissions");
  return true;
}

} // namespace orv
