#pragma once
// TList, the plain list of object references, and TObjectList, the list that owns its items.

#include "core/rtti.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv {

ORV_ENUM(TListNotification, lnAdded, lnExtracted, lnDeleted)

/// A list of object references; nil entries are allowed. The plain TList never frees what it
/// holds; TObjectList does.
class TList : public TObject {
  ORV_CLASS(TList, TObject)
public:
  using TCompare = std::function<int(const TObject*, const TObject*)>;

  TList() = default;
  ~TList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  /// The item at Index; throws std::out_of_range naming the index when it is outside the list.
  TObject* Get(int Index) const;
  TObject* operator[](int Index) const { return Get(Index); }
  TObject* First() const { return Get(0); }
  TObject* Last() const { return Get(Count() - 1); }

  /// Appends Item (may be nil) and returns its index. An owning list takes ownership.
  int Add(TObject* Item);
  void Insert(int Index, TObject* Item);
  /// Replaces the entry at Index; the old item is deleted (and freed by an owning list).
  void Put(int Index, TObject* Item);
  /// Removes the entry at Index; an owning list frees the item.
  void Delete(int Index);
  /// Removes the first entry holding Item and returns its former index, or -1.
  int Remove(TObject* Item);
  /// Removes the first entry holding Item without freeing it; returns Item, or nullptr when
  /// absent.
  TObject* Extract(TObject* Item);
  /// Deletes every entry.
  virtual void Clear();

  int IndexOf(const TObject* Item) const;
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  /// Sorts in place; equal items keep their order, so output stays deterministic.
  void Sort(const TCompare& Compare);

  /// The item at Index as T, or nullptr when it is nil or of another class.
  template <class T> T* As(int Index) const { return dynamic_cast<T*>(Get(Index)); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

protected:
  /// Told about every entry that is added, extracted or deleted.
  virtual void Notify(TObject* Item, TListNotification Action);
  void CheckIndex(int Index) const;
  /// Empties the list without notifications, for destructors.
  void DropAll() { FItems.clear(); }

  std::vector<TObject*> FItems;
};

/// A list that owns its items: deleting an entry, clearing or destroying the list frees them.
class TObjectList : public TList {
  ORV_CLASS(TObjectList, TList)
public:
  TObjectList() = default;
  explicit TObjectList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
  ~TObjectList() override;

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  using TList::Add;
  /// Appends an item and takes ownership of it.
  int Add(std::unique_ptr<TObject> Item);
  /// Removes the first entry holding Item and hands it back to the caller, or nullptr.
  std::unique_ptr<TObject> ExtractOwned(TObject* Item);

protected:
  void Notify(TObject* Item, TListNotification Action) override;

private:
  bool FOwnsObjects = true;
};

} // namespace orv
