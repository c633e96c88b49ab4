/*
 * Id lookups over hash maps that hold pointers to loaded objects. FindByID fills its per-list
 * indexes as it goes, and Clear drops them together with the object maps.
 */
#include "loader/sqlserver/sql_loaded_ids.h"

#include "core/base_list.h"
#include "core/base_object.h"

namespace orv {

void TSQLLoadedIDs::Clear() {
  FTables.clear();
  FTableTypes.clear();
  FColumns.clear();
  FIndexes.clear();
}

TSQLTable* TSQLLoadedIDs::Table(int32_t ID) const {
  const auto found = FTables.find(ID);
  return found == FTables.end() ? nullptr : found->second;
}

TSQLTable* TSQLLoadedIDs::TableType(int32_t ID) const {
  const auto found = FTableTypes.find(ID);
  return found == FTableTypes.end() ? nullptr : found->second;
}

TColumn* TSQLLoadedIDs::Column(int32_t TableID, int32_t ColumnID) const {
  const auto found = FColumns.find(Key(TableID, ColumnID));
  return found == FColumns.end() ? nullptr : found->second;
}

TBaseObject* TSQLLoadedIDs::FindByID(const TBaseList& List, int32_t ID) {
  auto [slot, added] = FIndexes.try_emplace(&List);
  // A new slot starts with Count -1, so even an empty list gets indexed. Replacing an item at an
  // equal count goes unnoticed unless ForgetIndexes runs first.
  if (added || slot->second.Count != List.Count()) {
    // Lists only grow while the families load; a changed count rebuilds the index.
    slot->second.Items.clear();
    // Of items sharing an id, the first in list order stays.
    for (TObject* item : List)
      if (auto* object = dynamic_cast<TBaseObject*>(item))
        slot->second.Items.try_emplace(object->ID(), object);
    slot->second.Count = List.Count();
  }
  const auto found = slot->second.Items.find(ID);
  return found == slot->second.Items.end() ? nullptr : found->second;
}

} // namespace orv
