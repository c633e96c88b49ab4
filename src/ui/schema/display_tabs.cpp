/*
 * Works out what the side-by-side display offers for one compare result, without touching a
 * widget. DisplayTabStates asks IsTableResult whether the full tab set applies and takes from
 * DisplayTabTotals the counts it puts into the captions; both arrays are indexed by tab ID.
 * ApplyTabsOrder separately turns saved digits into an order of those IDs. The titles and the side
 * state depend on which objects the result holds.
 */
#include "ui/schema/display_tabs.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "core/base_object.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"

#include <algorithm>

namespace orv {

const char* DisplayTabCaption(int ID) {
  static const char* const kCaptions[kDisplayTabCount] = {"SQL",         "Columns",  "Indexes",    "Foreign Keys",
                                                          "Constraints", "Triggers", "Properties", "Permissions"};
  return ID >= 0 && ID < kDisplayTabCount ? kCaptions[ID] : "";
}

std::array<int, kDisplayTabCount> DisplayTabTotals(const TCompareResult& Result) {
  std::array<int, kDisplayTabCount> totals{};
  const TBaseList& groups = Result.Properties();
  for (int i = 0; i < groups.Count(); ++i) {
    auto* group = dynamic_cast<TCompareResultGroup*>(groups.Get(i));
    if (!group)
      continue;
    // Must precede the read of TotalDifferent below; it runs on the group itself although Result
    // is const.
    group->CalcTotals();
    const std::string& type = group->ObjectType();
    int tab = -1;
    if (type == "Columns")
      tab = group->ColNamesList ? dtColumns : -1;
    else if (type == "Indexes")
      tab = dtIndexes;
    else if (type == "Foreign Keys" || type == "ForeignKeys")
      tab = dtForeignKeys;
    else if (type == "Constraints" || type == "CheckConstraints")
      tab = dtConstraints;
    else if (type == "Triggers")
      tab = dtTriggers;
    else if (type == "Properties")
      tab = dtProperties;
    else if (type == "Permissions")
      tab = dtPermissions;
    // Unknown group types are still -1 here. The sum matters because two spellings can feed one
    // tab, such as Constraints and CheckConstraints.
    if (tab > 0)
      totals[tab] += group->TotalDifferent;
  }
  return totals;
}

bool IsTableResult(const TCompareResult* Result) {
  if (!Result)
    return true;
  const TBasicObject* source = Result->Source();
  const TBasicObject* target = Result->Target();
  auto table = [](const TBasicObject* Object) { return !Object || dynamic_cast<const TBaseTable*>(Object); };
  // A missing side counts as a table, so a table present on one side only still gets the full set;
  // a TSQLFileTable source does not.
  return table(source) && table(target) && !dynamic_cast<const TSQLFileTable*>(source);
}

std::array<TDisplayTabState, kDisplayTabCount> DisplayTabStates(const TCompareResult* Result, TTabsMode Mode) {
  std::array<TDisplayTabState, kDisplayTabCount> states;
  const bool table = IsTableResult(Result);
  // Without a result the totals are zero, so the captions stay plain.
  const std::array<int, kDisplayTabCount> totals = Result ? DisplayTabTotals(*Result) : std::array<int, kDisplayTabCount>{};
  for (int id = 0; id < kDisplayTabCount; ++id) {
    TDisplayTabState& state = states[id];
    state.Caption = DisplayTabCaption(id);
    if (!table) {
      state.Visible = id == dtSQL;
      continue;
    }
    if (Mode == TTabsMode::tmoMySQL && (id == dtForeignKeys || id == dtProperties || id == dtPermissions)) {
      state.Visible = false;
      continue;
    }
    // A total of 3 turns "Indexes" into "Indexes (3)"; zero adds nothing.
    if (id != dtSQL && totals[id] >= 1)
      state.Caption += " (" + std::to_string(totals[id]) + ")";
    state.Visible = true;
  }
  return states;
}

// Moves run one at a time in ID order, so a later one can shift a tab already placed. With {0,1,2}
// and "120", tab 0 goes to position 1 giving {1,0,2}, tab 1 to 2 giving {0,2,1}, tab 2 to 0 giving
// {2,0,1}.
std::vector<int> ApplyTabsOrder(std::vector<int> Order, const std::string& TabsOrder) {
  for (int id = 0; id < static_cast<int>(Order.size()) && id < static_cast<int>(TabsOrder.size()); ++id) {
    const char digit = TabsOrder[id];
    if (digit < '0' || digit > '9')
      continue;
    auto it = std::find(Order.begin(), Order.end(), id);
    if (it == Order.end())
      continue;
    Order.erase(it);
    // Clamped after the erase, so a digit beyond the end appends the tab.
    const size_t position = std::min<size_t>(static_cast<size_t>(digit - '0'), Order.size());
    Order.insert(Order.begin() + static_cast<std::ptrdiff_t>(position), id);
  }
  return Order;
}

TDisplayTitles DisplayTitles(const TCompareResult* Result, bool Switched) {
  TDisplayTitles titles;
  // Switching exchanges only the prefixes; titles.Source still names Result's source object.
  const std::string left = Switched ? "Target: " : "Source: ";
  const std::string right = Switched ? "Source: " : "Target: ";
  // Appended rather than concatenated: GCC 12 warns falsely on a string plus a long literal.
  titles.Source = left;
  titles.Source.append("Object not in database");
  titles.Target = right;
  titles.Target.append("Object not in database");
  if (!Result)
    return titles;
  if (const auto* source = dynamic_cast<const TBaseObject*>(Result->Source()))
    titles.Source = left + source->DisplayName();
  if (const auto* target = dynamic_cast<const TBaseObject*>(Result->Target()))
    titles.Target = right + target->DisplayName();
  return titles;
}

TLocalCompareState CompareStateOf(const TCompareResult* Result, TLocalCompareState Current) {
  if (!Result)
    return Current;
  if (Result->Source() && Result->Target())
    return TLocalCompareState::lcsBoth;
  if (Result->Source())
    return TLocalCompareState::lcsSource;
  if (Result->Target())
    return TLocalCompareState::lcsTarget;
  // A result with neither side keeps the caller's state, as no result does.
  return Current;
}

} // namespace orv
