/*
 * Declares the settings of one partition as named properties, nests subpartitions of the same
 * class inside it and supplies the values that lists sort and look it up by. PartitionItemType
 * decides how the text sort value is built, while SortColumn goes by the number in Position;
 * TOracleSchema::SortTables uses the latter for the partitions of tables and indexes.
 */
#include "model/oracle/oracle_partition.h"

#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TOraclePartition, TOrigin::tdboOracle)
void TOraclePartition::DeclareProperties(TClassBuilder<TOraclePartition>& B) {
  using P = TOraclePartition;
  B.Field("PartitionItemType", &P::PartitionItemType);
  B.Field("Column", &P::Column);
  B.Field("LobName", &P::LobName);
  B.Field("Partition", &P::Partition);
  B.Field("Subpartition", &P::Subpartition);
  B.Field("LobPartition", &P::LobPartition);
  B.Field("LobSubpartition", &P::LobSubpartition);
  B.Field("LobIndexPartition", &P::LobIndexPartition);
  B.Field("LobIndexSubPartition", &P::LobIndexSubPartition);
  // Position stays a declared property but is left out of comparison, so a partition that has only
  // moved to another place does not count as changed.
  B.Field("Position", &P::Position).NotCompared();
  B.Field("Tablespace", &P::Tablespace);
  B.Field("Composite", &P::Composite);
  B.Field("Chunk", &P::Chunk);
  B.Field("PCTVersion", &P::PCTVersion);
  B.Field("Cache", &P::Cache);
  B.Field("InRow", &P::InRow);
  B.Field("InitialExtent", &P::InitialExtent);
  B.Field("NextExtent", &P::NextExtent);
  B.Field("MinExtent", &P::MinExtent);
  B.Field("MaxExtent", &P::MaxExtent);
  B.Field("MaxSize", &P::MaxSize);
  B.Field("Retention", &P::Retention);
  B.Field("MinRetention", &P::MinRetention);
  B.Field("PCTIncrease", &P::PCTIncrease);
  B.Field("Freelists", &P::Freelists);
  B.Field("FreelistGroups", &P::FreelistGroups);
  B.Field("Logging", &P::Logging);
  B.Field("BufferPool", &P::BufferPool);
  B.Field("FlashCache", &P::FlashCache).NotCompared();
  B.Field("CellFlashCache", &P::CellFlashCache).NotCompared();
  B.Field("Encrypt", &P::Encrypt);
  B.Field("Compression", &P::Compression);
  B.Field("CompressFor", &P::CompressFor).NotCompared();
  B.Field("Deduplication", &P::Deduplication).NotCompared();
  B.Field("SecureFile", &P::SecureFile);
  B.Field("SegmentCreated", &P::SegmentCreated);
  B.Field("HighValue", &P::HighValue);
  B.Field("HighValueLength", &P::HighValueLength);
  B.Field("PCTFree", &P::PCTFree);
  B.Field("PCTUsed", &P::PCTUsed).NotCompared();
  B.Field("IniTrans", &P::IniTrans);
  B.Field("MaxTrans", &P::MaxTrans);
  B.Field("Parameters", &P::Parameters);
  B.Field("Interval", &P::Interval);
  B.Field("SubPartitions", &P::FSubPartitions);
  B.Field("MappedTablespace", &P::MappedTablespace).NotCompared();
}

// A partition starts with its own empty owning list, and the list is given only the class of its
// items, so building one partition does not build further ones.
TOraclePartition::TOraclePartition()
    : FSubPartitions(MakeOwningList("Subpartitions", TOraclePartition::StaticClass())) {}

TOraclePartition::~TOraclePartition() = default;

std::string TOraclePartition::Get_SortValue() const {
  // With Column "DOC", LobName "LOB1" and Position 2 the value is "DOC LOB1 2"; a table partition
  // "P1" at 3 gives "P1 3". PartitionItemType starts as piLob, so a partition whose type was not
  // set takes the first form. The number is not padded: compared as text, 10 comes before 2.
  if (PartitionItemType == TPartitionItemType::piLob)
    return Column + " " + LobName + " " + std::to_string(Position);
  return Partition + " " + std::to_string(Position);
}

std::string TOraclePartition::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOraclePartition>(AObject);
}

int TOraclePartition::SortColumn(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TOraclePartition*>(Item1);
  const auto* b = dynamic_cast<const TOraclePartition*>(Item2);
  if (!a || !b)
    return 0;
  // Comparing instead of subtracting cannot overflow, whatever the two positions are. Positions 3
  // and 10 give -1, equal ones 0.
  return a->Position < b->Position ? -1 : (a->Position > b->Position ? 1 : 0);
}

} // namespace orv
