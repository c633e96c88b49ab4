/*
 * Defines the orderings used for plan objects, which depend on names and not on the order of the
 * model's lists. OrdinalLess is the base: it decodes two UTF-8 names in step and compares the
 * first differing character by its UTF-16 units. ObjectBefore adds tie-breakers to it, and the
 * sorters for functions, indexes, foreign keys and tables add rules of their own. The sorts are
 * stable, so entries that compare equal keep their incoming order. Table sorting has a second pass
 * that moves partitions behind their parents.
 */
#include "script/postgres/pg_plan_order.h"

#include "script/postgres/pg_script_plan.h"

#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_table.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace orv::PostgreSQL::ScriptPlan {

/// The code point of the UTF-8 character at Pos and its length; a byte that starts no valid
/// character stands for itself.
static std::pair<uint32_t, size_t> CodePointAt(std::string_view Text, size_t Pos) {
  // Pos must be below Text.size(); OrdinalLess checks this before each call.
  const auto lead = static_cast<unsigned char>(Text[Pos]);
  // Length 0 marks a continuation byte (0x80 to 0xBF) found where a character should start.
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length <= 1 || Pos + length > Text.size())
    return {lead, 1};
  // The mask keeps the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  // The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
  uint32_t code = lead & (0x3F >> (length - 1));
  for (size_t byte_idx = 1; byte_idx < length; ++byte_idx) {
    const auto next = static_cast<unsigned char>(Text[Pos + byte_idx]);
    // On a broken sequence only the lead byte is consumed, so decoding resumes at the very next
    // byte.
    if ((next & 0xC0) != 0x80)
      return {lead, 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

/// A code point as the UTF-16 code units that would hold it, for comparison.
static std::pair<uint32_t, uint32_t> Utf16Units(uint32_t Code) {
  if (Code < 0x10000)
    return {Code, 0};
  Code -= 0x10000;
  // U+1F600 leaves 0xF600 after the subtraction and becomes D83D DE00, which sorts below U+E000.
  return {0xD800 + (Code >> 10), 0xDC00 + (Code & 0x3FF)};
}

// Names compare code unit by code unit as UTF-16 text does: characters beyond the basic plane
// (surrogate pairs) sort before U+E000 to U+FFFF, unlike in UTF-8 byte order.
bool OrdinalLess(std::string_view A, std::string_view B) {
  size_t pos_a = 0;
  size_t pos_b = 0;
  while (pos_a < A.size() && pos_b < B.size()) {
    const auto [code_a, length_a] = CodePointAt(A, pos_a);
    const auto [code_b, length_b] = CodePointAt(B, pos_b);
    if (code_a != code_b)
      return Utf16Units(code_a) < Utf16Units(code_b);
    pos_a += length_a;
    pos_b += length_b;
  }
  // Reached when one name is a prefix of the other: the shorter sorts first, and equal names give
  // false, as a sort comparator must.
  return pos_a == A.size() && pos_b < B.size();
}

// Orders by display name, then class name, then ID, so that objects sharing a name still get a
// defined order.
static bool ObjectBefore(const TBaseObject* A, const TBaseObject* B) {
  const std::string name_a = A->DisplayName();
  const std::string name_b = B->DisplayName();
  if (name_a != name_b)
    return OrdinalLess(name_a, name_b);
  if (A->ClassName() != B->ClassName())
    return OrdinalLess(A->ClassName(), B->ClassName());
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
                     // When just one of the two is an aggregate, A goes first exactly if B is the
                     // aggregate. PostgreSQL requires an aggregate's support functions to exist
                     // before it is created.
                     if (aggregate_a != aggregate_b)
                       return aggregate_b;
                     return ObjectBefore(A, B);
                   });
}

// An index without InTableView gets an empty name and so sorts ahead of those that have a
// relation.
static std::string RelationName(const TPostgreSQLModelIndex& Index) {
  return Index.InTableView ? Index.InTableView->DisplayName() : std::string();
}

void SortIndexes(std::vector<TPostgreSQLModelIndex*>& AIndexes) {
  std::stable_sort(AIndexes.begin(), AIndexes.end(),
                   [](const TPostgreSQLModelIndex* A, const TPostgreSQLModelIndex* B) {
                     const std::string relation_a = RelationName(*A);
                     const std::string relation_b = RelationName(*B);
                     if (relation_a != relation_b)
                       return OrdinalLess(relation_a, relation_b);
                     return IndexMadeBefore(*A, *B);
                   });
}

bool IndexMadeBefore(const TPostgreSQLModelIndex& A, const TPostgreSQLModelIndex& B) {
  // A zero CreationOrder counts as not set and sends the pair to the name comparison, as do equal
  // numbers.
  if (A.Partitioned && B.Partitioned && A.CreationOrder && B.CreationOrder && A.CreationOrder != B.CreationOrder)
    return A.CreationOrder < B.CreationOrder;
  return OrdinalLess(A.IndexName(), B.IndexName());
}

void SortForeignKeys(std::vector<TPostgreSQLModelForeignKey*>& AForeignKeys) {
  // KeyName is the sole criterion, so keys with the same name on different tables stay in their
  // incoming order.
  std::stable_sort(AForeignKeys.begin(), AForeignKeys.end(),
                   [](const TPostgreSQLModelForeignKey* A, const TPostgreSQLModelForeignKey* B) {
                     return OrdinalLess(A->KeyName, B->KeyName);
                   });
}

/// The index of Table's parent in Tables, or -1 when it is no partition or its parent is not
/// in the list.
static int ParentIndex(const std::vector<TPostgreSQLModelTable*>& Tables,
                       const TPostgreSQLModelTable& Table) {
  if (!Table.IsPartition)
    return -1;
  // The parent must match in both schema and name. One outside the list yields -1, and the
  // partition is then placed like an ordinary table.
  for (size_t table_idx = 0; table_idx < Tables.size(); ++table_idx)
    if (Tables[table_idx]->GetOwner() == Table.PartitionParentSchema &&
        Tables[table_idx]->GetName() == Table.PartitionParentName)
      return static_cast<int>(table_idx);
  return -1;
}

void SortTablesByPartition(std::vector<TPostgreSQLModelTable*>& ATables) {
  // Sorting by name first makes the order among unrelated tables predictable, since the pass below
  // picks the earliest eligible entry.
  std::stable_sort(ATables.begin(), ATables.end(),
                   [](const TBaseObject* A, const TBaseObject* B) { return ObjectBefore(A, B); });
  std::vector<int> parents(ATables.size());
  // These are positions in the sorted vector, so ATables must not be reordered until the result is
  // built.
  for (size_t table_idx = 0; table_idx < ATables.size(); ++table_idx)
    parents[table_idx] = ParentIndex(ATables, *ATables[table_idx]);
  std::vector<bool> taken(ATables.size(), false);
  std::vector<TPostgreSQLModelTable*> result;
  result.reserve(ATables.size());
  for (size_t round = 0; round < ATables.size(); ++round) {
    size_t pick = ATables.size();
    for (size_t table_idx = 0; table_idx < ATables.size(); ++table_idx) {
      const int parent = parents[table_idx];
      // The parent < 0 test has to come first, as it keeps -1 from being used as an index. With
      // sorted tables a, b, c and a being a partition of c, the rounds pick b, c, a.
      if (!taken[table_idx] && (parent < 0 || taken[static_cast<size_t>(parent)])) {
        pick = table_idx;
        break;
      }
    }
    // Nothing is eligible when the remaining tables are each other's ancestors or a table names
    // itself as parent.
    if (pick == ATables.size())
      throw EPostgreSQLScriptPlan("PostgreSQL partition dependency cycle prevents a safe table order");
    taken[pick] = true;
    result.push_back(ATables[pick]);
  }
  // Assigned only once complete, so after a throw ATables still holds all its tables, in name
  // order.
  ATables = std::move(result);
}

} // namespace orv::PostgreSQL::ScriptPlan
