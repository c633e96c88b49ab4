#include "core/lists.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orv {

ORV_IMPLEMENT_CLASS(TList)
void TList::DeclareProperties(TClassBuilder<TList>&) {}

TList::~TList() = default;

void TList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

TObject* TList::Get(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

int TList::Add(TObject* Item) {
  FItems.push_back(Item);
  if (Item)
    Notify(Item, TListNotification::lnAdded);
  return Count() - 1;
}

void TList::Insert(int Index, TObject* Item) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, Item);
  if (Item)
    Notify(Item, TListNotification::lnAdded);
}

void TList::Put(int Index, TObject* Item) {
  CheckIndex(Index);
  TObject* old = FItems[static_cast<size_t>(Index)];
  FItems[static_cast<size_t>(Index)] = Item;
  if (old && old != Item)
    Notify(old, TListNotification::lnDeleted);
  if (Item && old != Item)
    Notify(Item, TListNotification::lnAdded);
}

void TList::Delete(int Index) {
  CheckIndex(Index);
  TObject* item = FItems[static_cast<size_t>(Index)];
  FItems.erase(FItems.begin() + Index);
  if (item)
    Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(TObject* Item) {
  int index = IndexOf(Item);
  if (index >= 0)
    Delete(index);
  return index;
}

TObject* TList::Extract(TObject* Item) {
  int index = IndexOf(Item);
  if (index < 0)
    return nullptr;
  FItems.erase(FItems.begin() + index);
  if (Item)
    Notify(Item, TListNotification::lnExtracted);
  return Item;
}

void TList::Clear() {
  while (!FItems.empty())
    Delete(Count() - 1);
}

int TList::IndexOf(const TObject* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  TObject* item = FItems[static_cast<size_t>(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Sort(const TCompare& Compare) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const TObject* a, const TObject* b) { return Compare(a, b) < 0; });
}

void TList::Notify(TObject*, TListNotification) {}

ORV_IMPLEMENT_CLASS(TObjectList)
void TObjectList::DeclareProperties(TClassBuilder<TObjectList>&) {}

TObjectList::~TObjectList() {
  // Derived lists have gone by now, so only this level's freeing runs.
  Clear();
}

int TObjectList::Add(std::unique_ptr<TObject> Item) { return Add(Item.release()); }

std::unique_ptr<TObject> TObjectList::ExtractOwned(TObject* Item) {
  if (!FOwnsObjects)
    throw std::logic_error("ExtractOwned on a list that does not own its items");
  return std::unique_ptr<TObject>(Extract(Item));
}

void TObjectList::Notify(TObject* Item, TListNotification Action) {
  TList::Notify(Item, Action);
  if (Action == TListNotification::lnDeleted && FOwnsObjects)
    std::unique_ptr<TObject> doomed(Item); // the list owned it
}

} // namespace orv
