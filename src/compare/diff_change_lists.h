#pragma once
// The side-by-side change lists that both list differences fill from their results: one line
// per result on each side, the original line at the result's index, blank where that side is
// absent or the position lies outside the list.

#include "compare/sequence_diff.h"
#include "core/string_list.h"

#include <vector>

namespace orv {

template <class TResult>
void FillDiffChangeLists(const std::vector<TResult>& Compares, bool ZeroOffset,
                         const TStringList& OriginalSrc, TStringList& SrcList,
                         const TStringList& OriginalTgt, TStringList& TgtList) {
  auto append = [](const TStringList& Original, int Position, TStringList& Into) {
    if (Position < 0 || Position >= Original.Count()) {
      Into.AddObject(std::string(), nullptr);
      return;
    }
    Into.AddObject(Original[Position], Original.Objects(Position));
  };
  const int shift = ZeroOffset ? 0 : 1;
  for (const TResult& result : Compares) {
    if (result.Kind == TChangeKind::ckDelete)
      SrcList.AddObject(std::string(), nullptr);
    else
      append(OriginalSrc, result.SrcIndex - shift, SrcList);
    if (result.Kind == TChangeKind::ckAdd)
      TgtList.AddObject(std::string(), nullptr);
    else
      append(OriginalTgt, result.TgtIndex - shift, TgtList);
  }
}

} // namespace orv
