#pragma once
// TTriggerMap: the events of the trigger being converted, one item per event, with the
// trigger's name and the table it fires on.

#include <string>
#include <vector>

namespace orv {

struct TTriggerMapItem {
  /// The event word in upper case (INSERT, UPDATE, DELETE).
  std::string Event;
  bool Ignore = false;
  /// The timing word of the trigger (AFTER, INSTEAD OF, BEFORE).
  std::string Timing;
};

class TTriggerMap {
public:
  TTriggerMapItem& Add() { return FItems.emplace_back(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TTriggerMapItem& Items(int Index) { return FItems.at(static_cast<size_t>(Index)); }
  const TTriggerMapItem& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  void Clear() { FItems.clear(); }

  std::string TriggerName;
  /// The table the trigger fires on.
  std::string TargetName;

private:
  std::vector<TTriggerMapItem> FItems;
};

} // namespace orv
