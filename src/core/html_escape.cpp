#include "core/html_escape.h"

namespace orv {

std::string HtmlEscape(std::string_view Text, bool Apostrophe) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      if (Apostrophe)
        out += "&#39;";
      else
        out += c;
      break;
    default:
      out += c;
    }
  }
  return out;
}

} // namespace orv
