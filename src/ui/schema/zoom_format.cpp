/*
 * Turns a value into the texts and bytes the zoom window needs, as functions without state.
 * ZoomCodePoints is the shared base: the hex form, the character count and the UTF-16 output all
 * walk its code points, so they agree on what a character is. ZoomDisplayText picks one form by
 * the flags and falls back to the source itself.
 */
#include "ui/schema/zoom_format.h"

#include "core/utility_text_formats.h"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

namespace orv::ui {

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
static std::vector<uint32_t> ZoomCodePoints(std::string_view S) {
  std::vector<uint32_t> out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const auto b = static_cast<unsigned char>(S[i]);
    const int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The lead byte gives its low bits and each following byte six more: C3 A4 starts as 03 and
    // becomes (03 << 6) | 24 = E4.
    uint32_t code = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    bool valid = b < 0x80 || extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= S.size() ||
          (static_cast<unsigned char>(S[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
        valid = false;
      else
        code = (code << 6) | (static_cast<unsigned char>(S[i + static_cast<size_t>(k)]) & 0x3F);
    }
    if (!valid) {
      // The mark lies above the last Unicode code and keeps the byte in its low eight bits. Only
      // one byte is skipped, so E4 followed by "b" gives a marked E4 and then a normal "b".
      out.push_back(0x110000u | b); // marks a stray byte
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string ZoomHexForm(std::string_view Value, bool Wrap, int Columns) {
  // With 80 columns the step is 41, so the first break comes before character 41, after 40 pairs
  // or 80 digits.
  const int step = (Columns + 2) / 2;
  std::string out;
  size_t position = 0;
  for (uint32_t code : ZoomCodePoints(Value)) {
    ++position;
    if (Wrap && step > 0 && position % static_cast<size_t>(step) == 0)
      out += '\n';
    // Two digits are a minimum: a line feed gives "0A", the euro sign "20AC". A marked stray byte
    // is cut back to its own value.
    out += fmt::format("{:02X}", code > 0x10FFFF ? (code & 0xFF) : code);
  }
  return out;
}

bool IsHexWritten(std::string_view Value) { return Value.size() > 2 && Value.substr(0, 2) == "0x"; }

static int ZoomHexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::optional<std::string> DecodeHexWritten(std::string_view Value) {
  if (!IsHexWritten(Value))
    return std::nullopt;
  const std::string_view digits = Value.substr(2);
  // An even count also keeps the read of digits[i + 1] below inside the view.
  if (digits.size() % 2 != 0)
    return std::nullopt;
  std::string out;
  out.reserve(digits.size() / 2);
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int high = ZoomHexDigit(digits[i]), low = ZoomHexDigit(digits[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    // "0x41" gives 4 * 16 + 1 = 65, the letter "A".
    const char byte = static_cast<char>(high * 16 + low);
    out += byte == 0 ? '.' : byte;
  }
  return out;
}

std::string BinaryAsText(std::string_view Value) {
  std::string out(Value);
  for (char& c : out)
    if (c == 0)
      c = '.';
  return out;
}

// Backslash-n and backslash-e as line breaks, backslash-t as two blanks.
static std::string ZoomUnescape(std::string_view S) {
  std::string out;
  // A backslash at the very end has no partner and is copied as it is.
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\\' && i + 1 < S.size() && (S[i + 1] == 'n' || S[i + 1] == 'e')) {
      out += "\r\n";
      ++i;
    } else if (S[i] == '\\' && i + 1 < S.size() && S[i + 1] == 't') {
      out += "  ";
      ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

std::string ZoomDisplayText(std::string_view Source, std::string_view SourceHex,
                            TZoomFlags Flags) {
  namespace H = Utility::Helper;
  if (Flags.Hex) {
    // A value already written in hex is shown unchanged; its hex form would encode the digits once
    // more.
    if (DecodeHexWritten(Source))
      return std::string(Source);
    return std::string(SourceHex);
  }
  // The order decides: JSON and XML are tried before the escapes, because unescaping would put raw
  // line breaks into JSON strings.
  if (Flags.Format && H::IsValidJson(Source))
    return H::FormatJson(Source);
  if (Flags.Format && H::IsValidXml(Source))
    return H::FormatXml(Source);
  if (Flags.Format && H::LooksLikeXml(Source))
    return H::DecodeXmlText(Source);
  if (const auto decoded = DecodeHexWritten(Source))
    return *decoded;
  if (Flags.Format)
    return ZoomUnescape(Source);
  return std::string(Source);
}

size_t ZoomCharacterCount(std::string_view Value) { return ZoomCodePoints(Value).size(); }

std::string ZoomSizeText(size_t Characters) {
  if (Characters <= 1024)
    return fmt::format("Source Size: {} bytes", Characters);
  // 1536 characters give "1.50k".
  return fmt::format("Source Size: {:.2f}k", static_cast<double>(Characters) / 1024.0);
}

std::string Utf16LeWithBom(std::string_view Value) {
  std::string out = "\xFF\xFE";
  auto unit = [&out](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (uint32_t code : ZoomCodePoints(Value)) {
    // Surrogate codes cannot stand alone in UTF-16, so they become U+FFFD like the marked bytes.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      code = 0xFFFD;
    if (code >= 0x10000) {
      // U+1F600 leaves F600, which splits into D83D and DE00 and is written as 3D D8 00 DE.
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

} // namespace orv::ui
