/*
 * Stateless text functions for lists, SQL literals, GUID texts, names and file paths. Much of the
 * work rests on two private helpers: SplitAt, which yields views into the caller's text, and
 * ReplaceAll, which builds a new string. Those views, like the one TrimText returns, are good only
 * as long as the text they point into. Searching for ASCII characters is done byte by byte, while
 * CutChunk and StripChars step by CharLength so that no UTF-8 character is torn.
 */
#include "core/utility_helper.h"

#include "core/text_compare.h"

#include <array>

namespace orv::Utility::Helper {

namespace {

// Length of the UTF-8 character starting at Pos (1 for a stray byte).
std::size_t CharLength(std::string_view S, std::size_t Pos) {
  const auto lead = static_cast<unsigned char>(S[Pos]);
  std::size_t length = 1;
  if (lead >= 0xF0)
    length = 4;
  else if (lead >= 0xE0)
    length = 3;
  else if (lead >= 0xC0)
    length = 2;
  // A character cut off by the end of S counts only the bytes left, so Pos plus the length never
  // passes S.size(). Pos itself must lie inside S.
  return std::min(length, S.size() - Pos);
}

std::vector<std::string_view> SplitAt(std::string_view S, char Sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto next = S.find(Sep, start);
    if (next == std::string_view::npos) {
      // The rest after the last separator is a part even when empty: "a,,b," gives "a", "", "b"
      // and "", and an empty S gives one empty part.
      parts.push_back(S.substr(start));
      return parts;
    }
    parts.push_back(S.substr(start, next - start));
    start = next + 1;
  }
}

std::string ReplaceAll(std::string_view S, std::string_view From, std::string_view To) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const auto next = S.find(From, start);
    if (next == std::string_view::npos) {
      out.append(S.substr(start));
      return out;
    }
    out.append(S.substr(start, next - start));
    out.append(To);
    // From must not be empty, since start moves on by its length. The search runs over S and not
    // over out, so a To that contains From, as in doubling quotes, is not replaced again.
    start = next + From.size();
  }
}

struct TGuidBytes {
  std::array<unsigned char, 16> Bytes{};
};

TGuidBytes GuidBytes(std::string_view Text) {
  TGuidBytes guid;
  // With or without its braces: servers and drivers write uniqueidentifier and uuid texts
  // without them, and every such text would otherwise read as the zero GUID.
  if (Text.size() == 38 && Text.front() == '{' && Text.back() == '}')
    Text = Text.substr(1, 36);
  const bool shaped = Text.size() == 36 && Text[8] == '-' && Text[13] == '-' && Text[18] == '-' && Text[23] == '-';
  if (!shaped)
    return guid;
  std::string digits;
  for (char c : Text)
    if (c != '-')
      digits += c;
  auto nibble = [&](std::size_t i) -> unsigned {
    const char c = static_cast<char>(UpperCaseAscii(std::string(1, digits[i]))[0]);
    if (c >= '0' && c <= '9')
      return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
      return static_cast<unsigned>(c - 'A' + 10);
    // A character that is no hex digit counts as 0 and does not turn the whole text into the zero
    // GUID.
    return 0;
  };
  auto byte_at = [&](std::size_t digit) { return static_cast<unsigned char>(nibble(digit) << 4 | nibble(digit + 1)); };
  // The first three groups are stored little-endian in the binary form.
  for (std::size_t i = 0; i < 4; ++i)
    guid.Bytes[i] = byte_at(6 - 2 * i);
  // Each two-byte group is reversed: digits 8 to 11 reading "1234" are stored as 34 in byte 4 and
  // 12 in byte 5.
  for (std::size_t i = 0; i < 2; ++i) {
    guid.Bytes[4 + i] = byte_at(10 - 2 * i);
    guid.Bytes[6 + i] = byte_at(14 - 2 * i);
  }
  for (std::size_t i = 8; i < 16; ++i)
    guid.Bytes[i] = byte_at(2 * i);
  return guid;
}

} // namespace

std::string_view TrimText(std::string_view S) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 letters
  // would be trimmed like blanks.
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ')
    S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ')
    S.remove_suffix(1);
  return S;
}

std::string Pluralize(std::string_view Word, std::int64_t Count) {
  if (Count <= 1 || Word.empty())
    return std::string(Word);
  const char last = Word.back();
  if (last == 'x' || last == 'X')
    return std::string(Word) + "es";
  if (last == 'y' || last == 'Y')
    return std::string(Word.substr(0, Word.size() - 1)) + "ies";
  if (last == 's' || last == 'S')
    return std::string(Word);
  return std::string(Word) + "s";
}

std::string CapitalizeFirst(std::string_view S) {
  if (S.empty())
    return {};
  // The first character is taken whole, so that a letter of several bytes reaches AnsiUpperCase in
  // one piece.
  const std::size_t first = CharLength(S, 0);
  return AnsiUpperCase(S.substr(0, first)) + AnsiLowerCase(S.substr(first));
}

int CompareGuidTexts(std::string_view GuidA, std::string_view GuidB) {
  // Indexes into the stored bytes, most significant first. The last group (10 to 15) decides
  // before bytes 8 and 9, and the first group counts only when all the others are equal.
  static constexpr std::array<int, 16> kOrder = {10, 11, 12, 13, 14, 15, 8, 9, 6, 7, 4, 5, 0, 1, 2, 3};
  const TGuidBytes a = GuidBytes(GuidA);
  const TGuidBytes b = GuidBytes(GuidB);
  for (int i : kOrder) {
    if (a.Bytes[i] != b.Bytes[i])
      return a.Bytes[i] < b.Bytes[i] ? -1 : 1;
  }
  return 0;
}

std::string AppendWithSeparator(std::string_view List, std::string_view Item, std::string_view Sep) {
  if (IsBlank(List))
    return std::string(Item);
  if (Item.empty())
    return std::string(List);
  return std::string(List) + std::string(Sep) + std::string(Item);
}

std::string AppendIfMissing(std::string_view List, std::string_view Item, std::string_view Sep) {
  if (IsBlank(List))
    return std::string(Item);
  // Item is searched as a plain substring and not as a whole entry, so a List of "abc" already
  // contains "b".
  if (Item.empty() || List.find(Item) != std::string_view::npos)
    return std::string(List);
  return std::string(List) + std::string(Sep) + std::string(Item);
}

bool IsInCommaList(std::string_view Value, std::string_view List) {
  if (List.find(',') == std::string_view::npos)
    return SameText(Value, List);
  const std::string_view trimmed = TrimText(List);
  for (std::string_view item : SplitAt(trimmed, ','))
    if (SameText(Value, item))
      return true;
  // Catches a Value that itself holds commas and equals the whole list, which no single item can
  // match.
  return SameText(Value, trimmed);
}

std::size_t SplitCount(std::string_view S, char Sep) {
  // SplitAt gives one empty part for an empty text; the count here is 0.
  if (S.empty())
    return 0;
  std::size_t count = 1;
  for (char c : S)
    count += c == Sep;
  return count;
}

int IndexOfTextPrefix(std::string_view Text, const std::vector<std::string>& Values) {
  // Text is the prefix and the values are the longer side; the first hit wins, so "ab" gives 1 for
  // "xab", "abc", "abd".
  for (std::size_t i = 0; i < Values.size(); ++i)
    if (StartsText(Text, Values[i]))
      return static_cast<int>(i);
  return -1;
}

std::string QuoteListItems(std::string_view List, char Quote) {
  if (List.empty())
    return {};
  const std::string quote(1, Quote);
  std::string out;
  for (std::string_view item : SplitAt(List, ',')) {
    // Testing out instead of an index works because even an empty first item has written its two
    // quotes.
    if (!out.empty())
      out += ',';
    out += quote + ReplaceAll(item, quote, quote + quote) + quote;
  }
  return out;
}

std::string RequoteListItems(std::string_view List, char Quote, bool RemoveSpaces) {
  std::string bare;
  for (char c : List)
    if (c != '\'' && !(RemoveSpaces && c == ' '))
      bare += c;
  // A list of nothing but removed characters gives an empty text, not an empty pair of quotes.
  if (bare.empty())
    return {};
  const std::string quote(1, Quote);
  // The commas carry the inner quotes and the ends the outer ones: 'a','b' is bared to a,b and,
  // with a double quote as Quote, becomes "a","b".
  return quote + ReplaceAll(bare, ",", quote + "," + quote) + quote;
}

std::string EscapeQuotes(std::string_view S) { return ReplaceAll(S, "'", "''"); }

std::string EscapeQuotesOrNull(std::string_view S) { return S.empty() ? "NULL" : EscapeQuotes(S); }

std::string SQLStringLiteral(std::string_view S, bool AddQuotes) {
  // Without a NUL, find returns npos and substr keeps all of S.
  S = S.substr(0, S.find('\0'));
  std::string out;
  if (AddQuotes)
    out += '\'';
  for (std::size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    if (c == '\'') {
      out += "''";
      continue;
    }
    const bool before_break = c == '\\' && i + 1 < S.size() && (S[i + 1] == '\r' || S[i + 1] == '\n');
    // The server drops a backslash and the line break after it; the extra pair gives both back.
    if (before_break) {
      // Only the backslash is used up here; its line break is copied in the next turns. Backslash
      // CR LF so becomes two backslashes, CR LF, CR LF: the server drops the second backslash with
      // the first break, leaving one of each.
      out += "\\\\\r\n";
      continue;
    }
    out += c;
  }
  if (AddQuotes)
    out += '\'';
  return out;
}

std::string CutChunk(std::string& S, std::size_t Count) {
  std::size_t pos = 0;
  std::size_t taken = 0;
  while (pos < S.size() && taken < Count) {
    pos += CharLength(S, pos);
    ++taken;
  }
  // Stops counting at two, since the loop below only asks whether at least two characters remain;
  // a long S is not walked to its end.
  auto chars_after = [&](std::size_t from) {
    std::size_t n = 0;
    for (std::size_t p = from; p < S.size() && n < 2; p += CharLength(S, p))
      ++n;
    return n;
  };
  // Moves the cut past the escaped character. For a\bcd and Count 2 the cut first falls after the
  // backslash, then moves behind b, giving a\b and leaving cd. The test pos > 0 keeps a Count of 0
  // from looking before the start.
  while (pos > 0 && pos < S.size() && S[pos - 1] == '\\' && chars_after(pos) >= 2)
    pos += CharLength(S, pos);
  std::string chunk = S.substr(0, pos);
  // With Count above 0 each call takes at least one character from a non-empty S, so a caller can
  // loop until S is empty.
  S.erase(0, pos);
  return chunk;
}

std::string StripChars(std::string_view S, std::string_view Chars) {
  std::string out;
  for (std::size_t pos = 0; pos < S.size();) {
    const std::size_t length = CharLength(S, pos);
    const std::string_view ch = S.substr(pos, length);
    bool strip = false;
    // Characters are compared whole; a test by bytes could match a continuation byte that two
    // different characters share.
    for (std::size_t c = 0; c < Chars.size() && !strip; c += CharLength(Chars, c))
      strip = Chars.substr(c, CharLength(Chars, c)) == ch;
    if (!strip)
      out.append(ch);
    pos += length;
  }
  return out;
}

std::string StripEnclosing(std::string_view S, std::string_view Prefix, std::string_view Suffix) {
  // The length test keeps Prefix and Suffix from overlapping, and leaves "()" as it is when they
  // are "(" and ")".
  if (S.size() <= Prefix.size() + Suffix.size())
    return std::string(S);
  // Prefix and Suffix are removed independently, so one goes even when the other is absent.
  if (S.starts_with(Prefix))
    S.remove_prefix(Prefix.size());
  if (S.ends_with(Suffix))
    S.remove_suffix(Suffix.size());
  return std::string(S);
}

std::string TextBeforeParen(std::string_view S) {
  const auto paren = S.find('(');
  if (paren == std::string_view::npos)
    return std::string(S);
  return std::string(TrimText(S.substr(0, paren)));
}

std::string TextBetween(std::string_view S, std::string_view StartAfter, std::string_view StopAt) {
  std::size_t start = 0;
  if (!StartAfter.empty()) {
    const auto found = S.find(StartAfter);
    if (found == std::string_view::npos)
      return {};
    // StopAt counts only behind StartAfter: in "]a[b]" the text between "[" and "]" is "b", and
    // the first "]" is passed over.
    start = found + StartAfter.size();
  }
  std::size_t stop = StopAt.empty() ? std::string_view::npos : S.find(StopAt, start);
  if (stop == std::string_view::npos)
    stop = S.size();
  return std::string(S.substr(start, stop - start));
}

std::string LastTwoNameParts(std::string_view S) {
  if (S.empty())
    return {};
  const auto parts = SplitAt(S, '.');
  if (parts.size() == 1)
    return std::string(parts[0]);
  // "db.dbo.t" gives "dbo.t".
  return std::string(parts[parts.size() - 2]) + "." + std::string(parts.back());
}

void PrependStrings(std::vector<std::string>& Dest, const std::vector<std::string>& Source) {
  Dest.insert(Dest.begin(), Source.begin(), Source.end());
}

bool IsAtLineStart(std::string_view S) {
  if (IsBlank(S))
    return true;
  const auto last = S.find_last_not_of(" \t");
  const char c = S[last];
  return c == '\r' || c == '\n' || c == '\0';
}

std::string InsertBeforeLineEnd(std::string_view Insert, std::string_view Text, bool PairAware) {
  auto at = Text.find_last_of("\r\n");
  if (at == std::string_view::npos)
    return std::string(Text) + std::string(Insert);
  // In "a" CR LF the search finds LF at index 2; stepping back to 1 keeps the pair together behind
  // Insert.
  if (PairAware && Text[at] == '\n' && at > 0 && Text[at - 1] == '\r')
    --at;
  return std::string(Text.substr(0, at)) + std::string(Insert) + std::string(Text.substr(at));
}

std::string CleanFileName(std::string_view Name, std::string_view Replacement) {
  static constexpr std::string_view kUnsafe = "\\<>:\"|/*?'";
  std::string out;
  // The replaced characters are all ASCII, so going byte by byte cannot hit the inside of a UTF-8
  // character.
  for (char c : Name) {
    if (kUnsafe.find(c) != std::string_view::npos)
      out.append(Replacement);
    else
      out += c;
  }
  return out;
}

std::string BuildFilePath(std::string_view FileName, std::string_view Folder, std::string_view AltFolder) {
  // With no folder the result is a bare name: separators are removed as well, so "a/b.txt" gives
  // "ab.txt".
  if (IsBlank(Folder) && IsBlank(AltFolder))
    return CleanFileName(TrimText(FileName), "");
  std::string folder(TrimText(IsBlank(Folder) ? AltFolder : Folder));
  if (!folder.ends_with('/'))
    folder += '/';
  // A name that already contains the folder comes back unchanged, so a path built once does not
  // get its folder twice.
  if (ContainsText(FileName, folder))
    return std::string(FileName);
  // The name brings its own separator, so the folder gives up its last one: "/tmp/" and "/a.txt"
  // give "/tmp/a.txt".
  if (FileName.starts_with('/') || FileName.starts_with('\\'))
    return folder.substr(0, folder.size() - 1) + std::string(FileName);
  return folder + std::string(FileName);
}

std::string PreferUnderscoredFile(std::string_view FileName, const std::filesystem::path& Folder) {
  const std::string name = std::filesystem::path(FileName).filename().string();
  std::string underscored = name;
  for (char& c : underscored)
    if (c == ' ')
      c = '_';
  std::error_code ignored;
  // The error_code form makes a failed lookup count as no file instead of throwing. A hit returns
  // the bare name without Folder.
  if (underscored != name && std::filesystem::exists(Folder / underscored, ignored))
    return underscored;
  return std::string(FileName);
}

} // namespace orv::Utility::Helper
