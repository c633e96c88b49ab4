/*
 * Reshapes MySQL names, types and definitions by searching and cutting their text, with no full
 * SQL parser behind it. The functions keep no state between calls and return new strings, so they
 * can be called in any order. Name shortening measures in code points and appends a hash of the
 * whole name; the routine and qualifier edits share one case-insensitive search, while the view
 * function runs a small scanner of its own. Where the expected pattern is absent, the edits hand
 * the text back, whereas the collation lookup gives nullopt and the view function an empty string.
 */
#include "model/mysql/mysql_text.h"

#include "core/text_compare.h"
#include "core/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace orv {

std::string MySQLNameHash(std::string_view S) {
  const std::string units = Utf8ToUtf16Bytes(S);
  uint32_t hash = 2166136261u;
  // Each step mixes in a whole 16-bit unit, low byte first, not single bytes as the usual FNV-1a
  // does. Changing this, or the wrap at 32 bits, would change the shortened names.
  for (size_t k = 0; k + 1 < units.size(); k += 2) {
    const uint32_t unit = static_cast<uint8_t>(units[k]) | (static_cast<uint8_t>(units[k + 1]) << 8);
    hash ^= unit;
    hash *= 16777619u;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

// Byte offsets of the first Count code points of UTF-8 text; npos when it has fewer.
static size_t OffsetOfCodePoint(std::string_view S, size_t Count) {
  size_t seen = 0;
  for (size_t k = 0; k < S.size(); ++k) {
    // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted and a
    // returned offset lies on a character boundary.
    if ((static_cast<uint8_t>(S[k]) & 0xC0) == 0x80)
      continue;
    if (seen == Count)
      return k;
    ++seen;
  }
  // Text with exactly Count code points yields its size, not npos; a 65-character name is
  // therefore recognised as too long.
  return seen == Count ? S.size() : std::string_view::npos;
}

std::string ShortenMySQLName(std::string_view S) {
  // MySQL counts characters, not bytes; a cut never splits a character.
  if (OffsetOfCodePoint(S, 65) == std::string_view::npos)
    return std::string(S);
  // 55 characters, the underscore and 8 hash digits add up to exactly 64. The hash covers all of
  // S, including the part cut off.
  return std::string(S.substr(0, OffsetOfCodePoint(S, 55))) + "_" + MySQLNameHash(S);
}

// MySQL's default collation of each character set.
static constexpr std::array<std::string_view, 41> kDefaultCollations = {
    "armscii8_general_ci", "ascii_general_ci",    "big5_chinese_ci",     "binary",
    "cp1250_general_ci",   "cp1251_general_ci",   "cp1256_general_ci",   "cp1257_general_ci",
    "cp850_general_ci",    "cp852_general_ci",    "cp866_general_ci",    "cp932_japanese_ci",
    "dec8_swedish_ci",     "eucjpms_japanese_ci", "euckr_korean_ci",     "gb18030_chinese_ci",
    "gb2312_chinese_ci",   "gbk_chinese_ci",      "geostd8_general_ci",  "greek_general_ci",
    "hebrew_general_ci",   "hp8_english_ci",      "keybcs2_general_ci",  "koi8r_general_ci",
    "koi8u_general_ci",    "latin1_swedish_ci",   "latin2_general_ci",   "latin5_turkish_ci",
    "latin7_general_ci",   "macce_general_ci",    "macroman_general_ci", "sjis_japanese_ci",
    "swe7_swedish_ci",     "tis620_thai_ci",      "ucs2_general_ci",     "ujis_japanese_ci",
    "utf16_general_ci",    "utf16le_general_ci",  "utf32_general_ci",    "utf8_general_ci",
    "utf8mb4_0900_ai_ci"};

std::optional<std::pair<std::string, std::string>> DefaultCollationFor(std::string_view Collation) {
  const size_t first = Collation.find('_');
  if (first == std::string_view::npos)
    return std::nullopt;
  std::string_view second = Collation.substr(first + 1);
  // Without a second underscore, find gives npos and substr keeps the rest. Latin1_General_CI_AS
  // yields "General", which matches no character set.
  second = second.substr(0, second.find('_'));
  for (std::string_view entry : kDefaultCollations) {
    // The entry "binary" has no underscore and serves whole as its own character set name.
    const std::string_view charset = entry.substr(0, entry.find('_'));
    if (SameText(charset, second))
      return std::make_pair(std::string(entry), std::string(charset));
  }
  return std::nullopt;
}

std::string StripIntegerDisplayWidth(std::string_view DataType) {
  const std::string_view text = TrimWhitespace(DataType);
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::string(text);
  const std::string_view type = TrimWhitespace(text.substr(0, open));
  static constexpr std::array<std::string_view, 7> kIntegerTypes = {
      "tinyint", "smallint", "mediumint", "int", "integer", "bigint", "year"};
  bool integer = false;
  for (std::string_view t : kIntegerTypes)
    integer = integer || LowerCaseAscii(type) == t;
  // tinyint(1) is MySQL's Boolean: its width carries meaning.
  if (!integer || (LowerCaseAscii(type) == "tinyint" && TrimWhitespace(text.substr(open + 1, close - open - 1)) == "1"))
    return std::string(text);
  // What follows the width is rejoined with one space, and the type keeps its letter case:
  // "INT(11)  UNSIGNED" becomes "INT UNSIGNED".
  const std::string_view rest = TrimWhitespace(text.substr(close + 1));
  return rest.empty() ? std::string(type) : std::string(type) + " " + std::string(rest);
}

// Callers apply the offset to the original text, which relies on lower-casing keeping every byte
// in its place.
static size_t FindText(std::string_view Text, std::string_view Part, size_t From = 0) {
  const std::string lower = LowerCaseAscii(Text);
  return lower.find(LowerCaseAscii(Part), From);
}

std::string StripRoutineQualifier(std::string_view Definition) {
  std::string text(Definition);
  size_t at = FindText(text, "function `");
  // Distance from the start of the match to the opening backtick: 9 for "function `", 10 for
  // "procedure `".
  size_t word = 9;
  if (at == std::string::npos) {
    at = FindText(text, "procedure `");
    word = 10;
  }
  if (at == std::string::npos)
    return text;
  const size_t open = at + word;
  const size_t close = text.find('`', open + 1);
  if (close == std::string::npos || text.compare(close + 1, 2, ".`") != 0)
    return text;
  // Removes the first quoted name and its dot but keeps the next backtick. In "procedure
  // `db`.`p`", open is 10 and close is 13, so 5 characters go.
  text.erase(open, close + 2 - open);
  return text;
}

std::string EnsureTrailingSemicolon(std::string_view Definition) {
  std::string text(Definition);
  for (size_t k = text.size(); k > 1; --k) {
    const char c = text[k - 1];
    if (c == ' ' || c == '\r' || c == '\n')
      continue;
    // k is just past the last non-blank character, so "END\r\n" becomes "END;\r\n".
    if (c != ';')
      text.insert(k, ";");
    break;
  }
  return text;
}

// Bytes from 0x80 up count as word characters, so a UTF-8 name stays one word and an "as" within
// it is not taken for the keyword.
static bool IsViewWordChar(char C) {
  return C == '_' || C == '$' || C == '#' || C == '@' || (C >= '0' && C <= '9') ||
         (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || static_cast<unsigned char>(C) >= 0x80;
}

std::string ViewQueryOf(std::string_view Definition) {
  const std::string_view text = Definition;
  bool view_seen = false;
  int depth = 0;
  size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      size_t end = k + 1;
      while (end < text.size()) {
        if (text[end] == close) {
          // A doubled closing quote is part of the quoted name or text, so scanning goes on behind
          // it.
          if (end + 1 < text.size() && text[end + 1] == close && close != ']') {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      k = end + 1;
      continue;
    }
    if (c == '-' && k + 1 < text.size() && text[k + 1] == '-') {
      // An unclosed comment sets k to npos, the largest size_t, which ends the loop and gives an
      // empty result.
      k = text.find('\n', k);
      continue;
    }
    if (c == '#') {
      k = text.find('\n', k);
      continue;
    }
    if (c == '/' && k + 1 < text.size() && text[k + 1] == '*') {
      const size_t end = text.find("*/", k + 2);
      k = end == std::string_view::npos ? end : end + 2;
      continue;
    }
    if (c == '(' || c == ')') {
      // Depth keeps an AS inside parentheses, such as one in a column list, from ending the
      // header.
      depth += c == '(' ? 1 : -1;
      ++k;
      continue;
    }
    if (!IsViewWordChar(c)) {
      ++k;
      continue;
    }
    size_t end = k;
    while (end < text.size() && IsViewWordChar(text[end]))
      ++end;
    const std::string_view word = text.substr(k, end - k);
    if (SameText(word, "view"))
      view_seen = true;
    else if (view_seen && depth == 0 && SameText(word, "as")) {
      std::string query(text.substr(end));
      const size_t first = query.find_first_not_of(" \t\r\n");
      if (first == std::string::npos)
        return {};
      query.erase(0, first);
      while (!query.empty() && (query.back() == ' ' || query.back() == '\t' ||
                                query.back() == '\r' || query.back() == '\n' ||
                                query.back() == ';'))
        query.pop_back();
      return query;
    }
    k = end;
  }
  return {};
}

static std::string EraseAllText(std::string Text, const std::string& Part) {
  // An empty Part would be found again at the same place forever, since erasing it removes
  // nothing.
  if (Part.empty())
    return Text;
  // The search resumes at the erase position because the following text has moved there, so
  // adjacent repeats are removed too.
  for (size_t at = FindText(Text, Part); at != std::string::npos; at = FindText(Text, Part, at))
    Text.erase(at, Part.size());
  return Text;
}

std::string StripQualifier(std::string_view Text, std::string_view Qualifier) {
  const std::string q(TrimWhitespace(Qualifier));
  if (q.empty())
    return std::string(Text);
  const std::string name(Qualifier);
  std::string result(Text);
  // Each spelling is erased from the result of the one before: with db as Qualifier, both `db`.`t`
  // and [db].`t` end as `t`.
  for (const std::string& prefix :
       {"`" + name + "`.", "[" + name + "].", "\"" + name + "\".", name + "."})
    result = EraseAllText(std::move(result), prefix);
  return result;
}

} // namespace orv
