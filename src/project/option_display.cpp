#include "project/option_display.h"

namespace orv {

static bool IsUpper(char C) { return C >= 'A' && C <= 'Z'; }

std::string OptionDisplayName(const std::string& Name) {
  if (Name.size() < 2)
    return Name;
  std::string out(1, Name[0]);
  bool in_capitals = true;
  for (size_t i = 1; i < Name.size(); ++i) {
    const char c = Name[i];
    const bool has_next = i + 1 < Name.size();
    const char next = has_next ? Name[i + 1] : '\0';
    if (c == '_') {
      if (next == '_')
        out += '_';
      else if (has_next && !IsUpper(next))
        out += ' ';
      in_capitals = false;
      continue;
    }
    if (IsUpper(c) && !in_capitals) {
      out += ' ';
      out += c;
      in_capitals = has_next && IsUpper(next);
      continue;
    }
    out += c;
    if (has_next && !IsUpper(next))
      in_capitals = false;
  }
  return out;
}

namespace {
struct TShownValue {
  const char* Identifier;
  const char* Shown;
  int32_t Ordinal;
  const char* Next;
};
constexpr TShownValue kShownValues[] = {
    {"True", "Yes", 1, "No"},
    {"False", "No", 0, "Yes"},
    {"scColumnPos", "Column Position", 0, "Column Name"},
    {"scColumnName", "Column Name", 1, "Column Position"},
    {"oiNone", "None", 0, "Header Only"},
    {"oiHeader", "Header Only", 1, "All"},
    {"oiAll", "All", 2, "None"},
};
} // namespace

std::string ValueToDisplay(const std::string& Identifier) {
  for (const TShownValue& v : kShownValues)
    if (Identifier == v.Identifier)
      return v.Shown;
  return Identifier;
}

int32_t DisplayToValue(const std::string& Shown) {
  for (const TShownValue& v : kShownValues)
    if (Shown == v.Shown)
      return v.Ordinal;
  return -1;
}

std::string NextDisplayValue(const std::string& Shown) {
  for (const TShownValue& v : kShownValues)
    if (Shown == v.Shown)
      return v.Next;
  return Shown;
}

} // namespace orv
