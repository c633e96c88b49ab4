/*
 * Declares which fields of groups, remembered servers and list settings are stored, and implements
 * the look-up, ordering and favourite rules on top of them. Look-ups are linear scans over the
 * collection, and lists are changed through the base collection's Add, Insert and Delete. Groups
 * and servers number favourites differently: a group holds a place counted from 1, whereas a
 * server gets a value above the largest in its list. The settings object can be tied to a project
 * list, which then supplies the next project ID in place of the stored number.
 */
#include "project/project_groups.h"

#include "project/project_list.h"

#include "core/text_compare.h"

#include <algorithm>
#include <climits>

namespace orv {

ORV_IMPLEMENT_CLASS(TProjectGroup)
void TProjectGroup::DeclareProperties(TClassBuilder<TProjectGroup>& B) {
  // Active and DisplayPosition are left out here and in Assign, so they are neither stored nor
  // copied; Loaded rebuilds DisplayPosition from the list order.
  B.Field("GroupID", &TProjectGroup::GroupID);
  B.Field("GroupName", &TProjectGroup::GroupName);
  B.Field("Description", &TProjectGroup::Description);
  B.Field("Expanded", &TProjectGroup::Expanded);
  B.Field("Favourite", &TProjectGroup::Favourite);
}

void TProjectGroup::Assign(const TPersistent* Source) {
  // The cast also yields null for a null Source, so a missing or foreign source leaves this group
  // as it was.
  const auto* src = dynamic_cast<const TProjectGroup*>(Source);
  if (!src)
    return;
  GroupID = src->GroupID;
  GroupName = src->GroupName;
  Description = src->Description;
  Expanded = src->Expanded;
  Favourite = src->Favourite;
}

ORV_IMPLEMENT_CLASS(TProjectGroups)
void TProjectGroups::DeclareProperties(TClassBuilder<TProjectGroups>&) {}

TProjectGroup* TProjectGroups::Add() {
  // Starting from 0 makes the first group's ID 1 and keeps the default ID of -1 from counting; IDs
  // 2 and 7 give 8.
  int32_t largest = 0;
  for (int i = 0; i < Count(); ++i)
    largest = std::max(largest, GetItem(i)->GroupID);
  auto* group = static_cast<TProjectGroup*>(TCollection::Add());
  group->GroupID = largest + 1;
  // Count() already includes the new group here, hence the - 1 for its index.
  group->DisplayPosition = Count() - 1;
  return group;
}

int TProjectGroups::ActiveCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    count += GetItem(i)->Active ? 1 : 0;
  return count;
}

int TProjectGroups::IDPosInList(int32_t Value) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->GroupID == Value)
      return i;
  return -1;
}

// Case is ignored here even when CaseSensitive is on; that flag matters to Sort.
int TProjectGroups::IndexOf(const std::string& Name) const {
  const std::string wanted = LowerCaseAscii(Name);
  for (int i = 0; i < Count(); ++i)
    if (LowerCaseAscii(GetItem(i)->GroupName) == wanted)
      return i;
  return -1;
}

void TProjectGroups::ListSet(std::vector<TGroupChoice>* List) const {
  if (!List)
    return;
  for (int i = 0; i < Count(); ++i)
    List->push_back({GetItem(i)->GroupName, GetItem(i)->GroupID});
}

template <class TList> static void MakeFavouriteIn(TList& L, int Index) {
  if (Index < 0 || Index >= L.Count())
    return;
  // Places run from 1 without gaps, so with two favourites already in the list the next one gets
  // 3.
  int32_t favourites = 0;
  for (int i = 0; i < L.Count(); ++i)
    favourites += L.GetItem(i)->Favourite > 0 ? 1 : 0;
  L.GetItem(Index)->Favourite = favourites + 1;
}

template <class TList> static void ClearFavouriteIn(TList& L, int Index) {
  if (Index < 0 || Index >= L.Count())
    return;
  // Read before the loop, because the places above it close up by one: clearing place 2 of 1, 2, 3
  // leaves 1, 0, 2.
  const int32_t cleared = L.GetItem(Index)->Favourite;
  for (int i = 0; i < L.Count(); ++i)
    if (L.GetItem(i)->Favourite > cleared)
      --L.GetItem(i)->Favourite;
  L.GetItem(Index)->Favourite = 0;
}

void TProjectGroups::MakeFavourite(int Index) { MakeFavouriteIn(*this, Index); }
void TProjectGroups::ClearFavourite(int Index) { ClearFavouriteIn(*this, Index); }

static int Sign(int64_t Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); }

// Orders by favourite place first for gssFavName, then by name, then by DisplayPosition, so that
// groups with equal names keep a defined order. Sorting does not renumber DisplayPosition.
void TProjectGroups::Sort(TGroupSortStyle SortStyle, bool Ascending) {
  const bool case_sensitive = CaseSensitive;
  auto by_name = [case_sensitive](const TProjectGroup* A, const TProjectGroup* B) {
    int order = case_sensitive ? Sign(A->GroupName.compare(B->GroupName))
                               : Sign(CompareText(A->GroupName, B->GroupName));
    return order != 0 ? order : Sign(int64_t{A->DisplayPosition} - B->DisplayPosition);
  };
  auto favourite = [](const TProjectGroup* G) {
    // A group that is no favourite holds 0, which would sort ahead of place 1; the largest 32-bit
    // value puts it behind the favourites when ascending. The 64-bit type keeps the subtraction in
    // the comparison from overflowing.
    return G->Favourite == 0 ? int64_t{INT32_MAX} : int64_t{G->Favourite};
  };
  CustomSort(
      [&](TBaseCollection& C, int IA, int IB) {
        const auto* a = C.ItemAs<TProjectGroup>(IA);
        const auto* b = C.ItemAs<TProjectGroup>(IB);
        int order = 0;
        if (SortStyle == TGroupSortStyle::gssFavName)
          order = Sign(favourite(a) - favourite(b));
        if (order == 0)
          order = by_name(a, b);
        // The direction is applied here to the whole result, tie-breaks included, so CustomSort is
        // told to sort ascending; passing Ascending on as well would turn a descending sort round
        // twice.
        return Ascending ? order : -order;
      },
      /*Ascending=*/true);
}

void TProjectGroups::Loaded() {
  for (int i = 0; i < Count(); ++i)
    GetItem(i)->DisplayPosition = i;
}

ORV_IMPLEMENT_CLASS(TServerListItem)
void TServerListItem::DeclareProperties(TClassBuilder<TServerListItem>& B) {
  B.Field("ServerName", &TServerListItem::ServerName);
  B.Field("ServerClass", &TServerListItem::ServerClass);
  B.Field("UserName", &TServerListItem::UserName);
  // Writing goes through StoredPassword, so an entry with SavePassword off writes an empty text.
  // Reading takes the value as it comes and does not depend on SavePassword, which is declared
  // further down.
  B.Prop("Password", &TServerListItem::StoredPassword, &TServerListItem::SetStoredPassword);
  B.Field("DatabaseName", &TServerListItem::DatabaseName);
  B.Field("Port", &TServerListItem::Port);
  B.Field("Favourite", &TServerListItem::Favourite);
  B.Field("SavePassword", &TServerListItem::SavePassword);
}

void TServerListItem::CopyItem(const TServerListItem& Source) {
  ServerName = Source.ServerName;
  ServerClass = Source.ServerClass;
  UserName = Source.UserName;
  // Takes the password in memory rather than StoredPassword, so a copy can still connect when
  // SavePassword is off.
  Password = Source.Password;
  DatabaseName = Source.DatabaseName;
  Port = Source.Port;
  Favourite = Source.Favourite;
  SavePassword = Source.SavePassword;
}

void TServerListItem::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TServerListItem*>(Source))
    CopyItem(*src);
}

ORV_IMPLEMENT_CLASS(TServerList)
void TServerList::DeclareProperties(TClassBuilder<TServerList>&) {}

int TServerList::IndexOf(const std::string& ServerName, TServerClass ServerClass,
                         bool IgnoreCase) const {
  for (int i = 0; i < Count(); ++i) {
    const TServerListItem* item = GetItem(i);
    if (item->ServerClass != ServerClass)
      continue;
    if (IgnoreCase ? LowerCaseAscii(item->ServerName) == LowerCaseAscii(ServerName)
                   : item->ServerName == ServerName)
      return i;
  }
  return -1;
}

// Looks first for an entry with the same server, class and database, then fills the indexed entry
// if its database is empty, and only then inserts a copy. Asking for the same database twice
// therefore adds one entry at most.
TServerListItem* TServerList::AddDB(int Index, const std::string& DBText) {
  if (Index < 0 || Index >= Count())
    return nullptr;
  const TServerListItem* indexed = GetItem(Index);
  for (int i = 0; i < Count(); ++i) {
    TServerListItem* item = GetItem(i);
    if (SameText(item->ServerName, indexed->ServerName) &&
        item->ServerClass == indexed->ServerClass && SameText(item->DatabaseName, DBText))
      return item;
  }
  if (GetItem(Index)->DatabaseName.empty()) {
    GetItem(Index)->DatabaseName = DBText;
    return GetItem(Index);
  }
  TServerListItem* made = Insert(Index);
  // The insertion took over Index and moved the source entry to Index + 1, so the copy has to read
  // from there.
  made->CopyItem(*GetItem(Index + 1));
  made->DatabaseName = DBText;
  return made;
}

int32_t TServerList::NextFavourite() const {
  if (Count() == 0)
    return 0;
  // Reached only with at least one entry, so the start value is always replaced: a list holding
  // only zeros gives 1, and values 0 and 4 give 5.
  int32_t largest = INT32_MIN;
  for (int i = 0; i < Count(); ++i)
    largest = std::max(largest, GetItem(i)->Favourite);
  return largest + 1;
}

void TServerList::Favourite(int Index) {
  if (Index < 0 || Index >= Count())
    return;
  // Fetched once before the loop, so that every entry of the server name, whatever its class or
  // database, shares one value; asking again inside the loop would give each a higher one.
  const int32_t value = NextFavourite();
  const std::string name = GetItem(Index)->ServerName;
  for (int i = 0; i < Count(); ++i)
    if (SameText(GetItem(i)->ServerName, name))
      GetItem(i)->Favourite = value;
}

void TServerList::ClearFavourite(const TServerListItem* Value) {
  if (!Value)
    return;
  // Entries are matched by name, so all databases of the server lose their mark together. The
  // other servers keep their values, as only their relative order counts.
  const std::string name = Value->ServerName;
  for (int i = 0; i < Count(); ++i)
    if (SameText(GetItem(i)->ServerName, name))
      GetItem(i)->Favourite = 0;
}

void TServerList::DeleteItem(const TServerListItem* Item) {
  // Compares addresses, not contents, so a null or unlisted Item removes nothing. The loop ends
  // right after the deletion, since the indexes behind it have shifted.
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i) == Item) {
      Delete(i);
      return;
    }
}

ORV_IMPLEMENT_CLASS(TProjectListSettings)
void TProjectListSettings::DeclareProperties(TClassBuilder<TProjectListSettings>& B) {
  using S = TProjectListSettings;
  B.Field("SortValue", &S::SortValue);
  B.Field("DisplayFilter", &S::DisplayFilter).AsType(TypeInfoAnsiString());
  B.Field("TextFilter", &S::TextFilter);
  B.Field("LastActive", &S::LastActive);
  B.Field("UseRegEx", &S::UseRegEx);
  // Last, so that a reader that knows only the fields above reads the file as before.
  B.Prop("NextProjectID", &S::NextProjectID, &S::SetNextProjectID);
}

int32_t TProjectListSettings::NextProjectID() const {
  // With a list attached its own counter wins, so the value written follows IDs given out since
  // loading; without one, the number last set is returned.
  return FIDSource ? FIDSource->NextID() : FNextProjectID;
}

void TProjectListSettings::SetNextProjectID(int32_t Value) {
  // Kept here as well as handed to the list, so the value is still available when no list is
  // attached.
  FNextProjectID = Value;
  if (FIDSource)
    FIDSource->RaiseNextID(Value);
}

bool TProjectListSettings::GetFlag(int Position) const {
  // Position counts from 1, and a text too short to hold it reads as not set, so a shorter stored
  // filter needs no conversion.
  return static_cast<int>(DisplayFilter.size()) >= Position && DisplayFilter[Position - 1] == 'X';
}

void TProjectListSettings::SetFlag(int Position, bool Value) {
  // Pads a short text with spaces, which read as not set. With the default six spaces nothing
  // grows, and setting position 3 puts the X at index 2.
  if (static_cast<int>(DisplayFilter.size()) < Position)
    DisplayFilter.resize(Position + 1, ' ');
  DisplayFilter[Position - 1] = Value ? 'X' : ' ';
}

void TProjectListSettings::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TProjectListSettings*>(Source);
  if (!src)
    return;
  SortValue = src->SortValue;
  DisplayFilter = src->DisplayFilter;
  TextFilter = src->TextFilter;
  LastActive = src->LastActive;
}

} // namespace orv
