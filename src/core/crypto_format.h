#pragma once
// Text forms of binary data used by the stored-value encryption: hex, MIME32, Base64 and others.

#include <string>
#include <string_view>

namespace orv::Crypto {

enum class TTextFormat { tfHex, tfHexL, tfMime32, tfBase64, tfRadix64, tfUU, tfXX, tfCopy };

/// The text form of a form number: 0 hex, 1 and -1 lower-case hex, 2 MIME32, 3 Base64,
/// 4 Radix-64, 5 UUencode, 6 XXencode, -2 the bytes unchanged. Any other number is a programming
/// error and throws std::logic_error("Unknown Index for FormatClass").
TTextFormat FormatClassByIndex(int Index);

/// Bytes written in the text form.
std::string EncodeFormat(TTextFormat Format, std::string_view Bytes);
/// Whether Text can be read in the form (characters the form skips, such as line breaks, allowed).
bool IsValidFormat(TTextFormat Format, std::string_view Text);
/// The bytes of Text; characters outside the form's alphabet are skipped. Check IsValidFormat first.
std::string DecodeFormat(TTextFormat Format, std::string_view Text);

/// The 32 characters of MIME32, value 0 first.
inline constexpr std::string_view kMime32Alphabet = "abcdefghijklnpqrstuwxyz123456789";

} // namespace orv::Crypto
