#include "model/constraint.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_CLASS(TConstraint)
void TConstraint::DeclareProperties(TClassBuilder<TConstraint>& B) {
  B.Field("ConstraintName", &TConstraint::ConstraintName).NotCompared();
  B.Field("ConstraintType", &TConstraint::ConstraintType);
  B.Field("IsClustered", &TConstraint::IsClustered);
  B.Field("CheckClause", &TConstraint::CheckClause);
  B.Field("Disabled", &TConstraint::Disabled);
}

void TConstraint::SetTableView(TObject* TableViewObject, TObject*) {
  if (auto* owner = dynamic_cast<TBaseObject*>(TableViewObject))
    InTable = owner;
}

std::string TConstraint::GetConstraintGroup() const {
  return ConstraintGroup == DefaultFileGroup ? "" : ConstraintGroup;
}

int TConstraint::SortConstraint(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TConstraint*>(Item1);
  const auto* b = dynamic_cast<const TConstraint*>(Item2);
  if (!a || !b)
    return 0;
  auto key = [](const TConstraint& c) {
    return fmt::format("{:2d} {}", Ord(c.ConstraintType), c.ConstraintName);
  };
  return CompareSortKeys(key(*a), key(*b));
}

int TConstraint::SortConstraintName(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TConstraint*>(Item1);
  const auto* b = dynamic_cast<const TConstraint*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->GetCompareName(), b->GetCompareName());
}

} // namespace orv
