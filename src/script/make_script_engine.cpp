/*
 * Holds the state of a script run and works out what goes into it and in which order. SetProject
 * binds the schemas and dependency lists and passes them on to the script manager. CreateNeedList
 * indexes the comparison results by object ID, follows the dependency rows from the selected
 * results and marks the further results the script needs. PreparePrimary turns the selected start
 * results into a sorted make list. The engine owns the alerts and the dependent list while the
 * manager only receives pointers to them, so they are handed over again whenever either side is
 * replaced.
 */
#include "script/make_script_engine.h"

#include "script/engine_make_index.h"

#include "compare/compare_results.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/extended_property.h"
#include "model/index.h"
#include "model/map_list.h"
#include "model/routines.h"
#include "model/schema.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace orv {

TMakeScriptEngine::TMakeScriptEngine(TPreferences* ASysSettings)
    : FDependentList(std::make_unique<TBaseList>()),
      FNewSchemaList(std::make_unique<TBaseViewList>()), FSystemSettings(ASysSettings) {
  FDependentList->ListName = "List of Dropped Dependents";
  FNewSchemaList->ListName = "List of New Needed Schema";
}

TMakeScriptEngine::~TMakeScriptEngine() {
  ClearRefFKCache();
  ClearMakeLists();
  // The manager refers to the step list; it goes first.
  FScripter.reset();
}

// FTargetList holds the unchanged results, keyed by the target object's ID as text. A hit means
// there is nothing to script for that ID. Filled by CreateNeedList; null for an unknown ID.
TCompareResult* TMakeScriptEngine::FindInTargetList(const std::string& ID) const {
  auto found = FTargetList.find(ID);
  return found == FTargetList.end() ? nullptr : found->second;
}

// FGenList holds the results that would be created or altered, keyed by the source object's ID as
// text.
TCompareResult* TMakeScriptEngine::FindInGenList(const std::string& ID) const {
  auto found = FGenList.find(ID);
  return found == FGenList.end() ? nullptr : found->second;
}

// Takes ownership and hands the new manager everything the engine already holds. The alert list
// may still be null here; CreateAlerts passes it on later, so the two calls work in either order.
// Passing null just destroys the old manager.
void TMakeScriptEngine::SetScripter(std::unique_ptr<TScriptManager> Value) {
  FScripter = std::move(Value);
  if (!FScripter)
    return;
  FScripter->SetDependentList(FDependentList.get());
  FScripter->SetAlerts(FAlerts.get());
  FScripter->SetSourceDependents(FSourceDepList);
  FScripter->SetTargetDependents(FTargetDepList);
}

// An existing list is emptied, not replaced, so pointers to it stay valid.
void TMakeScriptEngine::CreateAlerts() {
  if (FAlerts)
    FAlerts->Clear();
  else
    FAlerts = std::make_unique<TAlertList>();
  if (FScripter)
    FScripter->SetAlerts(FAlerts.get());
}

// The manager lets go of the list first, because the caller owns it afterwards and may free it.
// FAlerts is null from then on until CreateAlerts or SetAlerts makes a new one.
std::unique_ptr<TAlertList> TMakeScriptEngine::TakeAlerts() {
  if (FScripter)
    FScripter->DetachAlerts();
  return std::move(FAlerts);
}

void TMakeScriptEngine::SetAlerts(const TAlertList* Value) {
  if (!Value) {
    // Whoever wanted the list took it with TakeAlerts; one left here is freed.
    if (FScripter)
      FScripter->DetachAlerts();
    FAlerts.reset();
    return;
  }
  // The entries are added to the engine's own list. Value must be a different list, since
  // CreateAlerts empties the current one before anything is read from Value.
  CreateAlerts();
  FAlerts->AddList(Value);
}

void TMakeScriptEngine::SetCancelScript(bool Value) {
  FCancelScript.store(Value);
  if (FScripter)
    FScripter->SetCancelScript(true);
}

// Rebinds the engine to another project, or to none. Caches and pointers taken from the old
// project are dropped first, then the new ones are read, and the manager is told last, so both
// work from the same dependency lists.
void TMakeScriptEngine::SetProject(TBaseProject* Value) {
  FTargetCompareLookup.reset();
  ClearRefFKCache();
  FProject = Value;
  // Nothing of a previous project may stay bound: its schemas (and their dependency lists) are
  // freed with it, and a project without a target must not read the old target's rows.
  FNewSchemaList->Clear();
  FSourceSchema = nullptr;
  FTargetSchema = nullptr;
  FSourceDepList = nullptr;
  FTargetDepList = nullptr;
  if (!Value) {
    if (FScripter) {
      FScripter->SetSourceDependents(nullptr);
      FScripter->SetTargetDependents(nullptr);
    }
    return;
  }
  if (auto* compare = dynamic_cast<TSchemaCompareProject*>(Value)) {
    FSourceSchema = compare->SourceSchema();
    FTargetSchema = compare->TargetSchema();
    if (FSourceSchema)
      FSourceDepList = &FSourceSchema->ComplexDependencyList();
    if (FTargetSchema)
      FTargetDepList = &FTargetSchema->ComplexDependencyList();
  } else {
    // Any other kind of project has a source side only. The target list stays null, and the
    // manager receives that null below in place of the previous project's list.
    FSourceSchema = Value->SourceSchema();
    FTargetSchema = nullptr;
    if (FSourceSchema)
      FSourceDepList = &FSourceSchema->ComplexDependencyList();
  }
  if (FScripter) {
    FScripter->SetSourceDependents(FSourceDepList);
    FScripter->SetTargetDependents(FTargetDepList);
  }
}

// Gives the owner name an object has on the target side. The result is empty both for an object
// without an owner and when owners are ignored. Without a map list the object's own owner comes
// back unchanged.
std::string TMakeScriptEngine::TargetOwnerOf(const TBaseObject& Object) const {
  const TBaseCompareOptions* compare =
      FProject && FProject->Options() ? FProject->Options()->GetCompareOptions() : nullptr;
  if (Object.GetOwner().empty() || (compare && compare->IgnoreOwners))
    return {};
  // The writers name the owner through the map list this way, ignoring case.
  const TMapList* map = ScriptMapList(FProject);
  return map ? map->Mapped(Object.GetOwner(), /*IgnoreCase=*/true) : Object.GetOwner();
}

// FTargetList and FGenList are not touched here; CreateNeedList empties those itself before it
// fills them.
void TMakeScriptEngine::ClearMakeLists() {
  FNeedList.clear();
  FMakeList.clear();
  FMakeIndex.reset();
}

// Prepares a run and writes no script text itself: the text buffers are emptied, a cancel left
// from an earlier run is lowered, and the name-case option is read afresh from the project.
void TMakeScriptEngine::GenerateScript() {
  FScript.Clear();
  FPreScript.Clear();
  FPostScript.Clear();
  FCancelScript.store(false);
  const TBaseCompareOptions* compare =
      FProject && FProject->Options() ? FProject->Options()->GetCompareOptions() : nullptr;
  IgnoreNCase = compare && compare->IgnoreObjectNameCase;
}

// Same preparation as GenerateScript, except that the cancel flag is left alone: a cancel already
// raised stays raised.
void TMakeScriptEngine::GenerateSingleScript() {
  FScript.Clear();
  FPreScript.Clear();
  FPostScript.Clear();
  const TBaseCompareOptions* compare =
      FProject && FProject->Options() ? FProject->Options()->GetCompareOptions() : nullptr;
  IgnoreNCase = compare && compare->IgnoreObjectNameCase;
}

std::string TMakeScriptEngine::Generate_DBCreateScript(const std::string& Details) {
  if (!FScripter)
    return {};
  FScripter->BasicMode = false;
  return FScripter->Describe_CreateDB(Details);
}

// Undoes the marks that building the need list leaves on a group's results. The user's own choice,
// read through Selected(), is not changed here, and neither are sub-results.
void TMakeScriptEngine::ResetSelected(TCompareResultGroup* Group) {
  if (!Group)
    return;
  for (TObject* object : Group->Results()) {
    auto* result = dynamic_cast<TCompareResult*>(object);
    if (!result)
      continue;
    result->ScriptSelected = false;
    result->SetGenStatus(TObjectStatus::osSame);
    result->GenRecreate = false;
  }
}

void TMakeScriptEngine::SendProcessMsg(const std::string& Msg, int32_t Item, int32_t Total) {
  if (!OnProcess)
    return;
  TRunStatus status = TRunStatus::rsProgress;
  OnProcess(Msg, Item, Total, status);
}

void TMakeScriptEngine::MergeAlertsToNotes(TStringList& Notes) {
  const TAlertList* alerts = FScripter ? FScripter->Alerts() : nullptr;
  if (!alerts)
    return;
  // The 1 is a bare marker in the object slot, not an address. Code reading Notes must neither
  // dereference nor free it.
  for (int i = 0; i < alerts->Count(); ++i)
    Notes.AddObject(alerts->Items(i)->Msg, reinterpret_cast<TObject*>(1));
}

void TMakeScriptEngine::DropObjectTriggers(TBaseObject* Obj) {
  TBaseList* triggers = nullptr;
  if (auto* table = dynamic_cast<TBaseTable*>(Obj))
    triggers = &table->Triggers();
  else if (auto* view = dynamic_cast<TBaseView*>(Obj))
    triggers = &view->Triggers();
  if (!triggers || !FScripter)
    return;
  for (TObject* trigger : *triggers)
    FScripter->NewDropScript(dynamic_cast<TBasicObject*>(trigger), Obj, TDescription::tdDropTrigger);
}

// Scripts what can change on a trigger without recreating it: its enabled state and its extended
// properties. True means the enabled state was the only difference. False from the first test
// means nothing was queued, but false from the last line can come after steps were queued.
bool TMakeScriptEngine::ScriptTriggerInPlace(TCompareResult& Result, TTrigger* Source,
                                             TTrigger* Target) {
  using D = TDescription;
  using S = TObjectStatus;
  if (!FScripter || Result.DefinitionModified || !Source || !Target)
    return false;
  if (Source->Enabled != Target->Enabled)
    FScripter->NewScript(Source, nullptr, Target, nullptr, D::tdNone,
                         Source->Enabled ? D::tdEnableTrigger : D::tdDisableTrigger, false);
  ForEachSubResult(Result, [&](TCompareResult& Sub) {
    // Statuses are seen from the target: osAdded is a property only the target has, so it is
    // dropped, and osDeleted is one only the source has, so it is created. The rest of this code
    // reads the two statuses the same way.
    if (Sub.Status() == S::osAdded && dynamic_cast<TExtendedProperty*>(TargetOf(Sub)))
      FScripter->NewDropScript(TargetOf(Sub), Target, D::tdDropProperty);
    else if (Sub.Status() == S::osDeleted && dynamic_cast<TExtendedProperty*>(SourceOf(Sub)))
      FScripter->NewCreateScript(SourceOf(Sub), Source, D::tdCreateExtProp);
    else if (Sub.Status() == S::osModified && dynamic_cast<TExtendedProperty*>(SourceOf(Sub)))
      FScripter->NewCreateScript(SourceOf(Sub), Source, D::tdAlterExtProp);
  });
  return Result.OnlyChanged("Enabled");
}

void TMakeScriptEngine::ClearRefFKCache() {
  FRefFKCacheSource = nullptr;
  FRefFKCache.clear();
  FTargetFKNamesSource = nullptr;
  FTargetFKNames.clear();
}

// Queues what belongs to a new table beside its columns. Triggers go straight to the manager,
// while check constraints, properties and permissions pass through the create sorter and are left
// out when there is none.
void TMakeScriptEngine::ScriptNewTableSubItems(TBaseObject* Table) {
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FScripter)
    return;
  TDependSorter2* sorter = FScripter->DependSortCreate();
  const auto protect = [&](TBaseList& list, TDescription action) {
    if (!sorter)
      return;
    for (TObject* object : list)
      ProtectCreate(sorter, dynamic_cast<TBasicObject*>(object), table, action);
  };
  protect(table->CheckConstraints(), TDescription::tdCreateTableItem);
  for (TObject* trigger : table->Triggers())
    FScripter->NewCreateScript(dynamic_cast<TBasicObject*>(trigger), table,
                               TDescription::tdCreateTrigger);
  protect(table->Properties(), TDescription::tdCreateExtProp);
  protect(table->Permissions(), TDescription::tdCreatePerm);
}

// ---- Need list -----------------------------------------------------------------------------

namespace {

const TBaseObject* AsObject(const TBasicObject* Object) {
  return dynamic_cast<const TBaseObject*>(Object);
}

bool IsSchemaResult(const TCompareResult& Result, bool BySource) {
  const TBaseObject* object = AsObject(BySource ? SourceOf(Result) : TargetOf(Result));
  return object && object->ScriptClass() == "TSQLSvrDBSchemaScript";
}

// A forced rebuild counts as a change only on request: GatherNeeds asks for it on the source side
// and not on the target side.
bool AnyChange(const TCompareResult& R, bool WithRecreate) {
  return R.ColumnModified || (WithRecreate && R.ForceTableRecreate) || R.ConstraintModified ||
         R.IndexModified || R.CheckConstraintModified || R.DefinitionModified;
}

template <class F> void ForEachResult(TCompareResultGroup& Group, F Fn) {
  for (TObject* object : Group.Results())
    if (auto* result = dynamic_cast<TCompareResult*>(object))
      Fn(*result);
}

/// The working lists of one need-list build.
struct TNeedBuild {
  TMakeScriptEngine& Engine;
  // These three refer to the engine's own members, so what is collected here outlives the build
  // and is what FindInTargetList and FindInGenList search.
  std::unordered_map<std::string, TCompareResult*>& TargetList;
  std::unordered_map<std::string, TCompareResult*>& GenList;
  std::vector<std::unique_ptr<TMakeItem>>& NeedList;
  // Results with a target object that are modified or, if drops are allowed, to be dropped, keyed
  // by target ID.
  std::unordered_map<std::string, TCompareResult*> Tgt;
  std::unordered_map<std::string, TCompareResult*> SrcSchemas, DropSchemas;
  // Owners met while gathering, keyed in lower case with the original spelling kept beside it.
  // SchemaPass uses them to find schemas the script also needs.
  std::map<std::string, std::pair<std::string, TCompareResult*>> SrcOwners, TgtOwners;
  std::unordered_map<int32_t, std::vector<const TDependency*>> SrcByReferencing;
  std::unordered_map<std::string, std::vector<const TDependency*>> SrcByReferencingName;
  std::unordered_map<int32_t, std::vector<const TDependency*>> TgtByReferencing, TgtByReferenced;
  bool AllowDrops;

  static void Keep(std::unordered_map<std::string, TCompareResult*>& Map, const std::string& Key,
                   TCompareResult* Result) {
    // emplace leaves an existing entry alone, so the first result seen for a key wins.
    Map.emplace(Key, Result);
  }
  static TCompareResult* Get(const std::unordered_map<std::string, TCompareResult*>& Map,
                             const std::string& Key) {
    auto found = Map.find(Key);
    return found == Map.end() ? nullptr : found->second;
  }

  // Setting ScriptSelected is also what stops a second marking. The callers test it first, so
  // objects that depend on each other in a circle are each added once.
  void Mark(TCompareResult& R) {
    auto item = std::make_unique<TMakeItem>();
    item->CompareResult = &R;
    NeedList.push_back(std::move(item));
    R.ScriptSelected = true;
    R.SetGenStatus(R.Status());
    R.GenRecreate = false;
  }

  void RecordOwner(std::map<std::string, std::pair<std::string, TCompareResult*>>& Owners,
                   const TBasicObject* Object, TCompareResult* R) {
    const TBaseObject* object = AsObject(Object);
    if (!object)
      return;
    const std::string owner = object->GetOwner();
    Owners.emplace(AnsiLowerCase(owner), std::make_pair(owner, R));
  }

  // Files a result and its sub-results under the lookup its status calls for. Unchanged ones go to
  // TargetList, new and modified ones to GenList by source ID, and modified ones also to Tgt by
  // target ID. Target-only results enter Tgt only when drops are allowed; otherwise no later step
  // can pick them up.
  void Index(TCompareResult& R) {
    const TBaseObject* source = AsObject(SourceOf(R));
    const TBaseObject* target = AsObject(TargetOf(R));
    if (R.Status() == TObjectStatus::osSame) {
      if (target && !target->IDAsStr().empty()) {
        Keep(TargetList, target->IDAsStr(), &R);
        ForEachSubResult(R, [this](TCompareResult& sub) { Index(sub); });
      }
      return;
    }
    if ((R.Status() == TObjectStatus::osDeleted || R.Status() == TObjectStatus::osModified) &&
        source) {
      if (IsSchemaResult(R, true))
        Keep(SrcSchemas, AnsiLowerCase(source->DisplayName()), &R);
      if (!source->IDAsStr().empty())
        Keep(GenList, source->IDAsStr(), &R);
      if (target) {
        if (target->IDAsStr().empty())
          return;
        Keep(Tgt, target->IDAsStr(), &R);
      }
      ForEachSubResult(R, [this](TCompareResult& sub) { Index(sub); });
      return;
    }
    if (AllowDrops && R.Status() == TObjectStatus::osAdded && target &&
        !target->IDAsStr().empty()) {
      if (IsSchemaResult(R, false))
        Keep(DropSchemas, AnsiLowerCase(target->DisplayName()), &R);
      Keep(Tgt, target->IDAsStr(), &R);
      ForEachSubResult(R, [this](TCompareResult& sub) { Index(sub); });
    }
  }

  // Marks what a result directly relies on. Suppose new view 20 reads new table 10: the row with
  // ReferencingID 20 gives ReferencedID 10, GenList finds the table, and it is marked even though
  // the user did not select it. Deeper levels are left to the loop at the end of CreateNeedList.
  void GatherNeeds(TCompareResult& R) {
    std::vector<std::string> ids;
    std::unordered_set<std::string> seen;
    const auto add_id = [&](int32_t id) {
      std::string text = std::to_string(id);
      if (seen.insert(text).second)
        ids.push_back(text);
    };
    if (const TBaseObject* source = AsObject(SourceOf(R))) {
      // Schemas are looked up the other way round: rows are found by the schema's principal in
      // ReferencingName and give the referencing ID. Any other object is found by its own ID and
      // gives the referenced one.
      if (IsSchemaResult(R, true)) {
        auto found = SrcByReferencingName.find(source->Principal());
        if (found != SrcByReferencingName.end())
          for (const TDependency* row : found->second)
            add_id(row->ReferencingID);
      } else {
        auto found = SrcByReferencing.find(source->ID());
        if (found != SrcByReferencing.end())
          for (const TDependency* row : found->second)
            add_id(row->ReferencedID);
      }
    }
    for (const std::string& id : ids) {
      if (Get(TargetList, id))
        continue;
      TCompareResult* n = Get(GenList, id);
      if (!n || n->Selected() || n->ScriptSelected)
        continue;
      // An object only the source has is needed in any case; a modified one only if something
      // scriptable differs.
      if (n->Status() != TObjectStatus::osDeleted && !AnyChange(*n, true))
        continue;
      Mark(*n);
      RecordOwner(SrcOwners, SourceOf(*n), n);
    }
    // Recorded even when nothing else was needed, because the object's own schema may have to be
    // created first.
    RecordOwner(SrcOwners, SourceOf(R), &R);
    if (R.Status() != TObjectStatus::osModified)
      return;
    const TBaseObject* target = AsObject(TargetOf(R));
    if (!target)
      return;
    auto found = TgtByReferencing.find(target->ID());
    if (found == TgtByReferencing.end())
      return;
    for (const TDependency* row : found->second) {
      const std::string id = std::to_string(row->ReferencedID);
      if (Get(TargetList, id))
        continue;
      TCompareResult* n = Get(Tgt, id);
      if (!n || n->Selected() || n->ScriptSelected || !AnyChange(*n, false))
        continue;
      Mark(*n);
      RecordOwner(TgtOwners, TargetOf(*n), n);
    }
  }

  // The opposite direction to GatherNeeds: marks results whose target object refers to this one.
  // There is no test for what changed in them, because they are affected by the change or drop of
  // the object they use.
  void GatherDependants(TCompareResult& R) {
    const TBaseObject* target = AsObject(TargetOf(R));
    if (!target)
      return;
    auto found = TgtByReferenced.find(target->ID());
    if (found == TgtByReferenced.end())
      return;
    for (const TDependency* row : found->second) {
      const std::string id = std::to_string(row->ReferencingID);
      if (Get(TargetList, id))
        continue;
      TCompareResult* n = Get(Tgt, id);
      if (!n || n->Selected() || n->ScriptSelected)
        continue;
      Mark(*n);
      RecordOwner(TgtOwners, TargetOf(*n), n);
    }
  }

  // Marks the schemas that the recorded owners rely on. A schema row counts when its
  // ReferencedName equals an owner, ignoring case, and a result for that schema is in Schemas.
  void SchemaPass(const TSchema* Schema,
                  std::map<std::string, std::pair<std::string, TCompareResult*>>& Owners,
                  std::unordered_map<std::string, TCompareResult*>& Schemas, bool SourceSide) {
    const TBaseList* rows = Schema ? Schema->SchemaDependList() : nullptr;
    if (!rows || Owners.empty())
      return;
    std::string remembered;
    for (TObject* object : *rows) {
      const auto* row = dynamic_cast<const TDependency*>(object);
      if (!row)
        continue;
      const std::string referenced = AnsiLowerCase(row->ReferencedName);
      for (auto& [lower_owner, entry] : Owners) {
        // Skips the owner matched last, which saves repeating the lookup for a run of rows naming
        // the same schema.
        if (referenced != lower_owner || lower_owner == remembered)
          continue;
        TCompareResult* s = Get(Schemas, referenced);
        if (!s)
          continue;
        remembered = lower_owner;
        if (s->Selected() || s->ScriptSelected ||
            (SourceSide && s->Status() == TObjectStatus::osSame))
          continue;
        Mark(*s);
        // This can add entries to the very owner map being walked. std::map keeps iterators and
        // references valid on insertion; an unordered_map could rehash and break the loop.
        GatherNeeds(*s);
      }
    }
  }
};

} // namespace

// Extends the user's selection to everything the script needs. It works in stages that build on
// each other: dependency lookups, result index, direct needs and dependants, schemas, then
// repeated expansion. New items are appended to FNeedList, which is not emptied here.
void TMakeScriptEngine::CreateNeedList(TCompareResults& ResultsList) {
  FTargetList.clear();
  FGenList.clear();
  TNeedBuild build{*this, FTargetList, FGenList, FNeedList, {}, {}, {}, {}, {}, {}, {}, {}, {},
                   AllowDrops};
  if (FSourceDepList)
    for (TObject* object : *FSourceDepList)
      if (const auto* row = dynamic_cast<const TDependency*>(object)) {
        build.SrcByReferencing[row->ReferencingID].push_back(row);
        build.SrcByReferencingName[row->ReferencingName].push_back(row);
      }
  if (FTargetDepList)
    for (TObject* object : *FTargetDepList)
      if (const auto* row = dynamic_cast<const TDependency*>(object)) {
        build.TgtByReferencing[row->ReferencingID].push_back(row);
        build.TgtByReferenced[row->ReferencedID].push_back(row);
      }

  // All groups are indexed before any gathering starts, since a needed object may sit in a later
  // group than the one that needs it.
  for (TObject* object : ResultsList.ResultGroups())
    if (auto* group = dynamic_cast<TCompareResultGroup*>(object))
      ForEachResult(*group, [&](TCompareResult& r) { build.Index(r); });

  for (TObject* object : ResultsList.ResultGroups()) {
    auto* group = dynamic_cast<TCompareResultGroup*>(object);
    if (!group)
      continue;
    ForEachResult(*group, [&](TCompareResult& r) {
      const bool selected = r.Selected() || r.ScriptSelected;
      // A new object normally counts only if the user selected it. User types also count when just
      // marked for the script, and in the modified case below tables do too.
      if (r.Status() == TObjectStatus::osDeleted && SourceOf(r) &&
          (r.Selected() || (r.ScriptSelected && dynamic_cast<const TUDT*>(SourceOf(r))))) {
        build.GatherNeeds(r);
      } else if (r.Status() == TObjectStatus::osModified && AnyChange(r, true) && SourceOf(r) &&
                 TargetOf(r) &&
                 (r.Selected() || (r.ScriptSelected && (dynamic_cast<const TBaseTable*>(SourceOf(r)) ||
                                                      dynamic_cast<const TUDT*>(SourceOf(r)))))) {
        // A view, procedure or function whose definition is unchanged relies on nothing new, so
        // its needs are skipped. Its dependants are gathered either way.
        const bool routine = dynamic_cast<const TBaseView*>(SourceOf(r)) ||
                             dynamic_cast<const TStoredProcedure*>(SourceOf(r)) ||
                             dynamic_cast<const TUserFunction*>(SourceOf(r));
        if (r.DefinitionModified || !routine)
          build.GatherNeeds(r);
        build.GatherDependants(r);
      } else if (AllowDrops && r.Status() == TObjectStatus::osAdded && TargetOf(r) && selected) {
        // Whatever refers to an object about to be dropped is brought in as well.
        build.GatherDependants(r);
      }
    });
  }

  // Has to follow the gathering loop, which fills the owner maps these passes read.
  build.SchemaPass(FSourceSchema, build.SrcOwners, build.SrcSchemas, true);
  build.SchemaPass(FTargetSchema, build.TgtOwners, build.DropSchemas, false);

  // Mark appends to FNeedList during this loop, so it goes by index and reads the size again each
  // time. Added items get their turn too: if A needs B and B needs C, marking B puts it at the
  // end, and its own turn then finds C. The item reference survives growth because the vector
  // holds pointers.
  for (std::size_t i = 0; i < FNeedList.size(); ++i) {
    TMakeItem& item = *FNeedList[i];
    if (item.Expanded || !item.CompareResult || !SourceOf(*item.CompareResult))
      continue;
    item.Expanded = true;
    if (!FScripter)
      continue;
    TStringList expand;
    FScripter->GetDependentItems(SourceOf(*item.CompareResult), expand, false);
    for (int k = 0; k < expand.Count(); ++k) {
      if (FindInTargetList(expand[k]))
        continue;
      TCompareResult* n = FindInGenList(expand[k]);
      if (n && !n->Selected() && !n->ScriptSelected)
        build.Mark(*n);
    }
  }
}

// ---- Make list -----------------------------------------------------------------------------

static void AzureClusteredIndexCheck(TMakeScriptEngine& Engine, const TCompareResult* Result) {
  // Looks only at tables the script will create, those with status osDeleted, and only for this
  // one target schema level.
  if (!Result || !Engine.TargetSchema() || Engine.TargetSchema()->SchemaLevel() != 2006)
    return;
  if (Result->Status() != TObjectStatus::osDeleted)
    return;
  const auto* table = dynamic_cast<const TBaseTable*>(SourceOf(*Result));
  if (!table)
    return;
  // One primary key or clustered index is enough to end the check without an alert.
  for (TObject* object : table->Indexes())
    if (const auto* index = dynamic_cast<const TIndex*>(object))
      if (index->IsPK() || index->IsClustered)
        return;
  if (Engine.Scripter())
    Engine.Scripter()->AddAlert(
        TErrorState::esBad, "No Clustered index (Primary Key) on table",
        "Table " + table->DisplayName() +
            " does not have a clustered index and Azure requires tables to have a clustered "
            "index prior to inserting data.",
        -1, table->DisplayName(), false);
}

// Builds the sorted make list from the selected, supported start results. Items are appended and
// Sequence restarts at 0, so ClearMakeLists has to run first if an earlier list is still there.
void TMakeScriptEngine::PreparePrimary() {
  AddTrace(8702);
  // Without a start list the run ends with a fatal alert, through the manager if there is one and
  // otherwise straight into the engine's list. Script text from before is left as it was.
  if (!FStartResultList) {
    if (FScripter)
      FScripter->AddAlert(TErrorState::esFatal, "No script data defined",
                          "Cannot generate script because there is no data to script", -1, "",
                          false);
    else if (FAlerts)
      FAlerts->AddAlert(TErrorState::esFatal, "No script data defined",
                        "Cannot generate script because there is no data to script", -1, "",
                        false);
    return;
  }
  // Emptied before the project test, so a call without a project leaves blank scripts, not old
  // ones.
  FPostNoTransScript.Clear();
  FPostScript.Clear();
  FPreNoTransScript.Clear();
  FPreScript.Clear();
  FScript.Clear();
  if (!FProject)
    return;
  FMakeIndex.reset();
  int32_t n = 0;
  for (const TResult& t : *FStartResultList) {
    if (!t.Selected || t.NotSupported)
      continue;
    AzureClusteredIndexCheck(*this, t.CResult);
    auto item = std::make_unique<TMakeItem>();
    item->CompareResult = t.CResult;
    item->FromDepend = t.FromDepend;
    item->Status = static_cast<TObjectStatus>(t.Status);
    item->ForceRecreate = t.ForceRecreate;
    item->ObjectKind = static_cast<TObjectType>(t.TypeImgID);
    item->Sequence = n++;
    const TBasicObject* target = t.CResult ? TargetOf(*t.CResult) : nullptr;
    const TBasicObject* source = t.CResult ? SourceOf(*t.CResult) : nullptr;
    // Drops come first, in group 0, with the position negated so they run in reverse: a table at 5
    // and a view at 8 sort as -5 and -8, and the view goes first. Types, users, roles and schemas
    // wait in group 2, after the objects that may use them have been dropped or changed.
    if (item->Status == TObjectStatus::osAdded) {
      const TObjectType kind = item->ObjectKind;
      item->SortGroup = (kind == TObjectType::otUDT || kind == TObjectType::otUser ||
                         kind == TObjectType::otRole || kind == TObjectType::otSchema)
                            ? 2
                            : 0;
      item->SortPosition = target ? -target->ObjectScriptPosition() : 0;
    } else if (item->Status == TObjectStatus::osDeleted ||
               item->Status == TObjectStatus::osModified ||
               item->Status == TObjectStatus::osColOrderDiffers) {
      // Creates and changes form the middle group in ascending position, so the table at 5 is made
      // before the view at 8. A negative position moves the item into group 0 among the drops: at
      // -3 it sorts after a drop at -8.
      item->SortGroup = 1;
      item->SortPosition = source ? source->ObjectScriptPosition() : 0;
      if (item->SortPosition < 0)
        item->SortGroup = 0;
    }
    FMakeList.push_back(std::move(item));
  }
  // Group decides first, then position, then the order in the start list, so the same input gives
  // the same script order each time.
  std::stable_sort(FMakeList.begin(), FMakeList.end(),
                   [](const std::unique_ptr<TMakeItem>& a, const std::unique_ptr<TMakeItem>& b) {
                     if (a->SortGroup != b->SortGroup)
                       return a->SortGroup < b->SortGroup;
                     if (a->SortPosition != b->SortPosition)
                       return a->SortPosition < b->SortPosition;
                     return a->Sequence < b->Sequence;
                   });
}

} // namespace orv
