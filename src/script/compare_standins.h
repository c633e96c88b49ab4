#pragma once
// STAND-IN until the comparison layer lands: the comparison results, the dependency sorter and
// the value-list difference, reduced to what the script framework reads. Replaced by the real
// classes of src/compare/ when they are merged; nothing else may include this file directly
// (use script/compare_links.h).

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/enum_info.h"
#include "core/string_list.h"
#include "model/dependency.h"
#include "project/project_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

ORV_ENUM(TObjectStatus, osSame, osAdded, osDeleted, osModified, osColOrderDiffers)
ORV_ENUM(TChangeKind, ckNone, ckAdd, ckDelete, ckModify)

class TCompareResultGroup;

/// One reference of the sorter's index: Referencing depends on ReferenceName.
struct TDependRefText {
  std::string ReferenceName;
  std::string Referencing;
};

class TCompareResult : public TObject {
public:
  TCompareResult();
  ~TCompareResult() override;

  TObjectStatus Status = TObjectStatus::osSame;
  TObjectStatus GenStatus = TObjectStatus::osSame;
  TBasicObject* Source = nullptr;
  TBasicObject* Target = nullptr;
  bool Selected = false;
  bool ScriptSelected = false;
  TCompareResult* ResultParent = nullptr;
  bool ForceTableRecreate = false;
  bool CheckConstraintModified = false;
  bool ConstraintModified = false;
  bool IndexModified = false;
  bool ColumnModified = false;
  bool SubPropertyModified = false;
  bool DefinitionModified = false;
  bool FKModified = false;
  bool GenRecreate = false;
  bool ForceDropCreate = false;
  bool IsMapped = false;
  bool StopAutoMap = false;
  std::string ModFieldsList;

  /// The sub-result groups (TCompareResultGroup), owned.
  TBaseList& Properties() const { return *FProperties; }
  void Assign(const TCompareResult& Source);

private:
  std::unique_ptr<TBaseList> FProperties;
};

class TCompareResultGroup : public TObject {
public:
  TCompareResultGroup();
  ~TCompareResultGroup() override;

  std::string ObjectType;
  int32_t ObjectTypeID = 0;
  bool Modified = false;
  bool NotSupportedGroup = false;
  bool ColNamesList = false;
  int32_t TotalDifferent = 0;
  /// The results (TCompareResult), owned unless made otherwise.
  TBaseList& Results() const { return *FResults; }
  void CalcTotals();

private:
  std::unique_ptr<TBaseList> FResults;
};

class TCompareResults : public TProjectCompareResults {
public:
  TCompareResults();
  ~TCompareResults() override;

  TBaseList& ResultGroups() const { return *FResultGroups; }
  TStringList LogFile;
  int TotalNotSelected() const;
  std::vector<TResultGroupCounts> CalcGroupTotals() override;

private:
  std::unique_ptr<TBaseList> FResultGroups;
};

/// A dependency sorter that keeps the order of phase and id it is given and holds protected
/// items as steps of its own, placed in the final list before (drops) or after (creates) the
/// last step of their parent.
class TDependSorter2 : public TObject {
public:
  TDependSorter2();
  ~TDependSorter2() override;

  bool Cancel = false;

  void AddCreateList(TList& List) { Take(List, false); }
  void AddDropList(TList& List) { Take(List, true); }
  void AddCreateProtectedItem(TBasicObject* SubItem, TBaseObject* Parent, TDescription Action);
  void AddDropProtectedItem(TBasicObject* SubItem, TBaseObject* Parent, TDescription Action);
  void AddAlterProtectedItem(TBasicObject* SubItem, TBaseObject* Parent,
                             TBasicObject* TargetSubItem, TBaseObject* TargetParent,
                             TDescription Action);
  /// The protected steps of Parent on one side, owned by the sorter.
  std::vector<TDependItem*> ProtectedList(bool IsDrop, const TObject* Parent) const;
  void FinaliseProtectedCreate() {}
  void FinaliseProtectedDrop() {}
  /// Hands every protected step of both sides to Callback: drop side first.
  void ParseProtected(TObject* Manager,
                      const std::function<void(TObject* Manager, TDependItem& Item)>& Callback);
  void ClearProtection() { FProtected.clear(); }
  void MakeCreate() {}
  void MakeDrop() {}
  void SetFinalDependList(TList& List);
  std::vector<TDependRefText> FindDependencies(const std::string& Key, bool Exact) const;
  std::vector<TDependRefText> FindReverseDependencies(const std::string& Key, bool Exact) const;
  int ProtectedCount() const { return static_cast<int>(FProtected.size()); }

  /// Rows a test may add: Referencing depends on ReferenceName (both lower-cased keys).
  std::vector<TDependRefText> References;

private:
  void Take(TList& List, bool IsDrop);
  void AddProtected(bool IsDrop, TBasicObject* SubItem, TBaseObject* Parent,
                    TBasicObject* TargetSubItem, TBaseObject* TargetParent, TDescription Action);

  struct TProtected {
    bool IsDrop;
    std::unique_ptr<TDependItem> Item;
  };
  std::vector<TProtected> FProtected;
  std::vector<TObject*> FHeld;
  bool FHeldDrop = false;
};

/// A sorter over dependency rows; the rows are only kept.
class TDependSorter3 : public TDependSorter2 {
public:
  TDependSorter3(const TBaseList* SourceDependents, const TBaseList* TargetDependents,
                 const TStringList* SchemaList, TLoadType ConvertTo);
};

/// The value-list difference: pairs two lists of names, names compared ignoring case.
class TNewDiff {
public:
  struct TResult {
    TChangeKind Kind = TChangeKind::ckNone;
    int SourcePos = -1;
    int TargetPos = -1;
  };
  void AddItem(const std::string& Source, const std::string& Target);
  void Execute();
  const std::vector<TResult>& Results() const { return FResults; }

private:
  std::vector<std::string> FSource;
  std::vector<std::string> FTarget;
  std::vector<TResult> FResults;
};

} // namespace orv
