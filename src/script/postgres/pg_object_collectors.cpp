// The collectors of whole objects: in-place table changes and their nested triggers and
// policies, sequences, materialized-view refreshes, owners, renames, views and routines.

#include "script/postgres/pg_adapter_collectors.h"

#include "compare/compare_result_group.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "core/rtti.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"

#include <cctype>
#include <typeinfo>

namespace orv::PostgreSQL::Adapter {

// The source object's schema under the name it has on the target side; comparing it with the
// target's own schema shows whether the pair belongs together.
static std::string MappedOwner(const TBaseObject& AObject, const TMapList* AMap) {
  return SchemaMapping::MapQualifiedName(AObject.GetOwner(), AMap);
}

// ---- Tables ------------------------------------------------------------------------------

void ValidateAdditiveTableChange(const TCompareResult& AResult, const TPostgreSQLModelTable*& ASource,
                                 const TPostgreSQLModelTable*& ATarget) {
  // The casts also turn a missing side or another kind of object into null, so the next test
  // covers both.
  const auto* source = dynamic_cast<const TPostgreSQLModelTable*>(AResult.Source());
  const auto* target = dynamic_cast<const TPostgreSQLModelTable*>(AResult.Target());
  if (!source || !target)
    Refuse("Clean PostgreSQL additive changes require matching source and target tables");
  if (AResult.Status() != TObjectStatus::osModified)
    Refuse("Clean PostgreSQL additive table changes require a modified table result");
  // These two results mark the narrow cases in which the general tests below may be relaxed.
  const bool options_only = IsTableOptionOnlyChange(AResult);
  const bool partition_schema_only = IsPartitionParentSchemaOnlyChange(AResult);
  const bool some_flag = AResult.ColumnModified || AResult.IndexModified ||
                         AResult.ConstraintModified || AResult.CheckConstraintModified ||
                         AResult.FKModified || AResult.SubPropertyModified;
  // Four conditions must hold: the definition is unchanged apart from options, no recreation is
  // forced, no other field changed, and something is left to apply. A table with only
  // ColumnModified set passes. One that differs only in its partition parent's schema passes the
  // third test but still needs a flag for the fourth.
  const bool reviewed = (!AResult.DefinitionModified || options_only) &&
                        !HasForcedTableRecreate(AResult) && !AResult.ForceDropCreate &&
                        (!AResult.AnyChanged() || options_only || partition_schema_only) &&
                        (some_flag || options_only);
  if (!reviewed)
    Refuse(Format("Clean PostgreSQL preview supports only reviewed native changes and constraint "
                  "validation: %s",
                  source->DisplayName()));
  // The outputs are set before the remaining checks, so they count only when the call returns
  // normally.
  ASource = source;
  ATarget = target;
  if (source->GetName() != target->GetName())
    Refuse("Clean PostgreSQL preview cannot apply additive changes while renaming a table");
  // Both sides must be ordinary tables and agree on being a partition. A partition may get key,
  // check and foreign-key changes, but not its own columns, indexes, triggers, policies or
  // options.
  const bool kind_ok = source->RelationKind == "table" && target->RelationKind == "table" &&
                       source->IsPartition == target->IsPartition &&
                       (!source->IsPartition || (!AResult.ColumnModified && !AResult.IndexModified &&
                                                 !AResult.SubPropertyModified && !options_only));
  if (!kind_ok)
    Refuse(Format("Clean PostgreSQL preview cannot alter this relation kind: %s", source->RelationKind));
  // Ties the name of a result group to the table flag that must announce it and to the refusal
  // text.
  struct TGroupFlag {
    const char* Name;
    bool Flag;
    const char* Message;
  };
  // Triggers and policies have two rows but share one flag, since the table result does not tell
  // them apart.
  const TGroupFlag flags[] = {
      {"Columns", AResult.ColumnModified, "PostgreSQL column changes are not reflected by the table result"},
      {"Indexes", AResult.IndexModified, "PostgreSQL index changes are not reflected by the table result"},
      {"Constraints", AResult.ConstraintModified,
       "PostgreSQL key-constraint changes are not reflected by the table result"},
      {"CheckConstraints", AResult.CheckConstraintModified,
       "PostgreSQL check changes are not reflected by the table result"},
      {"Foreign Keys", AResult.FKModified,
       "PostgreSQL foreign-key changes are not reflected by the table result"},
      {"Triggers", AResult.SubPropertyModified,
       "PostgreSQL trigger or policy changes are not reflected by the table result"},
      {"Policies", AResult.SubPropertyModified,
       "PostgreSQL trigger or policy changes are not reflected by the table result"},
  };
  // Compares the groups with the flags. The flags steer what gets collected, so a group that
  // differs without its flag would be shown as a change but left out of the script.
  for (TObject* item : AResult.Properties()) {
    auto* group = dynamic_cast<const TCompareResultGroup*>(item);
    if (!group || !GroupHasDifferences(*group))
      continue;
    // Grants are revoked and granted in the ownership phase, beside whatever else changes.
    if (SameText(group->ObjectType(), "Permissions"))
      continue;
    // Stays false for a group the table does not list, which is then refused rather than ignored.
    bool known = false;
    for (const TGroupFlag& flag : flags)
      if (SameText(group->ObjectType(), flag.Name)) {
        known = true;
        if (!flag.Flag)
          Refuse(flag.Message);
      }
    if (!known)
      Refuse(Format("Clean PostgreSQL preview cannot mix %s changes into table %s", group->ObjectType(),
                    source->DisplayName()));
  }
}

// Triggers and policies are never altered in place: the target's version is dropped and the
// source's is created. An object only in the source adds one create, one only in the target adds
// one drop, and a modified one adds both. Both lists are appended to, not cleared.
void CollectNestedTriggerPolicyChanges(const TCompareResult& AResult,
                                       std::vector<const TBaseObject*>& ADrops,
                                       std::vector<const TBaseObject*>& ACreates) {
  // ValidateAdditiveTableChange refuses trigger or policy differences without this flag, so
  // nothing is lost by returning early on a table it has accepted.
  if (!AResult.SubPropertyModified)
    return;
  for (TObject* item : AResult.Properties()) {
    auto* group = dynamic_cast<const TCompareResultGroup*>(item);
    if (!group || !GroupHasDifferences(*group))
      continue;
    // One of two group names is accepted; other groups are left to their own collectors.
    const bool triggers = SameText(group->ObjectType(), "Triggers");
    if (!triggers && !SameText(group->ObjectType(), "Policies"))
      continue;
    // Checks that an object is of the kind its group promises; the static casts further down rely
    // on it.
    auto fits = [triggers](const TBasicObject* AObject) {
      return triggers ? dynamic_cast<const TPostgreSQLModelTrigger*>(AObject) != nullptr
                      : dynamic_cast<const TPostgreSQLModelPolicy*>(AObject) != nullptr;
    };
    for (TObject* sub : group->Results()) {
      auto* result = dynamic_cast<const TCompareResult*>(sub);
      // Equal pairs also appear in the results and must not cause a needless drop and create.
      if (!result || result->Status() == TObjectStatus::osSame)
        continue;
      // A missing side is legal, as for an added or removed object, so only a present object is
      // checked.
      if (result->Source() && !fits(result->Source()))
        Refuse(Format("Unsupported PostgreSQL %s source object", group->ObjectType()));
      if (result->Target() && !fits(result->Target()))
        Refuse(Format("Unsupported PostgreSQL %s target object", group->ObjectType()));
      // The drop is recorded from the target side, where the old version still exists.
      if (result->Target())
        ADrops.push_back(static_cast<const TBaseObject*>(result->Target()));
      if (result->Source())
        ACreates.push_back(static_cast<const TBaseObject*>(result->Source()));
    }
  }
}

// ---- Sequences -----------------------------------------------------------------------------

void CollectSequenceAlteration(const TCompareResult& AResult, const TCollectContext& AContext,
                               TChangeList<TPostgreSQLSequenceAlteration>& AAlterations) {
  // Pairs two sequences and records what differs between them in three separate flags, for
  // settings, column ownership and role owner.
  const auto* source = dynamic_cast<const TPostgreSQLModelSequence*>(AResult.Source());
  const auto* target = dynamic_cast<const TPostgreSQLModelSequence*>(AResult.Target());
  if (!source || !target || EffectiveResultStatus(AResult) != TObjectStatus::osModified)
    Refuse("Clean PostgreSQL sequence alteration requires matching modified sequences");
  // Both objects must come from the models of this run and be the same sequence once the schema is
  // mapped; a rename is not handled here.
  if (!AContext.Source.HasSequence(*source) || !AContext.Target.HasSequence(*target) ||
      MappedOwner(*source, AContext.Map) != target->GetOwner() || source->GetName() != target->GetName())
    Refuse("Clean PostgreSQL sequence alteration requires matching schema objects");
  // An identity sequence is governed by its column, so it is not altered on its own; "none" and
  // "owned" are the two kinds accepted.
  auto plain_kind = [](const std::string& AKind) { return AKind == "none" || AKind == "owned"; };
  if (!plain_kind(source->OwnershipKind) || !plain_kind(target->OwnershipKind))
    Refuse(Format("Clean PostgreSQL preview cannot independently alter identity sequence %s",
                  source->DisplayName()));
  // The change is filled before the last checks but joins the list only at the end, so a refusal
  // leaves the list as it was.
  auto change = std::make_unique<TPostgreSQLSequenceAlteration>();
  change->SourceSequence = source;
  change->TargetSequence = target;
  // One differing value is enough, for example an increment of 1 against 10; the flag does not say
  // which value it was.
  change->SettingsChanged = source->StartValue != target->StartValue ||
                            source->Increment != target->Increment ||
                            source->Minimum != target->Minimum || source->Maximum != target->Maximum ||
                            source->CacheSize != target->CacheSize ||
                            source->IsCycling != target->IsCycling || source->SysType != target->SysType;
  // Ownership here means the table column the sequence is tied to, not the role that owns it,
  // which the next flag covers.
  change->OwnershipChanged = source->OwnershipKind != target->OwnershipKind ||
                             source->OwnedTableOwner != target->OwnedTableOwner ||
                             source->OwnedTableName != target->OwnedTableName ||
                             source->OwnedColumnName != target->OwnedColumnName;
  change->RoleOwnerChanged = source->RoleOwner != target->RoleOwner;
  // A result marked as modified without a difference in these fields means that something else
  // changed, which this alteration could not express.
  if (!change->SettingsChanged && !change->OwnershipChanged && !change->RoleOwnerChanged)
    Refuse(Format("Selected PostgreSQL sequence %s has no supported changes", source->DisplayName()));
  // The new owning column must exist in the source and, under its mapped name, in the target. A
  // change to "none" names no column and skips the lookup.
  if (change->OwnershipChanged && source->OwnershipKind == "owned" &&
      (!AContext.Source.HasMappedTableColumn(source->OwnedTableOwner, source->OwnedTableName,
                                             source->OwnedColumnName, nullptr) ||
       !AContext.Target.HasMappedTableColumn(source->OwnedTableOwner, source->OwnedTableName,
                                             source->OwnedColumnName, AContext.Map)))
    Refuse(Format("PostgreSQL sequence ownership requires an existing mapped target column: %s",
                  source->DisplayName()));
  // Differences in attached groups would be lost, as the alteration has no place for them.
  if (AnyPropertyGroupDiffers(AResult))
    Refuse(Format("Clean PostgreSQL preview cannot alter nested sequence objects: %s",
                  source->DisplayName()));
  AAlterations.push_back(std::move(change));
}

// ---- Views ---------------------------------------------------------------------------------

static bool ViewKindConsistent(const TPostgreSQLModelView& AView) {
  // The kind is stored twice, as text and as a flag, and both must agree. "view" with Materialized
  // set is refused, as is a kind other than these two.
  return (AView.RelationKind == "view" || AView.RelationKind == "materialized-view") &&
         AView.Materialized == (AView.RelationKind == "materialized-view");
}

// Records a refresh for a materialized view whose only difference is whether it is populated.
void CollectMaterializedRefresh(const TCompareResult& AResult, const TCollectContext& AContext,
                                TChangeList<TPostgreSQLMaterializedRefresh>& ARefreshes) {
  const auto* source = dynamic_cast<const TPostgreSQLModelView*>(AResult.Source());
  const auto* target = dynamic_cast<const TPostgreSQLModelView*>(AResult.Target());
  if (!source || !target || EffectiveResultStatus(AResult) != TObjectStatus::osModified)
    Refuse("PostgreSQL refresh requires paired modified materialized views");
  // A refresh changes the stored rows and nothing else. Each term rules out a difference it would
  // leave behind: name, schema, kind, definition, owner and options must match, while Populated
  // must differ.
  const bool isolated =
      AContext.Source.HasView(*source) && AContext.Target.HasView(*target) &&
      source->GetOwner() == target->GetOwner() && source->GetName() == target->GetName() &&
      source->Materialized && target->Materialized && source->RelationKind == "materialized-view" &&
      target->RelationKind == "materialized-view" && source->Populated != target->Populated &&
      Trim(source->Definition()) == Trim(target->Definition()) &&
      source->RoleOwner == target->RoleOwner && source->Options == target->Options &&
      IsPopulatedOnlyChange(AResult);
  if (!isolated)
    Refuse(Format("PostgreSQL population change must be isolated: %s", source->DisplayName()));
  auto refresh = std::make_unique<TPostgreSQLMaterializedRefresh>();
  // The entry points to the source view, whose Populated value is the wanted state; the model
  // keeps ownership and must outlive the list.
  refresh->View = source;
  ARefreshes.push_back(std::move(refresh));
}

// Tells whether CREATE OR REPLACE VIEW can be used. The server accepts it only if the existing
// columns keep their order, names and types, and new ones come at the end.
static bool ViewColumnsCompatible(const TPostgreSQLModelView& ASource, const TPostgreSQLModelView& ATarget) {
  // Fewer columns than before would mean removing one, which a replacement cannot do.
  if (ASource.Columns().Count() < ATarget.Columns().Count())
    return false;
  // Only the target's columns are compared. Going from (id, name) to (id, name, total) is
  // compatible, but (id, total, name) fails at index 1, where total meets name.
  for (int col_idx = 0; col_idx < ATarget.Columns().Count(); ++col_idx) {
    auto* source = dynamic_cast<const TPostgreSQLModelColumn*>(ASource.Columns().Get(col_idx));
    auto* target = dynamic_cast<const TPostgreSQLModelColumn*>(ATarget.Columns().Get(col_idx));
    // Names and types are compared by position, and the collation counts as part of the column. An
    // entry that is not a PostgreSQL column makes the views incompatible.
    if (!source || !target || source->ColName != target->ColName ||
        source->GetDataType() != target->GetDataType() || source->TypeSchema != target->TypeSchema ||
        source->TypeName != target->TypeName || source->CollationSchema != target->CollationSchema ||
        source->CollationName != target->CollationName)
      return false;
  }
  return true;
}

// A materialized view is rebuilt as a whole, so differing columns and indexes are acceptable as
// long as the view result announces them. Other groups are refused, including permissions, which
// the table check lets through.
void ValidateMaterializedViewNestedChanges(const TCompareResult& AResult) {
  for (TObject* item : AResult.Properties()) {
    auto* group = dynamic_cast<const TCompareResultGroup*>(item);
    if (!group || !GroupHasDifferences(*group))
      continue;
    // The flag and the group must tell the same story; a silent difference points to an
    // inconsistent comparison.
    if (SameText(group->ObjectType(), "Columns")) {
      if (!AResult.ColumnModified)
        Refuse("PostgreSQL materialized-view column changes are not reflected by the view result");
    } else if (SameText(group->ObjectType(), "Indexes")) {
      if (!AResult.IndexModified)
        Refuse("PostgreSQL materialized-view index changes are not reflected by the view result");
    } else {
      Refuse(Format("Clean PostgreSQL preview cannot rebuild a materialized view with %s changes",
                    group->ObjectType()));
    }
  }
}

// Sorts a modified view into one of several outcomes: a materialized view becomes a full
// replacement, while a regular view gives a replacement, an option change or both, plus an owner
// change where needed. Regular views that cannot be replaced in place are also put into
// AViewsToDrop.
void CollectViewReplacement(const TCompareResult& AResult, const TCollectContext& AContext,
                            TChangeList<TPostgreSQLViewReplacement>& AReplacements,
                            TChangeList<TPostgreSQLViewOptionChange>& AOptionChanges,
                            TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges,
                            TIdentitySet& AViewsToDrop) {
  const auto* source = dynamic_cast<const TPostgreSQLModelView*>(AResult.Source());
  const auto* target = dynamic_cast<const TPostgreSQLModelView*>(AResult.Target());
  if (!source || !target || AResult.Status() != TObjectStatus::osModified)
    Refuse("Clean PostgreSQL view replacement requires matching modified views");
  if (!AContext.Source.HasView(*source) || !AContext.Target.HasView(*target))
    Refuse("Clean PostgreSQL view replacement requires views from both schema models");
  // Replacing under a new name would create a second view and leave the old one in place; renames
  // go through CollectObjectRename.
  if (source->GetName() != target->GetName())
    Refuse("Clean PostgreSQL preview cannot replace a view while renaming it");
  // A view cannot turn into a materialized view or back by replacement. Checking the source's kind
  // is enough, since the target's was just found equal.
  if (source->Materialized != target->Materialized || source->RelationKind != target->RelationKind ||
      !ViewKindConsistent(*source))
    Refuse(Format("Clean PostgreSQL preview cannot replace this view kind: %s", source->DisplayName()));
  // Whitespace at either end is not a change.
  const bool definition_changed = Trim(source->Definition()) != Trim(target->Definition());
  // PostgreSQL has no CREATE OR REPLACE for materialized views, so this branch plans a rebuild for
  // each accepted change, even one of options alone.
  if (source->Materialized) {
    // True when none of the properties that a rebuild would bring over differs; such a result must
    // not lead to a rebuild, which would recompute the data for nothing.
    const bool nothing_left = !AResult.DefinitionModified && !AResult.ColumnModified &&
                              !AResult.IndexModified && source->Options == target->Options &&
                              source->Populated == target->Populated &&
                              source->RoleOwner == target->RoleOwner;
    // The flag must match the comparison made here: a definition marked as changed while both
    // texts are equal after trimming is refused, and so is the reverse.
    if (AResult.DefinitionModified != definition_changed ||
        !ViewChangeFieldsConsistent(AResult, *source, *target) || AResult.ConstraintModified ||
        AResult.CheckConstraintModified || AResult.FKModified || AResult.SubPropertyModified ||
        AResult.ForceTableRecreate || nothing_left)
      Refuse(Format("Clean PostgreSQL preview found an inconsistent materialized-view rebuild: %s",
                    source->DisplayName()));
    ValidateMaterializedViewNestedChanges(AResult);
    auto replacement = std::make_unique<TPostgreSQLViewReplacement>();
    // Only the source view is stored. A differing role owner adds no entry to AOwnerChanges on
    // this path, because the return below skips that step.
    replacement->View = source;
    AReplacements.push_back(std::move(replacement));
    return;
  }
  const bool options_changed = source->Options != target->Options;
  // A regular view needs a difference in definition or options to get this far; a change of owner
  // alone is refused here and belongs to CollectOwnerChange in its isolated scope.
  if (source->Populated != target->Populated || AResult.DefinitionModified != definition_changed ||
      !ViewChangeFieldsConsistent(AResult, *source, *target) ||
      (!definition_changed && !options_changed))
    Refuse(Format("Clean PostgreSQL preview requires reviewed regular-view definition/options "
                  "changes: %s",
                  source->DisplayName()));
  // Flags that belong to tables or force a recreation contradict a plain view change, so they are
  // refused instead of being dropped silently.
  if (AResult.ColumnModified || AResult.ConstraintModified || AResult.IndexModified ||
      AResult.CheckConstraintModified || AResult.FKModified || AResult.SubPropertyModified ||
      AResult.ForceTableRecreate || AResult.ForceDropCreate)
    Refuse(Format("Clean PostgreSQL preview supports only regular-view definition/options changes: %s",
                  source->DisplayName()));
  // The flags can be clear while a nested group still differs, so the groups are looked at as
  // well.
  if (AnyPropertyGroupDiffers(AResult))
    Refuse(Format("Clean PostgreSQL preview cannot replace view %s while nested objects differ",
                  source->DisplayName()));
  // Remembered outside the block because it also decides whether a separate option change is
  // needed.
  bool rebuild = false;
  if (definition_changed) {
    auto replacement = std::make_unique<TPostgreSQLViewReplacement>();
    replacement->View = source;
    replacement->TargetView = target;
    // Example: if the target has (id, name) and the source only (id), the columns are
    // incompatible, the flag is set and the target view is listed for dropping before it is
    // created again.
    replacement->RequiresRebuild = !ViewColumnsCompatible(*source, *target);
    rebuild = replacement->RequiresRebuild;
    if (rebuild)
      AViewsToDrop.insert(target->DisplayName());
    AReplacements.push_back(std::move(replacement));
  }
  // Options get a statement of their own only if the view stays in place; a rebuilt view is
  // created anew from the source.
  if (options_changed && !rebuild) {
    auto change = std::make_unique<TPostgreSQLViewOptionChange>();
    change->SourceView = source;
    change->TargetView = target;
    AOptionChanges.push_back(std::move(change));
  }
  // The alongside scope is needed here: the isolated one would refuse, since the definition or
  // options changed too.
  if (source->RoleOwner != target->RoleOwner)
    CollectOwnerChange(AResult, AContext, TOwnerChangeScope::ocsAlongside, AOwnerChanges);
}

// ---- Owners and renames --------------------------------------------------------------------

std::string RoleOwnerOf(const TBaseObject& AObject) {
  // Each model class has its own RoleOwner field, so the class is found by trying the casts in
  // turn. An object that matches none of them is passed to RoutineRoleOwner.
  if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(&AObject))
    return schema->RoleOwner;
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(&AObject))
    return table->RoleOwner;
  if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(&AObject))
    return view->RoleOwner;
  if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(&AObject))
    return sequence->RoleOwner;
  if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(&AObject))
    return type->RoleOwner;
  return RoutineRoleOwner(&AObject);
}

void CollectOwnerChange(const TCompareResult& AResult, const TCollectContext& AContext,
                        TOwnerChangeScope AScope, TChangeList<TPostgreSQLOwnerChange>& AChanges) {
  // Accepts a pair of the same object with different role owners. The pair is checked first, then
  // its membership in both models by kind, and last the owners themselves.
  const auto* source = dynamic_cast<const TBaseObject*>(AResult.Source());
  const auto* target = dynamic_cast<const TBaseObject*>(AResult.Target());
  if (!source || !target || EffectiveResultStatus(AResult) != TObjectStatus::osModified)
    Refuse("PostgreSQL owner change requires paired modified schema objects");
  // typeid compares the exact classes, so a function cannot be paired with a procedure, and the
  // later static casts of the target hold. In the isolated scope the owner must be the only
  // difference; alongside another change that test is skipped.
  if (typeid(*source) != typeid(*target) || source->GetName() != target->GetName() ||
      MappedOwner(*source, AContext.Map) != target->GetOwner() ||
      (AScope == TOwnerChangeScope::ocsIsolated && !IsRoleOwnerOnlyChange(AResult)))
    Refuse(Format("PostgreSQL owner change must be an isolated reviewed change: %s", source->DisplayName()));
  // From here one branch per kind checks that the source belongs to the source model and the
  // target to the target model. Schemas are looked up by name, the other kinds by object.
  if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(source)) {
    if (!AContext.Source.FindSchemaByName(schema->GetName()) ||
        !AContext.Target.FindSchemaByName(target->GetName()))
      Refuse("PostgreSQL schema owner change requires schemas from both models");
  } else if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(source)) {
    // Partitions and relations of another kind are refused, judged by the source side.
    if (!AContext.Source.HasTable(*source) || !AContext.Target.HasTable(*target) ||
        table->IsPartition || table->RelationKind != "table")
      Refuse("PostgreSQL owner change supports only ordinary tables");
  } else if (dynamic_cast<const TPostgreSQLModelView*>(source)) {
    if (!AContext.Source.HasView(*source) || !AContext.Target.HasView(*target))
      Refuse("PostgreSQL view owner change requires views from both models");
  } else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(source)) {
    // An identity sequence belongs to its table column, so its owner cannot be set apart from the
    // table; either side being of that kind is enough to refuse.
    if (!AContext.Source.HasSequence(*source) || !AContext.Target.HasSequence(*target) ||
        sequence->OwnershipKind == "identity" ||
        static_cast<const TPostgreSQLModelSequence*>(target)->OwnershipKind == "identity")
      Refuse("PostgreSQL owner change cannot independently alter identity sequences");
  } else if (dynamic_cast<const TPostgreSQLModelFunction*>(source) ||
             dynamic_cast<const TPostgreSQLModelProcedure*>(source)) {
    if (!AContext.Source.HasRoutine(*source) || !AContext.Target.HasRoutine(*target))
      Refuse("PostgreSQL routine owner change requires routines from both models");
  } else if (dynamic_cast<const TPostgreSQLModelType*>(source)) {
    if (!AContext.Source.HasType(*source) || !AContext.Target.HasType(*target))
      Refuse("PostgreSQL type owner change requires types from both models");
  } else {
    // A new model class ends here until it gets a branch of its own.
    Refuse(Format("PostgreSQL owner change does not support %s", source->ClassName()));
  }
  const std::string source_owner = RoleOwnerOf(*source);
  // An owner statement needs a role name, so a blank source owner is refused rather than written
  // out. Equal owners are refused because there would be nothing to do.
  if (Trim(source_owner).empty() || source_owner == RoleOwnerOf(*target))
    Refuse(Format("PostgreSQL owner change requires a different non-empty source owner: %s",
                  source->DisplayName()));
  // Only the source object is stored; it carries the wanted owner.
  auto change = std::make_unique<TPostgreSQLOwnerChange>();
  change->SourceObject = source;
  AChanges.push_back(std::move(change));
}

void CollectObjectRename(const TCompareResult& AResult, const TCollectContext& AContext,
                         TChangeList<TPostgreSQLObjectRename>& ARenames) {
  // Follows the same steps as CollectOwnerChange, but here the names must differ and be the sole
  // difference.
  const auto* source = dynamic_cast<const TBaseObject*>(AResult.Source());
  const auto* target = dynamic_cast<const TBaseObject*>(AResult.Target());
  if (!source || !target || EffectiveResultStatus(AResult) != TObjectStatus::osModified)
    Refuse("PostgreSQL rename requires paired modified schema objects");
  // The mapped schema must still match, so moving an object to another schema does not pass as a
  // rename. IsNameOnlyChange keeps out pairs whose other fields differ, which a rename would leave
  // unequal.
  if (typeid(*source) != typeid(*target) || source->GetName() == target->GetName() ||
      MappedOwner(*source, AContext.Map) != target->GetOwner() || !IsNameOnlyChange(AResult))
    Refuse(Format("PostgreSQL rename must be an isolated reviewed name change: %s", source->DisplayName()));
  // Beyond membership in both models, each branch compares the traits that make two differently
  // named objects the same one.
  if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(source)) {
    if (!AContext.Source.FindSchemaByName(schema->GetName()) ||
        !AContext.Target.FindSchemaByName(target->GetName()) ||
        schema->RoleOwner != static_cast<const TPostgreSQLModelSchema*>(target)->RoleOwner)
      Refuse("PostgreSQL schema rename requires matching schema metadata");
  } else if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(source)) {
    // The cast holds because both exact classes were found equal above; the same goes for the
    // casts in the other branches.
    auto* other = static_cast<const TPostgreSQLModelTable*>(target);
    if (!AContext.Source.HasTable(*source) || !AContext.Target.HasTable(*target) || table->IsPartition ||
        other->IsPartition || table->RelationKind != "table" || other->RelationKind != "table")
      Refuse("PostgreSQL rename supports only ordinary tables");
  } else if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(source)) {
    // Either both are plain views or both are materialized, as the server has a separate rename
    // statement for each.
    auto* other = static_cast<const TPostgreSQLModelView*>(target);
    if (!AContext.Source.HasView(*source) || !AContext.Target.HasView(*target) ||
        view->Materialized != other->Materialized || view->RelationKind != other->RelationKind ||
        !ViewKindConsistent(*view))
      Refuse("PostgreSQL rename supports only matching view kinds");
  } else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(source)) {
    // Identity sequences are refused on both sides, since they are managed through their column.
    if (!AContext.Source.HasSequence(*source) || !AContext.Target.HasSequence(*target) ||
        sequence->OwnershipKind == "identity" ||
        static_cast<const TPostgreSQLModelSequence*>(target)->OwnershipKind == "identity")
      Refuse("PostgreSQL rename cannot independently alter identity sequences");
  } else if (dynamic_cast<const TPostgreSQLModelFunction*>(source) ||
             dynamic_cast<const TPostgreSQLModelProcedure*>(source)) {
    // PostgreSQL tells overloads apart by their arguments, so f(integer) and g(text) are different
    // routines and not a rename of one.
    if (!AContext.Source.HasRoutine(*source) || !AContext.Target.HasRoutine(*target) ||
        RoutineIdentityArguments(source) != RoutineIdentityArguments(target))
      Refuse("PostgreSQL routine rename requires matching overload signatures");
  } else if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(source)) {
    // A type of one kind, such as an enum, cannot become another by taking its name.
    if (!AContext.Source.HasType(*source) || !AContext.Target.HasType(*target) ||
        type->TypeKind != static_cast<const TPostgreSQLModelType*>(target)->TypeKind)
      Refuse("PostgreSQL type rename requires matching user-type kinds");
  } else {
    Refuse(Format("PostgreSQL rename does not support %s", source->ClassName()));
  }
  // Both objects are kept, because the statement needs the old name from the target and the new
  // one from the source.
  auto rename = std::make_unique<TPostgreSQLObjectRename>();
  rename->SourceObject = source;
  rename->TargetObject = target;
  ARenames.push_back(std::move(rename));
}

// ---- Routines ------------------------------------------------------------------------------

namespace {

// Decides where a word ends for the keyword search below. Bytes from 128 up are parts of UTF-8
// letters and count as word characters. The cast matters because isalnum is undefined for negative
// char values.
bool IsWordCharacter(char AChar) {
  return std::isalnum(static_cast<unsigned char>(AChar)) || AChar == '_' || AChar == '$' ||
         static_cast<unsigned char>(AChar) >= 128;
}

/// The parameters with a DEFAULT in a routine's stored definition, whose head is the server's
/// "CREATE OR REPLACE FUNCTION name(arguments)": the word DEFAULT counted at the argument list's
/// own level, outside quoted names, literals and nested parentheses.
int32_t ParameterDefaultCount(const std::string& ADefinition) {
  // depth counts open parentheses: 0 is before the argument list, 1 is inside it, and more is
  // within a type modifier or an expression.
  int32_t depth = 0, defaults = 0;
  for (size_t at = 0; at < ADefinition.size(); ++at) {
    const char c = ADefinition[at];
    // Quoted text is skipped as a whole, so parentheses or the word DEFAULT in a name or literal
    // do not count.
    if (c == '"' || c == '\'') {
      // The search is for the same quote character. For 'a''b' it ends at the second quote, and
      // the next round starts at the third, which opens the piece 'b'.
      const size_t close = ADefinition.find(c, at + 1);
      // An unclosed quote ends the scan with the count reached so far.
      if (close == std::string::npos)
        break;
      at = close; // a doubled quote reads as two quoted pieces side by side
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // Returning to depth 0 closes the argument list. The scan stops there, so the return type
      // and the body are never read.
      if (--depth == 0)
        break;
    } else if (depth == 1 && (at == 0 || !IsWordCharacter(ADefinition[at - 1])) &&
               ADefinition.compare(at, 7, "DEFAULT") == 0 &&
               (at + 7 == ADefinition.size() || !IsWordCharacter(ADefinition[at + 7]))) {
      // In f(a integer DEFAULT 1, b numeric(10,2) DEFAULT round(1.5), c text) this is reached
      // twice. The match is in upper case and for the whole word, so a parameter called DEFAULT_x
      // does not count.
      ++defaults;
    }
  }
  // The caller compares this number for source and target: 1 against 2 means a default is gone. A
  // text without parentheses gives 0.
  return defaults;
}

} // namespace

void CollectRoutineReplacement(const TCompareResult& AResult, const TCollectContext& AContext,
                               TChangeList<TPostgreSQLRoutineReplacement>& AReplacements,
                               TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges) {
  // Plans the replacement of a function or procedure by the source's version and records whether
  // CREATE OR REPLACE alone can do it.
  const auto* source = dynamic_cast<const TBaseObject*>(AResult.Source());
  const auto* target = dynamic_cast<const TBaseObject*>(AResult.Target());
  // dynamic_cast of a null pointer gives null, so these tests may run before the null check. A
  // function paired with a procedure sets neither of the two and is refused.
  const bool functions = dynamic_cast<const TPostgreSQLModelFunction*>(source) &&
                         dynamic_cast<const TPostgreSQLModelFunction*>(target);
  const bool procedures = dynamic_cast<const TPostgreSQLModelProcedure*>(source) &&
                          dynamic_cast<const TPostgreSQLModelProcedure*>(target);
  if (!source || !target || AResult.Status() != TObjectStatus::osModified || (!functions && !procedures))
    Refuse("Clean PostgreSQL routine replacement requires matching modified routines");
  if (!AContext.Source.HasRoutine(*source) || !AContext.Target.HasRoutine(*target))
    Refuse("Clean PostgreSQL routine replacement requires routines from both schema models");
  // CREATE OR REPLACE under a new name would add a second routine and leave the old one.
  if (source->GetName() != target->GetName())
    Refuse("Clean PostgreSQL routine replacement cannot rename a routine");
  auto replacement = std::make_unique<TPostgreSQLRoutineReplacement>();
  replacement->Routine = source;
  replacement->TargetRoutine = target;
  // Routines are identified by name and argument types, so replacing f(integer) with f(text) would
  // create an overload beside the old one. The flag marks that the target routine needs separate
  // handling.
  replacement->SignatureChanged = RoutineIdentityArguments(source) != RoutineIdentityArguments(target);
  // The server refuses CREATE OR REPLACE when it would remove a parameter default.
  replacement->DefaultsRemoved = ParameterDefaultCount(static_cast<const TBaseDefinition*>(source)->Definition()) <
                                 ParameterDefaultCount(static_cast<const TBaseDefinition*>(target)->Definition());
  // The definition must be the single thing flagged, and the changed fields must agree with what
  // the two routines show. Flags for columns, keys or indexes have no meaning for a routine and
  // point to an inconsistent result.
  if (!AResult.DefinitionModified || AResult.ColumnModified || AResult.ConstraintModified ||
      AResult.IndexModified || AResult.CheckConstraintModified || AResult.FKModified ||
      AResult.SubPropertyModified || AResult.ForceTableRecreate || AResult.ForceDropCreate ||
      !RoutineChangeFieldsConsistent(AResult, *source, *target))
    Refuse(Format("Clean PostgreSQL preview supports only isolated routine-definition replacements: %s",
                  source->DisplayName()));
  // Differences in nested groups are not part of the routine's definition, so a replacement would
  // not carry them over.
  if (AnyPropertyGroupDiffers(AResult))
    Refuse(Format("Clean PostgreSQL preview cannot replace routine %s while nested objects differ",
                  source->DisplayName()));
  // The entry is added only after the last refusal of the replacement itself, though the owner
  // step below can still refuse.
  AReplacements.push_back(std::move(replacement));
  // Replacing a routine keeps its present owner on the server, so a different owner needs its own
  // change. The alongside scope allows it next to the new definition.
  if (RoutineRoleOwner(source) != RoutineRoleOwner(target))
    CollectOwnerChange(AResult, AContext, TOwnerChangeScope::ocsAlongside, AOwnerChanges);
}

} // namespace orv::PostgreSQL::Adapter
