#pragma once
// TDependSorter2: the base of the dependency sorters that order one side's script steps: object
// keys, the grouping of steps into one result per object, exclusions, protected items, the
// reference lookups and the final list handed back to the caller. Its own ordering is the level
// ordering; TDependSorter3 (graph_depend_sorter.h) replaces it.

#include "core/core_types.h"
#include "core/rtti.h"
#include "model/dependency.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv {

class TBaseList;
class TStringList;

/// A step rule that keeps matching steps out of the ordering: early ones run before every
/// ordered step, late ones after.
struct TExclusion {
  const TClass* ExcludeClass = nullptr;
  TDescription ExcludeCreateAction = TDescription::tdNone;
  TDescription ExcludeDropAction = TDescription::tdNone;
  bool IgnoreActions = false;
  bool IsEarly = false;
};
using TExclusions = std::vector<TExclusion>;

/// The sorter's own references, valid while the sorter lives.
using TDependReferences = std::vector<const TDependReference*>;

/// Called once per protected item with the script manager and the item.
using TDependParser = std::function<void(TObject* AScriptMgr, TDependItem& Item)>;

/// Misuse of the sorter by its caller (a protection call with objects of the wrong kind).
class EDependSorterAssertion : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

/// The steps of one object as the sorter groups them. OpeningStep is the step that made the
/// result: its action is the result's DepAction and its objects represent the result.
class TDependSortResult : public TDependResult {
public:
  TDependItem* OpeningStep = nullptr;
};

/// The caller's owning list of steps.
using TDependItemList = std::vector<std::unique_ptr<TDependItem>>;

class TDependSorter2 : public TObject {
public:
  using TResultList = std::vector<std::unique_ptr<TDependSortResult>>;

  /// SourceDependents and TargetDependents are lists of TDependency rows, or nullptr. A create
  /// sorter gets the source rows only, a drop sorter the target rows only.
  TDependSorter2(const TBaseList* SourceDependents, const TBaseList* TargetDependents,
                 const TStringList* SchemaList, TLoadType ConvertTo);
  ~TDependSorter2() override;
  TDependSorter2(const TDependSorter2&) = delete;
  TDependSorter2& operator=(const TDependSorter2&) = delete;

  // ---- Filling and ordering ----------------------------------------------------------------
  void AddExclusion(const TClass& AClass, TDescription AsCreate, TDescription AsDrop,
                    bool IgnoreAction, bool IsEarly);
  /// Groups every step of AList into the create-side (drop-side) results; AList is unchanged
  /// and keeps owning its steps.
  void AddCreateList(const TDependItemList& AList);
  void AddDropList(const TDependItemList& AList);
  /// Places one step; steps without actions or key stay unplaced. Always true.
  bool AddToList(TDependItem* Item, bool IsDrop);
  /// Orders the create-side (drop-side) results into FinalList.
  virtual void MakeCreate();
  virtual void MakeDrop();
  /// Rewrites AList in the final order: the ordered steps (including the finalised protected
  /// items, whose ownership passes to AList), then every step of AList that was not placed, in
  /// its original order, each with a diagnostic line. After a cancelled ordering AList is left
  /// as it was.
  void SetFinalDependList(TDependItemList& AList);

  // ---- Protected items ---------------------------------------------------------------------
  /// Throws EDependSorterAssertion when ASubItem is no TBasicObject or Item no TBaseObject; a
  /// second registration of the same sub-item and action changes nothing.
  void AddCreateProtectedItem(TObject* ASubItem, TObject* Item, TDescription Action);
  void AddDropProtectedItem(TObject* ASubItem, TObject* Item, TDescription Action);
  void AddAlterProtectedItem(TObject* ASubItem, TObject* Item, TObject* ATargetSubItem,
                             TObject* TargetItem, TDescription Action);
  void RemoveAllProtectionCreate(const TObject* Item);
  void RemoveAllProtectionDrop(const TObject* Item);
  /// The protected items of ParentObject in registration order (the sorter's own list, refilled
  /// by each call); empty when ParentObject is nullptr.
  const std::vector<TDependItem*>& ProtectedList(bool IsFromDrop, const TObject* ParentObject);
  void ParseProtected(TObject* AScriptMgr, const TDependParser& ParseCallback);
  /// Places every protected item on that side; the sorter keeps owning them until
  /// SetFinalDependList hands them to the caller's list.
  void FinaliseProtectedCreate();
  void FinaliseProtectedDrop();
  void ClearProtection();
  int ProtectedCount() const { return static_cast<int>(FProtectedItems.size()); }
  const TDependItem& ProtectedItem(int Index) const { return *FProtectedItems.at(Index); }

  // ---- Lookups -----------------------------------------------------------------------------
  /// The references whose Referencing equals AKey (in the reference lists' name form): the
  /// objects that must come before AKey on that side. Empty when nothing matches.
  TDependReferences FindReverseDependencies(const std::string& AKey, bool IsFromDrop) const;
  /// The references whose ReferenceName equals AKey on that side, whichever ordering runs: on
  /// the drop side the objects AKey references, on the create side the objects that reference
  /// AKey. WithSort changes nothing.
  TDependReferences FindDependencies(const std::string& AKey, bool IsFromDrop,
                                     bool WithSort) const;

  // ---- Keys --------------------------------------------------------------------------------
  /// Lower case (unless CaseSensitive) by the same rule as the reference names, with the
  /// quoting characters of DBType removed; empty stays empty.
  std::string NormaliseKey(std::string_view Text) const;
  /// Lower case by the rule every key and reference name share.
  static std::string FoldName(std::string_view Text);
  std::string CreateKey(const TDependItem& Item) const;
  std::string DropKey(const TDependItem& Item) const;

  // ---- Properties --------------------------------------------------------------------------
  /// The side's results in order of first appearance (owned until published).
  const TResultList& CreateList() const { return FCreate.Owned; }
  const TResultList& DropList() const { return FDrop.Owned; }
  const TResultList& FinalList() const { return FSortedList; }
  const std::vector<std::unique_ptr<TDependReference>>& CreateDepList() const {
    return FSourceDepend;
  }
  const std::vector<std::unique_ptr<TDependReference>>& DropDepList() const {
    return FTargetDepend;
  }
  const TExclusions& Exclusions() const { return FExclusions; }
  /// Excluded results in the order they were excluded (owned until published).
  const TResultList& ExclusionList() const { return FExclusionList; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  TLoadType DBType() const { return FDBType; }
  void SetDBType(TLoadType Value) { FDBType = Value; }
  int MaxCircRef() const { return FMaxCircRef; }
  /// May be set from another thread; the orderings stop when they see it.
  bool Cancel() const { return FCancel.load(); }
  void SetCancel(bool Value) { FCancel.store(Value); }
  /// The lines the latest ordering and SetFinalDependList wrote.
  const std::vector<std::string>& Diagnostics() const { return FDiagnostics; }

protected:
  /// One side's results: owned in order of first appearance, found by key.
  struct TSide {
    TResultList Owned;
    std::unordered_map<std::string, TDependSortResult*> ByKey;
    /// Drops the results without publishing them.
    void Clear();
  };

  TSide& Side(bool IsDrop) { return IsDrop ? FDrop : FCreate; }
  /// Ties of the orderings: the folded keys compared ordinally, never by the user's locale.
  static int CompareKeys(std::string_view A, std::string_view B);
  /// FinalList's order: DependSort numerically, then key.
  static bool ResultLess(const TDependSortResult& A, const TDependSortResult& B);
  void SortFinalList();

  // The level ordering of this class.
  void ScanCreate();
  void ScanDrop();
  void KeyScanNew(TDependSortResult& R);
  std::vector<TDependSortResult*> FindDepend(const std::string& AKey, int Depth, bool IsDrop);
  void PropagateLevels(TDependSortResult& R, int Depth, bool IsDrop);
  void ReorderBySourceDependencies();
  void PublishLevels(bool IsDrop);
  std::vector<TDependSortResult*> ScanOrder(bool IsDrop) const;

  TSide FDrop;
  TSide FCreate;
  std::unordered_map<std::string, TDependSortResult*> FActiveList;
  TResultList FSortedList;
  TResultList FExclusionList;
  TExclusions FExclusions;
  std::vector<std::unique_ptr<TDependItem>> FProtectedItems;
  /// FProtectedItems by the sub-item each protects on the create side (SrcDepend) and on the
  /// drop side (TgtDepend), so that a registration looks only at its own sub-item's items.
  std::unordered_map<const TObject*, std::vector<const TDependItem*>> FProtectedBySource;
  std::unordered_map<const TObject*, std::vector<const TDependItem*>> FProtectedByTarget;
  /// Protected items handed to the results by a Finalise call, owned until SetFinalDependList.
  std::vector<std::unique_ptr<TDependItem>> FHandedProtected;
  std::vector<TDependItem*> FMergeProtected;
  std::vector<std::unique_ptr<TDependReference>> FSourceDepend;
  std::vector<std::unique_ptr<TDependReference>> FTargetDepend;
  std::vector<const TDependReference*> SortedWorkList;
  /// Each side's references by ReferenceName, built once: the lookup by ReferenceName must not
  /// depend on the level ordering having filled SortedWorkList, which the graph sorter never does.
  std::vector<const TDependReference*> FSourceByName;
  std::vector<const TDependReference*> FTargetByName;
  std::unordered_set<std::string> KeyScanList;
  std::vector<std::string> FindDepList;
  int FMaxCircRef = 3;
  const TStringList* FSchemaList = nullptr;
  bool FCaseSensitive = false;
  TLoadType FDBType = TLoadType::ltSQLServer;
  std::atomic<bool> FCancel{false};
  /// Set when an ordering was cancelled: SetFinalDependList then leaves the caller's list.
  bool FCancelled = false;
  std::vector<std::string> FDiagnostics;

private:
  std::vector<std::unique_ptr<TDependReference>> BuildReferences(const TBaseList* Dependents,
                                                                 bool FromTarget) const;
  bool IsExcluded(const TDependItem& Item, bool IsDrop, const TExclusion*& Rule) const;
  bool IsProtected(const TObject* ASubItem, TDescription Action, bool IsDrop) const;
  TDependItem& AppendProtected(std::unique_ptr<TDependItem> Item);
  void IndexProtected(const TDependItem& Item);
  void ClearProtectedIndex();
  void FinaliseProtected(bool IsDrop);
  void RemoveProtection(const TObject* Item, bool IsDrop);
};

} // namespace orv
