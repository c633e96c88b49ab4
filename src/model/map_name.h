#pragma once
// TMapName: the owner and object name pairs (source name to target name) that the definition
// mapper applies when it rewrites definitions for the other side.

#include "core/collection.h"

#include <string>

namespace orv {

class TMapNameItem : public TCollectionItem {
  ORV_CLASS(TMapNameItem, TCollectionItem)
public:
  TMapNameItem() = default;
  std::string SrcName;
  std::string TgtName;
  void Assign(const TPersistent* Source) override;
};

class TMapName : public TCollection {
  ORV_CLASS(TMapName, TCollection)
public:
  explicit TMapName(TComponent* AOwner = nullptr);
  TMapNameItem* Add() { return static_cast<TMapNameItem*>(TCollection::Add()); }
  TMapNameItem* Item(int Index) const { return ItemAs<TMapNameItem>(Index); }
  /// Replaces the pairs by a copy of Source's; a nil Source clears them.
  void Assign(const TPersistent* Source) override;

private:
  TComponent* FOwner;
};

} // namespace orv
