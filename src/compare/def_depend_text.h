#pragma once
// Small text tests the handlers of the dependency extractor share; used inside this folder only.

#include "core/text_compare.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orv::depend_text {

/// Whether Word is one of Words, case ignored.
inline bool OneOf(std::string_view Word, std::initializer_list<std::string_view> Words) {
  return std::any_of(Words.begin(), Words.end(),
                     [&](std::string_view w) { return SameText(w, Word); });
}

/// Whether Name starts with the row or object prefix old., new. or self., in any case: :NEW.id
/// and :new.id are the same reference.
inline bool HasRowPrefix(std::string_view Name) {
  const std::string lower = LowerCaseAscii(Name);
  return lower.rfind("old.", 0) == 0 || lower.rfind("new.", 0) == 0 ||
         lower.rfind("self.", 0) == 0;
}

/// Text without square brackets, double quotes and back-quotes, trimmed.
inline std::string CleanRaw(std::string_view Text) {
  std::string out;
  for (char c : Text)
    if (c != '[' && c != ']' && c != '"' && c != '`')
      out += c;
  const auto first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const auto last = out.find_last_not_of(" \t\r\n");
  return out.substr(first, last - first + 1);
}

inline std::string WithoutTrailingDots(std::string Text) {
  while (!Text.empty() && Text.back() == '.')
    Text.pop_back();
  return Text;
}

} // namespace orv::depend_text
