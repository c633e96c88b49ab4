/*
 * Builds the raw material of generated cells: awkward and ordinary texts, byte strings, calendar
 * dates and number texts. The functions are free and share no changing state. The random ones take
 * every draw from the caller's TDcRandom, so adding, dropping or reordering a draw shifts all that
 * a seed yields afterwards. The rest depend on their arguments alone.
 */
#include "dc_gen_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orv::test::dcgen {

// The list is built once and handed out by reference. Where a text is drawn by position, inserting
// or reordering entries changes what a seed gives. A \x escape takes in every hex digit after it,
// so a new entry with a letter a to f right behind one needs its literal split.
const std::vector<std::string>& EdgeTexts() {
  static const std::vector<std::string> texts = {
      "",
      " ",
      "  two leading blanks",
      "trailing blank ",
      "it's",
      "''",
      "\"double\"",
      "back\\slash",
      "\\",
      "\\\\",
      "\\n not a line break",
      "line\nbreak",
      "cr\rlf\r\n",
      "\r\n",
      "tab\there",
      "-- not a comment",
      "/* nor this */",
      "semi; colon;",
      "$$ dollar $tag$",
      "NULL",
      "%_ wildcards",
      "Straße ÄÖÜ äöü",
      "\xC3\xA9t\xC3\xA9",      // été, composed
      "e\xCC\x81te\xCC\x81",    // été, decomposed
      "\xF0\x9F\x98\x80 smile", // outside the BMP
      "\xF0\x9D\x84\x9E clef",
      "\xEF\xBF\xBD replacement",
      "\xEE\x80\x80 private use",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", // Hebrew
      "\xE4\xB8\xAD\xE6\x96\x87",         // Chinese
      "\xCE\xA3\xCE\x91\xCE\xA3",         // Greek capitals
      "MiXeD CaSe",
      "mixed case",
      "\xE2\x80\xA8 line separator",
      "zero\xE2\x80\x8Bwidth",
  };
  return texts;
}

std::string LongText(TDcRandom& R, size_t Length) {
  static const std::vector<std::string> pieces = {"a", "B", " ", "\xC3\xA4", "\xF0\x9F\x98\x80", "'", "\\", "\n",
                                                  "x", "\xE4\xB8\xAD", "0", "y", "Z", ";", "\r\n"};
  std::string text;
  // Length counts draws, not bytes: the emoji piece alone adds four.
  for (size_t k = 0; k < Length; ++k)
    text += R.Chance(80) ? std::string(1, static_cast<char>('a' + R.Below(26))) : R.Pick(pieces);
  return text;
}

std::string WordText(TDcRandom& R) {
  static const std::vector<std::string> words = {"alpha", "Beta", "GAMMA", "delta", "Epsilon", "zeta", "Eta", "theta"};
  std::string text = R.Pick(words);
  // The bound is drawn once, giving one to three words in all before the number.
  for (int k = R.Below(3); k > 0; --k)
    text += " " + R.Pick(words);
  return text + " " + std::to_string(R.Below(1000));
}

size_t Utf8Length(const std::string& Text) {
  size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so composed é counts one and its
  // decomposed form two.
  for (unsigned char c : Text)
    count += (c & 0xC0) != 0x80;
  return count;
}

std::string Utf8Prefix(const std::string& Text, size_t Count) {
  size_t seen = 0, at = 0;
  // Stops at the lead byte of character Count + 1, so no sequence is cut; a shorter text comes
  // back whole.
  for (; at < Text.size(); ++at)
    if ((static_cast<unsigned char>(Text[at]) & 0xC0) != 0x80 && seen++ == Count)
      break;
  return Text.substr(0, at);
}

std::string ToggleAsciiCase(const std::string& Text) {
  // One direction is chosen for the whole text before any change: "MiXeD" gives "MIXED", which
  // gives "mixed". Bytes beyond ASCII stay as they are.
  bool lower = false;
  for (char c : Text)
    lower = lower || (c >= 'a' && c <= 'z');
  std::string out = Text;
  for (char& c : out) {
    if (lower && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (!lower && c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ToHex(const std::string& Bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(Bytes.size() * 2);
  // Unsigned, since a negative char would index before the digits.
  for (unsigned char c : Bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string AllBytes() {
  std::string bytes;
  for (int k = 0; k < 256; ++k)
    bytes += static_cast<char>(k);
  return bytes;
}

std::string RandomBytes(TDcRandom& R, size_t Count) {
  std::string bytes;
  for (size_t k = 0; k < Count; ++k)
    bytes += static_cast<char>(R.Below(256));
  return bytes;
}

// Howard Hinnant's algorithms, exact for every date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t Year, unsigned Month, unsigned Day) {
  // Years are counted from March, which puts the leap day last: 1970-01-01 becomes year 1969, day
  // 306, and ends as 719468 - 719468 = 0.
  Year -= Month <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down.
  const int64_t era = (Year >= 0 ? Year : Year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(Year - era * 400);
  const unsigned doy = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string CivilDate(int64_t Days) {
  Days += 719468;
  const int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(Days - era * 146097);
  // The last term matters on an era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, not
  // 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
  return text;
}

std::string DoubleText(double Value) {
  char text[64];
  // Seventeen significant digits always identify a double. Shortest means fewest digits, so 100
  // gives "1e+02"; NaN equals nothing and falls through to the last text.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, Value);
    if (std::strtod(text, nullptr) == Value)
      return text;
  }
  return text;
}

std::string FloatText(float Value) {
  char text[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(Value));
    // Must parse as float: "0.1" read as a double differs from 0.1f.
    if (std::strtof(text, nullptr) == Value)
      return text;
  }
  return text;
}

} // namespace orv::test::dcgen
