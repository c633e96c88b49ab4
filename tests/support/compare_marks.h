#pragma once
// The properties the compare walk skips for an object, as tests read them.

#include "core/rtti.h"

#include <set>
#include <string>

namespace orv {

/// The names of Object's published properties that the compare walk does not look at.
inline std::set<std::string> SkippedProperties(const TObject& Object) {
  std::set<std::string> names;
  const auto& props = Object.ClassType().PublishedProperties();
  for (size_t slot = 0; slot < props.size(); ++slot)
    if (!Object.ClassType().IsCompared(slot, Object))
      names.insert(props[slot]->Name());
  return names;
}

/// Whether the compare walk looks at Object's published property Name (false when it has none).
inline bool IsCompared(const TObject& Object, const std::string& Name) {
  const int slot = Object.ClassType().PublishedIndexOf(Name);
  return slot >= 0 && Object.ClassType().IsCompared(static_cast<size_t>(slot), Object);
}

} // namespace orv
