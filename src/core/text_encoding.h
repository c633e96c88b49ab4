#pragma once
// Text encodings of files and streams, and conversion between them and our UTF-8 strings.

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

/// The encodings a text file or stream can hold. teASCII is 8-bit text without a byte-order
/// mark: read as UTF-8 when it is valid UTF-8, else as Windows-1252.
enum class TTextEncoding { teASCII, teUTF8, teUTF16LE, teUTF16BE };

/// Bytes per code unit: 1 for 8-bit encodings and UTF-8, 2 for UTF-16.
std::uint32_t EncodingUnitSize(TTextEncoding Encoding);

/// The byte-order mark of an encoding; empty for teASCII.
std::string_view EncodingPreamble(TTextEncoding Encoding);

/// UTF-8 text as UTF-16 code units in the byte order named; ill-formed input bytes become U+FFFD.
std::string Utf8ToUtf16Bytes(std::string_view Utf8, TTextEncoding Utf16 = TTextEncoding::teUTF16LE);

/// UTF-16 bytes as UTF-8; an odd trailing byte and unpaired surrogates become U+FFFD.
std::string Utf16BytesToUtf8(std::string_view Bytes, TTextEncoding Utf16 = TTextEncoding::teUTF16LE);

/// Windows-1252 bytes as UTF-8 (the five unassigned bytes map to the C1 controls of the same value).
std::string Cp1252ToUtf8(std::string_view Bytes);

/// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& Out, char32_t Cp);
/// The character a Windows-1252 byte stands for.
char32_t Cp1252Char(unsigned char Byte);

/// UTF-8 text as Windows-1252 bytes; Replaced (when given) is set when a character had no byte and
/// was written as "?".
std::string Utf8ToCp1252(std::string_view Utf8, bool* Replaced = nullptr);

/// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
/// U+10FFFF); HasNonAscii tells whether a byte of 0x80 or more was met before the end or error.
bool IsWellFormedUtf8(std::string_view Bytes, bool& HasNonAscii);

/// The length of the longest prefix of Bytes that does not end inside a multi-byte sequence that
/// could still be completed by further bytes.
std::size_t CompleteUtf8Prefix(std::string_view Bytes);

/// Whole-text decoding in one encoding: teASCII text is taken as UTF-8 when well-formed, else as
/// Windows-1252, decided once for all of Bytes.
std::string DecodeText(std::string_view Bytes, TTextEncoding Encoding);

/// UTF-8 text encoded for a file of the given encoding (teASCII writes Windows-1252); no preamble.
std::string EncodeText(std::string_view Utf8, TTextEncoding Encoding);

/// UTF-8 text as UTF-7 (RFC 2152): letters, digits, the characters '(),-./:? and blank, tab, CR
/// and LF stand as they are, "+" is written "+-", and every other run of characters as "+", the
/// modified base64 of its UTF-16 big-endian code units and "-". UTF-7 has no byte-order mark.
std::string Utf8ToUtf7(std::string_view Utf8);

/// Decodes a text that arrives in blocks (a large file read buffer by buffer). The encoding, and
/// for 8-bit text the choice between UTF-8 and Windows-1252, is fixed when the decoder is made,
/// so it never changes between blocks; a character split across two blocks is held back until
/// its last byte arrives.
class TTextDecoder {
public:
  /// Utf8Text matters for teASCII only: whether the 8-bit text is read as UTF-8.
  TTextDecoder(TTextEncoding Encoding, bool Utf8Text);

  /// The text of Block, prefixed by what an earlier block left unfinished.
  std::string Decode(std::string_view Block);
  /// Decode, appending the text to Out instead of returning it.
  void DecodeAppend(std::string_view Block, std::string& Out);
  /// What is still held back at the end of the input, decoded as far as it goes (U+FFFD for an
  /// unfinished character).
  std::string Finish();

private:
  TTextEncoding FEncoding;
  bool FUtf8Text;
  std::string FPending;
};

} // namespace orv
