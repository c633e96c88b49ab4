#pragma once
// TDependSorter3: the dependency sorter the system creates. It orders one side's results as a
// graph: the dependency rows projected onto the results, cycles broken by deferring their
// weakest edge, a topological order from a ready heap, with a status, counters and diagnostics.

#include "compare/depend_sorter.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

ORV_ENUM(TDependSorter3Status, ds3NotRun, ds3Success, ds3SuccessWithDeferredEdges, ds3Failed)

/// One dependency row as keys: RequiredKey must come first on this side, DependentKey after.
struct TDependSorter3RawEdge {
  std::string RequiredKey;
  std::string DependentKey;
  TDepType DependType = TDepType::dtStd;
};

/// An internal inconsistency of a graph ordering, naming the stage it happened in.
class EDependSorter3 : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TDependSorter3 : public TDependSorter2 {
public:
  TDependSorter3(const TBaseList* SourceDependents, const TBaseList* TargetDependents,
                 const TStringList* SchemaList, TLoadType ConvertTo);
  ~TDependSorter3() override;

  /// Orders the side's results as a graph into FinalList. Cancelled: ds3Failed and nothing
  /// published. Throws EDependSorter3 on an internal inconsistency (Status stays ds3NotRun).
  void MakeCreate() override;
  void MakeDrop() override;

  TDependSorter3Status Status() const { return FStatus; }
  bool Successful() const {
    return FStatus == TDependSorter3Status::ds3Success ||
           FStatus == TDependSorter3Status::ds3SuccessWithDeferredEdges;
  }
  int32_t CycleBreakCount() const { return FCycleBreakCount; }
  int32_t HardCycleBreakCount() const { return FHardCycleBreakCount; }
  const std::vector<TDependSorter3RawEdge>& CreateGraphEdges() const { return FCreateGraphEdges; }
  /// The strength of an edge between results of the two classes (either may be nullptr):
  /// below 100 it is soft and may be deferred to break a cycle.
  static int32_t EdgeStrength(TDepType DependType, bool Direct, const TClass* Referencing,
                              const TClass* Referenced);
  const std::vector<TDependSorter3RawEdge>& DropGraphEdges() const { return FDropGraphEdges; }

private:
  class TRun;
  friend class TRun;

  std::vector<TDependSorter3RawEdge> BuildRawEdges(const TBaseList* Dependents,
                                                   bool FromTarget) const;
  void OrderGraph(bool IsDrop);

  std::vector<TDependSorter3RawEdge> FCreateGraphEdges;
  std::vector<TDependSorter3RawEdge> FDropGraphEdges;
  TDependSorter3Status FStatus = TDependSorter3Status::ds3NotRun;
  int32_t FCycleBreakCount = 0;
  int32_t FHardCycleBreakCount = 0;
};

} // namespace orv
