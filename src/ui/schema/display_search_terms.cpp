/*
 * Reduces a compare filter to its fioData rows, in row order, skipping null rows and deciding for
 * each whether its value is a regular expression.
 */
#include "ui/schema/display_search_terms.h"

namespace orv {

std::vector<TDisplaySearchTerm> CompareFilterSearchTerms(const TFilterList* Filter) {
  std::vector<TDisplaySearchTerm> terms;
  if (!Filter)
    return terms;
  for (int i = 0; i < Filter->Count(); ++i) {
    const TFilterItem* row = Filter->GetItem(i);
    if (!row || row->FilterObject != TFilterObject::fioData)
      continue;
    TDisplaySearchTerm term;
    term.Value = row->Value;
    term.Operator = row->FilterOperator;
    term.IgnoreCase = row->IgnoreCase;
    const int ordinal = static_cast<int>(row->FilterOperator);
    // Compares enum ordinals, so reordering TFilterOperator changes which rows ForceRegEx reaches.
    term.AsRegEx = Filter->ForceRegEx && ordinal <= static_cast<int>(TFilterOperator::foEqual);
    terms.push_back(std::move(term));
  }
  return terms;
}

} // namespace orv
