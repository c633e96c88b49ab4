#pragma once
// The engine's index of its make list: the first make item per kind, name and owner form, so
// that the lookups keep their first-match answers without scanning the list.

#include "script/make_script_engine.h"

#include <string>
#include <unordered_map>

namespace orv {

struct TMakeScriptEngine::TMakeIndex {
  /// kind, name and owner form (mapped with Reverse) of the item's object.
  std::unordered_map<std::string, TMakeItem*> ByObject;
  /// Tables by name and owner form of their source, and of their target.
  std::unordered_map<std::string, TMakeItem*> TableBySource;
  std::unordered_map<std::string, TMakeItem*> TableByTarget;
  /// Objects a selected make item drops: kind, owner and name.
  std::unordered_map<std::string, bool> Dropped;
  std::size_t Size = 0;

  static std::string Key(int Kind, const std::string& Name, const std::string& Owner) {
    std::string key = std::to_string(Kind);
    key += '\x1f';
    key += Name;
    key += '\x1f';
    key += Owner;
    return key;
  }
};

} // namespace orv
