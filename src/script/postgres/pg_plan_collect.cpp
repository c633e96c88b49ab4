/*
 * Builds the sorted object lists of a plan and orders views for creation. The constructor runs
 * each model list through Collect, which checks classes and applies the selection, then through a
 * sorter that suits the kind. ViewsInDependencyOrder works separately on a view list: it turns
 * name-based dependencies into a matrix and repeatedly emits the first view with nothing left to
 * wait for. The vectors hold plain pointers to the model's own objects, so the model must outlive
 * them.
 */
#include "script/postgres/pg_plan_collect.h"

#include "script/postgres/pg_plan_order.h"
#include "script/postgres/pg_script_plan.h"

#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include "core/string_list.h"

#include <map>

namespace orv::PostgreSQL::ScriptPlan {

namespace {

template <class T>
std::vector<T*> Collect(const TBaseList& List, const TStringList* Selection, const char* Kind) {
  // The class check comes before the selection test, so a foreign or nil item throws even when its
  // name was not asked for.
  std::vector<T*> objects;
  for (TObject* item : List) {
    auto* object = dynamic_cast<T*>(item);
    if (!object)
      throw EPostgreSQLScriptPlan(std::string("Unsupported PostgreSQL ") + Kind + " model: " +
                                  (item ? item->ClassName() : std::string("nil")));
    // Selection matches on DisplayName alone, whatever the kind. A nil list takes everything,
    // while an empty one takes nothing.
    if (!Selection || Selection->IndexOf(object->DisplayName()) >= 0)
      objects.push_back(object);
  }
  return objects;
}

template <class T> void SortByObjectOrder(std::vector<T*>& Objects) {
  // A vector of T* cannot be passed as a vector of TBaseObject*, so the sort runs on a copy.
  std::vector<TBaseObject*> base(Objects.begin(), Objects.end());
  SortObjects(base);
  // The downcast holds because sorting only permutes pointers that came from Objects.
  for (size_t object_idx = 0; object_idx < base.size(); ++object_idx)
    Objects[object_idx] = static_cast<T*>(base[object_idx]);
}

} // namespace

TPlanObjects::TPlanObjects(const TPostgreSQLSchemaModel& ASchema, const TStringList* ASelection,
                           bool ACollectSchemas) {
  if (ACollectSchemas) {
    Schemas = Collect<TPostgreSQLModelSchema>(ASchema.Schemas(), ASelection, "schema");
    SortByObjectOrder(Schemas);
  }
  Types = Collect<TPostgreSQLModelType>(ASchema.UDTs(), ASelection, "type");
  SortByObjectOrder(Types);
  Sequences = Collect<TPostgreSQLModelSequence>(ASchema.Sequences(), ASelection, "sequence");
  SortByObjectOrder(Sequences);
  Tables = Collect<TPostgreSQLModelTable>(ASchema.Tables(), ASelection, "table");
  // Tables need parents ahead of their partitions, which plain name order would not give.
  SortTablesByPartition(Tables);
  Views = Collect<TPostgreSQLModelView>(ASchema.Views(), ASelection, "view");
  SortByObjectOrder(Views);
  Rules = Collect<TPostgreSQLModelRule>(ASchema.Rules(), ASelection, "rule");
  SortByObjectOrder(Rules);
  EventTriggers =
      Collect<TPostgreSQLModelEventTrigger>(ASchema.DDLTriggers(), ASelection, "event trigger");
  SortByObjectOrder(EventTriggers);
  Functions = Collect<TPostgreSQLModelFunction>(ASchema.Functions(), ASelection, "function");
  // Functions have their own sorter, which puts aggregates last.
  SortFunctions(Functions);
  Procedures = Collect<TPostgreSQLModelProcedure>(ASchema.Procedures(), ASelection, "procedure");
  SortByObjectOrder(Procedures);
}

std::vector<TPostgreSQLModelView*> ViewsInDependencyOrder(
    const std::vector<TPostgreSQLModelView*>& AViews, const TBaseList* ADependencies) {
  const size_t count = AViews.size();
  // Maps a display name to its position in AViews. Dependencies refer to views by name, so a
  // repeated name would make them ambiguous and is refused.
  std::map<std::string, size_t> numbers;
  for (size_t view_idx = 0; view_idx < count; ++view_idx) {
    const std::string name = AViews[view_idx]->DisplayName();
    if (!numbers.emplace(name, view_idx).second)
      throw EPostgreSQLScriptPlan("Duplicate PostgreSQL view name in script plan: " + name);
  }
  // depends[a * count + b]: view a reads view b.
  std::vector<bool> depends(count * count, false);
  // For each view, the number of distinct listed views it reads that are not yet emitted.
  std::vector<size_t> in_degree(count, 0);
  // With a nil list no edge is recorded and the views come back in the given order.
  if (ADependencies)
    for (TObject* item : *ADependencies) {
      auto* dependency = dynamic_cast<TDependency*>(item);
      if (!dependency)
        throw EPostgreSQLScriptPlan("Unsupported PostgreSQL dependency model: " +
                                    (item ? item->ClassName() : std::string("nil")));
      if (dependency->Ignore || dependency->DependType == TDepType::dtFK)
        continue;
      const auto referenced = numbers.find(dependency->ReferencedName);
      const auto referencing = numbers.find(dependency->ReferencingName);
      // An end that is not in AViews, such as a table or an unselected view, places no constraint
      // on this order.
      if (referenced == numbers.end() || referencing == numbers.end())
        continue;
      // With three views, view 2 reading view 0 sets flag 2 * 3 + 0 = 6.
      const size_t flag = referencing->second * count + referenced->second;
      // A repeated dependency must count once: emitting the referenced view lowers the count by
      // one only, so a double count would never reach zero.
      if (!depends[flag]) {
        depends[flag] = true;
        ++in_degree[referencing->second];
      }
    }
  std::vector<bool> emitted(count, false);
  std::vector<TPostgreSQLModelView*> ordered;
  ordered.reserve(count);
  for (size_t round = 0; round < count; ++round) {
    size_t pick = count;
    // Scanning from the start each round keeps ties in input order. For A, B, C where A reads C,
    // the rounds pick B, C, A.
    for (size_t view_idx = 0; view_idx < count; ++view_idx)
      if (!emitted[view_idx] && in_degree[view_idx] == 0) {
        pick = view_idx;
        break;
      }
    // No view is free, so the remaining ones wait on each other; a view that reads itself also
    // ends here.
    if (pick == count)
      throw EPostgreSQLScriptPlan("PostgreSQL view dependency cycle prevents a safe create order");
    emitted[pick] = true;
    ordered.push_back(AViews[pick]);
    // Walks the column of the emitted view and releases its readers.
    for (size_t view_idx = 0; view_idx < count; ++view_idx)
      if (depends[view_idx * count + pick])
        --in_degree[view_idx];
  }
  return ordered;
}

} // namespace orv::PostgreSQL::ScriptPlan
