#include "core/enum_info.h"

#include "core/text_compare.h"

#include <fmt/format.h>

namespace orv {

TEnumInfo::TEnumInfo(std::string TypeName, std::vector<std::string> Names)
    : FTypeName(std::move(TypeName)), FNames(std::move(Names)) {}

TEnumInfo TEnumInfo::Parse(std::string TypeName, std::string_view EnumeratorList) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= EnumeratorList.size()) {
    size_t comma = EnumeratorList.find(',', start);
    if (comma == std::string_view::npos)
      comma = EnumeratorList.size();
    std::string_view item = TrimWhitespace(EnumeratorList.substr(start, comma - start));
    if (!item.empty())
      names.emplace_back(item);
    start = comma + 1;
  }
  return TEnumInfo(std::move(TypeName), std::move(names));
}

const std::string& TEnumInfo::NameOf(int64_t Value) const {
  if (!InRange(Value))
    throw EEnumRange(fmt::format("value {} is out of range for {} (0 to {})", Value, FTypeName,
                                 Count() - 1));
  return FNames[static_cast<size_t>(Value)];
}

std::optional<int> TEnumInfo::ValueOf(std::string_view Name) const {
  for (size_t i = 0; i < FNames.size(); ++i)
    if (SameText(FNames[i], Name))
      return static_cast<int>(i);
  return std::nullopt;
}

} // namespace orv
