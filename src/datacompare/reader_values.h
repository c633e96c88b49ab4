#pragma once
// How the readers store one result field: the value type code written to the result files and
// the conversion of the driver's text into the value bytes of that code.

#include "datacompare/result_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

/// The form a field's value bytes take.
enum class TFieldStore : uint8_t {
  fsWideText,     // UTF-16LE text
  fsNumberText,   // an exact number kept as its UTF-16LE text (NumForm[0] = 1)
  fsTemporalText, // a date, time or timestamp as ISO text with its full fraction and zone
  fsSigned,       // two's complement of Bytes bytes
  fsUnsigned,     // unsigned of Bytes bytes
  fsFloat4,
  fsFloat8,
  fsBoolean,
  fsBinary, // the bytes as delivered
  fsBitText, // a bit string such as 0101, kept as text
  fsVariant  // "basetype:value" of a sql_variant: the value with its variant type code
};

/// One result field as a reader stores it.
struct TFieldPlan {
  uint8_t ValType = 3;
  TFieldStore Store = TFieldStore::fsWideText;
  int Bytes = 0;
  std::array<int8_t, 2> NumForm{0, -1};
  /// Right-trimmed when the project asks for trimmed text.
  bool Trimmable = false;
  /// Fixed-length character data (trimmed also for a MySQL partner).
  bool FixedChar = false;
  /// A MySQL zero date-time read as SQL Server's and Oracle's zero day, 1899-12-30.
  bool ZeroDateAsDayZero = false;
  /// A line feed without a carriage return before it gets one, as SQL Server and Oracle text
  /// keeps line breaks.
  bool CrBeforeLoneLf = false;
};

/// The text a reader stores for Data under the plan's two partner conversions above.
std::string PartnerConvertedText(const TFieldPlan& Plan, std::string_view Data);

/// The plan of a text field: code 3, or 33 for large text types.
TFieldPlan WideTextPlan(bool Large = false);
TFieldPlan NumberTextPlan();
TFieldPlan TemporalTextPlan();
TFieldPlan SignedPlan(int Bytes);
TFieldPlan UnsignedPlan(int Bytes);
TFieldPlan FloatPlan(int Bytes);
TFieldPlan BooleanPlan();
TFieldPlan BinaryPlan();
TFieldPlan VariantPlan();
/// The variant type code (0 to 10) that stands for a SQL Server base type of a sql_variant.
int VariantTypeCode(std::string_view BaseType);

/// The driver's text of a temporal value in the one form both sides of a pair share: the ISO
/// date and time, "T" replaced by a blank, the fraction without trailing zeros and the zone as
/// "+HH:MM".
std::string CanonicalTemporalText(std::string_view Text);

/// Fills Field from the driver's text Data by Plan. Throws std::runtime_error saying what the
/// value was expected to be when it does not convert.
void StoreFieldValue(const TFieldPlan& Plan, std::string_view Data, TLarchData& Field);

/// StoreFieldValue as the row readers store a value: a text (and a number or date kept as text)
/// stays the UTF-8 it came as, marked Utf8Text, when it is well-formed, and is widened only when
/// its row is stored; any other value as StoreFieldValue stores it. Throws as StoreFieldValue.
void StoreReadValue(const TFieldPlan& Plan, std::string_view Data, TLarchData& Field);

/// StoreReadValue of a text the caller gives up: a well-formed one becomes the field's value
/// without a copy.
void StoreReadText(const TFieldPlan& Plan, std::string&& Text, TLarchData& Field);

/// Whether Text is a plain decimal number: an optional sign, digits with at most one ".",
/// optionally an exponent.
bool IsStrictNumber(std::string_view Text);
/// Compares two texts holding exact numbers by value, exactly (no rounding through double):
/// -Infinity < numbers < Infinity < NaN < other texts (in text order). Returns -1, 0 or 1.
int CompareNumberTexts(std::string_view A, std::string_view B);

} // namespace orv
