#pragma once
// TProjectGroup(s), TServerListItem / TServerList and TProjectListSettings: the groups of the
// project list, the remembered servers of the connection drop-downs, and the list's display
// settings.

#include "core/collection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TProjectList;

ORV_ENUM(TGroupSortStyle, gssFavName, gssGroupName)
ORV_ENUM(TServerClass, scSQLServer, scOracle, scMySQL, scPostgres)

class TProjectGroup : public TCollectionItem {
  ORV_CLASS(TProjectGroup, TCollectionItem)
public:
  TProjectGroup() = default;

  int32_t GroupID = -1;
  std::string GroupName;
  std::string Description;
  bool Expanded = true;
  /// Place among the favourites, 1 for the first; 0 none.
  int32_t Favourite = 0;

  /// The group holds at least one entry.
  bool Active = false;
  int32_t DisplayPosition = 0;

  void Assign(const TPersistent* Source) override;
};

/// One group as a choice list offers it: its name, and the GroupID that choosing it gives.
struct TGroupChoice {
  std::string Name;
  int32_t GroupID = 0;
  bool operator==(const TGroupChoice&) const = default;
};

class TProjectGroups : public TBaseCollection {
  ORV_CLASS(TProjectGroups, TBaseCollection)
public:
  TProjectGroups() : TBaseCollection(TProjectGroup::StaticClass()) {}

  bool CaseSensitive = true;

  /// A group with the next GroupID (the largest + 1, from 0) at the end.
  TProjectGroup* Add();
  TProjectGroup* GetItem(int Index) const { return ItemAs<TProjectGroup>(Index); }
  int ActiveCount() const;
  /// The index of the group with that GroupID, or -1.
  int IDPosInList(int32_t Value) const;
  /// The index of the first group of that name (ASCII case ignored), or -1.
  int IndexOf(const std::string& Name) const;
  /// Appends every group's name with its GroupID, in list order; nil does nothing.
  void ListSet(std::vector<TGroupChoice>* List) const;
  void MakeFavourite(int Index);
  void ClearFavourite(int Index);
  virtual void Sort(TGroupSortStyle SortStyle, bool Ascending);
  void Loaded() override;
};

class TServerListItem : public TCollectionItem {
  ORV_CLASS(TServerListItem, TCollectionItem)
public:
  TServerListItem() = default;

  std::string ServerName;
  TServerClass ServerClass = TServerClass::scSQLServer;
  std::string UserName;
  /// The password in memory; the file holds it only when SavePassword is on.
  std::string Password;
  std::string DatabaseName;
  int32_t Port = 0;
  int32_t Favourite = 0;
  bool SavePassword = false;

  /// What the file holds for Password: nothing unless SavePassword.
  std::string StoredPassword() const { return SavePassword ? Password : std::string(); }
  void SetStoredPassword(const std::string& Value) { Password = Value; }

  void CopyItem(const TServerListItem& Source);
  void Assign(const TPersistent* Source) override;
};

class TServerList : public TCollection {
  ORV_CLASS(TServerList, TCollection)
public:
  TServerList() : TCollection(TServerListItem::StaticClass()) {}

  TServerListItem* Add() { return static_cast<TServerListItem*>(TCollection::Add()); }
  TServerListItem* Insert(int Index) {
    return static_cast<TServerListItem*>(TCollection::Insert(Index));
  }
  TServerListItem* GetItem(int Index) const { return ItemAs<TServerListItem>(Index); }
  /// The first entry of that class and name (ASCII case ignored with IgnoreCase), or -1.
  int IndexOf(const std::string& ServerName, TServerClass ServerClass, bool IgnoreCase) const;
  /// The entry of the indexed server that holds DBText; nil for an index out of range.
  TServerListItem* AddDB(int Index, const std::string& DBText);
  /// The largest Favourite + 1; 0 for an empty list.
  int32_t NextFavourite() const;
  void Favourite(int Index);
  void ClearFavourite(const TServerListItem* Value);
  void DeleteItem(const TServerListItem* Item);
};

class TProjectListSettings : public TPersistent {
  ORV_CLASS(TProjectListSettings, TPersistent)
public:
  TProjectListSettings() = default;

  int32_t SortValue = 0;
  /// One flag character per position, "X" set.
  std::string DisplayFilter = "      ";
  std::string TextFilter;
  /// ID of the last active entry.
  int32_t LastActive = -1;
  bool UseRegEx = false;
  /// The ID the next new entry gets: IDs of deleted projects are never given again, because
  /// layouts, history items and older copies of the list may still name them. Files without
  /// it read as 0, and the list then starts above its highest ID.
  int32_t NextProjectID() const;
  void SetNextProjectID(int32_t Value);
  /// The list whose IDs the mark follows; it gives the value written and takes the value read.
  void SetIDSource(TProjectList* Value) { FIDSource = Value; }

  bool CompareFilter() const { return GetFlag(1); }
  void SetCompareFilter(bool Value) { SetFlag(1, Value); }
  bool SchemaViewFilter() const { return GetFlag(2); }
  void SetSchemaViewFilter(bool Value) { SetFlag(2, Value); }
  bool DataFilter() const { return GetFlag(3); }
  void SetDataFilter(bool Value) { SetFlag(3, Value); }
  bool AllChecked() const { return GetFlag(4); }
  void SetAllChecked(bool Value) { SetFlag(4, Value); }
  bool GroupsOn() const { return GetFlag(5); }
  void SetGroupsOn(bool Value) { SetFlag(5, Value); }

  void Assign(const TPersistent* Source) override;

private:
  bool GetFlag(int Position) const;
  void SetFlag(int Position, bool Value);

  int32_t FNextProjectID = 0;
  TProjectList* FIDSource = nullptr;
};

} // namespace orv
