#pragma once
// The object orders of the PostgreSQL create and drop plans: by display name, aggregates after
// the functions they are built on, indexes by relation, and partitions behind their parents.
// Text comparisons are ordinal and case-sensitive.

#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TBaseObject;
class TPostgreSQLModelForeignKey;
class TPostgreSQLModelFunction;
class TPostgreSQLModelIndex;
class TPostgreSQLModelTable;

namespace PostgreSQL::ScriptPlan {

/// Ordinal order of UTF-8 texts as their UTF-16 forms compare, code unit by code unit.
bool OrdinalLess(std::string_view A, std::string_view B);

/// OrdinalLess as the comparator of ordered containers.
struct TOrdinalLess {
  bool operator()(const std::string& A, const std::string& B) const { return OrdinalLess(A, B); }
};

/// Display name, then class name, then the smaller ID first.
void SortObjects(std::vector<TBaseObject*>& AObjects);
/// Plain functions before aggregates, each group in the object order.
void SortFunctions(std::vector<TPostgreSQLModelFunction*>& AFunctions);
/// Within one relation: a partitioned table's indexes in the order the source made them (the
/// server names their partitions' indexes in that order), others by name.
bool IndexMadeBefore(const TPostgreSQLModelIndex& A, const TPostgreSQLModelIndex& B);
/// The owning relation's display name, then IndexMadeBefore.
void SortIndexes(std::vector<TPostgreSQLModelIndex*>& AIndexes);
void SortForeignKeys(std::vector<TPostgreSQLModelForeignKey*>& AForeignKeys);
/// The object order with every partition moved behind its parent; throws EPostgreSQLScriptPlan
/// when partitions name each other (or themselves) as parents.
void SortTablesByPartition(std::vector<TPostgreSQLModelTable*>& ATables);

} // namespace PostgreSQL::ScriptPlan

} // namespace orv
