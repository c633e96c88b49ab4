// The level ordering of the base dependency sorter.
#include "compare/depend_sorter.h"

namespace orv {

void TDependSorter2::ScanCreate() {}
void TDependSorter2::ScanDrop() {}
void TDependSorter2::KeyScanNew(TDependSortResult&) {}
std::vector<TDependSortResult*> TDependSorter2::FindDepend(const std::string&, int, bool) {
  return {};
}
void TDependSorter2::PropagateLevels(TDependSortResult&, int, bool) {}
void TDependSorter2::ReorderBySourceDependencies() {}
std::vector<TDependSortResult*> TDependSorter2::ScanOrder(bool) const { return {}; }

void TDependSorter2::PublishLevels(bool IsDrop) {
  FSortedList.clear();
  for (auto& result : FExclusionList)
    FSortedList.push_back(std::move(result));
  FExclusionList.clear();
  TSide& side = Side(IsDrop);
  for (auto& result : side.Owned)
    FSortedList.push_back(std::move(result));
  side.Clear();
  SortFinalList();
}

} // namespace orv
