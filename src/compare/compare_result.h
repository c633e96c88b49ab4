#pragma once
// TCompareResult: one compared object pair, its status and flags; TObjectStatus and its texts.

#include "core/base_list.h"
#include "core/rtti.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TBasicObject;
class TCompareResultGroup;

/// Outcome of comparing one object pair. osAdded: only the target holds it; osDeleted: only the
/// source holds it.
ORV_ENUM(TObjectStatus, osSame, osAdded, osDeleted, osModified, osColOrderDiffers)

/// The filter word of a status ("Same", "Different", ...); "ERROR - NO STATUS" for a value outside
/// the enumeration.
std::string ObjectStatusText(TObjectStatus Status);
/// The report text of a status ("Equal", "Modified", ...); empty outside the enumeration.
std::string ObjectStatusName(TObjectStatus Status);

class TCompareResult : public TPersistent {
  ORV_CLASS(TCompareResult, TPersistent)
public:
  TCompareResult();
  ~TCompareResult() override;

  TObjectStatus Status() const { return FStatus; }
  void SetStatus(TObjectStatus Value) { FStatus = Value; }
  const TBasicObject* Source() const { return FSource; }
  /// Sets the source object; properties already marked changed keep their names when the new
  /// source is of another class (std::logic_error when it has no such property).
  void SetSource(const TBasicObject* Value);
  const TBasicObject* Target() const { return FTarget; }
  void SetTarget(const TBasicObject* Value) { FTarget = Value; }
  bool Selected() const { return FSelected; }
  /// Only stores the choice.
  void SetSelected(bool Value) { FSelected = Value; }
  /// The sub-groups (columns, indexes, ... of a table); shared with another result when
  /// IsACopy is set.
  TBaseList& Properties() const { return *FProperties; }
  TBaseList* GetProperties() const { return FProperties; }
  /// Appends a sub-group and makes this result its parent's owner.
  TCompareResultGroup& AddGroup(std::unique_ptr<TCompareResultGroup> Group);
  /// Shares Other's Properties list; this result then never frees it.
  void ShareProperties(TCompareResult& Other);

  TCompareResult* ResultParent() const { return FResultParent; }
  void SetResultParent(TCompareResult* Value) { FResultParent = Value; }

  // The properties whose values differ: slots of the source's published properties.
  /// Notes that Prop, a published property of the source's class, differs; throws
  /// std::logic_error when there is no source or its class has no such property.
  void MarkChanged(const TPropInfo& Prop);
  /// MarkChanged for the source's published property of that name (ASCII case ignored).
  void MarkChanged(std::string_view PropName);
  /// Whether the source's published property of that name (ASCII case ignored) differs.
  bool Changed(std::string_view PropName) const;
  /// Whether any property differs.
  bool AnyChanged() const { return !FChanged.empty(); }
  /// Whether the named property differs and no other does.
  bool OnlyChanged(std::string_view PropName) const;
  /// The properties that differ, in the source class's declared order.
  std::vector<const TPropInfo*> ChangedProperties() const;
  /// The names of the properties that differ, each followed by a comma, as reports show them.
  std::string ModFieldsList() const;
  TObjectStatus GenStatus() const { return FGenStatus; }
  void SetGenStatus(TObjectStatus Value) { FGenStatus = Value; }
  bool IsACopy() const { return FIsACopy; }

  /// The report text of Status; empty for a value outside the enumeration.
  std::string StatusName() const { return ObjectStatusName(FStatus); }
  /// Whether this result counts as a difference: Status or GenStatus not osSame, and Status not
  /// osColOrderDiffers.
  bool CountsAsDifference() const;

  /// Copies the pair, status and flags of another TCompareResult; anything else is ignored.
  void Assign(const TPersistent* Source) override;

  bool ForceTableRecreate = false;
  bool CheckConstraintModified = false;
  bool ConstraintModified = false;
  bool IndexModified = false;
  bool ColumnModified = false;
  bool SubPropertyModified = false;
  bool DefinitionModified = false;
  bool ScriptSelected = false;
  bool GenRecreate = false;
  bool ForceDropCreate = false;
  bool IsComputedAlter = false;
  bool IsMapped = false;
  bool FKModified = false;
  bool StopAutoMap = false;

private:
  TObjectStatus FStatus = TObjectStatus::osSame;
  TObjectStatus FGenStatus = TObjectStatus::osSame;
  const TBasicObject* FSource = nullptr;
  const TBasicObject* FTarget = nullptr;
  bool FSelected = false;
  bool FIsACopy = false;
  std::unique_ptr<TBaseList> FOwnProperties;
  TBaseList* FProperties = nullptr; // FOwnProperties, or a shared list when IsACopy
  TCompareResult* FResultParent = nullptr;
  std::vector<uint16_t> FChanged; // ascending slots in the source's PublishedProperties()
};

} // namespace orv
