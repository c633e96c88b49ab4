// The level ordering of the base dependency sorter: every result gets a level raised past the
// levels of the objects it depends on, by a depth-limited walk of the references; the create
// side is then reordered topologically where a reference still points backwards.
#include "compare/depend_sorter.h"

#include "core/text_compare.h"
#include "model/routines.h"
#include "model/table.h"
#include "model/view.h"

#include <algorithm>
#include <queue>
#include <unordered_set>

namespace orv {

namespace {

// Placing the level of X after or before that of Y; a result without a level (-1) starts from
// its ID.
void PlaceAfter(TDependSortResult& X, const TDependSortResult& Y) {
  if (X.DependSort != -1) {
    // X moves only when it lies below Y: level 3 against 7 becomes 8, while 9 stays 9.
    if (Y.DependSort >= 0 && X.DependSort < Y.DependSort)
      X.DependSort = Y.DependSort + 1;
    return;
  }
  if (Y.DependSort != -1) {
    // X starts from its ID but must still clear Y: with ID 4, a Y at level 6 gives 7 and a Y at
    // level 2 gives 4.
    X.DependSort = Y.DependSort >= X.ID ? Y.DependSort + 1 : X.ID;
    return;
  }
  X.DependSort = Y.ID >= X.ID ? Y.ID + 1 : X.ID;
}

void PlaceBefore(TDependSortResult& X, const TDependSortResult& Y) {
  if (X.DependSort != -1) {
    // An equal level moves too: 7 against 7 becomes 6, while 5 against 7 stays.
    if (Y.DependSort >= 0 && X.DependSort >= Y.DependSort)
      X.DependSort = Y.DependSort - 1;
    return;
  }
  if (Y.DependSort != -1) {
    X.DependSort = X.ID >= Y.DependSort ? Y.DependSort - 1 : X.ID;
    return;
  }
  X.DependSort = X.ID >= Y.ID ? Y.ID - 1 : X.ID;
}

bool IsA(const TClass* Class, const TClass& Of) { return Class && Class->InheritsFrom(Of); }

/// The first reference whose field equals Key exactly, in a list sorted by that field.
template <class TList, class TField>
auto FirstExact(const TList& List, const std::string& Key, TField Field) {
  // The binary search needs List in ordinal order of Field. It stops at the first element not less
  // than Key, so that element is checked for equality, and a miss comes back as end().
  auto first = std::lower_bound(List.begin(), List.end(), Key,
                                [&](const auto& element, const std::string& key) {
                                  return Field(*element) < key;
                                });
  return (first != List.end() && Field(**first) == Key) ? first : List.end();
}

const std::string& NameOf(const TDependReference& Reference) { return Reference.ReferenceName; }
const std::string& ReferencingOf(const TDependReference& Reference) {
  return Reference.Referencing;
}

} // namespace

std::vector<TDependSortResult*> TDependSorter2::ScanOrder(bool IsDrop) const {
  const TSide& side = IsDrop ? FDrop : FCreate;
  std::vector<TDependSortResult*> order;
  order.reserve(side.Owned.size());
  for (const auto& result : side.Owned)
    order.push_back(result.get());
  // Key, then action; ordinal, so that the order never depends on the user's locale.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    if (const int keys = CompareKeys(a->Key, b->Key); keys != 0)
      return keys < 0;
    if (a->DepAction != b->DepAction)
      return a->DepAction < b->DepAction;
    return a->ID < b->ID;
  });
  return order;
}

// Puts the rows that name one object next to each other, which FindDepend relies on: it finds the
// first by binary search and reads on until the name changes.
static void SortWorkList(std::vector<const TDependReference*>& List) {
  std::stable_sort(List.begin(), List.end(), [](const auto* a, const auto* b) {
    if (a->ReferenceName != b->ReferenceName)
      return a->ReferenceName < b->ReferenceName;
    return a->Referencing < b->Referencing;
  });
}

// Works in two passes. KeyScanNew first gives rough levels by placing referenced objects before
// and dependants after, then PropagateLevels raises them along the references. The second pass
// starts only when all results went through the first, so it sees the final FMaxCircRef. A cancel
// leaves the levels as far as they got.
void TDependSorter2::ScanCreate() {
  SortedWorkList.clear();
  for (const auto& reference : FSourceDepend)
    SortedWorkList.push_back(reference.get());
  KeyScanList.clear();
  FMaxCircRef = 8;
  SortWorkList(SortedWorkList);
  const std::vector<TDependSortResult*> order = ScanOrder(/*IsDrop=*/false);
  for (TDependSortResult* result : order) {
    if (Cancel())
      return;
    KeyScanNew(*result);
    // An object with very many dependants makes deep propagation too costly.
    if (FMaxCircRef != 3 && FindDepend(result->Key, 0, /*IsDrop=*/false).size() >= 96)
      FMaxCircRef = 3;
  }
  for (TDependSortResult* result : order) {
    if (Cancel())
      return;
    PropagateLevels(*result, 0, /*IsDrop=*/false);
  }
}

void TDependSorter2::ScanDrop() {
  SortedWorkList.clear();
  for (const auto& reference : FTargetDepend)
    SortedWorkList.push_back(reference.get());
  FMaxCircRef = FTargetDepend.size() >= 1000 ? 4 : 8;
  SortWorkList(SortedWorkList);
  for (TDependSortResult* result : ScanOrder(/*IsDrop=*/true)) {
    if (Cancel())
      return;
    PropagateLevels(*result, 0, /*IsDrop=*/true);
  }
}

// Reads the rows in which R is the referencing object and places each result they name before R.
// FSourceDepend has to be sorted by Referencing for this, while SortedWorkList, used by
// FindDepend, is sorted by ReferenceName.
void TDependSorter2::KeyScanNew(TDependSortResult& R) {
  const auto& side = FCreate.ByKey;
  auto at = FirstExact(FSourceDepend, R.Key, ReferencingOf);
  if (at == FSourceDepend.end()) {
    // Nothing referenced: the result moves before itself.
    if (R.DependSort >= 0)
      --R.DependSort;
    else if (R.DependSort == -1)
      R.DependSort = R.ID - 1;
    return;
  }
  for (; at != FSourceDepend.end() && (*at)->Referencing == R.Key; ++at) {
    const auto referenced = side.find((*at)->ReferenceName);
    if (referenced == side.end())
      continue;
    TDependSortResult& x = *referenced->second;
    PlaceBefore(x, R);
    // The dependants of x are moved only the first time x turns up in a scan; ScanCreate empties
    // the set beforehand.
    if (!KeyScanList.insert(x.Key).second)
      continue;
    for (TDependSortResult* y : FindDepend(x.Key, 0, /*IsDrop=*/false))
      PlaceAfter(*y, x);
  }
}

// Collects the results that reference AKey, each once regardless of case. A referencing object
// without a result is replaced by its own dependants, one step deep: if V has no result and B
// references V, which references A, then A gets B. With a second such object between V and B, B is
// not found.
std::vector<TDependSortResult*> TDependSorter2::FindDepend(const std::string& AKey, int Depth,
                                                           bool IsDrop) {
  if (Depth == 0)
    FindDepList.clear();
  std::vector<TDependSortResult*> answer;
  std::unordered_set<std::string> in_answer;
  const auto& side = Side(IsDrop).ByKey;
  auto join = [&](TDependSortResult* result) {
    if (in_answer.insert(LowerCaseAscii(result->Key)).second)
      answer.push_back(result);
  };
  for (auto at = FirstExact(SortedWorkList, AKey, NameOf); at != SortedWorkList.end(); ++at) {
    const TDependReference& reference = **at;
    if (SameText(reference.Referencing, AKey) ||
        in_answer.count(LowerCaseAscii(reference.Referencing)))
      continue;
    if (!SameText(reference.ReferenceName, AKey))
      break;
    if (const auto found = side.find(reference.Referencing); found != side.end()) {
      join(found->second);
      continue;
    }
    // One object outside the ordering passes its dependants through.
    if (Depth != 0 || FindDepList.size() > 750)
      continue;
    // Counts the objects passed through for one outer call; the inner call, with Depth 1, neither
    // clears nor extends the list.
    FindDepList.push_back(reference.Referencing);
    for (TDependSortResult* through : FindDepend(reference.Referencing, 1, IsDrop))
      join(through);
  }
  return answer;
}

// Raises each dependant above R and goes on from there. With FMaxCircRef at 8, depths 0 to 7 pass
// levels on; a result reached at depth 8 has been raised by its caller but raises nothing itself.
void TDependSorter2::PropagateLevels(TDependSortResult& R, int Depth, bool IsDrop) {
  const std::vector<TDependSortResult*> dependants = FindDepend(R.Key, 0, IsDrop);
  if (dependants.empty() || Depth < FMaxCircRef) {
    if (R.DependSort == -1)
      R.DependSort = R.ID;
  }
  if (dependants.empty() || Depth >= FMaxCircRef)
    return;
  for (TDependSortResult* d : dependants) {
    if (Cancel())
      return;
    // The pair stands for a step on the current path. Meeting it again means that the walk has
    // come round a cycle, and the loop ends instead of raising the same levels again.
    std::string pair = R.Key + d->Key;
    if (FActiveList.count(pair))
      break;
    if (IsDrop && d->ID < R.ID) {
      // A drop-side object that the other also references keeps its place.
      bool mutual = false;
      for (auto at = FirstExact(SortedWorkList, d->Key, NameOf);
           at != SortedWorkList.end() && SameText((*at)->ReferenceName, d->Key); ++at)
        if (SameText((*at)->Referencing, R.Key))
          mutual = true;
      if (mutual)
        continue;
    }
    // With R at 5, a dependant at 3 goes to 6 and one at 9 stays. The walk continues in both
    // cases.
    if (d->DependSort < R.DependSort + 1)
      d->DependSort = R.DependSort + 1;
    FActiveList.emplace(pair, d);
    PropagateLevels(*d, Depth + 1, IsDrop);
    // Only the current path blocks a pair, so other paths may take the step again. Cancelled inner
    // calls return through here as well, which leaves the list as it was.
    FActiveList.erase(pair);
  }
}

// Takes ownership from both lists into FSortedList, exclusions first. What stays behind are null
// pointers, so both lists are cleared before anything can read them.
void TDependSorter2::PublishLevels(bool IsDrop) {
  FSortedList.clear();
  for (auto& result : FExclusionList)
    FSortedList.push_back(std::move(result));
  FExclusionList.clear();
  TSide& side = Side(IsDrop);
  for (auto& result : side.Owned)
    FSortedList.push_back(std::move(result));
  side.Clear();
  SortFinalList();
}

// Keeps the present levels unless some referenced result stands behind the one that references it.
// Otherwise it numbers the results anew, taking the lowest ready position each time: with
// positions 0, 1, 2 and a reference from 0 to 2, the order becomes 1, 2, 0.
void TDependSorter2::ReorderBySourceDependencies() {
  if (FSortedList.size() <= 1 || FSourceDepend.empty())
    return;
  std::unordered_map<std::string, int32_t> number;
  std::vector<TDependSortResult*> numbered;
  for (const auto& result : FSortedList)
    if (number.emplace(result->Key, static_cast<int32_t>(numbered.size())).second)
      numbered.push_back(result.get());
  const auto count = static_cast<int32_t>(numbered.size());

  // Rate every reference between two results; the referenced end of the best is the pivot that
  // opens a cycle when no result is ready.
  std::vector<std::pair<int32_t, int32_t>> edges;
  bool backwards = false;
  int best_rating = -1;
  int32_t pivot = -1;
  for (const auto& reference : FSourceDepend) {
    const auto a_at = number.find(reference->ReferenceName);
    const auto b_at = number.find(reference->Referencing);
    if (a_at == number.end() || b_at == number.end() || a_at->second == b_at->second)
      continue;
    const int32_t a = a_at->second, b = b_at->second;
    edges.emplace_back(a, b);
    int rating = -1;
    if (b < a) {
      backwards = true;
      rating = 0;
    }
    const TClass* a_class = numbered[size_t(a)]->ItemClass;
    const TClass* b_class = numbered[size_t(b)]->ItemClass;
    if (IsA(b_class, TBaseView::StaticClass()))
      rating = IsA(a_class, TBaseTable::StaticClass()) ? 2 : 1;
    else if (IsA(b_class, TBaseTable::StaticClass()) && IsA(a_class, TUserFunction::StaticClass()))
      rating = 3;
    if (rating > best_rating) {
      best_rating = rating;
      pivot = a;
    }
  }
  if (!backwards)
    return;

  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<std::vector<int32_t>> targets(static_cast<size_t>(count));
  std::vector<int32_t> indegree(size_t(count), 0);
  for (const auto& [a, b] : edges) {
    targets[size_t(a)].push_back(b);
    ++indegree[size_t(b)];
  }
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> ready;
  for (int32_t index = 0; index < count; ++index)
    if (indegree[size_t(index)] == 0)
      ready.push(index);
  std::vector<char> placed(size_t(count), 0);
  int32_t placed_count = 0;
  int32_t lowest_unplaced = 0;
  for (int32_t round = 0; round < count; ++round) {
    while (!ready.empty() && placed[size_t(ready.top())])
      ready.pop();
    int32_t taken = -1;
    if (!ready.empty()) {
      taken = ready.top();
      ready.pop();
    } else if (pivot != -1 && !placed[size_t(pivot)]) {
      // A cycle: the pivot opens it, once.
      taken = pivot;
      pivot = -1;
    } else {
      // Fewer than count results are placed at this point, so the search always ends.
      while (placed[size_t(lowest_unplaced)])
        ++lowest_unplaced;
      taken = lowest_unplaced;
      pivot = -1;
    }
    placed[size_t(taken)] = 1;
    numbered[size_t(taken)]->DependSort = ++placed_count;
    // A result that opened a cycle still has open references; when they reach zero later, the
    // placed test keeps it out of the heap.
    for (const int32_t target : targets[size_t(taken)])
      if (--indegree[size_t(target)] == 0 && !placed[size_t(target)])
        ready.push(target);
  }
  SortFinalList();
}

} // namespace orv
