#pragma once
// TMapList of TMapItem: a project's map from source-side names (above all schema names) to
// target-side names, looked up in both directions.

#include "core/collection.h"

#include <string>
#include <vector>

namespace orv {

ORV_ENUM(TMapType, mtSchema, mtTable, mtField)
ORV_ENUM(TMapSide, msSource, msTarget)
ORV_ENUM(TMapStyle, msSchemaFilter, msSchemaCompare, msDataCompare)
ORV_ENUM(TMapSortStyle, mssName, mssOwner, mssPos, mssTgtName, mssTgtOwner, mssSelected, mssIndex)

class TMapItem : public TCollectionItem {
  ORV_CLASS(TMapItem, TCollectionItem)
public:
  TMapItem() = default;

  const std::string& SourceName() const { return FSourceName; }
  /// Stores the name; SourceIsNew becomes (name is empty), and an empty name clears SourceID.
  void SetSourceName(const std::string& Value);
  const std::string& TargetName() const { return FTargetName; }
  void SetTargetName(const std::string& Value);

  bool SourceIsNew = true;
  bool TargetIsNew = true;
  TMapType ObjectType = TMapType::mtSchema;
  int32_t SourceBaseType = 0;
  int32_t TargetBaseType = 0;
  /// The entry is the project's default schema pair.
  bool IsDefaultItem = false;
  /// For the default entry: the default pair as "source,target" (the name is spelled so).
  std::string Orignal;

  // Not persisted: whether the name was found on its side, and its row in the editor's lists.
  bool SourceFailed = false;
  bool TargetFailed = false;
  int32_t SourceID = -1;
  int32_t TargetID = -1;

  void Assign(const TPersistent* Source) override;

private:
  std::string FSourceName;
  std::string FTargetName;
};

class TMapList : public TBaseCollection {
  ORV_CLASS(TMapList, TBaseCollection)
public:
  explicit TMapList(TComponent* AOwner = nullptr);

  bool Active() const { return FActive; }
  /// Switching from on to off deletes every entry and turns ApplyAsFilter off.
  void SetActive(bool Value);
  bool ApplyAsFilter = false;
  TMapStyle MapStyle = TMapStyle::msSchemaFilter;
  /// An entry that names only one side still counts.
  bool AllowSingle = true;
  TComponent* Owner() const { return FOwner; }

  TMapItem* Add() { return static_cast<TMapItem*>(TCollection::Add()); }
  TMapItem* GetItem(int Index) const { return ItemAs<TMapItem>(Index); }
  void SetItem(int Index, const TMapItem& Value) { GetItem(Index)->Assign(&Value); }

  /// The target name of the first entry whose source name is SrcValue; SrcValue when none
  /// matches or the list is not active.
  std::string Mapped(const std::string& SrcValue, bool IgnoreCase) const;
  /// The source name of the last entry whose target name is SrcValue; SrcValue when none.
  std::string MappedValue(const std::string& SrcValue, bool IgnoreCase) const;
  /// As Mapped, with double quotes ignored on both sides.
  std::string MappedTargetValue(const std::string& TgtValue, bool IgnoreCase) const;
  /// The mapped schema names of one side, as the entries hold them, in entry order: the
  /// schema entries whose name on that side is given and was found (and, unless AllowSingle,
  /// whose other side is given too).
  std::vector<std::string> SchemaMapNames(TMapSide MapSide) const;
  /// SchemaMapNames upper-cased and comma-separated.
  std::string SchemaMapList(TMapSide MapSide) const;
  /// Whether Value is the default schema of the source (AsTgt off) or target side; true for
  /// an empty list.
  bool IsDefault(const std::string& Value, bool AsTgt) const;
  /// Deletes entries with a new or failed side, unless AllowSingle.
  void RemoveUnmapped();
  /// Deletes entries with a blank name on either side.
  void Validate();
  /// mssName sorts by source name (ordinal, ascending); other styles keep the order.
  void SortList(TMapSortStyle Style, bool Ascending);
  /// Exchanges source and target in every entry.
  void SwapMap();

  void Assign(const TPersistent* Source) override;

private:
  TComponent* FOwner;
  bool FActive = false;
};

} // namespace orv
