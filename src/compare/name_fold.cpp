#include "compare/name_fold.h"

#include "core/text_compare.h"

namespace orv {

static bool LocaleFoldsAsciiPlainly() {
  const std::string& name = UserCollator().LocaleName();
  const std::string_view language = std::string_view(name).substr(0, 2);
  return language != "tr" && language != "az" && language != "lt";
}

std::string FoldLower(std::string_view Text) {
  bool upper = false;
  for (char c : Text) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return AnsiLowerCase(Text);
    upper = upper || (c >= 'A' && c <= 'Z');
  }
  // ASCII without capitals is its own lower case in every locale: the locale is not asked.
  if (!upper)
    return std::string(Text);
  if (!LocaleFoldsAsciiPlainly())
    return AnsiLowerCase(Text);
  return LowerCaseAscii(Text);
}

} // namespace orv
