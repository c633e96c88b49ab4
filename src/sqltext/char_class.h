#pragma once
// Character classes of the tokenizer: ASCII by table, other characters by Unicode category.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv::sqltext {

enum : std::uint8_t {
  ccIdent = 1,  // letter, decimal digit, "#", "$", "@", "_"
  ccDigit = 2,  // "0".."9"
  ccHex = 4,    // "0".."9", "A".."F", "a".."f"
  ccLetter = 8, // "A".."Z", "a".."z"
  ccBreak = 16, // space, LF, ",", "(", ")", ";", "."
};

/// Classes of the bytes 0..127; bytes of 128 and above carry none (they start UTF-8 sequences).
extern const std::array<std::uint8_t, 256> kAsciiClass;

inline bool HasClass(unsigned char C, std::uint8_t Class) { return (kAsciiClass[C] & Class) != 0; }

/// The code point of the UTF-8 sequence at P (Length set to its bytes, at least 1, never past
/// End); a broken sequence gives U+FFFD for its first byte.
char32_t DecodeUtf8At(const char* P, const char* End, std::size_t& Length);

/// Identifier character above ASCII: the five letter categories and the decimal-digit category.
bool IsIdentCodePoint(char32_t C);
/// Letter above ASCII, by category.
bool IsLetterCodePoint(char32_t C);
/// Digit of a number above ASCII: above U+00FF the three number categories, none below.
bool IsNumberCodePoint(char32_t C);

} // namespace orv::sqltext
