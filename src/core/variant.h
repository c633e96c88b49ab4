#pragma once
// TVariant: a value of one of the simple kinds that variant-typed properties hold.

#include <cstdint>
#include <string>
#include <variant>

namespace orv {

/// The empty state of a variant that was never given a value.
struct TVarEmpty {
  bool operator==(const TVarEmpty&) const = default;
};
/// The SQL-style null of a variant.
struct TVarNull {
  bool operator==(const TVarNull&) const = default;
};

class TVariant {
public:
  using TStorage = std::variant<TVarEmpty, TVarNull, bool, int64_t, double, std::string>;

  TVariant() = default;
  TVariant(TVarNull) : FValue(TVarNull{}) {}
  TVariant(bool Value) : FValue(Value) {}
  TVariant(int Value) : FValue(static_cast<int64_t>(Value)) {}
  TVariant(int64_t Value) : FValue(Value) {}
  TVariant(double Value) : FValue(Value) {}
  TVariant(std::string Value) : FValue(std::move(Value)) {}
  TVariant(const char* Value) : FValue(std::string(Value)) {}

  bool IsEmpty() const { return std::holds_alternative<TVarEmpty>(FValue); }
  bool IsNull() const { return std::holds_alternative<TVarNull>(FValue); }
  const TStorage& Storage() const { return FValue; }

  /// The value as text: empty for empty and null, "True"/"False" for Booleans, numbers with "."
  /// as decimal separator.
  std::string ToString() const;

  bool operator==(const TVariant&) const = default;

private:
  TStorage FValue;
};

} // namespace orv
