#pragma once
// TDepender: the step list of a synchronisation script and the operations that add, query and
// trim steps, shared by the script manager and every per-object writer; with the alert
// channel, the cancel flag and the two dependency sorters that order drops and creates.

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/core_types.h"
#include "core/string_list.h"
#include "model/dependency.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class TDependSorter2;
using TDependItemList = std::vector<std::unique_ptr<TDependItem>>;

class TDepender : public TPersistent {
public:
  TDepender();
  ~TDepender() override;

  /// The step list (not owned); nil until the owner assigns one.
  TBaseList* DependentList() const { return FDependentList; }
  void SetDependentList(TBaseList* Value);
  TAlertList* Alerts() const { return FAlerts; }
  /// Nil is ignored: a depender once given an alert list keeps one.
  void SetAlerts(TAlertList* Value) {
    if (Value)
      FAlerts = Value;
  }
  /// Forgets the alert list (its owner is about to free it or has taken it elsewhere).
  void DetachAlerts() { FAlerts = nullptr; }
  TBaseList* TargetDependents() const { return FTargetDependents; }
  void SetTargetDependents(TBaseList* Value) { FTargetDependents = Value; }
  TBaseList* SourceDependents() const { return FSourceDependents; }
  void SetSourceDependents(TBaseList* Value) { FSourceDependents = Value; }
  bool HasStopDDLTrigger() const { return FHasStopDDLTrigger; }
  TLoadType CvtTo() const { return FCvtTo; }
  void SetCvtTo(TLoadType Value) { FCvtTo = Value; }
  int32_t IsMemType() const { return FIsMemType; }
  virtual void SetIsMemType(int32_t Value) { FIsMemType = Value; }
  bool RemovedStartDDL() const { return FRemovedStartDDL; }
  void SetRemovedStartDDL(bool Value) { FRemovedStartDDL = Value; }
  bool CancelScript() const { return FCancelScript.load(); }
  /// True also stops both sorters.
  void SetCancelScript(bool Value);
  TDependSorter2* DependSortCreate() const { return FDependSortCreate; }
  TDependSorter2* DependSortDrop() const { return FDependSortDrop; }

  /// Assembles the script; nothing at this level.
  virtual void GoMakeScripts() {}

  /// Adds one step unless an equal one (objects by identity, both phases, UseTarget) exists.
  /// Nothing without a step list.
  void NewScript(TBasicObject* Source, TBaseObject* SourceParent, TBasicObject* Target,
                 TBaseObject* TargetParent, TDescription DropAction, TDescription CreateAction,
                 bool CreateFromTarget);
  void NewCreateScript(TBasicObject* Source, TBaseObject* SourceParent, TDescription CreateAction);
  void NewDropScript(TBasicObject* Target, TBaseObject* TargetParent, TDescription DropAction);
  /// A create-only step, also held back in the DDL list for the end of the script.
  void NewCreateDDL(TBasicObject* Source, TBaseObject* SourceParent, TDescription CreateAction);

  /// Index of the first step whose object (and parent, when given) on the chosen side match;
  /// -1 when none or without a step list.
  int ObjInActionList(const TBasicObject* AObj, const TBaseObject* AParent, bool InTgt) const;
  bool ObjExistsForAction(const TBaseObject* AObject, TDescription AAction) const;
  /// True when no step has AAction on the chosen side, and without a step list.
  bool IsActionUnique(TDescription AAction, bool AsCreate) const;
  bool IsDropActionUnique(TDescription AAction) const { return IsActionUnique(AAction, false); }
  bool IsCreateActionUnique(TDescription AAction) const { return IsActionUnique(AAction, true); }
  /// Removes every step whose source or target parent is AParent, except table rebuilds.
  void ChangeScript(const TBaseObject* AParent);
  /// Removes steps from the end until BackToItem remain.
  void ResetDependent(int BackToItem);

  /// Hands the alert to the alert list; a failure is swallowed, nothing without a list.
  void AddAlert(TErrorState Level, const std::string& Header, const std::string& Detail,
                int32_t ObjectType, const std::string& ObjectName, bool Drop);
  /// A statement that could not be written (Error says why) and is left out: a critical
  /// "Not Scripted" alert naming the object, so that the script reads as incomplete. Without an
  /// alert list the line goes to the run's log.
  void AlertNotWritten(const std::string& Statement, const std::string& ObjectName,
                       const std::exception& Error);
  void ClearAlerts();

  /// Sorts steps by the phase of their side, ties by ID; then that side's dependency rows.
  void SortUsingDependencies(TList& AList, bool IsDrop);
  /// Hands one side to its sorter and takes the final order back.
  void SortCreateSide(TDependItemList& AList);
  void SortDropSide(TDependItemList& AList);

  /// For an index Target, the index of SourceTable with the same name ignoring case.
  TBasicObject* FindSourceObject(const TBasicObject* Target, const TBaseObject* SourceTable) const;

protected:
  void SetHasStopDDLTrigger(bool Value) { FHasStopDDLTrigger = Value; }
  void SetSorters(TDependSorter2* Create, TDependSorter2* Drop) {
    FDependSortCreate = Create;
    FDependSortDrop = Drop;
  }
  /// Drops the duplicate index after the step list changed outside NewScript.
  void InvalidateStepIndex() { FIndexedList = nullptr; }
  /// Holds the step back in the DDL list, written after every create once DDL triggers are
  /// switched on again; a step already held is not held twice.
  void HoldForDDLRestart(TDependItem& Item);

  std::unique_ptr<TBaseList> FDependFKs;
  std::unique_ptr<TBaseList> FDependCats;
  std::unique_ptr<TList> DropList;
  std::unique_ptr<TList> CreateList;
  std::unique_ptr<TList> DDLList;
  std::unique_ptr<TStringList> AScript;

private:
  struct TStepKey {
    const void* Objects[4];
    int32_t Drop;
    int32_t Create;
    bool UseTarget;
    bool operator==(const TStepKey& Other) const;
  };
  struct TStepKeyHash {
    std::size_t operator()(const TStepKey& Key) const;
  };
  static TStepKey KeyOf(const TDependItem& Item);
  void EnsureStepIndex();

  TBaseList* FDependentList = nullptr;
  /// Warns when the sorter of a side had to leave out a dependency it could not keep.
  void ReportSortFailure(const TDependSorter2& Sorter, bool IsDrop);
  TAlertList* FAlerts = nullptr;
  TBaseList* FTargetDependents = nullptr;
  TBaseList* FSourceDependents = nullptr;
  bool FHasStopDDLTrigger = false;
  TLoadType FCvtTo = TLoadType::ltSQLServer;
  int32_t FIsMemType = 0;
  bool FRemovedStartDDL = false;
  // Set from the main thread while the worker polls it.
  std::atomic<bool> FCancelScript{false};
  TDependSorter2* FDependSortCreate = nullptr;
  TDependSorter2* FDependSortDrop = nullptr;

  // Steps by their seven values, so that the duplicate test of NewScript costs no scan.
  std::unordered_map<TStepKey, int, TStepKeyHash> FStepIndex;
  const TBaseList* FIndexedList = nullptr;
  int FIndexedCount = 0;
};

/// The identifier of a phase for messages; an unnamed phase gives its ordinal.
std::string DescriptionToText(TDescription Value);
/// Whether Value is one of Values.
bool IntegerInList(int64_t Value, std::initializer_list<int64_t> Values);

} // namespace orv
