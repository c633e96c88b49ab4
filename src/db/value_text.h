#pragma once
// Conversions between the text form of column values and typed values, "." decimal throughout.

#include "core/rtti.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::db {

/// A whole number; nullopt for anything else (blanks, fractions, overflow).
std::optional<std::int64_t> ParseInt64Text(std::string_view Text);

/// A floating-point number with "." as decimal separator, also "NaN", "Infinity", "-Infinity",
/// "inf"; nullopt for anything else.
std::optional<double> ParseFloatText(std::string_view Text);

/// "true"/"t"/"yes"/"y"/"on" and non-zero numbers are true; "false"/"f"/"no"/"n"/"off" and 0
/// are false (case ignored); nullopt for anything else.
std::optional<bool> ParseBooleanText(std::string_view Text);

/// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fraction]]" (also with "T"), "[-]H:MM:SS[.fraction]"
/// (hours may exceed 24) and a trailing zone ("Z", "+01", "-05:30"), which is dropped: the value
/// is the wall-clock time as the server wrote it. nullopt for anything else.
std::optional<TDateTime> ParseDateTimeText(std::string_view Text);

/// The TDateTime of a calendar date and time of day.
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second,
                         int Microsecond);

/// "YYYY-MM-DD HH:MM:SS.ffffff", rounded to the microsecond.
std::string FormatDateTimeText(TDateTime Value);

/// The shortest text that reads back as the same double, "." decimal; "NaN", "Infinity",
/// "-Infinity" for the special values.
std::string FormatFloatText(double Value);

/// Lower-case hexadecimal digits of Bytes, two per byte.
std::string HexText(std::string_view Bytes);

/// Bytes of hexadecimal digits (either case); nullopt for an odd count or a non-digit.
std::optional<std::string> ParseHexText(std::string_view Hex);

} // namespace orv::db
