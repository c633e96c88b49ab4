#pragma once
// TCollection of TCollectionItem, TBaseCollection with its custom sort, and TComponent.

#include "core/rtti.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TCollection;

/// An item of a collection; it knows its collection and its position there.
class TCollectionItem : public TPersistent {
  ORV_CLASS(TCollectionItem, TPersistent)
public:
  TCollectionItem() = default;
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  /// The position in the collection, or -1 outside one.
  int Index() const;
  /// Moves the item to another position of its collection.
  void SetIndex(int Value);
  /// The number the collection gave the item when it was added; unique within it.
  int ID() const { return FID; }
  /// Whether a file written from the collection holds the item; an item that only the running
  /// program keeps answers false.
  virtual bool WrittenToFile() const { return true; }

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

ORV_ENUM(TCollectionNotification, cnAdded, cnExtracting, cnDeleting)

/// A collection owns its items, all of one item class (or descendants of it).
class TCollection : public TPersistent {
  ORV_CLASS(TCollection, TPersistent)
public:
  /// A collection of TCollectionItem; derived collections name their own item class.
  TCollection();
  explicit TCollection(const TClass& ItemClass);
  ~TCollection() override;

  const TClass& ItemClass() const { return *FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  /// The item at Index; throws std::out_of_range naming the index when outside.
  TCollectionItem* Items(int Index) const;
  template <class T> T* ItemAs(int Index) const { return dynamic_cast<T*>(Items(Index)); }
  /// Writing an item assigns Value to the item at Index.
  void SetItems(int Index, const TCollectionItem* Value) { Items(Index)->Assign(Value); }

  /// A new item of the item class, appended.
  TCollectionItem* Add();
  /// A new item of the item class, inserted at Index.
  TCollectionItem* Insert(int Index);
  /// Appends an item made elsewhere; it must be of the item class.
  TCollectionItem* AddItem(std::unique_ptr<TCollectionItem> Item);
  void Delete(int Index);
  /// Removes the item without freeing it.
  std::unique_ptr<TCollectionItem> Extract(TCollectionItem* Item);
  void Clear();
  TCollectionItem* FindItemID(int ID) const;

  /// The items, for range loops.
  const std::vector<std::unique_ptr<TCollectionItem>>& ItemList() const { return FItems; }

  /// Copies the items of another collection: each gets a new item filled by Assign.
  void Assign(const TPersistent* Source) override;

protected:
  /// Told about every item added, about to be extracted, or about to be deleted.
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);

private:
  friend class TCollectionItem;
  void MoveItem(int CurIndex, int NewIndex);
  TCollectionItem* InsertOwned(int Index, std::unique_ptr<TCollectionItem> Item);

  const TClass* FItemClass;
  std::vector<std::unique_ptr<TCollectionItem>> FItems;
  int FNextID = 0;
};

class TBaseCollection;
/// Compares the items at two indexes of a collection: negative, zero or positive.
using TBaseCollectionSortCompare = std::function<int(TBaseCollection&, int, int)>;
using TCollectionChangeNotify =
    std::function<void(TObject* Sender, TCollectionItem* Item, TCollectionNotification Action)>;

/// The collection that settings and project lists derive from.
class TBaseCollection : public TCollection {
  ORV_CLASS(TBaseCollection, TCollection)
public:
  TBaseCollection() = default;
  explicit TBaseCollection(const TClass& ItemClass) : TCollection(ItemClass) {}

  TCollectionChangeNotify OnChangeNotify;

  /// The index of Item, -1 when it is not one of this collection's.
  int IndexOf(const TCollectionItem* Item) const;

  /// Called by the file reader once the items were read; derived collections rebuild their
  /// state here. Nothing at this level.
  virtual void Loaded();
  /// Moves the item at Index1 to Index2, then the item that was at Index2 to Index1.
  virtual void Exchange(int Index1, int Index2);
  /// Sorts in place by quicksort over Exchange, so derived collections see every swap. The
  /// order of equal items is not kept. Fewer than two items: Compare is never called.
  void CustomSort(const TBaseCollectionSortCompare& Compare, bool Ascending);

protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  void QuickSort(const TBaseCollectionSortCompare& Compare, int Left, int Right, bool Ascending);
};

/// A component: a named object that may be owned by another. Only the naming and the owner
/// reference are needed outside the views.
class TComponent : public TPersistent {
  ORV_CLASS(TComponent, TPersistent)
public:
  TComponent() = default;
  explicit TComponent(TComponent* Owner) : FOwner(Owner) {}

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string Value) { FName = std::move(Value); }

private:
  TComponent* FOwner = nullptr;
  std::string FName;
};

} // namespace orv
