#pragma once
// TAlertList: the alerts (messages with a level) that loaders, comparisons and script makers
// raise while they work, shown to the user after a command.

#include "core/base_object.h"
#include "core/collection.h"
#include "core/core_types.h"

#include <string>

namespace orv {

class TAlertListItem : public TCollectionItem {
  ORV_CLASS(TAlertListItem, TCollectionItem)
public:
  TAlertListItem() = default;

  std::string Header;
  /// The alert text.
  std::string Msg;
  /// A TObjectType ordinal, or -1 when the alert concerns no object.
  int32_t ObjectType = -1;
  std::string ObjectName;
  TErrorState AlertType = TErrorState::esIgnore;
  /// The alert concerns a drop.
  bool IsDrop = false;

  /// Copies the six alert fields from another alert; anything else is ignored.
  void Assign(const TPersistent* Source) override;
};

class TAlertList : public TCollection {
  ORV_CLASS(TAlertList, TCollection)
public:
  /// An empty list; Owner is kept, not owned.
  explicit TAlertList(TComponent* Owner = nullptr);

  TComponent* Owner() const { return FOwner; }
  TAlertListItem* Items(int Index) const { return ItemAs<TAlertListItem>(Index); }
  /// A new alert with the defaults, appended.
  TAlertListItem* Add() { return static_cast<TAlertListItem*>(TCollection::Add()); }

  /// Appends an alert unless one with exactly this message text exists already, whatever its
  /// level or header: a repeated message is dropped silently.
  void AddAlert(TErrorState Level, const std::string& Header, const std::string& Detail,
                int32_t ObjectType, const std::string& ObjectName, bool Drop);
  /// Appends a copy of each of Value's alerts, in order.
  void AddList(const TAlertList* Value);
  /// Appends copies of Value's alerts in reverse order, last first.
  void InsertList(const TAlertList* Value);
  /// Whether an alert has exactly this message text (case-sensitive).
  bool AlertMsgExists(const std::string& Value) const;
  /// Whether any alert's level is in the set.
  bool ErrorStateExists(TErrorStateList ErrorState) const;

private:
  TComponent* FOwner;
};

} // namespace orv
