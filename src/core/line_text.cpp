#include "core/line_text.h"

#include <fmt/format.h>

namespace orv {

namespace {

/// The length of the valid UTF-8 sequence at Text[At] (1 to 4), with its code point; 0 when
/// the bytes there are no valid sequence (a stray continuation byte, an overlong form, a
/// surrogate, past U+10FFFF, cut short).
size_t Utf8Sequence(std::string_view Text, size_t At, char32_t& Code) {
  const auto byte = [&](size_t K) { return static_cast<unsigned char>(Text[At + K]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    Code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, Code = lead & 0x1F, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, Code = lead & 0x0F, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, Code = lead & 0x07, min = 0x10000;
  else
    return 0;
  if (At + length > Text.size())
    return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80)
      return 0;
    Code = (Code << 6) | (byte(k) & 0x3F);
  }
  if (Code < min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    return 0;
  return length;
}

/// Whether the code point ends a line for some reader or is one a terminal acts on.
bool Escaped(char32_t Code) {
  if (Code == '\t')
    return false;
  return Code < 0x20 || (Code >= 0x7F && Code <= 0x9F) || Code == 0x2028 || Code == 0x2029;
}

} // namespace

std::string OneLineText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    char32_t code = 0;
    const size_t length = Utf8Sequence(Text, at, code);
    if (length == 0) {
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(Text[at]));
      ++at;
      continue;
    }
    if (!Escaped(code))
      out.append(Text.substr(at, length));
    else if (code == '\n')
      out += "\\n";
    else if (code == '\r')
      out += "\\r";
    else if (code < 0x80)
      out += fmt::format("\\x{:02X}", static_cast<unsigned>(code));
    else
      out += fmt::format("\\u{:04X}", static_cast<unsigned>(code));
    at += length;
  }
  return out;
}

std::string BlockCommentText(std::string_view Text) {
  std::string out = OneLineText(Text);
  for (size_t at = 0; at + 1 < out.size(); ++at)
    if ((out[at] == '*' && out[at + 1] == '/') || (out[at] == '/' && out[at + 1] == '*'))
      out.insert(at + 1, 1, ' ');
  return out;
}

} // namespace orv
