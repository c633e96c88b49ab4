#include "compare/order_item.h"
#include "compare/class_cast.h"

#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"

#include <fmt/format.h>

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

int SortOrderItemTypeName(const TOrderItem& Item1, const TOrderItem& Item2) {
  const auto texts = TypeNameTexts(Item1.Object(), Item2.Object());
  if (!texts)
    return 0;
  return AnsiCompareText(texts->first, texts->second);
}

} // namespace orv
