/*
 * Turns names, literals and raw bytes into the text forms the SQL Server model uses. The
 * hexadecimal functions share one element writer and one line-break rule, so texts and byte arrays
 * are laid out alike. The MySQL functions are small hand-written scanners that walk the input
 * once, treating doubled quotes and backslash pairs as content so that these do not end a literal
 * early. The functions keep no state between calls, and the MySQL literal parsers report input
 * they do not recognise through an empty result.
 */
#include "model/sqlserver/sql_convert.h"

#include "core/byte_stream.h"
#include "core/text_compare.h"
#include "db/dialect_traits.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

// Two digits are a minimum, not a fixed width: 0x41 gives 41, but the UTF-16 unit 0x20AC gives
// 20AC.
static void AppendHexElement(std::string& Out, uint32_t Value) { Out += fmt::format("{:02X}", Value); }

// A continuation after the element at zero-based Position when more follow.
static void AppendBreak(std::string& Out, size_t Position, size_t Count, bool LineBreaks) {
  // The first break follows element 128 (position 127), the next one position 254. With exactly
  // 128 elements there is none, because a continuation must have something after it.
  if (LineBreaks && Position > 0 && Position % 127 == 0 && Position + 1 < Count)
    Out += "\\\r\n";
}

void StreamToVariant(const TMemoryStream& Stream, TVariant& Value) {
  const std::string& bytes = Stream.Bytes();
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  Value = TVariant(BytesToHex(data, /*LineBreaks=*/false));
}

// The UTF-16 code units of UTF-8 text; a malformed byte counts as one unit of its own value.
static std::vector<uint16_t> Utf16Units(std::string_view S) {
  std::vector<uint16_t> units;
  for (size_t i = 0; i < S.size();) {
    const auto c = static_cast<uint8_t>(S[i]);
    uint32_t cp = c;
    size_t len = 1;
    // Each branch checks that the whole sequence fits before reading ahead. The bytes E2 82 AC
    // take the three-byte branch and give 0x2000 + 0x80 + 0x2C = 0x20AC.
    if (c >= 0xF0 && i + 3 < S.size()) {
      cp = ((c & 0x07u) << 18) | ((S[i + 1] & 0x3Fu) << 12) | ((S[i + 2] & 0x3Fu) << 6) |
           (S[i + 3] & 0x3Fu);
      len = 4;
    } else if (c >= 0xE0 && i + 2 < S.size()) {
      cp = ((c & 0x0Fu) << 12) | ((S[i + 1] & 0x3Fu) << 6) | (S[i + 2] & 0x3Fu);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < S.size()) {
      cp = ((c & 0x1Fu) << 6) | (S[i + 1] & 0x3Fu);
      len = 2;
    }
    // Code points beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
    // splits into D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(cp));
    }
    i += len;
  }
  return units;
}

std::string StrToHex(std::string_view S, bool LineBreaks) {
  std::vector<uint16_t> units = Utf16Units(S);
  // The length up to the first NUL is needed before writing starts, because AppendBreak must know
  // whether more elements follow.
  size_t count = 0;
  while (count < units.size() && units[count] != 0)
    ++count;
  std::string out;
  for (size_t p = 0; p < count; ++p) {
    AppendHexElement(out, units[p]);
    AppendBreak(out, p, count, LineBreaks);
  }
  return out;
}

std::string BytesToHex(const std::vector<uint8_t>& Data, int Count, bool LineBreaks) {
  // A negative Count must be caught before the cast, which would otherwise turn it into a huge
  // size and select all the data.
  const size_t count = Count < 0 ? 0 : std::min(Data.size(), static_cast<size_t>(Count));
  std::string out;
  // A break costs three characters per 127 elements, which the extra fortieth covers.
  out.reserve(count * 2 + count / 40);
  for (size_t p = 0; p < count; ++p) {
    AppendHexElement(out, Data[p]);
    AppendBreak(out, p, count, LineBreaks);
  }
  return out;
}

std::string BytesToHex(const std::vector<uint8_t>& Data, bool LineBreaks) {
  return BytesToHex(Data, static_cast<int>(Data.size()), LineBreaks);
}

// Matching ignores ASCII case while the remaining text keeps its own. The search restarts after
// each removal, so a word formed by the joined ends goes too. Word must not be empty, or the loop
// would never end.
static std::string RemoveAllText(std::string Text, std::string_view Word) {
  for (;;) {
    const std::string lower = LowerCaseAscii(Text);
    const size_t at = lower.find(LowerCaseAscii(Word));
    if (at == std::string::npos)
      return Text;
    Text.erase(at, Word.size());
  }
}

int ClassNameLevel(std::string_view Name) {
  const std::string rest = RemoveAllText(RemoveAllText(std::string(Name), "index"), "sql");
  // Class names spell the second Azure generation "AZ12" or "Azure12".
  if (ContainsText(rest, "AZ"))
    return ContainsText(rest, "AZ12") || ContainsText(rest, "Azure12") ? 2014 : 2006;
  // "TSQL2008Index" is down to "T2008" here, and the leading letter is skipped to read 2008.
  // "TSQLIndex" leaves just "T" and gets 2000, as does a remainder that is not a number to its
  // very end.
  if (rest.size() <= 1)
    return 2000;
  int value = 0;
  const char* first = rest.data() + 1;
  const char* last = rest.data() + rest.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last)
    return 2000;
  return value;
}

std::string BracketName(std::string_view Name) {
  return db::QuoteScriptIdentifierFor(db::TDbProvider::dpSQLServer, Name);
}

std::string MySQLQuotesToBrackets(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + 8);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\'' || c == '"') {
      // A quoted text, with its doubled or backslashed quotes, is copied as it stands.
      out += c;
      for (++i; i < Text.size(); ++i) {
        out += Text[i];
        // The backslash and its follower are copied together, so an escaped quote cannot be
        // mistaken for the closing one.
        if (Text[i] == '\\' && i + 1 < Text.size()) {
          out += Text[++i];
        } else if (Text[i] == c) {
          if (i + 1 < Text.size() && Text[i + 1] == c)
            out += Text[++i];
          else
            break;
        }
      }
      continue;
    }
    if (c != '`') {
      out += c;
      continue;
    }
    std::string name;
    for (++i; i < Text.size(); ++i) {
      if (Text[i] == '`') {
        if (i + 1 < Text.size() && Text[i + 1] == '`') {
          name += '`';
          ++i;
          continue;
        }
        break;
      }
      name += Text[i];
    }
    // The name was unescaped first because the two dialects double different characters: `a]b`
    // must come out as [a]]b].
    out += BracketName(name);
  }
  return out;
}

static std::string HexOfBytes(const std::string& Bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out = "0x";
  // Reading as unsigned char keeps the digit index within 0 to 15 for bytes of 0x80 and above.
  for (unsigned char b : Bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return Bytes.empty() ? "0x" : out;
}

std::string MySQLBinaryDefault(std::string_view Value) {
  std::string_view v = Value;
  if (v.size() >= 2 && v.front() == '(' && v.back() == ')')
    v = v.substr(1, v.size() - 2);
  if (v.size() > 2 && (v[0] == '0') && (v[1] == 'x' || v[1] == 'X') &&
      v.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string_view::npos)
    return "0x" + std::string(v.substr(2));
  // The minimum of three characters keeps one quote from serving as both the opening and the
  // closing one.
  if (v.size() >= 3 && (v[0] == 'b' || v[0] == 'B') && v[1] == '\'' && v.back() == '\'') {
    const std::string_view bits = v.substr(2, v.size() - 3);
    if (bits.find_first_not_of("01") != std::string_view::npos)
      return {};
    // The bits are the low end of the value: b'101' is the byte 5.
    std::string bytes((bits.size() + 7) / 8, '\0');
    // Bits are taken from the right and bytes filled from the last, so a short first group is
    // padded with zeros on its left: b'100000001' gives 0x0101.
    for (size_t i = 0; i < bits.size(); ++i)
      if (bits[bits.size() - 1 - i] == '1')
        bytes[bytes.size() - 1 - i / 8] |= static_cast<char>(1 << (i % 8));
    // Without any bits, b'' still yields one zero byte, 0x00.
    return HexOfBytes(bytes.empty() ? std::string(1, '\0') : bytes);
  }
  if (v.size() < 2 || v.front() != '\'' || v.back() != '\'')
    return {};
  // An empty literal '' leaves this empty and returns "0x", which stays distinct from the empty
  // text that means no literal was recognised.
  std::string bytes;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    char c = v[i];
    if (c == '\'' && i + 2 < v.size() && v[i + 1] == '\'') {
      ++i;
    } else if (c == '\\' && i + 2 < v.size()) {
      // The character after the backslash is consumed here, so an escaped quote or backslash is
      // not examined again as a delimiter.
      const char e = v[++i];
      switch (e) {
      case '0': c = '\0'; break;
      case 'n': c = '\n'; break;
      case 'r': c = '\r'; break;
      case 't': c = '\t'; break;
      case 'b': c = '\b'; break;
      case 'Z': c = '\x1a'; break;
      default: c = e; break;
      }
    }
    bytes += c;
  }
  return HexOfBytes(bytes);
}

std::vector<std::string> MySQLEnumValues(std::string_view DataType) {
  std::vector<std::string> values;
  const size_t open = DataType.find('(');
  if (open == std::string_view::npos)
    return values;
  std::string head(DataType.substr(0, open));
  for (char& c : head)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Spaces before the parenthesis are dropped so that "ENUM ('a')" is recognised as well.
  while (!head.empty() && head.back() == ' ')
    head.pop_back();
  if (head != "enum" && head != "set")
    return values;
  // Between values everything except a quote is skipped, including commas and the closing
  // parenthesis. Inside quotes both are ordinary content, so 'a,b)' stays one value.
  for (size_t i = open + 1; i < DataType.size(); ++i) {
    if (DataType[i] != '\'')
      continue;
    std::string value;
    for (++i; i < DataType.size(); ++i) {
      if (DataType[i] == '\\' && i + 1 < DataType.size()) {
        value += DataType[++i];
      } else if (DataType[i] == '\'') {
        if (i + 1 < DataType.size() && DataType[i + 1] == '\'') {
          value += '\'';
          ++i;
        } else {
          break;
        }
      } else {
        value += DataType[i];
      }
    }
    // Values keep their declared order, and '' is stored as an empty entry rather than dropped.
    values.push_back(std::move(value));
  }
  return values;
}

} // namespace orv
