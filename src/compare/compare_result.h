#pragma once
// TCompareResult: one compared object pair, its status and flags; TObjectStatus and its texts.

#include "core/base_list.h"
#include "core/rtti.h"

#include <memory>
#include <string>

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
  void SetSource(const TBasicObject* Value) { FSource = Value; }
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
  const std::string& ModFieldsList() const { return FModFieldsList; }
  void SetModFieldsList(std::string Value) { FModFieldsList = std::move(Value); }
  /// Appends a differing property's name followed by a comma.
  void AddModField(const std::string& PropName) { FModFieldsList += PropName + ","; }
  /// Whether PropName followed by a comma occurs in ModFieldsList.
  bool HasModField(const std::string& PropName) const;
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
  std::string FModFieldsList;
};

} // namespace orv
