#pragma once
// Routines the data script engines share for literals and script texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::DCScript {

/// A text as a quoted literal where lone line breaks become function calls joined by Operator
/// ("'a'+CHAR(10)+N'b'"; with "||" the function is CHR). HadBreak tells whether one was written.
/// Throws std::runtime_error for a NUL character, which no such literal can carry.
std::string LineBreakLiteral(std::string_view Text, bool AddQuotes, bool NPrefix, bool& HadBreak,
                             std::string_view Operator);
/// Text where a backslash directly before a line break becomes two backslashes and a CR LF:
/// SQL Server reads a backslash before a line break as a line continuation and drops both, so
/// the doubled one keeps the backslash and the break after it the text's own line break.
std::string GuardLineContinuations(std::string_view Text);
/// Whether Text (after an optional "0x") is hexadecimal: true when the character at Count is a
/// hexadecimal digit, or when every character up to the end is one.
bool IsHexText(std::string_view Text, size_t Count);
/// "1 KB" up to 1,024 bytes, whole KB below 1 MB, else MB with one decimal.
std::string FormatDataSize(int64_t Bytes);
/// "row 7", "row 7 of 120"; empty for N <= 0.
std::string FormatCountText(std::string_view Prefix, int64_t N, int64_t Total);
/// Text with every Quote doubled.
std::string DoubleChar(std::string_view Text, char Quote);
/// Whether Text holds a NUL character.
inline bool HasNul(std::string_view Text) { return Text.find('\0') != std::string_view::npos; }
/// Whether a number text is a plain decimal number that may stand bare in SQL.
bool IsBareNumber(std::string_view Text);
/// Text with its first "," replaced by ".".
std::string DecimalPoint(std::string Text);

} // namespace orv::DCScript
