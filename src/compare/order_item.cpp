#include "compare/order_item.h"
#include "compare/class_cast.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

namespace orv {

int SortOrderItemNameOwner(const TOrderItem& Item1, const TOrderItem& Item2) {
  const auto* object1 = ClassCast<TBaseObject>(Item1.Object());
  const auto* object2 = ClassCast<TBaseObject>(Item2.Object());
  if (!object1 || !object2)
    return 0;
  return AnsiCompareText(fmt::format("{} {}", object1->SortName(), object1->SortOWner()),
                         fmt::format("{} {}", object2->SortName(), object2->SortOWner()));
}

static std::optional<std::pair<std::string, std::string>> TypeNameTexts(const TBasicObject* A,
                                                                       const TBasicObject* B) {
  const auto* index1 = ClassCast<TIndex>(A);
  const auto* index2 = ClassCast<TIndex>(B);
  if (index1 && index2)
    return std::pair{fmt::format("{} {}", Ord(index1->IndexType), index1->IndexName()),
                     fmt::format("{} {}", Ord(index2->IndexType), index2->IndexName())};
  const auto* constraint1 = ClassCast<TConstraint>(A);
  const auto* constraint2 = ClassCast<TConstraint>(B);
  if (constraint1 && constraint2)
    return std::pair{
        fmt::format("{} {}", Ord(constraint1->ConstraintType), constraint1->ConstraintName),
        fmt::format("{} {}", Ord(constraint2->ConstraintType), constraint2->ConstraintName)};
  const auto* key1 = ClassCast<TForeignKey>(A);
  const auto* key2 = ClassCast<TForeignKey>(B);
  if (key1 && key2)
    return std::pair{key1->KeyName, key2->KeyName};
  return std::nullopt;
}

namespace {

/// The texts a pair is sorted by, one for each kind its object is (an object may be more than
/// one): two pairs compare by the texts of the first kind both are, in SortOrderItemTypeName's
/// order of kinds.
struct TTypeNameKey {
  std::optional<std::string> Index, Constraint, ForeignKey;
  TOrderItem Pair;
};

TTypeNameKey TypeNameKey(const TOrderItem& Pair) {
  TTypeNameKey key{{}, {}, {}, Pair};
  const TBasicObject* object = Pair.Object();
  // The texts SortOrderItemTypeName formats, "<type ordinal> <name>", built without a format.
  if (const auto* index = ClassCast<TIndex>(object))
    key.Index = std::to_string(Ord(index->IndexType)) + ' ' + index->IndexName();
  if (const auto* constraint = ClassCast<TConstraint>(object))
    key.Constraint =
        std::to_string(Ord(constraint->ConstraintType)) + ' ' + constraint->ConstraintName;
  if (const auto* foreign_key = ClassCast<TForeignKey>(object))
    key.ForeignKey = foreign_key->KeyName;
  return key;
}

int CompareTypeNameKeys(const TTypeNameKey& A, const TTypeNameKey& B) {
  if (A.Index && B.Index)
    return AnsiCompareText(*A.Index, *B.Index);
  if (A.Constraint && B.Constraint)
    return AnsiCompareText(*A.Constraint, *B.Constraint);
  if (A.ForeignKey && B.ForeignKey)
    return AnsiCompareText(*A.ForeignKey, *B.ForeignKey);
  return 0;
}

} // namespace

void SortByTypeName(std::vector<TOrderItem>& Pairs) {
  if (Pairs.size() < 2)
    return;
  std::vector<TTypeNameKey> keyed;
  keyed.reserve(Pairs.size());
  for (const TOrderItem& pair : Pairs)
    keyed.push_back(TypeNameKey(pair));
  std::stable_sort(keyed.begin(), keyed.end(), [](const TTypeNameKey& A, const TTypeNameKey& B) {
    return CompareTypeNameKeys(A, B) < 0;
  });
  for (size_t pair_idx = 0; pair_idx < keyed.size(); ++pair_idx)
    Pairs[pair_idx] = keyed[pair_idx].Pair;
}

int SortOrderItemTypeName(const TOrderItem& Item1, const TOrderItem& Item2) {
  const auto texts = TypeNameTexts(Item1.Object(), Item2.Object());
  if (!texts)
    return 0;
  return AnsiCompareText(texts->first, texts->second);
}

} // namespace orv
