// Indexes, constraints and foreign keys: paired by name, then, where the options say names are
// server-made and to be ignored, by their column lists. Both passes find partners through
// keyed lookups, so a table with many keys pairs them in linear time.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"
#include "compare/name_fold.h"

#include "core/trace_ids.h"

#include "compare/value_normalise.h"

#include "core/text_compare.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/constraint_object.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/table.h"
#include "project/schema_option_families.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

namespace orv {

namespace {

std::vector<const TConstraintObject*> KeyMembers(const TBaseList& List,
                                                 const std::string& ListName) {
  std::vector<const TConstraintObject*> members;
  members.reserve(List.Count());
  for (TObject* item : List)
    if (const auto* member = ClassCast<TConstraintObject>(item))
      members.push_back(member);
  // One member is in order already; the sort would still take a buffer for it.
  if (ListName == "Indexes" || members.size() < 2)
    return members;
  const bool constraints = ListName == "Constraints" || ListName == "CheckConstraints";
  std::stable_sort(members.begin(), members.end(),
                   [constraints](const TConstraintObject* A, const TConstraintObject* B) {
                     return constraints ? TConstraint::SortConstraintName(A, B) < 0
                                        : TForeignKey::ForeignKeySort(A, B) < 0;
                   });
  return members;
}

/// The column list of a key as one text, for the lookup of the column pass.
std::string ColumnsKey(const TBaseList& Columns, bool Fold, bool WithSortDir) {
  std::string key;
  for (TObject* item : Columns) {
    const auto* column = ClassCast<TConstraintCol>(item);
    if (!column) {
      key += "\x01?";
      continue;
    }
    key += (Fold ? FoldLower(column->ColName) : column->ColName);
    key += '\x01' + std::to_string(column->ColPos);
    if (WithSortDir)
      key += '\x01' + std::to_string(Ord(column->SortDir));
    key += '\x02';
  }
  return key;
}

/// The clause of a check whose name the server made, white space runs as one blank; empty for
/// any other member. Such names differ from one database to the next, the clause does not.
std::string GeneratedCheckKey(const TConstraintObject& Member) {
  const auto* check = ClassCast<TConstraint>(&Member);
  if (!check || check->ConstraintType != TConstraintType::ctCheck || !check->SystemGeneratedName)
    return {};
  std::string key;
  bool blank = false;
  for (char c : check->CheckClause) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = !key.empty();
      continue;
    }
    if (blank)
      key += ' ';
    blank = false;
    key += c;
  }
  return key.empty() ? key : '\x01' + key;
}

} // namespace

bool TCompareEngine::MatchIndexesConstraintsAndForeignKeys(const TBaseList& SourceList,
                                                           const TBaseList& TargetList,
                                                           std::vector<TOrderItem>& Pairs) {
  const bool fold = FCompareOptions && FCompareOptions->IgnoreObjectNameCase;
  if (ClosingDown())
    return false;
  if (SourceList.Empty() && TargetList.Empty())
    return true;
  const std::string& list_name = SourceList.ListName;
  const std::vector<const TConstraintObject*> members_a = KeyMembers(SourceList, list_name);
  const std::vector<const TConstraintObject*> members_b = KeyMembers(TargetList, list_name);
  std::vector<bool> used_b(members_b.size(), false);

  // Name pass: the first remaining target member of the same clean name. A table has a few
  // keys: their names are looked through in order, and only long lists get a lookup table.
  std::vector<std::string> names_b;
  names_b.reserve(members_b.size());
  for (const TConstraintObject* member : members_b)
    names_b.push_back(CleanConstraintName(member->GetCompareName(), fold));
  constexpr size_t kScannedKeys = 16;
  std::unordered_map<std::string, std::vector<size_t>> by_name;
  if (names_b.size() > kScannedKeys)
    for (size_t b_idx = 0; b_idx < names_b.size(); ++b_idx)
      by_name[names_b[b_idx]].push_back(b_idx);
  auto first_unused_named = [&](const std::string& Name) -> std::optional<size_t> {
    if (names_b.size() <= kScannedKeys) {
      for (size_t b_idx = 0; b_idx < names_b.size(); ++b_idx)
        if (!used_b[b_idx] && names_b[b_idx] == Name)
          return b_idx;
      return std::nullopt;
    }
    auto found = by_name.find(Name);
    if (found != by_name.end())
      for (size_t b_idx : found->second)
        if (!used_b[b_idx])
          return b_idx;
    return std::nullopt;
  };
  std::vector<const TConstraintObject*> left_a;
  for (const TConstraintObject* member : members_a) {
    if (ClosingDown())
      return false;
    const std::optional<size_t> partner =
        first_unused_named(CleanConstraintName(member->GetCompareName(), fold));
    if (!partner) {
      left_a.push_back(member);
      continue;
    }
    used_b[*partner] = true;
    Pairs.push_back({member, members_b[*partner]});
  }

  // Clause pass: checks named by the server on both sides pair by their clause.
  {
    std::unordered_map<std::string, std::vector<size_t>> by_clause;
    for (size_t b_idx = 0; b_idx < members_b.size(); ++b_idx)
      if (!used_b[b_idx])
        if (std::string key = GeneratedCheckKey(*members_b[b_idx]); !key.empty())
          by_clause[key].push_back(b_idx);
    if (!by_clause.empty()) {
      std::vector<const TConstraintObject*> still_left;
      for (const TConstraintObject* member : left_a) {
        bool paired = false;
        if (auto found = by_clause.find(GeneratedCheckKey(*member)); found != by_clause.end())
          for (size_t b_idx : found->second)
            if (!used_b[b_idx]) {
              used_b[b_idx] = true;
              Pairs.push_back({member, members_b[b_idx]});
              paired = true;
              break;
            }
        if (!paired)
          still_left.push_back(member);
      }
      left_a.swap(still_left);
    }
  }

  const bool foreign_keys = list_name == "Foreign Keys";
  const bool ignore_names =
      FTableOptions && (foreign_keys ? FTableOptions->IgnoreForeignKeyNames
                                     : FTableOptions->IgnoreIndexAndConstraintNames);
  if (!ignore_names) {
    for (const TConstraintObject* member : left_a)
      Pairs.push_back({member, nullptr});
  } else {
    // Column pass: keys whose columns (and, for foreign keys, referenced columns) match. The
    // lookup by column text only finds the candidates; ConstraintColsDiffer decides. A foreign
    // key's columns have no order of their own, so their direction is left out.
    auto columns_key = [&](const TConstraintObject& Member) {
      const auto* fk = ClassCast<TForeignKey>(&Member);
      std::string key = ColumnsKey(Member.Columns(), fold, /*WithSortDir=*/!fk);
      if (fk)
        key += '\x03' + ColumnsKey(fk->References(), fold, /*WithSortDir=*/false);
      return key;
    };
    std::unordered_map<std::string, std::vector<size_t>> by_columns;
    for (size_t b_idx = 0; b_idx < members_b.size(); ++b_idx)
      if (!used_b[b_idx])
        by_columns[columns_key(*members_b[b_idx])].push_back(b_idx);
    for (const TConstraintObject* member : left_a) {
      if (ClosingDown())
        return false;
      const TConstraintObject* partner = nullptr;
      auto found = by_columns.find(columns_key(*member));
      if (found != by_columns.end())
        for (size_t b_idx : found->second)
          if (!used_b[b_idx] && SameKeyColumns(*member, *members_b[b_idx])) {
            used_b[b_idx] = true;
            partner = members_b[b_idx];
            break;
          }
      Pairs.push_back({member, partner});
    }
  }
  for (size_t b_idx = 0; b_idx < members_b.size(); ++b_idx)
    if (!used_b[b_idx])
      Pairs.push_back({nullptr, members_b[b_idx]});
  SortByTypeName(Pairs);
  return true;
}

bool TCompareEngine::SameKeyColumns(const TConstraintObject& A, const TConstraintObject& B) const {
  const auto* key_a = ClassCast<TForeignKey>(&A);
  const auto* key_b = ClassCast<TForeignKey>(&B);
  // Indexes and constraints with sort direction, foreign keys without.
  if (ConstraintColsDiffer(A.Columns(), B.Columns(), /*WithSortDir=*/!key_a && !key_b))
    return false;
  if (!key_a || !key_b)
    return true;
  return !ConstraintColsDiffer(key_a->References(), key_b->References(), /*WithSortDir=*/false);
}

void TCompareEngine::CheckReferencedTable(TCompareResult& Result) const {
  const auto* key_s = ClassCast<TForeignKey>(Result.Source());
  const auto* key_t = ClassCast<TForeignKey>(Result.Target());
  if (!key_s || !key_t)
    return;
  const TBaseTable* table_a = key_s->RefTable;
  const TBaseTable* table_b = key_t->RefTable;
  // Texts equal as they stand need no normalising where both sides are treated alike.
  auto differ = [&](const std::string& Source, const std::string& Target,
                    const std::string& Prop) {
    if (Source == Target && SidesNormaliseAlike(Prop, ""))
      return false;
    return NormalizeCompareValue(Source, Prop, "", nullptr, TCompareSide::csSource) !=
           NormalizeCompareValue(Target, Prop, "", nullptr, TCompareSide::csTarget);
  };
  static const std::string kName = "Name";
  static const std::string kOwner = "Owner";
  auto names_differ = [&] { return differ(table_a->SortName(), table_b->SortName(), kName); };
  if (!IgnoreOwners && table_a) {
    if (!table_b)
      return;
    const bool owners_differ = differ(table_a->SortOWner(), table_b->SortOWner(), kOwner);
    if (owners_differ || names_differ())
      Result.SetStatus(TObjectStatus::osModified);
    return;
  }
  if (table_a && table_b && names_differ())
    Result.SetStatus(TObjectStatus::osModified);
}

bool TCompareEngine::CompareKeyList(const TBaseList& SourceList, const TBaseList& TargetList,
                                    TCompareResult& ParentResult, bool& Changed,
                                    const std::string& ListName) {
  AddTrace(4440);
  if (ClosingDown())
    return false;
  try {
    TCompareResultGroup& group =
        ParentResult.AddGroup(std::make_unique<TCompareResultGroup>(SourceList.ListName));
    std::vector<TOrderItem> pairs;
    if (!MatchIndexesConstraintsAndForeignKeys(SourceList, TargetList, pairs))
      return false;
    for (const TOrderItem& pair : pairs) {
      if (ClosingDown())
        return false;
      auto result = std::make_unique<TCompareResult>();
      result->SetResultParent(&ParentResult);
      result->SetSource(pair.Source);
      result->SetTarget(pair.Target);
      if (!CompareItems(*result, group.ObjectType()))
        return false;
      if (result->Status() == TObjectStatus::osSame && ListName == "Foreign Keys")
        CheckReferencedTable(*result);
      if (result->Status() != TObjectStatus::osSame) {
        result->ConstraintModified = true;
        if (result->Status() != TObjectStatus::osColOrderDiffers)
          Changed = true;
      }
      group.AddResult(std::move(result));
    }
    return true;
  } catch (const std::exception& error) {
    FErrorMsg = error.what();
    return false;
  }
}

} // namespace orv
