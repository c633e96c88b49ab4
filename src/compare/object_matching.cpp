// Pairing of two object lists: each source object with the first remaining target object that
// stands for the same thing. The partner is found through a lookup by name key, so pairing
// stays linear in the list lengths; within one name the first remaining target in list order
// wins, as a search from the start of the remaining targets would find.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"

#include "core/trace_ids.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/catalog.h"
#include "model/map_list.h"
#include "project/schema_option_families.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace orv {

namespace {

/// Target indices by name key, in list order, with the entries already paired skipped.
class TTargetIndex {
public:
  void Add(const std::string& Key, int Index) { FBuckets[Key].Indices.push_back(Index); }
  void SetCount(int Count) { FUsed.assign(Count, false); }
  /// The first unused index under Key for which Accept holds; -1 when none.
  int TakeFirst(const std::string& Key, const std::function<bool(int)>& Accept) {
    auto found = FBuckets.find(Key);
    if (found == FBuckets.end())
      return -1;
    TBucket& bucket = found->second;
    while (bucket.Start < bucket.Indices.size() && FUsed[bucket.Indices[bucket.Start]])
      ++bucket.Start;
    for (size_t at = bucket.Start; at < bucket.Indices.size(); ++at) {
      const int index = bucket.Indices[at];
      if (FUsed[index] || !Accept(index))
        continue;
      FUsed[index] = true;
      return index;
    }
    return -1;
  }
  bool Used(int Index) const { return FUsed[Index]; }
  void Take(int Index) { FUsed[Index] = true; }

private:
  struct TBucket {
    std::vector<int> Indices;
    size_t Start = 0;
  };
  std::unordered_map<std::string, TBucket> FBuckets;
  std::vector<bool> FUsed;
};

std::vector<const TBaseObject*> BaseObjects(const TBaseList& List) {
  std::vector<const TBaseObject*> objects;
  objects.reserve(List.Count());
  for (TObject* item : List)
    if (const auto* object = ClassCast<TBaseObject>(item))
      objects.push_back(object);
  return objects;
}

using TPartnerKeys = std::function<std::string(const TBaseObject&)>;

/// The common frame: pairs by name key with an extra partner rule, then the leftovers of
/// each side in list order, then the pairs sorted by name and owner.
void MatchByKey(const std::vector<const TBaseObject*>& Sources,
                const std::vector<const TBaseObject*>& Targets, const TPartnerKeys& SourceKey,
                const TPartnerKeys& TargetKey,
                const std::function<bool(const TBaseObject&, const TBaseObject&)>& Partner,
                std::vector<TOrderItem>& Pairs) {
  TTargetIndex index;
  index.SetCount(static_cast<int>(Targets.size()));
  for (size_t target_idx = 0; target_idx < Targets.size(); ++target_idx)
    index.Add(TargetKey(*Targets[target_idx]), static_cast<int>(target_idx));
  std::vector<const TBaseObject*> unpaired;
  for (const TBaseObject* source : Sources) {
    const int hit = index.TakeFirst(SourceKey(*source), [&](int target_idx) {
      return Partner(*source, *Targets[target_idx]);
    });
    if (hit < 0)
      unpaired.push_back(source);
    else
      Pairs.push_back({source, Targets[hit]});
  }
  for (const TBaseObject* source : unpaired)
    Pairs.push_back({source, nullptr});
  for (size_t target_idx = 0; target_idx < Targets.size(); ++target_idx)
    if (!index.Used(static_cast<int>(target_idx)))
      Pairs.push_back({nullptr, Targets[target_idx]});
}

std::string WithoutDoubleQuotes(std::string Text) {
  std::erase(Text, '"');
  return Text;
}

} // namespace

std::string TCompareEngine::EffectiveOwner(const TBaseObject& Object, TCompareSide Side) const {
  std::string owner = Object.GetOwner();
  if (!owner.empty())
    return owner;
  const bool active = Side == TCompareSide::csSource ? SrcEmptyOwnerActive : TgtEmptyOwnerActive;
  // Catalogs keep no owner, except where the name map decides owners.
  if (!active || (!FMappingActive && ClassCast<TCatalog>(&Object)))
    return owner;
  return Side == TCompareSide::csSource ? SourceEmptyOwner : TargetEmptyOwner;
}

std::string TCompareEngine::EffectiveSortOwner(const TBaseObject& Object,
                                               TCompareSide Side) const {
  if (!Object.GetOwner().empty())
    return Object.SortOWner();
  std::string owner = EffectiveOwner(Object, Side);
  if (Object.UseOraName && !owner.empty() && owner.front() == '"')
    owner = WithoutDoubleQuotes(owner);
  return owner;
}

bool TCompareEngine::OwnersMatch(std::string SourceOwner, std::string TargetOwner,
                                 bool Fold) const {
  if (IgnoreOwners)
    return true;
  if (StripMapQuotes) {
    SourceOwner = WithoutDoubleQuotes(SourceOwner);
    TargetOwner = WithoutDoubleQuotes(TargetOwner);
  }
  const std::string source = FoldName(SourceOwner, Fold);
  const std::string target = FoldName(TargetOwner, Fold);
  // A mapped owner pairs with its map target only. An owner no item names pairs with the same
  // owner only: taking it for a match of any owner would pair beta.T with alpha.T under a map of
  // zeta to alpha, leaving zeta.T unpaired and scripting one table over another.
  for (int item_idx = 0; item_idx < FMapList->Count(); ++item_idx) {
    const TMapItem* item = FMapList->GetItem(item_idx);
    if (item && FoldName(item->SourceName(), Fold) == source) {
      const std::string mapped = FoldName(item->TargetName(), Fold);
      return mapped.empty() ? source == target : target == mapped;
    }
  }
  return source == target;
}

std::string TCompareEngine::MapTargetName(const std::string& SrcName, const std::string& Default,
                                          bool IgnoreCase) const {
  const std::string source = FoldName(SrcName, IgnoreCase);
  if (FMapList->Active())
    for (int item_idx = 0; item_idx < FMapList->Count(); ++item_idx) {
      const TMapItem* item = FMapList->GetItem(item_idx);
      if (item && FoldName(item->SourceName(), IgnoreCase) == source)
        return FoldName(item->TargetName(), IgnoreCase);
    }
  return FoldName(Default, IgnoreCase);
}

bool TCompareEngine::SchemaNamesMatch(const std::string& SourceName,
                                      const std::string& TargetName) const {
  const bool fold = FCompareOptions && FCompareOptions->IgnoreObjectNameCase;
  const std::string source = FoldName(SourceName, fold);
  const std::string target = FoldName(TargetName, fold);
  bool mapped = false;
  for (int item_idx = 0; item_idx < FMapList->Count(); ++item_idx) {
    const TMapItem* item = FMapList->GetItem(item_idx);
    if (!item || FoldName(item->SourceName(), fold) != source)
      continue;
    mapped = true;
    if (FoldName(item->TargetName(), fold) == target)
      return true;
  }
  return !mapped && source == target;
}

bool TCompareEngine::MatchObjects(const TBaseList& SourceList, const TBaseList& TargetList,
                                  std::vector<TOrderItem>& Pairs) {
  AddTrace(4410);
  const std::vector<const TBaseObject*> sources = BaseObjects(SourceList);
  const std::vector<const TBaseObject*> targets = BaseObjects(TargetList);
  const bool fold = IgnoreMatchName;
  auto name_key = [&](const TBaseObject& Object) { return FoldName(Object.SortName(), fold); };
  auto remember = [&](const TBaseObject& Object, TCompareSide Side) {
    if (Object.GetOwner().empty()) {
      std::string owner = EffectiveOwner(Object, Side);
      if (!owner.empty())
        FSubstitutedOwners[&Object] = owner;
    }
  };
  for (const TBaseObject* source : sources)
    remember(*source, TCompareSide::csSource);
  for (const TBaseObject* target : targets)
    remember(*target, TCompareSide::csTarget);

  if (FMappingActive) {
    MatchByKey(sources, targets, name_key, name_key,
               [&](const TBaseObject& Source, const TBaseObject& Target) {
                 return OwnersMatch(EffectiveSortOwner(Source, TCompareSide::csSource),
                                    EffectiveSortOwner(Target, TCompareSide::csTarget), fold);
               },
               Pairs);
  } else {
    auto owner_key = [&](const TBaseObject& Object, TCompareSide Side) {
      return IgnoreOwners ? std::string() : FoldName(EffectiveSortOwner(Object, Side), fold);
    };
    MatchByKey(sources, targets, name_key, name_key,
               [&](const TBaseObject& Source, const TBaseObject& Target) {
                 return owner_key(Source, TCompareSide::csSource) ==
                        owner_key(Target, TCompareSide::csTarget);
               },
               Pairs);
  }
  SortByNameOwner(Pairs);
  return true;
}

bool TCompareEngine::MatchSchemas(const TBaseList& SourceList, const TBaseList& TargetList,
                                  std::vector<TOrderItem>& Pairs) {
  AddTrace(4411);
  const std::vector<const TBaseObject*> sources = BaseObjects(SourceList);
  const std::vector<const TBaseObject*> targets = BaseObjects(TargetList);
  const bool fold_names = FCompareOptions && FCompareOptions->IgnoreObjectNameCase;
  auto name_key = [&](const TBaseObject& Object) {
    return FoldName(Object.SortName(), fold_names);
  };
  if (!FMappingActive) {
    auto source_owner = [&](const TBaseObject& Object) {
      return IgnoreOwners ? std::string()
                          : FoldName(EffectiveSortOwner(Object, TCompareSide::csSource),
                                     fold_names);
    };
    auto target_owner = [&](const TBaseObject& Object) {
      return IgnoreOwners ? std::string()
                          : FoldName(EffectiveSortOwner(Object, TCompareSide::csTarget),
                                     IgnoreMatchName);
    };
    MatchByKey(sources, targets, name_key, name_key,
               [&](const TBaseObject& Source, const TBaseObject& Target) {
                 return source_owner(Source) == target_owner(Target);
               },
               Pairs);
    SortByNameOwner(Pairs);
    return true;
  }
  // Map mode: each source schema takes the first remaining target schema whose name the map
  // allows it (SchemaNamesMatch). A database has few schemas: the search is a plain scan.
  TTargetIndex index;
  index.SetCount(static_cast<int>(targets.size()));
  std::vector<const TBaseObject*> unpaired;
  for (const TBaseObject* source : sources) {
    int hit = -1;
    for (size_t target_idx = 0; target_idx < targets.size() && hit < 0; ++target_idx)
      if (!index.Used(static_cast<int>(target_idx)) &&
          SchemaNamesMatch(source->SortName(), targets[target_idx]->SortName()))
        hit = static_cast<int>(target_idx);
    if (hit < 0) {
      unpaired.push_back(source);
      continue;
    }
    index.Take(hit);
    Pairs.push_back({source, targets[hit]});
  }
  for (const TBaseObject* source : unpaired)
    Pairs.push_back({source, nullptr});
  for (size_t target_idx = 0; target_idx < targets.size(); ++target_idx)
    if (!index.Used(static_cast<int>(target_idx)))
      Pairs.push_back({nullptr, targets[target_idx]});
  SortByNameOwner(Pairs);
  return true;
}

} // namespace orv
