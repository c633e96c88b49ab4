/*
 * Rewrites control characters and Unicode line separators in a text as printable escapes and
 * copies the other bytes unchanged. One matcher tells both whether a character needs escaping and
 * how many bytes it takes, so the loops step over whole UTF-8 sequences. The line flattener
 * replaces breaks first and then passes its result through the escaper, which catches the
 * remaining controls.
 */
#include "core/visible_text.h"

#include <fmt/format.h>

namespace orv {

namespace {

/// How many bytes at Text[At] are a character to escape; 0 when it stays as it is.
size_t ControlLength(std::string_view Text, size_t At, unsigned& Code) {
  const auto byte = [&](size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned char c = byte(At);
  if ((c < 0x20 && c != '\t') || c == 0x7F) {
    Code = c;
    return 1;
  }
  // C1 controls, U+0080 to U+009F (NEL among them), as UTF-8.
  if (c == 0xC2 && At + 1 < Text.size() && byte(At + 1) >= 0x80 && byte(At + 1) <= 0x9F) {
    Code = byte(At + 1);
    return 2;
  }
  // U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR.
  if (c == 0xE2 && At + 2 < Text.size() && byte(At + 1) == 0x80 && (byte(At + 2) == 0xA8 || byte(At + 2) == 0xA9)) {
    // The bytes E2 80 A9 give 0x2000 + 0x28 + 1 = 0x2029.
    Code = 0x2000u + 0x28u + (byte(At + 2) - 0xA8u);
    return 3;
  }
  return 0;
}

bool IsLineBreak(std::string_view Text, size_t At) {
  unsigned code = 0;
  const size_t length = ControlLength(Text, At, code);
  return length > 0 && (code == '\n' || code == '\r' || code == 0x0B || code == 0x0C || code == 0x85 ||
                        code == 0x2028 || code == 0x2029);
}

} // namespace

std::string VisibleText(std::string_view Text, TLineBreaks Breaks) {
  std::string out;
  out.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    unsigned code = 0;
    const size_t length = ControlLength(Text, at, code);
    // A lone carriage return is escaped even with lbKeep: on a terminal it would let later text
    // overwrite the line.
    const bool kept_break = Breaks == TLineBreaks::lbKeep &&
                            (code == '\n' || (code == '\r' && at + 1 < Text.size() && Text[at + 1] == '\n'));
    if (length == 0 || kept_break) {
      out += Text[at++];
      continue;
    }
    out += fmt::format("\\{:04X}", code);
    at += length;
  }
  return out;
}

std::string OneLineText(std::string_view Text) {
  std::string flat;
  flat.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    if (!IsLineBreak(Text, at)) {
      flat += Text[at++];
      continue;
    }
    unsigned code = 0;
    // The whole run is consumed before the space is added: "a\r\n\r\nb" becomes "a b".
    while (at < Text.size() && IsLineBreak(Text, at))
      at += ControlLength(Text, at, code);
    flat += ' ';
  }
  return VisibleText(flat);
}

} // namespace orv
