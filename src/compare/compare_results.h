#pragma once
// TCompareResults: the result set of one schema comparison, and what the run leaves for the
// script writers (mapped tablespaces, substituted owners), keyed by object.

#include "compare/compare_result_group.h"
#include "project/project_types.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace orv {

class TBaseProject;
class TMapList;
class TStringList;

class TCompareResults : public TPersistent, public TProjectCompareResults {
  ORV_CLASS(TCompareResults, TPersistent)
public:
  TCompareResults();
  ~TCompareResults() override;

  TBaseList* GetResultGroups() const { return FResultGroups.get(); }
  TBaseList& ResultGroups() const { return *FResultGroups; }
  TCompareResultGroup& AddGroup(std::unique_ptr<TCompareResultGroup> Group);
  /// The group at Index; nullptr when the entry is no group.
  TCompareResultGroup* Group(int Index) const {
    return FResultGroups->As<TCompareResultGroup>(Index);
  }
  /// The first group whose ObjectType is ListName; nullptr when none.
  TCompareResultGroup* FindGroup(const std::string& ListName) const;

  /// The lines of the difference log, when the comparison wrote one; nullptr otherwise.
  TStringList* LogFile() const { return FLogFile.get(); }
  void SetLogFile(std::unique_ptr<TStringList> Value);

  /// True at the first result (groups not NotSupportedGroup) that counts as a difference.
  bool HasDifference() const;
  int32_t TotalSelected() const { return CountSelected(/*selected=*/true); }
  int32_t TotalNotSelected() const { return CountSelected(/*selected=*/false); }
  /// Frees every group; false when there is no groups list or freeing failed.
  bool ClearList();

  std::vector<TResultGroupCounts> CalcGroupTotals() override;

  // What the run found for the script writers, keyed by the compared object.
  /// The tablespace the name-map checks mapped an object's tablespace to; empty when none.
  std::string MappedTablespace(const TBasicObject* Object) const;
  void SetMappedTablespace(const TBasicObject* Object, std::string Value);
  /// Whether a column change of the table forces a rebuild, as the run found.
  bool TableMustRecreate(const TBasicObject* Table) const;
  /// Whether some column of the table differs, as the run found.
  bool TableHasColDiff(const TBasicObject* Table) const;
  /// Records the table's flags; a flag once set stays set.
  void SetTableFlags(const TBasicObject* Table, bool MustRecreate, bool HasColDiff);
  /// Whether the run compared permissions (the options may leave them out): a script writer
  /// writes no permission statement when they were not compared. True until a run says.
  bool PermissionsCompared() const { return FPermissionsCompared; }
  void SetPermissionsCompared(bool Value) { FPermissionsCompared = Value; }
  /// The name map the run compared through: the project's, less the items whose owners the
  /// run found gone (the project's own list keeps them, as the user saved it). nullptr when no
  /// run has completed or the project has no map list.
  const TMapList* RunMapList() const { return FRunMapList.get(); }
  void SetRunMapList(std::unique_ptr<TMapList> Value);
  /// Forgets the run-local facts (kept apart from ClearList, which only frees groups).
  void ClearRunFacts();

private:
  int32_t CountSelected(bool Selected) const;

  std::unique_ptr<TBaseList> FResultGroups;
  std::unique_ptr<TStringList> FLogFile;
  std::unique_ptr<TMapList> FRunMapList;
  std::unordered_map<const TBasicObject*, std::string> FMappedTablespaces;
  struct TTableFlags {
    bool MustRecreate = false;
    bool HasColDiff = false;
  };
  std::unordered_map<const TBasicObject*, TTableFlags> FTableFlags;
  bool FPermissionsCompared = true;
};

/// The name map a script of Project's comparison maps owners through: the one its last
/// completed run compared through, so that a mapping the run ignored (and said so) is ignored
/// by the script too; the project's own list when no run has left one.
const TMapList* ScriptMapList(const TBaseProject* Project);

} // namespace orv
