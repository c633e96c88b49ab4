#include "compare/graph_depend_sorter.h"

namespace orv {

TDependSorter3::TDependSorter3(const TBaseList* SourceDependents,
                               const TBaseList* TargetDependents, const TStringList* SchemaList,
                               TLoadType ConvertTo)
    : TDependSorter2(SourceDependents, TargetDependents, SchemaList, ConvertTo) {}

TDependSorter3::~TDependSorter3() = default;

void TDependSorter3::MakeCreate() { TDependSorter2::MakeCreate(); }
void TDependSorter3::MakeDrop() { TDependSorter2::MakeDrop(); }

std::vector<TDependSorter3RawEdge> TDependSorter3::BuildRawEdges(const TBaseList*, bool) const {
  return {};
}

void TDependSorter3::OrderGraph(bool) {}

} // namespace orv
