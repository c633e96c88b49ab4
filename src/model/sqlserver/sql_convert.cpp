#include "model/sqlserver/sql_convert.h"

#include "core/byte_stream.h"
#include "core/text_compare.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

static void AppendHexElement(std::string& Out, uint32_t Value) { Out += fmt::format("{:02X}", Value); }

// A continuation after the element at zero-based Position when more follow.
static void AppendBreak(std::string& Out, size_t Position, size_t Count, bool LineBreaks) {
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
  const size_t count = Count < 0 ? 0 : std::min(Data.size(), static_cast<size_t>(Count));
  std::string out;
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
  std::string out = "[";
  for (char c : Name) {
    out += c;
    if (c == ']')
      out += ']';
  }
  return out + "]";
}

} // namespace orv
