/*
 * Implements an owning object list with an optional dictionary of text keys, a view list filled
 * with plain pointers, and the sort orders both share. The dictionary is two maps, key to object
 * and object to its keys, which Register, Unregister and Notify keep in step so that a removed
 * item takes its keys with it. Keys exist only while FUseHashList is on, and adding through Add
 * alone gives an item no key.
 */
#include "core/base_list.h"

#include "core/base_object.h"
#include "core/class_registry.h"
#include "core/text_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseList)
void TBaseList::DeclareProperties(TClassBuilder<TBaseList>&) {}

// The class is kept by address, so a class given to the other constructor must outlive the list.
TBaseList::TBaseList() : FStoreClass(&TBasicObject::StaticClass()) {}

TBaseList::TBaseList(std::string AListName, const TClass& AStoreClass)
    : ListName(std::move(AListName)), FStoreClass(&AStoreClass) {}

TBaseList::~TBaseList() {
  // The dictionary goes first; the owning list then frees the items.
  FDictionary.reset();
  // With the flag off, code that tests it does not reach for the dictionary just freed.
  FUseHashList = false;
}

// Switching on starts with an empty dictionary: items already in the list get no keys. Switching
// off discards the keys but keeps the items.
void TBaseList::SetUseHashList(bool Value) {
  if (FUseHashList == Value)
    return;
  FUseHashList = Value;
  FDictionary = Value ? std::make_unique<TDictionary>() : nullptr;
}

// Needs the dictionary to exist and Key to be free. Overwriting a taken key would leave it listed
// under the earlier object in KeysOf, and removing that object would then drop the new entry.
void TBaseList::Register(const std::string& Key, TObject* AObject) {
  FDictionary->Keys[Key] = AObject;
  FDictionary->KeysOf[AObject].push_back(Key);
}

void TBaseList::Unregister(const std::string& Key) {
  auto& dict = FDictionary->Keys;
  auto& keysOf = FDictionary->KeysOf;
  auto it = dict.find(Key);
  if (it == dict.end())
    return;
  auto keys = keysOf.find(it->second);
  if (keys != keysOf.end()) {
    std::erase(keys->second, Key);
    // An object without keys leaves KeysOf, so no stale pointer stays behind as a map key.
    if (keys->second.empty())
      keysOf.erase(keys);
  }
  dict.erase(it);
}

// Adds the object in every case and returns its index; when the key is taken, the object is in the
// list but GetDict does not lead to it.
int TBaseList::AddDict(const std::string& Key, std::unique_ptr<TObject> AObject) {
  // Taken before the move, which leaves AObject empty.
  TObject* raw = AObject.get();
  int index = Add(std::move(AObject));
  // A taken key keeps pointing to the earlier object.
  if (FUseHashList && !FDictionary->Keys.contains(Key))
    Register(Key, raw);
  return index;
}

int TBaseList::AddByID(int64_t Value, std::unique_ptr<TObject> AObject) {
  return AddDict(std::to_string(Value), std::move(AObject));
}

int TBaseList::AddItem(std::unique_ptr<TObject> AObject) {
  std::string key;
  // A null object or one of another class leaves the key empty and is added without a dictionary
  // entry.
  if (const auto* basic = dynamic_cast<const TBasicObject*>(AObject.get()))
    key = basic->GetDictName(basic);
  if (!key.empty())
    return AddDict(key, std::move(AObject));
  return Add(std::move(AObject));
}

// Random bits in the shape of a GUID: hi fills the first three groups (0123456789ABCDEF gives
// 01234567-89AB-CDEF) and lo the last two, 16 and 48 bits. The generator is per thread, so
// concurrent calls need no lock.
static std::string NewGuidText() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  uint64_t hi = random(), lo = random();
  return fmt::format("{{{:08X}-{:04X}-{:04X}-{:04X}-{:012X}}}", hi >> 32, (hi >> 16) & 0xFFFF,
                     hi & 0xFFFF, lo >> 48, lo & 0xFFFFFFFFFFFFull);
}

// Adds an empty slot. Its random key maps to null, so GetDict answers for it just as for an
// unknown key.
int TBaseList::AddNilDict() {
  int index = Add(std::unique_ptr<TObject>());
  if (FUseHashList)
    Register(NewGuidText(), nullptr);
  return index;
}

// Changes only the dictionary: AObject is not added to the list, and the object that held the key
// stays in it. Returns the number of keys, or 0 without a dictionary.
int TBaseList::UpdateDict(const std::string& Key, TObject* AObject) {
  if (!FUseHashList)
    return 0;
  Unregister(Key);
  Register(Key, AObject);
  return static_cast<int>(FDictionary->Keys.size());
}

TObject* TBaseList::GetDict(const std::string& Key) const {
  if (!FUseHashList)
    return nullptr;
  auto it = FDictionary->Keys.find(Key);
  return it == FDictionary->Keys.end() ? nullptr : it->second;
}

bool TBaseList::RenameDict(const std::string& OldKey, const std::string& NewKey) {
  if (!FUseHashList)
    return false;
  auto it = FDictionary->Keys.find(OldKey);
  if (it == FDictionary->Keys.end())
    return false;
  // Tested before the check for a taken key, which would otherwise refuse a rename to the same
  // name.
  if (OldKey == NewKey)
    return true;
  // Renaming onto a taken key would lose the object from the dictionary: keep it where it is.
  if (FDictionary->Keys.contains(NewKey))
    return false;
  // Read before Unregister, which erases the entry the iterator points to.
  TObject* obj = it->second;
  Unregister(OldKey);
  Register(NewKey, obj);
  return true;
}

void TBaseList::RemoveByDict(const std::string& Key) {
  if (!FUseHashList)
    return;
  auto it = FDictionary->Keys.find(Key);
  if (it == FDictionary->Keys.end())
    return;
  TObject* obj = it->second;
  Unregister(Key);
  // An object that was registered through UpdateDict without being in the list gives a negative
  // index and loses only this key.
  int index = IndexOf(obj);
  if (index >= 0)
    Delete(index);
}

void TBaseList::Notify(TObject* Item, TListNotification Action) {
  // An item handed out by ExtractOwned leaves the dictionary too: its new owner may free it,
  // and a lookup must never find an object the list no longer holds.
  if ((Action == TListNotification::lnDeleted || Action == TListNotification::lnExtracted) &&
      FUseHashList) {
    // KeysOf gives the item's keys directly, without a search through the whole dictionary; here
    // the pointer serves only as a map key and is not dereferenced.
    auto& keysOf = FDictionary->KeysOf;
    auto keys = keysOf.find(Item);
    if (keys != keysOf.end()) {
      for (const std::string& key : keys->second)
        FDictionary->Keys.erase(key);
      keysOf.erase(keys);
    }
  }
  TObjectList::Notify(Item, Action);
}

// Appends copies to what the list already holds. Null items and items that cannot be created or
// assigned are skipped without notice, so the result may be shorter than AList, and true is
// returned even then. The copies get no dictionary keys.
bool TBaseList::Copy(const TBaseList* AList) {
  if (!AList)
    return true;
  for (TObject* source : *AList) {
    if (!source)
      continue;
    // Each item is copied by its own class, so a list of mixed classes keeps every class.
    const TClass* cls = FindClass(source->ClassName());
    // The name must lead back to the item's exact class; otherwise the copy would be created as a
    // different type.
    if (!cls || cls != &source->ClassType())
      continue;
    std::unique_ptr<TObject> copy = cls->Create();
    auto* target = dynamic_cast<TPersistent*>(copy.get());
    const auto* from = dynamic_cast<const TPersistent*>(source);
    if (!target || !from)
      continue;
    target->Assign(from);
    Add(std::move(copy));
  }
  return true;
}

// A model object also takes the dialect of its class as Origin; objects of other classes are
// returned as created.
std::unique_ptr<TObject> TBaseList::GetNewObject(const TClass& AType) {
  std::unique_ptr<TObject> obj = AType.Create();
  if (auto* base = dynamic_cast<TBaseObject*>(obj.get()))
    base->Origin = AType.Dialect();
  return obj;
}

std::unique_ptr<TObject> TBaseList::GetNewObject2(const TClass* AType) {
  if (!AType)
    return nullptr;
  return GetNewObject(*AType);
}

// ---- Sorting ----------------------------------------------------------------------------------

int SortID(const TObject* Item1, const TObject* Item2) {
  // Null and objects that are not model objects count as ID 0.
  auto id = [](const TObject* o) {
    const auto* b = dynamic_cast<const TBaseObject*>(o);
    return b ? b->ID() : 0;
  };
  int a = id(Item1), b = id(Item2);
  // Compared rather than subtracted, since a difference of two large IDs of opposite sign can
  // overflow.
  return a < b ? -1 : (a > b ? 1 : 0);
}

template <class KeyFn>
static int CompareBaseObjects(const TObject *A, const TObject *B, KeyFn Key) {
  const auto *a = dynamic_cast<const TBaseObject *>(A);
  const auto* b = dynamic_cast<const TBaseObject*>(B);
  // A pair with a null or foreign object counts as equal, so it has no defined order by name.
  if (!a || !b)
    return 0;
  return AnsiCompareText(Key(*a), Key(*b));
}

int SortName(const TObject* Item1, const TObject* Item2) {
  return CompareBaseObjects(Item1, Item2, [](const TBaseObject& o) { return o.SortName(); });
}

int SortNameOwner(const TObject* Item1, const TObject* Item2) {
  return CompareBaseObjects(
      Item1, Item2, [](const TBaseObject &o) { return o.SortName() + " " + o.SortOWner(); });
}

int SortOwnerName(const TObject* Item1, const TObject* Item2) {
  return CompareBaseObjects(
      Item1, Item2, [](const TBaseObject &o) { return o.SortOWner() + " " + o.SortName(); });
}

ORV_IMPLEMENT_CLASS(TBaseViewList)
void TBaseViewList::DeclareProperties(TClassBuilder<TBaseViewList>&) {}

TBaseViewList::TBaseViewList() : FStoreClass(&TBasicObject::StaticClass()) {}

TBaseViewList::TBaseViewList(std::string AListName, const TClass& AStoreClass)
    : ListName(std::move(AListName)), FStoreClass(&AStoreClass) {}

TBaseViewList::~TBaseViewList() = default;

// Stores the same pointers, not copies, so a change to an object shows in both lists.
void TBaseViewList::AddAll(const TCustomList& From) {
  for (TObject* item : From)
    Add(item);
}

// A list of model objects sorts by a key made once per object, not twice per comparison (the
// same order as the comparison functions above give); a list holding anything else sorts by
// those functions.
template <class TList, class KeyFn>
static void SortBaseObjects(TList& List, KeyFn Key, int (*Fallback)(const TObject*, const TObject*)) {
  // A single null or foreign item sends the whole list to the fallback, because the key function
  // below dereferences its cast unchecked.
  for (TObject* item : List)
    if (!dynamic_cast<const TBaseObject*>(item)) {
      List.Sort(Fallback);
      return;
    }
  List.SortByKey([&](const TObject* Item) { return Key(*dynamic_cast<const TBaseObject*>(Item)); },
                 [](const std::string& A, const std::string& B) { return AnsiCompareText(A, B); });
}

// These keys must build the same text as SortName, SortNameOwner and SortOwnerName; otherwise the
// order would depend on which path SortBaseObjects takes.
static std::string NameKey(const TBaseObject& O) { return O.SortName(); }
static std::string NameOwnerKey(const TBaseObject& O) { return O.SortName() + " " + O.SortOWner(); }
static std::string OwnerNameKey(const TBaseObject& O) { return O.SortOWner() + " " + O.SortName(); }

void TBaseViewList::SortIDList() { Sort(SortID); }
void TBaseViewList::SortNameList() { SortBaseObjects(*this, NameKey, SortName); }
void TBaseViewList::SortNameOwnerList() { SortBaseObjects(*this, NameOwnerKey, SortNameOwner); }
void TBaseViewList::SortOwnerNameList() { SortBaseObjects(*this, OwnerNameKey, SortOwnerName); }

void TBaseList::SortIDList() { Sort(SortID); }
void TBaseList::SortNameList() { SortBaseObjects(*this, NameKey, SortName); }
void TBaseList::SortNameOwnerList() { SortBaseObjects(*this, NameOwnerKey, SortNameOwner); }
void TBaseList::SortOwnerNameList() { SortBaseObjects(*this, OwnerNameKey, SortOwnerName); }

// Orders by ReferencingID, then by ReferencedID: (5,9), (5,2), (3,7) becomes (3,7), (5,2), (5,9).
// An item that is not a TDependency counts as (0,0).
void SortDependencyIDList(TCustomList& List) {
  List.Sort([](const TObject* A, const TObject* B) {
    const auto* a = dynamic_cast<const TDependency*>(A);
    const auto* b = dynamic_cast<const TDependency*>(B);
    int a1 = a ? a->ReferencingID : 0, b1 = b ? b->ReferencingID : 0;
    if (a1 != b1)
      return a1 < b1 ? -1 : 1;
    int a2 = a ? a->ReferencedID : 0, b2 = b ? b->ReferencedID : 0;
    return a2 < b2 ? -1 : (a2 > b2 ? 1 : 0);
  });
}

} // namespace orv
