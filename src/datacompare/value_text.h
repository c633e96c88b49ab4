#pragma once
// Stateless routines over one stored field: its display text, its number or date-time, the
// comparison of texts holding numbers, and the date-time normalising between SQL Server and
// MySQL texts. Texts are UTF-8.

#include "datacompare/result_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::DCValue {

/// How the value bytes were written: 0 SQL Server, 1 MySQL or PostgreSQL, 2 Oracle.
enum TServerMode : int { smSQLServer = 0, smMySQL = 1, smOracle = 2 };

bool IsTextCode(uint8_t ValType);
bool IsWideTextCode(uint8_t ValType);
bool IsIntegerCode(uint8_t ValType);
bool IsFloatCode(uint8_t ValType);
bool IsDateTimeCode(uint8_t ValType);

std::string ValueToText(const TLarchData& Value, bool ShowBinary, bool BoolAsWords, int ServerMode);
std::string OracleValueToText(const TLarchData& Value, bool ShowBinary, bool BoolAsWords);
int64_t NumberAsInt(const TLarchData& Value);
/// The order of two integer or Boolean values (-1, 0, 1) by the numbers they are: an unsigned
/// 64-bit value (code 14) above 2^63 - 1 comes after every signed one, never before.
int CompareIntegers(const TLarchData& A, const TLarchData& B);
double NumberAsDouble(const TLarchData& Value);
/// Days since 1899-12-30 with the time of day as fraction.
double NumberAsDateTime(const TLarchData& Value);

/// The shortest text that reads back as Value ("." decimal).
std::string ShortestFloatText(double Value);
/// General format with Digits significant digits ("." decimal, no trailing zeros).
std::string GeneralFloatText(double Value, int Digits);

/// I is 0-based here.
bool IsNumberStart(std::string_view S, size_t I);
/// Scans a number at I ("." decimal); on success I moves past it.
bool ScanNumber(std::string_view S, size_t& I, double& Number);
bool SameNumbersInText(std::string_view A, std::string_view B);

struct TDateTimeParts {
  bool HasDate = false;
  bool HasTime = false;
  int Year = 0, Month = 0, Day = 0;
  int Hours = 0, Minutes = 0, Seconds = 0;
  int64_t Microseconds = 0;
};
std::optional<TDateTimeParts> ParseDateTimeText(std::string_view Text);
std::string DataTypeNameOf(std::string_view BaseType, std::string_view Type);
int FractionDigitsOf(std::string_view Type, int Default);
bool IsDateTimeTypeName(std::string_view Name);
/// Normalised by the target type and base type only.
std::string NormalizeDateTimeText(std::string_view Text, std::string_view TargetType,
                                  std::string_view TargetBaseType);
bool HasControlChars(std::u32string_view Text, bool Strict);

} // namespace orv::DCValue
