#pragma once
// Text values as the result files keep them (UTF-16LE) and as the row readers hold them while
// rows are merged (their well-formed UTF-8, marked on the field): the widening from one to the
// other, done only for the rows that are stored, and the stored bytes of either form.

#include "datacompare/result_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

/// Whether every byte of Text is below 0x80.
bool IsAsciiText(std::string_view Text);

/// Appends the UTF-16LE units of UTF-8 Text to Out (ill-formed bytes become U+FFFD).
void AppendUtf16Le(std::string_view Text, std::string& Out);
/// UTF-16LE of UTF-8 Text written to Out, 2 * Text.size() bytes, when Text is ASCII; false (Out
/// undefined) when it is not. Out must hold the bytes.
bool WidenAscii(std::string_view Text, char* Out);
/// Appends the text of UTF-16LE Units to Out when every unit is ASCII; false, Out unchanged,
/// when one is not.
bool AppendAsciiUnits(std::string_view Units, std::string& Out);
/// The UTF-16LE byte count of well-formed UTF-8 Text.
std::size_t Utf16LeSize(std::string_view Text);

/// The value bytes of Field as a result file stores them: a UTF-8 text widened, any other
/// value as it is.
std::string StoredValueBytes(const TLarchData& Field);
/// The size of StoredValueBytes(Field), without making them.
std::size_t StoredValueSize(const TLarchData& Field);
/// Whether two fields hold the same value bytes as the result files would store them, whatever
/// form each holds its text in.
bool SameStoredBytes(const TLarchData& A, const TLarchData& B);

} // namespace orv
