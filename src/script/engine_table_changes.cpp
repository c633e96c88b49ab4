// Decisions for a table that exists on both sides and differs: alter in place or rebuild, and
// which column, constraint, trigger, key, property and permission steps the script needs.

#include "script/make_script_engine.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/table.h"
#include "model/trigger.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

// Null when the project, its options or this family of options is missing. The callers in this
// code test the pointer before they read a switch, so a missing family acts like switches that are
// off.
const TScriptOptions* ScriptOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetScriptOptions() : nullptr;
}
const TBaseTableOptions* TableOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetTableOptions() : nullptr;
}
const TBaseCompareOptions* CompareOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetCompareOptions() : nullptr;
}

// Null when the result has no object on that side or the object is not a column. The analysis uses
// this to tell a one-sided result from a pair before it reads a field.
TColumn* SourceColumn(const TCompareResult& R) { return dynamic_cast<TColumn*>(SourceOf(R)); }
TColumn* TargetColumn(const TCompareResult& R) { return dynamic_cast<TColumn*>(TargetOf(R)); }

bool IsTimestamp(const std::string& Type) { return SameText(Type, "timestamp"); }

/// Raw sizes ordered with -1 (max) as the largest.
bool RawSizeSmaller(int32_t Source, int32_t Target) {
  // This test has to come first: with -1 on both sides the next one would otherwise call the
  // source smaller.
  if (Source == -1)
    return false;
  // For a source of 50 and a target of -1 the plain comparison 50 < -1 is false, although the
  // column shrinks from max to 50.
  if (Target == -1)
    return true;
  return Source < Target;
}

// A null group counts as empty and entries of another type are passed over, so callers need no
// checks of their own.
template <class F> void ForEachResult(TCompareResultGroup* Group, F Fn) {
  if (!Group)
    return;
  for (TObject* object : Group->Results())
    if (auto* result = dynamic_cast<TCompareResult*>(object))
      Fn(*result);
}

} // namespace

const TBaseTable* TMakeScriptEngine::ResultTable(const TCompareResult& Result, bool Source) const {
  return dynamic_cast<const TBaseTable*>(Source ? SourceOf(Result) : TargetOf(Result));
}

// ---- Modified table ------------------------------------------------------------------------

bool TMakeScriptEngine::ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate,
                                            bool CheckOnly) {
  // The outcome leaves by two routes. A rebuild scripted directly in this method returns true,
  // while one found by the column analysis returns false with ReCreate set, so the return value
  // alone does not tell whether the table is rebuilt.
  DidCreatePK = false;
  ColCheckMode = CheckOnly;
  // Remembers how long the dependent list was before this table added to it, so that a later
  // switch to a rebuild can hand that position to ResetDependent.
  FResetPos = FScripter && FScripter->DependentList() ? FScripter->DependentList()->Count() : 0;
  if (!ResultTable(ResValue, true) || !ResultTable(ResValue, false))
    return false;
  const TBaseTableOptions* table_options = TableOptionsOf(FProject);
  const TBaseCompareOptions* compare = CompareOptionsOf(FProject);
  const bool preserve_order = table_options && table_options->PreserveColumnOrder;
  const bool ignore_case = compare && compare->IgnoreObjectNameCase;
  if (ReCreate) {
    ScriptReCreateTable(ResValue, D::tdRecreateTable);
    return true;
  }
  for (TObject* object : ResValue.Properties()) {
    auto* group = dynamic_cast<TCompareResultGroup*>(object);
    if (!group || group->ObjectType() != "Constraints")
      continue;
    if (CheckOnContraintsForRecreate(&group->Results(), ResValue) == 2) {
      ReCreate = true;
      ScriptReCreateTable(ResValue, D::tdRecreateTable);
      return true;
    }
    break;
  }
  TCompareResultGroup* order_group = nullptr;
  TCompareResultGroup* name_group = nullptr;
  bool analysed = false;
  // Runs ProcessColumns once and passes on its verdict. The analysed flag keeps the loop and the
  // check after it from scheduling the same column steps twice.
  const auto analyse = [&]() {
    analysed = true;
    ProcessColumns(ResValue, order_group, name_group, ignore_case, ReCreate);
    return ReCreate;
  };
  for (TObject* object : ResValue.Properties()) {
    auto* group = dynamic_cast<TCompareResultGroup*>(object);
    if (!group)
      continue;
    // Refreshes the totals, because TotalDifferent is read further down for the column order
    // group.
    group->CalcTotals();
    // Columns are compared twice: the group without ColNamesList pairs them by position, the one
    // with it pairs them by name. The analysis needs both, so they are only collected here.
    if (group->ObjectType() == "Columns" && !group->ColNamesList) {
      order_group = group;
      // When column order must be kept, one difference in the positional comparison is enough for
      // a rebuild, and the finer analysis is skipped.
      if (group->TotalDifferent > 0 && preserve_order) {
        ReCreate = true;
        if (FScripter)
          FScripter->ResetDependent(FResetPos);
        ScriptReCreateTable(ResValue, D::tdRecreateTable);
        return true;
      }
      continue;
    }
    if (group->ObjectType() == "Columns") {
      name_group = group;
      continue;
    }
    // The column analysis runs ahead of this group's steps once both column groups are known. If
    // it decides on a rebuild, the remaining sub-items need no steps of their own and the method
    // leaves.
    if (!analysed && order_group && name_group && analyse())
      return false;
    ScriptModTableNonColumns(*group, ResValue);
  }
  // A table whose only sub-results are its columns is analysed all the same.
  if (!analysed && order_group && name_group && analyse())
    return false;
  // DidCreatePK was cleared on entry, so the fixup runs just when a step for this table has set
  // it.
  return DidCreatePK ? TableMod_DependFixup(ResValue) : false;
}

// ---- Column analysis -----------------------------------------------------------------------

void TMakeScriptEngine::ProcessColumns(TCompareResult& ResValue,
                                       TCompareResultGroup* ColOrderProps,
                                       TCompareResultGroup* ColNameProps, bool IgnoreCase,
                                       bool& ReCreate) {
  // Works in stages: ReconcileColumn fills FColResGroup with column actions, the recreate tests
  // judge that set, and then the actions are scheduled one by one or the table is rebuilt. A
  // column found just in the target has status osAdded and is dropped; one found just in the
  // source has osDeleted and is created.
  ReCreate = false;
  FHoldList.clear();
  FAlertList.clear();
  FColResGroup = std::make_unique<TCompareResultWorkGroup>();
  if (ColNameProps) {
    FColResGroup->SetObjectType(ColNameProps->ObjectType());
    FColResGroup->ObjectTypeID = ColNameProps->ObjectTypeID;
  }
  WantIgnoreCase = IgnoreCase;
  // Clears the working state on each way out, early returns included. The group goes first because
  // it refers to result copies that FHoldList owns.
  struct TCleanup {
    TMakeScriptEngine& E;
    ~TCleanup() {
      E.FColResGroup.reset();
      E.FHoldList.clear();
      E.FAlertList.clear();
    }
  } cleanup{*this};

  auto* src_table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* tgt_table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  if (!src_table || !tgt_table)
    return;
  WantReCreate = false;
  HasDropCol = false;
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  if (ResValue.StopAutoMap) {
    ReCreate = true;
  } else if (ColOrderProps && ColNameProps) {
    // The marks live in the comparison results themselves, so any left by an earlier analysis
    // would make ReconcileColumn skip columns that still need an action.
    ForEachResult(ColOrderProps, [](TCompareResult& r) { r.IsMapped = false; });
    ForEachResult(ColNameProps, [](TCompareResult& r) { r.IsMapped = false; });
    // The positional group drives the walk and the name group is consulted for each entry. Once a
    // rebuild is wanted, further single column actions would be pointless.
    for (TObject* object : ColOrderProps->Results()) {
      if (WantReCreate)
        break;
      if (auto* r = dynamic_cast<TCompareResult*>(object))
        ReconcileColumn(*r, ColOrderProps, ColNameProps);
    }
    ReCreate = WantReCreate;
  }
  // With DropAndRecreateTables a single column action turns the change into a rebuild; a table
  // whose columns gave no action is not affected.
  if (!WantReCreate && script && script->DropAndRecreateTables &&
      !FColResGroup->Results().Empty())
    ReCreate = true;
  if (!ReCreate)
    ReCreate = Table_CheckForReCreate(ResValue, *FColResGroup, RecreateDataTypes(), IgnoreCase);
  // Pairing comes before the alerts are written because each rename it finds adds a text to
  // FAlertList. For a rebuild these texts are dropped unseen, since no column is renamed in place
  // then.
  if (!ReCreate) {
    if (HasDropCol && script && script->AllowAutoMap)
      PairRenamedColumns(ColNameProps);
    for (const std::string& text : FAlertList)
      if (FScripter)
        FScripter->AddAlert(TErrorState::esWarning, "", text, -1, "", false);
    const auto size_alerts = [&](const TColumn* s, const TColumn* t) {
      if (!s || !t || !FScripter)
        return;
      // For a target column with precision 10 and a source with 8, 8 < 10 raises the alert,
      // because stored values may not fit. Widening from 8 to 10 stays silent.
      if (s->Precision < t->Precision)
        FScripter->AddAlert(TErrorState::esFatal, "Change of size ",
                            fmt::format("Altering {} changes precision for column \"{}\". Data "
                                        "may be lost and/or the script may fail.",
                                        src_table->DisplayName(), s->ColName),
                            -1, s->ColName, false);
      if (s->Scale < t->Scale)
        FScripter->AddAlert(TErrorState::esFatal, "Change of size ",
                            fmt::format("Altering {} changes scale for column \"{}\". Data may "
                                        "be lost and/or the script may fail.",
                                        src_table->DisplayName(), s->ColName),
                            -1, s->ColName, false);
    };
    // Collected after the pairing, so a detected rename shows up as one modified result and not as
    // a drop plus a create.
    std::vector<TCompareResult*> work;
    for (TObject* object : FColResGroup->Results())
      if (auto* r = dynamic_cast<TCompareResult*>(object))
        work.push_back(r);
    TDependSorter2* drop = FScripter ? FScripter->DependSortDrop() : nullptr;
    TDependSorter2* create = FScripter ? FScripter->DependSortCreate() : nullptr;
    for (TCompareResult* c : work) {
      TColumn* s = SourceColumn(*c);
      TColumn* t = TargetColumn(*c);
      // A check run reports possible size losses and schedules nothing.
      if (ColCheckMode) {
        if (c->Status() == S::osModified)
          size_alerts(s, t);
        continue;
      }
      if (!FScripter)
        continue;
      // Keys that use the column must go before the column can be dropped. The target column is
      // passed on both sides and DropOnly is set, since no source column exists to rebuild the
      // keys from.
      if (c->Status() == S::osAdded && t) {
        DropAndRecreateKey(t, t, src_table, tgt_table,
                           {.DropOnly = true, .WithComputedColumns = true});
        if (drop)
          ProtectDrop(drop, t, tgt_table, D::tdDropColumn);
        FScripter->NewScript(nullptr, nullptr, tgt_table, tgt_table, D::tdUpdateTableDrops,
                             D::tdNone, false);
      } else if (c->Status() == S::osDeleted && s) {
        DropAndRecreateKey(t, s, src_table, tgt_table, {});
        if (create)
          ProtectCreate(create, s, src_table, D::tdCreateColumn);
        FScripter->NewScript(src_table, src_table, nullptr, tgt_table, D::tdNone,
                             D::tdUpdateTableCreates, false);
      } else if (c->Status() == S::osModified && s && t) {
        // A change confined to one of these default or comment properties leaves the column's type
        // and name alone, so the keys and indexes on it can stay in place.
        const bool default_only = c->OnlyChanged("DefaultValue") || c->OnlyChanged("Comment") ||
                                  c->OnlyChanged("DefaultName") || c->OnlyChanged("DefaultOwner");
        if (!default_only)
          DropAndRecreateKey(t, s, src_table, tgt_table,
                             {.WithIndexes = true,
                              .NameChanged = c->Changed("ColName"),
                              .WithComputedColumns = true});
        size_alerts(s, t);
        if (create)
          ProtectAlter(create, s, src_table, t, tgt_table, D::tdAlterColumn);
        FScripter->NewScript(src_table, src_table, nullptr, tgt_table, D::tdNone,
                             D::tdUpdateTableCreates, false);
      }
    }
  }
  // In a check run ReCreate is still returned to the caller, but no rebuild is scripted from here.
  if (ReCreate && !ColCheckMode) {
    if (FScripter)
      FScripter->ChangeScript(src_table);
    ScriptReCreateTable(ResValue, D::tdRecreateTable);
  }
}

// Adds the actions for one result. Mode 1 drops its target column, Mode 2 creates its source
// column, and Mode 0 turns a pair into a drop plus a create, or passes a one-sided result on as it
// is.
void TMakeScriptEngine::AddColumnResult(TCompareResult& R, int Mode) {
  const auto copy = [this, &R](bool keep_source, bool keep_target, S status) {
    auto item = std::make_unique<TCompareResult>();
    item->Assign(&R);
    if (!keep_source)
      item->SetSource(nullptr);
    if (!keep_target)
      item->SetTarget(nullptr);
    item->SetStatus(status);
    // The group takes a reference while FHoldList takes ownership on the next line. Moving the
    // pointer does not move the object, so the reference stays valid until the cleanup in
    // ProcessColumns.
    FColResGroup->AddReference(*item);
    FHoldList.push_back(std::move(item));
  };
  if (Mode == 1 && TargetOf(R)) {
    copy(false, true, S::osAdded);
    return;
  }
  if (Mode == 2 && SourceOf(R)) {
    copy(true, false, S::osDeleted);
    return;
  }
  if (SourceOf(R) && TargetOf(R)) {
    // Both actions are copies: the comparison result keeps its status.
    copy(false, true, S::osAdded);
    copy(true, false, S::osDeleted);
    return;
  }
  // A one-sided result already has the right status and needs no copy. Modes 1 and 2 add nothing
  // when the side they need is missing.
  if (Mode == 0 && (SourceOf(R) || TargetOf(R)))
    FColResGroup->AddReference(R);
}

// Decides what happens to the columns at one position. Take source columns A, B, C and target
// columns A, C. Position two pairs B with C: C is found by name on both sides, so B alone is added
// as a create. Position three then finds C already mapped and adds nothing.
bool TMakeScriptEngine::ReconcileColumn(TCompareResult& R, TCompareResultGroup*,
                                        TCompareResultGroup* NameGroup) {
  if (R.IsMapped)
    return true;
  TColumn* s = SourceColumn(R);
  TColumn* t = TargetColumn(R);
  // Same name at the same position. A difference is altered in place, unless either side is
  // computed: such a column is dropped and created again.
  if (s && t && NameEquals(s->ColName, t->ColName, WantIgnoreCase)) {
    if (R.Status() != S::osSame) {
      if (s->Computed || t->Computed)
        AddColumnResult(R, 0);
      else
        FColResGroup->AddReference(R);
    }
    R.IsMapped = true;
    return true;
  }
  // The source side is tried first because the target pass reads the mark set here to learn
  // whether the source column is already dealt with.
  if (MatchColumnByName(R, false, NameGroup))
    R.IsMapped = true;
  if (MatchColumnByName(R, true, NameGroup)) {
    // The target column found its own place but the source column did not, so what remains of this
    // pair is a new column.
    if (!R.IsMapped && SourceOf(R))
      AddColumnResult(R, 2);
    R.IsMapped = true;
  }
  if (R.IsMapped)
    return true;
  // Neither name has a counterpart, so the pair may be a rename. MapRenamedColumn adds the result
  // itself when it accepts; when it refuses, the old column is dropped and the new one created.
  if (s && t) {
    if (s->Computed || t->Computed)
      AddColumnResult(R, 0);
    else if (!MapRenamedColumn(R, NameGroup, false))
      AddColumnResult(R, 0);
  } else {
    HasDropCol = R.Status() == S::osAdded;
    FColResGroup->AddReference(R);
  }
  R.IsMapped = true;
  return true;
}

// Looks for the name result that belongs to one side of R and settles it if possible. True means
// that side needs no more work, and actions for the found result have been added where it needed
// them.
bool TMakeScriptEngine::MatchColumnByName(TCompareResult& R, bool ByTarget,
                                          TCompareResultGroup* NameGroup) {
  TCompareResult* n = GetCompResult(NameGroup, &R, ByTarget);
  if (!n)
    return false;
  // Settled from another position already; adding it again would script the same column twice.
  if (n->IsMapped)
    return true;
  TColumn* ns = SourceColumn(*n);
  TColumn* nt = TargetColumn(*n);
  if (ns && nt) {
    if (NameEquals(ns->ColName, nt->ColName, WantIgnoreCase)) {
      n->IsMapped = true;
      if (n->Status() != S::osSame) {
        if (ns->Computed || nt->Computed)
          AddColumnResult(*n, 0);
        else
          FColResGroup->AddReference(*n);
      }
      return true;
    }
    // The name result pairs two different names and R's source side is already settled, so its
    // target column has no partner left and is dropped.
    if (ByTarget && R.IsMapped) {
      HasDropCol = true;
      AddColumnResult(*n, 1);
      return true;
    }
    return false;
  }
  TColumn* rs = SourceColumn(R);
  TColumn* rt = TargetColumn(R);
  if (!rs || !rt)
    return false;
  if (!ByTarget) {
    // The name group gives this source column no target, yet the target table does hold it. The
    // two views cannot be reconciled column by column, so the table is rebuilt.
    if (FindCol(rs, dynamic_cast<const TBaseTable*>(rt->InTable))) {
      WantReCreate = true;
      n->IsMapped = true;
      return true;
    }
    return false;
  }
  if (nt && !ns) {
    bool answer = false;
    // The target column is dropped if R's source column is already taken or cannot be mapped as a
    // rename. The first test short-circuits, so no rename is attempted with a source column that
    // is in use.
    if (IsColumnMapped(R, NameGroup, true) || !MapRenamedColumn(R, NameGroup, false)) {
      HasDropCol = true;
      AddColumnResult(*n, 1);
      answer = true;
    }
    n->IsMapped = true;
    return answer;
  }
  return false;
}

// Tells whether one side of R was settled through the name group. A missing column, group or entry
// counts as not mapped.
bool TMakeScriptEngine::IsColumnMapped(TCompareResult& R, TCompareResultGroup* NameGroup,
                                       bool BySource) {
  const TColumn* column = BySource ? SourceColumn(R) : TargetColumn(R);
  if (!column || !NameGroup)
    return false;
  // This lookup ignores case whatever WantIgnoreCase says.
  const int pos = Table_FindCol(NameGroup, column->ColName, !BySource, true);
  if (pos < 0)
    return false;
  const auto* found = NameGroup->Results().As<TCompareResult>(pos);
  return found && found->IsMapped;
}

// Tries to treat a pair with different names as a rename. False can mean two things: the pair has
// to be dropped and created, or WantReCreate was set as well and the whole table is rebuilt.
bool TMakeScriptEngine::MapRenamedColumn(TCompareResult& R, TCompareResultGroup* NameGroup,
                                         bool CheckOnly) {
  TColumn* s = SourceColumn(R);
  TColumn* t = TargetColumn(R);
  if (!s || !t || NameEquals(s->ColName, t->ColName, WantIgnoreCase) || !R.Changed("ColName"))
    return false;
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  const auto mark_rebuild = [&] {
    s->IsRecreate = true;
    if (s->InTable)
      s->InTable->IsSchemaMapped = true;
    if (t->InTable)
      t->InTable->IsSchemaMapped = true;
    WantReCreate = true;
  };
  // A rename cannot carry a change of type, so the table is rebuilt.
  if (!SameValueText(s->GetDataType(), s->BaseType, t->GetDataType(), t->BaseType)) {
    if (FScripter && s->InTable)
      FScripter->ChangeScript(s->InTable);
    mark_rebuild();
    return false;
  }
  if (!Table_Mappable(NameGroup, &R))
    return false;
  // These columns cannot be carried over as a rename, but they do not need a rebuild either; the
  // caller falls back to a drop and a create.
  if (s->Computed || t->Computed || IsTimestamp(s->GetDataType()) || IsTimestamp(s->BaseType) ||
      IsTimestamp(t->GetDataType()) || IsTimestamp(t->BaseType))
    return false;
  // A column that shrinks, say from 100 to 50, or whose identity differs forces a rebuild unless
  // ForceAlterColumn is set.
  if (!(script && script->ForceAlterColumn) &&
      (RawSizeSmaller(s->RawSize(), t->RawSize()) || s->Identity != t->Identity)) {
    mark_rebuild();
    return false;
  }
  // A rename is accepted when neither table already holds the other side's name, as the new name
  // would otherwise clash with an existing column. AllowAutoMap has to be on too.
  const bool t_has_s = t->InTable && t->InTable->GetAColumn(s->ColName, WantIgnoreCase);
  const bool s_has_t = s->InTable && s->InTable->GetAColumn(t->ColName, WantIgnoreCase);
  if (t_has_s || s_has_t || !(script && script->AllowAutoMap))
    return false;
  if (CheckOnly)
    return true;
  FColResGroup->AddReference(R);
  // Each column records the other's name. With source Quantity and target Qty, the source gets Qty
  // as its reverse name and the target gets Quantity.
  s->IsSchemaMapped = true;
  s->SetReverseName(t->ColName);
  t->IsSchemaMapped = true;
  t->SetReverseName(s->ColName);
  if (s->InTable)
    s->InTable->IsSchemaMapped = true;
  if (t->InTable)
    t->InTable->IsSchemaMapped = true;
  if (s->InTable)
    FAlertList.push_back(fmt::format("Column {} in {} was automatically mapped to {} and will be "
                                     "renamed",
                                     s->ColName, s->InTable->DisplayName(), t->ColName));
  else
    FAlertList.push_back(fmt::format("Column {} was automatically mapped to {} and will be renamed",
                                     s->ColName, t->ColName));
  return true;
}

// Looks for renames among columns at different positions by trying each dropped column against the
// created ones. The first pair that MapRenamedColumn accepts wins.
void TMakeScriptEngine::PairRenamedColumns(TCompareResultGroup* NameGroup) {
  TCustomList& work = FColResGroup->Results();
  for (int d = 0; d < work.Count();) {
    auto* dropped = work.As<TCompareResult>(d);
    bool paired = false;
    if (dropped && dropped->Status() == S::osAdded && TargetOf(*dropped))
      for (int a = 0; a < work.Count() && !paired; ++a) {
        auto* added = work.As<TCompareResult>(a);
        if (!added || added->Status() != S::osDeleted || !SourceOf(*added))
          continue;
        // Builds a modified result from the two halves. ColName has to be marked as changed,
        // because MapRenamedColumn refuses a pair without that mark.
        auto trial = std::make_unique<TCompareResult>();
        trial->Assign(dropped);
        trial->SetSource(added->Source());
        trial->MarkChanged("ColName");
        trial->SetStatus(S::osModified);
        TCompareResult* kept = trial.get();
        // Held before the attempt, since an accepted trial is referenced by FColResGroup and must
        // outlive this loop. A refused one simply stays in the list until the cleanup.
        FHoldList.push_back(std::move(trial));
        if (!MapRenamedColumn(*kept, NameGroup, false))
          continue;
        work.Remove(dropped);
        work.Remove(added);
        paired = true;
      }
    if (!paired)
      ++d;
  }
}

// ---- Recreate tests ------------------------------------------------------------------------

bool TMakeScriptEngine::Table_CheckForReCreate(TCompareResult& ResValue,
                                               TCompareResultGroup& ColResultGroup,
                                               const std::string& DTypes, bool IgnoreCase) {
  // Counts the drops while testing each action. The drop half of a split pair counts as well, so
  // the total covers replaced columns too.
  int dropped = 0;
  for (TObject* object : ColResultGroup.Results()) {
    auto* result = dynamic_cast<TCompareResult*>(object);
    if (!result)
      continue;
    if (Table_RecreateTest(result, DTypes, IgnoreCase))
      return true;
    if (result->Status() == S::osAdded)
      ++dropped;
  }
  return Table_AllDelete(ResValue, dropped);
}

bool TMakeScriptEngine::Table_AllDelete(TCompareResult& ResValue, int DropCount) {
  const auto* table = dynamic_cast<const TBaseTable*>(TargetOf(ResValue));
  // Altering in place would remove every existing column. With three target columns, three drops
  // lead to a rebuild and two do not. The zero test keeps a target without columns from matching.
  if (!table || DropCount < table->Columns().Count() || DropCount == 0)
    return false;
  if (FScripter)
    FScripter->AddAlert(TErrorState::esBad, "",
                        fmt::format("All columns in Target Table {} are to be dropped or modified.",
                                    table->DisplayName()),
                        -1, table->DisplayName(), false);
  return true;
}

// True means this one column action cannot be done in place. The order of the tests matters,
// because the earlier ones also hold when ForceAlterColumn is set.
bool TMakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem,
                                           const std::string& DataType_test, bool IgnoreCase) {
  if (!CheckItem)
    return false;
  const TBaseTableOptions* table_options = TableOptionsOf(FProject);
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  const bool pc = table_options && table_options->PreserveColumnOrder;
  const bool fa = script && script->ForceAlterColumn;
  if (CheckItem->ForceTableRecreate)
    return true;
  // A column added in place goes to the end of the table, so a new column breaks the order that
  // has to be kept.
  if (pc && CheckItem->Status() == S::osDeleted)
    return true;
  if (CheckItem->Status() == S::osSame)
    return false;
  TColumn* s = SourceColumn(*CheckItem);
  TColumn* t = TargetColumn(*CheckItem);
  // Existing rows would have no value for a new NOT NULL column without a default. Computed,
  // identity and timestamp columns get their values from the server, so they pass.
  if (CheckItem->Status() == S::osDeleted)
    return s && !s->Nullable && !s->Computed && !s->Identity && !IsTimestamp(s->GetDataType()) &&
           !fa && s->DefaultValue.empty();
  if (CheckItem->Status() == S::osAdded) {
    const TColumn* column = t ? t : s;
    return pc || (column && column->Identity);
  }
  if (!s || !t)
    return false;
  const auto alert = [&](TErrorState level, const char* text) {
    if (s->InTable && FScripter)
      FScripter->AddAlert(level, "",
                          fmt::format(fmt::runtime(text), s->ColName, s->InTable->DisplayName()),
                          -1, s->ColName, false);
  };
  // Placed ahead of the ForceAlterColumn test, so a timestamp column that changes its nullability
  // leads to a rebuild even with that option on.
  if (s->Nullable != t->Nullable && (IsTimestamp(s->BaseType) || IsTimestamp(t->BaseType))) {
    if (s->Nullable)
      alert(TErrorState::esWarning, "Timestamp Column {} in {} is has changed forcing a Table "
                                    "Create.");
    else if (!s->DefaultValue.empty())
      alert(TErrorState::esWarning, "Column {} in {} is now Not Null forcing a Table Create.");
    else
      alert(TErrorState::esBad, "Column {} in {} is now Not Null requiring a Table Create. Any "
                                "NULL values from target will fail.");
    return true;
  }
  // Entered unless a nullable column becomes NOT NULL without ForceAlterColumn. That remaining
  // case falls through to the alerts at the end and a rebuild.
  if (s->Nullable || !t->Nullable || fa) {
    // Pairs with different names come from MapRenamedColumn, which has already turned away
    // differing types and, without ForceAlterColumn, shrinking sizes and differing identity.
    if (!NameEquals(s->ColName, t->ColName, IgnoreCase))
      return false;
    if (CheckItem->Changed("Identity"))
      return true;
    // The target's base type is preferred, so a user-defined type is judged by what it is built
    // on. The commas on both sides make the search match whole names: ",int," is not found in
    // ",bigint,".
    const std::string type = t->BaseType.empty() ? t->GetDataType() : t->BaseType;
    if (s->GetDataType() != t->GetDataType() &&
        DataType_test.find("," + type + ",") != std::string::npos && !fa && s->RawSize() != -1)
      return true;
    return table_options && !table_options->IgnoreIdentitySettings &&
           CheckItem->Status() == S::osModified &&
           !SameIdentitySettings(s->IdentitySettings, t->IdentitySettings);
  }
  // The default decides the level of the alert: without one, rows that hold NULL make the copy
  // into the rebuilt table fail.
  if (!s->DefaultValue.empty())
    alert(TErrorState::esWarning, "Column {} in {} is now Not Null forcing a Table Create.");
  else
    alert(TErrorState::esBad, "Column {} in {} is now Not Null requiring a Table Create. Any NULL "
                              "values from target will fail.");
  return true;
}

// Judges whether a column pair amounts to a different column. NotTgt and ReCreate are raised here
// but not cleared, so the caller has to initialise both.
bool TMakeScriptEngine::Table_CheckForCompleteColChange(TBasicObject* SrcCol, TBasicObject* TgtCol,
                                                        bool& NotTgt, bool& ReCreate,
                                                        bool IgnoreCase) {
  auto* s = dynamic_cast<TColumn*>(SrcCol);
  auto* t = dynamic_cast<TColumn*>(TgtCol);
  if (!s && !t)
    return false;
  if (s && !t) {
    if (!s->Nullable && s->DefaultValue.empty())
      ReCreate = true;
    return true;
  }
  if (!s)
    return true;
  const bool names_differ = !NameEquals(s->ColName, t->ColName, IgnoreCase);
  const bool types_equal = NameEquals(s->GetDataType(), t->GetDataType(), IgnoreCase);
  bool answer = false;
  if (names_differ) {
    // Same type and size under another name looks like a rename, so this is reported through
    // NotTgt and not as a complete change.
    if (types_equal && s->RawSize() == t->RawSize()) {
      NotTgt = true;
      return false;
    }
    answer = true;
  } else if (!types_equal) {
    // Under the same name, a type difference matters for a rebuild only when the base types
    // differ. The computed tests below are not reached in that case.
    if (s->BaseType != t->BaseType)
      ReCreate = true;
    return false;
  }
  if (s->Computed != t->Computed) {
    ReCreate = true;
    answer = true;
  } else if (s->ComputedValue() != t->ComputedValue()) {
    answer = true;
  }
  if (names_differ && !s->Nullable && s->DefaultValue.empty()) {
    ReCreate = true;
    if (FScripter)
      FScripter->AddAlert(TErrorState::esBad, "Recreate",
                          fmt::format("Recreating {}, \"{}\" has no default value and is not null.",
                                      s->InTable ? s->InTable->DisplayName() : std::string(),
                                      s->ColName),
                          -1, s->ColName, false);
  }
  return answer;
}

// False means the name was found as an unchanged column on both sides. An empty name or a missing
// group cannot prove that and gives true.
bool TMakeScriptEngine::Table_CheckForChangeInName(TCompareResultGroup* ColNameProps,
                                                   const std::string& AColName, bool IgnoreCase) {
  if (AColName.empty() || !ColNameProps)
    return true;
  for (TObject* object : ColNameProps->Results()) {
    const auto* r = dynamic_cast<const TCompareResult*>(object);
    const TColumn* s = r ? SourceColumn(*r) : nullptr;
    const TColumn* t = r ? TargetColumn(*r) : nullptr;
    if (r && r->Status() == S::osSame && s && t && NameEquals(s->ColName, t->ColName, IgnoreCase) &&
        NameEquals(s->ColName, AColName, IgnoreCase))
      return false;
  }
  return true;
}

// Returns the position of the first result whose chosen side has this name, or -1 when there is
// none or no group.
int TMakeScriptEngine::Table_FindCol(TCompareResultGroup* ColOrderProps,
                                     const std::string& AColName, bool UseTarget,
                                     bool IgnoreCase) {
  if (!ColOrderProps)
    return -1;
  for (int i = 0; i < ColOrderProps->Results().Count(); ++i) {
    const auto* r = ColOrderProps->Results().As<TCompareResult>(i);
    const TColumn* column = r ? (UseTarget ? TargetColumn(*r) : SourceColumn(*r)) : nullptr;
    if (column && NameEquals(column->ColName, AColName, IgnoreCase))
      return i;
  }
  return -1;
}

bool TMakeScriptEngine::Table_FixMappedCol(TCompareResultGroup* ColNameProps,
                                           TCompareResult* CheckItem) {
  if (!CheckItem)
    return true;
  ForEachResult(ColNameProps, [CheckItem](TCompareResult& r) {
    // Compares the objects themselves, not their names. The null tests matter because two
    // one-sided results would otherwise match through their missing sides.
    if ((SourceOf(*CheckItem) && SourceOf(r) == SourceOf(*CheckItem)) ||
        (TargetOf(*CheckItem) && TargetOf(r) == TargetOf(*CheckItem)))
      r.IsMapped = true;
  });
  return true;
}

// Refuses a rename when the source name is already paired with itself: if Qty exists on both
// sides, that source column has its partner. Missing columns or a missing group raise no
// objection.
bool TMakeScriptEngine::Table_Mappable(TCompareResultGroup* ColNameProps,
                                       TCompareResult* CheckItem) {
  const TColumn* s = CheckItem ? SourceColumn(*CheckItem) : nullptr;
  if (!s || !TargetColumn(*CheckItem) || !ColNameProps)
    return true;
  for (TObject* object : ColNameProps->Results()) {
    const auto* r = dynamic_cast<const TCompareResult*>(object);
    const TColumn* rs = r ? SourceColumn(*r) : nullptr;
    const TColumn* rt = r ? TargetColumn(*r) : nullptr;
    if (rs && rt && NameEquals(rs->ColName, s->ColName, WantIgnoreCase) &&
        NameEquals(rt->ColName, s->ColName, WantIgnoreCase))
      return false;
  }
  return true;
}

// ---- Other sub-items -----------------------------------------------------------------------

void TMakeScriptEngine::ScriptModTableNonColumns(TCompareResultGroup& AProps,
                                                 TCompareResult& Parent) {
  AProps.CalcTotals();
  if (AProps.TotalDifferent == 0)
    return;
  // The status tells what the target needs: osAdded exists just there and is removed, osDeleted is
  // missing there and is created.
  for (TObject* object : AProps.Results()) {
    auto* item = dynamic_cast<TCompareResult*>(object);
    if (!item)
      continue;
    if (item->Status() == S::osAdded)
      TableMod_CheckRemove(*item, Parent);
    else if (item->Status() == S::osDeleted)
      TableMod_CheckNew(*item, Parent);
    else if (item->Status() == S::osModified)
      TableMod_CheckModified(*item, Parent);
  }
}

// Triggers and extended properties are scripted directly, while keys, constraints and permissions
// go through the drop sorter. True means the kind of object is handled here.
bool TMakeScriptEngine::TableMod_CheckRemove(TCompareResult& Item, TCompareResult& ResValue) {
  auto* table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* t = TargetOf(Item);
  if (!FScripter || !t)
    return false;
  TDependSorter2* drop = FScripter->DependSortDrop();
  if (dynamic_cast<TTrigger*>(t)) {
    FScripter->NewDropScript(t, table, D::tdDropTrigger);
    return true;
  }
  if (dynamic_cast<TForeignKey*>(t) || dynamic_cast<TConstraint*>(t) ||
      dynamic_cast<TPermission*>(t)) {
    // The foreign key test comes first, so an object that is both a foreign key and a constraint
    // still gets the foreign key phase.
    const D phase = dynamic_cast<TForeignKey*>(t)   ? D::tdDropRefFK
                    : dynamic_cast<TConstraint*>(t) ? D::tdDropConstraint
                                                    : D::tdDropPerm;
    if (drop)
      ProtectDrop(drop, t, table, phase);
    return true;
  }
  if (dynamic_cast<TExtendedProperty*>(t)) {
    FScripter->NewDropScript(t, table, D::tdDropProperty);
    return true;
  }
  return false;
}

bool TMakeScriptEngine::TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) {
  auto* table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  TBasicObject* s = SourceOf(Item);
  if (!FScripter || !s)
    return false;
  TDependSorter2* create = FScripter->DependSortCreate();
  if (dynamic_cast<TTrigger*>(s)) {
    FScripter->NewCreateScript(s, table, D::tdCreateTrigger);
    return true;
  }
  // Stays tdNone for a kind that has no create phase here; such an item returns false and is not
  // scheduled.
  D phase = D::tdNone;
  if (dynamic_cast<TForeignKey*>(s))
    phase = D::tdCreateRefFK;
  else if (dynamic_cast<TExtendedProperty*>(s))
    phase = D::tdCreateExtProp;
  else if (dynamic_cast<TPermission*>(s))
    phase = D::tdCreatePerm;
  if (phase == D::tdNone)
    return false;
  if (create)
    ProtectCreate(create, s, table, phase);
  return true;
}

// Handles modified triggers; other kinds return false. A trigger is dropped and created again only
// if its definition or its Quoted setting changed, and lesser changes are applied to the existing
// one.
bool TMakeScriptEngine::TableMod_CheckModified(TCompareResult& Item, TCompareResult& ResValue) {
  auto* trigger = dynamic_cast<TTrigger*>(SourceOf(Item));
  if (!trigger || !FScripter)
    return false;
  auto* source_table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* target_table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  if (!Item.DefinitionModified) {
    if (Item.SubPropertyModified && !Item.Properties().Empty())
      ProcessTableSubItems(&Item.Properties(), source_table, target_table, 0);
    if (Item.Changed("Enabled") || Item.Changed("EnabledMode")) {
      FScripter->NewCreateScript(trigger, source_table, D::tdEnableTrigger);
      return true;
    }
    if (!Item.Changed("Quoted"))
      return true;
  }
  // The drop uses the target's trigger and the create the source's, each with the table of its own
  // side.
  FScripter->NewDropScript(TargetOf(Item), target_table, D::tdDropTrigger);
  FScripter->NewCreateScript(trigger, source_table, D::tdCreateTrigger);
  return true;
}

int TMakeScriptEngine::CheckOnContraintsForRecreate(const TCustomList* ChangeList,
                                                    TCompareResult& ChangeObject) {
  // A target without constraints leaves here with 0. Without that test, zero drops would equal
  // zero constraints and the method would return 1.
  const auto* target = dynamic_cast<const TBaseTable*>(TargetOf(ChangeObject));
  if (!ChangeList || !target || !SourceOf(ChangeObject) || target->Constraints().Empty())
    return 0;
  int dropped = 0;
  for (TObject* object : *ChangeList) {
    const auto* r = dynamic_cast<const TCompareResult*>(object);
    if (r && r->Status() == S::osAdded && dynamic_cast<const TConstraint*>(TargetOf(*r)))
      ++dropped;
  }
  return dropped == target->Constraints().Count() ? 1 : 0;
}

} // namespace orv
