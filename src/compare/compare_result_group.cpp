/*
 * Holds compared results behind one list pointer that either owns its entries or only refers to
 * entries owned elsewhere. Which of the two applies is fixed at construction: the owning
 * constructor also keeps a typed pointer to the list, and adding an owned result depends on that
 * pointer being set. The totals are a snapshot, so they go stale when results are added or change
 * status, until CalcTotals runs again.
 */
#include "compare/compare_result_group.h"

#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TCompareResultGroup)
void TCompareResultGroup::DeclareProperties(TClassBuilder<TCompareResultGroup>& B) {
  B.Prop("ObjectType", &TCompareResultGroup::ObjectType, &TCompareResultGroup::SetObjectType);
  B.ReadOnly("Results", &TCompareResultGroup::GetResults);
  B.Field("Modified", &TCompareResultGroup::Modified);
  B.Field("Expanded", &TCompareResultGroup::Expanded).Public();
  B.Field("TotalDifferent", &TCompareResultGroup::TotalDifferent).Public();
  B.Field("TotalNotInTarget", &TCompareResultGroup::TotalNotInTarget).Public();
  B.Field("TotalNotInSource", &TCompareResultGroup::TotalNotInSource).Public();
  B.Field("TotalSame", &TCompareResultGroup::TotalSame).Public();
  B.Field("TotalModified", &TCompareResultGroup::TotalModified).Public();
  B.Field("ColNamesList", &TCompareResultGroup::ColNamesList);
  B.Field("ObjectTypeID", &TCompareResultGroup::ObjectTypeID);
  B.Field("NotSupportedGroup", &TCompareResultGroup::NotSupportedGroup);
}

TCompareResultGroup::TCompareResultGroup() {
  auto owned = std::make_unique<TBaseList>("CompareResults", TCompareResult::StaticClass());
  // The raw pointer is taken before the move and stays valid, because moving a unique_ptr leaves
  // the list at the same address.
  FOwned = owned.get();
  FResults = std::move(owned);
}

// FOwned keeps its nullptr default here, which is what makes AddResult throw.
TCompareResultGroup::TCompareResultGroup(std::unique_ptr<TBaseViewList> References)
    : FResults(std::move(References)) {}

TCompareResultGroup::TCompareResultGroup(std::string AObjectType) : TCompareResultGroup() {
  FObjectType = std::move(AObjectType);
}

TCompareResultGroup::~TCompareResultGroup() { FResults->Clear(); }

TCompareResult& TCompareResultGroup::AddResult(std::unique_ptr<TCompareResult> Result) {
  if (!FOwned)
    throw std::logic_error("a working group of " + FObjectType +
                           " results refers to results that other groups own");
  // Result must not be null. The reference is taken first because Result is empty after the move.
  TCompareResult& added = *Result;
  FOwned->Add(std::move(Result));
  return added;
}

ORV_IMPLEMENT_CLASS(TCompareResultWorkGroup)
void TCompareResultWorkGroup::DeclareProperties(TClassBuilder<TCompareResultWorkGroup>&) {}

TCompareResultWorkGroup::TCompareResultWorkGroup()
    : TCompareResultGroup(
          std::make_unique<TBaseViewList>("CompareResults", TCompareResult::StaticClass())) {}

TCompareResultWorkGroup::~TCompareResultWorkGroup() = default;

void TCompareResultWorkGroup::AddReference(TCompareResult& Result) {
  // The list is the view list this group was made with.
  static_cast<TBaseViewList&>(Results()).Add(&Result);
}

// TotalDifferent overlaps the other counters: one same, two modified and one osColOrderDiffers
// result give TotalSame 1, TotalModified 2 and TotalDifferent 3.
void TCompareResultGroup::CalcTotals() {
  TotalDifferent = TotalModified = TotalNotInTarget = TotalNotInSource = TotalSame = 0;
  for (int result_idx = 0; result_idx < FResults->Count(); ++result_idx) {
    const TCompareResult* result = Result(result_idx);
    if (!result)
      continue;
    switch (result->Status()) {
    case TObjectStatus::osSame:
      ++TotalSame;
      break;
    case TObjectStatus::osAdded:
      ++TotalNotInSource;
      break;
    case TObjectStatus::osDeleted:
      ++TotalNotInTarget;
      break;
    case TObjectStatus::osModified:
      ++TotalModified;
      break;
    // This status has no counter of its own and shows up only in TotalDifferent below.
    case TObjectStatus::osColOrderDiffers:
      break;
    }
    if (result->Status() != TObjectStatus::osSame)
      ++TotalDifferent;
  }
}

} // namespace orv
