#include "model/dependency.h"

#include <algorithm>

namespace orv {

ORV_IMPLEMENT_CLASS(TDependItem)
void TDependItem::DeclareProperties(TClassBuilder<TDependItem>&) {}

static std::string NameOf(const TBasicObject* Object, const TBaseObject* Table) {
  if (const auto* object = dynamic_cast<const TBaseObject*>(Object))
    return object->DisplayName();
  if (Table)
    return Table->DisplayName();
  return {};
}

std::string TDependItem::SourceName() const { return NameOf(SrcDepend, SrcTable); }

std::string TDependItem::TargetName() const { return NameOf(TgtDepend, TgtTable); }

std::string TDependItem::Depend(bool IsDrop) const {
  const TBasicObject* object = IsDrop ? TgtDepend : SrcDepend;
  return object ? object->DisplayName() : std::string();
}

int TDependResult::Compare(const TDependItem& A, const TDependItem& B) const {
  const int a = Ord(SortAsDrop ? A.DropAction : A.CreateAction);
  const int b = Ord(SortAsDrop ? B.DropAction : B.CreateAction);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void TDependResult::Add(TDependItem* Item) {
  if (!Item)
    return;
  auto at = std::upper_bound(FDependList.begin(), FDependList.end(), Item,
                             [this](const TDependItem* a, const TDependItem* b) {
                               return Compare(*a, *b) < 0;
                             });
  FDependList.insert(at, Item);
  const TDependItem& first = *FDependList.front();
  DepAction = Ord(SortAsDrop ? first.DropAction : first.CreateAction);
}

void TDependResult::Sort() {
  std::stable_sort(FDependList.begin(), FDependList.end(),
                   [this](const TDependItem* a, const TDependItem* b) {
                     return Compare(*a, *b) < 0;
                   });
  if (!FDependList.empty()) {
    const TDependItem& first = *FDependList.front();
    DepAction = Ord(SortAsDrop ? first.DropAction : first.CreateAction);
  }
}

} // namespace orv
