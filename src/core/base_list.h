#pragma once
// TBaseList: the owning list of model objects, with an optional dictionary for lookups by name
// or id, the model's sorts, and copies that make fresh items by registered class; and
// TBaseViewList, a named list of references to model objects that an owning list holds.

#include "core/lists.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class TBaseList : public TObjectList {
  ORV_CLASS(TBaseList, TObjectList)
public:
  TBaseList();
  /// An owning, visible list without dictionary, meant to hold objects of StoreClass.
  TBaseList(std::string AListName, const TClass& AStoreClass);
  ~TBaseList() override;

  std::string ListName;
  bool IsVisible = true;
  const TClass& StoreClass() const { return *FStoreClass; }
  /// Switches the class of the objects the list is meant to hold.
  void ChangeStoreClass(const TClass& NewClass) { FStoreClass = &NewClass; }

  bool UseHashList() const { return FUseHashList; }
  /// True makes an empty dictionary (items already in the list are not registered); False
  /// drops it. Setting the current value does nothing.
  void SetUseHashList(bool Value);

  /// Appends AObject and, with a dictionary, registers it under Key. A key that is taken keeps
  /// pointing to the earlier object; the new one is still appended. Returns the list index.
  int AddDict(const std::string& Key, std::unique_ptr<TObject> AObject);
  /// AddDict with the decimal text of Value as key.
  int AddByID(int64_t Value, std::unique_ptr<TObject> AObject);
  /// AddDict under the object's GetDictName when that is not empty, else a plain append.
  int AddItem(std::unique_ptr<TObject> AObject);
  /// Appends a nil entry; with a dictionary, registers it under a fresh unique key.
  int AddNilDict();
  /// With a dictionary, points Key at AObject (adding or replacing); the list is not touched.
  /// Returns the number of dictionary entries (0 without dictionary).
  int UpdateDict(const std::string& Key, TObject* AObject);
  /// The object registered under Key; nullptr without dictionary or when absent.
  TObject* GetDict(const std::string& Key) const;
  TObject* GetByID(int32_t Value) const { return GetDict(std::to_string(Value)); }
  /// Moves OldKey's entry to NewKey. When NewKey is taken, the object stays under OldKey.
  /// Returns whether the entry was moved.
  bool RenameDict(const std::string& OldKey, const std::string& NewKey);
  /// Removes Key and the first list entry holding its object, and frees the object. An absent
  /// key, or a list without dictionary, changes nothing.
  void RemoveByDict(const std::string& Key);

  /// Appends a fresh copy of each of AList's items, each made by its own registered class and
  /// filled by Assign; items of unregistered classes are skipped. Always true.
  virtual bool Copy(const TBaseList* AList);

  void SortIDList();
  void SortNameList();
  void SortNameOwnerList();
  void SortOwnerNameList();

  /// A new object of AType through its default constructor, with Origin set from the class
  /// name when it is a TBaseObject; nullptr when the class cannot be made.
  static std::unique_ptr<TObject> GetNewObject(const TClass& AType);
  /// As GetNewObject; nullptr for a nil class.
  static std::unique_ptr<TObject> GetNewObject2(const TClass* AType);

protected:
  void Notify(TObject* Item, TListNotification Action) override;

private:
  void Register(const std::string& Key, TObject* AObject);
  void Unregister(const std::string& Key);

  struct TDictionary {
    std::unordered_map<std::string, TObject*> Keys;
    // The keys each object is registered under, so that deleting an item touches only its own
    // entries instead of scanning the whole dictionary.
    std::unordered_map<const TObject*, std::vector<std::string>> KeysOf;
  };

  const TClass* FStoreClass;
  bool FUseHashList = false;
  // Made only for a list that uses a dictionary: most of the model's lists (a table's keys,
  // an index's columns) never do, and two empty maps would cost each of them a hundred bytes.
  std::unique_ptr<TDictionary> FDictionary;
};

/// A named list of references to model objects that live in an owning list elsewhere (a
/// table's columns in display order, its keys and indexes together); it frees nothing.
class TBaseViewList : public TList {
  ORV_CLASS(TBaseViewList, TList)
public:
  TBaseViewList();
  TBaseViewList(std::string AListName, const TClass& AStoreClass);
  ~TBaseViewList() override;

  std::string ListName;
  const TClass& StoreClass() const { return *FStoreClass; }
  void ChangeStoreClass(const TClass& NewClass) { FStoreClass = &NewClass; }
  /// Appends a reference to each item of From, in order.
  void AddAll(const TCustomList& From);

  void SortIDList();
  void SortNameList();
  void SortNameOwnerList();
  void SortOwnerNameList();

private:
  const TClass* FStoreClass;
};

int SortID(const TObject* Item1, const TObject* Item2);
int SortName(const TObject* Item1, const TObject* Item2);
int SortNameOwner(const TObject* Item1, const TObject* Item2);
int SortOwnerName(const TObject* Item1, const TObject* Item2);

/// Sorts a list of TDependency by ReferencingID, then ReferencedID.
void SortDependencyIDList(TCustomList& List);

} // namespace orv
