/*
 * Implements the run-time description of classes and the property access built on it. A TClass
 * runs its declare function first, which adds properties and queues compare marks, and then
 * BuildLists merges them with the parent's finished lists. TPropInfo forwards reads and writes to
 * the accessors its declaration installed and throws EPropertyError when the kind or a missing
 * accessor forbids the call. Type infos are shared static objects, so a type can be recognized by
 * its address. The end of the code covers assignment between objects and the text form of unsigned
 * 64-bit ordinals.
 */
#include "core/rtti.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

// ---- Type info --------------------------------------------------------------------------------

TTypeInfo::TTypeInfo(TTypeKind Kind, std::string Name, const TEnumInfo* Enum)
    : FKind(Kind), FName(std::move(Name)), FEnum(Enum) {}

// Keeps only the function, because calling it here could re-enter the initialization of a static
// class object that is still declaring a property of its own type.
TTypeInfo::TTypeInfo(TClassFn ClassFn) : FKind(TTypeKind::tkClass), FClassFn(ClassFn) {}

TTypeInfo::TTypeInfo(const TClass* Class) : FKind(TTypeKind::tkClass), FClass(Class) {}

// Class types leave FName empty and take the name from the class itself.
const std::string& TTypeInfo::Name() const {
  const TClass* cls = Class();
  return cls ? cls->Name() : FName;
}

const TClass* TTypeInfo::Class() const {
  if (FClass)
    return FClass;
  return FClassFn ? &FClassFn() : nullptr;
}

bool TTypeInfo::IsString() const {
  return FKind == TTypeKind::tkString || FKind == TTypeKind::tkLString ||
         FKind == TTypeKind::tkWString || FKind == TTypeKind::tkUString;
}

// Sets count as ordinals because their bits travel as an int64_t; Boolean counts through its kind
// tkEnumeration.
bool TTypeInfo::IsOrdinal() const {
  return FKind == TTypeKind::tkInteger || FKind == TTypeKind::tkChar ||
         FKind == TTypeKind::tkEnumeration || FKind == TTypeKind::tkWChar ||
         FKind == TTypeKind::tkSet || FKind == TTypeKind::tkInt64;
}

// The local static is built on first call and gives each type one lasting address. Code that must
// tell Integer from Cardinal, Byte or Word relies on that, as all four have the kind tkInteger.
#define ORV_SIMPLE_TYPE(Fn, Kind, Name)                                                            \
  const TTypeInfo& Fn() {                                                                          \
    static const TTypeInfo info(TTypeKind::Kind, Name);                                            \
    return info;                                                                                   \
  }
ORV_SIMPLE_TYPE(TypeInfoInteger, tkInteger, "Integer")
ORV_SIMPLE_TYPE(TypeInfoCardinal, tkInteger, "Cardinal")
ORV_SIMPLE_TYPE(TypeInfoByte, tkInteger, "Byte")
ORV_SIMPLE_TYPE(TypeInfoWord, tkInteger, "Word")
ORV_SIMPLE_TYPE(TypeInfoInt64, tkInt64, "Int64")
ORV_SIMPLE_TYPE(TypeInfoUInt64, tkInt64, "UInt64")
ORV_SIMPLE_TYPE(TypeInfoDouble, tkFloat, "Double")
ORV_SIMPLE_TYPE(TypeInfoDateTime, tkFloat, "TDateTime")
ORV_SIMPLE_TYPE(TypeInfoString, tkUString, "string")
ORV_SIMPLE_TYPE(TypeInfoWideString, tkWString, "WideString")
ORV_SIMPLE_TYPE(TypeInfoAnsiString, tkLString, "AnsiString")
ORV_SIMPLE_TYPE(TypeInfoChar, tkWChar, "Char")
ORV_SIMPLE_TYPE(TypeInfoVariant, tkVariant, "Variant")
ORV_SIMPLE_TYPE(TypeInfoGUID, tkRecord, "TGUID")
#undef ORV_SIMPLE_TYPE

const TTypeInfo& TypeInfoBoolean() {
  // Must be static too: the type info below keeps a pointer to it.
  static const TEnumInfo names("Boolean", {"False", "True"});
  static const TTypeInfo info(TTypeKind::tkEnumeration, "Boolean", &names);
  return info;
}

namespace rtti_detail {

void ThrowKind(const std::string& Prop, std::string_view Expected) {
  throw EPropertyError(fmt::format("property \"{}\" expects {}", Prop, Expected));
}

void ThrowRange(const std::string& Prop, int64_t Value, std::string_view TypeName) {
  throw EPropertyError(
      fmt::format("value {} is out of range for {} (property \"{}\")", Value, TypeName, Prop));
}

} // namespace rtti_detail

// ---- Property info ----------------------------------------------------------------------------

TPropInfo::TPropInfo(std::string Name, const TTypeInfo& Type)
    : FName(std::move(Name)), FType(&Type), FNamesPassword(ContainsText(FName, "password")) {}

// Class-typed properties are written through FObjectSetter, which takes ownership; the other kinds
// go through FSetter.
bool TPropInfo::HasSetter() const {
  return Kind() == TTypeKind::tkClass ? static_cast<bool>(FObjectSetter)
                                      : static_cast<bool>(FSetter);
}

void TPropInfo::Fail(std::string_view What) const {
  throw EPropertyError(fmt::format("property \"{}\" of {} {}", FName,
                                   FDeclaringClass ? FDeclaringClass->Name() : "?", What));
}

TPropValue TPropInfo::GetValue(const TObject& Instance) const {
  if (!FGetter)
    Fail("cannot be read");
  return FGetter(Instance);
}

void TPropInfo::SetValue(TObject& Instance, const TPropValue& Value) const {
  if (Kind() == TTypeKind::tkClass)
    Fail("holds an object: use SetObject");
  if (!FSetter)
    Fail("cannot be written");
  FSetter(Instance, Value);
}

void TPropInfo::SetStr(TObject& Instance, std::string Value) const {
  // The move path skips building a TPropValue. A property without it still goes through SetValue,
  // so a variant property accepts the text and an integer one throws.
  if (FStrSetter && Type().IsString()) {
    FStrSetter(Instance, std::move(Value));
    return;
  }
  SetValue(Instance, std::move(Value));
}

int64_t TPropInfo::GetOrd(const TObject& Instance) const {
  // Reads the number without building a TPropValue.
  if (FOrdGetter)
    return FOrdGetter(Instance);
  TPropValue v = GetValue(Instance);
  if (const int64_t* p = std::get_if<int64_t>(&v))
    return *p;
  Fail("is not an ordinal");
}

double TPropInfo::GetFloat(const TObject& Instance) const {
  TPropValue v = GetValue(Instance);
  if (const double* p = std::get_if<double>(&v))
    return *p;
  Fail("is not a float");
}

std::string TPropInfo::GetStr(const TObject& Instance) const {
  TPropValue v = GetValue(Instance);
  // The value is a local copy, so its text can be moved out without touching the object.
  if (std::string* p = std::get_if<std::string>(&v))
    return std::move(*p);
  if (const TVariant* p = std::get_if<TVariant>(&v))
    return p->ToString();
  Fail("is not a text");
}

TVariant TPropInfo::GetVariant(const TObject& Instance) const {
  TPropValue v = GetValue(Instance);
  if (TVariant* p = std::get_if<TVariant>(&v))
    return std::move(*p);
  Fail("is not a variant");
}

TObject* TPropInfo::GetObject(const TObject& Instance) const {
  // A dynamic array is held in a member object of its own (TDynArray).
  if (Kind() != TTypeKind::tkClass && Kind() != TTypeKind::tkDynArray)
    Fail("does not hold an object");
  TPropValue v = GetValue(Instance);
  // The get succeeds for a dynamic array too, because AsType gives that kind only to a property
  // declared as a class, whose getter yields a TObject pointer.
  return std::get<TObject*>(v);
}

void TPropInfo::SetObject(TObject& Instance, std::unique_ptr<TObject> Value) const {
  if (Kind() != TTypeKind::tkClass)
    Fail("does not hold an object");
  if (!FObjectSetter)
    Fail("cannot be written");
  FObjectSetter(Instance, std::move(Value));
}

TPropInfo& TPropInfo::Stored(TStoredFn Predicate) {
  FStored = std::move(Predicate);
  return *this;
}

TPropInfo& TPropInfo::NotStored() {
  // Replaces a predicate set earlier; of several Stored and NotStored calls the last one wins.
  FStored = [](const TObject&) { return false; };
  return *this;
}

TPropInfo& TPropInfo::DefaultValue(int64_t Value) {
  FDefault = Value;
  return *this;
}

TPropInfo& TPropInfo::AsType(const TTypeInfo& Type) {
  // Only a type of the same value shape may replace the deduced one (a Double as TDateTime).
  const bool array_holder = FType->Kind() == TTypeKind::tkClass && Type.Kind() == TTypeKind::tkDynArray;
  // Only the reported type changes, while the accessors remain those of the C++ type, so the value
  // shape must match. Double to TDateTime passes (both tkFloat), as does string to AnsiString;
  // Integer to Int64 throws.
  if (Type.Kind() != FType->Kind() && !(Type.IsString() && FType->IsString()) && !array_holder)
    Fail("cannot change its kind");
  FType = &Type;
  return *this;
}

TPropInfo& TPropInfo::Public() {
  FVisibility = TPropVisibility::pvPublic;
  return *this;
}

TPropInfo& TPropInfo::OmitWhenZero() {
  FOmittedWhenZero = true;
  return *this;
}

TPropInfo& TPropInfo::AlsoReads(std::vector<std::pair<std::string, int64_t>> Texts) {
  FTextOrdinals = std::move(Texts);
  return *this;
}

std::optional<int64_t> TPropInfo::OrdinalOfText(std::string_view Text) const {
  // Only the incoming text is trimmed, so the declared texts must carry no surrounding blanks.
  // With "YES" declared as 1, " yes " gives 1.
  const std::string_view text = TrimWhitespace(Text);
  for (const auto& [known, ordinal] : FTextOrdinals)
    if (SameText(known, text))
      return ordinal;
  return std::nullopt;
}

TPropInfo& TPropInfo::NotCompared() {
  FNotCompared = true;
  return *this;
}

TPropInfo& TPropInfo::CompareAs(TCompareKind Kind) {
  FCompareKind = Kind;
  return *this;
}

void TCompareRule::Add(const TCompareRule& Other) {
  Never = Never || Other.Never;
  if (!Other.SkipWhen)
    return;
  if (!SkipWhen) {
    SkipWhen = Other.SkipWhen;
    return;
  }
  // Both predicates are captured by value: a reference to SkipWhen would make the new function
  // call itself. The skips combine as "or", with the existing one asked first.
  SkipWhen = [mine = SkipWhen, other = Other.SkipWhen](const TObject& o) {
    return mine(o) || other(o);
  };
}

// ---- Classes ----------------------------------------------------------------------------------

TClass::TClass(std::string Name, const TClass* Parent, TFactory Factory, TDeclareFn Declare)
    : TClass(std::move(Name), Parent, Factory, Declare,
             Parent ? Parent->Dialect() : TOrigin::tdboNone) {}

TClass::TClass(std::string Name, const TClass* Parent, TFactory Factory, TDeclareFn Declare,
               TOrigin Dialect)
    : FName(std::move(Name)), FParent(Parent), FDialect(Dialect), FFactory(Factory),
      FTypeInfo(this) {
  // Must run before BuildLists, since modifiers such as Public or NotCompared change a property
  // after it was added, and the lists depend on their final state.
  if (Declare)
    Declare(*this);
  BuildLists();
}

bool TClass::InheritsFrom(const TClass& Other) const {
  // Starts at this class, so a class inherits from itself; classes are compared by address.
  for (const TClass* c = this; c; c = c->FParent)
    if (c == &Other)
      return true;
  return false;
}

std::unique_ptr<TObject> TClass::Create() const { return FFactory ? FFactory() : nullptr; }

// Each property sits in its own heap block, so its address survives growth of FOwn. The setters
// capture that address and the lists of this class and its descendants hold it.
TPropInfo& TClass::AddProperty(std::unique_ptr<TPropInfo> Prop) {
  Prop->FDeclaringClass = this;
  FOwn.push_back(std::move(Prop));
  return *FOwn.back();
}

// The slot Prop takes in List: a redeclared property keeps its ancestor's slot, which it
// returns with the ancestor's property; a new one is appended.
static std::pair<size_t, const TPropInfo*> MergeInto(std::vector<const TPropInfo*>& List,
                                                     const TPropInfo* Prop) {
  // With {Name, Owner} in List, a redeclared "OWNER" takes slot 1 and returns the old Owner; a new
  // Comment is appended at slot 2 with a null ancestor.
  for (size_t slot = 0; slot < List.size(); ++slot)
    if (SameText(List[slot]->Name(), Prop->Name())) {
      const TPropInfo* ancestor = List[slot];
      List[slot] = Prop;
      return {slot, ancestor};
    }
  List.push_back(Prop);
  return {List.size() - 1, nullptr};
}

void TClass::BuildLists() {
  if (FParent) {
    // Copies the parent's property pointers, which the parent still owns, and its rules by value,
    // so that marks made here leave the parent unchanged.
    FPublished = FParent->FPublished;
    FAll = FParent->FAll;
    FCompareRules = FParent->FCompareRules;
  }
  for (const auto& prop : FOwn) {
    auto [any_slot, any_ancestor] = MergeInto(FAll, prop.get());
    // A redeclared property is compared the way its ancestor was.
    if (any_ancestor && prop->FCompareKind == TCompareKind::ckPlain)
      prop->FCompareKind = any_ancestor->FCompareKind;
    if (!prop->IsPublished())
      continue;
    const size_t slot = MergeInto(FPublished, prop.get()).first;
    // Keeps rules and published properties parallel. With three of each, a new property gets slot
    // 3 and a fourth rule; a redeclared one gets a lower slot and keeps the inherited rule.
    if (slot == FCompareRules.size())
      FCompareRules.emplace_back();
    if (prop->FNotCompared)
      FCompareRules[slot].Never = true;
  }
  // A property redeclared as public drops out of the published list.
  for (size_t slot = FPublished.size(); slot-- > 0;)
    if (!FPublished[slot]->IsPublished()) {
      FPublished.erase(FPublished.begin() + static_cast<std::ptrdiff_t>(slot));
      FCompareRules.erase(FCompareRules.begin() + static_cast<std::ptrdiff_t>(slot));
    }
  // Marks wait until the lists are complete because they may name inherited properties as well as
  // own ones. An unknown name makes the constructor throw.
  for (auto& [name, rule] : FCompareMarks) {
    const int slot = PublishedIndexOf(name);
    if (slot < 0)
      throw std::logic_error("class " + FName + " marks \"" + name +
                             "\" for the compare, but has no published property of that name");
    // An empty mark clears both Never and SkipWhen. Marks apply in declaration order, so a later
    // skip still takes effect after a reset.
    if (rule)
      FCompareRules[static_cast<size_t>(slot)].Add(*rule);
    else
      FCompareRules[static_cast<size_t>(slot)] = TCompareRule{};
  }
  FCompareMarks.clear();
}

void TClass::MarkCompare(std::string Name, std::optional<TCompareRule> Rule) {
  FCompareMarks.emplace_back(std::move(Name), std::move(Rule));
}

const TPropInfo* TClass::FindPublished(std::string_view Name) const {
  for (const TPropInfo* p : FPublished)
    if (SameText(p->Name(), Name))
      return p;
  return nullptr;
}

const TPropInfo* TClass::FindProperty(std::string_view Name) const {
  for (const TPropInfo* p : FAll)
    if (SameText(p->Name(), Name))
      return p;
  return nullptr;
}

int TClass::PublishedIndexOf(std::string_view Name) const {
  for (size_t i = 0; i < FPublished.size(); ++i)
    if (SameText(FPublished[i]->Name(), Name))
      return static_cast<int>(i);
  return -1;
}

// ---- TObject and TPersistent ------------------------------------------------------------------

TObject::~TObject() = default;

const TClass& TObject::StaticClass() {
  // The null parent ends every walk up the ancestors, and the null factory makes Create return
  // nullptr for this class.
  static const TClass cls("TObject", nullptr, nullptr, nullptr);
  return cls;
}

ORV_IMPLEMENT_CLASS(TPersistent)
void TPersistent::DeclareProperties(TClassBuilder<TPersistent>&) {}

void TPersistent::Assign(const TPersistent* Source) {
  if (Source) {
    // The source gets to do the copy. If no override of AssignTo handles the target, the base
    // version throws, naming both classes.
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

void TPersistent::SetTableView(TObject*, TObject*) {}
void TPersistent::FixUpSnapshot() {}
void TPersistent::SetFK(TObject*) {}

bool IsUnsigned64(const TPropInfo& Prop) { return &Prop.Type() == &TypeInfoUInt64(); }

std::string OrdinalText(const TPropInfo& Prop, int64_t Value) {
  // The stored bits of -1 print as 18446744073709551615 for an UInt64 property and as -1 for any
  // other.
  return IsUnsigned64(Prop) ? std::to_string(static_cast<uint64_t>(Value)) : std::to_string(Value);
}

std::optional<int64_t> UnsignedOrdinalFromText(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.remove_suffix(1);
  if (Text.starts_with('-')) {
    int64_t negative = 0;
    // The number is parsed only to validate the text: "-1" gives 0, while "-", "-5x" and values
    // below the int64_t range give nullopt.
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), negative);
    if (ec != std::errc() || end != Text.data() + Text.size())
      return std::nullopt;
    return 0;
  }
  if (Text.starts_with('+'))
    Text.remove_prefix(1);
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The whole text must be consumed, so "12a", a lone "+" and numbers above 64 bits are rejected.
  if (Text.empty() || ec != std::errc() || end != Text.data() + Text.size())
    return std::nullopt;
  // Keeps the bit pattern: 18446744073709551615 is returned as -1, which OrdinalText turns back
  // into the same digits.
  return static_cast<int64_t>(value);
}

} // namespace orv
