// The emitters of the clean PostgreSQL preview: the collected change records become
// statements, family by family. The plan keeps statements in phase order and, within a phase,
// in the order they are added here, so the order of this file decides the order in a phase.

#include "script/postgres/pg_preview_builder.h"

#include "script/postgres/pg_create_plan.h"
#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_plan_order.h"
#include "script/postgres/pg_view_restore.h"

#include "compare/compare_results.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "core/string_list.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <algorithm>
#include <map>
#include <set>

namespace orv::PostgreSQL::Adapter {

using P = TPostgreSQLScriptPhase;
namespace DDL = PostgreSQL::DDL;
// Passed to each drop builder here that takes a cascade argument. PostgreSQL then refuses to drop
// an object that others still depend on instead of taking them along, so dependents have to be
// dropped by earlier statements of the plan.
constexpr TPostgreSQLCascade kNoCascade = TPostgreSQLCascade::pgcNoCascade;

namespace {

// Returns borrowed pointers into the change list, so the list must outlive the result and stay
// unchanged while it is used. The list itself keeps its collected order, and records that compare
// equal keep that order too, which makes the plan repeatable. No record may be null, as the
// comparators dereference both sides.
template <class T, class Less> std::vector<const T*> Sorted(const TChangeList<T>& AList, Less ALess) {
  std::vector<const T*> items;
  for (const auto& item : AList)
    items.push_back(item.get());
  std::stable_sort(items.begin(), items.end(), ALess);
  return items;
}

// Takes the vector by value, so sorting leaves the caller's member list as it was collected.
// Objects with equal display names keep their collected order.
std::vector<const TBaseObject*> ByIdentity(std::vector<const TBaseObject*> AObjects) {
  // Identities order as the plans order names: UTF-16 code units, not UTF-8 bytes.
  std::stable_sort(AObjects.begin(), AObjects.end(), [](const TBaseObject* A, const TBaseObject* B) {
    return ScriptPlan::OrdinalLess(A->DisplayName(), B->DisplayName());
  });
  return AObjects;
}

// The caller owns the list. The emitters pass get() of the temporary straight to
// BuildSchemaCreatePlan, so the pointer is good only until that full expression ends.
std::unique_ptr<TStringList> ToStringList(const TIdentitySet& ASet) {
  auto list = std::make_unique<TStringList>();
  for (const std::string& name : ASet)
    list->Add(name);
  return list;
}

std::unique_ptr<TStringList> ToStringList(const std::vector<std::string>& ANames) {
  auto list = std::make_unique<TStringList>();
  for (const std::string& name : ANames)
    list->Add(name);
  return list;
}

std::string Name(const TPostgreSQLModelTable* ATable) { return ATable->DisplayName(); }

// Works for any change record with a non-null Table. The key counts only when both table names are
// equal: public.a with key z comes before public.b with key a, because the tables already decide.
template <class T> bool ByTableThen(const T* A, const T* B, const std::string& AKeyA, const std::string& AKeyB) {
  const std::string a = Name(A->Table), b = Name(B->Table);
  return a != b ? ScriptPlan::OrdinalLess(a, b) : ScriptPlan::OrdinalLess(AKeyA, AKeyB);
}

} // namespace

// Every family in plan order; see the header of this file.
void TPreviewBuilder::EmitAll() {
  // Rules the plan creates on their own stay out of the restore texts of rebuilt views.
  for (const TBaseObject* rule : FRulesToCreate)
    FSeparateRules.insert(rule->DisplayName());
  // Rules that come with the plan's created objects count as separate too. The set has to be
  // complete before EmitTypeChangeViews and EmitViews run, since RestoredView hands it to the
  // restore text; a rule missing from it could be written both there and by its own statement.
  for (TObject* item : FSourceModel.Rules())
    if (auto* rule = dynamic_cast<const TPostgreSQLModelRule*>(item); rule && FCreated.count(rule->DisplayName()))
      FSeparateRules.insert(rule->DisplayName());
  // Several emitters write into the same phase, so this call order matters. In
  // pgspTableAlterations the row security and persistence steps come first, then the column
  // changes, then the NOT VALID checks. In pgspOwnership the owner changes come before the grants,
  // and the owners and grants of recreated routines come after both.
  EmitTypeAlterations();
  EmitNestedAndTableOptions();
  EmitDrops();
  EmitRenamesAndOwners();
  EmitGrantChanges();
  EmitTypeChangeViews();
  EmitSequenceAlterations();
  EmitColumnChanges();
  EmitViews();
  EmitRulesAndRoutines();
  EmitMaterializedViews();
  EmitConstraintsAndIndexes();
  EmitEventTriggers();
}

void TPreviewBuilder::EmitTypeAlterations() {
  using DK = TPostgreSQLDomainConstraintChangeKind;
  using CK = TPostgreSQLCompositeChangeKind;
  // Values of one type go in SequenceOrder, compared as a number, so value 10 follows value 9.
  // With order 2 on public.color the step is named public.color.enum.2. BeforeValue has a meaning
  // only when HasBeforeValue is set; otherwise the value is appended.
  for (const TPostgreSQLEnumAddition* add : Sorted(FEnumAdditions, [](auto* A, auto* B) {
         const std::string a = A->TypeItem->DisplayName(), b = B->TypeItem->DisplayName();
         return a != b ? ScriptPlan::OrdinalLess(a, b) : A->SequenceOrder < B->SequenceOrder;
       })) {
    const std::string y = add->TypeItem->DisplayName();
    Add(P::pgspTypeAlterations, y, y + ".enum." + std::to_string(add->SequenceOrder),
        DDL::AddEnumValueSQL(add->TypeItem, add->Value, add->BeforeValue,
                             add->HasBeforeValue ? TPostgreSQLEnumPlacement::pgepBefore
                                                 : TPostgreSQLEnumPlacement::pgepAppend));
  }
  // One record can give two statements, one per flag, with the default first. The source type is
  // passed because it holds the wanted state.
  for (const TPostgreSQLDomainAlteration* change : Sorted(FDomainAlterations, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->SourceType->DisplayName(), B->SourceType->DisplayName());
       })) {
    const std::string y = change->SourceType->DisplayName();
    if (change->DefaultChanged)
      Add(P::pgspTypeAlterations, y, y + ".domain.default", DDL::AlterDomainDefaultSQL(change->SourceType));
    if (change->NullabilityChanged)
      Add(P::pgspTypeAlterations, y, y + ".domain.nullability",
          DDL::AlterDomainNullabilitySQL(change->SourceType));
  }
  // Kind is compared before the type name, so changes of one kind stand together across all
  // domains instead of domain by domain. Which kind goes first follows from the order of the
  // enumerators, so reordering that enum reorders the plan.
  for (const TPostgreSQLDomainConstraintChange* change : Sorted(FDomainConstraintChanges, [](auto* A, auto* B) {
         if (A->Kind != B->Kind)
           return A->Kind < B->Kind;
         const std::string a = A->TypeItem->DisplayName(), b = B->TypeItem->DisplayName();
         return a != b ? ScriptPlan::OrdinalLess(a, b) : ScriptPlan::OrdinalLess(A->Name, B->Name);
       })) {
    const std::string y = change->TypeItem->DisplayName();
    switch (change->Kind) {
    case DK::pgdccDrop:
      Add(P::pgspTypeAlterations, y, y + ".domain.drop." + change->Name,
          DDL::DropDomainConstraintSQL(change->TypeItem, change->Name));
      break;
    case DK::pgdccAdd:
      Add(P::pgspTypeAlterations, y, y + ".domain.add." + change->Name,
          DDL::AddDomainConstraintSQL(change->TypeItem, change->Name, change->Definition));
      break;
    // The validation goes into the constraint validation phase, where table constraints are
    // validated too, and not next to the statement that adds the constraint.
    case DK::pgdccValidate:
      Add(P::pgspConstraintValidation, y, y + ".domain.validate." + change->Name,
          DDL::ValidateDomainConstraintSQL(change->TypeItem, change->Name));
      break;
    }
  }
  // Grouped by kind across all types, as for the domain constraints, but within one type by
  // SequenceOrder instead of name. Attributes are therefore added in the recorded order, which
  // matters because PostgreSQL appends each new attribute at the end of the type.
  for (const TPostgreSQLCompositeChange* change : Sorted(FCompositeChanges, [](auto* A, auto* B) {
         if (A->Kind != B->Kind)
           return A->Kind < B->Kind;
         const std::string a = A->TypeItem->DisplayName(), b = B->TypeItem->DisplayName();
         return a != b ? ScriptPlan::OrdinalLess(a, b) : A->SequenceOrder < B->SequenceOrder;
       })) {
    const std::string y = change->TypeItem->DisplayName();
    switch (change->Kind) {
    case CK::pgccDrop:
      Add(P::pgspTypeAlterations, y, y + ".composite.drop." + change->Name,
          DDL::DropCompositeAttributeSQL(change->TypeItem, change->Name));
      break;
    case CK::pgccRename:
      Add(P::pgspTypeAlterations, y, y + ".composite.rename." + change->Name,
          DDL::RenameCompositeAttributeSQL(change->TypeItem, change->Name, change->NewName));
      break;
    case CK::pgccAlter:
      Add(P::pgspTypeAlterations, y, y + ".composite.alter." + change->Name,
          DDL::AlterCompositeAttributeTypeSQL(change->TypeItem, change->Name, change->Definition));
      break;
    case CK::pgccAdd:
      Add(P::pgspTypeAlterations, y, y + ".composite.add." + change->Name,
          DDL::AddCompositeAttributeSQL(change->TypeItem, change->Name, change->Definition));
      break;
    }
  }
}

void TPreviewBuilder::EmitNestedAndTableOptions() {
  // Whatever is not a policy is treated as a trigger, here and in the loop for creations. Another
  // kind of nested object would need a branch of its own in both. The drop and the creation go to
  // different phases, so an object in both lists gets two separate steps.
  for (const TBaseObject* object : ByIdentity(FNestedDrops))
    Add(dynamic_cast<const TPostgreSQLModelPolicy*>(object) ? P::pgspDropPolicies : P::pgspDropTriggers,
        NestedRootName(object), object->DisplayName(), NestedDropSQL(object));
  for (const TBaseObject* object : ByIdentity(FNestedCreates))
    Add(dynamic_cast<const TPostgreSQLModelPolicy*>(object) ? P::pgspPolicies : P::pgspTriggers,
        NestedRootName(object), object->DisplayName(), NestedCreateSQL(object));
  // The two flags are compared independently. With row security on in the source and off in the
  // target, and the forced flag equal on both sides, only the .row-security step is added. These
  // records are not sorted; they keep the order in which they were collected.
  for (const auto& change : FRowSecurityChanges) {
    const std::string n = Name(change->SourceTable);
    if (change->SourceTable->RowSecurity != change->TargetTable->RowSecurity)
      Add(P::pgspTableAlterations, n, n + ".row-security", DDL::EnableRowSecuritySQL(change->SourceTable));
    if (change->SourceTable->ForceRowSecurity != change->TargetTable->ForceRowSecurity)
      Add(P::pgspTableAlterations, n, n + ".force-row-security",
          DDL::ForceRowSecuritySQL(change->SourceTable));
  }
  for (const TPostgreSQLPersistenceChange* change : Sorted(FPersistenceChanges, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(Name(A->SourceTable), Name(B->SourceTable));
       })) {
    const std::string n = Name(change->SourceTable);
    Add(P::pgspTableAlterations, n, n + ".persistence", DDL::AlterTablePersistenceSQL(change->SourceTable));
  }
}

void TPreviewBuilder::EmitViewDrops() {
  if (FViewsToDrop.empty())
    return;
  // The check runs before any drop is added. It gets the whole set, because a view can go without
  // cascade only if the views that read it go as well.
  ValidateDependentViewDrops(FTarget, FViewsToDrop);
  const auto order = ScriptPlan::BuildSchemaCreatePlan(&FTargetModel, nullptr, ToStringList(FViewsToDrop).get(),
                                                       nullptr);
  // The create plan lists a view after the views it reads, so walking it backwards drops readers
  // first: if b reads a, the plan is a, b and the drops are b, a. An empty plan starts the index
  // at -1 and the loop does not run.
  for (int32_t idx = order->Count() - 1; idx >= 0; --idx) {
    const TPostgreSQLScriptStatement& statement = order->GetStatement(idx);
    if (statement.Phase() != P::pgspViews)
      continue;
    const TPostgreSQLModelView* view = FTarget.FindViewByDisplayName(statement.ObjectName());
    // The view is dereferenced right below, so Refuse must not return. The same holds for the
    // other lookups in this file that end in Refuse.
    if (!view)
      Refuse("PostgreSQL target drop plan contains an unknown view");
    const std::string name = view->DisplayName();
    Add(P::pgspDropViews, name, name, DDL::DropViewSQL(view, kNoCascade));
  }
}

void TPreviewBuilder::EmitDrops() {
  for (const TBaseObject* object : ByIdentity(FEventTriggersToDrop))
    Add(P::pgspDropEventTriggers, object->DisplayName(), object->DisplayName(),
        DDL::DropEventTriggerSQL(static_cast<const TPostgreSQLModelEventTrigger*>(object)));
  for (const TBaseObject* object : ByIdentity(FRulesToDrop))
    Add(P::pgspDropRules, object->DisplayName(), object->DisplayName(),
        DDL::DropRuleSQL(static_cast<const TPostgreSQLModelRule*>(object)));
  EmitViewDrops();
  // The list may hold only functions and procedures: what is not a function is cast to a procedure
  // without a check. The other static casts in this method rely in the same way on each list
  // holding a single kind.
  for (const TBaseObject* object : ByIdentity(FRoutinesToDrop)) {
    const std::string name = object->DisplayName();
    if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(object))
      Add(P::pgspDropRoutines, name, name, DDL::DropFunctionSQL(function, kNoCascade));
    else
      Add(P::pgspDropRoutines, name, name,
          DDL::DropProcedureSQL(static_cast<const TPostgreSQLModelProcedure*>(object), kNoCascade));
  }
  // Types in FLateTypeDrops are left out here and dropped by EmitColumnChanges, because columns
  // still use them at this point. Both loops walk FTypesToDrop and test the same set with opposite
  // conditions, so each type is handled by exactly one of them.
  for (const TBaseObject* object : ByIdentity(FTypesToDrop))
    if (!FLateTypeDrops.count(object))
      Add(P::pgspDropTypes, object->DisplayName(), object->DisplayName(),
        DDL::DropTypeSQL(static_cast<const TPostgreSQLModelType*>(object), kNoCascade));
  // Unlike the object lists above, this one is not sorted by name. It is taken in the order it was
  // filled, which must already put dependent tables first, because the drops do not cascade.
  for (const TPostgreSQLModelTable* table : FOrderedTableDrops)
    Add(P::pgspDropTables, Name(table), Name(table), DDL::DropTableSQL(table, kNoCascade));
  // Only standalone sequences get a statement. PostgreSQL drops a sequence owned by a column
  // together with that column or its table, so a DROP SEQUENCE of its own would then find nothing.
  for (const std::string& name : FStandaloneSequenceDrops) {
    const TPostgreSQLModelSequence* sequence = FTarget.FindSequenceByDisplayName(name);
    if (!sequence)
      Refuse("PostgreSQL target drop plan contains an unknown sequence");
    Add(P::pgspDropSequences, name, name, DDL::DropSequenceSQL(sequence, kNoCascade));
  }
  // Without cascade a schema can be dropped only when it is empty, so whatever the plan removes
  // from it has to be gone by this phase.
  for (const std::string& name : FSchemasToDrop)
    Add(P::pgspDropSchemas, name, name, DDL::DropSchemaSQL(name, kNoCascade));
}

// Revokes before grants, so that a grant whose option changed is revoked and granted again.
// An object handed to a new owner merges that role's grants into the owner's own rights: they
// are no longer a grant to revoke, and revoking them would take the owner's rights away.
void TPreviewBuilder::EmitGrantChanges() {
  // Maps the source object's display name to its owner after the change, the same name that a
  // grant change carries as Root.
  std::map<std::string, std::string> new_owners;
  for (const auto& change : FOwnerChanges)
    new_owners.emplace(change->SourceObject->DisplayName(), RoleOwnerOf(*change->SourceObject));
  // If public.orders passes to role app, a recorded revoke of app's grant on public.orders is held
  // back, while a revoke for role report on the same table still goes out.
  auto to_new_owner = [&](const TGrantChange& AChange) {
    const auto owner = new_owners.find(AChange.Root);
    return owner != new_owners.end() && owner->second == AChange.Grant->User;
  };
  // A routine dropped and created again gets its whole grant set with it (RestoreOwnerAndGrants);
  // a revoke would name a signature that is gone.
  std::set<std::string> recreated;
  for (const auto& replacement : FRoutineReplacements)
    if (replacement->Recreated())
      recreated.insert(replacement->Routine->DisplayName());
  // The first pass writes the revokes, the second the grants, each in collected order. The new
  // owner test applies to revokes only, whereas a recreated routine is skipped in both passes.
  for (bool revoke : {true, false})
    for (const TGrantChange& change : FGrantChanges)
      if (change.Revoke == revoke && !(revoke && to_new_owner(change)) && !recreated.count(change.Root))
        Add(P::pgspOwnership, change.Root, change.Root + (revoke ? ".revoke." : ".grant.") + change.Grant->DisplayName(),
            revoke ? DDL::RevokeSQL(change.Grant) : DDL::GrantSQL(change.Grant));
}

void TPreviewBuilder::EmitRenamesAndOwners() {
  // Sorted by the new name. The source object carries the new name and the target object the old
  // one. When public.a becomes public.b, the step has public.b as its root and public.a as its
  // name.
  for (const TPostgreSQLObjectRename* rename : Sorted(FRenames, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->SourceObject->DisplayName(), B->SourceObject->DisplayName());
       })) {
    const TBaseObject* source = rename->SourceObject;
    const TBaseObject* target = rename->TargetObject;
    const std::string x = source->DisplayName(), old_name = target->DisplayName();
    // The chain picks the statement by the object's dynamic type. A schema is renamed from its two
    // bare names, the other kinds through the target object, since that is what exists on the
    // server before the rename. A kind not listed here adds no statement.
    if (dynamic_cast<const TPostgreSQLModelSchema*>(source))
      Add(P::pgspSchemaRenames, x, old_name, DDL::RenameSchemaSQL(target->GetName(), source->GetName()));
    else if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(target))
      Add(P::pgspRelationRenames, x, old_name, DDL::RenameTableSQL(table, source->GetName()));
    else if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(target))
      Add(P::pgspRelationRenames, x, old_name, DDL::RenameViewSQL(view, source->GetName()));
    else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(target))
      Add(P::pgspRelationRenames, x, old_name, DDL::RenameSequenceSQL(sequence, source->GetName()));
    else if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(target))
      Add(P::pgspRoutineRenames, x, old_name, DDL::RenameFunctionSQL(function, source->GetName()));
    else if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(target))
      Add(P::pgspRoutineRenames, x, old_name, DDL::RenameProcedureSQL(procedure, source->GetName()));
    else if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(target))
      Add(P::pgspTypeRenames, x, old_name, DDL::RenameTypeSQL(type, source->GetName()));
  }
  // These statements are built from the source object and so use the name an object has after its
  // rename. The rename phases therefore have to come before pgspOwnership.
  for (const TPostgreSQLOwnerChange* change : Sorted(FOwnerChanges, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->SourceObject->DisplayName(), B->SourceObject->DisplayName());
       })) {
    const TBaseObject* source = change->SourceObject;
    const std::string x = source->DisplayName();
    std::string sql;
    if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(source))
      sql = DDL::AlterSchemaOwnerSQL(schema->GetName(), schema->RoleOwner);
    else if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(source))
      sql = DDL::AlterTableOwnerSQL(table);
    else if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(source))
      sql = DDL::AlterViewOwnerSQL(view);
    else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(source))
      sql = DDL::AlterSequenceOwnerSQL(sequence);
    else if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(source))
      sql = DDL::AlterFunctionOwnerSQL(function);
    else if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(source))
      sql = DDL::AlterProcedureOwnerSQL(procedure);
    else if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(source))
      sql = DDL::AlterTypeOwnerSQL(type);
    // An object of a kind not listed above leaves the text empty, and no empty statement may enter
    // the plan.
    if (!sql.empty())
      Add(P::pgspOwnership, x, x, sql);
  }
}

// A view made again from the source; without permissions compared it keeps the target's grants.
std::string TPreviewBuilder::RestoredView(const TPostgreSQLModelView& AView) const {
  if (FResults.PermissionsCompared())
    return Restore::ViewRestoreSQL(AView, FSourceModel, &FSeparateRules);
  // The source name is mapped first because FTarget is searched by target names: with schema dev
  // mapped to prod, dev.v is looked up as prod.v. The view found there supplies the grants to
  // keep.
  return Restore::ViewRestoreSQL(AView, FSourceModel, &FSeparateRules, false,
                                 FTarget.FindViewByDisplayName(SchemaMapping::MapQualifiedName(AView.DisplayName(), FMap)));
}

// Views read by a retyped column go before the ALTER and come back after it, each with what
// DROP VIEW took along: triggers, rules, grants and owner.
void TPreviewBuilder::EmitTypeChangeViews() {
  // An empty source closure also skips the drops, without a look at FTargetClosure, so the two
  // closures have to be filled together.
  if (FSourceClosure.empty())
    return;
  const auto target_order =
      ScriptPlan::BuildSchemaCreatePlan(&FTargetModel, nullptr, ToStringList(FTargetClosure).get(), nullptr);
  // Walked backwards for the same reason as in EmitViewDrops: a view that reads another must go
  // first. The drops follow the target's dependencies, because those are the views that exist now.
  for (int32_t idx = target_order->Count() - 1; idx >= 0; --idx) {
    const TPostgreSQLScriptStatement& statement = target_order->GetStatement(idx);
    if (statement.Phase() != P::pgspViews)
      continue;
    const TPostgreSQLModelView* view = FTarget.FindViewByDisplayName(statement.ObjectName());
    if (!view)
      Refuse("PostgreSQL target rebuild plan contains an unknown view");
    Add(P::pgspDropViews, view->DisplayName(), view->DisplayName(), DDL::DropViewSQL(view, kNoCascade));
  }
  // Walked forwards and built from the source model, since the views come back in their source
  // form and each must find the views it reads. If b reads a, the plan drops b, a and creates a,
  // b.
  const auto source_order =
      ScriptPlan::BuildSchemaCreatePlan(&FSourceModel, nullptr, ToStringList(FSourceClosure).get(), nullptr);
  for (int32_t idx = 0; idx < source_order->Count(); ++idx) {
    const TPostgreSQLScriptStatement& statement = source_order->GetStatement(idx);
    // Other statements that the create plan holds for these views are passed over, because the
    // restore text already brings back the triggers, rules, grants and owner.
    if (statement.Phase() != P::pgspViews)
      continue;
    const TPostgreSQLModelView* view = FSource.FindViewByDisplayName(statement.ObjectName());
    if (!view)
      Refuse("PostgreSQL target rebuild plan contains an unknown view");
    Add(P::pgspViews, statement.RootObjectName(), statement.ObjectName(),
        RestoredView(*view));
  }
}

void TPreviewBuilder::EmitSequenceAlterations() {
  // The three flags are independent and each goes to a phase of its own. OWNED BY names a table
  // column, which must exist when that statement runs, so it is kept apart from the plain
  // settings.
  for (const TPostgreSQLSequenceAlteration* change : Sorted(FSequenceAlterations, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->SourceSequence->DisplayName(), B->SourceSequence->DisplayName());
       })) {
    const std::string x = change->SourceSequence->DisplayName();
    if (change->SettingsChanged)
      Add(P::pgspSequenceAlterations, x, x + ".settings", DDL::AlterSequenceSQL(change->SourceSequence));
    if (change->OwnershipChanged)
      Add(P::pgspSequenceOwnership, x, x + ".owned-by", DDL::AlterSequenceOwnedBySQL(change->SourceSequence));
    if (change->RoleOwnerChanged)
      Add(P::pgspOwnership, x, x + ".owner", DDL::AlterSequenceOwnerSQL(change->SourceSequence));
  }
}

void TPreviewBuilder::EmitColumnChanges() {
  // Renames come first among the column changes. That frees the old name, so that when a becomes b
  // and the source also has a new column a, the ADD COLUMN below does not collide with it.
  for (const TPostgreSQLColumnRename* rename : Sorted(FColumnRenames, [](auto* A, auto* B) {
         const std::string a = Name(A->Table), b = Name(B->Table);
         return a != b ? ScriptPlan::OrdinalLess(a, b) : A->Position < B->Position;
       })) {
    const std::string n = Name(rename->Table);
    Add(P::pgspTableAlterations, n, n + ".rename." + rename->OldName,
        DDL::RenameColumnSQL(rename->Table, rename->OldName, rename->NewName));
  }
  // PostgreSQL appends a new column at the end of the table, so additions follow the source's
  // column position to keep the new columns in the source's relative order. The name only breaks a
  // tie between equal positions.
  for (const TPostgreSQLColumnAddition* addition : Sorted(FColumnAdditions, [](auto* A, auto* B) {
         const std::string a = Name(A->Table), b = Name(B->Table);
         if (a != b)
           return ScriptPlan::OrdinalLess(a, b);
         if (A->Column->ColPos != B->Column->ColPos)
           return A->Column->ColPos < B->Column->ColPos;
         return ScriptPlan::OrdinalLess(A->Column->ColName, B->Column->ColName);
       })) {
    const std::string n = Name(addition->Table);
    Add(P::pgspTableAlterations, n, n + "." + addition->Column->ColName,
        DDL::AddColumnSQL(addition->Table, addition->Column));
  }
  for (const TPostgreSQLColumnAlteration* change : Sorted(FColumnAlterations, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->SourceColumn->ColName, B->SourceColumn->ColName);
       })) {
    const std::string n = Name(change->Table), c = change->SourceColumn->ColName;
    // Trimmed, so that a default made of blanks counts as no default, and defaults that differ
    // only in outer blanks count as equal.
    const std::string source_default = Trim(change->SourceColumn->DefaultValue);
    const std::string target_default = Trim(change->TargetColumn->DefaultValue);
    // ALTER COLUMN TYPE has to convert the existing default as well and fails when it cannot be
    // cast to the new type. The old default is therefore dropped first and set again after the
    // retype, giving the steps .default-drop, .type and .default in that order.
    if (change->TypeChanged && !target_default.empty())
      Add(P::pgspTableAlterations, n, n + "." + c + ".default-drop", DDL::DropColumnDefaultSQL(change->Table, c));
    if (change->TypeChanged)
      Add(P::pgspTableAlterations, n, n + "." + c + ".type",
          DDL::AlterColumnTypeSQL(change->Table, change->SourceColumn));
    // After a retype the column has no default left, so the source's is set even when both texts
    // are equal: integer default 0 becoming bigint default 0 still needs this step. Without a
    // retype only a difference counts, and that includes a source without a default, where the
    // target's has to go.
    if ((change->TypeChanged && !source_default.empty()) ||
        (!change->TypeChanged && source_default != target_default))
      Add(P::pgspTableAlterations, n, n + "." + c + ".default",
          DDL::AlterColumnDefaultSQL(change->Table, change->SourceColumn));
    if (change->SourceColumn->Nullable != change->TargetColumn->Nullable)
      Add(P::pgspTableAlterations, n, n + "." + c + ".nullability",
          DDL::AlterColumnNullabilitySQL(change->Table, change->SourceColumn));
  }
  // Column drops run before table alterations: once the retypes are done, the type is unused.
  for (const TBaseObject* object : ByIdentity(FTypesToDrop))
    if (FLateTypeDrops.count(object))
      Add(P::pgspTableAlterations, object->DisplayName(), object->DisplayName(),
          DDL::DropTypeSQL(static_cast<const TPostgreSQLModelType*>(object), kNoCascade));
  // Added after the columns a key may cover have been renamed, added and retyped. These
  // constraints are checked at once, as PostgreSQL has no NOT VALID form for primary keys and
  // unique constraints.
  for (const TPostgreSQLKeyConstraintAddition* addition : Sorted(FKeyAdditions, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->Constraint->ConstraintName, B->Constraint->ConstraintName);
       })) {
    const std::string n = Name(addition->Table);
    Add(P::pgspTableAlterations, n, n + "." + addition->Constraint->ConstraintName,
        DDL::AddConstraintSQL(addition->Table, addition->Constraint, TPostgreSQLValidation::pgvValidate));
  }
}

// New views and regular-view replacements, in the dependency order of the source's create plan.
// A view dropped to be rebuilt comes back whole, as its restore text writes it.
// New views, replaced regular views and rebuilt materialized views are ordered together: a new
// view may read a materialized view that is made again in the same plan, and apart the new view
// would come first and find nothing to read.
void TPreviewBuilder::EmitViews() {
  // Works on a copy, so FCreatedViews stays as it was classified. A replaced materialized view is
  // left out here and takes part only if FMaterializedToRebuild names it.
  TIdentitySet identities = FCreatedViews;
  for (const auto& replacement : FViewReplacements)
    if (!replacement->View->Materialized)
      identities.insert(replacement->View->DisplayName());
  identities.insert(FMaterializedToRebuild.begin(), FMaterializedToRebuild.end());
  if (!identities.empty()) {
    const auto order =
        ScriptPlan::BuildSchemaCreatePlan(&FSourceModel, nullptr, ToStringList(identities).get(), nullptr,
                                          FResults.PermissionsCompared());
    // Each statement takes the first branch that fits: a rebuilt materialized view, a rebuilt
    // regular view, a view replaced in place, or else a new view. The branches for existing views
    // keep only the view's own statement and discard the rest that the create plan wrote for it.
    for (int32_t idx = 0; idx < order->Count(); ++idx) {
      const TPostgreSQLScriptStatement& statement = order->GetStatement(idx);
      // Each rebuilt materialized view comes back whole, as its restore text writes it: indexes,
      // grants, owner.
      if (FMaterializedToRebuild.count(statement.RootObjectName())) {
        const TPostgreSQLModelView* view = FSource.FindViewByDisplayName(statement.RootObjectName());
        // The view's own statement is the one in the views phase whose object name equals its root
        // name. For public.mv with an index, only the step public.mv is turned into the restore
        // text. The index step is skipped just below, since that text already contains it and
        // creating the index twice would fail.
        if (view && statement.Phase() == P::pgspViews && statement.ObjectName() == statement.RootObjectName())
          Add(P::pgspViews, statement.RootObjectName(), statement.ObjectName(), RestoredView(*view));
        if (view)
          continue;
      }
      const TPostgreSQLViewReplacement* replacement =
          FindViewReplacement(FViewReplacements, statement.RootObjectName());
      // A regular view that CREATE OR REPLACE cannot change in place is handled like a rebuilt
      // materialized view: the restore text stands in for all its statements.
      if (replacement && !replacement->View->Materialized && replacement->RequiresRebuild) {
        if (statement.Phase() == P::pgspViews && statement.ObjectName() == statement.RootObjectName())
          Add(P::pgspViews, statement.RootObjectName(), statement.ObjectName(),
              RestoredView(*replacement->View));
        continue;
      }
      // The view still exists on the target, so the plan's plain creation is swapped for CREATE OR
      // REPLACE VIEW.
      if (statement.Phase() == P::pgspViews && replacement && !replacement->View->Materialized) {
        const std::string name = replacement->View->DisplayName();
        if (statement.ObjectName() == statement.RootObjectName())
          Add(P::pgspViews, name, name, DDL::CreateOrReplaceViewSQL(replacement->View));
        continue;
      }
      // A view replaced in place keeps its owner, grants and triggers.
      if (replacement && !replacement->View->Materialized)
        continue;
      // A new view passes through unchanged, in the phase the source's create plan gave it, along
      // with its accompanying statements.
      Add(statement.Phase(), statement.RootObjectName(), statement.ObjectName(), statement.SQL());
    }
  }
  // The reset names the target's options and the set names the source's, in that order within one
  // phase. With security_barrier only in the target and check_option only in the source, the first
  // is reset and the second set. An option found in both is reset and then set again, so the
  // source's value wins.
  for (const TPostgreSQLViewOptionChange* change : Sorted(FViewOptionChanges, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->SourceView->DisplayName(), B->SourceView->DisplayName());
       })) {
    const std::string name = change->SourceView->DisplayName();
    if (!Trim(change->TargetView->Options).empty())
      Add(P::pgspViewOptions, name, name + ".options-reset", DDL::ResetViewOptionsSQL(change->TargetView));
    if (!Trim(change->SourceView->Options).empty())
      Add(P::pgspViewOptions, name, name + ".options-set", DDL::SetViewOptionsSQL(change->SourceView));
  }
}

void TPreviewBuilder::EmitRulesAndRoutines() {
  for (const TBaseObject* object : ByIdentity(FRulesToCreate))
    Add(P::pgspRules, object->DisplayName(), object->DisplayName(),
        DDL::CreateRuleSQL(static_cast<const TPostgreSQLModelRule*>(object)));
  for (const TPostgreSQLRoutineReplacement* change : Sorted(FRoutineReplacements, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->Routine->DisplayName(), B->Routine->DisplayName());
       })) {
    const std::string x = change->Routine->DisplayName();
    // The drop is written from the target routine, because the server still knows the old
    // signature, while the creation below uses the source routine. The drop and the creation go to
    // different phases.
    if (change->Recreated()) {
      const std::string old_name = change->TargetRoutine->DisplayName();
      if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(change->TargetRoutine))
        Add(P::pgspDropRoutines, old_name, old_name, DDL::DropFunctionSQL(function, kNoCascade));
      else
        Add(P::pgspDropRoutines, old_name, old_name,
            DDL::DropProcedureSQL(static_cast<const TPostgreSQLModelProcedure*>(change->TargetRoutine),
                                  kNoCascade));
    }
    if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(change->Routine))
      Add(P::pgspRoutines, x, x, DDL::CreateFunctionSQL(function));
    else
      Add(P::pgspRoutines, x, x,
          DDL::CreateProcedureSQL(static_cast<const TPostgreSQLModelProcedure*>(change->Routine)));
    // Only for a routine that was dropped: CREATE OR REPLACE leaves the owner and the grants in
    // place.
    if (change->Recreated())
      RestoreOwnerAndGrants(*change);
  }
}

// DROP FUNCTION took the owner and the grants with it, and CREATE made the script's role the
// owner and let PUBLIC execute: the source's owner comes back (unless an owner change already
// sets it), and the grants, the source's when permissions are compared, else the target's as
// they were, each written for the routine as it is now made (a changed signature included);
// PUBLIC's EXECUTE goes again unless those grants hold it. So the script never widens who may
// run the routine.
/// A grant's ProtectType when its grantee may grant it on.
constexpr int32_t kGrantWithGrantOption = 204;

void TPreviewBuilder::RestoreOwnerAndGrants(const TPostgreSQLRoutineReplacement& AChange) {
  const TBaseObject& routine = *AChange.Routine;
  const std::string x = routine.DisplayName();
  // Compares addresses, not names, which works because an owner change and a routine replacement
  // both point at the same object of the source model.
  const bool owner_changed = std::any_of(FOwnerChanges.begin(), FOwnerChanges.end(),
                                         [&](const auto& AOwner) { return AOwner->SourceObject == &routine; });
  // Exactly one of the two pointers must be set. The code below takes the procedure whenever the
  // function is null, without testing it.
  const auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(&routine);
  const auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(&routine);
  // With a blank owner in the source no statement is added, and the role that runs the script
  // stays the owner.
  if (!owner_changed && !DDL::TrimSQLText(RoleOwnerOf(routine)).empty())
    Add(P::pgspOwnership, x, x, function ? DDL::AlterFunctionOwnerSQL(function) : DDL::AlterProcedureOwnerSQL(procedure));
  const TBaseObject& grants_of = FResults.PermissionsCompared() ? routine : *AChange.TargetRoutine;
  // Cast again instead of reusing function, because the grants may come from the target routine,
  // which is a different object.
  const auto* grant_function = dynamic_cast<const TPostgreSQLModelFunction*>(&grants_of);
  const TBaseList& grants = grant_function ? grant_function->Permissions()
                                           : static_cast<const TPostgreSQLModelProcedure&>(grants_of).Permissions();
  // Names the routine by its new identity arguments even when the grants come from the target. If
  // f(integer) became f(bigint), a grant written from the target's own routine would name a
  // function that has just been dropped.
  const std::string on = std::string(function ? "FUNCTION " : "PROCEDURE ") +
                         DDL::QualifiedNameSQL(routine.GetOwner(), routine.GetName()) + "(" +
                         (function ? function->IdentityArguments : procedure->IdentityArguments) + ")";
  // One statement per grant. EXECUTE for role app on public.f(bigint) gives GRANT EXECUTE ON
  // FUNCTION public.f(bigint) TO app; and a ProtectType of 204 adds WITH GRANT OPTION. List items
  // that are not grants are skipped.
  for (TObject* item : grants)
    if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(item))
      Add(P::pgspOwnership, x, x + ".grant." + grant->DisplayName(),
          "GRANT " + DDL::GrantPrivilegeSQL(*grant) + " ON " + on + " TO " + DDL::GranteeSQL(grant->User) +
              (grant->ProtectType == kGrantWithGrantOption ? " WITH GRANT OPTION;" : ";"));
  // An empty text means there is nothing to take back from PUBLIC, and no step is added.
  if (const std::string revoke = Restore::PublicDefaultRevokeSQL(on, grants); !revoke.empty())
    Add(P::pgspOwnership, x, x + ".revoke.PUBLIC", revoke);
}

// Rebuilt materialized views are made by EmitViews, in the one order of every view it makes.
void TPreviewBuilder::EmitMaterializedViews() {
  for (const TPostgreSQLMaterializedRefresh* refresh : Sorted(FRefreshes, [](auto* A, auto* B) {
         return ScriptPlan::OrdinalLess(A->View->DisplayName(), B->View->DisplayName());
       }))
    Add(P::pgspMaterializedRefresh, refresh->View->DisplayName(), refresh->View->DisplayName(),
        DDL::RefreshMaterializedViewSQL(refresh->View));
}

void TPreviewBuilder::EmitConstraintsAndIndexes() {
  // Sorted once and walked twice: the loop below drops the old checks, and a later one adds the
  // new ones in the same order. The drop uses the target constraint's name and the addition the
  // source's, so the two names may differ.
  const auto check_replacements = Sorted(FCheckReplacements, [](auto* A, auto* B) {
    return ByTableThen(A, B, A->SourceConstraint->ConstraintName, B->SourceConstraint->ConstraintName);
  });
  for (const TPostgreSQLCheckReplacement* change : check_replacements) {
    const std::string n = Name(change->Table);
    Add(P::pgspConstraintDrops, n, n + "." + change->TargetConstraint->ConstraintName,
        DDL::DropConstraintSQL(change->Table, change->TargetConstraint->ConstraintName, kNoCascade));
  }
  // This loop only drops the old key. Foreign keys are added from FForeignKeyAdditions further
  // down.
  for (const TPostgreSQLForeignKeyReplacement* change : Sorted(FForeignKeyReplacements, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->SourceForeignKey->KeyName, B->SourceForeignKey->KeyName);
       })) {
    const std::string n = Name(change->Table);
    Add(P::pgspConstraintDrops, n, n + "." + change->TargetForeignKey->KeyName,
        DDL::DropForeignKeySQL(change->Table, change->TargetForeignKey->KeyName, kNoCascade));
  }
  // DependencyOrder is compared before the table name, so a constraint that has to go first does
  // so even when its table sorts later. BeforeTableDrops moves the removal to pgspDropForeignKeys:
  // if orders references customers and customers is dropped, the foreign key must go first or the
  // DROP TABLE without cascade fails.
  for (const TPostgreSQLConstraintRemoval* removal : Sorted(FConstraintRemovals, [](auto* A, auto* B) {
         if (A->DependencyOrder != B->DependencyOrder)
           return A->DependencyOrder < B->DependencyOrder;
         return ByTableThen(A, B, A->ConstraintName, B->ConstraintName);
       })) {
    const std::string n = Name(removal->Table);
    Add(removal->BeforeTableDrops ? P::pgspDropForeignKeys : P::pgspConstraintDrops, n,
        n + "." + removal->ConstraintName, DDL::DropConstraintSQL(removal->Table, removal->ConstraintName, kNoCascade));
  }
  for (const TPostgreSQLIndexDrop* drop : Sorted(FIndexDrops, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->Index->IndexName(), B->Index->IndexName());
       })) {
    const std::string n = Name(drop->Table);
    Add(P::pgspIndexDrops, n, n + "." + drop->Index->IndexName(), DDL::DropIndexSQL(drop->Index, kNoCascade));
  }
  for (const TPostgreSQLColumnRemoval* removal : Sorted(FColumnRemovals, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->ColumnName, B->ColumnName);
       })) {
    const std::string n = Name(removal->Table);
    Add(P::pgspColumnDrops, n, n + "." + removal->ColumnName, DDL::DropColumnSQL(removal->Table, removal->ColumnName));
  }
  // NOT VALID makes PostgreSQL check new and changed rows at once but leaves the existing rows
  // unscanned. Those are checked by the validation step, which comes from FValidations.
  for (const TPostgreSQLCheckAddition* addition : Sorted(FCheckAdditions, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->Constraint->ConstraintName, B->Constraint->ConstraintName);
       })) {
    const std::string n = Name(addition->Table);
    Add(P::pgspTableAlterations, n, n + "." + addition->Constraint->ConstraintName,
        DDL::AddConstraintSQL(addition->Table, addition->Constraint, TPostgreSQLValidation::pgvNotValid));
  }
  for (const TPostgreSQLCheckReplacement* change : check_replacements) {
    const std::string n = Name(change->Table);
    Add(P::pgspTableAlterations, n, n + "." + change->SourceConstraint->ConstraintName,
        DDL::AddConstraintSQL(change->Table, change->SourceConstraint, TPostgreSQLValidation::pgvNotValid));
  }
  // Within one table IndexMadeBefore decides instead of the name. On a partitioned table the
  // creation order determines the names the server gives to the partitions' indexes, and sorting
  // by name could change them.
  for (const TPostgreSQLIndexAddition* addition : Sorted(FIndexAdditions, [](auto* A, auto* B) {
         const std::string a = Name(A->Table), b = Name(B->Table);
         return a != b ? ScriptPlan::OrdinalLess(a, b) : ScriptPlan::IndexMadeBefore(*A->Index, *B->Index);
       })) {
    const std::string n = Name(addition->Table);
    Add(P::pgspIndexes, n, n + "." + addition->Index->IndexName(), DDL::CreateIndexSQL(addition->Index));
  }
  // Kept in a phase of their own, since a foreign key needs the unique or primary key it
  // references to exist. They too are added NOT VALID and leave the scan of existing rows to the
  // validation.
  for (const TPostgreSQLForeignKeyAddition* addition : Sorted(FForeignKeyAdditions, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->ForeignKey->KeyName, B->ForeignKey->KeyName);
       })) {
    const std::string n = Name(addition->Table);
    Add(P::pgspForeignKeys, n, n + "." + addition->ForeignKey->KeyName,
        DDL::AddForeignKeySQL(addition->Table, addition->ForeignKey, TPostgreSQLValidation::pgvNotValid));
  }
  // Covers every constraint listed in FValidations, whatever its kind. One added as NOT VALID but
  // missing from that list stays unvalidated.
  for (const TPostgreSQLConstraintValidation* validation : Sorted(FValidations, [](auto* A, auto* B) {
         return ByTableThen(A, B, A->ConstraintName, B->ConstraintName);
       })) {
    const std::string n = Name(validation->Table);
    Add(P::pgspConstraintValidation, n, n + "." + validation->ConstraintName,
        DDL::ValidateConstraintSQL(validation->Table, validation->ConstraintName));
  }
}

void TPreviewBuilder::EmitEventTriggers() {
  for (const TBaseObject* object : ByIdentity(FEventTriggersToCreate)) {
    auto* trigger = static_cast<const TPostgreSQLModelEventTrigger*>(object);
    const std::string name = trigger->DisplayName();
    Add(P::pgspEventTriggers, name, name, DDL::CreateEventTriggerSQL(trigger));
    // The creation and the owner change share phase and name, so only the order of the two calls
    // puts the creation first. With a blank owner the trigger stays with the role that runs the
    // script.
    if (!Trim(trigger->RoleOwner).empty())
      Add(P::pgspEventTriggers, name, name, DDL::AlterEventTriggerOwnerSQL(trigger));
  }
}

} // namespace orv::PostgreSQL::Adapter
