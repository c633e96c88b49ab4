#include "compare/order_item.h"
#include "compare/class_cast.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"


#include <algorithm>
#include <optional>
#include <string>

namespace orv {

/// The text SortOrderItemNameOwner compares: "name owner" of the object the pair stands for;
/// nothing when that is no TBaseObject.
static std::optional<std::string> NameOwnerText(const TOrderItem& Item) {
  const auto* object = ClassCast<TBaseObject>(Item.Object());
  if (!object)
    return std::nullopt;
  std::string text = object->SortName();
  text += ' ';
  text += object->SortOWner();
  return text;
}

int SortOrderItemNameOwner(const TOrderItem& Item1, const TOrderItem& Item2) {
  const std::optional<std::string> text1 = NameOwnerText(Item1);
  const std::optional<std::string> text2 = NameOwnerText(Item2);
  if (!text1 || !text2)
    return 0;
  return AnsiCompareText(*text1, *text2);
}

void SortByNameOwner(std::vector<TOrderItem>& Pairs) {
  if (Pairs.size() < 2)
    return;
  // The sort texts are made once per pair, not once per comparison; a pair that stands for no
  // TBaseObject compares as equal to every other, as the comparer says.
  std::vector<std::pair<std::optional<std::string>, TOrderItem>> keyed;
  keyed.reserve(Pairs.size());
  for (const TOrderItem& pair : Pairs)
    keyed.emplace_back(NameOwnerText(pair), pair);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) {
    return A.first && B.first && AnsiCompareText(*A.first, *B.first) < 0;
  });
  for (size_t pair_idx = 0; pair_idx < keyed.size(); ++pair_idx)
    Pairs[pair_idx] = keyed[pair_idx].second;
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
  return CompareTypeNameKeys(TypeNameKey(Item1), TypeNameKey(Item2));
}

} // namespace orv
