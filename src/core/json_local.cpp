/*
 * Turns objects into JSON and back by walking their run-time property tables. Writing starts in
 * ObjectToJsonObject, which recurses through nested objects, lists, collections and dynamic arrays
 * and leaves plain values to SimpleToJson. Reading mirrors it: JsonObjectToObject matches members
 * to properties and ReadProperty sends each to the reader for its kind. Reverters, kept by
 * property name in one map, supply new objects or convert values, so they must be registered
 * before a read. The file methods add encoding detection and error text around this, while Import
 * is a separate, stricter walk that consults no reverters.
 */
#include "core/json_local.h"

#include "core/collection.h"
#include "core/dyn_array.h"
#include "core/lists.h"
#include "core/pf_xml.h"
#include "core/text_compare.h"
#include "core/text_encoding.h"
#include "platform/safe_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace orv {

using TJson = nlohmann::ordered_json;

TJsonLocal::TJsonLocal() = default;
TJsonLocal::~TJsonLocal() = default;

// Creates the entry on first use, so the three Add methods can fill different slots of one entry
// in any order. The map key is compared exactly, letter case included, and lookups pass
// Prop.Name(), so a reverter must be registered under the property's declared spelling.
TJsonRevertEvent& TJsonLocal::Entry(const std::string& Name) {
  auto& slot = FReverters[Name];
  if (!slot)
    slot = std::make_unique<TJsonRevertEvent>();
  return *slot;
}

// Unlike Entry this adds nothing: nullptr tells the readers that nobody registered a reverter for
// the name.
TJsonRevertEvent* TJsonLocal::FindEntry(const std::string& Name) {
  auto it = FReverters.find(Name);
  return it == FReverters.end() ? nullptr : it->second.get();
}

void TJsonLocal::AddClassReverter(const std::string& APropertyName, TReverterFunc ARevertFunc) {
  Entry(APropertyName).ClassReverter = std::move(ARevertFunc);
}
void TJsonLocal::AddListReverter(const std::string& APropertyName, TListReverterFunc ARevertFunc) {
  Entry(APropertyName).ListReverter = std::move(ARevertFunc);
}
void TJsonLocal::AddFieldReverter(const std::string& APropertyName,
                                  TFieldReverterFunc ARevertFunc) {
  Entry(APropertyName).FieldReverter = std::move(ARevertFunc);
}

// Only the properties the object's own class declares take part, not its ancestors'.
static std::vector<const TPropInfo*> OwnProperties(const TObject& Object, bool AllowPublic) {
  std::vector<const TPropInfo*> props;
  for (const TPropInfo* p : Object.ClassType().Properties())
    if (&p->DeclaringClass() == &Object.ClassType() && (p->IsPublished() || AllowPublic))
      props.push_back(p);
  return props;
}

// A Boolean has the enumeration kind, so only its type name tells it apart. Callers test this
// before treating a value as a numbered enumeration.
static bool IsBooleanType(const TPropInfo& Prop) {
  return Prop.Kind() == TTypeKind::tkEnumeration && SameText(Prop.Type().Name(), "Boolean");
}

// The kinds whose values a file holds as JSON strings, written and read as text.
static bool IsJsonTextKind(TTypeKind Kind) {
  switch (Kind) {
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar:
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
  case TTypeKind::tkUString:
  case TTypeKind::tkVariant:
    return true;
  default:
    return false;
  }
}

// The kinds that have a plain JSON value: text, numbers, enumerations and booleans.
static bool IsJsonValueKind(TTypeKind Kind) {
  return IsJsonTextKind(Kind) || Kind == TTypeKind::tkInteger || Kind == TTypeKind::tkEnumeration ||
         Kind == TTypeKind::tkFloat || Kind == TTypeKind::tkInt64;
}

// ---- Writing ------------------------------------------------------------------------------

static TJson SimpleToJson(const TPropInfo& Prop, const TObject& Object) {
  // The text is escaped here and once more when the JSON is dumped: a line feed becomes a
  // backslash and an n in the value, and the file then holds two backslashes and an n.
  // ReadSimpleProperty undoes this inner layer with JsonDecodeStr.
  if (IsJsonTextKind(Prop.Kind()))
    return TJsonLocal::JsonEncodeStr(Prop.GetStr(Object), /*AddDblQuote=*/false);
  switch (Prop.Kind()) {
  case TTypeKind::tkInteger:
    return Prop.GetOrd(Object);
  case TTypeKind::tkEnumeration:
    if (IsBooleanType(Prop))
      return Prop.GetOrd(Object) != 0;
    // An enumeration goes out as its ordinal in a string, so ordinal 2 becomes "2"; DecimalOrZero
    // reads that form back as well as a bare number.
    return std::to_string(Prop.GetOrd(Object));
  case TTypeKind::tkFloat:
    return Prop.GetFloat(Object);
  case TTypeKind::tkInt64:
    // Written as text because a reader that holds JSON numbers as doubles is exact only up to
    // 2^53. OrdinalOrZero takes the string back.
    return OrdinalText(Prop, Prop.GetOrd(Object));
  default:
    throw EJsonConversion("dont understand that type for json conversion");
  }
}

// A property holding nil fails here just like one holding another class, since dynamic_cast gives
// null for both.
static const TDynArrayBase& DynArrayOf(const TPropInfo& Prop, const TObject& Object) {
  const auto* array = dynamic_cast<const TDynArrayBase*>(Prop.GetObject(Object));
  if (!array)
    throw EJsonConversion("property \"" + Prop.Name() + "\" of " + Object.ClassName() + " holds no dynamic array");
  return *array;
}

// A record is written with one member per field its type declares; a field holding a value
// that has no JSON form (a set, an object) stops the write rather than vanish from the file.
static TJson RecordToJson(const TObject& Record) {
  TJson result = TJson::object();
  // Walks all published properties, not just the class's own as OwnProperties does;
  // ReadRecordFields walks the same set.
  for (const TPropInfo* field : Record.ClassType().PublishedProperties()) {
    if (!field->HasGetter())
      continue;
    if (!IsJsonValueKind(field->Kind()))
      throw EJsonConversion("Your ValueToJson is unknown type");
    result[field->Name()] = SimpleToJson(*field, Record);
  }
  return result;
}

TJson TJsonLocal::DynArrayToJson(const TPropInfo& Prop, const TObject& Object) const {
  const TDynArrayBase& array = DynArrayOf(Prop, Object);
  TJson items = TJson::array();
  for (size_t index = 0; index < array.Count(); ++index) {
    // A null element still yields {} in both branches, so the JSON array keeps the count and the
    // positions of the elements.
    const TObject* element = array.Element(index);
    if (array.ElementKind() == TDynArrayElements::deRecords)
      items.push_back(element ? RecordToJson(*element) : TJson::object());
    else
      items.push_back(ObjectToJsonObject(element, /*AllowPublic=*/false));
  }
  return items;
}

// A nil object gives {}, the same as an object with nothing to write. ReadObjectProperty ignores
// an empty container, so a property saved as nil is left untouched on loading.
TJson TJsonLocal::ObjectToJsonObject(const TObject* AnObject, bool AllowPublic) const {
  TJson result = TJson::object();
  if (!AnObject)
    return result;
  for (const TPropInfo* prop : OwnProperties(*AnObject, AllowPublic)) {
    if (!prop->HasGetter())
      continue;
    if (prop->Kind() == TTypeKind::tkDynArray) {
      result[prop->Name()] = DynArrayToJson(*prop, *AnObject);
      continue;
    }
    if (prop->Kind() != TTypeKind::tkClass) {
      result[prop->Name()] = SimpleToJson(*prop, *AnObject);
      continue;
    }
    const TObject* value = prop->GetObject(*AnObject);
    // Null items are dropped here, unlike in DynArrayToJson: a list of A, nil, B is written as two
    // elements. A nil list fails the cast and ends up as {} below.
    if (const auto* list = dynamic_cast<const TCustomList*>(value)) {
      TJson items = TJson::array();
      for (const TObject* item : *list)
        if (item)
          items.push_back(ObjectToJsonObject(item, /*AllowPublic=*/false));
      result[prop->Name()] = std::move(items);
      continue;
    }
    // AllowPublic is passed on to nested objects only; items of lists, arrays and collections are
    // written with their published properties alone.
    result[prop->Name()] = ObjectToJsonObject(value, AllowPublic);
  }
  // The items of a collection sit beside its properties under the collection's class name.
  // JsonObjectToObject looks for that same key, so renaming the class makes older files lose their
  // items on reading.
  if (const auto* coll = dynamic_cast<const TCollection*>(AnObject)) {
    TJson items = TJson::array();
    for (const auto& item : coll->ItemList())
      items.push_back(ObjectToJsonObject(item.get(), false));
    result[coll->ClassName()] = std::move(items);
  }
  return result;
}

// ---- Reading ------------------------------------------------------------------------------

static const TJson* FindMember(const TJson& Object, const std::string& Name) {
  // A linear search without regard to case. When a file holds both "Name" and "name", the one
  // written first wins, as ordered_json keeps the order of the text.
  for (auto it = Object.begin(); it != Object.end(); ++it)
    if (SameText(it.key(), Name))
      return &it.value();
  return nullptr;
}

static bool IsEmptyContainer(const TJson& Value) {
  return (Value.is_object() || Value.is_array()) && Value.empty();
}

// Accepts an integer, or a string that is one from its first to its last character. "12" gives 12,
// while "12x", " 12", "+12", an empty string and a number too large for 64 bits give 0, because
// from_chars skips no blanks, takes no plus sign and reports overflow.
static int64_t DecimalOrZero(const TJson& Value) {
  if (Value.is_number_integer())
    return Value.get<int64_t>();
  if (!Value.is_string())
    return 0;
  const std::string& text = Value.get_ref<const std::string&>();
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

/// DecimalOrZero for a property of Prop's type: an UInt64 property reads unsigned numbers.
static int64_t OrdinalOrZero(const TPropInfo& Prop, const TJson& Value) {
  if (!IsUnsigned64(Prop))
    return DecimalOrZero(Value);
  // The bits are carried over unchanged: 18446744073709551615 travels as -1. The parser stores
  // integers without a minus sign as unsigned, so for parsed text the next branch sees just
  // negative numbers, which become 0.
  if (Value.is_number_unsigned())
    return static_cast<int64_t>(Value.get<uint64_t>());
  if (Value.is_number_integer())
    return Value.get<int64_t>() < 0 ? 0 : Value.get<int64_t>();
  return Value.is_string() ? UnsignedOrdinalFromText(Value.get_ref<const std::string&>()).value_or(0) : 0;
}

void TJsonLocal::JsonObjectToObject(const TJson& AJObject, TObject* AnObject, bool AllowPublic) {
  if (!AnObject || !AJObject.is_object())
    return;
  // Items are read before the collection's own properties. Nothing is cleared first, so the items
  // of the file join those already there; a caller that wants only the file's items has to empty
  // the collection beforehand.
  if (auto* coll = dynamic_cast<TCollection*>(AnObject)) {
    const TJson* items = FindMember(AJObject, coll->ClassName());
    if (items && items->is_array())
      for (const TJson& element : *items) {
        TCollectionItem* item = coll->Add();
        if (!item)
          throw EJsonConversion("Expected a new object from reverter json array");
        JsonObjectToObject(element, item, false);
      }
  }
  // The properties lead, not the file: setters run in the order of the property table whatever the
  // order of the members, and members that match no property are ignored.
  for (const TPropInfo* prop : OwnProperties(*AnObject, AllowPublic))
    if (const TJson* member = FindMember(AJObject, prop->Name()))
      ReadProperty(*member, *prop, *AnObject, AllowPublic);
}

void TJsonLocal::ReadProperty(const TJson& Member, const TPropInfo& Prop, TObject& Object,
                              bool AllowPublic) {
  // Library and property errors are rethrown with the property and class named. An EJsonConversion
  // from deeper down matches neither handler and passes through, so the message names the
  // innermost property that failed.
  try {
    if (Prop.Kind() == TTypeKind::tkClass)
      ReadObjectProperty(Member, Prop, Object, AllowPublic);
    else if (Prop.Kind() == TTypeKind::tkDynArray)
      ReadDynArrayProperty(Member, Prop, Object);
    else
      ReadSimpleProperty(Member, Prop, Object);
  } catch (const nlohmann::json::exception& e) {
    throw EJsonConversion("property \"" + Prop.Name() + "\" of " + Object.ClassName() + ": " +
                          e.what());
  } catch (const EPropertyError& e) {
    throw EJsonConversion("property \"" + Prop.Name() + "\" of " + Object.ClassName() + ": " +
                          e.what());
  }
}

void TJsonLocal::ReadObjectProperty(const TJson& Member, const TPropInfo& Prop, TObject& Object,
                                    bool AllowPublic) {
  // null, plain values, {} and [] leave the property as it is. In particular, an empty array does
  // not empty a list that already has items.
  if (IsEmptyContainer(Member) || !(Member.is_object() || Member.is_array()))
    return;
  // Any kind of reverter makes an entry, and the entry is what opens the property for reading.
  // Without a ClassReverter in it the object already in the property is filled in place.
  TJsonRevertEvent* entry = FindEntry(Prop.Name());
  if (!entry)
    return; // without a reverter nobody says what to read into
  TObject* current = Prop.GetObject(Object);
  TObject* target = current;
  std::unique_ptr<TObject> created;
  if (entry->ClassReverter) {
    TRevertTarget chosen = entry->ClassReverter(*entry, current, Prop.Name());
    created = std::move(chosen.Created);
    // A newly created object takes precedence over Existing when the reverter returns both.
    target = created ? created.get() : chosen.Existing;
  }
  if (!target)
    return;
  // A new object is stored only where the property was nil, so an object already there is not
  // replaced. Ownership moves into the property, which is why the target is fetched again from it
  // rather than kept from `created`.
  if (created && !current && Prop.HasSetter()) {
    Prop.SetObject(Object, std::move(created));
    target = Prop.GetObject(Object);
  }
  // A new object that no property could take is still filled (the reverter may have kept a
  // reference to it elsewhere) and freed afterwards.
  if (Member.is_array())
    FillList(Member, *target, Object, Prop.Name());
  else
    JsonObjectToObject(Member, target, AllowPublic);
}

// Builds the full set of elements on the side and hands them over in one Assign. An exception
// while an element is read therefore leaves the previous contents of the array in place.
void TJsonLocal::ReadDynArrayProperty(const TJson& Member, const TPropInfo& Prop, TObject& Object) {
  if (Member.is_null())
    return;
  if (!Member.is_array())
    throw EJsonConversion("Expected a dynamic array to be a json array");
  auto* array = const_cast<TDynArrayBase*>(&DynArrayOf(Prop, Object));
  const TClass& element_class = array->ElementClass();
  TJsonRevertEvent* entry = FindEntry(Prop.Name());
  std::vector<std::unique_ptr<TObject>> elements;
  elements.reserve(Member.size());
  for (const TJson& value : Member) {
    std::unique_ptr<TObject> element;
    // Only object elements ask the ClassReverter, with nullptr as the present value. Just Created
    // is used, because the elements vector has to own what it holds; an empty answer falls back to
    // the element class.
    if (array->ElementKind() == TDynArrayElements::deObjects && entry && entry->ClassReverter)
      element = std::move(entry->ClassReverter(*entry, nullptr, Prop.Name()).Created);
    if (!element)
      element = element_class.Create();
    if (!element)
      throw EJsonConversion("property \"" + Prop.Name() + "\" of " + Object.ClassName() + ": " +
                            element_class.Name() + " cannot be created");
    // An element that is no JSON object, such as null, keeps its freshly created state but still
    // takes its place, so the count check below holds.
    if (value.is_object()) {
      if (array->ElementKind() == TDynArrayElements::deRecords)
        ReadRecordFields(value, *element);
      else
        JsonObjectToObject(value, element.get(), /*AllowPublic=*/false);
    }
    elements.push_back(std::move(element));
  }
  array->Assign(std::move(elements));
  if (array->Count() != Member.size())
    throw EJsonConversion("JsonArrayToDynamic Array has a count mismatch");
}

void TJsonLocal::ReadRecordFields(const TJson& Value, TObject& Record) {
  for (const TPropInfo* field : Record.ClassType().PublishedProperties()) {
    // Names must match exactly here, unlike in FindMember. A null or missing field keeps the value
    // the new record was created with.
    const auto member = Value.find(field->Name());
    if (member == Value.end() || member->is_null())
      continue;
    // Field reverters apply to record fields too, looked up by the field's name alone. Errors
    // surface in ReadProperty, which names the array property rather than the field.
    ReadSimpleProperty(*member, *field, Record);
  }
}

// Each element needs an object from the ListReverter; with an entry that has none, the elements
// are skipped and the list stays as it was. The list must be a TObjectList, since it takes
// ownership of the items.
void TJsonLocal::FillList(const TJson& Array, TObject& List, TObject& Owner,
                          const std::string& PropertyName) {
  auto* owning = dynamic_cast<TObjectList*>(&List);
  for (const TJson& element : Array) {
    TJsonRevertEvent* entry = FindEntry(PropertyName);
    if (!entry)
      throw EJsonConversion("Your reverter is misisng");
    if (!entry->ListReverter)
      continue;
    std::unique_ptr<TObject> item = entry->ListReverter(*entry, List, Owner, PropertyName);
    if (!item)
      throw EJsonConversion("Expected a new object from reverter json array");
    if (!owning)
      throw EJsonConversion("property \"" + PropertyName + "\" of " + Owner.ClassName() +
                            " is no list that owns its items");
    // Filled before it is added: if reading throws, the unique_ptr frees the half-read item and
    // the list never sees it. Items added from earlier elements stay.
    JsonObjectToObject(element, item.get(), false);
    owning->Add(std::move(item));
  }
}

void TJsonLocal::ReadSimpleProperty(const TJson& Member, const TPropInfo& Prop, TObject& Object) {
  // Asked before the setter check, so a reverter can also handle a read-only property. It gets the
  // raw JSON text: a string arrives with its quotes and escapes, a number as its digits.
  if (TJsonRevertEvent* entry = FindEntry(Prop.Name()); entry && entry->FieldReverter)
    if (entry->FieldReverter(*entry, Prop.Name(), Object, Member.dump()))
      return;
  if (!Prop.HasSetter())
    return;
  if (IsJsonTextKind(Prop.Kind())) {
    // A value that is no string is taken as its JSON text, so 12 gives "12" and null gives "null".
    std::string text = Member.is_string() ? Member.get<std::string>() : Member.dump();
    // Removing quotes does not harm text saved by SimpleToJson: its own quotes are stored as a
    // backslash and a quote, which the decoder reads as a pair before it looks for a bare outer
    // quote.
    if (FDecodeJsonStrings)
      text = JsonDecodeStr(text, /*RemoveDblQuote=*/true);
    if (Prop.Kind() == TTypeKind::tkVariant)
      Prop.SetValue(Object, TVariant(text));
    else
      Prop.SetStr(Object, std::move(text));
    return;
  }
  switch (Prop.Kind()) {
  case TTypeKind::tkInteger:
    // A string here makes get throw, which ReadProperty turns into an EJsonConversion; the 64-bit
    // and enumeration cases below give 0 instead. A fraction is cut, so 2.7 is stored as 2.
    Prop.SetOrd(Object, Member.get<int64_t>());
    return;
  case TTypeKind::tkFloat:
    Prop.SetFloat(Object, Member.get<double>());
    return;
  case TTypeKind::tkInt64:
    Prop.SetOrd(Object, OrdinalOrZero(Prop, Member));
    return;
  case TTypeKind::tkEnumeration:
    // Only a JSON true sets a Boolean; a 1 or the string "true" gives false.
    if (IsBooleanType(Prop))
      Prop.SetOrd(Object, Member.is_boolean() && Member.get<bool>() ? 1 : 0);
    else
      Prop.SetOrd(Object, DecimalOrZero(Member));
    return;
  default:
    return;
  }
}

// ---- Files --------------------------------------------------------------------------------

/// A member named like a password with a value: the file is its owner's only, as a project's is.
static bool HoldsPassword(const TJson& Value) {
  if (Value.is_array())
    return std::any_of(Value.begin(), Value.end(), [](const TJson& Item) { return HoldsPassword(Item); });
  if (!Value.is_object())
    return false;
  for (auto it = Value.begin(); it != Value.end(); ++it) {
    const bool named = ContainsText(it.key(), "password");
    if (named && it.value().is_string() && !it.value().get_ref<const std::string&>().empty())
      return true;
    if (HoldsPassword(it.value()))
      return true;
  }
  return false;
}

bool TJsonLocal::SaveObjectToFile(const std::string& AFileName, const TObject* AnObject,
                                  bool AllowPublic) {
  if (!AnObject)
    throw EJsonConversion("You object could not be converted into json");
  // Converted outside the try block so that EJsonConversion reaches the caller; only failures of
  // the write itself become false. FErrorMsg is not cleared on success, so it is meaningful only
  // after a false result.
  TJson json = ObjectToJsonObject(AnObject, AllowPublic);
  try {
    platform::WriteFileAtomic(AFileName, json.dump(-1, ' ', /*ensure_ascii=*/true),
                              HoldsPassword(json) ? platform::kPrivateFileMode : platform::kPublicFileMode);
    return true;
  } catch (const std::exception& e) {
    FErrorMsg = e.what();
    return false;
  }
}

static std::string ReadAll(const std::string& FileName, bool& Ok) {
  std::ifstream in(FileName, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // A failed open sets the fail state on `in` and gives false. An empty file sets it on `ss`
  // alone, so Ok is true and the caller's size check refuses the file.
  Ok = static_cast<bool>(in) || in.eof();
  return ss.str();
}

bool TJsonLocal::LoadJsonFileToObject(const std::string& AFileName, TObject* AnObject,
                                      bool AllowPublic) {
  if (!AnObject)
    throw EJsonConversion("Loading from json requires an object");
  std::error_code ec;
  // The overload with an error code answers false for a path that cannot be examined, where the
  // other one would throw.
  if (!std::filesystem::is_regular_file(AFileName, ec)) {
    FErrorMsg = "Your json tabs file has moved and failed to load";
    return false;
  }
  try {
    bool ok = false;
    std::string bytes = ReadAll(AFileName, ok);
    // The size is that of the raw bytes, any byte order mark included. A file holding just {} has
    // 2 bytes and is refused as corrupt.
    if (!ok || bytes.size() <= 14) {
      FErrorMsg = "The saved tabs json file is corrupt";
      return false;
    }
    std::string_view view(bytes);
    std::string text;
    // The mark at the start chooses the decoding and is stripped; without one the bytes go to the
    // parser as UTF-8. `view` looks into `bytes`, so it must not be used once `bytes` has been
    // moved from.
    if (view.substr(0, 2) == "\xFF\xFE")
      text = Utf16BytesToUtf8(view.substr(2), TTextEncoding::teUTF16LE);
    else if (view.substr(0, 2) == "\xFE\xFF")
      text = Utf16BytesToUtf8(view.substr(2), TTextEncoding::teUTF16BE);
    else if (view.substr(0, 3) == "\xEF\xBB\xBF")
      text = bytes.substr(3);
    else
      text = std::move(bytes);
    TJson json = TJson::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off a syntax error yields a discarded value, so broken text and valid JSON
    // such as [1,2] end in the same message.
    if (json.is_discarded() || !json.is_object()) {
      FErrorMsg = AFileName + ": not a JSON object";
      return false;
    }
    // Properties are set as they are read, so when a later one throws, the earlier ones keep their
    // new values although the result is false.
    JsonObjectToObject(json, AnObject, AllowPublic);
    return true;
  } catch (const std::exception& e) {
    FErrorMsg = AFileName + ": " + e.what();
    return false;
  }
}

// ---- String escapes -----------------------------------------------------------------------

static void AppendHex4(std::string& Out, unsigned Unit) {
  static const char* kHex = "0123456789ABCDEF";
  Out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    Out += kHex[(Unit >> shift) & 0xF];
}

std::string TJsonLocal::JsonEncodeStr(const std::string& AValue, bool AddDblQuote) {
  std::string value = AValue.substr(0, AValue.find('\0'));
  std::string out;
  if (AddDblQuote)
    out += '"';
  for (size_t i = 0; i < value.size();) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      // One whole UTF-8 sequence, written as its UTF-16 code units.
      size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      // Checks that the bytes the lead byte promises are there and are continuation bytes (binary
      // 10xxxxxx), so a text cut off inside a character is not read past its end.
      for (size_t k = 1; k < len; ++k)
        if (i + k >= value.size() || (static_cast<unsigned char>(value[i + k]) & 0xC0) != 0x80) {
          len = 1; // a broken sequence: one replacement character, the next byte read anew
          break;
        }
      // The bytes C3 A9 become the one unit 00E9. A four-byte character such as U+1F600 becomes
      // the surrogate pair D83D DE00 and so two escapes, which JsonDecodeStr joins again.
      std::string units = Utf8ToUtf16Bytes(value.substr(i, len), TTextEncoding::teUTF16LE);
      for (size_t k = 0; k + 1 < units.size(); k += 2)
        AppendHex4(out, static_cast<unsigned char>(units[k]) |
                            (static_cast<unsigned char>(units[k + 1]) << 8));
      i += len;
      continue;
    }
    ++i;
    switch (c) {
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    case '"': out += "\\\""; break;
    case '/': out += "\\/"; break;
    case '\\': out += "\\\\"; break;
    default:
      if (c < 32)
        AppendHex4(out, c);
      else
        out += static_cast<char>(c);
    }
  }
  if (AddDblQuote)
    out += '"';
  return out;
}

static int HexValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

std::string TJsonLocal::JsonDecodeStr(const std::string& AValue, bool RemoveDblQuote) {
  std::string out;
  std::string units; // UTF-16LE code units of consecutive \u escapes, so pairs join up
  // Must run before anything else is added to `out` and once after the loop; otherwise the
  // collected units would land behind later text or be lost. Converting a run of units together is
  // what lets a surrogate pair become one character.
  auto flush = [&] {
    if (!units.empty())
      out += Utf16BytesToUtf8(units, TTextEncoding::teUTF16LE);
    units.clear();
  };
  size_t i = 0;
  if (RemoveDblQuote && !AValue.empty() && AValue[0] == '"')
    i = 1;
  while (i < AValue.size()) {
    char c = AValue[i];
    // Only a quote in the very last position ends the text; one further in is copied like any
    // other character.
    if (RemoveDblQuote && c == '"' && i == AValue.size() - 1)
      break;
    if (c != '\\' || i + 1 >= AValue.size()) {
      flush();
      out += c;
      ++i;
      continue;
    }
    char e = AValue[i + 1];
    if (e == 'u') {
      int code = 0;
      bool valid = i + 6 <= AValue.size();
      for (size_t k = i + 2; valid && k < i + 6; ++k) {
        int h = HexValue(AValue[k]);
        valid = h >= 0;
        code = code * 16 + h;
      }
      if (!valid) {
        flush();
        out += '?';
        i = std::min(i + 6, AValue.size());
        continue;
      }
      // Low byte first, to match the UTF-16LE that flush decodes.
      units += static_cast<char>(code & 0xFF);
      units += static_cast<char>(code >> 8);
      i += 6;
      continue;
    }
    flush();
    switch (e) {
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    // Covers the quote, slash and backslash, which stand for themselves; an unknown escape
    // likewise loses its backslash, so \q gives q.
    default: out += e;
    }
    i += 2;
  }
  flush();
  return out;
}

// ---- Import ---------------------------------------------------------------------------------

static std::string ImportValueText(const TJson& Value) {
  return Value.is_string() ? Value.get<std::string>() : Value.dump();
}

// Our own files write "." as the decimal separator; older ones may hold ",".
static double ImportFloatOrZero(const std::string& Text) { return XMLTextToFloat(Text).value_or(0); }

void TJsonImport::Import(const std::string& JsonText, TObject& AnObject) {
  TJson root;
  try {
    root = TJson::parse(JsonText);
  } catch (const nlohmann::json::exception& e) {
    throw EJsonConversion(std::string("JSON text for ") + AnObject.ClassName() + " is no JSON: " + e.what());
  }
  if (!root.is_object())
    throw EJsonConversion(std::string("JSON text for ") + AnObject.ClassName() + " is no JSON object");
  for (const TPropInfo* prop : AnObject.ClassType().PublishedProperties()) {
    // The lookup comes before the kind is tested, so object and array properties must have a
    // member too, even though its value is then skipped.
    const TJson* member = FindMember(root, prop->Name());
    if (!member)
      throw EJsonConversion("Your property was not found in JSON: \"" + prop->Name() + "\" of " +
                            AnObject.ClassName());
    const TTypeKind kind = prop->Kind();
    if (kind == TTypeKind::tkClass || kind == TTypeKind::tkDynArray)
      continue;
    const std::string text = ImportValueText(*member);
    // Recorded before the setter check, so the version is detected even when the property is
    // read-only. Neither result is reset here; an importer used again keeps the earlier values if
    // no such property turns up.
    if (CheckVersion && kind == TTypeKind::tkFloat && SameText(prop->Name(), "Version")) {
      VersionDetected = ImportFloatOrZero(text);
      HasVersionProperty = true;
      if (!prop->HasSetter())
        continue;
    }
    if (!prop->HasSetter())
      continue;
    try {
      // Works on the text form, so a bare true and the string "True" both set 1. Any other value
      // of a Boolean goes on to the tests below.
      if (IsBooleanType(*prop) && (SameText(text, "true") || SameText(text, "false")))
        prop->SetOrd(AnObject, SameText(text, "true") ? 1 : 0);
      else if (prop->Type().IsString())
        prop->SetStr(AnObject, text);
      else if (kind == TTypeKind::tkFloat)
        prop->SetFloat(AnObject, ImportFloatOrZero(text));
      else if (prop->Type().IsOrdinal() || kind == TTypeKind::tkInt64)
        prop->SetOrd(AnObject, OrdinalOrZero(*prop, *member));
    } catch (const EPropertyError& e) {
      throw EJsonConversion("property \"" + prop->Name() + "\" of " + AnObject.ClassName() + ": " + e.what());
    }
  }
}

} // namespace orv
