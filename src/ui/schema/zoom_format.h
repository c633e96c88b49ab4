#pragma once
// The zoom window's texts without a window: the hexadecimal form of a value, the decoding of a
// value written as "0x" and hex digits, the shown text by the display flags (JSON, XML,
// escapes, hex), the size label, and the bytes of a save (UTF-16 LE after FF FE).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv::ui {

/// Each character's code as at least two upper-case hex digits; with Wrap a line feed before
/// every character whose position (from 1) is a multiple of (Columns + 2) div 2.
std::string ZoomHexForm(std::string_view Value, bool Wrap, int Columns);
/// Longer than 2 characters and starting with "0x".
bool IsHexWritten(std::string_view Value);
/// The bytes of a value written in hex, a byte 0 as "."; nullopt when the digits after "0x"
/// are of odd count or hold a non-hex character (the value is then shown as text).
std::optional<std::string> DecodeHexWritten(std::string_view Value);
/// A binary column's value for text display: every code 0 as ".".
std::string BinaryAsText(std::string_view Value);

struct TZoomFlags {
  bool Hex = false;
  bool Format = false;
};
/// The text the editor shows of Source (SourceHex its hex form) under Flags.
std::string ZoomDisplayText(std::string_view Source, std::string_view SourceHex,
                            TZoomFlags Flags);
/// Characters of a UTF-8 text (code points; a stray byte counts as one).
size_t ZoomCharacterCount(std::string_view Value);
/// "Source Size: %d bytes" up to 1024 characters, else "Source Size: %0.2fk".
std::string ZoomSizeText(size_t Characters);
/// FF FE and Value in UTF-16 little-endian (a byte that is no UTF-8 as U+FFFD).
std::string Utf16LeWithBom(std::string_view Value);

} // namespace orv::ui
