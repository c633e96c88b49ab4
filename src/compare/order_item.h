#pragma once
// TOrderItem: one matched pair of objects (either side may be absent), and the orders in which
// matched pairs are listed.

#include <vector>

namespace orv {

class TBasicObject;

struct TOrderItem {
  const TBasicObject* Source = nullptr;
  const TBasicObject* Target = nullptr;

  /// The object the pair stands for: its source, else its target.
  const TBasicObject* Object() const { return Source ? Source : Target; }
};

/// By sort name and sort owner ("name owner"), case ignored under the user's locale; 0 when
/// either pair stands for no TBaseObject.
int SortOrderItemNameOwner(const TOrderItem& Item1, const TOrderItem& Item2);
/// Pairs stably sorted by SortOrderItemNameOwner, each pair's text made once.
void SortByNameOwner(std::vector<TOrderItem>& Pairs);
/// Indexes by type ordinal and name, constraints likewise, foreign keys by key name, case
/// ignored; pairs of mixed kinds compare as 0.
int SortOrderItemTypeName(const TOrderItem& Item1, const TOrderItem& Item2);
/// Pairs stably sorted by SortOrderItemTypeName, each pair's texts made once.
void SortByTypeName(std::vector<TOrderItem>& Pairs);

} // namespace orv
