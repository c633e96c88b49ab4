#pragma once
// The side-by-side display's tab order as the compare layout keeps it, without a display.

#include <string>
#include <vector>

namespace orv {

/// One decimal digit per tab ID (0, 1, 2 ...): that tab's position. Stops at the first tab
/// whose position is unknown (negative) or takes more than one digit.
std::string TabsOrderText(const std::vector<int>& PositionsById);

} // namespace orv
