#include "core/collection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace orv {

ORV_IMPLEMENT_CLASS(TCollectionItem)
void TCollectionItem::DeclareProperties(TClassBuilder<TCollectionItem>&) {}

TCollectionItem::~TCollectionItem() = default;

int TCollectionItem::Index() const {
  if (!FCollection)
    return -1;
  const auto& items = FCollection->FItems;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this)
      return static_cast<int>(i);
  return -1;
}

void TCollectionItem::SetIndex(int Value) {
  int current = Index();
  if (current >= 0 && current != Value)
    FCollection->MoveItem(current, Value);
}

ORV_IMPLEMENT_CLASS(TCollection)
void TCollection::DeclareProperties(TClassBuilder<TCollection>&) {}

TCollection::TCollection() : FItemClass(&TCollectionItem::StaticClass()) {}

TCollection::TCollection(const TClass& ItemClass) : FItemClass(&ItemClass) {}

TCollection::~TCollection() {
  // Derived collections are gone: free the items without notifying them.
  FItems.clear();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)].get();
}

TCollectionItem* TCollection::InsertOwned(int Index, std::unique_ptr<TCollectionItem> Item) {
  if (!Item)
    throw std::logic_error("collection " + ClassName() + " was given no item");
  if (!Item->InheritsFrom(*FItemClass))
    throw std::invalid_argument("collection " + ClassName() + " holds " + FItemClass->Name() +
                                ", not " + Item->ClassName());
  Item->FCollection = this;
  Item->FID = FNextID++;
  TCollectionItem* raw = Item.get();
  FItems.insert(FItems.begin() + Index, std::move(Item));
  Notify(raw, TCollectionNotification::cnAdded);
  return raw;
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  std::unique_ptr<TCollectionItem> item = CreateAs<TCollectionItem>(*FItemClass);
  if (!item)
    throw std::logic_error("cannot create an item of class " + FItemClass->Name());
  return InsertOwned(Index, std::move(item));
}

TCollectionItem* TCollection::AddItem(std::unique_ptr<TCollectionItem> Item) {
  return InsertOwned(Count(), std::move(Item));
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = Items(Index);
  Notify(item, TCollectionNotification::cnDeleting);
  // The notification may have changed the list; delete the item wherever it is now.
  int at = item->Index();
  if (at >= 0)
    FItems.erase(FItems.begin() + at);
}

std::unique_ptr<TCollectionItem> TCollection::Extract(TCollectionItem* Item) {
  int at = Item ? Item->Index() : -1;
  if (at < 0 || Item->FCollection != this)
    return nullptr;
  Notify(Item, TCollectionNotification::cnExtracting);
  std::unique_ptr<TCollectionItem> owned = std::move(FItems[static_cast<size_t>(at)]);
  FItems.erase(FItems.begin() + at);
  owned->FCollection = nullptr;
  return owned;
}

void TCollection::Clear() {
  while (!FItems.empty())
    Delete(Count() - 1);
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (const auto& item : FItems)
    if (item->FID == ID)
      return item.get();
  return nullptr;
}

void TCollection::MoveItem(int CurIndex, int NewIndex) {
  NewIndex = std::clamp(NewIndex, 0, Count() - 1);
  std::unique_ptr<TCollectionItem> item = std::move(FItems[static_cast<size_t>(CurIndex)]);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(item));
}

void TCollection::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TCollection*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  if (other == this)
    return;
  Clear();
  for (const auto& src : other->FItems)
    Add()->Assign(src.get());
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

ORV_IMPLEMENT_CLASS(TBaseCollection)
void TBaseCollection::DeclareProperties(TClassBuilder<TBaseCollection>&) {}

int TBaseCollection::IndexOf(const TCollectionItem* Item) const {
  // Compared by address only: callers ask whether an item they remember is still here, and
  // one that was deleted meanwhile must not be read to find out.
  for (int i = 0; Item && i < Count(); ++i)
    if (Items(i) == Item)
      return i;
  return -1;
}

void TBaseCollection::Loaded() {}

void TBaseCollection::Exchange(int Index1, int Index2) {
  // Both indexes are checked first. The two items trade places in the list, which is what
  // moving one and then the other comes to, without the linear search and the two shifts of
  // the list that made a sort of many items take seconds.
  Items(Index1);
  Items(Index2);
  // The list is this collection's own (not a const object); only its const view is reachable
  // from here.
  auto& items = const_cast<std::vector<std::unique_ptr<TCollectionItem>>&>(ItemList());
  std::swap(items[static_cast<size_t>(Index1)], items[static_cast<size_t>(Index2)]);
}

void TBaseCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  if (OnChangeNotify)
    OnChangeNotify(this, Item, Action);
}

void TBaseCollection::CustomSort(const TBaseCollectionSortCompare& Compare, bool Ascending) {
  if (Count() < 2)
    return;
  QuickSort(Compare, 0, Count() - 1, Ascending);
}

void TBaseCollection::QuickSort(const TBaseCollectionSortCompare& Compare, int Left, int Right,
                                bool Ascending) {
  // Items move only through Exchange, and the pivot index follows the pivot item when it is
  // one of the two exchanged.
  const int sign = Ascending ? 1 : -1;
  int i = Left;
  do {
    i = Left;
    int j = Right;
    int pivot = (Left + Right) / 2;
    do {
      while (sign * Compare(*this, i, pivot) < 0)
        ++i;
      while (sign * Compare(*this, j, pivot) > 0)
        --j;
      if (i <= j) {
        if (i != j)
          Exchange(i, j);
        if (pivot == i)
          pivot = j;
        else if (pivot == j)
          pivot = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (Left < j)
      QuickSort(Compare, Left, j, Ascending);
    Left = i;
  } while (i < Right);
}

ORV_IMPLEMENT_CLASS(TComponent)
void TComponent::DeclareProperties(TClassBuilder<TComponent>&) {}

} // namespace orv
