#include "script/postgres/pg_plan_order.h"

#include "script/postgres/pg_script_plan.h"

#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_table.h"

#include <algorithm>

namespace orv::PostgreSQL::ScriptPlan {

// std::string compares by unsigned char, which orders UTF-8 as code points; for the names a
// schema holds that is the ordinal order.
static bool ObjectBefore(const TBaseObject* A, const TBaseObject* B) {
  const std::string name_a = A->DisplayName();
  const std::string name_b = B->DisplayName();
  if (name_a != name_b)
    return name_a < name_b;
  if (A->ClassName() != B->ClassName())
    return A->ClassName() < B->ClassName();
  return A->ID() < B->ID();
}

void SortObjects(std::vector<TBaseObject*>& AObjects) {
  std::stable_sort(AObjects.begin(), AObjects.end(), ObjectBefore);
}

void SortFunctions(std::vector<TPostgreSQLModelFunction*>& AFunctions) {
  std::stable_sort(AFunctions.begin(), AFunctions.end(),
                   [](const TPostgreSQLModelFunction* A, const TPostgreSQLModelFunction* B) {
                     const bool aggregate_a = A->FunctionType == TFunctionType::ftAggregate;
                     const bool aggregate_b = B->FunctionType == TFunctionType::ftAggregate;
                     if (aggregate_a != aggregate_b)
                       return aggregate_b;
                     return ObjectBefore(A, B);
                   });
}

static std::string RelationName(const TPostgreSQLModelIndex& Index) {
  return Index.InTableView ? Index.InTableView->DisplayName() : std::string();
}

void SortIndexes(std::vector<TPostgreSQLModelIndex*>& AIndexes) {
  std::stable_sort(AIndexes.begin(), AIndexes.end(),
                   [](const TPostgreSQLModelIndex* A, const TPostgreSQLModelIndex* B) {
                     const std::string relation_a = RelationName(*A);
                     const std::string relation_b = RelationName(*B);
                     if (relation_a != relation_b)
                       return relation_a < relation_b;
                     return A->IndexName() < B->IndexName();
                   });
}

void SortForeignKeys(std::vector<TPostgreSQLModelForeignKey*>& AForeignKeys) {
  std::stable_sort(AForeignKeys.begin(), AForeignKeys.end(),
                   [](const TPostgreSQLModelForeignKey* A, const TPostgreSQLModelForeignKey* B) {
                     return A->KeyName < B->KeyName;
                   });
}

/// The index of Table's parent in Tables, or -1 when it is no partition or its parent is not
/// in the list.
static int ParentIndex(const std::vector<TPostgreSQLModelTable*>& Tables,
                       const TPostgreSQLModelTable& Table) {
  if (!Table.IsPartition)
    return -1;
  for (size_t table_idx = 0; table_idx < Tables.size(); ++table_idx)
    if (Tables[table_idx]->GetOwner() == Table.PartitionParentSchema &&
        Tables[table_idx]->GetName() == Table.PartitionParentName)
      return static_cast<int>(table_idx);
  return -1;
}

void SortTablesByPartition(std::vector<TPostgreSQLModelTable*>& ATables) {
  std::stable_sort(ATables.begin(), ATables.end(),
                   [](const TBaseObject* A, const TBaseObject* B) { return ObjectBefore(A, B); });
  std::vector<int> parents(ATables.size());
  for (size_t table_idx = 0; table_idx < ATables.size(); ++table_idx)
    parents[table_idx] = ParentIndex(ATables, *ATables[table_idx]);
  std::vector<bool> taken(ATables.size(), false);
  std::vector<TPostgreSQLModelTable*> result;
  result.reserve(ATables.size());
  for (size_t round = 0; round < ATables.size(); ++round) {
    size_t pick = ATables.size();
    for (size_t table_idx = 0; table_idx < ATables.size(); ++table_idx) {
      const int parent = parents[table_idx];
      if (!taken[table_idx] && (parent < 0 || taken[static_cast<size_t>(parent)])) {
        pick = table_idx;
        break;
      }
    }
    if (pick == ATables.size())
      throw EPostgreSQLScriptPlan("PostgreSQL partition dependency cycle prevents a safe table order");
    taken[pick] = true;
    result.push_back(ATables[pick]);
  }
  ATables = std::move(result);
}

} // namespace orv::PostgreSQL::ScriptPlan
