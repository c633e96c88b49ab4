// The frame of the clean PostgreSQL preview: the two short cuts (a selected table rebuild, a
// whole-target wipe), the classification of every selected result, the checks that span
// families, the base create plan, coverage and the final name mapping.

#include "script/postgres/pg_preview_builder.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "script/postgres/pg_create_plan.h"
#include "script/postgres/pg_drop_plan.h"
#include "script/postgres/pg_rebuild_selection.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "core/string_list.h"
#include "model/map_list.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <map>

namespace orv::PostgreSQL::Adapter {

using P = TPostgreSQLScriptPhase;

namespace {

// Raised by Classify for a selected result that has no source object and is not a plain drop, or
// whose source object is not a top-level one.
const char* const kSupportedKinds =
    "Clean PostgreSQL preview currently supports only selected top-level schema, type, table, view, "
    "sequence, function, and procedure, rewrite-rule, or event-trigger creates";

// Walks every group and hands each result to the callback, selected or not, so the callback has to
// filter. Items that are null or of another class fail the dynamic_cast and are skipped. Build's
// collections are filled in this visiting order.
template <class F> void ForEachResult(const TCompareResults& AResults, F AVisit) {
  for (TObject* item : AResults.ResultGroups())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item))
      for (TObject* sub : group->Results())
        if (auto* result = dynamic_cast<const TCompareResult*>(sub))
          AVisit(*result);
}

const TBaseObject* AsObject(const TBasicObject* AObject) { return dynamic_cast<const TBaseObject*>(AObject); }

// Gives an empty string for null or for an object that is not a TBaseObject, so it can be used
// while composing a message without checking first.
std::string IdentityOf(const TBasicObject* AObject) {
  const TBaseObject* object = AsObject(AObject);
  return object ? object->DisplayName() : std::string();
}

// IsTargetWipe compares this total with the number of results that IsTopLevelPostgreSQLObject
// accepts, so the families summed here must stay in step with that function. The view list is held
// by pointer and counts as zero when it is null.
int32_t TopLevelCount(const TPostgreSQLSchemaModel& AModel) {
  const TBaseList* views = AModel.GetViews();
  return AModel.Schemas().Count() + AModel.Tables().Count() + (views ? views->Count() : 0) +
         AModel.Sequences().Count() + AModel.UDTs().Count() + AModel.Functions().Count() +
         AModel.Procedures().Count() + AModel.Rules().Count() + AModel.DDLTriggers().Count();
}

/// The selection is exactly every object of a target whose source is empty.
bool IsTargetWipe(const TPostgreSQLSchemaModel& ASource, const TPostgreSQLSchemaModel& ATarget,
                  const TCompareResults& AResults) {
  // With a target of three tables and one view and an empty source, four selected candidates match
  // a TopLevelCount of 4 and the wipe applies. Deselecting one gives 3 against 4, and the request
  // goes through the ordinary builder instead.
  int32_t candidates = 0, selected_candidates = 0;
  bool other_selected = false;
  ForEachResult(AResults, [&](const TCompareResult& AResult) {
    // A candidate exists in the target alone. The comparison calls that state osAdded, although
    // scripting it means a drop.
    const bool candidate = AResult.Target() && IsTopLevelPostgreSQLObject(AResult.Target()) &&
                           !AResult.Source() && EffectiveResultStatus(AResult) == TObjectStatus::osAdded;
    const bool selected = IsResultSelected(AResult);
    candidates += candidate ? 1 : 0;
    selected_candidates += candidate && selected ? 1 : 0;
    other_selected = other_selected || (!candidate && selected);
  });
  // The first test keeps an empty target from passing as a wipe, since all the counts would then
  // be equal at zero. The last equality proves that the results cover the whole target: an object
  // without a result would otherwise be wiped without having been selected.
  return selected_candidates > 0 && !other_selected && TopLevelCount(ASource) == 0 &&
         selected_candidates == candidates && candidates == TopLevelCount(ATarget);
}

} // namespace

// Only stores the inputs and sets up the lookups over both models; the work starts in Build.
// Classification keeps raw pointers to model objects in its lists, so both models must outlive the
// builder.
TPreviewBuilder::TPreviewBuilder(const TPostgreSQLSchemaModel& ASource,
                                 const TPostgreSQLSchemaModel& ATarget, const TCompareResults& AResults,
                                 const TMapList* AMap)
    : FSourceModel(ASource), FTargetModel(ATarget), FResults(AResults), FMap(AMap), FSource(ASource),
      FTarget(ATarget), FContext{FSource, FTarget, AMap} {}

// ---- Classification -------------------------------------------------------------------------

void TPreviewBuilder::ClassifyDrop(const TBaseObject& ATarget) {
  // Drops are recorded under the target's own name, while most other families use the source's
  // name. CheckCoverage later accepts either form.
  const std::string identity = ATarget.DisplayName();
  if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(&ATarget)) {
    // The kind text and the Materialized flag must agree, because a plain and a materialized view
    // need different DROP statements. A view of kind "view" with the flag set is refused, as is a
    // kind that is neither of the two.
    if (!FTarget.HasView(ATarget) ||
        (view->RelationKind != "view" && view->RelationKind != "materialized-view") ||
        view->Materialized != (view->RelationKind == "materialized-view"))
      Refuse(Format("Clean PostgreSQL preview cannot drop this view kind: %s", identity));
    FViewsToDrop.insert(identity);
  } else if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(&ATarget)) {
    if (!FTarget.HasTable(ATarget) ||
        (table->RelationKind != "table" && table->RelationKind != "partitioned-table"))
      Refuse(Format("Clean PostgreSQL preview cannot drop this table kind: %s", identity));
    FTablesToDrop.insert(identity);
  } else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(&ATarget)) {
    // An empty ownership kind is refused because it leaves open which of the two sets below
    // applies. "none" means the sequence can be dropped by itself; another value puts it among the
    // owned ones, which ValidateDrops accepts only together with the owning table.
    if (!FTarget.HasSequence(ATarget) || sequence->OwnershipKind.empty())
      Refuse(Format("Clean PostgreSQL preview cannot independently drop sequence %s", identity));
    (sequence->OwnershipKind == "none" ? FStandaloneSequenceDrops : FOwnedSequenceDrops).insert(identity);
  } else if (dynamic_cast<const TPostgreSQLModelSchema*>(&ATarget)) {
    if (!FTarget.FindSchemaByName(ATarget.GetName()))
      Refuse(Format("Clean PostgreSQL preview cannot drop unknown schema %s", ATarget.GetName()));
    FSchemasToDrop.insert(ATarget.GetName());
  } else if (dynamic_cast<const TPostgreSQLModelFunction*>(&ATarget) ||
             dynamic_cast<const TPostgreSQLModelProcedure*>(&ATarget)) {
    // Routines and types are kept as object pointers rather than by name, and must be known to the
    // target lookup before they are queued.
    if (!FTarget.HasRoutine(ATarget))
      Refuse(Format("Clean PostgreSQL preview cannot drop unknown routine %s", identity));
    FRoutinesToDrop.push_back(&ATarget);
  } else if (dynamic_cast<const TPostgreSQLModelType*>(&ATarget)) {
    if (!FTarget.HasType(ATarget))
      Refuse(Format("Clean PostgreSQL preview cannot drop unknown type %s", identity));
    FTypesToDrop.push_back(&ATarget);
  } else if (dynamic_cast<const TPostgreSQLModelRule*>(&ATarget)) {
    FRulesToDrop.push_back(&ATarget);
  } else if (dynamic_cast<const TPostgreSQLModelEventTrigger*>(&ATarget)) {
    FEventTriggersToDrop.push_back(&ATarget);
  } else {
    Refuse(Format("Clean PostgreSQL preview cannot partially drop this object: %s", identity));
  }
  FHandled.insert(identity);
}

// Sorts a source-only object into the sets that feed the base plan and notes the schema it needs.
// FindMissingSchemas later decides which of the noted schemas really have to be created.
void TPreviewBuilder::ClassifyCreation(const TBaseObject& ASource) {
  const std::string identity = ASource.DisplayName();
  FHandled.insert(identity);
  // A schema does not enter FCreated. It is noted as referenced, like the schema of any created
  // object, so one that is both selected and needed by a table still ends up in the set once.
  if (dynamic_cast<const TPostgreSQLModelSchema*>(&ASource)) {
    if (Trim(ASource.GetName()).empty())
      Refuse("Clean PostgreSQL preview cannot create an unnamed schema");
    FReferencedSchemas.insert(ASource.GetName());
    return;
  }
  // An event trigger belongs to no schema in PostgreSQL, so it leaves before the owner check
  // below, which would refuse it. OwnerOwner may be blank; when filled, it names a schema that
  // must exist.
  if (auto* trigger = dynamic_cast<const TPostgreSQLModelEventTrigger*>(&ASource)) {
    FCreated.insert(identity);
    if (!Trim(trigger->OwnerOwner).empty())
      FReferencedSchemas.insert(trigger->OwnerOwner);
    return;
  }
  // Views are split off into FCreatedViews, which is not passed to the base create plan; that plan
  // receives the names in FCreated only.
  if (Trim(ASource.GetOwner()).empty())
    Refuse(Format("Clean PostgreSQL preview cannot script an object without a schema: %s", ASource.GetName()));
  (dynamic_cast<const TPostgreSQLModelView*>(&ASource) ? FCreatedViews : FCreated).insert(identity);
  FReferencedSchemas.insert(ASource.GetOwner());
}

// Takes a table present on both sides and lets each change flag fill its own collections. Several
// flags may be set at once, so the tests are independent and not an else chain. The static casts
// are valid because Classify has already confirmed that both sides are tables.
void TPreviewBuilder::ClassifyTable(const TCompareResult& AResult) {
  const auto* source = static_cast<const TPostgreSQLModelTable*>(AResult.Source());
  const auto* target = static_cast<const TPostgreSQLModelTable*>(AResult.Target());
  if (!FSource.HasTable(*source) || !FTarget.HasTable(*target))
    Refuse("Clean PostgreSQL additive changes require tables from both schema models");
  if (AResult.ColumnModified)
    CollectColumnChanges(AResult, FColumnAdditions, FColumnAlterations, FColumnRenames, FColumnRemovals);
  // Key and index changes share FHandledKeys, so the index collector is given what the key
  // collector recorded and must run after it.
  if (AResult.ConstraintModified)
    CollectKeyConstraintChanges(AResult, FKeyAdditions, FConstraintRemovals, FHandledKeys);
  if (AResult.IndexModified)
    CollectIndexChanges(AResult, FIndexAdditions, FIndexDrops, FHandledKeys);
  if (AResult.CheckConstraintModified)
    CollectCheckChanges(AResult, FCheckAdditions, FCheckReplacements, FConstraintRemovals, FValidations);
  if (AResult.FKModified)
    CollectForeignKeyChanges(AResult, FContext, FForeignKeyAdditions, FForeignKeyReplacements,
                             FConstraintRemovals, FValidations);
  if (AResult.SubPropertyModified)
    CollectNestedTriggerPolicyChanges(AResult, FNestedDrops, FNestedCreates);
  // Row security and persistence have no flag of their own in the result, so they are found by
  // comparing the two models directly.
  const bool security = source->RowSecurity != target->RowSecurity ||
                        source->ForceRowSecurity != target->ForceRowSecurity;
  const bool persistence = source->Persistence != target->Persistence;
  if (security || persistence) {
    const TPostgreSQLModelTable* s = nullptr;
    const TPostgreSQLModelTable* t = nullptr;
    // Fills s and t with the tables that the change records below refer to, which is why it comes
    // before either record is built.
    ValidateAdditiveTableChange(AResult, s, t);
    if (security) {
      auto change = std::make_unique<TPostgreSQLRowSecurityChange>();
      change->SourceTable = s;
      change->TargetTable = t;
      FRowSecurityChanges.push_back(std::move(change));
    }
    if (persistence) {
      // Both sides are tested, so a partition or a partitioned table on either one is enough to
      // refuse the change.
      if (s->IsPartition || t->IsPartition || s->RelationKind != "table" || t->RelationKind != "table")
        Refuse(Format("PostgreSQL persistence changes require an ordinary table: %s", s->DisplayName()));
      auto change = std::make_unique<TPostgreSQLPersistenceChange>();
      change->SourceTable = s;
      change->TargetTable = t;
      FPersistenceChanges.push_back(std::move(change));
    }
  }
  // An owner that changes beside the table's other changes is set as well, not left behind.
  const bool owner = AResult.Changed("RoleOwner");
  if (owner)
    CollectOwnerChange(AResult, FContext, TOwnerChangeScope::ocsAlongside, FOwnerChanges);
  const bool some_flag = AResult.ColumnModified || AResult.ConstraintModified || AResult.IndexModified ||
                         AResult.CheckConstraintModified || AResult.FKModified || AResult.SubPropertyModified;
  // A selected table in which nothing was recognised is refused here by name, before it is marked
  // as handled.
  if (!some_flag && !security && !persistence && !owner)
    Refuse(Format("Selected PostgreSQL table %s has no supported changes", source->DisplayName()));
  FHandled.insert(source->DisplayName());
}

// Separates a materialized view that differs only in being populated, which needs a refresh, from
// a change to the view itself, which needs a replacement.
void TPreviewBuilder::ClassifyView(const TCompareResult& AResult) {
  const auto* source = static_cast<const TPostgreSQLModelView*>(AResult.Source());
  const auto* target = static_cast<const TPostgreSQLModelView*>(AResult.Target());
  if (IsPopulatedOnlyChange(AResult)) {
    CollectMaterializedRefresh(AResult, FContext, FRefreshes);
  } else {
    CollectViewReplacement(AResult, FContext, FViewReplacements, FViewOptionChanges, FOwnerChanges,
                           FViewsToDrop);
    // PostgreSQL has no CREATE OR REPLACE for materialized views, so a changed one is dropped and
    // made again. The rebuild set holds the source name and the drop set the target name, which
    // can differ when a schema mapping is active.
    if (source->Materialized) {
      FMaterializedToRebuild.insert(source->DisplayName());
      FViewsToDrop.insert(target->DisplayName());
    }
  }
  FHandled.insert(source->DisplayName());
}

// Dispatches on the source's kind only. Each collector also receives FOwnerChanges, so an owner
// that changes together with the type can be recorded in the same pass.
void TPreviewBuilder::ClassifyType(const TCompareResult& AResult) {
  const auto* source = static_cast<const TPostgreSQLModelType*>(AResult.Source());
  if (SameText(source->TypeKind, "enum"))
    CollectEnumAdditions(AResult, FContext, FEnumAdditions, FOwnerChanges);
  else if (SameText(source->TypeKind, "domain"))
    CollectDomainAlteration(AResult, FContext, FDomainAlterations, FDomainConstraintChanges, FOwnerChanges);
  else if (SameText(source->TypeKind, "composite"))
    CollectCompositeChanges(AResult, FContext, FCompositeChanges, FOwnerChanges);
  else
    Refuse(Format("Clean PostgreSQL preview cannot alter this type kind: %s", source->DisplayName()));
  FHandled.insert(source->DisplayName());
}

/// The grants of an object of the kinds that hold them; nil for the others.
static const TBaseList* GrantsOf(const TBaseObject& AObject) {
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(&AObject))
    return &table->Permissions();
  if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(&AObject))
    return &view->Permissions();
  if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(&AObject))
    return &sequence->Permissions();
  if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(&AObject))
    return &function->Permissions();
  if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(&AObject))
    return &procedure->Permissions();
  if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(&AObject))
    return &type->Permissions();
  if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(&AObject))
    return &schema->Permissions();
  return nullptr;
}

// Works out the grant differences as two set differences. With source grants a and b and target
// grants b and c, it records c with the flag true and a with the flag false, and leaves b alone.
// Both are filed under the source's name.
void TPreviewBuilder::CollectGrantChanges(const TBaseObject& ASource, const TBaseObject& ATarget) {
  const TBaseList* source = GrantsOf(ASource);
  const TBaseList* target = GrantsOf(ATarget);
  // Without this test, a comparison that left permissions out would still produce grant and revoke
  // statements.
  if (!source || !target || !FResults.PermissionsCompared())
    return;
  // A grant is its grantee, privilege, column and grant option; the grantor is not compared.
  auto by_name = [](const TBaseList& AList) {
    // The map is keyed by display name, so a repeated grant collapses to its first occurrence and
    // the changes come out in name order, independent of the order in the model.
    std::map<std::string, const TPostgreSQLModelGrant*> grants;
    for (TObject* item : AList)
      if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(item))
        grants.emplace(grant->DisplayName(), grant);
    return grants;
  };
  const auto wanted = by_name(*source);
  const auto present = by_name(*target);
  // Grants found only in the target are recorded before the missing ones.
  for (const auto& [name, grant] : present)
    if (!wanted.count(name))
      FGrantChanges.push_back({ASource.DisplayName(), grant, true});
  for (const auto& [name, grant] : wanted)
    if (!present.count(name))
      FGrantChanges.push_back({ASource.DisplayName(), grant, false});
}

// Routes one selected result to its collector. The order of the tests matters: one-sided results
// first, then renames, then changes of permissions or owner alone, and last the full comparison by
// kind. Each branch that accepts a result also puts its name in FHandled, which CheckCoverage
// relies on.
void TPreviewBuilder::Classify(const TCompareResult& AResult) {
  const TBasicObject* S = AResult.Source();
  const TBasicObject* T = AResult.Target();
  const TObjectStatus eff = EffectiveResultStatus(AResult);
  // Statuses describe the target as compared with the source: osAdded means only the target has
  // the object, so it is dropped, and osDeleted further down means only the source has it, so it
  // is created.
  if (!S && T && eff == TObjectStatus::osAdded) {
    const TBaseObject* target = AsObject(T);
    if (!target)
      Refuse(Format("Clean PostgreSQL preview cannot partially drop this object: %s", T->DisplayName()));
    ClassifyDrop(*target);
    return;
  }
  if (!S || !IsTopLevelPostgreSQLObject(S))
    Refuse(kSupportedKinds);
  // The dereference relies on the top-level test above, which lets only schema objects through,
  // and on Refuse not returning.
  const TBaseObject& source = *AsObject(S);
  if (!T && eff == TObjectStatus::osDeleted) {
    ClassifyCreation(source);
    return;
  }
  const TBaseObject* target = AsObject(T);
  const bool modified = eff == TObjectStatus::osModified;
  // A differing name on a matched pair is a rename. It returns at once, so the branches below see
  // only pairs whose names agree.
  if (target && modified && source.GetName() != target->GetName()) {
    CollectObjectRename(AResult, FContext, FRenames);
    FHandled.insert(source.DisplayName());
    return;
  }
  if (target && modified) {
    // Grants are collected before the permission-only test, so a table that gains both a column
    // and a grant has the grant recorded here and then continues to ClassifyTable for the column.
    CollectGrantChanges(source, *target);
    if (IsPermissionOnlyChange(AResult)) {
      FHandled.insert(source.DisplayName());
      return;
    }
  }
  // Event triggers are left out on purpose: a modified one, even if only its owner differs,
  // reaches the last branch and is dropped and created again.
  if (target && modified && !dynamic_cast<const TPostgreSQLModelEventTrigger*>(S) &&
      IsRoleOwnerOnlyChange(AResult)) {
    CollectOwnerChange(AResult, FContext, TOwnerChangeScope::ocsIsolated, FOwnerChanges);
    FHandled.insert(source.DisplayName());
    return;
  }
  // The argument is a typed null pointer that only carries the class to test; it is never
  // dereferenced. Both sides must be of that class, so a table matched with a view falls through
  // to the final refusal.
  auto both = [&](auto* AProbe) {
    using TClass = std::remove_pointer_t<decltype(AProbe)>;
    return dynamic_cast<const TClass*>(S) && dynamic_cast<const TClass*>(T);
  };
  if (modified && both(static_cast<TPostgreSQLModelTable*>(nullptr)))
    return ClassifyTable(AResult);
  if (modified && both(static_cast<TPostgreSQLModelView*>(nullptr)))
    return ClassifyView(AResult);
  if (modified && (both(static_cast<TPostgreSQLModelFunction*>(nullptr)) ||
                   both(static_cast<TPostgreSQLModelProcedure*>(nullptr)))) {
    CollectRoutineReplacement(AResult, FContext, FRoutineReplacements, FOwnerChanges);
    FHandled.insert(source.DisplayName());
    return;
  }
  if (modified && both(static_cast<TPostgreSQLModelSequence*>(nullptr))) {
    CollectSequenceAlteration(AResult, FContext, FSequenceAlterations);
    FHandled.insert(source.DisplayName());
    return;
  }
  if (modified && both(static_cast<TPostgreSQLModelType*>(nullptr)))
    return ClassifyType(AResult);
  if (modified && both(static_cast<TPostgreSQLModelRule*>(nullptr))) {
    // A changed rule is queued as a drop of the target object and a create of the source object,
    // as is a changed event trigger below. Both lists hold pointers into the models.
    FRulesToDrop.push_back(target);
    FRulesToCreate.push_back(&source);
    FHandled.insert(source.DisplayName());
    return;
  }
  if (modified && both(static_cast<TPostgreSQLModelEventTrigger*>(nullptr))) {
    FEventTriggersToDrop.push_back(target);
    FEventTriggersToCreate.push_back(&source);
    FHandled.insert(source.DisplayName());
    return;
  }
  Refuse(Format("Clean PostgreSQL preview cannot script this modification or drop: %s", source.DisplayName()));
}

// ---- Checks -------------------------------------------------------------------------------

void TPreviewBuilder::RequireMissingObjectsSelected() const {
  // An enum value addition has to run and commit on its own, and CheckEnumIsolation refuses nearly
  // everything beside it. Demanding that all missing objects be selected as well would make such a
  // plan impossible.
  if (!FEnumAdditions.empty())
    return;
  ForEachResult(FResults, [](const TCompareResult& AResult) {
    if (IsTopLevelPostgreSQLObject(AResult.Source()) && !AResult.Target() &&
        AResult.Status() == TObjectStatus::osDeleted && !IsResultSelected(AResult))
      Refuse(Format("Select every PostgreSQL object missing from the target before using preview "
                    "scripting; %s is not selected",
                    IdentityOf(AResult.Source())));
  });
}

// An added foreign key needs its referenced table when the statement runs. Either the target
// already has the table under its mapped name, or this plan creates it; FCreated holds source
// names, so that lookup is not mapped.
void TPreviewBuilder::CheckForeignKeyReferences() const {
  for (const auto& addition : FForeignKeyAdditions)
    if (!FTarget.HasMappedTable(*addition->ReferenceTable, FMap) &&
        !FCreated.count(addition->ReferenceTable->DisplayName()))
      Refuse(Format("Clean PostgreSQL preview requires referenced table %s to exist in the target or be "
                    "selected for creation in the same plan",
                    addition->ReferenceTable->DisplayName()));
}

/// Whether Column holds values of the type named Schema.Name, or arrays of them.
static bool StoresType(const TPostgreSQLModelColumn& AColumn, const std::string& ASchema, const std::string& AName) {
  // PostgreSQL names the array type of an element type with a leading underscore, so for a type
  // addr both addr and _addr match, provided the column's type schema is the same.
  return AColumn.TypeSchema == ASchema && (AColumn.TypeName == AName || AColumn.TypeName == "_" + AName);
}

// PostgreSQL cannot change an attribute's type while a column of a table or materialized view
// stores the composite type (itself or in an array): the script would stop at that statement.
// A table the same plan drops is gone by then.
void TPreviewBuilder::CheckCompositeRetypes() const {
  for (const auto& change : FCompositeChanges) {
    // Only a change to an existing attribute is examined; other kinds of composite change pass
    // without this check.
    if (change->Kind != TPostgreSQLCompositeChangeKind::pgccAlter)
      continue;
    // The change refers to the source type, while the columns searched belong to the target, so
    // the schema is translated first. With app mapped to prod, a target column typed prod.addr is
    // found for the source type app.addr.
    const std::string type = SchemaMapping::MapQualifiedName(change->TypeItem->DisplayName(), FMap);
    const std::string schema = SchemaMapping::MapQualifiedName(change->TypeItem->GetOwner(), FMap);
    const std::string& name = change->TypeItem->GetName();
    auto refuse_users = [&](const TBaseObject& ARelation, const TBaseList& AColumns) {
      for (TObject* item : AColumns)
        if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item); column && StoresType(*column, schema, name))
          Refuse(Format("Clean PostgreSQL preview cannot change the type of attribute %s of %s while column %s "
                        "stores the type",
                        change->Name, type, ARelation.DisplayName() + "." + column->ColName));
    };
    for (TObject* item : FTargetModel.Tables())
      if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(item); table && !FTablesToDrop.count(table->DisplayName()))
        refuse_users(*table, table->Columns());
    // Only materialized views store rows, so a plain view that shows the type does not block the
    // change. One that the plan drops is skipped for the same reason as a dropped table.
    if (const TBaseList* views = FTargetModel.GetViews())
      for (TObject* item : *views)
        if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(item);
            view && view->Materialized && !FViewsToDrop.count(view->DisplayName()))
          refuse_users(*view, view->Columns());
  }
}

// A view replaced in place reads its table's old columns until CREATE OR REPLACE runs, and the
// plan drops columns before it: the server refuses to drop a column a view still reads. A view
// replaced over a table that loses columns is therefore made again: dropped with the views the
// plan drops (whose checks follow), created from the source, its options with it.
void TPreviewBuilder::RebuildViewsOverDroppedColumns() {
  // The search below reads the target's dependency rows. If the model carries none, no view can be
  // matched and the replacements stay as they are.
  if (FColumnRemovals.empty() || !FTarget.HasDependencies())
    return;
  TIdentitySet losing;
  // Removals name the source table, but dependency rows use target names, hence the mapping.
  for (const auto& removal : FColumnRemovals)
    losing.insert(SchemaMapping::MapQualifiedName(removal->Table->DisplayName(), FMap));
  for (auto& replacement : FViewReplacements) {
    // Passes over views already marked for rebuild, materialized ones, which ClassifyView has put
    // in the drop set, and replacements that have no target view to drop.
    if (replacement->RequiresRebuild || replacement->View->Materialized || !replacement->TargetView)
      continue;
    const std::string target = replacement->TargetView->DisplayName();
    for (const TDependency* row : FTarget.DependencyRows())
      if (row->ReferencingName == target && losing.count(row->ReferencedName)) {
        // One matching row is enough. The name goes into FViewsToDrop so that the checks in
        // ValidateDrops count this view among those that leave, which is why this method runs
        // before them.
        replacement->RequiresRebuild = true;
        FViewsToDrop.insert(target);
        break;
      }
    // The view is created afresh with the source's options, so separate option changes for it
    // would only repeat them.
    if (replacement->RequiresRebuild)
      std::erase_if(FViewOptionChanges,
                    [&](const auto& AChange) { return AChange->SourceView == replacement->View; });
  }
}

// Checks each family of drops against the others. It has to run after CheckTypeChangeViews, which
// fills FTargetClosure, and after RebuildViewsOverDroppedColumns, which can add to FViewsToDrop.
// Empty families are skipped.
void TPreviewBuilder::ValidateDrops() {
  if (!FTablesToDrop.empty()) {
    ValidateTableDrops(FTarget, FTablesToDrop, FViewsToDrop, FConstraintRemovals);
    BuildOrderedTableDrops(FTarget, FTablesToDrop, FOrderedTableDrops);
  }
  if (!FStandaloneSequenceDrops.empty())
    ValidateSequenceDrops(FTarget, FStandaloneSequenceDrops, FTablesToDrop, FViewsToDrop);
  if (!FTypesToDrop.empty()) {
    // Collects the columns that stop using their type in this plan, either by changing to another
    // type or by being removed. The set compares pointers, so each entry must be the target
    // model's own column object, not its source counterpart.
    std::set<const TPostgreSQLModelColumn*> leaving;
    for (const auto& alteration : FColumnAlterations)
      if (alteration->TypeChanged)
        leaving.insert(alteration->TargetColumn);
    for (const auto& removal : FColumnRemovals)
      if (const TPostgreSQLModelTable* table =
              FTarget.FindTableByDisplayName(SchemaMapping::MapQualifiedName(removal->Table->DisplayName(), FMap)))
        for (TObject* item : table->Columns())
          if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item);
              column && column->ColName == removal->ColumnName)
            leaving.insert(column);
    // Views that the plan drops, to be rebuilt or for good, no longer hold the type.
    TIdentitySet views = FViewsToDrop;
    // The closure is merged into a copy. Adding it to FViewsToDrop itself would turn views that
    // are only rebuilt around a type change into selected drops.
    views.insert(FTargetClosure.begin(), FTargetClosure.end());
    ValidateTypeDrops(FTarget, FTypesToDrop, FTablesToDrop, views, leaving, FLateTypeDrops);
    // A type on the late list still depends on column changes in this plan, so the schema that
    // contains it cannot be dropped in the same plan.
    for (const TBaseObject* type : FLateTypeDrops)
      if (FSchemasToDrop.count(type->GetOwner()))
        Refuse(Format("Drop or alter the columns of type %s before dropping schema %s", type->DisplayName(),
                      type->GetOwner()));
  }
  // The owning table is looked up by its schema-qualified name. For a sequence owned by
  // sales.orders, the drop passes only if sales.orders is itself among the tables to drop.
  for (const std::string& name : FOwnedSequenceDrops) {
    const TPostgreSQLModelSequence* sequence = FTarget.FindSequenceByDisplayName(name);
    if (!sequence || !FTablesToDrop.count(sequence->OwnedTableOwner + "." + sequence->OwnedTableName))
      Refuse(Format("Owned sequence %s can only be removed with its owning table", name));
  }
  // Schemas come last and are given the drop sets of the other families, so the objects inside a
  // schema can be matched against what this plan removes.
  if (!FSchemasToDrop.empty())
    ValidateSchemaDrops(FTarget, FSchemasToDrop,
                        {FTablesToDrop, FViewsToDrop, FStandaloneSequenceDrops, FOwnedSequenceDrops,
                         FRoutinesToDrop, FTypesToDrop});
}

// The test uses the mapped name but the set stores the source name. With app mapped to prod, the
// target is searched for prod, and app is stored if it is missing; MapPlan translates it later
// with the rest of the plan.
void TPreviewBuilder::FindMissingSchemas() {
  for (const std::string& name : FReferencedSchemas)
    if (!FTarget.SchemaNameInUse(SchemaMapping::MapQualifiedName(name, FMap)))
      FMissingSchemas.insert(name);
}

// Views that read a column block a change of its type in PostgreSQL, so the dependent views must
// be taken down and rebuilt. That is allowed only when both models agree on which views depend on
// the tables, and when those views are themselves unchanged.
void TPreviewBuilder::CheckTypeChangeViews() {
  for (const auto& alteration : FColumnAlterations)
    if (alteration->TypeChanged)
      FTypeChangedTables.insert(alteration->Table->DisplayName());
  if (FTypeChangedTables.empty())
    return;
  // The target knows the tables under their mapped names; closures compare in target names.
  TIdentitySet target_seeds;
  for (const std::string& name : FTypeChangedTables)
    target_seeds.insert(SchemaMapping::MapQualifiedName(name, FMap));
  ExpandDependentViews(&FSource, FTypeChangedTables, FSourceClosure);
  ExpandDependentViews(&FTarget, target_seeds, FTargetClosure);
  // The source closure is translated before the comparison, so a mapped schema alone does not
  // count as a difference. An extra view on either side does, since it could not be rebuilt from
  // matching definitions.
  TIdentitySet source_names, target_names(FTargetClosure.begin(), FTargetClosure.end());
  for (const std::string& name : FSourceClosure)
    source_names.insert(SchemaMapping::MapQualifiedName(name, FMap));
  if (source_names != target_names)
    Refuse("PostgreSQL source and target view dependency closures differ");
  ValidateDependentViewsUnchanged(FSource, FTarget, FSourceClosure, FMap);
}

// PostgreSQL does not let a newly added enum value be used before the transaction that added it
// commits. The finished plan may therefore hold only type alterations and ownership changes beside
// it. The check reads FPlan and so must follow EmitAll.
void TPreviewBuilder::CheckEnumIsolation() const {
  if (FEnumAdditions.empty())
    return;
  for (int32_t idx = 0; idx < FPlan->Count(); ++idx) {
    const TPostgreSQLScriptStatement& statement = FPlan->GetStatement(idx);
    if (statement.Phase() == P::pgspTypeAlterations || statement.Phase() == P::pgspOwnership)
      continue;
    Refuse("PostgreSQL enum value additions must be executed and committed before synchronizing other "
           "objects. The conflicting statement " +
           Format("is phase %s for %s.", std::to_string(static_cast<int>(statement.Phase())),
                  statement.ObjectName()));
  }
}

// Guards against a selected change that silently yields nothing: each name in FHandled must be the
// root object of at least one statement, or fall under one of the two sequence exceptions below.
void TPreviewBuilder::CheckCoverage() const {
  TIdentitySet roots;
  for (int32_t idx = 0; idx < FPlan->Count(); ++idx)
    roots.insert(FPlan->GetStatement(idx).RootObjectName());
  for (const std::string& identity : FHandled) {
    // Statements built from target objects carry the target's (mapped) names.
    if (roots.count(identity) || roots.count(SchemaMapping::MapQualifiedName(identity, FMap)))
      continue;
    // An owned sequence disappears with its table and needs no statement of its own; ValidateDrops
    // has already made sure that the table is dropped.
    if (FOwnedSequenceDrops.count(identity))
      continue;
    const TPostgreSQLModelSequence* identity_sequence = nullptr;
    for (TObject* item : FSourceModel.Sequences())
      if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(item);
          sequence && sequence->DisplayName() == identity && sequence->OwnershipKind == "identity") {
        identity_sequence = sequence;
        break;
      }
    if (identity_sequence) {
      // An identity sequence is made by its column's definition, so having no statement is right
      // only while the owning table is being created in this plan.
      if (!FCreated.count(identity_sequence->OwnedTableOwner + "." + identity_sequence->OwnedTableName))
        Refuse(Format("Identity sequence %s can only be scripted with its owning table", identity));
      continue;
    }
    Refuse(Format("Selected PostgreSQL object %s produced no preview statements", identity));
  }
}

// Builds a second plan with the names and the SQL text translated to the target's schemas, keeping
// phase and order. With no active mapping, the original plan is handed back untouched.
std::unique_ptr<TPostgreSQLScriptPlan>
TPreviewBuilder::MapPlan(std::unique_ptr<TPostgreSQLScriptPlan> APlan) const {
  if (!FMap || !FMap->Active() || FMap->Count() == 0)
    return APlan;
  auto mapped = std::make_unique<TPostgreSQLScriptPlan>();
  for (int32_t idx = 0; idx < APlan->Count(); ++idx) {
    const TPostgreSQLScriptStatement& statement = APlan->GetStatement(idx);
    mapped->Add(statement.Phase(), SchemaMapping::MapQualifiedName(statement.RootObjectName(), FMap),
                SchemaMapping::MapQualifiedName(statement.ObjectName(), FMap),
                SchemaMapping::MapDefinitionSchemasQuoted(statement.SQL(), FMap));
  }
  return mapped;
}

static std::unique_ptr<TStringList> ToStringList(const TIdentitySet& ASet) {
  auto list = std::make_unique<TStringList>();
  for (const std::string& name : ASet)
    list->Add(name);
  return list;
}

// Runs the stages once, in a fixed order: classification fills the collections, the checks read
// and partly extend them, the base plan is built from the settled sets, and EmitAll adds to it. A
// second call on the same builder would start from collections that are already filled.
std::unique_ptr<TPostgreSQLScriptPlan> TPreviewBuilder::Build() {
  ForEachResult(FResults, [this](const TCompareResult& AResult) {
    if (IsResultSelected(AResult))
      Classify(AResult);
  });
  // Reached with an empty set when nothing was selected; every accepted result has left at least
  // one name in it.
  if (FHandled.empty())
    Refuse("No supported PostgreSQL preview changes are selected");
  // A schema rename changes the qualified name of everything inside it, so statements for other
  // objects in the same plan could refer to the wrong name. More than one handled name beside such
  // a rename is refused.
  for (const auto& rename : FRenames)
    if (dynamic_cast<const TPostgreSQLModelSchema*>(rename->SourceObject) && FHandled.size() > 1)
      Refuse("PostgreSQL schema rename must be the only selected change");
  RequireMissingObjectsSelected();
  CheckForeignKeyReferences();
  CheckTypeChangeViews();
  RebuildViewsOverDroppedColumns();
  ValidateDrops();
  CheckCompositeRetypes();
  FindMissingSchemas();
  // The temporary lists live until the end of this statement, so passing their raw pointers is
  // valid during the call but they must not be kept. FMissingSchemas has to be final here, hence
  // FindMissingSchemas just before.
  FPlan = ScriptPlan::BuildSchemaCreatePlan(&FSourceModel, nullptr, ToStringList(FCreated).get(),
                                            ToStringList(FMissingSchemas).get(), FResults.PermissionsCompared());
  EmitAll();
  CheckEnumIsolation();
  CheckCoverage();
  return MapPlan(std::move(FPlan));
}

} // namespace orv::PostgreSQL::Adapter

namespace orv {

using namespace PostgreSQL::Adapter;

// Tries three routes in order: a selected table rebuild, a wipe of the whole target, and the
// general builder. The first that applies supplies the plan. ARebuildSummary is optional and is
// written only on the rebuild route, so callers must not expect text from the other two.
std::unique_ptr<TPostgreSQLScriptPlan> TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(
    const TPostgreSQLSchemaModel* ASource, const TPostgreSQLSchemaModel* ATarget,
    const TCompareResults* AResults, const TMapList* AMap, std::string* ARebuildSummary) {
  if (!ASource)
    Refuse("Clean PostgreSQL scripting requires a source schema model");
  if (!AResults)
    Refuse("Clean PostgreSQL scripting requires compare results");
  if (!ATarget)
    Refuse("Clean PostgreSQL scripting requires a target schema model");
  std::unique_ptr<TPostgreSQLTableRebuildSelectionReport> report;
  std::unique_ptr<TPostgreSQLScriptPlan> rebuild =
      PrepareSelectedTableRebuild(*ASource, *ATarget, AResults, AMap, report);
  // A report without a rebuild means the selection does not ask for one, and control goes on to
  // the next route. Once a rebuild is asked for, failing to build it ends in a refusal, not in a
  // fallback to the general builder.
  if (report && report->HasRebuild) {
    if (!report->CanBuild || !rebuild)
      Refuse(report->BlockingMessage);
    if (ARebuildSummary)
      *ARebuildSummary = report->SummaryText();
    return rebuild;
  }
  // Tested before the builder so that emptying a target gets the drop plan made from the whole
  // target model and skips the drop checks between families.
  if (IsTargetWipe(*ASource, *ATarget, *AResults)) {
    std::unique_ptr<TPostgreSQLScriptPlan> wipe = PostgreSQL::ScriptPlan::BuildSchemaDropPlan(ATarget);
    if (wipe->Count() == 0)
      Refuse("The selected PostgreSQL target wipe produced no statements");
    return wipe;
  }
  TPreviewBuilder builder(*ASource, *ATarget, *AResults, AMap);
  return builder.Build();
}

} // namespace orv
