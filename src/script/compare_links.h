#pragma once
// The comparison layer's classes that the script framework builds on: the comparison results,
// the dependency sorters and the value-list difference; and the two accessors through which a
// script run reaches the compared objects it registers steps for and marks for a rebuild.

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "compare/depend_sorter.h"
#include "compare/graph_depend_sorter.h"
#include "compare/value_list_diff.h"

namespace orv {

// The results keep their objects read-only; the script run owns the schemas for the length of
// the command and writes its marks (Keep, TargetName, ReverseName, ...) on them.
inline TBasicObject* SourceOf(const TCompareResult& Result) {
  return const_cast<TBasicObject*>(Result.Source());
}
inline TBasicObject* TargetOf(const TCompareResult& Result) {
  return const_cast<TBasicObject*>(Result.Target());
}

/// Calls Fn for every sub-result in Groups (a result's property groups), group by group; only
/// in the groups of GroupType when one is given (compared exactly).
template <class F>
void ForEachSubResult(const TBaseList& Groups, F Fn, const char* GroupType = nullptr) {
  for (TObject* object : Groups)
    if (auto* group = dynamic_cast<TCompareResultGroup*>(object))
      if (!GroupType || group->ObjectType() == GroupType)
        for (TObject* item : group->Results())
          if (auto* sub = dynamic_cast<TCompareResult*>(item))
            Fn(*sub);
}

/// Calls Fn for every sub-result of Result, group by group.
template <class F> void ForEachSubResult(TCompareResult& Result, F Fn) {
  ForEachSubResult(Result.Properties(), Fn);
}

} // namespace orv

namespace orv {

// Protected items need both the sub-item and its parent; a request without either is dropped
// here instead of tripping the sorter's assertion.
inline void ProtectCreate(TDependSorter2* Sorter, TBasicObject* SubItem, TBaseObject* Parent,
                          TDescription Action) {
  if (Sorter && SubItem && Parent)
    Sorter->AddCreateProtectedItem(SubItem, Parent, Action);
}
inline void ProtectDrop(TDependSorter2* Sorter, TBasicObject* SubItem, TBaseObject* Parent,
                        TDescription Action) {
  if (Sorter && SubItem && Parent)
    Sorter->AddDropProtectedItem(SubItem, Parent, Action);
}
inline void ProtectAlter(TDependSorter2* Sorter, TBasicObject* SubItem, TBaseObject* Parent,
                         TBasicObject* TargetSubItem, TBaseObject* TargetParent,
                         TDescription Action) {
  if (Sorter && SubItem && Parent)
    Sorter->AddAlterProtectedItem(SubItem, Parent, TargetSubItem, TargetParent, Action);
}

} // namespace orv
