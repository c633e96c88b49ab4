#pragma once
// Hex dumps of values for the value zoom: a plain dump of one byte array, an aligned dump of
// two in which the bytes the difference engine pairs stand side by side, and hex text to bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TStringList;

/// One aligned byte position of a two-sided dump.
struct THexDiffSlot {
  bool HasLeft = false;
  bool HasRight = false;
  uint8_t LeftValue = 0;
  uint8_t RightValue = 0;
};
using THexDiffSlots = std::vector<THexDiffSlot>;

/// The sizes of both inputs and the difference engine's counts.
struct THexDiffStats {
  int32_t SourceSize = 0;
  int32_t TargetSize = 0;
  int32_t Matches = 0;
  int32_t Adds = 0;
  int32_t Deletes = 0;
  int32_t Modifies = 0;

  int32_t ChangeCount() const { return Adds + Deletes + Modifies; }
};

using THexBytes = std::vector<uint8_t>;

/// "Offset", the sixteen column numbers and the text column's heading.
std::string HexDumpHeader();
/// The character shown for a byte in the text column: 32 to 126 as themselves, else ".".
char HexDisplayChar(uint8_t Byte);
/// Whether Ch is a hex digit ("0"-"9", "A"-"F", "a"-"f"), and its value.
bool HexDigitValue(char Ch, uint8_t& Value);

/// Replaces List with the heading and one line per 16 bytes; does nothing without a list.
void HexDump(const THexBytes& Data, TStringList* List);
/// Fills both lists with the aligned dump and returns the counts; without either list only the
/// two sizes are set.
THexDiffStats HexDiffDump(const THexBytes& Left, const THexBytes& Right, TStringList* LeftList,
                          TStringList* RightList);
/// The slots of the aligned dump (exposed for the dump and its tests).
THexDiffSlots HexDiffSlots(const THexBytes& Left, const THexBytes& Right, THexDiffStats& Stats);

/// Hex digits (blanks and line breaks ignored, an optional leading "0x") to bytes. False,
/// with no bytes, for an odd digit count or a character that is not a digit; "0x" alone and
/// an empty text are true with no bytes.
bool ParseHexString(std::string_view Text, THexBytes& Bytes);
/// The bytes to dump for a value: with AsHex and valid hex its bytes ("raw bytes"), else the
/// UTF-8 bytes of the text ("UTF-8").
void BytesForDisplay(THexBytes& Bytes, std::string_view Text, bool AsHex, std::string& EncodingName);

} // namespace orv
