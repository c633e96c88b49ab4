/*
 * Writes tab positions as digits: {2,0,1} gives "201", while {1,-1,0} stops at "1".
 */
#include "ui/schema/layout_text.h"

namespace orv {

std::string TabsOrderText(const std::vector<int>& PositionsById) {
  std::string text;
  for (int position : PositionsById) {
    if (position < 0 || position > 9)
      break;
    text += static_cast<char>('0' + position);
  }
  return text;
}

} // namespace orv
