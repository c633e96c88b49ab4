/*
 * Keeps the groups of one comparison and answers questions over them by walking the groups and
 * then their results, skipping entries of another class. Difference and selection queries read the
 * results directly, while CalcGroupTotals first makes each group recount. Beside the groups it
 * stores facts found by the run, keyed by object address, and the name map that ScriptMapList
 * prefers over the project's own. Groups and run facts have separate clearing calls, so a caller
 * that resets both needs ClearList and ClearRunFacts.
 */
#include "compare/compare_results.h"

#include "core/diagnostics.h"
#include "core/string_list.h"
#include "model/map_list.h"
#include "project/schema_compare_project.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TCompareResults)
void TCompareResults::DeclareProperties(TClassBuilder<TCompareResults>& B) {
  B.ReadOnly("ResultGroups", &TCompareResults::GetResultGroups);
}

TCompareResults::TCompareResults()
    : FResultGroups(std::make_unique<TBaseList>("", TCompareResultGroup::StaticClass())) {}

TCompareResults::~TCompareResults() {
  if (FResultGroups)
    FResultGroups->Clear();
}

TCompareResultGroup& TCompareResults::AddGroup(std::unique_ptr<TCompareResultGroup> Group) {
  TCompareResultGroup& added = *Group;
  FResultGroups->Add(std::move(Group));
  return added;
}

// The match is exact and case-sensitive, and with duplicate names the earlier group wins.
TCompareResultGroup* TCompareResults::FindGroup(const std::string& ListName) const {
  for (int group_idx = 0; group_idx < FResultGroups->Count(); ++group_idx) {
    TCompareResultGroup* group = Group(group_idx);
    if (group && group->ObjectType() == ListName)
      return group;
  }
  return nullptr;
}

void TCompareResults::SetLogFile(std::unique_ptr<TStringList> Value) { FLogFile = std::move(Value); }

// Needs no earlier CalcTotals, since it asks the results themselves rather than the stored totals.
bool TCompareResults::HasDifference() const {
  if (!FResultGroups)
    return false;
  for (int group_idx = 0; group_idx < FResultGroups->Count(); ++group_idx) {
    const TCompareResultGroup* group = Group(group_idx);
    if (!group || group->NotSupportedGroup)
      continue;
    for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx) {
      const TCompareResult* result = group->Result(result_idx);
      if (result && result->CountsAsDifference())
        return true;
    }
  }
  return false;
}

// Counts differing results in one selection state: with five differences of which three are
// selected, true gives 3 and false gives 2. Results that do not count as a difference are in
// neither number.
int32_t TCompareResults::CountSelected(bool Selected) const {
  if (!FResultGroups)
    return 0;
  int32_t count = 0;
  for (int group_idx = 0; group_idx < FResultGroups->Count(); ++group_idx) {
    const TCompareResultGroup* group = Group(group_idx);
    if (!group || group->NotSupportedGroup)
      continue;
    for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx) {
      const TCompareResult* result = group->Result(result_idx);
      if (result && result->CountsAsDifference() && result->Selected() == Selected)
        ++count;
    }
  }
  return count;
}

bool TCompareResults::ClearList() {
  if (!FResultGroups)
    return false;
  try {
    FResultGroups->Clear();
  } catch (const std::exception&) {
    AddCaughtDiagnostic("compare", "The comparison results could not be cleared");
    return false;
  }
  return true;
}

// Unsupported groups are included with their flag, unlike in the counts above. Entries that are no
// group are skipped, so a position in the returned vector can be lower than the group's index.
std::vector<TResultGroupCounts> TCompareResults::CalcGroupTotals() {
  std::vector<TResultGroupCounts> counts;
  if (!FResultGroups)
    return counts;
  for (int group_idx = 0; group_idx < FResultGroups->Count(); ++group_idx) {
    TCompareResultGroup* group = Group(group_idx);
    if (!group)
      continue;
    group->CalcTotals();
    counts.push_back({group->NotSupportedGroup, group->GetResultCount(), group->TotalSame,
                      group->TotalDifferent, group->TotalModified, group->TotalNotInTarget,
                      group->TotalNotInSource});
  }
  return counts;
}

static std::string FindFact(const std::unordered_map<const TBasicObject*, std::string>& Facts,
                            const TBasicObject* Object) {
  // find is used instead of operator[] so that asking about an unknown object adds no entry.
  auto found = Facts.find(Object);
  return found == Facts.end() ? std::string() : found->second;
}

std::string TCompareResults::MappedTablespace(const TBasicObject* Object) const {
  return FindFact(FMappedTablespaces, Object);
}

void TCompareResults::SetMappedTablespace(const TBasicObject* Object, std::string Value) {
  FMappedTablespaces[Object] = std::move(Value);
}

bool TCompareResults::TableMustRecreate(const TBasicObject* Table) const {
  auto found = FTableFlags.find(Table);
  return found != FTableFlags.end() && found->second.MustRecreate;
}

bool TCompareResults::TableHasColDiff(const TBasicObject* Table) const {
  auto found = FTableFlags.find(Table);
  return found != FTableFlags.end() && found->second.HasColDiff;
}

void TCompareResults::SetTableFlags(const TBasicObject* Table, bool MustRecreate,
                                    bool HasColDiff) {
  // operator[] starts an unknown table with both flags false. The calls then merge: (true, false)
  // followed by (false, true) leaves both set.
  TTableFlags& flags = FTableFlags[Table];
  flags.MustRecreate = flags.MustRecreate || MustRecreate;
  flags.HasColDiff = flags.HasColDiff || HasColDiff;
}

void TCompareResults::SetRunMapList(std::unique_ptr<TMapList> Value) {
  FRunMapList = std::move(Value);
}

// Pointers obtained from RunMapList dangle after this, because the map is freed here.
void TCompareResults::ClearRunFacts() {
  FMappedTablespaces.clear();
  FTableFlags.clear();
  FPermissionsCompared = true;
  FRunMapList.reset();
}

const TMapList* ScriptMapList(const TBaseProject* Project) {
  if (!Project)
    return nullptr;
  // Falls through to the project's list at the first step that fails: another kind of project,
  // results of another class, or no run map.
  if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(Project))
    if (const auto* results = dynamic_cast<const TCompareResults*>(compare->CompareResults()))
      if (const TMapList* run_map = results->RunMapList())
        return run_map;
  return Project->MapList();
}

} // namespace orv
