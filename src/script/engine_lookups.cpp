// The lookups that every synchronisation engine shares: owner forms, make-list lookups,
// corresponding objects of the other schema and comparison results by name.

#include "script/engine_make_index.h"
#include "script/make_script_engine.h"

#include "compare/compare_results.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/map_list.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

namespace orv {

// Answers questions about names, owners and identity for the engine's scripting code. Lookups in
// the make list go through an index that BuildMakeIndex creates on first use and renews when the
// list's size changes, with keys made of kind, name and owner. Lookups in a schema walk the list
// that ListOfKind picks, and comparison results are reached through a separate map by target name.
// Owners pass through the project's owner map on both sides before they are compared, except where
// a method uses display names or raw owners. A miss is reported as null or a plain yes or no.
static const TBaseObject* AsObject(const TBasicObject* Object) {
  return dynamic_cast<const TBaseObject*>(Object);
}

// Null when there is no project or it has no options. Callers then compare with case and owners
// respected.
static const TBaseCompareOptions* CompareOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetCompareOptions() : nullptr;
}

bool TMakeScriptEngine::NameEquals(const std::string& A, const std::string& B,
                                   bool IgnoreCase) const {
  return IgnoreCase ? AnsiLowerCase(A) == AnsiLowerCase(B) : A == B;
}

// Gives the form of an owner that is used for comparing. It is empty when owners are ignored, the
// bare owner without a map ("dbo"), and the mapped owner with a dot otherwise ("dbo."). Results
// are therefore only comparable with each other, not with a raw owner name. Reverse picks the
// direction of the mapping.
std::string TMakeScriptEngine::MappedOwnerPrefix(const std::string& Owner, bool CaseInsensitive,
                                                 bool Reverse) const {
  const TBaseCompareOptions* compare = CompareOptionsOf(FProject);
  if (compare && compare->IgnoreOwners)
    return {};
  const TMapList* map = ScriptMapList(FProject);
  if (!map)
    return Owner;
  return (Reverse ? map->MappedValue(Owner, CaseInsensitive)
                  : map->MappedTargetValue(Owner, CaseInsensitive)) +
         ".";
}

/// The object a make item stands for: the target when the result has no source.
static const TBaseObject* MakeItemObject(const TMakeItem& Item) {
  const TCompareResult* result = Item.CompareResult;
  if (!result)
    return nullptr;
  if (!SourceOf(*result))
    return AsObject(TargetOf(*result));
  return AsObject(SourceOf(*result));
}

// Freshness is judged by the list's size alone. Items appended during the walk cause a rebuild at
// the next lookup, but a change made to an item in place keeps the keys and the dropped entries
// recorded earlier. The index points at items that FMakeList owns.
void TMakeScriptEngine::BuildMakeIndex() {
  if (FMakeIndex && FMakeIndex->Size == FMakeList.size())
    return;
  FMakeIndex = std::make_unique<TMakeIndex>();
  FMakeIndex->Size = FMakeList.size();
  for (const std::unique_ptr<TMakeItem>& item : FMakeList) {
    const TCompareResult* result = item->CompareResult;
    // emplace keeps the first entry of a key. When owners are ignored, two tables of one name
    // under different owners share a key, and the earlier item in the make list is found.
    if (const TBaseObject* object = MakeItemObject(*item))
      FMakeIndex->ByObject.emplace(
          TMakeIndex::Key(Ord(item->ObjectKind), object->GetName(),
                          MappedOwnerPrefix(object->GetOwner(), false, true)),
          item.get());
    if (!result)
      continue;
    // Tables are indexed once more by each side separately, since a table's source and target may
    // differ in name or owner. These maps hold only tables, so the kind part of the key is fixed
    // at 0.
    if (item->ObjectKind == TObjectType::otTable) {
      if (const TBaseObject* source = AsObject(SourceOf(*result)))
        FMakeIndex->TableBySource.emplace(
            TMakeIndex::Key(0, source->GetName(),
                            MappedOwnerPrefix(source->GetOwner(), false, true)),
            item.get());
      if (const TBaseObject* target = AsObject(TargetOf(*result)))
        FMakeIndex->TableByTarget.emplace(
            TMakeIndex::Key(0, target->GetName(),
                            MappedOwnerPrefix(target->GetOwner(), false, true)),
            item.get());
    }
    // Records what this run removes: target-only objects that are selected for scripting. The key
    // uses the raw owner, not the mapped one, and IsKeptInTarget has to build its key in the same
    // way.
    const TBaseObject* target = AsObject(TargetOf(*result));
    if (target && result->Status() == TObjectStatus::osAdded &&
        (result->Selected() || result->ScriptSelected))
      FMakeIndex->Dropped.emplace(
          TMakeIndex::Key(Ord(target->ObjectType()), target->GetName(), target->GetOwner()),
          true);
  }
}

// Finds the make item of an object by kind, name and mapped owner. The index was built with the
// reverse mapping, so Reverse has to be chosen such that the object's owner comes out in that same
// form.
TMakeItem* TMakeScriptEngine::FindMakeItem(const TBaseObject* Obj, TObjectType Kind,
                                           bool Reverse) {
  if (!Obj)
    return nullptr;
  BuildMakeIndex();
  auto found = FMakeIndex->ByObject.find(TMakeIndex::Key(
      Ord(Kind), Obj->GetName(), MappedOwnerPrefix(Obj->GetOwner(), false, Reverse)));
  return found == FMakeIndex->ByObject.end() ? nullptr : found->second;
}

// True unless the object is among those the run drops. A null object or one that the make list
// does not mention counts as kept. The last argument has no effect.
bool TMakeScriptEngine::IsKeptInTarget(const TBaseObject* Obj, TObjectType Kind, bool) {
  if (!Obj)
    return true;
  BuildMakeIndex();
  return !FMakeIndex->Dropped.count(TMakeIndex::Key(Ord(Kind), Obj->GetName(), Obj->GetOwner()));
}

// An object that is not in the make list counts as unchanged.
bool TMakeScriptEngine::IsObjectChanged(const TBaseObject* Obj, TObjectType Kind, bool Reverse) {
  const TMakeItem* item = FindMakeItem(Obj, Kind, Reverse);
  if (!item || !item->CompareResult)
    return false;
  const TCompareResult& r = *item->CompareResult;
  const TObjectStatus s = item->Status;
  // For kinds other than tables, a modified object counts only if its definition changed, while
  // one that exists on a single side counts at once. A view that differs only in its permissions
  // is thus reported as unchanged.
  if (Kind != TObjectType::otTable)
    return s == TObjectStatus::osModified ? r.DefinitionModified : s != TObjectStatus::osSame;
  if (s == TObjectStatus::osSame)
    return false;
  // A table that differs without any sub-property difference has changed itself. Otherwise a
  // forced rebuild or a changed column or constraint is enough.
  if (!r.SubPropertyModified || r.ForceTableRecreate || r.ColumnModified ||
      r.ConstraintModified)
    return true;
  // Here just sub-properties differ. Without an index or check constraint among them, the table's
  // own definition decides.
  if (!r.IndexModified && !r.CheckConstraintModified)
    return r.DefinitionModified;
  return true;
}

/// Whether the "Indexes" group of Result shows Index unchanged.
static bool IndexGroupUnchanged(const TCompareResult& Result, const TBasicObject* Index,
                                bool BySource) {
  for (TObject* object : Result.Properties()) {
    auto* group = dynamic_cast<TCompareResultGroup*>(object);
    if (!group || group->ObjectType() != "Indexes")
      continue;
    // The totals must be calculated before TotalDifferent is read.
    group->CalcTotals();
    // With no differences in the group, the answer is true without looking for the index itself.
    if (group->TotalDifferent == 0)
      return true;
    // The index is recognised by its address on the chosen side, not by its name, so it must be
    // the very object that the comparison used.
    for (TObject* r : group->Results()) {
      const auto* sub = dynamic_cast<const TCompareResult*>(r);
      if (sub && sub->Status() == TObjectStatus::osSame &&
          (BySource ? SourceOf(*sub) : TargetOf(*sub)) == Index)
        return true;
    }
    // The first group named "Indexes" settles the answer, and a result without such a group gives
    // false.
    return false;
  }
  return false;
}

// Whether a queued step already has this very object as its target side. Without a script manager
// or a list there are no steps, and the answer is false.
static bool StepTargets(const TScriptManager* Scripter, const TBasicObject* Object) {
  const TBaseList* list = Scripter ? Scripter->DependentList() : nullptr;
  if (!list)
    return false;
  for (TObject* object : *list) {
    const auto* item = dynamic_cast<const TDependItem*>(object);
    if (item && item->TgtDepend == Object)
      return true;
  }
  return false;
}

// Looks at a column or index of a source table in the light of what the make list does to that
// table. A null item or table gives false, the opposite of CheckTargetTableItem.
bool TMakeScriptEngine::CheckSourceTableItem(const TBasicObject* Item, const TBaseObject* Table) {
  if (!Item || !Table)
    return false;
  BuildMakeIndex();
  auto found = FMakeIndex->TableBySource.find(TMakeIndex::Key(
      0, Table->GetName(), MappedOwnerPrefix(Table->GetOwner(), false, true)));
  // The table is not part of this run, so the target schema is asked directly. The numbers are
  // TargetHasTableItem's item kinds, 3 for a column and 1 for an index.
  if (found == FMakeIndex->TableBySource.end()) {
    if (dynamic_cast<const TColumn*>(Item))
      return TargetHasTableItem(Item, 3);
    if (dynamic_cast<const TIndex*>(Item))
      return TargetHasTableItem(Item, 1);
    return false;
  }
  const TMakeItem& item = *found->second;
  // The result can be dereferenced without a test, because BuildMakeIndex files only items that
  // have one in this map.
  const TCompareResult& r = *item.CompareResult;
  // A table that is created, dropped or rebuilt as a whole offers no item that stays in place.
  if (item.Status == TObjectStatus::osAdded || item.Status == TObjectStatus::osDeleted ||
      item.ForceRecreate || r.ForceTableRecreate)
    return false;
  if (item.Status == TObjectStatus::osSame || !r.ColumnModified)
    return true;
  if (const auto* column = dynamic_cast<const TColumn*>(Item))
    return !r.Changed(column->ColName);
  if (dynamic_cast<const TIndex*>(Item))
    return !(IndexGroupUnchanged(r, Item, true) && !StepTargets(Scripter(), Item));
  return true;
}

// Whether an item of a target table stays as it is while the script runs. A table outside the make
// list is not touched, so its items stay, and a null argument is answered the same way.
bool TMakeScriptEngine::CheckTargetTableItem(const TBasicObject* Item, const TBaseObject* Table) {
  if (!Item || !Table)
    return true;
  BuildMakeIndex();
  auto found = FMakeIndex->TableByTarget.find(TMakeIndex::Key(
      0, Table->GetName(), MappedOwnerPrefix(Table->GetOwner(), false, true)));
  if (found == FMakeIndex->TableByTarget.end())
    return true;
  const TMakeItem& item = *found->second;
  const TCompareResult& r = *item.CompareResult;
  if (item.Status == TObjectStatus::osAdded || item.Status == TObjectStatus::osDeleted ||
      item.ForceRecreate || r.ForceTableRecreate)
    return false;
  if (item.Status == TObjectStatus::osSame)
    return true;
  // Only a change recorded under this column's own name counts against it, so other changed
  // columns of the table do not matter.
  if (const auto* column = dynamic_cast<const TColumn*>(Item))
    return !r.Changed(column->ColName);
  // An index must be unchanged in the comparison and also not be the target of a step that is
  // already queued. The answer can therefore turn from true to false as more steps are added.
  if (dynamic_cast<const TIndex*>(Item))
    return IndexGroupUnchanged(r, Item, false) && !StepTargets(Scripter(), Item);
  return true;
}

// Picks the schema's list for a kind. A schema that is not a TBaseSchema offers only its tables.
// Null means that there is no such list, also for triggers, which live in their tables and views,
// so callers must test for it.
static const TBaseList* ListOfKind(const TSchema* Schema, TObjectType Kind) {
  const auto* schema = dynamic_cast<const TBaseSchema*>(Schema);
  if (!schema)
    return Kind == TObjectType::otTable && Schema ? &Schema->Tables() : nullptr;
  switch (Kind) {
  case TObjectType::otTable: return &schema->Tables();
  case TObjectType::otView: return schema->GetViews();
  case TObjectType::otSP: return &schema->Procedures();
  case TObjectType::otFunction: return &schema->Functions();
  case TObjectType::otUDT: return &schema->UDTs();
  case TObjectType::otUser: return &schema->Users();
  case TObjectType::otRole: return &schema->Roles();
  case TObjectType::otCatalog: return &schema->Catalogs();
  case TObjectType::otSynonym: return &schema->Synonyms();
  default: return nullptr;
  }
}

// Looks for the same name and mapped owner in the target, with case respected. Reverse applies to
// Obj's owner alone, while the owners of the target's objects are always mapped forward.
bool TMakeScriptEngine::TargetHasObject(const TBaseObject* Obj, TObjectType Kind, bool Reverse) {
  const TBaseList* list = Obj ? ListOfKind(FTargetSchema, Kind) : nullptr;
  if (!list)
    return false;
  const std::string owner = MappedOwnerPrefix(Obj->GetOwner(), false, Reverse);
  for (TObject* object : *list) {
    const auto* item = dynamic_cast<const TBaseObject*>(object);
    if (item && item->GetName() == Obj->GetName() &&
        MappedOwnerPrefix(item->GetOwner(), false, false) == owner)
      return true;
  }
  return false;
}

// Finds the source object that corresponds to Obj. Names and owners are compared in ASCII lower
// case whatever the project's case option says, so "Orders" finds "ORDERS".
TBaseObject* TMakeScriptEngine::LocateSrcObject(const TBaseObject* Obj, TObjectType Kind) {
  if (!Obj || !FSourceSchema)
    return nullptr;
  const std::string name = LowerCaseAscii(Obj->GetName());
  const std::string owner = LowerCaseAscii(MappedOwnerPrefix(Obj->GetOwner(), false, false));
  const auto matches = [&](const TBaseObject& candidate, const std::string& candidate_owner) {
    return LowerCaseAscii(candidate.GetName()) == name &&
           LowerCaseAscii(MappedOwnerPrefix(candidate_owner, false, false)) == owner;
  };
  // Triggers are compared by the owner of the table or view that holds them. Tables are searched
  // first, then views, then the DDL triggers.
  if (Kind == TObjectType::otTrigger) {
    const auto* schema = dynamic_cast<const TBaseSchema*>(FSourceSchema);
    for (TObject* object : FSourceSchema->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(object))
        for (TObject* t : table->Triggers())
          if (auto* trigger = dynamic_cast<TBaseObject*>(t))
            if (matches(*trigger, table->GetOwner()))
              return trigger;
    if (!schema)
      return nullptr;
    if (TBaseList* views = schema->GetViews())
      for (TObject* object : *views)
        if (auto* view = dynamic_cast<TBaseView*>(object))
          for (TObject* t : view->Triggers())
            if (auto* trigger = dynamic_cast<TBaseObject*>(t))
              if (matches(*trigger, view->GetOwner()))
                return trigger;
    // DDL triggers have no holding object here, so the name alone decides.
    for (TObject* object : schema->DDLTriggers())
      if (auto* trigger = dynamic_cast<TBaseObject*>(object))
        if (LowerCaseAscii(trigger->GetName()) == name)
          return trigger;
    return nullptr;
  }
  const TBaseList* list = ListOfKind(FSourceSchema, Kind);
  if (!list)
    return nullptr;
  for (TObject* object : *list)
    if (auto* item = dynamic_cast<TBaseObject*>(object))
      if (matches(*item, item->GetOwner()))
        return item;
  return nullptr;
}

// Resolves one end of a dependency row in the chosen schema. FromSource must name the schema the
// row came from, since the ID is looked up only there.
TBaseObject* TMakeScriptEngine::FindObjectByID(const TDependency* Dep, bool FromSource,
                                               bool Referenced) {
  const TSchema* schema = FromSource ? FSourceSchema : FTargetSchema;
  if (!Dep || !schema)
    return nullptr;
  const int32_t id = Referenced ? Dep->ReferencedID : Dep->ReferencingID;
  // The order matters when two kinds share an ID: a table with ID 5 is returned before a user with
  // ID 5.
  for (TObjectType kind : {TObjectType::otTable, TObjectType::otView, TObjectType::otSP,
                           TObjectType::otFunction, TObjectType::otUDT, TObjectType::otUser,
                           TObjectType::otRole, TObjectType::otSynonym})
    if (const TBaseList* list = ListOfKind(schema, kind))
      for (TObject* object : *list)
        if (auto* item = dynamic_cast<TBaseObject*>(object))
          if (item->ID() == id)
            return item;
  return nullptr;
}

// Finds the source table for a target table by name and mapped owner, with case following the
// project's option.
TBaseObject* TMakeScriptEngine::LocateSrcTable(TBaseObject* Obj) {
  if (!Obj || !FSourceSchema)
    return nullptr;
  const TBaseCompareOptions* compare = CompareOptionsOf(FProject);
  const bool ignore_case = compare && compare->IgnoreObjectNameCase;
  const TMapList* map = ScriptMapList(FProject);
  const auto owner_form = [&](const std::string& owner) {
    const std::string mapped = map ? map->MappedValue(owner, ignore_case) : owner;
    return ignore_case ? AnsiLowerCase(mapped) : mapped;
  };
  const std::string name = ignore_case ? AnsiLowerCase(Obj->GetName()) : Obj->GetName();
  const std::string owner = owner_form(Obj->GetOwner());
  for (TObject* object : FSourceSchema->Tables()) {
    auto* table = dynamic_cast<TBaseObject*>(object);
    if (!table)
      continue;
    const std::string table_name =
        ignore_case ? AnsiLowerCase(table->GetName()) : table->GetName();
    if (table_name == name && owner_form(table->GetOwner()) == owner)
      return table;
  }
  // Without a match, Obj itself is returned as long as the run does not drop it. A non-null answer
  // may therefore be the target's own table, and callers cannot take it as proof that the source
  // has one.
  return IsKeptInTarget(Obj, TObjectType::otTable, false) ? Obj : nullptr;
}

// Finds the target column of the same name in the table of the same display name. Owner mapping
// plays no part here.
TColumn* TMakeScriptEngine::LocateTgtColumn(const TColumn* Col) {
  if (!Col || !Col->InTable || !FTargetSchema)
    return nullptr;
  const TBaseCompareOptions* compare = CompareOptionsOf(FProject);
  const bool ignore_case = compare && compare->IgnoreObjectNameCase;
  const std::string table_name = Col->InTable->DisplayName();
  for (TObject* object : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(object);
    if (!table || !NameEquals(table->DisplayName(), table_name, ignore_case))
      continue;
    for (TObject* c : table->Columns())
      if (auto* column = dynamic_cast<TColumn*>(c))
        if (NameEquals(column->ColName, Col->ColName, ignore_case))
          return column;
    // The first table with the right name settles the search, even if it lacks the column.
    return nullptr;
  }
  return nullptr;
}

// Whether the target has an item of the same name in the corresponding table. ItemKind 1 or 2 asks
// for an index and 3 for a column, and a kind that does not fit the item's type finds nothing. A
// null item gives true, but an item without a parent table gives false.
bool TMakeScriptEngine::TargetHasTableItem(const TBasicObject* Item, int ItemKind) {
  if (!Item)
    return true;
  const TBaseObject* parent = nullptr;
  const auto* index = dynamic_cast<const TIndex*>(Item);
  const auto* column = dynamic_cast<const TColumn*>(Item);
  if (index)
    parent = index->InTableView;
  else if (column)
    parent = column->InTable;
  if (!parent || !FTargetSchema)
    return false;
  const TMapList* map = ScriptMapList(FProject);
  const auto owner_form = [map](const std::string& owner) {
    return map ? map->MappedTargetValue(owner, false) : owner;
  };
  const std::string owner = owner_form(parent->GetOwner());
  for (TObject* object : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(object);
    if (!table || table->GetName() != parent->GetName() ||
        owner_form(table->GetOwner()) != owner)
      continue;
    if ((ItemKind == 1 || ItemKind == 2) && index) {
      for (TObject* i : table->Indexes())
        if (auto* candidate = dynamic_cast<TIndex*>(i))
          if (candidate->IndexName() == index->IndexName())
            return true;
    } else if (ItemKind == 3 && column) {
      for (TObject* c : table->Columns())
        if (auto* candidate = dynamic_cast<TColumn*>(c))
          if (candidate->ColName == column->ColName)
            return true;
    }
  }
  return false;
}

// Finds the key of the same display name in Table, with case respected. Callers use it to go from
// a target key to its source counterpart.
TForeignKey* TMakeScriptEngine::FindTableFK(const TForeignKey* FK, const TBaseTable* Table) {
  if (!FK || !Table)
    return nullptr;
  for (TObject* object : Table->ForeignKeys())
    if (auto* key = dynamic_cast<TForeignKey*>(object))
      if (key->DisplayName() == FK->DisplayName())
        return key;
  return nullptr;
}

// With Referenced set, tests whether the key points at Table, otherwise whether Table holds it. A
// self-referencing key passes both tests, which is how RecreateReferencingFKs leaves it out.
bool TMakeScriptEngine::FKMatchesTable(const TForeignKey* FK, const TBaseTable* Table,
                                       bool Referenced) {
  if (!FK || !Table)
    return false;
  if (Referenced) {
    // The ID is used only when the key has no name for the referenced table. A key that has the
    // name but a different owner fails, even if the ID is equal.
    if (!FK->RefTableName.empty())
      return SameText(FK->RefTableName, Table->GetName()) &&
             SameText(FK->RefTableOwner, Table->GetOwner());
    return FK->RefTableID == Table->ID();
  }
  return FK->FKTable && SameText(FK->FKTable->GetName(), Table->GetName()) &&
         SameText(FK->FKTable->GetOwner(), Table->GetOwner());
}

TColumn* TMakeScriptEngine::FindCol(const TColumn* FC, const TBaseTable* Table) const {
  if (!FC || !Table)
    return nullptr;
  const TBaseCompareOptions* compare = CompareOptionsOf(FProject);
  const bool ignore_case = compare && compare->IgnoreObjectNameCase;
  for (TObject* object : Table->Columns())
    if (auto* column = dynamic_cast<TColumn*>(object))
      if (NameEquals(column->ColName, FC->ColName, ignore_case))
        return column;
  return nullptr;
}

// Finds the entry of a group that concerns the same object as CheckItem, on the target or source
// side as AsTgt says. Objects are compared by address, so an equal object from another load of the
// schema does not match.
TCompareResult* TMakeScriptEngine::GetCompResult(TCompareResultGroup* ColNameProps,
                                                 const TCompareResult* CheckItem,
                                                 bool AsTgt) const {
  if (!ColNameProps || !CheckItem)
    return nullptr;
  const TBasicObject* wanted = AsTgt ? TargetOf(*CheckItem) : SourceOf(*CheckItem);
  if (!wanted)
    return nullptr;
  for (TObject* object : ColNameProps->Results())
    if (auto* result = dynamic_cast<TCompareResult*>(object))
      if ((AsTgt ? TargetOf(*result) : SourceOf(*result)) == wanted)
        return result;
  return nullptr;
}

// Finds a comparison result by the display name of its target object, whatever the case.
// Source-only results are never found, since they have no target name.
TCompareResult* TMakeScriptEngine::FindTargetResult(const std::string& Name) {
  auto* project = dynamic_cast<TSchemaCompareProject*>(FProject);
  if (!project)
    return nullptr;
  // The map is built on the first call and kept, even when it came out empty. Results that are
  // added or replaced later are not seen until the map is reset.
  if (!FTargetCompareLookup) {
    FTargetCompareLookup = std::make_unique<std::unordered_map<std::string, TCompareResult*>>();
    auto* results = dynamic_cast<TCompareResults*>(project->CompareResults());
    if (results)
      for (TObject* g : results->ResultGroups())
        if (auto* group = dynamic_cast<TCompareResultGroup*>(g))
          for (TObject* r : group->Results())
            if (auto* result = dynamic_cast<TCompareResult*>(r))
              if (const TBaseObject* target = AsObject(TargetOf(*result)))
                FTargetCompareLookup->emplace(AnsiLowerCase(target->DisplayName()), result);
  }
  auto found = FTargetCompareLookup->find(AnsiLowerCase(Name));
  return found == FTargetCompareLookup->end() ? nullptr : found->second;
}

} // namespace orv
