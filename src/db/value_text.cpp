#include "db/value_text.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace orv::db {

static constexpr double kSecondsPerDay = 86400.0;

std::optional<std::int64_t> ParseInt64Text(std::string_view Text) {
  if (!Text.empty() && Text.front() == '+')
    Text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size() || Text.empty())
    return std::nullopt;
  return value;
}

std::optional<double> ParseFloatText(std::string_view Text) {
  std::string_view body = Text;
  bool negative = false;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (SameText(body, "NaN"))
    return std::numeric_limits<double>::quiet_NaN();
  if (SameText(body, "Infinity") || SameText(body, "inf")) {
    const double infinity = std::numeric_limits<double>::infinity();
    return negative ? -infinity : infinity;
  }
  if (!Text.empty() && Text.front() == '+')
    Text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size() || Text.empty())
    return std::nullopt;
  return value;
}

std::optional<bool> ParseBooleanText(std::string_view Text) {
  for (const char* word : {"true", "t", "yes", "y", "on"})
    if (SameText(Text, word))
      return true;
  for (const char* word : {"false", "f", "no", "n", "off"})
    if (SameText(Text, word))
      return false;
  if (const std::optional<std::int64_t> number = ParseInt64Text(Text))
    return *number != 0;
  return std::nullopt;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
static std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

static void CivilFromDays(std::int64_t z, int& Year, int& Month, int& Day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (Month <= 2));
}

static const std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

// A TDateTime before the epoch keeps its time of day as a positive fraction below the whole
// day count: 1899-12-29 06:00 is -1.25.
static TDateTime CombineDayAndTime(std::int64_t Days, double DayFraction) {
  if (Days >= 0)
    return static_cast<double>(Days) + DayFraction;
  return static_cast<double>(Days) - DayFraction;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second,
                         int Microsecond) {
  const std::int64_t days =
      DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) -
      kEpochOffset;
  const double seconds = Hour * 3600.0 + Minute * 60.0 + Second + Microsecond / 1e6;
  return CombineDayAndTime(days, seconds / kSecondsPerDay);
}

std::string FormatDateTimeText(TDateTime Value) {
  double whole_days = std::trunc(Value);
  double fraction = std::fabs(Value - whole_days);
  std::int64_t micros = std::llround(fraction * kSecondsPerDay * 1e6);
  const std::int64_t micros_per_day = 86400LL * 1000000LL;
  if (micros >= micros_per_day) {
    micros -= micros_per_day;
    whole_days += Value < 0 ? -1 : 1;
  }
  int year = 0, month = 0, day = 0;
  CivilFromDays(static_cast<std::int64_t>(whole_days) + kEpochOffset, year, month, day);
  const std::int64_t seconds = micros / 1000000;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:06}", year, month, day, seconds / 3600,
                     seconds / 60 % 60, seconds % 60, micros % 1000000);
}

// Reads exactly Count digits at Pos into Value.
static bool ReadDigits(std::string_view Text, std::size_t& Pos, std::size_t Count, int& Value) {
  if (Pos + Count > Text.size())
    return false;
  Value = 0;
  for (std::size_t i = 0; i < Count; ++i) {
    const char c = Text[Pos + i];
    if (c < '0' || c > '9')
      return false;
    Value = Value * 10 + (c - '0');
  }
  Pos += Count;
  return true;
}

// Reads "H+:MM[:SS[.f+]]" at Pos as seconds.
static std::optional<double> ReadTimeOfDay(std::string_view Text, std::size_t& Pos) {
  std::size_t start = Pos;
  while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
    ++Pos;
  if (Pos == start || Pos - start > 4 || Pos >= Text.size() || Text[Pos] != ':')
    return std::nullopt;
  int hours = 0;
  std::size_t hour_pos = start;
  if (!ReadDigits(Text, hour_pos, Pos - start, hours))
    return std::nullopt;
  ++Pos;
  int minutes = 0, seconds = 0;
  if (!ReadDigits(Text, Pos, 2, minutes) || minutes > 59)
    return std::nullopt;
  double fraction = 0;
  if (Pos < Text.size() && Text[Pos] == ':') {
    ++Pos;
    if (!ReadDigits(Text, Pos, 2, seconds) || seconds > 60)
      return std::nullopt;
    if (Pos < Text.size() && Text[Pos] == '.') {
      double scale = 0.1;
      ++Pos;
      while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9') {
        fraction += (Text[Pos] - '0') * scale;
        scale /= 10;
        ++Pos;
      }
    }
  }
  return hours * 3600.0 + minutes * 60.0 + seconds + fraction;
}

// A zone suffix: "Z", "+HH", "+HH:MM", "+HHMM", possibly after a blank.
static bool IsZoneSuffix(std::string_view Rest) {
  if (!Rest.empty() && Rest.front() == ' ')
    Rest.remove_prefix(1);
  if (Rest == "Z" || Rest.empty())
    return true;
  if (Rest.front() != '+' && Rest.front() != '-')
    return false;
  Rest.remove_prefix(1);
  std::size_t digits = 0;
  for (const char c : Rest) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c != ':')
      return false;
  }
  return digits == 2 || digits == 4 || digits == 6;
}

std::optional<TDateTime> ParseDateTimeText(std::string_view Text) {
  std::size_t pos = 0;
  const bool negative_time = !Text.empty() && Text.front() == '-';
  // A time alone: "13:45:00", "-838:59:59".
  const std::size_t colon = Text.find(':');
  const std::size_t dash = Text.find('-', negative_time ? 1 : 0);
  if (colon != std::string_view::npos && (dash == std::string_view::npos || dash > colon)) {
    pos = negative_time ? 1 : 0;
    const std::optional<double> seconds = ReadTimeOfDay(Text, pos);
    if (!seconds || !IsZoneSuffix(Text.substr(pos)))
      return std::nullopt;
    return (negative_time ? -*seconds : *seconds) / kSecondsPerDay;
  }
  int year = 0, month = 0, day = 0;
  if (!ReadDigits(Text, pos, 4, year) || pos >= Text.size() || Text[pos++] != '-' ||
      !ReadDigits(Text, pos, 2, month) || pos >= Text.size() || Text[pos++] != '-' ||
      !ReadDigits(Text, pos, 2, day))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31)
    return std::nullopt;
  double seconds = 0;
  if (pos < Text.size() && (Text[pos] == ' ' || Text[pos] == 'T') && pos + 1 < Text.size() &&
      Text[pos + 1] >= '0' && Text[pos + 1] <= '9') {
    ++pos;
    const std::optional<double> time = ReadTimeOfDay(Text, pos);
    if (!time)
      return std::nullopt;
    seconds = *time;
  }
  if (!IsZoneSuffix(Text.substr(pos)))
    return std::nullopt;
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
  return CombineDayAndTime(days, seconds / kSecondsPerDay);
}

std::string FormatFloatText(double Value) {
  if (std::isnan(Value))
    return "NaN";
  if (std::isinf(Value))
    return Value < 0 ? "-Infinity" : "Infinity";
  return fmt::format("{}", Value);
}

std::string HexText(std::string_view Bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(Bytes.size() * 2);
  for (const char c : Bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

static int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::optional<std::string> ParseHexText(std::string_view Hex) {
  if (Hex.size() % 2 != 0)
    return std::nullopt;
  std::string bytes;
  bytes.reserve(Hex.size() / 2);
  for (std::size_t i = 0; i < Hex.size(); i += 2) {
    const int high = HexDigitValue(Hex[i]);
    const int low = HexDigitValue(Hex[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

} // namespace orv::db
