/*
 * Stateless text helpers: a case-sensitive list lookup, and trimming with optional lowercasing.
 */
#include "datacompare/dc_text.h"

#include "core/text_compare.h"

#include <cstring>

namespace orv::DCText {

bool InList(const char* List, const std::string& Name) {
  // The added commas force a whole-name match: char is not found inside ",varchar,".
  return !Name.empty() && std::strstr(List, ("," + Name + ",").c_str()) != nullptr;
}

std::string Trimmed(const std::string& Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

std::string LowerTrimmed(const std::string& Text) { return Trimmed(LowerCaseAscii(Text)); }

} // namespace orv::DCText
