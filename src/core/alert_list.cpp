/*
 * Collects alerts as collection items that are created empty and then filled in. AddAlert refuses
 * a message text that is already present, while AddList and InsertList copy through Assign without
 * that check, so merged lists can hold repeats.
 */
#include "core/alert_list.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TAlertListItem)
void TAlertListItem::DeclareProperties(TClassBuilder<TAlertListItem>& B) {
  B.Field("Header", &TAlertListItem::Header);
  B.Field("Msg", &TAlertListItem::Msg);
  B.Field("ObjectType", &TAlertListItem::ObjectType);
  B.Field("ObjectName", &TAlertListItem::ObjectName);
  B.Field("AlertType", &TAlertListItem::AlertType);
  B.Field("IsDrop", &TAlertListItem::IsDrop);
}

void TAlertListItem::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TAlertListItem*>(Source);
  if (!other)
    return;
  // Fields are copied one by one; a field added to the class must be added here too, or AddList
  // and InsertList would lose it.
  Msg = other->Msg;
  AlertType = other->AlertType;
  ObjectName = other->ObjectName;
  ObjectType = other->ObjectType;
  Header = other->Header;
  IsDrop = other->IsDrop;
}

ORV_IMPLEMENT_CLASS(TAlertList)
void TAlertList::DeclareProperties(TClassBuilder<TAlertList>&) {}

// The item class given to the base is what the static_cast in Add relies on.
TAlertList::TAlertList(TComponent* Owner)
    : TCollection(TAlertListItem::StaticClass()), FOwner(Owner) {}

void TAlertList::AddAlert(TErrorState Level, const std::string& Header, const std::string& Detail,
                          int32_t ObjectType, const std::string& ObjectName, bool Drop) {
  // The first alert with a text wins, so a repeat at another level does not change what
  // ErrorStateExists reports.
  if (AlertMsgExists(Detail))
    return;
  TAlertListItem* item = Add();
  item->AlertType = Level;
  item->Header = Header;
  item->Msg = Detail;
  item->ObjectType = ObjectType;
  item->ObjectName = ObjectName;
  item->IsDrop = Drop;
}

void TAlertList::AddList(const TAlertList* Value) {
  if (!Value)
    return;
  // Counted first, so a list can be appended to itself.
  const int count = Value->Count();
  for (int i = 0; i < count; ++i)
    Add()->Assign(Value->Items(i));
}

void TAlertList::InsertList(const TAlertList* Value) {
  if (!Value)
    return;
  // Counting down makes a list appended to itself end as well: A, B becomes A, B, B, A.
  for (int i = Value->Count() - 1; i >= 0; --i)
    Add()->Assign(Value->Items(i));
}

bool TAlertList::AlertMsgExists(const std::string& Value) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Msg == Value)
      return true;
  return false;
}

bool TAlertList::ErrorStateExists(TErrorStateList ErrorState) const {
  for (int i = 0; i < Count(); ++i)
    if (ErrorState.Contains(Items(i)->AlertType))
      return true;
  return false;
}

} // namespace orv
