#pragma once
// TCompareResultGroup: the results of one compared object list, with their totals.

#include "compare/compare_result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orv {

class TCompareResultGroup : public TPersistent {
  ORV_CLASS(TCompareResultGroup, TPersistent)
public:
  TCompareResultGroup();
  explicit TCompareResultGroup(std::string AObjectType);
  ~TCompareResultGroup() override;

  /// The list name of the compared list.
  const std::string& ObjectType() const { return FObjectType; }
  void SetObjectType(std::string Value) { FObjectType = std::move(Value); }
  TBaseList& Results() const { return *FResults; }
  TBaseList* GetResults() const { return FResults.get(); }
  /// Appends a result; the group owns it unless its list's owns-objects switch is off.
  TCompareResult& AddResult(std::unique_ptr<TCompareResult> Result);
  /// The result at Index; nullptr when the entry is no TCompareResult.
  TCompareResult* Result(int Index) const { return FResults->As<TCompareResult>(Index); }

  /// Recounts the five totals from the current results.
  void CalcTotals();
  int GetResultCount() const { return FResults->Count(); }
  /// Whether a result was one-sided, as the last CalcTotals counted.
  bool HasColDifference() const { return TotalNotInTarget > 0 || TotalNotInSource > 0; }

  bool Modified = false;
  bool Expanded = false;
  bool ColNamesList = false;
  bool NotSupportedGroup = false;
  int32_t ObjectTypeID = 0;
  int32_t TotalDifferent = 0;
  int32_t TotalNotInTarget = 0;
  int32_t TotalNotInSource = 0;
  int32_t TotalSame = 0;
  int32_t TotalModified = 0;

private:
  std::string FObjectType;
  std::unique_ptr<TBaseList> FResults;
};

} // namespace orv
