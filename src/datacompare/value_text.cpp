/*
 * Turns stored field values, each a type code with raw little-endian bytes, into text, and
 * compares or normalizes such values and their texts. ValueToText picks a reading by type code and
 * sends Oracle mode to OracleValueToText, which comes back with another mode for integers and
 * booleans. Dates pass through one day count, in which 0001-01-01 is day 1, on the way to text and
 * back. NormalizeDateTimeText stands apart from the type codes: it parses text, rounds it to the
 * target column's precision and writes it again. The functions share no mutable state, so they can
 * be called in any order.
 */
#include "datacompare/value_text.h"

#include "core/text_compare.h"

#include "core/text_encoding.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orv::DCValue {

namespace {

// A value shorter than T reads as zero, never as part of a number, and bytes beyond T are ignored.
// The copy avoids a cast of the pointer, since the string's bytes need not be aligned for T.
template <typename T> T ReadLE(const std::string& Bytes) {
  T value{};
  if (Bytes.size() >= sizeof(T))
    std::memcpy(&value, Bytes.data(), sizeof(T)); // x86-64 is little-endian, as the files are
  return value;
}

std::string Hex(const std::string& Bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  // Written in place: a binary value can be many megabytes.
  std::string out(2 + 2 * Bytes.size(), '0');
  // The fill has already put the leading 0 in place, so just the x is set. The bytes 0A FF give
  // 0x0AFF, and an empty value gives 0x.
  out[1] = 'x';
  char* at = out.data() + 2;
  for (unsigned char c : Bytes) {
    *at++ = kDigits[c >> 4];
    *at++ = kDigits[c & 15];
  }
  return out;
}

std::string SingleByteText(const TLarchData& Value) { return Cp1252ToUtf8(Value.Value); }
std::string WideText(const TLarchData& Value) {
  if (Value.Utf8Text())
    return Value.Value;
  // Clearing the lowest bit of the size drops a lone last byte, so that whole UTF-16 units are
  // decoded: 5 bytes are read as 4.
  return Utf16BytesToUtf8(std::string_view(Value.Value).substr(0, Value.Value.size() & ~size_t{1}));
}

/// Text up to its first zero character.
std::string UpToZero(std::string Text) {
  const auto zero = Text.find('\0');
  if (zero != std::string::npos)
    Text.resize(zero);
  return Text;
}

/// Civil date of a day number counted from 0001-01-01 = day 1.
void DayToDate(int64_t DayNumber, int& Year, int& Month, int& Day) {
  // Days from 1970-01-01: day 719163 is 1970-01-01 in this count.
  int64_t z = DayNumber - 719163 + 719468;
  // An era is 400 years, or 146097 days, counted from 0000-03-01. Division truncates toward zero,
  // so a negative z is shifted first to land in the era below. Day 1 gives z = 306 and era 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take the leap days out before dividing by 365. On the last day of an era,
  // 146096, they give (146096 - 100 + 4 - 1) / 365 = 399; without the last one the result would be
  // 400, a year too far.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March, so that a leap day falls at the end of the year. Values 10 and
  // 11 are January and February, which belong to the next civil year; hence the added 1 in Year.
  const int64_t mp = (5 * doy + 2) / 153;
  Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Year = static_cast<int>(yoe + era * 400 + (Month <= 2 ? 1 : 0));
}

// The inverse of DayToDate, with the same March-based year. 1970-01-01 becomes year 1969, era 4,
// year 369 of the era and day 306 of the year, which add up to 719163. Month and day are not
// checked for range.
int64_t DateToDay(int Year, int Month, int Day) {
  Year -= Month <= 2 ? 1 : 0;
  const int64_t era = (Year >= 0 ? Year : Year - 399) / 400;
  const int64_t yoe = Year - era * 400;
  const int64_t doy = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 719163;
}

std::string DateText(int64_t DayNumber) {
  int y = 0, m = 0, d = 0;
  DayToDate(DayNumber, y, m, d);
  return fmt::format("{:04d}-{:02d}-{:02d}", y, m, d);
}

// Hours are not wrapped at 24: 90000000 milliseconds give 25:00:00.000.
std::string TimeText(int64_t Milliseconds) {
  return fmt::format("{:02d}:{:02d}:{:02d}.{:03d}", Milliseconds / 3600000, Milliseconds / 60000 % 60,
                     Milliseconds / 1000 % 60, Milliseconds % 1000);
}

/// Rounds half to even, as the stored milliseconds are rounded.
int64_t RoundHalfEven(double Value) { return static_cast<int64_t>(std::nearbyint(Value)); }

std::string DateTimeFromMilliseconds(double Total) {
  // Rounding comes before the split, so that a time just short of midnight carries into the next
  // day instead of showing 1000 milliseconds.
  const int64_t total = RoundHalfEven(Total);
  int64_t day = total / 86400000;
  int64_t ms = total % 86400000;
  // The remainder of a negative total is negative. It is moved into the day before: -1 becomes day
  // -1 with 86399999 milliseconds.
  if (ms < 0) {
    ms += 86400000;
    --day;
  }
  return DateText(day) + " " + TimeText(ms);
}

std::string DateTimeFromDays(double Days) {
  // Days since 1899-12-30 (day 693594 in the 0001-01-01 count).
  const double ms = (Days + 693594.0) * 86400000.0;
  return DateTimeFromMilliseconds(ms);
}

std::string FloatText(const TLarchData& Value, bool Oracle) {
  const double number = NumberAsDouble(Value);
  const int precision = Value.NumForm[0];
  const int scale = Value.NumForm[1];
  // A precision of -1 asks for the fewest digits that read back as the same number. It is tested
  // first, so the scale has no say then.
  if (precision == -1) {
    if (Value.ValType == 15) {
      // A single's shortest text: the double it widens to would show digits it never held.
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(number));
      return std::string(buffer, result.ptr);
    }
    return ShortestFloatText(number);
  }
  if (scale == -1) {
    if (Value.ValType == 15) {
      // For a single, this text just decides the notation. If the widened double is written with
      // an exponent, the result has eight decimals: 1e30 as a single gives 1.00000002E+30.
      // Otherwise it has up to nine significant digits.
      const std::string shortest = ShortestFloatText(number);
      if (!Oracle && shortest.find_first_of("eE") != std::string::npos)
        return fmt::format("{:.8E}", number);
      return GeneralFloatText(number, 9);
    }
    if (Value.ValType == 18)
      return GeneralFloatText(number, 15);
    return GeneralFloatText(number, Utility::Helper::FloatPrecisionDigits(number, false));
  }
  // From here both precision and scale are set. Code 18 ignores their values: Oracle gets four
  // fixed decimals, so 12.5 reads 12.5000, and the others get up to 15 significant digits.
  if (Value.ValType == 18)
    return Oracle ? fmt::format("{:.4f}", number) : GeneralFloatText(number, 15);
  if (precision <= 0)
    return ShortestFloatText(number);
  return GeneralFloatText(number, precision);
}

} // namespace

// The codes that ValueToText reads as UTF-16LE. IsTextCode adds the five it reads as code page
// 1252; OracleValueToText reads those five as wide text too.
bool IsWideTextCode(uint8_t V) {
  return V == 3 || V == 4 || V == 6 || V == 41 || V == 100 || V == 101 || V == 104 || V == 105 ||
         V == 112 || V == 113 || (V >= 118 && V <= 122) || V == 33;
}
bool IsTextCode(uint8_t V) { return V == 1 || V == 2 || V == 5 || V == 39 || V == 32 || IsWideTextCode(V); }
// The same codes that NumberAsInt can read, with the boolean code 26 among them.
bool IsIntegerCode(uint8_t V) { return (V >= 7 && V <= 14) || V == 26; }
bool IsFloatCode(uint8_t V) { return V >= 15 && V <= 20; }
bool IsDateTimeCode(uint8_t V) { return V >= 21 && V <= 23; }

// The exponent keeps its lower-case e here, unlike in GeneralFloatText, so a search for an
// exponent must look for both cases.
std::string ShortestFloatText(double Value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, result.ptr);
}

// Digits counts significant digits, not decimals, and is held to 1 to 17; 17 are enough to tell
// any two doubles apart. Trailing zeros are not written: 1234567 with 3 digits gives 1.23E+06, and
// 0.5 with 15 gives 0.5.
std::string GeneralFloatText(double Value, int Digits) {
  if (Digits < 1)
    Digits = 1;
  if (Digits > 17)
    Digits = 17;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, Digits);
  std::string text(buffer, result.ptr);
  // "1e+20" is written "1E+20", as the general format of stored files shows exponents.
  for (char& c : text)
    if (c == 'e')
      c = 'E';
  return text;
}

int64_t NumberAsInt(const TLarchData& Value) {
  const std::string& b = Value.Value;
  switch (Value.ValType) {
  case 7:
    return ReadLE<int8_t>(b);
  case 8:
    return ReadLE<int16_t>(b);
  case 9:
    return ReadLE<int32_t>(b);
  // Code 14 is unsigned but returned here as signed, so values above 2^63 - 1 come out negative.
  // CompareIntegers and ValueToText read that code themselves for this reason.
  case 10:
  case 14:
    return ReadLE<int64_t>(b);
  case 11:
    return ReadLE<uint8_t>(b);
  case 12:
    return ReadLE<uint16_t>(b);
  case 13:
    return ReadLE<uint32_t>(b);
  case 26:
    // The first byte alone decides, and an empty value counts as false.
    return !b.empty() && b[0] != 0 ? 1 : 0;
  default:
    return 0;
  }
}

// Returns -1, 0 or 1. Without code 14 both values fit a signed 64-bit integer, and the cheaper
// comparison is enough.
int CompareIntegers(const TLarchData& A, const TLarchData& B) {
  if (A.ValType != 14 && B.ValType != 14) {
    const int64_t a = NumberAsInt(A);
    const int64_t b = NumberAsInt(B);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  // No 64-bit type holds both signed and unsigned values. Eight FF bytes are 18446744073709551615
  // under code 14 but -1 under code 10, and the first must compare as greater.
  auto wide = [](const TLarchData& Value) -> __int128 {
    return Value.ValType == 14 ? static_cast<__int128>(ReadLE<uint64_t>(Value.Value)) : NumberAsInt(Value);
  };
  const __int128 a = wide(A);
  const __int128 b = wide(B);
  return a < b ? -1 : a > b ? 1 : 0;
}

double NumberAsDouble(const TLarchData& Value) {
  switch (Value.ValType) {
  case 15:
    return ReadLE<float>(Value.Value);
  case 16:
  case 18:
  case 114:
  case 116:
  case 117:
    return ReadLE<double>(Value.Value);
  default:
    return 0;
  }
}

// Gives days since 1899-12-30, with the time of day as the fraction. Code 21 with 693595 gives
// 1.0, and code 22 with 43200000 gives 0.5.
double NumberAsDateTime(const TLarchData& Value) {
  switch (Value.ValType) {
  case 21:
    return static_cast<double>(ReadLE<int32_t>(Value.Value)) - 693594.0;
  case 22:
    return ReadLE<int32_t>(Value.Value) / 86400000.0;
  case 23: {
    // Rounded to whole milliseconds, as the text form is. A negative remainder needs no shift
    // here, because day and milliseconds are added together again.
    const int64_t total = RoundHalfEven(ReadLE<double>(Value.Value));
    const int64_t day = total / 86400000;
    const int64_t ms = total % 86400000;
    return static_cast<double>(day - 693594) + ms / 86400000.0;
  }
  default:
    return 0;
  }
}

// A code that no test matches gives empty text, and so does a plain binary value when ShowBinary
// is false. An empty result therefore does not prove that the value is empty.
std::string ValueToText(const TLarchData& Value, bool ShowBinary, bool BoolAsWords, int ServerMode) {
  if (ServerMode == smOracle)
    return OracleValueToText(Value, ShowBinary, BoolAsWords);
  const uint8_t code = Value.ValType;
  if (code == 1 || code == 2 || code == 5 || code == 39 || code == 32)
    return SingleByteText(Value);
  if (IsWideTextCode(code))
    return WideText(Value);
  if (code >= 7 && code <= 13)
    return code >= 11 ? std::to_string(static_cast<uint64_t>(NumberAsInt(Value)))
                      : std::to_string(NumberAsInt(Value));
  // Code 14 is an unsigned 64-bit value (BIGINT UNSIGNED): shown signed, a value above 2^63 - 1
  // would read, compare and script as a negative number.
  if (code == 14)
    return std::to_string(ReadLE<uint64_t>(Value.Value));
  if (code == 15 || code == 16 || code == 18 || code == 114 || code == 116 || code == 117)
    return FloatText(Value, /*Oracle=*/false);
  if (code == 21)
    return DateText(ReadLE<int32_t>(Value.Value));
  if (code == 22)
    return TimeText(ReadLE<int32_t>(Value.Value));
  if (code == 23)
    return DateTimeFromMilliseconds(ReadLE<double>(Value.Value));
  if (code == 26)
    return NumberAsInt(Value) ? (BoolAsWords ? "True" : "1") : (BoolAsWords ? "False" : "0");
  if (code == 27 || code == 28 || code == 30)
    return ShowBinary ? Hex(Value.Value) : std::string();
  if (code == 31) {
    // Code 31 is plain binary except in MySQL mode, where ShowBinary is not consulted and a
    // NumForm[0] of 1 means that the bytes are to be read as UTF-8.
    if (ServerMode != smMySQL)
      return ShowBinary ? Hex(Value.Value) : std::string();
    if (Value.NumForm[0] == 1) {
      // Bytes that claim to be UTF-8 and are not would reach the grid and the scripts garbled.
      bool non_ascii = false;
      return IsWellFormedUtf8(Value.Value, non_ascii) ? Value.Value : std::string("** Conversion Error **");
    }
    // Bytes that are not one character each are shown as hexadecimal.
    const std::string text = Cp1252ToUtf8(Value.Value);
    // A zero byte shows that the value is not text: 41 00 42 gives 0x410042.
    return Value.Value.find('\0') == std::string::npos ? text : Hex(Value.Value);
  }
  if (code == 34)
    return Value.NumForm[0] == 9 ? Hex(Value.Value) : WideText(Value);
  // Fewer than two bytes give empty text; read as a number they would be zero and print as
  // 1899-12-30.
  if (code >= 109 && code <= 111)
    return Value.Value.size() >= 2 ? DateTimeFromDays(ReadLE<double>(Value.Value)) : std::string();
  return {};
}

std::string OracleValueToText(const TLarchData& Value, bool ShowBinary, bool BoolAsWords) {
  const uint8_t code = Value.ValType;
  if (code == 103)
    return UpToZero(SingleByteText(Value));
  // Date and time codes stand in this list too: in Oracle mode they hold text, so no day
  // arithmetic is done on them.
  if ((code >= 1 && code <= 6) || (code >= 21 && code <= 23) || code == 32 || code == 33 ||
      code == 39 || code == 41 || code == 100 || code == 101 || code == 104 || code == 105 ||
      code == 106 || (code >= 109 && code <= 113) || (code >= 118 && code <= 122))
    return UpToZero(WideText(Value));
  // Integers read the same in both modes. The call must name a mode other than Oracle, or the two
  // functions would call each other without end.
  if (code >= 7 && code <= 14)
    return ValueToText(Value, ShowBinary, BoolAsWords, smSQLServer);
  if (code == 15 || code == 16 || code == 18 || code == 114 || code == 116 || code == 117)
    return FloatText(Value, /*Oracle=*/true);
  if (code == 26)
    return ValueToText(Value, ShowBinary, BoolAsWords, smSQLServer);
  if (code == 27 || code == 28 || code == 30 || code == 31)
    return ShowBinary ? Hex(Value.Value) : std::string();
  return {};
}

// A sign or a point counts only with a digit behind it: -5, .5 and -.5 start a number, a lone - or
// . does not.
bool IsNumberStart(std::string_view S, size_t I) {
  auto digit = [&](size_t K) { return K < S.size() && S[K] >= '0' && S[K] <= '9'; };
  if (I >= S.size())
    return false;
  if (digit(I))
    return true;
  if (S[I] == '.')
    return digit(I + 1);
  if (S[I] == '+' || S[I] == '-')
    return digit(I + 1) || (I + 1 < S.size() && S[I + 1] == '.' && digit(I + 2));
  return false;
}

bool ScanNumber(std::string_view S, size_t& I, double& Number) {
  if (!IsNumberStart(S, I))
    return false;
  auto digit = [&](size_t K) { return K < S.size() && S[K] >= '0' && S[K] <= '9'; };
  size_t k = I;
  if (S[k] == '+' || S[k] == '-')
    ++k;
  size_t digits = 0;
  while (digit(k)) {
    ++k;
    ++digits;
  }
  if (k < S.size() && S[k] == '.') {
    ++k;
    while (digit(k)) {
      ++k;
      ++digits;
    }
  }
  if (digits == 0)
    return false;
  if (k < S.size() && (S[k] == 'e' || S[k] == 'E')) {
    size_t e = k + 1;
    if (e < S.size() && (S[e] == '+' || S[e] == '-'))
      ++e;
    if (!digit(e))
      return false; // an exponent without a digit fails the whole scan
    while (digit(e))
      ++e;
    k = e;
  }
  std::string text(S.substr(I, k - I));
  // std::from_chars takes a leading minus but not a plus.
  if (!text.empty() && text.front() == '+')
    text.erase(0, 1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), Number);
  // A number outside the range of a double, such as 1e999, fails here.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    return false;
  I = k;
  return true;
}

// Compares texts character by character, but numbers by their value as doubles: v1.50 equals v1.5.
// A hyphen before a digit is read as a sign, so 2024-01-02 is 2024, -1, -2 and equals 2024-1-2.
bool SameNumbersInText(std::string_view A, std::string_view B) {
  // More than a shortcut: equal texts can hold something ScanNumber refuses, such as 12em, and
  // would be called different below.
  if (A == B)
    return true;
  size_t i = 0;
  size_t j = 0;
  while (i < A.size() && j < B.size()) {
    // One side starting a number is enough to demand a number from both, so +5 matches 5.
    if (IsNumberStart(A, i) || IsNumberStart(B, j)) {
      double a = 0, b = 0;
      if (!ScanNumber(A, i, a) || !ScanNumber(B, j, b) || a != b)
        return false;
      continue;
    }
    if (A[i] != B[j])
      return false;
    ++i;
    ++j;
  }
  return i == A.size() && j == B.size();
}

// Digits alone are accepted, so a sign, a space or empty text fails, as does a number too large
// for 64 bits.
static bool WholeNumber(std::string_view S, int64_t& Out) {
  if (S.empty())
    return false;
  for (char c : S)
    if (c < '0' || c > '9')
      return false;
  return std::from_chars(S.data(), S.data() + S.size(), Out).ec == std::errc();
}

// Accepts YYYY-MM-DD, HH:MM:SS with an optional fraction, or both with a space between, also
// inside single quotes. Shape and digits are checked, not ranges: month 13 passes. A T between
// date and time leaves no space to split at, so the whole text is taken for a time and refused.
std::optional<TDateTimeParts> ParseDateTimeText(std::string_view Text) {
  std::string text = TrimmedText(Text);
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    text = text.substr(1, text.size() - 2);
  std::string date_part;
  std::string time_part;
  const auto space = text.find(' ');
  if (space != std::string::npos) {
    date_part = text.substr(0, space);
    time_part = TrimmedText(text.substr(space + 1));
  } else if (text.find(':') != std::string::npos) {
    time_part = text;
  } else {
    date_part = text;
  }
  TDateTimeParts parts;
  int64_t n = 0;
  if (!date_part.empty()) {
    if (date_part.size() != 10 || date_part[4] != '-' || date_part[7] != '-')
      return std::nullopt;
    if (!WholeNumber(date_part.substr(0, 4), n))
      return std::nullopt;
    parts.Year = static_cast<int>(n);
    if (!WholeNumber(date_part.substr(5, 2), n))
      return std::nullopt;
    parts.Month = static_cast<int>(n);
    if (!WholeNumber(date_part.substr(8, 2), n))
      return std::nullopt;
    parts.Day = static_cast<int>(n);
    parts.HasDate = true;
  }
  if (!time_part.empty()) {
    std::string fraction;
    const auto dot = time_part.find('.');
    if (dot != std::string::npos) {
      fraction = time_part.substr(dot + 1);
      time_part.resize(dot);
    }
    if (time_part.size() != 8 || time_part[2] != ':' || time_part[5] != ':')
      return std::nullopt;
    if (!WholeNumber(time_part.substr(0, 2), n))
      return std::nullopt;
    parts.Hours = static_cast<int>(n);
    if (!WholeNumber(time_part.substr(3, 2), n))
      return std::nullopt;
    parts.Minutes = static_cast<int>(n);
    if (!WholeNumber(time_part.substr(6, 2), n))
      return std::nullopt;
    parts.Seconds = static_cast<int>(n);
    // The fraction is padded or cut to microseconds: 5 becomes 500000, and 1234567 becomes 123456
    // without rounding.
    if (fraction.size() < 6)
      fraction += std::string(6 - fraction.size(), '0');
    fraction.resize(6);
    if (!WholeNumber(fraction, parts.Microseconds))
      return std::nullopt;
    parts.HasTime = true;
  }
  if (!parts.HasDate && !parts.HasTime)
    return std::nullopt;
  return parts;
}

// The base type wins when it is not blank. The name is put in lower case and loses its length:
// DATETIME(3) gives datetime.
std::string DataTypeNameOf(std::string_view BaseType, std::string_view Type) {
  std::string name = TrimmedText(BaseType);
  if (name.empty())
    name = TrimmedText(Type);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  const auto paren = name.find('(');
  if (paren != std::string::npos)
    name = TrimmedText(name.substr(0, paren));
  return name;
}

int FractionDigitsOf(std::string_view Type, int Default) {
  const auto open = Type.find('(');
  const auto close = Type.find(')');
  int value = Default;
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    int64_t n = 0;
    const auto inner = TrimmedText(Type.substr(open + 1, close - open - 1));
    // The cap at 1000 keeps a huge number from wrapping when narrowed to int. Text that is not one
    // whole number, such as 10,2, leaves the default.
    if (WholeNumber(inner, n))
      value = static_cast<int>(std::min<int64_t>(n, 1000));
  }
  return std::clamp(value, 0, 6);
}

// Expects a name as DataTypeNameOf returns it, in lower case and without a length.
bool IsDateTimeTypeName(std::string_view Name) {
  return Name == "date" || Name == "time" || Name == "datetime" || Name == "timestamp";
}

// The text comes back unchanged when the target is not a date or time type or the text does not
// parse, so callers get no sign of a failed parse.
std::string NormalizeDateTimeText(std::string_view Text, std::string_view TargetType,
                                  std::string_view TargetBaseType) {
  const std::string type = DataTypeNameOf(TargetBaseType, TargetType);
  const auto parsed = IsDateTimeTypeName(type) ? ParseDateTimeText(Text) : std::nullopt;
  if (!parsed)
    return std::string(Text);
  TDateTimeParts parts = *parsed;
  // A date target drops the time without rounding: 2024-01-31 23:59:59 stays on January 31.
  if (type == "date")
    return parts.HasDate ? fmt::format("{:04d}-{:02d}-{:02d}", parts.Year, parts.Month, parts.Day)
                         : std::string(Text);
  // The digits come from the full type, even when the name came from the base type. A type without
  // parentheses has none, so its times are rounded to whole seconds.
  const int digits = FractionDigitsOf(TargetType, 0);
  if (parts.HasTime) {
    int64_t micros = ((int64_t{parts.Hours} * 60 + parts.Minutes) * 60 + parts.Seconds) * 1000000 +
                     parts.Microseconds;
    int64_t unit = 1;
    for (int k = 0; k < 6 - digits; ++k)
      unit *= 10;
    // Rounds half up on the whole time, so that a carry runs through seconds, minutes and hours.
    // With 3 digits, 23:59:59.999600 becomes 86400000000 microseconds, which is midnight of the
    // next day.
    micros = (micros + unit / 2) / unit * unit;
    // A time of day rounded past midnight moves its date on; a time without a date (a MySQL
    // TIME, up to 838 hours) keeps its hours.
    while (parts.HasDate && micros > 86399999999) {
      micros -= 86400000000;
      if (parts.HasDate) {
        // Going through the day number carries month and year ends: January 31 moves to February
        // 1.
        const int64_t day = DateToDay(parts.Year, parts.Month, parts.Day) + 1;
        DayToDate(day, parts.Year, parts.Month, parts.Day);
      }
    }
    parts.Hours = static_cast<int>(micros / 3600000000);
    parts.Minutes = static_cast<int>(micros / 60000000 % 60);
    parts.Seconds = static_cast<int>(micros / 1000000 % 60);
    parts.Microseconds = micros % 1000000;
  }
  std::string out;
  if (parts.HasDate)
    out = fmt::format("{:04d}-{:02d}-{:02d}", parts.Year, parts.Month, parts.Day);
  if (parts.HasTime) {
    if (parts.HasDate)
      out += ' ';
    out += fmt::format("{:02d}:{:02d}:{:02d}", parts.Hours, parts.Minutes, parts.Seconds);
    // The microseconds are already rounded to this precision, so cutting the text loses just
    // zeros.
    if (digits > 0)
      out += "." + fmt::format("{:06d}", parts.Microseconds).substr(0, static_cast<size_t>(digits));
  }
  return out;
}

bool HasControlChars(std::u32string_view Text, bool Strict) {
  for (char32_t c : Text) {
    // The text ends at its first zero character; whatever follows is not looked at.
    if (c == 0)
      return false;
    // Strict lets tab, line feed and carriage return pass. The other mode reports them, along with
    // 128 to 254, which includes accented Latin letters. Characters 25 to 31 pass in both.
    if (Strict) {
      if ((c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 24))
        return true;
      continue;
    }
    if (c < 25 || (c >= 128 && c <= 254))
      return true;
  }
  return false;
}

} // namespace orv::DCValue
