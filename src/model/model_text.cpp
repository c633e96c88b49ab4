/*
 * Supplies the text rules that translation and sorting share, the dialect test and the two list
 * factories. The functions keep no state and return new strings, so the views passed in need to
 * live only for the call.
 */
#include "model/model_text.h"

#include "core/base_list.h"
#include "core/text_compare.h"

#include <charconv>

namespace orv {

namespace ModelText {

std::string RemoveEnclosingQuotes(std::string_view Text) {
  if (Text.size() < 2 || Text.front() != '"' || Text.back() != '"')
    return std::string(Text);
  std::string_view inner = Text.substr(1, Text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    // The first quote of a pair has just been copied, so the second is skipped: "a""b" becomes
    // a"b.
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
      ++i;
  }
  return out;
}

std::string NormaliseLineBreaks(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + 8);
  for (size_t i = 0; i < Text.size(); ++i) {
    char c = Text[i];
    if (c == '\r') {
      out += "\r\n";
      // The LF of a CR LF pair is consumed here; otherwise it would produce a second line break.
      if (i + 1 < Text.size() && Text[i + 1] == '\n')
        ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

bool IsFromDialect(const TObject* Object, TOrigin Dialect) {
  return Object && Object->ClassDialect() == Dialect;
}

int StrToIntDef(std::string_view Text, int Default) {
  std::string t = Trimmed(Text);
  int value = 0;
  // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
  const char* first = t.data();
  if (!t.empty() && t[0] == '+')
    ++first;
  auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
  // The end pointer check rejects trailing text: "12a" gives Default, as does a number too large
  // for int.
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
    return Default;
  return value;
}

std::string Trimmed(std::string_view Text) {
  // Only the space character counts as blank, so tabs and line breaks stay.
  size_t b = Text.find_first_not_of(' ');
  if (b == std::string_view::npos)
    return {};
  size_t e = Text.find_last_not_of(' ');
  return std::string(Text.substr(b, e - b + 1));
}

} // namespace ModelText

std::unique_ptr<TBaseList> MakeOwningList(const std::string& Name, const TClass& StoreClass) {
  return std::make_unique<TBaseList>(Name, StoreClass);
}

std::unique_ptr<TBaseViewList> MakeViewList(const std::string& Name, const TClass& StoreClass) {
  return std::make_unique<TBaseViewList>(Name, StoreClass);
}

} // namespace orv
