/*
 * Sets up a view's own index, column and trigger lists and finds the extended properties attached
 * to its parts. Properties are tied to a part only by name, through OwnerName, and the pointers
 * returned stay owned by the property list.
 */
#include "model/view.h"

#include "model/column.h"
#include "model/extended_property.h"
#include "model/index.h"
#include "model/model_text.h"
#include "model/trigger.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseView)
void TBaseView::DeclareProperties(TClassBuilder<TBaseView>&) {}

TBaseView::TBaseView()
    : FIndexes(MakeOwningList("Indexes", TIndex::StaticClass())),
      FColumns(MakeOwningList("VColumns", TColumn::StaticClass())),
      FTriggers(MakeOwningList("Triggers", TTrigger::StaticClass())) {
  SetObjectType(TObjectType::otView);
  Quoted = true;
  AnsiNulls = true;
}

TBaseView::~TBaseView() = default;

TExtendedProperty* TBaseView::GetExtendedProperty(const std::string& SubPropName) const {
  for (TObject* item : Properties())
    if (auto* p = dynamic_cast<TExtendedProperty*>(item); p && p->OwnerName == SubPropName)
      return p;
  return nullptr;
}

TExtPropArray TBaseView::GetExtendedPropertyList(const std::string& SubPropName) const {
  TExtPropArray found;
  for (TObject* item : Properties())
    if (auto* p = dynamic_cast<TExtendedProperty*>(item); p && p->OwnerName == SubPropName)
      found.push_back(p);
  return found;
}

// Collects through GetExtendedPropertyList, so an override of that virtual method changes this
// result too.
TExtPropArray TBaseView::GetExtendedPropertyListForIndexes() const {
  TExtPropArray found;
  for (TObject* item : *FIndexes) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    // Matching is by name alone: two indexes with the same name would each add the same
    // properties.
    TExtPropArray part = GetExtendedPropertyList(index->IndexName());
    found.insert(found.end(), part.begin(), part.end());
  }
  return found;
}

} // namespace orv
