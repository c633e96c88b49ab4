#include "model/stored_lists.h"

#include "core/string_list.h"
#include "core/text_compare.h"

namespace orv {

static std::string DelimitedOf(const std::vector<std::string>& Entries) {
  TStringList list;
  for (const std::string& entry : Entries)
    list.Add(entry);
  return list.CommaText();
}

std::string LoadFilterText(const std::vector<std::string>& Entries) {
  if (Entries.empty())
    return {};
  return TrimmedText(DelimitedOf(Entries));
}

std::vector<std::string> ReadLoadFilter(const std::string& Text) {
  if (Text.empty())
    return {};
  TStringList list;
  list.SetCommaText(Text);
  return list.ToVector();
}

std::string IncludeListText(const std::vector<std::string>& Names) {
  std::string out;
  for (const std::string& name : Names) {
    if (!out.empty())
      out += ',';
    out += '\'';
    for (char c : name) {
      out += c;
      if (c == '\'')
        out += '\'';
    }
    out += '\'';
  }
  return out;
}

std::vector<std::string> ReadIncludeList(const std::string& Text) {
  // The loader reads the list the same way: a literal with doubled quotes, or a bare item up
  // to the next comma.
  std::vector<std::string> names;
  size_t i = 0;
  const size_t n = Text.size();
  while (i < n) {
    while (i < n && (Text[i] == ',' || static_cast<unsigned char>(Text[i]) <= ' '))
      ++i;
    if (i >= n)
      break;
    std::string name;
    if (Text[i] == '\'') {
      for (++i; i < n; ++i) {
        if (Text[i] != '\'') {
          name += Text[i];
        } else if (i + 1 < n && Text[i + 1] == '\'') {
          name += '\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      while (i < n && Text[i] != ',')
        ++i;
    } else {
      const size_t start = i;
      while (i < n && Text[i] != ',')
        ++i;
      name = TrimmedText(std::string_view(Text).substr(start, i - start));
    }
    if (!name.empty())
      names.push_back(std::move(name));
  }
  return names;
}

bool IncludeListHolds(const std::vector<std::string>& Names, const std::string& Name) {
  for (const std::string& name : Names)
    if (SameText(name, Name))
      return true;
  return false;
}

std::string PackCreateInfo(const std::vector<std::string>& Parts) {
  // Written as a load filter is, so that a comma in a name or a folder cannot shift the parts.
  return DelimitedOf(Parts);
}

std::vector<std::string> ReadCreateInfo(const std::string& Text) {
  TStringList list;
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(Text);
  return list.ToVector();
}

} // namespace orv
