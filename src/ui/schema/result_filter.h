#pragma once
// The compare results' filter run and find, without a display: the run evaluates the compare
// filter against both sides of each row, hides or shows it, applies the pre- and
// post-selection by the row-checking rule and counts what it hid; the find steps from the
// focused row to the next row whose names, owners or definitions hold a text.

#include "model/regex_matcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TFilterList;
class TProjectListItem;
class TSchemaCompareProject;
struct TFilterCompareValues;
struct TResult;

/// What the filter run walks and asks.
struct TFilterRunSource {
  /// The item rows in tree order, hidden ones included (group rows left out).
  std::vector<TResult*> Rows;
  /// Fills the values of one side of a row; false when that side has no object (or schema).
  /// WithData: the definition text is wanted too.
  std::function<bool(const TResult& Row, bool FromTarget, bool WithData, TFilterCompareValues& Values)> Values;
  /// Asked before each row: the user cancelled the run.
  std::function<bool()> Cancelled;
  /// Called every YieldEvery rows, so the window can answer its Cancel button.
  std::function<void()> Yield;
  int YieldEvery = 250;
  /// The entry whose unselected keys follow the checks; may be nil.
  TProjectListItem* Entry = nullptr;
};

struct TFilterRunTotals {
  int TotalFiltered = 0;
  int TotalAfterFilter = 0;
  bool Cancelled = false;
};

/// One filter run over the rows, a slice at a time: visibility, selections and counts. The
/// window runs the slices on turns of its own, so nothing waits inside the run.
class TFilterRun {
public:
  /// Filter must outlive the run.
  TFilterRun(TFilterList& Filter, TFilterRunSource Source);
  /// Runs the rows up to the next point where the run yields to the window (true: the caller
  /// gives the window its turn, then calls RunSlice again) or to the end (false, also once
  /// cancelled).
  bool RunSlice();
  const TFilterRunTotals& Totals() const { return FTotals; }

private:
  bool CancelledNow();
  void RunRow(TResult& Row);

  TFilterList& FFilter;
  TFilterRunSource FSource;
  bool FHasRows;
  bool FWithData;
  size_t FNext = 0;
  int FSinceYield = 0;
  /// The row at FNext has had its yield.
  bool FYielded = false;
  TFilterRunTotals FTotals;
};

/// One filter run over the rows at once, Source.Yield called between the slices.
TFilterRunTotals RunCompareFilter(TFilterList& Filter, const TFilterRunSource& Source);

/// The information panel's word on the last filter run: empty unless the filter has rows and
/// hid some, or changes the selection.
std::string FilterInfoText(const TFilterList& Filter, int TotalFiltered, int Total);

/// The values of one side of a row from the project's schemas; Definition gives the side's
/// definition text when WithData. False when the side has no object or no schema.
bool FillSideValues(const TResult& Row, const TSchemaCompareProject* Project, bool FromTarget, bool WithData,
                    const std::function<std::string(const TResult&, bool FromTarget)>& Definition,
                    TFilterCompareValues& Values);

/// Find features, as bit flags.
constexpr int kFindIgnoreOwner = 1;
constexpr int kFindDeepSearch = 2;
constexpr int kFindCaseSensitive = 4;
constexpr int kFindBackwards = 8;

/// Perl-compatible patterns for the find: Unicode classes, and a tighter step bound than the
/// filters', since it runs while the user types.
class TFindMatcher : public TRegExMatcher {
public:
  TFindMatcher() : TRegExMatcher(TRegExOptions{true, 100000}) {}
};

struct TFindRequest {
  std::string Text;
  int Features = 0;
  bool RegEx = false;
  /// The definition text of one side (for the contents search).
  std::function<std::string(const TResult& Row, bool FromTarget)> Definition;
};

/// The next (or, with kFindBackwards, previous) matching row after Focused among Nodes (the
/// visible rows in tree order, nil for a group row; Focused -1 for none). The step past the
/// end starts again at the other end only from the last (first) row. -1 without a match or for
/// a text that is blank.
int FindNextRow(const std::vector<const TResult*>& Nodes, int Focused, const TFindRequest& Request,
                TFindMatcher& Matcher);

} // namespace orv
