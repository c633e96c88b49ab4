/*
 * Takes quoted and dotted names apart and prepares them for quoting, one character at a time,
 * without checking that quotes are balanced.
 */
#include "mapping/name_parts.h"

namespace orv {

std::string StripQuoteChars(std::string_view Name) {
  std::string bare;
  bare.reserve(Name.size());
  for (char c : Name)
    if (c != '[' && c != ']' && c != '`' && c != '"')
      bare += c;
  return bare;
}

std::string QuoteInner(std::string_view Name, char Close) {
  std::string out;
  out.reserve(Name.size());
  for (char c : Name) {
    out += c;
    if (c == Close)
      out += c;
  }
  return out;
}

// Returns at least one part: an empty name gives one empty part, and "a..b" gives "a", "" and "b".
std::vector<std::string> SplitDottedName(std::string_view Name) {
  std::vector<std::string> parts(1);
  char close = 0;
  for (size_t i = 0; i < Name.size(); ++i) {
    const char c = Name[i];
    if (close) {
      parts.back() += c;
      if (c != close)
        continue;
      // In [a]].b] the doubled bracket is copied whole and the part stays open, so the dot after
      // it does not split.
      if (i + 1 < Name.size() && Name[i + 1] == close) {
        parts.back() += Name[++i];
        continue;
      }
      close = 0;
      continue;
    }
    if (c == '.') {
      parts.emplace_back();
      continue;
    }
    if (c == '[')
      close = ']';
    else if (c == '`' || c == '"')
      close = c;
    parts.back() += c;
  }
  return parts;
}

bool IsPlainName(std::string_view Name) {
  if (Name.empty())
    return false;
  for (unsigned char c : Name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '@' || c == '#' || c == '$' || c >= 0x80;
    if (!ok)
      return false;
  }
  return true;
}

} // namespace orv
