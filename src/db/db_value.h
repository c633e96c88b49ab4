#pragma once
// TDbValue, a typed statement parameter: null, Boolean, integer, float, text, bytes or date-time.

#include "core/enum_info.h"
#include "core/rtti.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace orv::db {

ORV_ENUM(TDbValueKind, vkNull, vkBoolean, vkInteger, vkFloat, vkString, vkBytes, vkDateTime)

using TDbBytes = std::vector<std::uint8_t>;

/// A parameter value. Text is UTF-8; a date-time is a TDateTime (days since 1899-12-30).
class TDbValue {
public:
  TDbValue() = default; // null
  TDbValue(bool Value) : FValue(Value) {}
  TDbValue(int Value) : FValue(static_cast<std::int64_t>(Value)) {}
  TDbValue(long Value) : FValue(static_cast<std::int64_t>(Value)) {}
  TDbValue(long long Value) : FValue(static_cast<std::int64_t>(Value)) {}
  TDbValue(double Value) : FValue(Value) {}
  TDbValue(std::string Value) : FValue(std::move(Value)) {}
  TDbValue(const char* Value) : FValue(std::string(Value)) {}
  TDbValue(TDbBytes Value) : FValue(std::move(Value)) {}

  static TDbValue Null() { return TDbValue(); }
  static TDbValue DateTime(TDateTime Value);

  TDbValueKind Kind() const { return static_cast<TDbValueKind>(FValue.index()); }
  bool IsNull() const { return Kind() == TDbValueKind::vkNull; }
  bool AsBoolean() const { return std::get<bool>(FValue); }
  std::int64_t AsInteger() const { return std::get<std::int64_t>(FValue); }
  double AsFloat() const { return std::get<double>(FValue); }
  const std::string& AsString() const { return std::get<std::string>(FValue); }
  const TDbBytes& AsBytes() const { return std::get<TDbBytes>(FValue); }
  TDateTime AsDateTime() const { return std::get<TDateTimeBox>(FValue).Value; }

  /// The value as SQL-neutral text: "true"/"false", numbers with ".", date-times as
  /// "YYYY-MM-DD HH:MM:SS.ffffff", bytes as they are; empty for null.
  std::string ToText() const;

  bool operator==(const TDbValue&) const = default;

private:
  struct TDateTimeBox {
    TDateTime Value = 0;
    bool operator==(const TDateTimeBox&) const = default;
  };
  // The order of the alternatives is the order of TDbValueKind.
  std::variant<std::monostate, bool, std::int64_t, double, std::string, TDbBytes, TDateTimeBox>
      FValue;
};

} // namespace orv::db
