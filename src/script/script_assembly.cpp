// The assembly run of a script manager: steps split into drops and creates, de-duplicated,
// ordered by phase and dependency, written through the dialect's Describe and framed.

#include "script/script_manager.h"

#include "script/compare_links.h"
#include "script/script_errors.h"

#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/extended_property.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "core/preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace orv {

using D = TDescription;

static bool In(D Value, std::initializer_list<D> Values) {
  return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

// A null Object gives false, because the cast of null yields null.
static bool IsDBTrigger(const TBasicObject* Object) {
  const auto* trigger = dynamic_cast<const TTrigger*>(Object);
  return trigger && trigger->TriggerOwner == TTriggerOwner::toDB;
}

/// The working state of one assembly run.
class TScriptAssembly {
public:
  explicit TScriptAssembly(TScriptManager& Manager) : M(Manager) {}
  void Run();

private:
  // A step's place on one side of the run. Clearing Alive takes it out without erasing the slot,
  // so the positions stored in the indexes stay valid. Item is not owned here, and a step with
  // both a drop and a create phase has a slot on each side.
  struct TSlot {
    TDependItem* Item;
    bool Alive;
  };
  using TIndex = std::unordered_map<const void*, std::vector<int>>;

  void Scan();
  void DescribeStep(TDependItem& Item, bool IsDrop, int Position);
  void DataLossAlerts(const TDependItem& Item);
  void TakeStepList();
  void CountDrops();
  void DedupDrops();
  void DedupCreates();
  int FindTgtDrop(int F);
  bool FindCreate(int F);
  void StopCreate(const TDependItem& F);
  void DropFromCreate(int X);
  bool DupDDL(TDependItem& F);
  void BuildDropIndexes();
  void BuildCreateIndexes();
  std::vector<int> Related(int F, const std::vector<const std::vector<int>*>& Lists,
                           const std::vector<TSlot>& Slots, bool WithUnrelated) const;
  void SortSide(bool IsDrop, TList& List);
  void Write();
  void WriteStep(TDependItem& Item, bool IsDrop, int Position);
  void CloseGroup();
  void Release();
  void FinalFraming();
  /// A drop that another step covers leaves the drop list; its drop phase goes with it, so that
  /// the create side of the step cannot write the drop after all.
  static void RemoveDrop(TSlot& Slot) {
    Slot.Alive = false;
    Slot.Item->DropAction = TDescription::tdNone;
  }
  /// A cancel ends the run here rather than letting it go on with what the stopped sorters
  /// return: a cut-short sort gives a script in no dependency order, which must not be mistaken
  /// for the finished one; the lists are still released and the sections framed on the way out.
  void CheckCancel() const {
    if (M.CancelScript())
      throw EScriptCancelled();
  }

  TScriptManager& M;
  // Owns the steps from TakeStepList until Release. The slots, DropList and CreateList hold plain
  // pointers to the same steps and must not outlive it.
  std::vector<std::unique_ptr<TDependItem>> FOwned;
  std::vector<TSlot> FDrops;
  std::vector<TSlot> FCreates;
  // How many drops share a target or a parent table, counted before de-duplication and not lowered
  // as drops leave. DedupDrops uses the counts only to choose candidates, so a count that is too
  // high costs time and not correctness.
  std::unordered_map<const void*, int> FDropsByObject;
  std::unordered_map<const void*, int> FDropsByParent;
  // Tables and views that are dropped without being created again; drops of their parts may be
  // covered by the drop of the whole.
  std::unordered_set<const void*> FDroppedContainers;
  // Positions in FDrops and FCreates, grouped by object or parent. They are built once per side
  // and hold no steps of the second scan.
  TIndex FDropByTarget, FDropByParent;
  TIndex FCreateBySource, FCreateByParent;
  std::unordered_map<std::string, std::vector<int>> FCreateByItemName;
  // Steps already checked for data loss. A step with both phases reaches the check twice in one
  // scan, and the user should see one alert.
  std::unordered_set<const TDependItem*> FLossAlerted;
  // Turned on by FindTgtDrop and left on for the rest of the run; while it is on, rule 16 is tried
  // in place of rule 17.
  bool FDefaultDropMode = false;
  bool FMemAlerted = false;
};

void TScriptManager::GoMakeScripts() {
  TScriptAssembly run(*this);
  run.Run();
}

// Collects the steps twice. The first scan describes what the comparison left in the dependent
// list; its steps are then de-duplicated and sorted. Describing the sorters' protected steps can
// put further steps into the list, which the second scan collects. Only then are both sides sorted
// for good and written. The text in the sections before Write is not the result: Write clears them
// and describes the steps again in their final order.
void TScriptAssembly::Run() {
  AddTrace(3201);
  M.FSections.Clear();
  M.DropList = std::make_unique<TList>();
  M.CreateList = std::make_unique<TList>();
  if (!M.DDLList)
    M.DDLList = std::make_unique<TList>();
  M.FDependFKs = std::make_unique<TBaseList>();
  M.FDependFKs->ListName = "Depend FKs";
  M.FDependCats = std::make_unique<TBaseList>();
  M.FDependCats->ListName = "Depend Cats";
  M.SetHasStopDDLTrigger(false);
  M.SetRemovedStartDDL(false);

  M.APreTransScript = std::make_unique<TStringList>();
  M.APreScript = std::make_unique<TStringList>();
  M.AScript = std::make_unique<TStringList>();
  M.APostScript = std::make_unique<TStringList>();
  M.APostTransScript = std::make_unique<TStringList>();
  const TScriptOptions* script = M.FOptions ? M.FOptions->GetScriptOptions() : nullptr;
  const TDBSettings* db = M.FSysSettings ? M.FSysSettings->DBSettings() : nullptr;
  // Missing options mean no single script, while missing database settings count as NoExec being
  // off.
  M.SingleScriptMode =
      script && script->UseTransactions && script->SingleTransaction && !(db && db->NoExec);
  M.AsFinalScript = false;

  // The run's lists are released and the sections framed on failure as well as on success, and the
  // exception then goes on to the caller. FinalFraming can follow Release because it reads only
  // the text lists and counters, not the steps.
  try {
    AddTrace(3202);
    Scan();
    TakeStepList();
    AddTrace(3203);
    CountDrops();
    DedupDrops();
    AddTrace(3204);
    // Comes after DedupDrops, which may already have switched off creates through StopCreate and
    // DropFromCreate or cleared the create phase of a step.
    DedupCreates();
    M.FAlterList->Clear();
    for (const TSlot& slot : FDrops)
      if (slot.Alive)
        M.DropList->Add(slot.Item);
    for (const TSlot& slot : FCreates)
      if (slot.Alive)
        M.CreateList->Add(slot.Item);
    AddTrace(3205);
    if (M.DropList->Count() > 1)
      M.SortUsingDependencies(*M.DropList, true);
    if (M.CreateList->Count() > 1)
      M.SortUsingDependencies(*M.CreateList, false);
    // With no steps left but dependent foreign keys present, there is still something to write, so
    // the count is raised as Scan does when it finds text.
    if (M.FTransactionCount == 0 && !M.AsSingleScript && M.DropList->Empty() &&
        M.CreateList->Empty() && !M.FDependFKs->Empty())
      M.FTransactionCount = 1;

    AddTrace(3206);
    // Column phases are passed over here. Scan describes a table's protected steps when it meets
    // that table's tdUpdateTableDrops or tdUpdateTableCreates step.
    const auto describe_protected = [this](TDependSorter2* sorter, bool is_drop) {
      if (!sorter)
        return;
      sorter->ParseProtected(&M, [is_drop](TObject* manager, TDependItem& item) {
        const D phase = is_drop ? item.DropAction : item.CreateAction;
        if (In(phase, {D::tdDropColumn, D::tdCreateColumn, D::tdAlterColumn}))
          return;
        static_cast<TScriptManager*>(manager)->Describe(item, is_drop);
      });
    };
    describe_protected(M.DependSortDrop(), true);
    describe_protected(M.DependSortCreate(), false);
    AddTrace(3207);
    // Slots are only appended, so these sizes mark where the second scan begins: with 10 drops
    // before and 13 after, positions 10 to 12 are new. The first TakeStepList emptied the
    // dependent list, so no earlier step is collected again.
    const std::size_t old_drops = FDrops.size();
    const std::size_t old_creates = FCreates.size();
    Scan();
    TakeStepList();
    // Steps of the second scan follow the de-duplicated ones; the sorters place them.
    for (std::size_t i = old_drops; i < FDrops.size(); ++i)
      if (FDrops[i].Alive)
        M.DropList->Add(FDrops[i].Item);
    for (std::size_t i = old_creates; i < FCreates.size(); ++i)
      if (FCreates[i].Alive)
        M.CreateList->Add(FCreates[i].Item);

    AddTrace(3208);
    SortSide(true, *M.DropList);
    SortSide(false, *M.CreateList);
    CheckCancel();

    Write();
  } catch (...) {
    Release();
    FinalFraming();
    throw;
  }
  Release();
  FinalFraming();
  AddTrace(3226);
}

// ---- Scans -------------------------------------------------------------------------------

// A step that cannot be described fails the run with its position, phase and object in the
// message the engine reports, and no "Error at row" line is put into the script: such a line in
// the main section would be run as a statement, and it named only a position, not what failed.
void TScriptAssembly::DescribeStep(TDependItem& Item, bool IsDrop, int Position) {
  // A cancel is caught first and passed on unchanged; otherwise the general handler could turn it
  // into a step error. With an object the message reads "Step 4 (phase of object): reason", and
  // without one the " of " is left out. Position counts from 0.
  try {
    M.Describe(Item, IsDrop);
  } catch (const EScriptCancelled&) {
    throw;
  } catch (const std::exception& error) {
    const std::string object = Item.DisplayName(IsDrop);
    throw EScriptStepError(fmt::format("Step {} ({}{}{}): {}", Position,
                                       DescriptionToText(IsDrop ? Item.DropAction
                                                                : Item.CreateAction),
                                       object.empty() ? "" : " of ", object, error.what()));
  }
}

// The headers read "Dropping Table" and "Dropping Column", spelled right: they are shown to the
// user as they stand.
void TScriptAssembly::DataLossAlerts(const TDependItem& Item) {
  // The insert fails when the step was seen before, which ends the second call for it.
  if (!FLossAlerted.insert(&Item).second)
    return;
  if (Item.DropAction == D::tdDropTable) {
    const TBaseObject* table = nullptr;
    // UseTarget decides which side names the table. On the target side the step's own object is
    // preferred, and its parent table stands in when that object is not a table.
    if (Item.UseTarget)
    {
      if (auto* target = dynamic_cast<const TBaseTable*>(Item.TgtDepend))
        table = target;
      else
        table = Item.TgtTable;
    }
    else if (auto* source = dynamic_cast<const TBaseTable*>(Item.SrcDepend))
      table = source;
    else
      table = dynamic_cast<const TBaseTable*>(Item.SrcTable);
    // A plain drop has no source side; the table it drops is its target.
    if (!table && Item.CreateAction == D::tdNone) {
      if (auto* target = dynamic_cast<const TBaseTable*>(Item.TgtDepend))
        table = target;
      else
        table = dynamic_cast<const TBaseTable*>(Item.TgtTable);
    }
    if (table)
      M.AddAlert(TErrorState::esBad, "Dropping Table",
                 fmt::format("DROP Table {} may cause loss of data", table->DisplayName()), 0,
                 table->DisplayName(), true);
    return;
  }
  // A column is dropped by altering its table, so the phase is looked for on the create side,
  // unlike a table drop. Computed columns give no alert, as their values come from other columns.
  if (Item.CreateAction == D::tdDropColumn) {
    const auto* column = dynamic_cast<const TColumn*>(Item.UseTarget ? Item.TgtDepend
                                                                     : Item.SrcDepend);
    if (column && !column->Computed)
      M.AddAlert(TErrorState::esBad, "Dropping Column",
                 fmt::format("{} is DROPPING COLUMN \"{}\" and data may be lost.",
                             column->InTable ? column->InTable->DisplayName() : std::string(),
                             column->ColName),
                 -1, column->ColName, true);
  }
}

void TScriptAssembly::Scan() {
  TBaseList* list = M.DependentList();
  if (!list)
    return;
  FMemAlerted = false;
  // There is no increment in the loop head: after Delete(i) the next step has moved to i and must
  // be looked at there. Count is read on each turn, so steps appended while another is being
  // described are visited in the same scan.
  for (int i = 0; i < list->Count();) {
    CheckCancel();
    auto* item = list->As<TDependItem>(i);
    if (!item || (item->DropAction == D::tdNone && item->CreateAction == D::tdNone)) {
      list->Delete(i);
      continue;
    }
    if (item->DropAction != D::tdNone) {
      if (item->DropAction == D::tdStopDDLTrigger)
        M.SetHasStopDDLTrigger(true);
      // The protected steps of the table are described before the step that updates the table
      // itself.
      if (In(item->DropAction, {D::tdUpdateTableDrops, D::tdUpdateTableCreates}) &&
          M.DependSortDrop())
        for (TDependItem* p : M.DependSortDrop()->ProtectedList(true, item->TgtTable))
          DescribeStep(*p, true, i);
      FDrops.push_back({item, true});
      DataLossAlerts(*item);
      DescribeStep(*item, true, i);
    }
    if (item->CreateAction != D::tdNone) {
      if (In(item->CreateAction, {D::tdUpdateTableDrops, D::tdUpdateTableCreates}) &&
          M.DependSortCreate())
        for (TDependItem* p : M.DependSortCreate()->ProtectedList(false, item->SrcTable))
          DescribeStep(*p, false, i);
      FCreates.push_back({item, true});
      DataLossAlerts(*item);
      // Remembered so that growth of DDLList during the call can be told from steps it held
      // before.
      const int held = M.DDLList->Count();
      DescribeStep(*item, false, i);
      // The DBMS manager took the step out to write it with the DDL-trigger steps at the
      // end: it leaves the create list so that it is written once, in that place.
      if (M.DDLList->Count() > held && M.DDLList->Last() == item)
        FCreates.back().Alive = false;
    }
    using S = TToStringList;
    // One piece of text in the pre, standard or post section is enough to need a transaction. The
    // count is raised only from 0, so a value set elsewhere is kept.
    if (M.FTransactionCount == 0 && !M.AsSingleScript &&
        (!M.FSections[S::ttPre].Empty() || !M.FSections[S::ttStd].Empty() ||
         !M.FSections[S::ttPost].Empty()))
      M.FTransactionCount = 1;
    if (M.IsMemType() > 0 && !FMemAlerted) {
      FMemAlerted = true;
      M.AddAlert(TErrorState::esWarning, "Transactions Disabled",
                 "Some scripts require transactions to be disabled.", -1, "", false);
    }
    ++i;
  }
}

void TScriptAssembly::TakeStepList() {
  TBaseList* list = M.DependentList();
  if (!list)
    return;
  // The lists hold the steps from here on; the step list is emptied without freeing them.
  while (!list->Empty()) {
    TObject* item = list->Last();
    std::unique_ptr<TObject> owned = list->ExtractOwned(item);
    // Steps move to FOwned and keep their addresses, so the slots filled by Scan stay valid.
    // Anything else in the list is freed at the end of the turn.
    if (auto* step = dynamic_cast<TDependItem*>(owned.get())) {
      owned.release();
      FOwned.emplace_back(step);
    }
  }
  // The dependent list is now empty, so an index made from its former contents must not be used
  // again.
  M.InvalidateStepIndex();
}

// ---- Drop de-duplication -----------------------------------------------------------------

void TScriptAssembly::CountDrops() {
  for (const TSlot& slot : FDrops) {
    const TDependItem& item = *slot.Item;
    if (item.TgtDepend)
      ++FDropsByObject[item.TgtDepend];
    if (item.TgtTable)
      ++FDropsByParent[item.TgtTable];
    // A step that also creates does not remove its object for good, so it is counted above but
    // does not make its target a dropped container.
    if (item.CreateAction != D::tdNone)
      continue;
    const TBasicObject* target = item.TgtDepend;
    if (dynamic_cast<const TBaseTable*>(target) &&
        In(item.DropAction, {D::tdDropTable, D::tdDropObject}))
      FDroppedContainers.insert(target);
    if (dynamic_cast<const TBaseView*>(target) &&
        In(item.DropAction, {D::tdDropView, D::tdDropObject}))
      FDroppedContainers.insert(target);
  }
}

void TScriptAssembly::BuildDropIndexes() {
  FDropByTarget.clear();
  FDropByParent.clear();
  for (int i = 0; i < static_cast<int>(FDrops.size()); ++i) {
    // Drops without a target are filed under the null key, so they count as related to one
    // another; a missing parent table is not filed.
    FDropByTarget[FDrops[i].Item->TgtDepend].push_back(i);
    if (FDrops[i].Item->TgtTable)
      FDropByParent[FDrops[i].Item->TgtTable].push_back(i);
  }
}

// Returns the live positions worth comparing with F, ascending and without repeats, so that rules
// meet steps in list order as a full walk would. WithUnrelated adds the first live step not in the
// lists, at its sorted place. For F = 0 and related 1, 2 and 5, position 3 is the first gap,
// giving 1, 2, 3, 5.
std::vector<int> TScriptAssembly::Related(int F, const std::vector<const std::vector<int>*>& Lists,
                                          const std::vector<TSlot>& Slots,
                                          bool WithUnrelated) const {
  std::vector<int> related;
  for (const std::vector<int>* list : Lists)
    if (list)
      for (int x : *list)
        if (x != F && Slots[x].Alive)
          related.push_back(x);
  std::sort(related.begin(), related.end());
  related.erase(std::unique(related.begin(), related.end()), related.end());
  if (!WithUnrelated)
    return related;
  // Steps that share nothing with F meet only the rules that do not look at them; the first
  // of them stands for all.
  std::size_t k = 0;
  for (int x = 0; x < static_cast<int>(Slots.size()); ++x) {
    if (x == F || !Slots[x].Alive)
      continue;
    while (k < related.size() && related[k] < x)
      ++k;
    if (k < related.size() && related[k] == x)
      continue;
    related.insert(related.begin() + static_cast<long>(k), x);
    break;
  }
  return related;
}

// The pointer leads into the index and lasts until that entry or the index changes. Null means no
// entry, which Related skips.
static const std::vector<int>* Find(const std::unordered_map<const void*, std::vector<int>>& Index,
                                    const void* Key) {
  auto found = Index.find(Key);
  return found == Index.end() ? nullptr : &found->second;
}

// When an extended property is really dropped, no create may bring it back. Source and target hold
// separate objects, so owner name, owner type and parent name are compared instead of pointers. A
// drop without a parent table stops nothing.
void TScriptAssembly::StopCreate(const TDependItem& F) {
  const auto* property = dynamic_cast<const TExtendedProperty*>(F.TgtDepend);
  if (!property || !F.TgtTable)
    return;
  for (TSlot& slot : FCreates) {
    if (!slot.Alive)
      continue;
    const auto* source = dynamic_cast<const TExtendedProperty*>(slot.Item->SrcDepend);
    if (source && slot.Item->SrcTable && source->OwnerName == property->OwnerName &&
        source->OwnerType == property->OwnerType &&
        slot.Item->SrcTable->GetName() == F.TgtTable->GetName())
      slot.Alive = false;
  }
}

// Switches off the create slot of the step itself and of any step with the same target and the
// same drop phase.
void TScriptAssembly::DropFromCreate(int X) {
  const TDependItem& x = *FDrops[X].Item;
  for (TSlot& slot : FCreates)
    if (slot.Alive && (slot.Item == &x || (slot.Item->TgtDepend == x.TgtDepend &&
                                           slot.Item->DropAction == x.DropAction)))
      slot.Alive = false;
}

static bool IsViewDrop(const TDependItem& Item) {
  return dynamic_cast<const TBaseView*>(Item.TgtDepend) &&
         In(Item.DropAction, {D::tdDropView, D::tdDropObject}) &&
         Item.CreateAction == D::tdNone;
}

// Compares one drop with its related drops, rule by rule. The answer is 0 when f stays, 1 when
// another step covers it, and 2 when at least one other drop was removed, after which the caller
// must ask again. Some rules change the other step, or f, on the way, so the order of the rules
// matters.
int TScriptAssembly::FindTgtDrop(int FPos) {
  TDependItem& f = *FDrops[FPos].Item;
  if (f.DropAction == D::tdReallyDropProperty)
    StopCreate(f);
  const bool f_view = IsViewDrop(f);
  const bool f_has_create = f.CreateAction != D::tdNone;
  // True for drops that may not switch on the default-drop mode: those without a target, those
  // that also create, and the listed phases.
  const bool gate17 = !f.TgtDepend || f_has_create ||
                      In(f.DropAction, {D::tdNone, D::tdDropSchemaBoundView, D::tdUnBindUDT,
                                        D::tdAlterDownUDT});
  int r = 0;
  // A drop found covered after others were removed reports 2 and not 1; the next call then settles
  // it against what is left.
  const auto covered = [&r] { return r != 0 ? r : 1; };
  const std::vector<int> xs =
      Related(FPos,
              {Find(FDropByTarget, f.TgtDepend), Find(FDropByParent, f.TgtTable),
               f.TgtTable ? Find(FDropByTarget, f.TgtTable) : nullptr,
               f.TgtDepend ? Find(FDropByParent, f.TgtDepend) : nullptr},
              FDrops, /*WithUnrelated=*/true);
  for (std::size_t k = 0; k < xs.size(); ++k) {
    TSlot& slot = FDrops[xs[k]];
    if (!slot.Alive)
      continue;
    TDependItem& x = *slot.Item;
    const bool same_target = x.TgtDepend == f.TgtDepend;
    const bool same_parent = x.TgtTable == f.TgtTable;
    const bool x_has_create = x.CreateAction != D::tdNone;
    // 1, 2
    if (f.TgtDepend && same_target && x.DropAction == f.DropAction &&
        x.CreateAction == f.CreateAction)
      return covered();
    if (same_target && x.DropAction == D::tdDropTableItem && !x_has_create)
      return covered();
    // 3 to 5: index drops of one index
    struct TIndexRule {
      D FPhase;
      D XPhases[3];
    };
    // Each row gives the phase of f and the phases of x that compete with it for the same index.
    // Rows with one competing phase repeat it to fill the array.
    static const TIndexRule kIndexRules[] = {
        {D::tdDropIndex, {D::tdDropSpatialIndex, D::tdDropIndex, D::tdDropPK}},
        {D::tdDropXMLIndex, {D::tdDropXMLIndex, D::tdDropXMLIndex, D::tdDropXMLIndex}},
        {D::tdDropSecXMLIndex, {D::tdDropSecXMLIndex, D::tdDropSecXMLIndex, D::tdDropSecXMLIndex}},
    };
    bool index_rule_matched = false;
    int index_answer = 0;
    for (const TIndexRule& rule : kIndexRules) {
      if (!same_target || f.DropAction != rule.FPhase ||
          std::find(std::begin(rule.XPhases), std::end(rule.XPhases), x.DropAction) ==
              std::end(rule.XPhases))
        continue;
      index_rule_matched = true;
      // Equal create phases make f redundant. If they differ, f keeps the drop and x loses only
      // its drop phase, so the create side of x is still written.
      if (x.CreateAction != f.CreateAction) {
        x.DropAction = D::tdNone;
        index_answer = r;
      } else {
        index_answer = covered();
      }
      break;
    }
    if (index_rule_matched)
      return index_answer;
    // 6
    if (dynamic_cast<const TTrigger*>(f.TgtDepend) &&
        In(f.DropAction, {D::tdDropAllTriggers, D::tdDropTrigger, D::tdDropObject}) &&
        same_target && x.DropAction == D::tdDisableTrigger) {
      x.DropAction = D::tdNone;
      return r;
    }
    // 7
    if (IsDBTrigger(f.TgtDepend) && f.DropAction == D::tdDropObject && M.HasStopDDLTrigger()) {
      M.HoldForDDLRestart(f);
      return covered();
    }
    // 8, 9
    if (same_target &&
        !In(x.DropAction, {D::tdDropSchemaBoundView, D::tdUnbindRule, D::tdDropRefreshView}) &&
        !In(f.DropAction, {D::tdDropDefault, D::tdAlterDownUDT}) && !x_has_create &&
        f_has_create)
      return covered();
    if (same_target && f.DropAction == D::tdDropSchemaBoundView &&
        In(x.DropAction, {D::tdDropRefreshView, D::tdDropView}))
      return covered();
    // 10
    if (same_parent && x.DropAction == D::tdDropFullTextIndex &&
        f.DropAction == D::tdDropFullTextIndexCol)
      return 1;
    // 11, 12
    if (same_target && same_parent && x.DropAction == f.DropAction && !f_has_create &&
        x_has_create) {
      x.DropAction = D::tdNone;
      x.CreateAction = D::tdNone;
      continue;
    }
    // Here the drops merge the other way: f stays as the only drop and also gives up its create
    // side.
    if (same_target && same_parent && f.DropAction == D::tdDropDependObject &&
        x.DropAction == D::tdDropObject) {
      x.DropAction = D::tdNone;
      f.CreateAction = D::tdNone;
      continue;
    }
    // 13 to 15: view drops
    if (f_view) {
      if (f.TgtDepend && (x.TgtDepend == f.TgtDepend || x.TgtTable == f.TgtDepend)) {
        if (!x_has_create &&
            In(x.DropAction, {D::tdDropFullTextVIndex, D::tdDropSchemaBoundView}))
          continue;
        RemoveDrop(slot);
        r = 2;
        continue;
      }
    } else {
      if (IsViewDrop(x) &&
          !In(f.DropAction, {D::tdDropFullTextVIndex, D::tdDropSchemaBoundView}) &&
          x.TgtDepend && (x.TgtDepend == f.TgtDepend || x.TgtDepend == f.TgtTable))
        return covered();
      // Two steps may drop one foreign key, one to be rid of it and one to create it again. The
      // drop stays with the plain step and the create with the other, whichever is met first, so
      // the key is dropped once and still comes back.
      if (f.DropAction == D::tdDropRefFK && x.DropAction == D::tdDropRefFK && same_target) {
        const bool f_creates = In(f.CreateAction, {D::tdCreateRefFK, D::tdNoCheckCreateRefFK});
        const bool x_creates = In(x.CreateAction, {D::tdCreateRefFK, D::tdNoCheckCreateRefFK});
        const bool f_plain =
            In(f.CreateAction, {D::tdNone, D::tdDropTableItem, D::tdAlterTableItem});
        const bool x_plain = In(x.CreateAction, {D::tdNone, D::tdDropTableItem,
                                                 D::tdAlterTableItem, D::tdCreateTableItem});
        if (x.CreateAction == f.CreateAction || (f_plain && x_creates)) {
          RemoveDrop(slot);
          r = 2;
          continue;
        }
        if (f_creates && x_plain)
          return covered();
      }
    }
    // 16 to 18
    if (FDefaultDropMode) {
      if (!In(x.DropAction, {D::tdDropRefFK, D::tdUnBindUDT, D::tdAlterDownUDT, D::tdDropUDT}) &&
          f.DropAction == D::tdDropDefault && x_has_create && f.TgtDepend &&
          (x.TgtDepend == f.TgtDepend || x.TgtTable == f.TgtDepend)) {
        // Must come before RemoveDrop, which clears the drop phase that DropFromCreate compares
        // with.
        DropFromCreate(xs[k]);
        RemoveDrop(slot);
        r = 2;
      }
      continue;
    }
    if (gate17) {
      // The drop of a whole table covers the drops of the table and its items, provided the table
      // is not created again.
      if (dynamic_cast<const TBaseTable*>(x.TgtDepend) &&
          In(x.DropAction, {D::tdDropTable, D::tdDropObject}) && !x_has_create &&
          !In(f.DropAction,
              {D::tdNone, D::tdDropSchemaBoundView, D::tdUnBindUDT, D::tdAlterDownUDT}) &&
          (x.TgtDepend == f.TgtDepend || x.TgtDepend == f.TgtTable))
        return covered();
      continue;
    }
    FDefaultDropMode = true;
    // At k = 0 the unsigned index wraps round and the loop's increment brings it back to 0. The
    // same step is not repeated a second time, because the mode branch above always ends in
    // continue.
    --k; // the same step again, now in default-drop mode
  }
  return r;
}

void TScriptAssembly::DedupDrops() {
  BuildDropIndexes();
  for (int f = 0; f < static_cast<int>(FDrops.size()); ++f) {
    if (!FDrops[f].Alive)
      continue;
    const TDependItem& item = *FDrops[f].Item;
    const auto count_of = [](const std::unordered_map<const void*, int>& map, const void* key) {
      auto found = map.find(key);
      return found == map.end() ? 0 : found->second;
    };
    // Only drops that can meet a rule are compared, which keeps a long script from testing every
    // pair. They are real property drops, database triggers held for the restart, drops sharing a
    // target, and drops below a shared parent that is dropped whole or has full-text columns.
    const bool candidate =
        item.DropAction == D::tdReallyDropProperty ||
        (IsDBTrigger(item.TgtDepend) && item.DropAction == D::tdDropObject &&
         M.HasStopDDLTrigger()) ||
        (item.TgtDepend && count_of(FDropsByObject, item.TgtDepend) > 1) ||
        (item.TgtTable && item.TgtTable != item.TgtDepend &&
         count_of(FDropsByParent, item.TgtTable) > 1 &&
         (item.DropAction == D::tdDropFullTextIndexCol ||
          FDroppedContainers.count(item.TgtTable) || FDroppedContainers.count(item.TgtDepend)));
    if (!candidate)
      continue;
    // An answer of 2 means at least one drop was removed, so the number of rounds is bounded by
    // the drops that are left; the guard caps it in any case.
    for (int guard = 0; guard < 1000; ++guard) {
      const int answer = FindTgtDrop(f);
      // A held database trigger drop leaves the drop list but keeps its phase: it is written
      // with the DDL-trigger steps at the end, not dropped from the script.
      if (answer == 1 && M.DDLList->IndexOf(FDrops[f].Item) >= 0)
        FDrops[f].Alive = false;
      else if (answer == 1)
        RemoveDrop(FDrops[f]);
      if (answer != 2)
        break;
    }
  }
}

// ---- Create de-duplication ---------------------------------------------------------------

void TScriptAssembly::BuildCreateIndexes() {
  FCreateBySource.clear();
  FCreateByParent.clear();
  FCreateByItemName.clear();
  for (int i = 0; i < static_cast<int>(FCreates.size()); ++i) {
    const TDependItem& item = *FCreates[i].Item;
    FCreateBySource[item.SrcDepend].push_back(i);
    if (item.SrcTable)
      FCreateByParent[item.SrcTable].push_back(i);
    if (const TBasicObject* source = item.CreateSourceItem())
      FCreateByItemName[source->DisplayName()].push_back(i);
  }
}

// Returns true when another create makes f needless; the caller then switches f off. Some rules
// switch off the other step instead and go on, so false can still mean that the creates have
// changed.
bool TScriptAssembly::FindCreate(int FPos) {
  TDependItem& f = *FCreates[FPos].Item;
  // Extended properties are left out of the comparison by name.
  const bool f_target_named = f.TgtDepend && !dynamic_cast<const TExtendedProperty*>(f.TgtDepend);
  const std::string f_target_name = f_target_named ? f.TgtDepend->DisplayName() : std::string();
  const std::vector<int>* by_name = nullptr;
  if (f_target_named) {
    auto found = FCreateByItemName.find(f_target_name);
    if (found != FCreateByItemName.end())
      by_name = &found->second;
  }
  // The rules compare steps by source, table or name, so no unrelated step has to stand in as it
  // does for drops.
  const std::vector<int> xs =
      Related(FPos,
              {Find(FCreateBySource, f.SrcDepend), Find(FCreateByParent, f.SrcTable),
               f.SrcTable ? Find(FCreateBySource, f.SrcTable) : nullptr, by_name},
              FCreates, /*WithUnrelated=*/false);
  const D fa = f.CreateAction;
  for (int xpos : xs) {
    TSlot& slot = FCreates[xpos];
    if (!slot.Alive)
      continue;
    TDependItem& x = *slot.Item;
    const D xa = x.CreateAction;
    const bool same_source = x.SrcDepend == f.SrcDepend;
    if (f.SrcDepend && same_source && f.SrcTable && f.SrcTable == x.SrcTable && fa == xa)
      return true;
    if (!f.SrcDepend && !f.UseTarget && f.SrcTable && f.SrcTable == x.SrcTable && fa == xa)
      return true;
    // Recreating a table writes it with its columns, key and items, so separate steps for those
    // would repeat the work.
    if (In(fa, {D::tdCreateColumn, D::tdAlterColumn, D::tdCreateTablePK, D::tdCreateTableItem,
                D::tdAlterUpUDT}) &&
        xa == D::tdRecreateTable && f.SrcTable && x.SrcDepend == f.SrcTable)
      return true;
    if (same_source && In(fa, {D::tdAlterTableItem, D::tdAlterExtProp}) &&
        xa == D::tdCreateExtProp)
      return true;
    if (same_source && x.SrcTable == f.SrcTable && fa == D::tdCreateViewIndex &&
        xa == D::tdCreateSecViewIndex)
      return true;
    if (same_source && fa == D::tdAlterPerm && xa == D::tdCreatePerm)
      return true;
    if (same_source && In(fa, {D::tdAlterObjectItem, D::tdAlterDefObject}) &&
        In(xa, {D::tdCreateObject, D::tdCreateObjectItem}))
      return true;
    if (fa == D::tdSetFileStream && xa == D::tdSetFileStream && x.SrcTable == f.SrcTable &&
        x.TgtTable == f.TgtTable)
      return true;
    if (fa == D::tdCreateSchemaBoundView && xa == D::tdAlterDefView && same_source)
      return true;
    const TBasicObject* x_source = x.CreateSourceItem();
    // The target of f and the source of x belong to different schemas and are never the same
    // pointer, so the display name connects them.
    if (f_target_named && x_source && x_source->DisplayName() == f_target_name) {
      if (fa == xa && x.TgtDepend == f.TgtDepend &&
          (f.DropAction != D::tdNone || x.DropAction != D::tdNone)) {
        slot.Alive = false;
        continue;
      }
      // Between a step that creates a foreign key and a plain item step for it, the create gives
      // way: f is reported as covered, or x stays and f's rival is settled by the branch below.
      const bool f_fk = In(fa, {D::tdCreateRefFK, D::tdNoCheckCreateRefFK});
      const bool x_fk = In(xa, {D::tdCreateRefFK, D::tdNoCheckCreateRefFK});
      if (f_fk && In(xa, {D::tdNone, D::tdDropTableItem, D::tdAlterTableItem,
                          D::tdCreateTableItem}))
        return true;
      if (In(fa, {D::tdNone, D::tdDropTableItem, D::tdAlterTableItem}) && x_fk) {
        slot.Alive = false;
        continue;
      }
    }
  }
  return false;
}

void TScriptAssembly::DedupCreates() {
  BuildCreateIndexes();
  for (int f = 0; f < static_cast<int>(FCreates.size()); ++f)
    if (FCreates[f].Alive && FindCreate(f))
      FCreates[f].Alive = false;
}

// Decides whether a held DDL-trigger step repeats another. The list is walked in order, and
// reaching F itself ends the search with false, so of two steps with one name the first is written
// and the second finds it and is skipped. A tdDropObject step matches the other whatever its
// phase.
bool TScriptAssembly::DupDDL(TDependItem& F) {
  TList& list = *M.DDLList;
  if (F.CreateAction == D::tdStartDDLTrigger)
    for (TObject* object : list) {
      const auto* step = dynamic_cast<const TDependItem*>(object);
      if (step && In(step->CreateAction, {D::tdDisableTrigger, D::tdDropObject}))
        return true;
    }
  const TBasicObject* f_source = F.CreateSourceItem();
  for (TObject* object : list) {
    auto* step = dynamic_cast<TDependItem*>(object);
    if (!step)
      continue;
    if (step == &F) {
      if (!F.CreateDependencyDone)
        return false;
      continue;
    }
    const TBasicObject* source = step->CreateSourceItem();
    if (!f_source || !source)
      continue;
    if (step->CreateAction != F.CreateAction && step->CreateAction != D::tdDropObject &&
        F.CreateAction != D::tdDropObject)
      continue;
    if (source->DisplayName() == f_source->DisplayName())
      return true;
  }
  return false;
}

// ---- Sorting -------------------------------------------------------------------------------

void TScriptAssembly::SortSide(bool IsDrop, TList& List) {
  // The sorter takes a list that owns its steps; they are lent for the call and taken back,
  // and the protected items it hands over join the run's steps.
  TDependItemList lent;
  lent.reserve(static_cast<std::size_t>(List.Count()));
  // Must be declared after lent, so that it is destroyed first and empties the pointers before
  // lent could delete them. The steps belong to FOwned, and without this they would be freed
  // twice, also when a sorter throws.
  struct TGiveBack {
    TDependItemList& Lent;
    ~TGiveBack() {
      for (std::unique_ptr<TDependItem>& step : Lent)
        (void)step.release();
    }
  } give_back{lent};
  for (TObject* object : List)
    lent.emplace_back(static_cast<TDependItem*>(object));
  if (IsDrop)
    M.SortDropSide(lent);
  else
    M.SortCreateSide(lent);
  std::unordered_set<const TDependItem*> known;
  known.reserve(FOwned.size());
  for (const std::unique_ptr<TDependItem>& step : FOwned)
    known.insert(step.get());
  List.Clear();
  for (std::unique_ptr<TDependItem>& step : lent) {
    TDependItem* raw = step.get();
    List.Add(raw);
    // A step the run did not own before was handed over by the sorter, so the run takes it and
    // frees it in Release.
    if (!known.count(raw))
      FOwned.emplace_back(raw);
  }
}

// ---- Writing -----------------------------------------------------------------------------

void TScriptAssembly::CloseGroup() {
  // Called after each pass that may leave a group of steps open; without such a group it writes
  // nothing.
  if (!M.HasGroupTrans)
    return;
  M.IsGroupTrans = false;
  M.AddToItem(*M.AScript, nullptr, 2, false, true);
}

void TScriptAssembly::WriteStep(TDependItem& Item, bool IsDrop, int Position) {
  try {
    // Table updates are written from the collected alter list for the pair of tables, whichever
    // side the step is on. Position is the place in the sorted list here, not the one in the scan.
    if (In(Item.CreateAction, {D::tdUpdateTableDrops, D::tdUpdateTableCreates}))
      M.DescribeTableItems(*M.FAlterList, Item.SrcTable, Item.TgtTable);
    else
      M.Describe(Item, IsDrop);
  } catch (const EScriptCancelled&) {
    throw;
  } catch (const std::exception& error) {
    const std::string object = Item.DisplayName(IsDrop);
    throw EScriptStepError(fmt::format(
        "Step {} ({}{}{}): {}", Position,
        DescriptionToText(IsDrop ? Item.DropAction : Item.CreateAction),
        object.empty() ? "" : " of ", object, error.what()));
  }
}

// Writes in a fixed order: the step that stops DDL triggers, the drops, the column changes, the
// other creates, the extended properties and last the held DDL-trigger steps. Phases are cleared
// as they are written, because one step can stand in both lists and the later passes go by the
// phases still set.
void TScriptAssembly::Write() {
  AddTrace(3209);
  M.FSections.Clear();
  M.IsGroupTrans = false;
  M.HasGroupTrans = false;
  M.AsFinalScript = true;
  TList& drops = *M.DropList;
  TList& creates = *M.CreateList;
  // The flag is lowered only for this call and is up again while the steps are written.
  const auto clear_sections = [this] {
    M.OverrideClear = false;
    M.ClearAllScripts();
    M.OverrideClear = true;
  };

  // Stopping the DDL triggers has to come before every other statement. Only the first such step
  // is taken, and leaving the loop after Delete means the shifted positions do not matter.
  for (int i = 0; i < creates.Count(); ++i) {
    auto* item = creates.As<TDependItem>(i);
    if (item && item->CreateAction == D::tdStopDDLTrigger) {
      WriteStep(*item, false, i);
      creates.Delete(i);
      M.DoTrans();
      break;
    }
  }

  AddTrace(3210);
  M.IsGroupTrans = false;
  M.HasGroupTrans = false;
  for (int i = 0; i < drops.Count(); ++i) {
    CheckCancel();
    auto* item = drops.As<TDependItem>(i);
    if (!item)
      continue;
    const bool table_items =
        In(item->CreateAction, {D::tdUpdateTableDrops, D::tdUpdateTableCreates});
    // A drop whose phase de-duplication cleared is not dropped; its create side, if any, is
    // written with the creates, never twice.
    if (!table_items && item->DropAction == D::tdNone)
      continue;
    clear_sections();
    WriteStep(*item, true, i);
    const auto is_prop_drop = [](const TDependItem* step) {
      return step && In(step->DropAction, {D::tdDropProperty, D::tdReallyDropProperty});
    };
    // Neighbouring property drops form one group. In a run of two followed by a table drop, the
    // flag stays up for the first and is lowered at the second, before its DoTrans.
    if (is_prop_drop(item))
      M.IsGroupTrans = true;
    if (M.IsGroupTrans &&
        (i == drops.Count() - 1 || !is_prop_drop(drops.As<TDependItem>(i + 1))))
      M.IsGroupTrans = false;
    M.DoTrans();
    // The step may also be in the create list; with the phase cleared, dispatch there cannot write
    // its drop again.
    item->DropAction = D::tdNone;
  }
  CloseGroup();

  AddTrace(3211);
  for (int i = 0; i < creates.Count(); ++i) {
    auto* item = creates.As<TDependItem>(i);
    if (item && In(item->CreateAction, {D::tdDropColumn, D::tdCreateColumn, D::tdAlterColumn})) {
      WriteStep(*item, false, i);
      item->CreateAction = D::tdNone;
    }
  }

  AddTrace(3212);
  const auto dispatch = [this](TDependItem& item, int i) {
    if (item.CreateAction == D::tdNone)
      WriteStep(item, true, i);
    else
      WriteStep(item, false, i);
  };
  for (int i = 0; i < creates.Count(); ++i) {
    CheckCancel();
    auto* item = creates.As<TDependItem>(i);
    if (!item)
      continue;
    clear_sections();
    // Extended properties describe objects that must exist first, so they keep their phase and
    // wait for the next pass.
    if ((item->DropAction == D::tdNone && item->CreateAction == D::tdNone) ||
        In(item->CreateAction, {D::tdCreateExtProps, D::tdCreateExtProp}))
      continue;
    dispatch(*item, i);
    M.DoTrans();
    item->CreateAction = D::tdNone;
  }
  CloseGroup();

  AddTrace(3213);
  for (int i = 0; i < creates.Count(); ++i) {
    CheckCancel();
    auto* item = creates.As<TDependItem>(i);
    if (!item || (item->DropAction == D::tdNone && item->CreateAction == D::tdNone))
      continue;
    clear_sections();
    dispatch(*item, i);
    M.DoTrans();
  }
  CloseGroup();
  M.HasStoppedTrans = 0;

  AddTrace(3214);
  if (M.HasStopDDLTrigger() && M.RemovedStartDDL() && dynamic_cast<TBaseSchema*>(M.FTargetSchema))
    for (int i = 0; i < M.DDLList->Count(); ++i) {
      auto* item = M.DDLList->As<TDependItem>(i);
      if (!item || DupDDL(*item))
        continue;
      clear_sections();
      WriteStep(*item, false, i);
      // Marks the step as written; DupDDL then no longer takes meeting it in the list as proof
      // that it is still to be written.
      item->CreateDependencyDone = true;
      M.DoTrans();
    }
}

// The lists that point to steps go before the steps themselves, which FOwned frees. If the run
// failed before TakeStepList, the steps are still in the dependent list and are cleared from
// there. OverrideClear is lowered again, as Write leaves it raised.
void TScriptAssembly::Release() {
  AddTrace(3215);
  M.DropList.reset();
  M.CreateList.reset();
  M.FDependFKs.reset();
  M.FDependCats.reset();
  M.DDLList.reset();
  FDrops.clear();
  FCreates.clear();
  M.OverrideClear = false;
  if (TBaseList* list = M.DependentList())
    list->Clear();
  M.InvalidateStepIndex();
  FOwned.clear();
  if (M.DependSortDrop())
    M.DependSortDrop()->ClearProtection();
  if (M.DependSortCreate())
    M.DependSortCreate()->ClearProtection();
}

void TScriptAssembly::FinalFraming() {
  using S = TToStringList;
  // The text lists exist only between the start of a run and the end of this method, so a further
  // call does nothing.
  if (!M.APreTransScript)
    return;
  AppendList(M.FSections[S::ttTranPre], *M.APreTransScript);
  // Text meant for outside the transaction does not count here: on its own it must not open one.
  const bool has_lines = !M.APreScript->Empty() || !M.AScript->Empty() || !M.APostScript->Empty();
  if (!M.SingleScriptMode && M.FTotalTrans > 0 && has_lines) {
    // The transaction opens before the body is appended to the same section, so its opening lines
    // stand above the statements.
    M.StartTrans(M.FSections[S::ttPre]);
    --M.FTransactionCount;
  }
  if (M.SingleScriptMode && has_lines) {
    // Brings the two counters into step before the one transaction opens. A count of 0 with a
    // total of 3 makes the total 0; a count of 2 with a total of 0 makes the total 1 and the count
    // 0.
    if (M.FTransactionCount == 0 && M.FTotalTrans > 0) {
      M.FTotalTrans = 0;
    } else if (M.FTransactionCount > 0 && M.FTotalTrans == 0) {
      ++M.FTotalTrans;
      M.FTransactionCount = 0;
    }
    M.StartTrans(M.FSections[S::ttPre]);
  }
  if (M.FTotalTrans < 1 && M.FTransactionCount > 0)
    M.FTransactionCount = 0;
  AppendList(M.FSections[S::ttPre], *M.APreScript);
  AppendList(M.FSections[S::ttStd], *M.AScript);
  AppendList(M.FSections[S::ttPost], *M.APostScript);
  AppendList(M.FSections[S::ttTranPost], *M.APostTransScript);
  M.APreTransScript.reset();
  M.APreScript.reset();
  // Replaced by an empty list while the others become null, so the main script list can still be
  // used after the run.
  M.AScript = std::make_unique<TStringList>();
  M.APostScript.reset();
  M.APostTransScript.reset();
}

} // namespace orv
