/*
 * Plain helpers that each build a new string from the given view and keep no state. They work byte
 * by byte without a locale, so bytes of UTF-8 letters pass through unchanged.
 */
#include "inst/inst_text.h"

namespace orv::inst {

std::string TrimBlanks(std::string_view Text) {
  size_t first = 0;
  size_t last = Text.size();
  // The cast keeps bytes of 128 and up from comparing as negative and being trimmed.
  while (first < last && static_cast<unsigned char>(Text[first]) <= 32)
    ++first;
  while (last > first && static_cast<unsigned char>(Text[last - 1]) <= 32)
    --last;
  return std::string(Text.substr(first, last - first));
}

std::string LowerAscii(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string UpperAscii(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return result;
}

bool SameTextAscii(std::string_view A, std::string_view B) { return LowerAscii(A) == LowerAscii(B); }

std::string ForwardSlashes(std::string_view Text) {
  std::string result(Text);
  for (char& c : result)
    if (c == '\\')
      c = '/';
  return result;
}

} // namespace orv::inst
