// Sub-lists (permissions, extended properties, triggers, parameters, ...): both lists merged as
// two sequences sorted by the objects' sort keys. The merge sorts its own views of the lists
// by the rule it merges with, so that lists loaded in another order still pair their entries.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"

#include "core/trace_ids.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/map_list.h"
#include "model/oracle/oracle_security.h"
#include "model/permission.h"
#include "model/trigger.h"
#include "project/options.h"
#include "project/ora_options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace orv {

namespace {

// Accepts a key only if all of it is a decimal integer that fits 64 bits: "12" and "-5" are
// numbers, while "", "+5", " 7", "12a" and an overflowing value give nullopt and are compared as
// text.
std::optional<int64_t> KeyNumber(const std::string& Key) {
  int64_t value = 0;
  const char* end = Key.data() + Key.size();
  auto [ptr, error] = std::from_chars(Key.data(), end, value);
  if (error != std::errc() || ptr != end || Key.empty())
    return std::nullopt;
  return value;
}

/// The merge order: numbers by value before texts, texts by the user's collation with case
/// deciding ties.
int CompareKeys(const std::string& A, const std::string& B) {
  const std::optional<int64_t> number_a = KeyNumber(A);
  const std::optional<int64_t> number_b = KeyNumber(B);
  // Comparing by value puts 2 before 10, which text order would reverse. It also makes "007" and
  // "7" equal, so such entries pair.
  if (number_a && number_b)
    return *number_a < *number_b ? -1 : (*number_a > *number_b ? 1 : 0);
  if (number_a || number_b)
    return number_a ? -1 : 1;
  const int collated = AnsiCompareText(A, B);
  if (collated != 0)
    return collated;
  // Texts the collation calls equal are still split by their bytes, so 0 is returned only for
  // identical texts: "ID" and "id" do not pair unless the keys were folded beforehand.
  return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
}

// The key is built once per entry and then serves both the sort and the merge. Object is borrowed
// from the list, which must outlive the entry.
struct TKeyed {
  std::string Key;
  const TBasicObject* Object;
};

} // namespace

std::string TCompareEngine::PermissionKey(const TPermission& Permission,
                                          TCompareSide Side) const {
  // A grant is the same grant when grantee, privilege, object and column agree; whether it
  // carries the grant option is a difference of the pair, not another grant.
  const std::string action =
      Permission.ActionName.empty() ? Permission.ActionAsString() : Permission.ActionName;
  std::string object;
  // Only Oracle grants contribute an object part; for other classes it stays empty. The owner is
  // mapped on the target side alone, which expresses it in the source's names. Grantee U with
  // SELECT on HR.EMP gives "U SELECT HR.EMP " with an empty column, and with owners ignored "U
  // SELECT .EMP ".
  if (const auto* oracle = ClassCast<TOraclePermission>(&Permission)) {
    std::string owner = oracle->Owner;
    if (IgnoreOwners)
      owner.clear();
    else if (FMappingActive && Side == TCompareSide::csTarget)
      owner = FMapList->MappedValue(owner, IgnoreNameCase);
    object = owner + "." + oracle->Name;
  }
  return Permission.User + " " + action + " " + object + " " + Permission.Column;
}

// The first rule that applies wins: an object that is no TBasicObject has an empty key, a trigger
// with owners ignored its bare sort name, and a permission without a sort value its grant key.
// Everything else starts from Get_SortValue. Keys of both sides are compared with each other, so a
// change to one side's form must be matched on the other.
std::string TCompareEngine::SubListKey(const TObject& Object, const TObject* Other,
                                       TCompareSide Side) const {
  const bool fold = FCompareOptions && FCompareOptions->IgnoreObjectNameCase;
  const auto* base = ClassCast<TBaseObject>(&Object);
  const auto* basic = ClassCast<TBasicObject>(&Object);
  if (!basic)
    return {};
  if (IgnoreOwners && ClassCast<TTrigger>(&Object))
    return FoldName(base->SortName(), fold);
  // A grant class without a key of its own would pair its grants by their places.
  if (const auto* permission = ClassCast<TPermission>(&Object);
      permission && permission->Get_SortValue().empty())
    return FoldName(PermissionKey(*permission, Side), fold);
  std::string key = basic->Get_SortValue();
  if (base && FMappingActive) {
    // Owners of the two sides are told apart only through the name map.
    std::string owner = base->GetOwner();
    const bool sql_or_oracle = ClassCast<TSQLSvrCompareOptions>(FCompareOptions) ||
                               ClassCast<TOraCompareOptions>(FCompareOptions);
    // Under other option classes IgnoreOwners does not remove the owner here; it stays in the key,
    // mapped on the target side.
    if (sql_or_oracle && IgnoreOwners)
      owner.clear();
    else if (Side == TCompareSide::csTarget)
      owner = FMapList->MappedValue(owner, IgnoreNameCase);
    // An active mapping replaces the sort value altogether. If the map turns target owner HR2 into
    // HR, an EMP on either side gets the key "EMP HR" and the two meet.
    key = (base->UseOraName ? base->OraName() : base->GetName()) + " " + owner;
  }
  // Only a target trigger takes its partner's owner: other objects are not asked their class.
  const bool owner_from_partner = Side == TCompareSide::csTarget && !IgnoreOwners;
  const auto* trigger = owner_from_partner ? ClassCast<TTrigger>(&Object) : nullptr;
  const auto* other_trigger = trigger ? ClassCast<TTrigger>(Other) : nullptr;
  // Other is the first entry of the opposite list, not the trigger this one will be paired with.
  // Its owner enters the key only if MapTargetName yields this trigger's own folded owner;
  // otherwise the key built above stands.
  if (trigger && other_trigger) {
    const std::string mapped =
        MapTargetName(other_trigger->SortOWner(), trigger->SortOWner(), fold);
    if (mapped == FoldName(trigger->SortOWner(), fold))
      key = FoldName(trigger->SortName(), fold) + " " + FoldName(other_trigger->SortOWner(), fold);
  }
  if (!fold)
    return key;
  return FoldName(key, fold);
}

// The returned bool tells whether the comparison may go on, not whether the entries are equal. A
// grant found on one side only is reported as the same, and so is a pair whose grantee does not
// occur in the target list, ignoring case; only the remaining pairs are really compared.
bool TCompareEngine::ComparePermissionEntry(TCompareResult& Result,
                                            const TBaseList* TargetList) {
  if (!Result.Source() || !Result.Target()) {
    Result.SetStatus(TObjectStatus::osSame);
    return true;
  }
  const auto* permission = ClassCast<TPermission>(Result.Source());
  bool user_present = false;
  if (permission && TargetList)
    for (TObject* item : *TargetList)
      if (const auto* other = ClassCast<TPermission>(item);
          other && SameText(other->User, permission->User)) {
        user_present = true;
        break;
      }
  if (!user_present) {
    Result.SetStatus(TObjectStatus::osSame);
    return true;
  }
  return CompareItems(Result, "");
}

// False means stop: a shutdown, a failed item comparison or an exception, whose text goes to
// FErrorMsg. Changed is only ever set to true, so the caller must initialise it and can gather
// several lists in one flag. The group is attached to the parent first, so a stopped run leaves it
// partly filled.
bool TCompareEngine::CompareSubList(const TBaseList* SourceList, const TBaseList* TargetList,
                                    TCompareResult& ParentResult, bool& Changed) {
  AddTrace(4420);
  try {
    const TBaseList* named = SourceList ? SourceList : TargetList;
    TCompareResultGroup& group = ParentResult.AddGroup(
        std::make_unique<TCompareResultGroup>(named ? named->ListName : std::string()));
    auto one_sided = [&](const TBasicObject* Object, TCompareSide Side) {
      auto result = std::make_unique<TCompareResult>();
      result->SetResultParent(&ParentResult);
      Side == TCompareSide::csSource ? result->SetSource(Object) : result->SetTarget(Object);
      if (!CompareItems(*result, ""))
        return false;
      group.AddResult(std::move(result));
      Changed = true;
      return true;
    };
    auto keyed = [&](const TBaseList* List, TCompareSide Side, const TBaseList* Other) {
      std::vector<TKeyed> entries;
      if (!List)
        return entries;
      const TObject* other_first = Other && !Other->Empty() ? Other->First() : nullptr;
      // Entries that are no TBasicObject are dropped here and never reach the merge.
      for (TObject* item : *List)
        if (const auto* object = ClassCast<TBasicObject>(item))
          entries.push_back({SubListKey(*object, other_first, Side), object});
      // Most sub-lists hold one entry, which the sort would still take a buffer for.
      if (entries.size() > 1)
        std::stable_sort(entries.begin(), entries.end(), [](const TKeyed& A, const TKeyed& B) {
          // The merge relies on this very order; sorting by another rule would make it step past
          // partners. Because the sort is stable, entries with equal keys keep their list order
          // and pair first with first.
          return CompareKeys(A.Key, B.Key) < 0;
        });
      return entries;
    };
    const std::vector<TKeyed> sources = keyed(SourceList, TCompareSide::csSource, TargetList);
    const std::vector<TKeyed> targets = keyed(TargetList, TCompareSide::csTarget, SourceList);
    // A missing list is not the same as an empty one. Here every entry of the existing list is
    // one-sided and sets Changed whatever its status, and the permission rule is not consulted; an
    // empty list goes through the merge below.
    if (!SourceList || !TargetList) {
      for (const TKeyed& entry : SourceList ? sources : targets) {
        if (ClosingDown())
          return false;
        if (!one_sided(entry.Object,
                       SourceList ? TCompareSide::csSource : TCompareSide::csTarget))
          return false;
      }
      return true;
    }
    const bool permissions = SameText(group.ObjectType(), "Permissions") &&
                             FOptions->AllowPermissionsIfUserPresent;
    size_t source_idx = 0;
    size_t target_idx = 0;
    // Sources a, c against targets b, c give a alone, then b alone, then the pair c.
    while (source_idx < sources.size() || target_idx < targets.size()) {
      if (ClosingDown())
        return false;
      auto result = std::make_unique<TCompareResult>();
      result->SetResultParent(&ParentResult);
      if (source_idx < sources.size())
        result->SetSource(sources[source_idx].Object);
      if (target_idx < targets.size())
        result->SetTarget(targets[target_idx].Object);
      // Both heads are set provisionally, then the one with the greater key is taken out again and
      // waits for a later pass.
      if (result->Source() && result->Target()) {
        const int order = CompareKeys(sources[source_idx].Key, targets[target_idx].Key);
        if (order < 0)
          result->SetTarget(nullptr);
        else if (order > 0)
          result->SetSource(nullptr);
      }
      const bool compared = permissions ? ComparePermissionEntry(*result, TargetList)
                                        : CompareItems(*result, "");
      if (!compared)
        return false;
      // The sides left in the result decide which index moves. At least one is set on each pass,
      // so the loop comes to an end.
      if (result->Source())
        ++source_idx;
      if (result->Target())
        ++target_idx;
      if (result->Status() != TObjectStatus::osSame) {
        result->SubPropertyModified = true;
        Changed = true;
      }
      // Equal entries join the group too; only the others mark the parent as changed.
      group.AddResult(std::move(result));
    }
    return true;
  } catch (const std::exception& error) {
    FErrorMsg = error.what();
    return false;
  }
}

} // namespace orv
