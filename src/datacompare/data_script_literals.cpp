/*
 * Turns values into script text: string literals that survive line breaks and quotes, checks on
 * hexadecimal and number text, and short size and count phrases. The functions share no state and
 * can be called in any order; LineBreakLiteral alone throws.
 */
#include "datacompare/data_script_literals.h"

#include "datacompare/reader_values.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv::DCScript {

std::string LineBreakLiteral(std::string_view Text, bool AddQuotes, bool NPrefix, bool& HadBreak,
                             std::string_view Operator) {
  HadBreak = false;
  if (Text.empty())
    return AddQuotes ? "''" : "";
  if (HasNul(Text))
    throw std::runtime_error("the value holds a NUL character, which the script cannot carry");
  const std::string function = Operator == "||" ? "CHR" : "CHAR";
  const std::string n = NPrefix ? "N" : "";
  // Closes the literal, joins the call and reopens it, so a, LF, b with "+" and NPrefix becomes
  // N'a'+CHAR(10)+N'b'. Without AddQuotes the caller must supply the outer quotes, or these inner
  // ones do not pair up.
  auto call = [&](int Code) {
    HadBreak = true;
    return fmt::format("'{0}{1}({2}){0}{3}'", Operator, function, Code, n);
  };
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    const bool next_lf = i + 1 < Text.size() && Text[i + 1] == '\n';
    // Looks at the source, not at the output, so the CR LF added after a backslash does not hide a
    // following lone LF. A CR LF pair matches neither call and is copied as it is.
    const bool prev_cr = i > 0 && Text[i - 1] == '\r';
    if (c == '\n' && !prev_cr) {
      out += call(10);
    } else if (c == '\r' && !next_lf) {
      out += call(13);
    } else if (c == '\'') {
      out += "''";
    } else if (c == '\\' && i + 1 < Text.size() && (Text[i + 1] == '\r' || Text[i + 1] == '\n')) {
      // The continuation SQL Server makes of "\" and a line break takes the added CR LF; the
      // text's own break follows as any other.
      out += "\\\\\r\n";
    } else {
      out += c;
    }
  }
  return AddQuotes ? (NPrefix ? "N'" : "'") + out + "'" : out;
}

std::string GuardLineContinuations(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\\' && i + 1 < Text.size() && (Text[i + 1] == '\r' || Text[i + 1] == '\n')) {
      out += "\\\\\r\n";
      continue;
    }
    out += Text[i];
  }
  return out;
}

static bool IsHexDigit(char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

bool IsHexText(std::string_view Text, size_t Count) {
  if (Text.empty())
    return false;
  if (Text.starts_with("0x"))
    Text.remove_prefix(2);
  for (size_t i = 0; i < Text.size(); ++i) {
    if (!IsHexDigit(Text[i]))
      return false;
    // Count is a zero-based index after any "0x", and all digits before it have passed too. A bare
    // "0x" gives true.
    if (i == Count)
      return true;
  }
  return true;
}

std::string FormatDataSize(int64_t Bytes) {
  if (Bytes <= 0)
    return "1 KB";
  // Rounds up, so 1,025 bytes give 2 KB.
  const int64_t kilobytes = (Bytes + 1023) / 1024;
  if (kilobytes < 1024)
    return fmt::format("{} KB", kilobytes);
  return fmt::format("{:.1f} MB", static_cast<double>(Bytes) / 1048576.0);
}

std::string FormatCountText(std::string_view Prefix, int64_t N, int64_t Total) {
  if (N <= 0)
    return {};
  // A total of zero or less leaves out the "of" part.
  if (Total <= 0)
    return fmt::format("{} {}", Prefix, N);
  return fmt::format("{} {} of {}", Prefix, N, Total);
}

std::string DoubleChar(std::string_view Text, char Quote) {
  std::string out;
  out.reserve(Text.size() + 2);
  for (char c : Text) {
    out += c;
    if (c == Quote)
      out += Quote;
  }
  return out;
}

bool IsBareNumber(std::string_view Text) { return IsStrictNumber(Text); }

std::string DecimalPoint(std::string Text) {
  // Later commas stay: "1,2,3" becomes "1.2,3".
  if (const auto comma = Text.find(','); comma != std::string::npos)
    Text[comma] = '.';
  return Text;
}

} // namespace orv::DCScript
