/*
 * Sorts comparison results of PostgreSQL objects into kinds of change and finds objects by name in
 * one schema model. The result tests read an object's changed properties, its difference flags and
 * its nested property groups; groups hold further results, so the rebuild tests recurse through
 * both. The lookup class indexes its model on the first query and then answers from hash maps that
 * hold plain pointers into the model, so the model must outlive it and must not change after that
 * query. Table sub-objects are searched straight in the table's lists, either by pointer or by
 * exact name. Input that cannot be handled, such as a partition cycle or an object of the wrong
 * kind, ends in Refuse, which throws.
 */
#include "script/postgres/pg_adapter_lookup.h"

#include "script/postgres/pg_ddl_builders.h"

#include "compare/compare_result_group.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "model/postgres/pg_model_column.h"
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
#include <array>
#include <set>

namespace orv::PostgreSQL::Adapter {

namespace DDL = PostgreSQL::DDL;

// ---- Text ----------------------------------------------------------------------------------

std::string Trim(const std::string& AText) { return DDL::TrimSQLText(AText); }

// Fills at most three placeholders; a fourth "%s" stays in the text as it is, and one without a
// given value becomes empty. Inserted values are not scanned again: the pattern "%s.%s" with "a%s"
// and "b" gives "a%s.b".
std::string Format(std::string_view APattern, std::string_view AFirst, std::string_view ASecond,
                   std::string_view AThird) {
  const std::string_view values[] = {AFirst, ASecond, AThird};
  std::string result;
  size_t next = 0;
  for (size_t pos = 0; pos < APattern.size(); ++pos) {
    if (APattern[pos] == '%' && pos + 1 < APattern.size() && APattern[pos + 1] == 's' && next < 3) {
      result += values[next++];
      ++pos;
      continue;
    }
    result += APattern[pos];
  }
  return result;
}

// Functions with a return value end in this call without a return statement, which is valid only
// because the declaration is [[noreturn]]; it must throw on every path.
void Refuse(const std::string& AMessage) { throw EPostgreSQLScriptManagerAdapter(AMessage); }

// ---- Result tests --------------------------------------------------------------------------

TObjectStatus EffectiveResultStatus(const TCompareResult& AResult) {
  // Only a result chosen for the script reports its generation status. GroupHasDifferences reads
  // Status() regardless of that choice, so the two can disagree about one result.
  return AResult.ScriptSelected ? AResult.GenStatus() : AResult.Status();
}

bool IsResultSelected(const TCompareResult& AResult) {
  return AResult.Selected() || AResult.ScriptSelected;
}

/// The columns of a table in their order.
static std::vector<std::string> ColumnNamesInOrder(const TPostgreSQLModelTable& ATable) {
  std::vector<const TColumn*> columns;
  for (TObject* item : ATable.Columns())
    if (auto* column = dynamic_cast<const TColumn*>(item))
      columns.push_back(column);
  // The stable sort keeps list order for columns with equal positions, so the order does not vary
  // from run to run.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const TColumn* A, const TColumn* B) { return A->ColPos < B->ColPos; });
  std::vector<std::string> names;
  for (const TColumn* column : columns)
    names.push_back(column->ColName);
  return names;
}

/// Dropping the target's own columns and appending the source's new ones gives the source's
/// column order: the kept columns run in the same order on both sides, and every new column
/// comes after the last kept one.
static bool InPlaceKeepsColumnOrder(const TPostgreSQLModelTable& ASource, const TPostgreSQLModelTable& ATarget) {
  // Columns are matched by exact name, so a renamed column counts as one dropped and one new.
  // Source a, b, c against target a, x, b passes: x is dropped, c is appended, and a, b keep their
  // order.
  const std::vector<std::string> source = ColumnNamesInOrder(ASource);
  const std::vector<std::string> target = ColumnNamesInOrder(ATarget);
  const std::set<std::string> source_set(source.begin(), source.end()), target_set(target.begin(), target.end());
  std::vector<std::string> kept_source, kept_target;
  bool new_seen = false;
  for (const std::string& name : source) {
    if (!target_set.count(name)) {
      new_seen = true;
      continue;
    }
    // PostgreSQL adds a column only at the end of the table, so a kept column behind a new one
    // cannot be reached in place. Source a, c, b against target a, b fails here at b, because c is
    // new.
    if (new_seen)
      return false;
    kept_source.push_back(name);
  }
  for (const std::string& name : target)
    if (source_set.count(name))
      kept_target.push_back(name);
  // Catches kept columns that swapped places: source a, b against target b, a has nothing to drop
  // or add, yet the order differs.
  return kept_source == kept_target;
}

/// A column whose identity, generation or collation changed needs a rebuild of its own; a
/// column whose position alone moved does not when the order is kept in place.
static bool AnyNestedForcedRecreate(const TCompareResult& AResult) {
  // A change to one of these properties makes a flagged nested result count as needing a rebuild.
  // A flagged result that changed none of them, for example one that only moved, does not count.
  static constexpr std::array<std::string_view, 9> kRebuildFields{
      "Identity",      "IdentityKind", "IdentitySettings", "Computed",     "ComputedValue",
      "GeneratedKind", "Collation",    "CollationSchema",  "CollationName"};
  for (TObject* item : AResult.Properties())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item))
      for (TObject* sub : group->Results()) {
        auto* result = dynamic_cast<const TCompareResult*>(sub);
        if (!result)
          continue;
        if (result->ForceTableRecreate)
          for (std::string_view field : kRebuildFields)
            if (result->Changed(field))
              return true;
        // The search goes on below a result that did not qualify itself, so a deeper one can still
        // force the rebuild. The result first passed in is not tested, only those beneath it.
        if (AnyNestedForcedRecreate(*result))
          return true;
      }
  return false;
}

bool HasForcedTableRecreate(const TCompareResult& AResult) {
  // Kept column order forces a rebuild whenever columns differ; where dropping and appending
  // columns in place keeps the order, and no column needs a rebuild of its own, the table is
  // altered in place like any other.
  if (AResult.ForceTableRecreate) {
    // The casts give null when a side is absent or is not a table. The exception below then cannot
    // apply and the flag stands.
    const auto* source = dynamic_cast<const TPostgreSQLModelTable*>(AResult.Source());
    const auto* target = dynamic_cast<const TPostgreSQLModelTable*>(AResult.Target());
    // Only a recreate that column differences brought about: one forced on an unchanged table stays.
    bool columns_differ = false;
    // Only the group of columns counts here; differences in other groups, such as indexes, do not
    // open the way to an in-place change.
    for (TObject* item : AResult.Properties())
      if (auto* group = dynamic_cast<const TCompareResultGroup*>(item);
          group && SameText(group->ObjectType(), "Columns") && GroupHasDifferences(*group))
        columns_differ = true;
    // This returns at once instead of falling through to the loop below. That loop would find the
    // flag on a nested result that merely moved and would force the rebuild again.
    if (source && target && columns_differ && !AnyNestedForcedRecreate(AResult) &&
        InPlaceKeepsColumnOrder(*source, *target))
      return false;
    return true;
  }
  // Without a flag of its own, the result takes the answer of its nested results. A flagged nested
  // result that is not a pair of tables always counts, since the in-place exception needs two
  // tables.
  for (TObject* item : AResult.Properties())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item))
      for (TObject* sub : group->Results())
        if (auto* result = dynamic_cast<const TCompareResult*>(sub);
            result && HasForcedTableRecreate(*result))
          return true;
  return false;
}

// Looks only at the direct results of the group and not at groups nested inside them. An empty
// group has no differences.
bool GroupHasDifferences(const TCompareResultGroup& AGroup) {
  for (TObject* item : AGroup.Results())
    if (auto* result = dynamic_cast<const TCompareResult*>(item);
        result && result->Status() != TObjectStatus::osSame)
      return true;
  return false;
}

// Covers only the flags. A change to a plain property need not show here, so the single-field test
// joins this with OnlyChanged and a look at the groups.
bool HasAnyDifferenceFlag(const TCompareResult& AResult) {
  return AResult.ColumnModified || AResult.IndexModified || AResult.ConstraintModified ||
         AResult.CheckConstraintModified || AResult.FKModified || AResult.SubPropertyModified ||
         AResult.DefinitionModified || AResult.ForceTableRecreate || AResult.ForceDropCreate;
}

bool AnyPropertyGroupDiffers(const TCompareResult& AResult) {
  for (TObject* item : AResult.Properties())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item);
        group && GroupHasDifferences(*group))
      return true;
  return false;
}

// All three conditions are needed: the named field is the only changed property, no flag reports a
// change elsewhere, and no nested group differs.
static bool IsSingleFieldChange(const TCompareResult& AResult, std::string_view AField) {
  return AResult.OnlyChanged(AField) && !HasAnyDifferenceFlag(AResult) &&
         !AnyPropertyGroupDiffers(AResult);
}

bool IsPermissionOnlyChange(const TCompareResult& AResult) {
  if (AResult.AnyChanged())
    return false;
  // SubPropertyModified is left out on purpose, because a changed grant list sets it. Using
  // HasAnyDifferenceFlag here would reject the very case being looked for.
  if (AResult.ColumnModified || AResult.IndexModified || AResult.ConstraintModified ||
      AResult.CheckConstraintModified || AResult.FKModified || AResult.DefinitionModified ||
      AResult.ForceTableRecreate || AResult.ForceDropCreate)
    return false;
  bool permissions = false;
  for (TObject* item : AResult.Properties())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item); group && GroupHasDifferences(*group)) {
      if (!SameText(group->ObjectType(), "Permissions"))
        return false;
      permissions = true;
    }
  // Still false when no group differed, so an unchanged pair is not taken for a change of grants.
  return permissions;
}

bool IsNameOnlyChange(const TCompareResult& AResult) { return IsSingleFieldChange(AResult, "Name"); }
bool IsRoleOwnerOnlyChange(const TCompareResult& AResult) {
  // Grants that change beside the owner are revoked and granted on their own. A changed list
  // marks the object's sub-properties as changed; the groups below say which lists those are.
  if (!AResult.OnlyChanged("RoleOwner") || AResult.ColumnModified || AResult.IndexModified ||
      AResult.ConstraintModified || AResult.CheckConstraintModified || AResult.FKModified ||
      AResult.DefinitionModified || AResult.ForceTableRecreate || AResult.ForceDropCreate)
    return false;
  for (TObject* item : AResult.Properties())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item);
        group && GroupHasDifferences(*group) && !SameText(group->ObjectType(), "Permissions"))
      return false;
  // Differing grants are allowed here but not required: a change of owner alone also gives true.
  return true;
}
// Stricter than the owner test above, since even a differing grant group makes this false.
bool IsPopulatedOnlyChange(const TCompareResult& AResult) {
  return IsSingleFieldChange(AResult, "Populated");
}

/// Every changed property is one of AAllowed, and each allowed one is changed exactly when its
/// difference holds.
static bool FieldsMatchDifferences(const TCompareResult& AResult,
                                   const std::vector<std::pair<std::string_view, bool>>& AAllowed) {
  // Works in both directions. If only Options differs and only Options is reported, the marks are
  // true, false, false and match. A reported property outside the list fails at once, and a
  // difference that was not reported, or a report without a difference, fails in the last loop. No
  // report and no difference gives true.
  std::vector<bool> listed(AAllowed.size(), false);
  for (const TPropInfo* changed : AResult.ChangedProperties()) {
    const std::string& entry = changed->Name();
    bool known = false;
    for (size_t idx = 0; idx < AAllowed.size(); ++idx)
      if (SameText(entry, AAllowed[idx].first)) {
        listed[idx] = true;
        known = true;
      }
    if (!known)
      return false;
  }
  for (size_t idx = 0; idx < AAllowed.size(); ++idx)
    if (listed[idx] != AAllowed[idx].second)
      return false;
  return true;
}

bool ViewChangeFieldsConsistent(const TCompareResult& AResult, const TPostgreSQLModelView& ASource,
                                const TPostgreSQLModelView& ATarget) {
  // The flags are worked out from the two views themselves, so the result's own list of changes is
  // checked against the actual values.
  return FieldsMatchDifferences(AResult, {{"Options", ASource.Options != ATarget.Options},
                                          {"RoleOwner", ASource.RoleOwner != ATarget.RoleOwner},
                                          {"Populated", ASource.Populated != ATarget.Populated}});
}

bool RoutineChangeFieldsConsistent(const TCompareResult& AResult, const TBaseObject& ASource,
                                   const TBaseObject& ATarget) {
  // Both objects must be functions or procedures, because the accessors throw for anything else.
  // The check is done even if the result reports no change.
  return FieldsMatchDifferences(
      AResult, {{"IdentityArguments",
                 RoutineIdentityArguments(&ASource) != RoutineIdentityArguments(&ATarget)},
                {"RoleOwner", RoutineRoleOwner(&ASource) != RoutineRoleOwner(&ATarget)}});
}

bool IsTableOptionOnlyChange(const TCompareResult& AResult) {
  const std::vector<const TPropInfo*> changed = AResult.ChangedProperties();
  // std::all_of is true for an empty range, so without this test an unchanged table would count as
  // an option change.
  if (changed.empty())
    return false;
  // Any mix of the three options passes. Only the table's own properties are judged; difference
  // flags and nested groups are not read here.
  return std::all_of(changed.begin(), changed.end(), [](const TPropInfo* prop) {
    const std::string& entry = prop->Name();
    return SameText(entry, "RowSecurity") || SameText(entry, "ForceRowSecurity") ||
           SameText(entry, "Persistence");
  });
}

bool IsPartitionParentSchemaOnlyChange(const TCompareResult& AResult) {
  const auto* source = dynamic_cast<const TPostgreSQLModelTable*>(AResult.Source());
  const auto* target = dynamic_cast<const TPostgreSQLModelTable*>(AResult.Target());
  if (!source || !target)
    return false;
  // Accepts a parent schema that differs merely because the whole table family sits in another
  // schema. A partition in app with its parent in app, against one in dev with its parent in dev,
  // passes if parent name and bound are equal. If either partition lives in a different schema
  // from its parent, the difference is a real one and the answer is false.
  return AResult.OnlyChanged("PartitionParentSchema") && source->IsPartition &&
         target->IsPartition && source->PartitionParentSchema == source->GetOwner() &&
         target->PartitionParentSchema == target->GetOwner() &&
         source->PartitionParentName == target->PartitionParentName &&
         source->PartitionBound == target->PartitionBound;
}

// A null pointer gives false, since every cast then yields null. An object of a class derived from
// one of these also passes. A new kind of top-level object has to be added here by hand.
bool IsTopLevelPostgreSQLObject(const TBasicObject* AObject) {
  return dynamic_cast<const TPostgreSQLModelSchema*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelTable*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelView*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelSequence*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelType*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelFunction*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelProcedure*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelRule*>(AObject) ||
         dynamic_cast<const TPostgreSQLModelEventTrigger*>(AObject);
}

static bool EndsWithNotValid(const std::string& ADefinition) {
  const std::string text = Trim(ADefinition);
  // NOT VALID has nine characters. The length test comes first because the subtraction would wrap
  // around for a shorter text.
  return text.size() >= 9 && SameText(std::string_view(text).substr(text.size() - 9), "NOT VALID");
}

// "CHECK (a > 0) NOT VALID" loses its last nine characters, which leaves a trailing space that the
// second trim removes, giving "CHECK (a > 0)". Text without the suffix is only trimmed.
std::string StripNotValid(const std::string& ADefinition) {
  std::string text = Trim(ADefinition);
  if (EndsWithNotValid(text))
    text = Trim(text.substr(0, text.size() - 9));
  return text;
}

bool IsCheckValidationOnly(const TPostgreSQLModelConstraint* ASource,
                           const TPostgreSQLModelConstraint* ATarget) {
  if (!ASource || !ATarget)
    return false;
  // The direction matters: the source is validated and the target is not. PostgreSQL can validate
  // an existing constraint in place but has no command for the way back, so the reverse pair gives
  // false. The flag and the definition text must agree on each side, and everything else must be
  // equal once the suffix is gone.
  return ASource->Validated && !ATarget->Validated && !EndsWithNotValid(ASource->Definition) &&
         EndsWithNotValid(ATarget->Definition) && ASource->ConstraintName == ATarget->ConstraintName &&
         ASource->ConstraintType == TConstraintType::ctCheck &&
         ATarget->ConstraintType == TConstraintType::ctCheck &&
         StripNotValid(ASource->Definition) == StripNotValid(ATarget->Definition) &&
         ASource->Deferrable == ATarget->Deferrable &&
         ASource->InitiallyDeferred == ATarget->InitiallyDeferred &&
         ASource->NoInherit == ATarget->NoInherit && ASource->CheckClause == ATarget->CheckClause &&
         ASource->Disabled == ATarget->Disabled;
}

bool IsForeignKeyValidationOnly(const TPostgreSQLModelForeignKey* ASource,
                                const TPostgreSQLModelForeignKey* ATarget) {
  if (!ASource || !ATarget)
    return false;
  // Same direction as for checks, with the referenced table and the actions compared as well.
  // RefTableOwner is compared exactly and without schema mapping, so a key that points into a
  // schema of another name gives false.
  return ASource->Validated && !ATarget->Validated && !EndsWithNotValid(ASource->Definition) &&
         EndsWithNotValid(ATarget->Definition) && ASource->KeyName == ATarget->KeyName &&
         ASource->RefTableName == ATarget->RefTableName &&
         ASource->RefTableOwner == ATarget->RefTableOwner &&
         StripNotValid(ASource->Definition) == StripNotValid(ATarget->Definition) &&
         ASource->Deferrable == ATarget->Deferrable &&
         ASource->InitiallyDeferred == ATarget->InitiallyDeferred &&
         ASource->MatchKind == ATarget->MatchKind && ASource->DeleteAction == ATarget->DeleteAction &&
         ASource->UpdateAction == ATarget->UpdateAction && ASource->Disabled == ATarget->Disabled;
}

std::vector<const TCompareResultGroup*> GroupsNamed(const TCompareResult& AResult,
                                                   std::string_view AName) {
  // The pointers refer to groups held by AResult and are valid only as long as those are. The
  // order follows Properties(), several groups may match, and no match gives an empty vector.
  std::vector<const TCompareResultGroup*> groups;
  for (TObject* item : AResult.Properties())
    if (auto* group = dynamic_cast<const TCompareResultGroup*>(item);
        group && SameText(group->ObjectType(), AName))
      groups.push_back(group);
  return groups;
}

// ---- Model lookups -------------------------------------------------------------------------

TPostgreSQLModelLookup::TPostgreSQLModelLookup(const TPostgreSQLSchemaModel& AModel)
    : FModel(AModel) {}

// The separator keeps different pairs apart: owner "ab" with name "c" and owner "a" with name "bc"
// would otherwise share the key "abc". Routines nest two calls to form a key of owner, name and
// arguments. Lookups must build their keys in the same way.
std::string TPostgreSQLModelLookup::Key(std::string_view AOwner, std::string_view AName) {
  std::string key(AOwner);
  key += '\x01';
  key += AName;
  return key;
}

// Queries by name call this before they touch a map. It fills mutable members from a const method
// and takes no lock, so the first query must not run at the same time as another.
void TPostgreSQLModelLookup::Build() const {
  if (FBuilt)
    return;
  FBuilt = true;
  for (TObject* item : FModel.Tables())
    if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(item)) {
      // emplace leaves an existing entry alone, so the first table in list order wins when keys
      // repeat. Assigning with operator[] would make the last one win and break the first-match
      // rule.
      FTablesByName.emplace(Key(table->GetOwner(), table->GetName()), table);
      FTablesByDisplay.emplace(table->DisplayName(), table);
      FOwners.insert(table->GetOwner());
    }
  // Unlike the other lists, this one comes as a pointer that may be null, which means no views to
  // index.
  if (const TBaseList* views = FModel.GetViews())
    for (TObject* item : *views)
      if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(item)) {
        FViewsByName.emplace(Key(view->GetOwner(), view->GetName()), view);
        FViewsByDisplay.emplace(view->DisplayName(), view);
        FOwners.insert(view->GetOwner());
      }
  for (TObject* item : FModel.Sequences())
    if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(item)) {
      FSequencesByName.emplace(Key(sequence->GetOwner(), sequence->GetName()), sequence);
      FSequencesByDisplay.emplace(sequence->DisplayName(), sequence);
      FOwners.insert(sequence->GetOwner());
    }
  for (TObject* item : FModel.UDTs())
    if (auto* type = dynamic_cast<const TBaseObject*>(item))
      FTypesByName.emplace(Key(type->GetOwner(), type->GetName()), type);
  for (TObject* item : FModel.Functions())
    if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(item)) {
      // The identity arguments are part of the key because PostgreSQL allows overloads: f(integer)
      // and f(text) in one schema are two functions and need two entries.
      FFunctions.emplace(Key(Key(function->GetOwner(), function->GetName()), function->IdentityArguments),
                         function);
      // The display map has one entry per text, so if several functions share a display name, the
      // first one listed is returned.
      FFunctionsByDisplay.emplace(function->DisplayName(), function);
      FOwners.insert(function->GetOwner());
    }
  for (TObject* item : FModel.Procedures())
    if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(item)) {
      FProcedures.emplace(
          Key(Key(procedure->GetOwner(), procedure->GetName()), procedure->IdentityArguments), procedure);
      FProceduresByDisplay.emplace(procedure->DisplayName(), procedure);
      FOwners.insert(procedure->GetOwner());
    }
  for (TObject* item : FModel.Schemas())
    if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(item))
      FSchemas.emplace(schema->GetName(), schema);
}

bool TPostgreSQLModelLookup::HasTable(const TBaseObject& AObject) const {
  // Only owner and name count. The object may come from another model, which is how one side of a
  // comparison can be looked up in the other.
  return FindTableByOwnerAndName(AObject.GetOwner(), AObject.GetName()) != nullptr;
}

bool TPostgreSQLModelLookup::HasMappedTable(const TBaseObject& AObject, const TMapList* AMap) const {
  // Only the owner passes through the mapping; the object name is used unchanged.
  return FindTableByOwnerAndName(SchemaMapping::MapQualifiedName(AObject.GetOwner(), AMap),
                                 AObject.GetName()) != nullptr;
}

bool TPostgreSQLModelLookup::HasMappedTableColumn(const std::string& AOwner, const std::string& ATable,
                                                  const std::string& AColumn,
                                                  const TMapList* AMap) const {
  // A missing table gives false just as a missing column does, so the caller cannot tell the two
  // cases apart.
  const TPostgreSQLModelTable* table =
      FindTableByOwnerAndName(SchemaMapping::MapQualifiedName(AOwner, AMap), ATable);
  return table && TableHasColumnNamed(*table, AColumn);
}

bool TPostgreSQLModelLookup::HasView(const TBaseObject& AObject) const {
  Build();
  return FViewsByName.count(Key(AObject.GetOwner(), AObject.GetName())) > 0;
}

bool TPostgreSQLModelLookup::HasSequence(const TBaseObject& AObject) const {
  Build();
  return FSequencesByName.count(Key(AObject.GetOwner(), AObject.GetName())) > 0;
}

bool TPostgreSQLModelLookup::HasType(const TBaseObject& AObject) const {
  Build();
  return FTypesByName.count(Key(AObject.GetOwner(), AObject.GetName())) > 0;
}

bool TPostgreSQLModelLookup::HasRoutine(const TBaseObject& AObject) const {
  Build();
  // Functions and procedures have separate maps, so a procedure never answers for a function with
  // the same name and arguments. Other kinds of object give false here, while
  // RoutineIdentityArguments throws for them.
  if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(&AObject))
    return FFunctions.count(
               Key(Key(function->GetOwner(), function->GetName()), function->IdentityArguments)) > 0;
  if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(&AObject))
    return FProcedures.count(
               Key(Key(procedure->GetOwner(), procedure->GetName()), procedure->IdentityArguments)) > 0;
  return false;
}

bool TPostgreSQLModelLookup::SchemaNameInUse(const std::string& ASchema) const {
  Build();
  // A schema also counts as used when it is missing from the schema list but owns an indexed
  // table, view, sequence, function or procedure.
  return FSchemas.count(ASchema) > 0 || FOwners.count(ASchema) > 0;
}

// Uses find rather than operator[], which would insert a null entry for each unknown key and does
// not work on a const map.
template <class T>
static const T* FindIn(const std::unordered_map<std::string, const T*>& AMap, const std::string& AKey) {
  const auto found = AMap.find(AKey);
  return found == AMap.end() ? nullptr : found->second;
}

// The text must equal the table's DisplayName() exactly, including case. When owner and name are
// at hand separately, FindTableByOwnerAndName avoids any doubt about dots inside names.
const TPostgreSQLModelTable* TPostgreSQLModelLookup::FindTableByDisplayName(const std::string& AText) const {
  Build();
  return FindIn(FTablesByDisplay, AText);
}

const TPostgreSQLModelView* TPostgreSQLModelLookup::FindViewByDisplayName(const std::string& AText) const {
  Build();
  return FindIn(FViewsByDisplay, AText);
}

const TPostgreSQLModelSequence*
TPostgreSQLModelLookup::FindSequenceByDisplayName(const std::string& AText) const {
  Build();
  return FindIn(FSequencesByDisplay, AText);
}

const TPostgreSQLModelSchema* TPostgreSQLModelLookup::FindSchemaByName(const std::string& AText) const {
  Build();
  return FindIn(FSchemas, AText);
}

const TPostgreSQLModelTable* TPostgreSQLModelLookup::FindTableByOwnerAndName(const std::string& AOwner,
                                                                             const std::string& AName) const {
  Build();
  return FindIn(FTablesByName, Key(AOwner, AName));
}

const TPostgreSQLModelFunction*
TPostgreSQLModelLookup::FindFunctionByDisplayName(const std::string& AText) const {
  Build();
  return FindIn(FFunctionsByDisplay, AText);
}

const TPostgreSQLModelProcedure*
TPostgreSQLModelLookup::FindProcedureByDisplayName(const std::string& AText) const {
  Build();
  return FindIn(FProceduresByDisplay, AText);
}

int32_t TPostgreSQLModelLookup::PartitionDepth(const TPostgreSQLModelTable& ATable) const {
  std::vector<const TPostgreSQLModelTable*> visited;
  const TPostgreSQLModelTable* current = &ATable;
  int32_t depth = 0;
  // Counts the steps up to the root. For a leaf under a middle table under a root, depth goes to 1
  // at the middle table and to 2 at the root, which is no partition and ends the loop. If the root
  // is not in the model, the leaf gets 1.
  while (current->IsPartition) {
    // Tables are compared by pointer. Without this test, a chain of parents that leads back to
    // itself would never end.
    if (std::find(visited.begin(), visited.end(), current) != visited.end())
      Refuse(Format("PostgreSQL partition dependency cycle includes table %s", current->DisplayName()));
    visited.push_back(current);
    // The parent is searched by text, so this depends on DisplayName() having the form schema,
    // dot, name.
    const TPostgreSQLModelTable* parent =
        FindTableByDisplayName(current->PartitionParentSchema + "." + current->PartitionParentName);
    if (!parent)
      break;
    ++depth;
    current = parent;
  }
  return depth;
}

bool TPostgreSQLModelLookup::HasDependencies() const { return FModel.ViewDependenciesLoaded; }

const std::vector<const TDependency*>& TPostgreSQLModelLookup::DependencyRows() const {
  // The rows are gathered once and returned by reference, so the result stays usable only while
  // this lookup object lives; the rows themselves belong to the model.
  if (FRowsBuilt)
    return FRows;
  for (TObject* item : FModel.ComplexDependencyList()) {
    auto* row = dynamic_cast<const TDependency*>(item);
    // Other list walks skip entries of an unexpected class, but here one stops the work: leaving
    // it out would silently lose a dependency.
    if (!row)
      Refuse("PostgreSQL dependency list contains an unexpected object");
    if (row->DependType == TDepType::dtStd && !row->Ignore)
      FRows.push_back(row);
  }
  FRowsBuilt = true;
  return FRows;
}

// ---- Table sub-object lookups ------------------------------------------------------------

static bool ListHolds(const TBaseList& AList, const TBasicObject* AObject) {
  // Compares addresses, not names. An equal object from the other model is therefore not found;
  // the variants that take a name serve that case. Null gives false.
  return AObject && std::find(AList.begin(), AList.end(), AObject) != AList.end();
}

bool TableHasColumn(const TPostgreSQLModelTable& ATable, const TBasicObject* AColumn) {
  return ListHolds(ATable.Columns(), AColumn);
}

bool TableHasColumnNamed(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  // Names are compared exactly, unlike property names, because PostgreSQL can hold quoted columns
  // that differ only in case.
  for (TObject* item : ATable.Columns())
    if (auto* column = dynamic_cast<const TColumn*>(item); column && column->ColName == AName)
      return true;
  return false;
}

bool TableHasIndex(const TPostgreSQLModelTable& ATable, const TBasicObject* AIndex) {
  return ListHolds(ATable.Indexes(), AIndex);
}

bool TableHasIndexNamed(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  for (TObject* item : ATable.Indexes())
    if (auto* index = dynamic_cast<const TIndex*>(item); index && index->IndexName() == AName)
      return true;
  return false;
}

bool TableHasConstraint(const TPostgreSQLModelTable& ATable, const TBasicObject* AConstraint) {
  return ListHolds(ATable.Constraints(), AConstraint);
}

bool TableHasConstraintNamed(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  for (TObject* item : ATable.Constraints())
    if (auto* constraint = dynamic_cast<const TConstraint*>(item);
        constraint && constraint->ConstraintName == AName)
      return true;
  return false;
}

bool TableHasCheckConstraint(const TPostgreSQLModelTable& ATable, const TBasicObject* AConstraint) {
  return ListHolds(ATable.CheckConstraints(), AConstraint);
}

bool TableHasCheckConstraintNamed(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  // Reads only CheckConstraints(), while TableHasConstraintNamed reads only Constraints(); a
  // caller that does not know the kind has to ask both.
  for (TObject* item : ATable.CheckConstraints())
    if (auto* constraint = dynamic_cast<const TConstraint*>(item);
        constraint && constraint->ConstraintName == AName)
      return true;
  return false;
}

bool TableHasForeignKey(const TPostgreSQLModelTable& ATable, const TBasicObject* AKey) {
  return ListHolds(ATable.ForeignKeys(), AKey);
}

bool TableHasForeignKeyNamed(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  for (TObject* item : ATable.ForeignKeys())
    if (auto* key = dynamic_cast<const TForeignKey*>(item); key && key->KeyName == AName)
      return true;
  return false;
}

// ---- Routine accessors and nested dispatchers --------------------------------------------

std::string RoutineIdentityArguments(const TBaseObject* AObject) {
  // A null pointer passes both casts as null and so ends in Refuse, like an object of another
  // kind.
  if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(AObject))
    return function->IdentityArguments;
  if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(AObject))
    return procedure->IdentityArguments;
  Refuse("PostgreSQL routine identity requested for a non-routine object");
}

std::string RoutineRoleOwner(const TBaseObject* AObject) {
  if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(AObject))
    return function->RoleOwner;
  if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(AObject))
    return procedure->RoleOwner;
  Refuse("PostgreSQL routine owner requested for a non-routine object");
}

std::string NestedCreateSQL(const TBaseObject* AObject) {
  // Triggers and policies are the two kinds handled. Another nested kind needs its branch here, in
  // NestedDropSQL and in NestedRootName, or it is refused.
  if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(AObject))
    return DDL::CreateTriggerSQL(trigger);
  if (auto* policy = dynamic_cast<const TPostgreSQLModelPolicy*>(AObject))
    return DDL::CreatePolicySQL(policy);
  Refuse("PostgreSQL nested create requires a trigger or policy");
}

std::string NestedDropSQL(const TBaseObject* AObject) {
  if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(AObject))
    return DDL::DropTriggerSQL(trigger);
  if (auto* policy = dynamic_cast<const TPostgreSQLModelPolicy*>(AObject))
    return DDL::DropPolicySQL(policy);
  Refuse("PostgreSQL nested drop requires a trigger or policy");
}

std::string NestedRootName(const TBaseObject* AObject) {
  // Gives the table or other relation the object hangs on, not the object itself: a trigger with
  // OwnerOwner "app" and OwnerName "orders" gives "app.orders". Nothing is quoted, and
  // PartitionDepth builds its search text in the same form.
  if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(AObject))
    return trigger->OwnerOwner + "." + trigger->OwnerName;
  if (auto* policy = dynamic_cast<const TPostgreSQLModelPolicy*>(AObject))
    return policy->RelationSchema + "." + policy->RelationName;
  Refuse("PostgreSQL nested root requires a trigger or policy");
}

} // namespace orv::PostgreSQL::Adapter
