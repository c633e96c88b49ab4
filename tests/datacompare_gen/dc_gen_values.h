#pragma once
// The edge values both servers' generators draw from: texts (empty, quotes, backslashes, line
// breaks, letters outside the Basic Multilingual Plane, combining marks, long texts), bytes
// (every byte value), dates on the proleptic Gregorian calendar, and floating-point texts that
// read back as the same bits.

#include "dc_gen_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test::dcgen {

/// Texts that have broken text handling somewhere: empty, blanks, quotes, backslashes, line
/// breaks of every kind, SQL comment and statement marks, letters of every plane, letter case
/// pairs, a composed letter and its decomposed form.
const std::vector<std::string>& EdgeTexts();

/// A text of Length characters mixing ASCII, accented letters and characters outside the BMP.
std::string LongText(TDcRandom& R, size_t Length);
/// Ordinary words of mixed letter case.
std::string WordText(TDcRandom& R);

/// Characters in a UTF-8 text, and its first Count characters.
size_t Utf8Length(const std::string& Text);
std::string Utf8Prefix(const std::string& Text, size_t Count);

/// Every ASCII letter upper-cased, or lower-cased when the text holds no lower-case letter;
/// the text itself when it holds no ASCII letter.
std::string ToggleAsciiCase(const std::string& Text);

std::string ToHex(const std::string& Bytes);
/// The 256 byte values in order.
std::string AllBytes();
std::string RandomBytes(TDcRandom& R, size_t Count);

/// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back as "YYYY-MM-DD"
/// (years 1 to 9999).
int64_t DaysFromCivil(int64_t Year, unsigned Month, unsigned Day);
std::string CivilDate(int64_t Days);

/// The shortest text of a double (or float) that reads back as the same value.
std::string DoubleText(double Value);
std::string FloatText(float Value);

} // namespace orv::test::dcgen
