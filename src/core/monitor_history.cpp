/*
 * Keeps a rectangle and its text in step: each setter of the area rewrites both fields, and the
 * text is the form published as a property, so setting that property rebuilds the rectangle.
 */
#include "core/monitor_history.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace orv {

std::string RectToText(const TRect& Rect) {
  return fmt::format("{},{},{},{}", Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

static bool ParseInt(std::string_view Text, int32_t& Value) {
  while (!Text.empty() && Text.front() == ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ')
    Text.remove_suffix(1);
  if (!Text.empty() && Text.front() == '+')
    Text.remove_prefix(1);
  // from_chars takes a minus but no plus, hence the strip above; the end test below rejects
  // trailing characters, as in "12px", and a value beyond 32 bits comes back as an error.
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return ec == std::errc() && end == Text.data() + Text.size() && !Text.empty();
}

TRect TextToRect(const std::string& Text) {
  std::vector<std::string_view> parts;
  std::string_view rest(Text);
  while (true) {
    size_t comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    // The last part is already stored here; "1,2,3," gives four parts, the last empty, which
    // ParseInt rejects.
    if (comma == std::string_view::npos)
      break;
    rest.remove_prefix(comma + 1);
  }
  TRect r;
  if (parts.size() < 4)
    return {};
  if (!ParseInt(parts[0], r.Left) || !ParseInt(parts[1], r.Top) || !ParseInt(parts[2], r.Right) ||
      !ParseInt(parts[3], r.Bottom))
    return {};
  return r;
}

ORV_IMPLEMENT_CLASS(TMonitorHistory)
void TMonitorHistory::DeclareProperties(TClassBuilder<TMonitorHistory>& B) {
  B.Prop("StoredClientArea", &TMonitorHistory::StoredClientArea,
         &TMonitorHistory::SetStoredClientArea);
  B.Field("MonitorNumber", &TMonitorHistory::MonitorNumber);
  B.Field("IsMaximised", &TMonitorHistory::IsMaximised);
}

TMonitorHistory::TMonitorHistory() { SetClientArea({0, 0, 800, 700}); }

void TMonitorHistory::SetStoredClientArea(const std::string& Value) {
  FStoredClientArea = Value;
  // Unreadable text gives 0,0,0,0 here while the text itself stays as given.
  FClientArea = TextToRect(Value);
}

void TMonitorHistory::SetClientArea(const TRect& Value) {
  FClientArea = Value;
  FStoredClientArea = RectToText(Value);
}

} // namespace orv
