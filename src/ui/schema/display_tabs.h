#pragma once
// The tabs of the side-by-side display without a display: which tabs a result offers, their
// captions with the difference counts, their order from the saved layout, the titles of the
// two sides and the side state.

#include <array>
#include <string>
#include <vector>

namespace orv {

class TCompareResult;

/// Which sides the shown result has.
enum class TLocalCompareState { lcsBoth, lcsSource, lcsTarget };
/// The dialect of the compare tab's source.
enum class TTabsMode { tmoSQLSvr, tmoOracle, tmoMySQL, tmoPostgreSQL };

/// The tab IDs: their creation order, whatever order the user dragged them into.
enum TDisplayTab : int {
  dtSQL = 0, dtColumns, dtIndexes, dtForeignKeys, dtConstraints, dtTriggers, dtProperties, dtPermissions
};
inline constexpr int kDisplayTabCount = 8;

/// The plain caption of a tab.
const char* DisplayTabCaption(int ID);

/// The difference counts of tabs 1 to 7 (index 0 unused), from the result's property groups.
std::array<int, kDisplayTabCount> DisplayTabTotals(const TCompareResult& Result);

struct TDisplayTabState {
  std::string Caption;
  bool Visible = true;
};

/// The tabs a result offers: a table pair (or nil) offers every tab but those the dialect has
/// none of; anything else the SQL tab alone.
std::array<TDisplayTabState, kDisplayTabCount> DisplayTabStates(const TCompareResult* Result, TTabsMode Mode);

/// Whether the result is shown in table mode (all tabs).
bool IsTableResult(const TCompareResult* Result);

/// The order of the tab IDs after moving each tab to the position its digit in TabsOrder
/// names (a character that is not a digit leaves that tab where it is).
std::vector<int> ApplyTabsOrder(std::vector<int> Order, const std::string& TabsOrder);

/// The two titles: "Source: " and "Target: " (exchanged when switched) with the object's
/// display name, or "Object not in database".
struct TDisplayTitles {
  std::string Source, Target;
};
TDisplayTitles DisplayTitles(const TCompareResult* Result, bool Switched);

TLocalCompareState CompareStateOf(const TCompareResult* Result, TLocalCompareState Current);

} // namespace orv
