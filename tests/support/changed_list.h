#pragma once
// Compare results with changed properties, as tests build them.

#include "compare/compare_result.h"

#include <string_view>

namespace orv {

/// Marks each name of a comma-separated list ("Enabled,Definition,") changed on Result, whose
/// source must already be set, as a compare would have.
inline void MarkChangedList(TCompareResult& Result, std::string_view List) {
  while (!List.empty()) {
    const size_t comma = List.find(',');
    const std::string_view name = List.substr(0, comma);
    if (!name.empty())
      Result.MarkChanged(name);
    if (comma == std::string_view::npos)
      break;
    List.remove_prefix(comma + 1);
  }
}

} // namespace orv
