/*
 * Renders byte arrays as fixed-width hex dumps, one-sided or aligned by a byte difference, and
 * parses hex text into bytes. Both dumps share the heading, offset and byte helpers, so the column
 * widths in those helpers must change together. The two-sided dump first turns its inputs into
 * slots, each holding a byte from one side or both, and then prints sixteen slots a line to both
 * lists in step. Apart from what the callers pass in, no state is kept between calls.
 */
#include "compare/hex_display.h"

#include "compare/sequence_diff.h"
#include "core/string_list.h"

#include <fmt/format.h>

namespace orv {

namespace {

constexpr int kHexBytesPerLine = 16;
constexpr int kHexHalfLine = 8;

// Eight digits and two blanks make ten characters, the width of the heading's "Offset" field.
std::string HexOffset(uint32_t Offset) { return fmt::format("{:08X}  ", Offset); }

void AppendHexByte(std::string& Line, uint8_t Byte) { Line += fmt::format("{:02X} ", Byte); }

// A dump starts with an empty list and its heading line.
void StartHexList(TStringList& List) {
  List.Clear();
  List.Add(HexDumpHeader());
}

} // namespace

std::string HexDumpHeader() {
  std::string header = "Offset    ";
  for (int column = 0; column < kHexBytesPerLine; ++column) {
    header += fmt::format("{:02X} ", column);
    if (column == kHexHalfLine - 1)
      header += ' ';
  }
  return header + " |0123456789ABCDEF|";
}

// Works byte by byte, so a multi-byte UTF-8 character shows one dot for each of its bytes.
char HexDisplayChar(uint8_t Byte) { return Byte >= 32 && Byte <= 126 ? static_cast<char>(Byte) : '.'; }

// Value is written only on success; on false it keeps what the caller had.
bool HexDigitValue(char Ch, uint8_t& Value) {
  if (Ch >= '0' && Ch <= '9') {
    Value = static_cast<uint8_t>(Ch - '0');
    return true;
  }
  if (Ch >= 'A' && Ch <= 'F') {
    Value = static_cast<uint8_t>(Ch - 'A' + 10);
    return true;
  }
  if (Ch >= 'a' && Ch <= 'f') {
    Value = static_cast<uint8_t>(Ch - 'a' + 10);
    return true;
  }
  return false;
}

void HexDump(const THexBytes& Data, TStringList* List) {
  if (!List)
    return;
  StartHexList(*List);
  // Empty data leaves the heading alone. Twenty bytes give two lines, at 00000000 and 00000010,
  // the second padded for twelve columns.
  for (size_t offset = 0; offset < Data.size(); offset += kHexBytesPerLine) {
    std::string line = HexOffset(static_cast<uint32_t>(offset));
    std::string text;
    for (int column = 0; column < kHexBytesPerLine; ++column) {
      const size_t at = offset + static_cast<size_t>(column);
      if (at < Data.size()) {
        AppendHexByte(line, Data[at]);
        text += HexDisplayChar(Data[at]);
      } else {
        // As wide as a printed byte, so the text column of a short last line stays aligned.
        line += "   ";
        text += ' ';
      }
      if (column == kHexHalfLine - 1)
        line += ' ';
    }
    List->Add(line + " |" + text + "|");
  }
}

THexDiffSlots HexDiffSlots(const THexBytes& Left, const THexBytes& Right, THexDiffStats& Stats) {
  THexDiffSlots slots;
  // The difference engine runs only when both sides have bytes; a one-sided input is all deletes
  // or all adds and is filled in directly below.
  if (!Left.empty() && !Right.empty()) {
    TDiff diff;
    diff.Execute(reinterpret_cast<const char*>(Left.data()), reinterpret_cast<const char*>(Right.data()),
                 static_cast<int>(Left.size()), static_cast<int>(Right.size()));
    slots.reserve(diff.Compares().size());
    for (const TCompareRec& rec : diff.Compares()) {
      THexDiffSlot slot;
      // Any kind other than an add or a delete fills both sides, so a modified pair differs from a
      // match only in its two values.
      slot.HasLeft = rec.Kind != TChangeKind::ckAdd;
      slot.HasRight = rec.Kind != TChangeKind::ckDelete;
      if (slot.HasLeft)
        slot.LeftValue = static_cast<uint8_t>(rec.int1);
      if (slot.HasRight)
        slot.RightValue = static_cast<uint8_t>(rec.int2);
      slots.push_back(slot);
    }
    Stats.Matches = diff.DiffStats().matches;
    Stats.Adds = diff.DiffStats().adds;
    Stats.Deletes = diff.DiffStats().deletes;
    Stats.Modifies = diff.DiffStats().modifies;
    return slots;
  }
  if (!Left.empty()) {
    for (uint8_t byte : Left)
      slots.push_back({/*HasLeft=*/true, /*HasRight=*/false, byte, 0});
    Stats.Deletes = static_cast<int32_t>(Left.size());
    return slots;
  }
  // Also reached when both inputs are empty: the loop adds nothing and Adds becomes 0.
  for (uint8_t byte : Right)
    slots.push_back({/*HasLeft=*/false, /*HasRight=*/true, 0, byte});
  Stats.Adds = static_cast<int32_t>(Right.size());
  return slots;
}

THexDiffStats HexDiffDump(const THexBytes& Left, const THexBytes& Right, TStringList* LeftList,
                          TStringList* RightList) {
  THexDiffStats stats;
  stats.SourceSize = static_cast<int32_t>(Left.size());
  stats.TargetSize = static_cast<int32_t>(Right.size());
  if (!LeftList || !RightList)
    return stats;
  // The slots are complete before either list is cleared.
  const THexDiffSlots slots = HexDiffSlots(Left, Right, stats);
  StartHexList(*LeftList);
  StartHexList(*RightList);
  // Offsets count the bytes printed for each side, not slots. If the first sixteen slots hold four
  // adds and twelve pairs, the second line starts at 0000000C on the left and 00000010 on the
  // right.
  uint32_t left_written = 0;
  uint32_t right_written = 0;
  for (size_t block = 0; block < slots.size(); block += kHexBytesPerLine) {
    std::string left_line = HexOffset(left_written);
    std::string right_line = HexOffset(right_written);
    std::string left_text;
    std::string right_text;
    for (int column = 0; column < kHexBytesPerLine; ++column) {
      const size_t at = block + static_cast<size_t>(column);
      if (at >= slots.size()) {
        left_line += "   ";
        right_line += "   ";
        left_text += ' ';
        right_text += ' ';
      } else {
        const THexDiffSlot& slot = slots[at];
        if (slot.HasLeft) {
          AppendHexByte(left_line, slot.LeftValue);
          left_text += HexDisplayChar(slot.LeftValue);
          ++left_written;
        } else {
          // Dashes mark a gap inside the alignment, unlike the blanks that pad the last line past
          // the final slot.
          left_line += "-- ";
          left_text += ' ';
        }
        if (slot.HasRight) {
          AppendHexByte(right_line, slot.RightValue);
          right_text += HexDisplayChar(slot.RightValue);
          ++right_written;
        } else {
          right_line += "-- ";
          right_text += ' ';
        }
      }
      if (column == kHexHalfLine - 1) {
        left_line += ' ';
        right_line += ' ';
      }
    }
    LeftList->Add(left_line + " |" + left_text + "|");
    RightList->Add(right_line + " |" + right_text + "|");
  }
  return stats;
}

bool ParseHexString(std::string_view Text, THexBytes& Bytes) {
  Bytes.clear();
  std::string digits;
  digits.reserve(Text.size());
  for (char ch : Text) {
    if (ch != '\t' && ch != '\n' && ch != '\r' && ch != ' ')
      digits += ch;
  }
  // Blanks are already gone, so "0x4 1" arrives as "0x41", loses its prefix and yields 4 * 16 + 1
  // = 65.
  std::string_view rest = digits;
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    rest.remove_prefix(2);
  if (rest.size() % 2 != 0)
    return false;
  // Collected in a local, so a bad digit halfway through leaves Bytes empty rather than partly
  // filled.
  THexBytes bytes;
  bytes.reserve(rest.size() / 2);
  for (size_t at = 0; at < rest.size(); at += 2) {
    uint8_t high = 0;
    uint8_t low = 0;
    if (!HexDigitValue(rest[at], high) || !HexDigitValue(rest[at + 1], low))
      return false;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  Bytes = std::move(bytes);
  return true;
}

void BytesForDisplay(THexBytes& Bytes, std::string_view Text, bool AsHex, std::string& EncodingName) {
  // A failed parse falls through to the text branch, which replaces the cleared Bytes. Empty text
  // with AsHex parses successfully and is reported as raw bytes.
  if (AsHex && ParseHexString(Text, Bytes)) {
    EncodingName = "raw bytes";
    return;
  }
  Bytes.assign(Text.begin(), Text.end());
  EncodingName = "UTF-8";
}

} // namespace orv
