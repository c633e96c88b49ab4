/*
 * Counts and copies comparison results, orders script steps and pairs two lists of names. The
 * sorter is used in sequence: steps to protect are registered at any time, one side's list is
 * taken in, and SetFinalDependList writes that list back with the protected steps of the same side
 * placed around their parents. Taking in a list replaces the previous one, so each side must be
 * finished before the other is loaded. The name difference is likewise filled first and then
 * executed, and it reports positions rather than names.
 */
#include "script/compare_standins.h"


#include <algorithm>

namespace orv {

// The list is created here because Properties() dereferences it without a check.
TCompareResult::TCompareResult()
    : FProperties(std::make_unique<TBaseList>()) {}
TCompareResult::~TCompareResult() = default;

// Copies the fields only: the sub-result groups in FProperties stay as they were, and the object
// pointers end up shared by both results. A field added to the class needs a line here too.
void TCompareResult::Assign(const TCompareResult& Other) {
  Status = Other.Status;
  GenStatus = Other.GenStatus;
  Source = Other.Source;
  Target = Other.Target;
  Selected = Other.Selected;
  ScriptSelected = Other.ScriptSelected;
  ResultParent = Other.ResultParent;
  ForceTableRecreate = Other.ForceTableRecreate;
  CheckConstraintModified = Other.CheckConstraintModified;
  ConstraintModified = Other.ConstraintModified;
  IndexModified = Other.IndexModified;
  ColumnModified = Other.ColumnModified;
  SubPropertyModified = Other.SubPropertyModified;
  DefinitionModified = Other.DefinitionModified;
  FKModified = Other.FKModified;
  GenRecreate = Other.GenRecreate;
  ForceDropCreate = Other.ForceDropCreate;
  IsMapped = Other.IsMapped;
  StopAutoMap = Other.StopAutoMap;
  ModFieldsList = Other.ModFieldsList;
}

TCompareResultGroup::TCompareResultGroup() : FResults(std::make_unique<TBaseList>()) {}
TCompareResultGroup::~TCompareResultGroup() = default;

// Counts the group's direct results, not their sub-results, and any status but osSame counts, a
// mere column order difference included. The totals are a snapshot, so call this again after a
// status changes.
void TCompareResultGroup::CalcTotals() {
  TotalDifferent = 0;
  for (TObject* item : *FResults)
    if (auto* result = dynamic_cast<TCompareResult*>(item))
      if (result->Status != TObjectStatus::osSame)
        ++TotalDifferent;
  Modified = TotalDifferent > 0;
}

TCompareResults::TCompareResults() : FResultGroups(std::make_unique<TBaseList>()) {}
TCompareResults::~TCompareResults() = default;

// Reads the results afresh on each call, so it doesn't depend on CalcTotals having run.
int TCompareResults::TotalNotSelected() const {
  int count = 0;
  for (TObject* g : *FResultGroups)
    if (auto* group = dynamic_cast<TCompareResultGroup*>(g))
      for (TObject* r : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(r))
          if (result->Status != TObjectStatus::osSame && !result->Selected)
            ++count;
  return count;
}

std::vector<TResultGroupCounts> TCompareResults::CalcGroupTotals() { return {}; }

TDependSorter2::TDependSorter2() = default;
TDependSorter2::~TDependSorter2() = default;

void TDependSorter2::Take(TList& List, bool IsDrop) {
  FHeldDrop = IsDrop;
  FHeld.clear();
  for (TObject* item : List)
    FHeld.push_back(item);
}

// FHeld is copied, not changed, so a second call doesn't insert the protected steps twice. The
// list receives plain pointers to steps the sorter owns; they dangle once ClearProtection runs or
// the sorter is destroyed.
void TDependSorter2::SetFinalDependList(TList& List) {
  std::vector<TObject*> final_list = FHeld;
  for (const TProtected& p : FProtected) {
    if (p.IsDrop != FHeldDrop)
      continue;
    const TObject* parent = FHeldDrop ? static_cast<TObject*>(p.Item->TgtTable)
                                      : static_cast<TObject*>(p.Item->SrcTable);
    // Protected steps already inserted match as well, since they carry the parent as their table.
    // With A, B held and a1, a2 protected under A, creates give A, a1, a2, B, while drops give a2,
    // a1, A, B.
    auto is_parent_step = [&](TObject* object) {
      const auto* step = dynamic_cast<const TDependItem*>(object);
      if (!step || !parent)
        return false;
      return FHeldDrop ? (step->TgtTable == parent || step->TgtDepend == parent)
                       : (step->SrcTable == parent || step->SrcDepend == parent);
    };
    if (FHeldDrop) {
      // Before the first step of the parent; without one, find_if yields end() and the drop goes
      // last.
      auto at = std::find_if(final_list.begin(), final_list.end(), is_parent_step);
      final_list.insert(at, p.Item.get());
    } else {
      auto at = std::find_if(final_list.rbegin(), final_list.rend(), is_parent_step);
      // base() of a reverse iterator points just past the element found, hence after the parent's
      // last step. Without a match it equals begin() and the create goes first.
      final_list.insert(at.base(), p.Item.get());
    }
  }
  List.Clear();
  for (TObject* item : final_list)
    List.Add(item);
}

void TDependSorter2::AddProtected(bool IsDrop, TBasicObject* SubItem, TBaseObject* Parent,
                                  TBasicObject* TargetSubItem, TBaseObject* TargetParent,
                                  TDescription Action) {
  // The first registration wins: the parent and the target objects aren't compared, so a repeat
  // with the same side, sub-item and action changes nothing.
  for (const TProtected& p : FProtected) {
    const TDependItem& item = *p.Item;
    const TBasicObject* sub = IsDrop ? item.TgtDepend : item.SrcDepend;
    const TDescription action = IsDrop ? item.DropAction : item.CreateAction;
    if (p.IsDrop == IsDrop && sub == SubItem && action == Action)
      return;
  }
  auto item = std::make_unique<TDependItem>();
  if (IsDrop) {
    item->TgtDepend = SubItem;
    item->TgtTable = Parent;
    item->DropAction = Action;
  } else {
    item->SrcDepend = SubItem;
    item->SrcTable = Parent;
    item->TgtDepend = TargetSubItem;
    item->TgtTable = TargetParent;
    item->CreateAction = Action;
  }
  FProtected.push_back({IsDrop, std::move(item)});
}

void TDependSorter2::AddCreateProtectedItem(TBasicObject* SubItem, TBaseObject* Parent,
                                            TDescription Action) {
  AddProtected(false, SubItem, Parent, nullptr, nullptr, Action);
}

void TDependSorter2::AddDropProtectedItem(TBasicObject* SubItem, TBaseObject* Parent,
                                          TDescription Action) {
  AddProtected(true, SubItem, Parent, nullptr, nullptr, Action);
}

void TDependSorter2::AddAlterProtectedItem(TBasicObject* SubItem, TBaseObject* Parent,
                                           TBasicObject* TargetSubItem, TBaseObject* TargetParent,
                                           TDescription Action) {
  // An alter is kept on the create side, and differs from a create only in carrying the target
  // objects.
  AddProtected(false, SubItem, Parent, TargetSubItem, TargetParent, Action);
}

std::vector<TDependItem*> TDependSorter2::ProtectedList(bool IsDrop, const TObject* Parent) const {
  std::vector<TDependItem*> list;
  for (const TProtected& p : FProtected) {
    const TObject* parent = IsDrop ? p.Item->TgtTable : p.Item->SrcTable;
    if (p.IsDrop == IsDrop && parent == Parent)
      list.push_back(p.Item.get());
  }
  return list;
}

void TDependSorter2::ParseProtected(
    TObject* Manager, const std::function<void(TObject* Manager, TDependItem& Item)>& Callback) {
  for (bool drop : {true, false})
    for (std::size_t i = 0; i < FProtected.size(); ++i)
      if (FProtected[i].IsDrop == drop)
        Callback(Manager, *FProtected[i].Item);
}

std::vector<TDependRefText> TDependSorter2::FindDependencies(const std::string& Key,
                                                               bool) const {
  std::vector<TDependRefText> found;
  for (const TDependRefText& ref : References)
    if (ref.ReferenceName == Key) {
      found.push_back(ref);
    }
  return found;
}

std::vector<TDependRefText> TDependSorter2::FindReverseDependencies(const std::string& Key,
                                                                      bool) const {
  std::vector<TDependRefText> found;
  for (const TDependRefText& ref : References)
    if (ref.Referencing == Key) {
      found.push_back(ref);
    }
  return found;
}

TDependSorter3::TDependSorter3(const TBaseList*, const TBaseList*, const TStringList*, TLoadType) {}

// Empty names are skipped, so reported positions count the non-empty names of each side, not the
// calls made.
void TNewDiff::AddItem(const std::string& Source, const std::string& Target) {
  if (!Source.empty())
    FSource.push_back(Source);
  if (!Target.empty())
    FTarget.push_back(Target);
}

// Folds A to Z only, whatever the locale; accented letters still differ by case.
static std::string LowerAscii(std::string Value) {
  for (char& c : Value)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return Value;
}

void TNewDiff::Execute() {
  FResults.clear();
  const std::size_t n = FSource.size();
  const std::size_t m = FTarget.size();
  // lcs[i][j] is the length of the longest common subsequence of the names from i and j onward.
  // The extra row and column of zeros stand for an exhausted side, and filling backwards has the i
  // + 1 and j + 1 cells ready.
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      lcs[i][j] = LowerAscii(FSource[i]) == LowerAscii(FTarget[j])
                      ? lcs[i + 1][j + 1] + 1
                      : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  std::size_t i = 0, j = 0;
  std::vector<int> pend_src, pend_tgt;
  // Turns the unmatched names between two matches into results, paired in order as modifications,
  // with the surplus as adds or deletes. Source a, b, c against target a, x, c gives none (0, 0),
  // modify (1, 1), none (2, 2).
  auto flush = [&] {
    std::size_t k = 0;
    for (; k < pend_src.size() && k < pend_tgt.size(); ++k)
      FResults.push_back({TChangeKind::ckModify, pend_src[k], pend_tgt[k]});
    for (std::size_t a = k; a < pend_src.size(); ++a)
      FResults.push_back({TChangeKind::ckAdd, pend_src[a], -1});
    for (std::size_t d = k; d < pend_tgt.size(); ++d)
      FResults.push_back({TChangeKind::ckDelete, -1, pend_tgt[d]});
    pend_src.clear();
    pend_tgt.clear();
  };
  while (i < n || j < m) {
    if (i < n && j < m && LowerAscii(FSource[i]) == LowerAscii(FTarget[j])) {
      flush();
      FResults.push_back({TChangeKind::ckNone, static_cast<int>(i), static_cast<int>(j)});
      ++i;
      ++j;
    } else if (j >= m || (i < n && lcs[i + 1][j] >= lcs[i][j + 1])) {
      // The bounds tests come first so that lcs isn't read outside the table. On a tie the source
      // name is set aside first.
      pend_src.push_back(static_cast<int>(i++));
    } else {
      pend_tgt.push_back(static_cast<int>(j++));
    }
  }
  // Names after the last match are still pending here.
  flush();
}

} // namespace orv
