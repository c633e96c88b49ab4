#include "compare/name_fold.h"

#include "core/text_compare.h"

namespace orv {

static bool LocaleFoldsAsciiPlainly() {
  const std::string& name = UserCollator().LocaleName();
  const std::string_view language = std::string_view(name).substr(0, 2);
  return language != "tr" && language != "az" && language != "lt";
}

std::string FoldLower(std::string_view Text) {
  for (char c : Text)
    if (static_cast<unsigned char>(c) >= 0x80)
      return AnsiLowerCase(Text);
  if (!LocaleFoldsAsciiPlainly())
    return AnsiLowerCase(Text);
  return LowerCaseAscii(Text);
}

} // namespace orv
