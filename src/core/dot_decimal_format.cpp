// Utility::Helper: number formatting with a full stop, and float comparison of printed values.

#include "core/utility_helper.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace orv::Utility::Helper {

namespace {

struct TSpec {
  bool LeftAlign = false;
  int Width = -1;
  int Precision = -1;
  char Type = 0;
};

[[noreturn]] void FormatFails(std::string_view Format) {
  throw EFormatError("Format '" + std::string(Format) + "' invalid or incompatible with argument");
}

std::string WithThousands(const std::string& Fixed) {
  const std::size_t start = !Fixed.empty() && Fixed[0] == '-' ? 1 : 0;
  std::size_t end = Fixed.find('.');
  if (end == std::string::npos)
    end = Fixed.size();
  std::string out = Fixed.substr(0, start);
  for (std::size_t pos = start; pos < end; ++pos) {
    if (pos > start && (end - pos) % 3 == 0)
      out += ',';
    out += Fixed[pos];
  }
  out.append(Fixed, end, std::string::npos);
  return out;
}

// "d.dddE+ddd": Digits significant digits, the exponent signed and of at least three digits.
std::string Scientific(double Value, int Digits) {
  std::string s = fmt::format("{:.{}E}", Value, std::max(Digits, 1) - 1);
  const auto e = s.find('E');
  if (e == std::string::npos)
    return s;
  std::string exponent = s.substr(e + 2);
  while (exponent.size() < 3)
    exponent.insert(0, "0");
  return s.substr(0, e + 2) + exponent;
}

// Shortest form with at most Digits significant digits; scientific for large or tiny values.
std::string General(double Value, int Digits) {
  if (!std::isfinite(Value))
    return fmt::format("{}", Value);
  std::string s = fmt::format("{:.{}G}", Value, Digits);
  const auto e = s.find('E');
  if (e == std::string::npos)
    return s;
  // "1.5E+20" is written "1.5E20", "1E-06" as "1E-6".
  std::string mantissa = s.substr(0, e);
  const int exponent = std::atoi(s.c_str() + e + 1);
  return mantissa + "E" + std::to_string(exponent);
}

double FloatOf(const TFormatArg& Arg, std::string_view Format) {
  switch (Arg.Kind()) {
  case TFormatArg::TKind::fkFloat:
    return Arg.Float();
  case TFormatArg::TKind::fkInteger:
    return static_cast<double>(Arg.Integer());
  case TFormatArg::TKind::fkUnsigned:
    return static_cast<double>(Arg.Unsigned());
  case TFormatArg::TKind::fkText:
    FormatFails(Format);
  }
  FormatFails(Format);
}

std::string FormatOne(const TSpec& Spec, const TFormatArg& Arg, std::string_view Format) {
  const bool integer = Arg.Kind() == TFormatArg::TKind::fkInteger || Arg.Kind() == TFormatArg::TKind::fkUnsigned;
  switch (Spec.Type) {
  case 'd':
  case 'u':
  case 'x': {
    if (!integer)
      FormatFails(Format);
    const bool negative = Arg.Kind() == TFormatArg::TKind::fkInteger && Arg.Integer() < 0 && Spec.Type == 'd';
    std::uint64_t magnitude = Arg.Kind() == TFormatArg::TKind::fkUnsigned ? Arg.Unsigned()
                              : negative ? 0 - static_cast<std::uint64_t>(Arg.Integer())
                                         : static_cast<std::uint64_t>(Arg.Integer());
    if (Spec.Type == 'u' && Arg.Kind() == TFormatArg::TKind::fkInteger && Arg.Integer() < 0)
      magnitude = static_cast<std::uint32_t>(Arg.Integer());
    std::string digits = Spec.Type == 'x' ? fmt::format("{:X}", magnitude) : fmt::format("{}", magnitude);
    while (Spec.Precision > 0 && digits.size() < static_cast<std::size_t>(Spec.Precision))
      digits.insert(0, "0");
    return negative ? "-" + digits : digits;
  }
  case 'e':
    return Scientific(FloatOf(Arg, Format), Spec.Precision < 0 ? 15 : Spec.Precision);
  case 'f':
    return fmt::format("{:.{}f}", FloatOf(Arg, Format), Spec.Precision < 0 ? 2 : Spec.Precision);
  case 'g':
    return General(FloatOf(Arg, Format), Spec.Precision < 0 ? 15 : Spec.Precision);
  case 'n':
    return WithThousands(fmt::format("{:.{}f}", FloatOf(Arg, Format), Spec.Precision < 0 ? 2 : Spec.Precision));
  case 'm': {
    const double value = FloatOf(Arg, Format);
    const std::string amount = WithThousands(fmt::format("{:.{}f}", std::fabs(value), Spec.Precision < 0 ? 2 : Spec.Precision));
    return (value < 0 ? "-$" : "$") + amount;
  }
  case 's': {
    if (Arg.Kind() != TFormatArg::TKind::fkText)
      FormatFails(Format);
    std::string_view text = Arg.Text();
    if (Spec.Precision >= 0 && text.size() > static_cast<std::size_t>(Spec.Precision))
      text = text.substr(0, static_cast<std::size_t>(Spec.Precision));
    return std::string(text);
  }
  default:
    FormatFails(Format);
  }
}

int ReadNumber(std::string_view Format, std::size_t& Pos, std::initializer_list<TFormatArg> Args,
               std::size_t& ArgIndex) {
  if (Pos < Format.size() && Format[Pos] == '*') {
    ++Pos;
    if (ArgIndex >= Args.size() || (Args.begin() + ArgIndex)->Kind() != TFormatArg::TKind::fkInteger)
      FormatFails(Format);
    return static_cast<int>((Args.begin() + ArgIndex++)->Integer());
  }
  int value = -1;
  while (Pos < Format.size() && Format[Pos] >= '0' && Format[Pos] <= '9') {
    value = (value < 0 ? 0 : value * 10) + (Format[Pos] - '0');
    ++Pos;
  }
  return value;
}

} // namespace

std::string FormatDotDecimal(std::string_view Format, std::initializer_list<TFormatArg> Args) {
  std::string out;
  std::size_t arg_index = 0;
  std::size_t pos = 0;
  while (pos < Format.size()) {
    const char c = Format[pos++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (pos < Format.size() && Format[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    TSpec spec;
    int number = ReadNumber(Format, pos, Args, arg_index);
    if (pos < Format.size() && Format[pos] == ':') {
      if (number < 0)
        FormatFails(Format);
      arg_index = static_cast<std::size_t>(number);
      ++pos;
      number = -1;
    }
    if (number < 0 && pos < Format.size() && Format[pos] == '-') {
      spec.LeftAlign = true;
      ++pos;
    }
    spec.Width = number >= 0 ? number : ReadNumber(Format, pos, Args, arg_index);
    if (pos < Format.size() && Format[pos] == '.') {
      ++pos;
      spec.Precision = std::max(0, ReadNumber(Format, pos, Args, arg_index));
    }
    if (pos >= Format.size() || arg_index >= Args.size())
      FormatFails(Format);
    spec.Type = static_cast<char>(Format[pos] | 0x20);
    ++pos;
    std::string field = FormatOne(spec, *(Args.begin() + arg_index++), Format);
    if (spec.Width > 0 && field.size() < static_cast<std::size_t>(spec.Width)) {
      const std::string pad(static_cast<std::size_t>(spec.Width) - field.size(), ' ');
      field = spec.LeftAlign ? field + pad : pad + field;
    }
    out += field;
  }
  return out;
}

std::int64_t Percentage(std::int64_t Part, std::int64_t Total) {
  if (Total <= 0)
    return 0;
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(Part) / static_cast<double>(Total) * 100.0));
}

namespace {

// The digit at a significant position of Value rounded to Digits significant digits.
char LastSignificantDigit(double Value, int Digits) {
  const std::string s = fmt::format("{:.{}e}", std::fabs(Value), Digits - 1);
  return s[s.find('e') - 1];
}

} // namespace

int FloatPrecisionDigits(double Value, bool PreferShort) {
  const int p = PreferShort ? 1 : 0;
  if (Value == 0 || !std::isfinite(Value))
    return 15;
  const std::string s17 = fmt::format("{:.16e}", std::fabs(Value));
  // Decimal exponent in the 0.ddd form: [0.1, 1) is exponent 0.
  if (std::atoi(s17.c_str() + s17.find('e') + 1) + 1 == 0)
    return 15;
  if (LastSignificantDigit(Value, 16) != '0')
    return 17 - p;
  if (LastSignificantDigit(Value, 15) != '0')
    return 16 - p;
  return 15;
}

int DecimalDigitCount(std::string_view S) {
  const auto dot = S.find('.');
  if (dot == std::string_view::npos || dot + 1 >= S.size())
    return 0;
  if (S[dot + 1] < '0' || S[dot + 1] > '9')
    return 0;
  return static_cast<int>(S.size() - dot - 1);
}

bool SameFloatText(double A, double B) {
  const std::string a = General(A, FloatPrecisionDigits(A, /*PreferShort=*/true));
  const std::string b = General(B, FloatPrecisionDigits(B, /*PreferShort=*/true));
  if (a == b)
    return true;
  // Printing noise is judged on fixed notation only.
  if (a.find('E') != std::string::npos || b.find('E') != std::string::npos)
    return false;
  const auto dot_a = a.find('.');
  const auto dot_b = b.find('.');
  if (dot_a == std::string::npos || dot_b == std::string::npos || a.substr(0, dot_a) != b.substr(0, dot_b))
    return false;
  std::string frac_a = a.substr(dot_a + 1);
  std::string frac_b = b.substr(dot_b + 1);
  const std::size_t shorter = std::min(frac_a.size(), frac_b.size());
  // A short exact decimal that differs is a different value, not noise.
  if (shorter <= 10)
    return false;
  const std::size_t longer = std::max(frac_a.size(), frac_b.size());
  frac_a.resize(longer, '0');
  frac_b.resize(longer, '0');
  // The whole fractions compared as numbers, so that no digit is left out and carries count.
  // Noise is counted in units of the last printed decimal; a form that is shorter only because
  // its trailing zeros were dropped must not widen the tolerance.
  unsigned __int128 na = 0, nb = 0;
  for (std::size_t i = 0; i < longer; ++i) {
    na = na * 10 + static_cast<unsigned>(frac_a[i] - '0');
    nb = nb * 10 + static_cast<unsigned>(frac_b[i] - '0');
  }
  const unsigned __int128 diff = na > nb ? na - nb : nb - na;
  return diff <= 16;
}

} // namespace orv::Utility::Helper
