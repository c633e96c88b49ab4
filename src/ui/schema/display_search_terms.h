#pragma once
// The search terms the compare tab gives its display after each load: one per row of its
// compare filter that looks into the definitions, with the row's operator and case choice.

#include "model/filter_list.h"

#include <string>
#include <vector>

namespace orv {

struct TDisplaySearchTerm {
  std::string Value;
  TFilterOperator Operator = TFilterOperator::foContains;
  /// The list forces regular expressions on one of the first four operators.
  bool AsRegEx = false;
  bool IgnoreCase = true;
};

/// The terms of the filter's definition rows, in row order; none without a filter.
std::vector<TDisplaySearchTerm> CompareFilterSearchTerms(const TFilterList* Filter);

} // namespace orv
