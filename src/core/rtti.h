#pragma once
// Run-time type information: TObject, TPersistent, classes and their published properties.
//
// Every class whose objects are saved, read, copied, converted or compared declares its
// properties once, in DeclareProperties, in declaration order. A class's property list is its
// ancestors' list followed by its own; a property declared again by a descendant keeps the slot
// of the first declaration. Files, copies and comparisons all walk that one list.

#include "core/enum_info.h"
#include "core/object_pool.h"
#include "core/variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace orv {

class TObject;

/// The dialect family a class was written for; a class's own tag, never guessed from its name.
/// Values are only ever appended, so existing ordinals keep their meaning.
ORV_ENUM(TOrigin, tdboNone, tdboSQLSvr, tdboMySQL, tdboOracle)
class TClass;
template <class C> class TClassBuilder;

/// The kinds of property types, in the order of the platform this format was designed on.
ORV_ENUM(TTypeKind, tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
         tkMethod, tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface,
         tkInt64, tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure)

/// A 128-bit identifier; record-typed properties of this type are written as empty elements.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};
  bool operator==(const TGUID&) const = default;
};

/// Days since 30 December 1899, with the time of day as fraction.
using TDateTime = double;

/// The type of a property: its kind, its name and, for enumerations, sets and classes, more.
class TTypeInfo {
public:
  using TClassFn = const TClass& (*)();

  TTypeInfo(TTypeKind Kind, std::string Name, const TEnumInfo* Enum = nullptr);
  /// A class type; the class is looked up on first use, so a class may hold its own kind.
  TTypeInfo(TClassFn ClassFn);
  /// The type of a class that is already built.
  explicit TTypeInfo(const TClass* Class);

  TTypeKind Kind() const { return FKind; }
  const std::string& Name() const;
  /// The enumeration of an enumeration type, or the element enumeration of a set type.
  const TEnumInfo* Enum() const { return FEnum; }
  /// The declared class of a class type; nullptr for other kinds.
  const TClass* Class() const;

  bool IsString() const;
  bool IsOrdinal() const;

private:
  TTypeKind FKind;
  std::string FName;
  const TEnumInfo* FEnum = nullptr;
  TClassFn FClassFn = nullptr;
  const TClass* FClass = nullptr;
};

const TTypeInfo& TypeInfoInteger();  // "Integer": 32-bit signed
const TTypeInfo& TypeInfoCardinal(); // "Cardinal": 32-bit unsigned
const TTypeInfo& TypeInfoByte();     // "Byte"
const TTypeInfo& TypeInfoWord();     // "Word": 16-bit unsigned
const TTypeInfo& TypeInfoInt64();    // "Int64"
/// "UInt64": 64-bit unsigned, of kind tkInt64; its ordinal carries the value's bits as an
/// Int64, and files write and read it as the unsigned number it is.
const TTypeInfo& TypeInfoUInt64();
const TTypeInfo& TypeInfoBoolean();  // "Boolean": enumeration False, True
const TTypeInfo& TypeInfoDouble();   // "Double"
const TTypeInfo& TypeInfoDateTime(); // "TDateTime": a Double
const TTypeInfo& TypeInfoString();   // "string": the Unicode string
const TTypeInfo& TypeInfoWideString();
const TTypeInfo& TypeInfoAnsiString();
const TTypeInfo& TypeInfoChar();
const TTypeInfo& TypeInfoVariant();
const TTypeInfo& TypeInfoGUID(); // record "TGUID"

template <TReflectedEnum E> const TTypeInfo& TypeInfoOfEnum() {
  static const TTypeInfo info(TTypeKind::tkEnumeration, EnumInfoOf<E>().TypeName(),
                              &EnumInfoOf<E>());
  return info;
}

template <TReflectedEnum E> const TTypeInfo& TypeInfoOfSet() {
  static const TTypeInfo info(TTypeKind::tkSet, "set of " + EnumInfoOf<E>().TypeName(),
                              &EnumInfoOf<E>());
  return info;
}

/// A property value in transit: ordinals (integers, enumerations, Booleans, sets, characters)
/// as int64_t, floats as double, every string kind as UTF-8 text, variants, and object
/// references (not owned).
using TPropValue = std::variant<std::monostate, int64_t, double, std::string, TVariant, TObject*>;

/// A property was used in a way its declaration does not allow (no setter, wrong kind), or was
/// given a value out of its range.
class EPropertyError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

ORV_ENUM(TPropVisibility, pvPublic, pvPublished)

/// How the compare walk reads a property beyond its type kind. ckDefinition: a definition text,
/// compared through the definition conversion and only where the object carries one;
/// ckReference: a synonym's reference, compared like a definition; ckOwner: compared under the
/// owner the matching gave an ownerless object; ckMappedDefault: a default or computed
/// expression, compared as mapped definitions; ckColumnPosition: read as zero when column
/// positions are ignored.
ORV_ENUM(TCompareKind, ckPlain, ckDefinition, ckReference, ckOwner, ckMappedDefault,
         ckColumnPosition)

/// Whether the compare walk skips a property of a class: never, always, or for the instances a
/// predicate picks. A class's rules are its ancestors' rules plus its own marks.
struct TCompareRule {
  bool Never = false;
  std::function<bool(const TObject&)> SkipWhen;

  bool Skips(const TObject& Instance) const { return Never || (SkipWhen && SkipWhen(Instance)); }
  /// Adds Other's skips to these: a mark never makes an inherited skip compared again.
  void Add(const TCompareRule& Other);
};

/// One property of a class: its name, type, accessors, stored predicate and default.
class TPropInfo {
public:
  using TGetter = std::function<TPropValue(const TObject&)>;
  using TSetter = std::function<void(TObject&, const TPropValue&)>;
  using TObjectSetter = std::function<void(TObject&, std::unique_ptr<TObject>)>;
  using TStoredFn = std::function<bool(const TObject&)>;
  using TStrSetter = std::function<void(TObject&, std::string&&)>;
  using TTextRef = std::function<const std::string*(const TObject&)>;
  using TOrdGetter = std::function<int64_t(const TObject&)>;

  TPropInfo(std::string Name, const TTypeInfo& Type);

  const std::string& Name() const { return FName; }
  const TTypeInfo& Type() const { return *FType; }
  TTypeKind Kind() const { return FType->Kind(); }
  bool IsPublished() const { return FVisibility == TPropVisibility::pvPublished; }
  /// Whether the name holds "password" in any letter case: files keep such values ciphered.
  bool NamesPassword() const { return FNamesPassword; }
  const TClass& DeclaringClass() const { return *FDeclaringClass; }

  bool HasGetter() const { return static_cast<bool>(FGetter); }
  /// For class-typed properties, whether a new object can be stored; otherwise whether the value
  /// can be written.
  bool HasSetter() const;
  /// Whether the property's stored specifier is true for Instance.
  bool IsStored(const TObject& Instance) const { return !FStored || FStored(Instance); }
  const std::optional<int64_t>& Default() const { return FDefault; }
  TCompareKind CompareKind() const { return FCompareKind; }
  /// Whether files leave the property out while its value is zero (false): a file without it
  /// reads as zero, so files of objects that never set it stay as they were.
  bool OmittedWhenZero() const { return FOmittedWhenZero; }

  /// The value; throws EPropertyError when the property cannot be read.
  TPropValue GetValue(const TObject& Instance) const;
  /// Writes a value of the property's kind; throws EPropertyError when the property cannot be
  /// written, when Value is of another kind, or when an ordinal is out of the type's range.
  void SetValue(TObject& Instance, const TPropValue& Value) const;

  int64_t GetOrd(const TObject& Instance) const;
  void SetOrd(TObject& Instance, int64_t Value) const { SetValue(Instance, Value); }
  double GetFloat(const TObject& Instance) const;
  void SetFloat(TObject& Instance, double Value) const { SetValue(Instance, Value); }
  std::string GetStr(const TObject& Instance) const;
  /// The text a text property holds, read in place without a copy; nullptr when the text is
  /// made by a getter (GetStr reads it then).
  const std::string* TextRef(const TObject& Instance) const {
    return FTextRef ? FTextRef(Instance) : nullptr;
  }
  /// Writes a text; a text property takes Value without a copy.
  void SetStr(TObject& Instance, std::string Value) const;
  TVariant GetVariant(const TObject& Instance) const;
  /// The object a class-typed property holds (not owned), or nullptr.
  TObject* GetObject(const TObject& Instance) const;
  /// Stores a new object in a class-typed property, which takes ownership; throws
  /// EPropertyError when the property has no setter or Value is not of the declared class.
  void SetObject(TObject& Instance, std::unique_ptr<TObject> Value) const;

  // Declaration modifiers, used inside DeclareProperties.
  TPropInfo& Stored(TStoredFn Predicate);
  /// The property is never stored.
  TPropInfo& NotStored();
  TPropInfo& DefaultValue(int64_t Value);
  TPropInfo& AsType(const TTypeInfo& Type);
  TPropInfo& Public();
  /// The compare walk never looks at the property, in this class and its descendants.
  TPropInfo& NotCompared();
  TPropInfo& CompareAs(TCompareKind Kind);
  /// Files write the property only when its ordinal value is not zero.
  TPropInfo& OmitWhenZero();
  /// Files may also hold one of these texts for an ordinal (letter case and surrounding blanks
  /// ignored): for a value that older files kept as text, such as a catalog's "YES" and "NO".
  TPropInfo& AlsoReads(std::vector<std::pair<std::string, int64_t>> Texts);
  /// The ordinal that Text stands for among the texts of AlsoReads; nullopt for any other.
  std::optional<int64_t> OrdinalOfText(std::string_view Text) const;

private:
  friend class TClass;
  template <class C> friend class TClassBuilder;

  [[noreturn]] void Fail(std::string_view What) const;

  std::string FName;
  const TTypeInfo* FType;
  TPropVisibility FVisibility = TPropVisibility::pvPublished;
  bool FNamesPassword = false;
  const TClass* FDeclaringClass = nullptr;
  TGetter FGetter;
  TSetter FSetter;
  // Text properties also take a text by move, so that reading a file copies no value twice.
  TStrSetter FStrSetter;
  // Texts held in a member or returned by reference are also read in place: the compare walk
  // reads every text of both schemas and copies none that are equal.
  TTextRef FTextRef;
  // Ordinals read as their number directly, not through a TPropValue.
  TOrdGetter FOrdGetter;
  TObjectSetter FObjectSetter;
  TStoredFn FStored;
  std::optional<int64_t> FDefault;
  TCompareKind FCompareKind = TCompareKind::ckPlain;
  bool FNotCompared = false;
  bool FOmittedWhenZero = false;
  std::vector<std::pair<std::string, int64_t>> FTextOrdinals;
};

/// Whether the property is of the unsigned 64-bit type, whose ordinal is a bit pattern.
bool IsUnsigned64(const TPropInfo& Prop);
/// The decimal text of an ordinal of Prop: unsigned for an UInt64 property.
std::string OrdinalText(const TPropInfo& Prop, int64_t Value);
/// The ordinal of an UInt64 property a decimal text gives: the unsigned numbers up to
/// 18446744073709551615, carried as their bits; a negative number, which files written before a
/// value was unsigned hold for "not known", reads as 0; nullopt for any other text.
std::optional<int64_t> UnsignedOrdinalFromText(std::string_view Text);

/// A class: its name, its parent, how to create an instance, and its properties.
class TClass {
public:
  using TFactory = std::unique_ptr<TObject> (*)();
  using TDeclareFn = void (*)(TClass&);

  /// Builds the class and its property lists; Declare adds the class's own properties.
  TClass(std::string Name, const TClass* Parent, TFactory Factory, TDeclareFn Declare);
  /// A class of a dialect family; its descendants inherit the tag.
  TClass(std::string Name, const TClass* Parent, TFactory Factory, TDeclareFn Declare,
         TOrigin Dialect);
  TClass(const TClass&) = delete;
  TClass& operator=(const TClass&) = delete;

  const std::string& Name() const { return FName; }
  const TClass* Parent() const { return FParent; }
  /// The family this class belongs to: its own tag, else its parent's; tdboNone at the root.
  TOrigin Dialect() const { return FDialect; }
  /// True when this class is Other or descends from it.
  bool InheritsFrom(const TClass& Other) const;

  /// Whether instances can be made (false for abstract classes and those without a default
  /// constructor).
  bool CanCreate() const { return FFactory != nullptr; }
  /// A new instance through the class's default constructor; nullptr when it cannot be made.
  std::unique_ptr<TObject> Create() const;

  /// The published properties, ancestors' first, each class's in declaration order.
  const std::vector<const TPropInfo*>& PublishedProperties() const { return FPublished; }
  /// Published and public properties, in the same order.
  const std::vector<const TPropInfo*>& Properties() const { return FAll; }
  /// A published property by name, ASCII case ignored; nullptr when absent.
  const TPropInfo* FindPublished(std::string_view Name) const;
  /// A published or public property by name, ASCII case ignored; nullptr when absent.
  const TPropInfo* FindProperty(std::string_view Name) const;
  /// The position of a published property in PublishedProperties(), or -1.
  int PublishedIndexOf(std::string_view Name) const;
  /// Whether the compare walk never looks at published property Slot of this class.
  bool NeverCompared(size_t Slot) const { return FCompareRules[Slot].Never; }
  /// Whether the compare walk looks at published property Slot of Instance, an object of this
  /// class.
  bool IsCompared(size_t Slot, const TObject& Instance) const {
    return !FCompareRules[Slot].Skips(Instance);
  }

  /// The type info of properties declared with this class as their type.
  const TTypeInfo& TypeInfo() const { return FTypeInfo; }

  /// Adds a property during declaration; used by TClassBuilder.
  TPropInfo& AddProperty(std::unique_ptr<TPropInfo> Prop);
  /// Marks a published property of this class, inherited or its own, by name during
  /// declaration: Rule adds skips; no Rule compares it again. Used by TClassBuilder.
  void MarkCompare(std::string Name, std::optional<TCompareRule> Rule);

private:
  static const TClass& SelfFn();
  void BuildLists();

  std::string FName;
  const TClass* FParent;
  TOrigin FDialect;
  TFactory FFactory;
  std::vector<std::unique_ptr<TPropInfo>> FOwn;
  std::vector<const TPropInfo*> FPublished;
  std::vector<const TPropInfo*> FAll;
  std::vector<TCompareRule> FCompareRules; // one per published property, in the same order
  std::vector<std::pair<std::string, std::optional<TCompareRule>>> FCompareMarks;
  TTypeInfo FTypeInfo;
};

/// The root of every reflected class.
class TObject {
public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Objects come from a pool of blocks by size: a schema holds 10^5 of them, and the general
  // allocator's path for blocks of a kilobyte and more is slow once its heap is in pieces.
  static void* operator new(std::size_t Size) { return object_pool::Allocate(Size); }
  static void operator delete(void* Block, std::size_t Size) noexcept {
    object_pool::Release(Block, Size);
  }

  static const TClass& StaticClass();
  virtual const TClass& ClassType() const { return StaticClass(); }
  static void DeclareProperties(TClassBuilder<TObject>&) {}

  const std::string& ClassName() const { return ClassType().Name(); }
  /// The dialect family of this object's class; tdboNone for neutral classes.
  TOrigin ClassDialect() const { return ClassType().Dialect(); }
  bool InheritsFrom(const TClass& Class) const { return ClassType().InheritsFrom(Class); }
  template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }
};

/// Assignment between objects of incompatible classes.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace orv

/// Declares a reflected class. Put it first in the class body; it leaves the access private.
#define ORV_CLASS(Self, ParentClass)                                                               \
public:                                                                                            \
  using inherited = ParentClass;                                                                   \
  static const ::orv::TClass& StaticClass();                                                       \
  const ::orv::TClass& ClassType() const override { return Self::StaticClass(); }                  \
  static void DeclareProperties(::orv::TClassBuilder<Self>& B);                                    \
                                                                                                   \
private:

/// Defines the class object of a class declared with ORV_CLASS; put it in the class's .cpp file
/// before its DeclareProperties.
#define ORV_IMPLEMENT_CLASS(Self)                                                                  \
  const ::orv::TClass& Self::StaticClass() {                                                       \
    static const ::orv::TClass cls(#Self, &Self::inherited::StaticClass(),                        \
                                   ::orv::TClassBuilder<Self>::Factory(),                          \
                                   &::orv::TClassBuilder<Self>::Declare);                          \
    return cls;                                                                                    \
  }

/// ORV_IMPLEMENT_CLASS for a class of a dialect family; Dialect is a TOrigin enumerator.
#define ORV_IMPLEMENT_DIALECT_CLASS(Self, Dialect)                                                 \
  const ::orv::TClass& Self::StaticClass() {                                                       \
    static const ::orv::TClass cls(#Self, &Self::inherited::StaticClass(),                        \
                                   ::orv::TClassBuilder<Self>::Factory(),                          \
                                   &::orv::TClassBuilder<Self>::Declare, Dialect);                 \
    return cls;                                                                                    \
  }

namespace orv {

/// TPersistent: an object that can be assigned and persisted, and the hooks that loaders, the
/// file reader and object copies call after filling an object.
class TPersistent : public TObject {
  ORV_CLASS(TPersistent, TObject)
public:
  TPersistent() = default;

  /// Copies Source into this object; this level only asks Source to assign itself, and throws
  /// EConvertError when neither side knows how.
  virtual void Assign(const TPersistent* Source);

  /// Called after the object was loaded or copied into a list owned by TableViewObject; the
  /// object restores its back-links there. Nothing at this level.
  virtual void SetTableView(TObject* TableViewObject, TObject* OriginalObject);
  /// Called after SetTableView when a list item was read from a file. Nothing at this level.
  virtual void FixUpSnapshot();
  /// Called on a target schema after a copy from Source. Nothing at this level.
  virtual void SetFK(TObject* Source);

protected:
  virtual void AssignTo(TPersistent* Dest) const;
};

// ---- Property declaration -----------------------------------------------------------------

namespace rtti_detail {

template <class T> struct TIsUniquePtr : std::false_type {};
template <class T> struct TIsUniquePtr<std::unique_ptr<T>> : std::true_type {
  using element = T;
};

template <class T> struct TIsSet : std::false_type {};
template <class E> struct TIsSet<TSet<E>> : std::true_type {
  using element = E;
};

[[noreturn]] void ThrowKind(const std::string& Prop, std::string_view Expected);
[[noreturn]] void ThrowRange(const std::string& Prop, int64_t Value, std::string_view TypeName);

/// How a C++ type maps onto a property type and a TPropValue.
template <class T> struct TPropTraits;

template <class T, class Lo, class Hi>
T CheckedOrdinal(const std::string& Prop, const TPropValue& V, Lo Min, Hi Max,
                 std::string_view TypeName) {
  const int64_t* p = std::get_if<int64_t>(&V);
  if (!p)
    ThrowKind(Prop, "an ordinal value");
  if (*p < static_cast<int64_t>(Min) || *p > static_cast<int64_t>(Max))
    ThrowRange(Prop, *p, TypeName);
  return static_cast<T>(*p);
}

template <> struct TPropTraits<int32_t> {
  static const TTypeInfo& Type() { return TypeInfoInteger(); }
  static TPropValue ToValue(int32_t v) { return int64_t{v}; }
  static int32_t FromValue(const std::string& n, const TPropValue& v) {
    return CheckedOrdinal<int32_t>(n, v, INT32_MIN, INT32_MAX, "Integer");
  }
};
template <> struct TPropTraits<uint32_t> {
  static const TTypeInfo& Type() { return TypeInfoCardinal(); }
  static TPropValue ToValue(uint32_t v) { return int64_t{v}; }
  static uint32_t FromValue(const std::string& n, const TPropValue& v) {
    return CheckedOrdinal<uint32_t>(n, v, 0, UINT32_MAX, "Cardinal");
  }
};
template <> struct TPropTraits<uint8_t> {
  static const TTypeInfo& Type() { return TypeInfoByte(); }
  static TPropValue ToValue(uint8_t v) { return int64_t{v}; }
  static uint8_t FromValue(const std::string& n, const TPropValue& v) {
    return CheckedOrdinal<uint8_t>(n, v, 0, 255, "Byte");
  }
};
template <> struct TPropTraits<uint16_t> {
  static const TTypeInfo& Type() { return TypeInfoWord(); }
  static TPropValue ToValue(uint16_t v) { return int64_t{v}; }
  static uint16_t FromValue(const std::string& n, const TPropValue& v) {
    return CheckedOrdinal<uint16_t>(n, v, 0, 65535, "Word");
  }
};
template <> struct TPropTraits<int64_t> {
  static const TTypeInfo& Type() { return TypeInfoInt64(); }
  static TPropValue ToValue(int64_t v) { return v; }
  static int64_t FromValue(const std::string& n, const TPropValue& v) {
    const int64_t* p = std::get_if<int64_t>(&v);
    if (!p)
      ThrowKind(n, "an ordinal value");
    return *p;
  }
};
template <> struct TPropTraits<uint64_t> {
  static const TTypeInfo& Type() { return TypeInfoUInt64(); }
  static TPropValue ToValue(uint64_t v) { return static_cast<int64_t>(v); }
  static uint64_t FromValue(const std::string& n, const TPropValue& v) {
    const int64_t* p = std::get_if<int64_t>(&v);
    if (!p)
      ThrowKind(n, "an ordinal value");
    return static_cast<uint64_t>(*p);
  }
};
template <> struct TPropTraits<bool> {
  static const TTypeInfo& Type() { return TypeInfoBoolean(); }
  static TPropValue ToValue(bool v) { return int64_t{v ? 1 : 0}; }
  static bool FromValue(const std::string& n, const TPropValue& v) {
    return CheckedOrdinal<int64_t>(n, v, 0, 1, "Boolean") != 0;
  }
};
template <> struct TPropTraits<double> {
  static const TTypeInfo& Type() { return TypeInfoDouble(); }
  static TPropValue ToValue(double v) { return v; }
  static double FromValue(const std::string& n, const TPropValue& v) {
    if (const double* p = std::get_if<double>(&v))
      return *p;
    if (const int64_t* p = std::get_if<int64_t>(&v))
      return static_cast<double>(*p);
    ThrowKind(n, "a number");
  }
};
template <> struct TPropTraits<std::string> {
  static const TTypeInfo& Type() { return TypeInfoString(); }
  static TPropValue ToValue(const std::string& v) { return v; }
  static std::string FromValue(const std::string& n, const TPropValue& v) {
    if (const std::string* p = std::get_if<std::string>(&v))
      return *p;
    ThrowKind(n, "a text");
  }
};
template <> struct TPropTraits<TVariant> {
  static const TTypeInfo& Type() { return TypeInfoVariant(); }
  static TPropValue ToValue(const TVariant& v) { return v; }
  static TVariant FromValue(const std::string& n, const TPropValue& v) {
    if (const TVariant* p = std::get_if<TVariant>(&v))
      return *p;
    if (const std::string* p = std::get_if<std::string>(&v))
      return TVariant(*p);
    if (const int64_t* p = std::get_if<int64_t>(&v))
      return TVariant(*p);
    if (const double* p = std::get_if<double>(&v))
      return TVariant(*p);
    ThrowKind(n, "a variant");
  }
};
template <> struct TPropTraits<TGUID> {
  static const TTypeInfo& Type() { return TypeInfoGUID(); }
  static TPropValue ToValue(const TGUID&) { return std::monostate{}; }
  static TGUID FromValue(const std::string& n, const TPropValue&) { ThrowKind(n, "a GUID"); }
};
template <TReflectedEnum E> struct TPropTraits<E> {
  static const TTypeInfo& Type() { return TypeInfoOfEnum<E>(); }
  static TPropValue ToValue(E v) { return int64_t{static_cast<int>(v)}; }
  static E FromValue(const std::string& n, const TPropValue& v) {
    return CheckedOrdinal<E>(n, v, 0, EnumInfoOf<E>().Count() - 1, EnumInfoOf<E>().TypeName());
  }
};
template <class E> struct TPropTraits<TSet<E>> {
  static const TTypeInfo& Type() { return TypeInfoOfSet<E>(); }
  static TPropValue ToValue(TSet<E> v) { return static_cast<int64_t>(v.Bits()); }
  static TSet<E> FromValue(const std::string& n, const TPropValue& v) {
    const int64_t* p = std::get_if<int64_t>(&v);
    if (!p)
      ThrowKind(n, "a set");
    uint64_t bits = static_cast<uint64_t>(*p);
    int count = EnumInfoOf<E>().Count();
    if (count < 64 && (bits >> count) != 0)
      ThrowRange(n, *p, Type().Name());
    return TSet<E>::FromBits(bits);
  }
};

/// Whether T is read as an ordinal, and its ordinal: what TPropTraits<T>::ToValue holds.
template <class T> constexpr bool kIsOrdinal =
    std::is_integral_v<T> || std::is_enum_v<T> || TIsSet<T>::value;
template <class T> int64_t OrdinalOf(const T& Value) {
  if constexpr (TIsSet<T>::value)
    return static_cast<int64_t>(Value.Bits());
  else if constexpr (std::is_enum_v<T>)
    return int64_t{static_cast<int>(Value)};
  else
    return static_cast<int64_t>(Value);
}

template <class X> const TTypeInfo& ClassTypeInfo() {
  static const TTypeInfo info(&X::StaticClass);
  return info;
}

template <class T> using TBare = std::remove_cvref_t<T>;

template <class T> constexpr bool kIsObjectPtr =
    std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<T>>>;

} // namespace rtti_detail

/// Declares the properties of class C inside C::DeclareProperties.
template <class C> class TClassBuilder {
public:
  explicit TClassBuilder(TClass& Class) : FClass(Class) {}

  /// The factory of C: its default constructor, when C has one and is not abstract.
  static TClass::TFactory Factory() {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      return []() -> std::unique_ptr<TObject> { return std::make_unique<C>(); };
    else
      return nullptr;
  }
  static void Declare(TClass& Class) {
    TClassBuilder<C> builder(Class);
    C::DeclareProperties(builder);
  }

  /// A property stored directly in a member: read and written without accessors. A
  /// std::unique_ptr member is a class-typed property that owns its object.
  template <class X, class T> TPropInfo& Field(std::string Name, T X::*Member) {
    static_assert(std::is_base_of_v<X, C>);
    using namespace rtti_detail;
    if constexpr (TIsUniquePtr<T>::value) {
      using E = typename TIsUniquePtr<T>::element;
      auto& p = Add(std::move(Name), ClassTypeInfo<E>());
      p.FGetter = [Member](const TObject& o) -> TPropValue {
        return static_cast<TObject*>((static_cast<const C&>(o).*Member).get());
      };
      p.FObjectSetter = [Member, &p](TObject& o, std::unique_ptr<TObject> v) {
        static_cast<C&>(o).*Member = Downcast<E>(p, std::move(v));
      };
      return p;
    } else {
      auto& p = Add(std::move(Name), TPropTraits<T>::Type());
      p.FGetter = [Member](const TObject& o) -> TPropValue {
        return TPropTraits<T>::ToValue(static_cast<const C&>(o).*Member);
      };
      if constexpr (kIsOrdinal<T>)
        p.FOrdGetter = MemberOrdinal(Member);
      if constexpr (!std::is_same_v<T, TGUID>)
        p.FSetter = [Member, &p](TObject& o, const TPropValue& v) {
          static_cast<C&>(o).*Member = TPropTraits<T>::FromValue(p.FName, v);
        };
      if constexpr (std::is_same_v<T, std::string>) {
        p.FStrSetter = [Member](TObject& o, std::string&& v) {
          static_cast<C&>(o).*Member = std::move(v);
        };
        p.FTextRef = MemberTextRef(Member);
      }
      return p;
    }
  }

  /// A property with a getter and a setter method. The getter of a class-typed property returns
  /// a pointer; its setter takes a std::unique_ptr.
  template <class X, class G, class Y, class S>
  TPropInfo& Prop(std::string Name, G (X::*Getter)() const, void (Y::*Setter)(S)) {
    static_assert(std::is_base_of_v<X, C> && std::is_base_of_v<Y, C>);
    using namespace rtti_detail;
    using T = TBare<G>;
    if constexpr (kIsObjectPtr<T>) {
      using E = std::remove_cv_t<std::remove_pointer_t<T>>;
      auto& p = Add(std::move(Name), ClassTypeInfo<E>());
      p.FGetter = ObjectGetter<E>(Getter);
      p.FObjectSetter = [Setter, &p](TObject& o, std::unique_ptr<TObject> v) {
        (static_cast<C&>(o).*Setter)(Downcast<E>(p, std::move(v)));
      };
      return p;
    } else {
      static_assert(std::is_same_v<T, TBare<S>>, "getter and setter of one property");
      auto& p = Add(std::move(Name), TPropTraits<T>::Type());
      p.FGetter = ValueGetter<T>(Getter);
      if constexpr (kIsOrdinal<T>)
        p.FOrdGetter = GetterOrdinal(Getter);
      p.FSetter = [Setter, &p](TObject& o, const TPropValue& v) {
        (static_cast<C&>(o).*Setter)(TPropTraits<T>::FromValue(p.FName, v));
      };
      if constexpr (std::is_same_v<T, std::string>)
        p.FStrSetter = [Setter](TObject& o, std::string&& v) {
          (static_cast<C&>(o).*Setter)(std::move(v));
        };
      if constexpr (std::is_same_v<G, const std::string&>)
        p.FTextRef = GetterTextRef(Getter);
      return p;
    }
  }

  /// A property with a getter only.
  template <class X, class G> TPropInfo& ReadOnly(std::string Name, G (X::*Getter)() const) {
    static_assert(std::is_base_of_v<X, C>);
    using namespace rtti_detail;
    using T = TBare<G>;
    if constexpr (kIsObjectPtr<T>) {
      using E = std::remove_cv_t<std::remove_pointer_t<T>>;
      auto& p = Add(std::move(Name), ClassTypeInfo<E>());
      p.FGetter = ObjectGetter<E>(Getter);
      return p;
    } else {
      auto& p = Add(std::move(Name), TPropTraits<T>::Type());
      p.FGetter = ValueGetter<T>(Getter);
      if constexpr (kIsOrdinal<T>)
        p.FOrdGetter = GetterOrdinal(Getter);
      if constexpr (std::is_same_v<G, const std::string&>)
        p.FTextRef = GetterTextRef(Getter);
      return p;
    }
  }

  /// A property read from a member and written through a setter method.
  template <class X, class T, class Y, class S>
  TPropInfo& FieldWithSetter(std::string Name, T X::*Member, void (Y::*Setter)(S)) {
    static_assert(std::is_base_of_v<X, C> && std::is_base_of_v<Y, C>);
    using namespace rtti_detail;
    static_assert(!TIsUniquePtr<T>::value, "use Prop for class-typed properties with a setter");
    auto& p = Add(std::move(Name), TPropTraits<T>::Type());
    p.FGetter = [Member](const TObject& o) -> TPropValue {
      return TPropTraits<T>::ToValue(static_cast<const C&>(o).*Member);
    };
    if constexpr (kIsOrdinal<T>)
      p.FOrdGetter = MemberOrdinal(Member);
    p.FSetter = [Setter, &p](TObject& o, const TPropValue& v) {
      (static_cast<C&>(o).*Setter)(TPropTraits<T>::FromValue(p.FName, v));
    };
    if constexpr (std::is_same_v<T, std::string>) {
      p.FStrSetter = [Setter](TObject& o, std::string&& v) {
        (static_cast<C&>(o).*Setter)(std::move(v));
      };
      p.FTextRef = MemberTextRef(Member);
    }
    return p;
  }

  /// The compare walk never looks at an inherited property in C and its descendants.
  void NotCompared(std::string Name) {
    FClass.MarkCompare(std::move(Name), TCompareRule{true, {}});
  }
  /// The compare walk skips a property for the objects of C that Skip (called with a const C&)
  /// picks.
  template <class F> void NotComparedWhen(std::string Name, F Skip) {
    TCompareRule rule;
    rule.SkipWhen = [Skip](const TObject& o) {
      return std::invoke(Skip, static_cast<const C&>(o));
    };
    FClass.MarkCompare(std::move(Name), std::move(rule));
  }
  /// Compares in C a property an ancestor marked as not compared.
  void Compared(std::string Name) { FClass.MarkCompare(std::move(Name), std::nullopt); }

private:
  template <class E, class Getter> static TPropInfo::TGetter ObjectGetter(Getter G) {
    return [G](const TObject& o) -> TPropValue {
      return static_cast<TObject*>(const_cast<E*>((static_cast<const C&>(o).*G)()));
    };
  }
  template <class X, class T> static TPropInfo::TOrdGetter MemberOrdinal(T X::*Member) {
    return [Member](const TObject& o) -> int64_t {
      return rtti_detail::OrdinalOf(static_cast<const C&>(o).*Member);
    };
  }
  template <class Getter> static TPropInfo::TOrdGetter GetterOrdinal(Getter G) {
    return [G](const TObject& o) -> int64_t {
      return rtti_detail::OrdinalOf((static_cast<const C&>(o).*G)());
    };
  }
  template <class X> static TPropInfo::TTextRef MemberTextRef(std::string X::*Member) {
    return [Member](const TObject& o) -> const std::string* {
      return &(static_cast<const C&>(o).*Member);
    };
  }
  template <class Getter> static TPropInfo::TTextRef GetterTextRef(Getter G) {
    return [G](const TObject& o) -> const std::string* { return &(static_cast<const C&>(o).*G)(); };
  }
  template <class T, class Getter> static TPropInfo::TGetter ValueGetter(Getter G) {
    return [G](const TObject& o) -> TPropValue {
      return rtti_detail::TPropTraits<T>::ToValue((static_cast<const C&>(o).*G)());
    };
  }

  TPropInfo& Add(std::string Name, const TTypeInfo& Type) {
    return FClass.AddProperty(std::make_unique<TPropInfo>(std::move(Name), Type));
  }

  template <class E> static std::unique_ptr<E> Downcast(const TPropInfo& P,
                                                        std::unique_ptr<TObject> V) {
    if (!V)
      return nullptr;
    E* typed = dynamic_cast<E*>(V.get());
    if (!typed)
      throw EPropertyError("property \"" + P.Name() + "\" of " + C::StaticClass().Name() +
                           " holds " + E::StaticClass().Name() + ", not " + V->ClassName());
    V.release();
    return std::unique_ptr<E>(typed);
  }

  TClass& FClass;
};

/// A new object of Class cast to T, or nullptr when it cannot be made or is no T.
template <class T> std::unique_ptr<T> CreateAs(const TClass& Class) {
  std::unique_ptr<TObject> obj = Class.Create();
  T* typed = dynamic_cast<T*>(obj.get());
  if (!typed)
    return nullptr;
  obj.release();
  return std::unique_ptr<T>(typed);
}

} // namespace orv
