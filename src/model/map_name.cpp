/*
 * Holds plain source and target name pairs and copies them between lists. Copying a list relies on
 * TCollection::Assign, with the item's own Assign carrying the two names.
 */
#include "model/map_name.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TMapNameItem)
void TMapNameItem::DeclareProperties(TClassBuilder<TMapNameItem>& B) {
  B.Field("SrcName", &TMapNameItem::SrcName);
  B.Field("TgtName", &TMapNameItem::TgtName);
}

void TMapNameItem::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TMapNameItem*>(Source);
  if (!other) {
    TCollectionItem::Assign(Source);
    return;
  }
  SrcName = other->SrcName;
  TgtName = other->TgtName;
}

ORV_IMPLEMENT_CLASS(TMapName)
void TMapName::DeclareProperties(TClassBuilder<TMapName>&) {}

TMapName::TMapName(TComponent* AOwner) : TCollection(TMapNameItem::StaticClass()), FOwner(AOwner) {}

void TMapName::Assign(const TPersistent* Source) {
  // Null is handled here as a request to empty the list and does not reach the base class.
  if (!Source) {
    Clear();
    return;
  }
  TCollection::Assign(Source);
}

} // namespace orv
