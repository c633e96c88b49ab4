/*
 * Holds the decisions behind the value zoom as functions that keep no state and touch no widget.
 * StandardZoomValues and SideBySideZoomValues pick the two values for a grid cell, and
 * ZoomTextPanes turns a pair into display text. ZoomPaneLines then cuts that text into lines and
 * ZoomSpecialChars marks them, in this order, since marked lines have no blanks left to break at.
 * Text is handled as UTF-8 bytes, so cuts and marks have to respect multi-byte characters.
 */
#include "ui/data/zoom_rules.h"

#include "compare/hex_display.h"
#include "core/paged_string_list.h"
#include "core/utility_text_formats.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv::ui {

const char* const kZoomReadProblem = "There is a problem reading the data to display in Zoom mode. Try refresh the "
                                     "data compare to see if a reload fixes the problem.";

namespace {

// Picks the shortest form for the code: 0xE9 becomes C3 A9, and 0x2409 becomes E2 90 89. Codes are
// not checked, so a caller passes valid ones; here they are byte values, U+FFFD and control
// pictures.
void AppendUtf8(std::string& Out, uint32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

// Bytes read as UTF-8; a byte that starts no valid sequence stands for U+FFFD.
std::string ZoomDecodeUtf8(const std::string& Bytes) {
  std::string out;
  size_t at = 0;
  while (at < Bytes.size()) {
    const auto lead = static_cast<uint8_t>(Bytes[at]);
    // The lead byte's top bits give the number of bytes that follow: 110 one, 1110 two, 11110
    // three. A stray continuation byte gives -1 and fails.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    bool valid = extra >= 0 && at + static_cast<size_t>(extra) < Bytes.size();
    for (int i = 1; valid && i <= extra; ++i)
      valid = (static_cast<uint8_t>(Bytes[at + static_cast<size_t>(i)]) & 0xC0) == 0x80;
    // Only one byte is skipped, so reading resumes right after a bad lead. In 41 C3 42 the C3
    // lacks its second byte, and the result is A, U+FFFD, B.
    if (!valid) {
      AppendUtf8(out, 0xFFFD);
      ++at;
      continue;
    }
    out.append(Bytes, at, static_cast<size_t>(extra) + 1);
    at += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Copies into a new string and continues after each match, so inserted text is not searched again.
// From must not be empty, or the search would never move on.
void ReplaceAllOf(std::string& Text, std::string_view From, std::string_view To) {
  std::string out;
  size_t start = 0;
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, start)) {
    out.append(Text, start, at - start);
    out.append(To);
    start = at + From.size();
  }
  out.append(Text, start, std::string::npos);
  Text = std::move(out);
}

// The hex test comes first, so escapes are not expanded in text decoded from hex, even with
// Format.
std::string ZoomSideText(const std::string& Value, bool Format, bool IsUTF) {
  if (ZoomValueIsHex(Value))
    return ZoomHexToText(Value, IsUTF);
  return Format ? ExpandZoomEscapes(Value) : Value;
}

// A value read at Index of a row: empty, and the problem noted, when the row has none there.
std::string ZoomValueAt(const TZoomRow& Row, int Index, bool& Problem) {
  if (Index < 0 || static_cast<size_t>(Index) >= Row.Values.size()) {
    // The flag is raised but not lowered here, so several reads can share it and one miss is
    // enough.
    Problem = true;
    return {};
  }
  return Row.Values[static_cast<size_t>(Index)];
}

// A neighbour's value: empty without one.
std::string ZoomValueOrEmpty(const TZoomRow& Row, int Index) {
  return Index >= 0 && static_cast<size_t>(Index) < Row.Values.size() ? Row.Values[static_cast<size_t>(Index)]
                                                                      : std::string();
}

} // namespace

// The digits are not checked: "0xyz" counts as hex and then reads as a single ".", while "0x"
// alone is plain text.
bool ZoomValueIsHex(std::string_view Value) { return Value.size() > 2 && Value.substr(0, 2) == "0x"; }

std::string ZoomHexToText(std::string_view Value, bool IsUTF) {
  const std::string_view digits = Value.size() >= 2 ? Value.substr(2) : std::string_view();
  // Sized up front, so pairs after a bad one stay zero: "0x41zz42" gives "A..". An odd last digit
  // is dropped.
  std::string bytes(digits.size() / 2, '\0');
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    uint8_t high = 0;
    uint8_t low = 0;
    if (!HexDigitValue(digits[i], high) || !HexDigitValue(digits[i + 1], low))
      break;
    bytes[i / 2] = static_cast<char>((high << 4) | low);
  }
  // Done before decoding; a full stop is one byte in UTF-8 too, so it stands on its own there.
  std::replace(bytes.begin(), bytes.end(), '\0', '.');
  if (IsUTF)
    return ZoomDecodeUtf8(bytes);
  std::string out;
  for (char byte : bytes)
    AppendUtf8(out, static_cast<uint8_t>(byte));
  return out;
}

// The searched text is a backslash and a letter, two characters. No replacement contains a
// backslash, so one pass cannot create a match for the next.
std::string ExpandZoomEscapes(std::string Value) {
  ReplaceAllOf(Value, "\\n", "\r\n");
  ReplaceAllOf(Value, "\\e", "\r\n");
  ReplaceAllOf(Value, "\\t", "  ");
  return Value;
}

TZoomTexts ZoomTextPanes(const std::string& Source, const std::string& Target, bool Format, bool SrcIsUTF,
                         bool TgtIsUTF) {
  namespace helper = Utility::Helper;
  // One value decides the format for both sides, so that they get the same layout and can be
  // compared line by line. The target decides only when the source is empty.
  const std::string& probe = Source.empty() ? Target : Source;
  if (Format && helper::IsValidJson(probe))
    return {helper::FormatJson(Source), helper::FormatJson(Target)};
  if (Format && helper::IsValidXml(probe))
    return {helper::ReserializeXml(Source), helper::ReserializeXml(Target)};
  if (Format && helper::LooksLikeXml(probe))
    return {helper::DecodeXmlText(Source), helper::DecodeXmlText(Target)};
  return {ZoomSideText(Source, Format, SrcIsUTF), ZoomSideText(Target, Format, TgtIsUTF)};
}

// One side over the limit switches both: 1536 and 100 read 1.50k and 0.10k, while 1024 is still
// written in full.
std::string ZoomTextSizeLabel(int64_t SourceLength, int64_t TargetLength) {
  if (SourceLength > 1024 || TargetLength > 1024)
    return fmt::format("Source Size: {:.2f}k characters Target Size: {:.2f}k characters",
                       static_cast<double>(SourceLength) / 1024.0, static_cast<double>(TargetLength) / 1024.0);
  return fmt::format("Source Size: {} characters Target Size: {} characters", SourceLength, TargetLength);
}

std::string ZoomHexSizeLabel(const THexDiffStats& Stats, const std::string& SourceEncoding,
                             const std::string& TargetEncoding) {
  return fmt::format("Source: {} bytes ({})  Target: {} bytes ({})  Changes: {} (+{}/-{}/~{})", Stats.SourceSize,
                     SourceEncoding, Stats.TargetSize, TargetEncoding, Stats.ChangeCount(), Stats.Adds,
                     Stats.Deletes, Stats.Modifies);
}

int ZoomFontSize(int Position) { return std::clamp(Position, 1, 9) + 4; }

// Returns at least one line, even for empty text, and a line end at the very end adds an empty
// last line. Wrapping drops nothing, so the pieces of a line joined together give it back.
std::vector<std::string> ZoomPaneLines(const std::string& Text, int Width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = Text.find_first_of("\r\n", start);
    lines.push_back(Text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    // CR LF is one line end, while a lone CR or LF is one by itself: "a\n\rb" gives a, an empty
    // line, and b.
    start = end + (Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  if (Width <= 0)
    return lines;
  std::vector<std::string> wrapped;
  for (std::string& line : lines) {
    while (Utf16Length(line) > Width) {
      // Break at a character boundary no later than the width, at its last blank when it has one.
      size_t cut = 0;
      for (int counted = 0; cut < line.size() && counted < Width; ++counted) {
        ++cut;
        while (cut < line.size() && (static_cast<uint8_t>(line[cut]) & 0xC0) == 0x80)
          ++cut;
      }
      // A blank right at the cut counts too and stays with the first piece: at width 5, "hello
      // world" gives "hello " and "world". A blank at position 0 is passed over, as it would split
      // off a piece of just that blank.
      const size_t blank = line.rfind(' ', cut);
      if (blank != std::string::npos && blank > 0)
        cut = blank + 1;
      wrapped.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
    wrapped.push_back(std::move(line));
  }
  return wrapped;
}

// Works byte by byte. The unsigned cast keeps the bytes of multi-byte characters, negative in a
// signed char, out of the control range. "a b" becomes "a·b¶", and code 1 becomes U+2401.
std::vector<std::string> ZoomSpecialChars(std::vector<std::string> Lines) {
  for (std::string& line : Lines) {
    std::string shown;
    for (char ch : line) {
      if (ch == ' ')
        shown += "\xC2\xB7"; // middle dot
      else if (ch == '\t')
        shown += "\xE2\x86\x92"; // rightwards arrow
      else if (static_cast<uint8_t>(ch) < 32)
        AppendUtf8(shown, 0x2400 + static_cast<uint8_t>(ch)); // the control picture
      else
        shown += ch;
    }
    line = shown + "\xC2\xB6"; // pilcrow
  }
  return Lines;
}

// A changed record takes two rows here: status 3 is the source row with its target in Next, and
// status 4 is the target row with its source in Previous. Without that neighbour both sides show
// the same value. Status 1 fills only the source and 2 only the target.
TZoomValues StandardZoomValues(int Position, const TZoomRow& Row, const TZoomRow* Next, const TZoomRow* Previous) {
  TZoomValues out;
  const std::string value = ZoomValueAt(Row, Position, out.ReadProblem);
  switch (Row.Status) {
  case 1:
    out.Source = value;
    break;
  case 2:
    out.Target = value;
    break;
  case 3:
    out.Source = value;
    out.Target = Next ? ZoomValueAt(*Next, Position, out.ReadProblem) : value;
    break;
  case 4:
    out.Target = value;
    out.Source = Previous ? ZoomValueAt(*Previous, Position, out.ReadProblem) : value;
    break;
  default:
    out.Source = out.Target = value;
    break;
  }
  return out;
}

// With differences, a column's target value sits right after its source value in the same row. For
// status 3 and Column 4, Tag 1 reads Values[4] and Values[5], and Tag 2 reads Values[3] and
// Values[4]. A missing partner is left empty and does not set ReadProblem; only the focused value
// does.
TZoomValues SideBySideZoomValues(int Column, int Tag, const TZoomRow& Row) {
  TZoomValues out;
  const std::string value = ZoomValueAt(Row, Column, out.ReadProblem);
  switch (Row.Status) {
  case 1:
    out.Source = Tag == 2 ? ZoomValueOrEmpty(Row, Column - 1) : value;
    break;
  case 2:
    out.Target = Tag == 1 ? ZoomValueOrEmpty(Row, Column + 1) : value;
    break;
  case 3:
    if (Tag == 2) {
      out.Source = ZoomValueOrEmpty(Row, Column - 1);
      out.Target = value;
    } else if (Tag == 1) {
      out.Source = value;
      out.Target = ZoomValueOrEmpty(Row, Column + 1);
    } else {
      out.Source = out.Target = value;
    }
    break;
  case 4:
    out.Source = value;
    out.Target = ZoomValueOrEmpty(Row, Column - 1);
    break;
  default:
    out.Source = out.Target = value;
    break;
  }
  return out;
}

} // namespace orv::ui
