/*
 * Classifies characters for the tokenizer: a table built at compile time serves ASCII, while code
 * points decoded from UTF-8 are judged by their ICU general category.
 */
#include "sqltext/char_class.h"

#include <unicode/uchar.h>

namespace orv::sqltext {

static constexpr std::array<std::uint8_t, 256> BuildAsciiClass() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c)
    t[c] = ccIdent | ccLetter;
  for (int c = 'A'; c <= 'Z'; ++c)
    t[c] = ccIdent | ccLetter;
  for (int c = '0'; c <= '9'; ++c)
    t[c] = ccIdent | ccDigit | ccHex;
  // The class is added with |= so that earlier bits survive: "a" ends as ccIdent, ccLetter and
  // ccHex, 1 + 8 + 4 = 13.
  for (int c = 'a'; c <= 'f'; ++c)
    t[c] |= ccHex;
  for (int c = 'A'; c <= 'F'; ++c)
    t[c] |= ccHex;
  for (char c : {'#', '$', '@', '_'})
    t[static_cast<unsigned char>(c)] = ccIdent;
  for (char c : {' ', '\n', ',', '(', ')', ';', '.'})
    t[static_cast<unsigned char>(c)] |= ccBreak;
  return t;
}

const std::array<std::uint8_t, 256> kAsciiClass = BuildAsciiClass();

// P must be before End, since the lead byte is read unchecked. Length stays 1 until the whole
// sequence has passed, so a caller can step over a broken byte and resume at the next one.
char32_t DecodeUtf8At(const char* P, const char* End, std::size_t& Length) {
  const auto lead = static_cast<unsigned char>(*P);
  Length = 1;
  if (lead < 0x80)
    return lead;
  std::size_t need = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    need = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    need = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    need = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  if (static_cast<std::size_t>(End - P) <= need)
    return 0xFFFD;
  for (std::size_t i = 1; i <= need; ++i) {
    const auto b = static_cast<unsigned char>(P[i]);
    if ((b & 0xC0) != 0x80)
      return 0xFFFD;
    // Each continuation byte adds six bits: E2 82 AC starts at 0x02, becomes 0x82 and then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  Length = need + 1;
  return cp;
}

static bool IsLetterCategory(std::int8_t Category) {
  return Category == U_UPPERCASE_LETTER || Category == U_LOWERCASE_LETTER ||
         Category == U_TITLECASE_LETTER || Category == U_MODIFIER_LETTER ||
         Category == U_OTHER_LETTER;
}

bool IsIdentCodePoint(char32_t C) {
  const std::int8_t category = u_charType(static_cast<UChar32>(C));
  return IsLetterCategory(category) || category == U_DECIMAL_DIGIT_NUMBER;
}

bool IsLetterCodePoint(char32_t C) { return IsLetterCategory(u_charType(static_cast<UChar32>(C))); }

bool IsNumberCodePoint(char32_t C) {
  // Without this cut-off U+00B2, superscript two, would pass as U_OTHER_NUMBER.
  if (C <= 0xFF)
    return false;
  const std::int8_t category = u_charType(static_cast<UChar32>(C));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
         category == U_OTHER_NUMBER;
}

} // namespace orv::sqltext
