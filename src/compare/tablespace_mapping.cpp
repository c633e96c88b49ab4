// Oracle tablespace mapping: for every source table, the target tablespaces it and its storage
// parts (LOBs, indexes, partitions) would go to. The answers are kept with the comparison
// results for the script writers; the source schema's objects are left as loaded.

#include "compare/compare_engine.h"

#include "compare/value_normalise.h"

#include "core/text_compare.h"
#include "model/map_list.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_quoting.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"
#include "model/user.h"

namespace orv {

// Answers with the DefaultSchema of the target user that Owner maps to. If HR maps to HR2 and that
// user's DefaultSchema is DATA2, USERS becomes DATA2. Whenever no such user can be determined, the
// given tablespace comes back unchanged, so a caller cannot tell a failed lookup from a mapping to
// the same name.
std::string TCompareEngine::MapTablespace(const std::string& Owner,
                                          const std::string& Tablespace) const {
  const auto* target = dynamic_cast<const TOracleSchema*>(FTargetSchema);
  if (!target || target->Users().Empty() || Owner.empty())
    return Tablespace;
  const std::optional<std::string> quoted =
      OracleSchemaTypes::OraQuotedName(FMapList->MappedTargetValue(Owner, true));
  if (!quoted || quoted->empty())
    return Tablespace;
  for (TObject* item : target->Users())
    if (const auto* user = dynamic_cast<const TBaseUser*>(item);
        user && SameText(user->GetName(), *quoted))
      return user->DefaultSchema;
  return Tablespace;
}

// Records nothing unless the source is an Oracle schema with users. The results are keyed by
// pointers to the source objects.
void TCompareEngine::MapTablespaces() {
  const auto* source = dynamic_cast<const TOracleSchema*>(FSourceSchema);
  if (!source || source->Users().Empty())
    return;
  for (TObject* item : source->Tables()) {
    const auto* table = dynamic_cast<const TOracleTable*>(item);
    if (!table)
      continue;
    // The twin: the first target table of that name whose owner maps back to this one.
    const TOracleTable* twin = nullptr;
    for (TObject* candidate : FTargetSchema->Tables())
      if (const auto* other = dynamic_cast<const TOracleTable*>(candidate);
          other && other->GetName() == table->GetName() &&
          FMapList->MappedValue(other->GetOwner(), IgnoreNameCase) == table->GetOwner()) {
        twin = other;
        break;
      }
    // The source table's mapped tablespace is held against the twin's own one or, if the twin
    // names none, against what the mapping gives for the twin. Without a twin, fits stays false
    // and target_space empty.
    const std::string own = MapTablespace(table->GetOwner(), table->FileGroup);
    std::string target_space;
    bool fits = false;
    if (twin && !twin->FileGroup.empty()) {
      target_space = StripDoubleQuotes(twin->FileGroup);
      fits = SameText(own, twin->FileGroup);
    } else if (twin) {
      target_space = StripDoubleQuotes(MapTablespace(twin->GetOwner(), twin->FileGroup));
      fits = SameText(own, target_space);
    }
    // LOB columns are recorded only together with their table, whereas indexes and partitions
    // below are handled whether or not it fits.
    if (fits) {
      FResults->SetMappedTablespace(table, own);
      for (TObject* column_item : table->Columns())
        if (const auto* column = dynamic_cast<const TOracleColumn*>(column_item);
            column && column->Lob())
          FResults->SetMappedTablespace(column->Lob(),
                                        MapTablespace(table->GetOwner(), column->Lob()->Tablespace));
    }
    // An index already in target_space needs no entry. Without a twin that name is empty, so each
    // index naming a tablespace gets one. The comparison is exact, against a name stripped of its
    // quotes.
    auto map_index = [&](const TOracleIndex& Index) {
      if (Index.IndexGroup != target_space)
        FResults->SetMappedTablespace(&Index, MapTablespace(Index.OwnerOwner, Index.IndexGroup));
    };
    for (TObject* index_item : table->Indexes())
      if (const auto* index = dynamic_cast<const TOracleIndex*>(index_item))
        map_index(*index);
    // A constraint adds the index it carries, by the same rule as the table's own indexes.
    for (TObject* constraint_item : table->Constraints())
      if (const auto* constraint = dynamic_cast<const TOracleConstraint*>(constraint_item);
          constraint && constraint->Indexed())
        map_index(*constraint->Indexed());
    // A partition is mapped through its own owner, not the table's.
    for (TObject* partition_item : table->Partitions())
      if (const auto* partition = dynamic_cast<const TOraclePartition*>(partition_item);
          partition && partition->Tablespace != target_space)
        FResults->SetMappedTablespace(
            partition, MapTablespace(partition->GetOwner(), partition->Tablespace));
  }
}

} // namespace orv
