#include "core/lists.h"

#include <stdexcept>
#include <string>

namespace orv {

ORV_IMPLEMENT_CLASS(TCustomList)
void TCustomList::DeclareProperties(TClassBuilder<TCustomList>&) {}

TCustomList::~TCustomList() = default;

void TCustomList::IndexError(int Index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

void TCustomList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    IndexError(Index);
}

int TCustomList::Remove(const TObject* Item) {
  int index = IndexOf(Item);
  if (index >= 0)
    Delete(index);
  return index;
}

void TCustomList::Clear() {
  while (!Empty())
    Delete(Count() - 1);
}

void TCustomList::Notify(TObject*, TListNotification) {}

ORV_IMPLEMENT_CLASS(TList)
void TList::DeclareProperties(TClassBuilder<TList>&) {}

TList::~TList() = default;

ORV_IMPLEMENT_CLASS(TObjectList)
void TObjectList::DeclareProperties(TClassBuilder<TObjectList>&) {}

TObjectList::~TObjectList() {
  // Derived lists have gone by now, so only this level's notifications run; items go last
  // first, as Clear frees them.
  Clear();
}

} // namespace orv
