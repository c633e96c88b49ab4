#pragma once
// THistoryItem and THistoryList: the projects run recently, kept in the history file.

#include "core/collection.h"

#include <cstdint>
#include <string>

namespace orv {

class THistoryItem : public TCollectionItem {
  ORV_CLASS(THistoryItem, TCollectionItem)
public:
  THistoryItem() = default;

  /// The ID of the project list entry.
  int32_t PID = -1;
  std::string HistoryName;
  TDateTime LastUsed = 0;
  int32_t Frequency = 0;
  /// The ordinal of the entry's project type.
  int32_t ProjectType = -1;
  std::string ProjectDesc;
};

class THistoryList : public TBaseCollection {
  ORV_CLASS(THistoryList, TBaseCollection)
public:
  THistoryList() : TBaseCollection(THistoryItem::StaticClass()) {}

  THistoryItem* Add() { return static_cast<THistoryItem*>(TCollection::Add()); }
  THistoryItem* GetItem(int Index) const { return ItemAs<THistoryItem>(Index); }
  /// The first item with that PID, or nil.
  THistoryItem* FindByID(int32_t Value) const;
  /// Renames the item of that PID when its name differs ignoring ASCII case; false otherwise.
  bool UpdateHistoryNameByID(int32_t Value, const std::string& AHistoryName);
  /// By LastUsed, 0 counting as now; equal times are not ordered further.
  void Sort(bool Ascending);

  static constexpr const char* kRootName = "HistoryList";
  static constexpr const char* kFileName = "LarchProjectHistory.xml";
};

/// The current local time as a TDateTime.
TDateTime NowDateTime();

} // namespace orv
