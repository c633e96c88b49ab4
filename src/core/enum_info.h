#pragma once
// Names of enumeration values, the ORV_ENUM declaration macro and TSet, a set of an enumeration.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orv {

/// An enumeration's name and its value names in ordinal order. Files store enumerations by
/// ordinal, so the order is part of every file format.
class TEnumInfo {
public:
  TEnumInfo(std::string TypeName, std::vector<std::string> Names);
  /// Splits the stringified enumerator list of ORV_ENUM ("a, b, c").
  static TEnumInfo Parse(std::string TypeName, std::string_view EnumeratorList);

  const std::string& TypeName() const { return FTypeName; }
  int Count() const { return static_cast<int>(FNames.size()); }
  const std::vector<std::string>& Names() const { return FNames; }
  /// The name of ordinal Value; throws EEnumRange naming the type and the value when out of range.
  const std::string& NameOf(int64_t Value) const;
  /// The ordinal of Name (ASCII case ignored), or nothing.
  std::optional<int> ValueOf(std::string_view Name) const;
  bool InRange(int64_t Value) const { return Value >= 0 && Value < Count(); }

private:
  std::string FTypeName;
  std::vector<std::string> FNames;
};

/// An ordinal outside its enumeration.
class EEnumRange : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

/// Enumerations declared with ORV_ENUM have an OrvEnumInfo function found by argument lookup.
template <class E>
concept TReflectedEnum = std::is_enum_v<E> && requires(E e) {
  { OrvEnumInfo(e) } -> std::same_as<const TEnumInfo&>;
};

template <TReflectedEnum E> const TEnumInfo& EnumInfoOf() { return OrvEnumInfo(E{}); }

template <TReflectedEnum E> const std::string& EnumName(E Value) {
  return EnumInfoOf<E>().NameOf(static_cast<int64_t>(Value));
}

/// The value of ordinal Ordinal; throws EEnumRange when it is not one of E's.
template <TReflectedEnum E> E EnumFromOrdinal(int64_t Ordinal) {
  EnumInfoOf<E>().NameOf(Ordinal);
  return static_cast<E>(Ordinal);
}

template <TReflectedEnum E> constexpr int Ord(E Value) { return static_cast<int>(Value); }

/// A set of values of an enumeration with at most 64 values.
template <class E> class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Values) {
    for (E v : Values)
      Include(v);
  }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet s;
    s.FBits = Bits;
    return s;
  }

  constexpr bool Contains(E Value) const { return (FBits >> Bit(Value)) & 1u; }
  constexpr void Include(E Value) { FBits |= uint64_t{1} << Bit(Value); }
  constexpr void Exclude(E Value) { FBits &= ~(uint64_t{1} << Bit(Value)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }

  constexpr TSet operator|(TSet Other) const { return FromBits(FBits | Other.FBits); }
  constexpr TSet operator&(TSet Other) const { return FromBits(FBits & Other.FBits); }
  constexpr bool operator==(const TSet&) const = default;

private:
  static constexpr unsigned Bit(E Value) { return static_cast<unsigned>(Value); }
  uint64_t FBits = 0;
};

} // namespace orv

/// Declares `enum class Name : int { values... }` with the value names available to reflection.
/// Use at namespace scope; the values are ordinals from 0 in the order given.
#define ORV_ENUM(Name, ...)                                                                        \
  enum class Name : int { __VA_ARGS__ };                                                           \
  inline const ::orv::TEnumInfo& OrvEnumInfo(Name) {                                               \
    static const ::orv::TEnumInfo info = ::orv::TEnumInfo::Parse(#Name, #__VA_ARGS__);            \
    return info;                                                                                   \
  }

/// ORV_ENUM for an enumeration declared inside a class.
#define ORV_NESTED_ENUM(Name, ...)                                                                 \
  enum class Name : int { __VA_ARGS__ };                                                           \
  friend const ::orv::TEnumInfo& OrvEnumInfo(Name) {                                               \
    static const ::orv::TEnumInfo info = ::orv::TEnumInfo::Parse(#Name, #__VA_ARGS__);            \
    return info;                                                                                   \
  }
