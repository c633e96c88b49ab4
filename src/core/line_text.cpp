#include "core/line_text.h"

namespace orv {

std::string BlockCommentText(std::string_view Text) {
  std::string out = VisibleText(Text);
  for (size_t at = 0; at + 1 < out.size(); ++at)
    if ((out[at] == '*' && out[at + 1] == '/') || (out[at] == '/' && out[at + 1] == '*'))
      out.insert(at + 1, 1, ' ');
  return out;
}

} // namespace orv
