#pragma once
// TCompareResultGroup: the results of one compared object list, with their totals; and
// TCompareResultWorkGroup, a group that only refers to results that other groups own.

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
  /// The results; an ordinary group owns them, a working group only refers to them.
  TCustomList& Results() const { return *FResults; }
  TCustomList* GetResults() const { return FResults.get(); }
  /// Appends a result and takes ownership; throws std::logic_error on a working group, whose
  /// results belong to other groups.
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

protected:
  /// A working group over References, which owns none of its results.
  explicit TCompareResultGroup(std::unique_ptr<TBaseViewList> References);

private:
  std::string FObjectType;
  std::unique_ptr<TCustomList> FResults;
  /// FResults when the group owns its results; nullptr for a working group.
  TBaseList* FOwned = nullptr;
};

/// A group that gathers, for one piece of work, results that other groups own; it frees none.
class TCompareResultWorkGroup : public TCompareResultGroup {
  ORV_CLASS(TCompareResultWorkGroup, TCompareResultGroup)
public:
  TCompareResultWorkGroup();
  ~TCompareResultWorkGroup() override;

  /// Appends a reference to Result, which must outlive the group.
  void AddReference(TCompareResult& Result);
};

} // namespace orv
