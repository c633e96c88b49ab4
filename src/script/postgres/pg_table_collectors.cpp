// The collectors of one modified table's sub-objects: columns, key constraints, checks,
// foreign keys and indexes, each read from its property group of the table's result.

#include "script/postgres/pg_adapter_collectors.h"

#include "compare/compare_result_group.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_view.h"

#include <algorithm>

namespace orv::PostgreSQL::Adapter {

namespace {

// Compares the type in all its parts, so a change of length, precision or scale alone already
// counts as a type change. Nullability and default are left to the callers.
bool SameColumnType(const TPostgreSQLModelColumn& A, const TPostgreSQLModelColumn& B) {
  return A.UDTType == B.UDTType && A.GetDataType() == B.GetDataType() && A.BaseType == B.BaseType &&
         A.Size() == B.Size() && A.Precision == B.Precision && A.Scale == B.Scale &&
         A.RawSize() == B.RawSize() && A.TypeSchema == B.TypeSchema && A.TypeName == B.TypeName;
}

// Covers what an in-place alteration cannot change: position, collation, identity, computed and
// generated settings, and owner. Type, nullability and default are left out on purpose, since
// those are the supported alterations.
bool SameColumnShapeBesidesName(const TPostgreSQLModelColumn& A, const TPostgreSQLModelColumn& B) {
  return A.ColPos == B.ColPos && A.Collation == B.Collation && A.Identity == B.Identity &&
         A.IdentitySettings == B.IdentitySettings && A.Computed == B.Computed &&
         A.ComputedValue() == B.ComputedValue() && A.IdentityKind == B.IdentityKind &&
         A.GeneratedKind == B.GeneratedKind && A.RoleOwner == B.RoleOwner &&
         A.CollationSchema == B.CollationSchema && A.CollationName == B.CollationName;
}

bool SameColumnShape(const TPostgreSQLModelColumn& A, const TPostgreSQLModelColumn& B) {
  return A.ColName == B.ColName && SameColumnShapeBesidesName(A, B);
}

// The test for a rename: the names differ and all other compared properties match, including the
// position. Defaults are trimmed first, so surrounding blanks do not turn a rename into a removal
// and an addition, which would lose the column's data.
bool DiffersOnlyByName(const TPostgreSQLModelColumn& A, const TPostgreSQLModelColumn& B) {
  return A.ColName != B.ColName && SameColumnShapeBesidesName(A, B) &&
         A.TypeExtensionName == B.TypeExtensionName && SameColumnType(A, B) &&
         A.Nullable == B.Nullable && Trim(A.DefaultValue) == Trim(B.DefaultValue);
}

// True for a column with neither identity nor a computed or generated value. Only such columns may
// be removed or altered here.
bool IsPlainColumn(const TPostgreSQLModelColumn& AColumn) {
  return !AColumn.Identity && !AColumn.Computed && AColumn.IdentityKind == "none" &&
         AColumn.GeneratedKind == "none";
}

/// The one group of that name; ATwo and ANone are the refusals.
const TCompareResultGroup& OnlyGroup(const TCompareResult& AResult, std::string_view AName,
                                     const char* ATwo, const char* ANone, const std::string& ATable) {
  // Callers use the returned reference without a test, so the two refusals must not return. ATwo
  // is a finished message, while ANone is a pattern that takes the table name.
  const auto groups = GroupsNamed(AResult, AName);
  if (groups.size() > 1)
    Refuse(ATwo);
  if (groups.empty())
    Refuse(Format(ANone, ATable));
  return *groups.front();
}

// Gives null both for a null pointer and for an object of another class, so one test in the
// callers covers a missing side and a wrong type.
template <class T> const T* As(const TBasicObject* AObject) { return dynamic_cast<const T*>(AObject); }

} // namespace

// ---- Columns -------------------------------------------------------------------------------

void CollectColumnChanges(const TCompareResult& AResult,
                          TChangeList<TPostgreSQLColumnAddition>& AAdditions,
                          TChangeList<TPostgreSQLColumnAlteration>& AAlterations,
                          TChangeList<TPostgreSQLColumnRename>& ARenames,
                          TChangeList<TPostgreSQLColumnRemoval>& ARemovals) {
  // Works in two passes over the column results. The first pairs a column found only in the source
  // with one found only in the target as a rename; the second sorts the remaining results into
  // removals, alterations and additions. A refusal part-way leaves records already appended to the
  // caller's lists, so these must not be used after an error.
  const TPostgreSQLModelTable* S = nullptr;
  const TPostgreSQLModelTable* T = nullptr;
  ValidateAdditiveTableChange(AResult, S, T);
  if (!AResult.ColumnModified)
    Refuse("Clean PostgreSQL preview requires a column change");
  // The highest position in use in the target, 0 for a table without columns. Columns about to be
  // removed or renamed count too, because the target table is read as it stands.
  int32_t max_pos = 0;
  for (TObject* item : T->Columns())
    if (auto* column = dynamic_cast<const TColumn*>(item))
      max_pos = std::max(max_pos, column->ColPos);
  const TCompareResultGroup* group = nullptr;
  for (TObject* item : AResult.Properties())
    if (auto* candidate = dynamic_cast<const TCompareResultGroup*>(item);
        candidate && SameText(candidate->ObjectType(), "Columns") && candidate->ColNamesList) {
      // Groups called Columns that lack the name list are passed over; two that carry it would
      // leave open which one to follow, so that is refused.
      if (group)
        Refuse("Clean PostgreSQL preview found multiple name-based column result groups");
      group = candidate;
    }
  if (!group)
    Refuse(Format("Clean PostgreSQL preview requires name-based column compare results: %s",
                  S->DisplayName()));
  std::vector<const TCompareResult*> results;
  for (TObject* item : group->Results())
    if (auto* result = dynamic_cast<const TCompareResult*>(item))
      results.push_back(result);

  // The names already consumed by a rename in the first pass. The second pass skips them,
  // otherwise a renamed column would also be dropped and added.
  std::set<std::string> new_names, old_names;
  // The list may already hold renames of other tables, so only growth from here on counts as a
  // change of this one.
  const size_t renames_before = ARenames.size();
  for (const TCompareResult* a : results) {
    const auto* added = As<TPostgreSQLModelColumn>(a->Source());
    // The statuses are seen from the target: osDeleted marks an object that only the source has,
    // so the script must add it, and osAdded one that only the target has, so the script must
    // remove it. The same reading holds in the other collectors.
    if (a->Status() != TObjectStatus::osDeleted || !added || a->Target())
      continue;
    for (const TCompareResult* b : results) {
      const auto* removed = As<TPostgreSQLModelColumn>(b->Target());
      if (b->Status() != TObjectStatus::osAdded || b->Source() || !removed)
        continue;
      // An old column can become only one new column; once paired it is no longer offered to the
      // others.
      if (old_names.count(removed->ColName))
        continue;
      // A target-only amount and a source-only qty, both at position 3 with equal type,
      // nullability and default, become a rename from amount to qty. If either name also existed
      // on the other side the pair would be ambiguous, and it is left to the second pass.
      if (!DiffersOnlyByName(*added, *removed) || TableHasColumnNamed(*T, added->ColName) ||
          TableHasColumnNamed(*S, removed->ColName))
        continue;
      auto rename = std::make_unique<TPostgreSQLColumnRename>();
      rename->Table = S;
      rename->OldName = removed->ColName;
      rename->NewName = added->ColName;
      rename->Position = added->ColPos;
      ARenames.push_back(std::move(rename));
      new_names.insert(added->ColName);
      old_names.insert(removed->ColName);
      break;
    }
  }

  std::vector<const TPostgreSQLModelColumn*> pending;
  // Renames alone are enough to make the table's change a supported one.
  bool found = ARenames.size() > renames_before;
  for (const TCompareResult* r : results) {
    switch (r->Status()) {
    case TObjectStatus::osSame: continue;
    case TObjectStatus::osAdded: {
      const auto* column = As<TPostgreSQLModelColumn>(r->Target());
      if (r->Source() || !column)
        Refuse("Clean PostgreSQL preview found an invalid removed-column result");
      if (old_names.count(column->ColName))
        continue;
      // The column must belong to the target table and its name must be gone from the source, so
      // that a result that disagrees with the models cannot drop a column that is still wanted.
      if (!TableHasColumn(*T, column) || TableHasColumnNamed(*S, column->ColName) || !IsPlainColumn(*column))
        Refuse(Format("Clean PostgreSQL preview cannot remove this column: %s", column->ColName));
      auto removal = std::make_unique<TPostgreSQLColumnRemoval>();
      // The record points to the source table although the column lives in the target; renames,
      // alterations and additions do the same.
      removal->Table = S;
      removal->ColumnName = column->ColName;
      ARemovals.push_back(std::move(removal));
      found = true;
      continue;
    }
    case TObjectStatus::osDeleted: {
      const auto* column = As<TPostgreSQLModelColumn>(r->Source());
      if (!column || r->Target())
        Refuse("Clean PostgreSQL preview found an invalid added-column result");
      if (new_names.count(column->ColName))
        continue;
      if (!TableHasColumn(*S, column) || TableHasColumnNamed(*T, column->ColName))
        Refuse("Clean PostgreSQL preview found an inconsistent added-column result");
      // Kept back until all results are read, because the position rule below can only be checked
      // on the sorted set.
      pending.push_back(column);
      found = true;
      continue;
    }
    case TObjectStatus::osModified: {
      const auto* src = As<TPostgreSQLModelColumn>(r->Source());
      const auto* tgt = As<TPostgreSQLModelColumn>(r->Target());
      if (!src || !tgt)
        Refuse("Clean PostgreSQL preview found an invalid changed-column result");
      // A pair the comparison aligned by position under two names is a rename when nothing
      // else differs and neither name is taken on the other side; otherwise one column goes
      // and another comes.
      if (src->ColName != tgt->ColName && !new_names.count(src->ColName)) {
        // The same rule as in the first pass, applied to two names that arrive in one result
        // instead of two.
        if (DiffersOnlyByName(*src, *tgt) && !TableHasColumnNamed(*T, src->ColName) &&
            !TableHasColumnNamed(*S, tgt->ColName)) {
          auto rename = std::make_unique<TPostgreSQLColumnRename>();
          rename->Table = S;
          rename->OldName = tgt->ColName;
          rename->NewName = src->ColName;
          rename->Position = src->ColPos;
          ARenames.push_back(std::move(rename));
          found = true;
          continue;
        }
        // From here the pair becomes a removal and an addition, so the old column's values are not
        // carried over. Both halves must meet the conditions of a separate removal and addition
        // before either is recorded.
        if (!TableHasColumn(*T, tgt) || TableHasColumnNamed(*S, tgt->ColName) || !IsPlainColumn(*tgt))
          Refuse(Format("Clean PostgreSQL preview cannot remove this column: %s", tgt->ColName));
        if (!TableHasColumn(*S, src) || TableHasColumnNamed(*T, src->ColName))
          Refuse("Clean PostgreSQL preview found an inconsistent added-column result");
        auto removal = std::make_unique<TPostgreSQLColumnRemoval>();
        removal->Table = S;
        removal->ColumnName = tgt->ColName;
        ARemovals.push_back(std::move(removal));
        pending.push_back(src);
        found = true;
        continue;
      }
      // Testing the source alone for a plain column is enough, as SameColumnShape has just
      // required equal identity, computed and generated settings on both sides.
      if (!TableHasColumn(*S, src) || !TableHasColumn(*T, tgt) || !SameColumnShape(*src, *tgt) ||
          !IsPlainColumn(*src))
        Refuse(Format("Clean PostgreSQL preview cannot alter identity, generated, computed, "
                      "reordered, renamed, or collated column %s",
                      src->ColName));
      const bool same_type = SameColumnType(*src, *tgt);
      // The comparison reported a difference, but none in type, nullability or default. A column
      // that differs only in TypeExtensionName ends here: refusing it avoids an alteration with
      // nothing to do.
      if (same_type && src->Nullable == tgt->Nullable && Trim(src->DefaultValue) == Trim(tgt->DefaultValue))
        Refuse(Format("Selected PostgreSQL column %s has no supported changes", src->ColName));
      auto alteration = std::make_unique<TPostgreSQLColumnAlteration>();
      alteration->Table = S;
      alteration->SourceColumn = src;
      alteration->TargetColumn = tgt;
      alteration->TypeChanged = !same_type;
      AAlterations.push_back(std::move(alteration));
      found = true;
      continue;
    }
    // The other cases leave by continue, so only a status without support, such as this one,
    // reaches the refusal behind the switch.
    case TObjectStatus::osColOrderDiffers: break;
    }
    Refuse(Format("Clean PostgreSQL preview cannot alter or remove columns from table %s", S->DisplayName()));
  }
  // A table that was flagged as changed but produced no record is refused rather than passed over
  // without a word.
  if (!found)
    Refuse(Format("Selected PostgreSQL table %s has no supported column changes", S->DisplayName()));
  // Position decides and the name only breaks ties, which makes the order the same on each run.
  std::sort(pending.begin(), pending.end(), [](const TPostgreSQLModelColumn* A, const TPostgreSQLModelColumn* B) {
    return A->ColPos != B->ColPos ? A->ColPos < B->ColPos : A->ColName < B->ColName;
  });
  int32_t last = max_pos;
  for (const TPostgreSQLModelColumn* column : pending) {
    // PostgreSQL appends new columns at the end. If the target's highest position is 4, additions
    // at 5 and 6 pass, and so does a gap such as 5 and 8; an addition at 3, or a second one at 5,
    // is refused.
    if (column->ColPos <= last)
      Refuse(Format("Clean PostgreSQL preview can only add columns at the end of table %s",
                    S->DisplayName()));
    auto addition = std::make_unique<TPostgreSQLColumnAddition>();
    addition->Table = S;
    addition->Column = column;
    AAdditions.push_back(std::move(addition));
    last = column->ColPos;
  }
}

// ---- Key constraints -----------------------------------------------------------------------

std::string ConstraintSelectionKey(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  // The control character keeps the two parts apart. Without it table public.t1 with constraint 0x
  // and table public.t10 with constraint x would share the key public.t10x.
  return ATable.DisplayName() + '\x01' + AName;
}

// Lets through unique, primary and exclusion constraints, the kinds that PostgreSQL backs with an
// index. Checks and foreign keys have collectors of their own.
void CheckManagedKeyConstraint(const TPostgreSQLModelConstraint& AConstraint) {
  if (AConstraint.ConstraintType != TConstraintType::ctUnique &&
      AConstraint.ConstraintType != TConstraintType::ctPrimary &&
      AConstraint.ConstraintType != TConstraintType::ctExclusion)
    Refuse(Format("Clean PostgreSQL preview cannot manage this table constraint type: %s",
                  AConstraint.ConstraintName));
}

// AOrder ranks removals by dependency: the callers pass 0 for foreign keys, 1 for checks and 2 for
// key constraints. PostgreSQL refuses to drop a key that a foreign key still references, hence the
// lowest rank for foreign keys.
static void AddRemoval(TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                       const TPostgreSQLModelTable* ATable, const std::string& AName, int32_t AOrder) {
  auto removal = std::make_unique<TPostgreSQLConstraintRemoval>();
  removal->Table = ATable;
  removal->ConstraintName = AName;
  removal->DependencyOrder = AOrder;
  ARemovals.push_back(std::move(removal));
}

// Holds only table and name, so checks and foreign keys can share this record.
static void AddValidation(TChangeList<TPostgreSQLConstraintValidation>& AValidations,
                          const TPostgreSQLModelTable* ATable, const std::string& AName) {
  auto validation = std::make_unique<TPostgreSQLConstraintValidation>();
  validation->Table = ATable;
  validation->ConstraintName = AName;
  AValidations.push_back(std::move(validation));
}

void CollectKeyConstraintChanges(const TCompareResult& AResult,
                                 TChangeList<TPostgreSQLKeyConstraintAddition>& AAdditions,
                                 TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                                 THandledKeys& AHandled) {
  // Turns each changed key constraint into a removal, an addition or both, and notes its name in
  // AHandled. CollectIndexChanges reads that set to skip the indexes behind these constraints, so
  // this collector has to run before it and with the same set.
  const TPostgreSQLModelTable* S = nullptr;
  const TPostgreSQLModelTable* T = nullptr;
  ValidateAdditiveTableChange(AResult, S, T);
  const TCompareResultGroup& group = OnlyGroup(
      AResult, "Constraints", "Clean PostgreSQL preview found multiple constraint result groups",
      "Clean PostgreSQL preview requires key-constraint compare results: %s", S->DisplayName());
  auto add = [&](const TPostgreSQLModelConstraint* AConstraint) {
    auto addition = std::make_unique<TPostgreSQLKeyConstraintAddition>();
    addition->Table = S;
    addition->Constraint = AConstraint;
    AAdditions.push_back(std::move(addition));
  };
  // Counts the results that led to a change; unchanged ones do not count, and a total of zero is
  // refused at the end.
  int handled = 0;
  for (TObject* item : group.Results()) {
    auto* r = dynamic_cast<const TCompareResult*>(item);
    if (!r)
      continue;
    switch (r->Status()) {
    case TObjectStatus::osSame: continue;
    case TObjectStatus::osAdded: {
      const auto* c = As<TPostgreSQLModelConstraint>(r->Target());
      if (r->Source() || !c)
        Refuse("Clean PostgreSQL preview found an invalid removed-constraint result");
      CheckManagedKeyConstraint(*c);
      // Three facts must agree with the result: the target table holds this constraint, the source
      // has none of that name, and the constraint points back to the target table.
      if (!TableHasConstraint(*T, c) || TableHasConstraintNamed(*S, c->ConstraintName) || c->InTable != T)
        Refuse("Clean PostgreSQL preview found an inconsistent removed-constraint result");
      AddRemoval(ARemovals, S, c->ConstraintName, 2);
      // The key is formed with the source table even for a constraint of the target, because the
      // index collector looks it up that way.
      AHandled.insert(ConstraintSelectionKey(*S, c->ConstraintName));
      ++handled;
      continue;
    }
    case TObjectStatus::osDeleted: {
      const auto* c = As<TPostgreSQLModelConstraint>(r->Source());
      if (!c || r->Target())
        Refuse("Clean PostgreSQL preview found an invalid added-constraint result");
      CheckManagedKeyConstraint(*c);
      if (!TableHasConstraint(*S, c) || TableHasConstraintNamed(*T, c->ConstraintName) || c->InTable != S)
        Refuse("Clean PostgreSQL preview found an inconsistent added-constraint result");
      add(c);
      AHandled.insert(ConstraintSelectionKey(*S, c->ConstraintName));
      ++handled;
      continue;
    }
    case TObjectStatus::osModified: {
      const auto* src = As<TPostgreSQLModelConstraint>(r->Source());
      const auto* tgt = As<TPostgreSQLModelConstraint>(r->Target());
      if (!src || !tgt)
        Refuse("Clean PostgreSQL preview found an invalid changed-constraint result");
      CheckManagedKeyConstraint(*src);
      CheckManagedKeyConstraint(*tgt);
      // A changed constraint must keep its name and differ in its trimmed definition. If only
      // surrounding blanks differ there is nothing to rebuild, and the result is refused as
      // inconsistent.
      if (!TableHasConstraint(*S, src) || src->InTable != S || !TableHasConstraint(*T, tgt) ||
          tgt->InTable != T || src->ConstraintName != tgt->ConstraintName ||
          Trim(src->Definition) == Trim(tgt->Definition))
        Refuse("Clean PostgreSQL preview found an inconsistent changed-constraint result");
      // A key whose columns changed from (a) to (a, b) is replaced by dropping the target's
      // constraint and adding the source's under the same name. The removal must run first, as the
      // name is taken until then.
      AddRemoval(ARemovals, S, tgt->ConstraintName, 2);
      add(src);
      AHandled.insert(ConstraintSelectionKey(*S, src->ConstraintName));
      ++handled;
      continue;
    }
    case TObjectStatus::osColOrderDiffers: break;
    }
    Refuse(Format("Clean PostgreSQL preview found an unsupported key-constraint change: %s", S->DisplayName()));
  }
  if (handled == 0)
    Refuse(Format("Selected PostgreSQL table %s has no key-constraint changes", S->DisplayName()));
}

// ---- Checks --------------------------------------------------------------------------------

void CollectCheckChanges(const TCompareResult& AResult,
                         TChangeList<TPostgreSQLCheckAddition>& AAdditions,
                         TChangeList<TPostgreSQLCheckReplacement>& AReplacements,
                         TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                         TChangeList<TPostgreSQLConstraintValidation>& AValidations) {
  // Sorts the check results into additions, replacements, removals and validations. One result can
  // give two records, as a check that is validated in the source is created first and validated in
  // a separate step.
  const TPostgreSQLModelTable* S = nullptr;
  const TPostgreSQLModelTable* T = nullptr;
  ValidateAdditiveTableChange(AResult, S, T);
  if (!AResult.CheckConstraintModified)
    Refuse("Clean PostgreSQL preview requires a check-constraint change");
  const TCompareResultGroup& group = OnlyGroup(
      AResult, "CheckConstraints", "Clean PostgreSQL preview found multiple check-constraint result groups",
      "Clean PostgreSQL preview requires check-constraint compare results: %s", S->DisplayName());
  int handled = 0;
  for (TObject* item : group.Results()) {
    auto* r = dynamic_cast<const TCompareResult*>(item);
    if (!r)
      continue;
    switch (r->Status()) {
    case TObjectStatus::osSame: continue;
    case TObjectStatus::osAdded: {
      const auto* c = As<TPostgreSQLModelConstraint>(r->Target());
      if (r->Source() || !c)
        Refuse("Clean PostgreSQL preview found an invalid removed-check result");
      // The type is tested along with the membership, so a constraint of another kind in this
      // group is never dropped as a check.
      if (!TableHasCheckConstraint(*T, c) || TableHasCheckConstraintNamed(*S, c->ConstraintName) ||
          c->InTable != T || c->ConstraintType != TConstraintType::ctCheck)
        Refuse("Clean PostgreSQL preview found an inconsistent removed-check result");
      AddRemoval(ARemovals, S, c->ConstraintName, 1);
      ++handled;
      continue;
    }
    case TObjectStatus::osDeleted: {
      const auto* c = As<TPostgreSQLModelConstraint>(r->Source());
      if (!c || r->Target())
        Refuse("Clean PostgreSQL preview found an invalid added-check result");
      if (!TableHasCheckConstraint(*S, c) || TableHasCheckConstraintNamed(*T, c->ConstraintName) ||
          c->InTable != S)
        Refuse("Clean PostgreSQL preview found an inconsistent added-check result");
      if (c->ConstraintType != TConstraintType::ctCheck)
        Refuse(Format("Clean PostgreSQL preview found a non-CHECK constraint in the check group: %s",
                      c->ConstraintName));
      auto addition = std::make_unique<TPostgreSQLCheckAddition>();
      addition->Table = S;
      addition->Constraint = c;
      AAdditions.push_back(std::move(addition));
      // New checks are added as NOT VALID, so one that is validated in the source needs this
      // second record. A check that the source itself holds as NOT VALID gets none and stays that
      // way.
      if (c->Validated)
        AddValidation(AValidations, S, c->ConstraintName);
      ++handled;
      continue;
    }
    case TObjectStatus::osModified: {
      const auto* src = As<TPostgreSQLModelConstraint>(r->Source());
      const auto* tgt = As<TPostgreSQLModelConstraint>(r->Target());
      if (!src || !tgt)
        Refuse("Clean PostgreSQL preview found an invalid check validation result");
      if (!TableHasCheckConstraint(*S, src) || src->InTable != S || !TableHasCheckConstraint(*T, tgt) ||
          tgt->InTable != T)
        Refuse("Clean PostgreSQL preview found an inconsistent changed check constraint");
      // Tried first, because a check that merely lacks validation can keep its definition in
      // place; dropping and adding it again would be needless work.
      if (IsCheckValidationOnly(src, tgt)) {
        AddValidation(AValidations, S, src->ConstraintName);
      } else if (src->ConstraintName == tgt->ConstraintName &&
                 src->ConstraintType == TConstraintType::ctCheck &&
                 tgt->ConstraintType == TConstraintType::ctCheck && src->Definition != tgt->Definition) {
        // Carries both versions, the target's to be dropped and the source's to be created. The
        // definitions are compared here as they stand, without trimming.
        auto replacement = std::make_unique<TPostgreSQLCheckReplacement>();
        replacement->Table = S;
        replacement->SourceConstraint = src;
        replacement->TargetConstraint = tgt;
        AReplacements.push_back(std::move(replacement));
        if (src->Validated)
          AddValidation(AValidations, S, src->ConstraintName);
      } else {
        // Reached when neither validation alone nor the definition explains the difference, for
        // example when the two names differ.
        Refuse(Format("Clean PostgreSQL preview cannot replace this changed check constraint: %s",
                      src->ConstraintName));
      }
      ++handled;
      continue;
    }
    case TObjectStatus::osColOrderDiffers: break;
    }
    Refuse(Format("Clean PostgreSQL preview cannot alter or remove checks from table %s", S->DisplayName()));
  }
  if (handled == 0)
    Refuse(Format("Selected PostgreSQL table %s has no supported check-constraint changes", S->DisplayName()));
}

// ---- Foreign keys --------------------------------------------------------------------------

static const TPostgreSQLModelTable* CheckReferencedTable(const TPostgreSQLModelForeignKey& AKey,
                                                         const TCollectContext& AContext) {
  // Returns the referenced table of the source model or refuses the key. The cast fails for an
  // unresolved reference as well as for a relation of another class.
  const auto* referenced = dynamic_cast<const TPostgreSQLModelTable*>(AKey.RefTable);
  if (!referenced)
    Refuse(Format("Clean PostgreSQL preview cannot resolve referenced table for foreign key %s", AKey.KeyName));
  // The referenced table must belong to the source model itself and be an ordinary table, not a
  // partition.
  if (!AContext.Source.HasTable(*referenced) || referenced->IsPartition || referenced->RelationKind != "table")
    Refuse(Format("Clean PostgreSQL preview cannot resolve source reference for foreign key %s", AKey.KeyName));
  const TPostgreSQLModelTable* in_target =
      AContext.Target.FindTableByOwnerAndName(referenced->GetOwner(), referenced->GetName());
  // A referenced table that the target lacks is let through, and this function does not ask
  // whether it will be created. If the target has a relation of that name, it too must be an
  // ordinary table.
  if (in_target && (in_target->IsPartition || in_target->RelationKind != "table"))
    Refuse(Format("Clean PostgreSQL preview cannot reference this target relation: %s",
                  referenced->DisplayName()));
  return referenced;
}

void CollectForeignKeyChanges(const TCompareResult& AResult, const TCollectContext& AContext,
                              TChangeList<TPostgreSQLForeignKeyAddition>& AAdditions,
                              TChangeList<TPostgreSQLForeignKeyReplacement>& AReplacements,
                              TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                              TChangeList<TPostgreSQLConstraintValidation>& AValidations) {
  // Follows the pattern of the check collector, with one more test: each key to be added must have
  // a reference that CheckReferencedTable accepts, which is why this collector needs both schema
  // models.
  const TPostgreSQLModelTable* S = nullptr;
  const TPostgreSQLModelTable* T = nullptr;
  ValidateAdditiveTableChange(AResult, S, T);
  if (!AResult.FKModified)
    Refuse("Clean PostgreSQL preview requires a foreign-key change");
  const TCompareResultGroup& group = OnlyGroup(
      AResult, "Foreign Keys", "Clean PostgreSQL preview found multiple foreign-key result groups",
      "Clean PostgreSQL preview requires foreign-key compare results: %s", S->DisplayName());
  // The reference is checked before the record joins the list, so a refused key leaves no
  // half-filled addition behind.
  auto add = [&](const TPostgreSQLModelForeignKey* AKey) {
    auto addition = std::make_unique<TPostgreSQLForeignKeyAddition>();
    addition->Table = S;
    addition->ForeignKey = AKey;
    addition->ReferenceTable = CheckReferencedTable(*AKey, AContext);
    AAdditions.push_back(std::move(addition));
  };
  int handled = 0;
  for (TObject* item : group.Results()) {
    auto* r = dynamic_cast<const TCompareResult*>(item);
    if (!r)
      continue;
    switch (r->Status()) {
    case TObjectStatus::osSame: continue;
    case TObjectStatus::osAdded: {
      const auto* k = As<TPostgreSQLModelForeignKey>(r->Target());
      if (r->Source() || !k)
        Refuse("Clean PostgreSQL preview found an invalid removed-foreign-key result");
      if (!TableHasForeignKey(*T, k) || TableHasForeignKeyNamed(*S, k->KeyName) || k->FKTable != T)
        Refuse("Clean PostgreSQL preview found an inconsistent removed-foreign-key result");
      AddRemoval(ARemovals, S, k->KeyName, 0);
      ++handled;
      continue;
    }
    case TObjectStatus::osDeleted: {
      const auto* k = As<TPostgreSQLModelForeignKey>(r->Source());
      if (!k || r->Target())
        Refuse("Clean PostgreSQL preview found an invalid added-foreign-key result");
      if (!TableHasForeignKey(*S, k) || TableHasForeignKeyNamed(*T, k->KeyName) || k->FKTable != S)
        Refuse("Clean PostgreSQL preview found an inconsistent added-foreign-key result");
      add(k);
      // Foreign keys are added as NOT VALID like checks, and the existing rows are checked by this
      // separate validation record.
      if (k->Validated)
        AddValidation(AValidations, S, k->KeyName);
      ++handled;
      continue;
    }
    case TObjectStatus::osModified: {
      const auto* src = As<TPostgreSQLModelForeignKey>(r->Source());
      const auto* tgt = As<TPostgreSQLModelForeignKey>(r->Target());
      if (!src || !tgt)
        Refuse("Clean PostgreSQL preview found an invalid foreign-key validation result");
      if (!TableHasForeignKey(*S, src) || src->FKTable != S || !TableHasForeignKey(*T, tgt) ||
          tgt->FKTable != T)
        Refuse("Clean PostgreSQL preview found an inconsistent changed foreign key");
      // A key that differs only in validation keeps its constraint and gets a single validation
      // record, without an addition or a replacement.
      if (IsForeignKeyValidationOnly(src, tgt)) {
        AddValidation(AValidations, S, src->KeyName);
      } else if (src->KeyName == tgt->KeyName && src->Definition != tgt->Definition) {
        // Going through add puts the changed key to the same reference test as a new one. The
        // replacement record made next also keeps the target's version.
        add(src);
        auto replacement = std::make_unique<TPostgreSQLForeignKeyReplacement>();
        replacement->Table = S;
        replacement->SourceForeignKey = src;
        replacement->TargetForeignKey = tgt;
        AReplacements.push_back(std::move(replacement));
        if (src->Validated)
          AddValidation(AValidations, S, src->KeyName);
      } else {
        Refuse(Format("Clean PostgreSQL preview cannot replace this changed foreign key: %s", src->KeyName));
      }
      ++handled;
      continue;
    }
    case TObjectStatus::osColOrderDiffers: break;
    }
    Refuse(Format("Clean PostgreSQL preview cannot alter or remove foreign keys from table %s",
                  S->DisplayName()));
  }
  if (handled == 0)
    Refuse(Format("Selected PostgreSQL table %s has no supported foreign-key changes", S->DisplayName()));
}

// ---- Indexes -------------------------------------------------------------------------------

void CollectIndexChanges(const TCompareResult& AResult, TChangeList<TPostgreSQLIndexAddition>& AAdditions,
                         TChangeList<TPostgreSQLIndexDrop>& ADrops, const THandledKeys& AHandled) {
  // Turns index results into drops and additions; a changed index gives one of each. Indexes that
  // belong to a constraint are never scripted here, as PostgreSQL creates and drops them together
  // with the constraint.
  const TPostgreSQLModelTable* S = nullptr;
  const TPostgreSQLModelTable* T = nullptr;
  ValidateAdditiveTableChange(AResult, S, T);
  if (!AResult.IndexModified)
    Refuse("Clean PostgreSQL preview requires an index change");
  const TCompareResultGroup& group = OnlyGroup(
      AResult, "Indexes", "Clean PostgreSQL preview found multiple index result groups",
      "Clean PostgreSQL preview requires index compare results: %s", S->DisplayName());
  auto add = [&](const TPostgreSQLModelIndex* AIndex) {
    auto addition = std::make_unique<TPostgreSQLIndexAddition>();
    addition->Table = S;
    addition->Index = AIndex;
    AAdditions.push_back(std::move(addition));
  };
  auto drop = [&](const TPostgreSQLModelIndex* AIndex) {
    auto removal = std::make_unique<TPostgreSQLIndexDrop>();
    // A drop refers to the target table, where the index exists, while an addition refers to the
    // source table.
    removal->Table = T;
    removal->Index = AIndex;
    ADrops.push_back(std::move(removal));
  };
  int handled = 0;
  for (TObject* item : group.Results()) {
    auto* r = dynamic_cast<const TCompareResult*>(item);
    if (!r)
      continue;
    const auto* src = As<TPostgreSQLModelIndex>(r->Source());
    const auto* tgt = As<TPostgreSQLModelIndex>(r->Target());
    // The lookup uses the index name as constraint name, since PostgreSQL gives a constraint's
    // index the name of the constraint. Skipped results still count as handled, otherwise a table
    // whose only index change comes from its primary key would be refused at the end.
    if ((src && src->ConstraintBacked && AHandled.count(ConstraintSelectionKey(*S, src->IndexName()))) ||
        (tgt && tgt->ConstraintBacked && AHandled.count(ConstraintSelectionKey(*S, tgt->IndexName())))) {
      ++handled;
      continue;
    }
    switch (r->Status()) {
    case TObjectStatus::osSame: continue;
    case TObjectStatus::osAdded:
      if (r->Source() || !tgt)
        Refuse("Clean PostgreSQL preview found an invalid removed-index result");
      if (!TableHasIndex(*T, tgt) || TableHasIndexNamed(*S, tgt->IndexName()) || tgt->InTableView != T)
        Refuse("Clean PostgreSQL preview found an inconsistent removed-index result");
      // Gets here only if the key collector did not handle the constraint. PostgreSQL rejects DROP
      // INDEX on an index that a constraint needs.
      if (tgt->ConstraintBacked)
        Refuse(Format("Clean PostgreSQL preview cannot independently drop constraint-backed index %s",
                      tgt->IndexName()));
      drop(tgt);
      ++handled;
      continue;
    case TObjectStatus::osDeleted:
      if (!src || r->Target())
        Refuse("Clean PostgreSQL preview found an invalid added-index result");
      if (!TableHasIndex(*S, src) || TableHasIndexNamed(*T, src->IndexName()) || src->InTableView != S)
        Refuse("Clean PostgreSQL preview found an inconsistent added-index result");
      // Creating the index alone would leave the table without its constraint, so this is refused
      // instead.
      if (src->ConstraintBacked)
        Refuse(Format("Clean PostgreSQL preview cannot independently create constraint-backed index %s",
                      src->IndexName()));
      add(src);
      ++handled;
      continue;
    case TObjectStatus::osModified:
      if (!src || !tgt)
        Refuse("Clean PostgreSQL preview found an invalid changed-index result");
      // As with key constraints, the name must be the same and the trimmed definitions must
      // differ; a pair under two names is not treated as a rename.
      if (!TableHasIndex(*S, src) || src->InTableView != S || !TableHasIndex(*T, tgt) ||
          tgt->InTableView != T || src->IndexName() != tgt->IndexName() ||
          Trim(src->Definition) == Trim(tgt->Definition))
        Refuse("Clean PostgreSQL preview found an inconsistent changed-index result");
      if (src->ConstraintBacked || tgt->ConstraintBacked)
        Refuse(Format("Clean PostgreSQL preview cannot independently replace constraint-backed index %s",
                      src->IndexName()));
      // The old index has to go before the new one is created, because both use the same name.
      drop(tgt);
      add(src);
      ++handled;
      continue;
    case TObjectStatus::osColOrderDiffers: break;
    }
    Refuse(Format("Clean PostgreSQL preview found an unsupported index change on table %s", S->DisplayName()));
  }
  if (handled == 0)
    Refuse(Format("Selected PostgreSQL table %s has no index changes", S->DisplayName()));
}

const TPostgreSQLViewReplacement*
FindViewReplacement(const TChangeList<TPostgreSQLViewReplacement>& AReplacements,
                    const std::string& AIdentity) {
  // Returns the first match or null. Entries without a view are skipped, and the pointer is
  // borrowed: it is valid only while the list keeps that entry.
  for (const auto& replacement : AReplacements)
    if (replacement->View && replacement->View->DisplayName() == AIdentity)
      return replacement.get();
  return nullptr;
}

} // namespace orv::PostgreSQL::Adapter
